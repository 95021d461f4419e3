// The chart-trade page end to end against the sandbox trade gateway: the
// chart's messages come through a chart bridge as the page sends them; a
// dragged long tool fills the column, Long books the bracket's two
// requests of one group, and a price typed in the column moves the tool
// with nothing coming back, and Cancel in a mark's menu cancels the order
// at the gateway.
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "BuySellWidget.h"
#include "CandlestickChartWidget.h"
#include "ChartBridgeRig.h"
#include "DrawTradingTradeWidget.h"
#include "EntryOrderWidget.h"
#include "PanelRig.h"
#include "PriceLines.h"
#include "TestSupport.h"
#include "UpQuoteMainPage.h"
#include "ChartMarks.h"

using namespace paneltest;

namespace {

// The chart tests' bridge fixture, run inside the panel's.
struct ChartBridge : chartstest::BridgeFixture
{
    // An empty body makes the fixture a concrete class, so it can be a plain member of another
    // fixture; the using lines open the members that fixture drives from outside.
    void TestBody() override {}
    using BridgeFixture::SetUp;
    using BridgeFixture::TearDown;
    using BridgeFixture::sendAs;
    using BridgeFixture::sessions;
    using BridgeFixture::bridge;
};

// The two levels are distances from the entry counted in the page's price unit, not prices: entry
// 20001 with levels 100 and 100 on a whole-point contract means a stop of 19901 and a target of
// 20101.
QJsonObject longTool(double entry, double stopLevel, double profitLevel)
{
    // Both points carry the entry price and differ only in time, by 3600 seconds. Two are needed:
    // a tool with a single point yields zero prices.
    const QJsonArray points{QJsonObject{{"price", entry}, {"time", 1700000000}},
                            QJsonObject{{"price", entry}, {"time", 1700003600}}};
    return QJsonObject{{"name", "long_position"},
                       {"points", points},
                       {"properties", QJsonObject{{"stopLevel", stopLevel}, {"profitLevel", profitLevel}}}};
}

struct ChartTradePageRoadTest : PanelTest
{
    // As a member this fixture is not run by the test framework, so SetUp and TearDown below must
    // call its own by hand.
    ChartBridge chartBridge;
    std::unique_ptr<QWidget> owner;
    // Owned by owner through the Qt parent link, so the pointer dangles once owner is reset.
    CUpQuoteMainPage* page = nullptr;

    void SetUp() override
    {
        PanelTest::SetUp();
        // Must come before the page is built, which takes the bridge fixture's sessions in its
        // constructor.
        chartBridge.SetUp();
        owner = std::make_unique<QWidget>();
        owner->resize(1200, 600);
        page = new CUpQuoteMainPage(owner.get(), chartBridge.sessions.get());
        page->setDialogParent(owner.get());
        page->panel()->onUpdateAccountList({kAccount, kOtherAccount});
        page->setAccount(kAccount);
        page->setSymbol("HSIZ6");
        owner->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get()));
        // The trade data gives the chart its price unit. Without it a dragged tool would report
        // its side but fill no prices.
        page->updateTradeData(tradeData("HSIZ6", 20000, 20002));
        fromChart("onChartReady");
        fromChart("onSymbolReady", {{"symbol", "HSIZ6"}});
    }
    void TearDown() override
    {
        // The page goes first, while the bridge and sessions it was built on still exist; the two
        // fixtures then close in reverse order of SetUp.
        owner.reset();
        chartBridge.TearDown();
        PanelTest::TearDown();
    }
    void fromChart(const QString& function, QJsonObject fields = {})
    {
        // The chart's own view id addresses the message, since each chart takes only the messages
        // of its own page.
        chartBridge.sendAs(page->chart()->viewId(), function, std::move(fields));
    }
};

TEST_F(ChartTradePageRoadTest, DraggedToolFillsTheColumnAndLongBooksTheBracket)
{
    CEntryOrderWdgt* entry = page->panel()->entryInputs();
    QSignalSpy tips(page, &CUpQuoteMainPage::updateTipLabelText);
    fromChart("onPositionChange", {{"position", QJsonObject{{"t1", longTool(20001, 100, 100)}}}});
    EXPECT_EQ(entry->getOrderPriceText(), "20001");
    EXPECT_EQ(entry->getLossPriceText(), "19901");
    EXPECT_EQ(entry->getProfitPriceText(), "20101");
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toString(), "Chart Trade:Long");
    // A long tool leaves only the Long button usable, so the click below can't book against the
    // drawn side.
    EXPECT_FALSE(page->panel()->shortButton()->isEnabled());

    entry->setQuantity(2);
    QTest::mouseClick(page->panel()->longButton(), Qt::LeftButton);
    ASSERT_TRUE(gatewayGot(2));
    const auto log = gatewayLog();
    ASSERT_EQ(log.size(), 2u);
    const QString head = QString::fromStdString(log[0].algocommand);
    // The group is cut out by position, 34 characters from index 10, so a change in the text ahead
    // of it would shift the slice in both requests.
    const QString group = head.mid(10, 34);
    EXPECT_EQ(QString::fromStdString(log[1].algocommand).mid(10, 34), group);
    EXPECT_EQ(log[0].side, 0);
    EXPECT_EQ(log[1].side, 1);
    EXPECT_DOUBLE_EQ(log[0].price, 20001);
    // The second request is the opposite side at the target price; the stop travels inside its
    // algocommand text, not as a third request.
    EXPECT_DOUBLE_EQ(log[1].price, 20101);
    EXPECT_NE(QString::fromStdString(log[1].algocommand).indexOf("\"StopLoss\":19901"), -1);
}

TEST_F(ChartTradePageRoadTest, PriceTypedInTheColumnMovesTheToolWithoutEcho)
{
    fromChart("onInitPosition", {{"position", QJsonObject{{"name", "long_position"}}}});
    fromChart("onPositionChange", {{"position", QJsonObject{{"t1", longTool(20001, 100, 100)}}}});
    // Both spies start after the drag, so the prices that the drag itself sent to the column are
    // not counted as an echo.
    QSignalSpy toPage(chartBridge.bridge, &TVCommunicate::inUpdateStopLossProfitPrice);
    QSignalSpy back(page->chart(), &CandlestickChartWidget::UpdateStopLossProfitPriceSignal);
    QLineEdit* loss = page->panel()->entryInputs()->lossLine()->getLineEdit();
    loss->setFocus();
    loss->setText("19940");
    // Setting the text from code does not count as finished editing; the Return key is what
    // commits the price.
    QTest::keyClick(loss, Qt::Key_Return);
    // More than one update may reach the page, so only the last one is checked.
    ASSERT_GE(toPage.count(), 1);
    const QList<QVariant> last = toPage.last();
    EXPECT_EQ(last.at(0).toString(), page->chart()->viewId());
    EXPECT_DOUBLE_EQ(last.at(3).toDouble(), 19940);
    EXPECT_EQ(back.count(), 0) << "the column's own price does not come back";
    EXPECT_EQ(page->panel()->entryInputs()->getLossPriceText(), "19940");
}

TEST_F(ChartTradePageRoadTest, CancelInAMarksMenuCancelsTheOrderAtTheGateway)
{
    fromChart("onPositionChange", {{"position", QJsonObject{{"t1", longTool(20001, 100, 100)}}}});
    page->panel()->entryInputs()->setQuantity(2);
    QTest::mouseClick(page->panel()->longButton(), Qt::LeftButton);
    ASSERT_TRUE(gatewayGot(2));
    // The booked entry comes back as today's order, and the chart marks it.
    QString entryNo;
    // The orders come back asynchronously. The price tells the entry at 20001 from the target
    // order at 20101, and a push that has no order number yet is passed over.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (const UIShowStruct::STOrderData& o : today.pushes)
            if (o.orderNo.size() > 0 && o.price == 20001)
                entryNo = o.orderNo;
        return !entryNo.isEmpty();
    }));
    // Several pushes may concern one order. Keyed by order number, a later push replaces the
    // earlier one, so the page gets each order once in its latest state.
    QMap<QString, UIShowStruct::STOrderData> latest;
    for (const UIShowStruct::STOrderData& o : today.pushes)
        latest.insert(o.orderNo, o);
    page->setOrderDataList(latest.values());
    // Runs a marking round at once instead of waiting for the timer; a cancel from the page is
    // refused for an order that isn't marked.
    page->chart()->overlay()->round();
    ASSERT_TRUE(page->chart()->markedOrders().contains(entryNo));

    // The bracket's requests are already in the log, so the cancel is awaited as one more than the
    // count taken here.
    const size_t logged = gatewayLog().size();
    fromChart("orderCancel", {{"orderNo", entryNo}});
    ASSERT_TRUE(gatewayGot(logged + 1));
    const auto log = gatewayLog();
    EXPECT_EQ(log.back().cmd, 300003u);
    EXPECT_EQ(QString::fromStdString(log.back().orderNo), entryNo);
}

} // namespace
