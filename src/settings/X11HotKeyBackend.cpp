/*
 * Registers system-wide hot keys by grabbing them on the X root window, and reports their presses
 * through dispatchNativeHotKey. A Qt key and its modifiers are translated to a keycode and an X
 * mask; grab() records that pair in m_grabs, release() removes it, and nativeEventFilter() looks
 * up incoming presses by the same pair. Presses reach the filter only between attach() and
 * detach(). The display and connection are borrowed from Qt and must outlive the backend.
 */
#include "GlobalShortcut.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPair>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>

namespace hotkeys {

namespace {

// The keysym of a Qt key; 0 when the key has none here.
unsigned long keysymOf(int key)
{
    // Letters map to the lower-case keysym, Key_A (0x41) to 'a' (0x61); Shift travels separately
    // in the modifiers.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<unsigned long>(key - Qt::Key_A + 'a');
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space || key == Qt::Key_Asterisk ||
        key == Qt::Key_Plus || key == Qt::Key_Comma || key == Qt::Key_Minus || key == Qt::Key_Slash)
        return static_cast<unsigned long>(key);
    // The function keysyms are consecutive: F5 gives 0xFFBE + 4 = 0xFFC2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0xFFBE + static_cast<unsigned long>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape: return 0xFF1B;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0xFF09;
    case Qt::Key_Backspace: return 0xFF08;
    case Qt::Key_Return: return 0xFF0D;
    case Qt::Key_Enter: return 0xFF8D;
    case Qt::Key_Insert: return 0xFF63;
    case Qt::Key_Delete: return 0xFFFF;
    case Qt::Key_Pause: return 0xFF13;
    case Qt::Key_Print: return 0xFF61;
    case Qt::Key_Clear: return 0xFF0B;
    case Qt::Key_Home: return 0xFF50;
    case Qt::Key_End: return 0xFF57;
    case Qt::Key_Left: return 0xFF51;
    case Qt::Key_Up: return 0xFF52;
    case Qt::Key_Right: return 0xFF53;
    case Qt::Key_Down: return 0xFF54;
    case Qt::Key_PageUp: return 0xFF55;
    case Qt::Key_PageDown: return 0xFF56;
    case Qt::Key_VolumeDown: return 0x1008FF11;
    case Qt::Key_VolumeMute: return 0x1008FF12;
    case Qt::Key_VolumeUp: return 0x1008FF13;
    case Qt::Key_MediaPlay: return 0x1008FF14;
    case Qt::Key_MediaStop: return 0x1008FF15;
    case Qt::Key_MediaPrevious: return 0x1008FF16;
    case Qt::Key_MediaNext: return 0x1008FF17;
    default: return 0;
    }
}

// Alt is taken to be Mod1 and Meta to be Mod4; other Qt modifier bits, such as the keypad one, are
// dropped.
quint16 x11Modifiers(int modifiers)
{
    quint16 mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// Caps Lock and Num Lock must not change what a combination is.
constexpr quint16 kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Must cover every bit x11Modifiers() can return, or lookups would miss. Ctrl with Num Lock on
// arrives as 0x14, and 0x14 & 0x4D leaves 0x04, the mask stored for Ctrl.
constexpr quint16 kMeaningful = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

class X11HotKeyBackend : public HotKeyBackend, public QAbstractNativeEventFilter
{
public:
    X11HotKeyBackend(Display* display, xcb_connection_t* connection) : m_display(display), m_connection(connection)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        // This is the root of the first screen; all grabs are placed on it.
        m_root = xcb_setup_roots_iterator(setup).data->root;
    }

    bool grab(int key, int modifiers) override
    {
        const unsigned long keysym = keysymOf(key);
        const xcb_keycode_t code = keysym ? XKeysymToKeycode(m_display, keysym) : 0;
        if (code == 0)
            return false;  // keycode 0 would grab every key
        const quint16 mods = x11Modifiers(modifiers);
        int taken = 0;
        bool refused = false;
        // X matches a grab's modifiers exactly, so each combination is grabbed four times, once
        // per lock state. The checked request waits for the server's answer, which makes a refusal
        // known before the next grab is tried.
        for (quint16 lock : kLockMasks) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, 1, m_root, mods | lock, code,
                                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
                free(error);  // BadAccess: another client holds it
                refused = true;
                break;
            }
            ++taken;
        }
        if (refused) {
            // All four grabs stand or none: if the third is refused, taken is 2 and the first two
            // are undone.
            for (int i = 0; i < taken; ++i)
                xcb_ungrab_key(m_connection, code, m_root, mods | kLockMasks[i]);
            xcb_flush(m_connection);
            return false;
        }
        // The key uses the mask without lock bits, as the filter does. Tab and Backtab share a
        // keycode, so with equal modifiers the later grab replaces the earlier entry.
        m_grabs.insert(qMakePair(quint32(code), quint32(mods)), qMakePair(key, modifiers));
        return true;
    }

    bool release(int key, int modifiers) override
    {
        const unsigned long keysym = keysymOf(key);
        const xcb_keycode_t code = keysym ? XKeysymToKeycode(m_display, keysym) : 0;
        const quint16 mods = x11Modifiers(modifiers);
        // Only a recorded combination is ungrabbed; an unknown one, or a second release, returns
        // false without a request to the server.
        if (code == 0 || !m_grabs.remove(qMakePair(quint32(code), quint32(mods))))
            return false;
        for (quint16 lock : kLockMasks)
            xcb_ungrab_key(m_connection, code, m_root, mods | lock);
        xcb_flush(m_connection);
        return true;
    }

    void attach() override { QCoreApplication::instance()->installNativeEventFilter(this); }
    void detach() override
    {
        // The application object may already be gone at shutdown.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit only marks an event as sent by another client, so it is masked off before
        // the type is compared.
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
            return false;
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        const auto found = m_grabs.constFind(qMakePair(quint32(press->detail), quint32(press->state & kMeaningful)));
        // The stored Qt values are converted before the call, and found is not used after it, so a
        // handler that changes m_grabs does not disturb this code.
        if (found != m_grabs.constEnd())
            dispatchNativeHotKey(mapKeyToNative(found->first), mapModifiersToNative(found->second));
        return false;  // nothing is taken from the rest of the program
    }

private:
    Display* m_display;
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    // (keycode, X modifiers) -> (Qt key, Qt modifiers) of each grab.
    QHash<QPair<quint32, quint32>, QPair<int, int>> m_grabs;
};

} // namespace

// X11 when the platform is "xcb"; otherwise the in-process stand-in.
std::unique_ptr<HotKeyBackend> createPlatformBackend()
{
    // The cast yields null for a plain QCoreApplication, which has no GUI platform to ask.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display() || !x11->connection())
        return nullptr;
    return std::make_unique<X11HotKeyBackend>(x11->display(), x11->connection());
}

} // namespace hotkeys
