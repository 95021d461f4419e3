// Open/close matching: start-of-day positions, the replay of today's
// trades, the closing rows of every trade side, profit and loss, pushed
// trades (duplicates, book trades), the recompute rule and the page bounds.
#include <gtest/gtest.h>

#include "DataCenterTestSupport.h"
#include "LogCapture.h"
#include "OpenAndColsePosition.h"
#include "SecurityBaseInfoManage.h"

using UIShowStruct::STOrderData;

namespace {

STOrderData tradeOf(const QString& no, int side, double qty, double price, int second, const QString& orderNo = "O1")
{
    STOrderData t;
    t.kind = 2;
    t.account = "A";
    t.orderNo = orderNo;
    t.tradeNo = no;
    t.symbol = "HSI";
    t.direction = side;
    t.filledQty = qty;
    t.avgPrice = price;
    t.createdTime = QDateTime(QDate(2026, 12, 14), QTime(10, 0, second));
    return t;
}

struct OpenCloseTest : ::testing::Test
{
    ThatDayTable orders;
    ThatDayTable trades;
    OpenAndColsePosition::PositionTable positions;
    QMap<QString, QMap<QString, STPositionItem>> bod;
    int bodVersion = 0;
    std::unique_ptr<OpenAndColsePosition> model;

    void SetUp() override
    {
        market_quote::SecurityInfo info;
        info.symbol = "HSI";
        info.contract_multiplier = 50;
        info.is_product_master_init = true;
        info.is_quote_init = true;
        SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
        STOrderData o;
        o.kind = 1;
        o.account = "A";
        o.orderNo = "O1";
        o.status = 4;
        orders["A"] = {o};
        OpenAndColsePosition::Sources s;
        s.trades = [this]() -> const ThatDayTable& { return trades; };
        s.positions = [this]() -> const OpenAndColsePosition::PositionTable& { return positions; };
        s.bod = [this](const QString& a, const QString& sym) -> const STPositionItem* {
            auto it = bod.constFind(a);
            return it != bod.cend() && it->contains(sym) ? &(*it).find(sym).value() : nullptr;
        };
        s.order = [this](const QString& a, const QString& no, STOrderData& out, bool& known) {
            known = orders.contains(a);
            for (const auto& o : orders.value(a))
                if (o.orderNo == no) {
                    out = o;
                    return true;
                }
            return false;
        };
        s.bodVersion = [this]() { return bodVersion; };
        PositionFilter f;
        f.account = "A";
        model = std::make_unique<OpenAndColsePosition>(f, s);
    }
    void position(double qty, double shortQty, double buy, double sell, const QString& currency = "HKD")
    {
        STPushAccountPosition p;
        p.strAccount = "A";
        p.strSymbol = "HSI";
        p.dQuantity = qty;
        p.dShortQuantity = shortQty;
        p.dTodayBuyQty = buy;
        p.dTodaySellQty = sell;
        p.strCurrency = currency;
        positions["A"]["HSI"] = p;
    }
    void bodPrice(double price)
    {
        STPositionItem b;
        b.dAvgPrice = price;
        bod["A"]["HSI"] = b;
        ++bodVersion;
    }
    QStringList page()
    {
        QMap<int, ClosePositionInfo> rows;
        uint n = 0;
        model->getPosition(0, 100, rows, n);
        QStringList out;
        for (const auto& r : rows)
            out << QStringList{r.tradeNo, r.directionText, r.quantityText, r.openPriceText, r.closePriceText, r.pnlText,
                               r.currency}
                       .join(' ');
        return out;
    }
};

} // namespace

TEST_F(OpenCloseTest, MatchingRowsFromFlatLongAndShort)
{
    struct Case
    {
        const char* name;
        double startQty;  // net start-of-day quantity (bod price 100)
        QList<STOrderData> trades;
        QStringList rows;  // newest first
        double endQty;
        double endAvg;
    };
    const Case cases[] = {
        {"buys from flat average up, a sell closes all", 0,
         {tradeOf("T1", 0, 1, 50, 1), tradeOf("T2", 0, 3, 54, 2), tradeOf("T3", 1, 4, 60, 3)},
         {"T3 Short 4 53.000 60.000 1400.00 HKD"}, 0, 0},
        {"sell through a long position reverses it", 2, {tradeOf("T1", 1, 3, 110, 1)},
         {"T1 Short 2 100.000 110.000 1000.00 HKD"}, -1, 110},
        {"partial buy back of a short keeps its price", -5, {tradeOf("T1", 0, 2, 90, 1)},
         {"T1 Long 2 100.000 90.000 1000.00 HKD"}, -3, 100},
        {"buy closing a short exactly", -2, {tradeOf("T1", 0, 2, 120, 1)},
         {"T1 Long 2 100.000 120.000 -2000.00 HKD"}, 0, 0},
        {"a residue within 1e-9 counts as closed", 1 + 1e-10, {tradeOf("T1", 1, 1, 101, 1)},
         {"T1 Short 1 100.000 101.000 50.00 HKD"}, 1e-10, 0},
        {"same second: trade numbers in order", 0, {tradeOf("T9", 1, 1, 10, 5), tradeOf("T1", 0, 1, 20, 5)},
         {"T9 Short 1 20.000 10.000 -500.00 HKD"}, 0, 0},
        {"closed quantity text in six digits", 1234567, {tradeOf("T1", 1, 1234567, 101, 1)},
         {"T1 Short 1.23457e+06 100.000 101.000 61728350.00 HKD"}, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        // The quantity after today's net trades, with a short quantity aside.
        position(c.startQty + 7, 7, 0, 0);
        bodPrice(100);
        trades["A"] = c.trades;
        EXPECT_EQ(c.rows, page()) << c.name;
        OpenAndColsePosition::SymbolPosition end;
        ASSERT_TRUE(model->position("A", "HSI", end)) << c.name;
        EXPECT_NEAR(c.endQty, end.netQuantity, 1e-12) << c.name;
        EXPECT_NEAR(c.endAvg, end.avgPrice, 1e-9) << c.name;
    }
}

TEST_F(OpenCloseTest, StartOfDayQuantityTakesTheShortSideAndTodaysNetBuying)
{
    // Long 0, short 3 now after selling 3 today: it started flat... unless
    // the short was there at the start: (0 - 3) - (0 - 3) = 0.
    position(0, 3, 0, 3);
    bodPrice(100);
    trades["A"] = {tradeOf("T1", 1, 3, 110, 1)};
    EXPECT_EQ(QStringList(), page());
    // Long 2 now with 1 bought today: started long 1 at the bod price.
    position(2, 0, 1, 0);
    bodPrice(80);
    trades["A"] = {tradeOf("T1", 0, 1, 90, 1), tradeOf("T2", 1, 2, 100, 2)};
    EXPECT_EQ(QStringList({"T2 Short 2 85.000 100.000 1500.00 HKD"}), page());
}

TEST_F(OpenCloseTest, PositionsWithoutBeginningOfDayRecords)
{
    // Long without a bod record: no start entry, the first trade starts at 0.
    position(3, 0, 0, 0);
    trades["A"] = {tradeOf("T1", 1, 1, 10, 1)};
    EXPECT_EQ(QStringList(), page());
    // Short without one: starts at its quantity with price 0.
    SetUp();
    position(0, 2, 0, 0);
    trades["A"] = {tradeOf("T1", 0, 2, 10, 1)};
    EXPECT_EQ(QStringList({"T1 Long 2 0.000 10.000 -1000.00 HKD"}), page());
}

TEST_F(OpenCloseTest, PushedTradesDuplicatesBookTradesAndOtherAccounts)
{
    position(5, 0, 0, 0);
    bodPrice(100);
    EXPECT_EQ(QStringList(), page());
    const STOrderData t1 = tradeOf("T1", 1, 1, 110, 1);
    trades["A"] << t1;
    model->updateTranOrder(t1);
    model->updateTranOrder(t1);  // the same trade again: one row
    EXPECT_EQ(QStringList({"T1 Short 1 100.000 110.000 500.00 HKD"}), page());

    // A book-trade order: not matched on its first arrival.
    STOrderData book;
    book.kind = 1;
    book.account = "A";
    book.orderNo = "BK";
    book.status = 4;
    book.instruction = 0x4000000;
    orders["A"] << book;
    const STOrderData t2 = tradeOf("T2", 1, 1, 120, 2, "BK");
    trades["A"] << t2;
    model->updateTranOrder(t2);
    EXPECT_EQ(1, page().size());

    // Another account's trade is never matched.
    STOrderData other = tradeOf("T3", 1, 1, 130, 3);
    other.account = "B";
    orders["B"] = orders["A"];
    model->updateTranOrder(other);
    EXPECT_EQ(1, page().size());

    // Deposits (third word 1) take no part in a replay; the book trade does.
    orders["A"][0].instruction2 = 1;
    model->rebuildPositionInfo();
    EXPECT_EQ(QStringList({"T2 Short 1 100.000 120.000 1000.00 HKD"}), page());
}

// A trade that a reply (a re-query after a restored link) brought and the
// replay matched is pushed late: it is the same trade, matched once.
TEST_F(OpenCloseTest, TradeRepliedThenPushedLateIsMatchedOnce)
{
    position(5, 0, 0, 0);
    bodPrice(100);
    const STOrderData t1 = tradeOf("T1", 1, 1, 110, 1);
    trades["A"] = {t1};
    EXPECT_EQ(QStringList({"T1 Short 1 100.000 110.000 500.00 HKD"}), page());
    model->updateTranOrder(t1);
    EXPECT_EQ(QStringList({"T1 Short 1 100.000 110.000 500.00 HKD"}), page());
    OpenAndColsePosition::SymbolPosition p;
    ASSERT_TRUE(model->position("A", "HSI", p));
    EXPECT_DOUBLE_EQ(4, p.netQuantity);
    // Also when the account has no position record at all: a rebuild
    // replays its trades.
    SetUp();
    positions.clear();
    bod.clear();
    trades["A"] = {tradeOf("T1", 0, 2, 90, 1), tradeOf("T2", 1, 2, 95, 2)};
    model->rebuildPositionInfo();
    EXPECT_EQ(QStringList({"T2 Short 2 90.000 95.000 500.00 "}), page());
    model->updateTranOrder(trades["A"][1]);
    EXPECT_EQ(1, page().size());
}

// Trades in one second whose numbers run against their times: the replay
// takes them in time order, as they were pushed, and lists them so.
TEST_F(OpenCloseTest, ReplayAndRecordListShareOneTradeOrder)
{
    position(7, 7, 0, 0);
    bodPrice(100);
    auto at = [](const char* no, int side, double price, int msec) {
        STOrderData t = tradeOf(no, side, 1, price, 5);
        t.createdTime = t.createdTime.addMSecs(msec);
        return t;
    };
    const QList<STOrderData> day = {at("T3", 0, 50, 100), at("T2", 1, 60, 500), at("T1", 0, 55, 700),
                                    at("T0", 1, 65, 900)};
    const QStringList expected = {"T0 Short 1 55.000 65.000 500.00 HKD", "T2 Short 1 50.000 60.000 500.00 HKD"};
    page();
    for (const STOrderData& t : day) {
        trades["A"] << t;
        model->updateTranOrder(t);
    }
    EXPECT_EQ(expected, page());
    trades["A"] = {day[2], day[0], day[3], day[1]};
    model->rebuildPositionInfo();
    EXPECT_EQ(expected, page());
}

TEST_F(OpenCloseTest, RecomputeFollowsSeededCountAndReplacedBeginningOfDay)
{
    LogCapture log;
    position(5, 0, 0, 0);
    bodPrice(100);
    trades["A"] = {tradeOf("T1", 1, 1, 110, 1)};
    EXPECT_EQ(QStringList({"T1 Short 1 100.000 110.000 500.00 HKD"}), page());
    // A pushed trade on a symbol without a position adds to positionMap; the
    // next page must not replay everything (the seeded count is unchanged).
    STOrderData t2 = tradeOf("T2", 0, 1, 5, 2);
    t2.symbol = "NEW";
    model->updateTranOrder(t2);
    STOrderData t3 = tradeOf("T3", 1, 1, 7, 3);
    t3.symbol = "NEW";
    trades["A"] << t3;
    model->updateTranOrder(t3);
    EXPECT_EQ(2, page().size());
    EXPECT_EQ(2, page().size());
    // The beginning-of-day table replaced later: rebuilt with its price.
    bodPrice(104);
    EXPECT_EQ(QStringList({"T1 Short 1 104.000 110.000 300.00 HKD"}), page());
    QMap<int, ClosePositionInfo> rows;
    uint n = 9;
    model->getPosition(1, 5, rows, n);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(1u, n);
    EXPECT_TRUE(log.text("center").contains(
        "[OpenAndColsePosition] The requested data is out of range, benginRow(1) count(5) dataCount(1)"));
}

TEST_F(OpenCloseTest, LanguageChangeRewordsDirectionsAndKeepsProfitSigns)
{
    auto words = [](const char* longText, const char* shortText) {
        return QMap<QPair<QString, QString>, QString>{{{"OpenAndColsePosition", "Long"}, QString::fromUtf8(longText)},
                                                      {{"OpenAndColsePosition", "Short"}, QString::fromUtf8(shortText)}};
    };
    auto directionsAndProfits = [this]() {
        QStringList out;
        for (const ClosePositionInfo& r : model->records())
            out << r.directionText + " " + r.pnlText;
        return out;
    };
    // Long 5 from the start; a sell of 6 closes 5 and leaves short 1 at 110,
    // which a buy at 100 closes: a Short row and a Long row.
    position(5, 0, 0, 0);
    bodPrice(100);
    trades["A"] = {tradeOf("T1", 1, 6, 110, 1), tradeOf("T2", 0, 1, 100, 2)};
    // The symbol unknown: rows without profit yet.
    SecurityBaseInfoManage::instance()->clear();
    EXPECT_EQ(QStringList({"T2 Long 1 110.000 100.000  HKD", "T1 Short 5 100.000 110.000  HKD"}), page());

    {
        // The translator changes before the model hears of it: a page in
        // between still signs the profit by the trade's side.
        TableTranslator simplified(words("买入", "卖出"));
        market_quote::SecurityInfo info;
        info.symbol = "HSI";
        info.contract_multiplier = 50;
        SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
        page();
        EXPECT_EQ(QStringList({"Long 500.00", "Short 2500.00"}), directionsAndProfits());
        emit CLoginDataManager::instance()->updateLanguageSignal(0);
        EXPECT_EQ(QStringList({"买入 500.00", "卖出 2500.00"}), directionsAndProfits());
    }
    {
        TableTranslator traditional(words("買入", "賣出"));
        emit CLoginDataManager::instance()->updateLanguageSignal(1);
        EXPECT_EQ(QStringList({"買入 500.00", "賣出 2500.00"}), directionsAndProfits());
    }
    emit CLoginDataManager::instance()->updateLanguageSignal(2);
    EXPECT_EQ(QStringList({"Long 500.00", "Short 2500.00"}), directionsAndProfits());
    // The whole rows after the round trip.
    EXPECT_EQ(QStringList({"T2 Long 1 110.000 100.000 500.00 HKD", "T1 Short 5 100.000 110.000 2500.00 HKD"}), page());
}
