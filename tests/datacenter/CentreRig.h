#pragma once
// A trade-gateway link and a customer-centre link against the sandbox peers
// on 127.0.0.1, with short timers and a reconnect timer the test fires.
#include <QList>
#include <QObject>
#include <QVariant>

#include <memory>

#include "CustomerCenterSession.h"
#include "CustomerCenterThread.h"
#include "DuvSession.h"
#include "ReconnectTimer.h"
#include "SandboxCustomerCenter.h"
#include "SandboxGateway.h"

class ManualReconnectTimer : public CReconnectTimer
{
    Q_OBJECT
public:
    void start(int) override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    void fire()
    {
        active = false;
        emit timeout();
    }
    bool active = false;
};

struct CentreRig
{
    sandbox::SandboxGateway gateway;
    sandbox::SandboxCustomerCenter ccs;
    ManualReconnectTimer* timer = nullptr;
    std::unique_ptr<CDuvSession> duv;
    std::unique_ptr<CCustomerCenterThread> ccsLink;
    QObject context;  // receiver of the status probes on the main thread
    QList<bool> duvStatuses;
    QList<bool> ccsStatuses;

    CentreRig();
    ~CentreRig();
    CCustomerCenterSession* ccsSession() const { return ccsLink->getSession(); }
    // Starts both sessions' threads (nothing connects yet).
    void start();
    bool connectGateway();
    // Records a successful login of kClient in the session info, as the
    // login road leaves it.
    static void markLoggedIn();
    bool connectCustomerCenter();
    // Logs kClient in on the gateway link; the answer's session id, empty
    // when none came.
    QString logInGateway();
    // Drops the gateway link, sees it reported down, fires the reconnect
    // timer and sees it reported up again.
    bool dropAndRestoreGateway();
    // Asks the gateway to verify the session (as after a restored link).
    void verifySession(const QString& sessionId);
};

// Accounts of both sandboxes: "C1001" / "pw-1001" (status 0) and "C2002" /
// "pw-2002" (status 2: must change the password).
constexpr const char* kClient = "C1001";
constexpr const char* kPassword = "pw-1001";
