#pragma once
// The market data centre's store of the latest snapshot, order depth and
// trades of every symbol, and the bookkeeping of what is subscribed at the
// quote feed: a read subscribes and stamps, a timer unsubscribes what nobody
// read for more than 300 seconds. Used on the centre's thread only; no lock.
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "QuoteRecords.h"
#include "SpreadTable.h"

class MarketDataManage
{
public:
    // True when the feed took the topic (sent, or held until its link is
    // up); a topic it did not take is not recorded and is asked again at
    // the next read.
    using SubscribeCall = std::function<bool(const QString& topic)>;
    using TopicCall = std::function<void(const QString& topic)>;
    using Clock = std::function<quint32()>; // seconds since 1970-01-01 UTC
    using TradeList = QList<market_quote::TradeTickerItem*>;

    static constexpr int kMaxTrades = 50;
    static constexpr quint32 kIdleSeconds = 300;

    // subscribe / unsubscribe reach the quote feed's current worker.
    MarketDataManage(SubscribeCall subscribe, TopicCall unsubscribe);
    ~MarketDataManage();
    MarketDataManage(const MarketDataManage&) = delete;
    MarketDataManage& operator=(const MarketDataManage&) = delete;

    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Pointers stay valid on the centre's thread until the next write of the
    // symbol or the next clear.
    const market_quote::BaseQuotData* getBaseQuotData(const QString& symbol);
    const TradeList* getMarketData(const QString& symbol);
    const market_quote::OrderDepthData* getOrderDepthData(const QString& symbol);
    void checkQueryTime(const QString& symbol);

    void updateBaseQuotData(const QString& symbol, std::shared_ptr<market_quote::BaseQuotData> quote);
    // The symbol's stored snapshot, for the centre to write the next one
    // over in place (made empty on first use), with what its broker queues
    // were merged from (see SecurityBaseInfoManage::mergeBrokerQueue).
    struct QuoteSlot
    {
        market_quote::BaseQuotData quote;
        quint64 brokerTable = 0;
        // The feed's queues the stored ones were last merged from.
        QVector<ProducMaster::BrokerInfo> bidBrokersFrom;
        QVector<ProducMaster::BrokerInfo> askBrokersFrom;
        // Whether the symbol's deeper levels step on its spread table, and
        // that table, as looked up at the two stores' generations below
        // (0: never looked up) for a quote of that security type: a quote
        // asks the stores again only after either has changed.
        int levelSecurityType = 0;
        quint64 securityGeneration = 0;
        quint64 tableGeneration = 0;
        bool steppedLevels = false;
        CSpreadTable levelTable;
    };
    QuoteSlot& quoteSlot(const QString& symbol);
    void updateOrderDepthData(const QString& symbol, std::shared_ptr<market_quote::OrderDepthData> depth);
    void updateMarketData(const QString& symbol, const market_quote::TradeTickerItem& trade);

    void unsubInativitySymbol(const QStringList& keepList);
    void clearData();

    // What is subscribed now (symbols; "ORDDP_" topics).
    QStringList subscribedSymbols() const { return m_quoteSubs.keys(); }
    QStringList subscribedDepthTopics() const { return m_depthSubs.keys(); }

private:
    quint32 now() const;
    static void freeTrades(TradeList& list);

    bool subscribe(const QString& topic);
    void stamp(QMap<QString, quint32>& subs, const QString& topic) const;

    SubscribeCall m_subscribe;
    TopicCall m_unsubscribe;
    Clock m_clock;

    QMap<QString, TradeList> m_trades;
    // A hash: looked up once per quote update, over thousands of symbols.
    QHash<QString, std::shared_ptr<QuoteSlot>> m_quotes;
    QMap<QString, std::shared_ptr<market_quote::OrderDepthData>> m_depths;
    QMap<QString, quint32> m_quoteSubs;
    QMap<QString, quint32> m_depthSubs;
};
