#pragma once
// The "hh:mm:ss" text of a second of the day, for the tick rows the chart
// tests make.
#include <QString>

inline QString tickTimeOf(int secs)
{
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600 % 24, 2, 10, QLatin1Char('0'))
        .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}
