#include "QuoteMailbox.h"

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
            old.quote = quote;
            return;
        }
        // Something of the symbol came in between (a definition it depends
        // on, a trade it includes): withdrawn, the new one goes behind.
        old.kind = Kind::Withdrawn;
        old.quote = market_quote::BaseQuotData();
        --m_live;
    }
    waiting.snapshot = m_records.size();
    append(Kind::Snapshot, symbol).quote = quote;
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
