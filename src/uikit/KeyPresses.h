#pragma once
// One physical key press is one press, however long the key is held and
// however the platform flags its repeats. Qt's xcb plugin marks a repeat
// only when the matching press is already queued, so about half of an X
// server's repeats arrive as an unmarked release and press: the flag alone
// lets a held key through as a series of presses. This process-wide record
// sees every key event (an application event filter) and classifies each
// from the flag, the key's down state and the events' times (a repeat's
// release and press carry the same time), and numbers the physical presses.
// A key whose release never came (a modal box opened on its press blocks
// the window the release was for, and Qt drops it) is not held: under X a
// repeat is a flagged event or a release and press at one time, so a later
// unflagged press at a time of its own is a new press. The record also
// reads the X server's key releases before Qt delivers or drops them, so a
// repeat whose release went to the blocked window is still a repeat.
//
// Every handler that acts once per press asks here instead of
// isAutoRepeat(): the order inputs' Enter, the hot-key filters, the
// question boxes. Any filter may ask, in any order: an event is classified
// once, at the first ask (the record's own filter or another one), and
// asking again while it is delivered (to the parents, to later filters)
// gives the same answer. Events made inside Qt without a time (0) carry
// only their flag.
#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>

class QKeyEvent;

class KeyPresses : public QObject, public QAbstractNativeEventFilter
{
public:
    // Made and installed on the application at the first call.
    static KeyPresses& instance();

    // A key press event that begins a physical press: neither a repeat of
    // a held key nor a later delivery of one.
    bool isNewPress(const QKeyEvent* event);
    // The number of the physical press a press or release event belongs to
    // (numbers grow with each new press of any key).
    quint64 serialOf(const QKeyEvent* event);
    // Whether the event belongs to a physical press that began after the
    // moment `since` was read from lastSerial(): what a question box asks
    // of a key, to take only keys pressed after it appeared. A repeat whose
    // press was never seen began before anything.
    bool beganAfter(const QKeyEvent* event, quint64 since);
    // The number of the latest physical press of any key (0: none yet).
    quint64 lastSerial() const { return m_serial; }
    // The time of the latest mouse press or double click (0: none yet):
    // what a question box reads when it appears, to tell the second click
    // of a double click begun before it.
    ulong lastMousePress() const { return m_lastMousePress; }
    // The latest press of a mouse button (a double-click event included) or
    // a key (a new physical press): its number, growing by one with each
    // such press (a double click's second press and its double-click event
    // are one), and its time (0: made without one).
    struct PressMark
    {
        quint64 number = 0;
        ulong time = 0;
    };
    PressMark lastPress() const { return m_lastPress; }
    // Now on the clock of the events' times (the X server's), 0 while no
    // timed event was seen. Each event happened no later than it was
    // delivered, so the one delivered soonest after it happened reads the
    // clock best: a box judges a click by when it was made against this
    // reading at its appearance, however late the click is delivered.
    ulong eventClockNow() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The X server's key releases ("xcb_generic_event_t"), whichever window
    // they are for.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    KeyPresses();

    struct Key
    {
        quint64 serial = 0;      // its latest physical press
        bool seenStart = false;  // that press's first event was seen
        bool down = false;
        ulong lastRelease = 0;   // time of its last unmarked release (0: none)
    };
    struct Seen
    {
        const QKeyEvent* event = nullptr;
        int type = 0;
        int key = 0;
        quint32 scanCode = 0;
        ulong time = 0;
        bool flagged = false;
        quint64 serial = 0;
        bool began = false;
        bool seenStart = false;
    };
    const Seen& classify(const QKeyEvent* event);
    void notePress(ulong time);
    void noteTime(ulong time);

    QHash<quint64, Key> m_keys;  // by X keycode (scan code) when given, else Qt key
    QList<Seen> m_recent;        // the latest events, newest last
    quint64 m_serial = 0;
    ulong m_lastMousePress = 0;
    PressMark m_lastPress;
    // Timed events lately: their time and when they were delivered (ms of
    // m_clock).
    struct Tick
    {
        qint64 time = 0;
        qint64 delivered = 0;
    };
    QList<Tick> m_ticks;
    QElapsedTimer m_clock;
    QHash<quint32, ulong> m_serverReleases;  // the X server's last release time by keycode
};
