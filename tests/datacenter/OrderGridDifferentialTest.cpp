// The order-statistic grids against the reference model written from the
// grid rules: random pushes (new and replacing, moves between hidden
// groups), batches, sorts on every column both ways, account filters and
// status groups, deletes and page queries, with rows formatted late; totals,
// pages and whole row lists must be equal after every step.
#include "AsanBuild.h"
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "GridOrderCore.h"
#include "GridOrderReference.h"
#include "OrderStatRows.h"

using namespace gridorder;
using UIShowStruct::STGridOrderData;
using UIShowStruct::STGridTransData;
using UIShowStruct::STOrderData;

namespace {

// Symbols starting with "L" are unknown when a row is built; once "known"
// is set, late formatting writes their price with three decimals, which
// can change the sort key.
struct World
{
    // Flipped in mid-sequence. The late formatter captures the World by reference, so both grids
    // see the new value from their next formatting on.
    bool known = false;
    ViewFilters filters;          // the product's
    gridref::Filters refFilters;  // the reference's, set alike
};

// The price is written with QString's default six significant digits, which holds every generated
// price exactly: 24.25 gives "24.25". Late formatting later turns that into "24.250", a different
// text and so possibly a different sort place.
STGridOrderData toOrderRow(const STOrderData& r)
{
    STGridOrderData row;
    row.account = r.account;
    row.orderNo = r.orderNo;
    row.symbol = r.symbol;
    row.quantityText = QString::number(r.quantity, 'f', 0);
    row.price = r.price;
    row.priceText = QString::number(r.price);
    row.avgPriceText = QString::number(r.avgPrice);
    row.filledQtyText = QString::number(r.filledQty, 'f', 0);
    row.exchange = r.exchange;
    row.createdDateTimeText = r.createdTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    row.updatedDateTimeText = r.updatedTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    row.expiryDate = r.expiryDate;
    row.runner = r.runner;
    row.statusText = QString::number(r.status);
    // A row of an "L" symbol starts as not ready, so both kinds of row, ready and waiting, occur
    // in one view.
    row.securityInfoReady = !r.symbol.startsWith('L');
    return row;
}

// A trade row shows the record's average price and filled quantity as its own price and quantity.
// RandomRecords::next() fills those two fields accordingly for trades.
STGridTransData toTransRow(const STOrderData& r)
{
    STGridTransData row;
    row.account = r.account;
    row.orderNo = r.orderNo;
    row.tradeNo = r.tradeNo;
    row.symbol = r.symbol;
    row.price = r.avgPrice;
    row.priceText = QString::number(r.avgPrice);
    row.quantityText = QString::number(r.filledQty, 'f', 0);
    row.dateTimeText = r.createdTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    row.securityInfoReady = !r.symbol.startsWith('L');
    return row;
}

// Only these fields are compared directly. A wrong exchange, runner or date text shows up only if
// it changes the order of the rows.
QString describe(const STGridOrderData& r)
{
    return r.account + "|" + r.orderNo + "|" + r.priceText + "|" + r.quantityText + "|" + r.statusText;
}
QString describe(const STGridTransData& r)
{
    return r.account + "|" + r.tradeNo + "|" + r.priceText + "|" + r.quantityText;
}

template <class Row>
QStringList describeAll(const QList<Row>& rows)
{
    QStringList out;
    for (const Row& r : rows)
        out << describe(r);
    return out;
}

// The row number goes in front of each row, so a page with the right rows at shifted positions
// still differs. QMap iterates by ascending key, which gives both sides the same order.
template <class Row>
QStringList describePage(const QMap<int, Row>& page)
{
    QStringList out;
    for (auto it = page.cbegin(); it != page.cend(); ++it)
        out << QString::number(it.key()) + ":" + describe(it.value());
    return out;
}

// The value ranges are kept small so that order numbers, times and quantities collide often:
// replacements and equal sort keys are what the sequences need to exercise. The draws depend on
// the seed and on the order of the pick() calls, so adding or moving one changes every later
// record of a seed.
struct RandomRecords
{
    QRandomGenerator rng;
    bool trades;
    explicit RandomRecords(quint32 seed, bool t) : rng(seed), trades(t) {}

    // Gives 0 to n - 1; n must be above 0.
    int pick(int n) { return int(rng.bounded(n)); }
    STOrderData next()
    {
        static const char* accounts[] = {"", "A1", "B2"};
        static const char* symbols[] = {"00700", "L9", "00005", "LHSI"};
        static const int statuses[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7};
        STOrderData r;
        r.kind = trades ? 2 : 1;
        r.account = accounts[pick(3)];
        // Forty numbers, 100 to 139, over three accounts: a long sequence soon replaces more
        // orders than it adds.
        r.orderNo = QString::number(100 + pick(40));
        r.tradeNo = trades ? QStringLiteral("T%1").arg(pick(60)) : QString();
        r.symbol = symbols[pick(4)];
        r.quantity = 1 + pick(12);
        // Quarter steps from 0 to 499.75, so three decimals are enough to write the price without
        // rounding.
        r.price = (pick(2000)) / 4.0;
        r.avgPrice = pick(3) == 0 ? 0.0 : r.price;
        r.filledQty = pick(3);
        r.exchange = pick(2) ? "HKEX" : "HKFE";
        r.status = statuses[pick(9)];
        // About one record in four carries the flag of the order "bt" in the model test, which
        // stays hidden there whatever groups are chosen.
        r.instruction = pick(4) == 0 ? 0x4000000 : 0;
        // The two bits cover neither flag, either one, or both: 3 gives 0x9000000, a record that
        // belongs to two hidden groups at once when its status is 6.
        const int bits = pick(4);
        r.instruction1 = (bits & 1 ? 0x8000000 : 0) | (bits & 2 ? 0x1000000 : 0);
        const QDateTime base(QDate(2026, 12, 14), QTime(9, 30, 0));
        r.createdTime = base.addSecs(pick(8));
        r.updatedTime = base.addSecs(pick(8));
        r.expiryDate = pick(3) == 0 ? "2026-12-31" : "";
        r.runner = pick(2) ? "U1" : "U2";
        r.filledAmount = r.filledQty * r.avgPrice;
        // A trade needs a price and a quantity, so the zero average is replaced by the price and
        // the quantity becomes 1 to 9. The extra draw happens for trades only.
        r.avgPrice = trades ? r.price : r.avgPrice;
        r.filledQty = trades ? 1 + pick(9) : r.filledQty;
        return r;
    }
};

template <class Traits, class Kind>
struct Pair
{
    using Row = typename Traits::Row;
    GridCore<Traits, OrderStatRows> ours;
    gridref::Grid<Kind> reference;
    // Both grids share the converter and the formatter, so a difference between them comes from
    // filtering, ordering or paging. The reference's formatter has no result; the wrapper drops
    // the flag that tells our grid whether the price text changed.
    Pair(typename GridCore<Traits, OrderStatRows>::Converter convert,
         typename GridCore<Traits, OrderStatRows>::Filter hidden, typename GridCore<Traits, OrderStatRows>::Formatter fmt,
         const gridref::Filters& refFilters)
        : ours(convert, hidden, fmt), reference(refFilters, convert, [fmt](Row& row) { fmt(row); })
    {
    }
};

// Applies each random operation to both grids and then compares them in full. One draw of 0 to 99
// picks the operation: 50 in 100 are pushes, 5 batches, 15 sorts, 6 filter changes, 2 deletes, 2
// flips of "known" and 20 page queries. One generator drives operations and records alike, so the
// seed in a failure message repeats the run.
template <class Traits, class Kind>
void runSequence(quint32 seed, bool trades, const QList<int>& columns, int steps)
{
    using Row = typename Traits::Row;
    // Declared before the grids because their callbacks hold references to it and must not outlive
    // it.
    World world;
    // The constexpr test keeps only the branch whose result type is Row; the other one is
    // discarded for this instantiation.
    auto convert = [trades](const STOrderData& r) -> Row {
        if constexpr (std::is_same_v<Row, STGridOrderData>)
            return toOrderRow(r);
        else
            return toTransRow(r);
    };
    auto hidden = [&world, trades](const STOrderData& r, const QString& view) {
        return trades ? world.filters.transHidden(r, view) : world.filters.orderHidden(r, view);
    };
    // Returns true only when the price text really changed. A price of 24.25 gives true the first
    // time ("24.25" to "24.250") and false on a second pass. While the symbols are unknown the row
    // is left as it is.
    auto format = [&world](Row& row) {
        if (!world.known)
            return false;
        const QString before = row.priceText;
        row.priceText = QString::number(row.price, 'f', 3);
        row.securityInfoReady = true;
        return before != row.priceText;
    };
    Pair<Traits, Kind> grids(convert, hidden, format, world.refFilters);
    RandomRecords gen(seed, trades);
    // The day's records by account, from which createView fills a view. Both grids get the same
    // table.
    ThatDayTable table;
    const QStringList views = {"v1", "v2", "v3"};

    // A record replaces the one with the same number in the same account and keeps its position in
    // the list; otherwise it goes to the end. Order 105 of "A1" and order 105 of "B2" are two
    // entries. Trades match by trade number, orders by order number.
    auto merge = [&table, trades](const STOrderData& r) {
        QList<STOrderData>& list = table[r.account];
        for (auto& old : list)
            if ((trades ? old.tradeNo == r.tradeNo : old.orderNo == r.orderNo)) {
                old = r;
                return;
            }
        list.append(r);
    };

    for (int step = 0; step < steps; ++step) {
        const int op = gen.pick(100);
        QString what;
        if (op < 50) {
            const STOrderData r = gen.next();
            what = "push " + r.account + "/" + r.orderNo;
            grids.ours.updateOne(r);
            grids.reference.updateOne(r);
            merge(r);
        } else if (op < 55) {
            QList<STOrderData> batch;
            // The size is drawn once, 0 to 29, so empty batches occur too. The batch is not merged
            // into the table: a view created afterwards starts from the pushed records alone.
            for (int i = gen.pick(30); i > 0; --i)
                batch.append(gen.next());
            what = "batch";
            grids.ours.rebuildAll(batch);
            grids.reference.rebuildAll(batch);
        } else if (op < 70) {
            const QString view = views[gen.pick(3)];
            const int column = columns[gen.pick(int(columns.size()))];
            const int sort = gen.pick(2) ? 1 : 0;
            what = QStringLiteral("sort %1 %2 %3").arg(view).arg(column).arg(sort);
            // The view may not exist yet, so this also covers settings made ahead of the rows. The
            // results must agree in that case as well.
            EXPECT_EQ(grids.reference.setSort(view, column, sort), grids.ours.setSort(view, column, sort));
        } else if (op < 76) {
            const QString view = views[gen.pick(3)];
            if (gen.pick(2)) {
                QMap<int, OrderFiltering> conditions;
                // One time in three the map stays empty, which takes an earlier account condition
                // away again.
                if (gen.pick(3)) {
                    OrderFiltering f;
                    f.type = 3;
                    f.text2 = QStringList{"", "A1", "B2"}[gen.pick(3)];
                    conditions.insert(3, f);
                }
                world.filters.filtering.insert(view, conditions);
                world.refFilters.conditions.insert(view, conditions);
            } else {
                QSet<int> groups;
                for (int g = 1; g <= 9; ++g)
                    if (gen.pick(4) == 0)
                        groups.insert(g);
                world.filters.hiddenGroups.insert(view, groups);
                world.refFilters.hiddenGroups.insert(view, groups);
            }
            what = "filter " + view;
            // The filters are changed first because the hidden callback reads them when it is
            // called; the view is then rebuilt under the new rules.
            grids.ours.createView(view, table);
            grids.reference.createView(view, table);
        } else if (op < 78) {
            const QString view = views[gen.pick(3)];
            what = "delete " + view;
            grids.ours.removeView(view);
            grids.reference.removeView(view);
            // As the model's delete: the view's conditions go, its hidden groups stay.
            world.filters.filtering.remove(view);
            world.refFilters.conditions.remove(view);
        } else if (op < 80) {
            world.known = !world.known;
            what = "known";
        } else {
            const QString view = views[gen.pick(3)];
            // A view is missing before its first use and after a delete. Both grids create it at
            // the same step, so the page query compares like with like.
            if (!grids.ours.hasView(view)) {
                grids.ours.createView(view, table);
                grids.reference.createView(view, table);
            }
            // The first row runs from -3 to 36 and the last from first to first + 24. That covers
            // negative starts, empty ranges and pages beyond the end.
            const int first = gen.pick(40) - 3;
            const int last = first + gen.pick(25);
            // The two totals start unequal, so the comparison fails if neither grid writes its
            // total.
            int n1 = -1, n2 = -2;
            QMap<int, Row> p1, p2;
            const bool ok1 = grids.ours.page(view, first, last, n1, p1);
            const bool ok2 = grids.reference.page(view, first, last, n2, p2);
            what = QStringLiteral("page %1 %2 %3").arg(view).arg(first).arg(last);
            ASSERT_EQ(ok2, ok1) << what.toStdString();
            ASSERT_EQ(n2, n1) << what.toStdString();
            ASSERT_EQ(describePage(p2), describePage(p1)) << "seed " << seed << " step " << step << " "
                                                           << what.toStdString();
        }
        // All three views are compared, also those the step did not touch. The fatal assertions
        // end this sequence at the first difference, since later steps would only repeat it; the
        // caller still goes on to the next seed.
        for (const QString& view : views) {
            ASSERT_EQ(grids.reference.total(view), grids.ours.total(view)) << "seed " << seed << " step " << step;
            ASSERT_EQ(describeAll(grids.reference.rowsOf(view)), describeAll(grids.ours.rowsOf(view)))
                << "seed " << seed << " step " << step << " after " << what.toStdString();
        }
    }
}

// Every step compares all rows of every view, so a sequence costs about the
// square of its length. AddressSanitizer makes each step several times
// slower: there the same seeds run shorter sequences, the normal build runs
// them whole.
#ifdef TERMINAL_TEST_ASAN
constexpr int kSteps = 500;
#else
constexpr int kSteps = 1500;
#endif

} // namespace

TEST(OrderGridDifferential, OrderRowsEqualTheReferenceAfterEveryStep)
{
    const QList<int> columns = {0, 1, 4, 5, 8, 9, 10, 11, 12, 14, 15, 2, 99};
    for (quint32 seed : {1u, 2u, 3u, 17u, 4242u})
        runSequence<OrderRowTraits, gridref::Orders>(seed, false, columns, kSteps);
}

TEST(OrderGridDifferential, TradeRowsEqualTheReferenceAfterEveryStep)
{
    const QList<int> columns = {0, 1, 4, 5, 7, 8, 6, 99};
    for (quint32 seed : {5u, 6u, 99u})
        runSequence<TransRowTraits, gridref::Trades>(seed, true, columns, kSteps);
}

// The placement rules one by one, where a stable re-sort is easy to see.
TEST(OrderGridRows, StableResortPlacements)
{
    // The view is built from the listed rows under the given sort, then one record is pushed. If
    // its order number is among the built rows it replaces that row, otherwise it is appended.
    struct Case
    {
        const char* name;
        std::vector<std::pair<QString, QString>> build; // order number, quantity text
        int column;
        int sort;
        std::pair<QString, QString> change;             // replaced or appended
        QStringList expected;                            // order numbers in display order
    };
    // The expected lists follow from a stable re-sort that starts at the row's old place. With 2,
    // 3 and 1 at quantities 5, 5 and 7, changing 1 to 5 leaves it behind its new equals: 2, 3, 1.
    // Coming from 3 it already stood in front and stays there. Descending mirrors this. Column 4
    // sorts by quantity text, column 11 by created time.
    const std::vector<Case> cases = {
        {"unchanged key keeps its place", {{"1", "5"}, {"2", "5"}, {"3", "5"}}, 4, 0, {"2", "5"}, {"1", "2", "3"}},
        {"appended goes after its equals", {{"1", "5"}, {"2", "5"}}, 4, 0, {"9", "5"}, {"1", "2", "9"}},
        {"from a lower key: first among new equals", {{"1", "3"}, {"2", "5"}, {"3", "5"}}, 4, 0, {"1", "5"},
         {"1", "2", "3"}},
        {"from a higher key: last among new equals", {{"2", "5"}, {"3", "5"}, {"1", "7"}}, 4, 0, {"1", "5"},
         {"2", "3", "1"}},
        {"descending: from a higher key goes first", {{"1", "7"}, {"2", "5"}, {"3", "5"}}, 4, 1, {"1", "5"},
         {"1", "2", "3"}},
        {"texts compare as texts: 10 before 9", {{"1", "9"}, {"2", "10"}}, 4, 0, {"3", "90"}, {"2", "1", "3"}},
        {"unknown column keeps the current order", {{"3", "1"}, {"1", "2"}}, 42, 0, {"2", "0"}, {"3", "1", "2"}},
        {"created time ties by order number, descending", {{"1", "1"}, {"3", "1"}}, 11, 1, {"2", "1"},
         {"3", "2", "1"}},
    };
    // Rows carry the order number and, as the quantity text, the quantity.
    auto convert = [](const STOrderData& r) {
        STGridOrderData row;
        row.orderNo = r.orderNo;
        row.quantityText = QString::number(r.quantity);
        // The same time for every row makes the last case depend on the order number alone.
        row.createdDateTimeText = "2026-12-14 09:30:00";
        row.securityInfoReady = true;
        return row;
    };
    auto record = [](const QString& no, const QString& qty) {
        STOrderData r;
        r.orderNo = no;
        r.quantity = qty.toDouble();
        r.status = 2;
        return r;
    };
    const QString view = "v";
    for (const Case& c : cases) {
        // Fresh grids for each case, with nothing hidden and no late formatting, so only the
        // placement is tested.
        gridref::Filters none;
        GridCore<OrderRowTraits, OrderStatRows> ours(
            convert, [](const STOrderData&, const QString&) { return false; }, [](STGridOrderData&) { return false; });
        gridref::Grid<gridref::Orders> ref(none, convert, [](STGridOrderData&) {});
        ThatDayTable table;
        // The records have an empty account, so they are stored under the empty key, where the
        // later change finds its match.
        for (const auto& b : c.build)
            table[""].append(record(b.first, b.second));
        ours.setSort(view, c.column, c.sort);
        ref.setSort(view, c.column, c.sort);
        ours.createView(view, table);
        ref.createView(view, table);
        ours.updateOne(record(c.change.first, c.change.second));
        ref.updateOne(record(c.change.first, c.change.second));
        QStringList got, want;
        for (const auto& r : ours.rowsOf(view))
            got << r.orderNo;
        for (const auto& r : ref.rowsOf(view))
            want << r.orderNo;
        // The reference is checked against the hand-written list first, then our grid against the
        // reference. If only the second check fails, the grid is what differs.
        EXPECT_EQ(c.expected, want) << c.name;
        EXPECT_EQ(want, got) << c.name;
    }
}
