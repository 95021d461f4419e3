#pragma once
// One order (kind 1) or one trade (kind 2) as the views see it. The chart
// server's fill marks still read the first block of fields; the order road
// fills the second.
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include "OrderRecords.h"

namespace UIShowStruct {

struct STOrderData
{
    QString orderNo;
    int side = 0; // 0 buy, anything else sell
    double quantity = 0;
    double filledQuantity = 0;
    double filledPrice = 0;
    // -1 and 0 "Reject", 1 "Pending", 2 "Queue", 3 "Part Fill", 4 "Filled",
    // 5 "Canceled", 6 "Inactive", 7 "Approval"
    int status = 0;
    QDateTime createTime;
    QDateTime updateTime;
    // 1: the operation is not allowed.
    char modifyFlag = 1;
    char cancelFlag = 1;
    char activeFlag = 1;
    char inactiveFlag = 1;

    int kind = 0; // 1 order, 2 trade
    QString account;
    QString tradeNo;
    QString symbol;
    QString symbolName;
    int direction = 0;
    double price = 0.0;
    double filledQty = 0.0;
    double filledAmount = 0.0;
    double avgPrice = 0.0;
    QString exchange;
    QDateTime createdTime;
    QDateTime updatedTime;
    QString orderTypeText;
    QString message;
    QString freetext;
    QString spare1;
    QString runner;
    QString spare2;
    QString expiryDate;
    QString durationText;
    QString algocommand;
    STOrderInstruction orderInstruction;
    QString spare3;
    uint32_t instruction = 0;
    uint32_t instruction1 = 0;
    uint32_t instruction2 = 0;
    QColor directionColor;
    QColor statusColor;
    int errcode = 0;
    int orderflag = -1;
    int shortSell = 0;
    QString clientRef;  // an order push's: the request id of the add that booked it
};

// The order works at the broker now (pending, queued, part filled or
// inactive): filled, cancelled and refused orders do not.
inline bool isWorking(const STOrderData& order)
{
    switch (order.status) {
    case 1: case 2: case 3: case 6: return true;
    default: return false;
    }
}

} // namespace UIShowStruct

QT_DECL_METATYPE_EXTERN_TAGGED(UIShowStruct::STOrderData, UIShowStruct_STOrderData, )
QT_DECL_METATYPE_EXTERN_TAGGED(QList<UIShowStruct::STOrderData>, QList_UIShowStruct_STOrderData, )
