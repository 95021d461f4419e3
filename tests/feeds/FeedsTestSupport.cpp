/*
 * Records what a tick session signals and supplies a clock and endpoint names that tests control.
 * The recorder's slots run in its own thread and append to public lists, and the wait methods
 * return once a list is long enough or the time is up. The clock adds an offset to a fixed UTC
 * start.
 */
#include "FeedsTestSupport.h"

#include <QTimeZone>

#include "TestSupport.h"
#include "TickDataSession.h"

TickRecorder::TickRecorder(CTickDataSession* ticksSession)
{
    connect(ticksSession, &CTickDataSession::updateTradeTickerSignal, this,
            [this](const QString& viewId, const QString& symbol, const QVariant& list) {
                answers.append({viewId, symbol, list.value<market_quote::TradeTickerList>()});
            });
    connect(ticksSession, &CTickDataSession::updateRealTickerSignal, this,
            [this](const QString& symbol, const QVariant& ticker) {
                // Both lists grow together, so an index means the same tick in each.
                ticks.append(ticker.value<market_quote::TradeTickerItem>());
                tickSymbols.append(symbol);
            });
}

QList<market_quote::TradeTickerItem> TickRecorder::ticksOf(const QString& symbol) const
{
    QList<market_quote::TradeTickerItem> out;
    for (const auto& t : ticks) {
        if (t.symbol == symbol)
            out.append(t);
    }
    return out;
}

bool TickRecorder::waitAnswers(int n, int timeoutMs) const
{
    return testsupport::waitUntil([&] { return answers.size() >= n; }, timeoutMs);
}

bool TickRecorder::waitTicksOf(const QString& symbol, int n, int timeoutMs) const
{
    return testsupport::waitUntil([&] { return ticksOf(symbol).size() >= n; }, timeoutMs);
}

ManualClock::ManualClock() : m_base(QDate(2026, 3, 20), QTime(9, 30, 0), Qt::UTC) {}

QDateTime ManualClock::now() const
{
    return m_base.addMSecs(m_offsetMs.load());
}

std::function<QDateTime()> ManualClock::function() const
{
    // The returned function holds a pointer to the clock, so the clock must outlive whoever calls
    // it.
    return [this] { return now(); };
}

QString uniqueMonitorEndpoint()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("inproc://feeds-monitor-%1").arg(++counter);
}
