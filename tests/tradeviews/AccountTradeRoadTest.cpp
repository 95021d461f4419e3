// The Account Trade view end to end against the sandbox trade gateway on
// 127.0.0.1: the real position centre behind the position bridge, a fill
// that lands while the order tab shows, and the position double click that
// must open the close dialog with the quantity held now, not the one the
// hidden table last saw.
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "AlgoTradeView.h"
#include "CommonTableView.h"
#include "LoginDataManager.h"
#include "MiniAccountTrade.h"
#include "OrderRoadFixture.h"
#include "PositionViewA.h"
#include "PositionWidget.h"
#include "PriceLines.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "TestUi.h"
#include "TradeDialog.h"
#include "UIAccountDataManage.h"
#include "UIPositionDataManage.h"

namespace {

const QString kAccount = QStringLiteral("C1001-A");
constexpr int kDoubleClickOpensTrade = 7;

struct AccountTradeRoadTest : OrderRoadFixture
{
    CUIAccountDataManage accounts;
    std::unique_ptr<CUIPositionDataManage> positionBridge;
    int doubleClickSetting = 0;

    void SetUp() override
    {
        OrderRoadFixture::SetUp();
        orderinputtest::storeSecurity(orderinputtest::hkfeFuture("HSIZ6", "HSI"));
        positionBridge = std::make_unique<CUIPositionDataManage>();
        positionBridge->init(positions.get());
        doubleClickSetting = CLoginDataManager::instance()->getViewParam(kDoubleClickOpensTrade);
        CLoginDataManager::instance()->setViewParam(kDoubleClickOpensTrade, 1);
    }
    void TearDown() override
    {
        CLoginDataManager::instance()->setViewParam(kDoubleClickOpensTrade, doubleClickSetting);
        positionBridge.reset();
        CSessionInfo::instance()->reset();
        SecurityBaseInfoManage::instance()->clear();
        CSpreadTableManage::instance()->clear();
        OrderRoadFixture::TearDown();
    }

    // A book order of the account filled at once by the sandbox.
    void fill(int side, double quantity)
    {
        sandbox::SandboxOrder o;
        o.account = kAccount.toStdString();
        o.clientId = o.runner = "C1001";
        o.symbol = "HSIZ6";
        o.side = side;
        o.quantity = quantity;
        o.price = 20000;
        const std::string no = rig.gateway.seedBookOrder(o);
        ASSERT_TRUE(rig.gateway.fillOrder(no, quantity));
    }

    // Whether the position bridge comes to hand the account's net as given.
    ::testing::AssertionResult bridgeShowsNet(const QString& expected)
    {
        struct Watch : IPositionDataObserver
        {
            QString net;
            void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info) override
            {
                for (const auto& p : info.positions)
                    net = p.netPosition;
            }
            void onUpdatePositionData(const UIShowStruct::STPositionInfo& p) override { net = p.netPosition; }
        } watch;
        positionBridge->subscribePosition({kAccount}, &watch);
        const bool shown = testsupport::waitUntil([&] { return watch.net == expected; });
        positionBridge->unsubscribePosition(&watch);
        if (shown)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the bridge's net is " << watch.net.toStdString();
    }
};

QString netShown(CMiniAccountTrade& view)
{
    CPositionViewModel* model = view.accountWidget()->positionTab()->model();
    return model->rowCount() > 0 ? model->index(0, CPositionViewModel::kNetColumn).data().toString() : QString();
}

TEST_F(AccountTradeRoadTest, ADoubleClickClosesTheQuantityHeldNowAfterAFillSeenOnAnotherTab)
{
    CMiniAccountTrade view(nullptr, &accounts, positionBridge.get());
    view.onUpdateAccountList({kAccount, "C1001-B"});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CPositionWidget* area = view.accountWidget();
    area->ShowPosition();
    fill(0, 5);
    ASSERT_TRUE(testsupport::waitUntil([&] { return netShown(view) == "5"; }));

    area->ShowOrderWidget();
    // The sell's fill moves the net the gateway pushes: the centre has it;
    // the hidden table does not.
    fill(1, 2);
    ASSERT_TRUE(bridgeShowsNet("3"));
    EXPECT_EQ(netShown(view), "5");

    area->ShowPosition();
    PositionViewA* table = area->positionTab();
    const QModelIndex row = table->model()->index(0, 1);
    table->tableViewDoubleClicked(row);
    EXPECT_EQ(area->tradeDialog(), nullptr) << "opened from the stale row";

    ASSERT_TRUE(testsupport::waitUntil([&] { return netShown(view) == "3" && area->positionsCurrent(); }));
    table->tableViewDoubleClicked(table->model()->index(0, 1));
    CTradeDiaolog* dialog = area->tradeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->input()->quantityLine()->getLineEdit()->text(), "3");

    // The close goes out as an OCO of 3.
    market_quote::TradeDataItem book;
    book.symbol = "HSIZ6";
    book.securityInfo = orderinputtest::hkfeFuture("HSIZ6", "HSI");
    book.spreadTable = orderinputtest::tickOfOne();
    book.lastPrice = 20000;
    book.hasPrice = true;
    // What the process-wide bridges would hand the dialog.
    dialog->onUpdateAccountList({kAccount, "C1001-B"});
    dialog->updateTradeData(dialog->viewId(), book);
    UIShowStruct::STPositionInfo held;
    held.account = kAccount;
    held.symbol = "HSIZ6";
    held.netPosition = "3";
    dialog->onUpdatePositionData(held);
    dialog->input()->profitLine()->getLineEdit()->setText("20100");
    dialog->input()->lossLine()->getLineEdit()->setText("19900");
    // The order confirmation answered yes by the recorder.
    dialog->input()->setMsgNotification(&tips);
    const size_t before = adds().size();
    testui::BoxAnswerer boxes;
    dialog->input()->shortButton()->click();
    const auto sent = addsAfter(before, 1);
    ASSERT_EQ(sent.size(), 1u) << boxes.texts.join(" | ").toStdString() << tips.tips.join(" | ").toStdString();
    EXPECT_EQ(sent[0].quantity, 3);
    EXPECT_EQ(sent[0].account, kAccount.toStdString());
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(sent[0].algocommand)).object().value("Type"), "OCO");
}

// The list was current, the view was hidden (its subscription went with
// it) and the account's position moved meanwhile: shown again, neither a
// double click nor hot key 4 decides anything on the rows from before the
// hide; once the new subscription's full list is in, the dialog opens with
// the quantity held now.
TEST_F(AccountTradeRoadTest, AViewShownAgainDecidesNothingOnTheRowsFromBeforeItsHide)
{
    CMiniAccountTrade view(nullptr, &accounts, positionBridge.get());
    view.onUpdateAccountList({kAccount, "C1001-B"});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CPositionWidget* area = view.accountWidget();
    area->ShowPosition();
    fill(0, 5);
    ASSERT_TRUE(testsupport::waitUntil([&] { return netShown(view) == "5" && area->positionsCurrent(); }));

    view.hide();
    EXPECT_FALSE(area->positionsCurrent());
    sandbox::SandboxPosition now;
    now.clientId = "C1001";
    now.account = kAccount.toStdString();
    now.symbol = "HSIZ6";
    now.quantity = 3;
    now.avgPrice = 20000;
    now.todayBuyQty = 5;
    now.todaySellQty = 2;
    rig.gateway.setPosition(now);
    ASSERT_TRUE(rig.gateway.pushPosition(now));
    ASSERT_TRUE(bridgeShowsNet("3"));

    view.show();
    PositionViewA* table = area->positionTab();
    ASSERT_EQ(netShown(view), "5");
    table->tableView()->setCurrentIndex(table->model()->index(0, 1));
    table->tableViewDoubleClicked(table->model()->index(0, 1));
    view.onHotkeyTrigger(4);
    EXPECT_EQ(area->tradeDialog(), nullptr) << "opened from the rows before the hide";

    ASSERT_TRUE(testsupport::waitUntil([&] { return netShown(view) == "3" && area->positionsCurrent(); }));
    table->tableView()->setCurrentIndex(table->model()->index(0, 1));
    view.onHotkeyTrigger(4);
    ASSERT_NE(area->tradeDialog(), nullptr);
    EXPECT_EQ(area->tradeDialog()->input()->quantityLine()->getLineEdit()->text(), "3");
}

} // namespace
