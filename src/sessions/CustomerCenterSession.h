#pragma once
// The request side of the customer-centre link, on "CustomerCenter Session
// Thread": connects the shared socket, packs and sends the login-family
// requests, guards each with a business time-out, sends the heartbeat,
// reconnects after a loss (announcing it with command 150003), and keeps the
// user's stored configuration and the hot symbols on the centre's HTTP
// service. Replies are read by CCustomerReceiveSession on its own thread and
// come back here through signals.
//
// Higher layers are reached by inversion: the per-user store (login record
// for the reconnect, the customer-centre result code) through StoreHooks
// registered at start-up, and the main window's periodic save through
// outSaveConfigSignal, which the main window connects to its save.

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>

#include "LoginRecords.h"
#include "MsgPkg.h"

class CSocketClient;
class QNetworkAccessManager;
class QNetworkReply;
class QThread;
class QTimer;

class CCustomerCenterSession : public QObject
{
    Q_OBJECT
public:
    // Intervals in milliseconds. Tests shorten them; a value of 0 or less is
    // refused (the default stays), so no timer ever runs at 0 ms.
    struct Timing
    {
        int businessTimeoutMs = 15000;   // a login-family request without reply
        int heartbeatIntervalMs = 120000;
        int updateIntervalMs = 300000;   // periodic save of the stored configuration
        int httpTimeoutMs = 5000;        // an HTTP reply is handled at the latest then
    };

    // What the session reads and writes in the per-user store, which lives in
    // a higher library: registered by it at start-up. Unset members fall back
    // to the session-info record (login) and a code kept here (-1 at start).
    // The session thread calls them without a lock: set them before startUp
    // (the hooks themselves are called on the session thread and must be
    // safe there).
    struct StoreHooks
    {
        std::function<STLoginInfo()> loginInfo;   // login record for the reconnect request
        std::function<int()> getCcsRetCode;       // customer-centre result code
        std::function<void(int)> setCcsRetCode;
    };

    explicit CCustomerCenterSession(CSocketClient* pSocketClient, QObject* parent = nullptr);
    ~CCustomerCenterSession() override;

    // Before startUp.
    void setTiming(const Timing& timing);
    Timing timing() const { return m_timing; }
    // Before startUp: not guarded against the session thread.
    void setStoreHooks(StoreHooks hooks);

    // Interval of the heartbeat timer from its next start. Refuses 0 or less
    // (logged; the interval in force stays) and returns false.
    bool setHeartbeatInterval(int ms);
    int heartbeatInterval() const { return m_heartbeatMs.load(); }

    // The customer-centre result code (through the hooks when registered).
    int getCcsRetCode() const;

    // Starts the session thread (runs init); does nothing when it runs.
    bool startUp();
    // Ends the thread and waits at most waitMs (a connect or send in
    // progress is woken by shutting the socket down, and nothing reconnects
    // after that); false when it is still running. Leaves the socket open
    // (the holder closes it once no thread of the link uses it).
    bool stopThread(int waitMs = 5000);
    // stopThread, then closes the socket; but when the thread did not end in
    // time nothing is closed under it and false is returned. The object is
    // never freed under its running thread: the destructor waits for the
    // thread when this fails (the holder leaves the whole link allocated
    // instead).
    bool shutDown(int waitMs = 5000);

    // Moves (twice) each time this side closes the shared socket to replace
    // the connection: the receive side tags its loss reports with it, so a
    // loss of a connection already replaced leads to no second reconnect.
    quint32 linkGeneration() const { return m_linkGeneration.load(); }

    // On the session thread.
    bool connectToCCS();
    // Writes one frame (header and body) in one write. 0 when it went out, else 600004
    // (no socket client), 600003 (not connected) or 600005 (short write);
    // a failure announces the link loss and makes one reconnect attempt.
    int SendMsg(STMsgPkg* pPkg);
    bool reconnectToCCS();
    void requestCustomerConfig(const STLoginInfo& loginInfo);
    void requestHotSymbol();

signals:
    void inConnectCCSSignal(QString ssIp, int nPort, int nHttpPort);
    void outConnectStatusSignal(bool bOk);
    void outLoginProcessSignal(uint msgType, QVariant varLoginInfo);
    void outLoadBalanceInfoSignal(QVariant varLoadBalance);
    void outQuoteChangeSignal(QVariant varLoadBalance);
    void inStartCCSHeartbeatSignal();
    void inRequesCustomerConfSignal(QVariant varLoginInfo);
    // The title bar's quote-change button: asks for the other quote mode.
    void inSendQuoteChangeReqSignal();

    void outCustomerConfRsqSignal(bool ret, QJsonObject confObject);
    void outHotSymbolRsqSignal(bool ret, QStringList symbolList);
    void outUpdateCustomerConfRsqSignal();
    // Asks the main window to save (its saveConfigSignal); emitted every
    // update interval while uploads are allowed.
    void outSaveConfigSignal();
    // Emitted on the session thread after every successful (re)connect; the
    // holder starts the receive thread on it.
    void outLinkUpSignal();

public slots:
    void init();
    void outConnectCCSSlot(QString ssIp, int nPort, int nHttpPort);
    void inStartCCSHeartbeatSlot();
    // Loss report of the receive side, made on the connection of that
    // generation; a report about a connection since replaced is dropped.
    void inConnectCCSStatusChangedSlot(bool ok, quint32 linkGeneration);
    void outLoginProcessSlot(uint msgType, QVariant varLoginInfo);
    void onBusinessTimeoutSlot();
    void onSendHeartbeatSlot();
    void inSendQuoteChangeReqSlot();

    // Login family (the gateway data centre's inCCS...Signal reach them queued).
    void inLoginSlot(QVariant varLoginReq);
    void inLogoutSlot(QString strAccount, QString strSessionId);
    void inCheckTokenSlot(QString strAccount, QString strToken, QString strPin, QString strSessionId);
    void inChangePwdSlot(QString strAccount, QString strNewPwd, QString strOldPwd);
    void inRegeneratePwdSlot(QVariant varRegenPwdReq);

    // Stored configuration and hot symbols.
    void outRequesCustomerConfSlot(QVariant varLoginInfo);
    void inUpdateCustomerConfSlot(QJsonObject confObject);
    void onRegularlyUpdateCustomerConfSlot();
    void outHttpCustomerConfRsqSlot(QNetworkReply* pReply);
    void outRequestHotSymbolSlot(QNetworkReply* pReply);
    void outHttpUpdateCustomerConfRsqSlot(QNetworkReply* pReply);

private:
    // Reports a request that could not go out: code 0 and "Failed to send
    // request", in an STLoginInfo for the login and an STErrResponse otherwise.
    void reportSendFailure(uint msgType);
    // The common road of the login-family request slots: pack into a fresh
    // package (its id becomes nRequestId), send, log, report a request that
    // could not go out, and arm the business guard once it went out.
    using Packer = std::function<bool(STMsgPkg*, uint32_t*)>;
    struct LoginFamilyTexts
    {
        QString packError;               // packing failed
        QString sendFailed;              // %1 request id, %2 error text
        QString sent;
        bool packFailureAwaitsTimeout = false;  // a packing failure is reported by the business time-out
    };
    void sendLoginFamilyRequest(uint msgType, const Packer& pack, const LoginFamilyTexts& texts);
    void armBusinessGuard(uint msgType);
    QNetworkReply* postJson(const QString& path, const QJsonObject& body);
    void watchReply(QNetworkReply* reply, void (CCustomerCenterSession::*slot)(QNetworkReply*));
    STLoginInfo storeLoginInfo() const;
    void setCcsRetCode(int code);
    void onThreadFinished();

    QString strCCSIp;
    int nCCSPort = 0;
    int nHttpPort = 0;
    CSocketClient* pSocketClient;
    QThread* pThread;
    QNetworkAccessManager* pNetworkManager = nullptr;
    int nPendingMsgType = 0;
    uint nRequestId = 0;
    QTimer* pBusinessTimer = nullptr;
    QTimer* pUpdateTimer = nullptr;
    QTimer* pHeartbeatTimer = nullptr;

    Timing m_timing;
    std::atomic<int> m_heartbeatMs{120000};
    StoreHooks m_hooks;
    std::atomic<int> m_ownCcsRetCode{-1};
    std::atomic<quint32> m_linkGeneration{0};
    // Set while reconnectToCCS runs: a send that fails inside it does not
    // start another reconnect (a peer that accepts connections but fails
    // every send would otherwise nest without end).
    bool m_reconnecting = false;
    // Set by stopThread before it shuts the socket down, cleared by startUp:
    // a send or connect that fails from then on is the shut-down's doing and
    // never leads to a reconnect (nor to a new connection).
    std::atomic<bool> m_stopping{false};
};
