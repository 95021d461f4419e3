#include "QuoteMailbox.h"

#include <algorithm>

namespace {

// The elements written into `to`'s own buffer: no allocation once it is
// unshared and as long, and nothing left shared with the producer's record,
// whose next write in place then needs no copy of its own either.
template <typename T>
void copyElements(QVector<T>& to, const QVector<T>& from)
{
    to.resize(from.size());
    std::copy(from.cbegin(), from.cend(), to.begin());
}

template <typename T>
void assignMember(T& to, const T& from)
{
    to = from;
}

void assignMember(market_quote::LevelQuot& to, const market_quote::LevelQuot& from)
{
    to.symbol = from.symbol;
    to.lastPrice = from.lastPrice;
    to.previousClose = from.previousClose;
    copyElements(to.bidLevels, from.bidLevels);
    copyElements(to.askLevels, from.askLevels);
}

// The time text is rewritten per line: copied into the waiting record's own
// text (no allocation while it is unshared and long enough).
void assignMember(QString& to, const QString& from)
{
    if (!from.isNull() && !to.isNull() && to.isDetached() && to.capacity() >= from.size()) {
        to.resize(from.size());
        std::copy(from.cbegin(), from.cend(), to.begin());
    } else {
        to = from;
    }
}

// A snapshot copied member by member. The broker queues stay shared: the
// feed keeps an unchanged queue and the centre knows it by that.
void assignSnapshot(market_quote::BaseQuotData& to, const market_quote::BaseQuotData& from)
{
    to.symbol = from.symbol;
    to.securityType = from.securityType;
#define QUOTE_MAILBOX_ASSIGN(type, name, start) assignMember(to.name, from.name);
    MARKET_QUOTE_SNAPSHOT_MEMBERS(QUOTE_MAILBOX_ASSIGN)
#undef QUOTE_MAILBOX_ASSIGN
    to.bidBrokers = from.bidBrokers;
    to.askBrokers = from.askBrokers;
}

} // namespace

namespace {

template <typename T>
void releaseRoom(std::vector<T>& v, size_t kept)
{
    if (v.capacity() > kept)
        std::vector<T>().swap(v);
    else
        v.clear();
}

// A trade that came while the allowance was full, folded into the symbol's
// latest waiting one: the later trade's own values, the volumes added up.
void mergeTrade(market_quote::TradeTickerItem& into, const market_quote::TradeTickerItem& later)
{
    const double volume = into.volume + later.volume;
    const int merged = into.merged + 1 + later.merged;
    into = later;
    into.volume = volume;
    into.merged = merged;
}

} // namespace

void QuoteMailbox::Batch::clear()
{
    records.clear();
    definitions.clear();
    snapshots.clear();
    trades.clear();
    depths.clear();
    mergedTrades = 0;
}

void QuoteMailbox::Batch::release()
{
    releaseRoom(records, kKeptRoom);
    releaseRoom(definitions, kKeptRoom);
    releaseRoom(snapshots, kKeptRoom);
    releaseRoom(trades, kKeptRoom);
    releaseRoom(depths, kKeptRoom);
    mergedTrades = 0;
}

void QuoteMailbox::Batch::swap(Batch& other)
{
    records.swap(other.records);
    definitions.swap(other.definitions);
    snapshots.swap(other.snapshots);
    trades.swap(other.trades);
    depths.swap(other.depths);
    std::swap(mergedTrades, other.mergedTrades);
}

void QuoteMailbox::setAttached(bool attached)
{
    Batch dropped;
    std::unordered_map<QString, Waiting> forgotten;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_attached = attached;
    if (!attached) {
        // Freed outside the lock below, as `dropped` goes.
        dropped.swap(m_batch);
        forgotten.swap(m_waiting);
        m_live = 0;
        m_extra = 0;
        m_wakeSent = false;
    }
}

bool QuoteMailbox::attached() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_attached;
}

QuoteMailbox::Record& QuoteMailbox::append(Kind kind, const QString& symbol, size_t at)
{
    m_waiting[symbol].last = m_batch.records.size();
    Record& r = m_batch.records.emplace_back();
    r.kind = kind;
    r.at = static_cast<quint32>(at);
    r.symbol = symbol;
    ++m_live;
    return r;
}

bool QuoteMailbox::wakeDue()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_wakeSent || m_live == 0)
        return false;
    m_wakeSent = true;
    return true;
}

void QuoteMailbox::postDefinition(const QString& symbol, const market_quote::SecurityInfo& info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_attached)
        return;
    Waiting& waiting = m_waiting[symbol];
    if (!roomForMore() && waiting.definition != kNone) {
        m_batch.definitions[m_batch.records[waiting.definition].at] = info;
        return;
    }
    const size_t at = m_batch.definitions.size();
    m_batch.definitions.push_back(info);
    waiting.definition = m_batch.records.size();
    append(Kind::Definition, symbol, at);
    ++m_extra;
}

void QuoteMailbox::postSnapshot(const QString& symbol, const market_quote::BaseQuotData& quote)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_attached)
        return;
    Waiting& waiting = m_waiting[symbol];
    size_t at = kNone;
    if (waiting.snapshot != kNone) {
        Record& old = m_batch.records[waiting.snapshot];
        at = old.at;
        if (waiting.last == waiting.snapshot) {
            // Nothing of the symbol behind it: replaced where it is.
            assignSnapshot(m_batch.snapshots[at], quote);
            return;
        }
        // Something of the symbol came in between (a definition it depends
        // on, a trade it includes): withdrawn, the new one goes behind and
        // takes over its payload.
        old.kind = Kind::Withdrawn;
        --m_live;
    } else {
        at = m_batch.snapshots.size();
        m_batch.snapshots.emplace_back();
    }
    waiting.snapshot = m_batch.records.size();
    append(Kind::Snapshot, symbol, at);
    assignSnapshot(m_batch.snapshots[at], quote);
}

void QuoteMailbox::postTicker(const QString&, const QString& symbol, const QVariant& ticker)
{
    if (!ticker.canConvert<market_quote::TradeTickerItem>())
        return;
    postTrade(symbol, ticker.value<market_quote::TradeTickerItem>());
}

void QuoteMailbox::postTrade(const QString& symbol, const market_quote::TradeTickerItem& trade)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_attached)
        return;
    Waiting& waiting = m_waiting[symbol];
    if (!roomForMore() && waiting.trade != kNone) {
        mergeTrade(m_batch.trades[m_batch.records[waiting.trade].at], trade);
        ++m_batch.mergedTrades;
        return;
    }
    const size_t at = m_batch.trades.size();
    m_batch.trades.push_back(trade);
    waiting.trade = m_batch.records.size();
    append(Kind::Ticker, symbol, at);
    ++m_extra;
}

void QuoteMailbox::postDepth(const QString& symbol, market_quote::OrderDepthData&& depth)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_attached)
        return;
    Waiting& waiting = m_waiting[symbol];
    if (!roomForMore() && waiting.depth != kNone) {
        m_batch.depths[m_batch.records[waiting.depth].at] = std::move(depth);
        return;
    }
    const size_t at = m_batch.depths.size();
    m_batch.depths.push_back(std::move(depth));
    waiting.depth = m_batch.records.size();
    append(Kind::Depth, symbol, at);
    ++m_extra;
}

void QuoteMailbox::take(Batch& out)
{
    out.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    out.swap(m_batch);
    // Erased one by one: clear() would zero every bucket, which after one
    // large batch costs more than a small take itself.
    for (const Record& r : out.records)
        m_waiting.erase(r.symbol);
    // After a burst the table would keep a bucket per symbol it held; a
    // table in proportion to the takes is kept (it is in steady use).
    if (m_waiting.bucket_count() > 4 * out.records.size() + Batch::kKeptRoom)
        std::unordered_map<QString, Waiting>().swap(m_waiting);
    m_live = 0;
    m_extra = 0;
    m_wakeSent = false;
}

int QuoteMailbox::pending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_live;
}
