// Quote ingestion of the market data centre: one thread pinned to a core
// calls distributeBaseQuotData directly, over 1,000 and 10,000 symbols of two
// kinds (HKFE futures with 10 levels; SEHK stocks with the tick ladder and
// 2 x 40 brokers). Beside it (road 1) the plain road: a whole SecurityInfo and
// CSpreadTable copied out per quote, the security looked up before the type
// test and the broker list searched per broker; and (road 2) the centre's
// road before its snapshot store was written in place (a record copied and
// stored whole, the broker list searched per broker). Reports updates/s and
// allocations per update (every malloc of the process counted).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <pthread.h>
#include <sched.h>

#include "ExchangeRules.h"
#include "FormerQuoteRoad.h"
#include "StockQuotes.h"
#include "MarketDataCenter.h"
#include "MarketDataManage.h"
#include "RecordMetaTypes.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

static std::atomic<uint64_t> g_allocations{0};

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* malloc(size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}

using stockquotes::Futures;
using stockquotes::Kind;
using stockquotes::prepare;

namespace {

void pinToCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(sched_getcpu(), &set);
    pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
}

// The road as written: whole records copied out, the look-up before the
// type test.
void literalDistribute(MarketDataManage& store, const QString& symbol, market_quote::BaseQuotData info)
{
    auto quote = std::make_shared<market_quote::BaseQuotData>(info);
    market_quote::SecurityInfo security;
    CSpreadTable table;
    if (SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security)
        && isSEHKSecurity(security.exchange, quote->securityType)
        && CSpreadTableManage::instance()->getSpreadTable(symbol, table))
        formerroad::spreadLadder(*quote, table);
    formerroad::fillBrokerNames(quote->bidBrokers, quote->askBrokers);
    store.updateBaseQuotData(symbol, quote);
}

void BM_Distribute(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const int n = int(state.range(1));
    const int road = int(state.range(2)); // 0 the centre, 1 the plain road, 2 the former centre road
    const QVector<market_quote::BaseQuotData> quotes = prepare(kind, n);
    MarketDataCenter centre({});
    centre.setInactivityInterval(3600 * 1000);
    centre.startUp();
    while (!centre.isLive())
        QThread::msleep(1);
    MarketDataManage literalStore({}, {});
    pinToCore();
    // Warm the maps once.
    auto distribute = [&](const market_quote::BaseQuotData& q) {
        if (road == 1)
            literalDistribute(literalStore, q.symbol, q);
        else if (road == 2)
            formerroad::distribute(literalStore, q.symbol, q);
        else
            centre.distributeBaseQuotData(q.symbol, q);
    };
    for (int i = 0; i < n; ++i)
        distribute(quotes[i]);
    int i = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        distribute(quotes[i]);
        if (++i == n)
            i = 0;
    }
    const uint64_t allocations = g_allocations.load() - before;
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/update"] = double(allocations) / double(state.iterations());
    state.counters["updates/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    centre.shutDown();
}

} // namespace

BENCHMARK(BM_Distribute)
    ->ArgNames({"stocks", "symbols", "road"})
    ->ArgsProduct({{0, 1}, {1000, 10000}, {0, 1, 2}})
    ->MinTime(1.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerRecordMetaTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
