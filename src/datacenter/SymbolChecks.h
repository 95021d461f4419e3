#pragma once
// Symbol checks the views and the notification manager share.
#include <QString>

// True when the symbol's security information is known, the current service
// addresses came with the delayed-quote marker and the symbol is not an HKFE
// future or option (those are always real-time).
bool isDelayedQuoteSymbol(const QString& symbol);
// The same with the marker given (the record's mode: 0 real-time).
bool isDelayedQuoteSymbol(const QString& symbol, int sourceMarker);
