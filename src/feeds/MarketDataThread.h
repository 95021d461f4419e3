#pragma once
// The quote-feed worker that the rest of the system holds, with its thread
// ("MarketDataThread data Thread(%1)"). The session's records reach the
// market data centre through the worker's mailbox (snapshots coalesced per
// symbol, one wake-up per batch) and every other listener through the
// worker's record signals, emitted on the feed's parser thread only when
// connected, so each listener gets them queued on its own thread. The session is a
// member without a Qt parent; it is moved to the worker's thread with the
// worker, so the connect (making the client, stopping the old one) runs
// there. The worker deletes itself on its thread when the thread ends: a
// caller on another thread reaches it only through its owner, which never
// retires it during such a call.
#include <QObject>
#include <QString>
#include <QVariant>

#include "MarketDataSession.h"
#include "QuoteMailbox.h"

#include <memory>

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
    // The records for the market data centre: filled on the feed's parser
    // thread once the centre attaches, taken by the centre at each
    // recordsPending_signal.
    std::shared_ptr<QuoteMailbox> mailbox() const { return m_mailbox; }

    // The session's records, on the feed's parser thread: into the mailbox,
    // and out through the signals below for whoever listens to them.
    void deliverSecurityInfo(const QString& symbol, const market_quote::SecurityInfo& info);
    void deliverSnapshot(const QString& symbol, const market_quote::BaseQuotData& quote);
    void deliverTicker(const QString& flag, const QString& symbol, const QVariant& data);
    void deliverOrderDepth(const QString& symbol, const market_quote::OrderDepthData& depth);
    // After a run of deliveries: wakes the centre once for what waits.
    void handOver();
    // True while someone listens to securityData_signal, which then carries
    // every quote line's snapshot (the mailbox keeps only the latest).
    bool everySnapshotListened() const;
    QThread* thread_() const { return m_thread; }

signals:
    void securityInfo_signal(QString symbol, market_quote::SecurityInfo info);
    void securityData_signal(QString symbol, market_quote::BaseQuotData info);
    void ticker_signal(QString flag, QString symbol, QVariant data);
    void orderDepthData_signal(QString symbol, market_quote::OrderDepthData info);
    void quoteServerStatusChange_signal(bool bConnected);
    // Records wait in the mailbox; emitted once until the centre's next take.
    void recordsPending_signal();
    void connectQuoteSignal(bool ok);
    void inConnectNnssSignal(QString ip, int port);
    void threadStarted();
    void finished();

private slots:
    void initRun();

private:
    QThread* m_thread;
    std::shared_ptr<QuoteMailbox> m_mailbox = std::make_shared<QuoteMailbox>();
    MarketDataSession m_session;
};
