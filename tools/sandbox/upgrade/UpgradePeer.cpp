/*
 * Plays an upgrade service by registering canned answers on an HTTP peer: one for the version
 * check, and one for each package, signature or redirect. Every answer is built or captured when
 * it is set up, so a request only copies out stored values and its content is not looked at.
 * Signing goes through OpenSSL, with the key given at construction or with a second key made there
 * for signatures that must not verify. The check has an answer from construction on, before any
 * offer is set.
 */
#include "UpgradePeer.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace sandbox {

namespace {

// The pointer leads into the BIO's own buffer, so the bytes are copied here and stay valid after
// the BIO is freed.
QByteArray bioText(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

} // namespace

// Returns the private PEM first, then the public one; both are empty when key generation fails.
std::pair<QByteArray, QByteArray> UpgradePeer::generateKeyPair()
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key)
        return {};
    BIO* priv = BIO_new(BIO_s_mem());
    BIO* pub = BIO_new(BIO_s_mem());
    // No cipher and no passphrase, so sign() can read the text back without asking for one.
    PEM_write_bio_PrivateKey(priv, key, nullptr, nullptr, 0, nullptr, nullptr);
    PEM_write_bio_PUBKEY(pub, key);
    std::pair<QByteArray, QByteArray> pair{bioText(priv), bioText(pub)};
    BIO_free(priv);
    BIO_free(pub);
    EVP_PKEY_free(key);
    return pair;
}

// The message given to Ed25519 is the 32-byte SHA-256 digest, not the data, so whoever verifies
// must hash the package first. Returns an empty array when the PEM holds no readable key or
// signing fails.
QByteArray UpgradePeer::sign(const QByteArray& data, const QByteArray& privateKeyPem)
{
    const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    // The BIO reads the caller's bytes in place without copying them, so it must not outlive
    // privateKeyPem.
    BIO* bio = BIO_new_mem_buf(privateKeyPem.constData(), int(privateKeyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    QByteArray signature(64, '\0');
    // Goes in as the room in the buffer and comes out as the length written; an Ed25519 signature
    // is always 64 bytes.
    size_t length = 64;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 hashes internally, so the digest type must stay null, and it signs in one call
    // rather than by update and final. A null key or context ends the chain before OpenSSL is
    // called with it.
    const bool ok = key && ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &length,
                                   reinterpret_cast<const unsigned char*>(digest.constData()), size_t(digest.size())) == 1;
    // Both free functions accept null, so the failure paths need no branch of their own.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok ? signature : QByteArray();
}

UpgradePeer::UpgradePeer(QByteArray privateKeyPem, QByteArray publicKeyPem)
    : m_privateKey(std::move(privateKeyPem)), m_publicKey(std::move(publicKeyPem))
{
    // A real key of its own: WrongKey signatures have the right form and length but fail against
    // publicKeyPem(). Its public half is dropped.
    m_wrongKey = generateKeyPair().first;
    setCheckAnswer(200, QByteArrayLiteral("{\"data\":{\"list\":[]}}"));
}

UpgradePeer::~UpgradePeer()
{
    stop();
}

bool UpgradePeer::start(quint16 port)
{
    return m_http.start(port);
}

void UpgradePeer::stop()
{
    m_http.stop();
}

// The upgrade number, version and path go out as given, unchecked, and the path need not lead to a
// package of this peer. The list holds exactly this one offer.
void UpgradePeer::setOffer(int upgrade, const QString& version, const QString& updatePath)
{
    QJsonObject offer;
    offer.insert(QStringLiteral("upgrade"), upgrade);
    offer.insert(QStringLiteral("upgradeVersion"), version);
    offer.insert(QStringLiteral("updatePath"), updatePath);
    offer.insert(QStringLiteral("releaseNotes_cn"), QStringLiteral("1. 修复已知问题\n2. 提升稳定性"));
    offer.insert(QStringLiteral("releaseNotes_tc"), QStringLiteral("1. 修復已知問題\n2. 提升穩定性"));
    offer.insert(QStringLiteral("releaseNotes_en"), QStringLiteral("1. Known issues fixed\n2. Better stability"));
    QJsonObject data;
    data.insert(QStringLiteral("list"), QJsonArray{offer});
    QJsonObject root;
    root.insert(QStringLiteral("code"), 0);
    root.insert(QStringLiteral("data"), data);
    setCheckAnswer(200, QJsonDocument(root).toJson(QJsonDocument::Compact));
}

void UpgradePeer::setCheckAnswer(int status, const QByteArray& body)
{
    // Status and body are captured by value, because the handler runs after this call has
    // returned.
    m_http.setHandler(checkPath(), [status, body](const HttpRequest&) {
        HttpAnswer answer;
        answer.status = status;
        answer.body = body;
        return answer;
    });
}

// "a.bin" is served at /packages/a.bin and its signature at /packages/a.bin.sig. The delay and the
// chunking apply to the package only, not to the signature.
void UpgradePeer::addPackage(const QString& name, const QByteArray& bytes, Signing signing, int delayMs,
                             int chunkBytes, int chunkPauseMs)
{
    const QString path = QStringLiteral("/packages/") + name;
    m_http.setHandler(path, [bytes, delayMs, chunkBytes, chunkPauseMs](const HttpRequest&) {
        HttpAnswer answer;
        answer.body = bytes;
        answer.contentType = "application/octet-stream";
        answer.delayMs = delayMs;
        answer.chunkBytes = chunkBytes;
        answer.chunkPauseMs = chunkPauseMs;
        return answer;
    });
    // No ".sig" handler is registered by this call then.
    if (signing == Signing::Unsigned)
        return;
    // Signed once, over the whole package, so chunked sending does not change the signature.
    const QByteArray signature = sign(bytes, signing == Signing::Signed ? m_privateKey : m_wrongKey);
    m_http.setHandler(path + QStringLiteral(".sig"), [signature](const HttpRequest&) {
        HttpAnswer answer;
        answer.body = signature;
        answer.contentType = "application/octet-stream";
        return answer;
    });
}

// The location is sent as given, so it may point to another path or another host.
void UpgradePeer::addRedirect(const QString& name, const QByteArray& location)
{
    m_http.setHandler(QStringLiteral("/packages/") + name, [location](const HttpRequest&) {
        HttpAnswer answer;
        answer.status = 302;
        answer.headers.append({QByteArrayLiteral("Location"), location});
        return answer;
    });
}

QByteArray UpgradePeer::markerScript(const QString& markerPath)
{
    QByteArray quoted = markerPath.toUtf8();
    // Inside single quotes the shell takes everything literally except the quote itself, so each
    // one closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
    quoted.replace('\'', "'\\''");
    return QByteArrayLiteral("#!/bin/sh\necho installed > '") + quoted + QByteArrayLiteral("'\n");
}

} // namespace sandbox
