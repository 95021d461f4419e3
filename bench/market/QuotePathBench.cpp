// The quote path to the market data centre, each road beside the other in
// one run (road 0: the worker's mailbox, drained by the centre once per
// wake-up; road 1: the former road, one queued call per snapshot from the
// feed's parser thread to the worker's thread and one more to the centre's,
// each carrying a copy, stored as FormerQuoteRoad.h does).
//
// BM_QuoteEndToEnd: update lines of 00700 written by the sandbox feed on
// 127.0.0.1 (paced, or in batches of 500 as fast as the feed can), through
// the socket client, ring, parser and conversion, to the centre's store.
// A line counts as delivered when the store holds it or a later line of the
// symbol (a view then shows the newer one); latency is taken from the send
// time written into the line. Every line's bytes are made before the clock
// runs (only its send time is written in as it leaves), and the store's
// readings are only noted while the lines run, their latencies worked out
// after: neither the line builder nor the bookkeeping shares the cores with
// the path under test. Reports lines/s carried, p50/p99 and the CPU of the
// socket thread, the parser thread, the former relay thread and the centre's
// thread; the former road's row adds ratio_p50 and ratio_wall (baseline over
// ours).
//
// BM_QuoteBurst: 200,000 SEHK stock snapshots over 10,000 symbols, paced
// over one second from a producer thread standing in for the parser thread,
// then quiet; a view's poll (a call queued to the centre, as the views'
// polls are) reads every symbol until all show their last price: the time
// from the burst's end until that poll (and what one poll costs alone).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "FormerQuoteRoad.h"
#include "MarketDataCenter.h"
#include "MarketDataThread.h"
#include "QuoteFeedBenchSupport.h"
#include "RecordMetaTypes.h"
#include "SandboxQuoteFeed.h"
#include "StockQuotes.h"
#include "ThreadUsage.h"

namespace {

using quotefeedbench::Clock;
using quotefeedbench::nowNs;
using quotefeedbench::spinUntil;

double percentileUs(std::vector<int64_t> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return double(v[size_t(p * double(v.size() - 1))]) / 1000.0;
}

uint64_t cpuOf(const char* thread)
{
    return threadusage::ofThread(thread).cpuNs;
}

// The former road's centre: a thread of its own with a store used there only.
struct FormerCentre
{
    QThread thread;
    QObject context;
    MarketDataManage store{{}, {}};
    FormerCentre()
    {
        thread.setObjectName(QStringLiteral("FormerCentre"));
        context.moveToThread(&thread);
        thread.start();
    }
    ~FormerCentre()
    {
        thread.quit();
        thread.wait();
    }
    template <typename F>
    void post(F f)
    {
        QMetaObject::invokeMethod(&context, std::move(f), Qt::QueuedConnection);
    }
    template <typename F>
    void call(F f)
    {
        QMetaObject::invokeMethod(&context, std::move(f), Qt::BlockingQueuedConnection);
    }
};

// Each reading of the store notes the newest line it held and when; the
// latencies are worked out from them once the lines are through.
struct Delivery
{
    struct Reading
    {
        int newest;
        int64_t atNs;
    };
    std::vector<int64_t> sentNs;
    std::vector<Reading> readings; // reserved up front: no allocation while timed
    int visible = 0;               // lines 0..visible-1 are delivered
    int64_t lastNs = 0;
    void reached(int newest, int64_t atNs)
    {
        if (newest < visible)
            return;
        if (readings.size() < readings.capacity())
            readings.push_back({newest, atNs});
        visible = std::min(newest + 1, int(sentNs.size()));
        lastNs = atNs;
    }
    std::vector<int64_t> latencies() const
    {
        std::vector<int64_t> out;
        out.reserve(sentNs.size());
        for (const Reading& r : readings)
            for (size_t i = out.size(); i <= size_t(r.newest) && i < sentNs.size(); ++i)
                out.push_back(r.atNs - sentNs[i]);
        return out;
    }
};

// The lines of one run, made before its clock starts: batches of the bytes
// the feed sends in one write, each line's send time a fixed-width field
// written in as its batch leaves (same lines as ever, the time zero-padded).
struct PreparedLines
{
    static constexpr int kStampDigits = 13; // ns since the run's epoch: over two hours
    std::vector<std::string> batches;
    std::vector<std::vector<uint32_t>> stampAt; // per batch, where each line's send time goes
    PreparedLines(int lines, int perBatch)
    {
        const std::string blank(size_t(kStampDigits), '0');
        std::string batch;
        std::vector<uint32_t> at;
        for (int i = 0; i < lines; ++i) {
            batch += "update|00700|3|320.2|17|" + std::to_string(i) + "|33|";
            at.push_back(uint32_t(batch.size()));
            batch += blank + "|\n";
            if ((i + 1) % perBatch == 0 || i + 1 == lines) {
                batches.push_back(std::move(batch));
                stampAt.push_back(std::move(at));
                batch.clear();
                at.clear();
            }
        }
    }
    // The batch's lines, each with `sentNs` as its send time.
    std::string& stamped(size_t b, int64_t sentNs)
    {
        char digits[kStampDigits];
        for (int d = kStampDigits - 1; d >= 0; --d, sentNs /= 10)
            digits[d] = char('0' + sentNs % 10);
        std::string& bytes = batches[b];
        for (uint32_t at : stampAt[b])
            std::memcpy(&bytes[at], digits, sizeof digits);
        return bytes;
    }
};

void BM_QuoteEndToEnd(benchmark::State& state)
{
    const int rate = int(state.range(0)); // lines per second, 0: as fast as possible
    const int lines = int(state.range(1));
    const bool former = state.range(2) != 0;
    registerRecordMetaTypes();
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
    sandbox::SandboxQuoteFeed feed;
    if (!feed.start()) {
        state.SkipWithError("sandbox feed did not start");
        return;
    }
    const Clock::time_point epoch = Clock::now();
    Delivery delivery;
    delivery.sentNs.assign(size_t(lines), 0);
    std::atomic<int> visible{0};
    std::atomic<bool> started{false};
    std::atomic<bool> connected{false};
    const QString symbol = QStringLiteral("00700");

    QPointer<MarketDataThread> worker = new MarketDataThread();
    QObject::connect(worker, &MarketDataThread::threadStarted, worker, [&] { started = true; }, Qt::DirectConnection);
    QObject::connect(worker, &MarketDataThread::connectQuoteSignal, worker, [&](bool ok) { connected = ok; },
                     Qt::DirectConnection);
    // The newest line a stored record holds: its volume is the line's index.
    auto stored = [&](const market_quote::BaseQuotData* q) {
        bool ok = false;
        q->quoteText.toLongLong(&ok);
        if (!ok)
            return; // the image of the subscription
        delivery.reached(int(q->volume), nowNs(epoch));
        visible.store(delivery.visible, std::memory_order_release);
    };
    std::unique_ptr<MarketDataCenter> centre;
    std::unique_ptr<FormerCentre> formerCentre;
    std::atomic<bool> defined{false};
    if (former) {
        formerCentre = std::make_unique<FormerCentre>();
        FormerCentre* fc = formerCentre.get();
        // Two queued hops, as the session's signal relayed by the worker's.
        QObject::connect(&worker->session(), &MarketDataSession::securityData_signal, worker,
                         [fc, &stored, &defined](QString s, market_quote::BaseQuotData q) {
                             fc->post([fc, &stored, &defined, s, q]() mutable {
                                 formerroad::distribute(fc->store, s, std::move(q));
                                 stored(fc->store.getBaseQuotData(s));
                                 defined = true;
                             });
                         });
    } else {
        centre = std::make_unique<MarketDataCenter>(MarketDataCenter::Links{worker.data(), nullptr, nullptr, nullptr});
        centre->setInactivityInterval(3600 * 1000);
        MarketDataCenter* c = centre.get();
        centre->startUp();
        spinUntil([&] { return centre->isLive(); }, std::chrono::seconds(5));
        // Connected after the centre's own (made as it went live): queued
        // after its drain of the same wake-up.
        QObject::connect(worker, &MarketDataThread::recordsPending_signal, c, [c, &stored, &defined, symbol] {
            if (const market_quote::BaseQuotData* q = c->getBaseQuotData(symbol)) {
                stored(q);
                defined = true;
            }
        });
    }
    worker->startUp();
    spinUntil([&] { return started.load(); }, std::chrono::seconds(5));
    worker->connectNns(QStringLiteral("127.0.0.1"), feed.port());
    spinUntil([&] { return connected.load(); }, std::chrono::seconds(5));
    worker->subMarketData(symbol);
    if (!spinUntil([&] { return defined.load(); }, std::chrono::seconds(5))) {
        state.SkipWithError("no definition from the feed");
        return;
    }

    const char* centreThread = former ? "FormerCentre" : "Order Data Cent";
    const uint64_t socket0 = cpuOf("NnsMdSocket"), parser0 = cpuOf("NnsMdParser"), relay0 = cpuOf("MarketDataThrea"),
                   centre0 = cpuOf(centreThread);
    double linesPerSecond = 0;
    int64_t first = 0;
    // Paced lines leave one by one, at full speed in batches of 500.
    const int perBatch = rate > 0 ? 1 : 500;
    PreparedLines prepared(lines, perBatch);
    delivery.readings.reserve(size_t(lines) + 1);
    for (auto _ : state) {
        first = nowNs(epoch);
        int i = 0;
        for (size_t b = 0; b < prepared.batches.size(); ++b) {
            if (rate > 0)
                std::this_thread::sleep_until(epoch + std::chrono::nanoseconds(first)
                                              + std::chrono::nanoseconds(int64_t(i) * 1000000000 / rate));
            const int64_t sent = nowNs(epoch);
            const size_t count = prepared.stampAt[b].size();
            std::fill_n(delivery.sentNs.begin() + i, count, sent);
            i += int(count);
            feed.sendRaw(prepared.stamped(b, sent));
        }
        if (!spinUntil([&] { return visible.load(std::memory_order_acquire) >= lines; }, std::chrono::seconds(120))) {
            state.SkipWithError("the last line never reached the store");
            break;
        }
    }
    const double wallNs = double(delivery.lastNs - first);
    linesPerSecond = double(lines) * 1e9 / wallNs;
    state.counters["lines_per_s"] = linesPerSecond;
    const std::vector<int64_t> latencyNs = delivery.latencies();
    const double p50 = percentileUs(latencyNs, 0.50);
    // The former road's row carries the ratios, baseline over ours: its p50
    // over ours, and its wall time for the lines over ours.
    static std::map<std::pair<int, int>, std::pair<double, double>> ours; // (p50, wall) by (rate, lines)
    if (!former) {
        ours[{rate, lines}] = {p50, wallNs};
    } else if (const auto o = ours.find({rate, lines}); o != ours.end() && o->second.first > 0) {
        state.counters["ratio_p50"] = p50 / o->second.first;
        state.counters["ratio_wall"] = wallNs / o->second.second;
    }
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = percentileUs(latencyNs, 0.99);
    state.counters["socket_cpu_ms"] = double(cpuOf("NnsMdSocket") - socket0) / 1e6;
    state.counters["parser_cpu_ms"] = double(cpuOf("NnsMdParser") - parser0) / 1e6;
    state.counters["relay_cpu_ms"] = former ? double(cpuOf("MarketDataThrea") - relay0) / 1e6 : 0.0;
    state.counters["centre_cpu_ms"] = double(cpuOf(centreThread) - centre0) / 1e6;
    worker->retire();
    spinUntil([&] { return worker.isNull(); }, std::chrono::seconds(10));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    centre.reset();
    formerCentre.reset();
    feed.stop();
}

BENCHMARK(BM_QuoteEndToEnd)
    ->ArgNames({"rate", "lines", "former"})
    ->Args({1000, 2000, 0})
    ->Args({1000, 2000, 1})
    ->Args({20000, 40000, 0})
    ->Args({20000, 40000, 1})
    ->Args({0, 200000, 0})
    ->Args({0, 200000, 1})
    ->Args({0, 1000000, 0})
    ->Args({0, 1000000, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_QuoteBurst(benchmark::State& state)
{
    const bool former = state.range(0) != 0;
    constexpr int kSymbols = 10000;
    constexpr int kUpdates = 200000;
    registerRecordMetaTypes();
    const QVector<market_quote::BaseQuotData> quotes = stockquotes::prepare(stockquotes::Stocks, kSymbols);
    // The worker's thread never runs: the producer stands in for its parser thread.
    QPointer<MarketDataThread> worker = new MarketDataThread();
    MarketDataCenter centre({worker.data(), nullptr, nullptr, nullptr});
    centre.setInactivityInterval(3600 * 1000);
    centre.startUp();
    spinUntil([&] { return centre.isLive(); }, std::chrono::seconds(5));
    FormerCentre relay; // the former road's hop through the worker's thread
    auto lastPrice = [&](int update) { return 10.0 + 0.001 * update; };
    MarketDataManage formerStore({}, {});
    // The view's poll: every symbol read on the centre's thread, from the
    // centre's store or the former road's.
    auto poll = [&] {
        bool all = true;
        QMetaObject::invokeMethod(
            &centre,
            [&] {
                for (int k = 0; k < kSymbols && all; ++k) {
                    const QString& s = quotes[k].symbol;
                    const market_quote::BaseQuotData* q =
                        former ? formerStore.getBaseQuotData(s) : centre.getBaseQuotData(s);
                    all = q && q->lastPrice == lastPrice(kUpdates - kSymbols + k);
                }
            },
            Qt::BlockingQueuedConnection);
        return all;
    };
    // The views show these symbols already: their first reads (which
    // subscribe) are behind them.
    poll();
    double catchUpMs = 0, totalMs = 0, burstMs = 0, pollMs = 0;
    int polls = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::thread producer([&] {
            for (int u = 0; u < kUpdates; ++u) {
                // Paced to the millisecond: a sleep per update (5 us apart)
                // would itself take longer than that.
                const auto due = start + std::chrono::nanoseconds(int64_t(u) * 1000000000 / kUpdates);
                if (due - Clock::now() > std::chrono::microseconds(500))
                    std::this_thread::sleep_until(due);
                market_quote::BaseQuotData q = quotes[u % kSymbols];
                q.lastPrice = lastPrice(u);
                if (!former) {
                    // Each line parsed alone, as when they come paced.
                    worker->deliverSnapshot(q.symbol, q);
                    worker->handOver();
                    continue;
                }
                // One queued copy to the worker's thread, one more to the centre's.
                relay.post([&centre, &formerStore, q]() mutable {
                    QMetaObject::invokeMethod(
                        &centre,
                        [&formerStore, q]() mutable {
                            const QString s = q.symbol;
                            formerroad::distribute(formerStore, s, std::move(q));
                        },
                        Qt::QueuedConnection);
                });
            }
        });
        producer.join();
        const auto burstEnd = Clock::now();
        burstMs = std::chrono::duration<double, std::milli>(burstEnd - start).count();
        // The former road's relay hop first: a poll queued behind it.
        relay.call([] {});
        while (!poll()) {
            ++polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto seen = Clock::now();
        catchUpMs = std::chrono::duration<double, std::milli>(seen - burstEnd).count();
        totalMs = std::chrono::duration<double, std::milli>(seen - start).count();
        // What one poll costs by itself, nothing queued before it.
        poll();
        pollMs = std::chrono::duration<double, std::milli>(Clock::now() - seen).count();
    }
    state.counters["after_burst_ms"] = catchUpMs;
    state.counters["from_start_ms"] = totalMs;
    state.counters["burst_ms"] = burstMs;
    state.counters["one_poll_ms"] = pollMs;
    state.counters["polls_before"] = polls;
    centre.shutDown();
    delete worker.data();
}

BENCHMARK(BM_QuoteBurst)->ArgName("former")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
