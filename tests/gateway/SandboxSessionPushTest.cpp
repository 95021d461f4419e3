// Every session of a client hears its pushes, whichever road it logged in
// by: the terminal's own road (a login at the customer centre, then the
// session verified on the gateway) as well as the gateway's own login. The
// fills the market makes later reach each session; a session that logs out
// or whose connection closes is forgotten.
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "DuvMsgId.h"
#include "DuvParseMsg.h"
#include "DuvPkg.h"
#include "DuvSendSession.h"
#include "DuvSession.h"
#include "GatewayTestSupport.h"
#include "MsgPkg.h"
#include "OrderFixture.h"
#include "SandboxCustomerCenter.h"
#include "SandboxGateway.h"
#include "ScriptedUsers.h"
#include "SocketClient.h"
#include "TestSupport.h"
#include "ccs.pb.h"

namespace {

using testsupport::waitUntil;

constexpr char kClient[] = "C1001";
constexpr char kPassword[] = "Pw-S3cret!x";
constexpr char kAccount[] = "ACC-01";
constexpr char kSymbol[] = "HSIZ6";

// A login at the customer centre over a connection of its own, packed as
// the terminal packs it: the session id, empty when refused.
std::string logInAtCustomerCentre(const sandbox::SandboxCustomerCenter& ccs)
{
    STLoginReq req;
    req.account = QString::fromLatin1(kClient);
    req.password = QString::fromLatin1(kPassword);
    req.appVersion = QStringLiteral("1.0.0");
    STMsgPkg pkg;
    uint32_t id = 0;
    if (!CDuvPkg::PkgLogin(req, &pkg, &id))
        return std::string();
    const std::string bytes = frameBytes(pkg);
    CSocketClient client;
    client.setRecvTimeout(5000);
    if (!client.connectServer(QStringLiteral("127.0.0.1"), ccs.port())
        || client.sendData(bytes.data(), int(bytes.size())) != int(bytes.size()))
        return std::string();
    std::string reply;
    char buffer[4096];
    while (reply.size() < size_t(kCommHeadSize) || reply.size() < readCommHead(reply.data()).msgLen) {
        const int n = client.recvData(buffer, sizeof buffer);
        if (n <= 0)
            return std::string();
        reply.append(buffer, size_t(n));
    }
    const STCommHead head = readCommHead(reply.data());
    CCS::LoginRsp rsp;
    if (head.result != 'Y' || !rsp.ParseFromString(reply.substr(kCommHeadSize, head.msgLen - kCommHeadSize)))
        return std::string();
    return rsp.sessioninfo().sessionid();
}

// One terminal's gateway link: the real send, receive and parse workers.
struct Link
{
    std::unique_ptr<CDuvSession> session;
    std::unique_ptr<OutcomeCollector> got;

    Link()
    {
        session = std::make_unique<CDuvSession>(nullptr, std::make_unique<ManualReconnectTimer>());
        got = std::make_unique<OutcomeCollector>(session->getDuvParseMsg());
    }
    ~Link()
    {
        got.reset();
        session.reset();
    }
    CDuvSendSession* send() const { return session->getDuvSendSession(); }
    template <class F>
    void onSendThread(F f)
    {
        QMetaObject::invokeMethod(send(), f, Qt::QueuedConnection);
    }
    int trades() const { return got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).size(); }
    // The last push of the order, or status -9 when none came.
    int lastStatusOf(const QString& orderNo) const
    {
        int status = -9;
        for (const Outcome& o : got->of(DuvMsgId::MSG_ID_PUSH_ORDER)) {
            if (o.signal != "AddOrder")
                continue;
            const auto info = recordOf<STOrderInfo>(o);
            if (info.orderNo == orderNo)
                status = info.status;
        }
        return status;
    }
};

struct SandboxSessionPush : ::testing::Test
{
    LogCapture log;
    sandbox::SandboxGateway gateway;
    sandbox::SandboxCustomerCenter ccs;
    std::atomic<double> market{20000};

    void SetUp() override
    {
        sandbox::GatewayAccount g;
        g.account = kClient;
        g.password = kPassword;
        gateway.addAccount(g);
        sandbox::CcsAccount c;
        c.account = kClient;
        c.password = kPassword;
        ccs.addAccount(c);
        sandbox::linkPeers(gateway, ccs);
        sandbox::SandboxAccountFigures hkd;
        hkd.clientId = kClient;
        hkd.account = kAccount;
        hkd.cashBalance = 1000000;
        gateway.addTradingAccount(hkd);
        // The market rule of the sandbox program: a limit order works until
        // the market reaches its price.
        ordertest::fillAtMarket(gateway, kSymbol, market);
        ASSERT_TRUE(gateway.start());
        ASSERT_TRUE(ccs.start());
    }

    // The terminal's road: a session opened at the customer centre, the
    // link connected to the gateway and the session verified there.
    void openByVerification(Link& link)
    {
        const std::string sessionId = logInAtCustomerCentre(ccs);
        ASSERT_FALSE(sessionId.empty());
        const int open = gateway.peer().openConnectionCount();
        ASSERT_TRUE(link.session->startUp());
        link.session->connectDuv(gateway.host(), gateway.port());
        ASSERT_TRUE(link.got->waitForStatuses(1));
        ASSERT_TRUE(link.got->statuses.last());
        ASSERT_TRUE(gateway.peer().waitForOpenConnections(open + 1));
        link.onSendThread([&link, sessionId] {
            link.send()->inVerifySessionSlot(kClient, QString::fromStdString(sessionId), QStringLiteral("DUV1"));
        });
        ASSERT_TRUE(link.got->waitFor(DuvMsgId::MSG_ID_VERIFY_SESSION));
        ASSERT_TRUE(recordOf<STErrResponse>(link.got->of(DuvMsgId::MSG_ID_VERIFY_SESSION).last()).result);
    }
    // The gateway's own login on the link.
    void openByLogin(Link& link, const char* client = kClient)
    {
        const int open = gateway.peer().openConnectionCount();
        ASSERT_TRUE(link.session->startUp());
        link.session->connectDuv(gateway.host(), gateway.port());
        ASSERT_TRUE(link.got->waitForStatuses(1));
        ASSERT_TRUE(gateway.peer().waitForOpenConnections(open + 1));
        STLoginReq req;
        req.account = client;
        req.password = kPassword;
        link.onSendThread([&link, req] { link.send()->inLoginSlot(QVariant::fromValue(req)); });
        ASSERT_TRUE(link.got->waitFor(DuvMsgId::MSG_ID_LOGIN));
        ASSERT_TRUE(recordOf<STLoginInfo>(link.got->of(DuvMsgId::MSG_ID_LOGIN).first()).result);
    }
    // A buy below the market sent on the link: it works; its number.
    QString restingBuy(Link& link, double price)
    {
        const STAddOrderRequest r = ordertest::orderRequest(kSymbol, 0, 2, price);
        const size_t before = gateway.bookOrders().size();
        link.onSendThread([&link, r] { link.send()->inAddOrderSlot(QVariant::fromValue(r)); });
        EXPECT_TRUE(waitUntil([&] { return gateway.bookOrders().size() > before; }));
        const sandbox::SandboxOrder booked = gateway.bookOrders().back();
        EXPECT_EQ(booked.status, "2");
        return QString::fromStdString(booked.orderNo);
    }
    // A bracket sent on the link as the order inputs send one: the entry
    // (a limit, side 0) and its attached take-profit and stop (side 1);
    // the book numbers of both.
    std::pair<QString, QString> bracket(Link& link, const QString& group, double entry, double profit, double loss)
    {
        STAddOrderRequest e = ordertest::orderRequest(kSymbol, 0, 1, entry);
        e.instruction1 = 0x8000000;
        e.algocommand = QStringLiteral("{\"Group\":\"%1\",\"Trigger\":1,\"Type\":\"BBO\"}").arg(group);
        STAddOrderRequest a = e;
        a.orderType = 1;
        a.price = profit;
        a.algocommand = QStringLiteral("{\"Group\":\"%1\",\"StopGain\":%2,\"StopLoss\":%3,\"Toler\":2,"
                                       "\"Trigger\":0,\"Type\":\"BBO\"}")
                            .arg(group)
                            .arg(profit)
                            .arg(loss);
        const size_t before = gateway.bookOrders().size();
        link.onSendThread([&link, e, a] {
            link.send()->inAddOrderSlot(QVariant::fromValue(e));
            link.send()->inAddOrderSlot(QVariant::fromValue(a));
        });
        EXPECT_TRUE(waitUntil([&] { return gateway.bookOrders().size() >= before + 2; }));
        const std::vector<sandbox::SandboxOrder> book = gateway.bookOrders();
        if (book.size() < before + 2)
            return {};
        return {QString::fromStdString(book[before].orderNo), QString::fromStdString(book[before + 1].orderNo)};
    }
    std::string bookStatus(const QString& no) const
    {
        for (const sandbox::SandboxOrder& o : gateway.bookOrders())
            if (o.orderNo == no.toStdString())
                return o.status;
        return "?";
    }
    double bookAverage(const QString& no) const
    {
        for (const sandbox::SandboxOrder& o : gateway.bookOrders())
            if (o.orderNo == no.toStdString())
                return o.avgPrice;
        return -1;
    }

    // The market falls through the price and the gateway matches.
    void marketReaches(double price)
    {
        market = price - 5;
        gateway.matchWorkingOrders();
    }
};

// Two sessions opened by the terminal's road (and one by the gateway's own
// login): each hears the order one of them sent, the fill the market makes
// later, the position and the funds.
TEST_F(SandboxSessionPush, EverySessionOfTheClientHearsTheMarketsLaterFill)
{
    const struct
    {
        const char* name;
        bool secondByLogin;
    } cases[] = {
        {"both verified", false},
        {"the second logged in at the gateway", true},
    };
    double price = 19990;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        market = 20000;
        Link first;
        Link second;
        openByVerification(first);
        if (c.secondByLogin)
            openByLogin(second);
        else
            openByVerification(second);
        const QString no = restingBuy(first, price);
        ASSERT_TRUE(second.got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER)) << "the other session sees the order";
        EXPECT_EQ(second.lastStatusOf(no), 2);
        EXPECT_EQ(first.trades(), 0);

        marketReaches(price);
        for (Link* link : {&first, &second}) {
            ASSERT_TRUE(link->got->waitFor(DuvMsgId::MSG_ID_PUSH_TRANS_INFO)) << "the market's fill";
            ASSERT_TRUE(waitUntil([&] { return link->lastStatusOf(no) == 4; })) << "the order filled";
            ASSERT_TRUE(link->got->waitFor(DuvMsgId::MSG_ID_PUSH_POSITION_INFO));
            ASSERT_TRUE(link->got->waitFor(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO));
            EXPECT_EQ(link->trades(), 1);
        }
        price -= 10;
    }
}

// A session that logs out, or whose connection closes, is forgotten: the
// gateway holds no entry for it and the next fill goes to the live session
// only; sessions that come and go leave nothing behind.
TEST_F(SandboxSessionPush, AnEndedSessionIsForgotten)
{
    Link live;
    openByVerification(live);
    ASSERT_EQ(gateway.sessionConnections(kClient).size(), 1u);

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        market = 20000;
        auto passing = std::make_unique<Link>();
        openByVerification(*passing);
        EXPECT_EQ(gateway.sessionConnections(kClient).size(), 2u);
        if (round % 2 == 0) {
            // Its link goes down (the terminal quits, the network breaks).
            passing.reset();
        } else {
            // It logs out and keeps its connection a while.
            const QString sessionId = QString::fromStdString(gateway.sessionOf(kClient));
            passing->onSendThread([p = passing.get(), sessionId] { p->send()->inLogoutSlot(kClient, sessionId); });
            ASSERT_TRUE(passing->got->waitFor(DuvMsgId::MSG_ID_LOGOUT));
        }
        ASSERT_TRUE(waitUntil([&] { return gateway.sessionConnections(kClient).size() == 1u; }))
            << "the ended session is still held";
        const QString no = restingBuy(live, 19990 - round);
        marketReaches(19990 - round);
        ASSERT_TRUE(waitUntil([&] { return live.lastStatusOf(no) == 4; }));
        if (passing)
            EXPECT_EQ(passing->trades(), 0) << "a logged-out session hears nothing more";
        // The next round counts the gateway's connections: this round's
        // closes first.
        passing.reset();
        ASSERT_TRUE(gateway.peer().waitForOpenConnections(1));
    }
    EXPECT_EQ(gateway.sessionConnections(kClient).size(), 1u);
}

// A fill of an order whose client has no session open reaches no one
// else's session (the newest connection is another client's): it is booked,
// and the client's next query shows it. Once the client has a session the
// fill reaches it, and still no other client.
TEST_F(SandboxSessionPush, AFillReachesItsOwnClientOnly)
{
    constexpr char kOther[] = "C2002";
    sandbox::GatewayAccount g;
    g.account = kOther;
    g.password = kPassword;
    gateway.addAccount(g);
    const auto seeded = [&] {
        sandbox::SandboxOrder o;
        o.account = kAccount;
        o.clientId = kClient;
        o.symbol = kSymbol;
        o.quantity = 1;
        o.price = 19000;
        return gateway.seedBookOrder(o);
    };
    // The sandbox program's gateway: a link that holds no session at all
    // hears nothing either.
    gateway.setBareLinkPushes(false);
    Link bare;
    ASSERT_TRUE(bare.session->startUp());
    bare.session->connectDuv(gateway.host(), gateway.port());
    ASSERT_TRUE(bare.got->waitForStatuses(1));
    ASSERT_TRUE(gateway.peer().waitForOpenConnections(1));
    EXPECT_FALSE(gateway.fillOrder(seeded(), -1));

    Link other;
    openByLogin(other, kOther);
    ASSERT_EQ(gateway.sessionConnections(kClient).size(), 0u);

    const std::string unheard = seeded();
    EXPECT_FALSE(gateway.fillOrder(unheard, -1)) << "no session of the client took it";
    EXPECT_EQ(gateway.positions().size(), 1u) << "booked all the same";

    Link own;
    openByLogin(own);
    const std::string heard = seeded();
    EXPECT_TRUE(gateway.fillOrder(heard, -1));
    ASSERT_TRUE(own.got->waitFor(DuvMsgId::MSG_ID_PUSH_TRANS_INFO));
    ASSERT_TRUE(waitUntil([&] { return own.lastStatusOf(QString::fromStdString(heard)) == 4; }));
    EXPECT_EQ(own.lastStatusOf(QString::fromStdString(unheard)), -9) << "the earlier fill was not pushed to it";
    emit own.send()->inQueryTodayTransItemSignal(kAccount, kClient);
    ASSERT_TRUE(own.got->waitFor(DuvMsgId::MSG_ID_QUERY_TODAY_TRANS));
    EXPECT_EQ(recordOf<STTransItems>(own.got->of(DuvMsgId::MSG_ID_QUERY_TODAY_TRANS).first()).transItems.size(), 3)
        << "the query shows every fill";
    // The other client's session heard nothing of either (its own login
    // reply aside); its link is still open and would have taken them.
    EXPECT_EQ(other.got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).size(), 0);
    EXPECT_EQ(other.got->of(DuvMsgId::MSG_ID_PUSH_ORDER).size(), 0);
    EXPECT_EQ(other.got->of(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO).size(), 0);
    EXPECT_EQ(bare.got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).size(), 0);
}

// A bracket at the market: its entry fills as any limit does (at once when
// marketable, else when the market comes to it); its attached order works
// only once the entry filled, then fills at its take-profit (a limit) or
// at the market when the market's price reaches its stop, whichever comes
// first, and nothing more. Both sessions hear each fill.
TEST_F(SandboxSessionPush, ABracketFillsItsEntryThenItsTakeProfitOrItsStop)
{
    struct Step
    {
        double market;
        const char* entry;     // the entry's status after the gateway matched
        const char* attached;  // the attached order's
    };
    const struct
    {
        const char* name;
        double entry;
        std::vector<Step> path;
        double attachedFill;  // the attached order's fill price
    } cases[] = {
        {"marketable entry, then the take-profit",
         20010,
         {{20000, "4", "2"}, {20090, "4", "2"}, {20105, "4", "4"}, {19800, "4", "4"}},
         20105},
        {"resting entry, then the stop",
         19950,
         {{19960, "4", "2"}, {19899, "4", "4"}, {20200, "4", "4"}},
         19899},
    };
    Link first;
    Link second;
    openByVerification(first);
    openByVerification(second);
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        market = 20000;
        const int firstTrades = first.trades();
        const int secondTrades = second.trades();
        const std::pair<QString, QString> numbers =
            bracket(first, QStringLiteral("{G%1}").arg(round++), c.entry, 20100, 19900);
        const QString entry = numbers.first;
        const QString attached = numbers.second;
        ASSERT_FALSE(attached.isEmpty());
        if (c.entry < market) {
            EXPECT_EQ(bookStatus(entry), "2") << "a resting entry works";
            // Past the take-profit while the entry works: the attached
            // order waits for its entry.
            market = 20150;
            gateway.matchWorkingOrders();
            EXPECT_EQ(bookStatus(attached), "2");
            market = c.entry;  // the market comes to the entry
            gateway.matchWorkingOrders();
        }
        for (const Step& step : c.path) {
            market = step.market;
            gateway.matchWorkingOrders();
            EXPECT_EQ(bookStatus(entry), step.entry) << step.market;
            EXPECT_EQ(bookStatus(attached), step.attached) << step.market;
        }
        EXPECT_DOUBLE_EQ(bookAverage(attached), c.attachedFill);
        for (Link* link : {&first, &second}) {
            ASSERT_TRUE(waitUntil([&] { return link->lastStatusOf(attached) == 4; })) << "the attached fill heard";
            EXPECT_EQ(link->lastStatusOf(entry), 4);
        }
        EXPECT_EQ(first.trades(), firstTrades + 2) << "one fill each, no more";
        EXPECT_TRUE(waitUntil([&] { return second.trades() == secondTrades + 2; }));
        for (const sandbox::SandboxPosition& p : gateway.positions())
            EXPECT_EQ(p.quantity, 0) << "the bracket leaves the account flat";
    }
}

} // namespace
