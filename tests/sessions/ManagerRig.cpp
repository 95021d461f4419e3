/*
 * Runs the session manager against in-process servers and gives tests the steps to make, start,
 * connect, log in and destroy it. The constructor starts the servers, then copies their ports into
 * the customer centre, the load balancer and the manager's options. A test calls makeManager, then
 * startUp or startAndConnect, then login; dropManager comes before another makeManager. The
 * thread-state registry and the chart bridge factory outlive a rig, so its destructor resets both.
 */
#include "ManagerRig.h"

#include <QMetaObject>
#include <QThread>

#include "CustomerCenterSession.h"
#include "CustomerCenterThread.h"
#include "KlineFileDownloadServer.h"
#include "LoginRecords.h"
#include "ProducMasterSession.h"
#include "SessionsTestSupport.h"
#include "TestSupport.h"
#include "ThreadStateRegistry.h"

namespace {
std::string hostPort(int port)
{
    return "127.0.0.1:" + std::to_string(port);
}
} // namespace

namespace {
const int kSessionSlots[] = {ThreadSlot::CustomerCenterRequest, ThreadSlot::LoadBalance, ThreadSlot::GatewaySend,
                             ThreadSlot::GatewayParse, ThreadSlot::QuoteFeed, ThreadSlot::ProductMaster,
                             ThreadSlot::KlineDownload, ThreadSlot::RealtimeTick, ThreadSlot::HistoryTick};
// The registry outlives a manager, so a Started left by an earlier one would satisfy startUp's
// wait before the new threads ran.
void clearSessionSlots()
{
    for (int slot : kSessionSlots)
        CThreadStateRegistry::instance()->setState(slot, -1);
}
} // namespace

// Matches by prefix under the mutex that add takes. "switch" counts the switches of every bridge,
// and "start 1" also matches "start 10".
int BridgeJournal::count(const QString& prefix) const
{
    std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    for (const QString& e : events)
        n += e.startsWith(prefix) ? 1 : 0;
    return n;
}

void RecordingBridge::startUp()
{
    m_journal->add(QStringLiteral("start %1").arg(m_serial));
}

bool RecordingBridge::shutDown(int waitMs)
{
    m_journal->add(QStringLiteral("shutDown %1 wait %2").arg(m_serial).arg(waitMs));
    if (!m_journal->slowShutDown)
        return true;
    // The floor of 0 matters: a negative wait converted to ulong would become an enormous sleep.
    QThread::msleep(ulong(qMax(0, waitMs)));  // a stage that uses its whole share
    return false;
}

void RecordingBridge::switchConnection(int type, const QString& ip, int port)
{
    m_journal->add(QStringLiteral("switch %1 %2 %3:%4").arg(m_serial).arg(type).arg(ip).arg(port));
}

// The first server that fails ends the chain, leaving later ones unstarted and earlier ones
// running until stop.
bool MarketDataSet::start()
{
    return quote.start() && realtime.start() && history.start() && klineFast.start();
}

void MarketDataSet::stop()
{
    klineFast.stop();
    history.stop();
    realtime.stop();
    quote.stop();
}

sandbox::CcsQuoteChange MarketDataSet::change(int mode) const
{
    sandbox::CcsQuoteChange c;
    c.mode = mode;
    c.quote = hostPort(quote.port());
    c.klineFast = hostPort(klineFast.port());
    c.klineSub = hostPort(realtime.port());
    c.hisTicker = hostPort(history.port());
    return c;
}

// The servers start before any address is built, because the ports are read from them at that
// moment.
ManagerRig::ManagerRig()
{
    ccs.start();
    ccs.addAccount(sandboxAccount());
    lb.start();
    gateway.start();
    pms.start();
    klineSlow.start();
    setA.start();
    setB.start();

    sandbox::CcsAddresses a;
    a.duv = hostPort(gateway.port());
    a.quote = hostPort(setA.quote.port());
    a.klineFast = hostPort(setA.klineFast.port());
    a.klineSlow = hostPort(klineSlow.port());
    a.klineRealTime = hostPort(setA.realtime.port());
    a.productMaster = pms.target();
    a.klineFile = hostPort(klineSlow.port());
    a.hisTicker = hostPort(setA.history.port());
    ccs.setAddresses(a);
    // The centre's addresses name set A and its quote change names set B, so a change moves the
    // feeds to different ports.
    ccs.setQuoteChange(setB.change(1));

    sandbox::LbAddresses l;
    l.duv = a.duv;
    l.quote = a.quote;
    l.klineFast = a.klineFast;
    l.klineSlow = a.klineSlow;
    l.klineRealtime = a.klineRealTime;
    l.productMaster = a.productMaster;
    lb.setAddresses(l);

    options.useConfig = false;
    options.loadBalanceIp = QStringLiteral("127.0.0.1");
    options.loadBalancePort = lb.port();
    options.customerCenterIp = ccs.host();
    options.customerCenterPort = ccs.port();
    options.customerCenterHttpPort = ccs.httpPort();
    options.shutDownDeadlineMs = 8000;
    options.testConnectTimeoutMs = 2000;
    options.feedRetireWaitMs = 3000;

    BridgeJournal* journal = &bridges;
    // The factory holds a pointer into this rig, so it must be removed before the journal is
    // destroyed. The increment comes first, which gives the first bridge serial 1.
    CSessionManagement::setChartBridgeFactory(
        [journal] { return new RecordingBridge(journal, ++journal->made); });
}

// The manager goes first, while the servers, the journal and the product-master session it was
// given still exist. The servers stop last, in reverse order of their start.
ManagerRig::~ManagerRig()
{
    manager.reset();
    clearSessionSlots();
    CSessionManagement::setChartBridgeFactory(nullptr);
    delete productMaster;
    setB.stop();
    setA.stop();
    klineSlow.stop();
    pms.stop();
    gateway.stop();
    lb.stop();
    ccs.stop();
}

void ManagerRig::dropManager()
{
    manager.reset();
    // Deleted here, where the session's type is complete: its destructor
    // stops its thread.
    delete productMaster;
    // Without the null the destructor, or a second dropManager, would delete the session twice.
    productMaster = nullptr;
}

// Overwrites productMaster without deleting it, so dropManager must run before a second call. The
// rig owns the session; the manager gets a raw pointer through options.
void ManagerRig::makeManager()
{
    productMaster = new CProducMasterSession();
    options.productMaster = productMaster;
    manager = std::make_unique<CSessionManagement>(options);
    CKlineFileDownloadServer::Environment env;
    env.appDataDir = dir.path();
    env.tempDir = dir.path();
    manager->getKlineFileDownloadServer()->setEnvironment(env);
}


bool ManagerRig::startUp()
{
    // Must precede the manager's startUp, or it could wipe states the new threads had just
    // registered.
    clearSessionSlots();
    manager->startUp();
    const bool ok = testsupport::waitUntil([] {
        for (int slot : kSessionSlots) {
            if (CThreadStateRegistry::instance()->getState(slot) != CThreadStateRegistry::Started)
                return false;
        }
        return true;
    });
    if (!ok) {
        for (int slot : kSessionSlots)
            fprintf(stderr, "slot %d state %d\n", slot, CThreadStateRegistry::instance()->getState(slot));
    }
    return ok;
}

bool ManagerRig::startAndConnect()
{
    if (!startUp())
        return false;
    manager->connectCustomerCenter();
    return ccs.peer().waitForOpenConnections(1);
}

// `count` is the total the manager must reach, not a number of logins to perform: after one
// accepted record, a second login has to pass 2. The request is queued to the session by name.
bool ManagerRig::login(int count)
{
    STLoginReq req;
    req.account = QStringLiteral("C1001");
    req.password = QStringLiteral("pw-1001");
    req.appVersion = QStringLiteral("1.0.0");
    QMetaObject::invokeMethod(manager->getCustomerCenterThread()->getSession(), "inLoginSlot", Qt::QueuedConnection,
                              Q_ARG(QVariant, QVariant::fromValue(req)));
    return testsupport::waitUntil([&] { return manager->connectServiceCount() >= count; }, 5000);
}

LoadBalanceInfo ManagerRig::recordA() const
{
    LoadBalanceInfo r;
    r.valid = true;
    r.duvIp = r.quoteIp = r.klineFastIp = r.klineSlowIp = r.klineRealtimeIp = r.klineFileIp = r.productMasterIp =
        r.hisTickerIp = QStringLiteral("127.0.0.1");
    r.duvPort = gateway.port();
    r.quotePort = setA.quote.port();
    r.klineFastPort = setA.klineFast.port();
    r.klineSlowPort = klineSlow.port();
    r.klineRealtimePort = setA.realtime.port();
    r.klineFilePort = klineSlow.port();
    r.productMasterPort = pms.port();
    r.hisTickerPort = setA.history.port();
    return r;
}
