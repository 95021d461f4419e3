/*
 * Hands out one temporary folder for the whole process and empties it whenever a FuzzScratch is
 * built or destroyed. The objects share that folder, so they must not overlap: the end of one
 * would delete the files of the other.
 */
#include "FuzzScratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString processFolder()
{
    static const QTemporaryDir dir([] {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
        return base + QStringLiteral("/terminal-fuzz-XXXXXX");
    }());
    return dir.isValid() ? dir.path() : QString();
}

void empty(const QString& folder)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        // A link to a folder is removed as a link, so its target is left alone.
        if (e.isDir() && !e.isSymLink())
            QDir(e.filePath()).removeRecursively();
        else
            QFile::remove(e.filePath());
    }
}

} // namespace

FuzzScratch::FuzzScratch() : m_path(processFolder())
{
    if (!m_path.isEmpty())
        empty(m_path);
}

FuzzScratch::~FuzzScratch()
{
    if (!m_path.isEmpty())
        empty(m_path);
}
