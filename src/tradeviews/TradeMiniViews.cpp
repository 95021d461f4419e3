/*
 * Ties view type keys to the functions that build the views, so a workspace can make one from its
 * type alone. A registration gives a maker, which news the view on the parent passed in, and
 * mostly a second function that receives the finished view and a dialog parent to complete its
 * set-up.
 */
#include "TradeMiniViews.h"

#include "MiniAccountTrade.h"
#include "MiniAlgoTradeView.h"
#include "MiniChartTradeView.h"
#include "MiniFlashOrderView.h"
#include "MiniComboTradingView.h"
#include "MiniOneClickTradeView.h"
#include "MiniTradingView.h"
#include "MiniViewCreators.h"
#include "SessionInfo.h"

namespace tradeviews {

void registerMiniViews()
{
    // The static_cast is unchecked, so both functions of a registration must name the same class;
    // a mismatched pair would still compile and be undefined behaviour.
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
    // No set-up function is given here, unlike the views above that need init() after
    // construction.
    CMiniViewCreators::registerView(CMiniAccountTrade::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new CMiniAccountTrade(parent); });
    // Registered before the login: the right is read when a view is made.
    // The quick buy/sell window hangs from the workspace's dialog parent.
    CMiniViewCreators::registerView(
        CMiniChartTradeView::kViewType,
        [](QWidget* parent) -> MiniCustomView* {
            // Without the right the maker returns null before anything is constructed, so there is
            // nothing to delete.
            if (!CSessionInfo::instance()->hasAuthority(CMiniChartTradeView::kRight))
                return nullptr;
            return new CMiniChartTradeView(parent);
        },
        [](MiniCustomView* view, QWidget* dialogParent) {
            // With a null dialog parent the view keeps what it had.
            if (dialogParent)
                view->setDialogParent(dialogParent);
        });
}

} // namespace tradeviews
