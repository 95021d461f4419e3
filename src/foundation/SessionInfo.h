#pragma once
// The process-wide session record: the service addresses, the login result,
// the password typed at login and the user's rights. One mutex guards it all.

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QString>

#include <memory>

#include "LoadBalanceInfo.h"
#include "LoginRecords.h"

class CSessionInfo
{
public:
    // Created on first use, never destroyed.
    static CSessionInfo* instance();

    CSessionInfo();
    CSessionInfo(const CSessionInfo&) = delete;
    CSessionInfo& operator=(const CSessionInfo&) = delete;

    // A copy of the stored addresses; a default record (valid false) when
    // none was stored.
    LoadBalanceInfo getServerInfo() const;
    // The stored record's quote mode (0 real-time, 1 delayed); 0 when none.
    // Cheap enough for every quote row, unlike a copy of the whole record.
    int quoteMode() const;
    void setServerInfo(const LoadBalanceInfo& info);

    // Copies the stored login result into out and returns true; false and out
    // untouched when none is stored.
    bool getLoginInfo(STLoginInfo& out) const;
    // Stores the login result whatever its result flag, then adds every right
    // whose key appears anywhere in the entitlement text (case-sensitive
    // substring test, so "TRADE.HKFEX" also grants TRADE.HKFE). Rights are
    // only added, never removed: the program restarts for another account.
    void setLoginInfo(const STLoginInfo& info);
    void clearLoginInfo();
    // Forgets everything (addresses, login, password, rights): the record of
    // a new process. Tests use it to leave the process as they found it.
    void reset();

    // The password typed at login, kept (as a salted digest) for the screen
    // lock. Never logged.
    void setPassword(const QString& password);
    bool checkPassword(const QString& password) const;

    // True when the right (Rights.h) was granted.
    bool hasAuthority(int id) const;
    // True when a "TRADE.<exchange>" right was granted for the exchange code.
    bool hasExchangeRight(const QString& exchange) const;
    // Exchange code -> right number of every granted trading right.
    QMap<QString, int> getExchangeRights() const;

private:
    mutable QMutex m_mutex;
    std::unique_ptr<LoadBalanceInfo> m_serverInfo;
    std::unique_ptr<STLoginInfo> m_loginInfo;
    QByteArray m_passwordSalt;
    QByteArray m_passwordDigest;
    QHash<int, QString> m_rights;         // right number -> key
    QMap<QString, int> m_exchangeRights;  // exchange code -> right number
};
