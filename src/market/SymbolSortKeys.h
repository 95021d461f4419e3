#pragma once
// Sorting of symbol lists shared by the quote list and the watch list: each
// symbol's sort inputs are read once per sort into a key, and the positions
// are ordered with a stable sort over those keys. The comparison is no strict
// weak order (price tolerance, missing data), so only a stable sort, which
// stays in range whatever it answers, is used. Which column reads which value,
// what a missing level counts as and how a sort word encodes its order stay
// with each model.

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <vector>

#include "MarketRecords.h"
#include "SecurityInfo.h"

namespace market_sort {

struct SymbolSortKey
{
    bool hasRecord = false;
    bool hasQuote = false;
    bool hasSeries = false;
    QDate seriesExpiry;
    enum Kind { None, Real, Whole, Text, Date } kind = None;
    double real = 0;
    qint64 whole = 0;
    QString text;
    QDate date;

    void setReal(double v) { kind = Real; real = v; }
    void setWhole(qint64 v) { kind = Whole; whole = v; }
    void setText(const QString& v) { kind = Text; text = v; }
    void setDate(const QDate& v) { kind = Date; date = v; }
};

// Reads the symbol's record, its snapshot and, when asked, its series' expiry
// into the key; returns the snapshot (null without one) for the model's table.
const market_quote::BaseQuotData* gatherBasics(const QString& symbol, market_quote::MarketDataCenterProvider* provider,
                                               bool withSeries, market_quote::SecurityInfo& security,
                                               SymbolSortKey& key);

// Sets the key of the columns read straight from the snapshot's own fields
// (3-5 and 10-17) in both lists; false for any other column.
bool setSnapshotColumn(SymbolSortKey& key, const market_quote::BaseQuotData& q, int column);

// Whether a comes before b: the column's values when both have a record and a
// snapshot (prices equal within 1e-6; keys of different kinds, or none, keep
// their order), else the series' expiry dates for column 18, else a quoted
// symbol before one without snapshot.
bool comesBefore(const SymbolSortKey& a, const SymbolSortKey& b, int column, bool descending);

// The positions 0..count-1 in their own order.
std::vector<int> listPositions(int count);

// The positions 0..count-1 stably sorted by the keys gather(i) reads once each.
template <class Gather>
std::vector<int> stableSortedPositions(int count, Gather&& gather, int column, bool descending)
{
    std::vector<int> index = listPositions(count);
    std::vector<SymbolSortKey> keys;
    keys.reserve(index.size());
    for (int i = 0; i < count; ++i)
        keys.push_back(gather(i));
    std::stable_sort(index.begin(), index.end(), [&keys, column, descending](int a, int b) {
        return comesBefore(keys[size_t(a)], keys[size_t(b)], column, descending);
    });
    return index;
}

} // namespace market_sort
