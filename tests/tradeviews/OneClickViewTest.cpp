// The One Click view driven through real mouse events on its ladder, its
// orders and cancels sent through the real order gate and centre to the
// sandbox gateway: the price sent is the one recorded for the pressed row
// (also while a question is open and quotes move), a double click counts
// only when both presses hit that price (the rows hold still under them), the bid and the ask column are
// inputs of their own, order marks and cancels stay with
// the current account, and the T+1 flag follows the clock, the right and the
// compact layout at the click.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <functional>

#include "AccountLineView.h"
#include "BaseConfig.h"
#include "LoginDataManager.h"
#include "ProducMasterRecords.h"
#include "UIPositionDataManage.h"
#include "CommonMessageBox.h"
#include "LevelQuoteViewC.h"
#include "LinkMsgs.h"
#include "MiniOneClickTradeView.h"
#include "MiniViewCreators.h"
#include "OneClickTradeInputView.h"
#include "OrderNoticeRecords.h"
#include "OrderRoadFixture.h"
#include "PositionDisplayRecords.h"
#include "PriceLines.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "SymbolInputs.h"
#include "SymbolMsg.h"
#include "TestUi.h"
#include "TradeMiniViews.h"
#include "TestSupport.h"
#include "TradeViewsTestSupport.h"

namespace {

const QString kFuture = QStringLiteral("HSIZ6");
const QString kOther = tradeviewstest::kOtherAccount;

// Confirms everything, records what it was asked, and runs `during` while a
// question is open (as a modal box would let timers and pushes run).
struct Questions : KyMsgNotification::IUiMsgNotification
{
    QList<Notice> notices;
    std::function<void(int type)> during;
    bool answer = true;
    bool notify(int type, const QString& text, const QVariant& data) override
    {
        notices.append({type, text, data});
        if (during && type != 14)
            during(type);
        return type == 14 ? true : answer;
    }
    int count(int type) const
    {
        return int(std::count_if(notices.begin(), notices.end(), [type](const Notice& n) { return n.type == type; }));
    }
    QStringList tips() const
    {
        QStringList out;
        for (const Notice& n : notices)
            if (n.type == 14)
                out << n.text;
        return out;
    }
    OrderConfirmInfo lastConfirmation() const
    {
        for (auto n = notices.rbegin(); n != notices.rend(); ++n) {
            if (n->type == 9)
                return n->data.value<OrderConfirmInfo>();
        }
        return {};
    }
};

market_quote::TradeDataItem future(const QString& symbol = kFuture)
{
    market_quote::TradeDataItem d;
    d.symbol = symbol;
    d.securityInfo = orderinputtest::hkfeFuture(symbol, QStringLiteral("HSI"));
    d.spreadTable = orderinputtest::tickOfOne();
    d.lastPrice = 20000;
    return d;
}

// A corn future quoted in eighths of a cent: 452.25 reads "452'2".
market_quote::TradeDataItem cornFuture()
{
    market_quote::TradeDataItem d =
        tradeviewstest::item(QStringLiteral("ZCH7"), QStringLiteral("CBOT"), 2, QStringLiteral("ZC"), 1,
                             QStringLiteral("99999999,0.25"), 452.25);
    d.securityInfo.is_converted_score = true;
    d.securityInfo.price_multiplier = 1.25;
    d.securityInfo.price_decimal = 1;
    return d;
}

market_quote::LevelQuot book(const QString& symbol, double bestBid, double tick = 1, int rowsEachSide = 2)
{
    market_quote::LevelQuot q;
    q.symbol = symbol;
    q.lastPrice = bestBid;
    for (int i = 0; i < rowsEachSide; ++i) {
        q.askLevels.append(market_quote::LevelItem{bestBid + tick * (i + 1), 5 + i, 1});
        q.bidLevels.append(market_quote::LevelItem{bestBid - tick * i, 4 + i, 1});
    }
    return q;
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

struct OneClickTest : OrderRoadFixture
{
    OneClickTest() { entitlement = QStringLiteral("TRADE.HKFE,TRADE.CBOT,OE.AHFT"); }

    std::unique_ptr<MiniCustomView> holder;
    miniOneCliceTradeView* view = nullptr;
    Questions questions;

    void SetUp() override
    {
        OrderRoadFixture::SetUp();
        orderinputtest::storeSecurity(future().securityInfo);
        tradeviews::registerMiniViews();
        miniOneCliceTradeView::setBridges({nullptr, manage.get(), nullptr, nullptr});
        CLoginDataManager::instance()->setViewParam(23, 0);
    }
    void TearDown() override
    {
        holder.reset();
        miniOneCliceTradeView::setBridges({});
        CMiniViewCreators::clear();
        CSessionInfo::instance()->reset();
        SecurityBaseInfoManage::instance()->clear();
        CSpreadTableManage::instance()->clear();
        setRulesClock({});
        OrderRoadFixture::TearDown();
    }

    COneClickTradeInputView* input() const { return view->input(); }
    LevelQuoteViewC* ladder() const { return input()->ladder(); }
    QWidget* viewport() const { return ladder()->tableView()->viewport(); }

    // A shown view on the account and the contract, its trade data and a
    // book in, quantity 2; the order query of the view answered.
    void open(const market_quote::TradeDataItem& data = future(), const QString& account = tradeviewstest::kAccount)
    {
        holder.reset(CMiniViewCreators::createView(miniOneCliceTradeView::kViewType, nullptr));
        view = static_cast<miniOneCliceTradeView*>(holder.get());
        input()->setNotifier(&questions);
        view->onUpdateAccountList({tradeviewstest::kAccount, kOther});
        view->setViewParam({{"symbol", data.symbol}, {"account", account}});
        view->onUpdateAccountList({tradeviewstest::kAccount, kOther});
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        view->updateTradeData(view->viewKey(), data);
        ASSERT_EQ(input()->isMarketInfoReady(), data.securityInfo.prod_type == 2);
        view->updateLevelQuot(book(data.symbol, data.lastPrice, data.securityInfo.is_converted_score ? 0.25 : 1));
        input()->quantityLine()->getLineEdit()->setText(QStringLiteral("2"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !view->orderQueryPending(); }));
    }

    QPoint cell(int row, int column) const
    {
        return ladder()->tableView()->visualRect(ladder()->model()->index(row, column)).center();
    }
    int rowOf(double price) const { return ladder()->rowOfPrice(price); }

    // Asks the order cache again (as an order push does) until the ladder
    // marks that many bought contracts.
    bool marksReach(int bought)
    {
        return testsupport::waitUntil([&] {
            if (view->orderQueryPending())
                return false;
            if (ladder()->buyQuantity() == bought)
                return true;
            view->onPushOrderData({});
            return false;
        });
    }

    // Press, release, double-click event, release: the second press as
    // widgets get it.
    void doubleClick(int row, int column)
    {
        const QPoint pos = cell(row, column);
        sendMouse(viewport(), QEvent::MouseButtonPress, pos);
        sendMouse(viewport(), QEvent::MouseButtonRelease, pos);
        sendMouse(viewport(), QEvent::MouseButtonDblClick, pos);
        sendMouse(viewport(), QEvent::MouseButtonRelease, pos);
    }
};

} // namespace

// Buy on the bid column, sell on the ask column, each at the price of the
// pressed row; the price column does nothing.
TEST_F(OneClickTest, AClickSendsTheRecordedPriceOfThePressedRow)
{
    open();
    struct Case
    {
        const char* name;
        double price;
        int column;
        int side;  // -1: nothing sent
    };
    const Case cases[] = {
        {"bid column buys", 19999, 1, 0},
        {"ask column sells", 20002, 3, 1},
        {"price column", 20000, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = adds().size();
        doubleClick(rowOf(c.price), c.column);
        const auto got = addsAfter(before, c.side < 0 ? 0 : 1);
        if (c.side < 0)
            continue;
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].account, tradeviewstest::kAccount.toStdString());
        EXPECT_EQ(got[0].symbol, kFuture.toStdString());
        EXPECT_EQ(got[0].side, c.side);
        EXPECT_EQ(got[0].quantity, 2);
        EXPECT_DOUBLE_EQ(got[0].price, c.price);
        EXPECT_EQ(got[0].instruction2, 0u) << "10:00: day session";
    }
}

// The confirmation of a fraction-priced contract shows the price as W'N;
// the request carries the decimal price of the row.
TEST_F(OneClickTest, AFractionPriceShowsAsWholeAndNumeratorInTheConfirmation)
{
    open(cornFuture());
    QList<STAddOrderRequest> emitted;
    QObject::connect(input(), &COneClickTradeInputView::addOrderSignal, input(),
                     [&](const QVariant& v) { emitted << v.value<STAddOrderRequest>(); });
    doubleClick(rowOf(452.25), 1);
    ASSERT_EQ(questions.count(9), 1);
    const OrderConfirmInfo info = questions.lastConfirmation();
    EXPECT_EQ(info.price, QStringLiteral("452'2"));
    EXPECT_EQ(info.symbol, QStringLiteral("ZCH7"));
    EXPECT_EQ(info.quantity, QStringLiteral("2"));
    EXPECT_EQ(info.direction, QStringLiteral("Long"));
    EXPECT_TRUE(info.tPlusOne.isEmpty()) << "no T+1 outside HKFE";
    ASSERT_EQ(emitted.size(), 1);
    EXPECT_DOUBLE_EQ(emitted[0].price, 452.25);
    EXPECT_EQ(emitted[0].instruction2, 0u);
}

// Between the two presses of a double click a quote re-centres the ladder:
// the rows under the presses hold still until the double click ends, the
// price pressed is asked and sent, and the ladder shows the quote after.
TEST_F(OneClickTest, AQuoteBetweenThePressesOfADoubleClickWaitsForItsEnd)
{
    // Wide enough that a busy machine keeps the quote inside the hold.
    testui::DoubleClickIntervalScope interval(2000);
    open();
    QElapsedTimer sinceLast;
    for (bool pressDelivered : {false, true}) {
        SCOPED_TRACE(pressDelivered ? "second press as press and double click" : "second press as double click");
        // The earlier round's double click is out of the double-click time.
        if (sinceLast.isValid())
            testsupport::waitUntil([&] { return sinceLast.elapsed() > QApplication::doubleClickInterval(); });
        const int asked = questions.count(9);
        view->updateLevelQuot(book(kFuture, 20000));
        ASSERT_FALSE(ladder()->rowsHeld());
        const int row = rowOf(20000);
        const QPoint pos = cell(row, 1);
        sendMouse(viewport(), QEvent::MouseButtonPress, pos);
        sendMouse(viewport(), QEvent::MouseButtonRelease, pos);
        // The market moves up one tick: row `row` would show 20001.
        view->updateLevelQuot(book(kFuture, 20001));
        EXPECT_DOUBLE_EQ(ladder()->rowPrices().value(row), 20000);
        if (pressDelivered)
            sendMouse(viewport(), QEvent::MouseButtonPress, pos);
        sendMouse(viewport(), QEvent::MouseButtonDblClick, pos);
        sendMouse(viewport(), QEvent::MouseButtonRelease, pos);
        sinceLast.start();
        ASSERT_EQ(questions.count(9), asked + 1);
        EXPECT_DOUBLE_EQ(questions.lastConfirmation().price.remove(QLatin1Char(',')).toDouble(), 20000);
        EXPECT_TRUE(testsupport::waitUntil([&] { return ladder()->rowPrices().value(row) == 20001; }));
    }
    const auto got = addsAfter(0, 2);
    ASSERT_EQ(got.size(), 2u);
    for (const auto& add : got)
        EXPECT_DOUBLE_EQ(add.price, 20000);
}

// While the confirmation is open, quotes move the ladder and further clicks
// arrive: the order goes out once, at the price of the click.
TEST_F(OneClickTest, AnOpenConfirmationKeepsTheClickPriceAndIgnoresFurtherClicks)
{
    open();
    questions.during = [&](int) {
        view->updateLevelQuot(book(kFuture, 20010));
        doubleClick(rowOf(20010), 1);
        input()->on_oneClick_addOrder(0, 20010, 0);
    };
    doubleClick(rowOf(20000), 1);
    const auto got = addsAfter(0, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_DOUBLE_EQ(got[0].price, 20000);
    EXPECT_EQ(questions.count(9), 1);
}

// The bid and the ask column are inputs of their own: a double click on
// one right after an order from the other (well within the double-click
// time) sends too, unless the first one's confirmation is still open. The
// same cell double-clicked again at once is the same press.
TEST_F(OneClickTest, TheOtherColumnRightAfterAnOrderIsAnOrderOfItsOwn)
{
    struct Case
    {
        const char* name;
        int secondColumn;
        bool confirmationOpen;
        QList<int> sides;  // of the orders sent
    };
    const Case cases[] = {
        {"bid, then ask", 3, false, {0, 1}},
        {"bid, then ask under the bid's confirmation", 3, true, {0}},
        {"bid, then bid again", 1, false, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        const size_t before = adds().size();
        bool secondRan = false;
        const auto second = [&] {
            secondRan = true;
            doubleClick(rowOf(c.secondColumn == 1 ? 19999 : 20002), c.secondColumn);
        };
        {
            testui::DoubleClickIntervalScope interval(60000);
            if (c.confirmationOpen) {
                questions.during = [&](int type) {
                    if (type == 9 && !secondRan)
                        second();
                };
            }
            doubleClick(rowOf(19999), 1);
            if (!c.confirmationOpen)
                second();
        }
        questions.during = nullptr;
        EXPECT_TRUE(secondRan);
        const auto got = addsAfter(before, c.sides.size());
        ASSERT_EQ(got.size(), size_t(c.sides.size()));
        for (int i = 0; i < c.sides.size(); ++i) {
            EXPECT_EQ(got[i].side, c.sides[i]) << i;
            EXPECT_DOUBLE_EQ(got[i].price, c.sides[i] == 0 ? 19999 : 20002) << i;
        }
    }
}

// An empty row, or a price off the contract's steps, sends nothing and asks
// nothing.
TEST_F(OneClickTest, APriceOfNoRowOrOffTheStepsSendsNothing)
{
    open();
    QList<STAddOrderRequest> emitted;
    QObject::connect(input(), &COneClickTradeInputView::addOrderSignal, input(),
                     [&](const QVariant& v) { emitted << v.value<STAddOrderRequest>(); });
    for (double price : {0.0, 1e-10, 20000.5})
        input()->on_oneClick_addOrder(0, price, 0);
    EXPECT_TRUE(emitted.isEmpty());
    EXPECT_EQ(questions.count(9), 0);
}

// The symbol or account changed while the confirmation was open: nothing
// is sent.
TEST_F(OneClickTest, ASymbolOrAccountChangeDuringTheConfirmationSendsNothing)
{
    const std::pair<const char*, std::function<void(miniOneCliceTradeView*)>> cases[] = {
        {"group symbol", [](miniOneCliceTradeView* v) { v->onNotify(QVariant::fromValue(SymbolMsg{"MHIZ6", 0})); }},
        {"group account",
         [](miniOneCliceTradeView* v) { v->onNotify(QVariant::fromValue(AccountMsg{QString(), kOther})); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        open();
        QList<STAddOrderRequest> emitted;
        QObject::connect(input(), &COneClickTradeInputView::addOrderSignal, input(),
                         [&](const QVariant& v) { emitted << v.value<STAddOrderRequest>(); });
        questions.during = [&, change = change](int) { change(view); };
        doubleClick(rowOf(20000), 1);
        EXPECT_EQ(questions.count(9), 1);
        EXPECT_TRUE(emitted.isEmpty());
        questions.during = nullptr;
        questions.notices.clear();
    }
}

// The answer to the previous account's order question arrives after a
// switch: it leaves no marks, and a header cancel then names only the
// current account's orders, once each.
TEST_F(OneClickTest, OrderMarksAndCancelsStayWithTheCurrentAccount)
{
    open();
    // Two working buys of the first account.
    doubleClick(rowOf(19999), 1);
    doubleClick(rowOf(20000), 1);
    ASSERT_EQ(addsAfter(0, 2).size(), 2u);
    ASSERT_TRUE(marksReach(4));

    // A question for the first account is out when the user switches.
    view->onPushOrderData({});
    ASSERT_TRUE(view->orderQueryPending());
    auto* accounts = qobject_cast<QComboBox*>(input()->accountLine()->getAccountComboBox());
    ASSERT_NE(accounts, nullptr);
    const int other = accounts->findText(kOther);
    accounts->setCurrentIndex(other);
    emit accounts->activated(other);
    ASSERT_EQ(view->getCurAccount(), kOther);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !view->orderQueryPending(); }));
    EXPECT_TRUE(ladder()->orderMap().isEmpty());
    EXPECT_EQ(ladder()->buyQuantity(), 0);

    // One working buy of the second account, marked once it is known.
    doubleClick(rowOf(20000), 1);
    ASSERT_EQ(addsAfter(2, 1).size(), 1u);
    ASSERT_TRUE(marksReach(2));
    const QStringList marked = ladder()->orderMap().value(QStringLiteral("20000")).orderNumbers;
    ASSERT_EQ(marked.size(), 1) << "the first account's buy at 20000 is not marked";
    const size_t cancelsBefore = cancels();
    QSignalSpy sent(input(), &COneClickTradeInputView::cancelOrderSignal);
    emit ladder()->tableView()->horizontalHeader()->sectionDoubleClicked(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return cancels() == cancelsBefore + 1; }));
    EXPECT_EQ(questions.count(11), 1);
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.at(0).at(0).value<STCancelOrderRequest>().orderNo, marked.first());
}

// The cancel gesture's orders are taken once each; an empty gesture asks
// nothing; a second gesture while the question is open is ignored.
TEST_F(OneClickTest, CancelGesturesAskOnceAndSendEachOrderOnce)
{
    open();
    QSignalSpy sent(input(), &COneClickTradeInputView::cancelOrderSignal);
    struct Case
    {
        const char* name;
        QStringList numbers;
        int kind;
        int questionType;  // 0: none asked
        QStringList cancelled;
    };
    const Case cases[] = {
        {"one price, a number twice", {"A1", "A2", "A1"}, 1, 10, {"A1", "A2"}},
        {"all of a side", {"B1"}, 0, 11, {"B1"}},
        {"no orders", {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions.notices.clear();
        sent.clear();
        questions.during = [&](int) { input()->on_oneClick_cancelOrder(0, {"X9"}, 1); };
        input()->on_oneClick_cancelOrder(0, c.numbers, c.kind);
        EXPECT_EQ(questions.notices.size(), c.questionType ? 1 : 0);
        if (c.questionType)
            EXPECT_EQ(questions.notices[0].type, c.questionType);
        QStringList got;
        for (const QList<QVariant>& args : sent)
            got << args.at(0).value<STCancelOrderRequest>().orderNo;
        EXPECT_EQ(got, c.cancelled);
    }
}

// T+1 at the click: the time rule of that moment, the right and the compact
// layout decide the flag; the gateway refuses it from a user without the
// right.
TEST_F(OneClickTest, TheAfterHoursFlagFollowsTheClockTheRightAndTheLayoutAtTheClick)
{
    struct Case
    {
        const char* name;
        int hour, minute;
        bool right;
        bool compact;
        bool clickBox;     // the user clicks the box before the order
        uint32_t flag;
        bool boxChecked;   // after the click
        bool refused;      // by the gateway
    };
    const Case cases[] = {
        {"08:30 with the right", 8, 30, true, false, false, 0x200, true, false},
        {"08:30 without the right", 8, 30, false, false, false, 0x200, true, true},
        {"08:30 compact", 8, 30, true, true, false, 0, true, false},
        {"10:00 untouched", 10, 0, true, false, false, 0, false, false},
        {"10:00 ticked with the right", 10, 0, true, false, true, 0x200, true, false},
        {"10:00 click without the right", 10, 0, false, false, true, 0, false, false},
        {"17:00 without the right", 17, 0, false, false, false, 0x200, true, true},
        {"17:00 compact", 17, 0, false, true, false, 0, true, false},
    };
    QList<STOrderInfo> refusals;
    QObject context;
    QObject::connect(orders.get(), &COrderDataCenter::outOrderErrMsgSignal, &context,
                     [&](uint, const QVariant& info) { refusals << info.value<STOrderInfo>(); });
    size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSessionInfo::instance()->reset();
        sandbox::GatewayAccount user;
        user.account = kClient;
        user.password = kPassword;
        user.entitlement = c.right ? "TRADE.HKFE,OE.AHFT" : "TRADE.HKFE";
        rig.gateway.addAccount(user);
        STLoginInfo login;
        login.result = true;
        login.clientId = QStringLiteral("C1001");
        login.entitlement = QString::fromStdString(user.entitlement);
        CSessionInfo::instance()->setLoginInfo(login);
        setHongKongTime(QTime(c.hour, c.minute));
        open();
        orderinputtest::BoxAnswerer boxes;
        if (c.clickBox)
            input()->t1Box()->click();
        if (c.compact)
            input()->onChangeMod();
        ASSERT_EQ(input()->isCompact(), c.compact);
        refusals.clear();
        doubleClick(rowOf(20000), 1);
        const auto got = addsAfter(before, 1);
        ASSERT_EQ(got.size(), 1u);
        before += 1;
        EXPECT_EQ(got[0].instruction2, c.flag);
        EXPECT_EQ(input()->t1Box()->isChecked(), c.boxChecked);
        EXPECT_EQ(boxes.texts, c.clickBox && !c.right ? QStringList{"No T+1 permission!"} : QStringList{});
        const OrderConfirmInfo info = questions.lastConfirmation();
        EXPECT_EQ(info.tPlusOne, c.compact ? QString() : (c.flag ? QString("Yes") : QString("No")));
        const bool refused = testsupport::waitUntil(
            [&] {
                return std::any_of(refusals.begin(), refusals.end(), [](const STOrderInfo& r) {
                    return r.errcode == sandbox::SandboxGateway::kNotEntitled;
                });
            },
            c.refused ? 10000 : 1);
        EXPECT_EQ(refused, c.refused);
    }
}

// A box the night ticked is released in the day session: the next click
// sends no flag.
TEST_F(OneClickTest, ABoxTickedBeforeTheDaySessionIsReleasedByDay)
{
    setHongKongTime(QTime(8, 30));
    open();
    ASSERT_TRUE(input()->t1Box()->isChecked());
    ASSERT_FALSE(input()->t1Box()->isEnabled());
    setHongKongTime(QTime(10, 0));
    doubleClick(rowOf(20000), 1);
    const auto got = addsAfter(0, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].instruction2, 0u);
    EXPECT_TRUE(input()->t1Box()->isEnabled());
}

// The view trades futures only. After a switch to a future, a late answer
// for the stock it left changes nothing (polling goes on, no refusal text);
// a stock's own answer stops the polling and refuses orders.
TEST_F(OneClickTest, TradeDataCountsOnlyForTheViewsSymbol)
{
    open(tradeviewstest::sehkStock());
    ASSERT_FALSE(view->securityReady());
    auto* name = input()->symbolLine()->findChild<QLabel*>(QStringLiteral("labelSymbolName"));
    ASSERT_NE(name, nullptr);
    view->onNotify(QVariant::fromValue(SymbolMsg{kFuture, 0}));
    ASSERT_EQ(view->symbol(), kFuture);
    ASSERT_TRUE(view->isPollingSecurity());
    view->updateTradeData(view->viewKey(), tradeviewstest::sehkStock());
    EXPECT_TRUE(view->isPollingSecurity());
    EXPECT_NE(name->text(), QStringLiteral("Only supports futures!"));
    view->updateTradeData(view->viewKey(), future());
    EXPECT_TRUE(view->securityReady());
    EXPECT_FALSE(view->isPollingSecurity());
    EXPECT_TRUE(view->isPollingQuotes());

    // The stock's own answer: refused, no quote polling, no order.
    view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("00700"), 0}));
    view->updateTradeData(view->viewKey(), tradeviewstest::sehkStock());
    EXPECT_FALSE(view->securityReady());
    EXPECT_FALSE(view->isPollingSecurity());
    EXPECT_EQ(name->text(), QStringLiteral("Only supports futures!"));
    input()->on_oneClick_addOrder(0, 400, 0);
    EXPECT_EQ(questions.tips(), QStringList{"Failed to obtain market information, unable to trade!"});
}

// Template parameters: the default symbol is neither written nor needed,
// a kept account is selected when the list holds it even on a locked line,
// the click modes come back; hiding stops polling and subscriptions.
TEST_F(OneClickTest, TemplatesAndVisibility)
{
    open();
    view->setViewParam({{"account", kOther}, {"AccountLock", true}, {"DoubleClick", false}, {"Center", true}});
    EXPECT_EQ(view->symbol(), BaseConfig::instance()->getDefaultSymbol());
    view->onUpdateAccountList({tradeviewstest::kAccount, kOther});
    EXPECT_EQ(view->getCurAccount(), kOther);
    EXPECT_TRUE(input()->isAccountLocked());
    const QJsonObject saved = view->getViewParam();
    EXPECT_FALSE(saved.contains("symbol"));
    EXPECT_EQ(saved.value("account").toString(), kOther);
    EXPECT_EQ(saved.value("DoubleClick"), QJsonValue(false));
    EXPECT_EQ(saved.value("Center"), QJsonValue(true));
    EXPECT_TRUE(saved.value("AccountLock").toBool());
    // An account the list does not hold is not taken: the line stays on
    // the list's first.
    view->setViewParam({{"symbol", kFuture}, {"account", "C9999-Z"}});
    view->onUpdateAccountList({tradeviewstest::kAccount, kOther});
    EXPECT_EQ(view->getCurAccount(), tradeviewstest::kAccount);

    CUIPositionDataManage* positions = CUIDataManage::instance()->getUIPositionDataManage();
    EXPECT_EQ(positions->subscribedAccounts(view), QStringList{tradeviewstest::kAccount});
    view->hide();
    EXPECT_FALSE(view->isPollingSecurity());
    EXPECT_FALSE(view->isPollingQuotes());
    EXPECT_TRUE(positions->subscribedAccounts(view).isEmpty());
    view->show();
    EXPECT_EQ(positions->subscribedAccounts(view), QStringList{tradeviewstest::kAccount});
    EXPECT_TRUE(view->isPollingSecurity());
}

// A main-contract symbol trades its current contract: the order, the
// confirmation and the position all name it. A quantity of 0 stops before
// any question; the compact layout needs a quantity; applying trade data
// of another symbol or a second time changes nothing; with InputClear on
// a sent order empties the quantity.
TEST_F(OneClickTest, MainContractQuantityAndLayoutEdges)
{
    auto series = std::make_shared<ProducMaster::SeriesBaseInfo>();
    series->globalSymbol = kFuture;
    SecurityBaseInfoManage::instance()->setSeriesBaseInfo(QStringLiteral("HSImain"), series);
    market_quote::TradeDataItem main = future(QStringLiteral("HSImain"));
    main.securityInfo.symbol = QStringLiteral("HSImain");
    open(main);
    UIShowStruct::STPositionInfo position;
    position.account = tradeviewstest::kAccount;
    position.symbol = kFuture;
    position.netPosition = QStringLiteral("5");
    view->onUpdatePositionData(position);
    EXPECT_EQ(input()->positionValueLabel()->text(), QStringLiteral("5"));

    CLoginDataManager::instance()->setViewParam(23, 1);
    doubleClick(rowOf(20000), 1);
    const auto got = addsAfter(0, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].symbol, kFuture.toStdString());
    EXPECT_EQ(questions.lastConfirmation().symbol, kFuture);
    ASSERT_TRUE(testsupport::waitUntil([&] { return input()->quantityLine()->getLineEdit()->text().isEmpty(); }));

    // Quantity 0: the box, no question; no compact layout without quantity.
    orderinputtest::BoxAnswerer boxes;
    questions.notices.clear();
    doubleClick(rowOf(20000), 1);
    EXPECT_EQ(boxes.texts, QStringList{"The quantity is empty!"});
    EXPECT_EQ(questions.count(9), 0);
    QSignalSpy titles(input(), &COneClickTradeInputView::updateTitleInfo);
    input()->onChangeMod();
    EXPECT_FALSE(input()->isCompact());
    EXPECT_EQ(titles.count(), 0);

    // Trade data of another symbol, or again for this one, changes nothing.
    market_quote::TradeDataItem other = future(QStringLiteral("HHIZ6"));
    EXPECT_FALSE(input()->applyTradeData(other));
    market_quote::TradeDataItem again = main;
    again.securityInfo.exchange = QStringLiteral("SEHK");
    EXPECT_TRUE(input()->applyTradeData(again));
    EXPECT_TRUE(input()->t1Box()->isVisibleTo(input())) << "still the HKFE contract's box";
}
