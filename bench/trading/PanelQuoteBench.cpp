// The order-entry panel under 1,000 quote records of one symbol (ten levels
// a side), both pages built: microseconds per record with the events and
// paint each causes. "ours" is CSubTradeWidget::updateQuotation as it is
// (best-level texts and their style sheets set only when they change);
// "literal" also sets the best-level buttons' style sheets on every record,
// as a page that restyles per quote would. One run each, then the ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStandardPaths>

#include <cstdio>

#include "MarketRecords.h"
#include "NormalOrderWidget.h"
#include "RecordMetaTypes.h"
#include "SubTradeWidget.h"

namespace {

constexpr int kRecords = 1000;

QuotationDisplayData panelRecord(int i)
{
    QuotationDisplayData r;
    r.symbol = r.quoteSymbol = QStringLiteral("HSIZ6");
    r.exchange = QStringLiteral("HKFE");
    r.securityType = 2;
    r.lastPrice = QString::number(24150 + i % 7);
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
    return r;
}

market_quote::TradeDataItem panelTradeData()
{
    market_quote::TradeDataItem t;
    t.symbol = t.securityInfo.symbol = QStringLiteral("HSIZ6");
    t.securityInfo.exchange = QStringLiteral("HKFE");
    t.securityInfo.prod_type = 2;
    t.securityInfo.lot_size = 1;
    t.securityInfo.series = QStringLiteral("HSI");
    t.spreadTable.parse(QStringLiteral("100000,1"), 1e-9, -1);
    t.lastPrice = 24150;
    return t;
}

double runPanel(bool literal)
{
    CSubTradeWidget panel;
    panel.resize(430, 500);
    panel.show();
    panel.setSymbol(QStringLiteral("HSIZ6"));
    panel.updateTradeData(panel.viewId(), panelTradeData());
    QPushButton* buy1 = panel.normalPage()->buy1Button();
    QPushButton* sell1 = panel.normalPage()->sell1Button();
    for (int i = 0; i < 20; ++i) {
        panel.updateQuotation(panelRecord(i));
        QCoreApplication::processEvents();
    }
    const QString buySheet = buy1->styleSheet();
    const QString sellSheet = sell1->styleSheet();
    QVector<QuotationDisplayData> records;
    for (int i = 0; i < kRecords; ++i)
        records << panelRecord(i);
    QElapsedTimer clock;
    clock.start();
    for (const QuotationDisplayData& r : records) {
        panel.updateQuotation(r);
        if (literal) {
            buy1->setStyleSheet(buySheet);
            sell1->setStyleSheet(sellSheet);
        }
        QCoreApplication::processEvents();
    }
    return double(clock.nsecsElapsed()) / 1000.0 / kRecords;
}

double g_ours = 0;

void BM_PanelQuoteOurs(benchmark::State& state)
{
    for (auto _ : state)
        g_ours = runPanel(false);
    state.counters["us_per_record"] = g_ours;
}

void BM_PanelQuoteLiteral(benchmark::State& state)
{
    double literal = 0;
    for (auto _ : state)
        literal = runPanel(true);
    state.counters["us_per_record"] = literal;
    if (g_ours > 0)
        std::printf("order panel, both pages, 10 levels: %.1f us/record literal, %.1f ours, literal/ours %.2f\n",
                    literal, g_ours, literal / g_ours);
}

} // namespace

BENCHMARK(BM_PanelQuoteOurs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanelQuoteLiteral)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The chart widget's benchmark builds a web view.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    registerRecordMetaTypes();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
