// The close/reverse helpers and the confirm-and-send step: closing prices
// from the quote, the question about working orders, login and right
// checks, and the price alert before the confirmation. Boxes are answered
// by the modal driver; review grabs of the boxes in the dark and white
// themes are taken when TERMINAL_SCREENSHOT_DIR is set.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include "DataCenterTestSupport.h"
#include "FakeDialogRunner.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "OrderBridgeSupport.h"
#include "OrderDataCenter.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderNoticeRecords.h"
#include "PositionOperate.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UiMsgNotifyManage.h"

namespace {

// Answers the next modal box like the modal driver, after grabbing it for
// review under a name.
class GrabbingDriver : public QObject
{
public:
    // Starts polling at once, so the object must be created before the call that opens the box.
    // That call blocks in the box's nested event loop, and only there does the timer get to fire.
    GrabbingDriver(QString button, QString name, int theme)
        : m_button(std::move(button)), m_name(std::move(name)), m_theme(theme)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    // Stays empty when no box appeared or the box has no child named contentLabel.
    QString text;
    // Turns true only when the named button was found in the box, so a test can tell an answered
    // box from one that was merely seen.
    bool answered = false;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopping before the grab and the click makes the driver good for one box: no later tick
        // can answer a second one. A test that expects two boxes needs two drivers.
        m_timer.stop();
        // The text is copied before the click, because the box may be gone once its button has
        // closed it.
        if (auto* label = modal->findChild<QLabel*>(QStringLiteral("contentLabel")))
            text = label->text();
        testui::grabForReview(modal, QStringLiteral("uibridge"), m_name, m_theme);
        if (auto* button = modal->findChild<QAbstractButton*>(m_button)) {
            answered = true;
            button->click();
        }
    }
    QString m_button;
    QString m_name;
    int m_theme;
    QTimer m_timer;
};

// Builds a futures quote with at most one level a side. A negative volume leaves that level out,
// while a volume of 0 still adds it, so the cases can tell a missing level from an empty one.
market_quote::TradeDataItem quote(double bid, int bidVolume, double ask, int askVolume)
{
    market_quote::TradeDataItem t;
    t.symbol = "HSIZ6";
    t.securityInfo.symbol = "HSIZ6";
    t.securityInfo.exchange = "HKFE";
    t.securityInfo.prod_type = 2;
    t.spreadTable.parse("100000,1", 1e-9, -1);
    if (bidVolume >= 0)
        t.levelQuot.bidLevels.append({bid, bidVolume, 1});
    if (askVolume >= 0)
        t.levelQuot.askLevels.append({ask, askVolume, 1});
    // The midpoint also counts the price of a side that was left out: quote(20000, 5, 0, -1) gives
    // 10000.
    t.lastPrice = (bid + ask) / 2;
    return t;
}

// Rights accumulate in the session record: start from a fresh one.
void logIn(const QString& entitlement)
{
    CSessionInfo::instance()->reset();
    STLoginInfo login;
    login.clientId = "C1001";
    login.result = true;
    login.entitlement = entitlement;
    CSessionInfo::instance()->setLoginInfo(login);
}

} // namespace

// On bad input getClosePrice shows an error box itself and returns false; on success it shows
// nothing and fills side, quantity, price and instruction2 of the request.
TEST(PositionOperateTest, ClosePriceBySideOperationLevelsAndFlag)
{
    const market_quote::TradeDataItem book = quote(20000, 5, 20002, 3);
    const CSpreadTable& t = book.spreadTable;
    // A sell goes below the market by 5 ticks from the bid or 10 from the ask, whichever price is
    // higher: max(19995, 19992) = 19995 with a tick of 1.
    const double sellPrice = std::max(t.priceDownTicks(20000, 5), t.priceDownTicks(20002, 10));
    // The buy side mirrors it with the lower of the two prices: min(20010, 20007) = 20007.
    const double buyPrice = std::min(t.priceUpTicks(20000, 10), t.priceUpTicks(20002, 5));
    // These literal checks pin the tick arithmetic first. Without them a wrong spread table would
    // shift the expected and the actual prices alike.
    ASSERT_EQ(sellPrice, 19995);
    ASSERT_EQ(buyPrice, 20007);
    struct Case
    {
        const char* name;
        // 4 closes the position, 3 reverses it.
        int operation;
        // The sign picks the side: a long position is sold (side 1), a short one bought (side 0).
        // A size of 1e-9 already counts as zero.
        double position;
        market_quote::TradeDataItem data;
        // Both 1 and 0x200 end up as 0x200 in instruction2, and 0 leaves it at 0.
        int flag;
        QString error;  // empty: a price
        int side;
        double quantity, price;
        uint32_t instruction2;
    };
    const QString sellInvalid = "Sell 1 price is invalid. Can not %1 the position.";
    const QString buyInvalid = "Buy 1 price is invalid. Can not %1 the position.";
    // Closing sends the absolute position and reversing sends twice that, so long 3 becomes 3 or 6
    // and short -2 becomes 2 or 4. A level with price 0 is refused as invalid, but negative prices
    // pass the level check and fail later, when no positive order price comes out.
    const QList<Case> cases = {
        {"long close", 4, 3, book, 0, "", 1, 3, sellPrice, 0},
        {"long reverse T+1", 3, 3, book, 1, "", 1, 6, sellPrice, 0x200},
        {"short close flag 0x200", 4, -2, book, 0x200, "", 0, 2, buyPrice, 0x200},
        {"short reverse", 3, -2, book, 0, "", 0, 4, buyPrice, 0},
        {"zero position", 4, 1e-9, book, 0, "Position quantity is zero.", 0, 0, 0, 0},
        {"no ask level", 4, 3, quote(20000, 5, 0, -1), 0, sellInvalid.arg("close"), 0, 0, 0, 0},
        // The ask is looked at before the bid.
        {"no levels at all", 3, 3, quote(0, -1, 0, -1), 0, sellInvalid.arg("reverse"), 0, 0, 0, 0},
        {"ask without volume", 4, -1, quote(20000, 5, 20002, 0), 0, sellInvalid.arg("close"), 0, 0, 0, 0},
        {"bid price 0", 3, -1, quote(0, 5, 20002, 3), 0, buyInvalid.arg("reverse"), 0, 0, 0, 0},
        {"no positive price", 4, 3, quote(-2, 5, -1, 3), 0, "Failed to set price. Maybe the quote data is invalid.", 0,
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STAddOrderRequest r;
        // Leftovers from an earlier use of the request: a successful call must reset both this and
        // openClose to 0, which is checked below.
        r.instruction = 0x20;
        r.openClose = 1;
        // Set up before the call, since a modal box would otherwise block the test with nobody to
        // click it. The second argument is small where no box is expected.
        testui::ModalDriver driver(QStringLiteral("OKBtn"), c.error.isEmpty() ? 50 : 5000);
        const bool ok = PositionOperate::getClosePrice(c.operation, r, c.data, c.position, c.flag, nullptr);
        EXPECT_EQ(ok, c.error.isEmpty());
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(driver.answered());
            EXPECT_EQ(driver.contentText(), c.error);
            continue;
        }
        EXPECT_FALSE(driver.answered());
        EXPECT_EQ(r.orderType, c.side);
        EXPECT_DOUBLE_EQ(r.quantity, c.quantity);
        EXPECT_DOUBLE_EQ(r.price, c.price);
        EXPECT_EQ(r.instruction2, c.instruction2);
        EXPECT_EQ(r.instruction, 0u);
        EXPECT_EQ(r.openClose, 0);
        EXPECT_EQ(r.exchange, "HKFE");
    }
}

// What counts is the unfilled rest, quantity minus filledQty, summed per direction for the one
// symbol asked about.
TEST(PositionOperateTest, OpenOrdersAreSummedBySideWithoutFinishedOnes)
{
    const auto order = [](const char* symbol, int direction, int status, double quantity, double filled) {
        UIShowStruct::STOrderData o = makeOrder("A", "O", status);
        o.symbol = symbol;
        o.direction = direction;
        o.quantity = quantity;
        o.filledQty = filled;
        return o;
    };
    // The expected sums are 4 + 1.5 = 5.5 to buy and 3 to sell. Status 6 still counts as working,
    // whereas -1, 4 and 5 do not.
    const QList<UIShowStruct::STOrderData> working = {
        order("HSIZ6", 0, 2, 5, 1),    // 4 buy
        order("HSIZ6", 0, 3, 2.5, 1),  // 1.5 buy
        order("HSIZ6", 1, 6, 3, 0),    // 3 sell
        order("HSIZ6", 1, -1, 9, 0),   // rejected, filled and cancelled are skipped
        order("HSIZ6", 0, 4, 9, 9),
        order("HSIZ6", 1, 5, 9, 2),
        order("HHIZ6", 0, 2, 9, 0),    // another symbol
    };
    // The last entry is not finished but belongs to HHIZ6; it must be left out by its symbol, not
    // its status.
    const QList<UIShowStruct::STOrderData> finished = {working[3], working[4], working[5], working[6]};
    struct Case
    {
        const char* name;
        int operation;
        QList<UIShowStruct::STOrderData> orders;
        double position;
        QString button;  // empty: no question expected
        bool result;
        QString text;
    };
    // The position is shown as a word and an absolute size, so -2 reads "short 2"; a flat position
    // reads "long 0".
    const QString question =
        "Current position:%1 %2. Current long quantity %3 and short quantity %4 don't deal yet. \nAre you sure to %5 "
        "current position?";
    const QList<Case> cases = {
        {"close accepted", 4, working, 3, "OKBtn", true, question.arg("long", "3", "5.5", "3", "close")},
        {"reverse declined", 3, working, -2, "CancelBtn", false, question.arg("short", "2", "5.5", "3", "reverse")},
        {"flat counts as long", 4, working, 0, "OKBtn", true, question.arg("long", "0", "5.5", "3", "close")},
        {"nothing unfilled", 4, finished, 3, "", true, ""},
        {"no orders", 3, {}, 3, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Where no question is expected, OKBtn still clears an unexpected box, and the answered()
        // check below then fails instead of the test hanging.
        testui::ModalDriver driver(c.button.isEmpty() ? QStringLiteral("OKBtn") : c.button,
                                   c.button.isEmpty() ? 50 : 5000);
        EXPECT_EQ(PositionOperate::confirmOpenOrders(c.operation, c.orders, "HSIZ6", c.position, nullptr), c.result);
        EXPECT_EQ(driver.answered(), !c.button.isEmpty());
        EXPECT_EQ(driver.contentText(), c.text);
    }
}

// The account comes from the argument, the client id and runner from the session's login, and the
// symbol from the security.
TEST(PositionOperateTest, LoginAndTradingRightFillTheRequest)
{
    market_quote::SecurityInfo security;
    security.symbol = "HSIZ6";
    security.exchange = "HKFE";
    struct Case
    {
        const char* name;
        bool loggedIn;
        QString entitlement;
        QString error;
    };
    const QList<Case> cases = {
        {"no right", true, "OE.AHFT", "No Hong Kong futures trading authority!"},
        {"no login", false, "", "Failed to obtain user login info. Please check it."},
        {"allowed", true, "TRADE.HKFE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loggedIn)
            logIn(c.entitlement);
        else
            CSessionInfo::instance()->reset();
        // Without a login no right is held either: give the refusal's
        // exchange a right-free code for that case.
        market_quote::SecurityInfo s = security;
        if (!c.loggedIn)
            s.exchange = "XXXX";
        STAddOrderRequest r;
        testui::ModalDriver driver(QStringLiteral("OKBtn"), c.error.isEmpty() ? 50 : 5000);
        EXPECT_EQ(PositionOperate::checkLoginAndRight(r, s, "C1001-A", nullptr), c.error.isEmpty());
        EXPECT_EQ(driver.contentText(), c.error);
        if (c.error.isEmpty()) {
            EXPECT_EQ(r.account, "C1001-A");
            EXPECT_EQ(r.clientId, "C1001");
            EXPECT_EQ(r.runner, "C1001");
            EXPECT_EQ(r.symbol, "HSIZ6");
        } else {
            // A refusal must come before the account is written, leaving the caller's request
            // without one.
            EXPECT_TRUE(r.account.isEmpty());
        }
    }
    // The session is process-wide, so a login left here would carry over into later tests.
    CSessionInfo::instance()->reset();
}

// Two questions stand in the way of sending: the price warning, a modal box, and then the order
// confirmation, answered by the gate's notifier. Refusing either one must keep the add signal from
// being emitted.
TEST(PositionOperateTest, CloseChecksThePriceAlertThenConfirmsAndSends)
{
    // The spy watches the centre's incoming signal, so a sent order can be counted without any
    // centre thread or gateway.
    COrderDataCenter centre;  // not started
    CUIOrderDataManage manage;
    manage.init(&centre);
    GateScope gate(&manage);
    QSignalSpy adds(&centre, &COrderDataCenter::inAddOrderSignal);
    // The limit lives in a process-wide manager; it is kept here and put back at the end.
    const STTradeLimit saved = CLoginDataManager::instance()->getTradeLimit();
    STTradeLimit limit;
    limit.FutureNeedCheck = true;
    limit.WarnPrice = "1";
    CLoginDataManager::instance()->setTradeLimit(limit);

    STAddOrderRequest r;
    r.account = "C1001-A";
    r.clientId = r.runner = "C1001";
    r.symbol = "HSIZ6";
    r.exchange = "HKFE";
    r.quantity = 3;
    r.orderType = 1;
    market_quote::TradeDataItem data = quote(20000, 5, 20002, 3);
    // Replaces the midpoint 20001 from quote(). Against 20000, the price 19995 is 5 (0.025 %) away
    // and raises no warning, while 19000 is 1000 (5 %) away and does.
    data.lastPrice = 20000;

    struct Case
    {
        const char* name;
        double price;
        QString warningButton;  // empty: no warning expected
        QList<bool> confirm;    // the notifier's answers to the order confirmation
        bool sent;
    };
    const QList<Case> cases = {
        {"within the alert, confirmed", 19995, "", {true}, true},
        {"within the alert, declined", 19995, "", {false}, false},
        {"beyond the alert, cancelled", 19000, "CancelBtn", {true}, false},
        {"beyond the alert, accepted", 19000, "OKBtn", {true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spy and the notifier serve all the cases, so what the previous case recorded has to
        // go before counting.
        adds.clear();
        gate.notifier.notices.clear();
        gate.notifier.answers = c.confirm;
        r.price = c.price;
        testui::ModalDriver driver(c.warningButton.isEmpty() ? QStringLiteral("OKBtn") : c.warningButton,
                                   c.warningButton.isEmpty() ? 50 : 5000);
        EXPECT_EQ(PositionOperate::closeOrReversePosition(r, data), c.sent);
        EXPECT_EQ(adds.size(), c.sent ? 1 : 0);
        EXPECT_EQ(driver.answered(), !c.warningButton.isEmpty());
        if (!c.warningButton.isEmpty())
            EXPECT_EQ(driver.contentText(), "The price deviates from the set warning value. Are you sure you want to "
                                            "continue placing the order?");
        // Means that the confirmation was asked, not that it was accepted: the declined case also
        // has one notice, yet sends nothing.
        const bool confirmed = c.warningButton != "CancelBtn";
        ASSERT_EQ(gate.notifier.notices.size(), confirmed ? 1 : 0);
        if (confirmed) {
            EXPECT_EQ(gate.notifier.notices[0].type, 1);
            // The notice carries the order as a QVariant; a payload of another type would give a
            // default-constructed record and fail the checks below.
            const auto info = gate.notifier.notices[0].data.value<OrderConfirmInfo>();
            EXPECT_EQ(info.account, "C1001-A");
            EXPECT_EQ(info.direction, "Short");
            EXPECT_EQ(info.quantity, "3");
            EXPECT_EQ(info.orderType, "LO");
            EXPECT_EQ(info.period, "Day");
        }
    }
    CLoginDataManager::instance()->setTradeLimit(saved);
}

// Review grabs of the four boxes of the order road, in the dark and white
// themes, each through the code path that shows it.
TEST_F(UserFolderTest, OrderRoadBoxesForReview)
{
    COrderDataCenter centre;
    CUIOrderDataManage manage;
    manage.init(&centre);
    UiMsgNotifyManage::Sources sources;
    sources.store = store.get();
    sources.isDelayed = [](const QString&) { return false; };
    UiMsgNotifyManage notifier(sources);
    auto runner = std::make_shared<testui::FakeDialogRunner>();
    notifier.setDialogRunner(runner);
    store->setViewParam(3, 2);
    store->setViewParam(14, 1);  // the activation question is on
    // The process-wide gate is pointed at objects local to this test, so both pointers are cleared
    // before the test ends.
    COrderMsgAnalysisManage::instance()->setNotifier(&notifier);
    COrderMsgAnalysisManage::instance()->setOrderDataManage(&manage);
    logIn("TRADE.HKFE");
    // The box a fake runner holds open, grabbed while it is open.
    const auto grabOpenBox = [](const QString& name, int theme) {
        // Name and theme are captured by value, because the runner calls this later, when the
        // string passed in may be gone.
        return [name, theme] { testui::grabOpenBoxes(QStringLiteral("uibridge"), name, theme); };
    };
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        // This box and the price error are real modal boxes answered by a driver; the two after
        // them go through the fake runner.
        GrabbingDriver question(QStringLiteral("CancelBtn"), QStringLiteral("close_open_orders_question"), theme);
        EXPECT_FALSE(PositionOperate::confirmOpenOrders(4, {makeOrder("A", "O1", 2)}, "HSIZ6", 3, nullptr));
        EXPECT_TRUE(question.answered);
        // The first driver is still alive here but has stopped its timer, so this box is left to
        // the second one.
        GrabbingDriver error(QStringLiteral("OKBtn"), QStringLiteral("close_price_error"), theme);
        STAddOrderRequest r;
        EXPECT_FALSE(PositionOperate::getClosePrice(4, r, quote(0, -1, 0, -1), 3, 0, nullptr));
        EXPECT_EQ(error.text, "Sell 1 price is invalid. Can not close the position.");

        // The answer is queued before the action that opens the box. The runner's two boxes per
        // theme are the activation question first, then the price tip.
        runner->queue({QStringLiteral("CancelBtn"), false, grabOpenBox("active_order_question", theme)});
        manage.UiGridOrderControlSlot(3, QVariant::fromValue(QList<UIShowStruct::STOrderData>{makeOrder("A", "I1", 6)}),
                                      true);
        runner->queue({QStringLiteral("OKBtn"), false, grabOpenBox("toler_price_tip", theme)});
        STAddOrderRequest so;
        so.account = "A";
        so.symbol = "HSIZ6";
        so.quantity = 1;
        so.runner = "C1001";
        so.exchange = "HKFE";
        so.instruction1 = 0x8000000;
        // The command has a StopPrice but no TolerPrice, which is what gets the order refused with
        // the tip.
        so.algocommand = R"({"Type":"SO","StopPrice":10})";
        EXPECT_FALSE(COrderMsgAnalysisManage::instance()->checkOrderRequest(QVariant::fromValue(so)));
        // Objects released with deleteLater go only when an event loop handles the deferred
        // delete, and this test body runs none of its own. Sending the events here clears them
        // before the next theme.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed boxes go
    }
    QStringList contents;
    for (const auto& seen : runner->seen())
        contents << seen.content;
    // Only the runner's boxes are recorded, two for each theme; the driver's boxes do not appear
    // in this list.
    EXPECT_EQ(contents.size(), 2 * testui::reviewThemes().size());
    EXPECT_EQ(contents.value(0), "Active account: A OrderNo:I1");
    EXPECT_EQ(contents.value(1), "TolerPrice must be greater than 0!");
    // Cleared while the notifier and the order manager still exist, so the gate never holds a
    // pointer to a destroyed local.
    COrderMsgAnalysisManage::instance()->setNotifier(nullptr);
    COrderMsgAnalysisManage::instance()->setOrderDataManage(nullptr);
    CSessionInfo::instance()->reset();
}
