// The order road end to end: the send worker's slots and query signals, the
// real link, the sandbox gateway's order book and the parse worker's
// outcomes, as the order, account and position data centres drive and
// receive them.
#include <QDate>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "DuvMsgId.h"
#include "DuvParseMsg.h"
#include "DuvPkg.h"
#include "DuvSendSession.h"
#include "DuvSession.h"
#include "GatewayTestSupport.h"
#include "OrderFixture.h"
#include "SandboxGateway.h"
#include "TestSupport.h"
#include "duv_msg.pb.h"

namespace {

using namespace ordertest;

TEST_F(OrderFixture, AcceptedOrdersArePushedWithTheirRequestIdThenFilled)
{
    connectAndLogIn();
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 0, 2, 20150));
    // Accepted: no reply; the queued order, the fill, the filled order, the position, the account.
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO));
    const auto frames = gateway.peer().framesOf(DuvMsgId::MSG_ID_ADD_ORDER);
    ASSERT_EQ(frames.size(), 1u);
    const uint32_t requestId = frames[0].requestId();
    EXPECT_EQ(requestId, 2u);  // the login was the first request

    QStringList order;
    for (const auto& o : got->outcomes)
        order << QStringLiteral("%1/%2").arg(o.signal).arg(o.msgType);
    EXPECT_EQ(order, QStringList({"LoginProcess/200000", "AddOrder/400000", "AddOrder/500002", "AddOrder/400000",
                                  "QueryAccountPosition/490001", "QueryAccountInfo/490000"}));

    const auto pushes = orderPushes();
    ASSERT_EQ(pushes.size(), 2);
    for (const auto& p : pushes) {
        EXPECT_EQ(p.clientref, QString::number(requestId));  // the add order's request id comes back
        EXPECT_EQ(p.orderflag, -1);
        EXPECT_EQ(p.account, kAccount);
        EXPECT_EQ(p.symbol, "HSIH6");
        EXPECT_EQ(p.quantity, 2);
        EXPECT_EQ(p.orderInstruction.type, -1);
    }
    EXPECT_EQ(pushes[0].status, 2);
    EXPECT_EQ(pushes[1].status, 4);
    EXPECT_EQ(pushes[1].filled, 2);
    EXPECT_EQ(pushes[1].avgPrice, 20150);
    const auto trade = recordOf<STTransItem>(got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).first());
    EXPECT_EQ(trade.orderNo, pushes[0].orderNo);
    EXPECT_EQ(trade.quantity, 2);
    EXPECT_EQ(trade.price, 20150);
    EXPECT_EQ(trade.userNo, kClient);
    const auto position = recordOf<STPushAccountPosition>(got->of(DuvMsgId::MSG_ID_PUSH_POSITION_INFO).first());
    EXPECT_TRUE(position.bValid);
    EXPECT_EQ(position.strSymbol, "HSIH6");
    EXPECT_EQ(position.dQuantity, 2);
    EXPECT_EQ(position.dTodayBuyQty, 2);
    const auto account = recordOf<STPushAccountInfo>(got->of(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO).first());
    EXPECT_EQ(account.strAccount, kAccount);
    EXPECT_EQ(account.dCashBalance, 1000000 - 2 * 20150);

    // An algorithmic stop-limit order: its reference carries "_SLO" out and the flag comes back.
    STAddOrderRequest slo = this->order("HSIH6", 1, 1, 20000);
    slo.instruction1 = CDuvPkg::kAlgoOrderBit;
    slo.orderflag = 3;
    slo.algocommand = R"({"Type":"SLO","StopPrice":19990})";
    sendOrder(&CDuvSendSession::inAddOrderSlot, slo);
    // A conditional order is booked working and waits for its trigger.
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 3));
    const auto sloFrames = gateway.peer().framesOf(DuvMsgId::MSG_ID_ADD_ORDER);
    ASSERT_EQ(sloFrames.size(), 2u);
    corvu::duv::AddOrderRequest sent;
    ASSERT_TRUE(sent.ParseFromString(sloFrames[1].body));
    EXPECT_EQ(sent.clientref(), std::to_string(sloFrames[1].requestId()) + "_SLO");
    EXPECT_EQ(sent.algocommand(), R"({"Type":"SLO","StopPrice":19990})");
    const STOrderInfo sloPush = orderPushes().at(2);
    EXPECT_EQ(sloPush.clientref, QString::number(sloFrames[1].requestId()));
    EXPECT_EQ(sloPush.orderflag, 3);
    EXPECT_EQ(sloPush.orderInstruction.type, 4);
    EXPECT_EQ(sloPush.orderInstruction.stopPrice, 19990);
    // Accepted orders raise no error, and the add slot logs no success line of its own.
    EXPECT_TRUE(named("DUVErrMsg").isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("cmd=300001")), 0);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] AddOrderMsg: account:ACC-01")), 2);
}

// As the broker's gateway does, the sandbox pushes an order's news to every
// session of its client, each with the reference of the session that placed
// it; another client's sessions and the refusals of a session's requests
// stay with their own.
TEST_F(OrderFixture, AnOrdersPushesReachEverySessionOfItsClient)
{
    sandbox::GatewayAccount other;
    other.account = "C2002";
    other.password = kPassword;
    gateway.addAccount(other);
    connectAndLogIn();
    gateway.setAutoFill(false);
    struct Session
    {
        std::unique_ptr<CDuvSession> link;
        std::unique_ptr<OutcomeCollector> got;
    };
    auto open = [&](const char* client) {
        Session s;
        s.link = std::make_unique<CDuvSession>(nullptr, std::make_unique<ManualReconnectTimer>());
        s.got = std::make_unique<OutcomeCollector>(s.link->getDuvParseMsg());
        EXPECT_TRUE(s.link->startUp());
        s.link->connectDuv(gateway.host(), gateway.port());
        EXPECT_TRUE(s.got->waitForStatuses(1));
        STLoginReq req;
        req.account = client;
        req.password = kPassword;
        CDuvSendSession* sender = s.link->getDuvSendSession();
        QMetaObject::invokeMethod(sender, [sender, req] { sender->inLoginSlot(QVariant::fromValue(req)); },
                                  Qt::QueuedConnection);
        EXPECT_TRUE(s.got->waitFor(DuvMsgId::MSG_ID_LOGIN));
        return s;
    };
    Session same = open(kClient);
    Session foreign = open("C2002");

    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 0, 1, 20000));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER));
    ASSERT_TRUE(same.got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER));
    const STOrderInfo ours = orderPushes().first();
    const STOrderInfo seen = recordOf<STOrderInfo>(same.got->of(DuvMsgId::MSG_ID_PUSH_ORDER).first());
    EXPECT_EQ(seen.orderNo, ours.orderNo);
    EXPECT_EQ(seen.clientref, ours.clientref);
    EXPECT_EQ(seen.runner, kClient);
    // A refusal is the asker's only.
    gateway.refuseNextAdd(30010, "Insufficient margin");
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 0, 1, 20000));
    ASSERT_TRUE(waitForCount("DUVErrMsg", 1));
    // A later push to both proves the refusal went before it, to us alone.
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HHIH6", 0, 1, 8000));
    ASSERT_TRUE(same.got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 2));
    EXPECT_TRUE(same.got->of(DuvMsgId::MSG_ID_ADD_ORDER).isEmpty());
    EXPECT_TRUE(foreign.got->of(DuvMsgId::MSG_ID_PUSH_ORDER).isEmpty());
    EXPECT_TRUE(foreign.got->of(DuvMsgId::MSG_ID_ADD_ORDER).isEmpty());
    same.got.reset();
    foreign.got.reset();
}

TEST_F(OrderFixture, RejectedOrdersReachTheCentreAsErrors)
{
    connectAndLogIn();
    gateway.rejectSymbol("SUSP", 30001, "Symbol suspended");
    gateway.rejectSymbol("FAR", 30002, "Price out of range", SandboxGateway::RejectAt::Exchange);

    // Refused by the gateway: the error reply, nothing pushed.
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("SUSP", 0, 1, 10));
    ASSERT_TRUE(waitForCount("DUVErrMsg", 1));
    Outcome o = named("DUVErrMsg").at(0);
    EXPECT_EQ(o.msgType, 300001u);
    ASSERT_EQ(o.value.metaType(), QMetaType::fromType<STOrderInfo>());
    EXPECT_EQ(recordOf<STOrderInfo>(o).clientref,
              QString::number(gateway.peer().framesOf(DuvMsgId::MSG_ID_ADD_ORDER).back().requestId()));
    EXPECT_EQ(recordOf<STOrderInfo>(o).errcode, 30001);
    EXPECT_EQ(recordOf<STOrderInfo>(o).freetext, "Symbol suspended");

    // Refused by the gateway without a readable reason: still an error, with the request id.
    gateway.setReply(DuvMsgId::MSG_ID_ADD_ORDER, SandboxGateway::Reply::ErrorUndecodable);
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 0, 1, 10));
    ASSERT_TRUE(waitForCount("DUVErrMsg", 2));
    o = named("DUVErrMsg").at(1);
    EXPECT_EQ(o.msgType, 300001u);
    ASSERT_EQ(o.value.metaType(), QMetaType::fromType<STOrderInfo>());
    const uint32_t undecodableId = gateway.peer().framesOf(DuvMsgId::MSG_ID_ADD_ORDER).back().requestId();
    EXPECT_EQ(recordOf<STOrderInfo>(o).clientref, QString::number(undecodableId));
    EXPECT_EQ(recordOf<STOrderInfo>(o).errcode, 600006);
    EXPECT_EQ(recordOf<STOrderInfo>(o).freetext, "Service response failed");
    gateway.setReply(DuvMsgId::MSG_ID_ADD_ORDER, SandboxGateway::Reply::Normal);

    // Rejected at the exchange: the order push with its error, then the error push.
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("FAR", 1, 1, 1));
    ASSERT_TRUE(waitForCount("DUVErrMsg", 4));
    const auto errors = named("DUVErrMsg");
    EXPECT_EQ(errors[2].msgType, 400000u);
    EXPECT_EQ(errors[3].msgType, 400004u);
    for (int i : {2, 3}) {
        const auto rec = recordOf<STOrderInfo>(errors[i]);
        EXPECT_EQ(rec.errcode, 30002);
        EXPECT_EQ(rec.freetext, "Price out of range");
        EXPECT_EQ(rec.status, -1);
        EXPECT_EQ(rec.clientref, QString::number(gateway.peer().framesOf(DuvMsgId::MSG_ID_ADD_ORDER).back().requestId()));
    }
    const auto pushes = orderPushes();
    ASSERT_EQ(pushes.size(), 1);  // the rejected order is in the order lists too
    EXPECT_EQ(pushes[0].status, -1);
    EXPECT_TRUE(got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).isEmpty());
}

// The gateway keeps every add, change and cancel of a user as it arrived,
// the refused ones too, with the fields the terminal filled.
TEST_F(OrderFixture, EveryOrderRequestIsLoggedForItsUserAsReceived)
{
    connectAndLogIn();
    gateway.setAutoFill(false);
    gateway.rejectSymbol("SUSP", 30001, "Symbol suspended");
    STAddOrderRequest algo = order("HSIH6", 1, 2, 20010);
    algo.openClose = 1;
    algo.shortSell = 3;
    algo.instruction = 0x100000;
    algo.instruction1 = 0x8000000;
    algo.instruction2 = 0x200;
    algo.algocommand = R"({"Type":"SO","StopPrice":20000,"Toler":5})";
    algo.expirydate = "2026-03-27";
    sendOrder(&CDuvSendSession::inAddOrderSlot, algo);
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("SUSP", 0, 1, 10));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 1));
    ASSERT_TRUE(waitForCount("DUVErrMsg", 1));
    const QString orderNo = orderPushes()[0].orderNo;
    STChangeOrderRequest change;
    change.runner = kClient;
    change.clientId = kClient;
    change.orderNo = orderNo;
    change.price = 20020;
    change.quantity = 3;
    change.expirydate = "2026-03-30";
    sendOrder(&CDuvSendSession::inChangeOrderSlot, change);
    sendOrder(&CDuvSendSession::inCancelOrderSlot, STCancelOrderRequest{kClient, kClient, orderNo, "I", ""});
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 3));

    // Matched upper-cased, like the login; nobody else's log holds them.
    const auto log = gateway.requestLog("c1001");
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(gateway.requestLog("C1002").empty());
    const sandbox::SandboxRequest& add = log[0];
    EXPECT_EQ(add.cmd, 300001u);
    EXPECT_EQ(add.clientId, kClient);
    EXPECT_EQ(add.account, kAccount);
    EXPECT_EQ(add.runner, kClient);
    EXPECT_EQ(add.symbol, "HSIH6");
    EXPECT_EQ(add.exchange, "HKFE");
    EXPECT_EQ(add.side, 1);
    EXPECT_EQ(add.openClose, 1);
    EXPECT_EQ(add.quantity, 2);
    EXPECT_EQ(add.price, 20010);
    EXPECT_EQ(add.shortSell, 3u);
    EXPECT_EQ(add.instruction, 0x100000u);
    EXPECT_EQ(add.instruction1, 0x8000000u);
    EXPECT_EQ(add.instruction2, 0x200u);
    EXPECT_EQ(add.algocommand, algo.algocommand.toStdString());
    EXPECT_EQ(add.expiryDate, "2026-03-27");
    EXPECT_EQ(add.operatorflag, "I");
    EXPECT_EQ(add.principaltype, 11);
    EXPECT_EQ(add.clientref, QString::number(gateway.peer().framesOf(DuvMsgId::MSG_ID_ADD_ORDER)[0].requestId())
                                 .toStdString());
    EXPECT_EQ(log[1].cmd, 300001u);  // refused by the gateway, still logged
    EXPECT_EQ(log[1].symbol, "SUSP");
    EXPECT_EQ(log[2].cmd, 300002u);
    EXPECT_EQ(log[2].orderNo, orderNo.toStdString());
    EXPECT_EQ(log[2].price, 20020);
    EXPECT_EQ(log[2].quantity, 3);
    EXPECT_EQ(log[2].expiryDate, "2026-03-30");
    EXPECT_EQ(log[3].cmd, 300003u);
    EXPECT_EQ(log[3].orderNo, orderNo.toStdString());
    EXPECT_EQ(gateway.bookOrders().size(), 1u);

    gateway.clearRequestLogs();
    EXPECT_TRUE(gateway.requestLog(kClient).empty());
}

// After-hours orders (instruction2 0x200) need "OE.AHFT" in the user's
// entitlement: the gateway refuses them itself, whatever the client checked.
TEST_F(OrderFixture, AfterHoursOrdersNeedTheEntitlement)
{
    const struct
    {
        const char* name;
        const char* entitlement;
        uint32_t instruction2;
        bool refused;
    } cases[] = {
        {"entitled, after hours", "OE.AHFT,TRADE.HKFE", 0x200, false},
        {"entitled last, after hours", "TRADE.HKFE,OE.AHFT", 0x200, false},
        {"not entitled, after hours", "TRADE.HKFE", 0x200 | 0x20000000, true},
        {"a longer right only", "OE.AHFTX,TRADE.HKFE", 0x200, true},
        {"empty list", "", 0x200, true},
        {"not entitled, day session", "TRADE.HKFE", 0x20000000, false},
    };
    connectAndLogIn();
    int refusals = 0;
    int pushes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox::GatewayAccount acc;
        acc.account = kClient;
        acc.password = kPassword;
        acc.entitlement = c.entitlement;
        gateway.addAccount(acc);  // replaces the fixture's user
        STAddOrderRequest r = order("HSIH6", 0, 1, 20000);
        r.instruction2 = c.instruction2;
        sendOrder(&CDuvSendSession::inAddOrderSlot, r);
        if (c.refused) {
            ASSERT_TRUE(waitForCount("DUVErrMsg", ++refusals));
            const Outcome o = named("DUVErrMsg").back();
            EXPECT_EQ(o.msgType, 300001u);
            EXPECT_EQ(recordOf<STOrderInfo>(o).errcode, SandboxGateway::kNotEntitled);
            EXPECT_EQ(recordOf<STOrderInfo>(o).freetext, "No entitlement for after-hours trading");
        } else {
            // Accepted and filled: the new and the filled order pushes.
            pushes += 2;
            ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, pushes));
            EXPECT_EQ(uint32_t(orderPushes().back().instruction2), c.instruction2);
        }
        EXPECT_EQ(gateway.requestLog(kClient).back().instruction2, c.instruction2);
    }
    EXPECT_EQ(named("DUVErrMsg").size(), refusals);
    EXPECT_EQ(gateway.bookOrders().size(), 3u);
}

// Conditional adds stay working until triggered; orders without a limit
// price (AO, MO, a triggered stop) fill at the sandbox's price, not at 0.
TEST_F(OrderFixture, ConditionalOrdersWaitAndUnpricedOrdersFillAtTheSandboxPrice)
{
    const struct
    {
        const char* name;
        uint32_t instruction;
        uint32_t instruction1;
        const char* algocommand;
        double price;
        bool fillsAtOnce;
        double fillPrice;
    } cases[] = {
        {"LO", 0, 0, "", 20000, true, 20000},
        {"AO", 0x200, 0, "", 0, true, 20100},
        {"MO", 0x1, 0x8000000, R"({"Type":"MO"})", 0, true, 20100},
        {"SO", 0, 0x8000000, R"({"Mode":0,"StopPrice":20050,"Toler":2,"Type":"SO"})", 0, false, 20100},
        {"SLO", 0, 0x8000000, R"({"StopPrice":19990,"Type":"SLO"})", 19985, false, 19985},
        {"OCO", 0, 0x8000000, R"({"StopGain":20200,"StopLoss":19900,"Toler":0,"Type":"OCO"})", 20200, false, 20200},
    };
    connectAndLogIn();
    gateway.setMarketPrice("HSIH6", 20100);
    int pushes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        STAddOrderRequest r = order("HSIH6", 0, 1, c.price);
        r.instruction = c.instruction;
        r.instruction1 = c.instruction1;
        r.algocommand = c.algocommand;
        sendOrder(&CDuvSendSession::inAddOrderSlot, r);
        pushes += c.fillsAtOnce ? 2 : 1;
        ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, pushes));
        const sandbox::SandboxOrder booked = gateway.bookOrders().back();
        if (c.fillsAtOnce) {
            EXPECT_EQ(booked.status, "4");
        } else {
            EXPECT_EQ(booked.status, "2");
            EXPECT_EQ(booked.filled, 0);
            ASSERT_TRUE(gateway.fillOrder(booked.orderNo, -1));  // the test's trigger
            ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, ++pushes));
        }
        EXPECT_EQ(gateway.bookOrders().back().avgPrice, c.fillPrice);
        EXPECT_EQ(recordOf<STTransItem>(got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).last()).price, c.fillPrice);
        EXPECT_EQ(orderPushes().last().avgPrice, c.fillPrice);
    }
    EXPECT_TRUE(named("DUVErrMsg").isEmpty());
}

// A bracket's entry and attached requests are one pair in the book: both
// wait, and the group of their commands finds exactly them.
TEST_F(OrderFixture, BracketRequestsAreLinkedByTheirGroup)
{
    connectAndLogIn();
    const std::string group = "{0123456789abcdef0123456789abcdef}";
    STAddOrderRequest entry = order("HSIH6", 0, 1, 20000);
    entry.instruction1 = 0x8000000;
    entry.algocommand = QString::fromStdString(R"({"Group":")" + group + R"(","Trigger":1,"Type":"BBO"})");
    STAddOrderRequest attached = order("HSIH6", 1, 1, 20100);
    attached.instruction1 = 0x8000000;
    attached.algocommand = QString::fromStdString(R"({"Group":")" + group +
                                                  R"(","StopGain":20100,"StopLoss":19900,"Toler":0,"Trigger":0,"Type":"BBO"})");
    STAddOrderRequest other = entry;
    other.algocommand = R"({"Group":"{ffffffffffffffffffffffffffffffff}","Trigger":1,"Type":"BBO"})";
    sendOrder(&CDuvSendSession::inAddOrderSlot, entry);
    sendOrder(&CDuvSendSession::inAddOrderSlot, attached);
    sendOrder(&CDuvSendSession::inAddOrderSlot, other);
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 3));
    const auto pair = gateway.groupOrders(group);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].side, 0);
    EXPECT_EQ(pair[0].price, 20000);
    EXPECT_EQ(pair[1].side, 1);
    EXPECT_EQ(pair[1].price, 20100);
    for (const auto& o : pair)
        EXPECT_EQ(o.status, "2");
    EXPECT_TRUE(gateway.groupOrders("").empty());
    EXPECT_TRUE(got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).isEmpty());
}

// refuseNextAdd turns down one add only (a second order of several requests
// failing); setReply would refuse every later one.
TEST_F(OrderFixture, OneShotRefusalTurnsDownTheNextAddOnly)
{
    connectAndLogIn();
    gateway.setAutoFill(false);
    gateway.refuseNextAdd(30010, "Insufficient margin");
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 0, 1, 20000));
    ASSERT_TRUE(waitForCount("DUVErrMsg", 1));
    const Outcome refused = named("DUVErrMsg").first();
    EXPECT_EQ(refused.msgType, 300001u);
    EXPECT_EQ(recordOf<STOrderInfo>(refused).errcode, 30010);
    EXPECT_EQ(recordOf<STOrderInfo>(refused).freetext, "Insufficient margin");
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 0, 1, 20000));
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 1, 1, 20010));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 2));
    EXPECT_EQ(named("DUVErrMsg").size(), 1);
    EXPECT_EQ(gateway.bookOrders().size(), 2u);
    EXPECT_EQ(gateway.requestLog(kClient).size(), 3u);  // the refused add is logged too
}

TEST_F(OrderFixture, ChangeDeactivateActivateCancelAndBulkCancel)
{
    connectAndLogIn();
    gateway.setAutoFill(false);
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 0, 2, 20000));
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HHIH6", 1, 1, 7000));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 2));
    const QString first = orderPushes()[0].orderNo;
    const QString second = orderPushes()[1].orderNo;

    STChangeOrderRequest change;
    change.runner = kClient;
    change.clientId = kClient;
    change.orderNo = first;
    change.price = 20010;
    change.quantity = 3;
    sendOrder(&CDuvSendSession::inChangeOrderSlot, change);
    sendOrder(&CDuvSendSession::inInActiveOrderSlot, STInActiveOrderRequest{first, kClient, kClient, "I", ""});
    sendOrder(&CDuvSendSession::inActiveOrderSlot, STActiveOrderRequest{first, kClient, kClient, "I", ""});
    sendOrder(&CDuvSendSession::inCancelOrderSlot, STCancelOrderRequest{kClient, kClient, first, "I", ""});
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 6));
    auto pushes = orderPushes();
    EXPECT_EQ(pushes[2].orderNo, first);
    EXPECT_EQ(pushes[2].price, 20010);
    EXPECT_EQ(pushes[2].quantity, 3);
    EXPECT_EQ(pushes[3].status, 6);
    EXPECT_EQ(pushes[4].status, 2);
    EXPECT_EQ(pushes[5].status, 5);

    // Cancelling it again is refused by the gateway.
    sendOrder(&CDuvSendSession::inCancelOrderSlot, STCancelOrderRequest{kClient, kClient, first, "I", ""});
    ASSERT_TRUE(waitForCount("DUVErrMsg", 1));
    EXPECT_EQ(named("DUVErrMsg")[0].msgType, 300003u);
    EXPECT_EQ(recordOf<STOrderInfo>(named("DUVErrMsg")[0]).errcode, SandboxGateway::kOrderFinished);

    STBulkCancelRequest bulk;
    bulk.account = kAccount;
    bulk.clientId = kClient;
    bulk.runner = kClient;
    bulk.orderType = 2;  // both sides
    sendOrder(&CDuvSendSession::inBulkCancelOrderSlot, bulk);
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 7));
    pushes = orderPushes();
    EXPECT_EQ(pushes[6].orderNo, second);
    EXPECT_EQ(pushes[6].status, 5);

    // The quote request goes out and is never answered.
    sendOrder(&CDuvSendSession::inQuoteRequestSlot, STQuoteRequest{"HSIH6", "HKFE", 2, 5});
    ASSERT_TRUE(gateway.peer().waitForFramesOf(DuvMsgId::MSG_ID_QUOTE_REQUEST, 1));
    corvu::duv::QuoteRequest quote;
    ASSERT_TRUE(quote.ParseFromString(gateway.peer().framesOf(DuvMsgId::MSG_ID_QUOTE_REQUEST)[0].body));
    EXPECT_EQ(quote.quantity(), 5.0);
    // Every action but the add says so in the log once it is sent.
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral(", cmd=300010\n")) == 1; }));
    for (const char* cmd : {"300002", "300006", "300007", "300008"})
        EXPECT_EQ(log.count(QStringLiteral(", cmd=%1\n").arg(QLatin1String(cmd))), 1) << cmd;
    EXPECT_EQ(log.count(QStringLiteral(", cmd=300003\n")), 2);
}

TEST_F(OrderFixture, AccountAndPositionQueriesAndPushes)
{
    connectAndLogIn();
    gateway.setPosition({kClient, kAccount, "HSIH6", "HKD", 4, 20000, 0, 0, 0, 0, 0, 0});
    gateway.setPosition({kClient, kAccount, "FLAT", "HKD", 0, 0, 0, 0, 0, 0, 0, 0});  // left out of the reply
    gateway.setBodPositions(kAccount, {{kAccount, "HSIH6", 4, 0, 20000, 20100}, {kAccount, "HSIH6", 4, 0, 20000, 20100}});

    onSendThread([this] { send->inQueryAccountInfoSlot(kClient, false); });
    onSendThread([this] { send->inQueryAccountInfoSlot(kClient, true); });
    // The position query is a signal of the send session, emitted from the requester's thread.
    emit send->inQueryAccountPositionSignal(kAccount, kClient);
    onSendThread([this] { send->inQueryBodPositionSlot(kAccount, kClient); });
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_BOD_POSITION));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_CCY_ACCOUNT_INFO));

    const auto accounts = recordOf<STPushAccountInfos>(got->of(DuvMsgId::MSG_ID_QUERY_ACCOUNT_INFO).first());
    EXPECT_TRUE(accounts.bValid);
    EXPECT_EQ(accounts.mapAccountInfo.keys(), QStringList({"ACC-01", "ACC-02"}));
    EXPECT_EQ(accounts.mapAccountInfo["ACC-02"].dCashBalance, 300);
    const auto ccy = recordOf<STPushCCYAccountInfos>(got->of(DuvMsgId::MSG_ID_QUERY_CCY_ACCOUNT_INFO).first());
    EXPECT_EQ(ccy.mapCCYAccountInfo["ACC-01"].mapCCYInfo.keys(), QStringList({"HKD", "USD"}));
    EXPECT_EQ(ccy.mapCCYAccountInfo["ACC-01"].mapCCYInfo["USD"].dExchangeRate, 7.8);
    const auto positions = recordOf<STPushAccountPositions>(got->of(DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION).first());
    EXPECT_TRUE(positions.bValid);
    EXPECT_EQ(positions.mapAccountPosition[kAccount].keys(), QStringList({"HSIH6"}));
    EXPECT_EQ(positions.mapAccountPosition[kAccount]["HSIH6"].dQuantity, 4);
    const auto bod = recordOf<STPositionItems>(got->of(DuvMsgId::MSG_ID_QUERY_BOD_POSITION).first());
    EXPECT_EQ(bod.listPositionItem.size(), 2);
    EXPECT_EQ(bod.listPositionItem[0].dLastPrice, 20100);

    // Pushes on demand: per-currency account and a flat position (never filtered).
    sandbox::SandboxAccountFigures usd;
    usd.clientId = kClient;
    usd.account = kAccount;
    usd.currency = "USD";
    usd.cashBalance = 4200;
    ASSERT_TRUE(gateway.pushAccount(usd, true));
    ASSERT_TRUE(gateway.pushPosition({kClient, kAccount, "FLAT", "HKD", 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_CCY_ACCOUNT_INFO));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_POSITION_INFO));
    const auto pushedAccount = recordOf<STPushAccountInfo>(got->of(DuvMsgId::MSG_ID_PUSH_CCY_ACCOUNT_INFO).first());
    EXPECT_EQ(pushedAccount.strCurrency, "USD");
    EXPECT_EQ(pushedAccount.dCashBalance, 4200);
    EXPECT_EQ(recordOf<STPushAccountPosition>(got->of(DuvMsgId::MSG_ID_PUSH_POSITION_INFO).first()).strSymbol, "FLAT");
}

TEST_F(OrderFixture, TodaysAndHistoryQueries)
{
    connectAndLogIn();
    gateway.setTodayOrders(kAccount, SandboxGateway::makeOrders(kAccount, 30));
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 0, 1, 20000));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO));

    // A second start of the send thread's init connects nothing twice.
    onSendThread([this] { send->init(); });
    emit send->inQueryOrderItemSignal(kAccount, kClient);
    emit send->inQueryTodayTransItemSignal(kAccount, kClient);
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_TODAY_TRANS));
    EXPECT_EQ(gateway.peer().framesOf(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER).size(), 1u);
    const auto today = recordOf<STOrderItems>(got->of(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER).first());
    EXPECT_TRUE(today.success);
    EXPECT_EQ(today.account, kAccount);
    ASSERT_EQ(today.orderItems.size(), 31);
    EXPECT_EQ(today.orderItems[0].orderFlag, 3);                 // "1_SLO"
    EXPECT_EQ(today.orderItems[0].algoInstruction.type, 1);      // an SO instruction
    EXPECT_EQ(today.orderItems[30].status, 4);                   // the book's filled order
    EXPECT_EQ(today.requestId, int(gateway.peer().framesOf(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER)[0].requestId()));
    const auto trades = recordOf<STTransItems>(got->of(DuvMsgId::MSG_ID_QUERY_TODAY_TRANS).first());
    ASSERT_EQ(trades.transItems.size(), 1);
    EXPECT_EQ(trades.transItems[0].orderNo, today.orderItems[30].orderNo);

    // History across a month end: the last day is 28 February, so the window
    // ends at 1 March 00:00:00; a cancelled order with bit 0x4000000 is left out.
    auto his = [](const char* orderNo, const char* status, int instruction, const char* created) {
        sandbox::SandboxOrder o;
        o.account = kAccount;
        o.orderNo = orderNo;
        o.symbol = "HSIG6";
        o.quantity = 1;
        o.status = status;
        o.instruction = instruction;
        o.created = o.modified = created;
        return o;
    };
    gateway.setHistoryOrders(kAccount, {his("H1", "4", 0, "2026-02-26 23:59:59"),  // before the window
                                        his("H2", "4", 0, "2026-02-27 00:00:00"),
                                        his("H3", "5", 0x4000000, "2026-02-27 10:00:00"),
                                        his("H4", "5", 0, "2026-02-28 12:00:00"),
                                        his("H5", "2", 0x4000000, "2026-02-28 23:59:59"),
                                        his("H6", "4", 0, "2026-03-01 00:00:00")});  // after the window
    auto trade = [](const char* tradeNo, const char* status, const char* created) {
        sandbox::SandboxTrade t;
        t.account = kAccount;
        t.tradeNo = tradeNo;
        t.orderNo = "H2";
        t.status = status;
        t.created = created;
        return t;
    };
    gateway.setHistoryTrades(kAccount, {trade("T1", "4", "2026-02-27 09:00:00"), trade("T2", "5", "2026-02-28 09:00:00"),
                                        trade("T3", "4", "2026-03-01 09:00:00")});
    STQueryHisOrderRequest req;
    req.reqId = 9001;
    req.account = kAccount;
    req.clientId = kClient;
    req.beginTime = CDuvPkg::hisBeginTime(QDate(2026, 2, 27));
    req.endTime = CDuvPkg::hisEndTime(QDate(2026, 2, 28));
    emit send->inQueryHisOrderItemSignal(QVariant::fromValue(req));
    req.reqId = 9002;
    emit send->inQueryHisTransItemSignal(QVariant::fromValue(req));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_HIS_ORDER));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_HIS_TRANS));
    EXPECT_EQ(gateway.peer().framesOf(DuvMsgId::MSG_ID_QUERY_HIS_ORDER)[0].requestId(), 9001u);
    const auto hisOrders = recordOf<STOrderItems>(got->of(DuvMsgId::MSG_ID_QUERY_HIS_ORDER).first());
    EXPECT_TRUE(hisOrders.success);
    EXPECT_EQ(hisOrders.requestId, 9001);
    QStringList kept;
    for (const auto& it : hisOrders.orderItems)
        kept << it.orderNo;
    EXPECT_EQ(kept, QStringList({"H2", "H4", "H5"}));
    const auto hisTrades = recordOf<STTransItems>(got->of(DuvMsgId::MSG_ID_QUERY_HIS_TRANS).first());
    EXPECT_EQ(hisTrades.requestId, 9002);
    ASSERT_EQ(hisTrades.transItems.size(), 1);  // T2 is cancelled, T3 after the window
    EXPECT_EQ(hisTrades.transItems[0].tradeNo, "T1");
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] send request_id:9001, cmd=300203")), 1);
}

TEST_F(OrderFixture, TenThousandOrdersInOneReply)
{
    connectAndLogIn();
    gateway.setTodayOrders(kAccount, SandboxGateway::makeOrders(kAccount, 10000));
    emit send->inQueryOrderItemSignal(kAccount, kClient);
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER, 1, 20000));
    const auto items = recordOf<STOrderItems>(got->of(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER).first());
    EXPECT_TRUE(items.success);
    ASSERT_EQ(items.orderItems.size(), 10000);
    EXPECT_EQ(items.orderItems.first().orderNo, "H0000001");
    EXPECT_EQ(items.orderItems.last().orderNo, "H0010000");
    EXPECT_EQ(items.orderItems[7].algoInstruction.type, 1);
    EXPECT_EQ(items.orderItems[11].orderFlag, 3);
    EXPECT_EQ(items.orderItems[3].exchange, "SEHK");
}

TEST_F(OrderFixture, RequestsThatCannotBeSentReachTheirRequesters)
{
    // Not connected: every write fails.
    STAddOrderRequest add = order("HSIH6", 1, 2, 20100);
    add.instruction1 = CDuvPkg::kAlgoOrderBit;
    add.orderflag = 3;
    sendOrder(&CDuvSendSession::inAddOrderSlot, add);
    sendOrder(&CDuvSendSession::inCancelOrderSlot, STCancelOrderRequest{kClient, kClient, "ORD-7", "I", ""});
    ASSERT_TRUE(waitForCount("DUVErrMsg", 2));
    const auto errors = named("DUVErrMsg");
    EXPECT_EQ(errors[0].msgType, 300001u);
    ASSERT_EQ(errors[0].value.metaType(), QMetaType::fromType<STOrderInfo>());
    const auto failedAdd = recordOf<STOrderInfo>(errors[0]);
    EXPECT_EQ(failedAdd.clientref, "1");
    EXPECT_EQ(failedAdd.orderflag, 3);
    EXPECT_EQ(failedAdd.errcode, 600005);
    EXPECT_EQ(failedAdd.freetext, "Failed to send request");
    EXPECT_EQ(failedAdd.account, kAccount);
    EXPECT_EQ(failedAdd.symbol, "HSIH6");
    EXPECT_EQ(failedAdd.quantity, 2);
    EXPECT_EQ(errors[1].msgType, 300003u);
    EXPECT_EQ(recordOf<STOrderInfo>(errors[1]).orderNo, "ORD-7");
    EXPECT_EQ(recordOf<STOrderInfo>(errors[1]).clientref, "2");

    // Queries answer with their empty, failed record; a history page under its own id.
    onSendThread([this] { send->inQueryAccountInfoSlot(kClient, true); });
    STQueryHisOrderRequest req;
    req.reqId = 55;
    emit send->inQueryHisOrderItemSignal(QVariant::fromValue(req));
    emit send->inQueryHisTransItemSignal(QVariant(QStringLiteral("not a request")));
    emit send->inQueryOrderItemSignal(kAccount, kClient);
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_HIS_TRANS));
    EXPECT_FALSE(recordOf<STPushCCYAccountInfos>(got->of(DuvMsgId::MSG_ID_QUERY_CCY_ACCOUNT_INFO).first()).bValid);
    const auto hisFailed = recordOf<STOrderItems>(got->of(DuvMsgId::MSG_ID_QUERY_HIS_ORDER).first());
    EXPECT_FALSE(hisFailed.success);
    EXPECT_EQ(hisFailed.requestId, 55);
    EXPECT_FALSE(recordOf<STTransItems>(got->of(DuvMsgId::MSG_ID_QUERY_HIS_TRANS).first()).success);
    EXPECT_FALSE(recordOf<STOrderItems>(got->of(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER).first()).success);

    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] send AddOrder request 1 fail\uFF1ADUV TCP send error")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] send CancelOrder request 2 fail\uFF1ADUV TCP send error")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] send QueryAccountInfo request 3 fail\uFF1ADUV TCP send error")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] Send QueryHisOrder request 55 fail\uFF1ADUV TCP send error")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] Query HisOrder Request param err")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] Send QueryOrderItem request 4 fail\uFF1ADUV TCP send error")), 1);
}

TEST_F(OrderFixture, UnconvertibleOrderRecordsAreOnlyLogged)
{
    connectAndLogIn();
    // An activation record handed to the deactivation slot, and plain values.
    sendOrder(&CDuvSendSession::inInActiveOrderSlot, STActiveOrderRequest{"O", kClient, kClient, "I", ""});
    onSendThread([this] { send->inAddOrderSlot(QVariant(42)); });
    onSendThread([this] { send->inQuoteRequestSlot(QVariant(QStringLiteral("x"))); });
    ASSERT_TRUE(waitUntil([&] {
        return log.count(QStringLiteral("[CDuvSendSession] Failed to convert inQuoteRequestSlot parameters")) == 1;
    }));
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] Failed to convert InActiveOrderRequest parameters")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] Failed to convert AddOrderRequest parameters")), 1);
    // No frame and no request id: the next order is request 2, right after the login.
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 0, 1, 20000));
    ASSERT_TRUE(gateway.peer().waitForFramesOf(DuvMsgId::MSG_ID_ADD_ORDER, 1));
    EXPECT_EQ(gateway.peer().frameCount(), 2u);
    EXPECT_EQ(gateway.peer().framesOf(DuvMsgId::MSG_ID_ADD_ORDER)[0].requestId(), 2u);
    EXPECT_TRUE(named("DUVErrMsg").isEmpty());
}

} // namespace

// Seeded book orders answer today's query after the scripted list and can be
// changed, activated, filled and cancelled; the scripted ones are only shown.
TEST_F(OrderFixture, SeededBookOrdersAreServedAndScriptedOnesRefused)
{
    connectAndLogIn();
    gateway.setAutoFill(false);
    gateway.setTodayOrders(kAccount, SandboxGateway::makeOrders(kAccount, 1));  // "H0000001"
    QStringList seeded;
    for (auto o : SandboxGateway::statusOrders(kAccount)) {
        o.clientId = kClient;
        seeded << QString::fromStdString(gateway.seedBookOrder(o));
    }
    const auto conditional = SandboxGateway::conditionalOrders(kAccount);
    gateway.seedBookOrder(SandboxGateway::bboGroupPartner(conditional[2], 19990));
    for (const auto& o : conditional)
        seeded << QString::fromStdString(gateway.seedBookOrder(o));

    emit send->inQueryOrderItemSignal(kAccount, kClient);
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER));
    const auto today = recordOf<STOrderItems>(got->of(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER).first());
    ASSERT_EQ(today.orderItems.size(), 1 + 9 + 1 + 6);
    EXPECT_EQ(today.orderItems[0].orderNo, "H0000001");
    // The nine status groups: status and instruction1 as the filter reads them.
    const int statuses[] = {-1, 1, 2, 3, 4, 5, 6, 6, 6};
    const int marks[] = {0, 0, 0, 0, 0, 0, 0, 0x8000000, 0x1000000};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const auto& item = today.orderItems[1 + i];
        EXPECT_EQ(item.orderNo, seeded[i]);
        EXPECT_EQ(item.status, statuses[i]);
        EXPECT_EQ(item.instruction1, marks[i]);
    }
    EXPECT_EQ(today.orderItems[4].filled, 2);  // partly filled
    EXPECT_EQ(today.orderItems[7].instruction & 0x20, 0x20);  // inactive limit
    EXPECT_EQ(today.orderItems[8].algoInstruction.type, 1);
    // The partner comes first and shares the BBO's group; then types 1 to 6.
    EXPECT_EQ(today.orderItems[10].algoInstruction.type, 3);
    EXPECT_EQ(today.orderItems[10].price, 19990);
    for (int type = 1; type <= 6; ++type) {
        SCOPED_TRACE(type);
        const auto& item = today.orderItems[10 + type];
        EXPECT_EQ(item.algoInstruction.type, type);
        const bool bracket = type == 3 || type == 6;
        EXPECT_EQ(item.status, bracket ? 2 : 6);
        if (bracket)
            EXPECT_EQ(item.price, item.algoInstruction.stopGain);
    }
    EXPECT_EQ(today.orderItems[13].algoInstruction.group, today.orderItems[10].algoInstruction.group);
    EXPECT_EQ(today.orderItems[13].algoInstruction.group, std::string("BBO-") + kAccount);
    // A buy BBO: profit below the price, loss above.
    EXPECT_LT(today.orderItems[13].algoInstruction.stopGain, 20000);
    EXPECT_GT(today.orderItems[13].algoInstruction.stopLoss, 20000);

    // A seeded SO changes; the scripted order refuses change and cancel.
    STChangeOrderRequest change;
    change.runner = kClient;
    change.clientId = kClient;
    change.orderNo = seeded[9];
    change.price = 20001;
    change.quantity = 2;
    sendOrder(&CDuvSendSession::inChangeOrderSlot, change);
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 1));
    EXPECT_EQ(orderPushes()[0].orderNo, seeded[9]);
    EXPECT_EQ(orderPushes()[0].price, 20001);
    change.orderNo = "H0000001";
    sendOrder(&CDuvSendSession::inChangeOrderSlot, change);
    sendOrder(&CDuvSendSession::inCancelOrderSlot, STCancelOrderRequest{kClient, kClient, "H0000001", "I", ""});
    ASSERT_TRUE(waitForCount("DUVErrMsg", 2));
    for (const auto& err : named("DUVErrMsg"))
        EXPECT_EQ(recordOf<STOrderInfo>(err).errcode, SandboxGateway::kUnknownOrder);

    // The inactive one activates; the partly filled one fills up.
    sendOrder(&CDuvSendSession::inActiveOrderSlot, STActiveOrderRequest{seeded[6], kClient, kClient, "I", ""});
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 2));
    EXPECT_EQ(orderPushes()[1].status, 2);
    ASSERT_TRUE(gateway.fillOrder(seeded[3].toStdString(), -1));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 3));
    EXPECT_EQ(orderPushes()[2].status, 4);
    EXPECT_EQ(orderPushes()[2].filled, 4);

    // The cancel control: a push with status 5, once; then a change is refused
    // as finished, and finished or unknown orders are not cancelled.
    ASSERT_TRUE(gateway.cancelBookOrder(seeded[2].toStdString()));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 4));
    EXPECT_EQ(orderPushes()[3].orderNo, seeded[2]);
    EXPECT_EQ(orderPushes()[3].status, 5);
    for (const QString& no : {seeded[2], seeded[4], QString("H0000001")})
        EXPECT_FALSE(gateway.cancelBookOrder(no.toStdString())) << no.toStdString();
    change.orderNo = seeded[2];
    sendOrder(&CDuvSendSession::inChangeOrderSlot, change);
    ASSERT_TRUE(waitForCount("DUVErrMsg", 3));
    EXPECT_EQ(recordOf<STOrderInfo>(named("DUVErrMsg")[2]).errcode, SandboxGateway::kOrderFinished);
}
