// The market data centre against the sandbox quote feed: quotes stored
// corrected (the Hong Kong ladder, broker names), subscriptions as the feed
// sees them, the trade-data answers, and quote-source changes.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>

#include "BusAnswers.h"
#include "MarketDataManage.h"
#include "CentreTestSupport.h"
#include "DataModelControl.h"
#include "LogCapture.h"
#include "QuotationModel.h"
#include "QuoteMailbox.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

using namespace markettest;
using sandbox::SandboxQuoteFeed;
using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace {

const QString kLadder = QStringLiteral("0.25,0.001,0.5,0.005,10,0.01,20,0.02,100,0.05,200,0.1,500,0.2,1000,0.5,2000,1,5000,2,9995,5");

void seedLadderAndBrokers()
{
    // The codes the sandbox feed gives its stocks and futures.
    CSpreadTableManage::instance()->setSpreadTableMap(
        {{QStringLiteral("SEHK1"), kLadder}, {QStringLiteral("FUT1"), QStringLiteral("100000,1")}});
    ProducMaster::BrokerInfo b;
    b.brokerNo = QStringLiteral("1234");
    b.participantId = QStringLiteral("store id");
    b.participantName_eng = QStringLiteral("Broker One Ltd");
    b.participantName_chs = QStringLiteral("一号证券");
    b.participantName_cht = QStringLiteral("一號證券");
    b.participantNameShortName_eng = QStringLiteral("B1");
    b.participantNameShortName_chs = QStringLiteral("一号");
    b.participantNameShortName_cht = QStringLiteral("一號");
    SecurityBaseInfoManage::instance()->setBrokerInfo({{b.brokerNo, b}});
}

bool hasTopic(const SandboxQuoteFeed& feed, const std::string& topic)
{
    const std::set<std::string> topics = feed.openTopics();
    return topics.count(topic) > 0;
}

// Views asking the centre for symbols they never asked for before, and
// leaving them (the idle timer unsubscribes), from another thread as fast as
// the centre answers.
struct ViewsAsking
{
    std::atomic<bool> stop{false};
    std::atomic<int> asks{0};
    QThread* thread = nullptr;
    explicit ViewsAsking(Centre& c)
    {
        MarketDataCenter* centre = c.centre.get();
        thread = QThread::create([this, centre, &c] {
            for (int i = 0; !stop; ++i) {
                const QString symbol = QStringLiteral("N%1").arg(i);
                onThreadOf(centre, [&] {
                    centre->store()->getBaseQuotData(symbol);
                    if (i % 8 == 7) {
                        c.storeSeconds += MarketDataManage::kIdleSeconds + 1;
                        centre->unsubInativitySymbolSlot();
                    }
                });
                ++asks;
            }
        });
        thread->start();
    }
    bool waitForAsks(int more)
    {
        const int target = asks.load() + more;
        return waitUntil([&] { return asks.load() >= target; });
    }
    ~ViewsAsking()
    {
        stop = true;
        thread->wait();
        delete thread;
    }
};

} // namespace

TEST(CentreFeed, HongKongLadderBrokerNamesAndAnswers)
{
    seedLadderAndBrokers();
    SandboxQuoteFeed feed;
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    ASSERT_TRUE(worker.connected);
    Centre c({worker.worker.data()});

    // A read through the centre subscribes at the feed.
    emit c.centre->subMarketDataSignal(QStringLiteral("00700"));
    ASSERT_TRUE(waitUntil([&] { return hasTopic(feed, "00700"); }));
    ASSERT_TRUE(waitUntil([&] { return !c.askLevels(QStringLiteral("00700")).bidLevels.isEmpty(); }));
    const market_quote::LevelQuot level = c.askLevels(QStringLiteral("00700"));
    const QList<market_quote::BaseQuotData> raw = worker.quotes();
    ASSERT_FALSE(raw.isEmpty());
    const market_quote::BaseQuotData& sent = raw.last();

    CSpreadTable ladder;
    ASSERT_TRUE(CSpreadTableManage::instance()->getSpreadTable(QStringLiteral("00700"), ladder));
    EXPECT_EQ(ladder.getSource(), 2);
    EXPECT_EQ(level.symbol, QStringLiteral("00700"));
    EXPECT_DOUBLE_EQ(level.lastPrice, sent.lastPrice);
    EXPECT_DOUBLE_EQ(level.previousClose, sent.previousClose);
    ASSERT_EQ(level.bidLevels.size(), 10);
    ASSERT_EQ(level.askLevels.size(), 10);
    EXPECT_DOUBLE_EQ(level.bidLevels[0].price, sent.levelQuot.bidLevels[0].price);
    EXPECT_DOUBLE_EQ(level.askLevels[0].price, sent.levelQuot.askLevels[0].price);
    for (int i = 1; i < 10; ++i) {
        EXPECT_DOUBLE_EQ(level.bidLevels[i].price, ladder.priceDownTicks(sent.levelQuot.bidLevels[i].price, i)) << i;
        EXPECT_DOUBLE_EQ(level.askLevels[i].price, ladder.priceUpTicks(sent.levelQuot.askLevels[i].price, i)) << i;
        EXPECT_LT(level.bidLevels[i].price, level.bidLevels[i - 1].price) << i;
        EXPECT_EQ(level.bidLevels[i].volume, sent.levelQuot.bidLevels[i].volume) << i;
    }

    // Broker names of known brokers, numbers and ids as the feed gave them.
    QVector<ProducMaster::BrokerInfo> bids;
    onThreadOf(c.centre.get(), [&] {
        if (const market_quote::BaseQuotData* q = c.centre->getBaseQuotData(QStringLiteral("00700")))
            bids = q->bidBrokers;
    });
    ASSERT_EQ(bids.size(), sent.bidBrokers.size());
    ASSERT_GE(bids.size(), 2);
    for (int i = 0; i < bids.size(); ++i) {
        EXPECT_EQ(bids[i].brokerNo, sent.bidBrokers[i].brokerNo);
        EXPECT_EQ(bids[i].participantId, sent.bidBrokers[i].participantId);
        const bool known = bids[i].brokerNo == QLatin1String("1234");
        EXPECT_EQ(bids[i].participantName_eng, known ? QStringLiteral("Broker One Ltd") : sent.bidBrokers[i].participantName_eng);
        EXPECT_EQ(bids[i].participantNameShortName_cht, known ? QStringLiteral("一號") : QString());
    }

    // Order entry gets the record, the ladder and the quote.
    market_quote::TradeDataItem item;
    ASSERT_TRUE(c.askTradeData(QStringLiteral("00700"), true, &item));
    EXPECT_EQ(item.symbol, QStringLiteral("00700"));
    EXPECT_EQ(item.securityInfo.exchange, QStringLiteral("SEHK"));
    EXPECT_EQ(item.spreadTable.steps().size(), ladder.steps().size());
    EXPECT_TRUE(item.hasPrice);
    EXPECT_DOUBLE_EQ(item.levelQuot.bidLevels[3].price, level.bidLevels[3].price);

    // A symbol without snapshot gets an empty level quote.
    const market_quote::LevelQuot none = c.askLevels(QStringLiteral("99999"));
    EXPECT_TRUE(none.symbol.isEmpty());
    EXPECT_TRUE(none.bidLevels.isEmpty());
}

TEST(CentreFeed, SubscriptionsFollowReads)
{
    LogCapture log;
    SandboxQuoteFeed feed;
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    Centre c({worker.worker.data()});
    MarketDataCenter* centre = c.centre.get();

    // First reads: the plain symbol, then the depth topic.
    emit centre->subMarketDataSignal(QStringLiteral("00700"));
    emit centre->subMarketDataSignal(QStringLiteral("00005"));
    onThreadOf(centre, [&] { centre->getOrderDepthData(QStringLiteral("00700")); });
    ASSERT_TRUE(waitUntil([&] {
        return hasTopic(feed, "00700") && hasTopic(feed, "00005") && hasTopic(feed, "ORDDP_00700");
    }));
    EXPECT_TRUE(waitUntil([&] {
        return log.count("[MarketDataManage] sub signal:00700, left sub signal count=1", "center") == 1
            && log.count("[MarketDataManage] sub order depth signal:00700, left sub order depth signal count=1", "center") == 1;
    }));
    ASSERT_TRUE(waitUntil([&] {
        bool stored = false;
        onThreadOf(centre, [&] { stored = centre->store() && centre->store()->getBaseQuotData(QStringLiteral("00700")); });
        return stored;
    }));

    // 301 s later, 00005 is kept by an open trade ticker; the rest leaves.
    onThreadOf(centre, [&] { centre->quotationModel()->setTradeTickerSymbols({QStringLiteral("00005")}); });
    c.storeSeconds += 301;
    QMetaObject::invokeMethod(centre, "unsubInativitySymbolSlot", Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return !hasTopic(feed, "00700") && !hasTopic(feed, "ORDDP_00700"); }));
    c.sync();
    EXPECT_TRUE(hasTopic(feed, "00005"));
    EXPECT_TRUE(waitUntil([&] {
        return log.count("[MarketDataManage] unsub signal:00700, left sub signal count=1", "center") == 1
            && log.count("[MarketDataManage] unsub order depth signal:ORDDP_00700, left sub order depth signal count=0",
                         "center") == 1;
    }));

    // A read after the unsubscribe returns the last snapshot and subscribes again.
    bool old = false;
    onThreadOf(centre, [&] { old = centre->getBaseQuotData(QStringLiteral("00700")) != nullptr; });
    EXPECT_TRUE(old);
    EXPECT_TRUE(waitUntil([&] { return hasTopic(feed, "00700"); }));
}

TEST(CentreFeed, TradeDataAnswersAndTheIceWait)
{
    CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("L"), kLadder}});
    auto f = std::make_shared<ProducMaster::SupportedFuturesInfo>();
    f->series = QStringLiteral("B");
    SecurityBaseInfoManage::instance()->setSupportedFuturesInfo({{f->series, f}});
    Centre c({});
    MarketDataCenter* centre = c.centre.get();
    auto info = [&](const char* symbol, const char* exchange, int type, const char* series, const char* code) {
        market_quote::SecurityInfo i;
        i.symbol = QString::fromLatin1(symbol);
        i.exchange = QString::fromLatin1(exchange);
        i.prod_type = type;
        i.series = QString::fromLatin1(series);
        i.spread_code = QString::fromLatin1(code);
        i.leg_count = 1;
        QMetaObject::invokeMethod(centre, "distributeSecurityInfo", Q_ARG(QString, i.symbol),
                                  Q_ARG(market_quote::SecurityInfo, i));
    };
    auto quote = [&](const char* symbol, double price) {
        market_quote::BaseQuotData q;
        q.symbol = QString::fromLatin1(symbol);
        q.lastPrice = price;
        q.hasPrice = price > 1e-9;
        q.securityType = 2;
        QMetaObject::invokeMethod(centre, "distributeBaseQuotData", Q_ARG(QString, q.symbol),
                                  Q_ARG(market_quote::BaseQuotData, q));
    };
    info("BZ6", "ICE", 2, "B", "L");
    info("CZ6", "ICE", 2, "B", "L");
    info("HSIZ6", "HKFE", 2, "HSI", "L");
    info("NOLAD", "SEHK", 1, "", "MISSING");
    info("00001", "SEHK", 1, "", "L");
    quote("HSIZ6", 24150);
    quote("CZ6", 0);
    c.sync();

    struct Step
    {
        const char* what;
        const char* symbol;
        bool needPrice;
        qint64 advanceMs;
        bool answered;
        bool hasPrice;
    } steps[] = {
        {"unknown symbol", "NOPE", false, 0, false, false},
        {"no ladder", "NOLAD", false, 0, false, false},
        {"no snapshot outside ICE", "00001", false, 0, false, false},
        {"futures fields not merged", "HSIZ6", false, 0, false, false},
        {"ICE, first question", "BZ6", false, 0, false, false},
        {"ICE, 1.999 s later", "BZ6", false, 1999, false, false},
        {"ICE, 2 s later: empty quote", "BZ6", false, 1, true, false},
        {"ICE, price required, wait over", "BZ6", true, 0, true, false},
        {"ICE snapshot without price, price required", "CZ6", true, 0, false, false},
        {"the same 2 s later", "CZ6", true, 2000, true, false},
    };
    for (const Step& s : steps) {
        c.clockMs += s.advanceMs;
        market_quote::TradeDataItem item;
        EXPECT_EQ(c.askTradeData(QString::fromLatin1(s.symbol), s.needPrice, &item), s.answered) << s.what;
        if (s.answered) {
            EXPECT_EQ(item.symbol, QString::fromLatin1(s.symbol)) << s.what;
            EXPECT_EQ(item.hasPrice, s.hasPrice) << s.what;
        }
    }

    // A price removes the wait: with no price again the wait starts anew.
    quote("BZ6", 81.5);
    market_quote::TradeDataItem item;
    ASSERT_TRUE(c.askTradeData(QStringLiteral("BZ6"), true, &item));
    EXPECT_DOUBLE_EQ(item.lastPrice, 81.5);
    quote("BZ6", 0);
    EXPECT_FALSE(c.askTradeData(QStringLiteral("BZ6"), true));
    c.clockMs += 2000;
    EXPECT_TRUE(c.askTradeData(QStringLiteral("BZ6"), true));

    // Supported futures merged: the HKFE contract is answered.
    auto hsi = std::make_shared<ProducMaster::SupportedFuturesInfo>();
    hsi->series = QStringLiteral("HSI");
    SecurityBaseInfoManage::instance()->setSupportedFuturesInfo({{hsi->series, hsi}});
    EXPECT_TRUE(c.askTradeData(QStringLiteral("HSIZ6"), true));
}

TEST(CentreFeed, QuoteChangesTypeThreeAndZero)
{
    registerAll();
    QList<std::shared_ptr<const ST_IMsg_QuoteChange>> changes;
    QObject sink;
    CDataModelControl* channel3 = CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotationChannel);
    QObject::connect(channel3, &CInnerMessage::outIMsgSignal, &sink, [&](IMsgPtr m) {
        if (auto q = imsgCast<ST_IMsg_QuoteChange>(m))
            changes.append(q);
    });

    SandboxQuoteFeed feedA;
    SandboxQuoteFeed feedB;
    ASSERT_TRUE(feedA.start());
    ASSERT_TRUE(feedB.start());
    auto workerA = std::make_unique<FeedWorker>(feedA.port());
    auto workerB = std::make_unique<FeedWorker>(feedB.port());
    FeedOwner owner(workerA->worker.data());
    Centre c({}, [&](MarketDataCenter& m) { m.setFeedAccess(owner.access()); });
    MarketDataCenter* centre = c.centre.get();
    auto stored = [&](const char* symbol) {
        bool has = false;
        onThreadOf(centre, [&] { has = centre->store()->subscribedSymbols().contains(QString::fromLatin1(symbol)); });
        return has;
    };

    emit centre->subMarketDataSignal(QStringLiteral("00700"));
    ASSERT_TRUE(waitUntil([&] { return hasTopic(feedA, "00700"); }));

    // Type 3: the trade tickers are reset, the snapshots stay.
    QMetaObject::invokeMethod(centre, "onQuoteChangeSlot", Q_ARG(int, 3));
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 1; }));
    EXPECT_EQ(changes[0]->msgType, int(IMsg_QuoteChange));
    EXPECT_EQ(changes[0]->changeType, 3);
    EXPECT_EQ(changes[0]->isAll, 0);
    EXPECT_TRUE(stored("00700"));

    // Type 0 as the session manager runs it: the swap retires the old worker
    // while the centre subscribes symbols it never asked for before and
    // quotes stream; the change reaches the centre once the old one is gone.
    feedA.setUpdateInterval(5ms);
    {
        ViewsAsking views(c);
        ASSERT_TRUE(views.waitForAsks(20));
        owner.swapTo(workerB->worker.data());
        ASSERT_TRUE(waitUntil([&] { return workerA->worker.isNull(); }));
        QMetaObject::invokeMethod(centre, "onQuoteChangeSlot", Q_ARG(int, 0));
        ASSERT_TRUE(views.waitForAsks(20));
    }
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 2; }));
    EXPECT_EQ(changes[1]->changeType, 0);
    EXPECT_FALSE(stored("00700"));
    int resets = 0, clears = 0;
    onThreadOf(centre, [&] {
        resets = centre->quotationModel()->resetCount();
        clears = centre->quotationModel()->clearLevelQuotsCount();
    });
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(clears, 1);

    // A second change to the same worker does not double its connections:
    // one ticker from the feed reaches the quotation model once.
    QMetaObject::invokeMethod(centre, "onQuoteChangeSlot", Q_ARG(int, 0));
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 3; }));
    const int tickersBeforeOpen = workerB->tickers();
    emit centre->subMarketDataSignal(QStringLiteral("00700"));
    ASSERT_TRUE(waitUntil([&] { return hasTopic(feedB, "00700"); }));
    // The ticker topic opens after the symbol and is answered with a ticker
    // of its own: count from after that one.
    ASSERT_TRUE(waitUntil([&] { return hasTopic(feedB, "TICKER_00700") && workerB->tickers() > tickersBeforeOpen; }));
    ASSERT_TRUE(waitUntil([&] { return !c.askLevels(QStringLiteral("00700")).bidLevels.isEmpty(); }));
    auto modelTickers = [&] {
        int n = 0;
        onThreadOf(centre, [&] { n = centre->quotationModel()->feedTickerCount(); });
        return n;
    };
    const int rawBefore = workerB->tickers();
    const int modelBefore = modelTickers();
    ASSERT_TRUE(feedB.sendRaw(sandbox::QuoteFeedLines(7).ticker("00700") + "\n"));
    ASSERT_TRUE(waitUntil([&] { return workerB->tickers() == rawBefore + 1; }));
    ASSERT_TRUE(waitUntil([&] { return modelTickers() >= modelBefore + 1; }));
    c.sync();
    EXPECT_EQ(modelTickers(), modelBefore + 1);

    QMetaObject::invokeMethod(centre, "onQuoteChangeFinishedSlot", Q_ARG(int, 1));
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 4; }));
    EXPECT_EQ(changes[3]->msgType, int(IMsg_QuoteChange_Finished));
    EXPECT_EQ(changes[3]->isAll, 1);
    EXPECT_EQ(changes[3]->changeType, 0);

    c.centre.reset();
    workerB.reset();
}

// The worker wakes the centre once per take. A wake-up it sends while the
// centre re-wires it (a quote change to the worker in use) reaches nobody;
// what waits then, and every record after it, must still come through.
TEST(CentreFeed, AWakeUpLostWhileTheWorkerIsRewiredIsMadeUp)
{
    registerAll();
    seedLadderAndBrokers();
    SandboxQuoteFeed feed;
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    ASSERT_TRUE(worker.connected);
    FeedOwner owner(worker.worker.data());
    Centre c({}, [&](MarketDataCenter& m) { m.setFeedAccess(owner.access()); });
    MarketDataCenter* centre = c.centre.get();
    const std::shared_ptr<QuoteMailbox> mailbox = worker.worker->mailbox();

    emit centre->subMarketDataSignal(QStringLiteral("00700"));
    ASSERT_TRUE(waitUntil([&] { return !c.askLevels(QStringLiteral("00700")).bidLevels.isEmpty(); }));
    // The feed sends nothing unasked now. A record waits and its wake-up is
    // spent, as when the worker's signal came between disconnect and connect.
    const QList<market_quote::BaseQuotData> sent = worker.quotes();
    ASSERT_FALSE(sent.isEmpty());
    mailbox->postSnapshot(sent.last().symbol, sent.last());
    ASSERT_TRUE(mailbox->wakeDue());
    QMetaObject::invokeMethod(centre, "onQuoteChangeSlot", Q_ARG(int, 0));

    // The change forgot the levels and the subscriptions: the symbol asked
    // again is answered by the feed, and the answer reaches the centre.
    emit centre->subMarketDataSignal(QStringLiteral("00700"));
    EXPECT_TRUE(waitUntil([&] { return !c.askLevels(QStringLiteral("00700")).bidLevels.isEmpty(); }))
        << "records waiting: " << mailbox->pending();
    c.centre.reset();
}

TEST(CentreFeed, RepeatedChangesWhileViewsAskForNewSymbolsAndQuotesStream)
{
    // Type-0 and type-3 changes one after another, each retiring the worker
    // the centre may be calling: under ASan or valgrind nothing freed is
    // touched; afterwards the worker in use holds what the store holds.
    registerAll();
    SandboxQuoteFeed feeds[2];
    for (SandboxQuoteFeed& f : feeds) {
        ASSERT_TRUE(f.start());
        f.setUpdateInterval(5ms);
    }
    auto live = std::make_unique<FeedWorker>(feeds[0].port());
    FeedOwner owner(live->worker.data());
    Centre c({}, [&](MarketDataCenter& m) { m.setFeedAccess(owner.access()); });
    MarketDataCenter* centre = c.centre.get();
    QList<bool> status;
    QObject::connect(centre, &MarketDataCenter::outUpdateQuoteServerStatusSignal, &c.context,
                     [&](bool up) { status.append(up); });
    {
        ViewsAsking views(c);
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(round);
            auto next = std::make_unique<FeedWorker>(feeds[(round + 1) % 2].port());
            ASSERT_TRUE(views.waitForAsks(10));
            owner.swapTo(next->worker.data());
            ASSERT_TRUE(waitUntil([&] { return live->worker.isNull(); }));
            live = std::move(next);
            QMetaObject::invokeMethod(centre, "onQuoteChangeSlot", Q_ARG(int, 0));
            ASSERT_TRUE(views.waitForAsks(10));
            QMetaObject::invokeMethod(centre, "onQuoteChangeSlot", Q_ARG(int, 3));
        }
        ASSERT_TRUE(views.waitForAsks(30));
    }
    c.sync();
    // Every change reported the new worker's state: up.
    ASSERT_TRUE(waitUntil([&] { return status.size() >= 6; }));
    EXPECT_EQ(status, QList<bool>(status.size(), true));
    // What the store holds as subscribed is open at the worker in use, once.
    QStringList stored;
    onThreadOf(centre, [&] { stored = centre->store()->subscribedSymbols(); });
    const QMap<QString, int> atFeed = live->worker->session().subscriptionCounts();
    EXPECT_EQ(stored, atFeed.keys());
    for (auto it = atFeed.cbegin(); it != atFeed.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << qPrintable(it.key());
    // Quotes of the worker in use reach the store.
    emit centre->subMarketDataSignal(QStringLiteral("00700"));
    EXPECT_TRUE(waitUntil([&] { return !c.askLevels(QStringLiteral("00700")).bidLevels.isEmpty(); }));
    c.centre.reset();
}

TEST(CentreFeed, OldWorkerLeftRunningFeedsNothingAfterTheChange)
{
    // The old worker outlived its retirement (its thread was busy): after
    // the change its quotes and its link going down reach nobody.
    registerAll();
    SandboxQuoteFeed feedA;
    SandboxQuoteFeed feedB;
    feedB.setAnswerSubscriptions(false);  // only the old worker could fill the store
    ASSERT_TRUE(feedA.start());
    ASSERT_TRUE(feedB.start());
    auto workerA = std::make_unique<FeedWorker>(feedA.port());
    auto workerB = std::make_unique<FeedWorker>(feedB.port());
    std::atomic<int> oldDown{0};
    QObject::connect(
        workerA->worker.data(), &MarketDataThread::quoteServerStatusChange_signal, &workerA->context,
        [&](bool up) { oldDown += up ? 0 : 1; }, Qt::DirectConnection);
    FeedOwner owner(workerA->worker.data());
    Centre c({}, [&](MarketDataCenter& m) { m.setFeedAccess(owner.access()); });
    MarketDataCenter* centre = c.centre.get();
    QList<bool> status;
    QObject::connect(centre, &MarketDataCenter::outUpdateQuoteServerStatusSignal, &c.context,
                     [&](bool up) { status.append(up); });

    owner.swapTo(workerB->worker.data(), false);
    QMetaObject::invokeMethod(centre, "onQuoteChangeSlot", Q_ARG(int, 0));
    ASSERT_TRUE(waitUntil([&] { return !status.isEmpty(); }));
    EXPECT_EQ(status, QList<bool>{true});  // the new worker's state

    // The old worker still streams a symbol it was asked for.
    feedA.setUpdateInterval(5ms);
    ASSERT_TRUE(workerA->worker->subMarketData(QStringLiteral("00700")));
    const auto oldQuotes = [&] {
        int n = 0;
        for (const market_quote::BaseQuotData& q : workerA->quotes())
            n += q.symbol == QLatin1String("00700") ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(waitUntil([&] { return oldQuotes() >= 5; }));
    c.sync();
    EXPECT_TRUE(c.askLevels(QStringLiteral("00700")).bidLevels.isEmpty());
    // Its link going down is not the state of the feed in use.
    feedA.dropConnections();
    ASSERT_TRUE(waitUntil([&] { return oldDown.load() >= 1; }));
    c.sync();
    // A report the centre passed on would be queued to this thread by now.
    c.askLevels(QStringLiteral("sentinel"));
    EXPECT_EQ(status, QList<bool>{true});
    c.centre.reset();
}

TEST(CentreFeed, PendingDepthAndTheClockGoingBack)
{
    SandboxQuoteFeed feed;
    feed.setAnswerSubscriptions(false); // nothing comes back: the depth stays pending
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    Centre c({worker.worker.data()});
    MarketDataCenter* centre = c.centre.get();
    auto lines = [&](const std::string& prefix) {
        int n = 0;
        for (const std::string& l : feed.received())
            if (l.rfind(prefix, 0) == 0)
                ++n;
        return n;
    };
    for (int i = 0; i < 3; ++i)
        onThreadOf(centre, [&] { centre->getOrderDepthData(QStringLiteral("HSIZ6")); });
    ASSERT_TRUE(waitUntil([&] { return hasTopic(feed, "ORDDP_HSIZ6"); }));
    c.sync();
    EXPECT_EQ(lines("open|ORDDP_HSIZ6|"), 1);

    // The clock went back 10 s: the stamp lies ahead, its age wraps, it goes.
    c.storeSeconds -= 10;
    QMetaObject::invokeMethod(centre, "unsubInativitySymbolSlot", Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return !hasTopic(feed, "ORDDP_HSIZ6"); }));
    EXPECT_EQ(lines("close|ORDDP_HSIZ6|"), 1);
}
