#pragma once
// The one way to trade ticks: owns the history-tick session and the
// real-time tick session, forwards requests to them and re-emits their
// results on its own thread (the session manager's).

#include <QObject>
#include <QString>
#include <QVariant>

#include "TickRecords.h"

class CQueryTickSession;
class CSubTickSession;

class CTickDataSession : public QObject
{
    Q_OBJECT
public:
    CTickDataSession();
    ~CTickDataSession() override;

    bool startUp();
    // Stops both sessions, each waiting at most waitMs.
    bool shutDown(int waitMs = 5000);

    // The connection happens later on the history session's thread.
    bool connectQueryServer(const QString& ip, int port);
    // On the caller's thread: may stop and restart the real-time thread.
    bool connectSubServer(const QString& ip, int port);

    void queryHisTick(const QString& viewId, const queryHisTickRequest& request);
    // Each call counts one subscriber; an empty symbol is ignored.
    void subRealTicker(const QString& symbol);
    void unsubRealTicker(const QString& symbol);

    CQueryTickSession* queryTickSession() const { return m_pQueryTickSession; }
    CSubTickSession* subTickSession() const { return m_pSubTickSession; }

signals:
    void updateTradeTickerSignal(QString viewId, QString symbol, QVariant tickerList);
    void updateRealTickerSignal(QString symbol, QVariant ticker);

private:
    CSubTickSession* m_pSubTickSession = nullptr;
    CQueryTickSession* m_pQueryTickSession = nullptr;
};
