#pragma once
// The stored-configuration payload of the customer centre's HTTP service:
// compact JSON text (UTF-8), compressed with Qt's framing (4-byte big-endian
// length + zlib stream, default level), then standard base64 with padding.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace CustomerConfPayload {

// The payload of an object (an empty object still gives a payload: the
// framing of "{}").
QString encode(const QJsonObject& object);

// Largest decompressed size of a payload (64 MiB).
constexpr int kMaxDecodedSize = 64 * 1024 * 1024;

// The decompressed text of a payload as its UTF-8 bytes; empty, and *ok
// false, when it is empty, not base64 of a Qt compressed stream, announces
// more than kMaxDecodedSize bytes or inflates to more than that (whatever it
// announces). Holds little more than the text at its peak: readers that
// parse it take these bytes, not decodeText's UTF-16 copy.
QByteArray decodeBytes(const QString& payload, bool* ok = nullptr);
// The same as text.
QString decodeText(const QString& payload, bool* ok = nullptr);

// The object of a payload; empty when the text is no JSON object.
QJsonObject decode(const QString& payload);

// Compact JSON text of the object for the log: under a name that may hold a
// secret (one containing password/passwd, pwd, pin, token, session or secret
// in any case, at any depth) every value, nested ones included, is "******".
QString maskedText(const QJsonObject& object);

} // namespace CustomerConfPayload
