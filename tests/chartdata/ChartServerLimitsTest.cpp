// The chart server's HTTP side against a local program over raw sockets: it
// refuses before reading on, closes idle and half-written connections, and
// keeps a bounded number open.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "ChartHttpFront.h"
#include "ChartTestSupport.h"
#include "LogCapture.h"
#include "TestSupport.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;
// The limits the chart server runs with.
const int kRequestMs = ChartHttpFront::Limits().requestMs;

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

struct Pushed
{
    qint64 sent = 0;
    bool broken = false; // the server closed or reset the connection
    QByteArray answer;   // what came back before the end
};

// Sends head, then filler bytes in 64 KiB pieces up to total, on a blocking
// socket whose sends give up after a while: a server that neither reads nor
// closes shows as a send that timed out, not as a broken connection.
Pushed push(quint16 port, const QByteArray& head, qint64 total, char filler = 'x')
{
    Pushed out;
    const int fd = testsupport::connectLoopback(port);
    timeval tv{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    tv = {0, 200000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    const QByteArray piece(64 * 1024, filler);
    QByteArray pending = head;
    while (out.sent < total) {
        if (pending.isEmpty())
            pending = piece.left(static_cast<qsizetype>(qMin<qint64>(piece.size(), total - out.sent)));
        const ssize_t n = ::send(fd, pending.constData(), static_cast<size_t>(pending.size()), MSG_NOSIGNAL);
        if (n < 0) {
            out.broken = errno == EPIPE || errno == ECONNRESET;
            break;
        }
        out.sent += n;
        pending.remove(0, static_cast<qsizetype>(n));
    }
    char buffer[4096];
    for (int i = 0; i < 50; ++i) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            out.answer.append(buffer, static_cast<qsizetype>(n));
            continue;
        }
        if (n == 0 || errno == ECONNRESET) {
            out.broken = true;
            break;
        }
    }
    ::close(fd);
    return out;
}

class ChartServerLimitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start());
        page = rig.page(QStringLiteral("v1"));
        emit rig.server->initRouteSignal(QStringLiteral("v1"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return rig.get(path()).status == 200; }));
    }
    QString path() const { return QStringLiteral("/api/v1/config?") + rig.tokenQuery(); }
    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(rig.access.httpPort); }
    QByteArray goodRequest() const
    {
        return "GET " + path().toUtf8() + " HTTP/1.1\r\nHost: " + host() + "\r\n\r\n";
    }
    std::unique_ptr<QTcpSocket> open() const
    {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QStringLiteral("127.0.0.1"), rig.access.httpPort);
        return s;
    }
    LogCapture log;
    ChartServerRig rig;
    std::unique_ptr<TestPage> page;
};

TEST_F(ChartServerLimitsTest, HugeRequestsAreRefusedAfterTheirHeadWithoutGrowingMemory)
{
    // 96 MiB more than the server may take; it closes the connection after
    // a few KiB, so the sender breaks off within what the kernels buffer.
    const qint64 total = 96 * kMiB;
    const QByteArray h = host();
    const QByteArray token = rig.tokenQuery().toUtf8();
    struct Case
    {
        const char* name;
        QByteArray head;
        char filler;
        QByteArray status; // when the answer got through before the reset
    };
    const Case cases[] = {
        {"POST body without a token",
         "POST /api/v1/config? HTTP/1.1\r\nHost: " + h + "\r\nContent-Length: 419430400\r\n\r\n", 'x', "403"},
        {"POST body with the token on a route that takes none",
         "POST /api/v1/config?" + token + " HTTP/1.1\r\nHost: " + h + "\r\nContent-Length: 419430400\r\n\r\n", 'x',
         "413"},
        {"chunked body", "POST /api/v1/config?" + token + " HTTP/1.1\r\nHost: " + h
                             + "\r\nTransfer-Encoding: chunked\r\n\r\n", 'x', "400"},
        {"endless header fields", "GET /api/v1/config?" + token + " HTTP/1.1\r\nHost: " + h + "\r\nX-Pad: ", 'a',
         "431"},
        {"endless request line", "GET /api/v1/config?" + token, 'a', "431"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = residentBytes();
        const Pushed p = push(rig.access.httpPort, c.head, total, c.filler);
        const qint64 grown = residentBytes() - before;
        EXPECT_TRUE(p.broken);
        EXPECT_LT(p.sent, 32 * kMiB);
        EXPECT_LT(grown, 24 * kMiB);
        if (!p.answer.isEmpty())
            EXPECT_TRUE(p.answer.startsWith("HTTP/1.1 " + c.status)) << p.answer.left(40).constData();
    }
    // The server still serves.
    EXPECT_EQ(rig.get(path()).status, 200);
}

TEST_F(ChartServerLimitsTest, SmallRefusalsAnswerAndClose)
{
    const QByteArray h = host();
    const QByteArray token = rig.tokenQuery().toUtf8();
    struct Case
    {
        const char* name;
        QByteArray request;
        QByteArray status;
    };
    const Case cases[] = {
        {"no token", "GET /api/v1/config? HTTP/1.1\r\nHost: " + h + "\r\n\r\n", "403"},
        {"token only in a header", "GET /api/v1/config? HTTP/1.1\r\nHost: " + h + "\r\nX-Token: " + token + "\r\n\r\n",
         "403"},
        {"small body on a route that takes none",
         "POST /api/v1/config?" + token + " HTTP/1.1\r\nHost: " + h + "\r\nContent-Length: 2\r\n\r\nab", "413"},
        {"two lengths", "POST /api/v1/config?" + token + " HTTP/1.1\r\nHost: " + h
                            + "\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n", "400"},
        {"folded header", "GET /api/v1/config?" + token + " HTTP/1.1\r\nHost: " + h + "\r\n X: y\r\n\r\n", "400"},
        {"bare line feeds", "GET /api/v1/config?" + token + " HTTP/1.1\nHost: " + h + "\n\n\r\n\r\n", "400"},
        {"HTTP/2 preface", "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", "400"},
        {"unknown method", "DELETE /api/v1/config?" + token + " HTTP/1.1\r\nHost: " + h + "\r\n\r\n", "405"},
        {"no route", "GET /api/v9/config?" + token + " HTTP/1.1\r\nHost: " + h + "\r\n\r\n", "404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = open();
        ASSERT_TRUE(testsupport::waitUntil([&] { return s->state() == QAbstractSocket::ConnectedState; }));
        s->write(c.request);
        QByteArray answer;
        EXPECT_TRUE(testsupport::waitUntil([&] {
            answer += s->readAll();
            return s->state() == QAbstractSocket::UnconnectedState;
        }));
        answer += s->readAll();
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + c.status)) << answer.left(60).constData();
        EXPECT_TRUE(answer.contains("Connection: close\r\n"));
        EXPECT_FALSE(answer.contains("Access-Control-Allow-Origin"));
    }
    // A good request keeps its connection for the next one.
    auto s = open();
    s->write(goodRequest() + goodRequest());
    QByteArray answer;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        answer += s->readAll();
        return answer.count("HTTP/1.1 200 OK") == 2;
    }));
    EXPECT_EQ(s->state(), QAbstractSocket::ConnectedState);
    EXPECT_FALSE(log.allText().contains(rig.access.token));
}

TEST_F(ChartServerLimitsTest, IdleAndHalfWrittenConnectionsAreClosed)
{
    struct Case
    {
        const char* name;
        QByteArray sent;
        bool drip; // one more byte every 100 ms
    };
    const QByteArray good = goodRequest();
    const Case cases[] = {
        {"nothing sent", {}, false},
        {"half a request line", "GET /api/v1/con", false},
        {"head without its blank line", good.chopped(2), false},
        {"idle after an answered request", good, false},
        {"a byte at a time, never a whole head", "GET /", true},
    };
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (const Case& c : cases) {
        sockets.push_back(open());
        sockets.back()->write(c.sent);
    }
    QElapsedTimer timer;
    timer.start();
    QElapsedTimer drip;
    drip.start();
    const bool allClosed = testsupport::waitUntil(
        [&] {
            bool all = true;
            for (size_t i = 0; i < sockets.size(); ++i) {
                sockets[i]->readAll();
                if (cases[i].drip && drip.elapsed() >= 100 && sockets[i]->state() == QAbstractSocket::ConnectedState)
                    sockets[i]->write("a");
                all = all && sockets[i]->state() == QAbstractSocket::UnconnectedState;
            }
            if (drip.elapsed() >= 100)
                drip.restart();
            return all;
        },
        kRequestMs * 6);
    for (size_t i = 0; i < sockets.size(); ++i)
        EXPECT_EQ(sockets[i]->state(), QAbstractSocket::UnconnectedState) << cases[i].name;
    EXPECT_TRUE(allClosed);
    // Not before their time.
    EXPECT_GE(timer.elapsed(), kRequestMs - 500);
}

// A raw connection to the page port: what it sends, what it got back.
struct RawPeer
{
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray answer;
    bool closed()
    {
        answer += socket->readAll();
        return socket->state() == QAbstractSocket::UnconnectedState;
    }
};

QByteArray upgradeRequest(quint16 port, const QString& tokenQuery)
{
    return "GET /?" + tokenQuery.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
           + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nOrigin: null\r\n"
             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
}

// Connections that fill the page port and are never let go by the test:
// one more takes the place of the oldest, and the server closes the ones
// that do not finish their handshake in time, so the real page gets in
// while they are still held.
TEST_F(ChartServerLimitsTest, HeldPageConnectionsGiveWayToTheRealPage)
{
    page.reset();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return log.count(QStringLiteral("[TVCommunicate] Client disconnected, viewid:v1")) == 1; }));
    const TVCommunicate::PageLimits limits;
    const quint16 port = rig.access.webSocketPort;
    const QByteArray upgrade = upgradeRequest(port, rig.tokenQuery());
    // What each held connection does, round the cap.
    const QByteArray kinds[] = {{}, upgrade.left(20), upgrade.chopped(2)};
    std::vector<RawPeer> held(static_cast<size_t>(limits.maxConnections));
    for (size_t i = 0; i < held.size(); ++i)
        held[i].socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (RawPeer& p : held)
            if (p.socket->state() != QAbstractSocket::ConnectedState)
                return false;
        return true;
    }));
    for (size_t i = 0; i < held.size(); ++i)
        held[i].socket->write(kinds[i % 3]);
    // The cap: one more takes the place of the oldest (none has shown the
    // token) at once, not by any deadline.
    QElapsedTimer timer;
    timer.start();
    RawPeer extra;
    extra.socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(testsupport::waitUntil([&] { return held[0].closed(); }));
    EXPECT_LT(timer.elapsed(), limits.handshakeMs / 2);
    for (size_t i = 1; i < held.size(); ++i)
        EXPECT_FALSE(held[i].closed()) << i;
    // A byte at a time keeps one of them busy, never whole.
    QElapsedTimer drip;
    drip.start();
    const bool allClosed = testsupport::waitUntil(
        [&] {
            bool all = true;
            for (RawPeer& p : held)
                all = p.closed() && all;
            if (drip.elapsed() >= 100 && held[1].socket->state() == QAbstractSocket::ConnectedState) {
                held[1].socket->write("a");
                drip.restart();
            }
            return all;
        },
        limits.handshakeMs * 4);
    EXPECT_TRUE(allClosed);
    EXPECT_GE(timer.elapsed(), limits.handshakeMs - 500);
    for (RawPeer& p : held)
        EXPECT_FALSE(p.answer.startsWith("HTTP/1.1 101"));
    // The held sockets are still the test's: the page gets in now.
    TestPage next(QStringLiteral("null"));
    EXPECT_TRUE(next.open(port, rig.tokenQuery()));
}

// Two connections from the same port on two loopback addresses: the first
// finishes a handshake without the token, the second holds half of one.
// Each handshake has its own deadline: the first one's end used to cancel
// the second's (they were kept by the peer's port), which then held its
// place for good.
TEST(ChartServerPageLimits, EachHandshakeDeadlineIsItsConnectionsOwn)
{
    LogCapture log;
    ChartServerRig rig;
    TVCommunicate::PageLimits limits;
    limits.handshakeMs = 1500;
    ASSERT_TRUE(rig.start([&](TVCommunicate* server) { server->setPageLimits(limits); }));
    const quint16 port = rig.access.webSocketPort;
    RawPeer first;
    RawPeer second;
    // A port free on both addresses.
    bool bound = false;
    for (int attempt = 0; attempt < 20 && !bound; ++attempt) {
        first.socket = std::make_unique<QTcpSocket>();
        second.socket = std::make_unique<QTcpSocket>();
        if (!first.socket->bind(QHostAddress(QStringLiteral("127.0.0.2")), 0))
            continue;
        bound = second.socket->bind(QHostAddress(QStringLiteral("127.0.0.3")), first.socket->localPort());
    }
    ASSERT_TRUE(bound);
    ASSERT_EQ(first.socket->localPort(), second.socket->localPort());
    first.socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(testsupport::waitUntil([&] { return first.socket->state() == QAbstractSocket::ConnectedState; }));
    second.socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(testsupport::waitUntil([&] { return second.socket->state() == QAbstractSocket::ConnectedState; }));
    QElapsedTimer timer;
    timer.start();
    second.socket->write(upgradeRequest(port, rig.tokenQuery()).left(40));
    first.socket->write(upgradeRequest(port, QString()));
    // Upgraded, then closed for want of the token.
    ASSERT_TRUE(testsupport::waitUntil([&] { return first.closed(); }));
    EXPECT_TRUE(first.answer.startsWith("HTTP/1.1 101")) << first.answer.left(40).constData();
    EXPECT_TRUE(testsupport::waitUntil([&] { return second.closed(); }, limits.handshakeMs * 4))
        << "the held handshake outlived its deadline";
    EXPECT_GE(timer.elapsed(), limits.handshakeMs - 500);
    EXPECT_TRUE(second.answer.isEmpty());
}

// The page socket takes the HTTP side's one rule: with the right token, a
// Host that does not name this port on loopback is refused all the same.
TEST(ChartServerPageLimits, ThePageSocketTakesTheHostRuleOfHttp)
{
    LogCapture log;
    ChartServerRig rig;
    ASSERT_TRUE(rig.start());
    const quint16 port = rig.access.webSocketPort;
    const QByteArray good = "127.0.0.1:" + QByteArray::number(port);
    const struct
    {
        const char* name;
        QByteArray host;
    } refused[] = {
        {"a foreign name", "evil.example:80"},
        {"a foreign name with this port", "evil.example:" + QByteArray::number(port)},
        {"another port", "127.0.0.1:" + QByteArray::number(port == 65535 ? 1 : port + 1)},
        {"no port", "127.0.0.1"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        RawPeer peer;
        peer.socket->connectToHost(QStringLiteral("127.0.0.1"), port);
        ASSERT_TRUE(testsupport::waitUntil([&] { return peer.socket->state() == QAbstractSocket::ConnectedState; }));
        QElapsedTimer timer;
        timer.start();
        peer.socket->write(upgradeRequest(port, rig.tokenQuery()).replace(good, c.host));
        EXPECT_TRUE(testsupport::waitUntil([&] { return peer.closed(); }));
        // Refused, not left to the handshake deadline.
        EXPECT_LT(timer.elapsed(), TVCommunicate::PageLimits().handshakeMs / 2);
    }
    // The page as the terminal loads it, under both names, gets in.
    TestPage page(QStringLiteral("null"));
    EXPECT_TRUE(page.open(port, rig.tokenQuery()));
    RawPeer byName;
    byName.socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(testsupport::waitUntil([&] { return byName.socket->state() == QAbstractSocket::ConnectedState; }));
    byName.socket->write(upgradeRequest(port, rig.tokenQuery()).replace(good, "localhost:" + QByteArray::number(port)));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        byName.closed();
        return byName.answer.contains("\r\n\r\n");
    }));
    EXPECT_TRUE(byName.answer.startsWith("HTTP/1.1 101"));
    EXPECT_FALSE(testsupport::waitUntil([&] { return byName.closed(); }, 1500));
    EXPECT_FALSE(page.wasDisconnected);
}

// A page that connects again and again (each time a new connection, each
// adding its connect, announce and close lines): the log's share of all
// pages is bounded per minute, where it grew by three lines a connection.
TEST(ChartServerPageLimits, APageThatKeepsReconnectingWritesABoundedLog)
{
    LogCapture log(3);
    ChartServerRig rig;
    ASSERT_TRUE(rig.start());
    constexpr int kConnections = 200;
    for (int i = 0; i < kConnections; ++i) {
        auto page = rig.page(QStringLiteral("again"));
        ASSERT_TRUE(page->wasConnected) << i;
        page->send({{"function", "onChartReady"}, {"viewId", "again"}});
        page->socket.close();
        ASSERT_TRUE(testsupport::waitUntil([&] { return page->wasDisconnected; })) << i;
    }
    // The server has seen every close.
    rig.onServer([] {});
    const QStringList lines = log.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int fromPages = 0;
    qint64 bytes = 0;
    for (const QString& line : lines) {
        if (!line.contains(QLatin1String("[TVCommunicate")))
            continue;
        if (line.contains(QLatin1String("onNewConnection")) || line.contains(QLatin1String("Client disconnected"))
            || line.contains(QLatin1String("[TVCommunicateClient]")))
            ++fromPages;
        bytes += line.size() + 1;
    }
    EXPECT_LE(fromPages, TVCommunicateClient::kLogLinesPerMinute);
    EXPECT_EQ(log.count(QStringLiteral("no more are logged this minute")), 1);
    EXPECT_LT(bytes, 20 * 1024) << fromPages << " lines";
    // A new minute opens the log again (the budget is counted per minute).
    EXPECT_TRUE(rig.page(QStringLiteral("later"))->wasConnected);
}

// After the handshake the page must stay alive: a page answers pings (a
// browser does so by itself), a peer that went silent is closed.
TEST(ChartServerPageLimits, SilentPagesAreClosedAndLivePagesKept)
{
    LogCapture log;
    ChartServerRig rig;
    TVCommunicate::PageLimits limits;
    limits.idleMs = 2000;
    ASSERT_TRUE(rig.start([&](TVCommunicate* server) { server->setPageLimits(limits); }));
    auto live = rig.page(QStringLiteral("live"));
    ASSERT_TRUE(live->wasConnected);
    RawPeer silent;
    silent.socket->connectToHost(QStringLiteral("127.0.0.1"), rig.access.webSocketPort);
    silent.socket->write(upgradeRequest(rig.access.webSocketPort, rig.tokenQuery()));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        silent.closed();
        return silent.answer.contains("\r\n\r\n");
    }));
    ASSERT_TRUE(silent.answer.startsWith("HTTP/1.1 101")) << silent.answer.left(40).constData();
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(testsupport::waitUntil([&] { return silent.closed(); }, limits.idleMs * 6));
    EXPECT_GE(timer.elapsed(), limits.idleMs - 500);
    // Pinged, not closed: the live page outlasts the idle time twice over.
    EXPECT_FALSE(testsupport::waitUntil([&] { return live->wasDisconnected; }, limits.idleMs * 2));
    emit rig.server->inSetResolution(QStringLiteral("5"), QStringLiteral("live"));
    EXPECT_FALSE(live->waitFor(QStringLiteral("setResolution")).isEmpty());
}

// What one page may send at once: its real messages get through with a
// wide margin; a message or frame over the cap closes the page with 1009
// before the server holds it, and the server serves on.
TEST(ChartServerPageLimits, OversizedPageMessagesCloseThePage)
{
    LogCapture log;
    ChartServerRig rig;
    ASSERT_TRUE(rig.start());
    const qint64 cap = TVCommunicate::PageLimits().maxMessageBytes;
    int tooMuch = 0;
    struct Case
    {
        const char* name;
        qint64 bytes;     // of the message's "log" text
        quint64 frameSize; // what the sender cuts its message into
        bool closed;
    };
    const Case cases[] = {
        {"a long console line, within the cap", cap - 1024, QWebSocket::maxOutgoingFrameSize(), false},
        {"one frame of 8 MiB", 8 * kMiB, QWebSocket::maxOutgoingFrameSize(), true},
        {"1 MiB in 4 KiB frames", kMiB, 4096, true},
        {"just over the cap in one frame", cap + 64, QWebSocket::maxOutgoingFrameSize(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = rig.page(QStringLiteral("big"));
        ASSERT_TRUE(page->wasConnected);
        page->socket.setOutgoingFrameSize(c.frameSize);
        const int before = rig.viewMessages.size();
        page->send({{"function", "writeJSConsole"}, {"type", "log"}, {"log", QString(c.bytes, QLatin1Char('x'))}});
        // A message behind it shows the page is still read.
        page->send({{"function", "onSymbolReady"}, {"symbol", "HSIZ6"}});
        if (c.closed) {
            ASSERT_TRUE(testsupport::waitUntil([&] { return page->wasDisconnected; }));
            // The code is read where it was sent: a page still writing when
            // the server closes may meet the reset before it reads the close
            // frame, and TCP then drops that frame.
            ++tooMuch;
            EXPECT_TRUE(testsupport::waitUntil([&] {
                return log.count(QStringLiteral("[TVCommunicate] Client disconnected, viewid:big, close code:1009"))
                       == tooMuch;
            })) << log.text().toStdString();
            EXPECT_EQ(rig.viewMessages.size(), before);
        } else {
            EXPECT_TRUE(testsupport::waitUntil([&] { return rig.viewMessages.size() == before + 1; }));
            EXPECT_FALSE(page->wasDisconnected);
        }
    }
    EXPECT_EQ(rig.get(QStringLiteral("/api/big/time?") + rig.tokenQuery()).status, 404);
    EXPECT_TRUE(rig.page(QStringLiteral("after"))->wasConnected);
}

// A page that floods: what reaches the log is bounded per minute, each line
// is short and stays one line whatever the page put in its id.
TEST(ChartServerPageLimits, AFloodingPageWritesABoundedLog)
{
    LogCapture log(4);
    ChartServerRig rig;
    ASSERT_TRUE(rig.start());
    auto page = rig.page(QStringLiteral("flood"));
    ASSERT_TRUE(page->wasConnected);
    const QString forged = QStringLiteral("v\n20260101 00:00:00 1 ERROR forged") + QString(2000, QLatin1Char('y'));
    constexpr int kMessages = 3000;
    const int before = rig.viewMessages.size();
    for (int i = 0; i < kMessages; ++i) {
        page->send({{"function", "onChartReady"}, {"viewId", forged}});
        page->send({{"function", "writeJSConsole"}, {"type", "error"}, {"log", QString(500, QLatin1Char('z'))}});
        if (i % 100 == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.viewMessages.size() == before + kMessages; }, 60000));
    const QStringList lines = log.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int fromPage = 0;
    for (const QString& line : lines) {
        if (line.contains(QLatin1String("[TVCommunicateClient]")))
            ++fromPage;
        EXPECT_LT(line.size(), 1024);
        EXPECT_FALSE(line.contains(QLatin1String("forged")) && !line.contains(QLatin1String("\\n20260101")));
    }
    // The page's own announcement, the per-minute budget, one "dropped" line.
    EXPECT_GE(fromPage, 2);
    EXPECT_LE(fromPage, TVCommunicateClient::kLogLinesPerMinute + 2);
    EXPECT_EQ(log.count(QStringLiteral("no more are logged this minute")), 1);
}

// A Host header given twice is ambiguous whichever of the two is right:
// refused on HTTP and on the page socket alike, judged on the request's own
// header lines (the socket's handshake request as Qt keeps it holds one
// value per name, the last: a wrong first Host used to get in).
TEST_F(ChartServerLimitsTest, ADuplicatedHostIsRefusedOnHttpAndOnThePageSocket)
{
    page.reset();
    const QByteArray port = QByteArray::number(rig.access.httpPort);
    const QByteArray wsPort = QByteArray::number(rig.access.webSocketPort);
    const struct
    {
        const char* name;
        QByteArray first;
        QByteArray second;
    } cases[] = {
        {"wrong, then right", "evil.example:%1", "127.0.0.1:%1"},
        {"right, then wrong", "127.0.0.1:%1", "evil.example:%1"},
        {"right twice", "127.0.0.1:%1", "localhost:%1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hosts = [&](const QByteArray& p) {
            return "Host: " + QByteArray(c.first).replace("%1", p) + "\r\nHost: " + QByteArray(c.second).replace("%1", p);
        };
        // HTTP: 403 at once.
        {
            RawPeer peer;
            peer.socket->connectToHost(QStringLiteral("127.0.0.1"), rig.access.httpPort);
            peer.socket->write(goodRequest().replace("Host: " + host(), hosts(port)));
            ASSERT_TRUE(testsupport::waitUntil([&] { return peer.closed(); }));
            EXPECT_TRUE(peer.answer.startsWith("HTTP/1.1 403")) << peer.answer.left(40).constData();
        }
        // The page socket: closed at once, never taken for a page.
        {
            const int accepted = log.count(QStringLiteral("[TVCommunicate] onNewConnection"));
            RawPeer peer;
            peer.socket->connectToHost(QStringLiteral("127.0.0.1"), rig.access.webSocketPort);
            QElapsedTimer timer;
            timer.start();
            peer.socket->write(upgradeRequest(rig.access.webSocketPort, rig.tokenQuery())
                                   .replace("Host: 127.0.0.1:" + wsPort, hosts(wsPort)));
            ASSERT_TRUE(testsupport::waitUntil([&] { return peer.closed(); }));
            EXPECT_LT(timer.elapsed(), TVCommunicate::PageLimits().handshakeMs / 2);
            EXPECT_EQ(log.count(QStringLiteral("[TVCommunicate] onNewConnection")), accepted);
        }
    }
    // One Host, right: both let it in.
    RawPeer http;
    http.socket->connectToHost(QStringLiteral("127.0.0.1"), rig.access.httpPort);
    http.socket->write(goodRequest());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        http.closed();
        return http.answer.contains("\r\n\r\n");
    }));
    EXPECT_TRUE(http.answer.startsWith("HTTP/1.1 200"));
    TestPage next(QStringLiteral("null"));
    EXPECT_TRUE(next.open(rig.access.webSocketPort, rig.tokenQuery()));
}

// A local program holding more silent connections than the cap allows and
// opening a new one as soon as one is closed, on its own thread, as fast as
// the server closes them. Its sockets reset when they close (no lingering
// closed connections pile up on the machine).
class SilentFlood
{
public:
    SilentFlood(quint16 port, int count) : m_thread([this, port, count] { run(port, count); }) {}
    ~SilentFlood()
    {
        m_stop = true;
        m_thread.join();
    }
    int reopened() const { return m_reopened; }

private:
    static int open(quint16 port)
    {
        const int fd = testsupport::connectLoopback(port, SOCK_NONBLOCK);
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        return fd;
    }
    void run(quint16 port, int count)
    {
        std::vector<pollfd> fds(static_cast<size_t>(count));
        for (pollfd& p : fds)
            p = {open(port), POLLIN, 0};
        while (!m_stop) {
            if (::poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            for (pollfd& p : fds) {
                if (!p.revents)
                    continue;
                char buffer[256];
                const ssize_t n = ::recv(p.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)))
                    continue;
                ::close(p.fd);
                p.fd = open(port);
                ++m_reopened;
            }
        }
        for (pollfd& p : fds)
            ::close(p.fd);
    }
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_reopened{0};
    std::thread m_thread;
};

// The flood keeps both ports at their caps; the terminal's page, with its
// token, still gets in within a second, every time: at the cap a new
// connection takes the place of the oldest one that has not shown the
// token (it used to be closed at once: 0 to 4 of 37 got in over 20 s).
TEST_F(ChartServerLimitsTest, ATokenClientGetsInThroughAFloodOfSilentConnections)
{
    page.reset();
    const quint16 wsPort = rig.access.webSocketPort;
    const struct
    {
        const char* name;
        quint16 port;
        int cap;
        QByteArray request;
        QByteArray answer;
    } cases[] = {
        {"http", quint16(rig.access.httpPort), ChartHttpFront::Limits().maxConnections, goodRequest(), "HTTP/1.1 200"},
        {"page socket", wsPort, TVCommunicate::PageLimits().maxConnections, upgradeRequest(wsPort, rig.tokenQuery()),
         "HTTP/1.1 101"},
    };
    constexpr int kRounds = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SilentFlood flood(c.port, c.cap + 16);
        // At the cap: the server closes the flood's connections.
        ASSERT_TRUE(testsupport::waitUntil([&] { return flood.reopened() >= 16; }));
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(round);
            RawPeer client;
            QElapsedTimer timer;
            timer.start();
            client.socket->connectToHost(QStringLiteral("127.0.0.1"), c.port);
            client.socket->write(c.request);
            const bool answered = testsupport::waitUntil(
                [&] {
                    client.closed();
                    return client.answer.contains("\r\n\r\n") || client.socket->state() == QAbstractSocket::UnconnectedState;
                },
                1000);
            EXPECT_TRUE(answered && client.answer.startsWith(c.answer))
                << "after " << timer.elapsed() << " ms: " << client.answer.left(40).constData();
            client.socket->abort();
        }
    }
}

// The cap on a front of its own, whose idle time outlasts the test, so only
// the cap can close a connection here.
TEST(ChartHttpFrontCap, OneConnectionOverTheCapIsClosedAtOnce)
{
    ChartHttpFront::Limits limits;
    limits.maxConnections = 4;
    limits.requestMs = 60000;
    ChartHttpFront front([](const chartaccess::HttpHead&) { return true; }, limits);
    front.route(QStringLiteral("/ok"), [](const chartaccess::HttpHead&, const QByteArray&) {
        ChartHttpReply reply;
        reply.body = "ok";
        return reply;
    });
    ASSERT_TRUE(front.listen(QHostAddress::LocalHost, 0));
    const QByteArray request = "GET /ok HTTP/1.1\r\nHost: x\r\n\r\n";
    auto open = [&] {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QStringLiteral("127.0.0.1"), front.serverPort());
        return s;
    };
    // Served on the connection: the front holds it. Closed: it did not.
    auto served = [&](QTcpSocket& s) {
        s.write(request);
        QByteArray answer;
        testsupport::waitUntil([&] {
            answer += s.readAll();
            return answer.endsWith("ok") || s.state() == QAbstractSocket::UnconnectedState;
        });
        return answer.startsWith("HTTP/1.1 200 OK");
    };
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < limits.maxConnections; ++i) {
        held.push_back(open());
        ASSERT_TRUE(served(*held.back())) << i;
    }
    EXPECT_EQ(front.openConnections(), limits.maxConnections);
    for (int round = 0; round < 3; ++round) {
        auto extra = open();
        EXPECT_FALSE(served(*extra));
        EXPECT_EQ(extra->state(), QAbstractSocket::UnconnectedState);
        EXPECT_EQ(front.openConnections(), limits.maxConnections);
    }
    // The held ones are still served; one fewer held makes room again.
    EXPECT_TRUE(served(*held.front()));
    held.front()->abort();
    ASSERT_TRUE(testsupport::waitUntil([&] { return front.openConnections() < limits.maxConnections; }));
    auto next = open();
    EXPECT_TRUE(served(*next));
}

// A route whose answer comes later: the connection waits for it past the
// request time limit, the request behind it on the same connection is held
// until then and answered after it, an answer given twice goes out once,
// and one given after the page left is dropped.
TEST(ChartHttpFrontDeferred, TheConnectionWaitsForTheAnswerAndKeepsTheOrder)
{
    ChartHttpFront::Limits limits;
    limits.requestMs = 300;
    ChartHttpFront front([](const chartaccess::HttpHead&) { return true; }, limits);
    QList<ChartHttpFront::Answer> owed;
    front.routeDeferred(QStringLiteral("/later"),
                        [&](const chartaccess::HttpHead&, const QByteArray&, const ChartHttpFront::Answer& answer) {
                            owed.append(answer);
                        });
    front.route(QStringLiteral("/now"), [](const chartaccess::HttpHead&, const QByteArray&) {
        ChartHttpReply reply;
        reply.body = "now";
        return reply;
    });
    ASSERT_TRUE(front.listen(QHostAddress::LocalHost, 0));
    const auto reply = [](const QByteArray& body) {
        ChartHttpReply r;
        r.body = body;
        return r;
    };
    const QByteArray later = "GET /later HTTP/1.1\r\nHost: x\r\n\r\n";
    const QByteArray now = "GET /now HTTP/1.1\r\nHost: x\r\n\r\n";

    QTcpSocket page;
    page.connectToHost(QStringLiteral("127.0.0.1"), front.serverPort());
    page.write(later + now);
    ASSERT_TRUE(testsupport::waitUntil([&] { return owed.size() == 1; }));
    // Three request times with nothing to read: still open, nothing answered.
    QElapsedTimer quiet;
    quiet.start();
    testsupport::waitUntil([&] { return page.bytesAvailable() > 0 || quiet.elapsed() > 3 * limits.requestMs; });
    EXPECT_EQ(page.bytesAvailable(), 0);
    EXPECT_EQ(page.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(owed.size(), 1);
    owed.first()(reply("first"));
    owed.first()(reply("again"));
    QByteArray got;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        got += page.readAll();
        return got.endsWith("now");
    }));
    EXPECT_EQ(got.count("HTTP/1.1 200 OK"), 2);
    EXPECT_LT(got.indexOf("first"), got.indexOf("now"));
    EXPECT_FALSE(got.contains("again"));

    // The page leaves while its answer is owed: given afterwards, it goes nowhere.
    page.write(later);
    ASSERT_TRUE(testsupport::waitUntil([&] { return owed.size() == 2; }));
    page.abort();
    ASSERT_TRUE(testsupport::waitUntil([&] { return front.openConnections() == 0; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    owed.last()(reply("late"));

    // A closing request is answered and then closed.
    QTcpSocket closing;
    closing.connectToHost(QStringLiteral("127.0.0.1"), front.serverPort());
    closing.write("GET /later HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(testsupport::waitUntil([&] { return owed.size() == 3; }));
    owed.last()(reply("bye"));
    QByteArray last;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        last += closing.readAll();
        return closing.state() == QAbstractSocket::UnconnectedState;
    }));
    last += closing.readAll();
    EXPECT_TRUE(last.startsWith("HTTP/1.1 200 OK")) << last.constData();
    EXPECT_TRUE(last.endsWith("bye"));
}

} // namespace
