/*
 * Turns a symbol's stored data into a sort key and decides which of two keys goes first. The
 * values are copied into the key before sorting, so a comparison takes no store lock. gatherBasics
 * runs first and sets the has flags; the column's value follows, from setSnapshotColumn or the
 * model itself. comesBefore reads the flags before the value, because they choose what is
 * compared.
 */
#include "SymbolSortKeys.h"

#include "SecurityBaseInfoManage.h"

namespace market_sort {

const market_quote::BaseQuotData* gatherBasics(const QString& symbol, market_quote::MarketDataCenterProvider* provider,
                                               bool withSeries, market_quote::SecurityInfo& security,
                                               SymbolSortKey& key)
{
    key.hasRecord = SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security);
    const market_quote::BaseQuotData* quote = provider ? provider->getBaseQuotData(symbol) : nullptr;
    key.hasQuote = quote != nullptr;
    if (withSeries) {
        ProducMaster::SeriesBaseInfo series;
        key.hasSeries = SecurityBaseInfoManage::instance()->getSeriesBaseInfo(symbol, series);
        // Text in another form gives an invalid date while hasSeries stays true.
        if (key.hasSeries)
            key.seriesExpiry = QDate::fromString(series.expiryDate, QStringLiteral("yyyy-MM-dd"));
    }
    return quote;
}

std::vector<int> listPositions(int count)
{
    // A negative count becomes 0 first; cast straight to size_t, -1 would ask for a huge vector.
    std::vector<int> index(size_t(std::max(count, 0)));
    for (size_t i = 0; i < index.size(); ++i)
        index[i] = int(i);
    return index;
}

bool setSnapshotColumn(SymbolSortKey& key, const market_quote::BaseQuotData& q, int column)
{
    switch (column) {
    case 3: key.setReal(q.lastPrice); return true;
    case 4: key.setReal(q.change); return true;
    case 5: key.setReal(q.changeRatio); return true;
    case 10: key.setReal(q.previousClose); return true;
    case 11: key.setReal(q.definitionPrice); return true;
    case 12: key.setReal(q.highPrice); return true;
    case 13: key.setReal(q.lowPrice); return true;
    case 14: key.setWhole(q.volume); return true;
    case 15: key.setWhole(q.openInterest); return true;
    case 16: key.setWhole(q.openInterestChange); return true;
    case 17: key.setReal(q.definitionValue); return true;
    // The key is untouched here, so its kind stays None until the caller sets a value.
    default: return false;
    }
}

bool comesBefore(const SymbolSortKey& a, const SymbolSortKey& b, int column, bool descending)
{
    if (a.hasRecord && a.hasQuote && b.hasRecord && b.hasQuote) {
        if (a.kind != b.kind)
            return false;
        switch (a.kind) {
        case SymbolSortKey::Real:
            return descending ? a.real - b.real > 1e-6 : a.real - b.real < -1e-6;
        case SymbolSortKey::Whole:
            return descending ? a.whole > b.whole : a.whole < b.whole;
        case SymbolSortKey::Text:
            return descending ? a.text > b.text : a.text < b.text;
        case SymbolSortKey::Date:
            return descending ? a.date > b.date : a.date < b.date;
        case SymbolSortKey::None:
            return false;
        }
        return false;
    }
    // Reached only when at least one side lacks its record or snapshot.
    if (column == 18 && a.hasSeries && b.hasSeries)
        return descending ? a.seriesExpiry > b.seriesExpiry : a.seriesExpiry < b.seriesExpiry;
    // The direction plays no part: a quoted symbol leads in ascending and descending order alike.
    return a.hasQuote && !b.hasQuote;
}

} // namespace market_sort
