#pragma once
// Small helpers the quote pages share.
#include <QList>
#include <QString>

#include "WatchRecords.h"

class UiMarketDataManage;
class QWidget;

namespace quotepages {

// The bridge a view talks to: the given one, else the process-wide one.
UiMarketDataManage* marketBridge(UiMarketDataManage* given);

// A watch-list entry for the symbol from its security record; false when
// the security store does not know the symbol.
bool watchInfoForSymbol(const QString& symbol, WatchSymbolInfo& info);

// Asks the login data to add the symbol to the given watch groups (none:
// the default group); nothing when the symbol is unknown.
void addSymbolToWatchList(const QString& symbol, const QList<int>& groups);

// Marks a button selected or not for the theme's property selectors and
// restyles it so that the new value takes effect.
void setSelectedProperty(QWidget* widget, bool selected);

} // namespace quotepages
