#include "ZeroMqMonitor.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

#include <zmq.h>

#include "CrashHandler.h"
#include "LogThread.h"

CZeroMqMonitor::CZeroMqMonitor()
    : m_pThread(new QThread)
{
    m_pThread->setObjectName(QStringLiteral("CZeroMqMonitor Thread"));
    connect(m_pThread, &QThread::started, this, &CZeroMqMonitor::_zmqMonitorFun);
    moveToThread(m_pThread);
    m_bRun = false;
}

CZeroMqMonitor::~CZeroMqMonitor()
{
    if (!stop()) {
        // The worker still uses this object and its socket: both must
        // outlive it.
        m_pThread->wait();
        closeSocket();
    }
    delete m_pThread;
}

bool CZeroMqMonitor::start(void* context, const QString& endpoint)
{
    if (m_pThread->isRunning())
        return true;
    m_pDataBusContext = context;
    m_strEndpoint = endpoint;
    m_stopRequested = false;
    m_watchedStopped = false;
    resetRetries();
    // Connected here, before the caller lets the watched socket connect:
    // libzmq drops an event sent while no reader is connected, and a lost
    // "connected" leaves the link reported down for good. The worker thread
    // takes the socket over (its start orders the memory).
    closeSocket();
    if (context) {
        m_pMonitorSocket = zmq_socket(context, ZMQ_PAIR);
        if (!m_pMonitorSocket) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CZeroMqMonitor] _zmqMonitorFun(%1) zmq_socket error.").arg(m_strEndpoint));
        } else if (zmq_connect(m_pMonitorSocket, m_strEndpoint.toUtf8().constData()) != 0) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CZeroMqMonitor] _zmqMonitorFun(%1) zmq_connect error.").arg(m_strEndpoint));
            closeSocket();
        }
    }
    m_pThread->start(QThread::InheritPriority);
    return true;
}

bool CZeroMqMonitor::stop(int waitMs)
{
    m_stopRequested = true;
    m_bRun = false;
    if (m_pThread->isRunning()) {
        m_pThread->quit();
        if (!m_pThread->wait(QDeadlineTimer(waitMs))) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CZeroMqMonitor] CZeroMqMonitor(%1) thread did not end within %2 ms")
                          .arg(m_strEndpoint)
                          .arg(waitMs));
            return false;
        }
    }
    closeSocket();
    return true;
}

void CZeroMqMonitor::closeSocket()
{
    if (m_pMonitorSocket) {
        zmq_close(m_pMonitorSocket);
        m_pMonitorSocket = nullptr;
    }
}

void CZeroMqMonitor::_zmqMonitorFun()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CZeroMqMonitor] CZeroMqMonitor(%1) thread run.").arg(m_strEndpoint));
    if (!m_pDataBusContext) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CZeroMqMonitor] _zmqMonitorFun(%1) m_pDataBusContext is null.").arg(m_strEndpoint));
        return;
    }
    if (!m_pMonitorSocket)
        return;  // its creation or connection failed in start(), which logged it
    m_bRun = true;
    bool terminated = false;
    // A stop that came before the connection ends the loop here.
    while (m_bRun.load() && !m_stopRequested.load()) {
        zmq_pollitem_t item{m_pMonitorSocket, 0, ZMQ_POLLIN, 0};
        const int ready = zmq_poll(&item, 1, kPollMs);
        if (ready < 0) {
            const int err = zmq_errno();
            // The context is being terminated: it waits for this socket.
            if (err == ETERM) {
                terminated = true;
                break;
            }
            if (err != EINTR)
                QThread::msleep(kPollMs);
            continue;
        }
        if (ready == 0 || !(item.revents & ZMQ_POLLIN))
            continue;
        const int event = readEvent(m_pMonitorSocket);
        if (event >= 0) {
            handleEvent(event);
        } else if (zmq_errno() == ETERM) {
            terminated = true;
            break;
        }
    }
    if (m_pMonitorSocket && !terminated && !m_watchedStopped.load()) {
        // Stopped before the watched socket reported closing (a wrong order,
        // or its close still lingering): libzmq would block its I/O thread on
        // the next event no one reads, and with it every socket of the
        // context. The events are read on until it closes.
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CZeroMqMonitor] CZeroMqMonitor(%1) stopped while its watched "
                                                    "socket is open or closing: its events are read on until it has "
                                                    "closed.")
                                         .arg(m_strEndpoint));
        void* socket = m_pMonitorSocket;
        m_pMonitorSocket = nullptr;
        std::thread([socket] { drainUntilClosed(socket); }).detach();
    }
    closeSocket();
    m_bRun = false;
}

void CZeroMqMonitor::drainUntilClosed(void* socket)
{
    // Ends when the watched socket closes (its last event) or the context
    // terminates; touches nothing but the socket.
    for (;;) {
        zmq_pollitem_t item{socket, 0, ZMQ_POLLIN, 0};
        if (zmq_poll(&item, 1, -1) < 0) {
            if (zmq_errno() == EINTR)
                continue;
            break;
        }
        const int event = readEvent(socket);
        if (event == ZMQ_EVENT_MONITOR_STOPPED || (event < 0 && zmq_errno() == ETERM))
            break;
    }
    zmq_close(socket);
}

int CZeroMqMonitor::readEvent(void* socket)
{
    // A monitor message is two frames: 6 bytes (event number, host order,
    // then a 32-bit value) and the address text. libzmq delivers the frames
    // of one message together, so neither receive has to wait.
    zmq_msg_t frame;
    zmq_msg_init(&frame);
    if (zmq_msg_recv(&frame, socket, ZMQ_DONTWAIT) < 0) {
        zmq_msg_close(&frame);
        return -1;
    }
    int event = -1;
    if (zmq_msg_size(&frame) >= sizeof(uint16_t)) {
        uint16_t number = 0;
        std::memcpy(&number, zmq_msg_data(&frame), sizeof number);
        event = number;
    }
    bool more = zmq_msg_more(&frame) != 0;
    zmq_msg_close(&frame);
    if (!more)
        return -1;
    int frames = 1;
    while (more) {
        zmq_msg_init(&frame);
        if (zmq_msg_recv(&frame, socket, ZMQ_DONTWAIT) < 0) {
            zmq_msg_close(&frame);
            return -1;
        }
        ++frames;
        more = zmq_msg_more(&frame) != 0;
        zmq_msg_close(&frame);
    }
    return frames == 2 ? event : -1;
}

void CZeroMqMonitor::handleEvent(int event)
{
    const char* name = nullptr;
    int status = 0;
    // Events of a link that is not up: libzmq repeats them about every
    // 150 ms while the peer stays away.
    bool retry = false;
    switch (event) {
    case ZMQ_EVENT_CONNECTED:
        name = "ZMQ_EVENT_CONNECTED";
        status = 1;
        break;
    case ZMQ_EVENT_CONNECT_DELAYED:
        name = "ZMQ_EVENT_CONNECT_DELAYED";
        status = 2;
        retry = true;
        break;
    case ZMQ_EVENT_CONNECT_RETRIED:
        name = "ZMQ_EVENT_CONNECT_RETRIED";
        status = 3;
        retry = true;
        break;
    case ZMQ_EVENT_LISTENING:
        name = "ZMQ_EVENT_LISTENING";
        break;
    case ZMQ_EVENT_ACCEPTED:
        name = "ZMQ_EVENT_ACCEPTED";
        break;
    case ZMQ_EVENT_CLOSED:
        name = "ZMQ_EVENT_CLOSED";
        status = 2;
        retry = true;
        break;
    case ZMQ_EVENT_CLOSE_FAILED:
        name = "ZMQ_EVENT_CLOSE_FAILED";
        status = 2;
        retry = true;
        break;
    case ZMQ_EVENT_DISCONNECTED:
        // This one line has its own prefix.
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[ZMQ Monitor] %1 event ZMQ_EVENT_DISCONNECTED").arg(m_strEndpoint));
        resetRetries();
        emit zmqStatusSignal(2);
        return;
    case ZMQ_EVENT_HANDSHAKE_SUCCEEDED:
        name = "ZMQ_EVENT_HANDSHAKE_SUCCEEDED";
        status = 1;
        break;
    case ZMQ_EVENT_MONITOR_STOPPED:
        // The watched socket's last event: it has closed.
        m_watchedStopped = true;
        LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CZeroMqMonitor] %1 event ZMQ_EVENT_MONITOR_STOPPED.").arg(m_strEndpoint));
        return;
    default:
        LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CZeroMqMonitor] %1 event %2.").arg(m_strEndpoint).arg(event));
        return;
    }
    const QString line = QStringLiteral("[CZeroMqMonitor] %1 event %2").arg(m_strEndpoint, QLatin1String(name));
    if (retry)
        logRetry(event, line);
    else
        LOG_INFO(LogModule::SESSION, line);
    if (status == 1) {
        if (m_retries > 0)
            LOG_INFO(LogModule::SESSION, QStringLiteral("[CZeroMqMonitor] %1 connected after %2 connect attempts in %3 s")
                                             .arg(m_strEndpoint)
                                             .arg(m_retries)
                                             .arg(m_outage.secondsDown()));
        resetRetries();
    }
    if (status != 0)
        emit zmqStatusSignal(status);
}

void CZeroMqMonitor::resetRetries()
{
    m_seenRetryEvents = 0;
    m_retries = 0;
    m_outage.end();
}

void CZeroMqMonitor::logRetry(int event, const QString& line)
{
    // The first event of each kind after a change of state is written at
    // INFO; its repeats only at TRACE, with a summary now and then while the
    // link stays down (about 6.5 lines a second otherwise).
    if (!m_outage.active())
        m_outage.begin();
    if (event == ZMQ_EVENT_CONNECT_RETRIED)
        ++m_retries;
    // The event numbers are single bits.
    if (!(m_seenRetryEvents & event)) {
        m_seenRetryEvents |= event;
        LOG_INFO(LogModule::SESSION, line);
        return;
    }
    LOG_TRACE(LogModule::SESSION, line);
    if (m_outage.repeatedIsSummaryDue(m_summaryIntervalMs.load())) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CZeroMqMonitor] %1 still not connected: %2 connect attempts in "
                                                    "%3 s, %4 repeated events since the last line")
                                         .arg(m_strEndpoint)
                                         .arg(m_retries)
                                         .arg(m_outage.secondsDown())
                                         .arg(m_outage.countSinceSummary()));
        m_outage.summarised();
    }
}
