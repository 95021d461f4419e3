/*
 * Answers the requests of the option views on the option channel. onIMsgSlot picks the handler by
 * message type, and the handlers build a new message that carries the viewId of the request. A
 * month request also records which series the view shows and goes on to send the base quote of the
 * first month; the recorded series later selects the exposure figures in getBaseQuotData. Quotes
 * are read from the provider's current snapshots, so a missing one leaves its fields unfilled
 * until a later request.
 */
#include "OptionQuoteModel.h"

#include <QDate>

#include "BusAnswers.h"
#include "BusRequests.h"
#include "DataModelControl.h"
#include "LogModule.h"
#include "LogThread.h"
#include "PriceColors.h"
#include "QuoteModelAnswersB.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTable.h"
#include "SpreadTableManage.h"
#include "ExchangeRules.h"
#include "ValueFormat.h"

namespace {

// An answer is dropped silently when no option channel is found.
void emitOnOptionChannel(const IMsgPtr& msg)
{
    if (CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), OptionQuoteChannel))
        emit channel->outIMsgSignal(msg);
}

} // namespace

void COptionQuoteModel::onIMsgSlot(IMsgPtr msgPtr)
{
    if (!msgPtr)
        return;
    switch (msgPtr->msgType) {
    case IMsg_OptionQuote_BaseQuoteSeries_In:
        if (const auto request = imsgCast<ST_IMsg_OptionQuote_BaseQuoteSeries_In>(msgPtr))
            sendOptionSeries(request->viewId);
        break;
    case IMsg_OptionQuote_Month_In:
        // This type travels in the same structure as the base quote request below, but its symbol
        // field holds a series here, not a contract code.
        if (const auto request = imsgCast<ST_IMsg_OptionQuote_BaseQuoteMonth_In>(msgPtr))
            sendOptionMonth(request->viewId, request->symbol);
        break;
    case IMsg_OptionQuote_BaseQuoteMonth_In:
        if (const auto request = imsgCast<ST_IMsg_OptionQuote_BaseQuoteMonth_In>(msgPtr))
            sendBaseQuote(request->viewId, request->symbol);
        break;
    case IMsg_OptionQuote_Quote_In:
        if (const auto request = imsgCast<ST_IMsg_OptionQuote_Quote_In>(msgPtr)) {
            auto answer = std::make_shared<ST_IMsg_OptionQuote_UpdateOptionQuote>();
            answer->msgType = IMsg_OptionQuote_UpdateOptionQuote;
            answer->viewId = request->viewId;
            // The new answer starts without rows, so each request rebuilds them, and it goes out
            // even if none could be filled.
            getFuturesOptionQuot(request->symbol, request->strikeCount, request->firstRow, request->lastRow,
                                 answer->optionQuotes);
            emitOnOptionChannel(answer);
        }
        break;
    default:
        break;
    }
}

void COptionQuoteModel::sendOptionSeries(const QString& viewId)
{
    // QMap returns its keys in ascending order, so the views get a sorted list. Nothing is sent
    // while no chains are loaded.
    const QStringList series = m_seriesMonths.keys();
    if (series.isEmpty())
        return;
    auto answer = std::make_shared<ST_IMsg_OptionQuote_UpdateSeries>();
    answer->msgType = IMsg_OptionQuote_UpdateSeries;
    answer->viewId = viewId;
    answer->seriesList = series;
    emitOnOptionChannel(answer);
}

void COptionQuoteModel::getOptionMonth(const QString& series, QStringList& months) const
{
    const auto it = m_seriesMonths.constFind(series);
    if (it == m_seriesMonths.constEnd()) {
        // Cleared so that a list the caller reuses cannot keep the months of another series.
        months.clear();
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[COptionQuoteModel] List of months without %1").arg(series));
        return;
    }
    months = *it;
}

void COptionQuoteModel::sendOptionMonth(const QString& viewId, const QString& series)
{
    // Set even for an unknown series, whereas the entry in m_viewSeries below changes only when
    // there are months.
    m_currentSeries = series;
    QStringList months;
    getOptionMonth(series, months);
    // Answered even without months: every request gets its answer.
    auto answer = std::make_shared<ST_IMsg_OptionQuote_UpdateMonth>();
    answer->msgType = IMsg_OptionQuote_UpdateMonth;
    answer->viewId = viewId;
    answer->series = series;
    answer->monthList = months;
    emitOnOptionChannel(answer);
    if (months.isEmpty())
        return;

    // The text 2025/03 gives year 2025 and month 3. Text that does not parse leaves month at 0,
    // and then no base quote follows the month list.
    const QDate first = QDate::fromString(months.first(), QStringLiteral("yyyy/MM"));
    const int year = first.isValid() ? first.year() : 0;
    const int month = first.isValid() ? first.month() : 0;
    // Must come before sendBaseQuote, which leads to getBaseQuotData, where this entry chooses the
    // series for the exposure.
    m_viewSeries.insert(viewId, series);
    if (month > 0)
        sendBaseQuote(viewId, getOptionMonthCode(series, year, month));
}

void COptionQuoteModel::sendBaseQuote(const QString& viewId, const QString& code)
{
    auto answer = std::make_shared<ST_IMsg_OptionQuote_UpdateBaseQuote>();
    answer->msgType = IMsg_OptionQuote_UpdateBaseQuote;
    answer->viewId = viewId;
    const QColor neutral = getUpDownColor(0, 0);
    OptionBaseQuotItem& item = answer->baseQuote;
    // getBaseQuotData may return before it fills anything and the answer is still sent, so the
    // colours need a neutral start value.
    item.highColor = item.lowColor = item.lastColor = item.changeColor = item.changeRatioColor = neutral;
    getBaseQuotData(viewId, code, item);
    emitOnOptionChannel(answer);
}

// Fills item in place. Without a snapshot or a spread table it returns early and leaves even the
// exposure untouched.
void COptionQuoteModel::getBaseQuotData(const QString& viewId, const QString& code, OptionBaseQuotItem& item)
{
    const market_quote::BaseQuotData* quote = m_provider ? m_provider->getBaseQuotData(code) : nullptr;
    if (!quote) {
        LOG_DEBUG(LogModule::CENTER,
                  QStringLiteral("[COptionQuoteModel] There is no market data of %1. Sub it now.").arg(code));
        return;
    }
    CSpreadTable table;
    if (!CSpreadTableManage::instance()->getSpreadTable(code, table)) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[COptionQuoteModel] no %1 SpreadTable").arg(code));
        return;
    }
    const market_quote::BaseQuotData& q = *quote;
    item.symbol = q.symbol;
    item.change = table.formatPrice(q.change, 0);
    // The ratio is held as a fraction: 0.0123 becomes 1.23%.
    item.changeRatio = QString::number(q.changeRatio * 100, 'f', 2) + QLatin1Char('%');
    item.lastPrice = table.formatPrice(q.lastPrice, 0);
    item.highPrice = table.formatPrice(q.highPrice, 0);
    item.lowPrice = table.formatPrice(q.lowPrice, 0);
    item.previousClose = table.formatPrice(q.previousClose, 0);
    // Prices are coloured against the previous close. The change and its ratio are differences
    // already, so they compare with zero.
    item.lastColor = getUpDownColor(q.lastPrice, q.previousClose);
    item.highColor = getUpDownColor(q.highPrice, q.previousClose);
    item.lowColor = getUpDownColor(q.lowPrice, q.previousClose);
    item.changeColor = getUpDownColor(q.change, 0.0);
    item.changeRatioColor = getUpDownColor(q.changeRatio, 0.0);
    market_quote::SecurityInfo security;
    if (SecurityBaseInfoManage::instance()->getSecurityInfo(code, security))
        item.expiryDate = formatDate(security.maturity_date);
    // m_currentSeries is shared by all views, so it is switched to the series of this view before
    // getExposureOn reads it.
    m_currentSeries = m_viewSeries[viewId]; // inserts an empty series for a view that never asked for months
    getExposureOn(item.exposure, item.exposureList);
}
