// Twenty quote views as the 250 ms polling feeds them: GUI-thread
// milliseconds per second of quotes (four records per view per second, each
// followed by its events and paint), in panel mode F and in mode B with and
// without broker queues, so the share of the broker tables shows.
//   bench_infoviews
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <cstdio>
#include <memory>
#include <vector>

#include "BaseConfig.h"
#include "LoginDataManager.h"
#include "MiniQuotView.h"
#include "RecordMetaTypes.h"
#include "SymbolMsg.h"
#include "UiMarketDataManage.h"

namespace {

constexpr int kViews = 20;
// Seconds of quotes simulated, not waited for: the rounds run back to back, and the elapsed time
// is divided by this.
constexpr int kSeconds = 5;

// Builds the i-th sample quote. The texts depend on i, so neighbouring records differ and the
// views get changed values. For i = 1 the last price is 350.2 and the best bid 350.2; for i = 0
// both are 350.0.
QuotationDisplayData record(int i, bool brokers)
{
    QuotationDisplayData r;
    r.symbol = QStringLiteral("00700");
    r.name = QStringLiteral("TENCENT");
    r.securityType = 1;
    r.lastPrice = QString::number(350 + (i % 9) * 0.2, 'f', 1);
    r.change = QStringLiteral("+1.2");
    r.changeRate = QStringLiteral("+0.34%");
    r.lastTrend = i % 2 ? QStringLiteral("up") : QStringLiteral("down");
    r.lastColor = QColor(i % 2 ? QStringLiteral("#18B894") : QStringLiteral("#E24C65"));
    for (int level = 0; level < 10; ++level) {
        LevelRow bid;
        bid.price = QString::number(350 - level * 0.2 + (i % 3) * 0.2, 'f', 1);
        bid.volume = QString::number(1000 + (i + level) % 70 * 100);
        bid.orders = QStringLiteral("(%1)").arg(1 + level);
        r.bidLevels << bid;
        // The ask keeps the bid's volume and order count; only its price is replaced.
        LevelRow ask = bid;
        ask.price = QString::number(350.2 + level * 0.2, 'f', 1);
        r.askLevels << ask;
    }
    if (brokers) {
        for (int k = 0; k < 40; ++k) {
            BrokerRow b;
            b.broker = QString::number(1000 + (k * 7 + i) % 900);
            b.name = QStringLiteral("Broker %1").arg(k);
            b.shortName = b.name;
            r.bidBrokers << b;
            r.askBrokers << b;
        }
    }
    // Keys 0 to 43 each get a value that cycles with i: key 10 reads 110, 111, 112, then 110
    // again.
    for (int key = 0; key < 44; ++key)
        r.fieldMap.insert(key, QString::number(100 + key + i % 3));
    return r;
}

// Returns the GUI-thread milliseconds spent per simulated second. The manager is declared before
// the views that hold its address, so it is destroyed after them.
double msPerSecond(const char* mode, bool brokers)
{
    UiMarketDataManage manager;
    std::vector<std::unique_ptr<miniQuotView>> views;
    for (int v = 0; v < kViews; ++v) {
        auto view = std::make_unique<miniQuotView>(nullptr, &manager);
        view->init(QLatin1String(mode));
        view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("00700"), 0}));
        view->show();
        views.push_back(std::move(view));
    }
    QVector<QuotationDisplayData> records;
    for (int i = 0; i < 16; ++i)
        records << record(i, brokers);
    for (auto& view : views)
        view->updateQuotationData(records[0]);
    // The first showing, layout and paint happen here, before the clock starts.
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    // Twenty rounds, four per simulated second. The 16 records wrap, so round 16 shows record 0
    // again.
    for (int tick = 0; tick < kSeconds * 4; ++tick) {
        for (auto& view : views)
            view->updateQuotationData(records[tick % records.size()]);
        // Repaints posted by the updates run here, so their cost is inside the timing.
        QCoreApplication::processEvents();
    }
    // Nanoseconds to milliseconds, then per second: 150,000,000 ns over 5 s gives 30 ms/s.
    return double(clock.nsecsElapsed()) / 1e6 / kSeconds;
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform plugin when constructed. A value
    // already set wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    registerRecordMetaTypes();
    BaseConfig::instance()->setApplicationDir(QStringLiteral(TERMINAL_SOURCE_DIR "/resources"));
    BaseConfig::instance()->setViewParamProvider([](int id) { return id == 5 ? 0 : CLoginDataManager::instance()->getViewParam(id); });
    const double f = msPerSecond("F", false);
    const double b = msPerSecond("B", true);
    const double bNone = msPerSecond("B", false);
    // The brokers' share is the part of mode B's time that goes when the queues are empty: 40
    // against 30 ms/s prints 25%.
    std::printf("20 quote views, 4 records/s each: mode F %.1f ms/s, mode B %.1f ms/s (%.1f without broker queues; "
                "brokers %.0f%%)\n",
                f, b, bNone, b > 0 ? 100.0 * (b - bNone) / b : 0.0);
    return 0;
}
