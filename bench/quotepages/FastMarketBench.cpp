// A fast market under the quote lists: 500 rows of which 22 are shown,
// while a worker thread drives 5,000 quote updates a second across all
// symbols for 10 s (BENCH_SECONDS to change it). Three ways, one run each:
//   ours     the real list (futures CQuoteDisplayView, stocks CSockQuote's
//            Hong Kong list) over the bridge, the bus and the market centre:
//            updates only reach the centre, the list asks for its visible
//            rows every 250 ms and the answer signals those cells;
//   push     every update replaces its row on the GUI thread, signals the
//            whole model and repaints the viewport;
//   rowpush  every update replaces its row and signals that row's range;
//            the view merges the repaints (information only).
// Measured on the GUI thread: CPU time per wall second
// (CLOCK_THREAD_CPUTIME_ID), paints per second and the worst lateness of a
// 50 ms probe timer.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "PushModel.h"
#include "CommonTableView.h"
#include "QuoteBaseModel.h"
#include "QuoteDisplayModle.h"
#include "QuoteDisplayView.h"
#include "QuotListDataModel.h"
#include "SockQuote.h"
#include "UiMarketDataManage.h"

using namespace qpbench;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 5000;
constexpr int kVisibleRows = 22;
constexpr int kProbeMs = 50;

int runSeconds()
{
    const int s = qEnvironmentVariableIntValue("BENCH_SECONDS");
    return s > 0 ? s : 10;
}

// Counts the paints of a viewport, keeps the worst lateness of a precise
// probe timer on the GUI thread, and takes the GUI thread's figures once
// the run's time is up (also when a backlog of posted work delays the end
// of the event loop).
class Meter : public QObject
{
public:
    explicit Meter(QWidget* viewport) : m_viewport(viewport)
    {
        viewport->installEventFilter(this);
        m_probe.setTimerType(Qt::PreciseTimer);
        m_probe.setInterval(kProbeMs);
        QObject::connect(&m_probe, &QTimer::timeout, this, [this] {
            const double since = double(m_sinceProbe.nsecsElapsed()) / 1e6;
            m_sinceProbe.restart();
            if (!m_cut)
                m_worstLateMs = std::max(m_worstLateMs, since - kProbeMs);
            due(false);
        });
    }
    ~Meter() override { m_viewport->removeEventFilter(this); }
    void start(int ms)
    {
        m_deadlineNs = qint64(ms) * 1000000;
        m_cpuStart = threadCpuNs();
        m_wall.start();
        m_sinceProbe.start();
        m_probe.start();
    }
    // True once the time is up; the first call after it takes the figures.
    // `starvedProbe`: the call comes from work that kept the probe from
    // firing, so the time since its last firing counts as lateness.
    bool due(bool starvedProbe)
    {
        if (m_cut)
            return true;
        const qint64 elapsed = m_wall.nsecsElapsed();
        if (elapsed < m_deadlineNs)
            return false;
        m_cut = true;
        m_probe.stop();
        m_cpuNs = threadCpuNs() - m_cpuStart;
        m_seconds = double(elapsed) / 1e9;
        if (starvedProbe)
            m_worstLateMs = std::max(m_worstLateMs, double(m_sinceProbe.nsecsElapsed()) / 1e6 - kProbeMs);
        m_paintsAtCut = m_paints;
        return true;
    }
    double cpuPercent() const { return m_cpuNs / 1e9 / m_seconds * 100.0; }
    double paintsPerSecond() const { return m_paintsAtCut / m_seconds; }
    double worstLateMs() const { return m_worstLateMs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QWidget* m_viewport;
    QTimer m_probe;
    QElapsedTimer m_wall;
    QElapsedTimer m_sinceProbe;
    qint64 m_deadlineNs = 0;
    double m_cpuStart = 0;
    double m_cpuNs = 0;
    double m_seconds = 1;
    int m_paints = 0;
    int m_paintsAtCut = 0;
    double m_worstLateMs = 0;
    bool m_cut = false;
};

// Grows or shrinks the window until the table shows the wanted rows.
int fitRows(QWidget* window, QTableView* table, int rows)
{
    const int height = table->verticalHeader()->defaultSectionSize();
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
        const int shown = table->viewport()->height() / height;
        if (shown == rows)
            break;
        window->resize(window->width(), window->height() + (rows - shown) * height + 2);
    }
    QApplication::processEvents();
    return table->viewport()->height() / height;
}

// Drives `send(n)` at kRate for the run's length on a worker thread while
// the GUI thread runs its event loop; returns the GUI thread's figures.
Figures drive(Meter& meter, const std::function<void(uint64_t)>& send, const std::atomic<uint64_t>& applied)
{
    const int ms = runSeconds() * 1000;
    std::atomic<uint64_t> sent{0};
    const uint64_t appliedBefore = applied.load();
    meter.start(ms);
    std::thread worker([&] {
        const Clock::time_point start = Clock::now();
        uint64_t n = 0;
        for (;;) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            if (elapsed * 1000 >= ms)
                break;
            const uint64_t due = uint64_t(elapsed * kRate);
            for (; n < due; ++n)
                send(n);
            sent.store(n);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    worker.join();
    meter.due(false);
    Figures f;
    f.cpuPercent = meter.cpuPercent();
    f.paintsPerSecond = meter.paintsPerSecond();
    f.worstLateMs = meter.worstLateMs();
    f.applied = double(applied.load() - appliedBefore);
    f.sent = double(sent.load());
    return f;
}

void report(benchmark::State& state, const QString& name, const Figures& f, int visible)
{
    results().insert(name, f);
    state.counters["gui_cpu_pct"] = f.cpuPercent;
    state.counters["paints_per_s"] = f.paintsPerSecond;
    state.counters["worst_late_ms"] = f.worstLateMs;
    state.counters["sent"] = f.sent;
    state.counters["applied"] = f.applied;
    state.counters["visible_rows"] = visible;
}

// ---- the pushing lists ------------------------------------------------------

struct FuturesList
{
    static constexpr int kRows = kFutures;
    static constexpr int kColumns = 21;
    using Row = QuoteDisplayData;
    static QString symbol(int i) { return futureOf(i); }
    static market_quote::BaseQuotData quote(int i, int tick) { return quoteOf(futureOf(i), 2, 24000, tick); }
    static Row row(int r, const market_quote::BaseQuotData& q) { return futuresRowOf(r, q); }
    static PushModel<Row>::Cell cell(UiMarketDataManage*) { return futuresCell; }
};

struct StockList
{
    static constexpr int kRows = kStocks;
    static constexpr int kColumns = 23;
    using Row = SecuritiesDisplayData;
    static QString symbol(int i) { return stockOf(i); }
    static market_quote::BaseQuotData quote(int i, int tick) { return quoteOf(stockOf(i), 1, 50, tick); }
    static Row row(int r, const market_quote::BaseQuotData& q) { return stockRowOf(r, q); }
    // The cells of the Hong Kong list's columns, as its model maps them.
    static PushModel<Row>::Cell cell(UiMarketDataManage* manager)
    {
        auto mapping = std::make_shared<CHKSockModle>(nullptr, manager);
        return [mapping](const Row& row, int column, int role) -> QVariant {
            const int field = mapping->fieldOfColumn(column);
            QString text;
            QColor fore, back;
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                if (field == SecuritiesQuoteField::Seq)
                    return row.seq;
                return SecuritiesQuoteField::fieldText(row, field, text) ? QVariant(text) : QVariant();
            case Qt::ForegroundRole:
                return SecuritiesQuoteField::fieldColours(row, field, fore, back) ? QVariant(fore) : QVariant();
            case Qt::BackgroundRole:
                return SecuritiesQuoteField::fieldColours(row, field, fore, back) ? QVariant(back) : QVariant();
            default:
                return QVariant();
            }
        };
    }
};

template <class List>
void runPush(benchmark::State& state, const QString& name, bool wholeModel)
{
    UiMarketDataManage manager;
    PushModel<typename List::Row> model(List::kRows, List::kColumns, List::cell(&manager));
    for (int r = 0; r < List::kRows; ++r)
        model.replace(r, List::row(r, List::quote(r, 0)), false);
    QWidget window;
    CCommonTableView* table = tableWindow(window, &model);
    window.resize(List::kColumns * 94 + 120, 700);
    window.show();
    const int visible = fitRows(&window, table, kVisibleRows);

    // The GUI-thread end of the worker's posts; whatever is still queued
    // when the run ends is dropped with it.
    QObject receiver;
    std::atomic<uint64_t> applied{0};
    QWidget* viewport = table->viewport();
    Meter meter(viewport);
    auto send = [&](uint64_t n) {
        const int i = int(n % List::kRows);
        typename List::Row row = List::row(i, List::quote(i, int(n / List::kRows) + 1));
        QMetaObject::invokeMethod(
            &receiver,
            [&model, &applied, &meter, viewport, i, row, wholeModel] {
                // Past the end the backlog only drains.
                if (meter.due(true))
                    return;
                model.replace(i, row, wholeModel);
                if (wholeModel)
                    viewport->repaint();
                applied.fetch_add(1);
            },
            Qt::QueuedConnection);
    };
    Figures f;
    for (auto _ : state)
        f = drive(meter, send, applied);
    QCoreApplication::removePostedEvents(&receiver);
    report(state, name, f, visible);
}

// ---- ours -------------------------------------------------------------------

MarketDataCenter* g_centre = nullptr;

// One centre for every run that needs one, made on first use.
MarketDataCenter& centre()
{
    if (!g_centre) {
        g_centre = new MarketDataCenter({});
        g_centre->setInactivityInterval(3600 * 1000);
        g_centre->startUp();
        while (!g_centre->isLive())
            QThread::msleep(1);
    }
    return *g_centre;
}

template <class List>
std::function<void(uint64_t)> centreFeed(std::atomic<uint64_t>& applied)
{
    MarketDataCenter* c = &centre();
    return [c, &applied](uint64_t n) {
        const int i = int(n % List::kRows);
        const market_quote::BaseQuotData q = List::quote(i, int(n / List::kRows) + 1);
        QMetaObject::invokeMethod(
            c,
            [c, i, q, &applied] {
                c->distributeBaseQuotData(List::symbol(i), q);
                applied.fetch_add(1);
            },
            Qt::QueuedConnection);
    };
}

void BM_FuturesListOurs(benchmark::State& state)
{
    MarketDataCenter* c = &centre();
    onCentre(c, [c] {
        QVector<QString> main;
        for (int i = 0; i < kFutures; ++i) {
            main.append(futureOf(i));
            c->distributeBaseQuotData(futureOf(i), FuturesList::quote(i, 0));
        }
        QuotListDataModel* list = c->quotListDataModel();
        list->setMainSymbolList(QStringLiteral("HK"), QStringLiteral("HKFE"), main);
        list->onUpdataViewParamSlot(0);
    });
    UiMarketDataManage manager;
    UiMarketDataManage::Sources sources;
    sources.market = c;
    manager.init(sources);
    CQuoteDisplayView view(0, nullptr, &manager);
    view.resize(FuturesList::kColumns * 94 + 120, 700);
    view.show();
    const int visible = fitRows(&view, view.table(), kVisibleRows);
    manager.subQuotList(QStringLiteral("HK"), QStringLiteral("HSI"));
    if (!pumpUntil([&] { return view.model()->rowCount() == kFutures && view.model()->cachedRowCount() > 0; },
                   10000))
        state.SkipWithError("the main list did not fill");
    std::atomic<uint64_t> applied{0};
    const auto send = centreFeed<FuturesList>(applied);
    Figures f;
    Meter meter(view.table()->viewport());
    for (auto _ : state)
        f = drive(meter, send, applied);
    view.hide();
    pumpUntil([&] { return false; }, 300); // the centre drains its queue
    report(state, QStringLiteral("futures ours"), f, visible);
}

void BM_StockListOurs(benchmark::State& state)
{
    MarketDataCenter* c = &centre();
    onCentre(c, [c] {
        for (int i = 0; i < kStocks; ++i)
            c->distributeBaseQuotData(stockOf(i), StockList::quote(i, 0));
    });
    UiMarketDataManage manager;
    UiMarketDataManage::Sources sources;
    sources.market = c;
    manager.init(sources);
    CSockQuote page(nullptr, &manager);
    page.resize(StockList::kColumns * 94 + 120, 740);
    page.show();
    CSecuritiesQuoteView* list = page.hkView();
    const int visible = fitRows(&page, list->table(), kVisibleRows);
    if (!pumpUntil([&] { return list->model()->rowCount() == kStocks && list->model()->cachedRowCount() > 0; },
                   10000))
        state.SkipWithError("the stock list did not fill");
    std::atomic<uint64_t> applied{0};
    const auto send = centreFeed<StockList>(applied);
    Figures f;
    Meter meter(list->table()->viewport());
    for (auto _ : state)
        f = drive(meter, send, applied);
    page.hide();
    pumpUntil([&] { return false; }, 300);
    report(state, QStringLiteral("stocks ours"), f, visible);
}

void BM_FuturesListPush(benchmark::State& state)
{
    runPush<FuturesList>(state, QStringLiteral("futures push"), true);
}

void BM_FuturesListRowPush(benchmark::State& state)
{
    runPush<FuturesList>(state, QStringLiteral("futures rowpush"), false);
}

void BM_StockListPush(benchmark::State& state)
{
    runPush<StockList>(state, QStringLiteral("stocks push"), true);
}

void BM_StockListRowPush(benchmark::State& state)
{
    runPush<StockList>(state, QStringLiteral("stocks rowpush"), false);
}

} // namespace

BENCHMARK(BM_FuturesListOurs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FuturesListPush)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FuturesListRowPush)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_StockListOurs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_StockListPush)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_StockListRowPush)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void shutDownBenchCentre()
{
    if (g_centre) {
        g_centre->shutDown();
        delete g_centre;
        g_centre = nullptr;
    }
}
