// The k-line query client against the sandbox k-line service (a ROUTER peer
// on 127.0.0.1): request envelope, bar order, accepted and refused reply
// ids, the second frame of today's bars, a reply above 2 MiB, a service that
// is down; and the bar time rules through the bytes entry point.
#include "KlineBars.h"
#include "KlineQueryClient.h"
#include "KlineTestSupport.h"
#include "SandboxKline.h"
#include "SandboxKlineService.h"

#include "LogCapture.h"
#include "TestSupport.h"

#include "market.pb.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>

using sandbox::SandboxKlineService;
using Script = sandbox::SandboxKlineService::Script;

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(10, 30, 0)); // a Tuesday

class KlineQueryClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service.setNow(kNow);
        ASSERT_TRUE(service.start());
        client.setClientId(QStringLiteral("WexoKY_History"));
        client.setReceiveTimeoutMs(2000);
        ASSERT_TRUE(client.init(QStringLiteral("127.0.0.1"), service.port()));
    }

    MarketPROTO::QueryKLineDataRequest history(int resolution, int dataSize)
    {
        MarketPROTO::QueryKLineDataRequest r;
        r.set_symbol("HSImain");
        r.set_resolution(resolution);
        r.set_endtime(kNow.toString("yyyy-MM-dd hh:mm:ss").toStdString());
        r.set_datasize(dataSize);
        r.set_instruction("QryData");
        return r;
    }

    klinetest::ScopedTimeZone tz{"Asia/Hong_Kong"};
    LogCapture log;
    SandboxKlineService service;
    KlineQueryClient client;
};

TEST_F(KlineQueryClientTest, HistoryBarsArriveInAscendingOrderAndTheEnvelopeCarriesTheRequest)
{
    QVector<Bar> bars;
    ASSERT_EQ(client.QrySymbolKlineData(history(MarketPROTO::Min1, 5), bars), 0);
    ASSERT_EQ(bars.size(), 5);
    // The service sends newest first; the client keeps ascending time.
    const QStringList expected = {"2024-03-05 10:26:00", "2024-03-05 10:27:00", "2024-03-05 10:28:00",
                                  "2024-03-05 10:29:00", "2024-03-05 10:30:00"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bars[i].timeText, expected[i]);
        EXPECT_EQ(bars[i].time, QDateTime::fromString(expected[i], "yyyy-MM-dd hh:mm:ss").toSecsSinceEpoch());
        EXPECT_EQ(bars[i].range, 1);
        EXPECT_EQ(bars[i].symbol, QStringLiteral("HSImain"));
    }
    EXPECT_EQ(log.count("QrySymbolKlineData response instruction(QryData), symbol(HSImain), resolution(1), "
                        "datasize(5), begintime(2024-03-05 10:26:00), endtime(2024-03-05 10:30:00)",
                        "kline"),
              1);

    // A second reply goes in front of what the vector holds.
    auto earlier = history(MarketPROTO::Min1, 2);
    earlier.set_endtime("2024-03-05 10:00:00");
    ASSERT_EQ(client.QrySymbolKlineData(earlier, bars), 0);
    ASSERT_EQ(bars.size(), 7);
    EXPECT_EQ(bars[0].timeText, QStringLiteral("2024-03-05 09:59:00"));
    EXPECT_EQ(bars[2].timeText, expected[0]);

    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].cmdId, 50010);
    EXPECT_EQ(requests[0].clientId, "WexoKY_History");
    MarketPROTO::QueryKLineDataRequest sent;
    ASSERT_TRUE(sent.ParseFromString(requests[0].business));
    EXPECT_EQ(sent.ShortDebugString(), history(MarketPROTO::Min1, 5).ShortDebugString());
}

// Bars of a symbol of the market lie around its price (as its quotes and
// ticks do), in the same shape; others around the generator's own level.
TEST_F(KlineQueryClientTest, BarsLieAroundTheMarketsPriceOfTheirSymbol)
{
    service.setBasePrices({{"HSImain", 24158}, {"00700", 319.8}});
    const struct
    {
        const char* symbol;
        double base;
    } cases[] = {{"HSImain", 24158}, {"00700", 319.8}, {"HHImain", sandbox::kBarBasePrice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        auto request = history(MarketPROTO::Min5, 60);
        request.set_symbol(c.symbol);
        QVector<Bar> bars;
        ASSERT_EQ(client.QrySymbolKlineData(request, bars), 0);
        ASSERT_EQ(bars.size(), 60);
        for (const Bar& b : bars) {
            EXPECT_NEAR(b.close, c.base, c.base * 0.04) << b.timeText.toStdString();
            EXPECT_LE(b.low, std::min(b.open, b.close));
            EXPECT_GE(b.high, std::max(b.open, b.close));
        }
    }
    // The shape is the symbol's own at any level: the day's bars of the
    // scaled symbol follow the unscaled ones.
    const auto plain = sandbox::generateBars("HSImain", MarketPROTO::Min60, kNow.addDays(-1), kNow);
    const auto scaled = sandbox::generateBars("HSImain", MarketPROTO::Min60, kNow.addDays(-1), kNow, 24158);
    ASSERT_EQ(plain.size(), scaled.size());
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_NEAR(scaled[i].close, plain[i].close * 24158 / sandbox::kBarBasePrice, 0.01);
}

TEST_F(KlineQueryClientTest, ReplyIdsAndFramesDecideWhatIsAdded)
{
    struct Row
    {
        const char* what;
        Script script;
        int result;
        int bars;
    };
    const Row rows[] = {
        {"50011 is accepted like 50010", {Script::WrongCmdId, 0, 50011}, 0, 3},
        {"another id adds nothing", {Script::WrongCmdId, 0, 50006}, 0, 0},
        {"a frame that is no Response adds nothing", {Script::Unparsable, 0, 0}, 0, 0},
        {"the error code is not examined", {Script::ErrorFrame, 0, 0}, 0, 0},
        {"an extra frame is read and dropped", {Script::ExtraFrame, 0, 0}, 0, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        service.pushScript(row.script);
        QVector<Bar> bars;
        EXPECT_EQ(client.QrySymbolKlineData(history(MarketPROTO::Min5, 3), bars), row.result);
        EXPECT_EQ(bars.size(), row.bars);
    }
    // Every reply was read whole: the socket still takes requests.
    QVector<Bar> bars;
    EXPECT_EQ(client.QrySymbolKlineData(history(MarketPROTO::Min5, 3), bars), 0);
    EXPECT_EQ(bars.size(), 3);
    EXPECT_EQ(log.count("Re-establish connection after disconnection"), 0);
}

TEST_F(KlineQueryClientTest, TodaysBarsComeInTheSecondFrame)
{
    MarketPROTO::SubKLineDataRequest today;
    today.set_symbol("HSImain");
    today.set_resolution(MarketPROTO::Min30);
    today.set_preday(-1);
    today.set_instruction("QryTodayData");
    QVector<Bar> bars(4); // emptied first
    ASSERT_EQ(client.QrySymbolPreBarData(today, bars), 0);
    // 09:00, 09:30, 10:00, 10:30 of the service's day.
    ASSERT_EQ(bars.size(), 4);
    EXPECT_EQ(bars.front().timeText, QStringLiteral("2024-03-05 09:00:00"));
    EXPECT_EQ(bars.back().timeText, QStringLiteral("2024-03-05 10:30:00"));
    EXPECT_EQ(bars.back().range, 4);
    EXPECT_EQ(service.requests().back().cmdId, 50006);

    // Without the second frame: -1 at once, no reconnect.
    service.pushScript({Script::DropFrame, 1, 0});
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(client.QrySymbolPreBarData(today, bars), -1);
    EXPECT_LT(timer.elapsed(), 1500);
    EXPECT_TRUE(bars.isEmpty());
    EXPECT_EQ(log.count("Re-establish connection after disconnection"), 0);
    // A first frame of another id: nothing read further, nothing added.
    service.pushScript({Script::WrongCmdId, 0, 50010});
    EXPECT_EQ(client.QrySymbolPreBarData(today, bars), 0);
    EXPECT_TRUE(bars.isEmpty());
    EXPECT_EQ(client.QrySymbolPreBarData(today, bars), 0);
    EXPECT_EQ(bars.size(), 4);
}

TEST_F(KlineQueryClientTest, AReplyAboveTwoMebibytesIsParsedWhole)
{
    service.pushScript({Script::BigReply, 0, 0});
    const auto request = history(MarketPROTO::Min1, 0);
    const std::vector<sandbox::SandboxBar> expected =
        sandbox::generateBars("HSImain", MarketPROTO::Min1, kNow.addDays(-130), kNow);
    ASSERT_GT(sandbox::barListBody(MarketPROTO::Min1, expected).size(), 2u * 1024 * 1024);
    QVector<Bar> bars;
    ASSERT_EQ(client.QrySymbolKlineData(request, bars), 0);
    ASSERT_EQ(bars.size(), static_cast<int>(expected.size()));
    EXPECT_EQ(bars.front().timeText.toStdString(), expected.front().tradeTime);
    EXPECT_EQ(bars.back().close, expected.back().close);
}

// A reply that comes after the client stopped waiting goes to the closed
// connection; the retry on the new one is answered as the first was (a
// scripted case stays scripted on a busy machine).
TEST_F(KlineQueryClientTest, ARetryAfterALateScriptedReplyGetsTheSameReply)
{
    KlineQueryClient late;
    late.setClientId(QStringLiteral("WexoKY_Late"));
    late.setReceiveTimeoutMs(1000);
    ASSERT_TRUE(late.init(QStringLiteral("127.0.0.1"), service.port()));
    // Another id: nothing added, where the unscripted answer adds three bars.
    service.pushScript({Script::WrongCmdId, 0, 50006});
    service.holdNextAnswers(1, 1500);
    QVector<Bar> bars;
    EXPECT_EQ(late.QrySymbolKlineData(history(MarketPROTO::Min5, 3), bars), 0);
    EXPECT_EQ(bars.size(), 0);
    EXPECT_GE(log.count("[KlineQueryClient] Re-establish connection after disconnection"), 1);
    EXPECT_GE(service.requestCount(), 2);

    // A new request on the connection that got the reply is answered anew.
    EXPECT_EQ(late.QrySymbolKlineData(history(MarketPROTO::Min5, 3), bars), 0);
    EXPECT_EQ(bars.size(), 3);
}

TEST(KlineQueryClientDown, ThreeFailedAttemptsWithReconnectsThenMinusOne)
{
    LogCapture log;
    SandboxKlineService service;
    service.pushScript({Script::Silence, 0, 0});
    service.pushScript({Script::Silence, 0, 0});
    service.pushScript({Script::Silence, 0, 0});
    ASSERT_TRUE(service.start());
    KlineQueryClient client;
    client.setClientId(QStringLiteral("XivzQA_QhpptGnubwqv"));
    client.setReceiveTimeoutMs(200);
    ASSERT_TRUE(client.init(QStringLiteral("127.0.0.1"), service.port()));
    MarketPROTO::QueryKLineDataRequest request;
    request.set_symbol("CLmain");
    request.set_resolution(MarketPROTO::Day);
    QVector<Bar> bars;
    EXPECT_EQ(client.QrySymbolKlineData(request, bars), -1);
    EXPECT_EQ(log.count("[KlineQueryClient] QrySymbolKlineData, recv error, symbol(CLmain), resolution(2)", "kline"),
              3);
    // A silent service is an outage: one warning when it stops answering,
    // the tries and their reconnects at Debug, no error, and no "connect
    // success" on a connection that brought no answer.
    const QString silent =
        QStringLiteral("[KlineQueryClient] ip(127.0.0.1) port(%1) not answering: no reply within 200 ms")
            .arg(service.port());
    EXPECT_EQ(log.count(silent), 1);
    EXPECT_EQ(log.levelOf(silent), QStringLiteral("WARN"));
    EXPECT_EQ(log.levelOf("[KlineQueryClient] QrySymbolKlineData, recv error", "kline"), QStringLiteral("DEBUG"));
    EXPECT_EQ(log.text("kline").count(QStringLiteral(" ERROR ")), 0);
    EXPECT_EQ(log.count("[KlineQueryClient] Re-establish connection after disconnection"), 3);
    EXPECT_EQ(log.levelOf("[KlineQueryClient] Re-establish connection after disconnection"), QStringLiteral("DEBUG"));
    EXPECT_EQ(log.count(QStringLiteral("connect success")), 0);
    EXPECT_EQ(service.requestCount(), 3);
    // Answered again: the fresh socket works, and one line says so.
    EXPECT_EQ(client.QrySymbolKlineData(request, bars), 0);
    EXPECT_EQ(log.count(QStringLiteral("[KlineQueryClient] connect success ip(127.0.0.1) port(%1): back after 3 failed "
                                       "requests")
                            .arg(service.port())),
              1);

    KlineQueryClient never;
    EXPECT_EQ(never.QrySymbolKlineData(request, bars), -1);
    MarketPROTO::SubKLineDataRequest today;
    today.set_symbol("CLmain");
    EXPECT_EQ(never.QrySymbolPreBarData(today, bars), -1);
    EXPECT_TRUE(bars.isEmpty());
    EXPECT_EQ(log.count("QrySymbolKlineData request instruction(), symbol(CLmain), resolution(0), preday(0)", "kline"),
              1);
}

// A service whose port refuses: "connect" succeeds without a peer, so the
// first query waits at most the connection wait and fails with one line for
// the outage; later queries fail at once with no line of their own and no
// "connect success"; a summary at most each summary interval; once the
// service listens on the port, the next query is answered and one line says
// it is back.
TEST(KlineQueryClientDown, ARefusedPortIsToldOnceAndItsReturnOnce)
{
    LogCapture log(3); // the shipped level
    testsupport::DeadPort dead(true);
    KlineQueryClient client;
    client.setClientId(QStringLiteral("WexoKY_History"));
    client.setReceiveTimeoutMs(2000);
    client.setOutageSummaryMs(300);
    ASSERT_TRUE(client.init(QStringLiteral("127.0.0.1"), dead.port));
    MarketPROTO::QueryKLineDataRequest request;
    request.set_symbol("HSImain");
    request.set_resolution(MarketPROTO::Day);
    request.set_datasize(3);
    QVector<Bar> bars;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(client.QrySymbolKlineData(request, bars), -1);
    EXPECT_LT(timer.elapsed(), 1900) << "one wait for a connection, not three receive time-outs";
    EXPECT_TRUE(client.unreachable());
    for (const qint64 end = timer.elapsed() + 1000; timer.elapsed() < end;) {
        QElapsedTimer one;
        one.start();
        EXPECT_EQ(client.QrySymbolKlineData(request, bars), -1);
        EXPECT_LT(one.elapsed(), 100);
        testsupport::waitUntil([&] { return one.elapsed() >= 50; }, 1000);
    }
    const QString away = QStringLiteral("[KlineQueryClient] ip(127.0.0.1) port(%1) not reachable: no connection").arg(dead.port);
    EXPECT_EQ(log.count(away), 1);
    EXPECT_EQ(log.levelOf(away), QStringLiteral("WARN"));
    EXPECT_GE(log.count(QStringLiteral("still not reachable")), 1);
    EXPECT_LE(log.count(QStringLiteral("still not reachable")), timer.elapsed() / 300 + 1);
    EXPECT_EQ(log.count(QStringLiteral("connect success")), 0);
    EXPECT_FALSE(log.allText().contains(QStringLiteral(" ERROR "))) << qPrintable(log.allText());
    EXPECT_EQ(log.text("kline").count(QStringLiteral("QrySymbolKlineData, send error")), 0);

    SandboxKlineService service;
    service.setNow(kNow);
    ASSERT_TRUE(service.start(dead.port));
    ASSERT_TRUE(testsupport::waitUntil([&] { return client.QrySymbolKlineData(request, bars) == 0; }));
    EXPECT_EQ(bars.size(), 3);
    EXPECT_FALSE(client.unreachable());
    EXPECT_EQ(log.count(QStringLiteral("[KlineQueryClient] connect success ip(127.0.0.1) port(%1): back after").arg(dead.port)), 1);
    EXPECT_EQ(log.count(QStringLiteral("connect success")), 1);
    EXPECT_EQ(log.count(away), 1);
    service.stop();
}

// A load-balancer answer without a k-line address: no "connect success"
// for an empty address, and a query fails at once instead of waiting out
// the receive time-out three times.
TEST(KlineQueryClientDown, NoAddressIsNotConnectedAndFailsAtOnce)
{
    const struct
    {
        const char* ip;
        int port;
    } cases[] = {{"", 0}, {"", 17005}, {"127.0.0.1", 0}, {"  ", 17005}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ip) + ":" + std::to_string(c.port));
        LogCapture log;
        KlineQueryClient client;
        client.setReceiveTimeoutMs(3000);
        EXPECT_FALSE(client.init(QString::fromLatin1(c.ip), c.port));
        MarketPROTO::QueryKLineDataRequest request;
        request.set_symbol("CLmain");
        request.set_resolution(MarketPROTO::Day);
        QVector<Bar> bars;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(client.QrySymbolKlineData(request, bars), -1);
        EXPECT_LT(timer.elapsed(), 2000);
        EXPECT_EQ(log.count(QStringLiteral("connect success")), 0);
        EXPECT_GE(log.count(QStringLiteral("[KlineQueryClient] no server address to connect to: ip(%1) port(%2)")
                                .arg(QString::fromLatin1(c.ip))
                                .arg(c.port)),
                  1);
        EXPECT_EQ(log.levelOf(QStringLiteral("no server address to connect to")), QStringLiteral("WARN"));
    }
}

// The time rules of the bars of a reply, through the bytes entry point.
TEST(KlineBarTimes, MinuteAndEightOClockRules)
{
    klinetest::ScopedTimeZone tz("Asia/Hong_Kong");
    struct Row
    {
        int resolution;
        const char* tradeTime;
        int range;
        const char* timeText;
        const char* time; // local, "" for 0
    };
    const Row rows[] = {
        {MarketPROTO::Min1, "2024-03-05 09:31:45", 1, "2024-03-05 09:31:00", "2024-03-05 09:31:00"},
        {MarketPROTO::Min60, "2024-03-05 10:00:00", 5, "2024-03-05 10:00:00", "2024-03-05 10:00:00"},
        {MarketPROTO::Day, "2024-03-05 00:00:00", 6, "2024-03-05 08:00:00", "2024-03-05 08:00:00"},
        {MarketPROTO::Week, "2024-03-04 17:45:10", 7, "2024-03-04 08:00:00", "2024-03-04 08:00:00"},
        {MarketPROTO::Month, "2024-03-05 09:31:45", 0, "2024-03-05 09:31:00", "2024-03-05 09:31:00"},
        {MarketPROTO::Min1, "2024-03-05", 1, "", ""},
        {MarketPROTO::Min1, "2024-13-45 99:99:99", 1, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tradeTime);
        MarketPROTO::ListBarData list;
        list.set_resolution(static_cast<MarketPROTO::Resolution>(row.resolution));
        MarketPROTO::BarData* b = list.add_bardata();
        b->set_symbol("HSImain");
        b->set_tradetime(row.tradeTime);
        b->set_open(1);
        b->set_close(2);
        b->set_volume(7);
        MarketPROTO::Response frame;
        frame.set_cmdid(50010);
        frame.set_errormsg(list.SerializeAsString());
        QVector<Bar> bars;
        ASSERT_TRUE(kline::decodeBarFrame(QByteArray::fromStdString(frame.SerializeAsString()), bars));
        ASSERT_EQ(bars.size(), 1);
        EXPECT_EQ(bars[0].range, row.range);
        EXPECT_EQ(bars[0].timeText, QString::fromLatin1(row.timeText));
        const QDateTime t = QDateTime::fromString(row.time, "yyyy-MM-dd hh:mm:ss");
        EXPECT_EQ(bars[0].time, t.isValid() ? t.toSecsSinceEpoch() : 0);
        EXPECT_EQ(bars[0].volume, 7);
        EXPECT_EQ(bars[0].preClose, 0.0);
    }
}

} // namespace

namespace {

// Bars of one reply across the zone's changes of offset convert exactly as
// one by one (the zone is asked once per hour only where that is safe).
TEST(KlineBarTimes, OffsetChangesInsideAReply)
{
    struct Row
    {
        const char* zone;
        QDate day;
    };
    const Row rows[] = {
        {"America/New_York", QDate(2024, 3, 10)}, {"America/New_York", QDate(2024, 11, 3)},
        {"Pacific/Chatham", QDate(2024, 4, 7)},   {"Pacific/Chatham", QDate(2024, 9, 29)},
        {"Australia/Lord_Howe", QDate(2024, 4, 7)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zone);
        klinetest::ScopedTimeZone tz(row.zone);
        MarketPROTO::ListBarData list;
        list.set_resolution(MarketPROTO::Min1);
        // From noon the day before to noon the day after, newest first.
        std::vector<std::pair<QDate, QTime>> sent;
        for (int minute = 36 * 60 - 1; minute >= -12 * 60; --minute) {
            const QDate day = row.day.addDays(minute < 0 ? -1 : minute / (24 * 60));
            const int m = ((minute % (24 * 60)) + 24 * 60) % (24 * 60);
            const QTime time(m / 60, m % 60, 30);
            sent.insert(sent.begin(), {day, time});
            list.add_bardata()->set_tradetime(
                (day.toString("yyyy-MM-dd") + " " + time.toString("hh:mm:ss")).toStdString());
        }
        MarketPROTO::Response frame;
        frame.set_cmdid(50010);
        frame.set_errormsg(list.SerializeAsString());
        QVector<Bar> bars;
        ASSERT_TRUE(kline::decodeBarFrame(QByteArray::fromStdString(frame.SerializeAsString()), bars));
        ASSERT_EQ(bars.size(), static_cast<int>(sent.size()));
        int compared = 0;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const QDateTime t(sent[i].first, sent[i].second);
            // Times the zone skips or repeats have no single answer.
            const QDateTime before(sent[i].first, sent[i].second.addSecs(-3600));
            const QDateTime after(sent[i].first, sent[i].second.addSecs(3600));
            if (!t.isValid() || t.time() != sent[i].second || before.offsetFromUtc() != after.offsetFromUtc()
                || sent[i].second.hour() == 0 || sent[i].second.hour() == 23)
                continue;
            ++compared;
            EXPECT_EQ(bars[static_cast<int>(i)].time, t.toSecsSinceEpoch() / 60 * 60)
                << t.toString(Qt::ISODate).toStdString();
        }
        EXPECT_GT(compared, 2400);
    }
}

} // namespace
