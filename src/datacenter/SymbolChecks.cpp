#include "SymbolChecks.h"

#include "SecurityBaseInfoManage.h"
#include "SecurityInfo.h"
#include "SessionManagement.h"

namespace {

bool knownAndNotHkfeDerivative(const QString& symbol, bool* known)
{
    market_quote::SecurityInfo info;
    *known = SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, info);
    if (!*known)
        return false;
    return !(info.exchange == QLatin1String("HKFE") && (info.prod_type == 2 || info.prod_type == 3));
}

} // namespace

bool isDelayedQuoteSymbol(const QString& symbol, int sourceMarker)
{
    bool known = false;
    const bool candidate = knownAndNotHkfeDerivative(symbol, &known);
    return known && sourceMarker != 0 && candidate;
}

bool isDelayedQuoteSymbol(const QString& symbol)
{
    bool known = false;
    const bool candidate = knownAndNotHkfeDerivative(symbol, &known);
    // The session record is read only for a known symbol.
    if (!known || !candidate)
        return false;
    return CSessionManagement::getInstance()->currentRecord().mode != 0;
}
