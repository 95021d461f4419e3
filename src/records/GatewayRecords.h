#pragma once
// Records the trade-gateway codec decodes from account, position, order and
// trade replies and pushes, for the account, position and order data
// centres. Plain copyable values (the Qt containers in them are implicitly
// shared). The containers and the single pushed records travel alone in a
// QVariant under their bare names; STPushCCYAccountInfo and STOrderItem only
// travel inside their containers.

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

#include <cstdint>

#include "LoginRecords.h"
#include "OrderRecords.h"

// One account's money figures (one currency of it in the per-currency kind).
struct STPushAccountInfo
{
    bool bValid = false;     // built from a decoded message
    STErrResponse stErrInfo; // never filled by the gateway client
    QString strClientId;
    QString strAccount;
    double dBodTradeLimit = 0;
    double dBodCashBalance = 0;
    double dTradeLimit = 0;
    double dCashBalance = 0;
    double dWithdrawBalance = 0;
    double dRequiredMargin = 0;
    double dMaintenanceMargin = 0;
    double dPNL = 0;
    double dUnrealizedPNL = 0;
    double dMarginCall = 0;
    double dMarginableValue = 0;
    double dMarketValue = 0;
    double dCharges = 0;
    double dEquity = 0;
    double dCreditLimit = 0;
    QString strCurrency;
    double dExchangeRate = 0;
    double dDepositCashAmt = 0;
    double dWithdrawCashAmt = 0;
    double dHoldFundAmt = 0;
};

// The result of one account query: the records by account.
struct STPushAccountInfos
{
    bool bValid = false;     // the reply body was decoded
    STErrResponse stErrInfo;
    QMap<QString, STPushAccountInfo> mapAccountInfo;
};

// The per-currency records of one account, by currency.
struct STPushCCYAccountInfo
{
    QMap<QString, STPushAccountInfo> mapCCYInfo;
};

// The result of one per-currency account query: by account, then currency.
struct STPushCCYAccountInfos
{
    bool bValid = false;
    STErrResponse stErrInfo;
    QMap<QString, STPushCCYAccountInfo> mapCCYAccountInfo;
};

// One account's position in one symbol.
struct STPushAccountPosition
{
    bool bValid = false;
    QString strClientId;
    QString strAccount;
    QString strSymbol;
    double dQuantity = 0;
    double dAvgPrice = 0;
    double dShortQuantity = 0;
    double dAvgShortPrice = 0;
    double dPendBuyQty = 0;
    double dPendSellQty = 0;
    double dPendBuyValue = 0;
    double dPendSellValue = 0;
    double dTodayBuyValue = 0;
    double dTodaySellValue = 0;
    double dTodayBuyQty = 0;
    double dTodaySellQty = 0;
    double dDepositQty = 0;
    double dWithdrawQty = 0;
    double dBodTradableQty = 0;
    double dTradableQty = 0;
    double dBodWithdrawableQty = 0;
    double dWithdrawableQty = 0;
    double dPNL = 0;
    double dUnrealizedPNL = 0;
    double dMarketValue = 0;
    QString strCurrency;
    double dExchangeRate = 0;
    int64_t nCreateTime = 0; // stamped by the position data centre (ms since the epoch)
};

// The result of one live-position query: by account, then symbol.
struct STPushAccountPositions
{
    bool bValid = false;
    QMap<QString, QMap<QString, STPushAccountPosition>> mapAccountPosition;
};

// One beginning-of-day position.
struct STPositionItem
{
    bool bValid = false;     // no step of the gateway client sets it
    QString strAccount;
    QString strSymbol;
    double dLongQuantity = 0;
    double dShortQuantity = 0;
    double dAvgPrice = 0;
    double dLastPrice = 0;
    double dAmount = 0;
    double dCValue = 0;
    double dShortAmount = 0;
};

// The result of one beginning-of-day position query, in message order.
struct STPositionItems
{
    bool bValid = false;
    QList<STPositionItem> listPositionItem;
};

// One order of a today's or history order reply.
struct STOrderItem
{
    QString account;
    QString orderNo;
    QString symbol;
    QString exchange;
    int orderType = 0;       // 0 buy, 1 sell, 2 both
    double quantity = 0;
    double price = 0;
    int status = 0;          // 1 pending ... 6 inactive, -1 rejected
    double filled = 0;
    double avgPrice = 0;
    QString datetimeCreated; // "yyyy-MM-dd hh:mm:ss" as received
    QString datetimeModified;
    int instruction = 0;
    int instruction1 = 0;
    int instruction2 = 0;
    int errCode = 0;
    QString freetext;
    QString runner;
    QString expiryDate;
    QString algocommand;
    STOrderInstruction algoInstruction;  // type -1 until decoded
    QString reservedText;
    int orderFlag = -1;      // 3 when the client reference ended in "_SLO"
    int shortSell = 0;       // not carried by the order replies
};

// The result of one order query (today's or history).
struct STOrderItems
{
    bool success = false;    // a reply body was decoded
    int requestId = 0;       // the reply's request id
    QString account;         // account of the first kept item
    QList<STOrderItem> orderItems;
    int returnCode = 0;      // a refused or unsent query: the gateway's (or the link's) code and text
    QString returnMsg;
};

// One trade of a trade query reply or of the trade push.
struct STTransItem
{
    QString orderNo;
    int transeq = 0;
    QString exchno;
    QString tradeNo;
    QString account;
    QString symbol;
    int orderType = 0;
    double quantity = 0;
    double price = 0;
    int status = 0;
    QString datetimeCreated; // "yyyy-MM-dd hh:mm:ss" as received
    QString datetimeTran;
    QString userNo;
    double amount = 0;
    int origin = 0;
    int hedge = 0;
    int tradeType = 0;
    int shortSell = 0;
    QString brokerId;
    double accruedInterest = 0;
    QString settlementDate;
    QString executionId;
    QString systemRef;
    QString exchange;
};

// The result of one trade query.
struct STTransItems
{
    bool success = false;
    int requestId = 0;
    QString account;
    QList<STTransItem> transItems;
    int returnCode = 0;      // as in STOrderItems
    QString returnMsg;
};

QT_DECL_METATYPE_EXTERN_TAGGED(STPushAccountInfo, STPushAccountInfo, )
QT_DECL_METATYPE_EXTERN_TAGGED(STPushAccountInfos, STPushAccountInfos, )
QT_DECL_METATYPE_EXTERN_TAGGED(STPushCCYAccountInfos, STPushCCYAccountInfos, )
QT_DECL_METATYPE_EXTERN_TAGGED(STPushAccountPosition, STPushAccountPosition, )
QT_DECL_METATYPE_EXTERN_TAGGED(STPushAccountPositions, STPushAccountPositions, )
QT_DECL_METATYPE_EXTERN_TAGGED(STPositionItem, STPositionItem, )
QT_DECL_METATYPE_EXTERN_TAGGED(STPositionItems, STPositionItems, )
QT_DECL_METATYPE_EXTERN_TAGGED(STOrderItems, STOrderItems, )
QT_DECL_METATYPE_EXTERN_TAGGED(STTransItem, STTransItem, )
QT_DECL_METATYPE_EXTERN_TAGGED(STTransItems, STTransItems, )
