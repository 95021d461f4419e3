/*
 * Keeps one shared QTimer, built on demand, and starts it when idle.
 */
#include "ClockTimer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

QTimer* CClockTimer::instance()
{
    // QPointer clears itself when the application deletes the timer, so no dangling pointer is
    // returned.
    static QPointer<QTimer> timer;
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setObjectName(QStringLiteral("ClockTimer"));
        timer->setInterval(kIntervalMs);
    }
    return timer;
}

void CClockTimer::start()
{
    QTimer* timer = instance();
    if (timer && !timer->isActive())
        timer->start(kIntervalMs);
}
