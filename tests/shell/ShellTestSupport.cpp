/*
 * Prepares the process-wide state and a login bridge for a test, and restores the saved data
 * folder, font, style sheet and thread states afterwards. SetUp builds the notifier and the centre
 * before the login manager, which receives pointers to both. Requests leave as signals of the
 * centre and end up as text lines in requests; replies go the other way when deliver() emits the
 * centre's process signal. makeDialog() hands the same objects to a dialog, so it needs SetUp to
 * have run, and the dialog has to be gone before TearDown.
 */
#include "ShellTestSupport.h"

#include "BaseConfig.h"
#include "LoginDataManager.h"
#include "LoginDialog.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "ThreadStateRegistry.h"
#include "UiData.h"
#include "UserLoginInfo.h"

#include <QApplication>

void ShellFixture::SetUp()
{
    ASSERT_TRUE(data.isValid());
    previousDataDir = BaseConfig::instance()->getSystemAppDataDir();
    previousFont = QApplication::font();
    previousSheet = qApp->styleSheet();
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
    BaseConfig::instance()->setSystemAppDataDir(data.path());
    CUserLoginInfo::getUserList().clear();
    CSessionInfo::instance()->reset();
    CThreadStateRegistry* threads = CThreadStateRegistry::instance();
    previousCcsSlot = threads->getState(ThreadSlot::CustomerCenterReceive);
    previousGatewaySlot = threads->getState(ThreadSlot::GatewayReceive);
    // No receive thread is started here; the two slots are merely marked Started. Their old values
    // were read just above and go back in TearDown.
    threads->setState(ThreadSlot::CustomerCenterReceive, CThreadStateRegistry::Started);
    threads->setState(ThreadSlot::GatewayReceive, CThreadStateRegistry::Started);
    connection.m_ccsConnected = true;

    UiMsgNotifyManage::Sources sources;
    sources.store = CLoginDataManager::instance();
    notify = std::make_unique<UiMsgNotifyManage>(sources);
    notify->setDialogRunner(runner);
    duv = std::make_unique<CDuvDataCenter>();
    login = std::make_unique<CUILoginManage>();
    CUILoginManage::Links links;
    links.duv = duv.get();
    links.store = CLoginDataManager::instance();
    links.notify = notify.get();
    ASSERT_TRUE(login->init(links));
    // Set after init() so that the fixture's own connection is the one in use. It is a member and
    // outlives the login manager, which TearDown destroys.
    login->m_connectServerManage = &connection;

    // Makes a recorder for signals with whatever arguments: "logout" with the arguments a and b is
    // stored as "logout:a|b". A struct without a conversion to string would come out as empty
    // text, so login and reset have lambdas of their own.
    const auto note = [this](const char* name) {
        return [this, name](auto... args) {
            QStringList parts;
            (parts << ... << QVariant::fromValue(args).toString());
            requests << QString::fromLatin1(name) + QLatin1Char(':') + parts.join(QLatin1Char('|'));
        };
    };
    CDuvDataCenter* centre = duv.get();
    // The plain signal and its CCS counterpart are recorded under one name, so a test reads the
    // same line whichever of the two was emitted.
    QObject::connect(centre, &CDuvDataCenter::inLoginSignal, &context, [this](QVariant v) {
        requests << QStringLiteral("login:") + v.value<STLoginReq>().account + '|' + v.value<STLoginReq>().password;
    });
    QObject::connect(centre, &CDuvDataCenter::inCCSLoginSignal, &context, [this](QVariant v) {
        requests << QStringLiteral("login:") + v.value<STLoginReq>().account + '|' + v.value<STLoginReq>().password;
    });
    QObject::connect(centre, &CDuvDataCenter::inLogoutSignal, &context, note("logout"));
    QObject::connect(centre, &CDuvDataCenter::inCCSLogoutSignal, &context, note("logout"));
    QObject::connect(centre, &CDuvDataCenter::inChangePwdSignal, &context, note("changePwd"));
    QObject::connect(centre, &CDuvDataCenter::inCCSChangePwdSignal, &context, note("changePwd"));
    QObject::connect(centre, &CDuvDataCenter::inCheckTokenSignal, &context, note("checkToken"));
    QObject::connect(centre, &CDuvDataCenter::inCCSCheckTokenSignal, &context, note("checkToken"));
    QObject::connect(centre, &CDuvDataCenter::inVerifySessionSignal, &context, note("verify"));
    const auto reset = [this](QVariant v) {
        const STRegeneratePwdRequest r = v.value<STRegeneratePwdRequest>();
        requests << QStringLiteral("reset:%1|%2|%3|%4").arg(r.account, r.device).arg(r.checkType).arg(r.checkMsg);
    };
    QObject::connect(centre, &CDuvDataCenter::inRegeneratePwdSignal, &context, reset);
    QObject::connect(centre, &CDuvDataCenter::inCCSRegeneratePwdSignal, &context, reset);
}

void ShellFixture::TearDown()
{
    // The login manager holds plain pointers to the notifier and the centre, so it goes first.
    login.reset();
    notify.reset();
    duv.reset();
    CThreadStateRegistry* threads = CThreadStateRegistry::instance();
    threads->setState(ThreadSlot::CustomerCenterReceive, previousCcsSlot);
    threads->setState(ThreadSlot::GatewayReceive, previousGatewaySlot);
    CSessionInfo::instance()->reset();
    CUserLoginInfo::getUserList().clear();
    // The pages loaded users' settings into the process-wide store: back to
    // the initial ones, and no current user.
    BaseConfig::instance()->setCurrentUser(QString());
    CLoginDataManager::instance()->loadUserSettings(QString());
    // Switched back after the reload above, which therefore still runs with the temporary data
    // folder.
    BaseConfig::instance()->setSystemAppDataDir(previousDataDir);
    useEnglish();
    qApp->setStyleSheet(previousSheet);
    QApplication::setFont(previousFont);
}

std::unique_ptr<CLoginDialog> ShellFixture::makeDialog(int verifyTimeoutMs)
{
    CLoginDialog::Links links;
    links.login = login.get();
    links.connection = &connection;
    links.notify = notify.get();
    links.verifyTimeoutMs = verifyTimeoutMs;
    auto dialog = std::make_unique<CLoginDialog>(links);
    // Comes after the constructor and before show(), so a language set during construction does
    // not reach the screen.
    useEnglish();
    dialog->show();
    return dialog;
}

void ShellFixture::deliver(uint msgType, const QVariant& payload)
{
    // Emitted from the calling thread, so directly connected receivers have finished when
    // deliver() returns.
    emit duv->outLoginLoginProcessSignal(msgType, payload);
}

void ShellFixture::deliverLogin(const STLoginInfo& info)
{
    CSessionInfo::instance()->setLoginInfo(info);
    deliver(CUILoginManage::MsgLogin, QVariant::fromValue(info));
}

STLoginInfo ShellFixture::loginInfo(const QString& clientId, const QString& sessionId)
{
    STLoginInfo info;
    info.result = true;
    info.clientId = clientId;
    info.sessionId = sessionId;
    info.expireTime = QStringLiteral("180");
    // Counted from the current time, so the expiry lies ahead on whichever day the test runs.
    info.pwdExpiryTime = QDateTime::currentDateTime().addDays(90);
    return info;
}

STErrResponse ShellFixture::outcome(bool ok, int code, const QString& message)
{
    STErrResponse r;
    r.result = ok;
    r.returnCode = code;
    r.returnMsg = message;
    return r;
}

QStringList ShellFixture::boxTexts() const
{
    QStringList out;
    for (const testui::FakeDialogRunner::Seen& seen : runner->seen())
        out << seen.content;
    return out;
}

QString ShellFixture::usersDir() const
{
    return data.path() + QStringLiteral("/Users");
}

void ShellFixture::useEnglish()
{
    UiData::instance()->setLanguage(2);
}
