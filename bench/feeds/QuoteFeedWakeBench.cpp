// How long a quote line waits for the receiver's parser thread, and what the
// thread costs while nothing arrives: the receiver, whose parser thread
// sleeps until the socket thread puts a line in the ring, beside the former
// consumer that looked at the ring only after sixteen 1-ms sleeps. The former
// one lives here only, rebuilt from the same socket client, ring and parser,
// so that both are measured in one run on the same machine load.
//
// Latency: update lines written by the sandbox feed on 127.0.0.1, paced at a
// rate (the lines due together leave in one write), each carrying its send
// time in field 33; taken in the OnRtnStock callback on the parser thread.
// Idle: the parser thread's CPU time and sleeps (voluntary context switches)
// over two seconds of a connected, silent feed, and the whole process's CPU.
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NnsMdParser.h"
#include "NnsMdReceiver.h"
#include "NnsMdRing.h"
#include "NnsMdSocket.h"
#include "QuoteFeedBenchSupport.h"
#include "SandboxQuoteFeed.h"
#include "ThreadUsage.h"

namespace {

using quotefeedbench::Clock;
using quotefeedbench::nowNs;
using quotefeedbench::spinUntil;
const char* const kParserThread = "NnsMdParser";

class TimingSpi : public NnsMdSpi
{
public:
    explicit TimingSpi(Clock::time_point epoch) : m_epoch(epoch) {}

    void expect(int lines)
    {
        m_latency.assign(size_t(lines), 0);
        m_received.store(0, std::memory_order_release);
    }
    int received() const { return m_received.load(std::memory_order_acquire); }
    // Those taken so far.
    std::vector<int64_t> latency() const
    {
        const size_t n = std::min<size_t>(m_latency.size(), size_t(received()));
        return std::vector<int64_t>(m_latency.begin(), m_latency.begin() + std::ptrdiff_t(n));
    }

    void OnConnected() override { connected.store(true); }
    void OnRtnStock(NnsMdStock* stock) override
    {
        const int64_t sent = std::strtoll(stock->quoteInfo->timeText, nullptr, 10);
        const int64_t now = nowNs(m_epoch);
        const int i = m_received.load(std::memory_order_relaxed);
        if (size_t(i) < m_latency.size())
            m_latency[size_t(i)] = now - sent;
        m_received.store(i + 1, std::memory_order_release);
    }

    std::atomic<bool> connected{false};

private:
    Clock::time_point m_epoch;
    std::vector<int64_t> m_latency;
    std::atomic<int> m_received{0};
};

// The product's receiver.
class WakingConsumer
{
public:
    WakingConsumer(uint16_t port, NnsMdSpi* spi)
    {
        NnsMdServerInfo info{};
        std::strcpy(info.ip, "127.0.0.1");
        info.port = port;
        m_receiver.ConnectServer(&info, spi);
    }

private:
    NnsMdReceiver m_receiver;
};

// The former consumer: the same parts, the parser thread polling the ring
// after sixteen 1-ms sleeps whenever it found it empty.
class SleepingConsumer
{
public:
    SleepingConsumer(uint16_t port, NnsMdSpi* spi)
        : m_spi(spi), m_ring(NnsMdOptions().ringBytes), m_parser(spi), m_client("127.0.0.1", port)
    {
        m_parser.LoadUnderlyerList();
        m_client.context = this;
        m_client.onConnect = [](void* context, int, bool connected) {
            auto* self = static_cast<SleepingConsumer*>(context);
            if (connected) {
                self->m_spi->OnConnected();
                self->m_running.store(true, std::memory_order_release);
            }
        };
        m_client.onLine = [](void* context, int, const char* line, int length) {
            static_cast<SleepingConsumer*>(context)->m_ring.push(line, length);
        };
        m_thread = std::thread([this] { run(); });
        m_client.open();
    }
    ~SleepingConsumer()
    {
        m_stop.store(true, std::memory_order_release);
        m_client.close();
        m_thread.join();
    }

private:
    void run()
    {
        pthread_setname_np(pthread_self(), kParserThread);
        using std::chrono::milliseconds;
        while (!m_stop.load(std::memory_order_acquire)) {
            if (!m_running.load(std::memory_order_acquire)) {
                std::this_thread::sleep_for(milliseconds(1));
                continue;
            }
            if (m_ring.pop([this](const char* payload, int length) { m_parser.ParseMessage(payload, length); }))
                continue;
            for (int i = 0; i < 16 && !m_stop.load(std::memory_order_acquire); ++i)
                std::this_thread::sleep_for(milliseconds(1));
        }
    }

    NnsMdSpi* m_spi;
    NnsMdRing m_ring;
    NnsMdParser m_parser;
    NnsMdSockClient m_client;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::string lineAt(int i, int64_t sentNs)
{
    return "update|00700|3|320.2|17|" + std::to_string(i) + "|33|" + std::to_string(sentNs) + "|\n";
}

// A feed, a consumer connected to it and a first line delivered.
template <typename Consumer>
struct Rig
{
    Clock::time_point epoch = Clock::now();
    sandbox::SandboxQuoteFeed feed;
    TimingSpi spi{epoch};
    std::unique_ptr<Consumer> consumer;

    bool start()
    {
        feed.setAnswerSubscriptions(false);
        if (!feed.start())
            return false;
        consumer = std::make_unique<Consumer>(feed.port(), &spi);
        if (!spinUntil([&] { return spi.connected.load(); }, std::chrono::seconds(10))
            || !feed.waitForOpenConnections(1, std::chrono::seconds(10)))
            return false;
        spi.expect(1);
        feed.sendRaw(lineAt(0, nowNs(epoch)));
        return spinUntil([&] { return spi.received() >= 1; }, std::chrono::seconds(10));
    }
    ~Rig()
    {
        consumer.reset();
        feed.stop();
    }
};

template <typename Consumer>
void BM_LineLatency(benchmark::State& state)
{
    const int rate = int(state.range(0));
    const int lines = int(state.range(1));
    Rig<Consumer> rig;
    if (!rig.start()) {
        state.SkipWithError("no connection to the sandbox feed");
        return;
    }
    double linesPerSecond = 0;
    for (auto _ : state) {
        rig.spi.expect(lines);
        const int64_t first = nowNs(rig.epoch);
        std::string batch;
        for (int sent = 0; sent < lines;) {
            const int64_t now = nowNs(rig.epoch);
            const int due = int(std::min<int64_t>(lines, (now - first) * rate / 1000000000 + 1));
            for (batch.clear(); sent < due; ++sent)
                batch += lineAt(sent, now);
            if (!batch.empty())
                rig.feed.sendRaw(batch);
            std::this_thread::sleep_until(rig.epoch
                                          + std::chrono::nanoseconds(first + int64_t(sent) * 1000000000 / rate));
        }
        const int64_t last = nowNs(rig.epoch);
        if (!spinUntil([&] { return rig.spi.received() >= lines; }, std::chrono::seconds(60))) {
            state.SkipWithError("lines were lost");
            return;
        }
        linesPerSecond = double(lines) * 1e9 / double(last - first);
    }
    state.counters["lines_per_s"] = linesPerSecond;
    quotefeedbench::setLatencyCounters(state, rig.spi.latency(), true);
}

int64_t processCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

template <typename Consumer>
void BM_Idle(benchmark::State& state)
{
    Rig<Consumer> rig;
    if (!rig.start()) {
        state.SkipWithError("no connection to the sandbox feed");
        return;
    }
    threadusage::Usage before, after;
    int64_t processCpu = 0;
    int64_t wallNs = 0;
    for (auto _ : state) {
        before = threadusage::ofThread(kParserThread);
        const int64_t cpu0 = processCpuNs();
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        wallNs = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
        processCpu = processCpuNs() - cpu0;
        after = threadusage::ofThread(kParserThread);
    }
    if (!before.found || !after.found) {
        state.SkipWithError("parser thread not found");
        return;
    }
    state.counters["parser_cpu_pct"] = 100.0 * double(after.cpuNs - before.cpuNs) / double(wallNs);
    state.counters["parser_sleeps_per_s"] = double(after.sleeps - before.sleeps) * 1e9 / double(wallNs);
    state.counters["process_cpu_pct"] = 100.0 * double(processCpu) / double(wallNs);
}

// Each pair side by side, so both see the same load.
#define QUOTE_WAKE_BENCH(fn, consumer) \
    BENCHMARK_TEMPLATE(fn, consumer)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond)
QUOTE_WAKE_BENCH(BM_LineLatency, SleepingConsumer)->Args({1000, 3000});
QUOTE_WAKE_BENCH(BM_LineLatency, WakingConsumer)->Args({1000, 3000});
QUOTE_WAKE_BENCH(BM_LineLatency, SleepingConsumer)->Args({20000, 60000});
QUOTE_WAKE_BENCH(BM_LineLatency, WakingConsumer)->Args({20000, 60000});
QUOTE_WAKE_BENCH(BM_Idle, SleepingConsumer);
QUOTE_WAKE_BENCH(BM_Idle, WakingConsumer);

} // namespace
