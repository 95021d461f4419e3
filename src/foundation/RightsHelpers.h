#pragma once
// Display and trading rights of the logged-in user and the delayed-quote
// rule, for a security record. The forms that take a symbol text need the
// security store and live beside it.
#include <QString>

class CSessionInfo;
namespace market_quote {
struct SecurityInfo;
}

// False only for an ICE security while the user lacks the ICE data-display
// right (15).
bool hasQuoteDisplayRight(const market_quote::SecurityInfo& security);

// True for an ICE security when the user holds the right to skip the price
// checks of ICE orders (16).
bool isSkipCheckICE(const market_quote::SecurityInfo& security);

// Leaves refusal empty when the session holds the trading right of the
// exchange, or when the exchange is none of HKFE, SEHK, CBOT, CME, COMEX,
// NYMEX, SGX and ICE; otherwise sets the exchange's translated refusal text.
void hasTradeRightForExchange(const CSessionInfo& session, QString& refusal, const QString& exchange);

// True when the session's quotes are delayed (quote mode of the stored
// service addresses not 0) and the security is no HKFE future or option,
// whose quotes are always real-time.
bool isDelayedQuote(const market_quote::SecurityInfo& security);
