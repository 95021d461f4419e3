#pragma once
// History ticks of one symbol from the history-tick service, on the
// "query his tick Thread": one ZeroMQ REQ channel (ZmqRequestChannel), one
// request and one reply at a time, 1000 ms send and receive limits. Every
// accepted query is answered exactly once with updateTradeTickerSignal
// (viewId, symbol, list), with an empty list when anything fails. A failed
// send or receive rebuilds the context and the socket; an error code from
// the service keeps them.
//
// The reply is one frame; further frames are read and dropped, so the next
// query finds the socket in step. A reply above 10 MiB is read off and
// answered with the empty list.

#include <QObject>
#include <QString>
#include <QVariant>

#include "ZmqRequestChannel.h"

#include <atomic>

class QThread;

class CQueryTickSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxReplyBytes = 10485760;
    static constexpr int kSendTimeoutMs = 1000;
    static constexpr int kRecvTimeoutMs = 1000;
    // Exchanges of one query at most, the first included.
    static constexpr int kAttempts = 3;
    static constexpr int kLingerMs = 1000;

    // The send and receive limits of one exchange; tests lengthen them. A
    // change applies from the next connection on.
    struct Timing
    {
        int sendTimeoutMs = kSendTimeoutMs;
        int recvTimeoutMs = kRecvTimeoutMs;
    };

    explicit CQueryTickSession(QObject* parent = nullptr);
    ~CQueryTickSession() override;

    void startUp();
    // Ends the thread (waits at most waitMs), then disconnects. False when
    // the thread still runs: nothing is closed under it, and the destructor
    // then waits for it.
    bool shutDown(int waitMs = 5000);

    // Before startUp.
    void setTiming(const Timing& timing) { m_timing = timing; }

    // True once init has run on the worker thread (its connections exist).
    bool isReady() const { return m_ready.load(); }

    // On the worker thread (or the owner's after the thread ended).
    bool initConnect(const QString& ip, int port);
    void disconnection();
    bool reconnection();

signals:
    void updateTradeTickerSignal(QString viewId, QString symbol, QVariant tickItem);
    void inConnectSignal(QString ssIp, int nPort);
    void inQueryHisTickSignal(QString viewId, QVariant queryReq);

public slots:
    void init();
    void outQueryHisTickSlot(QString viewId, QVariant queryReq);
    void outConnectSlot(QString ssIp, int nPort);

private:
    void answerEmpty(const QString& viewId, const QString& symbol);

    QString ip;
    int port = 0;
    QThread* m_pThread = nullptr;
    ZmqRequestChannel m_channel{QStringLiteral("CQueryTickSession")};
    std::atomic<bool> m_ready{false};
    // Set by shutDown: a failed query is not sent again.
    std::atomic<bool> m_stopping{false};
    Timing m_timing;
};
