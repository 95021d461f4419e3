#pragma once
// Saved users: per client id, whether the login password is remembered and
// the password, in the group "LoginInfo" of <data>/Users/<clientId>/UserInfo.cfg.
// The saved client ids are the names of the user directories.
#include <QString>
#include <QStringList>

class CConfigFile;

class CUserLoginInfo
{
public:
    // Opens the user's settings file; an id that cannot name a user
    // directory (see isValidClientId) opens nothing and reads as empty.
    explicit CUserLoginInfo(const QString& clientId);
    // Writes what was set and keeps the file readable by its owner only.
    ~CUserLoginInfo();
    CUserLoginInfo(const CUserLoginInfo&) = delete;
    CUserLoginInfo& operator=(const CUserLoginInfo&) = delete;

    // Always true; a missing file reads as an unremembered, empty password.
    bool readLoginInfo();
    // False when the user's directory cannot be made (nothing is written).
    bool saveLoginInfo();

    bool isRememberPwd() const { return m_rememberPwd; }
    void setRememberPwd(bool remember) { m_rememberPwd = remember; }
    QString getPassword() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }

    // Base64 of the text's GBK bytes.
    static QString encodePwd(const QString& password);
    static QString decodePwd(const QString& stored);

    // Appends the saved client ids, latest modified first; not cleared first.
    static void loadUserList();
    static QStringList& getUserList();
    // Removes the user's directory with everything in it: only a real
    // directory directly inside Users/, never one reached through a link.
    // The list is not changed. True when it was removed.
    static bool deleteUserInfo(const QString& clientId);

    // A client id (already upper-cased, blanks removed) that may name a
    // directory: [A-Z0-9_.-]{1,32}, never "." or "..".
    static bool isValidClientId(const QString& clientId);
    // <data>/Users (empty without a data directory).
    static QString usersDir();

private:
    CConfigFile* m_file = nullptr;
    QString m_clientId;
    bool m_rememberPwd = false;
    QString m_password;
    bool m_written = false;
};
