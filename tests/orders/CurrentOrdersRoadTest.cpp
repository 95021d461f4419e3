// The current-orders panel against the sandbox trade gateway: the seeded
// book orders of two accounts in every status, the status boxes, each
// Operation square and price step, the context menu, the bulk buttons with
// and without their rights, and hot keys 13 to 16.
#include <QAbstractItemModel>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "CheckBox.h"
#include "CommonTableView.h"
#include "CurrentOrderViewB.h"
#include "Gridorderview.h"
#include "GridRig.h"
#include "OrderFormUpWidget.h"
#include "OrderDataModelControl.h"
#include "OrderModel.h"
#include "TransOrderModel.h"
#include "SandboxGateway.h"
#include "TestSupport.h"
#include "TestUi.h"

using namespace gridtest;

namespace {

// Index of each seeded order in ordersA / ordersB.
enum Seeded { Rejected, Pending, Queued, PartFilled, Filled, Cancelled, Inactive, InactiveAlgo, PendingSubmit };

struct CurrentOrdersTest : CurrentOrdersFixture
{
    std::unique_ptr<Currentorderviewb> panel;
    QStringList amended;  // "fromGrid:order number" of each amend dialog asked for

    void SetUp() override
    {
        CurrentOrdersFixture::SetUp();
        if (HasFatalFailure())
            return;
        CUIOrderDataManage::setAmendDialogFactory([this](int fromGrid, const UIShowStruct::STOrderData& o) -> QWidget* {
            amended << QStringLiteral("%1:%2").arg(fromGrid).arg(o.orderNo);
            return nullptr;
        });
        panel = std::make_unique<Currentorderviewb>();
        panel->resize(1400, 600);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        panel->setAccount(kAccountA);
        ASSERT_TRUE(showsOrders(grid(), ordersA));
    }
    void TearDown() override
    {
        panel.reset();
        CUIOrderDataManage::setAmendDialogFactory({});
        CurrentOrdersFixture::TearDown();
    }
    CGridorderview& grid() { return *panel->grid(); }
    int rowOf(const QString& orderNo)
    {
        for (int r = 0; r < grid().orderModel()->rowCount(); ++r)
            if (grid().orderModel()->orderNoAt(r) == orderNo)
                return r;
        return -1;
    }
    std::string bookStatus(const QString& orderNo) const
    {
        for (const sandbox::SandboxOrder& o : rig->gateway.bookOrders())
            if (o.orderNo == orderNo.toStdString())
                return o.status;
        return {};
    }
    bool waitBookStatus(const QString& orderNo, const char* status)
    {
        return testsupport::waitUntil([&] { return bookStatus(orderNo) == status; });
    }
    size_t frames(uint32_t cmd) const { return rig->gateway.peer().framesOf(cmd).size(); }
    // The centre of an Operation square (0 change, 1 cancel, 2 activate or
    // inactivate) of an order's row, in viewport coordinates, once painted.
    QPoint square(const QString& orderNo, int which)
    {
        CCommonTableView* table = grid().orderTable();
        const int r = rowOf(orderNo);
        table->scrollTo(grid().orderModel()->index(r, 7));
        QApplication::processEvents();
        table->viewport()->repaint();
        const QRect cell = table->visualRect(grid().orderModel()->index(r, 7));
        const int h = cell.height();
        const int left = which == 0 ? cell.left() + 4 : which == 1 ? cell.left() + h : cell.left() + 2 * h - 4;
        return QPoint(left + (h - 8) / 2, cell.top() + 4 + (h - 8) / 2);
    }
    void click(const QPoint& at)
    {
        QWidget* viewport = grid().orderTable()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    // Press in the price cell's "-" (left) or "+" (right) zone.
    void stepPrice(const QString& orderNo, bool up)
    {
        CCommonTableView* table = grid().orderTable();
        const int r = rowOf(orderNo);
        table->viewport()->repaint();
        const QRect cell = table->visualRect(grid().orderModel()->index(r, 5));
        const int m = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) ;
        const QPoint at(up ? cell.right() - m - 4 : cell.left() + m + 4, cell.center().y());
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at);
    }
};

} // namespace

TEST_F(CurrentOrdersTest, ShowsTheAccountsOrdersAndTheStatusBoxesHideThem)
{
    // Every status of A, none of B.
    for (const QString& no : ordersB)
        EXPECT_EQ(rowOf(no), -1);
    // Hiding filled and inactive orders (the algorithmic and pending-submit
    // ones have boxes of their own).
    COrderFormUpWidget* bar = panel->filterBar();
    QTest::mouseClick(bar->statusBox(5), Qt::LeftButton);
    QTest::mouseClick(bar->statusBox(7), Qt::LeftButton);
    QStringList shown = ordersA;
    shown.removeAll(ordersA[Filled]);
    shown.removeAll(ordersA[Inactive]);
    EXPECT_TRUE(showsOrders(grid(), shown));
    // Another account keeps the boxes.
    panel->setAccount(kAccountB);
    shown = ordersB;
    shown.removeAll(ordersB[Filled]);
    shown.removeAll(ordersB[Inactive]);
    EXPECT_TRUE(showsOrders(grid(), shown));
    QTest::mouseClick(bar->selectButton(), Qt::LeftButton);  // checks all again
    EXPECT_TRUE(showsOrders(grid(), ordersB));
}

TEST_F(CurrentOrdersTest, SquaresAndPriceStepsReachTheGateway)
{
    // Cancel square of the pending order.
    click(square(ordersA[Pending], 1));
    ASSERT_TRUE(testsupport::waitUntil([&] { return logged(kCancelCmd) == QStringList{ordersA[Pending]}; }));
    // Third square: inactivates the queued order, activates the inactive one.
    click(square(ordersA[Queued], 2));
    ASSERT_TRUE(waitBookStatus(ordersA[Queued], "6"));
    click(square(ordersA[Inactive], 2));
    ASSERT_TRUE(waitBookStatus(ordersA[Inactive], "2"));
    EXPECT_EQ(frames(kActiveCmd), 1u);
    EXPECT_EQ(frames(kInactiveCmd), 1u);
    // Change square: the amend dialog of that order, opened as from the
    // order list (which alone is told to switch views after the change).
    click(square(ordersA[PartFilled], 0));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !amended.isEmpty(); }));
    EXPECT_EQ(amended, QStringList{"1:" + ordersA[PartFilled]});

    // A double click on a cancel square cancels once.
    const QPoint cancel = square(ordersA[InactiveAlgo], 1);
    QSignalSpy controls(COrderDataModelControl::instance(), &COrderDataModelControl::gridOrderControlSignal);
    QWidget* viewport = grid().orderTable()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, cancel);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cancel);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, cancel);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cancel);
    EXPECT_EQ(controls.count(), 1);
    ASSERT_TRUE(waitBookStatus(ordersA[InactiveAlgo], "5"));
    EXPECT_EQ(logged(kCancelCmd), (QStringList{ordersA[Pending], ordersA[InactiveAlgo]}));

    // One tick up and one down: the gateway sees the stepped prices (a
    // one-point tick; the part-filled order is at 20003, the queued one at
    // 20002).
    stepPrice(ordersA[PartFilled], true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return logged(kChangeCmd).size() == 1; }));
    stepPrice(ordersA[Queued], false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return logged(kChangeCmd).size() == 2; }));
    EXPECT_EQ(logged(kChangeCmd),
              (QStringList{ordersA[PartFilled] + "@20004", ordersA[Queued] + "@20001"}));
}

TEST_F(CurrentOrdersTest, MenuCancelsActivatesAndInactivatesTheSelectedOrders)
{
    CCommonTableView* table = grid().orderTable();
    auto select = [&](const QList<int>& seeded) {
        table->clearSelection();
        for (int i : seeded)
            table->selectionModel()->select(grid().orderModel()->index(rowOf(ordersA[i]), 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    // The questions are the grid's own boxes: answer each with OK.
    struct Case
    {
        QList<int> selected;
        const char* entry;
        const char* question;
        QList<int> changed;
        const char* status;
    };
    const QList<Case> cases = {
        {{Queued, Inactive}, "Active selections", "Active selected orders?", {Inactive}, "2"},
        {{Queued, Inactive, Filled}, "Inactive selections", "Inactive selected orders?", {Queued, Inactive}, "6"},
        {{Pending, Rejected, PartFilled}, "Cancel selections", "Cancel selected orders?", {Pending, PartFilled}, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The rows show what the previous case changed.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            UIShowStruct::STGridOrderData r;
            return grid().orderModel()->getRowData(rowOf(ordersA[Inactive]), r)
                   && r.activeDisabled == (bookStatus(ordersA[Inactive]) != "6");
        }));
        select(c.selected);
        const int seen = boxes->seen().size();
        boxes->queue({QStringLiteral("OKBtn")});
        ASSERT_TRUE(runMenu(grid(), rowOf(ordersA[c.selected[0]]), c.entry));
        ASSERT_EQ(boxes->seen().size(), seen + 1);
        EXPECT_EQ(boxes->seen().last().content, c.question);
        for (int i : c.changed)
            EXPECT_TRUE(waitBookStatus(ordersA[i], c.status)) << ordersA[i].toStdString();
    }
    EXPECT_EQ(frames(kActiveCmd), 1u);
    EXPECT_EQ(frames(kInactiveCmd), 2u);
    EXPECT_EQ(logged(kCancelCmd), (QStringList{ordersA[Pending], ordersA[PartFilled]}));
}

TEST_F(CurrentOrdersTest, BulkButtonsAndHotKeysNeedTheirRights)
{
    COrderFormUpWidget* bar = panel->filterBar();
    struct Case
    {
        QPushButton* button;
        uint hotkey;
        const char* refusal;
    };
    const QList<Case> cases = {
        {bar->cancelAllButton(), 13, "No cancel all order permission!"},
        {bar->validateAllButton(), 15, "No active all order permission!"},
        {bar->invalidateAllButton(), 16, "No inactive all order permission!"},
    };
    logIn(QStringLiteral("TRADE.HKFE"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        for (bool byKey : {false, true}) {
            testui::ModalDriver refusal(QStringLiteral("OKBtn"));
            if (byKey)
                panel->onHotkeyTrigger(c.hotkey);
            else
                QTest::mouseClick(c.button, Qt::LeftButton);
            ASSERT_TRUE(refusal.answered());
            EXPECT_EQ(refusal.contentText(), c.refusal);
        }
    }
    EXPECT_TRUE(boxes->seen().isEmpty());
    EXPECT_EQ(frames(kActiveCmd) + frames(kInactiveCmd), 0u);
    EXPECT_TRUE(gatewayLog().empty());

    // With the rights: each asks its confirmation, then acts on what
    // qualifies among the account's orders.
    logIn(QStringLiteral("TRADE.HKFE,ORDER.ACTIVEALL,ORDER.CANCELALL,ORDER.INACTIVEALL"));
    boxes->queue({QStringLiteral("OKBtn")});
    QTest::mouseClick(bar->validateAllButton(), Qt::LeftButton);
    // The centre knows of the activation before the next bulk command.
    ASSERT_TRUE(pushed(ordersA[Inactive], 2));
    boxes->queue({QStringLiteral("OKBtn")});
    panel->onHotkeyTrigger(16);
    for (int i : {Queued, PartFilled, Inactive})
        EXPECT_TRUE(waitBookStatus(ordersA[i], "6")) << i;
    EXPECT_EQ(frames(kActiveCmd), 1u);
    ASSERT_TRUE(testsupport::waitUntil([&] { return frames(kInactiveCmd) == 3u; }));
    ASSERT_EQ(boxes->seen().size(), 2);
    EXPECT_EQ(boxes->seen()[0].content, "Set all order Active?");
    EXPECT_EQ(boxes->seen()[1].content, "Set all order Inactive?");

    // Hot key 14 cancels the newest cancellable order without a question
    // (the order manager asks the gate's confirmation); 13 asks, then
    // cancels every cancellable order of B.
    panel->setAccount(kAccountB);
    ASSERT_TRUE(showsOrders(grid(), ordersB));
    panel->onHotkeyTrigger(14);
    ASSERT_TRUE(testsupport::waitUntil([&] { return logged(kCancelCmd) == QStringList{ordersB[PendingSubmit]}; }));
    EXPECT_EQ(boxes->seen().size(), 2);
    ASSERT_TRUE(pushed(ordersB[PendingSubmit], 5));
    boxes->queue({QStringLiteral("OKBtn")});
    panel->onHotkeyTrigger(13);
    ASSERT_EQ(boxes->seen().size(), 3);
    EXPECT_EQ(boxes->seen()[2].content, "Cancel all order?");
    for (int i : {Pending, Queued, PartFilled, Inactive, InactiveAlgo})
        EXPECT_TRUE(waitBookStatus(ordersB[i], "5")) << i;
    EXPECT_EQ(logged(kCancelCmd).size(), 6);
}

TEST_F(CurrentOrdersTest, HiddenPanelTakesNoHotKeyNorCancelAllButActivationStillActsWithoutGateway)
{
    logIn(QStringLiteral("TRADE.HKFE,ORDER.ACTIVEALL,ORDER.CANCELALL,ORDER.INACTIVEALL"));
    panel->hide();
    // Hidden, the grid is asked for no pages: the manager's timer stops
    // and an order cancelled meanwhile shows when the panel shows again.
    EXPECT_FALSE(orders->isGridTimerActive());
    ASSERT_TRUE(rig->gateway.cancelBookOrder(ordersA[Queued].toStdString()));
    ASSERT_TRUE(pushed(ordersA[Queued], 5));
    UIShowStruct::STGridOrderData before;
    ASSERT_TRUE(grid().orderModel()->getRowData(rowOf(ordersA[Queued]), before));
    EXPECT_FALSE(before.cancelDisabled);
    for (uint key : {13u, 14u, 15u, 16u})
        panel->onHotkeyTrigger(key);
    panel->onCancelAllSlot();
    EXPECT_TRUE(boxes->seen().isEmpty());
    // The activation buttons look neither at visibility nor at the trade
    // gateway (their box answers).
    setTradeConnected(false);
    boxes->queue({QStringLiteral("OKBtn")});
    panel->onValidateAllSlot();
    EXPECT_EQ(boxes->seen().size(), 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return frames(kActiveCmd) == 1u; }));
    EXPECT_TRUE(gatewayLog().empty());

    panel->show();
    EXPECT_TRUE(orders->isGridTimerActive());
    EXPECT_TRUE(testsupport::waitUntil([&] {
        UIShowStruct::STGridOrderData r;
        return grid().orderModel()->getRowData(rowOf(ordersA[Queued]), r) && r.cancelDisabled;
    }));
}

// The manager asks for the rows in view three times a second and they
// mostly come back as they were: an untouched panel announces no change
// and repaints nothing, while a change that does come in (a fill) is
// announced on its own row.
TEST_F(CurrentOrdersTest, PagesThatComeBackUnchangedAnnounceAndRepaintNothing)
{
    ASSERT_TRUE(rig->gateway.fillOrder(ordersA[Queued].toStdString(), 1));
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid().transModel()->numberAt(0).size() > 0; }));
    // Pages answered for this grid, counted on the GUI thread after the
    // manager took them.
    int answers = 0;
    QObject context;
    COrderDataModelControl* control = COrderDataModelControl::instance();
    const auto count = [&](const QString& viewId) {
        if (viewId == grid().getViewId())
            ++answers;
    };
    QObject::connect(control, &COrderDataModelControl::outQueryOrderDataSignal, &context,
                     [&](const QString& viewId, const QVariant&) { count(viewId); });
    QObject::connect(control, &COrderDataModelControl::outQueryTransDataSignal, &context,
                     [&](const QString& viewId, const QVariant&) { count(viewId); });
    const auto answered = [&](int n) {
        const int from = answers;
        return testsupport::waitUntil([&] { return answers >= from + n; });
    };
    // The fill's own pages first.
    ASSERT_TRUE(answered(4));

    struct Watch : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } watch;
    grid().orderTable()->viewport()->installEventFilter(&watch);
    grid().transTable()->viewport()->installEventFilter(&watch);
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(grid().orderModel()),
                                      static_cast<QAbstractItemModel*>(grid().transModel())}) {
        spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::dataChanged));
        spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::modelReset));
        spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::layoutChanged));
    }
    const auto changes = [&] {
        int n = 0;
        for (const auto& spy : spies)
            n += int(spy->count());
        return n;
    };
    ASSERT_TRUE(answered(12));  // six rounds of both tables
    QApplication::processEvents();
    EXPECT_EQ(changes(), 0);
    EXPECT_EQ(watch.paints, 0);

    // The rest of the order fills: its row alone is announced.
    ASSERT_TRUE(rig->gateway.fillOrder(ordersA[Queued].toStdString(), -1));
    const int row = rowOf(ordersA[Queued]);
    ASSERT_TRUE(testsupport::waitUntil([&] { return spies[0]->count() > 0; }));
    for (const QList<QVariant>& signal : *spies[0])
        EXPECT_EQ(signal.at(0).toModelIndex().row(), row);
}
