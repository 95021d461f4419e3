// The history ticker's full paint of a 38 × 6 grid of trades (milliseconds
// per paint): "ours" draws each arrow from a pixmap cached per image,
// "literal" sets the arrow's style sheet on a hidden button and has the
// style paint it, per cell. And the symbol header per quote (microseconds):
// "ours" sets sheets and re-polishes only on change, "literal" every record.
// Same run, then the ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <cstdio>

#include "QuotViewBase.h"
#include "StatisticsView.h"
#include "TickDetailsTable.h"
#include "UiMarketDataManage.h"

namespace {

constexpr int kPaints = 50;
constexpr int kQuotes = 1000;

// The arrow mode is a static switch on the delegate class, shared by the whole process. It is set
// before the view is built and put back to false at the end, so that a literal run does not leak
// into a later measurement.
double paintGrid(bool literal)
{
    CTickDetailsDelegate::setStyleSheetArrows(literal);
    UiMarketDataManage manager;
    CTickDetailsTableView view(nullptr, &manager);
    view.setGridSize(38, 6);
    view.setCellSize(25, 200);
    // Six columns of 200 px and 38 rows of 25 px need 1200 x 950; the extra 4 and 24 px leave some
    // room around the cells.
    view.resize(6 * 200 + 4, 38 * 25 + 24);
    view.show();
    view.initSymbol(QStringLiteral("HSIZ6"));
    QMap<int, Quotation::TradeTickerItem> ticks;
    for (int key = 0; key < 38 * 6; ++key) {
        Quotation::TradeTickerItem t;
        t.symbol = QStringLiteral("HSIZ6");
        t.time = QStringLiteral("10:00:%1").arg(key % 60, 2, 10, QLatin1Char('0'));
        t.price = QString::number(24150 + key % 9);
        t.volume = QString::number(1 + key % 40);
        // Side and direction follow the key's parity together: even keys get 1, odd keys get 2, so
        // half the cells carry each value.
        t.tradeSide = 1 + key % 2;
        t.upDown = 1 + key % 2;
        ticks.insert(key, t);
    }
    // The range names the first and last key inserted above, 0 and 227, so it has to change along
    // with the loop that fills the map.
    view.updateTradeTicker(0, 38 * 6 - 1, ticks);
    QPixmap target(view.viewport()->size());
    view.viewport()->render(&target); // warm up
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kPaints; ++i)
        view.viewport()->render(&target);
    const double ms = double(clock.nsecsElapsed()) / 1e6 / kPaints;
    CTickDetailsDelegate::setStyleSheetArrows(false);
    return ms;
}

double quoteHeader(bool literal)
{
    QuotViewBase::setRestyleEveryRecord(literal);
    CStatisticsView header;
    header.resize(400, 200);
    header.show();
    QVector<QuotationDisplayData> records;
    for (int i = 0; i < kQuotes; ++i) {
        QuotationDisplayData r;
        r.symbol = QStringLiteral("00700");
        r.name = QStringLiteral("TENCENT");
        r.securityType = 1;
        // Consecutive records differ in price text, cycling from 320.0 to 320.8 in steps of 0.2 (i
        // = 3 gives 320.6). Change, rate, trend and colour below stay constant, so the records
        // bring new texts but no new trend.
        r.lastPrice = QString::number(320 + i % 5 * 0.2, 'f', 1);
        r.change = QStringLiteral("+1.2");
        r.changeRate = QStringLiteral("+0.38%");
        r.lastTrend = QStringLiteral("up");
        r.lastColor = QColor(QStringLiteral("#18B894"));
        for (int key = 0; key < 20; ++key)
            r.fieldMap.insert(key, QString::number(key + i % 3));
        records << r;
    }
    // Twenty records go through before the clock starts, which keeps the first show and the first
    // styling out of the average.
    for (int i = 0; i < 20; ++i) {
        header.updateQuotation(records[i]);
        QCoreApplication::processEvents();
    }
    QElapsedTimer clock;
    clock.start();
    for (const QuotationDisplayData& r : records) {
        header.updateQuotation(r);
        // Events are handled inside the timed loop so that the repaints and style work a record
        // queues are charged to that record.
        QCoreApplication::processEvents();
    }
    const double us = double(clock.nsecsElapsed()) / 1000.0 / kQuotes;
    QuotViewBase::setRestyleEveryRecord(false);
    return us;
}

void BM_TickGridPaint(benchmark::State& state)
{
    double ours = 0;
    double literal = 0;
    for (auto _ : state) {
        ours = paintGrid(false);
        literal = paintGrid(true);
    }
    // The results are carried by the counters; the time the benchmark library reports covers both
    // variants and their set-up.
    state.counters["ours_ms"] = ours;
    state.counters["literal_ms"] = literal;
    std::printf("history ticker, 38 x 6 full paint: %.2f ms ours, %.2f ms literal, literal/ours %.1f\n", ours,
                literal, literal / ours);
}

void BM_HeaderQuote(benchmark::State& state)
{
    double ours = 0;
    double literal = 0;
    for (auto _ : state) {
        ours = quoteHeader(false);
        literal = quoteHeader(true);
    }
    state.counters["ours_us"] = ours;
    state.counters["literal_us"] = literal;
    std::printf("symbol header per quote: %.1f us ours, %.1f us literal, literal/ours %.2f\n", ours, literal,
                literal / ours);
}

} // namespace

// One iteration is enough because each variant already averages over its own inner loop, and it
// makes the summary line print once.
BENCHMARK(BM_TickGridPaint)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeaderQuote)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
