// The algo input end to end: each style's press goes through the real order
// gate and order centre to the sandbox trade gateway on 127.0.0.1, whose
// request log shows what arrived.
#include <QTest>
#include <gtest/gtest.h>

#include "AlgoInputRig.h"
#include "LoginDataManager.h"
#include "OrderNoticeRecords.h"
#include "OrderRoadFixture.h"
#include "ProcessStateReset.h"
#include "UiMsgNotifyManage.h"

using namespace algotest;
using orderinputtest::BoxAnswerer;

namespace {

const bool registered = resetProcessStateAroundEachTest([] {
    orderinputtest::resetPageState();
    CLoginDataManager::instance()->setTradeLimit(STTradeLimit());
    COrderMsgAnalysisManage::instance()->setNotifier(nullptr);
    COrderMsgAnalysisManage::instance()->setOrderDataManage(nullptr);
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
});

struct AlgoRoadTest : OrderRoadFixture
{
    AlgoRoadTest() { entitlement = QStringLiteral("TRADE.HKFE,OE.AHFT,CORPRO.PREMIUM"); }
};

TEST_F(AlgoRoadTest, EachStyleReachesTheGatewayAsEmitted)
{
    using V = CAlgoTradeView;
    const struct
    {
        const char* name;
        int code;
        int side;
        double position;
        std::function<void(AlgoRig&)> setup;
        size_t requests;
    } cases[] = {
        {"LO", V::LO, 1, 0, [](AlgoRig&) {}, 1},
        {"AO", V::AO, 0, 0, [](AlgoRig&) {}, 1},
        {"MO", V::MO, 1, 0, [](AlgoRig&) {}, 1},
        {"SO", V::TriggerByRaise, 1, 0, [](AlgoRig& r) { AlgoRig::setText(r.view.triggerLine(), "20010"); }, 1},
        {"SLO", V::SLO, 0, 3,
         [](AlgoRig& r) {
             AlgoRig::setText(r.view.triggerLine(), "19990");
             AlgoRig::setText(r.view.priceLine(), "19985");
         },
         1},
        {"TSO", V::TSO, 0, 3, [](AlgoRig& r) { AlgoRig::setText(r.view.triggerLine(), "19990"); }, 1},
        {"BBO", V::BBO, 1, 0, [](AlgoRig&) {}, 2},
        {"OCO", V::OCO, 1, -3,
         [](AlgoRig& r) {
             AlgoRig::setText(r.view.profitLine(), "19900");
             AlgoRig::setText(r.view.lossLine(), "20100");
         },
         1},
        {"SMO", V::SMO, 1, -3, [](AlgoRig& r) { AlgoRig::setText(r.view.triggerLine(), "20010"); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlgoRig r(hkfe(), 20000, c.position);
        r.choose(c.code);
        r.setQuantity(2);
        c.setup(r);
        bool sent = false;
        QObject::connect(&r.view, &CAlgoTradeView::addOrderSignal,
                         [&](const QVariant& v) { sent = CAlgoTradeView::sendOrderRequests(v, &r.view); });
        const size_t before = adds().size();
        BoxAnswerer boxes;
        r.press(c.side);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        EXPECT_TRUE(sent);
        ASSERT_EQ(r.presses.size(), 1);
        const QList<STAddOrderRequest>& emitted = r.presses[0];
        ASSERT_EQ(size_t(emitted.size()), c.requests);
        const auto arrived = addsAfter(before, c.requests);
        ASSERT_EQ(arrived.size(), c.requests);
        for (size_t i = 0; i < arrived.size(); ++i) {
            const STAddOrderRequest& q = emitted[int(i)];
            const sandbox::SandboxRequest& g = arrived[i];
            EXPECT_EQ(g.account, q.account.toStdString());
            EXPECT_EQ(g.symbol, "HSIZ6");
            EXPECT_EQ(g.side, q.orderType);
            EXPECT_EQ(g.quantity, 2);
            EXPECT_EQ(g.price, q.price);
            EXPECT_EQ(g.instruction, q.instruction);
            EXPECT_EQ(g.instruction1, q.instruction1);
            EXPECT_EQ(g.instruction2, q.instruction2);
            EXPECT_EQ(g.algocommand, q.algocommand.toStdString());
        }
    }
    EXPECT_TRUE(tips.tips.isEmpty()) << tips.tips.join(" | ").toStdString();
}

// A pair is checked whole at the gate before its first request goes out:
// an attached request the gate refuses leaves the entry unsent too.
TEST_F(AlgoRoadTest, APairIsCheckedWholeBeforeItsFirstRequestGoesOut)
{
    STAddOrderRequest entry;
    entry.account = algotest::kAccount;
    entry.clientId = entry.runner = QStringLiteral("C1001");
    entry.symbol = QStringLiteral("HSIZ6");
    entry.exchange = QStringLiteral("HKFE");
    entry.quantity = 1;
    entry.price = 20000;
    entry.instruction1 = 0x8000000;
    STAddOrderRequest attached = entry;
    attached.account.clear();
    const size_t before = adds().size();
    EXPECT_FALSE(CAlgoTradeView::sendOrderRequests(QVariant::fromValue(QList<STAddOrderRequest>{entry, attached}),
                                                   nullptr));
    EXPECT_EQ(tips.tips, QStringList{"Account is empty!"});
    EXPECT_TRUE(addsAfter(before, 0).empty());

    EXPECT_TRUE(
        CAlgoTradeView::sendOrderRequests(QVariant::fromValue(QList<STAddOrderRequest>{entry, entry}), nullptr));
    EXPECT_EQ(addsAfter(before, 2).size(), 2u);
}

// The gateway answers a bracket's requests one by one. When it refuses the
// attached order after booking the entry, one box names the entry that
// stands (its order number from the entry's push) in place of the order-error
// prompt, and while the box is open a press sends nothing. A refused entry
// leaves nothing standing: the order-error prompt alone, also for the
// attached order the gateway books without it.
TEST_F(AlgoRoadTest, AGatewayRefusalAfterTheEntryWentOutNamesTheEntryThatStands)
{
    UiMsgNotifyManage::Sources sources;
    sources.order = orders.get();
    UiMsgNotifyManage notices(sources);
    // addsAfter's fence cancels an order the gateway does not know: its
    // refusal is an order-error prompt of its own.
    const QString fenceRefused = QStringLiteral("Deal order  abnormal. error code:20002, error message:Order not found");
    BoxAnswerer boxes;
    const struct
    {
        const char* name;
        bool attached;  // which request the gateway refuses: the attached one, else the entry
    } cases[] = {{"attached order refused", true}, {"entry refused", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.attached)
            rig.gateway.refuseNextAttached(9001, "No attached order today");
        else
            rig.gateway.refuseNextAdd(9002, "No entry today");
        AlgoRig r(hkfe(), 20000);
        r.choose(CAlgoTradeView::BBO);
        r.setQuantity(2);
        QObject::connect(&r.view, &CAlgoTradeView::addOrderSignal,
                         [&](const QVariant& v) { CAlgoTradeView::sendOrderRequests(v, &r.view); });
        const size_t booked = rig.gateway.bookOrders().size();
        const size_t before = adds().size();
        boxes.texts.clear();
        // A press while the road's own box (the first) is open.
        boxes.during = [&](CommonMessageBox*) {
            if (c.attached && boxes.texts.size() == 1)
                r.press(1);
        };
        r.press(1);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !boxes.texts.isEmpty(); }));
        // The press made while the box was open sent nothing.
        ASSERT_EQ(addsAfter(before, 2).size(), 2u);
        ASSERT_TRUE(testsupport::waitUntil([&] { return boxes.texts.contains(fenceRefused); }));
        ASSERT_EQ(r.presses.size(), 1);
        const STAddOrderRequest entry = r.presses[0][0];
        const std::vector<sandbox::SandboxOrder> book = rig.gateway.bookOrders();
        ASSERT_EQ(book.size(), booked + 1);
        const QString price = QString::number(entry.price, 'g', 15);
        const QString text =
            c.attached ? QString("Account C1001-A: the order Buy 2 HSIZ6 @ %1 (order number %2) was sent; the order for "
                                 "HSIZ6 was refused: No attached order today (code 9001).")
                             .arg(price, QString::fromStdString(book.back().orderNo))
                       : QString("Deal order  abnormal. error code:9002, error message:No entry today");
        EXPECT_EQ(boxes.texts, (QStringList{text, fenceRefused}));
        // Both requests answered: nothing is kept.
        EXPECT_TRUE(testsupport::waitUntil([&] { return manage->watchedOrderCount() == 0; }));
    }
}

// The gateway, not only the input, decides who may trade after hours: an
// algo order always carries T+1 on a HKFE future, and a user without
// "OE.AHFT" gets the gateway's refusal as an order error.
TEST_F(AlgoRoadTest, AfterHoursOrderOfAUserWithoutTheRightIsRefusedByTheGateway)
{
    sandbox::GatewayAccount acc;
    acc.account = "C1001";
    acc.password = "pw-1001";
    acc.entitlement = "TRADE.HKFE";
    rig.gateway.addAccount(acc);
    QList<STOrderInfo> errors;
    QObject context;
    QObject::connect(orders.get(), &COrderDataCenter::outOrderErrMsgSignal, &context,
                     [&](uint, const QVariant& v) { errors << v.value<STOrderInfo>(); });
    AlgoRig r(hkfe());
    r.choose(CAlgoTradeView::MO);
    r.setQuantity(1);
    QObject::connect(&r.view, &CAlgoTradeView::addOrderSignal,
                     [&](const QVariant& v) { CAlgoTradeView::sendOrderRequests(v, &r.view); });
    const size_t before = adds().size();
    r.press(1);
    const auto arrived = addsAfter(before, 1);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].instruction2, 0x200u);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(errors[0].errcode, sandbox::SandboxGateway::kNotEntitled);
    EXPECT_EQ(errors[0].freetext, "No entitlement for after-hours trading");
    EXPECT_TRUE(rig.gateway.bookOrders().empty());
}

} // namespace
