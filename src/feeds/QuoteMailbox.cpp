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

void QuoteMailbox::setAttached(bool attached)
{
    Batch dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_attached = attached;
    if (!attached) {
        // Freed outside the lock below, as `dropped` goes.
        dropped.swap(m_records);
        m_waiting.clear();
        m_live = 0;
        m_wakeSent = false;
    }
}

bool QuoteMailbox::attached() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_attached;
}

QuoteMailbox::Record& QuoteMailbox::append(Kind kind, const QString& symbol)
{
    m_waiting[symbol].last = m_records.size();
    Record& r = m_records.emplace_back();
    r.kind = kind;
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
    append(Kind::Definition, symbol).info = info;
}

void QuoteMailbox::postSnapshot(const QString& symbol, const market_quote::BaseQuotData& quote)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_attached)
        return;
    Waiting& waiting = m_waiting[symbol];
    if (waiting.snapshot != kNone) {
        Record& old = m_records[waiting.snapshot];
        if (waiting.last == waiting.snapshot) {
            // Nothing of the symbol behind it: replaced where it is.
            assignSnapshot(old.quote, quote);
            return;
        }
        // Something of the symbol came in between (a definition it depends
        // on, a trade it includes): withdrawn, the new one goes behind.
        old.kind = Kind::Withdrawn;
        old.quote = market_quote::BaseQuotData();
        --m_live;
    }
    waiting.snapshot = m_records.size();
    assignSnapshot(append(Kind::Snapshot, symbol).quote, quote);
}

void QuoteMailbox::postTicker(const QString& flag, const QString& symbol, const QVariant& ticker)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_attached)
        return;
    Record& r = append(Kind::Ticker, symbol);
    r.tickerFlag = flag;
    r.ticker = ticker;
}

void QuoteMailbox::postDepth(const QString& symbol, market_quote::OrderDepthData&& depth)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_attached)
        return;
    append(Kind::Depth, symbol).depth = std::move(depth);
}

void QuoteMailbox::take(Batch& out)
{
    out.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    out.swap(m_records);
    // Erased one by one: clear() would zero every bucket, which after one
    // large batch costs more than a small take itself.
    for (const Record& r : out)
        m_waiting.erase(r.symbol);
    m_live = 0;
    m_wakeSent = false;
}

int QuoteMailbox::pending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_live;
}
