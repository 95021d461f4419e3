// The snapshot store's subscription bookkeeping on an injected clock: what
// reaches the feed (subscribe / unsubscribe calls) and the log lines.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "MarketDataManage.h"

namespace {

struct Fixture
{
    QStringList calls; // "+topic" / "-topic"
    quint32 now = 1000000;
    bool feedTakes = true;  // false: the feed did not take a subscription
    MarketDataManage store{[this](const QString& t) {
                               calls << QStringLiteral("+") + t;
                               return feedTakes;
                           },
                           [this](const QString& t) { calls << QStringLiteral("-") + t; }};
    Fixture() { store.setClock([this] { return now; }); }
    QStringList take()
    {
        QStringList out = calls;
        calls.clear();
        return out;
    }
};

std::shared_ptr<market_quote::BaseQuotData> quote(double price)
{
    auto q = std::make_shared<market_quote::BaseQuotData>();
    q->lastPrice = price;
    return q;
}

} // namespace

TEST(SnapshotStore, ReadsSubscribeAndIdleSymbolsLeave)
{
    LogCapture log;
    Fixture f;
    // First read: null, subscribed; a second read before data subscribes nothing.
    EXPECT_EQ(f.store.getBaseQuotData(QStringLiteral("00700")), nullptr);
    EXPECT_EQ(f.store.getMarketData(QStringLiteral("00700")), nullptr);
    EXPECT_EQ(f.take(), QStringList{QStringLiteral("+00700")});
    EXPECT_EQ(log.count("[MarketDataManage] sub signal:00700, left sub signal count=1", "center"), 1);

    f.store.updateBaseQuotData(QStringLiteral("00700"), quote(320.2));
    f.store.getBaseQuotData(QStringLiteral("00005")); // subscribed, never read again
    f.take();

    struct Step
    {
        quint32 advance;       // seconds since the previous step
        bool readFirst;        // 00700 read before the timer runs
        QStringList keep;
        QStringList expected;  // feed calls of the timer run
    } steps[] = {
        {300, true, {}, {}},                                     // 00005 exactly 300 s old: kept
        {1, false, {}, {QStringLiteral("-00005")}},              // 301 s: gone
        {301, false, {QStringLiteral("00700")}, {}},             // idle but kept by the trade ticker list
        {60, false, {}, {QStringLiteral("-00700")}},             // list no longer holds it
    };
    for (const Step& s : steps) {
        f.now += s.advance;
        if (s.readFirst)
            ASSERT_NE(f.store.getBaseQuotData(QStringLiteral("00700")), nullptr);
        f.take();
        f.store.unsubInativitySymbol(s.keep);
        EXPECT_EQ(f.take(), s.expected);
    }
    EXPECT_EQ(log.count("[MarketDataManage] unsub signal:00005, left sub signal count=1", "center"), 1);
    EXPECT_EQ(log.count("[MarketDataManage] unsub signal:00700, left sub signal count=0", "center"), 1);

    // After the unsubscribe the old snapshot comes back at once and the
    // symbol is subscribed again in the same call.
    const market_quote::BaseQuotData* old = f.store.getBaseQuotData(QStringLiteral("00700"));
    ASSERT_NE(old, nullptr);
    EXPECT_DOUBLE_EQ(old->lastPrice, 320.2);
    EXPECT_EQ(f.take(), QStringList{QStringLiteral("+00700")});

    // The clock went back: the stamp lies in the future, the age wraps and
    // the entry counts as stale.
    f.now -= 10;
    f.store.unsubInativitySymbol({});
    EXPECT_EQ(f.take(), QStringList{QStringLiteral("-00700")});
}

TEST(SnapshotStore, DepthTopicsPendingAndResubscribed)
{
    LogCapture log;
    Fixture f;
    EXPECT_EQ(f.store.getOrderDepthData(QStringLiteral("HSIZ6")), nullptr);
    EXPECT_EQ(f.store.getOrderDepthData(QStringLiteral("HSIZ6")), nullptr); // pending
    EXPECT_EQ(f.take(), QStringList{QStringLiteral("+ORDDP_HSIZ6")});
    EXPECT_EQ(log.count("[MarketDataManage] sub order depth signal:HSIZ6, left sub order depth signal count=1", "center"), 1);

    auto depth = std::make_shared<market_quote::OrderDepthData>();
    depth->bids.append({24150, 3});
    f.store.updateOrderDepthData(QStringLiteral("HSIZ6"), depth);
    ASSERT_NE(f.store.getOrderDepthData(QStringLiteral("HSIZ6")), nullptr);
    EXPECT_TRUE(f.take().isEmpty());

    f.now += 301;
    // The keep list does not hold depth topics.
    f.store.unsubInativitySymbol({QStringLiteral("HSIZ6")});
    EXPECT_EQ(f.take(), QStringList{QStringLiteral("-ORDDP_HSIZ6")});
    EXPECT_EQ(log.count("[MarketDataManage] unsub order depth signal:ORDDP_HSIZ6, left sub order depth signal count=0",
                        "center"),
              1);
    const market_quote::OrderDepthData* again = f.store.getOrderDepthData(QStringLiteral("HSIZ6"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->bids.size(), 1);
    EXPECT_EQ(f.take(), QStringList{QStringLiteral("+ORDDP_HSIZ6")});
}

TEST(SnapshotStore, TradeListKeepsTheNewestFifty)
{
    Fixture f;
    for (int i = 1; i <= 51; ++i) {
        market_quote::TradeTickerItem t;
        t.sequence = 1000000 + i;
        f.store.updateMarketData(QStringLiteral("00700"), t);
    }
    const MarketDataManage::TradeList* list = f.store.getMarketData(QStringLiteral("00700"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 50);
    EXPECT_EQ(list->first()->sequence, 1000051);
    EXPECT_EQ(list->last()->sequence, 1000002);

    // clearData forgets subscriptions: the next read subscribes again.
    f.take();
    f.store.clearData();
    EXPECT_EQ(f.store.getMarketData(QStringLiteral("00700")), nullptr);
    EXPECT_EQ(f.take(), QStringList{QStringLiteral("+00700")});
}

TEST(SnapshotStore, WhatTheFeedDidNotTakeIsAskedAgain)
{
    // No worker in use (or a symbol it refuses): the read must not be
    // recorded as subscribed, or the symbol would never be asked for again.
    Fixture f;
    f.store.updateBaseQuotData(QStringLiteral("00700"), quote(320.2));
    f.feedTakes = false;
    for (int read = 0; read < 2; ++read) {
        EXPECT_NE(f.store.getBaseQuotData(QStringLiteral("00700")), nullptr);
        EXPECT_EQ(f.store.getOrderDepthData(QStringLiteral("HSIZ6")), nullptr);
        EXPECT_EQ(f.take(), (QStringList{QStringLiteral("+00700"), QStringLiteral("+ORDDP_HSIZ6")})) << read;
    }
    EXPECT_TRUE(f.store.subscribedSymbols().isEmpty());
    EXPECT_TRUE(f.store.subscribedDepthTopics().isEmpty());
    f.feedTakes = true;
    f.store.getBaseQuotData(QStringLiteral("00700"));
    f.store.getOrderDepthData(QStringLiteral("HSIZ6"));
    EXPECT_EQ(f.take(), (QStringList{QStringLiteral("+00700"), QStringLiteral("+ORDDP_HSIZ6")}));
    f.store.getBaseQuotData(QStringLiteral("00700"));
    EXPECT_TRUE(f.take().isEmpty());
    EXPECT_EQ(f.store.subscribedSymbols(), QStringList{QStringLiteral("00700")});
}
