/*
 * Gives a settings test its own data folder, user, view parameters and session rights for as long
 * as the object lives. The constructor saves the old state before it changes the process-wide
 * singletons, and the destructor writes it back, so two scopes must be nested and not overlap
 * otherwise. The readers open the ini files by path at each call and keep no settings object.
 */
#include "SettingsTestScope.h"

#include <QDir>

#include "BaseConfig.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "SessionInfo.h"
#include "TestSupport.h"

namespace {
// Every view parameter a settings page reads.
const int kPageParams[] = {0, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25,
                           26, 27, 28, 29, 30, 31};
} // namespace

SettingsTestScope::SettingsTestScope(const QMap<int, int>& viewParams, const QString& rights)
{
    BaseConfig* config = BaseConfig::instance();
    m_previousDataDir = config->getSystemAppDataDir();
    m_previousUserId = config->getUserId();
    config->setSystemAppDataDir(m_dir.path());
    config->setUserId(QStringLiteral("C1001"));
    QDir(m_dir.path()).mkpath(QStringLiteral("Users/C1001"));
    config->setCurrentUser(QStringLiteral("C1001"));
    CLoginDataManager* store = CLoginDataManager::instance();
    // Saved before the caller's values go in. An id is put back only if kPageParams lists it, so a
    // new parameter used by a test belongs in that list too.
    for (int id : kPageParams)
        m_previousParams.insert(id, store->getViewParam(id));
    for (auto it = viewParams.cbegin(); it != viewParams.cend(); ++it)
        store->setViewParam(it.key(), it.value());
    STLoginInfo login;
    login.result = true;
    login.clientId = QStringLiteral("C1001");
    login.entitlement = rights;
    // The reset comes first, so the login record set next is not mixed with an earlier session.
    CSessionInfo::instance()->reset();
    CSessionInfo::instance()->setLoginInfo(login);
}

SettingsTestScope::~SettingsTestScope()
{
    CLoginDataManager* store = CLoginDataManager::instance();
    for (auto it = m_previousParams.cbegin(); it != m_previousParams.cend(); ++it)
        if (store->getViewParam(it.key()) != it.value())
            store->setViewParam(it.key(), it.value());
    CSessionInfo::instance()->reset();
    BaseConfig* config = BaseConfig::instance();
    config->setSystemAppDataDir(m_previousDataDir);
    // The previous user again, without making a folder for it.
    config->setCurrentUser(m_previousUserId);
}

QString SettingsTestScope::stagingPath() const
{
    return m_dir.filePath(QStringLiteral("TempSystemSet.cfg"));
}

QString SettingsTestScope::userInfoPath() const
{
    return m_dir.filePath(QStringLiteral("Users/C1001/UserInfo.cfg"));
}

QStringList SettingsTestScope::staged() const
{
    QSettings s(stagingPath(), QSettings::IniFormat);
    QStringList out;
    for (const QString& key : s.allKeys())
        out << key + QLatin1Char('=') + s.value(key).toString();
    return out;
}

QVariant SettingsTestScope::stagedValue(const QString& key) const
{
    // A key that was not staged gives an invalid QVariant, which tells it apart from an empty
    // text.
    return QSettings(stagingPath(), QSettings::IniFormat).value(key);
}

QVariant SettingsTestScope::userInfoValue(const QString& key) const
{
    return QSettings(userInfoPath(), QSettings::IniFormat).value(key);
}
