#include "Sqlite3Pub.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "BaseConfig.h"
#include "LogModule.h"
#include "LogThread.h"

CSqlite3DbLocker::CSqlite3DbLocker(sqlite3* db) : m_pDb(db)
{
    if (m_pDb)
        sqlite3_mutex_enter(sqlite3_db_mutex(m_pDb));
}

CSqlite3DbLocker::~CSqlite3DbLocker()
{
    if (m_pDb)
        sqlite3_mutex_leave(sqlite3_db_mutex(m_pDb));
}

namespace Sqlite3PubFun {

bool checkDbExpired(const QString& path)
{
    return checkDbExpired(path, QDateTime::currentDateTime());
}

bool checkDbExpired(const QString& path, const QDateTime& now)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    // Calendar days: the midnights passed, not periods of 24 hours. A time in
    // the future gives a negative age.
    const qint64 ageDays = info.lastModified().date().daysTo(now.date());
    const bool stale = ageDays > kMaxAgeDays || info.size() > kMaxSizeBytes;
    if (!stale)
        return true;
    return removeDbFiles(path);
}

bool removeDbFiles(const QString& path)
{
    for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        const QFileInfo info(file);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (!QFile::remove(file)) {
            LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                      QStringLiteral("[Sqlite3PubFun] Failed to remove db:%1").arg(file));
            return false;
        }
    }
    return true;
}

bool checkDbIntegral(sqlite3*& db, const QString& path)
{
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[Sqlite3PubFun] Failed to open %1 database").arg(path));
        return false;
    }
    // A write-ahead log keeps the committed rows whole when the process dies in
    // the middle of a rewrite; the mode is stored in the file. On a file that
    // is no database this fails, and the client's first statement reports it.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // A rewrite of a large table grows the log to its size; after the
    // checkpoint that follows, the file is cut back instead of staying large.
    sqlite3_exec(db, "PRAGMA journal_size_limit=8388608", nullptr, nullptr, nullptr);
    return true;
}

int execSql(sqlite3*& db, const QString& sql, QString& errMsg)
{
    errMsg.clear();
    if (!db) {
        errMsg = QStringLiteral("database not open");
        return SQLITE_MISUSE;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        errMsg = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
    }
    return rc;
}

bool beginFastTransaction(sqlite3*& db)
{
    if (!db)
        return false;
    // synchronous=NORMAL with the write-ahead log set at the open: a commit is
    // durable against a process crash, and a killed rewrite leaves the old
    // rows. The setting is refused inside an open transaction, so a call
    // there fails before BEGIN.
    static const char* const steps[] = {
        "PRAGMA synchronous=NORMAL",
        "PRAGMA count_changes=OFF",
        "PRAGMA temp_store=MEMORY",
        "BEGIN TRANSACTION",
    };
    for (const char* sql : steps) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            sqlite3_free(error);
            return false;
        }
    }
    return true;
}

bool isCorruptionCode(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString dbPath(const QString& sqliteDir, const QString& fileName)
{
    const QString dir = sqliteDir.isEmpty() ? BaseConfig::instance()->getSqlitePath() : sqliteDir;
    return dir + QLatin1Char('/') + fileName;
}

bool reopenDb(sqlite3*& db, const QString& path)
{
    if (db) {
        sqlite3_close(db);
        db = nullptr;
    }
    return checkDbExpired(path) && checkDbIntegral(db, path);
}

} // namespace Sqlite3PubFun
