// The session manager against real peers on 127.0.0.1: where the addresses
// come from and what a later record reconnects, the quote-source change
// (tested, then applied where the tests pass), the ordered and bounded
// shut-down, and the whole set started, logged in and stopped.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QDir>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include "CustomerCenterSession.h"
#include "CustomerCenterThread.h"
#include "DuvSession.h"
#include "LoadBalanceSession.h"
#include "LogCapture.h"
#include "ManagerRig.h"
#include "MarketDataSession.h"
#include "MarketDataThread.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "TickDataSession.h"

namespace {

using testsupport::DeadPort;
using testsupport::waitUntil;
using namespace std::chrono_literals;

// A listener whose backlog is full: a connect to it hangs on loopback until
// its own time-out (listen(0) and one connection never accepted).
struct HangingListener
{
    int listenFd = -1;
    int fillerFd = -1;
    uint16_t port = 0;
    HangingListener()
    {
        listenFd = testsupport::boundLoopbackSocket(port);
        ::listen(listenFd, 0);
        fillerFd = testsupport::connectLoopback(port);
    }
    ~HangingListener()
    {
        ::close(fillerFd);
        ::close(listenFd);
    }
};

// The signals of a change, in order, and what the stored record held when
// the first one arrived.
struct ChangeRecorder : QObject
{
    QList<int> types;
    QList<int> finished;
    int modeAtFirstSignal = -1;
    int quotePortAtFirstSignal = -1;
    explicit ChangeRecorder(CSessionManagement* m)
    {
        connect(m, &CSessionManagement::quoteChangeSignal, this, [this](int type) {
            if (types.isEmpty()) {
                const LoadBalanceInfo stored = CSessionInfo::instance()->getServerInfo();
                modeAtFirstSignal = stored.mode;
                quotePortAtFirstSignal = stored.quotePort;
            }
            types.append(type);
        });
        connect(m, &CSessionManagement::quoteChangeFinishedSignal, this, [this](int all) { finished.append(all); });
    }
};

std::string hostPort(int port)
{
    return "127.0.0.1:" + std::to_string(port);
}

struct ManagerTest : ::testing::Test
{
    LogCapture log;
    ManagerRig rig;
};

// ---- address source ----

TEST(SessionManager, AddressSourceAndWhatALaterRecordReconnects)
{
    struct Case
    {
        const char* name;
        bool centreUp;
        // After the first record: another login whose reply carries the same
        // addresses (sameAgain) or a gateway moved to a second gateway.
        bool sameAgain;
        bool movedGateway;
        int lbRequests;
        const char* source;
    };
    const Case cases[] = {
        {"centre up: the login reply gives the addresses", true, false, false, 0, "CCustomerCenterSession"},
        {"centre down: the load balancer is asked", false, false, false, 1, "CLoadBalanceSession"},
        {"same record again: nothing reconnects", true, true, false, 0, "CCustomerCenterSession"},
        {"gateway moved: only the gateway reconnects", true, false, true, 0, "CCustomerCenterSession"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture caseLog;
        ManagerRig r;
        CSessionInfo::instance()->reset();
        if (!c.centreUp)
            r.ccs.setRefusing(true);
        r.makeManager();
        ASSERT_TRUE(r.startUp());
        r.manager->connectCustomerCenter();
        if (c.centreUp) {
            ASSERT_TRUE(r.ccs.peer().waitForOpenConnections(1));
            ASSERT_TRUE(r.login(1));
        } else {
            ASSERT_TRUE(waitUntil([&] { return r.manager->connectServiceCount() == 1; }));
        }
        EXPECT_EQ(c.lbRequests, r.lb.loginRequestCount());
        EXPECT_EQ(1, caseLog.count(QStringLiteral("[CSessionManagement] init all service times(1)")));
        EXPECT_EQ(1, caseLog.count(QStringLiteral("LoadBalanceInfo data comes from %1 object").arg(c.source)));
        // Every session reaches its peer.
        EXPECT_TRUE(waitUntil([&] { return r.gateway.peer().acceptedCount() >= 1; }));
        EXPECT_TRUE(waitUntil([&] { return r.setA.quote.acceptedCount() >= 1; }));
        // The balancer's record carries no history-tick address (the
        // configuration's is used, empty here).
        if (c.centreUp)
            EXPECT_TRUE(waitUntil([&] { return r.setA.history.connectionCount() >= 1; }));
        EXPECT_EQ(1, r.bridges.count(QStringLiteral("start")));
        EXPECT_TRUE(r.manager->getTVCommunicate() != nullptr);
        EXPECT_EQ(r.setA.quote.port(), CSessionInfo::instance()->getServerInfo().quotePort);

        if (c.sameAgain || c.movedGateway) {
            sandbox::SandboxGateway gateway2;
            ASSERT_TRUE(gateway2.start());
            if (c.movedGateway) {
                sandbox::CcsAddresses a;
                a.duv = hostPort(gateway2.port());
                a.quote = hostPort(r.setA.quote.port());
                a.klineFast = hostPort(r.setA.klineFast.port());
                a.klineSlow = hostPort(r.klineSlow.port());
                a.klineRealTime = hostPort(r.setA.realtime.port());
                a.productMaster = r.pms.target();
                a.klineFile = hostPort(r.klineSlow.port());
                a.hisTicker = hostPort(r.setA.history.port());
                r.ccs.setAddresses(a);
            }
            const int historyConnections = r.setA.history.connectionCount();
            ASSERT_TRUE(r.login(2));
            EXPECT_EQ(1, caseLog.count(QStringLiteral("[CSessionManagement] init all service times(2)")));
            if (c.movedGateway)
                EXPECT_TRUE(waitUntil([&] { return gateway2.peer().acceptedCount() >= 1; }));
            // Give a wrongful reconnect the time to show.
            QTest::qWait(300);
            if (!c.movedGateway)
                EXPECT_EQ(0, gateway2.peer().acceptedCount());
            EXPECT_EQ(1, r.gateway.peer().acceptedCount());
            EXPECT_EQ(1, r.setA.quote.acceptedCount());
            EXPECT_EQ(historyConnections, r.setA.history.connectionCount());
            EXPECT_EQ(1, r.bridges.count(QStringLiteral("start")));
            gateway2.stop();
        }
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(r.manager->shutDown());
        EXPECT_LT(t.elapsed(), r.options.shutDownDeadlineMs);
    }
}

// Without the customer centre, its failure and the load balancer's connect
// both reach the manager, in either order (under load the connect is often
// last, which asked the balancer twice and counted its answer as a second
// record): one exchange, one record.
TEST(SessionManager, TheCentresFailureAndTheBalancersConnectAskTheBalancerOnce)
{
    for (const bool failureFirst : {true, false}) {
        SCOPED_TRACE(failureFirst ? "the centre's failure first" : "the balancer's connect first");
        LogCapture log;
        ManagerRig r;
        CSessionInfo::instance()->reset();
        r.ccs.setRefusing(true);
        r.makeManager();
        ASSERT_TRUE(r.startUp());
        if (failureFirst) {
            r.manager->inConnectCCSStatusSlot(false);
            r.manager->inConnectDuvStatusChangedSlot(true);
        } else {
            r.manager->inConnectDuvStatusChangedSlot(true);
            r.manager->inConnectCCSStatusSlot(false);
        }
        ASSERT_TRUE(waitUntil([&] { return r.manager->connectServiceCount() >= 1; }));
        // The balancer's thread takes its asks in order: once a later one has
        // run, every exchange asked before it has answered.
        emit r.manager->getLoadBalanceSession()->inReconnectionLoadBalanceSignal();
        ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("stop reconnecting LoadBalance server")) >= 1; }));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(1, r.lb.loginRequestCount());
        EXPECT_EQ(1, r.manager->connectServiceCount());
        EXPECT_EQ(1, log.count(QStringLiteral("[CSessionManagement] Get addr from Load Balance")));
    }
}

TEST_F(ManagerTest, InvalidOrForeignRecordsChangeNothing)
{
    rig.makeManager();
    rig.manager->inRecvLoadBalanceInfoSlot(QVariant(42));
    LoadBalanceInfo invalid = rig.recordA();
    invalid.valid = false;
    rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(invalid));
    EXPECT_EQ(0, rig.manager->connectServiceCount());
    EXPECT_EQ(nullptr, rig.manager->getTVCommunicate());
    EXPECT_EQ(1, log.count(QStringLiteral("[CSessionManagement] Failed to convert LoadBalanceInfo parameters")));
    EXPECT_EQ(1, log.count(QStringLiteral("[CSessionManagement] LoadBalanceInfo parameter error")));
    // A change before any record is dropped.
    rig.manager->inQuoteChangeSlot(QVariant::fromValue(rig.recordA()));
    EXPECT_EQ(1, log.count(QStringLiteral("[CSessionManagement] tv not inited, ignore this QuoteChange msg")));
    EXPECT_FALSE(rig.manager->isQuoteChanging());
}

// ---- quote-source change ----

struct QuoteChangeTest : ManagerTest
{
    ChangeRecorder* got = nullptr;
    std::unique_ptr<ChangeRecorder> recorder;

    void SetUp() override
    {
        rig.makeManager();
        ASSERT_TRUE(rig.startUp());
        rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(rig.recordA()));
        ASSERT_EQ(1, rig.manager->connectServiceCount());
        ASSERT_TRUE(waitUntil([&] { return rig.setA.quote.acceptedCount() >= 1; }));
        recorder = std::make_unique<ChangeRecorder>(rig.manager.get());
        got = recorder.get();
    }
    void TearDown() override { recorder.reset(); }

    LoadBalanceInfo candidate(const MarketDataSet& set, int mode) const
    {
        LoadBalanceInfo r = rig.manager->currentRecord();
        r.quotePort = set.quote.port();
        r.klineFastPort = set.klineFast.port();
        r.klineRealtimePort = set.realtime.port();
        r.hisTickerPort = set.history.port();
        r.mode = mode;
        return r;
    }
    bool waitIdle(int ms = 8000)
    {
        return waitUntil([&] { return !rig.manager->isQuoteChanging(); }, ms);
    }
};

TEST_F(QuoteChangeTest, OutcomesByWhatChangedAndWhatPassedItsTest)
{
    DeadPort dead;
    struct Case
    {
        const char* name;
        bool quote, fast, sub, his;  // moved to set B
        bool fastFails;              // k-line query moved to a dead port instead
        QList<int> types;
        QList<int> finished;
        const char* endLine;
        bool modeTaken;
    };
    const Case cases[] = {
        {"all equal", false, false, false, false, false, {}, {},
         "because all connections are equal.", false},
        {"only the history ticks", false, false, false, true, false, {3}, {1}, "receive quote change. all connections", true},
        {"quote and k-line query, query test fails", true, false, false, false, true, {0}, {0},
         "receive quote change. some connections", true},
        {"everything", true, true, true, true, false, {1, 2, 3, 0}, {1}, "receive quote change. all connections", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        got->types.clear();
        got->finished.clear();
        got->modeAtFirstSignal = -1;
        const LoadBalanceInfo before = rig.manager->currentRecord();
        MarketDataThread* feedBefore = rig.manager->getMarketDataThread();
        const int before0 = log.count(QString::fromLatin1(c.endLine));
        const int newMode = (before.mode + 1) % 2;
        LoadBalanceInfo cand = before;
        cand.mode = newMode;
        // Each moved server goes to the set it is not on now.
        const auto other = [](int now, int a, int b) { return now == a ? b : a; };
        if (c.quote)
            cand.quotePort = other(before.quotePort, rig.setA.quote.port(), rig.setB.quote.port());
        if (c.fast)
            cand.klineFastPort = other(before.klineFastPort, rig.setA.klineFast.port(), rig.setB.klineFast.port());
        if (c.fastFails)
            cand.klineFastPort = dead.port;
        if (c.sub)
            cand.klineRealtimePort = other(before.klineRealtimePort, rig.setA.realtime.port(), rig.setB.realtime.port());
        if (c.his)
            cand.hisTickerPort = other(before.hisTickerPort, rig.setA.history.port(), rig.setB.history.port());
        rig.manager->inQuoteChangeSlot(QVariant::fromValue(cand));
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(c.types, got->types);
        EXPECT_EQ(c.finished, got->finished);
        EXPECT_EQ(before0 + 1, log.count(QString::fromLatin1(c.endLine)));
        const LoadBalanceInfo after = rig.manager->currentRecord();
        EXPECT_EQ(c.modeTaken ? newMode : before.mode, after.mode);
        EXPECT_EQ(c.quote ? cand.quotePort : before.quotePort, after.quotePort);
        EXPECT_EQ(c.fast ? cand.klineFastPort : before.klineFastPort, after.klineFastPort);
        EXPECT_EQ(after.quotePort, CSessionInfo::instance()->getServerInfo().quotePort);
        if (!c.types.isEmpty()) {
            // Stored before the first signal: a listener reads the new servers.
            EXPECT_EQ(newMode, got->modeAtFirstSignal);
            EXPECT_EQ(after.quotePort, got->quotePortAtFirstSignal);
        }
        if (c.quote) {
            EXPECT_NE(feedBefore, rig.manager->getMarketDataThread());
            const sandbox::SandboxQuoteFeed& moved = cand.quotePort == rig.setA.quote.port() ? rig.setA.quote : rig.setB.quote;
            // The feed connected once the kernel took the connection; the
            // sandbox's thread accepts it when it is next scheduled.
            EXPECT_TRUE(waitUntil([&] { return moved.acceptedCount() >= 1; }));
        } else {
            EXPECT_EQ(feedBefore, rig.manager->getMarketDataThread());
        }
    }
    // The chart bridge was switched, never replaced.
    EXPECT_EQ(1, rig.bridges.count(QStringLiteral("start")));
    EXPECT_EQ(1, rig.bridges.count(QStringLiteral("switch 1 0 ")));
    EXPECT_EQ(1, rig.bridges.count(QStringLiteral("switch 1 2 ")));
}

TEST_F(QuoteChangeTest, EveryTestFailingSwitchesNothing)
{
    DeadPort dead;
    LoadBalanceInfo cand = rig.manager->currentRecord();
    cand.quotePort = cand.klineFastPort = cand.klineRealtimePort = cand.hisTickerPort = dead.port;
    cand.mode = 1;
    MarketDataThread* feedBefore = rig.manager->getMarketDataThread();
    rig.manager->inQuoteChangeSlot(QVariant::fromValue(cand));
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(got->types.isEmpty());
    EXPECT_TRUE(got->finished.isEmpty());
    EXPECT_EQ(1, log.count(QStringLiteral("because all connections test failed.")));
    EXPECT_EQ(0, rig.manager->currentRecord().mode);
    EXPECT_EQ(feedBefore, rig.manager->getMarketDataThread());
}

TEST_F(QuoteChangeTest, SecondPushDuringAChangeIsDroppedNotQueued)
{
    HangingListener hanging;
    LoadBalanceInfo cand = candidate(rig.setB, 1);
    cand.hisTickerPort = hanging.port;  // keeps the change running
    rig.manager->inQuoteChangeSlot(QVariant::fromValue(cand));
    ASSERT_TRUE(rig.manager->isQuoteChanging());
    rig.manager->inQuoteChangeSlot(QVariant::fromValue(candidate(rig.setA, 0)));
    EXPECT_EQ(1, log.count(QStringLiteral("[CSessionManagement] quote changing now. so ignore this quote change: mode(0)")));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(1, log.count(QStringLiteral("test connect his ticker(ip:127.0.0.1 port:%1) failed.").arg(hanging.port)));
    EXPECT_EQ((QList<int>{1, 2, 0}), got->types);
    EXPECT_EQ(QList<int>{0}, got->finished);
    // The dropped push was never applied.
    EXPECT_EQ(rig.setB.quote.port(), rig.manager->currentRecord().quotePort);
}

TEST_F(QuoteChangeTest, HangingAddressIsBoundedAndTheGuiThreadKeepsRunning)
{
    HangingListener hanging;
    LoadBalanceInfo cand = rig.manager->currentRecord();
    cand.klineFastPort = hanging.port;
    cand.mode = 1;
    // Gaps of the GUI event loop while the test hangs.
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = qMax(longestGap, sinceTick.restart());
    });
    ticker.start(10);
    QElapsedTimer t;
    t.start();
    rig.manager->inQuoteChangeSlot(QVariant::fromValue(cand));
    ASSERT_TRUE(waitIdle(6000));
    EXPECT_GE(t.elapsed(), 1500);
    // Waiting on the GUI thread would stall it for the whole hang (1.5 s and
    // more); a busy machine may pause it for a fraction of that.
    EXPECT_LT(longestGap, 750);
    EXPECT_EQ(1, log.count(QStringLiteral("because some connections test failed.")));
    EXPECT_TRUE(got->types.isEmpty());
}

TEST_F(QuoteChangeTest, OldFeedWhoseDestructionHangsIsAwaitedBoundedly)
{
    recorder.reset();
    rig.dropManager();
    rig.options.feedRetireWaitMs = 400;
    rig.makeManager();
    ASSERT_TRUE(rig.startUp());
    rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(rig.recordA()));
    recorder = std::make_unique<ChangeRecorder>(rig.manager.get());
    got = recorder.get();
    ASSERT_TRUE(waitUntil([&] { return rig.setA.quote.acceptedCount() >= 1; }));

    // The old feed's thread is held busy: its stop waits for the release.
    MarketDataThread* old = rig.manager->getMarketDataThread();
    auto release = std::make_shared<QSemaphore>();
    auto held = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(old, [release, held] {
        held->release();
        release->acquire();
    });
    ASSERT_TRUE(held->tryAcquire(1, 5000));
    LoadBalanceInfo cand = rig.manager->currentRecord();
    cand.quotePort = rig.setB.quote.port();
    cand.mode = 1;
    rig.manager->inQuoteChangeSlot(QVariant::fromValue(cand));
    // The candidate's test connect comes first: a loaded machine took more
    // than 5 s (seen once in fourteen suite runs on two pinned cores).
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(QList<int>{0}, got->types);
    EXPECT_EQ(QList<int>{1}, got->finished);
    EXPECT_EQ(1, log.count(QStringLiteral("old market data session not destroyed within 400 ms")));
    EXPECT_EQ(rig.setB.quote.port(), rig.manager->currentRecord().quotePort);
    // Once released the old feed goes, and the shut-down finds nothing left.
    release->release();
    EXPECT_TRUE(rig.manager->shutDown());
}

TEST_F(QuoteChangeTest, RecordAcceptedDuringAChangeEndsIt)
{
    HangingListener hanging;
    LoadBalanceInfo cand = candidate(rig.setB, 1);
    cand.klineFastPort = hanging.port;
    rig.manager->inQuoteChangeSlot(QVariant::fromValue(cand));
    ASSERT_TRUE(rig.manager->isQuoteChanging());
    LoadBalanceInfo again = rig.recordA();
    rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(again));
    EXPECT_FALSE(rig.manager->isQuoteChanging());
    // Late results change nothing.
    QTest::qWait(2500);
    EXPECT_TRUE(got->types.isEmpty());
    EXPECT_TRUE(got->finished.isEmpty());
    EXPECT_EQ(rig.setA.quote.port(), rig.manager->currentRecord().quotePort);
    // A new change runs normally afterwards.
    rig.manager->inQuoteChangeSlot(QVariant::fromValue(candidate(rig.setB, 1)));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(QList<int>{1}, got->finished);
}

// Type-0 changes while another thread subscribes and unsubscribes symbols it
// never asked for before on the feed in use (as the market data centre does
// for the views), quotes stream on both servers, and a third thread reports
// through the status hook. Each change retires the feed the caller may be in:
// under ASan or valgrind nothing freed is touched, and no call is lost.
TEST_F(QuoteChangeTest, SwapsWhileAnotherThreadSubscribesThroughTheFeedInUse)
{
    rig.setA.quote.setUpdateInterval(5ms);
    rig.setB.quote.setUpdateInterval(5ms);
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    CSessionManagement* m = rig.manager.get();
    MarketDataSession probe;  // a session of no worker: its reports go nowhere
    // Stopped and joined on every way out, a failed assertion included.
    struct Callers
    {
        std::atomic<bool>& stop;
        QThread* threads[2] = {};
        void join()
        {
            stop = true;
            for (QThread*& t : threads) {
                if (t) {
                    t->wait();
                    delete t;
                    t = nullptr;
                }
            }
        }
        ~Callers() { join(); }
    } callers{stop};
    callers.threads[0] = QThread::create([&] {
        for (int i = 0; !stop; ++i) {
            const QString symbol = QStringLiteral("S%1").arg(i);
            m->withMarketDataThread([&](MarketDataThread* f) {
                if (!f)
                    return;
                f->subMarketData(QStringLiteral("00700"));
                f->subMarketData(symbol);
                f->unsubMarketData(symbol);
                f->unsubMarketData(QStringLiteral("00700"));
            });
            ++calls;
            QThread::usleep(200);  // a view's pace, not a spin
        }
    });
    callers.threads[1] = QThread::create([&] {
        for (int i = 0; i < 5000 && !stop; ++i) {
            probe.OnConnected();
            probe.OnDisconnected(0);
        }
    });
    callers.threads[0]->start();
    callers.threads[1]->start();
    for (int i = 0; i < 4; ++i) {
        const MarketDataSet& set = (i % 2 == 0) ? rig.setB : rig.setA;
        LoadBalanceInfo cand = rig.manager->currentRecord();
        cand.quotePort = set.quote.port();
        cand.mode = (i + 1) % 2;
        const int before = calls.load();
        rig.manager->inQuoteChangeSlot(QVariant::fromValue(cand));
        ASSERT_TRUE(waitIdle(20000));
        // The caller keeps getting through, now on the new feed.
        ASSERT_TRUE(waitUntil([&] { return calls.load() > before + 10; }));
    }
    callers.join();
    EXPECT_EQ((QList<int>{0, 0, 0, 0}), got->types);
    // Nothing the caller asked for stays open at the feed in use.
    m->withMarketDataThread([](MarketDataThread* f) {
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->session().subscriptionCounts().isEmpty());
    });
}

// Only the feed in use reports the quote server's state: a candidate that
// fails its test and an old feed closing as it retires stay silent.
TEST_F(QuoteChangeTest, OnlyTheFeedInUseReportsTheServerState)
{
    struct Report
    {
        const QObject* feed;
        bool up;
    };
    struct Reports
    {
        std::mutex mutex;
        QList<Report> all;
        QList<Report> get()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return all;
        }
    };
    // Every feed the manager makes is listened to from its birth.
    auto reports = std::make_shared<Reports>();
    recorder.reset();
    rig.dropManager();
    rig.options.feedFactory = [reports] {
        auto* feed = new MarketDataThread();
        QObject::connect(
            feed, &MarketDataThread::quoteServerStatusChange_signal, feed,
            [reports, feed](bool up) {
                std::lock_guard<std::mutex> lock(reports->mutex);
                reports->all.append({feed, up});
            },
            Qt::DirectConnection);
        return feed;
    };
    rig.makeManager();
    ASSERT_TRUE(rig.startUp());
    rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(rig.recordA()));
    recorder = std::make_unique<ChangeRecorder>(rig.manager.get());
    got = recorder.get();
    MarketDataThread* live = rig.manager->getMarketDataThread();
    ASSERT_TRUE(waitUntil([&] {
        const QList<Report> all = reports->get();
        return !all.isEmpty() && all.last().feed == live && all.last().up;
    }));

    // The candidate's server refuses: its feed goes down, the live one is
    // not reported down for it.
    DeadPort dead;
    LoadBalanceInfo cand = rig.manager->currentRecord();
    cand.quotePort = dead.port;
    rig.manager->inQuoteChangeSlot(QVariant::fromValue(cand));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(1, log.count(QStringLiteral("test connect quote(ip:127.0.0.1 port:%1 mode:0) failed.").arg(dead.port)));
    EXPECT_EQ(live, rig.manager->getMarketDataThread());
    for (const Report& r : reports->get())
        EXPECT_TRUE(r.feed == live && r.up) << "a report not of the live feed's state";

    // A change that passes: the new feed's connect happened under test (not
    // reported), the old feed's close as it retires is not reported either.
    const int before = reports->get().size();
    cand.quotePort = rig.setB.quote.port();
    rig.manager->inQuoteChangeSlot(QVariant::fromValue(cand));
    ASSERT_TRUE(waitIdle());
    MarketDataThread* now = rig.manager->getMarketDataThread();
    ASSERT_NE(live, now);
    EXPECT_EQ(before, reports->get().size());
    // The feed in use going down is reported, on that feed. It counts itself
    // connected before the sandbox's thread has accepted: drop once it has.
    ASSERT_TRUE(waitUntil([&] { return rig.setB.quote.openConnectionCount() == 1; }));
    rig.setB.quote.dropConnections();
    EXPECT_TRUE(waitUntil([&] {
        const QList<Report> all = reports->get();
        return all.size() > before && all.last().feed == now && !all.last().up;
    }));
    rig.manager->shutDown();
}

// ---- shut-down ----

TEST_F(ManagerTest, ShutDownIsOrderedBoundedAndFinal)
{
    HangingListener hanging;
    rig.options.shutDownDeadlineMs = 3000;
    rig.makeManager();
    ASSERT_TRUE(rig.startUp());
    LoadBalanceInfo r = rig.recordA();
    // Gateway and history ticks hang in their connects.
    r.duvPort = hanging.port;
    r.hisTickerPort = hanging.port;
    rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(r));
    // A change hanging in its test is running too.
    LoadBalanceInfo cand = rig.manager->currentRecord();
    cand.klineFastPort = hanging.port;
    rig.manager->inQuoteChangeSlot(QVariant::fromValue(cand));
    ASSERT_TRUE(rig.manager->isQuoteChanging());
    QTest::qWait(200);

    QElapsedTimer t;
    t.start();
    rig.manager->shutDown();
    EXPECT_LT(t.elapsed(), 3000 + 500);
    EXPECT_FALSE(rig.manager->isQuoteChanging());
    EXPECT_EQ(nullptr, rig.manager->getTVCommunicate());
    EXPECT_EQ(nullptr, rig.manager->getMarketDataThread());
    EXPECT_EQ(1, rig.bridges.count(QStringLiteral("shutDown 1")));
    EXPECT_EQ(1, log.count(QStringLiteral("[RuntimeLogger] [CSessionManagement] shutDown thread end")));
    // Second call and later inputs do nothing.
    rig.manager->shutDown();
    rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(rig.recordA()));
    rig.manager->startUp();
    EXPECT_EQ(1, rig.manager->connectServiceCount());
    EXPECT_EQ(1, log.count(QStringLiteral("[RuntimeLogger] [CSessionManagement] shutDown thread begin")));
    EXPECT_EQ(1, rig.bridges.count(QStringLiteral("start")));
}

TEST_F(ManagerTest, OneSlowStageLeavesTheOthersTheirMinimum)
{
    // The chart bridge, stopped first, takes all it is given: every later
    // stage still gets its minimum and ends, within the overall bound.
    rig.options.shutDownDeadlineMs = 10000;
    rig.options.shutDownStageMinimumMs = 900;
    rig.bridges.slowShutDown = true;
    rig.makeManager();
    ASSERT_TRUE(rig.startUp());
    rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(rig.recordA()));
    ASSERT_TRUE(waitUntil([&] { return rig.gateway.peer().acceptedCount() >= 1 && rig.setA.quote.acceptedCount() >= 1; }));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(rig.manager->shutDown());
    EXPECT_LT(t.elapsed(), 10000 + 500);
    // The bridge was given the bound less the later stages' minimums.
    const QStringList events = rig.bridges.all();
    ASSERT_EQ(2, events.size()) << qPrintable(events.join(QLatin1Char('|')));
    const int bridgeWait = events.at(1).section(QLatin1Char(' '), 3).toInt();
    EXPECT_GT(bridgeWait, 10000 - 10 * 900);
    EXPECT_LE(bridgeWait, 10000 - 9 * 900);
    EXPECT_EQ(1, log.count(QStringLiteral("still running after the shut-down deadline")));
    EXPECT_EQ(1, log.count(QStringLiteral("chartbridge still running")));
}

TEST_F(ManagerTest, NewKlineAddressesReplaceTheBridgeWithoutWaitingAndExitWaitsItsDeadline)
{
    rig.makeManager();
    ASSERT_TRUE(rig.startUp());
    QSignalSpy replaced(rig.manager.get(), &CSessionManagement::chartBridgeReplaced);
    rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(rig.recordA()));
    LoadBalanceInfo moved = rig.recordA();
    moved.klineFastPort = rig.setB.klineFast.port();
    rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(moved));
    // The chart pages hear of each new bridge, once it is the current one.
    ASSERT_EQ(2, replaced.count());
    EXPECT_EQ(rig.manager->getTVCommunicate(), replaced.at(1).at(0).value<IChartBridge*>());
    EXPECT_NE(replaced.at(0).at(0).value<IChartBridge*>(), replaced.at(1).at(0).value<IChartBridge*>());
    // Same addresses again: kept.
    rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(moved));
    EXPECT_EQ(2, replaced.count());
    EXPECT_TRUE(rig.manager->shutDown());
    const QStringList events = rig.bridges.all();
    ASSERT_EQ(4, events.size()) << qPrintable(events.join(QLatin1Char('|')));
    EXPECT_EQ(QStringLiteral("start 1"), events.at(0));
    EXPECT_EQ(QStringLiteral("shutDown 1 wait 0"), events.at(1));
    EXPECT_EQ(QStringLiteral("start 2"), events.at(2));
    EXPECT_TRUE(events.at(3).startsWith(QStringLiteral("shutDown 2 wait ")));
    EXPECT_GT(events.at(3).section(QLatin1Char(' '), 3).toInt(), 0);
}

TEST_F(ManagerTest, WithoutABridgeFactoryTheRestRuns)
{
    CSessionManagement::setChartBridgeFactory(nullptr);
    rig.makeManager();
    ASSERT_TRUE(rig.startUp());
    rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(rig.recordA()));
    EXPECT_EQ(nullptr, rig.manager->getTVCommunicate());
    EXPECT_EQ(1, log.count(QStringLiteral("no chart bridge factory registered")));
    EXPECT_TRUE(waitUntil([&] { return rig.setA.quote.acceptedCount() >= 1; }));
    EXPECT_TRUE(waitUntil([&] { return rig.gateway.peer().acceptedCount() >= 1; }));
    EXPECT_TRUE(rig.manager->shutDown());
}

} // namespace

namespace {

// The longest gap between ticks of a 10 ms timer on the GUI thread.
struct GapMeter
{
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer timer;
    GapMeter()
    {
        sinceTick.start();
        QObject::connect(&timer, &QTimer::timeout, [this] { longest = qMax(longest, sinceTick.restart()); });
        timer.start(10);
    }
};

} // namespace

TEST(SessionManagerUnreachable, ADownGatewayBlocksNobodyAndIsUsedOnceItAppears)
{
    struct Case
    {
        const char* name;
        bool hanging;  // connects hang instead of being refused
    };
    for (const Case c : {Case{"refused, then listening", false}, Case{"hanging", true}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ManagerRig rig;
        rig.options.shutDownDeadlineMs = 4000;
        std::unique_ptr<HangingListener> hanging;
        // Held until the late gateway listens on its port: a port freed and
        // reused seconds later is taken by other suites on a busy machine.
        std::unique_ptr<DeadPort> refused;
        uint16_t port = 0;
        if (c.hanging) {
            hanging = std::make_unique<HangingListener>();
            port = hanging->port;
        } else {
            refused = std::make_unique<DeadPort>(true);
            port = refused->port;
        }
        rig.makeManager();
        ASSERT_TRUE(rig.startUp());
        LoadBalanceInfo r = rig.recordA();
        r.duvPort = port;
        QElapsedTimer t;
        t.start();
        rig.manager->inRecvLoadBalanceInfoSlot(QVariant::fromValue(r));
        // The others work meanwhile.
        EXPECT_TRUE(waitUntil([&] { return rig.setA.quote.acceptedCount() >= 1; }));
        EXPECT_TRUE(waitUntil([&] { return rig.setA.history.connectionCount() >= 1; }));
        // Measured from here: the quote feed's own connect runs on this
        // thread and takes its time; the gateway's retries must not.
        GapMeter gaps;
        if (!c.hanging) {
            // The gateway appears; its session's own retry (3 s after the
            // failure) finds it, with no restart of anything.
            sandbox::SandboxGateway late;
            QTest::qWait(300);
            ASSERT_TRUE(late.start(port));
            EXPECT_TRUE(waitUntil([&] { return late.peer().acceptedCount() >= 1; }, 8000));
            EXPECT_GE(t.elapsed(), 2500);
            EXPECT_EQ(1, log.count(QStringLiteral("Reconnect to DUV for the 1th time")));
            EXPECT_EQ(1, rig.manager->connectServiceCount());
            // The close sequence may wait; the road up to it may not. A retry
            // waiting on the GUI thread would stall it for seconds; a busy
            // machine may pause it for a fraction of that.
            gaps.timer.stop();
            EXPECT_LT(gaps.longest, 750);
            QElapsedTimer s;
            s.start();
            EXPECT_TRUE(rig.manager->shutDown());
            EXPECT_LT(s.elapsed(), rig.options.shutDownDeadlineMs);
        } else {
            QTest::qWait(1000);
            gaps.timer.stop();
            EXPECT_LT(gaps.longest, 750);  // a connect waited on here would stall for its whole time-out
            QElapsedTimer s;
            s.start();
            rig.manager->shutDown();
            EXPECT_LT(s.elapsed(), rig.options.shutDownDeadlineMs + 500);
        }
    }
}
