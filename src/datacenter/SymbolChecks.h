#pragma once
// Symbol checks over the process-wide security store and the session record,
// shared by the order views and the notification manager.
#include <QString>

// True when the symbol's security information is known, the session's quotes
// are delayed and the symbol is no HKFE future or option (always real-time).
bool isDelayedQuoteSymbol(const QString& symbol);
// True when the symbol is a known ICE security and the user may skip the
// price checks of ICE orders (right 16).
bool isSkipCheckICESymbol(const QString& symbol);
// True for a symbol without security information; otherwise only for an
// HKFE future or option whose product code is neither "CUS" nor "MCA".
bool checkSymbolProductSupport(const QString& symbol);
