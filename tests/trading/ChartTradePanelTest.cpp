// The chart-trade order column against the sandbox gateway: the bracket's
// road from the press to the gateway's log (every refusal on the way, the
// two booked requests of a Long), T+1 by product and clock, one request per
// press (double click, a press under the warning, a held Close All key, a
// second cache answer), and the link with the chart's position tool.
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "CheckBox.h"
#include "DrawTradingTradeWidget.h"
#include "EntryOrderWidget.h"
#include "LoginDataManager.h"
#include "OrderNoticeRecords.h"
#include "PanelRig.h"
#include "PriceLines.h"
#include "SymbolPriceMsg.h"
#include "TestSupport.h"
#include "UiMsgNotifyManage.h"
#include "UserSettings.h"

using namespace paneltest;

namespace {

// Each test opens a real order column, clicks it or calls its hot key and data entry points, and
// checks the outcome at several ends: the tips and boxes shown, the requests handed over in
// `sent`, and the rows in the gateway's log. `sent` fills at once, while the log fills later, so
// tests wait with `gatewayGot` before they read rows. Both keep growing through a test, so
// table-driven tests either clear them or count from a baseline taken before the press. A case
// opens its own column with `openChart`, which feeds the symbol's data and sets quantity 2, and
// drops it before the next case.
void typeInto(SymbolPriceLineView* line, const QString& text)
{
    line->getLineEdit()->setText(text);
}

struct ChartPanelTest : PanelTest
{
    // The tests that loop over cases reset this at the end of each case, so prices, quantity and
    // position typed in one case can't reach the next.
    std::unique_ptr<CDrawTradingTradeWdgt> chart;

    void TearDown() override
    {
        // The column is destroyed before the base fixture tears down, so no widget is left to call
        // into what the base takes away.
        chart.reset();
        PanelTest::TearDown();
    }

    // A shown column on the account and symbol, with the symbol's trade data
    // (bid 20000, ask 20002, last 20001: entry 20001, loss 19901, profit
    // 20101, tolerance 2) unless `withData` is false. Quantity 2.
    void openChart(const QString& symbol = "HSIZ6", bool withData = true)
    {
        // Assigning over a live column builds the new one before the old one is destroyed, so both
        // exist for a moment. Reset `chart` first when a test must have a single column.
        chart = std::make_unique<CDrawTradingTradeWdgt>();
        chart->onUpdateAccountList({kAccount, kOtherAccount});
        chart->setAccount(kAccount);
        chart->setSymbol(symbol);
        chart->show();
        // A failed ASSERT leaves this helper and not the test that called it. The test then runs
        // on with a column that got no data, so read the first failure in the output first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        if (withData)
            feed(tradeData(symbol, 20000, 20002));
    }
    void feed(const market_quote::TradeDataItem& data)
    {
        // Data first, quantity second: the 2 is in place whatever the update does to the input
        // lines.
        chart->updateTradeData(data);
        chart->entryInputs()->setQuantity(2);
    }
};

} // namespace

// Every case presses one button once and expects either one message or none. A bracket that passes
// is two requests, the entry and its attached order, so the request counts are 0 or 2.
TEST_F(ChartPanelTest, BracketRoadFromThePressToTheGatewayLog)
{
    struct Case
    {
        const char* name;
        int side;
        std::function<void(ChartPanelTest&)> setUp;
        // Compared as a whole list, so a second message fails the case just as a missing one does.
        QString message;  // the one tip or box; empty: none
        size_t requests;  // new rows in the gateway's log
    };
    auto entry = [](ChartPanelTest& t) { return t.chart->entryInputs(); };
    // The defaults are laid out for a long: entry 20001, loss 19901, profit 20101. Pressing Short
    // on them is refused because a short's profit must lie below 20001, and 20101 lies above.
    const QList<Case> cases = {
        {"long on a new panel", 0, [](ChartPanelTest& t) { t.openChart("HSIZ6", false); }, "Unsupported symbol", 0},
        {"future to future before its data", 0,
         [](ChartPanelTest& t) {
             t.openChart();
             // The column still holds data for HSIZ6 when the symbol changes. The press must be
             // refused until data for HHIZ6 arrives, or the new contract would be traded on the
             // old one's prices.
             t.chart->setSymbol("HHIZ6");
         },
         "Failed to obtain market information, unable to trade!", 0},
        {"stock", 0,
         [](ChartPanelTest& t) {
             t.openChart("00700", false);
             // The stock gets complete data and a quantity, so the refusal comes from what it is
             // and not from a missing quote.
             market_quote::TradeDataItem stock = tradeData("00700", 400, 400.2);
             stock.securityInfo.exchange = "SEHK";
             stock.securityInfo.prod_type = 1;
             t.feed(stock);
         },
         "Unsupported symbol", 0},
        {"quantity 0", 0,
         [&](ChartPanelTest& t) {
             t.openChart();
             entry(t)->quantityLine()->clearQuantity();
         },
         "The quantity is empty!", 0},
        {"short with the long defaults", 1, [](ChartPanelTest& t) { t.openChart(); },
         "Profit price must be lower than open price!", 0},
        {"long with loss 0", 0,
         [&](ChartPanelTest& t) {
             t.openChart();
             typeInto(entry(t)->lossLine(), "0");
         },
         "Loss price invalid!", 0},
        {"long with loss -1", 0,
         [&](ChartPanelTest& t) {
             t.openChart();
             typeInto(entry(t)->lossLine(), "-1");
         },
         "Loss price invalid!", 0},
        {"short with profit 0", 1,
         [&](ChartPanelTest& t) {
             t.openChart();
             // The loss is first moved above the entry, where a short needs it. That leaves the
             // profit of 0 as the one input to refuse.
             typeInto(entry(t)->lossLine(), "20101");
             typeInto(entry(t)->profitLine(), "0");
         },
         "Profit price invalid!", 0},
        {"tolerance off the tick grid", 0,
         [&](ChartPanelTest& t) {
             t.openChart();
             typeInto(entry(t)->tolerLine(), "0.5");
         },
         "Tolerance price invalid!", 0},
        {"empty entry price", 0,
         [&](ChartPanelTest& t) {
             t.openChart();
             typeInto(entry(t)->orderPriceLine(), "");
             // The loss is made invalid too, yet the expected message is the one about the entry
             // price alone. This pins the order of the checks, entry before loss, and that the
             // first refusal ends the press.
             typeInto(entry(t)->lossLine(), "0");
         },
         "Price invalid!", 0},
        {"confirmation declined", 0,
         [](ChartPanelTest& t) {
             t.openChart();
             // Answers the order confirmation with no. Declining is the user's own choice, so
             // neither a message nor a request may follow.
             t.notifier().answers = {false};
         },
         "", 0},
        {"tolerance 0 passes", 0,
         [&](ChartPanelTest& t) {
             t.openChart();
             // Zero is a valid tolerance, unlike a loss or profit of zero, which the cases above
             // see refused.
             typeInto(entry(t)->tolerLine(), "0");
         },
         "", 2},
        {"long", 0, [](ChartPanelTest& t) { t.openChart(); }, "", 2},
        {"short", 1,
         [&](ChartPanelTest& t) {
             t.openChart();
             // The mirror of the long defaults around the entry of 20001: loss 100 points above,
             // profit 100 points below.
             typeInto(entry(t)->lossLine(), "20101");
             typeInto(entry(t)->profitLine(), "19901");
         },
         "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(*this);
        // Cleared after `setUp`, so notices raised while the column opened or took its data don't
        // count as answers to the press.
        notifier().notices.clear();
        // Rows of earlier cases stay in the log and in `sent`, so the case is measured as growth
        // from these two baselines.
        const size_t logged = gatewayLog().size();
        const int handed = sent.size();
        BoxAnswerer boxes;
        QTest::mouseClick(c.side == 0 ? chart->longButton() : chart->shortButton(), Qt::LeftButton);
        // A refusal may come as a tip or as a message box. Joining the two lists lets the table
        // name the text without saying which way it is shown.
        const QStringList messages = notifier().tips() + boxes.texts;
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // Requests reach the order centre at once; the booked ones then
        // reach the gateway's log.
        EXPECT_EQ(size_t(sent.size() - handed), c.requests);
        // Waiting here also protects the next case: rows that arrived late would fall after its
        // baseline and be counted as its own.
        if (c.requests > 0)
            ASSERT_TRUE(gatewayGot(logged + c.requests));
        // Takes back the declined answer; with the list empty, confirmations are accepted, as the
        // sending cases rely on.
        notifier().answers.clear();
        chart.reset();
    }
}

// Follows a default long of 2 into the log: row 0 is the entry, row 1 the attached order that
// leaves the position. What ties the two together is the group id inside their command text.
TEST_F(ChartPanelTest, ASentLongIsTwoRequestsOfOneGroup)
{
    openChart();
    QTest::mouseClick(chart->longButton(), Qt::LeftButton);
    ASSERT_TRUE(gatewayGot(2));
    const auto log = gatewayLog();
    ASSERT_EQ(log.size(), 2u);
    const QString head = QString::fromStdString(log[0].algocommand);
    // The text before the id, {"Group":", is 10 characters long, and the id is 34: 32 hex digits
    // and the two braces.
    const QString group = head.mid(10, 34);
    ASSERT_TRUE(QRegularExpression("^\\{[0-9a-f]{32}\\}$").match(group).hasMatch()) << head.toStdString();
    // Compared as exact text, so the order of the keys and the absence of spaces are part of what
    // is checked.
    EXPECT_EQ(head, QString("{\"Group\":\"%1\",\"Trigger\":1,\"Type\":\"BBO\"}").arg(group));
    EXPECT_EQ(QString::fromStdString(log[1].algocommand),
              QString("{\"Group\":\"%1\",\"StopGain\":20101,\"StopLoss\":19901,\"Toler\":2,\"Trigger\":0,"
                      "\"Type\":\"BBO\"}")
                  .arg(group));
    EXPECT_EQ(log[0].side, 0);
    // The attached order has the opposite side and rests at the profit price, 20101. Its stop at
    // 19901 and the tolerance of 2 travel in the command text alone.
    EXPECT_EQ(log[1].side, 1);
    EXPECT_DOUBLE_EQ(log[0].price, 20001);
    EXPECT_DOUBLE_EQ(log[1].price, 20101);
    for (const auto& row : log) {
        EXPECT_EQ(row.symbol, "HSIZ6");
        EXPECT_EQ(row.account, kAccount);
        EXPECT_DOUBLE_EQ(row.quantity, 2);
        EXPECT_EQ(row.openClose, 1);
        EXPECT_EQ(row.instruction1, 0x8000000u);
    }
    ASSERT_EQ(sent.size(), 2);
    // The same id is on the requests themselves, so the two can be matched without parsing the
    // command text.
    EXPECT_EQ(sent[0].groupid, group);
    EXPECT_EQ(sent[1].groupid, group);
    const QList<OrderConfirmInfo> shown = confirmations();
    // One confirmation covers both requests: the user sees entry, profit and loss together and is
    // asked once.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].price, "20001");
    EXPECT_EQ(shown[0].profit, "20101");
    EXPECT_EQ(shown[0].loss, "19901");
    EXPECT_EQ(shown[0].quantity, "2");
}

// The expected flag is checked in three places that must agree: the box on the column, the T+1 row
// of the confirmation and `instruction2` of the requests.
TEST_F(ChartPanelTest, AfterHoursFlagFollowsTheProductAndTheHongKongDaySession)
{
    struct Case
    {
        const char* name;
        int type;
        const char* series;
        int hour;
        bool shown;
        QString row;  // the confirmation's T+1 row
        uint32_t instruction2;
    };
    const QList<Case> cases = {
        {"future in the day session", 2, "HSI", 10, true, "No", 0},
        {"future after hours", 2, "HSI", 18, true, "Yes", 0x200},
        {"option after hours", 3, "HSI", 18, true, "Yes", 0x200},
        {"excluded product after hours", 2, "CUS", 18, false, "", 0},
        {"excluded product in the day session", 2, "MCA", 10, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is pinned before the column is made, so what it works out while opening
        // already rests on the case's hour.
        pinHongKongTime(c.hour, 0);
        openChart("HSIZ6", false);
        market_quote::TradeDataItem data = tradeData("HSIZ6", 20000, 20002, c.series);
        data.securityInfo.prod_type = c.type;
        feed(data);
        EXPECT_EQ(chart->t1Box()->isVisible(), c.shown);
        // The box is a display here: the column sets it from product and clock, and the user can't
        // change it in any of these cases.
        EXPECT_FALSE(chart->t1Box()->isEnabled());
        notifier().notices.clear();
        // With notices and requests emptied, the checks below can use plain totals: one
        // confirmation and two requests per case.
        sent.clear();
        QTest::mouseClick(chart->longButton(), Qt::LeftButton);
        const QList<OrderConfirmInfo> shown = confirmations();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].tPlusOne, c.row);
        ASSERT_EQ(sent.size(), 2);
        // The entry and the attached order must carry the same flag; the table holds one value for
        // both.
        EXPECT_EQ(sent[0].instruction2, c.instruction2);
        // For the excluded products the value is 0 even at 18:00, matching the hidden box and the
        // empty confirmation row.
        EXPECT_EQ(sent[1].instruction2, c.instruction2);
        chart.reset();
    }
}

TEST_F(ChartPanelTest, AfterHoursBracketOfAUserWithoutTheEntitlementIsRefusedByTheGateway)
{
    pinHongKongTime(18, 0);
    // At 18:00 a future's bracket carries the after-hours flag, as the table above shows. The
    // press is handed over as a callback, so the shared helper decides when it happens and checks
    // what comes back.
    expectAfterHoursRefusedByTheGateway([&] {
        openChart();
        QTest::mouseClick(chart->longButton(), Qt::LeftButton);
    });
}

// The gateway books the column's entry and refuses its attached order: one
// box names the entry that stands with its order number, in place of the
// order-error prompt, and a Long pressed while it is open sends nothing.
TEST_F(ChartPanelTest, AnAttachedOrderTheGatewayRefusesAfterTheEntryNamesTheEntryThatStands)
{
    UiMsgNotifyManage::Sources sources;
    sources.order = orderCentre.get();
    // Created before the press, so it is already attached to the order centre when the refusal
    // arrives.
    UiMsgNotifyManage notices(sources);
    openChart();
    rig->gateway.refuseNextAttached(9001, "No attached order today");
    BoxAnswerer boxes;
    // Runs while a box is open. The size check limits the extra press to the first box; without
    // it, a press that wrongly opened another box would press again from inside that one, and so
    // on.
    boxes.during = [&](CommonMessageBox*) {
        if (boxes.texts.size() == 1)
            chart->longButton()->click();
    };
    QTest::mouseClick(chart->longButton(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !boxes.texts.isEmpty(); }));
    ASSERT_TRUE(gatewayGot(2));
    // The log has two rows but the book one order: the refused request is logged without being
    // booked. The book supplies the order number the message must name.
    const auto book = rig->gateway.bookOrders();
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(boxes.texts, QStringList{QString("Account C1001-A: the order Buy 2 HSIZ6 @ 20001 (order number %1) was "
                                               "sent; the order for HSIZ6 was refused: No attached order today "
                                               "(code 9001).")
                                           .arg(QString::fromStdString(book[0].orderNo))});
    // Two requests and one confirmation are what the first press alone produces, so the press
    // under the box added nothing.
    EXPECT_EQ(sent.size(), 2);
    EXPECT_EQ(confirmations().size(), 1);
    // Both orders have had their answer, one booked and one refused, so the watch on them must end
    // and not linger.
    EXPECT_TRUE(testsupport::waitUntil([&] { return orders->watchedOrderCount() == 0; }));
}

// The counts are requests, not presses: one Long makes two, one Close All makes one. A press let
// through by mistake would show as 4 or 2.
TEST_F(ChartPanelTest, OnePressGivesOneRequest)
{
    struct Case
    {
        const char* name;
        std::function<void(ChartPanelTest&)> act;
        size_t requests;
    };
    const QList<Case> cases = {
        // Two press-release pairs within the double-click time, as a
        // double click reaches the button.
        {"double click on Long",
         [](ChartPanelTest& t) {
             // A minute is far longer than the two clicks take, so the second counts as part of a
             // double click even on a slow machine.
             testui::DoubleClickIntervalScope interval(60000);
             BoxAnswerer boxes;
             QTest::mouseClick(t.chart->longButton(), Qt::LeftButton);
             QTest::mouseClick(t.chart->longButton(), Qt::LeftButton);
             EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
         },
         2},
        {"second press while the quantity warning is open",
         [](ChartPanelTest& t) {
             // With the warning set at 1, the quantity of 2 exceeds it and the box opens on the
             // press.
             QuantityWarningScope warn("1");
             BoxAnswerer boxes;
             boxes.during = [&](CommonMessageBox*) {
                 QTest::mouseClick(t.chart->longButton(), Qt::LeftButton);
                 // The slot is called directly as well, because a mouse click can be held up by
                 // the open box before it reaches the button. The column itself has to turn the
                 // second press away.
                 t.chart->doJobSlot(t.chart->longButton());
             };
             QTest::mouseClick(t.chart->longButton(), Qt::LeftButton);
             EXPECT_EQ(boxes.texts.size(), 1);
         },
         2},
        {"auto-repeated Close All key and a second cache answer",
         [](ChartPanelTest& t) {
             // The earlier cases' brackets are working orders: the question
             // about them is accepted.
             BoxAnswerer boxes;
             // A position of 3 brings up the Close All button, which the hot key needs as its
             // target.
             t.chart->updatePositionItemData(position(kAccount, "HSIZ6", "3"));
             ASSERT_TRUE(t.chart->closeAllButton()->isVisible());
             t.chart->onHotkeyTrigger(12);
             EXPECT_FALSE(t.chart->closeAllButton()->isEnabled());
             // The key repeats before the event loop has run, so the first operation is still
             // pending and the repeat must be dropped.
             t.chart->onHotkeyTrigger(12);
             ASSERT_TRUE(testsupport::waitUntil([&] { return !t.chart->positionOperationPending(); }));
             // A late answer to the same cache query, after the operation has ended. It must
             // neither send a second close nor leave the button disabled.
             t.chart->onOrderDataByCacheEmpty(t.chart->viewId(), 0);
             EXPECT_TRUE(t.chart->closeAllButton()->isEnabled());
         },
         1},
        // The button and its hot key are inputs of their own: the key right
        // after the button's order ended (well within the double-click
        // time) is an order too.
        {"Close All, then hot key 12 right after",
         [](ChartPanelTest& t) {
             testui::DoubleClickIntervalScope interval(60000);
             BoxAnswerer boxes;
             t.chart->updatePositionItemData(position(kAccount, "HSIZ6", "3"));
             ASSERT_TRUE(t.chart->closeAllButton()->isVisible());
             QTest::mouseClick(t.chart->closeAllButton(), Qt::LeftButton);
             // The first close has to finish before the key is used; a key during a pending
             // operation is dropped, as the case above shows.
             ASSERT_TRUE(testsupport::waitUntil([&] { return !t.chart->positionOperationPending(); }));
             t.chart->onHotkeyTrigger(12);
             ASSERT_TRUE(testsupport::waitUntil([&] { return !t.chart->positionOperationPending(); }));
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new column for each case, so a pending operation or a remembered press time in the old
        // one can't swallow the first press.
        openChart();
        const size_t logged = gatewayLog().size();
        const int handed = sent.size();
        c.act(*this);
        EXPECT_EQ(size_t(sent.size() - handed), c.requests);
        if (c.requests > 0)
            ASSERT_TRUE(gatewayGot(logged + c.requests));
        chart.reset();
    }
}

// The chart tool's prices land on the contract's tick grid in the lines;
// when that is not what the chart drew, the booked prices go back to the
// chart (a short's stop drawn at 50.08 and booked at 50.10 would lose more
// than drawn). Prices that came on the grid are not sent back: no echo.
TEST_F(ChartPanelTest, PricesTravelBetweenTheInputsAndTheChartToolWithoutEcho)
{
    // Hong Kong stocks: 0.01 up to 10, 0.02 up to 20, 0.05 up to 100.
    const QString stepped = QStringLiteral("0.25,0.001,0.5,0.005,10,0.01,20,0.02,100,0.05,200,0.1,500,0.2,1000,0.5");
    struct Case
    {
        const char* name;
        QString table;
        double bid;
        double drawn[3];     // entry, loss, profit from the chart
        const char* booked[3];
        bool sentBack;
    };
    // Each price goes to the tick of its own price range. In the long across 20, the stop 19.97
    // lies where the tick is 0.02 and becomes 19.98, while the profit 20.03 lies where it is 0.05
    // and becomes 20.05. The entry 19.99 is halfway between 19.98 and 20.00 and goes up to 20.00.
    const Case cases[] = {
        {"whole points, between two", "100000,1", 20000, {20010.4, 19950, 20080}, {"20010", "19950", "20080"}, true},
        {"whole points, on the grid", "100000,1", 20000, {20010, 19950, 20080}, {"20010", "19950", "20080"}, false},
        {"tick 0.05 at 50, long", stepped, 50, {50.03, 49.96, 50.16}, {"50.05", "49.95", "50.15"}, true},
        {"tick 0.05 at 50, short", stepped, 50, {50.00, 50.08, 49.90}, {"50.00", "50.10", "49.90"}, true},
        {"tick 0.05 at 50, on the grid", stepped, 50, {50.05, 49.95, 50.15}, {"50.05", "49.95", "50.15"}, false},
        {"long across the step at 20", stepped, 19.98, {19.99, 19.97, 20.03}, {"20.00", "19.98", "20.05"}, true},
        {"short across the step at 20", stepped, 20.05, {20.00, 20.07, 19.97}, {"20.00", "20.05", "19.98"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openChart("HSIZ6", false);
        market_quote::TradeDataItem data = tradeData("HSIZ6", c.bid, c.bid);
        // The table has to be in the data before `feed`, since the column takes its tick grid from
        // there.
        ASSERT_TRUE(data.spreadTable.parse(c.table, 0.001, -1));
        feed(data);
        // The spy starts after the data, so signals from filling in the default prices are not
        // counted.
        QSignalSpy toChart(chart.get(), &CDrawTradingTradeWdgt::UpdateStopLossProfitPrice);
        chart->onUpdateStopLossProfitPrice(c.drawn[0], c.drawn[1], c.drawn[2]);
        // Texts are compared, not numbers, so the decimals count as well: a price of 50 must read
        // 50.00 on this grid.
        EXPECT_EQ(chart->entryInputs()->getOrderPriceText(), c.booked[0]);
        EXPECT_EQ(chart->entryInputs()->getLossPriceText(), c.booked[1]);
        EXPECT_EQ(chart->entryInputs()->getProfitPriceText(), c.booked[2]);
        // One signal carries all three prices, even when each of them was moved. The ASSERT also
        // guards the loop below, which reads the first signal.
        ASSERT_EQ(toChart.count(), c.sentBack ? 1 : 0);
        for (int i = 0; c.sentBack && i < 3; ++i)
            EXPECT_DOUBLE_EQ(toChart.at(0).at(i).toDouble(), QString::fromLatin1(c.booked[i]).toDouble()) << i;
        chart.reset();
    }

    openChart();
    chart->onUpdateStopLossProfitPrice(20010, 19950, 20080);
    QSignalSpy toChart(chart.get(), &CDrawTradingTradeWdgt::UpdateStopLossProfitPrice);

    QLineEdit* loss = chart->entryInputs()->lossLine()->getLineEdit();
    // Focus, text, then Return replays a user's edit; Return is what commits it.
    loss->setFocus();
    loss->setText("19940");
    QTest::keyClick(loss, Qt::Key_Return);
    // The edit may send more than one signal on its way. The last one is what the chart ends up
    // with, so that one is checked.
    ASSERT_GE(toChart.count(), 1);
    const QList<QVariant> last = toChart.last();
    // Entry and profit were not edited but are sent along unchanged, so the chart gets the full
    // bracket each time.
    EXPECT_DOUBLE_EQ(last[0].toDouble(), 20010);
    EXPECT_DOUBLE_EQ(last[1].toDouble(), 19940);
    EXPECT_DOUBLE_EQ(last[2].toDouble(), 20080);

    // A clicked empty level fills nothing.
    SymbolPriceMsg empty;
    empty.symbol = "HSIZ6";
    empty.price = 0;
    empty.quantity = 7;
    // True although nothing is filled in: the return value doesn't tell the caller whether the
    // prices changed.
    EXPECT_TRUE(chart->setSymbolPrice(empty));
    EXPECT_EQ(chart->entryInputs()->getOrderPriceText(), "20010");
    EXPECT_DOUBLE_EQ(chart->entryInputs()->getQuantity(), 2);
}

// Close All needs a position other than zero. Reverse also needs a product that can be turned
// around, so a stock of 5 offers Close All without Reverse.
TEST_F(ChartPanelTest, PositionRecordShowsTheButtonsTheProductAllows)
{
    struct Case
    {
        const char* name;
        int type;
        const char* net;
        bool reverse;
        bool closeAll;
    };
    const QList<Case> cases = {
        {"flat future", 2, "0", false, false},
        {"long future", 2, "5", true, true},
        {"long stock", 1, "5", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openChart("HSIZ6", false);
        market_quote::TradeDataItem data = tradeData("HSIZ6", 20000, 20002);
        // The type is set before `feed`, so the column already knows the product when the position
        // record arrives.
        data.securityInfo.prod_type = c.type;
        feed(data);
        chart->updatePositionItemData(position(kAccount, "HSIZ6", c.net));
        EXPECT_EQ(chart->positionLabel()->toolTip(), QString("%1 PL 120.00").arg(c.net));
        EXPECT_EQ(chart->reverseButton()->isVisible(), c.reverse);
        EXPECT_EQ(chart->closeAllButton()->isVisible(), c.closeAll);
        chart.reset();
    }
}
