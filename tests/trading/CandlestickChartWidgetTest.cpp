// The chart-trade widget on a recording chart bridge: the tool's levels in
// the page's own unit, the prices back to the tool, the position line, and
// the order actions the page may ask for.
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "CandlestickChartWidget.h"
#include "ChartBridgeRig.h"
#include "ChartPage.h"
#include "LogCapture.h"
#include "OrderBridgeSupport.h"
#include "OrderDataModelControl.h"
#include "OrderMsgAnalysisManage.h"
#include "SessionInfo.h"
#include "TestSupport.h"

using chartstest::item;

namespace {

QJsonObject tool(const QString& name, QJsonArray points, double stopLevel, double profitLevel)
{
    return QJsonObject{{QStringLiteral("name"), name},
                       {QStringLiteral("points"), points},
                       {QStringLiteral("properties"), QJsonObject{{QStringLiteral("stopLevel"), stopLevel},
                                                                  {QStringLiteral("profitLevel"), profitLevel}}}};
}

QJsonArray twoPoints(double entry)
{
    return QJsonArray{QJsonObject{{QStringLiteral("price"), entry}, {QStringLiteral("time"), 1700000000}},
                      QJsonObject{{QStringLiteral("price"), entry}, {QStringLiteral("time"), 1700003600}}};
}

UIShowStruct::STOrderData order(const QString& number, const QString& symbol, int status)
{
    UIShowStruct::STOrderData o;
    o.kind = 1;
    o.orderNo = number;
    o.symbol = symbol;
    o.status = status;
    o.avgPrice = 20000;
    return o;
}

class ChartWidgetTest : public chartstest::BridgeFixture
{
protected:
    std::unique_ptr<CandlestickChartWidget> makeWidget(const QString& symbol)
    {
        auto w = std::make_unique<CandlestickChartWidget>(nullptr, 1, 1, sessions.get());
        w->setSymbol(symbol);
        return w;
    }
    // The page reported ready and confirmed the symbol of data.
    std::unique_ptr<CandlestickChartWidget> readyWidget(const market_quote::TradeDataItem& data)
    {
        auto w = makeWidget(data.symbol);
        w->updateTradeData(data);
        send(*w, QStringLiteral("onChartReady"));
        send(*w, QStringLiteral("onSymbolReady"), {{QStringLiteral("symbol"), data.symbol}});
        return w;
    }
    void send(CandlestickChartWidget& w, const QString& function, QJsonObject fields = {})
    {
        sendAs(w.viewId(), function, std::move(fields));
    }
    void moveTool(CandlestickChartWidget& w, const QJsonObject& tools)
    {
        send(w, QStringLiteral("onPositionChange"), {{QStringLiteral("position"), tools}});
    }
};

// The page counts stop and profit levels in 1/pricescale, the unit the chart
// server gave it; a level read in any other step lands a stop or target off.
TEST_F(ChartWidgetTest, ToolLevelsAreCountedInThePagesPriceUnit)
{
    struct Case
    {
        const char* what;
        market_quote::TradeDataItem data;
        QJsonObject tool;
        double stop, target;
        int direction;
    };
    const QString twoDecimals = QStringLiteral("100000,0.01");
    // Hong Kong stocks: three decimals below 0.25, two at 1.0.
    const QString stepped = QStringLiteral("0.25,0.001,0.5,0.005,10,0.01,20,0.02,100000,0.05");
    const Case cases[] = {
        {"long, two decimals", item("X", twoDecimals), tool("long_position", twoPoints(100), 50, 120), 99.5, 101.2, 0},
        {"short, two decimals", item("X", twoDecimals), tool("short_position", twoPoints(100), 50, 120), 100.5, 98.8, 1},
        // The unit is the table's finest tick (1/1000): a stop of 0.185 and
        // a target of 0.265 past the step at 0.25 are whole counts of it.
        {"long, stepped table below 0.25", item("X", stepped), tool("long_position", twoPoints(0.2), 15, 65), 0.185,
         0.265, 0},
        {"short, stepped table at 50", item("X", stepped), tool("short_position", twoPoints(50), 100, 50), 50.1,
         49.95, 1},
        {"short, whole points", item("X"), tool("short_position", twoPoints(20000), 10, 30), 20010, 19970, 1},
        {"long, 32nds", chartstest::fractionItem("X"), tool("long_position", twoPoints(100), 32, 64), 99.9, 100.2, 0},
        {"another drawing", item("X", twoDecimals), tool("ruler", twoPoints(100), 50, 120), 0, 0, 0},
        {"one point only", item("X", twoDecimals),
         tool("short_position", QJsonArray{QJsonObject{{"price", 100}, {"time", 1}}}, 50, 120), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = readyWidget(c.data);
        QSignalSpy prices(w.get(), &CandlestickChartWidget::UpdateStopLossProfitPriceSignal);
        QSignalSpy direction(w.get(), &CandlestickChartWidget::updateLongShortDirect);
        moveTool(*w, {{QStringLiteral("t1"), c.tool}});
        ASSERT_EQ(prices.count(), 1);
        EXPECT_NEAR(prices.at(0).at(1).toDouble(), c.stop, 1e-9);
        EXPECT_NEAR(prices.at(0).at(2).toDouble(), c.target, 1e-9);
        ASSERT_EQ(direction.count(), 1);
        EXPECT_EQ(direction.at(0).at(0).toInt(), c.direction);
    }
}

// Before the trade data the unit is unknown: plain distances would fill
// prices far off (50.00 and 220.00 for a tool at 100), so nothing is filled.
TEST_F(ChartWidgetTest, ToolMovedBeforeTheTradeDataFillsNoPrices)
{
    auto w = makeWidget(QStringLiteral("X"));
    send(*w, QStringLiteral("onChartReady"));
    QSignalSpy prices(w.get(), &CandlestickChartWidget::UpdateStopLossProfitPriceSignal);
    QSignalSpy direction(w.get(), &CandlestickChartWidget::updateLongShortDirect);
    moveTool(*w, {{QStringLiteral("t1"), tool("short_position", twoPoints(100), 50, 120)}});
    EXPECT_EQ(prices.count(), 0);
    ASSERT_EQ(direction.count(), 1);
    EXPECT_EQ(direction.at(0).at(0).toInt(), 1);
}

// Only the first non-empty tool counts, in key order.
TEST_F(ChartWidgetTest, FirstNonEmptyToolOfAChangeCounts)
{
    auto w = readyWidget(item(QStringLiteral("X"), QStringLiteral("100000,0.01")));
    QSignalSpy prices(w.get(), &CandlestickChartWidget::UpdateStopLossProfitPriceSignal);
    moveTool(*w, {{QStringLiteral("a"), QJsonObject()},
                  {QStringLiteral("b"), tool("short_position", twoPoints(100), 50, 120)},
                  {QStringLiteral("c"), tool("long_position", twoPoints(200), 10, 10)}});
    moveTool(*w, {{QStringLiteral("a"), tool("long_position", twoPoints(200), 10, 10)},
                  {QStringLiteral("b"), tool("short_position", twoPoints(100), 50, 120)}});
    moveTool(*w, {{QStringLiteral("a"), QJsonObject()}});
    ASSERT_EQ(prices.count(), 2);
    EXPECT_DOUBLE_EQ(prices.at(0).at(0).toDouble(), 100);
    EXPECT_NEAR(prices.at(0).at(1).toDouble(), 100.5, 1e-9);
    EXPECT_DOUBLE_EQ(prices.at(1).at(0).toDouble(), 200);
    EXPECT_NEAR(prices.at(1).at(1).toDouble(), 199.9, 1e-9);
}

// The panel's prices go to the tool with the decimal count of the last
// price's step, while the position line carries the page's unit (a power of
// ten); nothing comes back to the panel from its own prices.
TEST_F(ChartWidgetTest, PanelPricesMoveTheToolWithoutEcho)
{
    market_quote::TradeDataItem data = item(QStringLiteral("X"), QStringLiteral("100000,0.01"));
    data.lastPrice = 100;
    auto w = readyWidget(data);
    send(*w, QStringLiteral("onInitPosition"), {{QStringLiteral("position"), QJsonObject{{"name", "long_position"}}}});
    QSignalSpy toPage(bridge, &TVCommunicate::inUpdateStopLossProfitPrice);
    QSignalSpy back(w.get(), &CandlestickChartWidget::UpdateStopLossProfitPriceSignal);
    w->onUpdateStopLossProfitPrice(100, 99.5, 101.2);
    ASSERT_EQ(toPage.count(), 1);
    EXPECT_EQ(toPage.at(0).at(0).toString(), w->viewId());
    EXPECT_EQ(toPage.at(0).at(1).toString(), QStringLiteral("long_position"));
    EXPECT_DOUBLE_EQ(toPage.at(0).at(3).toDouble(), 99.5);
    EXPECT_EQ(toPage.at(0).at(5).toInt(), 2);
    EXPECT_EQ(back.count(), 0);
    EXPECT_DOUBLE_EQ(w->priceScale(), 100);
}

// " hand" (a change) and "hand" (a refresh round) are two texts; the price is
// the average-price text and the scale the page's unit.
TEST_F(ChartWidgetTest, PositionLineOfTheChartsContract)
{
    auto w = readyWidget(item(QStringLiteral("X"), QStringLiteral("100000,0.01")));
    w->tradeRefreshTimer()->stop();
    QSignalSpy line(bridge, &TVCommunicate::setPositionSignal);
    UIShowStruct::STPositionInfo p;
    p.symbol = QStringLiteral("X");
    p.netPosition = QStringLiteral("-3");
    p.avgPrice = QStringLiteral("1,000.50");
    p.unrealizedPnl = QStringLiteral("-1,200");
    p.pnl = QStringLiteral("5");
    w->updatePositionItemData(p);
    UIShowStruct::STPositionInfo other = p;
    other.symbol = QStringLiteral("Y");
    w->updatePositionItemData(other);
    ASSERT_TRUE(testsupport::waitUntil([&] { return line.count() == 2; }));
    EXPECT_EQ(line.at(0).at(1).toString(), QString()); // cleared first
    EXPECT_EQ(line.at(1).at(1).toString(), QStringLiteral("1,000.50 short 3 hand"));
    EXPECT_EQ(line.at(1).at(2).toString(), QStringLiteral("1,000.50"));
    EXPECT_EQ(line.at(1).at(3).toInt(), -3);
    EXPECT_DOUBLE_EQ(line.at(1).at(4).toDouble(), -1200);
    EXPECT_EQ(line.at(1).at(5).toInt(), 100);
    line.clear();
    w->overlay()->round();
    ASSERT_EQ(line.count(), 2);
    EXPECT_EQ(line.at(1).at(1).toString(), QStringLiteral("1,000.50 short 3hand"));
    // A new account's chart shows no line of the old one.
    line.clear();
    w->setAccount(QStringLiteral("ACC2"));
    w->overlay()->round();
    ASSERT_EQ(line.count(), 2);
    EXPECT_EQ(line.at(1).at(1).toString(), QString());
}

// A menu action acts only on an order marked last, once the page is ready,
// and only when the order rules allow it; every refusal is a WARN line and
// one tip that nothing was sent.
TEST_F(ChartWidgetTest, OrderActionsOnlyForMarkedOrdersTheRulesAllow)
{
    struct Case
    {
        const char* function;
        const char* orderNo;
        int controlType; // 0: refused
    };
    // Q1 is queued (change, cancel and inactivate allowed, activate not);
    // I1 inactive (activate allowed); Y1 is another contract's, never marked.
    const Case cases[] = {
        {"orderChange", "Q1", 1},   {"orderCancel", "Q1", 2},  {"orderInactive", "Q1", 4},
        {"orderActive", "Q1", 0},   {"orderActive", "I1", 3},  {"orderInactive", "I1", 0},
        {"orderCancel", "Y1", 0},   {"orderCancel", "Z9", 0},  {"orderCancel", "", 0},
    };
    auto w = readyWidget(item(QStringLiteral("X")));
    w->setOrderDataList({order("Q1", "X", 2), order("I1", "X", 6), order("Y1", "Y", 2)});
    w->overlay()->round();
    ASSERT_EQ(w->markedOrders(), (QSet<QString>{"Q1", "I1"}));
    QSignalSpy controls(COrderDataModelControl::instance(), &COrderDataModelControl::gridOrderControlSignal);
    RecordingNotifier notifier;
    COrderMsgAnalysisManage::instance()->setNotifier(&notifier);
    struct Restore
    {
        ~Restore() { COrderMsgAnalysisManage::instance()->setNotifier(nullptr); }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + c.orderNo);
        controls.clear();
        notifier.notices.clear();
        LogCapture log;
        send(*w, QString::fromLatin1(c.function), {{QStringLiteral("orderNo"), QString::fromLatin1(c.orderNo)}});
        if (c.controlType == 0) {
            EXPECT_EQ(controls.count(), 0);
            EXPECT_EQ(log.count(QStringLiteral("refused"), "ui"), 1);
            ASSERT_EQ(notifier.tips().size(), 1);
            EXPECT_TRUE(notifier.tips()[0].startsWith(QStringLiteral("Order %1 can no longer be ").arg(c.orderNo)));
            EXPECT_TRUE(notifier.tips()[0].endsWith(QStringLiteral(". Nothing was sent.")));
            continue;
        }
        EXPECT_TRUE(notifier.tips().isEmpty());
        ASSERT_EQ(controls.count(), 1);
        EXPECT_EQ(controls.at(0).at(0).toInt(), c.controlType);
        EXPECT_EQ(controls.at(0).at(1).toStringList(), QStringList{QString::fromLatin1(c.orderNo)});
    }

    // Not ready: stored orders are no marks yet.
    controls.clear();
    auto fresh = makeWidget(QStringLiteral("X"));
    fresh->updateTradeData(item(QStringLiteral("X")));
    fresh->setOrderDataList({order("Q1", "X", 2)});
    send(*fresh, QStringLiteral("orderCancel"), {{QStringLiteral("orderNo"), QStringLiteral("Q1")}});
    // Another account: the old marks are no longer the chart's.
    w->setAccount(QStringLiteral("ACC2"));
    send(*w, QStringLiteral("orderCancel"), {{QStringLiteral("orderNo"), QStringLiteral("Q1")}});
    EXPECT_EQ(controls.count(), 0);
}

// The trade dialog opens from the page only for the premium right.
TEST_F(ChartWidgetTest, OrderBookNeedsThePremiumRight)
{
    auto w = readyWidget(item(QStringLiteral("X")));
    QSignalSpy dialog(w.get(), &CandlestickChartWidget::showTradeDialogSignal);
    send(*w, QStringLiteral("orderBook"));
    EXPECT_EQ(dialog.count(), 0);
    STLoginInfo info;
    info.result = true;
    info.entitlement = QStringLiteral("TRADE.HKFE,CORPRO.PREMIUM");
    CSessionInfo::instance()->setLoginInfo(info);
    send(*w, QStringLiteral("orderBook"));
    CSessionInfo::instance()->reset();
    EXPECT_EQ(dialog.count(), 1);
}

// Two widgets on one bridge each take only their own page's messages.
TEST_F(ChartWidgetTest, ViewIdsComeFromTheCounterAndStaySeparate)
{
    auto a = readyWidget(item(QStringLiteral("X")));
    auto b = makeWidget(QStringLiteral("X"));
    EXPECT_GE(a->viewId().toLongLong(), 1000000);
    EXPECT_NE(a->viewId(), b->viewId());
    EXPECT_TRUE(a->isChartReady());
    EXPECT_FALSE(b->isChartReady());
    QSignalSpy direction(b.get(), &CandlestickChartWidget::updateLongShortDirect);
    send(*a, QStringLiteral("onPositionRemove"));
    EXPECT_EQ(direction.count(), 0);
}

// The symbol goes to the page only with its trade data: the first data of
// the current symbol counts, a new symbol first clears the page's.
TEST_F(ChartWidgetTest, SymbolGoesToThePageWithItsFirstTradeData)
{
    QSignalSpy symbols(bridge, &TVCommunicate::setSymbolSignal);
    auto w = makeWidget(QStringLiteral("X"));
    send(*w, QStringLiteral("onChartReady"));
    EXPECT_EQ(symbols.count(), 0); // no data yet
    market_quote::TradeDataItem first = item(QStringLiteral("X"));
    first.lastPrice = 7;
    w->updateTradeData(item(QStringLiteral("Y")));
    w->updateTradeData(first);
    market_quote::TradeDataItem second = first;
    second.lastPrice = 8;
    w->updateTradeData(second);
    ASSERT_EQ(symbols.count(), 1);
    EXPECT_EQ(symbols.at(0).at(1).value<market_quote::TradeDataItem>().lastPrice, 7);
    EXPECT_TRUE(w->symbolReadyTimer()->isActive());
    send(*w, QStringLiteral("onSymbolReady"), {{QStringLiteral("symbol"), QStringLiteral("X")}});
    QMetaObject::invokeMethod(w.get(), "onSymbolReadySlot");
    EXPECT_FALSE(w->symbolReadyTimer()->isActive());
    EXPECT_EQ(symbols.count(), 1);

    w->setSymbol(QStringLiteral("X"));
    EXPECT_EQ(symbols.count(), 1);
    w->setSymbol(QStringLiteral("Z"));
    ASSERT_EQ(symbols.count(), 2);
    EXPECT_FALSE(symbols.at(1).at(1).isValid());
    EXPECT_FALSE(w->isSymbolReady());
    EXPECT_FALSE(w->isTradeDataReady());
}

// A saved layout reaches the page only for the chart's own symbol, and a
// layout the page saved is kept even when it is no JSON object.
TEST_F(ChartWidgetTest, LayoutIsAppliedOnlyToItsOwnSymbol)
{
    auto w = readyWidget(item(QStringLiteral("X")));
    QSignalSpy scripts(w->page(), &ChartPage::scriptRun);
    w->setViewParam({{QStringLiteral("chartConf"), QStringLiteral("{\"symbol\":\"Y\",\"v\":1}")}});
    EXPECT_FALSE(w->isConfigLoaded());
    const QString own = QStringLiteral("{\"symbol\":\"X\",\"note\":\"it's\"}");
    w->setViewParam({{QStringLiteral("chartConf"), own}});
    EXPECT_TRUE(w->isConfigLoaded());
    ASSERT_EQ(scripts.count(), 1);
    EXPECT_EQ(scripts.at(0).at(0).toString(), ChartPage::script(QStringLiteral("loadUserCfg"), {own}));

    send(*w, QStringLiteral("saveUserChartConfigure"), {{QStringLiteral("chartConfigData"), QStringLiteral("not json")}});
    QJsonObject saved;
    w->getViewParam(saved);
    EXPECT_EQ(saved.value(QStringLiteral("chartConf")).toString(), QStringLiteral("not json"));
    EXPECT_EQ(saved.value(QStringLiteral("symbol")).toString(), QStringLiteral("X"));
}

// Hot keys 21-27 pick a resolution while the chart is ready and shown; a
// page that never reports ready is reloaded at most twice.
TEST_F(ChartWidgetTest, HotKeysAndReloads)
{
    auto w = makeWidget(QStringLiteral("X"));
    for (int i = 0; i < 4; ++i)
        QMetaObject::invokeMethod(w.get(), "onChartReadySlot");
    EXPECT_LE(w->leftCount(), 0);
    EXPECT_FALSE(w->chartReadyTimer()->isActive());

    QSignalSpy resolutions(bridge, &TVCommunicate::inSetResolution);
    w->show();
    w->onHotkeyTrigger(26); // not ready yet
    send(*w, QStringLiteral("onChartReady"));
    for (int key : {20, 21, 26, 27, 28})
        w->onHotkeyTrigger(key);
    w->hide();
    w->onHotkeyTrigger(22);
    ASSERT_EQ(resolutions.count(), 3);
    EXPECT_EQ(resolutions.at(0).at(0).toString(), QStringLiteral("1"));
    EXPECT_EQ(resolutions.at(1).at(0).toString(), QStringLiteral("1D"));
    EXPECT_EQ(resolutions.at(2).at(0).toString(), QStringLiteral("1W"));
    EXPECT_EQ(resolutions.at(2).at(1).toString(), w->viewId());
}

} // namespace
