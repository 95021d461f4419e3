// The chart data provider against the sandbox k-line services and real
// SQLite files, with the clock and the time zone pinned.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <iostream>
#include <ctime>

#include "ChartResolution.h"
#include "ChartTestSupport.h"
#include "KLineSubClient.h"
#include "LogCapture.h"
#include "SandboxKlineService.h"
#include "SessionInfo.h"
#include "Sqlite3Client.h"
#include "Sqlite3TmpDataClient.h"
#include "TestSupport.h"
#include "TimeZoneScope.h"
#include "TradingViewInterface.h"
#include "market.pb.h"

namespace {

QDateTime local(int y, int mo, int d, int h, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}
quint32 secs(const QDateTime& dt) { return static_cast<quint32>(dt.toSecsSinceEpoch()); }

Bar bar(const QString& symbol, int range, quint32 t, double close = 10)
{
    Bar b;
    b.symbol = symbol;
    b.range = range;
    b.time = t;
    b.timeText = QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    b.open = b.high = b.low = b.close = close;
    b.volume = 1;
    return b;
}

// Wednesday 2021-03-03 10:30:00 local time.
class ProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        now = local(2021, 3, 3, 10, 30);
        ASSERT_TRUE(fast.start());
        ASSERT_TRUE(slow.start());
        fast.setNow(now);
        slow.setNow(now);
        LoadBalanceInfo info;
        info.klineFastIp = QStringLiteral("127.0.0.1");
        info.klineFastPort = fast.port();
        info.klineSlowIp = QStringLiteral("127.0.0.1");
        info.klineSlowPort = slow.port();
        CSessionInfo::instance()->setServerInfo(info);
        kline = std::make_unique<CSqlite3Client>(dir.path());
        scratch = std::make_unique<CSqlite3TmpDataClient>(dir.path());
        ASSERT_TRUE(kline->initDB());
        ASSERT_TRUE(scratch->initDB());
        provider = std::make_unique<TradingViewInterface>();
        provider->setClock([this] { return now; });
        provider->setDatabases(kline.get(), scratch.get());
        // The clients keep their own time-out: a shorter one made a slow
        // answer on a loaded machine a second request.
        provider->init();
        provider->saveTradeDataItem(makeItem(QStringLiteral("HSIZ6")));
    }
    void TearDown() override
    {
        provider.reset();
        CSessionInfo::instance()->reset();
    }
    int requestsOf(const sandbox::SandboxKlineService& s, int cmd) const
    {
        int n = 0;
        for (const auto& r : s.requests())
            n += r.cmdId == cmd;
        return n;
    }

    testsupport::TimeZoneScope zone{"Asia/Shanghai"};
    LogCapture log;
    QTemporaryDir dir;
    QDateTime now;
    sandbox::SandboxKlineService fast;
    sandbox::SandboxKlineService slow;
    std::unique_ptr<CSqlite3Client> kline;
    std::unique_ptr<CSqlite3TmpDataClient> scratch;
    std::unique_ptr<TradingViewInterface> provider;
};

TEST_F(ProviderTest, BoundaryBetweenHistoryAndToday)
{
    struct Case
    {
        QDateTime now;
        const char* exchange;
        const char* resolution;
        QDateTime expected;
    };
    const Case cases[] = {
        {local(2021, 3, 3, 5, 59, 59), "HKFE", "1", local(2021, 3, 2, 6)},
        {local(2021, 3, 3, 6, 0, 0), "HKFE", "1", local(2021, 3, 2, 6)},
        {local(2021, 3, 3, 6, 0, 1), "HKFE", "60", local(2021, 3, 3, 6)},
        {local(2021, 3, 3, 6, 0, 1), "HKFE", "1D", local(2021, 3, 2, 8)},
        {local(2021, 3, 3, 5, 0, 0), "HKFE", "1D", local(2021, 3, 1, 8)},
        {local(2021, 3, 3, 5, 0, 0), "HKFE", "1W", local(2021, 2, 24, 8)},
        {local(2021, 3, 3, 5, 0, 0), "USSE", "1", local(2021, 3, 2, 15)},
        {local(2021, 3, 3, 23, 0, 0), "USSE", "5", local(2021, 3, 2, 15)},
        {local(2021, 3, 3, 15, 0, 1), "USSE", "1D", local(2021, 3, 2, 9)},
        {local(2021, 3, 3, 15, 0, 0), "USSE", "1D", local(2021, 3, 1, 9)},
        {local(2021, 3, 3, 15, 0, 0), "USSE", "1W", local(2021, 2, 24, 9)},
    };
    for (const Case& c : cases) {
        now = c.now;
        EXPECT_EQ(provider->_getRealBarStartTime(c.resolution, c.exchange), secs(c.expected))
            << c.exchange << " " << c.resolution << " " << c.now.toString().toStdString();
    }
    EXPECT_EQ(provider->_getRealBarStartTime("1d", "HKFE"), 0xFFFFFFFFu);
}

TEST_F(ProviderTest, AnswersAlignPricescaleAndValidation)
{
    // Wednesday 2021-03-03 10:30:00 UTC.
    struct Align
    {
        const char* resolution;
        quint32 expected;
        bool ok;
    } aligns[] = {{"1", 1614767460u, true},   {"1D", 1615075200u, true}, {"1W", 1614816000u, true},
                  {"60", 1614769200u, true},  {"2", 1614767400u, false}, {"D", 1614767400u, false},
                  {"1d", 1614767400u, false}};
    for (const Align& a : aligns) {
        quint32 t = 1614767400u;
        EXPECT_EQ(alignBarEndTime(a.resolution, t), a.ok) << a.resolution;
        EXPECT_EQ(t, a.expected) << a.resolution;
    }

    const QJsonObject config = provider->onConfig();
    EXPECT_EQ(config.value("supports_search"), true);
    EXPECT_EQ(config.value("supports_time"), false);

    auto fractional = makeItem(QStringLiteral("ZB"), QStringLiteral("CBOT"), 2);
    fractional.securityInfo.is_converted_score = true;
    fractional.securityInfo.price_decimal = 2;
    fractional.securityInfo.price_multiplier = 0.25;
    provider->saveTradeDataItem(fractional);
    const QJsonObject zb = provider->onSymbols(QStringLiteral("ZB"));
    EXPECT_EQ(zb.value("pricescale").toDouble(), 400.0);
    EXPECT_EQ(zb.value("fractional"), true);
    const QJsonObject hsi = provider->onSymbols(QStringLiteral("HSIZ6"));
    EXPECT_EQ(hsi.value("pricescale"), 1); // empty spread table
    EXPECT_FALSE(hsi.contains("fractional"));
    // A stepped table (3 decimals below 0.25, 2 from there) takes its
    // finest unit, in which every price of the table is a whole count, for
    // the answer and for every caller alike; the answer carries the table.
    auto warrant = makeItem(QStringLiteral("13579"), QStringLiteral("SEHK"), 1);
    warrant.spreadTable.parse(QStringLiteral("0.25,0.001,0.5,0.005,10,0.01"), 0.01, -1);
    provider->saveTradeDataItem(warrant);
    const QJsonObject stepped = provider->onSymbols(QStringLiteral("13579"));
    EXPECT_EQ(stepped.value("pricescale"), 1000);
    EXPECT_EQ(TradingViewInterface::priceScale(warrant), 1000.0);
    EXPECT_EQ(stepped.value("ticks").toArray(),
              QJsonArray({QJsonArray{0.25, 0.001, 3}, QJsonArray{0.5, 0.005, 3}, QJsonArray{10, 0.01, 2}}));
    EXPECT_FALSE(zb.contains("ticks")); // a fraction quote's unit is its grid
    EXPECT_EQ(TradingViewInterface::priceScale(fractional), 400.0);
    const QJsonObject blanks = provider->onSymbols(QStringLiteral("   "));
    EXPECT_EQ(blanks.value("s").toString(), QStringLiteral("error"));
    EXPECT_EQ(blanks.value("errmsg").toString(), QStringLiteral("unknown_symbol    "));

    // Unknown symbol: an empty object; outside resolutions: no data.
    EXPECT_TRUE(provider->onHistory("NOPE", "1", 100, 200).isEmpty());
    for (const char* r : {"2", "D", "1d", ""}) {
        const QJsonObject o = provider->onHistory("HSIZ6", r, 100, 200);
        EXPECT_EQ(o.value("s").toString(), QStringLiteral("no_data")) << r;
        EXPECT_EQ(o.value("nextTime").toInt(), 0) << r;
    }
    EXPECT_EQ(fast.requestCount() + slow.requestCount(), 0);
}

TEST_F(ProviderTest, TodayFromTheFastServiceThenFromTheCache)
{
    const quint32 from = secs(local(2021, 3, 3, 9, 0));
    const quint32 to = secs(local(2021, 3, 3, 10, 29));
    const QJsonObject first = provider->onHistory("HSIZ6", "1", from, to);
    ASSERT_EQ(first.value("s").toString(), QStringLiteral("ok"));
    const QJsonArray t = first.value("t").toArray();
    ASSERT_GT(t.size(), 60);
    EXPECT_EQ(static_cast<quint32>(t.first().toInt()), from);
    for (int i = 1; i < t.size(); ++i)
        ASSERT_LT(t[i - 1].toInt(), t[i].toInt());
    EXPECT_EQ(requestsOf(fast, 50006), 1);
    // The same range again and a narrower one: the cache answers.
    EXPECT_EQ(provider->onHistory("HSIZ6", "1", from, to), first);
    EXPECT_EQ(provider->onHistory("HSIZ6", "1", from + 600, to).value("t").toArray().first().toInt(),
              static_cast<int>(from + 600));
    EXPECT_EQ(requestsOf(fast, 50006), 1);
    // The pages ask again every two seconds: an answer is no info line.
    EXPECT_EQ(log.levelOf(QStringLiteral("kline data, symbol(HSIZ6)"), "kline"), QStringLiteral("DEBUG"));
    // The served bars are in the scratch database under the page's text.
    Bar high, low;
    EXPECT_TRUE(provider->FindTheBarFromTheCache("HSIZ6", "1", from, to, high, low));
    EXPECT_GE(high.high, low.low);
    // An earlier start than the cache covers asks again.
    provider->onHistory("HSIZ6", "1", secs(local(2021, 3, 3, 6, 30)), to);
    EXPECT_EQ(requestsOf(fast, 50006), 2);
    // Nothing today for a symbol the service has nothing for after 06:00
    // (a Sunday): no data with nextTime = start, and not asked again.
    now = local(2021, 3, 7, 10, 30);
    fast.setNow(now);
    const quint32 sunday = secs(local(2021, 3, 7, 9, 0));
    const QJsonObject none = provider->onHistory("HSIZ6", "5", sunday, sunday + 3600);
    EXPECT_EQ(none.value("s").toString(), QStringLiteral("no_data"));
    EXPECT_EQ(static_cast<quint32>(none.value("nextTime").toInt()), sunday);
    const int asked = requestsOf(fast, 50006);
    provider->onHistory("HSIZ6", "5", sunday, sunday + 3600);
    EXPECT_EQ(requestsOf(fast, 50006), asked);
}

TEST_F(ProviderTest, HistoryFromTheDatabaseOrTheSlowService)
{
    // The database covers Monday's day bars: no service is asked.
    const quint32 mon = secs(local(2021, 2, 22, 0));
    QVector<Bar> stored{bar("HSIZ6", 6, mon, 1), bar("HSIZ6", 6, mon + 86400, 2)};
    ASSERT_TRUE(kline->wirteKlineData(2, "HSIZ6", stored));
    ASSERT_TRUE(kline->writeKlineDataTime(2, "HSIZ6", stored));
    QVector<Bar> bars;
    quint32 next = 0;
    ASSERT_TRUE(provider->_getHistoryBarData("HSIZ6", "1D", mon, mon + 86400, bars, next));
    EXPECT_EQ(bars.size(), 2);
    EXPECT_EQ(next, mon);
    EXPECT_EQ(slow.requestCount(), 0);

    // Not covered: the slow service, cut at the boundary, nextTime = from.
    bars.clear();
    const quint32 from = secs(local(2021, 3, 1, 9, 0));
    const quint32 to = secs(local(2021, 3, 3, 10, 0));
    ASSERT_TRUE(provider->_getHistoryBarData("HSIZ6", "60", from, to, bars, next));
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_LE(bars.last().time, secs(local(2021, 3, 3, 6, 0)));
    EXPECT_EQ(bars.first().time, from);
    EXPECT_EQ(next, from);
    EXPECT_EQ(requestsOf(slow, 50010), 1);

    // Nothing in the range (a weekend) but a bar before it: true, no bars,
    // nextTime = that bar's time (Friday's last hour bar).
    bars.clear();
    const quint32 sat = secs(local(2021, 2, 27, 9, 0));
    ASSERT_TRUE(provider->_getHistoryBarData("HSIZ6", "60", sat, sat + 7200, bars, next));
    EXPECT_TRUE(bars.isEmpty());
    EXPECT_EQ(next, secs(local(2021, 2, 26, 15, 0)));
    EXPECT_EQ(requestsOf(slow, 50010), 3);

    // The whole answer: history and today merged without a duplicate time.
    const QJsonObject both = provider->onHistory("HSIZ6", "60", from, secs(local(2021, 3, 3, 10, 0)));
    const QJsonArray t = both.value("t").toArray();
    ASSERT_GT(t.size(), 3);
    for (int i = 1; i < t.size(); ++i)
        ASSERT_LT(t[i - 1].toInt(), t[i].toInt());
    EXPECT_EQ(t.last().toInt(), static_cast<int>(secs(local(2021, 3, 3, 10, 0))));
}

TEST_F(ProviderTest, DelayedModeStartsAQuarterEarlierFlooredAtOne)
{
    provider->setQuoteMode(1);
    const quint32 from = secs(local(2021, 3, 1, 10, 0));
    provider->onHistory("HSIZ6", "1", from, from + 600);
    // HSIZ6 is an HKFE future: not moved.
    MarketPROTO::QueryKLineDataRequest q;
    ASSERT_TRUE(q.ParseFromString(slow.requests().back().business));
    EXPECT_EQ(q.begintime(), "2021-03-01 10:00:00");
    provider->saveTradeDataItem(makeItem(QStringLiteral("700"), QStringLiteral("SEHK"), 1));
    provider->onHistory("700", "1", from, from + 600);
    ASSERT_TRUE(q.ParseFromString(slow.requests().back().business));
    EXPECT_EQ(q.begintime(), "2021-03-01 09:45:00");
    // A start below the quarter floors at 1 s instead of wrapping around.
    provider->onHistory("700", "1D", 500, secs(local(2021, 2, 1, 0)));
    ASSERT_TRUE(q.ParseFromString(slow.requests().front().business) || true);
    bool sawFloor = false;
    for (const auto& r : slow.requests()) {
        MarketPROTO::QueryKLineDataRequest x;
        if (x.ParseFromString(r.business) && x.begintime() == "1970-01-01 08:00:01")
            sawFloor = true;
    }
    EXPECT_TRUE(sawFloor);
}

TEST_F(ProviderTest, CacheMergeTrimAndLastPricePatch)
{
    QVector<Bar> many;
    const quint32 base = secs(local(2021, 3, 1, 0));
    for (int i = 0; i < 7000; ++i)
        many.append(bar("HSIZ6", 1, base + 60u * i, i));
    ASSERT_TRUE(provider->_insertCacheBarData("1", many, base, false));
    BarCache e = provider->cacheEntry("1", "HSIZ6");
    ASSERT_EQ(e.bars.size(), 6000);
    EXPECT_EQ(e.bars.first().time, base + 60u * 1000);
    // Full: an older bar is ignored, a newer one drops the oldest.
    provider->_insertCacheBarData("1", {bar("HSIZ6", 1, base, -1), bar("HSIZ6", 1, base + 60u * 7000, 7000)}, base, false);
    e = provider->cacheEntry("1", "HSIZ6");
    EXPECT_EQ(e.bars.size(), 6000);
    EXPECT_EQ(e.bars.first().time, base + 60u * 1001);
    EXPECT_EQ(e.bars.last().close, 7000);
    EXPECT_FALSE(provider->_insertCacheBarData("1", {}, base, false));

    // Not full: a cached time stays unchanged, an older bar goes in front.
    const quint32 t0 = secs(local(2021, 3, 3, 10, 0));
    provider->_insertCacheBarData("5", {bar("HK1", 2, t0, 1), bar("HK1", 2, t0 + 300, 2)}, t0, false);
    provider->_insertCacheBarData("5", {bar("HK1", 2, t0 - 300, 0), bar("HK1", 2, t0, 99)}, t0 - 300, false);
    e = provider->cacheEntry("5", "HK1");
    ASSERT_EQ(e.bars.size(), 3);
    EXPECT_EQ(e.bars[0].time, t0 - 300);
    EXPECT_EQ(e.bars[1].close, 1);
    EXPECT_EQ(e.startTime, t0 - 300);
    QVector<Bar> one{e.bars[1]};
    EXPECT_TRUE(provider->_addPreviousCacheBar("HK1", "5", one));
    EXPECT_EQ(one.first().time, t0 - 300);
    QVector<Bar> firstOnly{e.bars[0]};
    EXPECT_FALSE(provider->_addPreviousCacheBar("HK1", "5", firstOnly));

    // Last price: patched on the bar after the quote's minute only.
    provider->_insertCacheBarData("1", {bar("HK1", 1, t0, 1), bar("HK1", 1, t0 + 60, 2)}, t0, false);
    now = local(2021, 3, 3, 10, 0, 30);
    market_quote::BaseQuotData quote;
    quote.lastPrice = 101.5;
    provider->onBaseQuotData("HK1", quote);
    bool need = true;
    QVector<Bar> sel = provider->_getCacheBarData("1", "HK1", t0, t0 + 60, need);
    ASSERT_EQ(sel.size(), 2);
    EXPECT_FALSE(need);
    EXPECT_EQ(sel.last().close, 101.5);
    sel = provider->_getCacheBarData("1", "HK1", t0, t0, need);
    EXPECT_EQ(sel.last().close, 1);
    EXPECT_EQ(provider->cacheEntry("1", "HK1").bars.last().close, 2);
    quote.lastPrice = 0;
    provider->onBaseQuotData("HK1", quote);
    EXPECT_EQ(provider->_getCacheBarData("1", "HK1", t0, t0 + 60, need).last().close, 2);
}

// Three minutes of trades on an injected clock: each minute's trades make
// one bar whose close is its last trade, a new minute starts a new bar, and
// what the history answer gives every chart of the symbol is that.
TEST_F(ProviderTest, TradesRollTheLiveBarEveryPeriod)
{
    const quint32 m27 = secs(local(2021, 3, 3, 10, 27));
    ASSERT_TRUE(provider->_insertCacheBarData("1", {bar("HSIZ6", 1, m27, 24290)}, m27, false));
    ASSERT_TRUE(provider->_insertCacheBarData("5", {bar("HSIZ6", 2, m27 - 120, 24290)}, m27 - 120, false));
    struct Tick
    {
        int minute, second;
        qint64 dayVolume;
        double price;
    };
    // The first quote only sets where the day volume stands; a quote whose
    // volume did not rise (a snapshot) is no trade and moves no bar.
    const Tick ticks[] = {
        {28, 1, 1000, 24999}, {28, 10, 1010, 24300}, {28, 40, 1015, 24310}, {28, 59, 1020, 24295},
        {29, 0, 1030, 24301}, {29, 30, 1030, 99999}, {29, 58, 1041, 24289},
        {30, 0, 1050, 24305}, {30, 20, 1052, 24300},
    };
    for (const Tick& t : ticks) {
        now = local(2021, 3, 3, 10, t.minute, t.second);
        market_quote::BaseQuotData quote;
        quote.lastPrice = t.price;
        quote.volume = t.dayVolume;
        provider->onBaseQuotData("HSIZ6", quote);
    }
    const QJsonObject a = provider->onHistory("HSIZ6", "1", m27 + 60, secs(now));
    ASSERT_EQ(a.value("s").toString(), "ok") << QJsonDocument(a).toJson().toStdString();
    const QJsonArray t = a.value("t").toArray();
    ASSERT_EQ(t.size(), 3);
    const double want[3][5] = {
        // open, high, low, close, volume
        {24300, 24310, 24295, 24295, 20},
        {24301, 24301, 24289, 24289, 21},
        {24305, 24305, 24300, 24300, 11},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<quint32>(t[i].toInt()), m27 + 60u * (i + 1));
        EXPECT_EQ(a.value("o").toArray()[i].toDouble(), want[i][0]);
        EXPECT_EQ(a.value("h").toArray()[i].toDouble(), want[i][1]);
        EXPECT_EQ(a.value("l").toArray()[i].toDouble(), want[i][2]);
        EXPECT_EQ(a.value("c").toArray()[i].toDouble(), want[i][3]);
        EXPECT_EQ(a.value("v").toArray()[i].toInteger(), static_cast<qint64>(want[i][4]));
    }
    // The five-minute bar of 10:25 holds all of them.
    const BarCache five = provider->cacheEntry("5", "HSIZ6");
    ASSERT_EQ(five.bars.size(), 2);
    EXPECT_EQ(five.bars.last().time, secs(local(2021, 3, 3, 10, 30)));
    EXPECT_EQ(five.bars[0].close, 24289);
    EXPECT_EQ(five.bars.last().close, 24300);

    // Delayed quotes move no bar (they belong a quarter of an hour back);
    // an HKFE future's quotes are never delayed.
    provider->setQuoteMode(1);
    provider->saveTradeDataItem(makeItem(QStringLiteral("00700"), QStringLiteral("SEHK"), 1));
    provider->saveTradeDataItem(makeItem(QStringLiteral("HHIZ6"), QStringLiteral("HKFE"), 2));
    for (const char* symbol : {"00700", "HHIZ6"})
        ASSERT_TRUE(provider->_insertCacheBarData("1", {bar(symbol, 1, m27, 300)}, m27, false));
    for (int i = 0; i < 2; ++i) {
        now = local(2021, 3, 3, 10, 31, 10 * i);
        market_quote::BaseQuotData quote;
        quote.lastPrice = 301 + i;
        quote.volume = 100 + i;
        provider->onBaseQuotData("00700", quote);
        provider->onBaseQuotData("HHIZ6", quote);
    }
    EXPECT_EQ(provider->cacheEntry("1", "00700").bars.size(), 1);
    ASSERT_EQ(provider->cacheEntry("1", "HHIZ6").bars.size(), 2);
    EXPECT_EQ(provider->cacheEntry("1", "HHIZ6").bars.last().close, 302);
    provider->setQuoteMode(0);

    // A pushed snapshot of the forming bar keeps the last trade as its close.
    Bar pushed = bar("HSIZ6", 1, m27 + 180, 24350);
    pushed.high = 24350;
    pushed.low = 24280;
    provider->onBarData(QVariant::fromValue(pushed));
    const Bar last = provider->cacheEntry("1", "HSIZ6").bars.last();
    EXPECT_EQ(last.close, 24300);
    EXPECT_EQ(last.high, 24350);
    EXPECT_EQ(last.low, 24280);
}

// A push is a snapshot of the forming bar: merged into what the cache held
// of the same bar, its high never falls and its low never rises; a new
// period starts from the push alone, an older one changes nothing.
TEST_F(ProviderTest, APushedSnapshotNeverShrinksTheFormingBar)
{
    const quint32 t = secs(local(2021, 3, 3, 10, 25));
    struct Ohlcv
    {
        double o, h, l, c;
        qint64 v;
    };
    const auto make = [](quint32 time, const Ohlcv& x) {
        Bar b = bar("HSIZ6", 1, time);
        b.open = x.o;
        b.high = x.h;
        b.low = x.l;
        b.close = x.c;
        b.volume = x.v;
        return b;
    };
    const struct
    {
        const char* name;
        Ohlcv held;
        int pushedAfter; // seconds after the held bar's start: a push carries its bar's start
        Ohlcv pushed;
        int bars;
        Ohlcv want;
    } cases[] = {
        {"a narrower snapshot keeps the held extremes", {100, 110, 90, 105, 70}, 0, {100, 108, 95, 103, 60}, 1,
         {100, 110, 90, 103, 70}},
        {"a wider snapshot widens the bar", {100, 105, 98, 101, 50}, 0, {100, 112, 88, 109, 55}, 1,
         {100, 112, 88, 109, 55}},
        {"the service's open, held inside the bar", {100, 104, 99, 101, 5}, 0, {97, 103, 97, 102, 9}, 1,
         {97, 104, 97, 102, 9}},
        {"a new period starts from the push alone", {100, 110, 90, 105, 70}, 60, {104, 106, 103, 105, 3}, 2,
         {104, 106, 103, 105, 3}},
        {"an older period changes nothing", {100, 110, 90, 105, 70}, -60, {1, 200, 1, 150, 900}, 1,
         {100, 110, 90, 105, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        provider->resetBarCache();
        provider->onBarData(QVariant::fromValue(make(t, c.held)));
        provider->onBarData(QVariant::fromValue(make(t + c.pushedAfter, c.pushed)));
        const BarCache e = provider->cacheEntry("1", "HSIZ6");
        ASSERT_EQ(e.bars.size(), c.bars);
        const Bar& got = e.bars.last();
        EXPECT_EQ(got.open, c.want.o);
        EXPECT_EQ(got.high, c.want.h);
        EXPECT_EQ(got.low, c.want.l);
        EXPECT_EQ(got.close, c.want.c);
        EXPECT_EQ(got.volume, c.want.v);
    }

    // The five-minute bar of the report: snapshots whose high fell from
    // 24328 to 24314 and whose low rose from 24277 to 24285, with trades in
    // between. Every answer the charts get holds the bar's extremes.
    provider->resetBarCache();
    const double highs[] = {24328, 24326, 24325, 24321, 24318, 24314};
    const double lows[] = {24277, 24280, 24282, 24285, 24285, 24285};
    qint64 dayVolume = 1000;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        now = local(2021, 3, 3, 10, 25, 5 + 9 * i);
        Bar pushed = bar("HSIZ6", 2, t, 24300);
        pushed.open = 24300;
        pushed.high = highs[i];
        pushed.low = lows[i];
        provider->onBarData(QVariant::fromValue(pushed));
        market_quote::BaseQuotData quote;
        quote.lastPrice = 24290 + i;
        quote.volume = dayVolume += 5;
        provider->onBaseQuotData("HSIZ6", quote);
        const QJsonObject a = provider->onHistory("HSIZ6", "5", t, secs(now));
        ASSERT_EQ(a.value("s").toString(), "ok") << QJsonDocument(a).toJson().toStdString();
        ASSERT_EQ(a.value("t").toArray().size(), 1);
        EXPECT_EQ(a.value("h").toArray()[0].toDouble(), 24328);
        EXPECT_EQ(a.value("l").toArray()[0].toDouble(), 24277);
    }
}

TEST_F(ProviderTest, PushedBarsStatusesAndResubscription)
{
    const quint32 t = secs(local(2021, 3, 3, 10, 0));
    for (quint32 s : {t, t + 30, t + 60, t - 60})
        provider->onBarData(QVariant::fromValue(bar("HK1", 1, s, s)));
    provider->onBarData(QVariant::fromValue(bar("HK1", 9, t, 0)));
    provider->onBarData(QVariant(5));
    BarCache e = provider->cacheEntry("1", "HK1");
    ASSERT_EQ(e.bars.size(), 2);
    EXPECT_EQ(e.bars[0].time, t + 30);
    EXPECT_EQ(e.bars[1].time, t + 60);

    // Statuses on an injected clock.
    QSignalSpy reconnected(provider.get(), &TradingViewInterface::subApiReconnectedSignal);
    struct Step
    {
        int status;
        qint64 afterMs;
        bool signal;
        bool cacheKept;
    } steps[] = {{1, 0, false, true},   {2, 1000, false, true}, {1, 1500, false, true},
                 {2, 500, false, true}, {1, 500, true, false}}; // 2.5 s, then 3.5 s after the accepted one
    provider->setLastReconnectTime(0);
    for (const Step& s : steps) {
        now = now.addMSecs(s.afterMs);
        const int before = reconnected.count();
        provider->onBarData(QVariant::fromValue(bar("HK1", 1, t + 120, 1)));
        provider->onSubApiStatusSlot(s.status);
        EXPECT_EQ(reconnected.count() - before, s.signal ? 1 : 0) << s.status << " " << s.afterMs;
        EXPECT_EQ(!provider->cacheEntry("1", "HK1").bars.isEmpty(), s.cacheKept) << s.status << " " << s.afterMs;
        EXPECT_EQ(provider->subConnected(), s.status == 1);
    }

    // Re-subscription: idle 60 s again, 59 s left alone.
    provider->subSymbol("A", "v1");
    provider->subSymbol("A", "v1");
    provider->subSymbol("A", "v2");
    EXPECT_EQ(provider->viewIdsOf("A"), QStringList({"v1", "v2"}));
    provider->subSymbol("B", "v3");
    const quint32 n = static_cast<quint32>(now.toSecsSinceEpoch());
    provider->setSymbolActiveTime("A", n - 60);
    provider->setSymbolActiveTime("B", n - 59);
    const int subsBefore = log.count(QStringLiteral("sub_kline, symbol=A"), "kline");
    provider->onResubSymbolSlot();
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return log.count(QStringLiteral("sub_kline, symbol=A, curViewid=v1"), "kline") == 3; }));
    EXPECT_EQ(log.count(QStringLiteral("sub_kline, symbol=A"), "kline"), subsBefore + 1);
    EXPECT_EQ(log.count(QStringLiteral("sub_kline, symbol=B"), "kline"), 1);
}

TEST_F(ProviderTest, TodaysBarsKeepTheLastBarBeforeTheBoundary)
{
    // The fast service also sends yesterday's afternoon (its last bar 15:59).
    fast.setTodayAnswerFrom(local(2021, 3, 2, 14, 0));
    const quint32 lastBefore = secs(local(2021, 3, 2, 15, 59));
    QVector<Bar> bars;
    ASSERT_TRUE(provider->_getRealBarData("HSIZ6", "1", lastBefore, secs(local(2021, 3, 3, 9, 1)), bars));
    ASSERT_EQ(bars.size(), 3);
    EXPECT_EQ(bars[0].time, lastBefore);
    EXPECT_EQ(bars[1].time, secs(local(2021, 3, 3, 9, 0)));
    // Only that one bar of yesterday went into the cache.
    const BarCache e = provider->cacheEntry("1", "HSIZ6");
    EXPECT_EQ(e.bars.first().time, lastBefore);
    EXPECT_EQ(e.bars[1].time, secs(local(2021, 3, 3, 9, 0)));

    // A refresh notice keeps it as well, in a cache entry emptied first.
    MarketPROTO::ListRefreshData notice;
    auto* d = notice.add_datas();
    d->set_symbol("HSIZ6");
    d->add_resolution(5);
    provider->_insertCacheBarData("5", {bar("HSIZ6", 2, secs(local(2021, 3, 1, 10, 0)))}, 1, false);
    provider->onRefreshData(notice);
    const BarCache five = provider->cacheEntry("5", "HSIZ6");
    ASSERT_GE(five.bars.size(), 2);
    EXPECT_EQ(five.bars[0].time, secs(local(2021, 3, 2, 15, 55)));
    EXPECT_EQ(five.bars[1].time, secs(local(2021, 3, 3, 9, 0)));
    EXPECT_EQ(five.startTime, secs(local(2021, 3, 3, 6, 0)));
}

TEST_F(ProviderTest, RefreshNoticesReloadTodayAndFreezeAfterASilentService)
{
    QSignalSpy refreshed(provider.get(), &TradingViewInterface::refreshDataSignal);
    MarketPROTO::ListRefreshData unknown;
    auto* d = unknown.add_datas();
    d->set_symbol("NOPE");
    d->add_resolution(1);
    provider->onRefreshData(unknown);
    EXPECT_EQ(refreshed.count(), 0);

    MarketPROTO::ListRefreshData known;
    auto* k = known.add_datas();
    k->set_symbol("HSIZ6");
    k->add_resolution(4);
    k->add_resolution(1);
    provider->onRefreshData(known);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(log.count(QStringLiteral("Variable validation is incorrect: resolution()"), "kline"), 1);
    const BarCache e = provider->cacheEntry("1", "HSIZ6");
    ASSERT_FALSE(e.bars.isEmpty());
    EXPECT_EQ(e.bars.first().time, secs(local(2021, 3, 3, 9, 0)));
    EXPECT_EQ(e.startTime, secs(local(2021, 3, 3, 6, 0)));

    // A fast service that stays silent through the client's attempts: the
    // rest of the notice is taken as empty, without asking again. A client
    // with a short time-out keeps the three attempts short.
    provider->setQueryTimeoutMs(500);
    ASSERT_TRUE(provider->switchQueryConnection(QStringLiteral("127.0.0.1"), fast.port()));
    for (int i = 0; i < 3; ++i)
        fast.pushScript({sandbox::SandboxKlineService::Script::Silence});
    MarketPROTO::ListRefreshData three;
    for (const char* s : {"HSIZ6", "HSIZ6"}) {
        auto* x = three.add_datas();
        x->set_symbol(s);
        for (int code : {1, 5, 6})
            x->add_resolution(code);
    }
    const int before = requestsOf(fast, 50006);
    provider->onRefreshData(three);
    EXPECT_EQ(refreshed.count(), 2);
    EXPECT_TRUE(testsupport::waitUntil([&] { return requestsOf(fast, 50006) - before == 3; }));
    EXPECT_EQ(requestsOf(fast, 50006) - before, 3); // the client's own attempts of the first query only
    // Not answered is not empty: the ranges stay unfetched, so a page's
    // next request asks the service.
    EXPECT_EQ(provider->cacheEntry("15", "HSIZ6").startTime, 0u);
    EXPECT_EQ(provider->cacheEntry("5", "HSIZ6").startTime, 0u);
}

// The k-line services' ports down while the chart asks (live bars still
// pushed), then back on the same ports: a failed query is answered as a
// failure, never as "no data", is asked again on every request, and once
// the services answer the whole range comes without a hole.
TEST_F(ProviderTest, AQueryTheServicesDidNotAnswerIsAskedAgainOnceTheyAreBack)
{
    const uint16_t fastPort = fast.port();
    const uint16_t slowPort = slow.port();
    struct Range
    {
        const char* name;
        const char* resolution;
        QDateTime from;
        QDateTime to;
    };
    const Range ranges[] = {
        {"today", "1", local(2021, 3, 3, 9, 0), local(2021, 3, 3, 10, 29)},
        {"history and today", "60", local(2021, 3, 1, 9, 0), local(2021, 3, 3, 10, 0)},
        {"history", "5", local(2021, 3, 1, 9, 0), local(2021, 3, 1, 12, 0)},
    };
    fast.stop();
    slow.stop();
    // The forming bars go on arriving from the live feed meanwhile.
    for (const auto& [text, range] : {std::pair{"1", 1}, std::pair{"60", 5}}) {
        const quint32 live = secs(local(2021, 3, 3, 10, 0));
        provider->onBarData(QVariant::fromValue(bar("HSIZ6", range, live - chartres::periodOf(text), 24000)));
        provider->onBarData(QVariant::fromValue(bar("HSIZ6", range, live, 24001)));
    }
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.name);
        for (int ask = 0; ask < 2; ++ask) {
            const QJsonObject down = provider->onHistory("HSIZ6", r.resolution, secs(r.from), secs(r.to));
            EXPECT_EQ(down.value("s").toString(), QStringLiteral("error")) << ask;
            EXPECT_FALSE(down.contains("t"));
        }
    }
    ASSERT_TRUE(fast.start(fastPort));
    ASSERT_TRUE(slow.start(slowPort));
    // What a chart that saw no outage gets: the same bar times.
    TradingViewInterface unbroken;
    unbroken.setClock([this] { return now; });
    unbroken.setDatabases(kline.get(), scratch.get());
    unbroken.init();
    unbroken.saveTradeDataItem(makeItem(QStringLiteral("HSIZ6")));
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.name);
        QJsonObject back;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            back = provider->onHistory("HSIZ6", r.resolution, secs(r.from), secs(r.to));
            return back.value("s").toString() == QLatin1String("ok");
        }, 20000)) << QJsonDocument(back).toJson().toStdString();
        const QJsonArray t = back.value("t").toArray();
        ASSERT_FALSE(t.isEmpty());
        EXPECT_EQ(static_cast<quint32>(t.first().toInt()), secs(r.from));
        const QJsonArray whole =
            unbroken.onHistory("HSIZ6", r.resolution, secs(r.from), secs(r.to)).value("t").toArray();
        EXPECT_EQ(t.size(), whole.size());
        EXPECT_EQ(t, whole);
    }
}

} // namespace

namespace {

// Lines a shipped program writes (INFO and above).
int shippedLines(const LogCapture& log)
{
    int n = 0;
    for (const QString& line : log.allText().split(QLatin1Char('\n')))
        n += line.contains(QLatin1String(" INFO ")) || line.contains(QLatin1String(" WARN "))
             || line.contains(QLatin1String(" ERROR "));
    return n;
}

} // namespace

// Both k-line services take their requests and stay silent for five
// minutes while a chart changes its symbol and polls, on a clock scaled
// 1:30 (the 3 s receive wait 100 ms, the minute's summary 2 s, the page's
// 2 s poll 67 ms): the log tells one outage per service, a summary per
// interval and one line when each answers again, not a reconnect, a
// "connect success" and a warning per try (548 lines in two minutes).
TEST_F(ProviderTest, ASilentServiceIsToldAsOneOutageNotLinesPerTry)
{
    provider = std::make_unique<TradingViewInterface>();
    provider->setClock([this] { return now; });
    provider->setDatabases(kline.get(), scratch.get());
    provider->setQueryTimeoutMs(100);
    provider->setOutageSummaryMs(2000);
    provider->init();
    provider->saveTradeDataItem(makeItem(QStringLiteral("HSIZ6")));
    fast.setSilent(true);
    slow.setSilent(true);
    const int before = shippedLines(log);
    const quint32 today = secs(local(2021, 3, 3, 9, 0));
    const quint32 end = secs(local(2021, 3, 3, 10, 29));
    const quint32 older = secs(local(2021, 3, 1, 9, 0));
    QElapsedTimer silence;
    silence.start();
    provider->subSymbol(QStringLiteral("HSIZ6"), QStringLiteral("V"));
    for (int poll = 0; silence.elapsed() < 10000; ++poll) {
        const QJsonObject answer = poll % 2 == 0 ? provider->onHistory("HSIZ6", "1", today, end)
                                                 : provider->onHistory("HSIZ6", "5", older, older + 3 * 3600);
        EXPECT_EQ(answer.value("s").toString(), QStringLiteral("error"));
        QTest::qWait(67);
    }
    const int during = shippedLines(log) - before;
    const qint64 silentMs = silence.elapsed();
    EXPECT_GE(fast.requestCount() + slow.requestCount(), 20);
    for (const sandbox::SandboxKlineService* s : {&fast, &slow}) {
        EXPECT_EQ(log.count(QStringLiteral("ip(127.0.0.1) port(%1) not answering: no reply within").arg(s->port())), 1);
        EXPECT_LE(log.count(QStringLiteral("ip(127.0.0.1) port(%1) still not answering").arg(s->port())),
                  silentMs / 2000 + 1);
    }
    EXPECT_EQ(log.count(QStringLiteral("connect success")), 0);
    std::cout << "[ measure ] shipped log lines in the silence: " << during << " for "
              << fast.requestCount() + slow.requestCount() << " requests" << std::endl;
    EXPECT_LT(during, 100) << qPrintable(log.allText());

    fast.setSilent(false);
    slow.setSilent(false);
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return provider->onHistory("HSIZ6", "1", today, end).value("s").toString() == QLatin1String("ok"); }));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return provider->onHistory("HSIZ6", "5", older, older + 3 * 3600).value("s").toString() == QLatin1String("ok");
    }));
    for (const sandbox::SandboxKlineService* s : {&fast, &slow})
        EXPECT_EQ(log.count(QStringLiteral("connect success ip(127.0.0.1) port(%1): back after").arg(s->port())), 1);
    EXPECT_EQ(log.count(QStringLiteral("connect success")), 2);
}
