// One answer of 40 rows x 20 cells taken into the shown quote-style watch
// table and painted, in the same run in two forms:
//   percell  CWatchListCommonModel::updateRows as it is: one dataChanged per
//            cell (800 signals);
//   perrow   the same rows stored with the model's signals blocked, then one
//            dataChanged over each row (40 signals; information only).
// Reported: milliseconds from the call to the repainted viewport (median of
// the rounds), paint events per round, and the ratio per row / per cell
// (the other form over ours, as every benchmark prints its ratios).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "CommonTableView.h"
#include "WatchListViews.h"

namespace {

constexpr int kRows = 40;
constexpr int kRounds = 101;

QMap<int, WatchListDisplayData> answer(int tick)
{
    QMap<int, WatchListDisplayData> rows;
    for (int r = 0; r < kRows; ++r) {
        WatchListDisplayData d;
        d.rowIndex = r;
        d.symbol = QStringLiteral("S%1").arg(r);
        d.name = QStringLiteral("Name %1").arg(r);
        const double price = 1000 + r + tick % 17;
        d.price = QString::number(price, 'f', 1);
        d.change = QString::number(tick % 17 - 8);
        d.changeRate = QStringLiteral("%1%").arg((tick % 17 - 8) / 10.0, 0, 'f', 2);
        d.bid = QString::number(price - 1, 'f', 1);
        d.ask = QString::number(price + 1, 'f', 1);
        d.bidVolume = QString::number(10 + tick % 50);
        d.askVolume = QString::number(12 + tick % 40);
        d.volume = QString::number(1000 + tick);
        d.priceColor = d.changeColor = d.changeRateColor = QColor(tick % 2 ? "#18B894" : "#E24C65");
        d.priceBackground = QColor(tick % 3 ? "#23263E" : "#2E3150");
        rows.insert(r, d);
    }
    return rows;
}

struct Figures
{
    double ms = 0;
    double paintsPerRound = 0;
};

Figures run(CWatchListQuoteView& view, QWidget* viewport, qpbench::PaintCounter& counter, bool perRow, int& tick)
{
    CWatchListCommonModel* model = view.model();
    std::vector<double> ms;
    const int paintsBefore = counter.paints;
    for (int round = 0; round < kRounds; ++round) {
        const QMap<int, WatchListDisplayData> rows = answer(++tick);
        const int before = counter.paints;
        QElapsedTimer timer;
        timer.start();
        if (perRow) {
            {
                const QSignalBlocker quiet(model);
                model->updateRows(rows);
            }
            for (int r = 0; r < kRows; ++r)
                emit model->dataChanged(model->index(r, 0), model->index(r, model->columnCount() - 1),
                                        {Qt::DisplayRole, Qt::EditRole});
        } else {
            model->updateRows(rows);
        }
        // Until the viewport has painted what changed (bounded).
        QElapsedTimer guard;
        guard.start();
        while (counter.paints == before && guard.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    Figures f;
    f.ms = qpbench::medianOf(ms);
    f.paintsPerRound = double(counter.paints - paintsBefore) / kRounds;
    return f;
}

void BM_WatchListRowsPaint(benchmark::State& state)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new CWatchListQuoteView(&page);
    layout->addWidget(view);
    // Every row and column on screen: 40 rows of 27 px, 20 columns.
    page.resize(2200, 1200);
    view->table()->horizontalHeader()->setDefaultSectionSize(100);
    view->setRowCount(kRows);
    page.show();
    QElapsedTimer exposed;
    exposed.start();
    while (!page.windowHandle()->isExposed() && exposed.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    qpbench::PaintCounter counter;
    QWidget* viewport = view->table()->viewport();
    viewport->installEventFilter(&counter);
    int tick = 0;
    // First rows and the first paint out of the way.
    view->updateRows(answer(tick), 0);
    QCoreApplication::processEvents();

    Figures cell, row;
    for (auto _ : state) {
        cell = run(*view, viewport, counter, false, tick);
        row = run(*view, viewport, counter, true, tick);
    }
    viewport->removeEventFilter(&counter);
    state.counters["percell_ms"] = cell.ms;
    state.counters["perrow_ms"] = row.ms;
    state.counters["percell_paints"] = cell.paintsPerRound;
    state.counters["perrow_paints"] = row.paintsPerRound;
    const double ratio = cell.ms > 0 ? row.ms / cell.ms : 0;
    state.counters["ratio_ms"] = ratio;
    std::printf("\nwatch list %dx20 cells  per cell: %.3f ms, %.2f paints  per row: %.3f ms, %.2f paints  "
                "ratio per row / per cell: %.2f\n",
                kRows, cell.ms, cell.paintsPerRound, row.ms, row.paintsPerRound, ratio);
}

} // namespace

BENCHMARK(BM_WatchListRowsPaint)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
