// The one gate of every order input: busy while a press's questions run, the
// second press of a double click ignored until the double-click time has
// passed, answers an earlier press asked for taken then, and held
// Enter/Return/Space dropped for the whole application while a press holds.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "CommonMessageBox.h"
#include "KeyPresses.h"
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

// A mouse button or key press as the platform delivers it, with its time,
// and its release.
enum class Input { Click, SecondClick, Enter };

void sendInput(QWidget* target, Input input, ulong time)
{
    if (input == Input::Enter) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, 36, 0, 0, QStringLiteral("\r"));
            e.setTimestamp(time);
            QApplication::sendEvent(target, &e);
        }
        return;
    }
    const QPointF pos = QRectF(target->rect()).center();
    const QEvent::Type press = input == Input::Click ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick;
    for (QEvent::Type type : {press, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, pos, target->mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        e.setTimestamp(type == QEvent::MouseButtonRelease ? time + 60 : time);
        QApplication::sendEvent(target, &e);
    }
}

} // namespace

// Only the second press of one physical double click is dropped: measured
// from the first press's own time, not from the end of its order or of the
// question it asked (a press right after the answer is an order of its own),
// nor from when the program got round to it.
TEST(OrderPressGate, OnlyTheSecondPressOfOneDoubleClickIsDropped)
{
    constexpr int kIntervalMs = 400;
    testui::DoubleClickIntervalScope interval(kIntervalMs);
    KeyPresses::instance();
    struct Case
    {
        const char* name;
        Input first;
        ulong answeredAt;  // a click on the question's Yes (0: no question)
        Input answer;
        bool slowOrder;    // the first press's order holds past the double-click time
        Input second;
        ulong secondAt;
        bool taken;
    };
    const Case cases[] = {
        {"Enter again 350 ms after a click answered its question", Input::Enter, 550, Input::Click, false,
         Input::Enter, 900, true},
        {"a click again 350 ms after a click answered its question", Input::Click, 550, Input::Click, false,
         Input::Click, 900, true},
        // Keys answer at once: all three within the double-click time.
        {"Enter again right after Enter answered its question", Input::Enter, 150, Input::Enter, false,
         Input::Enter, 300, true},
        {"a double click with the confirmations off", Input::Click, 0, Input::Click, false, Input::SecondClick, 150,
         false},
        {"a double click whose second press is read after a slow first order", Input::Click, 0, Input::Click, true,
         Input::SecondClick, 150, false},
        {"two presses of Enter within the double-click time", Input::Enter, 0, Input::Click, false, Input::Enter,
         200, false},
    };
    static ulong base = 700000000;
    QPushButton button(QStringLiteral("Buy"));
    QPushButton yes(QStringLiteral("Yes"));
    button.show();
    yes.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ulong t = (base += 1000000);
        OrderPressGate gate("TestInput");
        sendInput(&button, c.first, t);
        {
            const OrderPressGate::Press first = gate.press("Buy");
            ASSERT_TRUE(first);
            if (c.answeredAt)
                sendInput(&yes, c.answer, t + c.answeredAt);
            if (c.slowOrder) {
                QElapsedTimer order;
                order.start();
                testsupport::waitUntil([&] { return order.elapsed() > 2 * kIntervalMs; });
            }
        }
        sendInput(&button, c.second, t + c.secondAt);
        EXPECT_EQ(bool(gate.press("Buy")), c.taken);
    }
}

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
