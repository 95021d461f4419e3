// Close All of the quote column through the X server while the market moves
// the position under its question: long with a working sell, the question
// about the working orders open, the sell filled meanwhile (the sandbox's
// "fill", the market running); OK sends nothing and one box names the
// position now; a new press closes that size.
#include "ProgramRig.h"

#include "CurrentOrderViewB.h"
#include "Gridorderview.h"
#include "LightOrderWidget.h"
#include "MiniCustomView.h"
#include "NormalOrderWidget.h"
#include "OrderModel.h"
#include "OrderView.h"
#include "PositionOperate.h"
#include "PriceLines.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"
#include "TestUi.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace programtest;

namespace {

class PositionMovedX11 : public XServerTest
{
protected:
    void TearDown() override
    {
        answers().reset();
        setConfirmations(true);
        if (!working.isEmpty() && sandbox().book().order(working))
            sandbox().command(QByteArray("fill ") + working.toUtf8());
        sandbox().ask("autofill at-once", "sandbox: autofill at-once");  // as the suite runs
    }

    // The program's Day Orders list the order (what Close All asks its
    // question from).
    bool listed(const QString& orderNo)
    {
        QPointer<MiniCustomView> view = openView(4);
        auto* orders = qobject_cast<COrderView*>(view.data());
        if (!orders)
            return false;
        const bool found = testsupport::waitUntil([&] {
            CGridorderview* grid = orders->panel()->grid();
            for (int r = 0; r < grid->orderModel()->rowCount(); ++r)
                if (grid->orderModel()->orderNoAt(r) == orderNo)
                    return true;
            return false;
        });
        closeView(view);
        return found;
    }

    QString working;
};

TEST_F(PositionMovedX11, AFillUnderCloseAllsQuestionSendsNothingAndTheNextPressClosesTheNewSize)
{
    ASSERT_TRUE(showColumn(contract));
    CSubTradeWidget* panel = columnPanel();
    const QString account = panel->getCurAccount();
    // Long 2 or more, filled at once.
    setConfirmations(false);
    const double held = sandbox().book().net(account, contract);
    if (held < 2) {
        panel->lightPageButton()->click();
        panel->lightPage()->quantityLine()->getLineEdit()->setText(QString::number(2 - held));
        ASSERT_TRUE(testsupport::waitUntil([&] { return buttonPrice(panel->lightPage()->hitBuyButton()) > 0; }));
        panel->lightPage()->hitBuyButton()->click();
    }
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const double net = sandbox().book().net(account, contract);
        return net >= 2 && panel->netPosition() == net;
    })) << "no long position";
    const double net = panel->netPosition();

    // The market as it runs (limits fill when it reaches them), and a sell of
    // one lot far above it, left working.
    ASSERT_TRUE(sandbox().marketRuleOn(account));
    const double above = lastPrice(contract) + 300;
    ASSERT_GT(above, 300);
    panel->normalPageButton()->click();
    CNormalOrderWidget* normal = panel->normalPage();
    normal->orderPriceLine()->getLineEdit()->setText(QString::number(above));
    normal->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
    int from = sandbox().requests().size();
    normal->shortButton()->click();
    QList<GatewayRequest> got = requestsAfter(from, 1);
    ASSERT_EQ(got.size(), 1) << describe(got);
    ASSERT_NE(got[0].order, "-");
    working = got[0].order;
    ASSERT_TRUE(listed(working)) << "the working sell is not listed";
    ASSERT_TRUE(showColumn(contract));
    ASSERT_EQ(panel->netPosition(), net);

    setConfirmations(true);
    QPushButton* closeAll = panel->closeAllButton();
    ASSERT_TRUE(closeAll->isVisible() && closeAll->isEnabled());
    QWidget* window = closeAll->window();
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // A short double-click time, so that a click made after the question
    // was on the screen that long answers it.
    constexpr int kDoubleClickMs = 200;
    testui::DoubleClickIntervalScope interval(kDoubleClickMs);

    QPointer<QWidget> question;
    bool filled = false;
    bool answered = false;
    bool finished = false;
    answers().during = [&](QWidget* q) {
        if (question)
            return;
        question = q;
        QElapsedTimer shown;
        shown.start();
        // The market fills the working sell while the question is open.
        sandbox().command(QByteArray("fill ") + working.toUtf8());
        filled = testsupport::waitUntil([&] {
            return sandbox().book().net(account, contract) == net - 1 && panel->netPosition() == net - 1;
        });
        testsupport::waitUntil([&] { return shown.elapsed() > 2 * kDoubleClickMs; });
        auto* ok = q ? q->findChild<QPushButton*>(QStringLiteral("OKBtn")) : nullptr;
        if (ok)
            device.click(ok);
        answered = testsupport::waitUntil([&] { return !q || !q->isVisible(); });
        finished = true;
    };
    from = sandbox().requests().size();
    device.click(closeAll);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished; })) << "no question";
    ASSERT_TRUE(filled) << "the fill did not reach the program";
    ASSERT_TRUE(answered) << "the click on OK did not answer the question";
    EXPECT_TRUE(testsupport::waitUntil([&] { return closeAll->isEnabled(); }));
    answers().during = {};
    got = requestsAfter(from, 0);
    EXPECT_TRUE(got.isEmpty()) << describe(got);
    // In the program's language, as the box shows it.
    const QString told = PositionOperate::tr("%1 Nothing was sent.")
                             .arg(PositionOperate::tr("The position in %1 changed while the question was open: it "
                                                      "was %2, it is now %3. A new press is sized from the position "
                                                      "now.")
                                      .arg(contract, PositionOperate::positionText(net),
                                           PositionOperate::positionText(net - 1)));
    int boxes = 0;
    for (const Answers::Seen& s : answers().seen)
        boxes += s.text == told ? 1 : 0;
    EXPECT_EQ(boxes, 1) << told.toStdString() << "\n" << describe(got);

    // No working order is left: a new press closes what is held now, and
    // the market fills it.
    answers().reset();
    from = sandbox().requests().size();
    device.click(closeAll);
    got = requestsAfter(from, 1);
    ASSERT_EQ(got.size(), 1) << describe(got);
    EXPECT_EQ(got[0].type, "add");
    EXPECT_EQ(got[0].side, 1);
    EXPECT_DOUBLE_EQ(got[0].quantity, net - 1);
    EXPECT_EQ(got[0].symbol, contract);
    EXPECT_TRUE(testsupport::waitUntil([&] { return sandbox().book().net(account, contract) == 0; }));
}

} // namespace
