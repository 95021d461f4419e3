/*
 * Runs a sandbox gateway and a sandbox customer centre together with the client sessions that talk
 * to them, for the data centre tests. The constructor registers the accounts, starts both servers
 * and records every connection status in a list; start() must then run before a connect call. The
 * connect and drop helpers judge success by new entries in those lists. Logging in through the
 * gateway and marking the local session as logged in are separate steps.
 */
#include "CentreRig.h"

#include "DuvParseMsg.h"
#include "DuvSendSession.h"
#include "LoginRecords.h"
#include "SessionInfo.h"
#include "TestSupport.h"

CentreRig::CentreRig()
{
    // Both servers get the same credentials, so one account works on either; the two accounts
    // differ in status.
    for (const auto& [account, password, status] :
         {std::make_tuple("C1001", "pw-1001", 0), std::make_tuple("C2002", "pw-2002", 2)}) {
        sandbox::GatewayAccount g;
        g.account = account;
        g.password = password;
        g.status = status;
        g.token = "123456";
        g.pin = "0000";
        g.checkMsg = "c@example.com";
        gateway.addAccount(g);
        sandbox::CcsAccount c;
        c.account = account;
        c.password = password;
        c.status = status;
        c.token = "123456";
        c.pin = "0000";
        c.checkMsg = "c@example.com";
        ccs.addAccount(c);
    }
    gateway.start();
    ccs.start();
    auto t = std::make_unique<ManualReconnectTimer>();
    // The raw pointer is taken before ownership moves to the session. It is valid only while duv
    // lives, and lets a test trigger the reconnect itself.
    timer = t.get();
    duv = std::make_unique<CDuvSession>(nullptr, std::move(t));
    ccsLink = std::make_unique<CCustomerCenterThread>();
    CCustomerCenterSession::Timing timing;
    timing.businessTimeoutMs = 2000;
    timing.heartbeatIntervalMs = 60000;
    timing.updateIntervalMs = 600000;
    timing.httpTimeoutMs = 1500;
    ccsLink->getSession()->setTiming(timing);
    QObject::connect(duv->getDuvParseMsg(), &CDuvParseMsg::outConnectStatusDuvSignal, &context,
                     [this](bool ok) { duvStatuses << ok; });
    QObject::connect(ccsLink->getSession(), &CCustomerCenterSession::outConnectStatusSignal, &context,
                     [this](bool ok) { ccsStatuses << ok; });
}

CentreRig::~CentreRig()
{
    // The client sessions go before the servers stop, so they never see their servers vanish.
    ccsLink.reset();
    duv.reset();
    ccs.stop();
    gateway.stop();
}

void CentreRig::start()
{
    duv->startUp();
    ccsLink->startUp();
}

bool CentreRig::connectGateway()
{
    // Counting first keeps a status from an earlier connection from passing for this one.
    const int before = duvStatuses.size();
    duv->connectDuv(gateway.host(), gateway.port());
    return testsupport::waitUntil([&] { return duvStatuses.size() > before; }) && duvStatuses.last()
           && gateway.peer().waitForOpenConnections(1);
}

void CentreRig::markLoggedIn()
{
    STLoginInfo login;
    login.result = true;
    login.clientId = kClient;
    CSessionInfo::instance()->setLoginInfo(login);
}

bool CentreRig::connectCustomerCenter()
{
    const int before = ccsStatuses.size();
    emit ccsSession()->inConnectCCSSignal(ccs.host(), ccs.port(), ccs.httpPort());
    return testsupport::waitUntil([&] { return ccsStatuses.size() > before; }) && ccsStatuses.last()
           && ccs.peer().waitForOpenConnections(1);
}

QString CentreRig::logInGateway()
{
    QString sessionId;
    // Declared after sessionId and so destroyed before it, which disconnects the lambda while its
    // captured reference is still valid.
    QObject receiver;
    QObject::connect(duv->getDuvParseMsg(), &CDuvParseMsg::outLoginProcessSignal, &receiver,
                     [&sessionId](uint type, QVariant v) {
                         if (type == 200000 && v.canConvert<STLoginInfo>())
                             sessionId = v.value<STLoginInfo>().sessionId;
                     });
    STLoginReq login;
    login.account = kClient;
    login.password = kPassword;
    login.appVersion = "1.0.0";
    QMetaObject::invokeMethod(duv->getDuvSendSession(), "inLoginSlot", Q_ARG(QVariant, QVariant::fromValue(login)));
    // On a timeout the id stays empty, and that is how the caller learns of the failure.
    testsupport::waitUntil([&] { return !sessionId.isEmpty(); });
    return sessionId;
}

bool CentreRig::dropAndRestoreGateway()
{
    const int before = duvStatuses.size();
    gateway.dropConnection();
    // Exactly one new status, false, must come from the drop, and exactly one more, true, after
    // the timer fires.
    if (!testsupport::waitUntil([&] { return duvStatuses.size() == before + 1; }) || duvStatuses.last())
        return false;
    timer->fire();
    return testsupport::waitUntil([&] { return duvStatuses.size() == before + 2; }) && duvStatuses.last();
}

void CentreRig::verifySession(const QString& sessionId)
{
    // Does not wait for a reply; the caller has to watch for the effect, such as a new gateway
    // frame.
    QMetaObject::invokeMethod(duv->getDuvSendSession(), "inVerifySessionSlot", Q_ARG(QString, kClient),
                              Q_ARG(QString, sessionId), Q_ARG(QString, "I"));
}
