#include "InfoMiniViews.h"

#include "MiniClockView.h"
#include "MiniViewCreators.h"

namespace infoviews {

void registerMiniViews()
{
    CMiniViewCreators::registerView(MiniClockView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new MiniClockView(parent); });
}

} // namespace infoviews
