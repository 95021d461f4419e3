#include "OrderPressGate.h"

#include <QApplication>
#include <QElapsedTimer>

#include "LogThread.h"
#include "TradeBaseWidget.h"

struct OrderPressGate::Hold::State
{
    const char* owner = "";
    bool busy = false;
    QElapsedTimer lastEnd;  // invalid until a press ended
    // The road of the last user press: only a press on the same road within
    // the double-click time is its second click; a press on another button
    // is an order of its own.
    QByteArray lastRoad;
    HeldKeyFilter filter;
};

OrderPressGate::OrderPressGate(const char* owner) : m_state(std::make_shared<Hold::State>())
{
    m_state->owner = owner;
}

OrderPressGate::~OrderPressGate() = default;

bool OrderPressGate::busy() const
{
    return m_state->busy;
}

OrderPressGate::Press OrderPressGate::press(const char* road)
{
    const bool doubleClick = m_state->lastEnd.isValid() && m_state->lastEnd.elapsed() < qApp->doubleClickInterval()
                             && m_state->lastRoad == road;
    if (!m_state->busy && !doubleClick) {
        m_state->lastRoad = road;
        return Press(new Hold(m_state));
    }
    LOG_INFO("ui", QStringLiteral("[%1] %2 ignored: %3")
                       .arg(QLatin1String(m_state->owner), QLatin1String(road),
                            m_state->busy ? QStringLiteral("an order is in progress")
                                          : QStringLiteral("second press of a double click")));
    return nullptr;
}

OrderPressGate::Press OrderPressGate::resume(const char* road)
{
    if (!m_state->busy)
        return Press(new Hold(m_state));
    LOG_INFO("ui", QStringLiteral("[%1] %2 ignored: an order is in progress")
                       .arg(QLatin1String(m_state->owner), QLatin1String(road)));
    return nullptr;
}

OrderPressGate::Hold::Hold(std::shared_ptr<State> state) : m_state(std::move(state))
{
    m_state->busy = true;
    // The key of the press (or any key already down) answers none of its
    // questions; a key pressed from now on does.
    m_state->filter.holdPressesSoFar();
    qApp->installEventFilter(&m_state->filter);
}

OrderPressGate::Hold::~Hold()
{
    qApp->removeEventFilter(&m_state->filter);
    m_state->busy = false;
    m_state->lastEnd.start();
}
