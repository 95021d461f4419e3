/*
 * Both overloads end in formatPriceBySecurity; the symbol one fetches the two records first, so a
 * caller already holding them can skip the lookups.
 */
#include "QuotePriceText.h"

#include "SecurityBaseInfoManage.h"
#include "SpreadTable.h"
#include "SpreadTableManage.h"
#include "ValueFormat.h"

QString quotePriceText(const market_quote::SecurityInfo& security, const CSpreadTable& table, double price)
{
    return formatPriceBySecurity(security, table, price, 0);
}

QString quotePriceText(const QString& symbol, double price)
{
    market_quote::SecurityInfo security;
    // Returns before the spread table is looked up.
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security))
        return formatDouble(price);
    CSpreadTable table;
    CSpreadTableManage::instance()->getSpreadTable(symbol, table);
    return quotePriceText(security, table, price);
}
