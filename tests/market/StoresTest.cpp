// The security and spread-table stores: how the three sources merge into a
// security record, the securities lists, the ladders per symbol and their
// sources, and readers on other threads during a burst of merges.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "TestSupport.h"

using market_quote::SecurityInfo;
using ProducMaster::SeriesBaseInfo;

namespace {

// The instance outlives a test, so whatever one test stores is still there for the next unless
// clear() is called. A new test should use symbols of its own or clear the store first.
SecurityBaseInfoManage* store()
{
    return SecurityBaseInfoManage::instance();
}
// Shared between tests in the same way: the code map and the tables already built stay until they
// are replaced or cleared.
CSpreadTableManage* spreads()
{
    return CSpreadTableManage::instance();
}

// The names are marked as the feed's, so an assertion can tell which source a merged field came
// from. Two values are join keys: series "HSI" must equal the series of a SupportedFuturesInfo for
// the futures merge to reach the record, and spread code "L" must be a key of the map given to
// setSpreadTableMap for a ladder to be built.
SecurityInfo feedRecord(const QString& symbol, const QString& exchange = QStringLiteral("SEHK"), int type = 1)
{
    SecurityInfo i;
    i.symbol = symbol;
    i.prod_type = type;
    i.exchange = exchange;
    i.short_name = QStringLiteral("FEED ") + symbol;
    i.eng_name = QStringLiteral("Feed name");
    i.lot_size = 100;
    i.series = QStringLiteral("HSI");
    i.spread_code = QStringLiteral("L");
    i.leg_count = 1;
    return i;
}

// The product master's counterpart of feedRecord, with names that differ from the feed's. The
// product type and the expiry date are text here and are converted in the merge: "2" becomes
// prod_type 2 and "2026-12-30" becomes a QDate. The "-G" suffix keeps the global symbol distinct
// from the local one.
std::shared_ptr<SeriesBaseInfo> series(const QString& symbol, const QString& productType = QStringLiteral("2"))
{
    auto s = std::make_shared<SeriesBaseInfo>();
    s->localSymbol = symbol;
    s->globalSymbol = symbol + QStringLiteral("-G");
    s->productType = productType;
    s->engName = QStringLiteral("PM name");
    s->CHI_Name = QStringLiteral("PM chi");
    s->exchangeID = QStringLiteral("HKFE");
    s->expiryDate = QStringLiteral("2026-12-30");
    s->spreadTableCode = QStringLiteral("L");
    return s;
}

} // namespace

TEST(SecurityStore, MainContractResolution)
{
    // This record makes the first row resolve: the look-up finds it under the local symbol and
    // returns its globalSymbol, "HSImain-G". The other rows have no such record or do not qualify,
    // and get their own text back.
    store()->setSeriesBaseInfo(QStringLiteral("HSImain"), series(QStringLiteral("HSImain")));
    struct Case
    {
        QString symbol;
        QString expected;
    } cases[] = {
        {QStringLiteral("HSImain"), QStringLiteral("HSImain-G")},   // known continuous symbol
        {QStringLiteral("MHImain"), QStringLiteral("MHImain")},     // "main" without a series record
        {QStringLiteral("HSIMAIN"), QStringLiteral("HSIMAIN")},     // upper case: no look-up
        {QStringLiteral("HSIZ6"), QStringLiteral("HSIZ6")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store()->getMainContract(c.symbol), c.expected) << c.symbol.toStdString();
}

TEST(SecurityStore, SourcesMergeOnceEach)
{
    // A record from the cache: every stale bit set, every source merged once more.
    auto cached = std::make_shared<SecurityInfo>(feedRecord(QStringLiteral("HSIZ6"), QStringLiteral("HKFE"), 2));
    cached->short_name = QStringLiteral("cached");
    // The init flags are true, as if the sources had already merged, yet the live updates below
    // must still get through. A merge that went by these flags alone would leave the name at
    // "cached".
    cached->is_quote_init = cached->is_product_master_init = cached->is_supported_futures_init = true;
    store()->installSecurityInfos({{cached->symbol, cached}});

    SecurityInfo first = feedRecord(QStringLiteral("HSIZ6"), QStringLiteral("HKFE"), 2);
    store()->updateSecurityInfo(first);
    SecurityInfo second = first;
    // The second record differs in two fields, so a repeated merge would show as "second" or a lot
    // size of 7. The expected values are those of the first update, "FEED HSIZ6" and 100.
    second.short_name = QStringLiteral("second");
    second.lot_size = 7;
    store()->updateSecurityInfo(second);
    SecurityInfo got;
    ASSERT_TRUE(store()->getSecurityInfo(QStringLiteral("HSIZ6"), got));
    EXPECT_EQ(got.short_name, first.short_name);
    EXPECT_EQ(got.lot_size, 100);
    // The first live update clears this bit. With it clear, later feed records for the symbol
    // leave these fields alone.
    EXPECT_FALSE(got.refresh_flags & SecurityBaseInfoManage::QuoteStale);

    // Product master: first series merges, the second changes nothing.
    auto s1 = series(QStringLiteral("HSIZ6"));
    store()->updateSecurityInfo(*s1);
    auto s2 = series(QStringLiteral("HSIZ6"), QStringLiteral("3"));
    s2->engName = QStringLiteral("later");
    store()->updateSecurityInfo(*s2);
    ASSERT_TRUE(store()->getSecurityInfo(QStringLiteral("HSIZ6"), got));
    // The product master's name replaces the "Feed name" merged earlier, so for this field the
    // source matters and not just the order of arrival. Neither "later" nor product type "3" from
    // the second series gets in.
    EXPECT_EQ(got.eng_name, QStringLiteral("PM name"));
    EXPECT_EQ(got.maturity_date, QDate(2026, 12, 30));
    EXPECT_EQ(got.prod_type, 2);

    // Futures: the next supported-futures answer merges.
    auto f = std::make_shared<ProducMaster::SupportedFuturesInfo>();
    f->series = QStringLiteral("HSI");
    f->settlementMethod = QStringLiteral("Cash");
    f->tradingHours = QStringLiteral("09:15-16:30");
    // No update call for HSIZ6 follows. Installing the map is enough to merge into a record
    // already stored, matched by its series "HSI".
    store()->setSupportedFuturesInfo({{f->series, f}});
    ASSERT_TRUE(store()->getSecurityInfo(QStringLiteral("HSIZ6"), got));
    EXPECT_EQ(got.trading_hours, QStringLiteral("09:15-16:30"));
    EXPECT_EQ(got.lement_display, 1);
    EXPECT_FALSE(got.is_converted_score);
    // The mask tests bits 0, 4 and 8 at once. All three must be clear now that the feed, the
    // product master and the supported futures have each been merged.
    EXPECT_EQ(got.refresh_flags & 0x111u, 0u);
}

TEST(SecurityStore, NewRecordsByFirstSource)
{
    // Quote feed first: stored whole, names included.
    store()->updateSecurityInfo(feedRecord(QStringLiteral("00700")));
    SecurityInfo got;
    ASSERT_TRUE(store()->getSecurityInfo(QStringLiteral("00700"), got));
    EXPECT_EQ(got.eng_name, QStringLiteral("Feed name"));
    EXPECT_TRUE(got.is_quote_init);

    // Product master first: the feed's record keeps the product master's names.
    auto s = series(QStringLiteral("HSIF7"));
    // The symbol is new, so the series alone must create the record that the feed then merges
    // into.
    store()->updateSecurityInfo(*s);
    ASSERT_TRUE(store()->getSecurityInfo(QStringLiteral("HSIF7"), got));
    EXPECT_EQ(got.prod_type, 2);
    store()->updateSecurityInfo(feedRecord(QStringLiteral("HSIF7"), QStringLiteral("HKFE"), 2));
    ASSERT_TRUE(store()->getSecurityInfo(QStringLiteral("HSIF7"), got));
    EXPECT_EQ(got.eng_name, QStringLiteral("PM name"));
    // The merge goes field by field: the same feed record that left eng_name alone does set the
    // short name.
    EXPECT_EQ(got.short_name, QStringLiteral("FEED HSIF7"));

    // A product type that is no number gives 0.
    store()->updateSecurityInfo(*series(QStringLiteral("ODD"), QStringLiteral("x")));
    ASSERT_TRUE(store()->getSecurityInfo(QStringLiteral("ODD"), got));
    EXPECT_EQ(got.prod_type, 0);
}

TEST(SecurityStore, SupportedFuturesSettlementAndFraction)
{
    // The settlement text is compared with its case: "Cash" gives display 1, while "cash" gives 2,
    // the same as "Physical". The multipliers cover zero, a positive and a negative value, and of
    // these just 32 marks the record as converted.
    struct Case
    {
        QString method;
        double multiplier;
        int display;
        bool converted;
    } cases[] = {
        {QStringLiteral("Cash"), 0, 1, false},
        {QStringLiteral("cash"), 32, 2, true},
        {QStringLiteral("Physical"), -1, 2, false},
    };
    for (const Case& c : cases) {
        // The rows share the symbol ZB, and a source merges once into a record. Without a fresh
        // store the second row would meet a record whose futures data is already merged.
        store()->clear();
        // The feed record has to be stored first, since it carries the series "HSI" through which
        // the futures entry finds ZB.
        store()->updateSecurityInfo(feedRecord(QStringLiteral("ZB"), QStringLiteral("CBOT"), 2));
        auto f = std::make_shared<ProducMaster::SupportedFuturesInfo>();
        f->series = QStringLiteral("HSI");
        f->settlementMethod = c.method;
        f->priceMultiplier = c.multiplier;
        store()->setSupportedFuturesInfo({{f->series, f}});
        SecurityInfo got;
        ASSERT_TRUE(store()->getSecurityInfo(QStringLiteral("ZB"), got));
        EXPECT_EQ(got.lement_display, c.display) << c.method.toStdString();
        EXPECT_EQ(got.is_converted_score, c.converted) << c.method.toStdString();
        EXPECT_TRUE(got.is_supported_futures_init);
        EXPECT_TRUE(store()->isSupportedFutures(QStringLiteral("HSI")));
    }
}

TEST(SecurityStore, SecuritiesListsReplaceThenAppendSorted)
{
    auto hk = [](std::initializer_list<const char*> symbols) {
        QVector<SecurityBaseInfoManage::SeriesPtr> v;
        for (const char* s : symbols)
            v.append(series(QString::fromLatin1(s), QStringLiteral("1")));
        return v;
    };
    // Local lists for markets 1 and 2, the first one out of order. The steps send batches for
    // market 1 alone, so the count for market 2 has to stay at 1 throughout.
    store()->installSeries({}, {{1, hk({"00005", "00001"})}, {2, hk({"AAPL"})}});
    EXPECT_TRUE(store()->hasLocalData());
    struct Step
    {
        int market;
        QVector<SecurityBaseInfoManage::SeriesPtr> batch;
        // The list is compared in order, so this checks the sorting too. After the first batch the
        // local 00005 and 00001 are gone. The second batch adds 00002 and another 00700, and the
        // duplicate is kept, which makes four entries.
        QStringList hkExpected;
        int usCount;
    } steps[] = {
        {1, hk({"00700", "00011"}), {"00011", "00700"}, 1},                 // first live batch replaces
        {1, hk({"00002", "00700"}), {"00002", "00011", "00700", "00700"}, 1}, // then appends, sorted
    };
    for (const Step& s : steps) {
        store()->updateSecuritiesList({{s.market, s.batch}});
        QStringList got;
        for (const SeriesBaseInfo& r : store()->getSecuritiesList(1))
            got << r.localSymbol;
        EXPECT_EQ(got, s.hkExpected);
        EXPECT_EQ(store()->getSecuritiesCount(2), s.usCount);
    }
    // A market that has no list counts as zero.
    EXPECT_EQ(store()->getSecuritiesCount(3), 0);
}

TEST(SecurityStore, WarrantNamesAndDetails)
{
    // The code must be known before the warrants come, because the last check of the loop expects
    // a ladder although the test does not call initSpreadTable itself.
    spreads()->setSpreadTableMap({{QStringLiteral("W"), QStringLiteral("0.25,0.001,0.5,0.005")}});
    struct Case
    {
        // An empty short form falls back to the full form of the same language. In the first row
        // no Chinese name exists either, so short_name ends up as the English "FULL ENG". In the
        // third row the Chinese name wins although a GB name is present.
        QString eng, engFull, chi, chiFull, gb;
        QString expEng, expShort;
    } cases[] = {
        {"", "FULL ENG", "", "", "", "FULL ENG", "FULL ENG"},
        {"ENG", "FULL", "", "FULL CHI", "", "ENG", "FULL CHI"},
        {"ENG", "", "CHI", "", "GB", "ENG", "CHI"},
    };
    int n = 0;
    for (const Case& c : cases) {
        ProducMaster::SecuritiesBaseInfo w;
        // Padding to four digits gives 10000, 10001 and 10002. With a symbol per row, a name
        // merged for one row cannot hide the result of the next.
        w.baseInfo.localSymbol = QStringLiteral("1%1").arg(n++, 4, 10, QLatin1Char('0'));
        w.baseInfo.productType = 4;
        w.baseInfo.exchangeID = QStringLiteral("SEHK");
        w.baseInfo.spreadTableCode = QStringLiteral("W");
        w.baseInfo.engName = c.eng;
        w.baseInfo.engName_full = c.engFull;
        w.baseInfo.CHI_Name = c.chi;
        w.baseInfo.CHI_Name_full = c.chiFull;
        w.baseInfo.GB_Name = c.gb;
        w.warrantSpecInfo.underlier = QStringLiteral("00700");
        w.warrantExtendInfo.gearing = 5.5;
        ProducMaster::WarrantByUnderlier u;
        u.warrantList.insert(w.baseInfo.localSymbol, w);
        // The outer key is the underlying and the inner one the warrant's own symbol. This one
        // call must create the security record, the warrant details and the ladder that are read
        // back below.
        store()->updateWarrantByUnderlier({{QStringLiteral("00700"), u}});
        SecurityInfo got;
        ASSERT_TRUE(store()->getSecurityInfo(w.baseInfo.localSymbol, got));
        EXPECT_EQ(got.eng_name, c.expEng);
        EXPECT_EQ(got.short_name, c.expShort);
        EXPECT_TRUE(got.is_product_master_init);
        market_quote::WarrantInfo wi;
        ASSERT_TRUE(store()->getWarrantInfo(w.baseInfo.localSymbol, wi));
        EXPECT_EQ(wi.underlier, QStringLiteral("00700"));
        EXPECT_DOUBLE_EQ(wi.gearing, 5.5);
        CSpreadTable table;
        EXPECT_TRUE(spreads()->getSpreadTable(w.baseInfo.localSymbol, table));
    }
}

TEST(SpreadTableStore, DecimalsMinimumsAndSources)
{
    LogCapture log;
    // Four numbers make two steps. The tick 0.001 has three decimals and 0.5 has one, which is
    // where the HKFE rows get 3 and 1; the SEHK row expects 3 on both steps.
    spreads()->setSpreadTableMap({{QStringLiteral("L"), QStringLiteral("0.25,0.001,500,0.5")},
                                  {QStringLiteral("E"), QString()}});
    struct Case
    {
        QString symbol;
        QString exchange;
        int type;
        int legs;
        QString code;
        bool built;
        int decimalsLow, decimalsHigh;
        // S3, of type 2 with two legs, is the one row whose lowest price lies below zero. The
        // others expect a tiny positive minimum, also with a leg count of 0.
        double minimum;
    } cases[] = {
        {"S1", "SEHK", 1, 1, "L", true, 3, 3, 1e-9},
        {"S2", "HKFE", 1, 0, "L", true, 3, 1, 1e-9},
        {"S3", "HKFE", 2, 2, "L", true, 3, 1, -1e8},
        {"S4", "SEHK", 1, 1, "MISSING", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SecurityInfo i = feedRecord(c.symbol, c.exchange, c.type);
        i.leg_count = c.legs;
        i.spread_code = c.code;
        spreads()->initSpreadTable(i, CSpreadTableManage::LiveData);
        CSpreadTable t;
        ASSERT_EQ(spreads()->getSpreadTable(c.symbol, t), c.built) << c.symbol.toStdString();
        // S4 has no table, so t holds nothing to compare for this row.
        if (!c.built)
            continue;
        ASSERT_EQ(t.steps().size(), 2);
        EXPECT_EQ(t.steps()[0].decimals, c.decimalsLow);
        EXPECT_EQ(t.steps()[1].decimals, c.decimalsHigh);
        EXPECT_DOUBLE_EQ(t.getMinPrice(), c.minimum);
        EXPECT_EQ(t.getSource(), 2);
    }
    EXPECT_EQ(log.count("[CSpreadTableManage] init S4 SpreadTable error", "center"), 1);
    // A code without a table warns; before any code came it is no news at
    // all (the tables are built again when they come); neither is an error.
    EXPECT_EQ(log.count(" WARN ", "center"), 1);
    {
        // The codes are set aside and put back because setSpreadTableMap replaces the whole map,
        // and the S5 case below still needs "E".
        const auto codes = spreads()->getSpreadTableMap();
        spreads()->setSpreadTableMap({});
        spreads()->initSpreadTable(feedRecord(QStringLiteral("S6")), CSpreadTableManage::LiveData);
        spreads()->setSpreadTableMap(codes);
        EXPECT_EQ(log.count("[CSpreadTableManage] S6 waits for the spread table codes", "center"), 1);
        EXPECT_EQ(log.count(" WARN ", "center"), 1);
        EXPECT_EQ(log.count(" ERROR ", "center"), 0);
    }

    // An empty text stores a table without steps.
    SecurityInfo empty = feedRecord(QStringLiteral("S5"));
    empty.spread_code = QStringLiteral("E");
    spreads()->initSpreadTable(empty, CSpreadTableManage::LiveData);
    CSpreadTable t;
    // The look-up succeeds here, unlike for S4 with its unknown code. A caller must therefore
    // check steps() as well as the return value before using a step.
    ASSERT_TRUE(spreads()->getSpreadTable(QStringLiteral("S5"), t));
    EXPECT_TRUE(t.steps().isEmpty());

    // Options build nothing even with a known code.
    spreads()->initSpreadTable(*series(QStringLiteral("HSI24000C6"), QStringLiteral("3")), CSpreadTableManage::LiveData);
    // Check the return value alone: t was filled by the S5 look-up above and says nothing about
    // this symbol.
    EXPECT_FALSE(spreads()->getSpreadTable(QStringLiteral("HSI24000C6"), t));

    // Cache table, rebuilt once by live data, then fixed even when the text changes.
    spreads()->setSpreadTableMap({{QStringLiteral("L"), QStringLiteral("0.25,0.001")}});
    spreads()->initSpreadTable(*series(QStringLiteral("C1")), CSpreadTableManage::LocalCache);
    ASSERT_TRUE(spreads()->getSpreadTable(QStringLiteral("C1"), t));
    // Source 1 stands for a table built from the local cache and 2 for one built from live data.
    // The source decides whether a later call may still rebuild the table.
    EXPECT_EQ(t.getSource(), 1);
    spreads()->setSpreadTableMap({{QStringLiteral("L"), QStringLiteral("0.25,0.001,500,0.5")}});
    spreads()->initSpreadTable(*series(QStringLiteral("C1")), CSpreadTableManage::LiveData);
    ASSERT_TRUE(spreads()->getSpreadTable(QStringLiteral("C1"), t));
    EXPECT_EQ(t.getSource(), 2);
    EXPECT_EQ(t.steps().size(), 2);
    // This text has a single step, so a rebuild by either of the next two calls would show as a
    // size of 1 in place of 2.
    spreads()->setSpreadTableMap({{QStringLiteral("L"), QStringLiteral("1,0.1")}});
    spreads()->initSpreadTable(*series(QStringLiteral("C1")), CSpreadTableManage::LiveData);
    spreads()->initSpreadTable(*series(QStringLiteral("C1")), CSpreadTableManage::LocalCache);
    ASSERT_TRUE(spreads()->getSpreadTable(QStringLiteral("C1"), t));
    EXPECT_EQ(t.steps().size(), 2);
}

// A main contract's series record that comes before the spread-table codes
// (the product master's answers arrive in any order) is no fault: no error
// line, and its table is built once the codes are in.
TEST(SpreadTableStore, ARecordBeforeTheCodesWaitsForThemWithoutAnError)
{
    LogCapture log;
    // Both stores are emptied because an earlier test may have left codes behind, and with any
    // codes present the record would not count as waiting.
    spreads()->clear();
    store()->clear();
    const auto main = series(QStringLiteral("HSImain"));
    spreads()->initSpreadTable(*main, CSpreadTableManage::LiveData);
    // The record has to be in the security store, since initSpreadTables takes no symbol and works
    // from what is stored there. Without this line HSImain would get no table later.
    store()->setSeriesBaseInfo(main->localSymbol, main);
    CSpreadTable t;
    EXPECT_FALSE(spreads()->getSpreadTable(QStringLiteral("HSImain"), t));
    EXPECT_EQ(log.count("[CSpreadTableManage] init HSImain SpreadTable error", "center"), 0);

    spreads()->setSpreadTableMap({{QStringLiteral("L"), QStringLiteral("0.25,0.001")}});
    store()->initSpreadTables(CSpreadTableManage::LiveData);
    EXPECT_TRUE(spreads()->getSpreadTable(QStringLiteral("HSImain"), t));
    // With the codes in, a code they lack is the error it always was.
    const auto stray = series(QStringLiteral("XXmain"));
    stray->spreadTableCode = QStringLiteral("NONE");
    spreads()->initSpreadTable(*stray, CSpreadTableManage::LiveData);
    EXPECT_EQ(log.count("[CSpreadTableManage] init XXmain SpreadTable error", "center"), 1);
    // The next test counts the symbols in the store, so HSImain must not stay behind.
    spreads()->clear();
    store()->clear();
}

// Readers on four threads copy records out while one writer merges series,
// quote-feed records, supported futures and ladders. Run under ThreadSanitizer
// this shows any access outside the locks.
TEST(Stores, ReadersDuringABurstOfMerges)
{
    spreads()->setSpreadTableMap({{QStringLiteral("L"), QStringLiteral("0.25,0.001,500,0.5")}});
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            // The targets of the copies belong to one thread and are reused from pass to pass, so
            // the threads share just the stores and the two atomics. The results of the look-ups
            // are ignored, as a symbol may not be stored yet.
            SecurityInfo info;
            CSpreadTable table;
            ProducMaster::SeriesBaseInfo s;
            while (!stop.load()) {
                for (int i = 0; i < 50; ++i) {
                    const QString sym = QStringLiteral("F%1").arg(i);
                    store()->getSecurityInfo(sym, info);
                    store()->getSeriesBaseInfo(sym, s);
                    spreads()->getSpreadTable(sym, table);
                    store()->isSupportedFutures(QStringLiteral("HSI"));
                    store()->getMainContract(QStringLiteral("F1main"));
                }
                store()->getAllSymbols();
                store()->snapshotSecurities();
                // Counts one full pass over the fifty symbols, not one look-up.
                reads.fetch_add(1);
            }
        });
    }
    // Twenty rounds at least, and on until the readers have read through
    // some of them: on a loaded machine they may not run before twenty end.
    int round = 0;
    const auto merge = [&] {
        for (int i = 0; i < 50; ++i) {
            auto s = series(QStringLiteral("F%1").arg(i));
            // Round 0 builds the tables from the cache and round 1 rebuilds them from live data.
            // After that the tables are fixed, and the calls just compete with the readers for the
            // store.
            spreads()->initSpreadTable(*s, round % 2 ? CSpreadTableManage::LiveData : CSpreadTableManage::LocalCache);
            store()->setSeriesBaseInfo(s->localSymbol, s);
            store()->updateSecurityInfo(*s);
            store()->updateSecurityInfo(feedRecord(s->localSymbol, QStringLiteral("HKFE"), 2));
        }
        auto f = std::make_shared<ProducMaster::SupportedFuturesInfo>();
        f->series = QStringLiteral("HSI");
        store()->setSupportedFuturesInfo({{f->series, f}});
        // Installing F0 afresh marks its sources as stale, so the updates of the next round merge
        // into it again. Otherwise the later rounds would find records that are already merged.
        store()->installSecurityInfos({{QStringLiteral("F0"), std::make_shared<SecurityInfo>(feedRecord("F0"))}});
        ++round;
    };
    // The condition does the writing itself, so merging goes on until both counts are reached, and
    // round needs no atomic because this thread alone uses it. EXPECT and not ASSERT: a return
    // from here would destroy threads that can still be joined, which ends the process.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        merge();
        return round >= 20 && reads.load() >= 8;
    })) << reads.load() << " reads in " << round << " rounds";
    stop.store(true);
    // The readers hold references to stop and reads, so they must have ended before these locals
    // go out of scope.
    for (std::thread& t : readers)
        t.join();
    // F0 to F49, with the repeated installs of F0 adding no entry. The count also relies on the
    // store being empty when the test starts.
    EXPECT_EQ(store()->getAllSymbols().size(), 50);
}
