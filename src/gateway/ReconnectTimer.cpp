/*
 * Backs the reconnect timer interface with a QTimer that fires once per start.
 */
#include "ReconnectTimer.h"

CQtReconnectTimer::CQtReconnectTimer(QObject* parent)
    : CReconnectTimer(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CReconnectTimer::timeout, Qt::DirectConnection);
}
