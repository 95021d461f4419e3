#pragma once
// One source of trade ticks of the tick chart (history or real time): the
// rows by seq, the x key of every plotted row, and the merge rules that keep
// the two stores apart. Free of the plotting library so the rules are
// testable on their own.
#include <QMap>
#include <QString>
#include <QVector>

#include "QuoteDisplayRecords.h"

struct ST_Tick_Info
{
    explicit ST_Tick_Info(int type) : tickType(type) { reset(); }

    void reset();
    bool isEmpty() const { return seqMap.isEmpty(); }
    using KeyIter = QMap<qint64, qint64>::const_iterator;
    // The first plotted key at or after `lower` (the end when none): the
    // left end of a visible walk.
    KeyIter firstKeyFrom(qint64 lower) const { return keyMap.lowerBound(lower); }
    // The key `upper`, else the last key: the right end of a visible walk
    // (an upper bound beyond the newest tick takes the newest). Not empty.
    KeyIter keyOrLast(qint64 upper) const
    {
        const auto it = keyMap.constFind(upper);
        return it == keyMap.cend() ? std::prev(keyMap.cend()) : it;
    }

    int tickType = 0;          // 0 real time, 1 history
    qint64 boundarySeq = 0;    // real time: largest seq held; history: smallest
    int lastDirection = 2;     // direction of the last plotted tick that had one
    qint64 keyCounter = 0;     // real time: next free key; history: smallest key used
    QMap<qint64, Quotation::TradeTickerItem> seqMap;
    QMap<qint64, qint64> keyMap; // x key -> seq
    // Moment (seconds from 00:00 of the chart's first day) of every row held:
    // time texts carry no date, so a chart open across midnight orders its
    // ticks by these, not by the texts.
    QMap<qint64, qint64> momentMap;
};

// Seconds of an "hh:mm:ss" text (the first eight characters); -1 when the
// text is not a time.
int tickSecondsOfDay(const QString& timeText);

// The moment of a time of day that lies nearest to the reference moment
// (within half a day): a text that jumps back by more than 12 hours lies on
// the next day, one that jumps forward by more on the day before.
qint64 tickMomentNear(int secondsOfDay, qint64 reference);

// The time boundary between the stores and the merge of one answer.
class TickMerger
{
public:
    TickMerger(ST_Tick_Info& realTime, ST_Tick_Info& history) : m_rt(realTime), m_his(history) {}

    void reset();
    bool hasBoundary() const { return m_boundarySet; }
    qint64 boundaryMoment() const { return m_boundary; }
    QString boundaryText() const { return m_boundaryText; }

    struct Result
    {
        qint64 oldSeq = 0;
        int added = 0;
        QStringList discarded; // the DEBUG lines of the rows dropped
    };
    // A history answer, oldest first. Rows later than the boundary are
    // dropped; a row is taken once, below every seq the stores hold.
    Result mergeHistory(const QList<Quotation::TradeTickerItem>& rows, const QString& logPrefix,
                        QStringList* infoLines = nullptr);
    // A real-time answer, newest first: rows taken while they are newer
    // than the boundary and above every seq held; the first that fails ends it.
    Result mergeRealTime(const QList<Quotation::TradeTickerItem>& rows, const QString& logPrefix,
                         QStringList* infoLines = nullptr);

    // The rows to plot after a merge, in seq order: history rows below
    // oldSeq (the previous oldest is already plotted), real-time rows above it.
    QVector<Quotation::TradeTickerItem> newHistoryRows(qint64 oldSeq) const;
    QVector<Quotation::TradeTickerItem> newRealTimeRows(qint64 oldSeq) const;

private:
    ST_Tick_Info& m_rt;
    ST_Tick_Info& m_his;
    bool m_boundarySet = false;
    qint64 m_boundary = 0;
    QString m_boundaryText;
};
