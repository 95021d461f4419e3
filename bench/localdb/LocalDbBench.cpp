// Product-master cache: the rewrite of security_info and series_info at
// 10,000 and 100,000 rows, crash-safe ("ours": one transaction with the
// delete, write-ahead log, synchronous=NORMAL) against the fast road without
// crash safety ("unsafe": the delete committed first, rollback journal in
// memory, synchronous=OFF) on the same data in the same run; and the start-up
// read of 100,000 series and 100,000 securities that the login dialog waits
// for.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <sqlite3.h>

#include "Sqlite3LocalDataClient.h"

namespace {

// Builds row i from nothing but i, so each run writes the same data. The key is padded to seven
// digits (42 becomes SYM0000042), which keeps keys distinct and in numeric order in the map.
// Fields not set here keep their defaults and are still bound.
market_quote::SecurityInfo security(int i)
{
    market_quote::SecurityInfo r;
    r.symbol = QStringLiteral("SYM%1").arg(i, 7, 10, QLatin1Char('0'));
    r.prod_type = 2;
    r.chi_name = QStringLiteral("恒生指數期貨 %1").arg(i);
    r.gb_name = QStringLiteral("恒生指数期货 %1").arg(i);
    r.eng_name = QStringLiteral("Hang Seng Index Futures %1").arg(i);
    r.short_name = QStringLiteral("HSI %1").arg(i);
    r.lot_size = 1;
    r.contract_size = 50;
    r.contract_multiplier = 50;
    r.maturity_date = QDate(2099, 12, 30);
    r.series = QStringLiteral("HSI");
    r.exchange = QStringLiteral("HKFE");
    r.currency = QStringLiteral("HKD");
    r.spread_code = QStringLiteral("HKFE_01");
    r.last_trade_date = QStringLiteral("2099-12-29");
    r.trading_hours = QStringLiteral("09:15-12:00;13:00-16:30;17:15-03:00");
    r.fraction = QStringLiteral("1");
    r.eng_minimum_price_fluction = QStringLiteral("1 index point");
    r.init_margin = 150000;
    r.maintaince_margin = 120000;
    r.is_product_master_init = true;
    return r;
}

// The series row counterpart: i = 42 gives localSymbol 0000042 and globalSymbol 0000042.HK. The
// local symbol is the map key, so it must differ for each i.
ProducMaster::SeriesBaseInfo series(int i)
{
    ProducMaster::SeriesBaseInfo r;
    r.regionID = QStringLiteral("HK");
    r.exchangeID = QStringLiteral("SEHK");
    r.localSymbol = QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
    r.globalSymbol = r.localSymbol + QStringLiteral(".HK");
    r.engName = QStringLiteral("Company Limited %1").arg(i);
    r.CHI_Name = QStringLiteral("有限公司 %1").arg(i);
    r.GB_Name = QStringLiteral("有限公司 %1").arg(i);
    r.productType = QStringLiteral("1");
    r.currency = QStringLiteral("HKD");
    r.lotsize = 500;
    r.listingDate = QStringLiteral("2004-06-16");
    r.spreadTableCode = QStringLiteral("SEHK_A");
    r.engName_short = QStringLiteral("CO %1").arg(i);
    // Larger than a 32-bit int can hold (2,147,483,647), so this column has to go through the
    // 64-bit bind.
    r.issueShares = 9000000000LL;
    return r;
}

struct Data
{
    SecurityInfoMap securities;
    SeriesBaseInfoMap seriesMap;
};

// Generates the rows for a given count once and keeps them for the life of the process, so
// repetitions and both roads write the very same records. The map holds pointers, so a returned
// reference stays valid when another row count is added later. There is no lock: call it from one
// thread.
const Data& data(int rows)
{
    static QMap<int, Data*> cache;
    if (!cache.contains(rows)) {
        auto* d = new Data;
        for (int i = 0; i < rows; ++i) {
            auto s = std::make_shared<market_quote::SecurityInfo>(security(i));
            d->securities.insert(s->symbol, s);
            auto r = std::make_shared<ProducMaster::SeriesBaseInfo>(series(i));
            d->seriesMap.insert(r->localSymbol, r);
        }
        cache.insert(rows, d);
    }
    return *cache.value(rows);
}

// ---- the unsafe road, bound field for field as the client binds ----

class Binder
{
public:
    // Borrows the statement; the caller prepares it and finalizes it.
    explicit Binder(sqlite3_stmt* st) : m_st(st) {}
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so the UTF-8 bytes
    // must live until the row is stepped. They are held in the slot one below the parameter
    // number: parameter 3 sits in m_keep[2]. The length passed is in bytes, not characters.
    void text(const QString& v)
    {
        m_keep[m_i - 1] = v.toUtf8();
        sqlite3_bind_text(m_st, m_i, m_keep[m_i - 1].constData(), int(m_keep[m_i - 1].size()), SQLITE_STATIC);
        ++m_i;
    }
    // Each bind moves on to the next parameter, so the order of the calls is the order of the
    // columns.
    void i32(int v) { sqlite3_bind_int(m_st, m_i++, v); }
    void i64(qint64 v) { sqlite3_bind_int64(m_st, m_i++, v); }
    void dbl(double v) { sqlite3_bind_double(m_st, m_i++, v); }
    // The reset is what allows new binds on the same statement. It doesn't clear the old ones,
    // whose pointers go stale as slots are refilled, so each row has to bind all its columns again
    // before the next step.
    void step()
    {
        sqlite3_step(m_st);
        sqlite3_reset(m_st);
        m_i = 1;
    }

private:
    sqlite3_stmt* m_st;
    // One slot per parameter, left unused by numeric columns. 64 covers the widest table here (49
    // columns); a table with more than 64 would need a larger array.
    QByteArray m_keep[64];
    // Starts at 1 because SQLite numbers its parameters from 1.
    int m_i = 1;
};

// Makes 45 binds in table order. The INSERT names no columns, so a field added, dropped or moved
// here shifts the values after it, and the count passed to unsafeRewrite must change with it.
void bind(Binder& b, const market_quote::SecurityInfo& r)
{
    b.text(r.symbol); b.i32(r.prod_type); b.text(r.chi_name); b.text(r.gb_name); b.text(r.eng_name);
    b.text(r.short_name); b.i32(r.lot_size); b.dbl(r.offet_price); b.dbl(r.contract_size);
    b.dbl(r.contract_multiplier); b.text(r.maturity_date.toString(QStringLiteral("yyyy-MM-dd")));
    b.dbl(r.strike_price); b.i32(r.put_call); b.text(r.series); b.text(r.exchange); b.text(r.currency);
    b.i32(r.leg_count); b.text(r.spread_code); b.text(r.last_trade_date); b.text(r.first_notice_date);
    b.text(r.last_notice_date); b.text(r.first_holding_date); b.text(r.last_holding_date);
    b.text(r.first_delivery_date); b.text(r.last_delivery_date); b.text(r.first_trading_date);
    b.text(r.final_settlement_date); b.text(r.trading_hours); b.text(r.eng_contrac_uint);
    b.text(r.gb_contrac_uint); b.text(r.chi_contrac_uint); b.text(r.fraction);
    b.text(r.eng_minimum_price_fluction); b.text(r.gb_minimum_price_fluction);
    b.text(r.chi_minimum_price_fluction); b.dbl(r.price_multiplier); b.dbl(r.price_decimal);
    b.dbl(r.prcice_multiplier2); b.i32(r.lement_display); b.dbl(r.init_margin); b.dbl(r.maintaince_margin);
    b.i32(r.is_converted_score); b.i32(r.is_supported_futures_init); b.i32(r.is_product_master_init);
    b.i32(r.is_quote_init);
    b.step();
}

// Makes 49 binds under the same rule. The share count and lot size go in as 64-bit integers.
void bind(Binder& b, const ProducMaster::SeriesBaseInfo& r)
{
    b.text(r.regionID); b.text(r.exchangeID); b.text(r.submarket); b.text(r.IMCMarketCode); b.text(r.localSymbol);
    b.text(r.globalSymbol); b.text(r.referSymbol); b.text(r.ISINCode); b.text(r.engName); b.text(r.CHI_Name);
    b.text(r.GB_Name); b.text(r.productType); b.text(r.currency); b.text(r.baseCurrency); b.i64(r.lotsize);
    b.text(r.listingDate); b.text(r.lastTradeDate); b.text(r.expiryDate); b.text(r.FinalSettlementDate);
    b.text(r.contractMonth); b.text(r.series); b.text(r.underlier); b.i32(r.putCall); b.i32(r.style);
    b.dbl(r.strikePrice); b.dbl(r.strikePrice2); b.dbl(r.conversionRatio); b.dbl(r.callPrice);
    b.dbl(r.contractSize); b.dbl(r.contractMultiplier); b.text(r.engName_short); b.text(r.CHI_Name_short);
    b.text(r.GB_Name_short); b.i32(r.isSuspended); b.text(r.SuspendedStartDate); b.i64(r.issueShares);
    b.i32(r.isSynthesis); b.text(r.sectorCode); b.text(r.firstNoticeDate); b.text(r.spreadTableCode);
    b.i32(r.legCount); b.text(r.lastNoticeDate); b.text(r.firstHoldingDate); b.text(r.lastHoldingDate);
    b.text(r.firstDeliveryDate); b.text(r.lastDeliveryDate); b.text(r.firstTradeDate); b.dbl(r.margin_inital);
    b.dbl(r.margin_maintaince);
    b.step();
}

// Serves both tables: iterating the map yields its shared pointers, and the record type picks the
// matching bind overload. The column count must equal both the binds per row and the columns of
// the table.
template <typename Map>
void unsafeRewrite(sqlite3* db, const char* table, int columns, const Map& rows)
{
    // Delete committed on its own first, then the fast settings and one
    // insert transaction.
    sqlite3_exec(db, (QStringLiteral("delete from %1").arg(QLatin1String(table))).toUtf8().constData(), nullptr, nullptr, nullptr);
    // Has to run before BEGIN, as SQLite refuses to change this setting inside a transaction. It
    // lasts for the connection, so from the second call on the delete above runs with the fast
    // settings too.
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA count_changes=OFF", nullptr, nullptr, nullptr);
    // With the rollback journal only in memory, a crash during the insert leaves nothing on disk
    // to restore the file from.
    sqlite3_exec(db, "PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    // Without this each insert would commit on its own, and the commits would swamp the cost of
    // the rows.
    sqlite3_exec(db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);
    QString sql = QStringLiteral("INSERT OR REPLACE INTO %1 VALUES(").arg(QLatin1String(table));
    // Three columns would give VALUES(?,?,?).
    for (int i = 0; i < columns; ++i)
        sql += i ? QStringLiteral(",?") : QStringLiteral("?");
    sql += QLatin1Char(')');
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    Binder b(st);
    for (const auto& p : rows)
        bind(b, *p);
    sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
}

void BM_Rewrite_Ours(benchmark::State& state)
{
    const Data& d = data(int(state.range(0)));
    QTemporaryDir dir;
    CSqlite3LocalDataClient client(dir.path());
    client.initDB();
    // This untimed pass fills the tables, so each timed pass replaces a full set of rows instead
    // of filling empty tables.
    client.writeSecurityInfo(d.securities);
    client.writeSeriesBaseInfo(d.seriesMap);
    for (auto _ : state) {
        if (!client.writeSecurityInfo(d.securities) || !client.writeSeriesBaseInfo(d.seriesMap))
            state.SkipWithError("rewrite failed");
    }
    // Two tables per pass: at 10,000 rows one iteration counts as 20,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void BM_Rewrite_Unsafe(benchmark::State& state)
{
    const Data& d = data(int(state.range(0)));
    QTemporaryDir dir;
    {
        // The same tables, created by the client, in a rollback-journal file.
        CSqlite3LocalDataClient client(dir.path());
        // The client leaves scope before the raw connection opens, because SQLite can leave
        // write-ahead mode only when no other connection holds the file.
        client.initDB();
    }
    sqlite3* db = nullptr;
    // Opened without the create flag, so the file must already be there under this name.
    sqlite3_open_v2(dir.filePath(QStringLiteral("LocalData.db")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // Write-ahead mode is stored in the database file and would carry over to this connection, so
    // it is switched back explicitly.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // Untimed first pass: it fills the tables and puts the fast settings in force for the timed
    // ones.
    unsafeRewrite(db, "security_info", 45, d.securities);
    unsafeRewrite(db, "series_info", 49, d.seriesMap);
    for (auto _ : state) {
        unsafeRewrite(db, "security_info", 45, d.securities);
        unsafeRewrite(db, "series_info", 49, d.seriesMap);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// Writes the file once, then times client creation, initDB and both reads. The containers live
// inside the loop, so freeing their records is timed as well.
void BM_StartupRead(benchmark::State& state)
{
    const Data& d = data(int(state.range(0)));
    QTemporaryDir dir;
    {
        CSqlite3LocalDataClient client(dir.path());
        client.initDB();
        client.writeSecurityInfo(d.securities);
        client.writeSeriesBaseInfo(d.seriesMap);
    }
    for (auto _ : state) {
        // A fresh client as at a start (cold statement cache, warm disk).
        CSqlite3LocalDataClient client(dir.path());
        client.initDB();
        SeriesBaseInfoLoad seriesLoad;
        SecurityInfoMap securities;
        // A fixed date instead of today's, so the run doesn't depend on the calendar; the
        // generated 2099 dates lie far beyond it.
        client.readSeriesBaseInfo(seriesLoad, QDate(2026, 6, 15));
        client.readSecurityInfo(securities, QDate(2026, 6, 15));
        // Guards the timing: a read that returned fewer rows would otherwise look fast.
        if (securities.size() != state.range(0) || seriesLoad.series.size() != state.range(0))
            state.SkipWithError("rows missing");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

} // namespace

// Fixed repetitions: the two roads alternate, so a load change on the machine
// falls on both.
BENCHMARK(BM_Rewrite_Ours)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(BM_Rewrite_Unsafe)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
// Ten times the rows, so fewer iterations: 2 x 200,000 items per repetition against 10 x 20,000
// above.
BENCHMARK(BM_Rewrite_Ours)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_Rewrite_Unsafe)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
// Most of this is the memory of 200,000 records (about 1.5 KB each) touched
// for the first time.
BENCHMARK(BM_StartupRead)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Defines main, which runs every benchmark registered in the binary, so no other source linked
// with it may define one.
BENCHMARK_MAIN();
