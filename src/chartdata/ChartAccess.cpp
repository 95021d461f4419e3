#include "ChartAccess.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRandomGenerator>
#include <QUrl>

namespace chartaccess {

QString makeToken()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words, 8);
    const QByteArray raw(reinterpret_cast<const char*>(words), sizeof(words));
    return QString::fromLatin1(raw.toHex());
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QStringList splitQuery(const QByteArray& rawQuery)
{
    QStringList parts;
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
        if (part.startsWith(key))
            value = part.mid(key.size());
    }
    return value;
}

quint32 parseTime(const QString& text)
{
    if (text.isEmpty() || text.size() > 10)
        return 0;
    quint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + static_cast<quint64>(c.unicode() - '0');
    }
    return value > 0xFFFFFFFFull ? 0 : static_cast<quint32>(value);
}

std::optional<QByteArray> singleHeader(const QList<QPair<QByteArray, QByteArray>>& headers,
                                       const QByteArray& name, bool* duplicated)
{
    std::optional<QByteArray> found;
    if (duplicated)
        *duplicated = false;
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) != 0)
            continue;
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
    const QByteArray suffix = ':' + QByteArray::number(port);
    if (!host.endsWith(suffix))
        return false;
    const QByteArray name = host.left(host.size() - suffix.size());
    return name == "127.0.0.1" || name.compare("localhost", Qt::CaseInsensitive) == 0;
}

bool httpRequestAllowed(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& rawQuery,
                        quint16 port, const QString& token)
{
    if (token.isEmpty())
        return false;
    bool dup = false;
    const auto host = singleHeader(headers, "Host", &dup);
    if (!host || !hostAllowed(*host, port))
        return false;
    const auto origin = singleHeader(headers, "Origin", &dup);
    if (dup || (origin && *origin != "file://"))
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
    return seen;
}

bool webSocketOriginAllowed(const QString& origin)
{
    return origin.isEmpty() || origin == QLatin1String("null") || origin == QLatin1String("file://");
}

bool webSocketTokenAllowed(const QByteArray& rawQuery, const QString& token)
{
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

std::optional<QJsonObject> parsePageMessage(const QByteArray& utf8)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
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
    const QString token = QStringLiteral("00");
    QList<QPair<QByteArray, QByteArray>> headers;
    const int nl = bytes.indexOf('\n');
    if (nl >= 0)
        headers.append({QByteArrayLiteral("Host"), bytes.left(nl)});
    (void)httpRequestAllowed(headers, bytes, 8080, token);
    (void)webSocketTokenAllowed(bytes, token);
    if (auto message = parsePageMessage(bytes))
        (void)message->value(QStringLiteral("function")).toString();
    return 0;
}

} // namespace chartaccess
