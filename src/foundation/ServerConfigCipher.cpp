/*
 * Enciphers a configuration text for the holder of an RSA private key and reads it back. encrypt
 * draws a new AES-256 key and nonce per call, wraps the key with RSA-OAEP and enciphers the text
 * with AES-GCM; decrypt takes the same layout apart and hands out the text only after the tag
 * check. generateKeyPair supplies the PEM pair, and parseIni turns INI text into a lookup table.
 * Both directions must agree on kMagic, the sizes and the OAEP digests, or existing files stop
 * opening.
 */
#include "ServerConfigCipher.h"

#include <QList>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <memory>

namespace ServerConfigCipher {

namespace {

constexpr int kDataKeySize = 32;  // AES-256
// Nonce and tag sizes fix the offsets inside the blob, so changing either makes existing files
// unreadable.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr int kBase64LineLength = 64;

// These deleters let every early return free the OpenSSL objects made so far.
struct BioFree { void operator()(BIO* b) const { BIO_free(b); } };
struct PkeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct PkeyCtxFree { void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); } };
struct CipherCtxFree { void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); } };
using BioPtr = std::unique_ptr<BIO, BioFree>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

bool fail(QString* error, const char* text)
{
    if (error)
        *error = QString::fromLatin1(text);
    return false;
}

// Refuses pass-phrase prompts: a key that needs one is reported unreadable
// instead of blocking on the terminal.
int noPassphrase(char*, int, int, void*)
{
    return 0;
}

// The BIO reads data in place without copying it, so data must outlive the BIO.
BioPtr memoryBio(const QByteArray& data)
{
    return BioPtr(BIO_new_mem_buf(data.constData(), int(data.size())));
}

// BIO_get_mem_data only lends the BIO's own buffer, so the bytes are copied out before the BIO is
// freed.
QByteArray bioContents(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

// OpenSSL's OAEP digest defaults to SHA-1, so SHA-256 is set explicitly. Wrapping and unwrapping
// both go through here, because differing settings would make the unwrap fail.
bool setOaep(EVP_PKEY_CTX* ctx)
{
    return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) > 0
           && EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256()) > 0
           && EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256()) > 0;
}

// The last line gets a newline too: 100 characters become lines of 64 and 36.
QByteArray wrapLines(const QByteArray& base64)
{
    QByteArray out;
    for (int i = 0; i < base64.size(); i += kBase64LineLength) {
        out += base64.mid(i, kBase64LineLength);
        out += '\n';
    }
    return out;
}

// Removes one enclosing pair of quotes and replaces each backslash pair by its second character,
// so "a\"b" gives a"b and \n gives the letter n, not a line break. Unquoted values keep their
// backslashes.
QString unquote(const QString& value)
{
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
        return value;
    QString out;
    const QString inner = value.mid(1, value.size() - 2);
    for (int i = 0; i < inner.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size())
            ++i;
        out += inner[i];
    }
    return out;
}

} // namespace

// OPENSSL_cleanse is not optimised away as a plain memset could be. data() detaches a shared
// QByteArray, so the secret is erased only if no other copy shares the buffer.
void wipe(QByteArray& buffer)
{
    if (!buffer.isEmpty())
        OPENSSL_cleanse(buffer.data(), size_t(buffer.size()));
    buffer.clear();
}

bool generateKeyPair(int bits, QByteArray& privatePem, QByteArray& publicPem, QString* error)
{
    if (bits < 2048)
        return fail(error, "key size below 2048 bits");
    PkeyPtr key(EVP_RSA_gen(unsigned(bits)));
    if (!key)
        return fail(error, "key generation failed");
    BioPtr priv(BIO_new(BIO_s_mem()));
    BioPtr pub(BIO_new(BIO_s_mem()));
    // The null cipher writes the private key without a pass phrase, the only form the readers here
    // accept.
    if (!priv || !pub || PEM_write_bio_PrivateKey(priv.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
        || PEM_write_bio_PUBKEY(pub.get(), key.get()) != 1)
        return fail(error, "writing the key pair failed");
    // Assigned only after both writes worked, so a failure leaves the caller's buffers as they
    // were.
    privatePem = bioContents(priv.get());
    publicPem = bioContents(pub.get());
    return true;
}

bool encrypt(const QByteArray& publicKeyPem, const QByteArray& plain, QByteArray& out, QString* error)
{
    // Emptied first, so a failure leaves no result behind; out must therefore not be the same
    // object as plain.
    out.clear();
    PkeyPtr key;
    {
        BioPtr bio = memoryBio(publicKeyPem);
        key.reset(PEM_read_bio_PUBKEY(bio.get(), nullptr, noPassphrase, nullptr));
    }
    // A private key is accepted as well, since it contains the public half. The failed read has
    // consumed the first BIO, hence a new one.
    if (!key) {
        BioPtr bio = memoryBio(publicKeyPem);
        key.reset(PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassphrase, nullptr));
    }
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA)
        return fail(error, "the key is not a readable RSA key");

    // GCM must not see the same key and nonce twice; drawing both per call also makes equal texts
    // encipher differently.
    QByteArray dataKey(kDataKeySize, '\0');
    QByteArray nonce(kNonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(dataKey.data()), kDataKeySize) != 1
        || RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) != 1)
        return fail(error, "no random bytes");

    // Wrap the data key.
    PkeyCtxPtr pctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    size_t wrappedSize = 0;
    // With a null output the call only reports the buffer size needed; the second call does the
    // wrapping.
    if (!pctx || EVP_PKEY_encrypt_init(pctx.get()) <= 0 || !setOaep(pctx.get())
        || EVP_PKEY_encrypt(pctx.get(), nullptr, &wrappedSize, reinterpret_cast<const unsigned char*>(dataKey.constData()),
                            size_t(dataKey.size())) <= 0) {
        wipe(dataKey);
        return fail(error, "wrapping the data key failed");
    }
    QByteArray wrapped(int(wrappedSize), '\0');
    if (EVP_PKEY_encrypt(pctx.get(), reinterpret_cast<unsigned char*>(wrapped.data()), &wrappedSize,
                         reinterpret_cast<const unsigned char*>(dataKey.constData()), size_t(dataKey.size()))
        <= 0) {
        wipe(dataKey);
        return fail(error, "wrapping the data key failed");
    }
    wrapped.resize(int(wrappedSize));

    // Encipher the text.
    CipherCtxPtr cctx(EVP_CIPHER_CTX_new());
    // GCM output is as long as its input, so the extra room is for the tag alone.
    QByteArray body(plain.size() + kTagSize, '\0');
    int len = 0;
    int total = 0;
    // The order counts: cipher, nonce length, then key and nonce, which is read at that length.
    // The update without an output buffer feeds kMagic as authenticated data: it stays readable
    // but is covered by the tag.
    bool ok = cctx && EVP_EncryptInit_ex(cctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(cctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
              && EVP_EncryptInit_ex(cctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(dataKey.constData()),
                                    reinterpret_cast<const unsigned char*>(nonce.constData()))
                     == 1
              && EVP_EncryptUpdate(cctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kMagic),
                                   int(sizeof kMagic - 1))
                     == 1;
    // An empty text skips this step; total stays 0 and body ends up holding just the tag.
    if (ok && !plain.isEmpty()) {
        ok = EVP_EncryptUpdate(cctx.get(), reinterpret_cast<unsigned char*>(body.data()), &len,
                               reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size()))
             == 1;
        total = len;
    }
    ok = ok && EVP_EncryptFinal_ex(cctx.get(), reinterpret_cast<unsigned char*>(body.data()) + total, &len) == 1;
    total += len;
    ok = ok && EVP_CIPHER_CTX_ctrl(cctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                                   reinterpret_cast<unsigned char*>(body.data()) + total) == 1;
    // Erased before ok is judged, so success and failure both pass through here.
    wipe(dataKey);
    if (!ok)
        return fail(error, "enciphering failed");
    body.resize(total + kTagSize);

    QByteArray blob;
    // The wrapped key's length goes first, high byte first. With a 2048-bit key it is 256, stored
    // as 01 00, and a 5-byte text gives a blob of 2 + 256 + 12 + 5 + 16 = 291 bytes.
    blob.append(char((wrapped.size() >> 8) & 0xff));
    blob.append(char(wrapped.size() & 0xff));
    blob += wrapped;
    blob += nonce;
    blob += body;
    out = QByteArray(kMagic) + '\n' + wrapLines(blob.toBase64());
    return true;
}

bool decrypt(const QByteArray& privateKeyPem, const QByteArray& fileText, QByteArray& plain, QString* error)
{
    plain.clear();
    const int eol = fileText.indexOf('\n');
    const QByteArray first = (eol < 0 ? fileText : fileText.left(eol)).trimmed();
    if (first != kMagic)
        return fail(error, "not an enciphered server configuration (unknown header)");
    QByteArray base64 = eol < 0 ? QByteArray() : fileText.mid(eol + 1);
    // simplified() reduces each run of white space to one space, which replace then removes; the
    // strict decoding below would reject the line breaks otherwise.
    base64 = base64.simplified().replace(' ', "");
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return fail(error, "corrupted text (not Base64)");
    const QByteArray& blob = decoded.decoded;
    if (blob.size() < 2)
        return fail(error, "corrupted text (too short)");
    const int wrappedSize = (int(uchar(blob[0])) << 8) | int(uchar(blob[1]));
    // The length comes from the file, so it is checked before any pointer is derived from it. With
    // a 256-byte wrapped key the minimum is 286 bytes, which stands for an empty text.
    if (wrappedSize == 0 || blob.size() < 2 + wrappedSize + kNonceSize + kTagSize)
        return fail(error, "corrupted text (too short)");
    const char* wrapped = blob.constData() + 2;
    const char* nonce = wrapped + wrappedSize;
    const char* body = nonce + kNonceSize;
    const int bodySize = int(blob.size()) - 2 - wrappedSize - kNonceSize - kTagSize;
    const char* tag = body + bodySize;

    PkeyPtr key;
    {
        BioPtr bio = memoryBio(privateKeyPem);
        key.reset(PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassphrase, nullptr));
    }
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA)
        return fail(error, "the private key is not a readable RSA key");

    PkeyCtxPtr pctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    size_t keySize = 0;
    if (!pctx || EVP_PKEY_decrypt_init(pctx.get()) <= 0 || !setOaep(pctx.get())
        || EVP_PKEY_decrypt(pctx.get(), nullptr, &keySize, reinterpret_cast<const unsigned char*>(wrapped),
                            size_t(wrappedSize)) <= 0)
        return fail(error, "the data key does not open with this private key (wrong key or corrupted text)");
    QByteArray dataKey(int(keySize), '\0');
    // keySize goes in as the buffer's capacity and comes back as the real key length. Anything but
    // 32 is refused, since AES-256 reads 32 bytes from dataKey.
    if (EVP_PKEY_decrypt(pctx.get(), reinterpret_cast<unsigned char*>(dataKey.data()), &keySize,
                         reinterpret_cast<const unsigned char*>(wrapped), size_t(wrappedSize))
            <= 0
        || keySize != size_t(kDataKeySize)) {
        wipe(dataKey);
        return fail(error, "the data key does not open with this private key (wrong key or corrupted text)");
    }

    CipherCtxPtr cctx(EVP_CIPHER_CTX_new());
    QByteArray out(bodySize, '\0');
    int len = 0;
    int total = 0;
    bool ok = cctx && EVP_DecryptInit_ex(cctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(cctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
              && EVP_DecryptInit_ex(cctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(dataKey.constData()),
                                    reinterpret_cast<const unsigned char*>(nonce))
                     == 1
              && EVP_DecryptUpdate(cctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kMagic),
                                   int(sizeof kMagic - 1))
                     == 1;
    // Bytes written to out are unverified until the final call succeeds, so plain is set only
    // after it and out is wiped on failure.
    if (ok && bodySize > 0) {
        ok = EVP_DecryptUpdate(cctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                               reinterpret_cast<const unsigned char*>(body), bodySize)
             == 1;
        total = len;
    }
    // The expected tag must be set before the final call, which compares against it.
    ok = ok && EVP_CIPHER_CTX_ctrl(cctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, const_cast<char*>(tag)) == 1;
    // The tag check: any changed byte of the text, nonce or header fails here.
    ok = ok && EVP_DecryptFinal_ex(cctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
    wipe(dataKey);
    if (!ok) {
        wipe(out);
        return fail(error, "corrupted text (authentication failed)");
    }
    out.resize(total + len);
    plain = out;
    return true;
}

// Keys become group/key, or the bare key under [General] and before the first section: [Net]
// followed by Port = "80" stores Net/Port with 80. A repeated key keeps its last value.
QHash<QString, QString> parseIni(const QByteArray& text)
{
    QHash<QString, QString> values;
    QString group;
    QString all = QString::fromUtf8(text);
    if (all.startsWith(QChar(0xFEFF)))  // byte-order mark of editors that write one
        all.remove(0, 1);
    // The lines are views into all, which must stay unchanged during the loop.
    const QList<QStringView> lines = QStringView(all).split(QLatin1Char('\n'));
    for (QStringView raw : lines) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2).trimmed().toString();
            if (group.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                group.clear();
            continue;
        }
        // The first equals sign splits, so a=b=c gives key a and value b=c; lines without one, or
        // with nothing before it, are skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        const QString value = unquote(line.mid(eq + 1).trimmed().toString());
        values.insert(group.isEmpty() ? key : group + QLatin1Char('/') + key, value);
    }
    return values;
}

} // namespace ServerConfigCipher
