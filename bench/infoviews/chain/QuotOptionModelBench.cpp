// One 250 ms chain update of the option T-quote, 20, 60 and all (200) rows
// into its three models (calls, strikes, puts), each shown in a table:
// our notices (one per run of rows) against one notice per cell, and the
// in-place update against a reset (clear and refill). The table after the
// run prints the ratios. Run offscreen: QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "QuotOptionModel.h"

namespace {

constexpr int kAll = 200;

// Builds one answer, keyed by row index from 0. The tick shifts every price and size but leaves
// strikes and symbols alone, so two successive ticks differ in each row. Row 3 at tick 1 has
// strike 20600, last 104, bid 103, ask 105 and size 22.
QMap<int, OptionQuotRow> chain(int rows, int tick)
{
    QMap<int, OptionQuotRow> map;
    for (int i = 0; i < rows; ++i) {
        OptionQuotRow row;
        row.gearIndex = rows / 2;
        row.underlying = QStringLiteral("HSIZ6");
        row.strike.strikeText = QString::number(20000 + i * 200);
        row.callSymbol = QStringLiteral("HSI%1L6").arg(20000 + i * 200);
        row.putSymbol = QStringLiteral("HSI%1X6").arg(20000 + i * 200);
        for (OptionQuotItem* item : {&row.call, &row.put}) {
            item->lastPrice = QString::number(100 + (i + tick) % 50);
            item->bidPrice = QString::number(99 + (i + tick) % 50);
            item->askPrice = QString::number(101 + (i + tick) % 50);
            item->bidSize = item->askSize = QString::number((i * 7 + tick) % 30);
            item->impliedVolatility = QStringLiteral("21.5");
            item->delta = QStringLiteral("0.45");
        }
        map.insert(i, row);
    }
    return map;
}

// Ours and Reset both use the row-range notices; Reset differs only in clearing the model before
// each refill.
enum class Mode { Ours, PerCell, Reset };

// The models are declared before the views, so the views are destroyed first and never outlive the
// model they show.
struct Tables
{
    std::unique_ptr<QuotOptionModel> models[3];
    std::unique_ptr<QTableView> views[3];
    explicit Tables(QuotOptionModel::Notices notices)
    {
        for (int k = 0; k < 3; ++k) {
            models[k] = std::make_unique<QuotOptionModel>(nullptr, k);
            QList<QString> titles;
            // Model 1, the strikes, has a single column; the calls and puts have 16 each.
            for (int c = 0; c < (k == 1 ? 1 : 16); ++c)
                titles << QString::number(c);
            models[k]->setHeaderList(titles);
            models[k]->setNotices(notices);
            views[k] = std::make_unique<QTableView>();
            views[k]->setModel(models[k].get());
            views[k]->resize(k == 1 ? 90 : 900, 700);
            views[k]->show();
        }
    }
};

// Times one update of all three models plus the repaint it causes. Setup, the first fill and the
// first paint stay outside the measured loop.
void update(benchmark::State& state, Mode mode)
{
    const int rows = int(state.range(0));
    Tables tables(mode == Mode::PerCell ? QuotOptionModel::Notices::PerCell : QuotOptionModel::Notices::RowRanges);
    // The models start filled with tick 0, so the first timed update already changes existing rows
    // instead of inserting them.
    for (auto& m : tables.models)
        m->updateData(chain(rows, 0));
    QApplication::processEvents();
    int tick = 1;
    // Both answers are built beforehand, so making the strings is not timed. The loop alternates
    // them, starting with tick 2 (index 1), so no update repeats the prices already in the tables.
    const QMap<int, OptionQuotRow> answers[2] = {chain(rows, 1), chain(rows, 2)};
    for (auto _ : state) {
        const QMap<int, OptionQuotRow>& answer = answers[tick++ % 2];
        for (auto& m : tables.models) {
            if (mode == Mode::Reset)
                m->clear();
            m->updateData(answer);
        }
        // The repaint the notices ask for belongs to the cost.
        QApplication::processEvents();
    }
}

void BM_ChainOurs(benchmark::State& s) { update(s, Mode::Ours); }
void BM_ChainPerCell(benchmark::State& s) { update(s, Mode::PerCell); }
void BM_ChainReset(benchmark::State& s) { update(s, Mode::Reset); }

BENCHMARK(BM_ChainOurs)->Arg(20)->Arg(60)->Arg(kAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainPerCell)->Arg(20)->Arg(60)->Arg(kAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainReset)->Arg(20)->Arg(60)->Arg(kAll)->Unit(benchmark::kMicrosecond);

// Keeps each run's mean time for the ratio table.
class Collector : public benchmark::ConsoleReporter
{
public:
    // Keyed by the full benchmark name with its argument, such as "BM_ChainOurs/20"; main looks
    // the times up by the same text.
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The base class still prints the usual console lines; the override only adds the
        // collecting.
        ConsoleReporter::ReportRuns(runs);
        // The adjusted time is per iteration and in the benchmark's own unit, here microseconds,
        // which the table's headings rely on.
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Comes first so that Qt takes its own options out of the arguments before the benchmark
    // library parses the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("\n%-6s %12s %12s %12s %14s %14s\n", "rows", "ours us", "per-cell us", "reset us", "per-cell/ours",
                "reset/ours");
    // These texts must match the registered arguments, with "200" standing for kAll; a changed row
    // count has to be changed here too.
    for (const char* rows : {"20", "60", "200"}) {
        const double ours = collector.times[std::string("BM_ChainOurs/") + rows];
        const double cell = collector.times[std::string("BM_ChainPerCell/") + rows];
        const double reset = collector.times[std::string("BM_ChainReset/") + rows];
        // A benchmark left out by a filter has no entry, so the lookup yields 0. The row is then
        // skipped, which also avoids dividing by zero.
        if (ours > 0)
            std::printf("%-6s %12.1f %12.1f %12.1f %14.2f %14.2f\n", rows, ours, cell, reset, cell / ours,
                        reset / ours);
    }
    benchmark::Shutdown();
    return 0;
}
