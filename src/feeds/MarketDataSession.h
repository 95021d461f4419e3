#pragma once
// The system's side of the quote feed: owns the quote-feed client, keeps the
// counted list of subscribed symbols, reports the connection state and turns
// every record the client delivers into the records of src/records, which it
// publishes as its signals and hands to its worker (MarketDataThread), which
// passes them on to the market data centre and the worker's listeners.
//
// Threads: the session moves with its worker to the worker's thread: the
// connect path (making the client, stopping the old one) and its time-out
// run there. OnConnected and OnDisconnected run on the client's event-loop
// thread; the data callbacks on the client's parser thread (the only users
// of the caches, so these need no lock); subMarketData / unsubMarketData on
// any thread, under subscriptionLock, which also guards the replacement of
// the client. A caller on another thread keeps the worker alive for the call
// (its owner holds it).
//
// Subscriptions made before the first connect (queued to the worker's
// thread) are held and sent when the client is made; from then on the client
// keeps them across reconnections.
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <string>
#include <unordered_map>

#include "NnsMdApi.h"
#include "QuoteRecords.h"
#include "SecurityInfo.h"

class MarketDataThread;
class QTextCodec;

class MarketDataSession : public QObject, public NnsMdSpi
{
    Q_OBJECT
public:
    static constexpr int kMaxSymbolLength = 30;
    static constexpr int kConnectTimeoutMs = 3000;

    // Reports a worker's connection state: the session manager sets it at
    // start-up and passes on only the state of the worker in use (a
    // candidate under test, or a worker being retired, must not report the
    // live feed down). Without it the worker emits
    // quoteServerStatusChange_signal itself. Called on the client's
    // event-loop thread; the worker outlives the call (its session owns the
    // client).
    using StatusEmitter = std::function<void(MarketDataThread* worker, bool connected)>;
    static void setStatusEmitter(StatusEmitter emitter);

    struct CacheEntry
    {
        int productType = 0;
        QString symbol;
        market_quote::SecurityInfo info;
        market_quote::BaseQuotData quote;
        // The feed's broker queue texts the quote's queues were made from.
        std::string bidBrokerText;
        std::string askBrokerText;
    };

    explicit MarketDataSession(MarketDataThread* owner = nullptr);
    ~MarketDataSession() override;

    // Reconnect period and ring size of the clients made from now on (tests).
    void setClientOptions(const NnsMdOptions& options);

    // False only for a symbol the feed cannot take; before the client is
    // made the subscription is held and sent with the connect.
    bool subMarketData(const QString& symbol);
    bool unsubMarketData(const QString& symbol);
    bool clearSub();

    bool isConnected() const { return m_connected.load(std::memory_order_acquire); }
    QMap<QString, int> subscriptionCounts() const;

    // NnsMdSpi
    void OnConnected() override;
    void OnDisconnected(int reason) override;
    void OnRtnStock(NnsMdStock* stock) override;
    void OnRtnTicker(NnsMdTickerHistory* history) override;
    void OnRtnTickerEx(NnsMdTickerHistory* history) override;
    void OnRtnKeyValue(std::string topic, std::string value) override;
    void OnRtnOrderDepth(NnsMdOrderDepth* depth) override;
    void OnParsedLines() override;
    // Every line only while someone listens to a snapshot signal; otherwise
    // the mailbox keeps each symbol's latest anyway, so a run of one
    // symbol's lines is made into one snapshot.
    bool EveryQuoteLine() const override;

    // The derived product type of a definition record.
    static int productTypeOf(const NnsMdStaticInfo& info);

public slots:
    void outConnectNnssSlot(QString strIp, int nPort);

signals:
    void securityInfo_signal(QString symbol, market_quote::SecurityInfo info);
    void securityData_signal(QString symbol, market_quote::BaseQuotData info);
    void ticker_signal(QString flag, QString symbol, QVariant info);
    void orderDepthData_signal(QString symbol, market_quote::OrderDepthData info);
    void connectQuoteSignal(bool ok);

private:
    void emitStatus(bool connected);
    void onStatic(const NnsMdStaticInfo& s);
    void onQuote(const NnsMdQuoteInfo& q);
    void onTicker(const QString& symbol, double price, qint64 qty, const std::string& time, char flag);
    static bool sendable(const QString& symbol);
    void publishSecurityInfo(const QString& symbol, const market_quote::SecurityInfo& info);
    void publishSnapshot(const QString& symbol, const market_quote::BaseQuotData& quote);
    void publishTicker(const QString& flag, const QString& symbol, const QVariant& item);
    void publishOrderDepth(const QString& symbol, const market_quote::OrderDepthData& depth);

    MarketDataThread* m_owner;
    NnsMdApi* m_api = nullptr;
    QMap<QString, CacheEntry> m_quoteCache;
    // The entries of m_quoteCache by the feed's symbol bytes (parser thread).
    std::unordered_map<std::string, CacheEntry*> m_quoteIndex;
    std::string m_symbolKey;
    QString m_serverIp;
    quint16 m_serverPort = 0;
    QMutex* m_subscriptionLock;
    QMap<QString, int>* m_subscriptions;
    QMap<QString, quint64> m_tickerSeq;
    std::atomic<bool> m_connected{false};
    NnsMdOptions m_options;
    QTextCodec* m_big5 = nullptr;
    QTextCodec* m_gb = nullptr;
};
