// Tick chart figures: merging and plotting a 50-row live batch into stores
// of 20k and 100k ticks, a replot at 2,522 visible keys in both modes, the
// sequence labels alone, a cross-curve move on the overlay layer against a
// full replot, and the memory the stores take for 100k ticks.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

#include "TickChartView.h"

namespace {

using Row = Quotation::TradeTickerItem;

// Every field follows from the sequence number, so runs are repeatable. Number 3 gives 00:00:03,
// price 100.40 (21 modulo 13 is 8, times 0.05), volume 103 and side 2. The time wraps after 86399,
// so tick 100000 reads 03:46:40.
Row tick(qint64 seq)
{
    Row r;
    r.seq = seq;
    r.symbol = QString();
    const int secs = int(seq % 86400);
    r.time = QStringLiteral("%1:%2:%3")
                 .arg(secs / 3600, 2, 10, QLatin1Char('0'))
                 .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
                 .arg(secs % 60, 2, 10, QLatin1Char('0'));
    r.price = QString::number(100 + (seq * 7) % 13 * 0.05, 'f', 2);
    r.volume = QString::number(100 + seq % 900);
    r.tradeSide = 1 + int(seq % 2);
    return r;
}

// The second field of statm counts resident pages, taken here as 4 KB each: 25000 pages give
// 100000 KB. Where the file cannot be opened the result is 0.
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

// A shown chart holding `count` history ticks (seq 1..count) and one live one.
std::unique_ptr<TickChartView> chartWith(int count, int mode)
{
    auto chart = std::make_unique<TickChartView>();
    chart->resize(1200, 600);
    chart->show();
    chart->setViewMod(mode);
    chart->initTimer()->stop();
    QList<Row> rows;
    rows.reserve(count);
    for (int i = 1; i <= count; ++i)
        rows << tick(i);
    chart->updateHisTickData(rows);
    chart->updateRealTradeTick({tick(count + 1)});
    return chart;
}

// Mean milliseconds per call over n calls, which must not be 0. No events are processed in
// between, so only work done inside the call itself is counted.
double msPer(int n, const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e6 / n;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // The source's functions do nothing, so the charts hold only the rows handed to them here.
    TickChartView::setTickSource({[](const QString&, const QString&, int, UiQuotationDataCallBack*) {},
                                  [](const QString&) {}});

    for (int size : {20000, 100000}) {
        const long before = residentKb();
        auto chart = chartWith(size, 1);
        const long after = residentKb();
        // chartWith already used size + 1 for its live tick, so the first free number is size + 2.
        qint64 next = size + 2;
        const double merge = msPer(200, [&] {
            QList<Row> batch;
            // Batches run newest first: for 20000 ticks the first goes from 20051 down to 20002.
            // The 200 calls add 10000 ticks, so the mean covers a store that grows while measured.
            for (int i = 49; i >= 0; --i)
                batch << tick(next + i);
            next += 50;
            chart->updateRealTradeTick(batch);
        });
        std::printf("merge+plot 50-row batch into %d ticks: %.3f ms\n", size, merge);
        std::printf("resident memory for %d ticks (stores, graph, bars): %ld KB (%.0f bytes/tick)\n", size,
                    after - before, double(after - before) * 1024 / size);
    }

    for (int mode : {1, 2}) {
        auto chart = chartWith(20000, mode);
        chart->bottomAxis()->setRange(-2521, 1);
        // One untimed replot absorbs the work caused by the new range before the timed ones start.
        chart->replot();
        const double full = msPer(50, [&] { chart->replot(); });
        std::printf("replot at 2522 keys, mode %d: %.3f ms\n", mode, full);
        QVector<double> ticks;
        QVector<QString> labels;
        // Calls the label generator directly, without painting; the printed count is that of the
        // last call.
        const double labelsOnly =
            msPer(200, [&] { chart->volumeBottomAxis()->generateSequenceTicks(chart->bottomAxis()->range(), ticks, labels); });
        std::printf("sequence labels alone, mode %d: %.3f ms (%d labels)\n", mode, labelsOnly, int(labels.size()));
        if (mode == 1) {
            chart->priceOverlay()->setCrossCurveVisible(true);
            int x = 100;
            const double overlay = msPer(200, [&] {
                // x moves on with every call and cycles through 60 to 959, so each replot draws
                // the cross at a new place within the 1200-pixel chart.
                chart->priceOverlay()->setCrossPos(QPointF(x++ % 900 + 60, 200));
                chart->layer(QStringLiteral("overlay"))->replot();
            });
            const double whole = msPer(50, [&] {
                chart->priceOverlay()->setCrossPos(QPointF(x++ % 900 + 60, 200));
                chart->replot();
            });
            std::printf("cross-curve move: overlay layer %.3f ms, full replot %.3f ms (%.1fx)\n", overlay, whole,
                        whole / overlay);
        }
    }
    // The charts were local to the loops and are gone by now, so none is left using the source.
    TickChartView::setTickSource({});
    return 0;
}
