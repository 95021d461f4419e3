// Quote panels A and L fed one symbol's records back to back, as the quote
// mini view does four times a second, under the dark theme's style sheet.
//   ours     a style sheet is set only when its text changes and the price
//            arrow is re-polished only when its "price" or "quotecolor"
//            property changed since the last polish;
//   literal  the sheets set and the arrow re-polished on every record (the
//            panels' test-only switch).
// Reports microseconds per record for the call alone and with the events it
// causes (style, layout, paint) processed.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <functional>
#include <memory>

#include "QuotView.h"
#include "QuotViewBase.h"
#include "QuotViewL.h"
#include "UiData.h"

namespace {

QuotationDisplayData record(int i)
{
    QuotationDisplayData r;
    r.symbol = r.quoteSymbol = QStringLiteral("00700");
    r.exchange = QStringLiteral("SEHK");
    r.securityType = 1;
    // The price walks; the direction against the previous close changes now
    // and then, as in a real session.
    const double last = 350.0 + (i % 40) * 0.2;
    r.lastPrice = QString::number(last, 'f', 2);
    r.lastTrend = (i / 200) % 2 ? QStringLiteral("down") : QStringLiteral("up");
    r.change = QString::number(last - 349.0, 'f', 2);
    r.changeRate = QString::number((last - 349.0) / 3.49, 'f', 2) + QLatin1Char('%');
    r.lastColor = QColor(r.lastTrend == QLatin1String("up") ? "#18B894" : "#E24C65");
    r.high = QStringLiteral("358.00");
    r.low = QStringLiteral("347.20");
    r.open = QStringLiteral("348.00");
    r.preClose = QStringLiteral("349.00");
    r.volume = QString::number(1250000 + i * 100);
    r.turnover = QStringLiteral("4.41B");
    r.highColor = r.openColor = QColor("#18B894");
    r.lowColor = QColor("#E24C65");
    for (int k = 0; k < 10; ++k) {
        LevelRow bid;
        bid.price = QString::number(last - 0.2 * k, 'f', 2);
        bid.volume = QString::number(1000 * (k + 1) + i % 7);
        bid.orders = QStringLiteral("(%1)").arg(k + 1);
        LevelRow ask = bid;
        ask.price = QString::number(last + 0.2 * (k + 1), 'f', 2);
        r.bidLevels.append(bid);
        r.askLevels.append(ask);
    }
    for (int k = 0; k < 8; ++k) {
        r.bidBrokers.append({QString::number(1000 + (k + i) % 20), QString(), QString()});
        r.askBrokers.append({QString::number(2000 + (k + i) % 20), QString(), QString()});
    }
    return r;
}

struct Result
{
    double callUs = 0;
    double withEventsUs = 0;
};

Result run(QWidget* panel, QuotViewBase* base, int records, bool literal)
{
    QuotViewBase::setRestyleEveryRecord(literal);
    std::vector<QuotationDisplayData> data;
    for (int i = 0; i < records; ++i)
        data.push_back(record(i));
    base->setQuotationData(data.front());
    QApplication::processEvents();
    Result r;
    QElapsedTimer t;
    qint64 callNs = 0;
    t.start();
    for (const QuotationDisplayData& d : data) {
        QElapsedTimer c;
        c.start();
        base->setQuotationData(d);
        callNs += c.nsecsElapsed();
        QApplication::processEvents();
    }
    r.withEventsUs = t.nsecsElapsed() / 1000.0 / records;
    r.callUs = callNs / 1000.0 / records;
    QuotViewBase::setRestyleEveryRecord(false);
    Q_UNUSED(panel);
    return r;
}

void report(const char* name, const std::function<std::unique_ptr<QWidget>()>& make, int records)
{
    Result best[2];
    for (int literal = 0; literal < 2; ++literal) {
        best[literal] = {1e12, 1e12};
        // Interleaved rounds; the best round counts (least disturbed by the
        // other programs on the machine).
        for (int round = 0; round < 3; ++round) {
            std::unique_ptr<QWidget> w = make();
            w->show();
            QApplication::processEvents();
            const Result r = run(w.get(), dynamic_cast<QuotViewBase*>(w.get()), records, literal);
            best[literal].callUs = std::min(best[literal].callUs, r.callUs);
            best[literal].withEventsUs = std::min(best[literal].withEventsUs, r.withEventsUs);
        }
    }
    std::printf("panel %s, %d same-symbol records: call %.1f us (literal %.1f, %.2fx), with events %.1f us "
                "(literal %.1f, %.2fx)\n",
                name, records, best[0].callUs, best[1].callUs, best[1].callUs / best[0].callUs,
                best[0].withEventsUs, best[1].withEventsUs, best[1].withEventsUs / best[0].withEventsUs);
}

} // namespace

int runPanelBench(int records)
{
    QFile sheet(QApplication::applicationDirPath() + QStringLiteral("/../../../resources/themes/dark_thm.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    else
        std::printf("(dark style sheet not found: running without it)\n");
    report("A", [] {
        auto w = std::make_unique<QuotView>();
        w->resize(560, 395);
        return std::unique_ptr<QWidget>(std::move(w));
    }, records);
    report("L", [] {
        auto w = std::make_unique<QuotViewL>();
        w->resize(425, 440);
        return std::unique_ptr<QWidget>(std::move(w));
    }, records);
    qApp->setStyleSheet(QString());
    return 0;
}
