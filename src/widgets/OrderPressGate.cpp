#include "OrderPressGate.h"

#include <QApplication>
#include <QElapsedTimer>

#include "KeyPresses.h"
#include "LogThread.h"
#include "TradeBaseWidget.h"

struct OrderPressGate::Hold::State
{
    const char* owner = "";
    bool busy = false;
    // The last press taken: its road (only a press on the same road within
    // the double-click time is its second click; a press on another button
    // is an order of its own), the mouse or key press it came from, and when
    // the gate took it (for a press made in code, with no such press of its
    // own).
    QByteArray lastRoad;
    KeyPresses::PressMark lastMark;
    QElapsedTimer lastTaken;  // invalid until a press was taken
    HeldKeyFilter filter;
};

namespace {

// The second press of one physical double click: the press right after the
// first, within the double-click time of the first's own time, never of the
// end of its order or of its question. A press after a click or key that
// answered the question is a press of its own, however soon it comes.
bool secondOfDoubleClick(const KeyPresses::PressMark& last, const QElapsedTimer& lastTaken,
                         const KeyPresses::PressMark& now)
{
    const qint64 interval = qApp->doubleClickInterval();
    if (now.number != last.number && now.time != 0 && last.time != 0)
        return now.number == last.number + 1 && now.time >= last.time && qint64(now.time - last.time) < interval;
    // No press of its own since the last one (made in code), or no times.
    return lastTaken.elapsed() < interval;
}

} // namespace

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
    const KeyPresses::PressMark mark = KeyPresses::instance().lastPress();
    const bool doubleClick = m_state->lastTaken.isValid() && m_state->lastRoad == road
                             && secondOfDoubleClick(m_state->lastMark, m_state->lastTaken, mark);
    if (!m_state->busy && !doubleClick) {
        m_state->lastRoad = road;
        m_state->lastMark = mark;
        m_state->lastTaken.start();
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
}
