// The quote tables' shared rules: the header's sort cycle, click by click,
// and the rows a table asks for, against a real table's geometry.
#include "ListTableRules.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Order = HeaderSortCycle::Order;
using Counting = HeaderSortCycle::Counting;

const char* name(Order order)
{
    switch (order) {
    case Order::None:
        return "none";
    case Order::Descending:
        return "desc";
    case Order::Ascending:
        return "asc";
    }
    return "?";
}

} // namespace

TEST(HeaderSortCycle, OrderAfterEachClick)
{
    const struct
    {
        const char* name;
        Counting counting;
        QList<int> clicks;
        QStringList orders;
    } cases[] = {
        {"one column cycles", Counting::PerColumn, {3, 3, 3, 3}, {"desc", "asc", "none", "desc"}},
        {"another column starts its own cycle", Counting::PerColumn, {3, 3, 5, 5, 5}, {"desc", "asc", "desc", "asc", "none"}},
        {"back to the first column starts over", Counting::PerColumn, {3, 5, 3}, {"desc", "desc", "desc"}},
        {"header: one column cycles", Counting::WholeHeader, {3, 3, 3, 3}, {"desc", "asc", "none", "desc"}},
        {"header: any third click unsorts", Counting::WholeHeader, {3, 14, 11}, {"desc", "desc", "none"}},
        {"header: a second column then its own second", Counting::WholeHeader, {3, 14, 14}, {"desc", "desc", "none"}},
        {"header: ascending, then another column", Counting::WholeHeader, {4, 4, 7, 7}, {"desc", "asc", "none", "desc"}},
    };
    for (const auto& c : cases) {
        HeaderSortCycle cycle(c.counting);
        QStringList orders;
        for (int column : c.clicks)
            orders.append(QString::fromLatin1(name(cycle.click(column))));
        EXPECT_EQ(orders, c.orders) << c.name;
        EXPECT_EQ(cycle.column(), c.clicks.last()) << c.name;
    }

    // A reset (a dropped row) unsorts; the next click of the same column
    // sorts descending again.
    HeaderSortCycle cycle;
    cycle.click(6);
    cycle.click(6);
    cycle.reset();
    EXPECT_FALSE(cycle.isSorted());
    EXPECT_EQ(cycle.clicks(), 0);
    EXPECT_EQ(cycle.click(6), Order::Descending);
}

// The header flips its own indicator on every click, sortable or not: the
// cycle's state is what stays on it.
TEST(HeaderSortCycle, IndicatorShowsTheCycleNotTheHeadersFlip)
{
    QStandardItemModel model(3, 6);
    QTableView table;
    table.setModel(&model);
    table.resize(600, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QHeaderView* header = table.horizontalHeader();
    header->setSortIndicatorShown(true);
    auto click = [&](int section) {
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    HeaderSortCycle cycle;
    click(2);
    cycle.click(2);
    cycle.showOn(header);
    click(2);
    cycle.click(2);
    cycle.showOn(header);
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // A column that does not sort: the header moved its indicator there.
    click(0);
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    cycle.showOn(header);
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(header->isSortIndicatorShown());
    click(2);
    cycle.click(2);
    cycle.showOn(header);
    EXPECT_EQ(header->sortIndicatorSection(), -1);
}

TEST(RowWindow, RowsInViewAndTheListsWindow)
{
    const struct
    {
        const char* name;
        int first;
        int wholeRows;
        RowSpan inView;
        RowSpan list;
    } cases[] = {
        {"top", 0, 10, {0, 10}, {0, 10}},
        {"one row down", 1, 10, {1, 11}, {0, 11}},
        {"middle", 50, 10, {50, 60}, {49, 60}},
        {"end of 100 rows", 90, 10, {90, 100}, {89, 100}},
        {"fewer rows than fit", 0, 3, {0, 3}, {0, 3}},
        {"nothing laid out yet", 0, 0, {0, 0}, {0, 0}},
        {"no row at the top", -1, 10, {0, 10}, {0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsInView(c.first, c.wholeRows), c.inView);
        EXPECT_EQ(listWindow(c.first, c.wholeRows), c.list);
    }
}

// A table of 100 rows of 25 pixels in a viewport of 260: ten whole rows and
// ten pixels of the eleventh. Every row with a pixel in view is asked for,
// wherever the table stands.
TEST(RowWindow, EveryRowWithAPixelInViewIsAsked)
{
    QStandardItemModel model(100, 2);
    QTableView table;
    table.setModel(&model);
    table.verticalHeader()->setDefaultSectionSize(25);
    table.verticalHeader()->setMinimumSectionSize(25);
    table.verticalHeader()->hide();
    table.horizontalHeader()->hide();
    table.setFrameShape(QFrame::NoFrame);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.resize(300, 260);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    ASSERT_EQ(table.viewport()->height(), 260);
    QScrollBar* bar = table.verticalScrollBar();
    ASSERT_EQ(bar->pageStep(), 10);

    const struct
    {
        const char* name;
        int value;
        RowSpan window;
    } cases[] = {{"top", 0, {0, 10}}, {"middle", 50, {49, 60}}, {"end", 90, {89, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar->setValue(c.value);
        ASSERT_EQ(bar->value(), c.value);
        const RowSpan window = listWindow(*bar);
        EXPECT_EQ(window, c.window);
        for (int row = 0; row < model.rowCount(); ++row) {
            const bool shown = table.visualRect(model.index(row, 0)).intersects(table.viewport()->rect());
            if (shown)
                EXPECT_TRUE(row >= window.first && row <= window.last) << "row " << row;
        }
    }
    // The partly visible row: the last one at the top and in the middle; at
    // the end the first, as the table puts its last row at the bottom.
    const struct
    {
        int value;
        int partlyShown;
    } partly[] = {{0, 10}, {50, 60}, {90, 89}};
    for (const auto& p : partly) {
        bar->setValue(p.value);
        const QRect cell = table.visualRect(model.index(p.partlyShown, 0));
        const int shown = cell.intersected(table.viewport()->rect()).height();
        EXPECT_GT(shown, 0) << p.value;
        EXPECT_LT(shown, cell.height()) << p.value;
    }
}
