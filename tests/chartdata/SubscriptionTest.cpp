// Pushed bars through the real subscription client and socket monitor from
// the sandbox real-time k-line publisher: a type-2 switch to a second
// publisher, and the link rebuilt after the publisher was killed and
// started again on its port.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

#include "ChartTestSupport.h"
#include "LogCapture.h"
#include "SandboxKline.h"
#include "SandboxKlineRealtime.h"
#include "SandboxTickPublisher.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "TradingViewInterface.h"

namespace {

sandbox::SandboxBar pushed(const std::string& symbol, const char* time, double close)
{
    sandbox::SandboxBar b;
    b.symbol = symbol;
    b.tradeTime = time;
    b.open = b.high = b.low = b.close = close;
    b.volume = 5;
    return b;
}

TEST(ChartSubscriptions, SwitchToASecondPublisherAndRebuildAfterABreak)
{
    LogCapture log;
    sandbox::SandboxTickPublisher first;
    sandbox::SandboxTickPublisher second;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    sandbox::SandboxKlineRealtime firstBars(first);
    sandbox::SandboxKlineRealtime secondBars(second);
    LoadBalanceInfo info;
    info.klineRealtimeIp = QStringLiteral("127.0.0.1");
    info.klineRealtimePort = first.port();
    CSessionInfo::instance()->setServerInfo(info);
    QDateTime now = QDateTime::currentDateTime();
    {
        TradingViewInterface provider;
        provider.setClock([&] { return now; });
        provider.init();
        QSignalSpy reconnected(&provider, &TradingViewInterface::subApiReconnectedSignal);
        ASSERT_TRUE(testsupport::waitUntil([&] { return provider.subConnected(); }, 10000));
        provider.saveTradeDataItem(makeItem(QStringLiteral("HSIZ6")));
        provider.subSymbol(QStringLiteral("HSIZ6"), QStringLiteral("v1"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return first.subscriptionCount("HSIZ6_1") == 1; }, 10000));
        firstBars.publishBars("HSIZ6", 1, {pushed("HSIZ6", "2021-03-03 10:00:00", 1.5)});
        ASSERT_TRUE(testsupport::waitUntil([&] { return provider.cacheEntry("1", "HSIZ6").bars.size() == 1; }));
        EXPECT_EQ(provider.cacheEntry("1", "HSIZ6").bars.last().close, 1.5);

        // Type-2 switch: a new client and monitor pair on its own endpoint;
        // the quiet symbol is subscribed again by the re-subscription tick.
        const QString oldEndpoint = provider.monitorEndpoint();
        provider.switchSubConnection(QStringLiteral("127.0.0.1"), second.port());
        EXPECT_NE(provider.monitorEndpoint(), oldEndpoint);
        // Quiet for 60 s without moving the clock: the new link's connect
        // notice then comes within 3 s of the last one and changes nothing.
        const auto quiet = [&] {
            provider.setSymbolActiveTime(QStringLiteral("HSIZ6"), static_cast<quint32>(now.toSecsSinceEpoch()) - 60);
        };
        quiet();
        provider.onResubSymbolSlot();
        ASSERT_TRUE(testsupport::waitUntil([&] { return second.subscriptionCount("HSIZ6_1") == 1; }, 10000));
        secondBars.publishBars("HSIZ6", 1, {pushed("HSIZ6", "2021-03-03 10:01:00", 2.5)});
        ASSERT_TRUE(testsupport::waitUntil([&] { return provider.cacheEntry("1", "HSIZ6").bars.size() == 2; }));
        EXPECT_EQ(provider.cacheEntry("1", "HSIZ6").bars.last().close, 2.5);
        EXPECT_EQ(reconnected.count(), 0);

        // The publisher dies and comes back on its port 10 s later: the link
        // reconnects, the cache is emptied and the pages are told.
        second.stop();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !provider.subConnected(); }, 10000));
        now = now.addSecs(10);
        ASSERT_TRUE(second.restart());
        ASSERT_TRUE(testsupport::waitUntil([&] { return reconnected.count() == 1; }, 15000));
        EXPECT_TRUE(provider.cacheEntry("1", "HSIZ6").bars.isEmpty());
        // The reconnected socket repeats every topic it holds by itself, no
        // tick needed: bars flow again. The publisher counts every
        // subscription message, so the count is read as a level, not an
        // exact number of sends.
        ASSERT_TRUE(testsupport::waitUntil([&] { return second.subscriptionCount("HSIZ6_1") >= 1; }, 10000));
        const int restored = second.subscriptionCount("HSIZ6_1");
        secondBars.publishBars("HSIZ6", 1, {pushed("HSIZ6", "2021-03-03 10:02:00", 3.5)});
        ASSERT_TRUE(testsupport::waitUntil([&] { return provider.cacheEntry("1", "HSIZ6").bars.size() == 1; }));
        // Quiet for 60 s, the next tick subscribes once more on top of that.
        quiet();
        provider.onResubSymbolSlot();
        ASSERT_TRUE(testsupport::waitUntil([&] { return second.subscriptionCount("HSIZ6_1") == restored + 1; }, 10000));
        secondBars.publishBars("HSIZ6", 1, {pushed("HSIZ6", "2021-03-03 10:03:00", 4.5)});
        ASSERT_TRUE(testsupport::waitUntil([&] { return provider.cacheEntry("1", "HSIZ6").bars.size() == 2; }));
    }
    CSessionInfo::instance()->reset();
}

TEST(ChartSubscriptions, CheckTimerRebuildsTheLinkOnlyAfterAMinuteWithoutRetryNotices)
{
    LogCapture log;
    sandbox::SandboxTickPublisher publisher;
    ASSERT_TRUE(publisher.start());
    LoadBalanceInfo info;
    info.klineRealtimeIp = QStringLiteral("127.0.0.1");
    info.klineRealtimePort = publisher.port();
    CSessionInfo::instance()->setServerInfo(info);
    QDateTime now = QDateTime::currentDateTime();
    {
        TradingViewInterface provider;
        provider.setClock([&] { return now; });
        provider.init();
        QSignalSpy reconnected(&provider, &TradingViewInterface::subApiReconnectedSignal);
        ASSERT_TRUE(testsupport::waitUntil([&] { return provider.subConnected(); }, 10000));
        const QString rebuild = QStringLiteral("onCheckSubSessionTimer close the old connect");
        publisher.stop();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !provider.subConnected(); }, 10000));
        // Retry notices (stamped with the pinned clock) keep the link to
        // ZeroMQ's own reconnection.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return log.count(QStringLiteral("event ZMQ_EVENT_CONNECT_RETRIED")) >= 1; }, 10000));
        now = now.addSecs(60);
        provider.onCheckSubSessionTimer();
        EXPECT_EQ(log.count(rebuild), 0);
        // A minute and a second without a notice handled: rebuilt, once.
        now = now.addSecs(1);
        provider.onCheckSubSessionTimer();
        EXPECT_TRUE(testsupport::waitUntil([&] { return log.count(rebuild) == 1; }));
        ASSERT_TRUE(publisher.restart());
        ASSERT_TRUE(testsupport::waitUntil([&] { return provider.subConnected(); }, 15000));
        EXPECT_TRUE(testsupport::waitUntil([&] { return reconnected.count() == 1; }));
        provider.onCheckSubSessionTimer();
        EXPECT_EQ(log.count(rebuild), 1);
    }
    CSessionInfo::instance()->reset();
}

// A publisher that accepts the connection and never speaks: the
// subscriptions wait unsent in the socket. The provider's teardown closes
// the socket and terminates its context without waiting for that peer (the
// subscription socket lingered a second, one without its own linger for
// good).
TEST(ChartSubscriptions, TeardownDoesNotWaitForAPeerThatNeverAnswers)
{
    LogCapture log;
    uint16_t port = 0;
    const int mute = testsupport::boundLoopbackSocket(port);
    ASSERT_GE(mute, 0);
    ASSERT_EQ(::listen(mute, 4), 0);
    LoadBalanceInfo info;
    info.klineRealtimeIp = QStringLiteral("127.0.0.1");
    info.klineRealtimePort = port;
    CSessionInfo::instance()->setServerInfo(info);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto provider = std::make_unique<TradingViewInterface>();
        provider->init();
        provider->saveTradeDataItem(makeItem(QStringLiteral("HSIZ6")));
        provider->subSymbol(QStringLiteral("HSIZ6"), QStringLiteral("v1"));
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return log.allText().count(QStringLiteral("sub_kline result:ok")) >= 7 * (round + 1);
        }));
        QElapsedTimer timer;
        timer.start();
        provider.reset();
        EXPECT_LT(timer.elapsed(), 900);
    }
    ::close(mute);
    CSessionInfo::instance()->reset();
}

} // namespace
