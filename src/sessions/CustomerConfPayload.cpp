#include "CustomerConfPayload.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include "MsgPkg.h"

#include <zlib.h>

namespace CustomerConfPayload {

namespace {

const QString kMask = QStringLiteral("******");

// A name that may hold a secret, in any case: password, passwd, pwd, pin,
// token, session (id), secret. "pin" also hits harmless names ("spinBox",
// "mapping"): a log that shows too little is the cheaper mistake.
bool isSecretName(const QString& name)
{
    static const char* const words[] = {"passw", "pwd", "pin", "token", "session", "secret"};
    for (const char* word : words) {
        if (name.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Under a secret name every value at any depth is masked; the shape of
// objects and arrays stays, so the log still tells what was there.
QJsonValue masked(const QJsonValue& value, bool secret);

QJsonObject maskedObject(const QJsonObject& object, bool secret)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(it.key(), masked(it.value(), secret || isSecretName(it.key())));
    return out;
}

QJsonValue masked(const QJsonValue& value, bool secret)
{
    if (value.isObject())
        return maskedObject(value.toObject(), secret);
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(masked(v, secret));
        return out;
    }
    if (secret && !value.isNull() && !value.isUndefined())
        return kMask;
    return value;
}

// zlib stream after the 4-byte size of Qt's framing, inflated straight into
// `out` (grown as the text really comes, never through a second buffer) and
// given up as soon as the output would pass the cap: the size the framing
// announces is the sender's word and bounds nothing.
bool inflateCapped(const QByteArray& compressed, QByteArray& out)
{
    out.clear();
    if (compressed.size() < 4)
        return false;
    const uint32_t announced = readBigEndian32(compressed.constData());
    // Qt frames an empty text as a bare size of 0.
    if (compressed.size() == 4)
        return announced == 0;
    if (announced > static_cast<uint32_t>(kMaxDecodedSize))
        return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData() + 4));
    stream.avail_in = static_cast<uInt>(compressed.size() - 4);
    // Room for what is announced up to 1 MiB (one byte more, so a text of
    // the announced size ends without a growth); more only as it comes, up
    // to one byte past the cap, which tells a text that is too long.
    const qsizetype limit = qsizetype(kMaxDecodedSize) + 1;
    out.resize(qMax<qsizetype>(qMin<qsizetype>(qsizetype(announced) + 1, 1 << 20), 64 * 1024));
    qsizetype produced = 0;
    bool ok = false;
    while (true) {
        if (produced == out.size()) {
            if (out.size() == limit)
                break;
            out.resize(qMin(out.size() * 2, limit));
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        const uInt room = stream.avail_out;
        const uInt input = stream.avail_in;
        const int rc = inflate(&stream, Z_NO_FLUSH);
        produced += qsizetype(room - stream.avail_out);
        if (rc == Z_STREAM_END) {
            ok = produced <= kMaxDecodedSize;
            break;
        }
        // An error, or no progress with the input used up: a stream that
        // cannot go on.
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || (room == stream.avail_out && input == stream.avail_in))
            break;
    }
    inflateEnd(&stream);
    if (ok)
        out.truncate(produced);
    else
        out = QByteArray();
    return ok;
}

} // namespace

QString encode(const QJsonObject& object)
{
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(qCompress(text).toBase64());
}

QByteArray decodeBytes(const QString& payload, bool* ok)
{
    QByteArray text;
    const bool good = !payload.isEmpty() && inflateCapped(QByteArray::fromBase64(payload.toLatin1()), text);
    if (ok)
        *ok = good;
    return text;
}

QString decodeText(const QString& payload, bool* ok)
{
    return QString::fromUtf8(decodeBytes(payload, ok));
}

QJsonObject decode(const QString& payload)
{
    const QJsonDocument doc = QJsonDocument::fromJson(decodeBytes(payload));
    return doc.isObject() ? doc.object() : QJsonObject();
}

QString maskedText(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(maskedObject(object, false)).toJson(QJsonDocument::Compact));
}

} // namespace CustomerConfPayload
