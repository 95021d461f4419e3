// The hand-over of quote records to the market data centre: what a take
// returns after a sequence of posts, and when the producer is told to wake
// the consumer.
#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <thread>
#include <vector>

#include "QuoteMailbox.h"
#include "RecordMetaTypes.h"

namespace {

using Kind = QuoteMailbox::Kind;

// A script of posts: "D:A" definition of A, "S:A:5" snapshot of A at 5,
// "T:A:7" trade 7 of A, "P:A:9" order depth of A with a bid at 9.
void post(QuoteMailbox& box, const QString& script)
{
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList p = step.split(QLatin1Char(':'));
        const QString symbol = p.value(1);
        const double value = p.value(2).toDouble();
        if (p[0] == QLatin1String("D")) {
            market_quote::SecurityInfo info;
            info.symbol = symbol;
            box.postDefinition(symbol, info);
        } else if (p[0] == QLatin1String("S")) {
            market_quote::BaseQuotData q;
            q.symbol = symbol;
            q.lastPrice = value;
            box.postSnapshot(symbol, q);
        } else if (p[0] == QLatin1String("T")) {
            market_quote::TradeTickerItem t;
            t.symbol = symbol;
            t.sequence = qint64(value);
            t.volume = 1;
            box.postTicker(QStringLiteral("sub"), symbol, QVariant::fromValue(t));
        } else {
            market_quote::OrderDepthData d;
            d.bids.append({value, 1});
            box.postDepth(symbol, std::move(d));
        }
    }
}

// A batch in the script's notation (withdrawn slots left out); a trade that
// stands for merged ones shows their count and its volume: "T:A:9+3v4".
QString notation(QuoteMailbox::Batch& batch)
{
    QStringList out;
    for (const QuoteMailbox::Record& r : batch.records) {
        switch (r.kind) {
        case Kind::Withdrawn: break;
        case Kind::Definition: out << QStringLiteral("D:%1").arg(batch.definition(r).symbol); break;
        case Kind::Snapshot: out << QStringLiteral("S:%1:%2").arg(r.symbol).arg(batch.quote(r).lastPrice); break;
        case Kind::Ticker: {
            const market_quote::TradeTickerItem& t = batch.trade(r);
            out << QStringLiteral("T:%1:%2").arg(r.symbol).arg(t.sequence)
                       + (t.merged ? QStringLiteral("+%1v%2").arg(t.merged).arg(t.volume) : QString());
            break;
        }
        case Kind::Depth: out << QStringLiteral("P:%1:%2").arg(r.symbol).arg(batch.depth(r).bids.value(0).price); break;
        }
    }
    return out.join(QLatin1Char(' '));
}

// What a take hands over, in the script's notation.
QString taken(QuoteMailbox& box)
{
    QuoteMailbox::Batch batch;
    box.take(batch);
    return notation(batch);
}

struct Case
{
    const char* name;
    const char* posts;
    const char* expected;
};

class MailboxOrder : public ::testing::TestWithParam<Case>
{
protected:
    static void SetUpTestSuite() { registerRecordMetaTypes(); }
};

TEST_P(MailboxOrder, TakeGivesTheFeedOrderWithOnlyTheLatestSnapshotPerSymbol)
{
    QuoteMailbox box;
    box.setAttached(true);
    post(box, QString::fromLatin1(GetParam().posts));
    EXPECT_EQ(taken(box), QString::fromLatin1(GetParam().expected));
    EXPECT_EQ(box.pending(), 0);
    EXPECT_EQ(taken(box), QString());
}

const Case kOrderCases[] = {
    {"LaterSnapshotReplacesEarlier", "S:A:1 S:A:2 S:A:3", "S:A:3"},
    // The later snapshot takes the earlier one's place: the order between
    // symbols is not the feed's, the order within each symbol is.
    {"SymbolsKeptApart", "S:A:1 S:B:1 S:A:2", "S:A:2 S:B:1"},
    // Trades are never merged: each one, in order, and the snapshot that
    // replaced an earlier one sits behind the trade that came between.
    {"TradesNeverMerged", "T:A:1 S:A:1 T:A:2 T:A:3 S:A:2 T:A:4", "T:A:1 T:A:2 T:A:3 S:A:2 T:A:4"},
    // A definition is in place before the snapshot that follows it, even
    // when an older snapshot of the symbol was waiting before it.
    {"DefinitionStaysAheadOfTheLaterSnapshot", "S:A:1 D:A S:A:2", "D:A S:A:2"},
    {"DefinitionsNeverMerged", "D:A D:A S:A:1", "D:A D:A S:A:1"},
    {"DepthNeverMerged", "P:A:1 S:A:1 P:A:2 S:A:2", "P:A:1 P:A:2 S:A:2"},
    {"MixedSymbols", "S:A:1 T:B:1 S:B:1 S:A:2 T:B:2 S:B:2 P:A:3",
     "S:A:2 T:B:1 T:B:2 S:B:2 P:A:3"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, MailboxOrder, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Beyond the allowance (3 here) of definitions, trades and depths waiting,
// each symbol keeps one of each: a trade is merged into the symbol's latest
// waiting trade (its own values, the volumes added up, the count of the
// trades it stands for), a definition or a depth replaces the waiting one.
// Below it nothing changes; a take makes room again.
struct AllowanceCase
{
    const char* name;
    const char* posts;
    const char* expected;
    qint64 merged; // trades merged in the batch
};

class MailboxAllowance : public ::testing::TestWithParam<AllowanceCase>
{
protected:
    static void SetUpTestSuite() { registerRecordMetaTypes(); }
};

TEST_P(MailboxAllowance, BeyondItEachSymbolKeepsOneOfEachKind)
{
    QuoteMailbox box(3);
    box.setAttached(true);
    post(box, QString::fromLatin1(GetParam().posts));
    QuoteMailbox::Batch batch;
    box.take(batch);
    EXPECT_EQ(notation(batch), QString::fromLatin1(GetParam().expected));
    EXPECT_EQ(batch.mergedTrades, GetParam().merged);
    // The next batch starts with the whole allowance.
    post(box, QStringLiteral("T:A:20 T:A:21 T:A:22"));
    EXPECT_EQ(taken(box), QStringLiteral("T:A:20 T:A:21 T:A:22"));
}

const AllowanceCase kAllowanceCases[] = {
    {"WithinItNothingMerges", "T:A:1 T:A:2 T:A:3", "T:A:1 T:A:2 T:A:3", 0},
    {"LaterTradesJoinTheSymbolsLatest", "T:A:1 T:A:2 T:A:3 T:A:4 T:A:5", "T:A:1 T:A:2 T:A:5+2v3", 2},
    // A symbol with no trade waiting gets one record, which later ones join;
// the merged record carries the latest trade's number.
    {"ASymbolWithoutATradeGetsOne", "T:A:1 T:A:2 T:A:3 T:B:1 T:B:2 T:A:4", "T:A:1 T:A:2 T:A:4+1v2 T:B:2+1v2", 2},
    // Trades and snapshots alternating: the trades merge, the snapshot is
    // replaced in place behind them, nothing is withdrawn any more.
    {"TradeSnapshotAlternation", "T:A:1 S:A:1 T:A:2 S:A:2 T:A:3 S:A:3 T:A:4 S:A:4 T:A:5 S:A:5",
     "T:A:1 T:A:2 T:A:5+2v3 S:A:5", 2},
    {"DefinitionsAndDepthsReplaced", "D:A P:A:1 P:B:1 D:A P:A:2 P:B:2 S:A:1", "D:A P:A:2 P:B:2 S:A:1", 0},
};

INSTANTIATE_TEST_SUITE_P(Scripts, MailboxAllowance, ::testing::ValuesIn(kAllowanceCases),
                         [](const ::testing::TestParamInfo<AllowanceCase>& info) {
                             return std::string(info.param.name);
                         });

// A merged trade keeps the latest trade's values: price, time, side, type
// and number; only the volume adds up.
TEST(Mailbox, AMergedTradeCarriesTheLatestTradeAndTheSummedVolume)
{
    registerRecordMetaTypes();
    QuoteMailbox box(1);
    box.setAttached(true);
    const auto trade = [](qint64 n, double price, double volume, int side, char type, const char* time) {
        market_quote::TradeTickerItem t;
        t.symbol = QStringLiteral("A");
        t.sequence = n;
        t.price = price;
        t.volume = volume;
        t.tradeSide = side;
        t.tickType = type;
        t.timeText = QString::fromLatin1(time);
        return t;
    };
    box.postTrade(QStringLiteral("A"), trade(7, 10.0, 5, 1, 0, "09:30:00"));
    box.postTrade(QStringLiteral("A"), trade(8, 10.5, 2, 2, 'U', "09:30:01"));
    box.postTicker(QStringLiteral("sub"), QStringLiteral("A"), QVariant::fromValue(trade(9, 10.25, 3, 1, 0, "09:30:02")));
    // Not a trade: not kept.
    box.postTicker(QStringLiteral("sub"), QStringLiteral("A"), QVariant(QStringLiteral("x")));
    EXPECT_EQ(box.pending(), 1);
    QuoteMailbox::Batch batch;
    box.take(batch);
    ASSERT_EQ(batch.records.size(), 1u);
    const market_quote::TradeTickerItem& t = batch.trade(batch.records[0]);
    EXPECT_EQ(t.sequence, 9);
    EXPECT_EQ(t.price, 10.25);
    EXPECT_EQ(t.volume, 10);
    EXPECT_EQ(t.tradeSide, 1);
    EXPECT_EQ(t.tickType, 0);
    EXPECT_EQ(t.timeText, QStringLiteral("09:30:02"));
    EXPECT_EQ(t.merged, 2);
    EXPECT_EQ(batch.mergedTrades, 2);
}

TEST(Mailbox, WakesOncePerBatchAndNeverMergesWithATakenSnapshot)
{
    registerRecordMetaTypes();
    QuoteMailbox box;
    box.setAttached(true);
    EXPECT_FALSE(box.wakeDue()); // nothing waits
    post(box, QStringLiteral("S:A:1 T:A:1"));
    EXPECT_TRUE(box.wakeDue());
    post(box, QStringLiteral("S:A:2 S:B:1"));
    EXPECT_FALSE(box.wakeDue()); // woken already, not taken yet
    EXPECT_EQ(taken(box), QStringLiteral("T:A:1 S:A:2 S:B:1"));
    EXPECT_FALSE(box.wakeDue());
    // After a take the next run wakes again, and a snapshot of a symbol
    // already taken is a new one, not a replacement of the taken record.
    post(box, QStringLiteral("S:A:3 S:A:4"));
    EXPECT_TRUE(box.wakeDue());
    EXPECT_EQ(box.pending(), 1);
    EXPECT_EQ(taken(box), QStringLiteral("S:A:4"));
}

TEST(Mailbox, KeepsNothingWithoutAConsumer)
{
    registerRecordMetaTypes();
    QuoteMailbox box;
    post(box, QStringLiteral("S:A:1 T:A:1 D:A P:A:1"));
    EXPECT_EQ(box.pending(), 0);
    EXPECT_FALSE(box.wakeDue());
    box.setAttached(true);
    post(box, QStringLiteral("T:A:2 S:A:2"));
    EXPECT_TRUE(box.wakeDue());
    // Detaching drops what waits and re-arms the wake for the next consumer.
    box.setAttached(false);
    EXPECT_EQ(taken(box), QString());
    box.setAttached(true);
    post(box, QStringLiteral("S:A:3"));
    EXPECT_TRUE(box.wakeDue());
    EXPECT_EQ(taken(box), QStringLiteral("S:A:3"));
}

// The consumer held up while a feed bursts: what waits is one snapshot per
// symbol, plus at most one withdrawn record per other record of its symbol,
// however many snapshots came.
TEST(Mailbox, AStalledConsumerHoldsOneSnapshotPerSymbol)
{
    registerRecordMetaTypes();
    struct Case
    {
        const char* name;
        int symbols;
        int snapshots;  // spread round the symbols
        int tradeEvery; // a trade of the symbol after every n-th snapshot; 0: none
    };
    const Case cases[] = {
        {"snapshots only", 5000, 100000, 0},
        {"a few symbols, many snapshots", 3, 60000, 0},
        {"trades in between", 1000, 20000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuoteMailbox box;
        box.setAttached(true);
        int trades = 0;
        std::vector<QString> names;
        for (int s = 0; s < c.symbols; ++s)
            names.push_back(QString::number(s));
        // The consumer does not take while the producer runs.
        std::thread producer([&] {
            for (int i = 0; i < c.snapshots; ++i) {
                const QString& symbol = names[static_cast<size_t>(i % c.symbols)];
                market_quote::BaseQuotData q;
                q.lastPrice = i;
                box.postSnapshot(symbol, q);
                if (c.tradeEvery && i % c.tradeEvery == 0) {
                    market_quote::TradeTickerItem t;
                    t.sequence = ++trades;
                    box.postTicker(QStringLiteral("sub"), symbol, QVariant::fromValue(t));
                }
            }
        });
        producer.join();
        QuoteMailbox::Batch batch;
        box.take(batch);
        EXPECT_LE(batch.size(), static_cast<size_t>(c.symbols + 2 * trades));
        EXPECT_EQ(box.pending(), 0);
        // The latest snapshot of each symbol is what was handed over.
        std::vector<double> latest(static_cast<size_t>(c.symbols), -1);
        int snapshots = 0;
        for (const QuoteMailbox::Record& r : batch.records)
            if (r.kind == Kind::Snapshot) {
                ++snapshots;
                latest[static_cast<size_t>(r.symbol.toInt())] = batch.quote(r).lastPrice;
            }
        EXPECT_EQ(snapshots, c.symbols);
        for (int s = 0; s < c.symbols; ++s)
            ASSERT_EQ(latest[static_cast<size_t>(s)], c.snapshots - c.symbols + s) << s;
    }
}

// A producer thread racing the consumer's takes: every trade arrives once
// and in order, and the last snapshot taken is the last one posted.
TEST(Mailbox, ConcurrentTakesLoseNoTradeAndEndOnTheLastSnapshot)
{
    registerRecordMetaTypes();
    QuoteMailbox box;
    box.setAttached(true);
    constexpr int kPosts = 20000;
    std::atomic<bool> done{false};
    std::thread producer([&box, &done] {
        for (int i = 1; i <= kPosts; ++i) {
            market_quote::BaseQuotData q;
            q.lastPrice = i;
            box.postSnapshot(QStringLiteral("A"), q);
            market_quote::TradeTickerItem t;
            t.sequence = i;
            box.postTicker(QStringLiteral("sub"), QStringLiteral("A"), QVariant::fromValue(t));
        }
        done = true;
    });
    qint64 nextTrade = 1;
    double lastPrice = 0;
    bool inOrder = true;
    QuoteMailbox::Batch batch;
    for (;;) {
        // Seen done before the take: this take gets the rest.
        const bool last = done.load();
        box.take(batch);
        for (const QuoteMailbox::Record& r : batch.records) {
            if (r.kind == Kind::Ticker)
                inOrder &= batch.trade(r).sequence == nextTrade++;
            else if (r.kind == Kind::Snapshot) {
                inOrder &= batch.quote(r).lastPrice > lastPrice;
                lastPrice = batch.quote(r).lastPrice;
            }
        }
        if (last)
            break;
        std::this_thread::yield();
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(nextTrade, kPosts + 1);
    EXPECT_EQ(lastPrice, kPosts);
}

} // namespace
