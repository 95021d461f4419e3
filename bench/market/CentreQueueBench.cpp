// A producer thread feeding the running centre through a queued signal, as
// the quote feed does: the highest rate it takes with at most 1,024 quotes
// in flight, and emit-to-store latency (p50, p99) at that rate and at half
// of it. The store time is taken on the centre's thread right after each store.
#include <benchmark/benchmark.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "MarketDataCenter.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

namespace {

using Clock = std::chrono::steady_clock;

// Touched on the centre's thread only, but for the counter.
struct Stamp
{
    std::atomic<uint64_t> processed{0};
    std::vector<double> latencyNs;
    Clock::time_point origin;
    void record(double emittedNs)
    {
        const double now = double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin).count());
        latencyNs.push_back(now - emittedNs);
        processed.fetch_add(1, std::memory_order_release);
    }
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

void BM_ProducerToStore(benchmark::State& state)
{
    const int pacedPercent = int(state.range(0)); // 0: as fast as the bound allows
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
    MarketDataCenter centre({});
    centre.setInactivityInterval(3600 * 1000);
    centre.startUp();
    while (!centre.isLive())
        QThread::msleep(1);
    Stamp stamp;
    stamp.origin = Clock::now();
    stamp.latencyNs.reserve(8u << 20);

    constexpr uint64_t kBound = 1024;
    constexpr int kSymbols = 1000;
    QVector<market_quote::BaseQuotData> quotes(kSymbols);
    for (int i = 0; i < kSymbols; ++i) {
        quotes[i].symbol = QStringLiteral("F%1").arg(i);
        quotes[i].securityType = 2;
        for (int l = 0; l < 10; ++l) {
            quotes[i].levelQuot.bidLevels.append({24150.0 - l, 10, 1});
            quotes[i].levelQuot.askLevels.append({24151.0 + l, 10, 1});
        }
    }
    static double s_saturatedRate = 0;
    const double targetRate = pacedPercent == 0 ? 0 : s_saturatedRate * pacedPercent / 100.0;
    double rate = 0;
    for (auto _ : state) {
        uint64_t sent = 0;
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(2);
        std::thread producer([&] {
            while (Clock::now() < end) {
                if (targetRate > 0) {
                    const auto due = start + std::chrono::nanoseconds(int64_t(double(sent) * 1e9 / targetRate));
                    while (Clock::now() < due)
                        std::this_thread::yield();
                }
                while (sent - stamp.processed.load(std::memory_order_acquire) >= kBound)
                    std::this_thread::yield();
                market_quote::BaseQuotData q = quotes[int(sent % kSymbols)];
                q.spareValue = double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - stamp.origin).count());
                // One queued call carrying a copy, as a queued signal does;
                // the stamp follows the store on the centre's thread.
                QMetaObject::invokeMethod(
                    &centre,
                    [&centre, &stamp, q]() mutable {
                        const double emitted = q.spareValue;
                        const QString symbol = q.symbol;
                        centre.distributeBaseQuotData(symbol, std::move(q));
                        stamp.record(emitted);
                    },
                    Qt::QueuedConnection);
                ++sent;
            }
        });
        producer.join();
        while (stamp.processed.load() < sent)
            std::this_thread::yield();
        rate = double(sent) / std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (pacedPercent == 0)
        s_saturatedRate = rate;
    std::vector<double> lat;
    QMetaObject::invokeMethod(&centre, [&] { lat = stamp.latencyNs; }, Qt::BlockingQueuedConnection);
    state.counters["quotes/s"] = rate;
    state.counters["p50_us"] = percentile(lat, 0.50) / 1000.0;
    state.counters["p99_us"] = percentile(lat, 0.99) / 1000.0;
    centre.shutDown();
}

} // namespace

BENCHMARK(BM_ProducerToStore)->ArgName("pacedPercent")->Arg(0)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

