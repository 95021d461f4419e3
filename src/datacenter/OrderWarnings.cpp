// The two order-entry alerts, read from the user's trade limits.
#include "OrderConversion.h"

#include <cmath>

#include "LoginDataManager.h"
#include "RightsHelpers.h"
#include "SecurityInfo.h"

// Returns true, with the question for the user in text, when the order price is too far from the
// market price. On false the text is empty and the order needs no confirmation.
bool checkPriceDeviation(const QByteArray& symbol, double orderPrice, double marketPrice,
                         const market_quote::SecurityInfo& security, QString& text)
{
    text.clear();
    const STTradeLimit limit = CLoginDataManager::instance()->getTradeLimit();
    // A market price of practically zero counts as unknown, and then neither rule warns.
    const bool marketKnown = std::fabs(marketPrice) >= 1e-8;
    // HKFE options have their own rule (a factor); the percentage rule is
    // for everything else.
    if (security.exchange == QLatin1String("HKFE") && security.prod_type == 3) {
        if (!limit.OptionNeedCheck || !marketKnown)
            return false;
        int times = limit.OptionWarnPrice.toInt();
        // A factor that is missing, not a number or not positive falls back to 3.
        if (times <= 0)
            times = 3;
        // The limits themselves pass: with factor 3 and market price 1.5, prices from 0.5 to 4.5
        // raise no question.
        if (orderPrice < marketPrice / times || orderPrice > marketPrice * times) {
            text = COrderConversion::tr("Order price deviates from the market price by more than %1 times, do you want to "
                             "confirm that it still needs to be sent?")
                       .arg(times);
            return true;
        }
        return false;
    }
    if (!limit.FutureNeedCheck || !marketKnown || symbol.contains('/'))
        return false;
    if (security.exchange == QLatin1String("ICE") && isSkipCheckICE(security))
        return false;
    const double warnPercent = limit.WarnPrice.toDouble();  // QString::toDouble ignores the locale
    // Absolute values on both sides keep the rule working for negative market prices. With 5
    // percent and a market price of 200 the allowed distance is 10, so 211 warns and 209 does not.
    if (std::fabs(orderPrice - marketPrice) > std::fabs(warnPercent * 0.01 * marketPrice)) {
        text = COrderConversion::tr("The price deviates from the set warning value. Are you sure you want to continue placing "
                         "the order?");
        return true;
    }
    return false;
}

bool checkQuantityWarning(const QByteArray& symbol, double quantity, QString& text)
{
    Q_UNUSED(symbol);
    text.clear();
    const STTradeLimit limit = CLoginDataManager::instance()->getTradeLimit();
    // The limit itself is still allowed: with a warning count of 100, 100 passes and 101 warns.
    // The small margin keeps rounding noise from raising the question.
    if (limit.CountNeedCheck && quantity - limit.WarnCount.toDouble() > 1e-9) {
        text = COrderConversion::tr("The order quantity deviates from the set warning value. Are you sure you want to continue "
                         "placing the order?");
        return true;
    }
    return false;
}
