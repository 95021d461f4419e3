// The quote-feed client end to end against the sandbox feed on 127.0.0.1:
// line cutting over real reads, "error" lines, the reconnect timer, drops,
// and the subscription command lines with their resending after a
// reconnection.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LogCapture.h"
#include "NnsMdLineCutter.h"
#include "NnsMdReceiver.h"
#include "NnsMdSocket.h"
#include "NnsMdSubscribe.h"
#include "QuoteFeedTestSupport.h"
#include "SandboxQuoteFeed.h"
#include "TestSupport.h"
#include "ThreadUsage.h"

using namespace std::chrono_literals;
using quotefeedtest::RecordingSpi;
using sandbox::SandboxQuoteFeed;

namespace {

constexpr int kIntervalMs = 300;

NnsMdServerInfo serverAt(uint16_t port)
{
    NnsMdServerInfo info;
    std::strcpy(info.ip, "127.0.0.1");
    info.port = port;
    return info;
}

// A client connected to a feed that answers no subscriptions.
struct Link
{
    SandboxQuoteFeed feed;
    RecordingSpi spi;
    std::unique_ptr<NnsMdReceiver> client;

    explicit Link(bool answer = false)
    {
        feed.setAnswerSubscriptions(answer);
        EXPECT_TRUE(feed.start());
        NnsMdOptions options;
        options.reconnectIntervalMs = kIntervalMs;
        options.ringBytes = 1u << 20;
        client = std::make_unique<NnsMdReceiver>(options);
        const NnsMdServerInfo info = serverAt(feed.port());
        EXPECT_EQ(client->ConnectServer(&info, &spi), 0);
    }
    bool waitConnected(int count = 1)
    {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (spi.connects < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(2ms);
        return spi.connects >= count && feed.waitForOpenConnections(1);
    }
    // The client reports "connected" just before it marks its subscriptions
    // online and re-sends the held ones: a symbol opened and closed in between
    // is never sent, rightly. A probe's lines show the link is live; the
    // feed's record is cleared after them.
    bool waitLive()
    {
        subscribe("PROBE");
        if (!feed.waitForLine("open|TICKER_PROBE|TICKER_PROBE|mode|both|"))
            return false;
        unsubscribe("PROBE");
        if (!feed.waitForLine("close|TICKER_PROBE|"))
            return false;
        feed.clearReceived();
        return true;
    }
    void subscribe(const char* symbol)
    {
        char buffer[64] = {};
        std::strncpy(buffer, symbol, sizeof buffer - 1);
        char* list[] = {buffer};
        client->Subscribe(list, 1);
    }
    void unsubscribe(const char* symbol)
    {
        char buffer[64] = {};
        std::strncpy(buffer, symbol, sizeof buffer - 1);
        char* list[] = {buffer};
        client->UnSubscribe(list, 1);
    }
};

double lastPriceOf(const RecordingSpi& spi, size_t i)
{
    return spi.stocks().at(i).quoteInfo.lastPrice;
}

} // namespace

TEST(QuoteFeedLineCutter, CutsLinesWhateverTheChunks)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
    };
    const std::string longLine(NnsMdLineCutter::kCapacity + 100, 'x');
    const std::string fitting(NnsMdLineCutter::kCapacity - 1, 'y');
    const Case cases[] = {
        {"LF and CR LF", {"a|1|\r\nb|2|\nc|3|\r\n"}, {"a|1|", "b|2|", "c|3|"}},
        {"empty lines", {"\n\r\n\nz\n"}, {"", "", "", "z"}},
        {"split CR LF", {"abc\r", "\ndef\n"}, {"abc", "def"}},
        {"partial kept", {"ab", "c", "d\nef"}, {"abcd"}},
        {"over-long then good", {longLine.substr(0, 50000), longLine.substr(50000) + "\ngood\n"}, {"good"}},
        {"over-long in one chunk", {longLine + "\ngood\n"}, {"good"}},
        {"longest that fits", {fitting + "\nnext\n"}, {fitting, "next"}},
    };
    for (const Case& c : cases) {
        NnsMdLineCutter cutter;
        std::vector<std::string> got;
        auto onLine = [](void* context, const char* line, int length) {
            EXPECT_EQ(line[length], '\0');
            static_cast<std::vector<std::string>*>(context)->emplace_back(line, size_t(length));
        };
        for (const std::string& chunk : c.chunks)
            cutter.feed(chunk.data(), int(chunk.size()), onLine, &got);
        EXPECT_EQ(got, c.lines) << c.name;
    }
    // Many lines through a buffer that must compact on the way.
    NnsMdLineCutter cutter;
    std::vector<std::string> got;
    std::string all;
    for (int i = 0; i < 20000; ++i)
        all += "update|" + std::to_string(i) + "|3|1|\n";
    for (size_t at = 0; at < all.size(); at += 1500)
        cutter.feed(all.data() + at, int(std::min<size_t>(1500, all.size() - at)),
                    [](void* context, const char* line, int length) {
                        static_cast<std::vector<std::string>*>(context)->emplace_back(line, size_t(length));
                    },
                    &got);
    ASSERT_EQ(got.size(), 20000u);
    EXPECT_EQ(got[19999], "update|19999|3|1|");
}

TEST(QuoteFeedClient, LineCutAtEveryByteArrivesOnceAndWhole)
{
    Link link;
    ASSERT_TRUE(link.waitConnected());
    const std::string line = "update|00700|3|#|33|10:00:01|";
    for (size_t cut = 1; cut < line.size() + 1; ++cut) {
        std::string text = line;
        text.replace(text.find('#'), 1, std::to_string(cut));
        text += "\n";
        ASSERT_TRUE(link.feed.sendRawSplit(text, {cut}, 5ms));
    }
    ASSERT_TRUE(link.spi.waitForEvents(line.size()));
    for (size_t cut = 1; cut < line.size() + 1; ++cut)
        EXPECT_DOUBLE_EQ(lastPriceOf(link.spi, cut - 1), double(cut));
}

TEST(QuoteFeedClient, BurstsEmptyLinesAndOverLongLines)
{
    LogCapture log;
    Link link;
    ASSERT_TRUE(link.waitConnected());
    // Many lines per write, CR LF and LF, empty lines between.
    std::string burst;
    for (int i = 1; i <= 500; ++i)
        burst += "update|S" + std::to_string(i % 7) + "|3|" + std::to_string(i) + (i % 2 ? "|\r\n" : "|\n") + "\n";
    ASSERT_TRUE(link.feed.sendRaw(burst));
    ASSERT_TRUE(link.spi.waitForEvents(500));
    for (int i = 1; i <= 500; ++i)
        EXPECT_DOUBLE_EQ(lastPriceOf(link.spi, size_t(i - 1)), double(i));
    // A line beyond the line buffer is dropped; the next one arrives.
    std::string longLine = "update|LONG|3|1|" + std::string(100000, '9') + "|\nupdate|00700|3|7|\n";
    ASSERT_TRUE(link.feed.sendRaw(longLine));
    ASSERT_TRUE(link.spi.waitForEvents(501));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(link.spi.eventCount(), 501u);
    EXPECT_EQ(link.spi.events().back(), "stock 00700 1");
    EXPECT_EQ(log.count("line longer than 81919 bytes dropped"), 1);
}

TEST(QuoteFeedClient, ErrorLinesNeverReachTheParser)
{
    LogCapture log;
    Link link;
    ASSERT_TRUE(link.waitConnected());
    ASSERT_TRUE(link.feed.sendBurst({"error|00700|3|1|", "error", "update|error|3|2|", "update|00700|3|3|"}));
    ASSERT_TRUE(link.spi.waitForEvents(2));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(link.spi.events(), (std::vector<std::string>{"stock error 1", "stock 00700 1"}));
    EXPECT_EQ(log.count("[NnsMdReceiver] ProcessMessage, msg type is error, msg(error|00700|3|1|)."), 1);
    EXPECT_EQ(log.count("[NnsMdReceiver] ProcessMessage, msg type is error, msg(error)."), 1);
}

// The parser thread sleeps while it has nothing to parse, before the first
// connection and between lines (it once looked every millisecond), and each
// line wakes it: a line sent only after the one before was delivered arrives
// without a next line to push it.
TEST(QuoteFeedClient, IdleParserSleepsUntilALineWakesIt)
{
    const auto parser = [] { return threadusage::ofThread("NnsMdParser"); };
    // In this window the former polling slept hundreds of times, and still
    // dozens on a machine ten times slower; an idle parser sleeps on.
    const auto sleepsWhileIdle = [&] {
        const threadusage::Usage before = parser();
        std::this_thread::sleep_for(500ms);
        const threadusage::Usage after = parser();
        EXPECT_TRUE(before.found && after.found);
        return after.sleeps - before.sleeps;
    };
    {
        NnsMdReceiver unconnected;
        ASSERT_TRUE(testsupport::waitUntil([&] { return parser().found; }));
        EXPECT_LE(sleepsWhileIdle(), 5u) << "before the first connection";
    }
    Link link;
    ASSERT_TRUE(link.waitConnected());
    for (int i = 1; i <= 100; ++i) {
        ASSERT_TRUE(link.feed.sendBurst({"update|00700|3|" + std::to_string(i) + "|"}));
        ASSERT_TRUE(testsupport::waitUntil([&] { return link.spi.eventCount() >= size_t(i); })) << i;
    }
    EXPECT_LE(sleepsWhileIdle(), 5u) << "connected, between lines";
    EXPECT_DOUBLE_EQ(lastPriceOf(link.spi, 99), 100);
}

TEST(QuoteFeedClient, ServerDownIsTriedAtStartAndEveryInterval)
{
    struct TimedSpi : RecordingSpi
    {
        std::mutex mutex;
        std::vector<std::chrono::steady_clock::time_point> failures;
        void OnDisconnected(int reason) override
        {
            EXPECT_EQ(reason, -1);
            std::lock_guard<std::mutex> lock(mutex);
            failures.push_back(std::chrono::steady_clock::now());
            RecordingSpi::OnDisconnected(reason);
        }
    } spi;
    SandboxQuoteFeed feed;
    ASSERT_TRUE(feed.start());
    const uint16_t port = feed.port();
    feed.stop();  // nothing listens there now

    NnsMdOptions options;
    options.reconnectIntervalMs = kIntervalMs;
    options.ringBytes = 1u << 16;
    const auto start = std::chrono::steady_clock::now();
    {
        NnsMdReceiver client(options);
        const NnsMdServerInfo info = serverAt(port);
        ASSERT_EQ(client.ConnectServer(&info, &spi), 0);
        const auto until = start + 5s;
        while (spi.disconnects < 4 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(5ms);
    }
    std::lock_guard<std::mutex> lock(spi.mutex);
    ASSERT_GE(spi.failures.size(), 4u);
    using ms = std::chrono::milliseconds;
    EXPECT_LT(std::chrono::duration_cast<ms>(spi.failures[0] - start).count(), kIntervalMs / 2);
    for (size_t i = 1; i < spi.failures.size(); ++i) {
        // One report per attempt: the attempts keep their cadence from the
        // start, so the i-th report cannot come before the i-th interval. (The
        // gap between two reports may be short: a report delayed by a busy
        // machine is followed by the next attempt on time.)
        const auto sinceStart = std::chrono::duration_cast<ms>(spi.failures[i] - start).count();
        EXPECT_GE(sinceStart, static_cast<long long>(i) * kIntervalMs - 10) << i;
        const auto gap = std::chrono::duration_cast<ms>(spi.failures[i] - spi.failures[i - 1]).count();
        EXPECT_LT(gap, kIntervalMs * 3) << i;
    }
    EXPECT_EQ(spi.connects, 0);
    EXPECT_EQ(spi.eventCount(), 0u);
}

TEST(QuoteFeedClient, DropReconnectsAndResubscribesInSymbolOrder)
{
    Link link;
    ASSERT_TRUE(link.waitConnected());
    link.subscribe("HSIZ6");
    link.subscribe("00700");
    ASSERT_TRUE(link.feed.waitForReceived(4));
    link.feed.clearReceived();
    link.feed.dropConnections();
    ASSERT_TRUE(link.waitConnected(2));
    EXPECT_GE(link.spi.disconnects, 1);
    ASSERT_TRUE(link.feed.waitForReceived(4));
    EXPECT_EQ(link.feed.received(),
              (std::vector<std::string>{"open|00700|00700|mode|both|", "open|TICKER_00700|TICKER_00700|mode|both|",
                                        "open|HSIZ6|HSIZ6|mode|both|", "open|TICKER_HSIZ6|TICKER_HSIZ6|mode|both|"}));
    // Lines keep flowing on the new connection.
    ASSERT_TRUE(link.feed.sendBurst({"update|00700|3|9|"}));
    ASSERT_TRUE(link.spi.waitForEvents(1));
    EXPECT_DOUBLE_EQ(link.spi.stocks().back().quoteInfo.lastPrice, 9);
}

TEST(QuoteFeedSubscriptions, CommandLinesAndDoubles)
{
    Link link;
    ASSERT_TRUE(link.waitConnected());
    ASSERT_TRUE(link.waitLive());
    link.subscribe("00700");
    link.subscribe("00700");
    link.unsubscribe("00700");
    link.unsubscribe("00700");
    link.unsubscribe("NEVER");
    link.subscribe("");
    link.subscribe("HSIZ6");
    ASSERT_TRUE(link.feed.waitForReceived(6));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(link.feed.received(),
              (std::vector<std::string>{"open|00700|00700|mode|both|", "open|TICKER_00700|TICKER_00700|mode|both|",
                                        "close|00700|", "close|TICKER_00700|", "open|HSIZ6|HSIZ6|mode|both|",
                                        "open|TICKER_HSIZ6|TICKER_HSIZ6|mode|both|"}));
    EXPECT_EQ(link.client->subscriptions()->subscribed(), (std::set<std::string>{"HSIZ6"}));
}

TEST(QuoteFeedSubscriptions, RefusedSymbolsSendNothing)
{
    LogCapture log;
    Link link;
    ASSERT_TRUE(link.waitConnected());
    const std::string refused[] = {"A|B", "A\rB", "A\nB", std::string("A\x01", 2), std::string(113, 'S')};
    for (const std::string& s : refused)
        EXPECT_FALSE(link.client->subscriptions()->Subscribe(s)) << s.size();
    EXPECT_TRUE(link.client->subscriptions()->Subscribe(std::string(112, 'S')));
    ASSERT_TRUE(link.feed.waitForReceived(2));
    std::this_thread::sleep_for(50ms);
    const auto lines = link.feed.received();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "open|" + std::string(112, 'S') + "|" + std::string(112, 'S') + "|mode|both|");
    EXPECT_EQ(log.count("[NnsMdSubMgr] Subscribe, symbol refused:"), 5);
}

TEST(QuoteFeedSubscriptions, MadeBeforeTheFirstConnectAreSentOnConnect)
{
    SandboxQuoteFeed feed;
    feed.setAnswerSubscriptions(false);
    ASSERT_TRUE(feed.start());
    // The feed refuses until the client has been refused once, however
    // slowly either side runs: the refusal is in place once a connect is
    // refused, and it ends only when the test lifts it.
    feed.refuseFor(std::chrono::hours(1));
    const auto refuses = [&] {
        // A refused connect leaves the socket without a peer.
        const int fd = testsupport::connectLoopback(feed.port());
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        const bool refused = ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0;
        ::close(fd);
        return refused;
    };
    ASSERT_TRUE(testsupport::waitUntil(refuses));
    RecordingSpi spi;
    NnsMdOptions options;
    options.reconnectIntervalMs = kIntervalMs;
    options.ringBytes = 1u << 16;
    NnsMdReceiver client(options);
    const NnsMdServerInfo info = serverAt(feed.port());
    ASSERT_EQ(client.ConnectServer(&info, &spi), 0);
    char symbol[] = "00005";
    char* list[] = {symbol};
    client.Subscribe(list, 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return spi.disconnects >= 1; }));
    feed.refuseFor(0ms);
    ASSERT_TRUE(feed.waitForReceived(2, 5s));
    std::this_thread::sleep_for(100ms);
    EXPECT_GE(spi.disconnects, 1);
    EXPECT_EQ(feed.received(), (std::vector<std::string>{"open|00005|00005|mode|both|",
                                                         "open|TICKER_00005|TICKER_00005|mode|both|"}));
}

TEST(QuoteFeedClient, RestartOnTheSamePortIsFoundAgain)
{
    Link link(true);
    ASSERT_TRUE(link.waitConnected());
    link.subscribe("00700");
    ASSERT_TRUE(link.spi.waitForEvents(2));  // image and ticker
    const uint16_t port = link.feed.port();
    link.feed.stop();
    ASSERT_TRUE(link.feed.start(port));
    ASSERT_TRUE(link.waitConnected(2));
    ASSERT_TRUE(link.spi.waitForEvents(4));  // the image and ticker again, unasked
    const auto events = link.spi.events();
    EXPECT_EQ(events[2], "stock 00700 3");
    EXPECT_EQ(events[3], "numticker 00700");
}

TEST(QuoteFeedClient, AfterACloseNothingIsTriedOrSent)
{
    LogCapture log;
    Link link;
    ASSERT_TRUE(link.waitConnected());
    link.client->ping();
    ASSERT_TRUE(link.feed.waitForLine("PING|"));
    link.client->DisConnServer();
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (link.feed.openConnectionCount() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(2ms);
    EXPECT_EQ(link.feed.openConnectionCount(), 0);
    link.client->ping();
    std::this_thread::sleep_for(std::chrono::milliseconds(kIntervalMs * 3));
    EXPECT_EQ(link.feed.acceptedCount(), 1);  // no reconnection
    EXPECT_EQ(link.feed.received(), std::vector<std::string>{"PING|"});
    EXPECT_EQ(log.count("[NnsMdSockClient] SendLineMessage, send message but sock is not connected."), 1);
    EXPECT_EQ(log.count("[NnsMdSubMgr] ping."), 2);
}

namespace {

// A connect hook that closes its client, then holds the loop thread inside
// the hook until released.
struct ClosingHook
{
    NnsMdSockClient* client = nullptr;
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};

    static void onConnect(void* context, int, bool)
    {
        auto* hook = static_cast<ClosingHook*>(context);
        hook->client->close();
        hook->held = true;
        while (!hook->release.load())
            std::this_thread::sleep_for(1ms);
    }
};

} // namespace

// A hook may close the client on the loop thread; the owner then destroys
// it on its own. The event base is freed only after the loop has returned
// from the hook and ended.
TEST(QuoteFeedClient, CloseFromAHookKeepsTheLoopAliveUntilItEnds)
{
    SandboxQuoteFeed feed;
    ASSERT_TRUE(feed.start());
    ClosingHook hook;
    auto client = std::make_unique<NnsMdSockClient>("127.0.0.1", feed.port(), kIntervalMs);
    hook.client = client.get();
    client->context = &hook;
    client->onConnect = &ClosingHook::onConnect;
    ASSERT_EQ(client->open(), 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return hook.held.load(); }));

    std::atomic<bool> destroyed{false};
    std::thread owner([&] {
        client.reset();
        destroyed = true;
    });
    // Still inside the hook: nothing of the loop may be freed yet.
    EXPECT_FALSE(testsupport::waitUntil([&] { return destroyed.load(); }, 300));
    hook.release = true;
    EXPECT_TRUE(testsupport::waitUntil([&] { return destroyed.load(); }));
    owner.join();
}
