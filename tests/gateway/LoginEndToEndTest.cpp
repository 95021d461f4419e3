// The login road end to end: the send worker's slots, the real link, the
// sandbox gateway and the parse worker's outcomes, as the gateway data centre
// drives and receives them.
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "DuvMsgId.h"
#include "DuvParseMsg.h"
#include "DuvSendSession.h"
#include "DuvSession.h"
#include "GatewayTestSupport.h"
#include "SandboxGateway.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "duv_msg.pb.h"

namespace {

using testsupport::waitUntil;

// None of the four secrets is part of another, so a hit in the log search of the last test points
// to one value.
constexpr char kAccount[] = "C1001";
constexpr char kPassword[] = "Pw-S3cret!x";
constexpr char kNewPassword[] = "Pw-N3w-S3cret";
constexpr char kToken[] = "TOK-778899";
constexpr char kPin[] = "PIN-4455";

struct LoginFixture : ::testing::Test
{
    // Declared first and so destroyed last: the capture outlives the gateway and the session.
    LogCapture log;
    sandbox::SandboxGateway gateway;
    // Not owned here. The session takes over the timer in SetUp, so this pointer is good only
    // until TearDown resets the session.
    ManualReconnectTimer* timer = nullptr;
    std::unique_ptr<CDuvSession> session;
    std::unique_ptr<OutcomeCollector> got;
    CDuvSendSession* send = nullptr;

    void SetUp() override
    {
        sandbox::GatewayAccount acc;
        acc.account = kAccount;
        acc.password = kPassword;
        acc.token = kToken;
        acc.pin = kPin;
        acc.checkMsg = "c1001@example.com";
        gateway.addAccount(acc);
        ASSERT_TRUE(gateway.start());
        auto t = std::make_unique<ManualReconnectTimer>();
        // The address must be taken before the move below, which leaves t empty.
        timer = t.get();
        session = std::make_unique<CDuvSession>(nullptr, std::move(t));
        // The collector is connected before startUp and before any connect, so no early status or
        // outcome is missed.
        got = std::make_unique<OutcomeCollector>(session->getDuvParseMsg());
        send = session->getDuvSendSession();
        ASSERT_TRUE(session->startUp());
    }
    void TearDown() override
    {
        // The collector goes first. Destroying a QObject receiver ends its connections, so signals
        // emitted while the session shuts down no longer reach its lists.
        got.reset();
        session.reset();
    }
    // Waits for both ends. The client can report a finished connect before the gateway has taken
    // the connection, and tests that count connections or drop one need the gateway's side as
    // well.
    void connectUp()
    {
        session->connectDuv(gateway.host(), gateway.port());
        ASSERT_TRUE(got->waitForStatuses(1));
        ASSERT_TRUE(got->statuses.last());
        ASSERT_TRUE(gateway.peer().waitForOpenConnections(1));
    }

    // Each request reaches the send thread queued, as from the data centre.
    template <class F>
    void onSendThread(F f)
    {
        // The call is posted to the thread that send lives on and returns at once, so the functor
        // runs after the caller has moved on. That is why callers capture their arguments by
        // value. Calls posted from one thread run in the order they were posted.
        QMetaObject::invokeMethod(send, f, Qt::QueuedConnection);
    }
    // nth is the 1-based count of login outcomes since the fixture started, not since this call: a
    // second login in the same test passes 2 and reads index 1. After a time-out value() yields a
    // default Outcome instead of reading past the list, so the test goes on with an empty record.
    STLoginInfo login(const QString& password, int nth)
    {
        STLoginReq req;
        req.account = kAccount;
        req.password = password;
        req.clientIP = QStringLiteral("6.6.6.6");  // never sent
        req.appVersion = QStringLiteral("2.5.0");
        onSendThread([this, req] { send->inLoginSlot(QVariant::fromValue(req)); });
        EXPECT_TRUE(got->waitFor(DuvMsgId::MSG_ID_LOGIN, nth));
        return recordOf<STLoginInfo>(got->of(DuvMsgId::MSG_ID_LOGIN).value(nth - 1));
    }
    // Waits for the nth outcome of cmd and returns it as an STErrResponse.
    STErrResponse result(uint32_t cmd, int nth)
    {
        EXPECT_TRUE(got->waitFor(cmd, nth)) << cmd;
        const Outcome o = got->of(cmd).value(nth - 1);
        // The type is checked first because QVariant::value gives a default record when it cannot
        // convert, which would look like a genuine failure reply.
        EXPECT_EQ(o.value.metaType(), QMetaType::fromType<STErrResponse>()) << cmd;
        return recordOf<STErrResponse>(o);
    }
    STErrResponse verify(const QString& sessionId, int nth)
    {
        onSendThread([this, sessionId] { send->inVerifySessionSlot(kAccount, sessionId, QStringLiteral("DUV1")); });
        return result(DuvMsgId::MSG_ID_VERIFY_SESSION, nth);
    }
};

TEST_F(LoginFixture, LoginVerifyAndLogoutWithRequestIdsFromOne)
{
    // The four requests get the ids login 1, verify 2, logout 3 and the late verify 4; the frame
    // loop and the log lines below rely on that order.
    connectUp();
    const STLoginInfo info = login(kPassword, 1);
    ASSERT_TRUE(info.result);
    EXPECT_EQ(info.clientId, kAccount);
    EXPECT_EQ(info.sessionId.toStdString(), gateway.sessionOf(kAccount));
    EXPECT_EQ(info.entitlement, "OE.AHFT,TRADE.HKFE,CORPRO.PREMIUM");
    EXPECT_EQ(info.expireTime, "1800");
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.need2FA, 0);
    EXPECT_EQ(info.pwdExpiryTime, QDateTime(QDate(2030, 12, 31), QTime(23, 59, 59)));
    // The parse worker also leaves the login in the session singleton, where other parts read it.
    // Both copies must carry the same session id.
    STLoginInfo stored;
    ASSERT_TRUE(CSessionInfo::instance()->getLoginInfo(stored));
    EXPECT_EQ(stored.sessionId, info.sessionId);

    EXPECT_TRUE(verify(info.sessionId, 1).result);
    onSendThread([this, s = info.sessionId] { send->inLogoutSlot(kAccount, s); });
    EXPECT_TRUE(result(DuvMsgId::MSG_ID_LOGOUT, 1).result);
    EXPECT_FALSE(gateway.isLiveSession(info.sessionId.toStdString()));
    // A verify of the ended session is refused with the gateway's code and text.
    const STErrResponse late = verify(info.sessionId, 2);
    EXPECT_FALSE(late.result);
    EXPECT_EQ(late.returnCode, sandbox::SandboxGateway::kBadSession);
    EXPECT_EQ(late.returnMsg, "Session expired");

    const auto frames = gateway.peer().frames();
    ASSERT_EQ(frames.size(), 4u);
    for (uint32_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].requestId(), i + 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] send request_id:1, cmd=200000")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] send request_id:2, cmd=200004")), 1);
    // The id 4 is that of the late verify. The separator is the full-width comma U+FF0C, written
    // as an escape, and must match the logged text exactly.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] DUV deal requst:4 opt abnormal errcode:10002\uFF0Cerrmsg:Session expired")), 1);
    // Every header byte the client wrote was as the gateway expects it.
    EXPECT_TRUE(gateway.peer().refusals().empty());
}

TEST_F(LoginFixture, WrongPasswordIsReportedAndStored)
{
    connectUp();
    const STLoginInfo info = login(QStringLiteral("wrong"), 1);
    EXPECT_FALSE(info.result);
    EXPECT_EQ(info.returnCode, sandbox::SandboxGateway::kBadCredentials);
    EXPECT_EQ(info.returnMsg, "Invalid account or password");
    // A refused login is stored too: getLoginInfo returns true while the record's result is false.
    // Readers must therefore check both, as the resend handler in
    // VerifyIsResentAfterTheLinkCameBack does.
    STLoginInfo stored;
    ASSERT_TRUE(CSessionInfo::instance()->getLoginInfo(stored));
    EXPECT_FALSE(stored.result);
}

TEST_F(LoginFixture, SecondFactorThenVerify)
{
    sandbox::GatewayAccount acc;
    acc.account = kAccount;
    acc.password = kPassword;
    acc.need2FA = 1;
    acc.tokenType = 1;
    acc.token = kToken;
    acc.pin = kPin;
    // Adding the same account again replaces the entry made in SetUp, so the login below reports
    // the second factor.
    gateway.addAccount(acc);
    connectUp();
    const STLoginInfo info = login(kPassword, 1);
    ASSERT_TRUE(info.result);
    EXPECT_EQ(info.need2FA, 1);
    EXPECT_EQ(info.tokenType, 1);

    // The token is right and only the PIN is wrong. The same session is then used for a second
    // try, which shows that a failed check does not end it.
    onSendThread([this, s = info.sessionId] { send->inCheckTokenSlot(kAccount, kToken, "PIN-0000", s); });
    const STErrResponse wrong = result(DuvMsgId::MSG_ID_CHECK_TOKEN, 1);
    EXPECT_FALSE(wrong.result);
    EXPECT_EQ(wrong.returnCode, sandbox::SandboxGateway::kBadToken);
    onSendThread([this, s = info.sessionId] { send->inCheckTokenSlot(kAccount, kToken, kPin, s); });
    EXPECT_TRUE(result(DuvMsgId::MSG_ID_CHECK_TOKEN, 2).result);
    EXPECT_TRUE(verify(info.sessionId, 1).result);

    // What went on the wire is the check-token body with the device text.
    const auto frames = gateway.peer().framesOf(DuvMsgId::MSG_ID_CHECK_TOKEN);
    ASSERT_EQ(frames.size(), 2u);
    // Index 1 is the second, accepted attempt. No argument of the slot carries the device, so the
    // text checked below was filled in on the client's side.
    corvu::duv::checkTokenRequest sent;
    ASSERT_TRUE(sent.ParseFromString(frames[1].body));
    EXPECT_EQ(sent.pin(), kPin);
    EXPECT_EQ(sent.device(), "internet");
}

TEST_F(LoginFixture, ExpiredPasswordIsChangedThenTheNewOneLogsIn)
{
    sandbox::GatewayAccount acc;
    acc.account = kAccount;
    acc.password = kPassword;
    acc.status = 2;
    gateway.addAccount(acc);
    connectUp();
    ASSERT_EQ(login(kPassword, 1).status, 2);

    // The slot takes the new password before the old one. The first call has a wrong old password
    // and must be refused; the second has the right one, after which the gateway holds the new
    // password and the next login reports status 0 instead of 2.
    onSendThread([this] { send->inChangePwdSlot(kAccount, kNewPassword, "not-the-old-one"); });
    const STErrResponse refused = result(DuvMsgId::MSG_ID_CHANGE_PWD, 1);
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.returnCode, sandbox::SandboxGateway::kBadOldPassword);
    onSendThread([this] { send->inChangePwdSlot(kAccount, kNewPassword, kPassword); });
    EXPECT_TRUE(result(DuvMsgId::MSG_ID_CHANGE_PWD, 2).result);
    EXPECT_EQ(gateway.passwordOf(kAccount), kNewPassword);

    const STLoginInfo again = login(kNewPassword, 2);
    EXPECT_TRUE(again.result);
    EXPECT_EQ(again.status, 0);
}

TEST_F(LoginFixture, RegeneratePassword)
{
    connectUp();
    struct Case
    {
        QString checkMsg;
        bool ok;
    } cases[] = {{QStringLiteral("c1001@example.com"), true}, {QStringLiteral("someone@else.com"), false}};
    // Outcomes pile up over the cases, so the count runs on: the first case waits for one outcome,
    // the second for two.
    int nth = 0;
    for (const auto& c : cases) {
        STRegeneratePwdRequest req;
        req.account = kAccount;
        req.checkType = 1;
        req.checkMsg = c.checkMsg;
        onSendThread([this, req] { send->inRegeneratePwdSlot(QVariant::fromValue(req)); });
        const STErrResponse r = result(DuvMsgId::MSG_ID_REGENERATE_PWD, ++nth);
        EXPECT_EQ(r.result, c.ok) << c.checkMsg.toStdString();
        EXPECT_EQ(r.returnCode, c.ok ? 0 : int(sandbox::SandboxGateway::kBadCheckMessage));
    }
}

TEST_F(LoginFixture, ErrorRepliesWithoutAUsableBody)
{
    connectUp();
    // The gateway answers this command with a preset reply, so the session id "S" need not exist.
    // With no body there is no code or text to take over: the code stays 0 and the client supplies
    // its own message.
    gateway.setReply(DuvMsgId::MSG_ID_VERIFY_SESSION, sandbox::SandboxGateway::Reply::ErrorEmptyBody);
    const STErrResponse empty = verify(QStringLiteral("S"), 1);
    EXPECT_FALSE(empty.result);
    EXPECT_EQ(empty.returnCode, 0);
    EXPECT_EQ(empty.returnMsg, "Service response failed");
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] STMsgPkg msg_id:1 pkgbuf is empty")), 1);

    // A success flag in the header is not enough: a body that cannot be decoded turns the login
    // into a failure with the same client text.
    gateway.setReply(DuvMsgId::MSG_ID_LOGIN, sandbox::SandboxGateway::Reply::OkUndecodable);
    const STLoginInfo info = login(kPassword, 1);
    EXPECT_FALSE(info.result);
    EXPECT_EQ(info.returnMsg, "Service response failed");
}

TEST_F(LoginFixture, ClientAddressOfTheLogin)
{
    connectUp();
    struct Case
    {
        bool stored;
        bool valid;
        QString wanIp;
        std::string sent;
    } cases[] = {
        {false, false, QString(), "127.0.0.1"},  // nothing stored: the socket's own address
        {true, true, QStringLiteral("203.0.113.9"), "203.0.113.9"},
        {true, true, QString(), ""},
        {true, false, QStringLiteral("203.0.113.9"), "127.0.0.1"},
    };
    int nth = 0;
    for (const auto& c : cases) {
        if (c.stored) {
            LoadBalanceInfo servers;
            servers.valid = c.valid;
            servers.wanIp = c.wanIp;
            CSessionInfo::instance()->setServerInfo(servers);
        }
        login(kPassword, ++nth);
        const auto frames = gateway.peer().framesOf(DuvMsgId::MSG_ID_LOGIN);
        // One login frame per case so far, so back() is the one just sent.
        ASSERT_EQ(frames.size(), size_t(nth));
        corvu::duv::loginRequest sent;
        ASSERT_TRUE(sent.ParseFromString(frames.back().body));
        EXPECT_EQ(sent.clientip(), c.sent) << nth;
        EXPECT_EQ(sent.passwd(), kPassword);
        EXPECT_EQ(sent.appversion(), "2.5.0");
    }
}

TEST_F(LoginFixture, RequestsThatCannotBeSentComeBackAsFailures)
{
    // Not connected: the header write fails, nothing is retried, the link is left alone.
    STLoginReq req;
    req.account = kAccount;
    req.password = kPassword;
    onSendThread([this, req] { send->inLoginSlot(QVariant::fromValue(req)); });
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_LOGIN));
    // The failure comes back under the request's own command id and in the record type a real
    // reply would have, so a waiting caller needs no second path: STLoginInfo here, STErrResponse
    // for the verify below.
    const Outcome o = got->of(DuvMsgId::MSG_ID_LOGIN).first();
    ASSERT_EQ(o.value.metaType(), QMetaType::fromType<STLoginInfo>());
    EXPECT_FALSE(recordOf<STLoginInfo>(o).result);
    EXPECT_EQ(recordOf<STLoginInfo>(o).returnMsg, "Failed to send request");

    const STErrResponse v = verify(QStringLiteral("S"), 1);
    EXPECT_FALSE(v.result);
    EXPECT_EQ(v.returnCode, 0);
    EXPECT_EQ(v.returnMsg, "Failed to send request");

    // Ids 1 and 2 show that a request whose write fails still uses up its id. The login line has
    // the full-width colon U+FF1A, the verify line an ASCII one.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] send Duv login request 1 fail\uFF1ADUV TCP send error")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] Send Duv Verify Session request 2 fail:DUV TCP send error")), 1);
    // One header line per request and no body line: the body is not tried after its header failed.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] Send request data head error,sendLen:21, sendedLen:-1")), 2);
    EXPECT_EQ(log.count(QStringLiteral("Send request data body error")), 0);
    EXPECT_TRUE(got->statuses.isEmpty());
    EXPECT_TRUE(timer->requested.empty());
}

TEST_F(LoginFixture, UnconvertibleRequestsAreOnlyLogged)
{
    connectUp();
    onSendThread([this] { send->inLoginSlot(QVariant(42)); });
    onSendThread([this] { send->inRegeneratePwdSlot(QVariant(QStringLiteral("x"))); });
    // Both calls run in posting order on the send thread. Once the second one's line is there, the
    // first one's must be too, so it can be checked without another wait.
    ASSERT_TRUE(waitUntil([&] {
        return log.count(QStringLiteral("[CDuvSendSession] Convery STRegeneratePwdRequest fail")) == 1;
    }));
    EXPECT_EQ(log.count(QStringLiteral("[CDuvSendSession] Failed to convert LoginReq parameters")), 1);
    // No packet and no request id: the next request is the first.
    login(kPassword, 1);
    ASSERT_EQ(gateway.peer().frameCount(), 1u);
    EXPECT_EQ(gateway.peer().frames()[0].requestId(), 1u);
    // The single outcome is that of the login; the two bad requests produced none.
    EXPECT_EQ(got->outcomes.size(), 1);
}

TEST_F(LoginFixture, VerifyIsResentAfterTheLinkCameBack)
{
    connectUp();
    const STLoginInfo info = login(kPassword, 1);
    ASSERT_TRUE(info.result);
    // The login manager answers the resend signal with a verify of the stored session.
    QObject::connect(session->getDuvParseMsg(), &CDuvParseMsg::outResendverifySessionSignal, got.get(), [this] {
        STLoginInfo stored;
        if (CSessionInfo::instance()->getLoginInfo(stored) && stored.result)
            onSendThread([this, stored] { send->inVerifySessionSlot(stored.clientId, stored.sessionId, "DUV1"); });
    });
    gateway.dropConnection();
    // The loss has to be reported before the timer is fired by hand, since the shot stands for the
    // reconnect that follows a loss. The new connection then leads to the resend signal and to the
    // verify.
    ASSERT_TRUE(got->waitForStatuses(2));
    timer->fire();
    EXPECT_TRUE(result(DuvMsgId::MSG_ID_VERIFY_SESSION, 1).result);
    // Connection 2 is the one made after the drop, so the verify did not travel over the old one.
    EXPECT_EQ(gateway.peer().framesOf(DuvMsgId::MSG_ID_VERIFY_SESSION).at(0).connId, 2);
}

TEST_F(LoginFixture, LogoutFromTheMainThreadNeverInterleavesWithTheSendThread)
{
    connectUp();
    // Two threads write 300 requests each over one link. Were a header and its body not written as
    // one unit, another request's bytes could land between them, and the frames would no longer
    // split or parse.
    constexpr int kEach = 300;
    const QString bigSession(4000, QLatin1Char('s'));  // long bodies widen the window
    onSendThread([this, bigSession] {
        for (int i = 0; i < kEach; ++i)
            send->inVerifySessionSlot(kAccount, bigSession, "DUV1");
    });
    for (int i = 0; i < kEach; ++i)
        send->inLogoutSlot(kAccount, bigSession);  // the exit path calls it directly
    ASSERT_TRUE(gateway.peer().waitForFrames(2 * kEach, std::chrono::seconds(20)));
    // Still one connection: the link was not dropped and remade to get over a broken stream.
    EXPECT_EQ(gateway.peer().acceptedCount(), 1);
    int verifies = 0;
    int logouts = 0;
    for (const auto& f : gateway.peer().frames()) {
        if (f.cmd() == DuvMsgId::MSG_ID_VERIFY_SESSION) {
            corvu::duv::verifySession m;
            ASSERT_TRUE(m.ParseFromString(f.body));
            // The full length shows that no part of a body was lost or replaced.
            EXPECT_EQ(m.sessionid().size(), 4000u);
            ++verifies;
        } else {
            ASSERT_EQ(f.cmd(), uint32_t(DuvMsgId::MSG_ID_LOGOUT));
            corvu::duv::logoutRequest m;
            ASSERT_TRUE(m.ParseFromString(f.body));
            EXPECT_EQ(m.sessionid().size(), 4000u);
            ++logouts;
        }
    }
    EXPECT_EQ(verifies, kEach);
    EXPECT_EQ(logouts, kEach);
}

TEST_F(LoginFixture, LogsOfAWholeRunHoldNoSecret)
{
    sandbox::GatewayAccount acc;
    acc.account = kAccount;
    acc.password = kPassword;
    // Second factor and expired status together give the run a reason to send the token, the PIN
    // and both passwords.
    acc.need2FA = 1;
    acc.status = 2;
    acc.token = kToken;
    acc.pin = kPin;
    gateway.addAccount(acc);
    connectUp();
    const STLoginInfo info = login(kPassword, 1);
    ASSERT_TRUE(info.result);
    onSendThread([this, s = info.sessionId] { send->inCheckTokenSlot(kAccount, kToken, kPin, s); });
    result(DuvMsgId::MSG_ID_CHECK_TOKEN, 1);
    onSendThread([this] { send->inChangePwdSlot(kAccount, kNewPassword, kPassword); });
    result(DuvMsgId::MSG_ID_CHANGE_PWD, 1);
    verify(info.sessionId, 1);
    // The pushed session id comes in from the gateway without a request, so the receiving road is
    // searched for it as well.
    ASSERT_TRUE(gateway.pushLoginSession({"PUSHED-SESSION-42", kAccount, 2, 0, 1800}));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_LOGIN_SESSION));
    onSendThread([this, s = info.sessionId] { send->inLogoutSlot(kAccount, s); });
    result(DuvMsgId::MSG_ID_LOGOUT, 1);
    gateway.dropConnection();
    // Waiting for the loss lets its log lines be written before the text is read.
    ASSERT_TRUE(got->waitForStatuses(2));

    const QString all = log.allText();
    // Without this check an empty or coarser log would pass the search below.
    ASSERT_TRUE(all.contains(QStringLiteral("UnpkgPushLoginSession")));  // trace level: everything written
    for (const QString& secret : {QString(kPassword), QString(kNewPassword), QString(kToken), QString(kPin),
                                  info.sessionId, QStringLiteral("PUSHED-SESSION-42")})
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString();
}

} // namespace
