#pragma once
// What the quote page benchmarks share: the stores filled with futures and
// stocks, the running market centre, the GUI thread's CPU clock, a paint
// counter, a table shown over a model, and the results table printed with
// the ratios at the end.
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QMap>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "CommonTableView.h"
#include "MarketDataCenter.h"
#include "MarketRecords.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

namespace qpbench {

constexpr int kFutures = 500;
constexpr int kStocks = 500;

inline QString futureOf(int i)
{
    return QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0'));
}

inline QString stockOf(int i)
{
    return QString::number(i + 1).rightJustified(5, QLatin1Char('0'));
}

inline double threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// A quote as the feed brings it; `tick` moves every price.
inline market_quote::BaseQuotData quoteOf(const QString& symbol, int securityType, double previousClose, int tick)
{
    const double last = previousClose + double(tick % 21 - 10);
    market_quote::BaseQuotData q;
    q.symbol = symbol;
    q.securityType = securityType;
    q.lastPrice = last;
    q.previousClose = previousClose;
    q.change = last - previousClose;
    q.changeRatio = q.change / previousClose;
    q.hasPrice = q.hasChange = true;
    q.highPrice = previousClose + 10;
    q.lowPrice = previousClose - 10;
    q.definitionPrice = previousClose + 1;
    q.volume = 1000 + tick;
    q.openInterest = 500 + tick % 100;
    q.levelQuot.bidLevels = {{last - 1, 5 + tick % 50, 1}};
    q.levelQuot.askLevels = {{last + 1, 7 + tick % 40, 1}};
    return q;
}

// One single-leg security into the stores, with its spread table and its
// series entry (a stock's series name stays empty).
inline std::shared_ptr<ProducMaster::SeriesBaseInfo> addSecurity(SecurityBaseInfoManage* store,
                                                                  market_quote::SecurityInfo s)
{
    s.leg_count = 1;
    store->updateSecurityInfo(s);
    CSpreadTableManage::instance()->initSpreadTable(s, CSpreadTableManage::LiveData);
    auto series = std::make_shared<ProducMaster::SeriesBaseInfo>();
    series->localSymbol = s.symbol;
    series->series = s.series;
    series->exchangeID = s.exchange;
    series->currency = QStringLiteral("HKD");
    store->setSeriesBaseInfo(s.symbol, series);
    return series;
}

inline void fillStores()
{
    SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
    store->clear();
    CSpreadTableManage::instance()->clear();
    CSpreadTableManage::instance()->setSpreadTableMap(
        {{QStringLiteral("F"), QStringLiteral("100000,1")}, {QStringLiteral("S"), QStringLiteral("100000,0.01")}});
    QMap<QString, SecurityBaseInfoManage::FuturesPtr> futures;
    auto f = std::make_shared<ProducMaster::SupportedFuturesInfo>();
    f->series = QStringLiteral("HSI");
    futures.insert(f->series, f);
    for (int i = 0; i < kFutures; ++i) {
        market_quote::SecurityInfo s;
        s.symbol = futureOf(i);
        s.exchange = QStringLiteral("HKFE");
        s.series = QStringLiteral("HSI");
        s.prod_type = 2;
        s.spread_code = QStringLiteral("F");
        s.eng_name = s.symbol + QStringLiteral(" future");
        addSecurity(store, s);
    }
    store->setSupportedFuturesInfo(futures);
    SecurityBaseInfoManage::SecuritiesLists lists;
    for (int i = 0; i < kStocks; ++i) {
        market_quote::SecurityInfo s;
        s.symbol = stockOf(i);
        s.exchange = QStringLiteral("SEHK");
        s.prod_type = 1;
        s.spread_code = QStringLiteral("S");
        s.eng_name = s.symbol + QStringLiteral(" Holdings");
        lists[1].append(addSecurity(store, s));
    }
    store->updateSecuritiesList(lists);
}

inline void clearStores()
{
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
}

inline void onCentre(MarketDataCenter* c, const std::function<void()>& fn)
{
    QMetaObject::invokeMethod(c, fn, Qt::BlockingQueuedConnection);
}

// Runs the GUI event loop until the condition holds or the time is up.
inline bool pumpUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

inline double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Counts the paint events of the widget it filters.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A common table over `model` filling `window` edge to edge, with the list
// pages' row height (27) and column width (94); the caller sizes and shows.
inline CCommonTableView* tableWindow(QWidget& window, QAbstractItemModel* model)
{
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* table = new CCommonTableView(&window);
    table->verticalHeader()->setDefaultSectionSize(27);
    table->horizontalHeader()->setDefaultSectionSize(94);
    table->setModel(model);
    layout->addWidget(table);
    return table;
}

// One row of the closing table.
struct Figures
{
    double cpuPercent = 0;   // GUI-thread CPU time per wall second
    double paintsPerSecond = 0;
    double worstLateMs = 0;  // the probe timer's worst lateness
    double applied = 0;      // updates the GUI thread took in during the run
    double sent = 0;
    // Theme switch: signals, median time of the signalling, and of it up
    // to the repainted viewport.
    double signalCount = 0;
    double signalMs = 0;
    double toPaintMs = 0;
};

QMap<QString, Figures>& results();
void printResults();

} // namespace qpbench
