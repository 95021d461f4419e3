#include "TradeMiniViews.h"

#include "MiniTradingView.h"
#include "MiniViewCreators.h"

namespace tradeviews {

void registerMiniViews()
{
    CMiniViewCreators::registerView(
        miniTradingView::kViewType, [](QWidget* parent) -> MiniCustomView* { return new miniTradingView(parent); },
        [](MiniCustomView* view, QWidget*) { static_cast<miniTradingView*>(view)->init(); });
}

} // namespace tradeviews
