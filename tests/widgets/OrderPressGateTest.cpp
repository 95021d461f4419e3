// The one gate of every order input: busy while a press's questions run, the
// second press of a double click ignored until the double-click time has
// passed, answers an earlier press asked for taken then, and held
// Enter/Return/Space dropped for the whole application while a press holds.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "CommonMessageBox.h"
#include "LogCapture.h"
#include "OrderPressGate.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TradeBaseWidget.h"

namespace {

// Counts the key presses that reach it.
class KeyCounter : public QLineEdit
{
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++presses;
        QLineEdit::keyPressEvent(event);
    }
};

void sendKey(QWidget* target, int key, bool autoRepeat)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST(OrderPressGate, APressIsIgnoredWhileOneRunsAndForTheDoubleClickTimeAfter)
{
    // Long enough that nothing below outlives it by accident on a slow machine.
    testui::DoubleClickIntervalScope interval(60000);
    LogCapture log;
    OrderPressGate gate("TestInput");
    EXPECT_FALSE(gate.busy());
    {
        const OrderPressGate::Press first = gate.press("Buy");
        ASSERT_TRUE(first);
        EXPECT_TRUE(gate.busy());
        // A second press, or an answer, while the first one's question is open.
        EXPECT_FALSE(gate.press("Buy"));
        EXPECT_FALSE(gate.resume("answer"));
        EXPECT_TRUE(gate.busy()) << "a refused press leaves the running one held";
    }
    EXPECT_FALSE(gate.busy());
    // The second press of a double click comes after the first one sent.
    EXPECT_FALSE(gate.press("Buy"));
    // An answer the press asked for is no press: it is taken at once.
    EXPECT_TRUE(gate.resume("answer"));
    EXPECT_EQ(log.count("[TestInput] Buy ignored: an order is in progress", "ui"), 1);
    EXPECT_EQ(log.count("[TestInput] answer ignored: an order is in progress", "ui"), 1);
    EXPECT_EQ(log.count("[TestInput] Buy ignored: second press of a double click", "ui"), 1);
}

// Only a second click on the same button is the second press of a double
// click: another button pressed at once is an order of its own (a Close All
// right after the order that opened the position), while the same button
// stays refused also after the answer its first press asked for was handled.
TEST(OrderPressGate, OnlyTheSameRoadPressedAgainIsADoubleClick)
{
    testui::DoubleClickIntervalScope interval(60000);
    OrderPressGate gate("TestInput");
    ASSERT_TRUE(gate.press("Hit Buy"));
    EXPECT_TRUE(gate.press("Close All")) << "another button";
    ASSERT_TRUE(gate.resume("order-cache answer"));
    EXPECT_FALSE(gate.press("Close All")) << "the same button again, after its answer's order";
    EXPECT_TRUE(gate.press("Hit Buy"));
}

TEST(OrderPressGate, APressAfterTheDoubleClickTimeIsTakenAgain)
{
    testui::DoubleClickIntervalScope interval(100);
    OrderPressGate gate("TestInput");
    gate.press("Buy");
    ASSERT_FALSE(gate.press("Buy"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return bool(gate.press("Buy")); }));
    // Each gate keeps its own time: another input's press is not a double click.
    OrderPressGate other("OtherInput");
    EXPECT_TRUE(other.press("Buy"));
}

TEST(OrderPressGate, AHeldKeyAnswersNothingWhileAPressHolds)
{
    struct Case
    {
        const char* name;
        int key;
        bool autoRepeat;
        bool held;         // a press holds the gate
        bool reaches;
    };
    const QList<Case> cases = {
        {"held Return while a press holds", Qt::Key_Return, true, true, false},
        {"held Enter while a press holds", Qt::Key_Enter, true, true, false},
        {"held Space while a press holds", Qt::Key_Space, true, true, false},
        {"a new Return press while a press holds", Qt::Key_Return, false, true, true},
        {"a held letter while a press holds", Qt::Key_A, true, true, true},
        {"held Return with no press", Qt::Key_Return, true, false, true},
    };
    KeyCounter target;
    target.show();
    OrderPressGate gate("TestInput");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.presses = 0;
        OrderPressGate::Press press = c.held ? gate.resume("press") : nullptr;
        sendKey(&target, c.key, c.autoRepeat);
        EXPECT_EQ(target.presses, c.reaches ? 1 : 0);
    }
}

TEST(OrderPressGate, AHeldEnterDoesNotAnswerTheQuestionOfThePress)
{
    // The box of the press opens in its own window: the filter is the
    // application's, not the input's.
    OrderPressGate gate("TestInput");
    const OrderPressGate::Press press = gate.resume("press");
    CommonMessageBox box(2, QStringLiteral("Warning"), QStringLiteral("Continue?"));
    QTimer::singleShot(0, &box, [&] {
        QWidget* focus = box.focusWidget() ? box.focusWidget() : &box;
        for (int i = 0; i < 3; ++i)
            sendKey(focus, Qt::Key_Return, true);
        EXPECT_TRUE(box.isVisible()) << "a repeat of the key that opened it answered the box";
        box.reject();
    });
    EXPECT_EQ(box.exec(), QDialog::Rejected);
}

TEST(OrderPressGate, AnInputDeletedUnderItsQuestionLeavesNoFilterBehind)
{
    KeyCounter target;
    target.show();
    auto gate = std::make_unique<OrderPressGate>("TestInput");
    OrderPressGate::Press press = gate->press("Buy");
    ASSERT_TRUE(press);
    gate.reset();  // the input closes while its box is open
    sendKey(&target, Qt::Key_Return, true);
    EXPECT_EQ(target.presses, 0);
    press.reset();  // the press ends after its input
    sendKey(&target, Qt::Key_Return, true);
    EXPECT_EQ(target.presses, 1);
}
