/*
 * Runs a small HTTP server on a thread of its own, answers requests through handlers registered by
 * path and records each request for later inspection. The server object hands every request to the
 * peer's answer and writes the result, whole or in paced chunks. The request list, the handlers
 * and the stop flag are shared between threads under one mutex, and one condition variable signals
 * both new requests and a stop. Start and stop must be called from outside the server's thread,
 * because they block on work queued to it.
 */
#include "HttpPeer.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaObject>
#include <QThread>
#include <QUrl>

#include <chrono>

namespace sandbox {

// The first match wins, ignoring case. A missing header and an empty one both give an empty array;
// hasHeader tells them apart.
QByteArray HttpRequest::header(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

bool HttpRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Lives on the peer's thread; answers every request through the peer.
class HttpPeerServer : public QAbstractHttpServer
{
public:
    explicit HttpPeerServer(HttpPeer* peer)
        : m_peer(peer)
    {
    }

protected:
    // Runs on the peer's thread and holds it through any delay or chunk pause, so requests are
    // handled one after another. It returns true on every path, which leaves missingHandler
    // nothing to do.
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        HttpRequest r;
        switch (request.method()) {
        case QHttpServerRequest::Method::Get: r.method = "GET"; break;
        case QHttpServerRequest::Method::Post: r.method = "POST"; break;
        case QHttpServerRequest::Method::Put: r.method = "PUT"; break;
        case QHttpServerRequest::Method::Delete: r.method = "DELETE"; break;
        default: r.method = "OTHER"; break;
        }
        r.path = request.url().path();
        r.body = request.body();
        r.headers = request.headers();
        const HttpAnswer a = m_peer->answer(r);
        QHttpServerResponder responder = makeResponder(request, socket);
        if (a.chunkBytes <= 0 && a.headers.isEmpty()) {
            responder.write(a.body, a.contentType, static_cast<QHttpServerResponder::StatusCode>(a.status));
            return true;
        }
        responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(a.status));
        responder.writeHeader("Content-Type", a.contentType);
        // Gives the full size even for a chunked answer, so a client can tell when the body was
        // cut short.
        responder.writeHeader("Content-Length", QByteArray::number(a.body.size()));
        for (const auto& header : a.headers)
            responder.writeHeader(header.first, header.second);
        if (a.chunkBytes <= 0) {
            responder.writeBody(a.body);
            return true;
        }
        // A body of 10 bytes with chunkBytes 4 goes out as 4, 4 and 2, with a pause before the
        // second and the third.
        for (qsizetype at = 0; at < a.body.size(); at += a.chunkBytes) {
            if (at > 0)
                m_peer->delay(a.chunkPauseMs);
            // Checked after the pause, since a stop ends the pause early.
            if (m_peer->stopping() || socket->state() != QAbstractSocket::ConnectedState)
                break;
            responder.writeBody(a.body.constData() + at, qMin<qsizetype>(a.chunkBytes, a.body.size() - at));
            // The event loop does not run during this loop, so without the flush the chunks could
            // gather in the buffer and leave together.
            socket->flush();
        }
        return true;
    }

    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    HttpPeer* m_peer;
};

HttpPeer::HttpPeer() = default;

HttpPeer::~HttpPeer()
{
    stop();
}

// Does nothing but return true while the thread exists, whatever port is asked for. Port 0 lets
// the system choose; baseUrl then shows the port obtained.
bool HttpPeer::start(quint16 port)
{
    if (m_thread)
        return true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Reset for a restart; left set by an earlier stop, it would end each delay at once.
        m_stopping = false;
    }
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Sandbox HTTP peer"));
    m_thread->start();
    quint16 chosen = 0;
    // The server is created, listens and dies on the peer's thread.
    auto* context = new QObject;
    context->moveToThread(m_thread);
    // Blocks until the lambda has run, which is why it may write to the local variable chosen.
    QMetaObject::invokeMethod(
        context,
        [this, port, &chosen] {
            m_server = new HttpPeerServer(this);
            chosen = m_server->listen(QHostAddress::LocalHost, port);
        },
        Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(context, [context] { delete context; }, Qt::BlockingQueuedConnection);
    m_port = chosen;
    // Port 0 back from listen means it failed. stop clears away the server and thread, so start
    // can be tried again.
    if (chosen == 0) {
        stop();
        return false;
    }
    return true;
}

void HttpPeer::stop()
{
    if (!m_thread)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    // Wakes a delay in progress. Otherwise the deletion queued below would have to wait for the
    // pause to run out.
    m_changed.notify_all();
    if (m_server) {
        // The server is deleted on its own thread, which needs the event loop still running, so
        // this comes before quit.
        QMetaObject::invokeMethod(
            m_server,
            [this] {
                delete m_server;
                m_server = nullptr;
            },
            Qt::BlockingQueuedConnection);
    }
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_port = 0;
}

QString HttpPeer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

// Replaces an earlier handler for the same path. Paths match exactly and without the query string.
void HttpPeer::setHandler(const QString& path, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[path] = std::move(handler);
}

HttpAnswer HttpPeer::answer(const HttpRequest& request)
{
    // Copied under the lock and called after its release, so a handler may itself call setHandler
    // or requests without deadlocking on the mutex.
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded before the handler runs, so waitForRequests can return before the client has
        // its answer.
        m_requests.push_back(request);
        auto it = m_handlers.find(request.path);
        if (it != m_handlers.end())
            handler = it->second;
    }
    m_changed.notify_all();
    HttpAnswer a;
    if (handler) {
        a = handler(request);
    } else {
        a.status = 404;
        a.body = "{\"code\":404,\"message\":\"Not found\"}";
    }
    if (a.delayMs > 0)
        delay(a.delayMs);
    return a;
}

// The wait releases the mutex, so other threads can go on using the peer meanwhile. It ends early
// only when stop sets the flag; wake-ups for new requests are ignored.
void HttpPeer::delay(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

std::vector<HttpRequest> HttpPeer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<HttpRequest> HttpPeer::requestsTo(const QString& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<HttpRequest> out;
    for (const auto& r : m_requests) {
        if (r.path == path)
            out.push_back(r);
    }
    return out;
}

size_t HttpPeer::requestCount(const QString& path) const
{
    return path.isEmpty() ? requests().size() : requestsTo(path).size();
}

// Counts the requests recorded since the last clearRequests, so it returns at once if enough are
// already there. An empty path counts them all; false means the time ran out first.
bool HttpPeer::waitForRequests(size_t count, const QString& path, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        if (path.isEmpty())
            return m_requests.size() >= count;
        size_t n = 0;
        for (const auto& r : m_requests)
            n += r.path == path ? 1 : 0;
        return n >= count;
    });
}

void HttpPeer::clearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

} // namespace sandbox
