// The decisions on outside bytes of the chart server: query parts, times,
// hosts, origins, and the fuzz seeds replayed through their entry point.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ChartAccess.h"

using namespace chartaccess;

TEST(ChartAccess, QueryPartsTimesHostsAndOrigins)
{
    const QStringList parts = splitQuery("symbol=X%26Y&resolution=1D&&symbol=A%20B&from=12");
    EXPECT_EQ(parts.size(), 5);
    EXPECT_EQ(queryValue(parts, QStringLiteral("symbol=")), QStringLiteral("A B"));
    EXPECT_EQ(queryValue(splitQuery("symbol=X%26Y"), QStringLiteral("symbol=")), QStringLiteral("X&Y"));
    EXPECT_EQ(queryValue(parts, QStringLiteral("to=")), QString());

    struct TimeCase
    {
        const char* text;
        quint32 value;
    } times[] = {{"0", 0},   {"1614766200", 1614766200u}, {"4294967295", 4294967295u}, {"4294967296", 0},
                 {"", 0},    {"12a", 0},                  {"+12", 0},                   {" 12", 0},
                 {"-1", 0},  {"00000000012", 0}};
    for (const TimeCase& c : times)
        EXPECT_EQ(parseTime(QString::fromLatin1(c.text)), c.value) << c.text;

    struct HostCase
    {
        const char* host;
        bool ok;
    } hosts[] = {{"127.0.0.1:4000", true},  {"localhost:4000", true},  {"LocalHost:4000", true},
                 {"127.0.0.1", false},      {"127.0.0.1:40000", false}, {"evil.example:4000", false},
                 {"127.0.0.2:4000", false}, {"[::1]:4000", false},      {"localhost.evil:4000", false}};
    for (const HostCase& c : hosts)
        EXPECT_EQ(hostAllowed(QByteArray(c.host), 4000), c.ok) << c.host;

    for (const char* origin : {"", "null", "file://"})
        EXPECT_TRUE(webSocketOriginAllowed(QString::fromLatin1(origin))) << origin;
    for (const char* origin : {"http://127.0.0.1", "file://evil", "NULL", "https://example.com"})
        EXPECT_FALSE(webSocketOriginAllowed(QString::fromLatin1(origin))) << origin;

    const QString token = makeToken();
    EXPECT_EQ(token.size(), 64);
    EXPECT_NE(token, makeToken());
    // Two Host headers are ambiguous and refused.
    const QList<QPair<QByteArray, QByteArray>> twoHosts{{"Host", "127.0.0.1:4000"}, {"host", "evil:4000"}};
    EXPECT_FALSE(httpRequestAllowed(twoHosts, "token=" + token.toLatin1(), 4000, token));
    const QList<QPair<QByteArray, QByteArray>> one{{"Host", "127.0.0.1:4000"}};
    EXPECT_TRUE(httpRequestAllowed(one, "token=" + token.toLatin1(), 4000, token));
    EXPECT_FALSE(httpRequestAllowed(one, "token=", 4000, QString()));
}

TEST(ChartAccess, EveryFuzzSeedRunsThroughItsEntryPoint)
{
    const QDir dir(QStringLiteral(TERMINAL_SOURCE_DIR "/tests/fuzz/corpus/chart_server"));
    const QStringList seeds = dir.entryList(QDir::Files);
    EXPECT_GE(seeds.size(), 5);
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile f(dir.filePath(seed));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(fuzzChartServerBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
    }
}
