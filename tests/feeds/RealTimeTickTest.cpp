// The real-time tick session against the sandbox publisher (XPUB) on
// 127.0.0.1, through the tick facade. The publisher records every
// subscription message, so the tests check what reached the wire.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>

#include "FeedsTestSupport.h"
#include "SandboxTickPublisher.h"
#include "SubTickSession.h"
#include "TestSupport.h"
#include "TickCodec.h"
#include "TickDataSession.h"

using sandbox::SandboxTick;
using sandbox::SandboxTickPublisher;
using testsupport::waitUntil;

namespace {

std::string topicOf(const QString& symbol)
{
    return sandbox::tickTopic(symbol.toStdString());
}

SandboxTick tickOf(int seq, double price, int type = 32)
{
    SandboxTick t;
    t.seq = seq;
    t.price = price;
    t.volume = 2;
    t.baDir = 0;
    t.type = type;
    t.strTime = "11:22:33";
    return t;
}

// What one topic saw at the publisher: "+" per subscribe, "-" per unsubscribe.
std::string trail(const SandboxTickPublisher& pub, const std::string& topic)
{
    std::string out;
    for (const auto& e : pub.subscriptionEvents()) {
        if (e.topic == topic)
            out += e.subscribe ? '+' : '-';
    }
    return out;
}

class RealTimeTicks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pub.start());
        ticks = std::make_unique<CTickDataSession>();
        got = std::make_unique<TickRecorder>(ticks.get());
    }
    void TearDown() override
    {
        got.reset();
        ticks.reset();
        pub.stop();
    }
    void startAndConnect()
    {
        ticks->startUp();
        ticks->connectSubServer(QStringLiteral("127.0.0.1"), pub.port());
    }
    // Every request queued so far has been applied: a marker subscription
    // comes after all queued subscriptions, and its unsubscription after all
    // queued unsubscriptions.
    void drainQueues(SandboxTickPublisher& at)
    {
        const QString marker = QStringLiteral("MARK%1").arg(++m_marker);
        const std::string topic = topicOf(marker);
        ticks->subRealTicker(marker);
        ASSERT_TRUE(waitUntil([&] { return trail(at, topic) == "+"; })) << topic;
        ticks->unsubRealTicker(marker);
        ASSERT_TRUE(waitUntil([&] { return trail(at, topic) == "+-"; })) << topic;
    }
    // Publishes one tick of the symbol until it arrives (a subscription
    // reaches the publisher shortly after the socket connects).
    bool deliver(const QString& symbol, int seq)
    {
        const int before = got->ticksOf(symbol).size();
        for (int attempt = 0; attempt < 50; ++attempt) {
            pub.publishTick(symbol.toStdString(), tickOf(seq, 10.0));
            if (got->waitTicksOf(symbol, before + 1, 100))
                return true;
        }
        return false;
    }

    LogCapture log{5};
    SandboxTickPublisher pub;
    ManualClock clock;  // outlives the session that may read it
    std::unique_ptr<CTickDataSession> ticks;
    std::unique_ptr<TickRecorder> got;
    int m_marker = 0;
};

TEST_F(RealTimeTicks, SubscribersOfOneSymbolShareOneSubscription)
{
    startAndConnect();
    struct Row
    {
        const char* symbol;
        int subs, unsubs;
        const char* trail;   // at the publisher
        bool receives;
    };
    const Row rows[] = {
        {"ONE", 1, 0, "+", true},
        {"TWO", 2, 0, "+", true},
        {"TWOLESSONE", 2, 1, "+", true},
        {"TWOLESSTWO", 2, 2, "+-", false},
        {"NEVER", 0, 1, "", false},
    };
    for (const Row& row : rows) {
        for (int i = 0; i < row.subs; ++i)
            ticks->subRealTicker(QString::fromLatin1(row.symbol));
    }
    ticks->subRealTicker(QString());  // ignored
    drainQueues(pub);
    for (const Row& row : rows) {
        for (int i = 0; i < row.unsubs; ++i)
            ticks->unsubRealTicker(QString::fromLatin1(row.symbol));
    }
    ticks->unsubRealTicker(QString());
    drainQueues(pub);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.symbol);
        EXPECT_EQ(trail(pub, topicOf(QString::fromLatin1(row.symbol))), row.trail);
        pub.publishTick(row.symbol, tickOf(1, 1.0));
    }
    // A tick of a subscribed symbol published last: when it is in, every
    // earlier one that was going to arrive has arrived.
    pub.publishTick("ONE", tickOf(2, 1.0));
    ASSERT_TRUE(waitUntil([&] {
        const auto one = got->ticksOf(QStringLiteral("ONE"));
        return !one.isEmpty() && one.last().sequence == 2;
    }));
    for (const Row& row : rows)
        EXPECT_EQ(!got->ticksOf(QString::fromLatin1(row.symbol)).isEmpty(), row.receives) << row.symbol;
    EXPECT_EQ(trail(pub, "Tick__0"), "");
}

TEST_F(RealTimeTicks, UnsubscriptionCancelsItsQueuedSubscription)
{
    startAndConnect();
    // A view switches symbol while other views' subscriptions still wait:
    // its unsubscription must not be lost behind them.
    ticks->subRealTicker(QStringLiteral("VIEW1"));
    ticks->subRealTicker(QStringLiteral("VIEW2"));
    ticks->subRealTicker(QStringLiteral("VIEW3"));
    ticks->subRealTicker(QStringLiteral("OLDSYM"));
    ticks->unsubRealTicker(QStringLiteral("OLDSYM"));
    ticks->subRealTicker(QStringLiteral("NEWSYM"));
    drainQueues(pub);
    for (const char* s : {"VIEW1", "VIEW2", "VIEW3", "NEWSYM"})
        EXPECT_EQ(pub.subscriptionCount(topicOf(QString::fromLatin1(s))), 1) << s;
    EXPECT_EQ(pub.subscriptionCount(topicOf(QStringLiteral("OLDSYM"))), 0);
}

TEST(TickTopics, SymbolOfTopic)
{
    struct Row
    {
        const char* topic;
        const char* symbol;
    };
    const Row rows[] = {
        {"Tick_ABC1_0", "ABC1"},
        {"Tick_AB_C1_0", "AB_C1"},        // a symbol with "_" stays whole
        {"Tick_HSI_Z6_W_0", "HSI_Z6_W"},
        {"Tick__0", ""},
        {"Tick_X_05", "X"},               // other shapes: the second field
        {"Quote_X_Y", "X"},
        {"Tick_0", ""},                   // two fields or fewer: empty
        {"Tick", ""},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TickCodec::symbolOfTopic(QByteArray(row.topic)), QString::fromLatin1(row.symbol)) << row.topic;
    EXPECT_EQ(TickCodec::topicOfSymbol(QStringLiteral("AB_C1")), QByteArray("Tick_AB_C1_0"));
}

TEST_F(RealTimeTicks, SymbolWithUnderscoreReachesItsOwnViews)
{
    startAndConnect();
    ticks->subRealTicker(QStringLiteral("AB_C1"));
    ASSERT_TRUE(deliver(QStringLiteral("AB_C1"), 7));
    EXPECT_EQ(got->tickSymbols.last(), QStringLiteral("AB_C1"));
    EXPECT_TRUE(got->ticksOf(QStringLiteral("AB")).isEmpty());
}

TEST_F(RealTimeTicks, MalformedMessagesAreDroppedWholeAndTheNextTickIsIntact)
{
    startAndConnect();
    ticks->subRealTicker(QStringLiteral("MALF"));
    ASSERT_TRUE(deliver(QStringLiteral("MALF"), 1));
    const std::string topic = topicOf(QStringLiteral("MALF"));
    const std::string good = sandbox::serializeTick(tickOf(2, 1.0));
    pub.publishRaw({topic});                               // one part
    pub.publishRaw({topic, good, good});                   // three parts
    pub.publishRaw({topic, std::string("\x0a\x7f", 2)});   // a body that does not decode
    SandboxTick last = tickOf(77, 12.5, 66);
    last.baDir = 1;
    last.volume = 1500;
    pub.publishTick("MALF", last);
    ASSERT_TRUE(waitUntil([&] { return got->ticksOf(QStringLiteral("MALF")).last().sequence == 77; }));

    const market_quote::TradeTickerItem item = got->ticksOf(QStringLiteral("MALF")).last();
    EXPECT_EQ(item.sequence, 77);
    EXPECT_DOUBLE_EQ(item.price, 12.5);
    EXPECT_DOUBLE_EQ(item.volume, 1500.0);
    EXPECT_EQ(item.tradeSide, 1);
    EXPECT_EQ(item.tickType, 0);  // the real-time type is not shown
    EXPECT_EQ(item.timeText, QStringLiteral("11:22:33"));
    // Nothing of the malformed messages came through (only the first
    // deliveries, seq 1, and the last tick).
    const auto malf = got->ticksOf(QStringLiteral("MALF"));
    for (qsizetype i = 0; i + 1 < malf.size(); ++i)
        EXPECT_EQ(malf.at(i).sequence, 1);
    EXPECT_EQ(log.count(QStringLiteral("[CSubTickSession] drop message of 1 part: topic(Tick_MALF_0)")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CSubTickSession] drop message of 3 parts: topic(Tick_MALF_0)")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CSubTickSession] drop tick of Tick_MALF_0: data does not decode")), 1);
}

TEST_F(RealTimeTicks, TicksResumeAfterThePublisherRestarts)
{
    startAndConnect();
    ticks->subRealTicker(QStringLiteral("RESTART"));
    ASSERT_TRUE(deliver(QStringLiteral("RESTART"), 1));
    ASSERT_TRUE(pub.restart());
    // The subscriber connects again and repeats its subscription by itself.
    ASSERT_TRUE(waitUntil([&] { return pub.subscriptionCount(topicOf(QStringLiteral("RESTART"))) == 1; }));
    EXPECT_TRUE(deliver(QStringLiteral("RESTART"), 2));
}

TEST_F(RealTimeTicks, NewServerAddressKeepsTheSubscriptions)
{
    startAndConnect();
    ticks->subRealTicker(QStringLiteral("MOVE"));
    ticks->subRealTicker(QStringLiteral("MOVE"));
    ticks->subRealTicker(QStringLiteral("STAY"));
    ASSERT_TRUE(deliver(QStringLiteral("MOVE"), 1));

    SandboxTickPublisher second;
    ASSERT_TRUE(second.start());
    ticks->connectSubServer(QStringLiteral("127.0.0.1"), second.port());
    // Held topics are subscribed again on the new connection, once each.
    ASSERT_TRUE(waitUntil([&] {
        return trail(second, topicOf(QStringLiteral("MOVE"))) == "+" && trail(second, topicOf(QStringLiteral("STAY"))) == "+";
    }));
    const int before = got->ticksOf(QStringLiteral("MOVE")).size();
    second.publishTick("MOVE", tickOf(2, 10.0));
    ASSERT_TRUE(got->waitTicksOf(QStringLiteral("MOVE"), before + 1));

    // The counts came along: two unsubscriptions end the topic, not one.
    ticks->unsubRealTicker(QStringLiteral("MOVE"));
    drainQueues(second);
    EXPECT_EQ(trail(second, topicOf(QStringLiteral("MOVE"))), "+");
    ticks->unsubRealTicker(QStringLiteral("MOVE"));
    drainQueues(second);
    EXPECT_EQ(trail(second, topicOf(QStringLiteral("MOVE"))), "+-");
    got.reset();
    ticks.reset();
    second.stop();
}

// A stop that times out leaves the loop running: every later stop must say
// so until the loop has ended, or the owner deletes a running thread.
TEST_F(RealTimeTicks, StopAfterATimedOutStopReportsTheLoopStillRunning)
{
    CSubTickSession* sub = ticks->subTickSession();
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // Keeps the loop inside its tick's signal, on the session's thread.
    QObject::connect(
        sub, &CSubTickSession::updateRealTickerSignal, sub,
        [&](QString, QVariant) {
            held = true;
            while (!release.load())
                QThread::msleep(1);
        },
        Qt::DirectConnection);
    startAndConnect();
    ticks->subRealTicker(QStringLiteral("HOLD"));
    ASSERT_TRUE(waitUntil([&] {
        pub.publishTick("HOLD", tickOf(1, 10.0));
        return held.load();
    }));
    EXPECT_FALSE(sub->shutDown(0));
    EXPECT_FALSE(sub->shutDown(0));
    release = true;
    EXPECT_TRUE(sub->shutDown());
    EXPECT_TRUE(sub->shutDown());
    EXPECT_EQ(log.count(QStringLiteral("[CSubTickSession] CSubTickSession thread did not end within 0 ms")), 2);
    EXPECT_EQ(log.count(QStringLiteral("[CSubTickSession] Stop CSubTickSession thread")), 1);
}

TEST_F(RealTimeTicks, QuietCheckOnlyLogsSymbolsSilentForMoreThanFiveMinutes)
{
    ticks->subTickSession()->setClock(clock.function());
    startAndConnect();
    ticks->subRealTicker(QStringLiteral("QUIET1"));
    ticks->subRealTicker(QStringLiteral("QUIET2"));
    ASSERT_TRUE(deliver(QStringLiteral("QUIET1"), 1));
    ASSERT_TRUE(deliver(QStringLiteral("QUIET2"), 1));
    const QString line1 = QStringLiteral("[CSubTickSession] repeat Sub symbol(QUIET1)");
    const QString line2 = QStringLiteral("[CSubTickSession] repeat Sub symbol(QUIET2)");

    struct Step
    {
        qint64 secs;          // clock after the base
        bool checks;          // more than 150 s after the last check
        int quiet1, quiet2;   // lines so far
        bool tickQuiet2;      // a QUIET2 tick arrives after this step
    };
    const Step steps[] = {
        {151, true, 0, 0, true},    // both 151 s old: nothing
        {302, true, 1, 0, false},   // QUIET1 302 s old; QUIET2 ticked at 151
        {400, false, 1, 0, false},  // 98 s after the last check: no check
        {453, true, 1, 1, false},   // QUIET1's clock restarted at 302; QUIET2 302 s old
        {605, true, 2, 1, false},   // QUIET1 silent for another 303 s
    };
    qint64 lastCheck = clock.base().toMSecsSinceEpoch();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.secs);
        clock.setSecondsAfterBase(step.secs);
        if (step.checks) {
            lastCheck = clock.now().toMSecsSinceEpoch();
            ASSERT_TRUE(waitUntil([&] { return ticks->subTickSession()->lastQuietCheckMs() == lastCheck; }));
        } else {
            // Idle polls come every 100 ms; a few of them pass without a check.
            waitUntil([] { return false; }, 350);
            EXPECT_NE(ticks->subTickSession()->lastQuietCheckMs(), clock.now().toMSecsSinceEpoch());
        }
        EXPECT_EQ(log.count(line1), step.quiet1);
        EXPECT_EQ(log.count(line2), step.quiet2);
        if (step.tickQuiet2)
            ASSERT_TRUE(deliver(QStringLiteral("QUIET2"), 2));
    }
    EXPECT_EQ(trail(pub, topicOf(QStringLiteral("QUIET1"))), "+");  // no subscription changed
}

} // namespace

TEST_F(RealTimeTicks, ScriptedRestartSendsTwoTicksOutOfOrderThenStartsOverAtOne)
{
    pub.setBasePrices({{"HSImain", 24158}});
    pub.setWalkInterval(20);
    startAndConnect();
    const QString symbol = QStringLiteral("HSImain");
    ticks->subRealTicker(symbol);
    ASSERT_TRUE(got->waitTicksOf(symbol, 2));
    pub.scriptOutOfOrderAndRestart("HSImain");
    auto seqs = [&] {
        QList<qint64> out;
        for (const market_quote::TradeTickerItem& t : got->ticksOf(symbol))
            out.append(t.sequence);
        return out;
    };
    ASSERT_TRUE(waitUntil([&] { return seqs().contains(2); }));
    const QList<qint64> all = seqs();
    const int one = int(all.indexOf(1));
    ASSERT_GE(one, 3);
    // The walk carried on after the history's 2,000 ticks; then n+2, n+1, 1, 2.
    const qint64 n = all.at(one - 3);
    EXPECT_GT(n, 2000);
    EXPECT_EQ(all.mid(one - 2, 4), (QList<qint64>{n + 2, n + 1, 1, 2}));
    EXPECT_NEAR(got->ticksOf(symbol).at(one).price, 24158, 50);
    ticks->unsubRealTicker(symbol);
}
