// Global hot keys on a real X server (run under Xvfb with the platform
// "xcb"; skipped elsewhere): grabs held by another client, and a press
// with Num Lock on.
#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include "GlobalShortcut.h"
#include "TestSupport.h"

namespace {

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

TEST(HotKeysX11, ACombinationHeldByAnotherClientIsRefused)
{
    if (!onX11())
        GTEST_SKIP() << "needs the xcb platform";
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const KeyCode code = XKeysymToKeycode(other, XK_F7);
    // Another program holds Ctrl+F7 (with Num Lock, one of the lock variants).
    XGrabKey(other, code, ControlMask | Mod2Mask, DefaultRootWindow(other), True, GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    QxtGlobalShortcut shortcut;
    EXPECT_FALSE(shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+F7"))));
    // The variants taken before the refusal were given back: once the
    // other client lets go, the combination can be had.
    XUngrabKey(other, code, ControlMask | Mod2Mask, DefaultRootWindow(other));
    XSync(other, False);
    QxtGlobalShortcut again;
    EXPECT_TRUE(again.setShortcut(QKeySequence(QStringLiteral("Ctrl+F7"))));
    EXPECT_TRUE(again.unSetShortcut(QKeySequence(QStringLiteral("Ctrl+F7"))));
    XCloseDisplay(other);
}

TEST(HotKeysX11, APressWithNumLockOnActivates)
{
    if (!onX11())
        GTEST_SKIP() << "needs the xcb platform";
    QxtGlobalShortcut shortcut;
    ASSERT_TRUE(shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+K"))));
    QSignalSpy spy(&shortcut, &QxtGlobalShortcut::activated);
    Display* keyboard = XOpenDisplay(nullptr);
    ASSERT_NE(keyboard, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(keyboard, &event, &error, &major, &minor));
    const auto tap = [&](KeySym sym, bool down) {
        XTestFakeKeyEvent(keyboard, XKeysymToKeycode(keyboard, sym), down ? True : False, 0);
    };
    tap(XK_Num_Lock, true);
    tap(XK_Num_Lock, false);
    tap(XK_Control_L, true);
    tap(XK_Shift_L, true);
    tap(XK_k, true);
    tap(XK_k, false);
    tap(XK_Shift_L, false);
    tap(XK_Control_L, false);
    tap(XK_Num_Lock, true);  // Num Lock off again
    tap(XK_Num_Lock, false);
    XSync(keyboard, False);
    EXPECT_TRUE(testsupport::waitUntil([&] { return spy.size() == 1; }));
    XCloseDisplay(keyboard);
}
