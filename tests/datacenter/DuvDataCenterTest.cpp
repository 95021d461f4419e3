// The trade-gateway data centre against the sandbox gateway and customer
// centre: each request signal reaches the peer its caller chose, a gateway
// login fetches the stored configuration, a restored link is reported, and
// the store's uploads go out and their answers come back.
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>

#include "CentreRig.h"
#include "DataCenterTestSupport.h"
#include "DuvDataCenter.h"
#include "LoginRecords.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "WorkspaceUsers.h"

namespace {

struct Relayed
{
    uint msgType;
    QVariant value;
};

struct DuvCentreTest : UserFolderTest
{
    std::unique_ptr<CentreRig> rig;
    std::unique_ptr<CDuvDataCenter> centre;
    QObject context;
    QList<Relayed> relayed;
    QList<bool> duvStatuses;
    QList<bool> ccsStatuses;

    void SetUp() override
    {
        UserFolderTest::SetUp();
        rig = std::make_unique<CentreRig>();
        store->registerSeams(rig->ccsSession());
        rig->start();
        centre = std::make_unique<CDuvDataCenter>();
        centre->setLinks({rig->duv.get(), rig->ccsSession(), store.get()});
        bool ran = false;
        QObject::connect(centre.get(), &CDuvDataCenter::runFinishedSignal, &context, [&ran] { ran = true; });
        QObject::connect(centre.get(), &CDuvDataCenter::outLoginLoginProcessSignal, &context,
                         [this](uint type, QVariant v) { relayed.append({type, v}); });
        QObject::connect(centre.get(), &CDuvDataCenter::outConnectStatusDuvSignal, &context,
                         [this](bool ok) { duvStatuses << ok; });
        QObject::connect(centre.get(), &CDuvDataCenter::outConnectCustomerCenterSignal, &context,
                         [this](bool ok) { ccsStatuses << ok; });
        ASSERT_TRUE(centre->startUp());
        ASSERT_TRUE(testsupport::waitUntil([&] { return ran; }));
        ASSERT_TRUE(rig->connectCustomerCenter());
        ASSERT_TRUE(rig->connectGateway());
    }
    void TearDown() override
    {
        centre.reset();
        rig.reset();
        UserFolderTest::TearDown();
    }
    int relayedOf(uint type) const
    {
        int n = 0;
        for (const Relayed& r : relayed)
            n += r.msgType == type ? 1 : 0;
        return n;
    }
    // A live customer-centre session for the store's uploads, writes allowed.
    void useHttpSession()
    {
        rig->ccs.addSession(kClient, "S-http");
        STLoginInfo login;
        login.clientId = kClient;
        login.sessionId = "S-http";
        login.result = true;
        CSessionInfo::instance()->setLoginInfo(login);
        store->setLoginInfo(login);
        store->setCcsRetCode(0);
    }
    QVariant loginReq(const char* account, const char* password)
    {
        STLoginReq req;
        req.account = account;
        req.password = password;
        req.appVersion = "1.0.0";
        return QVariant::fromValue(req);
    }
};

} // namespace

TEST_F(DuvCentreTest, EachRequestReachesThePeerItsSignalNames)
{
    EXPECT_EQ("Duv Data Center Thread", centre->workerThread()->objectName());
    EXPECT_EQ(centre->workerThread(), centre->thread());
    // The link states come back through the centre.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !ccsStatuses.isEmpty() && !duvStatuses.isEmpty(); }));
    EXPECT_EQ(QList<bool>({true}), ccsStatuses);
    EXPECT_EQ(QList<bool>({true}), duvStatuses);

    STRegeneratePwdRequest regen;
    regen.account = kClient;
    regen.device = "internet";
    regen.checkMsg = "c@example.com";
    const QVariant regenVar = QVariant::fromValue(regen);
    CDuvDataCenter* c = centre.get();
    struct Case
    {
        const char* name;
        std::function<void()> emitIt;
        bool toGateway;
        uint32_t cmd;
    };
    const QList<Case> cases = {
        {"login", [&] { emit c->inLoginSignal(loginReq("C2002", "pw-2002")); }, true, 200000},
        {"ccs login", [&] { emit c->inCCSLoginSignal(loginReq("C2002", "pw-2002")); }, false, 200000},
        {"logout", [&] { emit c->inLogoutSignal(kClient, "S"); }, true, 200001},
        {"ccs logout", [&] { emit c->inCCSLogoutSignal(kClient, "S"); }, false, 200001},
        {"verify", [&] { emit c->inVerifySessionSignal(kClient, "S", "I"); }, true, 200004},
        {"ccs token", [&] { emit c->inCCSCheckTokenSignal(kClient, "123456", "0000", "S"); }, false, 200002},
        {"token", [&] { emit c->inCheckTokenSignal(kClient, "123456", "0000", "S"); }, true, 200002},
        {"password", [&] { emit c->inChangePwdSignal(kClient, "new-1", kPassword); }, true, 200009},
        {"ccs password", [&] { emit c->inCCSChangePwdSignal(kClient, "new-1", kPassword); }, false, 200009},
        {"regenerate", [&] { emit c->inRegeneratePwdSignal(regenVar); }, true, 200015},
        {"ccs regenerate", [&] { emit c->inCCSRegeneratePwdSignal(regenVar); }, false, 200015},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        sandbox::FramedPeer& target = cs.toGateway ? rig->gateway.peer() : rig->ccs.peer();
        sandbox::FramedPeer& other = cs.toGateway ? rig->ccs.peer() : rig->gateway.peer();
        const size_t before = target.framesOf(cs.cmd).size();
        const size_t otherBefore = other.framesOf(cs.cmd).size();
        const int answers = relayedOf(cs.cmd);
        cs.emitIt();
        EXPECT_TRUE(target.waitForFramesOf(cs.cmd, before + 1));
        // The answer comes back through the centre before the next request.
        EXPECT_TRUE(testsupport::waitUntil([&] { return relayedOf(cs.cmd) > answers; }));
        EXPECT_EQ(otherBefore, other.framesOf(cs.cmd).size());
    }
    // The store's upload leaves through the centre to the customer centre's HTTP service.
    useHttpSession();
    store->setCustomTemplate(jsonObject(R"({"tpl":"upload"})"));
    ASSERT_TRUE(rig->ccs.http().waitForRequests(1, sandbox::SandboxCustomerCenter::kOwnDataUpdate));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !rig->ccs.storedConfig(kClient).isEmpty(); }));
    EXPECT_EQ(jsonObject(R"({"tpl":"upload"})"), rig->ccs.storedConfig(kClient).value("CustomTemplate").toObject());
}

TEST_F(DuvCentreTest, OnlyASuccessfulGatewayLoginFetchesTheStoredConfiguration)
{
    const QString req = sandbox::SandboxCustomerCenter::kOwnDataReq;
    struct Case
    {
        const char* account;
        const char* password;
        bool ccs;
        bool result;
        int ownRequests;  // stored-configuration requests made by the session itself
    };
    const Case cases[] = {
        {"C2002", "pw-2002", false, true, 0},  // status 2: change the password first
        {"C1001", "wrong", false, false, 0},   // an STErrResponse
        {"C1001", kPassword, true, true, 1},   // the customer centre asks by itself, once
        {"C1001", kPassword, false, true, 0},  // the one this centre asks for
    };
    int expected = 0;
    for (const Case& cs : cases) {
        SCOPED_TRACE(std::string(cs.account) + (cs.ccs ? " ccs" : " gateway"));
        const int answers = relayedOf(200000);
        emit(cs.ccs ? centre->inCCSLoginSignal(loginReq(cs.account, cs.password))
                    : centre->inLoginSignal(loginReq(cs.account, cs.password)));
        ASSERT_TRUE(testsupport::waitUntil([&] { return relayedOf(200000) > answers; }));
        const QVariant v = relayed.last().value;
        const bool isLoginInfo = v.metaType() == QMetaType::fromType<STLoginInfo>();
        EXPECT_EQ(cs.result, isLoginInfo && v.value<STLoginInfo>().result);
        expected += cs.ownRequests;
        ASSERT_TRUE(rig->ccs.http().waitForRequests(expected, req));
    }
    // The successful gateway login asks exactly once; the cases before it
    // asked nothing (their requests would have arrived first).
    ASSERT_TRUE(rig->ccs.http().waitForRequests(expected + 1, req));
    EXPECT_EQ(size_t(expected + 1), rig->ccs.http().requestsTo(req).size());
}

TEST_F(DuvCentreTest, RestoredGatewayLinkIsReported)
{
    ASSERT_TRUE(testsupport::waitUntil([&] { return duvStatuses.size() == 1; }));
    rig->gateway.dropConnection();
    ASSERT_TRUE(testsupport::waitUntil([&] { return duvStatuses.size() == 2; }));
    EXPECT_FALSE(duvStatuses.last());
    EXPECT_EQ(0, relayedOf(CDuvDataCenter::MSG_ID_RESEND_VERIFY_SESSION));
    rig->timer->fire();
    // The restored session is reported before the link state.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return relayedOf(CDuvDataCenter::MSG_ID_RESEND_VERIFY_SESSION) == 1 && duvStatuses.size() == 3; }));
    EXPECT_EQ(QList<bool>({true, false, true}), duvStatuses);
    const QVariant v = relayed.last().value;
    ASSERT_EQ(QMetaType::fromType<STErrResponse>(), v.metaType());
    const STErrResponse e = v.value<STErrResponse>();
    EXPECT_TRUE(e.result);
    EXPECT_EQ(0, e.returnCode);
    EXPECT_EQ("", e.returnMsg);
}

TEST_F(DuvCentreTest, WaitingSaveReturnsWithTheAnswerOrWithinTheGuard)
{
    useHttpSession();
    EXPECT_EQ(1500 + CLoginDataManager::kSaveWaitGuardMs, store->saveWaitLimit());
    int answered = 0;
    QObject::connect(store.get(), &CLoginDataManager::outUpdateCustomerConfRsqSignal, &context, [&] { ++answered; });

    store->setQuotConfig(jsonObject(R"({"saved":1})"));
    QElapsedTimer clock;
    clock.start();
    store->saveClientConfig(true);
    EXPECT_EQ(1, answered);  // returned because the answer came
    EXPECT_EQ(jsonObject(R"({"saved":1})"), rig->ccs.storedConfig(kClient).value("Quot").toObject());

    // An answer later than the session's HTTP time-out: the session gives up
    // and reports, the save returns then.
    rig->ccs.setHttpFailure(sandbox::SandboxCustomerCenter::kOwnDataUpdate,
                            sandbox::SandboxCustomerCenter::HttpFailure::Slow, 0, QString(), 8000);
    clock.restart();
    store->saveClientConfig(true);
    EXPECT_EQ(2, answered);
    EXPECT_LT(clock.elapsed(), 1500 + CLoginDataManager::kSaveWaitGuardMs);

    // Nobody forwards the upload (the centre never ran): the guard ends the wait.
    CLoginDataManager lonely;
    lonely.setCcsRetCode(0);
    lonely.setSaveWaitLimit(300);
    clock.restart();
    lonely.saveClientConfig(true);
    EXPECT_GE(clock.elapsed(), 280);
    EXPECT_LT(clock.elapsed(), 3000);
}

namespace {

// The road of a customer-centre login: the session asks for the user's
// stored configuration (then for the hot symbols when there is none), the
// centre hands the answers to the store.
struct StoredConfigRoadTest : DuvCentreTest
{
    void logInThroughCustomerCenter()
    {
        // The sandbox numbers its sessions from 1.
        STLoginInfo login;
        login.result = true;
        login.clientId = kClient;
        login.sessionId = "CCS-SESSION-1";
        CSessionInfo::instance()->setLoginInfo(login);
        emit centre->inCCSLoginSignal(loginReq(kClient, kPassword));
        ASSERT_TRUE(testsupport::waitUntil([&] { return relayedOf(200000) == 1; }));
        ASSERT_EQ("CCS-SESSION-1", rig->ccs.sessionOf(kClient));
    }
};

} // namespace

TEST_F(StoredConfigRoadTest, CurrentLayoutIsAppliedAndSavedBack)
{
    rig->ccs.setStoredConfig(kClient, jsonObject(R"({"UpdateTime":"2025-05-05 05:05:05","version":"1.0.0",
        "Quot":{"server":1},"symbolHistory":"HSIZ4",
        "WatchLis":[{"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,
                     "watchList":[{"symbol":"HSIZ4","market":"HKFE","chiName":"","gbName":"","engName":"","shortName":"",
                                   "expiryDate":"2099-01-01"}]}]})"));
    logInThroughCustomerCenter();
    ASSERT_TRUE(testsupport::waitUntil([&] { return store->isConfigInitialised(); }));
    EXPECT_EQ(0, store->getCcsRetCode());
    EXPECT_EQ(jsonObject(R"({"server":1})"), store->getQuotConfig());
    EXPECT_EQ("1/all/ALL/0[HSIZ4]", summary(store->getWatchGroupList()));
    EXPECT_EQ(0u, rig->ccs.http().requestsTo(sandbox::SandboxCustomerCenter::kHotSymbolReq).size());

    store->setQuotConfig(jsonObject(R"({"server":2})"));
    store->saveClientConfig(true);
    const QJsonObject saved = rig->ccs.storedConfig(kClient);
    EXPECT_EQ(jsonObject(R"({"server":2})"), saved.value("Quot").toObject());
    EXPECT_GT(saved.value("UpdateTime").toString(), QString("2025-05-05 05:05:05"));
    EXPECT_EQ(saved, QJsonDocument::fromJson(readFile(userDir + "/ClientConfig.data")).object());
}

TEST_F(StoredConfigRoadTest, OlderLayoutIsApplied)
{
    rig->ccs.setStoredConfig(kClient, jsonObject(R"({"UpdateTime":"2025-05-05 05:05:05","0":{"older":1},
        "1":{"symbolHistory":"MHIZ4,HSIZ4"},"6":{"10":3}})"));
    logInThroughCustomerCenter();
    ASSERT_TRUE(testsupport::waitUntil([&] { return store->isConfigInitialised(); }));
    EXPECT_EQ(jsonObject(R"({"older":1})"), store->getQuotConfig());
    EXPECT_EQ(QStringList({"MHIZ4", "HSIZ4"}), store->getSymbolHistory());
    EXPECT_EQ(3, store->getViewParam(10));
    EXPECT_TRUE(store->getClientConfig().contains("Quot"));
}

TEST_F(StoredConfigRoadTest, UserWithoutAStoredDocumentIsSeededFromTheHotSymbols)
{
    rig->ccs.setHotSymbols("HSI2412,,MHI2412");
    STLoginInfo login;
    login.clientId = kClient;
    store->setLoginInfo(login);  // the local document of a new user: one empty ALL group
    EXPECT_EQ("1/all/ALL/0[]", summary(store->getWatchGroupList()));
    logInThroughCustomerCenter();
    ASSERT_TRUE(testsupport::waitUntil([&] { return summary(store->getWatchGroupList()) == "1/all/ALL/0[HSI2412,MHI2412]"; }));
    EXPECT_FALSE(store->isConfigInitialised());
    EXPECT_TRUE(store->isCustomizeSymbol("MHI2412"));
}

// Our own upload fetched back by the next login must not undo what the user
// changed after it: a gateway login fetches the stored copy again.
TEST_F(StoredConfigRoadTest, OwnUploadFetchedAtTheNextLoginKeepsLaterChanges)
{
    rig->ccs.setStoredConfig(kClient, jsonObject(R"({"UpdateTime":"2025-05-05 05:05:05","version":"1.0.0",
        "CustomTrade":{"tabs":["old"]},"symbolHistory":""})"));
    // One sandbox: the customer centre knows the gateway's sessions.
    rig->gateway.setSessionTable(rig->ccs.sessionTable());
    // Answers of the stored-configuration request counted on the centre's
    // thread after the centre's own receiver, so the store has taken each
    // counted one.
    std::atomic<int> answers{0};
    std::atomic<int> delivered{0};
    const QMetaObject::Connection counted =
        QObject::connect(rig->ccsSession(), &CCustomerCenterSession::outCustomerConfRsqSignal, centre.get(),
                         [&](bool ok, QJsonObject doc) {
                             ++answers;
                             delivered += ok && !doc.isEmpty() ? 1 : 0;
                         });
    logInThroughCustomerCenter();
    ASSERT_TRUE(testsupport::waitUntil([&] { return answers == 1; }));
    ASSERT_EQ(jsonObject(R"({"tabs":["old"]})"), store->getCustomTradeConfig());

    store->saveClientConfig(true);
    ASSERT_EQ(jsonObject(R"({"tabs":["old"]})"), rig->ccs.storedConfig(kClient).value("CustomTrade").toObject());
    store->setCustomTradeConfig(jsonObject(R"({"tabs":["old","new"]})"));
    store->addSymbolHistory("HSIZ4", true);

    emit centre->inLoginSignal(loginReq(kClient, kPassword));
    ASSERT_TRUE(testsupport::waitUntil([&] { return answers == 2; }));
    ASSERT_EQ(2, delivered.load());  // the upload came back
    ASSERT_EQ(2u, rig->ccs.http().requestsTo(sandbox::SandboxCustomerCenter::kOwnDataReq).size());
    EXPECT_EQ(jsonObject(R"({"tabs":["old","new"]})"), store->getCustomTradeConfig());
    EXPECT_EQ(QStringList({"HSIZ4"}), store->getSymbolHistory());
    QObject::disconnect(counted);
}

// After a login whose configuration download failed, the store refuses every
// write. A refused template save or delete must say so and leave the user
// templates (in memory, in the document, at the centre) as they were.
TEST_F(StoredConfigRoadTest, RefusedTemplateWritesKeepTheStoredTemplates)
{
    using Failure = sandbox::SandboxCustomerCenter::HttpFailure;
    const QJsonObject stored = jsonObject(R"({"A":{"templateName":"A","templateRemark":"r",
        "templateView":[{"ViewType":2,"geometry":[0,99,0,199]}],"datetime":"2025-01-01 10:00:00"}})");
    useHttpSession();
    ASSERT_TRUE(store->setCustomTemplate(stored));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return rig->ccs.storedConfig(kClient).value("CustomTemplate").toObject() == stored; }));
    const size_t uploads = rig->ccs.http().requestsTo(sandbox::SandboxCustomerCenter::kOwnDataUpdate).size();

    rig->ccs.setHttpFailure(sandbox::SandboxCustomerCenter::kOwnDataReq, Failure::ErrorCode, 401,
                            QStringLiteral("expired"));
    logInThroughCustomerCenter();
    ASSERT_TRUE(testsupport::waitUntil([&] { return store->getCcsRetCode() != 0 && store->getCcsRetCode() != -1; }));

    QJsonObject withB = stored;
    withB.insert("B", jsonObject(R"({"templateName":"B","templateView":[]})"));
    const struct
    {
        const char* name;
        QJsonObject templates;
    } writes[] = {{"save", withB}, {"delete", QJsonObject()}};
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        EXPECT_FALSE(store->setCustomTemplate(w.templates));
        EXPECT_EQ(stored, store->getCustomTemplate());
        EXPECT_EQ(stored, store->getClientConfig().value("CustomTemplate").toObject());
    }
    // Nothing left for the centre: its copy is the one saved before.
    EXPECT_EQ(uploads, rig->ccs.http().requestsTo(sandbox::SandboxCustomerCenter::kOwnDataUpdate).size());
    EXPECT_EQ(stored, rig->ccs.storedConfig(kClient).value("CustomTemplate").toObject());
}

// The workspace sections travel whole: the seeded hostile templates and tab
// backup arrive in the store as stored and go back unchanged with a save.
TEST_F(StoredConfigRoadTest, WorkspaceTemplatesAndBackupRoundTripThroughTheCentre)
{
    const QJsonObject seeded = sandbox::hostileWorkspaceConfig();
    rig->ccs.setStoredConfig(kClient, seeded);
    logInThroughCustomerCenter();
    ASSERT_TRUE(testsupport::waitUntil([&] { return store->isConfigInitialised(); }));
    const QJsonObject templates = store->getCustomTemplate();
    EXPECT_EQ(seeded.value("CustomTemplate").toObject(), templates);
    EXPECT_EQ(sandbox::kHostileViewCount,
              templates.value("Hostile").toObject().value("templateView").toArray().size());
    EXPECT_EQ(seeded.value("CustomTrade").toObject(), store->getCustomTradeConfig());

    store->saveClientConfig(true);
    const QJsonObject saved = rig->ccs.storedConfig(kClient);
    EXPECT_EQ(seeded.value("CustomTemplate"), saved.value("CustomTemplate"));
    EXPECT_EQ(seeded.value("CustomTrade"), saved.value("CustomTrade"));
}
