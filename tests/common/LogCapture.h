#pragma once
// Starts the process-wide log writer into a temporary directory with every
// module at the given level and a pinned clock, and reads back what was
// written. Each test case runs in its own process, so one capture per case.
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

class LogCapture
{
public:
    explicit LogCapture(int level = 5);
    // Everything written to a module so far (waits for the writer).
    QString text(const char* module = "session") const;
    // Every module's file joined.
    QString allText() const;
    int count(const QString& needle, const char* module = "session") const;

private:
    QTemporaryDir m_dir;
    QDateTime m_now;
};
