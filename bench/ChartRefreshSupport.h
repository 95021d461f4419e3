// What the two chart refresh benchmarks (the chart view and the chart-trade
// widget) share: a bridge that never serves, the order set and the thread
// CPU clock.
#pragma once

#include <QLatin1Char>
#include <QString>

#include <ctime>

#include "TVCommunicate.h"

namespace chartbench {

constexpr int kOrders = 1000;
constexpr int kPeriods = 30;
constexpr int kPushEvery = 5; // periods

// The page is never loaded: signals to the bridge are only counted.
class QuietBridge : public TVCommunicate
{
public:
    void startUp() override {}
    bool shutDown(int) override { return true; }
};

inline long threadCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000000L + t.tv_nsec / 1000;
}

// Order i of the chart's contract: every third one filled, the rest working.
inline UIShowStruct::STOrderData order(int i)
{
    UIShowStruct::STOrderData o;
    o.orderNo = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    o.symbol = QStringLiteral("HSIZ6");
    o.status = i % 3 == 0 ? 4 : 2;
    o.filledQty = o.filledQuantity = i % 3 == 0 ? 1 : 0;
    o.avgPrice = 20000 + i;
    return o;
}

} // namespace chartbench
