/*
 * Answers a price chart's requests for configuration, time, symbol details and bars, and keeps
 * recent bars per resolution and symbol in a cache. onHistory splits a range at a boundary time:
 * older bars come from the local database or the slow query service, newer ones from the cache or
 * the fast service. Pushed bars and trades are folded into that cache under m_pMutex, and a
 * refresh notice reloads parts of it. A socket monitor reports the state of the push link, which
 * decides when the cache is dropped or the ZeroMQ context rebuilt. init has to run before history,
 * subscriptions or quotes are handled, because it creates the mutex, the cache, the clients and
 * the context.
 */
#include "TradingViewInterface.h"

#include <QJsonArray>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>

#include <zmq.h>

#include "ChartResolution.h"
#include "ExchangeRules.h"
#include "KLineSubClient.h"
#include "KlineQueryClient.h"
#include "LogModule.h"
#include "LogThread.h"
#include "RightsHelpers.h"
#include "SessionInfo.h"
#include "SessionManagement.h"
#include "Sqlite3Client.h"
#include "Sqlite3TmpDataClient.h"
#include "ValueFormat.h"
#include "ZeroMqMonitor.h"
#include "MarketDataThread.h"
#include "market.pb.h"

namespace {

std::once_flag g_reconnectOnce;
// Milliseconds since the epoch, shared by every instance in the process. A reconnect stored by one
// chart therefore also moves the three-second window that onSubApiStatusSlot applies in the
// others.
std::atomic<qint64> g_lastReconnectTime{0};

// Both accessors run this before touching the value. If only the getter did, a time stored by an
// early setter call would be overwritten with the current time by the first read.
void initReconnectTime()
{
    std::call_once(g_reconnectOnce, [] { g_lastReconnectTime.store(QDateTime::currentMSecsSinceEpoch()); });
}

// Atomic so that instances built on different threads cannot draw the same endpoint number.
std::atomic<quint64> g_monitorCounter{0};

// The text is more than log output: _getHistoryBarData also sends it as the begin and end time of
// its requests, so a change of format changes the query.
QString timeText(quint32 t)
{
    return formatDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(t)));
}

// Times are unsigned 32-bit seconds here, so a difference between two of them wraps to a huge
// number instead of going negative. Several age checks below rely on that.
quint32 secsOf(const QDateTime& dt) { return static_cast<quint32>(dt.toSecsSinceEpoch()); }

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// The chart's ZeroMQ context: every socket made on it gets linger 0 unless
// it sets its own, so the term below never waits for a peer that is slow or
// gone (it blocked the chart thread for good under load).
void* newChartContext()
{
    void* context = zmq_ctx_new();
    // The option applies to sockets created after it is set, so it has to be set before the
    // context is handed out. A null context is returned as it is, and both callers log it.
    if (context)
        zmq_ctx_set(context, ZMQ_BLOCKY, 0);
    return context;
}

} // namespace

TradingViewInterface::TradingViewInterface(CSessionManagement* sessions, QObject* parent)
    : QObject(parent), m_strMonitorEndpoint(nextMonitorEndpoint()), m_sessions(sessions)
{
    m_nQuoteMode = CSessionInfo::instance()->getServerInfo().mode;
}

QString TradingViewInterface::nextMonitorEndpoint()
{
    return QStringLiteral("inproc://tv_monitor.rep.") + QString::number(++g_monitorCounter);
}

qint64 TradingViewInterface::lastReconnectTime()
{
    initReconnectTime();
    return g_lastReconnectTime.load();
}

void TradingViewInterface::setLastReconnectTime(qint64 ms)
{
    initReconnectTime();
    g_lastReconnectTime.store(ms);
}

// Tears down in dependency order: timers and the quote connection first so that no slot is
// triggered by them, then the clients, then the context their sockets live on, and the cache with
// its mutex last because the slots use both.
TradingViewInterface::~TradingViewInterface()
{
    RuntimeLogger timer(QString::fromLatin1(LogModule::SESSION),
                        QStringLiteral("[TradingViewInterface] destoryed this(%1)")
                            .arg(reinterpret_cast<quintptr>(this)));
    if (m_pLogTimer) {
        m_pLogTimer->stop();
        disconnect(m_pLogTimer, nullptr, this, nullptr);
        // The kept connection, not a fresh look at the current feed.
        QObject::disconnect(m_quoteConnection);
        delete m_pLogTimer;
        m_pLogTimer = nullptr;
    }
    if (m_pResubTimer) {
        m_pResubTimer->stop();
        delete m_pResubTimer;
        m_pResubTimer = nullptr;
    }
    if (m_pCheckSubTimer) {
        m_pCheckSubTimer->stop();
        delete m_pCheckSubTimer;
        m_pCheckSubTimer = nullptr;
    }
    {
        // abortQueries may run on another thread and follows these pointers under the same lock,
        // so it sees either a live client or null.
        QMutexLocker lock(&m_clientMutex);
        delete m_pFastQueryClient;
        m_pFastQueryClient = nullptr;
        delete m_pHistoryQueryClient;
        m_pHistoryQueryClient = nullptr;
    }
    // Both own sockets on the shared context, and zmq_ctx_term blocks until every socket on it is
    // closed. They must be gone before the term below.
    delete m_pSubClient;
    m_pSubClient = nullptr;
    delete m_pSubMonitor;
    m_pSubMonitor = nullptr;
    // The sockets on the context are closed above, with linger 0.
    if (m_pZmqContext) {
        zmq_ctx_term(m_pZmqContext);
        m_pZmqContext = nullptr;
    }
    delete m_pBarCaches;
    m_pBarCaches = nullptr;
    delete m_pMutex;
    m_pMutex = nullptr;
}

// The pointers are borrowed: the destructor does not delete them, so they have to outlive this
// object. Passing null brings back the process-wide instance through klineDb and scratchDb.
void TradingViewInterface::setDatabases(CSqlite3Client* kline, CSqlite3TmpDataClient* scratch)
{
    m_klineDb = kline;
    m_scratchDb = scratch;
}

CSqlite3Client* TradingViewInterface::klineDb() const
{
    return m_klineDb ? m_klineDb : CSqlite3Client::instance();
}

CSqlite3TmpDataClient* TradingViewInterface::scratchDb() const
{
    return m_scratchDb ? m_scratchDb : CSqlite3TmpDataClient::instance();
}

// The flag stays set: query methods then fail before calling a client, and clients made later are
// aborted at creation. The query methods do not hold m_clientMutex while they wait for an answer,
// so this call can get through during a running query.
void TradingViewInterface::abortQueries()
{
    QMutexLocker lock(&m_clientMutex);
    m_aborted.store(true);
    if (KlineQueryClient* c = m_pFastQueryClient)
        c->abort();
    if (KlineQueryClient* c = m_pHistoryQueryClient)
        c->abort();
}

// ---------------------------------------------------------------- init

KlineQueryClient* TradingViewInterface::makeQueryClient(const QString& label, const QString& ip, int port)
{
    // The timeout and outage settings are applied before init, so they are in place from the first
    // connection on. The caller takes ownership of the returned client.
    auto* client = new KlineQueryClient();
    client->setClientId(label);
    client->setReceiveTimeoutMs(m_queryTimeoutMs);
    client->setOutageSummaryMs(m_outageSummaryMs);
    client->init(ip, port);
    if (m_aborted.load())
        client->abort();
    return client;
}

// Builds the working state in the order the parts need each other: cache and mutex, timers, query
// clients, context, push link, and finally the quote feed. It returns true even if the context
// could not be made; that case is only logged.
bool TradingViewInterface::init()
{
    initReconnectTime();
    m_resolutions = chartres::texts();
    resetBarCache();
    if (!m_pMutex)
        m_pMutex = new QMutex();
    m_pLogTimer = new QTimer();
    m_pResubTimer = new QTimer();
    connect(m_pLogTimer, &QTimer::timeout, this, &TradingViewInterface::logOutputRegularly);
    connect(m_pResubTimer, &QTimer::timeout, this, &TradingViewInterface::onResubSymbolSlot);
    // Every 60 seconds the newest cached bars are logged, and every 90 seconds quiet symbols are
    // subscribed again.
    m_pLogTimer->start(60000);
    m_pResubTimer->start(90000);
    const LoadBalanceInfo info = CSessionInfo::instance()->getServerInfo();
    {
        // Both clients are fully made before the lock is taken, so abortQueries is not held up by
        // connecting. The fast one serves today's bars, the slow one older history.
        KlineQueryClient* fast = makeQueryClient(QStringLiteral("WexoKY_sub"), info.klineFastIp, info.klineFastPort);
        KlineQueryClient* history =
            makeQueryClient(QStringLiteral("WexoKY_History"), info.klineSlowIp, info.klineSlowPort);
        QMutexLocker lock(&m_clientMutex);
        delete m_pFastQueryClient;
        m_pFastQueryClient = fast;
        delete m_pHistoryQueryClient;
        m_pHistoryQueryClient = history;
    }
    m_pZmqContext = newChartContext();
    if (!m_pZmqContext)
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[TradingViewInterface] tvinterface init zmq_ctx_new error."));
    switchSubConnection(info.klineRealtimeIp, info.klineRealtimePort);
    // Counts as a retry made now, so onCheckSubSessionTimer gives the new link more than 60
    // seconds before it rebuilds the context.
    m_nLastRetryTime = nowSecs();
    m_pCheckSubTimer = new QTimer();
    connect(m_pCheckSubTimer, &QTimer::timeout, this, &TradingViewInterface::onCheckSubSessionTimer);
    m_pCheckSubTimer->start(60000);
    if (m_sessions)
        connect(m_sessions.data(), &CSessionManagement::quoteChangeSignal, this,
                &TradingViewInterface::onQuoteChangeSlot);
    // Called directly to connect the feed that already exists; the signal only covers later
    // changes.
    onQuoteChangeSlot(0);
    return true;
}

// Replaces the fast query client alone. The new client is installed even when its init fails, and
// the return value tells the caller which of the two happened.
bool TradingViewInterface::switchQueryConnection(const QString& ip, int port)
{
    auto* client = new KlineQueryClient();
    client->setClientId(QStringLiteral("WexoKY_sub"));
    client->setReceiveTimeoutMs(m_queryTimeoutMs);
    client->setOutageSummaryMs(m_outageSummaryMs);
    const bool ok = client->init(ip, port);
    QMutexLocker lock(&m_clientMutex);
    delete m_pFastQueryClient;
    m_pFastQueryClient = client;
    // Checked under the lock after the client is in place. abortQueries sets the flag under the
    // same lock, so it either reached this client itself or its flag is seen here.
    if (m_aborted.load())
        client->abort();
    return ok;
}

// Replaces the push client and its monitor as a pair, because the monitor listens on an endpoint
// the client binds. The old objects are disconnected and deleted first, so none of their signals
// reach the slots afterwards.
void TradingViewInterface::switchSubConnection(const QString& ip, int port)
{
    if (m_pSubClient) {
        disconnect(m_pSubClient, nullptr, this, nullptr);
        delete m_pSubClient;
        m_pSubClient = nullptr;
    }
    if (m_pSubMonitor) {
        disconnect(m_pSubMonitor, nullptr, this, nullptr);
        delete m_pSubMonitor;
        m_pSubMonitor = nullptr;
    }
    // A new endpoint per pair: the old socket's monitor name may still be
    // bound in the context, and a second bind of it fails for good.
    m_strMonitorEndpoint = nextMonitorEndpoint();
    m_pSubClient = new KLineSubClient();
    m_pSubClient->setServerAddress(ip, port);
    m_pSubMonitor = new CZeroMqMonitor();
    // Connected before either starts: the monitor's thread may read the
    // "connected" event before this thread gets past the starts, and a
    // status emitted with nothing connected is gone (the link would stay
    // reported down while it is up).
    connect(m_pSubClient, &KLineSubClient::barSignal, this, &TradingViewInterface::onBarData);
    connect(m_pSubClient, &KLineSubClient::refreshSignal, this, &TradingViewInterface::onRefreshData);
    connect(m_pSubMonitor, &CZeroMqMonitor::zmqStatusSignal, this, &TradingViewInterface::onSubApiStatusSlot);
    // The monitor first: it is connected to the endpoint (pending until the
    // client binds it) before the client connects, so no event is lost.
    m_pSubMonitor->start(m_pZmqContext, m_strMonitorEndpoint);
    m_pSubClient->start(m_pZmqContext, m_strMonitorEndpoint, false);
}

// Each known resolution gets an empty inner map at once, so a failed outer lookup later means an
// unknown resolution rather than one without data. Forgetting the start times as well makes the
// next request query the service again.
void TradingViewInterface::resetBarCache()
{
    delete m_pBarCaches;
    m_pBarCaches = new QMap<QString, QMap<QString, BarCache>>();
    for (const QString& text : chartres::texts())
        m_pBarCaches->insert(text, QMap<QString, BarCache>());
}

// Returns a copy, and uses value() so that asking for an unknown symbol does not create an entry.
// An empty entry stands for no cache, unknown resolution and unknown symbol alike.
BarCache TradingViewInterface::cacheEntry(const QString& resolution, const QString& symbol) const
{
    if (!m_pBarCaches)
        return BarCache();
    return m_pBarCaches->value(resolution).value(symbol);
}

// ---------------------------------------------------------------- sources

quint32 TradingViewInterface::_getRealBarStartTime(const QString& resolution, const QString& exchange) const
{
    // Gives the time that separates history from today's bars: onHistory asks the fast side from
    // it onwards and the slow side before it. It is worked out from the clock and the resolution,
    // so it moves during the day.
    const QDateTime current = now();
    const QDate today = current.date();
    const QTime tod = current.time();
    auto at = [](const QDate& d, int h) { return secsOf(QDateTime(d, QTime(h, 0, 0))); };
    const bool intraday = resolution == QLatin1String("1") || resolution == QLatin1String("5")
                          || resolution == QLatin1String("15") || resolution == QLatin1String("30")
                          || resolution == QLatin1String("60");
    // This exchange has its own hours: intraday bars count as current from 15:00 of the day
    // before. For daily bars the boundary is 09:00 yesterday once 15:00 has passed, and 09:00 two
    // days back until then.
    if (exchange == QLatin1String("USSE")) {
        if (intraday)
            return at(today.addDays(-1), 15);
        if (resolution == QLatin1String("1D"))
            return tod > QTime(15, 0, 0) ? at(today.addDays(-1), 9) : at(today.addDays(-2), 9);
        if (resolution == QLatin1String("1W"))
            return at(today.addDays(-7), 9);
        // The largest 32-bit time puts every ordinary range before the boundary, so other
        // resolutions are served from history alone.
        return 0xFFFFFFFFu;
    }
    // The trading day turns at 06:00. At 10:00 on the 15th, intraday bars start at 06:00 on the
    // 15th and daily ones at 08:00 on the 14th; at 05:00 on the 15th they start at 06:00 on the
    // 14th and 08:00 on the 13th. Exactly 06:00 still counts as the earlier day.
    const bool after6 = tod > QTime(6, 0, 0);
    if (intraday)
        return after6 ? at(today, 6) : at(today.addDays(-1), 6);
    if (resolution == QLatin1String("1D"))
        return after6 ? at(today.addDays(-1), 8) : at(today.addDays(-2), 8);
    if (resolution == QLatin1String("1W"))
        return at(today.addDays(-7), 8);
    return 0xFFFFFFFFu;
}

// Tries the local database, then the slow service for the range, then the slow service for the one
// bar before the range. nextTime tells the page where older data can be found, with 0 meaning none
// known. A false return with *failed unset means there is nothing to give; with it set, the
// service did not answer and the request is worth repeating.
bool TradingViewInterface::_getHistoryBarData(const QString& symbol, const QString& resolution, quint32 fromTime,
                                              quint32 toTime, QVector<Bar>& bars, quint32& nextTime, bool* failed)
{
    nextTime = 0;
    if (failed)
        *failed = false;
    if (blank(symbol) || resolution.isEmpty() || fromTime == 0 || toTime == 0)
        return false;
    if (!m_symbolInfos.contains(symbol))
        return false;
    const int code = chartres::protoOf(resolution);
    if (code == 0)
        return false;
    const QString fromText = timeText(fromTime);
    const QString toText = timeText(toTime);
    // A true return makes the database's answer final, even with no bars in it; the slow service
    // is asked only when the read returns false.
    if (klineDb()->readkLineData(code, symbol, fromTime, toTime, bars)) {
        if (bars.isEmpty()) {
            Bar latest;
            // Nothing lies in the range, so the database is asked for a bar to continue from, and
            // its time becomes nextTime.
            klineDb()->readKlineDataNextTime(code, symbol, fromTime, latest);
            nextTime = latest.time;
            LOG_INFO(LogModule::KLINE,
                     QStringLiteral("[TradingViewInterface] query sqlite not data: symbol(%1), resolution(%2), "
                                    "requestFromTime(%3),  requestEndTime(%4), nextTime(%5).")
                         .arg(symbol, resolution, fromText, toText, timeText(nextTime)));
        } else {
            LOG_INFO(LogModule::KLINE,
                     QStringLiteral("[TradingViewInterface] query sqlite: symbol(%1), resolution(%2), "
                                    "requestFromTime(%3),  requestEndTime(%4) fromTime(%5) endTime(%6)")
                         .arg(symbol, resolution, fromText, toText, bars.first().timeText, bars.last().timeText));
            nextTime = bars.first().time;
        }
        return true;
    }
    nextTime = 0;
    // The rest needs the network. An aborted or absent client counts as a failure, so the page
    // gets an error instead of being told that its history ends here.
    if (m_aborted.load() || !m_pHistoryQueryClient) {
        if (failed)
            *failed = true;
        return false;
    }
    MarketPROTO::QueryKLineDataRequest request;
    request.set_instruction("QryData");
    request.set_symbol(symbol.toStdString());
    request.set_resolution(code);
    request.set_begintime(fromText.toStdString());
    request.set_endtime(toText.toStdString());
    request.set_datasize(-1);
    QVector<Bar> answer;
    if (m_pHistoryQueryClient->QrySymbolKlineData(request, answer) != 0) {
        if (failed)
            *failed = true;
        return false;
    }
    if (!answer.isEmpty()) {
        LOG_INFO(LogModule::KLINE,
                 QStringLiteral("[TradingViewInterface] query slow service: symbol(%1), resolution(%2), "
                                "requestFromTime(%3),  requestEndTime(%4) fromTime(%5) endTime(%6)")
                     .arg(symbol, resolution, fromText, toText, answer.first().timeText, answer.last().timeText));
        // The service may return more than was asked for. Bars past the boundary belong to the
        // fast side, and taking them here would let history override today's bars in onHistory's
        // merge.
        const quint32 boundary =
            _getRealBarStartTime(resolution, m_symbolInfos.value(symbol).securityInfo.exchange);
        for (const Bar& b : answer)
            if (b.time >= fromTime && b.time <= toTime && b.time <= boundary)
                bars.append(b);
        // Set even if the filter above dropped every bar, in which case the page gets "no_data"
        // together with its own start time.
        nextTime = fromTime;
        return true;
    }
    // The range itself is empty. This request has no begin time and a size of 1, so it looks for a
    // single bar up to the start of the range, to tell a gap from the end of the history.
    MarketPROTO::QueryKLineDataRequest second;
    second.set_instruction("QryData");
    second.set_symbol(symbol.toStdString());
    second.set_resolution(code);
    second.set_endtime(fromText.toStdString());
    second.set_datasize(1);
    QVector<Bar> latest;
    if (m_aborted.load() || m_pHistoryQueryClient->QrySymbolKlineData(second, latest) != 0) {
        if (failed)
            *failed = true;
        return false;
    }
    if (latest.isEmpty()) {
        LOG_INFO(LogModule::KLINE,
                 QStringLiteral("[TradingViewInterface] query slow service:: lastest trade datetime not lastest "
                                "datetime, symbol(%1), resolution(%2) datetime(%3)")
                     .arg(symbol, resolution, fromText));
        // No older bar exists. *failed stays false and nextTime stays 0, so the page gets a plain
        // "no_data".
        return false;
    }
    LOG_INFO(LogModule::KLINE,
             QStringLiteral("[TradingViewInterface] query slow service: lastest trade datetime, symbol(%1), "
                            "resolution(%2), datetime(%3)")
                 .arg(symbol, resolution, latest.last().timeText));
    // Only a bar strictly before the range is offered. One at or after fromTime would send the
    // page back to the range it has just asked for.
    if (latest.last().time < fromTime)
        nextTime = latest.first().time;
    return true;
}

// Keeps the bars from the boundary on, plus the one directly before the first of them. With a
// boundary of 100, times 80, 90, 100 and 110 give 90, 100 and 110. If every bar is older, the
// result is empty and the single predecessor is not kept either.
QVector<Bar> TradingViewInterface::keptTodayBars(const QVector<Bar>& today, quint32 boundary) const
{
    QVector<Bar> kept;
    for (int i = 0; i < today.size(); ++i) {
        if (today[i].time < boundary)
            continue;
        // The extra bar is what _addPreviousCacheBar later finds in the cache when a page's range
        // holds only one bar.
        if (kept.isEmpty() && i > 0)
            kept.append(today[i - 1]);
        kept.append(today[i]);
    }
    return kept;
}

// Serves today's bars from the cache and asks the fast service only for a range the cache has not
// covered yet. The answer is stored first and then cut to the requested range. True with no bars
// means the range is known to be empty; false with *failed set means the service did not answer.
bool TradingViewInterface::_getRealBarData(const QString& symbol, const QString& resolution, quint32 fromTime,
                                           quint32 toTime, QVector<Bar>& bars, bool* failed)
{
    if (failed)
        *failed = false;
    if (blank(symbol) || resolution.isEmpty() || fromTime == 0 || toTime == 0)
        return false;
    if (!m_symbolInfos.contains(symbol))
        return false;
    bool needQuery = false;
    bars = _getCacheBarData(resolution, symbol, fromTime, toTime, needQuery);
    // An empty result with needQuery false is a real answer: the range was fetched before and
    // holds nothing, so the service is left alone.
    if (!bars.isEmpty() || !needQuery)
        return true;
    const int code = chartres::protoOf(resolution);
    if (code == 0)
        return true;
    MarketPROTO::SubKLineDataRequest request;
    request.set_instruction("QryTodayData");
    request.set_symbol(symbol.toStdString());
    request.set_preday(-1);
    request.set_resolution(code);
    QVector<Bar> today;
    // A service that did not answer said nothing of the range: it stays
    // unfetched, so the next request asks again (recorded as empty, the
    // chart never asked again after an outage).
    if (m_aborted.load() || !m_pFastQueryClient || m_pFastQueryClient->QrySymbolPreBarData(request, today) != 0) {
        if (failed)
            *failed = true;
        return false;
    }
    const quint32 boundary = _getRealBarStartTime(resolution, m_symbolInfos.value(symbol).securityInfo.exchange);
    const QVector<Bar> kept = keptTodayBars(today, boundary);
    if (kept.isEmpty()) {
        // Remembers the range as fetched although it brought no bars. Without this, each poll of a
        // quiet symbol would query the service again.
        _setCacheStartTime(resolution, symbol, fromTime);
        LOG_INFO(LogModule::KLINE,
                 QStringLiteral("[TradingViewInterface] query fast service size 0: symbol(%1), resolution(%2), "
                                "fromTime: %3, endTime(%4).")
                     .arg(symbol, resolution)
                     .arg(fromTime)
                     .arg(toTime));
        return true;
    }
    LOG_INFO(LogModule::KLINE,
             QStringLiteral("[TradingViewInterface] query fast service: symbol(%1), resolution(%2), fromTime(%3), "
                            "endTime(%4).")
                 .arg(symbol, resolution, kept.first().timeText, kept.last().timeText));
    // Stores the full kept set, including the bar before the boundary and bars after toTime; only
    // the part inside the range goes to the caller below. The mutex is taken inside the call, so
    // it is not held during the network query above.
    _insertCacheBarData(resolution, kept, fromTime, false);
    for (const Bar& b : kept)
        if (b.time >= fromTime && b.time <= toTime)
            bars.append(b);
    return true;
}

// Reads the cached bars of a range and reports through needQuery whether the cache can speak for
// it. The returned bars are copies, so the last-price patch at the end changes the answer but not
// the cache.
QVector<Bar> TradingViewInterface::_getCacheBarData(const QString& resolution, const QString& symbol,
                                                    quint32 fromTime, quint32 toTime, bool& needQuery)
{
    QMutexLocker lock(m_pMutex);
    needQuery = false;
    QVector<Bar> result;
    auto outer = m_pBarCaches->constFind(resolution);
    if (outer == m_pBarCaches->constEnd()) {
        needQuery = true;
        return result;
    }
    auto entryIt = outer->constFind(symbol);
    // startTime is the earliest time the entry covers, and 0 means it was not fetched. A range
    // that begins earlier is refused as a whole rather than answered in part, since the caller
    // would take the missing bars for a gap.
    if (entryIt == outer->constEnd() || entryIt->startTime == 0 || fromTime < entryIt->startTime) {
        needQuery = true;
        return result;
    }
    const quint32 period = chartres::periodOf(resolution);
    if (period == 0)
        return result;
    const BarCache& entry = *entryIt;
    // The end is compared by period number, so the bar that contains toTime is included. With a
    // period of 60 and toTime 119 the last number is 1: a bar at 60 is returned, one at 120 is
    // not.
    const quint32 lastPeriod = toTime / period;
    for (const Bar& b : entry.bars) {
        if (b.time < fromTime)
            continue;
        if (b.time / period <= lastPeriod)
            result.append(b);
    }
    // Quotes can be newer than the last stored bar, so its copy may take the latest price. A price
    // of zero means no quote has arrived and must not pull the close down.
    if (!result.isEmpty() && entry.lastPrice > 1e-9) {
        Bar& last = result.last();
        bool patch = false;
        if (resolution == QLatin1String("1D"))
            patch = last.time / 86400u == entry.dayStartTime / 86400u;
        else if (resolution == QLatin1String("1W"))
            patch = entry.dayStartTime != last.time && static_cast<quint32>(entry.dayStartTime - last.time) < 604800u;
        else
            patch = last.time / period == entry.lastPriceTime / period + 1;
        if (patch) {
            // The bar holds its close: a last price outside it widens it.
            last.close = entry.lastPrice;
            last.high = std::max(last.high, last.close);
            last.low = std::min(last.low, last.close);
        }
    }
    return result;
}

// Merges bars into the entry in time order and keeps at most m_nMaxCacheBars of them. The bars
// must be of one symbol and ascending, since the symbol is read from the first and appending
// compares with the last stored time. clearFirst replaces the old content, as a refresh needs.
bool TradingViewInterface::_insertCacheBarData(const QString& resolution, const QVector<Bar>& bars,
                                               quint32 fromTime, bool clearFirst)
{
    QMutexLocker lock(m_pMutex);
    if (bars.isEmpty())
        return false;
    const QString symbol = bars.first().symbol;
    m_symbolActiveTimes[symbol] = nowSecs();
    auto& inner = (*m_pBarCaches)[resolution];
    const bool created = !inner.contains(symbol);
    BarCache& entry = inner[symbol];
    if (created)
        entry.startTime = fromTime;
    if (clearFirst) {
        entry.bars.clear();
        entry.startTime = fromTime;
    }
    // The covered range only grows backwards here. An entry that holds more than the limit keeps
    // its start time.
    if (entry.bars.size() <= m_nMaxCacheBars && (entry.startTime == 0 || entry.startTime > fromTime))
        entry.startTime = fromTime;
    // Of an input longer than the limit only the newest bars are taken; the older ones would be
    // dropped again at once.
    const int first = qMax(0, static_cast<int>(bars.size()) - m_nMaxCacheBars);
    // Appends past a full entry drop the oldest bars in one step at the end
    // rather than one removal from the front per bar.
    int overflow = 0;
    for (int i = first; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        if (entry.bars.isEmpty() || b.time > entry.bars.last().time) {
            entry.bars.append(b);
            if (entry.bars.size() - overflow > m_nMaxCacheBars)
                ++overflow;
            continue;
        }
        // The entry is full, and an older bar is not worth pushing out a newer one.
        if (entry.bars.size() - overflow >= m_nMaxCacheBars)
            continue;
        // Finds the place of a bar that is not newer than the last. If its time is already stored,
        // the stored bar wins, because it may hold pushes and trades newer than the query.
        for (int k = overflow; k < entry.bars.size(); ++k) {
            if (entry.bars[k].time == b.time)
                break;
            if (entry.bars[k].time > b.time) {
                entry.bars.insert(k, b);
                break;
            }
        }
    }
    // With a limit of 3, cached times 10, 20, 30 and new ones 40, 50, the list grows to five and
    // overflow to 2. Removing two from the front leaves 30, 40, 50.
    if (overflow > 0)
        entry.bars.remove(0, overflow);
    return true;
}

// Widens the covered range without adding bars and creates the entry if needed. _getCacheBarData
// then answers from this time on without a query, even while the entry is empty.
bool TradingViewInterface::_setCacheStartTime(const QString& resolution, const QString& symbol, quint32 fromTime)
{
    QMutexLocker lock(m_pMutex);
    BarCache& entry = (*m_pBarCaches)[resolution][symbol];
    if (entry.bars.size() <= m_nMaxCacheBars && (entry.startTime == 0 || entry.startTime > fromTime))
        entry.startTime = fromTime;
    return true;
}

// Puts the cached bar before bars.first() in front, so that a range with one bar still gives the
// chart two. Nothing changes if the first bar is not cached or is the oldest one there.
bool TradingViewInterface::_addPreviousCacheBar(const QString& symbol, const QString& resolution, QVector<Bar>& bars)
{
    if (blank(symbol) || resolution.isEmpty() || bars.isEmpty() || !m_pBarCaches)
        return false;
    auto outer = m_pBarCaches->constFind(resolution);
    if (outer == m_pBarCaches->constEnd())
        return false;
    auto entry = outer->constFind(symbol);
    if (entry == outer->constEnd())
        return false;
    const QVector<Bar>& cached = entry->bars;
    for (int i = 0; i < cached.size(); ++i) {
        if (cached[i].time != bars.first().time)
            continue;
        if (i == 0)
            return false;
        bars.prepend(cached[i - 1]);
        return true;
    }
    return false;
}

// Reads the scratch database, not the bar cache. That database is filled by onHistory with each
// successful answer, so only ranges a chart has already loaded can be found here.
bool TradingViewInterface::FindTheBarFromTheCache(const QString& symbol, const QString& resolution, quint32 fromTime,
                                                  quint32 toTime, Bar& highBar, Bar& lowBar)
{
    const qint64 begin = QDateTime::currentMSecsSinceEpoch();
    const bool ok = scratchDb()->readKlineBarData(symbol, resolution, fromTime, toTime, highBar, lowBar);
    const qint64 cost = QDateTime::currentMSecsSinceEpoch() - begin;
    LOG_DEBUG(LogModule::KLINE,
              QStringLiteral("[TradingViewInterface] readKlineBarData from db, rusult:%1, cost time: %2 ms, "
                             "symbol:%3, resolution:%4, timeFrom:%5, timeTo:%6, highBar.time:%7, "
                             "highBar.high:%8, lowBar.time:%9, lowBar.low:%10.")
                  .arg(ok ? 1 : 0)
                  .arg(cost)
                  .arg(symbol, resolution)
                  .arg(fromTime)
                  .arg(toTime)
                  .arg(highBar.time)
                  .arg(highBar.high, 0, 'g', 6)
                  .arg(lowBar.time)
                  .arg(lowBar.low, 0, 'g', 6));
    return ok;
}

// Asks the slow service for up to 53 bars ending at a far-off date and with no begin time, which
// yields the newest ones. The query's result code is not passed on, so a caller cannot tell a
// failed request from a symbol without bars.
bool TradingViewInterface::queryLatestBars(const QByteArray& symbol, const QByteArray& resolution, QVector<Bar>& bars)
{
    if (!m_pHistoryQueryClient || m_aborted.load())
        return false;
    MarketPROTO::QueryKLineDataRequest request;
    request.set_symbol(symbol.toStdString());
    request.set_endtime("2045-10-01 10:10:00");
    request.set_datasize(53);
    request.set_resolution(chartres::protoOf(QString::fromUtf8(resolution)));
    m_pHistoryQueryClient->QrySymbolKlineData(request, bars);
    return !bars.isEmpty();
}

// Registers or replaces the symbol's details. This has to happen before anything is charted:
// onSymbols and onHistory turn unknown symbols away, refresh notices skip them, and their trades
// do not move bars.
bool TradingViewInterface::saveTradeDataItem(const market_quote::TradeDataItem& item)
{
    m_symbolInfos[item.symbol] = item;
    return true;
}

// ---------------------------------------------------------------- answers

QJsonObject TradingViewInterface::onConfig()
{
    QJsonObject o;
    o.insert(QStringLiteral("supports_search"), true);
    o.insert(QStringLiteral("supports_group_request"), false);
    o.insert(QStringLiteral("supports_marks"), false);
    o.insert(QStringLiteral("supports_time"), false);
    o.insert(QStringLiteral("supported_resolutions"), QJsonArray::fromStringList(chartres::texts()));
    return o;
}

QString TradingViewInterface::onTime()
{
    // Seconds to the millisecond: the chart pages of a symbol poll on this
    // clock's beat, and a page that took it to the whole second polled up
    // to a second apart from the next and showed another last price.
    const qint64 ms = qMax<qint64>(0, now().toMSecsSinceEpoch());
    // The milliseconds are padded to three digits: 1700000000007 becomes "1700000000.007".
    // Unpadded it would read as .7, which is 700 milliseconds.
    return QStringLiteral("%1.%2").arg(ms / 1000).arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QJsonObject TradingViewInterface::onSymbols(const QString& symbol)
{
    // The check also keeps the lookup below from creating an entry, since operator[] on the map
    // inserts a missing key.
    if (symbol.simplified().isEmpty() || !m_symbolInfos.contains(symbol)) {
        QJsonObject error;
        error.insert(QStringLiteral("s"), QStringLiteral("error"));
        error.insert(QStringLiteral("errmsg"), QStringLiteral("unknown_symbol ") + symbol);
        return error;
    }
    const market_quote::TradeDataItem& item = m_symbolInfos[symbol];
    QJsonObject o;
    o.insert(QStringLiteral("name"), symbol);
    o.insert(QStringLiteral("exchange-traded"), QString());
    o.insert(QStringLiteral("exchange-listed"), QString());
    o.insert(QStringLiteral("minmov"), 1);
    o.insert(QStringLiteral("minmov2"), 0);
    o.insert(QStringLiteral("pointvalue"), 1);
    o.insert(QStringLiteral("session"), QString());
    o.insert(QStringLiteral("has_intraday"), true);
    o.insert(QStringLiteral("has_no_volume"), false);
    o.insert(QStringLiteral("description"), QString());
    o.insert(QStringLiteral("type"), QStringLiteral("stock"));
    o.insert(QStringLiteral("ticker"), QString());
    // A converted score's scale can be a fraction because of its multiplier, so it is sent as a
    // double and without ticks. Other contracts get a whole number and their tick table.
    if (item.securityInfo.is_converted_score) {
        o.insert(QStringLiteral("pricescale"), priceScale(item));
        o.insert(QStringLiteral("fractional"), true);
    } else {
        o.insert(QStringLiteral("pricescale"), static_cast<qint64>(priceScale(item)));
        // The contract's tick table, so the page puts every price it draws
        // on the grid the order column books (see tickTable).
        o.insert(QStringLiteral("ticks"), tickTable(item.spreadTable));
    }
    o.insert(QStringLiteral("has_weekly_and_monthly"), true);
    o.insert(QStringLiteral("supported_resolutions"), QJsonArray::fromStringList(chartres::texts()));
    return o;
}

// Returns how many price units make up 1.0. For a converted score that is a power of ten divided
// by the multiplier: 2 decimals and a multiplier of 0.25 give 100 / 0.25 = 400.
double TradingViewInterface::priceScale(const market_quote::TradeDataItem& item)
{
    const market_quote::SecurityInfo& sec = item.securityInfo;
    if (sec.is_converted_score)
        return static_cast<double>(static_cast<qint64>(std::pow(10.0, sec.price_decimal))) / sec.price_multiplier;
    // The finest step of the table, not the step at 1.0: on a stepped table
    // (0.001 below 0.25, 0.01 at 1.0) a unit of 0.01 cannot express a stop
    // of 0.185 or a target of 0.265, and the drawn level would differ from
    // the booked price.
    int decimals = 0;
    for (const CSpreadTable::Step& step : item.spreadTable.steps())
        decimals = std::max({decimals, step.decimals, getValueDecimals(step.tick)});
    // With ticks of 0.001 and 0.01 the larger count is 3 decimals, giving 1000. An empty table
    // gives 1, and the cap of 8 decimals limits the scale to 100000000.
    return static_cast<double>(static_cast<qint64>(std::pow(10.0, std::min(decimals, 8))));
}

// Each step becomes an array of upper limit, tick and decimals, in that order. The page reads them
// by position, so the order is part of the interface.
QJsonArray TradingViewInterface::tickTable(const CSpreadTable& table)
{
    QJsonArray steps;
    for (const CSpreadTable::Step& step : table.steps())
        steps.append(QJsonArray{step.upper, step.tick, step.decimals});
    return steps;
}

// Answers a range of bars as parallel arrays of times, prices and volumes. An empty object means
// an unknown symbol or no right to its quotes, "no_data" an empty range, and "error" a service
// that did not answer.
QJsonObject TradingViewInterface::onHistory(const QString& symbol, const QString& resolution, quint32 from,
                                            quint32 to)
{
    auto found = m_symbolInfos.constFind(symbol);
    if (found == m_symbolInfos.constEnd())
        return QJsonObject();
    const market_quote::SecurityInfo sec = found->securityInfo;
    if (!hasQuoteDisplayRight(sec))
        return QJsonObject();
    QJsonObject noData;
    noData.insert(QStringLiteral("s"), QStringLiteral("no_data"));
    noData.insert(QStringLiteral("nextTime"), 0);
    const QString exchange = sec.exchange;
    // Only the start is moved for delayed quotes; the end stays as requested. A start of 1000
    // becomes 100, and one of 901 or less becomes 1.
    quint32 start = from;
    // Delayed quotes: a quarter of an hour earlier, floored at 1 so a small
    // start cannot wrap around.
    if (delayedQuotes(sec))
        start = from > 901u ? from - 900u : 1u;
    if (symbol.trimmed().isEmpty() || resolution.isEmpty() || start == 0 || to == 0) {
        LOG_ERROR(LogModule::KLINE,
                  QStringLiteral("[TradingViewInterface] Variable validation is incorrect: symbol(%1) "
                                 "resolution(%2) timeFrom(%3) timeTo(%4)")
                      .arg(symbol.trimmed(), resolution)
                      .arg(start)
                      .arg(to));
        return noData;
    }
    if (!alignBarEndTime(resolution, to)) {
        LOG_ERROR(LogModule::KLINE,
                  QStringLiteral("[TradingViewInterface] Variable validation is incorrect: resolution(%1)").arg(resolution));
        return noData;
    }
    // Read once and used for both halves, so they meet at the same time even if the clock passes a
    // turning hour during the queries.
    const quint32 boundary = _getRealBarStartTime(resolution, exchange);
    QVector<Bar> history;
    QVector<Bar> today;
    quint32 nextTime = 0;
    bool todayFailed = false;
    bool historyFailed = false;
    // Three cases: wholly current, wholly old, or across the boundary. With a boundary at 06:00, a
    // range from 05:00 to 07:00 takes 06:00 to 07:00 from the fast side and 05:00 to 06:00 from
    // history.
    if (start >= boundary) {
        _getRealBarData(symbol, resolution, start, to, today, &todayFailed);
        if (today.size() == 1)
            _addPreviousCacheBar(symbol, resolution, today);
        if (today.isEmpty())
            nextTime = start;
    } else if (to < boundary) {
        _getHistoryBarData(symbol, resolution, start, to, history, nextTime, &historyFailed);
    } else {
        _getRealBarData(symbol, resolution, boundary, to, today, &todayFailed);
        // Skipped when the first half failed: the answer will be an error anyway, and a second
        // query could cost another time-out.
        if (!todayFailed)
            _getHistoryBarData(symbol, resolution, start, boundary, history, nextTime, &historyFailed);
    }
    // A part the services did not answer is a failure, not "no data": the
    // page asks again rather than drawing a hole or ending its history.
    if (todayFailed || historyFailed) {
        LOG_DEBUG(LogModule::KLINE,
                  QStringLiteral("[TradingViewInterface] kline query failed, symbol(%1), resolution(%2), "
                                 "requestFromTime(%3), requestEndTime(%4)")
                      .arg(symbol, resolution, timeText(start), timeText(to)));
        QJsonObject failedAnswer;
        failedAnswer.insert(QStringLiteral("s"), QStringLiteral("error"));
        failedAnswer.insert(QStringLiteral("errmsg"), QStringLiteral("k-line service not answering"));
        return failedAnswer;
    }
    // Both halves include the boundary time, so a bar there can arrive twice. Only bars later than
    // the last one taken are added, which keeps the history's copy and the times strictly rising
    // from there on.
    QVector<Bar> result = history;
    for (const Bar& b : today)
        if (result.isEmpty() || b.time > result.last().time)
            result.append(b);
    if (result.isEmpty()) {
        // Tells the page where to look next; a value of 0, already in the object, means no such
        // time is known.
        if (nextTime != 0)
            noData.insert(QStringLiteral("nextTime"), static_cast<qint64>(nextTime));
        return noData;
    }
    // Every chart page asks for its newest bars every two seconds: at the
    // info level four charts wrote two lines a second while untouched.
    LOG_DEBUG(LogModule::KLINE,
              QStringLiteral("[TradingViewInterface] kline data, symbol(%1), resolution(%2), requestFromTime(%3), "
                             "requestEndTime(%4) fromTime(%5) endTime(%6) nextTime(%7)")
                  .arg(symbol, resolution, timeText(start), timeText(to), result.first().timeText,
                       result.last().timeText, timeText(nextTime)));
    QJsonArray t, o, h, l, c, v;
    for (const Bar& b : result) {
        t.append(static_cast<qint32>(b.time));
        o.append(b.open);
        h.append(b.high);
        l.append(b.low);
        c.append(b.close);
        v.append(static_cast<qint64>(b.volume));
    }
    // Keeps the bars just sent in the scratch database, which is where FindTheBarFromTheCache
    // later looks for a high and a low.
    scratchDb()->writeKlineBarData(resolution, result);
    QJsonObject answer;
    answer.insert(QStringLiteral("t"), t);
    answer.insert(QStringLiteral("o"), o);
    answer.insert(QStringLiteral("h"), h);
    answer.insert(QStringLiteral("l"), l);
    answer.insert(QStringLiteral("c"), c);
    answer.insert(QStringLiteral("v"), v);
    answer.insert(QStringLiteral("s"), QStringLiteral("ok"));
    if (nextTime != 0)
        answer.insert(QStringLiteral("nextTime"), static_cast<qint64>(nextTime));
    return answer;
}

// ---------------------------------------------------------------- subscriptions

bool TradingViewInterface::subSymbol(const QString& symbol, const QString& viewId)
{
    // Records the view once per symbol and asks the push client for the bars. Calling it again for
    // a known view is harmless to the list and just repeats the request, which is what
    // onResubSymbolSlot uses it for.
    QMutexLocker lock(m_pMutex);
    m_symbolActiveTimes[symbol] = nowSecs();
    auto it = m_symbolViewIds.find(symbol);
    if (it == m_symbolViewIds.end()) {
        m_symbolViewIds.insert(symbol, QStringList{viewId});
        LOG_DEBUG(LogModule::KLINE, QStringLiteral("[TradingViewInterface] sub_kline, symbol=%1, curViewid=%2, left viewidList=%3")
                                        .arg(symbol, viewId, viewId));
    } else {
        if (!it->contains(viewId))
            it->append(viewId);
        LOG_DEBUG(LogModule::KLINE, QStringLiteral("[TradingViewInterface] sub_kline, symbol=%1, curViewid=%2, left viewidList=%3")
                                        .arg(symbol, viewId, it->join(QLatin1Char(','))));
    }
    if (m_pSubClient)
        for (int code : {1, 5, 6, 7, 8, 2, 3})
            m_pSubClient->subKLine(symbol, code);
    return true;
}

// Renews subscriptions that went quiet. Pushed bars, cache inserts and subSymbol itself stamp a
// symbol's active time, so one that was active within the last 60 seconds is left alone.
void TradingViewInterface::onResubSymbolSlot()
{
    const quint32 current = nowSecs();
    // Iterates over a copy because subSymbol writes to m_symbolActiveTimes during the loop.
    const QMap<QString, quint32> times = m_symbolActiveTimes;
    for (auto it = times.constBegin(); it != times.constEnd(); ++it) {
        if (static_cast<quint32>(current - it.value()) < 60u)
            continue;
        const QStringList views = m_symbolViewIds.value(it.key());
        // Any recorded view will do, as it is already in the list and adds nothing. A symbol
        // without views is not renewed.
        if (!views.isEmpty())
            subSymbol(it.key(), views.first());
    }
}

// Folds a pushed bar into the cache entry of its resolution: it starts an empty entry, updates the
// newest bar, or opens the next one. Bars from periods before the newest are ignored.
void TradingViewInterface::onBarData(QVariant info)
{
    if (!info.canConvert<Bar>())
        return;
    const Bar bar = info.value<Bar>();
    QMutexLocker lock(m_pMutex);
    // Stamped before the range is checked, so a push in an unknown resolution still counts as a
    // sign of life for the symbol.
    m_symbolActiveTimes[bar.symbol] = nowSecs();
    const QString text = chartres::textOfRange(bar.range);
    if (text.isEmpty())
        return;
    const quint32 period = chartres::periodOf(text);
    BarCache& entry = (*m_pBarCaches)[text][bar.symbol];
    // The entry covers only what was pushed, so its start is this bar's time. A request for
    // anything earlier then goes to the service instead of finding a gap.
    if (entry.bars.isEmpty()) {
        entry.bars.append(bar);
        entry.startTime = bar.time;
    } else {
        // Bars are matched by period number rather than exact time. With a period of 60, times 120
        // and 150 both give 2 and count as the same bar.
        const quint32 lastBucket = entry.bars.last().time / period;
        const quint32 newBucket = bar.time / period;
        if (newBucket == lastBucket) {
            // A push is a snapshot of the forming bar: what the cache held
            // of the same bar stays in it, so its high never falls and its
            // low never rises, whatever order the snapshots and the trades
            // came in. The open is the service's.
            Bar& last = entry.bars.last();
            const Bar held = last;
            last = bar;
            last.high = std::max(held.high, bar.high);
            last.low = std::min(held.low, bar.low);
            last.volume = std::max(held.volume, bar.volume);
            // A trade seen in this bar after the push's snapshot of it is
            // the bar's last price: every chart of the symbol shows the one
            // the quotes show.
            if (entry.lastPrice > 1e-9 && entry.lastPriceTime / period == newBucket && period <= 3600u)
                last.close = entry.lastPrice;
            last.high = std::max({last.high, last.open, last.close});
            last.low = std::min({last.low, last.open, last.close});
        }
        else if (newBucket > lastBucket)
            entry.bars.append(bar);
        else
            return;
    }
    // One push adds at most one bar, so removing one is enough to keep to the limit.
    if (entry.bars.size() > m_nMaxCacheBars)
        entry.bars.removeFirst();
}

// Notes the latest price for each resolution cached for the symbol and, when the quote shows a
// trade, moves the newest intraday bar with it. Entries are not created here; they come from
// queries and pushes.
void TradingViewInterface::onBaseQuotData(QString symbol, market_quote::BaseQuotData info)
{
    QMutexLocker lock(m_pMutex);
    const QDateTime current = now();
    const quint32 t = secsOf(current);
    const quint32 dayStart = secsOf(QDateTime(current.date(), QTime(8, 0, 0)));
    // A trade is a quote whose day volume rose since the last one seen: a
    // snapshot on subscription, at night or after a reconnect moves no bar.
    const auto seen = m_quoteVolumes.constFind(symbol);
    // Day volumes of 1000 and then 1200 mean 200 were traded. The first quote gives 0, and a
    // volume that falls, as when a new day starts, gives a negative number; the check below lets
    // neither through.
    qint64 traded = seen == m_quoteVolumes.cend() ? 0 : info.volume - *seen;
    // Stored even for quotes that move no bar, so the next difference covers only what came after
    // this one.
    m_quoteVolumes.insert(symbol, info.volume);
    // A delayed quote belongs to a bar a quarter of an hour back: it would
    // start a bar ahead of the pushed ones.
    const auto known = m_symbolInfos.constFind(symbol);
    if (known == m_symbolInfos.cend() || delayedQuotes(known->securityInfo))
        traded = 0;
    for (auto outer = m_pBarCaches->begin(); outer != m_pBarCaches->end(); ++outer) {
        auto entry = outer->find(symbol);
        if (entry == outer->end())
            continue;
        // Set for every quote, traded or not: _getCacheBarData uses these three values to patch
        // the last bar of an answer.
        entry->lastPrice = info.lastPrice;
        entry->lastPriceTime = t;
        entry->dayStartTime = dayStart;
        if (traded > 0 && info.lastPrice > 1e-9)
            tradeIntoBar(*entry, outer.key(), t, info.lastPrice, traded);
    }
}

// Mode 1 means delayed quotes, with HKFE futures as the exception. It decides both the earlier
// start in onHistory and whether a quote may move a bar.
bool TradingViewInterface::delayedQuotes(const market_quote::SecurityInfo& security) const
{
    return m_nQuoteMode == 1 && !isHKFEFutures(security.exchange, security.prod_type);
}

// Applies one trade to the newest cached bar, or opens the next bar from it. It takes no lock
// itself; onBaseQuotData calls it with m_pMutex held.
void TradingViewInterface::tradeIntoBar(BarCache& entry, const QString& resolution, quint32 t, double price,
                                        qint64 volume)
{
    // Intraday bars only: day and week bars start at the trading day's
    // 08:00, which the pushed bars and the read-side patch already follow.
    const quint32 period = chartres::periodOf(resolution);
    // An empty entry is left empty: a bar made from one trade would lack the earlier part of its
    // period.
    if (period == 0 || period > 3600u || entry.bars.isEmpty())
        return;
    // Rounds down to the start of the period: with t = 125 and a period of 60 this is 120.
    const quint32 start = t - t % period;
    Bar& last = entry.bars.last();
    if (last.time == start) {
        last.high = std::max(last.high, price);
        last.low = std::min(last.low, price);
        last.close = price;
        last.volume += volume;
        return;
    }
    // The newest bar is already ahead of this trade's period, and bars must stay in time order.
    if (last.time > start)
        return;
    // The period ended: the trade opens the next bar, so a live chart rolls
    // with the trades even while no bar is pushed.
    Bar next;
    next.symbol = last.symbol;
    next.range = last.range;
    next.time = start;
    next.timeText = formatDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(start)));
    next.open = next.high = next.low = next.close = price;
    next.volume = volume;
    // Taken from the previous cached bar. Periods without trades get no bar of their own, so that
    // one may lie several periods back.
    next.preClose = last.close;
    entry.bars.append(next);
    if (entry.bars.size() > m_nMaxCacheBars)
        entry.bars.removeFirst();
}

// Reloads today's bars for the symbols and resolutions named in a notice from the fast service,
// replacing what the cache held. It queries on the calling thread and takes m_pMutex only inside
// the cache helpers, so quotes are not locked out while it waits.
void TradingViewInterface::onRefreshData(const MarketPROTO::ListRefreshData& listRefreshData)
{
    int count = 0;
    // Cleared at the start and at the end, so one unanswered query ends the queries of this notice
    // but not those of the next.
    m_refreshFrozen = false;
    for (const MarketPROTO::RefreshData& data : listRefreshData.datas()) {
        try {
            const QString symbol = QString::fromStdString(data.symbol());
            // Symbols that were not registered with saveTradeDataItem have no exchange to compute
            // a boundary from and are skipped.
            if (!m_symbolInfos.contains(symbol)) {
                LOG_INFO(LogModule::KLINE, QStringLiteral("doesn't need to deal symbol's refresh process, symbol(%1) "
                                                          "marketType(%2) resolutions.size(%3)")
                                               .arg(symbol)
                                               .arg(data.markettype())
                                               .arg(data.resolution_size()));
                continue;
            }
            // Counts known symbols, not successful reloads, so the signal at the end is sent even
            // if the service did not answer.
            ++count;
            const quint32 current = nowSecs();
            MarketPROTO::SubKLineDataRequest request;
            request.set_symbol(data.symbol());
            request.set_markettype(data.markettype());
            request.set_preday(-1);
            request.set_instruction("QryTodayData");
            const QString exchange = m_symbolInfos.value(symbol).securityInfo.exchange;
            for (int code : data.resolution()) {
                request.set_resolution(code);
                const QString text = chartres::textOfProto(code);
                // Used only for the check and the log line; the request itself carries no end
                // time.
                quint32 end = current;
                if (!alignBarEndTime(text, end)) {
                    LOG_ERROR(LogModule::KLINE,
                              QStringLiteral("[TradingViewInterface] Variable validation is incorrect: resolution(%1)").arg(text));
                    continue;
                }
                QVector<Bar> today;
                // After a query without answer the service is taken as gone
                // for the rest of this notice: one time-out per notice. What
                // was not answered keeps what the cache held, unfetched
                // where it was, so a page's next request asks again.
                if (m_refreshFrozen || m_aborted.load() || !m_pFastQueryClient)
                    continue;
                if (m_pFastQueryClient->QrySymbolPreBarData(request, today) != 0) {
                    m_refreshFrozen = true;
                    continue;
                }
                const quint32 boundary = _getRealBarStartTime(text, exchange);
                const QVector<Bar> kept = keptTodayBars(today, boundary);
                if (kept.isEmpty()) {
                    // An empty answer marks the time from the boundary on as covered but leaves
                    // bars already cached in place.
                    _setCacheStartTime(text, symbol, boundary);
                    LOG_INFO(LogModule::KLINE,
                             QStringLiteral("[TradingViewInterface] refresh fast service data size 0: symbol(%1), "
                                            "resolution(%2), fromTime: %3, endTime(%4).")
                                 .arg(symbol, text)
                                 .arg(boundary)
                                 .arg(end));
                } else {
                    LOG_INFO(LogModule::KLINE,
                             QStringLiteral("[TradingViewInterface] refresh fast service data: symbol(%1), "
                                            "resolution(%2), fromTime(%3), endTime(%4).")
                                 .arg(symbol, text, kept.first().timeText, kept.last().timeText));
                    // Clearing first matters: the insert otherwise prefers stored bars over new
                    // ones with the same time, and the refreshed values would be lost.
                    _insertCacheBarData(text, kept, boundary, true);
                }
            }
        } catch (const std::exception&) {
            LOG_ERROR(LogModule::KLINE, QStringLiteral("[TradingViewInterface] refresh data process error."));
        }
    }
    m_refreshFrozen = false;
    // One signal for the whole notice, sent after the last cache update, so that listeners do not
    // reload a half-refreshed cache once per symbol.
    if (count > 0)
        emit refreshDataSignal();
}

// Writes the newest bar of each cached symbol and resolution to the debug log, with the number of
// bars and the list's capacity to show how the cache grows.
void TradingViewInterface::logOutputRegularly()
{
    QMutexLocker lock(m_pMutex);
    for (const QString& text : m_resolutions) {
        const auto inner = m_pBarCaches->value(text);
        for (auto it = inner.constBegin(); it != inner.constEnd(); ++it) {
            if (it->bars.isEmpty())
                continue;
            const Bar& b = it->bars.last();
            LOG_DEBUG(LogModule::KLINE,
                      QStringLiteral("[TradingViewInterface] Output Regularly symbol(%1) resolution(%2) high(%3) "
                                     "low(%4) close(%5) volume(%6) preClose(%7)open(%8) tradeTime(%9) size(%10) "
                                     "capacity(%11)")
                          .arg(b.symbol, text)
                          .arg(b.high, 0, 'g', 6)
                          .arg(b.low, 0, 'g', 6)
                          .arg(b.close, 0, 'g', 6)
                          .arg(b.volume)
                          .arg(b.preClose, 0, 'g', 6)
                          .arg(b.open, 0, 'g', 6)
                          .arg(b.timeText)
                          .arg(it->bars.size())
                          .arg(it->bars.capacity()));
        }
    }
}

// Follows the push link: 1 is connected, 2 is disconnected, and 3 stamps a retry. The check timer
// runs only while the link is down, and the retry stamp tells it whether the socket is still
// trying by itself.
void TradingViewInterface::onSubApiStatusSlot(int status)
{
    const qint64 nowMs = now().toMSecsSinceEpoch();
    switch (status) {
    case 1:
        m_bSubConnected = true;
        if (m_pCheckSubTimer && m_pCheckSubTimer->isActive())
            m_pCheckSubTimer->stop();
        // The first connection only sets the reference time, as there is nothing stale to drop.
        // Later ones at least 3 seconds after the stored time empty the cache, because pushes were
        // missed meanwhile, and tell the charts. With a stored time of 10000 ms, a connect at
        // 12000 is passed over and one at 13000 resets.
        if (!m_bSubConnectedOnce) {
            setLastReconnectTime(nowMs);
            m_bSubConnectedOnce = true;
        } else if (nowMs - lastReconnectTime() >= 3000) {
            resetBarCache();
            setLastReconnectTime(nowMs);
            emit subApiReconnectedSignal();
        }
        break;
    case 2:
        m_bSubConnected = false;
        // Started only when idle, because starting a running timer would set its 60 seconds back
        // with each repeated disconnect.
        if (m_pCheckSubTimer && !m_pCheckSubTimer->isActive())
            m_pCheckSubTimer->start(60000);
        break;
    case 3:
        m_nLastRetryTime = nowSecs();
        break;
    default:
        break;
    }
}

// Last resort for a dead push link: when more than 60 seconds have passed without a retry, it
// stops the pair, ends the context and starts the same objects on a new one. Their signal
// connections stay as they are.
void TradingViewInterface::onCheckSubSessionTimer()
{
    if (m_bSubConnected)
        return;
    if (static_cast<quint32>(nowSecs() - m_nLastRetryTime) <= 60u)
        return;
    LOG_ERROR(LogModule::SESSION, QStringLiteral("[TradingViewInterface] onCheckSubSessionTimer close the old "
                                                 "connect, and create new connect."));
    // Both must let go of their sockets before the term below, which waits for every socket on the
    // context to close.
    if (m_pSubClient)
        m_pSubClient->stop();
    if (m_pSubMonitor)
        m_pSubMonitor->stop();
    if (m_pZmqContext)
        zmq_ctx_term(m_pZmqContext);
    // The old endpoint name can be used again, since inproc names belong to a context and this one
    // is new.
    m_pZmqContext = newChartContext();
    if (!m_pZmqContext)
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[TradingViewInterface] tvinterface zmq_ctx_new error."));
    // The monitor first, as when the pair is made.
    if (m_pSubMonitor)
        m_pSubMonitor->start(m_pZmqContext, m_strMonitorEndpoint);
    if (m_pSubClient)
        m_pSubClient->start(m_pZmqContext, m_strMonitorEndpoint, false);
}

// Follows a change of quote server: it reads the quote mode again, which delayedQuotes depends on,
// and moves the quote connection to the current feed. Types other than 0 are ignored.
void TradingViewInterface::onQuoteChangeSlot(int type)
{
    if (type != 0)
        return;
    m_nQuoteMode = CSessionInfo::instance()->getServerInfo().mode;
    if (!m_sessions)
        return;
    // On the chart's thread: the feed is connected under the manager's lock,
    // or a change could retire (and free) it between the look-up and the
    // connect.
    m_sessions->withMarketDataThread([this](MarketDataThread* feed) {
        if (!feed)
            return;
        // Dropped before the new one is made; otherwise each quote would arrive from the old feed
        // as well and trades could be counted from two sources.
        QObject::disconnect(m_quoteConnection);
        // Kept so that the next change and the destructor can cut exactly this connection without
        // having to find the feed again, which may be gone by then.
        m_quoteConnection = connect(feed, &MarketDataThread::securityData_signal, this,
                                    &TradingViewInterface::onBaseQuotData,
                                    static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::UniqueConnection));
    });
}
