// Typing a price while quotes arrive, with the X server's own keyboard and
// mouse (XTest under Xvfb) in the running program: on the Normal page of
// the quote column and of the Flash view, the user clicks the price, selects
// it, deletes it and types a price key by key while the sandbox's quotes
// walk on their own; the box shows what was typed and the gateway gets it.
#include "ProgramRig.h"

#include "MiniCustomView.h"
#include "MiniFlashOrderView.h"
#include "NormalOrderWidget.h"
#include "PriceLines.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"
#include "WexoClientMainWindow.h"
#include "XInput.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>

#include <gtest/gtest.h>

using namespace programtest;

namespace {

class TypingX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (platform xcb)";
        if (!keyboard.ok())
            GTEST_SKIP() << "no XTEST extension";
        ASSERT_NE(mainWindow(), nullptr);
        answers().reset();
        contract = futureContract(QStringLiteral("HSI"));
        ASSERT_FALSE(contract.isEmpty()) << "no HSI month contract in the product master";
    }
    void TearDown() override
    {
        answers().reset();
        closeView(view);
    }

    // The user empties the page's price and types one a few ticks below the
    // last while quotes keep arriving, then presses Short: the box and the
    // gateway's request carry the typed price.
    void typeAndSell(CSubTradeWidget* panel)
    {
        WexoClientMainWindow* window = mainWindow();
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(testsupport::waitUntil([&] { return window->isActiveWindow(); }));
        panel->normalPageButton()->click();
        CNormalOrderWidget* page = panel->normalPage();
        ASSERT_TRUE(testsupport::waitUntil([&] { return page->isVisible() && panel->hasMarketInfo(); }));
        page->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
        QLineEdit* box = page->orderPriceLine()->getLineEdit();
        ASSERT_TRUE(testsupport::waitUntil([&] { return page->orderPriceLine()->getPrice() > 0; }))
            << "the page shows no price";
        const double last = page->orderPriceLine()->getPrice();
        const QString typed = QString::number(std::llround(last) - 3);

        // A probe of the quotes reaching the page: the trigger line, out of
        // the user's hands, is refilled by each quote once emptied.
        QLineEdit* probe = page->triggerLine()->getLineEdit();
        auto nextQuote = [&] {
            probe->clear();
            return testsupport::waitUntil([&] { return !probe->text().isEmpty(); }, 5000);
        };

        keyboard.click(box);
        ASSERT_TRUE(testsupport::waitUntil([&] { return box->hasFocus(); })) << "the click gave no focus";
        keyboard.tapKey(Qt::Key_A, Qt::ControlModifier);
        keyboard.tapKey(Qt::Key_Backspace);
        ASSERT_TRUE(testsupport::waitUntil([&] { return box->text().isEmpty(); })) << box->text().toStdString();
        ASSERT_TRUE(nextQuote()) << "no quote reached the page";
        EXPECT_EQ(box->text().toStdString(), "") << "refilled under the user's hands";
        for (const QChar digit : typed) {
            keyboard.typeText(QString(digit));
            ASSERT_TRUE(nextQuote()) << "no quote reached the page";
        }
        // The last key may still be on its way from the server.
        testsupport::waitUntil([&] { return box->text() == typed; });
        EXPECT_EQ(box->text().toStdString(), typed.toStdString());

        const int from = sandbox().requests().size();
        keyboard.click(page->shortButton());
        const QList<GatewayRequest> got = requestsAfter(from, 1);
        ASSERT_EQ(got.size(), 1);
        const GatewayRequest& r = got.first();
        SCOPED_TRACE(r.line.toStdString());
        EXPECT_EQ(r.type, "add");
        EXPECT_EQ(r.side, 1);
        EXPECT_EQ(r.symbol, contract);
        EXPECT_DOUBLE_EQ(r.price, typed.toDouble());
        EXPECT_DOUBLE_EQ(r.quantity, 1);
    }

    xinput::Device keyboard;
    QString contract;
    QPointer<MiniCustomView> view;
};

} // namespace

TEST_F(TypingX11, QuoteColumnNormalPageSendsTheTypedPrice)
{
    ASSERT_TRUE(showColumn(contract));
    typeAndSell(columnPanel());
}

TEST_F(TypingX11, FlashViewNormalPageSendsTheTypedPrice)
{
    auto* flash = qobject_cast<miniFlashOrderView*>(openView(miniFlashOrderView::kViewType));
    ASSERT_NE(flash, nullptr);
    view = flash;
    chooseSymbol(contract);
    CSubTradeWidget* panel = flash->panel();
    ASSERT_TRUE(testsupport::waitUntil([&] { return panel->getCurSymbol() == contract && panel->hasMarketInfo(); }));
    typeAndSell(panel);
}
