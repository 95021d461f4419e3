/*
 * Builds a whole trading session around the dialogs for each test and takes it down again. SetUp
 * fixes the clock, starts the centres, connects the gateway, logs in and finally hands the bridges
 * to the dialogs. A test then calls load to seed the book and subscribe, and the observer collects
 * the lists and pushes that record and pushed read. The open helpers show a dialog for such a
 * record, and requests reads back what reached the gateway. TearDown deletes the dialogs before
 * the bridges and the bridges before the centres, since each uses the next.
 */
#include "OrderDialogRig.h"

#include <QPushButton>
#include <QTest>

#include "ExchangeRules.h"
#include "LoginRecords.h"
#include "MiniCancelView.h"
#include "MiniModifyOrderView.h"
#include "OrderDataCenter.h"
#include "OrderDialogSupport.h"
#include "PositionDataCenter.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SpreadTableManage.h"
#include "TestSupport.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UIOrderDataManage.h"
#include "UiMarketDataManage.h"

namespace dialogtest {

// The symbol is set on the item and again in its security info, because SetUp takes the security
// info out and registers it alone.
market_quote::TradeDataItem tradeData(double last)
{
    market_quote::TradeDataItem t;
    t.symbol = kSymbol;
    t.securityInfo.symbol = kSymbol;
    t.securityInfo.exchange = QStringLiteral("HKFE");
    t.securityInfo.prod_type = 2;
    t.securityInfo.lot_size = 1;
    t.securityInfo.series = QStringLiteral("HSI");
    t.securityInfo.eng_name = QStringLiteral("HSI future");
    t.securityInfo.maturity_date = QDate(2027, 3, 30);
    t.spreadTable.parse("100000,1", 1e-9, -1);
    t.lastPrice = last;
    return t;
}

sandbox::SandboxOrder bookOrder(int side, double price, int instruction, const std::string& expiry)
{
    sandbox::SandboxOrder o;
    o.account = kAccount;
    o.clientId = kClient;
    o.runner = kClient;
    o.symbol = kSymbol;
    o.side = side;
    o.quantity = 2;
    o.price = price;
    o.status = "2";
    o.instruction = instruction;
    o.expiryDate = expiry;
    return o;
}

void DialogTest::SetUp()
{
    UserFolderTest::SetUp();
    market_quote::SecurityInfo info = tradeData(kPrice).securityInfo;
    // tradeData does not set these two marks. They are added to the copy that goes into the shared
    // security table, so the contract counts there as fully loaded.
    info.is_product_master_init = true;
    info.is_quote_init = true;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    const QDateTime now(QDate(2026, 12, 14), QTime(2, 0), Qt::UTC);  // 10:00 in Hong Kong
    // The lambda holds its own copy of the time, so it stays valid after SetUp returns. The fixed
    // day lies before the contract's maturity on 2027-03-30, whatever the real date is.
    setRulesClock([now] { return now; });

    rig = std::make_unique<CentreRig>();
    rig->start();
    positionCentre = std::make_unique<CPositionDataCenter>();
    positionCentre->setLinks({rig->duv.get()});
    orderCentre = std::make_unique<COrderDataCenter>();
    // The order centre is linked to the position centre, so that one must exist first and is
    // destroyed later.
    orderCentre->setLinks({rig->duv.get(), positionCentre.get()});
    bool orderRan = false;
    bool positionRan = false;
    // Connected before either centre starts, or a quick start could finish unseen. The context
    // object belongs to the test's thread, so both lambdas run there and plain flags are enough.
    QObject::connect(orderCentre.get(), &COrderDataCenter::initFinishedSignal, &context, [&] { orderRan = true; });
    QObject::connect(positionCentre.get(), &CPositionDataCenter::initFinishedSignal, &context,
                     [&] { positionRan = true; });
    ASSERT_TRUE(positionCentre->startUp());
    ASSERT_TRUE(orderCentre->startUp());
    ASSERT_TRUE(testsupport::waitUntil([&] { return orderRan && positionRan; }));
    // The gateway is connected once both centres have reported that they are initialised.
    ASSERT_TRUE(rig->connectGateway());
    STLoginInfo login;
    login.result = true;
    login.clientId = kClient;
    login.entitlement = QStringLiteral("TRADE.HKFE");
    CSessionInfo::instance()->setLoginInfo(login);
    rig->gateway.setAutoFill(false);

    orders = std::make_unique<CUIOrderDataManage>();
    orders->init(orderCentre.get());
    market = std::make_unique<UiMarketDataManage>();
    // The flag is set by hand on an object that outlives the fixture, which is why TearDown has to
    // clear it.
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = true;
    gate = std::make_unique<GateScope>(orders.get());
    orderdialogs::setBridges({market.get(), orders.get()});
}

void DialogTest::TearDown()
{
    // Dialogs closed by a test are deleted later: before the bridges go.
    // A dialog takes its own boxes with it: guarded pointers first.
    QList<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<CMiniModifyOrderView*>(w) || qobject_cast<CMiniCancelView*>(w)
            || qobject_cast<CommonMessageBox*>(w))
            left << w;
    }
    // Deleting a dialog can also delete a box in this list. Its guarded pointer is then null, and
    // deleting null does nothing.
    for (const QPointer<QWidget>& w : left)
        delete w.data();
    // No event loop runs here, so the pending deletions have to be carried out explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    orderdialogs::setBridges({});
    // TearDown also runs when an assertion stopped SetUp early, and then there may be no order
    // bridge yet. Otherwise the observer is withdrawn before the bridge goes.
    if (orders)
        orders->unsubscribeThatDayOrder(&today);
    gate.reset();
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
    market.reset();
    orders.reset();
    orderCentre.reset();
    positionCentre.reset();
    rig.reset();
    setRulesClock({});
    CSessionInfo::instance()->reset();
    // The tables and the session are shared by the whole process; left filled, they would leak
    // this contract into later tests.
    CSpreadTableManage::instance()->clear();
    SecurityBaseInfoManage::instance()->clear();
    UserFolderTest::TearDown();
}

QStringList DialogTest::load(const std::vector<sandbox::SandboxOrder>& seeded)
{
    QStringList numbers;
    for (const auto& o : seeded)
        numbers << QString::fromStdString(rig->gateway.seedBookOrder(o));
    orders->subscribeThatDayOrder({kAccount}, &today);
    // The condition asks for at least as many orders as were seeded, in the latest list. A timeout
    // marks the test as failed but the numbers are still returned.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return !today.orderLists.isEmpty() && today.orderLists.last().size() >= int(seeded.size());
    }));
    return numbers;
}

UIShowStruct::STOrderData DialogTest::record(const QString& orderNo) const
{
    // Read from the newest push backwards, so the latest state wins: with pushes of one order at 0
    // and 3, the one at 3 is returned. The last list is consulted when no push names the order.
    for (int i = today.pushes.size() - 1; i >= 0; --i) {
        if (today.pushes[i].orderNo == orderNo)
            return today.pushes[i];
    }
    if (!today.orderLists.isEmpty()) {
        for (const auto& o : today.orderLists.last()) {
            if (o.orderNo == orderNo)
                return o;
        }
    }
    return {};
}

bool DialogTest::pushed(const QString& orderNo, int status) const
{
    // The whole history is searched, so a status that a later push has already replaced still
    // counts.
    return testsupport::waitUntil([&] {
        for (const auto& o : today.pushes) {
            if (o.orderNo == orderNo && o.status == status)
                return true;
        }
        return false;
    });
}

QPointer<CMiniModifyOrderView> DialogTest::openAmend(const QString& orderNo, int fromGrid, double last)
{
    return openAmend(record(orderNo), fromGrid, last);
}

QPointer<CMiniModifyOrderView> DialogTest::openAmend(const UIShowStruct::STOrderData& order, int fromGrid,
                                                     double last)
{
    // Held by a guarded pointer, which becomes null if the dialog is deleted. A dialog still open
    // at the end is deleted by TearDown.
    QPointer<CMiniModifyOrderView> dialog = new CMiniModifyOrderView(fromGrid);
    if (!dialog->setOrderData(order)) {
        delete dialog;
        return nullptr;
    }
    // Non-modal here, so that only the message boxes are the modal windows.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    dialog->updateTradeData(dialog->viewId(), tradeData(last));
    return dialog;
}

// Unlike openAmend there is no refusal to handle and no trade data to apply, so the result is not
// null on return.
QPointer<CMiniCancelView> DialogTest::openCancel(const UIShowStruct::STOrderData& order)
{
    QPointer<CMiniCancelView> dialog = new CMiniCancelView();
    dialog->setOrderData(order);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    return dialog;
}

std::vector<sandbox::SandboxRequest> DialogTest::requests(uint32_t cmd) const
{
    std::vector<sandbox::SandboxRequest> out;
    // The log is read for the test's client and filtered by command, keeping its order, so the
    // last element is the latest such request.
    for (const auto& r : rig->gateway.requestLog(kClient)) {
        if (r.cmd == cmd)
            out.push_back(r);
    }
    return out;
}

} // namespace dialogtest
