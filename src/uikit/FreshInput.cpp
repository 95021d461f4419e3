#include "FreshInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include "KeyPresses.h"
#include "LogThread.h"

HeldKeyFilter::HeldKeyFilter(Keys keys, QObject* parent) : QObject(parent), m_keys(keys)
{
    holdPressesSoFar();
}

void HeldKeyFilter::holdPressesSoFar()
{
    m_since = KeyPresses::instance().lastSerial();
}

bool HeldKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        const bool answers = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space;
        KeyPresses& presses = KeyPresses::instance();
        if ((m_keys == AllKeys || answers) && !presses.beganAfter(key, m_since) && !presses.isNewPress(key))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

namespace {

const char kRuleName[] = "freshInputRule";

// Sits on the box and each of its children; a child's event the child
// ignores comes by again at its parent and gets the same answer.
class FreshInputRule : public QObject
{
public:
    FreshInputRule(QWidget* box, FreshInputBox kind)
        : QObject(box), m_box(box), m_form(kind == FreshInputBox::Form), m_keys(HeldKeyFilter::AllKeys)
    {
        setObjectName(QLatin1String(kRuleName));
        watchAll();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched == m_box)
                appeared();
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return madeBefore(static_cast<QKeyEvent*>(event)) || m_keys.eventFilter(watched, event);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse == m_last && mouse->type() == m_lastType && mouse->timestamp() == m_lastTime)
                return m_lastDropped;
            m_last = mouse;
            m_lastType = mouse->type();
            m_lastTime = mouse->timestamp();
            m_lastDropped = !takes(mouse);
            return m_lastDropped;
        }
        default:
            break;
        }
        return false;
    }

private:
    void watchAll()
    {
        m_box->installEventFilter(this);
        const auto children = m_box->findChildren<QWidget*>();
        for (QWidget* child : children)
            child->installEventFilter(this);
    }

    void appeared()
    {
        m_shown.start();
        m_shownAt = KeyPresses::instance().eventClockNow();
        m_pressBefore = KeyPresses::instance().lastMousePress();
        m_down = Qt::NoButton;
        m_tookPress = false;
        m_last = nullptr;
        m_keys.holdPressesSoFar();
        m_keysBefore.clear();
        // Children made since the rule was set.
        watchAll();
    }

    // A key pressed before the box appeared and read after it (the program
    // was busy) answers nothing, nor do its repeats and its release.
    bool madeBefore(const QKeyEvent* e)
    {
        KeyPresses& presses = KeyPresses::instance();
        const quint64 serial = presses.serialOf(e);
        if (m_keysBefore.contains(serial))
            return true;
        const ulong t = e->timestamp();
        if (e->type() != QEvent::KeyPress || t == 0 || m_shownAt == 0 || t >= m_shownAt || !presses.isNewPress(e))
            return false;
        m_keysBefore.insert(serial);
        LOG_INFO("ui", QStringLiteral("[%1] key ignored: pressed before it appeared")
                           .arg(QLatin1String(m_box->metaObject()->className())));
        return true;
    }

    bool takes(const QMouseEvent* e)
    {
        const Qt::MouseButton button = e->button();
        if (e->type() == QEvent::MouseButtonRelease) {
            if (m_down & button) {
                m_down &= ~button;
                return true;
            }
            return false;
        }
        const qint64 interval = qMax(0, QApplication::doubleClickInterval());
        const char* why = nullptr;
        // A press is judged by when it was made, not when it is delivered:
        // one made within the double-click time of the box's appearance
        // never answers, however late the program reads it, and one made
        // after it answers also when the platform calls it a double click
        // (its first click came too soon).
        const qint64 t = qint64(e->timestamp());
        const bool timed = t != 0 && m_shownAt != 0;
        if (!m_form && timed && t - qint64(m_shownAt) < interval)
            why = "begun within the double-click time of its appearance";
        if (!m_form && !timed && m_shown.isValid() && m_shown.elapsed() < interval)
            why = "within the double-click time of its appearance";
        if (!why && t != 0 && m_pressBefore != 0 && t >= qint64(m_pressBefore) && t - qint64(m_pressBefore) < interval)
            why = "the second click of a double click begun before it";
        // Without a time only a press it took tells a double click begun
        // after it from the end of one begun before.
        if (!why && t == 0 && e->type() == QEvent::MouseButtonDblClick && !m_tookPress)
            why = "a double click begun before it";
        if (why) {
            LOG_INFO("ui", QStringLiteral("[%1] click ignored: %2")
                               .arg(QLatin1String(m_box->metaObject()->className()), QLatin1String(why)));
            return false;
        }
        m_down |= button;
        m_tookPress = true;
        return true;
    }

    QWidget* m_box;
    bool m_form;
    HeldKeyFilter m_keys;
    QElapsedTimer m_shown;       // since the box last appeared
    ulong m_shownAt = 0;         // then, on the events' clock (0: unknown)
    QSet<quint64> m_keysBefore;  // key presses made before that, read after
    ulong m_pressBefore = 0;     // the time of the last mouse press before that
    Qt::MouseButtons m_down;     // buttons whose press it took, not yet released
    bool m_tookPress = false;
    const QMouseEvent* m_last = nullptr;
    int m_lastType = 0;
    ulong m_lastTime = 0;
    bool m_lastDropped = false;
};

} // namespace

void takeOnlyFreshInput(QWidget* box, FreshInputBox kind)
{
    if (!box || box->findChild<QObject*>(QLatin1String(kRuleName), Qt::FindDirectChildrenOnly))
        return;
    // The record of presses sees the clicks from now on.
    KeyPresses::instance();
    new FreshInputRule(box, kind);
}
