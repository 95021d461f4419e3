#pragma once
// The quote-feed worker that the rest of the system holds: its thread
// ("MarketDataThread data Thread(%1)") re-emits the session's records as its
// own signals, so they reach the market data centre queued. The session is a
// member without a Qt parent; it is moved to the worker's thread with the
// worker, so the connect (making the client, stopping the old one) runs
// there. The worker deletes itself on its thread when the thread ends: a
// caller on another thread reaches it only through its owner, which never
// retires it during such a call.
#include <QObject>
#include <QString>
#include <QVariant>

#include "MarketDataSession.h"

class QThread;

class MarketDataThread : public QObject
{
    Q_OBJECT
public:
    explicit MarketDataThread(QObject* parent = nullptr);
    ~MarketDataThread() override;

    void startUp();
    void shutDown();
    // Ends the worker from any thread: `finished` is emitted on the worker's
    // own thread. Emitted on another, the thread's end (which deletes this
    // object there) could overlap the emission still walking our connections.
    void retire();
    void connectNns(QString ip, int port);
    bool subMarketData(QString symbol);
    bool unsubMarketData(QString symbol);

    MarketDataSession& session() { return m_session; }
    QThread* thread_() const { return m_thread; }

signals:
    void securityInfo_signal(QString symbol, market_quote::SecurityInfo info);
    void securityData_signal(QString symbol, market_quote::BaseQuotData info);
    void ticker_signal(QString flag, QString symbol, QVariant data);
    void orderDepthData_signal(QString symbol, market_quote::OrderDepthData info);
    void quoteServerStatusChange_signal(bool bConnected);
    void connectQuoteSignal(bool ok);
    void inConnectNnssSignal(QString ip, int port);
    void threadStarted();
    void finished();

private slots:
    void initRun();

private:
    QThread* m_thread;
    MarketDataSession m_session;
};
