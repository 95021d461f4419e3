#include "DuvRecvSession.h"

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
    shutDown();
    delete[] pCacheBuf;
    delete pThread;
}

bool CDuvRecvSession::startUp()
{
    bStopped = false;
    pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvRecvSession] Start DuvRecvSession thread"));
    return true;
}

void CDuvRecvSession::shutDown()
{
    {
        std::lock_guard<std::mutex> lock(m_pauseMutex);
        bStopped = true;
    }
    m_pauseWake.notify_all();
    // Shut down before closing: a receive blocked on the socket returns at
    // once, and the handle is not released under the receiving thread.
    pSocketClient->shutdownSocket();
    if (pThread->isRunning()) {
        pThread->quit();
        pThread->wait();
    }
    pSocketClient->closeSocket();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvRecvSession] Stop DuvRecvSession thread"));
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
    while (!bStopped.load()) {
        if (!pSocketClient->isConnected()) {
            // Whatever was cached belonged to the old connection.
            cached = 0;
            pause(kIdlePauseMs);
            continue;
        }
        // The cache is not zero-filled before a read: only the bytes received
        // are ever looked at.
        const int room = nCacheSize - cached;
        QString errText;
        errno = 0;
        const int nRead = pSocketClient->recvData(pCacheBuf + cached, room);
        const int errCode = errno;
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
            try {
                ParseMsg(pCacheBuf, &cached);
            } catch (...) {
                LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvRecvSession] ParseMsg crash"));
                cached = 0;
            }
            continue;
        }

        // A read of 0 bytes is the gateway's close: ParseMsg always leaves
        // the cache below its size, so there is always room to read into.
        if (bStopped.load())
            break;  // our own shut-down woke the receive, not the gateway
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CDuvRecvSession] server close errCode(%1) errMsg(%2)").arg(errCode).arg(errText));
        // The next connection starts a new byte stream.
        cached = 0;
        emit outConnectDuvStatusChangedSignal(false);
        pause(kIdlePauseMs);
    }
}

void CDuvRecvSession::ParseMsg(char* pCache, int* pCachedCount)
{
    int32_t total = 0;
    const bool whole = cutFrames(
        pCache, *pCachedCount, nCacheSize,
        [this](const char* frame, int length) {
            STCommHead head;
            std::memcpy(&head, frame, kCommHeadSize);
            emit outDuvMsgSignal(QVariant::fromValue(head), QByteArray(frame + kCommHeadSize, length - kCommHeadSize));
        },
        &total);
    // No frame boundary can be trusted past a bad length: the cached bytes
    // are dropped and reading goes on from the next bytes.
    if (!whole) {
        if (total > nCacheSize) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CDuvRecvSession] DUV data abnormal msgLen(%1) cacheLen(%2)").arg(total).arg(nCacheSize));
        } else if (total < 0) {
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvRecvSession] DUV data abnormal msgLen(%1)").arg(total));
        }
    }
}
