// The sandbox program's one market (SandboxMarketPath): the quote feed's
// book moves whole with the price and never crosses; a main symbol quotes
// the month it stands for; bars, ticks and quotes read the same price at
// the same second, so history ends at the live clock and meets the live
// quote. And the tests' sandbox programs listen below the ephemeral ports.
#include <gtest/gtest.h>

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "QuoteFeedLines.h"
#include "SandboxKline.h"
#include "SandboxKlineService.h"
#include "SandboxMarketPath.h"
#include "SandboxTicks.h"
#include "ScriptedMarket.h"
#include "TestSupport.h"
#include "market.pb.h"

namespace {

// A fixed instant: 2026-12-17 10:30:00 UTC.
constexpr int64_t kNow = 1797503400;

// The fields of a feed line by id ("update|SYM|id|value|...").
std::map<int, std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
        parts.push_back(line.substr(from, bar - from));
    std::map<int, std::string> fields;
    for (size_t i = 2; i + 1 < parts.size(); i += 2)
        fields[std::atoi(parts[i].c_str())] = parts[i + 1];
    return fields;
}

double number(const std::map<int, std::string>& fields, int id)
{
    const auto it = fields.find(id);
    return it == fields.end() ? -1 : std::atof(it->second.c_str());
}

struct OneMarket : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile()));
        // As the sandbox program serves them: no scripted zero level.
        symbols = market.symbols();
        for (sandbox::QuoteFeedSymbol& s : symbols)
            s.zeroPriceLevel = 0;
        path = std::make_shared<sandbox::SandboxMarketPath>();
        path->setSymbols(symbols);
        path->setNow(kNow);
        lines.setSymbols(symbols);
        lines.setMarketPath(path);
    }
    std::string contractOf(const std::string& main) const
    {
        const sandbox::QuoteFeedSymbol* s = market.find(main);
        return s ? s->contract : std::string();
    }

    sandbox::ScriptedMarket market;
    std::vector<sandbox::QuoteFeedSymbol> symbols;
    std::shared_ptr<sandbox::SandboxMarketPath> path;
    sandbox::QuoteFeedLines lines{7};
};

// Ten levels a side, every update: bids fall and asks rise from the price,
// the best bid at or under the price and the best ask at or over it, over hours of a
// seeded walk, on ladders of one tick and of many bands, for an index, a
// main contract, a stock and a warrant at a tenth of a dollar.
TEST_F(OneMarket, TheBookNeverCrossesOverALongWalk)
{
    static const int bidPrice[10] = {1, 81, 82, 83, 84, 3180, 3181, 3182, 3183, 3184};
    static const int askPrice[10] = {2, 91, 92, 93, 94, 3190, 3191, 3192, 3193, 3194};
    for (const char* symbol : {"HSI", "HSImain", "MHImain", "00700", "60001", "CUSmain"}) {
        SCOPED_TRACE(symbol);
        double lowest = 1e300;
        double highest = 0;
        for (int step = 0; step < 4000; ++step) {
            path->setNow(kNow + step * 5);
            const auto f = fieldsOf(step == 0 ? lines.image(symbol) : lines.update(symbol));
            const double last = number(f, 3);
            ASSERT_GT(last, 0);
            // The last trade at the best price it took, or between them.
            ASSERT_LE(number(f, bidPrice[0]), last) << "step " << step;
            ASSERT_GE(number(f, askPrice[0]), last) << "step " << step;
            ASSERT_LT(number(f, bidPrice[0]), number(f, askPrice[0])) << "step " << step;
            for (int i = 1; i < 10; ++i) {
                ASSERT_LT(number(f, bidPrice[i]), number(f, bidPrice[i - 1])) << "step " << step << " level " << i;
                ASSERT_GT(number(f, askPrice[i]), number(f, askPrice[i - 1])) << "step " << step << " level " << i;
                ASSERT_GT(number(f, bidPrice[i]), 0) << "no made-up price 0";
            }
            lowest = std::min(lowest, last);
            highest = std::max(highest, last);
        }
        EXPECT_GT(highest, lowest) << "the price walks";
    }
    // The auction order a test asks for ("zero-level HSImain 3"): that bid
    // level at price 0, the others where they were.
    for (sandbox::QuoteFeedSymbol& s : symbols)
        s.zeroPriceLevel = s.symbol == "HSImain" ? 3 : 0;
    lines.setSymbols(symbols);
    const auto f = fieldsOf(lines.update("HSImain"));
    EXPECT_EQ(number(f, bidPrice[2]), 0);
    EXPECT_GT(number(f, bidPrice[1]), number(f, bidPrice[3]));
}

// A main symbol and its month are one market: the same price at every
// second, in the feed's lines as in the ticks; the index's futures trade
// around the index, the mini's main swinging across it.
TEST_F(OneMarket, TheAliasAndItsMonthGiveTheSameQuote)
{
    // Every exchange's main symbols, those the market block names and those
    // only the product master lists.
    for (const char* main :
         {"HSImain", "MHImain", "CUSmain", "HHImain", "ESmain", "GCmain", "ZCmain", "CLmain", "CNmain", "Bmain"}) {
        SCOPED_TRACE(main);
        const std::string month = contractOf(main);
        ASSERT_FALSE(month.empty());
        const sandbox::QuoteFeedSymbol* c = market.find(month);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->series, market.find(main)->series);
        EXPECT_EQ(c->exchange, market.find(main)->exchange);
        const auto image = fieldsOf(lines.image(main));
        EXPECT_EQ(image.at(3), fieldsOf(lines.image(month)).at(3));
        EXPECT_NEAR(number(image, 3), c->basePrice, c->basePrice * 0.03) << "at its month's level";
        EXPECT_EQ(image.at(22), "2") << "a future";
        for (int64_t t = kNow; t < kNow + 600; t += 7) {
            path->setNow(t);
            EXPECT_EQ(path->priceAt(main, t), path->priceAt(month, t));
            const auto a = fieldsOf(lines.update(main));
            const auto b = fieldsOf(lines.update(month));
            for (int id : {3, 1, 2, 81, 91, 3184, 3194})
                EXPECT_EQ(a.at(id), b.at(id)) << "field " << id << " at " << t;
            EXPECT_EQ(sandbox::marketTick(*path, main, t).price, sandbox::marketTick(*path, month, t).price);
        }
    }
    bool premium = false;
    bool discount = false;
    for (int64_t t = kNow; t < kNow + 600; ++t) {
        // The index's futures trade around it, the main and the mini's alike.
        for (const char* future : {"HSImain", "MHImain"})
            ASSERT_LE(std::abs(path->priceAt(future, t) - path->priceAt("HSI", t)), 23) << future << " at " << t;
        const double spread = path->priceAt("MHImain", t) - path->priceAt("HSI", t);
        premium = premium || spread > 0;
        discount = discount || spread < 0;
    }
    EXPECT_TRUE(premium && discount) << "MHImain swings across HSI";
}

// A finished bar closes at the price of its last second, the forming bar at
// the price now, which is what the feed quotes and the last tick trades at;
// history comes up to the bar of now. Also through the k-line service's own
// answer.
TEST_F(OneMarket, ABarsCloseEqualsTheLivePriceAtItsTime)
{
    const int64_t now = kNow + 1234;  // inside a minute
    path->setNow(now);
    const QDateTime at = QDateTime::fromSecsSinceEpoch(now);
    const std::string month = contractOf("HSImain");
    for (const auto& [resolution, step] : std::vector<std::pair<int, int>>{
             {MarketPROTO::Min1, 60}, {MarketPROTO::Min5, 300}, {MarketPROTO::Min60, 3600}, {MarketPROTO::Day, 86400}}) {
        SCOPED_TRACE(resolution);
        const std::vector<sandbox::SandboxBar> bars =
            sandbox::marketBars(*path, "HSImain", resolution, at.addDays(-3), at.addDays(1), now);
        ASSERT_GT(bars.size(), 2u);
        for (size_t i = 0; i + 1 < bars.size(); ++i) {
            const sandbox::SandboxBar& b = bars[i];
            const int64_t start =
                QDateTime::fromString(QString::fromStdString(b.tradeTime), QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                    .toSecsSinceEpoch();
            const int64_t next =
                QDateTime::fromString(QString::fromStdString(bars[i + 1].tradeTime), QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                    .toSecsSinceEpoch();
            EXPECT_EQ(next - start, step) << "no gap in the history: " << b.tradeTime;
            EXPECT_DOUBLE_EQ(b.close, path->priceAt(month, next - 1)) << b.tradeTime;
            EXPECT_DOUBLE_EQ(b.open, path->priceAt(month, start)) << b.tradeTime;
            EXPECT_GE(b.high, std::max(b.open, b.close));
            EXPECT_LE(b.low, std::min(b.open, b.close));
        }
        const sandbox::SandboxBar& forming = bars.back();
        const int64_t start = QDateTime::fromString(QString::fromStdString(forming.tradeTime),
                                                    QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                  .toSecsSinceEpoch();
        EXPECT_LE(start, now);
        EXPECT_GT(start + step, now) << "the last bar is the one of now";
        EXPECT_DOUBLE_EQ(forming.close, path->priceAt("HSImain", now));
    }
    EXPECT_DOUBLE_EQ(number(fieldsOf(lines.update("HSImain")), 3), path->priceAt("HSImain", now));
    const std::vector<sandbox::SandboxTick> ticks = sandbox::marketTicks(*path, "HSImain", now, 2000);
    ASSERT_EQ(ticks.size(), 2000u);
    EXPECT_DOUBLE_EQ(ticks.back().price, path->priceAt("HSImain", now));
    EXPECT_EQ(ticks.back().nTime, now * 1000);
    for (size_t i = 1; i < ticks.size(); ++i)
        ASSERT_EQ(ticks[i].seq, ticks[i - 1].seq + 1);
    // The feed's trade line of a second is the tick history's trade of it,
    // its size too: the tick chart draws the history's volume and the live
    // one on one scale (a feed trading hundreds against a history of ones
    // left the history's bars a pixel high).
    for (const char* symbol : {"HSImain", "00700"}) {
        const auto trade = fieldsOf(lines.ticker(symbol));
        const sandbox::SandboxTick tick = sandbox::marketTick(*path, symbol, now);
        EXPECT_DOUBLE_EQ(number(trade, 3), tick.price) << symbol;
        EXPECT_EQ(number(trade, 4), double(tick.volume)) << symbol;
    }

    // The service answers the newest bars up to its clock, the newest first.
    sandbox::SandboxKlineService service;
    service.setMarketPath(path);
    service.setNow(at);
    MarketPROTO::QueryKLineDataRequest query;
    query.set_symbol("HSImain");
    query.set_resolution(MarketPROTO::Min1);
    query.set_endtime("2099-01-01 00:00:00");
    query.set_datasize(500);
    MarketPROTO::MarketRequest request;
    request.set_cmdid(50010);
    request.set_businessproto(query.SerializeAsString());
    const std::vector<std::string> frames = service.replyFrames(request.SerializeAsString());
    ASSERT_EQ(frames.size(), 1u);
    MarketPROTO::Response response;
    ASSERT_TRUE(response.ParseFromString(frames[0]));
    MarketPROTO::ListBarData list;
    ASSERT_TRUE(list.ParseFromString(response.errormsg()));
    ASSERT_EQ(list.bardata_size(), 500);
    EXPECT_DOUBLE_EQ(list.bardata(0).close(), path->priceAt("HSImain", now));
    EXPECT_EQ(list.bardata(0).tradetime(), at.toString(QStringLiteral("yyyy-MM-dd hh:mm:00")).toStdString());
}

// A bar holds every price the path quoted in it: its high and low are the
// extremes of every second's price (what the feed may quote), so a
// five-minute bar's are those of its five one-minute bars, and the forming
// bar never shrinks as the clock runs. For an index, a main contract that
// follows it (the swing) and a stock.
TEST_F(OneMarket, ABarHoldsEveryPriceQuotedInIt)
{
    const auto startOf = [](const sandbox::SandboxBar& b) {
        return QDateTime::fromString(QString::fromStdString(b.tradeTime), QStringLiteral("yyyy-MM-dd hh:mm:ss"))
            .toSecsSinceEpoch();
    };
    const int64_t now = kNow + 1234;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(now);
    for (const char* symbol : {"HSI", "HSImain", "00700"}) {
        SCOPED_TRACE(symbol);
        const std::vector<sandbox::SandboxBar> ones =
            sandbox::marketBars(*path, symbol, MarketPROTO::Min1, at.addSecs(-6 * 3600), at, now);
        const std::vector<sandbox::SandboxBar> fives =
            sandbox::marketBars(*path, symbol, MarketPROTO::Min5, at.addSecs(-6 * 3600), at, now);
        ASSERT_GT(ones.size(), 300u);
        ASSERT_GT(fives.size(), 60u);
        // Every second against its bar, the bar's extremes reached.
        for (const sandbox::SandboxBar& b : ones) {
            const int64_t start = startOf(b);
            double high = -1;
            double low = 1e300;
            for (int64_t t = start; t < start + 60 && t <= now; ++t) {
                const double p = path->priceAt(symbol, t);
                high = std::max(high, p);
                low = std::min(low, p);
            }
            ASSERT_DOUBLE_EQ(b.high, high) << b.tradeTime;
            ASSERT_DOUBLE_EQ(b.low, low) << b.tradeTime;
        }
        // A five-minute bar is its five one-minute bars.
        size_t one = 0;
        for (const sandbox::SandboxBar& five : fives) {
            const int64_t start = startOf(five);
            while (one < ones.size() && startOf(ones[one]) < start)
                ++one;
            if (one == ones.size() || startOf(ones[one]) != start)
                continue;
            double high = -1;
            double low = 1e300;
            int inside = 0;
            for (size_t i = one; i < ones.size() && startOf(ones[i]) < start + 300; ++i, ++inside) {
                high = std::max(high, ones[i].high);
                low = std::min(low, ones[i].low);
            }
            EXPECT_DOUBLE_EQ(five.high, high) << five.tradeTime << " of " << inside << " one-minute bars";
            EXPECT_DOUBLE_EQ(five.low, low) << five.tradeTime << " of " << inside << " one-minute bars";
            EXPECT_DOUBLE_EQ(five.open, ones[one].open) << five.tradeTime;
        }
        // The forming five-minute bar as the clock runs through it.
        const int64_t barStart = now - now % 300;
        double lastHigh = 0;
        double lastLow = 1e300;
        for (int64_t t = barStart; t < barStart + 300; t += 7) {
            const std::vector<sandbox::SandboxBar> forming = sandbox::marketBars(
                *path, symbol, MarketPROTO::Min5, QDateTime::fromSecsSinceEpoch(t - 300), QDateTime::fromSecsSinceEpoch(t), t);
            ASSERT_FALSE(forming.empty());
            ASSERT_EQ(startOf(forming.back()), barStart);
            EXPECT_GE(forming.back().high, lastHigh) << "at " << t;
            EXPECT_LE(forming.back().low, lastLow) << "at " << t;
            lastHigh = forming.back().high;
            lastLow = forming.back().low;
        }
    }
}

// The day's open is the price at the day's start and the previous
// settlement the last day's close, the same at every login of the day (a
// generator of its own each) and after midnight the next day's: as the
// day bars open and close and as the day's first tick trades.
TEST_F(OneMarket, OpenAndPreviousSettlementHoldAllDayOnEveryRoad)
{
    const int64_t dayStart = sandbox::SandboxMarketPath::dayStart(kNow);
    const QDate day = QDateTime::fromSecsSinceEpoch(dayStart).date();
    for (const char* symbol : {"HSI", "HSImain", "00700"}) {
        SCOPED_TRACE(symbol);
        const std::vector<sandbox::SandboxBar> days = sandbox::marketBars(
            *path, symbol, MarketPROTO::Day, QDateTime(day.addDays(-1), QTime(0, 0)), QDateTime(day, QTime(0, 0)), kNow);
        ASSERT_EQ(days.size(), 2u);
        const double open = days[1].open;
        const double settlement = days[0].close;
        EXPECT_DOUBLE_EQ(sandbox::marketTicks(*path, symbol, dayStart, 1).front().price, open);
        for (const int64_t at : {dayStart + 1, dayStart + 3600, kNow, kNow + 5, dayStart + 86399}) {
            path->setNow(at);
            sandbox::QuoteFeedLines login{uint32_t(at)};
            login.setSymbols(symbols);
            login.setMarketPath(path);
            const auto image = fieldsOf(login.image(symbol));
            EXPECT_DOUBLE_EQ(number(image, 133), open) << "at " << at;
            EXPECT_DOUBLE_EQ(number(image, 137), settlement) << "at " << at;
            EXPECT_DOUBLE_EQ(number(image, 31), settlement) << "at " << at;
        }
        path->setNow(dayStart + 86400 + 60);
        const auto next = fieldsOf(lines.image(symbol));
        EXPECT_DOUBLE_EQ(number(next, 137), path->priceAt(symbol, dayStart + 86399));
        EXPECT_DOUBLE_EQ(number(next, 133), path->priceAt(symbol, dayStart + 86400));
    }
}

// The day's volume is the sum of the trades the sandbox prints: it grows by
// the sizes of the feed's trade lines between two updates, and equals the
// day bar's volume and the sum of the day's one-minute bars and ticks.
TEST_F(OneMarket, TheDayVolumeIsTheSumOfItsTrades)
{
    const int64_t dayStart = sandbox::SandboxMarketPath::dayStart(kNow);
    const QDateTime midnight = QDateTime::fromSecsSinceEpoch(dayStart);
    for (const char* symbol : {"HSImain", "00700"}) {
        SCOPED_TRACE(symbol);
        path->setNow(kNow);
        const int64_t before = int64_t(number(fieldsOf(lines.update(symbol)), 17));
        int64_t sent = kNow;
        int64_t traded = 0;
        const int64_t now = kNow + 90;
        for (int64_t t = kNow + 1; t <= now; t = t == now ? now + 1 : std::min(now, t + 1 + t % 4)) {
            path->setNow(t);
            std::string trades;
            ASSERT_TRUE(lines.trades(symbol, sent, trades));
            for (size_t from = 0, lf; (lf = trades.find('\n', from)) != std::string::npos; from = lf + 1)
                traded += int64_t(number(fieldsOf(trades.substr(from, lf - from)), 4));
        }
        const int64_t after = int64_t(number(fieldsOf(lines.update(symbol)), 17));
        EXPECT_EQ(after - before, traded);
        EXPECT_GT(traded, 90) << "a trade a second of 1 to 20";
        EXPECT_LE(traded, 90 * 20);

        int64_t bars = 0;
        for (const sandbox::SandboxBar& b :
             sandbox::marketBars(*path, symbol, MarketPROTO::Min1, midnight, QDateTime::fromSecsSinceEpoch(now), now))
            bars += b.volume;
        EXPECT_EQ(bars, after);
        const std::vector<sandbox::SandboxBar> dayBar =
            sandbox::marketBars(*path, symbol, MarketPROTO::Day, midnight, midnight, now);
        ASSERT_EQ(dayBar.size(), 1u);
        EXPECT_EQ(dayBar[0].volume, after);
        int64_t ticks = 0;
        for (const sandbox::SandboxTick& tick : sandbox::marketTicks(*path, symbol, now, 2000))
            ticks += tick.volume;
        EXPECT_EQ(ticks, path->volumeOf(symbol, now - 1999, now));
        // A fresh login reads the same day volume.
        sandbox::QuoteFeedLines login{99};
        login.setSymbols(symbols);
        login.setMarketPath(path);
        EXPECT_EQ(int64_t(number(fieldsOf(login.image(symbol)), 17)), after);
    }
}

// The options of a month priced from the index on the path: calls worth less
// and puts more as the strike rises, far strikes worth next to nothing,
// calls' delta in (0, 1) and puts' in (-1, 0) falling with the strike, a
// smile of volatilities, put and call at a strike a forward apart; the
// option's bars close at the price the feed quotes.
TEST_F(OneMarket, OptionsArePricedByStrikeFromTheIndex)
{
    struct Row
    {
        double strike = 0;
        std::string symbol;
        double price = 0, delta = 0, volatility = 0;
    };
    std::map<std::string, std::map<double, Row>> chains;  // "C" / "P" of the first expiry
    std::string expiry;
    for (const sandbox::QuoteFeedSymbol& s : symbols)
        if (s.securityType == 3 && s.series == "HSI" && (expiry.empty() || s.expiry < expiry))
            expiry = s.expiry;
    ASSERT_FALSE(expiry.empty());
    const double index = path->priceAt("HSI", kNow);
    for (const sandbox::QuoteFeedSymbol& s : symbols) {
        if (s.securityType != 3 || s.series != "HSI" || s.expiry != expiry)
            continue;
        const auto f = fieldsOf(lines.image(s.symbol));
        chains[s.putCall][s.strike] = Row{s.strike, s.symbol, number(f, 3), number(f, 511), number(f, 171)};
        const auto u = fieldsOf(lines.update(s.symbol));
        EXPECT_EQ(u.at(511), f.at(511)) << s.symbol << ": the update carries the same figures";
    }
    ASSERT_GE(chains["C"].size(), 20u);
    ASSERT_EQ(chains["C"].size(), chains["P"].size());
    std::set<std::string> volatilities;
    const Row* previousCall = nullptr;
    const Row* previousPut = nullptr;
    for (const auto& [strike, call] : chains["C"]) {
        SCOPED_TRACE(call.symbol);
        const Row& put = chains["P"].at(strike);
        EXPECT_GT(call.delta, 0);
        EXPECT_LT(call.delta, 1);
        EXPECT_GT(put.delta, -1);
        EXPECT_LT(put.delta, 0);
        EXPECT_NEAR(call.delta - put.delta, 1, 0.01) << "parity of the deltas";
        EXPECT_NEAR(call.price - put.price, index - strike, 0.02 * index) << "parity of the prices";
        if (previousCall) {
            EXPECT_LE(call.price, previousCall->price);
            EXPECT_LT(call.delta, previousCall->delta);
            EXPECT_GE(put.price, previousPut->price);
            EXPECT_LT(put.delta, previousPut->delta);
        }
        volatilities.insert(std::to_string(call.volatility));
        previousCall = &call;
        previousPut = &put;
        const double away = std::abs(strike - index) / index;
        if (away > 0.1) {
            const Row& outOfTheMoney = strike > index ? call : put;
            EXPECT_LE(outOfTheMoney.price, 15) << "far from the money, next to nothing";
            EXPECT_LT(std::abs(outOfTheMoney.delta), 0.05);
        }
    }
    EXPECT_GT(volatilities.size(), 5u) << "a smile, not one volatility";
    // Nearest the money a call costs a few hundred points, more than the far ones.
    const auto atTheMoney = chains["C"].lower_bound(index);
    ASSERT_NE(atTheMoney, chains["C"].end());
    EXPECT_GT(atTheMoney->second.price, 100);
    EXPECT_NEAR(atTheMoney->second.delta, 0.5, 0.15);

    const std::string& option = atTheMoney->second.symbol;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(kNow);
    const std::vector<sandbox::SandboxBar> bars =
        sandbox::marketBars(*path, option, MarketPROTO::Min1, at.addSecs(-3600), at, kNow);
    ASSERT_GT(bars.size(), 50u);
    EXPECT_DOUBLE_EQ(bars.back().close, number(fieldsOf(lines.update(option)), 3));
    for (const sandbox::SandboxBar& b : bars) {
        const int64_t start = QDateTime::fromString(QString::fromStdString(b.tradeTime), QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                  .toSecsSinceEpoch();
        double high = -1;
        double low = 1e300;
        for (int64_t t = start; t < start + 60 && t <= kNow; ++t) {
            high = std::max(high, path->priceAt(option, t));
            low = std::min(low, path->priceAt(option, t));
        }
        ASSERT_DOUBLE_EQ(b.high, high) << b.tradeTime;
        ASSERT_DOUBLE_EQ(b.low, low) << b.tradeTime;
    }
}

// Every port of a test's sandbox (and of one 100 above it) lies below the
// machine's ephemeral range, where outgoing connections take theirs, above
// the privileged ports and off the unmoved plan; with no room below, above
// the range; with none at all, nothing.
TEST(SandboxPorts, OffsetsLieBelowTheEphemeralRange)
{
    int low = 0;
    int high = 0;
    ASSERT_TRUE(testsupport::ephemeralPortRange(low, high));
    const struct
    {
        int low, high;
        bool below;
    } cases[] = {{low, high, true}, {32768, 60999, true}, {1024, 40000, false}, {1024, 65535, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + "-" + std::to_string(c.high));
        const std::vector<int> offsets = testsupport::sandboxPortOffsets(c.low, c.high);
        if (c.low > 2000 || c.high < 65000)
            ASSERT_FALSE(offsets.empty());
        else
            EXPECT_TRUE(offsets.empty());
        for (size_t i = 0; i < offsets.size(); ++i) {
            const int first = 17001 + offsets[i];
            const int last = 17081 + offsets[i] + 100;
            EXPECT_GE(first, 1024);
            EXPECT_LE(last, 65535);
            if (c.below)
                EXPECT_LT(last, c.low);
            else
                EXPECT_GT(first, c.high);
            EXPECT_TRUE(last < 17001 || first > 17081) << "off the unmoved plan";
            if (i > 0)
                EXPECT_GE(offsets[i] - offsets[i - 1], 150);
        }
    }
}

} // namespace
