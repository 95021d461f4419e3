// One physical key press is one press: key events as an X server delivers
// them through Qt's xcb plugin (repeats flagged only when the plugin found
// the matching press queued, a repeat's release and press at one time),
// classified the same by every asker; what takes a key once per press (an
// input's action, a question box) takes it once.
#include "CommonComboBox.h"
#include "CommonMessageBox.h"
#include "CommonTableView.h"
#include "KeyPresses.h"
#include "LoginDataManager.h"
#include "TradeBaseWidget.h"
#include "UiData.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <xcb/xcb.h>

namespace {

// X keycodes (the events' native scan codes).
constexpr quint32 kReturn = 36;
constexpr quint32 kSpace = 65;
constexpr quint32 kF5 = 71;

struct Ev
{
    bool press;
    quint32 code;
    ulong time;  // ms after the case's start; 0: made inside Qt, no time
    bool flagged = false;
    bool isNew = false;  // expected: a press that begins a physical press
    // Sent by the server but dropped by Qt: addressed to a window a modal
    // box blocks.
    bool dropped = false;
};

int qtKey(quint32 code)
{
    return code == kSpace ? Qt::Key_Space : code == kF5 ? Qt::Key_F5 : Qt::Key_Return;
}

// Each sequence starts far after the one before: no case sees another's keys.
ulong nextBase()
{
    static ulong base = 10000000;
    return base += 1000000;
}

// What the X server sends, as the application's native event filters see
// it before Qt delivers the key (or drops it).
void serverSends(const Ev& e, ulong base)
{
    if (!e.time)
        return;
    xcb_key_press_event_t x{};
    x.response_type = e.press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    x.detail = xcb_keycode_t(e.code);
    x.time = xcb_timestamp_t(base + e.time);
    KeyPresses::instance().nativeEventFilter(QByteArrayLiteral("xcb_generic_event_t"), &x, nullptr);
}

std::unique_ptr<QKeyEvent> makeEvent(const Ev& e, ulong base)
{
    auto event = std::make_unique<QKeyEvent>(e.press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey(e.code),
                                             Qt::NoModifier, e.code, 0, 0, QString(), e.flagged);
    event->setTimestamp(e.time ? base + e.time : 0);
    return event;
}

// Asks the record about each key event it sees.
class Asker : public QObject
{
public:
    QList<bool> answers;
    QList<quint64> serials;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            answers << KeyPresses::instance().isNewPress(key);
            serials << KeyPresses::instance().serialOf(key);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TEST(KeyPresses, ClassifiesEventsAsTheXServerDeliversThem)
{
    // Held Return: down, the server's repeats after 660 ms every 40 ms, up.
    struct Case
    {
        const char* name;
        QList<Ev> events;
    };
    const QList<Case> cases = {
        {"repeats flagged by the plugin",
         {{true, kReturn, 100, false, true}, {false, kReturn, 760, true}, {true, kReturn, 760, true},
          {false, kReturn, 800, true}, {true, kReturn, 800, true}, {false, kReturn, 820}}},
        {"repeats unflagged: release and press at one time",
         {{true, kReturn, 100, false, true}, {false, kReturn, 760}, {true, kReturn, 760},
          {false, kReturn, 800}, {true, kReturn, 800}, {false, kReturn, 840}, {true, kReturn, 840},
          {false, kReturn, 850}}},
        {"flagged and unflagged mixed, as the queue happens to hold them",
         {{true, kReturn, 100, false, true}, {false, kReturn, 760}, {true, kReturn, 760},
          {false, kReturn, 800, true}, {true, kReturn, 800, true}, {false, kReturn, 840}, {true, kReturn, 840},
          {false, kReturn, 850}}},
        // The server repeats the key pressed last; the first one's release
        // and a new press of it come between the second one's repeats.
        {"two keys held at once, their events interleaved",
         {{true, kReturn, 100, false, true}, {false, kReturn, 760}, {true, kReturn, 760},
          {true, kSpace, 780, false, true}, {false, kSpace, 1440}, {true, kSpace, 1440}, {false, kReturn, 1450},
          {false, kSpace, 1480, true}, {true, kSpace, 1480, true}, {true, kReturn, 1500, false, true},
          {false, kReturn, 1510}, {false, kSpace, 1520}}},
        {"a real second press after the release",
         {{true, kReturn, 100, false, true}, {false, kReturn, 180}, {true, kReturn, 260, false, true},
          {false, kReturn, 340}}},
        {"a real second press at once after a held one",
         {{true, kReturn, 100, false, true}, {false, kReturn, 760}, {true, kReturn, 760}, {false, kReturn, 790},
          {true, kReturn, 791, false, true}, {false, kReturn, 830}}},
        // Qt's plugin never asks the server for repeats without releases:
        // presses with no release between lost their releases, each is new.
        {"presses without releases between",
         {{true, kReturn, 100, false, true}, {true, kReturn, 760, false, true}, {true, kReturn, 800, false, true},
          {false, kReturn, 810}}},
        {"a release lost to another window: the next press is new",
         {{true, kReturn, 100, false, true}, {true, kReturn, 9000, false, true}, {false, kReturn, 9100}}},
        // A question opened on the press: its window is blocked, the
        // release addressed to it dropped. The trader's next press, soon
        // or later, is new.
        {"a question opened on the press, the trader's Enter 0.9 s later",
         {{true, kReturn, 100, false, true}, {false, kReturn, 180, false, false, true},
          {true, kReturn, 1000, false, true}, {false, kReturn, 1080}}},
        {"a question opened on the press, the trader's Enter at once",
         {{true, kReturn, 100, false, true}, {false, kReturn, 160, false, false, true},
          {true, kReturn, 260, false, true}, {false, kReturn, 330}}},
        // Held while the question opens: the server's repeats go to the
        // blocked window (dropped) until the question has the focus, then
        // reach it; still one press, then a real second one.
        {"held while a question opens, the first repeats dropped",
         {{true, kReturn, 100, false, true}, {false, kReturn, 760, true, false, true},
          {true, kReturn, 760, true, false, true}, {false, kReturn, 800, false, false, true},
          {true, kReturn, 800, false, false, true}, {false, kReturn, 840}, {true, kReturn, 840},
          {false, kReturn, 880, true}, {true, kReturn, 880, true}, {false, kReturn, 900},
          {true, kReturn, 1200, false, true}, {false, kReturn, 1260}}},
        // A repeat's release dropped with the blocked window and its press
        // delivered to the question: the press has the release's time.
        {"held while a question opens, a repeat's release dropped alone",
         {{true, kReturn, 100, false, true}, {false, kReturn, 760, false, false, true}, {true, kReturn, 760},
          {false, kReturn, 800}, {true, kReturn, 800}, {false, kReturn, 820}}},
        {"a hot key that opened a question, pressed again 0.9 s later",
         {{true, kF5, 100, false, true}, {false, kF5, 170, false, false, true}, {true, kF5, 1000, false, true},
          {false, kF5, 1070}}},
        {"events made inside Qt without a time: the flag alone",
         {{true, kReturn, 0, false, true}, {false, kReturn, 0}, {true, kReturn, 0, false, true},
          {true, kReturn, 0, true}, {false, kReturn, 0}}},
    };
    QWidget parent;
    QWidget* child = new QWidget(&parent);  // ignores keys: each goes on to the parent
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ulong base = nextBase();
        // Askers before the record's own filter (an application filter
        // installed later runs first), on the receiver and on its parent.
        Asker first, atChild, atParent;
        qApp->installEventFilter(&first);
        child->installEventFilter(&atChild);
        parent.installEventFilter(&atParent);
        QMap<quint32, quint64> pressOf;  // the serial of each key's physical press
        for (int i = 0; i < c.events.size(); ++i) {
            const Ev& e = c.events.at(i);
            SCOPED_TRACE(i);
            const auto event = makeEvent(e, base);
            serverSends(e, base);
            if (e.dropped)
                continue;
            QApplication::sendEvent(child, event.get());
            const bool isNew = KeyPresses::instance().isNewPress(event.get());
            const quint64 serial = KeyPresses::instance().serialOf(event.get());
            EXPECT_EQ(isNew, e.isNew);
            if (e.isNew) {
                EXPECT_GT(serial, pressOf.value(e.code)) << "a new press takes a new number";
                EXPECT_EQ(serial, KeyPresses::instance().lastSerial());
                pressOf[e.code] = serial;
            } else if (pressOf.contains(e.code)) {
                EXPECT_EQ(serial, pressOf.value(e.code)) << "part of the key's physical press";
            }
            // Every asker, in whatever order it asked and however often the
            // event came by (the application's filters see it at the child
            // and again at the parent), had the same answer.
            EXPECT_FALSE(atParent.answers.isEmpty()) << "the child ignored the key";
            for (Asker* a : {&first, &atChild, &atParent}) {
                EXPECT_FALSE(a->answers.isEmpty());
                EXPECT_EQ(a->answers.count(isNew), a->answers.size());
                EXPECT_EQ(a->serials.count(serial), a->serials.size());
                a->answers.clear();
                a->serials.clear();
            }
        }
        qApp->removeEventFilter(&first);
        child->removeEventFilter(&atChild);
        parent.removeEventFilter(&atParent);
    }
}

namespace {

// An input whose action counts its jobs: Enter on the focused action runs
// the job (the chain), a click on it (Space) too.
class CountingInput : public TradeBaseWidget
{
public:
    CountingInput()
    {
        auto* layout = new QVBoxLayout(this);
        action = new QPushButton(QStringLiteral("Buy"), this);
        layout->addWidget(action);
        connect(action, &QPushButton::clicked, this, [this] { ++jobs; });
        setFocusChain({{action, true}});
    }
    void doJobSlot(QWidget*) override { ++jobs; }
    QPushButton* action = nullptr;
    int jobs = 0;
};

// Held 1.5 s with the server's repeats unflagged (the plugin's worst case),
// then up.
QList<Ev> heldKey(quint32 code)
{
    QList<Ev> events = {{true, code, 100}};
    for (ulong t = 760; t < 1600; t += 40)
        events << Ev{false, code, t} << Ev{true, code, t};
    events << Ev{false, code, 1600};
    return events;
}

} // namespace

TEST(KeyPresses, AHeldKeyRunsAnInputsActionOnce)
{
    for (const quint32 code : {kReturn, kSpace}) {
        SCOPED_TRACE(code == kSpace ? "Space" : "Return");
        CountingInput input;
        const ulong base = nextBase();
        for (const Ev& e : heldKey(code)) {
            QApplication::sendEvent(input.action, makeEvent(e, base).get());
        }
        EXPECT_EQ(input.jobs, 1);
        // A real second press is a second job.
        for (const Ev& e : QList<Ev>{{true, code, 2000}, {false, code, 2080}}) {
            QApplication::sendEvent(input.action, makeEvent(e, base).get());
        }
        EXPECT_EQ(input.jobs, 2);
    }
}

TEST(KeyPresses, AQuestionTakesOnlyAKeyPressedAfterItAppeared)
{
    struct Case
    {
        const char* name;
        bool newPress;  // after the held key's repeats, a new press of Return
    };
    for (const Case& c : {Case{"the held key's repeats answer nothing", false},
                          Case{"a press made after it appeared answers", true}}) {
        SCOPED_TRACE(c.name);
        const ulong base = nextBase();
        // The press that asks: Return goes down, the question opens.
        const auto down = makeEvent({true, kReturn, 100}, base);
        QWidget opener;
        QApplication::sendEvent(&opener, down.get());
        ASSERT_TRUE(KeyPresses::instance().isNewPress(down.get()));
        CommonMessageBox box(2, QStringLiteral("Warning"), QStringLiteral("Continue?"));
        bool openAfterRepeats = false;
        QTimer::singleShot(0, &box, [&] {
            // At its OK button, which a dialog's Return clicks.
            auto* focus = box.findChild<QPushButton*>(QStringLiteral("OKBtn"));
            ASSERT_NE(focus, nullptr);
            QList<Ev> rest = heldKey(kReturn).mid(1);
            if (c.newPress)
                rest << Ev{true, kReturn, 2000} << Ev{false, kReturn, 2080};
            for (int i = 0; i < rest.size(); ++i) {
                if (i == rest.size() - 2 && c.newPress)
                    openAfterRepeats = box.isVisible();
                QApplication::sendEvent(focus, makeEvent(rest.at(i), base).get());
            }
            if (!c.newPress)
                openAfterRepeats = box.isVisible();
            if (box.isVisible())
                box.reject();
        });
        const int result = TradeBaseWidget::execQuestion(box, 0);
        EXPECT_TRUE(openAfterRepeats) << "the held key answered the question";
        EXPECT_EQ(result, c.newPress ? QDialog::Accepted : QDialog::Rejected);
    }
}

// A hot key held where a table or a combo box has the focus (each sends the
// stored hot keys itself): one hot key per physical press, the repeats eaten.
TEST(KeyPresses, AHeldHotKeyInATableOrComboBoxActsOnce)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    const int hotKeysWere = store->getViewParam(4);
    const auto keysWere = store->getShotcutKey();
    store->setViewParam(4, 1);
    store->setShotcutKey({{Qt::Key_F5, int(BaseConfig::HotKey_CancelAll)}});
    CCommonTableView table;
    CCommonComboBox combo;
    for (QWidget* widget : {static_cast<QWidget*>(&table), static_cast<QWidget*>(&combo)}) {
        SCOPED_TRACE(widget->metaObject()->className());
        QSignalSpy spy(UiData::instance(), &UiData::hotkeyTriggerSignal);
        const ulong base = nextBase();
        for (const Ev& e : heldKey(kF5))
            QApplication::sendEvent(widget, makeEvent(e, base).get());
        EXPECT_EQ(spy.size(), 1);
        for (const Ev& e : QList<Ev>{{true, kF5, 2000}, {false, kF5, 2080}})
            QApplication::sendEvent(widget, makeEvent(e, base).get());
        EXPECT_EQ(spy.size(), 2) << "a real second press";
    }
    store->setShotcutKey(keysWere);
    store->setViewParam(4, hotKeysWere);
}

namespace {

// An input whose action asks first: Enter on it opens the question on the
// key's press, so the window the key's release is addressed to is blocked
// and Qt drops the release.
class AskingInput : public TradeBaseWidget
{
public:
    AskingInput()
    {
        auto* layout = new QVBoxLayout(this);
        action = new QPushButton(QStringLiteral("Sell"), this);
        layout->addWidget(action);
        setFocusChain({{action, true}});
    }
    void doJobSlot(QWidget*) override
    {
        ++asked;
        CommonMessageBox box(2, QStringLiteral("Warning"), QStringLiteral("Send?"));
        QTimer::singleShot(0, &box, [this, &box] {
            if (whileOpen)
                whileOpen(box);
            if (box.isVisible())
                box.reject();
        });
        if (execQuestion(box, 0) == QDialog::Accepted)
            ++sent;
    }
    QPushButton* action = nullptr;
    std::function<void(CommonMessageBox&)> whileOpen;
    int asked = 0;
    int sent = 0;
};

} // namespace

// The key's release went to the blocked window: the trader's next Enter,
// on the question or on the action after it, is a new press however soon
// it comes.
TEST(KeyPresses, AnEnterWhoseReleaseAQuestionSwallowedIsNotHeld)
{
    AskingInput input;
    const ulong base = nextBase();
    auto deliver = [&](QWidget* to, const Ev& e) {
        serverSends(e, base);
        if (!e.dropped)
            QApplication::sendEvent(to, makeEvent(e, base).get());
    };
    // Enter on the action; the question's OK takes a new Enter 0.9 s later.
    input.whileOpen = [&](CommonMessageBox& box) {
        deliver(&box, {false, kReturn, 180, false, false, true});
        auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        deliver(ok, {true, kReturn, 1000});
        deliver(ok, {false, kReturn, 1080});
    };
    deliver(input.action, {true, kReturn, 100});
    EXPECT_EQ(input.asked, 1);
    EXPECT_EQ(input.sent, 1) << "the trader's Enter did not answer the question";
    // Answered by a click this time; Enter on the action 0.9 s later asks
    // again.
    input.whileOpen = [&](CommonMessageBox& box) {
        deliver(&box, {false, kReturn, 1580, false, false, true});
        box.accept();
    };
    deliver(input.action, {true, kReturn, 1500});
    EXPECT_EQ(input.sent, 2);
    input.whileOpen = {};
    deliver(input.action, {true, kReturn, 2400});
    EXPECT_EQ(input.asked, 3) << "the Enter after the answer was taken for a repeat";
    deliver(input.action, {false, kReturn, 2480});
}
