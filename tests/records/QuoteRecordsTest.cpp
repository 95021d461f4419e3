/*
 * Checks the plain quote, ticker and watch records as values: what they hold when new, how they
 * behave when copied or carried in a QVariant, and when two of them count as equal. The tests
 * share no data. Those that depend on registered types call registerRecordMetaTypes() themselves,
 * so none needs another to have run first, and the function is called several times in one process
 * and must allow that.
 */
#include "BrokerInfo.h"
#include "QuoteRecords.h"
#include "RecordMetaTypes.h"
#include "TickRecords.h"
#include "WatchRecords.h"

#include <QMetaType>
#include <QSequentialIterable>
#include <QVariant>
#include <gtest/gtest.h>

using namespace market_quote;

namespace {

// One row of a table of checks. Both values are QVariants so that texts, numbers and flags fit in
// the same list; the name is what a failure prints.
struct Field
{
    const char* name;
    QVariant actual;
    QVariant expected;
};

void expectAll(const std::vector<Field>& fields)
{
    // EXPECT rather than ASSERT, so one wrong field is reported by name and the rest of the table
    // is still compared.
    for (const Field& f : fields)
        EXPECT_EQ(f.actual, f.expected) << f.name;
}

TEST(QuoteRecords, DefaultsAreEmptyTextsZeroNumbersFalseFlagsNoLevels)
{
    // These objects are const and have no initialiser. Unless a record has its own constructor,
    // the language accepts that only when its members have start values, so a new number or flag
    // without one stops the build here.
    const BaseQuotData q;
    const TradeTickerItem t;
    const queryHisTickRequest r;
    const LevelQuot l;
    const WatchSymbolInfo w;
    const WatchGroupInfo g;
    const ProducMaster::BrokerInfo b;
    // A null QString compares equal to an empty one, so a field passes whether it is null or "".
    const QVariant emptyText = QString();
    // Lists are entered by their length and tickType as an int, which keeps each row a plain value
    // that QVariant can compare.
    expectAll({
        {"quote.symbol", q.symbol, emptyText},
        {"quote.quoteText", q.quoteText, emptyText},
        {"quote.securityType", q.securityType, 0},
        {"quote.lastPrice", q.lastPrice, 0.0},
        {"quote.previousClose", q.previousClose, 0.0},
        {"quote.hasPrice", q.hasPrice, false},
        {"quote.hasChange", q.hasChange, false},
        {"quote.volume", q.volume, qint64(0)},
        {"quote.openInterestChange", q.openInterestChange, 0},
        {"quote.optionValue5", q.optionValue5, 0.0},
        {"quote.warrantDelta", q.warrantDelta, 0.0},
        {"quote.bidLevels", int(q.levelQuot.bidLevels.size()), 0},
        {"quote.askLevels", int(q.levelQuot.askLevels.size()), 0},
        {"quote.bidBrokers", int(q.bidBrokers.size()), 0},
        {"quote.askBrokers", int(q.askBrokers.size()), 0},
        {"quote.levelQuot.symbol", q.levelQuot.symbol, emptyText},
        {"level.lastPrice", l.lastPrice, 0.0},
        {"ticker.symbol", t.symbol, emptyText},
        {"ticker.timeText", t.timeText, emptyText},
        {"ticker.price", t.price, 0.0},
        {"ticker.changeDirection", t.changeDirection, 0},
        {"ticker.volume", t.volume, 0.0},
        {"ticker.tradeSide", t.tradeSide, 0},
        {"ticker.tickType", int(t.tickType), 0},
        {"ticker.sequence", t.sequence, qint64(0)},
        {"query.symbol", r.symbol, emptyText},
        {"query.tradeDate", r.tradeDate, emptyText},
        {"query.beginSeq", r.beginSeq, 0},
        {"query.endSeq", r.endSeq, 0},
        {"query.dataSize", r.dataSize, 0},
        {"watchSymbol.initFlag", w.initFlag, false},
        {"watchSymbol.expiryDate", w.expiryDate, emptyText},
        {"watchGroup.type", g.watchGroupType, 0},
        {"watchGroup.groupId", g.groupId, 0},
        {"watchGroup.watchList", int(g.watchList.size()), 0},
        {"broker.brokerNo", b.brokerNo, emptyText},
        {"broker.shortName_cht", b.participantNameShortName_cht, emptyText},
    });
}

TEST(QuoteRecords, CopySharesLevelsAndBrokersUntilOneSideChangesThem)
{
    BaseQuotData stored;
    stored.symbol = QStringLiteral("HSIZ6");
    stored.levelQuot.bidLevels = {{100.5, 3, 1}, {100.0, 7, 2}};
    stored.levelQuot.askLevels = {{101.0, 4, 1}};
    ProducMaster::BrokerInfo broker;
    broker.brokerNo = QStringLiteral("1234");
    stored.bidBrokers = {broker};

    // Copying the record copies no rows: each list only takes a reference to the same storage,
    // which isSharedWith() shows.
    BaseQuotData copy = stored;
    EXPECT_TRUE(copy.levelQuot.bidLevels.isSharedWith(stored.levelQuot.bidLevels));
    EXPECT_TRUE(copy.levelQuot.askLevels.isSharedWith(stored.levelQuot.askLevels));
    EXPECT_TRUE(copy.bidBrokers.isSharedWith(stored.bidBrokers));

    // The non-const operator[] detaches the copy's list before the write, so 99.0 lands in new
    // storage and stored keeps 100.5. Even a mere read through a non-const [] detaches, so readers
    // who want to keep sharing need const access.
    copy.levelQuot.bidLevels[0].price = 99.0;
    copy.bidBrokers[0].brokerNo = QStringLiteral("9999");
    EXPECT_FALSE(copy.levelQuot.bidLevels.isSharedWith(stored.levelQuot.bidLevels));
    EXPECT_DOUBLE_EQ(stored.levelQuot.bidLevels[0].price, 100.5);
    EXPECT_EQ(stored.bidBrokers[0].brokerNo, QStringLiteral("1234"));
    // The side nobody touched is still shared.
    EXPECT_TRUE(copy.levelQuot.askLevels.isSharedWith(stored.levelQuot.askLevels));

    // Through a QVariant (the way records cross threads) the snapshot is a copy too.
    registerRecordMetaTypes();
    QVariant carried = QVariant::fromValue(stored);
    auto received = carried.value<BaseQuotData>();
    // The variant and the record taken out of it still share rows with stored until this write,
    // which gives received a list of its own: 1 there, 4 in stored.
    received.levelQuot.askLevels[0].volume = 1;
    EXPECT_EQ(stored.levelQuot.askLevels[0].volume, 4);
}

// Queued calls and string-based connections look a type up by the name as written, so both
// spellings must lead to the same id or an argument could not be matched to its type.
TEST(QuoteRecords, ShortAndNamespacedMetaTypeNamesGiveOneId)
{
    registerRecordMetaTypes();
    struct Case
    {
        const char* shortName;
        const char* longName; // nullptr: the record has one name only
        QMetaType type;
    } cases[] = {
        {"BaseQuotData", "market_quote::BaseQuotData", QMetaType::fromType<BaseQuotData>()},
        {"LevelQuot", "market_quote::LevelQuot", QMetaType::fromType<LevelQuot>()},
        {"OrderDepthData", "market_quote::OrderDepthData", QMetaType::fromType<OrderDepthData>()},
        {"TradeTickerItem", "market_quote::TradeTickerItem", QMetaType::fromType<TradeTickerItem>()},
        {"QList<TradeTickerItem>", "QList<market_quote::TradeTickerItem>",
         QMetaType::fromType<TradeTickerList>()},
        {"queryHisTickRequest", nullptr, QMetaType::fromType<queryHisTickRequest>()},
    };
    for (const Case& c : cases) {
        const QMetaType byShort = QMetaType::fromName(c.shortName);
        // ASSERT, since an unknown name gives an invalid type and comparing its id would tell
        // nothing more.
        ASSERT_TRUE(byShort.isValid()) << c.shortName;
        EXPECT_EQ(byShort.id(), c.type.id()) << c.shortName;
        if (c.longName)
            EXPECT_EQ(QMetaType::fromName(c.longName).id(), c.type.id()) << c.longName;
    }
}

TEST(QuoteRecords, TickerListInAVariantIsIterableAsASequence)
{
    registerRecordMetaTypes();
    TradeTickerList list;
    // Distinct sequence numbers make a lost, repeated or reordered item visible in the final
    // comparison.
    for (qint64 seq : {7, 8, 9}) {
        TradeTickerItem t;
        t.symbol = QStringLiteral("HSIZ6");
        t.sequence = seq;
        list.append(t);
    }
    const QVariant v = QVariant::fromValue(list);
    // Checked before the conversion, because value() on a variant that cannot convert returns a
    // default-constructed object instead of failing.
    ASSERT_TRUE(v.canConvert<QSequentialIterable>());
    const auto iterable = v.value<QSequentialIterable>();
    QList<qint64> seen;
    for (const QVariant& item : iterable)
        seen.append(item.value<TradeTickerItem>().sequence);
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ(seen, (QList<qint64>{7, 8, 9}));
}

// The table varies one thing at a time: another name keeps the records equal, another market or
// another letter case of the symbol does not.
TEST(WatchRecords, TwoSymbolRecordsAreEqualWhenSymbolAndMarketAre)
{
    struct Case
    {
        const char* symbol;
        const char* market;
        const char* name;
        bool equal;
    } cases[] = {
        {"HSIZ6", "HKFE", "Hang Seng", true},
        {"HSIZ6", "HKFE", "other name", true},
        {"HSIZ6", "SGX", "Hang Seng", false},
        {"hsiz6", "HKFE", "Hang Seng", false},
    };
    WatchSymbolInfo base;
    base.symbol = QStringLiteral("HSIZ6");
    base.market = QStringLiteral("HKFE");
    base.engName = QStringLiteral("Hang Seng");
    for (const Case& c : cases) {
        WatchSymbolInfo other;
        other.symbol = QString::fromLatin1(c.symbol);
        other.market = QString::fromLatin1(c.market);
        other.engName = QString::fromLatin1(c.name);
        // base keeps its initial false, so this field differs in each row; the rows that still
        // expect equality prove that it is not compared.
        other.initFlag = true;
        EXPECT_EQ(base == other, c.equal) << c.symbol << " " << c.market;
    }
}

} // namespace
