/*
 * Sends synthetic keyboard and pointer input through the XTEST extension on an X connection of its
 * own, so the events reach the program by Qt's ordinary xcb input path. The constructor opens that
 * connection or leaves m_display null, and the code that sends input checks it first. Xlib queues
 * requests, so each sending path ends in XFlush or in flush(), which syncs with the server and
 * then runs the Qt event loop. The first change of auto-repeat saves the server's setting, and the
 * destructor writes it back.
 */
#include "XInput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace xinput {
namespace {

Display* dpy(void* d)
{
    return static_cast<Display*>(d);
}

// Relies on digits, letters and F1-F12 being contiguous both in Qt::Key and in the X keysyms:
// Qt::Key_C is Key_A + 2 and gives XK_a + 2, which is XK_c. Letters map to the lower-case keysym;
// a capital needs Shift held by the caller.
KeySym keySym(Qt::Key key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return XK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return: return XK_Return;
    // In Qt, Key_Enter is the keypad key and Key_Return the main one, so they need different
    // keysyms.
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Space: return XK_space;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_Period: return XK_period;
    case Qt::Key_Minus: return XK_minus;
    default: return NoSymbol;
    }
}

// Runs the program's event loop for `ms` (0: what is pending).
void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    // The test comes last so that 0 ms still gives one pass. The 5 ms limit brings a busy queue
    // back to the clock check.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
}

}  // namespace

Device::Device()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    // m_display is set only after this succeeds, so the destructor would not close a connection
    // rejected here.
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        XCloseDisplay(d);
        return;
    }
    m_display = d;
}

Device::~Device()
{
    if (!m_display)
        return;
    if (m_restoreRepeat) {
        // The delay stays 0 if XKB could not report the old rate; then there is no rate to put
        // back.
        if (m_oldDelay > 0)
            XkbSetAutoRepeatRate(dpy(m_display), XkbUseCoreKbd, unsigned(m_oldDelay), unsigned(m_oldInterval));
        if (m_repeatWasOn)
            XAutoRepeatOn(dpy(m_display));
        else
            XAutoRepeatOff(dpy(m_display));
        XSync(dpy(m_display), False);
    }
    XCloseDisplay(dpy(m_display));
}

void Device::setAutoRepeat(bool on, int delayMs, int intervalMs)
{
    if (!m_display)
        return;
    Display* d = dpy(m_display);
    // Only the first call saves, so a second call cannot replace the user's setting with the
    // test's own.
    if (!m_restoreRepeat) {
        XKeyboardState state;
        XGetKeyboardControl(d, &state);
        m_repeatWasOn = state.global_auto_repeat == AutoRepeatModeOn;
        unsigned delay = 0, interval = 0;
        if (XkbGetAutoRepeatRate(d, XkbUseCoreKbd, &delay, &interval)) {
            m_oldDelay = int(delay);
            m_oldInterval = int(interval);
        }
        m_restoreRepeat = true;
    }
    if (on) {
        XAutoRepeatOn(d);
        XkbSetAutoRepeatRate(d, XkbUseCoreKbd, unsigned(delayMs), unsigned(intervalMs));
    } else {
        XAutoRepeatOff(d);
    }
    XSync(d, False);
}

void Device::keyDown(Qt::Key key)
{
    if (!m_display)
        return;
    Display* d = dpy(m_display);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keySym(key)), True, CurrentTime);
    XFlush(d);
}

void Device::keyUp(Qt::Key key)
{
    if (!m_display)
        return;
    Display* d = dpy(m_display);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keySym(key)), False, CurrentTime);
    XFlush(d);
}

void Device::holdKey(Qt::Key key, int holdMs)
{
    if (!m_display)
        return;
    keyDown(key);
    // Syncs the press, then pumps events, so the server's repeats are handled while the key is
    // still down.
    flush(holdMs);
    keyUp(key);
    flush(0);
}

void Device::tapKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!m_display)
        return;
    Display* d = dpy(m_display);
    QList<KeySym> held;
    if (modifiers & Qt::ControlModifier)
        held << XK_Control_L;
    if (modifiers & Qt::ShiftModifier)
        held << XK_Shift_L;
    if (modifiers & Qt::AltModifier)
        held << XK_Alt_L;
    for (KeySym sym : held)
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), True, CurrentTime);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keySym(key)), True, CurrentTime);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keySym(key)), False, CurrentTime);
    // Modifiers are released in reverse order: Control, Shift, key down, then key, Shift, Control
    // up.
    for (auto it = held.crbegin(); it != held.crend(); ++it)
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, *it), False, CurrentTime);
    flush(0);
}

void Device::typeText(const QString& text, int gapMs)
{
    // Shift is not added, so 'C' and 'c' both become Key_A + 2. Unmapped characters such as a
    // space are skipped, without a gap.
    for (const QChar c : text) {
        Qt::Key key = Qt::Key_unknown;
        if (c.isDigit())
            key = Qt::Key(Qt::Key_0 + c.digitValue());
        else if (c.isLetter())
            key = Qt::Key(Qt::Key_A + (c.toLower().unicode() - 'a'));
        else if (c == QLatin1Char('.'))
            key = Qt::Key_Period;
        else if (c == QLatin1Char('-'))
            key = Qt::Key_Minus;
        if (key == Qt::Key_unknown)
            continue;
        tapKey(key);
        flush(gapMs);
    }
}

void Device::moveTo(const QPoint& global)
{
    if (!m_display)
        return;
    Display* d = dpy(m_display);
    // Screen -1 means the screen the pointer is on.
    XTestFakeMotionEvent(d, -1, global.x(), global.y(), CurrentTime);
    XFlush(d);
}

void Device::clickAt(const QPoint& global, int count, int gapMs)
{
    if (!m_display)
        return;
    Display* d = dpy(m_display);
    moveTo(global);
    flush(30);
    // Gaps fall only between clicks: count 3 with gapMs 100 waits twice.
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            flush(gapMs);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XFlush(d);
    }
    flush(0);
}

void Device::click(QWidget* widget, int count, int gapMs)
{
    if (!widget)
        return;
    clickAt(widget->mapToGlobal(widget->rect().center()), count, gapMs);
}

void Device::flush(int ms)
{
    if (m_display)
        XSync(dpy(m_display), False);
    pump(ms);
}

}  // namespace xinput
