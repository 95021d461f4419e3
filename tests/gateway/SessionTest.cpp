// The gateway link's supervision against a sandbox gateway on 127.0.0.1:
// link-up, losses, the reconnect schedule (driven by hand through an
// injected timer), a bad frame header taken as a loss, a change of address
// while connected, and shut-down with threads that are busy.
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "DuvMsgId.h"
#include "DuvParseMsg.h"
#include "DuvSendSession.h"
#include "DuvSession.h"
#include "GatewayTestSupport.h"
#include "SandboxGateway.h"
#include "TestSupport.h"
#include "ThreadStateRegistry.h"

namespace {

using testsupport::waitUntil;

struct SessionFixture : ::testing::Test
{
    LogCapture log;
    sandbox::SandboxGateway gateway;
    ManualReconnectTimer* timer = nullptr;  // owned by the session
    std::unique_ptr<CDuvSession> session;
    std::unique_ptr<OutcomeCollector> got;

    void SetUp() override
    {
        ASSERT_TRUE(gateway.start());
        auto t = std::make_unique<ManualReconnectTimer>();
        timer = t.get();
        session = std::make_unique<CDuvSession>(nullptr, std::move(t));
        got = std::make_unique<OutcomeCollector>(session->getDuvParseMsg());
        ASSERT_TRUE(session->startUp());
    }
    void TearDown() override
    {
        got.reset();
        session.reset();
    }

    void connectUp()
    {
        session->connectDuv(gateway.host(), gateway.port());
        ASSERT_TRUE(got->waitForStatuses(1));
        ASSERT_TRUE(got->statuses.last());
        // The client's connect completes before the gateway has accepted it.
        ASSERT_TRUE(gateway.peer().waitForOpenConnections(1));
    }
    // Fires the pending retry and waits for its outcome (and, when the link
    // came up, for the gateway's side of it).
    bool fireAndWait()
    {
        const int before = got->statuses.size();
        EXPECT_TRUE(timer->active);
        timer->fire();
        if (!got->waitForStatuses(before + 1))
            return false;
        return !got->statuses.last() || gateway.peer().waitForOpenConnections(1);
    }
    QString reconnectLine(int n) const
    {
        return QStringLiteral("[CDuvSession] Reconnect to DUV for the %1th time. DuvIp(127.0.0.1) DuvPort(%2)")
            .arg(n)
            .arg(gateway.port());
    }
    bool pushArrives(int total)
    {
        if (!gateway.pushLoginSession({"S-PUSH", "C1", 1, 0, 1800}))
            return false;
        return got->waitFor(DuvMsgId::MSG_ID_PUSH_LOGIN_SESSION, total);
    }
};

TEST_F(SessionFixture, FirstLinkUpStartsReceivingWithoutResend)
{
    connectUp();
    EXPECT_TRUE(pushArrives(1));
    EXPECT_EQ(got->statuses, QList<bool>{true});
    EXPECT_EQ(got->resendCount, 0);
    EXPECT_TRUE(timer->requested.empty());
    EXPECT_TRUE(waitUntil([] {
        const auto* reg = CThreadStateRegistry::instance();
        return reg->getState(ThreadSlot::GatewaySend) == 0 && reg->getState(ThreadSlot::GatewayParse) == 0
               && reg->getState(ThreadSlot::GatewayReceive) == 0;
    }));
    EXPECT_EQ(log.count(QStringLiteral("[CDuvRecvSession] DuvRecvSession thread run.")), 1);

    // Asking again for the same address keeps the link and the one receiver.
    session->connectDuv(gateway.host(), gateway.port());
    ASSERT_TRUE(got->waitForStatuses(2));
    EXPECT_EQ(got->statuses, (QList<bool>{true, true}));
    EXPECT_EQ(gateway.peer().acceptedCount(), 1);
    EXPECT_EQ(got->resendCount, 0);
    EXPECT_TRUE(pushArrives(2));
    EXPECT_EQ(log.count(QStringLiteral("[CDuvRecvSession] DuvRecvSession thread run.")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Client has connected Duv server")), 1);
}

TEST_F(SessionFixture, LossThenSuccessfulRetryResendsVerifyOnce)
{
    connectUp();
    gateway.dropConnection();
    ASSERT_TRUE(got->waitForStatuses(2));
    EXPECT_FALSE(got->statuses[1]);
    EXPECT_EQ(timer->requested, std::vector<int>{3000});
    EXPECT_EQ(session->reconnectCount(), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvRecvSession] server close errCode(0) errMsg()")), 1);

    ASSERT_TRUE(fireAndWait());
    EXPECT_TRUE(got->statuses.last());
    EXPECT_EQ(log.count(reconnectLine(1)), 1);
    // A planned reconnect that succeeds is no error.
    EXPECT_EQ(log.levelOf(reconnectLine(1)), QStringLiteral("WARN"));
    EXPECT_EQ(session->reconnectCount(), 0);
    EXPECT_TRUE(waitUntil([&] { return got->resendCount == 1; }));
    EXPECT_EQ(gateway.peer().acceptedCount(), 2);
    // The receiver reads the new connection.
    EXPECT_TRUE(pushArrives(1));
    EXPECT_EQ(got->resendCount, 1);
}

TEST_F(SessionFixture, RefusedRetriesFollowTheScheduleUntilTheGatewayIsBack)
{
    connectUp();
    gateway.setRefusing(true);
    gateway.dropConnection();
    ASSERT_TRUE(got->waitForStatuses(2));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(fireAndWait()) << attempt;
        EXPECT_FALSE(got->statuses.last()) << attempt;
        EXPECT_EQ(session->reconnectCount(), attempt + 1);
    }
    gateway.setRefusing(false);
    ASSERT_TRUE(fireAndWait());
    EXPECT_TRUE(got->statuses.last());

    EXPECT_EQ(timer->requested, (std::vector<int>{3000, 6000, 6000, 6000}));
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(log.count(reconnectLine(n)), 1) << n;
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] Connect Duv server(ip:127.0.0.1,port:%1) errorNo:111")
                            .arg(gateway.port())),
              3);
    EXPECT_TRUE(waitUntil([&] { return got->resendCount == 1; }));
    EXPECT_EQ(session->reconnectCount(), 0);
    EXPECT_TRUE(pushArrives(1));
}

TEST_F(SessionFixture, TwoLossesBeforeTheRetryCountTwiceAndTheLaterScheduleWins)
{
    connectUp();
    gateway.setRefusing(true);
    for (int i = 0; i < 2; ++i)
        QMetaObject::invokeMethod(session.get(), "inConnectStatusDuvSlot", Qt::DirectConnection, Q_ARG(bool, false));
    EXPECT_EQ(timer->requested, (std::vector<int>{3000, 6000}));
    EXPECT_EQ(session->reconnectCount(), 2);
    ASSERT_TRUE(fireAndWait());
    EXPECT_EQ(log.count(reconnectLine(2)), 1);
}

TEST_F(SessionFixture, ConnectDuringAPendingRetryStartsOver)
{
    connectUp();
    gateway.dropConnection();
    ASSERT_TRUE(got->waitForStatuses(2));
    ASSERT_TRUE(timer->active);

    session->connectDuv(gateway.host(), gateway.port());
    EXPECT_FALSE(timer->active);
    EXPECT_EQ(session->reconnectCount(), 0);
    ASSERT_TRUE(got->waitForStatuses(3));
    EXPECT_TRUE(got->statuses.last());
    ASSERT_TRUE(gateway.peer().waitForOpenConnections(1));
    QTest::qWait(100);
    EXPECT_EQ(got->resendCount, 0);
    EXPECT_EQ(log.count(QStringLiteral("Reconnect to DUV")), 0);
    EXPECT_TRUE(pushArrives(1));
}

TEST_F(SessionFixture, ABadHeaderIsOneLossAndTheReconnectedLinkReadsEveryFrame)
{
    using M = sandbox::SandboxGateway::Malformed;
    struct Case
    {
        M kind;
        const char* sign;
    } cases[] = {
        {M::ShortLength, "DUV data abnormal msgLen(5)"},
        {M::TooLong, "DUV data abnormal msgLen(4096001) cacheLen(4096000)"},
        {M::Negative, "DUV data abnormal msgLen(-2147483632)"},
        {M::CacheSize, "DUV data abnormal msgLen(4096000)"},
        {M::StartByte, "DUV data abnormal startFlag(0x00)"},
    };
    connectUp();
    const auto push = [](uint32_t id) {
        return sandbox::makeFrame(DuvMsgId::MSG_ID_LOGOUT, id, 'Y');
    };
    uint32_t id = 0;
    int accepted = 1;
    for (const auto& c : cases) {
        const int statuses = got->statuses.size();
        const int resends = got->resendCount;
        const int replies = got->of(DuvMsgId::MSG_ID_LOGOUT).size();
        // The bad header, the rest of its "frame" and three frames, each in
        // its own write: none of the frames after the bad header is trusted.
        ASSERT_TRUE(gateway.sendMalformed(c.kind, {push(++id), push(++id), push(++id)})) << c.sign;
        ASSERT_TRUE(got->waitForStatuses(statuses + 1)) << c.sign;
        EXPECT_FALSE(got->statuses.last()) << c.sign;
        EXPECT_EQ(log.count(QString::fromLatin1(c.sign)), 1) << c.sign;
        // The link was closed on our side.
        ASSERT_TRUE(gateway.peer().waitForOpenConnections(0)) << c.sign;
        QTest::qWait(150);
        EXPECT_EQ(got->statuses.size(), statuses + 1) << c.sign << ": one loss";
        EXPECT_EQ(got->of(DuvMsgId::MSG_ID_LOGOUT).size(), replies) << c.sign;

        // The reconnect road: a new connection and resend-verify.
        ASSERT_TRUE(fireAndWait()) << c.sign;
        ASSERT_TRUE(got->statuses.last()) << c.sign;
        EXPECT_EQ(gateway.peer().acceptedCount(), ++accepted) << c.sign;
        EXPECT_TRUE(waitUntil([&] { return got->resendCount == resends + 1; })) << c.sign;
        // Every frame sent after the reconnect arrives.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(gateway.pushFrame(push(++id))) << c.sign;
        ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_LOGOUT, replies + 3)) << c.sign;
        EXPECT_EQ(recordOf<STErrResponse>(got->of(DuvMsgId::MSG_ID_LOGOUT).last()).result, true) << c.sign;
    }
    EXPECT_EQ(log.count(QStringLiteral("[CDuvRecvSession] server close errCode(0) errMsg(abnormal frame header)")),
              int(std::size(cases)));

    // An unknown command is a well-formed frame: dropped, and the link reads on.
    const int pushes = got->of(DuvMsgId::MSG_ID_PUSH_LOGIN_SESSION).size();
    const int statuses = got->statuses.size();
    ASSERT_TRUE(gateway.sendMalformed(sandbox::SandboxGateway::Malformed::UnknownCommand));
    EXPECT_TRUE(pushArrives(pushes + 1));
    EXPECT_EQ(got->statuses.size(), statuses);
}

TEST_F(SessionFixture, FramesSplitAndCoalescedOnTheWireAreReadWhole)
{
    connectUp();
    std::string bytes;
    for (uint32_t id = 1; id <= 3; ++id) {
        bytes += sandbox::encodeFrame(sandbox::makeFrame(DuvMsgId::MSG_ID_LOGOUT, id, 'Y'));
        bytes += sandbox::encodeFrame(sandbox::makeFrame(DuvMsgId::MSG_ID_VERIFY_SESSION, id, 'Y', std::string(5000, 'v')));
    }
    // Cuts inside a header, at a header's end, inside a body, and two frames at once.
    ASSERT_TRUE(gateway.peer().sendRawSplit(-1, bytes, {7, 21, 30, 1000, 5047, 5050, 10068}));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_VERIFY_SESSION, 3));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_LOGOUT, 3));
    EXPECT_EQ(got->outcomes.size(), 6);
    for (const auto& o : got->outcomes)
        EXPECT_TRUE(recordOf<STErrResponse>(o).result);
    EXPECT_EQ(log.count(QStringLiteral("DUV data abnormal")), 0);
}

TEST_F(SessionFixture, ResetByTheGatewayIsALossLikeAClose)
{
    connectUp();
    gateway.resetConnection();
    ASSERT_TRUE(got->waitForStatuses(2));
    EXPECT_FALSE(got->statuses[1]);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvRecvSession] server close errCode(104) errMsg(socket read err, close;errno: 104")), 1);
    ASSERT_TRUE(fireAndWait());
    EXPECT_TRUE(got->statuses.last());
}

TEST_F(SessionFixture, ANewAddressWhileConnectedIsNoLoss)
{
    connectUp();
    ASSERT_TRUE(pushArrives(1));  // the receiver is reading the first gateway
    sandbox::SandboxGateway other;
    ASSERT_TRUE(other.start());

    // Back and forth: each change closes a link the receiver is reading.
    sandbox::SandboxGateway* const targets[] = {&other, &gateway, &other};
    int logouts = 0;
    for (sandbox::SandboxGateway* to : targets) {
        sandbox::SandboxGateway* from = to == &other ? &gateway : &other;
        const int statuses = got->statuses.size();
        session->connectDuv(to->host(), to->port());
        ASSERT_TRUE(got->waitForStatuses(statuses + 1));
        EXPECT_TRUE(got->statuses.last());
        ASSERT_TRUE(to->peer().waitForOpenConnections(1));
        ASSERT_TRUE(from->peer().waitForOpenConnections(0));
        QTest::qWait(700);  // longer than the receiver's pause after a loss

        // No loss: no false status, no retry, the new link left open.
        EXPECT_EQ(got->statuses.size(), statuses + 1);
        EXPECT_TRUE(timer->requested.empty());
        EXPECT_EQ(session->reconnectCount(), 0);
        EXPECT_EQ(to->peer().openConnectionCount(), 1);
        // Requests go to the new gateway, and its replies are read.
        const size_t toBefore = to->peer().framesOf(DuvMsgId::MSG_ID_LOGOUT).size();
        const size_t fromBefore = from->peer().framesOf(DuvMsgId::MSG_ID_LOGOUT).size();
        QMetaObject::invokeMethod(session->getDuvSendSession(), "inLogoutSlot", Qt::QueuedConnection,
                                  Q_ARG(QString, QStringLiteral("C1")), Q_ARG(QString, QStringLiteral("S1")));
        ASSERT_TRUE(to->peer().waitForFramesOf(DuvMsgId::MSG_ID_LOGOUT, toBefore + 1));
        EXPECT_EQ(from->peer().framesOf(DuvMsgId::MSG_ID_LOGOUT).size(), fromBefore);
        EXPECT_TRUE(got->waitFor(DuvMsgId::MSG_ID_LOGOUT, ++logouts));
    }
    EXPECT_EQ(log.count(QStringLiteral("server close")), 0);
    EXPECT_EQ(log.count(QStringLiteral("Reconnect to DUV")), 0);
    EXPECT_EQ(got->resendCount, 0);
    EXPECT_EQ(gateway.peer().acceptedCount(), 2);
    EXPECT_EQ(other.peer().acceptedCount(), 2);
}

// A listener whose accept queue is full and never served: the system drops
// further connection requests, so a connect to it waits.
struct SilentListener
{
    int fd = -1;
    uint16_t port = 0;
    std::vector<int> fillers;

    SilentListener()
    {
        fd = testsupport::boundLoopbackSocket(port);
        ::listen(fd, 0);
        for (int i = 0; i < 4; ++i)
            fillers.push_back(testsupport::connectLoopback(port, SOCK_NONBLOCK));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~SilentListener()
    {
        for (int c : fillers)
            ::close(c);
        ::close(fd);
    }
};

TEST_F(SessionFixture, ShutDownEndsAConnectInProgress)
{
    SilentListener silent;
    session->connectDuv(QStringLiteral("127.0.0.1"), silent.port);
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("begin to connect Duv server")) == 1; }));
    QTest::qWait(300);
    ASSERT_TRUE(got->statuses.isEmpty());  // still connecting

    got.reset();
    QElapsedTimer shutDown;
    shutDown.start();
    session.reset();
    // Well within the connect's own limit and the shut-down's wait.
    EXPECT_LT(shutDown.elapsed(), 2000);
    EXPECT_EQ(log.count(QStringLiteral("did not end")), 0);
    EXPECT_EQ(log.count(QStringLiteral("left in memory")), 0);
    EXPECT_GE(log.count(QStringLiteral("[CDuvSendSession] Stop DuvSendSession thread")), 1);
}

TEST_F(SessionFixture, AThreadThatDoesNotEndIsLeftRunningAndTheRestStops)
{
    connectUp();
    CDuvParseMsg* parse = session->getDuvParseMsg();
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto busy = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::invokeMethod(
        parse,
        [release, busy] {
            *busy = true;
            while (!*release)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return busy->load(); }));

    got.reset();
    QElapsedTimer shutDown;
    shutDown.start();
    session.reset();  // neither hangs nor ends the process
    EXPECT_GE(shutDown.elapsed(), kDuvShutdownWaitMs - 100);
    EXPECT_LT(shutDown.elapsed(), kDuvShutdownWaitMs + 3000);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] DuvParseMsg thread did not end within 5000 ms")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] Stop DuvParseMsg thread")), 0);
    // The other workers stopped, the link was closed.
    EXPECT_GE(log.count(QStringLiteral("[CDuvSendSession] Stop DuvSendSession thread")), 1);
    EXPECT_GE(log.count(QStringLiteral("[CDuvRecvSession] Stop DuvRecvSession thread")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSession] Gateway link workers still running: left in memory")), 0);
    EXPECT_TRUE(gateway.peer().waitForOpenConnections(0));

    // The worker left in memory still ends its thread once free.
    *release = true;
    EXPECT_TRUE(waitUntil([parse] { return parse->thread()->isFinished(); }));
}

} // namespace
