// The two tick stores of the chart: the time boundary between history and
// real time, one seq taken once, keys on both sides of 0, directions, and a
// chart open across midnight.
#include <gtest/gtest.h>

#include "TickStore.h"

namespace {

using Row = Quotation::TradeTickerItem;

// The merge cases vary seq and time and leave the rest at its defaults, since the expected stores
// are lists of seqs. The texts pass through fromLatin1, so keep them to Latin-1 characters.
Row row(qint64 seq, const char* time, const char* price = "10.00", const char* volume = "1", int side = 2)
{
    Row r;
    r.seq = seq;
    r.symbol = QStringLiteral("00700");
    r.time = QString::fromLatin1(time);
    r.price = QString::fromLatin1(price);
    r.volume = QString::fromLatin1(volume);
    r.tradeSide = side;
    return r;
}

// One call on the merger. In the cases below history rows run from oldest to newest and real-time
// rows from newest to oldest; keep that order in new cases, because the merger meets the rows as
// they stand.
struct Batch
{
    bool history;
    QList<Row> rows;
};

// The batches run in list order on one merger, and the expected values describe the state after
// the last of them. Swapping two batches makes another case: with real time first, its oldest row
// sets the boundary instead of the last history row.
struct MergeCase
{
    const char* name;
    QList<Batch> batches;
    // A row whose time equals the boundary counts as history. With real time first and the
    // boundary at 10:15:00, live row 10 of that second is left out, while history rows 8 and 9 of
    // the same second are stored.
    QString boundary;
    // Ascending, because the comparison with seqMap.keys() takes the order into account.
    QList<qint64> historySeqs;
    QList<qint64> realTimeSeqs;
    // Counts the lines reported, not the rows left out. In the first case live rows 4 and 3 are
    // both missing from the real-time store, yet 0 lines are expected.
    int discarded;
    const char* discardEnding; // the last discard line ends so, when set
};

class TickMergeTest : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(TickMergeTest, StoresHoldTheRowsOfTheirSide)
{
    const MergeCase& c = GetParam();
    ST_Tick_Info rt(0), his(1);
    // The merger fills these two stores in place, which is why the checks below can read his and
    // rt directly.
    TickMerger merger(rt, his);
    QStringList discarded;
    // State carries over from batch to batch: the boundary and the oldest stored seq left by one
    // call decide what the next one takes.
    for (const Batch& b : c.batches) {
        const auto result = b.history ? merger.mergeHistory(b.rows, QStringLiteral("p"))
                                      : merger.mergeRealTime(b.rows, QStringLiteral("p"));
        discarded << result.discarded;
    }
    EXPECT_EQ(merger.boundaryText(), c.boundary);
    EXPECT_EQ(his.seqMap.keys(), c.historySeqs);
    EXPECT_EQ(rt.seqMap.keys(), c.realTimeSeqs);
    EXPECT_EQ(discarded.size(), c.discarded) << discarded.join('\n').toStdString();
    // A case that sets an ending must also produce at least one line, since last() needs a
    // non-empty list.
    if (c.discardEnding)
        EXPECT_TRUE(discarded.last().endsWith(QLatin1String(c.discardEnding))) << discarded.last().toStdString();
}

// Seqs of the real services and of the sandbox are small numbers in one space
// (history 1..2000, live from 2001): the stores must take them.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, TickMergeTest,
    ::testing::Values(
        MergeCase{"HistoryThenRealTimeAtTheBoundary",
                  {{true, {row(1, "10:14:58"), row(2, "10:14:59"), row(3, "10:15:00")}},
                   {false, {row(6, "10:15:03"), row(5, "10:15:01"), row(4, "10:15:00"), row(3, "10:15:00")}}},
                  "10:15:00",
                  {1, 2, 3},
                  {5, 6},
                  0,
                  nullptr},
        MergeCase{"RealTimeThenHistoryLaterRowsDropped",
                  {{false, {row(12, "10:15:02"), row(11, "10:15:01"), row(10, "10:15:00")}},
                   {true, {row(7, "09:30:00"), row(8, "10:15:00"), row(9, "10:15:00"), row(13, "10:16:00")}}},
                  "10:15:00",
                  {7, 8, 9},
                  {11, 12},
                  1,
                  "realTimeStr(10:15:00)"},
        MergeCase{"SecondHistoryBatchAtOrAboveOldestAddsNothing",
                  {{true, {row(5, "10:00:00"), row(6, "10:00:01")}}, {true, {row(5, "10:00:00"), row(6, "10:00:01")}}},
                  "10:00:01",
                  {5, 6},
                  {},
                  2,
                  "cause seq(6) >= oldSeq(5)"},
        MergeCase{"OlderHistoryBatchExtendsTheStore",
                  {{true, {row(5, "10:00:00"), row(6, "10:00:01")}}, {true, {row(3, "09:59:58"), row(4, "09:59:59"), row(5, "10:00:00")}}},
                  "10:00:01",
                  {3, 4, 5, 6},
                  {},
                  1,
                  nullptr},
        MergeCase{"SandboxSeqsBelowTheOldStartValues",
                  {{true, {row(1999, "10:00:00"), row(2000, "10:00:01")}}, {false, {row(2002, "10:00:03"), row(2001, "10:00:02")}}},
                  "10:00:01",
                  {1999, 2000},
                  {2001, 2002},
                  0,
                  nullptr},
        MergeCase{"RealTimeSeqAtOrBelowHistoryEndsTheBatch",
                  {{true, {row(10, "10:00:00"), row(11, "10:00:01")}}, {false, {row(12, "10:00:03"), row(11, "10:00:02")}}},
                  "10:00:01",
                  {10, 11},
                  {12},
                  0,
                  nullptr},
        MergeCase{"HistoryBatchAcrossMidnightTakenWhole",
                  {{true, {row(1, "23:59:58"), row(2, "23:59:59"), row(3, "00:00:01"), row(4, "00:00:03")}}},
                  "00:00:03",
                  {1, 2, 3, 4},
                  {},
                  0,
                  nullptr},
        MergeCase{"LiveTicksKeepComingAfterMidnight",
                  {{true, {row(1, "23:59:57"), row(2, "23:59:58")}},
                   {false, {row(3, "23:59:59")}},
                   {false, {row(5, "00:00:02"), row(4, "00:00:00"), row(3, "23:59:59")}},
                   {false, {row(6, "00:10:00"), row(5, "00:00:02")}}},
                  "23:59:58",
                  {1, 2},
                  {3, 4, 5, 6},
                  0,
                  nullptr}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// A time text has no date, so its day is chosen to land within half a day of the reference.
// 00:00:03 is second 3, which lies 86395 before the reference 86398; that exceeds 43200, so a day
// is added and the moment is 86403. The last case shows that whole days of the reference carry
// over as well.
TEST(TickMomentTest, TextsJumpingMoreThanHalfADayChangeTheDay)
{
    const qint64 day = 86400;
    // (time, reference, moment)
    const struct
    {
        const char* time;
        qint64 reference;
        qint64 moment;
    } cases[] = {
        {"10:15:00", 36000, 36900},              // same day
        {"00:00:03", 86398, day + 3},            // past midnight: next day
        {"23:59:58", day + 3, 86398},            // back over midnight: day before
        {"12:00:00", 0, 43200},                  // exactly half a day stays
        {"01:00:00", 2 * day + 3600, 2 * day + 3600},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tickMomentNear(tickSecondsOfDay(QString::fromLatin1(c.time)), c.reference), c.moment) << c.time;
    }
    // Text that is no valid time of day gives -1, which cannot be mistaken for a second of the day
    // because those start at 0. One-digit parts are refused, and so is hour 24.
    EXPECT_EQ(tickSecondsOfDay(QStringLiteral("1:2:3")), -1);
    EXPECT_EQ(tickSecondsOfDay(QStringLiteral("24:00:00")), -1);
}

TEST(TickMergeRowsTest, NewRowsOfABatchAreOnlyThoseNotPlottedYet)
{
    ST_Tick_Info rt(0), his(1);
    TickMerger merger(rt, his);
    auto first = merger.mergeHistory({row(5, "10:00:00"), row(6, "10:00:01")}, QString());
    // oldSeq describes the store before the merge. It was empty here, so both rows count as new.
    EXPECT_EQ(merger.newHistoryRows(first.oldSeq).size(), 2);
    auto second = merger.mergeHistory({row(3, "09:59:58"), row(4, "09:59:59"), row(5, "10:00:00")}, QString());
    const auto rows = merger.newHistoryRows(second.oldSeq);
    // Stops the test on a wrong size, because first() and last() below need a non-empty list.
    ASSERT_EQ(rows.size(), 2); // the old oldest (5) is not plotted twice
    EXPECT_EQ(rows.first().seq, 3);
    EXPECT_EQ(rows.last().seq, 4);
}

} // namespace
