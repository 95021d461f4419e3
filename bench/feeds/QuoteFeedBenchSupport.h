#pragma once
// What the quote-feed latency benchmarks share: a clock since their start,
// a wait that keeps the Qt events moving, and the percentile counters.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace quotefeedbench {

using Clock = std::chrono::steady_clock;

inline int64_t nowNs(Clock::time_point epoch)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - epoch).count();
}

template <typename Pred>
bool spinUntil(Pred pred, std::chrono::milliseconds timeout)
{
    const auto until = Clock::now() + timeout;
    while (!pred()) {
        if (Clock::now() > until)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// p50_us and p99_us (and max_us when asked) of latencies in nanoseconds.
inline void setLatencyCounters(benchmark::State& state, std::vector<int64_t> latencyNs, bool withMax = false)
{
    if (latencyNs.empty())
        return;
    std::sort(latencyNs.begin(), latencyNs.end());
    state.counters["p50_us"] = double(latencyNs[latencyNs.size() / 2]) / 1000.0;
    state.counters["p99_us"] = double(latencyNs[latencyNs.size() * 99 / 100]) / 1000.0;
    if (withMax)
        state.counters["max_us"] = double(latencyNs.back()) / 1000.0;
}

} // namespace quotefeedbench
