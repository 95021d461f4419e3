// The chart view's order marks and position line with 1,000 orders of the
// chart's contract over one simulated minute (30 refresh periods of 2 s,
// an order push every 10 s), page ready and symbol confirmed, no layout
// saved:
// - ours: five refresh rounds after the symbol, then each change sent once
//   (gathered over 250 ms);
// - literal: every 2 s a clear and every mark again, then a clear line and
//   the line, for as long as no layout was applied (here: always).
// Reported per path: signals to the chart bridge, GUI-thread CPU time (µs)
// and the "ui" log lines those sends write at Info level (one per clear,
// mark and line), and the ratios literal/ours.
#include <QApplication>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "BaseConfig.h"
#include "ChartPage.h"
#include "ChartRefreshSupport.h"
#include "ChartsView.h"
#include "LogThread.h"
#include "SessionManagement.h"
#include "TVCommunicate.h"

namespace {

using chartbench::kOrders;
using chartbench::kPeriods;
using chartbench::kPushEvery;
using chartbench::QuietBridge;
using chartbench::threadCpuMicros;

struct Count
{
    long sent = 0;
    long logLines = 0;
    long cpuMicros = 0;
};

using chartbench::order;

void countSignals(TVCommunicate* bridge, Count& c, QObject* context)
{
    QObject::connect(bridge, &TVCommunicate::clearExchTradeSignal, context, [&c] { ++c.sent; ++c.logLines; });
    QObject::connect(bridge, &TVCommunicate::addExchTradeSignal, context, [&c] { ++c.sent; ++c.logLines; });
    QObject::connect(bridge, &TVCommunicate::setPositionSignal, context, [&c] { ++c.sent; });
}

// The literal refresh: the whole set and the line every period.
void literalRound(TVCommunicate* bridge, const QString& viewId, const QList<UIShowStruct::STOrderData>& orders,
                  const ChartsView& view)
{
    emit bridge->clearExchTradeSignal(viewId);
    LOG_INFO("ui", QStringLiteral("[ChartsView] clearExchTradeSignal, viewId:%1").arg(viewId));
    for (const UIShowStruct::STOrderData& o : orders) {
        if (ChartsView::showsOrder(o) && o.symbol == view.symbol()) {
            LOG_DEBUG("ui", QStringLiteral("[ChartsView] Kline update Trade orderNo(%1) tranNo(%2)").arg(o.orderNo, o.tradeNo));
            emit bridge->addExchTradeSignal(viewId, view.orderPriceText(o.avgPrice), o);
            LOG_INFO("ui", QStringLiteral("[ChartsView] addExchTradeSignal, viewId:%1").arg(viewId));
        }
    }
    emit bridge->setPositionSignal(viewId, QString(), QString(), 0, 0.0, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir pages;
    ChartPage::setPageDirectory(pages.path());  // no page file: the sends are what is measured
    CSessionManagement::setChartBridgeFactory([] { return new QuietBridge(); });
    CSessionManagement::Options options;
    options.useConfig = false;
    CSessionManagement sessions(options);
    sessions.replaceChartBridge();
    auto* bridge = static_cast<TVCommunicate*>(sessions.getTVCommunicate());

    QList<UIShowStruct::STOrderData> orders;
    for (int i = 0; i < kOrders; ++i)
        orders << order(i);
    market_quote::TradeDataItem data;
    data.symbol = QStringLiteral("HSIZ6");
    data.spreadTable.parse(QStringLiteral("100000,1"), 1e-9, -1);

    ChartsView view(nullptr, &sessions);
    const QString id = view.chartViewId();
    view.setViewParam(QJsonObject{{QStringLiteral("symbol"), data.symbol}});
    view.updateTradeData(QString(), data);
    view.onTVCommunicateMsg(QJsonObject{{"function", "onChartReady"}, {"viewId", id}});
    view.onDistributionOrderData(orders);
    view.onTVCommunicateMsg(QJsonObject{{"function", "onSymbolReady"}, {"viewId", id}, {"symbol", data.symbol}});

    Count ours;
    Count literal;
    QObject oursContext;
    countSignals(bridge, ours, &oursContext);
    long cpu = threadCpuMicros();
    for (int period = 0; period < kPeriods; ++period) {
        if (view.tradeRefreshTimer()->isActive())
            view.on_updateTradeToChartTimeout();
        if (period % kPushEvery == kPushEvery - 1) {
            UIShowStruct::STOrderData pushed = orders.at(period);
            pushed.filledQty += 1;
            view.onPushOrderData(pushed);
            // The gathered send comes 250 ms later, on the event loop.
            QTest::qWait(ChartsView::kChangeGatherMs + 50);
        }
    }
    ours.cpuMicros = threadCpuMicros() - cpu;
    oursContext.disconnect();
    QObject::disconnect(bridge, nullptr, &oursContext, nullptr);

    QObject literalContext;
    countSignals(bridge, literal, &literalContext);
    cpu = threadCpuMicros();
    for (int period = 0; period < kPeriods; ++period) {
        literalRound(bridge, id, orders, view);
        if (period % kPushEvery == kPushEvery - 1)
            QTest::qWait(ChartsView::kChangeGatherMs + 50);  // same idle time as ours
    }
    literal.cpuMicros = threadCpuMicros() - cpu;

    std::printf("chart refresh, %d orders, %d periods of 2 s, a push every %d periods\n", kOrders, kPeriods, kPushEvery);
    std::printf("  ours:    %7ld signals  %8ld us GUI thread  %7ld log lines\n", ours.sent, ours.cpuMicros, ours.logLines);
    std::printf("  literal: %7ld signals  %8ld us GUI thread  %7ld log lines\n", literal.sent, literal.cpuMicros,
                literal.logLines);
    std::printf("  literal/ours: signals %.1f, time %.1f, log lines %.1f\n",
                double(literal.sent) / std::max(1L, ours.sent), double(literal.cpuMicros) / std::max(1L, ours.cpuMicros),
                double(literal.logLines) / std::max(1L, ours.logLines));
    CSessionManagement::setChartBridgeFactory(nullptr);
    return 0;
}
