#include "CrashHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <new>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Everything the handlers touch is prepared beforehand: inside a signal
// handler only async-signal-safe calls are allowed (no malloc, no Qt, no stdio).
char g_reportDir[1024] = {0};
std::atomic<bool> g_reporting{false};
int g_quitPipe[2] = {-1, -1};

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

struct Out
{
    int fd;
    void str(const char* s) const
    {
        if (fd >= 0)
            (void)!::write(fd, s, std::strlen(s));
    }
    void num(long long v) const
    {
        char buf[24];
        char* p = buf + sizeof buf;
        *--p = '\0';
        const bool neg = v < 0;
        unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        do {
            *--p = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (neg)
            *--p = '-';
        str(p);
    }
};

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Opens <dir>/crash_<epoch seconds>_<pid>.txt; -1 when no directory is set.
int openReport()
{
    if (!g_reportDir[0])
        return -1;
    char path[1200];
    std::size_t n = 0;
    auto append = [&](const char* s) {
        while (*s && n + 1 < sizeof path)
            path[n++] = *s++;
    };
    auto appendNum = [&](long long v) {
        char buf[24];
        int i = 0;
        do {
            buf[i++] = char('0' + v % 10);
            v /= 10;
        } while (v && i < 23);
        while (i && n + 1 < sizeof path)
            path[n++] = buf[--i];
    };
    append(g_reportDir);
    append("/crash_");
    appendNum(static_cast<long long>(::time(nullptr)));
    append("_");
    appendNum(static_cast<long long>(::getpid()));
    append(".txt");
    path[n] = '\0';
    return ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

void writeReport(const char* reason, int sig)
{
    // One report per crash, even when a second thread faults meanwhile.
    if (g_reporting.exchange(true))
        return;
    const int fd = openReport();
    for (const Out out : {Out{fd}, Out{STDERR_FILENO}}) {
        out.str("Crash: ");
        out.str(reason);
        if (sig) {
            out.str(" (signal ");
            out.num(sig);
            out.str(")");
        }
        out.str("\npid ");
        out.num(::getpid());
        out.str(", thread ");
        out.num(static_cast<long long>(::syscall(SYS_gettid)));
        out.str(", time ");
        out.num(static_cast<long long>(::time(nullptr)));
        out.str("\nBacktrace:\n");
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        if (out.fd >= 0)
            ::backtrace_symbols_fd(frames, count, out.fd);
    }
    if (fd >= 0)
        ::close(fd);
}

void fatalSignalHandler(int sig, siginfo_t*, void*)
{
    writeReport(signalName(sig), sig);
    // Default action and raise again: the process ends by this signal (with
    // a core dump where the system keeps them).
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

[[noreturn]] void terminateHandler()
{
    writeReport("std::terminate (uncaught exception or pure virtual call)", 0);
    // The report is written: let abort end the process without a second one.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void newHandler()
{
    writeReport("allocation failure", 0);
    g_reporting = false; // a caller may catch it and go on: allow a later report
    throw std::bad_alloc();
}

void terminationSignalHandler(int)
{
    if (g_quitPipe[1] >= 0) {
        // The interrupted thread may be about to read errno.
        const int savedErrno = errno;
        const char byte = 1;
        (void)!::write(g_quitPipe[1], &byte, 1);
        errno = savedErrno;
    } else {
        ::_exit(0);
    }
}

// Per-thread alternate stack; freed when the thread ends.
struct AltStack
{
    void* memory = nullptr;
    AltStack()
    {
        const std::size_t size = 64 * 1024;
        memory = std::malloc(size);
        if (!memory)
            return;
        stack_t st;
        st.ss_sp = memory;
        st.ss_size = size;
        st.ss_flags = 0;
        if (::sigaltstack(&st, nullptr) != 0) {
            std::free(memory);
            memory = nullptr;
        }
    }
    ~AltStack()
    {
        if (!memory)
            return;
        stack_t st;
        std::memset(&st, 0, sizeof st);
        st.ss_flags = SS_DISABLE;
        ::sigaltstack(&st, nullptr);
        std::free(memory);
    }
};

} // namespace

void setThreadCrashHandlers()
{
    thread_local AltStack altStack;
    (void)altStack;
    std::set_terminate(terminateHandler);
}

void setProcessCrashHandlers()
{
    // backtrace() loads its unwinder on first use; do that now, not in a
    // handler.
    void* warm[2];
    (void)::backtrace(warm, 2);

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = fatalSignalHandler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kFatalSignals)
        ::sigaction(sig, &sa, nullptr);

    struct sigaction term;
    std::memset(&term, 0, sizeof term);
    term.sa_handler = terminationSignalHandler;
    term.sa_flags = SA_RESTART;
    sigemptyset(&term.sa_mask);
    ::sigaction(SIGINT, &term, nullptr);
    ::sigaction(SIGTERM, &term, nullptr);

    std::set_new_handler(newHandler);
    setThreadCrashHandlers();
}

void setCrashReportDirectory(const QString& dir)
{
    QDir().mkpath(dir);
    const QByteArray path = QFile::encodeName(QDir::cleanPath(dir));
    if (static_cast<std::size_t>(path.size()) >= sizeof g_reportDir)
        return;
    std::memcpy(g_reportDir, path.constData(), path.size());
    g_reportDir[path.size()] = '\0';
}

void installQuitOnTerminationSignals()
{
    if (g_quitPipe[0] >= 0 || !QCoreApplication::instance())
        return;
    if (::pipe2(g_quitPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_quitPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, QCoreApplication::instance(), [] {
        char buf[16];
        while (::read(g_quitPipe[0], buf, sizeof buf) > 0) {
        }
        // exit, not quit: quit does nothing outside the application's own
        // loop, and a modal dialog (the login) runs a loop of its own.
        QCoreApplication::exit(0);
    });
}
