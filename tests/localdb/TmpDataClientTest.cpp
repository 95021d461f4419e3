// Chart scratch database: bars of the chart page and the extremes of a range.
#include "LocalDbTestSupport.h"
#include "Sqlite3TmpDataClient.h"

#include <sqlite3.h>

using namespace localdbtest;

namespace {

// Derives the remaining fields from the arguments, so equal arguments give equal bars. For
// example, time 300, high 20 and low 4 give open 5, close 19, previous close 4.5 and text "t300".
// The volume, 10000000300 here, does not fit into 32 bits.
Bar bar(const QString& symbol, quint32 time, double high, double low, int range = 1)
{
    Bar b;
    b.symbol = symbol;
    b.range = range;
    b.time = time;
    b.timeText = QStringLiteral("t%1").arg(time);
    b.open = low + 1;
    b.high = high;
    b.low = low;
    b.close = high - 1;
    b.volume = 10000000000LL + time;
    b.preClose = low + 0.5;
    return b;
}

} // namespace

// Each test starts with an opened client and an empty table in its own directory.
class ChartScratch : public TempDbDir
{
protected:
    void SetUp() override
    {
        m_client = std::make_unique<CSqlite3TmpDataClient>(dir());
        ASSERT_TRUE(m_client->initDB());
    }
    std::unique_ptr<CSqlite3TmpDataClient> m_client;
};

TEST_F(ChartScratch, RangeRunsFromTheFirstBarAtOrAfterEachEnd)
{
    const QString sym = QStringLiteral("HSIZ9");
    // Highs rise with time (10, 12, 20, 30) while lows run 5, 6, 4, 1, so the expected times show
    // which bars a range took in.
    ASSERT_TRUE(m_client->writeKlineBarData(QStringLiteral("1"), {bar(sym, 100, 10, 5), bar(sym, 200, 12, 6),
                                                                  bar(sym, 300, 20, 4), bar(sym, 400, 30, 1)}));
    // Each end moves forward to the first bar at or after it. For 150 to 250 that gives 200 and
    // 300; of the highs 12 and 20 and the lows 6 and 4, the bar at 300 wins both. For 100 to 200
    // the high 12 is at 200 and the low 5 at 100.
    struct Case
    {
        quint32 from, to;
        bool found;
        quint32 highTime, lowTime;
    } cases[] = {
        {100, 400, true, 400, 400},
        {150, 250, true, 300, 300}, // ends between bars: 200 .. 300, both included
        {100, 200, true, 200, 100},
        {0, 100, true, 100, 100},
        {100, 401, false, 0, 0}, // an end past the last bar: no data
        {401, 500, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(c.from).arg(c.to).toStdString());
        // Created anew for each case, so the count below covers this read alone.
        LogMark log;
        Bar high, low;
        EXPECT_EQ(m_client->readKlineBarData(sym, QStringLiteral("1"), c.from, c.to, high, low), c.found);
        if (!c.found) {
            EXPECT_EQ(log.count(QStringLiteral("[CSqlite3TmpDataClient] no data, sql: "), "klinedownload"), 1);
            continue;
        }
        EXPECT_EQ(high.time, c.highTime);
        EXPECT_EQ(low.time, c.lowTime);
    }

    // Every field comes back.
    Bar high, low;
    // Both ends name the same bar, so it is the highest and the lowest at once, and checking the
    // fields of one result is enough.
    ASSERT_TRUE(m_client->readKlineBarData(sym, QStringLiteral("1"), 300, 300, high, low));
    const Bar want = bar(sym, 300, 20, 4);
    EXPECT_EQ(high.symbol, want.symbol);
    EXPECT_EQ(high.range, want.range);
    EXPECT_EQ(high.timeText, want.timeText);
    EXPECT_EQ(high.open, want.open);
    EXPECT_EQ(high.close, want.close);
    EXPECT_EQ(high.volume, want.volume);
    EXPECT_EQ(high.preClose, want.preClose);
}

TEST_F(ChartScratch, SameKeyReplacesAndResolutionsStayApart)
{
    const QString sym = QStringLiteral("恒指 O'Brien"); // not Latin-1, with an apostrophe
    ASSERT_TRUE(m_client->writeKlineBarData(QStringLiteral("1"), {bar(sym, 100, 10, 5)}));
    // Same symbol, resolution and time as the line before, so the row is replaced as a whole: high
    // 11 and low 2 are read back below.
    ASSERT_TRUE(m_client->writeKlineBarData(QStringLiteral("1"), {bar(sym, 100, 11, 2)}));
    // Only the resolution separates this bar from the one above, and that is enough for a row of
    // its own.
    ASSERT_TRUE(m_client->writeKlineBarData(QStringLiteral("5"), {bar(sym, 100, 99, 0, 2)}));
    // An empty list counts as a success and adds no row, so the total below stays at 2.
    ASSERT_TRUE(m_client->writeKlineBarData(QStringLiteral("1D"), {}));

    RawDb raw(m_client->databasePath());
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM klineBarData")), QStringLiteral("2"));
    Bar high, low;
    ASSERT_TRUE(m_client->readKlineBarData(sym, QStringLiteral("1"), 100, 100, high, low));
    EXPECT_EQ(high.high, 11);
    EXPECT_EQ(low.low, 2);
    EXPECT_EQ(high.symbol, sym);
    ASSERT_TRUE(m_client->readKlineBarData(sym, QStringLiteral("5"), 100, 100, high, low));
    EXPECT_EQ(high.high, 99);
    EXPECT_EQ(high.range, 2);
    EXPECT_FALSE(m_client->readKlineBarData(sym, QStringLiteral("15"), 100, 100, high, low));
}

TEST_F(ChartScratch, PageTextsNeverChangeTheStatement)
{
    ASSERT_TRUE(m_client->writeKlineBarData(QStringLiteral("1"), {bar(QStringLiteral("A"), 100, 10, 5)}));
    // Pasted into the statement text, these would widen the condition, drop the table or add a row
    // to the result. Bound as values, they are texts that match no stored bar.
    const char* const injections[] = {
        "1' OR '1'='1",
        "1'; DROP TABLE klineBarData; --",
        "x' UNION SELECT 100 --",
    };
    for (const char* text : injections) {
        SCOPED_TRACE(text);
        Bar high, low;
        // Each text is tried first as the resolution and then as the symbol, since both come in
        // from the caller.
        EXPECT_FALSE(m_client->readKlineBarData(QStringLiteral("A"), QLatin1String(text), 0, 100, high, low));
        EXPECT_FALSE(m_client->readKlineBarData(QLatin1String(text), QStringLiteral("1"), 0, 100, high, low));
        // As data the same texts are valid: each is stored as symbol and resolution of one bar,
        // which makes 1 + 3 = 4 rows below.
        EXPECT_TRUE(m_client->writeKlineBarData(QLatin1String(text), {bar(QLatin1String(text), 7, 1, 1)}));
    }
    RawDb raw(m_client->databasePath());
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM klineBarData")), QStringLiteral("4"));
    Bar high, low;
    EXPECT_TRUE(m_client->readKlineBarData(QStringLiteral("A"), QStringLiteral("1"), 0, 100, high, low));
}

TEST_F(ChartScratch, FailedCommitIsRolledBackSoLaterWritesStillWork)
{
    // A deferred foreign key that a trigger breaks fails the COMMIT itself.
    {
        // The trigger fires only for symbol ORPHAN and inserts a child without a parent. The
        // deferred key accepts the insert itself and is checked at COMMIT, so the failure comes
        // after all rows of the batch were written.
        RawDb raw(m_client->databasePath());
        ASSERT_TRUE(raw.exec(QStringLiteral(
            "CREATE TABLE parent(id PRIMARY KEY);"
            "CREATE TABLE child(p REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED);"
            "CREATE TRIGGER orphan AFTER INSERT ON klineBarData WHEN new.symbol='ORPHAN' "
            "BEGIN INSERT INTO child VALUES('none'); END;")));
    }
    // SQLite keeps this switch per connection, so it must be set on the client's own connection;
    // setting it through raw would leave the client's commit unchecked.
    ASSERT_EQ(sqlite3_exec(m_client->connection(), "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr), SQLITE_OK);

    LogMark log;
    // The valid bar A shares the batch with the orphan, so it must disappear with it.
    EXPECT_FALSE(m_client->writeKlineBarData(QStringLiteral("1"), {bar(QStringLiteral("A"), 1, 2, 1), bar(QStringLiteral("ORPHAN"), 1, 2, 1)}));
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3TmpDataClient] Failed to COMMIT TRANSACTION!"), "klinedownload"), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3TmpDataClient] rollback sql="), "klinedownload"), 1);
    // A COMMIT refused by a deferred key leaves the transaction open. Autocommit back at 1 shows
    // that the rollback ended it; otherwise the next write could not begin its own.
    EXPECT_EQ(sqlite3_get_autocommit(m_client->connection()), 1);

    EXPECT_TRUE(m_client->writeKlineBarData(QStringLiteral("1"), {bar(QStringLiteral("B"), 1, 2, 1)}));
    RawDb raw(m_client->databasePath());
    // Only B is stored: the rollback took A along, and the later write went through.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT symbol FROM klineBarData")), QStringList{QStringLiteral("B")});
}

TEST_F(ChartScratch, NothingSurvivesARestartAndNothingWorksBeforeTheOpen)
{
    ASSERT_TRUE(m_client->writeKlineBarData(QStringLiteral("1"), {bar(QStringLiteral("A"), 100, 10, 5)}));
    // A second client on the same directory, not opened yet. The bar written by the first one must
    // not be readable through it.
    m_client = std::make_unique<CSqlite3TmpDataClient>(dir());
    Bar high, low;
    LogMark log;
    EXPECT_FALSE(m_client->readKlineBarData(QStringLiteral("A"), QStringLiteral("1"), 0, 100, high, low));
    EXPECT_FALSE(m_client->writeKlineBarData(QStringLiteral("1"), {bar(QStringLiteral("A"), 100, 10, 5)}));
    // Before the open, calls fail without a log line, unlike a read that finds no bar in an open
    // database.
    EXPECT_TRUE(log.text("klinedownload").isEmpty());

    ASSERT_TRUE(m_client->initDB());
    // Now the table exists but is empty: opening discards what the earlier client stored.
    EXPECT_FALSE(m_client->readKlineBarData(QStringLiteral("A"), QStringLiteral("1"), 0, 100, high, low));
    RawDb raw(m_client->databasePath());
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM klineBarData")), QStringLiteral("0"));
}

TEST_F(ChartScratch, ABarAlreadyStoredIsNotWrittenAgainAChangedOneIs)
{
    const QString sym = QStringLiteral("HSIZ9");
    const Bar older = bar(sym, 100, 10, 5);
    const Bar forming = bar(sym, 160, 12, 6);
    ASSERT_TRUE(m_client->writeKlineBarData(QStringLiteral("1"), {older, forming}));
    // One connection is kept for the whole test, because data_version values can only be compared
    // when they come from the same connection.
    RawDb raw(m_client->databasePath());
    // data_version moves when another connection commits.
    const auto version = [&] { return raw.scalar(QStringLiteral("PRAGMA data_version")); };
    // Reads the close straight from the table, so that value is checked without going through the
    // client's reader.
    const auto closeAt = [&](quint32 time, const QString& resolution) {
        return raw.scalar(QStringLiteral("SELECT close FROM klineBarData WHERE trade_datetime=%1 AND resolution='%2'")
                              .arg(time)
                              .arg(resolution));
    };

    // Taken after the first write, so any later commit by the client changes the value.
    const QString idle = version();
    EXPECT_TRUE(m_client->writeKlineBarData(QStringLiteral("1"), {older, forming}));
    // Part of the earlier batch is recognised as well: the comparison goes by bar, not by whole
    // list.
    EXPECT_TRUE(m_client->writeKlineBarData(QStringLiteral("1"), {forming}));
    EXPECT_EQ(version(), idle) << "the same bars again committed something";

    // Any one value changed is written, and only that bar.
    struct Case
    {
        // One entry per value outside the key, so a field left out of the comparison fails under
        // its own name.
        const char* what;
        void (*change)(Bar&);
    } cases[] = {
        {"close", [](Bar& b) { b.close += 0.5; }},
        {"high", [](Bar& b) { b.high += 1; }},
        {"low", [](Bar& b) { b.low -= 1; }},
        {"open", [](Bar& b) { b.open += 0.25; }},
        {"volume", [](Bar& b) { b.volume += 1; }},
        {"previous close", [](Bar& b) { b.preClose += 1; }},
        {"time text", [](Bar& b) { b.timeText += QLatin1Char('x'); }},
        {"range", [](Bar& b) { b.range = 2; }},
    };
    // Changes add up over the cases, so each write differs from the stored row in exactly one
    // value. The close goes from 11 to 11.5 first, then the high from 12 to 13 while the close
    // stays at 11.5.
    Bar now = forming;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew in each pass, since the previous case has already moved the version.
        const QString before = version();
        c.change(now);
        // The unchanged older bar goes along, so the list mixes a bar to skip with one to write.
        ASSERT_TRUE(m_client->writeKlineBarData(QStringLiteral("1"), {older, now}));
        EXPECT_NE(version(), before);
        Bar high, low;
        ASSERT_TRUE(m_client->readKlineBarData(sym, QStringLiteral("1"), 160, 160, high, low));
        EXPECT_EQ(high.high, now.high);
        EXPECT_EQ(high.low, now.low);
        EXPECT_EQ(high.volume, now.volume);
        EXPECT_EQ(high.preClose, now.preClose);
        EXPECT_EQ(high.timeText, now.timeText);
        EXPECT_EQ(high.range, now.range);
        EXPECT_EQ(closeAt(160, QStringLiteral("1")).toDouble(), now.close);
    }

    // The same bar under another resolution or symbol is its own row.
    Bar other = now;
    other.symbol = QStringLiteral("HHIZ9");
    ASSERT_TRUE(m_client->writeKlineBarData(QStringLiteral("5"), {now}));
    ASSERT_TRUE(m_client->writeKlineBarData(QStringLiteral("1"), {other}));
    // Four rows: older and now under resolution 1, now under resolution 5, and the bar of the
    // other symbol.
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM klineBarData")), QStringLiteral("4"));

    // A table made anew holds nothing: what was stored before is written again.
    ASSERT_TRUE(m_client->initDB());
    // Whatever the client compares with must be emptied together with the table. Otherwise both
    // bars would count as stored and be skipped, and the table would stay empty.
    ASSERT_TRUE(m_client->writeKlineBarData(QStringLiteral("1"), {older, now}));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM klineBarData")), QStringLiteral("2"));
    EXPECT_EQ(closeAt(160, QStringLiteral("1")).toDouble(), now.close);
}
