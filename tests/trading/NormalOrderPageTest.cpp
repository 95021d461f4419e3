// The normal order page's own state: which fields each type and period
// show, the period lists, clicked prices, and the T+1 box and expiry dates
// against the Hong Kong clock.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QCursor>
#include <QFontMetrics>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "ExchangeRules.h"
#include "FollowPricePopWnd.h"
#include "NormalOrderTestSupport.h"
#include "ProcessStateReset.h"
#include "SessionInfo.h"
#include "SymbolPriceMsg.h"
#include "TestSupport.h"

using namespace normaltest;

namespace {

const bool registered = resetProcessStateAroundEachTest(resetPageState);

// The entitlement string decides which order types the page offers: with CORPRO.PREMIUM there are
// seven, without it three. Call it before making a `PageRig`.
void logInWith(const char* entitlement)
{
    STLoginInfo login;
    login.result = true;
    login.clientId = QStringLiteral("C1001");
    login.entitlement = QLatin1String(entitlement);
    CSessionInfo::instance()->setLoginInfo(login);
}

// Keeps the list's order, so comparing the result checks the sequence of the entries as well as
// their presence.
QStringList itemTexts(QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

} // namespace

TEST(NormalOrderPage, TypeListFollowsRightAndPeriodListFollowsTypeFlagsAndExchange)
{
    {
        // No login yet in this block, so the page shows the short list. The block ends the rig
        // before the entitlement changes.
        PageRig rig;
        EXPECT_EQ(itemTexts(rig.page.typeList()), (QStringList{"SLO", "SMO", "MO"}));
        // Greyed, it names the limit order that is sent; the stored type
        // is MO and comes back with Advanced.
        EXPECT_EQ(rig.page.typeList()->currentIndex(), -1);
        EXPECT_EQ(rig.page.typeList()->placeholderText(), "LO");
        EXPECT_FALSE(rig.page.typeList()->isEnabled());
        rig.page.advancedBox()->setChecked(true);
        EXPECT_EQ(rig.page.typeList()->currentText(), "MO");
    }
    logInWith("CORPRO.PREMIUM");
    struct Case
    {
        const char* name;
        int type;  // -1 not Advanced
        bool bidding;
        const char* exchange;
        QStringList periods;
        bool orderPriceEditable;
    };
    // What narrows the periods: ICE takes GTC and GTD from a limit order, bidding leaves Day alone
    // and locks the price, and SLO keeps the dated periods but loses FAK and FOK.
    const Case cases[] = {
        {"limit", -1, false, "HKFE", {"Day", "GTC", "GTD", "FAK", "FOK"}, true},
        {"limit on ICE", -1, false, "ICE", {"Day", "FAK", "FOK"}, true},
        {"bidding", -1, true, "HKFE", {"Day"}, false},
        {"MO", CNormalOrderWidget::MO, false, "HKFE", {"Day"}, true},
        {"SLO", CNormalOrderWidget::SLO, false, "HKFE", {"Day", "GTC", "GTD"}, true},
        {"OCO on ICE", CNormalOrderWidget::OCO, false, "ICE", {"Day"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig rig;
        EXPECT_EQ(itemTexts(rig.page.typeList()),
                  (QStringList{"Trigger By Raise", "Trigger By Fall", "SLO", "TSO", "OCO", "SMO", "MO"}));
        market_quote::SecurityInfo info = rig.info;
        info.exchange = QLatin1String(c.exchange);
        // The exchange is changed on a copy of the rig's security and goes in before the type is
        // chosen, so the period list is built for the right exchange.
        rig.page.setSecurityInfo(info, rig.host.data.spreadTable);
        rig.choose(c.type);
        rig.page.biddingBox()->setChecked(c.bidding);
        EXPECT_EQ(itemTexts(rig.page.periodList()), c.periods);
        // Day is first in each of these lists and must be the selection after every change, so no
        // period survives that the new list lacks.
        EXPECT_EQ(rig.page.periodList()->currentText(), "Day");
        // The order price is checked for non-Advanced cases alone; in the other rows the column
        // has no effect.
        if (c.type < 0)
            EXPECT_EQ(rig.page.orderPriceLine()->isPriceEnabled(), c.orderPriceEditable);
        if (c.type == CNormalOrderWidget::MO)
            EXPECT_FALSE(rig.page.triggerLine()->isPriceEnabled());
    }
}

// One row per combination of type and period. Fields share places on the page, so a row lists what
// is hidden as well as what is shown.
TEST(NormalOrderPage, EachTypeAndPeriodShowsItsFields)
{
    logInWith("CORPRO.PREMIUM");
    struct Case
    {
        const char* name;
        int type;
        // The position in the period list: 0 is Day, 2 is GTD.
        int period;
        // trigger enabled, price label, toler, order price, step, profit/loss,
        // quantity row, second quantity, right label shown, first date, second date
        bool trigger, priceLabel, toler, orderPrice, step, profitLoss, qtyRow, marketQty, rightLabel, date1, date2;
        const char* rightText;
        // Null for MO and SMO, whose price label is hidden, so its text is not compared.
        const char* priceText;
    };
    // Where the GTD date goes depends on the type. A limit order shows it in the right column, the
    // first date. TSO needs that column for its step and SMO for its quantity, so both use the
    // second date.
    const Case cases[] = {
        {"limit Day", -1, 0, false, true, false, true, false, false, true, false, false, false, false, "ExpiryDate",
         "Price"},
        {"limit GTD", -1, 2, false, true, false, true, false, false, true, false, true, true, false, "ExpiryDate",
         "Price"},
        {"MO", 0, 0, false, false, false, false, false, false, false, true, true, false, false, "Qty", nullptr},
        {"Trigger By Raise", 1, 0, true, true, true, false, false, false, true, false, false, false, false,
         "ExpiryDate", "Toler"},
        {"SLO", 3, 0, true, true, false, true, false, false, true, false, false, false, false, "ExpiryDate",
         "Price"},
        {"TSO GTD", 4, 2, true, true, true, false, true, false, true, false, true, false, true, "Step", "Toler"},
        {"SMO GTD", 5, 2, true, false, false, false, false, false, false, true, true, false, true, "Qty", nullptr},
        {"OCO", 6, 0, false, true, true, false, false, true, true, false, false, false, false, "ExpiryDate",
         "Toler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig rig;
        CNormalOrderWidget& p = rig.page;
        rig.choose(c.type);
        // The period follows the type, since choosing a type fills the period list anew.
        rig.choosePeriod(c.period);
        // The page itself is not shown in this test, so `isVisible` would be false for everything.
        // `isVisibleTo` tells whether the field would appear if the page did.
        auto shown = [&p](QWidget* w) { return w->isVisibleTo(&p); };
        EXPECT_EQ(p.triggerLine()->isPriceEnabled(), c.trigger);
        EXPECT_EQ(shown(p.priceLabel()), c.priceLabel);
        EXPECT_EQ(shown(p.tolerLine()), c.toler);
        EXPECT_EQ(shown(p.orderPriceLine()), c.orderPrice);
        EXPECT_EQ(shown(p.stepLine()), c.step);
        EXPECT_EQ(shown(p.profitLine()), c.profitLoss);
        EXPECT_EQ(shown(p.quantityLine()), c.qtyRow);
        EXPECT_EQ(shown(p.marketQuantityLine()), c.marketQty);
        EXPECT_EQ(shown(p.rightColumnLabel()), c.rightLabel);
        EXPECT_EQ(shown(p.expiryDate()), c.date1);
        EXPECT_EQ(shown(p.expiryDate2()), c.date2);
        EXPECT_EQ(p.rightColumnLabel()->text(), c.rightText);
        if (c.priceText)
            EXPECT_EQ(p.priceLabel()->text(), c.priceText);
        // Bidding and Inactive only without Advanced.
        EXPECT_EQ(shown(p.inactiveBox()), c.type < 0);
        // Position rules: SLO, TSO, SMO and OCO need a position to close.
        const bool closing = c.type == 3 || c.type == 4 || c.type == 5 || c.type == 6;
        // Before a position is set, the closing types have nothing to close, so both buttons are
        // off. Opening types leave both on.
        EXPECT_EQ(p.longButton()->isEnabled(), !closing);
        EXPECT_EQ(p.shortButton()->isEnabled(), !closing);
        rig.host.position = 2;
        // Changing the host's field tells the page nothing, so the slot is called to make it look
        // at the position again.
        p.onBtnChangeTradeStateSlot();
        // With a long of 2, a closing order can only sell: Short comes on and Long stays off.
        // Opening types keep both.
        EXPECT_EQ(p.longButton()->isEnabled(), !closing);
        EXPECT_TRUE(p.shortButton()->isEnabled());
    }
}

TEST(NormalOrderPage, ClickedPriceOfAnEmptyLevelChangesNoLineQuantityOrFocus)
{
    logInWith("CORPRO.PREMIUM");
    PageRig rig;
    // Keyboard focus needs a shown and active window, and focus is part of what is checked.
    rig.page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.page));
    rig.page.activateWindow();
    struct Case
    {
        const char* name;
        int type;
        double price;
        bool taken;
    };
    // An empty level may arrive as a tiny number and not as exact zero, so 1e-10 must be treated
    // like 0. The last two rows prove that the same click with a real price does fill the page.
    const Case cases[] = {
        {"limit, price 0", -1, 0, false},
        {"limit, price 1e-10", -1, 1e-10, false},
        {"OCO, price 0", CNormalOrderWidget::OCO, 0, false},
        {"SLO, price 1e-10", CNormalOrderWidget::SLO, 1e-10, false},
        {"limit, a real price", -1, 20005, true},
        {"SLO, a real price", CNormalOrderWidget::SLO, 19990, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.choose(c.type);
        // The values are written anew for each case, all different from each other and from the
        // clicked price, so a line filled by mistake shows up.
        PageRig::setText(rig.page.orderPriceLine(), "20003");
        PageRig::setText(rig.page.triggerLine(), "19993");
        PageRig::setText(rig.page.profitLine(), "20050");
        rig.setQuantity(4);
        QLineEdit* focused = rig.page.lossLine()->getLineEdit();
        focused->setFocus();
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        // The event is sent by hand so the page sees the loss line gain focus even where the
        // platform doesn't deliver it.
        QApplication::sendEvent(focused, &in);
        // Taken as it is, whichever widget that may be; the check below asks for no change, not
        // for a certain widget.
        QWidget* focusBefore = QApplication::focusWidget();

        SymbolPriceMsg msg;
        msg.symbol = QStringLiteral("HSIZ6");
        msg.price = c.price;
        // Differs from the 4 set above, so a quantity taken from an empty level would be noticed.
        msg.quantity = 7;
        EXPECT_EQ(rig.page.setSymbolPrice(msg), c.taken);
        if (c.taken) {
            const QString price = QString::number(c.price);
            EXPECT_EQ(rig.page.quantityLine()->getQuantity(), 7);
            // The click goes to the price that matters for the type: the trigger for SLO, the
            // order price for a limit order.
            if (c.type == CNormalOrderWidget::SLO)
                EXPECT_EQ(rig.page.triggerLine()->getPriceText(), price);
            else
                EXPECT_EQ(rig.page.orderPriceLine()->getPriceText(), price);
            continue;
        }
        EXPECT_EQ(rig.page.orderPriceLine()->getPriceText(), "20003");
        EXPECT_EQ(rig.page.triggerLine()->getPriceText(), "19993");
        EXPECT_EQ(rig.page.profitLine()->getPriceText(), "20050");
        EXPECT_EQ(rig.page.quantityLine()->getQuantity(), 4);
        EXPECT_EQ(QApplication::focusWidget(), focusBefore);
    }
}

TEST(NormalOrderPage, T1BoxFollowsTheHongKongDaySession)
{
    struct Case
    {
        const char* name;
        QTime time;
        const char* product;
        bool advanced;
        bool visible, checked, enabled;
    };
    // Both ends belong to the day session: at 08:45 and 16:30 the box is free and unchecked, a
    // minute outside it is checked and locked. An Advanced order has it checked and locked even at
    // 11:00, and a product with its own session has no box at all.
    const Case cases[] = {
        {"08:44", QTime(8, 44), "HSI", false, true, true, false},
        {"08:45", QTime(8, 45), "HSI", false, true, false, true},
        {"16:30", QTime(16, 30), "HSI", false, true, false, true},
        {"16:31", QTime(16, 31), "HSI", false, true, true, false},
        {"day session, Advanced", QTime(11, 0), "HSI", true, true, true, false},
        {"a product with its own session", QTime(16, 31), "CUS", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setHongKongTime(QDate(2026, 12, 14), c.time);
        PageRig rig;
        market_quote::SecurityInfo info = rig.info;
        info.series = QLatin1String(c.product);
        rig.page.setSecurityInfo(info, rig.host.data.spreadTable);
        rig.choose(c.advanced ? CNormalOrderWidget::SMO : -1);
        // Called directly so the test need not wait for the page's timer.
        rig.page.updateT1CheckBox();
        QCheckBox* t1 = rig.page.t1Box();
        EXPECT_EQ(t1->isVisibleTo(&rig.page), c.visible);
        // A hidden box sends no after-hours flag, whatever it holds.
        EXPECT_EQ(rig.host.getAfterHoursFlag(), c.visible && c.checked ? 0x200u : 0u);
        // For a hidden box the `checked` and `enabled` columns mean nothing.
        if (!c.visible)
            continue;
        EXPECT_EQ(t1->isChecked(), c.checked);
        EXPECT_EQ(t1->isEnabled(), c.enabled);
        // Wherever the box is locked, bidding must not be on offer.
        if (!c.enabled)
            EXPECT_FALSE(rig.page.biddingBox()->isVisibleTo(&rig.page));
    }
}

TEST(NormalOrderPage, OpenPageFollowsTheClockAcross1630AndMidnight)
{
    // 16:30:00 is still the day session; the page's timer is due at 16:30:01.
    QDateTime hk(QDate(2026, 12, 14), QTime(16, 30, 0), Qt::UTC);
    // `hk` holds Hong Kong wall time labelled as UTC, and the clock takes off 8 hours to give real
    // UTC: 16:30 becomes 08:30. It is captured by reference, so assigning `hk` moves the clock for
    // a page already open. It is declared before the pages and so outlives them.
    setRulesClock([&hk] { return hk.addSecs(-8 * 3600); });
    PageRig rig;
    ASSERT_TRUE(rig.page.t1Box()->isEnabled());
    ASSERT_FALSE(rig.page.t1Box()->isChecked());
    hk = QDateTime(QDate(2026, 12, 14), QTime(16, 31, 0), Qt::UTC);
    // Nothing is called on the page here: its own timer has to notice the change. The clock is
    // simulated but the timer runs in real time, so starting a second before the due moment keeps
    // the wait short.
    EXPECT_TRUE(testsupport::waitUntil([&] { return rig.page.t1Box()->isChecked(); }));
    EXPECT_FALSE(rig.page.t1Box()->isEnabled());
    EXPECT_EQ(rig.host.getAfterHoursFlag(), 0x200u);

    // Midnight: "tomorrow" moves on and a date left on the old tomorrow with it.
    hk = QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59), Qt::UTC);
    // A second page is made at 23:59:59, so its timer is set for the coming midnight; it shares
    // the first rig's host.
    CNormalOrderWidget late;
    late.setSubTradeWidget(&rig.host);
    late.setSecurityInfo(rig.info, rig.host.data.spreadTable);
    EXPECT_EQ(late.expiryDate()->getDate(), QDate(2026, 12, 15));
    hk = QDateTime(QDate(2026, 12, 15), QTime(0, 0, 1), Qt::UTC);
    // At 00:00:01 on the 15th, tomorrow is the 16th. The date was left on the 15th, the old
    // tomorrow, and has to move along.
    EXPECT_TRUE(testsupport::waitUntil([&] { return late.expiryDate()->getDate() == QDate(2026, 12, 16); }));
    EXPECT_EQ(late.expiryDate2()->getDate(), QDate(2026, 12, 16));
}

// Out-of-range dates are pulled to the nearest bound instead of being refused. With today the 14th
// and maturity on the 20th, the range is 15 to 20 December.
TEST(NormalOrderPage, ExpiryDatesStartTomorrowAndEndAtTheSecuritysBound)
{
    setHongKongTime(QDate(2026, 12, 14), QTime(10, 0));
    PageRig rig;
    EXPECT_EQ(rig.page.expiryDate()->getDate(), QDate(2026, 12, 15));
    market_quote::SecurityInfo info = rig.info;
    info.maturity_date = QDate(2026, 12, 20);
    rig.page.setSecurityInfo(info, rig.host.data.spreadTable);
    // 5 January is past maturity and becomes 20 December.
    rig.page.expiryDate()->setDate(QDate(2027, 1, 5));
    EXPECT_EQ(rig.page.expiryDate()->getDate(), QDate(2026, 12, 20));
    // The 10th is already over and becomes tomorrow, the 15th.
    rig.page.expiryDate()->setDate(QDate(2026, 12, 10));
    EXPECT_EQ(rig.page.expiryDate()->getDate(), QDate(2026, 12, 15));
}

// The follow-price button opens the pop-up the other order pages show,
// with its names, margins and width: every choice's text fits, and a
// choice sets the price source and closes it.
TEST(NormalOrderPage, TheFollowPriceButtonOpensTheSharedPricePopup)
{
    PageRig rig;
    rig.page.show();
    CFollowPricePopWnd* popup = rig.page.pricePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), "CFollowPricePopWnd");
    EXPECT_EQ(popup->layout()->contentsMargins(), QMargins());
    const QList<QPushButton*> buttons = popup->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 4);
    for (QPushButton* b : buttons) {
        EXPECT_EQ(b->objectName(), "btnPrice");
        // The 12 pixels are room beside the text. Width is measured for each label, so the longest
        // one decides.
        EXPECT_GE(popup->width(), QFontMetrics(popup->font()).horizontalAdvance(b->text()) + 12) << b->text().toStdString();
    }
    // Specified comes last, after three follow sources, so that choosing it has to change the
    // source back and can't pass on a value left untouched.
    const struct
    {
        QPushButton* button;
        uint32_t source;
    } choices[] = {{popup->m_btnMarketPrice, CNormalOrderWidget::FollowMarket},
                   {popup->m_btnBuy1Price, CNormalOrderWidget::FollowBuy1},
                   {popup->m_btnSell1Price, CNormalOrderWidget::FollowSell1},
                   {popup->m_btnPrice, CNormalOrderWidget::Specified}};
    // The pop-up is placed from the cursor position, so the cursor is put at a fixed point;
    // `click()` doesn't move it.
    QCursor::setPos(QPoint(400, 300));
    for (const auto& c : choices) {
        SCOPED_TRACE(c.button->text().toStdString());
        rig.page.orderPriceLine()->followPriceButton()->click();
        EXPECT_TRUE(popup->isVisible());
        // Where the pop-up's own rule puts it (the platform may add its frame).
        EXPECT_LE((popup->pos() - popup->popupPosition(QCursor::pos())).manhattanLength(), 4);
        c.button->click();
        // The choice closes the pop-up by itself, which also lets the next round open it afresh.
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(rig.page.priceSource(), c.source);
    }
}
