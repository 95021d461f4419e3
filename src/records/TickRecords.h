#pragma once
// One history-tick query: the latest ticks (0, 0, size) or a range of
// sequence numbers (begin, end, 0).
#include <QMetaType>
#include <QString>

struct queryHisTickRequest
{
    QString symbol;
    QString tradeDate;
    int beginSeq = 0;
    int endSeq = 0;
    int dataSize = 0;
};

QT_DECL_METATYPE_EXTERN_TAGGED(queryHisTickRequest, queryHisTickRequest, )
