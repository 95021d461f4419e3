#pragma once
// The stored-configuration payload of the customer centre's HTTP service:
// compact JSON text (UTF-8), compressed with Qt's framing (4-byte big-endian
// length + zlib stream, default level), then standard base64 with padding.

#include <QJsonObject>
#include <QString>

namespace CustomerConfPayload {

// The payload of an object (an empty object still gives a payload: the
// framing of "{}").
QString encode(const QJsonObject& object);

// Largest decompressed size a payload may announce (64 MiB).
constexpr int kMaxDecodedSize = 64 * 1024 * 1024;

// The decompressed text of a payload; empty when it is not base64 of a Qt
// compressed stream or announces more than kMaxDecodedSize bytes.
QString decodeText(const QString& payload);

// The object of a payload; empty when the text is no JSON object.
QJsonObject decode(const QString& payload);

// Compact JSON text of the object with every value whose name looks like a
// secret (password, pwd, token, PIN, session id, secret) replaced by "******",
// at any depth: what the logs show of a stored configuration.
QString maskedText(const QJsonObject& object);

} // namespace CustomerConfPayload
