#pragma once
// Owner of every back-end session: customer-centre link, load balancer,
// trade gateway, quote feed, product master, k-line download server, ticks,
// chart bridge and notice poller. It creates them, starts their threads,
// opens the customer-centre link, takes the service addresses from the
// centre's login reply (or from the load balancer while the centre is
// unreachable), connects each session, switches market-data servers on a
// quote-source change (150002) after testing them, and stops everything in a
// fixed order within one overall bound, each stage with a minimum of its own.
//
// Threads: the manager lives on the GUI thread and has none of its own; its
// slots run there one at a time. The manager is the one owner of the quote
// feed in use: it is swapped during a quote-source change while other
// threads call it. A read-write lock guards it; the swap and every
// retirement of a feed take the write lock, and a call from another thread
// runs under the read lock (withMarketDataThread), so no feed is retired,
// and so freed on its thread, while a call is in it. The feed's status hook
// passes on only the state of the feed in use. Every getter is safe from
// any thread. Nothing here waits for a peer on the GUI thread: connections
// are made by the sessions on their own threads, address tests on a pool of
// three threads owned by the manager.
//
// The chart bridge lives in a higher library: it is made through a factory
// registered at start-up (setChartBridgeFactory); without one no bridge is
// made (logged) and the rest runs.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QString>
#include <QVariant>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "ChartBridge.h"
#include "LoadBalanceInfo.h"

class CCustomerCenterThread;
class CDuvSession;
class CHttpClient;
class CKlineFileDownloadServer;
class CLoadBalanceSession;
class CProducMasterSession;
class CSocketClient;
class CTickDataSession;
class MarketDataThread;
class QThread;
class QThreadPool;

class CSessionManagement : public QObject
{
    Q_OBJECT
public:
    static constexpr int kShutDownDeadlineMs = 10000;
    // What every shut-down stage gets even when an earlier one used up the
    // shared deadline; reserved out of that deadline for the stages to come.
    static constexpr int kShutDownStageMinimumMs = 300;
    static constexpr int kShutDownStages = 10;
    static constexpr int kTestConnectTimeoutMs = 10000;
    static constexpr int kFeedRetireWaitMs = 10000;
    static constexpr int kTestPoolThreads = 3;

    struct Options
    {
        // Addresses of the load balancer and the customer centre; used when
        // useConfig is false (tests, the sandbox), else read from BaseConfig.
        bool useConfig = true;
        QString loadBalanceIp;
        int loadBalancePort = 0;
        QString customerCenterIp;
        int customerCenterPort = 0;
        int customerCenterHttpPort = 0;
        // The overall bound of shutDown (at least stages x stage minimum).
        int shutDownDeadlineMs = kShutDownDeadlineMs;
        int shutDownStageMinimumMs = kShutDownStageMinimumMs;
        // Connect limit of an address test of a quote-source change.
        int testConnectTimeoutMs = kTestConnectTimeoutMs;
        // How long a change waits for the replaced quote feed to be destroyed.
        int feedRetireWaitMs = kFeedRetireWaitMs;
        // Makes every quote feed (the first and each test feed); plain
        // MarketDataThread objects when unset.
        std::function<MarketDataThread*()> feedFactory;
        // The product-master session to use (not owned); the process-wide
        // one when null.
        CProducMasterSession* productMaster = nullptr;
        // Notice poller's address and version; from BaseConfig when empty.
        QString noticeUrl;
        QString noticeVersion;
    };

    // The process-wide manager, created on first use (GUI thread, start-up)
    // from the configuration; never destroyed.
    static CSessionManagement* getInstance();

    CSessionManagement();
    explicit CSessionManagement(const Options& options, QObject* parent = nullptr);
    // shutDown, then frees every session whose threads ended.
    ~CSessionManagement() override;

    // Registered by the process entry (the chart library); tests register a
    // fake. A null factory removes it.
    static void setChartBridgeFactory(ChartBridgeFactory factory);

    void startUp();
    void connectCustomerCenter();
    // Stops every session in a fixed order within one overall bound; every
    // stage gets at least its minimum, so one slow stage cannot leave the
    // later ones no time (see the source). A worker still running is left in
    // memory and logged.
    // Afterwards nothing starts anything; a second call does nothing.
    // True when every thread ended.
    bool shutDown();

    CCustomerCenterThread* getCustomerCenterThread() const { return m_ccs; }
    CDuvSession* getDuvSession() const { return m_duv; }
    CHttpClient* getHttpClient() const { return m_http; }
    CKlineFileDownloadServer* getKlineFileDownloadServer() const { return m_kline; }
    CLoadBalanceSession* getLoadBalanceSession() const { return m_lb; }
    // The quote feed in use; changes with a quote-source change. On the GUI
    // thread it stays alive until control returns to the event loop (swaps
    // and retirements run there), enough to connect to it. Another thread
    // calls it through withMarketDataThread only.
    MarketDataThread* getMarketDataThread() const;
    // Runs `call` with the quote feed in use (null after shut-down) under the
    // feed lock: no feed is swapped out or retired until the call returns.
    // The call must not wait for the GUI thread. Any thread.
    void withMarketDataThread(const std::function<void(MarketDataThread*)>& call) const;
    CProducMasterSession* getProducMasterSession() const { return m_pms; }
    // The current chart bridge; null before the first accepted record or
    // without a factory.
    IChartBridge* getTVCommunicate() const;
    CTickDataSession* getTickDataSession() const { return m_tick; }

    // GUI thread: the accepted addresses, the number of records accepted,
    // whether a quote-source change is running.
    LoadBalanceInfo currentRecord() const { return m_current; }
    int connectServiceCount() const { return m_connectCount; }
    bool isQuoteChanging() const { return m_change.phase != QuoteChange::Phase::Idle; }

signals:
    void quoteChangeSignal(int type);
    // After every replacement of the chart bridge (null when none could be
    // made): chart pages move to the new one once it serves.
    void chartBridgeReplaced(IChartBridge* bridge);
    void quoteChangeFinishedSignal(int isAll);

public slots:
    void inConnectDuvStatusChangedSlot(bool bOk);
    void inConnectCCSStatusSlot(bool bOk);
    void inRecvLoadBalanceInfoSlot(QVariant varLoadBalanceInfo);
    void inQuoteChangeSlot(QVariant varLoadBalanceInfo);
    void inQuoteChangeThreadStartedSlot();
    void inQuoteChangeConnSignalSlot(bool ok);

    // Stops the current chart bridge and makes a new one (every service
    // connect does); public for the chart pages' tests.
    void replaceChartBridge();

private:
    void connectService(const LoadBalanceInfo& record);
    // Asks the load balancer for the addresses unless an exchange is already
    // asked and unanswered.
    void askLoadBalance();
    // A quote-source change (150002), on the GUI thread:
    //   Idle -> Testing: each part is equal (kept) or tested, the quote
    //     server by a test feed of its own, the others by an address test;
    //   Testing -> (every part has its outcome) the passed parts are stored
    //     in the record once and switched; a passed quote server makes the
    //     test feed the one in use and retires the old one in the same
    //     write-locked step -> RetiringOldFeed, until the old feed is gone
    //     (or feedRetireWaitMs), then type 0 is signalled;
    //   -> Idle: the outcome logged, and signalled when anything switched.
    // An accepted record or the shut-down abandons it in any phase. `seq`
    // moves with every start and abandonment: a late result of an earlier
    // change is recognised and dropped.
    struct QuoteChange
    {
        enum class Phase { Idle, Testing, RetiringOldFeed };
        enum class Outcome { Pending, Equal, Passed, Failed };
        enum Part { Quote = 0, KlineFast, KlineRealtime, HisTicker, PartCount };
        Phase phase = Phase::Idle;
        quint64 seq = 0;
        LoadBalanceInfo candidate;
        std::array<Outcome, PartCount> outcomes{};
        // The quote part's feed under test; the GUI thread's only.
        MarketDataThread* testFeed = nullptr;
        int count(Outcome outcome) const;
    };
    void setPartOutcome(int part, bool ok);
    void applyQuoteChange();
    void finishQuoteChange();
    void startAddressTest(int key, const QString& ip, int port);
    void onAddressTested(quint64 change, int key, bool ok);
    void onOldFeedGone(quint64 change, bool destroyed);
    // Ends a running change: its test feed retired, late results ignored.
    void abandonQuoteChange();
    MarketDataThread* makeFeed();
    // The first feed's thread is wired: a connect asked before goes out now.
    void onQuoteFeedStarted();
    // Under the write lock: stops a feed (its thread quits, the object
    // deletes itself) and keeps its thread to wait for at shut-down.
    void retireFeedLocked(MarketDataThread* feed);
    void setQuoteFeedLocked(MarketDataThread* feed);
    bool testConnect(const QString& ip, int port);

    Options m_options;
    QString m_loadBalanceIp;
    int m_loadBalancePort = 0;
    QString m_customerCenterIp;
    int m_customerCenterPort = 0;
    int m_customerCenterHttpPort = 0;
    int m_customerCenterState = 0;
    bool m_loadBalanceConnected = false;
    // An address exchange with the load balancer is asked and not yet
    // answered (see askLoadBalance).
    bool m_loadBalanceAsked = false;
    LoadBalanceInfo m_current;
    CTickDataSession* m_tick = nullptr;
    CDuvSession* m_duv = nullptr;
    CLoadBalanceSession* m_lb = nullptr;
    MarketDataThread* m_quoteFeed = nullptr;  // m_feedLock
    // The same, for the status hook's comparison only (never called through):
    // the hook runs on a client's event-loop thread, which a worker joins
    // while a caller holds the feed lock, so it takes no lock.
    std::atomic<MarketDataThread*> m_statusFeed{nullptr};
    CProducMasterSession* m_pms = nullptr;
    CKlineFileDownloadServer* m_kline = nullptr;
    IChartBridge* m_chart = nullptr;          // m_feedLock
    CCustomerCenterThread* m_ccs = nullptr;
    CHttpClient* m_http = nullptr;
    QuoteChange m_change;

    // The feed in use takes connectNns only once its thread is wired
    // (threadStarted); a record accepted earlier connects it then.
    bool m_quoteFeedReady = false;
    bool m_quoteFeedConnectPending = false;
    int m_connectCount = 0;
    bool m_started = false;
    bool m_shutDown = false;
    bool m_ended = true;
    // What ended in time at shut-down (only those are freed).
    QMap<QString, bool> m_stopped;
    QList<QPointer<QThread>> m_retiringThreads;

    QThreadPool* m_testPool = nullptr;
    // Socket clients of the address tests running now, shut down by shutDown.
    std::mutex m_testMutex;
    std::set<std::shared_ptr<CSocketClient>> m_testClients;
    bool m_testsCancelled = false;  // m_testMutex

    // Recursive: a direct receiver of the status hook may call the getter.
    mutable QReadWriteLock m_feedLock{QReadWriteLock::Recursive};
};
