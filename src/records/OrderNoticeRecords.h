#pragma once
// The records that carry an order to the user's eyes outside the order
// lists: a single-order confirmation, one leg of a two-leg confirmation, and
// one order as the trade gateway reports it (also the payload of an order
// error). Each travels alone in a QVariant under its own name; a QList of
// ComboOrderConfirmInfo travels as one value, first leg first.

#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>

#include "OrderRecords.h"

// The rows of a single-order confirmation; an empty text hides its row.
struct OrderConfirmInfo
{
    QString account;
    QString symbol;
    QString price;
    QString quantity;
    QString orderType;
    QString tolerance;
    QString triggerPrice;
    QString step;
    QString endDate;         // "yyyy-MM-dd"
    QString direction;
    QString tPlusOne;
    QString profit;
    QString loss;
    int kindCode = -1;       // not read by any dialog
    QString spare1;
    QString spare2;
    QString spare3;
    QString spare4;
    QString spare5;
    QString period;
    QString inactive;
    QString shortSell;
    QString openClose;
    QString prePost;
    int priceMode = -1;      // 6: the dialogs leave out the Price row
};

// One leg of a two-leg confirmation: the same content.
struct ComboOrderConfirmInfo : OrderConfirmInfo
{
};

// One order as the gateway reports it (order pushes) and the payload of an
// order error. A request that could not be sent, or whose rejection could not
// be read, arrives in the same record: clientref the request id, errcode a
// client-side code, freetext its text.
struct STOrderInfo
{
    QString account;
    QString orderNo;
    QString symbol;
    int32_t orderType = 0;   // 0 buy, 1 sell, 2 both
    int32_t openClose = 0;
    double quantity = 0.0;
    double price = 0.0;
    double avgPrice = 0.0;
    double filled = 0.0;
    int32_t status = 0;      // the reported status text read as a number
    QString datetimeCreated;
    QString datetimeModified;
    int32_t shortSell = 0;
    int32_t instruction = 0;
    int32_t instruction1 = 0;
    int32_t instruction2 = 0;
    QString exchange;
    QString clientref;       // up to its first "_": the add order's request id
    QString clientId;
    QString runner;
    QString operatorflag;
    int32_t errcode = 0;     // 0: no error
    QString freetext;
    QString expiryDate;
    STOrderInstruction orderInstruction;  // type -1 when there is none
    QString algocommand;
    QString algoParam;       // the BBO group when orderInstruction.type is 3
    int32_t orderflag = -1;  // 3 when the client reference ended in "_SLO"
};

QT_DECL_METATYPE_EXTERN_TAGGED(OrderConfirmInfo, OrderConfirmInfo, )
QT_DECL_METATYPE_EXTERN_TAGGED(ComboOrderConfirmInfo, ComboOrderConfirmInfo, )
QT_DECL_METATYPE_EXTERN_TAGGED(STOrderInfo, STOrderInfo, )
