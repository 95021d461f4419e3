#pragma once
// Who may use the local chart server. The servers listen on loopback, but
// any local process and any browser page can reach loopback (WebSockets skip
// CORS), so every request carries the per-start token that the terminal
// hands to its own page in the URL fragment. These helpers decide on the
// raw header and query bytes; they never log the token.
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace chartaccess {

// 32 random bytes of the system source, as 64 lower-case hex digits.
QString makeToken();

// Compares in time that depends on the lengths only.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

// The raw (still encoded) query split at "&", each part then decoded, so an
// encoded "&" inside a value stays in its part. Empty parts are kept.
QStringList splitQuery(const QByteArray& rawQuery);

// The value of the last part that starts with key (for example "symbol=");
// empty when none does.
QString queryValue(const QStringList& parts, const QString& key);

// Unsigned decimal digits only, fitting 32 bits; 0 otherwise.
quint32 parseTime(const QString& text);

// Header value by case-insensitive name; nullopt when absent or when the
// header comes more than once (then it is ambiguous and refused).
std::optional<QByteArray> singleHeader(const QList<QPair<QByteArray, QByteArray>>& headers,
                                       const QByteArray& name, bool* duplicated);

// "127.0.0.1:<port>" or "localhost:<port>" (case-insensitive name); guards
// against a foreign name that resolves to loopback (DNS rebinding).
bool hostAllowed(const QByteArray& host, quint16 port);

// The one origin rule of both servers: none, or one a file page of the
// terminal sends. Its page is loaded from a file: its fetches send
// "file://", its WebSocket handshake "null" (as sandboxed frames do), so
// the rule only keeps out pages of web sites; the token is the real guard.
bool originAllowed(const std::optional<QByteArray>& origin);

// The whole HTTP decision: token right, Host right, the origin rule.
bool httpRequestAllowed(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& rawQuery,
                        quint16 port, const QString& token);

// The origin rule on a WebSocket handshake's Origin (empty when absent).
bool webSocketOriginAllowed(const QString& origin);

// The token query item of a WebSocket request URL's raw query.
bool webSocketTokenAllowed(const QByteArray& rawQuery, const QString& token);

// One HTTP/1.x request head as it came in: the request line and the header
// fields, all still raw bytes.
struct HttpHead
{
    QByteArray method;
    QByteArray path;     // the target before "?", still encoded
    QByteArray rawQuery; // the target after "?", still encoded
    QByteArray version;  // "HTTP/1.1" or "HTTP/1.0"
    QList<QPair<QByteArray, QByteArray>> headers;
    qsizetype length = 0; // bytes of the head, the blank line included
};

enum class HeadStatus
{
    Incomplete, // no blank line yet, and still under the cap
    Complete,
    TooLarge,  // no blank line within maxBytes
    Malformed, // a request line or header field this server does not take
};

// Reads the head at the start of bytes, looking at no more than maxBytes of
// them. Lines end with CRLF; folded lines, control bytes and more than
// kMaxHeaderFields fields are refused.
constexpr int kMaxHeaderFields = 64;
HeadStatus parseHttpHead(const QByteArray& bytes, qsizetype maxBytes, HttpHead& head);

// The body length a head announces: 0 without Content-Length, -1 when the
// length is unusable (not digits, given twice, or with Transfer-Encoding,
// whose chunked bodies this server does not read).
qint64 announcedBodyLength(const HttpHead& head);

// A page text as a JSON object; nullopt when it is not one.
std::optional<QJsonObject> parsePageMessage(const QByteArray& utf8);

// Entry point for outside bytes (fuzzing): query splitting, request heads,
// header checks and page-message parsing on the same input.
int fuzzChartServerBytes(const uint8_t* data, size_t size);

} // namespace chartaccess
