#pragma once
// The work folder of this library's fuzz entry points: one per process, on a
// memory file system when the machine has one (/dev/shm). A new temporary
// folder per input and SQLite's syncs to a disk cost tens of milliseconds, most
// of an input's time, and nothing that is fuzzed depends on them. Each input
// finds the folder empty and leaves it empty; it goes at the process's exit.
#include <QString>

class FuzzScratch
{
public:
    FuzzScratch();
    ~FuzzScratch();
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }

private:
    QString m_path;
};
