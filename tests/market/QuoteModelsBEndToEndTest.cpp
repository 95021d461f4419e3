// The quote models inside a running market data centre, fed by the sandbox
// quote feed: requests posted on the channels as the UI bridge posts them,
// answers read as a view would show them.
#include <gtest/gtest.h>

#include <iostream>

#include "BusRequests.h"
#include "BusAnswers.h"
#include "CentreTestSupport.h"
#include "DataModelControl.h"
#include "OptionQuoteModel.h"
#include "PmsSandboxServer.h"
#include "ProductMasterMessages.h"
#include "ProducMasterSession.h"
#include "QuoteModelAnswersB.h"
#include "ScriptedMarket.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

using namespace markettest;
using sandbox::SandboxQuoteFeed;
using testsupport::waitUntil;

namespace {

bool hasTopic(const SandboxQuoteFeed& feed, const std::string& topic)
{
    return feed.openTopics().count(topic) > 0;
}

STPushAccountPosition position(const QString& account, const QString& symbol, double quantity)
{
    STPushAccountPosition p;
    p.strAccount = account;
    p.strSymbol = symbol;
    p.dQuantity = quantity;
    return p;
}

std::string depthLine(const std::string& symbol, const std::string& bids, const std::string& asks)
{
    return "image|ORDDP_" + symbol + "|0|" + symbol + "|416|" + bids + "|417|" + asks + "|\n";
}

} // namespace

TEST(QuoteModelsEndToEnd, OrderDepthFromTheSandboxFeed)
{
    SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(0)); // only the scripted lines after the first answers
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    Centre c({worker.worker.data()});
    CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("FUT1"), QStringLiteral("100000,1")}});
    // The product master's records of the futures.
    for (const char* s : {"HSIZ6", "GCZ6"}) {
        market_quote::SecurityInfo info;
        info.symbol = QString::fromLatin1(s);
        info.exchange = QByteArray(s) == "HSIZ6" ? QStringLiteral("HKFE") : QStringLiteral("SGX");
        info.prod_type = 2;
        info.leg_count = 1;
        info.spread_code = QStringLiteral("FUT1");
        SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
        CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
    }
    Answers answers(OrderDepthChannel);
    int seen = 0;
    auto ask = [&](const QString& symbol, int mode) {
        auto r = std::make_shared<ST_IMsg_OrderDepth_IN>();
        r->msgType = IMsg_OrderDepth_IN;
        r->viewId = QStringLiteral("depth");
        r->symbol = symbol;
        r->depthType = mode;
        emit answers.channel->inIMsgSignal(r);
    };

    // The first request subscribes the depth topic and answers empty rows;
    // other exchanges and unknown symbols get nothing.
    ask(QStringLiteral("GCZ6"), 1);
    ask(QStringLiteral("NOPE"), 1);
    ask(QStringLiteral("HSIZ6"), 1);
    auto first = answers.next<ST_IMsg_OrderDepth>(IMsg_OrderDepth, seen);
    ASSERT_TRUE(first);
    EXPECT_EQ(answers.all.size(), 1);
    EXPECT_EQ(first->viewId, QStringLiteral("depth"));
    EXPECT_TRUE(first->depthList1.isEmpty());
    EXPECT_TRUE(first->depthList2.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return hasTopic(feed, "ORDDP_HSIZ6"); }));
    EXPECT_FALSE(hasTopic(feed, "ORDDP_GCZ6"));

    // The feed's depth: ten bid and ten ask prices, one order each.
    std::shared_ptr<const ST_IMsg_OrderDepth> filled;
    ASSERT_TRUE(waitUntil([&] {
        ask(QStringLiteral("HSIZ6"), 1);
        filled = answers.next<ST_IMsg_OrderDepth>(IMsg_OrderDepth, seen);
        return filled && !filled->depthList1.isEmpty();
    }));
    EXPECT_EQ(filled->depthList1.size(), 10);
    EXPECT_EQ(filled->depthList2.size(), 10);
    EXPECT_EQ(filled->depthList1.first().price, QStringLiteral("24149"));
    EXPECT_EQ(filled->depthList2.first().price, QStringLiteral("24151"));

    // A scripted depth: repeated prices, all three size classes, and a zero
    // price that leads the ask side once the feed client has ordered it.
    ASSERT_TRUE(feed.sendRaw(depthLine("HSIZ6", "2:3:24149:1,3:10:24149:1,4:60:24149:1,5:5:24148:1,",
                                       "1:51:24151:1,2:6:24152:1,3:50:24152:1,9:7:0:1,")));
    struct Case
    {
        int mode;
        QStringList bids; // price|volume|small|medium|large
        QStringList asks;
    } cases[] = {
        {0, {"24149|3|||", "24149|10|||", "24149|60|||", "24148|5|||"}, {"0|7|||", "24151|51|||", "24152|6|||", "24152|50|||"}},
        {1, {"24149|73(3)|||", "24148|5(1)|||"}, {"24151|51(1)|||", "24152|56(2)|||"}},
        {2, {"24149|73(3)|3(1)|10(1)|60(1)", "24148|5(1)|5(1)||"}, {"24151|51(1)|||51(1)", "24152|56(2)||56(2)|"}},
        {3, {}, {}},
    };
    auto texts = [](const QList<OrderDepthRow>& rows) {
        QStringList out;
        for (const OrderDepthRow& r : rows)
            out << QStringList{r.price, r.volume, r.smallOrders, r.mediumOrders, r.largeOrders}.join('|');
        return out;
    };
    ASSERT_TRUE(waitUntil([&] {
        ask(QStringLiteral("HSIZ6"), 1);
        auto a = answers.next<ST_IMsg_OrderDepth>(IMsg_OrderDepth, seen);
        return a && a->depthList1.size() == 2;
    }));
    for (const Case& k : cases) {
        ask(QStringLiteral("HSIZ6"), k.mode);
        auto a = answers.next<ST_IMsg_OrderDepth>(IMsg_OrderDepth, seen);
        ASSERT_TRUE(a) << k.mode;
        EXPECT_EQ(texts(a->depthList1).join('/').toStdString(), k.bids.join('/').toStdString()) << k.mode;
        EXPECT_EQ(texts(a->depthList2).join('/').toStdString(), k.asks.join('/').toStdString()) << k.mode;
    }
}

TEST(QuoteModelsEndToEnd, OptionViewsFromTheSandboxProductMasterAndFeed)
{
    // The feed serves the sandbox's market of the same day: the chain's
    // strikes lie around the continuous contract's price.
    sandbox::ScriptedMarket market;
    ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile(), QDate(2026, 3, 20)));
    SandboxQuoteFeed feed;
    feed.setSymbols(market.symbols());
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    PmsSandboxServer server;
    ASSERT_TRUE(server.loadDataSet(PmsSandboxServer::defaultDataSetPath(), 2026, 3, 20));
    ASSERT_TRUE(server.start());
    CProducMasterSession session;
    ASSERT_TRUE(connectSession(session, server.port()));
    Centre c({worker.worker.data(), nullptr, &session});
    QObject::connect(&session, &CProducMasterSession::outConnectStatusSignal, c.centre.get(),
                     &MarketDataCenter::outQueryProducMasterSlot);
    Answers answers(OptionQuoteChannel);
    int seen = 0;
    auto post = [&](int type, const QString& symbol) {
        if (type == IMsg_OptionQuote_BaseQuoteSeries_In) {
            auto r = std::make_shared<ST_IMsg_OptionQuote_BaseQuoteSeries_In>();
            r->msgType = type;
            r->viewId = QStringLiteral("chain");
            emit answers.channel->inIMsgSignal(r);
            return;
        }
        auto r = std::make_shared<ST_IMsg_OptionQuote_BaseQuoteMonth_In>();
        r->msgType = type;
        r->viewId = QStringLiteral("chain");
        r->symbol = symbol;
        emit answers.channel->inIMsgSignal(r);
    };

    // The product master's supported options reach the model as message 57.
    emit session.outConnectStatusSignal(true);
    std::shared_ptr<const ST_IMsg_OptionQuote_UpdateSeries> series;
    ASSERT_TRUE(waitUntil(
        [&] {
            post(IMsg_OptionQuote_BaseQuoteSeries_In, QString());
            c.sync();
            series = answers.next<ST_IMsg_OptionQuote_UpdateSeries>(IMsg_OptionQuote_UpdateSeries, seen);
            return bool(series);
        },
        15000));
    EXPECT_EQ(series->seriesList, QStringList{QStringLiteral("HSI")});
    FuturesMemberMap chains;
    onThreadOf(c.centre.get(), [&] { chains = c.centre->optionQuoteModel()->getOptionInfoMap(); });
    // The third month's chain lists no options: no member, though its month is listed below.
    EXPECT_EQ(chains.keys(), (QStringList{QStringLiteral("HSIH6"), QStringLiteral("HSIJ6")}));
    // Thirty-one strikes each; the odd second chain leaves its extra call unused.
    EXPECT_EQ(chains.value(QStringLiteral("HSIH6")).rows.size(), 31);
    EXPECT_EQ(chains.value(QStringLiteral("HSIJ6")).rows.size(), 31);

    // Months, then the base quote of the first month's contract.
    post(IMsg_OptionQuote_Month_In, QStringLiteral("HSI"));
    auto months = answers.next<ST_IMsg_OptionQuote_UpdateMonth>(IMsg_OptionQuote_UpdateMonth, seen);
    ASSERT_TRUE(months);
    EXPECT_EQ(months->monthList,
              (QStringList{QStringLiteral("2026/03"), QStringLiteral("2026/04"), QStringLiteral("2026/05")}));
    auto base = answers.next<ST_IMsg_OptionQuote_UpdateBaseQuote>(IMsg_OptionQuote_UpdateBaseQuote, seen);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->viewId, QStringLiteral("chain"));
    // That request subscribed the contract at the feed.
    EXPECT_TRUE(waitUntil([&] { return hasTopic(feed, "HSIH6"); }));

    // Positions as the position centre hands them in: a full map, then one record.
    AccountPositionMap all;
    all[QStringLiteral("A1")][QStringLiteral("HSIH6")] = position(QStringLiteral("A1"), QStringLiteral("HSIH6"), 2);
    QMetaObject::invokeMethod(c.centre.get(), "outUpdateAccountAllPositionDataSlot", Qt::QueuedConnection,
                              Q_ARG(QVariant, QVariant::fromValue(all)));
    QMetaObject::invokeMethod(c.centre.get(), "outUpdateAccountPositionDataSlot", Qt::QueuedConnection,
                              Q_ARG(QVariant, QVariant::fromValue(position(QStringLiteral("A2"), QStringLiteral("HSIH6"), 3))));
    QMetaObject::invokeMethod(c.centre.get(), "outUpdateAccountPositionDataSlot", Qt::QueuedConnection,
                              Q_ARG(QVariant, QVariant::fromValue(position(QString(), QStringLiteral("HSIJ6"), 3))));
    c.sync();
    AccountPositionMap held;
    onThreadOf(c.centre.get(), [&] { held = c.centre->optionQuoteModel()->positions(); });
    EXPECT_EQ(held.keys(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));

    // The base quote once the feed has answered carries the delta of both accounts.
    std::shared_ptr<const ST_IMsg_OptionQuote_UpdateBaseQuote> quoted;
    ASSERT_TRUE(waitUntil([&] {
        post(IMsg_OptionQuote_BaseQuoteMonth_In, QStringLiteral("HSIH6"));
        quoted = answers.next<ST_IMsg_OptionQuote_UpdateBaseQuote>(IMsg_OptionQuote_UpdateBaseQuote, seen);
        return quoted && quoted->baseQuote.symbol == QStringLiteral("HSIH6");
    }, 10000));
    EXPECT_NE(quoted->baseQuote.lastPrice, QStringLiteral("--"));
    EXPECT_EQ(quoted->baseQuote.exposure.toStdString(), "HSI/MHI portfolio delta: 5.000");
    ASSERT_EQ(quoted->baseQuote.exposureList.size(), 1);
    const OptionExposureItem& row = quoted->baseQuote.exposureList.first();
    EXPECT_EQ(row.account, QStringLiteral("A2"));
    EXPECT_EQ(row.position, QStringLiteral("5"));
    EXPECT_EQ(row.exposure, QStringLiteral("5.000"));
    EXPECT_EQ(row.mainSymbol, QStringLiteral("HSImain"));

    // The T-quote of every strike, lowest first, with quotes for the two
    // visible rows only.
    Answers tquotes(OptionQuoteChannel);
    int tseen = 0;
    // Asks for the March T-quote and takes the next answer.
    auto askTQuote = [&](int strikeCount, int firstRow, int lastRow) {
        auto r = std::make_shared<ST_IMsg_OptionQuote_Quote_In>();
        r->msgType = IMsg_OptionQuote_Quote_In;
        r->viewId = QStringLiteral("chain");
        r->symbol = QStringLiteral("HSIH6");
        r->strikeCount = strikeCount;
        r->firstRow = firstRow;
        r->lastRow = lastRow;
        emit tquotes.channel->inIMsgSignal(r);
        return tquotes.next<ST_IMsg_OptionQuote_UpdateOptionQuote>(IMsg_OptionQuote_UpdateOptionQuote, tseen);
    };
    std::shared_ptr<const ST_IMsg_OptionQuote_UpdateOptionQuote> table;
    ASSERT_TRUE(waitUntil([&] {
        table = askTQuote(0, 0, 1);
        return table && table->optionQuotes.size() == 31 && !table->optionQuotes.value(0).call.volume.isEmpty()
            && !table->optionQuotes.value(1).put.volume.isEmpty();
    }, 10000));
    EXPECT_EQ(table->optionQuotes.value(0).strike.strikeText, QStringLiteral("21000"));
    EXPECT_EQ(table->optionQuotes.value(30).strike.strikeText, QStringLiteral("27000"));
    EXPECT_EQ(table->optionQuotes.value(0).callSymbol, QStringLiteral("HSI21000C6"));
    // The strikes lie around the continuous contract's price (about 24150).
    const int gear = table->optionQuotes.value(0).gearIndex;
    EXPECT_TRUE(gear > 5 && gear < 25) << gear;
    // The feed's option snapshot: the implied volatility and the five greeks.
    const OptionQuotItem& call = table->optionQuotes.value(0).call;
    EXPECT_EQ(QStringList({call.impliedVolatility, call.delta, call.gamma, call.theta, call.vega, call.rho}),
              QStringList({"21.50%", "0.520", "0.013", "-0.800", "12.400", "3.100"}));
    for (int hidden : {2, 15, 30}) {
        EXPECT_TRUE(table->optionQuotes.value(hidden).call.volume.isEmpty()) << hidden;
        EXPECT_TRUE(table->optionQuotes.value(hidden).put.volume.isEmpty()) << hidden;
    }
    EXPECT_FALSE(hasTopic(feed, "HSI27000C6"));

    // A window of six strikes: three at or above the price, three below it
    // (the gear index counts the rows below, less one), wherever the price walks.
    std::shared_ptr<const ST_IMsg_OptionQuote_UpdateOptionQuote> window;
    ASSERT_TRUE(waitUntil([&] {
        window = askTQuote(6, 0, 5);
        return window && window->optionQuotes.size() == 6;
    }, 10000));
    EXPECT_EQ(window->optionQuotes.value(0).gearIndex, 2);
    const auto strikeOf = [&](int row) { return window->optionQuotes.value(row).strike.strikeText.toInt(); };
    EXPECT_EQ(strikeOf(5) - strikeOf(0), 1000);

    EXPECT_TRUE(session.stop());
    c.centre.reset();
    server.stop();
}

TEST(QuoteModelsEndToEnd, WatchAndStockListsFromTheSandboxFeed)
{
    SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(0)); // the images only: prices stay put
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    Centre c({worker.worker.data()});
    CSpreadTableManage::instance()->setSpreadTableMap(
        {{QStringLiteral("SEHK1"), QStringLiteral("1000,0.05,9995,5")}, {QStringLiteral("FUT1"), QStringLiteral("100000,1")}});

    // The stock lists as the product-master decoder hands them over (54).
    auto stocks = std::make_shared<ST_IMsg_ProductMaster_StockProductBasicInfo>();
    for (const char* symbol : {"00700", "00005", "00001"}) {
        auto r = std::make_shared<ProducMaster::SeriesBaseInfo>();
        r->localSymbol = QString::fromLatin1(symbol);
        r->exchangeID = QStringLiteral("SEHK");
        r->productType = QStringLiteral("1");
        r->spreadTableCode = QStringLiteral("SEHK1");
        r->engName = r->GB_Name = r->CHI_Name = QStringLiteral("name ") + r->localSymbol;
        stocks->securitiesMap[1].append(r);
    }
    QMetaObject::invokeMethod(c.centre.get(), "onIMsgSlot", Qt::QueuedConnection, Q_ARG(IMsgPtr, stocks));
    c.sync();

    Answers lists(SecuritiesChannel);
    int seen = 0;
    auto askList = [&](int type, int market, int begin, int end) {
        auto r = std::make_shared<ST_IMsg_Securities_In>();
        r->msgType = type;
        r->listKey = market;
        r->intValue2 = begin;
        r->intValue3 = end;
        emit lists.channel->inIMsgSignal(r);
    };
    std::shared_ptr<const ST_IMsg_Securities_UpdateData> rows;
    ASSERT_TRUE(waitUntil([&] {
        askList(IMsg_Securities_Query, 1, 0, 20);
        auto count = lists.next<ST_IMsg_Securities_UpdateRow>(IMsg_Securities_UpdateRow, seen);
        rows = lists.next<ST_IMsg_Securities_UpdateData>(IMsg_Securities_UpdateData, seen);
        // Until the feed's first image the row may read "--" or "0.00".
        return count && count->rowCount == 3 && rows && rows->rows.size() == 3
            && rows->rows.value(2).price == QStringLiteral("320.20");
    }, 10000));
    QStringList symbols;
    for (const SecuritiesDisplayData& r : rows->rows)
        symbols << QStringLiteral("%1 %2").arg(r.seq).arg(r.symbol);
    EXPECT_EQ(symbols, (QStringList{"1 00001", "2 00005", "3 00700"}));
    EXPECT_EQ(rows->rows.value(2).price, QStringLiteral("320.20")); // the ladder's decimals
    // A negative begin and a market without list: the count only.
    const int before = lists.all.size();
    askList(IMsg_Securities_Query, 1, -1, 2);
    askList(IMsg_Securities_Query, 2, 0, 20);
    c.sync();
    waitUntil([&] { return lists.all.size() >= before + 2; });
    c.sync();
    QCoreApplication::processEvents();
    ASSERT_EQ(lists.all.size(), before + 2);
    EXPECT_EQ(lists.all.at(before)->msgType, IMsg_Securities_UpdateRow);
    EXPECT_EQ(lists.all.at(before + 1)->msgType, IMsg_Securities_UpdateRow);
    seen = lists.all.size();

    // Watch groups as the user-configuration store sends them (14), a sort
    // word (16), then the rows (15).
    Answers watch(WatchListChannel);
    int wseen = 0;
    auto groups = std::make_shared<ST_IMsg_WatchList_UpdateData_In>();
    groups->msgType = IMsg_WatchList_UpdateData_In;
    WatchGroupInfo g;
    g.groupId = 7;
    for (const char* symbol : {"00005", "HSIZ6", "00700"}) {
        WatchSymbolInfo e;
        e.symbol = QString::fromLatin1(symbol);
        g.watchList.append(e);
    }
    groups->watchGroups = {g};
    emit watch.channel->inIMsgSignal(groups);
    auto sort = std::make_shared<ST_IMsg_WatchList_In>();
    sort->msgType = IMsg_WatchList_Sort;
    sort->viewId = QStringLiteral("watch");
    sort->intValue1 = 7;
    sort->intValue2 = 3; // price
    sort->intValue3 = 1; // descending
    emit watch.channel->inIMsgSignal(sort);
    std::shared_ptr<const ST_IMsg_WatchList_UpdateData_Out> shown;
    QStringList order;
    ASSERT_TRUE(waitUntil([&] {
        auto r = std::make_shared<ST_IMsg_WatchList_In>();
        r->msgType = IMsg_WatchList_In;
        r->viewId = QStringLiteral("watch");
        r->intValue1 = 0;
        r->intValue2 = 10;
        r->intValue3 = 7;
        emit watch.channel->inIMsgSignal(r);
        shown = watch.next<ST_IMsg_WatchList_UpdateData_Out>(IMsg_WatchList_UpdateData_Out, wseen);
        order.clear();
        if (shown)
            for (const WatchListDisplayData& row : shown->rows)
                order << row.symbol + QLatin1Char(' ') + row.price;
        return order == QStringList{"HSIZ6 24150", "00700 320.20", "00005 61.25"};
    }, 10000)) << order.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(shown->viewId, QStringLiteral("watch"));
}
