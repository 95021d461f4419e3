// Quote ingestion of the market data centre: one thread pinned to a core
// calls distributeBaseQuotData directly, over 1,000 and 10,000 symbols of two
// kinds (HKFE futures with 10 levels; SEHK stocks with the tick ladder and
// 2 x 40 brokers). Beside it the plain road: a whole SecurityInfo and
// CSpreadTable copied out per quote and the security looked up before the
// type test. Reports updates/s and allocations per update (every malloc of
// the process counted).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <pthread.h>
#include <sched.h>

#include "ExchangeRules.h"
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

namespace {

const QString kLadder = QStringLiteral("0.25,0.001,0.5,0.005,10,0.01,20,0.02,100,0.05,200,0.1,500,0.2,1000,0.5,2000,1,5000,2,9995,5");

enum Kind { Futures = 0, Stocks = 1 };

QString symbolOf(Kind kind, int i)
{
    return kind == Futures ? QStringLiteral("F%1").arg(i, 5, 10, QLatin1Char('0'))
                           : QStringLiteral("%1").arg(i + 10000, 5, 10, QLatin1Char('0'));
}

// Stores and one prepared quote per symbol.
QVector<market_quote::BaseQuotData> prepare(Kind kind, int n)
{
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
    CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("S"), kLadder}, {QStringLiteral("F"), QStringLiteral("100000,1")}});
    QMap<QString, ProducMaster::BrokerInfo> brokers;
    for (int b = 0; b < 600; ++b) {
        ProducMaster::BrokerInfo info;
        info.brokerNo = QString::number(1000 + b);
        info.participantName_eng = QStringLiteral("Participant %1 Securities Limited").arg(b);
        info.participantName_chs = QStringLiteral("参与者%1证券").arg(b);
        info.participantName_cht = QStringLiteral("參與者%1證券").arg(b);
        info.participantNameShortName_eng = QStringLiteral("P%1").arg(b);
        info.participantNameShortName_chs = QStringLiteral("参%1").arg(b);
        info.participantNameShortName_cht = QStringLiteral("參%1").arg(b);
        brokers.insert(info.brokerNo, info);
    }
    SecurityBaseInfoManage::instance()->setBrokerInfo(brokers);
    QVector<market_quote::BaseQuotData> quotes;
    for (int i = 0; i < n; ++i) {
        market_quote::SecurityInfo s;
        s.symbol = symbolOf(kind, i);
        s.exchange = kind == Futures ? QStringLiteral("HKFE") : QStringLiteral("SEHK");
        s.prod_type = kind == Futures ? 2 : 1;
        s.spread_code = kind == Futures ? QStringLiteral("F") : QStringLiteral("S");
        s.eng_name = QStringLiteral("Some long security name %1").arg(i);
        s.leg_count = 1;
        CSpreadTableManage::instance()->initSpreadTable(s, CSpreadTableManage::LiveData);
        SecurityBaseInfoManage::instance()->updateSecurityInfo(s);
        market_quote::BaseQuotData q;
        q.symbol = s.symbol;
        q.securityType = s.prod_type;
        q.lastPrice = kind == Futures ? 24150 : 38.5;
        q.hasPrice = true;
        const double best = q.lastPrice;
        for (int l = 0; l < 10; ++l) {
            const double tick = kind == Futures ? 1 : 0;
            q.levelQuot.bidLevels.append({best - tick * (l + 1), 100 + l, 1 + l});
            q.levelQuot.askLevels.append({best + tick * (l + 1), 100 + l, 1 + l});
        }
        if (kind == Stocks) {
            for (int b = 0; b < 40; ++b) {
                ProducMaster::BrokerInfo e;
                e.brokerNo = QString::number(1000 + (i + b) % 700); // some unknown
                q.bidBrokers.append(e);
                q.askBrokers.append(e);
            }
        }
        quotes.append(q);
    }
    return quotes;
}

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
        && CSpreadTableManage::instance()->getSpreadTable(symbol, table)) {
        auto& bids = quote->levelQuot.bidLevels;
        auto& asks = quote->levelQuot.askLevels;
        for (int i = 1; i < qMin(bids.size(), asks.size()); ++i) {
            if (bids[i].price > 1e-9)
                bids[i].price = table.priceDownTicks(bids[i].price, i);
            if (asks[i].price > 1e-9)
                asks[i].price = table.priceUpTicks(asks[i].price, i);
        }
    }
    SecurityBaseInfoManage::instance()->fillBrokerNames(quote->bidBrokers, quote->askBrokers);
    store.updateBaseQuotData(symbol, quote);
}

void BM_Distribute(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const int n = int(state.range(1));
    const bool literal = state.range(2) != 0;
    const QVector<market_quote::BaseQuotData> quotes = prepare(kind, n);
    MarketDataCenter centre({});
    centre.setInactivityInterval(3600 * 1000);
    centre.startUp();
    while (!centre.isLive())
        QThread::msleep(1);
    MarketDataManage literalStore({}, {});
    pinToCore();
    // Warm the maps once.
    for (int i = 0; i < n; ++i) {
        if (literal)
            literalDistribute(literalStore, quotes[i].symbol, quotes[i]);
        else
            centre.distributeBaseQuotData(quotes[i].symbol, quotes[i]);
    }
    int i = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        const market_quote::BaseQuotData& q = quotes[i];
        if (literal)
            literalDistribute(literalStore, q.symbol, q);
        else
            centre.distributeBaseQuotData(q.symbol, q);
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
    ->ArgNames({"stocks", "symbols", "literal"})
    ->Args({0, 1000, 0})
    ->Args({0, 1000, 1})
    ->Args({0, 10000, 0})
    ->Args({0, 10000, 1})
    ->Args({1, 1000, 0})
    ->Args({1, 1000, 1})
    ->Args({1, 10000, 0})
    ->Args({1, 10000, 1})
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
