// The two watch-list tables over both styles: cells, colours and
// alignment, resets, the sort clicks and the Change/Change% swap, drops,
// deletion texts and the row windows.
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "CommonTableView.h"
#include "FakeDialogRunner.h"
#include "LoginDataManager.h"
#include "TestUi.h"
#include "UiData.h"
#include "UiMsgNotifyManage.h"
#include "WatchListTestSupport.h"
#include "WatchListViews.h"

using namespace watchtest;

namespace {

// One table of either style under a plain parent.
struct TableRig
{
    // Members are destroyed in reverse order, so the view goes before its parent widget and takes
    // itself off the parent's child list. Declared the other way round, the parent would delete a
    // view that the unique_ptr still owns.
    QWidget parent;
    std::unique_ptr<CWatchListViewBase> view;
    // Shared with the notifier, so a test can queue answers beforehand and read afterwards which
    // questions were asked.
    std::shared_ptr<testui::FakeDialogRunner> runner = std::make_shared<testui::FakeDialogRunner>();
    UiMsgNotifyManage notifier{UiMsgNotifyManage::Sources{}};

    explicit TableRig(bool common)
    {
        if (common)
            view = std::make_unique<CWatchListCommonView>(&parent);
        else
            view = std::make_unique<CWatchListQuoteView>(&parent);
        notifier.setDialogRunner(runner);
        view->setNotifier(&notifier);
    }
    CWatchListCommonModel* model() const { return view->model(); }
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model()->data(model()->index(row, column), role);
    }
    // The count is set before the rows because rows beyond the current count are stored without a
    // dataChanged signal. The group id given here is the one that later drops and deletions
    // report.
    void fill(const QStringList& symbols, int groupId = 0)
    {
        view->setRowCount(symbols.size());
        view->updateRows(watchRows(symbols), groupId);
    }
    // Sends a real mouse press and release to the header, so the whole click path runs. The column
    // must be showing inside the viewport, which is why tests that click first size and expose the
    // window.
    void clickHeader(int column)
    {
        QHeaderView* header = view->table()->horizontalHeader();
        // Five pixels in from the left edge puts the click inside the section instead of on the
        // border between two.
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& i : view->table()->selectionModel()->selectedRows())
            rows << i.row();
        // The selection model gives no promise about row order, so the rows are sorted to compare
        // with a fixed list.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

} // namespace

// The common style puts symbol and name into one cell, while the quote style has a separate name
// column. From there on the same field sits one column further right in the quote style: price is
// 2 against 3.
TEST(WatchListTables, MapsCellsAndTitlesPerStyle)
{
    const struct
    {
        bool common;
        int columns;
        int rowHeight;
        QString key;
        int priceColumn;
        QString symbolCell;
        QString symbolCellDelayed;
        // Column 2 is the price in the common style and the name in the quote style, so one check
        // covers both layouts.
        QVariant nameColumn2;
    } styles[] = {
        {true, 19, 50, "WathList", 2, "HSImain\r\nHSImain name", "ES [Delay]\r\nES name", QVariant("100")},
        {false, 20, 27, "FutureQuot", 3, "HSImain", "ES", QVariant("HSImain name")},
    };
    for (const auto& s : styles) {
        SCOPED_TRACE(s.common ? "common" : "quote");
        TableRig rig(s.common);
        EXPECT_EQ(rig.model()->columnCount(), s.columns);
        EXPECT_EQ(rig.view->table()->verticalHeader()->defaultSectionSize(), s.rowHeight);
        EXPECT_EQ(rig.view->table()->tableKey(), s.key);
        EXPECT_EQ(rig.model()->headerData(s.priceColumn, Qt::Horizontal).toString(), "Price");
        EXPECT_EQ(rig.model()->headerData(s.columns - 1, Qt::Horizontal).toString(), "FND");
        // Sections run from 0 to columns - 1, so the count itself is the first section without a
        // title.
        EXPECT_FALSE(rig.model()->headerData(s.columns, Qt::Horizontal).isValid());
        EXPECT_FALSE(rig.model()->headerData(0, Qt::Vertical).isValid());
        // QHeaderView asks for this role when a new section is clicked, so the first click sorts
        // descending.
        EXPECT_EQ(rig.model()->headerData(1, Qt::Horizontal, Qt::InitialSortOrderRole).toInt(),
                  int(Qt::DescendingOrder));

        rig.view->setRowCount(2);
        QMap<int, WatchListDisplayData> rows = watchRows({"HSImain"});
        // The third argument marks the row as delayed. The common cell shows this as "[Delay]"
        // between symbol and name; the quote cell shows the bare symbol.
        rows.insert(1, watchRow(1, "ES", true));
        rig.view->updateRows(rows, 0);
        EXPECT_EQ(rig.cell(0, 0).toString(), "1");
        EXPECT_EQ(rig.cell(0, 1).toString(), s.symbolCell);
        EXPECT_EQ(rig.cell(1, 1).toString(), s.symbolCellDelayed);
        EXPECT_EQ(rig.cell(0, 1, Qt::EditRole).toString(), s.symbolCell);
        EXPECT_EQ(rig.cell(0, 2), s.nameColumn2);
        EXPECT_EQ(rig.cell(0, s.priceColumn).toString(), "100");
        EXPECT_EQ(rig.model()->symbolAt(1), "ES");
        // Row 5 is past the two rows and must give an empty string, not fail.
        EXPECT_EQ(rig.model()->symbolAt(5), "");
    }
}

TEST(WatchListTables, AlignmentForEveryRowColoursOnlyForHeldRows)
{
    for (bool common : {true, false}) {
        SCOPED_TRACE(common ? "common" : "quote");
        TableRig rig(common);
        // Each of these columns is one further right in the quote style, because of its separate
        // name column.
        const int price = common ? 2 : 3;
        const int low = common ? 12 : 13;
        const int vol = common ? 13 : 14;  // Volume: no colours
        rig.view->setRowCount(3);
        // The count promises three rows but data comes for row 0 alone, which leaves rows 1 and 2
        // as rows not held.
        rig.view->updateRows(watchRows({"HSImain"}), 0);
        // Row 2 has not arrived: alignment only.
        EXPECT_EQ(rig.cell(2, 1, Qt::TextAlignmentRole).toInt(), 129);
        // The numbers are Qt alignment flags: 129 is AlignLeft (1) plus AlignVCenter (128), 130 is
        // AlignRight (2) plus AlignVCenter (128). Text columns sit left, number columns right.
        EXPECT_EQ(rig.cell(2, price, Qt::TextAlignmentRole).toInt(), 130);
        // Column 2 is the right-aligned price in the common style and the left-aligned name in the
        // quote style.
        EXPECT_EQ(rig.cell(2, 2, Qt::TextAlignmentRole).toInt(), common ? 130 : 129);
        EXPECT_EQ(rig.model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 129);
        EXPECT_FALSE(rig.cell(2, 1).isValid());
        EXPECT_FALSE(rig.cell(2, price, Qt::ForegroundRole).isValid());
        EXPECT_FALSE(rig.cell(2, price, Qt::BackgroundRole).isValid());
        // Held row: the colours of the coloured columns only.
        EXPECT_EQ(rig.cell(0, price, Qt::ForegroundRole).value<QColor>(), QColor("#18B894"));
        EXPECT_EQ(rig.cell(0, price, Qt::BackgroundRole).value<QColor>(), QColor("#202020"));
        EXPECT_EQ(rig.cell(0, low, Qt::ForegroundRole).value<QColor>(), QColor("#101010"));
        EXPECT_EQ(rig.cell(0, low, Qt::BackgroundRole).value<QColor>(), QColor("#303030"));
        EXPECT_FALSE(rig.cell(0, vol, Qt::ForegroundRole).isValid());
        // Bid colours left unset by the data side: none, rather than black.
        const int bid = common ? 6 : 7;
        EXPECT_FALSE(rig.cell(0, bid, Qt::ForegroundRole).isValid());
        EXPECT_FALSE(rig.cell(0, bid, Qt::BackgroundRole).isValid());
        EXPECT_FALSE(rig.cell(0, 1, Qt::BackgroundRole).isValid());
        EXPECT_FALSE(rig.cell(0, 1, Qt::DecorationRole).isValid());
        EXPECT_FALSE(rig.model()->data(QModelIndex()).isValid());
    }
}

// A reset makes views drop selection and current index, so it must stay tied to real count changes
// and not happen on each poll.
TEST(WatchListTables, ResetOnlyOnACountChangeLateRowsKeptQuietly)
{
    for (bool common : {true, false}) {
        SCOPED_TRACE(common ? "common" : "quote");
        TableRig rig(common);
        // Checks the model's contract on each reset and change signal, and in Fatal mode ends the
        // run at the first breach. It is declared after the rig so that it goes before the model
        // it watches.
        QAbstractItemModelTester tester(rig.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy resets(rig.model(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(rig.model(), &QAbstractItemModel::dataChanged);
        rig.fill({"A", "B", "C"});
        EXPECT_EQ(resets.count(), 1);
        // Three rows give 3 * 19 = 57 signals in the common style and 3 * 20 = 60 in the quote
        // style.
        EXPECT_EQ(changed.count(), 3 * (common ? 19 : 20));  // one signal per cell
        rig.view->setRowCount(3);
        EXPECT_EQ(resets.count(), 1);
        // The rows stay over a count change.
        rig.view->setRowCount(2);
        EXPECT_EQ(resets.count(), 2);
        // Held rows and shown rows are counted apart: the count is now 2, yet the data of row 2 is
        // still stored.
        EXPECT_EQ(rig.model()->heldRowCount(), 3);
        // A late answer for row 2 (now beyond the count): stored, not signalled.
        changed.clear();
        // The second argument is the first row number, so "C2" replaces "C" at row 2. A signal
        // here would name an index outside the model, as the valid rows are 0 and 1.
        rig.view->updateRows(watchRows({"C2"}, 2), 0);
        EXPECT_EQ(changed.count(), 0);
        rig.view->setRowCount(3);
        // Growing the count again brings out the late answer, without another update.
        EXPECT_EQ(rig.model()->symbolAt(2), "C2");
        rig.view->clearData();
        EXPECT_EQ(rig.model()->rowCount(), 0);
        EXPECT_EQ(rig.model()->heldRowCount(), 0);
    }
}

// A theme change must replace the stored backgrounds at once, without waiting for new rows, and
// leave the text colours as they were.
TEST(WatchListTables, ThemeResetsBackgrounds)
{
    for (bool common : {true, false}) {
        SCOPED_TRACE(common ? "common" : "quote");
        TableRig rig(common);
        QAbstractItemModelTester tester(rig.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        rig.view->setRowCount(1);
        rig.view->updateRows(watchRows({"A", "B"}), 0);  // row 1 beyond the count
        // Created after the rows are in, so that it counts the signals of the theme change alone.
        QSignalSpy changed(rig.model(), &QAbstractItemModel::dataChanged);
        // Picks a theme that differs from the current one, so that there is a real change: 3 leads
        // to 0, anything else to 3. It is read afresh for each style.
        const int other = UiData::instance()->getThemesType() == 3 ? 0 : 3;
        testui::UiThemeScope theme(other);
        const int price = common ? 2 : 3;
        EXPECT_EQ(rig.cell(0, price, Qt::BackgroundRole).value<QColor>(), UiData::instance()->getThemeColor(0));
        EXPECT_EQ(rig.cell(0, price, Qt::ForegroundRole).value<QColor>(), QColor("#18B894"));
        // Eight coloured cells of the one row below the count.
        ASSERT_EQ(changed.count(), 8);
        // Argument 2 of dataChanged is the list of roles. Naming the background alone tells views
        // that text and foreground are unchanged.
        EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{Qt::BackgroundRole});
    }
}

// Clicks are given as table columns, but the signal carries data columns, which are the same in
// both styles. Table column 2 of the common style and column 3 of the quote style both send 3 for
// the price.
TEST(WatchListTables, HeaderClicksSendOrdersAndSkipUnsortedColumns)
{
    const struct
    {
        bool common;
        QList<int> clicks;
        // Order 1 is Qt::DescendingOrder and 0 is Qt::AscendingOrder; 2 lies outside that enum and
        // means unsorted.
        QList<QPair<int, int>> sent;  // data column, order
    } cases[] = {
        // Price three times: descending, ascending, unsorted.
        {true, {2, 2, 2}, {{3, 1}, {3, 0}, {3, 2}}},
        {false, {3, 3, 3}, {{3, 1}, {3, 0}, {3, 2}}},
        // Seq never; Name never in the quote style.
        {true, {0}, {}},
        {false, {0, 2}, {}},
        // Another column starts again at descending.
        {false, {3, 4, 4}, {{3, 1}, {4, 1}, {4, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.common ? "common" : "quote");
        TableRig rig(c.common);
        rig.parent.resize(1600, 300);
        rig.view->resize(1600, 300);
        // The common style has a column chooser, so the columns to be clicked are chosen
        // explicitly here.
        if (c.common)
            rig.view->table()->onSelectColumnSlot({0, 1, 2, 3, 4});
        rig.parent.show();
        // Section positions are dependable only once the window is laid out and shown; before that
        // a click could land on another column.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.parent));
        QSignalSpy sorts(rig.view.get(), &CWatchListViewBase::headerClickedSignal);
        for (int column : c.clicks)
            rig.clickHeader(column);
        QList<QPair<int, int>> sent;
        for (const auto& args : sorts)
            sent.append({args.at(0).toInt(), args.at(1).toInt()});
        EXPECT_EQ(sent, c.sent);
    }
}

// Change (column 3) and Change% (column 4) share one place in the common table. A click on the
// visible one hides it and shows the other, so neither click may reach the sort path.
TEST(WatchListTables, ChangeAndChangePercentSwapWithoutASortRequest)
{
    TableRig rig(true);
    rig.parent.resize(800, 300);
    rig.view->resize(800, 300);
    rig.parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.parent));
    CCommonTableView* t = rig.view->table();
    // Bid Vol last, so that the stretched last column is neither of the two.
    t->onSelectColumnSlot({1, 2, 3, 5});
    // The swap can be seen only if it starts with exactly one of the pair showing, so a wrong
    // start ends the test here.
    ASSERT_FALSE(t->isColumnHidden(3));
    ASSERT_TRUE(t->isColumnHidden(4));
    // An unusual width, so that finding 77 on column 4 later proves the width was handed over with
    // the swap.
    t->setColumnWidth(3, 77);
    QSignalSpy sorts(rig.view.get(), &CWatchListViewBase::headerClickedSignal);
    rig.clickHeader(3);
    EXPECT_TRUE(t->isColumnHidden(3));
    EXPECT_FALSE(t->isColumnHidden(4));
    EXPECT_EQ(t->columnWidth(4), 77);
    rig.clickHeader(4);
    EXPECT_FALSE(t->isColumnHidden(3));
    EXPECT_TRUE(t->isColumnHidden(4));
    EXPECT_EQ(sorts.count(), 0);
    // Symbol stays however the chooser is answered.
    t->onSelectColumnSlot({2});
    EXPECT_FALSE(t->isColumnHidden(1));
}

// The drop is simulated by emitting the model's signal with the moved symbols and the target row.
// The view turns the target row into a symbol and passes group, symbols and target symbol to the
// login data manager.
TEST(WatchListTables, DropsSendTheSymbolsAndSelectTheMovedBlock)
{
    const struct
    {
        QStringList moved;
        int target;
        QString to;
        // Rows the block covers after the move. Going down, it ends on the target row: B and C
        // dropped on row 4 fill 4 - 2 + 1 = 3 to 4. Going up, it starts there: D and E dropped on
        // row 1 fill 1 and 2.
        QList<int> selected;
    } cases[] = {
        {{"B", "C"}, 4, "E", {3, 4}},
        {{"D", "E"}, 1, "B", {1, 2}},
        {{"A"}, 2, "C", {2}},
    };
    for (bool common : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(common).arg(c.moved.join(',')).toStdString());
            TableRig rig(common);
            rig.fill({"A", "B", "C", "D", "E", "F"}, 2);
            // The manager is a singleton shared by all the cases, so each case takes a new spy
            // that counts from zero.
            QSignalSpy order(CLoginDataManager::instance(), &CLoginDataManager::changeCustomizeSymbolOrderSignal);
            emit rig.model()->moveRowSignal(c.moved, c.target);
            ASSERT_EQ(order.count(), 1);
            EXPECT_EQ(order.at(0).at(0).toInt(), 2);
            EXPECT_EQ(order.at(0).at(1).toStringList(), c.moved);
            EXPECT_EQ(order.at(0).at(2).toString(), c.to);
            EXPECT_EQ(rig.selectedRows(), c.selected);
            // Selecting the block from code must leave the user's normal selection mode in force.
            EXPECT_EQ(rig.view->table()->selectionMode(), QAbstractItemView::ExtendedSelection);
        }
    }
}

// The drag has to carry symbols, not row numbers, because the poll can reorder the rows between
// pick-up and drop.
TEST(WatchListTables, ADragMovesWhatWasPickedUpWhenAnAnswerReSortsTheListMeanwhile)
{
    for (bool common : {true, false}) {
        SCOPED_TRACE(common ? "common" : "quote");
        TableRig rig(common);
        rig.fill({"A", "B", "C", "D", "E", "F"}, 2);
        QSignalSpy order(CLoginDataManager::instance(), &CLoginDataManager::changeCustomizeSymbolOrderSignal);
        // The user picks up D and E ...
        std::unique_ptr<QMimeData> drag(rig.model()->mimeData({rig.model()->index(4, 1), rig.model()->index(3, 1)}));
        // The caller owns what mimeData() returns, hence the unique_ptr. The indexes went in as
        // row 4, then row 3.
        ASSERT_TRUE(drag);
        // ... an answer re-sorts the list under the drag ...
        rig.view->updateRows(watchRows({"F", "E", "D", "C", "B", "A"}), 2);
        // ... and they are dropped on B, now the fifth row.
        EXPECT_TRUE(rig.model()->dropMimeData(drag.get(), Qt::MoveAction, -1, -1, rig.model()->index(4, 1)));
        ASSERT_EQ(order.count(), 1);
        // Rows 3 and 4 now hold C and B, so a drag by row number would move the wrong symbols. D
        // comes before E although E's index was passed first: the order is that of the rows at
        // pick-up.
        EXPECT_EQ(order.at(0).at(1).toStringList(), QStringList({"D", "E"}));
        // After the re-sort E is at row 1, D at row 2 and B at row 4, so the two-row block moves
        // down and fills 4 - 2 + 1 = 3 to 4.
        EXPECT_EQ(order.at(0).at(2).toString(), "B");
        // Both sit above B now: the block ends on B's row.
        EXPECT_EQ(rig.selectedRows(), QList<int>({3, 4}));
    }
}

// A manual order means nothing while a column sort is on, so a drop also asks for the unsorted
// list and clears the header's sort state.
TEST(WatchListTables, DropWhileSortedReturnsToTheStoredOrder)
{
    for (bool common : {true, false}) {
        SCOPED_TRACE(common ? "common" : "quote");
        TableRig rig(common);
        rig.parent.resize(900, 300);
        rig.view->resize(900, 300);
        rig.parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.parent));
        rig.fill({"A", "B", "C"});
        QSignalSpy sorts(rig.view.get(), &CWatchListViewBase::headerClickedSignal);
        const int price = common ? 2 : 3;
        rig.clickHeader(price);
        emit rig.model()->moveRowSignal({"A"}, 2);
        // The first signal is the header click, the second comes from the drop.
        ASSERT_EQ(sorts.count(), 2);
        // The data column, not the table column.
        EXPECT_EQ(sorts.at(1).at(0).toInt(), 3);
        EXPECT_EQ(sorts.at(1).at(1).toInt(), 2);
        // With the count back at zero, the next header click starts again at descending instead of
        // going on with the old cycle.
        EXPECT_EQ(rig.view->clickCount(), 0);
        // Section -1 is Qt's way of showing no sort arrow.
        EXPECT_EQ(rig.view->table()->horizontalHeader()->sortIndicatorSection(), -1);
        // Not sorted any more: a second drop sends no sort request.
        emit rig.model()->moveRowSignal({"A"}, 2);
        EXPECT_EQ(sorts.count(), 2);
    }
}

// The question depends on the group: group 0 is the default group, where a deletion also reaches
// the other groups. Removal goes out as one signal per symbol, and only after "OKBtn".
TEST(WatchListTables, DeleteAsksWithTheGroupsTextAndSkipsRowsNotHeld)
{
    const struct
    {
        int groupId;
        QString text;
        // The button the fake dialog reports. An empty string stands for a question closed without
        // confirming, which must remove nothing.
        QString answer;
        QStringList removed;
    } cases[] = {
        {3, "The selected content will be deleted from this group. Do you want to delete the selected?", "OKBtn",
         {"A", "C"}},
        {0,
         "The current group is the default group. Deleting the selected content in this group will synchronize "
         "to other groups.Do you want to delete the selected content?",
         "OKBtn", {"A", "C"}},
        {3, "The selected content will be deleted from this group. Do you want to delete the selected?", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groupId);
        TableRig rig(false);
        rig.view->setRowCount(4);
        QMap<int, WatchListDisplayData> rows = watchRows({"A", "B", "C"});
        rig.view->updateRows(rows, c.groupId);
        // The signal is overloaded, so the argument types have to pick the version with group id
        // and symbol.
        QSignalSpy removed(CLoginDataManager::instance(),
                           qOverload<int, QString>(&CLoginDataManager::removeCustomizeSymbolSignals));
        // Nothing selected: no question.
        rig.view->onDeleteOptionalSlot();
        EXPECT_TRUE(rig.runner->seen().isEmpty());
        // In this mode each selectRow() call adds to the selection; in extended mode it would
        // replace the row before.
        rig.view->table()->setSelectionMode(QAbstractItemView::MultiSelection);
        // Row 3 is within the count of 4 and can be selected, but has no symbol to remove, so A
        // and C are what is left.
        for (int r : {0, 2, 3})  // row 3 has not arrived
            rig.view->table()->selectRow(r);
        // The answer must be queued before the slot runs, because the question is asked and
        // answered inside that call.
        rig.runner->queue({c.answer});
        rig.view->onDeleteOptionalSlot();
        ASSERT_EQ(rig.runner->seen().size(), 1);
        EXPECT_EQ(rig.runner->seen().at(0).content, c.text);
        QStringList symbols;
        for (const auto& args : removed) {
            EXPECT_EQ(args.at(0).toInt(), c.groupId);
            symbols << args.at(1).toString();
        }
        // The order of the removal signals is not part of what is checked.
        symbols.sort();
        EXPECT_EQ(symbols, c.removed);
    }
}

// The range is half open and is worked out from the scroll bar in rows: first is value - 1, not
// below 0, and end is value + page + 1.
TEST(WatchListTables, VisibleWindowOneRowAboveAndBelow)
{
    TableRig rig(false);
    QScrollBar* bar = rig.view->table()->verticalScrollBar();
    const struct
    {
        int value;
        int page;
        int first;
        // With value 5 and page 10, rows 5 to 14 fill the page, 4 is the row above and 15 the one
        // below, so end is 16. With value 0 there is no row above and first stays 0.
        int end;
    } cases[] = {{0, 10, 0, 11}, {5, 10, 4, 16}, {1, 3, 0, 5}};
    // The row after the page is the partly visible last one.
    for (const auto& c : cases) {
        // The table has no rows, so the bar is set by hand. The range comes first because
        // setValue() clamps to it.
        bar->setRange(0, 100);
        bar->setPageStep(c.page);
        bar->setValue(c.value);
        // Starting at -1 shows up a call that leaves the results unset.
        int first = -1;
        int end = -1;
        rig.view->visibleRowRange(first, end);
        EXPECT_EQ(first, c.first) << c.value;
        EXPECT_EQ(end, c.end) << c.value;
    }
}

TEST(WatchListTables, ClicksReportSymbolsOfHeldRowsOnly)
{
    {
        TableRig rig(true);
        rig.fill({"A"});
        // Adds a second row without data: it can be clicked but has no symbol to report.
        rig.view->setRowCount(2);
        QSignalSpy picked(rig.view.get(), &CWatchListViewBase::symbolChangedSignal);
        auto* common = static_cast<CWatchListCommonView*>(rig.view.get());
        // The row not held is clicked first, so a wrongly sent signal would make the count 2 and
        // put the wrong symbol in front.
        common->clickedProcess(rig.model()->index(1, 2));
        common->clickedProcess(rig.model()->index(0, 2));
        ASSERT_EQ(picked.count(), 1);
        EXPECT_EQ(picked.at(0).at(0).toString(), "A");
        // The pick is also put at the front of the symbol history. value(0) gives an empty string
        // for an empty list, so the check fails cleanly instead of reading out of range.
        EXPECT_EQ(CLoginDataManager::instance()->getSymbolHistory().value(0), "A");
    }
    {
        TableRig rig(false);
        rig.fill({"B"});
        rig.view->setRowCount(2);
        auto* quote = static_cast<CWatchListQuoteView*>(rig.view.get());
        QSignalSpy clicked(quote, &CWatchListQuoteView::clickedSymbolSignal);
        QSignalSpy doubled(quote, &CWatchListViewBase::symbolChangedSignal);
        // The quote style tells the two clicks apart: a single click sends clickedSymbolSignal, a
        // double click sends symbolChangedSignal. Row 1, which is not held, must send neither.
        for (int row : {1, 0}) {
            quote->slotClickedProcess(rig.model()->index(row, 5));
            quote->doubleClickedProcess(rig.model()->index(row, 5));
        }
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(clicked.at(0).at(0).toString(), "B");
        ASSERT_EQ(doubled.count(), 1);
        EXPECT_EQ(doubled.at(0).at(0).toString(), "B");
    }
}

// Qt shows a tooltip as rich text when it looks like markup, so a name with tags must be escaped
// there. The cell keeps the plain name.
TEST(WatchListTables, NamesAreNeverRichTextInTips)
{
    TableRig rig(false);
    rig.view->setRowCount(1);
    WatchListDisplayData row = watchRow(0, "X");
    row.name = QStringLiteral("<b>bold</b>");
    rig.view->updateRows({{0, row}}, 0);
    EXPECT_EQ(rig.cell(0, 2).toString(), "<b>bold</b>");
    const QString tip = rig.cell(0, 2, Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains("&lt;b&gt;bold&lt;/b&gt;")) << tip.toStdString();
    EXPECT_FALSE(rig.cell(0, 1, Qt::ToolTipRole).isValid());
}

// The symbols to delete must be taken before the question opens, since the event loop keeps
// delivering rows while it is up.
TEST(WatchListTables, DeleteRemovesWhatWasSelectedWhenAsked)
{
    TableRig rig(false);
    rig.fill({"A", "B", "C"}, 4);
    rig.view->table()->selectRow(1);
    QSignalSpy removed(CLoginDataManager::instance(),
                       qOverload<int, QString>(&CLoginDataManager::removeCustomizeSymbolSignals));
    // New rows arrive under the open question (the poll goes on).
    rig.runner->queue({"OKBtn", false, [&] {
                           // This callback runs while the question is open. Going from 3 rows to 4
                           // resets the model, and row 1 then holds Y instead of B.
                           rig.view->setRowCount(4);
                           rig.view->updateRows(watchRows({"X", "Y", "Z", "W"}), 4);
                       }});
    rig.view->onDeleteOptionalSlot();
    ASSERT_EQ(removed.count(), 1);
    // Reading the selection after the answer would find nothing or Y; B shows that the symbols
    // were fixed when the user asked.
    EXPECT_EQ(removed.at(0).at(1).toString(), "B");
}
