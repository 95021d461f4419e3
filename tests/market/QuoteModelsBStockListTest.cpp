// The stock-list model through channel 6: counts, ranges, the cells of a row
// and the per-market change bases.
#include <gtest/gtest.h>

#include "BusAnswers.h"
#include "BusRequests.h"
#include <QTemporaryDir>

#include "LocalDataManage.h"
#include "LogCapture.h"
#include "Sqlite3LocalDataClient.h"
#include "PriceColors.h"
#include "QuoteModelAnswersB.h"
#include "QuoteModelsBTestSupport.h"
#include "SecuritiesDataModel.h"

using namespace quotemodelsb;

namespace {

using StockModel = Linked<CSecuritiesDataModel>;

// Each record gets a symbol and nothing else, so the cells of a row depend on what addSecurity and
// addSeries store separately. That is how a listed symbol can end up as a row of "--".
void setList(int market, const QStringList& symbols)
{
    SecurityBaseInfoManage::SecuritiesLists batch;
    for (const QString& s : symbols) {
        auto series = std::make_shared<ProducMaster::SeriesBaseInfo>();
        series->localSymbol = s;
        batch[market].append(series);
    }
    SecurityBaseInfoManage::instance()->updateSecuritiesList(batch);
}

// Empties the caught answers before posting, so last() and answers.size() see the replies to this
// request alone. Without that, a refused range would still find the rows of an earlier request.
void ask(StockModel& m, int market, int begin, int end)
{
    m.answers.clear();
    m.post<ST_IMsg_Securities_In>(IMsg_Securities_Query, [&](ST_IMsg_Securities_In& r) {
        r.listKey = market;
        r.intValue2 = begin;
        r.intValue3 = end;
    });
}

// Leaves the caught answers in place; the next ask() empties them.
void clearMarket(StockModel& m, int market)
{
    m.post<ST_IMsg_Securities_In>(IMsg_Securities_ClearCacheData, [&](ST_IMsg_Securities_In& r) { r.listKey = market; });
}

} // namespace

// Runs a table of ranges against one model. The row count is expected first for every request, and
// a data answer follows it only when the market has a list and begin lies between 0 and the list
// size, both included.
TEST(StockListModel, CountsAndRanges)
{
    StockModel m(SecuritiesChannel);
    setList(1, {"00001", "00002", "00003", "00004", "00005"});
    LogCapture log(5);
    // rowsSent is separate from keys because an empty data answer differs from none: with five
    // rows, begin 5 yields a data answer without rows, while begin 6 yields the count alone and a
    // log line. An end of 20 is cut to the rows that exist.
    struct Case
    {
        int market, begin, end;
        int count;
        bool rowsSent;
        QList<int> keys;
        bool logged;
    } cases[] = {
        {1, 0, 20, 5, true, {0, 1, 2, 3, 4}, false},
        {1, 5, 20, 5, true, {}, false},
        {1, 6, 20, 5, false, {}, true},
        {1, -1, 3, 5, false, {}, true}, // a negative begin is refused like one beyond the list
        {2, 0, 20, 0, false, {}, false}, // no list for the market
    };
    for (const Case& c : cases) {
        // The capture keeps lines from all cases, so the case is judged by the difference before
        // and after its request.
        const int before = log.count(QStringLiteral("requested display range is incorrect"), "center");
        ask(m, c.market, c.begin, c.end);
        // Stops the test here on an empty list, since first() below needs at least one element.
        ASSERT_FALSE(m.answers.isEmpty());
        EXPECT_EQ(m.answers.first()->msgType, IMsg_Securities_UpdateRow) << c.begin;
        auto count = m.last<ST_IMsg_Securities_UpdateRow>(IMsg_Securities_UpdateRow);
        ASSERT_TRUE(count);
        EXPECT_EQ(count->listKey, c.market);
        EXPECT_EQ(count->rowCount, c.count);
        auto rows = m.last<ST_IMsg_Securities_UpdateData>(IMsg_Securities_UpdateData);
        // last() gives null when no data answer was caught, which is what the refused ranges and
        // the market without a list expect.
        ASSERT_EQ(bool(rows), c.rowsSent) << c.begin;
        EXPECT_EQ(m.answers.size(), c.rowsSent ? 2 : 1);
        if (rows) {
            EXPECT_EQ(rows->rows.keys(), c.keys);
            // Row keys start at 0 but the displayed seq starts at 1, so key 4 carries seq 5.
            for (int k : c.keys)
                EXPECT_EQ(rows->rows.value(k).seq, k + 1);
        }
        EXPECT_EQ(log.count(QStringLiteral("requested display range is incorrect"), "center") - before,
                  c.logged ? 1 : 0)
            << c.begin;
    }
    // The logged line carries begin as requested, -1, and not a value corrected to fit the list.
    EXPECT_TRUE(log.text("center").contains(
        QStringLiteral("[CSecuritiesDataModel] The requested display range is incorrect beginRow(-1) endRow(3) total(5)")));
}

// Gives each listed symbol a different mix of security record, spread table, series record and
// quote, then checks which cells survive. The last part asks twice more to show that a row also
// depends on the answer before it.
TEST(StockListModel, RowCells)
{
    StockModel m(SecuritiesChannel);
    setList(1, {"00001", "00002", "00003", "00004", "00005"});
    addSecurity(QStringLiteral("00001"), QStringLiteral("SEHK"), 1);
    addSecurity(QStringLiteral("00002"), QStringLiteral("ICE"), 1); // no display right
    addSecurity(QStringLiteral("00003"), QStringLiteral("SEHK"), 1, false); // no spread table
    addSeries(QStringLiteral("00004"), QStringLiteral("2026-09-30")); // series record only
    market_quote::BaseQuotData& q1 = m.provider.quote(QStringLiteral("00001"), 10.5, 10);
    // quote() sets only the prices, so the change is filled in by hand to match them: 10.5 - 10 =
    // 0.5, and 0.5 / 10 = 0.05, shown as 5.00%.
    q1.change = 0.5;
    q1.changeRatio = 0.05;
    q1.volume = 1234567;
    q1.openInterest = 1500;
    q1.levelQuot.bidLevels = {{10.4, 2000, 1}};
    market_quote::BaseQuotData& q2 = m.provider.quote(QStringLiteral("00002"), 20, 19);
    q2.change = 1;
    q2.levelQuot.bidLevels = {{19.9, 1, 1}};
    q2.definitionPrice = 19.5;
    // This symbol and the next have quotes, so the "--" in their price cells comes from the
    // missing records and not from missing prices.
    m.provider.quote(QStringLiteral("00003"), 30, 29);
    m.provider.quote(QStringLiteral("00004"), 40, 39);

    ask(m, 1, 0, 5);
    auto a = m.last<ST_IMsg_Securities_UpdateData>(IMsg_Securities_UpdateData);
    ASSERT_TRUE(a);
    const SecuritiesDisplayData r1 = a->rows.value(0);
    EXPECT_EQ(r1.symbol, QStringLiteral("00001"));
    // The ladder "T" alone would give one decimal, 10.5; the exchange and product type decide
    // here.
    EXPECT_EQ(r1.price, QStringLiteral("10.500")); // SEHK stocks: 3 decimals
    EXPECT_EQ(r1.change, QStringLiteral("0.500"));
    EXPECT_EQ(r1.changeRate, QStringLiteral("5.00%"));
    EXPECT_EQ(r1.bid, QStringLiteral("10.400")); // the first answer compares with itself
    EXPECT_EQ(r1.bidVolume, QStringLiteral("2K"));
    // 1234567 is scaled to millions and cut to two decimals, and 1500 becomes 1.50K, while the bid
    // volume of 2000 above is expected as 2K without decimals.
    EXPECT_EQ(r1.volume, QStringLiteral("1.23M"));
    EXPECT_EQ(r1.openInterest, QStringLiteral("1.50K"));
    // No earlier answer exists for this row, so its price has no base to differ from and gets the
    // colour of an unchanged value.
    EXPECT_EQ(r1.priceBackground, getChangeColor(0, 0));
    // The display right holds for every quote cell.
    const SecuritiesDisplayData r2 = a->rows.value(1);
    EXPECT_EQ(r2.price, QStringLiteral("--"));
    EXPECT_EQ(r2.change, QStringLiteral("--"));
    EXPECT_EQ(r2.changeRate, QStringLiteral("--"));
    EXPECT_EQ(r2.bid, QStringLiteral("--"));
    // This value comes from definitionPrice, which is still shown although the price, change and
    // bid cells are hidden.
    EXPECT_EQ(r2.open, QStringLiteral("19.5"));
    // A record without spread table: "--" everywhere, its symbol too.
    const SecuritiesDisplayData r3 = a->rows.value(2);
    EXPECT_EQ(r3.symbol, QStringLiteral("--"));
    EXPECT_EQ(r3.price, QStringLiteral("--"));
    // No record but a series record: the series' symbol, name and expiry.
    const SecuritiesDisplayData r4 = a->rows.value(3);
    EXPECT_EQ(r4.symbol, QStringLiteral("00004"));
    EXPECT_EQ(r4.name, QStringLiteral("00004 series"));
    EXPECT_EQ(r4.expiryDate, QStringLiteral("2026-09-30"));
    EXPECT_EQ(r4.price, QStringLiteral("--"));
    // 00005 is in the list but has neither a security nor a series record, so even its symbol is
    // unknown to the row.
    EXPECT_EQ(a->rows.value(4).symbol, QStringLiteral("--"));

    // A previous answer without a bid hides the bid this time.
    m.provider.quotes[QStringLiteral("00001")].levelQuot.bidLevels.clear();
    // Asked for its side effect: the model now remembers an answer without a bid for this row.
    ask(m, 1, 0, 1);
    // The quote has a bid again before the second request, so the "--" expected below can only
    // stem from the remembered answer.
    m.provider.quotes[QStringLiteral("00001")].levelQuot.bidLevels = {{10.4, 5, 1}};
    ask(m, 1, 0, 1);
    a = m.last<ST_IMsg_Securities_UpdateData>(IMsg_Securities_UpdateData);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->rows.value(0).bid, QStringLiteral("--"));
    EXPECT_EQ(a->rows.value(0).bidVolume, QStringLiteral("--"));
}

// Both markets get a first answer and then a higher price, but only market 1 is cleared in
// between. The background colours then show which market still has its old price to compare with.
TEST(StockListModel, ClearingOneMarketResetsItsChangeBases)
{
    StockModel m(SecuritiesChannel);
    setList(1, {"00001"});
    setList(2, {"AAPL"});
    addSecurity(QStringLiteral("00001"), QStringLiteral("SEHK"), 1);
    addSecurity(QStringLiteral("AAPL"), QStringLiteral("NASDAQ"), 1);
    m.provider.quote(QStringLiteral("00001"), 10, 9);
    m.provider.quote(QStringLiteral("AAPL"), 100, 99);
    // These first answers store 10 and 100 as the bases for the next comparison.
    ask(m, 1, 0, 1);
    ask(m, 2, 0, 1);
    m.provider.quotes[QStringLiteral("00001")].lastPrice = 11;
    m.provider.quotes[QStringLiteral("AAPL")].lastPrice = 101;
    LogCapture log(5);
    clearMarket(m, 1);
    clearMarket(m, 1); // nothing left: no second line
    // size:1 matches the single row answered for market 1; the second clear must not log again.
    EXPECT_EQ(log.count(QStringLiteral("[CSecuritiesDataModel] type:1,size:1"), "center"), 1);
    const QColor plain = getChangeColor(0, 0);
    const QColor rise = getChangeColor(2, 1);
    ask(m, 1, 0, 1);
    auto hk = m.last<ST_IMsg_Securities_UpdateData>(IMsg_Securities_UpdateData);
    ASSERT_TRUE(hk);
    // 11 would count as a rise over 10 if the base were still there; after the clear it is treated
    // like a first answer.
    EXPECT_EQ(hk->rows.value(0).priceBackground, plain);
    ask(m, 2, 0, 1);
    auto us = m.last<ST_IMsg_Securities_UpdateData>(IMsg_Securities_UpdateData);
    ASSERT_TRUE(us);
    // Market 2 kept its base of 100, so 101 shows as a rise.
    EXPECT_EQ(us->rows.value(0).priceBackground, rise);
}

// Writes a cache with one client, loads it through a second one and asks the model for both
// markets. The model is handed no list directly, so its rows must come from what load() put into
// the shared managers.
TEST(StockListModel, ListsFromTheLocalDataCache)
{
    // Declared first and so destroyed last, which keeps the directory on disk until the client and
    // the manager are gone.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // A cache written by an earlier run: stocks of both markets, a future.
        CSqlite3LocalDataClient writer(dir.path());
        ASSERT_TRUE(writer.initDB());
        SeriesBaseInfoMap series;
        auto add = [&series](const QString& symbol, const QString& exchange, const QString& type) {
            auto r = std::make_shared<ProducMaster::SeriesBaseInfo>();
            r->localSymbol = r->globalSymbol = symbol;
            r->exchangeID = exchange;
            r->productType = type;
            r->spreadTableCode = QStringLiteral("S");
            r->engName = QStringLiteral("cached ") + symbol;
            series.insert(symbol, r);
        };
        // Added before 00005 on purpose of order: the rows below are expected sorted by symbol,
        // with 00005 first.
        add(QStringLiteral("00700"), QStringLiteral("SEHK"), QStringLiteral("1"));
        add(QStringLiteral("00005"), QStringLiteral("SEHK"), QStringLiteral("1"));
        add(QStringLiteral("AAPL"), QStringLiteral("NASDAQ"), QStringLiteral("1"));
        // The future must not enter the stock list: market 1 is expected to count 2 rows, not 3.
        add(QStringLiteral("HSIZ9"), QStringLiteral("HKFE"), QStringLiteral("2"));
        ASSERT_TRUE(writer.writeSeriesBaseInfo(series));
        // Only 00700 gets a security record, so the rows cover a stock with a snapshot and one
        // known by its series alone.
        auto security = std::make_shared<market_quote::SecurityInfo>();
        security->symbol = QStringLiteral("00700");
        security->exchange = QStringLiteral("SEHK");
        security->prod_type = 1;
        security->leg_count = 1;
        security->spread_code = QStringLiteral("S");
        security->eng_name = QStringLiteral("cached 00700");
        ASSERT_TRUE(writer.writeSecurityInfo({{security->symbol, security}}));
        ASSERT_TRUE(writer.writeSpreadTable({{QStringLiteral("S"), QStringLiteral("1000,0.05")}}));
    }
    // The writer is gone with its block, so this client depends on what reached the disk.
    CSqlite3LocalDataClient client(dir.path());
    // The manager is given a pointer to the client, which is declared earlier and therefore
    // outlives it.
    LocalDataManage manager(&client, 600000);
    ASSERT_TRUE(manager.load());

    StockModel m(SecuritiesChannel);
    m.provider.quote(QStringLiteral("00700"), 320.2, 318);
    ask(m, 1, 0, 20);
    auto count = m.last<ST_IMsg_Securities_UpdateRow>(IMsg_Securities_UpdateRow);
    auto rows = m.last<ST_IMsg_Securities_UpdateData>(IMsg_Securities_UpdateData);
    ASSERT_TRUE(count);
    ASSERT_TRUE(rows);
    EXPECT_EQ(count->rowCount, 2);
    ASSERT_EQ(rows->rows.keys(), (QList<int>{0, 1}));
    // 00005 has no snapshot: the series' symbol and name.
    EXPECT_EQ(rows->rows.value(0).symbol, QStringLiteral("00005"));
    EXPECT_EQ(rows->rows.value(0).name, QStringLiteral("cached 00005"));
    EXPECT_EQ(rows->rows.value(0).price, QStringLiteral("--"));
    EXPECT_EQ(rows->rows.value(1).symbol, QStringLiteral("00700"));
    EXPECT_EQ(rows->rows.value(1).price.toStdString(), "320.200"); // SEHK stocks: 3 decimals
    ask(m, 2, 0, 20);
    // ask() emptied the answers, but the old shared pointers still hold the rows of market 1, so
    // both must be fetched again.
    count = m.last<ST_IMsg_Securities_UpdateRow>(IMsg_Securities_UpdateRow);
    rows = m.last<ST_IMsg_Securities_UpdateData>(IMsg_Securities_UpdateData);
    ASSERT_TRUE(count);
    ASSERT_TRUE(rows);
    EXPECT_EQ(count->rowCount, 1);
    EXPECT_EQ(rows->rows.value(0).symbol, QStringLiteral("AAPL"));
}
