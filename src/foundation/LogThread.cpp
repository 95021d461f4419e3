#include "LogThread.h"
#include "LogPeerText.h"

#include "BaseConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <limits>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

long currentThreadId()
{
    // Asked of the kernel once per thread: a thread keeps its id.
    thread_local const long id = static_cast<long>(::syscall(SYS_gettid));
    return id;
}

// Bumped when the clock is replaced or the writer reset, so no thread keeps
// a stamp made under the old clock.
std::atomic<unsigned> g_stampGeneration{1};

// "yyyyMMdd hh:mm:ss " of the local time, and its day. The local time is
// asked once per second per thread (asking it per line re-reads the time
// zone each time); within a second only the UTC clock is read.
struct SecondStamp
{
    qint64 second = std::numeric_limits<qint64>::min();
    unsigned generation = 0;
    QDate day;
    char text[32] = {};
};

void formatStamp(const QDateTime& local, SecondStamp& out)
{
    const QDate d = local.date();
    const QTime t = local.time();
    std::snprintf(out.text, sizeof out.text, "%04d%02d%02d %02d:%02d:%02d ", d.year(), d.month(), d.day(),
                  t.hour(), t.minute(), t.second());
    out.day = d;
}

const SecondStamp& systemStamp()
{
    thread_local SecondStamp stamp;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const unsigned generation = g_stampGeneration.load(std::memory_order_acquire);
    if (second != stamp.second || generation != stamp.generation) {
        formatStamp(QDateTime::fromSecsSinceEpoch(second), stamp);
        stamp.second = second;
        stamp.generation = generation;
    }
    return stamp;
}

const char* baseName(const char* path)
{
    // Cut after the last separator of either kind, so paths from any build
    // machine give the bare file name.
    const char* out = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\')
            out = p + 1;
    }
    return out;
}

// "void Ns::CClass::method(int) const" -> "Ns::CClass::method": the log wants
// the function qualified with its class and nothing else.
QString qualifiedFunction(const char* prettyIn)
{
    // clang names an anonymous namespace "(anonymous namespace)", GCC
    // "{anonymous}": one spelling, and its parenthesis is not the parameter
    // list's.
    static const char kClangAnonymous[] = "(anonymous namespace)";
    std::string spelled;
    const char* pretty = prettyIn;
    if (std::strstr(prettyIn, kClangAnonymous)) {
        spelled = prettyIn;
        for (size_t at; (at = spelled.find(kClangAnonymous)) != std::string::npos;)
            spelled.replace(at, sizeof kClangAnonymous - 1, "{anonymous}");
        pretty = spelled.c_str();
    }
    const char* open = std::strchr(pretty, '(');
    const char* end = open ? open : pretty + std::strlen(pretty);
    const char* begin = pretty;
    int depth = 0;
    for (const char* p = pretty; p < end; ++p) {
        if (*p == '<')
            ++depth;
        else if (*p == '>')
            --depth;
        else if (*p == ' ' && depth == 0)
            begin = p + 1;
    }
    return QString::fromUtf8(begin, int(end - begin));
}

// The level's word, so an operator can find the errors in a file.
QLatin1String levelName(int level)
{
    switch (level) {
    case LogLevel::Error: return QLatin1String("ERROR");
    case LogLevel::Warn: return QLatin1String("WARN");
    case LogLevel::Info: return QLatin1String("INFO");
    case LogLevel::Debug: return QLatin1String("DEBUG");
    case LogLevel::Trace: return QLatin1String("TRACE");
    default: return QLatin1String("LOG");
    }
}

} // namespace

QString logPeerText(const QString& text, int maxChars)
{
    QString out;
    const int shown = qMin<qsizetype>(text.size(), qMax(0, maxChars));
    out.reserve(shown + 16);
    for (int i = 0; i < shown; ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f)
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else if (!c.isPrint() || c.isSurrogate() || c.category() == QChar::Separator_Line
                 || c.category() == QChar::Separator_Paragraph)
            // Line and paragraph separators, direction marks, lone halves.
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (shown < text.size())
        out += QStringLiteral("...(+%1)").arg(text.size() - shown);
    return out;
}

QString logLocation(const char* file, const char* function, int line)
{
    return QStringLiteral("%1 %2 %3 ")
        .arg(QString::fromUtf8(baseName(file)), qualifiedFunction(function))
        .arg(line);
}

CLogThread* CLogThread::instance()
{
    // Never destroyed: lines may be written from any thread until the end.
    static CLogThread* writer = new CLogThread;
    return writer;
}

CLogThread::CLogThread() = default;

CLogThread::~CLogThread()
{
    stopLogThread();
}

QString CLogThread::logFilePath(const QString& logDir, const QDate& day, const QString& module)
{
    return logDir + QLatin1Char('/') + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('/') + module
           + QStringLiteral(".log");
}

void CLogThread::startLogThread(const LogModuleList& modules)
{
    startLogThread(modules, BaseConfig::instance()->getLogPath());
}

void CLogThread::startLogThread(const LogModuleList& modules, const QString& logDir)
{
    // Read before taking the writer's lock: BaseConfig may log.
    const QString dir = logDir.isEmpty() ? BaseConfig::instance()->getLogPath() : logDir;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_started.load(std::memory_order_relaxed))
        return;
    m_logDir = dir;
    m_modules.clear();
    for (const auto& m : modules) {
        ModuleFile f;
        f.name = m.second;
        f.level = qBound(0, m.first, 5);
        m_modules.push_back(std::move(f));
    }
    removeOldDirectories();

    m_stopping = false;
    m_thread = QThread::create([this] { run(); });
    m_thread->setObjectName(QStringLiteral("Log Thread"));
    m_started.store(true, std::memory_order_release);
    m_thread->start();
}

int CLogThread::levelOf(QAnyStringView module) const
{
    for (const auto& m : m_modules) {
        if (QAnyStringView(m.name) == module)
            return m.level;
    }
    return -1;
}

bool CLogThread::isEnabled(QAnyStringView module, int level) const
{
    if (!m_started.load(std::memory_order_acquire))
        return true;
    const int configured = levelOf(module);
    return configured >= 0 && level <= configured;
}

namespace {

// A message goes on its own line whatever it holds: a line break at its end
// is dropped and one inside becomes a blank, so every line of a file starts
// with its stamp and level.
void appendOneLine(QString& line, const QString& message)
{
    qsizetype end = message.size();
    while (end > 0 && (message[end - 1] == QLatin1Char('\n') || message[end - 1] == QLatin1Char('\r')))
        --end;
    const qsizetype from = line.size();
    line += QStringView(message).left(end);
    for (qsizetype i = from; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\n') || line[i] == QLatin1Char('\r'))
            line[i] = QLatin1Char(' ');
    }
}

} // namespace

void CLogThread::writeLog(const QString& module, int level, const QString& location, const QString& message)
{
    if (!isEnabled(module, level))
        return;
    SecondStamp given;
    const SecondStamp* stamp = &given;
    if (m_hasClock.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        formatStamp(m_clock ? m_clock() : QDateTime::currentDateTime(), given);
    } else {
        stamp = &systemStamp();
    }
    const QDate d = stamp->day;
    QString line = QString::fromLatin1(stamp->text);
    line += QString::number(currentThreadId());
    line += QLatin1Char(' ');
    // After the thread id, before the location: the rest of the line keeps
    // its shape.
    line += levelName(level);
    line += QLatin1Char(' ');
    line += location;
    appendOneLine(line, message);
    line += QLatin1Char('\n');

    std::lock_guard<std::mutex> lock(m_mutex);
    // After the writer has stopped (the last lines of an exit) nothing would
    // ever take a line off the queue.
    if (m_stopped)
        return;
    if (!m_started.load(std::memory_order_relaxed) && m_queue.size() >= kMaxPendingBeforeStart)
        m_queue.pop_front();
    m_queue.push_back(Entry{module, level, d, std::move(line)});
    m_wake.notify_one();
}

void CLogThread::setClock(std::function<QDateTime()> clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock = std::move(clock);
    m_hasClock.store(static_cast<bool>(m_clock), std::memory_order_release);
    g_stampGeneration.fetch_add(1, std::memory_order_acq_rel);
}

bool CLogThread::flush(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_started.load(std::memory_order_relaxed) || !m_thread)
        return m_queue.empty();
    return m_drained.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return m_queue.empty() && !m_busy; });
}

void CLogThread::stopLogThread()
{
    QThread* thread = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread)
            return;
        m_stopping = true;
        thread = m_thread;
        m_wake.notify_one();
    }
    thread->wait();
    delete thread;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_thread = nullptr;
    m_stopped = true;
    for (auto& m : m_modules)
        m.file.reset();
}

void CLogThread::reset()
{
    stopLogThread();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
    m_stopping = false;
    m_stopped = false;
    m_busy = false;
    m_started.store(false, std::memory_order_release);
    m_clock = nullptr;
    m_hasClock.store(false, std::memory_order_release);
    g_stampGeneration.fetch_add(1, std::memory_order_acq_rel);
    m_logDir.clear();
}

void CLogThread::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        std::deque<Entry> batch;
        batch.swap(m_queue);
        m_busy = true;
        lock.unlock();
        for (const Entry& e : batch)
            writeEntry(e);
        for (auto& m : m_modules) {
            if (m.file)
                m.file->flush();
        }
        lock.lock();
        m_busy = false;
        if (m_queue.empty())
            m_drained.notify_all();
        if (m_stopping && m_queue.empty())
            return;
    }
}

void CLogThread::writeEntry(const Entry& e)
{
    ModuleFile* target = nullptr;
    for (auto& m : m_modules) {
        if (m.name == e.module) {
            target = &m;
            break;
        }
    }
    // No level configured for the module, or the line is above it: dropped.
    if (!target || e.level > target->level)
        return;
    // Started before the data directory was known: there is nowhere safe to
    // write (an empty directory would put the days at the file-system root).
    if (m_logDir.isEmpty())
        return;
    if (!target->file || target->day != e.day) {
        // A new day (or the first line) opens the file of that day.
        target->file.reset();
        const QString path = logFilePath(m_logDir, e.day, target->name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return;
        target->file = std::move(file);
        target->day = e.day;
    }
    target->file->write(e.line.toUtf8());
}

void CLogThread::removeOldDirectories()
{
    if (m_logDir.isEmpty())
        return;
    const QDate today = m_clock ? m_clock().date() : QDate::currentDate();
    const QDate oldestKept = today.addDays(-kKeepDays);
    QDir dir(m_logDir);
    const QStringList days = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : days) {
        const QDate d = QDate::fromString(name, QStringLiteral("yyyyMMdd"));
        // Only dated directories are ours to remove.
        if (d.isValid() && name.size() == 8 && d < oldestKept)
            QDir(dir.filePath(name)).removeRecursively();
    }
}

RuntimeLogger::RuntimeLogger(const QString& module, const QString& title, const char* file, const char* function,
                             int line)
    : m_module(module)
    , m_title(title)
    , m_location(logLocation(file, function, line))
    , m_beginMs(QDateTime::currentMSecsSinceEpoch())
{
    m_timer.start();
    if (CLogThread* log = CLogThread::instance(); log && log->isEnabled(m_module, LogLevel::Debug)) {
        log->writeLog(m_module, LogLevel::Debug, m_location,
                      QStringLiteral("[RuntimeLogger] %1 begin, time:%2").arg(m_title, QString::number(m_beginMs)));
    }
}

RuntimeLogger::~RuntimeLogger()
{
    if (CLogThread* log = CLogThread::instance(); log && log->isEnabled(m_module, LogLevel::Debug)) {
        log->writeLog(m_module, LogLevel::Debug, m_location,
                      QStringLiteral("[RuntimeLogger] %1 end, time:%2, cost time:%3 ms")
                          .arg(m_title, QString::number(QDateTime::currentMSecsSinceEpoch()),
                               QString::number(m_timer.elapsed())));
    }
}
