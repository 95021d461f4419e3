/*
 * Hands out ids from two separate atomic counters, usable from any thread.
 */
#include "WindowId.h"

#include <atomic>

int nextWindowId()
{
    static std::atomic<int> counter{0};
    return ++counter;
}

QString nextViewId()
{
    static std::atomic<qint64> counter{1000000};
    return QString::number(counter++);
}
