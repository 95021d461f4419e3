#pragma once
// The process-wide log writer and the macros every source file logs through.
//
// A line is stamped and queued on the caller's thread and written by the
// "Log Thread" into <log dir>/<yyyyMMdd>/<module>.log. The macros test the
// module's level first, so a disabled level costs neither the formatting of
// the text nor a queue entry.

#include <QAnyStringView>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "LogModule.h"

class QFile;
class QThread;

// (level 0-5, module name), as the log configuration files give them.
using LogModuleList = QList<QPair<int, QString>>;

class CLogThread
{
public:
    // The process-wide writer, created on first use; never null.
    static CLogThread* instance();

    CLogThread();
    ~CLogThread();
    CLogThread(const CLogThread&) = delete;
    CLogThread& operator=(const CLogThread&) = delete;

    // Starts the "Log Thread" with one file per configured module under
    // logDir (BaseConfig's log path when empty). Lines queued before this
    // call are written now, filtered by the modules' levels. Dated
    // directories older than 13 days are removed here. A second call does
    // nothing.
    void startLogThread(const LogModuleList& modules, const QString& logDir);
    // The same under BaseConfig::getLogPath() (set the data directory first).
    void startLogThread(const LogModuleList& modules);

    // Stamps the line with the local date and time, the caller's thread id
    // and the level's word (ERROR, WARN, INFO, DEBUG, TRACE) and queues it. Never blocks on the disk, never fails towards the caller.
    void writeLog(const QString& module, int level, const QString& location, const QString& message);

    // True when a line of this level would be written. Before the thread has
    // started every line is kept (the levels are not known yet).
    bool isEnabled(QAnyStringView module, int level) const;

    // Blocks until every line queued so far is on disk (bounded by timeoutMs).
    bool flush(int timeoutMs = 5000);

    // Writes what is queued, closes the files and ends the thread.
    void stopLogThread();

    bool isStarted() const { return m_started.load(std::memory_order_acquire); }

    // Stops the writer (what is queued is written first) and returns it to
    // its state before the first start: nothing queued, no clock, startable
    // again. For tests, which capture the log one after the other in one
    // process; no thread may log meanwhile.
    void reset();

    // Replaces the clock that stamps lines and dates the files (tests).
    void setClock(std::function<QDateTime()> clock);

    // Lines kept while the thread has not started yet; older ones are dropped
    // beyond this so a writer that is never started cannot grow without end.
    static constexpr std::size_t kMaxPendingBeforeStart = 20000;
    // Dated directories older than this many days are removed at start.
    static constexpr int kKeepDays = 13;

    // File of a module on a day; exposed for tests and the log upload.
    static QString logFilePath(const QString& logDir, const QDate& day, const QString& module);

private:
    struct Entry
    {
        QString module;
        int level;
        QDate day;
        QString line;
    };
    struct ModuleFile
    {
        QString name;
        int level = 0;
        QDate day;
        std::unique_ptr<QFile> file;
    };

    void run();
    void writeEntry(const Entry& e);
    void removeOldDirectories();
    int levelOf(QAnyStringView module) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<Entry> m_queue;
    bool m_stopping = false;
    bool m_stopped = false;
    std::atomic<bool> m_hasClock{false};
    bool m_busy = false;

    std::atomic<bool> m_started{false};
    // Written once before m_started is set, read-only afterwards.
    std::vector<ModuleFile> m_modules;
    QString m_logDir;
    QThread* m_thread = nullptr;
    std::function<QDateTime()> m_clock;
};

inline QString logModuleName(const char* module) { return QString::fromUtf8(module); }
inline const QString& logModuleName(const QString& module) { return module; }

// Location text of a log line: "file function line " (file without its
// directory, function qualified with its class), built where the line is
// written. function is __PRETTY_FUNCTION__ or a plain name.
QString logLocation(const char* file, const char* function, int line);

#define TERMINAL_LOG(module, level, text)                                                  \
    do {                                                                                   \
        CLogThread* terminalLog_ = CLogThread::instance();                                 \
        if (terminalLog_ && terminalLog_->isEnabled((module), (level)))                    \
            terminalLog_->writeLog(logModuleName(module), (level),                         \
                                   logLocation(__FILE__, __PRETTY_FUNCTION__, __LINE__), (text));     \
    } while (0)

#define LOG_ERROR(module, text) TERMINAL_LOG(module, LogLevel::Error, text)
#define LOG_WARN(module, text) TERMINAL_LOG(module, LogLevel::Warn, text)
#define LOG_INFO(module, text) TERMINAL_LOG(module, LogLevel::Info, text)
#define LOG_DEBUG(module, text) TERMINAL_LOG(module, LogLevel::Debug, text)
#define LOG_TRACE(module, text) TERMINAL_LOG(module, LogLevel::Trace, text)

// True when lines of this level are written: guard the building of costly
// texts (message dumps, item lists) that do not go straight into a macro.
#define LOG_ENABLED(module, level) (CLogThread::instance()->isEnabled((module), (level)))

// Scope timer: logs "begin" on construction and "end" with the cost in ms on
// destruction, at level 4. Both lines carry the location of the code that
// made it: RUNTIME_LOGGER passes the class-qualified function; a plain
// construction gets the caller's file, function and line from the compiler.
class RuntimeLogger
{
public:
    RuntimeLogger(const QString& module, const QString& title, const char* file = __builtin_FILE(),
                  const char* function = __builtin_FUNCTION(), int line = __builtin_LINE());
    ~RuntimeLogger();
    RuntimeLogger(const RuntimeLogger&) = delete;
    RuntimeLogger& operator=(const RuntimeLogger&) = delete;

private:
    QString m_module;
    QString m_title;
    QString m_location;
    qint64 m_beginMs;
    QElapsedTimer m_timer;
};

#define TERMINAL_LOG_CONCAT_(a, b) a##b
#define TERMINAL_LOG_CONCAT(a, b) TERMINAL_LOG_CONCAT_(a, b)
// Times the rest of the enclosing scope.
#define RUNTIME_LOGGER(module, title)                                                              \
    RuntimeLogger TERMINAL_LOG_CONCAT(terminalRuntimeLogger_, __LINE__)((module), (title), __FILE__, \
                                                                        __PRETTY_FUNCTION__, __LINE__)
