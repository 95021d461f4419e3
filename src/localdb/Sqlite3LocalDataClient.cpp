/*
 * Keeps eight tables in the SQLite file "LocalData.db" in line with the column lists declared
 * here, and builds the SELECT and INSERT texts from such lists. initDB opens the file, reads its
 * schema and runs the table initialisers, which pass through initTable into createOrAlterTable.
 * There a table is created, left alone, given missing columns, or dropped and made anew. Result
 * codes on that path go to noteResult, whose flag m_corruptionSeen makes initDB replace the file
 * once. The tables' column lists are empty until initDB has run the initialisers.
 */
#include "Sqlite3LocalDataClient.h"

#include <QStringList>

#include <sqlite3.h>

#include "LogModule.h"
#include "LogThread.h"
#include "Sqlite3Pub.h"
#include "SqliteStatement.h"

namespace {

using Columns = QVector<QPair<QString, QString>>;

// These spellings are compared character by character with the types stored in the file. Changing
// one, even only in case, makes existing columns count as changed, and the table is then dropped
// and created empty. SQLite itself reads them loosely: "int64" gives integer affinity because it
// contains "int", and "decimal(15,5)" gives numeric affinity without rounding to five places.
const QString kText = QStringLiteral("text");
const QString kInt = QStringLiteral("int");
const QString kInt64 = QStringLiteral("int64");
const QString kDecimal = QStringLiteral("decimal(15,5)");
const QString kDouble = QStringLiteral("double");

// The column names are part of the file format, misspellings included: files
// on users' disks carry them and the migration compares them.
Columns seriesInfoColumns()
{
    // The order here becomes the column order of a newly created table. A column added to this
    // list later reaches an existing file through ALTER TABLE, so the order in the file can differ
    // from the order here, and statements must name their columns.
    return {
        {QStringLiteral("region"), kText},
        {QStringLiteral("exchange"), kText},
        {QStringLiteral("sub_market"), kText},
        {QStringLiteral("imc_market_code"), kText},
        {QStringLiteral("local_symbol"), kText},
        {QStringLiteral("global_symbol"), kText},
        {QStringLiteral("refer_symbol"), kText},
        {QStringLiteral("isin_code"), kText},
        {QStringLiteral("eng_name"), kText},
        {QStringLiteral("chi_name"), kText},
        {QStringLiteral("gb_name"), kText},
        {QStringLiteral("product_type"), kText},
        {QStringLiteral("currency"), kText},
        {QStringLiteral("base_currency"), kText},
        {QStringLiteral("lot_size"), kInt64},
        {QStringLiteral("listing_date"), kText},
        {QStringLiteral("last_trade_date"), kText},
        {QStringLiteral("expiry_date"), kText},
        {QStringLiteral("final_settlement_date"), kText},
        {QStringLiteral("contract_month"), kText},
        {QStringLiteral("series"), kText},
        {QStringLiteral("underlier"), kText},
        {QStringLiteral("put_call"), kInt},
        {QStringLiteral("style"), kInt},
        {QStringLiteral("strike_price"), kDecimal},
        {QStringLiteral("strike_price2"), kDecimal},
        {QStringLiteral("conversion_ratio"), kDecimal},
        {QStringLiteral("call_price"), kDecimal},
        {QStringLiteral("contract_size"), kDecimal},
        {QStringLiteral("contract_multiplier"), kDecimal},
        {QStringLiteral("eng_name_short"), kText},
        {QStringLiteral("chi_name_short"), kText},
        {QStringLiteral("gb_name_short"), kText},
        {QStringLiteral("is_suspended"), kInt},
        {QStringLiteral("suspended_start_date"), kText},
        {QStringLiteral("issue_shares"), kInt64},
        {QStringLiteral("is_synthesis"), kInt},
        {QStringLiteral("sector_code"), kText},
        {QStringLiteral("first_notice_date"), kText},
        {QStringLiteral("spread_table_code"), kText},
        {QStringLiteral("leg_count"), kInt},
        {QStringLiteral("last_notice_date"), kText},
        {QStringLiteral("first_holding_date"), kText},
        {QStringLiteral("last_holding_date"), kText},
        {QStringLiteral("first_delivery_date"), kText},
        {QStringLiteral("last_delivery_date"), kText},
        {QStringLiteral("first_trading_date"), kText},
        {QStringLiteral("init_margin"), kDecimal},
        {QStringLiteral("maintaince_margin"), kDecimal},
    };
}

// lot_size is "int" here and "int64" in the series list. SQLite stores both alike, but making the
// two agree would count as a type change and cost the existing rows of that table.
Columns securityInfoColumns()
{
    return {
        {QStringLiteral("symbol"), kText},
        {QStringLiteral("prod_type"), kInt},
        {QStringLiteral("chi_name"), kText},
        {QStringLiteral("gb_name"), kText},
        {QStringLiteral("eng_name"), kText},
        {QStringLiteral("short_name"), kText},
        {QStringLiteral("lot_size"), kInt},
        {QStringLiteral("offet_price"), kDecimal},
        {QStringLiteral("contract_size"), kDecimal},
        {QStringLiteral("contract_multiplier"), kDecimal},
        {QStringLiteral("maturity_date"), kText},
        {QStringLiteral("strike_price"), kDecimal},
        {QStringLiteral("put_call"), kInt},
        {QStringLiteral("series"), kText},
        {QStringLiteral("exchange"), kText},
        {QStringLiteral("currency"), kText},
        {QStringLiteral("leg_count"), kInt},
        {QStringLiteral("spread_code"), kText},
        {QStringLiteral("last_trade_date"), kText},
        {QStringLiteral("first_notice_date"), kText},
        {QStringLiteral("last_notice_date"), kText},
        {QStringLiteral("first_holding_date"), kText},
        {QStringLiteral("last_holding_date"), kText},
        {QStringLiteral("first_delivery_date"), kText},
        {QStringLiteral("last_delivery_date"), kText},
        {QStringLiteral("first_trading_date"), kText},
        {QStringLiteral("final_settlement_date"), kText},
        {QStringLiteral("trading_hours"), kText},
        {QStringLiteral("eng_contrac_uint"), kText},
        {QStringLiteral("gb_contrac_uint"), kText},
        {QStringLiteral("chi_contrac_uint"), kText},
        {QStringLiteral("fraction"), kText},
        {QStringLiteral("eng_minimum_price_fluction"), kText},
        {QStringLiteral("gb_minimum_price_fluction"), kText},
        {QStringLiteral("chi_minimum_price_fluction"), kText},
        {QStringLiteral("price_multiplier"), kDecimal},
        {QStringLiteral("price_decimal"), kDecimal},
        {QStringLiteral("prcice_multiplier2"), kDecimal},
        {QStringLiteral("lement_display"), kInt},
        {QStringLiteral("init_margin"), kDecimal},
        {QStringLiteral("maintaince_margin"), kDecimal},
        {QStringLiteral("is_converted_score"), kInt},
        {QStringLiteral("is_supported_futures_init"), kInt},
        {QStringLiteral("is_product_master_init"), kInt},
        {QStringLiteral("is_quote_init"), kInt},
    };
}

// The mixed-case names must keep their case. The migration looks names up case-sensitively while
// SQLite ignores case, so a name changed only in case is not found, its ALTER fails as a
// duplicate, and the table is rebuilt empty.
Columns futureInfoColumns()
{
    return {
        {QStringLiteral("region"), kText},
        {QStringLiteral("exchange"), kText},
        {QStringLiteral("series"), kText},
        {QStringLiteral("eng_name"), kText},
        {QStringLiteral("gb_name"), kText},
        {QStringLiteral("chi_name"), kText},
        {QStringLiteral("contract_size"), kDecimal},
        {QStringLiteral("contract_multiplier"), kDecimal},
        {QStringLiteral("currency"), kText},
        {QStringLiteral("price_multiplier"), kDecimal},
        {QStringLiteral("prcice_multiplier2"), kDecimal},
        {QStringLiteral("price_decimal"), kDecimal},
        {QStringLiteral("pre_market_opening_period"), kText},
        {QStringLiteral("settlement_method"), kText},
        {QStringLiteral("m_eng_minimumPriceFluction"), kText},
        {QStringLiteral("m_GB_minimumPriceFluction"), kText},
        {QStringLiteral("m_CHI_minimumPriceFluction"), kText},
        {QStringLiteral("sector"), kText},
        {QStringLiteral("area"), kText},
        {QStringLiteral("product_code"), kText},
        {QStringLiteral("clearing_code"), kText},
        {QStringLiteral("product_link"), kText},
        {QStringLiteral("trading_hours"), kText},
        {QStringLiteral("eng_contrac_unit"), kText},
        {QStringLiteral("gb_contrac_unit"), kText},
        {QStringLiteral("chi_contrac_unit"), kText},
        {QStringLiteral("fraction"), kText},
    };
}

Columns brokerInfoColumns()
{
    return {
        {QStringLiteral("broker"), kText},
        {QStringLiteral("participant"), kText},
        {QStringLiteral("eng_name"), kText},
        {QStringLiteral("chs_name"), kText},
        {QStringLiteral("cht_name"), kText},
        {QStringLiteral("eng_short_name"), kText},
        {QStringLiteral("chs_short_name"), kText},
        {QStringLiteral("cht_short_name"), kText},
    };
}

// Column name -> declared type as written in a stored CREATE text. SQLite
// 3.37 and later report the standard type names in capitals through
// PRAGMA table_info ("text" reads "TEXT"), so the comparison with the
// declared lists takes the types from the text the file keeps.
QMap<QString, QString> declaredTypes(const QString& createSql)
{
    // Takes the text between the first "(" and the last ")", cuts it at the top-level commas and
    // splits each part into a name and type words. For "CREATE TABLE 't'(a text,b
    // decimal(15,5),PRIMARY KEY(a))" the parts are "a text", "b decimal(15,5)" and "PRIMARY
    // KEY(a)", and the result is a -> "text", b -> "decimal(15,5)".
    QMap<QString, QString> types;
    const int open = int(createSql.indexOf(QLatin1Char('(')));
    const int close = int(createSql.lastIndexOf(QLatin1Char(')')));
    if (open < 0 || close <= open)
        return types;
    QStringList parts;
    int depth = 0;
    int start = open + 1;
    // Only a comma at depth 0 ends a part. Without the depth count the comma in "decimal(15,5)"
    // would split the column into "b decimal(15" and "5)".
    for (int i = open + 1; i < close; ++i) {
        const QChar c = createSql.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            parts << createSql.mid(start, i - start);
            start = i + 1;
        }
    }
    // No comma follows the last part, so the loop does not add it.
    parts << createSql.mid(start, close - start);

    static const QStringList tableConstraints{QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
                                              QStringLiteral("CHECK"), QStringLiteral("FOREIGN"),
                                              QStringLiteral("CONSTRAINT")};
    static const QStringList columnConstraints{
        QStringLiteral("NOT"),     QStringLiteral("NULL"),    QStringLiteral("PRIMARY"),    QStringLiteral("DEFAULT"),
        QStringLiteral("UNIQUE"),  QStringLiteral("CHECK"),   QStringLiteral("REFERENCES"), QStringLiteral("COLLATE"),
        QStringLiteral("GENERATED"), QStringLiteral("AS"),    QStringLiteral("CONSTRAINT")};
    for (const QString& rawPart : parts) {
        const QStringList words = rawPart.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Table constraints are no columns and are skipped. Cutting the word at "(" lets
        // "UNIQUE(a)" be recognised as "UNIQUE" although no space stands before the bracket.
        if (words.isEmpty() || tableConstraints.contains(words.first().section(QLatin1Char('('), 0, 0), Qt::CaseInsensitive))
            continue;
        QString name = words.first();
        if (name.size() >= 2 && QStringLiteral("\"'`[").contains(name.front()))
            name = name.mid(1, name.size() - 2);
        QStringList typeWords;
        for (int i = 1; i < words.size(); ++i) {
            // The type ends at the first constraint word: "a text NOT NULL" yields "text". A type
            // of several words is joined again with single spaces, and a column without a type
            // gets an empty text.
            if (columnConstraints.contains(words.at(i).section(QLatin1Char('('), 0, 0), Qt::CaseInsensitive))
                break;
            typeWords << words.at(i);
        }
        types.insert(name, typeWords.join(QLatin1Char(' ')));
    }
    return types;
}

} // namespace

// The object is created on first use and never deleted, so its destructor does not run at exit. No
// database is opened here; initDB has to be called separately.
CSqlite3LocalDataClient* CSqlite3LocalDataClient::instance()
{
    // A function-local static is constructed once even when threads race.
    static CSqlite3LocalDataClient* const client = new CSqlite3LocalDataClient();
    return client;
}

// Sets the names only and touches no file. The column lists start empty and are filled by
// initTable.
CSqlite3LocalDataClient::CSqlite3LocalDataClient(const QString& sqliteDir, QObject* parent)
    : QObject(parent),
      m_strDbName(QStringLiteral("LocalData.db")),
      m_seriesInfo{QStringLiteral("series_info"), {}},
      m_securityInfo{QStringLiteral("security_info"), {}},
      m_futureInfo{QStringLiteral("future_info"), {}},
      m_brokerInfo{QStringLiteral("broker_info"), {}},
      m_spreadTable{QStringLiteral("spread_table"), {}},
      m_futureMain{QStringLiteral("future_main"), {}},
      m_futureRelated{QStringLiteral("future_related"), {}},
      m_optionInfo{QStringLiteral("option_info"), {}},
      m_sqliteDir(sqliteDir)
{
}

CSqlite3LocalDataClient::~CSqlite3LocalDataClient()
{
    // sqlite3_close accepts null, so this also holds for a client that was never opened or whose
    // reopening failed after the damaged file was closed.
    sqlite3_close(m_pDb);
}

QString CSqlite3LocalDataClient::databasePath() const
{
    return Sqlite3PubFun::dbPath(m_sqliteDir, m_strDbName);
}

// The flag is only raised here, never lowered, so a later good result cannot hide damage found
// earlier. initDB clears it before each pass.
void CSqlite3LocalDataClient::noteResult(int rc)
{
    if (Sqlite3PubFun::isCorruptionCode(rc))
        m_corruptionSeen = true;
}

// False means that the file could not be opened or replaced, or that at least one table failed;
// the other tables may still be usable in the last case.
bool CSqlite3LocalDataClient::initDB()
{
    const QString path = databasePath();
    if (!Sqlite3PubFun::reopenDb(m_pDb, path))
        return false;

    // A finding left from an earlier call must not condemn the file opened now.
    m_corruptionSeen = false;
    // The first statement reads the schema, which finds a file that is no
    // database before any table is touched.
    noteResult(sqlite3_exec(m_pDb, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr));
    bool ok = !m_corruptionSeen && runTableInitialisers();
    // Asked again after the initialisers, because damage may show up only once they read or change
    // a table. Any other failure is returned as it is and the file stays on disk.
    if (!m_corruptionSeen)
        return ok;

    // A damaged cache only costs the data of one run: replace it, once.
    LOG_ERROR(LogModule::CENTER,
              QStringLiteral("[CSqlite3LocalDataClient] %1 is damaged (%2), it is deleted and created anew.")
                  .arg(path, sqliteMessage(m_pDb)));
    // The connection is closed before its files are removed, since an open file cannot be deleted
    // on every platform, and after the log line, which still needs it for the message. The pointer
    // is set to null so that a return on failure leaves no dangling connection behind for the
    // destructor.
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    if (!Sqlite3PubFun::removeDbFiles(path))
        return false;
    if (!Sqlite3PubFun::checkDbIntegral(m_pDb, path))
        return false;
    // The second pass is final: damage noted in it gives a failed result, not another replacement,
    // so there is no endless loop.
    m_corruptionSeen = false;
    return runTableInitialisers();
}

bool CSqlite3LocalDataClient::runTableInitialisers()
{
    // Every table is tried whatever the ones before it gave.
    bool ok = initSeriesBaseInfoTable();
    // The call stands left of "&& ok" on purpose. The other way round, the first failure would
    // short-circuit and the remaining tables would not be tried.
    ok = initSecurityInfoTable() && ok;
    ok = initFutureInfoTable() && ok;
    ok = initFutureListTables() && ok;
    ok = initBrokerInfoTable() && ok;
    ok = initOptionInfoTable() && ok;
    ok = initSpreadTableTable() && ok;
    return ok;
}

// Each column leaves a comma behind it, so keyText must not be empty, and it must also close the
// column list. With the columns symbol and series and the key text "PRIMARY KEY(symbol))" the
// result is "CREATE TABLE 't'(symbol text,series text,PRIMARY KEY(symbol))"; the last bracket
// comes from keyText.
QString CSqlite3LocalDataClient::buildCreateSql(const QString& tableName, const ColumnList& columns,
                                                const QString& keyText)
{
    QString sql = QStringLiteral("CREATE TABLE '%1'(").arg(tableName);
    for (const auto& column : columns)
        sql += QStringLiteral("%1 %2,").arg(column.first, column.second);
    sql += keyText;
    return sql;
}

bool CSqlite3LocalDataClient::initTable(Table& table, const QVector<QPair<QString, QString>>& columns,
                                        const QString& keyText)
{
    // initDB can run the initialisers twice, and can itself be called again. Without the clearing,
    // the list would then hold each column twice and the CREATE text would be refused for
    // duplicate names.
    table.columns.clear();
    table.columns += columns;
    return createOrAlterTable(m_pDb, table.name, table.columns, buildCreateSql(table.name, table.columns, keyText));
}

bool CSqlite3LocalDataClient::initSeriesBaseInfoTable()
{
    // The key decides which row an INSERT OR REPLACE overwrites. A change to the key text alone
    // reaches only newly created tables, because the migration compares columns and skips
    // constraints.
    return initTable(m_seriesInfo, seriesInfoColumns(), QStringLiteral("PRIMARY KEY(local_symbol))"));
}

bool CSqlite3LocalDataClient::initSecurityInfoTable()
{
    return initTable(m_securityInfo, securityInfoColumns(), QStringLiteral("PRIMARY KEY(symbol))"));
}

bool CSqlite3LocalDataClient::initFutureInfoTable()
{
    return initTable(m_futureInfo, futureInfoColumns(), QStringLiteral("PRIMARY KEY(series))"));
}

bool CSqlite3LocalDataClient::initFutureListTables()
{
    // Both results are taken before they are combined, so a failure of the first table does not
    // keep the second from being set up.
    const bool mainOk = initTable(m_futureMain,
                                  {{QStringLiteral("region_id"), kText},
                                   {QStringLiteral("exchange_id"), kText},
                                   {QStringLiteral("symbol"), kText}},
                                  QStringLiteral("PRIMARY KEY(symbol))"));
    const bool relatedOk = initTable(m_futureRelated,
                                     {{QStringLiteral("series"), kText}, {QStringLiteral("symbol"), kText}},
                                     QStringLiteral("PRIMARY KEY(symbol))"));
    return mainOk && relatedOk;
}

bool CSqlite3LocalDataClient::initBrokerInfoTable()
{
    return initTable(m_brokerInfo, brokerInfoColumns(), QStringLiteral("PRIMARY KEY(broker))"));
}

bool CSqlite3LocalDataClient::initOptionInfoTable()
{
    // The key has two parts, so one symbol can have a row for each strike price, holding the put
    // and the call symbol together. Strike prices count as the same row only when the stored
    // doubles are exactly equal.
    return initTable(m_optionInfo,
                     {{QStringLiteral("symbol"), kText},
                      {QStringLiteral("date_str"), kText},
                      {QStringLiteral("series"), kText},
                      {QStringLiteral("put_symbol"), kText},
                      {QStringLiteral("call_symbol"), kText},
                      {QStringLiteral("strike_price"), kDouble}},
                     QStringLiteral("PRIMARY KEY(symbol, strike_price))"));
}

bool CSqlite3LocalDataClient::initSpreadTableTable()
{
    return initTable(m_spreadTable, {{QStringLiteral("spread_code"), kText}, {QStringLiteral("spread_str"), kText}},
                     QStringLiteral("PRIMARY KEY(spread_code))"));
}

// Takes no lock itself; createOrAlterTable calls it with the lock already held. errMsg is set on
// failure only.
bool CSqlite3LocalDataClient::createTable(sqlite3*& db, const QString& createSql, QString& errMsg)
{
    if (createSql.isEmpty()) {
        errMsg = QStringLiteral("The sql to create the data table is empty");
        return false;
    }
    if (!db) {
        errMsg = sqliteMessage(db);
        return false;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, createSql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc == SQLITE_OK)
        return true;
    noteResult(rc);
    // sqlite3_exec may fail without providing a text, so the general text for the code stands in.
    // The message belongs to SQLite: it is copied first and then released with sqlite3_free, which
    // accepts null.
    errMsg = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(error);
    return false;
}

// Returns true when the table has every declared column with its declared type, whether it was
// created, matched already or was extended. Surplus columns do not count against it. The rows
// survive except where an ALTER fails and the table is rebuilt.
bool CSqlite3LocalDataClient::createOrAlterTable(sqlite3*& db, const QString& tableName, const ColumnList& columns,
                                                 const QString& createSql)
{
    const QString query = QStringLiteral("select sql from sqlite_master where type='table' and name='%1'").arg(tableName);
    QString errMsg;
    // Held to the end of the method, so that the schema read here is still the one being changed
    // further down.
    CSqlite3DbLocker lock(db);

    QString stored;
    {
        // The inner block ends the statement before the schema is changed; SQLite refuses to drop
        // a table while a SELECT on the connection is unfinished.
        SqliteStatement st;
        const int rc = st.prepare(db, query);
        if (rc != SQLITE_OK) {
            noteResult(rc);
            LOG_ERROR(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] Operation database failed, sql: %1").arg(query));
            return false;
        }
        // No row means that the table does not exist. A failing step also leaves the text empty;
        // its code is noted and the CREATE below is tried.
        const int step = sqlite3_step(st.get());
        if (step == SQLITE_ROW)
            stored = st.text(0);
        else
            noteResult(step);
    }

    if (stored.isEmpty()) {
        if (createTable(db, createSql, errMsg)) {
            LOG_INFO(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] Create %1 table ok.").arg(tableName));
            return true;
        }
        LOG_ERROR(LogModule::CENTER,
                  QStringLiteral("[CSqlite3LocalDataClient] Failed to create table %1, errMsg: %2").arg(tableName, errMsg));
        return false;
    }
    // SQLite keeps the CREATE text as it was given, so an untouched table matches exactly. A table
    // extended by ALTER TABLE can fail this test at later starts although its columns are right;
    // it then passes through the comparison below with nothing to add.
    if (stored == createSql) {
        LOG_INFO(LogModule::CENTER,
                 QStringLiteral("[CSqlite3LocalDataClient] %1 table structure has no change.").arg(tableName));
        return true;
    }

    // The declared columns differ from the stored text: compare column by
    // column.
    const QString pragma = QStringLiteral("PRAGMA table_info(%1)").arg(tableName);
    QVector<QPair<QString, QString>> storedColumns;
    {
        SqliteStatement st;
        const int rc = st.prepare(db, pragma);
        if (rc != SQLITE_OK) {
            noteResult(rc);
            LOG_ERROR(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] Operation database failed, sql: %1").arg(pragma));
            return false;
        }
        const QMap<QString, QString> asWritten = declaredTypes(stored);
        int step;
        while ((step = sqlite3_step(st.get())) == SQLITE_ROW) {
            const QString name = st.text(1);
            storedColumns.append({name, asWritten.value(name, st.text(2))});
        }
        noteResult(step);
    }

    // Starts with all declared columns and loses those found in the file with the same type, so
    // that what remains has to be added. The map is sorted by name, so columns are added in that
    // order and not in the declared one.
    QMap<QString, QPair<QString, QString>> wanted;
    for (const auto& column : columns)
        wanted.insert(column.first, column);
    QVector<QPair<QString, QString>> unused;
    for (const auto& column : storedColumns) {
        const auto it = wanted.constFind(column.first);
        // A column whose type changed lands on both sides. If the file has lot_size as "int" and
        // "int64" is declared, the stored one is logged as unused, the declared one stays wanted,
        // and adding it fails below because the name exists.
        if (it != wanted.constEnd() && it->second == column.second)
            wanted.erase(it);
        else
            unused.append(column);
    }
    // Unused columns are only logged. They stay in the file with their old values.
    for (const auto& column : unused) {
        LOG_INFO(LogModule::CENTER,
                 QStringLiteral("[CSqlite3LocalDataClient] table %1 column %2 is unused.").arg(tableName, column.first));
    }

    bool recreate = false;
    // Rows that already exist read NULL in an added column until they are saved again.
    for (const auto& column : wanted) {
        const QString alter = QStringLiteral("alter table %1 add %2 %3").arg(tableName, column.first, column.second);
        const int rc = Sqlite3PubFun::execSql(db, alter, errMsg);
        if (rc == SQLITE_OK) {
            LOG_INFO(LogModule::CENTER,
                     QStringLiteral("[CSqlite3LocalDataClient] table %1 add column %2 ok.").arg(tableName, column.first));
            continue;
        }
        noteResult(rc);
        LOG_ERROR(LogModule::CENTER,
                  QStringLiteral("[CSqlite3LocalDataClient] Failed to add column, sql:%1, errMsg:%2").arg(alter, errMsg));
        // Any failed ALTER leads to the rebuild, not only a duplicate name. The remaining columns
        // need no attempt, since the CREATE text contains them all.
        recreate = true;
        break;
    }
    if (!recreate)
        return true;

    // A column whose type changed cannot be added under its name again: the
    // table starts anew, empty, and the next save fills it.
    const QString drop = QStringLiteral("DROP TABLE %1;").arg(tableName);
    const int rc = Sqlite3PubFun::execSql(db, drop, errMsg);
    if (rc != SQLITE_OK) {
        noteResult(rc);
        LOG_ERROR(LogModule::CENTER,
                  QStringLiteral("[CSqlite3LocalDataClient] Failed to drop table, sql:%1, errMsg:%2").arg(drop, errMsg));
        return false;
    }
    LOG_INFO(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] Drop %1 table ok.").arg(tableName));
    // If this fails after the drop, the table is absent, and the next initDB finds no stored text
    // and takes the plain creation path.
    if (createTable(db, createSql, errMsg)) {
        LOG_INFO(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] Create %1 table ok.").arg(tableName));
        return true;
    }
    LOG_ERROR(LogModule::CENTER,
              QStringLiteral("[CSqlite3LocalDataClient] Failed to create table %1, errMsg: %2").arg(tableName, errMsg));
    return false;
}

// Removes the rows and keeps the table with its columns; an already empty table also gives true.
bool CSqlite3LocalDataClient::deleteTableData(const QString& tableName)
{
    // SQLite cannot bind a table name as a value, so the name becomes part of the statement and
    // has to be a plain identifier.
    const QString sql = QStringLiteral("delete from %1").arg(tableName);
    CSqlite3DbLocker lock(m_pDb);
    QString errMsg;
    if (Sqlite3PubFun::execSql(m_pDb, sql, errMsg) == SQLITE_OK)
        return true;
    LOG_ERROR(LogModule::CENTER,
              QStringLiteral("[CSqlite3LocalDataClient] Failed to delete data, errMsg:%1, sql:%2").arg(errMsg, sql));
    return false;
}

// Field i of a result row is entry i of the column list, whatever the order in the file. The
// columns symbol and series give "SELECT symbol,series FROM t".
QString CSqlite3LocalDataClient::buildSelectSql(const QString& tableName, const ColumnList& columns)
{
    QString sql = QStringLiteral("SELECT ");
    for (const auto& column : columns)
        sql += column.first + QLatin1Char(',');
    // Removes the comma after the last name. The list must not be empty: the cut would then take
    // the space after SELECT and leave a statement without columns.
    sql.chop(1);
    sql += QStringLiteral(" FROM %1").arg(tableName);
    return sql;
}

// The columns symbol and series give "INSERT OR REPLACE INTO t(symbol,series) VALUES(?,?)". SQLite
// counts parameters from 1, so entry i of the list is bound at i + 1. A replaced row is deleted
// first, so columns outside the list fall back to their default instead of keeping the old value.
QString CSqlite3LocalDataClient::buildInsertSql(const QString& tableName, const ColumnList& columns)
{
    QString sql = QStringLiteral("INSERT OR REPLACE INTO %1(").arg(tableName);
    for (const auto& column : columns)
        sql += column.first + QLatin1Char(',');
    sql.chop(1);
    sql += QStringLiteral(") VALUES(");
    // One placeholder for each column keeps the two bracketed lists equally long, which SQLite
    // requires.
    for (int i = 0; i < columns.size(); ++i)
        sql += QStringLiteral("?,");
    sql.chop(1);
    sql += QLatin1Char(')');
    return sql;
}
