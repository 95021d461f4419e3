#pragma once
// The hand-over of quote-feed records from the feed's parser thread to the
// market data centre's thread: one ordered list of records, taken whole by
// the centre at each wake-up.
//
// A snapshot is the symbol's whole quote, so a later snapshot of a symbol
// whose earlier one is still waiting replaces it in place: however long the
// consumer is held up, snapshots take at most one record per symbol. Only
// when a record of the same symbol came after the waiting snapshot (a
// definition it depends on, a trade it includes) does the later one go
// behind that record; the earlier one is then withdrawn, so withdrawn
// records never outnumber the other records of their symbol.
//
// Definitions, trades and order-depth records keep their order and are
// never merged while fewer than the allowance (kAllowance) of them wait.
// Beyond it a consumer that is held up would make the list grow with the
// feed, so each symbol keeps one record of each: a definition or an order
// depth (each a whole record) replaces the symbol's waiting one, and a
// trade is merged into the symbol's latest waiting trade (the latest
// trade's price, time, side and number, the volumes added up, and `merged`
// counting the trades it stands for beyond itself, which the ticker shows).
// What waits is thus bounded by the number of symbols and the allowance,
// whatever the consumer's delay.
//
// A record is small: its kind, symbol and the place of its payload in the
// list of its kind, so a trade costs what a trade needs. A take hands the
// lists over whole; Batch::release() after use gives back what a burst
// grew beyond a small working size, so neither side keeps a burst's peak.
//
// The producer posts a run of records, then asks wakeDue(): true once per
// take while records wait, so the consumer is woken once per batch, not per
// record.
// While no consumer is attached nothing is kept, so a worker that nobody
// drains holds no backlog.
#include <QString>
#include <QVariant>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "QuoteRecords.h"
#include "SecurityInfo.h"

class QuoteMailbox
{
public:
    enum class Kind : quint8 { Withdrawn, Definition, Snapshot, Ticker, Depth };

    // Definitions, trades and order-depth records that may wait before they
    // are merged per symbol.
    static constexpr size_t kAllowance = 32768;

    struct Record
    {
        Kind kind = Kind::Withdrawn;
        quint32 at = 0; // its payload in the batch's list of its kind
        QString symbol;
    };

    struct Batch
    {
        std::vector<Record> records; // in the feed's order
        std::vector<market_quote::SecurityInfo> definitions;
        std::vector<market_quote::BaseQuotData> snapshots;
        std::vector<market_quote::TradeTickerItem> trades;
        std::vector<market_quote::OrderDepthData> depths;
        // Trades merged into others while the allowance was full.
        qint64 mergedTrades = 0;

        market_quote::SecurityInfo& definition(const Record& r) { return definitions[r.at]; }
        market_quote::BaseQuotData& quote(const Record& r) { return snapshots[r.at]; }
        market_quote::TradeTickerItem& trade(const Record& r) { return trades[r.at]; }
        market_quote::OrderDepthData& depth(const Record& r) { return depths[r.at]; }
        size_t size() const { return records.size(); }
        bool empty() const { return records.empty(); }
        // Empties the lists and keeps their room for the next take.
        void clear();
        // Empties the lists and frees the room a burst grew beyond
        // kKeptRoom records of a kind.
        void release();
        void swap(Batch& other);

        static constexpr size_t kKeptRoom = 4096;
    };

    explicit QuoteMailbox(size_t allowance = kAllowance) : m_allowance(allowance) {}

    void setAttached(bool attached);
    bool attached() const;

    void postDefinition(const QString& symbol, const market_quote::SecurityInfo& info);
    void postSnapshot(const QString& symbol, const market_quote::BaseQuotData& quote);
    // A ticker that is no trade (market_quote::TradeTickerItem) is not kept:
    // the consumer has no use for it.
    void postTicker(const QString& flag, const QString& symbol, const QVariant& ticker);
    void postTrade(const QString& symbol, const market_quote::TradeTickerItem& trade);
    void postDepth(const QString& symbol, market_quote::OrderDepthData&& depth);
    // True when the producer must wake the consumer now: records wait and no
    // wake was asked for since the last take.
    bool wakeDue();

    // Swaps everything waiting into `out` (cleared first, so its room
    // serves the next records); a withdrawn snapshot stays in as
    // Kind::Withdrawn for the consumer to skip.
    void take(Batch& out);

    // Records waiting now (withdrawn ones not counted).
    int pending() const;

private:
    // Under m_mutex: a new record at the end of the list.
    Record& append(Kind kind, const QString& symbol, size_t at);
    // Under m_mutex: whether a record beyond the snapshots may still be
    // added rather than merged.
    bool roomForMore() const { return m_extra < m_allowance; }

    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Where a symbol's records wait in m_batch.records.
    struct Waiting
    {
        size_t snapshot = kNone;   // its waiting snapshot
        size_t last = kNone;       // its latest record a snapshot must follow
        size_t definition = kNone; // its latest definition
        size_t trade = kNone;      // its latest trade
        size_t depth = kNone;      // its latest order depth
    };

    const size_t m_allowance;
    mutable std::mutex m_mutex;
    bool m_attached = false;
    bool m_wakeSent = false;
    int m_live = 0;
    size_t m_extra = 0; // definitions, trades and depths waiting
    Batch m_batch;
    std::unordered_map<QString, Waiting> m_waiting;
};
