// The k-line database: tables, version and md5, the line decoder, imports
// and list writes with their ranges, reads, clean-up and month deletes, on
// real files in a temporary folder.
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <limits>

#include "KlineTestSupport.h"
#include "Sqlite3Client.h"

using namespace klinetest;
using localdbtest::LogMark;
using localdbtest::RawDb;

namespace {

// Each test drives one CSqlite3Client on a database file of its own and judges it from three
// sides: what the client's calls return, what a second, raw SQLite connection finds in the same
// file, and what the log holds since a LogMark was made. The fixture opens the client under a
// fixed clock, which a test may move by assigning m_now. Bars enter by list write or by text
// import, and both ways fill two tables per resolution, one of bars and one with each symbol's
// first and last time. Reads, clean-up and repair are then checked against that pair, so many
// expectations come in twos: the rows, then the range.
const char kModule[] = "klinedownload";

// Derives the other prices from the close, so one number identifies a bar: close 5 gives open 4,
// high 6, low 3. The text form of the time is not set here, so the texts expected from the table
// after a list write must come from the numeric time.
Bar bar(const QString& symbol, quint32 time, double close, qint64 volume = 10)
{
    Bar b;
    b.symbol = symbol;
    b.time = time;
    b.open = close - 1;
    b.high = close + 1;
    b.low = close - 2;
    b.close = close;
    b.volume = volume;
    return b;
}

// Gives a line in the minute layout: time, open, close, high, low, volume and two more fields. The
// close comes before the high and low, so close 10 is written as 9,10,11,8. The line feed at the
// end lets tests join several lines with a plus sign.
QString minuteLine(const QDateTime& t, double close)
{
    return QStringLiteral("%1,%2,%3,%4,%5,100,0,0\n")
        .arg(t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
        .arg(close - 1)
        .arg(close)
        .arg(close + 1)
        .arg(close - 2);
}

// Gives each test an open client on a new database and closes it again afterwards. Tests that need
// another client reset m_client first, so that two clients are not open on the file together.
class KlineStore : public PinnedZone
{
protected:
    void SetUp() override
    {
        PinnedZone::SetUp();
        // Wednesday morning, after the 08:00 stamp that day bars carry; a test of times before
        // eight has to move this itself.
        m_now = local(2024, 3, 20, 10, 0);
        m_client = std::make_unique<CSqlite3Client>(dir());
        // The lambda reads m_now at each call instead of copying it, so a later assignment in a
        // test takes effect on the open client. It is installed before initDB so that opening
        // already runs on the test's time.
        m_client->setClock([this] { return m_now; });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // m_client without checking it.
        ASSERT_TRUE(m_client->initDB());
    }
    void TearDown() override
    {
        // The client goes before the base is torn down, so its connection does not outlive what
        // the base set up.
        m_client.reset();
        PinnedZone::TearDown();
    }
    QString dbPath() const { return file(QStringLiteral("klineData.db")); }
    // Reads through the client, so the call can also delete a row it finds impossible; use
    // storedRange to look without that effect. A symbol without a range gives {0, 0}. The check is
    // an EXPECT because GoogleTest's ASSERT macros need a function returning void.
    std::pair<quint64, quint64> range(int resolution, const QString& symbol)
    {
        quint64 s = 0, e = 0;
        EXPECT_TRUE(m_client->readKlineDataTime(resolution, symbol, s, e));
        return {s, e};
    }
    // The range row as stored, without the reader's repair.
    QString storedRange(const QString& table, const QString& symbol)
    {
        RawDb raw(dbPath());
        // Quotes in the symbol are doubled for the SQL literal, so O'X becomes 'O''X'. Both values
        // go into one arg call, which fills them in a single pass; with chained calls, a %3 inside
        // a value could be taken for a placeholder.
        return raw.scalar(QStringLiteral("SELECT start_time||','||end_time||','||start_time_str||','||end_time_str FROM %1 "
                                         "WHERE symbol='%2'")
                              .arg(table, QString(symbol).replace(QLatin1String("'"), QLatin1String("''"))));
    }
    // Takes the import path through a real file and returns the client's answer unchecked, since
    // some tests expect a refusal. Note that writeKlineData wants the path before the symbol.
    bool import(int resolution, const QString& symbol, const QString& text)
    {
        const QString path = file(QStringLiteral("in.txt"));
        EXPECT_TRUE(writeFile(path, text.toUtf8()));
        return m_client->writeKlineData(resolution, path, symbol);
    }

    // Declared before the client, so it is destroyed after it: the client's clock refers to this
    // member.
    QDateTime m_now;
    std::unique_ptr<CSqlite3Client> m_client;
};

// Seven bar tables, seven range tables, the md5 table and the version table, in SQLite's binary
// name order. Digits sort before capitals, capitals before the underscore and that before small
// letters, so Time15 comes before Time1Day, and Time1Day before Time1_data. A new table must be
// put in at its sorted place or the comparison fails.
const QStringList kTables = {
    "kLine_1Day_data",      "kLine_1Week_data",  "kLine_Min15_data",  "kLine_Min1_data",   "kLine_Min30_data",
    "kLine_Min5_data",      "kLine_Min60_data",  "kLine_Time15_data", "kLine_Time1Day_data", "kLine_Time1Week_data",
    "kLine_Time1_data",     "kLine_Time30_data", "kLine_Time5_data",  "kLine_Time60_data", "klineConfigData",
    "klineVesion"};

} // namespace

TEST_F(KlineStore, FreshOrStaleFileGetsSixteenEmptyTablesAndACompleteFileIsLeftAlone)
{
    RawDb raw(dbPath());
    EXPECT_EQ(raw.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")), kTables);
    // WAL mode is kept in the database file, so this second connection sees the mode although the
    // client set it.
    EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));

    // Complete: a second open creates nothing and keeps the rows.
    ASSERT_TRUE(m_client->wirteKlineData(1, QStringLiteral("HSImain"), {bar(QStringLiteral("HSImain"), secs(2024, 3, 19, 9, 30), 5)}));
    ASSERT_TRUE(m_client->initDB());
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_Min1_data")), QStringLiteral("1"));

    // Stale (modified 200 days before now): removed and made again, empty.
    ASSERT_TRUE(raw.exec(QStringLiteral("CREATE TABLE leftover(x)")));
    // Closed before the file time is changed, so that nothing the client still writes can move the
    // time forward again.
    m_client.reset();
    {
        QFile f(dbPath());
        // QFile can set a file time only while the file is open.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(m_now.addDays(-200), QFileDevice::FileModificationTime));
    }
    m_client = std::make_unique<CSqlite3Client>(dir());
    m_client->setClock([this] { return m_now; });
    ASSERT_TRUE(m_client->initDB());
    // A new connection is needed here: the first one was opened on the file that has since been
    // removed and cannot show the contents of its successor.
    RawDb fresh(dbPath());
    EXPECT_EQ(fresh.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")), kTables);
    EXPECT_EQ(fresh.scalar(QStringLiteral("SELECT count(*) FROM kLine_Min1_data")), QStringLiteral("0"));
}

TEST_F(KlineStore, VersionAndMd5RoundTripAndAFailedMd5WriteRollsBack)
{
    // A new database has no version row, and that reads as 0.
    EXPECT_EQ(m_client->getKlineVesion(), 0);
    ASSERT_TRUE(m_client->updateKlinePatchVer(7));
    EXPECT_EQ(m_client->getKlineVesion(), 7);
    ASSERT_TRUE(m_client->updateKlinePatchVer(9));
    EXPECT_EQ(m_client->getKlineVesion(), 9);
    RawDb raw(dbPath());
    // Two updates, one row: the second replaced the version instead of adding to it.
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM klineVesion")), QStringLiteral("1"));

    EXPECT_TRUE(m_client->writeKlineConfData({}));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM klineConfigData")), QStringLiteral("0"));
    // A single quote, a double quote and a placeholder mark in one symbol: the value has to
    // survive both SQL quoting and QString's arg.
    const QString quoted = QStringLiteral("HSI'main\"%3");
    ASSERT_TRUE(m_client->writeKlineConfData({{quoted, QStringLiteral("a'b")}, {QStringLiteral("B"), QStringLiteral("1")}}));
    // A write touches only the symbols it names: this one changes its md5 from a'b to c, while B
    // keeps the 1 of the write before.
    ASSERT_TRUE(m_client->writeKlineConfData({{quoted, QStringLiteral("c")}}));
    EXPECT_EQ(raw.column(QStringLiteral("SELECT symbol||'='||md5 FROM klineConfigData ORDER BY symbol")),
              QStringList({QStringLiteral("B=1"), quoted + QStringLiteral("=c")}));

    // A row refused mid-write: nothing of the batch stays, the connection
    // is out of the transaction.
    ASSERT_EQ(sqlite3_exec(m_client->connection(),
                           "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.klineConfigData WHEN NEW.md5='bad' "
                           "BEGIN SELECT RAISE(ABORT,'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    LogMark log;
    EXPECT_FALSE(m_client->writeKlineConfData({{QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("C"), QStringLiteral("bad")}}));
    // The insert of A is acceptable in itself, so its absence shows that the whole batch was
    // undone.
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM klineConfigData WHERE symbol='A'")), QStringLiteral("0"));
    // Non-zero means autocommit is on again, that is, no transaction is left open to swallow the
    // next write.
    EXPECT_NE(sqlite3_get_autocommit(m_client->connection()), 0);
    EXPECT_EQ(log.count(QStringLiteral("Failed to write K-line configuration data to klineConfigData"), kModule), 1);
    // The trigger is still in place but lets this md5 pass, so the success shows that the
    // connection stayed usable after the failure.
    EXPECT_TRUE(m_client->writeKlineConfData({{QStringLiteral("A"), QStringLiteral("2")}}));
}

TEST_F(KlineStore, DataExistsLooksAtOneMinuteBarsOnly)
{
    EXPECT_FALSE(m_client->isDataExists());
    // A stored day bar must not count, so the answer stays false until a bar arrives under
    // resolution 1.
    ASSERT_TRUE(m_client->wirteKlineData(2, QStringLiteral("HSImain"), {bar(QStringLiteral("HSImain"), secs(2024, 3, 18, 8), 5)}));
    EXPECT_FALSE(m_client->isDataExists());
    ASSERT_TRUE(m_client->wirteKlineData(1, QStringLiteral("HSImain"), {bar(QStringLiteral("HSImain"), secs(2024, 3, 18, 9, 31), 5)}));
    EXPECT_TRUE(m_client->isDataExists());
}

TEST_F(KlineStore, ACodeWithoutTableFailsEveryOperationWithTheNotFoundLine)
{
    LogMark log;
    quint64 s = 0, e = 0;
    QVector<Bar> bars;
    Bar next;
    // A well-formed bar, so that the missing table is the only reason left for the writes below to
    // fail.
    const QVector<Bar> one = {bar(QStringLiteral("X"), secs(2024, 3, 1), 1)};
    EXPECT_FALSE(import(4, QStringLiteral("X"), QStringLiteral("1,1,1,1,0,1,2024-03-01\n")));
    EXPECT_FALSE(m_client->wirteKlineData(4, QStringLiteral("X"), one));
    EXPECT_FALSE(m_client->writeKlineDataTime(4, QStringLiteral("X"), one));
    EXPECT_FALSE(m_client->readKlineDataTime(4, QStringLiteral("X"), s, e));
    EXPECT_FALSE(m_client->readkLineData(4, QStringLiteral("X"), 0, 10, bars));
    EXPECT_FALSE(m_client->readKlineDataNextTime(4, QStringLiteral("X"), 10, next));
    EXPECT_FALSE(m_client->cleanKlineData(4));
    // Seven calls, seven lines: each operation reports the missing table once, whatever the level.
    // A call that looked the table up twice and logged both times would break the total.
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3Client] The data table corresponding to resolution(4) was not found"), kModule), 7);
}

// The periodic clean-up walks every resolution code, the year's too, which
// has no table: that is no error in the log.
TEST_F(KlineStore, TheCleanUpOfACodeWithoutTableIsNoError)
{
    const QString line = QStringLiteral("[CSqlite3Client] The data table corresponding to resolution(4) was not found");
    {
        // The inner block ends this mark before the next one is made, so the same text can be
        // checked at one level for the clean-up and at another for the read.
        LogMark log;
        EXPECT_FALSE(m_client->cleanKlineData(4));
        EXPECT_EQ(log.levelOf(line, kModule), QStringLiteral("INFO"));
    }
    // A read of it is still a caller's fault.
    LogMark log;
    quint64 s = 0, e = 0;
    EXPECT_FALSE(m_client->readKlineDataTime(4, QStringLiteral("X"), s, e));
    EXPECT_EQ(log.levelOf(line, kModule), QStringLiteral("ERROR"));
}

// Runs the decoder on one line at a time, without the database. What a line must look like depends
// on the resolution code, so a line that is good for one code is refused for another.
TEST_F(KlineStore, DecodesEachLayoutAndRefusesWrongCountsAndDates)
{
    struct Case
    {
        // The prices stand in the order of the input lines, open, close, high, low, to make a row
        // easy to compare with its text. In rows with ok false, only the resolution and the line
        // are used.
        int resolution;
        QString line;
        bool ok;
        double open, close, high, low;
        qint64 volume;
        QString text;
        quint32 time;
    };
    // A day or week line carries a date only; its bar is stamped 08:00 local time.
    const quint32 day = secs(2024, 3, 5, 8);
    const quint32 minute = secs(2024, 3, 5, 9, 31);
    const QString dayText = QStringLiteral("2024-03-05 08:00:00");
    const QString minText = QStringLiteral("2024-03-05 09:31:00");
    // Code 2 takes eight fields with the date last, code 3 seven with the date last, the minute
    // codes eight with the time first. The volume is the sixth field in each layout. It is kept up
    // to 4294967295, the largest unsigned 32-bit value; 4294967296 and -5 both become 0. A price
    // that is no number, such as abc or an empty field, reads as 0 and its line is still accepted,
    // whereas nan, inf or an overflow like 1e999 refuses it. Blanks and a carriage return around
    // the date do no harm.
    const Case cases[] = {
        {2, "3.1,3.2,3.3,3.0,x,1200,y,2024-03-05\n", true, 3.1, 3.2, 3.3, 3.0, 1200, dayText, day},
        {2, "3.1,3.2,3.3,3.0,x,1200,y,  2024-03-05 \r\n", true, 3.1, 3.2, 3.3, 3.0, 1200, dayText, day},
        {3, "1,2,3,0.5,x,10,2024-03-05\n", true, 1, 2, 3, 0.5, 10, dayText, day},
        {1, "2024-03-05 09:31:00,3.1,3.2,3.3,3.0,1200,x,y\n", true, 3.1, 3.2, 3.3, 3.0, 1200, minText, minute},
        {8, "2024-03-05 09:31:00,abc,3.2,,3.0,4294967295,x,y", true, 0, 3.2, 0, 3.0, 4294967295LL, minText, minute},
        {5, "2024-03-05 09:31:00,1,1,1,1,4294967296,x,y\n", true, 1, 1, 1, 1, 0, minText, minute},
        {6, "2024-03-05 09:31:00,1,1,1,1,-5,x,y\n", true, 1, 1, 1, 1, 0, minText, minute},
        {1, "\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {2, "3.1,3.2,3.3,3.0,x,1200,2024-03-05\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {3, "1,2,3,0.5,x,10,y,2024-03-05\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {1, "2024-03-05 09:31:00,1,1,1,1,1,x,y,z\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {1, "2024-13-05 09:31:00,1,1,1,1,1,x,y\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {1, "2024-03-05 24:00:00,1,1,1,1,1,x,y\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {7, "2024-03-05,1,1,1,1,1,x,y\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {2, "1,1,1,1,x,1,y,05/03/2024\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {2, "1,1,1,1,x,1,y,2024-03-05 08:00\n", false, 0, 0, 0, 0, 0, QString(), 0},
        // A number that reads but is no finite double refuses its line.
        {1, "2024-03-05 09:31:00,nan,1,1,1,1,x,y\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {1, "2024-03-05 09:31:00,1,1,inf,1,1,x,y\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {5, "2024-03-05 09:31:00,1,1,1,-infinity,1,x,y\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {6, "2024-03-05 09:31:00,1,1e999,1,1,1,x,y\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {2, "3.1,3.2,-1e400,3.0,x,1200,y,2024-03-05\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {3, "1,NaN,3,0.5,x,10,2024-03-05\n", false, 0, 0, 0, 0, 0, QString(), 0},
        {1, "2024-03-05 09:31:00,1.7976931348623157e308,1,1,1,1,x,y\n", true, 1.7976931348623157e308, 1, 1, 1, 1, minText, minute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        LogMark log;
        Bar b;
        EXPECT_EQ(decodeKlinedata(QStringLiteral("HSImain"), c.resolution, c.line, b), c.ok);
        // Checked before the split into good and refused lines: the symbol is filled in either
        // way.
        EXPECT_EQ(b.symbol, QStringLiteral("HSImain"));
        if (!c.ok) {
            const QString text = log.text(kModule);
            EXPECT_TRUE(text.contains(QStringLiteral("decodeKlinedata")));
            // The line's own line feed is a blank in the log: one line each.
            EXPECT_TRUE(text.contains(QStringLiteral("[CSqlite3Client] data error: symbol(HSImain) resolution(%1) text(%2)")
                                          .arg(c.resolution)
                                          .arg(QString(c.line).replace(QLatin1Char('\n'), QLatin1Char(' ')))));
            continue;
        }
        // The prices are checked one by one because the high and low follow the close in the text;
        // a mix-up of columns would show here.
        EXPECT_DOUBLE_EQ(b.open, c.open);
        EXPECT_DOUBLE_EQ(b.close, c.close);
        EXPECT_DOUBLE_EQ(b.high, c.high);
        EXPECT_DOUBLE_EQ(b.low, c.low);
        EXPECT_EQ(b.volume, c.volume);
        EXPECT_EQ(b.timeText, c.text);
        EXPECT_EQ(b.time, c.time);
        // A decoded bar has range 0, unlike bars read back from the table, which carry 1 for
        // resolution 1.
        EXPECT_EQ(b.range, 0);
    }
}

TEST_F(KlineStore, ImportAndListWriteStoreRowsAndTheBatchRange)
{
    // Refused lines are skipped; the rest is stored with the file's texts.
    LogMark log;
    // The times are deliberately out of order, 09:32, 09:31, 09:33, with a broken line between
    // them, so neither the first nor the last line alone gives the right range.
    const QString text = minuteLine(local(2024, 3, 19, 9, 32), 10) + QStringLiteral("bad line\n")
                         + minuteLine(local(2024, 3, 19, 9, 31), 11) + minuteLine(local(2024, 3, 19, 9, 33), 12);
    ASSERT_TRUE(import(1, QStringLiteral("HSI'main"), text));
    EXPECT_EQ(log.count(QStringLiteral("data error"), kModule), 1);
    RawDb raw(dbPath());
    // The columns are picked in the order high, low, open, close. The 09:31 line was made with
    // close 11, so it must read 12,9,10,11; a swap between the file's order and the table's would
    // show at once.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT symbol||','||high||','||low||','||open||','||close||','||volume||','||"
                                        "trade_datetime_str FROM kLine_Min1_data ORDER BY trade_datetime")),
              QStringList({"HSI'main,12,9,10,11,100,2024-03-19 09:31:00",
                           "HSI'main,11,8,9,10,100,2024-03-19 09:32:00",
                           "HSI'main,13,10,11,12,100,2024-03-19 09:33:00"}));
    // The range is the batch's minimum and maximum, not its first and last.
    EXPECT_EQ(range(1, QStringLiteral("HSI'main")),
              std::make_pair(quint64(secs(2024, 3, 19, 9, 31)), quint64(secs(2024, 3, 19, 9, 33))));
    // Read past the client, because the two text columns of the range are not returned by
    // readKlineDataTime.
    EXPECT_EQ(storedRange(QStringLiteral("kLine_Time1_data"), QStringLiteral("HSI'main")),
              QStringLiteral("%1,%2,2024-03-19 09:31:00,2024-03-19 09:33:00")
                  .arg(secs(2024, 3, 19, 9, 31))
                  .arg(secs(2024, 3, 19, 9, 33)));

    // List write: rows under each bar's own symbol, range under the argument;
    // a bar written again replaces the stored one.
    const QVector<Bar> bars = {bar(QStringLiteral("HSImain"), secs(2024, 3, 19, 9, 40), 20),
                               bar(QStringLiteral("HSImain"), secs(2024, 3, 19, 9, 35), 21)};
    ASSERT_TRUE(m_client->wirteKlineData(1, QStringLiteral("HSImain"), bars));
    // The same symbol and time with close 30 instead of 20. This batch holds 09:40 only, yet the
    // range below still starts at 09:35: a write merges its range with the stored one.
    ASSERT_TRUE(m_client->wirteKlineData(1, QStringLiteral("HSImain"), {bar(QStringLiteral("HSImain"), secs(2024, 3, 19, 9, 40), 30)}));
    EXPECT_EQ(raw.column(QStringLiteral("SELECT close||' '||trade_datetime_str FROM kLine_Min1_data WHERE symbol='HSImain' "
                                        "ORDER BY trade_datetime")),
              QStringList({"21 2024-03-19 09:35:00", "30 2024-03-19 09:40:00"}));
    EXPECT_EQ(range(1, QStringLiteral("HSImain")),
              std::make_pair(quint64(secs(2024, 3, 19, 9, 35)), quint64(secs(2024, 3, 19, 9, 40))));

    // Widened on both sides, or kept for a batch inside.
    struct Widen
    {
        // The cases build on each other and on the rows above, so their order matters. 09:36 lies
        // inside 09:35 to 09:40 and changes nothing; the second batch then moves the start back to
        // the 18th and the end on to 09:50.
        QVector<quint32> times;
        quint32 start, end;
    } const widen[] = {
        {{secs(2024, 3, 19, 9, 36)}, secs(2024, 3, 19, 9, 35), secs(2024, 3, 19, 9, 40)},
        {{secs(2024, 3, 19, 9, 50), secs(2024, 3, 18, 9, 0)}, secs(2024, 3, 18, 9, 0), secs(2024, 3, 19, 9, 50)},
    };
    for (const Widen& w : widen) {
        QVector<Bar> batch;
        for (quint32 t : w.times)
            batch << bar(QStringLiteral("HSImain"), t, 1);
        ASSERT_TRUE(m_client->wirteKlineData(1, QStringLiteral("HSImain"), batch));
        EXPECT_EQ(range(1, QStringLiteral("HSImain")), std::make_pair(quint64(w.start), quint64(w.end)));
    }
    // A bar whose time did not read is refused; the others go in.
    Bar undated = bar(QStringLiteral("HSImain"), 0, 1);
    ASSERT_TRUE(m_client->wirteKlineData(1, QStringLiteral("HSImain"), {undated, bar(QStringLiteral("HSImain"), secs(2024, 3, 19, 9, 45), 1)}));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_Min1_data WHERE trade_datetime=0")), QStringLiteral("0"));
    EXPECT_EQ(range(1, QStringLiteral("HSImain")).first, quint64(secs(2024, 3, 18, 9, 0)));
    // Empty inputs write nothing and succeed.
    EXPECT_TRUE(m_client->wirteKlineData(1, QStringLiteral("EMPTY"), {}));
    EXPECT_TRUE(import(1, QStringLiteral("EMPTY"), QString()));
    // No range row was made for the empty batches, so the symbol reads as unknown.
    EXPECT_EQ(range(1, QStringLiteral("EMPTY")), std::make_pair(quint64(0), quint64(0)));
}

TEST_F(KlineStore, ANonFiniteOrHugePriceRefusesItsLineAndTheRestOfTheMonthIsStored)
{
    // Whatever the refused number, its line alone is skipped and logged.
    for (const char* price : {"nan", "inf", "-inf", "1e999"}) {
        SCOPED_TRACE(price);
        // A symbol for each price keeps the rows and ranges of one pass out of the checks of the
        // next.
        const QString symbol = QStringLiteral("P_") + QLatin1String(price);
        // The refused number is the open price, at 09:32, between two good lines. Both neighbours
        // must be stored, so the import may neither stop at the line nor fail as a whole.
        const QString bad = QStringLiteral("2024-03-19 09:32:00,%1,10,11,8,100,0,0\n").arg(QLatin1String(price));
        LogMark log;
        ASSERT_TRUE(import(1, symbol, minuteLine(local(2024, 3, 19, 9, 31), 10) + bad + minuteLine(local(2024, 3, 19, 9, 33), 12)));
        EXPECT_EQ(log.count(QStringLiteral("[CSqlite3Client] data error: symbol(%1) resolution(1) text(%2)")
                                .arg(symbol, QString(bad).replace(QLatin1Char('\n'), QLatin1Char(' '))),
                            kModule),
                  1);
        EXPECT_EQ(log.count(QStringLiteral("Commit Failed!"), kModule), 0);
        RawDb raw(dbPath());
        EXPECT_EQ(raw.column(QStringLiteral("SELECT trade_datetime_str FROM kLine_Min1_data WHERE symbol='%1' "
                                            "ORDER BY trade_datetime").arg(symbol)),
                  QStringList({"2024-03-19 09:31:00", "2024-03-19 09:33:00"}));
        EXPECT_EQ(range(1, symbol), std::make_pair(quint64(secs(2024, 3, 19, 9, 31)), quint64(secs(2024, 3, 19, 9, 33))));
    }
    // Bars from the history service: one that is not finite is refused, the
    // others are stored.
    LogMark log;
    Bar broken = bar(QStringLiteral("HSImain"), secs(2024, 3, 19, 9, 41), 1);
    // One bad field is enough to refuse a bar: here only the high is not a number, and in the next
    // bar only the low is infinite.
    broken.high = std::numeric_limits<double>::quiet_NaN();
    Bar infinite = bar(QStringLiteral("HSImain"), secs(2024, 3, 19, 9, 42), 1);
    infinite.low = -std::numeric_limits<double>::infinity();
    ASSERT_TRUE(m_client->wirteKlineData(1, QStringLiteral("HSImain"),
                                         {bar(QStringLiteral("HSImain"), secs(2024, 3, 19, 9, 40), 5), broken, infinite,
                                          bar(QStringLiteral("HSImain"), secs(2024, 3, 19, 9, 43), 6)}));
    // The text searched for ends before the data part, so it matches both refused bars whatever is
    // logged after it.
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3Client] data error: symbol(HSImain) resolution(1)"), kModule), 2);
    RawDb raw(dbPath());
    EXPECT_EQ(raw.column(QStringLiteral("SELECT trade_datetime_str FROM kLine_Min1_data WHERE symbol='HSImain' "
                                        "ORDER BY trade_datetime")),
              QStringList({"2024-03-19 09:40:00", "2024-03-19 09:43:00"}));
}

TEST_F(KlineStore, ReadsAnswerOnlyWholeCoveredPeriods)
{
    // Covered means that the periods holding from and to lie within the periods holding start and
    // end; the seconds themselves need not. With 60-second periods, 121 and 130 both fall in
    // period 2, so a request from 121 is covered by data starting at 130. A request up to 239
    // reaches period 3, while data ending at 179 stops in period 2. For days, 86400 to 259199
    // spans days 1 and 2, just as 86405 to 172810 does.
    struct Coverage
    {
        int resolution;
        uint from, to, start, end;
        bool covered;
    } const cases[] = {
        {1, 120, 179, 120, 179, true},
        {1, 179, 239, 120, 179, false}, // one period past the end
        {1, 60, 179, 120, 179, false},  // one period before the start
        {1, 121, 178, 130, 170, true},  // inside the periods holding the ends
        {2, 86400, 86400 * 3 - 1, 86400 + 5, 86400 * 2 + 10, true},
        {3, 0, 10, 0, 0, true},
        {1, 0, 60, 0, 0, false},
    };
    for (const Coverage& c : cases)
        EXPECT_EQ(checkKlineDataRange(c.resolution, c.from, c.to, c.start, c.end), c.covered) << c.from << " " << c.to;

    const quint32 t1 = secs(2024, 3, 19, 9, 31);
    const quint32 t2 = secs(2024, 3, 19, 9, 35);
    ASSERT_TRUE(m_client->wirteKlineData(1, QStringLiteral("HSImain"), {bar(QStringLiteral("HSImain"), t1, 1), bar(QStringLiteral("HSImain"), t2, 2)}));
    // A bar already in the list shows that a read appends: afterwards it is still first and the
    // two stored bars follow it.
    QVector<Bar> bars = {bar(QStringLiteral("kept"), 1, 1)};
    ASSERT_TRUE(m_client->readkLineData(1, QStringLiteral("HSImain"), t1, t2, bars));
    ASSERT_EQ(bars.size(), 3);
    EXPECT_EQ(bars.at(1).time, t1);
    EXPECT_EQ(bars.at(2).time, t2);
    EXPECT_EQ(bars.at(2).range, 1);
    EXPECT_EQ(bars.at(2).timeText, QStringLiteral("2024-03-19 09:35:00"));
    EXPECT_DOUBLE_EQ(bars.at(2).close, 2);

    LogMark log;
    // One minute past the stored end refuses the whole request. No partial answer is given, and
    // the list stays at three bars.
    EXPECT_FALSE(m_client->readkLineData(1, QStringLiteral("HSImain"), t1, t2 + 60, bars));
    EXPECT_EQ(bars.size(), 3);
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3Client] There is no requested range data in the database: symbol(HSImain)"), kModule), 1);
    EXPECT_TRUE(log.text(kModule).contains(QStringLiteral("dbEndTime(2024-03-19 09:35:00)")));
    // Covered, nothing inside: true and nothing appended.
    ASSERT_TRUE(m_client->readkLineData(1, QStringLiteral("HSImain"), t1 + 60, t1 + 119, bars));
    EXPECT_EQ(bars.size(), 3);

    // Filled with junk to show that the call resets its output: when nothing is found it still
    // returns true, and the caller can tell only by the time being 0.
    Bar next = bar(QStringLiteral("junk"), 5, 5);
    ASSERT_TRUE(m_client->readKlineDataNextTime(1, QStringLiteral("HSImain"), t1 - 1, next));
    EXPECT_EQ(next.time, 0u);
    EXPECT_TRUE(next.symbol.isEmpty());
    // Despite its name the call looks backwards: asked for 09:34:59, it gives the bar of 09:31,
    // the last one before that time. Asked for a second before the first bar, as above, it finds
    // nothing. Unlike readkLineData it leaves the time text empty.
    ASSERT_TRUE(m_client->readKlineDataNextTime(1, QStringLiteral("HSImain"), t2 - 1, next));
    EXPECT_EQ(next.time, t1);
    EXPECT_TRUE(next.timeText.isEmpty());
    EXPECT_EQ(next.range, 1);
}

TEST_F(KlineStore, ImpossibleRangesAreClearedButTodaysDayBarBeforeEightStays)
{
    // Seven in the morning, so a day bar of the 20th, stamped 08:00, lies an hour in the future.
    // That one case has to pass, or today's bar would cost the symbol its range on each early
    // read.
    m_now = local(2024, 3, 20, 7, 0);
    ASSERT_TRUE(import(2, QStringLiteral("HSImain"), QStringLiteral("1,2,3,0.5,x,10,y,2024-03-19\n1,2,3,0.5,x,10,y,2024-03-20\n")));
    EXPECT_EQ(range(2, QStringLiteral("HSImain")),
              std::make_pair(quint64(secs(2024, 3, 19, 8)), quint64(secs(2024, 3, 20, 8))));

    RawDb raw(dbPath());
    struct Bad
    {
        // The first pair ends on the 21st at noon, beyond today's day bar; the second ends before
        // it starts.
        qint64 start, end;
    } const bad[] = {{secs(2024, 3, 19), secs(2024, 3, 21, 12)}, {secs(2024, 3, 19), secs(2024, 3, 18)}};
    for (const Bad& b : bad) {
        // Put in through the raw connection so that the impossible values reach the table exactly
        // as given.
        ASSERT_TRUE(raw.exec(QStringLiteral("INSERT OR REPLACE INTO kLine_Time1Day_data VALUES('X', %1, %2, '', '')").arg(b.start).arg(b.end)));
        LogMark log;
        // Non-zero at the start, so the zeros below must have been written by the call.
        quint64 s = 7, e = 7;
        ASSERT_TRUE(m_client->readKlineDataTime(2, QStringLiteral("X"), s, e));
        EXPECT_EQ(s, 0u);
        EXPECT_EQ(e, 0u);
        // The repair is a delete: the row is gone, and the next write for the symbol starts a new
        // range.
        EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_Time1Day_data WHERE symbol='X'")), QStringLiteral("0"));
        EXPECT_EQ(log.count(QStringLiteral("kline data time error, symbol(X) resolution(2)"), kModule), 1);
        // rc(0) is SQLite's OK, so the line reports that the delete itself worked.
        EXPECT_EQ(log.count(QStringLiteral("clear error recode: symbol(X) resolution(2) rc(0)"), kModule), 1);
    }
}

TEST_F(KlineStore, AFailedRowOrCommitLeavesBarsAndRangeAsTheyWere)
{
    const QString before = minuteLine(local(2024, 3, 19, 9, 31), 10);
    ASSERT_TRUE(import(1, QStringLiteral("HSImain"), before));
    const auto rangeBefore = range(1, QStringLiteral("HSImain"));
    // The batch reaches beyond the stored 09:31 on both sides, from the 18th at 09:00 to the 19th
    // at 11:00. A range that was updated although the rows were rolled back would therefore be
    // noticed.
    const QString batch = minuteLine(local(2024, 3, 18, 9, 0), 1) + minuteLine(local(2024, 3, 19, 10, 0), 2)
                          + minuteLine(local(2024, 3, 19, 11, 0), 3);
    RawDb raw(dbPath());
    sqlite3* db = m_client->connection();

    // One row refused by a trigger.
    ASSERT_EQ(sqlite3_exec(db,
                           QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.kLine_Min1_data WHEN "
                                          "NEW.trade_datetime=%1 BEGIN SELECT RAISE(ABORT,'refused'); END;")
                               .arg(secs(2024, 3, 19, 10, 0))
                               .toUtf8()
                               .constData(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    LogMark log;
    EXPECT_FALSE(import(1, QStringLiteral("HSImain"), batch));
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3Client] Commit Failed!"), kModule), 1);
    // The list write is held to the same rule as the import: its single refused row makes it fail.
    EXPECT_FALSE(m_client->wirteKlineData(1, QStringLiteral("HSImain"), {bar(QStringLiteral("HSImain"), secs(2024, 3, 19, 10, 0), 1)}));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_Min1_data")), QStringLiteral("1"));
    EXPECT_EQ(range(1, QStringLiteral("HSImain")), rangeBefore);
    // Dropped so that in the next part every row goes in and only the commit can fail.
    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER temp.refuse", nullptr, nullptr, nullptr), SQLITE_OK);

    // The commit refused.
    sqlite3_commit_hook(db, [](void*) { return 1; }, nullptr);
    EXPECT_FALSE(import(1, QStringLiteral("HSImain"), batch));
    sqlite3_commit_hook(db, nullptr, nullptr);
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_Min1_data")), QStringLiteral("1"));
    EXPECT_EQ(range(1, QStringLiteral("HSImain")), rangeBefore);
    EXPECT_NE(sqlite3_get_autocommit(db), 0);

    // And the same batch goes in afterwards.
    ASSERT_TRUE(import(1, QStringLiteral("HSImain"), batch));
    // The one bar from before plus the three of the batch, none of which shares its time.
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_Min1_data")), QStringLiteral("4"));
    EXPECT_EQ(range(1, QStringLiteral("HSImain")),
              std::make_pair(quint64(secs(2024, 3, 18, 9, 0)), quint64(secs(2024, 3, 19, 11, 0))));
}

TEST_F(KlineStore, AfterInitClosedTheFileEveryOperationFailsQuietly)
{
    m_client.reset();
    {
        RawDb raw(dbPath());
        // Tables and indexes share one set of names in SQLite, so an index called kLine_Min60_data
        // makes it impossible to create the missing table of that name. The file is then
        // incomplete in a way that initDB cannot mend.
        ASSERT_TRUE(raw.exec(QStringLiteral("DROP TABLE kLine_Min60_data; CREATE TABLE t(x); CREATE INDEX kLine_Min60_data ON t(x);")));
    }
    CSqlite3Client client(dir());
    LogMark log;
    EXPECT_FALSE(client.initDB());
    // After the failed start the client holds no connection, and each call below has to cope with
    // that.
    EXPECT_EQ(client.connection(), nullptr);
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3Client] Create kLine_Min60_data data table is empty, reason:"), kModule), 1);
    quint64 s = 0, e = 0;
    QVector<Bar> bars;
    // 0 is also the answer of a new database, so this value alone does not tell a caller that the
    // database is closed.
    EXPECT_EQ(client.getKlineVesion(), 0);
    EXPECT_FALSE(client.updateKlinePatchVer(3));
    EXPECT_FALSE(client.isDataExists());
    EXPECT_FALSE(client.readKlineDataTime(1, QStringLiteral("X"), s, e));
    EXPECT_FALSE(client.wirteKlineData(1, QStringLiteral("X"), {bar(QStringLiteral("X"), 100, 1)}));
    EXPECT_FALSE(client.readkLineData(1, QStringLiteral("X"), 0, 10, bars));
    EXPECT_FALSE(client.cleanKlineData(1));
    EXPECT_FALSE(client.clearKlineDirtyData(QStringLiteral("X"), 1, QDate(2024, 3, 1)));
    EXPECT_FALSE(client.writeKlineConfData({{QStringLiteral("X"), QStringLiteral("m")}}));
}

// Checks the cut-off times by themselves first, then a clean-up on stored bars, where both the
// bars and the range rows have to follow the cut-off.
TEST_F(KlineStore, CleanUpCutsByResolutionAndSymbolKindAndTidiesTheRanges)
{
    struct Cut
    {
        // The flag matters for the short resolutions: code 1 keeps 45 days for a main symbol and
        // 15 for others, code 5 keeps 45 and 30. The longer limits are calendar years, not blocks
        // of 365 days: a year back from 20 March 2024 is 20 March 2023, which is 366 days.
        int resolution;
        bool main;
        QDateTime expected;
    } const cuts[] = {
        {1, true, m_now.addDays(-45)},  {1, false, m_now.addDays(-15)}, {5, true, m_now.addDays(-45)},
        {5, false, m_now.addDays(-30)}, {6, false, m_now.addDays(-60)}, {7, true, m_now.addDays(-180)},
        {8, false, m_now.addYears(-1)}, {2, true, m_now.addYears(-3)},  {3, false, m_now.addYears(-3)},
        {4, false, m_now.addYears(-3)}, {11, true, m_now.addYears(-3)},
    };
    for (const Cut& c : cuts)
        EXPECT_EQ(getKlineCleanTime(c.resolution, c.main, m_now), c.expected.toSecsSinceEpoch()) << c.resolution;
    // A code without a rule gives 0, a cut-off that no bar time lies before.
    EXPECT_EQ(getKlineCleanTime(9, true, m_now), 0);

    // Twenty days is chosen to fall between the limits: too old for a plain symbol at 1 minute (15
    // days), but young enough for a main symbol (45) and for plain 5-minute bars (30).
    const quint32 old = static_cast<quint32>(m_now.addDays(-20).toSecsSinceEpoch());
    const quint32 recent = static_cast<quint32>(m_now.addDays(-2).toSecsSinceEpoch());
    ASSERT_TRUE(m_client->wirteKlineData(1, QStringLiteral("CLmain"), {bar(QStringLiteral("CLmain"), old, 1)}));
    ASSERT_TRUE(m_client->wirteKlineData(1, QStringLiteral("CL2506"), {bar(QStringLiteral("CL2506"), old, 1)}));
    ASSERT_TRUE(m_client->wirteKlineData(1, QStringLiteral("O'X"), {bar(QStringLiteral("O'X"), old, 1), bar(QStringLiteral("O'X"), recent, 2)}));
    RawDb raw(dbPath());
    // A range with no bars behind it, which the clean-up has to remove along with the range of
    // CL2506, whose only bar is too old.
    ASSERT_TRUE(raw.exec(QStringLiteral("INSERT INTO kLine_Time1_data VALUES('ORPHAN', 1, 2, '', '')")));
    ASSERT_TRUE(m_client->wirteKlineData(5, QStringLiteral("A"), {bar(QStringLiteral("A"), old, 1)}));

    ASSERT_TRUE(m_client->cleanKlineData(1));
    EXPECT_EQ(raw.column(QStringLiteral("SELECT symbol||' '||trade_datetime FROM kLine_Min1_data ORDER BY symbol")),
              QStringList({QStringLiteral("CLmain %1").arg(old), QStringLiteral("O'X %1").arg(recent)}));
    // O'X lost its older bar, so its range shrinks to the one left, with start and end equal. The
    // range is worked out from the remaining rows, not just cut at the limit.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT symbol||' '||start_time||' '||end_time FROM kLine_Time1_data ORDER BY symbol")),
              QStringList({QStringLiteral("CLmain %1 %1").arg(old), QStringLiteral("O'X %1 %1").arg(recent)}));
    // Part 2, counted from 0, is the start as text; it has to move together with the number.
    EXPECT_EQ(storedRange(QStringLiteral("kLine_Time1_data"), QStringLiteral("O'X")).section(QLatin1Char(','), 2, 2),
              QDateTime::fromSecsSinceEpoch(recent).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));

    // An empty bar table: success, and its ranges go.
    ASSERT_TRUE(raw.exec(QStringLiteral("INSERT INTO kLine_Time15_data VALUES('GONE', 1, 2, '', '')")));
    ASSERT_TRUE(m_client->cleanKlineData(6));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_Time15_data")), QStringLiteral("0"));
    // 5-minute bars of 20 days stay (30-day cut-off).
    ASSERT_TRUE(m_client->cleanKlineData(5));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_Min5_data")), QStringLiteral("1"));
}

TEST_F(KlineStore, MonthDeleteTakesExactlyThatMonthOfThatSymbol)
{
    // The quote and the %3 test the building of the SQL and of the log line. The second symbol, X,
    // is the beginning of the first, so a delete that matched symbols loosely would take its bars
    // too.
    const QString quoted = QStringLiteral("X'Y%3");
    for (const QString& s : {quoted, QStringLiteral("X")}) {
        // The four times sit on the edges of March: the last minute of February, a leap year's
        // 29th, the first and last minute of March, and the first of April. Only the middle two
        // may go.
        ASSERT_TRUE(m_client->wirteKlineData(1, s,
                                             {bar(s, secs(2024, 2, 29, 23, 59), 1), bar(s, secs(2024, 3, 1, 0, 0), 2),
                                              bar(s, secs(2024, 3, 31, 23, 59), 3), bar(s, secs(2024, 4, 1, 0, 0), 4)}));
    }
    const auto rangeBefore = range(1, quoted);
    ASSERT_TRUE(m_client->clearKlineDirtyData(quoted, 1, QDate(2024, 3, 1)));
    RawDb raw(dbPath());
    EXPECT_EQ(raw.column(QStringLiteral("SELECT symbol||' '||trade_datetime_str FROM kLine_Min1_data ORDER BY symbol, trade_datetime")),
              QStringList({"X 2024-02-29 23:59:00", "X 2024-03-01 00:00:00", "X 2024-03-31 23:59:00", "X 2024-04-01 00:00:00",
                           "X'Y%3 2024-02-29 23:59:00", "X'Y%3 2024-04-01 00:00:00"}));
    // The first and last bar lie outside March, so the range must come through the delete
    // unchanged.
    EXPECT_EQ(range(1, quoted), rangeBefore);
    // A month without bars is a success: there was nothing to delete and nothing failed.
    EXPECT_TRUE(m_client->clearKlineDirtyData(quoted, 1, QDate(2023, 1, 1)));
    LogMark log;
    // Without a table the delete fails, and the logged line shows the symbol with its %3 intact
    // and the month as the pattern 2024-03-%.
    EXPECT_FALSE(m_client->clearKlineDirtyData(quoted, 4, QDate(2024, 3, 1)));
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3Client] Failed to delete dirty data: symbol(X'Y%3) resolution(4) time(2024-03-%)"), kModule), 1);
}
