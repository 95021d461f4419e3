#include "SpreadTableManage.h"

#include "LogModule.h"
#include "LogThread.h"

CSpreadTableManage* CSpreadTableManage::instance()
{
    static CSpreadTableManage* store = new CSpreadTableManage();
    return store;
}

void CSpreadTableManage::setSpreadTableMap(const QMap<QString, QString>& codeMap)
{
    QWriteLocker lock(&m_lock);
    m_codeMap = codeMap;
}

QMap<QString, QString> CSpreadTableManage::getSpreadTableMap() const
{
    QReadLocker lock(&m_lock);
    return m_codeMap;
}

void CSpreadTableManage::initSpreadTable(const market_quote::SecurityInfo& info, unsigned source)
{
    const int decimals = (info.prod_type == 1 && info.exchange == QLatin1String("SEHK")) ? 3 : -1;
    const double minimumPrice = info.leg_count < 2 ? 1e-9 : -1e8;
    build(info.symbol, info.spread_code, source, minimumPrice, decimals);
}

void CSpreadTableManage::initSpreadTable(const ProducMaster::SeriesBaseInfo& series, unsigned source)
{
    if (series.productType == QLatin1String("3"))
        return;
    const double minimumPrice = series.legCount < 2 ? 1e-9 : -1e8;
    build(series.localSymbol, series.spreadTableCode, source, minimumPrice, -1);
}

void CSpreadTableManage::build(const QString& symbol, const QString& code, unsigned source,
                               double minimumPrice, int decimals)
{
    enum { Kept, Early, Missing, Built } outcome = Kept;
    {
        QWriteLocker lock(&m_lock);
        const auto existing = m_tableMap.constFind(symbol);
        if (existing != m_tableMap.constEnd() && existing->getSource() == LiveData)
            return;
        const auto text = m_codeMap.constFind(code);
        if (text == m_codeMap.constEnd()) {
            outcome = m_codeMap.isEmpty() ? Early : Missing;
        } else {
            CSpreadTable table;
            table.setSource(int(source));
            // A malformed text keeps the steps parsed before the bad pair;
            // the table is stored all the same.
            table.parse(*text, minimumPrice, decimals);
            m_tableMap.insert(symbol, table);
            outcome = Built;
        }
    }
    // Logged outside the lock: the writer only queues the line.
    // Neither is a fault of this program: before the codes came (answers
    // come in any order) the tables are built again once they are here; a
    // code the service has no table for (a main-contract alias at a plain
    // login) leaves the symbol's prices on the default decimals.
    if (outcome == Early)
        LOG_DEBUG(LogModule::CENTER, QStringLiteral("[CSpreadTableManage] init %1 SpreadTable error").arg(symbol));
    else if (outcome == Missing)
        LOG_WARN(LogModule::CENTER, QStringLiteral("[CSpreadTableManage] init %1 SpreadTable error").arg(symbol));
    else if (outcome == Built)
        LOG_DEBUG(LogModule::CENTER,
                  QStringLiteral("[CSpreadTableManage] initSpreadTable from %1, symbol=%2").arg(source).arg(symbol));
}

bool CSpreadTableManage::getSpreadTable(const QString& symbol, CSpreadTable& out) const
{
    QReadLocker lock(&m_lock);
    const auto it = m_tableMap.constFind(symbol);
    if (it == m_tableMap.constEnd())
        return false;
    out = *it;
    return true;
}

void CSpreadTableManage::clear()
{
    QWriteLocker lock(&m_lock);
    m_codeMap.clear();
    m_tableMap.clear();
}
