// Today's order grid fed page by page: the rows it asks for, the headers
// that sort on the server, what its menu offers and sends (and on which
// rows, while pages keep arriving), the selection that follows order
// numbers, unloaded rows, hot keys, visibility, and the price stepper that
// leaves a finished order's row.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "CommonTableView.h"
#include "Gridorderview.h"
#include "GridRig.h"
#include "OrderConversion.h"
#include "OrderModel.h"
#include "OrderPriceDelegate.h"
#include "TestSupport.h"

using namespace gridtest;

namespace {

struct GridTest : GridFixture
{
};

} // namespace

TEST_F(GridTest, AsksForTheVisibleRowsPlusOne)
{
    struct Case
    {
        int firstVisible;
        int height;
        int rowHeight;
        int first;
        int end;
    };
    // A 120-pixel table with 24-pixel rows: 5 rows fit, one more is asked.
    const QList<Case> cases = {
        {499, 120, 24, 499, 505},
        {0, 120, 24, 0, 6},
        {-1, 120, 24, -1, 6},
        {10, 120, 0, 10, 0},
        {3, 130, 24, 3, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstVisible);
        int first = -7;
        int end = -7;
        CGridorderview::queryRange(c.firstVisible, c.height, c.rowHeight, first, end);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(end, c.end);
    }

    // The table itself: scroll value 500 is row 499 as the table records it.
    show();
    CCommonTableView* table = grid->orderTable();
    table->verticalHeader()->setDefaultSectionSize(24);
    table->setFixedHeight(120);
    grid->updateOrderTotalRow(1000);
    QCoreApplication::processEvents();
    table->verticalScrollBar()->setValue(500);
    int first = 0;
    int end = 0;
    grid->getOrderQueryRange(first, end);
    EXPECT_EQ(first, 499);
    EXPECT_EQ(end, 505);
    table->verticalScrollBar()->setValue(0);
    grid->getOrderQueryRange(first, end);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(end, 6);
}

TEST_F(GridTest, HeaderClicksSortOnTheServerExceptTextColumns)
{
    show();
    sorts->clear();
    QHeaderView* header = grid->orderTable()->horizontalHeader();
    QList<int> sent;
    for (int column = 0; column < 18; ++column) {
        const int before = sorts->count();
        emit header->sectionClicked(column);
        if (sorts->count() > before) {
            sent << column;
            EXPECT_EQ(sorts->last().at(0).toString(), grid->getViewId());
            EXPECT_EQ(sorts->last().at(2).toInt(), int(header->sortIndicatorOrder()));
        }
    }
    EXPECT_EQ(sent, (QList<int>{0, 1, 4, 5, 8, 9, 10, 11, 12, 14, 15}));
}

TEST_F(GridTest, MenuOffersTheActionsOfTheSelectedLoadedRows)
{
    show();
    struct Case
    {
        const char* name;
        QList<UIShowStruct::STGridOrderData> rows;
        QList<int> selected;
        QStringList entries;  // empty: no menu
    };
    const QList<Case> cases = {
        {"inactive and queued", {row("O1", "ca"), row("O2", "ci")}, {0, 1},
         {"Cancel selections", "Inactive selections", "Active selections"}},
        {"queued only", {row("O1", "ci"), row("O2", "")}, {0, 1}, {"Cancel selections", "Inactive selections"}},
        {"nothing allowed", {row("O1", ""), row("O2", "")}, {0, 1}, {}},
        {"no selection", {row("O1", "cai")}, {}, {}},
        // Row 5 is counted but not loaded: it offers nothing.
        {"unloaded row", {row("O1", "")}, {0, 5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deliver(10, c.rows);
        grid->orderTable()->clearSelection();
        for (int r : c.selected)
            grid->orderTable()->selectionModel()->select(grid->orderModel()->index(r, 0),
                                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QStringList entries;
        const bool opened = runMenu(*grid, 0, QString(), &entries);
        EXPECT_EQ(opened, !c.entries.isEmpty());
        EXPECT_EQ(entries, c.entries);
    }
    EXPECT_TRUE(controls->isEmpty());
}

TEST_F(GridTest, MenuAsksItsOwnQuestionAndSendsTheQualifyingOrders)
{
    show();
    struct Case
    {
        const char* entry;
        int notice;
        const char* question;
        QString sent;
    };
    // One inactive order (may be activated) and one queued (may be
    // inactivated); both may be cancelled.
    const QList<Case> cases = {
        {"Cancel selections", 2, "Cancel selected orders?", "2:O1,O2"},
        {"Active selections", 4, "Active selected orders?", "3:O1"},
        {"Inactive selections", 3, "Inactive selected orders?", "4:O2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        deliver(2, {row("O1", "ca"), row("O2", "ci")});
        grid->orderTable()->selectAll();
        for (bool confirm : {false, true}) {
            notifier.notices.clear();
            notifier.answers = {confirm};
            controls->clear();
            ASSERT_TRUE(runMenu(*grid, 0, c.entry));
            ASSERT_EQ(notifier.notices.size(), 1);
            EXPECT_EQ(notifier.notices[0].type, c.notice);
            EXPECT_EQ(notifier.notices[0].text, c.question);
            EXPECT_FALSE(notifier.notices[0].data.isValid());
            EXPECT_EQ(sentControls(), confirm ? QStringList{c.sent} : QStringList{});
            if (confirm)
                EXPECT_FALSE(controls->last().at(2).toBool());
        }
    }

    // Without the trade gateway: the tip instead of the question.
    setTradeConnected(false);
    notifier.notices.clear();
    controls->clear();
    boxes->queue({QStringLiteral("OKBtn")});
    ASSERT_TRUE(runMenu(*grid, 0, "Cancel selections"));
    EXPECT_TRUE(notifier.notices.isEmpty());
    ASSERT_EQ(boxes->seen().size(), 1);
    EXPECT_EQ(boxes->seen()[0].content, "Trade server is not  connected");
    EXPECT_TRUE(controls->isEmpty());
}

TEST_F(GridTest, MenuActsOnTheRowsAskedAboutWhilePagesArrive)
{
    show();
    deliver(3, {row("O1", "c"), row("O2", "c"), row("O3", "c")});
    grid->orderTable()->selectRow(1);
    ASSERT_EQ(selectedOrders(*grid), QStringList{"O2"});

    // While the question is open the list grows and is re-sorted: O2 is no
    // longer among the rows the grid holds, O4 sits where it was.
    notifier.onNotify = [&] {
        deliver(4, {row("O4", "c"), row("O3", "c")}, 0);
        deliver(4, {row("O1", "c"), row("O5", "c")}, 2);
    };
    ASSERT_TRUE(runMenu(*grid, 1, "Cancel selections"));
    EXPECT_EQ(sentControls(), QStringList{"2:O2"});

    // The order may no longer be cancelled by the time the entry is chosen
    // (a page arrived while the menu was open): no question, nothing sent.
    notifier.onNotify = {};
    notifier.notices.clear();
    controls->clear();
    deliver(3, {row("O1", "c"), row("O2", "c"), row("O3", "c")});
    grid->orderTable()->selectRow(0);
    ASSERT_TRUE(runMenu(*grid, 0, "Cancel selections", nullptr,
                        [&](QMenu*) { deliver(3, {row("O1", ""), row("O2", "c"), row("O3", "c")}); }));
    EXPECT_TRUE(notifier.notices.isEmpty());
    EXPECT_TRUE(controls->isEmpty());
}

TEST_F(GridTest, SelectionFollowsOrderNumbersThroughPagesAndCountChanges)
{
    show();
    deliver(3, {row("O1", "c"), row("O2", "c"), row("O3", "c")});
    grid->orderTable()->selectRow(1);
    ASSERT_EQ(selectedOrders(*grid), QStringList{"O2"});

    // A re-sorted page: O2 moved to the top.
    grid->updateOrderData(page({row("O2", "c"), row("O3", "c"), row("O1", "c")}));
    EXPECT_EQ(selectedOrders(*grid), QStringList{"O2"});
    // The same count keeps the model; a new count resets it, and the next
    // page brings the selection back.
    grid->updateOrderTotalRow(3);
    EXPECT_EQ(selectedOrders(*grid), QStringList{"O2"});
    deliver(4, {row("O4", "c"), row("O3", "c"), row("O1", "c"), row("O2", "c")});
    EXPECT_EQ(selectedOrders(*grid), QStringList{"O2"});
    EXPECT_TRUE(grid->orderTable()->selectionModel()->isRowSelected(3, QModelIndex()));

    // The user's next choice is followed from then on; an order that left
    // the page leaves nothing selected in its place.
    grid->orderTable()->selectRow(0);
    deliver(3, {row("O3", "c"), row("O1", "c"), row("O2", "c")});
    EXPECT_TRUE(selectedOrders(*grid).isEmpty());
    grid->updateOrderData(page({row("O4", "c")}, 2));
    EXPECT_EQ(selectedOrders(*grid), QStringList{"O4"});
}

TEST_F(GridTest, CellOperationsOnUnloadedRowsSendNothing)
{
    show();
    deliver(10, {row("O1", "xcis")});
    for (uint type : {1u, 2u, 3u, 4u}) {
        grid->onOrderProcess(type, 5);
        grid->onOrderProcess(type, 0);
    }
    for (uint type : {6u, 7u}) {
        grid->onchangeOrderSlot(type, 5);
        grid->onchangeOrderSlot(type, 0);
    }
    EXPECT_EQ(sentControls(), (QStringList{"1:O1", "2:O1", "3:O1", "4:O1", "6:O1", "7:O1"}));
    QList<bool> shown;
    for (const QList<QVariant>& call : *controls)
        shown << call.at(2).toBool();
    EXPECT_EQ(shown, (QList<bool>{true, true, true, true, false, false}));

    // Without the trade gateway a loaded row gets the tip instead.
    setTradeConnected(false);
    controls->clear();
    boxes->queue({QStringLiteral("OKBtn")});
    boxes->queue({QStringLiteral("OKBtn")});
    grid->onOrderProcess(2, 0);
    grid->onchangeOrderSlot(6, 0);
    EXPECT_TRUE(controls->isEmpty());
    ASSERT_EQ(boxes->seen().size(), 2);
    EXPECT_EQ(boxes->seen()[0].content, "Trade server is not  connected");
}

TEST_F(GridTest, DoubleClickAmendsOnlySteppableOrdersInQtyOrPrice)
{
    show();
    deliver(3, {row("O1", "xcs"), row("O2", "xc"), row("O3", "cs")});
    struct Case
    {
        int row;
        int column;
        bool sends;
    };
    const QList<Case> cases = {{0, 4, true}, {0, 5, true}, {0, 6, false}, {1, 4, false}, {2, 5, false}, {5, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        controls->clear();
        grid->omsDoubleClickedProcess(grid->orderModel()->index(c.row, c.column));
        EXPECT_EQ(sentControls(), c.sends ? QStringList{"1:O1"} : QStringList{});
    }
}

TEST_F(GridTest, HotKeysActOnlyOnAVisibleGridAndFourteenOnlyWithRows)
{
    // Hidden: nothing, not even a question.
    grid->onHotkeyTrigger(13);
    grid->onHotkeyTrigger(14);
    EXPECT_TRUE(notifier.notices.isEmpty());
    EXPECT_TRUE(allControls->isEmpty());

    show();
    // An empty grid: 14 does nothing, not even the tip.
    setTradeConnected(false);
    grid->onHotkeyTrigger(14);
    EXPECT_TRUE(boxes->seen().isEmpty());
    setTradeConnected(true);
    grid->onHotkeyTrigger(14);
    EXPECT_TRUE(allControls->isEmpty());

    deliver(1, {row("O1", "c")});
    grid->onHotkeyTrigger(14);
    notifier.answers = {false, true};
    grid->onHotkeyTrigger(13);
    grid->onHotkeyTrigger(13);
    grid->onHotkeyTrigger(12);
    ASSERT_EQ(allControls->count(), 2);
    EXPECT_EQ(allControls->at(0), (QList<QVariant>{grid->getViewId(), 5}));
    EXPECT_EQ(allControls->at(1), (QList<QVariant>{grid->getViewId(), 2}));
    ASSERT_EQ(notifier.notices.size(), 2);
    EXPECT_EQ(notifier.notices[0].type, 6);
    EXPECT_EQ(notifier.notices[0].text, "Cancel all order?");

    // Disconnected: 13 and 14 show the tip instead.
    setTradeConnected(false);
    boxes->queue({QStringLiteral("OKBtn")});
    boxes->queue({QStringLiteral("OKBtn")});
    grid->onHotkeyTrigger(13);
    grid->onHotkeyTrigger(14);
    ASSERT_EQ(boxes->seen().size(), 2);
    EXPECT_EQ(boxes->seen()[1].content, "Trade server is not  connected");
    EXPECT_EQ(allControls->count(), 2);
    EXPECT_EQ(notifier.notices.size(), 2);
}

TEST_F(GridTest, AccountAndStatusFiltersClearTheModelAndReplaceTheConditions)
{
    deliver(3, {row("O1", "c"), row("O2", "c"), row("O3", "c")});
    filters->clear();
    grid->setAccount(QStringLiteral("B"));
    EXPECT_EQ(grid->orderModel()->rowCount(), 0);
    grid->setAccount(QStringLiteral("B2"));
    ASSERT_EQ(filters->count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filters->at(i).at(0).toString(), grid->getViewId());
        const QList<OrderFiltering> sent = filters->at(i).at(1).value<QList<OrderFiltering>>();
        ASSERT_EQ(sent.size(), 1);
        const OrderFiltering& c = sent[0];
        EXPECT_EQ(c.type, 3);
        EXPECT_EQ(c.choice, 0);
        EXPECT_EQ(c.text2, i == 0 ? "B" : "B2");
        for (const QString& empty : {c.text1, c.text3, c.text4, c.text5, c.text6, c.text7})
            EXPECT_TRUE(empty.isEmpty());
        EXPECT_FALSE(c.beginTime.isValid());
        EXPECT_FALSE(c.endTime.isValid());
    }

    deliver(2, {row("O1", "c"), row("O2", "c")});
    grid->onOrderFilter({OrderFilterType(5), OrderFilterType(1)});
    EXPECT_EQ(grid->orderModel()->rowCount(), 0);
    ASSERT_EQ(filters->count(), 3);
    EXPECT_EQ(filters->last().at(1).value<QList<OrderFilterType>>(),
              (QList<OrderFilterType>{OrderFilterType(5), OrderFilterType(1)}));
}

TEST_F(GridTest, HoverOverASquareShowsItsTipAndTheHandUntilThePointerLeaves)
{
    show();
    deliver(3, {row("O1", "xcis"), row("O2", "")});
    CCommonTableView* table = grid->orderTable();
    table->viewport()->repaint();
    const QRect cell = table->visualRect(grid->orderModel()->index(0, 7));
    const int h = cell.height();
    auto centre = [&](int which) {
        const int left = which == 0 ? cell.left() + 4 : which == 1 ? cell.left() + h : cell.left() + 2 * h - 4;
        return QPoint(left + (h - 8) / 2, cell.top() + h / 2);
    };
    auto move = [&](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, table->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &event);
    };
    struct Case
    {
        const char* name;
        QPoint at;
        Qt::CursorShape shape;
    };
    const QRect other = table->visualRect(grid->orderModel()->index(0, 10));
    const QRect blank = table->visualRect(grid->orderModel()->index(1, 7));
    const QRect unloaded = table->visualRect(grid->orderModel()->index(2, 7));
    const QList<Case> cases = {
        {"cancel square", centre(1), Qt::PointingHandCursor},
        {"between squares", QPoint(cell.left() + h - 2, cell.top() + 2), Qt::ArrowCursor},
        {"inactivate square", centre(2), Qt::PointingHandCursor},
        {"another column", other.center(), Qt::ArrowCursor},
        {"change square", centre(0), Qt::PointingHandCursor},
        {"a row allowing nothing", blank.center(), Qt::ArrowCursor},
        {"change square again", centre(0), Qt::PointingHandCursor},
        {"a row not loaded", unloaded.center(), Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        move(c.at);
        EXPECT_EQ(grid->cursor().shape(), c.shape);
    }
    move(centre(1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(table->viewport(), &leave);
    EXPECT_EQ(grid->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(controls->isEmpty());
}

// A filled, cancelled or refused order has nothing left to change: once its
// row comes again the price cell no longer draws the "- +" the working order
// showed (the status changed with it, in other cells), and a press where the
// + was sends nothing. The rows are made by the order centre's own rule.
TEST_F(GridTest, AFinishedOrderLosesItsPriceStepperAsSoonAsItsRowComes)
{
    show();
    CCommonTableView* table = grid->orderTable();
    COrderConversion conversion;
    UIShowStruct::STOrderData order;
    order.kind = 1;
    order.account = kAccountA;
    order.orderNo = "O1";
    order.symbol = kSymbol;
    order.quantity = 4;
    order.price = 20000;
    order.status = 2;
    const UIShowStruct::STGridOrderData working = conversion.toGridOrderData(order);
    ASSERT_FALSE(working.modifyDisabled);
    ASSERT_TRUE(working.simpleOrder && working.priceStepAllowed);
    const auto plusZone = [&] {
        const OrderPriceDelegate::PriceCellButtons* zones = grid->priceDelegate()->cellButtons("O1");
        return zones ? zones->plus.rect : QRect();
    };
    const struct
    {
        const char* name;
        int status;
        double filled;
    } cases[] = {{"filled", 4, 4}, {"cancelled", 5, 0}, {"refused", -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deliver(1, {working});
        table->viewport()->repaint();
        const QRect plus = plusZone();
        ASSERT_FALSE(plus.isEmpty());
        UIShowStruct::STOrderData finished = order;
        finished.status = c.status;
        finished.filledQty = c.filled;
        deliver(1, {conversion.toGridOrderData(finished)});
        EXPECT_TRUE(testsupport::waitUntil([&] { return plusZone().isEmpty(); }, 2000));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, plus.center());
        EXPECT_TRUE(controls->isEmpty());
    }
}
