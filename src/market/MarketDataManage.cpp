/*
 * Holds the latest snapshot, depth and recent trades per symbol, next to two tables that map each
 * subscribed topic to a time stamp. A read looks up its data, asks the feed for the topic if the
 * table lacks it, and returns null until an update has stored something. The idle sweep compares
 * those stamps with the clock and drops old topics, so the next read subscribes afresh. Trades are
 * owned as raw pointers, while snapshots and depths sit behind shared pointers.
 */
#include "MarketDataManage.h"

#include <QDateTime>

#include "LogModule.h"
#include "LogThread.h"

namespace {
// Depth subscriptions are keyed by this prefix plus the symbol, but stored depths by the bare
// symbol.
const QString kDepthPrefix = QStringLiteral("ORDDP_");
}

MarketDataManage::MarketDataManage(SubscribeCall subscribe, TopicCall unsubscribe)
    : m_subscribe(std::move(subscribe)), m_unsubscribe(std::move(unsubscribe))
{
}

MarketDataManage::~MarketDataManage()
{
    clearData();
}

quint32 MarketDataManage::now() const
{
    if (m_clock)
        return m_clock();
    return quint32(QDateTime::currentSecsSinceEpoch());
}

void MarketDataManage::freeTrades(TradeList& list)
{
    qDeleteAll(list);
    list.clear();
}

void MarketDataManage::stamp(QMap<QString, quint32>& subs, const QString& topic) const
{
    // Only what the feed took is stamped: the rest is asked again.
    const auto it = subs.find(topic);
    if (it != subs.end())
        it.value() = now();
}

bool MarketDataManage::subscribe(const QString& topic)
{
    // Without a callback the topic counts as taken, so it is recorded and stamped as usual.
    return !m_subscribe || m_subscribe(topic);
}

void MarketDataManage::checkQueryTime(const QString& symbol)
{
    if (m_quoteSubs.contains(symbol) || !subscribe(symbol))
        return;
    m_quoteSubs.insert(symbol, now());
    LOG_INFO(LogModule::CENTER, QStringLiteral("[MarketDataManage] sub signal:%1, left sub signal count=%2")
                                    .arg(symbol)
                                    .arg(m_quoteSubs.size()));
}

const market_quote::BaseQuotData* MarketDataManage::getBaseQuotData(const QString& symbol)
{
    const auto it = m_quotes.constFind(symbol);
    checkQueryTime(symbol);
    if (it == m_quotes.constEnd())
        return nullptr;
    // Reached only when data exists, so waiting reads do not extend a subscription: one made at
    // 1000 with nothing received is dropped by a sweep at 1301, however often it was read.
    stamp(m_quoteSubs, symbol);
    return &(*it)->quote;
}

const MarketDataManage::TradeList* MarketDataManage::getMarketData(const QString& symbol)
{
    const auto it = m_trades.constFind(symbol);
    checkQueryTime(symbol);
    if (it == m_trades.constEnd())
        return nullptr;
    stamp(m_quoteSubs, symbol);
    return &*it;
}

const market_quote::OrderDepthData* MarketDataManage::getOrderDepthData(const QString& symbol)
{
    const QString topic = kDepthPrefix + symbol;
    const auto it = m_depths.constFind(symbol);
    const bool known = m_depthSubs.contains(topic);
    if (it == m_depths.constEnd() && known)
        return nullptr; // pending
    // Also reached when a depth is still held from before a sweep: the topic is subscribed again
    // and the old depth returned meanwhile.
    if (!known && subscribe(topic)) {
        m_depthSubs.insert(topic, now());
        LOG_INFO(LogModule::CENTER,
                 QStringLiteral("[MarketDataManage] sub order depth signal:%1, left sub order depth signal count=%2")
                     .arg(symbol)
                     .arg(m_depthSubs.size()));
    }
    if (it == m_depths.constEnd())
        return nullptr;
    stamp(m_depthSubs, topic);
    return it->get();
}

void MarketDataManage::updateBaseQuotData(const QString& symbol, std::shared_ptr<market_quote::BaseQuotData> quote)
{
    if (!quote)
        return;
    QuoteSlot& slot = quoteSlot(symbol);
    // Moves only when this parameter is the sole owner; otherwise another holder still needs the
    // record, so it is copied.
    slot.quote = quote.use_count() == 1 ? std::move(*quote) : *quote;
    // The new quote's broker queues were not merged from the remembered sources, so these are
    // forgotten. The spread table lookup stays.
    slot.brokerTable = 0;
    slot.bidBrokersFrom.clear();
    slot.askBrokersFrom.clear();
}

MarketDataManage::QuoteSlot& MarketDataManage::quoteSlot(const QString& symbol)
{
    std::shared_ptr<QuoteSlot>& slot = m_quotes[symbol];
    // The slot lives on the heap, so references to it survive the hash growing.
    if (!slot)
        slot = std::make_shared<QuoteSlot>();
    return *slot;
}

void MarketDataManage::updateOrderDepthData(const QString& symbol, std::shared_ptr<market_quote::OrderDepthData> depth)
{
    m_depths.insert(symbol, std::move(depth));
}

void MarketDataManage::updateMarketData(const QString& symbol, const market_quote::TradeTickerItem& trade)
{
    TradeList& list = m_trades[symbol];
    list.prepend(new market_quote::TradeTickerItem(trade));
    // Newest first: a 51st trade deletes the oldest, and pointers to that item die with it.
    while (list.size() > kMaxTrades)
        delete list.takeLast();
}

void MarketDataManage::unsubInativitySymbol(const QStringList& keepList)
{
    const quint32 t = now();
    for (auto it = m_quoteSubs.begin(); it != m_quoteSubs.end();) {
        // Unsigned: a stamp from the future (clock set back) counts as stale.
        const quint32 age = t - it.value();
        // An age of exactly 300 stays. With t = 1000 and a stamp of 1010 the age wraps to
        // 4294967286, so the symbol goes unless it is in keepList.
        if (age <= kIdleSeconds || keepList.contains(it.key())) {
            ++it;
            continue;
        }
        // Copied because erase destroys the key, which is still needed for the trades and the log.
        const QString symbol = it.key();
        if (m_unsubscribe)
            m_unsubscribe(symbol);
        it = m_quoteSubs.erase(it);
        // Only the trades go; the snapshot stays and is returned by the next read.
        auto trades = m_trades.find(symbol);
        if (trades != m_trades.end()) {
            freeTrades(*trades);
            m_trades.erase(trades);
        }
        LOG_INFO(LogModule::CENTER, QStringLiteral("[MarketDataManage] unsub signal:%1, left sub signal count=%2")
                                        .arg(symbol)
                                        .arg(m_quoteSubs.size()));
    }
    for (auto it = m_depthSubs.begin(); it != m_depthSubs.end();) {
        const quint32 age = t - it.value();
        if (age <= kIdleSeconds) {
            ++it;
            continue;
        }
        const QString topic = it.key();
        if (m_unsubscribe)
            m_unsubscribe(topic);
        it = m_depthSubs.erase(it);
        LOG_INFO(LogModule::CENTER,
                 QStringLiteral("[MarketDataManage] unsub order depth signal:%1, left sub order depth signal count=%2")
                     .arg(topic)
                     .arg(m_depthSubs.size()));
    }
}

void MarketDataManage::clearData()
{
    // The map would drop only the pointers, so the items are deleted first.
    for (TradeList& list : m_trades)
        freeTrades(list);
    m_trades.clear();
    m_quotes.clear();
    m_depths.clear();
    // The feed is not told; forgetting the topics makes the next reads subscribe again.
    m_quoteSubs.clear();
    m_depthSubs.clear();
}
