#pragma once
// One rule for every cell our CSV exports write: the cell stays in its record
// and in its column, and no spreadsheet runs it as a formula.
#include <QString>

namespace csvexport {

// "," (a thousands separator) becomes a blank. A cell that starts like a
// formula ("=", "+", "@", a tab or a carriage return before some text, or
// "-" that is not a plain negative number or a run of dashes) gets a
// leading apostrophe: "-2+3+cmd|..." is a formula, "-3" and "-0.50" are
// numbers. A cell holding a line break or a quote is written as a quoted
// field, its quotes doubled, the break kept.
QString guardedCell(QString text);

} // namespace csvexport
