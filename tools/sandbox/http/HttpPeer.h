#pragma once
// An HTTP peer on 127.0.0.1 (port 0: chosen by the system) for tests and the
// sandbox services, built on QHttpServer. It runs on a thread of its own, so
// a test may block while the peer answers. Every request is recorded and
// answered by the handler registered for its path (404 without one); an
// answer may be delayed (the thread of the peer waits, so later requests
// queue behind it) or withheld until the client gives up.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace sandbox {

class HttpPeerServer;

struct HttpRequest
{
    QByteArray method;  // "GET", "POST", ...
    QString path;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    // Value of a header, name compared without regard to case; empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

struct HttpAnswer
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;  // wait this long before answering
    // Further headers (a redirect's Location, for instance).
    QList<QPair<QByteArray, QByteArray>> headers;
    // Streamed: the body goes out in pieces of this size with a pause
    // between them (a slow download); 0 sends it at once.
    int chunkBytes = 0;
    int chunkPauseMs = 0;
};

class HttpPeer
{
public:
    using Handler = std::function<HttpAnswer(const HttpRequest& request)>;

    HttpPeer();
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    // Listens on 127.0.0.1:port and starts the thread.
    bool start(quint16 port = 0);
    // Ends a pending delay, stops listening and ends the thread.
    void stop();
    quint16 port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // Adds or replaces the handler of a path (exact match, any method).
    void setHandler(const QString& path, Handler handler);

    std::vector<HttpRequest> requests() const;
    std::vector<HttpRequest> requestsTo(const QString& path) const;
    size_t requestCount(const QString& path = QString()) const;
    // Waits until at least count requests (to path, when given) arrived.
    bool waitForRequests(size_t count, const QString& path = QString(), int timeoutMs = 5000) const;
    void clearRequests();

private:
    friend class HttpPeerServer;
    HttpAnswer answer(const HttpRequest& request);
    // Waits ms unless the peer stops meanwhile.
    void delay(int ms);
    bool stopping() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stopping;
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<QString, Handler> m_handlers;
    std::vector<HttpRequest> m_requests;
    bool m_stopping = false;

    QThread* m_thread = nullptr;
    HttpPeerServer* m_server = nullptr;
    quint16 m_port = 0;
};

} // namespace sandbox
