#pragma once
// The receiving worker of the trade-gateway link, on "Duv Recv Session
// Thread": a blocking receive loop that keeps a byte cache, cuts it into
// frames and emits each as (header, body); it reports a lost link.
//
// The cache is resynchronised with the byte stream: the cached bytes are
// dropped when the link is lost or closed by us and while no socket is
// connected, so a new connection always starts reading at a frame boundary.
//
// A header that no frame can have (start byte other than 0xA8, a length
// below 21 or not below the cache size) leaves no boundary to trust: the
// cache is dropped and the connection is reported lost like a close by the
// gateway, so the supervisor closes it and the reconnect road (with its
// resend-verify) runs. Nothing more is read from that connection.
//
// A read ended by a close of our own (the send worker's closeLink: a new
// address, the close after a loss) is not reported as a lost link: the link
// guard shared with the send worker tells the two apart.

#include <QByteArray>
#include <QObject>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "DuvLinkGuard.h"

class CSocketClient;
class QThread;

class CDuvRecvSession : public QObject
{
    Q_OBJECT
public:
    // A frame, header included, is shorter than this.
    static constexpr int kCacheSize = 4000 * 1024;

    explicit CDuvRecvSession(CSocketClient* pSocketClient, QObject* parent = nullptr);
    ~CDuvRecvSession() override;

    // The guard of the send worker of the same link; set before startUp.
    void setLinkGuard(std::shared_ptr<CDuvLinkGuard> guard) { m_link = std::move(guard); }

    bool startUp();
    // Stops the loop: wakes a blocked receive (socket shut down first), waits
    // at most waitMs for the thread, then closes the socket. False when the
    // thread still runs: the socket is then left open, and the caller must
    // keep this object (and the socket client) alive.
    bool shutDown(int waitMs = kDuvShutdownWaitMs);
    bool isStopped() const { return bStopped.load(); }

    // Emits every whole frame at the front of pCache (*pCachedCount bytes)
    // and keeps the unfinished rest at the front. A header no frame can have
    // drops all cached bytes, is logged and gives false.
    bool ParseMsg(char* pCache, int* pCachedCount);

signals:
    void outConnectDuvStatusChangedSignal(bool bOk);
    // head is the frame's STCommHead (numbers in host order); msg is the body.
    void outDuvMsgSignal(QVariant head, QByteArray msg);

public slots:
    void run();

private:
    // Sleeps unless the loop is stopped meanwhile.
    void pause(int ms);

    char* pCacheBuf;
    int nCacheSize;
    CSocketClient* pSocketClient;
    QThread* pThread;
    std::shared_ptr<CDuvLinkGuard> m_link = std::make_shared<CDuvLinkGuard>();
    std::atomic<bool> bStopped{true};
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseWake;
};
