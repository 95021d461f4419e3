// Writers of the product-master cache. A rewrite deletes the old rows and
// inserts the new ones inside one transaction, so a failure (or a crash) at
// any point leaves the previous content whole.
#include <functional>

#include <sqlite3.h>

#include "LogModule.h"
#include "LogThread.h"
#include "Sqlite3LocalDataClient.h"
#include "Sqlite3Pub.h"
#include "SqliteStatement.h"
#include "ValueFormat.h"

// Binds one row parameter after parameter, steps it and counts it. Texts are
// bound without a copy; their bytes are kept until the next row.
class CSqlite3LocalDataClient::RowWriter
{
public:
    // columns sizes m_keep with one slot for each statement parameter, so a row must not bind more
    // values than the table has columns. The connection and the statement are borrowed; the caller
    // finalizes the statement.
    RowWriter(sqlite3* db, sqlite3_stmt* stmt, int columns) : m_db(db), m_stmt(stmt), m_keep(columns) {}

    void text(const QString& value)
    {
        // SQLite numbers parameters from 1 and the vector from 0. A text bound as parameter 5 is
        // kept in slot 4; slots that belong to numeric columns stay empty.
        QByteArray& bytes = m_keep[m_index - 1];
        bytes = value.toUtf8();
        // SQLITE_STATIC tells SQLite to read the bytes in place, so they must live until the
        // statement has stepped. A temporary instead of the slot would leave it reading freed
        // memory.
        bindUtf8(m_stmt, m_index++, bytes, SQLITE_STATIC);
    }
    void int32(qint32 value) { sqlite3_bind_int(m_stmt, m_index++, value); }
    void int64(qint64 value) { sqlite3_bind_int64(m_stmt, m_index++, value); }
    void real(double value) { sqlite3_bind_double(m_stmt, m_index++, value); }
    // Stored as 1 or 0; the readers turn any nonzero value back into true.
    void boolean(bool value) { sqlite3_bind_int(m_stmt, m_index++, value ? 1 : 0); }

    // Steps the bound row. A refused row is logged with failLine and skipped;
    // false when its failure ended the whole transaction (SQLite rolls back
    // by itself on a full disk, an I/O error or a ROLLBACK raised by a
    // trigger): the rewrite must stop then.
    template <typename FailLine>
    bool commitRow(FailLine&& failLine)
    {
        // Every column has to be bound by now. Values go in by position, so a forgotten call
        // shifts all later ones by one column.
        const int rc = sqlite3_step(m_stmt);
        ++m_tried;
        if (rc == SQLITE_DONE) {
            ++m_stored;
        } else {
            // failLine is a callable, not a string, so the message is built only for a row that
            // failed.
            LOG_ERROR(LogModule::CENTER, failLine());
            // rewrite() has a transaction open around all rows, so autocommit being on again means
            // SQLite ended it. Further inserts would then each commit on their own, on top of the
            // old rows that the rollback brought back.
            if (sqlite3_get_autocommit(m_db)) {
                m_ended = true;
                // Copied now because rewrite() logs it only after the statement is finalized, when
                // the connection may hold another message.
                m_endMessage = sqliteMessage(m_db);
            }
        }
        // Needed after success and failure alike, since a statement that has been stepped takes
        // new values only after a reset. Reset keeps the old bindings, so the next row must bind
        // every column again.
        sqlite3_reset(m_stmt);
        m_index = 1;
        return !m_ended;
    }

    // Rows refused by SQLite are in tried() but not in stored(). Five rows of which one breaks a
    // constraint give 5 and 4, and the transaction goes on.
    int tried() const { return m_tried; }
    int stored() const { return m_stored; }
    bool transactionEnded() const { return m_ended; }
    const QString& endMessage() const { return m_endMessage; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
    // One slot per column, reused for each row: the slot's bytes are replaced when the next row
    // binds the same column.
    QVector<QByteArray> m_keep;
    int m_index = 1;
    int m_tried = 0;
    int m_stored = 0;
    // Never goes back to false, so every later commitRow would report the end as well.
    bool m_ended = false;
    QString m_endMessage;
};

// Describes the replacement of one table. rewrite() runs the jobs in their order within a single
// transaction, so several jobs succeed or fail as a unit.
struct CSqlite3LocalDataClient::RewriteJob
{
    // Points at one of the client's table descriptions and is not owned. It must be set, as
    // rewrite() uses it without a check.
    const Table* table = nullptr;
    QString countLine;     // "... count:%1"
    QString saveLine;      // "... Save ... count:%1"
    int countBefore = -1;  // >= 0: the count line comes before the rows with this number; else rows tried, after
    // Called once, before rewrite() returns, so the lambdas may capture the caller's containers by
    // reference.
    std::function<void(RowWriter&)> rows; // stops when commitRow returns false
};

// statement is only the text that the log ties to the rollback; it is not run here.
void CSqlite3LocalDataClient::logRollback(const QString& statement)
{
    rollbackAndLog(m_pDb, LogModule::CENTER, "[CSqlite3LocalDataClient]", statement);
}

// Replaces the content of each job's table and commits once at the end. jobs must not be empty.
// True means that the commit went through; rows refused one by one do not make it false and show
// only in the log and in the saved count.
bool CSqlite3LocalDataClient::rewrite(const QVector<RewriteJob>& jobs)
{
    CSqlite3DbLocker lock(m_pDb);
    // Without a connection there is nothing to roll back. The insert text of the first job is
    // built only to name the table in the log.
    if (!m_pDb) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] Failed to operation database, sql: %1")
                                         .arg(buildInsertSql(jobs.first().table->name, jobs.first().table->columns)));
        return false;
    }
    // No rollback on this path: not a single row has been deleted yet.
    if (!Sqlite3PubFun::beginFastTransaction(m_pDb))
        return false;

    // Remembers the latest insert for the log, as a failed commit belongs to no single job.
    QString lastStatement;
    for (const RewriteJob& job : jobs) {
        const QString deleteSql = QStringLiteral("delete from %1").arg(job.table->name);
        QString errMsg;
        // When this fails in a second job, the rollback also undoes the first job's delete and
        // inserts, so both tables keep their old rows.
        if (Sqlite3PubFun::execSql(m_pDb, deleteSql, errMsg) != SQLITE_OK) {
            LOG_ERROR(LogModule::CENTER,
                      QStringLiteral("[CSqlite3LocalDataClient] Failed to delete data, errMsg:%1, sql:%2").arg(errMsg, deleteSql));
            logRollback(deleteSql);
            return false;
        }

        const QString insertSql = buildInsertSql(job.table->name, job.table->columns);
        lastStatement = insertSql;
        SqliteStatement st;
        if (st.prepare(m_pDb, insertSql) != SQLITE_OK) {
            LOG_ERROR(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] Failed to operation database, sql: %1").arg(insertSql));
            logRollback(insertSql);
            return false;
        }
        // A map of 10 entries with 2 null pointers logs 10 here and at most 8 as saved, because
        // null entries never reach commitRow.
        if (job.countBefore >= 0)
            LOG_INFO(LogModule::CENTER, job.countLine.arg(job.countBefore));

        // A new writer for each job starts the parameter index and both counters afresh.
        RowWriter writer(m_pDb, st.get(), int(job.table->columns.size()));
        job.rows(writer);
        // Finalized before the transaction is committed or the next job starts, and while the
        // writer still owns the bytes bound to it: the writer is declared later and so is
        // destroyed first.
        st.finalize();
        if (writer.transactionEnded()) {
            // SQLite has rolled back: the old rows are still there.
            LOG_ERROR(LogModule::CENTER,
                      QStringLiteral("[CSqlite3LocalDataClient] The transaction ended at a failed row, nothing saved, sql: %1, errMsg: %2")
                          .arg(insertSql, writer.endMessage()));
            return false;
        }
        // Jobs that walk nested lists do not know their row count beforehand, so they log the rows
        // tried once the walk is over.
        if (job.countBefore < 0)
            LOG_INFO(LogModule::CENTER, job.countLine.arg(writer.tried()));
        LOG_INFO(LogModule::CENTER, job.saveLine.arg(writer.stored()));
    }

    char* error = nullptr;
    // Up to this point the deletes and inserts can still be undone. A refused commit, for instance
    // on a busy database, can leave the transaction open, hence the explicit rollback below.
    if (sqlite3_exec(m_pDb, "COMMIT TRANSACTION", nullptr, nullptr, &error) != SQLITE_OK) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] Failed to COMMIT TRANSACTION! ErrMsg:%1")
                                         .arg(error ? QString::fromUtf8(error) : sqliteMessage(m_pDb)));
        // The text was allocated by SQLite and has to go back through its own free, which accepts
        // null.
        sqlite3_free(error);
        logRollback(lastStatement);
        return false;
    }
    return true;
}

// Rewrites the whole series table. An empty map is written as such: the delete still runs and the
// table ends up empty, unlike the writers below that refuse empty input.
bool CSqlite3LocalDataClient::writeSeriesBaseInfo(const SeriesBaseInfoMap& series)
{
    RewriteJob job;
    job.table = &m_seriesInfo;
    job.countLine = QStringLiteral("[CSqlite3LocalDataClient] SeriesBaseInfo count:%1");
    job.saveLine = QStringLiteral("[CSqlite3LocalDataClient] Save SeriesBaseInfo count:%1");
    job.countBefore = int(series.size());
    job.rows = [&series](RowWriter& w) {
        for (const SeriesBaseInfoPtr& p : series) {
            if (!p)
                continue;
            // The calls follow m_seriesInfo.columns one by one, the same order in which
            // readSeriesBaseInfo reads indexes 0 to 48.
            const ProducMaster::SeriesBaseInfo& r = *p;
            w.text(r.regionID);
            w.text(r.exchangeID);
            w.text(r.submarket);
            w.text(r.IMCMarketCode);
            w.text(r.localSymbol);
            w.text(r.globalSymbol);
            w.text(r.referSymbol);
            w.text(r.ISINCode);
            w.text(r.engName);
            w.text(r.CHI_Name);
            w.text(r.GB_Name);
            w.text(r.productType);
            w.text(r.currency);
            w.text(r.baseCurrency);
            w.int64(r.lotsize);
            w.text(r.listingDate);
            w.text(r.lastTradeDate);
            w.text(r.expiryDate);
            w.text(r.FinalSettlementDate);
            w.text(r.contractMonth);
            w.text(r.series);
            w.text(r.underlier);
            w.int32(r.putCall);
            w.int32(r.style);
            w.real(r.strikePrice);
            w.real(r.strikePrice2);
            w.real(r.conversionRatio);
            w.real(r.callPrice);
            w.real(r.contractSize);
            w.real(r.contractMultiplier);
            w.text(r.engName_short);
            w.text(r.CHI_Name_short);
            w.text(r.GB_Name_short);
            w.int32(r.isSuspended);
            w.text(r.SuspendedStartDate);
            w.int64(r.issueShares);
            w.boolean(r.isSynthesis);
            w.text(r.sectorCode);
            w.text(r.firstNoticeDate);
            w.text(r.spreadTableCode);
            w.int32(r.legCount);
            w.text(r.lastNoticeDate);
            w.text(r.firstHoldingDate);
            w.text(r.lastHoldingDate);
            w.text(r.firstDeliveryDate);
            w.text(r.lastDeliveryDate);
            w.text(r.firstTradeDate);
            w.real(r.margin_inital);
            w.real(r.margin_maintaince);
            // False means that the transaction is gone, so the walk stops; a row that was merely
            // refused returns true and the next record follows.
            if (!w.commitRow([&] { return QStringLiteral("[CSqlite3LocalDataClient] Failed to commit! Symbol:%1").arg(r.localSymbol); }))
                return;
        }
    };
    return rewrite({job});
}

// Rewrites the security table, and like the series writer it empties the table when the map is
// empty. refresh_flags is not stored; readSecurityInfo sets it anew for each record.
bool CSqlite3LocalDataClient::writeSecurityInfo(const SecurityInfoMap& securities)
{
    RewriteJob job;
    job.table = &m_securityInfo;
    job.countLine = QStringLiteral("[CSqlite3LocalDataClient] SecurityInfo count:%1");
    job.saveLine = QStringLiteral("[CSqlite3LocalDataClient] Save SecurityInfo count:%1");
    job.countBefore = int(securities.size());
    job.rows = [&securities](RowWriter& w) {
        for (const SecurityInfoPtr& p : securities) {
            if (!p)
                continue;
            const market_quote::SecurityInfo& r = *p;
            w.text(r.symbol);
            w.int32(r.prod_type);
            w.text(r.chi_name);
            w.text(r.gb_name);
            w.text(r.eng_name);
            w.text(r.short_name);
            w.int32(r.lot_size);
            w.real(r.offet_price);
            w.real(r.contract_size);
            w.real(r.contract_multiplier);
            // Stored as text, which readSecurityInfo passes through parseIsoDate to get the date
            // back and to decide whether the contract has expired.
            w.text(formatDate(r.maturity_date));
            w.real(r.strike_price);
            w.int32(r.put_call);
            w.text(r.series);
            w.text(r.exchange);
            w.text(r.currency);
            w.int32(r.leg_count);
            w.text(r.spread_code);
            w.text(r.last_trade_date);
            w.text(r.first_notice_date);
            w.text(r.last_notice_date);
            w.text(r.first_holding_date);
            w.text(r.last_holding_date);
            w.text(r.first_delivery_date);
            w.text(r.last_delivery_date);
            w.text(r.first_trading_date);
            w.text(r.final_settlement_date);
            w.text(r.trading_hours);
            w.text(r.eng_contrac_uint);
            w.text(r.gb_contrac_uint);
            w.text(r.chi_contrac_uint);
            w.text(r.fraction);
            w.text(r.eng_minimum_price_fluction);
            w.text(r.gb_minimum_price_fluction);
            w.text(r.chi_minimum_price_fluction);
            w.real(r.price_multiplier);
            w.real(r.price_decimal);
            w.real(r.prcice_multiplier2);
            w.int32(r.lement_display);
            w.real(r.init_margin);
            w.real(r.maintaince_margin);
            w.boolean(r.is_converted_score);
            w.boolean(r.is_supported_futures_init);
            w.boolean(r.is_product_master_init);
            w.boolean(r.is_quote_init);
            if (!w.commitRow([&] { return QStringLiteral("[CSqlite3LocalDataClient] Failed to commit! Symbol:%1").arg(r.symbol); }))
                return;
        }
    };
    return rewrite({job});
}

// Rewrites the futures table with 27 values per row, in the order in which readFutureInfo reads
// them. An empty map clears the table.
bool CSqlite3LocalDataClient::writeFutureInfo(const SupportedFuturesInfoMap& futures)
{
    RewriteJob job;
    job.table = &m_futureInfo;
    job.countLine = QStringLiteral("[CSqlite3LocalDataClient] SupportedFuturesInfo count:%1");
    job.saveLine = QStringLiteral("[CSqlite3LocalDataClient] Save SupportedFuturesInfo count:%1");
    job.countBefore = int(futures.size());
    job.rows = [&futures](RowWriter& w) {
        for (const SupportedFuturesInfoPtr& p : futures) {
            if (!p)
                continue;
            const ProducMaster::SupportedFuturesInfo& r = *p;
            w.text(r.regionID);
            w.text(r.exchangeID);
            w.text(r.series);
            w.text(r.engName);
            w.text(r.GB_Name);
            w.text(r.CHI_Name);
            w.real(r.contractSize);
            w.real(r.contractMultiplier);
            w.text(r.currency);
            w.real(r.priceMultiplier);
            w.real(r.priceMultiplier2);
            w.real(r.priceDecimal);
            w.text(r.preMarketOpeningPeriod);
            w.text(r.settlementMethod);
            w.text(r.minimumPriceFluction_eng);
            w.text(r.minimumPriceFluction_GB);
            w.text(r.minimumPriceFluction_CHI);
            w.text(r.sector);
            w.text(r.area);
            w.text(r.productCode);
            w.text(r.clearingCode);
            w.text(r.productLink);
            w.text(r.tradingHours);
            w.text(r.contractUnit_eng);
            w.text(r.contractUnit_GB);
            w.text(r.contractUnit_CHI);
            w.text(r.fraction);
            if (!w.commitRow([&] { return QStringLiteral("[CSqlite3LocalDataClient] Failed to commit! Series:%1").arg(r.series); }))
                return;
        }
    };
    return rewrite({job});
}

// Refuses an empty map before any transaction starts, so the brokers already on disk survive and
// the caller gets false.
bool CSqlite3LocalDataClient::writeBrokerInfo(const BrokerInfoMap& brokers)
{
    if (brokers.isEmpty()) {
        LOG_INFO(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] BrokerInfo is empty!"));
        return false;
    }
    RewriteJob job;
    job.table = &m_brokerInfo;
    job.countLine = QStringLiteral("[CSqlite3LocalDataClient] BrokerInfo count:%1");
    job.saveLine = QStringLiteral("[CSqlite3LocalDataClient] Save BrokerInfo count:%1");
    job.countBefore = int(brokers.size());
    job.rows = [&brokers](RowWriter& w) {
        for (const ProducMaster::BrokerInfo& r : brokers) {
            w.text(r.brokerNo);
            w.text(r.participantId);
            w.text(r.participantName_eng);
            w.text(r.participantName_chs);
            w.text(r.participantName_cht);
            w.text(r.participantNameShortName_eng);
            w.text(r.participantNameShortName_chs);
            w.text(r.participantNameShortName_cht);
            if (!w.commitRow([&] { return QStringLiteral("[CSqlite3LocalDataClient] Failed to commit! BrokerID:%1").arg(r.brokerNo); }))
                return;
        }
    };
    return rewrite({job});
}

// Keeps the old table when the map is empty. Key and text are stored untouched, as the two columns
// that readSpreadTable reads back.
bool CSqlite3LocalDataClient::writeSpreadTable(const SpreadTableTextMap& spreadTables)
{
    if (spreadTables.isEmpty()) {
        LOG_INFO(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] SpreadTable is empty!"));
        return false;
    }
    RewriteJob job;
    job.table = &m_spreadTable;
    job.countLine = QStringLiteral("[CSqlite3LocalDataClient] SpreadTable count:%1");
    job.saveLine = QStringLiteral("[CSqlite3LocalDataClient] Save SpreadTable count:%1");
    job.countBefore = int(spreadTables.size());
    job.rows = [&spreadTables](RowWriter& w) {
        for (auto it = spreadTables.cbegin(); it != spreadTables.cend(); ++it) {
            w.text(it.key());
            w.text(it.value());
            if (!w.commitRow([&] { return QStringLiteral("[CSqlite3LocalDataClient] Failed to commit! SpreadTableCode:%1").arg(it.key()); }))
                return;
        }
    };
    return rewrite({job});
}

// Flattens both maps to one row per symbol. If either map is empty neither table is touched, since
// writing only one would break the pair.
bool CSqlite3LocalDataClient::writeFutureList(const FutureMainMap& mainList, const FutureRelatedMap& relatedList)
{
    if (mainList.isEmpty() || relatedList.isEmpty()) {
        LOG_INFO(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] FutureMain or FutureRelated is empty!"));
        return false;
    }
    RewriteJob mainJob;
    mainJob.table = &m_futureMain;
    mainJob.countLine = QStringLiteral("[CSqlite3LocalDataClient] FutureMain count:%1");
    mainJob.saveLine = QStringLiteral("[CSqlite3LocalDataClient] Save FutureMain count:%1");
    // Two keys with 3 and 1 symbols give 4 rows. A key with an empty list gives none, so it is
    // absent after the next read. countBefore stays -1, and the count is logged after the walk.
    mainJob.rows = [&mainList](RowWriter& w) {
        for (auto it = mainList.cbegin(); it != mainList.cend(); ++it) {
            for (const QString& symbol : it.value()) {
                w.text(it.key().regionId);
                w.text(it.key().exchangeId);
                w.text(symbol);
                if (!w.commitRow([&] { return QStringLiteral("[CSqlite3LocalDataClient] Failed to commit! FutureMain:%1").arg(symbol); }))
                    return;
            }
        }
    };
    RewriteJob relatedJob;
    relatedJob.table = &m_futureRelated;
    relatedJob.countLine = QStringLiteral("[CSqlite3LocalDataClient] FutureRelated count:%1");
    relatedJob.saveLine = QStringLiteral("[CSqlite3LocalDataClient] Save FutureRelated count:%1");
    relatedJob.rows = [&relatedList](RowWriter& w) {
        for (auto it = relatedList.cbegin(); it != relatedList.cend(); ++it) {
            for (const QString& symbol : it.value()) {
                w.text(it.key());
                w.text(symbol);
                if (!w.commitRow([&] { return QStringLiteral("[CSqlite3LocalDataClient] Failed to commit! FutureRelated:%1").arg(symbol); }))
                    return;
            }
        }
    };
    // Both lists in one transaction: the pair on disk always belongs together.
    return rewrite({mainJob, relatedJob});
}

// Writes one row per strike and repeats the member's symbol and month in each, which lets
// readOptionInfo regroup them by symbol.
bool CSqlite3LocalDataClient::writeOptionInfo(const FuturesMemberMap& options)
{
    if (options.isEmpty()) {
        LOG_INFO(LogModule::CENTER, QStringLiteral("[CSqlite3LocalDataClient] FuturesMemberMap is empty!"));
        return false;
    }
    RewriteJob job;
    job.table = &m_optionInfo;
    job.countLine = QStringLiteral("[CSqlite3LocalDataClient] OptionInfo count:%1");
    job.saveLine = QStringLiteral("[CSqlite3LocalDataClient] Save OptionInfo count:%1");
    job.rows = [&options](RowWriter& w) {
        for (const FuturesMember& member : options) {
            // A member without strike rows leaves no trace in the table. The empty check above
            // looks at members only, so a map whose members all lack rows still clears the table.
            for (const OptionStrikeRow& row : member.rows) {
                w.text(member.symbol);
                w.text(member.month);
                w.text(row.series);
                w.text(row.putSymbol);
                w.text(row.callSymbol);
                w.real(row.strikePrice);
                if (!w.commitRow([&] { return QStringLiteral("[CSqlite3LocalDataClient] Failed to commit! OptionSymbol:%1, OptionStrike:%2")
                                     .arg(member.symbol)
                                     .arg(row.strikePrice); }))
                    return;
            }
        }
    };
    return rewrite({job});
}
