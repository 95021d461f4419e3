// Readers and writers of the product-master cache against real files.
#include <QFile>

#include <sqlite3.h>

#include "LocalDataRecords.h"
#include "LocalDbTestSupport.h"
#include "Sqlite3LocalDataClient.h"

using namespace localdbtest;

// Each test runs on a new fixture, so it starts with a freshly opened client on its own directory.
// Tests use two ways into the same database file: the client under test, and a RawDb that checks
// the stored rows or plants rows and triggers the client's writers would not produce.
class LocalDataCache : public TempDbDir
{
protected:
    void SetUp() override
    {
        // The client is opened on dir() here, so the directory has to be usable before SetUp runs.
        m_client = std::make_unique<CSqlite3LocalDataClient>(dir());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // client that failed to open.
        ASSERT_TRUE(m_client->initDB());
    }
    // This must be the file the client itself opens inside dir(), because RawDb and the
    // page-damage test go to it directly.
    QString dbPath() const { return file(QStringLiteral("LocalData.db")); }
    // Dereferences the pointer without a check, so it must not be called between a reset of
    // m_client and the creation of the next client.
    CSqlite3LocalDataClient& client() { return *m_client; }

    // Held by pointer so that a test can close the client, change the file and open a new client
    // on it.
    std::unique_ptr<CSqlite3LocalDataClient> m_client;
    // Handed to the readers in place of the real date, so the expiry results do not depend on the
    // clock. Against it, 2026-06-14 has expired and 2026-06-15 has not.
    const QDate m_today{2026, 6, 15};
};

// Writes one map per table, reads everything back into new containers and compares the records as
// lists of field texts. The end of the test looks at the columns through a second connection,
// since a writer and reader that share a mistake would still agree with each other.
TEST_F(LocalDataCache, EveryRecordTableRoundTripsFieldByField)
{
    SecurityInfoMap securities;
    auto plain = std::make_shared<market_quote::SecurityInfo>(sampleSecurity(QStringLiteral("HSIZ9"), 1));
    auto undated = std::make_shared<market_quote::SecurityInfo>(sampleSecurity(QStringLiteral("00700"), 2));
    undated->prod_type = 1; // kept without a date
    undated->maturity_date = QDate();
    // The opposite sign to the -1 from sampleSecurity, so both signs pass through the put_call
    // column.
    undated->put_call = 1;
    securities.insert(plain->symbol, plain);
    securities.insert(undated->symbol, undated);
    SeriesBaseInfoMap series{{QStringLiteral("HSIZ9"), std::make_shared<ProducMaster::SeriesBaseInfo>(
                                                           sampleSeries(QStringLiteral("HSIZ9"), 3))}};
    SupportedFuturesInfoMap futures{
        {QStringLiteral("HSI"), std::make_shared<ProducMaster::SupportedFuturesInfo>(sampleFutures(QStringLiteral("HSI"), 4))}};
    BrokerInfoMap brokers{{QStringLiteral("1001"), sampleBroker(QStringLiteral("1001"), 5)}};
    // B carries a null QString, which has to reach the table as an empty text and not as NULL.
    SpreadTableTextMap spreads{{QStringLiteral("A"), QStringLiteral("0,0.01;10,0.05")}, {QStringLiteral("B"), QString()}};

    ASSERT_TRUE(client().writeSecurityInfo(securities));
    ASSERT_TRUE(client().writeSeriesBaseInfo(series));
    ASSERT_TRUE(client().writeFutureInfo(futures));
    ASSERT_TRUE(client().writeBrokerInfo(brokers));
    ASSERT_TRUE(client().writeSpreadTable(spreads));

    SecurityInfoMap securitiesBack;
    SeriesBaseInfoLoad seriesBack;
    SupportedFuturesInfoMap futuresBack;
    BrokerInfoMap brokersBack;
    SpreadTableTextMap spreadsBack;
    ASSERT_TRUE(client().readSecurityInfo(securitiesBack, m_today));
    ASSERT_TRUE(client().readSeriesBaseInfo(seriesBack, m_today));
    ASSERT_TRUE(client().readFutureInfo(futuresBack));
    ASSERT_TRUE(client().readBrokerInfo(brokersBack));
    ASSERT_TRUE(client().readSpreadTable(spreadsBack));

    ASSERT_EQ(securitiesBack.size(), 2);
    for (const auto& written : securities) {
        SCOPED_TRACE(written->symbol.toStdString());
        // value() gives a null pointer for a missing symbol, so this has to stop the test before
        // the next line dereferences it.
        ASSERT_TRUE(securitiesBack.value(written->symbol));
        EXPECT_EQ(fieldsOf(*securitiesBack.value(written->symbol)), fieldsOf(*written));
        // fieldsOf leaves refresh_flags out, hence the separate check: a record that comes from
        // the cache has all 32 bits set.
        EXPECT_EQ(securitiesBack.value(written->symbol)->refresh_flags, 0xFFFFFFFFu);
    }
    ASSERT_EQ(seriesBack.series.size(), 1);
    EXPECT_EQ(fieldsOf(*seriesBack.series.first()), fieldsOf(*series.first()));
    ASSERT_EQ(futuresBack.size(), 1);
    EXPECT_EQ(fieldsOf(*futuresBack.first()), fieldsOf(*futures.first()));
    EXPECT_EQ(brokersBack.keys(), brokers.keys());
    EXPECT_EQ(fieldsOf(brokersBack.first()), fieldsOf(brokers.first()));
    // QString treats null and empty as equal, so this comparison cannot tell in which form B was
    // stored. The typeof query at the end of the test does that.
    EXPECT_EQ(spreadsBack, spreads);

    // The stored forms: booleans 0/1, put/call with its sign, an invalid date
    // and empty texts as '' and never NULL.
    RawDb raw(dbPath());
    // 00700 sorts before HSIZ9. Its flags 1 and 0, put_call 1 and empty date join to "101|"; HSIZ9
    // gives 1, 0, -1 and its date, "10-1|2099-12-30". A NULL in one of these columns would turn
    // the whole joined text into NULL.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT is_converted_score || is_supported_futures_init || put_call || '|' || "
                                        "maturity_date FROM security_info ORDER BY symbol")),
              (QStringList{QStringLiteral("101|"), QStringLiteral("10-1|2099-12-30")}));
    // The IS NULL part is needed because NULL <> '' is itself NULL, so a NULL short_name would not
    // be counted by the second condition alone.
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM security_info WHERE short_name IS NULL OR short_name <> ''")),
              QStringLiteral("0"));
    // typeof tells an empty text from NULL: 'text' joined with the flag 1 gives "text1", while a
    // stored NULL would give "null1".
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT typeof(imc_market_code) || is_synthesis FROM series_info")),
              QStringLiteral("text1"));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT typeof(spread_str) FROM spread_table WHERE spread_code='B'")),
              QStringLiteral("text"));
}

// Puts the same symbols, types and dates into security_info and series_info and expects both
// readers to make the same choice. Types 2 and 3 need a well-formed date of today or later, unless
// the symbol contains "main"; types 1 and 4 stay whatever the date.
TEST_F(LocalDataCache, ExpiredFuturesAndOptionsAreDroppedWhileReading)
{
    struct Case
    {
        const char* symbol;
        int type;
        const char* date; // stored text
        // Holds for both tables, as each case becomes one row in each.
        bool kept;
    } cases[] = {
        {"F_YESTERDAY", 2, "2026-06-14", false},
        {"F_TODAY", 2, "2026-06-15", true},
        {"F_TOMORROW", 2, "2026-06-16", true},
        {"HSImain_YESTERDAY", 2, "2026-06-14", true},
        {"HSIMAIN_YESTERDAY", 2, "2026-06-14", false}, // "main" is case-sensitive
        {"O_EMPTY", 3, "", false},
        {"O_BAD", 3, "2026/06/20", false},
        {"O_NO_DAY", 3, "2026-06-31", false},              // no such day
        {"O_WIDE", 3, "\uFF12\uFF10\uFF12\uFF16-06-20", false}, // full-width digits
        {"O_LONG", 3, "2026-06-200", false},
        {"S_YESTERDAY", 1, "2026-06-14", true},
        {"S_EMPTY", 4, "", true},
    };
    // The rows go in by SQL because SecurityInfo holds its maturity as a QDate, which could not
    // carry malformed texts such as 2026/06/20.
    RawDb raw(dbPath());
    for (const Case& c : cases) {
        // Each arg call fills its marker in both statements at once. The type is a bare number for
        // prod_type but quoted for product_type, which holds text. Columns not named here take
        // their defaults.
        ASSERT_TRUE(raw.exec(QStringLiteral("INSERT INTO security_info(symbol,prod_type,maturity_date) VALUES('%1',%2,'%3');"
                                            "INSERT INTO series_info(local_symbol,product_type,expiry_date) VALUES('%1','%2','%3');")
                                 .arg(QLatin1String(c.symbol))
                                 .arg(c.type)
                                 .arg(QString::fromUtf8(c.date))));
    }
    // A product type that is no number counts as 0: never dropped.
    ASSERT_TRUE(raw.exec(QStringLiteral("INSERT INTO series_info(local_symbol,product_type,expiry_date) VALUES('X_TYPE','x2','');")));

    LogMark log;
    SecurityInfoMap securities;
    SeriesBaseInfoLoad series;
    ASSERT_TRUE(client().readSecurityInfo(securities, m_today));
    ASSERT_TRUE(client().readSeriesBaseInfo(series, m_today));
    // Counts the cases expected to survive, for the log lines below. The table gives 5: F_TODAY,
    // F_TOMORROW, HSImain_YESTERDAY, S_YESTERDAY and S_EMPTY.
    int kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        const QString symbol = QLatin1String(c.symbol);
        EXPECT_EQ(securities.contains(symbol), c.kept);
        EXPECT_EQ(series.series.contains(symbol), c.kept);
        kept += c.kept ? 1 : 0;
        // Only F_TOMORROW has this date; it shows that the stored text is parsed into the right
        // day and not merely accepted.
        if (c.kept && QLatin1String(c.date) == QLatin1String("2026-06-16"))
            EXPECT_EQ(securities.value(symbol)->maturity_date, QDate(2026, 6, 16));
    }
    EXPECT_TRUE(series.series.contains(QStringLiteral("X_TYPE")));
    // An empty date on a type that does not expire keeps the record and leaves its date invalid.
    EXPECT_FALSE(securities.value(QStringLiteral("S_EMPTY"))->maturity_date.isValid());
    // The logged count covers the records kept, not the rows read: 5 of 12 here.
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] read SecurityInfo count:%1").arg(kept), "center"), 1);
    // One more than for the securities, because X_TYPE exists in series_info only. Both stock
    // counts are 0 since these rows were inserted without an exchange.
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] read SeriesBaseInfo count:%1, HKStock count:0, USStock count:0")
                            .arg(kept + 1),
                        "center"),
              1);
}

// Checks which exchange and type pairs put a record into list 1 (logged as HKStock) or list 2
// (logged as USStock). The same type can count on one exchange and not on another: 4 is listed for
// SEHK but not for USSE.
TEST_F(LocalDataCache, StockListsByExchangeAndTypeSortedByLocalSymbol)
{
    struct Case
    {
        const char* symbol;
        const char* exchange;
        const char* type;
        int list; // 0 none
    } cases[] = {
        // Stored out of order on purpose.
        {"09988", "SEHK", "4", 1},
        {"00005", "SEHK", "1", 1},
        {"00700", "SEHK", "2", 0},
        {"TSLA", "USSE", "1", 2},
        {"AAPL", "USSE", "4", 0},
        {"QQQ", "NASDAQ", "6", 2},
        {"IBM", "NYSE", "9", 2},
        {"CBOE1", "CBOE", "3", 0},
        {"HSIZ9", "HKFE", "1", 0},
    };
    RawDb raw(dbPath());
    for (const Case& c : cases) {
        // The far expiry date keeps the rows of types 2 and 3 from being dropped as expired, so
        // all nine reach the series map.
        ASSERT_TRUE(raw.exec(QStringLiteral("INSERT INTO series_info(local_symbol,exchange,product_type,expiry_date) "
                                            "VALUES('%1','%2','%3','2099-01-01');")
                                 .arg(QLatin1String(c.symbol), QLatin1String(c.exchange), QLatin1String(c.type))));
    }
    LogMark log;
    SeriesBaseInfoLoad load;
    ASSERT_TRUE(client().readSeriesBaseInfo(load, m_today));

    // Returns the local symbols of one list in the order it holds them. A market without a list
    // yields an empty result and adds no key to the map.
    auto symbols = [&](int market) {
        QStringList out;
        for (const auto& p : load.stockLists.value(market))
            out << p->localSymbol;
        return out;
    };
    // 09988 was stored first, so this order comes from sorting and not from the table.
    EXPECT_EQ(symbols(1), (QStringList{QStringLiteral("00005"), QStringLiteral("09988")}));
    EXPECT_EQ(symbols(2), (QStringList{QStringLiteral("IBM"), QStringLiteral("QQQ"), QStringLiteral("TSLA")}));
    // Rows that fit neither list, such as 00700 or HSIZ9, must not leave an extra key behind.
    EXPECT_EQ(load.stockLists.keys(), (QList<qint32>{1, 2}));
    // The lists hold the same records as the series map.
    EXPECT_EQ(load.stockLists.value(1).first().get(), load.series.value(QStringLiteral("00005")).get());
    // The first count includes the records that are in no stock list, hence 9 against 2 and 3.
    EXPECT_EQ(log.count(QStringLiteral("read SeriesBaseInfo count:9, HKStock count:2, USStock count:3"), "center"), 1);
}

// Writes the main and related lists together and reads them back. Pairs come back with the higher
// region first and, within a region, the higher exchange first, while symbols under one key keep
// the order in which they were stored.
TEST_F(LocalDataCache, FutureListsReadInDescendingPairOrderAndRowOrder)
{
    FutureMainMap mainList;
    mainList[{QStringLiteral("HK"), QStringLiteral("HKFE")}] = {QStringLiteral("HSImain"), QStringLiteral("MHImain")};
    mainList[{QStringLiteral("US"), QStringLiteral("CBOT")}] = {QStringLiteral("ZCmain")};
    mainList[{QStringLiteral("US"), QStringLiteral("CME")}] = {QStringLiteral("ESmain")};
    mainList[{QStringLiteral("CN"), QStringLiteral("SHFE")}] = {};
    FutureRelatedMap related{{QStringLiteral("HSI"), {QStringLiteral("HSIZ9"), QStringLiteral("HSIH0")}}};
    {
        LogMark log;
        ASSERT_TRUE(client().writeFutureList(mainList, related));
        // The empty vector makes no row and counts as nothing tried.
        EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] FutureMain count:4"), "center"), 1);
        // Counts symbols, not pairs: two for HKFE and one each for CBOT and CME make 4.
        EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] Save FutureMain count:4"), "center"), 1);
        EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] Save FutureRelated count:2"), "center"), 1);
    }

    FutureMainMap mainBack;
    FutureRelatedMap relatedBack;
    LogMark log;
    ASSERT_TRUE(client().readFutureList(mainBack, relatedBack));
    QStringList order;
    // Walks the map in its own order and writes each entry as text, for example "US/CME:ESmain",
    // so one comparison covers both the key order and the symbols.
    for (auto it = mainBack.cbegin(); it != mainBack.cend(); ++it)
        order << it.key().regionId + QLatin1Char('/') + it.key().exchangeId + QLatin1Char(':') + it.value().join(QLatin1Char(','));
    // CN/SHFE is absent: an empty vector wrote no row, so nothing in the table remembers the pair.
    EXPECT_EQ(order, (QStringList{QStringLiteral("US/CME:ESmain"), QStringLiteral("US/CBOT:ZCmain"),
                                  QStringLiteral("HK/HKFE:HSImain,MHImain")}));
    // Sorting would put HSIH0 first, so this order shows that rows are read as they were stored.
    EXPECT_EQ(relatedBack.value(QStringLiteral("HSI")), (QVector<QString>{QStringLiteral("HSIZ9"), QStringLiteral("HSIH0")}));
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] read FutureMain count:4"), "center"), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] read FutureRelated count:2"), "center"), 1);
}

// Follows option strikes through a write with a repeated strike, an empty contract and a row with
// a second month. The reader rebuilds one member per contract symbol from the flat rows.
TEST_F(LocalDataCache, OptionRowsGroupUnderTheFirstDateInRowOrder)
{
    FuturesMemberMap options;
    FuturesMember hsi;
    hsi.symbol = QStringLiteral("HSIZ9");
    hsi.month = QStringLiteral("2099/12");
    // The values stand for strike, series, put symbol and call symbol, in that order.
    hsi.rows = {{24000, QStringLiteral("HSI"), QStringLiteral("HSI24000X9"), QStringLiteral("HSI24000L9")},
                {23800, QStringLiteral("HSI"), QStringLiteral("HSI23800X9"), QStringLiteral("HSI23800L9")},
                // The same strike again: one row stays (the later one).
                {23800, QStringLiteral("HSI"), QStringLiteral("P2"), QStringLiteral("C2")}};
    // A member without strikes writes no row, so MHIZ9 cannot come back and the map read below has
    // a single entry.
    FuturesMember empty;
    empty.symbol = QStringLiteral("MHIZ9");
    options.insert(hsi.symbol, hsi);
    options.insert(empty.symbol, empty);
    {
        LogMark log;
        ASSERT_TRUE(client().writeOptionInfo(options));
        EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] OptionInfo count:3"), "center"), 1);
        // Counts successful inserts, not remaining rows: the second 23800 replaces the first, so 3
        // are saved and the table holds 2.
        EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] Save OptionInfo count:3"), "center"), 1);
    }
    RawDb raw(dbPath());
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM option_info")), QStringLiteral("2"));
    // A second month row of the same contract, stored after the others.
    ASSERT_TRUE(raw.exec(QStringLiteral("INSERT INTO option_info VALUES('HSIZ9','2100/01','HSI','P9','C9',25000);")));

    FuturesMemberMap back;
    ASSERT_TRUE(client().readOptionInfo(back));
    ASSERT_EQ(back.size(), 1);
    const FuturesMember& m = back.first();
    EXPECT_EQ(m.symbol, QStringLiteral("HSIZ9"));
    // The month comes from the contract's first row. The row with 2100/01 still adds its strike
    // but does not change the month or start another member.
    EXPECT_EQ(m.month, QStringLiteral("2099/12"));
    QStringList rows;
    for (const OptionStrikeRow& r : m.rows)
        rows << QStringLiteral("%1 %2 %3 %4").arg(r.strikePrice).arg(r.series, r.putSymbol, r.callSymbol);
    // Strikes are not sorted: 24000 stays ahead of 23800, and the row added last comes last.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("24000 HSI HSI24000X9 HSI24000L9"), QStringLiteral("23800 HSI P2 C2"),
                                 QStringLiteral("25000 HSI P9 C9")}));
}

// Seeds each table with one row and then calls its writer with nothing. The other writers refuse
// an empty source and keep the row, whereas writeSecurityInfo accepts an empty map and clears its
// table.
TEST_F(LocalDataCache, EmptySourcesAndDuplicateKeys)
{
    ASSERT_TRUE(client().writeBrokerInfo({{QStringLiteral("1"), sampleBroker(QStringLiteral("1"), 1)}}));
    ASSERT_TRUE(client().writeSpreadTable({{QStringLiteral("A"), QStringLiteral("x")}}));
    ASSERT_TRUE(client().writeFutureList({{{QStringLiteral("HK"), QStringLiteral("HKFE")}, {QStringLiteral("HSImain")}}},
                                         {{QStringLiteral("HSI"), {QStringLiteral("HSIZ9")}}}));
    FuturesMember member;
    member.symbol = QStringLiteral("HSIZ9");
    member.rows = {{1, QStringLiteral("HSI"), QStringLiteral("P"), QStringLiteral("C")}};
    ASSERT_TRUE(client().writeOptionInfo({{member.symbol, member}}));
    ASSERT_TRUE(client().writeSecurityInfo({{QStringLiteral("S"), std::make_shared<market_quote::SecurityInfo>(
                                                                       sampleSecurity(QStringLiteral("S"), 1))}}));

    struct Case
    {
        const char* name;
        // Delays the write until the loop runs it, after that case's LogMark has been made.
        std::function<bool()> write;
        const char* line;   // Info line written
        const char* table;
        const char* rows;   // rows afterwards
        bool result;
    } cases[] = {
        {"brokers", [&] { return client().writeBrokerInfo({}); }, "[CSqlite3LocalDataClient] BrokerInfo is empty!",
         "broker_info", "1", false},
        {"spread tables", [&] { return client().writeSpreadTable({}); }, "[CSqlite3LocalDataClient] SpreadTable is empty!",
         "spread_table", "1", false},
        {"related list empty",
         [&] { return client().writeFutureList({{{QStringLiteral("US"), QStringLiteral("CME")}, {QStringLiteral("ESmain")}}}, {}); },
         "[CSqlite3LocalDataClient] FutureMain or FutureRelated is empty!", "future_main", "1", false},
        {"main list empty", [&] { return client().writeFutureList({}, {{QStringLiteral("ES"), {QStringLiteral("ESZ9")}}}); },
         "[CSqlite3LocalDataClient] FutureMain or FutureRelated is empty!", "future_related", "1", false},
        {"options", [&] { return client().writeOptionInfo({}); }, "[CSqlite3LocalDataClient] FuturesMemberMap is empty!",
         "option_info", "1", false},
        {"securities", [&] { return client().writeSecurityInfo({}); }, "[CSqlite3LocalDataClient] Save SecurityInfo count:0",
         "security_info", "0", true},
    };
    RawDb raw(dbPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new mark for each case: the two future list cases log the same line, and each must
        // find it exactly once.
        LogMark log;
        EXPECT_EQ(c.write(), c.result);
        EXPECT_EQ(log.count(QLatin1String(c.line), "center"), 1);
        EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(c.table))), QLatin1String(c.rows));
    }
    // The row count alone would not notice HSImain being replaced by ESmain, so the symbol is
    // checked too: a refused pair must not store its main half.
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT symbol FROM future_main")), QStringLiteral("HSImain"));

    // One symbol under two series: both rows count as stored, the later
    // one stays.
    LogMark log;
    ASSERT_TRUE(client().writeFutureList({{{QStringLiteral("HK"), QStringLiteral("HKFE")}, {QStringLiteral("HSImain")}}},
                                         {{QStringLiteral("A"), {QStringLiteral("X1")}}, {QStringLiteral("B"), {QStringLiteral("X1")}}}));
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] Save FutureRelated count:2"), "center"), 1);
    // The symbol alone decides the conflict, so X1 under B replaces X1 under A although the series
    // differ.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT series FROM future_related")), QStringList{QStringLiteral("B")});
}

// Uses a trigger to make SQLite refuse the row BAD in two ways and checks what the rewrite leaves
// behind. The writer has to notice whether the failed insert also ended its transaction, because
// only then is the whole rewrite lost.
TEST_F(LocalDataCache, RefusedRowIsSkippedAndARolledBackTransactionKeepsTheOldRows)
{
    const SpreadTableTextMap old{{QStringLiteral("OLD1"), QStringLiteral("a")}, {QStringLiteral("OLD2"), QStringLiteral("b")}};
    ASSERT_TRUE(client().writeSpreadTable(old));
    // BAD lies between A and C in key order, so there are good rows on both sides of the refused
    // one.
    const SpreadTableTextMap next{{QStringLiteral("A"), QStringLiteral("1")},
                                  {QStringLiteral("BAD"), QStringLiteral("2")},
                                  {QStringLiteral("C"), QStringLiteral("3")}};
    RawDb raw(dbPath());
    struct Case
    {
        const char* raise;
        bool result;
        QStringList rows;
        const char* line;
    } cases[] = {
        // ABORT undoes the row only: the others are saved.
        {"ABORT", true, {QStringLiteral("A"), QStringLiteral("C")}, "[CSqlite3LocalDataClient] Save SpreadTable count:2"},
        // ROLLBACK ends the transaction: nothing of the rewrite stays.
        {"ROLLBACK", false, {QStringLiteral("OLD1"), QStringLiteral("OLD2")}, "The transaction ended at a failed row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raise);
        // Puts the old rows back after the previous case replaced them. The trigger of that case
        // may still exist, but it fires only for BAD.
        ASSERT_TRUE(client().writeSpreadTable(old));
        // The trigger is part of the database file, so creating it on this connection also affects
        // the client's inserts.
        ASSERT_TRUE(raw.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse;"
                                            "CREATE TRIGGER refuse BEFORE INSERT ON spread_table WHEN new.spread_code='BAD' "
                                            "BEGIN SELECT RAISE(%1, 'refused'); END;")
                                 .arg(QLatin1String(c.raise))));
        LogMark log;
        EXPECT_EQ(client().writeSpreadTable(next), c.result);
        EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] Failed to commit! SpreadTableCode:BAD"), "center"), 1);
        EXPECT_EQ(log.count(QLatin1String(c.line), "center"), 1);
        EXPECT_EQ(raw.column(QStringLiteral("SELECT spread_code FROM spread_table ORDER BY spread_code")), c.rows);
        // The connection is usable afterwards.
        EXPECT_EQ(sqlite3_get_autocommit(client().connection()), 1);
    }
    ASSERT_TRUE(raw.exec(QStringLiteral("DROP TRIGGER refuse;")));
    // With the trigger gone the same input stores all three rows, so nothing in the rows
    // themselves caused the refusal.
    EXPECT_TRUE(client().writeSpreadTable(next));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM spread_table")), QStringLiteral("3"));
}

// Overwrites one page in the middle of a large table and expects the reader to report failure
// while leaving the rows it had already read in the map.
TEST_F(LocalDataCache, ReaderStopsAtADamagedPageAndHandsBackWhatItRead)
{
    SpreadTableTextMap spreads;
    // 2000 rows of 300 characters take about 600 KB, well over a hundred pages, so there are
    // intact pages to read before the damaged one.
    for (int i = 0; i < 2000; ++i)
        spreads.insert(QStringLiteral("CODE%1").arg(i, 5, 10, QLatin1Char('0')), QString(300, QLatin1Char('s')));
    ASSERT_TRUE(client().writeSpreadTable(spreads));
    m_client.reset(); // checkpoints the log into the file

    {
        // The table was written last, so its leaves fill the end of the file.
        QFile f(dbPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 pages = f.size() / 4096;
        // Dividing before multiplying keeps the offset on a page boundary: with 200 pages it is
        // page 150 times 4096, or byte 614400.
        f.seek((pages * 3 / 4) * 4096);
        // A b-tree page begins with its type byte, and 7 is not a type SQLite knows, so reading
        // the page fails instead of yielding wrong rows.
        f.write(QByteArray(4096, '\x07'));
    }
    m_client = std::make_unique<CSqlite3LocalDataClient>(dir());
    // Opening still succeeds; the damage shows only when the table is read.
    ASSERT_TRUE(m_client->initDB());
    LogMark log;
    SpreadTableTextMap back;
    EXPECT_FALSE(client().readSpreadTable(back));
    // Only bounds are checked, because how many rows precede the damaged page depends on how
    // SQLite laid them out.
    EXPECT_GT(back.size(), 0);
    EXPECT_LT(back.size(), spreads.size());
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] Failed to read rows, sql: SELECT spread_code,spread_str FROM spread_table, errMsg: database disk image is malformed"), "center"), 1);
}

// Lets every insert of a paired rewrite succeed and only the COMMIT fail, then checks that neither
// table changed.
TEST_F(LocalDataCache, FailedCommitKeepsTheOldRowsAndTheConnectionUsable)
{
    ASSERT_TRUE(client().writeFutureList({{{QStringLiteral("HK"), QStringLiteral("HKFE")}, {QStringLiteral("OLDmain")}}},
                                         {{QStringLiteral("OLD"), {QStringLiteral("OLDZ9")}}}));
    {
        // A deferred foreign key that a trigger breaks fails the COMMIT itself.
        RawDb raw(dbPath());
        // The trigger adds a child row whose parent 'none' does not exist. As the key is deferred,
        // SQLite accepts the insert and raises the violation at COMMIT.
        ASSERT_TRUE(raw.exec(QStringLiteral(
            "CREATE TABLE parent(id PRIMARY KEY);"
            "CREATE TABLE child(p REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED);"
            "CREATE TRIGGER orphan AFTER INSERT ON future_related WHEN new.symbol='ORPHAN' "
            "BEGIN INSERT INTO child VALUES('none'); END;")));
    }
    // Foreign key enforcement is set per connection, so it has to be switched on for the client's
    // own and not for raw. It has no effect inside an open transaction, so it comes before the
    // write.
    ASSERT_EQ(sqlite3_exec(client().connection(), "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr), SQLITE_OK);

    LogMark log;
    EXPECT_FALSE(client().writeFutureList({{{QStringLiteral("US"), QStringLiteral("CME")}, {QStringLiteral("NEWmain")}}},
                                          {{QStringLiteral("NEW"), {QStringLiteral("ORPHAN")}}}));
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] Failed to COMMIT TRANSACTION! ErrMsg:"), "center"), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] rollback sql=INSERT OR REPLACE INTO future_related(series,symbol) VALUES(?,?), code=0, msg="), "center"), 1);

    // Both tables of the pair keep their old rows.
    RawDb raw(dbPath());
    // NEWmain had been inserted without trouble; it is gone because both tables are rewritten in
    // one transaction.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT symbol FROM future_main")), QStringList{QStringLiteral("OLDmain")});
    EXPECT_EQ(raw.column(QStringLiteral("SELECT symbol FROM future_related")), QStringList{QStringLiteral("OLDZ9")});
    // SQLite leaves the transaction open when a deferred key fails the COMMIT, so this write works
    // only if the client has rolled back.
    EXPECT_TRUE(client().writeSpreadTable({{QStringLiteral("A"), QStringLiteral("x")}}));
}
