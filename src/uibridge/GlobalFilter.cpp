/*
 * Restarts one idle timer on user input and, when it expires, marks the terminal locked and emits
 * the lock signal. It sees events only once installed as an event filter, and unlockScreem starts
 * the next idle period.
 */
#include "GlobalFilter.h"

#include "LogThread.h"

#include <QEvent>

GlobalFilter::GlobalFilter()
{
    connect(&m_timer, &QTimer::timeout, this, &GlobalFilter::onScreemLockTimeout);
}

bool GlobalFilter::setScreemLockMinute(int minute)
{
    if (minute >= 1 && minute <= 30) {
        m_isEnabled = true;
        // Five minutes give 5 × 60000 = 300000 ms; a changed minute length counts from the next
        // call.
        m_timer.setInterval(minute * m_minuteMs);
        m_isLocked = false;
        m_timer.start();
    } else {
        m_isEnabled = false;
        m_isLocked = false;
        m_timer.stop();
    }
    return true;
}

void GlobalFilter::unlockScreem()
{
    if (m_isEnabled) {
        m_isLocked = false;
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

void GlobalFilter::setLockWindow(QObject* window)
{
    m_lockWindow = window;
    if (!window)
        return;
    connect(window, &QObject::destroyed, this, [this, window] {
        // A window replaced by a later one must not release the lock when it dies.
        if (m_lockWindow != window)
            return;
        m_lockWindow = nullptr;
        if (m_isLocked) {
            LOG_INFO("ui", QStringLiteral("[GlobalFilter] lock window gone, lock released"));
            m_isLocked = false;
            if (m_isEnabled)
                m_timer.start();
        }
    });
}

bool GlobalFilter::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched);
    if (!m_isEnabled)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // Input during a lock must not restart the timer, or the lock would be signalled again.
        if (!m_isLocked)
            m_timer.start();
        break;
    default:
        break;
    }
    return false;
}

void GlobalFilter::onScreemLockTimeout()
{
    LOG_INFO("ui", QStringLiteral("[GlobalFilter] On screem lock timeout"));
    m_isLocked = true;
    m_timer.stop();
    emit screemLockSignal(true);
}
