#include "QuotationModel.h"

namespace Quotation {

void CQuotationModel::distributeTicker(const market_quote::TradeTickerItem&)
{
    ++m_feedTickers;
}

void CQuotationModel::distributeZmqTicker(const market_quote::TradeTickerItem&)
{
    ++m_zmqTickers;
}

void CQuotationModel::updateHistoryTick(const QString&, const QString&, const QList<market_quote::TradeTickerItem>&)
{
    ++m_historyBatches;
}

void CQuotationModel::resetTradeTickers()
{
    ++m_resets;
}

void CQuotationModel::clearLevelQuots()
{
    ++m_levelClears;
}

} // namespace Quotation
