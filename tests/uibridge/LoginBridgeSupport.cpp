/*
 * Surrounds a CUILoginManage with a store, a notifier and a data centre so that tests can drive
 * logins purely by signals. Requests the manager sends out through the centre are written to one
 * list of texts, answers are injected with deliver, and message boxes end up in the fake dialog
 * runner. SetUp must run before makeBridge, which in turn comes before any delivery. Thread states
 * and session info live in process-wide singletons, so TearDown puts the former back and resets
 * the latter.
 */
#include "LoginBridgeSupport.h"

#include "SessionInfo.h"
#include "ThreadStateRegistry.h"

void LoginBridgeFixture::SetUp()
{
    UserFolderTest::SetUp();
    store->registerSeams(nullptr);
    store->setViewParam(3, 2);  // English texts
    // Both slots belong to a process-wide registry, so their values are saved here for TearDown to
    // restore; otherwise one test's state would leak into the next.
    savedCcsSlot = CThreadStateRegistry::instance()->getState(ThreadSlot::CustomerCenterReceive);
    savedGatewaySlot = CThreadStateRegistry::instance()->getState(ThreadSlot::GatewayReceive);
    UiMsgNotifyManage::Sources sources;
    sources.store = store.get();
    notify = std::make_unique<UiMsgNotifyManage>(sources);
    notify->setDialogRunner(runner);
}

// Goes down in dependency order: the login manager holds pointers to the notifier, the centre and
// the store, so it is destroyed first and the base fixture is torn down last.
void LoginBridgeFixture::TearDown()
{
    login.reset();
    notify.reset();
    duv.reset();
    CThreadStateRegistry::instance()->setState(ThreadSlot::CustomerCenterReceive, savedCcsSlot);
    CThreadStateRegistry::instance()->setState(ThreadSlot::GatewayReceive, savedGatewaySlot);
    CSessionInfo::instance()->reset();
    UserFolderTest::TearDown();
}

// Without a centre the fixture creates and owns one; a centre passed in stays the caller's and duv
// is left unset.
void LoginBridgeFixture::makeBridge(CDuvDataCenter* centre)
{
    if (!centre) {
        duv = std::make_unique<CDuvDataCenter>();
        centre = duv.get();
    }
    login = std::make_unique<CUILoginManage>();
    CUILoginManage::Links links;
    links.duv = centre;
    links.store = store.get();
    links.notify = notify.get();
    // On failure this leaves only makeBridge, so no observer or recorder is attached, while the
    // calling test carries on.
    ASSERT_TRUE(login->init(links));
    login->m_connectServerManage = &connection;
    login->addObserver(&observer);
    login->setQuitAppObserver(&quit);
    // Builds a recorder for any signal whose arguments QVariant can turn into text: arguments A
    // and 7 on signal x are stored as "x:A|7".
    const auto note = [this](const char* name) {
        return [this, name](auto... args) {
            QStringList parts;
            (parts << ... << QVariant::fromValue(args).toString());
            requests << QString::fromLatin1(name) + QLatin1Char(':') + parts.join(QLatin1Char('|'));
        };
    };
    // The request is a struct inside a QVariant, so one identifying field is taken out instead of
    // relying on a text conversion.
    QObject::connect(centre, &CDuvDataCenter::inLoginSignal, &context,
            [this](QVariant v) { requests << QStringLiteral("inLoginSignal:") + v.value<STLoginReq>().account; });
    QObject::connect(centre, &CDuvDataCenter::inCCSLoginSignal, &context,
            [this](QVariant v) { requests << QStringLiteral("inCCSLoginSignal:") + v.value<STLoginReq>().account; });
    QObject::connect(centre, &CDuvDataCenter::inLogoutSignal, &context, note("inLogoutSignal"));
    QObject::connect(centre, &CDuvDataCenter::inCCSLogoutSignal, &context, note("inCCSLogoutSignal"));
    QObject::connect(centre, &CDuvDataCenter::inChangePwdSignal, &context, note("inChangePwdSignal"));
    QObject::connect(centre, &CDuvDataCenter::inCCSChangePwdSignal, &context, note("inCCSChangePwdSignal"));
    QObject::connect(centre, &CDuvDataCenter::inCheckTokenSignal, &context, note("inCheckTokenSignal"));
    QObject::connect(centre, &CDuvDataCenter::inCCSCheckTokenSignal, &context, note("inCCSCheckTokenSignal"));
    QObject::connect(centre, &CDuvDataCenter::inVerifySessionSignal, &context, note("inVerifySessionSignal"));
    QObject::connect(centre, &CDuvDataCenter::inRegeneratePwdSignal, &context, [this](QVariant v) {
        requests << QStringLiteral("inRegeneratePwdSignal:") + v.value<STRegeneratePwdRequest>().checkMsg;
    });
    QObject::connect(centre, &CDuvDataCenter::inCCSRegeneratePwdSignal, &context, [this](QVariant v) {
        requests << QStringLiteral("inCCSRegeneratePwdSignal:") + v.value<STRegeneratePwdRequest>().checkMsg;
    });
}

QStringList LoginBridgeFixture::boxTexts() const
{
    QStringList out;
    for (const testui::FakeDialogRunner::Seen& seen : runner->seen())
        out << seen.content;
    return out;
}

// Emits from the fixture's own centre, so makeBridge must have been called without one.
void LoginBridgeFixture::deliver(uint msgType, const QVariant& payload)
{
    emit duv->outLoginLoginProcessSignal(msgType, payload);
}

// Writes a successful login straight into the session singleton, with no signal or request;
// TearDown clears it.
void LoginBridgeFixture::storeLogin(const QString& clientId, const QString& sessionId, const QString& expireTime)
{
    STLoginInfo info;
    info.result = true;
    info.clientId = clientId;
    info.sessionId = sessionId;
    info.expireTime = expireTime;
    CSessionInfo::instance()->setLoginInfo(info);
}
