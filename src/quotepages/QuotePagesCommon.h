#pragma once
// Small helpers the quote pages share.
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

// Marks a button selected or not for the theme's property selectors and
// restyles it so that the new value takes effect.
void setSelectedProperty(QWidget* widget, bool selected);

} // namespace quotepages
