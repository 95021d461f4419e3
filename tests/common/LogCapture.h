#pragma once
// Starts the process-wide log writer into a temporary directory with every
// module at the given level and a pinned clock, and reads back what was
// written. The writer is returned to its unstarted state on both ends, so
// captures follow one another in one process (a whole test executable) and
// nothing logged before one begins leaks into it.
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

class LogCapture
{
public:
    explicit LogCapture(int level = 5);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Everything written to a module so far (waits for the writer).
    QString text(const char* module = "session") const;
    // Every module's file joined.
    QString allText() const;
    int count(const QString& needle, const char* module = "session") const;
    // The level word (ERROR, WARN, INFO, DEBUG, TRACE) of the first line
    // holding the needle; empty when no line does.
    QString levelOf(const QString& needle, const char* module = "session") const;

private:
    QTemporaryDir m_dir;
    QDateTime m_now;
};
