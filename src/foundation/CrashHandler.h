#pragma once
// Crash reporting. A fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT)
// or std::terminate writes a short text report with a backtrace into the crash
// directory, then the default action runs (the process ends as the signal
// says, so a core dump can still follow). SIGINT and SIGTERM are not crashes:
// they end the program through the normal exit path.

#include <QString>

// Installs the process-wide handlers: fatal signals, std::terminate,
// allocation failure, and an orderly exit on SIGINT/SIGTERM. Call once, first
// thing in main.
void setProcessCrashHandlers();

// Installs what each thread needs of its own: an alternate signal stack, so a
// stack overflow on this thread still produces a report, and the terminate
// handler. The first call of every worker thread's start slot.
void setThreadCrashHandlers();

// Directory of the crash reports ("crash" under the per-user data directory);
// created when missing. Reports are named crash_<epoch seconds>_<pid>.txt
// (no date formatting is safe inside a signal handler).
// Until it is set, reports go to the standard error stream only.
void setCrashReportDirectory(const QString& dir);

// Where SIGINT/SIGTERM are turned into an orderly quit: the handler writes a
// byte to a pipe and the GUI thread quits the event loop (Qt calls are not
// allowed inside a signal handler). Call after the application object exists.
void installQuitOnTerminationSignals();
