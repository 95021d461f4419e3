#include "KeyPresses.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <xcb/xcb.h>

#include <algorithm>

namespace {

// Deliveries of one event to its receiver's parents and to other filters
// come before the next few events; older ones are forgotten.
constexpr int kRecent = 16;

// The events that read the events' clock: the latest few, and of those only
// the ones delivered within the last seconds (two clocks drift apart over
// hours). A time far before the latest is another clock (the X server's
// wrapped, or events made inside the program with times of their own).
constexpr int kTicks = 32;
constexpr qint64 kTickAgeMs = 10000;
constexpr qint64 kClockBackMs = 1000;

quint64 keyId(const QKeyEvent* e)
{
    // The scan code stays the same whatever the modifiers make of the key.
    return e->nativeScanCode() ? (quint64(1) << 32) | e->nativeScanCode() : quint64(quint32(e->key()));
}

} // namespace

KeyPresses& KeyPresses::instance()
{
    // Parented to the application: it goes with it, and a test's later
    // application gets a record of its own.
    static QObject* owner = nullptr;
    static KeyPresses* self = nullptr;
    if (!self || owner != QCoreApplication::instance()) {
        owner = QCoreApplication::instance();
        self = new KeyPresses();
        if (owner) {
            self->setParent(owner);
            owner->installEventFilter(self);
            QCoreApplication::instance()->installNativeEventFilter(self);
        }
    }
    return *self;
}

KeyPresses::KeyPresses()
{
    m_clock.start();
}

bool KeyPresses::eventFilter(QObject* watched, QEvent* event)
{
    if (event->isInputEvent())
        noteTime(static_cast<QInputEvent*>(event)->timestamp());
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        classify(static_cast<QKeyEvent*>(event));
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // Its deliveries to the parents are the same press.
        const ulong time = static_cast<QInputEvent*>(event)->timestamp();
        if (time == 0 || time != m_lastMousePress) {
            if (time)
                m_lastMousePress = time;
            notePress(time);
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeyPresses::notePress(ulong time)
{
    ++m_lastPress.number;
    m_lastPress.time = time;
}

void KeyPresses::noteTime(ulong time)
{
    if (time == 0)
        return;
    const Tick tick{qint64(time), m_clock.elapsed()};
    if (!m_ticks.isEmpty() && tick.time < m_ticks.constLast().time - kClockBackMs)
        m_ticks.clear();
    m_ticks.append(tick);
    while (m_ticks.size() > kTicks)
        m_ticks.removeFirst();
}

ulong KeyPresses::eventClockNow() const
{
    if (m_ticks.isEmpty())
        return 0;
    const qint64 now = m_clock.elapsed();
    qint64 ahead = m_ticks.constLast().time - m_ticks.constLast().delivered;
    for (const Tick& tick : m_ticks) {
        if (now - tick.delivered <= kTickAgeMs)
            ahead = std::max(ahead, tick.time - tick.delivered);
    }
    return ulong(std::max<qint64>(1, now + ahead));
}

bool KeyPresses::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType == "xcb_generic_event_t" && message) {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) == XCB_KEY_RELEASE) {
            const auto* release = static_cast<const xcb_key_release_event_t*>(message);
            m_serverReleases[release->detail] = release->time;
        }
    }
    return false;
}

bool KeyPresses::isNewPress(const QKeyEvent* event)
{
    return event->type() == QEvent::KeyPress && classify(event).began;
}

quint64 KeyPresses::serialOf(const QKeyEvent* event)
{
    return classify(event).serial;
}

bool KeyPresses::beganAfter(const QKeyEvent* event, quint64 since)
{
    const Seen& seen = classify(event);
    return seen.seenStart && seen.serial > since;
}

const KeyPresses::Seen& KeyPresses::classify(const QKeyEvent* e)
{
    const ulong time = e->timestamp();
    // The same event again (its parents, another filter). Events without a
    // time cannot be told from a new one at the same address but by what
    // came between: only the latest one counts as the same.
    for (int i = m_recent.size() - 1; i >= 0; --i) {
        const Seen& s = m_recent.at(i);
        if (s.event == e && s.type == int(e->type()) && s.key == e->key() && s.scanCode == e->nativeScanCode()
            && s.time == time && s.flagged == e->isAutoRepeat())
            return s;
        if (time == 0)
            break;
    }

    Seen seen;
    seen.event = e;
    seen.type = int(e->type());
    seen.key = e->key();
    seen.scanCode = e->nativeScanCode();
    seen.time = time;
    seen.flagged = e->isAutoRepeat();

    Key& k = m_keys[keyId(e)];
    if (e->type() == QEvent::KeyPress) {
        bool repeat = e->isAutoRepeat();
        if (!repeat && time != 0) {
            // An X repeat: its release and press carry the same time. A key
            // still seen down lost its release (to a window a modal box
            // blocked, or to another program): a press at a time of its
            // own is a new one, however soon it comes; one at the time of
            // the release the server sent is that release's repeat.
            const ulong lost = k.down ? m_serverReleases.value(e->nativeScanCode()) : 0;
            repeat = (!k.down && k.lastRelease != 0 && time == k.lastRelease) || (lost != 0 && time == lost);
        }
        if (!repeat || k.serial == 0) {
            k.serial = ++m_serial;
            k.seenStart = !repeat;
        }
        seen.began = !repeat;
        if (seen.began)
            notePress(time);
        k.down = true;
    } else {
        if (k.serial == 0) {
            // The release of a press this record never saw.
            k.serial = ++m_serial;
            k.seenStart = false;
        }
        if (!e->isAutoRepeat()) {
            k.down = false;
            k.lastRelease = time;
        }
    }
    seen.serial = k.serial;
    seen.seenStart = k.seenStart;

    m_recent.append(seen);
    while (m_recent.size() > kRecent)
        m_recent.removeFirst();
    return m_recent.constLast();
}
