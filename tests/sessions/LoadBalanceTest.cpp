// The load-balancer client against the sandbox load balancer on 127.0.0.1:
// the reply shapes, bad and missing replies, the retry loop and the logout.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>

#include <memory>

#include "BaseConfig.h"
#include "LoadBalanceSession.h"
#include "SandboxLoadBalancer.h"
#include "SessionInfo.h"
#include "SessionsTestSupport.h"
#include "TestSupport.h"
#include "ThreadStateRegistry.h"

namespace {

using testsupport::waitUntil;
using Reply = sandbox::SandboxLoadBalancer::Reply;

constexpr int kRecvTimeoutMs = 1500;
constexpr int kSilentBoundMs = 2 * kRecvTimeoutMs + 3000;

// The sandbox applies a refusal on its own thread: true once a connect to
// the port is refused.
bool refusesConnections(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return !probe.waitForConnected(500);
}

struct LbFixture : ::testing::Test
{
    LogCapture log;
    sandbox::SandboxLoadBalancer lb;
    std::unique_ptr<CLoadBalanceSession> session;
    QObject receiver;
    QList<bool> statuses;
    QList<LoadBalanceInfo> records;

    void SetUp() override
    {
        ASSERT_TRUE(lb.start());
        session = std::make_unique<CLoadBalanceSession>();
        session->setServerAddress(lb.host(), lb.port());
        CLoadBalanceSession::Timing t;
        t.retryPauseMs = 100;
        // Long enough for the sandbox's thread to answer on a loaded machine;
        // the silent cases below wait this long once or twice.
        t.recvTimeoutMs = kRecvTimeoutMs;
        session->setTiming(t);
        QObject::connect(session.get(), &CLoadBalanceSession::outConnectLoadBalanceStatusChangedSignal, &receiver,
                         [this](bool ok) { statuses.append(ok); });
        QObject::connect(session.get(), &CLoadBalanceSession::outRecvLoadBalanceInfoSignal, &receiver,
                         [this](QVariant v) { records.append(v.value<LoadBalanceInfo>()); });
    }
    void TearDown() override
    {
        session.reset();
        lb.stop();
    }
    void startUp()
    {
        session->startUp();
        ASSERT_TRUE(waitUntil([&] { return !statuses.isEmpty(); }));
    }
    // One address exchange; true when a record came back.
    bool exchange()
    {
        const int before = records.size();
        emit session->inGetDataFromLoadBalanceSignal();
        return waitUntil([&] { return records.size() > before; });
    }
};

TEST_F(LbFixture, ThreadStartConnectsOnce)
{
    startUp();
    EXPECT_EQ(statuses, QList<bool>{true});
    EXPECT_TRUE(lb.waitForAccepted(1));
    EXPECT_EQ(CThreadStateRegistry::instance()->getState(ThreadSlot::LoadBalance), 0);
    // The session thread reports the link before it writes its log line.
    const QString line =
        QStringLiteral("[CLoadBalanceSession] Connect LoadBalance server(ip:127.0.0.1,port:%1) success").arg(lb.port());
    EXPECT_TRUE(waitUntil([&] { return log.text().contains(line); }));
}

TEST_F(LbFixture, ReplyShapesThatCarryTheAddresses)
{
    startUp();
    sandbox::LbAddresses noSlow;
    noSlow.klineSlow.clear();
    std::string noSlowJson = sandbox::SandboxLoadBalancer::jsonOf(noSlow);
    noSlowJson.erase(noSlowJson.find("\"klineSlow\":\"\","), std::string("\"klineSlow\":\"\",").size());
    const std::string json = sandbox::SandboxLoadBalancer::jsonOf(sandbox::LbAddresses());

    const struct
    {
        const char* name;
        Reply reply;
        std::vector<std::string> raw;
        bool slowMissing;
    } cases[] = {
        {"bare JSON", Reply::BareJson, {}, false},
        {"JSON on the second line", Reply::HeaderThenJson, {}, false},
        {"first line without status, JSON in a second send", Reply::SplitFirstLine, {}, false},
        {"empty first line", Reply::Raw, {"\r\n" + json}, false},
        {"three lines", Reply::Raw, {"head\r\n" + json + "\r\ntail"}, false},
        {"bare JSON and one line break", Reply::Raw, {json + "\r\n"}, false},
        {"no klineSlow", Reply::Raw, {noSlowJson}, true},
    };
    const BaseConfig* config = BaseConfig::instance();
    for (const auto& c : cases) {
        if (c.reply == Reply::Raw)
            lb.setRawReply(c.raw);
        else
            lb.setReply(c.reply);
        ASSERT_TRUE(exchange()) << c.name;
        const LoadBalanceInfo r = records.last();
        EXPECT_TRUE(r.valid) << c.name;
        EXPECT_EQ(r.duvIp, "127.0.0.1") << c.name;
        EXPECT_EQ(r.duvPort, 9101) << c.name;
        EXPECT_EQ(r.quotePort, 9102) << c.name;
        EXPECT_EQ(r.klineFastPort, 9103) << c.name;
        EXPECT_EQ(r.klineSlowIp, c.slowMissing ? QString() : QStringLiteral("127.0.0.1")) << c.name;
        EXPECT_EQ(r.klineSlowPort, c.slowMissing ? 0 : 9104) << c.name;
        EXPECT_EQ(r.klineRealtimePort, 9105) << c.name;  // "klineRealtime" on this road
        EXPECT_EQ(r.productMasterPort, 9106) << c.name;
        EXPECT_EQ(r.wanIp, "203.0.113.7") << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.mode, 0) << c.name;
        // These two come from the local configuration on this road.
        EXPECT_EQ(r.klineFileIp, config->getKlineFileIp()) << c.name;
        EXPECT_EQ(r.hisTickerPort, config->getHisTickPort()) << c.name;
    }
    // Every exchange ends closed and the next one connects again.
    EXPECT_EQ(lb.loginRequestCount(), int(std::size(cases)));
    EXPECT_EQ(lb.acceptedCount(), int(std::size(cases)));
    EXPECT_EQ(statuses, QList<bool>{true});
    EXPECT_EQ(log.count("[CLoadBalanceSession] GetBalance:"), int(std::size(cases)) + 1);  // the split reply is logged twice
}

TEST_F(LbFixture, GarbageGivesAnInvalidRecord)
{
    startUp();
    lb.setReply(Reply::Garbage);
    ASSERT_TRUE(exchange());
    EXPECT_FALSE(records.last().valid);
    EXPECT_EQ(log.count("[CLoadBalanceSession] ParseError error:"), 1);
}

TEST_F(LbFixture, NoUsableReplyGivesNoRecordAndClosesTheSocket)
{
    startUp();
    const struct
    {
        const char* name;
        Reply reply;
        std::vector<std::string> raw;
        const char* line;
    } cases[] = {
        {"no answer", Reply::NoAnswer, {}, "[CLoadBalanceSession] LoadBalance Recv err"},
        {"closed", Reply::Close, {}, "[CLoadBalanceSession] LoadBalance Recv err"},
        {"empty text", Reply::Raw, {std::string("\0{\"status\":0}", 13)}, "[CLoadBalanceSession] vtJson size = 0"},
        {"second receive times out", Reply::Raw, {"no json here"}, "[CLoadBalanceSession] LoadBalance Recv err"},
    };
    int expectedRecvErr = 0;
    for (const auto& c : cases) {
        if (c.reply == Reply::Raw)
            lb.setRawReply(c.raw);
        else
            lb.setReply(c.reply);
        const QString line = QString::fromLatin1(c.line);
        const int before = log.count(line);
        QElapsedTimer clock;
        clock.start();
        emit session->inGetDataFromLoadBalanceSignal();
        // Bounded by at most two receive time-outs, never a hang.
        EXPECT_TRUE(waitUntil([&] { return log.count(line) == before + 1; }, kSilentBoundMs)) << c.name;
        EXPECT_LT(clock.elapsed(), kSilentBoundMs) << c.name;
        expectedRecvErr += QString::fromLatin1(c.line).contains("Recv err") ? 1 : 0;
    }
    EXPECT_TRUE(records.isEmpty());
    EXPECT_EQ(log.count("[CLoadBalanceSession] LoadBalance Recv err"), expectedRecvErr);
    // Still usable afterwards.
    lb.setReply(Reply::BareJson);
    ASSERT_TRUE(exchange());
    EXPECT_TRUE(records.last().valid);
}

TEST_F(LbFixture, RetryLoopEndsOnceAddressesAreAccepted)
{
    lb.setRefusing(true);
    ASSERT_TRUE(waitUntil([&] { return refusesConnections(lb.port()); }));
    startUp();
    EXPECT_EQ(statuses, QList<bool>{false});
    // As the session manager does: a failed connect is answered by a reconnect.
    emit session->inReconnectionLoadBalanceSignal();
    ASSERT_TRUE(waitUntil([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses.last(), false);

    LoadBalanceInfo accepted;
    accepted.valid = true;
    accepted.duvIp = "10.0.0.1";
    CSessionInfo::instance()->setServerInfo(accepted);
    emit session->inReconnectionLoadBalanceSignal();
    ASSERT_TRUE(waitUntil([&] { return log.count("stop reconnecting LoadBalance server") == 1; }));
    // The slot ended there: no further attempt, no status.
    QTest::qWait(50);
    EXPECT_EQ(statuses.size(), 2);
}

TEST_F(LbFixture, ExchangeGivesUpAfterItsConnectAttempts)
{
    lb.setRefusing(true);
    ASSERT_TRUE(waitUntil([&] { return refusesConnections(lb.port()); }));
    startUp();
    QElapsedTimer clock;
    clock.start();
    emit session->inGetDataFromLoadBalanceSignal();
    ASSERT_TRUE(waitUntil([&] { return statuses.size() == 2; }));
    EXPECT_FALSE(statuses.last());
    EXPECT_GE(clock.elapsed(), 350);  // four attempts, a pause after each
    EXPECT_TRUE(records.isEmpty());
}

TEST_F(LbFixture, AKeptConnectionClosedByTheBalancerIsOpenedAgain)
{
    // The connection of the thread start stays open for the exchange; the
    // load balancer closes it meanwhile (here: it restarts).
    startUp();
    ASSERT_TRUE(lb.waitForAccepted(1));
    const quint16 port = lb.port();
    lb.stop();
    ASSERT_TRUE(lb.start(port));

    ASSERT_TRUE(exchange());
    EXPECT_TRUE(records.last().valid);
    EXPECT_EQ(log.count("[CLoadBalanceSession] Kept connection closed by LoadBalance server, connect again"), 1);
    EXPECT_EQ(log.count("[CLoadBalanceSession] LoadBalance Recv err"), 0);
    EXPECT_EQ(statuses, QList<bool>{true});

    // A connection made by the exchange itself is not tried twice: a closed
    // reply ends that exchange.
    lb.setReply(Reply::Close);
    const int logins = lb.loginRequestCount();
    emit session->inGetDataFromLoadBalanceSignal();
    ASSERT_TRUE(waitUntil([&] { return log.count("[CLoadBalanceSession] LoadBalance Recv err") == 1; }));
    EXPECT_EQ(lb.loginRequestCount(), logins + 1);
}

TEST_F(LbFixture, LogoutExchange)
{
    startUp();
    QMetaObject::invokeMethod(session.get(), "inLogoutLoadBalanceSrvSlot", Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return lb.logoutRequestCount() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return log.count("[CLoadBalanceSession] Recv logout rsp success") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses, (QList<bool>{true, true}));
    const std::string request = lb.requests().front();
    EXPECT_EQ(request.size(), 128u);
    EXPECT_EQ(request.substr(0, 8), "logout\r\n");
    EXPECT_EQ(request.find_first_not_of('\0', 8), std::string::npos);
}

} // namespace
