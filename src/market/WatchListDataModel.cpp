/*
 * Answers requests for a range of rows of a watch group. Group updates and sort choices that
 * arrive as messages are stored and send no rows; a later row request picks them up. For such a
 * request the group is looked up, its positions are ordered by the choice stored for that view and
 * group, and the rows in the range are built. A row built from a quote stores that quote under its
 * symbol, and the symbol's next build compares with it for the change backgrounds. Building a row
 * relies on buildRows having tested the provider.
 */
#include "WatchListDataModel.h"

#include <QDate>
#include <algorithm>
#include <vector>

#include "BusRequests.h"
#include "DataModelControl.h"
#include "PriceColors.h"
#include "QuoteModelAnswersB.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SpreadTable.h"
#include "SpreadTableManage.h"
#include "SymbolSortKeys.h"
#include "UiData.h"
#include "ValueFormat.h"

namespace {

// The slot that stores a sort choice and buildRows that looks it up both form the key here, so a
// change of its format keeps them in step.
QString sortKey(const QString& viewId, int groupId)
{
    return QStringLiteral("%1%2").arg(viewId).arg(groupId);
}

// The watch list's table: which value each column sorts by; a missing level
// counts as 0 and a null maturity date is the smallest.
market_sort::SymbolSortKey gatherKey(const QString& symbol, int column, market_quote::MarketDataCenterProvider* provider)
{
    market_sort::SymbolSortKey key;
    market_quote::SecurityInfo security;
    // gatherBasics also fills security and key. Without a record or a quote the key goes back as
    // it left it, before any level is read.
    const market_quote::BaseQuotData* quote = market_sort::gatherBasics(symbol, provider, column == 18, security, key);
    if (!key.hasRecord || !quote)
        return key;
    const market_quote::BaseQuotData& q = *quote;
    // A true result means the column was a snapshot column and its value is already in the key, so
    // the switch below handles the remaining ones.
    if (market_sort::setSnapshotColumn(key, q, column))
        return key;
    const auto& bids = q.levelQuot.bidLevels;
    const auto& asks = q.levelQuot.askLevels;
    // Volumes are set as whole numbers and prices as reals, both from the first level of their
    // side. With no bids at all, columns 6 and 7 sort as 0.
    switch (column) {
    case 1: key.setText(security.symbol); break;
    case 6: key.setWhole(bids.isEmpty() ? 0 : bids.first().volume); break;
    case 7: key.setReal(bids.isEmpty() ? 0 : bids.first().price); break;
    case 8: key.setWhole(asks.isEmpty() ? 0 : asks.first().volume); break;
    case 9: key.setReal(asks.isEmpty() ? 0 : asks.first().price); break;
    case 18: key.setDate(security.maturity_date); break;
    case 19: key.setText(security.first_notice_date); break;
    default: break; // 0, 2 and 20 up keep the group's order
    }
    return key;
}

} // namespace

void WatchListDataModel::onIMsgSlot(IMsgPtr msgPtr)
{
    if (!msgPtr)
        return;
    switch (msgPtr->msgType) {
    case IMsg_WatchList_UpdateData_In:
        if (const auto groups = imsgCast<ST_IMsg_WatchList_UpdateData_In>(msgPtr))
            m_watchGroupList = groups->watchGroups;
        break;
    case IMsg_WatchList_Sort:
        // The group id travels as an int, becomes unsigned for the slot and is cast back there, so
        // the key matches the one buildRows forms from its int.
        if (const auto sort = imsgCast<ST_IMsg_WatchList_In>(msgPtr))
            outUpdateWatchListSlot(sort->viewId, unsigned(sort->intValue1), sort->intValue2, sort->intValue3);
        break;
    case IMsg_WatchList_In: {
        const auto request = imsgCast<ST_IMsg_WatchList_In>(msgPtr);
        if (!request)
            break;
        auto answer = std::make_shared<ST_IMsg_WatchList_UpdateData_Out>();
        answer->msgType = IMsg_WatchList_UpdateData_Out;
        answer->viewId = request->viewId;
        if (!buildRows(request->viewId, request->intValue1, request->intValue2, request->intValue3, answer->rows))
            break;
        // Without a registered channel the finished answer is dropped.
        if (CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), WatchListChannel))
            emit channel->outIMsgSignal(answer);
        break;
    }
    default:
        break;
    }
}

void WatchListDataModel::outUpdateWatchListSlot(QString viewId, unsigned int groupId, int columnId, int order)
{
    // The order sits in the high 32 bits and the column in the low 32: descending by column 18
    // gives 0x0000000100000012. The quint32 casts keep a negative column from spreading its sign
    // bits over the order.
    const quint64 word = (quint64(quint32(order)) << 32) | quint32(columnId);
    m_sortDataMap.insert(sortKey(viewId, int(groupId)), word);
}

bool WatchListDataModel::buildRows(const QString& viewId, int beginRow, int endRow, int groupId,
                                   QMap<int, WatchListDisplayData>& rows)
{
    // An equal begin and end is accepted and gives true with no rows, and so does an unknown group
    // id, whose list stays empty.
    if (beginRow < 0 || beginRow > endRow || !m_provider)
        return false;
    QList<WatchSymbolInfo> list;
    for (const WatchGroupInfo& group : m_watchGroupList)
        if (group.groupId == groupId)
            list = group.watchList; // the last group carrying the id
    // A view that never chose a sort for this group has no word and falls back to Unsorted, the
    // group's own order.
    const auto word = m_sortDataMap.constFind(sortKey(viewId, groupId));
    int column = 0;
    int order = Unsorted;
    if (word != m_sortDataMap.constEnd()) {
        column = int(quint32(*word & 0xffffffffu));
        order = int(quint32(*word >> 32));
    }
    // Only the positions are sorted; the entries of the requested rows are
    // read through them, so the group is never copied.
    const std::vector<int> positions = sortedPositions(list, column, order);
    // Cutting the end to the group's size keeps the index into positions in range. A request for
    // 10 to 30 on a group of 25 fills keys 10 to 24.
    const int end = std::min(endRow, int(list.size()));
    for (int position = beginRow; position < end; ++position)
        rows.insert(position, buildRow(position, list.at(positions[size_t(position)])));
    return true;
}

// The positions index the old order, so the sorted list is built apart and replaces the argument
// at the end.
void WatchListDataModel::sortSymbols(QList<WatchSymbolInfo>& list, int column, int order) const
{
    const std::vector<int> positions = sortedPositions(list, column, order);
    QList<WatchSymbolInfo> sorted;
    sorted.reserve(list.size());
    for (int i : positions)
        sorted.append(list.at(i));
    list = sorted;
}

std::vector<int> WatchListDataModel::sortedPositions(const QList<WatchSymbolInfo>& list, int column, int order) const
{
    // Order 0 ascending, 1 descending, 2 the group's own order.
    if (order == Unsorted)
        return market_sort::listPositions(int(list.size()));
    // An order other than Descending sorts ascending here, since Unsorted has already returned.
    return market_sort::stableSortedPositions(
        int(list.size()), [&](int i) { return gatherKey(list.at(i).symbol, column, m_provider); }, column,
        order == Descending);
}

// position is the row's place in the sorted view, not in the group; buildRows has already picked
// the entry that belongs there.
WatchListDisplayData WatchListDataModel::buildRow(int position, const WatchSymbolInfo& entry)
{
    WatchListDisplayData row;
    row.rowIndex = position;
    row.symbol = entry.symbol;
    row.baseColor = getUpDownColor(0, 0);
    const QColor plain = UiData::instance()->getThemeColor(0);
    row.priceBackground = row.changeBackground = row.changeRateBackground = row.bidBackground = row.askBackground =
        row.openBackground = row.highBackground = row.lowBackground = plain;

    market_quote::SecurityInfo security;
    const bool hasRecord = SecurityBaseInfoManage::instance()->getSecurityInfo(entry.symbol, security);
    const market_quote::BaseQuotData* quote = m_provider->getBaseQuotData(entry.symbol);
    CSpreadTable table;
    CSpreadTableManage::instance()->getSpreadTable(entry.symbol, table);
    ProducMaster::SeriesBaseInfo series;
    const bool hasSeries = SecurityBaseInfoManage::instance()->getSeriesBaseInfo(entry.symbol, series);

    // With the record or the quote missing, the row shows the names and expiry date saved in the
    // watch entry, in neutral colours. It returns before the quote is stored, so an earlier quote
    // of the symbol stays as the one to compare with.
    if (!hasRecord || !quote) {
        row.priceColor = row.changeColor = row.changeRateColor = row.bidColor = row.askColor = row.openColor =
            row.highColor = row.lowColor = row.baseColor;
        market_quote::SecurityInfo names;
        names.chi_name = entry.chiName;
        names.gb_name = entry.gbName;
        names.eng_name = entry.engName;
        names.short_name = entry.shortName;
        row.name = getSecurityName(names, m_provider->getLanguageType());
        if (hasSeries)
            row.expiryDate = series.expiryDate;
        else if (!entry.expiryDate.isEmpty())
            row.expiryDate = entry.expiryDate;
        return row;
    }

    const market_quote::BaseQuotData q = *quote;
    const auto last = m_lastQuoteMap.constFind(entry.symbol);
    // At the first build of a symbol the quote is compared with itself, so old and new values are
    // equal for each background.
    const market_quote::BaseQuotData prev = last != m_lastQuoteMap.constEnd() ? *last : q;
    auto price = [&security, &table](double value) { return formatPriceBySecurity(security, table, value, 0); };

    row.name = getSecurityName(security, m_provider->getLanguageType());
    row.delayed = isDelayedQuote(security);
    // Without the display right, price, change and best bid and ask stay blank in the base colour;
    // the day's figures further down are filled either way.
    const bool right = hasQuoteDisplayRight(security);
    row.priceColor = row.changeColor = row.changeRateColor = row.bidColor = row.askColor = row.baseColor;
    if (right) {
        row.price = price(q.lastPrice);
        row.priceColor = getUpDownColor(q.lastPrice, q.previousClose);
        row.priceBackground = getChangeColor(q.lastPrice, prev.lastPrice);
    }
    if (q.hasChange && right) {
        row.change = price(q.change);
        // changeRatio is a fraction: 0.0123 becomes "1.23%".
        row.changeRate = QString::number(q.changeRatio * 100, 'f', 2) + QLatin1Char('%');
        row.changeColor = getUpDownColor(q.change, 0.0);
        row.changeRateColor = getUpDownColor(q.changeRatio, 0.0);
        row.changeBackground = getChangeColor(q.change, prev.change);
        row.changeRateBackground = getChangeColor(q.changeRatio, prev.changeRatio);
    }
    const auto& bids = q.levelQuot.bidLevels;
    if (!bids.isEmpty() && right) {
        const double bid = bids.first().price;
        const auto& prevBids = prev.levelQuot.bidLevels;
        row.bidVolume = formatIntKM(bids.first().volume, 2);
        row.bid = price(bid);
        row.bidColor = getUpDownColor(bid, q.previousClose);
        // If the previous quote had no bid level, the bid is compared with itself, which avoids
        // reading the first element of an empty list. The ask does the same.
        row.bidBackground = getChangeColor(bid, prevBids.isEmpty() ? bid : prevBids.first().price);
    }
    const auto& asks = q.levelQuot.askLevels;
    if (!asks.isEmpty() && right) {
        const double ask = asks.first().price;
        const auto& prevAsks = prev.levelQuot.askLevels;
        row.askVolume = formatIntKM(asks.first().volume, 2);
        row.ask = price(ask);
        row.askColor = getUpDownColor(ask, q.previousClose);
        row.askBackground = getChangeColor(ask, prevAsks.isEmpty() ? ask : prevAsks.first().price);
    }
    row.previousClose = price(q.previousClose);
    // The opening price is read from definitionPrice, and the previous settlement below from
    // definitionValue.
    row.open = price(q.definitionPrice);
    row.high = price(q.highPrice);
    row.low = price(q.lowPrice);
    row.previousSettlement = price(q.definitionValue);
    row.volume = QString::number(q.volume);
    row.openInterest = QString::number(q.openInterest);
    row.openInterestChange = QString::number(q.openInterestChange);
    row.openColor = getUpDownColor(q.definitionPrice, q.previousClose);
    row.highColor = getUpDownColor(q.highPrice, q.previousClose);
    row.lowColor = getUpDownColor(q.lowPrice, q.previousClose);
    row.openBackground = getChangeColor(q.definitionPrice, prev.definitionPrice);
    row.highBackground = getChangeColor(q.highPrice, prev.highPrice);
    row.lowBackground = getChangeColor(q.lowPrice, prev.lowPrice);
    // The series' expiry date wins over the maturity date of the security record.
    row.expiryDate = hasSeries ? series.expiryDate : formatDate(security.maturity_date);
    if (!security.first_notice_date.isEmpty())
        row.firstNoticeDate = security.first_notice_date;
    // The map is keyed by symbol alone, so the next build compares with this quote whichever view
    // or group asks for it.
    m_lastQuoteMap.insert(entry.symbol, q);
    return row;
}
