#pragma once
// The order record the order views hand to the chart server, so that it can
// mark fills on the chart page.
#include <QDateTime>
#include <QMetaType>
#include <QString>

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
};

} // namespace UIShowStruct

Q_DECLARE_METATYPE(UIShowStruct::STOrderData)
