#include "SettingsFuzz.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QTemporaryFile>

#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include "SftpUploader.h"
#include "UpgradeRules.h"

int fuzzUpgradeCheckReplyBytes(const uint8_t* data, size_t size)
{
    const upgrade::CheckReply reply =
        upgrade::decodeCheckReply(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    if (reply.hasOffer && (!reply.valid || reply.offer.isEmpty()))
        std::abort();
    return 0;
}

int fuzzUpgradePackageNameBytes(const uint8_t* data, size_t size)
{
    const QString name = upgrade::packageFileName(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    // A name that passes can only mean a file inside the package folder.
    if (!name.isEmpty() && (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')) || name.size() > 128))
        std::abort();
    return 0;
}

int fuzzUpgradeSignatureBytes(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype at = 0;
    const auto take = [&](qsizetype length) {
        const QByteArray part = input.mid(at, length);
        at = qMin(input.size(), at + length);
        return part;
    };
    const QByteArray keyLength = take(2);
    const int keyBytes = keyLength.size() == 2 ? (uchar(keyLength[0]) << 8) | uchar(keyLength[1]) : 0;
    const QByteArray key = take(keyBytes);
    const QByteArray signatureLength = take(1);
    const QByteArray signature = take(signatureLength.isEmpty() ? 0 : uchar(signatureLength[0]));
    QByteArray package = input.mid(at);
    const bool verified = upgrade::verifyPackageDigestWithKey(
        QCryptographicHash::hash(package, QCryptographicHash::Sha256), signature, key);
    if (verified) {
        if (signature.size() != 64)
            std::abort();
        // The signature covers these bytes only: one more byte fails.
        package.append('\0');
        if (upgrade::verifyPackageDigestWithKey(QCryptographicHash::hash(package, QCryptographicHash::Sha256),
                                                signature, key))
            std::abort();
    }
    return 0;
}

int fuzzSftpServerReplyBytes(const uint8_t* data, size_t size)
{
    // The socket buffer takes this much whole, so the write never waits.
    constexpr size_t kMaxReply = 64 * 1024;
    size = qMin(size, kMaxReply);
    // The zip to upload; removed when the process ends.
    static QTemporaryFile source;
    if (!source.isOpen() && source.open()) {
        source.write("PK log bytes");
        source.flush();
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return 0;
    const int client = ends[0];
    const int server = ends[1];
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(server, data + written, size - written);
        if (n <= 0)
            break;
        written += size_t(n);
    }
    // The client reads these bytes, then the end; what it writes stays
    // unread in the socket's buffer.
    ::shutdown(server, SHUT_WR);
    SftpParameters params;
    params.host = QStringLiteral("sftp.invalid");
    params.userName = QStringLiteral("upload");
    params.password = QStringLiteral("not-sent");
    params.timeoutSeconds = 2;
    params.hostKeySha256 = QStringLiteral("SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    LibsshSftpUploader uploader;
    uploader.setDeadlineRate(1024 * 1024, 2000);
    QString error;
    const bool uploaded = uploader.run(params, source.fileName(), QStringLiteral("upload"), &error, client);
    ::close(server);
    // Fixed bytes cannot answer a fresh key exchange, let alone log in.
    if (uploaded)
        std::abort();
    return 0;
}
