// An import killed with SIGKILL in the middle of its batch: the file stays
// whole and the range claims only what was committed before.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "KlineTestSupport.h"
#include "Sqlite3Client.h"
#include "TestSupport.h"

using namespace klinetest;
using localdbtest::RawDb;

namespace {

// Set by the parent for its child process. It carries the database directory and is also the
// switch: without it the child test skips itself.
const char kChildDirEnv[] = "KLINE_CRASH_CHILD_DIR";
// Twice the 15,000 rows at which the child stops, so the kill falls well inside the batch.
const int kLines = 30000;

// One line per minute, counted from the first time. The first line of small.txt is "2024-01-02
// 09:00:00,10.5,11.25,12,9.75,1200,0,0". A count of 0 gives an empty text.
QByteArray minuteLines(const QDateTime& first, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        out += first.addSecs(60LL * i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1();
        out += ",10.5,11.25,12,9.75,1200,0,0\n";
    }
    return out;
}

// Called by SQLite for every row the child inserts: at row 15,000 it tells
// the parent and waits to be killed.
void markRow(sqlite3_context* context, int, sqlite3_value**)
{
    static int rows = 0;
    // Equality, not "at least", so the parent is told once and the rows after it pass straight
    // through.
    if (++rows == 15000) {
        fputs("mid-import\n", stdout);
        // Standard output is a pipe here and therefore fully buffered; without the flush the
        // parent would not see the line while the child sleeps.
        fflush(stdout);
        // 600 sleeps of 100 ms make a minute, after which an orphaned child goes on and ends by
        // itself.
        for (int i = 0; i < 600; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    sqlite3_result_null(context);
}

class KlineCrash : public PinnedZone
{
};

} // namespace

TEST(KlineCrashChild, ImportsUntilKilled)
{
    // In an ordinary run of the test program the variable is missing and this test does nothing.
    const QString dir = qEnvironmentVariable(kChildDirEnv);
    if (dir.isEmpty())
        GTEST_SKIP() << "started by KlineCrash.KilledImportLeavesFileAndRangeWhole";
    CSqlite3Client client(dir);
    ASSERT_TRUE(client.initDB());
    sqlite3* db = client.connection();
    // With a cache of 20 pages SQLite has to write changed pages to the WAL before the commit.
    // That puts unfinished work on the disk for the kill to leave behind.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size=20", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr), SQLITE_OK);
    // The trigger below calls this function on the same connection, so it has to be registered
    // before the import starts.
    ASSERT_EQ(sqlite3_create_function(db, "mark_row", 0, SQLITE_UTF8, nullptr, markRow, nullptr, nullptr), SQLITE_OK);
    // A TEMP trigger lives in this connection and not in the database file. A lasting one would
    // make later inserts by other clients fail, since they have no mark_row().
    ASSERT_EQ(sqlite3_exec(db, "CREATE TEMP TRIGGER mark AFTER INSERT ON main.kLine_Min1_data BEGIN SELECT mark_row(); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    client.writeKlineData(1, dir + QStringLiteral("/big.txt"), QStringLiteral("HSImain"));
    ADD_FAILURE() << "the import ended before the parent killed it";
}

TEST_F(KlineCrash, KilledImportLeavesFileAndRangeWhole)
{
    const QString rangeSql = QStringLiteral("SELECT start_time||' '||end_time||' '||end_time_str FROM kLine_Time1_data");
    QString rangeBefore;
    {
        // The scope closes this client before the child starts, so its 100 rows are committed and
        // the file is free.
        CSqlite3Client client(dir());
        ASSERT_TRUE(client.initDB());
        // 100 minutes from 09:00, so the last bar is at 10:39 on 2 January.
        ASSERT_TRUE(writeFile(file(QStringLiteral("small.txt")), minuteLines(local(2024, 1, 2, 9), 100)));
        ASSERT_TRUE(client.writeKlineData(1, file(QStringLiteral("small.txt")), QStringLiteral("HSImain")));
        rangeBefore = RawDb(file(QStringLiteral("klineData.db"))).scalar(rangeSql);
    }
    // An empty text here would make the comparison after the kill pass for a range that was
    // missing both times.
    ASSERT_FALSE(rangeBefore.isEmpty());
    ASSERT_TRUE(writeFile(file(QStringLiteral("big.txt")), minuteLines(local(2024, 2, 1, 0), kLines)));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildDirEnv), dir());
    // The child test does not use the PinnedZone fixture, so its time zone has to come through the
    // environment.
    env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Hong_Kong"));
    child.setProcessEnvironment(env);
    // Starts this same test program again, limited to the child test.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KlineCrashChild.ImportsUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            // Collected over several reads, because the marker can arrive in pieces. The wait also
            // ends when the child has exited, so an early failure shows without the full minute.
            out += child.readAllStandardOutput();
            return out.contains("mid-import") || child.state() == QProcess::NotRunning;
        },
        60000))
        << out.constData();
    ASSERT_TRUE(out.contains("mid-import")) << out.constData() << child.readAllStandardError().constData();
    // More than 256 KiB in the WAL shows that rows of the unfinished batch had reached the disk;
    // otherwise the kill would prove little.
    EXPECT_GT(QFileInfo(file(QStringLiteral("klineData.db-wal"))).size(), 256 * 1024);
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished(10000));
    // An end by signal counts as a crash exit. A normal exit would mean that the import had
    // finished first.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    {
        // The first open after the kill: SQLite recovers the WAL and drops what has no commit.
        RawDb raw(file(QStringLiteral("klineData.db")));
        EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        // The rows of small.txt alone; none of the 15,000 of the killed batch.
        EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_Min1_data")), QStringLiteral("100"));
        EXPECT_EQ(raw.scalar(rangeSql), rangeBefore);
    }
    // And the client takes the file up again.
    CSqlite3Client client(dir());
    ASSERT_TRUE(client.initDB());
    // The same file again from its start, which has to work over whatever the kill left.
    ASSERT_TRUE(client.writeKlineData(1, file(QStringLiteral("big.txt")), QStringLiteral("HSImain")));
    quint64 s = 0, e = 0;
    client.setClock([] { return local(2024, 6, 1); });
    ASSERT_TRUE(client.readKlineDataTime(1, QStringLiteral("HSImain"), s, e));
    EXPECT_EQ(s, secs(2024, 1, 2, 9));
    // The last of 30,000 minutes lies 29,999 minutes after 1 February 00:00, which is 21 February
    // 19:59. The start is still that of small.txt, so the range has grown and was not replaced.
    EXPECT_EQ(e, secs(2024, 2, 1) + 60ULL * (kLines - 1));
}
