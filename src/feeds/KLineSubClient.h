#pragma once
// Receives the bars the k-line real-time service pushes: one ZeroMQ SUB
// socket and a receive loop on "KLineSubClient Thread". Topics: "ZMQHeart"
// (dropped), "KLine_Refresh" (refreshSignal) and symbol_resolution topics
// whose bars come out one by one in barSignal. A message is read by its
// frames: anything but a topic frame and one body frame is dropped whole,
// so the frames of two messages are never paired.
//
// The socket's events go to the monitor endpoint given to start(); the owner
// reads them there (CZeroMqMonitor): libzmq holds the connection back while
// nobody reads them.
//
// The transport is plaintext TCP, as the service speaks.
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>

Q_MOC_INCLUDE("market.pb.h")

namespace MarketPROTO {
class ListRefreshData;
}

class QThread;

struct KLineSubRequest
{
    QString symbol;
    int resolution = 0; // MarketPROTO.Resolution
};

class KLineSubClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRecvBufferSize = 0x100000;

    explicit KLineSubClient(QObject* parent = nullptr);
    ~KLineSubClient() override;

    void setServerAddress(const QString& ip, int port);
    bool start(void* contextSub, const QString& monitorEndpoint, bool keepThreadStopped = false);
    int connectZmq(bool keepThreadStopped);
    int subKLine(const QString& symbol, int resolution);
    void stop();

    // Longest wait of an idle turn for a message. A new subscription or a
    // stop wakes the loop at once through its wake-up descriptor, so the
    // wait is long: an idle subscriber costs nothing between messages. The
    // bound only limits what a wake that never came could hold up. Tests may
    // change it before start.
    void setIdleSleepMs(int ms) { m_idleSleepMs = ms; }
    bool isRunning() const { return m_bRun.load(); }

    // Handles one received message (topic, body) as the loop does: the
    // entry point for outside bytes.
    void processMessage(const QByteArray& topic, const QByteArray& body);

signals:
    void barSignal(QVariant barInfo);
    void refreshSignal(const MarketPROTO::ListRefreshData& listRefreshData);

private slots:
    void subKLineThreadFun();

private:
    bool _recieveMessage();
    void waitForMessage();
    void _processRequest();
    void subscribeTopic(const QByteArray& topic, bool requested);
    void releaseSocket();
    // Makes a waiting loop turn return now (a subscription or a stop came).
    void wake();
    void drainWake();

    // Raised before the worker starts, so a stop at any moment ends it.
    std::atomic<bool> m_bRun{false};
    QString m_strIp;
    int m_nPort = 0;
    void* m_pContext = nullptr;
    void* m_pSocket = nullptr;
    QString m_strMonitorEndpoint;
    char* m_pRecvBuffer = nullptr;
    int m_nRecvBufferSize = 0;
    QThread* m_pThread = nullptr;
    QMutex* m_pMutex = nullptr;
    QList<KLineSubRequest*> m_subRequests;
    int m_idleSleepMs = 30000;
    // An eventfd the loop waits on beside the socket; -1 where none could
    // be made (the loop then looks every 200 ms).
    int m_wakeFd = -1;
};

// Registers MarketPROTO::ListRefreshData for queued connections.
void registerKlineMetaTypes();
// Adds that registration to the start-up registrations (the foundation runs
// them; it cannot name this library's types).
void addKlineMetaTypeRegistration();
