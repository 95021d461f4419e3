// The order-entry panel's roads against the sandbox gateway: the Flash
// buttons with their offsets and legs, stale best levels after a symbol
// change, one request per press while a box is open, a symbol change under
// a question, Close All and Reverse with their pending answer, T+1 by the
// rules clock, the Enter chain (also in a dialog host, and held), the Normal
// page through the panel, a repeated press of a send button (double click,
// two clicks, held Enter), two different buttons or hot keys in quick
// succession, and the gateway's refusal of an after-hours order
// from a user without the right.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "DrawTradingTradeWidget.h"
#include "LightOrderWidget.h"
#include "NormalOrderWidget.h"
#include "OrderNoticeRecords.h"
#include "SymbolPriceMsg.h"
#include "LinkMsgs.h"
#include "LoginDataManager.h"
#include "OrderMsgAnalysisManage.h"
#include "PanelRig.h"
#include "PriceLines.h"
#include "SecurityBaseInfoManage.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UserSettings.h"

using namespace paneltest;

namespace {

// Price alerts on for the test's lifetime.
struct TradeLimitScope
{
    STTradeLimit saved = CLoginDataManager::instance()->getTradeLimit();
    explicit TradeLimitScope(const STTradeLimit& limit) { CLoginDataManager::instance()->setTradeLimit(limit); }
    ~TradeLimitScope() { CLoginDataManager::instance()->setTradeLimit(saved); }
};

// The panel moves into a shown dialog, as a dialog host embeds it.
bool hostInDialog(QDialog& host, QWidget* panel)
{
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(panel);
    host.show();
    return QTest::qWaitForWindowExposed(&host);
}

STTradeLimit priceAlertAt(const char* percent)
{
    STTradeLimit limit;
    limit.FutureNeedCheck = true;
    limit.WarnPrice = percent;
    return limit;
}

} // namespace

TEST_F(PanelTest, FlashButtonsSendTheBestLevelMovedByTheirOffset)
{
    struct Case
    {
        const char* name;
        const char* hit;   // offset line texts
        const char* join;
        int button;        // 7 Hit Buy, 8 Hit Sell, 9 Join Buy, 10 Join Sell (the hot keys)
        const char* askVolume;
        int legs;
        QString box;       // empty: a request
        int side;
        double price;
        QString buttonText;
    };
    const QString noSell = "Market Sell 1 No pending orders";
    const QString noBuy = "Market Buy 1 No pending orders";
    const QString zero = "The  price must be greater than 0. Please re-enter";
    const QList<Case> cases = {
        {"hit buy", "2", "", 7, "7", 1, "", 0, 20004, "Hit Buy 20004"},
        {"hit sell", "2", "", 8, "7", 1, "", 1, 19998, "Hit Sell 19998"},
        {"join buy", "", "1", 9, "7", 1, "", 0, 19999, "Join Buy 19999"},
        {"join sell", "", "1", 10, "7", 1, "", 1, 20003, "Join Sell 20003"},
        {"empty offsets hit buy at sell 1", "", "", 7, "7", 1, "", 0, 20002, "Hit Buy 20002"},
        {"empty offsets join buy at buy 1", "", "", 9, "7", 1, "", 0, 20000, "Join Buy 20000"},
        {"volume 1.2K counts", "", "", 7, "1.2K", 1, "", 0, 20002, "Hit Buy 20002"},
        {"no sell volume: hit buy", "", "", 7, "0", 1, noSell, 0, 0, "Hit Buy --"},
        {"no sell volume: join sell", "", "", 10, "--", 1, noSell, 0, 0, "Join Sell --"},
        {"negative price, one leg", "", "25000", 9, "7", 1, zero, 0, 0, "Join Buy -5000"},
        {"negative price, two legs", "", "25000", 9, "7", 2, "", 0, -5000, "Join Buy -5000"},
    };
    market_quote::TradeDataItem spread = tradeData("HSIS6", 20000, 20002);
    spread.securityInfo.leg_count = 2;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(spread.securityInfo);
    openPanel();
    CLightOrderWidget* page = panel->lightPage();
    QList<QAbstractButton*> buttons = {page->hitBuyButton(), page->hitSellButton(), page->joinBuyButton(),
                                       page->joinSellButton()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A spread of two legs may trade at a negative price.
        const QString symbol = c.legs > 1 ? "HSIS6" : "HSIZ6";
        if (panel->getCurSymbol() != symbol) {
            panel->setSymbol(symbol);
            panel->updateTradeData(panel->viewId(), spread);
        }
        panel->updateQuotation(quote(symbol, 20000, "5", 20002, c.askVolume));
        page->quantityLine()->getLineEdit()->setText("2");
        page->hitOffsetLine()->getLineEdit()->setText(c.hit);
        page->joinOffsetLine()->getLineEdit()->setText(c.join);
        // The button shows what it sends as soon as an offset changes.
        EXPECT_EQ(buttons[c.button - 7]->text(), c.buttonText);
        const int before = sent.size();
        const size_t logged = gatewayLog().size();
        BoxAnswerer boxes;
        panel->onHotkeyTrigger(c.button);
        if (!c.box.isEmpty()) {
            EXPECT_EQ(boxes.texts, QStringList{c.box});
            EXPECT_EQ(sent.size(), before);
            continue;
        }
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
        ASSERT_EQ(sent.size(), before + 1);
        const STAddOrderRequest& r = sent.last();
        EXPECT_EQ(r.orderType, c.side);
        EXPECT_DOUBLE_EQ(r.price, c.price);
        EXPECT_DOUBLE_EQ(r.quantity, 2);
        EXPECT_EQ(r.account, kAccount);
        EXPECT_EQ(r.symbol, symbol);
        EXPECT_EQ(r.exchange, "HKFE");
        EXPECT_EQ(r.clientId, kClient);
        EXPECT_EQ(r.instruction, 0u);
        EXPECT_EQ(r.instruction2, 0u);
        // As the gateway received it.
        ASSERT_TRUE(gatewayGot(logged + 1));
        const sandbox::SandboxRequest got = gatewayLog().back();
        EXPECT_EQ(got.cmd, 300001u);
        EXPECT_EQ(got.side, c.side);
        EXPECT_DOUBLE_EQ(got.price, c.price);
        EXPECT_DOUBLE_EQ(got.quantity, 2);
        EXPECT_EQ(got.account, kAccount);
        EXPECT_EQ(QString::fromStdString(got.symbol), symbol);
        EXPECT_EQ(got.instruction2, 0u);
    }
}

TEST_F(PanelTest, HitBuyAfterASymbolChangeWaitsForTheNewSymbolsQuote)
{
    openPanel();
    CLightOrderWidget* page = panel->lightPage();
    ASSERT_EQ(page->hitBuyButton()->text(), "Hit Buy 20002");
    panel->setSymbol("HHIZ6");
    panel->updateTradeData(panel->viewId(), tradeData("HHIZ6", 7000, 7001, "HHI"));
    EXPECT_EQ(page->hitBuyButton()->text(), "Hit Buy");
    // A late record of the old symbol prices nothing.
    panel->updateQuotation(quote("HSIZ6", 20000, "5", 20002, "7"));
    EXPECT_EQ(page->hitBuyButton()->text(), "Hit Buy");
    {
        BoxAnswerer boxes;
        QTest::mouseClick(page->hitBuyButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList{"Market Sell 1 No pending orders"});
    }
    EXPECT_TRUE(sent.isEmpty());
    panel->updateQuotation(quote("HHIZ6", 7000, "5", 7001, "7"));
    BoxAnswerer boxes;
    QTest::mouseClick(page->hitBuyButton(), Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].symbol, "HHIZ6");
    EXPECT_DOUBLE_EQ(sent[0].price, 7001);
}

TEST_F(PanelTest, OnePressOneRequestWhileItsWarningIsOpen)
{
    TradeLimitScope alert(priceAlertAt("0.001"));
    openPanel();
    CLightOrderWidget* page = panel->lightPage();
    page->hitOffsetLine()->getLineEdit()->setText("5");
    int presses = 0;
    BoxAnswerer boxes;
    boxes.during = [&](CommonMessageBox*) {
        // A second press, Enter on the button and hot key 7 while the
        // warning waits; and a quote that moves sell 1.
        if (presses++)
            return;
        page->hitBuyButton()->click();
        panel->onHotkeyTrigger(7);
        panel->updateQuotation(quote("HSIZ6", 20010, "5", 20012, "7"));
    };
    page->hitBuyButton()->click();
    EXPECT_EQ(boxes.texts,
              QStringList{"The price deviates from the set warning value. Are you sure you want to continue placing "
                          "the order?"});
    ASSERT_EQ(sent.size(), 1);
    // The price of the press, not of the quote under the box.
    EXPECT_DOUBLE_EQ(sent[0].price, 20007);
    EXPECT_FALSE(panel->orderInProgress());
}

TEST_F(PanelTest, ASymbolOrAccountChangeUnderTheWarningSendsNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(CSubTradeWidget*)> change;
        bool inputsKept;  // a new symbol resets the page's inputs by itself
    };
    const QList<Case> cases = {
        {"link symbol", [](CSubTradeWidget* p) { p->onNotify(QVariant::fromValue(SymbolMsg{"HHIZ6", 0})); }, false},
        {"link account", [](CSubTradeWidget* p) { p->onNotify(QVariant::fromValue(AccountMsg{"", kOtherAccount})); }, true},
    };
    TradeLimitScope alert(priceAlertAt("0.001"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPanel();
        CLightOrderWidget* page = panel->lightPage();
        page->quantityLine()->getLineEdit()->setText("3");
        page->hitOffsetLine()->getLineEdit()->setText("5");
        BoxAnswerer boxes;
        boxes.during = [&](CommonMessageBox*) { c.change(panel.get()); };
        page->hitBuyButton()->click();
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(sent.isEmpty());
        if (c.inputsKept)
            EXPECT_EQ(page->quantityLine()->getLineEdit()->text(), "3");
        panel.reset();
    }
}

// The order confirmation is a question like the others: a symbol or
// account that changes while it is open sends nothing, on every road of
// the panel.
TEST_F(PanelTest, ASymbolOrAccountChangeDuringTheConfirmationSendsNothing)
{
    struct Road
    {
        const char* name;
        std::function<void(CSubTradeWidget*)> press;
    };
    const QList<Road> roads = {
        {"hit buy", [](CSubTradeWidget* p) { p->lightPage()->hitBuyButton()->click(); }},
        {"normal long",
         [](CSubTradeWidget* p) {
             p->onBtnNormalClickedSlot();
             p->normalPage()->orderPriceLine()->getLineEdit()->setText("20001");
             p->normalPage()->quantityLine()->getLineEdit()->setText("1");
             p->normalPage()->longButton()->click();
         }},
        {"close all", [](CSubTradeWidget* p) { QTest::mouseClick(p->closeAllButton(), Qt::LeftButton); }},
    };
    const QList<std::pair<const char*, QVariant>> changes = {
        {"link symbol", QVariant::fromValue(SymbolMsg{"HHIZ6", 0})},
        {"link account", QVariant::fromValue(AccountMsg{"", kOtherAccount})},
    };
    for (const Road& road : roads)
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(road.name) + ", " + change.first);
            openPanel();
            panel->onUpdatePosition(position(kAccount, "HSIZ6", "3"));
            notifier().notices.clear();
            notifier().during = [&](const Notice& n) {
                if (n.type == 1)
                    panel->onNotify(change.second);
            };
            BoxAnswerer boxes;
            road.press(panel.get());
            ASSERT_TRUE(testsupport::waitUntil([&] { return !confirmations().isEmpty(); }));
            EXPECT_TRUE(sent.isEmpty());
            // The trader is told, in one tip naming what the press was for.
            const QStringList told = notifier().tips().filter("changed while the question was open");
            ASSERT_EQ(told.size(), 1) << notifier().tips().join('|').toStdString();
            EXPECT_TRUE(told[0].contains("HSIZ6, account C1001-A")) << told[0].toStdString();
            EXPECT_TRUE(told[0].endsWith("Nothing was sent.")) << told[0].toStdString();
            notifier().during = nullptr;
            panel.reset();
        }
    EXPECT_TRUE(gatewayLog().empty());
}

TEST_F(PanelTest, CloseAllAndReverseSendOneOrderSizedFromThePosition)
{
    struct Case
    {
        const char* name;
        const char* net;
        bool reverse;
        int side;
        double quantity;
        double price;
        QStringList boxes;
    };
    // bid 20000, ask 20002, tick 1: long sells at max(bid-5, ask-10),
    // short buys at min(bid+10, ask+5).
    const QList<Case> cases = {
        {"long 3 reverse", "3", true, 1, 6, 19995, {}},
        // The reversing order of the first case still works (the gateway
        // fills nothing): asked first, then sent, the order left alone.
        {"short 2 close", "-2", false, 0, 2, 20007,
         {"Current position:short 2. Current long quantity 0 and short quantity 6 don't deal yet. \nAre you sure "
          "to close current position?"}},
    };
    int ordersBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order cache must know the earlier cases' orders before it is asked.
        ASSERT_TRUE(testsupport::waitUntil([&] { return today.pushes.size() >= ordersBefore; }));
        sent.clear();
        openPanel();
        QPushButton* reverse = panel->reverseButton();
        QPushButton* closeAll = panel->closeAllButton();
        EXPECT_FALSE(reverse->isVisible());
        panel->onUpdatePosition(position(kAccount, "HSIZ6", c.net));
        ASSERT_TRUE(reverse->isVisible());
        ASSERT_TRUE(closeAll->isVisible());
        QPushButton* button = c.reverse ? reverse : closeAll;
        BoxAnswerer boxes;
        // Two fast clicks and the hot key repeated: one query, one order.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(panel->positionOperationPending());
        EXPECT_FALSE(reverse->isEnabled());
        EXPECT_FALSE(closeAll->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        panel->onHotkeyTrigger(c.reverse ? 11 : 12);
        panel->onHotkeyTrigger(c.reverse ? 11 : 12);
        // An answer for another view counts for nothing.
        panel->onOrderDataByCacheEmpty("999", 0);
        EXPECT_TRUE(panel->positionOperationPending());
        ASSERT_TRUE(testsupport::waitUntil([&] { return !sent.isEmpty(); })) << boxes.texts.join('|').toStdString();
        ASSERT_TRUE(testsupport::waitUntil([&] { return reverse->isEnabled(); }));
        EXPECT_EQ(boxes.texts, c.boxes);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].orderType, c.side);
        EXPECT_DOUBLE_EQ(sent[0].quantity, c.quantity);
        EXPECT_DOUBLE_EQ(sent[0].price, c.price);
        EXPECT_EQ(sent[0].openClose, 0);
        EXPECT_EQ(sent[0].account, kAccount);
        // A stray answer after the order sends nothing more.
        panel->onOrderDataByCacheEmpty(panel->viewId(), 0);
        EXPECT_EQ(sent.size(), 1);
        ++ordersBefore;
        panel.reset();
    }
}

// Close All and its hot key are inputs of their own: the key right after
// the button's order went out (well within the double-click time) is an
// order too; the same key again at once is the same press and asks nothing.
TEST_F(PanelTest, CloseAllThenItsHotKeyRightAfterAreTwoOrders)
{
    testui::DoubleClickIntervalScope interval(60000);
    openPanel();
    panel->onUpdatePosition(position(kAccount, "HSIZ6", "3"));
    QPushButton* closeAll = panel->closeAllButton();
    ASSERT_TRUE(closeAll->isVisible());
    const size_t logged = gatewayLog().size();
    sent.clear();
    // The gateway fills nothing: the second is asked about the first's order.
    BoxAnswerer boxes;
    QTest::mouseClick(closeAll, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return sent.size() == 1 && closeAll->isEnabled(); }));
    panel->onHotkeyTrigger(12);
    ASSERT_TRUE(testsupport::waitUntil([&] { return sent.size() == 2 && closeAll->isEnabled(); }))
        << boxes.texts.join('|').toStdString();
    panel->onHotkeyTrigger(12);
    EXPECT_FALSE(panel->positionOperationPending()) << "the key's second press asked again";
    for (const STAddOrderRequest& r : sent) {
        EXPECT_EQ(r.orderType, 1);
        EXPECT_DOUBLE_EQ(r.quantity, 3);
    }
    ASSERT_TRUE(gatewayGot(logged + 2));
    EXPECT_EQ(sent.size(), 2);
}

// A fill while Close All's or Reverse's question about the working orders is
// open: OK sends nothing and one tip names the position then and now; the
// next press is sized from the position now. On the quote column's panel
// and on Chart Trade's column.
TEST_F(PanelTest, PositionChangedDuringTheWorkingOrdersQuestionSendsNothing)
{
    openPanel();
    // A working order of the symbol makes Close All ask first.
    STAddOrderRequest working;
    working.account = kAccount;
    working.clientId = working.runner = kClient;
    working.symbol = "HSIZ6";
    working.exchange = "HKFE";
    working.quantity = 1;
    working.price = 19000;
    ASSERT_TRUE(COrderMsgAnalysisManage::instance()->checkOrderRequest(QVariant::fromValue(working), false));
    ASSERT_TRUE(gatewayGot(1));
    // The order cache knows the working order once it is pushed.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !today.pushes.isEmpty(); }));

    std::unique_ptr<CDrawTradingTradeWdgt> chart;
    auto openChart = [&] {
        chart = std::make_unique<CDrawTradingTradeWdgt>();
        chart->onUpdateAccountList({kAccount, kOtherAccount});
        chart->setAccount(kAccount);
        chart->setSymbol("HSIZ6");
        chart->show();
        chart->updateTradeData(tradeData("HSIZ6", 20000, 20002));
        return QTest::qWaitForWindowExposed(chart.get());
    };
    struct Road
    {
        const char* name;
        bool chart;
        bool reverse;
        const char* asked;  // the net the question is about
        const char* filled; // the net a fill leaves while it is open
        const char* tip;
    };
    const QList<Road> roads = {
        {"column close all", false, false, "3", "5", "it was long 3, it is now long 5"},
        {"column reverse", false, true, "-2", "-1", "it was short 2, it is now short 1"},
        {"chart close all", true, false, "4", "0", "it was long 4, it is now flat"},
        {"chart reverse", true, true, "2", "3", "it was long 2, it is now long 3"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(road.chart ? openChart() : (openPanel(), true));
        auto setNet = [&](const char* net) {
            if (road.chart)
                chart->updatePositionItemData(position(kAccount, "HSIZ6", net));
            else
                panel->onUpdatePosition(position(kAccount, "HSIZ6", net));
        };
        auto button = [&] {
            if (road.chart)
                return road.reverse ? chart->reverseButton() : chart->closeAllButton();
            return road.reverse ? panel->reverseButton() : panel->closeAllButton();
        };
        auto busy = [&] {
            return road.chart ? chart->positionOperationPending() || !button()->isEnabled()
                              : panel->orderInProgress();
        };
        sent.clear();
        notifier().notices.clear();
        setNet(road.asked);
        BoxAnswerer boxes;
        boxes.during = [&](CommonMessageBox*) { setNet(road.filled); };
        QTest::mouseClick(button(), Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !boxes.texts.isEmpty() && !busy(); }));
        EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Current position:%1 %2.")
                                                  .arg(QString(road.asked).startsWith('-') ? "short" : "long")
                                                  .arg(QString(road.asked).remove('-'))))
            << boxes.texts[0].toStdString();
        EXPECT_TRUE(sent.isEmpty());
        ASSERT_EQ(notifier().tips().size(), 1);
        const QString tip = notifier().tips().first();
        EXPECT_TRUE(tip.startsWith("The position in HSIZ6 changed while the question was open")) << tip.toStdString();
        EXPECT_TRUE(tip.contains(road.tip)) << tip.toStdString();
        EXPECT_TRUE(tip.endsWith("Nothing was sent.")) << tip.toStdString();
        const double now = QString(road.filled).toDouble();
        if (now == 0) {
            chart.reset();
            continue;
        }
        // Asked again with the position standing, yes sends one order sized
        // from the position now.
        boxes.during = nullptr;
        QTest::mouseClick(button(), Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !sent.isEmpty(); }));
        ASSERT_EQ(sent.size(), 1);
        EXPECT_DOUBLE_EQ(sent[0].quantity, std::abs(now) * (road.reverse ? 2 : 1));
        EXPECT_EQ(sent[0].orderType, now > 0 ? 1 : 0);
        EXPECT_EQ(notifier().tips().size(), 1);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !busy(); }));
        chart.reset();
    }
}

TEST_F(PanelTest, TPlusOneFollowsTheHongKongDaySessionAndItsBoundaries)
{
    struct Case
    {
        int hour, minute, second;
        bool outside;
        qint64 toBoundaryMs;
    };
    const QList<Case> cases = {
        {8, 44, 0, true, 60000},
        {8, 45, 0, false, (7 * 3600 + 45 * 60 + 1) * 1000LL},
        {16, 30, 0, false, 1000},
        {16, 31, 0, true, (16 * 3600 + 14 * 60) * 1000LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1:%2:%3").arg(c.hour).arg(c.minute).arg(c.second).toStdString());
        sent.clear();
        pinHongKongTime(c.hour, c.minute, c.second);
        openPanel();
        QAbstractButton* box = panel->getAHFTCheckBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->isChecked(), c.outside);
        EXPECT_EQ(box->isEnabled(), !c.outside);
        EXPECT_TRUE(panel->dayBoundaryTimer().isActive());
        EXPECT_EQ(panel->dayBoundaryTimer().interval(), c.toBoundaryMs);
        panel->onHotkeyTrigger(7);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].instruction2, c.outside ? 0x200u : 0u);
        panel.reset();
    }
    // Left open across 16:30 the box follows; hidden, the order still
    // carries the flag (the box's own state, not the screen).
    pinHongKongTime(16, 30, 0);
    openPanel();
    sent.clear();
    pinHongKongTime(16, 30, 1);
    panel->onDayBoundary();
    EXPECT_TRUE(panel->getAHFTCheckBox()->isChecked());
    EXPECT_FALSE(panel->getAHFTCheckBox()->isEnabled());
    panel->hide();
    panel->lightPage()->onBtnBuy1ClickedSlot();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].instruction2, 0x200u);
}

TEST_F(PanelTest, TPlusOneBoxOnlyForHongKongFuturesWithAnAfterHoursSession)
{
    struct Case
    {
        const char* exchange;
        const char* series;
        bool shown;
    };
    const QList<Case> cases = {{"HKFE", "HSI", true}, {"HKFE", "CUS", false}, {"HKFE", "MCA", false},
                               {"SGX", "CN", false}};
    openPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        panel->setSymbol(QStringLiteral("X%1").arg(c.series));
        market_quote::TradeDataItem data = tradeData(panel->getCurSymbol(), 10, 11, c.series);
        data.securityInfo.exchange = c.exchange;
        panel->updateTradeData(panel->viewId(), data);
        EXPECT_EQ(panel->getAHFTCheckBox()->isVisible(), c.shown);
    }
}

TEST_F(PanelTest, EnterRunsTheFocusedButtonOncePerPressAlsoInADialogHost)
{
    openPanel();
    CLightOrderWidget* page = panel->lightPage();
    // Enter in an offset line moves on; on a button it presses it.
    page->hitOffsetLine()->getLineEdit()->setFocus();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(page->hitOffsetLine()->getLineEdit(), &in);
    QTest::keyClick(page->hitOffsetLine()->getLineEdit(), Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty());
    QTest::keyClick(page->joinSellButton(), Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_DOUBLE_EQ(sent[0].price, 20002);

    // In a dialog the chain's buttons are no default buttons: one Enter,
    // one request; a held Enter repeats nothing and answers no box.
    QDialog host;
    ASSERT_TRUE(hostInDialog(host, panel.get()));
    EXPECT_FALSE(page->hitBuyButton()->autoDefault());
    sent.clear();
    QTest::keyClick(page->hitBuyButton(), Qt::Key_Enter);
    EXPECT_EQ(sent.size(), 1);
    QTest::keyPress(page->hitBuyButton(), Qt::Key_Enter, Qt::NoModifier, -1);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(page->hitBuyButton(), &held);
    EXPECT_EQ(sent.size(), 2);

    TradeLimitScope alert(priceAlertAt("0.001"));
    page->hitOffsetLine()->getLineEdit()->setText("5");
    bool stayedOpen = false;
    BoxAnswerer boxes;
    boxes.during = [&](CommonMessageBox* box) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(box, &repeat);
        stayedOpen = box->isVisible();
    };
    QTest::keyClick(page->hitBuyButton(), Qt::Key_Enter);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(sent.size(), 3);
    panel->setParent(nullptr);
}

TEST_F(PanelTest, NormalPageOrdersGoThroughThePanelOncePerEnter)
{
    openPanel();
    panel->onBtnNormalClickedSlot();
    CNormalOrderWidget* page = panel->normalPage();
    ASSERT_EQ(static_cast<QWidget*>(page), panel->currentPage());
    // A clicked empty level changes nothing; a real price fills the line.
    page->orderPriceLine()->getLineEdit()->setText("20001");
    page->quantityLine()->getLineEdit()->setText("2");
    panel->onNotify(QVariant::fromValue(SymbolPriceMsg{"HSIZ6", 2, 1, 0, 5, 0}));
    EXPECT_EQ(page->orderPriceLine()->getLineEdit()->text(), "20001");
    EXPECT_EQ(page->quantityLine()->getLineEdit()->text(), "2");

    QDialog host;
    ASSERT_TRUE(hostInDialog(host, panel.get()));
    BoxAnswerer boxes;
    QTest::keyClick(page->longButton(), Qt::Key_Enter);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(page->longButton(), &held);
    ASSERT_EQ(sent.size(), 1) << boxes.texts.join('|').toStdString();
    EXPECT_EQ(sent[0].orderType, 0);
    EXPECT_DOUBLE_EQ(sent[0].price, 20001);
    EXPECT_DOUBLE_EQ(sent[0].quantity, 2);
    QTest::keyClick(page->shortButton(), Qt::Key_Enter);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].orderType, 1);
    ASSERT_TRUE(gatewayGot(2));

    // Hot keys press the Flash buttons while the Normal page is shown.
    panel->onHotkeyTrigger(7);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_DOUBLE_EQ(sent[2].price, 20002);
    panel->setParent(nullptr);
}

TEST_F(PanelTest, AfterHoursOrderOfAUserWithoutTheEntitlementIsRefusedByTheGateway)
{
    withoutAfterHoursEntitlement();
    QList<STOrderInfo> refusals;
    QObject::connect(orderCentre.get(), &COrderDataCenter::outOrderErrMsgSignal, &context,
                     [&](uint, const QVariant& info) { refusals << info.value<STOrderInfo>(); });
    pinHongKongTime(16, 31);
    openPanel();
    panel->onHotkeyTrigger(7);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].instruction2, 0x200u);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !refusals.isEmpty(); }));
    EXPECT_EQ(refusals[0].errcode, sandbox::SandboxGateway::kNotEntitled);
    EXPECT_EQ(refusals[0].freetext, "No entitlement for after-hours trading");
    ASSERT_EQ(gatewayLog().size(), 1u);
    EXPECT_EQ(gatewayLog()[0].instruction2, 0x200u);
}

TEST_F(PanelTest, APendingCloseAllEndsOnHideOrAChangeAndItsLateAnswerSendsNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(CSubTradeWidget*)> end;
    };
    const QList<Case> cases = {
        {"hidden", [](CSubTradeWidget* p) { p->hide(); }},
        {"symbol changed", [](CSubTradeWidget* p) { p->onNotify(QVariant::fromValue(SymbolMsg{"HHIZ6", 0})); }},
        {"account changed", [](CSubTradeWidget* p) { p->onNotify(QVariant::fromValue(AccountMsg{"", kOtherAccount})); }},
    };
    CacheView probe;
    orders->addOrderDataCallback("probe", &probe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPanel();
        panel->onUpdatePosition(position(kAccount, "HSIZ6", "3"));
        QTest::mouseClick(panel->closeAllButton(), Qt::LeftButton);
        ASSERT_TRUE(panel->positionOperationPending());
        c.end(panel.get());
        EXPECT_FALSE(panel->positionOperationPending());
        // The centre answers in order: once the probe's answer is back, the
        // panel's came before it.
        probe.calls.clear();
        orders->queryOrderByCache("probe", kAccount, 0, QVariant(QString()));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !probe.calls.isEmpty(); }));
        EXPECT_TRUE(sent.isEmpty());
        panel.reset();
    }
    orders->removeOrderDataCallback("probe");

    // With the trade link down only the tip shows; nothing is asked.
    openPanel();
    panel->onUpdatePosition(position(kAccount, "HSIZ6", "3"));
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
    QTest::mouseClick(panel->closeAllButton(), Qt::LeftButton);
    EXPECT_FALSE(panel->positionOperationPending());
    EXPECT_EQ(gate->notifier.tips(), QStringList{"Trade server is not  connected"});
}

// A double click, two clicks within the double-click time or a held Enter
// on a send button of the panel's pages send one order, whether the
// confirmation is answered at once (confirmations off) or the rest of the
// gesture arrives while it is open.
TEST_F(PanelTest, ARepeatedPressOfASendButtonSendsOneOrder)
{
    struct Input
    {
        const char* name;
        std::function<QWidget*(PanelTest&)> open;
        int side;
        double price;
    };
    const QList<Input> inputs = {
        {"Flash page Hit Buy",
         [](PanelTest& t) -> QWidget* {
             t.openPanel();
             return t.panel->lightPage()->hitBuyButton();
         },
         0, 20002},
        {"Normal page Buy",
         [](PanelTest& t) -> QWidget* {
             t.openPanel();
             t.panel->onBtnNormalClickedSlot();
             CNormalOrderWidget* page = t.panel->normalPage();
             page->orderPriceLine()->getLineEdit()->setText("20001");
             page->quantityLine()->getLineEdit()->setText("2");
             return page->longButton();
         },
         0, 20001},
    };
    for (const Input& input : inputs) {
        for (const testui::RepeatedPress& press : testui::repeatedPresses()) {
            for (bool confirmationOpen : {false, true}) {
                SCOPED_TRACE(std::string(input.name) + ", " + press.name +
                             (confirmationOpen ? ", confirmation open" : ", confirmation answered at once"));
                QWidget* button = input.open(*this);
                const size_t logged = gatewayLog().size();
                const int handed = sent.size();
                notifier().notices.clear();
                bool restRan = false;
                auto rest = [&] {
                    restRan = true;
                    press.rest(button);
                };
                BoxAnswerer boxes;
                {
                    testui::DoubleClickIntervalScope interval(60000);
                    if (confirmationOpen) {
                        notifier().during = [&](const Notice& n) {
                            if (n.type == 1 && !restRan)
                                rest();
                        };
                    }
                    press.first(button);
                    if (!confirmationOpen)
                        rest();
                }
                notifier().during = nullptr;
                EXPECT_TRUE(restRan) << "no confirmation was asked";
                EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
                EXPECT_EQ(confirmations().size(), 1);
                ASSERT_EQ(sent.size(), handed + 1);
                EXPECT_EQ(sent.last().orderType, input.side);
                EXPECT_DOUBLE_EQ(sent.last().price, input.price);
                ASSERT_TRUE(gatewayGot(logged + 1));
                EXPECT_EQ(gatewayLog().size(), logged + 1);
            }
        }
    }
}

// Two different send buttons or hot keys pressed one right after the other
// (well within the double-click time) are two orders when the first one's
// confirmation is answered at once (confirmations off); while it is still
// open the second press is ignored, as any press is during another's
// question. The same button or key twice stays one order.
TEST_F(PanelTest, TwoButtonsInQuickSuccessionAreTwoOrdersTheSameButtonTwiceIsOne)
{
    using Press = std::function<void(PanelTest&)>;
    using Button = QPushButton* (CLightOrderWidget::*)() const;
    auto flash = [](Button button) -> Press {
        return [button](PanelTest& t) { QTest::mouseClick((t.panel->lightPage()->*button)(), Qt::LeftButton); };
    };
    auto hotKey = [](uint id) -> Press { return [id](PanelTest& t) { t.panel->onHotkeyTrigger(id); }; };
    auto normal = [](bool isLong) -> Press {
        return [isLong](PanelTest& t) {
            CNormalOrderWidget* page = t.panel->normalPage();
            QTest::mouseClick(isLong ? page->longButton() : page->shortButton(), Qt::LeftButton);
        };
    };
    const Press hitBuy = flash(&CLightOrderWidget::hitBuyButton);
    struct Order
    {
        int side;
        double price;
    };
    struct Case
    {
        const char* name;
        bool normalPage;
        Press first;
        Press second;
        QList<Order> orders;  // with the confirmations off
    };
    // Best bid 20000, best offer 20002, no offsets; the Normal page at 20001.
    const QList<Case> cases = {
        {"Hit Buy, Hit Sell", false, hitBuy, flash(&CLightOrderWidget::hitSellButton), {{0, 20002}, {1, 20000}}},
        {"Hit Buy, Join Buy", false, hitBuy, flash(&CLightOrderWidget::joinBuyButton), {{0, 20002}, {0, 20000}}},
        {"Join Sell, Hit Sell", false, flash(&CLightOrderWidget::joinSellButton),
         flash(&CLightOrderWidget::hitSellButton), {{1, 20002}, {1, 20000}}},
        {"hot key 7, hot key 8", false, hotKey(7), hotKey(8), {{0, 20002}, {1, 20000}}},
        {"hot key 9, hot key 10", false, hotKey(9), hotKey(10), {{0, 20000}, {1, 20002}}},
        {"Hit Buy, hot key 7", false, hitBuy, hotKey(7), {{0, 20002}, {0, 20002}}},
        {"Normal Long, Short", true, normal(true), normal(false), {{0, 20001}, {1, 20001}}},
        {"Hit Buy twice", false, hitBuy, hitBuy, {{0, 20002}}},
        {"hot key 8 twice", false, hotKey(8), hotKey(8), {{1, 20000}}},
        {"Normal Long twice", true, normal(true), normal(true), {{0, 20001}}},
    };
    for (const Case& c : cases) {
        for (bool confirmationOpen : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (confirmationOpen ? ", the first confirmation open"
                                                                 : ", confirmations answered at once"));
            openPanel();
            if (c.normalPage) {
                panel->onBtnNormalClickedSlot();
                CNormalOrderWidget* page = panel->normalPage();
                page->orderPriceLine()->getLineEdit()->setText("20001");
                page->quantityLine()->getLineEdit()->setText("2");
            }
            const size_t logged = gatewayLog().size();
            const int handed = sent.size();
            const int asked = confirmations().size();
            bool secondRan = false;
            BoxAnswerer boxes;
            {
                testui::DoubleClickIntervalScope interval(60000);
                if (confirmationOpen) {
                    notifier().during = [&](const Notice& n) {
                        if (n.type == 1 && !secondRan) {
                            secondRan = true;
                            c.second(*this);
                        }
                    };
                }
                c.first(*this);
                if (!confirmationOpen) {
                    secondRan = true;
                    c.second(*this);
                }
            }
            notifier().during = nullptr;
            EXPECT_TRUE(secondRan) << "no confirmation was asked";
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
            const QList<Order> wanted = confirmationOpen ? c.orders.mid(0, 1) : c.orders;
            EXPECT_EQ(confirmations().size() - asked, wanted.size());
            ASSERT_EQ(sent.size() - handed, wanted.size());
            for (int i = 0; i < wanted.size(); ++i) {
                EXPECT_EQ(sent[handed + i].orderType, wanted[i].side) << i;
                EXPECT_DOUBLE_EQ(sent[handed + i].price, wanted[i].price) << i;
            }
            ASSERT_TRUE(gatewayGot(logged + wanted.size()));
            const std::vector<sandbox::SandboxRequest> log = gatewayLog();
            ASSERT_EQ(log.size(), logged + wanted.size());
            for (int i = 0; i < wanted.size(); ++i) {
                EXPECT_EQ(log[logged + i].side, wanted[i].side) << i;
                EXPECT_DOUBLE_EQ(log[logged + i].price, wanted[i].price) << i;
            }
            EXPECT_FALSE(panel->orderInProgress());
        }
    }
}

// A Close All cleared while its order-cache answer was on its way, then
// pressed again: the late answer is not taken for the new request's (it
// lists the book as it was before); the new request completes on its own
// answer, which comes after a probe queried between the two presses.
TEST_F(PanelTest, ALateAnswerOfAClearedCloseAllDoesNotCompleteTheNextOne)
{
    CacheView probe;
    orders->addOrderDataCallback("probe", &probe);
    openPanel();
    panel->onUpdatePosition(position(kAccount, "HSIZ6", "3"));
    QTest::mouseClick(panel->closeAllButton(), Qt::LeftButton);
    ASSERT_TRUE(panel->positionOperationPending());
    panel->hide();
    EXPECT_FALSE(panel->positionOperationPending());
    orders->queryOrderByCache("probe", kAccount, 0, QVariant(QString()));
    panel->show();
    QTest::mouseClick(panel->closeAllButton(), Qt::LeftButton);
    ASSERT_TRUE(panel->positionOperationPending());

    bool probeAnsweredBefore = false;
    notifier().during = [&](const Notice& n) {
        if (n.type == 1)
            probeAnsweredBefore = !probe.calls.isEmpty();
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return !sent.isEmpty(); }));
    EXPECT_TRUE(probeAnsweredBefore);
    EXPECT_FALSE(panel->positionOperationPending());
    ASSERT_TRUE(gatewayGot(1));
    EXPECT_EQ(sent.size(), 1);
    notifier().during = nullptr;
    orders->removeOrderDataCallback("probe");
}

// A quantity of 0 or an empty line, typed and left with Enter as a user
// does, is refused with the page's own text and nothing reaches the
// gateway: the line does not turn it into one lot on the way.
TEST_F(PanelTest, AZeroOrEmptyQuantityTypedOnAPageIsRefusedNotSentAsOneLot)
{
    struct Case
    {
        const char* name;
        bool normalPage;
        const char* typed;
    };
    const QList<Case> cases = {
        {"flash page, 0", false, "0"},
        {"flash page, empty", false, ""},
        {"normal page, 0", true, "0"},
        {"normal page, empty", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPanel();
        SymbolQuantityLineView* line = panel->lightPage()->quantityLine();
        QPushButton* button = panel->lightPage()->hitBuyButton();
        if (c.normalPage) {
            panel->onBtnNormalClickedSlot();
            panel->normalPage()->orderPriceLine()->getLineEdit()->setText("20001");
            line = panel->normalPage()->quantityLine();
            button = panel->normalPage()->longButton();
        }
        QLineEdit* edit = line->getLineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QLatin1String(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), QLatin1String(c.typed));
        BoxAnswerer boxes;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList{"The quantity is empty!"});
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_TRUE(gatewayLog().empty());
        panel.reset();
    }
}

// An order on a continuous symbol goes out on the contract its series
// record names; with no record, or one naming only the continuous symbol,
// it is refused with a tip and nothing reaches the gateway.
TEST_F(PanelTest, AnOrderOnAMainSymbolGoesOutOnItsContractOrNotAtAll)
{
    struct Case
    {
        const char* name;
        const char* contract;  // nullptr: no series record
        const char* sent;      // nullptr: refused
    };
    const QList<Case> cases = {
        {"no record", nullptr, nullptr},
        {"record names the continuous symbol", "HSImain", nullptr},
        {"record names the contract", "HSIZ6", "HSIZ6"},
    };
    knowFuture("HSIZ6");
    size_t logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contract) {
            auto series = std::make_shared<ProducMaster::SeriesBaseInfo>();
            series->localSymbol = "HSImain";
            series->globalSymbol = c.contract;
            SecurityBaseInfoManage::instance()->setSeriesBaseInfo("HSImain", series);
        }
        notifier().notices.clear();
        sent.clear();
        openPanel("HSImain");
        BoxAnswerer boxes;
        QTest::mouseClick(panel->lightPage()->hitBuyButton(), Qt::LeftButton);
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent[0].symbol, c.sent);
            ASSERT_TRUE(gatewayGot(++logged));
            EXPECT_EQ(gatewayLog().back().symbol, c.sent);
        } else {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(notifier().tips(),
                      QStringList{"No current contract is known for HSImain: the order was not sent."});
            EXPECT_EQ(gatewayLog().size(), logged);
        }
        panel.reset();
    }
}
