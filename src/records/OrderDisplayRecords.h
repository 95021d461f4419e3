#pragma once
// An order as one row of display texts, and an order with the actions it
// still allows.
#include <QColor>
#include <QString>

#include "STOrderData.h"

struct STOrderDisplayRow
{
    QString account;
    QString orderNo;
    QString tradeNo;
    QString symbol;
    QString symbolName;
    QString directionText;
    QString priceText;        // orders only
    QString quantityText;     // orders only
    QString filledQtyText;
    QString avgPriceText;
    QString exchange;
    QString statusText;
    QString createdTimeText;
    QString updatedTimeText;
    QString orderTypeText;
    QString message;
    QString spare1;
    QString runner;
    QString text19;           // left as the caller passed it
    QString text20;           // left as the caller passed it
    QString spare3;
    QString expiryDate;
    QString durationText;
    QColor directionColor;
    QColor statusColor;
};

// A set flag forbids that action.
struct STOrderOperability
{
    UIShowStruct::STOrderData order;
    bool modifyDisabled = true;
    bool cancelDisabled = true;
    bool activeDisabled = true;
    bool inactiveDisabled = true;
};
