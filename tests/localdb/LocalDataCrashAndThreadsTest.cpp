// The cache under a killed writer and under two threads on one connection.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThreadPool>

#include <sqlite3.h>

#include <atomic>
#include <future>
#include <thread>

#include "LocalDataRecords.h"
#include "LocalDbTestSupport.h"
#include "Sqlite3LocalDataClient.h"
#include "TestSupport.h"

using namespace localdbtest;

namespace {

const char kChildDirEnv[] = "LOCALDB_CRASH_CHILD_DIR";
const int kRows = 20000;

SecurityInfoMap generation(const QString& tag, int rows)
{
    SecurityInfoMap map;
    for (int i = 0; i < rows; ++i) {
        auto r = std::make_shared<market_quote::SecurityInfo>(sampleSecurity(QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0')), i));
        r->eng_name = tag;
        map.insert(r->symbol, r);
    }
    return map;
}

// Called by SQLite for every inserted row of the child's rewrite: at row
// 15,000 it tells the parent and waits to be killed.
void markRow(sqlite3_context* context, int, sqlite3_value**)
{
    static int rows = 0;
    if (++rows == 15000) {
        fputs("mid-write\n", stdout);
        fflush(stdout);
        for (int i = 0; i < 600; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    sqlite3_result_null(context);
}

} // namespace

// The child half of the crash test: runs only when the parent starts this
// executable with the directory in the environment.
TEST(LocalDataCrashChild, RewritesUntilKilled)
{
    const QString dir = qEnvironmentVariable(kChildDirEnv);
    if (dir.isEmpty())
        GTEST_SKIP() << "started by LocalDataCrash.KilledRewriteLeavesTheOldRowsWhole";
    CSqlite3LocalDataClient client(dir);
    ASSERT_TRUE(client.initDB());
    sqlite3* db = client.connection();
    // A small page cache makes the rewrite spill pages to disk long before
    // its commit.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size=20", nullptr, nullptr, nullptr), SQLITE_OK);
    // The bulk-write settings choose this store too; changing it later would
    // drop the temporary trigger below.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_create_function(db, "mark_row", 0, SQLITE_UTF8, nullptr, markRow, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TEMP TRIGGER mark AFTER INSERT ON main.security_info BEGIN SELECT mark_row(); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    client.writeSecurityInfo(generation(QStringLiteral("new"), kRows));
    ADD_FAILURE() << "the rewrite ended before the parent killed it";
}

class LocalDataCrash : public TempDbDir
{
};

TEST_F(LocalDataCrash, KilledRewriteLeavesTheOldRowsWhole)
{
    {
        CSqlite3LocalDataClient client(dir());
        ASSERT_TRUE(client.initDB());
        ASSERT_TRUE(client.writeSecurityInfo(generation(QStringLiteral("old"), kRows)));
    }
    const qint64 sizeBefore = QFileInfo(file(QStringLiteral("LocalData.db"))).size();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildDirEnv), dir());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=LocalDataCrashChild.RewritesUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            out += child.readAllStandardOutput();
            return out.contains("mid-write") || child.state() == QProcess::NotRunning;
        },
        60000))
        << out.constData();
    ASSERT_TRUE(out.contains("mid-write")) << out.constData() << child.readAllStandardError().constData();
    // Pages of the unfinished rewrite are on disk.
    EXPECT_GT(QFileInfo(file(QStringLiteral("LocalData.db-wal"))).size(), 1024 * 1024);
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    RawDb raw(file(QStringLiteral("LocalData.db")));
    EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM security_info WHERE eng_name='old'")), QString::number(kRows));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM security_info")), QString::number(kRows));
    EXPECT_GT(sizeBefore, 0);

    // And the client takes the file up again as it is.
    CSqlite3LocalDataClient client(dir());
    ASSERT_TRUE(client.initDB());
    SecurityInfoMap back;
    ASSERT_TRUE(client.readSecurityInfo(back, QDate(2026, 1, 1)));
    EXPECT_EQ(back.size(), kRows);
}

TEST_F(LocalDataCrash, PoolWriterAndReaderTakeTurnsOnOneConnection)
{
    CSqlite3LocalDataClient client(dir());
    ASSERT_TRUE(client.initDB());
    const int rows = 400;
    const SecurityInfoMap first = generation(QStringLiteral("A"), rows);
    const SecurityInfoMap second = generation(QStringLiteral("B"), rows);
    ASSERT_TRUE(client.writeSecurityInfo(first));

    std::atomic<bool> writing{true};
    std::atomic<int> failedWrites{0};
    std::promise<void> writerDone;
    QThreadPool::globalInstance()->start([&] {
        for (int i = 0; i < 30; ++i) {
            if (!client.writeSecurityInfo(i % 2 ? first : second))
                ++failedWrites;
        }
        writing = false;
        writerDone.set_value();
    });

    // Every read sees one whole generation: never a table in the middle of
    // its rewrite, never another thread's open transaction.
    int reads = 0;
    int torn = 0;
    std::thread reader([&] {
        while (writing || reads == 0) {
            SecurityInfoMap back;
            const bool ok = client.readSecurityInfo(back, QDate(2026, 1, 1));
            QSet<QString> tags;
            for (const auto& r : back)
                tags.insert(r->eng_name);
            if (!ok || back.size() != rows || tags.size() != 1)
                ++torn;
            ++reads;
        }
    });
    auto done = writerDone.get_future();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(90)), std::future_status::ready);
    reader.join();
    EXPECT_EQ(failedWrites, 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0);
}
