// One press, one order, counted at the sandbox gateway: a double click, two
// clicks within the double-click time and a held Enter on the send button of
// each trading view (Trading, Algo SLO and BBO, Flash, ComboTrade), with the
// confirmation answered at once (confirmations off) or with the rest of the
// gesture arriving while it is open (confirmations on); and the Flash view's
// hot key pressed twice in a row.
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <functional>
#include <utility>

#include "AlgoTradeView.h"
#include "CommonComboBox.h"
#include "ComboTradeInputView.h"
#include "LightOrderWidget.h"
#include "LoginDataManager.h"
#include "MiniAlgoTradeView.h"
#include "MiniComboTradingView.h"
#include "MiniFlashOrderView.h"
#include "MiniTradingView.h"
#include "MiniViewCreators.h"
#include "OrderRoadFixture.h"
#include "PositionDisplayRecords.h"
#include "PriceLines.h"
#include "QuoteDisplayRecords.h"
#include "SecurityBaseInfoManage.h"
#include "SingleTradeInputView.h"
#include "SpreadTableManage.h"
#include "SubTradeWidget.h"
#include "TestUi.h"
#include "TradeInputView2.h"
#include "TradeMiniViews.h"

namespace {

// Each opener below hands this account to the view first in its account list and then as the
// selected one, so the selected account is already in the list when it is set.
const QString kAccount = QStringLiteral("C1001-A");
const QString kSymbol = QStringLiteral("HSIZ6");
// The right leg of the combination. Its security is stored in SetUp beside the first one, because
// the combination view is given trade data for both.
const QString kSecond = QStringLiteral("HSIM7");

// One level per side around the last price: bid 20000, last 20001, ask 20002. The limit and
// trigger prices typed below are whole numbers, to suit this spread table.
market_quote::TradeDataItem future(const QString& symbol)
{
    market_quote::TradeDataItem d;
    d.symbol = symbol;
    d.securityInfo = orderinputtest::hkfeFuture(symbol, QStringLiteral("HSI"));
    d.spreadTable = orderinputtest::tickOfOne();
    d.lastPrice = 20001;
    d.levelQuot.bidLevels.append({20000, 5, 1});
    d.levelQuot.askLevels.append({20002, 7, 1});
    return d;
}

// Repeats the book of future() as display text. The Flash view is fed both records, so the prices
// here and there must stay the same: the hot key test expects the ask, 20002.
QuotationDisplayData quote(const QString& symbol)
{
    QuotationDisplayData r;
    r.symbol = r.quoteSymbol = symbol;
    r.exchange = QStringLiteral("HKFE");
    r.securityType = 2;
    r.bidLevels.append({QStringLiteral("20000"), QStringLiteral("5"), QStringLiteral("(1)")});
    r.askLevels.append({QStringLiteral("20002"), QStringLiteral("7"), QStringLiteral("(1)")});
    return r;
}

// Sets the text from code, so QLineEdit emits textChanged but not textEdited and no key event
// reaches the line.
void typeInto(SymbolPriceLineView* line, const char* text)
{
    line->getLineEdit()->setText(QString::fromLatin1(text));
}

// Answers every question yes; runs `during` inside the first order
// confirmation (single 1, combination 15), as events run under an open box.
struct Questions : KyMsgNotification::IUiMsgNotification
{
    // Counts types 1 and 15; a question of another type is answered yes without being counted. The
    // send button test sets it to 0 before the first press.
    int confirmations = 0;
    std::function<void()> during;
    bool notify(int type, const QString&, const QVariant&) override
    {
        if (type == 1 || type == 15) {
            ++confirmations;
            // The function is taken out before it runs, so a second confirmation raised from
            // inside it cannot start it again. That second one would still raise the count to 2
            // and fail the test.
            if (auto run = std::exchange(during, nullptr))
                run();
        }
        return true;
    }
};

// The static openers build one view at a time into the holder and return what to press. The tests
// then press it and compare the gateway's add requests, through adds() and addsAfter() of the base
// fixture, with the number from before the press.
struct OrderPressRoadTest : OrderRoadFixture
{
    std::unique_ptr<MiniCustomView> holder;
    Questions questions;
    // Setting 23 (clear the inputs after an order) off: a press after the
    // double-click time finds the lines as the first one did.
    int savedClearInputs = 0;

    // The order matters: the old setting is read before it is overwritten, and the securities,
    // view creators, bridges and notifier are all in place before a test creates its first view.
    void SetUp() override
    {
        OrderRoadFixture::SetUp();
        savedClearInputs = CLoginDataManager::instance()->getViewParam(23);
        CLoginDataManager::instance()->setViewParam(23, 0);
        orderinputtest::storeSecurity(future(kSymbol).securityInfo);
        orderinputtest::storeSecurity(future(kSecond).securityInfo);
        tradeviews::registerMiniViews();
        // The pointer is borrowed from the base fixture, so TearDown puts empty bridges back
        // before the base class is torn down.
        CSubTradeWidget::setBridges({nullptr, manage.get(), nullptr});
        // The views take the notifier they are made with.
        COrderMsgAnalysisManage::instance()->setNotifier(&questions);
    }
    // The view goes first, while the setting, bridges and creators it was made with still exist;
    // the base fixture goes last.
    void TearDown() override
    {
        holder.reset();
        CLoginDataManager::instance()->setViewParam(23, savedClearInputs);
        CSubTradeWidget::setBridges({});
        CMiniViewCreators::clear();
        orderinputtest::resetPageState();
        OrderRoadFixture::TearDown();
    }

    // The new view is made before reset() deletes the previous one, so two exist for a moment. The
    // cast is unchecked: the type number and View must belong together, as 22 and
    // MiniComboTradingView do.
    template <class View>
    View* create(int type)
    {
        holder.reset(CMiniViewCreators::createView(type, nullptr));
        return static_cast<View*>(holder.get());
    }
    // A window that is not exposed in time is recorded as a failure, but the opener goes on. The
    // openers call this after the symbol is set and before trade data is fed.
    void show()
    {
        holder->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(holder.get()));
    }

    // Each view shown on the account and HSIZ6 with its lines filled: the
    // send button, and the requests one press of it sends.
    struct Input
    {
        const char* name;
        // Takes the fixture as an argument because the openers are static functions, which lets
        // the table hold plain function pointers.
        std::function<QWidget*(OrderPressRoadTest&)> open;
        // Not the number of presses: one press of the bracket or of the combination is expected to
        // send 2 requests, the others 1.
        size_t requests;
    };

    static QWidget* tradingView(OrderPressRoadTest& t)
    {
        auto* v = t.create<miniTradingView>(miniTradingView::kViewType);
        v->onUpdateAccountList({kAccount});
        v->setViewParam({{"symbol", kSymbol}, {"account", kAccount}});
        t.show();
        v->updateTradeData(v->tradeDataKey(), future(kSymbol));
        CTradeInputView2* panel = v->panel();
        // Looks the type up by its item data, so the test does not depend on its position in the
        // list.
        panel->styleCombo()->setCurrentIndex(panel->styleCombo()->findData(CTradeInputView2::LO));
        panel->quantityLine()->getLineEdit()->setText("2");
        typeInto(panel->priceLine(), "19990");
        return panel->buyButton();
    }

    // The part shared by both algo orders. It leaves the price lines to the caller, since they
    // differ by style.
    static CAlgoTradeView* algoView(OrderPressRoadTest& t, int style)
    {
        auto* v = t.create<CMiniAlgoTradeView>(CMiniAlgoTradeView::kViewType);
        v->onUpdateAccountList({kAccount});
        v->setViewParam({{"symbol", kSymbol}, {"account", kAccount}});
        t.show();
        v->updateTradeData(v->tradeDataKey(), future(kSymbol));
        // A long position the stop order protects.
        UIShowStruct::STPositionInfo row;
        row.account = kAccount;
        row.symbol = kSymbol;
        // A net position of 2 covers the quantity of 1 typed below, so the stop order sells less
        // than is held.
        row.netPosition = QStringLiteral("2");
        v->onUpdatePositionData(row);
        CAlgoTradeView* input = v->input();
        input->styleCombo()->setCurrentIndex(input->styleCombo()->findData(style));
        input->quantityLine()->getLineEdit()->setText("1");
        return input;
    }

    // The trigger 19990 lies below the last price 20001, and the limit 19989 one below the
    // trigger, as fits a stop that sells on a fall.
    static QWidget* algoStopLimit(OrderPressRoadTest& t)
    {
        CAlgoTradeView* input = algoView(t, CAlgoTradeView::SLO);
        typeInto(input->triggerLine(), "19990");
        typeInto(input->priceLine(), "19989");
        return input->shortButton();
    }

    // Entry 20000 with the profit price 100 above and the loss price 100 below, the order a long
    // bracket needs.
    static QWidget* algoBracket(OrderPressRoadTest& t)
    {
        CAlgoTradeView* input = algoView(t, CAlgoTradeView::BBO);
        typeInto(input->priceLine(), "20000");
        typeInto(input->profitLine(), "20100");
        typeInto(input->lossLine(), "19900");
        return input->longButton();
    }

    // Here the account list and trade data go to the inner panel, keyed by its viewId(), while the
    // symbol and quotation go to the view itself. No price is typed, just the quantity.
    static QWidget* flashView(OrderPressRoadTest& t)
    {
        auto* v = t.create<miniFlashOrderView>(miniFlashOrderView::kViewType);
        CSubTradeWidget* panel = v->panel();
        panel->onUpdateAccountList({kAccount});
        v->setViewParam({{"symbol", kSymbol}, {"account", kAccount}});
        panel->onBtnLightClickedSlot();
        t.show();
        panel->updateTradeData(panel->viewId(), future(kSymbol));
        v->updateQuotationData(quote(kSymbol));
        panel->lightPage()->quantityLine()->getLineEdit()->setText("1");
        return panel->lightPage()->hitBuyButton();
    }

    static QWidget* comboView(OrderPressRoadTest& t)
    {
        auto* v = t.create<MiniComboTradingView>(22);
        v->onUpdateAccountList({kAccount});
        v->setViewParam({{"symbolLeft", kSymbol}, {"symbolRight", kSecond}, {"account", kAccount}});
        t.show();
        // Both legs' data come in under the same key, one call per symbol, so the view has to tell
        // them apart by the symbol in the record.
        v->updateTradeData(v->tradeDataKey(), future(kSymbol));
        v->updateTradeData(v->tradeDataKey(), future(kSecond));
        for (SingleTradeInputView* leg : {v->input()->leftInput(), v->input()->rightInput()}) {
            // Chosen by text, unlike the other openers. If the text were missing, findText would
            // give -1 and the box would be left with no selection.
            leg->styleCombo()->setCurrentIndex(leg->styleCombo()->findText(QStringLiteral("LO")));
            leg->quantityLine()->getLineEdit()->setText("1");
            leg->priceLine()->getLineEdit()->setText("20000");
        }
        return v->input()->submitButton();
    }
};

} // namespace

// Builds a new view for each mix of button, gesture and confirmation timing, so nothing a view
// remembers about an earlier press reaches the next round.
TEST_F(OrderPressRoadTest, ARepeatedPressOfASendButtonSendsOneOrder)
{
    const QList<Input> inputs = {
        {"Trading view Buy", &tradingView, 1},
        {"Algo view SLO Sell", &algoStopLimit, 1},
        {"Algo view BBO Buy", &algoBracket, 2},
        {"Flash view Hit Buy", &flashView, 1},
        {"ComboTrade Submit", &comboView, 2},
    };
    for (const Input& input : inputs) {
        for (const testui::RepeatedPress& press : testui::repeatedPresses()) {
            for (bool confirmationOpen : {false, true}) {
                SCOPED_TRACE(std::string(input.name) + ", " + press.name +
                             (confirmationOpen ? ", confirmation open" : ", confirmation answered at once"));
                QWidget* button = input.open(*this);
                ASSERT_TRUE(button && button->isEnabled());
                // Taken after the view is open and before the press, so requests of earlier rounds
                // are left out of the count.
                const size_t before = adds().size();
                questions.confirmations = 0;
                // Keeps the open-confirmation rounds from passing emptily: there the rest of the
                // gesture runs from inside the confirmation, and if none were asked it would not
                // run at all.
                bool restRan = false;
                auto rest = [&] {
                    restRan = true;
                    press.rest(button);
                };
                orderinputtest::BoxAnswerer boxes;
                {
                    // Far longer than a round should take, so a slow machine cannot push the
                    // second press out of the double-click time.
                    testui::DoubleClickIntervalScope interval(60000);
                    if (confirmationOpen)
                        questions.during = rest;
                    press.first(button);
                    if (!confirmationOpen)
                        rest();
                }
                // The stored function refers to locals of this round, so it must not outlive them
                // if no confirmation used it up.
                questions.during = nullptr;
                EXPECT_TRUE(restRan) << "no confirmation was asked";
                EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
                EXPECT_EQ(questions.confirmations, 1);
                // For the bracket this means 2 requests from 1 confirmation; a repeated press that
                // got through would make it 4.
                EXPECT_EQ(addsAfter(before, input.requests).size(), input.requests);
            }
        }
    }
}

// Calls the hot key handler directly, with no key event. The second call comes either from inside
// the first one's confirmation or right after the first has returned.
TEST_F(OrderPressRoadTest, AFlashHotKeyPressedTwiceInADoubleClickTimeSendsOneOrder)
{
    for (bool confirmationOpen : {false, true}) {
        SCOPED_TRACE(confirmationOpen ? "second key under the confirmation" : "second key after the order");
        // Opened for its set-up; the returned button is not needed.
        flashView(*this);
        auto* view = static_cast<miniFlashOrderView*>(holder.get());
        const size_t before = adds().size();
        orderinputtest::BoxAnswerer boxes;
        {
            testui::DoubleClickIntervalScope interval(60000);
            if (confirmationOpen)
                questions.during = [&] { view->onHotkeyTrigger(7); };
            view->onHotkeyTrigger(7);
            if (!confirmationOpen)
                view->onHotkeyTrigger(7);
        }
        questions.during = nullptr;
        const auto got = addsAfter(before, 1);
        ASSERT_EQ(got.size(), 1u);
        // The ask of the book fed by flashView(): no price was typed, so the key took 20002 from
        // the market data.
        EXPECT_DOUBLE_EQ(got[0].price, 20002);
        // Once the double-click time is over the key sends again.
        view->onHotkeyTrigger(7);
        // The count still starts at the first baseline: one order from the first key and one from
        // this last key make 2, with nothing from the second.
        EXPECT_EQ(addsAfter(before, 2).size(), 2u);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
    }
}
