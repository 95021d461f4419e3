#pragma once
// Supervisor of the single TCP link to the trade gateway. It owns the socket
// client and the three workers (send, receive, parse), wires them together,
// connects when given the gateway's address and reconnects after every loss:
// 3000 ms after the first loss, then 6000 ms after each failed attempt, for
// ever; a link-up or a fresh connectDuv starts the sequence over.
//
// It has no thread of its own and lives on the thread that creates it (the
// main thread). The data centres take the send and parse workers through the
// getters and connect to their slots and signals.

#include <QObject>
#include <QString>

#include <memory>

class CDuvParseMsg;
class CDuvRecvSession;
class CDuvSendSession;
class CReconnectTimer;
class CSocketClient;

class CDuvSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFirstReconnectDelayMs = 3000;
    static constexpr int kNextReconnectDelayMs = 6000;

    // timer: the reconnect timer; a single-shot QTimer when none is given.
    explicit CDuvSession(QObject* parent = nullptr, std::unique_ptr<CReconnectTimer> timer = nullptr);
    ~CDuvSession() override;

    void connectDuv(const QString& ip, int port);
    // Starts the parse worker's thread, then the send worker's.
    bool startUp();
    // Stops reconnecting, then the send, receive and parse workers, all
    // within one deadline of waitMs. True when every thread ended; false
    // leaves the running ones (and what they use) to the destructor's rule.
    // Nothing reconnects afterwards.
    bool shutDown(int waitMs);

    CDuvParseMsg* getDuvParseMsg() const { return pDuvParseMsg; }
    CDuvSendSession* getDuvSendSession() const { return pDuvSendSession; }
    // Link losses reported since the last link-up.
    int reconnectCount() const { return nReconnectCount; }

signals:
    void inConnectDuvSignal(QString ip, int port);

private slots:
    void inConnectStatusDuvSlot(bool bOk);

private:
    void onReconnectTimeout();

    QString strDuvIp;
    int nDuvPort = 0;
    int nReconnectCount = 0;
    bool m_shutDown = false;
    std::unique_ptr<CReconnectTimer> reconnectTimer;
    CSocketClient* pSocketClient = nullptr;
    CDuvParseMsg* pDuvParseMsg = nullptr;
    CDuvSendSession* pDuvSendSession = nullptr;
    CDuvRecvSession* pDuvRecvSession = nullptr;
};
