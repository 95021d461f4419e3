// The one-click ladder under a fast market: 10+10 levels random-walking with
// 20 own orders, over books that span 20, 1,000 and 100,000 ticks and over
// the stepped stock table. Three ways to keep the rows:
//   ours     LevelQuoteViewC: rows merged by recorded price;
//   literal  a walk over every tick from the top to the bottom price (with a
//            guard against a zero tick) that reads each row's price back
//            from its text;
//   naive    clear the table and insert every row again.
// Each runs in a shown widget; an update counts with its events and the
// paint it asked for (a ladder that announces only the rows that changed
// repaints only those). Reports updates per second back to back (wall
// clock), then in the GUI thread's CPU time, which a busy machine disturbs
// far less: milliseconds per update, the update alone, and the milliseconds
// per second that 50 and 200 updates a second would cost; the table pixels
// painted per update; and how many times the full rebuild (naive) costs ours.
// BENCH_ONLY_OURS skips the other two; BENCH_SCENARIO runs one book.
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTableView>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "CommonToolTip.h"
#include "LevelQuoteViewC.h"
#include "UiData.h"
#include "ValueFormat.h"

namespace {

struct Book
{
    market_quote::LevelQuot quote;
};

// 10 asks and 10 bids around a random-walking middle; the 20 levels are
// spread so the book spans `span` ticks. Fast: every update moves the middle
// and every volume. Calm: an update changes one level's volume only.
class Market
{
public:
    Market(const CSpreadTable& table, double middle, double tick, int span, bool calm)
        : m_table(table), m_middle(middle), m_tick(tick), m_gap(std::max(1, span / 20)), m_calm(calm)
    {
    }
    market_quote::LevelQuot next()
    {
        if (m_calm && !m_last.askLevels.isEmpty()) {
            QVector<market_quote::LevelItem>& side = m_random.bounded(2) ? m_last.askLevels : m_last.bidLevels;
            side[m_random.bounded(int(side.size()))].volume = int(m_random.bounded(1, 5000));
            return m_last;
        }
        m_middle += m_tick * (m_random.bounded(3) - 1);
        market_quote::LevelQuot q;
        q.symbol = QStringLiteral("BENCH");
        q.lastPrice = m_middle;
        q.previousClose = m_middle;
        for (int i = 0; i < 10; ++i) {
            const double ask = m_table.adjustToValidPrice(m_middle + m_tick * (1 + i * m_gap), 1);
            const double bid = m_table.adjustToValidPrice(m_middle - m_tick * (i * m_gap), 1);
            q.askLevels.append({ask, int(m_random.bounded(1, 5000)), 1});
            q.bidLevels.append({bid, int(m_random.bounded(1, 5000)), 1});
        }
        m_last = q;
        return q;
    }
    double middle() const { return m_middle; }

private:
    CSpreadTable m_table;
    double m_middle;
    double m_tick;
    int m_gap;
    bool m_calm;
    market_quote::LevelQuot m_last;
    QRandomGenerator m_random{42};
};

// The literal and naive ladders: the same table, model, colours and order
// cells as ours; only the way rows are kept differs.
class ReferenceLadder : public QWidget
{
public:
    ReferenceLadder(const CSpreadTable& table, bool naive)
        : m_table(table), m_naive(naive)
    {
        resize(413, 250);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new QTableView(this);
        layout->addWidget(m_view);
        m_model = new QStandardItemModel(0, 5, this);
        m_view->setModel(m_model);
        // The same table set-up and price tip as the ladder itself.
        m_model->setHorizontalHeaderLabels({QStringLiteral("buy(0)"), QStringLiteral("XB"), QStringLiteral("Price"),
                                            QStringLiteral("XS"), QStringLiteral("sell(0)")});
        m_view->verticalHeader()->hide();
        m_view->verticalHeader()->setDefaultSectionSize(25);
        m_view->horizontalHeader()->setMinimumSectionSize(40);
        m_view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        m_view->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
        for (int c = 1; c <= 3; ++c)
            m_view->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        m_tip = new CCommonToolTip(this);
        m_tip->setArrowDirection(2);
        m_tip->setGeometry(95, 15, 100, 60);
        m_tip->show();
    }
    void setOrders(const QMap<QString, int>& orders, int buy, int sell)
    {
        m_orders = orders;
        m_buy = buy;
        m_sell = sell;
    }

    void update(const market_quote::LevelQuot& q)
    {
        m_previousClose = q.previousClose;
        m_tip->setText(QStringLiteral("Price\n%1").arg(key(q.lastPrice)));
        m_levels.clear();
        m_top = 0;
        m_bottom = 0;
        for (const auto& a : q.askLevels) {
            if (a.volume > 0 && m_table.isValidPrice(a.price)) {
                m_top = a.price;
                m_levels.insert(key(a.price), {a.price, a.volume, 2});
            }
        }
        for (const auto& b : q.bidLevels) {
            if (b.volume > 0 && m_table.isValidPrice(b.price)) {
                m_bottom = b.price;
                m_levels.insert(key(b.price), {b.price, b.volume, 1});
            }
        }
        if (m_naive)
            rebuild();
        else
            walk();
        for (int r = 0; r < m_model->rowCount(); ++r)
            fill(r);
    }

private:
    struct Level
    {
        double price;
        int volume;
        int side;
    };
    QString key(double price) const { return m_table.formatPrice(price, 0); }

    void insertAt(int row, double price)
    {
        QList<QStandardItem*> items;
        for (int c = 0; c < 5; ++c) {
            auto* item = new QStandardItem(c == 2 ? key(price) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            items.append(item);
        }
        m_model->insertRow(row, items);
    }

    void rebuild()
    {
        m_model->setRowCount(0);
        QList<Level> levels = m_levels.values();
        std::sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.price > b.price; });
        for (int i = 0; i < levels.size(); ++i)
            insertAt(i, levels.at(i).price);
    }

    // Every tick from the top price down to the bottom one, rows compared
    // by their shown text read back as a number.
    void walk()
    {
        for (int r = m_model->rowCount() - 1; r >= 0; --r) {
            if (!m_levels.contains(m_model->item(r, 2)->text()))
                m_model->removeRow(r);
        }
        int i = 0;
        for (double v = m_top; v + 1e-9 >= m_bottom;) {
            const QString k = key(v);
            if (m_levels.contains(k)) {
                if (i >= m_model->rowCount()) {
                    insertAt(i, v);
                } else {
                    const double p = m_model->item(i, 2)->text().toDouble();
                    if (v > p + 1e-9) {
                        insertAt(i, v);
                    } else if (std::fabs(v - p) < 1e-9) {
                        m_model->item(i, 2)->setText(k);
                    } else {
                        while (i < m_model->rowCount() && m_model->item(i, 2)->text().toDouble() > v + 1e-9)
                            m_model->removeRow(i);
                        if (i < m_model->rowCount() && std::fabs(m_model->item(i, 2)->text().toDouble() - v) < 1e-9)
                            m_model->item(i, 2)->setText(k);
                        else
                            insertAt(i, v);
                    }
                }
                ++i;
            }
            const double tick = m_table.getTickSizeBelow(v);
            if (!(tick > 0))
                break;
            v -= tick;
        }
    }

    void fill(int r)
    {
        const QString k = m_model->item(r, 2)->text();
        auto it = m_levels.constFind(k);
        if (it != m_levels.constEnd()) {
            const QColor c = UiData::instance()->getUpDownColor2(it->price, m_previousClose);
            m_model->item(r, 2)->setForeground(c);
            const QString volume = formatIntKM(it->volume, 2);
            m_model->item(r, 1)->setText(it->side == 1 ? volume : QString());
            m_model->item(r, 3)->setText(it->side == 2 ? volume : QString());
            m_model->item(r, 1)->setForeground(c);
            m_model->item(r, 3)->setForeground(c);
            m_model->item(r, 1)->setBackground(QColor(0x27, 0x7B, 0xFF, 0x2B));
            m_model->item(r, 3)->setBackground(QColor(0xFF, 0xA4, 0x3F, 0x24));
        }
        const int net = m_orders.value(k);
        m_model->item(r, 0)->setText(net > 0 ? QString::number(net) : QString());
        m_model->item(r, 4)->setText(net < 0 ? QString::number(-net) : QString());
        m_model->setHeaderData(0, Qt::Horizontal, QStringLiteral("buy(%1)").arg(m_buy));
        m_model->setHeaderData(4, Qt::Horizontal, QStringLiteral("sell(%1)").arg(m_sell));
    }

    CSpreadTable m_table;
    bool m_naive;
    QTableView* m_view = nullptr;
    QStandardItemModel* m_model = nullptr;
    QMap<QString, Level> m_levels;
    QMap<QString, int> m_orders;
    CCommonToolTip* m_tip = nullptr;
    double m_top = 0;
    double m_bottom = 0;
    double m_previousClose = 0;
    int m_buy = 0;
    int m_sell = 0;
};

struct Result
{
    double perSecond;
    double msPerUpdate;
    double msUpdateAlone;
    double kPixelsPainted;
};

// The pixels the table's paints cover.
class PaintMeter : public QObject
{
public:
    qint64 pixels = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += qint64(r.width()) * r.height();
        }
        return false;
    }
};

// CPU time of the calling thread: time spent waiting for a core is left out.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

Result run(QWidget* widget, const std::function<void()>& update, int updates)
{
    widget->show();
    for (int i = 0; i < 20; ++i) {
        update();
        QApplication::processEvents();
    }
    PaintMeter meter;
    if (auto* table = widget->findChild<QTableView*>())
        table->viewport()->installEventFilter(&meter);
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = threadCpuNs();
    qint64 updateNs = 0;
    for (int i = 0; i < updates; ++i) {
        const qint64 before = threadCpuNs();
        update();
        updateNs += threadCpuNs() - before;
        // The paint the update asked for happens here.
        QApplication::processEvents();
    }
    const double cpuMs = double(threadCpuNs() - cpuStart) / 1e6;
    const double wallMs = double(timer.nsecsElapsed()) / 1e6;
    widget->hide();
    return {updates * 1000.0 / wallMs, cpuMs / updates, double(updateNs) / 1e6 / updates,
            double(meter.pixels) / 1000.0 / updates};
}

} // namespace

int runLadderBench(int updates)
{

    CSpreadTable unit;
    unit.parse(QStringLiteral("1000000,1"), 1, -1);
    CSpreadTable stepped;
    stepped.parse(QStringLiteral("10,0.01,20,0.02,100,0.05,200,0.1,500,0.2,1000,0.5,1000000,1"), 0.01, -1);
    struct Scenario
    {
        const char* name;
        CSpreadTable table;
        double middle;
        double tick;
        int span;
        bool calm = false;
    };
    const std::vector<Scenario> scenarios{
        {"20 ticks", unit, 200000, 1, 20},
        {"1,000 ticks", unit, 200000, 1, 1000},
        {"100,000 ticks", unit, 200000, 1, 100000},
        {"stepped stock, 400 ticks", stepped, 99.0, 0.05, 400},
        {"20 ticks, one level moves", unit, 200000, 1, 20, true},
    };
    std::printf("%-26s %-8s %10s %14s %17s %12s %13s %14s\n", "book", "ladder", "updates/s", "CPU ms/update",
                "CPU update alone", "kpx painted", "ms/s at 50/s", "ms/s at 200/s");
    // BENCH_SCENARIO: only the books whose name contains it (for a profile).
    const QString only = qEnvironmentVariable("BENCH_SCENARIO");
    for (const Scenario& s : scenarios) {
        if (!only.isEmpty() && !QString::fromLatin1(s.name).contains(only))
            continue;
        QMap<QString, int> orders;
        QList<UIShowStruct::STOrderData> orderList;
        for (int i = 0; i < 20; ++i) {
            const double price = s.table.adjustToValidPrice(s.middle + s.tick * (i - 10) * std::max(1, s.span / 20), 1);
            UIShowStruct::STOrderData o;
            o.orderNo = QString::number(i);
            o.symbol = QStringLiteral("BENCH");
            o.direction = i < 10 ? 0 : 1;
            o.price = price;
            o.quantity = 1 + i;
            o.status = 2;
            orderList.append(o);
            orders[s.table.formatPrice(price, 0)] += i < 10 ? 1 + i : -(1 + i);
        }
        auto report = [&](const char* ladder, const Result& r) {
            std::printf("%-26s %-8s %10.0f %14.3f %17.3f %12.1f %13.1f %14.1f\n", s.name, ladder, r.perSecond,
                        r.msPerUpdate, r.msUpdateAlone, r.kPixelsPainted, std::min(1000.0, r.msPerUpdate * 50),
                        std::min(1000.0, r.msPerUpdate * 200));
            std::fflush(stdout);
        };
        Result oursResult{};
        {
            LevelQuoteViewC ours;
            market_quote::SecurityInfo info;
            info.symbol = QStringLiteral("BENCH");
            ours.setSpreadTable(s.table);
            ours.setSecurityInfo(info);
            if (qEnvironmentVariableIsSet("BENCH_KEEP_CENTRE"))
                ours.setKeepCenter(true);
            Market market(s.table, s.middle, s.tick, s.span, s.calm);
            ours.updateLevelQuot(market.next());
            ours.updateOrders(orderList);
            oursResult = run(&ours, [&] { ours.updateLevelQuot(market.next()); }, updates);
            report("ours", oursResult);
        }
        for (bool naive : {false, true}) {
            if (qEnvironmentVariableIsSet("BENCH_ONLY_OURS"))
                break;
            ReferenceLadder reference(s.table, naive);
            reference.setOrders(orders, 55, 155);
            Market market(s.table, s.middle, s.tick, s.span, s.calm);
            // The literal walk at 100,000 ticks takes long: fewer rounds.
            const int n = (!naive && s.span >= 100000) ? std::max(20, updates / 50) : updates;
            const Result r = run(&reference, [&] { reference.update(market.next()); }, n);
            report(naive ? "naive" : "literal", r);
            if (naive)
                std::printf("%-26s naive/ours: %.2fx a whole update, %.2fx the update alone\n", s.name,
                            r.msPerUpdate / oursResult.msPerUpdate, r.msUpdateAlone / oursResult.msUpdateAlone);
        }
    }
    return 0;
}
