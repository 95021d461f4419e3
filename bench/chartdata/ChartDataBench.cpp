// Chart data: the history answer of 6000 cached 1-minute bars fetched over
// HTTP from the chart server (p50 and p99), with the share of the scratch
// database's write of the same bars; and pushed bars into full cache
// entries (7 resolutions x 200 symbols) as the provider merges them (Qt 6's
// QVector drops its first element by moving its start) against the literal
// remove-first that moves the whole vector, in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BaseConfig.h"
#include "ChartResolution.h"
#include "Sqlite3TmpDataClient.h"
#include "TVCommunicate.h"
#include "TradingViewInterface.h"

namespace {

// Both benchmarks call this first, since BENCHMARK_MAIN makes no Qt application and the event loop
// needs one. The object is made once and kept until the process ends.
void ensureApplication()
{
    // QCoreApplication keeps a reference to argc and the argv pointer, so these must outlive the
    // call; static storage gives them the life of the process.
    static int argc = 1;
    static char name[] = "bench_chartdata";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// Runs this thread's event loop until the predicate holds or the time is up, so sockets, replies
// and queued signals that belong to this thread can progress meanwhile. The predicate is asked
// once more at the end, so the result tells success from a timeout.
bool waitFor(const std::function<bool()>& pred, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return pred();
}

// Builds a flat bar whose price follows from its time alone: kStart leaves 11 modulo 17, so that
// bar costs 111, and prices stay within 100 to 116. The text time is the same for every bar; only
// the numeric time places it.
Bar makeBar(const QString& symbol, int range, quint32 t)
{
    Bar b;
    b.symbol = symbol;
    b.range = range;
    b.time = t;
    b.timeText = QStringLiteral("2021-03-03 10:00:00");
    b.open = b.high = b.low = b.close = 100 + (t % 17);
    b.volume = 10;
    return b;
}

const quint32 kStart = 1614736800u; // 2021-03-03 02:00 UTC

// Today's part starts at 06:00 local: the 6000 bars lie from there on, so
// the whole answer comes from the cache.
quint32 todayStart() { return static_cast<quint32>(QDateTime(QDate(2021, 3, 3), QTime(6, 0)).toSecsSinceEpoch()); }

void BM_HistoryOf6000CachedBarsOverHttp(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir dir;
    CSqlite3TmpDataClient scratch(dir.path());
    scratch.initDB();
    auto* server = new TVCommunicate();
    TradingViewInterface* provider = server->provider();
    const quint32 start = todayStart();
    // The clock stands still one hour after the first bar, so which day counts as today does not
    // depend on when the benchmark runs.
    const QDateTime now(QDate(2021, 3, 3), QTime(7, 0));
    provider->setDatabases(nullptr, &scratch);
    provider->setClock([now] { return now; });
    server->startUp();
    // Start-up is complete for this purpose when the shared configuration carries this server's
    // generation and a web socket port. Comparing the generation keeps an earlier server's entry
    // from being taken for this one.
    waitFor([&] { return BaseConfig::instance()->getChartServer().generation == server->generation()
                         && BaseConfig::instance()->getChartServer().webSocketPort != 0; });
    const auto access = BaseConfig::instance()->getChartServer();
    QVector<Bar> bars;
    for (int i = 0; i < 6000; ++i)
        bars.append(makeBar(QStringLiteral("HSIZ6"), 1, start + 60u * i));
    QSemaphore ready;
    // The insert runs in the thread the provider belongs to. The lambda holds the bars by
    // reference, so the semaphore is awaited before anything else happens to them.
    QMetaObject::invokeMethod(provider, [&] {
        provider->_insertCacheBarData(QStringLiteral("1"), bars, start, false);
        ready.release();
    });
    waitFor([&] { return ready.available() > 0; });
    QNetworkAccessManager nam;
    // A page of view "B" shows the symbol, so the route accepts it.
    QWebSocket page(QStringLiteral("null"));
    bool connected = false;
    QObject::connect(&page, &QWebSocket::connected, [&] { connected = true; });
    page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/?token=%2").arg(access.webSocketPort).arg(access.token)));
    if (!waitFor([&] { return connected; })) {
        fprintf(stderr, "page: %s port %d\n", qPrintable(page.errorString()), access.webSocketPort);
    }
    // The handshake has a fixed order: the page names its view, the server announces the message,
    // the symbol is set, and the page receives setSymbol. Only then is history requested.
    bool announced = false;
    QObject context;
    // The context object lives in this thread, so the lambda runs here even when the signal comes
    // from another thread, and the flag needs no lock.
    QObject::connect(server, &TVCommunicate::viewMessageSignal, &context, [&](const QJsonObject&) { announced = true; });
    page.sendTextMessage(QStringLiteral("{\"function\":\"onInitViewId\",\"viewId\":\"B\"}"));
    bool symbolSet = false;
    QObject::connect(&page, &QWebSocket::textMessageReceived, [&](const QString& m) {
        symbolSet = symbolSet || m.contains(QStringLiteral("setSymbol"));
    });
    emit server->initRouteSignal(QStringLiteral("B"));
    market_quote::TradeDataItem item;
    item.symbol = QStringLiteral("HSIZ6");
    item.securityInfo.exchange = QStringLiteral("HKFE");
    waitFor([&] { return announced; });
    emit server->setSymbolSignal(QStringLiteral("B"), QVariant::fromValue(item));
    if (!waitFor([&] { return symbolSet; }))
        fprintf(stderr, "symbol not set\n");
    const QString url = QStringLiteral("http://127.0.0.1:%1/api/B/history?symbol=HSIZ6&resolution=1&from=%2&to=%3&token=%4")
                            .arg(access.httpPort)
                            .arg(start)
                            .arg(start + 5999 * 60)
                            .arg(access.token);
    std::vector<double> us;
    qint64 bytes = 0;
    // Each sample covers request, answer and reading the whole body, including the event-loop
    // polling in waitFor. Requests run one after another, never overlapping.
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(url)));
        waitFor([&] { return reply->isFinished(); });
        bytes = reply->readAll().size();
        reply->deleteLater();
        us.push_back(t.nsecsElapsed() / 1000.0);
    }
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    // With 200 samples the index is 198, the second slowest; the minimum keeps the index inside
    // the vector for small sample counts.
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["body_bytes"] = static_cast<double>(bytes);
    // The scratch write of the same 6000 bars alone.
    std::vector<double> write;
    // These writes lie after the state loop, so they do not count towards the benchmark's own
    // time. The share below divides two medians and is not measured within a single request.
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        scratch.writeKlineBarData(QStringLiteral("1"), bars);
        write.push_back(t.nsecsElapsed() / 1000.0);
    }
    std::sort(write.begin(), write.end());
    state.counters["scratch_write_p50_us"] = write[write.size() / 2];
    state.counters["scratch_share"] = write[write.size() / 2] / us[us.size() / 2];
    // The provider was given the address of the local scratch database, so the server is stopped
    // and deleted before that object goes out of scope.
    server->shutDown(5000);
    delete server;
}

// Pushed bars: every entry full (6000), each push opens a new bucket.
void BM_PushedBarsIntoFullEntries(benchmark::State& state)
{
    ensureApplication();
    // Argument 1 selects the plain vectors, argument 0 the provider; only the selected side is
    // filled.
    const bool literal = state.range(0) == 1;
    const int symbols = 200;
    const QStringList& texts = chartres::texts();
    TradingViewInterface provider;
    provider.setClock([] { return QDateTime::fromSecsSinceEpoch(kStart); });
    provider.resetBarCache();
    provider.init();
    // One vector per resolution and symbol, at r * symbols + s: resolution 2 with symbol 5 is
    // entry 405 of 1400.
    std::vector<std::vector<Bar>> plain(7 * symbols);
    for (int r = 0; r < 7; ++r) {
        const quint32 period = chartres::periodOf(texts[r]);
        for (int s = 0; s < symbols; ++s) {
            QVector<Bar> full;
            for (int i = 0; i < 6000; ++i)
                full.append(makeBar(QStringLiteral("S%1").arg(s), r + 1, kStart + period * i));
            if (literal)
                plain[r * symbols + s].assign(full.begin(), full.end());
            else
                provider._insertCacheBarData(texts[r], full, kStart, false);
        }
    }
    // The fill used steps 0 to 5999, so 6000 is the first new bucket. The step advances only after
    // all 1400 series got their bar, which keeps them level.
    quint32 step = 6000;
    for (auto _ : state) {
        for (int r = 0; r < 7; ++r) {
            const quint32 period = chartres::periodOf(texts[r]);
            for (int s = 0; s < symbols; ++s) {
                const Bar b = makeBar(QStringLiteral("S%1").arg(s), r + 1, kStart + period * step);
                if (literal) {
                    std::vector<Bar>& v = plain[r * symbols + s];
                    v.push_back(b);
                    // The size goes from 6000 to 6001 and back, so every push pays for shifting
                    // the 6000 remaining bars down by one.
                    if (v.size() > 6000)
                        v.erase(v.begin());
                } else {
                    // Wrapping the bar in a QVariant is part of the provider's measured time;
                    // building the bar is paid by both sides.
                    provider.onBarData(QVariant::fromValue(b));
                }
            }
        }
        ++step;
    }
    // One iteration pushes 1400 bars, so the reported rate is per bar, not per round.
    state.SetItemsProcessed(state.iterations() * 7 * symbols);
    state.SetLabel(literal ? "remove-first by moving the vector" : "provider merge");
}

} // namespace

// A fixed iteration count avoids repeating the costly setup in search of a suitable count, and
// gives the percentiles 200 samples.
BENCHMARK(BM_HistoryOf6000CachedBarsOverHttp)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushedBarsIntoFullEntries)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
