/*
 * Runs a customer-centre link against the sandbox centre with short timers and records the link's
 * signals as LinkEvents. CcsLink starts the sandbox first, then creates the holder and a recorder
 * on the holder's session; a test may change the timing until start(), then calls connect(). Every
 * recorded signal ends in the one events list, which tests read by name or wait on with waitFor().
 */
#include "SessionsTestSupport.h"

#include <QFile>

#include "BaseConfig.h"
#include "CustomerReceiveSession.h"
#include "LogThread.h"
#include "TestSupport.h"

LinkRecorder::LinkRecorder(CCustomerCenterSession* s)
{
    // The recorder is the context object of every connection below. Signals emitted on another
    // thread are therefore queued and appended on the recorder's thread, so events needs no lock
    // but grows only while that thread runs its event loop.
    const auto add = [this](LinkEvent e) { events.append(std::move(e)); };
    connect(s, &CCustomerCenterSession::outConnectStatusSignal, this,
            [add](bool ok) { add({QStringLiteral("Status"), 0, ok, {}}); });
    connect(s, &CCustomerCenterSession::outLoginProcessSignal, this,
            [add](uint type, QVariant v) { add({QStringLiteral("LoginProcess"), type, false, v}); });
    connect(s, &CCustomerCenterSession::outLoadBalanceInfoSignal, this,
            [add](QVariant v) { add({QStringLiteral("LoadBalanceInfo"), 0, false, v}); });
    connect(s, &CCustomerCenterSession::inStartCCSHeartbeatSignal, this,
            [add] { add({QStringLiteral("StartHeartbeat"), 0, false, {}}); });
    connect(s, &CCustomerCenterSession::inRequesCustomerConfSignal, this,
            [add](QVariant v) { add({QStringLiteral("RequesCustomerConf"), 0, false, v}); });
    connect(s, &CCustomerCenterSession::outCustomerConfRsqSignal, this,
            [add](bool ok, QJsonObject o) { add({QStringLiteral("CustomerConf"), 0, ok, QVariant(o)}); });
    connect(s, &CCustomerCenterSession::outHotSymbolRsqSignal, this,
            [add](bool ok, QStringList l) { add({QStringLiteral("HotSymbol"), 0, ok, QVariant(l)}); });
    connect(s, &CCustomerCenterSession::outUpdateCustomerConfRsqSignal, this,
            [add] { add({QStringLiteral("UpdateRsq"), 0, false, {}}); });
    connect(s, &CCustomerCenterSession::outSaveConfigSignal, this,
            [add] { add({QStringLiteral("SaveConfig"), 0, false, {}}); });
}

QList<LinkEvent> LinkRecorder::named(const QString& name) const
{
    QList<LinkEvent> out;
    for (const auto& e : events) {
        if (e.name == name)
            out.append(e);
    }
    return out;
}

QStringList LinkRecorder::names() const
{
    QStringList out;
    for (const auto& e : events)
        out.append(e.name);
    return out;
}

bool LinkRecorder::waitFor(const QString& name, int n, int timeoutMs) const
{
    // The count runs from the recorder's creation, not from this call: with two Status events
    // already recorded, waiting for one more takes n = 3.
    return testsupport::waitUntil([&] { return named(name).size() >= n; }, timeoutMs);
}

QList<bool> LinkRecorder::statuses() const
{
    QList<bool> out;
    for (const auto& e : named(QStringLiteral("Status")))
        out.append(e.ok);
    return out;
}

CcsLink::CcsLink()
{
    timing.businessTimeoutMs = 400;
    timing.heartbeatIntervalMs = 100;
    timing.updateIntervalMs = 200;
    timing.httpTimeoutMs = 400;
    ccs.start();
    ccs.addAccount(sandboxAccount());
    // The recorder needs the holder's session, so the holder comes first.
    holder = std::make_unique<CCustomerCenterThread>();
    got = std::make_unique<LinkRecorder>(holder->getSession());
}

CcsLink::~CcsLink()
{
    // The recorder goes before the session it listens to, and the sandbox stops last, so the
    // centre is still there while the holder is torn down.
    got.reset();
    holder.reset();
    ccs.stop();
}

void CcsLink::start()
{
    session()->setTiming(timing);
    holder->startUp();
}

bool CcsLink::connect()
{
    // Counted before the request, so that an older Status cannot satisfy the wait: after one
    // earlier connect, before is 1 and the second event is awaited.
    const int before = got->named(QStringLiteral("Status")).size();
    emit session()->inConnectCCSSignal(ccs.host(), ccs.port(), ccs.httpPort());
    if (!got->waitFor(QStringLiteral("Status"), before + 1))
        return false;
    // The client's connect completes before the sandbox has accepted it: a
    // case that drops or scripts the link right after would reach nothing.
    return got->named(QStringLiteral("Status")).last().ok && ccs.peer().waitForOpenConnections(1);
}

sandbox::CcsAccount sandboxAccount()
{
    sandbox::CcsAccount a;
    a.account = "C1001";
    a.password = "pw-1001";
    a.accountList = "C1001-HK,C1001-US";
    a.isDormancy = "N";
    a.token = "123456";
    a.pin = "0000";
    a.checkMsg = "c1001@example.com";
    return a;
}

void useRepositoryVersionFile()
{
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
}
