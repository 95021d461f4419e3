// The quote page benchmarks in one program (Google Benchmark options apply,
// e.g. --benchmark_filter=Futures); a table with the ratios follows.
// BENCH_SECONDS sets the length of a fast-market run (10 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>

#include "BenchSupport.h"
#include "BusRequests.h"
#include "MarketRecords.h"
#include "QuoteViewId.h"
#include "RecordMetaTypes.h"

// Defined at global scope in FastMarketBench.cpp, hence declared outside qpbench. It does nothing
// if no benchmark made the centre.
void shutDownBenchCentre();

namespace qpbench {

// Keyed by list and way, such as "futures ours"; a repeated run replaces its row, and the tables
// print in key order.
QMap<QString, Figures>& results()
{
    static QMap<QString, Figures> r;
    return r;
}

void printResults()
{
    const QMap<QString, Figures>& r = results();
    std::printf("\n%-18s %12s %12s %14s %10s %10s\n", "fast market", "GUI CPU %", "paints/s", "worst late ms",
                "sent", "applied");
    for (auto it = r.cbegin(); it != r.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("theme")))
            continue;
        const Figures& f = it.value();
        std::printf("%-18s %12.2f %12.1f %14.1f %10.0f %10.0f\n", qPrintable(it.key()), f.cpuPercent,
                    f.paintsPerSecond, f.worstLateMs, f.sent, f.applied);
    }
    // A filter may have left out runs, so a ratio needs both rows and a nonzero divisor: push at
    // 60% against ours at 3% prints 20.0.
    for (const char* list : {"futures", "stocks"}) {
        const QString ours = QStringLiteral("%1 ours").arg(QLatin1String(list));
        if (!r.contains(ours))
            continue;
        for (const char* other : {"push", "rowpush"}) {
            const QString name = QStringLiteral("%1 %2").arg(QLatin1String(list), QLatin1String(other));
            if (r.contains(name) && r[ours].cpuPercent > 0)
                std::printf("%s: GUI CPU %s / ours = %.1f\n", list, other, r[name].cpuPercent / r[ours].cpuPercent);
        }
    }
    // The theme rows share the map and are told apart by their key prefix; without "theme ours"
    // none of them is printed.
    if (r.contains(QStringLiteral("theme ours"))) {
        std::printf("\n%-18s %10s %12s %14s\n", "theme switch", "signals", "signal ms", "to paint ms");
        for (auto it = r.cbegin(); it != r.cend(); ++it) {
            if (!it.key().startsWith(QLatin1String("theme")))
                continue;
            std::printf("%-18s %10.0f %12.3f %14.3f\n", qPrintable(it.key()), it->signalCount, it->signalMs,
                        it->toPaintMs);
        }
    }
}

} // namespace qpbench

int main(int argc, char** argv)
{
    // Has to precede QApplication, which picks its platform plugin when constructed; a value
    // already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // Takes the benchmark options out of argv before QApplication reads what is left.
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    // Queued calls between threads can only carry registered types, so this comes before any
    // benchmark starts the centre.
    registerRecordMetaTypes();
    registerBusMetaTypes();
    registerMarketMetaTypes();
    registerQuotePagesMetaTypes();
    qpbench::fillStores();
    benchmark::RunSpecifiedBenchmarks();
    qpbench::printResults();
    // The centre is stopped and deleted while the application object still exists, and before the
    // stores are emptied.
    shutDownBenchCentre();
    qpbench::clearStores();
    benchmark::Shutdown();
    return 0;
}
