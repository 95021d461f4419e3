/*
 * Runs the market data hub on its own thread: it takes records from the feed worker, the tick
 * session, the product master and the local cache, puts them into the stores and passes them to
 * the models it owns. The constructor moves the object to the thread, init builds the store and
 * the models there once startUp has started it, and teardownOnThread deletes them there as it
 * ends. Feed records come in batches through a mailbox that drainFeed empties; bus messages go
 * through onIMsgSlot. The code takes no lock around the store or the models, so its slots rely on
 * running on that thread.
 */
#include "MarketDataCenter.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "BaseConfig.h"
#include "BusAnswers.h"
#include "CrashHandler.h"
#include "DataModelControl.h"
#include "ExchangeRules.h"
#include "FuzzyMatchingModule.h"
#include "LocalDataManage.h"
#include "LocalDataMessages.h"
#include "LogModule.h"
#include "LogThread.h"
#include "MarketDataThread.h"
#include "OptionQuoteModel.h"
#include "OrderDepthDataModel.h"
#include "ProducMasterSession.h"
#include "ProductMasterMessages.h"
#include "QuotListDataModel.h"
#include "QuotationModel.h"
#include "QuoteStatusModel.h"
#include "SecuritiesDataModel.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "ThreadStateRegistry.h"
#include "TickDataSession.h"
#include "WatchListDataModel.h"

namespace {

// How long shutDown waits for the thread to end before it marks it as stuck.
constexpr int kThreadWaitMs = 5000;

// Counters of a run-time statistic that nothing feeds; the slot reports them.
qint64 g_runTimeMs = 0;
qint64 g_runCount = 0;

// A first sieve by number alone: 1, 4 and 6 to 9 pass, 5 and 10 do not. storeSnapshot still asks
// for the exchange and a spread table before it steps any price.
bool isSpreadLevelType(int securityType)
{
    return securityType == 1 || securityType == 4 || (securityType >= 6 && securityType <= 9);
}

// Copies the elements into the buffer `to` already has. A plain assignment would share the buffer
// of `from`, and the price corrections that follow in storeSnapshot would then have to detach it,
// with an allocation for each snapshot. Five levels over five are written in place; ten over five
// resize first.
void copyLevels(QVector<market_quote::LevelItem>& to, const QVector<market_quote::LevelItem>& from)
{
    if (to.size() != from.size())
        to.resize(from.size());
    std::copy(from.cbegin(), from.cend(), to.begin());
}

} // namespace

MarketDataCenter::MarketDataCenter(const Links& links)
    : CInnerMessage(nullptr),
      m_fixedFeed(links.feed),
      m_ticks(links.ticks),
      m_productMaster(links.productMaster),
      m_localData(links.localData)
{
    // Types carried by queued signals must be known to Qt's meta-type system before the first one
    // is queued.
    registerMarketMetaTypes();
    // Read before moveToThread changes it. teardownOnThread moves the object back to this thread
    // at the end.
    m_homeThread = thread();
    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("Order Data Center Thread"));
    // started is emitted by the new thread, on which this object lives by then, so init runs there
    // directly, ahead of the event loop and of anything already queued.
    connect(m_thread, &QThread::started, this, &MarketDataCenter::init);
    // Runs on the ending thread, after its event loop: what init made dies
    // on the thread that made it.
    connect(m_thread, &QThread::finished, this, &MarketDataCenter::teardownOnThread, Qt::DirectConnection);
    // Works only because the object has no parent: Qt does not move a child to another thread on
    // its own.
    moveToThread(m_thread);
    m_languageType = 0;
    // Connected now, not in init: what the cache manager posts before the
    // thread runs waits in the queue and is handled after init.
    if (m_localData) {
        // The two connections carry the save round trip: the query comes in on the first, and the
        // filled save message goes out on the second.
        connect(m_localData, &CInnerMessage::outIMsgSignal, this, &MarketDataCenter::onIMsgSlot);
        connect(this, &CInnerMessage::outIMsgSignal, m_localData, &CInnerMessage::onIMsgSlot);
    }
}

MarketDataCenter::~MarketDataCenter()
{
    // Has to come first: teardownOnThread runs while this waits and needs the members, and
    // deleting a QThread that still runs ends the process.
    shutDown();
    if (m_threadStuck) {
        // Left in memory with what it uses rather than freed under it.
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[MarketDataCenter] thread still running, left in memory"));
        return;
    }
    if (m_thread && !m_thread->isRunning() && m_store) {
        // Never started: nothing ran on the thread.
        delete m_store;
        m_store = nullptr;
    }
    delete m_thread;
}

// Returns at once. The centre is ready only when init has come to its end on the new thread and
// set m_live.
bool MarketDataCenter::startUp()
{
    LOG_INFO(LogModule::CENTER, QStringLiteral("[MarketDataCenter] Start MarketDataCenter thread"));
    m_thread->start(QThread::InheritPriority);
    return true;
}

// May be called more than once: when the thread has already ended, the isRunning test skips the
// wait, so the destructor can call it after an explicit stop.
void MarketDataCenter::shutDown()
{
    LOG_INFO(LogModule::CENTER, QStringLiteral("[MarketDataCenter] Stop MarketDataCenter thread"));
    if (m_thread && m_thread->isRunning()) {
        // quit takes effect only when the slot in progress returns to the event loop. A slot that
        // outlasts kThreadWaitMs therefore leaves m_threadStuck set, and the destructor then frees
        // nothing that the thread may still use.
        m_thread->quit();
        if (!m_thread->wait(kThreadWaitMs))
            m_threadStuck = true;
    }
}

void MarketDataCenter::teardownOnThread()
{
    // Cleared first, so that readers of the flag see the centre as down before its parts go.
    m_live.store(false);
    if (m_mailbox)
        m_mailbox->setAttached(false);
    m_mailbox.reset();
    m_batch = QuoteMailbox::Batch();
    delete m_timer;
    m_timer = nullptr;
    // Deleted by hand although m_fuzzy, for one, is a child of this object: the clean-up by the
    // parent would come later, on the home thread. The models go before the store because they
    // have this centre as their provider, and its getters hand out raw pointers obtained from
    // m_store.
    delete m_fuzzy;
    delete m_quotList;
    delete m_quoteStatus;
    delete m_optionQuote;
    delete m_quotation;
    delete m_watchList;
    delete m_securities;
    delete m_orderDepth;
    // Nulled because the slots test these pointers: a message delivered after the move home then
    // finds no model to work on.
    m_fuzzy = nullptr;
    m_quotList = nullptr;
    m_quoteStatus = nullptr;
    m_optionQuote = nullptr;
    m_quotation = nullptr;
    m_watchList = nullptr;
    m_securities = nullptr;
    m_orderDepth = nullptr;
    delete m_store;
    m_store = nullptr;
    // Home again, so the owner may delete the centre on its own thread.
    moveToThread(m_homeThread);
}

// Lends the feed worker for the length of one call. With m_feedAccess set, the owner supplies the
// worker in use now; otherwise it is the one given at construction. The pointer may be null, so
// each callee tests it before use.
void MarketDataCenter::withFeed(const FeedCall& call)
{
    if (m_feedAccess)
        m_feedAccess(call);
    else
        call(m_fixedFeed.data());
}

// Binds the centre to one feed worker, or to none when feed is null. It runs in init and again at
// each change of type 0: the old connections go, the identity is swapped, the old mailbox is
// detached, the new one is attached and connected, and one extra drain is queued.
void MarketDataCenter::connectFeed(MarketDataThread* feed)
{
    // Held handles: they disconnect safely even when the old worker is gone.
    for (const QMetaObject::Connection& c : std::as_const(m_feedConnections))
        disconnect(c);
    m_feedConnections.clear();
    // Compared with sender() in fromCurrentFeed and not called through, so it may outlast the
    // worker it points to.
    m_feedIdentity = feed;
    // A new binding starts as "not down", so a first report of `true` does not count as a return
    // after an outage and starts no ticker refresh.
    m_feedWasDown = false;
    std::shared_ptr<QuoteMailbox> mailbox = feed ? feed->mailbox() : nullptr;
    // The old worker's records still waiting are dropped with its mailbox;
    // the same worker again keeps what waits.
    if (m_mailbox && m_mailbox != mailbox)
        m_mailbox->setAttached(false);
    m_mailbox = std::move(mailbox);
    if (!feed)
        return;
    // Definitions, snapshots, trades and order depth come through the
    // worker's mailbox, one wake-up per batch, not one queued call each.
    m_mailbox->setAttached(true);
    m_feedConnections = {
        connect(feed, &MarketDataThread::recordsPending_signal, this, &MarketDataCenter::drainFeed),
        connect(feed, &MarketDataThread::quoteServerStatusChange_signal, this,
                &MarketDataCenter::outQuoteServerStatusChange),
    };
    // The worker wakes the centre once per take. A wake-up it sent while no
    // connection stood (between the disconnects above and the connect, or
    // before it) reached nobody, and it sends none again until a take: one
    // take here, after the current call, makes up for it.
    QMetaObject::invokeMethod(this, &MarketDataCenter::drainFeed, Qt::QueuedConnection);
}

bool MarketDataCenter::fromCurrentFeed() const
{
    // A record the old worker queued before its connections were dropped
    // still arrives; it is told apart by its sender.
    const QObject* from = sender();
    // sender() is null in a direct call and in the queued drainFeed that connectFeed asks for.
    // Both have to pass, or that make-up take would do nothing.
    return !from || from == m_feedIdentity;
}

// Builds on the centre's thread what has to live there. The store comes before the feed connection
// because drainFeed does nothing without it, the models before the symbol refresh that fills one
// of them, and m_live last, when everything is in place.
void MarketDataCenter::init()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::CENTER, QStringLiteral("[MarketDataCenter] MarketDataCenter thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::MarketDataCenter, CThreadStateRegistry::Started);

    // The worker in use at each call, held by its owner for the call.
    m_store = new MarketDataManage(
        [this](const QString& topic) {
            // Stays false when there is no worker, which tells the store that the topic was not
            // sent.
            bool sent = false;
            withFeed([&](MarketDataThread* feed) { sent = feed && feed->subMarketData(topic); });
            return sent;
        },
        [this](const QString& topic) {
            withFeed([&](MarketDataThread* feed) {
                if (feed)
                    feed->unsubMarketData(topic);
            });
        });
    if (m_storeClock)
        m_store->setClock(m_storeClock);

    withFeed([this](MarketDataThread* feed) { connectFeed(feed); });
    if (m_ticks) {
        connect(m_ticks, &CTickDataSession::updateTradeTickerSignal, this, &MarketDataCenter::distributeHistoryTradeTicker);
        connect(m_ticks, &CTickDataSession::updateRealTickerSignal, this, &MarketDataCenter::distributeZmqTicker);
    }
    // Signal and slot sit on the same object. Emitted from another thread, the call is queued and
    // the slot runs on the centre's thread; emitted from this thread, it runs at once.
    connect(this, &MarketDataCenter::subMarketDataSignal, this, &MarketDataCenter::subMarketDataSlot);
    connect(this, &MarketDataCenter::inQueryLevelQuotSignal, this, &MarketDataCenter::outQueryLevelQuotSlot);
    connect(this, &MarketDataCenter::inQueryTradeDataSignal, this, &MarketDataCenter::outQueryTradeDataSlot);
    if (m_productMaster)
        connect(m_productMaster, &CInnerMessage::outIMsgSignal, this, &MarketDataCenter::onIMsgSlot);

    const CDataModelControl::Registry& channels = CDataModelControl::channelMap();
    // Wires only the way in, from the channel to the model's onIMsgSlot, and passes over a channel
    // that is not registered. Answers take another way: CFuzzyMatchingModule, for one, emits its
    // result on the channel itself.
    auto link = [&channels, this](int channel, CInnerMessage* model) {
        if (CDataModelControl* c = CDataModelControl::getChannel(channels, channel))
            connect(c, &CInnerMessage::inIMsgSignal, model, &CInnerMessage::onIMsgSlot);
    };
    m_fuzzy = new CFuzzyMatchingModule(this);
    m_fuzzy->setProvider(this);
    link(FuzzyMatchChannel, m_fuzzy);
    m_quotList = new QuotListDataModel(this);
    m_quotList->setProvider(this);
    link(QuotListChannel, m_quotList);
    m_quoteStatus = new CQuoteStatusModel(this, this);
    link(QuoteStatusChannel, m_quoteStatus);
    m_optionQuote = new COptionQuoteModel(this, this);
    link(OptionQuoteChannel, m_optionQuote);
    m_quotation = new Quotation::CQuotationModel(this, this);
    {
        // History queries and live subscriptions of the quotation model go through the tick facade.
        Quotation::TickServices services;
        // The services hold a guarded pointer by value. If the tick session is deleted before the
        // quotation model, the pointer turns null and the calls do nothing.
        QPointer<CTickDataSession> ticks = m_ticks;
        services.queryHisTick = [ticks](const QString& viewId, const queryHisTickRequest& request) {
            if (ticks)
                ticks->queryHisTick(viewId, request);
        };
        services.subRealTicker = [ticks](const QString& symbol) {
            if (ticks)
                ticks->subRealTicker(symbol);
        };
        services.unsubRealTicker = [ticks](const QString& symbol) {
            if (ticks)
                ticks->unsubRealTicker(symbol);
        };
        m_quotation->setTickServices(services);
    }
    link(QuotationChannel, m_quotation);
    m_watchList = new WatchListDataModel(this, this);
    link(WatchListChannel, m_watchList);
    m_securities = new CSecuritiesDataModel(nullptr, this);
    m_securities->setProvider(this);
    link(SecuritiesChannel, m_securities);
    m_orderDepth = new COrderDepthDataModel(this, this);
    link(OrderDepthChannel, m_orderDepth);

    m_languageType = BaseConfig::instance()->getViewParam(3);

    // Made here and not in the constructor, because a QTimer has to be started and stopped on the
    // thread it lives on. It has no parent, so teardownOnThread deletes it.
    m_timer = new QTimer();
    connect(m_timer, &QTimer::timeout, this, &MarketDataCenter::unsubInativitySymbolSlot);
    m_timer->start(m_inactivityMs);

    // If the cache was loaded before the thread ran, the search has its symbols from the start.
    // Otherwise the list stays empty until the first product records refresh it in onIMsgSlot.
    if (SecurityBaseInfoManage::instance()->hasLocalData())
        m_fuzzy->refreshSymbolList();
    m_live.store(true);
}

// This getter and the two below return null before init and after the teardown, so callers must
// test the result. They belong on the centre's thread, where the store is written.
const QList<market_quote::TradeTickerItem*>* MarketDataCenter::getMarketData(const QString& symbol)
{
    return m_store ? m_store->getMarketData(symbol) : nullptr;
}

const market_quote::BaseQuotData* MarketDataCenter::getBaseQuotData(const QString& symbol)
{
    return m_store ? m_store->getBaseQuotData(symbol) : nullptr;
}

const market_quote::OrderDepthData* MarketDataCenter::getOrderDepthData(const QString& symbol)
{
    return m_store ? m_store->getOrderDepthData(symbol) : nullptr;
}

// The way in for a single record. It ends in the same storeSnapshot that drainFeed uses for its
// batches, which makes the sender test once for the whole batch.
void MarketDataCenter::distributeBaseQuotData(QString symbol, market_quote::BaseQuotData info)
{
    if (m_store && fromCurrentFeed())
        storeSnapshot(symbol, std::move(info));
}

// Replaces the stored quote of one symbol. The stored vectors are first swapped into the incoming
// record, the whole record is moved over the old one, the levels are copied back and stepped by
// ticks where the security calls for it, and the broker queues are merged last. The caller must
// not use info afterwards.
void MarketDataCenter::storeSnapshot(const QString& symbol, market_quote::BaseQuotData&& info)
{
    // Written over the stored one: the record moves in, no copy of it is
    // made here, and broker entries that name the same broker as before
    // keep their texts.
    MarketDataManage::QuoteSlot& slot = m_store->quoteSlot(symbol);
    market_quote::BaseQuotData& quote = slot.quote;
    // The vectors this record corrects or names are written into the stored
    // ones (no allocation once their size is reached); the incoming ones
    // stay shared with the feed's cache, untouched.
    QVector<ProducMaster::BrokerInfo> bidBrokers = std::exchange(info.bidBrokers, std::move(quote.bidBrokers));
    // Each exchange does two things: the local variable takes the feed's vector, and info takes
    // over the stored one in its place.
    QVector<ProducMaster::BrokerInfo> askBrokers = std::exchange(info.askBrokers, std::move(quote.askBrokers));
    QVector<market_quote::LevelItem> bidLevels =
        std::exchange(info.levelQuot.bidLevels, std::move(quote.levelQuot.bidLevels));
    QVector<market_quote::LevelItem> askLevels =
        std::exchange(info.levelQuot.askLevels, std::move(quote.levelQuot.askLevels));
    // info carries the stored vectors by now, so the move puts the new values beside the old
    // buffers. Until the copies and merges below have run, the levels and broker queues are still
    // those of the previous snapshot.
    quote = std::move(info);
    copyLevels(quote.levelQuot.bidLevels, bidLevels);
    copyLevels(quote.levelQuot.askLevels, askLevels);
    // The type test first: only Hong Kong securities need the look-ups.
    if (isSpreadLevelType(quote.securityType)) {
        SecurityBaseInfoManage* securities = SecurityBaseInfoManage::instance();
        CSpreadTableManage* tables = CSpreadTableManage::instance();
        // Both generations are read before the look-ups. If a store changes in between, the slot
        // keeps the older number, and the next snapshot looks up again instead of missing the
        // change.
        const quint64 securityGeneration = securities->securityGeneration();
        const quint64 tableGeneration = tables->generation();
        // The slot remembers the outcome of the look-ups for this pair of generations and this
        // security type. If the security store goes from generation 7 to 8, the next snapshot asks
        // again; while nothing changes, snapshots use slot.levelTable without any look-up.
        if (slot.securityGeneration != securityGeneration || slot.tableGeneration != tableGeneration
            || slot.levelSecurityType != quote.securityType) {
            QString exchange;
            // The order matters: the first call fills the exchange that the second tests, and the
            // table is fetched only for a security that passes. A false result is remembered too,
            // so a symbol without a table is not looked up again at every snapshot.
            slot.steppedLevels = securities->getSecurityExchange(symbol, exchange)
                                 && isSEHKSecurity(exchange, quote.securityType)
                                 && tables->getSpreadTable(symbol, slot.levelTable);
            slot.levelSecurityType = quote.securityType;
            slot.securityGeneration = securityGeneration;
            slot.tableGeneration = tableGeneration;
        }
        if (slot.steppedLevels) {
            const CSpreadTable& table = slot.levelTable;
            QVector<market_quote::LevelItem>& bids = quote.levelQuot.bidLevels;
            QVector<market_quote::LevelItem>& asks = quote.levelQuot.askLevels;
            // The smaller size keeps both index accesses in range. With 10 bids and 8 asks, levels
            // 1 to 7 of both sides are stepped and bids 8 and 9 stay as received.
            const int levels = qMin(bids.size(), asks.size());
            // Starts at 1 because level 0 keeps the price of the record. Level 3 is handed over
            // with its own price and 3 as the tick count, down for bids and up for asks.
            for (int i = 1; i < levels; ++i) {
                // Prices up to 1e-9 count as no price. An empty level with price 0 stays 0 instead
                // of becoming a price some ticks away from zero.
                if (bids[i].price > 1e-9)
                    bids[i].price = table.priceDownTicks(bids[i].price, i);
                if (asks[i].price > 1e-9)
                    asks[i].price = table.priceUpTicks(asks[i].price, i);
            }
        }
    }
    SecurityBaseInfoManage* names = SecurityBaseInfoManage::instance();
    // A copy, so that both merges start from the same number. Whatever the bid merge does to its
    // argument, the ask merge still gets the value the last snapshot left in the slot.
    quint64 bidTable = slot.brokerTable;
    names->mergeBrokerQueue(quote.bidBrokers, bidBrokers, slot.bidBrokersFrom, bidTable);
    names->mergeBrokerQueue(quote.askBrokers, askBrokers, slot.askBrokersFrom, slot.brokerTable);
}

// Runs once per wake-up, not once per record. The worker sends no further wake-up until take is
// called, so a new early return in front of the take could leave the feed silent. An empty batch
// is fine and just skips the loop.
void MarketDataCenter::drainFeed()
{
    if (!m_store || !m_mailbox || !fromCurrentFeed())
        return;
    m_mailbox->take(m_batch);
    // In the order the feed gave them: a definition is in place before the
    // snapshots behind it, as with one queued call per record.
    for (const QuoteMailbox::Record& r : m_batch.records) {
        switch (r.kind) {
        case QuoteMailbox::Kind::Definition:
            storeSecurityInfo(m_batch.definition(r));
            break;
        case QuoteMailbox::Kind::Snapshot:
            // The quote is moved out of the batch, so this relies on no later record of the same
            // batch reading it again.
            storeSnapshot(r.symbol, std::move(m_batch.quote(r)));
            break;
        case QuoteMailbox::Kind::Ticker:
            storeTrade(r.symbol, m_batch.trade(r));
            break;
        case QuoteMailbox::Kind::Depth:
            m_store->updateOrderDepthData(r.symbol,
                                          std::make_shared<market_quote::OrderDepthData>(std::move(m_batch.depth(r))));
            break;
        case QuoteMailbox::Kind::Withdrawn:
            break;
        }
    }
    if (m_batch.mergedTrades > 0)
        LOG_WARN(LogModule::CENTER, QStringLiteral("[MarketDataCenter] quotes came faster than they were taken in: "
                                                   "%1 trades merged into others of their symbol (the ticker marks them)")
                                        .arg(m_batch.mergedTrades));
    // Not kept for the next take: a burst's room would stay for good.
    m_batch.release();
}

void MarketDataCenter::distributeOrderDepth(QString symbol, market_quote::OrderDepthData info)
{
    if (m_store && fromCurrentFeed())
        m_store->updateOrderDepthData(symbol, std::make_shared<market_quote::OrderDepthData>(std::move(info)));
}

void MarketDataCenter::distributeSecurityInfo(QString, market_quote::SecurityInfo info)
{
    if (fromCurrentFeed())
        storeSecurityInfo(info);
}

// Makes no sender test of its own, because both callers, distributeSecurityInfo and drainFeed,
// have made it. The spread table is set up before the security record is updated, the order
// productRecordSteps keeps as well.
void MarketDataCenter::storeSecurityInfo(const market_quote::SecurityInfo& info)
{
    CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
}

void MarketDataCenter::distributeTicker(QString, QString symbol, QVariant data)
{
    if (fromCurrentFeed())
        storeTicker(symbol, data);
}

void MarketDataCenter::storeTicker(const QString& symbol, const QVariant& data)
{
    // A variant that cannot be turned into a trade is passed over.
    if (data.canConvert<market_quote::TradeTickerItem>())
        storeTrade(symbol, data.value<market_quote::TradeTickerItem>());
}

// The trade goes to two places: into the store under its symbol, and to the quotation model for
// its tickers. Each target is tested by itself, so one that is missing does not keep the trade
// from the other.
void MarketDataCenter::storeTrade(const QString& symbol, const market_quote::TradeTickerItem& trade)
{
    if (m_store)
        m_store->updateMarketData(symbol, trade);
    if (m_quotation)
        m_quotation->distributeTicker(trade);
}

// Live trades of the tick session go to the quotation model and not into the store. No feed test
// applies, as they do not come from the feed worker.
void MarketDataCenter::distributeZmqTicker(QString, QVariant data)
{
    if (!data.canConvert<market_quote::TradeTickerItem>())
        return;
    if (m_quotation)
        m_quotation->distributeZmqTicker(data.value<market_quote::TradeTickerItem>());
}

void MarketDataCenter::distributeHistoryTradeTicker(QString viewId, QString symbol, QVariant tickerList)
{
    if (!tickerList.canConvert<market_quote::TradeTickerList>())
        return;
    // viewId is the one given with the history query, so the model can match the list to the view
    // that asked for it.
    if (m_quotation)
        m_quotation->updateHistoryTick(viewId, symbol, tickerList.value<market_quote::TradeTickerList>());
}

void MarketDataCenter::subMarketDataSlot(QString symbol)
{
    // The returned quote is dropped: the call is made for what the store does when a symbol is
    // asked for. init gave the store the callback that subscribes a topic.
    getBaseQuotData(symbol);
}

// An answer goes out in every case. Without a quote it is a default level record whose symbol has
// not been set.
void MarketDataCenter::outQueryLevelQuotSlot(QString viewId, QString symbol)
{
    market_quote::LevelQuot level;
    if (const market_quote::BaseQuotData* quote = getBaseQuotData(symbol)) {
        // Cheap in spite of the vectors: Qt shares their data until one side writes to it.
        // lastPrice, previousClose and symbol are then filled in separately, from the quote and
        // from the request.
        level = quote->levelQuot;
        level.lastPrice = quote->lastPrice;
        level.previousClose = quote->previousClose;
        level.symbol = symbol;
    }
    emit outUpdateLevelQuotSignal(viewId, level);
}

// Builds one item from the quote, the security record and the spread table and emits it, or
// returns without an answer. The record and the table are required for every exchange. A missing
// quote, or a missing price that the caller needs, ends the call, except for ICE, which is
// answered without a price after a waiting time. Nothing here retries, so it takes a later query
// to end the wait.
void MarketDataCenter::outQueryTradeDataSlot(QString viewId, QString symbol, bool isNeedPrice)
{
    market_quote::TradeDataItem item;
    // Fetched ahead of the tests below, so the store is asked for the symbol even when one of them
    // ends the call.
    const market_quote::BaseQuotData* quote = getBaseQuotData(symbol);
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, item.securityInfo)
        || !CSpreadTableManage::instance()->getSpreadTable(symbol, item.spreadTable))
        return;
    const bool ice = item.securityInfo.exchange == QLatin1String("ICE");
    if (quote) {
        item.assignQuote(*quote);
    } else {
        if (!ice)
            return;
        // The first ICE query without a quote notes the time and returns. The next one finds the
        // entry, goes on without a quote and meets the deadline test further down.
        if (!m_iceWait.contains(symbol)) {
            m_iceWait.insert(symbol, now());
            return;
        }
    }
    // The same start of the wait for a quote that is there but has no price yet. With isNeedPrice
    // false this block is skipped and no wait is started.
    if (!item.hasPrice && isNeedPrice) {
        if (!ice)
            return;
        if (!m_iceWait.contains(symbol)) {
            m_iceWait.insert(symbol, now());
            return;
        }
    }
    if (ice) {
        if (item.hasPrice) {
            // A price ends the wait, so a later query without one starts a new wait. An entry past
            // its time is not removed, and further queries are answered at once until a price
            // arrives.
            m_iceWait.remove(symbol);
        } else {
            const auto wait = m_iceWait.constFind(symbol);
            // If m_iceWaitMs were 3000 and the entry dated from 10:00:00, a query at 10:00:02
            // would get no answer and one at 10:00:03 would be answered without a price. Without
            // an entry, which happens when the quote is there and the price is not needed, the
            // answer goes out straight away.
            if (wait != m_iceWait.constEnd() && now() < wait->addMSecs(m_iceWaitMs))
                return;
        }
    }
    // Securities of type 2 or 3 get no answer until their supported-futures data has been set,
    // even if a price is there.
    if ((item.securityInfo.prod_type == 2 || item.securityInfo.prod_type == 3)
        && !item.securityInfo.is_supported_futures_init)
        return;
    item.symbol = symbol;
    emit outUpdateTradeDataSignal(viewId, item);
}

void MarketDataCenter::outQuoteServerStatusChange(bool bConnected)
{
    if (!fromCurrentFeed())
        return;
    // Trades sent while the feed was away reach no ticker: the history has them.
    if (bConnected && m_feedWasDown && m_quotation)
        m_quotation->refreshTradeTickers();
    // Updated after the test above, which needs the previous state. Down and then up refreshes the
    // tickers once; a repeated `true` does not refresh them again.
    m_feedWasDown = !bConnected;
    emit outUpdateQuoteServerStatusSignal(bConnected);
}

void MarketDataCenter::outUpdateLanguageSlot(int language)
{
    m_languageType = language;
}

void MarketDataCenter::unsubInativitySymbolSlot()
{
    // The symbols in the quotation model's trade tickers go along, so the store can tell which
    // ones are still in use there. Without a model the list is empty.
    if (m_store)
        m_store->unsubInativitySymbol(m_quotation ? m_quotation->getTradeTickerSymbols() : QStringList());
}

void MarketDataCenter::runtimeStatisticsTimeOut()
{
    LOG_INFO(LogModule::CENTER, QStringLiteral("[MarketDataCenter] getMarketDataCenterRunTime runTime(%1) runCount(%2)")
                                    .arg(g_runTimeMs / 1000)
                                    .arg(g_runCount));
}

// Type 0 is the full change: the tickers are reset, the new worker is bound, and the level quotes
// and the store are cleared. Type 3 resets the tickers only, and other types just pass the notice
// on. The message to the quotation channel goes out last, so a receiver that asks again finds the
// new worker and a cleared store.
void MarketDataCenter::onQuoteChangeSlot(int type)
{
    if ((type == 0 || type == 3) && m_quotation)
        m_quotation->resetTradeTickers();
    if (type == 0) {
        // Calls reach the new worker since the owner's swap; its records are
        // taken from now on, the old worker's (gone, or left running by a
        // retirement that did not end in time) no more.
        bool haveFeed = false;
        bool connected = false;
        // The lambda only notes the connection state. The signal is emitted after withFeed
        // returns, so the slots behind it do not run while the owner holds the worker for this
        // call.
        withFeed([&](MarketDataThread* feed) {
            connectFeed(feed);
            if (!feed)
                return;
            haveFeed = true;
            connected = feed->session().isConnected();
            // The store forgets every subscription below: the worker forgets
            // what reached it since the swap too, or a symbol asked again
            // would be counted twice there and never be closed.
            feed->session().clearSub();
        });
        // The new worker's state was not reported while it was under test.
        if (haveFeed)
            emit outUpdateQuoteServerStatusSignal(connected);
        if (m_quotation)
            m_quotation->clearLevelQuots();
        if (m_store)
            m_store->clearData();
    }
    auto msg = std::make_shared<ST_IMsg_QuoteChange>();
    msg->msgType = IMsg_QuoteChange;
    msg->changeType = type;
    if (CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotationChannel))
        emit channel->outIMsgSignal(msg);
    LOG_INFO(LogModule::CENTER, QStringLiteral("[MarketDataCenter] quote change part(%1).").arg(type));
}

void MarketDataCenter::onQuoteChangeFinishedSlot(int isAll)
{
    auto msg = std::make_shared<ST_IMsg_QuoteChange>();
    msg->msgType = IMsg_QuoteChange_Finished;
    msg->isAll = isAll;
    if (CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotationChannel))
        emit channel->outIMsgSignal(msg);
    LOG_INFO(LogModule::CENTER, QStringLiteral("[MarketDataCenter] quote change finished."));
}

// The steps shared by the series and the stock product messages. The store gets a copy of its own,
// because the record belongs to a message that other receivers may hold as well.
void MarketDataCenter::productRecordSteps(const ProducMaster::SeriesBaseInfo& record)
{
    CSpreadTableManage::instance()->initSpreadTable(record, CSpreadTableManage::LiveData);
    SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
    store->setSeriesBaseInfo(record.localSymbol, std::make_shared<ProducMaster::SeriesBaseInfo>(record));
    store->updateSecurityInfo(record);
    // Both tests must hold, and contains is case-sensitive by default: a type "2" record named
    // "HSImain" is announced, one named "HSIMAIN" is not.
    if (record.productType == QLatin1String("2") && record.localSymbol.contains(QLatin1String("main")))
        emit outMainContractSymbolSignal(record.localSymbol);
}

// Routes each bus message by its type to a store or a model. The product master and the cache
// manager are both connected to this one slot. A message whose content does not fit its type is
// passed over, and the models are tested before use because a message can arrive when they have
// been deleted.
void MarketDataCenter::onIMsgSlot(IMsgPtr msgPtr)
{
    if (!msgPtr)
        return;
    SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
    switch (msgPtr->msgType) {
    case IMsg_ProductMaster_SeriesBaseInfo:
        if (auto m = imsgCast<ST_IMsg_ProductMaster_SeriesBaseInfo>(msgPtr)) {
            for (const SeriesBaseInfoPtr& record : m->seriesList) {
                if (!record)
                    continue;
                productRecordSteps(*record);
                // Only a message with sourceKind 0 leads to further queries, one for each record;
                // records of another kind are stored and ask for nothing more.
                if (m->sourceKind == 0 && m_productMaster)
                    m_productMaster->queryMiniProductContract(record->regionID, record->exchangeID, record->series);
            }
            // Once after the whole list and not per record, because each refresh replaces the
            // complete symbol list. The same holds for the stock products below.
            if (m_fuzzy)
                m_fuzzy->refreshSymbolList();
        }
        break;
    case IMsg_ProductMaster_BrokerInfo:
        if (auto m = imsgCast<ST_IMsg_ProductMaster_BrokerInfo>(msgPtr))
            store->setBrokerInfo(m->brokerMap);
        break;
    case IMsg_ProductMaster_SpreadTable:
        if (auto m = imsgCast<ST_IMsg_ProductMaster_SpreadTable>(msgPtr)) {
            CSpreadTableManage::instance()->setSpreadTableMap(m->spreadTableMap);
            // The answers come in any order: a quote-feed or series record
            // that came before the codes got no table, and its price texts
            // fell back to three decimals until the next start.
            store->initSpreadTables(CSpreadTableManage::LiveData);
        }
        break;
    case IMsg_ProductMaster_HolidayInfo:
        // The cast only checks the content. The message itself goes out again unchanged through
        // the centre's own signal, which also reaches the cache manager, where asyncSave writes
        // nothing for it.
        if (imsgCast<ST_IMsg_ProductMaster_HolidayInfo>(msgPtr))
            emit outIMsgSignal(msgPtr);
        break;
    case IMsg_ProductMaster_SupportedFuturesInfo:
        if (auto m = imsgCast<ST_IMsg_ProductMaster_SupportedFuturesInfo>(msgPtr))
            store->setSupportedFuturesInfo(m->supportedFuturesMap);
        break;
    case IMsg_ProductMaster_StockProductBasicInfo:
        if (auto m = imsgCast<ST_IMsg_ProductMaster_StockProductBasicInfo>(msgPtr)) {
            for (const QVector<SeriesBaseInfoPtr>& list : m->securitiesMap)
                for (const SeriesBaseInfoPtr& record : list)
                    if (record)
                        productRecordSteps(*record);
            if (m_fuzzy)
                m_fuzzy->refreshSymbolList();
            // The lists go in last, when each record they hold, null ones aside, has been through
            // productRecordSteps.
            store->updateSecuritiesList(m->securitiesMap);
        }
        break;
    case IMsg_ProductMaster_MainSymbolList:
        if (auto m = imsgCast<ST_IMsg_ProductMaster_MainSymbolList>(msgPtr); m && m_quotList)
            m_quotList->setMainSymbolList(m->regionID, m->exchangeID, m->symbolList);
        break;
    case IMsg_ProductMaster_RelatedContractlList:
        if (auto m = imsgCast<ST_IMsg_ProductMaster_RelatedContractlList>(msgPtr); m && m_quotList)
            m_quotList->setRelatedContractList(m->series, m->symbolList);
        break;
    case IMsg_ProductMaster_OptionsResponse:
        if (auto m = imsgCast<ST_IMsg_ProductMaster_OptionsResponse>(msgPtr); m && m_optionQuote)
            m_optionQuote->setOptionInfo(m->optionsInfo.items);
        break;
    case IMsg_ProductMaster_LiquidDate:
        if (auto m = imsgCast<ST_IMsg_ProductMaster_LiquidDate>(msgPtr))
            store->updateLiquidDateInfo(m->liquidDateMap);
        break;
    case IMsg_ProductMaster_WarrantByUnderlier:
        if (auto m = imsgCast<ST_IMsg_ProductMaster_WarrantByUnderlier>(msgPtr))
            store->updateWarrantByUnderlier(m->underlierMap);
        break;
    case IMsg_LocalData_FutureList_Query:
        if (auto m = std::dynamic_pointer_cast<ST_IMsg_LocalData_FutureList>(msgPtr); m && m_quotList) {
            m_quotList->getMainAndRelatedList(m->mainList, m->relatedList);
            // The request is answered in the same object: the lists are filled in, the type turns
            // to save, and the message goes back to the cache manager. The type must change before
            // the emit, because asyncSave writes nothing for a query.
            m->msgType = IMsg_LocalData_FutureList_Save;
            emit outIMsgSignal(msgPtr);
        }
        break;
    case IMsg_LocalData_FutureList_Load:
        if (auto m = imsgCast<ST_IMsg_LocalData_FutureList>(msgPtr); m && m_quotList)
            m_quotList->setMainAndRelatedList(m->mainList, m->relatedList);
        break;
    case IMsg_LocalData_OptionInfo_Query:
        if (auto m = std::dynamic_pointer_cast<ST_IMsg_LocalData_OptionInfo>(msgPtr); m && m_optionQuote) {
            // The same round trip as for the futures lists. The chains are read here, on the
            // thread that updates the model, and the pool job then writes them from the message.
            m->optionInfo = m_optionQuote->getOptionInfoMap();
            m->msgType = IMsg_LocalData_OptionInfo_Save;
            emit outIMsgSignal(msgPtr);
        }
        break;
    case IMsg_LocalData_OptionInfo_Load:
        if (auto m = imsgCast<ST_IMsg_LocalData_OptionInfo>(msgPtr); m && m_optionQuote)
            m_optionQuote->setOptionInfoMap(m->optionInfo);
        break;
    default:
        break; // 49, 51, 60, 61, 63, 66 and unknown types
    }
}

// Sends the product master all the start-up requests in one go and waits for none of them. The
// answers come back later as bus messages and are handled in onIMsgSlot, which must not count on
// their order. Without a product master nothing is asked.
void MarketDataCenter::outQueryProducMasterSlot()
{
    CProducMasterSession* pms = m_productMaster.data();
    if (!pms)
        return;
    pms->querySupportedFutures();
    pms->querySpreadTable();
    // The year comes from the centre's own clock, so a call in 2024 asks with the text "2024" and
    // gets no later year.
    pms->queryHoliday(QString::number(now().date().year()), QString());
    static const char* const kAreaSeries[][2] = {{"HK", "HKFE"}, {"US", "CBOT"},  {"US", "CME"}, {"US", "COMEX"},
                                                 {"US", "NYMEX"}, {"SG", "SGX"}, {"UK", "ICE"}};
    // One request for each of the seven pairs of region and exchange.
    for (const auto& pair : kAreaSeries)
        pms->queryAreaSeries(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]));
    pms->querySupportedOptions();
    pms->queryBrokerInfo(QStringLiteral("SEHK"));
    for (const char* region : {"CN", "US", "UK", "HK", "SG"})
        pms->queryLiquidDate(QString::fromLatin1(region), QStringLiteral("all"), QStringLiteral("all"));
}

void MarketDataCenter::outUpdateAccountPositionDataSlot(QVariant varAccountPosition)
{
    // A variant of another type is ignored, and so is a position that comes while there is no
    // option model: it is not kept for later.
    if (!varAccountPosition.canConvert<STPushAccountPosition>() || !m_optionQuote)
        return;
    m_optionQuote->setPositionData(varAccountPosition.value<STPushAccountPosition>());
}

void MarketDataCenter::outUpdateAccountAllPositionDataSlot(QVariant varAccountPositionList)
{
    // The same two conditions as for a single position, here for the map that holds the positions
    // of all accounts at once.
    if (!varAccountPositionList.canConvert<AccountPositionMap>() || !m_optionQuote)
        return;
    m_optionQuote->setAllPositionData(varAccountPositionList.value<AccountPositionMap>());
}
