// The k-line fuzz target's seeds, replayed through the same entry point:
// each seed yields the records it was made for.
#include "KlineFuzz.h"
#include "KlineTestSupport.h"

#include "LogCapture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>

// Feeds each file of the seed directory to klineDecodeBytes and compares the returned count with a
// table keyed by file name, so a wrong count is reported under its seed's name.
TEST(KlineFuzzSeeds, EachSeedYieldsItsRecords)
{
    klinetest::ScopedTimeZone tz("Asia/Hong_Kong");
    LogCapture log;
    const std::map<QString, int> expected = {
        {"bars_min1", 5},    {"bars_day", 3},     {"bars_wrong_id", 0},     {"push_bar", 1},
        {"push_day_date", 1}, {"push_sec15", 0},  {"push_refresh", 1},      {"push_heartbeat", 0},
        {"file_three_frames", 1}, {"file_error_frame", 0}, {"push_cut_bar", 1},
    };
    const QDir dir(testsupport::sourcePath(QStringLiteral("tests/fuzz/corpus/kline_frames")));
    const QStringList seeds = dir.entryList(QDir::Files);
    // Equal sizes, together with the name lookup in the loop, make directory and table match one
    // to one: a seed added to or removed from one side alone fails.
    ASSERT_EQ(seeds.size(), static_cast<int>(expected.size()));
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        // Checked first because at() below throws for a name the table lacks.
        ASSERT_TRUE(expected.count(name));
        EXPECT_EQ(klineDecodeBytes(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())),
                  expected.at(name));
    }
}
