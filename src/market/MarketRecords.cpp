#include "MarketRecords.h"

#include "AppContext.h"

namespace market_quote {

void TradeDataItem::assignQuote(const BaseQuotData& q)
{
#define MARKET_QUOTE_COPY_MEMBER(type, name, start) name = q.name;
    MARKET_QUOTE_SNAPSHOT_MEMBERS(MARKET_QUOTE_COPY_MEMBER)
#undef MARKET_QUOTE_COPY_MEMBER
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

// The metatypes declared in the headers (registration code compiled here once,
// not in every file that includes them).
QT_IMPL_METATYPE_EXTERN_TAGGED(market_quote::TradeDataItem, market_quote_TradeDataItem)
QT_IMPL_METATYPE_EXTERN_TAGGED(AccountPositionMap, AccountPositionMap)
