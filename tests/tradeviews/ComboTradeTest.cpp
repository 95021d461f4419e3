// The combination view and its legs through the real order gate and centre
// into the sandbox gateway's request log: each leg's request by class, type,
// side, short-sell box and duration; both legs checked by the gate before the
// first leaves; the partial-send box; what a link message or a second press
// does while a question is open.
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "BaseConfig.h"
#include "CheckBox.h"
#include "ComboTradeInputView.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "LinkMsgs.h"
#include "LogCapture.h"
#include "LoginDataManager.h"
#include "MiniComboTradingView.h"
#include "MiniViewCreators.h"
#include "OrderNoticeRecords.h"
#include "OrderRoadFixture.h"
#include "OrderSelectors.h"
#include "PriceLines.h"
#include "SingleTradeInputView.h"
#include "SymbolInputs.h"
#include "SymbolMsg.h"
#include "SymbolPriceMsg.h"
#include "TradeMiniViews.h"
#include "TradeViewsTestSupport.h"

using tradeviewstest::hkfeFuture;
using tradeviewstest::sehkStock;
using tradeviewstest::usStock;

namespace {

// Both fixtures offer these two accounts to the view in this order. Orders are placed for the
// first; the second is there so that a change of account shows.
const QString kAccount = QStringLiteral("C1001-A");
const QString kOtherAccount = QStringLiteral("C1001-B");

// Records every notice; the combination confirmation (type 15) is answered
// with `answer`, or by a real modal box (OK/Cancel) a test's ModalDriver
// answers; `during` runs inside it first.
struct ComboNotifier : KyMsgNotification::IUiMsgNotification
{
    // The list grows until a test clears it, so counts cover everything since the last clear, not
    // just the last submission.
    QList<Notice> notices;
    bool answer = true;
    bool modal = false;
    std::function<void()> during;  // runs inside each confirmation

    // The notice is stored before anything else happens, so `during` and a modal box already find
    // their own confirmation in the list. Types other than 15 are told yes at once. For 15 the
    // return value is the user's answer: the box's result when `modal` is set, otherwise `answer`.
    bool notify(int type, const QString& text, const QVariant& data) override
    {
        notices.append({type, text, data});
        if (type != 15)
            return true;
        if (during)
            during();
        if (modal) {
            CommonMessageBox box(2, QStringLiteral("Confirm"), text, nullptr);
            return box.exec() == QDialog::Accepted;
        }
        return answer;
    }
    // Returns copies in order of arrival, so a result taken earlier does not change when further
    // notices come in.
    QList<Notice> ofType(int type) const
    {
        QList<Notice> out;
        for (const Notice& n : notices)
            if (n.type == type)
                out << n;
        return out;
    }
};

// The type is looked up by its text because the list differs by security class: LO is second for a
// SEHK stock but first for a US stock. A failed ASSERT here leaves only this helper; the calling
// test goes on with the failure recorded.
void selectType(SingleTradeInputView* leg, const QString& text)
{
    const int index = leg->styleCombo()->findText(text);
    ASSERT_GE(index, 0) << "no order type " << text.toStdString();
    leg->styleCombo()->setCurrentIndex(index);
}

// The code is turned into its text and then searched for, so the number passed in is a duration
// code and not a position in the combo.
void selectDuration(SingleTradeInputView* leg, int code)
{
    const int index = leg->duraWidget()->comboBox()->findText(OrderDuraComboBox::durationText(uint8_t(code)));
    ASSERT_GE(index, 0) << "no duration " << code;
    leg->duraWidget()->comboBox()->setCurrentIndex(index);
}

// An empty price leaves the line as it is, for order types sent without one. The quantity is
// written even when it is "0" or empty.
void fill(SingleTradeInputView* leg, const QString& quantity, const QString& price)
{
    leg->quantityLine()->getLineEdit()->setText(quantity);
    if (!price.isEmpty())
        leg->priceLine()->getLineEdit()->setText(price);
}

// Text that is not a JSON object comes out as an empty object, so a comparison with the expected
// command fails instead of crashing.
QJsonObject command(const sandbox::SandboxRequest& r)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.algocommand)).object();
}

// Drives the legs against the rig's gateway. The rights are set in the constructor because
// GoogleTest runs that before SetUp, so they are in place for whatever the base fixture prepares
// there.
struct ComboRoadTest : OrderRoadFixture
{
    ComboRoadTest() { entitlement = QStringLiteral("TRADE.HKFE,TRADE.SEHK,TRADE.SGX"); }

    // The input view is given a plain pointer to `notifier`. Members are destroyed in reverse
    // order, which would take the notifier first, so TearDown drops the view explicitly.
    std::unique_ptr<MiniComboTradingView> view;
    ComboNotifier notifier;
    // The trade limits and setting 23 belong to a process-wide singleton. They are read once the
    // base fixture is up and written back in TearDown.
    STTradeLimit savedLimit;
    // Setting 23 (clear the inputs after an order): some cases turn it on,
    // and later tests' panels must not find it on.
    int savedClearInputs = 0;

    void SetUp() override
    {
        OrderRoadFixture::SetUp();
        savedLimit = CLoginDataManager::instance()->getTradeLimit();
        savedClearInputs = CLoginDataManager::instance()->getViewParam(23);
        // open() makes its view through the factory by type number, which needs the registration
        // done first; TearDown clears it again.
        tradeviews::registerMiniViews();
    }
    void TearDown() override
    {
        // The view goes first, while the notifier, the registered creators and the base fixture's
        // order objects it may use still exist.
        view.reset();
        CLoginDataManager::instance()->setTradeLimit(savedLimit);
        CLoginDataManager::instance()->setViewParam(23, savedClearInputs);
        CMiniViewCreators::clear();
        orderinputtest::resetPageState();
        OrderRoadFixture::TearDown();
    }

    // The view shown with the account, the two legs' symbols and their
    // trade data in; both legs on LO with a quantity of one lot.
    MiniComboTradingView* open(const market_quote::TradeDataItem& left, const market_quote::TradeDataItem& right)
    {
        // The new view is created before reset() drops the old one, so a test may call open()
        // repeatedly and start each case with untouched inputs. The cast is unchecked: type 22 has
        // to be the combination view.
        view.reset(static_cast<MiniComboTradingView*>(CMiniViewCreators::createView(22, nullptr)));
        // The list has to come before the parameters, since an account that is not in the list is
        // not taken from them.
        view->onUpdateAccountList({kAccount, kOtherAccount});
        view->setViewParam({{"symbolLeft", left.symbol}, {"symbolRight", right.symbol}, {"account", kAccount}});
        view->input()->setNotifyManage(&notifier);
        // Shown before the trade data is handed over, because a hidden view ignores such answers.
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->updateTradeData(view->tradeDataKey(), left);
        view->updateTradeData(view->tradeDataKey(), right);
        // Types are chosen only after the data is in, as the class of the security decides the
        // list and a new class selects MO. The quantity is the leg's own lot size, so both legs
        // start with an amount that passes the whole-lot check.
        for (SingleTradeInputView* leg : {leftLeg(), rightLeg()}) {
            selectType(leg, QStringLiteral("LO"));
            leg->quantityLine()->getLineEdit()->setText(QString::number(leg == leftLeg() ? left.securityInfo.lot_size
                                                                                         : right.securityInfo.lot_size));
        }
        return view.get();
    }
    SingleTradeInputView* leftLeg() const { return view->input()->leftInput(); }
    SingleTradeInputView* rightLeg() const { return view->input()->rightInput(); }
    // click() runs the whole submission before it returns: leg checks, confirmation and the
    // hand-over to the gate. The requests themselves are collected afterwards with addsAfter.
    void submit() { view->input()->submitButton()->click(); }
};

} // namespace

// ------------------------------------------------------------ one leg

TEST_F(ComboRoadTest, LegRequestsByClassTypeSideShortSellAndDuration)
{
    // A rule-of-the-order-time case: the leg is set up at `openHour` and
    // checked at `hour`.
    struct Case
    {
        const char* name;
        market_quote::TradeDataItem data;
        // False leaves the leg without market data, and so without a type or duration to select;
        // both such rows end in a refusal.
        bool withData;
        const char* type;
        bool sell;
        bool shortSell;
        int duration;
        QDate date;
        // Typed into the line as text, and parsed back to a number for comparison with the
        // request.
        const char* quantity;
        const char* price;
        int openHour, hour;
        // outcome: the error box, or the request and confirmation rows
        const char* error;
        // Refusal rows stop at `error`, so these and the later members are zero or null there and
        // are not read. In `instruction` 0x200 marks an auction type, while in `instruction2` the
        // same number marks T+1; the two must not be mixed up.
        uint32_t shortSellCode, instruction, instruction1, instruction2;
        // Kept apart from the typed `price`: an order type without a price leaves the line empty
        // and sends 0.
        double sentPrice;
        int level;  // 0: no algocommand
        const char* expiry;
        const char* priceRow;
        const char* shortSellRow;
        const char* t1Row;
    };
    // One weekday and one weekend day for GTD: the Tuesday has to travel as the expiry
    // "2026-12-22", the Saturday has to be refused.
    const QDate tuesday(2026, 12, 22), saturday(2026, 12, 19);
    const market_quote::TradeDataItem stock = sehkStock(QStringLiteral("00700"), 1);
    const market_quote::TradeDataItem future = hkfeFuture(QStringLiteral("HSIZ6"), 20000);
    const market_quote::TradeDataItem sgx =
        tradeviewstest::item(QStringLiteral("CNZ6"), QStringLiteral("SGX"), 2, QStringLiteral("CN"), 1,
                             QStringLiteral("100000,1"), 13000);
    const market_quote::TradeDataItem dce =
        tradeviewstest::item(QStringLiteral("i2705"), QStringLiteral("DCE"), 2, QStringLiteral("i"), 1,
                             QStringLiteral("100000,1"), 800);
    // Expected instructions combine type and duration. FOK alone is 0x100 (SGX LO FOK), and ELO
    // adds 0x400, so ELO FOK is 0x500; ELO FAK is 0x400 + 0x80 = 0x480. A SEHK MO is 0x401, where
    // the other markets send 1. GTC and GTD both send 0x100000 and differ only in the expiry date.
    // The refusal rows have one fault each, so the box can be tied to a single check.
    const QList<Case> cases = {
        // SEHK: the short-sell box gives 3 on a Buy and 1 on a Sell.
        {"SEHK LO buy ticked", stock, true, "LO", false, true, 0, {}, "500", "400", 10, 10, nullptr, 3, 0, 0, 0, 400, 0,
         "", "400", "Long Sell", ""},
        {"SEHK LO sell ticked", stock, true, "LO", true, true, 0, {}, "500", "400", 10, 10, nullptr, 1, 0, 0, 0, 400, 0,
         "", "400", "Short Sell", ""},
        {"SEHK LO sell unticked", stock, true, "LO", true, false, 0, {}, "500", "400", 10, 10, nullptr, 0, 0, 0, 0,
         400, 0, "", "400", "", ""},
        {"SEHK AO sell ticked", stock, true, "AO", true, true, 0, {}, "1000", "", 10, 10, nullptr, 1, 0x200, 0, 0, 0, 0,
         "", "", "", ""},
        {"SEHK MO buy", stock, true, "MO", false, false, 0, {}, "500", "", 10, 10, nullptr, 0, 0x401, 0x8000000, 0, 0,
         5, "", "", "", ""},
        {"SEHK ELO buy FAK", stock, true, "ELO", false, false, 3, {}, "500", "400.5", 10, 10, nullptr, 0, 0x480, 0, 0,
         400.5, 0, "", "400.5", "", ""},
        {"SEHK ELO FOK", stock, true, "ELO", true, false, 4, {}, "500", "400", 10, 10, nullptr, 0, 0x500, 0, 0, 400, 0,
         "", "400", "", ""},
        {"US LO GTD", usStock(), true, "LO", false, false, 2, tuesday, "3", "190", 10, 10, nullptr, 0, 0x100000, 0, 0,
         190, 0, "2026-12-22", "190", "", ""},
        {"SEHK Odd Lot", stock, true, "Odd Lot", true, false, 0, {}, "100", "399.5", 10, 10, nullptr, 0, 3, 0, 0,
         399.5, 0, "", "399.5", "", ""},
        {"SEHK ALO sell ticked", stock, true, "ALO", true, true, 0, {}, "500", "400", 10, 10, nullptr, 1, 0x200, 0, 0,
         400, 0, "", "400", "Short Sell", ""},
        // Futures and US: market orders carry 1 and the MO command.
        {"US MO sell", usStock(), true, "MO", true, false, 0, {}, "3", "", 10, 10, nullptr, 0, 1, 0x8000000, 0, 0, 5,
         "", "", "", ""},
        {"HKFE MO", future, true, "MO", false, false, 0, {}, "2", "", 10, 10, nullptr, 0, 1, 0x8000000, 0, 0, 5, "", "",
         "", "No"},
        {"HKFE AO has no T+1", future, true, "AO", true, false, 0, {}, "2", "", 17, 17, nullptr, 0, 0x200, 0, 0, 0, 0,
         "", "", "", ""},
        {"HKFE LO GTC", future, true, "LO", true, false, 1, {}, "2", "19990", 10, 10, nullptr, 0, 0x100000, 0, 0, 19990,
         0, "", "19990", "", "No"},
        {"SGX LO FOK", sgx, true, "LO", false, false, 4, {}, "1", "13001", 10, 10, nullptr, 0, 0x100, 0, 0, 13001, 0,
         "", "13001", "", ""},
        {"DCE MO", dce, true, "MO", false, false, 0, {}, "1", "", 10, 10, nullptr, 0, 1, 0x8000000, 0, 0, 5, "", "", "",
         ""},
        // T+1 follows the clock of the check: opened in the day session,
        // checked after 16:30, the box is ticked by the rule.
        {"HKFE LO opened by day, sent at night", future, true, "LO", false, false, 0, {}, "1", "20000", 16, 17, nullptr,
         0, 0, 0, 0x200, 20000, 0, "", "20000", "", "Yes"},
        {"HKFE LO before 08:45", future, true, "LO", false, false, 0, {}, "1", "20000", 8, 8, nullptr, 0, 0, 0, 0x200,
         20000, 0, "", "20000", "", "Yes"},
        // Refusals: the first failing check's box and no request.
        {"no symbol", {}, false, "", false, false, 0, {}, "1", "", 10, 10, "The securities code is empty!"},
        {"no trade data", future, false, "", false, false, 0, {}, "1", "", 10, 10,
         "Failed to obtain market information, unable to trade!"},
        {"odd lot of a whole lot", stock, true, "Odd Lot", false, false, 0, {}, "500", "400", 10, 10,
         "The number of broken stock order must be less than number of shares each hand"},
        {"part of a lot", stock, true, "LO", false, false, 0, {}, "750", "400", 10, 10,
         "The number must be an integral multiple of the number of shares per hand!"},
        {"no quantity", future, true, "LO", false, false, 0, {}, "0", "20000", 10, 10, "The quantity is empty!"},
        {"price off the tick", stock, true, "LO", false, false, 0, {}, "500", "400.2", 10, 10, "Price invalid!"},
        {"GTD on a Saturday", future, true, "LO", false, false, 2, saturday, "1", "20000", 10, 10,
         "Vaild date is holiday!"},
    };
    // Every case gets its own leg, while the gateway, its log and the clock are shared by all of
    // them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is set before the leg exists, so its T+1 box starts from the rule at the
        // opening hour.
        setHongKongTime(QTime(c.openHour, 0));
        SingleTradeInputView leg;
        leg.setAccount(kAccount);
        leg.show();
        if (!c.data.symbol.isEmpty())
            leg.setSymbol(c.data.symbol);
        if (c.withData) {
            // The data brings the order types, so the selection has to follow it. A failure here
            // ends the whole test, not just the case.
            ASSERT_TRUE(leg.updateTradeData(c.data));
            selectType(&leg, QLatin1String(c.type));
        }
        leg.setDirection(c.sell ? 1 : 0);
        if (c.shortSell)
            leg.shortSellBox()->setChecked(true);
        if (c.withData)
            selectDuration(&leg, c.duration);
        if (c.date.isValid())
            leg.dateWidget()->setDate(c.date);
        fill(&leg, QLatin1String(c.quantity), QLatin1String(c.price));
        // Only the clock moves; the leg is not told. In the 16 to 17 row the leg was set up before
        // 16:30, so the T+1 flag in its request shows that checkOrder applies the rule again.
        setHongKongTime(QTime(c.hour, 0));
        // The log keeps the requests of earlier cases, so this case's own request is found by
        // counting from here.
        const size_t before = adds().size();
        // In place before checkOrder, which opens its error box while it runs and would otherwise
        // wait for a user.
        orderinputtest::BoxAnswerer boxes;
        // Preset to the passed state, so the 0 expected after a refusal has to be written by
        // checkOrder.
        leg.setCheckFlags(SingleTradeInputView::Passed);
        leg.checkOrder();
        if (c.error) {
            // The whole list is compared, so a second box from a later check would fail the case
            // too.
            EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.error)});
            EXPECT_EQ(leg.checkFlags(), 0);
            EXPECT_TRUE(leg.confirmInfo().symbol.isEmpty()) << "a failed check stores nothing";
            continue;
        }
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        ASSERT_NE(leg.checkFlags(), 0);
        EXPECT_FALSE(leg.shortSellBox()->isChecked()) << "cleared after a passed check";
        // The leg's request goes straight to the gate, without the pair's confirmation. This shows
        // what a single leg builds, apart from how the combination view submits it.
        ASSERT_TRUE(COrderMsgAnalysisManage::instance()->checkOrderRequest(QVariant::fromValue(leg.request())))
            << tips.tips.join(" | ").toStdString();
        // Exactly one request has to follow the count taken above; a duplicate fails the case as
        // much as a missing one.
        const auto got = addsAfter(before, 1);
        ASSERT_EQ(got.size(), 1u);
        const sandbox::SandboxRequest& r = got[0];
        EXPECT_EQ(r.account, kAccount.toStdString());
        EXPECT_EQ(r.symbol, c.data.symbol.toStdString());
        EXPECT_EQ(r.side, c.sell ? 1 : 0);
        EXPECT_EQ(r.quantity, QByteArray(c.quantity).toDouble());
        EXPECT_DOUBLE_EQ(r.price, c.sentPrice);
        EXPECT_EQ(r.shortSell, c.shortSellCode);
        EXPECT_EQ(r.instruction, c.instruction);
        EXPECT_EQ(r.instruction1, c.instruction1);
        EXPECT_EQ(r.instruction2, c.instruction2);
        if (c.level) {
            // The whole object is compared, so an extra key fails as well. The level is 5 in every
            // market-order row.
            EXPECT_EQ(command(r), (QJsonObject{{"Type", "MO"}, {"Level", c.level}}));
        } else {
            EXPECT_TRUE(r.algocommand.empty()) << r.algocommand;
        }
        EXPECT_EQ(r.expiryDate, c.expiry);
        // The confirmation rows are checked apart from the request because they can differ. The AO
        // sell with the box ticked sends short-sell code 1 but shows no short-sell row, and a
        // ticked LO buy is worded "Long Sell".
        const OrderConfirmInfo& info = leg.confirmInfo();
        EXPECT_EQ(info.price, QLatin1String(c.priceRow));
        EXPECT_EQ(info.shortSell, QLatin1String(c.shortSellRow));
        EXPECT_EQ(info.tPlusOne, QLatin1String(c.t1Row));
        EXPECT_EQ(info.direction, c.sell ? "Short" : "Long");
        EXPECT_EQ(info.endDate, QLatin1String(c.expiry));
    }
    // The refusal rows end the table, so no passing case follows to count requests after them.
    // This last call expects none beyond those logged so far.
    addsAfter(adds().size(), 0);
}

TEST(ComboLegRules, MarketCommandCarriesAPositiveLevelElseFive)
{
    // Only a whole number above zero counts, with blanks around it allowed: " 7 " gives 7. "2.5"
    // is not a whole number and falls back to 5, as do zero, negative, empty and non-numeric
    // texts.
    const std::pair<const char*, int> cases[] = {{"3", 3}, {" 7 ", 7}, {"", 5}, {"0", 5}, {"-2", 5}, {"abc", 5},
                                                 {"2.5", 5}};
    for (const auto& [level, expected] : cases) {
        SCOPED_TRACE(level);
        const QJsonObject json =
            QJsonDocument::fromJson(SingleTradeInputView::marketCommand(QLatin1String(level)).toUtf8()).object();
        EXPECT_EQ(json, (QJsonObject{{"Type", "MO"}, {"Level", expected}}));
    }
}

TEST_F(ComboRoadTest, AfterHoursBoxTheRuleTicksIsRefusedByTheGatewayForAUserWithoutTheRight)
{
    // The gateway's record for this client allows HKFE trading and has nothing for after-hours.
    // The view ticks the box by the clock alone, so the refusal has to come from the gateway.
    sandbox::GatewayAccount user;
    user.account = kClient;
    user.password = kPassword;
    user.entitlement = "TRADE.HKFE";
    rig.gateway.addAccount(user);
    QList<STOrderInfo> refusals;
    // The receiver of the connection. Declared after `refusals`, it is destroyed first and cuts
    // the connection before the list it writes to is gone.
    QObject context;
    QObject::connect(orders.get(), &COrderDataCenter::outOrderErrMsgSignal, &context,
                     [&](uint, const QVariant& info) { refusals << info.value<STOrderInfo>(); });
    // 18:00 lies after 16:30, and it is set before the view opens so that both legs come up with
    // the box ticked.
    setHongKongTime(QTime(18, 0));
    open(hkfeFuture(QStringLiteral("HSIZ6")), hkfeFuture(QStringLiteral("HSIH7")));
    // Ticked and disabled together: outside the day session the rule decides and the user cannot
    // take the tick away.
    EXPECT_TRUE(leftLeg()->t1Box()->isChecked());
    EXPECT_FALSE(leftLeg()->t1Box()->isEnabled());
    fill(leftLeg(), "1", "20000");
    fill(rightLeg(), "1", "20000");
    submit();
    // Both orders must appear in the request log, which shows that neither the legs nor the gate
    // held them back.
    const auto got = addsAfter(0, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].instruction2, 0x200u);
    EXPECT_EQ(got[1].instruction2, 0x200u);
    // Both legs come back refused (the fence's cancel is refused as well).
    auto afterHoursRefusals = [&] {
        // Both the code and the text have to match, so a refusal for another reason, such as that
        // of the cancel, adds nothing to the count.
        int n = 0;
        for (const STOrderInfo& r : refusals)
            n += r.errcode == sandbox::SandboxGateway::kNotEntitled &&
                 r.freetext == "No entitlement for after-hours trading";
        return n;
    };
    // The answers arrive after the requests have been logged, so the test waits for them instead
    // of reading the list once.
    EXPECT_TRUE(testsupport::waitUntil([&] { return afterHoursRefusals() == 2; }));
}

TEST_F(ComboRoadTest, AfterHoursClickWithoutTheRightUntick)
{
    open(hkfeFuture(QStringLiteral("HSIZ6")), hkfeFuture(QStringLiteral("HSIH7")));
    CCheckBox* box = leftLeg()->t1Box();
    // In the day session the box is the user's to tick, which is what lets the click below reach
    // the check of the right.
    ASSERT_TRUE(box->isVisible());
    ASSERT_TRUE(box->isEnabled());
    orderinputtest::BoxAnswerer boxes;
    // The click ticks the box first and the missing right then takes the tick back, with one
    // message. The end state alone would look the same as a click that did nothing, so the message
    // is checked too.
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(boxes.texts, QStringList{"No T+1 permission!"});
}

// ------------------------------------------------------------ the pair

TEST_F(ComboRoadTest, ConfirmedSubmissionSendsLeftThenRightAndClearsTheInputs)
{
    // With the setting on, the empty lines at the end show that a complete submission clears the
    // inputs. The partial-send test has it on as well and expects them kept.
    CLoginDataManager::instance()->setViewParam(23, 1);
    open(hkfeFuture(QStringLiteral("HSIZ6")), sehkStock(QStringLiteral("00700")));
    // The two legs differ in exchange, symbol, quantity and price, so a request or row built from
    // the wrong leg would show.
    fill(leftLeg(), "2", "19990");
    fill(rightLeg(), "500", "400");
    EXPECT_EQ(rightLeg()->direction(), 1) << "the right leg starts as the opposite of the left";
    submit();
    const auto got = addsAfter(0, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].symbol, "HSIZ6");
    EXPECT_EQ(got[0].side, 0);
    EXPECT_EQ(got[1].symbol, "00700");
    EXPECT_EQ(got[1].side, 1);
    // The pair is confirmed by one question, not one per leg. Its text is the order type, and its
    // data carries one row per leg, left first.
    const QList<Notice> confirms = notifier.ofType(15);
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_EQ(confirms[0].text, "LO");
    const auto rows = confirms[0].data.value<QList<ComboOrderConfirmInfo>>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].symbol, "HSIZ6");
    EXPECT_EQ(rows[0].price, "19990");
    EXPECT_EQ(rows[1].symbol, "00700");
    EXPECT_EQ(rows[1].direction, "Short");
    // One line is read from each leg, the price on the left and the quantity on the right, so
    // clearing a single leg would not be enough.
    EXPECT_TRUE(leftLeg()->priceLine()->getPriceText().isEmpty());
    EXPECT_TRUE(rightLeg()->quantityLine()->getLineEdit()->text().isEmpty());
}

TEST_F(ComboRoadTest, RightLegRefusedByTheGatesCheckSendsNothing)
{
    // Product data without an exchange: the leg's own checks pass, the
    // gate's refuse.
    market_quote::TradeDataItem bare = tradeviewstest::item(QStringLiteral("XYZ1"), QString(), 2, QString(), 1,
                                                            QStringLiteral("100000,1"), 50);
    open(hkfeFuture(QStringLiteral("HSIZ6")), bare);
    fill(leftLeg(), "1", "20000");
    fill(rightLeg(), "1", "50");
    submit();
    // The question was asked and answered yes, so the refusal comes after the confirmation and not
    // from the legs' own checks.
    EXPECT_EQ(notifier.ofType(15).size(), 1);
    EXPECT_EQ(tips.tips, QStringList{"Exchange is empty!"});
    // The left leg is valid by itself; it stays unsent because both requests are checked before
    // the first one goes out.
    addsAfter(0, 0);
}

TEST_F(ComboRoadTest, RightLegRefusedAfterTheLeftWentOutNamesTheLeftOrder)
{
    // The order layer loses its road once the left request is handed on:
    // the gate then refuses the right one at its send.
    CLoginDataManager::instance()->setViewParam(23, 1);
    open(hkfeFuture(QStringLiteral("HSIZ6")), sehkStock(QStringLiteral("00700")));
    fill(leftLeg(), "2", "19990");
    fill(rightLeg(), "500", "400");
    QObject context;
    // The lambda runs on the signal that carries the left request onward. By then the gate's check
    // has passed both legs, so only the right leg's send meets the missing manager.
    QObject::connect(orders.get(), &COrderDataCenter::inAddOrderSignal, &context,
                     [] { COrderMsgAnalysisManage::instance()->setOrderDataManage(nullptr); });
    orderinputtest::BoxAnswerer boxes;
    submit();
    const auto got = addsAfter(0, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].symbol, "HSIZ6");
    // The message names what is already in the market: side, quantity, symbol and price of the
    // left leg, and only the symbol of the right one.
    EXPECT_EQ(boxes.texts, QStringList{"Account C1001-A: the order Buy 2 HSIZ6 @ 19990 was sent; the order for 00700 "
                                       "was not sent."});
    EXPECT_EQ(leftLeg()->priceLine()->getPriceText(), "19990") << "inputs kept after a partial send";
    EXPECT_EQ(rightLeg()->quantityLine()->getLineEdit()->text(), "500");
    // The gate is a process-wide singleton, so the manager removed by the lambda has to be put
    // back for the code that runs after this test.
    COrderMsgAnalysisManage::instance()->setOrderDataManage(manage.get());
}

TEST_F(ComboRoadTest, ClickedPriceOfZeroChangesNoLeg)
{
    // Both legs hold the same symbol, so a price message for it concerns both and only the order
    // type separates them.
    open(hkfeFuture(QStringLiteral("HSIZ6")), hkfeFuture(QStringLiteral("HSIZ6")));
    selectType(rightLeg(), QStringLiteral("MO"));
    fill(leftLeg(), "2", "19990");
    // Focus is placed by hand so that a message which should be ignored, but moves it, can be
    // noticed.
    leftLeg()->quantityLine()->getLineEdit()->setFocus();
    ASSERT_EQ(view->focusWidget(), leftLeg()->quantityLine()->getLineEdit());
    struct Case
    {
        const char* name;
        double price, quantity;
        const char* leftPrice;
        const char* leftQuantity;
    };
    // The rows run on the same view in this order: the first two have to leave 19990 and 2
    // standing, and the third replaces them. 1e-10 lies below the 1e-9 limit used further down and
    // counts as no price at all.
    const Case cases[] = {
        {"empty level", 0, 7, "19990", "2"},
        {"tiny price", 1e-10, 7, "19990", "2"},
        {"real level, LO leg only", 20005, 3, "20005", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolPriceMsg msg;
        msg.symbol = QStringLiteral("HSIZ6");
        msg.price = c.price;
        msg.quantity = c.quantity;
        QWidget* focusBefore = view->focusWidget();
        // The MO leg has no fixed expected quantity in the table, so its value is read before each
        // message and has to be the same after it.
        const QString rightQuantity = rightLeg()->quantityLine()->getLineEdit()->text();
        view->onNotify(QVariant::fromValue(msg));
        EXPECT_EQ(leftLeg()->priceLine()->getPriceText(), QLatin1String(c.leftPrice));
        EXPECT_EQ(leftLeg()->quantityLine()->getLineEdit()->text(), QLatin1String(c.leftQuantity));
        EXPECT_EQ(rightLeg()->quantityLine()->getLineEdit()->text(), rightQuantity) << "the MO leg takes no price";
        // Focus is compared only for the ignored prices; for a real one the test leaves open where
        // it goes.
        if (c.price <= 1e-9)
            EXPECT_EQ(view->focusWidget(), focusBefore);
    }
}

TEST_F(ComboRoadTest, ChangesInsideTheConfirmationSendNothing)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    // The lambdas reach `view` through the fixture, so they act on the view the loop has just
    // opened and not on the one that existed when the list was built.
    const QList<Case> cases = {
        {"group symbol to the unlocked legs",
         [&] {
             SymbolMsg msg;
             msg.symbol = QStringLiteral("HSIH7");
             view->onNotify(QVariant::fromValue(msg));
         }},
        {"group account",
         [&] {
             AccountMsg msg;
             msg.account = kOtherAccount;
             view->onNotify(QVariant::fromValue(msg));
         }},
        {"group symbol to the right leg only, the left locked",
         [&] {
             // The second argument picks the leg, true for the left. With the left one held, the
             // right leg's change alone has to stop the pair.
             view->input()->setSymbolLock(true, true);
             SymbolMsg msg;
             msg.symbol = QStringLiteral("HSIH7");
             view->onNotify(QVariant::fromValue(msg));
             EXPECT_EQ(view->input()->getLeftSymbol(), "HSIZ6");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(hkfeFuture(QStringLiteral("HSIZ6")), hkfeFuture(QStringLiteral("HSIM7")));
        fill(leftLeg(), "1", "20000");
        fill(rightLeg(), "1", "20000");
        // A real box with its own event loop is needed here, so that the view can be changed while
        // the submission waits for the answer.
        notifier.modal = true;
        // The driver presses OK, so the user's answer is yes in every case. What keeps the orders
        // back is the change, not a cancelled question.
        testui::ModalDriver driver(QStringLiteral("OKBtn"));
        // Runs as the box opens and before OK is pressed, so the legs no longer match what was
        // shown by the time the answer comes back.
        driver.setOnOpen([&](QWidget*) { c.change(); });
        // The notifier outlives the views of the loop; without this the tips of earlier cases
        // would be counted again.
        notifier.notices.clear();
        submit();
        EXPECT_TRUE(driver.answered());
        // One tip says what changed and that nothing was sent.
        const QList<Notice> tips = notifier.ofType(14);
        ASSERT_EQ(tips.size(), 1);
        EXPECT_TRUE(tips[0].text.contains(QStringLiteral("changed while the question was open")));
        EXPECT_TRUE(tips[0].text.endsWith(QStringLiteral("Nothing was sent.")));
        notifier.modal = false;
    }
    // One check covers all the cases, counted from the start of the log: no leg of any pair may
    // have gone out.
    addsAfter(0, 0);
}

TEST_F(ComboRoadTest, EnterOnSubmitSendsOnePairForAHeldKeyAndAPressDuringTheQuestion)
{
    open(hkfeFuture(QStringLiteral("HSIZ6")), hkfeFuture(QStringLiteral("HSIM7")));
    fill(leftLeg(), "1", "20000");
    fill(rightLeg(), "1", "20000");
    QPushButton* button = view->input()->submitButton();
    button->setFocus();
    // A second Enter reaches Submit while the confirmation is asked; a
    // second submission would run to its end.
    bool secondSent = false;
    // The flag is set before the key is sent. If the second Enter did start another submission,
    // its confirmation would run this again, and without the flag the nesting would not end.
    notifier.during = [&] {
        if (!std::exchange(secondSent, true))
            QTest::keyClick(button, Qt::Key_Return);
    };
    // Has to be listening before the first key goes down, as the ignored press happens inside it.
    LogCapture log;
    // Returns only after the submission it starts has finished, question included, so `secondSent`
    // can be read right after it.
    QTest::keyPress(button, Qt::Key_Return);
    EXPECT_TRUE(secondSent);
    // The key is held: its repeat must not start another submission.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(button, &repeat);
    QTest::keyRelease(button, Qt::Key_Return);
    // One line, for the Enter during the question. The held key's repeat leaves none, so it was
    // dropped before it got as far as Submit.
    EXPECT_EQ(log.count(QStringLiteral("Submit ignored"), "ui"), 1);
    EXPECT_EQ(notifier.ofType(15).size(), 1);
    EXPECT_EQ(addsAfter(0, 2).size(), 2u);
}

TEST_F(ComboRoadTest, SubmissionEdges)
{
    open(hkfeFuture(QStringLiteral("HSIZ6")), hkfeFuture(QStringLiteral("HSIM7")));
    fill(leftLeg(), "1", "20000");
    fill(rightLeg(), "1", "20000");

    // A disconnected gateway: the tip only.
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
    orderinputtest::BoxAnswerer boxes;
    submit();
    // The connection flag is shared state and is restored straight after the press, so the
    // submissions below run as connected.
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = true;
    EXPECT_TRUE(boxes.texts.isEmpty());
    // The whole list holds one notice, so the confirmation was not reached. The two spaces in the
    // text below are part of the message.
    ASSERT_EQ(notifier.notices.size(), 1);
    EXPECT_EQ(notifier.notices[0].type, 14);
    EXPECT_EQ(notifier.notices[0].text, "Trade server is not  connected");

    // A deviation confirmed on the left leg is not asked again for the
    // right in the same submission; the next submission asks again.
    STTradeLimit limit;
    // The prices typed below lie 1000 under and 1000 over the 20000 used before, so each leg would
    // raise the warning by itself. TearDown puts the old limits back.
    limit.FutureNeedCheck = true;
    limit.WarnPrice = QStringLiteral("1");
    CLoginDataManager::instance()->setTradeLimit(limit);
    fill(leftLeg(), "1", "19000");
    fill(rightLeg(), "1", "21000");
    // One box per round is the whole proof: asking for each leg would give two in a round, and
    // remembering the answer too long would give none in the second.
    for (int round = 0; round < 2; ++round) {
        // The answerer keeps collecting texts, so it is emptied to count each round by itself.
        boxes.texts.clear();
        fill(leftLeg(), "1", "19000");
        fill(rightLeg(), "1", "21000");
        submit();
        EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join(" | ").toStdString();
    }
    // Two rounds of two legs. The count starts at 0, so it also shows that the press without a
    // connection sent nothing.
    EXPECT_EQ(addsAfter(0, 4).size(), 4u);

    // Directions: left to Sell turns the right to Buy; the right alone
    // leaves the left.
    leftLeg()->directionCombo()->setCurrentIndex(1);
    EXPECT_EQ(rightLeg()->direction(), 0);
    // Both legs now stand on Sell. The link works from left to right only, so a pair with equal
    // sides remains possible.
    rightLeg()->directionCombo()->setCurrentIndex(1);
    EXPECT_EQ(leftLeg()->direction(), 1);

    // Enter on the right leg's direction moves to Submit.
    rightLeg()->directionCombo()->setFocus();
    // The key goes to the combo itself, which had the focus, and the focus is read from the view
    // afterwards.
    QTest::keyClick(rightLeg()->directionCombo(), Qt::Key_Return);
    EXPECT_EQ(view->focusWidget(), view->input()->submitButton());
}

TEST_F(ComboRoadTest, EmptyLeftLegShowsOnlyItsOwnBox)
{
    open(hkfeFuture(QStringLiteral("HSIZ6")), hkfeFuture(QStringLiteral("HSIM7")));
    // The left line is unlocked before its symbol is taken out.
    view->input()->setSymbolLock(false, true);
    leftLeg()->symbolLine()->setSymbol(QString());
    fill(rightLeg(), "0", "20000");  // the right leg would fail too
    orderinputtest::BoxAnswerer boxes;
    submit();
    // The left leg is checked first and its failure ends the submission, so the right leg's empty
    // quantity is not reported and no question follows.
    EXPECT_EQ(boxes.texts, QStringList{"The securities code is empty!"});
    EXPECT_TRUE(notifier.ofType(15).isEmpty());
}

// ------------------------------------------------------------ the view

namespace {

// Covers the view's own state and its group messages with no gateway behind it, so nothing here
// submits an order.
struct ComboViewTest : UserFolderTest
{
    std::unique_ptr<MiniComboTradingView> view;
    // Keeps every message whatever its type; makeView does not empty it, so a test that counts has
    // to clear it first.
    QList<QVariant> toGroup;

    void SetUp() override
    {
        UserFolderTest::SetUp();
        // A fixed hour in the day session, so the T+1 rule does not depend on when the tests are
        // run.
        tradeviewstest::pinHongKongTime(10, 0);
        tradeviews::registerMiniViews();
        makeView();
    }
    // A new view with the account list, its group messages recorded.
    void makeView()
    {
        view.reset(static_cast<MiniComboTradingView*>(CMiniViewCreators::createView(22, nullptr)));
        view->onUpdateAccountList({kAccount, kOtherAccount});
        // The view is also the receiver, so the connection ends with it, and replacing the view
        // does not record messages twice. Connecting after the account list keeps that call's
        // messages out of the record.
        QObject::connect(view.get(), &MiniCustomView::notifySignal, view.get(),
                         [this](MiniCustomView*, const QVariant& v) { toGroup << v; });
    }
    void TearDown() override
    {
        view.reset();
        CMiniViewCreators::clear();
        orderinputtest::resetPageState();
        UserFolderTest::TearDown();
    }
    QStringList legs() const { return {view->input()->getLeftSymbol(), view->input()->getRightSymbol()}; }
};

} // namespace

TEST_F(ComboViewTest, TemplatesRoundTripWithDefaultsLeftOut)
{
    // Taken from the configuration instead of written out, so the expectations follow whatever
    // default is set there.
    const QString defaultSymbol = BaseConfig::instance()->getDefaultSymbol();
    struct Case
    {
        const char* name;
        QJsonObject restored, saved;
    };
    // The expected templates show what is left out: a leg on the default symbol and a lock that is
    // off have no key, while the account and the group are written even at their defaults. For
    // "NOPE" the first account of the list is saved.
    const QList<Case> cases = {
        {"empty template: the default symbol in both legs", {}, {{"account", kAccount}, {"groupId", 1}}},
        {"symbols, locks and a group",
         {{"symbolLeft", "HSIZ6"},
          {"symbolRight", "00700"},
          {"account", kOtherAccount},
          {"AccountisLock", true},
          {"LeftSymbolisLock", true},
          {"RightSymbolisLock", true},
          {"groupId", 3}},
         {{"symbolLeft", "HSIZ6"},
          {"symbolRight", "00700"},
          {"account", kOtherAccount},
          {"AccountisLock", true},
          {"LeftSymbolisLock", true},
          {"RightSymbolisLock", true},
          {"groupId", 3}}},
        {"an account not in the list keeps the line's", {{"account", "NOPE"}, {"symbolRight", "HSIZ6"}},
         {{"account", kAccount}, {"symbolRight", "HSIZ6"}, {"groupId", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so locks and symbols restored by one template cannot pass for
        // the result of the next.
        makeView();
        EXPECT_TRUE(view->setViewParam(c.restored));
        EXPECT_EQ(legs(), (QStringList{c.restored.value("symbolLeft").toString(defaultSymbol),
                                       c.restored.value("symbolRight").toString(defaultSymbol)}));
        EXPECT_EQ(view->getCurAccount(), c.saved.value("account").toString());
        QJsonObject saved = view->getViewParam();
        // take() checks the type and removes it in one step. With the geometry gone as well, the
        // rest can be compared as a whole, so an unexpected key fails the case.
        EXPECT_EQ(saved.take("ViewType").toInt(), 22);
        saved.remove("geometry");
        EXPECT_EQ(saved, c.saved);
    }
}

TEST_F(ComboViewTest, GroupSymbolReachesEveryUnlockedLegAndIsEchoed)
{
    view->setViewParam({{"symbolLeft", "HSIZ6"}, {"symbolRight", "HSIH7"}});
    struct Case
    {
        const char* name;
        bool lockLeft, lockRight;
        const char* symbol;
        QStringList after;
        int echoes;
    };
    // The rows build on each other: each starts with the symbols the one before left behind, so
    // their order matters. In the first, HSIH7 is already in the right leg, and the message is
    // dropped for the unlocked left leg too.
    const Case cases[] = {
        {"a leg's own symbol is ignored", false, false, "HSIH7", {"HSIZ6", "HSIH7"}, 0},
        {"both unlocked", false, false, "HHIZ6", {"HHIZ6", "HHIZ6"}, 2},
        {"left locked", true, false, "MHIZ6", {"HHIZ6", "MHIZ6"}, 1},
        {"both locked", true, true, "MCHZ6", {"HHIZ6", "MHIZ6"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag behind the lock state names the leg, true for left and false for right. Both
        // are set for every row, so no lock carries over.
        view->input()->setSymbolLock(c.lockLeft, true);
        view->input()->setSymbolLock(c.lockRight, false);
        toGroup.clear();
        view->onNotify(QVariant::fromValue(SymbolMsg{QLatin1String(c.symbol), 0}));
        EXPECT_EQ(legs(), c.after);
        // Each leg that took it reports the change back to the group.
        ASSERT_EQ(toGroup.size(), c.echoes);
        // The number of echoes equals the number of legs that changed: two for "both unlocked",
        // one with the left locked, none when both are.
        for (const QVariant& v : toGroup)
            EXPECT_EQ(v.value<SymbolMsg>().symbol, QLatin1String(c.symbol));
    }
}

TEST_F(ComboViewTest, TradeDataCountsOnlyUnderTheViewsKeyWhileShown)
{
    view->setViewParam({{"symbolLeft", "HSIZ6"}, {"symbolRight", "00700"}});
    EXPECT_FALSE(view->isPolling()) << "never shown";
    // The key and the symbol are right here, so being hidden is the only reason to turn the data
    // down.
    view->updateTradeData(view->tradeDataKey(), hkfeFuture(QStringLiteral("HSIZ6")));
    EXPECT_FALSE(view->isLeftReady()) << "a hidden view takes no answer";
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_TRUE(view->isPolling());
    // The symbol fits the left leg, so only the foreign key can keep this answer out.
    view->updateTradeData(QStringLiteral("miniTradingView7"), hkfeFuture(QStringLiteral("HSIZ6")));
    EXPECT_FALSE(view->isLeftReady()) << "another view's answer";
    EXPECT_FALSE(view->input()->leftInput()->isTradeDataReady());
    view->updateTradeData(view->tradeDataKey(), hkfeFuture(QStringLiteral("HSIZ6")));
    EXPECT_TRUE(view->input()->leftInput()->isTradeDataReady());
    // Polling goes on until both legs have their data, and the second answer ends it.
    EXPECT_TRUE(view->isPolling()) << "the right leg still waits";
    view->updateTradeData(view->tradeDataKey(), sehkStock(QStringLiteral("00700")));
    EXPECT_TRUE(view->input()->rightInput()->isTradeDataReady());
    EXPECT_FALSE(view->isPolling());
    view->hide();
    // The new symbol leaves both legs without matching data, which would start the polling again
    // in a shown view.
    view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("HHIZ6"), 0}));
    EXPECT_FALSE(view->isPolling()) << "a hidden view asks for nothing";
}

TEST_F(ComboViewTest, LegOrderTypesFollowTheSecurityClassAndIgnoreTheWheel)
{
    struct Case
    {
        const char* name;
        market_quote::TradeDataItem data;
        QStringList types;
    };
    // Stock and warrant differ only in the class number given to the helper, 1 and 4, and the
    // warrant loses both auction types. The lists are compared with their order.
    const QList<Case> cases = {
        {"SEHK stock", sehkStock(QStringLiteral("00700"), 1), {"ELO", "LO", "MO", "AO", "ALO", "Odd Lot"}},
        {"SEHK warrant", sehkStock(QStringLiteral("12345"), 4), {"ELO", "LO", "MO", "Odd Lot"}},
        {"US stock", usStock(), {"LO", "MO"}},
        {"HKFE future", hkfeFuture(), {"LO", "MO", "AO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleTradeInputView leg;
        leg.setSymbol(c.data.symbol);
        leg.updateTradeData(c.data);
        QStringList types;
        for (int i = 0; i < leg.styleCombo()->count(); ++i)
            types << leg.styleCombo()->itemText(i);
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(leg.getTypeText(), "MO") << "a new class selects MO";
    }

    // A symbol of the same class keeps the list and the user's choice.
    SingleTradeInputView leg;
    leg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&leg));
    leg.setSymbol(QStringLiteral("00700"));
    leg.updateTradeData(sehkStock(QStringLiteral("00700")));
    // ELO is picked because it is not what a new class selects: had the second stock rebuilt the
    // list, the type would be back on MO.
    selectType(&leg, QStringLiteral("ELO"));
    leg.setSymbol(QStringLiteral("00005"));
    leg.updateTradeData(sehkStock(QStringLiteral("00005")));
    EXPECT_EQ(leg.getTypeText(), "ELO");
    // Scrolling over the type combo changes nothing.
    QWheelEvent wheel(QPointF(5, 5), leg.styleCombo()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // One notch downward. ELO is the first entry and LO comes next, so a combo that followed the
    // wheel would have somewhere to move and would end on LO.
    QApplication::sendEvent(leg.styleCombo(), &wheel);
    EXPECT_EQ(leg.getTypeText(), "ELO");
}
