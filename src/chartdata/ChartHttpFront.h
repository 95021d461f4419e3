#pragma once
// The chart server's HTTP side: a small HTTP/1.1 server of its own on the
// chart thread, because any local program can reach loopback and a general
// server reads a whole request (body included) before a handler may refuse
// it. Here every limit holds before a byte more is read:
// - the head (request line and header fields) within a few KiB; past that
//   the connection is closed;
// - the gate (token, Host, Origin) decides on the head alone; a refused
//   request is answered 403 and its connection closed unread;
// - a body only on a route that takes one, within that route's cap;
// - a request must be whole within a few seconds of the connection or of
//   the previous answer, so idle and half-written connections are closed;
// - a few dozen connections are open at most (CappedTcpServer below).
// Qt's read buffer of each socket is capped as well, so the kernel holds
// back what a sender pushes beyond it.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QTcpServer>

#include <functional>

#include "ChartAccess.h"

class QTcpSocket;

// A listener that keeps at most maxOpen connections. At the cap a new
// connection takes the place of the oldest one that has not shown the
// token yet (closed at once), so connections a local program opens and
// leaves silent cannot keep the terminal's own page out; when every open
// one has shown it, the new one is closed at once, before a byte of it is
// read. A connection counts until its socket disconnects or is destroyed.
// take() gets each accepted socket (a child of the listener until it is
// given another owner).
class CappedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    using Take = std::function<void(QTcpSocket*)>;
    CappedTcpServer(int maxOpen, Take take, QObject* parent = nullptr);
    ~CappedTcpServer() override;

    int openConnections() const { return int(m_open.size()); }
    // The connection showed the token: it keeps its place at the cap.
    void markAuthenticated(QTcpSocket* socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Open
    {
        QTcpSocket* socket = nullptr;
        bool authenticated = false;
    };
    void takeWaiting();
    void takeConnection(qintptr descriptor);
    void release(QTcpSocket* socket);
    // The connection to close for a new one at the cap; null when every
    // open one has shown the token or one left meanwhile.
    QTcpSocket* oldestWithoutToken();

    const int m_maxOpen;
    Take m_take;
    // Oldest first.
    QList<Open> m_open;
    // Accepted, to be taken on the event loop's next turn.
    QList<qintptr> m_waiting;
};

struct ChartHttpReply
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

class ChartHttpFront : public CappedTcpServer
{
    Q_OBJECT
public:
    struct Limits
    {
        int maxHeadBytes = 8 * 1024;
        int requestMs = 5000;
        int maxConnections = 32;
    };

    // True when the head may be served (refused: 403, connection closed).
    using Gate = std::function<bool(const chartaccess::HttpHead&)>;
    using Handler = std::function<ChartHttpReply(const chartaccess::HttpHead&, const QByteArray& body)>;
    // Gives a request's answer, once, on the front's thread, now or later;
    // nothing happens when the connection is gone by then.
    using Answer = std::function<void(ChartHttpReply)>;
    // A route whose answer may come later (work done elsewhere): the
    // connection waits for it, without the request time limit, and serves
    // its next request only after it.
    using DeferredHandler =
        std::function<void(const chartaccess::HttpHead&, const QByteArray& body, Answer answer)>;

    explicit ChartHttpFront(Gate gate, QObject* parent = nullptr);
    ChartHttpFront(Gate gate, Limits limits, QObject* parent = nullptr);
    ~ChartHttpFront() override;

    // A route whose pattern matches the whole (decoded) path. maxBody
    // 0: the route takes no body, and a request that announces one is
    // refused unread (413). Routes added later are tried later.
    void route(const QString& pattern, Handler handler, qsizetype maxBody = 0);
    void routeDeferred(const QString& pattern, DeferredHandler handler, qsizetype maxBody = 0);
    // Runs on every reply a route gave (not on refusals or 404).
    void setAfterRequest(std::function<void(ChartHttpReply&)> after) { m_after = std::move(after); }

private:
    struct Route
    {
        QRegularExpression pattern;
        DeferredHandler handler;
        qsizetype maxBody = 0;
    };
    struct Connection;

    void take(QTcpSocket* socket);
    void readFrom(Connection* c);
    // False when the connection was closed.
    bool serveOne(Connection* c);
    void answer(Connection* c, const ChartHttpReply& reply, bool keepAlive);
    // A route's reply to the request the connection waits on.
    void answerRoute(Connection* c, ChartHttpReply reply, bool keepAlive);
    void refuse(Connection* c, int status);

    Gate m_gate;
    const Limits m_limits;
    std::function<void(ChartHttpReply&)> m_after;
    QList<Route> m_routes;
    qsizetype m_maxBody = 0;
};
