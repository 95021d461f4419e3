#pragma once
// The program from the application object to the end of the process:
// directories, log, lock file, sessions, data centres and UI managers, the
// login dialog, the main window and the event loop, then the shut-down and,
// for exit code 6, a new copy of the program.
#include <QObject>
#include <QString>

#include <functional>

#include "GlobalFilter.h"

class QDialog;
class QLockFile;
class QWidget;

class CUiStartManage : public QObject
{
    Q_OBJECT
public:
    // Exit code of a change of account: the program starts again.
    static constexpr int kExitSwitchAccount = 6;
    // How long the start waits for the worker threads.
    static constexpr int kThreadWaitMs = 30000;
    // How long the logout at shut-down may take on the send thread.
    static constexpr int kLogoutWaitMs = 1000;

    // What tests and the driver replace.
    struct Seams
    {
        QString programDir;  // the executable's directory when empty
        std::function<QDialog*()> loginDialogCreator;   // a CLoginDialog when unset
        std::function<QWidget*()> mainWindowCreator;    // the main window when unset
        // Starts a new copy; QProcess::startDetached when unset.
        std::function<bool(const QString& program)> restartLauncher;
        int threadWaitMs = kThreadWaitMs;
        std::function<void()> beforeThreadWait;  // runs once the workers were started
        int verifyTimeoutMs = 15000;  // of the login dialog's session verification
    };

    // Created on first use with its filter (GUI thread), never destroyed.
    static CUiStartManage* instance();

    void setSeams(const Seams& seams) { m_seams = seams; }
    const Seams& seams() const { return m_seams; }

    // 0: logged in, the main window may be built; -1: the program ends
    // (see startFailed for its exit code).
    int init();
    // The event loop's exit code.
    int startUi();
    // The two halves of the shut-down.
    void safeClose();
    void loginOut();

    // After init returned -1: true when the start failed (exit code 1),
    // false after a cancel or a hand-over to a running copy (exit code 0).
    bool startFailed() const { return m_startFailed; }
    GlobalFilter* filter() { return &m_filter; }

signals:
    void screemLockSignal(bool isScreemLock);

private:
    CUiStartManage();
    // Logout, sessions, centres, lock and instance key: the road of every end.
    void shutDownAll();
    void releaseLock();
    bool waitForWorkers();

    GlobalFilter m_filter;
    Seams m_seams;
    QLockFile* m_lockFile = nullptr;
    bool m_startFailed = false;
    bool m_shutDown = false;
};
