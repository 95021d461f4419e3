// The customer-centre link against the sandbox customer centre on 127.0.0.1:
// login through the centre, the login family, the business time-out, the
// heartbeat, losses and reconnects, and bad frame headers.
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include "CustomerReceiveSession.h"
#include "DuvMsgId.h"
#include "LoadBalanceInfo.h"
#include "SessionInfo.h"
#include "SessionsTestSupport.h"
#include "TestSupport.h"
#include "ThreadStateRegistry.h"

namespace {

using testsupport::waitUntil;
using namespace std::chrono_literals;

QVariant loginRequest(const char* account = "C1001", const char* password = "pw-1001")
{
    STLoginReq req;
    req.account = QString::fromLatin1(account);
    req.password = QString::fromLatin1(password);
    req.appVersion = QStringLiteral("1.0.0");
    return QVariant::fromValue(req);
}

struct LinkFixture : ::testing::Test
{
    LogCapture log;
    CcsLink link;

    void login()
    {
        QMetaObject::invokeMethod(link.session(), "inLoginSlot", Qt::QueuedConnection, Q_ARG(QVariant, loginRequest()));
    }
    // The last result of a command.
    LinkEvent resultOf(uint cmd) const
    {
        LinkEvent last;
        for (const auto& e : link.got->named(QStringLiteral("LoginProcess"))) {
            if (e.msgType == cmd)
                last = e;
        }
        return last;
    }
    int resultCount(uint cmd) const
    {
        int n = 0;
        for (const auto& e : link.got->named(QStringLiteral("LoginProcess")))
            n += e.msgType == cmd ? 1 : 0;
        return n;
    }
    bool waitResult(uint cmd, int n = 1, int timeoutMs = 5000) const
    {
        return waitUntil([&] { return resultCount(cmd) >= n; }, timeoutMs);
    }
    void logout(const QString& sessionId)
    {
        QMetaObject::invokeMethod(link.session(), "inLogoutSlot", Qt::QueuedConnection,
                                  Q_ARG(QString, QStringLiteral("C1001")), Q_ARG(QString, sessionId));
    }
    bool receiverRunning() const { return link.holder->getReceiveSession()->isRunning(); }
};

TEST_F(LinkFixture, LoginThroughTheCentreYieldsTheLoginAndTheAddresses)
{
    sandbox::CcsAccount acc = sandboxAccount();
    acc.corproLevel = "lite";
    link.ccs.addAccount(acc);
    link.start();
    ASSERT_TRUE(link.connect());
    EXPECT_TRUE(waitUntil([&] { return receiverRunning(); }));
    login();
    ASSERT_TRUE(link.got->waitFor(QStringLiteral("RequesCustomerConf")));

    // In the order the receive side emits them.
    QStringList order;
    for (const QString& n : link.got->names()) {
        if (n != QLatin1String("Status") && !order.contains(n))
            order.append(n);
    }
    EXPECT_EQ(order.mid(0, 4), (QStringList{"LoadBalanceInfo", "LoginProcess", "StartHeartbeat", "RequesCustomerConf"}));

    const LoadBalanceInfo lb = link.got->named("LoadBalanceInfo").first().value.value<LoadBalanceInfo>();
    EXPECT_TRUE(lb.valid);
    EXPECT_EQ(lb.mode, 1);
    EXPECT_EQ(lb.duvIp, "127.0.0.1");
    EXPECT_EQ(lb.duvPort, 9001);
    EXPECT_EQ(lb.klineRealtimePort, 9005);
    EXPECT_EQ(lb.klineFilePort, 9007);
    EXPECT_EQ(lb.hisTickerIp, "127.0.0.1");
    EXPECT_EQ(lb.hisTickerPort, 9008);

    const LinkEvent result = resultOf(DuvMsgId::MSG_ID_LOGIN);
    ASSERT_EQ(result.value.metaType(), QMetaType::fromType<STLoginInfo>());
    const STLoginInfo info = result.value.value<STLoginInfo>();
    EXPECT_TRUE(info.result);
    EXPECT_EQ(info.clientId, "C1001");
    EXPECT_EQ(QString::fromStdString(link.ccs.sessionOf("C1001")), info.sessionId);
    EXPECT_TRUE(info.entitlement.endsWith(",CORPRO.LITE"));
    EXPECT_EQ(info.accountList, "C1001-HK,C1001-US");
    EXPECT_EQ(info.isDormancy, "N");
    EXPECT_EQ(info.pwdExpiryTime, QDateTime(QDate(2030, 12, 31), QTime(23, 59, 59)));

    // Stored, with its rights.
    STLoginInfo stored;
    ASSERT_TRUE(CSessionInfo::instance()->getLoginInfo(stored));
    EXPECT_EQ(stored.sessionId, info.sessionId);

    // The request named the socket's local address and never showed the password.
    const auto seen = link.ccs.logins();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].passwordMatched);
    EXPECT_EQ(seen[0].clientIP, "127.0.0.1");
    EXPECT_FALSE(log.text().contains("pw-1001"));
    EXPECT_FALSE(log.text().contains(info.sessionId));
    EXPECT_EQ(log.count("[CCustomerCenterSession] Send CCS login request success"), 1);

    // The heartbeat runs at its interval and the stored configuration is asked for.
    EXPECT_TRUE(waitUntil([&] { return link.ccs.heartbeatCount() >= 3; }, 3000));
    EXPECT_TRUE(link.ccs.http().waitForRequests(1, sandbox::SandboxCustomerCenter::kOwnDataReq));

    // Threads and their start slots.
    const auto* reg = CThreadStateRegistry::instance();
    EXPECT_EQ(reg->getState(ThreadSlot::CustomerCenterRequest), 0);
    EXPECT_EQ(reg->getState(ThreadSlot::CustomerCenterReceive), 0);
    // Every header byte the client wrote (login, heartbeats) was as the centre expects it.
    EXPECT_TRUE(link.ccs.peer().refusals().empty());
}

TEST_F(LinkFixture, PasswordChangeRequiredSkipsTheStoredConfiguration)
{
    sandbox::CcsAccount acc = sandboxAccount();
    acc.status = 2;
    link.ccs.addAccount(acc);
    link.start();
    ASSERT_TRUE(link.connect());
    login();
    ASSERT_TRUE(link.got->waitFor(QStringLiteral("StartHeartbeat")));
    QTest::qWait(200);
    EXPECT_TRUE(link.got->named("RequesCustomerConf").isEmpty());
    EXPECT_EQ(resultOf(DuvMsgId::MSG_ID_LOGIN).value.value<STLoginInfo>().status, 2);
}

TEST_F(LinkFixture, RefusedLoginCarriesTheCentresError)
{
    link.start();
    ASSERT_TRUE(link.connect());
    QMetaObject::invokeMethod(link.session(), "inLoginSlot", Qt::QueuedConnection,
                              Q_ARG(QVariant, loginRequest("C1001", "wrong")));
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_LOGIN));
    const STLoginInfo info = resultOf(DuvMsgId::MSG_ID_LOGIN).value.value<STLoginInfo>();
    EXPECT_FALSE(info.result);
    EXPECT_EQ(info.returnCode, sandbox::SandboxCustomerCenter::kBadCredentials);
    EXPECT_EQ(info.returnMsg, "Invalid client ID or password");
    QTest::qWait(200);
    EXPECT_TRUE(link.got->named("StartHeartbeat").isEmpty());
    EXPECT_TRUE(link.got->named("LoadBalanceInfo").isEmpty());
    STLoginInfo stored;
    EXPECT_FALSE(CSessionInfo::instance()->getLoginInfo(stored));
    EXPECT_EQ(link.ccs.heartbeatCount(), 0u);
}

TEST_F(LinkFixture, UndecodableLoginReplyIsAServiceFailure)
{
    link.ccs.setReply(DuvMsgId::MSG_ID_LOGIN, sandbox::SandboxCustomerCenter::Reply::OkUndecodable);
    link.start();
    ASSERT_TRUE(link.connect());
    login();
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_LOGIN));
    const STLoginInfo info = resultOf(DuvMsgId::MSG_ID_LOGIN).value.value<STLoginInfo>();
    EXPECT_FALSE(info.result);
    EXPECT_EQ(info.returnMsg, "Service response failed");
    EXPECT_EQ(log.count("[CCustomerReceiveSession] UnpkgLogin err"), 1);
}

TEST_F(LinkFixture, SilenceEndsInTheBusinessTimeout)
{
    link.ccs.setReply(DuvMsgId::MSG_ID_LOGIN, sandbox::SandboxCustomerCenter::Reply::Silent);
    link.start();
    ASSERT_TRUE(link.connect());
    QElapsedTimer clock;
    clock.start();
    login();
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_LOGIN, 1, 3000));
    EXPECT_GE(clock.elapsed(), 350);
    const LinkEvent result = resultOf(DuvMsgId::MSG_ID_LOGIN);
    ASSERT_EQ(result.value.metaType(), QMetaType::fromType<STLoginInfo>());
    const STLoginInfo info = result.value.value<STLoginInfo>();
    EXPECT_FALSE(info.result);
    EXPECT_EQ(info.returnCode, 0);
    EXPECT_EQ(info.returnMsg, "Service response failed");
    EXPECT_EQ(link.got->statuses(), (QList<bool>{true, false}));
    EXPECT_EQ(log.count("[CCustomerCenterSession] Recv CCS login respond"), 1);
    // Reported once: the guard is disarmed.
    QTest::qWait(600);
    EXPECT_EQ(resultCount(DuvMsgId::MSG_ID_LOGIN), 1);
}

TEST_F(LinkFixture, TheGuardFollowsTheNewestRequestAndLateRepliesAreRelayed)
{
    link.ccs.setReply(DuvMsgId::MSG_ID_CHECK_TOKEN, sandbox::SandboxCustomerCenter::Reply::Silent);
    link.start();
    ASSERT_TRUE(link.connect());
    // Both go out before the login reply: the guard follows the check token,
    // and the late login reply is still relayed and disarms it. They are sent
    // in one turn of the session's thread; posted one by one, a pause of this
    // thread between the posts let the login reply in between.
    CCustomerCenterSession* session = link.session();
    const QVariant request = loginRequest();
    QMetaObject::invokeMethod(
        session,
        [session, request] {
            session->inLoginSlot(request);
            session->inCheckTokenSlot("C1001", "123456", "0000", "S");
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_LOGIN));
    EXPECT_TRUE(resultOf(DuvMsgId::MSG_ID_LOGIN).value.value<STLoginInfo>().result);
    QTest::qWait(700);
    EXPECT_EQ(resultCount(DuvMsgId::MSG_ID_CHECK_TOKEN), 0);
    EXPECT_EQ(link.got->statuses(), QList<bool>{true});
    EXPECT_EQ(link.ccs.peer().framesOf(DuvMsgId::MSG_ID_CHECK_TOKEN).size(), 1u);
}

TEST_F(LinkFixture, LoginFamilyRepliesAreRelayed)
{
    link.start();
    ASSERT_TRUE(link.connect());
    login();
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_LOGIN));
    const QString sid = QString::fromStdString(link.ccs.sessionOf("C1001"));

    const struct
    {
        uint cmd;
        std::function<void()> send;
        bool ok;
        int code;
    } cases[] = {
        {DuvMsgId::MSG_ID_CHECK_TOKEN,
         [&] {
             QMetaObject::invokeMethod(link.session(), "inCheckTokenSlot", Qt::QueuedConnection, Q_ARG(QString, "C1001"),
                                       Q_ARG(QString, "123456"), Q_ARG(QString, "0000"), Q_ARG(QString, sid));
         },
         true, 0},
        {DuvMsgId::MSG_ID_CHANGE_PWD,
         [&] {
             QMetaObject::invokeMethod(link.session(), "inChangePwdSlot", Qt::QueuedConnection, Q_ARG(QString, "C1001"),
                                       Q_ARG(QString, "new-pw"), Q_ARG(QString, "not-the-old-one"));
         },
         false, sandbox::SandboxCustomerCenter::kBadOldPassword},
        {DuvMsgId::MSG_ID_REGENERATE_PWD,
         [&] {
             STRegeneratePwdRequest req;
             req.account = "C1001";
             req.checkMsg = "c1001@example.com";
             QMetaObject::invokeMethod(link.session(), "inRegeneratePwdSlot", Qt::QueuedConnection,
                                       Q_ARG(QVariant, QVariant::fromValue(req)));
         },
         true, 0},
        {DuvMsgId::MSG_ID_LOGOUT, [&] { logout(sid); }, true, 0},
    };
    for (const auto& c : cases) {
        c.send();
        ASSERT_TRUE(waitResult(c.cmd)) << c.cmd;
        const LinkEvent e = resultOf(c.cmd);
        ASSERT_EQ(e.value.metaType(), QMetaType::fromType<STErrResponse>()) << c.cmd;
        const STErrResponse r = e.value.value<STErrResponse>();
        EXPECT_EQ(r.result, c.ok) << c.cmd;
        EXPECT_EQ(r.returnCode, c.code) << c.cmd;
    }
    EXPECT_TRUE(link.ccs.sessionOf("C1001").empty());
    EXPECT_FALSE(log.text().contains("new-pw"));
    // No time-out follows a relayed reply.
    QTest::qWait(600);
    EXPECT_EQ(link.got->statuses(), QList<bool>{true});
}

TEST_F(LinkFixture, AnErrorWithoutBodyIsAFailureWithoutText)
{
    link.ccs.setReply(DuvMsgId::MSG_ID_CHANGE_PWD, sandbox::SandboxCustomerCenter::Reply::ErrorEmptyBody);
    link.start();
    ASSERT_TRUE(link.connect());
    QMetaObject::invokeMethod(link.session(), "inChangePwdSlot", Qt::QueuedConnection, Q_ARG(QString, "C1001"),
                              Q_ARG(QString, "a"), Q_ARG(QString, "b"));
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_CHANGE_PWD));
    const STErrResponse r = resultOf(DuvMsgId::MSG_ID_CHANGE_PWD).value.value<STErrResponse>();
    EXPECT_FALSE(r.result);
    EXPECT_EQ(r.returnCode, 0);
    EXPECT_TRUE(r.returnMsg.isEmpty());
}

TEST_F(LinkFixture, BadRequestRecordsAreHandledAsTheirRoadsSay)
{
    link.start();
    ASSERT_TRUE(link.connect());
    // Regenerate password with a record that is not one: nothing at all.
    QMetaObject::invokeMethod(link.session(), "inRegeneratePwdSlot", Qt::QueuedConnection,
                              Q_ARG(QVariant, QVariant(42)));
    // Login with a record that is not one: reported by the business time-out.
    QMetaObject::invokeMethod(link.session(), "inLoginSlot", Qt::QueuedConnection, Q_ARG(QVariant, QVariant(7)));
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_LOGIN, 1, 3000));
    EXPECT_EQ(resultOf(DuvMsgId::MSG_ID_LOGIN).value.value<STLoginInfo>().returnMsg, "Service response failed");
    EXPECT_EQ(resultCount(DuvMsgId::MSG_ID_REGENERATE_PWD), 0);
    EXPECT_EQ(log.count("[CCustomerCenterSession] Convery STRegeneratePwdRequest fail"), 1);
    EXPECT_EQ(link.ccs.peer().framesOf(DuvMsgId::MSG_ID_LOGIN).size(), 0u);
}

TEST_F(LinkFixture, HeartbeatIntervalIsNeverZero)
{
    CCustomerCenterSession::Timing t = link.timing;
    t.heartbeatIntervalMs = 0;  // refused: the default stays
    link.session()->setTiming(t);
    EXPECT_EQ(link.session()->heartbeatInterval(), 120000);
    EXPECT_FALSE(link.session()->setHeartbeatInterval(0));
    EXPECT_FALSE(link.session()->setHeartbeatInterval(-5));
    EXPECT_EQ(link.session()->heartbeatInterval(), 120000);
    EXPECT_TRUE(link.session()->setHeartbeatInterval(150));
    EXPECT_EQ(log.count("Heartbeat interval 0 ms refused"), 1);

    link.holder->startUp();
    ASSERT_TRUE(link.connect());
    emit link.session()->inStartCCSHeartbeatSignal();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitUntil([&] { return link.ccs.heartbeatCount() >= 4; }, 3000));
    // Four beats at 150 ms take at least 600 ms: the timer is not spinning.
    EXPECT_GE(clock.elapsed(), 550);
    QTest::qWait(100);
    EXPECT_LE(link.ccs.heartbeatCount(), 6u);
}

TEST_F(LinkFixture, DropThenReconnectAnnouncedAndRequestsWorkAgain)
{
    sandbox::CcsAccount acc = sandboxAccount();
    acc.corproLevel = "lite";
    link.ccs.addAccount(acc);
    // No heartbeat on the dead connection: the receive side reports the loss.
    link.timing.heartbeatIntervalMs = 60000;
    // The receive side reads again 500 ms after a loss.
    link.timing.businessTimeoutMs = 3000;
    STLoginInfo stored;
    stored.clientId = "C1001";
    stored.sessionId = "SID-STORE";
    link.session()->setStoreHooks({[stored] { return stored; }, nullptr, nullptr});
    link.start();
    ASSERT_TRUE(link.connect());
    login();
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_LOGIN));
    // The accepted addresses name the quote mode sent with the reconnect.
    CSessionInfo::instance()->setServerInfo(link.got->named("LoadBalanceInfo").first().value.value<LoadBalanceInfo>());

    link.ccs.dropConnection();
    ASSERT_TRUE(waitUntil([&] { return !link.ccs.reconnects().empty(); }));
    const auto rc = link.ccs.reconnects().front();
    EXPECT_EQ(rc.id, "C1001");
    EXPECT_EQ(rc.sessionId, "SID-STORE");
    EXPECT_EQ(rc.type, 1);
    EXPECT_EQ(rc.delay, 1);
    EXPECT_TRUE(waitUntil([&] { return link.got->statuses().contains(false); }));
    EXPECT_EQ(log.count("[CCustomerReceiveSession] server close"), 1);

    // The link works again; one announcement per loss.
    logout(QString::fromStdString(link.ccs.sessionOf("C1001")));
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_LOGOUT));
    const STErrResponse out = resultOf(DuvMsgId::MSG_ID_LOGOUT).value.value<STErrResponse>();
    EXPECT_TRUE(out.result) << out.returnCode << " " << out.returnMsg.toStdString();
    EXPECT_EQ(link.ccs.reconnects().size(), 1u);
    EXPECT_EQ(link.ccs.peer().acceptedCount(), 2);
}

TEST_F(LinkFixture, AfterAFailedFirstConnectTheReconnectStartsTheReceiver)
{
    link.ccs.setRefusing(true);
    link.start();
    EXPECT_FALSE(link.connect());
    QTest::qWait(100);
    EXPECT_FALSE(receiverRunning());

    link.ccs.setRefusing(false);
    // The request fails at once (the link is down) and reconnects the link.
    logout(QStringLiteral("S"));
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_LOGOUT));
    const STErrResponse failed = resultOf(DuvMsgId::MSG_ID_LOGOUT).value.value<STErrResponse>();
    EXPECT_FALSE(failed.result);
    EXPECT_EQ(failed.returnMsg, "Failed to send request");
    EXPECT_TRUE(log.text().contains("[CCustomerCenterSession] Send CCS Logout request"));
    EXPECT_TRUE(log.text().contains("fail:DUV TCP disconnected"));
    ASSERT_TRUE(waitUntil([&] { return link.ccs.reconnects().size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return receiverRunning(); }));

    // Replies are read again.
    login();
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_LOGIN));
    EXPECT_TRUE(resultOf(DuvMsgId::MSG_ID_LOGIN).value.value<STLoginInfo>().result);
    // No time-out on the failed logout: its guard was never armed.
    QTest::qWait(600);
    EXPECT_EQ(resultCount(DuvMsgId::MSG_ID_LOGOUT), 1);
}

TEST_F(LinkFixture, AFailedReconnectWaitsForTheNextSend)
{
    link.start();
    ASSERT_TRUE(link.connect());
    link.ccs.setRefusing(true);
    link.ccs.dropConnection();
    ASSERT_TRUE(waitUntil([&] { return link.got->statuses().size() >= 2; }));
    QTest::qWait(200);
    EXPECT_TRUE(link.ccs.reconnects().empty());
    // The heartbeat is the periodic retry.
    link.ccs.setRefusing(false);
    emit link.session()->inStartCCSHeartbeatSignal();
    ASSERT_TRUE(waitUntil([&] { return link.ccs.reconnects().size() == 1; }, 3000));
    ASSERT_TRUE(waitUntil([&] { return link.ccs.heartbeatCount() >= 1; }, 3000));
}

TEST_F(LinkFixture, AReconnectUnderTheReadingReceiverIsAnnouncedOnce)
{
    // No heartbeat: only the reconnects below write on the link.
    link.timing.heartbeatIntervalMs = 60000;
    link.start();
    ASSERT_TRUE(link.connect());
    ASSERT_TRUE(waitUntil([&] { return receiverRunning(); }));
    // The receive thread is blocked in a read when the session closes the
    // connection to open a new one (as after a failed send): that wake-up is
    // no loss of the new connection and must not reconnect a second time.
    for (size_t i = 1; i <= 5; ++i) {
        ASSERT_TRUE(link.ccs.peer().waitForOpenConnections(1));
        QTest::qWait(30);  // the receiver is back in its read
        CCustomerCenterSession* s = link.session();
        QMetaObject::invokeMethod(s, [s] { s->reconnectToCCS(); }, Qt::QueuedConnection);
        ASSERT_TRUE(waitUntil([&] { return link.ccs.reconnects().size() >= i; })) << i;
    }
    // Longer than the receiver's pause after a reported loss.
    QTest::qWait(700);
    EXPECT_EQ(link.ccs.reconnects().size(), 5u);
    EXPECT_EQ(link.ccs.peer().acceptedCount(), 6);
    EXPECT_EQ(log.count("[CCustomerReceiveSession] server close"), 0);
    EXPECT_EQ(link.got->statuses(), QList<bool>{true});
}

TEST_F(LinkFixture, ALossOfAReplacedConnectionIsNotReconnectedAgain)
{
    link.timing.heartbeatIntervalMs = 60000;
    link.start();
    ASSERT_TRUE(link.connect());
    ASSERT_TRUE(waitUntil([&] { return receiverRunning(); }));
    CCustomerCenterSession* s = link.session();
    CCustomerReceiveSession* receiver = link.holder->getReceiveSession();
    const quint32 lost = s->linkGeneration();

    // A failed send replaced the connection first; the receive side's report
    // of the same loss arrives afterwards: one loss, one reconnect.
    QMetaObject::invokeMethod(s, [s] { s->reconnectToCCS(); }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return link.ccs.reconnects().size() == 1; }));
    emit receiver->outConnectCCSStatusChangedSignal(false, lost);
    QTest::qWait(300);
    EXPECT_EQ(link.ccs.reconnects().size(), 1u);
    EXPECT_EQ(link.got->statuses(), QList<bool>{true});

    // A loss of the connection in use is acted on.
    emit receiver->outConnectCCSStatusChangedSignal(false, s->linkGeneration());
    ASSERT_TRUE(waitUntil([&] { return link.ccs.reconnects().size() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return link.got->statuses() == QList<bool>{true, false}; }));
}

TEST_F(LinkFixture, ABadHeaderIsOneLossAndTheReconnectedLinkReadsEveryFrame)
{
    using B = sandbox::BadHeader;
    struct Case
    {
        B kind;
        const char* sign;
    } cases[] = {
        {B::ShortLength, "CCS data abnormal msgLen(5)"},
        {B::CacheSize, "CCS data abnormal msgLen(4096000)"},
        {B::TooLong, "CCS data abnormal msgLen(4096001) cacheLen(4096000)"},
        {B::Negative, "CCS data abnormal msgLen(-2147483632)"},
        {B::StartByte, "CCS data abnormal startFlag(0x00)"},
    };
    link.timing.heartbeatIntervalMs = 60000;
    link.start();
    ASSERT_TRUE(link.connect());
    ASSERT_TRUE(waitUntil([&] { return receiverRunning(); }));
    ASSERT_TRUE(link.ccs.peer().waitForOpenConnections(1));
    const auto reply = [](uint32_t id) { return sandbox::makeFrame(DuvMsgId::MSG_ID_LOGOUT, id, 'Y'); };
    uint32_t id = 0;
    size_t reconnects = 0;
    QList<bool> statuses{true};
    for (const auto& c : cases) {
        const int replies = resultCount(DuvMsgId::MSG_ID_LOGOUT);
        // The bad header, the rest of its "frame" and three frames, each in
        // its own write: none of the frames after the bad header is trusted.
        ASSERT_TRUE(link.ccs.sendMalformed(c.kind, {reply(++id), reply(++id), reply(++id)})) << c.sign;
        // One loss, and the reconnect road: a new connection announced by a 150003.
        ASSERT_TRUE(waitUntil([&] { return link.ccs.reconnects().size() == reconnects + 1; })) << c.sign;
        ++reconnects;
        statuses << false;
        EXPECT_TRUE(waitUntil([&] { return link.got->statuses() == statuses; })) << c.sign;
        EXPECT_EQ(log.count(QString::fromLatin1(c.sign)), 1) << c.sign;
        ASSERT_TRUE(link.ccs.peer().waitForOpenConnections(1)) << c.sign;
        // Every frame sent after the reconnect arrives.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(link.ccs.peer().sendFrame(-1, reply(++id))) << c.sign;
        ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_LOGOUT, replies + 3)) << c.sign;
        QTest::qWait(100);
        EXPECT_EQ(resultCount(DuvMsgId::MSG_ID_LOGOUT), replies + 3) << c.sign;
        EXPECT_EQ(link.ccs.reconnects().size(), reconnects) << c.sign << ": one loss, one reconnect";
    }
    EXPECT_EQ(log.count("[CCustomerReceiveSession] server close errCode(0) errMsg(abnormal frame header)"),
              int(std::size(cases)));
    EXPECT_EQ(link.ccs.peer().acceptedCount(), int(std::size(cases)) + 1);
}

TEST_F(LinkFixture, WellFormedFramesItDoesNotServeLeaveTheLinkUp)
{
    link.start();
    ASSERT_TRUE(link.connect());
    ASSERT_TRUE(waitUntil([&] { return receiverRunning(); }));
    ASSERT_TRUE(link.ccs.peer().waitForOpenConnections(1));
    ASSERT_TRUE(link.ccs.peer().sendRaw(-1, sandbox::encodeFrame(sandbox::makeFrame(999999, 1, 'Y', "zz"))));
    ASSERT_TRUE(link.ccs.peer().sendRaw(
        -1, sandbox::encodeFrame(sandbox::makeFrame(DuvMsgId::MSG_ID_CCS_QUOTE_CHANGE, 0, 'N'))));
    ASSERT_TRUE(waitUntil([&] { return log.count("CCS deal requst:0 error reply without body") == 1; }));
    // A reply after them still arrives, on the same connection.
    logout(QStringLiteral("S"));
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_LOGOUT));
    EXPECT_EQ(resultOf(DuvMsgId::MSG_ID_LOGOUT).value.value<STErrResponse>().returnCode,
              sandbox::SandboxCustomerCenter::kBadSession);
    EXPECT_EQ(link.got->statuses(), QList<bool>{true});
    EXPECT_TRUE(link.ccs.reconnects().empty());
    EXPECT_EQ(link.ccs.peer().acceptedCount(), 1);
}

TEST_F(LinkFixture, FramesSplitOrJoinedAreEachDispatchedOnce)
{
    link.start();
    ASSERT_TRUE(link.connect());
    ASSERT_TRUE(waitUntil([&] { return receiverRunning(); }));
    ASSERT_TRUE(link.ccs.peer().waitForOpenConnections(1));
    const std::string a = sandbox::encodeFrame(sandbox::makeFrame(DuvMsgId::MSG_ID_LOGOUT, 5, 'Y'));
    const std::string b = sandbox::encodeFrame(sandbox::makeFrame(DuvMsgId::MSG_ID_CHANGE_PWD, 6, 'Y'));
    ASSERT_TRUE(link.ccs.peer().sendRaw(-1, a + b));
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_CHANGE_PWD));
    EXPECT_EQ(link.got->named("LoginProcess").first().msgType, uint(DuvMsgId::MSG_ID_LOGOUT));

    // A frame cut inside its header, then inside its body.
    const std::string c = sandbox::encodeFrame(sandbox::makeFrame(DuvMsgId::MSG_ID_REGENERATE_PWD, 7, 'N', "\x08\x07"));
    ASSERT_TRUE(link.ccs.peer().sendRawSplit(-1, c, {10, 22}));
    ASSERT_TRUE(waitResult(DuvMsgId::MSG_ID_REGENERATE_PWD));
    EXPECT_EQ(resultOf(DuvMsgId::MSG_ID_REGENERATE_PWD).value.value<STErrResponse>().returnCode, 7);
    QTest::qWait(100);
    EXPECT_EQ(resultCount(DuvMsgId::MSG_ID_REGENERATE_PWD), 1);
    EXPECT_EQ(resultCount(DuvMsgId::MSG_ID_LOGOUT), 1);
}

TEST_F(LinkFixture, ShutDownEndsBothThreadsPromptly)
{
    link.start();
    ASSERT_TRUE(link.connect());
    ASSERT_TRUE(waitUntil([&] { return receiverRunning(); }));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(link.holder->shutDown());
    // Each thread ends at once, not at the end of its 5 s wait.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(receiverRunning());
    EXPECT_EQ(log.count("[CCustomerReceiveSession] Stop CCSRecvSession thread"), 1);
    // The wake-up of the read was the shut-down, not a lost link.
    EXPECT_EQ(log.count("[CCustomerReceiveSession] server close"), 0);
    EXPECT_EQ(link.got->statuses(), QList<bool>{true});
}

TEST_F(LinkFixture, AThreadThatDoesNotEndInTimeKeepsWhatItUses)
{
    link.timing.heartbeatIntervalMs = 60000;
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // The per-user store's hook runs on the session thread during a
    // reconnect: here it holds that thread past every wait.
    link.session()->setStoreHooks({[&held, &release] {
                                       held = true;
                                       while (!release.load())
                                           QThread::msleep(5);
                                       return STLoginInfo();
                                   },
                                   nullptr, nullptr});
    link.start();
    ASSERT_TRUE(link.connect());
    ASSERT_TRUE(waitUntil([&] { return receiverRunning(); }));
    CCustomerCenterSession* s = link.session();
    QMetaObject::invokeMethod(s, [s] { s->reconnectToCCS(); }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return held.load(); }));

    EXPECT_FALSE(link.holder->shutDown(200));
    EXPECT_EQ(log.count("[CCustomerCenterSession] CustomerCenterSession thread did not end within 200 ms"), 1);
    EXPECT_FALSE(receiverRunning());

    // Deleting the holder now (after its own 5 s wait) leaves the link
    // allocated, so the thread, once released, ends its reconnect on live
    // objects.
    link.got.reset();
    link.holder.reset();
    EXPECT_EQ(log.count("[CCustomerCenterThread] A link thread did not end"), 1);
    release = true;
    EXPECT_TRUE(waitUntil([&] { return log.count("[CCustomerCenterSession] Send CCS Reconnect request") == 1; }));
}

} // namespace
