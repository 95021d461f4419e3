#pragma once
// Watches one ZeroMQ socket through its monitor endpoint (inproc) on the
// "CZeroMqMonitor Thread" and turns the socket's events into a small
// connection status: 1 connected, 2 disconnected, 3 connection being
// retried. Every event writes its own log line; every event that maps to a
// status emits it, repeats included.
//
// The worker polls with a 100 ms time-out and reads the run flag between
// polls, so stop() never depends on the watched socket closing first. It
// sleeps only when no event waits: libzmq reports about 20 events a second
// while a peer is away, and a fixed pause per event would report the
// peer's return as late as the outage was long.
//
// The owner passes the context of the watched socket and the endpoint it
// gave zmq_socket_monitor(); each watched socket needs its own endpoint
// (an inproc name cannot be bound twice on one context).

#include <QObject>
#include <QString>

#include <atomic>

class QThread;

class CZeroMqMonitor : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;

    CZeroMqMonitor();
    ~CZeroMqMonitor() override;

    // Stores the context (not owned, never terminated here) and the endpoint
    // and starts the worker thread. True in every case: the outcome shows in
    // the log and in the statuses that follow.
    bool start(void* context, const QString& endpoint);
    // Ends the worker (at most waitMs) and closes the monitoring socket.
    // Works before the worker connected and when it never started. False when
    // the thread still runs after the wait: nothing is closed under it, and
    // the destructor then waits for it.
    bool stop(int waitMs = 5000);
    bool shutDown(int waitMs = 5000) { return stop(waitMs); }

    // True while the worker's loop reads events (its socket is connected).
    bool isMonitoring() const { return m_bRun.load(); }

signals:
    void zmqStatusSignal(int status);

private slots:
    void _zmqMonitorFun();

private:
    // One event number, or -1 when nothing whole could be read.
    int readEvent();
    void handleEvent(int event);
    void closeSocket();

    QThread* m_pThread = nullptr;
    // Raised by the worker once connected; the loop runs while it holds.
    std::atomic<bool> m_bRun{false};
    // A stop asked for; also ends a worker that has not connected yet.
    std::atomic<bool> m_stopRequested{false};
    void* m_pDataBusContext = nullptr;
    void* m_pMonitorSocket = nullptr;
    QString m_strEndpoint;
};
