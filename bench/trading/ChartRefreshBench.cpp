// The chart-trade widget's order marks and position line with 1,000 orders
// of the chart's contract over one simulated minute (30 refresh periods of
// 2 s, an order push every 10 s), page ready and symbol confirmed, no layout
// saved:
// - ours: five refresh rounds after the symbol, then each change sent once
//   (gathered over 250 ms);
// - literal: every 2 s a clear and every mark again, then a clear line, for
//   as long as no layout was applied (here: always).
// Reported per path: signals to the chart bridge and GUI-thread CPU time
// (µs, the "ui" log lines of each send included), and the ratios
// literal/ours.
#include <benchmark/benchmark.h>

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "CandlestickChartWidget.h"
#include "ChartMarks.h"
#include "ChartPage.h"
#include "ChartRefreshSupport.h"
#include "LogThread.h"
#include "SessionManagement.h"
#include "TVCommunicate.h"

namespace {

using chartbench::kOrders;
using chartbench::kPeriods;
using chartbench::kPushEvery;
using chartbench::QuietBridge;
using chartbench::threadCpuMicros;

UIShowStruct::STOrderData order(int i)
{
    UIShowStruct::STOrderData o = chartbench::order(i);
    o.kind = 1;
    return o;
}

struct Run
{
    long sent = 0;
    long cpuMicros = 0;
};

Run g_ours;

// One simulated minute; literal replaces the widget's rounds with the whole
// set every period.
Run runChart(bool literal)
{
    QTemporaryDir pages;
    ChartPage::setPageDirectory(pages.path()); // no page file: the sends are what is measured
    CSessionManagement::setChartBridgeFactory([] { return new QuietBridge(); });
    CSessionManagement::Options options;
    options.useConfig = false;
    Run run;
    {
        CSessionManagement sessions(options);
        sessions.replaceChartBridge();
        auto* bridge = static_cast<TVCommunicate*>(sessions.getTVCommunicate());
        QList<UIShowStruct::STOrderData> orders;
        for (int i = 0; i < kOrders; ++i)
            orders << order(i);
        market_quote::TradeDataItem data;
        data.symbol = QStringLiteral("HSIZ6");
        data.spreadTable.parse(QStringLiteral("100000,1"), 1e-9, -1);

        CandlestickChartWidget widget(nullptr, 1, 1, &sessions);
        const QString id = widget.viewId();
        widget.setSymbol(data.symbol);
        widget.updateTradeData(data);
        emit bridge->viewMessageSignal(QJsonObject{{"function", "onChartReady"}, {"viewId", id}});
        widget.setOrderDataList(orders);
        emit bridge->viewMessageSignal(
            QJsonObject{{"function", "onSymbolReady"}, {"viewId", id}, {"symbol", data.symbol}});

        if (literal)
            widget.tradeRefreshTimer()->stop(); // the literal rounds stand in for the widget's
        QObject context;
        auto count = [&run] { ++run.sent; };
        QObject::connect(bridge, &TVCommunicate::clearExchTradeSignal, &context, count);
        QObject::connect(bridge, &TVCommunicate::addExchTradeSignal, &context, count);
        QObject::connect(bridge, &TVCommunicate::setPositionSignal, &context, count);
        const long cpu = threadCpuMicros();
        for (int period = 0; period < kPeriods; ++period) {
            if (literal) {
                // The same sends with the same log lines as the widget's.
                emit bridge->clearExchTradeSignal(id);
                LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] clearExchTradeSignal, viewId:%1").arg(id));
                for (const UIShowStruct::STOrderData& o : orders) {
                    if (!chartmarks::showsOrder(o) || o.symbol != data.symbol)
                        continue;
                    LOG_DEBUG("ui", QStringLiteral("[CandlestickChartWidget] Kline update Trade orderNo(%1) tranNo(%2)")
                                        .arg(o.orderNo, o.tradeNo));
                    emit bridge->addExchTradeSignal(id, chartmarks::orderPriceText(data, true, o.avgPrice), o);
                    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] addExchTradeSignal, viewId:%1").arg(id));
                }
                emit bridge->setPositionSignal(id, QString(), QString(), 0, 0.0, 0);
            } else if (widget.tradeRefreshTimer()->isActive()) {
                widget.overlay()->round();
            }
            if (period % kPushEvery == kPushEvery - 1) {
                if (!literal) {
                    UIShowStruct::STOrderData pushed = orders.at(period);
                    pushed.filledQty += 1;
                    widget.updateOrderData(pushed);
                }
                // The gathered send comes 250 ms later, on the event loop
                // (the same idle time for both).
                QTest::qWait(CandlestickChartWidget::kChangeGatherMs + 50);
            }
        }
        run.cpuMicros = threadCpuMicros() - cpu;
    }
    CSessionManagement::setChartBridgeFactory(nullptr);
    ChartPage::setPageDirectory(QString());
    return run;
}

void BM_ChartTradeRefreshOurs(benchmark::State& state)
{
    for (auto _ : state)
        g_ours = runChart(false);
    state.counters["signals"] = double(g_ours.sent);
}

void BM_ChartTradeRefreshLiteral(benchmark::State& state)
{
    Run literal;
    for (auto _ : state)
        literal = runChart(true);
    state.counters["signals"] = double(literal.sent);
    if (g_ours.sent > 0)
        std::printf("chart-trade refresh, %d orders, %d periods of 2 s, a push every %d periods:\n"
                    "  ours %ld signals %ld us, literal %ld signals %ld us; literal/ours signals %.1f, time %.1f\n",
                    kOrders, kPeriods, kPushEvery, g_ours.sent, g_ours.cpuMicros, literal.sent, literal.cpuMicros,
                    double(literal.sent) / g_ours.sent, double(literal.cpuMicros) / std::max(1L, g_ours.cpuMicros));
}

} // namespace

BENCHMARK(BM_ChartTradeRefreshOurs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChartTradeRefreshLiteral)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
