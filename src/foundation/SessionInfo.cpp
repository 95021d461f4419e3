#include "SessionInfo.h"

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
        m_rights.insert(right.id, key);
        if (key.startsWith(tradePrefix))
            m_exchangeRights.insert(QString(key.mid(tradePrefix.size())), right.id);
    }
}

void CSessionInfo::clearLoginInfo()
{
    QMutexLocker lock(&m_mutex);
    m_loginInfo.reset();
}

void CSessionInfo::setPassword(const QString& password)
{
    QMutexLocker lock(&m_mutex);
    m_password = password;
}

bool CSessionInfo::checkPassword(const QString& password) const
{
    QMutexLocker lock(&m_mutex);
    return password == m_password;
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
