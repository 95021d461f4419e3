// The socket monitor on real sockets: a SUB socket (or a PUB socket) whose
// events libzmq publishes on an inproc endpoint, a PUB peer on 127.0.0.1.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <zmq.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>

#include "FeedsTestSupport.h"
#include "TestSupport.h"
#include "ZeroMqMonitor.h"

using testsupport::waitUntil;

namespace {

std::string lastEndpoint(void* socket)
{
    char endpoint[256] = {0};
    size_t size = sizeof endpoint;
    zmq_getsockopt(socket, ZMQ_LAST_ENDPOINT, endpoint, &size);
    return endpoint;
}

void closeSocket(void*& socket)
{
    if (socket) {
        const int zero = 0;
        zmq_setsockopt(socket, ZMQ_LINGER, &zero, sizeof zero);
        zmq_close(socket);
        socket = nullptr;
    }
}

// Keeps a loopback port bound without listening: connects to it are
// refused, and neither another listener nor a client's own source port
// (a TCP self-connect) can take it meanwhile.
class RefusingPort
{
public:
    RefusingPort() = default;
    ~RefusingPort() { release(); }
    // Port 0: one chosen by the system. False when the port is taken.
    bool bind(int port = 0)
    {
        release();
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int one = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            release();
            return false;
        }
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        return true;
    }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_port = 0;
    }
    int port() const { return m_port; }
    std::string endpoint() const { return "tcp://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_fd = -1;
    int m_port = 0;
};

int portOf(const std::string& endpoint)
{
    return std::stoi(endpoint.substr(endpoint.rfind(':') + 1));
}

// A context, a PUB peer bound on 127.0.0.1 and a SUB socket whose events go
// to a fresh inproc endpoint; the monitor's statuses are collected on the
// main thread.
class MonitorRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = zmq_ctx_new();
        pub = zmq_socket(context, ZMQ_PUB);
        ASSERT_EQ(zmq_bind(pub, "tcp://127.0.0.1:*"), 0);
        pubEndpoint = lastEndpoint(pub);
        sub = zmq_socket(context, ZMQ_SUB);
        endpoint = uniqueMonitorEndpoint();
        monitor = std::make_unique<CZeroMqMonitor>();
        QObject::connect(monitor.get(), &CZeroMqMonitor::zmqStatusSignal, &receiver,
                         [this](int status) {
                             statuses.append(status);
                             times.append(clock.elapsed());
                         });
        clock.start();
    }
    void TearDown() override
    {
        closeSocket(sub);
        closeSocket(pub);
        monitor.reset();
        if (context)
            zmq_ctx_term(context);
    }
    // Watches `socket` and waits until the monitor reads its events.
    void watch(void* socket)
    {
        ASSERT_EQ(zmq_socket_monitor(socket, endpoint.toUtf8().constData(), ZMQ_EVENT_ALL), 0);
        monitor->start(context, endpoint);
        ASSERT_TRUE(waitUntil([&] { return monitor->isMonitoring(); }));
    }
    int logLines(const char* event) const
    {
        return log.count(QStringLiteral("[CZeroMqMonitor] %1 event %2").arg(endpoint, QLatin1String(event)));
    }
    int countOf(int status) const { return static_cast<int>(statuses.count(status)); }
    // Each status with the time it reached the test (ms from the set-up),
    // for a failure's message.
    std::string trail() const
    {
        QStringList items;
        for (int i = 0; i < statuses.size(); ++i)
            items << QStringLiteral("%1@%2").arg(statuses.at(i)).arg(times.at(i));
        return items.join(QLatin1Char(' ')).toStdString();
    }

    LogCapture log{5};
    void* context = nullptr;
    void* pub = nullptr;
    void* sub = nullptr;
    std::string pubEndpoint;
    QString endpoint;
    std::unique_ptr<CZeroMqMonitor> monitor;
    QObject receiver;
    QList<int> statuses;
    QList<qint64> times;
    QElapsedTimer clock;
};

TEST_F(MonitorRig, ConnectReportsDelayedThenConnectedTwice)
{
    watch(sub);
    ASSERT_EQ(zmq_connect(sub, pubEndpoint.c_str()), 0);
    ASSERT_TRUE(waitUntil([&] { return statuses.size() >= 3; }));
    EXPECT_EQ(statuses.mid(0, 3), (QList<int>{2, 1, 1}));
    EXPECT_EQ(logLines("ZMQ_EVENT_CONNECT_DELAYED"), 1);
    EXPECT_EQ(logLines("ZMQ_EVENT_CONNECTED"), 1);
    EXPECT_EQ(logLines("ZMQ_EVENT_HANDSHAKE_SUCCEEDED"), 1);
}

TEST_F(MonitorRig, EveryRetryReportsThree)
{
    RefusingPort refusing;
    ASSERT_TRUE(refusing.bind());
    watch(sub);
    ASSERT_EQ(zmq_connect(sub, refusing.endpoint().c_str()), 0);
    ASSERT_TRUE(waitUntil([&] { return countOf(3) >= 5; }));
    closeSocket(sub);
    ASSERT_TRUE(monitor->stop());
    // One status per retry event, repeats never merged.
    ASSERT_TRUE(waitUntil([&] { return countOf(3) == logLines("ZMQ_EVENT_CONNECT_RETRIED"); }))
        << countOf(3) << " statuses, " << logLines("ZMQ_EVENT_CONNECT_RETRIED") << " lines";
    for (int s : statuses)
        EXPECT_TRUE(s == 2 || s == 3) << s;
}

TEST_F(MonitorRig, ListeningAndAcceptedOnlyLog)
{
    void* server = zmq_socket(context, ZMQ_PUB);
    watch(server);
    ASSERT_EQ(zmq_bind(server, "tcp://127.0.0.1:*"), 0);
    ASSERT_TRUE(waitUntil([&] { return logLines("ZMQ_EVENT_LISTENING") == 1; }));
    EXPECT_TRUE(statuses.isEmpty());

    ASSERT_EQ(zmq_connect(sub, lastEndpoint(server).c_str()), 0);
    ASSERT_TRUE(waitUntil([&] { return logLines("ZMQ_EVENT_HANDSHAKE_SUCCEEDED") == 1; }));
    EXPECT_EQ(logLines("ZMQ_EVENT_ACCEPTED"), 1);
    // Only the handshake maps to a status.
    ASSERT_TRUE(waitUntil([&] { return !statuses.isEmpty(); }));
    EXPECT_EQ(statuses, (QList<int>{1}));
    closeSocket(sub);
    monitor->stop();
    closeSocket(server);
}

TEST_F(MonitorRig, NullContextLogsAndStopsAtOnce)
{
    CZeroMqMonitor idle;
    const QString where = uniqueMonitorEndpoint();
    idle.start(nullptr, where);
    ASSERT_TRUE(waitUntil([&] {
        return log.count(QStringLiteral("[CZeroMqMonitor] _zmqMonitorFun(%1) m_pDataBusContext is null.").arg(where)) == 1;
    }));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(idle.stop());
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(idle.isMonitoring());
}

// Whatever the owner closes first, stopping the monitor returns promptly:
// the worker never waits for an event to notice the stop.
TEST_F(MonitorRig, StopIsBoundedInEveryTeardownOrder)
{
    enum Order { SocketFirst, MonitorFirst, ContextFirst, BeforeConnected, NeverStarted, DestructorOnly };
    const struct
    {
        Order order;
        const char* name;
    } rows[] = {
        {SocketFirst, "watched socket closed, then stop"},
        {MonitorFirst, "stop while the watched socket is open and quiet"},
        {ContextFirst, "context terminating, then stop"},
        {BeforeConnected, "stop right after start"},
        {NeverStarted, "stop without start"},
        {DestructorOnly, "destructor while monitoring"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        void* ctx = zmq_ctx_new();
        void* watched = zmq_socket(ctx, ZMQ_SUB);
        const QString where = uniqueMonitorEndpoint();
        ASSERT_EQ(zmq_socket_monitor(watched, where.toUtf8().constData(), ZMQ_EVENT_ALL), 0);
        ASSERT_EQ(zmq_connect(watched, pubEndpoint.c_str()), 0);
        auto mon = std::make_unique<CZeroMqMonitor>();
        if (row.order != NeverStarted)
            mon->start(ctx, where);
        if (row.order != BeforeConnected && row.order != NeverStarted)
            ASSERT_TRUE(waitUntil([&] { return mon->isMonitoring(); }));

        QElapsedTimer timer;
        timer.start();
        std::thread terminator;
        switch (row.order) {
        case SocketFirst:
            closeSocket(watched);
            EXPECT_TRUE(mon->stop());
            break;
        case MonitorFirst:
        case BeforeConnected:
        case NeverStarted:
            EXPECT_TRUE(mon->stop());
            closeSocket(watched);
            break;
        case ContextFirst:
            closeSocket(watched);
            // Termination waits for every socket, the monitor's included.
            terminator = std::thread([ctx] { zmq_ctx_term(ctx); });
            EXPECT_TRUE(waitUntil([&] { return !mon->isMonitoring(); }, 2000));
            EXPECT_TRUE(mon->stop());
            terminator.join();
            ctx = nullptr;
            break;
        case DestructorOnly:
            mon.reset();
            closeSocket(watched);
            break;
        }
        mon.reset();
        EXPECT_LT(timer.elapsed(), 1500);
        if (ctx)
            zmq_ctx_term(ctx);
    }
}

// A TCP listener on 127.0.0.1 that accepts and at once closes what comes
// in: a ZeroMQ peer of it reconnects again and again, each time with events.
class SlammingListener
{
public:
    SlammingListener()
    {
        m_fd = testsupport::boundLoopbackSocket(m_port);
        if (m_fd >= 0) {
            ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
            ::listen(m_fd, 16);
        }
    }
    ~SlammingListener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    std::string endpoint() const { return "tcp://127.0.0.1:" + std::to_string(m_port); }
    // Accepts and closes what waits; the connections so far.
    int accepted()
    {
        for (int fd; (fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK)) >= 0 || errno == EINTR;) {
            if (fd >= 0) {
                ::close(fd);
                ++m_accepted;
            }
        }
        return m_accepted;
    }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
    int m_accepted = 0;
};

// One message from a fresh PAIR to another over TCP on the context: it
// needs the context's I/O thread.
bool exchangeOn(void* context)
{
    void* bound = zmq_socket(context, ZMQ_PAIR);
    void* peer = zmq_socket(context, ZMQ_PAIR);
    bool ok = zmq_bind(bound, "tcp://127.0.0.1:*") == 0 && zmq_connect(peer, lastEndpoint(bound).c_str()) == 0
              && zmq_send(peer, "x", 1, ZMQ_DONTWAIT) == 1;
    char byte = 0;
    ok = ok && waitUntil([&] { return zmq_recv(bound, &byte, 1, ZMQ_DONTWAIT) == 1; }, 5000);
    closeSocket(peer);
    closeSocket(bound);
    return ok;
}

// Stopped while its socket is open and busy (the wrong order), the monitor
// must not leave the socket's events unread: libzmq would hang the
// context's I/O thread on the next one, and every later reconnect,
// exchange and close on the context with it.
TEST_F(MonitorRig, StoppedBeforeItsSocketClosesTheContextKeepsWorking)
{
    SlammingListener listener;
    watch(sub);
    ASSERT_EQ(zmq_connect(sub, listener.endpoint().c_str()), 0);
    ASSERT_TRUE(waitUntil([&] { return listener.accepted() >= 2 && !statuses.isEmpty(); }));
    EXPECT_TRUE(monitor->stop());
    EXPECT_EQ(log.count(QStringLiteral("[CZeroMqMonitor] CZeroMqMonitor(%1) stopped while its watched socket is open")
                            .arg(endpoint)),
              1);

    // Each reconnect after the stop comes with events no monitor reads.
    const int before = listener.accepted();
    EXPECT_TRUE(waitUntil([&] { return listener.accepted() >= before + 3; })) << listener.accepted() - before;
    EXPECT_TRUE(exchangeOn(context));
    closeSocket(sub);
    closeSocket(pub);
    QElapsedTimer timer;
    timer.start();
    monitor.reset();
    zmq_ctx_term(context);
    context = nullptr;
    EXPECT_LT(timer.elapsed(), 2000);
}

// libzmq reports about 20 events a second while the peer is away; the
// peer's return must not wait behind them.
TEST_F(MonitorRig, ReturnOfThePeerIsReportedWithinOneSecond)
{
    watch(sub);
    ASSERT_EQ(zmq_connect(sub, pubEndpoint.c_str()), 0);
    ASSERT_TRUE(waitUntil([&] { return countOf(1) >= 1; }));

    closeSocket(pub);  // the outage
    // The listener closes on libzmq's own thread, a moment later.
    RefusingPort away;
    const qint64 outage = clock.elapsed();
    int binds = 0;
    ASSERT_TRUE(waitUntil([&] { return ++binds && away.bind(portOf(pubEndpoint)); }, 5000));
    const qint64 bound = clock.elapsed();
    ASSERT_TRUE(waitUntil([&] { return countOf(3) >= 30; }, 15000))
        << countOf(3) << " retries; outage at " << outage << " ms, port bound at " << bound << " ms after " << binds
        << " attempts; statuses@ms: " << trail();

    away.release();
    pub = zmq_socket(context, ZMQ_PUB);
    ASSERT_EQ(zmq_bind(pub, pubEndpoint.c_str()), 0);
    QElapsedTimer back;
    back.start();
    const int connectedBefore = countOf(1);
    ASSERT_TRUE(waitUntil([&] { return countOf(1) > connectedBefore; }, 10000));
    EXPECT_LT(back.elapsed(), 1000);
}

// A service that stays away: libzmq retries some 6.5 times a second. The
// log keeps the change of state (the first event of each kind at INFO), a
// summary now and then, and the return; each retry only at TRACE. The
// statuses still come for every event.
TEST_F(MonitorRig, ALinkThatStaysDownLogsItsChangesAndSummariesNotEachRetry)
{
    monitor->setSummaryInterval(1000);
    RefusingPort refusing;
    ASSERT_TRUE(refusing.bind());
    watch(sub);
    QElapsedTimer down;
    down.start();
    ASSERT_EQ(zmq_connect(sub, refusing.endpoint().c_str()), 0);
    ASSERT_TRUE(waitUntil([&] { return countOf(3) >= 20 && down.elapsed() >= 2500; }, 20000)) << trail();
    const auto linesAt = [&](const char* level, const QString& needle) {
        int n = 0;
        for (const QString& line : log.text().split(QLatin1Char('\n')))
            n += line.contains(QStringLiteral(" %1 ").arg(QLatin1String(level))) && line.contains(needle) ? 1 : 0;
        return n;
    };
    const QString retried = QStringLiteral("%1 event ZMQ_EVENT_CONNECT_RETRIED").arg(endpoint);
    const QString summary = QStringLiteral("[CZeroMqMonitor] %1 still not connected: ").arg(endpoint);
    // Read once the statuses stop counting: the log lags the status by a line.
    closeSocket(sub);
    ASSERT_TRUE(monitor->stop());
    const int retries = countOf(3);
    EXPECT_EQ(linesAt("INFO", retried), 1);
    EXPECT_EQ(linesAt("INFO", QStringLiteral("%1 event ZMQ_EVENT_CONNECT_DELAYED").arg(endpoint)), 1);
    EXPECT_EQ(linesAt("TRACE", retried), retries - 1);
    const int summaries = linesAt("INFO", summary);
    EXPECT_GE(summaries, 1);
    EXPECT_LE(summaries, int(down.elapsed() / 1000) + 1);
    // What a level-3 log gets of the whole outage: a handful of lines, where
    // every retry wrote one before.
    int infoLines = 0;
    for (const QString& line : log.text().split(QLatin1Char('\n')))
        infoLines += line.contains(QLatin1String(" INFO ")) && line.contains(endpoint) ? 1 : 0;
    EXPECT_LE(infoLines, 4 + summaries) << log.text().toStdString();
    EXPECT_GE(retries, 20);
}

// Back after an outage: the return is said with the count of attempts, and
// the next outage is written at INFO again from its first event.
TEST_F(MonitorRig, TheReturnSumsTheOutageUpAndTheNextOutageIsLoggedAfresh)
{
    watch(sub);
    ASSERT_EQ(zmq_connect(sub, pubEndpoint.c_str()), 0);
    ASSERT_TRUE(waitUntil([&] { return countOf(1) >= 1; }));
    for (int outage = 1; outage <= 2; ++outage) {
        SCOPED_TRACE(outage);
        closeSocket(pub);
        RefusingPort away;
        ASSERT_TRUE(waitUntil([&] { return away.bind(portOf(pubEndpoint)); }, 5000));
        const int before = countOf(3);
        ASSERT_TRUE(waitUntil([&] { return countOf(3) >= before + 5; }, 15000)) << trail();
        away.release();
        pub = zmq_socket(context, ZMQ_PUB);
        ASSERT_EQ(zmq_bind(pub, pubEndpoint.c_str()), 0);
        ASSERT_TRUE(waitUntil([&] {
            return log.count(QStringLiteral("[CZeroMqMonitor] %1 connected after ").arg(endpoint)) == outage;
        }, 10000)) << trail();
        EXPECT_EQ(log.levelOf(QStringLiteral("%1 connected after ").arg(endpoint)), QStringLiteral("INFO"));
        int infoRetried = 0;
        for (const QString& line : log.text().split(QLatin1Char('\n')))
            infoRetried += line.contains(QLatin1String(" INFO ")) && line.contains(endpoint)
                                   && line.contains(QLatin1String("ZMQ_EVENT_CONNECT_RETRIED"))
                               ? 1
                               : 0;
        EXPECT_EQ(infoRetried, outage);
    }
}

} // namespace
