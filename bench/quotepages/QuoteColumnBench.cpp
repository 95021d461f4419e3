// The quote column under 1,000 records of one symbol: microseconds per
// record, with the events and paint each record causes. "ours" restyles
// the header's price line only when its look changes; "literal" sets the
// style sheets and re-polishes the arrow on every record (the test-only
// switch). Both run in the same process on the same records, a Hong Kong
// stock (book, brokers) and a future (book, contract table).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "Ccustomtradelist.h"
#include "QuotViewBase.h"
#include "StatisticsView.h"
#include "UIPositionDataManage.h"
#include "UiMarketDataManage.h"

namespace {

constexpr int kRecords = 1000;

QuotationDisplayData columnRecord(bool future, int i)
{
    QuotationDisplayData r;
    r.symbol = r.quoteSymbol = future ? QStringLiteral("HSIZ6") : QStringLiteral("00700");
    r.exchange = future ? QStringLiteral("HKFE") : QStringLiteral("SEHK");
    r.securityType = future ? 2 : 1;
    r.name = r.symbol + QStringLiteral(" name");
    // The price moves a little, its direction stays: the look of the price
    // line does not change from record to record.
    r.lastPrice = QString::number(24150 + i % 7);
    r.change = QStringLiteral("+%1").arg(35 + i % 7);
    r.changeRate = QStringLiteral("+0.15%");
    r.lastTrend = QStringLiteral("up");
    r.lastColor = QColor(QStringLiteral("#18B894"));
    r.settlementKind = 1;
    r.tradingHours = QStringLiteral("09:15-12:00,13:00-16:30,17:15-03:00");
    for (int level = 0; level < 10; ++level) {
        LevelRow bid;
        bid.price = QString::number(24149 + i % 7 - level);
        bid.volume = QString::number(10 + (i + level) % 50);
        bid.orders = QStringLiteral("(%1)").arg(1 + level);
        r.bidLevels << bid;
        LevelRow ask = bid;
        ask.price = QString::number(24151 + i % 7 + level);
        r.askLevels << ask;
    }
    if (!future) {
        r.bidBrokers = {{QStringLiteral("1799"), QStringLiteral("Harbour Securities"), QStringLiteral("Harbour")}};
        r.askBrokers = {{QStringLiteral("6998"), QStringLiteral("Kowloon Capital"), QStringLiteral("Kowloon")}};
    }
    for (int key = 0; key < 44; ++key)
        r.fieldMap.insert(key, QString::number(100 + key + i % 3));
    return r;
}

struct PerRecord
{
    double withPaint = 0; // each record followed by its events and paint
    double alone = 0;     // the records back to back, events once at the end
};

PerRecord runColumn(bool literal, bool future)
{
    CStatisticsView::registerCreator();
    UiMarketDataManage manager;
    CUIPositionDataManage positions;
    PerRecord perRecord;
    {
        Ccustomtradelist column(nullptr, &manager, &positions);
        QuotViewBase::setRestyleEveryRecord(literal);
        column.resize(262, 1000);
        column.show();
        const QString symbol = future ? QStringLiteral("HSIZ6") : QStringLiteral("00700");
        column.setSymbol(symbol);
        // Warm up: the first records lay the column out.
        for (int i = 0; i < 20; ++i) {
            column.updateQuotationData(columnRecord(future, i));
            QCoreApplication::processEvents();
        }
        QVector<QuotationDisplayData> records;
        for (int i = 0; i < kRecords; ++i)
            records << columnRecord(future, i);
        QElapsedTimer clock;
        clock.start();
        for (const QuotationDisplayData& r : records) {
            column.updateQuotationData(r);
            QCoreApplication::processEvents();
        }
        perRecord.withPaint = double(clock.nsecsElapsed()) / 1000.0 / kRecords;
        clock.restart();
        for (const QuotationDisplayData& r : records)
            column.updateQuotationData(r);
        perRecord.alone = double(clock.nsecsElapsed()) / 1000.0 / kRecords;
        QCoreApplication::processEvents();
        column.hide();
    }
    QuotViewBase::setRestyleEveryRecord(false);
    setStatisticsViewCreator({});
    return perRecord;
}

QMap<QString, PerRecord>& figures()
{
    static QMap<QString, PerRecord> f;
    return f;
}

void record(benchmark::State& state, const QString& name, bool literal, bool future)
{
    PerRecord us;
    for (auto _ : state)
        us = runColumn(literal, future);
    state.counters["us_per_record"] = us.withPaint;
    state.counters["us_per_record_alone"] = us.alone;
    figures().insert(name, us);
    const QString other = literal ? QString(name).replace(QLatin1String("literal"), QLatin1String("ours"))
                                  : QString(name).replace(QLatin1String("ours"), QLatin1String("literal"));
    if (literal && figures().contains(other)) {
        const PerRecord ours = figures()[other];
        std::printf("quote column %s, with paint: %.1f us/record literal, %.1f ours, literal/ours %.2f\n",
                    future ? "future" : "HK stock", us.withPaint, ours.withPaint, us.withPaint / ours.withPaint);
        std::printf("quote column %s, records alone: %.1f us/record literal, %.1f ours, literal/ours %.2f\n",
                    future ? "future" : "HK stock", us.alone, ours.alone, us.alone / ours.alone);
    }
}

void BM_QuoteColumnStockOurs(benchmark::State& state)
{
    record(state, QStringLiteral("stock ours"), false, false);
}
void BM_QuoteColumnStockLiteral(benchmark::State& state)
{
    record(state, QStringLiteral("stock literal"), true, false);
}
void BM_QuoteColumnFutureOurs(benchmark::State& state)
{
    record(state, QStringLiteral("future ours"), false, true);
}
void BM_QuoteColumnFutureLiteral(benchmark::State& state)
{
    record(state, QStringLiteral("future literal"), true, true);
}

} // namespace

BENCHMARK(BM_QuoteColumnStockOurs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuoteColumnStockLiteral)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuoteColumnFutureOurs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuoteColumnFutureLiteral)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
