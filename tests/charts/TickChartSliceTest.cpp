// The tick chart over the whole road on 127.0.0.1: the sandbox history-tick
// service answers its history, the sandbox quote feed carries its live
// trades into the market data centre, and the process's market bridge hands
// both to the chart. The chart is the only view of its symbol: its own
// live-tick reads are what subscribe the symbol at the feed.
#include <QTest>
#include <gtest/gtest.h>

#include "CentreTestSupport.h"
#include "SandboxHistoryTicker.h"
#include "SandboxQuoteFeed.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "TickChartView.h"
#include "TickTestRows.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"

using namespace markettest;
using testsupport::waitUntil;

namespace {

const char* const kSymbol = "HSIZ6";

// History seqs 1..count, one a second, the last at the given second of the day.
std::vector<sandbox::SandboxTick> historyEndingAt(int lastSecondOfDay, int count)
{
    std::vector<sandbox::SandboxTick> ticks;
    for (int i = 1; i <= count; ++i) {
        const int s = lastSecondOfDay - (count - i);
        sandbox::SandboxTick t;
        t.strTime = tickTimeOf(s).toStdString();
        t.price = 24100 + i;
        t.volume = 1 + i % 5;
        t.seq = i;
        t.baDir = i % 2;
        ticks.push_back(t);
    }
    return ticks;
}

// One trade of the symbol as the feed writes it.
std::string tradeLine(const char* time, int price, int volume)
{
    return std::string("image|TICKER_") + kSymbol + "|3|" + std::to_string(price) + "|4|" + std::to_string(volume)
           + "|33|" + time + "|\n";
}

// The securities and spread tables this test adds leave with it.
class TickChartSlice : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SecurityBaseInfoManage::instance()->clear();
        CSpreadTableManage::instance()->clear();
    }
};

} // namespace

TEST_F(TickChartSlice, LiveTicksKeepArrivingAfterMidnight)
{
    sandbox::SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(0));
    // The image is written below; the feed's own ticker answer would add a
    // trade at a made-up time.
    feed.setAnswerSubscriptions(false);
    ASSERT_TRUE(feed.start());
    sandbox::SandboxHistoryTicker history;
    history.setTicks(kSymbol, historyEndingAt(23 * 3600 + 59 * 60 + 49, 20));
    ASSERT_TRUE(history.start());
    auto ticks = historyTicksAt(history.port());
    ASSERT_TRUE(ticks);

    FeedWorker worker(feed.port());
    Centre c({worker.worker.data(), ticks.get()});
    knowHkfeFuture(QString::fromLatin1(kSymbol), QStringLiteral("HSI"));

    // The bridge the chart finds in the process, as at start-up.
    UiMarketDataManage::Sources sources;
    sources.market = c.centre.get();
    CUIDataManage::instance()->getUiMarketDataManage()->init(sources);

    TickChartView chart;
    chart.resize(900, 420);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.setSymbol(QString::fromLatin1(kSymbol));

    // No other view asks for the symbol: the chart's live-tick reads open
    // its quote and its trades at the feed.
    const std::string open = std::string("open|") + kSymbol + "|" + kSymbol + "|mode|both|";
    ASSERT_TRUE(feed.waitForLine(open));
    ASSERT_TRUE(feed.waitForLine(std::string("open|TICKER_") + kSymbol + "|TICKER_" + kSymbol + "|mode|both|"));
    sandbox::QuoteFeedLines lines;
    ASSERT_TRUE(feed.sendRaw(lines.image(kSymbol) + "\n"));

    ASSERT_TRUE(waitUntil([&] { return chart.historyTicks().seqMap.size() == 20; }, 10000));
    EXPECT_EQ(chart.realTimeStr(), QStringLiteral("23:59:49"));

    const auto liveTimes = [&] {
        QStringList out;
        for (const auto& row : chart.realTimeTicks().seqMap)
            out << row.time;
        return out;
    };
    // Before midnight, then after it: the chart goes on taking them, in
    // order, at the keys after the ones before.
    ASSERT_TRUE(feed.sendRaw(tradeLine("23:59:55", 24130, 2) + tradeLine("23:59:58", 24131, 3)));
    ASSERT_TRUE(waitUntil([&] { return chart.realTimeTicks().seqMap.size() == 2; }, 10000)) << liveTimes().join(',').toStdString();
    ASSERT_TRUE(feed.sendRaw(tradeLine("00:00:01", 24129, 4) + tradeLine("00:00:03", 24133, 5)));
    ASSERT_TRUE(waitUntil([&] { return chart.realTimeTicks().seqMap.size() == 4; }, 10000)) << liveTimes().join(',').toStdString();
    ASSERT_TRUE(feed.sendRaw(tradeLine("00:00:07", 24135, 6)));
    ASSERT_TRUE(waitUntil([&] { return chart.realTimeTicks().seqMap.size() == 5; }, 10000)) << liveTimes().join(',').toStdString();

    EXPECT_EQ(liveTimes(), QStringList({"23:59:55", "23:59:58", "00:00:01", "00:00:03", "00:00:07"}));
    EXPECT_EQ(chart.realTimeTicks().keyMap.keys(), QList<qint64>({0, 1, 2, 3, 4}));
    const auto graph = chart.priceGraph()->data();
    ASSERT_EQ(graph->size(), 25);
    EXPECT_EQ((graph->constEnd() - 1)->key, 4);
    EXPECT_EQ((graph->constEnd() - 1)->value, 24135);
    // The title line follows the newest trade.
    EXPECT_TRUE(chart.plotTitle()->text().contains(QStringLiteral("00:00:07"))) << chart.plotTitle()->text().toStdString();
}
