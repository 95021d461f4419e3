/*
 * Answers right and delay questions by combining a security's exchange with the rights and quote
 * mode of a session. The quote and ICE checks read CSessionInfo::instance(), while
 * hasTradeRightForExchange works on the session passed in and finds right and text through one
 * table. The two ICE checks share isIce but treat other exchanges oppositely: display is allowed,
 * skipping the check is not.
 */
#include "RightsHelpers.h"

#include <QCoreApplication>

#include "ExchangeCodes.h"
#include "ExchangeRules.h"
#include "Rights.h"
#include "SecurityInfo.h"
#include "SessionInfo.h"

namespace {

// Translation context of the refusal texts.
const char* const kContext = "TradeRight";

struct ExchangeRefusal
{
    const char* exchange;
    int right;
    const char* text;
};

// QT_TRANSLATE_NOOP only marks a text for extraction; the lookup happens later in translate(). The
// context written here must equal kContext, or no translation is found and the English text
// appears.
const ExchangeRefusal kRefusals[] = {
    {ExchangeCode::HKFE, Rights::TRADE_HKFE, QT_TRANSLATE_NOOP("TradeRight", "No Hong Kong futures trading authority!")},
    {ExchangeCode::SEHK, Rights::TRADE_SEHK, QT_TRANSLATE_NOOP("TradeRight", "No Hong Kong stock trading authority!")},
    {ExchangeCode::CBOT, Rights::TRADE_CBOT, QT_TRANSLATE_NOOP("TradeRight", "No Chicago Board of Trade authority!")},
    {ExchangeCode::CME, Rights::TRADE_CME, QT_TRANSLATE_NOOP("TradeRight", "No Chicago Mercantile Exchange authority!")},
    {ExchangeCode::COMEX, Rights::TRADE_COMEX, QT_TRANSLATE_NOOP("TradeRight", "No COMEX trading authority!")},
    {ExchangeCode::NYMEX, Rights::TRADE_NYMEX, QT_TRANSLATE_NOOP("TradeRight", "No NYMEX trading authority!")},
    {ExchangeCode::SGX, Rights::TRADE_SGX, QT_TRANSLATE_NOOP("TradeRight", "No SGX trading authority!")},
    {ExchangeCode::ICE, Rights::TRADE_ICE, QT_TRANSLATE_NOOP("TradeRight", "No ICE trading authority!")},
};

bool isIce(const market_quote::SecurityInfo& security)
{
    return security.exchange == QLatin1String(ExchangeCode::ICE);
}

} // namespace

bool hasQuoteDisplayRight(const market_quote::SecurityInfo& security)
{
    return !isIce(security) || CSessionInfo::instance()->hasAuthority(Rights::DATA_DISPLAY_ICE);
}

bool isSkipCheckICE(const market_quote::SecurityInfo& security)
{
    return isIce(security) && CSessionInfo::instance()->hasAuthority(Rights::OE_SKIPCHECK_ICE);
}

void hasTradeRightForExchange(const CSessionInfo& session, QString& refusal, const QString& exchange)
{
    // Cleared first, so a text left from an earlier call is not taken for a refusal.
    refusal.clear();
    for (const ExchangeRefusal& r : kRefusals) {
        if (exchange != QLatin1String(r.exchange))
            continue;
        if (!session.hasAuthority(r.right))
            refusal = QCoreApplication::translate(kContext, r.text);
        return;
    }
}

bool isDelayedQuote(const market_quote::SecurityInfo& security)
{
    if (CSessionInfo::instance()->quoteMode() == 0)
        return false;
    return !isHKFEFutures(security.exchange, security.prod_type) && !isHKFEOption(security.exchange, security.prod_type);
}
