// The chart-trade page's quick buy/sell window against the sandbox gateway:
// every refusal on the road from a press to the gate, a Long and a Short in
// the gateway's log at the best opposite price, T+1 by product at any hour,
// one request per press (double click, presses under the warning and the
// confirmation), a target or level that changes under a question, the
// main-contract symbol, and the drag held inside the move area.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "BuySellWidget.h"
#include "CheckBox.h"
#include "LoginRecords.h"
#include "OrderNoticeRecords.h"
#include "PanelRig.h"
#include "PriceLines.h"
#include "ProducMasterRecords.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"

using namespace paneltest;

namespace {

struct QuickWindowTest : PanelTest
{
    std::unique_ptr<CBuySellWidget> window;

    void TearDown() override
    {
        window.reset();
        PanelTest::TearDown();
    }

    // A shown, unlocked window on the account and symbol with its trade
    // data (bid 20000, ask 20002) unless `withData` is false; quantity 2.
    void open(const QString& symbol = "HSIZ6", bool withData = true)
    {
        window = std::make_unique<CBuySellWidget>();
        window->setAccount(kAccount);
        window->setSymbol(symbol);
        window->lockBox()->setChecked(false);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (withData)
            feed(tradeData(symbol, 20000, 20002));
    }
    void feed(const market_quote::TradeDataItem& data)
    {
        window->updateTradeData(data);
        setQuantity("2");
    }
    void setQuantity(const QString& text) { window->quantityLine()->getLineEdit()->setText(text); }
    void press(int side)
    {
        QTest::mouseClick(side == 0 ? window->buyButton() : window->sellButton(), Qt::LeftButton);
    }
};

market_quote::TradeDataItem withoutSide(market_quote::TradeDataItem data, int side)
{
    (side == 0 ? data.levelQuot.askLevels : data.levelQuot.bidLevels).clear();
    return data;
}

// The login record for the scope's life, as the rig logs in.
struct LoginScope
{
    STLoginInfo saved;
    LoginScope() { CSessionInfo::instance()->getLoginInfo(saved); }
    ~LoginScope()
    {
        CSessionInfo::instance()->reset();
        CSessionInfo::instance()->setLoginInfo(saved);
    }
};

// The rig's gateway link comes back connected.
struct LinkScope
{
    ~LinkScope() { CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = true; }
};

} // namespace

TEST_F(QuickWindowTest, EveryRefusalOnTheRoadShowsItsTextAndSendsNothing)
{
    struct Case
    {
        const char* name;
        int side;
        std::function<void(QuickWindowTest&)> setUp;
        QString message;  // the one tip or box; empty: none
        size_t requests;
    };
    const QList<Case> cases = {
        {"new window is locked", 0,
         [](QuickWindowTest& t) {
             t.open();
             t.window->lockBox()->setChecked(true);
         },
         "Lock status, can not add order", 0},
        {"long without a sell level", 0,
         [](QuickWindowTest& t) {
             t.open("HSIZ6", false);
             t.feed(withoutSide(tradeData("HSIZ6", 20000, 20002), 0));
         },
         "Market Sell 1 No pending orders", 0},
        {"short without a buy level", 1,
         [](QuickWindowTest& t) {
             t.open("HSIZ6", false);
             t.feed(withoutSide(tradeData("HSIZ6", 20000, 20002), 1));
         },
         "Market Buy 1 No pending orders", 0},
        {"short on a buy level without volume", 1,
         [](QuickWindowTest& t) {
             t.open("HSIZ6", false);
             market_quote::TradeDataItem data = tradeData("HSIZ6", 20000, 20002);
             data.levelQuot.bidLevels[0].volume = 0;
             t.feed(data);
         },
         "Market Buy 1 No pending orders", 0},
        // The level box comes before every other check, the lock too.
        {"locked long without a sell level", 0,
         [](QuickWindowTest& t) {
             t.open("HSIZ6", false);
             t.window->lockBox()->setChecked(true);
             t.feed(withoutSide(tradeData("HSIZ6", 20000, 20002), 0));
         },
         "Market Sell 1 No pending orders", 0},
        {"no symbol", 0,
         [](QuickWindowTest& t) {
             t.open("", false);
             t.feed(tradeData("HSIZ6", 20000, 20002));
         },
         "The securities code is empty!", 0},
        // The old symbol's levels stay until the new symbol's data comes.
        {"symbol changed, its data not yet here", 0,
         [](QuickWindowTest& t) {
             t.open();
             t.window->setSymbol("HHIZ6");
         },
         "Failed to obtain market information, unable to trade!", 0},
        {"quantity warning cancelled", 0,
         [](QuickWindowTest& t) {
             t.open();
             t.setQuantity("5");
         },
         "The order quantity deviates from the set warning value. Are you sure you want to continue placing the "
         "order?",
         0},
        {"confirmation declined", 0,
         [](QuickWindowTest& t) {
             t.open();
             t.notifier().answers = {false};
         },
         "", 0},
        // The window has no quantity check of its own: the gate refuses.
        {"empty quantity", 0,
         [](QuickWindowTest& t) {
             t.open();
             t.setQuantity("");
         },
         "Quantity is empty!", 0},
        {"long", 0, [](QuickWindowTest& t) { t.open(); }, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(*this);
        QuantityWarningScope warn("4");
        notifier().notices.clear();
        const int handed = sent.size();
        BoxAnswerer boxes;
        boxes.accept = [](const QString& text) { return !text.startsWith("The order quantity deviates"); };
        press(c.side);
        EXPECT_EQ(notifier().tips() + boxes.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(size_t(sent.size() - handed), c.requests);
        notifier().answers.clear();
        window.reset();
    }
}

// Steps of the road the session decides: the link, the login, the right.
TEST_F(QuickWindowTest, GatewayLinkLoginAndTradingRightAreCheckedInTheirOrder)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
        QString message;
    };
    const QList<Case> cases = {
        {"trade gateway not connected",
         [] { CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false; },
         "Trade server is not  connected"},
        {"not logged in", [] { CSessionInfo::instance()->reset(); }, "Failed to obtain user information"},
        {"no right for the exchange",
         [] {
             STLoginInfo login;
             CSessionInfo::instance()->getLoginInfo(login);
             login.entitlement = QStringLiteral("CORPRO.PREMIUM");
             CSessionInfo::instance()->reset();
             CSessionInfo::instance()->setLoginInfo(login);
         },
         "No Hong Kong futures trading authority!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        {
            LoginScope login;
            LinkScope link;
            c.change();
            notifier().notices.clear();
            const int handed = sent.size();
            BoxAnswerer boxes;
            press(0);
            EXPECT_EQ(notifier().tips() + boxes.texts, QStringList{c.message});
            EXPECT_EQ(sent.size(), handed);
        }
        window.reset();
    }
}

TEST_F(QuickWindowTest, LongAndShortBookALimitOrderAtTheBestOppositePrice)
{
    open();
    EXPECT_EQ(window->buyButton()->priceText(), "20002");
    EXPECT_EQ(window->sellButton()->priceText(), "20000");
    // A price the spread table rejects shows "--" yet is the order's price.
    market_quote::TradeDataItem data = tradeData("HSIZ6", 20000, 20002.5);
    feed(data);
    EXPECT_EQ(window->buyButton()->priceText(), "--");
    press(0);
    ASSERT_TRUE(gatewayGot(1));
    QTest::qWait(qApp->doubleClickInterval() + 1);  // a new press, not the second of a double click
    press(1);
    ASSERT_TRUE(gatewayGot(2));
    const auto log = gatewayLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].side, 0);
    EXPECT_DOUBLE_EQ(log[0].price, 20002.5);
    EXPECT_EQ(log[1].side, 1);
    EXPECT_DOUBLE_EQ(log[1].price, 20000);
    for (const auto& row : log) {
        EXPECT_EQ(row.symbol, "HSIZ6");
        EXPECT_EQ(row.account, kAccount);
        EXPECT_DOUBLE_EQ(row.quantity, 2);
        EXPECT_EQ(row.instruction2, 0x200u);
        EXPECT_EQ(row.instruction1, 0u);
    }
    const QList<OrderConfirmInfo> shown = confirmations();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].orderType, "LO");
    EXPECT_EQ(shown[0].direction, "Long");
    EXPECT_EQ(shown[0].price, "20002.5");
    EXPECT_EQ(shown[0].quantity, "2");
    EXPECT_EQ(shown[0].account, kAccount);
    EXPECT_EQ(shown[1].direction, "Short");
    EXPECT_EQ(shown[1].price, "20000");
}

// Unlike the order panel's box, the window sets 0x200 for a supported
// product at any hour.
TEST_F(QuickWindowTest, AfterHoursFlagFollowsTheProductAtAnyHour)
{
    struct Case
    {
        const char* name;
        const char* symbol;
        const char* exchange;
        int type;
        const char* series;
        int hour;
        QString row;  // the confirmation's T+1 row
        uint32_t instruction2;
    };
    const QList<Case> cases = {
        {"future in the day session", "HSIZ6", "HKFE", 2, "HSI", 10, "Yes", 0x200},
        {"future after hours", "HSIZ6", "HKFE", 2, "HSI", 18, "Yes", 0x200},
        {"option in the day session", "HSI20000L6", "HKFE", 3, "HSI", 10, "Yes", 0x200},
        {"option after hours", "HSI20000L6", "HKFE", 3, "HSI", 18, "Yes", 0x200},
        {"CUS in the day session", "CUSZ6", "HKFE", 2, "CUS", 10, "", 0},
        {"CUS after hours", "CUSZ6", "HKFE", 2, "CUS", 18, "", 0},
        {"MCA in the day session", "MCAZ6", "HKFE", 2, "MCA", 10, "", 0},
        {"MCA after hours", "MCAZ6", "HKFE", 2, "MCA", 18, "", 0},
        {"stock in the day session", "00700", "SEHK", 1, "", 10, "", 0},
        {"stock after hours", "00700", "SEHK", 1, "", 18, "", 0},
    };
    LoginScope login;
    STLoginInfo withStocks = login.saved;
    withStocks.entitlement += QStringLiteral(",TRADE.SEHK");
    CSessionInfo::instance()->reset();
    CSessionInfo::instance()->setLoginInfo(withStocks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pinHongKongTime(c.hour, 0);
        knowFuture(c.symbol, c.series);
        open(c.symbol, false);
        market_quote::TradeDataItem data = tradeData(c.symbol, 100, 101, c.series);
        data.securityInfo.exchange = c.exchange;
        data.securityInfo.prod_type = c.type;
        feed(data);
        notifier().notices.clear();
        sent.clear();
        press(0);
        const QList<OrderConfirmInfo> shown = confirmations();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].tPlusOne, c.row);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].instruction2, c.instruction2);
        EXPECT_EQ(sent[0].exchange, c.exchange);
        window.reset();
    }
}

TEST_F(QuickWindowTest, AfterHoursOrderOfAUserWithoutTheEntitlementIsRefusedByTheGateway)
{
    expectAfterHoursRefusedByTheGateway([&] {
        open();
        press(0);
    });
}

TEST_F(QuickWindowTest, OnePressGivesOneRequest)
{
    struct Case
    {
        const char* name;
        std::function<void(QuickWindowTest&)> act;
        size_t requests;
    };
    const QList<Case> cases = {
        // A double click as the platform delivers it: press, release,
        // press, double click, release. The button reports twice; the
        // window sends once and takes it for no double click on itself.
        {"double click on Long",
         [](QuickWindowTest& t) {
             testui::DoubleClickIntervalScope interval(60000);
             QSignalSpy reports(t.window->buyButton(), &CBuyButton::btnClickedSignal);
             QSignalSpy selected(t.window.get(), &CBuySellWidget::SelectChangeSignal);
             QTest::mouseClick(t.window->buyButton(), Qt::LeftButton);
             QTest::mousePress(t.window->buyButton(), Qt::LeftButton);
             QTest::mouseDClick(t.window->buyButton(), Qt::LeftButton);
             QTest::mouseRelease(t.window->buyButton(), Qt::LeftButton);
             EXPECT_EQ(reports.count(), 2);
             EXPECT_EQ(selected.count(), 0);
         },
         1},
        {"second press while the quantity warning is open",
         [](QuickWindowTest& t) {
             QuantityWarningScope warn("1");
             BoxAnswerer boxes;
             boxes.during = [&](CommonMessageBox*) {
                 EXPECT_TRUE(t.window->questionOpen());
                 t.press(0);
                 t.press(1);
             };
             t.press(0);
             EXPECT_EQ(boxes.texts.size(), 1);
         },
         1},
        {"two presses while the confirmation is open",
         [](QuickWindowTest& t) {
             t.notifier().during = [&](const Notice& n) {
                 if (n.type != 1)
                     return;
                 t.notifier().during = nullptr;
                 t.press(0);
                 t.window->onBtnSellClicked();
             };
             t.press(0);
             EXPECT_EQ(t.confirmations().size(), 1);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        notifier().notices.clear();
        const size_t logged = gatewayLog().size();
        const int handed = sent.size();
        c.act(*this);
        EXPECT_EQ(size_t(sent.size() - handed), c.requests);
        ASSERT_TRUE(gatewayGot(logged + c.requests));
        notifier().during = nullptr;
        window.reset();
    }
}

// What changes while a question is open: the symbol, the account or the
// level the press took its price from. Nothing is sent, nothing crashes, and
// the trader is told.
TEST_F(QuickWindowTest, ChangesUnderAQuestionSendNothing)
{
    struct Case
    {
        const char* name;
        bool underWarning;  // else under the confirmation
        std::function<void(QuickWindowTest&)> change;
    };
    const QList<Case> cases = {
        {"symbol changed under the warning", true, [](QuickWindowTest& t) { t.window->setSymbol("HHIZ6"); }},
        {"account changed under the warning", true, [](QuickWindowTest& t) { t.window->setAccount(kOtherAccount); }},
        {"symbol changed under the confirmation", false,
         [](QuickWindowTest& t) { t.window->setSymbol("HHIZ6"); }},
        {"account changed under the confirmation", false,
         [](QuickWindowTest& t) { t.window->setAccount(kOtherAccount); }},
        {"sell level emptied under the warning", true,
         [](QuickWindowTest& t) { t.window->updateTradeData(withoutSide(tradeData("HSIZ6", 20000, 20002), 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        QuantityWarningScope warn(c.underWarning ? "1" : "100");
        BoxAnswerer boxes;
        if (c.underWarning)
            boxes.during = [&](CommonMessageBox*) { c.change(*this); };
        else
            notifier().during = [&](const Notice& n) {
                if (n.type == 1)
                    c.change(*this);
            };
        notifier().notices.clear();
        const int handed = sent.size();
        press(0);
        EXPECT_EQ(boxes.texts.size(), c.underWarning ? 1 : 0);
        // One tip says what changed and that nothing was sent.
        ASSERT_EQ(notifier().tips().size(), 1);
        const QString tip = notifier().tips()[0];
        EXPECT_TRUE(tip.contains("while the question was open") && tip.endsWith("Nothing was sent."))
            << tip.toStdString();
        EXPECT_EQ(sent.size(), handed);
        notifier().during = nullptr;
        window.reset();
    }
}

TEST_F(QuickWindowTest, MainContractSymbolIsShownAndOrderedAsItsCurrentContract)
{
    auto series = std::make_shared<ProducMaster::SeriesBaseInfo>();
    series->globalSymbol = QStringLiteral("MHIZ6");
    SecurityBaseInfoManage::instance()->setSeriesBaseInfo(QStringLiteral("MHImain"), series);
    knowFuture("MHIZ6", "MHI");
    open("MHImain", false);
    EXPECT_EQ(window->codeLabel()->text(), "MHIZ6");
    EXPECT_EQ(window->buyButton()->priceText(), "--");
    feed(tradeData("MHImain", 20000, 20002, "MHI"));
    press(0);
    ASSERT_TRUE(gatewayGot(1));
    EXPECT_EQ(gatewayLog()[0].symbol, "MHIZ6");
    ASSERT_EQ(confirmations().size(), 1);
    EXPECT_EQ(confirmations()[0].symbol, "MHIZ6");
    // Any other symbol stays as it is.
    window->setSymbol("HHIZ6");
    EXPECT_EQ(window->codeLabel()->text(), "HHIZ6");
}

TEST_F(QuickWindowTest, FormNamesAndTheLockedStartAsThePageExpects)
{
    CBuySellWidget fresh;
    EXPECT_EQ(fresh.size(), QSize(224, 90));
    EXPECT_EQ(fresh.objectName(), "CBuySellWidget");
    EXPECT_TRUE(fresh.lockBox()->isChecked());
    EXPECT_EQ(fresh.lockBox()->objectName(), "lockChk");
    EXPECT_EQ(fresh.codeLabel()->objectName(), "lblContext");
    EXPECT_EQ(fresh.titleStrip()->objectName(), "m_widgetTittle");
    // No tool window: with a parent (its chart) it is a child, clipped by
    // it and stacked with its view.
    EXPECT_NE(fresh.windowType(), Qt::Tool);
    EXPECT_TRUE(fresh.windowFlags() & Qt::FramelessWindowHint);
    QWidget chart;
    CBuySellWidget inChart(&chart);
    EXPECT_FALSE(inChart.isWindow());
    EXPECT_EQ(fresh.buyButton()->geometry(), QRect(114, 0, 110, 60));
    EXPECT_EQ(fresh.sellButton()->geometry(), QRect(2, 0, 110, 60));
    EXPECT_EQ(fresh.sellButton()->direction(), 1);
    // The pictures leave the corners under the quantity line transparent.
    const QImage buy = QImage("://Resources/Client_icons/btnBuy_Up.png").convertToFormat(QImage::Format_ARGB32);
    const QImage sell =
        QImage("://Resources/Client_icons/btnSell_Down.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(buy.size(), QSize(110, 60));
    ASSERT_EQ(sell.size(), QSize(110, 60));
    EXPECT_EQ(qAlpha(buy.pixel(54, 23)), 0);
    EXPECT_EQ(buy.pixel(55, 23), qRgb(0x00, 0x78, 0xff));
    EXPECT_EQ(buy.pixel(60, 23), qRgb(0x34, 0x93, 0xff));
    EXPECT_EQ(qAlpha(sell.pixel(55, 0)), 0);
    EXPECT_EQ(sell.pixel(54, 0), qRgb(0xff, 0xa8, 0x00));
    EXPECT_EQ(sell.pixel(49, 23), qRgb(0xff, 0xc1, 0x4c));
    QSignalSpy selected(&fresh, &CBuySellWidget::SelectChangeSignal);
    QTest::mouseDClick(fresh.codeLabel(), Qt::LeftButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].value<QWidget*>(), &fresh);
}

// ------------------------------------------------------------------ moving

namespace {

void sendMouse(QWidget* window, QEvent::Type type, const QPoint& global, Qt::MouseButtons held)
{
    const QPointF local = window->mapFromGlobal(global);
    QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

} // namespace

TEST_F(QuickWindowTest, DragByTheStripStaysInsideTheMoveArea)
{
    QWidget area;
    area.setGeometry(200, 100, 600, 400);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    CBuySellWidget quick;
    quick.setMoveArea(&area);
    quick.move(300, 200);
    quick.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&quick));
    ASSERT_EQ(quick.pos(), QPoint(300, 200));

    // A press on the strip starts the drag; the clip keeps the window 8 px
    // inside left, right and bottom and 2 px below the top of the area's
    // frame.
    const QRect frame = area.frameGeometry();
    const QPoint grip = quick.mapToGlobal(QPoint(40, 10));
    sendMouse(&quick, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    ASSERT_TRUE(quick.cursorClip().isActive());
    sendMouse(&quick, QEvent::MouseMove, grip + QPoint(50, 30), Qt::LeftButton);
    EXPECT_EQ(quick.pos(), QPoint(350, 230));
    sendMouse(&quick, QEvent::MouseMove, QPoint(-1000, -1000), Qt::LeftButton);
    EXPECT_EQ(quick.pos(), frame.topLeft() + QPoint(8, 2));
    sendMouse(&quick, QEvent::MouseMove, QPoint(5000, 5000), Qt::LeftButton);
    const QPoint farCorner = frame.topLeft() + QPoint(frame.width() - 224 - 8, frame.height() - 90 - 8);
    EXPECT_EQ(quick.pos(), farCorner);
    sendMouse(&quick, QEvent::MouseButtonRelease, QPoint(5000, 5000), Qt::NoButton);
    EXPECT_FALSE(quick.cursorClip().isActive());
    sendMouse(&quick, QEvent::MouseMove, QPoint(300, 300), Qt::NoButton);
    EXPECT_EQ(quick.pos(), farCorner);

    // A press below the strip clips the same way but moves nothing.
    const QPoint background = quick.mapToGlobal(QPoint(100, 89));
    sendMouse(&quick, QEvent::MouseButtonPress, background, Qt::LeftButton);
    EXPECT_TRUE(quick.cursorClip().isActive());
    EXPECT_EQ(quick.cursorClip().rect().topLeft(), frame.topLeft() + QPoint(8 + 100, 2 + 89));
    sendMouse(&quick, QEvent::MouseMove, background - QPoint(100, 100), Qt::LeftButton);
    EXPECT_EQ(quick.pos(), farCorner);
    sendMouse(&quick, QEvent::MouseButtonRelease, background, Qt::NoButton);
}

TEST_F(QuickWindowTest, ShowingFollowsTheMoveArea)
{
    // A hidden area keeps the window hidden.
    QWidget area;
    area.setGeometry(200, 100, 600, 400);
    CBuySellWidget quick;
    quick.setMoveArea(&area);
    quick.show();
    EXPECT_FALSE(quick.isVisible());

    // Outside a shown area: back to (100, 160) from the area's corner, on
    // the screen while the window has no parent...
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    quick.move(1500, 50);
    quick.show();
    EXPECT_TRUE(quick.isVisible());
    EXPECT_EQ(quick.pos(), QPoint(300, 260));
    quick.hide();
    quick.move(400, 300);  // inside: stays
    quick.show();
    EXPECT_EQ(quick.pos(), QPoint(400, 300));

    // ...and in its parent once the page has given it one.
    QWidget* inner = new QWidget(&area);
    inner->setGeometry(10, 20, 500, 300);
    inner->show();
    CBuySellWidget child;
    child.setMoveArea(&area);
    child.setParent(inner);
    child.move(-50, 900);
    child.show();
    EXPECT_EQ(child.pos(), QPoint(100 - 10, 160 - 20));
}
