// The order and position bridges between the centres and the views: today's
// subscriptions, distribution, cached look-ups, history by request id, the
// paged grids and their timer, open/close views, the grid actions and the
// position subscriptions. The centres are real (not started), so their
// in-signals reach only the spies here and their out-signals are emitted by
// the test on the GUI thread.
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include "DataCenterManage.h"
#include "DataCenterTestSupport.h"
#include "LogCapture.h"
#include "LoginRecords.h"
#include "OrderBridgeSupport.h"
#include "OrderDataCenter.h"
#include "OrderDataModelControl.h"
#include "OrderMsgAnalysisManage.h"
#include "PositionDataCenter.h"
#include "SecurityInfo.h"
#include "SessionInfo.h"
#include "SessionManagement.h"
#include "SpreadTableManage.h"
#include "TestSupport.h"
#include "UIDataManage.h"

namespace {

using OrderList = QList<UIShowStruct::STOrderData>;

// The centre's signals carry their payload as a QVariant, and the stored type has to match what
// the receiving slot expects. listOf({}) is a valid but empty list, which is not the same as an
// invalid QVariant().
QVariant listOf(const OrderList& list)
{
    return QVariant::fromValue(list);
}

// The (subscribe, unsubscribe) lists of each recorded emission.
QStringList pairs(const QSignalSpy& spy)
{
    // Arguments 0 and 1 are joined by commas on either side of a bar. Replacing {A1, A2} by {A2,
    // A1} reads "A2,A1|A1,A2", and two empty lists read "|".
    QStringList out;
    for (const QList<QVariant>& call : spy)
        out << call.at(0).toStringList().join(',') + '|' + call.at(1).toStringList().join(',');
    return out;
}

struct BridgeFixture : ::testing::Test
{
    // Declared before manage, so it is destroyed after the manager that was initialised with its
    // address.
    COrderDataCenter centre;
    std::unique_ptr<CUIOrderDataManage> manage = std::make_unique<CUIOrderDataManage>();
    std::unique_ptr<GateScope> gate;

    void SetUp() override
    {
        // The manager gets its centre before the gate learns of the manager, so a request handed
        // over by the gate already has somewhere to go.
        manage->init(&centre);
        gate = std::make_unique<GateScope>(manage.get());
    }
    void TearDown() override
    {
        // The gate goes first because it holds a raw pointer to the manager, which the scope's
        // destructor clears before the manager is deleted. The remaining steps reset process-wide
        // state that would otherwise carry over into the next test.
        gate.reset();
        manage.reset();
        CSessionInfo::instance()->reset();
        CSpreadTableManage::instance()->clear();
        // A test may register a factory that captures its own locals by reference, so the factory
        // must not survive the test.
        CUIOrderDataManage::setAmendDialogFactory({});
    }
    static void logIn()
    {
        // Sets up the client id that tests later look for in the outgoing requests.
        STLoginInfo login;
        login.clientId = "C1001";
        login.result = true;
        CSessionInfo::instance()->setLoginInfo(login);
    }
};

} // namespace

TEST_F(BridgeFixture, TodaySubscriptionsTellTheCentreOnlyWhatChanged)
{
    // Both spies exist from the start, so the order spy can also show at the end that the trade
    // calls added nothing to it.
    QSignalSpy orders(&centre, &COrderDataCenter::inQueryOrderItemSignal);
    QSignalSpy trades(&centre, &COrderDataCenter::inQueryTodayTransItemSignal);
    TodayObserver a, b;
    manage->subscribeThatDayOrder({"A1", "A2"}, &a);
    manage->subscribeThatDayOrder({"A1", "A2"}, &a);  // equal: nothing
    manage->subscribeThatDayOrder({"A2", "A1"}, &a);  // order matters
    manage->subscribeThatDayOrder({}, &b);            // stored, two empty lists
    manage->unsubscribeThatDayOrder(&a);
    manage->unsubscribeThatDayOrder(&a);              // no longer subscribed: nothing
    TodayObserver never;
    manage->unsubscribeThatDayOrder(&never);
    // Seven calls leave four emissions. The repeated list, the second unsubscribe and the observer
    // that never subscribed add nothing, while the empty subscription still shows up as "|".
    EXPECT_EQ(pairs(orders), QStringList({"A1,A2|", "A2,A1|A1,A2", "|", "|A2,A1"}));

    manage->subscribeThatDayTrans({"A1"}, &a);
    manage->subscribeThatDayTrans({"A1"}, &a);
    // A new list replaces the old one in a single emission: A3 is subscribed and A1 dropped,
    // giving "A3|A1".
    manage->subscribeThatDayTrans({"A3"}, &a);
    manage->unsubscribeThatDayTrans(&a);
    manage->unsubscribeThatDayTrans(&never);
    EXPECT_EQ(pairs(trades), QStringList({"A1|", "A3|A1", "|A3"}));
    EXPECT_EQ(orders.size(), 4);  // trade subscriptions do not touch orders
}

TEST_F(BridgeFixture, ListsAndPushesReachEachSubscriptionOfTheirAccount)
{
    LogCapture log;
    TodayObserver one, twice, other, tradesOnly;
    manage->subscribeThatDayOrder({"A"}, &one);
    // Accounts are not deduplicated. Naming A twice means two deliveries for each list and each
    // push, which is why the expected calls of twice come in pairs.
    manage->subscribeThatDayOrder({"A", "B", "A"}, &twice);
    manage->subscribeThatDayOrder({"B"}, &other);
    manage->subscribeThatDayTrans({"A"}, &tradesOnly);

    // Signal and receiver share the thread here, so the slots have run by the time emit returns
    // and the calls can be checked without waiting.
    emit centre.outUpdateThatDayOrderSignal(listOf({makeOrder("A", "O1"), makeOrder("A", "O2")}));
    emit centre.outAddOrderSignal(QVariant::fromValue(makeOrder("A", "O3")));
    emit centre.outUpdateThatDayOrderSignal(listOf({makeOrder("C", "O9")}));  // nobody: no log
    UIShowStruct::STOrderData trade = makeOrder("A", "O1", 4, 2);
    // A trade travels in the same struct as an order; the observer's pushTrade entry is built from
    // this number.
    trade.tradeNo = "T1";
    emit centre.outUpdateThatDayTransSignal(listOf({trade}));
    emit centre.outAddTransSignal(QVariant::fromValue(trade));

    EXPECT_EQ(one.calls, QStringList({"orders:2", "push:O3"}));
    EXPECT_EQ(twice.calls, QStringList({"orders:2", "orders:2", "push:O3", "push:O3"}));
    EXPECT_TRUE(other.calls.isEmpty());
    EXPECT_EQ(tradesOnly.calls, QStringList({"trades:1", "pushTrade:T1"}));
    // Checked before the wrong payloads below add lines of the same prefix. It shows that the list
    // for account C, which has no subscriber, passed silently.
    EXPECT_EQ(log.count("[CUIOrderDataManage]", "ui"), 0);

    // Wrong payloads and an empty list are logged and reach nobody.
    emit centre.outUpdateThatDayOrderSignal(listOf({}));
    emit centre.outUpdateThatDayTransSignal(listOf({}));
    emit centre.outUpdateThatDayOrderSignal(QVariant::fromValue(makeOrder("A", "O4")));
    emit centre.outAddOrderSignal(listOf({makeOrder("A", "O5")}));
    emit centre.outAddTransSignal(QVariant(QStringLiteral("A")));
    // The two empty lists give this line twice. The three type mismatches, a single order sent as
    // a list, a list sent as a single order and a plain string, give the other line three times.
    EXPECT_EQ(log.count("[CUIOrderDataManage] The order list is empty", "ui"), 2);
    EXPECT_EQ(log.count("[CUIOrderDataManage] UIShowStruct::STOrderData error", "ui"), 3);
    // Still the two calls from the valid emissions, so none of the five bad ones got through.
    EXPECT_EQ(one.calls.size(), 2);
    EXPECT_EQ(tradesOnly.calls.size(), 2);
}

TEST_F(BridgeFixture, CachedAnswersGoToTheFirstCallbackOfTheirView)
{
    QSignalSpy queries(&centre, &COrderDataCenter::inQueryOrderByCacheSignal);
    CacheView first, second;
    manage->addOrderDataCallback("v1", &first);
    manage->addOrderDataCallback("v1", &second);  // the first stays
    manage->queryOrderByCache("v1", "A", 0, QVariant(QStringLiteral("O1")));
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(queries[0].at(1).toString(), "A");
    // The look-up key is itself a QVariant parameter, hence the step through value<QVariant>()
    // before it is read as a string.
    EXPECT_EQ(queries[0].at(3).value<QVariant>().toString(), "O1");

    // The payload type alone selects the callback: a list of two gives "list:v1:0:2", a single
    // order gives "one:v1:1:O2", and an invalid QVariant gives "empty:v1:0". The answer for
    // "other" has no callback and reaches nobody.
    emit centre.outQueryOrderByCacheSignal("v1", 0, listOf({makeOrder("A", "O1"), makeOrder("A", "O2")}));
    emit centre.outQueryOrderByCacheSignal("v1", 1, QVariant::fromValue(makeOrder("A", "O2")));
    emit centre.outQueryOrderByCacheSignal("v1", 0, QVariant());
    emit centre.outQueryOrderByCacheSignal("other", 0, listOf({}));
    EXPECT_EQ(first.calls, QStringList({"list:v1:0:2", "one:v1:1:O2", "empty:v1:0"}));
    EXPECT_TRUE(second.calls.isEmpty());

    manage->removeOrderDataCallback("v1");
    emit centre.outQueryOrderByCacheSignal("v1", 0, listOf({}));  // removed meanwhile: dropped
    EXPECT_EQ(first.calls.size(), 3);
}

TEST_F(BridgeFixture, HistoryAnswersFollowTheirRequestIdAndKind)
{
    LogCapture log;
    QSignalSpy orderQueries(&centre, &COrderDataCenter::inQueryHisOrderItemSignal);
    QSignalSpy tradeQueries(&centre, &COrderDataCenter::inQueryHisTransItemSignal);
    HistoryView early, late, tradeView;
    STQueryHisOrderRequest request;
    request.reqId = 7;
    request.account = "A";
    request.beginIndex = 20;
    request.count = 10;
    manage->queryHisOrder(request, &early);
    manage->queryHisOrder(request, &late);  // the last query under an id wins
    // The same id 7 is used for orders and trades on purpose. The two kinds are registered
    // separately, so the trade view neither replaces the order view nor receives its answers.
    manage->queryHisTrans(request, &tradeView);
    // Both order queries go out, although only the later view will receive the answers.
    ASSERT_EQ(orderQueries.size(), 2);
    ASSERT_EQ(tradeQueries.size(), 1);
    const auto sent = orderQueries[0].at(0).value<QVariant>().value<STQueryHisOrderRequest>();
    EXPECT_EQ(sent.reqId, 7);
    EXPECT_EQ(sent.beginIndex, 20);
    EXPECT_EQ(sent.count, 10);

    // Two answers arrive under the same id and both reach the view, so a delivery does not use up
    // the registration.
    emit centre.outUpdateHistoryOrderSignal(7, listOf({makeOrder("A", "H1")}));
    emit centre.outUpdateHistoryOrderSignal(7, listOf({}));  // an empty page is delivered
    emit centre.outUpdateHistoryTransSignal(7, listOf({makeOrder("A", "H1", 4, 2)}));
    EXPECT_TRUE(early.calls.isEmpty());
    EXPECT_EQ(late.calls, QStringList({"orders:1", "orders:0"}));
    EXPECT_EQ(tradeView.calls, QStringList({"trades:1"}));

    // A removed id, an unknown id and a wrong payload.
    manage->removeHisDataObserver(7);
    manage->removeHisDataObserver(99);
    emit centre.outUpdateHistoryOrderSignal(7, listOf({}));
    emit centre.outUpdateHistoryTransSignal(8, listOf({}));
    emit centre.outUpdateHistoryTransSignal(7, QVariant(3));
    // The single line for id 7 comes from the order signal. Removing the order view leaves the
    // trade view under the same id registered, so the trade signal with the wrong payload adds
    // only the type error.
    EXPECT_EQ(log.count("[CUIOrderDataManage] No 7 subscribers", "ui"), 1);
    EXPECT_EQ(log.count("[CUIOrderDataManage] No 8 subscribers", "ui"), 1);
    EXPECT_EQ(log.count("[CUIOrderDataManage] UIShowStruct::STOrderData error", "ui"), 1);
    EXPECT_EQ(late.calls.size(), 2);
    manage->removeHisTransObserver(7);
    emit centre.outUpdateHistoryTransSignal(7, listOf({}));
    EXPECT_EQ(tradeView.calls.size(), 1);
    // The second line for id 7 comes from the trade side, whose view has now been removed as well.
    EXPECT_EQ(log.count("[CUIOrderDataManage] No 7 subscribers", "ui"), 2);
}

TEST_F(BridgeFixture, GridTimerRunsWhileAnyGridIsRegisteredAndAsksEachGridOnce)
{
    LogCapture log;
    // The control is a singleton that the manager also talks to, so the test can spy on the
    // manager's questions here and emit the answers itself.
    COrderDataModelControl* control = COrderDataModelControl::instance();
    QSignalSpy orderQueries(control, &COrderDataModelControl::queryOmsOrderDataSignal);
    QSignalSpy transQueries(control, &COrderDataModelControl::queryTransDataSignal);
    EXPECT_FALSE(manage->isGridTimerActive());

    GridView b, a, duplicate, trans;
    // A range of its own lets the arguments of this grid's query be told from the default 0 to 20
    // of the others.
    b.firstRow = 5;
    b.lastRow = 9;
    // gridOrder2 is registered before gridOrder1, so the order seen in the tick below can only
    // come from the ids and not from the registration.
    manage->addGridOrderCallback("gridOrder2", &b);
    manage->addGridOrderCallback("gridOrder1", &a);
    manage->addGridOrderCallback("gridOrder1", &duplicate);  // ignored
    manage->addGridTransCallback("Trans3", &trans);
    EXPECT_TRUE(manage->isGridTimerActive());

    // A real tick asks every grid, order grids in view-id order, then trades.
    ASSERT_TRUE(testsupport::waitUntil([&] { return transQueries.size() >= 1; }, 3000));
    // Trades are asked last within a tick, so once one trade query is seen both order queries have
    // been made. The comparison is "at least" because further ticks may fire while the test waits.
    ASSERT_GE(orderQueries.size(), 2);
    EXPECT_EQ(orderQueries[0].at(0).toString(), "gridOrder1");
    EXPECT_EQ(orderQueries[1].at(0).toString(), "gridOrder2");
    EXPECT_EQ(orderQueries[1].at(1).toInt(), 5);
    EXPECT_EQ(orderQueries[1].at(2).toInt(), 9);
    EXPECT_EQ(transQueries[0].at(0).toString(), "Trans3");
    EXPECT_EQ(duplicate.rangeAsked, 0);

    // Answers: the total first, then the page; unknown views and wrong
    // payloads are logged.
    QMap<int, UIShowStruct::STGridOrderData> page;
    // One default row under key 5 is enough, since the view's calls record only the number of
    // rows.
    page.insert(5, {});
    emit control->updateOrderTotalRowSignal("gridOrder2", 12);
    emit control->outQueryOrderDataSignal("gridOrder2", QVariant::fromValue(page));
    emit control->updateTransTotalRowSignal("Trans3", 0);  // first row beyond the list: no page
    // A map of trade rows sent through the order signal does not convert to order rows. It causes
    // the one parsing line below, and b sees no further call.
    emit control->outQueryOrderDataSignal("gridOrder2", QVariant::fromValue(QMap<int, UIShowStruct::STGridTransData>()));
    emit control->outQueryTransDataSignal("Trans3", QVariant::fromValue(QMap<int, UIShowStruct::STGridTransData>()));
    EXPECT_EQ(b.calls, QStringList({"orderTotal:12", "orderRows:1"}));
    EXPECT_EQ(trans.calls, QStringList({"transTotal:0", "transRows:0"}));
    EXPECT_EQ(log.count("[CUIOrderDataManage] Parameter parsing failed", "ui"), 1);

    // Removing only the order grids keeps the timer; the last grid stops it.
    manage->removeGridOrderCallback("gridOrder1");
    manage->removeGridOrderCallback("gridOrder2");
    // Trans3 is still registered at this point, and order and trade grids share the one timer.
    EXPECT_TRUE(manage->isGridTimerActive());
    emit control->outQueryOrderDataSignal("gridOrder2", QVariant::fromValue(page));
    emit control->updateOrderTotalRowSignal("gridOrder2", 12);
    emit control->updateTransTotalRowSignal("gridOrder2", 12);  // a trade answer for an order-only id
    // One line for each of the three emissions above: the order page, the order total and the
    // trade total. The id was removed from the order grids and was never among the trade grids.
    EXPECT_EQ(log.count("[CUIOrderDataManage] No gridOrder2 window found", "ui"), 3);
    // The level is checked too: an answer that arrives after its grid has closed belongs at DEBUG.
    EXPECT_EQ(log.levelOf("[CUIOrderDataManage] No gridOrder2 window found", "ui"), "DEBUG");
    EXPECT_EQ(b.calls.size(), 2);
    manage->removeGridTransCallback("Trans3");
    EXPECT_FALSE(manage->isGridTimerActive());
}

TEST_F(BridgeFixture, GridForwardersPassTheirArgumentsUnchanged)
{
    COrderDataModelControl* control = COrderDataModelControl::instance();
    QStringList seen;
    // Qt drops the connections when this object is destroyed. It is declared after seen and so
    // dies first, which keeps the long-lived control from calling lambdas that refer to a list
    // that is gone.
    QObject context;
    QObject::connect(control, &COrderDataModelControl::updateOmsOrderSortSignal, &context,
                     [&](QString v, int c, int s) { seen << QStringLiteral("sort:%1:%2:%3").arg(v).arg(c).arg(s); });
    QObject::connect(control, &COrderDataModelControl::updateTransSortSignal, &context,
                     [&](QString v, int c, int s) { seen << QStringLiteral("tsort:%1:%2:%3").arg(v).arg(c).arg(s); });
    QObject::connect(control, &COrderDataModelControl::updateOrderFilteringSignal, &context,
                     [&](QString v, QVariant f) {
                         // Only the number of filters is recorded; the two default ones passed
                         // below give "filter:g:2".
                         seen << QStringLiteral("filter:%1:%2").arg(v).arg(f.value<QList<OrderFiltering>>().size());
                     });
    QObject::connect(control, &COrderDataModelControl::deleteOrderDataSignal, &context,
                     [&](QString v) { seen << "delete:" + v; });
    QObject::connect(control, &COrderDataModelControl::deleteTransDataSignal, &context,
                     [&](QString v) { seen << "tdelete:" + v; });
    QObject::connect(control, &COrderDataModelControl::allGridOrderControlSignal, &context,
                     [&](QString v, int t) { seen << QStringLiteral("all:%1:%2").arg(v).arg(t); });
    // The bool is printed as a number, so true ends the string as ":1".
    QObject::connect(control, &COrderDataModelControl::gridOrderControlSignal, &context,
                     [&](int t, QStringList l, bool m) { seen << QStringLiteral("ctl:%1:%2:%3").arg(t).arg(l.join(',')).arg(m); });
    // The views and numbers differ within and between the sort calls, so swapped arguments or a
    // call routed to the wrong signal would change the strings.
    manage->updateOmsOrderSort("g", 3, 1);
    manage->updateTransSort("t", 2, 0);
    manage->updateOrderFiltering("g", QVariant::fromValue(QList<OrderFiltering>{{}, {}}));
    manage->deleteOrderData("g");
    manage->deleteTransData("t");
    manage->allGridOrderControl("g", 5);
    manage->gridOrderControl(4, {"O1", "O2"}, true);
    EXPECT_EQ(seen, QStringList({"sort:g:3:1", "tsort:t:2:0", "filter:g:2", "delete:g", "tdelete:t", "all:g:5",
                                 "ctl:4:O1,O2:1"}));
}

TEST_F(BridgeFixture, OpenCloseViewsRegisterOnceAndGetTheCountBeforeTheRows)
{
    QSignalSpy creates(&centre, &COrderDataCenter::createOpenClosePositionDataModelSignal);
    QSignalSpy filters(&centre, &COrderDataCenter::setClostPositionFillterSignal);
    QSignalSpy queries(&centre, &COrderDataCenter::queryOpenClosePositionDataSignal);
    QSignalSpy deletes(&centre, &COrderDataCenter::deleteOpenClosePositionModelSignal);
    OpenCloseView view, second;
    PositionFilter filter;
    filter.account = "A";
    manage->setClosePositionFilter("12", filter);  // before registering: nothing
    manage->queryClosePositionData("12", 0, 10);
    manage->removeOpenClosePositionCallback("12");
    // Adding up the four counts checks in one step that setting a filter, querying and removing
    // send nothing for a view that is not registered.
    EXPECT_EQ(creates.size() + filters.size() + queries.size() + deletes.size(), 0);

    manage->addOpenClosePositionCallback("12", filter, &view);
    PositionFilter other;
    other.account = "B";
    manage->addOpenClosePositionCallback("12", other, &second);  // ignored with its filter
    ASSERT_EQ(creates.size(), 1);
    EXPECT_EQ(creates[0].at(1).value<QVariant>().value<PositionFilter>().account, "A");
    manage->setClosePositionFilter("12", other);
    manage->queryClosePositionData("12", 4, 6);
    ASSERT_EQ(filters.size(), 1);
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(queries[0].at(1).toUInt(), 4u);
    EXPECT_EQ(queries[0].at(2).toUInt(), 6u);

    QMap<int, ClosePositionInfo> rows;
    rows.insert(4, {});
    rows.insert(5, {});
    // The count of 9 is an argument separate from the two rows sent with it. The view hears the
    // count first, which lets it size itself before the rows arrive.
    emit centre.updateClosePositionDataSignal("12", QVariant::fromValue(rows), 9);
    emit centre.updateClosePositionDataSignal("12", QVariant(5), 9);  // not a row map: dropped
    // "count:9" appears once although the signal was emitted twice, so a payload that is no row
    // map holds back the count as well as the rows.
    EXPECT_EQ(view.calls, QStringList({"count:9", "rows:2"}));
    EXPECT_TRUE(second.calls.isEmpty());

    manage->removeOpenClosePositionCallback("12");
    // The spy has been running since the start, so exactly one deletion also confirms that the
    // early removal sent nothing.
    EXPECT_EQ(deletes.size(), 1);
    emit centre.updateClosePositionDataSignal("12", QVariant::fromValue(rows), 9);
    EXPECT_EQ(view.calls.size(), 2);
}

// ---------------------------------------------------------------- grid actions

namespace {

// Flattens the four spies into one list, grouped by kind and not by time: cancels, then
// activations, inactivations and changes. Sending order is kept only within a kind, so a test that
// mixes kinds cannot read their relative order from the result.
QStringList sentRequests(const QSignalSpy& cancels, const QSignalSpy& actives, const QSignalSpy& inactives,
                         const QSignalSpy& changes)
{
    QStringList out;
    for (const auto& c : cancels)
        out << "cancel:" + c.at(0).value<QVariant>().value<STCancelOrderRequest>().orderNo;
    for (const auto& c : actives)
        out << "active:" + c.at(0).value<QVariant>().value<STActiveOrderRequest>().orderNo;
    for (const auto& c : inactives)
        out << "inactive:" + c.at(0).value<QVariant>().value<STInActiveOrderRequest>().orderNo;
    for (const auto& c : changes) {
        const auto r = c.at(0).value<QVariant>().value<STChangeOrderRequest>();
        out << QStringLiteral("change:%1:%2:%3").arg(r.orderNo).arg(r.price).arg(r.quantity);
    }
    return out;
}

QStringList noticeSummary(const QList<Notice>& notices)
{
    QStringList out;
    // A notice without text leaves its number and the bar colon, which is why a cancel
    // confirmation is expected as "2:".
    for (const Notice& n : notices)
        out << QStringLiteral("%1:%2").arg(n.type).arg(n.text);
    return out;
}

} // namespace

TEST_F(BridgeFixture, GridActionsAskConfirmAndSendPerOrder)
{
    QSignalSpy cancels(&centre, &COrderDataCenter::inCancelOrderSignal);
    QSignalSpy actives(&centre, &COrderDataCenter::inActiveOrderSignal);
    QSignalSpy inactives(&centre, &COrderDataCenter::inInActiveOrderSignal);
    QSignalSpy changes(&centre, &COrderDataCenter::inChangeOrderSignal);
    RecordingNotifier& notifier = gate->notifier;
    // Clears the spies and the notices before calling the slot, so each result belongs to one call
    // alone. The notices are left in place afterwards for the caller to inspect.
    const auto run = [&](int code, const OrderList& orders, bool show, QList<bool> answers) {
        cancels.clear();
        actives.clear();
        inactives.clear();
        changes.clear();
        notifier.notices.clear();
        // Replaced as a whole, so answers left unused by one case cannot shift those of the next.
        notifier.answers = answers;
        manage->UiGridOrderControlSlot(code, listOf(orders), show);
        return sentRequests(cancels, actives, inactives, changes);
    };
    // Statuses 2 and 3 are mixed on purpose: both are expected to be accepted for cancelling and
    // for inactivating.
    const OrderList three = {makeOrder("A", "O1", 2), makeOrder("A", "O2", 3), makeOrder("A", "O3", 2)};

    struct Case
    {
        const char* name;
        bool loggedIn;
        int code;
        OrderList orders;
        bool show;
        // May be shorter than the list of notices; the notifier answers true for the rest, so {}
        // means every question is confirmed.
        QList<bool> answers;
        QStringList sent;
        QStringList notices;
    };
    // Codes 2, 3 and 4 cancel, activate and inactivate. Activation takes only status 6, and
    // inactivation passes over 6 and 4 without asking. In the case that declines the second order,
    // the answers true, false, true meet O1, O2 and O3 in turn, so O2 is asked about but not sent.
    // Codes 5 and 99 and an empty list neither ask nor send.
    const QList<Case> cases = {
        // Cancel: the confirmation (type 2, the order, no text) comes before
        // the login check; a false answer means the cancel view sends.
        {"cancel views open", true, 2, three, true, {false, false, false}, {}, {"2:", "2:", "2:"}},
        {"cancel confirmations off", true, 2, three, true, {}, {"cancel:O1", "cancel:O2", "cancel:O3"},
         {"2:", "2:", "2:"}},
        {"cancel without question", true, 2, three, false, {}, {"cancel:O1", "cancel:O2", "cancel:O3"}, {}},
        {"cancel logged out", false, 2, {makeOrder("A", "O1")}, true, {}, {},
         {"2:", "14:Failed to obtain user information"}},
        // Activate and inactivate look at the login before they ask.
        {"activate logged out", false, 3, {makeOrder("A", "O1", 6)}, true, {}, {}, {"14:Unable to get clientId!"}},
        {"activate only the inactive", true, 3, {makeOrder("A", "Q1", 2), makeOrder("A", "I1", 6)}, true, {},
         {"active:I1"}, {"4:Active account: A OrderNo:I1"}},
        {"inactivate declines the second", true, 4, three, true, {true, false, true},
         {"inactive:O1", "inactive:O3"},
         {"3:Inactive account: A OrderNo:O1", "3:Inactive account: A OrderNo:O2", "3:Inactive account: A OrderNo:O3"}},
        {"inactivate skips inactive and filled", true, 4, {makeOrder("A", "I1", 6), makeOrder("A", "F1", 4)}, true,
         {}, {}, {}},
        {"inactivate logged out", false, 4, {makeOrder("A", "O1", 2)}, false, {}, {}, {"14:Unable to get clientId!"}},
        {"code 5", true, 5, three, true, {}, {}, {}},
        {"code 99", true, 99, three, true, {}, {}, {}},
        {"empty list", true, 2, {}, true, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is a singleton, so the login is set or cleared in each case; otherwise the
        // state of the previous case would decide the result.
        if (c.loggedIn)
            logIn();
        else
            CSessionInfo::instance()->clearLoginInfo();
        EXPECT_EQ(run(c.code, c.orders, c.show, c.answers), c.sent);
        // Has to follow the run above, which empties the notices and fills them again.
        EXPECT_EQ(noticeSummary(notifier.notices), c.notices);
        // Only these cases ask with the order attached as data. The condition also keeps
        // notices[0] from being read in cases that expect no notice at all.
        if (c.code == 2 && c.show && !c.orders.isEmpty())
            EXPECT_EQ(notifier.notices[0].data.value<UIShowStruct::STOrderData>().orderNo, c.orders[0].orderNo);
    }
    // The requests carry the client id as runner and client id.
    logIn();
    // Status 6 makes the order eligible for activation, and with show false the request goes out
    // without a question.
    run(3, {makeOrder("A", "I1", 6)}, false, {});
    ASSERT_EQ(actives.size(), 1);
    const auto active = actives[0].at(0).value<QVariant>().value<STActiveOrderRequest>();
    EXPECT_EQ(active.runner, "C1001");
    EXPECT_EQ(active.clientId, "C1001");
    EXPECT_EQ(active.operFlag, "I");
    // A payload that is no order list does nothing.
    notifier.notices.clear();
    // Code 2 with show true would ask at once for a proper list, so the absence of notices shows
    // that the payload was turned down before any confirmation.
    manage->UiGridOrderControlSlot(2, QVariant::fromValue(makeOrder("A", "O1")), true);
    EXPECT_TRUE(notifier.notices.isEmpty());
}

TEST_F(BridgeFixture, PriceStepsMoveOneTickAndNeverSendAnUnchangedOrZeroPrice)
{
    LogCapture log;
    QSignalSpy changes(&centre, &COrderDataCenter::inChangeOrderSignal);
    RecordingNotifier& notifier = gate->notifier;
    CSpreadTableManage::instance()->setSpreadTableMap({{"T", "100000,1"}});
    // This record ties HSIZ6, the symbol makeOrder puts on its orders, to the table T registered
    // above.
    market_quote::SecurityInfo info;
    info.symbol = "HSIZ6";
    info.exchange = "HKFE";
    info.prod_type = 2;
    info.spread_code = "T";
    CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
    CSpreadTable table;
    // The expected prices below are taken from this table's own tick functions and not from
    // literals, so the test cannot go on without it.
    ASSERT_TRUE(CSpreadTableManage::instance()->getSpreadTable("HSIZ6", table));

    // No spread table: the tip, nothing sent; no login: the other tip.
    UIShowStruct::STOrderData unknown = makeOrder("A", "U1");
    unknown.symbol = "NOPE";
    // Each of the next two calls can fail for one reason only: the first has a login but no table
    // for its symbol, the second has a table but no login. The two tips therefore come in that
    // order.
    logIn();
    manage->UiGridOrderControlSlot(6, listOf({unknown}), false);
    CSessionInfo::instance()->clearLoginInfo();
    manage->UiGridOrderControlSlot(7, listOf({makeOrder("A", "O1")}), false);
    EXPECT_EQ(notifier.tips(), QStringList({"Cannot modify the order without the SpreadTable parameter!",
                                            "Unable to get clientId!"}));
    EXPECT_TRUE(changes.isEmpty());

    logIn();
    UIShowStruct::STOrderData order = makeOrder("A", "O1");
    order.price = 20000;
    // Differs from the 2 that makeOrder sets, so the check on the request shows that the quantity
    // is taken from the order.
    order.quantity = 4;
    order.expiryDate = "2026-12-31";
    // Code 6 steps up and code 7 steps down. The order is passed as a copy, so the second call
    // starts again from 20000 and not from the raised price.
    manage->UiGridOrderControlSlot(6, listOf({order}), false);
    manage->UiGridOrderControlSlot(7, listOf({order}), false);
    ASSERT_EQ(changes.size(), 2);
    const auto up = changes[0].at(0).value<QVariant>().value<STChangeOrderRequest>();
    const auto down = changes[1].at(0).value<QVariant>().value<STChangeOrderRequest>();
    EXPECT_DOUBLE_EQ(up.price, table.priceUpTicks(20000, 1));
    EXPECT_DOUBLE_EQ(down.price, table.priceDownTicks(20000, 1));
    // The strict comparisons catch a table whose tick functions return their input: the equality
    // checks above would pass with an unchanged 20000.
    EXPECT_GT(up.price, 20000);
    EXPECT_LT(down.price, 20000);
    EXPECT_EQ(up.quantity, 4);
    EXPECT_EQ(up.expirydate, "2026-12-31");
    EXPECT_EQ(up.symbol, order.symbol); // for the gate's price rule
    EXPECT_EQ(up.orderNo, "O1");
    EXPECT_EQ(up.runner, "C1001");

    // At the ladder's foot the step gives no new price: one ERROR line.
    UIShowStruct::STOrderData foot = makeOrder("A", "F1");
    foot.price = 1;
    const double stepped = table.priceDownTicks(1, 1);
    // Either outcome counts as no usable price: zero, within a tolerance of 1e-9, or the same 1
    // again. The assertion makes sure the case is really reached before the manager is tested on
    // it.
    ASSERT_TRUE(stepped <= 1e-9 || stepped == 1.0);
    // Drops the two requests sent above, so that the emptiness check speaks for this step alone.
    changes.clear();
    manage->UiGridOrderControlSlot(7, listOf({foot}), false);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(log.count("[CUIOrderDataManage] Price step of order F1 from 1 gives", "ui"), 1);
}

TEST_F(BridgeFixture, AmendOpensOneDialogPerOrderThroughTheRegisteredFactory)
{
    LogCapture log;
    manage->UiGridOrderControlSlot(1, listOf({makeOrder("A", "O1")}), true);
    // This part runs before a factory is registered here, and the fixture's TearDown empties the
    // factory after each test, so none is left from earlier ones.
    EXPECT_EQ(log.count("[CUIOrderDataManage] No amend-order dialog registered", "ui"), 1);

    QStringList made;
    // Returning a null widget lets the test count the dialogs asked for without opening a window.
    CUIOrderDataManage::setAmendDialogFactory([&](int fromGrid, const UIShowStruct::STOrderData& order) -> QWidget* {
        made << QStringLiteral("%1:%2").arg(fromGrid).arg(order.orderNo);
        return nullptr;  // refused: nothing shown
    });
    // show is false here, yet the factory is still called once per order, in list order and with 1
    // as its first argument.
    manage->UiGridOrderControlSlot(1, listOf({makeOrder("A", "O1"), makeOrder("A", "O2")}), false);
    EXPECT_EQ(made, QStringList({"1:O1", "1:O2"}));
}

// ---------------------------------------------------------------- positions

TEST(PositionBridge, SubscriptionsTimerAndDistribution)
{
    LogCapture log;
    // Declared before the manager, so it is still alive when the manager is destroyed.
    CPositionDataCenter centre;  // not started
    CUIPositionDataManage manage;
    manage.init(&centre);
    QSignalSpy queries(&centre, &CPositionDataCenter::inQueryAccountPositionSignal);

    PositionView one, two, twice;
    // An empty list is ignored altogether, unlike in the today-order bridge, which stores it and
    // emits two empty lists.
    manage.subscribePosition({}, &one);  // nothing, timer untouched
    EXPECT_FALSE(manage.isRefreshing());
    manage.subscribePosition({"A", "B"}, &one);
    manage.subscribePosition({"A", "B"}, &one);
    manage.subscribePosition({"B", "A"}, &one);
    manage.subscribePosition({"A"}, &two);
    manage.subscribePosition({"C", "C"}, &twice);
    // The repeated list sends nothing, and the reordered one reports the old list as dropped.
    // "C,C|" shows that duplicates within a subscription are passed on as they are.
    EXPECT_EQ(pairs(queries), QStringList({"A,B|", "B,A|A,B", "A|", "C,C|"}));
    EXPECT_TRUE(manage.isRefreshing());

    // Each tick refreshes the union of the watched accounts once, and
    // subscribes nothing: the centre counts views.
    queries.clear();
    QSignalSpy refreshes(&centre, &CPositionDataCenter::inRefreshAccountPositionSignal);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !refreshes.isEmpty(); }, 3000));
    QStringList unionAccounts = refreshes[0].at(0).toStringList();
    // Sorted because the order of the union is not part of what is tested. A is watched by two
    // views and C twice by one, yet each appears once.
    std::sort(unionAccounts.begin(), unionAccounts.end());
    EXPECT_EQ(unionAccounts, QStringList({"A", "B", "C"}));
    EXPECT_TRUE(queries.isEmpty());

    UIShowStruct::STPositionInfo position;
    position.account = "A";
    position.symbol = "HSIZ6";
    emit centre.outUpdatePositionDataSignal(QVariant::fromValue(position));
    // The signal above carried a copy, so the variable can be reused without touching what was
    // already delivered.
    position.account = "C";
    emit centre.outUpdatePositionDataSignal(QVariant::fromValue(position));
    position.account = "Z";  // nobody watches it
    emit centre.outUpdatePositionDataSignal(QVariant::fromValue(position));
    UIShowStruct::STAccountPositionInfo all;
    all.account = "B";
    // The position inside still names account Z, while the record around it names B. Delivery
    // follows the outer account, so one receives "all:B:1".
    all.positions << position;
    emit centre.outUpdatePositionAllDataSignal(QVariant::fromValue(all));
    EXPECT_EQ(one.calls, QStringList({"one:A:HSIZ6", "all:B:1"}));
    EXPECT_EQ(two.calls, QStringList({"one:A:HSIZ6"}));
    // Watching C twice means two deliveries, as with orders.
    EXPECT_EQ(twice.calls, QStringList({"one:C:HSIZ6", "one:C:HSIZ6"}));

    // Each signal is given the payload type of the other, so each should log its own conversion
    // error once and reach no view.
    emit centre.outUpdatePositionDataSignal(QVariant::fromValue(all));
    emit centre.outUpdatePositionAllDataSignal(QVariant::fromValue(position));
    EXPECT_EQ(log.count("[CUIPositionDataManage] UIShowStruct::STPositionInfo error", "ui"), 1);
    EXPECT_EQ(log.count("[CUIPositionDataManage] UIShowStruct::STAccountPositionInfo error", "ui"), 1);

    // The last view to leave stops the timer; no tick follows.
    manage.unsubscribePosition(&one);
    manage.unsubscribePosition(&two);
    // twice still watches C, so the timer has to go on.
    EXPECT_TRUE(manage.isRefreshing());
    queries.clear();
    manage.unsubscribePosition(&twice);
    EXPECT_EQ(pairs(queries), QStringList({"|C,C"}));
    EXPECT_FALSE(manage.isRefreshing());
}

// ---------------------------------------------------------------- registry

TEST_F(UserFolderTest, RegistryCreatesAndStartsTheOrderAndPositionManagers)
{
    CSessionManagement::Options options;
    options.useConfig = false;
    CSessionManagement sessions(options);
    CDataCenterManage centres({&sessions, store.get(), nullptr});
    // No GateScope is used here because the registry is expected to install the order manager
    // itself. The notifier is set by hand and lives outside the inner block, so it outlasts the
    // registry.
    RecordingNotifier notifier;
    COrderMsgAnalysisManage::instance()->setNotifier(&notifier);
    {
        // The inner block destroys the registry while the centres still exist, which makes it
        // possible to check afterwards what is left in the gate.
        CUIDataManage registry;
        CUIOrderDataManage* orders = registry.getUIOrderDataManage();
        ASSERT_TRUE(orders && registry.getUIPositionDataManage());
        EXPECT_TRUE(registry.start(&centres));
        // The test has not put a manager into the gate, so a match shows that the registry did.
        EXPECT_EQ(orders, COrderMsgAnalysisManage::instance()->orderDataManage());

        // The order centre's pushes reach a subscriber; the gate sends
        // through this manager to this centre.
        TodayObserver observer;
        orders->subscribeThatDayOrder({"A"}, &observer);
        emit centres.getOrderDataCenter()->outAddOrderSignal(QVariant::fromValue(makeOrder("A", "O1")));
        // The push may pass through the event loop here, so the test waits for it instead of
        // checking at once.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !observer.pushes.isEmpty(); }));
        STCancelOrderRequest cancel;
        cancel.orderNo = "O1";
        cancel.runner = "R";
        // Created before the request goes through the gate; a spy records only what is emitted
        // after it is connected.
        QSignalSpy cancels(centres.getOrderDataCenter(), &COrderDataCenter::inCancelOrderSignal);
        EXPECT_TRUE(COrderMsgAnalysisManage::instance()->checkOrderRequest(QVariant::fromValue(cancel)));
        EXPECT_EQ(cancels.size(), 1);
        // The observer is a local that dies before the registry does, so it has to leave first or
        // the manager would keep a pointer to a dead object.
        orders->unsubscribeThatDayOrder(&observer);

        PositionView view;
        QSignalSpy positionQueries(centres.getPositionDataCenter(),
                                   &CPositionDataCenter::inQueryAccountPositionSignal);
        registry.getUIPositionDataManage()->subscribePosition({"A"}, &view);
        EXPECT_EQ(positionQueries.size(), 1);
        // The view is a local as well and leaves for the same reason.
        registry.getUIPositionDataManage()->unsubscribePosition(&view);
    }
    // A registry that is gone leaves no manager in the gate.
    EXPECT_EQ(nullptr, COrderMsgAnalysisManage::instance()->orderDataManage());
    // The notifier is about to go out of scope, and the gate outlives this test, so the pointer is
    // taken back by hand.
    COrderMsgAnalysisManage::instance()->setNotifier(nullptr);
}
