// Quote lists, quotation, tickers, status and search inside a running market
// data centre fed by the sandbox quote feed and history-tick service: the
// views' requests posted on channels 0, 1, 3 and 4, answers read as a view
// shows them.
#include <gtest/gtest.h>

#include "BusRequests.h"
#include "CentreTestSupport.h"
#include "DataModelControl.h"
#include "ExchangeRules.h"
#include "FuzzyMatchingModule.h"
#include "QuotListDataModel.h"
#include "ProductMasterMessages.h"
#include "QuoteModelAnswersA.h"
#include "SandboxHistoryTicker.h"
#include "SandboxMarketPath.h"
#include "SandboxTickPublisher.h"
#include "ScriptedMarket.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "QueryTickSession.h"
#include "TickDataSession.h"
#include "TickCodec.h"

#include <ctime>

using namespace markettest;
using sandbox::SandboxHistoryTicker;
using sandbox::SandboxQuoteFeed;
using testsupport::waitUntil;

namespace {

// Ticks numbered 1 to count, oldest first, with values that follow from the number: tick 1200 has
// price 24100 + 0, volume 1 + 3 and direction 0. Because seq is the place in the book, the tests
// can tell from a row's seq which part of the history it came from. A count of 0 gives an empty
// book.
std::vector<sandbox::SandboxTick> book(int count)
{
    std::vector<sandbox::SandboxTick> ticks;
    for (int i = 1; i <= count; ++i) {
        sandbox::SandboxTick t;
        t.strTime = "10:00:00";
        t.price = 24100 + i % 50;
        t.volume = 1 + i % 7;
        t.seq = i;
        t.baDir = i % 3;
        ticks.push_back(t);
    }
    return ticks;
}

// HSIZ6 known to the centre as a HKFE future.
void knowHsiz6()
{
    market_quote::SecurityInfo info;
    info.symbol = QStringLiteral("HSIZ6");
    info.exchange = QStringLiteral("HKFE");
    info.prod_type = 2;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
}

// The "ticker" view created in `tickerMode` and turned to HSIZ6.
void openTicker(Answers& quotation, int tickerMode)
{
    // Both messages find the view by its id, so the view has to be created before its symbol is
    // changed. Neither call waits for an answer; callers poll the rows instead.
    auto create = std::make_shared<ST_IMsg_Quotetion_CreateTradeTickerModel_In>();
    create->msgType = IMsg_Quotetion_CreateTradeTickerModel;
    create->viewId = QStringLiteral("ticker");
    create->tickerMode = tickerMode;
    quotation.post(create);
    auto change = std::make_shared<ST_IMsg_Quotetion_In>();
    change->msgType = IMsg_Quotetion_ChangeTradeTickerSymbol;
    change->viewId = QStringLiteral("ticker");
    change->symbol = QStringLiteral("HSIZ6");
    quotation.post(change);
}

// The "ticker" view's rows from position 0, as the view asks on its timer;
// empty when no answer came.
QList<Quotation::TradeTickerItem> tickerRows(Answers& quotation, Centre& c, int count)
{
    auto r = std::make_shared<ST_IMsg_Quotetion_QueryTradeTickerData_In>();
    r->msgType = IMsg_Quotetion_QueryTradeTickerData;
    r->viewId = QStringLiteral("ticker");
    r->symbol = QStringLiteral("HSIZ6");
    r->tickOffset = 0;
    r->tickCount = count;
    // Remembers where new answers begin, so that rows from an earlier request are not read again.
    const int before = quotation.all.size();
    quotation.post(r);
    c.sync(); // then the answer, if any, is already queued to this thread
    // A missing answer is normal while the history is still loading. The wait is kept to 50
    // because callers repeat the whole request until the rows fit.
    waitUntil([&] { return quotation.all.size() > before; }, 50);
    QList<Quotation::TradeTickerItem> out;
    // Messages of other types may arrive in between and are skipped. The rows of an answer are
    // keyed by position, so values() gives them from the top of the view downwards.
    for (int i = before; i < quotation.all.size(); ++i)
        if (quotation.all.at(i)->msgType == IMsg_Quotetion_QueryTradeTickerData_Out)
            out += imsgCast<ST_IMsg_Quotetion_QueryTradeTickerData_Out>(quotation.all.at(i))->rows.values();
    return out;
}

// The seq numbers of those rows.
QList<qint64> tickerSeqs(Answers& quotation, Centre& c, int count)
{
    QList<qint64> out;
    for (const Quotation::TradeTickerItem& row : tickerRows(quotation, c, count))
        out.append(row.seq);
    return out;
}

} // namespace

// One centre serves four channels in turn. The stores and models are filled first, then each
// channel gets its own Answers object and its own read position, so answers on one channel cannot
// be mistaken for those on another.
TEST(QuoteModelsAEndToEnd, ViewsAskOnTheirChannels)
{
    SandboxQuoteFeed feed;
    // An interval of 0 keeps the feed from producing updates of its own, so the prices checked
    // below are those of the first images.
    feed.setUpdateInterval(std::chrono::milliseconds(0));
    ASSERT_TRUE(feed.start());
    SandboxHistoryTicker history;
    history.setTicks("HSIZ6", book(1200));
    ASSERT_TRUE(history.start());
    auto ticks = historyTicksAt(history.port());
    ASSERT_TRUE(ticks);

    FeedWorker worker(feed.port());
    Centre c({worker.worker.data(), ticks.get()});
    // The table has to be known before the loop, since initSpreadTable looks up the contracts'
    // code FUT1.
    CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("FUT1"), QStringLiteral("100000,1")}});
    // The first three letters give the series, so HSIZ6 and HSIZ6-F7 share HSI while MHIZ6 gets
    // MHI. The dash marks the contract with two legs.
    for (const char* s : {"HSIZ6", "MHIZ6", "HSIZ6-F7"}) {
        market_quote::SecurityInfo info;
        info.symbol = QString::fromLatin1(s);
        info.exchange = QStringLiteral("HKFE");
        info.series = QString::fromLatin1(s).left(3);
        info.prod_type = 2;
        info.leg_count = QByteArray(s).contains('-') ? 2 : 1;
        info.spread_code = QStringLiteral("FUT1");
        info.eng_name = QString::fromLatin1(s) + QStringLiteral(" name");
        SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
        CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
        auto series = std::make_shared<ProducMaster::SeriesBaseInfo>();
        series->localSymbol = info.symbol;
        series->series = info.series;
        series->exchangeID = info.exchange;
        series->currency = QStringLiteral("HKD");
        series->sectorCode = QStringLiteral("032001");
        SecurityBaseInfoManage::instance()->setSeriesBaseInfo(info.symbol, series);
    }
    {
        QMap<QString, SecurityBaseInfoManage::FuturesPtr> futures;
        for (const char* s : {"HSI", "MHI"}) {
            auto f = std::make_shared<ProducMaster::SupportedFuturesInfo>();
            f->series = QString::fromLatin1(s);
            futures.insert(f->series, f);
        }
        SecurityBaseInfoManage::instance()->setSupportedFuturesInfo(futures);
    }
    // Runs after the stores are filled, because the symbol list for the search is built from what
    // they hold at this moment.
    onThreadOf(c.centre.get(), [&] {
        c.centre->fuzzyMatchingModule()->refreshSymbolList();
        QuotListDataModel* list = c.centre->quotListDataModel();
        list->setMainSymbolList(QStringLiteral("HK"), QStringLiteral("HKFE"),
                                {QStringLiteral("HSIZ6"), QStringLiteral("MHIZ6")});
        list->setRelatedContractList(QStringLiteral("HSI"), {QStringLiteral("HSIZ6"), QStringLiteral("HSIZ6-F7")});
        list->onUpdataViewParamSlot(0);
    });

    // Channel 0: the symbol input's search.
    Answers search(FuzzyMatchChannel);
    // Position in the list of received answers. It is carried from call to call so that an answer
    // already taken is not returned again.
    int seen0 = 0;
    auto s = std::make_shared<ST_IMsg_FuzzyMatch_Search>();
    s->msgType = IMsg_FuzzyMatch_Search;
    s->searchText = QStringLiteral("hsi");
    search.post(s);
    auto found = search.next<ST_IMsg_FuzzyMatch_Result>(IMsg_FuzzyMatch_Result, seen0);
    ASSERT_TRUE(found);
    // The lower-case text finds HSIZ6 and HSIZ6-F7 but not MHIZ6. The exact contract comes before
    // the one with two legs.
    ASSERT_EQ(found->resultRows.size(), 2);
    EXPECT_EQ(found->resultRows.at(0).symbol, QStringLiteral("HSIZ6"));
    EXPECT_EQ(found->resultRows.at(0).exchange, QStringLiteral("HKFE"));

    // Channel 3: the quotation of the feed's HSIZ6, once its image arrived.
    Answers quotation(QuotationChannel);
    int seen3 = 0;
    std::shared_ptr<const ST_IMsg_Quotetion_Quote> quote;
    // The first answers may come before the feed's image and then show "--" as the last price. The
    // request is therefore posted again on each pass until a real price appears.
    ASSERT_TRUE(waitUntil([&] {
        auto q = std::make_shared<ST_IMsg_Quotetion_In>();
        q->msgType = IMsg_Quotetion_Sub;
        q->viewId = QStringLiteral("mini");
        q->symbol = QStringLiteral("HSIZ6");
        quotation.post(q);
        quote = quotation.next<ST_IMsg_Quotetion_Quote>(IMsg_Quotetion_Quote, seen3);
        return quote && quote->quotation.lastPrice != QLatin1String("--");
    }));
    EXPECT_EQ(quote->quotation.lastPrice, QStringLiteral("24150"));
    EXPECT_EQ(quote->quotation.symbol, QStringLiteral("HSIZ6"));
    EXPECT_EQ(quote->quotation.bidLevels.size(), 10);
    // The table's step is 1, so the best bid is one tick below the last price: 24150 - 1.
    EXPECT_EQ(quote->quotation.bidLevels.at(0).price, QStringLiteral("24149"));

    // Channel 3: a history tick query answered from the service's book of 1,200 ticks.
    auto tq = std::make_shared<ST_IMsg_Quotetion_QueryTick>();
    tq->msgType = IMsg_Quotetion_QueryTick;
    tq->viewId = QStringLiteral("mini");
    tq->symbol = QStringLiteral("HSIZ6");
    tq->queryMode = 0;
    quotation.post(tq);
    auto tickAnswer = quotation.next<ST_IMsg_Quotetion_QueryTick_Out>(IMsg_Quotetion_QueryTick_Out, seen3);
    ASSERT_TRUE(tickAnswer);
    // An answer holds at most one page of 500 ticks, taken from the newest end of the book: 1200 -
    // 500 + 1 = 701 is the first.
    EXPECT_EQ(tickAnswer->ticks.size(), 500);
    EXPECT_EQ(tickAnswer->ticks.first().seq, 701); // in the order the service sent them
    EXPECT_EQ(tickAnswer->ticks.last().seq, 1200);

    // Channel 3: a ticker view pages back through the history.
    openTicker(quotation, 0);
    // Posts the request and waits for the centre to handle it, but reads nothing. The loop below
    // collects the answers.
    auto rowsAt = [&](int position, int count) {
        auto r = std::make_shared<ST_IMsg_Quotetion_QueryTradeTickerData_In>();
        r->msgType = IMsg_Quotetion_QueryTradeTickerData;
        r->viewId = QStringLiteral("ticker");
        r->symbol = QStringLiteral("HSIZ6");
        r->tickOffset = position;
        r->tickCount = count;
        quotation.post(r);
        c.sync();
    };
    std::shared_ptr<const ST_IMsg_Quotetion_QueryTradeTickerData_Out> rows;
    // Position 0 is the newest tick, so position p shows seq 1200 - p. The first page covers
    // positions 0 to 499, and position 600 needs the page behind it. Early passes may get fewer
    // rows while that page is on its way, so the request is repeated until all 50 are there.
    ASSERT_TRUE(waitUntil([&] {
        rowsAt(600, 50); // beyond the first page of 500: asks the older page
        // Reads to the end and keeps the last answer, since older ones may have been made before
        // the second page arrived.
        for (; seen3 < quotation.all.size(); ++seen3)
            if (quotation.all.at(seen3)->msgType == IMsg_Quotetion_QueryTradeTickerData_Out)
                rows = imsgCast<ST_IMsg_Quotetion_QueryTradeTickerData_Out>(quotation.all.at(seen3));
        return rows && rows->rows.size() == 50;
    }));
    EXPECT_EQ(rows->firstRow, 600);
    EXPECT_EQ(rows->rows.first().seq, 600);
    // The last position is included in the range: 600 + 50 - 1.
    EXPECT_EQ(rows->lastRow, 649);

    // Channel 1: the futures page's tables with the feed's prices.
    Answers list(QuotListChannel);
    int seen1 = 0;
    auto sub = std::make_shared<ST_IMsg_QuotList_Sub>();
    sub->msgType = IMsg_QuotList_Sub;
    sub->regionId = QStringLiteral("HK");
    sub->listKey = QStringLiteral("HSI");
    list.post(sub);
    auto count = list.next<ST_IMsg_QuotList_Update>(IMsg_QuotList_Update, seen1);
    ASSERT_TRUE(count);
    // The subscription is answered with the number of rows. The rows themselves have to be asked
    // for by display range.
    EXPECT_EQ(count->intValue2, 2);
    std::shared_ptr<const ST_IMsg_QuotList_UpdateData> page;
    // Repeated because reading the range is also what subscribes the rows' symbols. Waiting for
    // the price of row 1 makes sure that the second contract's image has arrived too.
    ASSERT_TRUE(waitUntil([&] {
        auto r = std::make_shared<ST_IMsg_QuotList_Update>();
        r->msgType = IMsg_QuotList_DisplayRange;
        r->intValue1 = 0;
        r->intValue2 = 2;
        r->intValue3 = 0;
        list.post(r);
        page = list.next<ST_IMsg_QuotList_UpdateData>(IMsg_QuotList_UpdateData, seen1);
        // The first read subscribes MHIZ6; its row fills once the feed's image arrived.
        return page && page->rows.size() == 2 && page->rows.value(1).price == QLatin1String("24151");
    }));
    EXPECT_EQ(page->rows.value(0).symbol, QStringLiteral("HSIZ6"));
    EXPECT_EQ(page->rows.value(0).price, QStringLiteral("24150"));
    EXPECT_EQ(page->rows.value(1).price, QStringLiteral("24151"));

    // Channel 4: the status strip answers every request (this centre's profile is empty).
    Answers status(QuoteStatusChannel);
    int seen4 = 0;
    auto st = std::make_shared<ST_IMsg_Base>();
    st->msgType = IMsg_QuoteStatus_In;
    status.post(st);
    auto strip = status.next<ST_IMsg_QuoteStatus_Out>(IMsg_QuoteStatus_Out, seen4);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->premium, QStringLiteral("--"));
    // The centre holds a plain pointer to the tick session, so it is destroyed before the session.
    c.centre.reset();
    ticks.reset();
}

// The older rows come from the history service and the newer ones from the publisher. The steps
// check that the two join without a gap, that late ticks are put in order and that a restart of
// the numbering clears the view.
TEST(QuoteModelsAEndToEnd, LiveTickerMergesTheSubscriptionService)
{
    sandbox::SandboxTickPublisher publisher;
    ASSERT_TRUE(publisher.start());
    SandboxHistoryTicker history;
    history.setTicks("HSIZ6", book(1200));
    ASSERT_TRUE(history.start());
    auto ticks = historyTicksAt(history.port());
    ASSERT_TRUE(ticks);
    ticks->connectSubServer(QStringLiteral("127.0.0.1"), publisher.port());
    Centre c({nullptr, ticks.get()});
    knowHsiz6();
    Answers quotation(QuotationChannel);
    openTicker(quotation, 1); // live ticks of the subscription service
    const std::string topic = sandbox::tickTopic("HSIZ6");
    // A tick published before anyone has subscribed to its topic would not reach the centre, so
    // nothing is published until a subscriber is seen.
    ASSERT_TRUE(waitUntil([&] { return publisher.subscriptionCount(topic) > 0; }));

    // Rows from position 0, as the view asks on its timer.
    auto seqs = [&](int count) { return tickerSeqs(quotation, c, count); };
    // The history must be on show before the first live tick, so that the next check really tests
    // the joining of the two.
    ASSERT_TRUE(waitUntil([&] { return seqs(2) == QList<qint64>{1200, 1199}; }));

    // Live ticks above the history, one of them out of order.
    auto publish = [&](int seq) {
        // The live ticks share time, price and volume. The sequence number is the one thing that
        // can put them in order.
        sandbox::SandboxTick t;
        t.strTime = "10:30:00";
        t.price = 24200;
        t.volume = 1;
        t.seq = seq;
        publisher.publishTick("HSIZ6", t);
    };
    publish(1201);
    publish(1203);
    publish(1202);
    // Published as 1201, 1203, 1202 and shown by number, newest first. 1200 is the newest history
    // row and follows without a gap or a repeat.
    ASSERT_TRUE(waitUntil([&] { return seqs(4) == QList<qint64>{1203, 1202, 1201, 1200}; }));

    // A tick numbered 1: the service started a new day; the history older
    // than it is no longer shown.
    publish(1);
    // Three rows are asked for and one comes back, which shows that the rows of the old numbering
    // are gone and not just moved down.
    ASSERT_TRUE(waitUntil([&] { return seqs(3) == QList<qint64>{1}; }));
    c.centre.reset();
    ticks.reset();
}

// The feed's trades and the history's meet where the history answer ends:
// in the second of the first live trade (whichever of the two arrives first),
// and again after an outage of the feed, whose trades the history fills in.
// Every second's trade shows once, in order, on the side the history tells.
TEST(QuoteModelsAEndToEnd, FeedTickerMeetsTheHistoryOnceAcrossAnOutage)
{
    const int64_t start = QDateTime(QDate::currentDate(), QTime(11, 0)).toSecsSinceEpoch();
    // Feed and history service both read this path, so they tell the same trade for the same
    // second. Moving its clock is what makes new trades.
    auto path = std::make_shared<sandbox::SandboxMarketPath>();
    path->add("HSIZ6", 24150, "100000,1");
    path->setNow(start);
    for (const bool historyFirst : {true, false}) {
        SCOPED_TRACE(historyFirst ? "the history answers first" : "the live trade comes first");
        // The first pass moves the clock by 3 + 5 + 1 = 9 seconds. The second starts at 100, so
        // the shared clock never goes back and the passes do not overlap.
        int64_t now = start + (historyFirst ? 0 : 100);
        path->setNow(now);
        SandboxQuoteFeed feed;
        feed.setMarketPath(path);
        // History first: the feed holds its trades until the history answered.
        feed.setUpdateInterval(std::chrono::milliseconds(historyFirst ? 0 : 20));
        // In the first pass the feed accepts the subscription but stays silent, so no live trade
        // can come before the history. In the second pass the history's first answer is delayed by
        // 600 and the feed answers at once.
        feed.setAnswerSubscriptions(!historyFirst);
        ASSERT_TRUE(feed.start());
        SandboxHistoryTicker history;
        history.setMarketPath(path);
        if (!historyFirst)
            history.pushScript(SandboxHistoryTicker::Script::Delay, 600);
        ASSERT_TRUE(history.start());
        auto ticks = historyTicksAt(history.port());
        ASSERT_TRUE(ticks);
        FeedWorker worker(feed.port());
        Centre c({worker.worker.data(), ticks.get()});
        knowHkfeFuture(QStringLiteral("HSIZ6"), QStringLiteral("HSI"));
        Answers quotation(QuotationChannel);
        auto sub = std::make_shared<ST_IMsg_Quotetion_In>();
        sub->msgType = IMsg_Quotetion_Sub;
        sub->viewId = QStringLiteral("ticker");
        sub->symbol = QStringLiteral("HSIZ6");
        quotation.post(sub);
        openTicker(quotation, 0);
        // The feed must have seen the ticker subscription before either pass goes on, or the image
        // sent by hand below could arrive for a topic nobody has opened.
        ASSERT_TRUE(waitUntil([&] { return feed.openTopics().count("TICKER_HSIZ6") == 1; }));
        if (historyFirst) {
            ASSERT_TRUE(waitUntil([&] { return history.answeredCount() >= 1; }));
            sandbox::QuoteFeedLines lines;
            lines.setMarketPath(path);
            // Stands in for the image that the silent feed did not send on subscription. Answers
            // and updates are switched on afterwards, so the reconnect later in the test gets its
            // image in the usual way.
            ASSERT_TRUE(feed.sendRaw(lines.image("HSIZ6") + "\n"));
            feed.setAnswerSubscriptions(true);
            feed.setUpdateInterval(std::chrono::milliseconds(20));
        }

        // The rows from position 0 as the view shows them.
        QList<Quotation::TradeTickerItem> rows;
        // The rows are kept outside the lambda so that the failure text shows the answer that was
        // last compared.
        const auto read = [&](int count) { rows = tickerRows(quotation, c, count); };
        // Every second from `newest` down, once each, as the market traded it.
        const auto expected = [&](int64_t newest, int count) {
            // One trade per second, newest first: 3 rows at 11:00:00 are the trades of 11:00:00,
            // 10:59:59 and 10:59:58. The times are taken from the path itself.
            QStringList times;
            for (int64_t t = newest; t > newest - count; --t)
                times.append(QString::fromStdString(sandbox::marketTick(*path, "HSIZ6", t).strTime));
            return times;
        };
        const auto timesOf = [&] {
            QStringList times;
            for (const Quotation::TradeTickerItem& row : rows)
                times.append(row.time);
            return times;
        };
        const auto seen = [&] {
            QString text;
            for (const Quotation::TradeTickerItem& row : rows)
                text += QStringLiteral("%1@%2 ").arg(row.time).arg(row.seq);
            return text.toStdString();
        };
        // Compares the whole list of times. A second shown twice or left out where feed and
        // history meet shifts the rest of the list and fails, even if the number of rows is right.
        const auto shows = [&](int64_t newest, int count) {
            return waitUntil([&] {
                read(count);
                return timesOf() == expected(newest, count);
            });
        };
        // The trade of this second and the five before it, so the view has to hold both the feed's
        // trade and older ones from the history.
        ASSERT_TRUE(shows(now, 6)) << seen();
        // One second at a time, waiting for each to show. This way no trade is passed over before
        // the feed has sent it, and the ticker count below is exact.
        for (int i = 0; i < 3; ++i) {
            path->setNow(++now);
            ASSERT_TRUE(shows(now, 8)) << seen();
        }
        // The trade the subscription was answered with is not sent again.
        EXPECT_EQ(worker.tickers(), 4);

        // The feed down for five seconds of trading, then back.
        feed.refuseFor(std::chrono::milliseconds(400));
        feed.dropConnections();
        // The clock moves on after the last connection has closed, so the trades of the first four
        // missed seconds cannot reach the centre live.
        ASSERT_TRUE(waitUntil([&] { return feed.openConnectionCount() == 0; }));
        now += 5;
        path->setNow(now);
        // Seen again once the centre has reconnected and renewed its subscription.
        ASSERT_TRUE(waitUntil([&] { return feed.openTopics().count("TICKER_HSIZ6") == 1; }));
        path->setNow(++now);
        // The 20 rows reach across every join: 1 trade after the reconnect, 5 from the outage, 4
        // from before it and 10 older ones from the history.
        ASSERT_TRUE(shows(now, 20)) << seen();
        // The side a trade took, whichever road brought it.
        for (int i = 0; i < rows.size(); ++i) {
            // The list was just found to have one row per second, so row i belongs to the second
            // now - i.
            const sandbox::SandboxTick tick = sandbox::marketTick(*path, "HSIZ6", now - i);
            EXPECT_EQ(rows.at(i).tradeSide, TickCodec::tradeSideOf(tick.baDir)) << tick.strTime;
        }
        c.centre.reset();
        ticks.reset();
    }
}

// Runs a change of type 3 and one of type 0 and expects the same from both: old rows until the
// centre is told, then the new book from its newest tick.
TEST(QuoteModelsAEndToEnd, QuoteChangesStartTheTickerViewsOver)
{
    SandboxHistoryTicker history;
    history.setTicks("HSIZ6", book(1200));
    ASSERT_TRUE(history.start());
    auto ticks = historyTicksAt(history.port());
    ASSERT_TRUE(ticks);
    Centre c({nullptr, ticks.get()});
    knowHsiz6();
    Answers quotation(QuotationChannel);
    openTicker(quotation, 0);
    // The newest rows, as the view asks on its timer.
    auto seqs = [&] { return tickerSeqs(quotation, c, 2); };
    ASSERT_TRUE(waitUntil([&] { return seqs() == QList<qint64>{1200, 1199}; }));

    // After a change of quote source the service holds another book: the
    // view keeps its rows until the centre is told, then asks again.
    const struct
    {
        // The book sizes differ from 1200 and from each other, so the first seq shows which book
        // the rows came from: 1200, 300 or 50.
        int type;
        int bookSize;
    } changes[] = {{3, 300}, {0, 50}};
    for (const auto& step : changes) {
        SCOPED_TRACE(step.type);
        history.setTicks("HSIZ6", book(step.bookSize));
        const int asked = history.requestCount();
        // The service already holds the new book at this point. Old rows here show that the view
        // works from what it has loaded and does not ask again for the newest rows.
        EXPECT_EQ(seqs(), (QList<qint64>{1200, 1199}));
        // Called by name from another thread, so the call is queued to the centre's thread and
        // returns before it has run. The wait below covers that.
        QMetaObject::invokeMethod(c.centre.get(), "onQuoteChangeSlot", Q_ARG(int, step.type));
        ASSERT_TRUE(waitUntil([&] { return seqs() == QList<qint64>{step.bookSize, step.bookSize - 1}; }));
        // The new rows must come from a fresh request to the service.
        EXPECT_GT(history.requestCount(), asked);
        history.setTicks("HSIZ6", book(1200)); // the next step starts from the first book again
        QMetaObject::invokeMethod(c.centre.get(), "onQuoteChangeSlot", Q_ARG(int, 3));
        ASSERT_TRUE(waitUntil([&] { return seqs() == QList<qint64>{1200, 1199}; }));
    }
    c.centre.reset();
    ticks.reset();
}

// The figures are worked out from two quotes, the warrant's own and that of 00700, together with
// the terms from the product-master message. All three have to be there before a field can be
// checked.
TEST(QuoteModelsAEndToEnd, WarrantQuotationsAgainstTheFeedsUnderlier)
{
    sandbox::ScriptedMarket market;
    ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile()));
    SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(0));
    feed.setSymbols(market.symbols());
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    Centre c({worker.worker.data(), nullptr});
    CSpreadTableManage::instance()->setSpreadTableMap(
        {{QStringLiteral("SEHK"), QString::fromStdString(market.find("00700")->spreadTable)}});

    // Their warrant records come as the product master's message 59 does.
    CInnerMessage source;
    // The centre lives on its own thread, so the signal is queued and the message is read there
    // later. The message must therefore be complete before it is emitted and stay unchanged
    // afterwards.
    QObject::connect(&source, &CInnerMessage::outIMsgSignal, c.centre.get(), &MarketDataCenter::onIMsgSlot);
    auto m59 = std::make_shared<ST_IMsg_ProductMaster_WarrantByUnderlier>();
    ProducMaster::WarrantByUnderlier& under = m59->underlierMap[QStringLiteral("00700")];
    under.underlier = QStringLiteral("00700");
    // Type, name and underlier come from the market data, and the terms from the arguments, with 0
    // for a term that does not apply. A symbol missing from the data gives an empty record and not
    // a null access. The ratio of 10 enters the figures below.
    auto warrant = [&](const char* symbol, double strike, double strike2, double callPrice) {
        const sandbox::QuoteFeedSymbol* listed = market.find(symbol);
        ProducMaster::SecuritiesBaseInfo w;
        w.baseInfo.localSymbol = QString::fromLatin1(symbol);
        w.baseInfo.productType = listed ? listed->securityType : 0;
        w.baseInfo.exchangeID = QStringLiteral("SEHK");
        w.baseInfo.spreadTableCode = QStringLiteral("SEHK");
        w.baseInfo.engName = QString::fromStdString(listed ? listed->name : std::string());
        w.warrantSpecInfo.underlier = QString::fromStdString(listed ? listed->underlier : std::string());
        w.warrantSpecInfo.putCall = 1;
        w.warrantSpecInfo.strikePrice = strike;
        w.warrantSpecInfo.strikePrice2 = strike2;
        w.warrantSpecInfo.callPrice = callPrice;
        w.warrantSpecInfo.conversionRatio = 10;
        return w;
    };
    under.warrantList.insert(QStringLiteral("13579"), warrant("13579", 300, 0, 0));
    under.warrantList.insert(QStringLiteral("47001"), warrant("47001", 330, 360, 0));
    // 47001 is entered in both lists with the same record. Its second strike, 360, is the upper
    // end of its range.
    under.inlineList.insert(QStringLiteral("47001"), under.warrantList.value(QStringLiteral("47001")));
    under.cbbcList.insert(QStringLiteral("60001"), warrant("60001", 290, 0, 295));
    emit source.outIMsgSignal(m59);

    // 00700 at 320.2 on the feed.
    const struct
    {
        const char* symbol;
        const char* last;
        // Field number to expected text, for the fields checked in that case. The distances of
        // 60001 are divided by the level and not by the price of 00700: (320.2 - 295) / 295 =
        // 8.54% and (320.2 - 290) / 290 = 10.41%.
        QMap<int, QString> fields;
    } cases[] = {
        // bep 10 x 0.235 + 300; premium (302.35 - 320.2) / 320.2; gearing 320.2 / 2.35
        {"13579", "0.235", {{29, "302.350"}, {27, "-5.57%"}, {33, "136.26"}, {28, "300"}, {35, "10.00"}}},
        // 320.2 below the lower strike: (330 - 320.2) / 320.2; gearing 1 / 0.41
        {"47001", "0.410", {{27, "3.06%"}, {43, "330"}, {42, "360"}, {33, "2.44"}}},
        // bep 291.28; premium -9.03%; to the call price 8.54%, to the strike 10.41%
        {"60001", "0.128", {{29, "291.280"}, {27, "-9.03%"}, {41, "8.54%"}, {39, "10.41%"}, {40, "295"}}},
    };
    Answers quotation(QuotationChannel);
    int seen = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.symbol);
        std::shared_ptr<const ST_IMsg_Quotetion_Quote> quote;
        // Asked until the warrant's and the underlier's images have arrived.
        ASSERT_TRUE(waitUntil([&] {
            auto q = std::make_shared<ST_IMsg_Quotetion_In>();
            q->msgType = IMsg_Quotetion_Sub;
            q->viewId = QStringLiteral("quote");
            q->symbol = QString::fromLatin1(k.symbol);
            quotation.post(q);
            quote = quotation.next<ST_IMsg_Quotetion_Quote>(IMsg_Quotetion_Quote, seen);
            // Field 27 needs both of its checks: a missing key reads as an empty text, which also
            // differs from "--" and would end the wait too early.
            return quote && quote->quotation.lastPrice != QLatin1String("--")
                   && quote->quotation.fieldMap.value(27).toString() != QLatin1String("--")
                   && quote->quotation.fieldMap.contains(27);
        }));
        EXPECT_EQ(quote->quotation.lastPrice, QLatin1String(k.last));
        for (auto it = k.fields.constBegin(); it != k.fields.constEnd(); ++it)
            EXPECT_EQ(quote->quotation.fieldMap.value(it.key()).toString(), it.value()) << it.key();
    }
    c.centre.reset();
}

// The same level at price 0 is asked for at three times of one day. The feed does not change in
// between, so a different text can come only from the clock the rules use.
TEST(QuoteModelsAEndToEnd, ZeroPriceLevelOfAMainContractShowsAnAuctionOrderBeforeTheOpen)
{
    sandbox::ScriptedMarket market;
    ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile()));
    SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(0));
    feed.setSymbols(market.symbols());
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    Centre c({worker.worker.data(), nullptr});
    CSpreadTableManage::instance()->setSpreadTableMap(
        {{QStringLiteral("HKFE_IDX"), QString::fromStdString(market.find("HSImain")->spreadTable)}});
    struct Clock
    {
        // Puts the normal clock back even when an ASSERT leaves the test early, so later tests do
        // not run at a fixed time.
        ~Clock() { setRulesClock(nullptr); }
    } restore;
    // A fixed Monday, so the result does not depend on the day the test runs.
    const QDate day(2026, 12, 14);

    // HSImain's third bid level is at price 0 with its volume.
    const struct
    {
        // 08:50 lies before the morning open and 12:45 before the afternoon open, and both show
        // AO. At 10:00, during trading, the price is shown as 0.
        QTime at;
        const char* third;
    } cases[] = {{QTime(8, 50), "AO"}, {QTime(10, 0), "0"}, {QTime(12, 45), "AO"}};
    Answers quotation(QuotationChannel);
    int seen = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.at.toString().toStdString());
        // Day and time are copied into the function, so it stays valid after the loop variable has
        // moved on.
        setRulesClock([day, at = k.at] { return QDateTime(day, at); });
        std::shared_ptr<const ST_IMsg_Quotetion_Quote> quote;
        // The text of a level is made when the view asks, so a new request after the clock change
        // is enough and the feed need not send anything again.
        ASSERT_TRUE(waitUntil([&] {
            auto q = std::make_shared<ST_IMsg_Quotetion_In>();
            q->msgType = IMsg_Quotetion_Sub;
            q->viewId = QStringLiteral("quote");
            q->symbol = QStringLiteral("HSImain");
            quotation.post(q);
            quote = quotation.next<ST_IMsg_Quotetion_Quote>(IMsg_Quotetion_Quote, seen);
            return quote && quote->quotation.bidLevels.size() == 10;
        }));
        const QVector<LevelRow>& bids = quote->quotation.bidLevels;
        EXPECT_EQ(quote->quotation.lastPrice, QStringLiteral("24158"));
        EXPECT_EQ(bids.at(0).price, QStringLiteral("24157"));
        EXPECT_EQ(bids.at(2).price, QLatin1String(k.third));
        EXPECT_FALSE(bids.at(2).volume.isEmpty());
        // The zero level takes up one place and leaves its neighbours alone: 24157 is at index 0
        // and 24154 at index 3, three ticks lower.
        EXPECT_EQ(bids.at(3).price, QStringLiteral("24154"));
    }
    c.centre.reset();
}
