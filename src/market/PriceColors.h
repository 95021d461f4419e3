#pragma once
// The two colour rules of every quote display. Differences within 1e-9 (and
// values that do not compare) count as unchanged.
#include <QColor>

// Text colour of a value against its reference: rise or fall in the user's
// convention (setting 11), else the theme's neutral text colour.
QColor getUpDownColor(int value, int reference);
QColor getUpDownColor(double value, double reference);

// Background of a cell whose value moved since the last answer: the theme's
// rise (role 1), fall (role 2) or plain (role 0) colour.
QColor getChangeColor(int value, int previous);
QColor getChangeColor(double value, double previous);
