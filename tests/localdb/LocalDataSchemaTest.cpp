// Tables of the product-master cache: CREATE texts as stored on users' disks,
// and the migration from one declaration to the next.
#include <QFile>

#include <sqlite3.h>

#include "LocalDbTestSupport.h"
#include "Sqlite3LocalDataClient.h"

using namespace localdbtest;

namespace {

// Written out whole: compared character for character with the files.
const char* const kCreateTexts[][2] = {
    {"series_info",
     "CREATE TABLE 'series_info'(region text,exchange text,sub_market text,imc_market_code text,local_symbol text,"
     "global_symbol text,refer_symbol text,isin_code text,eng_name text,chi_name text,gb_name text,product_type text,"
     "currency text,base_currency text,lot_size int64,listing_date text,last_trade_date text,expiry_date text,"
     "final_settlement_date text,contract_month text,series text,underlier text,put_call int,style int,"
     "strike_price decimal(15,5),strike_price2 decimal(15,5),conversion_ratio decimal(15,5),call_price decimal(15,5),"
     "contract_size decimal(15,5),contract_multiplier decimal(15,5),eng_name_short text,chi_name_short text,"
     "gb_name_short text,is_suspended int,suspended_start_date text,issue_shares int64,is_synthesis int,"
     "sector_code text,first_notice_date text,spread_table_code text,leg_count int,last_notice_date text,"
     "first_holding_date text,last_holding_date text,first_delivery_date text,last_delivery_date text,"
     "first_trading_date text,init_margin decimal(15,5),maintaince_margin decimal(15,5),PRIMARY KEY(local_symbol))"},
    {"security_info",
     "CREATE TABLE 'security_info'(symbol text,prod_type int,chi_name text,gb_name text,eng_name text,short_name text,"
     "lot_size int,offet_price decimal(15,5),contract_size decimal(15,5),contract_multiplier decimal(15,5),"
     "maturity_date text,strike_price decimal(15,5),put_call int,series text,exchange text,currency text,leg_count int,"
     "spread_code text,last_trade_date text,first_notice_date text,last_notice_date text,first_holding_date text,"
     "last_holding_date text,first_delivery_date text,last_delivery_date text,first_trading_date text,"
     "final_settlement_date text,trading_hours text,eng_contrac_uint text,gb_contrac_uint text,chi_contrac_uint text,"
     "fraction text,eng_minimum_price_fluction text,gb_minimum_price_fluction text,chi_minimum_price_fluction text,"
     "price_multiplier decimal(15,5),price_decimal decimal(15,5),prcice_multiplier2 decimal(15,5),lement_display int,"
     "init_margin decimal(15,5),maintaince_margin decimal(15,5),is_converted_score int,is_supported_futures_init int,"
     "is_product_master_init int,is_quote_init int,PRIMARY KEY(symbol))"},
    {"future_info",
     "CREATE TABLE 'future_info'(region text,exchange text,series text,eng_name text,gb_name text,chi_name text,"
     "contract_size decimal(15,5),contract_multiplier decimal(15,5),currency text,price_multiplier decimal(15,5),"
     "prcice_multiplier2 decimal(15,5),price_decimal decimal(15,5),pre_market_opening_period text,"
     "settlement_method text,m_eng_minimumPriceFluction text,m_GB_minimumPriceFluction text,"
     "m_CHI_minimumPriceFluction text,sector text,area text,product_code text,clearing_code text,product_link text,"
     "trading_hours text,eng_contrac_unit text,gb_contrac_unit text,chi_contrac_unit text,fraction text,"
     "PRIMARY KEY(series))"},
    {"future_main", "CREATE TABLE 'future_main'(region_id text,exchange_id text,symbol text,PRIMARY KEY(symbol))"},
    {"future_related", "CREATE TABLE 'future_related'(series text,symbol text,PRIMARY KEY(symbol))"},
    {"broker_info",
     "CREATE TABLE 'broker_info'(broker text,participant text,eng_name text,chs_name text,cht_name text,"
     "eng_short_name text,chs_short_name text,cht_short_name text,PRIMARY KEY(broker))"},
    {"option_info",
     "CREATE TABLE 'option_info'(symbol text,date_str text,series text,put_symbol text,call_symbol text,"
     "strike_price double,PRIMARY KEY(symbol, strike_price))"},
    {"spread_table", "CREATE TABLE 'spread_table'(spread_code text,spread_str text,PRIMARY KEY(spread_code))"},
};

} // namespace

// The client is a member, so a test can plant a file through RawDb, open it, close it and open it
// again in the same temporary directory. As a member of the derived class it is destroyed before
// the directory of the base class is removed.
class LocalDataSchema : public TempDbDir
{
protected:
    // Must be the file that the client opens below dir(). RawDb creates a missing file, so with
    // another name the tests would plant and inspect a database the client does not use.
    QString dbPath() const { return file(QStringLiteral("LocalData.db")); }
    // Builds a new client for each call, so nothing held in memory by an earlier one carries over.
    // A client still held from before is destroyed by the assignment, ahead of initDB().
    bool open()
    {
        m_client = std::make_unique<CSqlite3LocalDataClient>(dir());
        return m_client->initDB();
    }
    // Leaves m_client null: a test must call open() again before it uses the client.
    void close() { m_client.reset(); }

    std::unique_ptr<CSqlite3LocalDataClient> m_client;
};

// The inner block ends the raw connection before the second open, which then meets a finished file
// and has to recognise each table as unchanged.
TEST_F(LocalDataSchema, NewFileHoldsEveryTableExactlyAndASecondOpenChangesNothing)
{
    {
        LogMark first;
        ASSERT_TRUE(open());
        close();
        RawDb raw(dbPath());
        for (const auto& t : kCreateTexts) {
            SCOPED_TRACE(t[0]);
            // SQLite keeps the text of a CREATE TABLE statement in sqlite_master, with its quotes
            // and spacing, so a changed space or column order already fails here.
            EXPECT_EQ(raw.scalar(QStringLiteral("select sql from sqlite_master where type='table' and name='%1'")
                                     .arg(QLatin1String(t[0]))),
                      QString::fromLatin1(t[1]));
            EXPECT_EQ(first.count(QStringLiteral("[CSqlite3LocalDataClient] Create %1 table ok.").arg(QLatin1String(t[0])),
                                  "center"),
                      1);
        }
        // Write-ahead logging is recorded in the file itself, so a fresh connection still reports
        // it after the client is gone.
        EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    }

    LogMark second;
    ASSERT_TRUE(open());
    // One line for each of the eight entries of kCreateTexts. Together with the zero below it
    // shows that the second open compared the tables and created none.
    EXPECT_EQ(second.count(QStringLiteral("table structure has no change."), "center"), 8);
    EXPECT_EQ(second.count(QStringLiteral("Create"), "center"), 0);
}

TEST_F(LocalDataSchema, MissingColumnsAreAddedInNameOrderAndUnusedOnesStay)
{
    {
        // An older file: broker_info without cht_name and chs_short_name (they
        // sort against their declared order), with a column no longer declared.
        RawDb raw(dbPath());
        // The row sets cht_short_name to 'CS' and old_flag to 7. Both must still be there after
        // the migration, which tells added columns from a rebuilt table.
        ASSERT_TRUE(raw.exec(QStringLiteral(
            "CREATE TABLE 'broker_info'(broker text,participant text,eng_name text,chs_name text,"
            "eng_short_name text,cht_short_name text,old_flag int,PRIMARY KEY(broker));"
            "INSERT INTO broker_info VALUES('1001','P1','Eng','Chs','ES','CS',7);")));
    }
    {
        LogMark log;
        ASSERT_TRUE(open());
        const QString center = log.text("center");
        // Positions in the whole log text are compared because count() says nothing about order. A
        // missing line gives -1, which would pass the "less than" check as chs, hence the two
        // checks for at least 0.
        const int chs = int(center.indexOf(QStringLiteral("table broker_info add column chs_short_name ok.")));
        const int cht = int(center.indexOf(QStringLiteral("table broker_info add column cht_name ok.")));
        ASSERT_GE(chs, 0);
        ASSERT_GE(cht, 0);
        EXPECT_LT(chs, cht); // name order, not declaration order
        EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] table broker_info column old_flag is unused."), "center"), 1);
        // A drop would lose the stored row, so the migration may only add columns here.
        EXPECT_EQ(log.count(QStringLiteral("Drop"), "center"), 0);
    }

    BrokerInfoMap brokers;
    ASSERT_TRUE(m_client->readBrokerInfo(brokers));
    ASSERT_EQ(brokers.size(), 1);
    // The added columns stand at the end of the table, behind old_flag, so the file's column order
    // differs from the declared one. The value must still reach its own field.
    EXPECT_EQ(brokers.first().participantNameShortName_cht, QStringLiteral("CS"));
    // The row is older than this column and holds NULL there, which the reader has to turn into an
    // empty text.
    EXPECT_TRUE(brokers.first().participantName_cht.isEmpty());
    close();
    {
        RawDb raw(dbPath());
        // In the file the added column is NULL, not an empty text; the reader hides that
        // difference.
        EXPECT_EQ(raw.column(QStringLiteral("SELECT cht_name FROM broker_info")), QStringList{QStringLiteral("<null>")});
        EXPECT_EQ(raw.scalar(QStringLiteral("SELECT old_flag FROM broker_info")), QStringLiteral("7"));
    }

    // Every later open goes through the column comparison and finds nothing.
    LogMark again;
    ASSERT_TRUE(open());
    EXPECT_EQ(again.count(QStringLiteral("add column"), "center"), 0);
    // The unused column is reported at each open, since it stays in the table.
    EXPECT_EQ(again.count(QStringLiteral("table broker_info column old_flag is unused."), "center"), 1);
}

// Two planted tables differ from their declarations in different ways. The column comparison sees
// names and types but not the key, so one table is rebuilt and the other is left as it is.
TEST_F(LocalDataSchema, TypeChangeRecreatesTheTableEmptyWhileKeyOnlyChangeKeepsIt)
{
    {
        RawDb raw(dbPath());
        ASSERT_TRUE(raw.exec(QStringLiteral(
            // Stored in capitals: a different type to the comparison.
            "CREATE TABLE 'spread_table'(spread_code TEXT,spread_str text,PRIMARY KEY(spread_code));"
            "INSERT INTO spread_table VALUES('A','0,0.01');"
            // Same columns and types, another key.
            "CREATE TABLE 'future_related'(series text,symbol text,PRIMARY KEY(series,symbol));"
            "INSERT INTO future_related VALUES('HSI','HSIZ6');")));
    }
    LogMark log;
    ASSERT_TRUE(open());
    // The stored type TEXT does not match the declared text, so spread_code is treated as missing.
    // Adding it fails because the table already has a column of that name, and this failure leads
    // to the drop checked next.
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] Failed to add column, sql:alter table spread_table add spread_code text"), "center"), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] Drop spread_table table ok."), "center"), 1);
    // No line at all for this table with a changed key: no added column, no unused one.
    EXPECT_EQ(log.count(QStringLiteral("table future_related"), "center"), 0);
    close();

    RawDb raw(dbPath());
    // The planted row 'A' is gone: recreating the table does not carry rows over.
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM spread_table")), QStringLiteral("0"));
    // Index 7 is the spread_table entry of kCreateTexts; the number has to follow if entries are
    // inserted before it.
    EXPECT_EQ(raw.scalar(QStringLiteral("select sql from sqlite_master where name='spread_table'")),
              QString::fromLatin1(kCreateTexts[7][1]));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT symbol FROM future_related")), QStringLiteral("HSIZ6"));
    // The old two-column key stays in the file, so this table keeps a different uniqueness rule
    // from a newly created one.
    EXPECT_TRUE(raw.scalar(QStringLiteral("select sql from sqlite_master where name='future_related'"))
                    .contains(QStringLiteral("PRIMARY KEY(series,symbol)")));
}

TEST_F(LocalDataSchema, ATableThatCannotBeCreatedDoesNotStopTheOthers)
{
    {
        RawDb raw(dbPath());
        // Tables and views share one set of names in SQLite, so this view blocks CREATE TABLE for
        // future_info and for no other table.
        ASSERT_TRUE(raw.exec(QStringLiteral("CREATE VIEW future_info AS SELECT 1 AS x;")));
    }
    LogMark log;
    // The result is false as soon as one table fails, yet the client stays in place and its other
    // tables can be used, as the last check shows.
    EXPECT_FALSE(open());
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] Failed to create table future_info, errMsg: "), "center"), 1);
    // Eight declared tables less the blocked one.
    EXPECT_EQ(log.count(QStringLiteral("table ok."), "center"), 7);
    SupportedFuturesInfoMap futures;
    // The name exists but the view offers only column x, so selecting the declared columns fails.
    EXPECT_FALSE(m_client->readFutureInfo(futures));
    SpreadTableTextMap tables;
    EXPECT_TRUE(m_client->readSpreadTable(tables));
}

// Covers two kinds of damage: a file that is no database from its first byte, and one with a valid
// header whose schema cannot be read. Both must end in a new, empty and usable cache within a
// single open.
TEST_F(LocalDataSchema, DamagedFileIsReplacedOnceWithAnErrorLine)
{
    struct Case
    {
        const char* name;
        bool realFileFirst; // damage a real cache, or write bytes only
    } cases[] = {{"no database at all", false}, {"schema page overwritten", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, so the second one damages a cache it has created
        // itself.
        QFile::remove(dbPath());
        if (c.realFileFirst) {
            ASSERT_TRUE(open());
            // This row is the marker: if it could still be read after the damage, the file would
            // not have been replaced.
            ASSERT_TRUE(m_client->writeSpreadTable({{QStringLiteral("A"), QStringLiteral("0,0.01")}}));
            close();
        }
        {
            QFile f(dbPath());
            // ReadWrite creates a missing file but does not truncate an existing one. WriteOnly
            // would empty the real cache and lose the header that the second case needs.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // Keep the 100-byte file header of a real file, trash the rest of
            // its first page, where the schema lives.
            f.seek(c.realFileFirst ? 100 : 0);
            // 100 + 3996 = 4096 bytes, one page of the usual size, so the write ends at the page
            // boundary. The other case writes 5000 bytes from offset 0.
            f.write(QByteArray(c.realFileFirst ? 3996 : 5000, 'x'));
        }
        LogMark log;
        ASSERT_TRUE(open());
        // Exactly one line: the replacement is not attempted again and again.
        EXPECT_EQ(log.count(QStringLiteral("is damaged"), "center"), 1);
        // All eight tables are created anew in the replacement file.
        EXPECT_EQ(log.count(QStringLiteral("table ok."), "center"), 8);
        SpreadTableTextMap tables;
        EXPECT_TRUE(m_client->readSpreadTable(tables));
        EXPECT_TRUE(tables.isEmpty());
        close();
        RawDb raw(dbPath());
        EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
}

TEST_F(LocalDataSchema, StatementTextsFromColumnLists)
{
    // The order of this list sets the order of the selected and inserted columns, and its length
    // sets the number of placeholders: two columns give VALUES(?,?).
    const ColumnList spread{{QStringLiteral("spread_code"), QStringLiteral("text")},
                            {QStringLiteral("spread_str"), QStringLiteral("text")}};
    EXPECT_EQ(CSqlite3LocalDataClient::buildSelectSql(QStringLiteral("spread_table"), spread),
              QStringLiteral("SELECT spread_code,spread_str FROM spread_table"));
    // With OR REPLACE, a row whose primary key is already stored is overwritten instead of failing
    // the insert.
    EXPECT_EQ(CSqlite3LocalDataClient::buildInsertSql(QStringLiteral("spread_table"), spread),
              QStringLiteral("INSERT OR REPLACE INTO spread_table(spread_code,spread_str) VALUES(?,?)"));

    // Before the open the lists are empty: every reader and writer fails
    // cleanly, without touching a connection.
    CSqlite3LocalDataClient unopened(dir());
    LogMark log;
    SpreadTableTextMap tables;
    EXPECT_FALSE(unopened.readSpreadTable(tables));
    EXPECT_FALSE(unopened.writeSpreadTable({{QStringLiteral("A"), QStringLiteral("x")}}));
    // The empty column list shows in the logged text, which has nothing between SELECT and FROM.
    EXPECT_EQ(log.count(QStringLiteral("[CSqlite3LocalDataClient] Failed to operate database, sql: SELECT FROM spread_table"), "center"), 1);
    QString err;
    sqlite3* none = nullptr;
    // The handle is null and the statement empty; the error text names the statement.
    EXPECT_FALSE(unopened.createTable(none, QString(), err));
    EXPECT_EQ(err, QStringLiteral("The sql to create the data table is empty"));
}
