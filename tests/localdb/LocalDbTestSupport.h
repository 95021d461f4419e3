#pragma once
// Shared pieces of the local-database tests: a log capture, a temporary
// SQLite directory, and a raw connection for looking at files.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "LogCapture.h"

#include <ostream>

struct sqlite3;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace localdbtest {

// Everything logged from the moment of construction on, every level.
class LogMark
{
public:
    LogMark() : m_capture(5) {}
    QString text(const char* module) const { return m_capture.text(module); }
    int count(const QString& needle, const char* module) const { return m_capture.count(needle, module); }
    QString levelOf(const QString& needle, const char* module) const { return m_capture.levelOf(needle, module); }

private:
    LogCapture m_capture;
};

// A raw connection to a database file, closed on destruction.
class RawDb
{
public:
    explicit RawDb(const QString& path);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs SQL; the first column of every row as text (NULL as "<null>").
    QStringList column(const QString& sql) const;
    // First column of the first row.
    QString scalar(const QString& sql) const;
    // Runs SQL text, true on success.
    bool exec(const QString& sql) const;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// A temporary SQLite directory per test case.
class TempDbDir : public ::testing::Test
{
protected:
    QString dir() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

} // namespace localdbtest
