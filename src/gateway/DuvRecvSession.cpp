#include "DuvRecvSession.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "CrashHandler.h"
#include "LogThread.h"
#include "MsgPkg.h"
#include "SocketClient.h"
#include "ThreadStateRegistry.h"

namespace {
constexpr int kIdlePauseMs = 500;
// Wait for the supervisor to close a link reported lost.
constexpr int kLostPauseMs = 20;
} // namespace

CDuvRecvSession::CDuvRecvSession(CSocketClient* pSocketClient, QObject* parent)
    : QObject(parent)
    , pCacheBuf(new char[kCacheSize]())
    , nCacheSize(kCacheSize)
    , pSocketClient(pSocketClient)
    , pThread(new QThread)
{
    qRegisterMetaType<STCommHead>("STCommHead");
    pThread->setObjectName(QStringLiteral("Duv Recv Session Thread"));
    connect(pThread, &QThread::started, this, &CDuvRecvSession::run);
    moveToThread(pThread);
}

CDuvRecvSession::~CDuvRecvSession()
{
    // A thread that is still running keeps its thread object and its cache:
    // destroying a running QThread ends the process.
    if (shutDown()) {
        delete[] pCacheBuf;
        delete pThread;
    }
}

bool CDuvRecvSession::startUp()
{
    bStopped = false;
    pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvRecvSession] Start DuvRecvSession thread"));
    return true;
}

bool CDuvRecvSession::shutDown(int waitMs)
{
    {
        std::lock_guard<std::mutex> lock(m_pauseMutex);
        bStopped = true;
    }
    m_pauseWake.notify_all();
    // Shut down before closing: a receive blocked on the socket returns at
    // once, and the handle is not released under the receiving thread.
    pSocketClient->shutdownSocket();
    bool ended = true;
    if (pThread->isRunning()) {
        pThread->quit();
        ended = pThread->wait(QDeadlineTimer(waitMs));
        if (!ended) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CDuvRecvSession] DuvRecvSession thread did not end within %1 ms").arg(waitMs));
        }
    }
    if (ended)
        pSocketClient->closeSocket();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvRecvSession] Stop DuvRecvSession thread"));
    return ended;
}

void CDuvRecvSession::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_pauseMutex);
    m_pauseWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return bStopped.load(); });
}

void CDuvRecvSession::run()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvRecvSession] DuvRecvSession thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::GatewayReceive, CThreadStateRegistry::Started);

    int cached = 0;
    quint32 cachedGeneration = 0;  // the link the cached bytes came from
    // The link last reported lost: not read again until a close of ours
    // (the supervisor's, after the report) moves the generation.
    bool lostSeen = false;
    quint32 lostGeneration = 0;
    while (!bStopped.load()) {
        std::unique_lock<std::mutex> reading(m_link->readMutex);
        const quint32 generation = m_link->generation.load();
        if ((generation & 1u) || !pSocketClient->isConnected()) {
            reading.unlock();
            // Whatever was cached belonged to the old connection.
            cached = 0;
            pause(kIdlePauseMs);
            continue;
        }
        if (lostSeen && generation == lostGeneration) {
            reading.unlock();
            pause(kLostPauseMs);
            continue;
        }
        if (generation != cachedGeneration) {
            cached = 0;  // the link was closed by us and opened anew
            cachedGeneration = generation;
        }
        // The cache is not zero-filled before a read: only the bytes received
        // are ever looked at.
        const int room = nCacheSize - cached;
        QString errText;
        errno = 0;
        const int nRead = pSocketClient->recvData(pCacheBuf + cached, room);
        const int errCode = errno;
        reading.unlock();
        if (nRead < 0) {
            if (errCode == EAGAIN || errCode == EWOULDBLOCK || errCode == EINTR) {
                errText = QStringLiteral("read err,try again");
                continue;
            }
            errText = QStringLiteral("socket read err, close;errno: %1; nRead:%2; buflen:%3")
                          .arg(errCode)
                          .arg(nRead)
                          .arg(room);
        } else if (nRead > 0) {
            cached += nRead;
            bool whole = true;
            try {
                whole = ParseMsg(pCacheBuf, &cached);
            } catch (...) {
                LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvRecvSession] ParseMsg crash"));
                cached = 0;
            }
            if (whole)
                continue;
            // A header no frame can have: the stream has no boundary left
            // to trust, so this connection counts as lost.
            errText = QStringLiteral("abnormal frame header");
        }

        // An error, a read of 0 bytes (the link was closed; ParseMsg always
        // leaves the cache below its size, so there was room to read) or a
        // bad header.
        if (bStopped.load())
            break;  // our own shut-down woke the receive, not the gateway
        // The next connection starts a new byte stream.
        cached = 0;
        if (generation != m_link->generation.load())
            continue;  // closed by us (a new address, the close after a loss): nothing to report
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CDuvRecvSession] server close errCode(%1) errMsg(%2)").arg(errCode).arg(errText));
        lostSeen = true;
        lostGeneration = generation;
        emit outConnectDuvStatusChangedSignal(false);
    }
}

bool CDuvRecvSession::ParseMsg(char* pCache, int* pCachedCount)
{
    FrameFault fault;
    const bool whole = cutFrames(
        pCache, *pCachedCount, nCacheSize,
        [this](const char* frame, int length) {
            emit outDuvMsgSignal(QVariant::fromValue(readCommHead(frame)),
                                 QByteArray(frame + kCommHeadSize, length - kCommHeadSize));
        },
        &fault);
    if (whole)
        return true;
    if (fault.startFlag != kCommHeadStartFlag) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvRecvSession] DUV data abnormal startFlag(0x%1)")
                                          .arg(fault.startFlag, 2, 16, QLatin1Char('0')));
    } else if (fault.length > nCacheSize) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CDuvRecvSession] DUV data abnormal msgLen(%1) cacheLen(%2)").arg(fault.length).arg(nCacheSize));
    } else {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvRecvSession] DUV data abnormal msgLen(%1)").arg(fault.length));
    }
    return false;
}
