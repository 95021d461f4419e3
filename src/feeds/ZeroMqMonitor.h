#pragma once
// Watches one ZeroMQ socket through its monitor endpoint (inproc) on the
// "CZeroMqMonitor Thread" and turns the socket's events into a small
// connection status: 1 connected, 2 disconnected, 3 connection being
// retried. Every event that maps to a status emits it, repeats included.
// The log gets the changes of state: the events of a link going up or down
// at INFO, the repeats of a link that stays down only at TRACE, with a
// summary at INFO every summaryInterval while it stays down and one when it
// is back.
//
// The worker polls with a 100 ms time-out and reads the run flag between
// polls, so stop() never depends on the watched socket closing first. It
// sleeps only when no event waits: libzmq reports about 20 events a second
// while a peer is away, and a fixed pause per event would report the
// peer's return as late as the outage was long.
//
// The owner passes the context of the watched socket and the endpoint it
// gave zmq_socket_monitor() with ZMQ_EVENT_ALL (the watched socket's last
// event, ZMQ_EVENT_MONITOR_STOPPED, tells that it has closed); each watched
// socket needs its own endpoint (an inproc name cannot be bound twice on
// one context).
//
// Order: close the watched socket first, then stop the monitor. libzmq
// writes every event of the watched socket with a blocking send: once
// nobody reads them, its I/O thread hangs on the next one, and with it every
// socket of the context (connects, exchanges, closes, the termination). A
// monitor stopped while the watched socket is still open therefore keeps
// reading (and dropping) its events on a thread of their own until the
// socket closes or the context terminates, and logs the wrong order. A
// watched socket whose monitor never starts stalls its context the same
// way.

#include <QElapsedTimer>

#include "OutageSummary.h"
#include <QObject>
#include <QString>

#include <atomic>

class QThread;

class CZeroMqMonitor : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;
    static constexpr int kSummaryIntervalMs = 60000;

    CZeroMqMonitor();
    ~CZeroMqMonitor() override;

    // Stores the context (not owned, never terminated here) and the endpoint,
    // connects the reading socket to the endpoint (call it before the
    // watched socket connects) and starts the worker thread. True in every
    // case: the outcome shows in the log and in the statuses that follow.
    bool start(void* context, const QString& endpoint);
    // Ends the worker (at most waitMs) and closes the monitoring socket.
    // Works before the worker connected and when it never started. False when
    // the thread still runs after the wait: nothing is closed under it, and
    // the destructor then waits for it.
    bool stop(int waitMs = 5000);
    bool shutDown(int waitMs = 5000) { return stop(waitMs); }

    // How often a link that stays down is summed up in the log (tests).
    void setSummaryInterval(int ms) { m_summaryIntervalMs = ms; }

    // True while the worker's loop reads events (its socket is connected).
    bool isMonitoring() const { return m_bRun.load(); }

signals:
    void zmqStatusSignal(int status);

private slots:
    void _zmqMonitorFun();

private:
    // One event number, or -1 when nothing whole could be read.
    static int readEvent(void* socket);
    // Reads and drops the events of a monitor that was stopped before its
    // watched socket closed, then closes the socket (a thread of its own).
    static void drainUntilClosed(void* socket);
    void handleEvent(int event);
    // On the worker: the line of an event of a link that is not up.
    void logRetry(int event, const QString& line);
    void resetRetries();
    void closeSocket();

    QThread* m_pThread = nullptr;
    // Raised by the worker once connected; the loop runs while it holds.
    std::atomic<bool> m_bRun{false};
    // A stop asked for; also ends a worker that has not connected yet.
    std::atomic<bool> m_stopRequested{false};
    // The watched socket's last event was read: it has closed.
    std::atomic<bool> m_watchedStopped{false};
    void* m_pDataBusContext = nullptr;
    void* m_pMonitorSocket = nullptr;
    QString m_strEndpoint;
    std::atomic<int> m_summaryIntervalMs{kSummaryIntervalMs};
    // The worker's own: the current spell without a link.
    int m_seenRetryEvents = 0; // the kinds already written at INFO
    int m_retries = 0;
    OutageSummary m_outage;
};
