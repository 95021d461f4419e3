/*
 * Looks a symbol's record up in the process-wide security store and judges it, keeping nothing
 * between calls; a symbol the store does not know ends each check early.
 */
#include "SymbolChecks.h"

#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityInfo.h"

bool isDelayedQuoteSymbol(const QString& symbol)
{
    market_quote::SecurityInfo info;
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, info))
        return false;
    return isDelayedQuote(info);
}

bool isSkipCheckICESymbol(const QString& symbol)
{
    market_quote::SecurityInfo info;
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, info))
        return false;
    return info.exchange == QLatin1String("ICE") && isSkipCheckICE(info);
}

bool checkSymbolProductSupport(const QString& symbol)
{
    market_quote::SecurityInfo info;
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, info))
        return true;
    // On HKFE, prod_type 2 or 3 goes on to the series test; prod_type 1 fails whatever its series.
    if (info.exchange != QLatin1String("HKFE") || (info.prod_type != 2 && info.prod_type != 3))
        return false;
    return info.series != QLatin1String("CUS") && info.series != QLatin1String("MCA");
}
