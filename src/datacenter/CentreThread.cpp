/*
 * Asks a centre's event loop to quit, waits for it up to a limit, and frees the QThread in a
 * separate step.
 */
#include "CentreThread.h"

#include "LogThread.h"

#include <QDeadlineTimer>
#include <QThread>

namespace datacenter {

bool stopCentreThread(QThread* thread, const QString& centre, int waitMs)
{
    if (!thread || !thread->isRunning())
        return true;
    thread->quit();
    // A negative waitMs counts as 0; unclamped, -1 would mean waiting forever to QDeadlineTimer.
    if (thread->wait(QDeadlineTimer(qMax(0, waitMs))))
        return true;
    LOG_ERROR("center", QStringLiteral("[%1] thread did not end within %2 ms").arg(centre, QString::number(waitMs)));
    return false;
}

void deleteCentreThread(QThread* thread, const QString& centre)
{
    if (!thread)
        return;
    if (thread->isRunning()) {
        LOG_ERROR("center", QStringLiteral("[%1] thread still running, left in memory").arg(centre));
        return;
    }
    delete thread;
}

} // namespace datacenter
