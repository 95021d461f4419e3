// The order data centre against the sandbox trade gateway: subscriptions and
// today's replies into the caches and distributions, an order sent through
// the centre coming back as a pushed order, a trade and a grid row, grid
// commands, history pages by request id, and the cache rules on pushes.
#include <QThread>

#include "CentreRig.h"
#include "DataCenterTestSupport.h"
#include "GridOrderDataModel.h"
#include "LogCapture.h"
#include "OrderDataCenter.h"
#include "OrderDataModelControl.h"
#include "DuvParseMsg.h"
#include "DuvSendSession.h"
#include "OrderRecords.h"
#include "PositionDataCenter.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "TestSupport.h"

using UIShowStruct::STGridOrderData;
using UIShowStruct::STOrderData;

namespace {

// Account, number, status and time vary; the rest is fixed at 100 of 00700 at 350.2 for client
// C1001. Side and both instruction words keep the defaults of SandboxOrder, so a test that needs a
// sell or a flagged order sets them on the returned copy. The created time also fills modified.
sandbox::SandboxOrder bookOrder(const std::string& account, const std::string& no, const std::string& status,
                                const std::string& created)
{
    sandbox::SandboxOrder o;
    o.account = account;
    o.clientId = "C1001";
    o.runner = "C1001";
    o.orderNo = no;
    o.symbol = "00700";
    o.exchange = "HKEX";
    o.quantity = 100;
    o.price = 350.2;
    o.status = status;
    o.created = created;
    o.modified = created;
    return o;
}

// Builds the trade that matches bookOrder: the same symbol, quantity and price, tied to its order
// by orderNo. Side and status stay at their defaults; the tests set side to 1 for a sale and
// status to "5" for a cancelled trade.
sandbox::SandboxTrade trade(const std::string& account, const std::string& orderNo, const std::string& tradeNo,
                            const std::string& created)
{
    sandbox::SandboxTrade t;
    t.account = account;
    t.clientId = "C1001";
    t.orderNo = orderNo;
    t.tradeNo = tradeNo;
    t.symbol = "00700";
    t.quantity = 100;
    t.price = 350.2;
    t.created = created;
    return t;
}

// Reduces records to their numbers in list order, so a comparison also checks the sequence. Orders
// and trades share STOrderData, and a trade carries its order's number too, so the flag must be
// true to read the trade's own number.
QStringList numbers(const QList<STOrderData>& list, bool trades = false)
{
    QStringList out;
    for (const auto& r : list)
        out << (trades ? r.tradeNo : r.orderNo);
    return out;
}

// Every test gets a fresh rig, position centre and order centre. The signals of the order centre
// and of the shared order data hub are recorded in plain lists, which the tests then wait on. The
// hub is reached through instance(), so what ties its connections to one test is the context
// object.
struct OrderCentreRoadTest : UserFolderTest
{
    std::unique_ptr<CentreRig> rig;
    std::unique_ptr<CPositionDataCenter> position;  // not started: the test reads what reaches it
    std::unique_ptr<COrderDataCenter> centre;
    // Receiver for all the recording lambdas. Qt runs them in the thread that owns this object,
    // the one that built the fixture, so the lists below need no lock. When it is destroyed its
    // connections go too, and the hub no longer calls into a finished test.
    QObject context;
    QList<QList<STOrderData>> orderLists;
    QList<QList<STOrderData>> tradeLists;
    QList<STOrderData> pushedOrders;
    QList<STOrderData> pushedTrades;
    // Order pages are stored under their request id and trade pages under the negated id, so ids
    // used in tests must be above zero for the two kinds to stay apart.
    QList<QPair<int, QList<STOrderData>>> history;
    QList<QPair<int, QList<STOrderData>>> commands;
    // Latest page per view, keyed by row index. QMap iterates in key order, so walking a page
    // gives the rows from top to bottom.
    QMap<QString, QMap<int, STGridOrderData>> pages;
    QMap<QString, int> totals;

    void SetUp() override
    {
        UserFolderTest::SetUp();
        rig = std::make_unique<CentreRig>();
        rig->start();
        position = std::make_unique<CPositionDataCenter>();
        centre = std::make_unique<COrderDataCenter>();
        // The centre gets plain pointers to objects the fixture owns. They are linked before
        // startUp, and must outlive the centre, which sets the order in TearDown.
        centre->setLinks({rig->duv.get(), position.get()});
        bool ran = false;
        // Connected before startUp so that the signal cannot be missed, however soon it comes.
        QObject::connect(centre.get(), &COrderDataCenter::initFinishedSignal, &context, [&ran] { ran = true; });
        QObject::connect(centre.get(), &COrderDataCenter::outUpdateThatDayOrderSignal, &context,
                         [this](QVariant v) { orderLists << v.value<QList<STOrderData>>(); });
        QObject::connect(centre.get(), &COrderDataCenter::outUpdateThatDayTransSignal, &context,
                         [this](QVariant v) { tradeLists << v.value<QList<STOrderData>>(); });
        QObject::connect(centre.get(), &COrderDataCenter::outAddOrderSignal, &context,
                         [this](QVariant v) { pushedOrders << v.value<STOrderData>(); });
        QObject::connect(centre.get(), &COrderDataCenter::outAddTransSignal, &context,
                         [this](QVariant v) { pushedTrades << v.value<STOrderData>(); });
        QObject::connect(centre.get(), &COrderDataCenter::outUpdateHistoryOrderSignal, &context,
                         [this](int id, QVariant v) { history.append({id, v.value<QList<STOrderData>>()}); });
        // The minus sign keeps a trade page with id 7 apart from an order page with id 7;
        // HistoryPagesByRequestId sends both.
        QObject::connect(centre.get(), &COrderDataCenter::outUpdateHistoryTransSignal, &context,
                         [this](int id, QVariant v) { history.append({-id, v.value<QList<STOrderData>>()}); });
        QObject::connect(centre.get(), &COrderDataCenter::UIGridOrderControlSignal, &context,
                         [this](int type, QVariant v, bool) { commands.append({type, v.value<QList<STOrderData>>()}); });
        COrderDataModelControl* hub = COrderDataModelControl::instance();
        QObject::connect(hub, &COrderDataModelControl::outQueryOrderDataSignal, &context,
                         [this](QString view, QVariant v) { pages[view] = v.value<QMap<int, STGridOrderData>>(); });
        QObject::connect(hub, &COrderDataModelControl::updateOrderTotalRowSignal, &context,
                         [this](QString view, int n) { totals[view] = n; });
        // The order matters: the centre starts and reports itself initialised, then the gateway is
        // connected, then the login is marked. A fatal failure here makes googletest skip the test
        // body but still run TearDown, so a half-built fixture is released as well.
        ASSERT_TRUE(centre->startUp());
        ASSERT_TRUE(testsupport::waitUntil([&] { return ran; }));
        ASSERT_TRUE(rig->connectGateway());
        CentreRig::markLoggedIn();
    }
    void TearDown() override
    {
        // Released in the reverse order of use: the centre holds pointers to the position centre
        // and to the rig's link object, so it goes first, and the base class cleans up after all
        // three are gone.
        centre.reset();
        position.reset();
        rig.reset();
        UserFolderTest::TearDown();
    }
    // Rows of a view as the grid hands them out.
    QStringList gridRows(const QString& view)
    {
        // The old page is dropped first, otherwise the wait would end at once on rows from an
        // earlier query. A missing page returns one telling entry instead of an empty list, so a
        // timeout cannot pass for a grid without rows.
        pages.remove(view);
        emit COrderDataModelControl::instance()->queryOmsOrderDataSignal(view, 0, 100);
        if (!testsupport::waitUntil([&] { return pages.contains(view); }))
            return {"<no page>"};
        QStringList out;
        // Rows become "account/number/status", for example "C1001-A/A1/Queue", which lets one list
        // comparison cover order, content and row count.
        for (const auto& r : pages[view])
            out << r.account + "/" + r.orderNo + "/" + r.statusText;
        return out;
    }
};

} // namespace

TEST_F(OrderCentreRoadTest, SubscriptionsRepliesAndDistribution)
{
    // Account A has two orders and one trade, B has one order. The three creation times differ by
    // a minute, so the sorted grid has one possible sequence.
    rig->gateway.setTodayOrders("C1001-A", {bookOrder("C1001-A", "A1", "2", "2026-12-14 09:30:00"),
                                            bookOrder("C1001-A", "A2", "4", "2026-12-14 09:31:00")});
    rig->gateway.setTodayOrders("C1001-B", {bookOrder("C1001-B", "B1", "1", "2026-12-14 09:32:00")});
    rig->gateway.setTodayTrades("C1001-A", {trade("C1001-A", "A2", "T1", "2026-12-14 09:31:00")});

    // A grid registered before anything arrived.
    emit COrderDataModelControl::instance()->updateOmsOrderSortSignal("grid1", 11, 1);

    // The first list subscribes, the second unsubscribes. Naming A twice in one call counts as two
    // subscriptions but sends a single request, which the frame count below checks.
    emit centre->inQueryOrderItemSignal({"C1001-A", "C1001-A"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return orderLists.size() == 1; }));
    EXPECT_EQ(QStringList({"A1", "A2"}), numbers(orderLists[0]));
    EXPECT_EQ(1u, rig->gateway.peer().framesOf(300206).size());

    // B's reply rebuilds the views from the whole cache: A's rows stay. The
    // distribution walks the subscribed accounts (A only).
    emit centre->inQueryOrderItemSignal({"C1001-B"}, {"C1001-A"});
    // One list was there from A's reply, and this step adds two more, hence three.
    ASSERT_TRUE(testsupport::waitUntil([&] { return orderLists.size() == 3; }));
    EXPECT_EQ(2u, rig->gateway.peer().framesOf(300206).size());
    // Compares the number of rows only; the sequence is checked by the next line, where the newest
    // order comes first.
    EXPECT_EQ(QStringList({"C1001-A/A1/Queue", "C1001-A/A2/Filled", "C1001-B/B1/Pending"}).size(),
              gridRows("grid1").size());
    EXPECT_EQ(QStringList({"C1001-B/B1/Pending", "C1001-A/A2/Filled", "C1001-A/A1/Queue"}), gridRows("grid1"));

    // An account subscribed twice stays after one unsubscription; a second
    // subscription asks nobody and re-emits the cache.
    orderLists.clear();
    // A had two subscriptions and lost one, so it is still subscribed and its orders are cached.
    // The answer therefore comes without a new request: the frame count stays at 2, one for A and
    // one for B.
    emit centre->inQueryOrderItemSignal({"C1001-A"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return orderLists.size() == 1; }));
    EXPECT_EQ(2u, rig->gateway.peer().framesOf(300206).size());

    // Trades go to trade subscribers only.
    emit centre->inQueryTodayTransItemSignal({"C1001-A"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return tradeLists.size() == 1; }));
    EXPECT_EQ(QStringList({"T1"}), numbers(tradeLists[0], true));
    // The order list count is unchanged since the last clear, which shows that the trade
    // subscription did not set off another order distribution.
    EXPECT_EQ(1, orderLists.size());
}

TEST_F(OrderCentreRoadTest, DistributionLogsAnAccountWithoutAListAndGoesOn)
{
    // Capturing starts before the subscription, so the messages written while the reply is handled
    // are in it.
    LogCapture log;
    rig->gateway.setTodayOrders("C1001-B", {bookOrder("C1001-B", "B1", "2", "2026-12-14 09:30:00")});
    // "C1001-A" sorts first and never gets a list (its reply has no items).
    emit centre->inQueryOrderItemSignal({"C1001-A", "C1001-B"}, {});
    // Looks for B's list anywhere among those received instead of at a fixed position, since the
    // number of distributions before it is not what this test is about. Finding it proves that the
    // account without a list did not end the walk.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (const auto& l : orderLists)
            if (numbers(l) == QStringList({"B1"}))
                return true;
        return false;
    }));
    // The log is polled as well, because the message may become readable later than the list that
    // was waited for above.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return log.text("center").contains("[COrderDataCenter] No order information for C1001-A account"); }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.text("center").contains("[COrderDataCenter] account is empty"); }));
    // An account without orders today: the gateway's plain answer, no fault.
    EXPECT_EQ(log.levelOf("[COrderDataCenter] account is empty", "center"), "INFO");
    EXPECT_EQ(log.levelOf("[COrderDataCenter] No order information for C1001-A account", "center"), "INFO");
}

// Automatic filling is left on, so one request for 200 shares yields three pushes: the order, the
// order again with status 4, and one trade for the full 200.
TEST_F(OrderCentreRoadTest, OrderSentThroughTheCentreComesBackAsPushTradeAndRow)
{
    emit COrderDataModelControl::instance()->updateOmsOrderSortSignal("grid1", 11, 1);
    STAddOrderRequest req;
    req.account = "C1001-A";
    req.clientId = "C1001";
    req.runner = "C1001";
    req.symbol = "00700";
    req.exchange = "HKEX";
    req.quantity = 200;
    req.price = 351.4;
    emit centre->inAddOrderSignal(QVariant::fromValue(req));
    // Waits for the complete set, since the checks below index into both lists and the pushes may
    // not all be there at once.
    ASSERT_TRUE(testsupport::waitUntil([&] { return pushedTrades.size() == 1 && pushedOrders.size() == 2; }));
    EXPECT_EQ("C1001-A", pushedOrders[0].account);
    // Orders and trades arrive in the same record type; kind tells them apart, 1 for an order and
    // 2 for a trade.
    EXPECT_EQ(1, pushedOrders[0].kind);
    EXPECT_EQ(4, pushedOrders[1].status);
    EXPECT_EQ(pushedOrders[0].orderNo, pushedTrades[0].orderNo);
    EXPECT_EQ(2, pushedTrades[0].kind);
    EXPECT_DOUBLE_EQ(200, pushedTrades[0].filledQty);
    // Two order pushes leave one row: the second push updated the row of the same number instead
    // of adding another.
    const QStringList rows = gridRows("grid1");
    EXPECT_EQ(QStringList({"C1001-A/" + pushedOrders[0].orderNo + "/Filled"}), rows);

    // Look-ups: by number, the whole account, and a missing account.
    QList<QPair<int, QVariant>> answers;
    QObject::connect(centre.get(), &COrderDataCenter::outQueryOrderByCacheSignal, &context,
                     [&answers](QString, int type, QVariant v) { answers.append({type, v}); });
    // The third argument picks the look-up: 0 goes by order number, and with an empty number
    // returns the whole account; 1 goes by group. A miss is still answered, with an empty list or
    // a record whose orderNo is empty, so all four requests can be counted.
    emit centre->inQueryOrderByCacheSignal("v", "C1001-A", 0, pushedOrders[0].orderNo);
    emit centre->inQueryOrderByCacheSignal("v", "C1001-A", 0, QString());
    emit centre->inQueryOrderByCacheSignal("v", "nobody", 0, QString());
    emit centre->inQueryOrderByCacheSignal("v", "C1001-A", 1, QString("G1"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return answers.size() == 4; }));
    EXPECT_EQ(4, answers[0].second.value<STOrderData>().status);
    EXPECT_EQ(1, answers[1].second.value<QList<STOrderData>>().size());
    EXPECT_TRUE(answers[2].second.value<QList<STOrderData>>().isEmpty());
    EXPECT_TRUE(answers[3].second.value<STOrderData>().orderNo.isEmpty());
}

TEST_F(OrderCentreRoadTest, PushRulesForBookTradesCancelledTradesAndReplacements)
{
    emit COrderDataModelControl::instance()->updateOmsOrderSortSignal("grid1", 0, 0);
    struct Push
    {
        const char* no;
        const char* status;
        int instruction;
        const char* expectedRows; // rows after the push
    };
    // The steps build on each other, and the expected rows are the whole grid after that push. The
    // value 0x4000000 is bit 26 of the first instruction word. P1 and P2 are both cancelled with
    // status "5", but only P2 carries the bit, so P1 stays as a cancelled row while P2 disappears.
    const Push pushes[] = {
        {"P1", "2", 0, "A/P1/Queue"},
        {"P2", "2", 0x4000000, "A/P1/Queue,A/P2/Queue"},
        {"P1", "5", 0, "A/P1/Canceled,A/P2/Queue"},   // without bit 26 a cancelled order stays
        {"P2", "5", 0x4000000, "A/P1/Canceled"},      // a cancelled book trade is dropped and hidden
    };
    for (const Push& p : pushes) {
        sandbox::SandboxOrder o = bookOrder("A", p.no, p.status, "2026-12-14 10:00:00");
        o.instruction = p.instruction;
        ASSERT_TRUE(rig->gateway.pushOrder(o));
        const QStringList want = QString(p.expectedRows).split(',');
        // A push reaches the grid some time after the gateway has sent it, so the page is asked
        // for again until it matches.
        EXPECT_TRUE(testsupport::waitUntil([&] { return gridRows("grid1") == want; })) << p.no << " " << p.status;
    }
    orderLists.clear();
    emit centre->inQueryOrderByCacheSignal("v", "A", 0, QString());
    QList<STOrderData> cached;
    QObject::connect(centre.get(), &COrderDataCenter::outQueryOrderByCacheSignal, &context,
                     [&cached](QString, int, QVariant v) { cached = v.value<QList<STOrderData>>(); });
    emit centre->inQueryOrderByCacheSignal("v", "A", 0, QString());
    // The cache must agree with the grid: the cancelled P1 is kept, and P2 is gone from the cache
    // too, not just hidden from view.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !cached.isEmpty(); }));
    EXPECT_EQ(QStringList({"P1"}), numbers(cached));

    // A cancelled trade is emitted but not kept.
    sandbox::SandboxTrade t = trade("A", "P1", "X1", "2026-12-14 10:00:00");
    t.status = "5";
    ASSERT_TRUE(rig->gateway.pushTrade(t));
    // The push is heard even though the trade is cancelled. Waiting for it first means the centre
    // has handled X1 before the subscription asks for the list.
    ASSERT_TRUE(testsupport::waitUntil([&] { return pushedTrades.size() == 1; }));
    emit centre->inQueryTodayTransItemSignal({"A"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !tradeLists.isEmpty(); }));
    // The gateway was given no trades of the day for account A, so X1 could only come from the
    // centre's own cache. An empty list proves that it was not stored.
    EXPECT_TRUE(tradeLists.last().isEmpty());
}

TEST_F(OrderCentreRoadTest, GridCommandsFindOrdersByNumber)
{
    emit COrderDataModelControl::instance()->updateOmsOrderSortSignal("grid1", 11, 1);
    // The same number under two accounts: the account that sorts first wins.
    ASSERT_TRUE(rig->gateway.pushOrder(bookOrder("B", "N1", "2", "2026-12-14 10:00:00")));
    // The second push of number N1 comes from the other account and is one second newer. The grid
    // then has one N1 row, A's, while the look-up by number has to choose between the two
    // accounts.
    ASSERT_TRUE(rig->gateway.pushOrder(bookOrder("A", "N1", "1", "2026-12-14 10:00:01")));
    ASSERT_TRUE(rig->gateway.pushOrder(bookOrder("A", "N2", "4", "2026-12-14 10:00:02")));
    // A grid row is known by its order number: A's push replaced B's row.
    ASSERT_TRUE(testsupport::waitUntil([&] { return gridRows("grid1") == QStringList({"A/N2/Filled", "A/N1/Pending"}); }));

    struct Case
    {
        bool all;
        int type;
        QStringList numbers;
        // A value of -1 stands for no command at all. With any other value one command is expected
        // even if no order was found, in which case its list is empty, as for the unknown number
        // X.
        int wantType;
        QStringList want; // account/number; empty: nothing emitted
    };
    // In the first case the result keeps the sequence of the requested numbers and skips the
    // unknown X: N2, X, N1 becomes A/N2, A/N1. In the third, the filled N2 is left out, so of the
    // two rows just the pending N1 remains to be cancelled.
    const Case cases[] = {
        {false, 2, {"N2", "X", "N1"}, 2, {"A/N2", "A/N1"}},
        {false, 1, {"X"}, 1, {}},
        {true, 2, {}, 2, {"A/N1"}},           // cancellable rows only, found under the first account
        {true, 5, {}, -1, {}},                // the newest row (N2) is filled: nothing
        {true, 6, {}, -1, {}},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty list, so the count below belongs to this command alone.
        commands.clear();
        if (c.all)
            emit COrderDataModelControl::instance()->allGridOrderControlSignal("grid1", c.type);
        else
            emit COrderDataModelControl::instance()->gridOrderControlSignal(c.type, c.numbers, true);
        // A marker query orders the wait: its page arrives after the command.
        gridRows("grid1");
        // The page query before this gave an unwanted command time to show up, so an empty list is
        // a meaningful result here.
        if (c.wantType < 0) {
            EXPECT_TRUE(commands.isEmpty()) << c.type;
            continue;
        }
        ASSERT_EQ(1, commands.size()) << c.type;
        EXPECT_EQ(c.wantType, commands[0].first);
        QStringList got;
        for (const auto& o : commands[0].second)
            got << o.account + "/" + o.orderNo;
        EXPECT_EQ(c.want, got) << c.type;
    }
}

TEST_F(OrderCentreRoadTest, HistoryPagesByRequestId)
{
    // Three orders on three consecutive days, each at 09:30, so ranges that begin and end at
    // midnight divide them clearly.
    rig->gateway.setHistoryOrders("C1001-A", {bookOrder("C1001-A", "H1", "4", "2026-12-10 09:30:00"),
                                              bookOrder("C1001-A", "H2", "5", "2026-12-11 09:30:00"),
                                              bookOrder("C1001-A", "H3", "4", "2026-12-12 09:30:00")});
    rig->gateway.setHistoryTrades("C1001-A", {trade("C1001-A", "H1", "HT1", "2026-12-10 09:30:00")});
    // Blank times leave the range open: the trade request below sends empty strings and still gets
    // the trade from 10 December.
    auto request = [](int id, const char* begin, const char* end) {
        STQueryHisOrderRequest r;
        r.reqId = id;
        r.account = "C1001-A";
        r.clientId = "C1001";
        r.beginTime = begin;
        r.endTime = end;
        return QVariant::fromValue(r);
    };
    // The range ends on 12 December at midnight, so H1 and H2 are inside and H3, created at 09:30
    // that day, is not. The second request starts at the same midnight and gets H3 alone.
    emit centre->inQueryHisOrderItemSignal(request(7, "2026-12-10 00:00:00", "2026-12-12 00:00:00"));
    emit centre->inQueryHisOrderItemSignal(request(8, "2026-12-12 00:00:00", "2026-12-13 00:00:00"));
    // Reuses id 7 on purpose: order and trade requests are tracked separately, so the same id can
    // be waiting in both.
    emit centre->inQueryHisTransItemSignal(request(7, "", ""));
    ASSERT_TRUE(testsupport::waitUntil([&] { return history.size() == 3; }));
    // Collected by id because the test does not depend on the sequence in which the pages arrive.
    QMap<int, QStringList> byId;
    for (const auto& h : history)
        byId[h.first] = numbers(h.second, h.first < 0);
    EXPECT_EQ(QStringList({"H1", "H2"}), byId[7]);
    EXPECT_EQ(QStringList({"H3"}), byId[8]);
    EXPECT_EQ(QStringList({"HT1"}), byId[-7]);
    // History pages must not leak into the lists of the day.
    EXPECT_TRUE(orderLists.isEmpty());
    EXPECT_EQ(0, centre->positionResultCount());
}

TEST_F(OrderCentreRoadTest, RestoredSessionReQueriesTheQueriedAccountsOnASuccessfulVerification)
{
    emit centre->inQueryOrderItemSignal({"C1001-A", "C1001-B"}, {});
    emit centre->inQueryTodayTransItemSignal({"C1001-A"}, {});
    auto& peer = rig->gateway.peer();
    // Both first rounds must have reached the gateway before the restore is played, or the frame
    // totals below would mix the first queries with the repeated ones: 2 for orders and 1 for
    // trades.
    ASSERT_TRUE(peer.waitForFramesOf(300206, 2));
    ASSERT_TRUE(peer.waitForFramesOf(300205, 1));
    // Plays a session verification answer without a real session. The slot is looked up by its
    // name at run time, so renaming it or changing its argument types still compiles and shows up
    // here as frames that do not arrive.
    auto verify = [this](bool ok) {
        STErrResponse r;
        r.result = ok;
        QMetaObject::invokeMethod(centre.get(), "outReQueryOrderItemSlot", Q_ARG(uint, 200004u),
                                  Q_ARG(QVariant, QVariant::fromValue(r)));
    };
    // A verification without a restore, and a failed one after it, ask nothing.
    verify(true);
    // Marks the link as restored. From here on the next successful verification should repeat the
    // queries; a failed one must leave that mark in place.
    QMetaObject::invokeMethod(centre.get(), "outResendverifySessionSlot");
    verify(false);
    // A successful result under another message id, 200003 instead of 200004, must not count as
    // the verification.
    QMetaObject::invokeMethod(centre.get(), "outReQueryOrderItemSlot", Q_ARG(uint, 200003u),
                              Q_ARG(QVariant, QVariant::fromValue(STErrResponse{true, 0, {}})));
    verify(true);
    // The totals include the first round: two order accounts asked twice make 4 frames, one trade
    // account asked twice makes 2. Had an earlier step asked as well, the exact counts further
    // down would be higher.
    ASSERT_TRUE(peer.waitForFramesOf(300206, 4));
    ASSERT_TRUE(peer.waitForFramesOf(300205, 2));
    // The re-query is done: another verification asks nothing more. A
    // history request is the marker that everything before it went out.
    verify(true);
    STQueryHisOrderRequest marker;
    marker.reqId = 1;
    marker.account = "C1001-A";
    emit centre->inQueryHisOrderItemSignal(QVariant::fromValue(marker));
    ASSERT_TRUE(peer.waitForFramesOf(300203, 1));
    EXPECT_EQ(4u, peer.framesOf(300206).size());
    EXPECT_EQ(2u, peer.framesOf(300205).size());
    // The frame sequence shows that the second round asks the same accounts in the same order,
    // each one once.
    QStringList accounts;
    for (const auto& f : peer.framesOf(300206))
        accounts << (QString::fromStdString(f.body).contains("C1001-B") ? "B" : "A");
    EXPECT_EQ(QStringList({"A", "B", "A", "B"}), accounts);
}

TEST_F(OrderCentreRoadTest, PartialFillsGiveTradeRowsAndCloseRecordsWithProfit)
{
    // The profit of a close record depends on the contract multiplier, so the security is stored
    // before the first trade arrives. With 1, the profit is plainly price difference times
    // quantity.
    market_quote::SecurityInfo info;
    info.symbol = "00700";
    info.contract_multiplier = 1;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    // The gateway leaves orders open, so the test decides when and how much is filled.
    rig->gateway.setAutoFill(false);
    PositionFilter filter;
    filter.account = "C1001-A";
    // The model exists before the trades and is limited to one account; the close record checked
    // below comes from the pushes that follow.
    emit centre->createOpenClosePositionDataModelSignal("oc1", QVariant::fromValue(filter));
    QList<QPair<QMap<int, ClosePositionInfo>, uint>> closePages;
    QObject::connect(centre.get(), &COrderDataCenter::updateClosePositionDataSignal, &context,
                     [&closePages](QString, QVariant rows, uint n) {
                         closePages.append({rows.value<QMap<int, ClosePositionInfo>>(), n});
                     });
    QMap<QString, QMap<int, UIShowStruct::STGridTransData>> tradePages;
    QObject::connect(COrderDataModelControl::instance(), &COrderDataModelControl::outQueryTransDataSignal, &context,
                     [&tradePages](QString v, QVariant rows) {
                         tradePages[v] = rows.value<QMap<int, UIShowStruct::STGridTransData>>();
                     });
    emit COrderDataModelControl::instance()->updateTransSortSignal("trades1", 7, 1);

    // Sends an order and returns its number, which the gateway's fillOrder needs. It waits for one
    // more pushed order than before, so earlier pushes do not count. EXPECT is used because
    // googletest's ASSERT macros cannot be used in a function that returns a value.
    auto add = [this](int side, double qty, double price) {
        STAddOrderRequest req;
        req.account = "C1001-A";
        req.clientId = "C1001";
        req.symbol = "00700";
        req.exchange = "HKEX";
        req.orderType = side;
        req.quantity = qty;
        req.price = price;
        const int before = pushedOrders.size();
        emit centre->inAddOrderSignal(QVariant::fromValue(req));
        EXPECT_TRUE(testsupport::waitUntil([&] { return pushedOrders.size() == before + 1; }));
        return pushedOrders.last().orderNo.toStdString();
    };
    const std::string buy = add(0, 300, 350.2);
    ASSERT_TRUE(rig->gateway.fillOrder(buy, 100));
    ASSERT_TRUE(rig->gateway.fillOrder(buy, 250));  // only 200 are left
    // The buy has caused three order pushes, one on acceptance and one per fill, and two trades.
    // Status 3 follows the first 100, status 4 follows the rest.
    ASSERT_TRUE(testsupport::waitUntil([&] { return pushedTrades.size() == 2 && pushedOrders.size() == 3; }));
    EXPECT_EQ(3, pushedOrders[1].status);
    EXPECT_EQ(4, pushedOrders[2].status);
    // The fill asked for 250, but 300 - 100 leaves 200, so the trade is cut to that and the order
    // is complete. A further fill of 1 is refused.
    EXPECT_DOUBLE_EQ(200, pushedTrades[1].filledQty);
    EXPECT_FALSE(rig->gateway.fillOrder(buy, 1));

    const std::string sell = add(1, 150, 351.4);
    ASSERT_TRUE(rig->gateway.fillOrder(sell, 150));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pushedTrades.size() == 3; }));

    emit COrderDataModelControl::instance()->queryTransDataSignal("trades1", 0, 10);
    ASSERT_TRUE(testsupport::waitUntil([&] { return tradePages.contains("trades1"); }));
    // One row per trade and not per order: two fills of the buy and one of the sell.
    EXPECT_EQ(3, tradePages["trades1"].size());

    emit centre->queryOpenClosePositionDataSignal("oc1", 0, 10);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !closePages.isEmpty(); }));
    // The two buys only open the position, so the sale of 150 gives the single close record.
    ASSERT_EQ(1u, closePages[0].second);
    const ClosePositionInfo& r = closePages[0].first.value(0);
    EXPECT_EQ(pushedTrades[2].tradeNo, r.tradeNo);
    EXPECT_EQ("150", r.quantityText);
    EXPECT_DOUBLE_EQ(350.2, r.openPrice);
    // (351.4 - 350.2) * 150 * 1 = 180.00, where the opening price comes from the buy and the last
    // factor is the contract multiplier.
    EXPECT_EQ("180.00", r.pnlText);

    // A view without a model gets nothing; a deleted model neither.
    emit centre->deleteOpenClosePositionModelSignal("oc1");
    emit centre->queryOpenClosePositionDataSignal("oc1", 0, 10);
    emit centre->queryOpenClosePositionDataSignal("other", 0, 10);
    // The answer to this query is not read; the wait gives an unwanted close page time to arrive
    // before the count is checked.
    gridRows("marker");
    EXPECT_EQ(1, closePages.size());
}

TEST_F(OrderCentreRoadTest, GroupLookupAndTheEmptyListItLeaves)
{
    emit COrderDataModelControl::instance()->updateOmsOrderSortSignal("grid1", 0, 0);
    sandbox::SandboxOrder bbo = bookOrder("C1001-A", "G1", "2", "2026-12-14 10:00:00");
    bbo.instruction1 = 0x8000000;
    // The group name inside this JSON text is what the look-ups below pass. The order number G1 is
    // different on purpose, so a match by number could not be mistaken for a match by group.
    bbo.algocommand = R"({"Type":"BBO","Group":"grp-7","Trigger":1})";
    ASSERT_TRUE(rig->gateway.pushOrder(bbo));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pushedOrders.size() == 1; }));

    QList<QPair<int, STOrderData>> answers;
    QObject::connect(centre.get(), &COrderDataCenter::outQueryOrderByCacheSignal, &context,
                     [&answers](QString, int type, QVariant v) { answers.append({type, v.value<STOrderData>()}); });
    LogCapture log;
    emit centre->inQueryOrderByCacheSignal("v", "C1001-A", 1, QString("grp-7"));
    // The group exists, but under the other account. The look-up stays within the account it was
    // given, so it answers with a blank record and logs the miss.
    emit centre->inQueryOrderByCacheSignal("v", "C1001-B", 1, QString("grp-7"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ("G1", answers[0].second.orderNo);
    EXPECT_TRUE(answers[1].second.orderNo.isEmpty());
    EXPECT_TRUE(log.text("center").contains("[COrderDataCenter] Can not find grp-7 relate order"));

    // The failed group look-up left B an empty list: a subscription now
    // re-emits it (empty) instead of skipping B.
    emit centre->inQueryOrderItemSignal({"C1001-B"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !orderLists.isEmpty(); }));
    // The list arrives although the gateway was given no orders for B, and its being empty is the
    // point: having a list, even an empty one, is treated differently from having none.
    EXPECT_TRUE(orderLists[0].isEmpty());
}

TEST_F(OrderCentreRoadTest, DroppedLinkReQueriesTodayOnceTheSessionIsVerifiedWithoutDuplicateRows)
{
    // First state of the day: R1 still queued, R2 filled with its trade. Both lists and the grid
    // are checked before the link drops, so later differences come from the re-query.
    rig->gateway.setTodayOrders("C1001", {bookOrder("C1001", "R1", "2", "2026-12-14 09:30:00"),
                                          bookOrder("C1001", "R2", "4", "2026-12-14 09:31:00")});
    rig->gateway.setTodayTrades("C1001", {trade("C1001", "R2", "RT1", "2026-12-14 09:31:00")});
    emit COrderDataModelControl::instance()->updateOmsOrderSortSignal("grid1", 0, 0);
    emit centre->inQueryOrderItemSignal({"C1001"}, {});
    emit centre->inQueryTodayTransItemSignal({"C1001"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return orderLists.size() == 1 && tradeLists.size() == 1; }));
    ASSERT_EQ(QStringList({"C1001/R1/Queue", "C1001/R2/Filled"}), gridRows("grid1"));

    // A real session to verify after the link is back.
    const QString sessionId = rig->logInGateway();
    ASSERT_FALSE(sessionId.isEmpty());

    // While the link is down R1 fills and R3 arrives.
    rig->gateway.setTodayOrders("C1001", {bookOrder("C1001", "R1", "4", "2026-12-14 09:30:00"),
                                          bookOrder("C1001", "R2", "4", "2026-12-14 09:31:00"),
                                          bookOrder("C1001", "R3", "1", "2026-12-14 09:40:00")});
    // The second answer repeats RT1 and adds RT2 for the fill of R1, so a merge that simply
    // appended would show RT1 twice.
    rig->gateway.setTodayTrades("C1001", {trade("C1001", "R2", "RT1", "2026-12-14 09:31:00"),
                                          trade("C1001", "R1", "RT2", "2026-12-14 09:35:00")});
    ASSERT_TRUE(rig->dropAndRestoreGateway());
    auto& peer = rig->gateway.peer();
    // The count spans the reconnect: the one frame is the query sent before the drop. Reconnecting
    // alone must not ask, since the session is not yet verified on the new link.
    EXPECT_EQ(1u, peer.framesOf(300206).size());  // nothing asked before the verification

    rig->verifySession(sessionId);
    ASSERT_TRUE(peer.waitForFramesOf(300206, 2));
    ASSERT_TRUE(peer.waitForFramesOf(300205, 2));
    ASSERT_TRUE(testsupport::waitUntil([&] { return orderLists.size() == 2 && tradeLists.size() == 2; }));
    // The repeated answer replaces what was cached: three orders, not two plus three. In the grid
    // R1 changes from Queue to Filled in its own row and R3 is added.
    EXPECT_EQ(QStringList({"R1", "R2", "R3"}), numbers(orderLists[1]));
    EXPECT_EQ(QStringList({"RT1", "RT2"}), numbers(tradeLists[1], true));
    EXPECT_EQ(QStringList({"C1001/R1/Filled", "C1001/R2/Filled", "C1001/R3/Pending"}), gridRows("grid1"));

    // The re-query happens once per restored link.
    rig->verifySession(sessionId);
    // Waits until the second verification has really gone out; without this the unchanged counts
    // below would prove nothing.
    ASSERT_TRUE(peer.waitForFramesOf(200004, 2));
    gridRows("marker");
    EXPECT_EQ(2u, peer.framesOf(300206).size());
    EXPECT_EQ(2, orderLists.size());
}

// A closing trade made while the link was down comes in the re-query's reply
// and is then pushed late: one close record, the position counted once.
TEST_F(OrderCentreRoadTest, TradeRepliedAfterAReQueryAndPushedLateClosesOnce)
{
    market_quote::SecurityInfo info;
    info.symbol = "00700";
    info.contract_multiplier = 1;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    // Both orders are already in the first answer as filled, but the trade of the sale S1 is held
    // back. The position is therefore open, and no close record may exist yet.
    sandbox::SandboxOrder sellOrder = bookOrder("C1001", "S1", "4", "2026-12-14 09:35:00");
    sellOrder.side = 1;
    rig->gateway.setTodayOrders("C1001", {bookOrder("C1001", "B1", "4", "2026-12-14 09:31:00"), sellOrder});
    rig->gateway.setTodayTrades("C1001", {trade("C1001", "B1", "BT1", "2026-12-14 09:31:00")});
    PositionFilter filter;
    filter.account = "C1001";
    emit centre->createOpenClosePositionDataModelSignal("oc1", QVariant::fromValue(filter));
    QList<QMap<int, ClosePositionInfo>> closePages;
    QObject::connect(centre.get(), &COrderDataCenter::updateClosePositionDataSignal, &context,
                     [&closePages](QString, QVariant rows, uint) {
                         closePages.append(rows.value<QMap<int, ClosePositionInfo>>());
                     });
    // Waits for one page more than before, not for rows, because a page without rows is a valid
    // result here. Each record becomes "trade quantity profit".
    auto closeRecords = [&] {
        const int before = closePages.size();
        emit centre->queryOpenClosePositionDataSignal("oc1", 0, 10);
        QStringList out;
        if (!testsupport::waitUntil([&] { return closePages.size() > before; }))
            return QStringList({"<no page>"});
        for (const ClosePositionInfo& r : closePages.last())
            out << r.tradeNo + " " + r.quantityText + " " + r.pnlText;
        return out;
    };
    emit centre->inQueryOrderItemSignal({"C1001"}, {});
    emit centre->inQueryTodayTransItemSignal({"C1001"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return orderLists.size() == 1 && tradeLists.size() == 1; }));
    EXPECT_EQ(QStringList(), closeRecords());

    const QString sessionId = rig->logInGateway();
    ASSERT_FALSE(sessionId.isEmpty());
    // Sells the 100 bought at 350.2 for 351.4, so the expected profit is (351.4 - 350.2) * 100 * 1
    // = 120.00.
    sandbox::SandboxTrade sold = trade("C1001", "S1", "ST1", "2026-12-14 09:35:00");
    sold.side = 1;
    sold.price = 351.4;
    rig->gateway.setTodayTrades("C1001", {trade("C1001", "B1", "BT1", "2026-12-14 09:31:00"), sold});
    ASSERT_TRUE(rig->dropAndRestoreGateway());
    rig->verifySession(sessionId);
    ASSERT_TRUE(testsupport::waitUntil([&] { return tradeLists.size() == 2; }));
    EXPECT_EQ(QStringList({"ST1 100 120.00"}), closeRecords());

    // Pushes the very trade the re-query has just delivered. The push is still announced to
    // listeners, but the record must stay at ST1 100 120.00: no second row, no doubled quantity.
    ASSERT_TRUE(rig->gateway.pushTrade(sold));
    ASSERT_TRUE(testsupport::waitUntil([&] { return pushedTrades.size() == 1; }));
    EXPECT_EQ(QStringList({"ST1 100 120.00"}), closeRecords());
}

TEST_F(OrderCentreRoadTest, BulkCancelNarrowedBySymbolAndSide)
{
    // The orders must stay in the queue, since a filled order could no longer show whether the
    // bulk cancel reached it.
    rig->gateway.setAutoFill(false);
    emit COrderDataModelControl::instance()->updateOmsOrderSortSignal("grid1", 0, 0);
    struct Placed
    {
        const char* symbol;
        int side;
    };
    // The position in this table is the slot number used by the cases below. Slots 0 and 1 differ
    // by side alone, 0 and 2 by symbol alone, so each filter has something to leave out.
    const Placed placed[] = {{"00700", 0}, {"00700", 1}, {"00005", 0}};
    QStringList numbersBySlot;
    for (const Placed& p : placed) {
        STAddOrderRequest req;
        req.account = "C1001-A";
        req.clientId = "C1001";
        req.symbol = p.symbol;
        req.exchange = "HKEX";
        req.orderType = p.side;
        req.quantity = 100;
        req.price = 10;
        const int before = pushedOrders.size();
        emit centre->inAddOrderSignal(QVariant::fromValue(req));
        ASSERT_TRUE(testsupport::waitUntil([&] { return pushedOrders.size() == before + 1; }));
        // The gateway gives out the numbers, so each is noted under its slot once its push has
        // arrived.
        numbersBySlot << pushedOrders.last().orderNo;
    }
    struct Case
    {
        const char* account;
        const char* symbol;
        int side;
        const char* cancelled; // slots cancelled after the request, e.g. "0,2"
    };
    // The cases run on the same three orders, and the slots name all those cancelled by then. An
    // empty symbol and side 2 do not narrow the request: the last case cancels the buys of both
    // symbols, while the sell was cancelled one case earlier.
    const Case cases[] = {
        {"C1001-B", "", 2, ""},        // another account's orders stay
        {"C1001-A", "00700", 1, "1"},  // symbol and sell side
        {"C1001-A", "", 2, "0,1,2"},   // everything left
    };
    int frames = 0;
    for (const Case& c : cases) {
        STBulkCancelRequest req;
        req.account = c.account;
        req.clientId = "C1001";
        req.symbol = c.symbol;
        req.orderType = c.side;
        emit centre->inBulkCancelOrderSignal(QVariant::fromValue(req));
        // The total grows by one per request. For the first case this wait is essential: nothing
        // changes in the grid, so it alone shows that the request was sent.
        ASSERT_TRUE(rig->gateway.peer().waitForFramesOf(300006, ++frames));
        QStringList want;
        // Builds the full grid in slot order. For "1" this gives Queue, Canceled, Queue. An empty
        // text splits into one empty entry, which equals no slot number, so all rows stay Queue.
        for (int i = 0; i < numbersBySlot.size(); ++i)
            want << "C1001-A/" + numbersBySlot[i] + "/"
                        + (QString(c.cancelled).split(',').contains(QString::number(i)) ? "Canceled" : "Queue");
        EXPECT_TRUE(testsupport::waitUntil([&] { return gridRows("grid1") == want; }))
            << c.account << " " << c.symbol << ": " << gridRows("grid1").join(" ").toStdString();
    }
}

TEST_F(OrderCentreRoadTest, HistoryAnswersForUnknownIdsAreDroppedAndARefusedQueryIsToldAndCleared)
{
    // Real data is stored under the account, so the pages dropped below are dropped for their id
    // and not for being empty.
    rig->gateway.setHistoryOrders("C1001-A", {bookOrder("C1001-A", "H1", "4", "2026-12-10 09:30:00")});
    rig->gateway.setHistoryTrades("C1001-A", {trade("C1001-A", "H1", "HT1", "2026-12-10 09:30:00")});
    auto request = [](int id) {
        STQueryHisOrderRequest r;
        r.reqId = id;
        r.account = "C1001-A";
        r.clientId = "C1001";
        return QVariant::fromValue(r);
    };
    LogCapture log;
    // Asked past the centre: the answer's id was never requested.
    emit rig->duv->getDuvSendSession()->inQueryHisOrderItemSignal(request(41));
    emit rig->duv->getDuvSendSession()->inQueryHisTransItemSignal(request(42));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return log.text("center").contains("[COrderDataCenter] No 41 historical order page found")
               && log.text("center").contains("[COrderDataCenter] No 42 historical trans page found");
    }));

    // A refused answer is not a page: the asker hears why (the gateway's
    // code and text, also for the trade history) and the id no longer
    // waits, so a late page under it is dropped and the next query runs.
    QStringList failures;
    QObject::connect(centre.get(), &COrderDataCenter::outHistoryQueryFailedSignal, &context,
                     [&](int reqId, bool orders, int code, const QString& message) {
                         // Each failure becomes "id orders code text", with the flag printed as 1
                         // for orders and 0 for trades; "5 0 10 closed" is the refused trade
                         // query.
                         failures << QStringLiteral("%1 %2 %3 %4").arg(reqId).arg(orders).arg(code).arg(message);
                     });
    rig->gateway.setReply(300203, sandbox::SandboxGateway::Reply::ErrorWithBody, 9, "busy");
    rig->gateway.setReply(300204, sandbox::SandboxGateway::Reply::ErrorWithBody, 10, "closed");
    // Both queries use id 5, so the flag in the failure signal is what tells the asker which of
    // the two was refused.
    emit centre->inQueryHisOrderItemSignal(request(5));
    emit centre->inQueryHisTransItemSignal(request(5));
    ASSERT_TRUE(testsupport::waitUntil([&] { return failures.size() == 2; }));
    EXPECT_EQ(failures, QStringList({"5 1 9 busy", "5 0 10 closed"}));
    EXPECT_TRUE(log.text("center").contains("[COrderDataCenter] STOrderItems error"));
    // Normal answers are switched back on so that the next request under id 5 brings a real page,
    // which must be dropped because the refusal has already cleared the id.
    rig->gateway.setReply(300203, sandbox::SandboxGateway::Reply::Normal);
    rig->gateway.setReply(300204, sandbox::SandboxGateway::Reply::Normal);
    emit rig->duv->getDuvSendSession()->inQueryHisOrderItemSignal(request(5));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return log.text("center").contains("[COrderDataCenter] No 5 historical order page found"); }));
    emit centre->inQueryHisOrderItemSignal(request(6));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !history.isEmpty(); }));
    // One page in total: those for 41, 42 and the late 5 were not passed on, and a fresh id works
    // normally after the refusals.
    ASSERT_EQ(1, history.size());
    EXPECT_EQ(6, history[0].first);
    EXPECT_EQ(QStringList({"H1"}), numbers(history[0].second));
    EXPECT_EQ(2, failures.size());
}

TEST_F(OrderCentreRoadTest, CloseOrdersAreForwardedToThePositionCentreByTheSecondWord)
{
    QList<STOrderData> forwarded;
    // Listens on the position centre's incoming signal. That centre is not started in this
    // fixture, so the signal itself is the evidence that an order was forwarded.
    const QMetaObject::Connection seen = QObject::connect(position.get(), &CPositionDataCenter::inPosCloseOrderSignal, &context,
                     [&forwarded](QVariant v) { forwarded << v.value<STOrderData>(); });
    struct Case
    {
        const char* no;
        int instruction;
        int instruction1;
        bool forwarded;
    };
    // The same bit, 0x4000000, has a different meaning in each of the two words. F2 sets it in the
    // first word and is not forwarded, F3 sets it in the second and is. F4 adds 0x8 to the second
    // word, which shows that the bit is tested and the word is not compared as a whole.
    const Case cases[] = {
        {"F1", 0, 0, false},
        {"F2", 0x4000000, 0, false},          // the first word is the book-trade bit
        {"F3", 0, 0x4000000, true},
        {"F4", 0x4000000, 0x4000000 | 0x8, true},
    };
    for (const Case& c : cases) {
        sandbox::SandboxOrder o = bookOrder("C1001-A", c.no, "2", "2026-12-14 10:00:00");
        o.instruction = c.instruction;
        o.instruction1 = c.instruction1;
        ASSERT_TRUE(rig->gateway.pushOrder(o));
    }
    // All four orders are announced, whether forwarded or not, so this count marks the point where
    // the centre has handled them.
    ASSERT_TRUE(testsupport::waitUntil([&] { return pushedOrders.size() == 4; }));
    gridRows("marker");
    QStringList got;
    for (const auto& o : forwarded)
        got << o.orderNo;
    EXPECT_EQ(QStringList({"F3", "F4"}), got);

    // A today's reply forwards the same way.
    forwarded.clear();
    sandbox::SandboxOrder replied = bookOrder("C1001-B", "F5", "1", "2026-12-14 10:01:00");
    replied.instruction1 = 0x4000000;
    // F6 has no flag and stands first in the reply, so if it were forwarded by mistake it would
    // take the place of F5 in the checks below.
    rig->gateway.setTodayOrders("C1001-B", {bookOrder("C1001-B", "F6", "1", "2026-12-14 10:01:00"), replied});
    emit centre->inQueryOrderItemSignal({"C1001-B"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return forwarded.size() == 1; }));
    EXPECT_EQ("F5", forwarded[0].orderNo);
    EXPECT_EQ("C1001-B", forwarded[0].account);
    // The lambda refers to a list local to this test, while the position centre lives on until
    // TearDown. Disconnecting stops a later signal from writing to a list that is gone.
    QObject::disconnect(seen);
}

TEST_F(OrderCentreRoadTest, LanguageChangeRebuildsEveryGridFromTheWholeCache)
{
    // The store's language is put back for the tests after this one.
    struct LanguageRestore
    {
        ~LanguageRestore() { CLoginDataManager::instance()->setViewParam(3, 0); }
    } restore;
    // View parameter 3 selects the language: 0 shows gb_name, 1 shows chi_name and 2 shows
    // eng_name, as the expected rows below bear out. It is set here so that the test does not
    // depend on what an earlier one left.
    CLoginDataManager::instance()->setViewParam(3, 0);
    market_quote::SecurityInfo info;
    info.symbol = "00700";
    info.gb_name = QStringLiteral("腾讯控股");
    info.chi_name = QStringLiteral("騰訊控股");
    info.eng_name = QStringLiteral("TENCENT");
    info.is_product_master_init = true;
    info.is_quote_init = true;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    rig->gateway.setTodayOrders("C1001-A", {bookOrder("C1001-A", "A1", "2", "2026-12-14 09:30:00")});
    rig->gateway.setTodayOrders("C1001-B", {bookOrder("C1001-B", "B1", "1", "2026-12-14 09:32:00")});
    rig->gateway.setTodayTrades("C1001-A", {trade("C1001-A", "A1", "T1", "2026-12-14 09:31:00")});
    emit COrderDataModelControl::instance()->updateOmsOrderSortSignal("grid1", 0, 0);
    emit COrderDataModelControl::instance()->updateTransSortSignal("trades1", 0, 0);
    QMap<int, UIShowStruct::STGridTransData> tradePage;
    QObject::connect(COrderDataModelControl::instance(), &COrderDataModelControl::outQueryTransDataSignal, &context,
                     [&tradePage](QString, QVariant rows) {
                         tradePage = rows.value<QMap<int, UIShowStruct::STGridTransData>>();
                     });
    emit centre->inQueryOrderItemSignal({"C1001-A", "C1001-B"}, {});
    emit centre->inQueryTodayTransItemSignal({"C1001-A"}, {});
    // Both accounts' orders and the trade must be in the cache before the language changes,
    // because the rebuild is to work from there without asking the gateway again.
    ASSERT_TRUE(testsupport::waitUntil([&] { return orderLists.size() >= 2 && !tradeLists.isEmpty(); }));

    // Like gridRows, but with the two kinds of text that depend on the language: the security name
    // and the translated direction and status.
    auto names = [this](const QString& view) {
        pages.remove(view);
        emit COrderDataModelControl::instance()->queryOmsOrderDataSignal(view, 0, 10);
        QStringList out;
        if (!testsupport::waitUntil([&] { return pages.contains(view); }))
            return QStringList{"<no page>"};
        for (const auto& r : pages[view])
            out << r.orderNo + " " + r.symbolName + " " + r.directionText + " " + r.statusText;
        return out;
    };
    auto tradeNames = [&tradePage]() {
        tradePage.clear();
        emit COrderDataModelControl::instance()->queryTransDataSignal("trades1", 0, 10);
        QStringList out;
        // An empty page counts as no page here, which is fine because the trade T1 is listed
        // throughout this test.
        if (!testsupport::waitUntil([&] { return !tradePage.isEmpty(); }))
            return QStringList{"<no page>"};
        for (const auto& r : tradePage)
            out << r.tradeNo + " " + r.symbolName + " " + r.directionText;
        return out;
    };
    EXPECT_EQ(QStringList({"A1 腾讯控股 Long Queue", "B1 腾讯控股 Long Pending"}), names("grid1"));
    EXPECT_EQ(QStringList({"T1 腾讯控股 Long"}), tradeNames());

    // Traditional Chinese with its words: both accounts' rows are rebuilt
    // from the cache, names and texts in the new language.
    TableTranslator words({{{"COrderConversion", "Long"}, QStringLiteral("買入")},
                           {{"COrderConversion", "Queue"}, QStringLiteral("排隊中")},
                           {{"COrderConversion", "Pending"}, QStringLiteral("等待中")}});
    // The words are in place before the language is switched, since the rows take up their texts
    // when they are rebuilt.
    CLoginDataManager::instance()->setViewParam(3, 1);
    EXPECT_EQ(QStringList({"A1 騰訊控股 買入 排隊中", "B1 騰訊控股 買入 等待中"}), names("grid1"));
    EXPECT_EQ(QStringList({"T1 騰訊控股 買入"}), tradeNames());
    // A view registered later is built in the new language as well.
    emit COrderDataModelControl::instance()->updateOmsOrderSortSignal("grid2", 0, 1);
    // The sort differs from grid1 in its second number, 1 instead of 0, which turns the sequence
    // round: B1 before A1.
    EXPECT_EQ(QStringList({"B1 騰訊控股 買入 等待中", "A1 騰訊控股 買入 排隊中"}), names("grid2"));
    CLoginDataManager::instance()->setViewParam(3, 2);
    // The name switches to English, but direction and status keep the words of the table, which is
    // still installed. Names follow the language setting, texts follow the translator.
    EXPECT_EQ(QStringList({"A1 TENCENT 買入 排隊中", "B1 TENCENT 買入 等待中"}), names("grid1"));
}

// Each trade once in every open fill grid, however it comes: pushed after
// the grid's rows were loaded, pushed twice, pushed and then in a query
// answer too; a grid opened but not yet paged when a push comes lists the
// day's earlier trades with it.
TEST_F(OrderCentreRoadTest, EachTradeIsListedOnceInEveryFillGridHoweverItComes)
{
    QMap<QString, QMap<int, UIShowStruct::STGridTransData>> tradePages;
    QObject::connect(COrderDataModelControl::instance(), &COrderDataModelControl::outQueryTransDataSignal, &context,
                     [&tradePages](QString v, QVariant rows) {
                         tradePages[v] = rows.value<QMap<int, UIShowStruct::STGridTransData>>();
                     });
    // Trade numbers of a view from top to bottom. The old page is removed first so that the wait
    // ends on a fresh answer.
    const auto fillRows = [&](const QString& view) {
        tradePages.remove(view);
        emit COrderDataModelControl::instance()->queryTransDataSignal(view, 0, 100);
        if (!testsupport::waitUntil([&] { return tradePages.contains(view); }))
            return QStringList{"<no page>"};
        QStringList out;
        for (const auto& r : tradePages[view])
            out << r.tradeNo;
        return out;
    };
    const auto t1 = trade("C1001", "F1", "T1", "2026-12-14 09:30:00");
    const auto t2 = trade("C1001", "F2", "T2", "2026-12-14 09:31:00");
    const auto t3 = trade("C1001", "F3", "T3", "2026-12-14 09:32:00");
    rig->gateway.setTodayTrades("C1001", {t1});
    emit COrderDataModelControl::instance()->updateTransSortSignal("fills1", 7, 1);
    emit centre->inQueryTodayTransItemSignal({"C1001"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return tradeLists.size() == 1; }));
    // Asking for this page loads the rows of fills1 before the first push, while fills2 has only
    // its sort when the pushes begin.
    ASSERT_EQ(QStringList({"T1"}), fillRows("fills1"));
    // A second grid opened: its sort is known, its first page not asked yet.
    emit COrderDataModelControl::instance()->updateTransSortSignal("fills2", 7, 1);

    // The counts are running totals over all steps. The second push of T2 raises the pushes from 1
    // to 2 but leaves the rows at T2, T1. The last step adds one push and one query answer, giving
    // 3 and 2, and T3 must appear once although it comes both ways.
    const struct
    {
        const char* name;
        std::function<void()> comes;
        int pushes;  // the pushes heard so far
        int lists;   // the query answers distributed so far
        QStringList want;
    } steps[] = {
        {"pushed after the load", [&] { ASSERT_TRUE(rig->gateway.pushTrade(t2)); }, 1, 1, {"T2", "T1"}},
        {"the same trade pushed again", [&] { ASSERT_TRUE(rig->gateway.pushTrade(t2)); }, 2, 1, {"T2", "T1"}},
        {"pushed, then in a query answer",
         [&] {
             ASSERT_TRUE(rig->gateway.pushTrade(t3));
             // The push has to be handled before the re-query starts, otherwise the answer could
             // bring T3 first and the step would test a different order of arrival.
             ASSERT_TRUE(testsupport::waitUntil([&] { return pushedTrades.size() == 3; }));
             rig->gateway.setTodayTrades("C1001", {t1, t2, t3});
             // Plays a restored link followed by a successful verification, which makes the centre
             // ask again for the trades of the subscribed account without a real reconnect.
             QMetaObject::invokeMethod(centre.get(), "outResendverifySessionSlot");
             QMetaObject::invokeMethod(centre.get(), "outReQueryOrderItemSlot", Q_ARG(uint, 200004u),
                                       Q_ARG(QVariant, QVariant::fromValue(STErrResponse{true, 0, {}})));
         },
         3, 2, {"T3", "T2", "T1"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.comes();
        // Exact totals are awaited, so an extra push or an extra distribution fails the step as
        // surely as a missing one.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return pushedTrades.size() == s.pushes && tradeLists.size() == s.lists; }));
        // fills2 is paged for the first time in the first step, after T2 was pushed. It has to
        // list T1 from the earlier answer too, not just the pushed trade.
        for (const char* view : {"fills1", "fills2"})
            EXPECT_EQ(s.want, fillRows(view)) << view;
    }
}
