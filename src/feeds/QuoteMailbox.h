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
// records never outnumber the other records of their symbol. Definitions,
// trades and order-depth records are never merged nor dropped and keep
// their order. Records are moved in and out; the list and the index keep
// their capacity between takes.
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
    enum class Kind { Withdrawn, Definition, Snapshot, Ticker, Depth };

    struct Record
    {
        Kind kind = Kind::Withdrawn;
        QString symbol;
        market_quote::BaseQuotData quote;
        market_quote::SecurityInfo info;
        QString tickerFlag;
        QVariant ticker;
        market_quote::OrderDepthData depth;
    };
    using Batch = std::vector<Record>;

    void setAttached(bool attached);
    bool attached() const;

    void postDefinition(const QString& symbol, const market_quote::SecurityInfo& info);
    void postSnapshot(const QString& symbol, const market_quote::BaseQuotData& quote);
    void postTicker(const QString& flag, const QString& symbol, const QVariant& ticker);
    void postDepth(const QString& symbol, market_quote::OrderDepthData&& depth);
    // True when the producer must wake the consumer now: records wait and no
    // wake was asked for since the last take.
    bool wakeDue();

    // Swaps everything waiting into `out` (cleared first, so its capacity
    // serves the next records); a withdrawn snapshot stays in as
    // Kind::Withdrawn for the consumer to skip.
    void take(Batch& out);

    // Records waiting now (withdrawn ones not counted).
    int pending() const;

private:
    // Under m_mutex: a new record at the end of the list.
    Record& append(Kind kind, const QString& symbol);

    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Where a symbol's records wait in m_records.
    struct Waiting
    {
        size_t snapshot = kNone; // its waiting snapshot
        size_t last = kNone;     // its latest record of any kind
    };

    mutable std::mutex m_mutex;
    bool m_attached = false;
    bool m_wakeSent = false;
    int m_live = 0;
    Batch m_records;
    std::unordered_map<QString, Waiting> m_waiting;
};
