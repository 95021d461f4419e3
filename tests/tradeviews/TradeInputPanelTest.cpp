// The order input panel on its own: the order types and rows per exchange
// class, the request and confirmation each type builds, the checks in their
// order (one message, nothing asked after it), T+1 by the clock and the
// right, clicked prices, and one request per press.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "AccountLineView.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "LoginDataManager.h"
#include "OrderInputTestSupport.h"
#include "OrderNoticeRecords.h"
#include "OrderSelectors.h"
#include "PriceLines.h"
#include "SessionInfo.h"
#include "SymbolInputs.h"
#include "SymbolPriceMsg.h"
#include "TestSupport.h"
#include "TradeInputView2.h"
#include "TradeViewsTestSupport.h"
#include "UserSettings.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"

using namespace tradeviewstest;
using orderinputtest::BoxAnswerer;
using Style = CTradeInputView2::OrderStyle;

namespace {

// Keeps the order of the list, so comparing the result checks the positions of the types as well
// as their names.
QStringList styleTexts(CTradeInputView2* panel)
{
    QStringList out;
    for (int i = 0; i < panel->styleCombo()->count(); ++i)
        out << panel->styleCombo()->itemText(i);
    return out;
}

// Which optional rows the panel shows now.
QString shownRows(CTradeInputView2* p)
{
    QStringList rows;
    // The order here fixes the order of the words in the result: a panel with the T+1, price and
    // inactive rows gives "price inactive t1", whichever way they are laid out.
    const QList<QPair<const char*, QWidget*>> all = {
        {"price", p->priceLine()},      {"trigger", p->triggerLine()},  {"toler", p->tolerLine()},
        {"lsSell", p->shortSellBox()},  {"inactive", p->inactiveBox()}, {"openClose", p->openCloseBox()},
        {"prePost", p->prePostBox()},   {"t1", p->t1Box()},
    };
    for (const auto& r : all)
        if (r.second->isVisibleTo(p))
            rows << QString::fromLatin1(r.first);
    return rows.join(' ');
}

// The 3500 is what the price line is expected to hold after opening: the close-today case types no
// price and still expects 3500 in its request.
market_quote::TradeDataItem cnFuture()
{
    return item("rb2705", "SHFE", 2, "rb", 1, "100000,1", 3500);
}

// As with the mainland contract, its 13000 comes back as the untyped price of the FOK case.
market_quote::TradeDataItem sgxFuture()
{
    return item("CNZ6", "SGX", 2, "CN", 1, "100000,1", 13000);
}

// Fits none of the exchange classes above, so it gets the smallest panel: the type LO and the
// price row.
market_quote::TradeDataItem otherSecurity()
{
    return item("XYZ", "LSE", 1, "", 1, "100000,1", 50);
}

} // namespace

// Each case logs in, builds a new panel, opens the security and compares the type list before
// choosing a type, then the rows after it. For one HKFE future LO gives "price inactive t1", AO
// gives no rows and a trigger type gives "trigger toler t1".
TEST_F(InputPanelTest, OrderTypesAndRowsFollowTheExchangeClass)
{
    struct Case
    {
        const char* name;
        market_quote::TradeDataItem data;
        // When true, the login also carries CORPRO.PREMIUM, and the HKFE list shrinks from four
        // types to LO and AO.
        bool fullOrderRight;  // authority 22 removes the trigger types
        QStringList types;
        int style;
        QString rows;
    };
    const QList<Case> cases = {
        {"SEHK type 1 LO", sehkStock("00700", 1), false, {"ELO", "LO", "AO", "ALO", "Odd Lot"}, Style::LO,
         "price lsSell inactive"},
        {"SEHK type 1 ELO", sehkStock("00700", 1), false, {"ELO", "LO", "AO", "ALO", "Odd Lot"}, Style::ELO,
         "price inactive"},
        {"SEHK type 1 AO", sehkStock("00700", 1), false, {"ELO", "LO", "AO", "ALO", "Odd Lot"}, Style::AO, ""},
        {"SEHK type 1 ALO", sehkStock("00700", 1), false, {"ELO", "LO", "AO", "ALO", "Odd Lot"}, Style::ALO,
         "price lsSell"},
        {"SEHK type 4 Odd Lot", sehkStock("28001", 4), false, {"ELO", "LO", "Odd Lot"}, Style::OddLot, "price"},
        {"US type 1 LO", usStock(), false, {"LO"}, Style::LO, "price lsSell inactive prePost"},
        {"HKFE LO", hkfeFuture(), false, {"LO", "AO", "Trigger By Raise", "Trigger By Fall"}, Style::LO,
         "price inactive t1"},
        {"HKFE AO hides T+1", hkfeFuture(), false, {"LO", "AO", "Trigger By Raise", "Trigger By Fall"}, Style::AO, ""},
        {"HKFE trigger", hkfeFuture(), false, {"LO", "AO", "Trigger By Raise", "Trigger By Fall"},
         Style::TriggerByFall, "trigger toler t1"},
        {"HKFE with authority 22", hkfeFuture(), true, {"LO", "AO"}, Style::LO, "price inactive t1"},
        {"HKFE product CUS has no T+1", item("CUSZ6", "HKFE", 2, "CUS", 1, "100000,1", 7), false,
         {"LO", "AO", "Trigger By Raise", "Trigger By Fall"}, Style::LO, "price inactive"},
        {"mainland LO", cnFuture(), false, {"LO", "Trigger By Raise", "Trigger By Fall"}, Style::LO,
         "price inactive openClose"},
        {"mainland trigger", cnFuture(), false, {"LO", "Trigger By Raise", "Trigger By Fall"}, Style::TriggerByRaise,
         "trigger toler openClose"},
        {"SGX LO", sgxFuture(), false, {"LO", "Trigger By Raise", "Trigger By Fall"}, Style::LO, "price inactive"},
        {"other", otherSecurity(), false, {"LO"}, Style::LO, "price"},
        // isSEHKSecurity admits no type 5: such a security is of class other.
        {"SEHK type 5 is other", sehkStock("05555", 5), false, {"LO"}, Style::LO, "price"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rights of the previous case are dropped before the new login, and the panel is built
        // after it, so a list made under other rights cannot be carried over.
        CSessionInfo::instance()->reset();
        login(c.fullOrderRight ? "TRADE.HKFE,TRADE.SEHK,TRADE.SGX,CORPRO.PREMIUM" : "TRADE.HKFE,TRADE.SEHK,TRADE.SGX");
        panel = std::make_unique<CTradeInputView2>();
        panel->show();
        open(c.data);
        EXPECT_EQ(styleTexts(panel.get()), c.types);
        selectStyle(panel.get(), c.style);
        EXPECT_EQ(shownRows(panel.get()), c.rows);
    }
}

// Follows one panel through four securities. The second SEHK stock has the same type, so ALO stays
// chosen; type 4 rebuilds the list and falls back to its first item, ELO.
TEST_F(InputPanelTest, TheTypeListIsKeptForTheSameClassAndForAUSSecurityOfAnotherType)
{
    open(sehkStock("00700", 1));
    selectStyle(panel.get(), Style::ALO);
    open(sehkStock("00005", 1));
    EXPECT_EQ(panel->currentStyle(), Style::ALO) << "same exchange and type keeps the choice";
    open(sehkStock("28001", 4));
    EXPECT_EQ(panel->currentStyle(), Style::ELO) << "another type starts at the first item";
    open(usStock("SPYW", 4));
    // The US security of type 4 leaves the SEHK type 4 list standing, though a US stock opened on
    // a new panel gets just LO.
    EXPECT_EQ(styleTexts(panel.get()), QStringList({"ELO", "LO", "Odd Lot"}));
}

// One panel serves all cases, so the loop first undoes what the previous case may have left. It
// then presses once and compares both results of the press: the request sent and the confirmation
// shown.
TEST_F(InputPanelTest, EachTypeBuildsItsRequestAndConfirmation)
{
    struct Case
    {
        const char* name;
        market_quote::TradeDataItem data;
        int style;
        // In this table 0 is Day, 1 GTC, 2 GTD, 3 FAK and 4 FOK, as the period in the rows shows.
        int duration;
        bool buy;
        std::function<void(CTradeInputView2*)> set;  // besides price 20/quantity 1 lot
        // Flags of several choices are joined: the ELO case with FAK and inactive expects 0x400,
        // 0x80 and 0x20 together, 0x4A0. GTC and GTD both expect 0x100000 here; the GTD case
        // differs by its expiry date.
        uint32_t instruction;
        // Set in the two trigger cases and 0 in the rest.
        uint32_t instruction1;
        // Carries T+1 as 0x200 in the HKFE trigger case, and 0x100000 for the US order whose
        // pre/post box is unticked.
        uint32_t instruction2;
        // AO and the trigger types expect 0. The limit prices are those the panel filled on
        // opening, such as 400 or 20000, except in the last case, which types 51.
        double price;
        // The same ticked box gives 1 on a sell and 3 on a buy, shown as "Short Sell" and "Long
        // Sell"; unticked it is 0.
        int shortSell;
        // The request value is not the list index: index 3, "Close today position", is sent as 4,
        // while "Auto" is sent as 0.
        int openClose;
        // Compared as exact text, so the alphabetical key order counts, as QJsonObject writes it.
        // Mode is 0 for a raise and 1 for a fall. The Toler of 2 in the raise case is the panel's
        // own value; the fall case types 3.
        QString algocommand;
        QString expiry;
        // Confirmation rows: price, trigger, toler, period, short sell, T+1,
        // inactive, open/close, pre/post.
        QStringList rows;
    };
    auto price = [](const QString& text) {
        // The text is captured by value, because the setter runs later from the table, after this
        // call has returned.
        return [text](CTradeInputView2* p) { typeInto(p->priceLine(), text); };
    };
    const QList<Case> cases = {
        {"SEHK LO short sell", sehkStock(), Style::LO, 0, false,
         [](CTradeInputView2* p) { p->shortSellBox()->setChecked(true); }, 0, 0, 0, 400, 1, 0, "", "",
         {"400.0", "", "", "Day", "Short Sell", "", "No", "", ""}},
        {"SEHK LO long sell", sehkStock(), Style::LO, 0, true,
         [](CTradeInputView2* p) { p->shortSellBox()->setChecked(true); }, 0, 0, 0, 400, 3, 0, "", "",
         {"400.0", "", "", "Day", "Long Sell", "", "No", "", ""}},
        {"SEHK ELO FAK inactive", sehkStock(), Style::ELO, 3, true,
         [](CTradeInputView2* p) { p->inactiveBox()->setChecked(true); }, 0x400 | 0x80 | 0x20, 0, 0, 400, 0, 0, "", "",
         {"400.0", "", "", "FAK", "", "", "Yes", "", ""}},
        {"SEHK AO", sehkStock(), Style::AO, 0, true, {}, 0x200, 0, 0, 0, 0, 0, "", "",
         {"", "", "", "Day", "", "", "", "", ""}},
        {"SEHK ALO", sehkStock(), Style::ALO, 0, false, {}, 0x200, 0, 0, 400, 0, 0, "", "",
         {"400.0", "", "", "Day", "", "", "", "", ""}},
        {"US LO GTC without pre/post", usStock(), Style::LO, 1, true,
         [](CTradeInputView2* p) { p->prePostBox()->setChecked(false); }, 0x100000, 0, 0x100000, 190, 0, 0, "", "",
         {"190.00", "", "", "GTC", "", "", "No", "", "No"}},
        {"HKFE LO GTD", hkfeFuture(), Style::LO, 2, true, {}, 0x100000, 0, 0, 20000, 0, 0, "", "2026-12-15",
         {"20000", "", "", "GTD", "", "No", "No", "", ""}},
        {"HKFE AO", hkfeFuture(), Style::AO, 0, false, {}, 0x200, 0, 0, 0, 0, 0, "", "",
         {"", "", "", "Day", "", "", "", "", ""}},
        {"HKFE trigger by raise carries T+1", hkfeFuture(), Style::TriggerByRaise, 0, true,
         [](CTradeInputView2* p) { typeInto(p->triggerLine(), "20010"); }, 0, 0x8000000, 0x200, 0, 0, 0,
         R"({"Mode":0,"StopPrice":20010,"Toler":2,"Type":"SO"})", "",
         {"", "20010", "2", "Day", "", "Yes", "", "", ""}},
        {"mainland LO close today", cnFuture(), Style::LO, 0, false,
         [](CTradeInputView2* p) { p->openCloseBox()->setCurrentIndex(3); }, 0, 0, 0, 3500, 0, 4, "", "",
         {"3500", "", "", "Day", "", "", "No", "Close today position", ""}},
        {"mainland trigger by fall", cnFuture(), Style::TriggerByFall, 0, true,
         [](CTradeInputView2* p) {
             typeInto(p->triggerLine(), "3490");
             typeInto(p->tolerLine(), "3");
         },
         0, 0x8000000, 0, 0, 0, 0, R"({"Mode":1,"StopPrice":3490,"Toler":3,"Type":"SO"})", "",
         {"", "3490", "3", "Day", "", "", "", "Auto", ""}},
        {"SGX LO FOK", sgxFuture(), Style::LO, 4, true, {}, 0x100, 0, 0, 13000, 0, 0, "", "",
         {"13000", "", "", "FOK", "", "", "No", "", ""}},
        {"other LO keeps its price", otherSecurity(), Style::LO, 0, true, price("51"), 0, 0, 0, 51, 0, 0, "", "",
         {"51", "", "", "Day", "", "", "", "", ""}},
    };
    // Lives across all cases and its texts are not cleared, so a box in one case also fails the
    // check in the later ones.
    BoxAnswerer boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emitted.clear();
        notifier.notices.clear();
        // Two cases in a row may use the same security. Going through the empty symbol makes each
        // open() a real change of symbol.
        panel->setSymbol(QString());
        open(c.data);
        // The ELO case ticks this box on the shared panel; without the reset the following cases
        // could inherit it.
        panel->inactiveBox()->setChecked(false);
        selectStyle(panel.get(), c.style);
        selectDuration(panel.get(), c.duration);
        // One board lot of the case's own security, so the same number can be checked in the
        // request. The case's setter runs after this and can override what was filled in.
        typeInto(panel->quantityLine(), QString::number(c.data.securityInfo.lot_size));
        if (c.set)
            c.set(panel.get());
        (c.buy ? panel->buyButton() : panel->sellButton())->click();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        // Stops the test before emitted[0] is read from an empty list, and at the same time proves
        // that one press sent one request.
        ASSERT_EQ(emitted.size(), 1);
        const STAddOrderRequest& r = emitted[0];
        EXPECT_EQ(r.account, kAccount);
        EXPECT_EQ(r.symbol, c.data.symbol);
        EXPECT_EQ(r.exchange, c.data.securityInfo.exchange);
        EXPECT_EQ(r.orderType, c.buy ? 0 : 1);
        EXPECT_EQ(r.quantity, c.data.securityInfo.lot_size);
        EXPECT_EQ(r.instruction, c.instruction);
        EXPECT_EQ(r.instruction1, c.instruction1);
        EXPECT_EQ(r.instruction2, c.instruction2);
        EXPECT_DOUBLE_EQ(r.price, c.price);
        EXPECT_EQ(r.shortSell, c.shortSell);
        EXPECT_EQ(r.openClose, c.openClose);
        EXPECT_EQ(r.algocommand, c.algocommand);
        EXPECT_EQ(r.expirydate, c.expiry);
        // Must stop the test on failure, since last() on an empty list is not allowed.
        ASSERT_EQ(confirmations(), 1);
        const OrderConfirmInfo info = notifier.notices.last().data.value<OrderConfirmInfo>();
        EXPECT_EQ(info.direction, c.buy ? "Long" : "Short");
        EXPECT_EQ(QStringList({info.price, info.triggerPrice, info.tolerance, info.period, info.shortSell,
                               info.tPlusOne, info.inactive, info.openClose, info.prePost}),
                  c.rows);
        // Matters for the next order on this panel: the first two cases tick the box, and a tick
        // left standing would turn the following order into a short or long sell.
        EXPECT_FALSE(panel->shortSellBox()->isChecked()) << "L/S Sell is unchecked after the confirmation";
    }
}

// Each round starts from an HKFE limit order of 2 lots that is ready to send, then the case spoils
// it before the press. What comes out must be one message through one channel, with no
// confirmation and no request.
TEST_F(InputPanelTest, AFailedCheckShowsItsOneMessageAndAsksNothing)
{
    struct Case
    {
        const char* name;
        // Gets the fixture as a pointer, so the setters need no captures.
        std::function<void(InputPanelTest*)> set;
        QString message;  // an error box, or the tip when tip is set
        // Tells the channel: a tip arrives through the notifier, the other messages as a box. The
        // test also checks that the unused channel stayed empty.
        bool tip;
    };
    const QList<Case> cases = {
        {"disconnected and no symbol: the tip only",
         [](InputPanelTest* t) {
             // Two things are wrong at once here. The connection is checked first, so the empty
             // symbol must not add its own message.
             CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
             t->panel->setSymbol(QString());
         },
         "Trade server is not  connected", true},
        {"no symbol", [](InputPanelTest* t) { t->panel->setSymbol(QString()); }, "The securities code is empty!",
         false},
        {"trade data not yet in", [](InputPanelTest* t) { t->panel->setSymbol("HHIZ6"); },
         "Failed to obtain market information, unable to trade!", false},
        {"not logged in", [](InputPanelTest*) { CSessionInfo::instance()->clearLoginInfo(); },
         "Failed to obtain user information", true},
        {"no trading right",
         [](InputPanelTest*) {
             // The right is taken away after the contract is open, so the refusal shows that the
             // press reads the rights anew.
             CSessionInfo::instance()->reset();
             login("TRADE.SEHK");
         },
         "No Hong Kong futures trading authority!", false},
        {"quantity empty", [](InputPanelTest* t) { typeInto(t->panel->quantityLine(), "0"); }, "The quantity is empty!",
         false},
        {"price off the ladder", [](InputPanelTest* t) { typeInto(t->panel->priceLine(), "20000.5"); }, "Price invalid!",
         false},
        {"trigger price 0",
         [](InputPanelTest* t) {
             selectStyle(t->panel.get(), Style::TriggerByRaise);
             typeInto(t->panel->triggerLine(), "0");
         },
         "Trigger price invalid!", false},
        {"tolerance 0 of a stop order",
         [](InputPanelTest* t) {
             // The trigger price is made valid first, 20010 being above the current price, so that
             // the tolerance is the one thing left to refuse.
             selectStyle(t->panel.get(), Style::TriggerByRaise);
             typeInto(t->panel->triggerLine(), "20010");
             typeInto(t->panel->tolerLine(), "0");
         },
         "TolerPrice must be greater than 0!", false},
        {"negative tolerance of a stop order",
         [](InputPanelTest* t) {
             selectStyle(t->panel.get(), Style::TriggerByRaise);
             typeInto(t->panel->triggerLine(), "20010");
             // A negative tolerance is refused with the same message as 0.
             typeInto(t->panel->tolerLine(), "-2");
         },
         "TolerPrice must be greater than 0!", false},
        {"rise trigger at the current price",
         [](InputPanelTest* t) { selectStyle(t->panel.get(), Style::TriggerByRaise); },
         "Rise triggered, trigger price must be higher than current price!", false},
        {"fall trigger above the current price",
         [](InputPanelTest* t) {
             // A fall trigger has to lie below the current price; 20001 is one above the 20000 the
             // contract opens at. The raise case before this types nothing, so the trigger stays
             // as the panel filled it, and being equal to the current price is refused too.
             selectStyle(t->panel.get(), Style::TriggerByFall);
             typeInto(t->panel->triggerLine(), "20001");
         },
         "Fall triggered, trigger price must be lower than current price!", false},
        {"GTD on a Saturday",
         [](InputPanelTest* t) {
             // The duration is switched to GTD before the date is set, as the date counts for that
             // duration. The chosen day, 19 December 2026, is a Saturday.
             selectDuration(t->panel.get(), 2);
             t->panel->dateWidget()->setDate(QDate(2026, 12, 19));
         },
         "Vaild date is holiday!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New in each round, so the texts compared below come from this case alone, the opening of
        // the contract included.
        BoxAnswerer boxes;
        emitted.clear();
        notifier.notices.clear();
        // The first case cuts the connection and others change the login, so both are restored
        // before the contract is opened. As no later case cuts the connection again, the test also
        // ends connected.
        CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = true;
        CSessionInfo::instance()->reset();
        login("TRADE.HKFE");
        panel->setSymbol(QString());
        open(hkfeFuture());
        selectStyle(panel.get(), Style::LO);
        typeInto(panel->quantityLine(), "2");
        c.set(this);
        panel->buyButton()->click();
        if (c.tip) {
            EXPECT_EQ(notifier.tips(), QStringList{c.message});
            EXPECT_TRUE(boxes.texts.isEmpty());
        } else {
            // The whole list is compared, so a second box after the expected one fails as well.
            EXPECT_EQ(boxes.texts, QStringList{c.message});
            EXPECT_TRUE(notifier.tips().isEmpty());
        }
        EXPECT_EQ(confirmations(), 0);
        EXPECT_TRUE(emitted.isEmpty());
    }
}

// A quantity of 0 or an empty line, typed and left with Enter as a user
// does, gets the panel's refusal and no request: the line does not make it
// one lot before the press reads it.
TEST_F(InputPanelTest, AZeroOrEmptyQuantityTypedAndLeftIsRefusedNotSentAsOneLot)
{
    open(hkfeFuture());
    selectStyle(panel.get(), Style::LO);
    for (const char* typed : {"0", ""}) {
        SCOPED_TRACE(typed);
        // Uses key events, not setText, so that whatever the line does on typing and on Enter
        // takes part in the test.
        QLineEdit* edit = panel->quantityLine()->getLineEdit();
        edit->setFocus();
        edit->selectAll();
        // Empties the line, which starts the second round with the "0" of the first. In that round
        // keyClicks gets an empty text and types nothing, so the line stays empty.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QLatin1String(typed));
        QTest::keyClick(edit, Qt::Key_Return);
        // Checked before the press: the line has to keep "0" or nothing after Enter and not
        // replace it by a quantity of its own.
        EXPECT_EQ(edit->text(), QLatin1String(typed));
        BoxAnswerer boxes;
        QTest::mouseClick(panel->buyButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList{"The quantity is empty!"});
        EXPECT_EQ(confirmations(), 0);
        EXPECT_TRUE(emitted.isEmpty());
    }
}

// The limit is strict: 500, a full lot, is refused and 300 is sent. Both presses use the same
// panel, so the refusal must also leave it able to send the next order.
TEST_F(InputPanelTest, OddLotTakesOnlyLessThanOneBoardLot)
{
    BoxAnswerer boxes;
    open(sehkStock("00700", 1));
    selectStyle(panel.get(), Style::OddLot);
    typeInto(panel->quantityLine(), "500");
    panel->buyButton()->click();
    EXPECT_EQ(boxes.texts,
              QStringList{"The number of broken stock order must be less than number of shares each hand"});
    EXPECT_TRUE(emitted.isEmpty());
    typeInto(panel->quantityLine(), "300");
    panel->buyButton()->click();
    // Still exactly one request in the list, so the refused 500 was not sent late.
    ASSERT_EQ(emitted.size(), 1);
    EXPECT_EQ(emitted[0].quantity, 300);
    EXPECT_EQ(emitted[0].instruction, 0x3u);
}

TEST_F(InputPanelTest, ATypeTheClassHasNoPriceRowForIsRefusedNotSentAtZero)
{
    // A US security of type 4 keeps the list of the SEHK stock before it:
    // its ELO fills no price in the US class.
    BoxAnswerer boxes;
    open(sehkStock("00700", 1));
    // Opening the US security straight after the SEHK stock is what keeps ELO on offer; going
    // through an empty symbol or a new panel would not be the same test.
    open(usStock("SPYW", 4));
    selectStyle(panel.get(), Style::ELO);
    typeInto(panel->quantityLine(), "1");
    // A price that would do for LO. It does not help here, because the US class takes no price
    // from the line for ELO, and the order must be refused instead of going out at 0.
    typeInto(panel->priceLine(), "190");
    panel->buyButton()->click();
    EXPECT_EQ(boxes.texts, QStringList{"Price invalid!"});
    EXPECT_EQ(confirmations(), 0);
    EXPECT_TRUE(emitted.isEmpty());
}

// The panel is opened at 10:00 in each round and the clock is moved before the press, so the T+1
// state has to be worked out again by the press itself.
TEST_F(InputPanelTest, TPlusOneFollowsTheClockAtEachPressAndTriggerOrdersAlwaysCarryIt)
{
    struct Case
    {
        const char* name;
        // Hong Kong time of the press, not of the opening.
        int hour, minute;
        int style;
        // True asks for both: the box ticked and locked. A box that is unticked or still open to
        // the user counts as false.
        bool checkedAndDisabled;
        uint32_t instruction2;
    };
    // Around the day session: 16:30 still gives a plain order, while 18:00 and 08:44 give T+1. The
    // trigger order carries it even at 10:00.
    const QList<Case> cases = {
        {"LO at 10:00", 10, 0, Style::LO, false, 0},
        {"LO at 16:30 is still day", 16, 30, Style::LO, false, 0},
        {"LO at 18:00", 18, 0, Style::LO, true, 0x200},
        {"LO at 08:44", 8, 44, Style::LO, true, 0x200},
        {"trigger at 10:00", 10, 0, Style::TriggerByRaise, true, 0x200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emitted.clear();
        // Has to come before open(), since the previous round left the clock at its own press
        // time.
        pinHongKongTime(10, 0);
        panel->setSymbol(QString());
        open(hkfeFuture());
        selectStyle(panel.get(), c.style);
        typeInto(panel->quantityLine(), "1");
        // Needed by the trigger case, where 20010 lies above the current 20000 as a raise demands;
        // the LO cases send their order regardless of it.
        typeInto(panel->triggerLine(), "20010");
        // The panel was set up in the day session; the press comes later.
        pinHongKongTime(c.hour, c.minute);
        panel->buyButton()->click();
        // Read after the press, because the press is what brings the box up to date.
        EXPECT_EQ(panel->t1Box()->isChecked() && !panel->t1Box()->isEnabled(), c.checkedAndDisabled);
        ASSERT_EQ(emitted.size(), 1);
        EXPECT_EQ(emitted[0].instruction2, c.instruction2);
    }
}

// Without OE.AHFT the click is answered by one box and the tick is taken back; with it the tick
// stays and no box appears.
TEST_F(InputPanelTest, ATPlusOneClickWithoutTheAfterHoursRightIsUndone)
{
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "with the right" : "without the right");
        BoxAnswerer boxes;
        CSessionInfo::instance()->reset();
        login(right ? "TRADE.HKFE,OE.AHFT" : "TRADE.HKFE");
        // The contract is opened again after the login, so the box is set up under the rights of
        // this round.
        panel->setSymbol(QString());
        open(hkfeFuture());
        panel->t1Box()->click();
        EXPECT_EQ(panel->t1Box()->isChecked(), right);
        EXPECT_EQ(boxes.texts, right ? QStringList() : QStringList{"NO T+1 permission!"});
    }
}

// The message goes to the line the chosen type uses: the price for LO, the trigger for a trigger
// type and none for AO. A price of 0 or a message for another symbol changes nothing.
TEST_F(InputPanelTest, AClickedPriceFillsTheLineOfTheTypeAndAnEmptyLevelNothing)
{
    open(hkfeFuture());
    struct Case
    {
        const char* name;
        int style;
        QString symbol;
        double price;
        // The expected return value of setSymbolPrice: whether the panel used the price.
        bool taken;
        QString priceText, triggerText;
    };
    const QList<Case> cases = {
        {"LO", Style::LO, "HSIZ6", 20005, true, "20005", ""},
        {"empty level", Style::LO, "HSIZ6", 0, false, "20000", ""},
        {"another symbol", Style::LO, "HHIZ6", 20007, false, "20000", ""},
        {"trigger", Style::TriggerByFall, "HSIZ6", 19990, true, "", "19990"},
        {"AO has no line", Style::AO, "HSIZ6", 20003, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectStyle(panel.get(), c.style);
        // LO starts from 20000 so that a refused click shows as an unchanged line: 20005 replaces
        // it, while 0 and the message for HHIZ6 leave it. The other types start empty.
        typeInto(panel->priceLine(), c.style == Style::LO ? "20000" : "");
        typeInto(panel->triggerLine(), "");
        typeInto(panel->quantityLine(), "3");
        SymbolPriceMsg msg;
        msg.symbol = c.symbol;
        msg.price = c.price;
        msg.quantity = 3;
        EXPECT_EQ(panel->setSymbolPrice(msg), c.taken);
        EXPECT_EQ(panel->priceLine()->getPriceText(), c.priceText);
        EXPECT_EQ(panel->triggerLine()->getPriceText(), c.triggerText);
        EXPECT_EQ(panel->quantityLine()->getQuantity(), 3);
    }
}

// Three presses on one panel, each stopped at the quantity warning while something happens under
// the box: more presses, then a new symbol, then a new account.
TEST_F(InputPanelTest, APressDuringAQuestionIsIgnoredAndAChangedSymbolSendsNothing)
{
    // The quantity warning is a real modal box: while it is open a second
    // press (button and Enter), then the group's symbol arrive.
    STTradeLimit limit;
    limit.CountNeedCheck = true;
    // With a warning count of 1, the quantity of 5 typed below brings up the question this test
    // needs.
    limit.WarnCount = QStringLiteral("1");
    const STTradeLimit saved = CLoginDataManager::instance()->getTradeLimit();
    CLoginDataManager::instance()->setTradeLimit(limit);
    struct Restore
    {
        STTradeLimit saved;
        // Runs on any way out of the test, also when an ASSERT returns early, so the limit does
        // not leak into other tests.
        ~Restore() { CLoginDataManager::instance()->setTradeLimit(saved); }
    } restore{saved};
    open(hkfeFuture());
    typeInto(panel->quantityLine(), "5");

    BoxAnswerer boxes;
    int questions = 0;
    // Runs while the box is open, inside the first press. click() emits its signal at once, so
    // both further presses, one on Buy and one by Enter on Sell, are over before the question is
    // answered.
    boxes.during = [&](CommonMessageBox*) {
        ++questions;
        panel->buyButton()->click();
        QTest::keyClick(panel->sellButton(), Qt::Key_Return);
    };
    panel->buyButton()->click();
    EXPECT_EQ(questions, 1) << "the second press asked nothing";
    // One request from three presses: the first goes on after its answer, and the two made under
    // the box leave nothing queued behind it.
    ASSERT_EQ(emitted.size(), 1);
    EXPECT_EQ(confirmations(), 1);

    emitted.clear();
    // The press has already passed its symbol check when the symbol changes, so the panel has to
    // compare again after the answer.
    boxes.during = [&](CommonMessageBox*) { panel->setSymbol("HHIZ6"); };
    panel->buyButton()->click();
    // The notices were not cleared, so this 1 is the confirmation of the first press and the
    // second press added none.
    EXPECT_EQ(confirmations(), 1) << "no confirmation after the symbol changed";
    EXPECT_TRUE(emitted.isEmpty());

    emitted.clear();
    // The previous step left the panel on a symbol without trade data, so the contract is opened
    // afresh and the quantity typed again before the last press.
    panel->setSymbol(QString());
    open(hkfeFuture());
    typeInto(panel->quantityLine(), "5");
    // The symbol stays the same this time, so the account alone must be enough to stop the order.
    boxes.during = [&](CommonMessageBox*) { panel->setAccount(kOtherAccount); };
    panel->buyButton()->click();
    EXPECT_TRUE(emitted.isEmpty()) << "nothing sent after the account changed";
}
