/*
 * Builds order rows, pages, logins and menu gestures for tests of the order grid, and implements
 * the two fixtures that stand behind them. GridFixture drives a grid by hand: deliver() pushes a
 * count and a page into it, and signal spies on the grid control record what the grid asks for.
 * CurrentOrdersFixture instead seeds orders in the sandbox gateway, subscribes to them, and reads
 * results back from the gateway's request log. Both share process-wide singletons, so a reset hook
 * registered at static initialisation puts those back, and each fixture sets its bridges and
 * dialog runner anew in SetUp.
 */
#include "GridRig.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "BaseConfig.h"
#include "CommonTableView.h"
#include "Gridorderview.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "OrderDialogSupport.h"
#include "OrderDataCenter.h"
#include "OrderDataModelControl.h"
#include "OrderModel.h"
#include "OrderMsgAnalysisManage.h"
#include "PositionDataCenter.h"
#include "ProcessStateReset.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SpreadTableManage.h"
#include "TestSupport.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UiMsgNotifyManage.h"

namespace gridtest {

namespace {

// Confirmation settings the grid's questions and the bulk commands read
// (cancel, active, inactive; active all, inactive all, cancel all), and
// the font setting the table layouts are keyed by.
const QList<int> kConfirmSettings = {13, 14, 15, 16, 17, 18};

// The bool exists only so that its initialiser registers the hook before main runs. The lambda's
// statics are filled on its first call and keep those values as the baseline that later calls
// write back.
const bool registered = resetProcessStateAroundEachTest([] {
    static const int font = CLoginDataManager::instance()->getViewParam(5);
    static QMap<int, int> confirms;
    // Reading the settings only while the map is empty matters: a second read would take a test's
    // changed values as the new baseline.
    if (confirms.isEmpty())
        for (int id : kConfirmSettings)
            confirms.insert(id, CLoginDataManager::instance()->getViewParam(id));
    CLoginDataManager::instance()->setViewParam(5, font);
    for (auto it = confirms.constBegin(); it != confirms.constEnd(); ++it)
        CLoginDataManager::instance()->setViewParam(it.key(), it.value());
    orderdialogs::setBridges({});
    UiMsgNotifyManage::instance()->setDialogRunner(nullptr);
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
    CSessionInfo::instance()->reset();
    // The shipped configuration: the grids' default column layouts.
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
});

} // namespace

// Each missing letter sets the matching disabled flag, so "xc" gives an order that can be changed
// and cancelled but neither activated, inactivated nor price-stepped. The letter x drives two
// fields, modifyDisabled and simpleOrder. An empty text disables everything.
UIShowStruct::STGridOrderData row(const QString& orderNo, const QString& allows, const QString& account)
{
    UIShowStruct::STGridOrderData r;
    r.account = account;
    r.orderNo = orderNo;
    r.symbol = kSymbol;
    r.symbolName = QStringLiteral("HSI Mar 26");
    r.directionText = QStringLiteral("Buy");
    r.quantityText = QStringLiteral("4");
    r.priceText = QStringLiteral("20000");
    r.price = 20000;
    r.statusText = QStringLiteral("Queue");
    r.createdTimeText = QStringLiteral("09:30:00");
    r.modifyDisabled = !allows.contains('x');
    r.simpleOrder = allows.contains('x');
    r.cancelDisabled = !allows.contains('c');
    r.activeDisabled = !allows.contains('a');
    r.inactiveDisabled = !allows.contains('i');
    r.priceStepAllowed = allows.contains('s');
    return r;
}

// Keys are absolute row numbers, not positions in the list: two rows with first = 10 land under 10
// and 11. An empty list gives an empty page.
QMap<int, UIShowStruct::STGridOrderData> page(const QList<UIShowStruct::STGridOrderData>& rows, int first)
{
    QMap<int, UIShowStruct::STGridOrderData> out;
    for (int i = 0; i < rows.size(); ++i)
        out.insert(first + i, rows[i]);
    return out;
}

void logIn(const QString& entitlement)
{
    // Rights accumulate over logins: start from no session.
    CSessionInfo::instance()->reset();
    STLoginInfo login;
    login.result = true;
    login.clientId = kClient;
    login.entitlement = entitlement;
    CSessionInfo::instance()->setLoginInfo(login);
}

void setTradeConnected(bool connected)
{
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = connected;
}

// selectedRows counts a row only when all its columns are selected, and promises no order. Sorting
// the indexes puts them top down, since all are in column 0.
QStringList selectedOrders(CGridorderview& grid)
{
    QModelIndexList rows = grid.orderTable()->selectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end());
    QStringList out;
    for (const QModelIndex& index : rows)
        out << index.data().toString();
    return out;
}

// Sending the event blocks until the menu's loop ends, so the timer callback does all the work in
// the meantime and the result is known once sendEvent returns. If several entries carry the chosen
// text, the last one is triggered.
bool runMenu(CGridorderview& grid, int row, const QString& choose, QStringList* entries,
             std::function<void(QMenu*)> whileOpen)
{
    bool opened = false;
    // The menu runs its own loop: it is found and answered from a timer.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = grid.findChild<QMenu*>(QStringLiteral("OrderOperMenu"));
        if (!menu || !menu->isVisible())
            return;
        // Stopped before whileOpen runs, because a callback that spins the event loop would
        // otherwise let the timer fire again and answer the menu twice.
        poll.stop();
        opened = true;
        if (whileOpen)
            whileOpen(menu);
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (entries)
                *entries << a->text();
            if (a->text() == choose)
                chosen = a;
        }
        // The popup is closed before the action fires, so whatever the action opens does not
        // compete with a visible menu for input.
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    poll.start();
    QWidget* viewport = grid.orderTable()->viewport();
    // visualRect answers in viewport coordinates, which is why the event goes to the viewport and
    // not to the table. The row must be laid out for its cell to have a usable centre.
    const QRect cell = grid.orderTable()->visualRect(grid.orderModel()->index(row, 1));
    QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(), viewport->mapToGlobal(cell.center()));
    QApplication::sendEvent(viewport, &event);
    // Covers the case where no menu came up and the callback never stopped the timer itself.
    poll.stop();
    return opened;
}

// ------------------------------------------------------------ GridFixture

void GridFixture::SetUp()
{
    // Column layouts are keyed by the font setting.
    CLoginDataManager::instance()->setViewParam(5, 1);
    orders = std::make_unique<CUIOrderDataManage>();
    orderdialogs::setBridges({nullptr, orders.get(), nullptr});
    boxes = std::make_shared<testui::FakeDialogRunner>();
    UiMsgNotifyManage::instance()->setDialogRunner(boxes);
    setTradeConnected(true);
    COrderDataModelControl* control = COrderDataModelControl::instance();
    // The spies are created before the grid, so requests sent while it is being constructed are
    // counted too.
    controls = std::make_unique<QSignalSpy>(control, &COrderDataModelControl::gridOrderControlSignal);
    allControls = std::make_unique<QSignalSpy>(control, &COrderDataModelControl::allGridOrderControlSignal);
    sorts = std::make_unique<QSignalSpy>(control, &COrderDataModelControl::updateOmsOrderSortSignal);
    filters = std::make_unique<QSignalSpy>(control, &COrderDataModelControl::updateOrderFilteringSignal);
    grid = std::make_unique<CGridorderview>();
    grid->setMsgNotification(&notifier);
}

// The grid goes first because it was given a pointer to the fixture's notifier and works against
// the order manager, which must both outlive it.
void GridFixture::TearDown()
{
    grid.reset();
    controls.reset();
    allControls.reset();
    sorts.reset();
    filters.reset();
    orders.reset();
}

void GridFixture::show()
{
    grid->resize(900, 500);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
}

// The count is the size of the whole list and may exceed the page: deliver(100, rows, 10) with two
// rows announces 100 orders and fills only 10 and 11.
void GridFixture::deliver(int count, const QList<UIShowStruct::STGridOrderData>& rows, int first)
{
    grid->updateOrderTotalRow(count);
    grid->updateOrderData(page(rows, first));
}

// The log runs from SetUp onwards, so a test sees all its controls in sending order. Type 3 for A1
// and A2 reads "3:A1,A2"; the show-message flag is left out.
QStringList GridFixture::sentControls() const
{
    QStringList out;
    for (const QList<QVariant>& call : *controls)
        out << QStringLiteral("%1:%2").arg(call.at(0).toInt()).arg(call.at(1).toStringList().join(','));
    return out;
}

// ------------------------------------------------------------ CurrentOrdersFixture

void CurrentOrdersFixture::SetUp()
{
    DialogTest::SetUp();
    // A failed ASSERT in the base only returns from the base's SetUp, so without this check the
    // code below would run on a half-built rig.
    if (HasFatalFailure())
        return;
    CLoginDataManager::instance()->setViewParam(5, 1);
    // A one-point tick below 100000 for the price steps.
    market_quote::SecurityInfo info;
    ASSERT_TRUE(SecurityBaseInfoManage::instance()->getSecurityInfo(kSymbol, info));
    // The code "T" ties the security to the one-entry spread map set next, so the map has to be in
    // place before the table is initialised from this info.
    info.spread_code = QStringLiteral("T");
    CSpreadTableManage::instance()->setSpreadTableMap({{"T", "100000,1"}});
    CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
    logIn(QStringLiteral("TRADE.HKFE,ORDER.ACTIVEALL,ORDER.CANCELALL,ORDER.INACTIVEALL"));
    for (const char* account : {kAccountA, kAccountB}) {
        // This compares pointers, not text. It works because the loop list holds the very pointer
        // kAccountA.
        QStringList& numbers = account == kAccountA ? ordersA : ordersB;
        for (sandbox::SandboxOrder o : sandbox::SandboxGateway::statusOrders(account, kSymbol)) {
            // The requests are later read back for kClient, so the seeded orders are made that
            // client's own. The book number returned by the gateway is what the tests compare
            // against.
            o.clientId = kClient;
            o.runner = kClient;
            numbers << QString::fromStdString(rig->gateway.seedBookOrder(o));
        }
    }
    accounts = std::make_unique<CUIAccountDataManage>();
    orderdialogs::setBridges({market.get(), orders.get(), accounts.get()});
    boxes = std::make_shared<testui::FakeDialogRunner>();
    UiMsgNotifyManage::instance()->setDialogRunner(boxes);
    // The centre holds the accounts' orders once they are asked for.
    orders->subscribeThatDayOrder({kAccountA, kAccountB}, &today);
    orders->subscribeThatDayTrans({kAccountA, kAccountB}, &today);
    // Subscribing does not wait for the answer. Only the order lists are awaited here, not the
    // trades.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !today.orderLists.isEmpty(); }));
}

// Runs even when SetUp stopped early, hence the check on the order manager. The bridges are
// cleared before the account manager they point to is destroyed, and the base, which was set up
// first, is torn down last.
void CurrentOrdersFixture::TearDown()
{
    if (orders)
        orders->unsubscribeThatDayTrans(&today);
    orderdialogs::setBridges({});
    accounts.reset();
    DialogTest::TearDown();
}

std::vector<sandbox::SandboxRequest> CurrentOrdersFixture::gatewayLog() const
{
    return rig->gateway.requestLog(kClient);
}

QStringList CurrentOrdersFixture::logged(uint32_t cmd) const
{
    QStringList out;
    for (const sandbox::SandboxRequest& r : gatewayLog()) {
        if (r.cmd != cmd)
            continue;
        QString text = QString::fromStdString(r.orderNo);
        // Ten significant digits keep large prices out of exponent form: 1234567 stays "1234567",
        // where the default of six would give "1.23457e+06". A change to 20000 reads as the number
        // followed by "@20000".
        if (cmd == kChangeCmd)
            text += QStringLiteral("@%1").arg(r.price, 0, 'g', 10);
        out << text;
    }
    return out;
}

// Both lists are sorted before comparing, so row order is ignored but duplicates and extra rows
// still fail. An empty list waits for an empty table.
bool CurrentOrdersFixture::showsOrders(CGridorderview& grid, QStringList numbers)
{
    std::sort(numbers.begin(), numbers.end());
    return testsupport::waitUntil([&] {
        QStringList shown;
        QAbstractItemModel* model = grid.orderTable()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            shown << model->index(r, 0).data().toString();
        std::sort(shown.begin(), shown.end());
        return shown == numbers;
    });
}

} // namespace gridtest
