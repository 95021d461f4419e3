/*
 * Translates between chart resolution texts and their numeric codes by scanning one small constant
 * table, and moves a time to the end of its bar. A lookup that finds no row yields 0 or an empty
 * text, and the bar alignment relies on that 0 to reject an unknown resolution.
 */
#include "ChartResolution.h"

namespace chartres {
namespace {
struct Row
{
    const char* text;
    int proto;
    int range;
    quint32 period;
};
constexpr Row kRows[] = {{"1", 1, 1, 60},       {"5", 5, 2, 300},      {"15", 6, 3, 900},
                         {"30", 7, 4, 1800},    {"60", 8, 5, 3600},    {"1D", 2, 6, 86400},
                         {"1W", 3, 7, 604800}};
const Row* rowOf(const QString& text)
{
    for (const Row& r : kRows)
        if (text == QLatin1String(r.text))
            return &r;
    return nullptr;
}
} // namespace

const QStringList& texts()
{
    static const QStringList list{"1", "5", "15", "30", "60", "1D", "1W"};
    return list;
}
int protoOf(const QString& text) { const Row* r = rowOf(text); return r ? r->proto : 0; }
int rangeOf(const QString& text) { const Row* r = rowOf(text); return r ? r->range : 0; }
quint32 periodOf(const QString& text) { const Row* r = rowOf(text); return r ? r->period : 0; }
QString textOfRange(int range)
{
    for (const Row& r : kRows)
        if (r.range == range)
            return QString::fromLatin1(r.text);
    return QString();
}
QString textOfProto(int code)
{
    for (const Row& r : kRows)
        if (r.proto == code)
            return QString::fromLatin1(r.text);
    return QString();
}

} // namespace chartres

bool alignBarEndTime(const QString& resolution, quint32& t)
{
    const quint32 period = chartres::periodOf(resolution);
    if (period == 0)
        return false;
    // For "5" and t = 1000 this gives (1000 / 300 + 1) * 300 = 1200; a t already on a boundary
    // belongs to the next bar, so 1200 becomes 1500.
    if (resolution == QLatin1String("1D"))
        t = (t / 86400u + 4u) * 86400u;
    else
        t = (t / period + 1u) * period;
    return true;
}
