#pragma once
// Display rows of the paged order and trade grids, the grids' filter
// conditions, and the open/close and position filter records.
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace UIShowStruct {

struct STGridOrderData
{
    QString account;
    QString orderNo;
    QString symbol;
    QString symbolName;
    QString directionText;
    QString quantityText;
    QString priceText;
    double price = 0.0;
    QString statusText;
    double avgPrice = 0.0;
    QString avgPriceText;
    QString filledQtyText;
    QString exchange;
    QString createdTimeText;
    QString updatedTimeText;
    QString createdDateTimeText;
    QString updatedDateTimeText;
    QString durationText;
    QString expiryDate;
    QString runner;
    QString reserved;
    QString orderTypeText;
    QString message;
    QVariant directionColor;
    QVariant statusColor;
    bool modifyDisabled = true;
    bool cancelDisabled = true;
    bool activeDisabled = true;
    bool inactiveDisabled = true;
    bool securityInfoReady = false;
    bool simpleOrder = false;
    bool priceStepAllowed = false;
};

struct STGridTransData
{
    QString account;
    QString orderNo;
    QString tradeNo;
    QString symbol;
    QString symbolName;
    QString directionText;
    QString priceText;
    double price = 0.0;
    QString quantityText;
    QString statusText;
    QString timeText;
    QString dateTimeText;
    QVariant directionColor;
    QVariant statusColor;
    bool securityInfoReady = false;
};

// What the cell delegates of an order row draw from besides its texts: the
// operation squares and the price stepper.
inline bool sameControls(const STGridOrderData& a, const STGridOrderData& b)
{
    return a.modifyDisabled == b.modifyDisabled && a.cancelDisabled == b.cancelDisabled
           && a.activeDisabled == b.activeDisabled && a.inactiveDisabled == b.inactiveDisabled
           && a.simpleOrder == b.simpleOrder && a.priceStepAllowed == b.priceStepAllowed;
}

// Every field: the grids' cell delegates draw from more than the texts.
inline bool operator==(const STGridOrderData& a, const STGridOrderData& b)
{
    return a.account == b.account && a.orderNo == b.orderNo && a.symbol == b.symbol && a.symbolName == b.symbolName
           && a.directionText == b.directionText && a.quantityText == b.quantityText && a.priceText == b.priceText
           && a.price == b.price && a.statusText == b.statusText && a.avgPrice == b.avgPrice
           && a.avgPriceText == b.avgPriceText && a.filledQtyText == b.filledQtyText && a.exchange == b.exchange
           && a.createdTimeText == b.createdTimeText && a.updatedTimeText == b.updatedTimeText
           && a.createdDateTimeText == b.createdDateTimeText && a.updatedDateTimeText == b.updatedDateTimeText
           && a.durationText == b.durationText && a.expiryDate == b.expiryDate && a.runner == b.runner
           && a.reserved == b.reserved && a.orderTypeText == b.orderTypeText && a.message == b.message
           && a.directionColor == b.directionColor && a.statusColor == b.statusColor
           && a.securityInfoReady == b.securityInfoReady && sameControls(a, b);
}

inline bool operator==(const STGridTransData& a, const STGridTransData& b)
{
    return a.account == b.account && a.orderNo == b.orderNo && a.tradeNo == b.tradeNo && a.symbol == b.symbol
           && a.symbolName == b.symbolName && a.directionText == b.directionText && a.priceText == b.priceText
           && a.price == b.price && a.quantityText == b.quantityText && a.statusText == b.statusText
           && a.timeText == b.timeText && a.dateTimeText == b.dateTimeText && a.directionColor == b.directionColor
           && a.statusColor == b.statusColor && a.securityInfoReady == b.securityInfoReady;
}

} // namespace UIShowStruct

// One filter condition of an order or trade list: kind 3 is "account
// equals" with the account in text2.
struct OrderFiltering
{
    int type = 0;
    int choice = 0;
    QString text1;
    QString text2;
    QString text3;
    QString text4;
    QString text5;
    QString text6;
    QString text7;
    QDateTime beginTime;
    QDateTime endTime;
};

// A status group hidden from an order list (1 rejected ... 9 pending submit).
struct OrderFilterType
{
    int value = 0;
    OrderFilterType() = default;
    OrderFilterType(int v) : value(v) {} // NOLINT: travels as a plain number
    operator int() const { return value; } // NOLINT
};

QT_DECL_METATYPE_EXTERN_TAGGED(UIShowStruct::STGridOrderData, UIShowStruct_STGridOrderData, )
QT_DECL_METATYPE_EXTERN_TAGGED(UIShowStruct::STGridTransData, UIShowStruct_STGridTransData, )
QT_DECL_METATYPE_EXTERN_TAGGED(OrderFiltering, OrderFiltering, )
QT_DECL_METATYPE_EXTERN_TAGGED(OrderFilterType, OrderFilterType, )

// One closed position of the open/close view: a closing trade with the price
// the position had been opened at and the realised profit or loss.
struct ClosePositionInfo
{
    QString account;
    QString symbol;
    QString tradeNo;
    QString directionText;
    QString quantityText;
    QString openPriceText;
    QString closePriceText;
    QString pnlText;
    QString currency;
    QString closeTimeText;
    QDateTime closeTime;
    bool hasPosition = false;
    double openPrice = 0.0;
    double closePrice = 0.0;
    // Kept beside the texts: the exact closed quantity and the trade's side,
    // so the profit does not depend on rounded or translated texts.
    double closedQuantity = 0.0;
    int side = 0;
    bool pnlDone = false;
};

// The filter of an open/close view.
struct PositionFilter
{
    QString account;
    QString symbol;
    QString exchange;
    bool isShowClosedPosition = true;
};

QT_DECL_METATYPE_EXTERN_TAGGED(ClosePositionInfo, ClosePositionInfo, )
QT_DECL_METATYPE_EXTERN_TAGGED(PositionFilter, PositionFilter, )
