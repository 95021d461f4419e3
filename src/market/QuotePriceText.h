#pragma once
// The price text of a symbol for displays that know only the symbol: the
// security's own form (a fraction, else its spread table's decimals, else 3
// decimals) through the one price-text rule of the foundation; a symbol the
// security store does not know is written as the plain number.
#include <QString>

QString formatPriceBySymbolText(const QString& symbol, double price, int extraDecimals);
