// Random books against the ladder: any mix of levels, zero volumes, off-grid
// and crossed prices and one-sided books, interleaved with orders, clears
// and keep-centre switches. After every call the rows are the level map's
// prices in descending order, and no call may hang.
#include "LadderTestSupport.h"

#include <QRandomGenerator>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <gtest/gtest.h>

using namespace laddertest;

namespace {

// Ends the process when one call does not return within the limit: a hang
// would otherwise only show as a ctest time-out.
class Watchdog
{
public:
    explicit Watchdog(int limitMs)
        : m_limit(limitMs)
        , m_thread([this] { run(); })
    {
    }
    // The flag is set under the mutex so that the thread cannot miss the wake-up between testing
    // it and going to sleep. The join comes before the members are destroyed, as run() uses them
    // to its end.
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // Called just before each ladder call. The pointer is kept and not the text, so it has to
    // outlive the watchdog; the test passes string literals.
    void beat(const char* what)
    {
        // The name goes in before the count, so a thread that sees the new count also sees the
        // call it belongs to.
        m_what.store(what);
        m_beats.fetch_add(1);
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // No count is ever -1, so the first round cannot abort even if no beat has come yet.
        long seen = -1;
        while (!m_stop) {
            // Returns true when the destructor asked for the stop, and false when the limit has
            // passed, which is the time to compare the counts.
            if (m_wake.wait_for(lock, std::chrono::milliseconds(m_limit), [this] { return m_stop; }))
                return;
            const long now = m_beats.load();
            // No beat during a whole round. With a limit of 10000 ms the abort comes between 10
            // and 20 seconds after the last beat, depending on where in a round that beat fell.
            if (now == seen) {
                std::fprintf(stderr, "ladder call did not return within %d ms: %s\n", m_limit, m_what.load());
                std::abort();
            }
            seen = now;
        }
    }

    int m_limit;
    std::atomic<long> m_beats{0};
    std::atomic<const char*> m_what{""};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses the mutex, the condition and the counters above.
    std::thread m_thread;
};

struct TableCase
{
    const char* name;
    CSpreadTable table;
    double base;
    double tick;
    bool fraction;
};

} // namespace

TEST(LadderRandomBooks, RowsAlwaysMatchTheLevelMap)
{
    Watchdog watchdog(10000);
    const QList<TableCase> tables{
        {"tick 1", unitTable(), 24000, 1, false},
        {"stepped", steppedTable(), 99.5, 0.05, false},
        {"no steps", CSpreadTable(), 50, 0.25, false},
        {"fraction 1/128", fractionTable(), 120.5, 0.0078125, true},
    };
    // The fixed seed lets a build draw the same books on each run, so the table name and step in a
    // failure message lead back to the same state.
    QRandomGenerator random(20261214);
    for (const TableCase& t : tables) {
        Ladder ladder(t.table, QStringLiteral("ZNH7"), t.fraction);
        auto randomPrice = [&] {
            // The upper bound is exclusive, giving -40 to 40 ticks: 23960 to 24040 for the first
            // table.
            const int ticks = random.bounded(-40, 41);
            double p = t.base + ticks * t.tick;
            if (random.bounded(6) == 0)
                p += t.tick * random.generateDouble(); // off the grid
            // One price in forty is zero or negative.
            if (random.bounded(40) == 0)
                p = random.bounded(2) ? 0.0 : -p;
            return p;
        };
        auto randomSide = [&](int n) {
            Levels side;
            // Prices are drawn independently, so a side may repeat a price and is not sorted. One
            // volume in four is zero, the others run from 1 to 4999.
            for (int i = 0; i < n; ++i)
                side.push_back({randomPrice(), random.bounded(4) == 0 ? 0 : random.bounded(1, 5000)});
            return side;
        };
        for (int step = 0; step < 1500; ++step) {
            // Out of twenty actions one clears, one switches keep-centre, three send orders and
            // fifteen send a book.
            const int action = random.bounded(20);
            if (action == 0) {
                watchdog.beat("clearData");
                ladder.view.clearData();
                ladder.view.setSecurityInfo(ladder.info);
            } else if (action == 1) {
                watchdog.beat("setKeepCenter");
                ladder.view.setKeepCenter(random.bounded(2) == 1);
            } else if (action < 5) {
                QList<UIShowStruct::STOrderData> orders;
                const int n = random.bounded(0, 8);
                for (int i = 0; i < n; ++i)
                    orders.append(order(QString::number(i), ladder.info.symbol, random.bounded(3), randomPrice(),
                                        random.bounded(0, 10), random.bounded(0, 4), random.bounded(1, 5)));
                watchdog.beat("updateOrders");
                ladder.view.updateOrders(orders);
            } else {
                // Each side has 0 to 10 levels around the same base, so one may be empty and asks
                // may lie below bids.
                const Levels asks = randomSide(random.bounded(0, 11));
                const Levels bids = randomSide(random.bounded(0, 11));
                watchdog.beat("updateLevelQuot");
                ASSERT_TRUE(ladder.quote(asks, bids, t.base, t.base)) << t.name;
            }
            QVector<double> expected;
            for (const LadderLevel& level : ladder.view.levelMap())
                expected.append(level.price);
            // The level map need not iterate in price order, so the expected rows are sorted here,
            // highest first.
            std::sort(expected.begin(), expected.end(), std::greater<double>());
            const QMap<int, double> rows = ladder.view.rowPrices();
            ASSERT_EQ(ladder.view.model()->rowCount(), rows.size()) << t.name << " step " << step;
            // The sizes are compared first, because value() returns 0.0 for a row that is absent.
            ASSERT_EQ(rows.size(), expected.size()) << t.name << " step " << step;
            for (int r = 0; r < rows.size(); ++r) {
                ASSERT_DOUBLE_EQ(rows.value(r), expected.at(r)) << t.name << " step " << step << " row " << r;
            }
            // Every row shows the price of its own level.
            for (auto it = ladder.view.levelMap().cbegin(); it != ladder.view.levelMap().cend(); ++it) {
                const int row = ladder.view.rowOfPrice(it->price);
                ASSERT_GE(row, 0) << t.name;
                // The volume is in column 1 for side 1 and in column 3 otherwise.
                const QString volume = ladder.view.model()->index(row, it->side == 1 ? 1 : 3).data().toString();
                ASSERT_FALSE(volume.isEmpty()) << t.name << " step " << step;
            }
        }
    }
}
