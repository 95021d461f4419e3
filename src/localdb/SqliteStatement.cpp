/*
 * Reads fixed-format dates character by character and closes failed writes with a rollback and a
 * log line. The QString reader narrows its text to bytes and passes them to the byte reader.
 */
#include "SqliteStatement.h"

#include "LogThread.h"
#include "Sqlite3Pub.h"

bool parseDigits(const char* p, int n, int& out)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    out = v;
    return true;
}

bool parseIsoDate(const char* p, qsizetype size, QDate& date)
{
    int y, m, d;
    // The size is tested first, so the fixed positions after it stay inside the text. "2024-02-30"
    // passes here and is refused by QDate.
    if (size != 10 || !parseDigits(p, 4, y) || p[4] != '-' || !parseDigits(p + 5, 2, m) || p[7] != '-'
        || !parseDigits(p + 8, 2, d))
        return false;
    date = QDate(y, m, d); // invalid when out of range
    return date.isValid();
}

QDate parseIsoDate(const QString& text)
{
    if (text.size() != 10)
        return QDate();
    char bytes[10];
    for (int i = 0; i < 10; ++i) {
        const char16_t c = text.at(i).unicode();
        // Checked before narrowing: U+0130 would otherwise shrink to 0x30 and count as the digit
        // 0.
        if (c > 0x7f)
            return QDate();
        bytes[i] = char(c);
    }
    QDate date;
    return parseIsoDate(bytes, 10, date) ? date : QDate();
}

void rollbackAndLog(sqlite3* db, const char* module, const char* who, const QString& failed)
{
    QString error;
    int rc = SQLITE_OK;
    // Without an open transaction a rollback would itself fail, so only the log line is written,
    // with code 0.
    if (db && !sqlite3_get_autocommit(db))
        rc = Sqlite3PubFun::execSql(db, QStringLiteral("rollback transaction"), error);
    LOG_ERROR(module, QStringLiteral("%1 rollback sql=%2, code=%3, msg=%4")
                          .arg(QLatin1String(who), failed, QString::number(rc), error));
}
