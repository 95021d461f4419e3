/*
 * Prepares on disk what a program needs to run against servers on the loopback address.
 * writeSandboxProgramDir copies resources, then builds an INI from fixed local ports plus the page
 * entries that shippedServerConfig deciphers and isWebPageKey picks, and enciphers it with a key
 * pair made for that call. makeIsolatedHome creates the folders that isolatedEnvironment points
 * its variables at, so the folder names in both must agree.
 */
#include "SandboxProgram.h"

#include "ServerConfigCipher.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>
#include <QUrl>

namespace testsupport {

namespace {

QString source(const QString& relative)
{
    return QStringLiteral(TERMINAL_SOURCE_DIR "/") + relative;
}

bool failed(QByteArray* error, const QString& why)
{
    // A null error drops the text; the fixed false lets callers report and return in one
    // statement.
    if (error)
        *error = why.toUtf8();
    return false;
}

} // namespace

QHash<QString, QString> shippedServerConfig(QString* error)
{
    QFile enc(source(QStringLiteral("resources/conf/serverConfig.enc")));
    QFile key(source(QStringLiteral("resources/conf/serverConfig_key.pem")));
    if (!enc.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("the shipped configuration or its key is not readable");
        return {};
    }
    QByteArray plain;
    if (!ServerConfigCipher::decrypt(key.readAll(), enc.readAll(), plain, error))
        return {};
    QHash<QString, QString> values = ServerConfigCipher::parseIni(plain);
    ServerConfigCipher::wipe(plain);
    return values;
}

bool isWebPageKey(const QString& key)
{
    return key == QLatin1String("buy_service") || key.startsWith(QLatin1String("PrivacyPolicy/"))
           || key.startsWith(QLatin1String("ServiceAgreement/")) || key.startsWith(QLatin1String("ProgramDocument/"));
}

bool writeSandboxProgramDir(const QString& appDir, int offset, QByteArray* error)
{
    // mkpath also creates appDir itself, which the link below needs. QFile::copy does not
    // overwrite, so files already there stay as they are.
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
        // The shipped server configuration and its key stay out, because a pair under the same
        // names is written below.
        if (!path.contains(QLatin1String("serverConfig")))
            QFile::copy(path, conf + QLatin1Char('/') + QFileInfo(path).fileName());
    }
    QByteArray privatePem;
    QByteArray publicPem;
    QString why;
    // The public half enciphers the INI and the private half is stored beside it, so the two files
    // written at the end belong together.
    if (!ServerConfigCipher::generateKeyPair(2048, privatePem, publicPem, &why))
        return failed(error, QStringLiteral("key pair: ") + why);
    // Each arg() fills the lowest-numbered marker left, so the calls must keep the order %1 to %7.
    // Offset 150, for instance, gives 17151 for %1, 17230 for %3 and 17161 for %7.
    QByteArray ini = QStringLiteral("[LoadBalance_server]\nip=127.0.0.1\nport=%1\n"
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
    // The shipped web pages, on the sandbox's HTTP port of this offset.
    const QHash<QString, QString> shipped = shippedServerConfig(&why);
    if (shipped.isEmpty())
        return failed(error, QStringLiteral("shipped configuration: ") + why);
    QByteArray pages;
    QMap<QString, QMap<QString, QString>> groups;
    for (auto it = shipped.cbegin(); it != shipped.cend(); ++it) {
        if (!isWebPageKey(it.key()))
            continue;
        QUrl url(it.value());
        // The offset is added to the port written in the shipped address, so the address has to
        // name one: 17080 with offset 150 becomes 17230.
        url.setPort(url.port() + offset);
        // Only the first slash separates: PrivacyPolicy/x becomes x in group PrivacyPolicy.
        // Without a slash the index is -1, so mid(0) keeps the whole key, as for buy_service.
        const int slash = it.key().indexOf(QLatin1Char('/'));
        groups[slash < 0 ? QString() : it.key().left(slash)][it.key().mid(slash + 1)] = url.toString();
    }
    // Keys of no group come first.
    for (auto g = groups.cbegin(); g != groups.cend(); ++g) {
        if (!g.key().isEmpty())
            pages += "[" + g.key().toUtf8() + "]\n";
        for (auto k = g.value().cbegin(); k != g.value().cend(); ++k)
            pages += k.key().toUtf8() + "=" + k.value().toUtf8() + "\n";
    }
    // The pages must precede the fixed sections: an entry without a group would otherwise be read
    // as part of the last one, [ApplicationUpgrade].
    ini.prepend(pages);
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
    // XDG asks for a runtime directory that its owner alone can access (0700), while the mode
    // mkpath gives depends on the umask.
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
    // Copied with the caller's environment above, this variable would otherwise reach the started
    // program.
    env.remove(QStringLiteral("TERMINAL_SERVER_CONFIG_KEY"));
    return env;
}

} // namespace testsupport
