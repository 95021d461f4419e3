/*
 * Registers system-wide key combinations and routes a native key press back to the object that
 * owns it. A Qt key sequence is split into key and modifiers, mapped to a native pair, grabbed
 * through the backend and entered in a process-wide registry under that pair. dispatchNativeHotKey
 * looks the pair up and emits the owner's signal. The first shortcut object attaches the backend
 * and the last one drops it, so a shortcut object can rely on a backend for its whole lifetime.
 */
#include "GlobalShortcut.h"

#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QtDebug>

namespace hotkeys {
std::unique_ptr<HotKeyBackend> createPlatformBackend();  // X11HotKeyBackend.cpp
}

namespace {

// Qt's Shift 0x02000000, Control 0x04000000, Alt 0x08000000 and Meta 0x10000000 added together.
// The keypad bit 0x20000000 lies outside the mask, so splitSequence leaves it in the key part.
constexpr int kModifierMask = 0x1E000000;

struct Registry
{
    // Not recursive: code that already holds it must not call a function here that locks it again.
    QMutex mutex;
    QHash<hotkeys::NativePair, QxtGlobalShortcut*> shortcuts;
    int filterUserCount = 0;
    std::unique_ptr<hotkeys::HotKeyBackend> backend;
    // Both sets live here and not in the backend, so the static setOccupied and grabbed reach them
    // without an instance, and they outlast a dropped backend.
    QSet<hotkeys::NativePair> fallbackGrabbed;
    QSet<hotkeys::NativePair> fallbackOccupied;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

namespace hotkeys {

quint32 mapKeyToNative(int key)
{
    switch (key) {
    case Qt::Key_Space: return 0x20;
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Plus: return 0x6B;
    case Qt::Key_Comma: return 0x6C;
    case Qt::Key_Minus: return 0x6D;
    case Qt::Key_Slash: return 0x6F;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_Print: return 0x2A;
    case Qt::Key_Clear: return 0x0C;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_VolumeDown: return 0xAE;
    case Qt::Key_VolumeMute: return 0xAD;
    case Qt::Key_VolumeUp: return 0xAF;
    case Qt::Key_MediaPlay: return 0xB3;
    case Qt::Key_MediaStop: return 0xB2;
    case Qt::Key_MediaPrevious: return 0xB1;
    case Qt::Key_MediaNext: return 0xB0;
    default: break;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<quint32>(key);
    // F1 to F24 are consecutive in both numberings: F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + static_cast<quint32>(key - Qt::Key_F1);
    return 0;
}

quint32 mapModifiersToNative(int modifiers)
{
    quint32 native = 0;
    if (modifiers & Qt::ShiftModifier)
        native |= 4;
    if (modifiers & Qt::ControlModifier)
        native |= 2;
    if (modifiers & Qt::AltModifier)
        native |= 1;
    if (modifiers & Qt::MetaModifier)
        native |= 8;
    return native;
}

QPair<int, int> splitSequence(const QKeySequence& sequence)
{
    if (sequence.isEmpty())
        return {0, 0};
    // Ctrl+Shift+A arrives as 0x06000041 and leaves as (0x41, 0x06000000).
    const int first = sequence[0].toCombined();
    return {first & ~kModifierMask, first & kModifierMask};
}

bool FallbackHotKeyBackend::grab(int key, int modifiers)
{
    // Touches the registry without locking because the caller holds the mutex; locking here would
    // deadlock.
    Registry& r = registry();
    const NativePair pair(mapKeyToNative(key), mapModifiersToNative(modifiers));
    if (pair.first == 0 || r.fallbackOccupied.contains(pair) || r.fallbackGrabbed.contains(pair))
        return false;
    r.fallbackGrabbed.insert(pair);
    return true;
}

bool FallbackHotKeyBackend::release(int key, int modifiers)
{
    return registry().fallbackGrabbed.remove(NativePair(mapKeyToNative(key), mapModifiersToNative(modifiers)));
}

void FallbackHotKeyBackend::setOccupied(const QSet<NativePair>& pairs)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.fallbackOccupied = pairs;
}

QSet<NativePair> FallbackHotKeyBackend::grabbed()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.fallbackGrabbed;
}

bool dispatchNativeHotKey(quint32 nativeKey, quint32 nativeModifiers)
{
    // The QPointer reads null once the object is gone, which matters between unlocking and the
    // enabled check.
    QPointer<QxtGlobalShortcut> target;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        target = r.shortcuts.value(NativePair(nativeKey, nativeModifiers), nullptr);
    }
    // Emitted without the lock: a receiver may set or release shortcuts.
    if (!target || !target->isEnabled())
        return false;
    emit target->activated();
    return true;
}

int registeredCount()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.shortcuts.size();
}

} // namespace hotkeys

class QxtGlobalShortcutPrivate
{
public:
    explicit QxtGlobalShortcutPrivate(QxtGlobalShortcut* owner) : q(owner)
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        // Only the first object brings the backend up. This runs with the mutex held, so
        // createPlatformBackend and attach must not lock the registry.
        if (r.filterUserCount++ == 0) {
            if (!r.backend)
                r.backend = hotkeys::createPlatformBackend();
            if (!r.backend)
                r.backend = std::make_unique<hotkeys::FallbackHotKeyBackend>();
            r.backend->attach();
        }
    }

    ~QxtGlobalShortcutPrivate()
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        if (--r.filterUserCount == 0 && r.backend) {
            r.backend->detach();
            r.backend.reset();
        }
    }

    QString text() const { return QKeySequence(keyCode | modifiers).toString(QKeySequence::PortableText); }

    bool setShortcut(const QKeySequence& sequence)
    {
        // The key is stored before the outcome is known, so a refused combination still shows in
        // the warning text and in shortcut().
        const QPair<int, int> split = hotkeys::splitSequence(sequence);
        keyCode = split.first;
        modifiers = split.second;
        const hotkeys::NativePair pair(hotkeys::mapKeyToNative(keyCode), hotkeys::mapModifiersToNative(modifiers));
        bool ok = false;
        {
            Registry& r = registry();
            QMutexLocker lock(&r.mutex);
            // Key 0 would grab every key on X11: an empty or unmapped key is refused.
            ok = keyCode != 0 && !r.shortcuts.contains(pair) && r.backend->grab(keyCode, modifiers);
            if (ok)
                r.shortcuts.insert(pair, q);
        }
        if (!ok)
            qWarning().noquote() << "QxtGlobalShortcut failed to register:" << text();
        return ok;
    }

    bool unsetShortcut()
    {
        const hotkeys::NativePair pair(hotkeys::mapKeyToNative(keyCode), hotkeys::mapModifiersToNative(modifiers));
        bool ok = false;
        {
            Registry& r = registry();
            QMutexLocker lock(&r.mutex);
            // A refused setShortcut leaves its key stored, so this object may ask to release a
            // pair it never got. The owner check keeps that from releasing the grab of another
            // object.
            if (r.shortcuts.value(pair, nullptr) == q && r.backend->release(keyCode, modifiers)) {
                r.shortcuts.remove(pair);
                ok = true;
            }
        }
        if (!ok)
            qWarning().noquote() << "QxtGlobalShortcut failed to unregister:" << text();
        // Cleared on failure too, so the destructor and setShortcut do not try again.
        keyCode = 0;
        modifiers = 0;
        return ok;
    }

    bool unsetShortcut(const QKeySequence& sequence)
    {
        // Replaces the stored key by the one passed, so the caller must pass the combination this
        // object registered, as HotKeysSetView::probe does.
        const QPair<int, int> split = hotkeys::splitSequence(sequence);
        keyCode = split.first;
        modifiers = split.second;
        return unsetShortcut();
    }

    QxtGlobalShortcut* q;
    bool enabled = true;
    int keyCode = 0;
    int modifiers = 0;
};

QxtGlobalShortcut::QxtGlobalShortcut(QObject* parent)
    : QObject(parent), d(std::make_unique<QxtGlobalShortcutPrivate>(this))
{
}

QxtGlobalShortcut::QxtGlobalShortcut(const QKeySequence& shortcut, QObject* parent) : QxtGlobalShortcut(parent)
{
    setShortcut(shortcut);
}

QxtGlobalShortcut::~QxtGlobalShortcut()
{
    // Must happen before d is destroyed: its destructor may drop the backend that the release
    // needs, and the registry would keep a pointer to this object.
    if (d->keyCode != 0)
        d->unsetShortcut();
}

bool QxtGlobalShortcut::isEnabled() const { return d->enabled; }
void QxtGlobalShortcut::setEnabled(bool enabled) { d->enabled = enabled; }
void QxtGlobalShortcut::setDisabled(bool disabled) { d->enabled = !disabled; }

QKeySequence QxtGlobalShortcut::shortcut() const
{
    if (d->keyCode == 0 && d->modifiers == 0)
        return QKeySequence();
    return QKeySequence(d->keyCode | d->modifiers);
}

bool QxtGlobalShortcut::setShortcut(const QKeySequence& shortcut)
{
    // The old combination goes first, so a refused new one leaves the object with nothing
    // registered.
    if (d->keyCode != 0)
        d->unsetShortcut();
    return d->setShortcut(shortcut);
}

bool QxtGlobalShortcut::unSetShortcut(const QKeySequence& shortcut)
{
    return d->unsetShortcut(shortcut);
}

const char* qxtVersion()
{
    return "0.7.0";
}
