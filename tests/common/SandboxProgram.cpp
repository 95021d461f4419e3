#include "SandboxProgram.h"

#include "ServerConfigCipher.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace testsupport {

namespace {

QString source(const QString& relative)
{
    return QStringLiteral(TERMINAL_SOURCE_DIR "/") + relative;
}

bool failed(QByteArray* error, const QString& why)
{
    if (error)
        *error = why.toUtf8();
    return false;
}

} // namespace

bool writeSandboxProgramDir(const QString& appDir, int offset, QByteArray* error)
{
    QDir().mkpath(appDir + QStringLiteral("/themes"));
    for (const char* sheet : {"dark_thm.qss", "light_thm.qss"})
        QFile::copy(source(QStringLiteral("resources/themes/") + QLatin1String(sheet)),
                    appDir + QStringLiteral("/themes/") + QLatin1String(sheet));
    // The chart pages are read in place.
    QFile::link(source(QStringLiteral("resources/tradingView")), appDir + QStringLiteral("/tradingView"));
    const QString conf = appDir + QStringLiteral("/conf");
    QDir().mkpath(conf);
    QDirIterator files(source(QStringLiteral("resources/conf")), QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.contains(QLatin1String("serverConfig")))
            QFile::copy(path, conf + QLatin1Char('/') + QFileInfo(path).fileName());
    }
    QByteArray privatePem;
    QByteArray publicPem;
    QString why;
    if (!ServerConfigCipher::generateKeyPair(2048, privatePem, publicPem, &why))
        return failed(error, QStringLiteral("key pair: ") + why);
    const QByteArray ini = QStringLiteral("[LoadBalance_server]\nip=127.0.0.1\nport=%1\n"
                                          "[CustomerCenter_server]\nip=127.0.0.1\nport=%2\nhttpPort=%3\n"
                                          "[KlineFile_server]\nip=127.0.0.1\nport=%4\n"
                                          "[QuertHisTick_server]\nip=127.0.0.1\nport=%5\n"
                                          "[Announcement]\nurl=http://127.0.0.1:%6/api/todo/list\nversion=1\n"
                                          "[ApplicationUpgrade]\nurl=http://127.0.0.1:%7/upgrade/check\n")
                               .arg(17001 + offset)
                               .arg(17002 + offset)
                               .arg(17080 + offset)
                               .arg(17003 + offset)
                               .arg(17004 + offset)
                               .arg(17081 + offset)
                               .arg(17011 + offset)
                               .toUtf8();
    QByteArray enciphered;
    if (!ServerConfigCipher::encrypt(publicPem, ini, enciphered, &why))
        return failed(error, QStringLiteral("encipher: ") + why);
    QFile enc(conf + QStringLiteral("/serverConfig.enc"));
    QFile key(conf + QStringLiteral("/serverConfig_key.pem"));
    if (!enc.open(QIODevice::WriteOnly) || !key.open(QIODevice::WriteOnly))
        return failed(error, QStringLiteral("server configuration not writable in ") + conf);
    enc.write(enciphered);
    key.write(privatePem);
    return true;
}

void makeIsolatedHome(const QString& home)
{
    for (const char* sub : {"", "/data", "/run", "/tmp", "/config"})
        QDir().mkpath(home + QLatin1String(sub));
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QProcessEnvironment isolatedEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("TERMINAL_SERVER_CONFIG_KEY"));
    return env;
}

} // namespace testsupport
