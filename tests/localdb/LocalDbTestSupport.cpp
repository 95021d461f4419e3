/*
 * Runs SQL on a database file through a connection of its own, so tests can plant and inspect
 * content independently of the client classes.
 */
#include "LocalDbTestSupport.h"

#include <sqlite3.h>

namespace localdbtest {

RawDb::RawDb(const QString& path)
{
    sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
}

RawDb::~RawDb()
{
    sqlite3_close(m_db);
}

QStringList RawDb::column(const QString& sql) const
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        // The error becomes the only entry, so a failed comparison prints the reason.
        out << QStringLiteral("<error: %1>").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) == SQLITE_NULL)
            out << QStringLiteral("<null>");
        else
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return out;
}

QString RawDb::scalar(const QString& sql) const
{
    // Without a row this is an empty text, distinct from "<null>" for a stored NULL.
    return column(sql).value(0);
}

bool RawDb::exec(const QString& sql) const
{
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace localdbtest
