#pragma once
// A clicked price of a level table, handed to the order-entry panels of the
// same link group inside a QVariant.
#include <QMetaType>
#include <QString>

struct SymbolPriceMsg
{
    QString symbol;
    int securityType = 0;
    int bidSide = 0;    // 1 the bid half of a level table, 0 the ask half
    double price = 0;
    double quantity = 0;
    int clickKind = 0;  // 0 a price cell, 1 a volume or order-count cell
};

QT_DECL_METATYPE_EXTERN_TAGGED(SymbolPriceMsg, SymbolPriceMsg, )
