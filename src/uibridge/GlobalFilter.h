#pragma once
// Locks the terminal after a period without user input: an application-wide
// event filter whose idle timer every press, move, key press or wheel turn
// restarts.
#include <QObject>
#include <QTimer>

class GlobalFilter : public QObject
{
    Q_OBJECT
public:
    GlobalFilter();

    // 1-30 minutes arm the lock; any other value switches it off. True.
    bool setScreemLockMinute(int minute);
    void unlockScreem();
    // The window that shows the lock: when it goes, however it goes, the
    // lock is released as by unlockScreem (a lock left marked with no window
    // would never fire again). Not owned; a later window replaces it.
    void setLockWindow(QObject* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool isLocked() const { return m_isLocked; }
    bool isEnabled() const { return m_isEnabled; }
    const QTimer& idleTimer() const { return m_timer; }
    // Milliseconds in a minute (60000); tests shorten it to see an expiry.
    void setMinuteLength(int ms) { m_minuteMs = ms; }

signals:
    void screemLockSignal(bool isScreemLock);

private slots:
    void onScreemLockTimeout();

private:
    QTimer m_timer;
    const QObject* m_lockWindow = nullptr;  // compared only, never dereferenced
    bool m_isLocked = false;
    bool m_isEnabled = false;
    int m_minuteMs = 60000;
};
