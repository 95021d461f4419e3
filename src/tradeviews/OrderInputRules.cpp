/*
 * Rules for order entry that keep no state between calls: they sort a security into an exchange
 * class, set the after-hours box, fit a name into its line and turn a duration into request
 * fields. applyDuration builds on classOf and hongKongToday to judge an expiry date.
 */
#include "OrderInputRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>

#include "ExchangeRules.h"
#include "LoginDataManager.h"
#include "OrderRecords.h"
#include "RightsHelpers.h"
#include "SecurityNames.h"
#include "SymbolInputs.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "UiMarketDataManage.h"
#include "ValueFormat.h"

namespace orderrules {

// By day the box is only unlocked and its tick stays as it was.
void applyAfterHoursRule(QCheckBox* box, bool forced)
{
    if (forced || isOutsideHKDayTradingTime()) {
        box->setChecked(true);
        box->setEnabled(false);
    } else {
        box->setEnabled(true);
    }
}

// The first match wins; a security matching no test is Other.
ExchangeClass classOf(const market_quote::SecurityInfo& s)
{
    const QString& ex = s.exchange;
    const int type = s.prod_type;
    if (isSEHKSecurity(ex, type))
        return SEHK;
    if (isUSSecurity(ex, type))
        return USSecurity;
    if (isHKFEFutures(ex, type) || isHKFEOption(ex, type))
        return HKFE;
    if (isCNFutures(ex, type))
        return CNFutures;
    if (isSGXFutures(ex, type))
        return SGXFutures;
    if (isUSFutures(ex, type))
        return USFutures;
    if (isICEFutures(ex, type))
        return ICEFutures;
    return Other;
}

QDate hongKongToday()
{
    // UTC plus eight hours, whatever the machine's time zone: 17:30 UTC is already 01:30 the next
    // day.
    return rulesNow().toUTC().addSecs(8 * 3600).date();
}

void showSecurityName(SymbolLineView* line, const market_quote::SecurityInfo& security, int room)
{
    const QString name = getSecurityName(security, CLoginDataManager::instance()->getViewParam(3));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiData::getFontSize(CLoginDataManager::instance()->getViewParam(5)));
    const QFontMetrics metrics(font);
    // A name exactly as wide as the room is shown whole.
    const QString shown = metrics.horizontalAdvance(name) > room ? metrics.elidedText(name, Qt::ElideRight, room) : name;
    line->setSymbolName(shown);
    line->setSymbolNameToolTip(name);
}

Validity applyDuration(STAddOrderRequest& request, int duration, const QDate& date,
                       const market_quote::SecurityInfo& security)
{
    switch (duration) {
    case GTC:
        request.instruction |= kGoodTillBit;
        return Valid;
    case FAK:
        request.instruction |= kFakBit;
        return Valid;
    case FOK:
        request.instruction |= kFokBit;
        return Valid;
    case GTD: {
        // Set before the date checks, so a Holiday or OutOfTerm result leaves the bit in the
        // request and expirydate untouched.
        request.instruction |= kGoodTillBit;
        UiMarketDataManage* market = CUIDataManage::instance()->getUiMarketDataManage();
        if (market && market->isHoliday(security.exchange, date))
            return Holiday;
        const ExchangeClass cls = classOf(security);
        bool valid = date >= hongKongToday();
        // Other classes need a valid maturity: if it is the 28th, the 28th passes and the 29th is
        // OutOfTerm.
        if (cls != SEHK && cls != USSecurity)
            valid = valid && security.maturity_date.isValid() && date <= security.maturity_date;
        if (!valid)
            return OutOfTerm;
        request.expirydate = formatDate(date);
        return Valid;
    }
    default:
        return Valid;
    }
}

} // namespace orderrules
