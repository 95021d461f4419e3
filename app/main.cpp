// Process entry: crash handlers, the single-instance application object, the
// chart server's factory, then the start sequence: init (directories, log,
// lock, sessions, centres, login dialog) and startUi (main window, event
// loop, shut-down).

#include <QCoreApplication>

#include "ChartMiniViews.h"
#include "CrashHandler.h"
#include "LogThread.h"
#include "InfoMiniViews.h"
#include "OrderDialogHooks.h"
#include "QuotOptionView.h"
#include "SessionManagement.h"
#include "SingleApplication.h"
#include "StatisticsView.h"
#include "SubTradeWidget.h"
#include "TVCommunicate.h"
#include "TickDetailedDialog.h"
#include "TradeMiniViews.h"
#include "UiStartManage.h"

int main(int argc, char** argv)
{
    setProcessCrashHandlers();
    // The embedded web pages share OpenGL contexts; must precede the
    // application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    CSingleApplication app(argc, argv);
    installQuitOnTerminationSignals();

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

    CUiStartManage* start = CUiStartManage::instance();
    int code = 0;
    if (start->init() != 0) {
        if (app.isRunning()) {
            // Another copy runs: bring it to the front and end quietly.
            app.sendMessage(QString::fromLatin1(CSingleApplication::kRunningMessage));
            code = 0;
        } else {
            // A cancelled login ends with 0, a start that failed with 1.
            code = start->startFailed() ? 1 : 0;
        }
    } else {
        code = start->startUi();
    }
    CLogThread::instance()->stopLogThread();
    return code;
}
