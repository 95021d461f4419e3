#pragma once
// A user's keyboard and mouse through the X server (XTest), as xdotool
// drives them: the events take the server's road, with its auto-repeat and
// its timestamps, not events made inside Qt. Under any platform other than
// "xcb" (or without the XTEST extension) ok() is false and every call does
// nothing, so a test can skip.
#include <Qt>

class QPoint;
class QWidget;

namespace xinput {

class Device
{
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool ok() const { return m_display != nullptr; }

    // Turns the server's auto-repeat on (or off) for the whole server, with
    // the given delay and interval when the server takes them (XKB); the
    // earlier setting is put back when the device goes.
    void setAutoRepeat(bool on, int delayMs = 660, int intervalMs = 40);

    // A key by its Qt key (letters, digits, Return, Enter, Space, Escape,
    // F1-F12, Backspace, Delete, Tab, arrows): down, held `holdMs` while the
    // Qt event loop runs (the server repeats it past its delay), then up.
    void holdKey(Qt::Key key, int holdMs);
    void tapKey(Qt::Key key) { holdKey(key, 0); }
    // The key tapped while the modifiers (Control, Shift, Alt) are held.
    void tapKey(Qt::Key key, Qt::KeyboardModifiers modifiers);
    void keyDown(Qt::Key key);
    void keyUp(Qt::Key key);
    // Types the text's characters one key each (digits, letters, '.', '-').
    void typeText(const QString& text, int gapMs = 30);

    // Moves the pointer to a point of a widget (its centre by default) and
    // clicks the left button; `count` clicks `gapMs` apart.
    void click(QWidget* widget, int count = 1, int gapMs = 0);
    void clickAt(const QPoint& global, int count = 1, int gapMs = 0);
    void moveTo(const QPoint& global);

    // Sends what was queued and lets the program's event loop run `ms`.
    void flush(int ms = 0);

private:
    void* m_display = nullptr;  // Display*: Xlib's macros stay out of the tests
    bool m_restoreRepeat = false;
    bool m_repeatWasOn = true;
    int m_oldDelay = 0;
    int m_oldInterval = 0;
};

}  // namespace xinput
