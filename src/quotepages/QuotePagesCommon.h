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

// Asks whether to remove the symbol from a watch group (group 0, the
// default, reaches every group) and removes it when the user agrees.
// The quote tables' own texts (translated under the quote list's name).
void removeFromWatchGroupAsked(int groupId, const QString& symbol);

// Marks a button selected or not for the theme's property selectors and
// restyles it so that the new value takes effect.
void setSelectedProperty(QWidget* widget, bool selected);

} // namespace quotepages
