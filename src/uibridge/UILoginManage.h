#pragma once
// The GUI-thread side of the user's session: login, logout, verification
// code, change and reset of the password, session verification and the
// heartbeat. Requests go to the trade gateway or to the customer centre
// (through the trade-gateway data centre) by the connection-state manager's
// route flag; results come back to the registered observers; an invalid
// session ends the program through the quit-app observer.
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "LoginRecords.h"

class CDuvDataCenter;
class CLoginDataManager;
class CUIConnectServerManage;
class QTimer;
class UiMsgNotifyManage;

class ILoginProcessObserver
{
public:
    virtual ~ILoginProcessObserver() = default;
    // A login succeeded.
    virtual void onLoginInfo(const STLoginInfo& info) = 0;
    // The outcome of a login-process request; type is the command it answers.
    virtual void onLoginProcessResult(int type, const STErrResponse& result) = 0;
};

class IQuitAppObserver
{
public:
    virtual ~IQuitAppObserver() = default;
    // The session ended: the program must quit (and start again).
    virtual void onQuitApp() = 0;
    // The session ended and its box is about to open: from now on nothing
    // more is asked of the user (the quit follows the box).
    virtual void onSessionEnded() {}
};

class CUILoginManage : public QObject
{
    Q_OBJECT
public:
    // Result types of the login conversation.
    enum : uint {
        MsgReconnected = 100000,
        MsgLogin = 200000,
        MsgLogout = 200001,
        MsgCheckToken = 200002,
        MsgVerifySession = 200004,
        MsgChangePwd = 200009,
        MsgRegeneratePwd = 200015,
        MsgLoginSession = 300103,
    };
    // Heartbeat interval when the session's time-out is missing or not a
    // positive number, and the longest one.
    static constexpr int kDefaultHeartbeatMs = 60000;
    static constexpr int kMaxHeartbeatMs = 24 * 60 * 60 * 1000;
    // The instance text of every session verification.
    static constexpr const char* kInstance = "JYW0";

    // What init wires; the process-wide ones when null.
    struct Links
    {
        CDuvDataCenter* duv = nullptr;
        CLoginDataManager* store = nullptr;
        UiMsgNotifyManage* notify = nullptr;
    };

    CUILoginManage();
    ~CUILoginManage() override;

    bool init();
    bool init(const Links& links);

    void addObserver(ILoginProcessObserver* observer);
    void removeObserver(ILoginProcessObserver* observer);
    void setQuitAppObserver(IQuitAppObserver* observer);
    void clearQuitAppObserver();

    // True when the request (an STLoginReq) was handed to a back end; false
    // after the refusal box when no route is usable.
    bool login(const QVariant& varLoginReq);
    // Whether a login now would find a route (its service connected and its
    // receiving thread running) rather than the refusal box.
    bool canLogin() const { return route(true) != Route::Refused; }
    // Also stops the heartbeat: a session being ended is not kept alive.
    void logout(const QString& strAccount, const QString& strSessionId);
    // Logs out the session of the stored login result; false when none is stored.
    bool logoutStoredSession();
    // False when no route was open: the user was told and no answer comes.
    bool changePwd(const QString& strAccount, const QString& strNewPwd, const QString& strOldPwd);
    bool checkToken(const QString& strAccount, const QString& strToken, const QString& strPin,
                    const QString& strSessionId);
    bool regeneratePwd(const STRegeneratePwdRequest& request);
    // Always to the gateway.
    void verifySession(const QString& strAccount, const QString& strSessionId, const QString& strInstance);
    // The new session is verified: login-related requests go to the gateway.
    void setLoginFinished();

    // The heartbeat interval for a session time-out in seconds (a third of it).
    static int heartbeatIntervalMs(const QString& expireTime);
    // A session id as the log shows it.
    static QString maskedSessionId(const QString& sessionId);

    bool isHeartbeatActive() const;
    int heartbeatInterval() const;
    bool isLoggingOut() const { return m_loggingOut; }

    // Set by the registry's start.
    CUIConnectServerManage* m_connectServerManage = nullptr;

signals:
    // A heartbeat verification failed while the program was in use.
    void outReloginsignal();

private slots:
    void outLoginLoginProcessSlot(uint msgType, QVariant varLoginInfo);
    void outSendHeartBeat();

private:
    enum class Route { Refused, Gateway, CustomerCenter };
    Route route(bool isLogin) const;
    void refuse();
    void showMessage(const QString& text);
    CLoginDataManager* store() const;
    void loginResult(const QVariant& var);
    void requestOutcome(uint msgType, const QVariant& var);
    void heartbeatControl(const STErrResponse& outcome);
    void LoginSession(const QVariant& var);
    void notifyResult(int type, const STErrResponse& outcome);

    QList<ILoginProcessObserver*> m_observers;  // not owned
    IQuitAppObserver* m_quitAppObserver = nullptr;
    CDuvDataCenter* m_duvDataCenter = nullptr;
    CLoginDataManager* m_store = nullptr;  // the process-wide one when null
    UiMsgNotifyManage* m_notify = nullptr;
    QTimer* m_heartbeatTimer = nullptr;
    bool m_loggingOut = false;
};
