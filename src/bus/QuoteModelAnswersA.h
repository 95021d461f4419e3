#pragma once
// Answers of the symbol search, the quote lists, the quotation and trade
// tickers and the quote status: they carry the models' display rows.
#include "InnerMessage.h"
#include "QuoteDisplayRecords.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

// id 3, channel 0: at most six rows.
struct ST_IMsg_FuzzyMatch_Result : ST_IMsg_Base
{
    QList<market_quote::FuzzySearchResults> resultRows;
};

// id 12, channel 1: always after the answer 11 of the same list kind.
struct ST_IMsg_QuotList_UpdateData : ST_IMsg_Base
{
    int listKind = 0;
    QMap<int, QuoteDisplayData> rows;
};

// id 13, channel 1: region number -> filter.
struct ST_IMsg_QuotList_QueryFilter : ST_IMsg_Base
{
    QMap<int, quotModel::FilterStruct> filters;
};

// id 24, channel 3; sent only with ticks.
struct ST_IMsg_Quotetion_QueryTick_Out : ST_IMsg_Base
{
    QString viewId;
    int queryMode = 0; // 1 real-time ticks held for the symbol, 0 history ticks
    QList<Quotation::TradeTickerItem> ticks;
};

// id 25, channel 3.
struct ST_IMsg_Quotetion_Quote : ST_IMsg_Base
{
    QString viewId;
    QuotationDisplayData quotation;
};

// id 31, channel 3; sent only with rows.
struct ST_IMsg_Quotetion_QueryTradeTickerData_Out : ST_IMsg_Base
{
    QString viewId;
    int firstRow = 0;
    int lastRow = 0;
    QMap<int, Quotation::TradeTickerItem> rows;
};

// id 33, channel 4: to every status callback.
struct ST_IMsg_QuoteStatus_Out : ST_IMsg_Base
{
    QMap<QString, QuoteStatusItem> items; // by profile symbol
    QString premiumLabel = QStringLiteral("--");
    QString premium = QStringLiteral("--");
    QColor premiumColor;
};
