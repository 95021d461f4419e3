#include "InfoMiniViews.h"

#include "HistoryOrderView.h"
#include "MiniClockView.h"
#include "MiniViewCreators.h"
#include "OrderView.h"

namespace infoviews {

void registerMiniViews()
{
    CMiniViewCreators::registerView(MiniClockView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new MiniClockView(parent); });
    CMiniViewCreators::registerView(COrderView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new COrderView(parent); });
    CMiniViewCreators::registerView(HistoryOrderView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new HistoryOrderView(parent); });
}

} // namespace infoviews
