#include "RecordMetaTypes.h"
#include "SecurityInfo.h"

#include "Bar.h"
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

void registerRecordMetaTypes()
{
    qRegisterMetaType<UIShowStruct::STOrderData>("UIShowStruct::STOrderData");
    qRegisterMetaType<QList<UIShowStruct::STOrderData>>("QList<UIShowStruct::STOrderData>");
    qRegisterMetaType<UIShowStruct::STGridOrderData>("UIShowStruct::STGridOrderData");
    qRegisterMetaType<QList<UIShowStruct::STGridOrderData>>("QList<UIShowStruct::STGridOrderData>");
    qRegisterMetaType<QMap<int, UIShowStruct::STGridOrderData>>("QMap<int,UIShowStruct::STGridOrderData>");
    qRegisterMetaType<UIShowStruct::STGridTransData>("UIShowStruct::STGridTransData");
    qRegisterMetaType<QList<UIShowStruct::STGridTransData>>("QList<UIShowStruct::STGridTransData>");
    qRegisterMetaType<QMap<int, UIShowStruct::STGridTransData>>("QMap<int,UIShowStruct::STGridTransData>");
    qRegisterMetaType<UIShowStruct::STPositionInfo>("UIShowStruct::STPositionInfo");
    qRegisterMetaType<QList<UIShowStruct::STPositionInfo>>("QList<UIShowStruct::STPositionInfo>");
    qRegisterMetaType<UIShowStruct::STAccountPositionInfo>("UIShowStruct::STAccountPositionInfo");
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
    qRegisterMetaType<market_quote::SecurityInfo>("SecurityInfo");
    qRegisterMetaType<market_quote::SecurityInfo>("market_quote::SecurityInfo");
    qRegisterMetaType<STErrResponse>("STErrResponse");
    qRegisterMetaType<STLoginReq>("STLoginReq");
    qRegisterMetaType<STLoginInfo>("STLoginInfo");
    qRegisterMetaType<STPushLoginSession>("STPushLoginSession");
    qRegisterMetaType<STRegeneratePwdRequest>("STRegeneratePwdRequest");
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
    qRegisterMetaType<market_quote::OrderDepthData>("OrderDepthData");
    qRegisterMetaType<market_quote::OrderDepthData>("market_quote::OrderDepthData");
    qRegisterMetaType<market_quote::TradeTickerItem>("TradeTickerItem");
    qRegisterMetaType<market_quote::TradeTickerItem>("market_quote::TradeTickerItem");
    qRegisterMetaType<market_quote::TradeTickerList>("QList<TradeTickerItem>");
    qRegisterMetaType<market_quote::TradeTickerList>("QList<market_quote::TradeTickerItem>");
    qRegisterMetaType<queryHisTickRequest>("queryHisTickRequest");
    qRegisterMetaType<SymbolPriceMsg>("SymbolPriceMsg");
    qRegisterMetaType<AccountMsg>("AccountMsg");
    qRegisterMetaType<SymbolLockMsg>("SymbolLockMsg");
    qRegisterMetaType<AccountLockMsg>("AccountLockMsg");
    qRegisterMetaType<UIShowStruct::STPushAccountInfo>("UIShowStruct::STPushAccountInfo");
    qRegisterMetaType<QList<UIShowStruct::STPushAccountInfo>>("QList<UIShowStruct::STPushAccountInfo>");
}
