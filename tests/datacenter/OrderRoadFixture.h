#pragma once
// A fixture for order-input tests that send through the real order gate and
// order centre to the sandbox trade gateway on 127.0.0.1, and read what
// arrived in the gateway's request log.
#include <QTime>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CentreRig.h"
#include "DataCenterTestSupport.h"
#include "OrderDataCenter.h"
#include "OrderInputTestSupport.h"
#include "OrderMsgAnalysisManage.h"
#include "PositionDataCenter.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UIOrderDataManage.h"
#include "UiMsgNotification.h"

// The gate's tips, recorded.
struct TipRecorder : KyMsgNotification::IUiMsgNotification
{
    QStringList tips;
    bool notify(int, const QString& text, const QVariant&) override
    {
        tips << text;
        return true;
    }
};

// The order road down to the sandbox gateway: centres on their threads, the
// order manager behind the gate, the trade link marked connected. The Hong
// Kong clock stands at 10:00 on a Monday (day session).
struct OrderRoadFixture : UserFolderTest
{
    CentreRig rig;
    std::unique_ptr<CPositionDataCenter> positions;
    std::unique_ptr<COrderDataCenter> orders;
    std::unique_ptr<CUIOrderDataManage> manage;
    TipRecorder tips;
    // The rights of the logged-in user, read by SetUp.
    QString entitlement = QStringLiteral("TRADE.HKFE,CORPRO.PREMIUM");

    void SetUp() override
    {
        UserFolderTest::SetUp();
        setHongKongTime(QTime(10, 0));
        rig.start();
        positions = std::make_unique<CPositionDataCenter>();
        positions->setLinks({rig.duv.get()});
        orders = std::make_unique<COrderDataCenter>();
        orders->setLinks({rig.duv.get(), positions.get()});
        bool orderRan = false, positionRan = false;
        QObject context;
        QObject::connect(orders.get(), &COrderDataCenter::initFinishedSignal, &context, [&] { orderRan = true; });
        QObject::connect(positions.get(), &CPositionDataCenter::initFinishedSignal, &context,
                         [&] { positionRan = true; });
        ASSERT_TRUE(positions->startUp());
        ASSERT_TRUE(orders->startUp());
        ASSERT_TRUE(testsupport::waitUntil([&] { return orderRan && positionRan; }));
        ASSERT_TRUE(rig.connectGateway());
        rig.gateway.setAutoFill(false);
        STLoginInfo login;
        login.result = true;
        login.clientId = QStringLiteral("C1001");
        login.entitlement = entitlement;
        CSessionInfo::instance()->setLoginInfo(login);
        manage = std::make_unique<CUIOrderDataManage>();
        manage->init(orders.get());
        COrderMsgAnalysisManage::instance()->setNotifier(&tips);
        COrderMsgAnalysisManage::instance()->setOrderDataManage(manage.get());
        CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = true;
    }

    void TearDown() override
    {
        COrderMsgAnalysisManage::instance()->setNotifier(nullptr);
        COrderMsgAnalysisManage::instance()->setOrderDataManage(nullptr);
        manage.reset();
        orders->shutDown();
        positions->shutDown();
        UserFolderTest::TearDown();
    }

    static void setHongKongTime(const QTime& time) { orderinputtest::setHongKongTime(QDate(2026, 12, 14), time); }

    // The add requests the gateway logged for the user, refused ones too.
    std::vector<sandbox::SandboxRequest> adds() const
    {
        std::vector<sandbox::SandboxRequest> out;
        for (const sandbox::SandboxRequest& r : rig.gateway.requestLog("C1001")) {
            if (r.cmd == 300001)
                out.push_back(r);
        }
        return out;
    }
    size_t cancels() const
    {
        size_t n = 0;
        for (const sandbox::SandboxRequest& r : rig.gateway.requestLog("C1001"))
            n += r.cmd == 300003;
        return n;
    }

    // Waits for n more adds than `before`; then a cancel sent behind them
    // must arrive with no further add: once the fence is at the gateway,
    // any extra order would be there too.
    std::vector<sandbox::SandboxRequest> addsAfter(size_t before, size_t n)
    {
        testsupport::waitUntil([&] { return adds().size() >= before + n; }, n ? 10000 : 1);
        const size_t fences = cancels();
        STCancelOrderRequest fence;
        fence.clientId = QStringLiteral("C1001");
        fence.runner = QStringLiteral("C1001");
        fence.orderNo = QStringLiteral("FENCE-1");
        manage->cancelOrder(QVariant::fromValue(fence));
        EXPECT_TRUE(testsupport::waitUntil([&] { return cancels() == fences + 1; }));
        const std::vector<sandbox::SandboxRequest> all = adds();
        EXPECT_EQ(all.size(), before + n);
        return std::vector<sandbox::SandboxRequest>(all.begin() + std::min(before, all.size()), all.end());
    }
};

