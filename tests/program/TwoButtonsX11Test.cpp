// Two different send buttons clicked one right after the other through the
// X server (XTest under Xvfb, the platform "xcb"; skipped elsewhere), with
// the confirmations off: each click is an order of its own at the sandbox
// gateway, on the side and at the price its button showed when it was
// pressed. The same button double-clicked sends one order.
#include "ProgramRig.h"

#include "LightOrderWidget.h"
#include "NormalOrderWidget.h"
#include "PriceLines.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "WexoClientMainWindow.h"
#include "XInput.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace programtest;

namespace {

// Between the two buttons' clicks: a quick user's pace, well inside the
// double-click time.
constexpr int kGapMs = 150;

// What a button showed at each press that reached it.
class PressRecorder : public QObject
{
public:
    explicit PressRecorder(QPushButton* button) : m_button(button) { button->installEventFilter(this); }
    ~PressRecorder() override
    {
        if (m_button)
            m_button->removeEventFilter(this);
    }
    QList<double> prices;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Under X a double click's second press comes as a double-click
        // event alone.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            prices << buttonPrice(m_button);
        return false;
    }

private:
    QPointer<QPushButton> m_button;
};

class TwoButtonsX11 : public XServerTest
{
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setConfirmations(false);
    }
    void TearDown() override
    {
        answers().reset();
        setConfirmations(true);
    }

    // The main window in front, so the X server's clicks reach it.
    bool windowInFront()
    {
        QWidget* window = mainWindow();
        window->raise();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    // The buttons lie on the screen, where a pointer can press them.
    static bool onScreen(QWidget* button)
    {
        const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
        return button->isVisible() && button->isEnabled()
               && QGuiApplication::primaryScreen()->geometry().contains(global);
    }

    // The Flash page of the quote page's column on the contract, one lot,
    // once both best levels show on its buttons.
    bool flashPage()
    {
        if (!showColumn(contract))
            return false;
        CSubTradeWidget* panel = columnPanel();
        panel->lightPageButton()->click();
        panel->lightPage()->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
        CLightOrderWidget* page = panel->lightPage();
        return testsupport::waitUntil(
                   [&] { return buttonPrice(page->hitBuyButton()) > 0 && buttonPrice(page->hitSellButton()) > 0; })
               && windowInFront();
    }

    // Wide enough that a busy machine's slow double click stays one; the
    // two buttons' clicks come far inside it either way.
    testui::DoubleClickIntervalScope interval{2000};
};

} // namespace

// Hit Buy, then Hit Sell 150 ms later: a buy at the offer and a sell at the
// bid, one lot each, as the two buttons showed.
TEST_F(TwoButtonsX11, HitBuyThenHitSellAreTwoOrders)
{
    ASSERT_TRUE(flashPage()) << "the Flash page did not become ready";
    CLightOrderWidget* page = columnPanel()->lightPage();
    QPushButton* buy = page->hitBuyButton();
    QPushButton* sell = page->hitSellButton();
    ASSERT_TRUE(onScreen(buy) && onScreen(sell));
    PressRecorder buyPresses(buy);
    PressRecorder sellPresses(sell);
    const int from = sandbox().requests().size();
    device.click(buy);
    device.flush(kGapMs);
    device.click(sell);
    const QList<GatewayRequest> got = requestsAfter(from, 2);
    ASSERT_EQ(got.size(), 2) << describe(got);
    ASSERT_EQ(buyPresses.prices.size(), 1);
    ASSERT_EQ(sellPresses.prices.size(), 1);
    const QString account = columnPanel()->getCurAccount();
    const double prices[] = {buyPresses.prices[0], sellPresses.prices[0]};
    for (int i = 0; i < 2; ++i) {
        const GatewayRequest& r = got.at(i);
        SCOPED_TRACE(r.line.toStdString());
        EXPECT_EQ(r.type, "add");
        EXPECT_EQ(r.side, i);
        EXPECT_DOUBLE_EQ(r.price, prices[i]);
        EXPECT_DOUBLE_EQ(r.quantity, 1);
        EXPECT_EQ(r.account, account);
        EXPECT_EQ(r.symbol, contract);
        EXPECT_NE(r.order, "-") << "refused";
    }
    EXPECT_EQ(answers().confirmations(), 0);
}

// Long, then Short 150 ms later on the Normal page: two orders at the
// page's price.
TEST_F(TwoButtonsX11, NormalLongThenShortAreTwoOrders)
{
    ASSERT_TRUE(showColumn(contract));
    columnPanel()->normalPageButton()->click();
    CNormalOrderWidget* page = columnPanel()->normalPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return buttonPrice(page->sell1Button()) > 0; }));
    page->orderPriceLine()->getLineEdit()->setText(QString::number(buttonPrice(page->sell1Button())));
    page->quantityLine()->getLineEdit()->setText(QStringLiteral("2"));
    const double price = page->orderPriceLine()->getPrice();
    ASSERT_GT(price, 0);
    ASSERT_TRUE(windowInFront());
    ASSERT_TRUE(onScreen(page->longButton()) && onScreen(page->shortButton()));
    const int from = sandbox().requests().size();
    device.click(page->longButton());
    device.flush(kGapMs);
    device.click(page->shortButton());
    const QList<GatewayRequest> got = requestsAfter(from, 2);
    ASSERT_EQ(got.size(), 2) << describe(got);
    for (int i = 0; i < 2; ++i) {
        const GatewayRequest& r = got.at(i);
        SCOPED_TRACE(r.line.toStdString());
        EXPECT_EQ(r.type, "add");
        EXPECT_EQ(r.side, i);
        EXPECT_DOUBLE_EQ(r.price, price);
        EXPECT_DOUBLE_EQ(r.quantity, 2);
        EXPECT_EQ(r.symbol, contract);
    }
    EXPECT_EQ(answers().confirmations(), 0);
}

// A real double click on Hit Buy is one press: one order.
TEST_F(TwoButtonsX11, HitBuyDoubleClickedSendsOne)
{
    ASSERT_TRUE(flashPage()) << "the Flash page did not become ready";
    QPushButton* buy = columnPanel()->lightPage()->hitBuyButton();
    ASSERT_TRUE(onScreen(buy));
    PressRecorder presses(buy);
    QSignalSpy clicked(buy, &QPushButton::clicked);
    const int from = sandbox().requests().size();
    device.click(buy, 2);
    const QList<GatewayRequest> got = requestsAfter(from, 1);
    ASSERT_EQ(got.size(), 1) << describe(got);
    EXPECT_EQ(presses.prices.size(), 2) << "the server delivered both clicks";
    EXPECT_EQ(clicked.size(), 2) << "the button took both clicks; the second sent nothing";
    EXPECT_EQ(got[0].side, 0);
    EXPECT_DOUBLE_EQ(got[0].price, presses.prices.value(0));
    EXPECT_DOUBLE_EQ(got[0].quantity, 1);
}
