#pragma once
// The receive side of the customer-centre link, on the thread
// "CCustomerReceiveSession": a blocking receive loop on the shared socket
// that cuts frames out of a fixed cache, dispatches them by command id and
// reports replies and link losses to the request side through signals.
//
// A header that no frame can have (start byte other than 0xA8, a length
// below 21 or not below the cache size) leaves no boundary to trust: the
// cached bytes are dropped and the connection is reported lost like a close
// by the centre, so the request side reconnects (with its 150003); nothing
// more is read from it. A lost link and a new connection drop the cache too.

#include <QObject>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "LoginRecords.h"
#include "MsgPkg.h"

class CSocketClient;
class QThread;

class CCustomerReceiveSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCacheSize = 4096000;
    static constexpr int kIdlePauseMs = 500;
    // Wait for the request side to replace a connection reported lost.
    static constexpr int kLostPauseMs = 20;

    explicit CCustomerReceiveSession(CSocketClient* pSocketClient, QObject* parent = nullptr);
    ~CCustomerReceiveSession() override;

    // The request side's link generation (it moves whenever that side closes
    // the socket to replace the connection): a loss met on a connection that
    // has meanwhile been replaced is not reported, and every report carries
    // the generation it was met on.
    void setLinkGenerationSource(std::function<quint32()> source);

    // Starts the receive thread unless it runs.
    void startUp();
    // Tells the loop to end: the next wake-up of its read is taken for the
    // shut-down, not for a lost link. Any thread.
    void requestStop();
    // Ends the loop (requestStop, a blocked read woken by shutting the socket
    // down) and waits for the thread at most waitMs; false when it is still
    // running. Leaves the socket open (the holder closes it once no thread
    // of the link uses it).
    bool stopThread(int waitMs = 5000);
    // stopThread, then closes the socket; but when the thread did not end in
    // time nothing is closed under it and false is returned.
    bool shutDown(int waitMs = 5000);
    bool isRunning() const;

    // Cuts and dispatches every whole frame at the front of the cache and
    // moves the unfinished rest to the front. A header no frame can have
    // drops the cache, is logged and gives false.
    bool ParseMsg(char* pCache, int& cachedLen);
    void doBiz(const STMsgPkgPtr& pkg);
    // Fills result, code and message from a reply: result true for 'Y';
    // otherwise false with the error body's code and text.
    void decodingErrResponse(const STMsgPkgPtr& pkg, STErrResponse& out);

signals:
    // ok false: the link was lost on the connection of that generation.
    void outConnectCCSStatusChangedSignal(bool ok, quint32 linkGeneration);
    void outLoginProcessSignal(uint msgType, QVariant varLoginInfo);
    void outRequesCustomerConfSignal(QVariant varLoginInfo);
    void outLoadBalanceInfoSignal(QVariant varLoadBalance);
    void outStartCCSHeartbeatSignal();
    void outQuoteChangeSignal(QVariant varLoadBalance);

public slots:
    void run();

private:
    void pause(int ms);
    void relayResult(const STMsgPkgPtr& pkg);
    void doLoginReply(const STMsgPkgPtr& pkg);
    quint32 linkGeneration() const;

    char* pCacheBuf;
    int nCacheSize;
    CSocketClient* pSocketClient;
    QThread* pThread;
    std::atomic<bool> bStopped{false};
    std::function<quint32()> m_linkGeneration;
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseWake;
};
