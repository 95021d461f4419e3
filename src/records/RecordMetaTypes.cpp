/*
 * Gives Qt's meta-object system the names and the compiled support code of the records that cross
 * threads or sit in a QVariant. The function at the top runs at start-up and enters type names in
 * Qt's run-time registry, so that code holding only a name as text can find the type. The macro
 * list after it works at compile time: it supplies the definitions which the record headers only
 * declare as extern. A record declared that way needs its macro here or the program does not link,
 * while a line in the function is needed only for lookup by name. The includes must supply the
 * full definition of each record, because Qt needs its size, constructors and destructor.
 */
#include "RecordMetaTypes.h"
#include "SecurityInfo.h"

#include "Bar.h"
#include "BrokerInfo.h"
#include "QuoteDisplayRecords.h"
#include "SymbolMsg.h"
#include "WarrantInfo.h"
#include "WatchRecords.h"
#include "GatewayRecords.h"
#include "GridOrderRecords.h"
#include "PositionDisplayRecords.h"
#include "STOrderData.h"
#include "LoadBalanceInfo.h"
#include "LoginRecords.h"
#include "OrderNoticeRecords.h"
#include "OrderRecords.h"
#include "QuoteRecords.h"
#include "LinkMsgs.h"
#include "SymbolPriceMsg.h"
#include "TickRecords.h"
#include "UIShowRecords.h"

// Each call pairs a C++ type with a text, and the compiler does not check that the two agree: a
// misspelt text still builds, and the lookup then fails at run time, for example in a queued
// connection made with SIGNAL and SLOT strings. Running the function again does no harm, since a
// known type keeps its id. Ids of custom types are handed out in order of registration, so the
// numbers can change when lines move and must not be stored or sent to another process.
void registerRecordMetaTypes()
{
    // The record must stay default constructible and copyable, because a QVariant or a queued
    // signal holds its own copy. Its namespace is part of the name, so a lookup for plain
    // STOrderData does not find this entry.
    qRegisterMetaType<UIShowStruct::STOrderData>("UIShowStruct::STOrderData");
    // A list is a type of its own with its own id; registering the element does not cover it. For
    // lists and maps Qt also registers the conversion that lets generic code iterate over them
    // inside a QVariant.
    qRegisterMetaType<QList<UIShowStruct::STOrderData>>("QList<UIShowStruct::STOrderData>");
    qRegisterMetaType<UIShowStruct::STGridOrderData>("UIShowStruct::STGridOrderData");
    qRegisterMetaType<QList<UIShowStruct::STGridOrderData>>("QList<UIShowStruct::STGridOrderData>");
    // The map types have no macro in the list below: the comma between key and value would split
    // the macro's argument, so a map would first need an alias without a comma. Qt generates their
    // support code from the template here instead.
    qRegisterMetaType<QMap<int, UIShowStruct::STGridOrderData>>("QMap<int,UIShowStruct::STGridOrderData>");
    qRegisterMetaType<UIShowStruct::STGridTransData>("UIShowStruct::STGridTransData");
    qRegisterMetaType<QList<UIShowStruct::STGridTransData>>("QList<UIShowStruct::STGridTransData>");
    qRegisterMetaType<QMap<int, UIShowStruct::STGridTransData>>("QMap<int,UIShowStruct::STGridTransData>");
    qRegisterMetaType<UIShowStruct::STPositionInfo>("UIShowStruct::STPositionInfo");
    qRegisterMetaType<QList<UIShowStruct::STPositionInfo>>("QList<UIShowStruct::STPositionInfo>");
    qRegisterMetaType<UIShowStruct::STAccountPositionInfo>("UIShowStruct::STAccountPositionInfo");
    // The text is written the way Qt normalizes type names, without spaces after the commas. The
    // inner value is the global STPushAccountPosition, registered on its own further down; that
    // order is harmless, because the template argument already fixes the element type at compile
    // time.
    qRegisterMetaType<QMap<QString, QMap<QString, STPushAccountPosition>>>("QMap<QString,QMap<QString,STPushAccountPosition>>");
    qRegisterMetaType<QMap<QString, QMap<QString, STPositionItem>>>("QMap<QString,QMap<QString,STPositionItem>>");
    qRegisterMetaType<ClosePositionInfo>("ClosePositionInfo");
    qRegisterMetaType<QMap<int, ClosePositionInfo>>("QMap<int,ClosePositionInfo>");
    qRegisterMetaType<PositionFilter>("PositionFilter");
    qRegisterMetaType<OrderFiltering>("OrderFiltering");
    qRegisterMetaType<QList<OrderFiltering>>("QList<OrderFiltering>");
    qRegisterMetaType<OrderFilterType>("OrderFilterType");
    qRegisterMetaType<QList<OrderFilterType>>("QList<OrderFilterType>");
    qRegisterMetaType<LoadBalanceInfo>("LoadBalanceInfo");
    // One type under two texts: the short one serves signatures written inside the namespace or
    // after a using declaration, the next line the full one. Both lead to the same id, so a
    // QVariant filled under one name can be read under the other.
    qRegisterMetaType<market_quote::SecurityInfo>("SecurityInfo");
    qRegisterMetaType<market_quote::SecurityInfo>("market_quote::SecurityInfo");
    // From here on many records live in the global namespace, where the text equals the type's own
    // name and one line is enough.
    qRegisterMetaType<STErrResponse>("STErrResponse");
    qRegisterMetaType<STLoginReq>("STLoginReq");
    qRegisterMetaType<STLoginInfo>("STLoginInfo");
    qRegisterMetaType<STPushLoginSession>("STPushLoginSession");
    qRegisterMetaType<STRegeneratePwdRequest>("STRegeneratePwdRequest");
    // This record is also a member of UIShowStruct::STOrderData, but registering an outer record
    // does not register the types of its members, so it needs its own line to be found by name.
    qRegisterMetaType<STOrderInstruction>("STOrderInstruction");
    qRegisterMetaType<STAddOrderRequest>("STAddOrderRequest");
    qRegisterMetaType<STChangeOrderRequest>("STChangeOrderRequest");
    qRegisterMetaType<STCancelOrderRequest>("STCancelOrderRequest");
    qRegisterMetaType<STActiveOrderRequest>("STActiveOrderRequest");
    qRegisterMetaType<STInActiveOrderRequest>("STInActiveOrderRequest");
    qRegisterMetaType<STBulkCancelRequest>("STBulkCancelRequest");
    qRegisterMetaType<STQuoteRequest>("STQuoteRequest");
    qRegisterMetaType<STQueryHisOrderRequest>("STQueryHisOrderRequest");
    qRegisterMetaType<OrderConfirmInfo>("OrderConfirmInfo");
    qRegisterMetaType<ComboOrderConfirmInfo>("ComboOrderConfirmInfo");
    qRegisterMetaType<QList<ComboOrderConfirmInfo>>("QList<ComboOrderConfirmInfo>");
    qRegisterMetaType<STOrderInfo>("STOrderInfo");
    // This is the global STPushAccountInfo. The record of the same name in UIShowStruct,
    // registered at the end, is a different type with a different id, and a QVariant holding one
    // does not yield the other.
    qRegisterMetaType<STPushAccountInfo>("STPushAccountInfo");
    qRegisterMetaType<STPushAccountInfos>("STPushAccountInfos");
    qRegisterMetaType<STPushCCYAccountInfos>("STPushCCYAccountInfos");
    qRegisterMetaType<STPushAccountPosition>("STPushAccountPosition");
    qRegisterMetaType<STPushAccountPositions>("STPushAccountPositions");
    qRegisterMetaType<STPositionItem>("STPositionItem");
    qRegisterMetaType<STPositionItems>("STPositionItems");
    qRegisterMetaType<STOrderItems>("STOrderItems");
    qRegisterMetaType<STTransItem>("STTransItem");
    qRegisterMetaType<STTransItems>("STTransItems");
    qRegisterMetaType<Bar>("Bar");
    // Quote records: the short name and the namespaced name give one id.
    qRegisterMetaType<market_quote::BaseQuotData>("BaseQuotData");
    qRegisterMetaType<market_quote::BaseQuotData>("market_quote::BaseQuotData");
    qRegisterMetaType<market_quote::LevelQuot>("LevelQuot");
    qRegisterMetaType<market_quote::LevelQuot>("market_quote::LevelQuot");
    // Only the whole depth record gets a name here. Its OrderDepthItem rows travel inside its
    // vectors and need no entry for that.
    qRegisterMetaType<market_quote::OrderDepthData>("OrderDepthData");
    qRegisterMetaType<market_quote::OrderDepthData>("market_quote::OrderDepthData");
    // The short name is taken by the market_quote trade. Quotation::TradeTickerItem, the row of
    // the ticker views, is another type and must not be registered under this text, since one name
    // can stand for only one type.
    qRegisterMetaType<market_quote::TradeTickerItem>("TradeTickerItem");
    qRegisterMetaType<market_quote::TradeTickerItem>("market_quote::TradeTickerItem");
    // TradeTickerList is an alias of the QList, not a new type, so both lines register the list
    // itself. The alias's own spelling is not added here; text lookups use one of these two.
    qRegisterMetaType<market_quote::TradeTickerList>("QList<TradeTickerItem>");
    qRegisterMetaType<market_quote::TradeTickerList>("QList<market_quote::TradeTickerItem>");
    qRegisterMetaType<queryHisTickRequest>("queryHisTickRequest");
    qRegisterMetaType<SymbolPriceMsg>("SymbolPriceMsg");
    qRegisterMetaType<AccountMsg>("AccountMsg");
    qRegisterMetaType<SymbolLockMsg>("SymbolLockMsg");
    qRegisterMetaType<AccountLockMsg>("AccountLockMsg");
    // The namespace must stay in both the type and the text. Without it, this line would merely
    // repeat the registration of the global STPushAccountInfo above, and the views' record would
    // get no name here.
    qRegisterMetaType<UIShowStruct::STPushAccountInfo>("UIShowStruct::STPushAccountInfo");
    qRegisterMetaType<QList<UIShowStruct::STPushAccountInfo>>("QList<UIShowStruct::STPushAccountInfo>");
}

// The metatypes declared in the headers (registration code compiled here once,
// not in every file that includes them).
QT_IMPL_METATYPE_EXTERN_TAGGED(Bar, Bar)
QT_IMPL_METATYPE_EXTERN_TAGGED(ProducMaster::BrokerInfo, ProducMaster_BrokerInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(STPushAccountInfo, STPushAccountInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(STPushAccountInfos, STPushAccountInfos)
QT_IMPL_METATYPE_EXTERN_TAGGED(STPushCCYAccountInfos, STPushCCYAccountInfos)
QT_IMPL_METATYPE_EXTERN_TAGGED(STPushAccountPosition, STPushAccountPosition)
QT_IMPL_METATYPE_EXTERN_TAGGED(STPushAccountPositions, STPushAccountPositions)
QT_IMPL_METATYPE_EXTERN_TAGGED(STPositionItem, STPositionItem)
QT_IMPL_METATYPE_EXTERN_TAGGED(STPositionItems, STPositionItems)
QT_IMPL_METATYPE_EXTERN_TAGGED(STOrderItems, STOrderItems)
QT_IMPL_METATYPE_EXTERN_TAGGED(STTransItem, STTransItem)
QT_IMPL_METATYPE_EXTERN_TAGGED(STTransItems, STTransItems)
QT_IMPL_METATYPE_EXTERN_TAGGED(UIShowStruct::STGridOrderData, UIShowStruct_STGridOrderData)
QT_IMPL_METATYPE_EXTERN_TAGGED(UIShowStruct::STGridTransData, UIShowStruct_STGridTransData)
QT_IMPL_METATYPE_EXTERN_TAGGED(OrderFiltering, OrderFiltering)
QT_IMPL_METATYPE_EXTERN_TAGGED(OrderFilterType, OrderFilterType)
QT_IMPL_METATYPE_EXTERN_TAGGED(ClosePositionInfo, ClosePositionInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(PositionFilter, PositionFilter)
QT_IMPL_METATYPE_EXTERN_TAGGED(AccountMsg, AccountMsg)
QT_IMPL_METATYPE_EXTERN_TAGGED(SymbolLockMsg, SymbolLockMsg)
QT_IMPL_METATYPE_EXTERN_TAGGED(AccountLockMsg, AccountLockMsg)
QT_IMPL_METATYPE_EXTERN_TAGGED(LoadBalanceInfo, LoadBalanceInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(STErrResponse, STErrResponse)
QT_IMPL_METATYPE_EXTERN_TAGGED(STLoginReq, STLoginReq)
QT_IMPL_METATYPE_EXTERN_TAGGED(STLoginInfo, STLoginInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(STPushLoginSession, STPushLoginSession)
QT_IMPL_METATYPE_EXTERN_TAGGED(STRegeneratePwdRequest, STRegeneratePwdRequest)
QT_IMPL_METATYPE_EXTERN_TAGGED(OrderConfirmInfo, OrderConfirmInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(ComboOrderConfirmInfo, ComboOrderConfirmInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(STOrderInfo, STOrderInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(STOrderInstruction, STOrderInstruction)
QT_IMPL_METATYPE_EXTERN_TAGGED(STAddOrderRequest, STAddOrderRequest)
QT_IMPL_METATYPE_EXTERN_TAGGED(STChangeOrderRequest, STChangeOrderRequest)
QT_IMPL_METATYPE_EXTERN_TAGGED(STCancelOrderRequest, STCancelOrderRequest)
QT_IMPL_METATYPE_EXTERN_TAGGED(STActiveOrderRequest, STActiveOrderRequest)
QT_IMPL_METATYPE_EXTERN_TAGGED(STInActiveOrderRequest, STInActiveOrderRequest)
QT_IMPL_METATYPE_EXTERN_TAGGED(STBulkCancelRequest, STBulkCancelRequest)
QT_IMPL_METATYPE_EXTERN_TAGGED(STQuoteRequest, STQuoteRequest)
QT_IMPL_METATYPE_EXTERN_TAGGED(STQueryHisOrderRequest, STQueryHisOrderRequest)
QT_IMPL_METATYPE_EXTERN_TAGGED(UIShowStruct::STPositionInfo, UIShowStruct_STPositionInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(UIShowStruct::STAccountPositionInfo, UIShowStruct_STAccountPositionInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(quotModel::FilterStruct, quotModel_FilterStruct)
QT_IMPL_METATYPE_EXTERN_TAGGED(QuoteDisplayData, QuoteDisplayData)
QT_IMPL_METATYPE_EXTERN_TAGGED(QuotationDisplayData, QuotationDisplayData)
QT_IMPL_METATYPE_EXTERN_TAGGED(Quotation::TradeTickerItem, Quotation_TradeTickerItem)
QT_IMPL_METATYPE_EXTERN_TAGGED(QuoteStatusItem, QuoteStatusItem)
QT_IMPL_METATYPE_EXTERN_TAGGED(WatchListDisplayData, WatchListDisplayData)
QT_IMPL_METATYPE_EXTERN_TAGGED(SecuritiesDisplayData, SecuritiesDisplayData)
QT_IMPL_METATYPE_EXTERN_TAGGED(OptionBaseQuotItem, OptionBaseQuotItem)
QT_IMPL_METATYPE_EXTERN_TAGGED(OptionQuotRow, OptionQuotRow)
QT_IMPL_METATYPE_EXTERN_TAGGED(OrderDepthRow, OrderDepthRow)
QT_IMPL_METATYPE_EXTERN_TAGGED(market_quote::FuzzySearchResults, market_quote_FuzzySearchResults)
QT_IMPL_METATYPE_EXTERN_TAGGED(market_quote::LevelItem, market_quote_LevelItem)
QT_IMPL_METATYPE_EXTERN_TAGGED(market_quote::LevelQuot, market_quote_LevelQuot)
QT_IMPL_METATYPE_EXTERN_TAGGED(market_quote::BaseQuotData, market_quote_BaseQuotData)
QT_IMPL_METATYPE_EXTERN_TAGGED(market_quote::OrderDepthItem, market_quote_OrderDepthItem)
QT_IMPL_METATYPE_EXTERN_TAGGED(market_quote::OrderDepthData, market_quote_OrderDepthData)
QT_IMPL_METATYPE_EXTERN_TAGGED(market_quote::TradeTickerItem, market_quote_TradeTickerItem)
QT_IMPL_METATYPE_EXTERN_TAGGED(UIShowStruct::STOrderData, UIShowStruct_STOrderData)
QT_IMPL_METATYPE_EXTERN_TAGGED(QList<UIShowStruct::STOrderData>, QList_UIShowStruct_STOrderData)
QT_IMPL_METATYPE_EXTERN_TAGGED(market_quote::SecurityInfo, market_quote_SecurityInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(SymbolMsg, SymbolMsg)
QT_IMPL_METATYPE_EXTERN_TAGGED(SymbolPriceMsg, SymbolPriceMsg)
QT_IMPL_METATYPE_EXTERN_TAGGED(queryHisTickRequest, queryHisTickRequest)
QT_IMPL_METATYPE_EXTERN_TAGGED(UIShowStruct::STPushAccountInfo, UIShowStruct_STPushAccountInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(QList<UIShowStruct::STPushAccountInfo>, QList_UIShowStruct_STPushAccountInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(market_quote::WarrantInfo, market_quote_WarrantInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(WatchSymbolInfo, WatchSymbolInfo)
QT_IMPL_METATYPE_EXTERN_TAGGED(WatchGroupInfo, WatchGroupInfo)
