// One order push into books of 1k, 10k and 50k orders shown in 1, 3 and 10
// views: the order-statistic grids against a plain-list baseline (search
// from the front, stable re-sort of the whole list), mean and worst per
// push; a burst of 1,000 pushes at 50k/10; a 10,000-order reply.
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "GridOrderCore.h"
#include "OrderStatRows.h"

using namespace gridorder;
using UIShowStruct::STGridOrderData;
using UIShowStruct::STOrderData;
using Clock = std::chrono::steady_clock;

namespace {

// The baseline: one view's rows as a plain list, searched from the front
// and fully re-sorted (stable) after every change.
template <class Traits>
class PlainRows
{
public:
    using Row = typename Traits::Row;

    // Also re-sorts the rows already held, so the order can change at any time; on an empty list
    // it just records the order that later build, append and replace calls will use.
    void setSort(int column, bool descending)
    {
        m_column = column;
        m_descending = descending;
        sort();
    }
    // Drops the old rows and sorts once after the whole copy, not once per row as a series of
    // append calls would.
    void build(const std::vector<Row>& rows)
    {
        m_rows.clear();
        for (const Row& r : rows)
            m_rows.append(r);
        sort();
    }
    size_t size() const { return size_t(m_rows.size()); }
    // Returns the position of the first row with this id, or -1. Positions are ranks in the sorted
    // list, so the result is good for at, replace and remove only until the next change to the
    // rows.
    long long find(const QString& id) const
    {
        for (int i = 0; i < m_rows.size(); ++i)
            if (Traits::id(m_rows[i]) == id)
                return i;
        return -1;
    }
    // The sort may move the new row, so `at` no longer names it afterwards. `at` must be a valid
    // position; the -1 of a failed find must not get here.
    void replace(long long at, const Row& row)
    {
        m_rows[at] = row;
        sort();
    }
    // Taking a row out leaves the others in order, so this is the one change that needs no sort.
    void remove(long long at) { m_rows.removeAt(at); }
    // The row enters at the end, and since the sort is stable it lands behind the rows that
    // compare equal to it.
    void append(const Row& row)
    {
        m_rows.append(row);
        sort();
    }
    // Hands out the row itself, so a change made through the reference can leave the list out of
    // order until the next sort.
    Row& at(long long rank) { return m_rows[rank]; }
    // The ranks of the changed rows are ignored, because the baseline sorts the whole list
    // whichever rows changed.
    void replaceAt(const std::vector<long long>&) { sort(); }
    QList<Row> rows() const { return m_rows; }

private:
    void sort()
    {
        const int column = m_column;
        const bool descending = m_descending;
        // compareKeys already takes the direction into account, so the result is tested with < 0
        // for both directions. Rows with equal keys compare as not less either way and keep the
        // order they had.
        std::stable_sort(m_rows.begin(), m_rows.end(), [column, descending](const Row& a, const Row& b) {
            return compareKeys(Traits::key(a, column), Traits::key(b, column), descending) < 0;
        });
    }

    int m_column = -1;
    bool m_descending = false;
    QList<Row> m_rows;
};

STGridOrderData toRow(const STOrderData& r)
{
    STGridOrderData row;
    row.account = r.account;
    row.orderNo = r.orderNo;
    row.symbol = r.symbol;
    row.quantityText = QString::number(r.quantity, 'f', 0);
    row.price = r.price;
    row.priceText = QString::number(r.price, 'f', 2);
    row.createdDateTimeText = r.createdTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    row.statusText = QString::number(r.status);
    row.securityInfoReady = true;
    return row;
}

// The same i gives the same order apart from the status, so a second call with another status acts
// as a push for an existing order. For i = 7919: number 1007919, account A1, quantity 300, price
// 312.4, created 2639 s after the base time.
STOrderData order(int i, int status)
{
    static const QDateTime base(QDate(2026, 12, 14), QTime(9, 30, 0));
    STOrderData r;
    r.kind = 1;
    r.account = i % 2 ? "A1" : "B2";
    r.orderNo = QString::number(1000000 + i);
    r.symbol = "00700";
    r.quantity = 100 * (1 + i % 13);
    r.price = 300 + (i % 97) * 0.2;
    r.status = status;
    // Integer division gives three consecutive orders the same second, so equal creation times
    // occur throughout the book.
    r.createdTime = base.addSecs(i / 3);
    return r;
}

template <template <class> class Rows>
struct Grid
{
    // Declared before core, whose filter callback reads it through `this`: it is built first and
    // destroyed last. That captured pointer is also why a Grid must stay where it was constructed.
    ViewFilters filters;
    GridCore<OrderRowTraits, Rows> core{&toRow,
                                        [this](const STOrderData& r, const QString& v) { return filters.orderHidden(r, v); },
                                        [](STGridOrderData&) { return false; }};
    // Sets up the views first and then loads n orders, all with status 2. With n = 0 the views
    // exist but are empty, which lets a caller time rebuildAll on its own.
    Grid(int n, int views)
    {
        QList<STOrderData> book;
        for (int i = 0; i < n; ++i)
            book.append(order(i, 2));
        // The sort settings repeat every three views: column 11 with 1, column 11 with 0, column 5
        // with 1. Ten views therefore hold four, three and three of them, and a single view gets
        // the first.
        for (int v = 0; v < views; ++v)
            core.setSort(QStringLiteral("view%1").arg(v), v % 3 == 2 ? 5 : 11, v % 3 == 1 ? 0 : 1);
        core.rebuildAll(book);
    }
};

struct Figures
{
    double meanUs = 0;
    double worstUs = 0;
};

// Times each push by itself so that the worst one can be kept beside the mean. Building the order
// is part of the timed call, equally for both row types. count must be above zero because the mean
// divides by it.
Figures measure(int count, const std::function<void(int)>& push)
{
    Figures f;
    double total = 0;
    for (int k = 0; k < count; ++k) {
        const auto t0 = Clock::now();
        push(k);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        total += us;
        f.worstUs = std::max(f.worstUs, us);
    }
    f.meanUs = total / count;
    return f;
}

template <template <class> class Rows>
std::pair<Figures, Figures> pushes(int n, int views, int count)
{
    Grid<Rows> g(n, views);
    // Numbers from n upwards are not in the book yet, so each push adds an order. The replacing
    // series below then runs on a book of n + count orders but picks from the first n; 7919 shares
    // no factor with 1000, 10000 or 50000, so the picks jump about: 0, 919, 838 for n = 1000.
    const Figures fresh = measure(count, [&](int k) { g.core.updateOne(order(n + k, 1)); });
    // Replacing pushes with a status change, spread over the book.
    const Figures replacing = measure(count, [&](int k) { g.core.updateOne(order((k * 7919) % n, 3 + k % 2)); });
    return {fresh, replacing};
}

} // namespace

void runOpenCloseBench();

// "openclose" as the argument runs the open/close part alone.
int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "openclose") {
        runOpenCloseBench();
        return 0;
    }
    std::printf("%-8s %-6s | %-26s | %-26s | %-26s | %-26s | %s\n", "orders", "views", "ours new mean/worst us",
                "ref new mean/worst us", "ours repl mean/worst us", "ref repl mean/worst us", "ref/ours new, repl");
    for (int n : {1000, 10000, 50000}) {
        for (int views : {1, 3, 10}) {
            const auto ours = pushes<OrderStatRows>(n, views, 2000);
            // Fewer baseline pushes as the total of rows grows: 1,000 x 1 gets 200, 1,000 x 10
            // gets 20, and 10,000 x 10 gets 5. The baseline's worst value thus comes from a
            // smaller sample than ours.
            const int refCount = n * views >= 100000 ? 5 : (n * views >= 10000 ? 20 : 200);
            const auto ref = pushes<PlainRows>(n, views, refCount);
            std::printf("%-8d %-6d | %10.2f / %-13.2f | %10.1f / %-13.1f | %10.2f / %-13.2f | %10.1f / %-13.1f | "
                        "%.0fx / %.0fx\n",
                        n, views, ours.first.meanUs, ours.first.worstUs, ref.first.meanUs, ref.first.worstUs,
                        ours.second.meanUs, ours.second.worstUs, ref.second.meanUs, ref.second.worstUs,
                        ref.first.meanUs / ours.first.meanUs, ref.second.meanUs / ours.second.meanUs);
            // Shows each line as soon as its case is finished, also when the output goes to a pipe
            // or a file.
            std::fflush(stdout);
        }
    }
    {
        Grid<OrderStatRows> g(50000, 10);
        const auto t0 = Clock::now();
        // Even k replaces an order of the book and odd k adds a new one, half of each over the
        // burst. Loading the grid lies outside the timed stretch.
        for (int k = 0; k < 1000; ++k)
            g.core.updateOne(k % 2 ? order(50000 + k, 1) : order((k * 7919) % 50000, 4));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        Grid<PlainRows> r(50000, 10);
        const auto t1 = Clock::now();
        for (int k = 0; k < 5; ++k)
            r.core.updateOne(k % 2 ? order(50000 + k, 1) : order((k * 7919) % 50000, 4));
        // Scales five pushes up to a thousand: 40 ms for the five would be 8 ms each and so 8,000
        // ms. The five are three replacements and two new orders.
        const double refMs = std::chrono::duration<double, std::milli>(Clock::now() - t1).count() / 5 * 1000;
        std::printf("burst of 1000 pushes at 50k/10: ours %.1f ms, reference %.0f ms (from 5 pushes)\n", ms, refMs);
    }
    {
        QList<STOrderData> reply;
        for (int i = 0; i < 10000; ++i)
            reply.append(order(i, 2));
        // Starts with ten empty views, so the timed rebuildAll has only the reply to place. Each
        // side is timed once.
        Grid<OrderStatRows> g(0, 10);
        auto t0 = Clock::now();
        g.core.rebuildAll(reply);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        Grid<PlainRows> r(0, 10);
        t0 = Clock::now();
        r.core.rebuildAll(reply);
        const double refMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::printf("10,000-order reply into 10 views: ours %.1f ms, reference %.1f ms\n", ms, refMs);
    }
    runOpenCloseBench();
    return 0;
}
