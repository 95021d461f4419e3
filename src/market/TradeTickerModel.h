#pragma once
// The trade ticks of one symbol for one ticker view: history pages merged
// with the live ticks, cut into row windows counted from the newest. Live
// ticks of the tick service carry its numbers and meet the history by them;
// the quote feed's are numbered by the program, so they meet the history
// where a live trade is the history's newest (its time, price and size):
// what the history holds is shown from it, once. Lives on the market data
// centre's thread; not a QObject.
#include <QMap>
#include <QString>

#include <functional>

#include "MarketRecords.h"
#include "QuoteDisplayRecords.h"
#include "TickRecords.h"

namespace Quotation {

// What the ticker models and the quotation model ask of the tick services;
// the market data centre fills it from its tick facade.
struct TickServices
{
    std::function<void(const QString& viewId, const queryHisTickRequest& request)> queryHisTick;
    std::function<void(const QString& symbol)> subRealTicker;
    std::function<void(const QString& symbol)> unsubRealTicker;
    // Milliseconds of a monotonic clock: a query older than 5 s no longer
    // blocks a new one (an unanswered query would block the view for good).
    std::function<qint64()> clock;
    qint64 now() const;
};

inline constexpr qint64 kQueryStaleMs = 5000;

// The records one answer's rows are built with, looked up once.
struct TickerRowContext
{
    market_quote::SecurityInfo security;
    CSpreadTable table;
    const market_quote::BaseQuotData* snapshot = nullptr;
    int upDownSetting = 0;

    TickerRowContext(const QString& symbol, market_quote::MarketDataCenterProvider* provider);
};

// One tick as a display row; previousUpDown is the previous row's (0 for
// the first row). Backgrounds are left to the caller.
TradeTickerItem makeTickerRow(const TickerRowContext& context, const market_quote::TradeTickerItem& tick,
                              int previousUpDown);
// The first row's backgrounds against the stored top row, which it replaces;
// later rows are plain.
void highlightRows(QMap<int, TradeTickerItem>& rows, int firstKey, TradeTickerItem& topRow);

class TradeTickerModel
{
public:
    TradeTickerModel(const QString& viewId, market_quote::MarketDataCenterProvider* provider, int kind,
                     const TickServices* services);
    ~TradeTickerModel();
    TradeTickerModel(const TradeTickerModel&) = delete;
    TradeTickerModel& operator=(const TradeTickerModel&) = delete;

    bool changeSymbol(const QString& symbol);
    bool setStopUpdate(bool flag);
    bool queryTradeTickerData(const QString& symbol, int position, int count, int& firstOut, int& lastOut,
                              QMap<int, TradeTickerItem>& rows);
    void updateHistoryTradeTicker(const QString& symbol, const QList<market_quote::TradeTickerItem>& ticks);
    void updateTicker(const QString& symbol, const market_quote::TradeTickerItem& tick);
    void updateZmqTradeTickerData(const QString& symbol, const market_quote::TradeTickerItem& tick);
    void reset();
    // The live feed came back after an outage: the trades it missed are
    // asked from the history (feed tickers only).
    void refreshLive();

    int kind() const { return m_kind; }
    QString symbol() const { return m_symbol; }

private:
    void collectLiveRows(int position, int count, QList<market_quote::TradeTickerItem>& list) const;
    void buildTradeTickerItems(int position, const QList<market_quote::TradeTickerItem>& ticks, int& firstOut,
                               int& lastOut, QMap<int, TradeTickerItem>& rows);
    bool canQuery() const;
    // Drops the feed's live ticks the history holds: those up to its newest
    // trade, or older than it.
    void joinLiveToHistory();
    void sendQuery(qint64 begin, qint64 end, int size);

    int m_kind = 0;
    market_quote::MarketDataCenterProvider* m_provider = nullptr;
    QString m_viewId;
    QString m_symbol;
    qint64 m_firstLiveSeq = -1;
    qint64 m_lastLiveSeq = -1;
    QMap<qint64, market_quote::TradeTickerItem> m_liveTicks;
    qint64 m_historyMinSeq = -1;
    qint64 m_historyMaxSeq = -1;
    QMap<qint64, market_quote::TradeTickerItem> m_historyTicks;
    // No live tick has met the history's newest yet.
    bool m_joinPending = false;
    bool m_refreshPending = false;
    bool m_querying = false;
    qint64 m_queryingSince = 0;
    bool m_stopUpdate = false;
    qint64 m_frozenTopSeq = -1;
    TradeTickerItem m_topRow;
    const TickServices* m_services = nullptr;
};

} // namespace Quotation
