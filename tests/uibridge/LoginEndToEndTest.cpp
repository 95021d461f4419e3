// The login bridge over the real trade-gateway centre against the sandbox
// customer centre and gateway, which share their sessions: a login at the
// customer centre verified and logged out at the gateway, a lost customer
// centre that moves the next login to the gateway, a short session whose
// heartbeat fails, and an invalid-session push.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "CentreRig.h"
#include "LoginBridgeSupport.h"
#include "SessionInfo.h"
#include "TestSupport.h"

namespace {

struct LoginEndToEndTest : LoginBridgeFixture
{
    std::unique_ptr<CentreRig> rig;
    std::unique_ptr<CDuvDataCenter> centre;

    void SetUp() override
    {
        LoginBridgeFixture::SetUp();
        rig = std::make_unique<CentreRig>();
        rig->ccs.setSessionTable(rig->gateway.sessionTable());
        // A session that times out after 3 s: a heartbeat a second.
        sandbox::GatewayAccount g;
        g.account = "C3003";
        g.password = "pw-3003";
        g.expireTime = "3";
        rig->gateway.addAccount(g);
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
        QObject::connect(centre.get(), &CDuvDataCenter::runFinishedSignal, &context, [&ran] { ran = true; });
        ASSERT_TRUE(connection.init({centre.get(), nullptr}));
        makeBridge(centre.get());
        ASSERT_TRUE(centre->startUp());
        ASSERT_TRUE(testsupport::waitUntil([&] { return ran; }));
        ASSERT_TRUE(rig->connectCustomerCenter());
        ASSERT_TRUE(rig->connectGateway());
        ASSERT_TRUE(testsupport::waitUntil([&] { return connection.m_ccsConnected && connection.m_duvConnected; }));
    }
    void TearDown() override
    {
        login.reset();
        centre.reset();
        rig.reset();
        LoginBridgeFixture::TearDown();
    }
    // Logs in (the client id as the page sends it), verifies the session as
    // the dialog does and returns the session id; empty on failure.
    QString logInAndVerify(const QString& clientId, const QString& password)
    {
        observer.calls.clear();
        STLoginReq req;
        req.account = clientId;
        req.password = password;
        req.appVersion = "1.0.0";
        if (!login->login(QVariant::fromValue(req)))
            return QString();
        if (!testsupport::waitUntil([&] { return !observer.calls.isEmpty(); }) ||
            !observer.calls.first().startsWith("info:"))
            return QString();
        STLoginInfo info;
        if (!CSessionInfo::instance()->getLoginInfo(info))
            return QString();
        login->verifySession(info.clientId, info.sessionId, CUILoginManage::kInstance);
        if (!testsupport::waitUntil([&] { return observer.calls.size() == 2; }) ||
            observer.calls.last() != "result:200004:1:0:")
            return QString();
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
    EXPECT_EQ(QStringList{"result:200000:0:101004:Incorrect client ID or password"}, observer.calls);

    const QString session = logInAndVerify("C1001", "pw-1001");
    ASSERT_TRUE(session.startsWith("CCS-SESSION-")) << observer.calls.join(", ").toStdString();
    EXPECT_TRUE(login->isHeartbeatActive());
    EXPECT_EQ(600000, login->heartbeatInterval());  // a third of "1800" seconds
    EXPECT_EQ(1u, rig->gateway.peer().framesOf(200004).size());
    EXPECT_EQ(1, connection.m_gatewayRoute);

    // Another device's session is not ours: the push only logs.
    ASSERT_TRUE(rig->gateway.pushLoginSession({"ELSEWHERE-1", "C1001", 2, 0, 1800}));
    observer.calls.clear();
    login->logout("C1001", session);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !observer.calls.isEmpty(); }));
    EXPECT_EQ(QStringList{"result:200001:1:0:"}, observer.calls);
    EXPECT_EQ(1u, rig->gateway.peer().framesOf(200001).size());
    EXPECT_EQ(0u, rig->ccs.peer().framesOf(200001).size());
    EXPECT_EQ(std::string(), rig->ccs.sessionOf("C1001"));
    EXPECT_FALSE(login->isHeartbeatActive());
    EXPECT_EQ(0, quit.quits);
    EXPECT_TRUE(runner->seen().isEmpty());
}

TEST_F(LoginEndToEndTest, ALostCustomerCentreMovesTheNextLoginToTheGateway)
{
    rig->ccs.dropConnection();
    ASSERT_TRUE(testsupport::waitUntil([&] { return connection.m_gatewayRoute == 1; }));
    const QString session = logInAndVerify("c1001", "pw-1001");  // any letter case
    EXPECT_TRUE(session.startsWith("SBX-SESSION-")) << observer.calls.join(", ").toStdString();
    EXPECT_EQ(1u, rig->gateway.peer().framesOf(200000).size());
}

TEST_F(LoginEndToEndTest, AFailedHeartbeatOfAShortSessionAsksForANewLogin)
{
    QSignalSpy relogin(login.get(), &CUILoginManage::outReloginsignal);
    const QString session = logInAndVerify("C3003", "pw-3003");
    ASSERT_FALSE(session.isEmpty()) << observer.calls.join(", ").toStdString();
    EXPECT_EQ(1000, login->heartbeatInterval());
    // A beat of its own, then one that fails.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig->gateway.peer().framesOf(200004).size() >= 2; }));
    store->setCcsRetCode(0);
    rig->gateway.failNextVerify();
    ASSERT_TRUE(testsupport::waitUntil([&] { return relogin.count() == 1; }));
    EXPECT_EQ(QStringList{"Session timed out, please log in again!"}, boxTexts());
    EXPECT_EQ(-1, store->getCcsRetCode());
    EXPECT_FALSE(login->isHeartbeatActive());
}

TEST_F(LoginEndToEndTest, AnInvalidSessionPushEndsTheProgram)
{
    const QString session = logInAndVerify("C1001", "pw-1001");
    ASSERT_FALSE(session.isEmpty());
    ASSERT_TRUE(rig->gateway.pushLoginSession({session.toStdString(), "C1001", 0, 0, 1800}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return quit.quits == 1; }));
    EXPECT_EQ(QStringList{"Session timed out, please log in again!"}, boxTexts());
    EXPECT_FALSE(login->isHeartbeatActive());
}
