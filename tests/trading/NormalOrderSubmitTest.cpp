// Long and Short of the normal order page against the sandbox trade gateway
// on 127.0.0.1: the page's request goes through the real order gate and
// order centre, and the gateway's book shows what arrived. Refusals show
// their box and send nothing; the special pair sends both legs or none.
#include <QApplication>
#include <QCheckBox>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "CentreRig.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "DataCenterTestSupport.h"
#include "ExchangeRules.h"
#include "LogCapture.h"
#include "LoginDataManager.h"
#include "NormalOrderTestSupport.h"
#include "OrderRoadFixture.h"
#include "OrderDataCenter.h"
#include "PositionDataCenter.h"
#include "ProcessStateReset.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UIOrderDataManage.h"
#include "UiMsgNotification.h"

using namespace normaltest;

namespace {

// The constant is there for the side effect of its initializer, which registers the reset during
// static initialisation, before main starts the tests. The singletons named in the lambda outlive
// a test, so a trade limit left by the refusal test would raise its price question in a later test
// that expects no box.
const bool registered = resetProcessStateAroundEachTest([] {
    resetPageState();
    CLoginDataManager::instance()->setTradeLimit(STTradeLimit());
    COrderMsgAnalysisManage::instance()->setNotifier(nullptr);
    COrderMsgAnalysisManage::instance()->setOrderDataManage(nullptr);
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
});

// The wrapper is static so that the setup lambdas, which capture nothing, can call it. As a class
// member it is found before the function of the same name that the normaltest using-directive
// brings in.
struct SubmitTest : OrderRoadFixture
{
    static void setHongKongTime(const QTime& time) { OrderRoadFixture::setHongKongTime(time); }
};

// Each row builds a fresh page, applies its setup, presses one button and compares the single
// request in the gateway's book field by field. A row that sends nothing is reported and the next
// row still runs.
TEST_F(SubmitTest, TypePeriodFlagsAndPositionBecomeTheSentFields)
{
    struct Case
    {
        const char* name;
        std::function<void(PageRig&)> setup;
        int side;
        // The three words are compared whole, so a stray flag fails the row as much as a lacking
        // one. Flags add up: the SLO row's 0x40000200 is the T+1 bit 0x200 together with
        // 0x40000000.
        uint32_t instruction, instruction1, instruction2;
        double price;
        // Compared as exact text, which makes the key order and the way numbers are written part
        // of the expectation. Empty for orders sent without an algo command.
        const char* algocommand;
        // Set in the GTD row alone. The GTC row carries the same 0x100000 in instruction but an
        // empty date, so the date is what tells the two periods apart here.
        const char* expiry;
        double quantity;
    };
    // Advanced on an HKFE future checks T+1 (0x200 in instruction2).
    const Case cases[] = {
        {"Day limit buy", [](PageRig&) {}, 0, 0, 0, 0, 20000, "", "", 2},
        {"FAK sell", [](PageRig& r) { r.choosePeriod(CNormalOrderWidget::FAK); }, 1, 0x80, 0, 0, 20000, "", "", 2},
        {"GTD", [](PageRig& r) {
             r.choosePeriod(CNormalOrderWidget::GTD);
             r.page.expiryDate()->setDate(QDate(2026, 12, 17));
         },
         0, 0x100000, 0, 0, 20000, "", "2026-12-17", 2},
        {"Bidding", [](PageRig& r) { r.page.biddingBox()->setChecked(true); }, 0, 0x200, 0, 0, 0, "", "", 2},
        {"Inactive", [](PageRig& r) { r.page.inactiveBox()->setChecked(true); }, 1, 0x20, 0, 0, 20000, "", "", 2},
        {"T+1 after 16:30", [](PageRig& r) {
             // PageRig's constructor has already updated the T+1 box for 10:00, so after moving
             // the clock the box has to be updated again. It then yields 0x200 for a plain limit
             // order, without Advanced being ticked.
             setHongKongTime(QTime(16, 45));
             r.page.updateT1CheckBox();
         },
         0, 0, 0, 0x200, 20000, "", "", 2},
        {"MO", [](PageRig& r) { r.choose(CNormalOrderWidget::MO); }, 0, 0x1, 0x8000000, 0x200, 0, "{\"Type\":\"MO\"}",
         "", 2},
        {"Trigger By Fall", [](PageRig& r) {
             r.choose(CNormalOrderWidget::TriggerByFall);
             PageRig::setText(r.page.triggerLine(), "19990");
             PageRig::setText(r.page.tolerLine(), "3");
         },
         1, 0, 0x8000000, 0x200, 0, "{\"Mode\":1,\"StopPrice\":19990,\"Toler\":3,\"Type\":\"SO\"}", "", 2},
        {"SLO GTC, long", [](PageRig& r) {
             // An SLO is refused without a position, and also when it would add to a long one, so
             // the long of 3 goes with Short. The limit 19985 becomes the order's price, while the
             // trigger 19990 travels in the algo command.
             r.host.position = 3;
             r.choose(CNormalOrderWidget::SLO);
             r.choosePeriod(CNormalOrderWidget::GTC);
             PageRig::setText(r.page.triggerLine(), "19990");
             PageRig::setText(r.page.orderPriceLine(), "19985");
         },
         1, 0x100000, 0x8000000, 0x40000200, 19985, "{\"StopPrice\":19990,\"Type\":\"SLO\"}", "", 2},
        {"SMO, short", [](PageRig& r) {
             r.host.position = -2;
             r.choose(CNormalOrderWidget::SMO);
             PageRig::setText(r.page.triggerLine(), "20010");
         },
         0, 0, 0x8000000, 0x20000200, 0, "{\"StopPrice\":20010,\"Type\":\"SMO\"}", "", 2},
        {"TSO, long", [](PageRig& r) {
             r.host.position = 3;
             r.choose(CNormalOrderWidget::TSO);
             PageRig::setText(r.page.triggerLine(), "19990");
             PageRig::setText(r.page.tolerLine(), "2");
             PageRig::setText(r.page.stepLine(), "20");
         },
         1, 0, 0x8000000, 0x200, 0, "{\"StopPrice\":19990,\"Toler\":2,\"PriceStep\":20,\"Type\":\"TSO\"}", "", 2},
        {"OCO, long, tolerance 0", [](PageRig& r) {
             r.host.position = 3;
             r.choose(CNormalOrderWidget::OCO);
             PageRig::setText(r.page.profitLine(), "20050");
             PageRig::setText(r.page.lossLine(), "19950");
             // A tolerance of 0 is accepted for OCO, whereas a trigger order refuses it. The
             // profit price 20050 appears twice in the result, as the order's price and as
             // StopGain.
             PageRig::setText(r.page.tolerLine(), "0");
         },
         1, 0, 0x8000000, 0x200, 20050, "{\"StopGain\":20050,\"StopLoss\":19950,\"Toler\":0,\"Type\":\"OCO\"}", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is set before the rig is built, because the constructor updates the T+1 box
        // from it. The row at 16:45 would otherwise leave its time to the rows that follow.
        setHongKongTime(QTime(10, 0));
        PageRig r;
        c.setup(r);
        r.setQuantity(int(c.quantity));
        BoxAnswerer boxes;
        // The gateway's book keeps growing across the rows, so its size before the press marks
        // where this row's requests begin.
        const size_t before = adds().size();
        (c.side == 0 ? r.page.longButton() : r.page.shortButton())->click();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        const auto sent = addsAfter(before, 1);
        if (sent.size() != 1)
            continue;
        const sandbox::SandboxRequest& o = sent.front();
        EXPECT_EQ(o.symbol, "HSIZ6");
        EXPECT_EQ(o.account, kAccount.toStdString());
        EXPECT_EQ(o.side, c.side);
        EXPECT_DOUBLE_EQ(o.quantity, c.quantity);
        EXPECT_DOUBLE_EQ(o.price, c.price);
        EXPECT_EQ(o.instruction, c.instruction);
        EXPECT_EQ(o.instruction1, c.instruction1);
        EXPECT_EQ(o.instruction2, c.instruction2);
        EXPECT_EQ(o.algocommand, c.algocommand);
        EXPECT_EQ(o.expiryDate, c.expiry);
    }
}

// What the Type list shows, greyed or not, is the order the gateway gets:
// without Advanced a limit order at the price line, never the market order
// the list used to show; the stored type comes back with Advanced.
TEST_F(SubmitTest, TheTypeListShowsTheOrderThatIsSent)
{
    struct Case
    {
        const char* name;
        std::function<void(PageRig&)> setup;
        // The expected text also decides the expected state of the list: LO stands for a greyed
        // list, another text for an enabled one.
        const char* shown;
        uint32_t instruction, instruction1;
        double price;
    };
    // Returns a setup that restores saved page settings. The inner lambda copies type and
    // advanced, since it runs in the loop after this call has returned and references to the
    // parameters would dangle.
    const auto stored = [](int type, bool advanced) {
        return [=](PageRig& r) {
            r.page.setViewParam({{"normalType", type}, {"normalAdvanced", advanced}});
        };
    };
    const Case cases[] = {
        {"limit", [](PageRig&) {}, "LO", 0, 0, 20000},
        {"MO", [](PageRig& r) { r.choose(CNormalOrderWidget::MO); }, "MO", 0x1, 0x8000000, 0},
        {"MO, then Advanced off", [](PageRig& r) {
             r.choose(CNormalOrderWidget::MO);
             r.choose(-1);
             // The line is filled again so that the limit order has a known price after the spell
             // as MO, which goes out at 0.
             PageRig::setText(r.page.orderPriceLine(), "20000");
         },
         "LO", 0, 0, 20000},
        {"stored SMO without Advanced", stored(CNormalOrderWidget::SMO, false), "LO", 0, 0, 20000},
        {"stored MO with Advanced", stored(CNormalOrderWidget::MO, true), "MO", 0x1, 0x8000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setHongKongTime(QTime(10, 0));
        PageRig r;
        c.setup(r);
        r.setQuantity(1);
        QComboBox* list = r.page.typeList();
        EXPECT_EQ(list->currentIndex() < 0 ? list->placeholderText() : list->currentText(), c.shown);
        EXPECT_EQ(list->isEnabled(), QString::fromLatin1(c.shown) != "LO");
        BoxAnswerer boxes;
        const size_t before = adds().size();
        r.page.longButton()->click();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        const auto sent = addsAfter(before, 1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.front().instruction, c.instruction);
        EXPECT_EQ(sent.front().instruction1, c.instruction1);
        EXPECT_DOUBLE_EQ(sent.front().price, c.price);
    }

    // The stored type waits out a greyed spell and is the one Advanced shows.
    PageRig r;
    r.page.setViewParam({{"normalType", CNormalOrderWidget::SMO}, {"normalAdvanced", false}});
    r.page.advancedBox()->setChecked(true);
    EXPECT_EQ(r.page.typeList()->currentText(), "SMO");
    EXPECT_EQ(r.page.advancedType(), CNormalOrderWidget::SMO);
}

// Rows spoil an input or leave out the position, then compare the boxes shown with the expected
// ones. A price of 0 is far from the market of 20000, yet its box is the refusal and not the
// deviation question.
TEST_F(SubmitTest, RefusalsComeInOrderAndSendNothing)
{
    // Both warnings are armed: a refusal of the inputs must come before them.
    STTradeLimit limit;
    // With these settings a price of 21000 against the last 20000 raises the price question, and a
    // quantity of 2 raises the quantity question.
    limit.FutureNeedCheck = true;
    limit.WarnPrice = "1";
    limit.CountNeedCheck = true;
    limit.WarnCount = "1";
    CLoginDataManager::instance()->setTradeLimit(limit);
    struct Case
    {
        const char* name;
        std::function<void(PageRig&)> setup;
        int side;
        QStringList boxes;  // in order; the last is declined when it asks
    };
    const QString deviation = "The price deviates";
    const QString quantity = "The order quantity deviates";
    const Case cases[] = {
        {"limit price 0", [](PageRig& r) { PageRig::setText(r.page.orderPriceLine(), "0"); }, 0,
         {"Invalid price. Please re-enter"}},
        {"limit without quantity", [](PageRig& r) { r.page.quantityLine()->getLineEdit()->clear(); }, 0,
         {"The quantity is empty!"}},
        {"deviating price, declined", [](PageRig& r) { PageRig::setText(r.page.orderPriceLine(), "21000"); }, 0,
         {deviation}},
        {"deviating price, then the quantity warning declined",
         [](PageRig& r) {
             PageRig::setText(r.page.orderPriceLine(), "21000");
             r.setQuantity(2);
         },
         0, {deviation, quantity}},
        {"trigger 0", [](PageRig& r) {
             r.choose(CNormalOrderWidget::TriggerByRaise);
             PageRig::setText(r.page.triggerLine(), "0");
         },
         0, {"The trigger price must be higher than zero!"}},
        {"trigger tolerance 0", [](PageRig& r) {
             r.choose(CNormalOrderWidget::TriggerByRaise);
             PageRig::setText(r.page.triggerLine(), "20010");
             PageRig::setText(r.page.tolerLine(), "0");
         },
         0, {"TolerPrice must be greater than 0!"}},
        {"trigger not above the market", [](PageRig& r) {
             r.choose(CNormalOrderWidget::TriggerByRaise);
             // Equal to the last price is not enough: a raise trigger must lie strictly above it,
             // so 20000 against 20000 is refused.
             PageRig::setText(r.page.triggerLine(), "20000");
             PageRig::setText(r.page.tolerLine(), "2");
         },
         0, {"The trigger price must be higher than the current price!"}},
        {"OCO profit 0", [](PageRig& r) {
             r.host.position = 1;
             r.choose(CNormalOrderWidget::OCO);
             PageRig::setText(r.page.profitLine(), "0");
             PageRig::setText(r.page.lossLine(), "19950");
         },
         1, {"The Profit price must be higher than zero!"}},
        {"OCO tolerance off the grid", [](PageRig& r) {
             r.host.position = 1;
             r.choose(CNormalOrderWidget::OCO);
             PageRig::setText(r.page.profitLine(), "20050");
             PageRig::setText(r.page.lossLine(), "19950");
             // The rig's spread table has a tick of one, so 2.5 falls between two ticks. A
             // tolerance of 0 for the same type goes through in the first test.
             PageRig::setText(r.page.tolerLine(), "2.5");
         },
         1, {"Invalid price chase!"}},
        {"TSO step 0", [](PageRig& r) {
             r.host.position = 1;
             r.choose(CNormalOrderWidget::TSO);
             PageRig::setText(r.page.triggerLine(), "19990");
             PageRig::setText(r.page.tolerLine(), "2");
             PageRig::setText(r.page.stepLine(), "0");
         },
         1, {"Invalid price chase!"}},
        {"TSO without position", [](PageRig& r) {
             r.choose(CNormalOrderWidget::TSO);
             PageRig::setText(r.page.triggerLine(), "19990");
             PageRig::setText(r.page.tolerLine(), "2");
             PageRig::setText(r.page.stepLine(), "20");
         },
         1, {"No position, no trading!"}},
        {"SLO without position", [](PageRig& r) {
             r.choose(CNormalOrderWidget::SLO);
             PageRig::setText(r.page.triggerLine(), "19990");
         },
         1, {"The position is currently closed and cannot be traded!"}},
        {"SLO long, buy", [](PageRig& r) {
             r.host.position = 1;
             r.choose(CNormalOrderWidget::SLO);
             PageRig::setText(r.page.triggerLine(), "19990");
         },
         0, {"The current position is long and cannot be bought!"}},
        {"SLO order price 0", [](PageRig& r) {
             r.host.position = 1;
             r.choose(CNormalOrderWidget::SLO);
             PageRig::setText(r.page.triggerLine(), "19990");
             PageRig::setText(r.page.orderPriceLine(), "0");
         },
         1, {"Invalid price. Please re-enter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig r;
        c.setup(r);
        // Enabled whatever the position rule says: the checks behind the
        // buttons are what is tested here.
        r.page.longButton()->setEnabled(true);
        r.page.shortButton()->setEnabled(true);
        BoxAnswerer boxes;
        int asked = 0;
        // The counter accepts each question but the last. With two expected boxes the first call
        // gives 1 < 2, true, and the second 2 < 2, false; with one expected box the first question
        // is declined at once.
        boxes.accept = [&](const QString&) { return ++asked < c.boxes.size(); };
        const size_t before = adds().size();
        (c.side == 0 ? r.page.longButton() : r.page.shortButton())->click();
        ASSERT_EQ(boxes.texts.size(), c.boxes.size()) << boxes.texts.join(" | ").toStdString();
        for (int i = 0; i < c.boxes.size(); ++i)
            EXPECT_TRUE(boxes.texts.at(i).startsWith(c.boxes.at(i))) << "[" << boxes.texts.at(i).toStdString() << "]";
        EXPECT_TRUE(r.host.sent.isEmpty());
        addsAfter(before, 0);
    }
}

// The deviation question runs inside the button's click, so the page can be entered again while an
// order is half way. The rows use that moment to press again or to change what the host reports. A
// second press is dropped by the host's beginOrder; a changed symbol or account cancels the order
// although the question is accepted.
TEST_F(SubmitTest, OnePressOneRequestAndNothingForAnotherSymbolOrAccount)
{
    STTradeLimit limit;
    limit.FutureNeedCheck = true;
    limit.WarnPrice = "1";
    CLoginDataManager::instance()->setTradeLimit(limit);
    struct Case
    {
        const char* name;
        std::function<void(PageRig&)> during;  // while the deviation question is open
        size_t sent;
        int dropped;
    };
    const Case cases[] = {
        {"Long again and Enter on Short during the question",
         [](PageRig& r) {
             r.page.longButton()->click();
             r.page.doJob(r.page.shortButton());
         },
         1, 2},
        {"a linked symbol arrives", [](PageRig& r) { r.host.symbol = QStringLiteral("HHIZ6"); }, 0, 0},
        {"another account is chosen", [](PageRig& r) { r.host.account = QStringLiteral("C1001-B"); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig r;
        PageRig::setText(r.page.orderPriceLine(), "21000");
        LogCapture log;
        BoxAnswerer boxes;
        boxes.during = [&](CommonMessageBox*) {
            c.during(r);
            // A quote and a clicked price during the question change the
            // page, not the request built before it.
            r.page.updateQuotation(PageRig::quote(20500, 20499, 20501));
        };
        const size_t before = adds().size();
        r.page.longButton()->click();
        // One box in each row: the dropped presses open none, and a cancelled order shows no
        // message of its own, which is why the log is checked further down.
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(r.host.droppedPresses, c.dropped);
        const auto sent = addsAfter(before, c.sent);
        if (c.sent == 1 && sent.size() == 1) {
            EXPECT_DOUBLE_EQ(sent.front().price, 21000);
            EXPECT_EQ(sent.front().symbol, "HSIZ6");
        }
        if (c.sent == 0)
            EXPECT_EQ(log.count("changed while the question was open", "ui"), 1);
    }
}

// A held key arrives as one press followed by auto-repeats. The test delivers repeats to the box,
// its focus widget and the Long button while the question is open, and once more after it has
// closed, and expects one box and one request.
TEST_F(SubmitTest, HeldEnterOnLongSendsOnceAndNeverAnswersTheQuestion)
{
    STTradeLimit limit;
    limit.FutureNeedCheck = true;
    limit.WarnPrice = "1";
    CLoginDataManager::instance()->setTradeLimit(limit);
    PageRig r;
    r.page.setFocusChain(r.page.getFocusChain());
    PageRig::setText(r.page.orderPriceLine(), "21000");
    // sendEvent delivers the key synchronously, so the first Enter returns after the question is
    // over. The repeat flag is what separates a held key from a new press, and no release is sent
    // in between.
    auto enter = [](QWidget* target, bool repeat) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(target, &press);
    };
    bool stayedOpen = false;
    BoxAnswerer boxes;
    boxes.during = [&](CommonMessageBox* box) {
        // The key is still down: its repeats reach the question and the
        // button that opened it.
        for (QWidget* target : {static_cast<QWidget*>(box), box->focusWidget(), static_cast<QWidget*>(r.page.longButton())}) {
            if (target)
                enter(target, true);
        }
        // Both parts are needed: a rejected QDialog has result 0 too, so the result alone would
        // not show that the box is still open.
        stayedOpen = box->isVisible() && box->result() == 0;
    };
    const size_t before = adds().size();
    enter(r.page.longButton(), false);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes.texts.size(), 1);
    // A repeat after the question is over is still the same press.
    enter(r.page.longButton(), true);
    const auto sent = addsAfter(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_DOUBLE_EQ(sent.front().price, 21000);
}

// The special symbol sends a market pair on the current mini contracts:
// both legs are checked before the first goes.
struct PairTest : SubmitTest
{
    QString mhi, mch;
    void SetUp() override
    {
        SubmitTest::SetUp();
        mhi = getCurrentContractSymbol(QStringLiteral("MHI"));
        mch = getCurrentContractSymbol(QStringLiteral("MCH"));
    }
    // Switches the host to the pair's symbol and the page to its special mode, while the rig's HSI
    // trade data stays loaded. The quantity is that of the first leg; the second is derived from
    // it.
    void preparePage(PageRig& r, int quantity)
    {
        r.host.symbol = QStringLiteral("H12main");
        r.page.setSpecialOrderFlag(QStringLiteral("1"));
        r.setQuantity(quantity);
    }
};

// One press of Long gives two requests in a fixed order: buy MHI, then sell MCH at twice the
// quantity, 2 and 4 here. Both contracts are stored first, because a leg without its spread table
// stops the pair.
TEST_F(PairTest, LongSendsBothMiniLegsAsMarketOrders)
{
    storeSecurity(hkfeFuture(mhi, QStringLiteral("MHI")));
    storeSecurity(hkfeFuture(mch, QStringLiteral("MCH")));
    struct Case
    {
        const char* level;
        const char* algocommand;
    };
    const Case cases[] = {{"", "{\"Type\":\"MO\"}"}, {"3", "{\"Type\":\"MO\",\"Level\":3}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PageRig r;
        preparePage(r, 2);
        r.page.setSpecialOrderFlag(QStringLiteral("1"), QLatin1String(c.level));
        BoxAnswerer boxes;
        const size_t before = adds().size();
        r.page.longButton()->click();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        const auto sent = addsAfter(before, 2);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].symbol, mhi.toStdString());
        EXPECT_EQ(sent[0].side, 0);
        EXPECT_DOUBLE_EQ(sent[0].quantity, 2);
        EXPECT_EQ(sent[1].symbol, mch.toStdString());
        EXPECT_EQ(sent[1].side, 1);
        EXPECT_DOUBLE_EQ(sent[1].quantity, 4);
        for (const auto& leg : sent) {
            EXPECT_DOUBLE_EQ(leg.price, 0);
            EXPECT_EQ(leg.instruction, 0x1u);
            EXPECT_EQ(leg.instruction1, 0x8000000u);
            EXPECT_EQ(leg.algocommand, c.algocommand);
        }
    }
}

TEST_F(PairTest, NoLegIsSentWhenTheSecondCannotBe)
{
    storeSecurity(hkfeFuture(mhi, QStringLiteral("MHI")));
    // With false the contract is stored without its spread table, as the expected message shows.
    // The first leg is complete and could go alone, so an empty book proves that the second is
    // checked before the first is sent.
    storeSecurity(hkfeFuture(mch, QStringLiteral("MCH")), false);
    PageRig r;
    preparePage(r, 2);
    BoxAnswerer boxes;
    const size_t before = adds().size();
    r.page.longButton()->click();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Failed to obtain %1's spread table").arg(mch)});
    EXPECT_TRUE(r.host.sent.isEmpty());
    addsAfter(before, 0);
}

TEST_F(PairTest, SecondLegDeclinedNamesTheSentFirstLeg)
{
    storeSecurity(hkfeFuture(mhi, QStringLiteral("MHI")));
    storeSecurity(hkfeFuture(mch, QStringLiteral("MCH")));
    PageRig r;
    preparePage(r, 2);
    // The host refuses this symbol in send, when the first leg has already gone out. The pair is
    // then half sent, and the box has to tell the user which leg went.
    r.host.declined = {mch};
    BoxAnswerer boxes;
    const size_t before = adds().size();
    r.page.longButton()->click();
    EXPECT_EQ(boxes.texts,
              QStringList{QStringLiteral("Account C1001-A: the order Buy 2 %1 @ Market was sent; the order for %2 "
                                         "was not sent.")
                              .arg(mhi, mch)});
    const auto sent = addsAfter(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().symbol, mhi.toStdString());
}

} // namespace
