#pragma once
// Client of the load balancer, on "LoadBalance Session Thread": the fallback
// source of the service addresses while the customer centre is unreachable.
// One short TCP exchange: a fixed 128-byte request ("login\r\n" and zeros),
// one text reply holding a JSON object (alone or as the second CR LF line).
//
// Every receive is bounded (recvTimeoutMs): a load balancer that accepts but
// never answers cannot hold the thread. The reconnect loop (a failed connect
// reported, the session manager asking again after retryPauseMs) stops once
// a valid address record has been accepted into the session record.

#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "LoadBalanceInfo.h"

class CSocketClient;
class QThread;

class CLoadBalanceSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRequestSize = 128;
    static constexpr int kReplyBufferSize = 1024;

    // Tests shorten these; a value of 0 or less keeps the default.
    struct Timing
    {
        int retryPauseMs = 3000;    // before a reconnect and after a failed attempt of the exchange
        int connectAttempts = 4;    // connects of one address exchange
        int recvTimeoutMs = 10000;  // one receive of a reply
    };

    explicit CLoadBalanceSession(QObject* parent = nullptr);
    ~CLoadBalanceSession() override;

    // Before startUp.
    void setServerAddress(const QString& ip, int port);
    void setTiming(const Timing& timing);

    void startUp();
    // Ends the worker thread (at exit): wakes a pause, a connect and a blocked
    // receive, waits at most waitMs, closes the socket. False when the thread
    // is still running: then nothing is closed under it. The object is never
    // freed under its running thread: the destructor waits for the thread
    // when this fails.
    bool shutDown(int waitMs = 5000);

    // On the worker thread.
    void connectLoadBalance();
    // One send of the request and one receive of the reply.
    bool getDataFromLoadBalance(char* buffer, int size);
    bool parsingJson(const QString& json, LoadBalanceInfo& info);

signals:
    void inReconnectionLoadBalanceSignal();
    void inGetDataFromLoadBalanceSignal();
    void outConnectLoadBalanceStatusChangedSignal(bool bOk);
    void outRecvLoadBalanceInfoSignal(QVariant stLoadBalanceInfo);

public slots:
    void inLogoutLoadBalanceSrvSlot();
    void inGetDataFromLoadBalanceSlot();
    void inReconnectionLoadBalanceSlot();
    void run();

private:
    // Sleeps; false when the session is being shut down.
    bool pause(int ms);
    bool addressesAccepted() const;
    // The exchange's connect attempts (none when connected); false when still
    // not connected or when the session is being shut down.
    bool connectForExchange();

    QString m_ip;
    int m_port = 0;
    CSocketClient* pSocketClient;
    QThread* pThread;
    Timing m_timing;
    std::atomic<bool> m_stopping{false};
    // Set by getDataFromLoadBalance when it failed on a closed or reset
    // connection (not on a receive time-out).
    bool m_peerClosed = false;
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseWake;
};
