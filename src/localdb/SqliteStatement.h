#pragma once
// A prepared statement that is finalized on every way out of its scope, and
// the column readers of the clients.
#include <QByteArray>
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
