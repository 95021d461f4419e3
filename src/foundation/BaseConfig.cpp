/*
 * Holds the program's configuration for the whole process and reads or writes the files behind it.
 * setApplicationDir loads the version and the decrypted server configuration into memory, and the
 * server getters then look values up there. setSystemAppDataDir fixes the per-user data directory,
 * which must be known before setCurrentUser or setUserId can derive a user's folder from it; until
 * then the derived paths are empty and writes are skipped. One mutex guards this state, and the
 * private path helpers expect the caller to hold it. The local chart server's ports and token are
 * kept apart, under a mutex and generation number of their own.
 */
#include "BaseConfig.h"
#include "ClientId.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>

#include "LogModule.h"
#include "LogThread.h"
#include "PrivateFile.h"
#include "Rights.h"
#include "ServerConfigCipher.h"
#include "SessionInfo.h"

namespace {

const QString kUserInfoFile = QStringLiteral("UserInfo.cfg");
// The spelling is the name on disk: changing it here would leave a flag stored earlier unread.
const QString kSwitchAccountFile = QStringLiteral("swicthAccontFlage.cfg");
const QString kUpgradeSetFile = QStringLiteral("UpgradeSet.cfg");

// Initial values of the user's view parameters, used until the login-data
// manager registers its provider.
int initialViewParam(int id)
{
    // For example, id 9 gives 30 and id 3 gives 0, so without a provider getProgramDocumentUrl
    // picks the address without "_tc".
    switch (id) {
    case 5:
        return 12;  // font type
    case 9:
        return 30;  // screen-lock minutes
    case 6: case 7:
    case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22:
    case 26: case 27: case 28: case 29: case 30: case 31:
        return 1;   // confirmations and reminders on
    default:
        return 0;
    }
}

// Returns true only when the value has reached the file. setValue merely caches the change; sync
// writes it out, and only after that does status tell whether the write failed.
bool writeIni(const QString& path, const QString& key, const QVariant& value)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

// Accepts an id only while it stays a single path component: "", ".", "..", "a/b" and "a\b" are
// refused, whereas "a..b" passes. The backslash is refused on every platform, not only where it
// separates directories.
bool isSafeClientId(const QString& id)
{
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..")
           && !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) && !id.contains(QChar(0));
}

// A client id names a directory below "Users": refuse one that would point
// anywhere else.
bool BaseConfig::isSafeClientId(const QString& id)
{
    // The leading "::" picks the free function above; without it the member would call itself
    // without end.
    return ::isSafeClientId(id);
}

BaseConfig* BaseConfig::instance()
{
    // Created on the first call, which C++ makes thread-safe for a local static, and never
    // deleted, so code running during program exit can still use it.
    static BaseConfig* config = new BaseConfig;
    return config;
}

BaseConfig::BaseConfig() = default;

// Takes no lock itself: callers hold m_mutex. The result is empty until the program directory is
// set.
QString BaseConfig::confPath(const QString& name) const
{
    return m_confDir.isEmpty() ? QString() : m_confDir + QLatin1Char('/') + name;
}

// Empty while no user folder is chosen, which writeUserInfo takes as "no current user". The caller
// holds m_mutex.
QString BaseConfig::userFilePath(const QString& name) const
{
    return m_userDir.isEmpty() ? QString() : m_userDir + QLatin1Char('/') + name;
}

// ---- program directory ----

void BaseConfig::setApplicationDir(const QString& dir)
{
    // Held through the whole load, so another thread sees either the state before the call or the
    // fully loaded one, never a new directory with old values.
    QMutexLocker lock(&m_mutex);
    m_appDir = QDir::cleanPath(dir);
    // Has to be set before the reads below, since confPath builds the paths of version.cfg and of
    // the server configuration from it.
    m_confDir = m_appDir + QStringLiteral("/conf");
    QSettings version(confPath(QStringLiteral("version.cfg")), QSettings::IniFormat);
    // Group and key are looked up exactly as spelled here. A missing file or key gives an empty
    // version.
    m_version = version.value(QStringLiteral("vesion_info/vesion")).toString();
    m_applicationSuffix = version.value(QStringLiteral("Application_suffix/suffix")).toString();
    loadServerConfig();
    loadReadOnlyTables();
}

QString BaseConfig::getVersion() const
{
    QMutexLocker lock(&m_mutex);
    return m_version;
}

QString BaseConfig::getApplicationSuffix() const
{
    QMutexLocker lock(&m_mutex);
    return m_applicationSuffix;
}

BaseConfig::LogModules BaseConfig::getLogModules() const
{
    QMutexLocker lock(&m_mutex);
    LogModules modules;
    // The level files are read again on each call, so an edited file counts from the next call on.
    // Every module gets an entry, with or without a file of its own.
    for (const char* name : LogModule::ALL) {
        const QString module = QString::fromLatin1(name);
        int level = LogLevel::Default;
        const QString path = confPath(module + QStringLiteral("_log.cfg"));
        // The key stands outside any group ("[General]" for QSettings). A
        // missing file or an unreadable value keeps the default level.
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            QSettings file(path, QSettings::IniFormat);
            bool ok = false;
            const int value = file.value(QStringLiteral("logLevel")).toString().trimmed().toInt(&ok);
            // A number outside the known levels is clamped to the nearest end instead of being
            // dropped; text such as "abc" or an empty value leaves ok false and the default in
            // place.
            if (ok)
                level = qBound(int(LogLevel::Enable), value, int(LogLevel::Trace));
        }
        modules.append({level, module});
    }
    return modules;
}

// ---- server configuration ----

void BaseConfig::loadServerConfig()
{
    // Cleared first, so that every early exit leaves the configuration invalid and empty rather
    // than holding values of an earlier load. The caller holds m_mutex.
    m_configValid = false;
    m_serverConfig.clear();

    const QString encPath = confPath(QString::fromLatin1(kServerConfigFile));
    // The environment variable may name another key file: an absolute path is used as it is, a
    // relative one such as "keys/a.pem" is taken below the conf directory, and an unset or empty
    // variable means the default file there.
    QString keyPath = qEnvironmentVariable(kServerConfigKeyEnv);
    if (keyPath.isEmpty())
        keyPath = confPath(QString::fromLatin1(kServerConfigKeyFile));
    else if (QDir::isRelativePath(keyPath))
        keyPath = confPath(keyPath);

    // Doubles as the success flag: each failing step fills it, and empty after the steps means
    // that plain holds the decrypted text.
    QString reason;
    QByteArray plain;
    QFile data(encPath);
    QFile key(keyPath);
    if (!data.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("cannot read %1").arg(encPath);
    } else if (!key.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("cannot read the private key %1").arg(keyPath);
    } else {
        QByteArray keyPem = key.readAll();
        QString error;
        if (!ServerConfigCipher::decrypt(keyPem, data.readAll(), plain, &error))
            reason = QStringLiteral("%1 with the private key %2: %3").arg(encPath, keyPath, error);
        // Runs whether or not decryption succeeded, so the private key does not linger in this
        // buffer.
        ServerConfigCipher::wipe(keyPem);
    }
    if (!reason.isEmpty()) {
        // Values stay empty; the login page refuses with "Configuration read error".
        LOG_ERROR(LogModule::UI, QStringLiteral("[BaseConfig] Server configuration not usable: %1").arg(reason));
        return;
    }
    m_serverConfig = ServerConfigCipher::parseIni(plain);
    // The decrypted text is wiped as soon as it is parsed; from here on the values live only in
    // m_serverConfig.
    ServerConfigCipher::wipe(plain);
    m_configValid = true;
    // Never the values: the file holds the SFTP password.
    LOG_INFO(LogModule::UI, QStringLiteral("[BaseConfig] Server configuration read from %1").arg(encPath));
}

bool BaseConfig::isConfigValid() const
{
    QMutexLocker lock(&m_mutex);
    return m_configValid;
}

// Keys have the form "group/key". After a failed load the lookup finds nothing and returns an
// empty string, so callers that must tell this from a missing entry ask isConfigValid.
QString BaseConfig::serverValue(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_serverConfig.value(key);
}

// Gives 0 for a missing or non-numeric value: " 8080 " becomes 8080, "80a" becomes 0. No range
// check is made. The lock is taken inside serverValue.
int BaseConfig::serverInt(const QString& key) const
{
    return serverValue(key).trimmed().toInt();
}

QString BaseConfig::getLoadBalanceIp() const { return serverValue(QStringLiteral("LoadBalance_server/ip")); }
int BaseConfig::getLoadBalancePort() const { return serverInt(QStringLiteral("LoadBalance_server/port")); }
QString BaseConfig::getCustomerCenterIp() const { return serverValue(QStringLiteral("CustomerCenter_server/ip")); }
int BaseConfig::getCustomerCenterPort() const { return serverInt(QStringLiteral("CustomerCenter_server/port")); }
int BaseConfig::getCustomerCenterHttpPort() const { return serverInt(QStringLiteral("CustomerCenter_server/httpPort")); }
QString BaseConfig::getKlineFileIp() const { return serverValue(QStringLiteral("KlineFile_server/ip")); }
int BaseConfig::getKlineFilePort() const { return serverInt(QStringLiteral("KlineFile_server/port")); }
QString BaseConfig::getHisTickIp() const { return serverValue(QStringLiteral("QuertHisTick_server/ip")); }
int BaseConfig::getHisTickPort() const { return serverInt(QStringLiteral("QuertHisTick_server/port")); }
QString BaseConfig::getAnnouncementUrl() const { return serverValue(QStringLiteral("Announcement/url")); }
QString BaseConfig::getAnnouncementVersion() const { return serverValue(QStringLiteral("Announcement/version")); }
// A key of its own outside any group ("[General]").
QString BaseConfig::getBuyServiceUrl() const { return serverValue(QStringLiteral("buy_service")); }
QString BaseConfig::getPrivacyPolicyUrl() const { return serverValue(QStringLiteral("PrivacyPolicy/simp_url")); }
QString BaseConfig::getPrivacyPolicyUrlTc() const { return serverValue(QStringLiteral("PrivacyPolicy/Tradi_url")); }
QString BaseConfig::getServiceAgreementUrl() const { return serverValue(QStringLiteral("ServiceAgreement/simp_url")); }
QString BaseConfig::getServiceAgreementUrlTc() const { return serverValue(QStringLiteral("ServiceAgreement/Tradi_url")); }
QString BaseConfig::getSftpHost() const { return serverValue(QStringLiteral("Sftp_Server/host")); }
QString BaseConfig::getSftpUserName() const { return serverValue(QStringLiteral("Sftp_Server/userName")); }
QString BaseConfig::getSftpPassword() const { return serverValue(QStringLiteral("Sftp_Server/password")); }
QString BaseConfig::getSftpUploadPath() const { return serverValue(QStringLiteral("Sftp_Server/uploadPath")); }
int BaseConfig::getSftpUploadPort() const { return serverInt(QStringLiteral("Sftp_Server/upLoadPort")); }
QString BaseConfig::getUpgradeUrl() const { return serverValue(QStringLiteral("ApplicationUpgrade/url")); }
QString BaseConfig::getSftpHostKeySha256() const { return serverValue(QStringLiteral("Sftp_Server/hostKeySha256")); }
QString BaseConfig::getUpgradePublicKeyPath() const
{
    // Needed because confPath reads m_confDir without locking. Only the path is built; whether the
    // file exists is not checked.
    QMutexLocker lock(&m_mutex);
    return confPath(QStringLiteral("upgrade_pub.pem"));
}

QString BaseConfig::getProgramDocumentUrl() const
{
    // Two choices give four keys: with the premium right and view parameter 3 nonzero, the key is
    // "ProgramDocument/pro_url_tc". No lock is held here, as viewParam and serverValue each take
    // it themselves.
    const bool premium = CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM);
    QString key = premium ? QStringLiteral("ProgramDocument/pro_url") : QStringLiteral("ProgramDocument/lite_url");
    if (viewParam(3) != 0)
        key += QStringLiteral("_tc");
    return serverValue(key);
}

void BaseConfig::setViewParamProvider(std::function<int(int id)> provider)
{
    QMutexLocker lock(&m_mutex);
    // Replaces any earlier provider; an empty function brings the initial values back.
    m_viewParamProvider = std::move(provider);
}

int BaseConfig::getViewParam(int id) const
{
    return viewParam(id);
}

int BaseConfig::viewParam(int id) const
{
    // A copy of its own keeps the function alive during the call even if another thread replaces
    // the provider meanwhile.
    std::function<int(int)> provider;
    {
        QMutexLocker lock(&m_mutex);
        provider = m_viewParamProvider;
    }
    // Called without the lock: the provider may read the configuration too.
    return provider ? provider(id) : initialViewParam(id);
}

// ---- per-user data directory ----

void BaseConfig::setSystemAppDataDir(const QString& dir)
{
    QMutexLocker lock(&m_mutex);
    // Empty input is kept empty, because dataPath uses emptiness to mean "not set".
    m_appDataDir = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
    if (m_appDataDir.isEmpty()) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[BaseConfig] No per-user data directory"));
        return;
    }
    // The databases open their files below it before anything else could
    // create the directory.
    QDir().mkpath(m_appDataDir + QStringLiteral("/sqlite_v6"));
}

// Paths below the data directory are empty until it is set, so nothing lands
// in the file-system root or the working directory by accident.
QString BaseConfig::dataPath(const QString& relative) const
{
    // Reads m_appDataDir without locking, so each caller holds m_mutex.
    return m_appDataDir.isEmpty() ? QString() : m_appDataDir + QLatin1Char('/') + relative;
}

QString BaseConfig::getSystemAppDataDir() const
{
    QMutexLocker lock(&m_mutex);
    return m_appDataDir;
}

QString BaseConfig::getSqlitePath() const
{
    QMutexLocker lock(&m_mutex);
    return dataPath(QStringLiteral("sqlite_v6"));
}

QString BaseConfig::getTempPath() const
{
    QMutexLocker lock(&m_mutex);
    return dataPath(QStringLiteral("temp"));
}

QString BaseConfig::getLogPath() const
{
    QMutexLocker lock(&m_mutex);
    return dataPath(QStringLiteral("logs"));
}

QString BaseConfig::getLockFilePath() const
{
    QMutexLocker lock(&m_mutex);
    return dataPath(QStringLiteral("application.lock"));
}

QString BaseConfig::getUpgradePackagePath() const
{
    QMutexLocker lock(&m_mutex);
    return dataPath(QStringLiteral("UpgradePackage"));
}

QString BaseConfig::getTempSystemSetPath() const
{
    QMutexLocker lock(&m_mutex);
    return dataPath(QStringLiteral("TempSystemSet.cfg"));
}

void BaseConfig::clearTempSystemSet()
{
    QMutexLocker lock(&m_mutex);
    const QString path = dataPath(QStringLiteral("TempSystemSet.cfg"));
    if (path.isEmpty())
        return;
    // Done before QSettings opens the file, so whatever is written later lands in a file already
    // restricted to its owner.
    makeOwnerOnlyFile(path);
    QSettings settings(path, QSettings::IniFormat);
    // Removes the keys, not the file; sync writes the emptied state out at once.
    settings.clear();
    settings.sync();
}

// ---- current user ----

bool BaseConfig::setCurrentUser(const QString& clientId)
{
    // Selects a user without creating anything. The result is true only if the user's folder
    // already exists, but m_userDir is set even when that folder is missing, provided "Users"
    // exists, so a later writeUserInfo can create it.
    QMutexLocker lock(&m_mutex);
    m_userId = clientId;
    // Dropped before the checks, so a refused id cannot leave the previous user's folder in use.
    // The id itself is stored either way.
    m_userDir.clear();
    const QString users = dataPath(QStringLiteral("Users"));
    if (!users.isEmpty() && isSafeClientId(clientId) && QFileInfo(users).isDir())
        m_userDir = users + QLatin1Char('/') + clientId;
    return !m_userDir.isEmpty() && QFileInfo(m_userDir).isDir();
}

void BaseConfig::setUserId(const QString& clientId)
{
    // Unlike setCurrentUser, this creates the user's folder and does not require "Users" to exist
    // beforehand.
    QMutexLocker lock(&m_mutex);
    m_userId = clientId;
    m_userDir.clear();
    const QString users = dataPath(QStringLiteral("Users"));
    if (users.isEmpty() || !isSafeClientId(clientId)) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[BaseConfig] No user directory for client id \"%1\"").arg(clientId));
        return;
    }
    m_userDir = users + QLatin1Char('/') + clientId;
    // The user's folder holds the remembered login: the owner's alone.
    if (!makeOwnerOnlyDir(m_userDir))
        LOG_ERROR(LogModule::UI, QStringLiteral("[BaseConfig] Cannot create the user directory %1").arg(m_userDir));
}

QString BaseConfig::getUserId() const
{
    QMutexLocker lock(&m_mutex);
    return m_userId;
}

// ---- per-user "Config" directory ----

int BaseConfig::getSwitchAccountFlag() const
{
    QMutexLocker lock(&m_mutex);
    const QString path = dataPath(QStringLiteral("Config/") + kSwitchAccountFile);
    if (m_appDataDir.isEmpty())
        return 0;
    // A missing file or key reads as 0, the same answer as without a data directory.
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("SwicthAccount/Flage"), 0).toInt();
}

void BaseConfig::setSwitchAccountFlag(int flag)
{
    QMutexLocker lock(&m_mutex);
    if (m_appDataDir.isEmpty())
        return;
    if (!writeIni(dataPath(QStringLiteral("Config/") + kSwitchAccountFile), QStringLiteral("SwicthAccount/Flage"), flag))
        LOG_ERROR(LogModule::UI, QStringLiteral("[BaseConfig] Cannot write %1").arg(kSwitchAccountFile));
}

bool BaseConfig::setUncheckVersion(const QString& version)
{
    // False means the version was not stored, either for want of a data directory or because the
    // write failed.
    QMutexLocker lock(&m_mutex);
    if (m_appDataDir.isEmpty())
        return false;
    // Reports a failed write instead of claiming success.
    if (!writeIni(dataPath(QStringLiteral("Config/") + kUpgradeSetFile), QStringLiteral("UpgradeSet/uncheckVersion"), version)) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[BaseConfig] Cannot write %1").arg(kUpgradeSetFile));
        return false;
    }
    return true;
}

QString BaseConfig::getUncheckVersion() const
{
    QMutexLocker lock(&m_mutex);
    if (m_appDataDir.isEmpty())
        return QString();
    return QSettings(dataPath(QStringLiteral("Config/") + kUpgradeSetFile), QSettings::IniFormat)
        .value(QStringLiteral("UpgradeSet/uncheckVersion"))
        .toString();
}

// ---- the current user's "UserInfo.cfg" ----

void BaseConfig::writeUserInfo(const char* key, int value)
{
    // Every setter below ends here, so the folder and file restrictions and the error handling are
    // the same for all of them. Failures are only logged; the setters return nothing.
    QMutexLocker lock(&m_mutex);
    const QString path = userFilePath(kUserInfoFile);
    if (path.isEmpty()) {
        LOG_WARN(LogModule::UI, QStringLiteral("[BaseConfig] No current user, %1 not saved").arg(QLatin1String(key)));
        return;
    }
    // The file may hold the remembered password (now or later): owner-only
    // before QSettings first writes it, whichever setter comes first.
    if (!makeOwnerOnlyDir(QFileInfo(path).absolutePath()) || !makeOwnerOnlyFile(path)
        || !writeIni(path, QString::fromLatin1(key), value))
        LOG_ERROR(LogModule::UI, QStringLiteral("[BaseConfig] Cannot write %1 to %2").arg(QLatin1String(key), path));
}

// The bool overload stores 1 or 0, while the int one below stores its number unchanged. QSettings
// writes a group literally named "General" as "[%General]" in an INI file, since "[General]" is
// kept for keys without a group.
void BaseConfig::setAutoLoginEnable(bool enable) { writeUserInfo("General/AutoLoginEnable", enable ? 1 : 0); }
void BaseConfig::setAutoLoginEnable(int enable) { writeUserInfo("General/AutoLoginEnable", enable); }
void BaseConfig::setHaveReadEnable(int value) { writeUserInfo("General/haveReadEnable", value); }
void BaseConfig::setLanguageType(int type) { writeUserInfo("Language/LanguageType", type); }
void BaseConfig::setFontType(int type) { writeUserInfo("Font/FontType", type); }
void BaseConfig::setSreemLockMinute(int minutes) { writeUserInfo("General/SreemLockMinute", minutes); }
void BaseConfig::setLoginTips(int show) { writeUserInfo("General/LoginTips", show); }

// Chinese locales other than zh_CN give 1, everything else 0: zh_TW and zh_HK yield 1, zh_CN and
// en_US yield 0.
int BaseConfig::languageTypeOfLocale(const QLocale& locale)
{
    return locale.language() == QLocale::Chinese && locale.name() != QLatin1String("zh_CN") ? 1 : 0;
}

int BaseConfig::getSystemLanguageType()
{
    return languageTypeOfLocale(QLocale::system());
}

// ---- local chart server ports ----

bool BaseConfig::setHttpPort(int port)
{
    // Sets only the atomic port, not m_chartServer; a later publishChartServer or matching
    // withdrawChartServer overwrites it.
    m_httpPort.store(port);
    return true;
}

bool BaseConfig::setWebSocketPort(int port)
{
    m_webSocketPort.store(port);
    return true;
}

int BaseConfig::getHttpPort() const { return m_httpPort.load(); }
int BaseConfig::getWebSocketPort() const { return m_webSocketPort.load(); }

bool BaseConfig::publishChartServer(const ChartServerAccess& access)
{
    QMutexLocker lock(&m_chartServerMutex);
    // Refuses news from an older server: with generation 3 published, 2 is turned down, while 3
    // again or 4 replaces the entry.
    if (access.generation < m_chartServer.generation)
        return false;
    m_chartServer = access;
    // The ports are copied while the mutex is held, so competing publishes cannot leave them out
    // of step with m_chartServer. A reader of the two atomics may still catch one new and one old
    // port; getChartServer returns a matching set.
    m_httpPort.store(access.httpPort);
    m_webSocketPort.store(access.webSocketPort);
    return true;
}

void BaseConfig::withdrawChartServer(quint64 generation)
{
    QMutexLocker lock(&m_chartServerMutex);
    // A server that stops late must not erase its successor: withdrawing 2 after 3 was published
    // does nothing.
    if (generation != m_chartServer.generation)
        return;
    // Only ports and token are reset. The generation stays, so a late publish from an older server
    // is still refused.
    m_chartServer.httpPort = 0;
    m_chartServer.webSocketPort = 0;
    m_chartServer.token.clear();
    m_httpPort.store(0);
    m_webSocketPort.store(0);
}

BaseConfig::ChartServerAccess BaseConfig::getChartServer() const
{
    QMutexLocker lock(&m_chartServerMutex);
    return m_chartServer;
}
