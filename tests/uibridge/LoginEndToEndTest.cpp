// The login bridge over the real trade-gateway centre against the sandbox
// customer centre and gateway, which share their sessions: a login at the
// customer centre verified and logged out at the gateway, a lost customer
// centre that moves the next login to the gateway, a short session whose
// heartbeat fails, and an invalid-session push; the sandbox program's
// scripted users and session commands.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "CentreRig.h"
#include "LoginBridgeSupport.h"
#include "ScriptedUsers.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "ThreadStateRegistry.h"

namespace {

// Drives logins, verifications, logouts and session pushes through the bridge and a running
// centre, then checks both ends: the strings the observers recorded and the frames each sandbox
// peer received. SetUp builds the peers, the centre and the bridge, and goes on until both links
// are up and both receiving threads have started. A live session comes from logInAndVerify, which
// waits for each answer before it sends the next request. Answers arrive asynchronously, so a test
// clears the recorder before a further request and then waits on it, or on a flag, a signal count
// or a frame count.
struct LoginEndToEndTest : LoginBridgeFixture
{
    std::unique_ptr<CentreRig> rig;
    std::unique_ptr<CDuvDataCenter> centre;

    void SetUp() override
    {
        LoginBridgeFixture::SetUp();
        rig = std::make_unique<CentreRig>();
        // Without this link the gateway would not know a session opened at the customer centre,
        // and the verification that follows such a login would fail.
        sandbox::linkPeers(rig->gateway, rig->ccs);
        // A session that times out after 3 s: a heartbeat a second.
        sandbox::GatewayAccount g;
        g.account = "C3003";
        g.password = "pw-3003";
        g.expireTime = "3";
        rig->gateway.addAccount(g);
        // The same account and password on the customer centre, because a login goes there as long
        // as the gateway route flag is 0.
        sandbox::CcsAccount c;
        c.account = "C3003";
        c.password = "pw-3003";
        c.expireTime = "3";
        rig->ccs.addAccount(c);
        store->registerSeams(rig->ccsSession());
        rig->start();
        centre = std::make_unique<CDuvDataCenter>();
        centre->setLinks({rig->duv.get(), rig->ccsSession(), store.get()});
        bool ran = false;
        // Connected before startUp, so the signal cannot fire before anything listens for it.
        QObject::connect(centre.get(), &CDuvDataCenter::runFinishedSignal, &context, [&ran] { ran = true; });
        ASSERT_TRUE(connection.init({centre.get(), nullptr}));
        // The connection manager and the bridge are both attached to the centre before it starts,
        // so neither misses an early link change or result.
        makeBridge(centre.get());
        ASSERT_TRUE(centre->startUp());
        ASSERT_TRUE(testsupport::waitUntil([&] { return ran; }));
        ASSERT_TRUE(rig->connectCustomerCenter());
        ASSERT_TRUE(rig->connectGateway());
        // Waits on the connection manager's own flags, not just on the rig's view of the links,
        // because the bridge reads these flags to decide whether a request may leave.
        ASSERT_TRUE(testsupport::waitUntil([&] { return connection.m_ccsConnected && connection.m_duvConnected; }));
        // A login waits for the receiving threads, which start on their own.
        ASSERT_TRUE(testsupport::waitUntil([] {
            CThreadStateRegistry* threads = CThreadStateRegistry::instance();
            return threads->getState(ThreadSlot::CustomerCenterReceive) == CThreadStateRegistry::Started
                   && threads->getState(ThreadSlot::GatewayReceive) == CThreadStateRegistry::Started;
        }));
    }
    void TearDown() override
    {
        // Users go before what they use: the bridge works over the centre, and the centre holds
        // plain pointers to objects owned by the rig. Resetting the rig first would leave the
        // centre with dangling links.
        login.reset();
        centre.reset();
        rig.reset();
        LoginBridgeFixture::TearDown();
    }
    // Logs in (the client id as the page sends it), verifies the session as
    // the dialog does and returns the session id; empty on failure.
    QString logInAndVerify(const QString& clientId, const QString& password)
    {
        // The size check further down counts from here: one entry for the login and one for the
        // verification make 2. Leftovers from an earlier request would upset it.
        observer.calls.clear();
        STLoginReq req;
        req.account = clientId;
        req.password = password;
        req.appVersion = "1.0.0";
        // A refused login returns false and sends nothing, so waiting for an answer would just run
        // into the time-out.
        if (!login->login(QVariant::fromValue(req)))
            return QString();
        // The wait ends on whatever comes first. A login the server turned down is recorded as
        // "result:200000:0:..." and not as "info:...", so the prefix separates the two.
        if (!testsupport::waitUntil([&] { return !observer.calls.isEmpty(); }) ||
            !observer.calls.first().startsWith("info:"))
            return QString();
        // The ids are read back from the session record, because the recorder keeps just the
        // session id and the stored client id need not have the letter case that was typed.
        STLoginInfo info;
        if (!CSessionInfo::instance()->getLoginInfo(info))
            return QString();
        login->verifySession(info.clientId, info.sessionId, CUILoginManage::kInstance);
        // The recorder writes type, result, code and message, so a success with code 0 and no
        // message ends in a bare colon.
        if (!testsupport::waitUntil([&] { return observer.calls.size() == 2; }) ||
            observer.calls.last() != "result:200004:1:0:")
            return QString();
        // Reached only after a successful verification, which is also what starts the heartbeat; a
        // caller that gets a non-empty id can therefore rely on a running timer.
        login->setLoginFinished();
        return info.sessionId;
    }
};

} // namespace

TEST_F(LoginEndToEndTest, CustomerCentreLoginIsVerifiedAndLoggedOutAtTheGateway)
{
    STLoginReq wrong;
    wrong.account = "C1001";
    wrong.password = "not-it";
    ASSERT_TRUE(login->login(QVariant::fromValue(wrong)));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !observer.calls.isEmpty(); }));
    // Comparing the whole list also proves that the refusal was reported once and that no login
    // info came with it.
    EXPECT_EQ(QStringList{"result:200000:0:101004:Incorrect client ID or password"}, observer.calls);

    const QString session = logInAndVerify("C1001", "pw-1001");
    // The prefix tells who opened the session: the customer centre here, while the gateway's own
    // sessions start with "SBX-SESSION-".
    ASSERT_TRUE(session.startsWith("CCS-SESSION-")) << observer.calls.join(", ").toStdString();
    EXPECT_TRUE(login->isHeartbeatActive());
    EXPECT_EQ(600000, login->heartbeatInterval());  // a third of "1800" seconds
    // The one frame is the helper's verification. The first heartbeat is ten minutes away, so it
    // cannot add a second frame during the test.
    EXPECT_EQ(1u, rig->gateway.peer().framesOf(200004).size());
    // The flag is 1 by now although the customer centre is still connected, which is why the
    // logout below goes to the gateway.
    EXPECT_EQ(1, connection.m_gatewayRoute);

    // Another device's session is not ours: the push only logs.
    ASSERT_TRUE(rig->gateway.pushLoginSession({"ELSEWHERE-1", "C1001", 2, 0, 1800}));
    // The push is sent before the logout, so a wrong reaction to it would show in the quit count
    // and the box list checked at the end.
    observer.calls.clear();
    login->logout("C1001", session);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !observer.calls.isEmpty(); }));
    EXPECT_EQ(QStringList{"result:200001:1:0:"}, observer.calls);
    EXPECT_EQ(1u, rig->gateway.peer().framesOf(200001).size());
    EXPECT_EQ(0u, rig->ccs.peer().framesOf(200001).size());
    // The customer centre received no logout frame, as the line above shows, yet its session is
    // gone: the linked peers ended it together.
    EXPECT_EQ(std::string(), rig->ccs.sessionOf("C1001"));
    EXPECT_FALSE(login->isHeartbeatActive());
    EXPECT_EQ(0, quit.quits);
    EXPECT_TRUE(runner->seen().isEmpty());
}

TEST_F(LoginEndToEndTest, ALostCustomerCentreMovesTheNextLoginToTheGateway)
{
    rig->ccs.dropConnection();
    // The route is chosen when the request is made. A login sent while the flag is still 0 and the
    // customer centre is down would be refused with a box and not rerouted.
    ASSERT_TRUE(testsupport::waitUntil([&] { return connection.m_gatewayRoute == 1; }));
    const QString session = logInAndVerify("c1001", "pw-1001");  // any letter case
    // The message adds the box texts because a refused request shows a box and never reaches the
    // observers.
    EXPECT_TRUE(session.startsWith("SBX-SESSION-"))
        << (observer.calls + boxTexts()).join(", ").toStdString() << connection.m_duvConnected;
    EXPECT_EQ(1u, rig->gateway.peer().framesOf(200000).size());
}

TEST_F(LoginEndToEndTest, AFailedHeartbeatOfAShortSessionAsksForANewLogin)
{
    // Created before the login, so no signal can slip by uncounted.
    QSignalSpy relogin(login.get(), &CUILoginManage::outReloginsignal);
    const QString session = logInAndVerify("C3003", "pw-3003");
    ASSERT_FALSE(session.isEmpty()) << observer.calls.join(", ").toStdString();
    EXPECT_EQ(1000, login->heartbeatInterval());
    // A beat of its own, then one that fails.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig->gateway.peer().framesOf(200004).size() >= 2; }));
    // A known starting value, so that the -1 expected below can only come from the lost session.
    store->setCcsRetCode(0);
    rig->gateway.failNextVerify();
    // The signal is emitted after the box has been closed, so the box text is already recorded
    // when this wait ends.
    ASSERT_TRUE(testsupport::waitUntil([&] { return relogin.count() == 1; }));
    EXPECT_EQ(QStringList{"Session timed out, please log in again!"}, boxTexts());
    EXPECT_EQ(-1, store->getCcsRetCode());
    EXPECT_FALSE(login->isHeartbeatActive());
}

TEST_F(LoginEndToEndTest, AnInvalidSessionPushEndsTheProgram)
{
    const QString session = logInAndVerify("C1001", "pw-1001");
    ASSERT_FALSE(session.isEmpty());
    // Status 0 with the session in use. Unlike a failed heartbeat, which asks for a new login,
    // this ends in a call to the quit observer.
    ASSERT_TRUE(rig->gateway.pushLoginSession({session.toStdString(), "C1001", 0, 0, 1800}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return quit.quits == 1; }));
    EXPECT_EQ(QStringList{"Session timed out, please log in again!"}, boxTexts());
    EXPECT_FALSE(login->isHeartbeatActive());
}

TEST_F(LoginEndToEndTest, ScriptedUsersAnswerAsTheirScriptsSay)
{
    sandbox::addScriptedUsers(rig->gateway, rig->ccs, "demo", "demo123");
    // Stops before the verification, unlike logInAndVerify, so no heartbeat starts and even the
    // 3-second session cannot disturb the later steps. For a refused login the returned record has
    // no meaning; those callers look at the recorder.
    const auto send = [&](const QString& id, const QString& password) {
        observer.calls.clear();
        STLoginReq req;
        req.account = id;
        req.password = password;
        req.appVersion = "1.0.0";
        EXPECT_TRUE(login->login(QVariant::fromValue(req)));
        EXPECT_TRUE(testsupport::waitUntil([&] { return !observer.calls.isEmpty(); }));
        STLoginInfo info;
        CSessionInfo::instance()->getLoginInfo(info);
        return info;
    };
    const auto answer = [&](const std::function<void()>& request) {
        observer.calls.clear();
        request();
        EXPECT_TRUE(testsupport::waitUntil([&] { return !observer.calls.isEmpty(); }));
        // value(0) yields an empty string when nothing came in time, so the comparison fails where
        // first() on an empty list would be undefined.
        return observer.calls.value(0);
    };
    struct Refusal
    {
        const char* id;
        const char* password;
        const char* heard;
    };
    for (const Refusal& r : {Refusal{"DEMO-EXPIRED", "demo123", "result:200000:0:200020:The password has expired, please change the password"},
                             Refusal{"DEMO-UNPAID", "demo123",
                                     "result:200000:0:600001:The service has not been purchased"},
                             Refusal{"DEMO", "demo124", "result:200000:0:101004:Incorrect client ID or password"}}) {
        SCOPED_TRACE(r.id);
        send(r.id, r.password);
        EXPECT_EQ(QStringList{r.heard}, observer.calls);
    }

    // The page sends upper-cased ids; the users were added in lower case.
    STLoginInfo twoFactor = send("DEMO-2FA", "demo123");
    EXPECT_EQ(1, twoFactor.need2FA);
    // The wrong code goes first to show that it does not use up the session: the same session id
    // is accepted with the right code next.
    EXPECT_TRUE(answer([&] { login->checkToken(twoFactor.clientId, "000000", QString(), twoFactor.sessionId); })
                    .startsWith("result:200002:0:"));
    EXPECT_EQ("result:200002:1:0:",
              answer([&] { login->checkToken(twoFactor.clientId, "123456", QString(), twoFactor.sessionId); }));

    const STLoginInfo expiring = send("DEMO-EXPIRING", "demo123");
    // daysTo counts the midnights passed, not spans of 24 hours: from 23:55 to 00:05 is already 1
    // day. The range keeps the result independent of the time of day.
    const qint64 days = QDateTime::currentDateTime().daysTo(expiring.pwdExpiryTime);
    EXPECT_TRUE(days >= 1 && days <= 2) << days;

    const STLoginInfo shortSession = send("DEMO-SHORT", "demo123");
    EXPECT_EQ("3", shortSession.expireTime);
    // The scripted users have an ordinary client's rights, less the ones
    // their script takes away: after-hours trading (the gateway refuses
    // 0x200 orders) or the order lists' bulk actions.
    const QStringList bulk{"ORDER.ACTIVEALL", "ORDER.CANCELALL", "ORDER.INACTIVEALL"};
    // Split into entries so that contains() compares whole rights; on the unsplit string it would
    // also match a part of a longer name.
    const QStringList ordinary = shortSession.entitlement.split(',');
    for (const QString& right : bulk + QStringList{"OE.AHFT", "TRADE.HKFE", "TRADE.SEHK"})
        EXPECT_TRUE(ordinary.contains(right)) << right.toStdString();
    const QStringList noAfterHours = send("DEMO-NOAHFT", "demo123").entitlement.split(',');
    EXPECT_FALSE(noAfterHours.contains("OE.AHFT"));
    EXPECT_TRUE(noAfterHours.contains("ORDER.CANCELALL"));
    const QStringList noBulk = send("DEMO-NOBULK", "demo123").entitlement.split(',');
    for (const QString& right : bulk)
        EXPECT_FALSE(noBulk.contains(right)) << right.toStdString();
    // Each script takes away its own rights and no others, so the right missing from the previous
    // user must be present here.
    EXPECT_TRUE(noBulk.contains("OE.AHFT"));

    const STLoginInfo change = send("DEMO-CHANGE", "demo123");
    // Status 2 marks the password that has to be changed; the login after the change must return
    // 0.
    EXPECT_EQ(2, change.status);
    EXPECT_EQ("result:200009:1:0:", answer([&] { login->changePwd(change.clientId, "NewPass123", "demo123"); }));
    // Still gives "demo123" as the old password, which the change just before has replaced, so it
    // must be refused.
    EXPECT_TRUE(answer([&] { login->changePwd(change.clientId, "Other1234", "demo123"); })
                    .startsWith("result:200009:0:"));
    // One broker: the gateway knows the new password too.
    EXPECT_EQ("NewPass123", rig->gateway.passwordOf("DEMO-CHANGE"));
    const STLoginInfo changed = send("DEMO-CHANGE", "NewPass123");
    EXPECT_EQ(0, changed.status);
    EXPECT_GT(QDateTime::currentDateTime().daysTo(changed.pwdExpiryTime), 3);

    // Both requests name the same user. Kind 1 with the mail address is accepted, kind 2 with a
    // number is refused.
    EXPECT_EQ("result:200015:1:0:", answer([&] {
                  login->regeneratePwd(STRegeneratePwdRequest{{}, "DEMO-SHORT", "internet", 1, "demo-short@example.com"});
              }));
    EXPECT_TRUE(answer([&] {
                    login->regeneratePwd(STRegeneratePwdRequest{{}, "DEMO-SHORT", "internet", 2, "85200000000"});
                }).startsWith("result:200015:0:"));
}

TEST_F(LoginEndToEndTest, SessionCommandsOfTheSandboxProgram)
{
    sandbox::addScriptedUsers(rig->gateway, rig->ccs, "demo", "demo123");
    // The test logs in as the plain "demo" user, so that account is added to both peers beside the
    // scripted ones.
    rig->gateway.addAccount({"demo", "demo123"});
    rig->ccs.addAccount({"demo", "demo123"});
    QString printed;
    QTextStream out(&printed);
    // Splits the line at single spaces, as words of a command, and returns whether it was
    // recognised. The flush is needed because QTextStream buffers; without it printed could still
    // be empty when it is compared.
    const auto run = [&](const QByteArray& line) {
        printed.clear();
        const bool handled = sandbox::runSessionCommand(line.split(' '), rig->gateway, rig->ccs, out);
        out.flush();
        return handled;
    };
    const QString session = logInAndVerify("DEMO", "demo123");
    ASSERT_FALSE(session.isEmpty()) << observer.calls.join(", ").toStdString();

    ASSERT_TRUE(run("fail-heartbeat"));
    observer.calls.clear();
    // Uses up the armed failure with a request of its own, so the test need not wait for a timer
    // beat.
    login->verifySession("DEMO", session, CUILoginManage::kInstance);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !observer.calls.isEmpty(); }));
    EXPECT_TRUE(observer.calls.first().startsWith("result:200004:0:"));
    // It ended the session in use: the heartbeat stopped.
    EXPECT_EQ(QStringList{"Session timed out, please log in again!"}, boxTexts());
    EXPECT_FALSE(login->isHeartbeatActive());
    observer.calls.clear();
    login->verifySession("DEMO", session, CUILoginManage::kInstance);  // only the next one failed
    ASSERT_TRUE(testsupport::waitUntil([&] { return !observer.calls.isEmpty(); }));
    EXPECT_EQ("result:200004:1:0:", observer.calls.first());

    // A bad status is handled and explained in the output, whereas a surplus word, an unknown drop
    // target or an unknown command is not handled and prints nothing.
    const struct
    {
        const char* line;
        bool handled;
        const char* printed;
    } others[] = {
        {"push-session-invalid x", true, "sandbox: bad session status\n"},
        {"push-session-invalid 1 2", false, ""},
        {"drop nothing", false, ""},
        {"fail-heartbeat now", false, ""},
        {"nonsense", false, ""},
    };
    for (const auto& o : others) {
        EXPECT_EQ(o.handled, run(o.line)) << o.line;
        EXPECT_EQ(QString::fromLatin1(o.printed), printed) << o.line;
    }
    EXPECT_EQ(0, quit.quits);

    ASSERT_TRUE(run("push-session-invalid -2"));
    EXPECT_EQ("sandbox: session push -2 sent\n", printed);
    ASSERT_TRUE(testsupport::waitUntil([&] { return quit.quits == 1; }));
    EXPECT_EQ("Your customer number has been forced offline!", boxTexts().last());

    observer.calls.clear();
    login->logout("DEMO", session);
    // The session must really be over before the next command, which depends on finding none
    // alive.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !observer.calls.isEmpty(); }));
    ASSERT_TRUE(run("push-session-invalid"));
    EXPECT_EQ("sandbox: no live session\n", printed);

    ASSERT_TRUE(run("drop ccs"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !connection.m_ccsConnected; }));
    ASSERT_TRUE(run("drop gateway"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !connection.m_duvConnected; }));
}

// A wrong verification code is told in the user's language whichever
// service checked it: the customer centre or, once it is lost, the gateway
// (the customer centre's own English words reached a Chinese login box).
TEST_F(LoginEndToEndTest, AWrongVerificationCodeIsToldInTheUsersLanguageOnEitherRoute)
{
    sandbox::addScriptedUsers(rig->gateway, rig->ccs, "demo", "demo123");
    const QStringList texts = {QStringLiteral("验证码错误"), QStringLiteral("驗證碼錯誤"),
                               QStringLiteral("Invalid verification code")};
    // The customer centre has to come first, because its connection is dropped for the second
    // round and not restored.
    for (const char* route : {"customer centre", "gateway"}) {
        SCOPED_TRACE(route);
        if (QLatin1String(route) == QLatin1String("gateway")) {
            rig->ccs.dropConnection();
            ASSERT_TRUE(testsupport::waitUntil([&] { return connection.m_gatewayRoute == 1; }));
        }
        for (int language : {0, 1, 2}) {
            SCOPED_TRACE(language);
            // The number is also the index into texts. The bridge is not rebuilt between rounds,
            // so it has to follow a change of language while it runs.
            store->setViewParam(3, language);
            observer.calls.clear();
            STLoginReq req;
            req.account = "DEMO-2FA";
            req.password = "demo123";
            req.appVersion = "1.0.0";
            ASSERT_TRUE(login->login(QVariant::fromValue(req)));
            ASSERT_TRUE(testsupport::waitUntil([&] { return !observer.calls.isEmpty(); }));
            STLoginInfo info;
            ASSERT_TRUE(CSessionInfo::instance()->getLoginInfo(info));
            ASSERT_EQ(1, info.need2FA);
            // Removes the login's "info:" entry, so the list compared below holds nothing but the
            // answer to the code.
            observer.calls.clear();
            login->checkToken(info.clientId, "000000", QString(), info.sessionId);
            ASSERT_TRUE(testsupport::waitUntil([&] { return !observer.calls.isEmpty(); }));
            // Both routes must give the same code and text, so a user cannot tell which service
            // did the check.
            EXPECT_EQ(QStringList{QStringLiteral("result:200002:0:10003:") + texts.at(language)}, observer.calls);
        }
    }
}
