// A theme switch over a futures list holding 2,000 cached rows, shown with
// 22 rows visible: the time from the switch to the repainted viewport and
// the change signals it costs.
//   ours     CQuoteDisplayModle::onThemeChanged (one signal per coloured
//            cell of every cached row);
//   rowrange the same background change signalled as one range per row
//            (information only);
//   onerange one range over the whole table (information only).
// Beside it, the unit of the polling list's work: one answer of the visible
// window (23 rows) taken in and painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "BenchSupport.h"
#include "CommonTableView.h"
#include "PushModel.h"
#include "QuoteDisplayModle.h"
#include "QuoteDisplayView.h"
#include "UiData.h"
#include "UiMarketDataManage.h"

using namespace qpbench;

namespace {

constexpr int kCachedRows = 2000;
constexpr int kSwitches = 21;

// Times `switchOnce` (which returns its signal count) up to the paint of
// the viewport it caused; reports the median.
void timeSwitches(benchmark::State& state, const QString& name, QWidget* viewport,
                  const std::function<int(BaseConfig::ThemesType)>& switchOnce)
{
    PaintCounter counter;
    viewport->installEventFilter(&counter);
    std::vector<double> signalMs, totalMs;
    int signalCount = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSwitches; ++i) {
            const auto theme = BaseConfig::ThemesType(i % 2 == 0 ? BaseConfig::Themes_White : BaseConfig::Themes_Dark);
            const int paintsBefore = counter.paints;
            QElapsedTimer t;
            t.start();
            signalCount = switchOnce(theme);
            signalMs.push_back(double(t.nsecsElapsed()) / 1e6);
            pumpUntil([&] { return counter.paints > paintsBefore; }, 2000);
            totalMs.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    viewport->removeEventFilter(&counter);
    state.counters["signals"] = signalCount;
    state.counters["signal_ms"] = medianOf(signalMs);
    state.counters["to_paint_ms"] = medianOf(totalMs);
    Figures f;
    f.signalCount = signalCount;
    f.signalMs = medianOf(signalMs);
    f.toPaintMs = medianOf(totalMs);
    results().insert(name, f);
}

void BM_ThemeSwitchOurs(benchmark::State& state)
{
    UiMarketDataManage manager;
    CQuoteDisplayView view(0, nullptr, &manager);
    view.resize(21 * 94 + 120, 27 * 24 + 40);
    view.show();
    QApplication::processEvents();
    QMap<int, QuoteDisplayData> rows;
    for (int r = 0; r < kCachedRows; ++r)
        rows.insert(r, futuresRowOf(r, quoteOf(futureOf(r), 2, 24000, r)));
    view.updateQuotListRowCount(kCachedRows);
    view.updateQuotListData(rows);
    view.stopRefresh(); // no bridge behind it: nothing to poll
    QApplication::processEvents();
    CQuoteDisplayModle* model = view.model();
    int emitted = 0;
    QObject context;
    QObject::connect(model, &QAbstractItemModel::dataChanged, &context, [&emitted] { ++emitted; });
    timeSwitches(state, QStringLiteral("theme ours"), view.table()->viewport(), [&](BaseConfig::ThemesType theme) {
        emitted = 0;
        model->onThemeChanged(theme);
        return emitted;
    });
    state.counters["cached_rows"] = model->cachedRowCount();
}

// One answer of the visible window (23 rows) into a shown list of 500,
// the unit of the polling list's work.
void BM_OneAnswerOfTheWindow(benchmark::State& state)
{
    UiMarketDataManage manager;
    CQuoteDisplayView view(0, nullptr, &manager);
    view.resize(21 * 94 + 120, 27 * 24 + 40);
    view.show();
    view.updateQuotListRowCount(kFutures);
    view.stopRefresh();
    QApplication::processEvents();
    PaintCounter counter;
    view.table()->viewport()->installEventFilter(&counter);
    std::vector<double> signalMs, paintMs;
    for (auto _ : state) {
        for (int round = 0; round < 101; ++round) {
            QMap<int, QuoteDisplayData> rows;
            for (int r = 0; r < 23; ++r)
                rows.insert(r, futuresRowOf(r, quoteOf(futureOf(r), 2, 24000, round + r)));
            const int before = counter.paints;
            QElapsedTimer t;
            t.start();
            view.updateQuotListData(rows);
            view.stopRefresh();
            signalMs.push_back(double(t.nsecsElapsed()) / 1e6);
            // GUI-thread CPU up to the paint (the wait itself sleeps).
            const double cpu = threadCpuNs();
            pumpUntil([&] { return counter.paints > before; }, 2000);
            paintMs.push_back((threadCpuNs() - cpu) / 1e6);
        }
    }
    view.table()->viewport()->removeEventFilter(&counter);
    state.counters["rows_ms"] = medianOf(signalMs);
    state.counters["paint_cpu_ms"] = medianOf(paintMs);
}

// The paint after an answer of the window, signalled per cell as the
// list models do, per row, or as one range: the GUI-thread CPU of the
// paint alone (information).
void BM_WindowPaintBySignalShape(benchmark::State& state)
{
    PushModel<QuoteDisplayData> model(kFutures, 21, futuresCell);
    for (int r = 0; r < kFutures; ++r)
        model.replace(r, futuresRowOf(r, quoteOf(futureOf(r), 2, 24000, r)), false);
    QWidget window;
    CCommonTableView* table = tableWindow(window, &model);
    window.resize(21 * 94 + 120, 27 * 24 + 40);
    window.show();
    QApplication::processEvents();
    PaintCounter counter;
    table->viewport()->installEventFilter(&counter);
    const char* names[] = {"per_cell_ms", "per_row_ms", "one_range_ms"};
    for (auto _ : state) {
        for (int shape = 0; shape < 3; ++shape) {
            std::vector<double> paintMs;
            for (int round = 0; round < 61; ++round) {
                const int before = counter.paints;
                for (int r = 0; r < 23; ++r)
                    model.replace(r, futuresRowOf(r, quoteOf(futureOf(r), 2, 24000, round + r)), false, shape == 0);
                if (shape == 2)
                    model.changeAll([](QuoteDisplayData&) {}, 0, 20, false, {});
                const double cpu = threadCpuNs();
                pumpUntil([&] { return counter.paints > before; }, 2000);
                paintMs.push_back((threadCpuNs() - cpu) / 1e6);
            }
            state.counters[names[shape]] = medianOf(paintMs);
        }
    }
    table->viewport()->removeEventFilter(&counter);
}

void runRanged(benchmark::State& state, const QString& name, bool perRow)
{
    PushModel<QuoteDisplayData> model(kCachedRows, 21, futuresCell);
    for (int r = 0; r < kCachedRows; ++r)
        model.replace(r, futuresRowOf(r, quoteOf(futureOf(r), 2, 24000, r)), false);
    QWidget window;
    CCommonTableView* table = tableWindow(window, &model);
    window.resize(21 * 94 + 120, 27 * 24 + 40);
    window.show();
    QApplication::processEvents();
    const QList<int> roles{Qt::BackgroundRole};
    timeSwitches(state, name, table->viewport(), [&](BaseConfig::ThemesType) {
        const QColor base = UiData::instance()->getThemeColor(0);
        return model.changeAll(
            [&base](QuoteDisplayData& row) {
                row.priceBackground = row.changeBackground = row.changeRateBackground = row.bidPriceBackground =
                    row.askPriceBackground = row.openBackground = row.highBackground = row.lowBackground = base;
            },
            3, 13, perRow, roles);
    });
}

void BM_ThemeSwitchRowRange(benchmark::State& state)
{
    runRanged(state, QStringLiteral("theme rowrange"), true);
}

void BM_ThemeSwitchOneRange(benchmark::State& state)
{
    runRanged(state, QStringLiteral("theme onerange"), false);
}

} // namespace

BENCHMARK(BM_OneAnswerOfTheWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPaintBySignalShape)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThemeSwitchOurs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThemeSwitchRowRange)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThemeSwitchOneRange)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
