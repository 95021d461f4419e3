/*
 * Converts a JSON value according to its kind and writes out only after the whole check has
 * passed.
 */
#include "DocumentNumbers.h"

#include <QString>

#include <cmath>
#include <limits>

bool documentInt(const QJsonValue& value, int& out)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Both bounds are exact doubles; a cast outside them is undefined.
        constexpr double kMin = std::numeric_limits<int>::min();
        constexpr double kMax = std::numeric_limits<int>::max();
        // NaN fails both comparisons, so the negated range test refuses it before the cast is
        // reached.
        if (!(d >= kMin && d <= kMax) || std::trunc(d) != d)
            return false;
        out = static_cast<int>(d);
        return true;
    }
    if (value.isString()) {
        bool ok = false;
        const int v = value.toString().trimmed().toInt(&ok);
        if (ok)
            out = v;
        return ok;
    }
    return false;
}
