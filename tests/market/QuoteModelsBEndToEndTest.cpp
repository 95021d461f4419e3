// The quote models inside a running market data centre, fed by the sandbox
// quote feed: requests posted on the channels as the UI bridge posts them,
// answers read as a view would show them.
#include <gtest/gtest.h>

#include "BusRequests.h"
#include "CentreTestSupport.h"
#include "DataModelControl.h"
#include "QuoteModelAnswersB.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

using namespace markettest;
using sandbox::SandboxQuoteFeed;
using testsupport::waitUntil;

namespace {

// Every answer of one channel, delivered on the test's thread.
struct Answers
{
    QObject context;
    QList<IMsgPtr> all;
    CDataModelControl* channel = nullptr;
    explicit Answers(int id)
    {
        channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), id);
        QObject::connect(channel, &CInnerMessage::outIMsgSignal, &context, [this](IMsgPtr m) { all.append(m); });
    }
    template <class T>
    std::shared_ptr<const T> next(int type, int& seen)
    {
        std::shared_ptr<const T> got;
        waitUntil([&] {
            for (; seen < all.size() && !got; ++seen)
                if (all.at(seen)->msgType == type)
                    got = imsgCast<T>(all.at(seen));
            return bool(got);
        });
        return got;
    }
};

bool hasTopic(const SandboxQuoteFeed& feed, const std::string& topic)
{
    return feed.openTopics().count(topic) > 0;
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
