#include "ZmqRequestChannel.h"

#include "LogThread.h"

#include <zmq.h>

#include <algorithm>
#include <cerrno>

namespace {

QString zmqErrorText(int err)
{
    return QString::fromLocal8Bit(zmq_strerror(err));
}

// "[tag] <what> fail: error(n) errorstr(text)" for the last ZeroMQ error.
void logZmqFailure(const QString& tag, const char* what)
{
    const int err = zmq_errno();
    LOG_ERROR(LogModule::SESSION, QStringLiteral("[%1] %2 fail: error(%3) errorstr(%4)")
                                      .arg(tag, QLatin1String(what), QString::number(err), zmqErrorText(err)));
}

} // namespace

ZmqRequestChannel::ZmqRequestChannel(const QString& tag) : m_tag(tag) {}

ZmqRequestChannel::~ZmqRequestChannel()
{
    disconnect();
}

bool ZmqRequestChannel::connectTo(const QString& ip, int port)
{
    disconnect();
    m_ip = ip;
    m_port = port;
    // Another service: its outage, if any, is its own.
    m_unreachable = false;
    m_failedRequests = 0;
    m_outage.end();
    return connectNow();
}

bool ZmqRequestChannel::reconnect()
{
    disconnect();
    // Inside an outage every failed request reconnects: the outage's lines
    // tell it.
    const QString text = QStringLiteral("[%1] Re-establish connection after disconnection").arg(m_tag);
    if (m_outage.active())
        LOG_DEBUG(LogModule::SESSION, text);
    else
        LOG_INFO(LogModule::SESSION, text);
    return connectNow();
}

bool ZmqRequestChannel::connectNow()
{
    if (m_aborted.load())
        return false;
    // No address yet (the load balancer gave none): no socket, so requests
    // fail at once rather than waiting on a connect that cannot happen, and
    // no "connect success" for it.
    if (m_ip.trimmed().isEmpty() || m_port <= 0 || m_port > 65535) {
        LOG_WARN(LogModule::SESSION, QStringLiteral("[%1] no server address to connect to: ip(%2) port(%3)")
                                         .arg(m_tag, m_ip, QString::number(m_port)));
        return false;
    }
    void* context = zmq_ctx_new();
    if (!context) {
        logZmqFailure(m_tag, "create zmq context");
        return false;
    }
    {
        // An abort that came meanwhile finds either this flag or the context.
        std::lock_guard<std::mutex> lock(m_contextMutex);
        if (m_aborted.load()) {
            zmq_ctx_term(context);
            return false;
        }
        m_context = context;
    }
    m_socket = zmq_socket(m_context, ZMQ_REQ);
    const int keepAlive = 1;
    const int keepAliveIdle = 30;
    const int immediate = 1;
    const struct
    {
        int option;
        const int* value;
    } options[] = {
        {ZMQ_TCP_KEEPALIVE, &keepAlive},
        {ZMQ_TCP_KEEPALIVE_IDLE, &keepAliveIdle},
        {ZMQ_RCVTIMEO, &m_options.receiveTimeoutMs},
        {ZMQ_SNDTIMEO, &m_options.sendTimeoutMs},
        {ZMQ_LINGER, &m_options.lingerMs},
        {ZMQ_IMMEDIATE, &immediate},
    };
    bool ok = m_socket != nullptr;
    for (const auto& o : options) {
        if (ok && zmq_setsockopt(m_socket, o.option, o.value, sizeof(int)) != 0)
            ok = false;
    }
    // The address from the server is filled in one pass: a "%2" inside it
    // stays text.
    const QString endpoint = QStringLiteral("tcp://%1:%2").arg(m_ip, QString::number(m_port));
    if (ok && zmq_connect(m_socket, endpoint.toUtf8().constData()) != 0)
        ok = false;
    if (!ok) {
        const int err = zmq_errno();
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[%1] connect fail: ip(%2) port(%3) error(%4) errorstr(%5)")
                                          .arg(m_tag, m_ip, QString::number(m_port), QString::number(err),
                                               zmqErrorText(err)));
        disconnect();
        return false;
    }
    // Connecting, not connected: "connect success" waits for a request to
    // leave on the connection.
    LOG_DEBUG(LogModule::SESSION,
              QStringLiteral("[%1] connecting to ip(%2) port(%3)").arg(m_tag, m_ip, QString::number(m_port)));
    m_linked = false;
    m_connectedAt.start();
    return true;
}

void ZmqRequestChannel::disconnect()
{
    if (m_socket) {
        if (zmq_close(m_socket) != 0)
            logZmqFailure(m_tag, "zmq close");
        m_socket = nullptr;
    }
    std::lock_guard<std::mutex> lock(m_contextMutex);
    if (m_context) {
        if (zmq_ctx_term(m_context) != 0)
            logZmqFailure(m_tag, "zmq term");
        m_context = nullptr;
    }
}

void ZmqRequestChannel::abort()
{
    m_aborted.store(true);
    std::lock_guard<std::mutex> lock(m_contextMutex);
    if (m_context)
        zmq_ctx_shutdown(m_context);
}

ZmqRequestChannel::Result ZmqRequestChannel::failed(Result result, Reply& reply)
{
    reply.frames.clear();
    if (m_aborted.load())
        disconnect();
    else
        reconnect();
    return result;
}

void ZmqRequestChannel::noConnection()
{
    m_unreachable = true;
    requestFailed(QStringLiteral("not reachable: no connection within %1 ms of the connect; requests fail at once "
                                 "until it is back")
                      .arg(m_options.connectWaitMs),
                  QStringLiteral("not reachable"));
}

void ZmqRequestChannel::noAnswer()
{
    requestFailed(QStringLiteral("not answering: no reply within %1 ms; each request is tried on a new connection "
                                 "until one is answered")
                      .arg(m_options.receiveTimeoutMs),
                  QStringLiteral("not answering"));
}

void ZmqRequestChannel::requestFailed(const QString& beginText, const QString& stillText)
{
    const QString address = QStringLiteral("ip(%1) port(%2)").arg(m_ip, QString::number(m_port));
    if (!m_outage.active()) {
        m_failedRequests = 1;
        m_outage.begin();
        LOG_WARN(LogModule::SESSION, QStringLiteral("[%1] %2 %3").arg(m_tag, address, beginText));
        return;
    }
    ++m_failedRequests;
    LOG_TRACE(LogModule::SESSION, QStringLiteral("[%1] %2 %3: request failed").arg(m_tag, address, stillText));
    if (m_outage.repeatedIsSummaryDue(m_options.outageSummaryMs)) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[%1] %2 still %3: %4 requests failed in %5 s, %6 since the "
                                                    "last line")
                                         .arg(m_tag, address, stillText, QString::number(m_failedRequests),
                                              QString::number(m_outage.secondsDown()),
                                              QString::number(m_outage.countSinceSummary())));
        m_outage.summarised();
    }
}

void ZmqRequestChannel::requestLeft()
{
    // A connection is up; whether the service is back its answer tells.
    m_unreachable = false;
}

void ZmqRequestChannel::answered()
{
    if (m_outage.active()) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[%1] connect success ip(%2) port(%3): back after %4 failed "
                                                    "requests in %5 s")
                                         .arg(m_tag, m_ip, QString::number(m_port), QString::number(m_failedRequests),
                                              QString::number(m_outage.secondsDown())));
        m_failedRequests = 0;
        m_outage.end();
        m_linked = true;
        return;
    }
    if (!m_linked) {
        m_linked = true;
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[%1] connect success ip(%2) port(%3)").arg(m_tag, m_ip, QString::number(m_port)));
    }
}

ZmqRequestChannel::Result ZmqRequestChannel::exchangeTrying(
    const QByteArray& request, int frames, Reply& reply, int attempts, const std::function<bool()>& more,
    const std::function<void(Result result, int attempt, bool last)>& failedAttempt,
    const std::function<bool(const Reply&)>& accepted)
{
    for (int attempt = 1;; ++attempt) {
        Result result = exchange(request, frames, reply);
        if (result == Result::Ok && accepted && !accepted(reply))
            result = Result::ReceiveFailed;
        if (result == Result::Ok)
            return result;
        // No connection now is no connection on the next try either.
        const bool last = result == Result::TooLarge || attempt >= attempts || !isConnected() || isAborted()
                          || (result == Result::SendFailed && m_unreachable) || (more && !more());
        if (failedAttempt)
            failedAttempt(result, attempt, last);
        if (last)
            return result;
    }
}

ZmqRequestChannel::Result ZmqRequestChannel::exchange(const QByteArray& request, int frames, Reply& reply)
{
    reply = Reply();
    // Without a socket (no address yet, or a connect that failed) the send
    // fails, and the reconnect tries the address again.
    if (!m_socket) {
        reply.error = ENOTSOCK;
        return failed(Result::SendFailed, reply);
    }
    // The send waits only for a connection (ZMQ_IMMEDIATE; a REQ socket
    // holds one request): what is left of the wait since the connect, none
    // while the service is known to be away.
    const int waitMs =
        m_unreachable ? 0 : static_cast<int>(std::max<qint64>(0, m_options.connectWaitMs - m_connectedAt.elapsed()));
    zmq_setsockopt(m_socket, ZMQ_SNDTIMEO, &waitMs, sizeof waitMs);
    const int sent = zmq_send(m_socket, request.constData(), static_cast<size_t>(request.size()), 0);
    if (sent != request.size()) {
        reply.error = zmq_errno();
        if (reply.error == EAGAIN && !m_aborted.load()) {
            // Nothing was sent: the socket stays in step and keeps
            // connecting in the background.
            noConnection();
            reply.frames.clear();
            return Result::SendFailed;
        }
        return failed(Result::SendFailed, reply);
    }
    requestLeft();
    // The frames of one message arrive together: only the first receive
    // can wait or time out.
    bool more = true;
    bool tooLarge = false;
    while (more) {
        zmq_msg_t msg;
        zmq_msg_init(&msg);
        if (zmq_msg_recv(&msg, m_socket, 0) < 0) {
            reply.error = zmq_errno();
            zmq_msg_close(&msg);
            // The wait ran out: the service took the request and is silent.
            if (reply.error == EAGAIN && !m_aborted.load())
                noAnswer();
            return failed(Result::ReceiveFailed, reply);
        }
        more = zmq_msg_more(&msg) != 0;
        const size_t size = zmq_msg_size(&msg);
        reply.bytes += static_cast<qint64>(size);
        ++reply.frameCount;
        tooLarge = tooLarge || (m_options.maxReplyBytes > 0 && reply.bytes > m_options.maxReplyBytes);
        if (!tooLarge && (frames == 0 || reply.frameCount <= frames))
            reply.frames.emplace_back(static_cast<const char*>(zmq_msg_data(&msg)), static_cast<qsizetype>(size));
        zmq_msg_close(&msg);
    }
    answered();
    if (tooLarge) {
        reply.frames.clear();
        return Result::TooLarge;
    }
    if (frames > 0 && reply.frameCount > frames)
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[%1] reply of %2 frames where %3 are read: the rest dropped")
                                          .arg(m_tag, QString::number(reply.frameCount), QString::number(frames)));
    return Result::Ok;
}
