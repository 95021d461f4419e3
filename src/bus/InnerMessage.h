#pragma once
// Inner-message bus: records derived from ST_IMsg_Base travel by shared
// pointer as the argument of CInnerMessage's signals, queued across threads.
#include <QMetaType>
#include <QObject>
#include <memory>

// Message-type ids. One record type may serve several ids; the sender sets
// msgType before emitting. 0, 18, 20, 23 and 42 are unused.
enum IMsgType {
    IMsg_FuzzyMatch_Search = 1,
    IMsg_FuzzyMatch_Clear = 2,
    IMsg_FuzzyMatch_Result = 3,
    IMsg_QuotList_Sub = 4,
    IMsg_QuotList_SeriesChange = 5,
    IMsg_QuotList_DisplayRange = 6,
    IMsg_QuotList_Sort = 7,
    IMsg_QuotList_UpdateFilter = 8,
    IMsg_QuotList_QueryFilter_In = 9,
    IMsg_QuotList_ClearCacheData = 10,
    IMsg_QuotList_Update = 11,
    IMsg_QuotList_UpdateData = 12,
    IMsg_QuotList_QueryFilter = 13,
    IMsg_WatchList_UpdateData_In = 14,
    IMsg_WatchList_In = 15,
    IMsg_WatchList_Sort = 16,
    IMsg_WatchList_UpdateData_Out = 17,
    IMsg_Quotetion_Sub = 19,
    IMsg_Quotetion_QueryTick = 21,
    IMsg_Quotetion_Unsub = 22,
    IMsg_Quotetion_QueryTick_Out = 24,
    IMsg_Quotetion_Quote = 25,
    IMsg_Quotetion_CreateTradeTickerModel = 26,
    IMsg_Quotetion_RemoveTradeTickerModel = 27,
    IMsg_Quotetion_ChangeTradeTickerSymbol = 28,
    IMsg_Quotetion_SetTradeTickerStopUpdate = 29,
    IMsg_Quotetion_QueryTradeTickerData = 30,
    IMsg_Quotetion_QueryTradeTickerData_Out = 31,
    IMsg_QuoteStatus_In = 32,
    IMsg_QuoteStatus_Out = 33,
    IMsg_OptionQuote_BaseQuoteSeries_In = 34,
    IMsg_OptionQuote_Month_In = 35,
    IMsg_OptionQuote_Quote_In = 36,
    IMsg_OptionQuote_BaseQuoteMonth_In = 37,
    IMsg_OptionQuote_UpdateSeries = 38,
    IMsg_OptionQuote_UpdateMonth = 39,
    IMsg_OptionQuote_UpdateBaseQuote = 40,
    IMsg_OptionQuote_UpdateOptionQuote = 41,
    IMsg_Securities_Query = 43,
    IMsg_Securities_ClearCacheData = 44,
    IMsg_Securities_UpdateData = 45,
    IMsg_Securities_UpdateRow = 46,
    // Product master, sent directly by the product-master session.
    IMsg_ProductMaster_SeriesBaseInfo = 47,
    IMsg_ProductMaster_BrokerInfo = 48,
    IMsg_ProductMaster_CodeDescription = 49,
    IMsg_ProductMaster_SpreadTable = 50,
    IMsg_ProductMaster_Exchange = 51,
    IMsg_ProductMaster_HolidayInfo = 52,
    IMsg_ProductMaster_SupportedFuturesInfo = 53,
    IMsg_ProductMaster_StockProductBasicInfo = 54,
    IMsg_ProductMaster_MainSymbolList = 55,
    IMsg_ProductMaster_RelatedContractlList = 56,
    IMsg_ProductMaster_OptionsResponse = 57,
    IMsg_ProductMaster_LiquidDate = 58,
    IMsg_ProductMaster_WarrantByUnderlier = 59,
    IMsg_OrderDepth_IN = 60,
    IMsg_OrderDepth = 61,
    // Local product-master cache, sent directly.
    IMsg_LocalData_FutureList_Query = 62,
    IMsg_LocalData_FutureList_Save = 63,
    IMsg_LocalData_FutureList_Load = 64,
    IMsg_LocalData_OptionInfo_Query = 65,
    IMsg_LocalData_OptionInfo_Save = 66,
    IMsg_LocalData_OptionInfo_Load = 67,
    IMsg_QuoteChange = 68,
    IMsg_QuoteChange_Finished = 69,
};

// Virtual destructor so that a receiver can test the concrete type.
struct ST_IMsg_Base
{
    virtual ~ST_IMsg_Base() = default;
    int msgType = 0;
};

using IMsgPtr = std::shared_ptr<ST_IMsg_Base>;
QT_DECL_METATYPE_EXTERN_TAGGED(IMsgPtr, IMsgPtr, )

// The receivers' checked cast: null when the record is not a T (a record that
// does not match its id), in which case the message is dropped unread.
template <class T>
std::shared_ptr<const T> imsgCast(const IMsgPtr& msg)
{
    return std::dynamic_pointer_cast<const T>(msg);
}

// Registers IMsgPtr under "IMsgPtr". Run once at start-up before any bus
// connection crosses threads; the channel registry runs it too.
void registerBusMetaTypes();

// A bus participant. Requests go in on inIMsgSignal, answers come out on
// outIMsgSignal; receivers override onIMsgSlot.
class CInnerMessage : public QObject
{
    Q_OBJECT
public:
    explicit CInnerMessage(QObject* parent = nullptr);
    ~CInnerMessage() override;

signals:
    void inIMsgSignal(IMsgPtr msgPtr);
    void outIMsgSignal(IMsgPtr msgPtr);

public slots:
    virtual void onIMsgSlot(IMsgPtr msgPtr);
};
