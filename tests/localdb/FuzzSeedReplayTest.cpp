// Every seed of the database fuzz corpora through its entry point, and what
// the cache seeds must read as.
#include <QDir>
#include <QFile>

#include "LocalDbFuzz.h"
#include "LocalDbTestSupport.h"
#include "Sqlite3LocalDataClient.h"

using namespace localdbtest;

namespace {

// The path is joined at compile time from the source directory's macro, so the seeds are read from
// the source tree whatever the working directory is. The target is the name of the corpus folder.
QString corpusDir(const char* target)
{
    return QStringLiteral(TERMINAL_SOURCE_DIR "/tests/fuzz/corpus/") + QLatin1String(target);
}

} // namespace

TEST(LocalDbFuzzSeeds, EverySeedRunsThroughItsEntryPoint)
{
    struct Target
    {
        // Pairs a corpus folder with the entry point that takes its seeds.
        const char* name;
        int (*entry)(const uint8_t*, size_t);
    } targets[] = {{"localdata_cache", fuzzLocalDataCacheBytes}, {"chart_scratch", fuzzChartScratchBytes}};
    for (const Target& t : targets) {
        const QDir dir(corpusDir(t.name));
        const QStringList seeds = dir.entryList(QDir::Files);
        // A wrong path gives an empty list and the loop below would then pass without running
        // anything; the lower bound catches that.
        EXPECT_GE(seeds.size(), 3) << t.name;
        for (const QString& seed : seeds) {
            SCOPED_TRACE((QLatin1String(t.name) + QLatin1Char('/') + seed).toStdString());
            QFile f(dir.filePath(seed));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // The entry point gets the raw bytes and their length and has to come back with 0. A
            // seed may be empty, in which case the length is 0.
            EXPECT_EQ(t.entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
        }
    }
}

class LocalDbSeedFiles : public TempDbDir
{
protected:
    // Works on a copy because the client changes the file it opens, for example by adding a
    // column, and the seed must stay as it is. The client of an earlier seed has to be gone before
    // the next call, which removes the file at the same path; hence the scopes in the test.
    std::unique_ptr<CSqlite3LocalDataClient> openSeed(const char* seed)
    {
        const QString path = file(QStringLiteral("LocalData.db"));
        // QFile::copy() does not overwrite, so the copy of the seed before has to go first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(corpusDir("localdata_cache") + QLatin1Char('/') + QLatin1String(seed), path));
        // The copy takes over the seed's permissions; from a read-only source tree the database
        // could not be written.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        auto client = std::make_unique<CSqlite3LocalDataClient>(dir());
        // Expected of damaged seeds too: opening has to end with a usable database whatever the
        // file held.
        EXPECT_TRUE(client->initDB());
        return client;
    }
};

TEST_F(LocalDbSeedFiles, CacheSeedsReadAsWritten)
{
    // A fixed day is handed to the readers that ask for one, so the result does not depend on when
    // the test runs.
    const QDate today(2026, 6, 15);
    {
        auto client = openSeed("valid_cache");
        SecurityInfoMap securities;
        SeriesBaseInfoLoad series;
        FuturesMemberMap options;
        FutureMainMap mainList;
        FutureRelatedMap related;
        ASSERT_TRUE(client->readSecurityInfo(securities, today));
        ASSERT_TRUE(client->readSeriesBaseInfo(series, today));
        ASSERT_TRUE(client->readOptionInfo(options));
        ASSERT_TRUE(client->readFutureList(mainList, related));
        EXPECT_EQ(securities.keys(), (QStringList{QStringLiteral("00700"), QStringLiteral("HSIZ9")}));
        EXPECT_EQ(series.series.keys(), (QStringList{QStringLiteral("00700"), QStringLiteral("HSImain"), QStringLiteral("TSLA")}));
        EXPECT_EQ(series.stockLists.value(1).size(), 1);
        EXPECT_EQ(series.stockLists.value(2).size(), 1);
        // Stops here on an empty map, on which first() below must not be called.
        ASSERT_EQ(options.size(), 1);
        EXPECT_EQ(options.first().month, QStringLiteral("2099/12"));
        EXPECT_EQ(options.first().rows.size(), 2);
        EXPECT_EQ(mainList.firstKey().regionId, QStringLiteral("US"));
    }
    {
        // An older file: the missing broker column is added, the table whose
        // column type was written otherwise starts empty.
        auto client = openSeed("older_schema");
        BrokerInfoMap brokers;
        SpreadTableTextMap spreads;
        ASSERT_TRUE(client->readBrokerInfo(brokers));
        ASSERT_TRUE(client->readSpreadTable(spreads));
        // The row stored before the column was added is still there with its text.
        EXPECT_EQ(brokers.value(QStringLiteral("1001")).participantName_eng, QStringLiteral("e"));
        EXPECT_TRUE(spreads.isEmpty());
    }
    // A damaged schema page, a file of another kind and one of no bytes get the same treatment:
    // reading succeeds, and so does a write afterwards, which needs a working table.
    for (const char* damaged : {"damaged_schema_page", "not_a_database", "empty_file"}) {
        SCOPED_TRACE(damaged);
        auto client = openSeed(damaged);
        SpreadTableTextMap spreads;
        EXPECT_TRUE(client->readSpreadTable(spreads));
        EXPECT_TRUE(client->writeSpreadTable({{QStringLiteral("A"), QStringLiteral("x")}}));
    }
}
