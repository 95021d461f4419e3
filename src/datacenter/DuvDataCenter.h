#pragma once
// Relay of everything about the user's login session, on its own thread
// "Duv Data Center Thread": the login-family requests go to the trade
// gateway's send session or to the customer-centre session (the caller picks
// by the signal), connection states and login results come back as three
// out-signals, a successful gateway login asks the customer centre for the
// user's stored configuration, and the centre's configuration and hot-symbol
// replies go to the login-data store. It keeps no data.
//
// Requests emitted before run has made the connections reach nobody.
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "CentreThread.h"

class QThread;
class CDuvSession;
class CCustomerCenterSession;
class CLoginDataManager;

class CDuvDataCenter : public QObject
{
    Q_OBJECT
public:
    // Gateway login result that this centre adds: a restored session.
    static constexpr uint MSG_ID_RESEND_VERIFY_SESSION = 100000;

    // Whom run connects; taken from the session manager and the process-wide
    // store when not set before startUp.
    struct Links
    {
        CDuvSession* duv = nullptr;
        CCustomerCenterSession* ccs = nullptr;
        CLoginDataManager* store = nullptr;
    };

    CDuvDataCenter();
    ~CDuvDataCenter() override;

    void setLinks(const Links& links);
    bool startUp();
    // Bounded: false when the thread did not end in time (it is then left running).
    bool shutDown(int waitMs = datacenter::kCentreShutDownMs);
    QThread* workerThread() const { return m_thread; }

signals:
    void inLoginSignal(QVariant varLoginReq);
    void inCCSLoginSignal(QVariant varLoginReq);
    void inLogoutSignal(QString strAccount, QString strSessionId);
    void inCCSLogoutSignal(QString strAccount, QString strSessionId);
    void inVerifySessionSignal(QString strAccount, QString strSessionId, QString strInstance);
    void inCCSCheckTokenSignal(QString strAccount, QString strToken, QString strPin, QString strSessionId);
    void inCheckTokenSignal(QString strAccount, QString strToken, QString strPin, QString strSessionId);
    void inChangePwdSignal(QString strAccount, QString strNewPwd, QString strOldPwd);
    void inCCSChangePwdSignal(QString strAccount, QString strNewPwd, QString strOldPwd);
    void inRegeneratePwdSignal(QVariant varRegenPwdReq);
    void inCCSRegeneratePwdSignal(QVariant varRegenPwdReq);
    void inUpdateCustomerConfSignal(QJsonObject confObject);
    void outConnectStatusDuvSignal(bool bOk);
    void outConnectCustomerCenterSignal(bool bOk);
    void outLoginLoginProcessSignal(uint msgType, QVariant varLoginInfo);
    // Emitted on the centre's thread once run has made every connection.
    void runFinishedSignal();

public slots:
    void run();
    void outResendverifySessionSlot();
    void outCustomerConfRsqSlot(bool ret, QJsonObject confObject);
    void outLoginLoginProcessSlot(uint msgType, QVariant varLoginInfo);
    void outHotSymbolRsqSlot(bool ret, QStringList symbolList);

private:
    QThread* m_thread;
    Links m_links;
    QPointer<CLoginDataManager> m_store;
};
