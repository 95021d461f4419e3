// Two answers of the quote models built on request:
// - a watch-list request of 40 rows on a 500-symbol group sorted by price,
//   the model's sort (keys gathered once per symbol) beside the literal road
//   (two security-record copies and two snapshot look-ups per comparison),
//   with the ratio of the two sorts and the time of a whole request;
// - a T-quote answer of a 60-strike chain with strike count 0 (every strike)
//   and 20 visible rows.
#include <benchmark/benchmark.h>

#include <QHash>

#include <algorithm>

#include "BusRequests.h"
#include "OptionQuoteModel.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "WatchListDataModel.h"

namespace {

// Serves quotes out of an in-memory hash that the benchmarks fill before timing starts; the other
// look-ups answer with fixed values.
struct BenchProvider : market_quote::MarketDataCenterProvider
{
    QHash<QString, market_quote::BaseQuotData> quotes;
    const QList<market_quote::TradeTickerItem*>* getMarketData(const QString&) override { return nullptr; }
    // The pointer handed out refers to the value inside the hash, so inserting into `quotes` may
    // invalidate it. Fill the hash first, then read.
    const market_quote::BaseQuotData* getBaseQuotData(const QString& symbol) override
    {
        // `constFind` neither inserts nor detaches, so an unknown symbol yields null, where
        // `operator[]` would create an empty quote.
        auto it = quotes.constFind(symbol);
        return it == quotes.constEnd() ? nullptr : &it.value();
    }
    int getLanguageType() override { return 2; }
    const market_quote::OrderDepthData* getOrderDepthData(const QString&) override { return nullptr; }
};

// Registers one symbol in both process-wide singletons and in the provider's hash. A price of 100
// gives a previous close of 99, a bid of 99 and an ask of 101.
void addSymbol(BenchProvider& provider, const QString& symbol, double price, int prodType)
{
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.exchange = QStringLiteral("HKFE");
    info.prod_type = prodType;
    info.leg_count = 1;
    info.spread_code = QStringLiteral("B");
    info.eng_name = symbol;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
    market_quote::BaseQuotData& q = provider.quotes[symbol];
    q.symbol = symbol;
    q.lastPrice = price;
    q.previousClose = price - 1;
    q.hasChange = true;
    q.levelQuot.bidLevels = {{price - 1, 10, 1}};
    q.levelQuot.askLevels = {{price + 1, 10, 1}};
}

struct WatchFixture
{
    // Declared ahead of `model`, whose initializer takes its address: members are built in this
    // order and destroyed in reverse.
    BenchProvider provider;
    WatchListDataModel model{&provider};
    QList<WatchSymbolInfo> list;
    WatchFixture()
    {
        SecurityBaseInfoManage::instance()->clear();
        // The key must match the `spread_code` that `addSymbol` writes, and the map is set before
        // those calls run `initSpreadTable`.
        CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("B"), QStringLiteral("100000,0.5")}});
        auto group = std::make_shared<ST_IMsg_WatchList_UpdateData_In>();
        group->msgType = IMsg_WatchList_UpdateData_In;
        WatchGroupInfo g;
        g.groupId = 1;
        for (int i = 0; i < 500; ++i) {
            WatchSymbolInfo e;
            e.symbol = QStringLiteral("W%1").arg(i, 3, 10, QLatin1Char('0'));
            // 7919 shares no factor with 500, so the 500 prices are a permutation of 100 to 599
            // without ties: i = 1 gives 519, i = 2 gives 438.
            addSymbol(provider, e.symbol, 100 + (i * 7919) % 500, 2); // scrambled prices
            g.watchList.append(e);
        }
        list = g.watchList;
        group->watchGroups = {g};
        model.onIMsgSlot(group);
        // 3 and 0 are also what road 1 passes to `sortedPositions`, and "v" is the name
        // `buildRows` is called with.
        model.outUpdateWatchListSlot(QStringLiteral("v"), 1, 3, 0);
    }
};

// The comparison read again for every pair, as written.
void literalSort(QList<WatchSymbolInfo>& list, BenchProvider& provider)
{
    std::stable_sort(list.begin(), list.end(), [&provider](const WatchSymbolInfo& a, const WatchSymbolInfo& b) {
        market_quote::SecurityInfo sa;
        market_quote::SecurityInfo sb;
        const bool ra = SecurityBaseInfoManage::instance()->getSecurityInfo(a.symbol, sa);
        const bool rb = SecurityBaseInfoManage::instance()->getSecurityInfo(b.symbol, sb);
        const market_quote::BaseQuotData* qa = provider.getBaseQuotData(a.symbol);
        const market_quote::BaseQuotData* qb = provider.getBaseQuotData(b.symbol);
        // Ascending by price: 100 against 101 gives -1, so a goes first. Differences within 1e-6
        // count as equal, and the stable sort then keeps the incoming order.
        if (ra && rb && qa && qb)
            return qa->lastPrice - qb->lastPrice < -1e-6;
        return qa && !qb;
    });
}

// The argument picks the road: 0 a whole request, 1 the model's sort alone, 2 the literal sort.
// The fixture is built outside the timed loop.
void BM_WatchListRequest(benchmark::State& state)
{
    WatchFixture f;
    const int road = int(state.range(0));
    QMap<int, WatchListDisplayData> rows;
    for (auto _ : state) {
        if (road == 0) {
            rows.clear();
            f.model.buildRows(QStringLiteral("v"), 0, 40, 1, rows);
        } else if (road == 1) {
            std::vector<int> positions = f.model.sortedPositions(f.list, 3, 0);
            benchmark::DoNotOptimize(positions);
        } else {
            // A fresh list per iteration, since sorting in place would hand later iterations
            // sorted input. QList shares its data, so the elements are really copied when
            // `literalSort` first takes a mutable iterator, inside the timing.
            QList<WatchSymbolInfo> l = f.list;
            literalSort(l, f.provider);
            benchmark::DoNotOptimize(l);
        }
    }
    state.SetLabel(road == 0 ? "request 40 rows (gathered keys)" : road == 1 ? "sort, gathered keys" : "sort, literal");
    // The singletons outlive the fixture; emptying them keeps these symbols out of the next
    // benchmark.
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
}

void BM_TQuote60Strikes(benchmark::State& state)
{
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("B"), QStringLiteral("100000,0.5")}});
    BenchProvider provider;
    COptionQuoteModel model(&provider);
    FuturesMember member{QStringLiteral("HSIH4"), QStringLiteral("2024/03"), {}};
    // Strikes are appended from the highest down, 31800 to 20000 in steps of 200.
    for (int i = 59; i >= 0; --i) {
        const int strike = 20000 + 200 * i;
        const QString put = QStringLiteral("HSI%1O4").arg(strike);
        const QString call = QStringLiteral("HSI%1C4").arg(strike);
        member.rows.append({double(strike), QStringLiteral("HSI"), put, call});
        addSymbol(provider, put, 100 + i, 3);
        addSymbol(provider, call, 300 - i, 3);
    }
    // 26000 equals the strike at i = 30, near the middle of the chain.
    addSymbol(provider, QStringLiteral("HSImain"), 26000, 2);
    model.setOptionInfoMap({{member.symbol, member}});
    QMap<int, OptionQuotRow> rows;
    for (auto _ : state) {
        rows.clear();
        // 0 is the strike count; 20 to 39 inclusive are the 20 visible rows.
        model.getFuturesOptionQuot(QStringLiteral("HSIH4"), 0, 20, 39, rows);
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel("60 strikes, strike count 0, 20 visible rows");
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
}

} // namespace

BENCHMARK(BM_WatchListRequest)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TQuote60Strikes)->Unit(benchmark::kMicrosecond);
