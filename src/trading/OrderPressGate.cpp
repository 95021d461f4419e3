/*
 * Lets one order press through at a time: Hold marks the gate busy while it lives and starts the
 * double-click clock when it ends, and takes() tests both.
 */
#include "OrderPressGate.h"

#include <QApplication>

#include "LogThread.h"

bool OrderPressGate::takes(const char* road) const
{
    if (!m_busy && (!m_lastEnd.isValid() || m_lastEnd.elapsed() >= qApp->doubleClickInterval()))
        return true;
    LOG_INFO("ui", QStringLiteral("[%1] %2 ignored: %3")
                       .arg(QLatin1String(m_owner), QLatin1String(road),
                            m_busy ? QStringLiteral("an order is in progress")
                                   : QStringLiteral("second press of a double click")));
    return false;
}

OrderPressGate::Hold::Hold(OrderPressGate& gate) : m_gate(gate)
{
    m_gate.m_busy = true;
    qApp->installEventFilter(&m_filter);
}

OrderPressGate::Hold::~Hold()
{
    qApp->removeEventFilter(&m_filter);
    m_gate.m_busy = false;
    // The wait counts from here: with a 400 ms interval, a press 150 ms later is refused.
    m_gate.m_lastEnd.start();
}
