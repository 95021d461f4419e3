// The quote path from the feed worker to the snapshot store, compared with
// the road of one queued call per record that it replaced (FormerQuoteRoad.h):
// the same random feed (definitions, snapshots with Hong Kong ladders and
// broker queues, trades, order depth, a broker list reloaded midway) through
// both gives the same change flags at every view poll and the same records
// at the end. Bursts are posted while the centre is held, so snapshots are
// coalesced for sure, and while it runs free.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSemaphore>

#include <map>
#include <vector>

#include "CentreTestSupport.h"
#include "FormerQuoteRoad.h"
#include "MarketDataManage.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

using namespace markettest;

namespace {

const QString kLadder = QStringLiteral("0.25,0.001,0.5,0.005,10,0.01,20,0.02,100,0.05,200,0.1,500,0.2,1000,0.5,2000,1,5000,2,9995,5");

struct FeedEvent
{
    enum Kind { Definition, Snapshot, Trade, Depth, Poll, ReloadBrokers, HoldCentre, ReleaseCentre } kind;
    QString symbol;
    market_quote::SecurityInfo info;
    market_quote::BaseQuotData quote;
    market_quote::TradeTickerItem trade;
    market_quote::OrderDepthData depth;
};

// The broker list; `round` changes every name, so a reload shows.
QMap<QString, ProducMaster::BrokerInfo> brokerList(int round)
{
    QMap<QString, ProducMaster::BrokerInfo> out;
    QStringList keys;
    for (int i = 0; i < 30; ++i)
        keys << QString::number(1000 + i);
    // Keys that must not meet: a leading zero, one without it, not a number, a large number.
    keys << QStringLiteral("0123") << QStringLiteral("123") << QStringLiteral("X12") << QStringLiteral("123456");
    for (const QString& key : keys) {
        ProducMaster::BrokerInfo b;
        b.brokerNo = key;
        b.participantId = QStringLiteral("list id %1").arg(key);
        b.participantName_eng = QStringLiteral("Broker %1 r%2").arg(key).arg(round);
        b.participantName_chs = QStringLiteral("经纪%1 r%2").arg(key).arg(round);
        b.participantName_cht = QStringLiteral("經紀%1 r%2").arg(key).arg(round);
        b.participantNameShortName_eng = QStringLiteral("B%1.%2").arg(key).arg(round);
        b.participantNameShortName_chs = QStringLiteral("经%1.%2").arg(key).arg(round);
        b.participantNameShortName_cht = QStringLiteral("經%1.%2").arg(key).arg(round);
        out.insert(key, b);
    }
    return out;
}

void seedStores()
{
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
    CSpreadTableManage::instance()->setSpreadTableMap(
        {{QStringLiteral("S"), kLadder}, {QStringLiteral("F"), QStringLiteral("100000,1")}});
    SecurityBaseInfoManage::instance()->setBrokerInfo(brokerList(0));
}

QStringList symbols()
{
    QStringList out;
    for (int i = 1; i <= 10; ++i)
        out << QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
    for (int i = 1; i <= 4; ++i)
        out << QStringLiteral("HSI%1").arg(i);
    return out;
}

bool isStock(const QString& symbol)
{
    return !symbol.startsWith(QLatin1String("HSI"));
}

market_quote::SecurityInfo definitionOf(const QString& symbol)
{
    market_quote::SecurityInfo s;
    s.symbol = symbol;
    s.exchange = isStock(symbol) ? QStringLiteral("SEHK") : QStringLiteral("HKFE");
    s.prod_type = isStock(symbol) ? 1 : 2;
    s.spread_code = isStock(symbol) ? QStringLiteral("S") : QStringLiteral("F");
    s.leg_count = 1;
    return s;
}

QString brokerKey(QRandomGenerator& rng)
{
    static const char* const kOdd[] = {"0123", "123", "X12", "123456", "1999", "7"};
    if (rng.bounded(5) == 0)
        return QString::fromLatin1(kOdd[rng.bounded(int(std::size(kOdd)))]);
    return QString::number(1000 + rng.bounded(30));
}

// A random feed; the broker queues of a symbol drift a few entries per
// update, as the exchange's do, so unchanged entries are the common case.
std::vector<FeedEvent> randomFeed(quint32 seed, int length)
{
    QRandomGenerator rng(seed);
    const QStringList all = symbols();
    std::map<QString, std::pair<QVector<ProducMaster::BrokerInfo>, QVector<ProducMaster::BrokerInfo>>> queues;
    std::map<QString, qint64> tradeSeq;
    std::vector<FeedEvent> out;
    // Every fourth symbol is not defined up front: its first quotes come
    // before its definition, and in a held burst one of them is still
    // waiting when the definition and the next quote come.
    QStringList late;
    for (int i = 0; i < all.size(); ++i) {
        if (i % 4 == 3)
            late << all.at(i);
        else
            out.push_back({FeedEvent::Definition, all.at(i), definitionOf(all.at(i)), {}, {}, {}});
    }
    bool held = true;
    bool reloaded = false;
    out.push_back({FeedEvent::HoldCentre, {}, {}, {}, {}, {}});
    const int prologue = 4 * int(late.size());
    for (int n = -prologue; n < length; ++n) {
        const QString s = n < 0 ? late.at((n + prologue) / 4) : all.at(rng.bounded(int(all.size())));
        // The prologue of a late symbol: snapshot, trade, definition, snapshot.
        static const int kPrologue[] = {10, 70, 0, 10};
        const int pick = n < 0 ? kPrologue[(n + prologue) % 4] : rng.bounded(100);
        FeedEvent e{FeedEvent::Snapshot, s, {}, {}, {}, {}};
        if (pick < 3) {
            e.kind = FeedEvent::Definition;
            e.info = definitionOf(s);
        } else if (pick < 65) {
            market_quote::BaseQuotData& q = e.quote;
            q.symbol = s;
            q.securityType = isStock(s) ? 1 : 2;
            const double best = isStock(s) ? 10 + rng.bounded(2000) / 100.0 : 24000 + rng.bounded(200);
            q.lastPrice = best;
            q.hasPrice = true;
            q.previousClose = isStock(s) ? 15 : 24100;
            q.volume = rng.bounded(1000000);
            q.turnover = double(q.volume) * best;
            q.quoteText = QStringLiteral("10:%1").arg(n);
            for (int l = 0; l < 10; ++l) {
                const double step = isStock(s) ? 0 : 1; // stocks: the best price in every level
                q.levelQuot.bidLevels.append({rng.bounded(8) == 0 ? 0.0 : best - step * l, 100 + l, 1 + l});
                q.levelQuot.askLevels.append({best + 0.01 + step * l, 200 + l, 2 + l});
            }
            if (isStock(s)) {
                auto& [bids, asks] = queues[s];
                for (QVector<ProducMaster::BrokerInfo>* queue : {&bids, &asks}) {
                    const int size = rng.bounded(8) == 0 ? rng.bounded(41) : qMax(1, int(queue->size()));
                    queue->resize(size);
                    for (ProducMaster::BrokerInfo& b : *queue) {
                        if (b.brokerNo.isEmpty() || rng.bounded(6) == 0)
                            b.brokerNo = brokerKey(rng);
                        // Now and then the feed itself names a broker.
                        b.participantName_eng = rng.bounded(40) == 0 ? QStringLiteral("feed name") : QString();
                    }
                }
                q.bidBrokers = bids;
                q.askBrokers = asks;
            }
        } else if (pick < 88) {
            e.kind = FeedEvent::Trade;
            e.trade.symbol = s;
            e.trade.price = 10 + rng.bounded(100);
            e.trade.volume = 100;
            e.trade.sequence = 1000000 + tradeSeq[s]++;
        } else if (pick < 95) {
            e.kind = FeedEvent::Depth;
            for (int l = 0; l < 1 + rng.bounded(5); ++l) {
                e.depth.bids.append({20.0 - l, 10 * l});
                e.depth.asks.append({21.0 + l, 10 * l});
            }
        } else {
            // A view's poll, ending a burst; the next burst is held or not.
            e.kind = FeedEvent::Poll;
            if (held)
                out.push_back({FeedEvent::ReleaseCentre, {}, {}, {}, {}, {}});
            out.push_back(e);
            if (!reloaded && n > length / 2) {
                out.push_back({FeedEvent::ReloadBrokers, {}, {}, {}, {}, {}});
                reloaded = true;
            }
            held = rng.bounded(2) == 0;
            if (held)
                out.push_back({FeedEvent::HoldCentre, {}, {}, {}, {}, {}});
            continue;
        }
        out.push_back(e);
    }
    if (held)
        out.push_back({FeedEvent::ReleaseCentre, {}, {}, {}, {}, {}});
    out.push_back({FeedEvent::Poll, {}, {}, {}, {}, {}});
    return out;
}

// Everything a view can read of a snapshot, as text.
QString textOf(const market_quote::BaseQuotData* q)
{
    if (!q)
        return QStringLiteral("none");
    QStringList t;
    auto add = [&t](const char* name, const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, QString>)
            t << QStringLiteral("%1=%2").arg(QLatin1String(name), v);
        else if constexpr (std::is_same_v<V, market_quote::LevelQuot>) {
            QStringList l;
            for (const auto* side : {&v.bidLevels, &v.askLevels})
                for (const market_quote::LevelItem& i : *side)
                    l << QStringLiteral("%1/%2/%3").arg(i.price, 0, 'g', 17).arg(i.volume).arg(i.orderCount);
            t << QStringLiteral("%1=%2 %3 %4 %5").arg(QLatin1String(name), v.symbol).arg(v.lastPrice).arg(v.previousClose).arg(l.join(QLatin1Char(',')));
        } else
            t << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(double(v), 0, 'g', 17);
    };
    add("symbol", q->symbol);
    add("securityType", q->securityType);
#define ADD_MEMBER(type, name, start) add(#name, q->name);
    MARKET_QUOTE_SNAPSHOT_MEMBERS(ADD_MEMBER)
#undef ADD_MEMBER
    for (const auto* side : {&q->bidBrokers, &q->askBrokers}) {
        QStringList b;
        for (const ProducMaster::BrokerInfo& i : *side)
            b << QStringList{i.brokerNo, i.participantId, i.participantName_eng, i.participantName_chs,
                             i.participantName_cht, i.participantNameShortName_eng, i.participantNameShortName_chs,
                             i.participantNameShortName_cht}
                     .join(QLatin1Char('/'));
        t << b.join(QLatin1Char(','));
    }
    return t.join(QLatin1Char(';'));
}

struct Outcome
{
    QStringList pollFlags;    // per poll: the symbols whose snapshot a view would show changed
    QStringList polled;       // per poll and symbol: the snapshot read
    QStringList finalRecords; // per symbol: snapshot, trades and depth
};

// What the views see of a store: polled records and the final state.
struct Viewer
{
    QMap<QString, QString> shown;
    Outcome outcome;
    void poll(MarketDataManage& store)
    {
        QStringList changed;
        for (const QString& s : symbols()) {
            const QString now = textOf(store.getBaseQuotData(s));
            if (shown.value(s) != now)
                changed << s;
            shown[s] = now;
            outcome.polled << QStringLiteral("poll %1 %2").arg(outcome.pollFlags.size()).arg(now);
        }
        outcome.pollFlags << changed.join(QLatin1Char(' '));
    }
    void finish(MarketDataManage& store)
    {
        for (const QString& s : symbols()) {
            QStringList trades;
            if (const MarketDataManage::TradeList* list = store.getMarketData(s))
                for (const market_quote::TradeTickerItem* t : *list)
                    trades << QString::number(t->sequence);
            QStringList depth;
            if (const market_quote::OrderDepthData* d = store.getOrderDepthData(s))
                for (const auto* side : {&d->bids, &d->asks})
                    for (const market_quote::OrderDepthItem& i : *side)
                        depth << QStringLiteral("%1x%2").arg(i.price).arg(i.quantity);
            outcome.finalRecords << s + QLatin1Char(':') + textOf(store.getBaseQuotData(s)) + QLatin1Char('|')
                                        + trades.join(QLatin1Char(',')) + QLatin1Char('|') + depth.join(QLatin1Char(','));
        }
    }
};

Outcome formerRoad(const std::vector<FeedEvent>& feed)
{
    seedStores();
    MarketDataManage store({}, {});
    Viewer viewer;
    for (const FeedEvent& e : feed) {
        switch (e.kind) {
        case FeedEvent::Definition:
            CSpreadTableManage::instance()->initSpreadTable(e.info, CSpreadTableManage::LiveData);
            SecurityBaseInfoManage::instance()->updateSecurityInfo(e.info);
            break;
        case FeedEvent::Snapshot: formerroad::distribute(store, e.symbol, e.quote); break;
        case FeedEvent::Trade: store.updateMarketData(e.symbol, e.trade); break;
        case FeedEvent::Depth:
            store.updateOrderDepthData(e.symbol, std::make_shared<market_quote::OrderDepthData>(e.depth));
            break;
        case FeedEvent::Poll: viewer.poll(store); break;
        case FeedEvent::ReloadBrokers: SecurityBaseInfoManage::instance()->setBrokerInfo(brokerList(1)); break;
        default: break;
        }
    }
    viewer.finish(store);
    return viewer.outcome;
}

// The road in use: a worker (its thread never started; this thread plays
// the feed's parser thread) hands the records to a running centre.
Outcome mailboxRoad(const std::vector<FeedEvent>& feed, int* coalesced)
{
    seedStores();
    registerAll();
    QPointer<MarketDataThread> worker = new MarketDataThread();
    Outcome outcome;
    {
        Centre c({worker.data()});
        std::shared_ptr<QuoteMailbox> mailbox = worker->mailbox();
        EXPECT_TRUE(mailbox->attached());
        Viewer viewer;
        QSemaphore hold;
        int posted = 0;
        // Taken and stored: whatever the centre took ran before a call queued now.
        auto settle = [&] {
            testsupport::waitUntil([&] { return mailbox->pending() == 0; });
            c.sync();
        };
        int n = 0;
        for (const FeedEvent& e : feed) {
            posted += e.kind <= FeedEvent::Depth ? 1 : 0;
            // The parser hands over after runs of lines of varying length.
            if (++n % 3 == 0 || e.kind == FeedEvent::Poll)
                worker->handOver();
            switch (e.kind) {
            case FeedEvent::Definition: worker->deliverSecurityInfo(e.symbol, e.info); break;
            case FeedEvent::Snapshot: worker->deliverSnapshot(e.symbol, e.quote); break;
            case FeedEvent::Trade:
                worker->deliverTicker(QStringLiteral("sub"), e.symbol, QVariant::fromValue(e.trade));
                break;
            case FeedEvent::Depth: worker->deliverOrderDepth(e.symbol, e.depth); break;
            case FeedEvent::HoldCentre:
                QMetaObject::invokeMethod(c.centre.get(), [&hold] { hold.acquire(); }, Qt::QueuedConnection);
                posted = 0;
                break;
            case FeedEvent::ReleaseCentre:
                // Nothing was taken while held: what is missing was merged.
                *coalesced += posted - mailbox->pending();
                hold.release();
                break;
            case FeedEvent::Poll:
                settle();
                onThreadOf(c.centre.get(), [&] { viewer.poll(*c.centre->store()); });
                break;
            case FeedEvent::ReloadBrokers:
                // The centre is idle here, as after any poll.
                SecurityBaseInfoManage::instance()->setBrokerInfo(brokerList(1));
                break;
            }
        }
        settle();
        onThreadOf(c.centre.get(), [&] { viewer.finish(*c.centre->store()); });
        outcome = viewer.outcome;
    }
    delete worker.data();
    return outcome;
}

TEST(QuoteRoads, SameRandomFeedGivesTheSamePollsAndRecords)
{
    for (const quint32 seed : {7u, 2027u, 90210u}) {
        SCOPED_TRACE(seed);
        const std::vector<FeedEvent> feed = randomFeed(seed, 4000);
        const Outcome former = formerRoad(feed);
        int coalesced = 0;
        const Outcome current = mailboxRoad(feed, &coalesced);
        // The test means something only if snapshots were merged.
        EXPECT_GT(coalesced, 0);
        ASSERT_EQ(current.pollFlags.size(), former.pollFlags.size());
        for (int i = 0; i < former.pollFlags.size(); ++i)
            EXPECT_EQ(current.pollFlags.at(i).toStdString(), former.pollFlags.at(i).toStdString()) << "poll " << i;
        ASSERT_EQ(current.polled.size(), former.polled.size());
        for (int i = 0; i < former.polled.size(); ++i)
            EXPECT_EQ(current.polled.at(i).toStdString(), former.polled.at(i).toStdString());
        ASSERT_EQ(current.finalRecords.size(), former.finalRecords.size());
        for (int i = 0; i < former.finalRecords.size(); ++i)
            EXPECT_EQ(current.finalRecords.at(i).toStdString(), former.finalRecords.at(i).toStdString());
    }
}

} // namespace
