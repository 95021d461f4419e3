/*
 * Keeps chart bars in one SQLite table that lives for a single run, and finds the bar with the
 * highest high and the one with the lowest low between two times. initDB has to come first: it
 * opens the file and builds an empty table, and until then writes and reads return false. A write
 * drops the bars that an in-memory copy of the last committed batches shows as unchanged, stores
 * the rest in one transaction and then updates that copy. The copy has its own mutex, while the
 * connection lock keeps a read and a write on different threads from interleaving.
 */
#include "Sqlite3TmpDataClient.h"

#include <sqlite3.h>

#include "LogModule.h"
#include "LogThread.h"
#include "Sqlite3Pub.h"
#include "SqliteStatement.h"

namespace {

const char kLogTag[] = "[CSqlite3TmpDataClient] ";

QString tagged(const QString& text)
{
    return QLatin1String(kLogTag) + text;
}

// The statement with its bound values, for the log.
QString expandedSql(sqlite3_stmt* stmt)
{
    // SQLite returns null here when memory runs out or the text would exceed its length limit; the
    // log then gets the statement with its question marks. The text belongs to SQLite's allocator,
    // so it goes back through sqlite3_free, which accepts null.
    char* text = sqlite3_expanded_sql(stmt);
    const QString sql = text ? QString::fromUtf8(text) : QString::fromUtf8(sqlite3_sql(stmt));
    sqlite3_free(text);
    return sql;
}

} // namespace

CSqlite3TmpDataClient* CSqlite3TmpDataClient::instance()
{
    // The static is initialised once even when several threads arrive together. The object is on
    // the heap and not deleted, so its destructor cannot close the connection at exit under a
    // thread still using it.
    static CSqlite3TmpDataClient* const client = new CSqlite3TmpDataClient();
    return client;
}

CSqlite3TmpDataClient::CSqlite3TmpDataClient(const QString& sqliteDir)
    : m_strDbName(QStringLiteral("klineTmpData.db")), m_strTableName(QStringLiteral("klineBarData")),
      m_sqliteDir(sqliteDir)
{
}

CSqlite3TmpDataClient::~CSqlite3TmpDataClient()
{
    sqlite3_close(m_pDb);
}

QString CSqlite3TmpDataClient::databasePath() const
{
    return Sqlite3PubFun::dbPath(m_sqliteDir, m_strDbName);
}

bool CSqlite3TmpDataClient::initDB()
{
    const QString path = databasePath();
    if (!Sqlite3PubFun::reopenDb(m_pDb, path))
        return false;
    // Opening succeeds even on a file that is no database, so the DROP in recreateTable is the
    // first statement to reveal damage. Its error code is read straight away, because the next
    // call on the connection may replace it.
    if (recreateTable())
        return true;
    // Nothing in this file outlives a run: a damaged one is simply replaced.
    if (!Sqlite3PubFun::isCorruptionCode(sqlite3_errcode(m_pDb)))
        return false;
    LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("%1 is damaged, it is deleted and created anew.").arg(path)));
    // The connection is closed before its files are deleted, and the pointer is cleared so that a
    // failed deletion leaves the client plainly not open. The second recreateTable is final:
    // damage found again is returned as false, not retried.
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    if (!Sqlite3PubFun::removeDbFiles(path) || !Sqlite3PubFun::checkDbIntegral(m_pDb, path))
        return false;
    return recreateTable();
}

bool CSqlite3TmpDataClient::recreateTable()
{
    {
        // The memory goes with the table: a bar still listed in m_written would be skipped by the
        // next write although its row is gone. Clearing it before the DROP means a failure further
        // down costs no more than writing some bars again. The inner scope frees the mutex before
        // the disk work.
        QMutexLocker lock(&m_writtenMutex);
        m_written.clear();
    }
    char* error = nullptr;
    const QString drop = QStringLiteral("DROP TABLE IF EXISTS '%1';").arg(m_strTableName);
    if (sqlite3_exec(m_pDb, drop.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Drop %1 data table failed, reason: %2")
                                                        .arg(m_strTableName, QString::fromUtf8(error ? error : ""))));
        sqlite3_free(error);
        return false;
    }
    // INSERT OR REPLACE depends on this primary key to overwrite a bar instead of adding a second
    // row. Its column order also suits the time lookups, which fix symbol and resolution and then
    // walk the times upwards.
    const QString create =
        QStringLiteral("CREATE TABLE '%1'(symbol varchar(32) NOT NULL,resolution varchar(32) NOT NULL,range int,"
                       "trade_datetime INTEGER,trade_datetimestr varchar(32),open decimal(15,5),high decimal(15,5),"
                       "low decimal(15,5),close decimal(15,5),volume bigint(20),preclose decimal(15,5),"
                       "PRIMARY KEY (symbol,resolution,trade_datetime));")
            .arg(m_strTableName);
    if (sqlite3_exec(m_pDb, create.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Create %1 data table is empty, reason: %2")
                                                        .arg(m_strTableName, QString::fromUtf8(error ? error : ""))));
        sqlite3_free(error);
        return false;
    }
    return true;
}

namespace {

QString writtenKey(const QString& symbol, const QString& resolution)
{
    // The null character keeps the two parts apart: without it "A1" with "D" and "A" with "1D"
    // would both give "A1D" and share one entry.
    return symbol + QChar(0) + resolution;
}

bool sameBar(const Bar& a, const Bar& b)
{
    // Prices are compared exactly, since the smallest change has to reach the table and a needless
    // mismatch only costs one more write.
    return a.symbol == b.symbol && a.range == b.range && a.time == b.time && a.timeText == b.timeText
           && a.open == b.open && a.high == b.high && a.low == b.low && a.close == b.close && a.volume == b.volume
           && a.preClose == b.preClose;
}

} // namespace

bool CSqlite3TmpDataClient::writtenBefore(const QString& resolution, const Bar& bar) const
{
    QMutexLocker lock(&m_writtenMutex);
    const auto held = m_written.constFind(writtenKey(bar.symbol, resolution));
    if (held == m_written.constEnd())
        return false;
    const auto same = held->constFind(bar.time);
    return same != held->constEnd() && sameBar(*same, bar);
}

bool CSqlite3TmpDataClient::writeKlineBarData(const QString& resolution, const QVector<Bar>& bars)
{
    QVector<Bar> fresh;
    // If the page is served 300 bars and only the newest has a new close, fresh ends up with that
    // one bar and the transaction writes a single row.
    for (const Bar& bar : bars) {
        if (!writtenBefore(resolution, bar))
            fresh.append(bar);
    }
    // With nothing new there is no transaction at all, and the result only tells whether the
    // database is open. An empty input does not stop here; it goes on to an empty transaction.
    if (fresh.isEmpty() && !bars.isEmpty())
        return m_pDb != nullptr;

    const QString sql = QStringLiteral("INSERT OR REPLACE INTO %1(symbol,resolution,range,trade_datetime,trade_datetimestr,"
                                       "open,high,low,close,volume,preclose) VALUES(?,?,?,?,?,?,?,?,?,?,?);")
                            .arg(m_strTableName);
    // Held until the return, so statements from other threads on this connection cannot slip into
    // the open transaction. It is recursive, which lets the SQLite calls below take it again.
    CSqlite3DbLocker lock(m_pDb);
    if (!m_pDb || !Sqlite3PubFun::beginFastTransaction(m_pDb))
        return false;

    SqliteStatement st;
    if (st.prepare(m_pDb, sql) != SQLITE_OK) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Operation database failed, sql: %1").arg(sql)));
        rollbackAndLog(m_pDb, LogModule::KLINE_DOWNLOAD, "[CSqlite3TmpDataClient]", sql);
        return false;
    }

    // Texts are bound as UTF-8, the encoding the reads decode.
    const QByteArray resolutionBytes = resolution.toUtf8();
    sqlite3_stmt* stmt = st.get();
    bool everyRow = true;
    for (const Bar& bar : fresh) {
        bindUtf8(stmt, 1, bar.symbol.toUtf8());
        bindUtf8(stmt, 2, resolutionBytes);
        sqlite3_bind_int(stmt, 3, bar.range);
        // Times are unsigned 32-bit values, so they are bound as 64 bits: 2200000000 would turn
        // negative as a signed 32-bit integer and sort before the other bars.
        sqlite3_bind_int64(stmt, 4, qint64(bar.time));
        bindUtf8(stmt, 5, bar.timeText.toUtf8());
        sqlite3_bind_double(stmt, 6, bar.open);
        sqlite3_bind_double(stmt, 7, bar.high);
        sqlite3_bind_double(stmt, 8, bar.low);
        sqlite3_bind_double(stmt, 9, bar.close);
        sqlite3_bind_int64(stmt, 10, bar.volume);
        sqlite3_bind_double(stmt, 11, bar.preClose);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            // A failed row does not end the batch while the transaction is still open: the
            // remaining bars are written and committed, and the flag only decides what is
            // remembered afterwards.
            everyRow = false;
            LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                      tagged(QStringLiteral("Commit Failed!, errcode(%1) symbol(%2) high(%3) low(%4) open(%5) close(%6) "
                                            "volume(%7) tradeTime(%8) resolution(%9))")
                                 .arg(rc)
                                 .arg(bar.symbol)
                                 .arg(bar.high, 0, 'g', 6)
                                 .arg(bar.low, 0, 'g', 6)
                                 .arg(bar.open, 0, 'g', 6)
                                 .arg(bar.close, 0, 'g', 6)
                                 .arg(bar.volume)
                                 .arg(bar.timeText)
                                 .arg(resolution)));
            // Autocommit is back on when SQLite has rolled back by itself, as it may on a full
            // disk. The old rows are then in place again, so m_written still describes them and
            // stays unchanged.
            if (sqlite3_get_autocommit(m_pDb)) {
                // The failure ended the transaction: the rest would be
                // written outside it.
                sqlite3_reset(stmt);
                return false;
            }
        }
        // A stepped statement refuses new bindings until it is reset. Old values survive the
        // reset, but the loop overwrites all eleven parameters for the next bar.
        sqlite3_reset(stmt);
    }
    st.finalize();

    // A failed commit is rolled back, or every later write of the run would
    // fail at its BEGIN.
    char* error = nullptr;
    if (sqlite3_exec(m_pDb, "COMMIT TRANSACTION", nullptr, nullptr, &error) != SQLITE_OK) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  tagged(QStringLiteral("Failed to COMMIT TRANSACTION! ErrMsg:%1").arg(QString::fromUtf8(error ? error : ""))));
        sqlite3_free(error);
        rollbackAndLog(m_pDb, LogModule::KLINE_DOWNLOAD, "[CSqlite3TmpDataClient]", sql);
        return false;
    }
    // What the table now holds for these keys. After a row that failed it
    // is not known: the next write of the key writes everything.
    QMutexLocker written(&m_writtenMutex);
    // Built from bars, not from fresh: the insert below replaces the whole entry of a key, so the
    // bars skipped as unchanged must be included or the next call would write them again.
    QHash<QString, QHash<quint32, Bar>> batch;
    for (const Bar& bar : bars)
        batch[writtenKey(bar.symbol, resolution)].insert(bar.time, bar);
    for (auto it = batch.begin(); it != batch.end(); ++it) {
        if (everyRow)
            m_written.insert(it.key(), it.value());
        else
            m_written.remove(it.key());
    }
    return true;
}

bool CSqlite3TmpDataClient::readKlineBarData(const QString& symbol, const QString& resolution, quint32 fromTime,
                                             quint32 toTime, Bar& highBar, Bar& lowBar)
{
    // Symbol and resolution are bound, never pasted into the text: the
    // resolution comes from the chart page.
    const QString base = QStringLiteral("SELECT trade_datetime FROM %1 WHERE symbol=? and resolution=? ").arg(m_strTableName);
    const QByteArray symbolBytes = symbol.toUtf8();
    const QByteArray resolutionBytes = resolution.toUtf8();

    // One lock spans all four queries, so the start and end times found first still match stored
    // rows when the extremes are looked up.
    CSqlite3DbLocker lock(m_pDb);
    if (!m_pDb)
        return false;

    // Moves a requested time to a stored bar. With bars at 100, 160 and 220, a request from 110 to
    // 170 becomes 160 to 220, while an end of 230 finds no row and fails the read.
    auto findTime = [&](quint32 time, qint64& found) {
        const QString sql = base + QStringLiteral("and trade_datetime>=? order by trade_datetime asc limit 1");
        SqliteStatement st;
        if (st.prepare(m_pDb, sql) != SQLITE_OK) {
            LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Operation database failed, sql: %1").arg(sql)));
            return false;
        }
        bindUtf8(st.get(), 1, symbolBytes);
        bindUtf8(st.get(), 2, resolutionBytes);
        sqlite3_bind_int64(st.get(), 3, qint64(time));
        if (sqlite3_step(st.get()) != SQLITE_ROW) {
            LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("no data, sql: %1").arg(expandedSql(st.get()))));
            return false;
        }
        found = st.int64(0);
        return true;
    };
    qint64 startTime = 0;
    qint64 endTime = 0;
    if (!findTime(fromTime, startTime) || !findTime(toTime, endTime))
        return false;

    const QString range = QStringLiteral("SELECT symbol,range,trade_datetime,trade_datetimestr,open,high,low,close,volume,"
                                         "preclose FROM %1 WHERE symbol=? and resolution=? and trade_datetime between ? and ? ")
                              .arg(m_strTableName);
    // order is pasted into the SQL, so it may only come from the literals at the end of this
    // method. The bar is filled only once a row was found; a start later than the end matches
    // nothing and returns false.
    auto extremeBar = [&](const QString& order, Bar& bar) {
        const QString sql = range + order;
        SqliteStatement st;
        if (st.prepare(m_pDb, sql) != SQLITE_OK) {
            LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Operation database failed, sql: %1").arg(sql)));
            return false;
        }
        bindUtf8(st.get(), 1, symbolBytes);
        bindUtf8(st.get(), 2, resolutionBytes);
        sqlite3_bind_int64(st.get(), 3, startTime);
        sqlite3_bind_int64(st.get(), 4, endTime);
        if (sqlite3_step(st.get()) != SQLITE_ROW) {
            LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                      tagged(QStringLiteral("Operation database failed, sql: %1").arg(expandedSql(st.get()))));
            return false;
        }
        // Result columns count from 0 in the order of the SELECT above, whereas parameters count
        // from 1. A column added there shifts the numbers here.
        bar.symbol = st.text(0);
        bar.range = st.int32(1);
        bar.time = quint32(st.int64(2));
        bar.timeText = st.text(3);
        bar.open = st.real(4);
        bar.high = st.real(5);
        bar.low = st.real(6);
        bar.close = st.real(7);
        bar.volume = st.int64(8);
        bar.preClose = st.real(9);
        return true;
    };
    return extremeBar(QStringLiteral("order by high desc limit 1"), highBar)
        && extremeBar(QStringLiteral("order by low asc limit 1"), lowBar);
}
