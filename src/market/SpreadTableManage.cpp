#include "SpreadTableManage.h"

#include "LogModule.h"
#include "LogThread.h"

#include <QHash>

namespace {

// The ladder last read per code, with what it was read with: the next symbol
// of that code, text, minimum and decimals takes a copy, which shares its
// steps, so thousands of symbols of one code look at one ladder (kept warm
// in the cache by the quote road) instead of one parse each. Used only under
// the one store's write lock.
struct ReadLadder
{
    QString text;
    double minimumPrice = 0;
    int decimals = 0;
    CSpreadTable table;
    bool ok = false;
};
QHash<QString, ReadLadder>& readLadders()
{
    static QHash<QString, ReadLadder> ladders;
    return ladders;
}

} // namespace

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
    enum { Kept, Missing, Waiting, Built } outcome = Kept;
    {
        QWriteLocker lock(&m_lock);
        const auto existing = m_tableMap.constFind(symbol);
        if (existing != m_tableMap.constEnd() && existing->getSource() == LiveData)
            return;
        const auto text = m_codeMap.constFind(code);
        if (m_codeMap.isEmpty()) {
            // The codes' answer is still on its way (the answers come in any
            // order): the table is built when it arrives, no fault.
            outcome = Waiting;
        } else if (text == m_codeMap.constEnd()) {
            outcome = Missing;
        } else {
            ReadLadder& read = readLadders()[code];
            if (!read.ok || read.text != *text || read.minimumPrice != minimumPrice || read.decimals != decimals) {
                // A malformed text keeps the steps parsed before the bad
                // pair; the table is stored all the same.
                CSpreadTable table;
                table.parse(*text, minimumPrice, decimals);
                read = ReadLadder{*text, minimumPrice, decimals, table, true};
            }
            CSpreadTable table = read.table;
            table.setSource(int(source));
            m_tableMap.insert(symbol, table);
            m_generation.fetch_add(1, std::memory_order_acq_rel);
            outcome = Built;
        }
    }
    // Logged outside the lock: the writer only queues the line.
    // Neither is a fault of this program: before the codes came (answers
    // come in any order) the tables are built again once they are here; a
    // code the service has no table for leaves the symbol's prices on the
    // default decimals.
    if (outcome == Missing)
        LOG_WARN(LogModule::CENTER, QStringLiteral("[CSpreadTableManage] init %1 SpreadTable error").arg(symbol));
    else if (outcome == Waiting)
        LOG_DEBUG(LogModule::CENTER,
                  QStringLiteral("[CSpreadTableManage] %1 waits for the spread table codes").arg(symbol));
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
    readLadders().clear();
    m_generation.fetch_add(1, std::memory_order_acq_rel);
}
