/*
 * Decides on raw request bytes whether a chart request is well formed and may go on. For HTTP,
 * parseHttpHead cuts the head out of the received bytes, httpRequestAllowed judges its fields and
 * query, and announcedBodyLength tells how many more bytes belong to the request. A WebSocket
 * handshake needs two separate calls, one for the origin and one for the token. Nothing is kept
 * between calls, so the caller sets the order.
 */
#include "ChartAccess.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRandomGenerator>
#include <QUrl>

#include <cstring>

namespace chartaccess {

QString makeToken()
{
    // Hex digits need no percent-encoding, so the token comes back from a query exactly as it was
    // made.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words, 8);
    const QByteArray raw(reinterpret_cast<const char*>(words), sizeof(words));
    return QString::fromLatin1(raw.toHex());
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // The loop below indexes b by the size of a, so unequal sizes must leave here.
    if (a.size() != b.size())
        return false;
    // Differing bits are gathered without an early exit, so the time does not show where the first
    // difference lies. For "ab" and "ac" the last bytes give 0x62 ^ 0x63 = 1, and the result is
    // false.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QStringList splitQuery(const QByteArray& rawQuery)
{
    QStringList parts;
    // Splitting comes before decoding: "symbol=A%26B&from=5" gives "symbol=A&B" and "from=5",
    // where the other order would give three parts. A "+" stays a plus sign.
    const QList<QByteArray> raw = rawQuery.split('&');
    parts.reserve(raw.size());
    for (const QByteArray& part : raw)
        parts.append(QUrl::fromPercentEncoding(part));
    return parts;
}

QString queryValue(const QStringList& parts, const QString& key)
{
    QString value;
    for (const QString& part : parts) {
        // The key has to include its "=", or "from" would also match an item named "fromDate".
        if (part.startsWith(key))
            value = part.mid(key.size());
    }
    return value;
}

quint32 parseTime(const QString& text)
{
    // Ten digits are the length of 4294967295, and 9999999999 still fits the 64-bit sum, so the
    // loop cannot overflow. Leading zeros count towards the ten.
    if (text.isEmpty() || text.size() > 10)
        return 0;
    quint64 value = 0;
    for (QChar c : text) {
        // Compares with the ASCII digits because QChar::isDigit also accepts digits of other
        // scripts, for which subtracting '0' gives a wrong number.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + static_cast<quint64>(c.unicode() - '0');
    }
    // "4294967295" is kept; "4294967296" has ten digits too but becomes 0.
    return value > 0xFFFFFFFFull ? 0 : static_cast<quint32>(value);
}

std::optional<QByteArray> singleHeader(const QList<QPair<QByteArray, QByteArray>>& headers,
                                       const QByteArray& name, bool* duplicated)
{
    std::optional<QByteArray> found;
    // Cleared on entry, so a caller can reuse one flag for several look-ups.
    if (duplicated)
        *duplicated = false;
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // A repeat counts even when both values are equal. The result is then the same as for an
        // absent header, so a caller that accepts absence must also read the flag.
        if (found) {
            if (duplicated)
                *duplicated = true;
            return std::nullopt;
        }
        found = h.second.trimmed();
    }
    return found;
}

bool hostAllowed(const QByteArray& host, quint16 port)
{
    if (port == 0)
        return false;
    // The colon is part of the suffix: for port 8080, "localhost:18080" does not match. A Host
    // without a port is refused as well.
    const QByteArray suffix = ':' + QByteArray::number(port);
    if (!host.endsWith(suffix))
        return false;
    const QByteArray name = host.left(host.size() - suffix.size());
    return name == "127.0.0.1" || name.compare("localhost", Qt::CaseInsensitive) == 0;
}

bool httpRequestAllowed(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& rawQuery,
                        quint16 port, const QString& token)
{
    // An empty token would equal the value of a bare "token=" item, so it has to be refused first.
    if (token.isEmpty())
        return false;
    bool dup = false;
    const auto host = singleHeader(headers, "Host", &dup);
    if (!host || !hostAllowed(*host, port))
        return false;
    const auto origin = singleHeader(headers, "Origin", &dup);
    // Two Origin headers come back as nullopt, which originAllowed would take for no origin; only
    // dup tells the cases apart. Host needs no such test, since it must be present.
    if (dup || !originAllowed(origin))
        return false;
    // Every token item must be right: a second, wrong one is not ignored.
    bool seen = false;
    for (const QString& part : splitQuery(rawQuery)) {
        if (!part.startsWith(QLatin1String("token=")))
            continue;
        if (!constantTimeEquals(part.mid(6).toUtf8(), token.toUtf8()))
            return false;
        seen = true;
    }
    // Still false when the query had no token item at all.
    return seen;
}

bool originAllowed(const std::optional<QByteArray>& origin)
{
    return !origin || *origin == "null" || *origin == "file://";
}

bool webSocketOriginAllowed(const QString& origin)
{
    // An empty string stands for an absent header here, whereas an HTTP Origin header that is
    // present but empty is refused.
    return originAllowed(origin.isEmpty() ? std::nullopt : std::optional<QByteArray>(origin.toUtf8()));
}

bool webSocketTokenAllowed(const QByteArray& rawQuery, const QString& token)
{
    // Same token rule as for HTTP, but Host and Origin are not looked at here.
    if (token.isEmpty())
        return false;
    bool seen = false;
    for (const QString& part : splitQuery(rawQuery)) {
        if (!part.startsWith(QLatin1String("token=")))
            continue;
        if (!constantTimeEquals(part.mid(6).toUtf8(), token.toUtf8()))
            return false;
        seen = true;
    }
    return seen;
}

namespace {

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also finds the terminating zero of its string, so a zero byte would pass without the
    // first test.
    return c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool isToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (!isTokenChar(c))
            return false;
    return true;
}

// Visible ASCII only: no spaces or control bytes in a request target.
bool isTarget(const QByteArray& text)
{
    if (!text.startsWith('/'))
        return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return false;
    return true;
}

// Header values: tab and visible bytes (obs-text included), no other controls.
bool isFieldValue(const QByteArray& text)
{
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would fall under the 0x20 test
        // without this cast.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            return false;
    }
    return true;
}

} // namespace

HeadStatus parseHttpHead(const QByteArray& bytes, qsizetype maxBytes, HttpHead& head)
{
    // Clears what an earlier call left. A Malformed result can still leave some headers filled in,
    // so read head only after Complete.
    head = HttpHead();
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    // The four bytes of the blank line count towards the cap. A head that ends beyond it always
    // gives TooLarge, since bytes is then longer than maxBytes.
    if (end < 0 || end + 4 > maxBytes)
        return bytes.size() >= maxBytes ? HeadStatus::TooLarge : HeadStatus::Incomplete;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    // The last line lost its CRLF to the cut at end, so it may lack the CR. It is recognised by
    // address because another line could hold the same text.
    for (const QByteArray& line : lines)
        if (!line.endsWith('\r') && &line != &lines.last())
            return HeadStatus::Malformed; // a bare LF
    auto stripped = [](const QByteArray& line) { return line.endsWith('\r') ? line.chopped(1) : line; };

    const QByteArray requestLine = stripped(lines.first());
    const QList<QByteArray> parts = requestLine.split(' ');
    // Two spaces in a row make an empty extra part, so "GET  / HTTP/1.1" has four parts and is
    // refused.
    if (parts.size() != 3 || !isToken(parts[0]) || !isTarget(parts[1]))
        return HeadStatus::Malformed;
    if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")
        return HeadStatus::Malformed;
    // The request line is not a field, hence the minus one; checked before the loop so that
    // surplus fields are not parsed.
    if (lines.size() - 1 > kMaxHeaderFields)
        return HeadStatus::Malformed;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = stripped(lines[i]);
        if (line.contains('\r'))
            return HeadStatus::Malformed;
        // The first colon divides: "Host: localhost:8080" gives "Host" and "localhost:8080". A
        // space before the colon fails isToken.
        const qsizetype colon = line.indexOf(':');
        // A leading space or tab would be a folded line.
        if (colon <= 0 || !isToken(line.left(colon)))
            return HeadStatus::Malformed;
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (!isFieldValue(value))
            return HeadStatus::Malformed;
        head.headers.append({line.left(colon), value});
    }
    head.method = parts[0];
    // Only the first "?" divides: "/a?b?c" gives the path "/a" and the query "b?c".
    const qsizetype question = parts[1].indexOf('?');
    head.path = question < 0 ? parts[1] : parts[1].left(question);
    head.rawQuery = question < 0 ? QByteArray() : parts[1].mid(question + 1);
    head.version = parts[2];
    head.length = end + 4;
    return HeadStatus::Complete;
}

qint64 announcedBodyLength(const HttpHead& head)
{
    bool dup = false;
    // Refused whatever its value; dup catches the repeated header, for which singleHeader returns
    // nullopt.
    if (singleHeader(head.headers, "Transfer-Encoding", &dup) || dup)
        return -1;
    const auto length = singleHeader(head.headers, "Content-Length", &dup);
    if (dup)
        return -1;
    if (!length)
        return 0;
    // Fifteen digits stay far below the qint64 limit, so neither the conversion nor adding the
    // head length to it can overflow. An empty value is unusable, unlike a missing header.
    if (length->isEmpty() || length->size() > 15)
        return -1;
    // toLongLong alone would also accept a sign, as in "-1".
    for (char c : *length)
        if (c < '0' || c > '9')
            return -1;
    return length->toLongLong();
}

std::optional<QJsonObject> parsePageMessage(const QByteArray& utf8)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    // Valid JSON whose top level is an array is refused too.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

int fuzzChartServerBytes(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList parts = splitQuery(bytes);
    (void)queryValue(parts, QStringLiteral("symbol="));
    (void)parseTime(queryValue(parts, QStringLiteral("from=")));
    // A short fixed token lets generated input reach the accepting branch: "localhost:8080", a
    // line feed and then "&token=00" passes the first httpRequestAllowed call.
    const QString token = QStringLiteral("00");
    QList<QPair<QByteArray, QByteArray>> headers;
    const int nl = bytes.indexOf('\n');
    if (nl >= 0)
        headers.append({QByteArrayLiteral("Host"), bytes.left(nl)});
    (void)httpRequestAllowed(headers, bytes, 8080, token);
    (void)webSocketTokenAllowed(bytes, token);
    HttpHead head;
    if (parseHttpHead(bytes, 8 * 1024, head) == HeadStatus::Complete) {
        (void)announcedBodyLength(head);
        (void)httpRequestAllowed(head.headers, head.rawQuery, 8080, token);
    }
    if (auto message = parsePageMessage(bytes))
        (void)message->value(QStringLiteral("function")).toString();
    // The results above are dropped; a fault shows as a crash or a sanitizer report, not in this
    // value.
    return 0;
}

} // namespace chartaccess
