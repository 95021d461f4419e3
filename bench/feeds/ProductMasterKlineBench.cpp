// Product-master answers: the answer gRPC filled handed to its decoder,
// against serializing it and parsing it again before decoding (20,000
// options, 10,000 futures series). K-line replies: ListBarData to Bar
// records in one pass, against inserting each bar at the front with the
// same conversion, and against the step-by-step form (format-string time
// per bar, insertion at the front) (10,000 and 50,000 bars). Run in
// Release; the ratios are what matter.
#include "KlineBars.h"
#include "LogThread.h"
#include "PmsSandboxServer.h"
#include "ProducMasterSession.h"

#include "market.pb.h"
#include "pms_quotelist.pb.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// Only ERROR lines, into a directory of their own.
void quietLog()
{
    static QTemporaryDir dir;
    static bool started = false;
    if (started)
        return;
    started = true;
    LogModuleList modules;
    for (const char* m : LogModule::ALL)
        modules.append({1, QString::fromLatin1(m)});
    CLogThread::instance()->startLogThread(modules, dir.path());
}

template <class Answer>
void decodeHandedOver(benchmark::State& state, const std::string& bytes)
{
    quietLog();
    CProducMasterSession session;
    Answer answer;
    answer.ParseFromString(bytes); // what gRPC did before the completion
    for (auto _ : state)
        benchmark::DoNotOptimize(session.decoding(answer));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

template <class Answer>
void decodeReparsed(benchmark::State& state, const std::string& bytes)
{
    quietLog();
    CProducMasterSession session;
    Answer answer;
    answer.ParseFromString(bytes);
    const QString typeName = QString::fromStdString(answer.GetTypeName());
    for (auto _ : state) {
        const QByteArray serialized = QByteArray::fromStdString(answer.SerializeAsString());
        session.dispatchResponse(typeName, serialized);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_Options20000_HandedToDecoder(benchmark::State& state)
{
    static const std::string bytes = PmsSandboxServer::generatedOptionsReply(20000);
    decodeHandedOver<PMS::SupportedOptionsResponse>(state, bytes);
}
void BM_Options20000_SerializeAndParseAgain(benchmark::State& state)
{
    static const std::string bytes = PmsSandboxServer::generatedOptionsReply(20000);
    decodeReparsed<PMS::SupportedOptionsResponse>(state, bytes);
}
void BM_Series10000_HandedToDecoder(benchmark::State& state)
{
    static const std::string bytes = PmsSandboxServer::generatedSeriesReply(10000);
    decodeHandedOver<PMS::QueryFutureExchangeSeriesResponse>(state, bytes);
}
void BM_Series10000_SerializeAndParseAgain(benchmark::State& state)
{
    static const std::string bytes = PmsSandboxServer::generatedSeriesReply(10000);
    decodeReparsed<PMS::QueryFutureExchangeSeriesResponse>(state, bytes);
}
BENCHMARK(BM_Options20000_HandedToDecoder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Options20000_SerializeAndParseAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Series10000_HandedToDecoder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Series10000_SerializeAndParseAgain)->Unit(benchmark::kMillisecond);

MarketPROTO::ListBarData barList(int count)
{
    MarketPROTO::ListBarData list;
    list.set_resolution(MarketPROTO::Min1);
    const QDateTime start(QDate(2024, 3, 5), QTime(9, 0));
    for (int i = count - 1; i >= 0; --i) { // newest first, as the services send
        MarketPROTO::BarData* b = list.add_bardata();
        b->set_symbol("HSImain");
        b->set_tradetime(start.addSecs(60LL * i).toString("yyyy-MM-dd hh:mm:ss").toStdString());
        b->set_open(20000 + i % 50);
        b->set_close(20001 + i % 50);
        b->set_high(20010 + i % 50);
        b->set_low(19990 + i % 50);
        b->set_volume(100 + i);
    }
    return list;
}

void BM_Bars_OnePass(benchmark::State& state)
{
    const MarketPROTO::ListBarData list = barList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QVector<Bar> bars;
        kline::prependReplyBars(list, bars);
        benchmark::DoNotOptimize(bars.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same conversion, each bar inserted at the front: placement alone.
void BM_Bars_InsertAtFront(benchmark::State& state)
{
    const MarketPROTO::ListBarData list = barList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QVector<Bar> bars;
        kline::LocalEpoch epochs;
        for (const MarketPROTO::BarData& b : list.bardata())
            bars.insert(bars.begin(), kline::queryBar(b, list.resolution(), &epochs));
        benchmark::DoNotOptimize(bars.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The conversion as written out step by step: the time read through a
// format string in local time per bar, each bar inserted at the front.
void BM_Bars_FormatStringInsertAtFront(benchmark::State& state)
{
    const MarketPROTO::ListBarData list = barList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QVector<Bar> bars;
        for (const MarketPROTO::BarData& b : list.bardata()) {
            Bar bar;
            bar.symbol = QString::fromStdString(b.symbol());
            bar.range = kline::rangeOfResolution(list.resolution());
            bar.open = b.open();
            bar.high = b.high();
            bar.low = b.low();
            bar.close = b.close();
            bar.volume = b.volume();
            if (b.tradetime().size() == 19) {
                const QDateTime t = QDateTime::fromString(QString::fromStdString(b.tradetime()),
                                                          QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                bar.time = static_cast<quint32>(t.toSecsSinceEpoch() / 60 * 60);
                bar.timeText = QString::fromStdString(b.tradetime()).left(17) + QStringLiteral("00");
            }
            bars.insert(bars.begin(), bar);
        }
        benchmark::DoNotOptimize(bars.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Bars_OnePass)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bars_InsertAtFront)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bars_FormatStringInsertAtFront)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
