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

QString quotePriceText(const market_quote::SecurityInfo& security, const CSpreadTable& table, double price)
{
    return formatPriceBySecurity(security, table, price, 0);
}

QString quotePriceText(const QString& symbol, double price)
{
    market_quote::SecurityInfo security;
    SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security);
    CSpreadTable table;
    CSpreadTableManage::instance()->getSpreadTable(symbol, table);
    return quotePriceText(security, table, price);
}
