#pragma once
// Exchange and security classification, Hong Kong trading-time rules and
// contract month codes.
#include <QDateTime>
#include <QString>
#include <functional>

namespace market_quote {
struct SecurityInfo;
}

// --- Classification by exchange code and product type -----------------------
// Order inputs test them in this order: SEHK, US securities, HKFE futures and
// options, mainland futures, SGX, US futures, ICE, other.
bool isHKFEFutures(const QString& exchange, int type);
bool isHKFEOption(const QString& exchange, int type);
bool isSEHKSecurity(const QString& exchange, int type);
bool isUSSecurity(const QString& exchange, int type);
bool isCNFutures(const QString& exchange, int type);
bool isSGXFutures(const QString& exchange, int type);
bool isUSFutures(const QString& exchange, int type);
bool isICEFutures(const QString& exchange, int type);

// True for HKFE futures and options except the products with an after-hours
// session of their own ("CUS", "MCA"): decides whether the T+1 box is offered.
bool checkProductSupport(const market_quote::SecurityInfo& security);

// --- Clock --------------------------------------------------------------------
// The time rules read the current time from here. Tests pin it; an empty
// function restores the system clock.
void setRulesClock(std::function<QDateTime()> clock);
QDateTime rulesNow();

// --- Hong Kong time rules -------------------------------------------------------
// Pre-opening sessions of HKFE: 08:45 to before 09:15 and 12:30 to before
// 13:00, in the machine's local time.
bool isPreOpenSession();
bool isPreOpenSession(const QDateTime& now);

// True before 08:45 and after 16:30 Hong Kong time (the after-hours period),
// false from 08:45 to 16:30:00 inclusive, counted in whole seconds (16:30:00.999
// is still day trading, 16:30:01 is not).
bool isOutsideHKDayTradingTime();
bool isOutsideHKDayTradingTime(const QDateTime& now);

// Same rule under the name the order inputs use. Despite the name it returns
// true OUTSIDE 08:45-16:30 Hong Kong time.
inline bool isHKDayTradingTime()
{
    return isOutsideHKDayTradingTime();
}
inline bool isHKDayTradingTime(const QDateTime& now)
{
    return isOutsideHKDayTradingTime(now);
}

// --- Contract codes ---------------------------------------------------------------
// Product + futures month letter + last digit of the year of the contract
// traded now ("MHI" in mid-March 2024 -> "MHIH4"); after the roll day the
// next month's contract.
QString getCurrentContractSymbol(const QString& product);
QString getCurrentContractSymbol(const QString& product, const QDateTime& now);

// Series + FUTURES month letter (F G H J K M N Q U V X Z) + last digit of the
// year: ("HSI", 2024, 3) -> "HSIH4". The option-chain model names the
// underlying futures of a chain with it. Empty for a month outside 1..12.
QString getOptionMonthCode(const QString& series, int year, int month);

// Series + CALL-month letter ("A" January ... "L" December) + last digit of the
// year: ("HSI", 2024, 6) -> "HSIF4". For the option views that show call
// months. Empty for a month outside 1..12.
QString getOptionCallMonthCode(const QString& series, int year, int month);

// 0 "HK", 1 "US", 2 "SG", 3 "CN", 4 "UK", any other id "".
QString getRegionCode(int regionId);
