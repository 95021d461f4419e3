// The k-line subscription client against the sandbox real-time publisher
// (XPUB on 127.0.0.1, so the tests wait for the client's subscriptions):
// heartbeats, refresh notices, the bar conversion, malformed messages, and
// the client's start and stop rules.
#include "KLineSubClient.h"
#include "KlineTestSupport.h"
#include "SandboxKline.h"
#include "SandboxKlineRealtime.h"
#include "SandboxTickPublisher.h"
#include "ZeroMqMonitor.h"

#include "Bar.h"
#include "LogCapture.h"
#include "RecordMetaTypes.h"
#include "TestSupport.h"

#include "market.pb.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <zmq.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using sandbox::SandboxBar;

namespace {

QString monitorEndpoint()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("inproc://kline_sub_test_monitor_%1").arg(counter.fetch_add(1));
}

SandboxBar bar(const std::string& symbol, const std::string& tradeTime, double close = 10)
{
    SandboxBar b;
    b.symbol = symbol;
    b.tradeTime = tradeTime;
    b.open = 9;
    b.high = 11;
    b.low = 8;
    b.close = close;
    b.volume = 42;
    return b;
}

class KlineSubClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerRecordMetaTypes();
        registerKlineMetaTypes();
        ASSERT_TRUE(publisher.start());
        context = zmq_ctx_new();
        client = std::make_unique<KLineSubClient>();
        QObject::connect(client.get(), &KLineSubClient::barSignal, &receiver,
                         [this](QVariant v) { bars.push_back(v.value<Bar>()); });
        QObject::connect(client.get(), &KLineSubClient::refreshSignal, &receiver,
                         [this](const MarketPROTO::ListRefreshData& r) { refreshes.push_back(r.ShortDebugString()); });
        client->setServerAddress(QStringLiteral("127.0.0.1"), publisher.port());
    }
    void TearDown() override
    {
        client.reset();
        monitors.clear();
        zmq_ctx_term(context);
    }

    // As the chart data provider does: the client, then the monitor that
    // reads its socket's events on the same endpoint (ZeroMQ holds the
    // socket's connection back until its events are read).
    bool startClient()
    {
        const QString endpoint = monitorEndpoint();
        if (!client->start(context, endpoint))
            return false;
        monitors.push_back(std::make_unique<CZeroMqMonitor>());
        return monitors.back()->start(context, endpoint);
    }

    bool startAndSubscribe(const QString& symbol, int resolution)
    {
        if (!startClient())
            return false;
        client->subKLine(symbol, resolution);
        const std::string topic = symbol.toStdString() + "_" + std::to_string(resolution);
        // The publisher may see a subscription before the client's loop
        // has written its line: both, so later line counts start after it.
        const QString line = QStringLiteral("sub_kline result:ok, topic=") + QString::fromStdString(topic);
        const bool ok = testsupport::waitUntil([&] {
            return publisher.subscriptionCount("ZMQHeart") == 1 && publisher.subscriptionCount("KLine_Refresh") == 1
                   && publisher.subscriptionCount(topic) == 1 && log.count(line, "kline") == 1;
        });
        if (!ok)
            ADD_FAILURE() << log.allText().toStdString();
        return ok;
    }

    // Publishes a marker bar after what was sent and waits for it: the bars
    // before it are those of the messages sent before.
    std::vector<Bar> barsUpToMarker()
    {
        realtime.publishBars("HSImain", MarketPROTO::Min1, {bar("MARK", "2023-05-04 09:00:00")});
        const bool marked = testsupport::waitUntil([&] { return !bars.empty() && bars.back().symbol == "MARK"; });
        EXPECT_TRUE(marked);
        std::vector<Bar> out(bars.begin(), marked ? bars.end() - 1 : bars.end());
        bars.clear();
        return out;
    }

    klinetest::ScopedTimeZone tz{"Asia/Hong_Kong"};
    LogCapture log;
    sandbox::SandboxTickPublisher publisher;
    sandbox::SandboxKlineRealtime realtime{publisher};
    void* context = nullptr;
    QObject receiver;
    std::vector<Bar> bars;
    std::vector<std::string> refreshes;
    std::vector<std::unique_ptr<CZeroMqMonitor>> monitors;
    std::unique_ptr<KLineSubClient> client;
};

TEST_F(KlineSubClientTest, BarsAreConvertedByTheirListsResolutionAndTimeText)
{
    ASSERT_TRUE(startAndSubscribe(QStringLiteral("HSImain"), MarketPROTO::Min1));
    const auto local = [](const char* t) {
        return static_cast<quint32>(QDateTime::fromString(t, "yyyy-MM-dd hh:mm:ss").toSecsSinceEpoch());
    };
    struct Row
    {
        const char* what;
        int resolution;
        std::vector<SandboxBar> sent;
        std::vector<std::tuple<int, const char*, quint32>> expected; // range, timeText, time
        const char* errorLine;
        int errorCount;
    };
    const Row rows[] = {
        {"minute bars keep their seconds in time and show 00",
         MarketPROTO::Min1,
         {bar("HSImain", "2023-05-04 09:31:27"), bar("HSImain", "2023-05-04 09:32:00"),
          bar("HSImain", "2023-05-04 09:33:00")},
         {{1, "2023-05-04 09:31:00", local("2023-05-04 09:31:27")},
          {1, "2023-05-04 09:32:00", local("2023-05-04 09:32:00")},
          {1, "2023-05-04 09:33:00", local("2023-05-04 09:33:00")}},
         nullptr, 0},
        {"a day bar with a time goes to 08:00", MarketPROTO::Day, {bar("HSImain", "2023-05-04 00:00:00")},
         {{6, "2023-05-04 08:00:00", local("2023-05-04 08:00:00")}}, nullptr, 0},
        {"a day bar with a date stays at midnight", MarketPROTO::Day, {bar("HSImain", "2023-05-04")},
         {{6, "2023-05-04", local("2023-05-04 00:00:00")}}, nullptr, 0},
        {"a week bar with a date", MarketPROTO::Week, {bar("HSImain", "2023-05-01")},
         {{7, "2023-05-01", local("2023-05-01 00:00:00")}}, nullptr, 0},
        {"60 minutes", MarketPROTO::Min60, {bar("HSImain", "2023-05-04 10:00:59")},
         {{5, "2023-05-04 10:00:00", local("2023-05-04 10:00:59")}}, nullptr, 0},
        {"minute bars with 10-character times are dropped silently", MarketPROTO::Min1,
         {bar("HSImain", "2023-05-04"), bar("HSImain", "2023-05-05")}, {}, "error.", 0},
        {"Sec15 bars are dropped with one line each", MarketPROTO::Sec15,
         {bar("HSImain", "2023-05-04 09:31:15"), bar("HSImain", "2023-05-04 09:31:30")}, {},
         "[KLineSubClient] _recieveMessage Resolution(9) error.", 2},
        {"a time text of another length", MarketPROTO::Min1, {bar("HSImain", "2023-05-04 09:31")}, {},
         "[KLineSubClient] _recieveMessage bar tradetime size(16) error.", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int before = row.errorLine ? log.count(row.errorLine, "kline") : 0;
        // The bars' size comes from the body, not from the topic.
        publisher.publish("HSImain_1", sandbox::barListBody(row.resolution, row.sent));
        const std::vector<Bar> got = barsUpToMarker();
        ASSERT_EQ(got.size(), row.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].range, std::get<0>(row.expected[i]));
            EXPECT_EQ(got[i].timeText, QString::fromLatin1(std::get<1>(row.expected[i])));
            EXPECT_EQ(got[i].time, std::get<2>(row.expected[i]));
            EXPECT_EQ(got[i].symbol, QStringLiteral("HSImain"));
            EXPECT_EQ(got[i].close, 10.0);
            EXPECT_EQ(got[i].volume, 42);
            EXPECT_EQ(got[i].preClose, 0.0);
        }
        if (row.errorLine)
            EXPECT_EQ(log.count(row.errorLine, "kline") - before, row.errorCount);
    }
}

TEST_F(KlineSubClientTest, HeartbeatsAreSilentRefreshesAlwaysSignalledMalformedMessagesDropped)
{
    ASSERT_TRUE(startAndSubscribe(QStringLiteral("HSImain"), MarketPROTO::Min1));
    const int linesBefore = log.text("kline").count('\n');
    const int published = publisher.publishedCount();
    realtime.setHeartbeatInterval(10);
    ASSERT_TRUE(testsupport::waitUntil([&] { return publisher.publishedCount() >= published + 5; }));
    realtime.setHeartbeatInterval(0);
    EXPECT_TRUE(barsUpToMarker().empty());
    EXPECT_EQ(log.text("kline").count('\n'), linesBefore); // the marker bar writes no line either

    realtime.publishRefresh({{"HSImain", {1, 2}}, {"CLmain", {5}}});
    publisher.publish("KLine_Refresh", std::string("\xFF\xFF\xFF", 3)); // does not decode
    ASSERT_TRUE(testsupport::waitUntil([&] { return refreshes.size() == 2; }));
    EXPECT_EQ(refreshes[0], R"(datas { symbol: "HSImain" resolution: 1 resolution: 2 } datas { symbol: "CLmain" resolution: 5 })");
    EXPECT_EQ(log.count("[KLineSubClient] receive refresh topic.", "kline"), 2);

    const std::string good = sandbox::barListBody(MarketPROTO::Min1, {bar("HSImain", "2023-05-04 09:31:00", 99)});
    publisher.publishRaw({"HSImain_1"});                       // one frame
    publisher.publishRaw({"HSImain_1", good, "third"});        // three frames
    publisher.publish("HSImain_1", std::string());             // empty body
    publisher.publish("HSImain_1", std::string("\x12\x7F", 2)); // does not decode
    publisher.publish("HSImain_1", std::string(1100000, 'x'));  // above the receive buffer
    publisher.publish("HSImain_1", good);
    const std::vector<Bar> got = barsUpToMarker();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].close, 99.0);
    EXPECT_EQ(log.count("[KLineSubClient] _recieveMessage recieve data error.", "kline"), 3);
    EXPECT_EQ(log.count("[KLineSubClient] _recieveMessage parse list bar data error, data length(2).", "kline"), 1);
    EXPECT_EQ(log.count("longer than the receive buffer(1048576)", "kline"), 1);
}

// A list cut short stops inside its last bar; proto3 leaves zero prices off
// the wire, so that bar arrives with some or all of its prices 0. No bar
// without its prices reaches the chart; the whole bars before it do.
TEST_F(KlineSubClientTest, BarsWithoutTheirPricesAreDroppedWithALine)
{
    ASSERT_TRUE(startAndSubscribe(QStringLiteral("HSImain"), MarketPROTO::Min1));
    const SandboxBar whole = bar("HSImain", "2023-05-04 09:31:00", 77);
    const SandboxBar last = bar("HSImain", "2023-05-04 09:32:00", 88);
    const std::string body = sandbox::barListBody(MarketPROTO::Min1, {whole, last});
    // Where the last bar's fields begin, and its symbol and time before its prices.
    const std::string lastBar = sandbox::barListBody(0, {last}).substr(2);
    const std::size_t lastStart = body.size() - lastBar.size();
    const std::size_t namedAndTimed = 2 + last.symbol.size() + 2 + last.tradeTime.size();
    SandboxBar noPrices = last;
    noPrices.open = noPrices.high = noPrices.low = noPrices.close = 0;
    struct Row
    {
        const char* what;
        std::string body;
        std::vector<double> closes; // of the bars that arrive
        const char* line;
    };
    const Row rows[] = {
        {"cut after the last bar's time", body.substr(0, lastStart + namedAndTimed), {77},
         "[KLineSubClient] _recieveMessage bar cut off dropped, symbol(HSImain) tradetime(2023-05-04 09:32:00)."},
        {"cut after the last bar's open", body.substr(0, lastStart + namedAndTimed + 9), {77},
         "[KLineSubClient] _recieveMessage bar cut off dropped, symbol(HSImain) tradetime(2023-05-04 09:32:00)."},
        {"a whole list keeps every bar", body, {77, 88}, nullptr},
        {"a whole bar with no price", sandbox::barListBody(MarketPROTO::Min1, {whole, noPrices}), {77},
         "[KLineSubClient] _recieveMessage bar without prices dropped, symbol(HSImain) tradetime(2023-05-04 09:32:00)."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int before = row.line ? log.count(row.line, "kline") : 0;
        publisher.publish("HSImain_1", row.body);
        const std::vector<Bar> got = barsUpToMarker();
        std::vector<double> closes;
        for (const Bar& b : got) {
            closes.push_back(b.close);
            EXPECT_NE(b.open, 0.0);
            EXPECT_NE(b.low, 0.0);
        }
        EXPECT_EQ(closes, row.closes);
        if (row.line)
            EXPECT_EQ(log.count(row.line, "kline") - before, 1);
    }
}

TEST_F(KlineSubClientTest, SubscriptionsQueuedWhileStoppedAreAppliedByTheNextLoop)
{
    client->subKLine(QStringLiteral("HHImain"), MarketPROTO::Min5);
    ASSERT_TRUE(startAndSubscribe(QStringLiteral("HSImain"), MarketPROTO::Day));
    EXPECT_TRUE(testsupport::waitUntil([&] { return publisher.subscriptionCount("HHImain_5") == 1; }));
    client->stop();
    EXPECT_FALSE(client->isRunning());
    EXPECT_TRUE(testsupport::waitUntil([&] { return publisher.subscriptionCount("HSImain_2") == 0; }));
    client->subKLine(QStringLiteral("CLmain"), MarketPROTO::Week);
    ASSERT_TRUE(startClient());
    EXPECT_TRUE(testsupport::waitUntil([&] { return publisher.subscriptionCount("CLmain_3") == 1; }));
    // Subscriptions of the closed socket are gone until asked again.
    EXPECT_EQ(publisher.subscriptionCount("HHImain_5"), 0);
    // The client logs its subscription after the publisher has seen it.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return log.count("[KLineSubClient] sub_kline result:ok, topic=CLmain_3", "kline") == 1; }));
    EXPECT_EQ(log.count("sub_kline topic=ZMQHeart success", "kline"), 2);
}

TEST_F(KlineSubClientTest, AWaitingLoopTakesASubscriptionAndAStopAtOnce)
{
    // An idle turn far longer than the waits below: only a wake brings the
    // subscription or ends the loop within them.
    client->setIdleSleepMs(300000);
    ASSERT_TRUE(startAndSubscribe(QStringLiteral("HSImain"), MarketPROTO::Min1));
    // Nothing is published: the loop is waiting (or about to) when these come.
    struct Asked
    {
        const char* symbol;
        int resolution;
        std::string topic;
    };
    for (const Asked& a : {Asked{"HHImain", MarketPROTO::Min5, "HHImain_5"}, Asked{"CLmain", MarketPROTO::Week, "CLmain_3"}}) {
        QThread::msleep(100);
        client->subKLine(QString::fromLatin1(a.symbol), a.resolution);
        EXPECT_TRUE(testsupport::waitUntil([&] { return publisher.subscriptionCount(a.topic) == 1; }, 3000)) << a.topic;
    }

    QThread::msleep(100);
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        client->stop();
        stopped.store(true);
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return stopped.load(); }, 3000));
    stopper.join();
    EXPECT_FALSE(client->isRunning());
}

TEST_F(KlineSubClientTest, StartRefusals)
{
    EXPECT_FALSE(client->start(nullptr, monitorEndpoint()));
    EXPECT_EQ(log.count("[KLineSubClient] initZmq error, contextSub is null.", "kline"), 1);

    // A monitor endpoint is bound once per context.
    const QString endpoint = monitorEndpoint();
    ASSERT_TRUE(client->start(context, endpoint));
    monitors.push_back(std::make_unique<CZeroMqMonitor>());
    monitors.back()->start(context, endpoint);
    KLineSubClient second;
    second.setServerAddress(QStringLiteral("127.0.0.1"), publisher.port());
    EXPECT_FALSE(second.start(context, endpoint));
    EXPECT_EQ(log.count("[KLineSubClient] initZmq zmq_socket_monitor error.", "kline"), 1);
    EXPECT_FALSE(second.isRunning());
    second.stop();

    // A stop right after the start ends the worker whatever it was doing.
    client->stop();
    ASSERT_TRUE(startClient());
    client->stop();
    EXPECT_FALSE(client->isRunning());
}

// The publisher's subscription handler replaced while it runs: the
// replacement waits for it, so the handler's owner may go once it returns.
// (The k-line publisher's handler ran on inside its destroyed owner when a
// client's unsubscriptions came during the fixture's teardown.)
TEST(SandboxPublisherHandler, ReplacingItWaitsForTheRunningCall)
{
    sandbox::SandboxTickPublisher publisher;
    ASSERT_TRUE(publisher.start());
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
    publisher.setSubscriptionHandler([&](const sandbox::SandboxTickPublisher::SubscriptionEvent&) {
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        finished = true;
    });
    void* context = zmq_ctx_new();
    void* subscriber = zmq_socket(context, ZMQ_SUB);
    const int linger = 0;
    zmq_setsockopt(subscriber, ZMQ_LINGER, &linger, sizeof linger);
    const std::string address = "tcp://127.0.0.1:" + std::to_string(publisher.port());
    ASSERT_EQ(zmq_connect(subscriber, address.c_str()), 0);
    zmq_setsockopt(subscriber, ZMQ_SUBSCRIBE, "HSImain_1", 9);
    ASSERT_TRUE(testsupport::waitUntil([&] { return entered.load(); }));
    publisher.setSubscriptionHandler(nullptr);
    EXPECT_TRUE(finished.load());
    zmq_close(subscriber);
    zmq_ctx_term(context);
}

} // namespace
