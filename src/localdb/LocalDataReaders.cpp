// Readers of the product-master cache: one full-table pass each, handing the
// records back to the caller.
#include <algorithm>

#include <sqlite3.h>

#include "ExchangeRules.h"
#include "LogModule.h"
#include "LogThread.h"
#include "Sqlite3LocalDataClient.h"
#include "Sqlite3Pub.h"
#include "SqliteStatement.h"

namespace {

// SQLite resolves table names while preparing, so a cache file without the table fails here,
// before any row is read. Each caller returns false at once on that result.
bool prepareRead(sqlite3* db, SqliteStatement& st, const QString& sql)
{
    if (st.prepare(db, sql) == SQLITE_OK)
        return true;
    LOG_ERROR(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] Failed to operate database, sql: %1").arg(sql));
    return false;
}

// The end of a table reads SQLITE_DONE; anything else broke the pass.
bool endOfRows(sqlite3* db, int rc, const QString& sql)
{
    if (rc == SQLITE_DONE)
        return true;
    LOG_ERROR(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] Failed to read rows, sql: %1, errMsg: %2")
                                     .arg(sql, sqliteMessage(db)));
    return false;
}

// Futures and options (types 2 and 3) whose date lies before today are
// dropped, unless their symbol is a continuous contract ("main"). An empty or
// unreadable date counts as earlier than every date.
bool expired(int productType, const QDate& date, const QString& symbol, const QDate& today)
{
    // Other types are kept whatever their date. With today at 2026-06-15, a type 2 record dated
    // 2026-06-15 stays and one dated 2026-06-14 goes on to the symbol test below.
    if (productType != 2 && productType != 3)
        return false;
    if (date.isValid() && date >= today)
        return false;
    // The search is case-sensitive and matches anywhere in the symbol, so "MAIN" does not spare a
    // record.
    return !symbol.contains(QLatin1String("main"));
}

// One pass over a table: each row goes to row(st); the count that count(rows)
// gives is logged under the label. False when the pass could not start or broke.
template <class RowFn, class CountFn>
bool readRows(sqlite3* db, const QString& sql, const char* label, RowFn&& row, CountFn&& count)
{
    // No lock is taken here: the calling reader must hold a CSqlite3DbLocker across the whole
    // call, which then covers the statement, the row callbacks and the error text.
    SqliteStatement st;
    if (!prepareRead(db, st, sql))
        return false;
    int rows = 0;
    int rc;
    // rc outlives the loop because the code that ended it tells a finished table from a broken
    // pass. Rows handed over before a break stay with the caller, so a false result can come with
    // a partly filled container.
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        row(st);
        // Counts every row stepped, including those row() drops. The count callback then picks the
        // figure to log: with 10 rows of distinct symbols, 3 of them expired, a reader that logs
        // its container size reports 7, not 10.
        ++rows;
    }
    // Must come before finalize: the error text belongs to the latest call on the connection, and
    // a further call could replace it.
    const bool complete = endOfRows(db, rc, sql);
    st.finalize();
    // Logged after a broken pass too, so this line does not prove that the table was read whole;
    // only the return value does.
    LOG_INFO(LogModule::CENTER,
             QStringLiteral("[CSqlite3LocalDataClient] read %1 count:%2").arg(QLatin1String(label)).arg(count(rows)));
    return complete;
}

} // namespace

// Fills a map keyed by localSymbol and two sorted stock lists that point at the same record
// objects, so a record is built once however many containers hold it. out is reset first, which
// means its earlier content is gone even when the statement cannot be prepared.
bool CSqlite3LocalDataClient::readSeriesBaseInfo(SeriesBaseInfoLoad& out, const QDate& today)
{
    out = SeriesBaseInfoLoad();
    const QString sql = buildSelectSql(m_seriesInfo.name, m_seriesInfo.columns);
    CSqlite3DbLocker lock(m_pDb);
    SqliteStatement st;
    if (!prepareRead(m_pDb, st, sql))
        return false;

    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        auto record = std::make_shared<ProducMaster::SeriesBaseInfo>();
        ProducMaster::SeriesBaseInfo& r = *record;
        // The select is built from m_seriesInfo.columns, so each index below is a position in that
        // list. writeSeriesBaseInfo binds its 49 values in the same order; adding or moving a
        // column means changing the list, this block and the writer together.
        r.regionID = st.text(0);
        r.exchangeID = st.text(1);
        r.submarket = st.text(2);
        r.IMCMarketCode = st.text(3);
        r.localSymbol = st.text(4);
        r.globalSymbol = st.text(5);
        r.referSymbol = st.text(6);
        r.ISINCode = st.text(7);
        r.engName = st.text(8);
        r.CHI_Name = st.text(9);
        r.GB_Name = st.text(10);
        r.productType = st.text(11);
        r.currency = st.text(12);
        r.baseCurrency = st.text(13);
        r.lotsize = st.int64(14);
        r.listingDate = st.text(15);
        r.lastTradeDate = st.text(16);
        r.expiryDate = st.text(17);
        // The type is stored as text. Text that is not a number gives 0, which expired() keeps
        // whatever the date.
        const int productType = r.productType.toInt();
        // The test needs only the type, the symbol and the expiry date, all among the first 18
        // columns, so the other 31 are not read for a dropped record. It also has to precede the
        // inserts below, which would otherwise publish the record.
        if (expired(productType, parseIsoDate(r.expiryDate), r.localSymbol, today))
            continue;
        r.FinalSettlementDate = st.text(18);
        r.contractMonth = st.text(19);
        r.series = st.text(20);
        r.underlier = st.text(21);
        r.putCall = st.int32(22);
        r.style = st.int32(23);
        r.strikePrice = st.real(24);
        r.strikePrice2 = st.real(25);
        r.conversionRatio = st.real(26);
        r.callPrice = st.real(27);
        r.contractSize = st.real(28);
        r.contractMultiplier = st.real(29);
        r.engName_short = st.text(30);
        r.CHI_Name_short = st.text(31);
        r.GB_Name_short = st.text(32);
        r.isSuspended = st.int32(33);
        r.SuspendedStartDate = st.text(34);
        r.issueShares = st.int64(35);
        r.isSynthesis = st.int32(36) != 0;
        r.sectorCode = st.text(37);
        r.firstNoticeDate = st.text(38);
        r.spreadTableCode = st.text(39);
        r.legCount = st.int32(40);
        r.lastNoticeDate = st.text(41);
        r.firstHoldingDate = st.text(42);
        r.lastHoldingDate = st.text(43);
        r.firstDeliveryDate = st.text(44);
        r.lastDeliveryDate = st.text(45);
        r.firstTradeDate = st.text(46);
        r.margin_inital = st.real(47);
        r.margin_maintaince = st.real(48);

        // A later row with the same localSymbol replaces the earlier one in the map, so the size
        // logged below counts distinct symbols.
        out.series.insert(r.localSymbol, record);
        // The else puts a record in at most one list: key 1 for isSEHKSecurity, key 2 for
        // isUSSecurity. A record that matches neither is found through the map alone.
        if (isSEHKSecurity(r.exchangeID, productType))
            out.stockLists[1].append(record);
        else if (isUSSecurity(r.exchangeID, productType))
            out.stockLists[2].append(record);
    }
    const bool complete = endOfRows(m_pDb, rc, sql);
    st.finalize();

    // Runs after a broken pass as well, so the lists are in order whatever the return value.
    // QString compares character by character, not by number: "10" comes before "9". Equal symbols
    // keep the order in which their rows were read.
    for (auto& list : out.stockLists) {
        std::stable_sort(list.begin(), list.end(), [](const SeriesBaseInfoPtr& a, const SeriesBaseInfoPtr& b) {
            return a->localSymbol < b->localSymbol;
        });
    }
    // value() gives an empty list when a key was never filled and, unlike operator[], does not
    // create the entry just for the log.
    LOG_INFO(LogModule::CENTER,
             QStringLiteral("[CSqlite3LocalDataClient] read SeriesBaseInfo count:%1, HKStock count:%2, USStock count:%3")
                 .arg(out.series.size())
                 .arg(out.stockLists.value(1).size())
                 .arg(out.stockLists.value(2).size()));
    return complete;
}

// Loads the security table keyed by symbol, without expired futures and options. The callback runs
// inside readRows while the lock taken here is held, and it writes straight into out.
bool CSqlite3LocalDataClient::readSecurityInfo(SecurityInfoMap& out, const QDate& today)
{
    out.clear();
    const QString sql = buildSelectSql(m_securityInfo.name, m_securityInfo.columns);
    CSqlite3DbLocker lock(m_pDb);
    return readRows(
        m_pDb, sql, "SecurityInfo",
        [&](const SqliteStatement& st) {
            auto record = std::make_shared<market_quote::SecurityInfo>();
            market_quote::SecurityInfo& r = *record;
            // Same contract as for the series: the indexes follow m_securityInfo.columns and the
            // bind order of writeSecurityInfo, 45 values from 0 to 44.
            r.symbol = st.text(0);
            r.prod_type = st.int32(1);
            r.chi_name = st.text(2);
            r.gb_name = st.text(3);
            r.eng_name = st.text(4);
            r.short_name = st.text(5);
            r.lot_size = st.int32(6);
            r.offet_price = st.real(7);
            r.contract_size = st.real(8);
            r.contract_multiplier = st.real(9);
            r.maturity_date = parseIsoDate(st.text(10));
            // The return leaves only the callback: this row is dropped and readRows steps to the
            // next one. The date is parsed above, ahead of the remaining fields, because this test
            // needs it.
            if (expired(r.prod_type, r.maturity_date, r.symbol, today))
                return;
            r.strike_price = st.real(11);
            // SQLite hands out a 32-bit integer while the field holds 8 bits, so only values from
            // -128 to 127 survive the cast unchanged.
            r.put_call = static_cast<qint8>(st.int32(12));
            r.series = st.text(13);
            r.exchange = st.text(14);
            r.currency = st.text(15);
            r.leg_count = st.int32(16);
            r.spread_code = st.text(17);
            r.last_trade_date = st.text(18);
            r.first_notice_date = st.text(19);
            r.last_notice_date = st.text(20);
            r.first_holding_date = st.text(21);
            r.last_holding_date = st.text(22);
            r.first_delivery_date = st.text(23);
            r.last_delivery_date = st.text(24);
            r.first_trading_date = st.text(25);
            r.final_settlement_date = st.text(26);
            r.trading_hours = st.text(27);
            r.eng_contrac_uint = st.text(28);
            r.gb_contrac_uint = st.text(29);
            r.chi_contrac_uint = st.text(30);
            r.fraction = st.text(31);
            r.eng_minimum_price_fluction = st.text(32);
            r.gb_minimum_price_fluction = st.text(33);
            r.chi_minimum_price_fluction = st.text(34);
            r.price_multiplier = st.real(35);
            r.price_decimal = st.real(36);
            r.prcice_multiplier2 = st.real(37);
            r.lement_display = st.int32(38);
            r.init_margin = st.real(39);
            r.maintaince_margin = st.real(40);
            r.is_converted_score = st.int32(41) != 0;
            r.is_supported_futures_init = st.int32(42) != 0;
            r.is_product_master_init = st.int32(43) != 0;
            r.is_quote_init = st.int32(44) != 0;
            // Every part of a cached record is refreshed once by live data.
            r.refresh_flags = 0xFFFFFFFFu;
            // The key is taken from the record itself, so key and symbol always agree; the fuzz
            // entry for this cache aborts if they do not.
            out.insert(r.symbol, record);
        },
        [&](int) { return out.size(); });
}

// Loads the futures products without any date filter. The key is the series alone, so of two rows
// that share a series but differ in region or exchange, the one read last remains.
bool CSqlite3LocalDataClient::readFutureInfo(SupportedFuturesInfoMap& out)
{
    out.clear();
    const QString sql = buildSelectSql(m_futureInfo.name, m_futureInfo.columns);
    CSqlite3DbLocker lock(m_pDb);
    return readRows(
        m_pDb, sql, "FutureInfo",
        [&](const SqliteStatement& st) {
            auto record = std::make_shared<ProducMaster::SupportedFuturesInfo>();
            ProducMaster::SupportedFuturesInfo& r = *record;
            r.regionID = st.text(0);
            r.exchangeID = st.text(1);
            r.series = st.text(2);
            r.engName = st.text(3);
            r.GB_Name = st.text(4);
            r.CHI_Name = st.text(5);
            r.contractSize = st.real(6);
            r.contractMultiplier = st.real(7);
            r.currency = st.text(8);
            r.priceMultiplier = st.real(9);
            r.priceMultiplier2 = st.real(10);
            r.priceDecimal = st.real(11);
            r.preMarketOpeningPeriod = st.text(12);
            r.settlementMethod = st.text(13);
            r.minimumPriceFluction_eng = st.text(14);
            r.minimumPriceFluction_GB = st.text(15);
            r.minimumPriceFluction_CHI = st.text(16);
            r.sector = st.text(17);
            r.area = st.text(18);
            r.productCode = st.text(19);
            r.clearingCode = st.text(20);
            r.productLink = st.text(21);
            r.tradingHours = st.text(22);
            r.contractUnit_eng = st.text(23);
            r.contractUnit_GB = st.text(24);
            r.contractUnit_CHI = st.text(25);
            r.fraction = st.text(26);
            out.insert(r.series, record);
        },
        [&](int) { return out.size(); });
}

// Records are held by value here, not through shared pointers, so what a caller copies out of the
// map is independent of it.
bool CSqlite3LocalDataClient::readBrokerInfo(BrokerInfoMap& out)
{
    out.clear();
    const QString sql = buildSelectSql(m_brokerInfo.name, m_brokerInfo.columns);
    CSqlite3DbLocker lock(m_pDb);
    return readRows(
        m_pDb, sql, "BrokerInfo",
        [&](const SqliteStatement& st) {
            ProducMaster::BrokerInfo r;
            r.brokerNo = st.text(0);
            r.participantId = st.text(1);
            r.participantName_eng = st.text(2);
            r.participantName_chs = st.text(3);
            r.participantName_cht = st.text(4);
            r.participantNameShortName_eng = st.text(5);
            r.participantNameShortName_chs = st.text(6);
            r.participantNameShortName_cht = st.text(7);
            out.insert(r.brokerNo, r);
        },
        [&](int) { return out.size(); });
}

// Maps the first column to the second and keeps the second as plain text; nothing is parsed or
// checked at this point.
bool CSqlite3LocalDataClient::readSpreadTable(SpreadTableTextMap& out)
{
    out.clear();
    const QString sql = buildSelectSql(m_spreadTable.name, m_spreadTable.columns);
    CSqlite3DbLocker lock(m_pDb);
    return readRows(
        m_pDb, sql, "SpreadTable", [&](const SqliteStatement& st) { out.insert(st.text(0), st.text(1)); },
        [&](int) { return out.size(); });
}

// Rebuilds two grouped lists from flat rows. Neither map is cleared: rows are appended to whatever
// the caller passes in, so pass empty maps to get just the table content. One lock spans both
// passes, which keeps writeFutureList from changing the pair in between.
bool CSqlite3LocalDataClient::readFutureList(FutureMainMap& mainList, FutureRelatedMap& relatedList)
{
    CSqlite3DbLocker lock(m_pDb);
    const auto rowCount = [](int rows) { return rows; };
    // operator[] creates an empty list at the first row of a key. Two rows with the same first two
    // columns and symbols S1 and S2 become one entry holding S1, S2. The log counts rows, here 2,
    // not keys.
    const bool mainRead = readRows(
        m_pDb, buildSelectSql(m_futureMain.name, m_futureMain.columns), "FutureMain",
        [&](const SqliteStatement& st) { mainList[FutureMainKey{st.text(0), st.text(1)}].append(st.text(2)); },
        rowCount);
    // The related table is not read after a failed main pass, so relatedList is left as it came in
    // while mainList may hold some rows.
    if (!mainRead)
        return false;
    return readRows(
        m_pDb, buildSelectSql(m_futureRelated.name, m_futureRelated.columns), "FutureRelated",
        [&](const SqliteStatement& st) { relatedList[st.text(0)].append(st.text(1)); }, rowCount);
}

// Turns flat strike rows back into one FuturesMember per symbol, the reverse of writeOptionInfo.
// Existing entries in options are extended, not replaced.
bool CSqlite3LocalDataClient::readOptionInfo(FuturesMemberMap& options)
{
    const QString sql = buildSelectSql(m_optionInfo.name, m_optionInfo.columns);
    CSqlite3DbLocker lock(m_pDb);
    return readRows(
        m_pDb, sql, "OptionInfo",
        [&](const SqliteStatement& st) {
            const QString symbol = st.text(0);
            auto it = options.find(symbol);
            // Only the first row of a symbol creates the member and sets its month; the month of
            // later rows is ignored. Three rows of one symbol give one member with three strike
            // rows, and the log counts 3.
            if (it == options.end()) {
                FuturesMember member;
                member.symbol = symbol;
                member.month = st.text(1);
                it = options.insert(symbol, member);
            }
            OptionStrikeRow row;
            row.series = st.text(2);
            row.putSymbol = st.text(3);
            row.callSymbol = st.text(4);
            row.strikePrice = st.real(5);
            it->rows.append(row);
        },
        [](int rows) { return rows; });
}
