// Close and Reverse from the position table to the sandbox trade gateway on
// 127.0.0.1: the real order and position centres on their threads, the
// order manager answering the table's order-list questions. A double click
// on Close and a Reverse pressed while the Close waits for its answer give
// one close order, while every row's bar is off; a press on another row and
// an answer under another view's id add nothing.
#include "CentreRig.h"
#include "CommonTableView.h"
#include "DataCenterTestSupport.h"
#include "OrderDataCenter.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderPositionOperWidget.h"
#include "OrderRecords.h"
#include "PositionDataCenter.h"
#include "PositionViewA.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UIOrderDataManage.h"
#include "UiMsgNotification.h"
#include "WidgetsTestSupport.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct YesNotifier : KyMsgNotification::IUiMsgNotification
{
    bool notify(int, const QString&, const QVariant&) override { return true; }
};

TEST_F(UserFolderTest, PositionTableClosesAndReversesThroughTheSandboxGateway)
{
    market_quote::SecurityInfo info;
    info.symbol = "HSIZ6";
    info.exchange = "HKFE";
    info.prod_type = 2;
    info.contract_multiplier = 50;
    info.is_product_master_init = true;
    info.is_quote_init = true;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);

    CentreRig rig;
    rig.start();
    CPositionDataCenter positions;
    positions.setLinks({rig.duv.get()});
    COrderDataCenter orders;
    orders.setLinks({rig.duv.get(), &positions});
    bool orderRan = false, positionRan = false;
    QObject context;
    QObject::connect(&orders, &COrderDataCenter::initFinishedSignal, &context, [&] { orderRan = true; });
    QObject::connect(&positions, &CPositionDataCenter::initFinishedSignal, &context, [&] { positionRan = true; });
    ASSERT_TRUE(positions.startUp());
    ASSERT_TRUE(orders.startUp());
    ASSERT_TRUE(testsupport::waitUntil([&] { return orderRan && positionRan; }));
    ASSERT_TRUE(rig.connectGateway());
    rig.gateway.setAutoFill(false);
    STLoginInfo login;
    login.result = true;
    login.clientId = kClient;
    login.entitlement = "TRADE.HKFE,CORPRO.PREMIUM";
    CSessionInfo::instance()->setLoginInfo(login);

    {
        CUIOrderDataManage manage;
        manage.init(&orders);
        YesNotifier notifier;
        COrderMsgAnalysisManage::instance()->setNotifier(&notifier);
        COrderMsgAnalysisManage::instance()->setOrderDataManage(&manage);

        PositionViewA view(0);
        view.setOrderDataManage(&manage);
        view.show();
        UIShowStruct::STPositionInfo p;
        p.account = "C1001-A";
        p.symbol = "HSIZ6";
        p.netPosition = "2";
        p.dayLong = "2";
        p.dayShort = "0";
        view.updatePosition(p);
        UIShowStruct::STPositionInfo other = p;
        other.symbol = "MHIZ6";
        other.netPosition = "1";
        other.dayLong = "1";
        view.updatePosition(other);
        market_quote::TradeDataItem book;
        book.symbol = "HSIZ6";
        book.securityInfo = info;
        book.spreadTable.parse("100000,1", 1e-9, -1);
        book.levelQuot.bidLevels.append({20000, 5, 1});
        book.levelQuot.askLevels.append({20002, 3, 1});
        book.lastPrice = 20001;
        view.updateTradeData(view.viewId(), book);

        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        const int row = view.model()->findRow("C1001-A", "HSIZ6");
        auto* bar = qobject_cast<COrderPositionOperWidget*>(view.tableView()->indexWidget(view.model()->index(row, 3)));
        auto* otherBar =
            qobject_cast<COrderPositionOperWidget*>(view.tableView()->indexWidget(view.model()->index(1 - row, 3)));
        EXPECT_NE(bar, nullptr);
        EXPECT_NE(otherBar, nullptr);
        CUIConnectServerManage* links = CUIDataManage::instance()->getUIConnectServerManage();
        const bool wasConnected = links->m_duvConnected;
        links->m_duvConnected = true;

        const size_t before = rig.gateway.peer().framesOf(300001).size();
        const size_t cancelsBefore = rig.gateway.peer().framesOf(300003).size();
        if (bar && otherBar) {
            widgetstest::doubleClick(bar->closeButton());
            QTest::mouseClick(bar->reverseButton(), Qt::LeftButton);
            // Every row's bar is off while the press waits; a press on
            // another row and an answer under another view's id run nothing.
            EXPECT_FALSE(otherBar->isEnabled());
            QTest::mouseClick(otherBar->closeButton(), Qt::LeftButton);
            view.onOrderListByCache(view.viewId() + "9", 0, {});
        }
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return rig.gateway.peer().framesOf(300001).size() == before + 1 && view.pendingOperations() == 0; },
            10000));
        // A cancel sent behind them: once it is at the gateway, any order the
        // extra presses had sent would be there too.
        STCancelOrderRequest fence;
        fence.clientId = kClient;
        fence.runner = kClient;
        fence.orderNo = "FENCE-1";
        manage.cancelOrder(QVariant::fromValue(fence));
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return rig.gateway.peer().framesOf(300003).size() == cancelsBefore + 1; }, 10000));
        EXPECT_EQ(rig.gateway.peer().framesOf(300001).size(), before + 1);
        EXPECT_EQ(rig.gateway.peer().framesOf(300001).back().body.find("MHIZ6"), std::string::npos);
        if (otherBar)
            EXPECT_TRUE(otherBar->isEnabled()) << "back on once the operation ended";
        links->m_duvConnected = wasConnected;

        COrderMsgAnalysisManage::instance()->setNotifier(nullptr);
        COrderMsgAnalysisManage::instance()->setOrderDataManage(nullptr);
    }
    orders.shutDown();
    positions.shutDown();
    CSessionInfo::instance()->reset();
    SecurityBaseInfoManage::instance()->clear();
}

} // namespace
