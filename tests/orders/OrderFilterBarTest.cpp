// The status filter bar: what each box, the select button, saving and
// restoring emit and show, and one bulk request per double click.
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "CheckBox.h"
#include "OrderFormUpWidget.h"

namespace {

QList<int> values(const QList<OrderFilterType>& list)
{
    QList<int> out;
    for (const OrderFilterType& v : list)
        out << v.value;
    return out;
}

// Needs at least one emission: last() on an empty spy is invalid. Tests that are unsure assert the
// count first.
QList<int> lastFilter(const QSignalSpy& spy)
{
    return values(spy.last().at(0).value<QList<OrderFilterType>>());
}

// Reads the boxes themselves and lists them by rising value, whatever their order on the bar.
// Comparing it with lastFilter shows whether the boxes and the emitted list agree.
QList<int> uncheckedValues(const COrderFormUpWidget& bar)
{
    QList<int> out;
    for (int v = 1; v <= 9; ++v)
        if (!bar.statusBox(v)->isChecked())
            out << v;
    return out;
}

const QList<int> kAll = {1, 2, 3, 4, 5, 6, 7, 8, 9};

} // namespace

TEST(OrderFilterBar, BoxesEmitTheHiddenStatusesInValueOrderAndTheButtonNamesWhatItDoes)
{
    COrderFormUpWidget bar;
    QSignalSpy filter(&bar, &COrderFormUpWidget::orderFilterSignal);
    // A new bar has every box checked, so the button offers to uncheck them. One unchecked box is
    // enough to turn it into "SelectAll".
    EXPECT_EQ(bar.selectButton()->text(), "Cancel Selected");
    EXPECT_EQ(bar.statusBox(8)->text(), " Inative-algo");

    // Clicked in bar order, emitted in value order (Reject is 1).
    for (int v : {5, 1, 8}) {
        QTest::mouseClick(bar.statusBox(v), Qt::LeftButton);
        EXPECT_EQ(bar.selectButton()->text(), "SelectAll");
    }
    EXPECT_EQ(lastFilter(filter), (QList<int>{1, 5, 8}));
    for (int v : {5, 1})
        QTest::mouseClick(bar.statusBox(v), Qt::LeftButton);
    // Each emission carries the complete set of unchecked statuses, not the change: checking 5 and
    // 1 again leaves 8.
    EXPECT_EQ(lastFilter(filter), QList<int>{8});
    QTest::mouseClick(bar.statusBox(8), Qt::LeftButton);
    EXPECT_EQ(lastFilter(filter), QList<int>{});
    EXPECT_EQ(bar.selectButton()->text(), "Cancel Selected");
    // One emission per click: three to uncheck, two to check again and one for the last box.
    EXPECT_EQ(filter.count(), 6);
}

TEST(OrderFilterBar, SelectButtonUnchecksAllThenChecksAll)
{
    COrderFormUpWidget bar;
    QSignalSpy filter(&bar, &COrderFormUpWidget::orderFilterSignal);
    QTest::mouseClick(bar.selectButton(), Qt::LeftButton);
    EXPECT_EQ(lastFilter(filter), kAll);
    EXPECT_EQ(uncheckedValues(bar), kAll);
    EXPECT_EQ(bar.selectButton()->text(), "SelectAll");
    QTest::mouseClick(bar.selectButton(), Qt::LeftButton);
    EXPECT_EQ(lastFilter(filter), QList<int>{});
    EXPECT_TRUE(uncheckedValues(bar).isEmpty());
    // One emission per press: the boxes changed with the group disconnected.
    EXPECT_EQ(filter.count(), 2);

    // With some unchecked, the button checks all.
    QTest::mouseClick(bar.statusBox(3), Qt::LeftButton);
    // Box 3 is the only one unchecked, and the button acts on that mixed state by checking it, not
    // by unchecking the other eight.
    QTest::mouseClick(bar.selectButton(), Qt::LeftButton);
    EXPECT_TRUE(uncheckedValues(bar).isEmpty());
    EXPECT_EQ(lastFilter(filter), QList<int>{});
}

TEST(OrderFilterBar, SavesOnlyUncheckedBoxesAndTheSelectState)
{
    COrderFormUpWidget bar;
    QJsonObject all;
    bar.getViewParam(all);
    // With every box checked nothing is written, not even the select state, so an empty object
    // stands for the default bar.
    EXPECT_TRUE(all.isEmpty());

    QTest::mouseClick(bar.statusBox(1), Qt::LeftButton);
    QTest::mouseClick(bar.statusBox(9), Qt::LeftButton);
    QJsonObject some;
    bar.getViewParam(some);
    // Box 1 is saved as "Reject" and box 9 as "PendingSubmit", both false. The select state is
    // true, meaning that the next press checks all.
    EXPECT_EQ(some, (QJsonObject{{"Reject", false}, {"PendingSubmit", false}, {"SelectStatus", true}}));

    // Round trip into a new bar: same boxes, same filter.
    COrderFormUpWidget restored;
    // Attached before the restore, because the filter is emitted during setViewParam and would
    // otherwise be missed.
    QSignalSpy filter(&restored, &COrderFormUpWidget::orderFilterSignal);
    restored.setViewParam(some);
    EXPECT_EQ(uncheckedValues(restored), (QList<int>{1, 9}));
    // Restored lists in bar order: Reject comes after Inactive.
    EXPECT_EQ(lastFilter(filter), (QList<int>{1, 9}));
    EXPECT_EQ(restored.selectButton()->text(), "SelectAll");
}

TEST(OrderFilterBar, RestoreTable)
{
    struct Case
    {
        const char* name;
        QJsonObject json;
        QList<int> unchecked;
        // Kept apart from unchecked because the two can differ in order: in the "bar order" case
        // the boxes are 1, 2 and 8 by value, while the restore emits 2, 1, 8.
        QList<int> emitted;   // in the restore order
        // True goes with the text "SelectAll", false with "Cancel Selected". A saved value is
        // taken as it stands, so the last case keeps false although box 3 is unchecked.
        bool selectState;
    };
    const QList<Case> cases = {
        {"empty", {}, {}, {}, false},
        {"bar order", {{"Reject", false}, {"Pending", false}, {"M2M", false}, {"SelectStatus", true}},
         {1, 2, 8}, {2, 1, 8}, true},
        {"true keeps checked", {{"Fill", true}, {"Cancel", false}, {"SelectStatus", true}}, {6}, {6}, true},
        // A template without "SelectStatus": the state follows the boxes,
        // so the next press checks all instead of unchecking the rest.
        {"select state missing", {{"Queue", false}, {"Inactive", false}}, {3, 7}, {3, 7}, true},
        {"select state false kept", {{"Queue", false}, {"SelectStatus", false}}, {3}, {3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COrderFormUpWidget bar;
        // Restoring over a changed bar: missing keys check their boxes.
        QTest::mouseClick(bar.statusBox(5), Qt::LeftButton);
        // Created after the click on box 5, so that click is not counted and the single emission
        // expected below is the restore's own.
        QSignalSpy filter(&bar, &COrderFormUpWidget::orderFilterSignal);
        bar.setViewParam(c.json);
        EXPECT_EQ(uncheckedValues(bar), c.unchecked);
        ASSERT_EQ(filter.count(), 1);
        EXPECT_EQ(lastFilter(filter), c.emitted);
        EXPECT_EQ(bar.selectState(), c.selectState);
        EXPECT_EQ(bar.selectButton()->text(), c.selectState ? "SelectAll" : "Cancel Selected");
    }
}

TEST(OrderFilterBar, SelectAfterRestoreWithoutSelectStatusChecksEveryBox)
{
    COrderFormUpWidget bar;
    bar.setViewParam({{"Queue", false}});
    QSignalSpy filter(&bar, &COrderFormUpWidget::orderFilterSignal);
    // The restored bar has one box unchecked and no saved state. Were the state left at false,
    // this press would uncheck the other eight boxes instead of checking "Queue".
    QTest::mouseClick(bar.selectButton(), Qt::LeftButton);
    EXPECT_TRUE(uncheckedValues(bar).isEmpty());
    EXPECT_EQ(lastFilter(filter), QList<int>{});
}

TEST(OrderFilterBar, SetFilterListUnchecksKnownValuesAndEmitsTheListAsGiven)
{
    COrderFormUpWidget bar;
    QSignalSpy filter(&bar, &COrderFormUpWidget::orderFilterSignal);
    // The values 0 and 12 have no box on the bar, which runs from 1 to 9. They change no box but
    // are passed on with the others.
    bar.setFilterList({OrderFilterType(7), OrderFilterType(0), OrderFilterType(12), OrderFilterType(2)});
    EXPECT_EQ(uncheckedValues(bar), (QList<int>{2, 7}));
    ASSERT_EQ(filter.count(), 1);
    // The list goes out in the order given, 7 before 2, without sorting and without dropping the
    // two values that match no box.
    EXPECT_EQ(lastFilter(filter), (QList<int>{7, 0, 12, 2}));
}

TEST(OrderFilterBar, BulkButtonsSignalOncePerClickAndOncePerDoubleClick)
{
    COrderFormUpWidget bar;
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    struct Case
    {
        QPushButton* button;
        // A pointer to the signal lets one loop body watch a different signal for each button.
        void (COrderFormUpWidget::*signal)();
        const char* text;
    };
    const QList<Case> cases = {{bar.cancelAllButton(), &COrderFormUpWidget::cancelAllSignal, "All Cancel"},
                               {bar.validateAllButton(), &COrderFormUpWidget::validateAllSignal, "All Effective"},
                               {bar.invalidateAllButton(), &COrderFormUpWidget::invalidateAllSignal, "All Expired"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.button->text(), c.text);
        EXPECT_EQ(c.button->objectName(), "btnPush");
        QSignalSpy spy(&bar, c.signal);
        // The spy is new for each button, so the count starts from zero and other buttons' signals
        // do not enter it.
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(spy.count(), 1);
        // A double click as the platform delivers it: press, release,
        // double click, release.
        QTest::mouseClick(c.button, Qt::LeftButton);
        QTest::mouseDClick(c.button, Qt::LeftButton);
        QTest::mouseRelease(c.button, Qt::LeftButton);
        // One from the single click and one from the double-click sequence: its first press and
        // release send the signal, and the second half adds nothing. A third would mean that a
        // double click sends the bulk request twice.
        EXPECT_EQ(spy.count(), 2);
    }
}
