// The login bridge on its own: the route of each request, results to the
// observers, the heartbeat and the session pushes.
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "LoginBridgeSupport.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "ThreadStateRegistry.h"

namespace {

// Exercises the bridge without any server: requests are made with the link flags and thread states
// set by hand, while results and pushes are injected through deliver. What the bridge sends out is
// read from requests, and its other effects from the observers, the answered boxes, the store, the
// session record, the log and UserInfo.cfg. The logging-out state carries over from one call to
// the next: it holds back the heartbeat and the reaction to pushes until another login is asked
// for, so the order of calls inside a test matters. Intervals and masking are static functions and
// are tested without the fixture.
const QString kRefusal = QStringLiteral("Connecting service, please log in again!");
const QString kTimedOut = QStringLiteral("Session timed out, please log in again!");
const QString kForced = QStringLiteral("Your customer number has been forced offline!");

struct LoginManageTest : LoginBridgeFixture
{
    void SetUp() override
    {
        LoginBridgeFixture::SetUp();
        // The centre made here is never started, so nothing answers on its own and results come
        // from deliver.
        makeBridge();
    }
    // The heartbeat running, as after the dialog's verification.
    void startHeartbeat()
    {
        // Needs a bridge that is not logging out, otherwise the success is not followed by a
        // heartbeat. The recorder is cleared at the end because the injected result reaches the
        // observers too.
        STErrResponse ok;
        ok.result = true;
        deliver(CUILoginManage::MsgVerifySession, QVariant::fromValue(ok));
        ASSERT_TRUE(login->isHeartbeatActive());
        observer.calls.clear();
    }
    // QSettings cannot be copied. Returning the temporary directly works through the guaranteed
    // copy elision of C++17; a named local would not compile.
    QSettings userInfo() const { return QSettings(userDir + "/UserInfo.cfg", QSettings::IniFormat); }
};

} // namespace

TEST_F(LoginManageTest, EachRequestTakesTheRouteOfTheFlagTheLinkAndTheReceivingThread)
{
    struct Case
    {
        const char* name;
        int gatewayRoute;
        bool duvUp;
        bool ccsUp;
        // In both slots 0 lets a login through and -1 holds it back.
        int ccsSlot;      // customer-centre receive thread state
        int gatewaySlot;  // gateway receive thread state
        const char* request;
        const char* expected;  // the signal emitted; empty: refused with the box
    };
    // The flag alone picks the service, and that service's link must be up; the other link being
    // up does not help. A login also needs the receiving thread of its service, while the logout
    // and reset rows pass without it. Verification ignores flag, links and threads.
    const Case cases[] = {
        {"centre login", 0, false, true, 0, -1, "login", "inCCSLoginSignal:C1"},
        {"centre login before its thread", 0, true, true, -1, 0, "login", ""},
        {"centre logout before its thread", 0, false, true, -1, -1, "logout", "inCCSLogoutSignal:C1|S1"},
        {"centre down: no fall-back", 0, true, false, 0, 0, "login", ""},
        {"centre down, change password", 0, true, false, 0, 0, "change", ""},
        {"centre token", 0, false, true, 0, -1, "token", "inCCSCheckTokenSignal:C1|123456||S1"},
        {"centre change", 0, false, true, 0, -1, "change", "inCCSChangePwdSignal:C1|new-pw|old-pw"},
        {"centre reset", 0, false, true, 0, -1, "reset", "inCCSRegeneratePwdSignal:a@b.c"},
        {"gateway login", 1, true, false, -1, 0, "login", "inLoginSignal:C1"},
        {"gateway login before its thread", 1, true, true, 0, -1, "login", ""},
        {"gateway reset before its thread", 1, true, false, -1, -1, "reset", "inRegeneratePwdSignal:a@b.c"},
        {"gateway token", 1, true, false, -1, 0, "token", "inCheckTokenSignal:C1|123456||S1"},
        {"gateway change", 1, true, false, -1, 0, "change", "inChangePwdSignal:C1|new-pw|old-pw"},
        {"gateway logout", 1, true, true, 0, 0, "logout", "inLogoutSignal:C1|S1"},
        {"gateway down", 1, false, true, 0, 0, "logout", ""},
        {"verification: always the gateway", 0, false, false, -1, -1, "verify", "inVerifySessionSignal:C1|S1|JYW0"},
    };
    STLoginReq req;
    req.account = "C1";
    req.password = "pw";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        // The runner keeps the boxes of all rows, so a row compares against the count it started
        // with.
        const int boxes = runner->seen().size();
        connection.m_gatewayRoute = c.gatewayRoute;
        connection.m_duvConnected = c.duvUp;
        connection.m_ccsConnected = c.ccsUp;
        CThreadStateRegistry::instance()->setState(ThreadSlot::CustomerCenterReceive, c.ccsSlot);
        CThreadStateRegistry::instance()->setState(ThreadSlot::GatewayReceive, c.gatewaySlot);
        // Stored anew for each row, because a login that was sent in an earlier row has removed
        // the record.
        storeLogin("C1", "S1", "180");
        const QString request = QString::fromLatin1(c.request);
        bool sent = true;
        // What the login is about to do, asked beforehand (tests wait on it).
        const bool routed = login->canLogin();
        if (request == "login") {
            sent = login->login(QVariant::fromValue(req));
            EXPECT_EQ(routed, sent);
        } else if (request == "logout") {
            login->logout("C1", "S1");
        } else if (request == "change") {
            sent = login->changePwd("C1", "new-pw", "old-pw");
        } else if (request == "token") {
            // The empty third argument shows up as the two adjacent bars in "C1|123456||S1".
            login->checkToken("C1", "123456", QString(), "S1");
        } else if (request == "reset") {
            login->regeneratePwd(STRegeneratePwdRequest{{}, "C1", "internet", 1, "a@b.c"});
        } else {
            login->verifySession("C1", "S1", "JYW0");
        }
        STLoginInfo stored;
        const bool stillStored = CSessionInfo::instance()->getLoginInfo(stored);
        // Tests the first character: an empty string stands for a refusal.
        if (*c.expected) {
            EXPECT_EQ(QStringList{c.expected}, requests);
            EXPECT_EQ(boxes, runner->seen().size());
            EXPECT_TRUE(sent);
            // A login that leaves drops the previous result.
            EXPECT_EQ(request != "login", stillStored);
        } else {
            EXPECT_TRUE(requests.isEmpty()) << requests.join(", ").toStdString();
            ASSERT_EQ(boxes + 1, runner->seen().size());
            EXPECT_EQ(kRefusal, boxTexts().last());
            EXPECT_EQ(nullptr, runner->seen().last().parent);
            // Just login and changePwd report whether they were sent; for the other requests the
            // variable keeps its initial true, even when a box refused them.
            EXPECT_EQ(request != "login" && request != "change", sent);
            // A refused login must leave the stored session alone, since nothing has replaced it.
            EXPECT_TRUE(stillStored);
        }
    }
}

TEST_F(LoginManageTest, ResultsReachTheObserversTranslatedAndWhateverFormAFailedLoginTakes)
{
    LogCapture log;
    // A full login record, which can also carry a failure; the outcome helper below builds the
    // plain form without session data.
    const auto loginInfo = [](bool result, int code, const char* text) {
        STLoginInfo info;
        info.result = result;
        info.returnCode = code;
        info.returnMsg = text;
        info.sessionId = "S-NEW";
        return info;
    };
    const auto outcome = [](bool result, int code, const char* text) {
        return STErrResponse{result, code, QString::fromUtf8(text)};
    };
    struct Case
    {
        const char* name;
        uint type;
        QVariant payload;
        QStringList heard;
    };
    // Code 101004 has a text of its own that replaces "raw" on failure, while 555 and 42 have none
    // and keep the server's words. A success is passed on unchanged even with 101004. A payload of
    // an unexpected type, such as a string or a number, is dropped without reaching the observers.
    const QList<Case> cases = {
        {"login", 200000, QVariant::fromValue(loginInfo(true, 0, "")), {"info:S-NEW"}},
        {"failed login record", 200000, QVariant::fromValue(loginInfo(false, 101004, "raw")),
         {"result:200000:0:101004:Incorrect client ID or password"}},
        {"failed login as a bare outcome", 200000, QVariant::fromValue(outcome(false, 101004, "raw")),
         {"result:200000:0:101004:Incorrect client ID or password"}},
        {"untranslated code keeps the server's text", 200000, QVariant::fromValue(loginInfo(false, 555, "words")),
         {"result:200000:0:555:words"}},
        {"login of another type", 200000, QVariant(QStringLiteral("x")), {}},
        {"logout", 200001, QVariant::fromValue(outcome(true, 0, "")), {"result:200001:1:0:"}},
        {"a successful outcome is not translated", 200002, QVariant::fromValue(outcome(true, 101004, "kept")),
         {"result:200002:1:101004:kept"}},
        {"change refused", 200009, QVariant::fromValue(outcome(false, 101004, "raw")),
         {"result:200009:0:101004:Incorrect client ID or password"}},
        {"an outcome inside a derived record", 200015, QVariant::fromValue(loginInfo(false, 42, "derived")),
         {"result:200015:0:42:derived"}},
        {"outcome of another type", 200015, QVariant(7), {}},
        {"unknown type", 4242, QVariant::fromValue(outcome(true, 0, "")), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        observer.calls.clear();
        deliver(c.type, c.payload);
        EXPECT_EQ(c.heard, observer.calls);
    }
    // The capture spans all rows, so this also shows that the known types did not log the line.
    EXPECT_EQ(1, log.count("[CUILoginManage] Invalid message type msgType(4242)", "ui"));
    // Failed results on their own open no box; no heartbeat is running here, so none of them
    // counts as a lost session.
    EXPECT_TRUE(runner->seen().isEmpty());
}

TEST(LoginHeartbeat, IntervalIsAThirdOfTheSessionTimeOutWithinBounds)
{
    // The value is in seconds and the result is a third of it in milliseconds: "1" gives 1000 / 3
    // = 333. Zero, negative, empty or unreadable values give a minute, and 259200 / 3 = 86400
    // seconds is exactly the upper bound of a day. A number too long for any integer must give the
    // bound and not the minute. 4294968 seconds are 4294968000 ms, 704 more than 32 bits can hold;
    // wrapped, the beat would come every 234 ms.
    const struct
    {
        const char* expireTime;
        int ms;
    } cases[] = {
        {"180", 60000},   {"3", 1000},   {"1", 333},         {"0", 60000},   {"000", 60000},
        {"", 60000},      {"abc", 60000}, {"-30", 60000},    {" 90 ", 30000},
        {"259200", 24 * 3600 * 1000},   {"99999999999999999999999", 24 * 3600 * 1000},
        {"4294968", 24 * 3600 * 1000},  // would wrap in 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ms, CUILoginManage::heartbeatIntervalMs(QString::fromLatin1(c.expireTime))) << c.expireTime;
}

TEST_F(LoginManageTest, HeartbeatStartsOnTheFirstVerificationAndEndsTheSessionWhenOneFails)
{
    QSignalSpy relogin(login.get(), &CUILoginManage::outReloginsignal);
    // The same failure is delivered twice in this test, now and with the heartbeat running; only
    // the second may open a box and ask for a new login.
    STErrResponse failed{false, 101004, "raw"};
    // A failed verification during login only reaches the observers.
    deliver(CUILoginManage::MsgVerifySession, QVariant::fromValue(failed));
    EXPECT_FALSE(login->isHeartbeatActive());
    EXPECT_TRUE(runner->seen().isEmpty());
    EXPECT_EQ(0, relogin.count());

    // Without a stored login the interval is a minute.
    startHeartbeat();
    EXPECT_EQ(CUILoginManage::kDefaultHeartbeatMs, login->heartbeatInterval());
    login->logout("C1", "S1");  // refused (no link) yet logging out: the timer stops
    EXPECT_FALSE(login->isHeartbeatActive());
    STErrResponse ok{true, 0, ""};
    deliver(CUILoginManage::MsgVerifySession, QVariant::fromValue(ok));
    EXPECT_FALSE(login->isHeartbeatActive()) << "a session being logged out is not kept alive";

    // A login request ends the logging out; the stored time-out of 3 s gives
    // a beat a second carrying the stored session.
    login->login(QVariant::fromValue(STLoginReq{}));
    // Has to be stored before the verification is delivered, because the interval is worked out
    // from the record at that moment.
    storeLogin("C7", "S7", "3");
    // Emptied so that the wait below can end only on a request the timer has sent.
    requests.clear();
    deliver(CUILoginManage::MsgVerifySession, QVariant::fromValue(ok));
    EXPECT_EQ(1000, login->heartbeatInterval());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !requests.isEmpty(); }, 4000));
    EXPECT_EQ(QStringList{"inVerifySessionSignal:C7|S7|JYW0"}, requests);

    // The session lost in use: timer stopped, no more saving, the box, and
    // only once it is closed the relogin signal.
    store->setCcsRetCode(0);
    observer.calls.clear();
    // Starts at -1 to tell a callback that never ran from one that ran and saw no signal yet,
    // which is the expected 0.
    int reloginWhileOpen = -1;
    // The callback runs while the box is open, the one moment at which a signal sent too early
    // could be noticed.
    runner->queue({QString(), false, [&] { reloginWhileOpen = relogin.count(); }});
    deliver(CUILoginManage::MsgVerifySession, QVariant::fromValue(failed));
    EXPECT_FALSE(login->isHeartbeatActive());
    EXPECT_EQ(-1, store->getCcsRetCode());
    // Takes the last box alone, since the refused logout and login above have already shown
    // theirs.
    EXPECT_EQ(QStringList{kTimedOut}, boxTexts().mid(boxTexts().size() - 1));
    EXPECT_EQ(0, reloginWhileOpen);
    EXPECT_EQ(1, relogin.count());
    EXPECT_EQ(QStringList{"result:200004:0:101004:Incorrect client ID or password"}, observer.calls);
}

TEST_F(LoginManageTest, ARestoredLinkVerifiesTheStoredSessionAtOnce)
{
    STErrResponse restored{true, 0, ""};
    deliver(CUILoginManage::MsgReconnected, QVariant::fromValue(restored));
    // No login is stored yet, so there is no session to verify and the restored link causes no
    // request.
    EXPECT_TRUE(requests.isEmpty());
    storeLogin("C1", "S1", "180");
    deliver(CUILoginManage::MsgReconnected, QVariant::fromValue(restored));
    EXPECT_EQ(QStringList{"inVerifySessionSignal:C1|S1|JYW0"}, requests);
    // The reconnection is handled inside the bridge and is not reported as a login result.
    EXPECT_TRUE(observer.calls.isEmpty());
}

TEST_F(LoginManageTest, SessionPushesEndOnlyTheirOwnSessionAndLogMaskedIds)
{
    // The two ids end differently, so their masked forms "******1234" and "******9876" stay
    // distinguishable in the log checks.
    const QString ours = QStringLiteral("SESSION-OURS-ABCDEFGH-1234");
    const QString other = QStringLiteral("SESSION-OTHER-ZYXWVUT-9876");
    struct Case
    {
        const char* name;
        int status;
        bool ourSession;
        bool loggingOut;
        const char* logLine;  // "Pop", "NoPop" or ""
        QString box;          // empty: none
        bool quits;
        bool tip;  // auto login off, the tip on
    };
    // Status 1 changes nothing, and 2 counts only when the session is our own; it then quits
    // without a box and switches auto login off. Status 0 ends the program even with a foreign id,
    // and an unknown status such as 7 is treated like a time-out. While logging out, pushes have
    // no effect.
    const QList<Case> cases = {
        {"valid", 1, true, false, "", {}, false, false},
        {"ours elsewhere", 2, true, false, "Pop", {}, true, true},
        {"another session elsewhere", 2, false, false, "NoPop", {}, false, false},
        {"timed out", 0, false, false, "Pop", kTimedOut, true, false},
        {"forced offline", -2, true, false, "Pop", kForced, true, false},
        {"unknown status", 7, true, false, "Pop", kTimedOut, true, false},
        {"ours elsewhere while logging out", 2, true, true, "", {}, false, false},
        {"timed out while logging out", 0, true, true, "", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so the counts below start from zero.
        LogCapture log;
        login->login(QVariant::fromValue(STLoginReq{}));  // ends any logging out (refused: no link)
        storeLogin("C1", ours, "180");
        if (c.loggingOut)
            login->logout("C1", ours);
        else
            startHeartbeat();
        // The opposite of what the tip row expects, so a row passes only if the push really
        // changed the values, or really left them.
        BaseConfig::instance()->setAutoLoginEnable(1);
        BaseConfig::instance()->setLoginTips(0);
        store->setCcsRetCode(0);
        quit.quits = 0;
        // Counted after the refused login and logout above have shown their boxes, so the later
        // mid(boxes) holds just what the push caused.
        const int boxes = runner->seen().size();

        STPushLoginSession push;
        push.sessionID = c.ourSession ? ours : other;
        push.status = c.status;
        deliver(CUILoginManage::MsgLoginSession, QVariant::fromValue(push));

        const bool ended = c.quits;
        EXPECT_EQ(ended ? 1 : 0, quit.quits);
        EXPECT_EQ(ended ? -1 : 0, store->getCcsRetCode());
        if (ended)
            EXPECT_FALSE(login->isHeartbeatActive());
        const QStringList shown = boxTexts().mid(boxes);
        EXPECT_EQ(c.box.isEmpty() ? QStringList{} : QStringList{c.box}, shown);
        QSettings info = userInfo();
        EXPECT_EQ(c.tip ? 0 : 1, info.value("General/AutoLoginEnable").toInt());
        EXPECT_EQ(c.tip ? 1 : 0, info.value("General/LoginTips").toInt());

        const QString text = log.text("ui");
        // Checked on the whole log text of the row, so a full id in any other line would fail as
        // well.
        EXPECT_FALSE(text.contains(ours) || text.contains(other)) << text.toStdString();
        const QString pushedMasked = CUILoginManage::maskedSessionId(push.sessionID);
        // Matched letter for letter, including "status" without a colon here and with one in the
        // other line. For our session with status 2 it ends in "sesstion:******1234,status2".
        const QString pop = QStringLiteral("[CUILoginManage] Session Invalid,PopMsgBox,sesstion:%1,status%2")
                                .arg(pushedMasked)
                                .arg(c.status);
        const QString noPop = QStringLiteral("[CUILoginManage] Session Invalid,NoPopMsgBox,sesstion:%1,status:%2:"
                                             "loginSession:%3,loginStatus:0")
                                  .arg(pushedMasked)
                                  .arg(c.status)
                                  .arg(CUILoginManage::maskedSessionId(ours));
        const QString line = QString::fromLatin1(c.logLine);
        // Zero is checked as strictly as one: a row must not write the other row's line, and the
        // quiet rows must write neither.
        EXPECT_EQ(line == "Pop" ? 1 : 0, log.count(pop, "ui"));
        EXPECT_EQ(line == "NoPop" ? 1 : 0, log.count(noPop, "ui"));
    }
    // Pushes of other types are ignored.
    quit.quits = 0;
    deliver(CUILoginManage::MsgLoginSession, QVariant::fromValue(STErrResponse{}));
    EXPECT_EQ(0, quit.quits);
}

// Up to eight characters nothing is shown, as four would be half of the id or more; from nine on
// the last four appear. The six stars are fixed, so the length of the id does not show, and an
// empty id stays empty.
TEST(LoginSessionMask, ShowsAtMostTheLastFourCharacters)
{
    EXPECT_EQ(QString(), CUILoginManage::maskedSessionId(QString()));
    EXPECT_EQ("******", CUILoginManage::maskedSessionId("S1"));
    EXPECT_EQ("******", CUILoginManage::maskedSessionId("12345678"));
    EXPECT_EQ("******6789", CUILoginManage::maskedSessionId("123456789"));
}

TEST_F(LoginManageTest, ObserversAndTheQuitObserverRegisterOnce)
{
    // A second registration must not lead to a second call, which the single entry below confirms.
    login->addObserver(&observer);  // already registered
    LoginRecorder second;
    login->addObserver(&second);
    deliver(CUILoginManage::MsgLogout, QVariant::fromValue(STErrResponse{true, 0, ""}));
    EXPECT_EQ(QStringList{"result:200001:1:0:"}, observer.calls);
    EXPECT_EQ(QStringList{"result:200001:1:0:"}, second.calls);
    // Needed before the test ends: second is a local, while the bridge lives on until TearDown and
    // would keep a dangling pointer.
    login->removeObserver(&second);
    login->clearQuitAppObserver();
    storeLogin("C1", "S1", "180");
    STPushLoginSession push;
    push.sessionID = "S1";
    push.status = 0;
    runner->queue({});
    deliver(CUILoginManage::MsgLoginSession, QVariant::fromValue(push));
    // The push would normally quit the program; with the observer cleared the bridge has to cope
    // with having nobody to call.
    EXPECT_EQ(0, quit.quits);
    EXPECT_EQ(1, second.calls.size());
}

TEST_F(LoginManageTest, TheStoredSessionIsLoggedOutOnlyWhenOneIsStored)
{
    // The customer centre's link is enough here: the flag is still 0, and a logout does not ask
    // for the receiving thread.
    connection.m_ccsConnected = true;
    EXPECT_FALSE(login->logoutStoredSession());
    EXPECT_TRUE(requests.isEmpty());
    // With nothing stored the state must stay untouched, or the bridge would ignore pushes and
    // withhold the heartbeat although no logout is under way.
    EXPECT_FALSE(login->isLoggingOut());
    storeLogin("C9", "S9", "180");
    EXPECT_TRUE(login->logoutStoredSession());
    // The ids come from the session record, as the caller passes none.
    EXPECT_EQ(QStringList{"inCCSLogoutSignal:C9|S9"}, requests);
    EXPECT_TRUE(login->isLoggingOut());
}
