#pragma once
// The warrant part of a warrant or callable bull/bear contract, as the
// security store keeps it per symbol.
#include <QMetaType>
#include <QString>

namespace market_quote {

struct WarrantInfo
{
    qint32 warrantType = 0;
    QString underlier;
    qint32 putCall = 0;
    qint32 style = 0;
    double strikePrice = 0;
    double strikePrice2 = 0;
    double callPrice = 0;
    double conversionRatio = 0;
    qint32 settlementMethod = 0;
    QString expireDay;    // "yyyy-MM-dd"
    QString lastTradeDay; // "yyyy-MM-dd"
    QString issuer;
    QString issuer_chiName;
    QString issuer_GBName;
    QString issuer_reserved; // left empty by the product-master path
    double gearing = 0;
    double gearing_effective = 0;
    double outstanding_qty = 0;
    double outstanding_ratio = 0;
    double delta = 0;
    double reserved = 0;
};

} // namespace market_quote

QT_DECL_METATYPE_EXTERN_TAGGED(market_quote::WarrantInfo, market_quote_WarrantInfo, )
