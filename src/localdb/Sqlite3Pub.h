#pragma once
// Steps shared by the three SQLite clients (k-line data, product-master cache,
// chart scratch database): the age and size check before the open, the open,
// running one SQL text, the bulk-write transaction, and the per-connection
// lock.
#include <QDateTime>
#include <QString>

struct sqlite3;

// Scoped lock of one connection: SQLite's own (recursive) connection mutex,
// present because every connection is opened with SQLITE_OPEN_FULLMUTEX.
// A null handle locks nothing.
class CSqlite3DbLocker
{
public:
    explicit CSqlite3DbLocker(sqlite3* db);
    ~CSqlite3DbLocker();
    CSqlite3DbLocker(const CSqlite3DbLocker&) = delete;
    CSqlite3DbLocker& operator=(const CSqlite3DbLocker&) = delete;

private:
    sqlite3* m_pDb;
};

namespace Sqlite3PubFun {

// A file is stale when it is more than this many calendar days old (by its
// last modification) or more than this many bytes large.
inline constexpr qint64 kMaxAgeDays = 180;
inline constexpr qint64 kMaxSizeBytes = 0x280000000LL; // 10 GiB

// True when the file may now be opened: missing, not stale, or stale and
// deleted (with its "-wal" and "-shm"). False, with an ERROR line, when a
// stale file cannot be deleted. now is the local time to measure the age
// against.
bool checkDbExpired(const QString& path);
bool checkDbExpired(const QString& path, const QDateTime& now);

// Deletes the database file and its "-wal" and "-shm" companions; a leftover
// write-ahead log would otherwise be replayed into the next file of that
// name. False, with an ERROR line, when one of them stays.
bool removeDbFiles(const QString& path);

// Opens (creating) the file into db, serialized, and switches it to
// write-ahead logging, which the file keeps. True when the open succeeded; a
// file that is no database is found by the caller's first statement.
bool checkDbIntegral(sqlite3*& db, const QString& path);

// Runs one SQL text (several statements allowed). Returns SQLite's result
// code; errMsg is empty on success and holds SQLite's message otherwise.
int execSql(sqlite3*& db, const QString& sql, QString& errMsg);

// Bulk-write settings, then BEGIN. True when a transaction is open; false at
// the first statement that fails (also when a transaction is already open,
// where the synchronous setting is refused), leaving that transaction alone.
// The caller commits or rolls back itself.
bool beginFastTransaction(sqlite3*& db);

// True for the result codes of a file that is damaged or no database.
bool isCorruptionCode(int rc);

// The file fileName in sqliteDir, or in the configured SQLite folder when
// sqliteDir is empty.
QString dbPath(const QString& sqliteDir, const QString& fileName);

// Closes db when open, then checkDbExpired and checkDbIntegral on path. True
// when db is open on the file.
bool reopenDb(sqlite3*& db, const QString& path);

} // namespace Sqlite3PubFun
