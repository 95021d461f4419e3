/*
 * Keeps the TCP link to the customer centre on a thread of its own and carries the login-family
 * requests, the heartbeat and the quote change over it. startUp starts the thread, init then
 * creates the timers and the network manager there, and callers reach the slots through signals
 * that are queued to that thread. Requests are packed, sent through SendMsg and, for the login
 * family, guarded by a business timer that reports a missing answer. A failed send or a reported
 * loss leads to reconnectToCCS, which replaces the connection and announces the session again.
 * m_stopping and m_linkGeneration keep a shut-down or an already replaced connection from causing
 * another reconnect.
 */
#include "CustomerCenterSession.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QThread>
#include <QTimer>

#include <memory>

#include "CcsPkg.h"
#include "CrashHandler.h"
#include "DuvErrorCode.h"
#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "DuvShortWrite.h"
#include "LoadBalanceInfo.h"
#include "LogThread.h"
#include "SessionInfo.h"
#include "SocketClient.h"
#include "ThreadStateRegistry.h"

namespace {

QString errorText(int code)
{
    return QString::fromUtf8(getDuvErrorText(code));
}

} // namespace

// The parent has to be null for the move at the end to work, because Qt does not move an object
// that has a parent. The thread object has no parent either and is deleted by the destructor; the
// socket client is used here but not deleted.
CCustomerCenterSession::CCustomerCenterSession(CSocketClient* pSocketClient, QObject* parent)
    : QObject(parent)
    , pSocketClient(pSocketClient)
    , pThread(new QThread)
{
    setObjectName(QStringLiteral("CCustomerCenterSession"));
    pThread->setObjectName(QStringLiteral("CustomerCenter Session Thread"));
    // The thread emits started from inside itself, and this object lives there by then, so init
    // runs on the session thread before its event loop takes the first queued call.
    connect(pThread, &QThread::started, this, &CCustomerCenterSession::init);
    // Runs on the session thread after its event loop ended: the timers and
    // the network manager are released on the thread they belong to.
    connect(pThread, &QThread::finished, this, &CCustomerCenterSession::onThreadFinished, Qt::DirectConnection);
    // These signals lead to the object's own slots. Emitting one from another thread queues the
    // call to the session thread, because the connection type is decided at the time of the
    // emission. Connecting before the move therefore makes no difference.
    connect(this, &CCustomerCenterSession::inConnectCCSSignal, this, &CCustomerCenterSession::outConnectCCSSlot);
    connect(this, &CCustomerCenterSession::inRequesCustomerConfSignal, this,
            &CCustomerCenterSession::outRequesCustomerConfSlot);
    connect(this, &CCustomerCenterSession::inStartCCSHeartbeatSignal, this,
            &CCustomerCenterSession::inStartCCSHeartbeatSlot);
    connect(this, &CCustomerCenterSession::inSendQuoteChangeReqSignal, this,
            &CCustomerCenterSession::inSendQuoteChangeReqSlot);
    // From here on a slot called directly runs on the caller's thread; the signals are the way
    // onto the session thread.
    moveToThread(pThread);
}

// Must run on a thread other than the session thread, which cannot wait for its own end. The
// thread object is deleted last, after the thread has ended, since destroying a running QThread
// aborts the program.
CCustomerCenterSession::~CCustomerCenterSession()
{
    if (!shutDown()) {
        // The thread still runs in this object: it must end before the object
        // goes. The holder never gets here (it leaves the whole link
        // allocated instead); an owner that deletes this directly waits.
        pThread->wait();
        pSocketClient->closeSocket();
    }
    delete pThread;
}

// Values of 0 or less fall back to their default one by one, so a Timing with just httpTimeoutMs
// set to 500 changes that value alone. The timers take their intervals in init: call this before
// startUp. It also replaces an interval set earlier through setHeartbeatInterval.
void CCustomerCenterSession::setTiming(const Timing& timing)
{
    const Timing defaults;
    const auto pick = [](int value, int fallback) { return value > 0 ? value : fallback; };
    m_timing.businessTimeoutMs = pick(timing.businessTimeoutMs, defaults.businessTimeoutMs);
    m_timing.heartbeatIntervalMs = pick(timing.heartbeatIntervalMs, defaults.heartbeatIntervalMs);
    m_timing.updateIntervalMs = pick(timing.updateIntervalMs, defaults.updateIntervalMs);
    m_timing.httpTimeoutMs = pick(timing.httpTimeoutMs, defaults.httpTimeoutMs);
    m_heartbeatMs = m_timing.heartbeatIntervalMs;
}

// Hooks stand in for the store and for the return code; one left empty falls back to the built-in
// way. The assignment takes no lock, so it belongs before startUp.
void CCustomerCenterSession::setStoreHooks(StoreHooks hooks)
{
    m_hooks = std::move(hooks);
}

// The new value is used when the heartbeat is next started; a timer that already runs keeps its
// interval. Zero is refused because a QTimer with interval 0 fires on every pass of the event
// loop.
bool CCustomerCenterSession::setHeartbeatInterval(int ms)
{
    if (ms <= 0) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CCustomerCenterSession] Heartbeat interval %1 ms refused, keep %2 ms")
                      .arg(ms)
                      .arg(m_heartbeatMs.load()));
        return false;
    }
    m_heartbeatMs = ms;
    return true;
}

// The hook has precedence; the own copy answers when none is set.
int CCustomerCenterSession::getCcsRetCode() const
{
    if (m_hooks.getCcsRetCode)
        return m_hooks.getCcsRetCode();
    return m_ownCcsRetCode.load();
}

// The own copy is written even when a hook takes the code, so it holds the last value set here
// either way.
void CCustomerCenterSession::setCcsRetCode(int code)
{
    if (m_hooks.setCcsRetCode)
        m_hooks.setCcsRetCode(code);
    m_ownCcsRetCode = code;
}

// Whether the store had a record is not passed on: the caller gets the record as getLoginInfo left
// it and learns of no failure.
STLoginInfo CCustomerCenterSession::storeLoginInfo() const
{
    if (m_hooks.loginInfo)
        return m_hooks.loginInfo();
    STLoginInfo info;
    CSessionInfo::instance()->getLoginInfo(info);
    return info;
}

// Returns before init has run. Signals emitted meanwhile wait in the queue until the event loop
// starts, and by then the timers exist. Clearing m_stopping first lets a stopped session be
// started again and able to connect.
bool CCustomerCenterSession::startUp()
{
    if (pThread->isRunning())
        return true;
    m_stopping = false;
    pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Start CustomerCenterSession thread"));
    return true;
}

// Ends the thread but leaves the socket handle open. False means that the thread is still running
// after waitMs, so neither the handle nor this object may be released yet. A thread that is not
// running counts as stopped.
bool CCustomerCenterSession::stopThread(int waitMs)
{
    // Before the socket is shut down: the send it makes fail must find the
    // flag set and not reconnect.
    m_stopping = true;
    if (pThread->isRunning()) {
        // quit takes effect once the current slot has returned to the event loop. A slot blocked
        // in a socket call would not return by itself, which is why the socket is shut down next.
        pThread->quit();
        // Wakes a connect or a send in progress on the session thread; the
        // handle stays until no thread of the link can use it.
        pSocketClient->shutdownSocket();
        if (!pThread->wait(QDeadlineTimer(waitMs))) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CCustomerCenterSession] CustomerCenterSession thread did not end within %1 ms")
                          .arg(waitMs));
            return false;
        }
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Stop CustomerCenterSession thread"));
    return true;
}

// Closes the handle only after the thread has ended, as a closed handle could still be in use
// there. On false the handle stays open and the call can be repeated.
bool CCustomerCenterSession::shutDown(int waitMs)
{
    if (!stopThread(waitMs))
        return false;
    pSocketClient->closeSocket();
    return true;
}

// The pointers are cleared because the slots and postJson test them for null, and because init
// creates new objects when the session is started again.
void CCustomerCenterSession::onThreadFinished()
{
    delete pBusinessTimer;
    delete pUpdateTimer;
    delete pHeartbeatTimer;
    delete pNetworkManager;
    pBusinessTimer = pUpdateTimer = pHeartbeatTimer = nullptr;
    pNetworkManager = nullptr;
}

// Creates the timers and the network manager here, not in the constructor, because they must be
// started and used on the thread they belong to. No timer runs yet: the heartbeat waits for its
// signal, the update for an accepted configuration and the business guard for a request.
void CCustomerCenterSession::init()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] CCSSendSession thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::CustomerCenterRequest, CThreadStateRegistry::Started);

    pNetworkManager = new QNetworkAccessManager(this);
    pBusinessTimer = new QTimer(this);
    pBusinessTimer->setInterval(m_timing.businessTimeoutMs);
    pUpdateTimer = new QTimer(this);
    pUpdateTimer->setInterval(m_timing.updateIntervalMs);
    pHeartbeatTimer = new QTimer(this);
    pHeartbeatTimer->setInterval(m_heartbeatMs.load());
    connect(pBusinessTimer, &QTimer::timeout, this, &CCustomerCenterSession::onBusinessTimeoutSlot, Qt::UniqueConnection);
    connect(pUpdateTimer, &QTimer::timeout, this, &CCustomerCenterSession::onRegularlyUpdateCustomerConfSlot,
            Qt::UniqueConnection);
    connect(pHeartbeatTimer, &QTimer::timeout, this, &CCustomerCenterSession::onSendHeartbeatSlot, Qt::UniqueConnection);
}

// Remembers the target for later reconnects and for the HTTP requests, then reports the outcome.
// On success outLinkUpSignal has gone out before the status.
void CCustomerCenterSession::outConnectCCSSlot(QString ssIp, int nPort, int nHttpPort_)
{
    strCCSIp = ssIp;
    nCCSPort = nPort;
    nHttpPort = nHttpPort_;
    emit outConnectStatusSignal(connectToCCS());
}

// Makes one attempt and reports success through outLinkUpSignal; telling the connection status is
// left to the callers.
bool CCustomerCenterSession::connectToCCS()
{
    if (pSocketClient->isConnected()) {
        LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Client has connected CCS server(ip:%1,port:%2)")
                                          .arg(strCCSIp, QString::number(nCCSPort)));
        // Emitted again for a link that is already up, so receivers must bear the repetition.
        emit outLinkUpSignal();
        return true;
    }
    // The stop flag is tested first, so no connect begins during a shut-down. The mask keeps the
    // low 16 bits of the port: 8080 stays 8080, while 70000 would become 4464.
    if (m_stopping.load() || !pSocketClient->connectServer(strCCSIp, static_cast<uint16_t>(nCCSPort & 0xFFFF))) {
        const int err = pSocketClient->lastError();
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Connect CCS server(ip:%1,port:%2) fail:%3")
                                          .arg(strCCSIp, QString::number(nCCSPort), QString::number(err)));
        return false;
    }
    if (m_stopping.load()) {
        // A stop came while a reconnect closed the old socket (which ends the
        // socket's own shut-down): the new connection is not used.
        pSocketClient->shutdownSocket();
        return false;
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Connect CCS server(ip:%1,port:%2) success")
                                     .arg(strCCSIp, QString::number(nCCSPort)));
    // The receive thread must run on every connection, also when the first
    // connect failed and this one is a reconnect.
    emit outLinkUpSignal();
    return true;
}

// The way out for each frame of this session. On failure it announces the lost link and reconnects
// before it returns, so the returned code describes the send and not the present state of the
// link. The message itself is not sent again. pPkg must not be null: it is dereferenced when the
// socket is connected.
int CCustomerCenterSession::SendMsg(STMsgPkg* pPkg)
{
    int code = DuvErrorCode::Success;
    if (!pSocketClient) {
        code = DuvErrorCode::TcpInterrupt;
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] CCS sock is closed"));
    } else if (!pSocketClient->isConnected()) {
        code = DuvErrorCode::TcpDisconnected;
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] CCS sock disConnected"));
    } else {
        // Header and body in one write: two would wait for the centre's
        // delayed acknowledgement between them.
        const std::string bytes = frameBytes(*pPkg);
        const int length = static_cast<int>(bytes.size());
        const int sent = pSocketClient->sendData(bytes.data(), length);
        // Both an error value and a partial write count as a failure, because the centre could not
        // find the start of the next frame after half of this one.
        if (sent != length) {
            code = DuvErrorCode::TcpSendError;
            logShortWrite(QStringLiteral("[CCustomerCenterSession]"), sent, length, pSocketClient->lastError());
        }
    }
    // A send failed by the shut-down is no lost link.
    if (code != DuvErrorCode::Success && !m_stopping.load()) {
        emit outConnectStatusSignal(false);
        // The reconnect announcement is itself sent through here. Without this test its failure
        // would start another reconnect inside the running one.
        if (!m_reconnecting)
            reconnectToCCS();
    }
    return code;
}

// True means that the connection stands, even if the announcement could not be packed or sent. It
// tries once: after a failed connect, the next send, such as a heartbeat, finds the socket down
// and comes back here.
bool CCustomerCenterSession::reconnectToCCS()
{
    if (m_reconnecting)
        return false;
    if (m_stopping.load()) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Stopping: no reconnect"));
        return false;
    }
    m_reconnecting = true;
    // Clears the flag on each of the returns below. Left set, it would block every later
    // reconnect.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_reconnecting};

    // The generation moves before and after the close (odd while closing):
    // a receive thread woken by this close compares after the first move and
    // reports nothing, it starts no read while the close is in progress, and
    // a loss it met just before, still queued to this thread, carries an
    // older generation and is dropped.
    ++m_linkGeneration;
    // Example: from generation 4 the counter goes to 5 before this close and to 6 after it, and a
    // queued loss that carries 4 no longer matches.
    pSocketClient->closeSocket();
    ++m_linkGeneration;
    if (!connectToCCS())
        return false;

    // Read after the connect, so the announcement carries the session and quote mode as stored at
    // this moment.
    const STLoginInfo login = storeLoginInfo();
    const LoadBalanceInfo server = CSessionInfo::instance()->getServerInfo();
    auto pkg = std::make_shared<STMsgPkg>();
    uint32_t requestId = 0;
    if (!CCcsPkg::PkgCCSReconnect(login, server.mode, pkg.get(), requestId)) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] CreateCCSReconnectPkg error"));
        return true;
    }
    // m_reconnecting is still set, so a failure here emits the lost status but starts no further
    // reconnect.
    const int rc = SendMsg(pkg.get());
    if (rc != DuvErrorCode::Success) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Send CCS Reconnect request %1 fail:%2")
                                          .arg(requestId)
                                          .arg(errorText(rc)));
    } else {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Send CCS Reconnect request success"));
    }
    return true;
}

// Handles what the receiving side reports about the link. Good news is ignored, as connectToCCS
// has already announced it. A loss counts when its generation is the present one, which means that
// the connection in use is gone.
void CCustomerCenterSession::inConnectCCSStatusChangedSlot(bool ok, quint32 linkGeneration)
{
    if (ok)
        return;
    if (linkGeneration != m_linkGeneration.load()) {
        // The lost connection was already replaced here (a failed send met
        // the same loss first): one loss, one reconnect.
        LOG_DEBUG(LogModule::SESSION,
                  QStringLiteral("[CCustomerCenterSession] Loss of a replaced connection ignored, generation %1 of %2")
                      .arg(linkGeneration)
                      .arg(m_linkGeneration.load()));
        return;
    }
    emit outConnectStatusSignal(false);
    // A success is told through outLinkUpSignal; no outConnectStatusSignal(true) follows on this
    // road.
    reconnectToCCS();
}

// Does nothing while the timers do not exist. Called again, it restarts the timer with the
// interval set last.
void CCustomerCenterSession::inStartCCSHeartbeatSlot()
{
    if (!pHeartbeatTimer)
        return;
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Start CCS Heartbeat Timer"));
    // The interval is never 0: setHeartbeatInterval refuses it.
    pHeartbeatTimer->start(m_heartbeatMs.load());
}

// Besides keeping the session alive it serves as a check of the link: a tick that cannot be sent
// sets off the reconnect in SendMsg. The answer is not guarded by the business timer.
void CCustomerCenterSession::onSendHeartbeatSlot()
{
    auto pkg = std::make_shared<STMsgPkg>();
    uint32_t requestId = 0;
    if (!CCcsPkg::PkgCCSHeartbeat(pkg.get(), requestId)) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] PkgCCSHeartbeat error"));
        return;
    }
    const int rc = SendMsg(pkg.get());
    if (rc != DuvErrorCode::Success) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Send CCS Heartbeat request %1 fail:%2")
                                          .arg(requestId)
                                          .arg(errorText(rc)));
    } else {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Send CCS Heartbeat request success"));
    }
}

// There is one timer and one pending type for the whole login family. A second request before the
// first answer takes over the guard and begins the waiting time anew.
void CCustomerCenterSession::armBusinessGuard(uint msgType)
{
    nPendingMsgType = static_cast<int>(msgType);
    if (pBusinessTimer)
        pBusinessTimer->start();
}

// An arriving answer stops the guard whatever its type, before it is passed on, so no time-out
// report can follow it.
void CCustomerCenterSession::outLoginProcessSlot(uint msgType, QVariant varLoginInfo)
{
    if (pBusinessTimer)
        pBusinessTimer->stop();
    emit outLoginProcessSignal(msgType, varLoginInfo);
}

// Reports a request without answer, in the record type that its receiver expects. The timer
// repeats by nature, so it is stopped first to give one report per request. The lost status is
// announced, but no reconnect is started here.
void CCustomerCenterSession::onBusinessTimeoutSlot()
{
    if (pBusinessTimer)
        pBusinessTimer->stop();
    emit outConnectStatusSignal(false);
    const QString timeoutText = errorText(DuvErrorCode::TcpRecvError);
    // A login is answered with an STLoginInfo, the other types with an STErrResponse. Receivers
    // choose what to take out of the variant by the message type, so the two must stay in step.
    if (nPendingMsgType == static_cast<int>(DuvMsgId::MSG_ID_LOGIN)) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Recv CCS login respond %1 fail:%2")
                                          .arg(nRequestId)
                                          .arg(timeoutText));
        STLoginInfo info;
        info.returnCode = 0;
        info.returnMsg = tr("Service response failed");
        emit outLoginProcessSignal(DuvMsgId::MSG_ID_LOGIN, QVariant::fromValue(info));
        return;
    }
    QString name;
    // The name serves the log line alone. A type not listed leaves it empty, and the failure
    // record still goes out.
    switch (nPendingMsgType) {
    case DuvMsgId::MSG_ID_LOGOUT: name = QStringLiteral("Logout"); break;
    case DuvMsgId::MSG_ID_CHECK_TOKEN: name = QStringLiteral("CheckToken"); break;
    case DuvMsgId::MSG_ID_CHANGE_PWD: name = QStringLiteral("ChangePwd"); break;
    case DuvMsgId::MSG_ID_REGENERATE_PWD: name = QStringLiteral("RegeneratePwd"); break;
    default: break;
    }
    LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Recv CCS %1 respond %2 fail:%3")
                                      .arg(name)
                                      .arg(nRequestId)
                                      .arg(timeoutText));
    STErrResponse err;
    err.result = false;
    err.returnCode = 0;
    err.returnMsg = tr("Service response failed");
    emit outLoginProcessSignal(static_cast<uint>(nPendingMsgType), QVariant::fromValue(err));
}

// Reports at once a request that did not leave. The record types match those of the time-out
// report; the text differs.
void CCustomerCenterSession::reportSendFailure(uint msgType)
{
    const QString text = tr("Failed to send request");
    if (msgType == DuvMsgId::MSG_ID_LOGIN) {
        STLoginInfo record;
        record.result = false;
        record.returnCode = 0;
        record.returnMsg = text;
        emit outLoginProcessSignal(msgType, QVariant::fromValue(record));
        return;
    }
    STErrResponse record;
    record.result = false;
    record.returnCode = 0;
    record.returnMsg = text;
    emit outLoginProcessSignal(msgType, QVariant::fromValue(record));
}

// The common path of the login-family requests: pack, send, then guard. Each call either reports a
// failure at once or leaves the guard running, so the requester hears something in both cases. The
// packer is called before this returns, which is why the callers may capture their arguments by
// reference.
void CCustomerCenterSession::sendLoginFamilyRequest(uint msgType, const Packer& pack, const LoginFamilyTexts& texts)
{
    auto pkg = std::make_shared<STMsgPkg>();
    // Stays 0 when packing fails, so a time-out reported for such a request shows 0 in the log.
    nRequestId = 0;
    uint32_t id = 0;
    if (!pack(pkg.get(), &id)) {
        LOG_ERROR(LogModule::SESSION, texts.packError);
        if (texts.packFailureAwaitsTimeout)
            armBusinessGuard(msgType);  // reported by the business time-out
        else
            reportSendFailure(msgType);
        return;
    }
    nRequestId = id;
    const int rc = SendMsg(pkg.get());
    // SendMsg has already tried to reconnect by now, but the request is lost and its sender has to
    // repeat it.
    if (rc != DuvErrorCode::Success) {
        LOG_ERROR(LogModule::SESSION, texts.sendFailed.arg(nRequestId).arg(errorText(rc)));
        reportSendFailure(msgType);
        return;
    }
    LOG_INFO(LogModule::SESSION, texts.sent);
    // Armed after a successful send, so a failed one gets its immediate report and no second one
    // from the time-out.
    armBusinessGuard(msgType);
}

// Works on its own copy of the request, because the client address in it is replaced before
// packing.
void CCustomerCenterSession::inLoginSlot(QVariant varLoginReq)
{
    if (!varLoginReq.canConvert<STLoginReq>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Failed to convert LoginReq parameters"));
        // Reported by the business time-out, as for a request without reply.
        armBusinessGuard(DuvMsgId::MSG_ID_LOGIN);
        return;
    }
    STLoginReq req = varLoginReq.value<STLoginReq>();
    // The customer-centre road always names its own socket's local address.
    req.clientIP = pSocketClient->getLocalAddress();
    // The password goes in the body over the plain TCP link: that is the
    // customer centre's protocol.
    sendLoginFamilyRequest(
        DuvMsgId::MSG_ID_LOGIN, [&req](STMsgPkg* pkg, uint32_t* id) { return CDuvPkg::PkgLogin(req, pkg, id); },
        {QStringLiteral("[CCustomerCenterSession] PkgLogin error"),
         QStringLiteral("[CCustomerCenterSession] Send CCS login request %1 fail:%2"),
         QStringLiteral("[CCustomerCenterSession] Send CCS login request success")});
}

// Account and session id come from the caller, not from the stored login.
void CCustomerCenterSession::inLogoutSlot(QString strAccount, QString strSessionId)
{
    sendLoginFamilyRequest(
        DuvMsgId::MSG_ID_LOGOUT,
        [&](STMsgPkg* pkg, uint32_t* id) { return CDuvPkg::PkgLogout(strAccount, strSessionId, pkg, id); },
        {QStringLiteral("[CCustomerCenterSession] PkgLogout error"),
         QStringLiteral("[CCustomerCenterSession] Send CCS Logout request %1 fail:%2"),
         QStringLiteral("[CCustomerCenterSession] Send CCS logout request success")});
}

void CCustomerCenterSession::inCheckTokenSlot(QString strAccount, QString strToken, QString strPin,
                                              QString strSessionId)
{
    sendLoginFamilyRequest(
        DuvMsgId::MSG_ID_CHECK_TOKEN,
        [&](STMsgPkg* pkg, uint32_t* id) {
            return CDuvPkg::CreateCheckTokenPkg(strAccount, strToken, strPin, strSessionId, pkg, id);
        },
        {QStringLiteral("[CCustomerCenterSession] CreateCheckTokenPkg error"),
         QStringLiteral("[CCustomerCenterSession] Send CCS Check Token request %1 fail:%2"),
         QStringLiteral("[CCustomerCenterSession] Send CCS CheckToken request success"), true});
}

// The new password comes before the old one, here and in the packer. All are plain strings, so the
// compiler would not notice a swap.
void CCustomerCenterSession::inChangePwdSlot(QString strAccount, QString strNewPwd, QString strOldPwd)
{
    sendLoginFamilyRequest(
        DuvMsgId::MSG_ID_CHANGE_PWD,
        [&](STMsgPkg* pkg, uint32_t* id) { return CDuvPkg::PkgChangePwd(strAccount, strNewPwd, strOldPwd, pkg, id); },
        {QStringLiteral("[CCustomerCenterSession] PkgChangePwd error"),
         QStringLiteral("[CCustomerCenterSession] Send CCS ChangePwd request %1 fail:%2"),
         QStringLiteral("[CCustomerCenterSession] Send CCS ChangePwd respond success")});
}

void CCustomerCenterSession::inRegeneratePwdSlot(QVariant varRegenPwdReq)
{
    // A value of another type ends here with a log line: no record goes out and no guard is armed.
    if (!varRegenPwdReq.canConvert<STRegeneratePwdRequest>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Convery STRegeneratePwdRequest fail"));
        return;
    }
    const STRegeneratePwdRequest req = varRegenPwdReq.value<STRegeneratePwdRequest>();
    sendLoginFamilyRequest(
        DuvMsgId::MSG_ID_REGENERATE_PWD,
        [&req](STMsgPkg* pkg, uint32_t* id) { return CDuvPkg::PkgRegeneratePwd(req, pkg, id); },
        {QStringLiteral("[CCustomerCenterSession] PkgRegeneratePwd error"),
         QStringLiteral("[CCustomerCenterSession] Send RegeneratePwd request %1 fail:%2"),
         QStringLiteral("[CCustomerCenterSession] Send CCS RegeneratePwd request success")});
}

// Asks for the other quote mode. The request is not guarded by the business timer, and the stored
// mode is not changed here.
void CCustomerCenterSession::inSendQuoteChangeReqSlot()
{
    // The heartbeat runs only after a login through the customer centre.
    if (!pHeartbeatTimer || !pHeartbeatTimer->isActive()) {
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[CCustomerCenterSession] Do nothing because user doesn't login from CCS."));
        return;
    }
    auto pkg = std::make_shared<STMsgPkg>();
    nRequestId = 0;
    const QString user = storeLoginInfo().clientId;
    // Flips the stored mode: 0 gives 1 and 1 gives 0. Until the store changes, a repeated request
    // asks for the same mode again.
    const int mode = (CSessionInfo::instance()->getServerInfo().mode + 1) % 2;
    uint32_t requestId = 0;
    if (!CCcsPkg::PkgCCSQuoteChange(user, mode, pkg.get(), &requestId)) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] PkgCCSQuoteChange error"));
        return;
    }
    nRequestId = requestId;
    const int rc = SendMsg(pkg.get());
    if (rc != DuvErrorCode::Success) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Send CCS QuoteChange request %1 fail:%2")
                                          .arg(requestId)
                                          .arg(errorText(rc)));
    } else {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Send CCS QuoteChange request success"));
    }
}
