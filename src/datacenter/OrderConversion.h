#pragma once
// Turns the gateway's order and trade records into the views' order record
// and those into grid rows. Every record of the order road passes here once.
#include <QColor>
#include <QObject>
#include <QByteArray>
#include <QString>

#include "GatewayRecords.h"
#include "GridOrderRecords.h"
#include "OrderDisplayRecords.h"
#include "OrderNoticeRecords.h"
#include "STOrderData.h"

namespace market_quote { struct SecurityInfo; }

class COrderConversion : public QObject
{
    Q_OBJECT
public:
    explicit COrderConversion(QObject* parent = nullptr) : QObject(parent) {}

    UIShowStruct::STOrderData decodingOrderInfo(const STOrderInfo& info);
    UIShowStruct::STOrderData decodingOrder(const STOrderItem& item);
    UIShowStruct::STOrderData decodingTrans(const STTransItem& item);

    // Known with both ready flags; an unknown symbol is also asked of the
    // market data centre.
    static bool isSecurityInfoReady(const QString& symbol);

    UIShowStruct::STGridOrderData toGridOrderData(const UIShowStruct::STOrderData& order);
    UIShowStruct::STGridTransData toGridTransData(const UIShowStruct::STOrderData& trade);

    // The one rule of which actions an order still allows (grid rows,
    // display rows and the chart page): kind 1 orders and kind 2 trades;
    // any other kind allows nothing.
    static STOrderOperability operability(const UIShowStruct::STOrderData& order);

    static QString statusText(int status, uint32_t instruction1);
    // The colour an order's status is shown in, everywhere orders are listed.
    static QColor statusColour(int status);
    static QString durationText(uint32_t instruction, const QString& expiryDate);
    static QString orderTypeText(const UIShowStruct::STOrderData& order);
    // Writes the order-type text built from source into target (the lists
    // rebuild it after a language change; usually both are one record).
    static void setOrderTypeText(const UIShowStruct::STOrderData& source, UIShowStruct::STOrderData& target);
    // The Message column: the error table's text for a known code (else the
    // server's), then "; " and the simplified free text.
    static QString messageText(int errcode, const QString& serverMessage, const QString& freetext);
};

// The price with the symbol's spread-table decimals plus extraDecimals; a
// plain number for a symbol the security store does not know.
QString formatPriceBySymbol(const QString& symbol, double price, int extraDecimals);
// An order's price text: its price, or for an order without one (a market
// order) that has fills, the average fill price; in the symbol's format.
QString orderPriceText(const QString& symbol, double price, double avgPrice);
// Price alert of order entry from the user's trade limits: true with the
// question in text when the order price breaks it, else false and empty.
bool checkPriceDeviation(const QByteArray& symbol, double orderPrice, double marketPrice,
                         const market_quote::SecurityInfo& security, QString& text);
// Quantity alert: true with the question in text when the quantity exceeds
// the user's warning quantity (symbol not read).
bool checkQuantityWarning(const QByteArray& symbol, double quantity, QString& text);
// The symbol's name in the language (0 simplified, 1 traditional, 2
// English) with fallbacks to its other names; empty when unknown.
QString getSecurityNameBySymbol(const QString& symbol, int language);
// The user's language setting (view parameter 3).
int userLanguage();
