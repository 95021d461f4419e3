#pragma once
// The settings pages' surroundings for one test: a temporary data folder
// with user "C1001" behind the process-wide configuration (the staging file
// and "UserInfo.cfg" live there), the view parameters of the process-wide
// store that the pages read, and the session's rights, all put back at the
// end.
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

class SettingsTestScope
{
public:
    // Sets the given view parameters in the process-wide store; rights is
    // the entitlement text of the session's login record.
    explicit SettingsTestScope(const QMap<int, int>& viewParams = {},
                               const QString& rights = QStringLiteral("CORPRO.PREMIUM"));
    ~SettingsTestScope();
    SettingsTestScope(const SettingsTestScope&) = delete;
    SettingsTestScope& operator=(const SettingsTestScope&) = delete;

    QString dataDir() const { return m_dir.path(); }
    QString stagingPath() const;
    QString userInfoPath() const;
    // The staging file's keys and values ("General/AutoLoginEnable=1").
    QStringList staged() const;
    QVariant stagedValue(const QString& key) const;
    QVariant userInfoValue(const QString& key) const;

private:
    QTemporaryDir m_dir;
    QString m_previousDataDir;
    QString m_previousUserId;
    QMap<int, int> m_previousParams;
};
