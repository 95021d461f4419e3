/*
 * Carries login-related requests from the GUI thread to one of two back ends and brings their
 * answers back to the observers. Each request asks route for a usable back end and either emits
 * the matching signal of the data centre or shows the refusal box. Answers arrive through one
 * slot, which sorts them by message type. A successful verification starts the heartbeat, each
 * beat asks for another verification, and a failed one while it runs ends the session. The
 * logging-out flag, set by logout and cleared by login, mutes the heartbeat start and the session
 * pushes in between.
 */
#include "UILoginManage.h"

#include <QTimer>

#include <algorithm>

#include "BaseConfig.h"
#include "DataCenterManage.h"
#include "DuvDataCenter.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "SessionInfo.h"
#include "ThreadStateRegistry.h"
#include "UIConnectServerManage.h"
#include "UiMsgNotifyManage.h"

namespace {

// The outcome part of any record of the login conversation, read by its
// exact type; false for anything else.
bool takeOutcome(const QVariant& var, STErrResponse& out)
{
    // The derived records are cut down to their outcome part on assignment; an unlisted type
    // leaves out untouched.
    const QMetaType type = var.metaType();
    if (type == QMetaType::fromType<STErrResponse>())
        out = var.value<STErrResponse>();
    else if (type == QMetaType::fromType<STLoginInfo>())
        out = var.value<STLoginInfo>();
    else if (type == QMetaType::fromType<STPushLoginSession>())
        out = var.value<STPushLoginSession>();
    else if (type == QMetaType::fromType<STRegeneratePwdRequest>())
        out = var.value<STRegeneratePwdRequest>();
    else
        return false;
    return true;
}

void translate(STErrResponse& outcome)
{
    // Only failures are looked up, by their return code. Callers do this before notifying, so
    // observers get the outcome after the lookup.
    if (!outcome.result)
        BaseConfig::instance()->getErrorCodeTranslate(outcome.returnCode, outcome.returnMsg);
}

} // namespace

CUILoginManage::CUILoginManage()
    : m_heartbeatTimer(new QTimer(this))
{
    m_heartbeatTimer->setSingleShot(false);
}

CUILoginManage::~CUILoginManage()
{
    m_heartbeatTimer->stop();
}

bool CUILoginManage::init()
{
    return init(Links());
}

bool CUILoginManage::init(const Links& links)
{
    m_duvDataCenter = links.duv ? links.duv : CDataCenterManage::instance()->getDuvDataCenter();
    // Store and notifier may stay null here; store() and showMessage pick the process-wide object
    // at each use.
    m_store = links.store;
    m_notify = links.notify;
    // Unique connections let init run again without sending two heartbeats per tick or handling
    // each answer twice.
    connect(m_heartbeatTimer, &QTimer::timeout, this, &CUILoginManage::outSendHeartBeat, Qt::UniqueConnection);
    // The centre lives on its own thread: the automatic connection is queued.
    connect(m_duvDataCenter, &CDuvDataCenter::outLoginLoginProcessSignal, this,
            &CUILoginManage::outLoginLoginProcessSlot, Qt::UniqueConnection);
    return true;
}

void CUILoginManage::addObserver(ILoginProcessObserver* observer)
{
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void CUILoginManage::removeObserver(ILoginProcessObserver* observer)
{
    m_observers.removeAll(observer);
}

void CUILoginManage::setQuitAppObserver(IQuitAppObserver* observer)
{
    m_quitAppObserver = observer;
}

void CUILoginManage::clearQuitAppObserver()
{
    m_quitAppObserver = nullptr;
}

// Chooses by the route flag alone and never falls back to the other back end: with the flag at 0
// and the customer centre down, the result is Refused even if the gateway is connected. Before
// init and before the connection manager is set, everything is refused.
CUILoginManage::Route CUILoginManage::route(bool isLogin) const
{
    const CUIConnectServerManage* c = m_connectServerManage;
    if (!c || !m_duvDataCenter)
        return Route::Refused;
    CThreadStateRegistry* threads = CThreadStateRegistry::instance();
    // A login also needs the receiving thread of its back end to run.
    if (c->m_gatewayRoute != 0) {
        const bool ready = !isLogin || threads->getState(ThreadSlot::GatewayReceive) == CThreadStateRegistry::Started;
        return c->m_duvConnected && ready ? Route::Gateway : Route::Refused;
    }
    const bool ready =
        !isLogin || threads->getState(ThreadSlot::CustomerCenterReceive) == CThreadStateRegistry::Started;
    return c->m_ccsConnected && ready ? Route::CustomerCenter : Route::Refused;
}

CLoginDataManager* CUILoginManage::store() const
{
    return m_store ? m_store : CLoginDataManager::instance();
}

void CUILoginManage::showMessage(const QString& text)
{
    UiMsgNotifyManage* notify = m_notify ? m_notify : UiMsgNotifyManage::instance();
    notify->showMessage(text);
}

void CUILoginManage::refuse()
{
    showMessage(tr("Connecting service, please log in again!"));
}

bool CUILoginManage::login(const QVariant& varLoginReq)
{
    // Cleared before the route is known, so even a refused login ends the logging-out state.
    m_loggingOut = false;
    const Route r = route(true);
    if (r == Route::Refused) {
        refuse();
        return false;
    }
    // Done only once a route is found: a refused login keeps the stored session, while an accepted
    // one drops it before the request goes out.
    CSessionInfo::instance()->clearLoginInfo();
    if (r == Route::Gateway)
        emit m_duvDataCenter->inLoginSignal(varLoginReq);
    else
        emit m_duvDataCenter->inCCSLoginSignal(varLoginReq);
    return true;
}

void CUILoginManage::logout(const QString& strAccount, const QString& strSessionId)
{
    // The flag and the timer change before routing, so a refused logout also silences the
    // heartbeat. The flag then stays set until the next login call.
    m_loggingOut = true;
    m_heartbeatTimer->stop();
    const Route r = route(false);
    if (r == Route::Refused) {
        refuse();
        return;
    }
    if (r == Route::Gateway)
        emit m_duvDataCenter->inLogoutSignal(strAccount, strSessionId);
    else
        emit m_duvDataCenter->inCCSLogoutSignal(strAccount, strSessionId);
}

bool CUILoginManage::logoutStoredSession()
{
    STLoginInfo info;
    // True means only that a session was stored; logout may still have ended in the refusal box.
    if (!CSessionInfo::instance()->getLoginInfo(info))
        return false;
    logout(info.clientId, info.sessionId);
    return true;
}

bool CUILoginManage::changePwd(const QString& strAccount, const QString& strNewPwd, const QString& strOldPwd)
{
    // Requests other than login need just the connection of their back end, not its receiving
    // thread.
    const Route r = route(false);
    if (r == Route::Refused) {
        refuse();
        return false;
    }
    if (r == Route::Gateway)
        emit m_duvDataCenter->inChangePwdSignal(strAccount, strNewPwd, strOldPwd);
    else
        emit m_duvDataCenter->inCCSChangePwdSignal(strAccount, strNewPwd, strOldPwd);
    return true;
}

bool CUILoginManage::checkToken(const QString& strAccount, const QString& strToken, const QString& strPin,
                                const QString& strSessionId)
{
    const Route r = route(false);
    if (r == Route::Refused) {
        refuse();
        return false;
    }
    if (r == Route::Gateway)
        emit m_duvDataCenter->inCheckTokenSignal(strAccount, strToken, strPin, strSessionId);
    else
        emit m_duvDataCenter->inCCSCheckTokenSignal(strAccount, strToken, strPin, strSessionId);
    return true;
}

bool CUILoginManage::regeneratePwd(const STRegeneratePwdRequest& request)
{
    const Route r = route(false);
    if (r == Route::Refused) {
        refuse();
        return false;
    }
    if (r == Route::Gateway)
        emit m_duvDataCenter->inRegeneratePwdSignal(QVariant::fromValue(request));
    else
        emit m_duvDataCenter->inCCSRegeneratePwdSignal(QVariant::fromValue(request));
    return true;
}

void CUILoginManage::verifySession(const QString& strAccount, const QString& strSessionId,
                                   const QString& strInstance)
{
    // Skips route and the refusal box: before init the call does nothing, and the user is not
    // told.
    if (m_duvDataCenter)
        emit m_duvDataCenter->inVerifySessionSignal(strAccount, strSessionId, strInstance);
}

void CUILoginManage::setLoginFinished()
{
    // Nothing in this class sets the flag back, so the customer centre is not chosen again, even
    // for a later login.
    if (m_connectServerManage)
        m_connectServerManage->m_gatewayRoute = 1;
}

// Turns the time-out text into milliseconds: "90" gives 30000, "1" gives 333, "259200" and above
// give the 24-hour maximum, and "0", an empty text or "abc" give the default of 60000.
int CUILoginManage::heartbeatIntervalMs(const QString& expireTime)
{
    const QString text = expireTime.trimmed();
    bool ok = false;
    const qulonglong seconds = text.toULongLong(&ok);
    // Digits beyond 64 bits are a huge time-out, not an unreadable one.
    const bool huge = !ok && !text.isEmpty()
                      && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    if (huge)
        return kMaxHeartbeatMs;
    if (!ok || seconds == 0)
        return kDefaultHeartbeatMs;
    // A third of the time-out, computed wide so a large one cannot wrap.
    constexpr qulonglong maxSeconds = qulonglong(kMaxHeartbeatMs) * 3 / 1000;
    // 86400000 * 3 / 1000 is 259200 seconds. Cutting off here also keeps the multiplication below
    // from wrapping and its result within int.
    if (seconds >= maxSeconds)
        return kMaxHeartbeatMs;
    return int(seconds * 1000 / 3);
}

QString CUILoginManage::maskedSessionId(const QString& sessionId)
{
    if (sessionId.isEmpty())
        return sessionId;
    // Enough of the tail to tell two sessions apart, never the whole id.
    constexpr int kShown = 4;
    const QString mask = QString::fromLatin1("******");
    // The tail shows only from nine characters on: "abcdefghi" becomes "******fghi", while eight
    // characters or fewer give the bare mask, as four of them would reveal half the id or more.
    return sessionId.size() > 2 * kShown ? mask + sessionId.right(kShown) : mask;
}

bool CUILoginManage::isHeartbeatActive() const
{
    return m_heartbeatTimer->isActive();
}

int CUILoginManage::heartbeatInterval() const
{
    return m_heartbeatTimer->interval();
}

void CUILoginManage::notifyResult(int type, const STErrResponse& outcome)
{
    // An observer may leave while being called (the dialog closes itself).
    const QList<ILoginProcessObserver*> observers = m_observers;
    // Walks the copy but checks the live list, so an observer removed meanwhile is skipped and one
    // added meanwhile waits for the next result.
    for (ILoginProcessObserver* o : observers)
        if (m_observers.contains(o))
            o->onLoginProcessResult(type, outcome);
}

void CUILoginManage::outLoginLoginProcessSlot(uint msgType, QVariant varLoginInfo)
{
    switch (msgType) {
    case MsgReconnected:
        // Verify the session on the new connection at once.
        outSendHeartBeat();
        break;
    case MsgLogin:
        loginResult(varLoginInfo);
        break;
    case MsgLogout:
    case MsgCheckToken:
    case MsgVerifySession:
    case MsgChangePwd:
    case MsgRegeneratePwd:
        requestOutcome(msgType, varLoginInfo);
        break;
    case MsgLoginSession:
        LoginSession(varLoginInfo);
        break;
    default:
        // An unknown type is logged and dropped; no observer hears of it.
        LOG_ERROR("ui", QStringLiteral("[CUILoginManage] Invalid message type msgType(%1)").arg(msgType));
        break;
    }
}

void CUILoginManage::loginResult(const QVariant& var)
{
    // A failed login comes as a login record or as a bare outcome; both must
    // reach the observers, or the dialog would stay on its waiting page.
    if (var.metaType() == QMetaType::fromType<STLoginInfo>()) {
        STLoginInfo info = var.value<STLoginInfo>();
        // Success goes out through onLoginInfo alone; failures take onLoginProcessResult with the
        // login type, so an observer gets one callback or the other for a login record.
        if (info.result) {
            const QList<ILoginProcessObserver*> observers = m_observers;
            for (ILoginProcessObserver* o : observers)
                if (m_observers.contains(o))
                    o->onLoginInfo(info);
            return;
        }
        STErrResponse outcome = info;
        translate(outcome);
        notifyResult(MsgLogin, outcome);
    } else if (var.metaType() == QMetaType::fromType<STErrResponse>()) {
        // A bare outcome carries no session data, so it is passed as a process result whatever its
        // result flag says.
        STErrResponse outcome = var.value<STErrResponse>();
        translate(outcome);
        notifyResult(MsgLogin, outcome);
    }
}

void CUILoginManage::requestOutcome(uint msgType, const QVariant& var)
{
    STErrResponse outcome;
    // A record of an unexpected type is dropped without a log line, and the observers get no
    // answer for it.
    if (!takeOutcome(var, outcome))
        return;
    translate(outcome);
    notifyResult(int(msgType), outcome);
    // Runs after the observers: if one of them starts a logout in its callback, the flag is
    // already set and the timer stopped, so neither branch of heartbeatControl acts.
    if (msgType == MsgVerifySession)
        heartbeatControl(outcome);
}

void CUILoginManage::heartbeatControl(const STErrResponse& outcome)
{
    // The first success starts the timer; later ones leave it alone, so the interval is fixed
    // until the timer is stopped and a verification succeeds again.
    if (outcome.result) {
        // A session being logged out is not kept alive.
        if (m_heartbeatTimer->isActive() || m_loggingOut)
            return;
        STLoginInfo info;
        const int interval = CSessionInfo::instance()->getLoginInfo(info) ? heartbeatIntervalMs(info.expireTime)
                                                                          : kDefaultHeartbeatMs;
        m_heartbeatTimer->start(interval);
        return;
    }
    if (!m_heartbeatTimer->isActive())
        return;  // a verification during login: the dialog handles it
    // Stopped before the box is shown: a further failed answer then finds the timer inactive and
    // returns above, without a second box.
    m_heartbeatTimer->stop();
    // From now on changes of the user's configuration are not saved.
    store()->setCcsRetCode(-1);
    // Told before the box, so the observer can hold back other questions. Unlike the session push,
    // this path does not call onQuitApp; it leaves the next step to the receivers of the relogin
    // signal.
    if (m_quitAppObserver)
        m_quitAppObserver->onSessionEnded();
    showMessage(tr("Session timed out, please log in again!"));
    emit outReloginsignal();
}

void CUILoginManage::outSendHeartBeat()
{
    STLoginInfo info;
    // With no stored login there is nothing to verify, so a reconnection before the first login
    // sends nothing.
    if (!CSessionInfo::instance()->getLoginInfo(info) || !m_duvDataCenter)
        return;
    emit m_duvDataCenter->inVerifySessionSignal(info.clientId, info.sessionId, QString::fromLatin1(kInstance));
}

void CUILoginManage::LoginSession(const QVariant& var)
{
    if (var.metaType() != QMetaType::fromType<STPushLoginSession>())
        return;
    const STPushLoginSession push = var.value<STPushLoginSession>();
    // A push that arrives during a logout is ignored, since the user is ending that session
    // anyway.
    if (m_loggingOut)
        return;
    if (push.status == 1)
        return;
    // Status 2 counts only for the session in use. If the stored id is A and the push names B, it
    // concerns another session and is just logged. Other statuses apart from 1 end the program
    // without comparing ids.
    if (push.status == 2) {
        STLoginInfo stored;
        const bool haveStored = CSessionInfo::instance()->getLoginInfo(stored);
        if (!haveStored || stored.sessionId != push.sessionID) {
            LOG_ERROR("ui", QStringLiteral("[CUILoginManage] Session Invalid,NoPopMsgBox,sesstion:%1,status:%2:"
                                           "loginSession:%3,loginStatus:%4")
                                .arg(maskedSessionId(push.sessionID))
                                .arg(push.status)
                                .arg(maskedSessionId(haveStored ? stored.sessionId : QString()))
                                .arg(haveStored ? stored.status : 0));
            return;
        }
    }
    LOG_ERROR("ui", QStringLiteral("[CUILoginManage] Session Invalid,PopMsgBox,sesstion:%1,status%2")
                        .arg(maskedSessionId(push.sessionID))
                        .arg(push.status));
    // No beat may go out for the dead session while the steps below run.
    m_heartbeatTimer->stop();
    // From now on changes of the user's configuration are not saved.
    store()->setCcsRetCode(-1);
    if (m_quitAppObserver)
        m_quitAppObserver->onSessionEnded();
    if (push.status == 2) {
        // Logged in on another device: the next dialog tells why and does
        // not log in by itself.
        BaseConfig::instance()->setAutoLoginEnable(false);
        // Both settings are made before onQuitApp, because the next dialog depends on them. This
        // case opens no box here.
        BaseConfig::instance()->setLoginTips(1);
    } else if (push.status == -2) {
        showMessage(tr("Your customer number has been forced offline!"));
    } else {
        showMessage(tr("Session timed out, please log in again!"));
    }
    // Tested afresh, since the observer may have been cleared during onSessionEnded or while the
    // message was shown. The quit comes last, after the settings and the message.
    if (m_quitAppObserver)
        m_quitAppObserver->onQuitApp();
}
