#pragma once
// The shared road of the chart-trade order inputs (the order column and the
// quick buy/sell window).
//
// One press, one order: a press is taken
// only when no earlier press is still in its questions (their boxes run
// nested event loops, so the buttons stay live) and the double-click time
// since the end of the last one has passed (a double click reaches a button
// as two presses: the second is the same order).
#include <QElapsedTimer>
#include <QString>

#include "TradeBaseWidget.h"

class OrderPressGate
{
public:
    // `owner` names the input in the log lines.
    explicit OrderPressGate(const char* owner) : m_owner(owner) {}

    // Whether a press of `road` may start an order; logs when it may not.
    bool takes(const char* road) const;
    bool busy() const { return m_busy; }

    // Held from the press to its last request: the gate is busy and held
    // Enter/Space answers no box.
    class Hold
    {
    public:
        explicit Hold(OrderPressGate& gate);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        OrderPressGate& m_gate;
        HeldKeyFilter m_filter;
    };

private:
    const char* m_owner;
    bool m_busy = false;
    QElapsedTimer m_lastEnd;
};

class QWidget;

namespace chartorder {

// The trade gateway's link as the connection manager last saw it.
bool tradeConnected();
// A refusal as a tip (notification 14), logged under `owner`.
void tip(const char* owner, const QString& text);
// A refusal as an OK-only box titled `title` over `parent`, in its font size.
void errorBox(QWidget* parent, const char* owner, const QString& title, const QString& text);
// Whether the symbol and account are still those of the press; after a
// question that let them change nothing is sent (WARN line).
bool sameTarget(const char* owner, const char* road, const QString& symbolAtPress, const QString& accountAtPress,
                const QString& symbolNow, const QString& accountNow);

} // namespace chartorder
