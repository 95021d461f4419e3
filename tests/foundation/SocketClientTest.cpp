#include "MsgPkg.h"
#include "SocketClient.h"
#include "TestSupport.h"
#include "ThreadStateRegistry.h"
#include "WindowId.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <future>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A listening socket on 127.0.0.1 with a port chosen by the system.
struct Listener
{
    int fd = -1;
    uint16_t port = 0;

    Listener()
    {
        fd = testsupport::boundLoopbackSocket(port);
        ::listen(fd, 4);
    }
    ~Listener()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int accept() { return ::accept(fd, nullptr, nullptr); }
};

QByteArray headerBytes(const STMsgPkg& pkg)
{
    return QByteArray::fromStdString(frameBytes(pkg)).left(kCommHeadSize);
}

TEST(FrameHeader, DefaultHeaderBytes)
{
    STMsgPkg pkg;
    EXPECT_EQ(headerBytes(pkg).toHex(),
              QByteArray("a8" "00000000" "0000" "00000000" "00000000" "4e" "02" "00000000"));
    EXPECT_TRUE(pkg.pkgbuf.empty());
}

TEST(FrameHeader, FillWritesLengthCommandAndRequestIdBigEndian)
{
    struct Case
    {
        uint32_t cmd;
        std::string body;
        uint32_t requestId;
        const char* hex;
    } cases[] = {
        {200000, "", 1, "a8" "00000015" "0000" "00030d40" "00000001" "4e" "02" "00000000"},
        {300001, std::string(10, 'x'), 0x01020304, "a8" "0000001f" "0000" "000493e1" "01020304" "4e" "02" "00000000"},
        {150001, std::string(70000, '\0'), 0xFFFFFFFF, "a8" "00011185" "0000" "000249f1" "ffffffff" "4e" "02" "00000000"},
    };
    for (const auto& c : cases) {
        STMsgPkg pkg;
        ASSERT_TRUE(fillMsgPkg(c.cmd, c.body, c.requestId, pkg));
        EXPECT_EQ(headerBytes(pkg).toHex(), QByteArray(c.hex)) << c.cmd;
        EXPECT_EQ(pkg.pkgbuf, c.body);
        // The record stays in host order; the body follows the header on the wire.
        // The header is packed: its fields are read into values first, as
        // the checks take references, which a packed field cannot give.
        const auto msgLen = pkg.head.msgLen;
        const auto cmd = pkg.head.cmd;
        const auto requestId = pkg.head.requestId;
        const auto result = pkg.head.result;
        EXPECT_EQ(msgLen, 21 + c.body.size());
        EXPECT_EQ(cmd, c.cmd);
        EXPECT_EQ(requestId, c.requestId);
        EXPECT_EQ(result, 'N');
        const std::string wire = frameBytes(pkg);
        EXPECT_EQ(wire.substr(kCommHeadSize), c.body);
        // The receiving side reads the same record back.
        const STCommHead back = readCommHead(wire.data());
        const auto backLen = back.msgLen;
        const auto backCmd = back.cmd;
        const auto backRequestId = back.requestId;
        EXPECT_EQ(backLen, msgLen);
        EXPECT_EQ(backCmd, c.cmd);
        EXPECT_EQ(backRequestId, c.requestId);
    }
}

TEST(SocketClient, NewClientHoldsNothing)
{
    CSocketClient c;
    EXPECT_FALSE(c.isConnected());
    EXPECT_TRUE(c.getLocalAddress().isEmpty());
    EXPECT_TRUE(c.isSameServer(QString(), 0));
    char b[4];
    EXPECT_LT(c.recvData(b, 4), 0);
    EXPECT_LT(c.sendData("x", 1), 0);
}

TEST(SocketClient, ConnectSendReceiveAndPeerClose)
{
    Listener server;
    CSocketClient c;
    ASSERT_TRUE(c.connectServer("127.0.0.1", server.port));
    EXPECT_TRUE(c.isConnected());
    EXPECT_EQ(c.getLocalAddress(), QString("127.0.0.1"));
    EXPECT_TRUE(c.isSameServer("127.0.0.1", server.port));
    EXPECT_TRUE(c.isSameServer("127.0.0.1", server.port + 0x10000)); // low 16 bits
    EXPECT_FALSE(c.isSameServer("127.0.0.2", server.port));

    const int peer = server.accept();
    ASSERT_GE(peer, 0);
    EXPECT_EQ(c.sendData("hello", 5), 5);
    char buf[16] = {};
    EXPECT_EQ(::recv(peer, buf, sizeof buf, 0), 5);
    EXPECT_EQ(std::string(buf, 5), "hello");

    ::send(peer, "abc", 3, 0);
    EXPECT_EQ(c.recvData(buf, sizeof buf), 3);
    EXPECT_EQ(c.recvData(buf, 0), 0);

    ::close(peer);
    EXPECT_EQ(c.recvData(buf, sizeof buf), 0); // peer closed
    EXPECT_TRUE(c.isConnected());             // the flag stays until closeSocket
    // Writing to a closed peer fails with an error instead of killing the
    // process with SIGPIPE (the second send hits the reset).
    int last = 1;
    for (int i = 0; i < 5 && last > 0; ++i) {
        last = c.sendData("x", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_LE(last, 0);
    EXPECT_EQ(c.lastError(), EPIPE);
    c.closeSocket();
    EXPECT_FALSE(c.isConnected());
}

TEST(SocketClient, RefusedAndMalformedAddressesFail)
{
    // A port held by a socket that does not listen: refused, and no other
    // test can take it meanwhile.
    uint16_t freePort = 0;
    const int held = testsupport::boundLoopbackSocket(freePort);
    ASSERT_GE(held, 0);
    CSocketClient c;
    EXPECT_FALSE(c.connectServer("127.0.0.1", freePort));
    EXPECT_EQ(c.lastError(), ECONNREFUSED);
    EXPECT_FALSE(c.isConnected());
    // No name lookup: a host name is not an address.
    EXPECT_FALSE(c.connectServer("localhost", freePort));
    EXPECT_FALSE(c.connectServer("", freePort));
    ::close(held);
}

// A listener whose accept queue is full and never accepted: the system
// drops further connection requests, so a connect waits.
struct SilentListener
{
    Listener listener;
    std::vector<int> fillers;
    SilentListener()
    {
        ::listen(listener.fd, 0);
        for (int i = 0; i < 4; ++i)
            fillers.push_back(testsupport::connectLoopback(listener.port, SOCK_NONBLOCK));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~SilentListener()
    {
        for (int fd : fillers)
            ::close(fd);
    }
};

TEST(SocketClient, ConnectEndsAtItsTimeOutOrWhenShutDown)
{
    SilentListener silent;
    CSocketClient c;
    c.setConnectTimeout(300);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.connectServer("127.0.0.1", silent.listener.port));
    EXPECT_EQ(c.lastError(), ETIMEDOUT);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_FALSE(c.isConnected());

    // A shut-down from another thread ends a connect long before its limit.
    c.setConnectTimeout(60000);
    auto pending = std::async(std::launch::async, [&c, &silent] {
        return c.connectServer("127.0.0.1", silent.listener.port);
    });
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    start = std::chrono::steady_clock::now();
    c.shutdownSocket();
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(pending.get());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A stop shuts the socket down and then waits for the worker: a connect the
// worker begins after the shut-down must fail too, until the owner closes.
TEST(SocketClient, AShutDownStaysInForceUntilTheOwnersClose)
{
    Listener server;
    CSocketClient c;
    c.shutdownSocket();
    EXPECT_FALSE(c.connectServer("127.0.0.1", server.port));
    EXPECT_EQ(c.lastError(), ECANCELED);
    EXPECT_FALSE(c.isConnected());
    c.closeSocket();
    ASSERT_TRUE(c.connectServer("127.0.0.1", server.port));
    const int peer = server.accept();
    // A shut-down of a live link: the read ends, the next connect fails.
    c.shutdownSocket();
    char b[4];
    EXPECT_EQ(c.recvData(b, sizeof b), 0);
    EXPECT_FALSE(c.connectServer("127.0.0.1", server.port));
    c.closeSocket();
    EXPECT_TRUE(c.connectServer("127.0.0.1", server.port));
    ::close(peer);
}

// A link worker connects and then reads, as every link does; a shut-down
// from another thread at any moment of that connect must end the worker and
// leave no live connection behind at the peer.
TEST(SocketClient, AShutDownRacingAConnectAlwaysWins)
{
    Listener server;
    ::listen(server.fd, 64);
    std::mt19937 rng(20261213);
    // Every connection the peer holds must read as closed.
    const auto allClosed = [&server](int round) {
        for (;;) {
            pollfd p{server.fd, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0)
                return true;
            const int peer = server.accept();
            pollfd q{peer, POLLIN, 0};
            const bool readable = ::poll(&q, 1, 2000) == 1;
            char b[4];
            const ssize_t n = readable ? ::recv(peer, b, sizeof b, 0) : 1;
            ::close(peer);
            if (n > 0 || !readable) {
                ADD_FAILURE() << "a connection stayed open, round " << round;
                return false;
            }
        }
    };
    int won = 0;
    // Longest delay before the shut-down, in µs: it follows the machine's
    // speed (a loaded one connects slower) so both sides keep being met.
    int longest = 300;
    int wonInBlock = 0;
    for (int round = 0; round < 400; ++round) {
        const int wonBefore = won;
        CSocketClient c;
        std::atomic<bool> go{false};
        auto worker = std::async(std::launch::async, [&c, &go, &server, &won] {
            while (!go.load()) {
            }
            if (!c.connectServer("127.0.0.1", server.port))
                return -1;
            ++won;
            char b[4];
            return c.recvData(b, sizeof b);
        });
        const auto delay = std::chrono::microseconds(rng() % longest);
        const auto start = std::chrono::steady_clock::now();
        go = true;
        while (std::chrono::steady_clock::now() - start < delay) {
        }
        c.shutdownSocket();
        const bool ended = worker.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
        if (!ended)
            c.closeSocket();  // lets the stuck worker go before failing
        ASSERT_TRUE(ended) << "the shut-down was lost, round " << round;
        EXPECT_LE(worker.get(), 0) << round;
        ASSERT_TRUE(allClosed(round));
        wonInBlock += won - wonBefore;
        if (round % 40 == 39) {
            if (wonInBlock == 0)
                longest = std::min(longest * 4, 100000);
            else if (wonInBlock == 40)
                longest = std::max(longest / 4, 10);
            wonInBlock = 0;
        }
    }
    // Both sides of the race were met: some connects completed first.
    EXPECT_GT(won, 0);
    EXPECT_LT(won, 400);
}

TEST(SocketClient, SendWritesTheWholeBufferToASlowReader)
{
    Listener server;
    CSocketClient c;
    ASSERT_TRUE(c.connectServer("127.0.0.1", server.port));
    const int peer = server.accept();
    // Far more than the socket buffers hold: the send waits for the reader.
    const std::string big(16 * 1024 * 1024, 'z');
    auto reader = std::async(std::launch::async, [peer] {
        std::size_t total = 0;
        char buf[65536];
        for (;;) {
            const ssize_t n = ::recv(peer, buf, sizeof buf, 0);
            if (n <= 0)
                return total;
            total += static_cast<std::size_t>(n);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    EXPECT_EQ(c.sendData(big.data(), static_cast<int>(big.size())), static_cast<int>(big.size()));
    c.closeSocket();
    EXPECT_EQ(reader.get(), big.size());
    ::close(peer);
}

TEST(SocketClient, ReceiveTimeOut)
{
    Listener server;
    CSocketClient c;
    c.setRecvTimeout(100);
    ASSERT_TRUE(c.connectServer("127.0.0.1", server.port));
    const int peer = server.accept();
    char buf[8];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_LT(c.recvData(buf, sizeof buf), 0);
    EXPECT_TRUE(c.lastError() == EAGAIN || c.lastError() == EWOULDBLOCK);
    // The kernel counts the time-out in ticks: well above nothing, not to the ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(75));
    ::close(peer);
}

TEST(SocketClient, ShutdownAndCloseWakeABlockedReceive)
{
    for (bool viaClose : {false, true}) {
        Listener server;
        CSocketClient c;
        ASSERT_TRUE(c.connectServer("127.0.0.1", server.port));
        const int peer = server.accept();
        auto blocked = std::async(std::launch::async, [&c] {
            char buf[8];
            return c.recvData(buf, sizeof buf);
        });
        EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        if (viaClose)
            c.closeSocket();
        else
            c.shutdownSocket();
        ASSERT_EQ(blocked.wait_for(std::chrono::seconds(2)), std::future_status::ready);
        EXPECT_LE(blocked.get(), 0);
        ::close(peer);
    }
}

TEST(SocketClient, ReconnectReplacesTheHeldSocket)
{
    Listener a, b;
    CSocketClient c;
    ASSERT_TRUE(c.connectServer("127.0.0.1", a.port));
    const int peerA = a.accept();
    ASSERT_TRUE(c.connectServer("127.0.0.1", b.port));
    const int peerB = b.accept();
    char buf[4];
    EXPECT_EQ(::recv(peerA, buf, sizeof buf, 0), 0); // the first link was closed
    EXPECT_EQ(c.sendData("ok", 2), 2);
    EXPECT_EQ(::recv(peerB, buf, sizeof buf, 0), 2);
    ::close(peerA);
    ::close(peerB);
}

TEST(ThreadStateRegistry, AllStartedNeedsSlotsZeroToThirteenAtZero)
{
    CThreadStateRegistry r;
    EXPECT_EQ(r.getState(3), -1);
    EXPECT_FALSE(r.isAllStarted());
    std::vector<std::thread> workers;
    for (int slot = 0; slot <= 13; ++slot)
        workers.emplace_back([&r, slot] { r.setState(slot, slot == 7 ? 1 : 0); });
    for (auto& w : workers)
        w.join();
    EXPECT_FALSE(r.isAllStarted()); // slot 7 reported another state
    r.setState(7, 0);
    EXPECT_TRUE(r.isAllStarted());
    r.setState(25, 3); // slots outside 0-13 do not matter
    EXPECT_TRUE(r.isAllStarted());
    EXPECT_EQ(r.getState(25), 3);
    EXPECT_EQ(CThreadStateRegistry::instance(), CThreadStateRegistry::instance());
}

TEST(WindowId, CountsFromOneAcrossThreads)
{
    EXPECT_EQ(nextWindowId(), 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i)
                nextWindowId();
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(nextWindowId(), 4002);
}

// View ids: their own sequence from 1000000, decimal texts, unique across
// threads, and drawing one never moves the window-id sequence.
TEST(WindowId, ViewIdsCountFromAMillionApartFromWindowIds)
{
    const int windowBefore = nextWindowId();
    const QString first = nextViewId();
    bool ok = false;
    const qint64 firstNumber = first.toLongLong(&ok);
    ASSERT_TRUE(ok) << first.toStdString();
    EXPECT_GE(firstNumber, 1000000);
    EXPECT_EQ(QString::number(firstNumber), first);
    std::vector<std::vector<QString>> drawn(4);
    std::vector<std::thread> threads;
    for (auto& ids : drawn)
        threads.emplace_back([&ids] {
            for (int i = 0; i < 1000; ++i)
                ids.push_back(nextViewId());
        });
    for (auto& t : threads)
        t.join();
    std::set<QString> all{first};
    for (const auto& ids : drawn)
        all.insert(ids.begin(), ids.end());
    EXPECT_EQ(all.size(), 4001u);
    EXPECT_EQ(nextViewId().toLongLong(), firstNumber + 4001);
    EXPECT_EQ(nextWindowId(), windowBefore + 1);
}

} // namespace
