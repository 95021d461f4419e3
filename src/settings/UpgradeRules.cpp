/*
 * Builds the version-check request, decodes the reply and checks the package name and signature
 * that follow from it. Results depend on the arguments alone, except that verifyPackageDigest also
 * reads a key file. Failures come back as false, an empty string or a default CheckReply, without
 * a reason. packageFileName starts from isWebUrl, and the file-based signature check hands its
 * bytes to the PEM-based one.
 */
#include "UpgradeRules.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace upgrade {

CheckReply decodeCheckReply(const QByteArray& body)
{
    CheckReply reply;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject() || doc.object().isEmpty())
        return reply;
    reply.valid = true;
    reply.root = doc.object();
    // A missing or wrongly typed "data" or "list" turns into an empty array here, so such a reply
    // stays valid and merely has no offer.
    const QJsonArray list = reply.root.value(QStringLiteral("data")).toObject().value(QStringLiteral("list")).toArray();
    // Later elements are not looked at: a list of [{}, {"a":1}] gives no offer.
    if (!list.isEmpty() && list.first().isObject() && !list.first().toObject().isEmpty()) {
        reply.hasOffer = true;
        reply.offer = list.first().toObject();
    }
    return reply;
}

QByteArray checkRequestBody(const QString& suffix, const QString& version)
{
    QJsonObject body;
    body.insert(QStringLiteral("name"), suffix);
    body.insert(QStringLiteral("version"), version);
    body.insert(QStringLiteral("platform"), QStringLiteral("PC"));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

bool isWebUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString packageFileName(const QString& updatePath)
{
    if (!isWebUrl(updatePath))
        return QString();
    // The path is split while still encoded, so "a%2Fb.exe" stays one segment, decodes to
    // "a/b.exe" and is then refused for its slash.
    const QString path = QUrl(updatePath, QUrl::StrictMode).path(QUrl::FullyEncoded);
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(segment.toLatin1());
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._-]{1,128}$"));
    // The pattern admits dots, so the second test is what refuses "..".
    if (!allowed.match(name).hasMatch() || name.startsWith(QLatin1Char('.')))
        return QString();
    return name;
}

bool verifyPackageDigest(const QByteArray& sha256, const QByteArray& signature, const QString& publicKeyPem)
{
    QFile file(publicKeyPem);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return verifyPackageDigestWithKey(sha256, signature, file.read(kMaxPublicKeyBytes));
}

bool verifyPackageDigestWithKey(const QByteArray& sha256, const QByteArray& signature, const QByteArray& pem)
{
    if (sha256.size() != 32 || signature.size() != 64 || pem.size() > kMaxPublicKeyBytes)
        return false;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    if (!bio)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                             EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 hashes internally, so no digest type is given; the message it verifies is the
    // 32-byte digest itself.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Errors may be negative, which would convert to true, hence the comparison with 1.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char*>(sha256.constData()),
                            size_t(sha256.size())) == 1;
}

} // namespace upgrade
