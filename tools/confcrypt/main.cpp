// confcrypt: the deployment's tool for the enciphered server configuration.
//
//   confcrypt genkey <private.pem> <public.pem> [bits]
//       makes an RSA key pair (3072 bits unless given); the private key file
//       is readable by its owner only.
//   confcrypt encrypt <public.pem> <plain.ini|-> <out.enc>
//       enciphers the INI text (from standard input with "-").
//
// Exit code 0 on success, 1 on a failure (reason on standard error), 2 on a
// usage error.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstdio>

#include "ServerConfigCipher.h"

namespace {

int usage()
{
    std::fputs("usage: confcrypt genkey <private.pem> <public.pem> [bits]\n"
                "       confcrypt encrypt <public.pem> <plain.ini|-> <out.enc>\n",
                stderr);
    return 2;
}

int failure(const QString& text)
{
    std::fprintf(stderr, "confcrypt: %s\n", qPrintable(text));
    return 1;
}

bool readFile(const QString& path, QByteArray& out)
{
    QFile file;
    const bool ok = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                               : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!ok)
        return false;
    out = file.readAll();
    return true;
}

bool writeFile(const QString& path, const QByteArray& data, QFile::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Narrow the permissions before any byte lands in the file.
    file.setPermissions(permissions);
    return file.write(data) == data.size() && file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    QString error;

    if (args[0] == QLatin1String("genkey") && (args.size() == 3 || args.size() == 4)) {
        int bits = 3072;
        if (args.size() == 4) {
            bool ok = false;
            bits = args[3].toInt(&ok);
            if (!ok)
                return usage();
        }
        QByteArray privatePem;
        QByteArray publicPem;
        if (!ServerConfigCipher::generateKeyPair(bits, privatePem, publicPem, &error))
            return failure(error);
        if (!writeFile(args[1], privatePem, QFile::ReadOwner | QFile::WriteOwner))
            return failure(QStringLiteral("cannot write %1").arg(args[1]));
        ServerConfigCipher::wipe(privatePem);
        if (!writeFile(args[2], publicPem,
                       QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther))
            return failure(QStringLiteral("cannot write %1").arg(args[2]));
        return 0;
    }

    if (args[0] == QLatin1String("encrypt") && args.size() == 4) {
        QByteArray key;
        QByteArray plain;
        if (!readFile(args[1], key))
            return failure(QStringLiteral("cannot read %1").arg(args[1]));
        if (!readFile(args[2], plain))
            return failure(QStringLiteral("cannot read %1").arg(args[2]));
        QByteArray out;
        const bool ok = ServerConfigCipher::encrypt(key, plain, out, &error);
        ServerConfigCipher::wipe(plain);
        if (!ok)
            return failure(error);
        if (!writeFile(args[3], out, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther))
            return failure(QStringLiteral("cannot write %1").arg(args[3]));
        return 0;
    }
    return usage();
}
