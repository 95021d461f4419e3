/*
 * Counts the asked views in m_pending and holds the caller in a nested event loop until
 * recvChartConfigData has counted the answers down or the time is up. A view must be registered
 * for its answer to count.
 */
#include "ChartConfigDataManage.h"

#include "LogThread.h"

#include <QEventLoop>
#include <QTimer>

CChartConfigDataManage* CChartConfigDataManage::instance()
{
    static CChartConfigDataManage* manage = new CChartConfigDataManage;
    return manage;
}

void CChartConfigDataManage::addCallback(CChartConfigDataCallback* callback)
{
    if (callback && !m_callbacks.contains(callback))
        m_callbacks.append(callback);
}

void CChartConfigDataManage::removeCallback(CChartConfigDataCallback* callback)
{
    m_callbacks.removeAll(callback);
}

void CChartConfigDataManage::saveAllChartConfig(const QList<CChartConfigDataCallback*>& views)
{
    const QList<CChartConfigDataCallback*> asked = views.isEmpty() ? m_callbacks : views;
    if (m_collecting) {
        // Resetting the count here would end the outer wait early and leave
        // its views unanswered; the outer wait takes these answers too.
        m_pending += asked.size();
        for (CChartConfigDataCallback* view : asked)
            view->saveChartConfig();
        return;
    }
    m_pending = asked.size();
    m_collecting = true;
    for (CChartConfigDataCallback* view : asked)
        view->saveChartConfig();
    // Views may answer inside saveChartConfig. If all did, the signal has already passed and the
    // loop would only run into its timeout, so it is skipped.
    if (m_pending > 0) {
        QEventLoop loop;
        connect(this, &CChartConfigDataManage::revChartConfigSignal, &loop, &QEventLoop::quit);
        QTimer::singleShot(kWaitMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    m_collecting = false;
}

void CChartConfigDataManage::recvChartConfigData(CChartConfigDataCallback* callback)
{
    if (!m_callbacks.contains(callback))
        return;
    // Only the step from 1 to 0 ends the wait: with two views the first answer leaves 1 and the
    // second one signals.
    const int before = m_pending--;
    if (before == 1) {
        emit revChartConfigSignal();
        LOG_INFO("ui", QStringLiteral("[CChartConfigDataManage]  recv all chart config"));
    }
}
