// The quote-feed worker and the conversion of the client's records into the
// records of src/records: feed lines parsed into a session directly (the
// conversion cases), then the whole worker against the sandbox feed
// (subscriptions, the connect time-out, a second connect, retiring).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <cstring>

#include "LogCapture.h"
#include "MarketDataThread.h"
#include "NnsMdParser.h"
#include "RecordMetaTypes.h"
#include "SandboxQuoteFeed.h"
#include "TestSupport.h"

using namespace std::chrono_literals;
using market_quote::BaseQuotData;
using market_quote::OrderDepthData;
using market_quote::SecurityInfo;
using market_quote::TradeTickerItem;
using sandbox::SandboxQuoteFeed;
using testsupport::waitUntil;

namespace {

// What a session emits, caught on the emitting thread.
struct Capture
{
    QList<SecurityInfo> infos;
    QList<BaseQuotData> quotes;
    QList<TradeTickerItem> tickers;
    QList<QPair<QString, OrderDepthData>> depths;
    // Holds the kind and symbol of each emission across all four signals, since the separate lists
    // cannot show how an info and a quote were interleaved.
    QStringList order;

    // Uses direct connections, so each lambda runs inside the emit itself and the lists are filled
    // by the time a parsed line returns, with no event loop needed. The lambdas keep a pointer to
    // this Capture, so it must not be moved once attached.
    void attach(MarketDataSession& s, QObject* context)
    {
        QObject::connect(&s, &MarketDataSession::securityInfo_signal, context, [this](QString sym, SecurityInfo i) {
            infos.append(i);
            order.append(QStringLiteral("info ") + sym);
        }, Qt::DirectConnection);
        QObject::connect(&s, &MarketDataSession::securityData_signal, context, [this](QString sym, BaseQuotData q) {
            quotes.append(q);
            order.append(QStringLiteral("quote ") + sym);
        }, Qt::DirectConnection);
        QObject::connect(&s, &MarketDataSession::ticker_signal, context, [this](QString flag, QString sym, QVariant v) {
            EXPECT_EQ(flag, QStringLiteral("sub"));
            // value() gives a default record when the variant holds another type, so a wrong
            // payload shows up as zeros and empty texts in the checks, not as a crash.
            tickers.append(v.value<TradeTickerItem>());
            order.append(QStringLiteral("ticker ") + sym);
        }, Qt::DirectConnection);
        QObject::connect(&s, &MarketDataSession::orderDepthData_signal, context, [this](QString sym, OrderDepthData d) {
            depths.append(qMakePair(sym, d));
            order.append(QStringLiteral("depth ") + sym);
        }, Qt::DirectConnection);
    }
};

// Joins a parser to a session with no socket and no worker thread: a line handed to the parser
// reaches the session's signals before feed returns, which is why the conversion cases check their
// results without waiting.
struct Converter
{
    QObject context;
    MarketDataSession session;
    // The parser is given the session's address, so the session is declared before it and
    // destroyed after it.
    NnsMdParser parser{&session};
    Capture got;
    Converter()
    {
        parser.SetUnderlyers({"TMC"});
        got.attach(session, &context);
    }
    // Takes one feed line without its line end. The length is passed along, so the raw bytes of a
    // name need no escaping.
    void feed(const std::string& line) { parser.ParseMessage(line.data(), int(line.size())); }
};

// Builds raw bytes from hex, so the Big5 and GBK names do not depend on the encoding of this
// source file. An empty text gives an empty string.
std::string bytes(const char* hex)
{
    return QByteArray::fromHex(hex).toStdString();
}

} // namespace

TEST(QuoteFeedConversion, DefinitionFieldsMapOntoTheSecurityRecord)
{
    Converter c;
    // After the kind and the symbol the line is made of pairs, a field number and its value: 36
    // carries the Big5 name and 505 the GBK one. Nearly every value differs from the others, so
    // two swapped fields would fail a check below.
    c.feed("image|00700|22|1|20|SEHK|21|TENCENT|36|" + bytes("c4cbb054b1b1aad1") + "|505|" + bytes("ccdad1b6bfd8b9c9")
           + "|24|100|504|0|560|0|29|2026-12-30|27|12.5|28|C|141|HKD|23|TCH|542|1|73|SEHK1|133|319.8|31|320|137|321|"
             "327|7|");
    ASSERT_EQ(c.got.infos.size(), 1);
    const SecurityInfo& i = c.got.infos[0];
    EXPECT_EQ(i.symbol, QStringLiteral("00700"));
    EXPECT_EQ(i.prod_type, 1);
    EXPECT_EQ(i.chi_name, QString::fromUtf8("騰訊控股"));
    EXPECT_EQ(i.gb_name, QString::fromUtf8("腾讯控股"));
    EXPECT_EQ(i.short_name, QStringLiteral("TENCENT"));
    EXPECT_EQ(i.lot_size, 100);
    EXPECT_DOUBLE_EQ(i.contract_size, 0);
    EXPECT_DOUBLE_EQ(i.contract_multiplier, 1.0);  // type 1 without a multiplier
    EXPECT_EQ(i.maturity_date, QDate(2026, 12, 30));
    EXPECT_DOUBLE_EQ(i.strike_price, 12.5);
    EXPECT_EQ(i.put_call, 'C');
    EXPECT_EQ(i.currency, QStringLiteral("HKD"));
    // The exchange comes from field 20 and the spread code from field 73. Their values differ by
    // one character only, so a mix-up of the two is noticed.
    EXPECT_EQ(i.exchange, QStringLiteral("SEHK"));
    EXPECT_EQ(i.series, QStringLiteral("TCH"));
    EXPECT_EQ(i.leg_count, 1);
    EXPECT_EQ(i.spread_code, QStringLiteral("SEHK1"));
    EXPECT_TRUE(i.eng_name.isEmpty());
    // An image reports both parts: the definition sequence, then the quote sequence.
    // Only the definition part was sent: one definition sequence, both signals.
    EXPECT_EQ(c.got.order, (QStringList{"info 00700", "quote 00700"}));
    // The quote sent along with a definition already carries the definition's prices: 133 gives
    // 319.8, 31 gives the previous close of 320 and 137 gives 321.
    const BaseQuotData& q = c.got.quotes.last();
    EXPECT_DOUBLE_EQ(q.definitionPrice, 319.8);
    EXPECT_DOUBLE_EQ(q.previousClose, 320);
    EXPECT_DOUBLE_EQ(q.definitionValue, 321);
    EXPECT_EQ(q.previousOpenInterest, 7);
    EXPECT_EQ(q.securityType, 1);
}

// The second byte of a double-byte character can be 7C, the same as the field separator. In the
// first case both characters of both names end in it, so cutting the line at each such byte would
// break the names apart and shift the fields behind them.
TEST(QuoteFeedConversion, NamesInBig5AndGbkWithAPipeAsSecondByte)
{
    struct Case
    {
        const char* big5;
        const char* gb;
        const char* tc;
        const char* sc;
    };
    const Case cases[] = {
        {"a57ca67c", "837c827c", "四帆", "億倈"},
        {"aaf8a94d", "b3a4bacd", "長和", "长和"},
        {"", "", "", ""},
    };
    for (const Case& k : cases) {
        Converter c;
        // Field 21 follows the two names on purpose: it reads S4F only if the parser consumed
        // exactly the bytes of both names, including the empty values of the last case.
        c.feed("image|08120|22|4|36|" + bytes(k.big5) + "|505|" + bytes(k.gb) + "|21|S4F|");
        ASSERT_EQ(c.got.infos.size(), 1);
        EXPECT_EQ(c.got.infos[0].chi_name, QString::fromUtf8(k.tc)) << k.big5;
        EXPECT_EQ(c.got.infos[0].gb_name, QString::fromUtf8(k.sc)) << k.gb;
        EXPECT_EQ(c.got.infos[0].short_name, QStringLiteral("S4F"));
    }
}

TEST(QuoteFeedConversion, ProductTypesAndMultipliers)
{
    struct Case
    {
        const char* fields;
        int type;
        double multiplier;
    };
    // Field 22 gives the base type, and 3208 and 3525 refine it: 5 becomes 10 with 3208 and 4 once
    // 3525 is 3, while an unmapped 3525 value such as 7 leaves type 1 alone. The multiplier is
    // field 560 if sent, else the contract size of 50, except that a final type of 1 gets 1. It
    // follows the refined type: 22|1 with 3525|11 ends as type 9 and so gets 50.
    const Case cases[] = {
        {"22|5|", 5, 50},                // contract size stands in
        {"22|5|3208|X|", 10, 50},
        {"22|5|3208|X|3525|3|", 4, 50},  // the qualifier overrides
        {"22|1|3525|11|", 9, 50},
        {"22|1|3525|15|", 8, 50},
        {"22|1|3525|7|", 1, 1},
        {"22|2|560|10|", 2, 10},
    };
    for (const Case& k : cases) {
        Converter c;
        // An update line is enough to produce a definition; it does not take an image.
        c.feed(std::string("update|X1|504|50|") + k.fields);
        ASSERT_EQ(c.got.infos.size(), 1) << k.fields;
        EXPECT_EQ(c.got.infos[0].prod_type, k.type) << k.fields;
        EXPECT_DOUBLE_EQ(c.got.infos[0].contract_multiplier, k.multiplier) << k.fields;
        EXPECT_DOUBLE_EQ(c.got.infos[0].contract_size, 50) << k.fields;
    }
}

TEST(QuoteFeedConversion, PriceAndChangeRules)
{
    struct Case
    {
        const char* name;
        const char* definition;
        const char* quote;
        double last;
        bool hasPrice;
        bool hasChange;
        double change;
    };
    // Field 31 is the previous close and 3 the last price. With 542 at 2 the record is a
    // combination, which neither borrows the close as its price nor gets a change, yet still
    // counts as having a price at 0. In the normal case 5 against a close of 4 gives a change of 1
    // and a ratio of 0.25.
    const Case cases[] = {
        {"no price falls back to the close", "31|5|542|0|", "3|0|", 5, true, true, 0},
        {"combination keeps 0", "31|5|542|2|", "3|0|", 0, true, false, 0},
        {"normal", "31|4|", "3|5|", 5, true, true, 1},
        {"combination price", "31|4|542|2|", "3|5|", 5, true, false, 0},
        {"no close", "", "3|0|", 0, false, false, 0},
    };
    for (const Case& k : cases) {
        Converter c;
        c.feed(std::string("update|X1|22|1|") + k.definition);
        c.feed(std::string("update|X1|") + k.quote);
        // The definition line emits the first quote and the quote line the second, so index 1 is
        // the state after both lines.
        ASSERT_EQ(c.got.quotes.size(), 2) << k.name;
        const BaseQuotData& q = c.got.quotes[1];
        EXPECT_DOUBLE_EQ(q.lastPrice, k.last) << k.name;
        EXPECT_EQ(q.hasPrice, k.hasPrice) << k.name;
        EXPECT_EQ(q.hasChange, k.hasChange) << k.name;
        EXPECT_DOUBLE_EQ(q.change, k.change) << k.name;
        // The ratio divides by the previous close, which is non-zero in each case that has a
        // change.
        if (k.hasChange)
            EXPECT_DOUBLE_EQ(q.changeRatio, k.change / q.previousClose) << k.name;
    }
    // A definition without any quote yet: no change, both signals.
    Converter c;
    // The close alone is enough to raise the definition signal. The change stays off even though a
    // close of 5 is known, unlike the case above where a quote with price 0 had arrived.
    c.feed("update|X2|31|5|");
    EXPECT_EQ(c.got.order, (QStringList{"info X2", "quote X2"}));
    EXPECT_FALSE(c.got.quotes[0].hasChange);
}

TEST(QuoteFeedConversion, QuotesBeforeTheDefinitionAreDropped)
{
    Converter c;
    c.feed("update|X1|3|7|");
    // Trades are held to the same rule as quotes: without a definition of the symbol neither is
    // emitted.
    c.feed("image|TICKER_X1|3|7|4|100|");
    EXPECT_TRUE(c.got.order.isEmpty());
    c.feed("update|X1|22|1|31|5|");
    // This line carries the volume only, so the price of 7 checked below can come from nowhere but
    // the very first line.
    c.feed("update|X1|17|10|");
    ASSERT_EQ(c.got.quotes.size(), 2);
    // The snapshot is whole: the last price from before the definition is kept in the client's record.
    EXPECT_DOUBLE_EQ(c.got.quotes[1].lastPrice, 7);
    EXPECT_EQ(c.got.quotes[1].volume, 10);
}

TEST(QuoteFeedConversion, LevelsBrokersAndOpenInterest)
{
    struct Case
    {
        const char* name;
        const char* definition;
        bool ladder;  // every level carries the first price
    };
    // For SEHK types 1 and 4 the ten levels all show the best price, here 10, whatever the line
    // says for them. For other types and exchanges each level keeps its own price, here 10 down to
    // 1.
    const Case cases[] = {
        {"SEHK type 4", "20|SEHK|22|4|", true},
        {"SEHK type 1", "20|SEHK|22|1|", true},
        {"SEHK type 2", "20|SEHK|22|2|", false},
        {"HKFE type 1", "20|HKFE|22|1|", false},
    };
    std::string levels;
    // These arrays hold field numbers, not prices or volumes; entry i belongs to level i. For i =
    // 1 the loop writes 81|9|51|200|66|1|, which is bid price 9, bid volume 200 and ask order
    // count 1.
    const int bidPrice[10] = {1, 81, 82, 83, 84, 3180, 3181, 3182, 3183, 3184};
    const int bidVolume[10] = {16, 51, 52, 53, 54, 3155, 3156, 3157, 3158, 3159};
    const int askCount[10] = {65, 66, 67, 68, 69, 3146, 3147, 3148, 3149, 3150};
    for (int i = 0; i < 10; ++i)
        levels += std::to_string(bidPrice[i]) + "|" + std::to_string(10 - i) + "|" + std::to_string(bidVolume[i])
                  + "|" + std::to_string(100 * (i + 1)) + "|" + std::to_string(askCount[i]) + "|"
                  + std::to_string(i) + "|";
    for (const Case& k : cases) {
        Converter c;
        c.feed(std::string("update|X1|") + k.definition);
        c.feed("update|X1|" + levels + "120|1234,,5678|121|4321,|");
        ASSERT_EQ(c.got.quotes.size(), 2) << k.name;
        const auto& bids = c.got.quotes[1].levelQuot.bidLevels;
        const auto& asks = c.got.quotes[1].levelQuot.askLevels;
        ASSERT_EQ(bids.size(), 10) << k.name;
        // Only order counts were sent for the ask side, yet all ten levels are there.
        ASSERT_EQ(asks.size(), 10) << k.name;
        for (int i = 0; i < 10; ++i) {
            EXPECT_DOUBLE_EQ(bids[i].price, k.ladder ? 10 : 10 - i) << k.name << i;
            EXPECT_EQ(bids[i].volume, 100 * (i + 1)) << k.name << i;
            EXPECT_EQ(asks[i].orderCount, i) << k.name << i;
        }
        const auto& bidBrokers = c.got.quotes[1].bidBrokers;
        // An empty entry between two commas keeps its place with an empty number, so 1234,,5678
        // gives three brokers. A trailing comma adds none, so 4321, gives one.
        ASSERT_EQ(bidBrokers.size(), 3) << k.name;
        EXPECT_EQ(bidBrokers[1].brokerNo, QString()) << k.name;
        EXPECT_EQ(bidBrokers[2].brokerNo, QStringLiteral("5678")) << k.name;
        ASSERT_EQ(c.got.quotes[1].askBrokers.size(), 1) << k.name;
        EXPECT_TRUE(c.got.quotes[1].levelQuot.symbol.isEmpty());
    }
    struct OiCase
    {
        const char* previous;
        const char* quote;
        int increase;
    };
    // With a previous open interest of 1000 the change is computed as 1200 - 1000 = 200. With a
    // previous value of 0 there is nothing to subtract from, so the feed's own 55 is used. The
    // feed's figure is kept in its own field in both cases.
    const OiCase oi[] = {{"327|0|", "18|1200|3225|55|", 55}, {"327|1000|", "18|1200|3225|55|", 200}};
    for (const OiCase& k : oi) {
        Converter c;
        c.feed(std::string("update|HSIZ6|22|2|") + k.previous);
        c.feed(std::string("update|HSIZ6|") + k.quote);
        EXPECT_EQ(c.got.quotes.last().openInterestChange, k.increase) << k.previous;
        EXPECT_EQ(c.got.quotes.last().feedOpenInterestChange, 55);
        EXPECT_EQ(c.got.quotes.last().openInterest, 1200);
    }
    // Warrant, option and amplitude values.
    Converter c;
    c.feed("update|X1|22|1|31|10|");
    // The amplitude is the high less the low over the previous close, (11 - 9) / 10 = 0.2, and the
    // average price is turnover over volume, 42 / 4 = 10.5. The option values do not follow the
    // field numbers: 515 fills the fourth, after 516 and 517.
    c.feed("update|X1|37|11|32|9|17|4|38|42|171|0.25|511|1|516|2|517|3|515|4|518|5|3202|6|701|0.7|600|0.8|33|10:00|");
    const BaseQuotData& q = c.got.quotes.last();
    EXPECT_DOUBLE_EQ(q.amplitude, 0.2);
    EXPECT_DOUBLE_EQ(q.averagePrice, 10.5);
    EXPECT_DOUBLE_EQ(q.impliedVolatility, 0.25);
    EXPECT_DOUBLE_EQ(q.optionValue1, 1);
    EXPECT_DOUBLE_EQ(q.optionValue2, 2);
    EXPECT_DOUBLE_EQ(q.optionValue3, 3);
    EXPECT_DOUBLE_EQ(q.optionValue4, 4);
    EXPECT_DOUBLE_EQ(q.optionValue5, 5);
    EXPECT_DOUBLE_EQ(q.outstandingQuantity, 6);
    EXPECT_DOUBLE_EQ(q.outstandingRatio, 0.7);
    EXPECT_DOUBLE_EQ(q.warrantDelta, 0.8);
    EXPECT_EQ(q.quoteText, QStringLiteral("10:00"));
}

TEST(QuoteFeedConversion, TickersSequenceSideAndDirection)
{
    Converter c;
    c.feed("image|TICKER_00700|3|10|4|1|");  // no definition yet: dropped, the number still advances
    c.feed("update|00700|22|1|31|10|1|9.9|2|10.1|");
    struct Case
    {
        const char* price;
        int side;
        int direction;
    };
    // With a bid of 9.9 and an ask of 10.1, a trade at or below the bid has side 1, one at or
    // above the ask side 2 and one in between side 0. The direction is not measured against the
    // trade before: 10 after 10.1 gives 0, not a fall.
    const Case cases[] = {{"9.9", 1, 1}, {"10.1", 2, 2}, {"10", 0, 0}, {"9.8", 1, 1}, {"10.2", 2, 2}};
    for (const Case& k : cases)
        c.feed(std::string("image|TICKER_00700|3|") + k.price + "|4|300|33|10:15:01|43|U|");
    c.feed("image|TICKER_HSIZ6|3|1|");  // alphanumeric, no definition
    ASSERT_EQ(c.got.tickers.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const TradeTickerItem& t = c.got.tickers[i];
        // Numbering starts at 1000000, and the dropped trade used that number up, so the first one
        // emitted is 1000001.
        EXPECT_EQ(t.sequence, 1000001 + i) << i;
        EXPECT_EQ(t.tradeSide, cases[i].side) << i;
        EXPECT_EQ(t.changeDirection, cases[i].direction) << i;
        EXPECT_EQ(t.symbol, QStringLiteral("00700"));
        EXPECT_EQ(t.timeText, QStringLiteral("10:15:01"));
        EXPECT_DOUBLE_EQ(t.volume, 300);
        EXPECT_EQ(t.tickType, 'U');
    }
    c.feed("update|HSIZ6|22|2|");
    c.feed("image|TICKER_HSIZ6|3|1|");
    ASSERT_EQ(c.got.tickers.size(), 6);
    // Each symbol has its own count: HSIZ6 also lost one trade before its definition and continues
    // at 1000001, untouched by the trades of 00700.
    EXPECT_EQ(c.got.tickers[5].sequence, 1000001);
    EXPECT_EQ(c.got.tickers[5].tickType, 0);
}

TEST(QuoteFeedConversion, OrderDepthIsSplitSortedAndAlwaysPublished)
{
    Converter c;
    // An entry is split at colons, with the quantity second and the price third. 3:7 has too few
    // parts and the empty entry has none, so both are left out, while the extra part in
    // 2:60:10.6:1:x does no harm. No definition of 00700 was sent, and the depth is published all
    // the same.
    c.feed("image|ORDDP_00700|0|00700|416|2:100:10.4:1,1:300:10.5:2,3:7|417|1:50:10.7:1,,2:60:10.6:1:x,3:1:abc:1|");
    ASSERT_EQ(c.got.depths.size(), 1);
    EXPECT_EQ(c.got.depths[0].first, QStringLiteral("00700"));
    const OrderDepthData& d = c.got.depths[0].second;
    ASSERT_EQ(d.bids.size(), 2);
    // Bids are sorted from the highest price down and asks from the lowest up, which is why the
    // unreadable ask price, taken as 0, ends up first.
    EXPECT_DOUBLE_EQ(d.bids[0].price, 10.5);
    EXPECT_EQ(d.bids[0].quantity, 300);
    EXPECT_DOUBLE_EQ(d.bids[1].price, 10.4);
    ASSERT_EQ(d.asks.size(), 3);
    EXPECT_DOUBLE_EQ(d.asks[0].price, 0);  // "abc" is 0
    EXPECT_DOUBLE_EQ(d.asks[1].price, 10.6);
    EXPECT_DOUBLE_EQ(d.asks[2].price, 10.7);
}

// ---- the worker against the sandbox feed ------------------------------------

namespace {

struct WorkerFixture
{
    // The connections below name this object as their context, so their lambdas run on the test's
    // thread and the lists need no lock. They only run while the test processes events, which is
    // why results are awaited with waitUntil.
    QObject context;
    // Turns null when the worker is deleted, which is how retire() learns that the worker is gone.
    QPointer<MarketDataThread> worker;
    bool started = false;
    QList<bool> connectResults;
    QList<bool> status;
    QList<BaseQuotData> quotes;
    QList<SecurityInfo> infos;
    QList<TradeTickerItem> tickers;
    QList<OrderDepthData> depths;

    WorkerFixture()
    {
        // Records that cross threads in queued signals need their types registered, so this comes
        // before any connection is made.
        registerRecordMetaTypes();
        worker = new MarketDataThread();
        NnsMdOptions options;
        // A short interval brings a dropped link back well within the time a test waits for it.
        options.reconnectIntervalMs = 300;
        options.ringBytes = 1u << 20;
        worker->session().setClientOptions(options);
        QObject::connect(worker, &MarketDataThread::threadStarted, &context, [this] { started = true; });
        QObject::connect(worker, &MarketDataThread::connectQuoteSignal, &context,
                         [this](bool ok) { connectResults.append(ok); });
        QObject::connect(worker, &MarketDataThread::quoteServerStatusChange_signal, &context,
                         [this](bool up) { status.append(up); });
        QObject::connect(worker, &MarketDataThread::securityData_signal, &context,
                         [this](QString, BaseQuotData q) { quotes.append(q); });
        QObject::connect(worker, &MarketDataThread::securityInfo_signal, &context,
                         [this](QString, SecurityInfo i) { infos.append(i); });
        QObject::connect(worker, &MarketDataThread::ticker_signal, &context,
                         [this](QString, QString, QVariant v) { tickers.append(v.value<TradeTickerItem>()); });
        QObject::connect(worker, &MarketDataThread::orderDepthData_signal, &context,
                         [this](QString, OrderDepthData d) { depths.append(d); });
        // Started only after the options are set and the signals connected, so the thread's first
        // signal cannot be missed.
        worker->startUp();
        EXPECT_TRUE(waitUntil([this] { return started; }));
    }
    ~WorkerFixture() { retire(); }
    // Retires the worker the way the session manager does: its thread ends
    // and it is deleted on it.
    void retire()
    {
        // Makes a second call harmless: a test may retire the worker itself, and the destructor
        // then finds a null pointer.
        if (!worker)
            return;
        worker->retire();
        EXPECT_TRUE(waitUntil([this] { return worker.isNull(); }));
        // Carries out deletions still queued for this thread, which would otherwise wait for its
        // event loop to run again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

namespace {

// What the feed received, in any order, is the opening of 00700 and HSIZ6.
void expectOpensOf00700AndHsiz6(const SandboxQuoteFeed& feed)
{
    // Sorted because the order in which held symbols are sent is not part of the check. Comparing
    // the whole list also rules out a symbol opened twice.
    auto lines = feed.received();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"open|00700|00700|mode|both|", "open|HSIZ6|HSIZ6|mode|both|",
                                               "open|TICKER_00700|TICKER_00700|mode|both|",
                                               "open|TICKER_HSIZ6|TICKER_HSIZ6|mode|both|"}));
}

} // namespace

TEST(QuoteFeedWorker, SymbolLengthsAndCounts)
{
    SandboxQuoteFeed feed;
    feed.setAnswerSubscriptions(false);
    ASSERT_TRUE(feed.start());
    WorkerFixture f;
    f.worker->connectNns(QStringLiteral("127.0.0.1"), feed.port());
    ASSERT_TRUE(waitUntil([&] { return f.connectResults.contains(true); }));
    // The connect is reported just before the held symbols are re-sent: a
    // symbol opened and closed in between is never sent, rightly. A probe's
    // open line shows the link is live.
    ASSERT_TRUE(f.worker->subMarketData(QStringLiteral("PROBE")));
    // The ticker line is the second of the pair a symbol sends. Waiting for it, and for its close
    // below, keeps late lines of the probe out of the record cleared afterwards.
    ASSERT_TRUE(feed.waitForLine("open|TICKER_PROBE|TICKER_PROBE|mode|both|"));
    ASSERT_TRUE(f.worker->unsubMarketData(QStringLiteral("PROBE")));
    ASSERT_TRUE(feed.waitForLine("close|TICKER_PROBE|"));
    feed.clearReceived();
    const QString s30(30, QLatin1Char('A'));
    const QString s31(31, QLatin1Char('A'));
    struct Case
    {
        QString symbol;
        bool sub;
        bool unsub;
    };
    // Thirty characters is the longest symbol accepted; at 31 both calls refuse. An empty symbol
    // cannot be subscribed, but unsubscribing it reports success.
    const Case cases[] = {{s30, true, true}, {s31, false, false}, {QString(), false, true}};
    for (const Case& k : cases) {
        EXPECT_EQ(f.worker->subMarketData(k.symbol), k.sub) << k.symbol.size();
        EXPECT_EQ(f.worker->unsubMarketData(k.symbol), k.unsub) << k.symbol.size();
    }
    // The separator inside a symbol would split the line sent to the feed, so such a symbol is
    // refused.
    EXPECT_FALSE(f.worker->subMarketData(QStringLiteral("A|B")));
    ASSERT_TRUE(feed.waitForReceived(4));  // the 30-character symbol's lines
    feed.clearReceived();
    // Subscriptions are counted per symbol: the count goes 1, 2, 1, 0, and only the first
    // subscribe and the last unsubscribe send lines. Unsubscribing a symbol that was never
    // subscribed succeeds and sends nothing.
    EXPECT_TRUE(f.worker->subMarketData(QStringLiteral("00700")));
    EXPECT_TRUE(f.worker->subMarketData(QStringLiteral("00700")));
    EXPECT_TRUE(f.worker->unsubMarketData(QStringLiteral("00700")));
    EXPECT_EQ(f.worker->session().subscriptionCounts().value(QStringLiteral("00700")), 1);
    EXPECT_TRUE(f.worker->unsubMarketData(QStringLiteral("NEVER")));
    EXPECT_TRUE(f.worker->unsubMarketData(QStringLiteral("00700")));
    ASSERT_TRUE(feed.waitForReceived(4));
    // Leaves time for a surplus line to arrive, so that the exact comparison below would catch it.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(feed.received(),
              (std::vector<std::string>{"open|00700|00700|mode|both|", "open|TICKER_00700|TICKER_00700|mode|both|",
                                        "close|00700|", "close|TICKER_00700|"}));
    EXPECT_TRUE(f.worker->session().subscriptionCounts().isEmpty());
    EXPECT_EQ(f.status, QList<bool>{true});
}

TEST(QuoteFeedWorker, SubscriptionsBeforeTheLinkIsUpAreSentWhenItIs)
{
    // The connect is queued to the worker's thread: a symbol asked for before
    // it (or right after connectNns, before it ran) has no client to go to
    // and is held, not lost.
    SandboxQuoteFeed feed;
    ASSERT_TRUE(feed.start());
    WorkerFixture f;
    EXPECT_TRUE(f.worker->subMarketData(QStringLiteral("00700")));
    f.worker->connectNns(QStringLiteral("127.0.0.1"), feed.port());
    EXPECT_TRUE(f.worker->subMarketData(QStringLiteral("HSIZ6")));
    EXPECT_FALSE(f.worker->subMarketData(QStringLiteral("A|B")));  // refused, not held
    ASSERT_TRUE(waitUntil([&] { return f.connectResults.contains(true); }));
    ASSERT_TRUE(feed.waitForReceived(4));
    expectOpensOf00700AndHsiz6(feed);
    EXPECT_TRUE(waitUntil([&] { return f.infos.size() >= 2; }));
    EXPECT_EQ(f.worker->session().subscriptionCounts(),
              (QMap<QString, int>{{QStringLiteral("00700"), 1}, {QStringLiteral("HSIZ6"), 1}}));
}

TEST(QuoteFeedWorker, ConnectTimeOutFiresAfterThreeSecondsWithoutBlocking)
{
    // Declared before the workers, so it is capturing when they start and is still there when they
    // end.
    LogCapture log;
    SandboxQuoteFeed live;
    ASSERT_TRUE(live.start());
    // Connects to it are refused, and no other listener on the machine can
    // take it while the worker tries it (a port freed by a stopped server can
    // be given to the next one).
    const testsupport::DeadPort dead;
    ASSERT_GE(dead.fd, 0);
    const uint16_t deadPort = dead.port;
    WorkerFixture up;
    WorkerFixture down;
    QElapsedTimer timer;
    timer.start();
    up.worker->connectNns(QStringLiteral("127.0.0.1"), live.port());
    down.worker->connectNns(QStringLiteral("127.0.0.1"), deadPort);
    EXPECT_LT(timer.elapsed(), 500);  // the caller's thread never sleeps
    ASSERT_TRUE(waitUntil([&] { return !up.connectResults.isEmpty(); }));
    EXPECT_LT(timer.elapsed(), 2500);
    // The wait is longer than the upper bound checked below, so a result that comes late fails on
    // its time.
    ASSERT_TRUE(waitUntil([&] { return !down.connectResults.isEmpty(); }, 6000));
    const qint64 elapsed = timer.elapsed();
    // The clock started before the connect was called; the lower bound leaves 100 ms of tolerance
    // under the three seconds.
    EXPECT_GE(elapsed, 2900);
    EXPECT_LT(elapsed, 4500);
    EXPECT_EQ(down.connectResults, QList<bool>{false});
    EXPECT_TRUE(waitUntil([&] { return log.count("[MarketDataSession] timeout:1") == 1; }, 2000));
    // Checked only after the time-out has passed for both workers, when a wrong second result
    // would already be in the list.
    EXPECT_EQ(up.connectResults, QList<bool>{true});  // no false after a success
    EXPECT_EQ(log.count("[MarketDataSession] timeout:0"), 1);
    EXPECT_GE(log.count("[MarketDataSession] start ConnectServer\n"), 2);
    EXPECT_TRUE(down.status.size() >= 1 && !down.status.contains(true));
}

TEST(QuoteFeedWorker, EndToEndFromSandboxLinesToSignals)
{
    SandboxQuoteFeed feed;
    ASSERT_TRUE(feed.start());
    WorkerFixture f;
    f.worker->connectNns(QStringLiteral("127.0.0.1"), feed.port());
    ASSERT_TRUE(waitUntil([&] { return f.connectResults.contains(true); }));
    ASSERT_TRUE(f.worker->subMarketData(QStringLiteral("00700")));
    // The image of a symbol reports its definition and its quote part, each with a quote signal,
    // so the second quote is the first that holds the whole image.
    ASSERT_TRUE(waitUntil([&] { return !f.infos.isEmpty() && f.quotes.size() >= 2 && !f.tickers.isEmpty(); }));
    EXPECT_EQ(f.infos[0].chi_name, QString::fromUtf8("騰訊控股"));
    EXPECT_EQ(f.infos[0].gb_name, QString::fromUtf8("腾讯控股"));
    EXPECT_EQ(f.infos[0].exchange, QStringLiteral("SEHK"));
    const BaseQuotData& q = f.quotes.last();
    EXPECT_TRUE(q.hasPrice);
    EXPECT_EQ(q.levelQuot.bidLevels.size(), 10);
    EXPECT_EQ(q.bidBrokers.size(), 4);
    // The definition came ahead of the trade, so nothing was dropped and the first number is still
    // unused.
    EXPECT_EQ(f.tickers[0].sequence, 1000000);
    feed.sendRaw(sandbox::QuoteFeedLines().depth("00700", 3) + "\n");
    ASSERT_TRUE(waitUntil([&] { return !f.depths.isEmpty(); }));
    EXPECT_EQ(f.depths[0].bids.size(), 3);
    // Updates flow while the symbol stays subscribed.
    feed.setUpdateInterval(50ms);
    const int before = f.quotes.size();
    EXPECT_TRUE(waitUntil([&] { return f.quotes.size() >= before + 3; }));
}

TEST(QuoteFeedWorker, SecondConnectKeepsQuotesFlowing)
{
    SandboxQuoteFeed feed;
    ASSERT_TRUE(feed.start());
    WorkerFixture f;
    f.worker->connectNns(QStringLiteral("127.0.0.1"), feed.port());
    ASSERT_TRUE(waitUntil([&] { return f.connectResults.contains(true); }));
    ASSERT_TRUE(f.worker->subMarketData(QStringLiteral("00700")));
    ASSERT_TRUE(f.worker->subMarketData(QStringLiteral("HSIZ6")));
    ASSERT_TRUE(waitUntil([&] { return f.infos.size() >= 2; }));
    // The images can come before the last ticker line has reached the feed:
    // all four lines of the first link are in before the record is cleared.
    ASSERT_TRUE(feed.waitForReceived(4));
    feed.clearReceived();
    // The second connect replaces the client while both symbols stay subscribed; the new link has
    // to open them again without the caller asking.
    f.worker->connectNns(QStringLiteral("127.0.0.1"), feed.port());
    ASSERT_TRUE(feed.waitForAccepted(2));
    ASSERT_TRUE(feed.waitForReceived(4));
    expectOpensOf00700AndHsiz6(feed);
    const int before = f.quotes.size();
    feed.setUpdateInterval(50ms);
    EXPECT_TRUE(waitUntil([&] { return f.quotes.size() >= before + 4; }));
    EXPECT_EQ(feed.openConnectionCount(), 1);  // the first client is gone
}

TEST(QuoteFeedWorker, RetiringUnsubscribesEverySymbol)
{
    SandboxQuoteFeed feed;
    feed.setAnswerSubscriptions(false);
    ASSERT_TRUE(feed.start());
    WorkerFixture f;
    f.worker->connectNns(QStringLiteral("127.0.0.1"), feed.port());
    ASSERT_TRUE(waitUntil([&] { return f.connectResults.contains(true); }));
    f.worker->subMarketData(QStringLiteral("00700"));
    f.worker->subMarketData(QStringLiteral("00005"));
    ASSERT_TRUE(feed.waitForReceived(4));
    feed.clearReceived();
    f.retire();
    // The worker is already deleted here, so the closing lines must have gone out before its link
    // was taken down.
    ASSERT_TRUE(feed.waitForReceived(4));
    // The closes come in symbol order, 00005 first, not in the order of subscribing.
    EXPECT_EQ(feed.received(), (std::vector<std::string>{"close|00005|", "close|TICKER_00005|", "close|00700|",
                                                         "close|TICKER_00700|"}));
}

TEST(QuoteFeedWorker, StatusGoesThroughTheSessionManagersHook)
{
    SandboxQuoteFeed feed;
    ASSERT_TRUE(feed.start());
    QList<bool> hooked;
    QList<MarketDataThread*> reporters;
    QMutex mutex;
    // The hook is shared by all sessions and may be called on a worker's thread, hence the lock.
    // It refers to locals of this test, so it has to be removed before they go out of scope.
    MarketDataSession::setStatusEmitter([&](MarketDataThread* worker, bool up) {
        QMutexLocker lock(&mutex);
        hooked.append(up);
        reporters.append(worker);
    });
    MarketDataThread* reporter = nullptr;
    {
        WorkerFixture f;
        // Kept for comparison only: the worker is deleted at the end of the block, and the pointer
        // is not followed after that.
        reporter = f.worker.data();
        f.worker->connectNns(QStringLiteral("127.0.0.1"), feed.port());
        ASSERT_TRUE(waitUntil([&] { return f.connectResults.contains(true); }));
        // The client's connect can be reported before the feed's thread has
        // accepted; a drop before that would drop nothing.
        ASSERT_TRUE(feed.waitForOpenConnections(1));
        feed.dropConnections();
        EXPECT_TRUE(waitUntil([&] {
            QMutexLocker lock(&mutex);
            return hooked.size() >= 3;  // up, down, up again
        }));
        // A link that comes back by itself reports its connect again, so a second true is expected
        // without a second call of connectNns.
        EXPECT_TRUE(waitUntil([&] { return f.connectResults.count(true) >= 2; }));
        EXPECT_TRUE(f.status.isEmpty());  // the worker itself did not emit
    }
    // Done after the block has retired the worker, so the reports made on its way out still go to
    // the hook.
    MarketDataSession::setStatusEmitter(nullptr);
    QMutexLocker lock(&mutex);
    // Only the first three reports are compared, as retiring the worker may add more.
    EXPECT_EQ(hooked.mid(0, 3), (QList<bool>{true, false, true}));
    // The hook is told which worker reports, so its owner can pass on the
    // feed in use only.
    EXPECT_EQ(reporters.count(reporter), reporters.size());
}
