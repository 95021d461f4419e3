// Orders from the Trading and Algo views through the real order gate and
// centre into the sandbox gateway's request log: each order type, BBO's two
// linked requests, the input cleared only when the user's setting asks, and
// the gateway's refusal of an after-hours order from a user without the
// right.
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "AlgoTradeView.h"
#include "CommonComboBox.h"
#include "ExchangeRules.h"
#include "LoginDataManager.h"
#include "MiniAlgoTradeView.h"
#include "MiniTradingView.h"
#include "MiniViewCreators.h"
#include "OrderNoticeRecords.h"
#include "OrderRoadFixture.h"
#include "PositionDisplayRecords.h"
#include "PriceLines.h"
#include "SpreadTableManage.h"
#include "SecurityBaseInfoManage.h"
#include "TradeInputView2.h"
#include "TradeMiniViews.h"

namespace {

const QString kAccount = QStringLiteral("C1001-A");
const QString kSymbol = QStringLiteral("HSIZ6");

// Builds the one security these tests trade, a future with a tick of one, so whole prices such as
// 19990 and 20010 fall on the ladder. Only the last price varies between calls.
market_quote::TradeDataItem tradeData(double last)
{
    market_quote::TradeDataItem d;
    d.symbol = kSymbol;
    d.securityInfo = orderinputtest::hkfeFuture(kSymbol, QStringLiteral("HSI"));
    d.spreadTable = orderinputtest::tickOfOne();
    d.lastPrice = last;
    return d;
}

// QString::number keeps six significant digits, so 19990 is entered as "19990", while a price like
// 1234567 would turn into "1.23457e+06". Keep typed prices within six digits.
void type(SymbolPriceLineView* line, double price)
{
    line->getLineEdit()->setText(QString::number(price));
}

// An empty or unparsable command gives an empty object, whose missing keys read as "" and 0. Plain
// orders can therefore be compared the same way as algo orders.
QJsonObject command(const sandbox::SandboxRequest& r)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.algocommand)).object();
}

// A shown view of the type with the account and HSIZ6, its first trade data
// in (current price 20000).
struct ViewRoadTest : OrderRoadFixture
{
    // Set at construction, so the text is in place before OrderRoadFixture::SetUp runs.
    ViewRoadTest() { entitlement = QStringLiteral("TRADE.HKFE"); }

    // Owned by the fixture and replaced on each open(), so pointers from an earlier open() dangle
    // after the next one.
    std::unique_ptr<MiniCustomView> view;

    void SetUp() override
    {
        OrderRoadFixture::SetUp();
        // Just the security info is taken from the record, so its price of 0 plays no part.
        orderinputtest::storeSecurity(tradeData(0).securityInfo);
        tradeviews::registerMiniViews();
    }
    void TearDown() override
    {
        // The view goes first, so it is not alive while the creators and the process-wide session,
        // security and spread data are emptied below.
        view.reset();
        CMiniViewCreators::clear();
        CSessionInfo::instance()->reset();
        SecurityBaseInfoManage::instance()->clear();
        CSpreadTableManage::instance()->clear();
        // An empty clock replaces a time pinned by a test, which would otherwise carry over into
        // the next one.
        setRulesClock({});
        OrderRoadFixture::TearDown();
    }

    // The view number and the template argument must belong together, since the cast below is
    // unchecked: here 2 goes with miniTradingView and 16 with CMiniAlgoTradeView.
    template <class View>
    View* open(int viewType)
    {
        view.reset(CMiniViewCreators::createView(viewType, nullptr));
        auto* v = static_cast<View*>(view.get());
        v->onUpdateAccountList({kAccount});
        v->setViewParam({{"symbol", kSymbol}, {"account", kAccount}});
        v->show();
        // EXPECT instead of ASSERT, because the ASSERT macros return without a value and this
        // method has to return the view.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(v));
        // The key is asked of the view after the symbol was set, so the price arrives under the
        // key the view itself holds.
        v->updateTradeData(v->tradeDataKey(), tradeData(20000));
        return v;
    }
};

} // namespace

// Runs each case through the same panel: pick the type, fill the lines, click, then compare the
// single request that reached the gateway's log with the expected fields.
TEST_F(ViewRoadTest, TradingViewOrdersReachTheGateway)
{
    auto* v = open<miniTradingView>(2);
    CTradeInputView2* panel = v->panel();
    struct Case
    {
        const char* name;
        int style;
        bool buy;
        double price;      // typed into the price line (LO)
        double trigger;    // typed into the trigger line (trigger orders)
        // Both fields are compared whole, so an extra bit set by the panel fails the case as
        // surely as a missing one.
        uint32_t instruction, instruction1;
        double sentPrice;
        // Compared as text, so key order and spacing count. The trigger case types just the price
        // 20010; the Toler of 2 is filled in by the code under test.
        const char* algocommand;
    };
    const QList<Case> cases = {
        {"LO", CTradeInputView2::LO, true, 19990, 0, 0, 0, 19990, ""},
        {"AO", CTradeInputView2::AO, false, 0, 0, 0x200, 0, 0, ""},
        {"Trigger By Raise", CTradeInputView2::TriggerByRaise, true, 0, 20010, 0, 0x8000000, 0,
         R"({"Mode":0,"StopPrice":20010,"Toler":2,"Type":"SO"})"},
    };
    // Lives across all clicks to collect message box texts. They are emptied per case, so a box is
    // charged to the case that raised it.
    orderinputtest::BoxAnswerer boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.texts.clear();
        // The log grows from case to case, so the count taken before the click marks where this
        // case's requests begin.
        const size_t before = adds().size();
        panel->styleCombo()->setCurrentIndex(panel->styleCombo()->findData(c.style));
        panel->quantityLine()->getLineEdit()->setText("2");
        // Zero means that the line is left untouched, so a case cannot use 0 to type a zero price.
        if (c.price > 0)
            type(panel->priceLine(), c.price);
        if (c.trigger > 0)
            type(panel->triggerLine(), c.trigger);
        (c.buy ? panel->buyButton() : panel->sellButton())->click();
        // Looked at before the wait for the request: if a box stopped the order, its text explains
        // why nothing arrived.
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        const auto got = addsAfter(before, 1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].account, kAccount.toStdString());
        EXPECT_EQ(got[0].symbol, kSymbol.toStdString());
        EXPECT_EQ(got[0].side, c.buy ? 0 : 1);
        EXPECT_EQ(got[0].quantity, 2);
        EXPECT_DOUBLE_EQ(got[0].price, c.sentPrice);
        EXPECT_EQ(got[0].instruction, c.instruction);
        EXPECT_EQ(got[0].instruction1, c.instruction1);
        EXPECT_EQ(got[0].algocommand, c.algocommand);
    }
}

// Sends the same order under both values of setting 23 and compares what is left in the price and
// quantity lines.
TEST_F(ViewRoadTest, InputClearSettingDecidesWhetherASentOrderEmptiesTheLines)
{
    for (int setting : {0, 1}) {
        SCOPED_TRACE(setting ? "InputClear on" : "InputClear off");
        // Stored before open(), so the view built in this turn finds the value already in place.
        CLoginDataManager::instance()->setViewParam(23, setting);
        auto* v = open<miniTradingView>(2);
        CTradeInputView2* panel = v->panel();
        const size_t before = adds().size();
        panel->quantityLine()->getLineEdit()->setText("2");
        type(panel->priceLine(), 19990);
        panel->buyButton()->click();
        ASSERT_EQ(addsAfter(before, 1).size(), 1u);
        // Comparing with the setting checks both directions: with 0 the texts must remain, with 1
        // both must be gone.
        EXPECT_EQ(panel->priceLine()->getPriceText().isEmpty(), setting == 1);
        EXPECT_EQ(panel->quantityLine()->getLineEdit()->text().isEmpty(), setting == 1);
    }
}

TEST_F(ViewRoadTest, AnAfterHoursOrderOfAUserWithoutTheRightIsRefusedByTheGateway)
{
    // The login lacks OE.AHFT; after 16:30 the T+1 box is set by the clock.
    sandbox::GatewayAccount user;
    user.account = kClient;
    user.password = kPassword;
    user.entitlement = "TRADE.HKFE";
    rig.gateway.addAccount(user);
    // Declared before context, so context is destroyed first and cuts the connection while the
    // list it fills still exists.
    QList<STOrderInfo> refusals;
    QObject context;
    QObject::connect(orders.get(), &COrderDataCenter::outOrderErrMsgSignal, &context,
                     [&](uint, const QVariant& info) { refusals << info.value<STOrderInfo>(); });
    // 18:00 lies past the 16:30 limit, and it is set before the view opens so that the panel
    // starts under that time.
    setHongKongTime(QTime(18, 0));
    auto* v = open<miniTradingView>(2);
    v->panel()->quantityLine()->getLineEdit()->setText("1");
    type(v->panel()->priceLine(), 19990);
    v->panel()->buyButton()->click();
    const auto got = addsAfter(0, 1);
    ASSERT_EQ(got.size(), 1u);
    // The request did reach the gateway, with 0x200 in instruction2, so the refusal checked below
    // is not a client-side stop.
    EXPECT_EQ(got[0].instruction2, 0x200u);
    // The refusal arrives some time after the request was logged, hence the wait; the ASSERT also
    // guards the access to the first element.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !refusals.isEmpty(); }));
    EXPECT_EQ(refusals[0].errcode, sandbox::SandboxGateway::kNotEntitled);
    EXPECT_EQ(refusals[0].freetext, "No entitlement for after-hours trading");
}

TEST_F(ViewRoadTest, AlgoViewOrdersReachTheGateway)
{
    auto* v = open<CMiniAlgoTradeView>(16);
    CAlgoTradeView* input = v->input();
    // A long position of 2: the stop orders protect it with a sell.
    UIShowStruct::STPositionInfo row;
    row.account = kAccount;
    row.symbol = kSymbol;
    row.netPosition = QStringLiteral("2");
    v->onUpdatePositionData(row);
    // Confirms that the row matched the view's account and symbol and that its text "2" was read
    // as a number, before the sell cases rely on it.
    ASSERT_EQ(input->position(), 2);

    struct Case
    {
        const char* name;
        int style;
        bool buy;
        // Fills the lines a type needs. It stays empty for AO and MO, and the loop must test it,
        // since calling an empty std::function throws.
        std::function<void()> set;
        const char* type;   // "Type" of the command; empty: none
        size_t requests;    // BBO: entry and attached
        // Price of the first request. For BBO that is the entry's 20000, for OCO the profit price
        // 20100, for SLO its own limit 19989.
        double sentPrice;
    };
    // The prices are placed around the current 20000: the buy stop triggers above it at 20010, the
    // sell stops below it at 19990, and the profit and loss prices 20100 and 19900 enclose it.
    const QList<Case> cases = {
        {"LO", CAlgoTradeView::LO, true, [&] { type(input->priceLine(), 19990); }, "", 1, 19990},
        {"AO", CAlgoTradeView::AO, true, {}, "", 1, 0},
        {"MO", CAlgoTradeView::MO, true, {}, "MO", 1, 0},
        {"SO", CAlgoTradeView::TriggerByRaise, true,
         [&] {
             type(input->triggerLine(), 20010);
             type(input->tolerLine(), 2);
         },
         "SO", 1, 0},
        {"SLO", CAlgoTradeView::SLO, false,
         [&] {
             type(input->triggerLine(), 19990);
             type(input->priceLine(), 19989);
         },
         "SLO", 1, 19989},
        {"TSO", CAlgoTradeView::TSO, false,
         [&] {
             type(input->triggerLine(), 19990);
             type(input->tolerLine(), 2);
             type(input->stepLine(), 20);
         },
         "TSO", 1, 0},
        {"BBO", CAlgoTradeView::BBO, true,
         [&] {
             type(input->priceLine(), 20000);
             type(input->profitLine(), 20100);
             type(input->lossLine(), 19900);
         },
         "BBO", 2, 20000},
        {"OCO", CAlgoTradeView::OCO, false,
         [&] {
             type(input->profitLine(), 20100);
             type(input->lossLine(), 19900);
         },
         "OCO", 1, 20100},
        {"SMO", CAlgoTradeView::SMO, false, [&] { type(input->triggerLine(), 19990); }, "SMO", 1, 0},
    };
    orderinputtest::BoxAnswerer boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.texts.clear();
        const size_t before = adds().size();
        const int index = input->styleCombo()->findData(c.style);
        // findData gives -1 for a type the list lacks; selecting that would clear the choice and
        // blur the cause of the failure.
        ASSERT_GE(index, 0);
        input->styleCombo()->setCurrentIndex(index);
        input->quantityLine()->getLineEdit()->setText("1");
        if (c.set)
            c.set();
        (c.buy ? input->longButton() : input->shortButton())->click();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        const auto got = addsAfter(before, c.requests);
        ASSERT_EQ(got.size(), c.requests);
        EXPECT_EQ(got[0].symbol, kSymbol.toStdString());
        EXPECT_EQ(got[0].side, c.buy ? 0 : 1);
        EXPECT_DOUBLE_EQ(got[0].price, c.sentPrice);
        EXPECT_EQ(command(got[0]).value("Type").toString(), QString::fromLatin1(c.type));
        if (c.requests == 2) {
            // Entry first; the attached one carries the same group.
            EXPECT_EQ(command(got[0]).value("Trigger").toInt(), 1);
            EXPECT_EQ(command(got[1]).value("Trigger").toInt(), 0);
            const QString group = command(got[0]).value("Group").toString();
            // The length is checked before the two groups are compared, because two missing groups
            // would both read as empty and count as equal.
            EXPECT_EQ(group.size(), 34);
            EXPECT_EQ(command(got[1]).value("Group").toString(), group);
        }
    }
}

TEST_F(ViewRoadTest, ABracketWhoseAttachedOrderIsRefusedNamesTheEntryAlreadySent)
{
    // The gate loses its order road once the entry went out: the attached
    // request is refused at its send, after both passed the checks.
    CLoginDataManager::instance()->setViewParam(23, 1);
    auto* v = open<CMiniAlgoTradeView>(16);
    CAlgoTradeView* input = v->input();
    QObject context;
    // The connection is tied to context, so it ends with this test.
    QObject::connect(orders.get(), &COrderDataCenter::inAddOrderSignal, &context,
                     [] { COrderMsgAnalysisManage::instance()->setOrderDataManage(nullptr); });
    orderinputtest::BoxAnswerer boxes;
    input->styleCombo()->setCurrentIndex(input->styleCombo()->findData(CAlgoTradeView::BBO));
    input->quantityLine()->getLineEdit()->setText("1");
    type(input->priceLine(), 20000);
    type(input->profitLine(), 20100);
    type(input->lossLine(), 19900);
    input->longButton()->click();

    const auto got = addsAfter(0, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(command(got[0]).value("Trigger").toInt(), 1) << "the entry went out";
    // Comparing with a list of one text also proves that exactly one box appeared.
    EXPECT_EQ(boxes.texts, QStringList{"Account C1001-A: the order Buy 1 HSIZ6 @ 20000 was sent; the order for "
                                       "HSIZ6 was not sent."});
    // Setting 23 is on here, so the remaining price shows that the partial send itself held back
    // the clearing.
    EXPECT_EQ(input->priceLine()->getPriceText(), "20000") << "no clearing after a partial send";
}
