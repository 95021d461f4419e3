#include "WatchListDataModel.h"

#include <QDate>
#include <algorithm>
#include <climits>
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
#include "UiData.h"
#include "ValueFormat.h"

namespace {

QString sortKey(const QString& viewId, int groupId)
{
    return QStringLiteral("%1%2").arg(viewId).arg(groupId);
}

// One symbol's sort inputs, read once per sort instead of once per comparison.
struct WatchSortKey
{
    bool hasRecord = false;
    bool hasQuote = false;
    bool hasSeries = false;
    enum Kind { None, Real, Whole, Text } kind = None;
    double real = 0;
    qint64 whole = 0;
    QString text;
    QDate seriesExpiry;
};

WatchSortKey gatherKey(const QString& symbol, int column, market_quote::MarketDataCenterProvider* provider)
{
    WatchSortKey key;
    market_quote::SecurityInfo security;
    key.hasRecord = SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security);
    const market_quote::BaseQuotData* quote = provider ? provider->getBaseQuotData(symbol) : nullptr;
    key.hasQuote = quote != nullptr;
    if (column == 18) {
        ProducMaster::SeriesBaseInfo series;
        key.hasSeries = SecurityBaseInfoManage::instance()->getSeriesBaseInfo(symbol, series);
        if (key.hasSeries)
            key.seriesExpiry = QDate::fromString(series.expiryDate, QStringLiteral("yyyy-MM-dd"));
    }
    if (!key.hasRecord || !quote)
        return key;
    const market_quote::BaseQuotData& q = *quote;
    const auto& bids = q.levelQuot.bidLevels;
    const auto& asks = q.levelQuot.askLevels;
    auto real = [&key](double v) { key.kind = WatchSortKey::Real; key.real = v; };
    auto whole = [&key](qint64 v) { key.kind = WatchSortKey::Whole; key.whole = v; };
    switch (column) {
    case 1: key.kind = WatchSortKey::Text; key.text = security.symbol; break;
    case 3: real(q.lastPrice); break;
    case 4: real(q.change); break;
    case 5: real(q.changeRatio); break;
    case 6: whole(bids.isEmpty() ? 0 : bids.first().volume); break;
    case 7: real(bids.isEmpty() ? 0 : bids.first().price); break;
    case 8: whole(asks.isEmpty() ? 0 : asks.first().volume); break;
    case 9: real(asks.isEmpty() ? 0 : asks.first().price); break;
    case 10: real(q.previousClose); break;
    case 11: real(q.definitionPrice); break;
    case 12: real(q.highPrice); break;
    case 13: real(q.lowPrice); break;
    case 14: whole(q.volume); break;
    case 15: whole(q.openInterest); break;
    case 16: whole(q.openInterestChange); break;
    case 17: real(q.definitionValue); break;
    // A null date is the smallest.
    case 18: whole(security.maturity_date.isValid() ? security.maturity_date.toJulianDay() : LLONG_MIN); break;
    case 19: key.kind = WatchSortKey::Text; key.text = security.first_notice_date; break;
    default: break; // 0, 2 and 20 up keep the group's order
    }
    return key;
}

// Whether a comes before b: the column's key when both have a record and a
// snapshot, else the series' expiry dates for column 18, else quoted first.
bool comesBefore(const WatchSortKey& a, const WatchSortKey& b, int column, bool descending)
{
    if (a.hasRecord && a.hasQuote && b.hasRecord && b.hasQuote) {
        switch (a.kind) {
        case WatchSortKey::Real:
            return descending ? a.real - b.real > 1e-6 : a.real - b.real < -1e-6;
        case WatchSortKey::Whole:
            return descending ? a.whole > b.whole : a.whole < b.whole;
        case WatchSortKey::Text:
            return descending ? a.text > b.text : a.text < b.text;
        case WatchSortKey::None:
            return false;
        }
        return false;
    }
    if (column == 18 && a.hasSeries && b.hasSeries)
        return descending ? a.seriesExpiry > b.seriesExpiry : a.seriesExpiry < b.seriesExpiry;
    return a.hasQuote && !b.hasQuote;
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
    const quint64 word = (quint64(quint32(order)) << 32) | quint32(columnId);
    m_sortDataMap.insert(sortKey(viewId, int(groupId)), word);
}

bool WatchListDataModel::buildRows(const QString& viewId, int beginRow, int endRow, int groupId,
                                   QMap<int, WatchListDisplayData>& rows)
{
    if (beginRow < 0 || beginRow > endRow || !m_provider)
        return false;
    QList<WatchSymbolInfo> list;
    for (const WatchGroupInfo& group : m_watchGroupList)
        if (group.groupId == groupId)
            list = group.watchList; // the last group carrying the id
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
    const int end = std::min(endRow, int(list.size()));
    for (int position = beginRow; position < end; ++position)
        rows.insert(position, buildRow(position, list.at(positions[size_t(position)])));
    return true;
}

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
    std::vector<int> index(size_t(list.size()));
    for (size_t i = 0; i < index.size(); ++i)
        index[i] = int(i);
    if (order == Unsorted)
        return index;
    std::vector<WatchSortKey> keys;
    keys.reserve(size_t(list.size()));
    for (const WatchSymbolInfo& entry : list)
        keys.push_back(gatherKey(entry.symbol, column, m_provider));
    const bool descending = order == Descending;
    std::stable_sort(index.begin(), index.end(), [&keys, column, descending](int a, int b) {
        return comesBefore(keys[size_t(a)], keys[size_t(b)], column, descending);
    });
    return index;
}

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
    const market_quote::BaseQuotData prev = last != m_lastQuoteMap.constEnd() ? *last : q;
    auto price = [&security, &table](double value) { return formatPriceBySecurity(security, table, value, 0); };

    row.name = getSecurityName(security, m_provider->getLanguageType());
    row.delayed = isDelayedQuote(security);
    const bool right = hasQuoteDisplayRight(security);
    row.priceColor = row.changeColor = row.changeRateColor = row.bidColor = row.askColor = row.baseColor;
    if (right) {
        row.price = price(q.lastPrice);
        row.priceColor = getUpDownColor(q.lastPrice, q.previousClose);
        row.priceBackground = getChangeColor(q.lastPrice, prev.lastPrice);
    }
    if (q.hasChange && right) {
        row.change = price(q.change);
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
    row.expiryDate = hasSeries ? series.expiryDate : formatDate(security.maturity_date);
    if (!security.first_notice_date.isEmpty())
        row.firstNoticeDate = security.first_notice_date;
    m_lastQuoteMap.insert(entry.symbol, q);
    return row;
}
