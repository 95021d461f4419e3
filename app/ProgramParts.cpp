#include "ProgramParts.h"

#include "ChartViews.h"
#include "InfoMiniViews.h"
#include "OrderDialogHooks.h"
#include "QuotOptionView.h"
#include "SessionManagement.h"
#include "StatisticsView.h"
#include "SubTradeWidget.h"
#include "TVCommunicate.h"
#include "TickDetailedDialog.h"
#include "TradeMiniViews.h"
#include "WebRendering.h"

namespace programparts {

void registerProgramParts()
{
    // Before the first web view: on a software rasteriser the web views
    // draw in software, so a chart page does not turn the main window to
    // OpenGL composition of the whole window on every small repaint.
    webrendering::chooseForThisMachine();

    // The session manager makes a chart server on every connect of the
    // back-end services; it lives in a library above the manager.
    TVCommunicate::registerMetaTypes();
    CSessionManagement::setChartBridgeFactory(
        [] { return new TVCommunicate(CSessionManagement::getInstance()); });

    // The tick history dialog lives above the quote panels that open it.
    CTickDetailedDialog::registerCreator();
    // The option page's T-quote table lives above the quote pages.
    QuotOptionView::registerCreator();
    // So do the quote column's symbol header and order panel.
    CStatisticsView::registerCreator();
    CSubTradeWidget::registerCreator();
    // The workspace's views live in the view libraries above it.
    infoviews::registerMiniViews();
    // The order bridges open the cancel view and the amend dialog, which
    // live in the order views above them.
    orderdialogs::registerOrderDialogs();
    tradeviews::registerMiniViews();
    charts::registerMiniViews();
}

} // namespace programparts
