// Common SQLite steps: the age and size rule, the bulk-write transaction, the
// error text and the connection lock.
#include <QDir>
#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>
#include <utime.h>

#include "LocalDbTestSupport.h"
#include "Sqlite3Pub.h"

using namespace localdbtest;

namespace {

// Sets a path's modification time (files and directories alike).
void setModified(const QString& path, const QDateTime& when)
{
    struct utimbuf times;
    times.actime = when.toSecsSinceEpoch();
    times.modtime = when.toSecsSinceEpoch();
    // A fatal assertion leaves only the function it stands in and needs a void return type, so the
    // calling test goes on after a failure here.
    ASSERT_EQ(utime(path.toLocal8Bit().constData(), &times), 0);
}

// A sparse file of the given size: the size check reads the length only.
void makeSparse(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(size));
}

} // namespace

class ExpiryRule : public TempDbDir
{
};

TEST_F(ExpiryRule, AgeInCalendarDaysAndSizeAboveTenGibibytes)
{
    // Noon puts both border cases about 180.5 days of 24 hours back: 00:01 on day 180 and 23:59 on
    // day 181 are only minutes apart by that measure. Only a count of calendar dates tells them
    // apart.
    const QDateTime now(QDate::currentDate(), QTime(12, 0));
    const qint64 tenGiB = 10737418240LL;
    struct Case
    {
        const char* name;
        // Future dates use other negative values: -30 passes through addDays(30) and gives a file
        // dated 30 days ahead.
        qint64 daysAgo;  // -1: no file
        QTime at;
        qint64 size;
        bool removed;
    } cases[] = {
        {"no file", -1, QTime(), 0, false},
        // Calendar days, not periods of 24 hours: 180 midnights at 180.5 x 24 h
        // stay, 181 midnights at 180.5 x 24 h go.
        {"180 calendar days, early in the day", 180, QTime(0, 1), 10, false},
        {"181 calendar days, late in the day", 181, QTime(23, 59), 10, true},
        {"exactly 10 GiB", 0, QTime(8, 0), tenGiB, false},
        {"10 GiB and one byte", 0, QTime(8, 0), tenGiB + 1, true},
        {"in the future, small", -30, QTime(8, 0), 10, false},
        {"in the future, too large", -30, QTime(8, 0), tenGiB + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("case.db"));
        QFile::remove(path);
        if (c.daysAgo != -1) {
            makeSparse(path, c.size);
            // Companions of a stale file go with it.
            makeSparse(path + QStringLiteral("-wal"), 1);
            makeSparse(path + QStringLiteral("-shm"), 1);
            // Has to come after the file is written, since creating and resizing it sets the
            // modification time to the present. The companions keep their present time, so if they
            // go it is because of the main file.
            setModified(path, QDateTime(now.date().addDays(-c.daysAgo), c.at));
        }
        // True means that the path is in order, whether the file was absent, kept or removed. Only
        // the checks below tell these apart.
        EXPECT_TRUE(Sqlite3PubFun::checkDbExpired(path, now));
        if (c.daysAgo == -1)
            continue;
        EXPECT_EQ(!QFile::exists(path), c.removed);
        EXPECT_EQ(!QFile::exists(path + QStringLiteral("-wal")), c.removed);
        EXPECT_EQ(!QFile::exists(path + QStringLiteral("-shm")), c.removed);
        // A kept case leaves its companions behind. They are cleared here because the start of the
        // loop removes only the main file.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    }
}

TEST_F(ExpiryRule, StaleEntryThatCannotBeDeletedFailsWithErrorLine)
{
    // A directory cannot be unlinked, not even by root.
    const QString path = file(QStringLiteral("LocalData.db"));
    // The directory takes the place of the database file. At 400 days it is well past the limit,
    // so the check tries to remove it and fails.
    ASSERT_TRUE(QDir().mkpath(path));
    setModified(path, QDateTime::currentDateTime().addDays(-400));
    LogMark log;
    EXPECT_FALSE(Sqlite3PubFun::checkDbExpired(path));
    EXPECT_EQ(log.count(QStringLiteral("[Sqlite3PubFun] Failed to remove db:%1").arg(path), "klinedownload"), 1);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

class PubFun : public TempDbDir
{
protected:
    // The path does not exist yet, so this call creates the file and hands the open connection
    // back through m_db, which the fixture then owns.
    void SetUp() override { ASSERT_TRUE(Sqlite3PubFun::checkDbIntegral(m_db, file(QStringLiteral("t.db")))); }
    // Also runs when SetUp fails; closing a null handle does nothing.
    void TearDown() override { sqlite3_close(m_db); }
    sqlite3* m_db = nullptr;
};

TEST_F(PubFun, OpenCreatesAFileInWriteAheadLogMode)
{
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("t.db"))));
    RawDb raw(file(QStringLiteral("t.db")));
    EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
}

TEST_F(PubFun, OpenFailureLogsAndReturnsFalse)
{
    sqlite3* db = nullptr;
    // SQLite creates a missing file but not its missing parent directories.
    const QString path = file(QStringLiteral("missing/dir/x.db"));
    LogMark log;
    EXPECT_FALSE(Sqlite3PubFun::checkDbIntegral(db, path));
    // SQLite can hand out a handle even when opening fails, so the caller closes it in that case
    // too.
    sqlite3_close(db);
    EXPECT_EQ(log.count(QStringLiteral("[Sqlite3PubFun] Failed to open %1 database").arg(path), "klinedownload"), 1);
}

TEST_F(PubFun, ExecSqlReportsCodeAndClearsTheErrorTextOnSuccess)
{
    // Filled beforehand, so that the empty text after a success proves it was cleared and not
    // merely left alone.
    QString err = QStringLiteral("left over");
    EXPECT_EQ(Sqlite3PubFun::execSql(m_db, QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(1);"), err), SQLITE_OK);
    EXPECT_TRUE(err.isEmpty());
    EXPECT_EQ(Sqlite3PubFun::execSql(m_db, QStringLiteral("SELECT * FROM nowhere"), err), SQLITE_ERROR);
    EXPECT_EQ(err, QStringLiteral("no such table: nowhere"));
    EXPECT_EQ(Sqlite3PubFun::execSql(m_db, QStringLiteral("SELECT 1"), err), SQLITE_OK);
    EXPECT_TRUE(err.isEmpty());
}

TEST_F(PubFun, FastTransactionOpensOneAndRefusesInsideAnOpenOne)
{
    ASSERT_TRUE(Sqlite3PubFun::beginFastTransaction(m_db));
    // Autocommit is off, that is 0, as long as a transaction is open.
    EXPECT_EQ(sqlite3_get_autocommit(m_db), 0);
    QString err;
    ASSERT_EQ(Sqlite3PubFun::execSql(m_db, QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(1);"), err), SQLITE_OK);

    // Inside the open transaction: false, and that transaction goes on.
    EXPECT_FALSE(Sqlite3PubFun::beginFastTransaction(m_db));
    EXPECT_EQ(sqlite3_get_autocommit(m_db), 0);
    // Table a exists only inside the first transaction. Had the refused call rolled it back, this
    // insert would fail.
    ASSERT_EQ(Sqlite3PubFun::execSql(m_db, QStringLiteral("INSERT INTO a VALUES(2); COMMIT;"), err), SQLITE_OK);

    // Another connection sees only committed rows, so a count of 2 proves that both inserts were
    // committed together.
    RawDb raw(file(QStringLiteral("t.db")));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM a")), QStringLiteral("2"));
    // Crash-safe settings: the log stays, commits are synchronised.
    EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    // The synchronous level belongs to a connection and not to the file, so it is asked on m_db
    // and not through raw.
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(m_db, "PRAGMA synchronous", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1); // NORMAL
    sqlite3_finalize(st);
}

TEST(DbLocker, NullHandleLocksNothingAndALockIsReentrant)
{
    {
        CSqlite3DbLocker nothing(nullptr);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr), SQLITE_OK);
    // Without a connection mutex the locker would have nothing to lock and the block below would
    // prove nothing.
    ASSERT_NE(sqlite3_db_mutex(db), nullptr);
    {
        CSqlite3DbLocker outer(db);
        CSqlite3DbLocker inner(db); // the connection mutex is recursive
        // SQLite takes the same mutex once more inside this call. The block then releases both
        // locks before the handle is closed.
        EXPECT_EQ(sqlite3_exec(db, "SELECT 1", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
}
