#include "PriceColors.h"

#include "UiData.h"

QColor getUpDownColor(double value, double reference)
{
    return UiData::instance()->getUpDownColor2(value, reference);
}

QColor getUpDownColor(int value, int reference)
{
    // Both ints are exact as doubles, so is their difference: no 32-bit
    // overflow between INT_MAX and INT_MIN.
    return getUpDownColor(double(value), double(reference));
}

QColor getChangeColor(double value, double previous)
{
    const double d = value - previous;
    const int role = d > 1e-9 ? 1 : (-d > 1e-9 ? 2 : 0);
    return UiData::instance()->getThemeColor(role);
}

QColor getChangeColor(int value, int previous)
{
    return getChangeColor(double(value), double(previous));
}
