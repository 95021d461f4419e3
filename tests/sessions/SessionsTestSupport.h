#pragma once
// Helpers of the session tests: the log captured into a temporary directory,
// a main-thread recorder of the customer-centre link's signals, and a link
// (holder + sandbox customer centre) with short timers.
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

#include "CustomerCenterSession.h"
#include "LogCapture.h"
#include "CustomerCenterThread.h"
#include "SandboxCustomerCenter.h"

// One signal of the link, in order of arrival on the main thread.
struct LinkEvent
{
    QString name;      // "Status", "LoginProcess", "LoadBalanceInfo", "StartHeartbeat",
                       // "RequesCustomerConf", "CustomerConf", "HotSymbol", "UpdateRsq", "SaveConfig"
    uint msgType = 0;
    bool ok = false;   // Status, CustomerConf, HotSymbol
    QVariant value;    // record, QJsonObject or QStringList
};

class LinkRecorder : public QObject
{
    Q_OBJECT
public:
    explicit LinkRecorder(CCustomerCenterSession* session);

    QList<LinkEvent> events;

    QList<LinkEvent> named(const QString& name) const;
    QStringList names() const;
    bool waitFor(const QString& name, int n = 1, int timeoutMs = 5000) const;
    QList<bool> statuses() const;
};

// The customer-centre link of a test against the sandbox customer centre,
// with timers shortened (business time-out 400 ms, heartbeat 100 ms, update
// 200 ms, HTTP 400 ms unless changed before start()).
struct CcsLink
{
    CcsLink();
    ~CcsLink();

    // Starts the request thread with the given timing.
    void start();
    // Opens the link; true when it came up and the sandbox has accepted it.
    bool connect();
    CCustomerCenterSession* session() const { return holder->getSession(); }

    sandbox::SandboxCustomerCenter ccs;
    CCustomerCenterSession::Timing timing;
    std::unique_ptr<CCustomerCenterThread> holder;
    std::unique_ptr<LinkRecorder> got;
};

// An account of the sandbox: "C1001" / "pw-1001".
sandbox::CcsAccount sandboxAccount();

// The version and edition of resources/conf/version.cfg ("1.0.0",
// "TradeTerminal_Pro") for the HTTP bodies.
void useRepositoryVersionFile();
