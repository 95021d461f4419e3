#pragma once
// Quotation model (channel 3): quotation answers and the per-view trade
// tickers. This shell takes the trades the centre hands it and keeps the
// symbols of its open trade tickers; the view requests are not answered yet.
#include <QStringList>

#include "InnerMessage.h"
#include "MarketRecords.h"

namespace Quotation {

class CQuotationModel : public CInnerMessage
{
    Q_OBJECT
public:
    explicit CQuotationModel(market_quote::MarketDataCenterProvider* provider = nullptr, QObject* parent = nullptr)
        : CInnerMessage(parent), m_provider(provider)
    {
    }

    void distributeTicker(const market_quote::TradeTickerItem& trade);
    void distributeZmqTicker(const market_quote::TradeTickerItem& trade);
    void updateHistoryTick(const QString& viewId, const QString& symbol, const QList<market_quote::TradeTickerItem>& list);
    void resetTradeTickers();
    void clearLevelQuots();

    // Symbols of the open trade tickers: they stay subscribed while idle.
    QStringList getTradeTickerSymbols() const { return m_tradeTickerSymbols; }
    void setTradeTickerSymbols(const QStringList& symbols) { m_tradeTickerSymbols = symbols; }

    // What arrived (the ticker models are not built yet).
    int feedTickerCount() const { return m_feedTickers; }
    int zmqTickerCount() const { return m_zmqTickers; }
    int historyBatchCount() const { return m_historyBatches; }
    int resetCount() const { return m_resets; }
    int clearLevelQuotsCount() const { return m_levelClears; }

private:
    market_quote::MarketDataCenterProvider* m_provider = nullptr;
    QStringList m_tradeTickerSymbols;
    int m_feedTickers = 0;
    int m_zmqTickers = 0;
    int m_historyBatches = 0;
    int m_resets = 0;
    int m_levelClears = 0;
};

} // namespace Quotation
