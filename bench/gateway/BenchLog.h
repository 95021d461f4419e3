#pragma once
// The log writer of a benchmark: each benchmark sets the "session" level it
// runs at when it starts, so no benchmark inherits the level of the one
// before it. BENCH_LOG_LEVEL (0-5), when set, is the level of every
// benchmark; otherwise each uses its own default. The label names the level
// actually in effect.
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include "LogThread.h"

namespace benchlog {

inline int levelFor(int defaultLevel)
{
    const char* env = std::getenv("BENCH_LOG_LEVEL");
    return env && *env ? std::atoi(env) : defaultLevel;
}

// Restarts the writer at the level unless it already runs at it. Called
// before a benchmark's threads start: nothing logs meanwhile.
inline void use(int level)
{
    static QTemporaryDir dir;
    static int current = -1;
    CLogThread* log = CLogThread::instance();
    if (log->isStarted() && current == level)
        return;
    log->reset();
    log->startLogThread({{level, QStringLiteral("session")}}, dir.path());
    current = level;
}

inline std::string label()
{
    if (LOG_ENABLED(LogModule::SESSION, LogLevel::Trace))
        return "log Trace";
    if (LOG_ENABLED(LogModule::SESSION, LogLevel::Debug))
        return "log Debug";
    if (LOG_ENABLED(LogModule::SESSION, LogLevel::Info))
        return "log Info";
    if (LOG_ENABLED(LogModule::SESSION, LogLevel::Warn))
        return "log Warn";
    if (LOG_ENABLED(LogModule::SESSION, LogLevel::Error))
        return "log Error";
    return "log off";
}

} // namespace benchlog
