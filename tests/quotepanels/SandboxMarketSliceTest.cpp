// The blocks fed the way the panels feed them: a market data centre on its
// thread, fed by the sandbox quote feed and history-tick service, answers
// the quotation (table A), the level quote (the ladder) and the ticker rows
// (table D).
#include <gtest/gtest.h>

#include "BusRequests.h"
#include "CentreTestSupport.h"
#include "LadderTestSupport.h"
#include "LevelQuoteModel.h"
#include "LevelQuoteViewA.h"
#include "LevelQuoteViewD.h"
#include "LevelWidgets.h"
#include "ValueFormat.h"
#include "QuoteModelAnswersA.h"
#include "SandboxHistoryTicker.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "TickDataSession.h"
#include "QueryTickSession.h"
#include "TickerDataModel.h"

using namespace markettest;
using testsupport::waitUntil;

namespace {

// Makes count ticks numbered from 1, with values that cycle so neighbouring ticks differ: prices
// run through 24100 to 24149, volumes 1 to 7 and baDir 0 to 2. Tick 300 has price 24100, volume 7
// and baDir 0. The time is the same throughout, so only seq tells the order.
std::vector<sandbox::SandboxTick> historyBook(int count)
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

} // namespace

// Both sandbox services are started before their ports are read, and the centre is then built on
// the feed worker and the tick session. After that each block gets its data from the centre's
// answers, and the expected cells are worked out from those same answers rather than from fixed
// numbers.
TEST(SandboxMarketSlice, TableALadderAndTradeTableFromTheCentre)
{
    sandbox::SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(0));
    ASSERT_TRUE(feed.start());
    sandbox::SandboxHistoryTicker history;
    history.setTicks("HSIZ6", historyBook(300));
    ASSERT_TRUE(history.start());
    auto ticks = historyTicksAt(history.port());
    ASSERT_TRUE(ticks);

    FeedWorker worker(feed.port());
    Centre c({worker.worker.data(), ticks.get()});
    const market_quote::SecurityInfo info = knowHkfeFuture(QStringLiteral("HSIZ6"), QStringLiteral("HSI"));

    // Table A from the quotation record.
    Answers quotation(QuotationChannel);
    int seen = 0;
    std::shared_ptr<const ST_IMsg_Quotetion_Quote> quote;
    // The subscription is posted again on every try, because an early quote may lack one side of
    // the book. The wait ends only when both sides have levels, which the first() calls below rely
    // on.
    ASSERT_TRUE(waitUntil([&] {
        auto q = std::make_shared<ST_IMsg_Quotetion_In>();
        q->msgType = IMsg_Quotetion_Sub;
        q->viewId = QStringLiteral("mini");
        q->symbol = QStringLiteral("HSIZ6");
        quotation.post(q);
        quote = quotation.next<ST_IMsg_Quotetion_Quote>(IMsg_Quotetion_Quote, seen);
        return quote && !quote->quotation.bidLevels.isEmpty() && !quote->quotation.askLevels.isEmpty();
    }));
    LevelQuoteViewA tableA(nullptr, 5);
    tableA.setSymbol(QStringLiteral("HSIZ6"));
    tableA.setQuotationData(quote->quotation, quote->quotation.bidLevels.first().price);
    ASSERT_TRUE(tableA.updateLevelQuot(quote->quotation));
    const QAbstractItemModel& a = *tableA.model();
    // Column 1 holds bid prices and column 5 ask prices. value(r) yields an empty item past the
    // end, so a book with fewer than five levels is compared with blank text instead of being read
    // out of range.
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(a.data(a.index(r, 1)).toString(), quote->quotation.bidLevels.value(r).price) << r;
        EXPECT_EQ(a.data(a.index(r, 5)).toString(), quote->quotation.askLevels.value(r).price) << r;
    }
    // Volumes arrive as display text, possibly abbreviated, and have to be parsed before they can
    // be added.
    const qint64 bid = parseAbbreviatedNumber(quote->quotation.bidLevels.first().volume);
    const qint64 ask = parseAbbreviatedNumber(quote->quotation.askLevels.first().volume);
    // The bar shows the best bid's share of both best volumes in percent, cut to a whole number:
    // 300 against 100 gives 75, and 1 against 2 gives 33.
    EXPECT_EQ(tableA.ratioBar()->value(), int(float(bid) * 100.0f / float(bid + ask)));

    // The ladder from the level quote, with the symbol's own spread table.
    const market_quote::LevelQuot levels = c.askLevels(QStringLiteral("HSIZ6"));
    ASSERT_FALSE(levels.askLevels.isEmpty());
    CSpreadTable table;
    ASSERT_TRUE(CSpreadTableManage::instance()->getSpreadTable(QStringLiteral("HSIZ6"), table));
    LevelQuoteViewC ladder;
    ladder.setSpreadTable(table);
    ladder.setSecurityInfo(info);
    ASSERT_TRUE(ladder.updateLevelQuot(levels));
    QVector<double> expected;
    // The ladder has one row per price, so a price found on both sides counts once. Levels without
    // volume and prices that the spread table rejects are left out, and the highest price comes
    // first.
    for (const auto& side : {levels.askLevels, levels.bidLevels})
        for (const market_quote::LevelItem& level : side)
            if (level.volume > 0 && table.isValidPrice(level.price) && !expected.contains(level.price))
                expected.append(level.price);
    std::sort(expected.begin(), expected.end(), std::greater<double>());
    ASSERT_EQ(ladder.rowPrices().size(), expected.size());
    for (int r = 0; r < expected.size(); ++r)
        EXPECT_DOUBLE_EQ(ladder.rowPrices().value(r), expected.at(r));
    EXPECT_DOUBLE_EQ(ladder.bestAsk(), levels.askLevels.first().price);

    // Table D from the ticker view's rows.
    auto create = std::make_shared<ST_IMsg_Quotetion_CreateTradeTickerModel_In>();
    // The ticker model is created before its symbol is set, and the symbol is set before rows are
    // queried. The three requests belong together through the view id "ticker".
    create->msgType = IMsg_Quotetion_CreateTradeTickerModel;
    create->viewId = QStringLiteral("ticker");
    create->tickerMode = 0;
    quotation.post(create);
    auto change = std::make_shared<ST_IMsg_Quotetion_In>();
    change->msgType = IMsg_Quotetion_ChangeTradeTickerSymbol;
    change->viewId = QStringLiteral("ticker");
    change->symbol = QStringLiteral("HSIZ6");
    quotation.post(change);
    std::shared_ptr<const ST_IMsg_Quotetion_QueryTradeTickerData_Out> rows;
    ASSERT_TRUE(waitUntil([&] {
        auto r = std::make_shared<ST_IMsg_Quotetion_QueryTradeTickerData_In>();
        r->msgType = IMsg_Quotetion_QueryTradeTickerData;
        r->viewId = QStringLiteral("ticker");
        r->symbol = QStringLiteral("HSIZ6");
        r->tickOffset = 0;
        r->tickCount = 12;
        quotation.post(r);
        c.sync();
        // seen is kept between tries, so each answer is examined once and the latest batch of rows
        // wins. The wait needs exactly 12 rows, which the 300 history ticks can supply.
        for (; seen < quotation.all.size(); ++seen)
            if (quotation.all.at(seen)->msgType == IMsg_Quotetion_QueryTradeTickerData_Out)
                rows = imsgCast<ST_IMsg_Quotetion_QueryTradeTickerData_Out>(quotation.all.at(seen));
        return rows && rows->rows.size() == 12;
    }));
    LevelQuoteViewD tableD(nullptr, 5);
    tableD.setSymbol(QStringLiteral("HSIZ6"));
    tableD.updateTradeTicker(QStringLiteral("ticker"), 0, rows->rows);
    const QList<Quotation::TradeTickerItem> trades = rows->rows.values();
    const QAbstractItemModel& d = *tableD.model();
    for (int i = 0; i < 10; ++i) {
        // Trades fill the left half from the bottom row up, then the right half in the same way.
        // Trade 0 is at row 4, column 1, trade 4 at row 0, trade 5 at row 4, column 5, and trade 9
        // at row 0. The time sits one column left of the price, and the last two of the 12 rows
        // are not checked.
        const int row = i < 5 ? 4 - i : 9 - i;
        const int column = i < 5 ? 1 : 5;
        EXPECT_EQ(d.data(d.index(row, column)).toString(), trades.at(i).price) << i;
        EXPECT_EQ(d.data(d.index(row, column - 1)).toString(), trades.at(i).time) << i;
    }
}
