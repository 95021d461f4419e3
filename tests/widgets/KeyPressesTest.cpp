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

#include <memory>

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
        {"repeats without releases (detectable auto-repeat)",
         {{true, kReturn, 100, false, true}, {true, kReturn, 760}, {true, kReturn, 800}, {false, kReturn, 810}}},
        {"a release lost to another window: the next press is new",
         {{true, kReturn, 100, false, true}, {true, kReturn, 9000, false, true}, {false, kReturn, 9100}}},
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
