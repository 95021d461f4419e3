/*
 * Stores price bars in one SQLite file, with a bar table and a covered-range table for each
 * resolution. Text lines go through decodeLine into rows, writeBatch saves the rows together with
 * the widened range in one transaction, and barFromRow turns table rows back into bars.
 * readkLineData answers a request only when the stored range covers it. initDB has to succeed
 * first, because it sets up the shared handle and creates the tables. Readers and writers take a
 * CSqlite3DbLocker before they use that handle, and methods whose names end in Locked rely on the
 * caller holding it.
 */
#include "Sqlite3Client.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "LogModule.h"
#include "LogThread.h"
#include "Sqlite3Pub.h"
#include "SqliteStatement.h"
#include "ValueFormat.h"

namespace {

const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

QString notFoundText(int resolution)
{
    return QStringLiteral("[CSqlite3Client] The data table corresponding to resolution(%1) was not found").arg(resolution);
}

// Resolution codes do not rise with bar length: 2 is a day while 5 is five minutes. This gives the
// rank by length instead, from 1 for one minute to 7 for a week, and 0 for a code without a table.
int rangeOrdinal(int resolution)
{
    switch (resolution) {
    case 1: return 1;
    case 5: return 2;
    case 6: return 3;
    case 7: return 4;
    case 8: return 5;
    case 2: return 6;
    case 3: return 7;
    default: return 0;
    }
}

QString timeText(quint64 secs)
{
    return formatDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secs)));
}

QString rowText(const QString& symbol, double high, double low, double open, double close, qint64 volume,
                const QString& time)
{
    // The multi-argument arg() replaces the places in one pass, so a percent sign inside the
    // symbol is not taken for another placeholder.
    return QStringLiteral("symbol(%1) high(%2) low(%3) open(%4) close(%5) volume(%6) tradeTime(%7)")
        .arg(symbol, QString::number(high), QString::number(low), QString::number(open), QString::number(close),
             QString::number(volume), time);
}

// Parameters 2 to 7 of a bar row: high, low, open, close, volume, time.
template <class Row>
void bindBarValues(sqlite3_stmt* st, const Row& r)
{
    // Parameters 1 (symbol) and 8 (time text) are left to the caller, because the two writers
    // supply them differently. The numbers must follow the column list in writeBatch.
    sqlite3_bind_double(st, 2, r.high);
    sqlite3_bind_double(st, 3, r.low);
    sqlite3_bind_double(st, 4, r.open);
    sqlite3_bind_double(st, 5, r.close);
    sqlite3_bind_int64(st, 6, r.volume);
    sqlite3_bind_int64(st, 7, r.time);
}

// --- the line decoder, on bytes ---------------------------------------------

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Narrows the range in place and copies nothing. A field made up only of blanks ends with b equal
// to e, which the number parsers treat as empty.
void trim(const char*& b, const char*& e)
{
    while (b < e && isSpace(*b))
        ++b;
    while (e > b && isSpace(e[-1]))
        --e;
}

// A field that does not read as a number gives 0; a number that reads but
// is not finite ("nan", "inf") or lies beyond a double ("1e999") gives
// false: SQLite stores NaN as NULL (which the NOT NULL columns refuse, and
// the whole batch with it), so such a line is refused like an undated one.
bool parsePrice(const char* b, const char* e, double& out)
{
    // Set before any return, so a field that is accepted without being a number leaves 0 and not
    // the previous content.
    out = 0;
    trim(b, e);
    // std::from_chars does not accept a leading plus sign, so it is skipped here: "+1.5" reads as
    // 1.5.
    if (b < e && *b == '+')
        ++b;
    double value = 0;
    const auto result = std::from_chars(b, e, value);
    // This test has to come before the error test. "abc" and "12abc" stop short of the end and
    // count as a price of 0, while "1e999" is consumed to its end and goes on to be refused below.
    if (b == e || result.ptr != e)
        return true;
    if (result.ec != std::errc() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// The four prices in the order given; false when one is refused.
bool parsePrices(const char* const* f, const char* const* fe, int first, double* open, double* close, double* high,
                 double* low)
{
    return parsePrice(f[first], fe[first], *open) && parsePrice(f[first + 1], fe[first + 1], *close)
        && parsePrice(f[first + 2], fe[first + 2], *high) && parsePrice(f[first + 3], fe[first + 3], *low);
}

// Reads an unsigned whole number up to 4294967295; other content gives 0 and never refuses the
// line. "+250" gives 250, while "-5", "12.5" and "4294967296" give 0.
qint64 parseVolume(const char* b, const char* e)
{
    trim(b, e);
    if (b < e && *b == '+')
        ++b;
    if (b == e)
        return 0;
    quint64 value = 0;
    for (; b < e; ++b) {
        if (*b < '0' || *b > '9')
            return 0;
        value = value * 10 + quint64(*b - '0');
        // Tested after each digit, so value is at most 4294967295 before the next multiplication
        // and a long run of digits cannot overflow 64 bits.
        if (value > 4294967295ULL)
            return 0;
    }
    return static_cast<qint64>(value);
}

// Local time to epoch seconds, one QDateTime conversion per day: within a
// day without a clock change the seconds add up.
class LocalDays
{
public:
    // Turns a local date and a second of that day into epoch seconds, keeping the last day's
    // midnight. Lines of one day that follow each other cost one set of conversions; changing days
    // back and forth stays correct but converts again each time.
    bool toEpoch(const QDate& date, int secOfDay, quint32& out)
    {
        if (date != m_day) {
            m_day = date;
            const qint64 midnight = QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
            const qint64 next = QDateTime(date.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
            // The shortcut needs a day of exactly 86400 seconds that really starts at 00:00. A day
            // that loses an hour to a clock change has 82800 seconds and fails the first test; a
            // day whose midnight is skipped fails the second.
            m_uniform = next - midnight == 86400 && QDateTime(date, QTime(0, 0)).time() == QTime(0, 0);
            m_midnight = midnight;
        }
        // On an even day 09:30:00 is midnight plus 34200. On other days the sum could be off by
        // the clock change, so Qt converts each time separately.
        qint64 secs = m_uniform ? m_midnight + secOfDay
                                : QDateTime(date, QTime::fromMSecsSinceStartOfDay(secOfDay * 1000)).toSecsSinceEpoch();
        // Bar times are held in 32 bits without sign. A time before 1970 or above 4294967294 is
        // refused here, since the cast below would wrap it into a wrong but plausible time.
        if (secs < 0 || secs > 4294967294LL)
            return false;
        out = static_cast<quint32>(secs);
        return true;
    }

private:
    // Starts as an invalid date, so the first valid date always differs from it and fills the two
    // values below.
    QDate m_day;
    qint64 m_midnight = 0;
    bool m_uniform = false;
};

// One line (without the decision about its log); false for a wrong field
// count, a date that does not read or a price that is no finite double.
bool decodeLine(const char* b, const char* e, int resolution, CSqlite3Client::ImportRow& row, LocalDays& days)
{
    // The fields are pointers into the caller's bytes, so the line buffer must outlive this call.
    // Nine slots are one more than the longest accepted line, and a tenth field ends the parse
    // before it could be written past the arrays.
    const char* f[9];
    const char* fe[9];
    int count = 0;
    const char* start = b;
    // The end of the line closes a field just as a comma does, so the last field is recorded
    // before the loop stops. An empty line therefore has one empty field and fails the count
    // below.
    for (const char* p = b;; ++p) {
        if (p == e || *p == ',') {
            if (count == 9)
                return false;
            f[count] = start;
            fe[count] = p;
            ++count;
            if (p == e)
                break;
            start = p + 1;
        }
    }
    // A line of resolution 3 has seven fields, any other has eight. The count must match exactly
    // before fields are read by a fixed index.
    const int wanted = resolution == 3 ? 7 : 8;
    if (count != wanted)
        return false;
    // Day and week lines carry the prices in fields 0 to 3, the volume in field 5 and the date
    // last, which is field 7 for a day and field 6 for a week. The other layout starts with the
    // time and has the prices in fields 1 to 4.
    if (resolution == 2 || resolution == 3) {
        if (!parsePrices(f, fe, 0, &row.open, &row.close, &row.high, &row.low))
            return false;
        row.volume = parseVolume(f[5], fe[5]);
        const int d = count - 1;
        const char* db = f[d];
        const char* de = fe[d];
        // decodeKlineText leaves the line break on the line, and here it sits behind the date, so
        // the date must be trimmed before it is parsed.
        trim(db, de);
        QDate date;
        if (!parseIsoDate(db, de - db, date))
            return false;
        memcpy(row.text, db, 10);
        // Ten bytes are nine characters and the closing zero. The text must name the same 08:00
        // that toEpoch gets below as 8 * 3600, or the two time columns of the row would disagree.
        memcpy(row.text + 10, " 08:00:00", 10);
        return days.toEpoch(date, 8 * 3600, row.time);
    }
    const char* t = f[0];
    QDate date;
    int h, mi, s;
    // The length test comes first and makes the fixed offsets after it valid. The field is not
    // trimmed, so a leading blank or a missing second refuses the line. Hours end at 23 and
    // seconds at 59: "24:00:00" and a leap second are refused.
    if (fe[0] - t != 19 || !parseIsoDate(t, 10, date) || t[10] != ' ' || !parseDigits(t + 11, 2, h) || t[13] != ':'
        || !parseDigits(t + 14, 2, mi) || t[16] != ':' || !parseDigits(t + 17, 2, s) || h > 23 || mi > 59 || s > 59)
        return false;
    if (!parsePrices(f, fe, 1, &row.open, &row.close, &row.high, &row.low))
        return false;
    row.volume = parseVolume(f[5], fe[5]);
    memcpy(row.text, t, 19);
    row.text[19] = 0;
    // For 09:31:00 this passes 9 * 3600 + 31 * 60 + 0 = 34260 as the second of the day.
    return days.toEpoch(date, h * 3600 + mi * 60 + s, row.time);
}

// Asks whether the level is enabled before the message is put together, so a file with many bad
// lines costs little when this log is off. The log instance may be null.
void logDataError(const QString& symbol, int resolution, const QString& line)
{
    CLogThread* log = CLogThread::instance();
    if (log && log->isEnabled(LogModule::KLINE_DOWNLOAD, LogLevel::Error))
        log->writeLog(QString::fromUtf8(LogModule::KLINE_DOWNLOAD), LogLevel::Error,
                      logLocation(__FILE__, "decodeKlinedata", __LINE__),
                      QStringLiteral("[CSqlite3Client] data error: symbol(%1) resolution(%2) text(%3)")
                          .arg(symbol, QString::number(resolution), line));
}

} // namespace

// --- free functions ------------------------------------------------------------

bool decodeKlinedata(const QString& symbol, int resolution, const QString& line, Bar& bar)
{
    // The symbol is set before decoding, so it is changed even when the line is refused; the other
    // fields of bar are written only on success. bar.range is not touched here, unlike in
    // barFromRow.
    bar.symbol = symbol;
    const QByteArray bytes = line.toUtf8();
    CSqlite3Client::ImportRow row;
    LocalDays days;
    if (!decodeLine(bytes.constData(), bytes.constData() + bytes.size(), resolution, row, days)) {
        logDataError(symbol, resolution, line);
        return false;
    }
    bar.open = row.open;
    bar.high = row.high;
    bar.low = row.low;
    bar.close = row.close;
    bar.volume = row.volume;
    bar.time = row.time;
    bar.timeText = QString::fromLatin1(row.text, 19);
    return true;
}

// Length of one bar in seconds. The 0 for an unknown code doubles as a mark: checkKlineDataRange
// tests it before dividing.
uint klinePeriodSeconds(int resolution)
{
    switch (resolution) {
    case 1: return 60;
    case 5: return 300;
    case 6: return 900;
    case 7: return 1800;
    case 8: return 3600;
    case 2: return 86400;
    case 3: return 604800;
    default: return 0;
    }
}

bool checkKlineDataRange(int resolution, uint timeFrom, uint timeTo, uint storedStart, uint storedEnd)
{
    const uint p = klinePeriodSeconds(resolution);
    if (p == 0)
        return false;
    // Compares whole periods counted from the epoch, not exact seconds, so a request may start a
    // little before the first stored bar. With 60 second periods, timeFrom 125 and storedStart 150
    // both fall in period 2 and match, while timeFrom 119 falls in period 1 and fails. Day and
    // week periods follow the epoch too, not the local calendar.
    return timeFrom / p >= storedStart / p && timeTo / p <= storedEnd / p;
}

// Gives the epoch second before which bars are old enough to delete. One-minute bars are kept for
// 45 days when mainSymbol is set and 15 days otherwise; from code 6 on the flag makes no
// difference. An unlisted code gives 0, so no bar with a positive time lies before it.
qint64 getKlineCleanTime(int resolution, bool mainSymbol, const QDateTime& now)
{
    QDateTime cut;
    switch (resolution) {
    case 1: cut = now.addDays(mainSymbol ? -45 : -15); break;
    case 5: cut = now.addDays(mainSymbol ? -45 : -30); break;
    case 6: cut = now.addDays(-60); break;
    case 7: cut = now.addDays(-180); break;
    case 8: cut = now.addYears(-1); break;
    case 2:
    case 3:
    case 4:
    case 11: cut = now.addYears(-3); break;
    default: return 0;
    }
    return cut.toSecsSinceEpoch();
}

// Appends the lines that decode to rows, without clearing it, and returns how many were refused. A
// bad line is logged and skipped and does not stop the rest; a blank line counts as refused.
int CSqlite3Client::decodeKlineText(const QString& symbol, int resolution, const QByteArray& text,
                                    QVector<ImportRow>& rows)
{
    int refused = 0;
    // One instance serves the whole text, so the lines of a day share its midnight conversion.
    LocalDays days;
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        // The last line may lack a line break; it then ends at the end of the text. Stepping past
        // the break also makes sure that p advances each time round.
        const char* lineEnd = nl ? nl + 1 : end; // the line keeps its end, as read
        ImportRow row;
        if (decodeLine(p, lineEnd, resolution, row, days)) {
            rows.append(row);
        } else {
            ++refused;
            logDataError(symbol, resolution, QString::fromUtf8(p, int(lineEnd - p)));
        }
        p = lineEnd;
    }
    return refused;
}

// --- the client ------------------------------------------------------------------

CSqlite3Client* CSqlite3Client::instance()
{
    // Created on first use, which C++ makes safe against two threads arriving together. The object
    // is never deleted, so its destructor does not close the database at program exit.
    static CSqlite3Client* const client = new CSqlite3Client();
    return client;
}

CSqlite3Client::CSqlite3Client(const QString& sqliteDir)
    : m_strDbName(QStringLiteral("klineData.db")), m_strConfigTable(QStringLiteral("klineConfigData")),
      m_strVersionTable(QStringLiteral("klineVesion")), m_sqliteDir(sqliteDir)
{
    // Both maps must have the same keys. The writers check only barTables before writeRangeLocked
    // looks up the range table, so a resolution added here needs an entry in both.
    barTables = {{1, QStringLiteral("kLine_Min1_data")},   {5, QStringLiteral("kLine_Min5_data")},
                 {6, QStringLiteral("kLine_Min15_data")},  {7, QStringLiteral("kLine_Min30_data")},
                 {8, QStringLiteral("kLine_Min60_data")},  {2, QStringLiteral("kLine_1Day_data")},
                 {3, QStringLiteral("kLine_1Week_data")}};
    timeTables = {{1, QStringLiteral("kLine_Time1_data")},  {5, QStringLiteral("kLine_Time5_data")},
                  {6, QStringLiteral("kLine_Time15_data")}, {7, QStringLiteral("kLine_Time30_data")},
                  {8, QStringLiteral("kLine_Time60_data")}, {2, QStringLiteral("kLine_Time1Day_data")},
                  {3, QStringLiteral("kLine_Time1Week_data")}};
}

CSqlite3Client::~CSqlite3Client()
{
    // sqlite3_close does nothing when given a null handle, so this also holds when initDB never
    // ran or gave the handle up.
    sqlite3_close(m_pDb);
}

// Replaces the current time for the age check in initDB, the test for impossible ranges and the
// clean-up, so that they can be run at a chosen moment.
void CSqlite3Client::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QDateTime CSqlite3Client::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString CSqlite3Client::databasePath() const
{
    return Sqlite3PubFun::dbPath(m_sqliteDir, m_strDbName);
}

bool CSqlite3Client::createTable(const QString& sql, QString& errorText)
{
    if (sql.isEmpty()) {
        errorText = QStringLiteral("The sql to create the data table is empty");
        return false;
    }
    return Sqlite3PubFun::execSql(m_pDb, sql, errorText) == SQLITE_OK;
}

namespace {

// Returns false both when the table is missing and when the query fails; only errorText tells them
// apart. ensure in initDB ignores that text and tries to create the table, whose own error is then
// the one reported.
bool isTableExists(const QString& name, sqlite3* db, QString& errorText)
{
    SqliteStatement st;
    if (st.prepare(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?;")) != SQLITE_OK) {
        errorText = sqliteMessage(db);
        return false;
    }
    bindUtf8(st.get(), 1, name);
    if (sqlite3_step(st.get()) != SQLITE_ROW) {
        errorText = sqliteMessage(db);
        return false;
    }
    return st.int64(0) > 0;
}

} // namespace

bool CSqlite3Client::initDB()
{
    const QString path = databasePath();
    // A second call starts over: the old handle is closed and cleared before the file is checked
    // again. Clearing it also keeps the early returns below from leaving a closed handle behind.
    if (m_pDb) {
        sqlite3_close(m_pDb);
        m_pDb = nullptr;
    }
    // No data directory yet: never a file in the root directory.
    if (path.startsWith(QLatin1Char('/') + m_strDbName) || path == m_strDbName) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[Sqlite3PubFun] Failed to open %1 database").arg(path));
        return false;
    }
    // Runs while this client holds no handle on the file.
    if (!Sqlite3PubFun::checkDbExpired(path, now()))
        return false;
    // m_pDb is null at this point, so the handle used by the table steps below comes from this
    // call.
    if (!Sqlite3PubFun::checkDbIntegral(m_pDb, path))
        return false;

    const auto fail = [this](const QString& table, const QString& reason, bool close) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CSqlite3Client] Create %1 data table is empty, reason: %2").arg(table, reason));
        if (close) {
            // A closed handle is never used again: later operations fail as
            // a failed statement does.
            sqlite3_close(m_pDb);
            m_pDb = nullptr;
        }
        return false;
    };
    // A table that exists is kept as it is; its columns are not compared with the statement.
    // Changing a CREATE text below therefore has no effect on databases that already have the
    // table.
    const auto ensure = [this](const QString& table, const QString& createSql, QString& error) {
        QString ignored;
        if (isTableExists(table, m_pDb, ignored))
            return true;
        return createTable(createSql, error);
    };

    QString error;
    if (!ensure(m_strConfigTable,
                QStringLiteral("CREATE TABLE '%1'(symbol varchar(32) PRIMARY KEY DEFAULT NULL,md5 varchar(128));")
                    .arg(m_strConfigTable),
                error))
        return fail(m_strConfigTable, error, false);
    // The symbol is the primary key, so a symbol has at most one range per resolution and INSERT
    // OR REPLACE overwrites it.
    for (auto it = timeTables.cbegin(); it != timeTables.cend(); ++it) {
        if (!ensure(it.value(),
                    QStringLiteral("CREATE TABLE '%1'(symbol varchar(32) PRIMARY KEY DEFAULT NULL,start_time INTEGER NOT "
                                   "NULL,end_time INTEGER NOT NULL,start_time_str varchar(32),end_time_str varchar(32));")
                        .arg(it.value()),
                    error))
            return fail(it.value(), error, false);
    }
    // The key of symbol and time makes a bar that is written again replace the old one. The column
    // order matters as well: the readers use SELECT * and barFromRow picks columns by position.
    for (auto it = barTables.cbegin(); it != barTables.cend(); ++it) {
        if (!ensure(it.value(),
                    QStringLiteral("CREATE TABLE %1 ( symbol varchar(32) DEFAULT NULL,high decimal(15,5) NOT NULL,low "
                                   "decimal(15,5) NOT NULL,open decimal(15,5) NOT NULL,close decimal(15,5) NOT "
                                   "NULL,volume bigint(20) NOT NULL,trade_datetime INTEGER NOT NULL,trade_datetime_str "
                                   "varchar(32),PRIMARY KEY (symbol,trade_datetime));")
                        .arg(it.value()),
                    error))
            return fail(it.value(), error, true);
    }
    if (!ensure(m_strVersionTable,
                QStringLiteral("CREATE TABLE '%1'(id int PRIMARY KEY DEFAULT 1, version INTEGER(32) DEFAULT 0);")
                    .arg(m_strVersionTable),
                error))
        return fail(m_strVersionTable, error, true);
    return true;
}

// A failed query, an empty table and a stored version 0 all give 0, so the caller cannot tell them
// apart.
int CSqlite3Client::getKlineVesion()
{
    CSqlite3DbLocker lock(m_pDb);
    const QString sql = QStringLiteral("SELECT version FROM %1;").arg(m_strVersionTable);
    SqliteStatement st;
    if (st.prepare(m_pDb, sql) != SQLITE_OK) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CSqlite3Client] Operation database failed, sql: %1").arg(sql));
        return 0;
    }
    return sqlite3_step(st.get()) == SQLITE_ROW ? static_cast<int>(st.int64(0)) : 0;
}

bool CSqlite3Client::updateKlinePatchVer(int version)
{
    CSqlite3DbLocker lock(m_pDb);
    QString error;
    // The id is fixed at 1, so the table keeps a single row that each update replaces, and
    // getKlineVesion can read it without a condition.
    const QString sql = QStringLiteral("REPLACE INTO %1 VALUES (1,%2);").arg(m_strVersionTable).arg(version);
    if (Sqlite3PubFun::execSql(m_pDb, sql, error) != SQLITE_OK) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CSqlite3Client] Update kline patch vesion fail: errmsg(%1)").arg(error));
        return false;
    }
    return true;
}

// Writes the whole map in one transaction: after a failure none of its entries is stored. An empty
// map succeeds without touching the database.
bool CSqlite3Client::writeKlineConfData(const QMap<QString, QString>& md5BySymbol)
{
    if (md5BySymbol.isEmpty())
        return true;
    CSqlite3DbLocker lock(m_pDb);
    const QString sql = QStringLiteral("INSERT OR REPLACE INTO %1 VALUES(?, ?);").arg(m_strConfigTable);
    QString error;
    const auto fail = [&](const QString& reason) {
        // Autocommit is off only while a transaction is open. Without this test a rollback would
        // also be sent when the begin itself failed, or when SQLite had already rolled back on its
        // own.
        if (m_pDb && !sqlite3_get_autocommit(m_pDb)) {
            QString ignored;
            Sqlite3PubFun::execSql(m_pDb, QStringLiteral("rollback transaction"), ignored);
        }
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CSqlite3Client] Failed to write K-line configuration data to %1 data table, reason: "
                                 "%2, sql: %3")
                      .arg(m_strConfigTable, reason, sql));
        return false;
    };
    if (Sqlite3PubFun::execSql(m_pDb, QStringLiteral("begin;"), error) != SQLITE_OK)
        return fail(error);
    SqliteStatement st;
    if (st.prepare(m_pDb, sql) != SQLITE_OK)
        return fail(sqliteMessage(m_pDb));
    for (auto it = md5BySymbol.cbegin(); it != md5BySymbol.cend(); ++it) {
        bindUtf8(st.get(), 1, it.key());
        bindUtf8(st.get(), 2, it.value());
        if (sqlite3_step(st.get()) != SQLITE_DONE)
            return fail(sqliteMessage(m_pDb));
        // SQLite refuses to bind to a statement that has been stepped and not reset, so this must
        // come before the next pair is bound.
        sqlite3_reset(st.get());
    }
    st.finalize();
    if (Sqlite3PubFun::execSql(m_pDb, QStringLiteral("commit;"), error) != SQLITE_OK)
        return fail(error);
    return true;
}

// Looks only at the one-minute table; bars of other resolutions do not count. A failed query is
// logged and reads as no data.
bool CSqlite3Client::isDataExists()
{
    CSqlite3DbLocker lock(m_pDb);
    // Whether a row exists, without counting them all.
    SqliteStatement st;
    if (st.prepare(m_pDb, QStringLiteral("SELECT EXISTS(SELECT 1 FROM %1);").arg(barTables.value(1))) != SQLITE_OK
        || sqlite3_step(st.get()) != SQLITE_ROW) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CSqlite3Client] Failed to check if table is empty, %1").arg(sqliteMessage(m_pDb)));
        return false;
    }
    return st.int64(0) > 0;
}

// --- ranges ------------------------------------------------------------------

bool CSqlite3Client::readRangeLocked(const QString& table, const QString& symbol, RangeRow& row)
{
    // The return value says only whether the query worked. A symbol without a range gives true and
    // leaves row.present as it was, so callers pass a fresh RangeRow and test that flag.
    const QString sql = QStringLiteral("SELECT start_time,end_time FROM %1 WHERE symbol=?;").arg(table);
    SqliteStatement st;
    if (st.prepare(m_pDb, sql) != SQLITE_OK) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CSqlite3Client] Operation database failed, sql: %1").arg(sql));
        return false;
    }
    bindUtf8(st.get(), 1, symbol);
    int rc;
    // Steps on until SQLite reports the end, even though the key allows one row at most, so that
    // an error after the row is noticed too.
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        // A negative stored value becomes a huge number in this cast: -1 turns into
        // 18446744073709551615. isImpossibleRange then rejects such a range without a separate
        // test for the sign.
        row.start = static_cast<quint64>(st.int64(0));
        row.end = static_cast<quint64>(st.int64(1));
        row.present = true;
    }
    if (rc != SQLITE_DONE) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CSqlite3Client] Operation database failed, sql: %1").arg(sql));
        return false;
    }
    return true;
}

// A day bar stands at 08:00 of its day: until then today's bar lies ahead of
// now, so only an end beyond now plus one period is impossible.
bool CSqlite3Client::isImpossibleRange(int resolution, quint64 start, quint64 end) const
{
    const qint64 nowSecs = now().toSecsSinceEpoch();
    // The clock is held at 0 or above before the cast, since a negative time would become a huge
    // limit that lets any end pass. For one-minute bars the allowance is 60 seconds, for day bars
    // 86400.
    const quint64 limit = static_cast<quint64>(std::max<qint64>(0, nowSecs)) + klinePeriodSeconds(resolution);
    return start > end || end > limit;
}

// Gives the stored range of a symbol. With no row it returns true and leaves both outputs alone,
// so the caller must set them beforehand, as readkLineData does with 0. A range that cannot be
// right is reported as 0 to 0 and its row deleted.
bool CSqlite3Client::readKlineDataTime(int resolution, const QString& symbol, quint64& startTime, quint64& endTime)
{
    const QString table = timeTables.value(resolution);
    if (table.isEmpty()) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, notFoundText(resolution));
        return false;
    }
    CSqlite3DbLocker lock(m_pDb);
    RangeRow row;
    if (!readRangeLocked(table, symbol, row))
        return false;
    if (!row.present)
        return true;
    startTime = row.start;
    endTime = row.end;
    if (!isImpossibleRange(resolution, row.start, row.end))
        return true;
    LOG_ERROR(LogModule::KLINE_DOWNLOAD,
              QStringLiteral("[CSqlite3Client] kline data time error, symbol(%1) resolution(%2) fromTime(%3) endTime(%4). "
                             "now clear this error record.")
                  .arg(symbol, QString::number(resolution), QString::number(row.start), QString::number(row.end)));
    // With 0 to 0 the check in readkLineData finds no coverage for any request that ends after the
    // first period of the epoch. The result is the same whether or not the DELETE below works,
    // which is why both ways return true.
    startTime = endTime = 0;
    // Only the range row goes; the bars stay in their table. The next write for this symbol then
    // starts a new range from its own bars.
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE symbol = ?;").arg(table);
    SqliteStatement st;
    if (st.prepare(m_pDb, sql) == SQLITE_OK) {
        bindUtf8(st.get(), 1, symbol);
        if (sqlite3_step(st.get()) == SQLITE_DONE) {
            LOG_INFO(LogModule::KLINE_DOWNLOAD,
                     QStringLiteral("[CSqlite3Client] clear error recode: symbol(%1) resolution(%2) rc(%3) sql(%4)")
                         .arg(symbol, QString::number(resolution), QString::number(0), sql));
            return true;
        }
    }
    LOG_ERROR(LogModule::KLINE_DOWNLOAD,
              QStringLiteral("[CSqlite3Client] failed to clear error record: symbol(%1) resolution(%2) errMsg(%3)")
                  .arg(symbol, QString::number(resolution), sqliteMessage(m_pDb)));
    return true;
}

// Widens the stored range to take in first and last. Stored 1000 to 2000 with new bars from 1500
// to 3000 gives 1000 to 3000. It is one span with no record of gaps: adding 5000 to 6000 instead
// gives 1000 to 6000.
bool CSqlite3Client::writeRangeLocked(int resolution, const QString& symbol, quint64 first, quint64 last)
{
    const QString table = timeTables.value(resolution);
    RangeRow row;
    if (!readRangeLocked(table, symbol, row))
        return false;
    quint64 start = first;
    quint64 end = last;
    // A missing or impossible row is not merged but replaced by the new range, since otherwise one
    // bad end time would survive each later write.
    if (row.present && !isImpossibleRange(resolution, row.start, row.end)) {
        // A stored start of 0 counts as not set; taking the minimum would keep it at the epoch for
        // good.
        start = row.start == 0 ? first : std::min(row.start, first);
        end = std::max(row.end, last);
    }
    const QString sql = QStringLiteral("INSERT OR REPLACE INTO %1 VALUES(?, ?, ?, ?, ?);").arg(table);
    SqliteStatement st;
    // One rc serves both calls. Only a completed step gives SQLITE_DONE, so the test below also
    // catches a failed prepare, which skips the binding.
    int rc = st.prepare(m_pDb, sql);
    if (rc == SQLITE_OK) {
        bindUtf8(st.get(), 1, symbol);
        sqlite3_bind_int64(st.get(), 2, static_cast<sqlite3_int64>(start));
        sqlite3_bind_int64(st.get(), 3, static_cast<sqlite3_int64>(end));
        bindUtf8(st.get(), 4, timeText(start));
        bindUtf8(st.get(), 5, timeText(end));
        rc = sqlite3_step(st.get());
    }
    if (rc != SQLITE_DONE) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CSqlite3Client] Failed to write K-line configuration data to %1 data table, reason: "
                                 "%2, sql: %3")
                      .arg(table, sqliteMessage(m_pDb), sql));
        return false;
    }
    return true;
}

// Records only the range that the given bars span; the bars themselves are not stored. They need
// not be in time order.
bool CSqlite3Client::writeKlineDataTime(int resolution, const QString& symbol, const QVector<Bar>& bars)
{
    if (bars.isEmpty())
        return true;
    if (!timeTables.contains(resolution)) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, notFoundText(resolution));
        return false;
    }
    // Starting from a real bar keeps the minimum from being stuck at 0; the empty case has already
    // returned.
    quint64 first = bars.first().time;
    quint64 last = first;
    for (const Bar& b : bars) {
        first = std::min<quint64>(first, b.time);
        last = std::max<quint64>(last, b.time);
    }
    CSqlite3DbLocker lock(m_pDb);
    return writeRangeLocked(resolution, symbol, first, last);
}

// --- writers ------------------------------------------------------------------

// Bars and the widened range row in one transaction: a failed row, range
// write or commit rolls the whole batch back, so the range never claims a
// bar that is not stored. source(i, stmt) binds row i and gives its time;
// describe(i) gives its values for the log.
template <typename RowSource, typename RowText>
bool CSqlite3Client::writeBatch(int resolution, const QString& symbol, int count, RowSource source,
                                RowText describe)
{
    // Leaving here also protects the range: with no rows, first and last would keep their starting
    // values and be written as a range with its start far beyond its end.
    if (count == 0)
        return true;
    const QString table = barTables.value(resolution);
    const QString sql = QStringLiteral("INSERT OR REPLACE INTO %1(symbol,high,low,open,close,volume,trade_datetime, "
                                       "trade_datetime_str) VALUES (?,?,?,?,?,?,?,?);")
                            .arg(table);
    CSqlite3DbLocker lock(m_pDb);
    if (!Sqlite3PubFun::beginFastTransaction(m_pDb))
        return false;
    const auto rollback = [this](const QString& failed) {
        rollbackAndLog(m_pDb, LogModule::KLINE_DOWNLOAD, "[CSqlite3Client]", failed);
        return false;
    };
    SqliteStatement st;
    if (st.prepare(m_pDb, sql) != SQLITE_OK) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CSqlite3Client] Operation database failed, sql: %1").arg(sql));
        return rollback(sql);
    }
    // Starts at the largest and the smallest value, so the first row sets both ends and rows may
    // come in any order.
    quint64 first = ~quint64(0);
    quint64 last = 0;
    for (int i = 0; i < count; ++i) {
        // source has to bind before the step below, and the time it returns is what widens the
        // range, so it must be the time it bound as parameter 7.
        const quint32 time = source(i, st.get());
        first = std::min<quint64>(first, time);
        last = std::max<quint64>(last, time);
        const int rc = sqlite3_step(st.get());
        if (rc != SQLITE_DONE) {
            LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                      QStringLiteral("[CSqlite3Client] Commit Failed!, errcode(%1) %2 resolution(%3))")
                          .arg(QString::number(rc), describe(i), QString::number(resolution)));
            return rollback(sql);
        }
        sqlite3_reset(st.get());
    }
    // The insert statement is finished before the range row is written and the transaction
    // committed.
    st.finalize();
    // Still inside the transaction and under the locker taken above, as writeRangeLocked takes
    // none of its own.
    if (!writeRangeLocked(resolution, symbol, first, last)) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CSqlite3Client] Failed to write %1 data table").arg(timeTables.value(resolution)));
        return rollback(QStringLiteral("range of %1").arg(symbol));
    }
    QString error;
    const int rc = Sqlite3PubFun::execSql(m_pDb, QStringLiteral("COMMIT TRANSACTION"), error);
    // A failed COMMIT, for instance because the database is busy, can leave the transaction open.
    // Without the rollback the next write on this handle could not begin its own.
    if (rc != SQLITE_OK) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CSqlite3Client] Operation database failed, sql:%1, errmsg:%2")
                      .arg(QStringLiteral("COMMIT TRANSACTION"), error));
        return rollback(QStringLiteral("COMMIT TRANSACTION"));
    }
    return true;
}

// Imports a text file of bars. It is read whole, decoded, and written as one batch, so a database
// failure stores none of it. Lines that do not decode are left out, and a file without one good
// line still returns true, as an empty batch does.
bool CSqlite3Client::writeKlineData(int resolution, const QString& filePath, const QString& symbol)
{
    if (!barTables.contains(resolution)) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, notFoundText(resolution));
        return false;
    }
    LOG_INFO(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CSqlite3Client] save file(%1) to db.").arg(filePath));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CSqlite3Client] Failed to open %1 file").arg(filePath));
        return false;
    }
    const QByteArray text = file.readAll();
    file.close();
    QVector<ImportRow> rows;
    // A size hint for each resolution that saves regrowing the vector; longer files still fit.
    rows.reserve(resolution == 1 ? 32000 : resolution == 5 ? 7000 : resolution == 6 ? 2400 : resolution == 7 ? 1200 : 600);
    // The number of refused lines is not used here, since each of them has already been logged.
    decodeKlineText(symbol, resolution, text, rows);
    const QByteArray symbolUtf8 = symbol.toUtf8();
    return writeBatch(resolution, symbol, rows.size(), [&](int i, sqlite3_stmt* st) {
        const ImportRow& r = rows.at(i);
        if (i == 0) // bindings stay across resets
            bindUtf8(st, 1, symbolUtf8, SQLITE_STATIC);
        bindBarValues(st, r);
        // SQLITE_STATIC makes SQLite keep the pointer without copying the text. That holds because
        // rows is neither changed nor freed before writeBatch returns. The length 19 leaves out
        // the closing zero.
        sqlite3_bind_text(st, 8, r.text, 19, SQLITE_STATIC);
        return r.time;
    }, [&](int i) {
        const ImportRow& r = rows.at(i);
        return rowText(symbol, r.high, r.low, r.open, r.close, r.volume, QString::fromLatin1(r.text, 19));
    });
}

// Stores bars already in memory. Each bar is saved under its own symbol, but the range goes under
// the symbol parameter, so the caller must pass bars of that one symbol or the range will describe
// the wrong rows.
bool CSqlite3Client::wirteKlineData(int resolution, const QString& symbol, const QVector<Bar>& given)
{
    if (!barTables.contains(resolution)) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, notFoundText(resolution));
        return false;
    }
    // A bar whose time did not read (0) would stand at the epoch and pull the
    // range's start there: refused like an undated line. So is one with a
    // price that is not finite, which would fail the whole batch.
    QVector<Bar> bars;
    bars.reserve(given.size());
    for (const Bar& b : given) {
        if (b.time != 0 && std::isfinite(b.open) && std::isfinite(b.high) && std::isfinite(b.low)
            && std::isfinite(b.close)) {
            bars.append(b);
            continue;
        }
        // A refused bar is logged and dropped and the rest goes on. If none is left, writeBatch
        // gets a count of 0 and the call returns true.
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CSqlite3Client] data error: symbol(%1) resolution(%2) text(%3)")
                                                 .arg(b.symbol, QString::number(resolution), b.timeText));
    }
    return writeBatch(resolution, symbol, bars.size(), [&](int i, sqlite3_stmt* st) {
        const Bar& b = bars.at(i);
        // Bound again for each row because the symbol comes from the bar; the file import binds
        // its single symbol once.
        bindUtf8(st, 1, b.symbol);
        bindBarValues(st, b);
        bindUtf8(st, 8, timeText(b.time));
        return b.time;
    }, [&](int i) {
        const Bar& b = bars.at(i);
        return rowText(b.symbol, b.high, b.low, b.open, b.close, b.volume, timeText(b.time));
    });
}

// --- readers ------------------------------------------------------------------

namespace {

// Column numbers follow the CREATE TABLE order in initDB: symbol, high, low, open, close, volume,
// time, text. High and low stand before open and close, unlike in the text lines. withText false
// leaves timeText empty.
Bar barFromRow(const SqliteStatement& st, int resolution, bool withText)
{
    Bar bar;
    bar.symbol = st.text(0);
    bar.range = rangeOrdinal(resolution);
    bar.high = st.real(1);
    bar.low = st.real(2);
    bar.open = st.real(3);
    bar.close = st.real(4);
    bar.volume = st.int64(5);
    bar.time = static_cast<quint32>(st.int64(6));
    if (withText)
        bar.timeText = st.text(7);
    return bar;
}

} // namespace

// Reads the bars from timeFrom to timeTo, both ends included, and appends them to bars without
// clearing it. It returns false when the stored range does not cover the whole request, even if
// part of it is there.
bool CSqlite3Client::readkLineData(int resolution, const QString& symbol, uint timeFrom, uint timeTo, QVector<Bar>& bars)
{
    const QString table = barTables.value(resolution);
    if (table.isEmpty()) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, notFoundText(resolution));
        return false;
    }
    // Start at 0 because readKlineDataTime does not set them for a symbol without a range; the
    // coverage check then turns the request down.
    quint64 storedStart = 0;
    quint64 storedEnd = 0;
    if (!readKlineDataTime(resolution, symbol, storedStart, storedEnd))
        return false;
    if (!checkKlineDataRange(resolution, timeFrom, timeTo, uint(storedStart), uint(storedEnd))) {
        LOG_DEBUG(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CSqlite3Client] There is no requested range data in the database: symbol(%1) "
                                 "resolution(%2) timeFrom(%3) timeTo(%4) dbFromTime(%5) dbEndTime(%6)")
                      .arg(symbol, QString::number(resolution), timeText(timeFrom), timeText(timeTo),
                           timeText(storedStart), timeText(storedEnd)));
        return false;
    }
    // readKlineDataTime has taken its own locker and its scope has ended by now, so the two are
    // not held one inside the other.
    CSqlite3DbLocker lock(m_pDb);
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE symbol = ? AND trade_datetime >= ? AND trade_datetime <= ?;").arg(table);
    SqliteStatement st;
    if (st.prepare(m_pDb, sql) != SQLITE_OK) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CSqlite3Client] Operation database failed, sql: %1").arg(sql));
        return false;
    }
    bindUtf8(st.get(), 1, symbol);
    sqlite3_bind_int64(st.get(), 2, timeFrom);
    sqlite3_bind_int64(st.get(), 3, timeTo);
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        bars.append(barFromRow(st, resolution, true));
    return true;
}

bool CSqlite3Client::readKlineDataNextTime(int resolution, const QString& symbol, quint64 time, Bar& bar)
{
    // Cleared first, so a bar left from an earlier call is never mistaken for a result. When no
    // bar is found the call still returns true with this empty bar, and the caller has to look at
    // its fields.
    bar = Bar();
    const QString table = barTables.value(resolution);
    if (table.isEmpty()) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, notFoundText(resolution));
        return false;
    }
    CSqlite3DbLocker lock(m_pDb);
    // Takes the newest bar at or before the given time. With bars at 100, 160 and 220 and time
    // 200, it returns the one at 160.
    const QString sql = QStringLiteral(
                            "SELECT * FROM %1 WHERE symbol = ? AND trade_datetime <= ? ORDER BY trade_datetime DESC LIMIT 1;")
                            .arg(table);
    SqliteStatement st;
    if (st.prepare(m_pDb, sql) != SQLITE_OK) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CSqlite3Client] Operation database failed, sql: %1").arg(sql));
        return false;
    }
    bindUtf8(st.get(), 1, symbol);
    // SQLite integers are signed. A time above INT64_MAX would turn negative in the cast and match
    // no bar; limited like this it means no upper bound.
    sqlite3_bind_int64(st.get(), 2, static_cast<sqlite3_int64>(std::min<quint64>(time, quint64(INT64_MAX))));
    if (sqlite3_step(st.get()) == SQLITE_ROW)
        bar = barFromRow(st, resolution, false);
    return true;
}

// --- clean-up -----------------------------------------------------------------

bool CSqlite3Client::cleanKlineData(int resolution)
{
    // Deletes bars past their keeping time and then corrects the range table. An unknown
    // resolution gives empty names here, which must be caught before they are put into SQL text.
    const QString barTable = barTables.value(resolution);
    const QString timeTable = timeTables.value(resolution);
    if (barTable.isEmpty() || timeTable.isEmpty()) {
        // The periodic clean-up walks every resolution, the year too, which
        // has no table: nothing to clean is the normal case.
        LOG_INFO(LogModule::KLINE_DOWNLOAD, notFoundText(resolution));
        return false;
    }
    CSqlite3DbLocker lock(m_pDb);
    QString error;
    const auto runLogged = [&](const QString& sql) {
        if (Sqlite3PubFun::execSql(m_pDb, sql, error) != SQLITE_OK) {
            LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                      QStringLiteral("[CSqlite3Client] Operation database failed, sql:%1, errmsg:%2").arg(sql, error));
            return false;
        }
        LOG_INFO(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CSqlite3Client] clean_sql:%1").arg(sql));
        return true;
    };
    // The helper table is not dropped at the end, so the one from the last run is removed here;
    // its old rows would otherwise clash with the new ones on the primary key. This happens before
    // the transaction, so a later rollback leaves an empty klinetmp.
    if (!runLogged(QStringLiteral("DROP TABLE IF EXISTS klinetmp;")))
        return false;
    if (!runLogged(QStringLiteral("CREATE TABLE klinetmp(symbol varchar(32) DEFAULT NULL,trade_datetime INTEGER NOT "
                                  "NULL,trade_datetime_str varchar(32),PRIMARY KEY(symbol, trade_datetime));")))
        return false;
    if (!Sqlite3PubFun::beginFastTransaction(m_pDb))
        return false;
    // One moment is read once and used for both limits, so the two groups of symbols are cut
    // against the same clock.
    const QDateTime at = now();
    // The order matters. Old bars go first, with the longer limit for symbols ending in "main";
    // klinetmp then collects the earliest bar left for each symbol; the range starts move up to it
    // while the ends stay; and symbols without bars lose their range row. In one transaction, no
    // range is left claiming bars that were deleted.
    const QStringList steps = {
        QStringLiteral("DELETE FROM %1 WHERE (symbol like '%main' and trade_datetime < %2) or (symbol not like '%main' "
                       "and trade_datetime < %3);")
            .arg(barTable)
            .arg(getKlineCleanTime(resolution, true, at))
            .arg(getKlineCleanTime(resolution, false, at)),
        QStringLiteral("INSERT INTO klinetmp(symbol, trade_datetime, trade_datetime_str) SELECT symbol, "
                       "MIN(trade_datetime) AS trade_datetime, MIN(trade_datetime_str) AS trade_datetime_str FROM %1 "
                       "GROUP BY symbol;")
            .arg(barTable),
        QStringLiteral("UPDATE %1 SET start_time=(SELECT trade_datetime FROM klinetmp WHERE klinetmp.symbol=%1.symbol), "
                       "start_time_str=(SELECT trade_datetime_str FROM klinetmp WHERE klinetmp.symbol=%1.symbol) WHERE "
                       "%1.symbol=(SELECT symbol FROM klinetmp WHERE klinetmp.symbol=%1.symbol)")
            .arg(timeTable),
        QStringLiteral("delete from %1 where symbol not in (select symbol from %2 group by symbol)").arg(timeTable, barTable),
        QStringLiteral("COMMIT TRANSACTION"),
    };
    for (int i = 0; i < steps.size(); ++i) {
        if (Sqlite3PubFun::execSql(m_pDb, steps.at(i), error) != SQLITE_OK) {
            // The tests on i refer to places in the list: 0 to 2 log their own error before the
            // rollback, and 0 to 3 log success, which leaves out the commit. A step added or moved
            // above needs these numbers changed as well.
            if (i < 3)
                LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                          QStringLiteral("[CSqlite3Client] Operation database failed, sql:%1, errmsg:%2").arg(steps.at(i), error));
            rollbackAndLog(m_pDb, LogModule::KLINE_DOWNLOAD, "[CSqlite3Client]", steps.at(i));
            return false;
        }
        if (i < 4)
            LOG_INFO(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CSqlite3Client] clean_sql:%1").arg(steps.at(i)));
    }
    return true;
}

// Deletes the bars of one symbol for the month that the date lies in; its day is not used. The
// range row is left as it is, so it may still span the deleted month. Finding nothing to delete is
// a success.
bool CSqlite3Client::clearKlineDirtyData(const QString& symbol, int resolution, const QDate& month)
{
    const QString table = barTables.value(resolution);
    // March 2024 gives "2024-03-%". The zero padding has to match the stored text, and the closing
    // hyphen ends the month part. Matching the text instead of the epoch column selects by the
    // calendar month as it was written.
    const QString pattern = QString::asprintf("%04d-%02d-", month.year(), month.month()) + QLatin1Char('%');
    CSqlite3DbLocker lock(m_pDb);
    SqliteStatement st;
    int rc = st.prepare(m_pDb, QStringLiteral("DELETE FROM %1 WHERE symbol = ? AND trade_datetime_str LIKE ?;").arg(table));
    if (rc == SQLITE_OK) {
        bindUtf8(st.get(), 1, symbol);
        bindUtf8(st.get(), 2, pattern);
        rc = sqlite3_step(st.get());
    }
    // Only a completed step gives SQLITE_DONE, so this one test covers a failed prepare as well as
    // a failed delete.
    if (rc != SQLITE_DONE) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CSqlite3Client] Failed to delete dirty data: symbol(%1) resolution(%2) time(%3) errMsg(%4)")
                      .arg(symbol, QString::number(resolution), pattern, sqliteMessage(m_pDb)));
        return false;
    }
    return true;
}
