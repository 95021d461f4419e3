#pragma once
// Answers of the watch-list, option, stock-list and order-depth models that
// carry display rows. Each answer travels as its own shared record, so the
// model keeps nothing of it once emitted.
#include "InnerMessage.h"
#include "QuoteDisplayRecords.h"

#include <QList>
#include <QMap>
#include <QString>

// id 17, channel 2: the rows of the requested range, keyed by row number.
struct ST_IMsg_WatchList_UpdateData_Out : ST_IMsg_Base
{
    QString viewId;
    QMap<int, WatchListDisplayData> rows;
};

// id 40, channel 5: the quote of one underlying with the portfolio delta.
struct ST_IMsg_OptionQuote_UpdateBaseQuote : ST_IMsg_Base
{
    QString viewId;
    OptionBaseQuotItem baseQuote;
};

// id 41, channel 5: the T-quote rows, keyed by row index (lowest strike 0).
struct ST_IMsg_OptionQuote_UpdateOptionQuote : ST_IMsg_Base
{
    QString viewId;
    QMap<int, OptionQuotRow> optionQuotes;
};

// id 45, channel 6: the rows of one stock list, sent after 46.
struct ST_IMsg_Securities_UpdateData : ST_IMsg_Base
{
    int listKey = 0;
    QMap<int, SecuritiesDisplayData> rows;
};

// id 61, channel 7: bid rows in the first list, ask rows in the second, in
// every display mode.
struct ST_IMsg_OrderDepth : ST_IMsg_Base
{
    QString viewId;
    QList<OrderDepthRow> depthList1;
    QList<OrderDepthRow> depthList2;
};
