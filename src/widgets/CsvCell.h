#pragma once
// One rule for every cell our CSV exports write: the cell stays on its line
// and in its column, and no spreadsheet runs it as a formula.
#include <QString>

namespace csvexport {

// "," and line breaks become blanks. A cell that then starts like a formula
// ("=", "+", "@", a tab, a carriage return, or "-" that is not a plain
// negative number or a run of dashes) gets a leading apostrophe:
// "-2+3+cmd|..." is a formula, "-3" and "-0.50" are numbers.
QString guardedCell(QString text);

} // namespace csvexport
