/*
 * Sorts trade ticks from history and real-time answers into two stores that share one seq space.
 * The time texts of an answer are first turned into moments that run on across midnight, then
 * compared with a single boundary moment, which the first non-empty answer of either kind sets.
 * History takes rows at or before the boundary, real time takes rows after it. A merge fills
 * seqMap and momentMap together, and its Result.oldSeq lets newHistoryRows or newRealTimeRows pick
 * out the rows just added.
 */
#include "TickStore.h"

#include <limits>

namespace {
constexpr qint64 kDay = 86400;
constexpr qint64 kHalfDay = 43200;

// The moment of a row near the reference; a text that is no time keeps the
// reference, so a bad row neither reorders the day nor ends it.
qint64 momentOf(const Quotation::TradeTickerItem& row, qint64 reference)
{
    const int secs = tickSecondsOfDay(row.time);
    return secs < 0 ? reference : tickMomentNear(secs, reference);
}

QString discardLine(const QString& prefix, const Quotation::TradeTickerItem& row)
{
    return QStringLiteral("%1 discard history data, req(%2), time(%3), price(%4), vol(%5), ")
        .arg(prefix)
        .arg(row.seq)
        .arg(row.time, row.price, row.volume);
}
} // namespace

void ST_Tick_Info::reset()
{
    // The merges take their limits from the map keys and not from this value, so the starting
    // number cannot block a row.
    boundarySeq = tickType == 0 ? 999999 : 1000000;
    lastDirection = 2;
    keyCounter = 0;
    seqMap.clear();
    keyMap.clear();
    momentMap.clear();
}

int tickSecondsOfDay(const QString& timeText)
{
    // Text after the eighth character is ignored: "09:30:05.250" gives 9 * 3600 + 30 * 60 + 5 =
    // 34205.
    if (timeText.size() < 8 || timeText.at(2) != QLatin1Char(':') || timeText.at(5) != QLatin1Char(':'))
        return -1;
    bool okH = false, okM = false, okS = false;
    const int h = QStringView(timeText).mid(0, 2).toInt(&okH);
    const int m = QStringView(timeText).mid(3, 2).toInt(&okM);
    const int s = QStringView(timeText).mid(6, 2).toInt(&okS);
    if (!okH || !okM || !okS || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return -1;
    return h * 3600 + m * 60 + s;
}

qint64 tickMomentNear(int secondsOfDay, qint64 reference)
{
    // Rounds down for negative references too, where plain division would round towards zero: -10
    // lies on day -1, not day 0.
    qint64 day = reference >= 0 ? reference / kDay : -((-reference + kDay - 1) / kDay);
    qint64 moment = day * kDay + secondsOfDay;
    // Reference 86390 (23:59:50) with 00:00:05 gives 5 at first, 86385 behind, so a day is added:
    // 86405. A gap of exactly half a day stays on the reference's day.
    if (moment - reference > kHalfDay)
        moment -= kDay;
    else if (reference - moment > kHalfDay)
        moment += kDay;
    return moment;
}

void TickMerger::reset()
{
    // Forgets only the boundary; the rows live in the referenced stores, which have their own
    // reset.
    m_boundarySet = false;
    m_boundary = 0;
    m_boundaryText.clear();
}

TickMerger::Result TickMerger::mergeHistory(const QList<Quotation::TradeTickerItem>& rows, const QString& prefix,
                                            QStringList* info)
{
    Result result;
    if (rows.isEmpty())
        return result;

    // Moments from the newest row back: the newest lies nearest the boundary.
    QVector<qint64> moments(rows.size());
    qint64 ref = m_boundarySet ? m_boundary : qMax(0, tickSecondsOfDay(rows.last().time));
    // Each row is dated from its newer neighbour, so an answer may cross midnight: after 00:00:05
    // (5), the older 23:59:58 becomes -2.
    for (int i = rows.size() - 1; i >= 0; --i)
        ref = moments[i] = momentOf(rows.at(i), ref);

    const qint64 first = moments.first();
    const qint64 last = moments.last();
    if (!m_boundarySet) {
        m_boundarySet = true;
        m_boundary = last;
        m_boundaryText = rows.last().time;
        if (info)
            *info << QStringLiteral("%1 set realTimeStr(%2) from his-tick.").arg(prefix, m_boundaryText);
    } else if ((first < last && m_boundary < first) || (first >= last && last < m_boundary && m_boundary < first)) {
        // An answer that lies wholly after the boundary would lose its rows to the check below, so
        // the boundary moves to its newest moment: with boundary 36000 and rows from 36010 to
        // 36050 it becomes 36050.
        const QString old = m_boundaryText;
        m_boundary = last;
        m_boundaryText = rows.last().time;
        if (info)
            *info << QStringLiteral("%1 reset realTimeStr(%2) oldRealTimeStr(%3) from his-tick.")
                         .arg(prefix, m_boundaryText, old);
    }

    // One seq space for both services: a row is new below every seq held,
    // and an empty store takes any seq (a fixed start would drop them all).
    qint64 limit = std::numeric_limits<qint64>::max();
    // The limit is fixed before the loop, so rows of one answer don't block each other. With 500
    // as the oldest seq held, 498 and 499 enter and 500 is dropped.
    if (!m_his.isEmpty())
        limit = m_his.seqMap.firstKey();
    if (!m_rt.isEmpty())
        limit = qMin(limit, m_rt.seqMap.firstKey());
    result.oldSeq = m_his.isEmpty() ? std::numeric_limits<qint64>::max() : m_his.seqMap.firstKey();

    const int before = m_his.seqMap.size();
    for (int i = 0; i < rows.size(); ++i) {
        const auto& row = rows.at(i);
        if (moments.at(i) > m_boundary) {
            result.discarded << discardLine(prefix, row) + QStringLiteral("realTimeStr(%1)").arg(m_boundaryText);
        } else if (row.seq < limit) {
            m_his.seqMap.insert(row.seq, row);
            m_his.momentMap.insert(row.seq, moments.at(i));
        } else {
            result.discarded << discardLine(prefix, row)
                                    + QStringLiteral("cause seq(%1) >= oldSeq(%2)").arg(row.seq).arg(limit);
        }
    }
    // Counted by map growth, because a seq repeated within the answer replaces its row instead of
    // adding one.
    result.added = m_his.seqMap.size() - before;
    if (result.added > 0)
        m_his.boundarySeq = m_his.seqMap.firstKey();
    return result;
}

TickMerger::Result TickMerger::mergeRealTime(const QList<Quotation::TradeTickerItem>& rows, const QString& prefix,
                                             QStringList* info)
{
    Result result;
    if (rows.isEmpty())
        return result;

    QVector<qint64> moments(rows.size());
    qint64 ref = !m_rt.isEmpty() ? m_rt.momentMap.value(m_rt.seqMap.lastKey())
                 : m_boundarySet  ? m_boundary
                                  : qMax(0, tickSecondsOfDay(rows.first().time));
    for (int i = 0; i < rows.size(); ++i)
        ref = moments[i] = momentOf(rows.at(i), ref);

    if (!m_boundarySet) {
        m_boundarySet = true;
        // The oldest row sets the boundary and, as the loop needs a later moment, stays out
        // itself, along with rows of the same second; those are left to history.
        m_boundary = moments.last();
        m_boundaryText = rows.last().time;
        if (info)
            *info << QStringLiteral("%1 set realTimeStr(%2) from real-tick, size(%3), begin(req:%4,time:%5), "
                                    "end(req:%6,time:%7).")
                         .arg(prefix, m_boundaryText)
                         .arg(rows.size())
                         .arg(rows.last().seq)
                         .arg(rows.last().time)
                         .arg(rows.first().seq)
                         .arg(rows.first().time);
    }

    qint64 limit = std::numeric_limits<qint64>::min();
    if (!m_rt.isEmpty())
        limit = m_rt.seqMap.lastKey();
    if (!m_his.isEmpty())
        limit = qMax(limit, m_his.seqMap.lastKey());
    result.oldSeq = m_rt.isEmpty() ? std::numeric_limits<qint64>::min() : m_rt.seqMap.lastKey();

    const int before = m_rt.seqMap.size();
    for (int i = 0; i < rows.size(); ++i) {
        const auto& row = rows.at(i);
        // Rows run from newest to oldest, so the rest are taken as old too; mergeHistory skips
        // single rows instead.
        if (row.seq <= limit || moments.at(i) <= m_boundary)
            break;
        m_rt.seqMap.insert(row.seq, row);
        m_rt.momentMap.insert(row.seq, moments.at(i));
    }
    result.added = m_rt.seqMap.size() - before;
    if (result.added > 0)
        m_rt.boundarySeq = m_rt.seqMap.lastKey();
    return result;
}

QVector<Quotation::TradeTickerItem> TickMerger::newHistoryRows(qint64 oldSeq) const
{
    QVector<Quotation::TradeTickerItem> out;
    for (auto it = m_his.seqMap.cbegin(); it != m_his.seqMap.cend() && it.key() < oldSeq; ++it)
        out << it.value();
    return out;
}

QVector<Quotation::TradeTickerItem> TickMerger::newRealTimeRows(qint64 oldSeq) const
{
    QVector<Quotation::TradeTickerItem> out;
    // Strictly above oldSeq. An empty answer leaves oldSeq at 0, which would return every row with
    // a positive seq, so check Result.added first.
    for (auto it = m_rt.seqMap.upperBound(oldSeq); it != m_rt.seqMap.cend(); ++it)
        out << it.value();
    return out;
}
