#pragma once
// Requests posted towards the quote models. Ints start at 0 unless noted,
// texts and containers empty; the sender sets msgType and fills the fields.
// ST_IMsg_Base itself is posted for ids 2, 9 and 32.
#include "InnerMessage.h"
#include "WatchRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// id 1
struct ST_IMsg_FuzzyMatch_Search : ST_IMsg_Base
{
    QString searchText; // matched as a case-insensitive prefix
};

// ids 4 and 5
struct ST_IMsg_QuotList_Sub : ST_IMsg_Base
{
    QString regionId; // id 4: "HK", "US", "SG", "CN" or "UK"; id 5: the new list key
    QString listKey; // id 4: the list key to show; id 5: empty
};

// ids 6 (display range) and 7 (sort); also the answer 11 (list kind, row count).
struct ST_IMsg_QuotList_Update : ST_IMsg_Base
{
    int intValue1 = 0; // 6: first row; 7: list kind; 11: list kind
    int intValue2 = 0; // 6: end row (exclusive); 7: sort column; 11: row count
    int intValue3 = 0; // 6: list kind; 7: sort order; 11: unused
};

// id 8: one region's filter, copied from the view's filter settings.
struct ST_IMsg_QuotList_UpdateFilter : ST_IMsg_Base
{
    QString regionId;
    bool select = false;
    bool exchangeSelect = false;
    bool currencySelect = false;
    bool typeSelect = false;
    int filterValue = 0; // carried unchanged
    QStringList filterList1; // exchanges
    QStringList filterList2; // product-type codes
    QStringList filterList3; // currencies
};

// id 10
struct ST_IMsg_QuotList_ClearCacheData : ST_IMsg_Base
{
};

// id 14: the user's complete list of watch groups.
struct ST_IMsg_WatchList_UpdateData_In : ST_IMsg_Base
{
    QList<WatchGroupInfo> watchGroups;
};

// ids 15 (rows) and 16 (sort)
struct ST_IMsg_WatchList_In : ST_IMsg_Base
{
    QString viewId;
    QString groupName; // 15: the group's name (not read); 16: empty
    int intValue1 = 0; // 15: first row; 16: group id
    int intValue2 = 0; // 15: end row; 16: sort column
    int intValue3 = 0; // 15: group id; 16: sort order
};

// ids 19, 22, 27 and 28
struct ST_IMsg_Quotetion_In : ST_IMsg_Base
{
    QString viewId;
    QString symbol; // 19 and 28 only
};

// id 21
struct ST_IMsg_Quotetion_QueryTick : ST_IMsg_Base
{
    QString viewId;
    QString symbol;
    int queryMode = 0; // 1: answer at once from the held ticks; else on arrival of history ticks
};

// id 26
struct ST_IMsg_Quotetion_CreateTradeTickerModel_In : ST_IMsg_Base
{
    QString viewId;
    int tickerMode = 0; // 0 history only; 1 also real-time ticks
};

// id 29
struct ST_IMsg_Quotetion_SetTradeTickerStopUpdate_In : ST_IMsg_Base
{
    QString viewId;
    int stopUpdate = 0; // non-zero freezes the rows
};

// id 30
struct ST_IMsg_Quotetion_QueryTradeTickerData_In : ST_IMsg_Base
{
    QString viewId;
    QString symbol;
    int tickOffset = 1; // first wanted row, echoed as firstRow
    int tickCount = 1; // rows wanted
};

// id 34
struct ST_IMsg_OptionQuote_BaseQuoteSeries_In : ST_IMsg_Base
{
    QString viewId;
};

// ids 35 (months of a series) and 37 (quote of an underlying)
struct ST_IMsg_OptionQuote_BaseQuoteMonth_In : ST_IMsg_Base
{
    QString viewId;
    QString symbol;
};

// id 36
struct ST_IMsg_OptionQuote_Quote_In : ST_IMsg_Base
{
    QString viewId;
    QString symbol;
    int strikeCount = 0; // below 1 lists every strike
    int firstRow = 0; // inclusive
    int lastRow = 0; // inclusive
};

// ids 43 (query) and 44 (clear)
struct ST_IMsg_Securities_In : ST_IMsg_Base
{
    int listKey = 0;
    int intValue2 = 0; // 43: first row
    int intValue3 = 0; // 43: end row (exclusive)
};

// id 60. The UI side re-posts a kept record every second: never change it
// once stored.
struct ST_IMsg_OrderDepth_IN : ST_IMsg_Base
{
    QString viewId;
    QString symbol;
    int depthType = 0; // 0 one list; 1 and 2 bid and ask lists in two row formats
};
