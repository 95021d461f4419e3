#pragma once
// Helpers of the tick and monitor tests: a main-thread recorder of the tick
// facade's signals and a fixed, movable clock.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

#include "LogCapture.h"
#include "QuoteRecords.h"

class CTickDataSession;

struct HisAnswer
{
    QString viewId;
    QString symbol;
    market_quote::TradeTickerList items;
};

class TickRecorder : public QObject
{
    Q_OBJECT
public:
    explicit TickRecorder(CTickDataSession* ticks);

    QList<HisAnswer> answers;
    QList<market_quote::TradeTickerItem> ticks;
    QList<QString> tickSymbols;  // the signal's symbol argument, per tick

    QList<market_quote::TradeTickerItem> ticksOf(const QString& symbol) const;
    bool waitAnswers(int n, int timeoutMs = 5000) const;
    bool waitTicksOf(const QString& symbol, int n, int timeoutMs = 5000) const;
};

// A clock that stands still until moved; read from any thread.
class ManualClock
{
public:
    ManualClock();
    QDateTime now() const;
    QDateTime base() const { return m_base; }
    void setSecondsAfterBase(qint64 secs) { m_offsetMs = secs * 1000; }
    std::function<QDateTime()> function() const;

private:
    QDateTime m_base;
    std::atomic<qint64> m_offsetMs{0};
};

// A unique in-process endpoint name for a socket monitor.
QString uniqueMonitorEndpoint();
