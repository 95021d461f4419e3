#include "CustomerConfPayload.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include "MsgPkg.h"

namespace CustomerConfPayload {

namespace {

const QString kMask = QStringLiteral("******");

bool isSecretName(const QString& name)
{
    const QString n = name.toLower();
    return n.contains(QLatin1String("passw")) || n.contains(QLatin1String("pwd")) ||
           n.contains(QLatin1String("token")) || n.contains(QLatin1String("secret")) ||
           n.contains(QLatin1String("sessionid")) || n == QLatin1String("pin");
}

QJsonValue masked(const QJsonValue& value);

QJsonObject maskedObject(const QJsonObject& object)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (isSecretName(it.key()) && !it.value().isObject() && !it.value().isArray())
            out.insert(it.key(), kMask);
        else
            out.insert(it.key(), masked(it.value()));
    }
    return out;
}

QJsonValue masked(const QJsonValue& value)
{
    if (value.isObject())
        return maskedObject(value.toObject());
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(masked(v));
        return out;
    }
    return value;
}

} // namespace

QString encode(const QJsonObject& object)
{
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(qCompress(text).toBase64());
}

QString decodeText(const QString& payload)
{
    if (payload.isEmpty())
        return QString();
    const QByteArray compressed = QByteArray::fromBase64(payload.toLatin1());
    // The framing's size is the server's word and is allocated up front: a
    // user's configuration is far below the cap, a larger claim is refused.
    if (compressed.size() >= 4 &&
        readBigEndian32(compressed.constData()) > static_cast<uint32_t>(kMaxDecodedSize))
        return QString();
    return QString::fromUtf8(qUncompress(compressed));
}

QJsonObject decode(const QString& payload)
{
    const QJsonDocument doc = QJsonDocument::fromJson(decodeText(payload).toUtf8());
    return doc.isObject() ? doc.object() : QJsonObject();
}

QString maskedText(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(maskedObject(object)).toJson(QJsonDocument::Compact));
}

} // namespace CustomerConfPayload
