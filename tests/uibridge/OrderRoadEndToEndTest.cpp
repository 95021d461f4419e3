// The order road end to end, logged in against the sandbox trade gateway on
// 127.0.0.1: the real order and position centres on their threads, the
// order and position bridges and the order gate on the GUI thread, and a
// recording notifier in place of the boxes.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "CentreRig.h"
#include "DataCenterTestSupport.h"
#include "OrderBridgeSupport.h"
#include "OrderDataCenter.h"
#include "OrderMsgAnalysisManage.h"
#include "PositionDataCenter.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SpreadTableManage.h"
#include "TestSupport.h"

namespace {

constexpr const char* kAccount = "C1001-A";
constexpr uint32_t kAdd = 300001;
constexpr uint32_t kChange = 300002;
constexpr uint32_t kCancel = 300003;
constexpr uint32_t kActive = 300007;
constexpr uint32_t kInactive = 300008;

STAddOrderRequest request(int side, double quantity, double price, uint32_t instruction = 0)
{
    STAddOrderRequest r;
    r.account = kAccount;
    r.clientId = kClient;
    r.runner = kClient;
    r.symbol = "00700";
    r.exchange = "HKEX";
    r.orderType = side;
    r.quantity = quantity;
    r.price = price;
    r.instruction = instruction;
    return r;
}

struct OrderRoadEndToEndTest : UserFolderTest
{
    std::unique_ptr<CentreRig> rig;
    std::unique_ptr<CPositionDataCenter> positionCentre;
    std::unique_ptr<COrderDataCenter> orderCentre;
    std::unique_ptr<CUIOrderDataManage> orders;
    std::unique_ptr<CUIPositionDataManage> positions;
    std::unique_ptr<GateScope> gate;
    TodayObserver today;

    void SetUp() override
    {
        UserFolderTest::SetUp();
        // A known security: the conversion then asks no process-wide centre.
        market_quote::SecurityInfo info;
        info.symbol = "00700";
        info.exchange = "HKEX";
        info.contract_multiplier = 1;
        info.is_product_master_init = true;
        info.is_quote_init = true;
        SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
        rig = std::make_unique<CentreRig>();
        rig->start();
        positionCentre = std::make_unique<CPositionDataCenter>();
        positionCentre->setLinks({rig->duv.get()});
        orderCentre = std::make_unique<COrderDataCenter>();
        orderCentre->setLinks({rig->duv.get(), positionCentre.get()});
        // As the data-centre manager wires them: positions feed the order
        // centre's open/close matching.
        QObject::connect(positionCentre.get(), &CPositionDataCenter::outUpdateAccountPositionDataSignal,
                         orderCentre.get(), &COrderDataCenter::outUpdateAccountPositionDataSlot);
        QObject::connect(positionCentre.get(), &CPositionDataCenter::outUpdateAccountAllPositionDataSignal,
                         orderCentre.get(), &COrderDataCenter::outUpdateAccountAllPositionDataSlot);
        QObject::connect(positionCentre.get(), &CPositionDataCenter::outUpdateBodPositionSignal, orderCentre.get(),
                         &COrderDataCenter::outUpdateBodPositionSlot);
        bool orderRan = false;
        bool positionRan = false;
        QObject context;
        QObject::connect(orderCentre.get(), &COrderDataCenter::initFinishedSignal, &context,
                         [&] { orderRan = true; });
        QObject::connect(positionCentre.get(), &CPositionDataCenter::initFinishedSignal, &context,
                         [&] { positionRan = true; });
        ASSERT_TRUE(positionCentre->startUp());
        ASSERT_TRUE(orderCentre->startUp());
        ASSERT_TRUE(testsupport::waitUntil([&] { return orderRan && positionRan; }));
        ASSERT_TRUE(rig->connectGateway());
        CentreRig::markLoggedIn();
        rig->gateway.setAutoFill(false);

        orders = std::make_unique<CUIOrderDataManage>();
        orders->init(orderCentre.get());
        positions = std::make_unique<CUIPositionDataManage>();
        positions->init(positionCentre.get());
        gate = std::make_unique<GateScope>(orders.get());
        orders->subscribeThatDayOrder({kAccount}, &today);
        orders->subscribeThatDayTrans({kAccount}, &today);
    }
    void TearDown() override
    {
        gate.reset();
        positions.reset();
        orders.reset();
        orderCentre.reset();
        positionCentre.reset();
        rig.reset();
        CSessionInfo::instance()->reset();
        CSpreadTableManage::instance()->clear();
        SecurityBaseInfoManage::instance()->clear();
        UserFolderTest::TearDown();
    }
    size_t framesOf(uint32_t cmd) const { return rig->gateway.peer().framesOf(cmd).size(); }
    // Sends through the gate and waits for the order's first push.
    QString place(const STAddOrderRequest& r)
    {
        const int before = today.pushes.size();
        EXPECT_TRUE(COrderMsgAnalysisManage::instance()->checkOrderRequest(QVariant::fromValue(r), false));
        if (!testsupport::waitUntil([&] { return today.pushes.size() > before; }))
            return QString();
        return today.pushes.last().orderNo;
    }
    // The latest pushed state of an order.
    UIShowStruct::STOrderData latest(const QString& orderNo) const
    {
        for (int i = today.pushes.size() - 1; i >= 0; --i)
            if (today.pushes[i].orderNo == orderNo)
                return today.pushes[i];
        return {};
    }
    bool waitForStatus(const QString& orderNo, int status)
    {
        return testsupport::waitUntil([&] { return latest(orderNo).status == status; });
    }
};

} // namespace

TEST_F(OrderRoadEndToEndTest, AnOrderItsGridRowsFillsPositionsOpenCloseRowsAndHistory)
{
    // A checked add reaches the sandbox and comes back as a push.
    const QString buy = place(request(0, 300, 350.2));
    ASSERT_FALSE(buy.isEmpty());
    EXPECT_EQ(framesOf(kAdd), 1u);
    EXPECT_EQ(latest(buy).status, 2);
    EXPECT_EQ(latest(buy).account, kAccount);
    // A refused add never leaves.
    EXPECT_FALSE(COrderMsgAnalysisManage::instance()->checkOrderRequest(
        QVariant::fromValue(request(0, 0, 350.2)), false));
    EXPECT_EQ(gate->notifier.tips(), QStringList{"Quantity is empty!"});

    // A grid gets its total, then its page, on the timer.
    GridView grid;
    orders->addGridOrderCallback("gridOrder1", &grid);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !grid.orderRows.isEmpty(); }));
    ASSERT_GE(grid.calls.size(), 2);
    EXPECT_EQ(grid.calls[0], "orderTotal:1");
    EXPECT_EQ(grid.calls[1], "orderRows:1");
    EXPECT_EQ(grid.orderRows.value(0).orderNo, buy);
    EXPECT_FALSE(grid.orderRows.value(0).cancelDisabled);

    // Positions of the account, then a fill brings trades, a position and,
    // after a closing sell, an open/close row.
    PositionView positionView;
    positions->subscribePosition({kAccount}, &positionView);
    // Registered as a trade view registers itself, by its first sort: only
    // registered grids take live trades.
    GridView tradeGrid;
    orders->addGridTransCallback("Trans2", &tradeGrid);
    orders->updateTransSort("Trans2", 7, 1);
    PositionFilter filter;
    filter.account = kAccount;
    OpenCloseView openClose;
    orders->addOpenClosePositionCallback("31", filter, &openClose);

    ASSERT_TRUE(rig->gateway.fillOrder(buy.toStdString(), 300));
    ASSERT_TRUE(testsupport::waitUntil([&] { return today.tradePushes.size() == 1; }));
    // The grid's rows are built by a query between the two fills (on a busy
    // machine the refresh timer lands anywhere): the second trade must then
    // come as a live update.
    ASSERT_TRUE(testsupport::waitUntil([&] { return tradeGrid.transRows.size() == 1; }));
    ASSERT_TRUE(waitForStatus(buy, 4));
    ASSERT_TRUE(testsupport::waitUntil([&] { return positionView.calls.contains("one:C1001-A:00700"); }));
    const QString sell = place(request(1, 100, 351.4));
    ASSERT_TRUE(rig->gateway.fillOrder(sell.toStdString(), 100));
    ASSERT_TRUE(testsupport::waitUntil([&] { return today.tradePushes.size() == 2; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return tradeGrid.transRows.size() == 2; }));
    EXPECT_EQ(tradeGrid.transTotal, 2);

    ASSERT_TRUE(testsupport::waitUntil([&] {
        orders->queryClosePositionData("31", 0, 10);
        return testsupport::waitUntil([&] { return !openClose.calls.isEmpty(); }, 300) && openClose.rows.size() == 1;
    }));
    ASSERT_GE(openClose.calls.size(), 2);
    EXPECT_EQ(openClose.calls[openClose.calls.size() - 2], "count:1");  // the count before the rows
    EXPECT_EQ(openClose.calls.last(), "rows:1");
    EXPECT_EQ(openClose.rows.value(0).quantityText, "100");

    // History pages by request id.
    sandbox::SandboxOrder old;
    old.account = kAccount;
    old.clientId = kClient;
    old.orderNo = "H1";
    old.symbol = "00700";
    old.quantity = 1;
    old.price = 1;
    old.status = "4";
    old.created = old.modified = "2026-11-02 10:00:00";
    sandbox::SandboxOrder older = old;
    older.orderNo = "H2";
    rig->gateway.setHistoryOrders(kAccount, {old, older});
    HistoryView history, other;
    STQueryHisOrderRequest query;
    query.reqId = 41;
    query.account = kAccount;
    query.clientId = kClient;
    query.beginTime = "2026-11-01 00:00:00";
    query.endTime = "2026-12-01 00:00:00";
    query.count = 10;
    orders->queryHisOrder(query, &history);
    query.reqId = 42;
    orders->queryHisTrans(query, &other);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !history.calls.isEmpty() && !other.calls.isEmpty(); }));
    EXPECT_EQ(history.calls, QStringList{"orders:2"});
    EXPECT_EQ(other.calls, QStringList{"trades:0"});

    positions->unsubscribePosition(&positionView);
    orders->removeOpenClosePositionCallback("31");
    orders->removeGridOrderCallback("gridOrder1");
    orders->removeGridTransCallback("Trans2");
    orders->unsubscribeThatDayOrder(&today);
    orders->unsubscribeThatDayTrans(&today);
}

TEST_F(OrderRoadEndToEndTest, GridActionsReachTheSandbox)
{
    RecordingNotifier& notifier = gate->notifier;
    const QString inactive = place(request(0, 1, 350.2, 0x20));
    const QString queued = place(request(0, 1, 350.0));
    ASSERT_FALSE(inactive.isEmpty());
    ASSERT_FALSE(queued.isEmpty());
    EXPECT_EQ(latest(inactive).status, 6);  // booked inactive
    EXPECT_EQ(latest(queued).status, 2);

    // Activate the inactive order, inactivate the queued one, each asked.
    orders->gridOrderControl(3, {inactive, queued}, true);
    ASSERT_TRUE(waitForStatus(inactive, 2));
    orders->gridOrderControl(4, {queued}, true);
    ASSERT_TRUE(waitForStatus(queued, 6));
    EXPECT_EQ(framesOf(kActive), 1u);
    EXPECT_EQ(framesOf(kInactive), 1u);
    QStringList asked;
    for (const Notice& n : notifier.notices)
        asked << QStringLiteral("%1:%2").arg(n.type).arg(n.text);
    EXPECT_EQ(asked, QStringList({"4:Active account: C1001-A OrderNo:" + inactive,
                                  "3:Inactive account: C1001-A OrderNo:" + queued}));

    // One tick up: the sandbox sees the stepped price.
    CSpreadTableManage::instance()->setSpreadTableMap({{"T", "1000,0.2"}});
    market_quote::SecurityInfo info;
    info.symbol = "00700";
    info.exchange = "HKEX";
    info.spread_code = "T";
    CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
    CSpreadTable table;
    ASSERT_TRUE(CSpreadTableManage::instance()->getSpreadTable("00700", table));
    const double up = table.priceUpTicks(350.2, 1);
    ASSERT_GT(up, 350.2);
    orders->gridOrderControl(6, {inactive}, false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return qAbs(latest(inactive).price - up) < 1e-9; }));
    EXPECT_EQ(framesOf(kChange), 1u);

    // Cancel: a declined confirmation (the cancel view's road) sends
    // nothing from here; the next one is sent.
    notifier.notices.clear();
    notifier.answers = {false};
    orders->gridOrderControl(2, {queued}, true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return notifier.notices.size() == 1; }));
    orders->gridOrderControl(2, {inactive}, true);
    ASSERT_TRUE(waitForStatus(inactive, 5));
    EXPECT_EQ(framesOf(kCancel), 1u);
    EXPECT_EQ(latest(queued).status, 6);

    // Logged out: the tips, nothing sent.
    CSessionInfo::instance()->clearLoginInfo();
    notifier.notices.clear();
    orders->gridOrderControl(3, {queued}, true);
    orders->gridOrderControl(2, {queued}, false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return notifier.tips().size() == 2; }));
    EXPECT_EQ(notifier.tips(), QStringList({"Unable to get clientId!", "Failed to obtain user information"}));
    EXPECT_EQ(framesOf(kActive), 1u);
    EXPECT_EQ(framesOf(kCancel), 1u);
    orders->unsubscribeThatDayOrder(&today);
    orders->unsubscribeThatDayTrans(&today);
}

// A subscription counts views, not the manager's refreshes: however often
// the views were refreshed, the account's rows stop with the last view
// while its raw records still reach the other centres; the account was
// asked once for all of it.
TEST_F(OrderRoadEndToEndTest, PositionRowsStopWithTheLastViewHoweverOftenTheViewsWereRefreshed)
{
    sandbox::SandboxPosition held;
    held.clientId = kClient;
    held.account = kAccount;
    held.symbol = "00700";
    held.quantity = 400;
    rig->gateway.setPosition(held);
    QObject context;
    int lists = 0;
    int rows = 0;
    int raw = 0;
    QObject::connect(positionCentre.get(), &CPositionDataCenter::outUpdatePositionAllDataSignal, &context,
                     [&lists] { ++lists; });
    QObject::connect(positionCentre.get(), &CPositionDataCenter::outUpdatePositionDataSignal, &context,
                     [&rows] { ++rows; });
    QObject::connect(positionCentre.get(), &CPositionDataCenter::outUpdateAccountPositionDataSignal, &context,
                     [&raw] { ++raw; });
    PositionView first, second;
    positions->subscribePosition({kAccount}, &first);
    positions->subscribePosition({kAccount}, &second);
    // The answer, then refreshes of both views.
    ASSERT_TRUE(testsupport::waitUntil([&] { return lists >= 5; }));
    EXPECT_EQ(1u, framesOf(300201));

    const auto push = [&](double quantity) {
        held.quantity = quantity;
        const int before = raw;
        return rig->gateway.pushPosition(held) && testsupport::waitUntil([&] { return raw == before + 1; });
    };
    positions->unsubscribePosition(&second);
    ASSERT_TRUE(push(500));
    ASSERT_TRUE(testsupport::waitUntil([&] { return first.calls.contains("one:C1001-A:00700"); }));
    EXPECT_EQ(1, rows);
    positions->unsubscribePosition(&first);
    ASSERT_TRUE(push(600));
    EXPECT_EQ(1, rows);
}
