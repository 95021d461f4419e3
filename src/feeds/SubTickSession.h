#pragma once
// Live trade ticks of the symbols the views follow, on the
// "SubTick Session Thread": one ZeroMQ SUB socket on the real-time publisher,
// topic "Tick_<symbol>_0", each tick a two-part message (topic, serialized
// Tick.TickData). Views queue subscriptions and unsubscriptions from any
// thread; the worker's loop applies at most one of each per pass (subscribe,
// receive, unsubscribe) and counts subscribers per symbol, so several views
// of one symbol share one ZeroMQ subscription.
//
// An unsubscription whose subscription is still queued cancels it instead of
// being queued itself: the two queues are drained separately, and the
// unsubscription would otherwise find nothing to undo and the subscription
// would stay for ever. A new server address keeps the subscriptions and the
// queued requests and subscribes the held topics again on the new socket.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>

class QThread;

class CSubTickSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;
    static constexpr int kLingerMs = 1000;
    static constexpr qint64 kQuietCheckSecs = 150;
    static constexpr qint64 kQuietSymbolSecs = 300;

    explicit CSubTickSession(QObject* parent = nullptr);
    ~CSubTickSession() override;

    void startUp();
    // Stops the loop at the end of its pass and ends the thread (waits at most
    // waitMs), then disconnects. False when the thread still runs, at this
    // call and every later one until it has ended: nothing is closed under
    // it, and the destructor then waits for it.
    bool shutDown(int waitMs = 5000);
    // Points the session at a server (owner's thread; may restart the thread).
    void connectSubServer(const QString& ip, int port);

    // Any thread. An empty symbol is ignored; every call counts.
    void queueSubscription(const QString& symbol);
    void queueUnsubscription(const QString& symbol);

    // The clock of the last-tick and quiet-check times (tests); set before
    // startUp.
    void setClock(std::function<QDateTime()> clock);
    // Time of the last quiet check in ms since the epoch (any thread).
    qint64 lastQuietCheckMs() const { return m_lastQuietCheckMs.load(); }

signals:
    void doJobSignal();
    void updateRealTickerSignal(QString symbol, QVariant ticker);

public slots:
    void init();
    void doJobSlot();

private:
    bool initConnect(const QString& ip, int port);
    bool proSubQueue();
    bool recvTickData();
    bool proUnsubQueue();
    void disconnectSubServer();
    // After a poll error: a new context and socket with the held topics.
    bool recover();
    bool resubscribeAll();
    void quietCheck();
    QDateTime now() const;

    std::atomic<bool> m_bRunning{false};
    // Written by the owner; the job copies it when it begins.
    mutable QMutex m_addressMutex;
    QString ip;
    int port = 0;
    // The job's copy (worker thread).
    QString m_jobIp;
    int m_jobPort = 0;
    QThread* m_pThread = nullptr;
    void* m_pContext = nullptr;
    void* m_pSocket = nullptr;

    QMutex m_queueMutex;
    QList<QString> m_subQueue;
    QList<QString> m_unsubQueue;

    QMap<QString, int> m_subscriptions;
    QMap<QString, QDateTime> m_lastTicks;
    QDateTime m_lastQuietCheck;
    std::atomic<qint64> m_lastQuietCheckMs{0};
    std::function<QDateTime()> m_clock;
};
