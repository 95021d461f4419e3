#pragma once
// Quotation model (channel 3): the quotation record of one symbol per view,
// tick answers, and one trade-ticker model per ticker view. It pushes
// nothing: the views repeat their requests on timers.
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "InnerMessage.h"
#include "MarketRecords.h"
#include "QuoteDisplayRecords.h"
#include "TradeTickerModel.h"

namespace Quotation {

struct TickQueryState
{
    QString viewId;
    QString symbol;
    bool waiting = false;
    qint64 waitingSince = 0;
};

class CQuotationModel : public CInnerMessage
{
    Q_OBJECT
public:
    explicit CQuotationModel(market_quote::MarketDataCenterProvider* provider = nullptr, QObject* parent = nullptr);
    ~CQuotationModel() override;

    // The tick facade of the centre (history queries, live subscriptions)
    // and the clock of the 5 s query bound.
    void setTickServices(const TickServices& services) { m_services = services; }

    void subscribeQuotation(const QString& viewId, const QString& symbol);
    void queryTick(const QString& viewId, const QString& symbol, int mode);
    void queryTradeTickerData(const QString& viewId, const QString& symbol, int position, int count);

    void distributeTicker(const market_quote::TradeTickerItem& trade);
    void distributeZmqTicker(const market_quote::TradeTickerItem& trade);
    void updateHistoryTick(const QString& viewId, const QString& symbol, const QList<market_quote::TradeTickerItem>& list);
    void resetTradeTickers();
    // The quote feed came back after an outage: the feed's tickers ask the
    // history for what they missed.
    void refreshTradeTickers();
    void clearLevelQuots();

    // Symbols of the open trade tickers, each once, in view-id order: they
    // stay subscribed while idle.
    QStringList getTradeTickerSymbols() const;
    // Symbols kept besides the ticker models' (the centre's sweep tests).
    void setTradeTickerSymbols(const QStringList& symbols) { m_pinnedSymbols = symbols; }

    // What the centre handed over, counted.
    int feedTickerCount() const { return m_feedTickers; }
    int zmqTickerCount() const { return m_zmqTickers; }
    int historyBatchCount() const { return m_historyBatches; }
    int resetCount() const { return m_resets; }
    int clearLevelQuotsCount() const { return m_levelClears; }

    // Record builders of the quotation answer.
    void resetQuotationData(QuotationDisplayData& record) const;
    void fillQuotationData(const QString& symbol, const market_quote::BaseQuotData& quote,
                           QuotationDisplayData& record);
    QMap<int, QVariant> buildFieldMap(const QString& symbol, const market_quote::BaseQuotData& quote);
    double calcIndexPremium(double lastPrice, const QString& series);
    void buildLevelQuot(const QString& symbol, const market_quote::LevelQuot& levelQuot, QuotationDisplayData& record);
    QVector<LevelRow> buildLevelRows(const QString& symbol, const QVector<market_quote::LevelItem>& levels,
                                     const QVector<market_quote::LevelItem>& previous);
    void buildBrokerRows(const market_quote::BaseQuotData& quote, QuotationDisplayData& record) const;

public slots:
    void onIMsgSlot(IMsgPtr msgPtr) override;

private:
    void toTradeTickerItems(const QString& viewId, const QString& symbol,
                            const QList<market_quote::TradeTickerItem>& tickers, QList<TradeTickerItem>& rows);
    void emitAnswer(const IMsgPtr& msg);

    market_quote::MarketDataCenterProvider* m_provider = nullptr;
    QString m_currentViewId;
    QMap<QString, QString> m_viewSymbols;
    QMap<QString, market_quote::LevelQuot> m_viewLevelQuots;
    QMap<QString, TradeTickerItem> m_viewTopTickers;
    QMap<QString, QString> m_indexMap;
    QMap<QString, TradeTickerModel*> m_tradeTickerModels;
    QMap<QString, TickQueryState*> m_tickQueries;
    TickServices m_services;
    QStringList m_pinnedSymbols;
    int m_feedTickers = 0;
    int m_zmqTickers = 0;
    int m_historyBatches = 0;
    int m_resets = 0;
    int m_levelClears = 0;
};

} // namespace Quotation
