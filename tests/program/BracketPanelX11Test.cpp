// The quote column's order panel on Advanced with the either-or bracket
// (OCO) on the program's 1600 x 1000 screen: its send buttons lie in the
// column's visible area, and the one its position enables, clicked through
// the X server (XTest under Xvfb, the platform "xcb"; skipped elsewhere),
// sends one bracket order. The buttons used to sit below the column's fold
// with 8 px showing, and a click there sent nothing.
#include "ProgramRig.h"

#include "Ccustomtradelist.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "NormalOrderWidget.h"
#include "PriceLines.h"
#include "QuoteService.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"
#include "WexoClientMainWindow.h"
#include "XInput.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace programtest;

namespace {

class BracketPanelX11 : public XServerTest
{
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
    }
    void TearDown() override
    {
        if (CSubTradeWidget* panel = columnPanel()) {
            panel->normalPage()->advancedBox()->setChecked(false);
            panel->lightPageButton()->click();
        }
        answers().reset();
        setConfirmations(true);
    }

};

} // namespace

TEST_F(BracketPanelX11, TheSendButtonLiesInViewAndAClickSendsOneOrder)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen.size(), QSize(1600, 1000)) << "the suite's screen";
    // The bracket closes a position: only the side that closes it sends.
    ASSERT_TRUE(ensureColumnPosition(contract, false));
    setConfirmations(false);
    CSubTradeWidget* panel = columnPanel();
    panel->normalPageButton()->click();
    CNormalOrderWidget* page = panel->normalPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return buttonPrice(page->sell1Button()) > 0; }));
    page->advancedBox()->setChecked(true);
    page->typeList()->setCurrentIndex(page->typeList()->findData(int(CNormalOrderWidget::OCO)));
    ASSERT_EQ(page->advancedType(), int(CNormalOrderWidget::OCO));
    const double net = panel->netPosition();
    ASSERT_NE(net, 0);
    const bool sells = net > 0;
    QPushButton* send = sells ? page->shortButton() : page->longButton();
    ASSERT_TRUE(testsupport::waitUntil([&] { return send->isEnabled(); }));
    const double last = lastPrice(contract);
    ASSERT_GT(last, 0);
    // The profit beyond the market on the closing side, the loss behind it.
    const double profit = sells ? last + 400 : last - 400;
    const double loss = sells ? last - 400 : last + 400;
    page->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
    page->profitLine()->getLineEdit()->setText(QString::number(profit));
    page->lossLine()->getLineEdit()->setText(QString::number(loss));

    QWidget* window = mainWindow();
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Both send buttons whole in the column's visible part, on the screen.
    QWidget* viewport = mainWindow()->quotePage()->rightPanel()->scrollArea()->viewport();
    for (QPushButton* button : {page->longButton(), page->shortButton()}) {
        const QRect shown(button->mapTo(viewport, QPoint(0, 0)), button->size());
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return viewport->rect().contains(QRect(button->mapTo(viewport, QPoint(0, 0)), button->size()));
        })) << button->objectName().toStdString() << " at " << shown.y() << " of a " << viewport->height()
            << " px column";
        EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
    }

    const int from = sandbox().requests().size();
    device.click(send);
    const QList<GatewayRequest> got = requestsAfter(from, 1);
    ASSERT_EQ(got.size(), 1) << describe(got);
    EXPECT_EQ(got[0].type, "add");
    EXPECT_EQ(got[0].side, sells ? 1 : 0);
    EXPECT_DOUBLE_EQ(got[0].quantity, 1);
    EXPECT_EQ(got[0].symbol, contract);
    EXPECT_EQ(answers().confirmations(), 0);
}
