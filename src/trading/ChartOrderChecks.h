#pragma once
// The checks the chart-trade order inputs (the order column and the quick
// buy/sell window) share; their presses go through OrderPressGate.
#include <QString>

#include "OrderPressGate.h"
#include "TradeBaseWidget.h"

class QWidget;

namespace chartorder {

// The trade gateway's link as the connection manager last saw it.
bool tradeConnected();
// A refusal as a tip (notification 14), logged under `owner`.
void tip(const char* owner, const QString& text);
// A refusal as an OK-only box titled `title` over `parent`, in its font size.
void errorBox(QWidget* parent, const char* owner, const QString& title, const QString& text);
// Whether the symbol and account are still those of the press; after a
// question that let them change nothing is sent and the trader is told.
bool sameTarget(const char* owner, const char* road, const QString& symbolAtPress, const QString& accountAtPress,
                const QString& symbolNow, const QString& accountNow);

} // namespace chartorder
