#include "CustomerReceiveSession.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <chrono>

#include "CcsPkg.h"
#include "CrashHandler.h"
#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "LoadBalanceInfo.h"
#include "LogThread.h"
#include "SessionInfo.h"
#include "SocketClient.h"
#include "ThreadStateRegistry.h"

CCustomerReceiveSession::CCustomerReceiveSession(CSocketClient* pSocketClient, QObject* parent)
    : QObject(parent)
    , pCacheBuf(new char[kCacheSize]())
    , nCacheSize(kCacheSize)
    , pSocketClient(pSocketClient)
    , pThread(new QThread)
{
    pThread->setObjectName(QStringLiteral("CCustomerReceiveSession"));
    connect(pThread, &QThread::started, this, &CCustomerReceiveSession::run);
    moveToThread(pThread);
}

CCustomerReceiveSession::~CCustomerReceiveSession()
{
    if (!shutDown()) {
        // The loop still runs in this object and reads into its cache: both
        // must outlive it. The holder never gets here (it leaves the whole
        // link allocated instead); an owner that deletes this directly waits.
        pThread->wait();
        pSocketClient->closeSocket();
    }
    delete pThread;
    delete[] pCacheBuf;
}

void CCustomerReceiveSession::setLinkGenerationSource(std::function<quint32()> source)
{
    m_linkGeneration = std::move(source);
}

quint32 CCustomerReceiveSession::linkGeneration() const
{
    return m_linkGeneration ? m_linkGeneration() : 0;
}

bool CCustomerReceiveSession::isRunning() const
{
    return pThread->isRunning();
}

void CCustomerReceiveSession::startUp()
{
    if (pThread->isRunning())
        return;
    {
        std::lock_guard<std::mutex> lock(m_pauseMutex);
        bStopped = false;
    }
    pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] Start CCSRecvSession thread"));
}

void CCustomerReceiveSession::requestStop()
{
    {
        std::lock_guard<std::mutex> lock(m_pauseMutex);
        bStopped = true;
    }
    m_pauseWake.notify_all();
}

bool CCustomerReceiveSession::stopThread(int waitMs)
{
    requestStop();
    // Shut down, not closed: a blocked read returns at once and the handle is
    // not released under the reading thread.
    pSocketClient->shutdownSocket();
    if (pThread->isRunning()) {
        pThread->quit();
        if (!pThread->wait(QDeadlineTimer(waitMs))) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CCustomerReceiveSession] CCSRecvSession thread did not end within %1 ms").arg(waitMs));
            return false;
        }
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] Stop CCSRecvSession thread"));
    return true;
}

bool CCustomerReceiveSession::shutDown(int waitMs)
{
    if (!stopThread(waitMs))
        return false;
    pSocketClient->closeSocket();
    return true;
}

void CCustomerReceiveSession::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_pauseMutex);
    m_pauseWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return bStopped.load(); });
}

void CCustomerReceiveSession::run()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] CCSRecvSession thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::CustomerCenterReceive, CThreadStateRegistry::Started);

    int cachedLen = 0;
    quint32 cacheGeneration = linkGeneration();
    // The connection last reported lost: never read again; the request
    // side's reconnect moves the generation.
    bool lostSeen = false;
    quint32 lostGeneration = 0;
    while (!bStopped.load()) {
        // Read before the connected flag. The request side moves the
        // generation before and after each close (odd while it closes): a
        // read that meets a close of that side sees a newer generation
        // afterwards, and no read starts while the close is in progress.
        const quint32 generation = linkGeneration();
        if (generation & 1u) {
            pause(1);
            continue;
        }
        if (generation != cacheGeneration) {
            // Whatever was cached belonged to the replaced connection.
            cachedLen = 0;
            cacheGeneration = generation;
        }
        if (!pSocketClient->isConnected()) {
            cachedLen = 0;
            pause(kIdlePauseMs);
            continue;
        }
        if (lostSeen && generation == lostGeneration) {
            pause(kLostPauseMs);
            continue;
        }
        QString errText;
        const int room = nCacheSize - cachedLen;
        errno = 0;
        const int nRead = pSocketClient->recvData(pCacheBuf + cachedLen, room);
        const int err = errno;
        if (nRead < 0) {
            if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR) {
                errText = QStringLiteral("read err,try again");
                continue;
            }
            errText = QStringLiteral("socket read err, close;errno: %1; nRead:%2; buflen:%3").arg(err).arg(nRead).arg(room);
        } else if (nRead > 0) {
            // ParseMsg always leaves the cache below its size: there is room
            // for the next read.
            cachedLen += nRead;
            bool whole = true;
            try {
                whole = ParseMsg(pCacheBuf, cachedLen);
            } catch (...) {
                LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] ParseMsg exception"));
                cachedLen = 0;
            }
            if (whole)
                continue;
            // A header no frame can have: no boundary on this connection can
            // be trusted any more, so it counts as lost.
            errText = QStringLiteral("abnormal frame header");
        }
        if (bStopped.load())
            break;  // our own shut-down woke the read, not the centre
        // Only the cachedLen bytes of the cache are ever read: no zero-fill.
        cachedLen = 0;
        if (generation != linkGeneration()) {
            // The request side closed this connection to open a new one: the
            // loss is its own doing and already handled.
            continue;
        }
        // The error number of this read (0 for an orderly close by the peer).
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CCustomerReceiveSession] server close errCode(%1) errMsg(%2)").arg(err).arg(errText));
        lostSeen = true;
        lostGeneration = generation;
        emit outConnectCCSStatusChangedSignal(false, generation);
    }
}

bool CCustomerReceiveSession::ParseMsg(char* pCache, int& cachedLen)
{
    FrameFault fault;
    const bool whole = cutFrames(
        pCache, cachedLen, nCacheSize,
        [this](const char* frame, int length) {
            auto pkg = std::make_shared<STMsgPkg>();
            pkg->head = readCommHead(frame);
            pkg->pkgbuf.assign(frame + kCommHeadSize, static_cast<size_t>(length - kCommHeadSize));
            doBiz(pkg);
        },
        &fault);
    if (whole)
        return true;
    if (fault.startFlag != kCommHeadStartFlag) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] CCS data abnormal startFlag(0x%1)")
                                          .arg(fault.startFlag, 2, 16, QLatin1Char('0')));
    } else if (fault.length > nCacheSize) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] CCS data abnormal msgLen(%1) cacheLen(%2)")
                                          .arg(fault.length)
                                          .arg(nCacheSize));
    } else {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] CCS data abnormal msgLen(%1)").arg(fault.length));
    }
    return false;
}

void CCustomerReceiveSession::decodingErrResponse(const STMsgPkgPtr& pkg, STErrResponse& out)
{
    out.result = true;
    if (pkg->head.result == 'Y')
        return;
    out.result = false;
    if (pkg->pkgbuf.empty()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] CCS deal requst:%1 error reply without body")
                                          .arg(pkg->head.requestId));
        return;
    }
    STErrResponse decoded = out;
    if (CDuvPkg::UnpkgErrResponse(pkg->pkgbuf, decoded)) {
        out.returnCode = decoded.returnCode;
        out.returnMsg = decoded.returnMsg;
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CCustomerCenterSession] CCS deal requst:%1 opt abnormal:errcode:%2,errmsg:%3")
                      .arg(QString::number(pkg->head.requestId), QString::number(out.returnCode), out.returnMsg));
    } else {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] UnpkgErrResonse err"));
    }
}

void CCustomerReceiveSession::relayResult(const STMsgPkgPtr& pkg)
{
    STErrResponse result;
    decodingErrResponse(pkg, result);
    emit outLoginProcessSignal(pkg->head.cmd, QVariant::fromValue(result));
}

void CCustomerReceiveSession::doBiz(const STMsgPkgPtr& pkg)
{
    switch (pkg->head.cmd) {
    case DuvMsgId::MSG_ID_CCS_QUOTE_CHANGE:
        if (pkg->head.result != 'Y') {
            STErrResponse scratch;
            decodingErrResponse(pkg, scratch);
        } else {
            // Overlaid on the stored addresses: fields the message does not
            // carry keep the values in use.
            LoadBalanceInfo record = CSessionInfo::instance()->getServerInfo();
            if (CCcsPkg::UnpkgCCSQuoteChange(pkg->pkgbuf, record)) {
                LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] Recv CCS QuoteChange response success"));
                emit outQuoteChangeSignal(QVariant::fromValue(record));
            } else {
                LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] UnpkgCCSQuoteChange err"));
            }
        }
        break;
    case DuvMsgId::MSG_ID_LOGIN:
        doLoginReply(pkg);
        break;
    case DuvMsgId::MSG_ID_LOGOUT:
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] Recv CCS logout response success"));
        relayResult(pkg);
        break;
    case DuvMsgId::MSG_ID_CHECK_TOKEN:
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] Recv CCS CheckToken respond success"));
        relayResult(pkg);
        break;
    case DuvMsgId::MSG_ID_CHANGE_PWD:
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] Recv CCS ChangePwd respond success"));
        relayResult(pkg);
        break;
    case DuvMsgId::MSG_ID_REGENERATE_PWD:
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] Recv CCS RegeneratePwd respond success"));
        relayResult(pkg);
        break;
    default:
        break;
    }
}

void CCustomerReceiveSession::doLoginReply(const STMsgPkgPtr& pkg)
{
    STLoginInfo failure;
    STLoginInfo login;
    LoadBalanceInfo addresses;
    if (pkg->head.result != 'Y') {
        decodingErrResponse(pkg, failure);
        emit outLoginProcessSignal(DuvMsgId::MSG_ID_LOGIN, QVariant::fromValue(failure));
        return;
    }
    if (!CCcsPkg::UnpkgLogin(pkg->pkgbuf, login, addresses)) {
        failure.returnCode = 0;
        failure.returnMsg = tr("Service response failed");
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] UnpkgLogin err"));
        emit outLoginProcessSignal(DuvMsgId::MSG_ID_LOGIN, QVariant::fromValue(failure));
        return;
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerReceiveSession] Recv CCS login response success"));
    if (addresses.valid)
        emit outLoadBalanceInfoSignal(QVariant::fromValue(addresses));
    CSessionInfo::instance()->setLoginInfo(login);
    const QVariant loginValue = QVariant::fromValue(login);
    emit outLoginProcessSignal(DuvMsgId::MSG_ID_LOGIN, loginValue);
    emit outStartCCSHeartbeatSignal();
    if (login.result && login.status != 2)
        emit outRequesCustomerConfSignal(loginValue);
}
