#pragma once
// One k-line bar as the k-line clients deliver it.
#include <QMetaType>
#include <QString>

struct Bar
{
    QString symbol;
    int range = 0;    // 1 1 min, 2 5 min, 3 15 min, 4 30 min, 5 60 min, 6 day, 7 week; 0 other
    quint32 time = 0; // start, seconds since the epoch
    QString timeText; // start, "yyyy-MM-dd hh:mm:ss" local time
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    qint64 volume = 0;
    double preClose = 0;
};

QT_DECL_METATYPE_EXTERN_TAGGED(Bar, Bar, )
