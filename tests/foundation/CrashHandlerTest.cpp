/*
 * Makes forked child processes fail in chosen ways and checks from the parent how each one ended
 * and which report it left. A child installs the process handlers and then names the report
 * directory; worker threads also install their own handlers before they fail. The parent owns the
 * temporary directory and looks into it only after waiting for the child. SIGINT and SIGTERM are
 * the counterpart: they must lead to exit code 0 and no report.
 */
#include "CrashHandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs body in a forked child and returns its wait status.
template <typename F>
int runChild(F body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A body that returns leads to _exit(0), which skips the exit handlers and static
        // destructors copied from the parent. The crash tests notice this, since they require an
        // end by a signal.
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Returns the text of the one report in dir. With none or several the result is empty, so a check
// on the beginning of the text also proves that exactly one was written.
QString onlyReport(const QString& dir)
{
    const QStringList files = QDir(dir).entryList({"crash_*.txt"}, QDir::Files);
    if (files.size() != 1)
        return QString();
    QFile f(QDir(dir).filePath(files.first()));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

TEST(CrashHandler, FatalSignalsWriteAReportAndEndByTheSignal)
{
    struct Case
    {
        int sig;
        const char* name;
        bool onWorkerThread;
    } cases[] = {
        {SIGSEGV, "SIGSEGV", false},
        {SIGFPE, "SIGFPE", true},
        {SIGABRT, "SIGABRT", false},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const int status = runChild([&] {
            setProcessCrashHandlers();
            setCrashReportDirectory(dir.path());
            if (c.onWorkerThread) {
                std::thread([&] {
                    // Must come before raise(), which delivers the signal to the calling thread.
                    setThreadCrashHandlers();
                    ::raise(c.sig);
                }).join();
            } else {
                ::raise(c.sig);
            }
        });
        // WTERMSIG() has a meaning only for a child ended by a signal, so the test stops here
        // otherwise.
        ASSERT_TRUE(WIFSIGNALED(status)) << c.name;
        EXPECT_EQ(WTERMSIG(status), c.sig);
        const QString report = onlyReport(dir.path());
        EXPECT_TRUE(report.startsWith(QStringLiteral("Crash: %1").arg(c.name))) << report.toStdString();
        EXPECT_TRUE(report.contains("Backtrace:"));
    }
}

TEST(CrashHandler, StackOverflowOnAWorkerThreadIsReported)
{
    QTemporaryDir dir;
    const int status = runChild([&] {
        setProcessCrashHandlers();
        setCrashReportDirectory(dir.path());
        std::thread([] {
            setThreadCrashHandlers();
            // Recurse until the stack is gone: only the alternate stack lets
            // the handler run.
            struct R
            {
                static int down(volatile int n)
                {
                    volatile char pad[4096];
                    // The volatile buffer uses up the stack quickly, and reading it after the
                    // recursive call keeps the compiler from turning the recursion into a loop.
                    pad[0] = char(n);
                    return down(n + 1) + pad[0];
                }
            };
            R::down(0);
        }).join();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_TRUE(onlyReport(dir.path()).startsWith("Crash: SIGSEGV"));
}

TEST(CrashHandler, UncaughtExceptionIsReportedOnce)
{
    QTemporaryDir dir;
    const int status = runChild([&] {
        setProcessCrashHandlers();
        setCrashReportDirectory(dir.path());
        std::thread([] {
            setThreadCrashHandlers();
            // An exception that leaves a thread function calls std::terminate(), which ends in
            // SIGABRT. Both could produce a report, but only the one naming std::terminate may
            // appear.
            throw std::runtime_error("boom");
        }).join();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_TRUE(onlyReport(dir.path()).startsWith("Crash: std::terminate"));
}

TEST(CrashHandler, TerminationSignalsAreNotCrashes)
{
    for (int sig : {SIGINT, SIGTERM}) {
        QTemporaryDir dir;
        const int status = runChild([&] {
            setProcessCrashHandlers();
            setCrashReportDirectory(dir.path());
            ::raise(sig);
            ::pause();
        });
        ASSERT_TRUE(WIFEXITED(status)) << sig;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(QDir(dir.path()).entryList({"crash_*"}, QDir::Files).isEmpty());
    }
}

} // namespace
