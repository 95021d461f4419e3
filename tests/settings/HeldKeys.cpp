#include "HeldKeys.h"

#include "GlobalShortcut.h"

#include <QGuiApplication>
#include <QKeySequence>

// Last: Xlib's macros (None, Bool...) clash with Qt's names.
#include <X11/Xlib.h>

HeldByAnotherProgram::HeldByAnotherProgram(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        hotkeys::FallbackHotKeyBackend::setOccupied({hotkeys::NativePair(
            hotkeys::mapKeyToNative(key), hotkeys::mapModifiersToNative(int(modifiers)))});
        m_ok = true;
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    m_display = display;
    // The key's own name is its keysym name for the keys the tests use
    // ("1", "F7").
    const QByteArray name = QKeySequence(key).toString(QKeySequence::PortableText).toLatin1();
    m_keyCode = XKeysymToKeycode(display, XStringToKeysym(name.constData()));
    if (modifiers & Qt::ShiftModifier)
        m_mask |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        m_mask |= ControlMask;
    if (modifiers & Qt::AltModifier)
        m_mask |= Mod1Mask;
    if (modifiers & Qt::MetaModifier)
        m_mask |= Mod4Mask;
    if (m_keyCode == 0)
        return;
    XGrabKey(display, int(m_keyCode), m_mask, DefaultRootWindow(display), True, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    m_ok = true;
}

HeldByAnotherProgram::~HeldByAnotherProgram()
{
    if (auto* display = static_cast<Display*>(m_display)) {
        if (m_keyCode != 0) {
            XUngrabKey(display, int(m_keyCode), m_mask, DefaultRootWindow(display));
            XSync(display, False);
        }
        XCloseDisplay(display);
    } else {
        hotkeys::FallbackHotKeyBackend::setOccupied({});
    }
}
