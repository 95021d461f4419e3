// A question takes only a click or key begun after it appeared: the mouse
// events of a double click whose first click opened the box (in the order
// and with the times the platform gives them) answer nothing, however late
// they are delivered; a click made after it, past the double-click time,
// answers it, whatever the platform calls it. Each click is judged by the
// time it was made, not by when it is delivered.
#include "CommonMessageBox.h"
#include "FreshInput.h"
#include "KeyPresses.h"
#include "TestSupport.h"
#include "TestUi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Pause: the program busy until the box has been shown for twice the
// double-click time (what comes after it is delivered that late).
enum Kind { Press, DoubleClickEvent, Release, EnterPress, EnterRelease, Pause };

struct Step
{
    Kind kind;
    ulong time;  // ms after the case's start (a server time)
};

struct Case
{
    const char* name;
    // Before the box: what reaches the send button (its first click).
    QList<Step> before;
    // Past the double-click time of the box's appearance, or at once.
    bool late;
    // At the box's OK button.
    QList<Step> after;
    bool answered;
    // A form (filled in before its submit) rather than a question.
    FreshInputBox box = FreshInputBox::Question;
};

// Times far apart from case to case, and above those of other tests.
ulong nextBase()
{
    static ulong base = 500000000;
    return base += 1000000;
}

constexpr int kIntervalMs = 300;

void send(QWidget* to, const Step& s, ulong base)
{
    const ulong t = base + s.time;
    if (s.kind == EnterPress || s.kind == EnterRelease) {
        QKeyEvent e(s.kind == EnterPress ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier,
                    36, 0, 0, QStringLiteral("\r"));
        e.setTimestamp(t);
        QApplication::sendEvent(to, &e);
        return;
    }
    const QEvent::Type type = s.kind == Press              ? QEvent::MouseButtonPress
                              : s.kind == DoubleClickEvent ? QEvent::MouseButtonDblClick
                                                           : QEvent::MouseButtonRelease;
    const QPointF pos = QRectF(to->rect()).center();
    QMouseEvent e(type, pos, to->mapToGlobal(pos), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    e.setTimestamp(t);
    QApplication::sendEvent(to, &e);
}

} // namespace

TEST(FreshInput, AQuestionTakesOnlyAClickOrKeyBegunAfterItAppeared)
{
    testui::DoubleClickIntervalScope interval(kIntervalMs);
    KeyPresses::instance();
    const QList<Case> cases = {
        {"a double click's second click at once",
         {{Press, 0}, {Release, 60}}, false, {{Press, 120}, {DoubleClickEvent, 120}, {Release, 180}}, false},
        // Under X the second press may come as the double-click event alone.
        {"a double click's second click as a double-click event alone",
         {{Press, 0}, {Release, 60}}, false, {{DoubleClickEvent, 120}, {Release, 180}}, false},
        // The box took long to appear: the second click, made within the
        // double-click time, is delivered after that time has passed.
        {"a double click's second click delivered late",
         {{Press, 0}, {Release, 60}}, true, {{Press, 120}, {DoubleClickEvent, 120}, {Release, 180}}, false},
        {"a double-click event delivered late alone",
         {{Press, 0}, {Release, 60}}, true, {{DoubleClickEvent, 120}, {Release, 180}}, false},
        // Another button pressed right after the one that asked.
        {"a quick click within the double-click time of its appearance",
         {{Press, 0}, {Release, 60}}, false, {{Press, 330}, {Release, 390}}, false},
        // Made as quickly, read when the program is no longer busy.
        {"a quick click delivered past the double-click time of its appearance",
         {{Press, 0}, {Release, 60}}, true, {{Press, 330}, {Release, 390}}, false},
        // Refused as too soon, the trader clicks again: the platform makes
        // the second click a double click, begun after the refusal time.
        {"a click past the double-click time that the platform calls a double click",
         {{Press, 0}, {Release, 60}}, false,
         {{Press, 300}, {Release, 360}, {Pause, 0}, {DoubleClickEvent, 640}, {Release, 700}}, true},
        {"a click made after it, past the double-click time",
         {{Press, 0}, {Release, 60}}, true, {{Press, 5000}, {Release, 5060}}, true},
        {"a double click made after it",
         {{Press, 0}, {Release, 60}}, true,
         {{Press, 5000}, {Release, 5060}, {Press, 5120}, {DoubleClickEvent, 5120}, {Release, 5180}}, true},
        // Keys have no double-click time: a new press answers at once.
        {"Enter pressed after it, at once",
         {{Press, 0}, {Release, 60}}, false, {{EnterPress, 5000}, {EnterRelease, 5060}}, true},
        // Pressed while the program was busy opening it, read after.
        {"Enter pressed before it appeared, read after",
         {{Press, 0}, {Release, 60}}, false, {{EnterPress, 30}, {EnterRelease, 90}}, false},
        // A form's submit: the double click that opened it sends nothing,
        // a click of its own at once does.
        {"a form: a double click's second click at once",
         {{Press, 0}, {Release, 60}}, false, {{Press, 120}, {DoubleClickEvent, 120}, {Release, 180}}, false,
         FreshInputBox::Form},
        {"a form: a double-click event alone",
         {{Press, 0}, {Release, 60}}, false, {{DoubleClickEvent, 120}, {Release, 180}}, false, FreshInputBox::Form},
        {"a form: a click of its own at once",
         {{Press, 0}, {Release, 60}}, false, {{Press, 5000}, {Release, 5060}}, true, FreshInputBox::Form},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ulong base = nextBase();
        QPushButton send_(QStringLiteral("Sell"));
        for (const Step& s : c.before)
            send(&send_, s, base);
        CommonMessageBox box(0, QStringLiteral("Confirm"), QStringLiteral("Send the order?"));
        takeOnlyFreshInput(&box, c.box);
        auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        ASSERT_NE(ok, nullptr);
        bool openAfter = false;
        QTimer::singleShot(0, &box, [&] {
            QElapsedTimer shown;
            shown.start();
            const auto pause = [&] { testsupport::waitUntil([&] { return shown.elapsed() > 2 * kIntervalMs; }); };
            if (c.late)
                pause();
            for (const Step& s : c.after) {
                if (!box.isVisible())
                    break;
                if (s.kind == Pause)
                    pause();
                else
                    send(ok, s, base);
            }
            openAfter = box.isVisible();
            if (box.isVisible())
                box.reject();
        });
        const int result = box.exec();
        EXPECT_EQ(!openAfter, c.answered);
        EXPECT_EQ(result == QDialog::Accepted, c.answered);
    }
}

// The rule holds from each appearance: shown again, the box again takes no
// click within the double-click time, and setting the rule twice is one rule.
TEST(FreshInput, HoldsFromEachAppearance)
{
    testui::DoubleClickIntervalScope interval(60000);
    CommonMessageBox box(0, QStringLiteral("Confirm"), QStringLiteral("Send the order?"));
    takeOnlyFreshInput(&box);
    takeOnlyFreshInput(&box);
    int rules = 0;
    for (QObject* child : box.children())
        rules += child->objectName() == QLatin1String("freshInputRule");
    EXPECT_EQ(rules, 1);
    auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKBtn"));
    ASSERT_NE(ok, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const ulong base = nextBase();
        // The trader's last event before the box appears sets the events' clock.
        QPushButton before;
        send(&before, {Release, 0}, base);
        bool openAfter = false;
        QTimer::singleShot(0, &box, [&] {
            send(ok, {Press, 0}, base);
            send(ok, {Release, 60}, base);
            openAfter = box.isVisible();
            box.reject();
        });
        box.exec();
        EXPECT_TRUE(openAfter) << "a click at once answered it";
    }
}
