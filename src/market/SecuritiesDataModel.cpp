/*
 * Answers queries for a stretch of a market's securities list with display-ready rows of texts,
 * text colours and background colours. A query first sends the row count, then the rows of the
 * requested range, joined from the security store, the spread-table store and the provider's
 * current quote. The quote behind a fully built row is remembered by market and symbol, and the
 * next build of that row is compared with it to choose the backgrounds. A clear request forgets
 * one market's remembered quotes, so its next rows are compared with themselves.
 */
#include "SecuritiesDataModel.h"

#include "BusAnswers.h"
#include "BusRequests.h"
#include "DataModelControl.h"
#include "LogModule.h"
#include "LogThread.h"
#include "PriceColors.h"
#include "QuoteModelAnswersB.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SpreadTable.h"
#include "SpreadTableManage.h"
#include "ValueFormat.h"

void CSecuritiesDataModel::onIMsgSlot(IMsgPtr msgPtr)
{
    if (!msgPtr)
        return;
    const auto request = imsgCast<ST_IMsg_Securities_In>(msgPtr);
    if (!request)
        return;
    // The list key doubles as the market id; clearing sends no answer.
    if (msgPtr->msgType == IMsg_Securities_ClearCacheData) {
        clearCacheData(request->listKey);
        return;
    }
    if (msgPtr->msgType != IMsg_Securities_Query)
        return;
    CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), SecuritiesChannel);
    auto count = std::make_shared<ST_IMsg_Securities_UpdateRow>();
    count->msgType = IMsg_Securities_UpdateRow;
    count->listKey = request->listKey;
    count->rowCount = SecurityBaseInfoManage::instance()->getSecuritiesCount(request->listKey);
    // The count goes out before the rows, and also when it is 0, so an empty list is still
    // reported.
    if (channel)
        emit channel->outIMsgSignal(count);
    auto answer = std::make_shared<ST_IMsg_Securities_UpdateData>();
    answer->msgType = IMsg_Securities_UpdateData;
    answer->listKey = request->listKey;
    // intValue2 is the first row and intValue3 one past the last. The call stands left of the
    // channel test, so rows are built and their quotes remembered even without a channel to send
    // them on.
    if (getUiShowSecurityList(request->listKey, request->intValue2, request->intValue3, answer->rows) && channel)
        emit channel->outIMsgSignal(answer);
}

bool CSecuritiesDataModel::getUiShowSecurityList(int marketId, int beginRow, int endRow,
                                                 QMap<int, SecuritiesDisplayData>& rows)
{
    // A copy of the list taken under the store's lock: the rows below read
    // the other stores without holding it.
    const QVector<ProducMaster::SeriesBaseInfo> list = SecurityBaseInfoManage::instance()->getSecuritiesList(marketId);
    // An unknown or empty market ends here, without the error logged below for a bad range.
    if (list.isEmpty())
        return false;
    // A negative begin is as wrong as one beyond the list.
    if (beginRow < 0 || list.size() < beginRow) {
        LOG_ERROR(LogModule::CENTER,
                  QStringLiteral("[CSecuritiesDataModel] The requested display range is incorrect beginRow(%1) "
                                 "endRow(%2) total(%3)")
                      .arg(beginRow)
                      .arg(endRow)
                      .arg(list.size()));
        return false;
    }
    // endRow is exclusive and may run past the list: 20 to 50 on a list of 30 gives positions 20
    // to 29, numbered 21 to 30 in seq. An endRow at or below beginRow gives no rows, yet the
    // result is still true.
    const int end = std::min(endRow, int(list.size()));
    for (int position = beginRow; position < end; ++position) {
        SecuritiesDisplayData row;
        row.seq = position + 1;
        fillRow(marketId, list.at(position).localSymbol, row);
        rows.insert(position, row);
    }
    return true;
}

void CSecuritiesDataModel::fillRow(int marketId, const QString& symbol, SecuritiesDisplayData& row)
{
    // Set before any return, so a row that stays partly empty still carries the colours of two
    // equal values.
    row.priceColor = row.changeColor = row.changeRateColor = row.bidColor = row.askColor = row.openColor =
        row.highColor = row.lowColor = getUpDownColor(0, 0);
    row.priceBackground = row.changeBackground = row.changeRateBackground = row.bidBackground = row.askBackground =
        row.openBackground = row.highBackground = row.lowBackground = getChangeColor(0, 0);

    market_quote::SecurityInfo security;
    const bool hasRecord = SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security);
    const market_quote::BaseQuotData* quote = m_provider ? m_provider->getBaseQuotData(symbol) : nullptr;
    const int language = m_provider ? m_provider->getLanguageType() : 0;
    // Without a security record or a quote the row falls back to symbol, name and expiry date from
    // the series store. Nothing is remembered in that case, so the first real quote has no older
    // one to differ from.
    if (!hasRecord || !quote) {
        ProducMaster::SeriesBaseInfo series;
        if (SecurityBaseInfoManage::instance()->getSeriesBaseInfo(symbol, series)) {
            row.symbol = series.localSymbol;
            row.name = getSeriesName(series, language);
            row.expiryDate = series.expiryDate;
        }
        return;
    }
    CSpreadTable table;
    if (!CSpreadTableManage::instance()->getSpreadTable(symbol, table))
        return;

    // One copy serves the whole row and is also what gets remembered, so the next comparison
    // starts from the values used here.
    const market_quote::BaseQuotData q = *quote;
    QMap<QString, market_quote::BaseQuotData>& remembered = m_lastQuoteMap[marketId];
    const auto last = remembered.constFind(symbol);
    // On first sight the quote is its own predecessor and no background shows a move. If the last
    // price then goes from 10.0 to 10.2, the background compares 10.2 with 10.0; an unchanged next
    // build compares 10.2 with 10.2.
    const market_quote::BaseQuotData prev = last != remembered.constEnd() ? *last : q;
    auto price = [&security, &table](double value) { return formatPriceBySecurity(security, table, value, 0); };

    row.symbol = security.symbol;
    row.name = getSecurityName(security, language);
    // The display right holds for every quote cell here as in the other
    // models, not only for the price.
    const bool right = hasQuoteDisplayRight(security);
    if (right) {
        row.price = price(q.lastPrice);
        row.priceColor = getUpDownColor(q.lastPrice, q.previousClose);
        row.priceBackground = getChangeColor(q.lastPrice, prev.lastPrice);
    }
    if (right && q.hasChange) {
        row.change = price(q.change);
        row.changeColor = getUpDownColor(q.change, 0.0);
        row.changeBackground = getChangeColor(q.change, prev.change);
        // The ratio is a fraction: 0.0123 becomes "1.23%".
        row.changeRate = QString::number(q.changeRatio * 100, 'f', 2) + QLatin1Char('%');
        row.changeRateColor = getUpDownColor(q.changeRatio, 0.0);
        row.changeRateBackground = getChangeColor(q.changeRatio, prev.changeRatio);
    }
    const auto& bids = q.levelQuot.bidLevels;
    const auto& prevBids = prev.levelQuot.bidLevels;
    // first() needs a non-empty list, and the background reads the previous level too, so both
    // sides of the comparison must have one.
    if (right && !bids.isEmpty() && !prevBids.isEmpty()) {
        row.bidVolume = formatIntKM(bids.first().volume, 2);
        row.bid = price(bids.first().price);
        row.bidColor = getUpDownColor(bids.first().price, q.previousClose);
        row.bidBackground = getChangeColor(bids.first().price, prevBids.first().price);
    }
    const auto& asks = q.levelQuot.askLevels;
    const auto& prevAsks = prev.levelQuot.askLevels;
    if (right && !asks.isEmpty() && !prevAsks.isEmpty()) {
        row.askVolume = formatIntKM(asks.first().volume, 2);
        row.ask = price(asks.first().price);
        row.askColor = getUpDownColor(asks.first().price, q.previousClose);
        row.askBackground = getChangeColor(asks.first().price, prevAsks.first().price);
    }
    row.previousClose = price(q.previousClose);
    row.open = price(q.definitionPrice);
    row.high = price(q.highPrice);
    row.low = price(q.lowPrice);
    row.previousSettlement = price(q.definitionValue);
    // Text colours measure against the previous close, backgrounds against the remembered quote.
    row.openColor = getUpDownColor(q.definitionPrice, q.previousClose);
    row.highColor = getUpDownColor(q.highPrice, q.previousClose);
    row.lowColor = getUpDownColor(q.lowPrice, q.previousClose);
    row.openBackground = getChangeColor(q.definitionPrice, prev.definitionPrice);
    row.highBackground = getChangeColor(q.highPrice, prev.highPrice);
    row.lowBackground = getChangeColor(q.lowPrice, prev.lowPrice);
    row.volume = formatLongKM(q.volume, 2);
    row.openInterest = formatIntKM(q.openInterest, 2);
    row.openInterestChange = QString::number(q.openInterestChange);
    row.expiryDate = formatDate(security.maturity_date);
    // Stored last, once prev has been read: inserting earlier would not change prev, which is a
    // copy, but would invalidate the iterator it came from.
    remembered.insert(symbol, q);
}

void CSecuritiesDataModel::clearCacheData(int marketId)
{
    const auto it = m_lastQuoteMap.find(marketId);
    if (it == m_lastQuoteMap.end())
        return;
    // Logged before the erase, since the size is read through the iterator that the erase
    // invalidates.
    LOG_INFO(LogModule::CENTER,
             QStringLiteral("[CSecuritiesDataModel] type:%1,size:%2").arg(marketId).arg(it->size()));
    m_lastQuoteMap.erase(it);
}
