#pragma once
// What the three SQLite clients share below the SQL: a prepared statement
// that is finalized on every way out of its scope, the column readers, the
// text binding, the "yyyy-MM-dd" reader and the roll-back-and-log step.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <sqlite3.h>

class SqliteStatement
{
public:
    SqliteStatement() = default;
    ~SqliteStatement() { finalize(); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // SQLITE_OK only when one statement was compiled; a null connection or a
    // text without a statement counts as a failure.
    int prepare(sqlite3* db, const QString& sql)
    {
        finalize();
        if (!db)
            return SQLITE_MISUSE;
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, utf8.constData(), -1, &m_stmt, nullptr);
        if (rc == SQLITE_OK && !m_stmt)
            return SQLITE_ERROR;
        return rc;
    }
    void finalize()
    {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    sqlite3_stmt* get() const { return m_stmt; }

    QString text(int col) const
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
        const int size = sqlite3_column_bytes(m_stmt, col);
        // Most cached texts are empty: no allocation for them.
        if (!bytes || size == 0)
            return QString();
        return QString::fromUtf8(bytes, size);
    }
    qint32 int32(int col) const { return sqlite3_column_int(m_stmt, col); }
    qint64 int64(int col) const { return sqlite3_column_int64(m_stmt, col); }
    double real(int col) const { return sqlite3_column_double(m_stmt, col); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// SQLite's message for the last failure on the connection.
inline QString sqliteMessage(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database not open");
}

// Texts go in as UTF-8, the encoding the reads decode; an empty text is
// stored as '' and never as NULL. The bytes are copied unless the caller
// passes SQLITE_STATIC for bytes that outlive the step.
inline int bindUtf8(sqlite3_stmt* stmt, int index, const QByteArray& bytes,
                    sqlite3_destructor_type keep = SQLITE_TRANSIENT)
{
    return sqlite3_bind_text(stmt, index, bytes.constData() ? bytes.constData() : "", int(bytes.size()), keep);
}

inline int bindUtf8(sqlite3_stmt* stmt, int index, const QString& text)
{
    return bindUtf8(stmt, index, text.toUtf8());
}

// "yyyy-MM-dd" exactly, as the clients store dates: ten characters, ASCII
// digits, a real calendar day. Read by hand: QDate::fromString with a format
// costs more than the rest of a cached row together.
bool parseIsoDate(const char* text, qsizetype size, QDate& date);
// n ASCII digits at p as a number; false at any other character.
bool parseDigits(const char* p, int n, int& out);
// An invalid date for any other text.
QDate parseIsoDate(const QString& text);

// After a failed step of a write: rolls back the transaction still open on
// db (a failure that ended it has rolled back by itself) and logs
// "<who> rollback sql=<failed>, code=<rollback result>, msg=<its message>"
// as an error of the log module.
void rollbackAndLog(sqlite3* db, const char* module, const char* who, const QString& failed);
