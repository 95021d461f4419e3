/*
 * Records feed callbacks for the tests to inspect. A data callback copies what it was handed into
 * a typed row, then logs a short text event through add, with both under m_mutex. Test threads
 * sleep in waitForEvents until enough events are logged, then read copies of the rows through the
 * accessors.
 */
#include "QuoteFeedTestSupport.h"

#include <cstring>

namespace quotefeedtest {

// The caller must already hold m_mutex: the lock is not recursive, so taking it again here would
// deadlock.
void RecordingSpi::add(const std::string& event)
{
    m_events.push_back(event);
    m_changed.notify_all();
}

void RecordingSpi::OnConnected()
{
    // Counted before the lock is taken, so a waiter that tests the count under the mutex either
    // sees it or is woken by the notify. No text event is logged, so connecting does not advance
    // waitForEvents.
    ++connects;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed.notify_all();
}

void RecordingSpi::OnDisconnected(int reason)
{
    (void)reason;
    ++disconnects;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed.notify_all();
}

void RecordingSpi::OnRtnStock(NnsMdStock* stock)
{
    StockEvent e;
    e.symbol = stock->symbol;
    e.flags = stock->changeFlags;
    e.staticInfo = *stock->staticInfo;
    e.quoteInfo = *stock->quoteInfo;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Row and event go in under one lock, so a test woken by the event finds its row.
    m_stocks.push_back(e);
    add("stock " + e.symbol + " " + std::to_string(e.flags));
}

static int filledOf(const NnsMdTickerHistory* h)
{
    int n = 0;
    for (void* r : h->recent)
        n += r != nullptr;
    return n;
}

void RecordingSpi::OnRtnTicker(NnsMdTickerHistory* history)
{
    // The slots are untyped, so the callback decides the cast: NnsMdNumTicker here, NnsMdTicker in
    // OnRtnTickerEx. Slot 0 must be filled, as it is dereferenced unchecked.
    const auto* t = static_cast<const NnsMdNumTicker*>(history->recent[0]);
    TickerEvent e;
    e.symbol = history->symbol;
    e.numeric = true;
    e.filled = filledOf(history);
    e.price = t->tradePrice;
    e.qty = t->tradeQty;
    e.time = t->tradeTime;
    e.flag = t->tradeFlag;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tickers.push_back(e);
    add("numticker " + e.symbol);
}

void RecordingSpi::OnRtnTickerEx(NnsMdTickerHistory* history)
{
    const auto* t = static_cast<const NnsMdTicker*>(history->recent[0]);
    TickerEvent e;
    e.symbol = history->symbol;
    e.filled = filledOf(history);
    e.price = t->tradePrice;
    e.qty = t->tradeQty;
    e.time = t->tradeTime;
    e.fid457 = t->fid457;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tickers.push_back(e);
    add("ticker " + e.symbol);
}

void RecordingSpi::OnRtnCodeList(const char* symbol)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_codeLists.emplace_back(symbol);
    add(std::string("codelist ") + symbol);
}

void RecordingSpi::OnRtnKeyValue(std::string topic, std::string value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keyValues.emplace_back(topic, value);
    add("keyvalue " + topic);
}

void RecordingSpi::OnRtnOrderDepth(NnsMdOrderDepth* depth)
{
    DepthEvent e;
    e.symbol = depth->symbol;
    e.bids = depth->bids();
    e.asks = depth->asks();
    // The callback owns depth, so it is freed here, after the last read from it.
    delete depth;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_depths.push_back(e);
    add("depth " + e.symbol);
}

std::vector<std::string> RecordingSpi::events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

std::vector<StockEvent> RecordingSpi::stocks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stocks;
}

std::vector<TickerEvent> RecordingSpi::tickers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tickers;
}

std::vector<DepthEvent> RecordingSpi::depths() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_depths;
}

std::vector<std::pair<std::string, std::string>> RecordingSpi::keyValues() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_keyValues;
}

std::vector<std::string> RecordingSpi::codeLists() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_codeLists;
}

size_t RecordingSpi::eventCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.size();
}

bool RecordingSpi::waitForEvents(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count is the total since the last clear, not new arrivals: with 2 events logged, waiting
    // for one more takes 3. On timeout the result is false unless the total was reached.
    return m_changed.wait_for(lock, timeout, [&] { return m_events.size() >= count; });
}

void RecordingSpi::clear()
{
    // The connects and disconnects counts are kept.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
    m_stocks.clear();
    m_tickers.clear();
    m_depths.clear();
    m_keyValues.clear();
    m_codeLists.clear();
}

} // namespace quotefeedtest
