#pragma once
// The chart data provider behind the local chart server: history bars from
// the k-line database or the slow service, today's bars from its bar cache
// or the fast service, pushed bars and quotes merged into the cache, refresh
// notices, and the subscription link rebuilt after a break. Lives on a
// thread of its own beside the chart server's: its k-line queries wait
// there, not on the thread that serves the pages.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <functional>

#include "Bar.h"
#include "MarketRecords.h"
#include "QuoteRecords.h"

Q_MOC_INCLUDE("market.pb.h")
namespace MarketPROTO {
class ListRefreshData;
}
class CSessionManagement;
class CSqlite3Client;
class CSqlite3TmpDataClient;
class CZeroMqMonitor;
class KLineSubClient;
class KlineQueryClient;
class QTimer;

struct BarCache
{
    QVector<Bar> bars;
    double lastPrice = 0;
    quint32 lastPriceTime = 0;
    quint32 dayStartTime = 0;
    quint32 startTime = 0;
};

class TradingViewInterface : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // sessions: where quote-source changes and the quote feed come from;
    // null leaves the provider without quotes.
    explicit TradingViewInterface(CSessionManagement* sessions = nullptr, QObject* parent = nullptr);
    ~TradingViewInterface() override;

    // Tests: a fixed clock, other database clients (defaults: the
    // process-wide ones), a shorter query time-out.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setDatabases(CSqlite3Client* kline, CSqlite3TmpDataClient* scratch);
    void setQueryTimeoutMs(int ms) { m_queryTimeoutMs = ms; }
    void setOutageSummaryMs(int ms) { m_outageSummaryMs = ms; }

    bool init();
    bool switchQueryConnection(const QString& ip, int port);
    void switchSubConnection(const QString& ip, int port);
    bool subSymbol(const QString& symbol, const QString& viewId);
    void resetBarCache();
    // Any thread: makes k-line queries in progress (and later ones) give up,
    // so a stopping chart thread ends at once.
    void abortQueries();

    // `failed` (when given) is set when a k-line service did not answer: the
    // range is then not known, neither empty nor recorded as fetched.
    bool _getHistoryBarData(const QString& symbol, const QString& resolution, quint32 fromTime, quint32 toTime,
                            QVector<Bar>& bars, quint32& nextTime, bool* failed = nullptr);
    bool _getRealBarData(const QString& symbol, const QString& resolution, quint32 fromTime, quint32 toTime,
                         QVector<Bar>& bars, bool* failed = nullptr);
    quint32 _getRealBarStartTime(const QString& resolution, const QString& exchange) const;
    QVector<Bar> _getCacheBarData(const QString& resolution, const QString& symbol, quint32 fromTime,
                                  quint32 toTime, bool& needQuery);
    bool _insertCacheBarData(const QString& resolution, const QVector<Bar>& bars, quint32 fromTime,
                             bool clearFirst);
    bool _setCacheStartTime(const QString& resolution, const QString& symbol, quint32 fromTime);
    bool _addPreviousCacheBar(const QString& symbol, const QString& resolution, QVector<Bar>& bars);
    bool FindTheBarFromTheCache(const QString& symbol, const QString& resolution, quint32 fromTime,
                                quint32 toTime, Bar& highBar, Bar& lowBar);
    bool queryLatestBars(const QByteArray& symbol, const QByteArray& resolution, QVector<Bar>& bars);
    bool saveTradeDataItem(const market_quote::TradeDataItem& item);

    // Test views of the state.
    BarCache cacheEntry(const QString& resolution, const QString& symbol) const;
    bool subConnected() const { return m_bSubConnected; }
    QString monitorEndpoint() const { return m_strMonitorEndpoint; }
    QStringList viewIdsOf(const QString& symbol) const { return m_symbolViewIds.value(symbol); }
    void setSymbolActiveTime(const QString& symbol, quint32 t) { m_symbolActiveTimes[symbol] = t; }
    int quoteMode() const { return m_nQuoteMode; }
    void setQuoteMode(int mode) { m_nQuoteMode = mode; }
    KLineSubClient* subClient() const { return m_pSubClient; }
    // Process-wide time of the last acted-upon connect notice (ms).
    static qint64 lastReconnectTime();
    static void setLastReconnectTime(qint64 ms);

public slots:
    virtual QJsonObject onConfig();
    virtual QString onTime();
    virtual QJsonObject onSymbols(const QString& symbol);
    // The page's price unit ("pricescale"): prices and tick levels on the
    // page are whole multiples of 1/priceScale. A fraction-quoted security
    // gives 10^digits / unit, any other 10 to the finest decimals of its
    // spread table, so every price on the table is a whole count of units.
    // Whoever converts page levels to prices uses this one rule.
    static double priceScale(const market_quote::TradeDataItem& item);
    // The spread table as the page takes it: [[upper, tick, decimals], ...].
    static QJsonArray tickTable(const CSpreadTable& table);
    virtual QJsonObject onHistory(const QString& symbol, const QString& resolution, quint32 from, quint32 to);

signals:
    void subApiReconnectedSignal();
    void refreshDataSignal();

public slots:
    void onBarData(QVariant info);
    void onBaseQuotData(QString symbol, market_quote::BaseQuotData info);
    void onRefreshData(const MarketPROTO::ListRefreshData& listRefreshData);
    void logOutputRegularly();
    void onResubSymbolSlot();
    void onSubApiStatusSlot(int status);
    void onCheckSubSessionTimer();
    void onQuoteChangeSlot(int type);

private:
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    quint32 nowSecs() const { return static_cast<quint32>(now().toSecsSinceEpoch()); }
    KlineQueryClient* makeQueryClient(const QString& label, const QString& ip, int port);
    CSqlite3Client* klineDb() const;
    CSqlite3TmpDataClient* scratchDb() const;
    // Fast query of today's bars from boundary on, with the bar before it.
    QVector<Bar> keptTodayBars(const QVector<Bar>& today, quint32 boundary) const;
    static QString nextMonitorEndpoint();
    // The user sees this security's quotes a quarter of an hour late.
    bool delayedQuotes(const market_quote::SecurityInfo& security) const;
    // A trade at t (m_pMutex held): the intraday bar holding t takes it, or
    // a new bar starts when t lies past the last bar's period.
    void tradeIntoBar(BarCache& entry, const QString& resolution, quint32 t, double price, qint64 volume);

    QMutex* m_pMutex = nullptr;
    KlineQueryClient* m_pFastQueryClient = nullptr;
    KlineQueryClient* m_pHistoryQueryClient = nullptr;
    void* m_pZmqContext = nullptr;
    KLineSubClient* m_pSubClient = nullptr;
    CZeroMqMonitor* m_pSubMonitor = nullptr;
    QString m_strMonitorEndpoint;
    bool m_bSubConnected = false;
    quint32 m_nLastRetryTime = 0;
    QTimer* m_pCheckSubTimer = nullptr;
    bool m_bSubConnectedOnce = false;
    int m_nMaxCacheBars = 6000;
    QMap<QString, QMap<QString, BarCache>>* m_pBarCaches = nullptr;
    QMap<QString, market_quote::TradeDataItem> m_symbolInfos;
    QMap<QString, quint32> m_symbolActiveTimes;
    // The day volume of each symbol's last quote: a rise is a trade.
    QMap<QString, qint64> m_quoteVolumes;
    QMap<QString, QStringList> m_symbolViewIds;
    QTimer* m_pLogTimer = nullptr;
    QTimer* m_pResubTimer = nullptr;
    QStringList m_resolutions;
    int m_nQuoteMode = 0;

    QPointer<CSessionManagement> m_sessions;
    QMetaObject::Connection m_quoteConnection;
    Clock m_clock;
    CSqlite3Client* m_klineDb = nullptr;
    CSqlite3TmpDataClient* m_scratchDb = nullptr;
    int m_queryTimeoutMs = 3000;
    int m_outageSummaryMs = 60000;
    std::atomic<bool> m_aborted{false};
    // Held while a query client is replaced or freed, and by abortQueries
    // (called from the stopping thread).
    QMutex m_clientMutex;
    // Set while a refresh notice is handled: a fast query that got no answer
    // freezes the rest of the notice (no further queries, empty answers).
    bool m_refreshFrozen = false;
};
