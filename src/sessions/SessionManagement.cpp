/*
 * Owns the client's server sessions and drives them through start-up, connection, change of quote
 * source and shut-down. The customer centre is asked for an address record first, and the load
 * balancer when that connection fails. An accepted record reaches connectService(), which stores
 * it in m_current and reconnects what differs. A quote-source change is a numbered state machine
 * on the GUI thread: it tests each differing address, then applyQuoteChange() switches the parts
 * that passed. m_feedLock guards the quote feed and chart bridge pointers against other threads,
 * and shutDown() ends the stages in order under one time budget.
 */
#include "SessionManagement.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "BaseConfig.h"
#include "CHttpClient.h"
#include "CustomerCenterSession.h"
#include "CustomerCenterThread.h"
#include "CustomerReceiveSession.h"
#include "DuvSession.h"
#include "KlineFileDownloadServer.h"
#include "LoadBalanceSession.h"
#include "LogThread.h"
#include "MarketDataSession.h"
#include "MarketDataThread.h"
#include "ProducMasterSession.h"
#include "ReconnectTimer.h"
#include "SessionInfo.h"
#include "SocketClient.h"
#include "TickDataSession.h"

namespace {

// replaceChartBridge() copies the factory out under this mutex and calls the copy unlocked, so a
// factory may itself use the setter without a deadlock.
std::mutex g_factoryMutex;
ChartBridgeFactory g_chartBridgeFactory;

// The manager whose current feed the quote feed's status hook emits on.
std::mutex g_hookMutex;
// Read and written under g_hookMutex. The destructor clears it there, so a status report in
// progress ends before the manager's members go, and later reports see null.
CSessionManagement* g_hookOwner = nullptr;

QString nowMs()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

// The IPs are compared as text: two spellings of one host count as different and lead to a
// reconnect.
bool sameAddress(const QString& ipA, int portA, const QString& ipB, int portB)
{
    return ipA == ipB && portA == portB;
}

// An expired deadline gives 0. QDeadlineTimer reports -1 for one that never expires, which also
// becomes 0 here, so pass finite deadlines only.
int remaining(const QDeadlineTimer& deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

// The shut-down's time: one overall bound, out of which every stage still to
// come keeps its minimum. A stage that uses all it may leaves the later ones
// their minimum instead of nothing; the whole stays within
// max(overall, stages x minimum).
class StageBudget
{
public:
    // The budget is widened when the minimums need more: 1000 ms overall with 5 stages of at least
    // 300 ms becomes 1500 ms.
    StageBudget(int overallMs, int minimumMs, int stages)
        : m_overall(qMax<qint64>(overallMs, qint64(minimumMs) * stages)), m_minimumMs(qMax(0, minimumMs)), m_left(stages)
    {
    }
    // The deadline of the next stage.
    QDeadlineTimer next()
    {
        // With 10000 ms overall, a 500 ms minimum and 9 stages, the first stage may take 10000 - 8
        // x 500 = 6000 ms. If it uses all of that, 4000 ms remain, 7 x 500 are reserved, and the
        // second stage gets its 500.
        const qint64 reserve = qint64(m_minimumMs) * qMax(0, m_left - 1);
        m_left = qMax(0, m_left - 1);
        return QDeadlineTimer(qMax<qint64>(m_minimumMs, m_overall.remainingTime() - reserve));
    }

private:
    // Runs from construction, so time spent between the stages is charged as well.
    QDeadlineTimer m_overall;
    int m_minimumMs;
    int m_left;
};

// Indexed by part number, so the order must stay that of kPartAddresses.
const char* const kTestNames[] = {"quote", "kline fast", "kline realtime", "his ticker"};

// The address of each part of a quote-source change in a record, in part
// order (quote, k-line query, k-line real-time, history ticks).
struct PartAddress
{
    // Pointers to members let one loop compare, test and copy the same part in any record:
    // cand.*kPartAddresses[1].ip is cand.klineFastIp.
    QString LoadBalanceInfo::*ip;
    int LoadBalanceInfo::*port;
};
// The index must equal the part values of QuoteChange; a different order would test and switch the
// wrong server.
const PartAddress kPartAddresses[] = {
    {&LoadBalanceInfo::quoteIp, &LoadBalanceInfo::quotePort},
    {&LoadBalanceInfo::klineFastIp, &LoadBalanceInfo::klineFastPort},
    {&LoadBalanceInfo::klineRealtimeIp, &LoadBalanceInfo::klineRealtimePort},
    {&LoadBalanceInfo::hisTickerIp, &LoadBalanceInfo::hisTickerPort},
};
// Also indexed by part number; %1 takes the IP and %2 the port.
const char* const kEqualLines[] = {
    "[CSessionManagement] CCS QuoteChange(quote_ip:%1, quote_port:%2) is equal.",
    "[CSessionManagement] CCS QuoteChange(klinefast_ip:%1, klinefast_port:%2) is equal.",
    "[CSessionManagement] CCS QuoteChange(klinerealtime_ip:%1, klinerealtime_port:%2) is equal.",
    "[CSessionManagement] CCS QuoteChange(histicker_ip:%1, histicker_port:%2) is equal.",
};

} // namespace

CSessionManagement* CSessionManagement::getInstance()
{
    // First call on the GUI thread during start-up, before any worker runs.
    static CSessionManagement* instance = new CSessionManagement();
    // The object is not destroyed at program exit, so an orderly end needs an explicit call of
    // shutDown().
    return instance;
}

// Takes effect when the next bridge is made; a bridge already in use stays.
void CSessionManagement::setChartBridgeFactory(ChartBridgeFactory factory)
{
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    g_chartBridgeFactory = std::move(factory);
}

CSessionManagement::CSessionManagement() : CSessionManagement(Options(), nullptr) {}

// Creates and wires the sessions. The wiring comes before startUp(), so that the workers' first
// signals find their slots connected.
CSessionManagement::CSessionManagement(const Options& options, QObject* parent)
    : QObject(parent)
    , m_options(options)
{
    if (m_options.useConfig) {
        BaseConfig* config = BaseConfig::instance();
        m_loadBalanceIp = config->getLoadBalanceIp();
        m_loadBalancePort = config->getLoadBalancePort();
        m_customerCenterIp = config->getCustomerCenterIp();
        m_customerCenterPort = config->getCustomerCenterPort();
        m_customerCenterHttpPort = config->getCustomerCenterHttpPort();
    } else {
        m_loadBalanceIp = m_options.loadBalanceIp;
        m_loadBalancePort = m_options.loadBalancePort;
        m_customerCenterIp = m_options.customerCenterIp;
        m_customerCenterPort = m_options.customerCenterPort;
        m_customerCenterHttpPort = m_options.customerCenterHttpPort;
    }

    m_ccs = new CCustomerCenterThread();
    CCustomerCenterSession* session = m_ccs->getSession();
    // The centre and the balancer deliver their records to the same slot, which tells them apart
    // by sender().
    connect(session, &CCustomerCenterSession::outLoadBalanceInfoSignal, this,
            &CSessionManagement::inRecvLoadBalanceInfoSlot);
    connect(session, &CCustomerCenterSession::outConnectStatusSignal, this, &CSessionManagement::inConnectCCSStatusSlot);
    connect(session, &CCustomerCenterSession::outQuoteChangeSignal, this, &CSessionManagement::inQuoteChangeSlot);

    m_lb = new CLoadBalanceSession();
    m_lb->setServerAddress(m_loadBalanceIp, m_loadBalancePort);
    connect(m_lb, &CLoadBalanceSession::outConnectLoadBalanceStatusChangedSignal, this,
            &CSessionManagement::inConnectDuvStatusChangedSlot);
    connect(m_lb, &CLoadBalanceSession::outRecvLoadBalanceInfoSignal, this,
            &CSessionManagement::inRecvLoadBalanceInfoSlot);

    m_duv = new CDuvSession();
    setQuoteFeedLocked(makeFeed());  // no other thread runs yet
    // The first connectNns() waits for this signal; a record accepted earlier only sets
    // m_quoteFeedConnectPending.
    connect(m_quoteFeed, &MarketDataThread::threadStarted, this, &CSessionManagement::onQuoteFeedStarted);
    // Either handed in by the options or the shared instance. The manager stops it but does not
    // own it, so the destructor leaves it alone.
    m_pms = m_options.productMaster ? m_options.productMaster : CProducMasterSession::getInstance();
    m_kline = new CKlineFileDownloadServer();
    m_tick = new CTickDataSession();
    if (m_options.useConfig || m_options.noticeUrl.isEmpty())
        m_http = m_options.useConfig ? new CHttpClient() : new CHttpClient(QString(), m_options.noticeVersion);
    else
        m_http = new CHttpClient(m_options.noticeUrl, m_options.noticeVersion);

    // A pool of its own lets shutDown() wait for the address tests alone and not for unrelated
    // work in the global pool.
    m_testPool = new QThreadPool();
    m_testPool->setMaxThreadCount(kTestPoolThreads);

    // Only the feed in use reports the quote server's state: a candidate
    // failing its test, or an old feed closing as it retires, must not show
    // the live feed down. The reporting worker is alive during the call.
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        g_hookOwner = this;
    }
    MarketDataSession::setStatusEmitter([](MarketDataThread* worker, bool connected) {
        // Held across the emit so that the manager cannot be destroyed meanwhile. std::mutex is
        // not recursive: a directly connected slot must not report a status through this hook
        // again.
        std::lock_guard<std::mutex> lock(g_hookMutex);
        // m_statusFeed is the copy kept by setQuoteFeedLocked(). Reading it needs no m_feedLock,
        // which the GUI thread may be holding for writing while it retires a feed.
        if (!g_hookOwner || !worker || worker != g_hookOwner->m_statusFeed.load())
            return;
        emit worker->quoteServerStatusChange_signal(connected);
    });
}

CSessionManagement::~CSessionManagement()
{
    // Returns at once with the earlier result if the shut-down has already run; m_stopped then
    // still holds the outcome of each stage.
    shutDown();
    {
        // Waits for a report in progress. The hook is removed only while it is still this
        // manager's, as one constructed later has taken it over.
        std::lock_guard<std::mutex> lock(g_hookMutex);
        if (g_hookOwner == this) {
            g_hookOwner = nullptr;
            MarketDataSession::setStatusEmitter(nullptr);
        }
    }
    // Only what ended in time is freed: a running thread keeps its object.
    if (m_stopped.value(QStringLiteral("loadbalancer")))
        delete m_lb;
    // The names must match those shutDown() records. value() gives false for a name never
    // recorded, so the object is then kept.
    if (m_stopped.value(QStringLiteral("gateway")))
        delete m_duv;
    if (m_stopped.value(QStringLiteral("kline")))
        delete m_kline;
    if (m_stopped.value(QStringLiteral("ticks")))
        delete m_tick;
    if (m_stopped.value(QStringLiteral("customercentre")))
        delete m_ccs;
    if (m_stopped.value(QStringLiteral("notices")))
        delete m_http;
    // The destructor of QThreadPool waits for its tasks without a limit, so a pool with a test
    // still running is not deleted.
    if (m_stopped.value(QStringLiteral("testpool")))
        delete m_testPool;
}

// Serves both the first feed and the test feed of a change; the caller wires and starts the
// result.
MarketDataThread* CSessionManagement::makeFeed()
{
    return m_options.feedFactory ? m_options.feedFactory() : new MarketDataThread();
}

void CSessionManagement::onQuoteFeedStarted()
{
    if (m_shutDown)
        return;
    QReadLocker lock(&m_feedLock);
    // A start signal from a feed that is no longer in use must not mark its successor ready.
    if (!m_quoteFeed || sender() != m_quoteFeed)
        return;
    m_quoteFeedReady = true;
    // The address comes from m_current, so several records accepted before the thread started lead
    // to one connect, to the newest address.
    if (m_quoteFeedConnectPending) {
        m_quoteFeedConnectPending = false;
        m_quoteFeed->connectNns(m_current.quoteIp, m_current.quotePort);
    }
}

// The lock covers only the reading of the pointer, and the feed may be swapped out after the
// return. Use withMarketDataThread() where the feed must stay in place for the length of a call.
MarketDataThread* CSessionManagement::getMarketDataThread() const
{
    QReadLocker lock(&m_feedLock);
    return m_quoteFeed;
}

// Holds the read lock while the call runs, so a swap or a retirement waits for it. Keep the call
// short, and never let it lead to a write lock on the same thread: that would deadlock. The
// pointer passed is null after the shut-down.
void CSessionManagement::withMarketDataThread(const std::function<void(MarketDataThread*)>& call) const
{
    QReadLocker lock(&m_feedLock);
    call(m_quoteFeed);
}

// The caller holds m_feedLock for writing. Feed and status copy are changed together, so that
// reports of the former feed are dropped from here on.
void CSessionManagement::setQuoteFeedLocked(MarketDataThread* feed)
{
    m_quoteFeed = feed;
    m_statusFeed.store(feed);
}

// Null until a record has been accepted, while a bridge is being replaced, when no factory gave
// one, and after the shut-down.
IChartBridge* CSessionManagement::getTVCommunicate() const
{
    QReadLocker lock(&m_feedLock);
    return m_chart;
}

void CSessionManagement::startUp()
{
    // A second call does nothing, and a manager that was shut down is not started again.
    if (m_started || m_shutDown)
        return;
    m_started = true;
    m_ended = false;
    m_ccs->startUp();
    m_lb->startUp();
    m_duv->startUp();
    {
        QReadLocker lock(&m_feedLock);
        m_quoteFeed->startUp();
    }
    m_pms->startUp();
    m_kline->startUp();
    m_tick->startUp();
}

void CSessionManagement::connectCustomerCenter()
{
    if (m_shutDown)
        return;
    // The outcome comes back through inConnectCCSStatusSlot(), whose failure branch turns to the
    // load balancer.
    emit m_ccs->getSession()->inConnectCCSSignal(m_customerCenterIp, m_customerCenterPort, m_customerCenterHttpPort);
}

void CSessionManagement::inConnectCCSStatusSlot(bool bOk)
{
    if (m_shutDown)
        return;
    // 2 is connected and 1 is failed. The balancer's slot asks for addresses only at 1, so a
    // balancer that connects early does not overtake the centre.
    m_customerCenterState = bOk ? 2 : 1;
    if (bOk) {
        m_ccs->getReceiveSession()->startUp();
        return;
    }
    // With a record already accepted, losing the centre needs no new addresses and the sessions
    // stay where they are.
    if (!m_current.valid)
        askLoadBalance();
}

// The constructor connects this to m_lb, so bOk is the state of the load balancer's connection.
void CSessionManagement::inConnectDuvStatusChangedSlot(bool bOk)
{
    if (m_shutDown)
        return;
    m_loadBalanceConnected = bOk;
    if (!bOk) {
        // The exchange failed (or never began): the reconnection's success
        // asks again.
        m_loadBalanceAsked = false;
        emit m_lb->inReconnectionLoadBalanceSignal();
        return;
    }
    if (m_customerCenterState == 1 && !m_current.valid)
        askLoadBalance();
}

void CSessionManagement::askLoadBalance()
{
    // The centre's failure and the balancer's connect both ask, in either
    // order (under load the connect is often reported last): a second
    // exchange would bring the same addresses as a second record.
    if (m_loadBalanceAsked)
        return;
    // Cleared by the balancer's answer or by a failed connection, so one request at a time is
    // outstanding.
    m_loadBalanceAsked = true;
    emit m_lb->inGetDataFromLoadBalanceSignal();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] Get addr from Load Balance"));
}

void CSessionManagement::inRecvLoadBalanceInfoSlot(QVariant varLoadBalanceInfo)
{
    if (m_shutDown)
        return;
    // Cleared before the record is checked, so that an unusable answer does not block the next
    // request.
    if (sender() == m_lb)
        m_loadBalanceAsked = false;
    if (!varLoadBalanceInfo.canConvert<LoadBalanceInfo>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSessionManagement] Failed to convert LoadBalanceInfo parameters"));
        return;
    }
    const LoadBalanceInfo record = varLoadBalanceInfo.value<LoadBalanceInfo>();
    if (!record.valid) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSessionManagement] LoadBalanceInfo parameter error"));
        return;
    }
    // sender() is null when the slot is called directly and not by a signal.
    const QString from = sender() ? sender()->objectName() : QString();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] LoadBalanceInfo data comes from %1 object").arg(from));
    connectService(record);
}

void CSessionManagement::connectService(const LoadBalanceInfo& record)
{
    ++m_connectCount;
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] init all service times(%1)").arg(m_connectCount));

    // A record accepted during a quote-source change replaces what the
    // change was testing against: the change ends here.
    if (isQuoteChanging())
        abandonQuoteChange();

    // Copied before m_current is overwritten, as the comparisons below need the old addresses. On
    // the first record previous.valid is false and every session is connected.
    const LoadBalanceInfo previous = m_current;
    const bool first = !previous.valid;
    m_current = record;
    // Stored first: the chart bridge reads its k-line addresses from it.
    CSessionInfo::instance()->setServerInfo(m_current);

    // A second record reconnects only the sessions whose addresses changed:
    // a reconnect re-subscribes every topic or restarts a feed for nothing.
    if (first || !sameAddress(previous.duvIp, previous.duvPort, record.duvIp, record.duvPort))
        m_duv->connectDuv(record.duvIp, record.duvPort);
    if (first || !sameAddress(previous.productMasterIp, previous.productMasterPort, record.productMasterIp,
                              record.productMasterPort))
        m_pms->setIpPort(record.productMasterIp, record.productMasterPort);
    if (first || !sameAddress(previous.quoteIp, previous.quotePort, record.quoteIp, record.quotePort)) {
        if (m_quoteFeedReady) {
            QReadLocker lock(&m_feedLock);
            m_quoteFeed->connectNns(record.quoteIp, record.quotePort);
        } else {
            m_quoteFeedConnectPending = true;
        }
    }
    // The server takes the whole record, so a change in either address, or in both, sends one
    // request.
    if (first || !sameAddress(previous.klineFileIp, previous.klineFilePort, record.klineFileIp, record.klineFilePort)
        || !sameAddress(previous.klineSlowIp, previous.klineSlowPort, record.klineSlowIp, record.klineSlowPort))
        emit m_kline->inConnectServerSignal(QVariant::fromValue(record));
    // The bridge depends on three addresses and the mode. The null check lets even an identical
    // record create it, for instance when no factory was registered the first time.
    if (first || !sameAddress(previous.klineFastIp, previous.klineFastPort, record.klineFastIp, record.klineFastPort)
        || !sameAddress(previous.klineSlowIp, previous.klineSlowPort, record.klineSlowIp, record.klineSlowPort)
        || !sameAddress(previous.klineRealtimeIp, previous.klineRealtimePort, record.klineRealtimeIp,
                        record.klineRealtimePort)
        || previous.mode != record.mode || !getTVCommunicate())
        replaceChartBridge();
    // The real-time ticks use the same address as the real-time k-lines, so one change moves both.
    if (first || !sameAddress(previous.klineRealtimeIp, previous.klineRealtimePort, record.klineRealtimeIp,
                              record.klineRealtimePort))
        m_tick->connectSubServer(record.klineRealtimeIp, record.klineRealtimePort);
    if (first || !sameAddress(previous.hisTickerIp, previous.hisTickerPort, record.hisTickerIp, record.hisTickerPort))
        m_tick->connectQueryServer(record.hisTickerIp, record.hisTickerPort);
}

void CSessionManagement::replaceChartBridge()
{
    IChartBridge* old = nullptr;
    {
        // Taken out under the write lock first, so that no other thread can fetch the old bridge
        // once it is being ended.
        QWriteLocker lock(&m_feedLock);
        old = m_chart;
        m_chart = nullptr;
    }
    if (old) {
        // No wait: a page request in progress must not hold up the connect.
        // A bridge still ending frees itself once its thread has let go.
        if (old->shutDown(0))
            old->deleteLater();
        else
            LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] old chart bridge ends on its own"));
    }
    ChartBridgeFactory factory;
    {
        std::lock_guard<std::mutex> lock(g_factoryMutex);
        factory = g_chartBridgeFactory;
    }
    IChartBridge* bridge = factory ? factory() : nullptr;
    if (!bridge) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] no chart bridge factory registered, no chart bridge"));
        // Listeners are told of the null as well, since the bridge they may still hold has been
        // shut down.
        emit chartBridgeReplaced(nullptr);
        return;
    }
    {
        QWriteLocker lock(&m_feedLock);
        m_chart = bridge;
    }
    // Called after the lock is released: code run by startUp() may call getTVCommunicate(), whose
    // read lock would deadlock under a write lock of the same thread.
    bridge->startUp();
    emit chartBridgeReplaced(bridge);
}

// ---- quote-source change ----

void CSessionManagement::inQuoteChangeSlot(QVariant varLoadBalanceInfo)
{
    if (m_shutDown)
        return;
    if (!varLoadBalanceInfo.canConvert<LoadBalanceInfo>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSessionManagement] Failed to convert LoadBalanceInfo parameters"));
        return;
    }
    const LoadBalanceInfo incoming = varLoadBalanceInfo.value<LoadBalanceInfo>();
    // Nothing to compare against before a record was accepted.
    if (!m_current.valid) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] tv not inited, ignore this QuoteChange msg"));
        return;
    }
    if (isQuoteChanging()) {
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[CSessionManagement] quote changing now. so ignore this quote change: mode(%1) "
                                "quote(%2:%3) klineFast(%4:%5) klineSub(%6:%7) hisTicker(%8:%9) deviceid(%10) "
                                "platform(%11) version(%12).")
                     .arg(QString::number(incoming.mode), incoming.quoteIp, QString::number(incoming.quotePort),
                          incoming.klineFastIp, QString::number(incoming.klineFastPort), incoming.klineRealtimeIp,
                          QString::number(incoming.klineRealtimePort), incoming.hisTickerIp,
                          QString::number(incoming.hisTickerPort))
                     .arg(incoming.deviceId, incoming.platform, incoming.version));
        return;
    }
    // The new number makes everything left of an earlier change stale: a test result or timer that
    // carries the old one is ignored.
    ++m_change.seq;
    m_change.phase = QuoteChange::Phase::Testing;
    m_change.candidate = incoming;
    // The change is applied once no part is Pending any more, so each part must end as Equal,
    // Passed or Failed.
    m_change.outcomes.fill(QuoteChange::Outcome::Pending);
    const LoadBalanceInfo& cand = m_change.candidate;

    // The quote server last: the others' tests run on the pool meanwhile.
    for (int part : {int(QuoteChange::KlineFast), int(QuoteChange::KlineRealtime), int(QuoteChange::HisTicker),
                     int(QuoteChange::Quote)}) {
        const QString& ip = cand.*kPartAddresses[part].ip;
        const int port = cand.*kPartAddresses[part].port;
        // An equal part is neither tested nor reconnected. If only the history tick address
        // differs, three parts become Equal and a single test runs.
        if (sameAddress(ip, port, m_current.*kPartAddresses[part].ip, m_current.*kPartAddresses[part].port)) {
            LOG_INFO(LogModule::SESSION, QString::fromLatin1(kEqualLines[part]).arg(ip, QString::number(port)));
            m_change.outcomes[size_t(part)] = QuoteChange::Outcome::Equal;
        } else if (part != QuoteChange::Quote) {
            startAddressTest(part, ip, port);
        }
    }
    if (m_change.outcomes[QuoteChange::Quote] == QuoteChange::Outcome::Equal) {
        // With all parts equal no result will arrive to carry the change on, so it is completed
        // here. Otherwise the last onAddressTested() does it.
        if (m_change.count(QuoteChange::Outcome::Pending) == 0)
            applyQuoteChange();
        return;
    }
    // The quote server is tested by a feed of its own, which becomes the one
    // in use when it connects.
    MarketDataThread* feed = makeFeed();
    // Set before startUp(), because both slots compare sender() with it.
    m_change.testFeed = feed;
    connect(feed, &MarketDataThread::threadStarted, this, &CSessionManagement::inQuoteChangeThreadStartedSlot);
    connect(feed, &MarketDataThread::connectQuoteSignal, this, &CSessionManagement::inQuoteChangeConnSignalSlot);
    feed->startUp();
}

int CSessionManagement::QuoteChange::count(Outcome outcome) const
{
    return int(std::count(outcomes.cbegin(), outcomes.cend(), outcome));
}

// Runs on a pool thread and blocks there until the connect succeeds, fails or times out.
// Registering the client lets shutDown() wake it from the GUI thread.
bool CSessionManagement::testConnect(const QString& ip, int port)
{
    // The cast to quint16 below would wrap a larger number: 65616 would become port 80.
    if (port <= 0 || port > 65535)
        return false;
    auto client = std::make_shared<CSocketClient>();
    client->setConnectTimeout(m_options.testConnectTimeoutMs);
    {
        std::lock_guard<std::mutex> lock(m_testMutex);
        // Flag and set are handled under one lock: either this test sees the cancellation, or
        // shutDown() finds its client in the set.
        if (m_testsCancelled)
            return false;
        m_testClients.insert(client);
    }
    // Made without the lock, which would otherwise hold up the other tests and the wake-up in
    // shutDown() for the whole connect.
    const bool ok = client->connectServer(ip, quint16(port));
    client->closeSocket();
    std::lock_guard<std::mutex> lock(m_testMutex);
    // Needs the lock because shutDown() may be walking the set at this moment.
    m_testClients.erase(client);
    return ok;
}

void CSessionManagement::startAddressTest(int key, const QString& ip, int port)
{
    const quint64 change = m_change.seq;
    // The address is captured by value: the candidate may be replaced by a later change while this
    // task still waits in the pool.
    m_testPool->start([this, change, key, ip, port] {
        const bool ok = testConnect(ip, port);
        // Queued to the GUI thread; dropped if the manager is gone (it waits
        // for this pool before it goes).
        QMetaObject::invokeMethod(
            this, [this, change, key, ok] { onAddressTested(change, key, ok); }, Qt::QueuedConnection);
    });
}

void CSessionManagement::onAddressTested(quint64 change, int key, bool ok)
{
    if (change != m_change.seq || m_change.phase != QuoteChange::Phase::Testing || m_shutDown)
        return;  // a result of a change that was ended meanwhile
    // The matching number guarantees that the candidate is still the one that was tested.
    const LoadBalanceInfo& cand = m_change.candidate;
    const QString& ip = cand.*kPartAddresses[key].ip;
    const int port = cand.*kPartAddresses[key].port;
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] test connect %1(ip:%2 port:%3) %4")
                                     .arg(QString::fromLatin1(kTestNames[key]), ip, QString::number(port),
                                          ok ? QStringLiteral("success.") : QStringLiteral("failed.")));
    setPartOutcome(key, ok);
}

void CSessionManagement::inQuoteChangeThreadStartedSlot()
{
    // A start signal from a test feed already given up is ignored.
    if (m_change.testFeed && sender() == m_change.testFeed)
        m_change.testFeed->connectNns(m_change.candidate.quoteIp, m_change.candidate.quotePort);
}

void CSessionManagement::inQuoteChangeConnSignalSlot(bool ok)
{
    if (m_shutDown || m_change.phase != QuoteChange::Phase::Testing || !m_change.testFeed
        || sender() != m_change.testFeed)
        return;
    // Only the first answer counts.
    disconnect(m_change.testFeed, nullptr, this, nullptr);
    const LoadBalanceInfo& cand = m_change.candidate;
    if (ok) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] test connect quote(ip:%1 port:%2 mode:%3) success.")
                                         .arg(cand.quoteIp, QString::number(cand.quotePort), QString::number(cand.mode)));
    } else {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSessionManagement] test connect quote(ip:%1 port:%2 mode:%3) failed.")
                                          .arg(cand.quoteIp, QString::number(cand.quotePort), QString::number(cand.mode)));
        QWriteLocker lock(&m_feedLock);
        // The failed feed was never the one in use, so the quote service goes on undisturbed.
        retireFeedLocked(m_change.testFeed);
        m_change.testFeed = nullptr;
    }
    // After a success the feed stays connected in testFeed until applyQuoteChange() puts it in
    // use, as other parts may still be under test.
    setPartOutcome(QuoteChange::Quote, ok);
}

void CSessionManagement::setPartOutcome(int part, bool ok)
{
    m_change.outcomes[size_t(part)] = ok ? QuoteChange::Outcome::Passed : QuoteChange::Outcome::Failed;
    // Whichever part reports last applies the change, so the tests may end in any order.
    if (m_change.count(QuoteChange::Outcome::Pending) == 0)
        applyQuoteChange();
}

// Switches the parts that passed and leaves the failed ones on their present servers. A switched
// quote server completes later, in onOldFeedGone(); without one the change finishes here.
void CSessionManagement::applyQuoteChange()
{
    using Outcome = QuoteChange::Outcome;
    const auto passed = [this](int part) { return m_change.outcomes[size_t(part)] == Outcome::Passed; };
    const LoadBalanceInfo& cand = m_change.candidate;

    // The record once, before the first signal: a listener reading the
    // stored record (the chart provider, on its own thread) sees the new
    // servers and mode.
    if (m_change.count(Outcome::Passed) > 0) {
        for (int part = 0; part < QuoteChange::PartCount; ++part) {
            if (passed(part)) {
                // A failed part keeps its old address in m_current, so the next change is compared
                // with what is really in use.
                m_current.*kPartAddresses[part].ip = cand.*kPartAddresses[part].ip;
                m_current.*kPartAddresses[part].port = cand.*kPartAddresses[part].port;
            }
        }
        // One passed part is enough to take over the mode and the client fields, even if others
        // failed.
        m_current.mode = cand.mode;
        m_current.deviceId = cand.deviceId;
        m_current.platform = cand.platform;
        m_current.version = cand.version;
        CSessionInfo::instance()->setServerInfo(m_current);
    }

    // Kept for comparison after each emit: a slot may accept a new record, and
    // abandonQuoteChange() then raises m_change.seq.
    const quint64 change = m_change.seq;
    if (passed(QuoteChange::Quote)) {
        // One step under the write lock: from here every call reaches the
        // tested feed, and the old one is retired with no call in it.
        MarketDataThread* old = nullptr;
        {
            QWriteLocker lock(&m_feedLock);
            old = m_quoteFeed;
            setQuoteFeedLocked(m_change.testFeed);
            // Cleared so that abandonQuoteChange() cannot retire the feed now in use.
            m_change.testFeed = nullptr;
            // Must come before the connect below: it removes every connection from the old feed to
            // this object and would take the destroyed one with it.
            disconnect(old, nullptr, this, nullptr);
            // Queued because retireFeedLocked() may delete the feed at once, under the write lock.
            // onOldFeedGone() then still runs later, without the lock and with the phase already
            // set.
            connect(old, &QObject::destroyed, this, [this, change] { onOldFeedGone(change, true); },
                    Qt::QueuedConnection);
            LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] destory market data session begin time:%1").arg(nowMs()));
            retireFeedLocked(old);
        }
        // The tested feed is wired and connected already.
        m_quoteFeedReady = true;
        m_quoteFeedConnectPending = false;
        m_change.phase = QuoteChange::Phase::RetiringOldFeed;
        // Destruction and this timer both lead to onOldFeedGone(). The first to arrive finishes
        // the change, and the phase then turns the other away.
        QTimer::singleShot(m_options.feedRetireWaitMs, this, [this, change] { onOldFeedGone(change, false); });
    }
    IChartBridge* bridge = getTVCommunicate();
    if (passed(QuoteChange::KlineFast)) {
        if (bridge)
            bridge->switchConnection(0, m_current.klineFastIp, m_current.klineFastPort);
        // The signal's numbers are 1 for k-line query, 2 for k-line real-time and 3 for history
        // ticks; 0, the quote server, is sent by onOldFeedGone(). The bridge numbers its
        // connections differently: 0 for query, 2 for real-time.
        emit quoteChangeSignal(1);
        if (change != m_change.seq)
            return;  // a listener ended the change (a record accepted)
    }
    if (passed(QuoteChange::KlineRealtime)) {
        if (bridge)
            bridge->switchConnection(2, m_current.klineRealtimeIp, m_current.klineRealtimePort);
        m_tick->connectSubServer(m_current.klineRealtimeIp, m_current.klineRealtimePort);
        emit quoteChangeSignal(2);
        if (change != m_change.seq)
            return;
    }
    if (passed(QuoteChange::HisTicker)) {
        m_tick->connectQueryServer(m_current.hisTickerIp, m_current.hisTickerPort);
        emit quoteChangeSignal(3);
        if (change != m_change.seq)
            return;
    }
    // Still Testing means that the quote server was not switched, so there is no old feed to wait
    // for.
    if (m_change.phase == QuoteChange::Phase::Testing)
        finishQuoteChange();
}

void CSessionManagement::onOldFeedGone(quint64 change, bool destroyed)
{
    if (change != m_change.seq || m_change.phase != QuoteChange::Phase::RetiringOldFeed || m_shutDown)
        return;
    if (destroyed) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] destory market data session end time:%1").arg(nowMs()));
    } else {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CSessionManagement] old market data session not destroyed within %1 ms, quote change goes on")
                      .arg(m_options.feedRetireWaitMs));
    }
    // Sent after a timeout too: the new feed has been in use since the swap, and an old one slow
    // to end does not hold up the listeners.
    emit quoteChangeSignal(0);
    if (change != m_change.seq)
        return;
    finishQuoteChange();
}

void CSessionManagement::finishQuoteChange()
{
    using Outcome = QuoteChange::Outcome;
    // Set before the signal below, so that its listeners find the change already over.
    m_change.phase = QuoteChange::Phase::Idle;
    const int equal = m_change.count(Outcome::Equal);
    const int switched = m_change.count(Outcome::Passed);
    const int failed = m_change.count(Outcome::Failed);
    if (equal == QuoteChange::PartCount) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] receive quote change but do nothing. because all connections are equal."));
        return;
    }
    if (failed == QuoteChange::PartCount) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] receive quote change but do nothing. because all connections test failed."));
        return;
    }
    if (switched > 0) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] receive quote change. %1 connections have been changed.")
                                         .arg(failed == 0 ? QStringLiteral("all") : QStringLiteral("some")));
        // Equal parts do not count against success: three equal and one passed give 1, while two
        // equal, one passed and one failed give 0.
        emit quoteChangeFinishedSignal(failed == 0 ? 1 : 0);
        return;
    }
    // Reached when nothing was switched and the parts are a mix of equal and failed; no finished
    // signal is sent.
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CSessionManagement] receive quote change but do nothing. because some connections test failed."));
}

void CSessionManagement::abandonQuoteChange()
{
    // Address tests already in the pool run on, but the raised number makes onAddressTested() drop
    // their results.
    ++m_change.seq;
    m_change.phase = QuoteChange::Phase::Idle;
    // A feed swapped out is retiring already (and may be gone): nothing to do.
    if (m_change.testFeed) {
        disconnect(m_change.testFeed, nullptr, this, nullptr);
        QWriteLocker lock(&m_feedLock);
        retireFeedLocked(m_change.testFeed);
        m_change.testFeed = nullptr;
    }
}

// The caller holds m_feedLock for writing, so no withMarketDataThread() call is using the feed.
// Its running thread is asked to end and is not waited for here.
void CSessionManagement::retireFeedLocked(MarketDataThread* feed)
{
    if (!feed)
        return;
    QThread* thread = feed->thread_();
    for (const QPointer<QThread>& t : std::as_const(m_retiringThreads)) {
        if (t == thread)
            return;  // retired before
    }
    if (thread && thread->isRunning()) {
        // Listed so that shutDown() can wait for it. The QPointer turns null if the thread object
        // is deleted first, which counts as ended there.
        m_retiringThreads.append(QPointer<QThread>(thread));
        feed->retire();
    } else {
        delete feed;  // never started: nothing runs in it
    }
}

// ---- shut-down ----

bool CSessionManagement::shutDown()
{
    if (m_shutDown)
        return m_ended;
    // Set before any stage, because the slots check it: signals that arrive from now on start no
    // new work.
    m_shutDown = true;
    RuntimeLogger timer(LogModule::SESSION, QStringLiteral("[CSessionManagement] shutDown thread"));
    StageBudget budget(m_options.shutDownDeadlineMs, m_options.shutDownStageMinimumMs, kShutDownStages);
    // Notes each stage's outcome for the destructor. A stage that overruns is logged and left
    // running, never killed.
    const auto stopped = [this](const char* name, bool ended) {
        m_stopped[QString::fromLatin1(name)] = ended;
        if (!ended)
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CSessionManagement] %1 still running after the shut-down deadline: left in memory")
                          .arg(QString::fromLatin1(name)));
        return ended;
    };
    bool all = true;

    // Consumers before producers; the trading links last (the close
    // sequence's logout and log upload still use them).
    // 1. Chart bridge.
    IChartBridge* bridge = nullptr;
    {
        QWriteLocker lock(&m_feedLock);
        bridge = m_chart;
        m_chart = nullptr;
    }
    // Taken even without a bridge, so that the count of stages stays right and no time is reserved
    // for one already passed.
    const QDeadlineTimer chartStage = budget.next();
    if (bridge) {
        const bool ended = bridge->shutDown(remaining(chartStage));
        if (ended)
            bridge->deleteLater();
        // The &= evaluates its right side even when all is already false, so one late stage does
        // not keep the following ones from being stopped.
        all &= stopped("chartbridge", ended);
    }
    // 2. K-line download server.
    all &= stopped("kline", m_kline->shutDown(remaining(budget.next())));
    // 3. Ticks.
    all &= stopped("ticks", m_tick->shutDown(remaining(budget.next())));
    // 4. Quote feeds: the one in use, a test feed, those retiring; a running
    // change is abandoned and its address tests are woken.
    abandonQuoteChange();
    {
        std::lock_guard<std::mutex> lock(m_testMutex);
        // The flag keeps tests still queued in the pool from connecting, and shutdownSocket()
        // wakes those already blocked in a connect.
        m_testsCancelled = true;
        for (const auto& client : m_testClients)
            client->shutdownSocket();
    }
    {
        QWriteLocker lock(&m_feedLock);
        retireFeedLocked(m_quoteFeed);
        setQuoteFeedLocked(nullptr);
    }
    // One deadline for all the feeds: each wait uses what the ones before it left, so several slow
    // threads cannot multiply the stage's time.
    const QDeadlineTimer feedStage = budget.next();
    bool feedsEnded = true;
    for (const QPointer<QThread>& t : std::as_const(m_retiringThreads)) {
        // A null pointer means that the thread object is gone already and needs no wait.
        if (t && !t->wait(feedStage))
            feedsEnded = false;
    }
    all &= stopped("quotefeed", feedsEnded);
    // The tasks use this object, so they must end before it goes. Taking next() only as the stage
    // begins passes unused time of earlier stages on.
    all &= stopped("testpool", m_testPool->waitForDone(remaining(budget.next())));
    // 5. Product master.
    all &= stopped("productmaster", m_pms->stop(remaining(budget.next())));
    // 6. Notices.
    all &= stopped("notices", m_http->shutDown(remaining(budget.next())));
    // 7. Gateway.
    all &= stopped("gateway", m_duv->shutDown(remaining(budget.next())));
    // 8. Load balancer.
    all &= stopped("loadbalancer", m_lb->shutDown(remaining(budget.next())));
    // 9. Customer centre.
    all &= stopped("customercentre", m_ccs->shutDown(remaining(budget.next())));
    // Kept so that a repeated call, such as the destructor's, returns the same answer without
    // waiting again.
    m_ended = all;
    return all;
}
