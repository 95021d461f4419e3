#include "ChartHttpFront.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <utility>

#include "LogModule.h"
#include "LogThread.h"

using chartaccess::HeadStatus;
using chartaccess::HttpHead;

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200: return QByteArrayLiteral("OK");
    case 400: return QByteArrayLiteral("Bad Request");
    case 403: return QByteArrayLiteral("Forbidden");
    case 404: return QByteArrayLiteral("Not Found");
    case 405: return QByteArrayLiteral("Method Not Allowed");
    case 413: return QByteArrayLiteral("Content Too Large");
    case 431: return QByteArrayLiteral("Request Header Fields Too Large");
    default: return QByteArrayLiteral("Error");
    }
}

bool wantsKeepAlive(const HttpHead& head)
{
    bool dup = false;
    const auto connection = chartaccess::singleHeader(head.headers, "Connection", &dup);
    if (head.version == "HTTP/1.0")
        return connection && connection->compare("keep-alive", Qt::CaseInsensitive) == 0;
    return !dup && !(connection && connection->compare("close", Qt::CaseInsensitive) == 0);
}

} // namespace

// The state of one open connection; a child of its socket, so both go
// together.
struct ChartHttpFront::Connection : QObject
{
    explicit Connection(QTcpSocket* s) : QObject(s), socket(s), deadline(new QTimer(this))
    {
        deadline->setSingleShot(true);
    }
    QTcpSocket* socket;
    QTimer* deadline;
    QByteArray buffer;
    bool closing = false;
    // A route owes the answer to the last request read.
    bool waiting = false;
    // Inside the route's handler: an answer given there is served by the
    // reading loop that called it.
    bool inRoute = false;
};

ChartHttpFront::ChartHttpFront(Gate gate, QObject* parent) : ChartHttpFront(std::move(gate), Limits(), parent) {}

CappedTcpServer::CappedTcpServer(int maxOpen, Take take, QObject* parent)
    : QTcpServer(parent), m_maxOpen(maxOpen), m_take(std::move(take))
{
}

CappedTcpServer::~CappedTcpServer()
{
    for (qintptr descriptor : std::as_const(m_waiting)) {
        QTcpSocket socket;
        if (socket.setSocketDescriptor(descriptor))
            socket.abort();
    }
}

void CappedTcpServer::incomingConnection(qintptr descriptor)
{
    // Taken on the event loop's next turn, not inside the listener's accept
    // loop: a local program that opens a new connection as soon as one is
    // closed would otherwise keep that loop going (each connection taken at
    // the cap closes another), and nothing already taken would be read.
    m_waiting.append(descriptor);
    if (m_waiting.size() == 1)
        QMetaObject::invokeMethod(this, &CappedTcpServer::takeWaiting, Qt::QueuedConnection);
}

void CappedTcpServer::takeWaiting()
{
    const QList<qintptr> waiting = std::exchange(m_waiting, {});
    for (qintptr descriptor : waiting)
        takeConnection(descriptor);
}

void CappedTcpServer::takeConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (int(m_open.size()) >= m_maxOpen) {
        if (QTcpSocket* evicted = oldestWithoutToken()) {
            LOG_DEBUG(LogModule::SESSION,
                      QStringLiteral("[CappedTcpServer] %1 connections open, the oldest without the token closed")
                          .arg(m_open.size()));
            release(evicted);
            evicted->abort();
        } else if (int(m_open.size()) >= m_maxOpen) {
            LOG_DEBUG(LogModule::SESSION,
                      QStringLiteral("[CappedTcpServer] %1 connections open, one more closed").arg(m_open.size()));
            socket->abort();
            socket->deleteLater();
            return;
        }
    }
    m_open.append(Open{socket, false});
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { release(socket); });
    connect(socket, &QObject::destroyed, this, [this, socket] { release(socket); });
    m_take(socket);
}

QTcpSocket* CappedTcpServer::oldestWithoutToken()
{
    const auto find = [this](QTcpSocket* s) {
        return std::find_if(m_open.begin(), m_open.end(), [s](const Open& o) { return o.socket == s; });
    };
    QList<QTcpSocket*> candidates;
    for (const Open& o : std::as_const(m_open))
        if (!o.authenticated)
            candidates.append(o.socket);
    for (QTcpSocket* s : std::as_const(candidates)) {
        auto it = find(s);
        if (it == m_open.end())
            return nullptr; // it left meanwhile: there is room
        if (it->authenticated)
            continue;
        // What it sent is read first, whether or not the event loop got to
        // it yet: a page whose request waits in the system's buffer shows
        // its token now rather than losing its place to a flood of newer
        // connections.
        if (s->state() == QAbstractSocket::ConnectedState && s->bytesAvailable() == 0) {
            s->waitForReadyRead(0);
            it = find(s);
            if (it == m_open.end())
                return nullptr;
            if (it->authenticated)
                continue;
        }
        return s;
    }
    return nullptr;
}

void CappedTcpServer::release(QTcpSocket* socket)
{
    m_open.removeIf([socket](const Open& o) { return o.socket == socket; });
}

void CappedTcpServer::markAuthenticated(QTcpSocket* socket)
{
    for (Open& o : m_open)
        if (o.socket == socket)
            o.authenticated = true;
}

ChartHttpFront::ChartHttpFront(Gate gate, Limits limits, QObject* parent)
    : CappedTcpServer(limits.maxConnections, [this](QTcpSocket* socket) { take(socket); }, parent)
    , m_gate(std::move(gate))
    , m_limits(limits)
{
}

ChartHttpFront::~ChartHttpFront()
{
    // The sockets are children: their signals must not reach a half
    // destroyed front.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly))
        socket->disconnect();
}

void ChartHttpFront::route(const QString& pattern, Handler handler, qsizetype maxBody)
{
    routeDeferred(
        pattern,
        [handler = std::move(handler)](const HttpHead& head, const QByteArray& body, const Answer& answer) {
            answer(handler(head, body));
        },
        maxBody);
}

void ChartHttpFront::routeDeferred(const QString& pattern, DeferredHandler handler, qsizetype maxBody)
{
    Route r;
    r.pattern = QRegularExpression(QRegularExpression::anchoredPattern(pattern));
    r.handler = std::move(handler);
    r.maxBody = qMax<qsizetype>(0, maxBody);
    m_maxBody = qMax(m_maxBody, r.maxBody);
    m_routes.append(std::move(r));
}

void ChartHttpFront::take(QTcpSocket* socket)
{
    // Qt reads no more than one head and the largest body a route takes.
    socket->setReadBufferSize(m_limits.maxHeadBytes + m_maxBody);
    auto* c = new Connection(socket);
    connect(c->deadline, &QTimer::timeout, socket, [socket] {
        LOG_DEBUG(LogModule::SESSION, QStringLiteral("[ChartHttpFront] no whole request in time, connection closed"));
        socket->abort();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, c] { readFrom(c); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    c->deadline->start(m_limits.requestMs);
}

void ChartHttpFront::readFrom(Connection* c)
{
    const qsizetype cap = m_limits.maxHeadBytes + m_maxBody;
    while (!c->closing) {
        const qsizetype room = cap - c->buffer.size();
        if (room > 0 && c->socket->bytesAvailable() > 0)
            c->buffer.append(c->socket->read(room));
        // A request waiting for its answer holds back the next one.
        if (c->waiting || c->buffer.isEmpty() || !serveOne(c))
            return;
    }
}

bool ChartHttpFront::serveOne(Connection* c)
{
    HttpHead head;
    switch (chartaccess::parseHttpHead(c->buffer, m_limits.maxHeadBytes, head)) {
    case HeadStatus::Incomplete:
        return false;
    case HeadStatus::TooLarge:
        refuse(c, 431);
        return false;
    case HeadStatus::Malformed:
        refuse(c, 400);
        return false;
    case HeadStatus::Complete:
        break;
    }
    if (!m_gate || !m_gate(head)) {
        refuse(c, 403);
        return false;
    }
    markAuthenticated(c->socket);
    const qint64 bodyLength = chartaccess::announcedBodyLength(head);
    if (bodyLength < 0) {
        refuse(c, 400);
        return false;
    }
    const QString path = QUrl::fromPercentEncoding(head.path);
    const Route* route = nullptr;
    for (const Route& r : std::as_const(m_routes)) {
        if (r.pattern.match(path).hasMatch()) {
            route = &r;
            break;
        }
    }
    if (!route) {
        refuse(c, 404);
        return false;
    }
    if (head.method != "GET" && head.method != "POST" && head.method != "OPTIONS") {
        refuse(c, 405);
        return false;
    }
    if (bodyLength > route->maxBody) {
        refuse(c, 413);
        return false;
    }
    if (c->buffer.size() < head.length + bodyLength)
        return false; // the rest of the body is on its way
    const QByteArray body = c->buffer.mid(head.length, static_cast<qsizetype>(bodyLength));
    c->buffer.remove(0, head.length + static_cast<qsizetype>(bodyLength));
    const bool keepAlive = wantsKeepAlive(head);
    // Until the answer the connection waits on us, not the other way round.
    c->waiting = true;
    c->deadline->stop();
    c->inRoute = true;
    const QPointer<Connection> guard(c);
    auto given = std::make_shared<bool>(false);
    route->handler(head, body, [this, guard, given, keepAlive](ChartHttpReply reply) {
        if (*given || !guard)
            return;
        *given = true;
        answerRoute(guard, std::move(reply), keepAlive);
    });
    if (!guard)
        return false;
    c->inRoute = false;
    return !c->waiting && !c->closing;
}

void ChartHttpFront::answerRoute(Connection* c, ChartHttpReply reply, bool keepAlive)
{
    c->waiting = false;
    // The page left meanwhile; its socket goes with the next turn.
    if (c->socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (reply.status == 200 && m_after)
        m_after(reply);
    answer(c, reply, keepAlive);
    // Answered later: what the page sent meanwhile is served now.
    if (!c->inRoute && !c->closing)
        readFrom(c);
}

void ChartHttpFront::answer(Connection* c, const ChartHttpReply& reply, bool keepAlive)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& h : reply.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += keepAlive ? QByteArrayLiteral("Connection: keep-alive\r\n\r\n") : QByteArrayLiteral("Connection: close\r\n\r\n");
    out += reply.body;
    c->socket->write(out);
    // A new request has as long again; a closing connection gets as long
    // to take the answer.
    c->deadline->start(m_limits.requestMs);
    if (!keepAlive) {
        c->closing = true;
        c->socket->disconnectFromHost();
    }
}

void ChartHttpFront::refuse(Connection* c, int status)
{
    LOG_DEBUG(LogModule::SESSION, QStringLiteral("[ChartHttpFront] request refused with %1").arg(status));
    ChartHttpReply reply;
    reply.status = status;
    // Whatever else was sent stays unread.
    c->buffer.clear();
    answer(c, reply, false);
}
