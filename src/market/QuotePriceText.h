#pragma once
#include <QString>

namespace market_quote {
struct SecurityInfo;
}
class CSpreadTable;

// The quote models' price text: a fraction for a security shown in
// fractions, else the symbol's spread-table decimals, else 3 decimals (an
// unknown security or table is a default one, and a default table writes 3
// decimals).
QString quotePriceText(const market_quote::SecurityInfo& security, const CSpreadTable& table, double price);
// Looks both records up in the stores; a symbol the security store does not
// know is written as the plain number (formatDouble).
QString quotePriceText(const QString& symbol, double price);
