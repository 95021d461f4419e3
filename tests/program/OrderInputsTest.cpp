// Every order input of the running program against the sandbox gateway:
// each press kind (a click, a real double click, two presses within the
// double-click time, a held Enter) on each send button sends the requests
// of one press, with the confirmations on (one question, accepted) and off;
// each request carries the side, price, quantity, account and contract the
// screen showed, and the fills move the nets the sandbox books. Through the
// X server (platform "xcb"), a real double click on each send button with
// its question placed so that its OK lies under the pointer: the second
// click answers nothing, a later click does.
#include "ProgramRig.h"

#include "AccountLineView.h"
#include "AlgoTradeView.h"
#include "BuySellWidget.h"
#include "CandlestickChartWidget.h"
#include "ChartPage.h"
#include "CheckBox.h"
#include "CommonMessageBox.h"
#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "CurrentOrderViewB.h"
#include "Gridorderview.h"
#include "ComboTradeInputView.h"
#include "Ccustomtradelist.h"
#include "LevelQuoteViewC.h"
#include "DrawTradingTradeWidget.h"
#include "EntryOrderWidget.h"
#include "LightOrderWidget.h"
#include "MiniAlgoTradeView.h"
#include "MiniChartTradeView.h"
#include "MiniComboTradingView.h"
#include "MiniCustomView.h"
#include "MiniFlashOrderView.h"
#include "MiniOneClickTradeView.h"
#include "MiniPositionView.h"
#include "MiniTradingView.h"
#include "NavigateBar.h"
#include "NormalOrderWidget.h"
#include "OneClickTradeInputView.h"
#include "OrderConversion.h"
#include "OrderModel.h"
#include "OrderView.h"
#include "PositionViewA.h"
#include "PriceLines.h"
#include "QuoteService.h"
#include "SingleTradeInputView.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"
#include "TradeBaseWidget.h"
#include "TradeConfirmDialog.h"
#include "TradeInputView2.h"
#include "TestUi.h"
#include "UpQuoteMainPage.h"
#include "WexoClientMainWindow.h"
#include "XInput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace programtest;

namespace {

// One request a press must send, read from the screen just before it.
struct Sent
{
    int side = 0;
    double price = 0;  // below 0: a price the screen does not show (Close All's)
    double quantity = 0;
    QString symbol;
    bool fills = true;  // a stop, an OCO or a bracket's attached order works on
};

struct Expected
{
    QString account;
    QList<Sent> orders;
};

// Moves each question of the order road, as it shows, so that its OK lies
// at a point of the screen (where the pointer stands).
class QuestionAtPoint : public QObject
{
public:
    explicit QuestionAtPoint(QPoint at) : m_at(at) { qApp->installEventFilter(this); }
    ~QuestionAtPoint() override { qApp->removeEventFilter(this); }
    QPointer<QWidget> question;  // the first one shown
    QPointer<QPushButton> ok;


protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !w || !w->isWindow() || question
            || !(qobject_cast<CTradeConfirmDialog*>(w) || qobject_cast<CComboTradeConfirmDialog*>(w)
                 || qobject_cast<CommonMessageBox*>(w)))
            return false;
        // Laid out and placed by now, not yet on the screen.
        if (QPushButton* button = okButtonOf(w)) {
            w->move(w->pos() + m_at - button->mapToGlobal(button->rect().center()));
            question = w;
            ok = button;
        }
        return false;
    }

private:
    QPoint m_at;
};

// An order input of the program: how it is opened and filled in, its send
// button and what one press of it must send.
class OrderInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(mainWindow(), nullptr);
        answers().reset();
        contract = futureContract(QStringLiteral("HSI"));
        ASSERT_FALSE(contract.isEmpty()) << "no HSI month contract in the product master";
    }
    void TearDown() override
    {
        answers().reset();
        setConfirmations(true);
        for (const QPointer<MiniCustomView>& view : views)
            closeView(view);
    }

    // Opens and fills in the input; true once it can send.
    virtual bool prepare() = 0;
    // Why the input cannot be had in this run at all (empty: it can).
    virtual QString unavailable() const { return QString(); }
    virtual QWidget* sendButton() = 0;
    // Where the press lands on the send button (its centre when null).
    virtual QPoint pressPoint() { return QPoint(); }
    virtual Expected expected() = 0;
    // The quantity line the user types into (none for Close All).
    virtual QLineEdit* quantityEdit() { return nullptr; }
    // Runs before each press, under the press's confirmation setting.
    virtual bool beforePress(bool confirm)
    {
        Q_UNUSED(confirm);
        return true;
    }

    // The press, with the confirmations on and off: the requests of one
    // press, as the screen showed them, one question when they are on, and
    // their fills in the sandbox's nets.
    void checkPress(Press how)
    {
        ASSERT_TRUE(prepare()) << "the input did not become ready";
        for (bool confirm : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1, confirmations %2").arg(pressName(how), confirm ? "on" : "off")
                             .toStdString());
            setConfirmations(confirm);
            ASSERT_TRUE(beforePress(confirm));
            answers().reset();
            QWidget* button = sendButton();
            ASSERT_TRUE(button && button->isEnabled());
            const Book before = sandbox().book();
            ASSERT_TRUE(before.complete);
            const int from = sandbox().requests().size();
            // Read from the screen with no event between it and the press.
            const QPoint at = pressPoint();
            const Expected e = expected();
            press(button, how, at);
            const QList<GatewayRequest> got = requestsAfter(from, e.orders.size());
            ASSERT_EQ(got.size(), e.orders.size()) << describe(got);
            QMap<QString, double> moves;
            for (int i = 0; i < got.size(); ++i) {
                const GatewayRequest& r = got.at(i);
                const Sent& s = e.orders.at(i);
                SCOPED_TRACE(r.line.toStdString());
                EXPECT_EQ(r.type, "add");
                EXPECT_EQ(r.side, s.side);
                if (s.price >= 0)
                    EXPECT_DOUBLE_EQ(r.price, s.price);
                else
                    EXPECT_GT(r.price, 0);
                EXPECT_DOUBLE_EQ(r.quantity, s.quantity);
                EXPECT_EQ(r.account, e.account);
                EXPECT_EQ(r.symbol, s.symbol);
                EXPECT_NE(r.order, "-") << "refused";
                if (s.fills)
                    moves[s.symbol] += s.side == 0 ? s.quantity : -s.quantity;
            }
            EXPECT_EQ(answers().confirmations(), confirm ? 1 : 0) << describe(got);
            // Filled at once: each net moves by its orders.
            for (auto m = moves.cbegin(); m != moves.cend(); ++m) {
                const double wanted = before.net(e.account, m.key()) + m.value();
                double net = 0;
                EXPECT_TRUE(testsupport::waitUntil([&] {
                    net = sandbox().book().net(e.account, m.key());
                    return net == wanted;
                }, 5000)) << m.key().toStdString() << " net " << net << ", wanted " << wanted;
            }
        }
    }

    // Confirmations on, a real double click through the X server on the send
    // button, the question its first click opens placed so that its OK lies
    // under the pointer: the second click lands on OK and answers nothing
    // (the question stays, nothing is sent); a click on OK after it sends
    // the requests of one press. With `other`, the second click goes to that
    // button right after (another order of its own), the question's OK
    // placed under it. With `enter`, the trader's Return answers it instead
    // of the later click.
    void checkDoubleClickOnQuestion(QWidget* other = nullptr, bool enter = false)
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the xcb platform";
        xinput::Device device;
        ASSERT_TRUE(device.ok()) << "no XTEST on this server";
        const bool ready = prepare();
        if (!ready && !unavailable().isEmpty())
            GTEST_SKIP() << unavailable().toStdString();
        ASSERT_TRUE(ready) << "the input did not become ready";
        setConfirmations(true);
        ASSERT_TRUE(beforePress(true));
        answers().reset();
        QWidget* button = sendButton();
        ASSERT_TRUE(button && button->isEnabled());
        QWidget* window = button->window();
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        const QPoint local = pressPoint();
        const QPoint pointer = button->mapToGlobal(local.isNull() ? button->rect().center() : local);
        ASSERT_TRUE(button->isVisible() && QGuiApplication::primaryScreen()->geometry().contains(pointer));
        const QPoint second = other ? other->mapToGlobal(other->rect().center()) : pointer;
        // Wide enough that the second click, sent once the question is on
        // the screen, comes within it on a busy machine.
        constexpr int kDoubleClickMs = 1500;
        testui::DoubleClickIntervalScope interval(kDoubleClickMs);
        QuestionAtPoint placed(second);
        const int from = sandbox().requests().size();
        const Expected e = expected();
        // What happened while the question was open (its own loop runs the
        // rest of the double click; the rig answers any later question).
        bool asked = false;
        bool finished = false;
        bool underPointer = false;
        bool openAfterSecond = false;
        int sentWhileOpen = -1;
        bool answered = false;
        answers().during = [&](QWidget* question) {
            if (asked || question != placed.question)
                return;
            asked = true;
            const QPointer<QWidget> q(question);
            if (!QTest::qWaitForWindowExposed(q->windowHandle())) {
                finished = true;
                return;
            }
            const QPoint okAt = placed.ok->mapToGlobal(placed.ok->rect().center());
            underPointer = (okAt - second).manhattanLength() <= 2;
            // The double click's second click, or the other button's.
            device.clickAt(second);
            testsupport::waitUntil(
                [&] { return !q || !q->isVisible() || sandbox().requests().size() > from; }, kDoubleClickMs + 500);
            openAfterSecond = q && q->isVisible();
            sentWhileOpen = int(sandbox().requests().size()) - from;
            // A click of its own on OK, or a press of Return, answers it.
            if (enter)
                device.tapKey(Qt::Key_Return);
            else
                device.clickAt(second);
            answered = testsupport::waitUntil([&] { return !q || !q->isVisible(); });
            finished = true;
        };
        device.clickAt(pointer);
        testsupport::waitUntil([&] { return finished; });
        answers().during = {};
        ASSERT_TRUE(asked) << "no question; " << describe(sandbox().requests().mid(from));
        EXPECT_TRUE(underPointer) << "OK was not under the pointer";
        EXPECT_TRUE(openAfterSecond) << "the second click answered the question";
        EXPECT_EQ(sentWhileOpen, 0) << "sent before the question was answered";
        ASSERT_TRUE(answered) << "a later click or key did not answer the question";
        const QList<GatewayRequest> got = requestsAfter(from, e.orders.size());
        ASSERT_EQ(got.size(), e.orders.size()) << describe(got);
        for (int i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(got.at(i).line.toStdString());
            EXPECT_EQ(got.at(i).side, e.orders.at(i).side);
            EXPECT_DOUBLE_EQ(got.at(i).quantity, e.orders.at(i).quantity);
            EXPECT_EQ(got.at(i).symbol, e.orders.at(i).symbol);
        }
    }

    // A quantity of 0, or none, is refused with the input's own text and
    // nothing is sent.
    void checkQuantityRefused()
    {
        ASSERT_TRUE(prepare()) << "the input did not become ready";
        setConfirmations(false);
        ASSERT_TRUE(beforePress(false));
        for (const char* typed : {"0", ""}) {
            SCOPED_TRACE(std::string("quantity \"") + typed + "\"");
            answers().reset();
            QLineEdit* quantity = quantityEdit();
            ASSERT_NE(quantity, nullptr);
            // Typed over what the line holds.
            quantity->setFocus(Qt::MouseFocusReason);
            quantity->selectAll();
            QTest::keyClick(quantity, Qt::Key_Backspace);
            QTest::keyClicks(quantity, QString::fromLatin1(typed));
            const int from = sandbox().requests().size();
            press(sendButton(), Press::Click, pressPoint());
            const QList<GatewayRequest> got = requestsAfter(from, 0);
            EXPECT_TRUE(got.isEmpty()) << describe(got);
            EXPECT_FALSE(answers().seen.isEmpty()) << "no refusal shown";
        }
    }

    // A view of the kind from the palette, on the contract.
    template <class View>
    View* open(int viewType)
    {
        auto* view = qobject_cast<View*>(openView(viewType));
        if (!view)
            return nullptr;
        views << view;
        chooseSymbol(contract);
        return view;
    }

    bool ensurePosition(bool confirm) { return ensureColumnPosition(contract, confirm); }

    QString contract;
    QList<QPointer<MiniCustomView>> views;
};

// ---------------------------------------------- the quote page's column ----

class QuoteColumnFlashTest : public OrderInputTest
{
protected:
    bool prepare() override
    {
        if (!showColumn(contract))
            return false;
        columnPanel()->lightPageButton()->click();
        columnPanel()->lightPage()->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
        // Hit Buy shows the best offer once the quote is in.
        return testsupport::waitUntil([&] { return buttonPrice(hitBuy()) > 0; });
    }
    QPushButton* hitBuy() { return columnPanel()->lightPage()->hitBuyButton(); }
    QLineEdit* quantityEdit() override { return columnPanel()->lightPage()->quantityLine()->getLineEdit(); }
    QWidget* sendButton() override { return hitBuy(); }
    Expected expected() override
    {
        return {columnPanel()->getCurAccount(), {{0, buttonPrice(hitBuy()), 1, contract}}};
    }
};

TEST_F(QuoteColumnFlashTest, HitBuyClick) { checkPress(Press::Click); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(QuoteColumnFlashTest, HitBuyDoubleClick) { checkPress(Press::DoubleClick); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(QuoteColumnFlashTest, HitBuyTwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(QuoteColumnFlashTest, HitBuyHeldEnter) { checkPress(Press::HeldEnter); }
TEST_F(QuoteColumnFlashTest, QuantityZeroIsRefused) { checkQuantityRefused(); }
TEST_F(QuoteColumnFlashTest, HitBuyDoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }

// An order on a continuous symbol ("HSImain") goes out on the month
// contract it stands for, or is refused with a text; never on the alias.
class QuoteColumnMainContractTest : public QuoteColumnFlashTest
{
protected:
    void SetUp() override
    {
        QuoteColumnFlashTest::SetUp();
        contract = QStringLiteral("HSImain");
    }
};

TEST_F(QuoteColumnMainContractTest, HitBuyGoesOutOnTheContractItStandsFor)
{
    ASSERT_TRUE(prepare());
    setConfirmations(false);
    const int from = sandbox().requests().size();
    press(hitBuy(), Press::Click);
    const QList<GatewayRequest> got = requestsAfter(from, 1);
    if (got.isEmpty()) {
        EXPECT_FALSE(answers().seen.isEmpty()) << "refused without a word";
        return;
    }
    ASSERT_EQ(got.size(), 1) << describe(got);
    static const QRegularExpression month(QStringLiteral("^HSI[FGHJKMNQUVXZ]\\d$"));
    EXPECT_TRUE(month.match(got[0].symbol).hasMatch()) << got[0].line.toStdString();
}

class QuoteColumnNormalTest : public OrderInputTest
{
protected:
    bool prepare() override
    {
        if (!showColumn(contract))
            return false;
        columnPanel()->normalPageButton()->click();
        CNormalOrderWidget* page = columnPanel()->normalPage();
        if (!testsupport::waitUntil([&] { return buttonPrice(page->sell1Button()) > 0; }))
            return false;
        page->orderPriceLine()->getLineEdit()->setText(QString::number(buttonPrice(page->sell1Button())));
        page->quantityLine()->getLineEdit()->setText(QStringLiteral("2"));
        return page->orderPriceLine()->getPrice() > 0;
    }
    QLineEdit* quantityEdit() override { return columnPanel()->normalPage()->quantityLine()->getLineEdit(); }
    QWidget* sendButton() override { return columnPanel()->normalPage()->longButton(); }
    Expected expected() override
    {
        return {columnPanel()->getCurAccount(),
                {{0, columnPanel()->normalPage()->orderPriceLine()->getPrice(), 2, contract}}};
    }
};

TEST_F(QuoteColumnNormalTest, LongClick) { checkPress(Press::Click); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(QuoteColumnNormalTest, LongDoubleClick) { checkPress(Press::DoubleClick); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(QuoteColumnNormalTest, LongTwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(QuoteColumnNormalTest, LongHeldEnter) { checkPress(Press::HeldEnter); }
TEST_F(QuoteColumnNormalTest, QuantityZeroIsRefused) { checkQuantityRefused(); }
TEST_F(QuoteColumnNormalTest, LongDoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }

// Close All and Reverse of the column's order panel: one request for the
// whole position the panel shows, which is the net the sandbox books. The
// two buttons take no focus, so no Enter reaches them.
class QuoteColumnPositionTest : public OrderInputTest
{
protected:
    virtual bool reverses() const = 0;
    bool prepare() override { return showColumn(contract); }
    bool beforePress(bool confirm) override { return ensurePosition(confirm); }
    QWidget* sendButton() override
    {
        return reverses() ? columnPanel()->reverseButton() : columnPanel()->closeAllButton();
    }
    Expected expected() override
    {
        const double net = columnPanel()->netPosition();
        return {columnPanel()->getCurAccount(),
                {{net > 0 ? 1 : 0, -1, std::abs(net) * (reverses() ? 2 : 1), contract}}};
    }
};

class QuoteColumnCloseAllTest : public QuoteColumnPositionTest
{
protected:
    bool reverses() const override { return false; }
};

TEST_F(QuoteColumnCloseAllTest, CloseAllClick) { checkPress(Press::Click); }
TEST_F(QuoteColumnCloseAllTest, CloseAllDoubleClick) { checkPress(Press::DoubleClick); }
TEST_F(QuoteColumnCloseAllTest, CloseAllTwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(QuoteColumnCloseAllTest, CloseAllDoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }
// Reverse clicked right after Close All, where Close All's question opened.
TEST_F(QuoteColumnCloseAllTest, ReverseRightAfterOnItsQuestionX11)
{
    checkDoubleClickOnQuestion(columnPanel()->reverseButton());
}

class QuoteColumnReverseTest : public QuoteColumnPositionTest
{
protected:
    bool reverses() const override { return true; }
};

TEST_F(QuoteColumnReverseTest, ReverseClick) { checkPress(Press::Click); }
TEST_F(QuoteColumnReverseTest, ReverseDoubleClick) { checkPress(Press::DoubleClick); }
TEST_F(QuoteColumnReverseTest, ReverseTwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(QuoteColumnReverseTest, ReverseDoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }

// ----------------------------------------------------- the Trading view ----

class TradingViewTest : public OrderInputTest
{
protected:
    bool prepare() override
    {
        const double last = lastPrice(contract);
        m_view = open<miniTradingView>(miniTradingView::kViewType);
        if (!m_view || last <= 0)
            return false;
        CTradeInputView2* input = m_view->panel();
        if (!testsupport::waitUntil([&] { return input->getSymbol() == contract && input->isTradeDataReady(); }))
            return false;
        input->styleCombo()->setCurrentIndex(input->styleCombo()->findData(CTradeInputView2::LO));
        input->priceLine()->getLineEdit()->setText(QString::number(last));
        input->quantityLine()->getLineEdit()->setText(QStringLiteral("3"));
        return input->priceLine()->getPrice() == last;
    }
    QLineEdit* quantityEdit() override { return m_view->panel()->quantityLine()->getLineEdit(); }
    QWidget* sendButton() override { return m_view->panel()->sellButton(); }
    Expected expected() override
    {
        CTradeInputView2* input = m_view->panel();
        return {input->getAccount(), {{1, input->priceLine()->getPrice(), 3, contract}}};
    }
    QPointer<miniTradingView> m_view;
};

TEST_F(TradingViewTest, SellClick) { checkPress(Press::Click); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(TradingViewTest, SellDoubleClick) { checkPress(Press::DoubleClick); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(TradingViewTest, SellTwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(TradingViewTest, SellHeldEnter) { checkPress(Press::HeldEnter); }
TEST_F(TradingViewTest, QuantityZeroIsRefused) { checkQuantityRefused(); }
TEST_F(TradingViewTest, SellDoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }

// ------------------------------------------------------- the Flash view ----

class FlashViewTest : public OrderInputTest
{
protected:
    bool prepare() override
    {
        m_view = open<miniFlashOrderView>(miniFlashOrderView::kViewType);
        if (!m_view)
            return false;
        CSubTradeWidget* panel = m_view->panel();
        if (!testsupport::waitUntil([&] { return panel->getCurSymbol() == contract && panel->hasMarketInfo(); }))
            return false;
        panel->lightPageButton()->click();
        panel->lightPage()->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
        return testsupport::waitUntil([&] { return buttonPrice(hitSell()) > 0; });
    }
    QPushButton* hitSell() { return m_view->panel()->lightPage()->hitSellButton(); }
    QLineEdit* quantityEdit() override { return m_view->panel()->lightPage()->quantityLine()->getLineEdit(); }
    QWidget* sendButton() override { return hitSell(); }
    Expected expected() override
    {
        return {m_view->panel()->getCurAccount(), {{1, buttonPrice(hitSell()), 1, contract}}};
    }
    QPointer<miniFlashOrderView> m_view;
};

TEST_F(FlashViewTest, HitSellClick) { checkPress(Press::Click); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(FlashViewTest, HitSellDoubleClick) { checkPress(Press::DoubleClick); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(FlashViewTest, HitSellTwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(FlashViewTest, HitSellHeldEnter) { checkPress(Press::HeldEnter); }
TEST_F(FlashViewTest, QuantityZeroIsRefused) { checkQuantityRefused(); }
TEST_F(FlashViewTest, HitSellDoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }

// -------------------------------------------------------- the Algo view ----

// The Algo view in one of its styles, one lot; the style's lines are set
// around the last price.
class AlgoViewTest : public OrderInputTest
{
protected:
    virtual int style() const = 0;
    virtual bool buys() const = 0;
    // The style's lines around the last price.
    virtual void fillLines(CAlgoTradeView* input, double last) = 0;
    // The requests of one press, around the last price.
    virtual QList<Sent> sent(double last) const = 0;

    bool prepare() override
    {
        m_last = lastPrice(contract);
        m_view = open<CMiniAlgoTradeView>(CMiniAlgoTradeView::kViewType);
        if (!m_view || m_last <= 0)
            return false;
        CAlgoTradeView* in = input();
        if (!testsupport::waitUntil([&] { return in->getSymbol() == contract && in->isTradeDataReady(); }))
            return false;
        const int index = in->styleCombo()->findData(style());
        if (index < 0)
            return false;
        in->styleCombo()->setCurrentIndex(index);
        in->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
        fillLines(in, m_last);
        return true;
    }
    CAlgoTradeView* input() const { return m_view->input(); }
    QLineEdit* quantityEdit() override { return input()->quantityLine()->getLineEdit(); }
    QWidget* sendButton() override { return buys() ? input()->longButton() : input()->shortButton(); }
    Expected expected() override { return {input()->getAccount(), sent(m_last)}; }
    static void type(SymbolPriceLineView* line, double price)
    {
        line->getLineEdit()->setText(QString::number(price));
    }

    QPointer<CMiniAlgoTradeView> m_view;
    double m_last = 0;
};

// A limit order at the last price.
class AlgoLimitTest : public AlgoViewTest
{
protected:
    int style() const override { return CAlgoTradeView::LO; }
    bool buys() const override { return true; }
    void fillLines(CAlgoTradeView* in, double last) override { type(in->priceLine(), last); }
    QList<Sent> sent(double last) const override { return {{0, last, 1, contract}}; }
};

TEST_F(AlgoLimitTest, LongClick) { checkPress(Press::Click); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(AlgoLimitTest, LongDoubleClick) { checkPress(Press::DoubleClick); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(AlgoLimitTest, LongTwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(AlgoLimitTest, LongHeldEnter) { checkPress(Press::HeldEnter); }
TEST_F(AlgoLimitTest, QuantityZeroIsRefused) { checkQuantityRefused(); }
TEST_F(AlgoLimitTest, LongDoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }

// Stop-limit and OCO orders close a position: only the side that closes
// it is enabled, so a position is made first when there is none. They work
// far from the market.
class AlgoClosingTest : public AlgoViewTest
{
protected:
    bool beforePress(bool confirm) override
    {
        if (!ensurePosition(confirm))
            return false;
        mainWindow()->navigateBar()->m_btnTrade->click();
        // The view shows the position it closes.
        return testsupport::waitUntil([&] {
            return input()->position() == columnPanel()->netPosition() && sendButton()->isEnabled();
        });
    }
    bool buys() const override { return input()->position() < 0; }
};

class AlgoStopTest : public AlgoClosingTest
{
protected:
    int style() const override { return CAlgoTradeView::SLO; }
    // The trigger 400 points against the position, the limit a point further.
    double trigger(double last) const { return buys() ? last + 400 : last - 400; }
    double limit(double last) const { return buys() ? last + 401 : last - 401; }
    void fillLines(CAlgoTradeView*, double) override {}
    bool beforePress(bool confirm) override
    {
        if (!AlgoClosingTest::beforePress(confirm))
            return false;
        type(input()->triggerLine(), trigger(m_last));
        type(input()->priceLine(), limit(m_last));
        return true;
    }
    QList<Sent> sent(double last) const override { return {{buys() ? 0 : 1, limit(last), 1, contract, false}}; }
};

TEST_F(AlgoStopTest, Click) { checkPress(Press::Click); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(AlgoStopTest, DoubleClick) { checkPress(Press::DoubleClick); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(AlgoStopTest, TwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(AlgoStopTest, HeldEnter) { checkPress(Press::HeldEnter); }
TEST_F(AlgoStopTest, DoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }

class AlgoOcoTest : public AlgoClosingTest
{
protected:
    int style() const override { return CAlgoTradeView::OCO; }
    // The profit 400 points for the position, the loss 400 against it.
    double profit(double last) const { return buys() ? last - 400 : last + 400; }
    double loss(double last) const { return buys() ? last + 400 : last - 400; }
    void fillLines(CAlgoTradeView*, double) override {}
    bool beforePress(bool confirm) override
    {
        if (!AlgoClosingTest::beforePress(confirm))
            return false;
        type(input()->profitLine(), profit(m_last));
        type(input()->lossLine(), loss(m_last));
        return true;
    }
    QList<Sent> sent(double last) const override { return {{buys() ? 0 : 1, profit(last), 1, contract, false}}; }
};

TEST_F(AlgoOcoTest, Click) { checkPress(Press::Click); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(AlgoOcoTest, DoubleClick) { checkPress(Press::DoubleClick); }
// Expected: one order per press (with the confirmations off it now sends two).
TEST_F(AlgoOcoTest, TwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(AlgoOcoTest, HeldEnter) { checkPress(Press::HeldEnter); }
TEST_F(AlgoOcoTest, DoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }

// A bracket: the entry and its attached order, both conditional, work.
class AlgoBracketTest : public AlgoViewTest
{
protected:
    int style() const override { return CAlgoTradeView::BBO; }
    bool buys() const override { return true; }
    void fillLines(CAlgoTradeView* in, double last) override
    {
        type(in->priceLine(), last - 400);
        type(in->profitLine(), last);
        type(in->lossLine(), last - 800);
    }
    QList<Sent> sent(double last) const override
    {
        return {{0, last - 400, 1, contract, false}, {1, last, 1, contract, false}};
    }
};

TEST_F(AlgoBracketTest, LongClick) { checkPress(Press::Click); }
// Expected: one bracket per press (with the confirmations off it now sends two brackets).
TEST_F(AlgoBracketTest, LongDoubleClick) { checkPress(Press::DoubleClick); }
// Expected: one bracket per press (with the confirmations off it now sends two brackets).
TEST_F(AlgoBracketTest, LongTwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(AlgoBracketTest, LongHeldEnter) { checkPress(Press::HeldEnter); }
TEST_F(AlgoBracketTest, LongDoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }
TEST_F(AlgoBracketTest, LongDoubleClickOnItsQuestionThenEnterX11) { checkDoubleClickOnQuestion(nullptr, true); }

// The gateway books a bracket's entry and refuses its attached order: the
// user is told which order went out (the entry, with its order number) and
// which did not, in one box.
TEST_F(AlgoBracketTest, ARefusedAttachedOrderIsNamedWithTheEntrySent)
{
    ASSERT_TRUE(prepare());
    setConfirmations(false);
    // Taken before the press: the sandbox reads its commands on its own time.
    sandbox().ask("refuse-attached 9001 refused by the sandbox", "sandbox: the next attached order is refused");
    answers().reset();
    const int from = sandbox().requests().size();
    press(sendButton(), Press::Click);
    const QList<GatewayRequest> got = requestsAfter(from, 2);
    ASSERT_EQ(got.size(), 2) << describe(got);
    EXPECT_NE(got[0].order, "-") << "the entry is booked";
    EXPECT_EQ(got[1].order, "-") << "the attached order is refused";
    const QString entry = QString::number(m_last - 400);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        for (const Answers::Seen& q : answers().seen)
            if (q.text.contains(entry) && q.text.contains(contract) && q.text.contains(got[0].order))
                return true;
        return false;
    })) << describe(got);
    // That box stands in place of the order-error prompt.
    QStringList texts;
    for (const Answers::Seen& q : answers().seen)
        texts << q.text;
    EXPECT_EQ(texts.filter(QStringLiteral("refused by the sandbox")).size(), 1) << texts.join(" / ").toStdString();
}

// The gateway refuses a bracket's entry and books its attached order all
// the same: one box names the attached order that stands (its side, price
// and the number the gateway gave it), in place of the order-error prompt.
TEST_F(AlgoBracketTest, ARefusedEntryNamesTheAttachedOrderThatStands)
{
    ASSERT_TRUE(prepare());
    setConfirmations(false);
    sandbox().ask("refuse-add 9002 entry refused by the sandbox", "sandbox: the next add is refused");
    answers().reset();
    const int from = sandbox().requests().size();
    press(sendButton(), Press::Click);
    const QList<GatewayRequest> got = requestsAfter(from, 2);
    ASSERT_EQ(got.size(), 2) << describe(got);
    EXPECT_EQ(got[0].order, "-") << "the entry is refused";
    EXPECT_NE(got[1].order, "-") << "the attached order is booked";
    // In the program's language: the side as the box words it.
    const QString attached =
        QStringLiteral("%1 1 %2 @ %3").arg(TradeBaseWidget::tr("Sell"), contract, QString::number(m_last, 'g', 15));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        for (const Answers::Seen& q : answers().seen)
            if (q.text.contains(attached) && q.text.contains(got[1].order)
                && q.text.contains(QStringLiteral("entry refused by the sandbox")))
                return true;
        return false;
    })) << describe(got);
    QStringList texts;
    for (const Answers::Seen& q : answers().seen)
        texts << q.text;
    EXPECT_EQ(texts.filter(QStringLiteral("entry refused by the sandbox")).size(), 1) << texts.join(" / ").toStdString();
}

// Under the sandbox's market rule (auto fill on, as a new user meets it) a
// bracket whose entry buys above the market fills its entry at once, at the
// market; its take-profit and stop work: the position view holds one lot
// more, Day Orders list the entry filled and the attached order working.
TEST_F(AlgoBracketTest, TheMarketFillsAMarketableEntryAndItsAttachedOrderWorks)
{
    ASSERT_TRUE(prepare());
    type(input()->priceLine(), m_last + 400);
    type(input()->profitLine(), m_last + 3000);
    type(input()->lossLine(), m_last - 3000);
    setConfirmations(false);
    const QString account = input()->getAccount();
    ASSERT_TRUE(sandbox().marketRuleOn(account));
    const double netBefore = sandbox().book().net(account, contract);
    const int from = sandbox().requests().size();
    press(sendButton(), Press::Click);
    const QList<GatewayRequest> got = requestsAfter(from, 2);
    ASSERT_EQ(got.size(), 2) << describe(got);
    const QString entry = got[0].order;
    const QString attached = got[1].order;
    EXPECT_TRUE(testsupport::waitUntil([&] { return sandbox().book().net(account, contract) == netBefore + 1; }))
        << "the entry did not fill";
    const Book book = sandbox().book();
    EXPECT_EQ(book.order(entry), nullptr) << "the entry still works";
    ASSERT_NE(book.order(attached), nullptr) << "the attached order does not work";
    EXPECT_EQ(book.order(attached)->status, "2");

    // The program follows: a position view and Day Orders opened now.
    auto* positions = qobject_cast<MiniPositionView*>(open<MiniCustomView>(9));
    ASSERT_NE(positions, nullptr);
    CPositionViewModel* model = positions->table()->model();
    double shown = -1e300;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        const int row = model->findSymbolRow(contract);
        shown = row < 0 ? 0 : shownNumber(model->data(model->index(row, CPositionViewModel::kNetColumn)).toString());
        return shown == netBefore + 1;
    })) << "position view " << shown;
    auto* dayOrders = qobject_cast<COrderView*>(open<MiniCustomView>(4));
    ASSERT_NE(dayOrders, nullptr);
    CGridorderview* grid = dayOrders->panel()->grid();
    COrderModel* rows = grid->orderModel();
    const auto statusOf = [&](const QString& no) {
        for (int r = 0; r < rows->rowCount(); ++r) {
            grid->orderTable()->scrollTo(rows->index(r, 0));
            testsupport::waitUntil([&] { return !rows->orderNoAt(r).isEmpty(); }, 2000);
            UIShowStruct::STGridOrderData row;
            if (rows->orderNoAt(r) == no && rows->getRowData(r, row))
                return row.statusText;
        }
        return QString();
    };
    QString entryShown;
    EXPECT_TRUE(testsupport::waitUntil([&] { return (entryShown = statusOf(entry)) == COrderConversion::statusText(4, 0); }))
        << "Day Orders shows the entry " << entryShown.toStdString();
    EXPECT_FALSE(statusOf(attached).isEmpty()) << "the attached order is not listed";
    EXPECT_NE(statusOf(attached), COrderConversion::statusText(4, 0));

    // What the bracket left goes: its attached order closes the lot.
    sandbox().ask(QByteArray("fill ") + attached.toUtf8(), "sandbox: filled");
    sandbox().ask("autofill at-once", "sandbox: autofill at-once");  // as the suite runs
    EXPECT_TRUE(testsupport::waitUntil([&] { return sandbox().book().net(account, contract) == netBefore; }));
}

// -------------------------------------------------- the ComboTrade view ----

// Buy the nearest HSI month, sell the next one, each at its last price.
class ComboTradeTest : public OrderInputTest
{
protected:
    bool prepare() override
    {
        m_other = futureContract(QStringLiteral("HSI"), 1);
        m_left = lastPrice(contract);
        m_right = lastPrice(m_other);
        const QString account = columnPanel() ? columnPanel()->getCurAccount() : QString();
        m_view = open<MiniComboTradingView>(MiniComboTradingView::kViewType);
        if (!m_view || m_other.isEmpty() || m_left <= 0 || m_right <= 0) {
            ADD_FAILURE() << "view " << bool(m_view) << ", " << m_other.toStdString() << " at " << m_right
                          << ", " << contract.toStdString() << " at " << m_left;
            return false;
        }
        // The legs' symbols and the account as a saved layout restores them.
        m_view->setViewParam({{"symbolLeft", contract}, {"symbolRight", m_other}, {"account", account}});
        if (!testsupport::waitUntil([&] { return m_view->isLeftReady() && m_view->isRightReady(); })) {
            ADD_FAILURE() << "legs ready " << m_view->isLeftReady() << " " << m_view->isRightReady() << ": "
                          << m_view->input()->getLeftSymbol().toStdString() << " "
                          << m_view->input()->getRightSymbol().toStdString();
            return false;
        }
        ComboTradeInputView* in = m_view->input();
        const auto leg = [](SingleTradeInputView* leg, int direction, double price) {
            leg->directionCombo()->setCurrentIndex(direction);
            leg->styleCombo()->setCurrentIndex(
                leg->styleCombo()->findText(QCoreApplication::translate("SingleTradeInputView", "LO")));
            leg->priceLine()->getLineEdit()->setText(QString::number(price));
            leg->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
        };
        leg(in->leftInput(), 0, m_left);
        leg(in->rightInput(), 1, m_right);
        return in->leftInput()->direction() == 0 && in->rightInput()->direction() == 1
               && in->leftInput()->getOrderType() == SingleTradeInputView::LO
               && in->rightInput()->getOrderType() == SingleTradeInputView::LO;
    }
    QLineEdit* quantityEdit() override { return m_view->input()->leftInput()->quantityLine()->getLineEdit(); }
    QWidget* sendButton() override { return m_view->input()->submitButton(); }
    Expected expected() override
    {
        return {m_view->input()->leftInput()->account(), {{0, m_left, 1, contract}, {1, m_right, 1, m_other}}};
    }
    QPointer<MiniComboTradingView> m_view;
    QString m_other;
    double m_left = 0;
    double m_right = 0;
};

TEST_F(ComboTradeTest, SubmitClick) { checkPress(Press::Click); }
// Expected: one pair per press (with the confirmations off it now sends two pairs).
TEST_F(ComboTradeTest, SubmitDoubleClick) { checkPress(Press::DoubleClick); }
// Expected: one pair per press (with the confirmations off it now sends two pairs).
TEST_F(ComboTradeTest, SubmitTwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(ComboTradeTest, SubmitHeldEnter) { checkPress(Press::HeldEnter); }
TEST_F(ComboTradeTest, QuantityZeroIsRefused) { checkQuantityRefused(); }
TEST_F(ComboTradeTest, SubmitDoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }

// --------------------------------------------------- the One Click view ----

// A buy on the ladder's bid column at the best bid row.
class OneClickTest : public OrderInputTest
{
protected:
    virtual bool doubleClickMode() const = 0;
    bool prepare() override
    {
        m_last = lastPrice(contract);
        m_view = open<miniOneCliceTradeView>(miniOneCliceTradeView::kViewType);
        if (!m_view || m_last <= 0)
            return false;
        COneClickTradeInputView* in = m_view->input();
        if (!testsupport::waitUntil([&] { return in->getSymbol() == contract && in->isMarketInfoReady(); }))
            return false;
        in->setDoubleClick(doubleClickMode());
        in->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
        return testsupport::waitUntil([&] { return !m_view->orderQueryPending() && row() >= 0; });
    }
    LevelQuoteViewC* ladder() const { return m_view->input()->ladder(); }
    // The row of the highest ladder price at or below the last price.
    int row() const
    {
        int best = -1;
        double bestPrice = 0;
        const QMap<int, double> prices = ladder()->rowPrices();
        for (auto it = prices.cbegin(); it != prices.cend(); ++it)
            if (it.value() > 0 && it.value() <= m_last && it.value() > bestPrice) {
                best = it.key();
                bestPrice = it.value();
            }
        return best;
    }
    QLineEdit* quantityEdit() override { return m_view->input()->quantityLine()->getLineEdit(); }
    QWidget* sendButton() override { return ladder()->tableView()->viewport(); }
    QPoint pressPoint() override
    {
        QTableView* table = ladder()->tableView();
        table->scrollTo(ladder()->model()->index(row(), 1));
        return table->visualRect(ladder()->model()->index(row(), 1)).center();
    }
    Expected expected() override
    {
        return {m_view->input()->getAccount(), {{0, ladder()->rowPrices().value(row()), 1, contract}}};
    }
    QPointer<miniOneCliceTradeView> m_view;
    double m_last = 0;
};

class OneClickDoubleClickModeTest : public OneClickTest
{
protected:
    bool doubleClickMode() const override { return true; }
};

TEST_F(OneClickDoubleClickModeTest, BidDoubleClick) { checkPress(Press::DoubleClick); }

class OneClickSingleClickModeTest : public OneClickTest
{
protected:
    bool doubleClickMode() const override { return false; }
};

TEST_F(OneClickSingleClickModeTest, BidClick) { checkPress(Press::Click); }
TEST_F(OneClickSingleClickModeTest, QuantityZeroIsRefused) { checkQuantityRefused(); }
TEST_F(OneClickSingleClickModeTest, BidDoubleClick) { checkPress(Press::DoubleClick); }
// Expected: one order per press (in the one-click mode two quick presses now send two).
TEST_F(OneClickSingleClickModeTest, BidTwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(OneClickSingleClickModeTest, BidDoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }
TEST_F(OneClickSingleClickModeTest, BidDoubleClickOnItsQuestionThenEnterX11)
{
    checkDoubleClickOnQuestion(nullptr, true);
}

// -------------------------------------------------- the Chart Trade view ----

// The Chart Trade view on the contract, its page drawn: the long tool placed
// from the page's toolbar fills the column, and Long books the bracket as
// drawn (the entry and the target, both conditional, work); the quick
// window, unlocked, buys one lot at the offer it shows.
class ChartTradeTest : public OrderInputTest
{
protected:
    bool prepare() override
    {
        m_view = open<CMiniChartTradeView>(CMiniChartTradeView::kViewType);
        if (!m_view)
            return false;
        CandlestickChartWidget* chart = page()->chart();
        if (!testsupport::waitUntil([&] { return chart->isChartReady(); }, 30000)) {
            m_chartMissing = true;
            return false;
        }
        if (!testsupport::waitUntil([&] {
                return evaluate(QStringLiteral("window.TVC && TVC.state ? (TVC.state().drawn && TVC.state().symbol"
                                               " === '%1' ? 1 : 0) : 0").arg(contract)).toInt() == 1;
            }, 30000))
            return false;
        return placeTool();
    }
    virtual bool placeTool()
    {
        evaluate(QStringLiteral("document.querySelector('#toolbar button[data-side=\"long\"]').click(); 1"));
        CEntryOrderWdgt* entry = page()->panel()->entryInputs();
        if (!testsupport::waitUntil([&] {
                return !entry->getOrderPriceText().isEmpty() && !entry->getProfitPriceText().isEmpty();
            }))
            return false;
        return entry->setQuantity(1);
    }
    QVariant evaluate(const QString& script)
    {
        auto result = std::make_shared<QVariant>();
        auto done = std::make_shared<bool>(false);
        page()->chart()->page()->page()->runJavaScript(script, [result, done](const QVariant& v) {
            *result = v;
            *done = true;
        });
        testsupport::waitUntil([done] { return *done; }, 5000);
        return *result;
    }
    CUpQuoteMainPage* page() const { return m_view->page(); }
    QLineEdit* quantityEdit() override { return page()->panel()->entryInputs()->quantityLine()->getLineEdit(); }
    QWidget* sendButton() override { return page()->panel()->longButton(); }
    Expected expected() override
    {
        CEntryOrderWdgt* entry = page()->panel()->entryInputs();
        return {page()->panel()->accountLine()->getAccount(),
                {{0, entry->getOrderPriceText().toDouble(), 1, contract, false},
                 {1, entry->getProfitPriceText().toDouble(), 1, contract, false}}};
    }
    // Under Xvfb the web chart may not come up (the held-key scenarios
    // skip it then too).
    QString unavailable() const override
    {
        return m_chartMissing && QGuiApplication::platformName() == QLatin1String("xcb")
                   ? QStringLiteral("the web chart did not become ready")
                   : QString();
    }
    QPointer<CMiniChartTradeView> m_view;
    bool m_chartMissing = false;
};

TEST_F(ChartTradeTest, LongBracketClick) { checkPress(Press::Click); }
TEST_F(ChartTradeTest, LongBracketDoubleClick) { checkPress(Press::DoubleClick); }
TEST_F(ChartTradeTest, LongBracketTwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(ChartTradeTest, LongBracketHeldEnter) { checkPress(Press::HeldEnter); }
TEST_F(ChartTradeTest, QuantityZeroIsRefused) { checkQuantityRefused(); }
TEST_F(ChartTradeTest, LongBracketDoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }

class ChartTradeQuickWindowTest : public ChartTradeTest
{
protected:
    bool placeTool() override
    {
        CBuySellWidget* quick = page()->buySellWidget();
        // The window opens locked against stray clicks.
        if (quick->lockBox()->isChecked())
            quick->lockBox()->click();
        quick->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
        return testsupport::waitUntil([&] {
            return quick->isVisible() && quick->hasMarketInfo() && quick->buyButton()->priceText().toDouble() > 0;
        });
    }
    QLineEdit* quantityEdit() override { return page()->buySellWidget()->quantityLine()->getLineEdit(); }
    QWidget* sendButton() override { return page()->buySellWidget()->buyButton(); }
    Expected expected() override
    {
        CBuySellWidget* quick = page()->buySellWidget();
        return {quick->account(), {{0, quick->buyButton()->priceText().toDouble(), 1, contract}}};
    }
};

TEST_F(ChartTradeQuickWindowTest, BuyClick) { checkPress(Press::Click); }
TEST_F(ChartTradeQuickWindowTest, BuyDoubleClick) { checkPress(Press::DoubleClick); }
TEST_F(ChartTradeQuickWindowTest, BuyTwoQuickClicks) { checkPress(Press::TwoQuickClicks); }
TEST_F(ChartTradeQuickWindowTest, QuantityZeroIsRefused) { checkQuantityRefused(); }
TEST_F(ChartTradeQuickWindowTest, BuyDoubleClickOnItsQuestionX11) { checkDoubleClickOnQuestion(); }

} // namespace
