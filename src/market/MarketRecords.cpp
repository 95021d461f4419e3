#include "MarketRecords.h"

#include "AppContext.h"

namespace market_quote {

void TradeDataItem::assignQuote(const BaseQuotData& q)
{
    lastPrice = q.lastPrice;
    change = q.change;
    changeRatio = q.changeRatio;
    hasPrice = q.hasPrice;
    hasChange = q.hasChange;
    quoteText = q.quoteText;
    definitionPrice = q.definitionPrice;
    highPrice = q.highPrice;
    lowPrice = q.lowPrice;
    previousClose = q.previousClose;
    turnover = q.turnover;
    volume = q.volume;
    openInterest = q.openInterest;
    amplitude = q.amplitude;
    averagePrice = q.averagePrice;
    spareValue = q.spareValue;
    openInterestChange = q.openInterestChange;
    previousOpenInterest = q.previousOpenInterest;
    feedOpenInterestChange = q.feedOpenInterestChange;
    definitionValue = q.definitionValue;
    impliedVolatility = q.impliedVolatility;
    optionValue1 = q.optionValue1;
    optionValue2 = q.optionValue2;
    optionValue3 = q.optionValue3;
    optionValue4 = q.optionValue4;
    optionValue5 = q.optionValue5;
    outstandingQuantity = q.outstandingQuantity;
    outstandingRatio = q.outstandingRatio;
    warrantDelta = q.warrantDelta;
    levelQuot = q.levelQuot;
}

} // namespace market_quote

void registerMarketMetaTypes()
{
    qRegisterMetaType<market_quote::TradeDataItem>("TradeDataItem");
    qRegisterMetaType<market_quote::LevelQuot>("LevelQuot");
    qRegisterMetaType<AccountPositionMap>("AccountPositionMap");
}

namespace {
// Joins the start-up registrations, before any worker starts.
const bool g_marketTypesHooked = (CAppContext::addMetaTypeRegistration(registerMarketMetaTypes), true);
} // namespace
