// The chart server's HTTP side against a local program over raw sockets: it
// refuses before reading on, closes idle and half-written connections, and
// keeps a bounded number open.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>

#include <memory>
#include <vector>

#include <cerrno>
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

// The page port keeps a bounded number of connections too; Qt closes a
// handshake that does not finish within its time, so the held ones are
// taken before that.
TEST_F(ChartServerLimitsTest, PageConnectionsAreCapped)
{
    page.reset();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return log.count(QStringLiteral("[TVCommunicate] Client disconnected, viewid:v1")) == 1; }));
    std::vector<std::unique_ptr<QTcpSocket>> held;
    auto open = [&] {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QStringLiteral("127.0.0.1"), rig.access.webSocketPort);
        return s;
    };
    for (int i = 0; i < TVCommunicate::kMaxPageConnections; ++i)
        held.push_back(open());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (const auto& s : held)
            if (s->state() != QAbstractSocket::ConnectedState)
                return false;
        return true;
    }));
    QElapsedTimer timer;
    timer.start();
    auto extra = open();
    ASSERT_TRUE(testsupport::waitUntil([&] { return extra->state() == QAbstractSocket::UnconnectedState; }));
    // Closed at once, not by the handshake's time.
    EXPECT_LT(timer.elapsed(), 5000);
    for (const auto& s : held)
        EXPECT_EQ(s->state(), QAbstractSocket::ConnectedState);
    // Room again: a page connects.
    held.clear();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        TestPage next(QStringLiteral("null"));
        return next.open(rig.access.webSocketPort, rig.tokenQuery());
    }));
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

} // namespace
