/*
 * Captures what the process-wide log writer puts on disk and answers questions about it. Every
 * query goes through text(), which flushes the writer before opening a module's file, and one
 * pinned time serves as both the writer's clock and the date in the path read.
 */
#include "LogCapture.h"

#include <QFile>
#include <QStringList>

#include "LogThread.h"

LogCapture::LogCapture(int level) : m_now(QDate(2026, 3, 20), QTime(9, 30, 0))
{
    LogModuleList modules;
    for (const char* m : LogModule::ALL)
        modules.append({level, QString::fromLatin1(m)});
    // The clock lambda holds its own copy, so it never refers back to this object.
    const QDateTime now = m_now;
    CLogThread::instance()->reset();
    CLogThread::instance()->setClock([now] { return now; });
    CLogThread::instance()->startLogThread(modules, m_dir.path());
}

LogCapture::~LogCapture()
{
    // Before the directory goes: the writer closes its files first.
    CLogThread::instance()->reset();
}

QString LogCapture::text(const char* module) const
{
    CLogThread::instance()->flush();
    QFile f(CLogThread::logFilePath(m_dir.path(), m_now.date(), QString::fromLatin1(module)));
    // A file that can't be opened reads as empty text, so count() gives 0.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString LogCapture::allText() const
{
    QString all;
    for (const char* m : LogModule::ALL)
        all += text(m);
    return all;
}

// Counts occurrences, not lines, and they may overlap: "aa" is found twice in "aaa".
int LogCapture::count(const QString& needle, const char* module) const
{
    return text(module).count(needle);
}

QString LogCapture::levelOf(const QString& needle, const char* module) const
{
    // A line: date, time, thread id, level word, then the text.
    for (const QString& line : text(module).split(QLatin1Char('\n')))
        if (line.contains(needle))
            return line.section(QLatin1Char(' '), 3, 3);
    return QString();
}
