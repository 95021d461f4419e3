#pragma once
// What the chart pages draw of the user's trading, shared by the chart view
// and the chart-trade widget: which orders get a mark, the price text of a
// mark, the contract a chart's orders and position belong to, and the
// position line's label and numbers.
#include <QString>

#include "MarketRecords.h"
#include "PositionDisplayRecords.h"
#include "STOrderData.h"

namespace chartmarks {

// The leading integer of a text, as C's atoi reads it ("3.0" is 3, "x" 0).
int leadingInteger(const QString& text);
// A display number with its thousands separators ("--" and text give 0).
double numberOf(const QString& text);
// Whether an order gets a mark: a fill, or a status showing one.
bool showsOrder(const UIShowStruct::STOrderData& order);
// The price text of a mark for the chart's trade data; null before it.
QString orderPriceText(const market_quote::TradeDataItem& data, bool dataReady, double price);
// The contract whose orders and position a chart of symbol shows: a
// continuous symbol's current real contract, else the symbol itself.
QString chartContract(const QString& symbol);
// Whether a position draws a line: a quantity, or a profit or loss.
bool drawsLine(const UIShowStruct::STPositionInfo& position);
// "<avg><longWord|shortWord><n><unit>" with the translated words given.
QString positionLabel(const UIShowStruct::STPositionInfo& position, const QString& longWord,
                      const QString& shortWord, const QString& unit);

} // namespace chartmarks
