// End to end over the loop-back interface: update lines written by the
// sandbox feed, through the socket client, the ring, the parser and the
// conversion, to MarketDataThread::securityData_signal (emitted on the
// parser thread for the worker's listeners; the road to the market data
// centre's store is bench_market's BM_QuoteEndToEnd).
// Each line carries its send time (field 33); the receiver takes the latency
// when the signal reaches it. Low rate: lines paced one by one; high rate:
// lines written in batches of 500 as fast as the feed can.
// Baseline in the same run (former = 1): the former road, where the
// session's signal was relayed by one queued call per snapshot to the
// worker's thread, which emitted it there; the latency is taken on the
// worker's thread. ratio_p50 is the baseline's p50 over ours, printed on the
// baseline's row (ours runs first with the same arguments).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "MarketDataSession.h"
#include "MarketDataThread.h"
#include "QuoteFeedBenchSupport.h"
#include "RecordMetaTypes.h"
#include "SandboxQuoteFeed.h"

namespace {

using quotefeedbench::Clock;
using quotefeedbench::nowNs;
using quotefeedbench::spinUntil;

// p50 of our road by (rate, lines), for the baseline's ratio.
std::map<std::pair<int, int>, double>& oursP50()
{
    static std::map<std::pair<int, int>, double> p50;
    return p50;
}

void BM_EndToEnd(benchmark::State& state)
{
    const int rate = int(state.range(0));  // lines per second, 0: as fast as possible
    const int lines = int(state.range(1));
    const bool former = state.range(2) != 0;
    registerRecordMetaTypes();
    sandbox::SandboxQuoteFeed feed;
    if (!feed.start()) {
        state.SkipWithError("sandbox feed did not start");
        return;
    }
    const Clock::time_point epoch = Clock::now();
    std::vector<int64_t> latency(size_t(lines), 0);
    std::atomic<int> received{0};
    std::atomic<int64_t> lastReceipt{0};
    std::atomic<bool> started{false};
    std::atomic<bool> connected{false};
    std::atomic<bool> defined{false};

    QPointer<MarketDataThread> worker = new MarketDataThread();
    QObject::connect(worker, &MarketDataThread::threadStarted, worker, [&] { started = true; }, Qt::DirectConnection);
    QObject::connect(worker, &MarketDataThread::connectQuoteSignal, worker, [&](bool ok) { connected = ok; },
                     Qt::DirectConnection);
    const auto take = [&](const market_quote::BaseQuotData& q) {
        bool ok = false;
        const qint64 sent = q.quoteText.toLongLong(&ok);
        if (!ok) {
            defined = true;  // the image of the subscription
            return;
        }
        const int64_t now = nowNs(epoch);
        const int i = received.load(std::memory_order_relaxed);
        if (i < lines)
            latency[size_t(i)] = now - sent;
        lastReceipt = now;
        received.store(i + 1, std::memory_order_release);
    };
    if (former) {
        // Queued to the worker's thread, one call per snapshot, each with its copy.
        QObject::connect(&worker->session(), &MarketDataSession::securityData_signal, worker,
                         [&](QString, market_quote::BaseQuotData q) { take(q); }, Qt::QueuedConnection);
    } else {
        QObject::connect(
            worker, &MarketDataThread::securityData_signal, worker,
            [&](QString, market_quote::BaseQuotData q) { take(q); }, Qt::DirectConnection);
    }
    worker->startUp();
    spinUntil([&] { return started.load(); }, std::chrono::seconds(5));
    worker->connectNns(QStringLiteral("127.0.0.1"), feed.port());
    spinUntil([&] { return connected.load(); }, std::chrono::seconds(5));
    worker->subMarketData(QStringLiteral("00700"));
    if (!spinUntil([&] { return defined.load(); }, std::chrono::seconds(5))) {
        state.SkipWithError("no definition from the feed");
        return;
    }

    double linesPerSecond = 0;
    for (auto _ : state) {
        received = 0;
        const int64_t first = nowNs(epoch);
        std::string batch;
        for (int i = 0; i < lines; ++i) {
            if (rate > 0)
                std::this_thread::sleep_until(epoch + std::chrono::nanoseconds(first)
                                              + std::chrono::nanoseconds(int64_t(i) * 1000000000 / rate));
            batch += "update|00700|3|320.2|17|" + std::to_string(i) + "|33|" + std::to_string(nowNs(epoch)) + "|\n";
            if (rate > 0 || (i + 1) % 500 == 0 || i + 1 == lines) {
                feed.sendRaw(batch);
                batch.clear();
            }
        }
        if (!spinUntil([&] { return received.load() >= lines; }, std::chrono::seconds(60))) {
            state.SkipWithError("lines were lost");
            break;
        }
        linesPerSecond = double(lines) * 1e9 / double(lastReceipt.load() - first);
    }
    // A copy: the worker may still be writing into latency until it is finished.
    const int got = std::min(lines, received.load());
    if (got > 0)
        state.counters["lines_per_s"] = linesPerSecond;
    std::vector<int64_t> taken(latency.begin(), latency.begin() + got);
    quotefeedbench::setLatencyCounters(state, taken);
    if (!taken.empty()) {
        std::sort(taken.begin(), taken.end());
        const double p50 = double(taken[taken.size() / 2]) / 1000.0;
        if (!former)
            oursP50()[{rate, lines}] = p50;
        else if (const auto ours = oursP50().find({rate, lines}); ours != oursP50().end() && ours->second > 0)
            state.counters["ratio_p50"] = p50 / ours->second;  // baseline / ours
    }
    emit worker->finished();
    spinUntil([&] { return worker.isNull(); }, std::chrono::seconds(10));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    feed.stop();
}

BENCHMARK(BM_EndToEnd)
    ->ArgNames({"rate", "lines", "former"})
    ->Args({1000, 2000, 0})
    ->Args({1000, 2000, 1})
    ->Args({20000, 40000, 0})
    ->Args({20000, 40000, 1})
    ->Args({0, 200000, 0})
    ->Args({0, 200000, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
