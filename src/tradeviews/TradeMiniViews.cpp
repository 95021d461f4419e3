#include "TradeMiniViews.h"

#include "MiniAccountTrade.h"
#include "MiniAlgoTradeView.h"
#include "MiniFlashOrderView.h"
#include "MiniComboTradingView.h"
#include "MiniOneClickTradeView.h"
#include "MiniTradingView.h"
#include "MiniViewCreators.h"

namespace tradeviews {

void registerMiniViews()
{
    CMiniViewCreators::registerView(
        miniTradingView::kViewType, [](QWidget* parent) -> MiniCustomView* { return new miniTradingView(parent); },
        [](MiniCustomView* view, QWidget*) { static_cast<miniTradingView*>(view)->init(); });
    CMiniViewCreators::registerView(
        CMiniAlgoTradeView::kViewType,
        [](QWidget* parent) -> MiniCustomView* { return new CMiniAlgoTradeView(parent); },
        [](MiniCustomView* view, QWidget*) { static_cast<CMiniAlgoTradeView*>(view)->init(); });
    CMiniViewCreators::registerView(
        miniOneCliceTradeView::kViewType,
        [](QWidget* parent) -> MiniCustomView* { return new miniOneCliceTradeView(parent); },
        [](MiniCustomView* view, QWidget*) { static_cast<miniOneCliceTradeView*>(view)->init(); });
    CMiniViewCreators::registerView(
        miniFlashOrderView::kViewType,
        [](QWidget* parent) -> MiniCustomView* { return new miniFlashOrderView(parent); },
        [](MiniCustomView* view, QWidget*) { static_cast<miniFlashOrderView*>(view)->init(); });
    MiniComboTradingView::registerCreator();
    CMiniViewCreators::registerView(CMiniAccountTrade::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new CMiniAccountTrade(parent); });
}

} // namespace tradeviews
