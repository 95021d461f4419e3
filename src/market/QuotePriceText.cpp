#include "QuotePriceText.h"

#include "SecurityBaseInfoManage.h"
#include "SpreadTable.h"
#include "SpreadTableManage.h"
#include "ValueFormat.h"

QString formatPriceBySymbolText(const QString& symbol, double price, int extraDecimals)
{
    market_quote::SecurityInfo security;
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security))
        return formatDouble(price);
    CSpreadTable table; // without a table of its own: 3 decimals
    CSpreadTableManage::instance()->getSpreadTable(symbol, table);
    return formatPriceBySecurity(security, table, price, extraDecimals);
}
