#pragma once
// An outage told in few lines: its owner writes a line when it begins and
// one when it ends, and in between at most one summary line an interval,
// with what was counted since the last. The ZeroMQ monitor's connect retries
// and the request channels' failed requests are told by this one clock.
#include <QElapsedTimer>
#include <QtGlobal>

class OutageSummary
{
public:
    bool active() const { return m_since.isValid(); }
    // The outage begins now; nothing is counted yet.
    void begin()
    {
        m_since.start();
        m_summary.start();
        m_count = 0;
    }
    // One more repeat of the outage; true when a summary line is owed now.
    // The owner then writes it with countSinceSummary() and calls summarised().
    bool repeatedIsSummaryDue(qint64 intervalMs)
    {
        ++m_count;
        return m_summary.elapsed() >= intervalMs;
    }
    qint64 countSinceSummary() const { return m_count; }
    void summarised()
    {
        m_count = 0;
        m_summary.start();
    }
    qint64 secondsDown() const { return m_since.isValid() ? m_since.elapsed() / 1000 : 0; }
    void end()
    {
        m_since.invalidate();
        m_summary.invalidate();
        m_count = 0;
    }

private:
    QElapsedTimer m_since;    // since the outage began
    QElapsedTimer m_summary;  // since the last summary line (or the begin)
    qint64 m_count = 0;       // repeats since then
};
