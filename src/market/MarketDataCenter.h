#pragma once
// The market side's worker: on its own thread ("Order Data Center Thread")
// it takes in the quote feed, the tick services and the product master's
// answers (the feed's records through the feed worker's mailbox, taken
// whole at each wake-up), corrects the quotes, keeps them in the snapshot
// store (each symbol's record written over in place), fills the
// process-wide security and spread-table stores and hosts the eight quote
// models. Views pull from the models; nothing is pushed.
//
// It reaches no session manager or user-configuration store (they sit
// above this library): it is handed the tick facade, the product-master
// session, the cache manager and the way to the quote-feed worker in use: a
// callback of the worker's owner that runs a call with the worker under the
// owner's lock, so a quote-source change never retires (and frees) a worker
// while the centre is in it. Calls move to the new worker at the owner's
// swap; its records are taken from the change of type 0 on, and from then
// nothing the old worker still sends reaches the store. The layer that
// creates it connects the language, quote-change, product-master connected
// and position signals to its slots, and outMainContractSymbolSignal to the
// k-line download server.
#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

#include "InnerMessage.h"
#include "MarketDataManage.h"
#include "MarketRecords.h"
#include "ProducMasterRecords.h"
#include "QuoteMailbox.h"

class QThread;
class QTimer;
class MarketDataThread;
class CTickDataSession;
class CProducMasterSession;
class LocalDataManage;
class CFuzzyMatchingModule;
class QuotListDataModel;
class WatchListDataModel;
class CQuoteStatusModel;
class COptionQuoteModel;
class CSecuritiesDataModel;
class COrderDepthDataModel;
namespace Quotation {
class CQuotationModel;
}

class MarketDataCenter : public CInnerMessage, public market_quote::MarketDataCenterProvider
{
    Q_OBJECT
public:
    struct Links
    {
        // The worker when no feed access is set: fixed, kept alive by the
        // caller while the centre runs.
        MarketDataThread* feed = nullptr;
        CTickDataSession* ticks = nullptr;
        CProducMasterSession* productMaster = nullptr;
        LocalDataManage* localData = nullptr;
    };

    // No parent: the centre moves itself to its thread.
    explicit MarketDataCenter(const Links& links);
    ~MarketDataCenter() override;

    bool startUp();
    // Stops the thread (waiting at most 5 s); what init made is destroyed on
    // the centre's thread as it ends.
    void shutDown();

    // Runs the call with the quote-feed worker in use (null when there is
    // none) under its owner's lock; any thread.
    using FeedCall = std::function<void(MarketDataThread* feed)>;
    using FeedAccess = std::function<void(const FeedCall& call)>;

    // Set before startUp.
    void setFeedAccess(FeedAccess access) { m_feedAccess = std::move(access); }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setStoreClock(MarketDataManage::Clock clock) { m_storeClock = std::move(clock); }
    void setInactivityInterval(int ms) { m_inactivityMs = ms; }
    void setIceWait(int ms) { m_iceWaitMs = ms; }

    QThread* workerThread() const { return m_thread; }
    // True from the end of init until the thread ends.
    bool isLive() const { return m_live.load(); }

    // The centre's own parts: use on its thread only.
    MarketDataManage* store() const { return m_store; }
    CFuzzyMatchingModule* fuzzyMatchingModule() const { return m_fuzzy; }
    QuotListDataModel* quotListDataModel() const { return m_quotList; }
    COptionQuoteModel* optionQuoteModel() const { return m_optionQuote; }
    Quotation::CQuotationModel* quotationModel() const { return m_quotation; }

    // Provider (centre's thread).
    const QList<market_quote::TradeTickerItem*>* getMarketData(const QString& symbol) override;
    const market_quote::BaseQuotData* getBaseQuotData(const QString& symbol) override;
    int getLanguageType() override { return m_languageType; }
    const market_quote::OrderDepthData* getOrderDepthData(const QString& symbol) override;

signals:
    void subMarketDataSignal(QString symbol);
    void inQueryLevelQuotSignal(QString viewId, QString symbol);
    void outUpdateLevelQuotSignal(QString viewId, market_quote::LevelQuot levelQuotVar);
    void inQueryTradeDataSignal(QString viewId, QString symbol, bool isNeedPrice);
    void outUpdateTradeDataSignal(QString viewId, market_quote::TradeDataItem tradeData);
    void outUpdateQuoteServerStatusSignal(bool bOk);
    // A continuous futures symbol ("main") that the k-line download server
    // should keep.
    void outMainContractSymbolSignal(QString symbol);

public slots:
    void distributeSecurityInfo(QString symbol, market_quote::SecurityInfo info);
    void distributeBaseQuotData(QString symbol, market_quote::BaseQuotData info);
    void distributeTicker(QString flag, QString symbol, QVariant data);
    void distributeZmqTicker(QString symbol, QVariant data);
    void distributeHistoryTradeTicker(QString viewId, QString symbol, QVariant tickerList);
    void distributeOrderDepth(QString symbol, market_quote::OrderDepthData info);
    void subMarketDataSlot(QString symbol);
    void outQueryLevelQuotSlot(QString viewId, QString symbol);
    void outQuoteServerStatusChange(bool bConnected);
    void outQueryTradeDataSlot(QString viewId, QString symbol, bool isNeedPrice);
    void outUpdateLanguageSlot(int language);
    void init();
    void unsubInativitySymbolSlot();
    void runtimeStatisticsTimeOut();
    void onQuoteChangeSlot(int type);
    void onQuoteChangeFinishedSlot(int isAll);
    void onIMsgSlot(IMsgPtr msgPtr) override;
    void outQueryProducMasterSlot();
    void outUpdateAccountPositionDataSlot(QVariant varAccountPosition);
    void outUpdateAccountAllPositionDataSlot(QVariant varAccountPositionList);
    // Takes every record waiting in the worker's mailbox, in order.
    void drainFeed();

private:
    void storeSnapshot(const QString& symbol, market_quote::BaseQuotData&& info);
    void storeSecurityInfo(const market_quote::SecurityInfo& info);
    void storeTicker(const QString& symbol, const QVariant& data);
    void storeTrade(const QString& symbol, const market_quote::TradeTickerItem& trade);
    void withFeed(const FeedCall& call);
    // Moves the centre's connections to `feed` (dropping the old worker's).
    void connectFeed(MarketDataThread* feed);
    // True for a direct call and for a record of the worker in use.
    bool fromCurrentFeed() const;
    void productRecordSteps(const ProducMaster::SeriesBaseInfo& record);
    void teardownOnThread();
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    QThread* m_thread = nullptr;
    QThread* m_homeThread = nullptr;
    QTimer* m_timer = nullptr;
    MarketDataManage* m_store = nullptr;
    QMap<QString, QDateTime> m_iceWait;
    int m_languageType = 0;
    std::atomic<bool> m_live{false};
    bool m_threadStuck = false;

    QPointer<MarketDataThread> m_fixedFeed;
    FeedAccess m_feedAccess;
    // The worker whose records are taken; compared with sender(), never called.
    const QObject* m_feedIdentity = nullptr;
    // The feed in use was reported down: its next connect is a reconnect.
    bool m_feedWasDown = false;
    QList<QMetaObject::Connection> m_feedConnections;
    std::shared_ptr<QuoteMailbox> m_mailbox; // of the worker in use
    QuoteMailbox::Batch m_batch;             // its room kept up to a working size
    QPointer<CTickDataSession> m_ticks;
    QPointer<CProducMasterSession> m_productMaster;
    QPointer<LocalDataManage> m_localData;
    std::function<QDateTime()> m_clock;
    MarketDataManage::Clock m_storeClock;
    int m_inactivityMs = 60000;
    int m_iceWaitMs = 2000;

    CFuzzyMatchingModule* m_fuzzy = nullptr;
    QuotListDataModel* m_quotList = nullptr;
    CQuoteStatusModel* m_quoteStatus = nullptr;
    COptionQuoteModel* m_optionQuote = nullptr;
    Quotation::CQuotationModel* m_quotation = nullptr;
    WatchListDataModel* m_watchList = nullptr;
    CSecuritiesDataModel* m_securities = nullptr;
    COrderDepthDataModel* m_orderDepth = nullptr;
};
