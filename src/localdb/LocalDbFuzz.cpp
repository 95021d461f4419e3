/*
 * Feeds arbitrary bytes to the two local database clients as if they were database files left on
 * disk. Each entry point writes the input under the file name its client is given, opens it and
 * runs reads and writes through the public methods. Input that cannot be set up or opened is no
 * finding; only a broken promise between results ends in abort().
 */
#include "LocalDbFuzz.h"

#include <QByteArray>
#include <QFile>

#include <cstdlib>

#include "FuzzScratch.h"
#include "Sqlite3LocalDataClient.h"
#include "Sqlite3TmpDataClient.h"

namespace {

bool writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure, so the client never opens a truncated input.
    return f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

} // namespace

int fuzzLocalDataCacheBytes(const uint8_t* data, size_t size)
{
    FuzzScratch dir;
    if (!dir.isValid() || !writeFile(dir.filePath(QStringLiteral("LocalData.db")), data, size))
        return 0;
    CSqlite3LocalDataClient client(dir.path());
    // The readers run even when this is false, which covers their failure paths too; only the
    // write depends on it.
    const bool opened = client.initDB();

    // A fixed day makes the expiry filter, and so the whole run, repeatable for the same input.
    const QDate today(2026, 6, 15);
    SeriesBaseInfoLoad series;
    SecurityInfoMap securities;
    SupportedFuturesInfoMap futures;
    BrokerInfoMap brokers;
    SpreadTableTextMap spreads;
    FutureMainMap mainList;
    FutureRelatedMap related;
    FuturesMemberMap options;
    client.readSeriesBaseInfo(series, today);
    client.readSecurityInfo(securities, today);
    client.readFutureInfo(futures);
    client.readBrokerInfo(brokers);
    client.readSpreadTable(spreads);
    client.readFutureList(mainList, related);
    client.readOptionInfo(options);

    // Whatever was read is consistent with itself.
    for (auto it = securities.cbegin(); it != securities.cend(); ++it) {
        if (!it.value() || it.value()->symbol != it.key())
            abort();
    }
    for (const auto& list : series.stockLists) {
        for (int i = 1; i < list.size(); ++i) {
            // Only strictly descending neighbours abort; equal symbols are allowed.
            if (list.at(i)->localSymbol < list.at(i - 1)->localSymbol)
                abort();
        }
    }
    if (opened) {
        // A file the open accepted takes a rewrite, unless its own schema
        // (a trigger, a view) refuses it.
        client.writeSpreadTable({{QStringLiteral("FUZZ"), QStringLiteral("0,0.01")}});
        client.readSpreadTable(spreads);
    }
    return 0;
}

int fuzzChartScratchBytes(const uint8_t* data, size_t size)
{
    FuzzScratch dir;
    if (!dir.isValid() || !writeFile(dir.filePath(QStringLiteral("klineTmpData.db")), data, size))
        return 0;
    CSqlite3TmpDataClient client(dir.path());
    if (!client.initDB())
        return 0;
    Bar a;
    a.symbol = QStringLiteral("X");
    a.time = 10;
    a.high = 2;
    a.low = 1;
    Bar b = a;
    b.time = 20;
    b.high = 3;
    b.low = 0;
    // A failed write is tolerated, but once it succeeds the read below must succeed as well.
    if (!client.writeKlineBarData(QStringLiteral("1"), {a, b}))
        return 0;
    Bar high, low;
    // The table is new: the two bars are all there is.
    if (!client.readKlineBarData(QStringLiteral("X"), QStringLiteral("1"), 10, 20, high, low) || high.time != 20
        || low.time != 20)
        abort();
    return 0;
}
