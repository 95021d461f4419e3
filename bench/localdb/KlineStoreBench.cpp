// K-line store: the import of a 1-minute month archive (30,000 lines) as
// this store does it (lines decoded from the bytes by hand, local time once
// per day, values bound in place, bars and range in one transaction) against
// the literal road (split per line and field, each time read through a
// format string as local time, texts bound as Latin-1 copies, range written
// afterwards) in the same run; decode alone and decode + insert. Then the
// chart's read of one day of 1-minute bars while an import runs on the same
// connection (it waits on the connection lock): p50 and p99.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Sqlite3Client.h"
#include "Sqlite3Pub.h"

namespace {

const int kLines = 30000;

// A month of 1-minute bars: 30,000 lines from the 1st, 09:00 on.
const QByteArray& monthText()
{
    static const QByteArray text = [] {
        QByteArray out;
        const QDateTime first(QDate(2024, 2, 1), QTime(9, 0));
        for (int i = 0; i < kLines; ++i) {
            out += first.addSecs(60LL * i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1();
            out += QStringLiteral(",%1,%2,%3,%4,%5,0,0\n")
                       .arg(20000 + i % 97 + 0.25)
                       .arg(20001 + i % 89 + 0.5)
                       .arg(20010 + i % 83)
                       .arg(19990 + i % 79 + 0.75)
                       .arg(100 + i % 5000)
                       .toLatin1();
        }
        return out;
    }();
    return text;
}

// The literal road's decode: the text split into lines and fields, the time
// read through a format string as local time.
QVector<Bar> literalDecode(const QString& symbol, const QByteArray& bytes)
{
    QVector<Bar> bars;
    bars.reserve(32000);
    const QString text = QString::fromUtf8(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() != 8)
            continue;
        Bar b;
        b.symbol = symbol;
        b.timeText = f.at(0);
        const QDateTime t = QDateTime::fromString(f.at(0), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        b.time = t.isValid() ? quint32(t.toSecsSinceEpoch()) : 4294967295u;
        b.open = f.at(1).toDouble();
        b.close = f.at(2).toDouble();
        b.high = f.at(3).toDouble();
        b.low = f.at(4).toDouble();
        bool ok = false;
        const uint v = f.at(5).toUInt(&ok);
        b.volume = ok ? v : 0;
        bars.append(b);
    }
    return bars;
}

// The literal road's write: one transaction for the bars, texts as Latin-1
// copies, the range written after the commit.
bool literalWrite(CSqlite3Client& client, const QVector<Bar>& bars)
{
    sqlite3* db = client.connection();
    {
        CSqlite3DbLocker lock(db);
        if (!Sqlite3PubFun::beginFastTransaction(db))
            return false;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT OR REPLACE INTO kLine_Min1_data(symbol,high,low,open,close,volume,trade_datetime, "
                           "trade_datetime_str) VALUES (?,?,?,?,?,?,?,?);",
                           -1, &st, nullptr);
        for (const Bar& b : bars) {
            const QByteArray symbol = b.symbol.toLatin1();
            const QByteArray text = b.timeText.toLatin1();
            sqlite3_bind_text(st, 1, symbol.constData(), int(symbol.size()), SQLITE_STATIC);
            sqlite3_bind_double(st, 2, b.high);
            sqlite3_bind_double(st, 3, b.low);
            sqlite3_bind_double(st, 4, b.open);
            sqlite3_bind_double(st, 5, b.close);
            sqlite3_bind_int64(st, 6, b.volume);
            sqlite3_bind_int64(st, 7, b.time);
            sqlite3_bind_text(st, 8, text.constData(), int(text.size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr);
        sqlite3_finalize(st);
    }
    return client.writeKlineDataTime(1, bars.first().symbol, bars);
}

struct Store
{
    QTemporaryDir dir;
    CSqlite3Client client{dir.path()};
    QString file = dir.filePath(QStringLiteral("HSImain.txt"));
    Store()
    {
        client.setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(0, 0)); });
        client.initDB();
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(monthText());
    }
};

void BM_KlineDecode_Ours(benchmark::State& state)
{
    const QByteArray& text = monthText();
    for (auto _ : state) {
        QVector<CSqlite3Client::ImportRow> rows;
        rows.reserve(32000);
        CSqlite3Client::decodeKlineText(QStringLiteral("HSImain"), 1, text, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_KlineDecode_Literal(benchmark::State& state)
{
    const QByteArray& text = monthText();
    for (auto _ : state) {
        const QVector<Bar> bars = literalDecode(QStringLiteral("HSImain"), text);
        benchmark::DoNotOptimize(bars.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_KlineImport_Ours(benchmark::State& state)
{
    Store store;
    for (auto _ : state) {
        if (!store.client.writeKlineData(1, store.file, QStringLiteral("HSImain")))
            state.SkipWithError("import failed");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_KlineImport_Literal(benchmark::State& state)
{
    Store store;
    for (auto _ : state) {
        QFile f(store.file);
        f.open(QIODevice::ReadOnly);
        const QVector<Bar> bars = literalDecode(QStringLiteral("HSImain"), f.readAll());
        if (!literalWrite(store.client, bars))
            state.SkipWithError("import failed");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// One day of 1-minute bars read 300 times, alone (arg 0) or while another
// thread imports month archives on the same connection (arg 1).
void BM_KlineReadDay(benchmark::State& state)
{
    Store store;
    store.client.writeKlineData(1, store.file, QStringLiteral("HSImain"));
    const uint from = uint(QDateTime(QDate(2024, 2, 5), QTime(0, 0)).toSecsSinceEpoch());
    const uint to = from + 86399;
    std::atomic<bool> importing{state.range(0) == 1};
    std::thread importer([&] {
        while (importing.load())
            store.client.writeKlineData(1, store.file, QStringLiteral("HSImain"));
    });
    std::vector<double> us;
    for (auto _ : state) {
        us.clear();
        for (int i = 0; i < 300; ++i) {
            QVector<Bar> bars;
            const auto t0 = std::chrono::steady_clock::now();
            store.client.readkLineData(1, QStringLiteral("HSImain"), from, to, bars);
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            if (bars.size() != 1440)
                state.SkipWithError("wrong day");
        }
    }
    importing.store(false);
    importer.join();
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
}

} // namespace

BENCHMARK(BM_KlineDecode_Ours)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KlineDecode_Literal)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KlineImport_Ours)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_KlineImport_Literal)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_KlineReadDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
