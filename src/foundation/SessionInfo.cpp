/*
 * Keeps one session's state in memory and answers questions about it: each accessor takes the
 * mutex, then copies out or tests a value, so no reference to guarded data leaves the class.
 * Storing a login result also derives two right tables from its entitlement text, and the right
 * queries read only those tables. The mutex is not recursive, so code holding it must not call
 * another locking method here.
 */
#include "SessionInfo.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <QMutexLocker>

#include "Rights.h"

CSessionInfo* CSessionInfo::instance()
{
    static CSessionInfo* info = new CSessionInfo;
    return info;
}

CSessionInfo::CSessionInfo() = default;

LoadBalanceInfo CSessionInfo::getServerInfo() const
{
    QMutexLocker lock(&m_mutex);
    return m_serverInfo ? *m_serverInfo : LoadBalanceInfo();
}

void CSessionInfo::setServerInfo(const LoadBalanceInfo& info)
{
    QMutexLocker lock(&m_mutex);
    if (!m_serverInfo)
        m_serverInfo = std::make_unique<LoadBalanceInfo>(info);
    else
        *m_serverInfo = info;
}

bool CSessionInfo::getLoginInfo(STLoginInfo& out) const
{
    QMutexLocker lock(&m_mutex);
    if (!m_loginInfo)
        return false;
    out = *m_loginInfo;
    return true;
}

void CSessionInfo::setLoginInfo(const STLoginInfo& info)
{
    QMutexLocker lock(&m_mutex);
    m_loginInfo = std::make_unique<STLoginInfo>(info);
    const QString& text = info.entitlement;
    const QLatin1String tradePrefix(Rights::TRADE_PREFIX);
    for (const Rights::RightKey& right : Rights::KEYS) {
        const QLatin1String key(right.key);
        if (!text.contains(key, Qt::CaseSensitive))
            continue;
        // Both tables are keyed, so storing the same entitlement again leaves them unchanged. With
        // the prefix "TRADE.", the key "TRADE.HKFE" also files its number under "HKFE".
        m_rights.insert(right.id, key);
        if (key.startsWith(tradePrefix))
            m_exchangeRights.insert(QString(key.mid(tradePrefix.size())), right.id);
    }
}

// Drops only the login record: the right tables and the password digest stay, so hasAuthority and
// checkPassword answer as before.
void CSessionInfo::clearLoginInfo()
{
    QMutexLocker lock(&m_mutex);
    m_loginInfo.reset();
}

void CSessionInfo::reset()
{
    QMutexLocker lock(&m_mutex);
    m_serverInfo.reset();
    m_loginInfo.reset();
    m_passwordSalt.clear();
    m_passwordDigest.clear();
    m_rights.clear();
    m_exchangeRights.clear();
}

namespace {
QByteArray saltedDigest(const QByteArray& salt, const QString& password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(password.toUtf8());
    return hash.result();
}
} // namespace

// Only a salted digest is kept: the screen lock needs to compare, never to
// read the password back, and a clear copy would outlive the login in memory.
void CSessionInfo::setPassword(const QString& password)
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    const QByteArray digest = saltedDigest(salt, password);
    // Salt and digest change under one lock, so a concurrent check never pairs one password's salt
    // with another's digest.
    QMutexLocker lock(&m_mutex);
    m_passwordSalt = salt;
    m_passwordDigest = digest;
}

bool CSessionInfo::checkPassword(const QString& password) const
{
    QByteArray salt;
    QByteArray stored;
    {
        // Copied out so that the hashing runs without holding the mutex.
        QMutexLocker lock(&m_mutex);
        salt = m_passwordSalt;
        stored = m_passwordDigest;
    }
    const QByteArray digest = saltedDigest(salt, password);
    if (stored.isEmpty())
        return password.isEmpty(); // nothing stored yet: as an empty password
    // Compare every byte whatever differs first.
    unsigned char diff = 0;
    // Both digests are 32 bytes here; the empty case has to return above, because stored is
    // indexed by the length of digest.
    for (int i = 0; i < digest.size(); ++i)
        diff |= static_cast<unsigned char>(digest[i] ^ stored[i]);
    return diff == 0;
}

int CSessionInfo::quoteMode() const
{
    QMutexLocker lock(&m_mutex);
    return m_serverInfo ? m_serverInfo->mode : 0;
}

bool CSessionInfo::hasAuthority(int id) const
{
    QMutexLocker lock(&m_mutex);
    return m_rights.contains(id);
}

bool CSessionInfo::hasExchangeRight(const QString& exchange) const
{
    QMutexLocker lock(&m_mutex);
    return m_exchangeRights.contains(exchange);
}

QMap<QString, int> CSessionInfo::getExchangeRights() const
{
    QMutexLocker lock(&m_mutex);
    return m_exchangeRights;
}
