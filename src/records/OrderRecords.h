#pragma once
// The records in which an order request travels from the views through the
// order checks and the order data centre to the trade-gateway codec, the
// decoded algorithmic parameters of an order, and the history query record.
// Each request record travels alone in a QVariant under its own name.

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>

// The decoded algorithmic parameters of an order ("algocommand" JSON).
// type: -1 none, 0 MO, 1 SO, 2 TSO, 3 BBO, 4 SLO, 5 SMO, 6 OCO, 7 MIT, 8 LIT,
// 9 TSTP, 10 TSTL.
struct STOrderInstruction
{
    int32_t type = -1;
    int32_t mode = 0;        // SO: 0 triggers on a rise, 1 on a fall
    double stopPrice = 0.0;
    double toler = 0.0;
    double priceStep = 0.0;
    std::string group;       // BBO: the bracket's group (first text parameter)
    double stopGain = 0.0;
    std::string text2;       // second text parameter; not filled by the decoder
    double stopLoss = 0.0;
    std::string text3;       // third text parameter; not filled by the decoder
    int32_t trigger = 0;     // BBO: 1 on the triggering order, 0 on the attached ones
    double trailAmount = 0.0;

    // Moves leave the moved-from texts empty.
    STOrderInstruction() = default;
    STOrderInstruction(const STOrderInstruction&) = default;
    STOrderInstruction& operator=(const STOrderInstruction&) = default;
    STOrderInstruction(STOrderInstruction&&) noexcept = default;
    STOrderInstruction& operator=(STOrderInstruction&&) noexcept = default;
};

// One new order.
struct STAddOrderRequest
{
    QString account;
    QString clientId;
    QString symbol;
    int32_t orderType = 0;   // side: 0 buy, 1 sell
    double quantity = 0.0;
    int32_t openClose = 0;   // 0 none, 1 open, 2 close, 3 mandatory close, 4 close today
    double price = 0.0;      // limit price
    int32_t shortSell = 0;   // 1 short sell, 3 long sell
    uint32_t instruction = 0;
    uint32_t instruction1 = 0;  // bit 0x8000000: algorithmic order, algocommand is sent
    uint32_t instruction2 = 0;
    QString exchange;
    QString clientRef;       // not sent: the codec writes its request id there
    QString runner;
    QString operFlag = QStringLiteral("I");
    QString expirydate;      // good-till-date orders
    int32_t principaltype = 11;
    QString algocommand;     // JSON object text
    STOrderInstruction orderInstruction;  // the same parameters decoded; not sent
    QString groupid;         // written to the gateway log only
    int32_t orderflag = -1;  // 3 with the algorithmic bit: "_SLO" on the client reference
    // Not sent as a field: the frame's request id when the sender drew one
    // (from the codec's counter) to know the answer; 0 lets the codec draw it.
    uint32_t requestId = 0;
};

// Amendment of a live order.
struct STChangeOrderRequest
{
    QString runner;
    QString clientId;
    QString orderNo;
    double price = 0.0;
    double quantity = 0.0;
    QString clientRef;       // not sent
    QString operFlag = QStringLiteral("I");
    QString algocommand;     // sent only when orderKind contains "Algo"
    STOrderInstruction orderInstruction;  // not sent
    QString orderKind;
    QString expirydate;
    QString symbol;          // not sent: the order's contract, for the order gate's price check
};

struct STCancelOrderRequest
{
    QString runner;
    QString clientId;
    QString orderNo;
    QString operFlag = QStringLiteral("I");
    QString clientRef;       // not sent
};

// Activation and deactivation share one layout; the type selects the action.
struct STActiveOrderRequest
{
    QString orderNo;
    QString clientId;
    QString runner;
    QString operFlag = QStringLiteral("I");
    QString clientRef;       // not sent
};

struct STInActiveOrderRequest
{
    QString orderNo;
    QString clientId;
    QString runner;
    QString operFlag = QStringLiteral("I");
    QString clientRef;       // not sent
};

// Cancels the orders of an account, optionally narrowed by symbol and side.
struct STBulkCancelRequest
{
    QString account;
    QString clientId;
    QString symbol;
    QString runner;
    QString operFlag = QStringLiteral("I");
    int32_t orderType = 0;
    QString exchange = QStringLiteral("HKFE");
    QString clientRef;       // not sent
    int32_t principaltype = 11;
};

// Request for quote.
struct STQuoteRequest
{
    QString symbol;
    QString exchange;
    int32_t ordertype = 0;   // 0 bid, 1 ask, 2 both
    int32_t quantity = 0;    // travels as a double
};

// One page of an order-history or trade-history query. reqId is chosen by
// the caller, goes out as the frame's request id and comes back with the reply.
struct STQueryHisOrderRequest
{
    int reqId = 0;
    QString account;
    QString clientId;
    QString beginTime;       // sent unchanged
    QString endTime;         // sent unchanged
    int beginIndex = 0;
    int count = 0;
};

QT_DECL_METATYPE_EXTERN_TAGGED(STOrderInstruction, STOrderInstruction, )
QT_DECL_METATYPE_EXTERN_TAGGED(STAddOrderRequest, STAddOrderRequest, )
QT_DECL_METATYPE_EXTERN_TAGGED(STChangeOrderRequest, STChangeOrderRequest, )
QT_DECL_METATYPE_EXTERN_TAGGED(STCancelOrderRequest, STCancelOrderRequest, )
QT_DECL_METATYPE_EXTERN_TAGGED(STActiveOrderRequest, STActiveOrderRequest, )
QT_DECL_METATYPE_EXTERN_TAGGED(STInActiveOrderRequest, STInActiveOrderRequest, )
QT_DECL_METATYPE_EXTERN_TAGGED(STBulkCancelRequest, STBulkCancelRequest, )
QT_DECL_METATYPE_EXTERN_TAGGED(STQuoteRequest, STQuoteRequest, )
QT_DECL_METATYPE_EXTERN_TAGGED(STQueryHisOrderRequest, STQueryHisOrderRequest, )
