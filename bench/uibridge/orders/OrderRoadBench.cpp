// The order road's GUI end under load.
// 1. A 10,000-order list for 10 observers: converted once and handed out as
//    one shared list through the order bridge, against converting the
//    gateway records and building a list per observer.
// 2. A tick of 20 order grids × 60 rows over a 10,000-order book through the
//    real grid model on its own thread: GUI-thread CPU time per tick and
//    query-to-page latency (p50, p99), against shipping each grid's whole
//    list to the GUI thread and cutting the window there.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "GatewayRecords.h"
#include "GridOrderDataModel.h"
#include "OrderConversion.h"
#include "OrderDataCenter.h"
#include "OrderDataModelControl.h"
#include "SecurityBaseInfoManage.h"
#include "UIOrderDataManage.h"

namespace {

constexpr int kOrders = 10000;
constexpr int kObservers = 10;
constexpr int kGrids = 20;
constexpr int kRowsShown = 60;
constexpr int kTicks = 200;

using OrderList = QList<UIShowStruct::STOrderData>;
using Page = QMap<int, UIShowStruct::STGridOrderData>;

// Counts only the calling thread, so work done by the model's worker thread does not show up in
// the GUI-thread figure.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Takes the vector by value because it sorts it. The index is rounded down with no interpolation:
// three values at 0.5 give index 1, and 4000 values at 0.99 give index 3959. An empty vector gives
// 0.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[size_t(p * double(v.size() - 1))];
}

// The book is the same on each call, with prices, sizes and types derived from the index. Symbol
// and exchange have to match the security that main registers, and account "A" is the one the
// observers subscribe to.
std::vector<STOrderItem> gatewayBook()
{
    std::vector<STOrderItem> items;
    for (int i = 0; i < kOrders; ++i) {
        STOrderItem o;
        o.account = "A";
        o.orderNo = QString::number(1000000 + i);
        o.symbol = "00700";
        o.exchange = "HKEX";
        o.orderType = i % 2;
        o.quantity = 100 * (1 + i % 13);
        o.price = 300 + (i % 97) * 0.2;
        o.status = 2;
        o.datetimeCreated = QStringLiteral("2026-12-14 09:%1:%2").arg(30 + i / 3600 % 30).arg(i % 60, 2, 10, QChar('0'));
        o.datetimeModified = o.datetimeCreated;
        items.push_back(o);
    }
    return items;
}

// Summing the quantities makes each observer walk the entire list, so both roads pay for reading
// as well as for delivery. The per-observer road calls read directly, without the manager.
struct ReadingObserver : IThatDayOrderDataObserver
{
    double sum = 0;
    void read(const OrderList& orders)
    {
        for (const auto& o : orders)
            sum += o.quantity;
    }
    void onDistributionOrderData(const OrderList& orders) override { read(orders); }
    void onDistributionTransData(const OrderList&) override {}
    void onPushOrderData(const UIShowStruct::STOrderData&) override {}
    void onPushTransData(const UIShowStruct::STOrderData&) override {}
};

void distributionBench()
{
    const std::vector<STOrderItem> items = gatewayBook();
    COrderConversion conversion;
    COrderDataCenter centre;
    CUIOrderDataManage manage;
    manage.init(&centre);
    // The vector gets its full size here and is not resized afterwards, because the manager is
    // handed pointers to its elements.
    std::vector<ReadingObserver> observers(kObservers);
    for (auto& o : observers)
        manage.subscribeThatDayOrder({"A"}, &o);

    std::vector<double> ours, copies;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        OrderList list;
        list.reserve(kOrders);
        // Conversion is inside the timed part: this road converts 10,000 records once per round,
        // while the loop over observers below converts them ten times, 100,000 in all.
        for (const auto& item : items)
            list.append(conversion.decodingOrder(item));
        // The slot is called directly instead of through a signal, so no event loop turn is part
        // of this figure.
        manage.outDistributionOrderDataSlot(QVariant::fromValue(list));
        ours.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        for (auto& o : observers) {
            OrderList own;
            own.reserve(kOrders);
            for (const auto& item : items)
                own.append(conversion.decodingOrder(item));
            o.read(own);
        }
        copies.push_back(t.nsecsElapsed() / 1e6);
    }
    // With three rounds the 0.5 percentile is the middle value, so one slow round does not decide
    // the result.
    const double a = percentile(ours, 0.5);
    const double b = percentile(copies, 0.5);
    std::printf("list of %d orders to %d observers: shared %.1f ms, per-observer conversion and copy %.1f ms "
                "(%.1fx)\n",
                kOrders, kObservers, a, b, b / a);
}

// Stands in for one visible grid. It tells the manager which rows it wants and stamps the moment a
// page arrives, using the clock shared by all grids so that stamps and tick starts can be
// compared.
struct PageGrid : UiGridOrderDataCallback
{
    int first = 0;
    // Minus one means no page yet in this tick; it is below any start time, which is what the wait
    // in runTicks relies on.
    qint64 arrivedNs = -1;
    QElapsedTimer* clock = nullptr;
    long long rows = 0;
    void updateOrderData(const Page& page) override
    {
        arrivedNs = clock->nsecsElapsed();
        rows += page.size();
    }
    void updateOrderTotalRow(int) override {}
    void updateTransData(const QMap<int, UIShowStruct::STGridTransData>&) override {}
    void updateTransTotalRow(int) override {}
    void getOrderQueryRange(int& f, int& l) override
    {
        f = first;
        // One row more than is shown is requested: a grid starting at 400 gives 400 and 461.
        // WholeListClient::onList cuts its window with the same sum, so the two must be changed
        // together.
        l = first + kRowsShown + 1;
    }
    void getTransQueryRange(int& f, int& l) override { f = l = 0; }
};

// The whole-list road: the model's worker hands a grid's full row list to the
// GUI thread, which cuts the window out of it.
class WholeListServer : public QObject
{
    Q_OBJECT
public:
    explicit WholeListServer(GridOrderDataModel* model) : m_model(model) {}
public slots:
    // Runs on the worker thread, because the server is moved to the thread the model lives on; the
    // model is therefore not called from two threads at once. The list travels back inside a
    // QVariant, and the signal is queued to the GUI thread.
    void serve(QString viewId) { emit listReady(viewId, QVariant::fromValue(m_model->getGridOrderList(viewId))); }
signals:
    void listReady(QString viewId, QVariant rows);

private:
    // Not owned: gridTickBench deletes model and server separately when the worker finishes.
    GridOrderDataModel* m_model;
};

class WholeListClient : public QObject
{
    Q_OBJECT
public:
    QMap<QString, PageGrid*> grids;
signals:
    void request(QString viewId);
public slots:
    // Runs on the GUI thread, so unpacking the list and cutting the window count towards its CPU
    // time. Each requested id must be present in grids, as the pointer is used unchecked.
    void onList(QString viewId, QVariant rows)
    {
        PageGrid* grid = grids.value(viewId);
        const auto list = rows.value<QList<UIShowStruct::STGridOrderData>>();
        Page page;
        // The upper bound is exclusive and capped at the list's size. A grid starting at 7600
        // takes rows 7600 to 7660, 61 in all; a start beyond the end gives an empty page, which
        // still marks the grid as answered.
        for (int i = grid->first; i < qMin(grid->first + kRowsShown + 1, int(list.size())); ++i)
            page.insert(i, list.at(i));
        grid->updateOrderData(page);
    }
};

struct TickFigures
{
    double cpuMs = 0;
    double p50 = 0;
    double p99 = 0;
};

// Runs one tick at a time: it calls tick, then handles events until each grid has a page stamped
// at or after the start. The next tick begins only then, so ticks never overlap. Each tick must
// lead to a page for each grid, or the wait does not end.
template <class Tick>
TickFigures runTicks(int ticks, std::vector<PageGrid>& grids, QElapsedTimer& clock, Tick tick)
{
    std::vector<double> cpu, latency;
    for (int n = 0; n < ticks; ++n) {
        for (auto& g : grids)
            g.arrivedNs = -1;
        // Both readings are taken before tick is called, so sending the queries is part of the CPU
        // time and of the latency.
        const double c0 = threadCpuMs();
        const qint64 start = clock.nsecsElapsed();
        tick();
        bool done = false;
        while (!done) {
            // This call does not sleep when the queue is empty, so the polling while the worker is
            // busy is included in the CPU figure of both roads.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            done = std::all_of(grids.begin(), grids.end(), [&](const PageGrid& g) { return g.arrivedNs >= start; });
        }
        cpu.push_back(threadCpuMs() - c0);
        for (const auto& g : grids)
            latency.push_back((g.arrivedNs - start) / 1e6);
    }
    // CPU has one sample per tick, latency one per grid and tick: 200 ticks of 20 grids give 4000
    // latencies.
    return {percentile(cpu, 0.5), percentile(latency, 0.5), percentile(latency, 0.99)};
}

void gridTickBench()
{
    const std::vector<STOrderItem> items = gatewayBook();
    COrderConversion conversion;
    // The model reads this table by reference from the worker thread without a lock. That holds
    // because it is filled before the worker starts, is not changed afterwards, and outlives the
    // thread, which is joined at the end of this function.
    ThatDayTable table;
    for (const auto& item : items)
        table["A"].append(conversion.decodingOrder(item));
    ThatDayTable trades;

    QThread worker;
    auto* model = new GridOrderDataModel([&table]() -> const ThatDayTable& { return table; },
                                         [&trades]() -> const ThatDayTable& { return trades; });
    // An object with a parent cannot be moved to another thread, so model and server are created
    // without one and freed through deleteLater when the thread finishes.
    model->moveToThread(&worker);
    auto* server = new WholeListServer(model);
    server->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, model, &QObject::deleteLater);
    QObject::connect(&worker, &QThread::finished, server, &QObject::deleteLater);
    COrderDataModelControl* hub = COrderDataModelControl::instance();
    // The model now lives on the worker thread, so this connection is queued and the query slot
    // runs there, not in the GUI thread.
    QObject::connect(hub, &COrderDataModelControl::queryOmsOrderDataSignal, model,
                     &GridOrderDataModel::queryOmsOrderDataSlot);
    worker.start();

    COrderDataCenter centre;
    CUIOrderDataManage manage;
    manage.init(&centre);
    QElapsedTimer clock;
    clock.start();
    std::vector<PageGrid> grids(kGrids);
    WholeListClient client;
    for (int i = 0; i < kGrids; ++i) {
        // Windows start 400 rows apart, from 0 to 7600, so they do not overlap and the last one
        // still ends well inside the 10,000 orders.
        grids[size_t(i)].first = i * 400;
        grids[size_t(i)].clock = &clock;
        const QString id = QStringLiteral("gridOrder%1").arg(i, 2, 10, QChar('0'));
        manage.addGridOrderCallback(id, &grids[size_t(i)]);
        client.grids.insert(id, &grids[size_t(i)]);
    }
    QObject::connect(&client, &WholeListClient::request, server, &WholeListServer::serve);
    QObject::connect(server, &WholeListServer::listReady, &client, &WholeListClient::onList);

    const TickFigures paged = runTicks(kTicks, grids, clock, [&] { manage.queryOrderDataSlot(); });
    // The whole-list road gets a quarter of the ticks, 50 instead of 200, so its p99 rests on 1000
    // latencies instead of 4000.
    const TickFigures whole = runTicks(kTicks / 4, grids, clock, [&] {
        for (auto it = client.grids.constBegin(); it != client.grids.constEnd(); ++it)
            emit client.request(it.key());
    });
    std::printf("tick of %d grids x %d rows over %d orders (GUI-thread CPU per tick, query-to-page p50/p99):\n"
                "  paged windows:  %.2f ms, %.2f / %.2f ms\n"
                "  whole lists:    %.2f ms, %.2f / %.2f ms\n"
                "  ratio (whole/paged): CPU %.1fx, p50 %.1fx, p99 %.1fx\n",
                kGrids, kRowsShown, kOrders, paged.cpuMs, paged.p50, paged.p99, whole.cpuMs, whole.p50, whole.p99,
                whole.cpuMs / paged.cpuMs, whole.p50 / paged.p50, whole.p99 / paged.p99);
    // The ids are built exactly as at registration (grid 7 is gridOrder07), and the callbacks are
    // taken out while the grids they point to still exist.
    for (int i = 0; i < kGrids; ++i)
        manage.removeGridOrderCallback(QStringLiteral("gridOrder%1").arg(i, 2, 10, QChar('0')));
    // A QThread must not be destroyed while running, so the loop is told to quit and then joined
    // before the locals go out of scope.
    worker.quit();
    worker.wait();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A known, ready security: the conversion then asks no data centre.
    market_quote::SecurityInfo info;
    info.symbol = "00700";
    info.exchange = "HKEX";
    info.is_product_master_init = true;
    info.is_quote_init = true;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    distributionBench();
    gridTickBench();
    return 0;
}

#include "OrderRoadBench.moc"
