// The futures page's main table of 2,000 contracts sorted by Price inside
// the running centre while a producer thread feeds 5,000 quote updates/s
// and the table asks for 40 rows every 250 ms (the pull scheme: updates only
// store, answers are built on request). Reports the centre thread's CPU per
// update, range-answer latency (post to answer, p50/p99), one full sort with
// keys gathered once per symbol against the road that copies two records
// and looks up two snapshots per comparison, and the ratios.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "BusRequests.h"
#include "DataModelControl.h"
#include "MarketDataCenter.h"
#include "QuotListDataModel.h"
#include "QuoteModelAnswersA.h"
#include "RecordMetaTypes.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

namespace {

using Clock = std::chrono::steady_clock;
// Shared by the stores, the list and the producer. At 5,000 updates/s each contract gets a new
// quote about 2.5 times a second.
constexpr int kSymbols = 2000;

// Pads to four digits: 7 becomes F0007.
QString symbolOf(int i)
{
    return QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Counts only the calling thread's CPU time, so sleeping and waiting are left out. Both readings
// of a difference must be taken on the same thread, which is why the caller goes through onCentre.
double threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// Runs fn on the centre's thread and returns when it has finished, so lambdas may capture locals
// by reference. It waits its turn behind calls already queued there. Calling it from the centre's
// own thread would deadlock.
void onCentre(MarketDataCenter* c, const std::function<void()>& fn)
{
    QMetaObject::invokeMethod(c, fn, Qt::BlockingQueuedConnection);
}

// Takes a copy, so the caller's samples keep their order. The rank is rounded down: with 16
// samples p50 reads index 7 (0.5 x 15 = 7.5) and p99 index 14. No samples gives 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

// Keeps the fields consistent with one price: last = 150 gives change 50, bid 149 and ask 151.
market_quote::BaseQuotData quoteOf(int i, double last)
{
    market_quote::BaseQuotData q;
    q.symbol = symbolOf(i);
    q.securityType = 2;
    q.lastPrice = last;
    q.previousClose = 100;
    q.change = last - 100;
    q.hasPrice = q.hasChange = true;
    q.levelQuot.bidLevels = {{last - 1, 5, 1}};
    q.levelQuot.askLevels = {{last + 1, 5, 1}};
    return q;
}

// Fills the process-wide stores from empty. The spread map goes in before the loop, whose
// contracts name its code F. Security, series record and futures record all carry the series HSI,
// the key the list is later subscribed with.
void setUpStores()
{
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
    CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("F"), QStringLiteral("100000,1")}});
    QMap<QString, SecurityBaseInfoManage::FuturesPtr> futures;
    auto f = std::make_shared<ProducMaster::SupportedFuturesInfo>();
    f->series = QStringLiteral("HSI");
    futures.insert(f->series, f);
    for (int i = 0; i < kSymbols; ++i) {
        market_quote::SecurityInfo s;
        s.symbol = symbolOf(i);
        s.exchange = QStringLiteral("HKFE");
        s.series = QStringLiteral("HSI");
        s.prod_type = 2;
        s.spread_code = QStringLiteral("F");
        SecurityBaseInfoManage::instance()->updateSecurityInfo(s);
        CSpreadTableManage::instance()->initSpreadTable(s, CSpreadTableManage::LiveData);
        auto series = std::make_shared<ProducMaster::SeriesBaseInfo>();
        series->localSymbol = s.symbol;
        series->series = s.series;
        series->exchangeID = s.exchange;
        SecurityBaseInfoManage::instance()->setSeriesBaseInfo(s.symbol, series);
    }
    SecurityBaseInfoManage::instance()->setSupportedFuturesInfo(futures);
}

// The comparison as written: two record copies and two snapshot look-ups
// per call.
bool literalBefore(MarketDataCenter* c, const QString& a, const QString& b)
{
    market_quote::SecurityInfo sa, sb;
    const bool ka = SecurityBaseInfoManage::instance()->getSecurityInfo(a, sa);
    const bool kb = SecurityBaseInfoManage::instance()->getSecurityInfo(b, sb);
    const market_quote::BaseQuotData* qa = c->getBaseQuotData(a);
    const market_quote::BaseQuotData* qb = c->getBaseQuotData(b);
    // With something missing, a contract that has a snapshot goes before one that has none; other
    // such pairs count as equal.
    if (!(ka && kb && qa && qb))
        return qa && !qb;
    const market_quote::BaseQuotData ca = *qa;
    const market_quote::BaseQuotData cb = *qb;
    // Ascending by price. Prices within 1e-6 are equal in both directions, so the stable sort
    // keeps their order.
    return ca.lastPrice - cb.lastPrice < -1e-6;
}

// Starts the centre, seeds and sorts the list, then measures three things in turn: CPU per update
// under load, range-answer latency, and the two ways of sorting.
void BM_QuoteListUnderLoad(benchmark::State& state)
{
    registerRecordMetaTypes();
    registerBusMetaTypes();
    registerMarketMetaTypes();
    setUpStores();
    MarketDataCenter centre({});
    centre.setInactivityInterval(3600 * 1000);
    centre.startUp();
    // The centre comes up on its own thread, so nothing is posted to it until it reports live.
    while (!centre.isLive())
        QThread::msleep(1);
    CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotListChannel);

    QVector<QString> main;
    for (int i = 0; i < kSymbols; ++i)
        main.append(symbolOf(i));
    onCentre(&centre, [&] {
        // Scatters the starting prices: i = 1 gives 100 + 919 = 1019. As 7919 and 1000 share no
        // factor, each price from 100 to 1099 falls to exactly two contracts, so the sort also
        // meets ties.
        for (int i = 0; i < kSymbols; ++i)
            centre.distributeBaseQuotData(symbolOf(i), quoteOf(i, 100 + (i * 7919) % 1000));
        QuotListDataModel* list = centre.quotListDataModel();
        list->setMainSymbolList(QStringLiteral("HK"), QStringLiteral("HKFE"), main);
        list->onUpdataViewParamSlot(0);
    });
    auto sub = std::make_shared<ST_IMsg_QuotList_Sub>();
    sub->msgType = IMsg_QuotList_Sub;
    sub->regionId = QStringLiteral("HK");
    sub->listKey = QStringLiteral("HSI");
    emit channel->inIMsgSignal(sub);
    auto sort = std::make_shared<ST_IMsg_QuotList_Update>();
    sort->msgType = IMsg_QuotList_Sort;
    sort->intValue1 = 0;
    sort->intValue2 = 3;
    sort->intValue3 = 1;
    emit channel->inIMsgSignal(sort);
    int listed = 0;
    // Read on the centre's thread and reported as a counter, so a run over a short or empty list
    // can be recognised.
    onCentre(&centre, [&] { listed = centre.quotListDataModel()->displayList(0).size(); });

    // Answers are stamped on the centre's thread as they leave.
    std::mutex mutex;
    std::vector<double> latencies;
    // Holds the time of the newest request only, so an answer is matched to its own request as
    // long as it comes before the next tick, 250 ms later.
    std::atomic<qint64> postedNs{0};
    const Clock::time_point origin = Clock::now();
    auto nowNs = [origin] {
        return double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin).count());
    };
    QObject context;
    // The direct connection runs the lambda on the thread that emits the answer, so no event-queue
    // delay is added to the stamp. That thread isn't this one, hence the mutex around the samples.
    QObject::connect(
        channel, &CInnerMessage::outIMsgSignal, &context,
        [&](IMsgPtr m) {
            if (m->msgType == IMsg_QuotList_UpdateData) {
                std::lock_guard<std::mutex> lock(mutex);
                latencies.push_back(nowNs() - double(postedNs.load()));
            }
        },
        Qt::DirectConnection);

    constexpr int kSeconds = 4;
    constexpr int kRate = 5000;
    uint64_t updates = 0;
    double cpuPerUpdateNs = 0;
    for (auto _ : state) {
        double cpuStart = 0, cpuEnd = 0;
        onCentre(&centre, [&] { cpuStart = threadCpuNs(); });
        std::atomic<bool> stop{false};
        std::thread producer([&] {
            const Clock::time_point start = Clock::now();
            uint64_t sent = 0;
            while (!stop.load()) {
                const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
                // The number due follows from elapsed time, not from counting sleeps: after 0.1 s
                // it is 500. A late wake-up is made good in one burst and the average rate holds.
                const uint64_t due = uint64_t(elapsed * kRate);
                for (; sent < due; ++sent) {
                    const int i = int(sent % kSymbols);
                    const market_quote::BaseQuotData q = quoteOf(i, 100 + double((sent * 31) % 1000));
                    // The quote and index are captured by value, because the call runs later on
                    // the centre's thread when these locals are gone.
                    QMetaObject::invokeMethod(
                        &centre, [&centre, i, q] { centre.distributeBaseQuotData(symbolOf(i), q); },
                        Qt::QueuedConnection);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            // Written once at the end; the join below makes it visible to the reading thread.
            updates = sent;
        });
        // 4 s at four ticks a second makes 16 range requests.
        for (int tick = 0; tick < kSeconds * 4; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            auto range = std::make_shared<ST_IMsg_QuotList_Update>();
            range->msgType = IMsg_QuotList_DisplayRange;
            range->intValue1 = 0;
            range->intValue2 = 40;
            range->intValue3 = 0;
            // Stamped before the emit, so the latency includes the way to the centre.
            postedNs.store(qint64(nowNs()));
            emit channel->inIMsgSignal(range);
        }
        stop.store(true);
        producer.join();
        // Queued behind the updates still waiting, so their cost is inside the reading. The
        // difference also holds the CPU spent on the range answers.
        onCentre(&centre, [&] { cpuEnd = threadCpuNs(); });
        cpuPerUpdateNs = (cpuEnd - cpuStart) / double(std::max<uint64_t>(updates, 1));
    }

    // One full sort, both ways, on the centre's thread.
    double gatheredNs = 0, literalNs = 0;
    constexpr int kSorts = 10;
    // Running both sorts inside one call keeps queued work on that thread out of the timings.
    onCentre(&centre, [&] {
        QuotListDataModel* list = centre.quotListDataModel();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kSorts; ++i)
            list->sortSymbolList(0);
        gatheredNs = double(t.nsecsElapsed()) / kSorts;
        const QStringList base = list->displayList(0);
        t.restart();
        for (int i = 0; i < kSorts; ++i) {
            QStringList symbols = base;
            // Each round starts from the same reversed list, so the sort has real work to do. The
            // copy and the reversal are timed too.
            std::reverse(symbols.begin(), symbols.end());
            std::stable_sort(symbols.begin(), symbols.end(),
                             [&](const QString& a, const QString& b) { return literalBefore(&centre, a, b); });
            benchmark::DoNotOptimize(symbols);
        }
        literalNs = double(t.nsecsElapsed()) / kSorts;
    });
    // Cuts the lambda off before the locals it refers to are destroyed.
    QObject::disconnect(channel, nullptr, &context, nullptr);

    std::lock_guard<std::mutex> lock(mutex);
    state.counters["listed"] = listed;
    state.counters["updates"] = double(updates);
    state.counters["cpu_per_update_us"] = cpuPerUpdateNs / 1e3;
    state.counters["range_p50_us"] = percentile(latencies, 0.5) / 1e3;
    state.counters["range_p99_us"] = percentile(latencies, 0.99) / 1e3;
    state.counters["range_answers"] = double(latencies.size());
    state.counters["sort_gathered_ms"] = gatheredNs / 1e6;
    state.counters["sort_literal_ms"] = literalNs / 1e6;
    // Tells how many updates one full sort is worth: a 2 ms sort against 10 us per update would
    // give 200. The lower bound of 1 ns avoids a division by zero.
    state.counters["resort_per_update_x"] = gatheredNs / std::max(cpuPerUpdateNs, 1.0);
    state.counters["literal_over_gathered_x"] = literalNs / std::max(gatheredNs, 1.0);
    centre.shutDown();
    // The stores outlive this function, so they are emptied for whatever runs next in the process.
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
}

} // namespace

// Wall time is reported because this thread mostly sleeps while the centre and the producer work.
// One iteration is a full four-second load run.
BENCHMARK(BM_QuoteListUnderLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
