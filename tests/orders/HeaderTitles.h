#pragma once
// Header titles for a list model under test: "T0", "T1", ...
#include <QStringList>

inline QStringList headerTitles(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("T%1").arg(i);
    return out;
}
