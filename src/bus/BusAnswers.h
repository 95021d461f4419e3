#pragma once
// Answers and direct records whose payload needs no quote-model type. The
// answer 11 is ST_IMsg_QuotList_Update (BusRequests.h).
#include "InnerMessage.h"

#include <QString>
#include <QStringList>

// id 38
struct ST_IMsg_OptionQuote_UpdateSeries : ST_IMsg_Base
{
    QString viewId;
    QStringList seriesList;
};

// id 39. Names the series it answers: a page that has moved on to another
// series tells a late answer from the one it waits for. A series without
// months answers an empty list.
struct ST_IMsg_OptionQuote_UpdateMonth : ST_IMsg_Base
{
    QString viewId;
    QString series;
    QStringList monthList;
};

// id 46, always sent before 45.
struct ST_IMsg_Securities_UpdateRow : ST_IMsg_Base
{
    int listKey = 0;
    int rowCount = 0;
};

// ids 68 (change started) and 69 (finished), emitted on channel 3 by the
// market data centre.
struct ST_IMsg_QuoteChange : ST_IMsg_Base
{
    int changeType = 0; // 68: kind of change from the session manager
    int isAll = 0; // 69: non-zero when every real-time quotation was degraded
};
