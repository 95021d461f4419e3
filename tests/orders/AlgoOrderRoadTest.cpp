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
#include "DuvBodies.h"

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
// prompt, and while the box is open a press sends nothing. When it refuses
// the entry, the attached order it books all the same stands alone: the box
// waits for that booking and names it (side, price, order number).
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
        const STAddOrderRequest attached = r.presses[0][1];
        const QString text =
            c.attached ? QString("Account C1001-A: the order Buy 2 HSIZ6 @ %1 (order number %2) was sent; the order for "
                                 "HSIZ6 was refused: No attached order today (code 9001).")
                             .arg(price, QString::fromStdString(book.back().orderNo))
                       : QString("Account C1001-A: the order Sell 2 HSIZ6 @ %1 (order number %2) was sent; the order for "
                                 "HSIZ6 was refused: No entry today (code 9002).")
                             .arg(QString::number(attached.price, 'g', 15), QString::fromStdString(book.back().orderNo));
        if (!c.attached)
            EXPECT_EQ(book.back().side, 1);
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

// The gateway's own answers to a bracket, as the test scripts them on the
// wire (the sandbox leaves the adds unanswered): which requests it books and
// which it refuses, by reply or by a rejection pushed at two stages.
struct BracketScript : AlgoRoadTest
{
    STAddOrderRequest entry;
    STAddOrderRequest attached;

    // Presses a bracket's Long and takes its two requests as they reached
    // the gateway (their request ids are their references).
    bool pressBracket(AlgoRig& r)
    {
        r.choose(CAlgoTradeView::BBO);
        r.setQuantity(2);
        QObject::connect(&r.view, &CAlgoTradeView::addOrderSignal,
                         [&](const QVariant& v) { CAlgoTradeView::sendOrderRequests(v, &r.view); });
        const size_t before = rig.gateway.peer().framesOf(300001).size();
        r.press(1);
        if (!testsupport::waitUntil([&] { return rig.gateway.peer().framesOf(300001).size() == before + 2; }))
            return false;
        const std::vector<sandbox::Frame> frames = rig.gateway.peer().framesOf(300001);
        if (r.presses.size() != 1 || r.presses[0].size() != 2)
            return false;
        entry = r.presses[0][0];
        attached = r.presses[0][1];
        entry.requestId = frames[before].requestId();
        attached.requestId = frames[before + 1].requestId();
        return true;
    }
    // An order push as the gateway sends it for a request: its fields echoed.
    static sandbox::SandboxOrder echo(const STAddOrderRequest& q, const std::string& orderNo,
                                      const std::string& status = "2")
    {
        sandbox::SandboxOrder o;
        o.account = q.account.toStdString();
        o.clientId = q.clientId.toStdString();
        o.runner = q.runner.toStdString();
        o.orderNo = orderNo;
        o.symbol = q.symbol.toStdString();
        o.exchange = q.exchange.toStdString();
        o.side = q.orderType;
        o.quantity = q.quantity;
        o.price = q.price;
        o.status = status;
        o.instruction = int(q.instruction);
        o.instruction1 = int(q.instruction1);
        o.instruction2 = int(q.instruction2);
        o.algocommand = q.algocommand.toStdString();
        o.clientref = std::to_string(q.requestId);
        return o;
    }
    void book(const STAddOrderRequest& q, const std::string& orderNo) { rig.gateway.pushOrder(echo(q, orderNo)); }
    void refuse(const STAddOrderRequest& q, int code, const std::string& text)
    {
        rig.gateway.pushFrame(sandbox::makeFrame(300001, q.requestId, 'N', sandbox::errResponseBody(code, text)));
    }
    // Rejected at the exchange: pushed with status -1 as 400000, then 400004.
    void reject(const STAddOrderRequest& q, const std::string& orderNo, int code, const std::string& text)
    {
        sandbox::SandboxOrder o = echo(q, orderNo, "-1");
        o.errCode = code;
        o.freetext = text;
        rig.gateway.pushOrder(o, 400000);
        rig.gateway.pushOrder(o, 400004);
    }
    // Every box the frames sent so far give: a cancel the gateway refuses
    // goes out behind them and its prompt comes after theirs.
    bool fence(BoxAnswerer& boxes)
    {
        // A prompt takes the active window as its parent: the fence's must
        // not open inside a box about to close.
        if (!testsupport::waitUntil([] { return !QApplication::activeModalWidget(); }))
            return false;
        rig.gateway.setReply(300003, sandbox::SandboxGateway::Reply::ErrorWithBody, 990001, "fence");
        STCancelOrderRequest cancel;
        cancel.clientId = cancel.runner = QStringLiteral("C1001");
        cancel.orderNo = QStringLiteral("FENCE");
        manage->cancelOrder(QVariant::fromValue(cancel));
        const QString text = QStringLiteral("Deal order  abnormal. error code:990001, error message:fence");
        const bool seen = testsupport::waitUntil([&] { return boxes.texts.contains(text); });
        boxes.texts.removeAll(text);
        return seen;
    }
    // The boxes' texts in a fixed order: prompts open at once are seen in
    // any order.
    static QStringList sorted(QStringList texts)
    {
        texts.sort();
        return texts;
    }
    static QString standsText(const STAddOrderRequest& sent, const QString& orderNo, const QString& reason, int code)
    {
        return QString("Account C1001-A: the order %1 2 HSIZ6 @ %2 (order number %3) was sent; the order for HSIZ6 "
                       "was refused: %4 (code %5).")
            .arg(sent.orderType == 0 ? "Buy" : "Sell", QString::number(sent.price, 'g', 15), orderNo, reason)
            .arg(code);
    }
};

// Pushes reach every session of the client with that session's own
// references, so orders of another session, of an earlier run or of a
// dealer may carry our bracket's references. None is taken for ours: the
// foreign rejection is its own order's prompt (once, though pushed twice),
// and our attached order's real refusal names our entry with our number.
TEST_F(BracketScript, ForeignPushesUnderOurReferencesAreNotTakenForOurOrder)
{
    UiMsgNotifyManage::Sources sources;
    sources.order = orders.get();
    UiMsgNotifyManage notices(sources);
    BoxAnswerer boxes;
    rig.gateway.setReply(300001, sandbox::SandboxGateway::Reply::Silent);
    AlgoRig r(hkfe(), 20000);
    ASSERT_TRUE(pressBracket(r));

    // An earlier run's order under the entry's reference: same account and
    // runner, another symbol.
    sandbox::SandboxOrder earlier = echo(entry, "OLD-1");
    earlier.symbol = "HHIZ6";
    rig.gateway.pushOrder(earlier);
    // Another session's order of the client under the attached order's
    // reference, rejected at the exchange.
    sandbox::SandboxOrder other = echo(attached, "OTHER-1", "-1");
    other.account = "C1001-B";
    other.errCode = 7001;
    other.freetext = "Rejected for the other session";
    rig.gateway.pushOrder(other, 400000);
    rig.gateway.pushOrder(other, 400004);
    // A dealer's order for the client under the same reference.
    sandbox::SandboxOrder dealer = echo(attached, "DEALER-1");
    dealer.runner = "D7";
    rig.gateway.pushOrder(dealer);
    // Ours: the entry booked, the attached order refused.
    book(entry, "OURS-1");
    refuse(attached, 9001, "No attached order today");

    ASSERT_TRUE(testsupport::waitUntil([&] { return boxes.texts.size() >= 2; }))
        << boxes.texts.join(" | ").toStdString();
    ASSERT_TRUE(fence(boxes)) << boxes.texts.join(" | ").toStdString();
    EXPECT_EQ(sorted(boxes.texts),
              sorted({"Deal order OTHER-1 abnormal. error code:7001, error message:Rejected for the other session",
                      standsText(entry, "OURS-1", "No attached order today", 9001)}));
    EXPECT_EQ(manage->watchedOrderCount(), 0);

    // Orders of the same account, symbol, side and runner under our
    // references: told apart by what else they echo of our requests, and,
    // once our request's push named its order number, by that number.
    const auto rejected = [](sandbox::SandboxOrder o) {
        o.status = "-1";
        o.errCode = 7001;
        o.freetext = "Rejected for the other session";
        return o;
    };
    const QString otherPrompt =
        "Deal order %1 abnormal. error code:7001, error message:Rejected for the other session";
    const struct
    {
        const char* name;
        std::function<sandbox::SandboxOrder(const BracketScript&)> foreign;
        bool afterOursBooked;  // pushed once our entry's push named its number
        const char* prompt;    // the foreign order's own prompt, if it is refused
    } cases[] = {
        {"another quantity, rejected under the attached order's reference",
         [&](const BracketScript& t) {
             sandbox::SandboxOrder o = rejected(echo(t.attached, "OTHER-Q"));
             o.quantity = t.attached.quantity + 1;
             return o;
         },
         false, "OTHER-Q"},
        {"another price, booked under the entry's reference",
         [](const BracketScript& t) {
             sandbox::SandboxOrder o = echo(t.entry, "OTHER-P");
             o.price = t.entry.price - 1;  // one tick
             return o;
         },
         false, nullptr},
        {"our entry's fields and another number, rejected",
         [&](const BracketScript& t) { return rejected(echo(t.entry, "OTHER-N")); }, true, "OTHER-N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.texts.clear();
        AlgoRig more(hkfe(), 20000);
        ASSERT_TRUE(pressBracket(more));
        const sandbox::SandboxOrder foreign = c.foreign(*this);
        const auto pushForeign = [&] {
            rig.gateway.pushOrder(foreign, 400000);
            if (c.prompt)
                rig.gateway.pushOrder(foreign, 400004);
        };
        if (!c.afterOursBooked)
            pushForeign();
        book(entry, "OURS-2");
        if (c.afterOursBooked)
            pushForeign();
        refuse(attached, 9001, "No attached order today");
        QStringList expected{standsText(entry, "OURS-2", "No attached order today", 9001)};
        if (c.prompt)
            expected << otherPrompt.arg(c.prompt);
        ASSERT_TRUE(testsupport::waitUntil([&] { return boxes.texts.size() >= expected.size(); }))
            << boxes.texts.join(" | ").toStdString();
        ASSERT_TRUE(fence(boxes)) << boxes.texts.join(" | ").toStdString();
        EXPECT_EQ(sorted(boxes.texts), sorted(expected));
        EXPECT_EQ(manage->watchedOrderCount(), 0);
    }
}

// One refusal, one box, saying what stands: per rejected order one box, the
// order that stands named with its number, side and price.
TEST_F(BracketScript, OneBoxPerRejectedOrderNamingWhatStands)
{
    UiMsgNotifyManage::Sources sources;
    sources.order = orders.get();
    UiMsgNotifyManage notices(sources);
    const struct
    {
        const char* name;
        std::function<void(BracketScript&)> answer;
        std::function<QStringList(const BracketScript&)> boxes;
        bool unanswered = false;  // no answer to the attached order comes
    } cases[] = {
        {"entry refused, attached booked",
         [](BracketScript& t) {
             t.refuse(t.entry, 9002, "No entry today");
             t.book(t.attached, "ATT-1");
         },
         [](const BracketScript& t) { return QStringList{standsText(t.attached, "ATT-1", "No entry today", 9002)}; }},
        {"attached rejected at the exchange, pushed twice",
         [](BracketScript& t) {
             t.book(t.entry, "ENT-2");
             t.reject(t.attached, "ATT-2", 9003, "Rejected by the exchange");
         },
         [](const BracketScript& t) {
             return QStringList{standsText(t.entry, "ENT-2", "Rejected by the exchange", 9003)};
         }},
        {"entry rejected at the exchange, attached booked",
         [](BracketScript& t) {
             t.reject(t.entry, "ENT-3", 9003, "Rejected by the exchange");
             t.book(t.attached, "ATT-3");
         },
         [](const BracketScript& t) {
             return QStringList{standsText(t.attached, "ATT-3", "Rejected by the exchange", 9003)};
         }},
        {"both rejected at the exchange",
         [](BracketScript& t) {
             t.reject(t.entry, "ENT-4", 9003, "Rejected by the exchange");
             t.reject(t.attached, "ATT-4", 9003, "Rejected by the exchange");
         },
         [](const BracketScript&) {
             return QStringList{"Deal order ENT-4 abnormal. error code:9003, error message:Rejected by the exchange",
                                "Deal order ATT-4 abnormal. error code:9003, error message:Rejected by the exchange"};
         }},
        {"entry refused, attached never answered: named as sent, without a number",
         [](BracketScript& t) { t.refuse(t.entry, 9002, "No entry today"); },
         [](const BracketScript& t) {
             return QStringList{QString("Account C1001-A: the order Sell 2 HSIZ6 @ %1 was sent; the order for HSIZ6 "
                                        "was refused: No entry today (code 9002).")
                                    .arg(QString::number(t.attached.price, 'g', 15))};
         },
         true},
        {"both refused by the gateway",
         [](BracketScript& t) {
             t.refuse(t.entry, 9002, "No entry today");
             t.refuse(t.attached, 9001, "No attached order today");
         },
         [](const BracketScript&) {
             return QStringList{"Deal order  abnormal. error code:9002, error message:No entry today",
                                "Deal order  abnormal. error code:9001, error message:No attached order today"};
         }},
    };
    rig.gateway.setReply(300001, sandbox::SandboxGateway::Reply::Silent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A held refusal waits this long for the attached order's answer:
        // short where none comes.
        manage->setHeldRefusalWaitMs(c.unanswered ? 300 : CUIOrderDataManage::kHeldRefusalWaitMs);
        BoxAnswerer boxes;
        AlgoRig r(hkfe(), 20000);
        ASSERT_TRUE(pressBracket(r));
        c.answer(*this);
        const QStringList expected = c.boxes(*this);
        ASSERT_TRUE(testsupport::waitUntil([&] { return boxes.texts.size() >= expected.size(); }))
            << boxes.texts.join(" | ").toStdString();
        ASSERT_TRUE(fence(boxes)) << boxes.texts.join(" | ").toStdString();
        EXPECT_EQ(sorted(boxes.texts), sorted(expected));
        EXPECT_EQ(manage->watchedOrderCount(), 0);
    }
}

// The sandbox's own exchange rejection (a bracket on a rejected symbol):
// four pushes, two orders, two boxes.
TEST_F(AlgoRoadTest, ABracketRejectedAtTheExchangeGivesOneBoxPerOrder)
{
    UiMsgNotifyManage::Sources sources;
    sources.order = orders.get();
    UiMsgNotifyManage notices(sources);
    BoxAnswerer boxes;
    rig.gateway.rejectSymbol("HSIZ6", 9004, "Exchange closed", sandbox::SandboxGateway::RejectAt::Exchange);
    AlgoRig r(hkfe(), 20000);
    r.choose(CAlgoTradeView::BBO);
    r.setQuantity(2);
    QObject::connect(&r.view, &CAlgoTradeView::addOrderSignal,
                     [&](const QVariant& v) { CAlgoTradeView::sendOrderRequests(v, &r.view); });
    const size_t before = adds().size();
    r.press(1);
    ASSERT_EQ(addsAfter(before, 2).size(), 2u);
    const QString fence = QStringLiteral("Deal order  abnormal. error code:20002, error message:Order not found");
    ASSERT_TRUE(testsupport::waitUntil([&] { return boxes.texts.contains(fence); }));
    const std::vector<sandbox::SandboxOrder> book = rig.gateway.bookOrders();
    ASSERT_GE(book.size(), 2u);
    QStringList expected;
    for (size_t i = book.size() - 2; i < book.size(); ++i)
        expected << QString("Deal order %1 abnormal. error code:9004, error message:Exchange closed")
                        .arg(QString::fromStdString(book[i].orderNo));
    expected << fence;
    expected.sort();
    QStringList seen = boxes.texts;
    seen.sort();
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(testsupport::waitUntil([&] { return manage->watchedOrderCount() == 0; }));
}

} // namespace
