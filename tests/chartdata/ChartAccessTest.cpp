// The decisions on outside bytes of the chart server: query parts, times,
// hosts, origins, and the fuzz seeds replayed through their entry point.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ChartAccess.h"

using namespace chartaccess;

// httpRequestAllowed passes only when Host, Origin and token are all acceptable, so the request
// cases below spoil one of them and keep the other two good.
TEST(ChartAccess, QueryPartsTimesHostsAndOrigins)
{
    // The count of 5 includes the empty part between the two ampersands. It also shows that
    // splitting comes before percent-decoding: decoding first would turn X%26Y into X&Y and cut it
    // into a sixth part.
    const QStringList parts = splitQuery("symbol=X%26Y&resolution=1D&&symbol=A%20B&from=12");
    EXPECT_EQ(parts.size(), 5);
    // With a repeated key the last part wins: A B, not X&Y.
    EXPECT_EQ(queryValue(parts, QStringLiteral("symbol=")), QStringLiteral("A B"));
    EXPECT_EQ(queryValue(splitQuery("symbol=X%26Y"), QStringLiteral("symbol=")), QStringLiteral("X&Y"));
    // A null and an empty QString compare equal, so this holds for either kind of result.
    EXPECT_EQ(queryValue(parts, QStringLiteral("to=")), QString());

    // 0 is both the value of "0" and the answer for refused text, so a caller can't tell them
    // apart. 4294967295 is the largest quint32. "00000000012" is refused for its eleven digits,
    // although its value would fit.
    struct TimeCase
    {
        const char* text;
        quint32 value;
    } times[] = {{"0", 0},   {"1614766200", 1614766200u}, {"4294967295", 4294967295u}, {"4294967296", 0},
                 {"", 0},    {"12a", 0},                  {"+12", 0},                   {" 12", 0},
                 {"-1", 0},  {"00000000012", 0}};
    for (const TimeCase& c : times)
        EXPECT_EQ(parseTime(QString::fromLatin1(c.text)), c.value) << c.text;

    // The name matches without regard to case, and the port must be present and match in full:
    // 40000 begins with 4000 and still fails, as does a longer name beginning with localhost.
    struct HostCase
    {
        const char* host;
        bool ok;
    } hosts[] = {{"127.0.0.1:4000", true},  {"localhost:4000", true},  {"LocalHost:4000", true},
                 {"127.0.0.1", false},      {"127.0.0.1:40000", false}, {"evil.example:4000", false},
                 {"127.0.0.2:4000", false}, {"[::1]:4000", false},      {"localhost.evil:4000", false}};
    for (const HostCase& c : hosts)
        EXPECT_EQ(hostAllowed(QByteArray(c.host), 4000), c.ok) << c.host;

    const QString token = makeToken();
    // One origin rule for the page socket and HTTP: the file page's fetches
    // send "file://", its socket "null"; nothing else gets in either way.
    struct OriginCase
    {
        const char* origin; // nullptr: no Origin header
        bool ok;
    } origins[] = {{nullptr, true},             {"null", true},         {"file://", true},
                   {"http://127.0.0.1", false}, {"file://evil", false}, {"NULL", false},
                   {"https://example.com", false}};
    for (const OriginCase& c : origins) {
        QList<QPair<QByteArray, QByteArray>> headers{{"Host", "127.0.0.1:4000"}};
        // A null origin leaves the header out here, while for the socket check below fromLatin1
        // turns it into an empty string. Both forms of "no origin" must be accepted.
        if (c.origin)
            headers.append(qMakePair(QByteArray("Origin"), QByteArray(c.origin)));
        EXPECT_EQ(httpRequestAllowed(headers, "token=" + token.toLatin1(), 4000, token), c.ok) << c.origin;
        EXPECT_EQ(webSocketOriginAllowed(QString::fromLatin1(c.origin)), c.ok) << c.origin;
    }

    EXPECT_EQ(token.size(), 64);
    EXPECT_NE(token, makeToken());
    // Two Host headers are ambiguous and refused.
    const QList<QPair<QByteArray, QByteArray>> twoHosts{{"Host", "127.0.0.1:4000"}, {"host", "evil:4000"}};
    // The names differ only in case and the first value alone would pass, as the next check shows,
    // so header names have to be compared case-insensitively and counted.
    EXPECT_FALSE(httpRequestAllowed(twoHosts, "token=" + token.toLatin1(), 4000, token));
    const QList<QPair<QByteArray, QByteArray>> one{{"Host", "127.0.0.1:4000"}};
    EXPECT_TRUE(httpRequestAllowed(one, "token=" + token.toLatin1(), 4000, token));
    // An empty expected token must refuse even an equal, empty one; plain comparison would let the
    // request in.
    EXPECT_FALSE(httpRequestAllowed(one, "token=", 4000, QString()));
}

TEST(ChartAccess, EveryFuzzSeedRunsThroughItsEntryPoint)
{
    const QDir dir(QStringLiteral(TERMINAL_SOURCE_DIR "/tests/fuzz/corpus/chart_server"));
    const QStringList seeds = dir.entryList(QDir::Files);
    // A missing directory lists as empty and the loop would then pass without running anything;
    // the minimum makes that fail.
    EXPECT_GE(seeds.size(), 5);
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile f(dir.filePath(seed));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(fuzzChartServerBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
    }
}

TEST(ChartAccess, RequestHeadsAreReadWithinTheirCap)
{
    using chartaccess::HeadStatus;
    // This one object is reused by every parse below, so parseHttpHead has to drop the previous
    // headers. Otherwise the length cases 12 and 0 would add up to two Content-Length fields and
    // give -1.
    chartaccess::HttpHead head;
    const QByteArray good = "GET /api/v1/time?token=ab%26c HTTP/1.1\r\nHost: 127.0.0.1:1\r\nX-Empty:\r\n\r\nrest";
    ASSERT_EQ(chartaccess::parseHttpHead(good, 8192, head), HeadStatus::Complete);
    EXPECT_EQ(head.method, "GET");
    EXPECT_EQ(head.path, "/api/v1/time");
    // The query stays encoded, since a decoded %26 would look like a separator to splitQuery.
    EXPECT_EQ(head.rawQuery, "token=ab%26c");
    EXPECT_EQ(head.version, "HTTP/1.1");
    // The length covers the head with its blank line, so it is also the offset of the first body
    // byte.
    EXPECT_EQ(head.length, good.indexOf("rest"));
    // Fatal on a mismatch, because the next lines index into the list.
    ASSERT_EQ(head.headers.size(), 2);
    EXPECT_EQ(head.headers[0].second, "127.0.0.1:1");
    EXPECT_EQ(head.headers[1].second, "");

    struct Case
    {
        const char* name;
        QByteArray bytes;
        qsizetype cap;
        HeadStatus status;
    };
    QByteArray manyFields = "GET / HTTP/1.1\r\n";
    // The <= gives one field more than the limit.
    for (int i = 0; i <= chartaccess::kMaxHeaderFields; ++i)
        manyFields += "A: b\r\n";
    // The cap is inclusive and counts the closing blank line: 16 bytes of request line, 6 of "H:
    // x" and 2 of blank line make exactly 24. Below the cap an unfinished head is Incomplete, so
    // more bytes may still complete it; past it the answer is TooLarge, even when the blank line
    // has arrived.
    const Case cases[] = {
        {"no blank line yet", "GET / HTTP/1.1\r\nHost: x\r\n", 64, HeadStatus::Incomplete},
        {"no blank line at the cap", "GET / HTTP/1.1\r\nHost: xxxxxxxxxxxxxxxxxxxx", 32, HeadStatus::TooLarge},
        {"blank line beyond the cap", "GET / HTTP/1.1\r\nHost: xxxxxxxxxxxxxxxxxxxx\r\n\r\n", 32, HeadStatus::TooLarge},
        {"blank line right at the cap", "GET / HTTP/1.1\r\nH: x\r\n\r\n", 24, HeadStatus::Complete},
        {"too many fields", manyFields + "\r\n", 8192, HeadStatus::Malformed},
        {"target not a path", "GET http://x/ HTTP/1.1\r\n\r\n", 8192, HeadStatus::Malformed},
        {"space in the target", "GET /a b HTTP/1.1\r\n\r\n", 8192, HeadStatus::Malformed},
        {"other version", "GET / HTTP/1.2\r\n\r\n", 8192, HeadStatus::Malformed},
        {"folded field", "GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n", 8192, HeadStatus::Malformed},
        {"space before the colon", "GET / HTTP/1.1\r\nA : b\r\n\r\n", 8192, HeadStatus::Malformed},
        {"control byte in a value", "GET / HTTP/1.1\r\nA: b\x01\r\n\r\n", 8192, HeadStatus::Malformed},
        {"bare CR in a value", "GET / HTTP/1.1\r\nA: b\rc\r\n\r\n", 8192, HeadStatus::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chartaccess::parseHttpHead(c.bytes, c.cap, head), c.status);
    }

    struct Length
    {
        QByteArray fields;
        qint64 length;
    };
    // No length field means 0, and -1 means refused. The sixteen nines would fit a qint64, so that
    // refusal is a limit and not an overflow. A repeated length is refused even when both values
    // agree, and Transfer-Encoding is refused whatever its value, even beside a valid length.
    const Length lengths[] = {
        {"", 0},
        {"Content-Length: 12\r\n", 12},
        {"Content-Length: 0\r\n", 0},
        {"Content-Length: 1x\r\n", -1},
        {"Content-Length: -1\r\n", -1},
        {"Content-Length: 9999999999999999\r\n", -1},
        {"Content-Length: 1\r\ncontent-length: 1\r\n", -1},
        {"Transfer-Encoding: chunked\r\n", -1},
        {"Transfer-Encoding: identity\r\nContent-Length: 1\r\n", -1},
    };
    for (const Length& l : lengths) {
        SCOPED_TRACE(l.fields.constData());
        // Heads with a bad length still parse as Complete; judging the length is left to
        // announcedBodyLength, so a caller needs both checks.
        ASSERT_EQ(chartaccess::parseHttpHead("POST / HTTP/1.1\r\n" + l.fields + "\r\n", 8192, head),
                  HeadStatus::Complete);
        EXPECT_EQ(chartaccess::announcedBodyLength(head), l.length);
    }
}
