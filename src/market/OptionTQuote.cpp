/*
 * Builds the option table around the price of the main contract, with call and put side by side
 * per strike. getFuturesMember selects the strike rows, getOptionStrikeMap turns them into entries
 * with a row number, and getFuturesOptionQuot fills one output row per entry through
 * getOptionQuot. Row numbers run opposite to the list, so 0 is its last row; the gear and the
 * visible range count in these same numbers.
 */
#include "OptionQuoteModel.h"

#include <algorithm>

#include "LogModule.h"
#include "LogThread.h"
#include "PriceColors.h"
#include "SpreadTable.h"
#include "SpreadTableManage.h"

namespace {

// The text without its last two characters; empty for a shorter text.
QString withoutLastTwo(const QString& text)
{
    return text.left(std::max<qsizetype>(0, text.size() - 2));
}

} // namespace

void COptionQuoteModel::getFuturesOptionQuot(const QString& code, int strikeCount, int firstRow, int lastRow,
                                             QMap<int, OptionQuotRow>& rows)
{
    // getFuturesMember only increments gear, so it has to start at -1. The count of strikes below
    // the price, less one, is then the row number of the highest of them in a falling list.
    int gear = -1;
    QList<OptionStrikeRow> list;
    getFuturesMember(list, code, gear, strikeCount);
    const QMap<QString, OptionStrikeEntry> entries = getOptionStrikeMap(list);
    for (const OptionStrikeEntry& entry : entries) {
        const int m = entry.rowIndex;
        // A row the caller already holds keeps its gearIndex and underlying; only symbols, strike
        // and quotes are replaced.
        auto it = rows.find(m);
        if (it == rows.end()) {
            OptionQuotRow row;
            row.gearIndex = gear;
            row.underlying = code;
            it = rows.insert(m, row);
        }
        // Rows outside the range get their symbols and strike but blank quotes. Not asking the
        // provider for them also avoids subscribing them.
        const bool visible = firstRow <= m && m <= lastRow;
        it->callSymbol = entry.callSymbol;
        getOptionQuot(it->call, entry.callSymbol, visible);
        it->putSymbol = entry.putSymbol;
        getOptionQuot(it->put, entry.putSymbol, visible);
        it->strike = entry;
    }
}

void COptionQuoteModel::getFuturesMember(QList<OptionStrikeRow>& list, const QString& code, int& gear,
                                         int strikeCount)
{
    list.clear();
    // HSIK5 gives HSImain: the strikes of a month are placed around the price of the main
    // contract, not that of the month itself.
    const QString mainSymbol = withoutLastTwo(code) + QStringLiteral("main");
    const market_quote::BaseQuotData* mainQuote = m_provider ? m_provider->getBaseQuotData(mainSymbol) : nullptr;
    if (!mainQuote) {
        LOG_DEBUG(LogModule::CENTER,
                  QStringLiteral("[COptionQuoteModel] There is no market data of %1. Sub it now.").arg(mainSymbol));
        return;
    }
    const auto member = m_futuresMembers.constFind(code);
    if (member == m_futuresMembers.constEnd()) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[COptionQuoteModel] No option data for %1").arg(code));
        return;
    }
    const double p = mainQuote->lastPrice;
    const QList<OptionStrikeRow>& rows = member->rows;
    // Zero or less asks for all strikes and skips the check below that the price lies among them.
    if (strikeCount <= 0) {
        list = rows;
        for (const OptionStrikeRow& row : rows)
            if (row.strikePrice < p)
                ++gear;
        return;
    }
    // Finds the first strike below the price, which relies on strikes in falling order. A strike
    // equal to the price does not count as below.
    int j = 0;
    while (j < rows.size() && !(rows.at(j).strikePrice < p))
        ++j;
    // With falling strikes, j = 0 means that the price is above them all. j = rows.size() means
    // that none is below it, which includes an empty list.
    if (j == 0 || j == rows.size()) {
        LOG_ERROR(LogModule::CENTER,
                  QStringLiteral("[COptionQuoteModel] Abnormal price gear priceInde(%1) optionList(%2)")
                      .arg(j)
                      .arg(rows.size()));
        return;
    }
    // For strikes 20400, 20200, 20000, 19800 and a price of 20100, j is 2. A count of 2 then takes
    // indexes 1 to 2, and gear ends at 0, the row number of 20000. Odd counts round down, so 5
    // takes at most four rows. At either end the window is cut, not shifted.
    const int half = strikeCount / 2;
    const int first = std::max(0, j - half);
    const int last = std::min(int(rows.size()) - 1, j + half - 1);
    // Reached by a count of 1: half is 0, so last falls before first and the list stays empty.
    if (first >= last)
        return;
    for (int i = first; i <= last; ++i) {
        list.append(rows.at(i));
        if (rows.at(i).strikePrice < p)
            ++gear;
    }
}

QMap<QString, OptionStrikeEntry> COptionQuoteModel::getOptionStrikeMap(const QList<OptionStrikeRow>& list)
{
    QMap<QString, OptionStrikeEntry> map;
    const int n = list.size();
    for (int i = 0; i < n; ++i) {
        const OptionStrikeRow& row = list.at(i);
        OptionStrikeEntry entry;
        // A put symbol too short to hold a strike after its series leaves the
        // strike text empty rather than reading outside the symbol.
        const qsizetype strikeLength = row.putSymbol.size() - row.series.size() - 2;
        // HSI20000Q5 with series HSI leaves 10 - 3 - 2 = 5 characters, the text 20000.
        if (strikeLength > 0)
            entry.strikeText = row.putSymbol.mid(row.series.size(), strikeLength);
        entry.putSymbol = row.putSymbol;
        entry.callSymbol = row.callSymbol;
        // The map sorts its keys as text, where HSI9800 follows HSI20000, so the place in the list
        // has to be stored in the entry.
        entry.rowIndex = n - 1 - i;
        map.insert(withoutLastTwo(row.putSymbol), entry);
    }
    return map;
}

void COptionQuoteModel::getOptionQuot(OptionQuotItem& item, const QString& symbol, bool fill)
{
    // Reset first, so a reused item shows no old quote when its row is hidden or has no snapshot.
    item = OptionQuotItem();
    if (!fill)
        return;
    const market_quote::BaseQuotData* quote = m_provider ? m_provider->getBaseQuotData(symbol) : nullptr;
    if (!quote) {
        LOG_DEBUG(LogModule::CENTER,
                  QStringLiteral("[COptionQuoteModel] There is no market data of %1. Sub it now.").arg(symbol));
        return;
    }
    const market_quote::BaseQuotData& q = *quote;
    CSpreadTable table;
    // Unlike in getBaseQuotData, a missing spread table leaves only the prices blank; volumes,
    // sizes and option values do not need it.
    const bool hasTable = CSpreadTableManage::instance()->getSpreadTable(symbol, table);
    item.volume = QString::number(q.volume);
    item.openInterest = QString::number(q.openInterest);
    if (hasTable) {
        item.lastPrice = table.formatPrice(q.lastPrice, 0);
        item.lastColor = getUpDownColor(q.lastPrice, q.previousClose);
        item.highPrice = table.formatPrice(q.highPrice, 0);
        item.highColor = getUpDownColor(q.highPrice, q.previousClose);
        item.lowPrice = table.formatPrice(q.lowPrice, 0);
        item.lowColor = getUpDownColor(q.lowPrice, q.previousClose);
        item.previousClose = table.formatPrice(q.previousClose, 0);
    }
    const auto& asks = q.levelQuot.askLevels;
    // Just the first level is shown, and an empty side leaves both its size and its price blank.
    if (!asks.isEmpty()) {
        item.askSize = QString::number(asks.first().volume);
        if (hasTable)
            item.askPrice = table.formatPrice(asks.first().price, 0);
    }
    const auto& bids = q.levelQuot.bidLevels;
    if (!bids.isEmpty()) {
        item.bidSize = QString::number(bids.first().volume);
        if (hasTable)
            item.bidPrice = table.formatPrice(bids.first().price, 0);
    }
    item.impliedVolatility = QString::number(q.impliedVolatility * 100, 'f', 2) + QLatin1Char('%');
    item.delta = QString::number(q.optionValue1, 'f', 3);
    item.gamma = QString::number(q.optionValue2, 'f', 3);
    item.theta = QString::number(q.optionValue3, 'f', 3);
    item.vega = QString::number(q.optionValue4, 'f', 3);
    item.rho = QString::number(q.optionValue5, 'f', 3);
}
