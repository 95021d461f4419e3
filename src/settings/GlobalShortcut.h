#pragma once
// A system-wide key combination. The program uses it as a probe: a
// combination that cannot be registered is held by another program. The
// registry is process-wide and guarded by one mutex; the native side sits
// behind HotKeyBackend (X11 when the platform is "xcb", otherwise an
// in-process stand-in).
#include <QKeySequence>
#include <QObject>
#include <QPair>
#include <QSet>

#include <memory>

class QxtGlobalShortcutPrivate;

class QxtGlobalShortcut : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(QKeySequence shortcut READ shortcut WRITE setShortcut)
public:
    explicit QxtGlobalShortcut(QObject* parent = nullptr);
    explicit QxtGlobalShortcut(const QKeySequence& shortcut, QObject* parent = nullptr);
    ~QxtGlobalShortcut() override;

    bool isEnabled() const;
    QKeySequence shortcut() const;
    bool setShortcut(const QKeySequence& shortcut);
    bool unSetShortcut(const QKeySequence& shortcut);

public slots:
    void setEnabled(bool enabled = true);
    void setDisabled(bool disabled = true);

signals:
    void activated();

private:
    friend class QxtGlobalShortcutPrivate;
    std::unique_ptr<QxtGlobalShortcutPrivate> d;
};

const char* qxtVersion();

namespace hotkeys {

// The pair the registry is keyed by: (virtual key, modifier bits).
using NativePair = QPair<quint32, quint32>;

// Windows virtual-key code of a Qt key (0 when not in the table).
quint32 mapKeyToNative(int qtKey);
// MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8 of the Qt modifier bits.
quint32 mapModifiersToNative(int qtModifiers);
// Only the first key counts: (key without modifier bits, modifier bits).
QPair<int, int> splitSequence(const QKeySequence& sequence);

// The native side of the registry. Called with the registry's mutex held,
// on the GUI thread.
class HotKeyBackend
{
public:
    virtual ~HotKeyBackend() = default;
    // Grabs the combination of a Qt key and Qt modifiers; false when held
    // elsewhere or when the key has no native code.
    virtual bool grab(int qtKey, int qtModifiers) = 0;
    virtual bool release(int qtKey, int qtModifiers) = 0;
    // Called when the first shortcut object appears and the last one goes.
    virtual void attach() {}
    virtual void detach() {}
};

// The stand-in used off X11: grabs live in this process only; a test marks
// combinations as held by "another program".
class FallbackHotKeyBackend : public HotKeyBackend
{
public:
    bool grab(int qtKey, int qtModifiers) override;
    bool release(int qtKey, int qtModifiers) override;
    static void setOccupied(const QSet<NativePair>& pairs);
    static QSet<NativePair> grabbed();
};

// Emits `activated` of the object that registered the pair, when enabled.
// The X11 filter calls it; off X11 a test plays the key press with it.
bool dispatchNativeHotKey(quint32 nativeKey, quint32 nativeModifiers);
// The registered pairs (for tests).
int registeredCount();

} // namespace hotkeys
