#include "ChartViews.h"

#include "ChartsView.h"
#include "MiniViewCreators.h"

namespace charts {

void registerMiniViews()
{
    CMiniViewCreators::registerView(ChartsView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new ChartsView(parent); });
}

} // namespace charts
