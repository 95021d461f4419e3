// Process entry. Until the start sequence of the UI bridge exists this runs
// what the foundation provides: crash handlers, one running copy, the
// directories, the log writer, the lock file and the application context,
// then an empty main window.

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QMainWindow>
#include <QStandardPaths>

#include "AppContext.h"
#include "BaseConfig.h"
#include "CrashHandler.h"
#include "LogModule.h"
#include "LogThread.h"
#include "SessionManagement.h"
#include "TVCommunicate.h"
#include "SingleApplication.h"

namespace {
// Exit code when another start holds the lock file.
constexpr int kExitLockFailed = 1;
// How long to wait for a lock held by a copy that is just ending.
constexpr int kLockWaitMs = 2000;
} // namespace

int main(int argc, char** argv)
{
    setProcessCrashHandlers();
    // The embedded web pages share OpenGL contexts; must precede the
    // application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    CSingleApplication app(argc, argv);
    installQuitOnTerminationSignals();

    BaseConfig* config = BaseConfig::instance();
    LOG_INFO(LogModule::UI, QStringLiteral("[CUiStartManage] init App Dir."));
    config->setApplicationDir(QCoreApplication::applicationDirPath());

    LOG_INFO(LogModule::UI, QStringLiteral("[CUiStartManage] init App Data Dir."));
    // The edition names the per-user data directory and the instance key.
    const QString suffix = config->getApplicationSuffix();
    if (!suffix.isEmpty())
        QCoreApplication::setApplicationName(suffix);

    if (!app.startInstance()) {
        // Another copy runs: bring it to the front and end quietly.
        app.sendMessage(QString::fromLatin1(CSingleApplication::kRunningMessage));
        return 0;
    }

    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation);
    const QString dataDir = locations.isEmpty() ? QString() : locations.first();
    QDir().mkpath(dataDir);
    config->setSystemAppDataDir(dataDir);
    setCrashReportDirectory(dataDir + QStringLiteral("/crash"));

    CLogThread* log = CLogThread::instance();
    log->startLogThread(config->getLogModules());
    LOG_INFO(LogModule::UI, QStringLiteral("[CUiStartManage] init log thread."));

    g_appContext = new CAppContext;
    g_appContext->setAttributes();

    LOG_INFO(LogModule::UI, QStringLiteral("[CUiStartManage] init Lock File."));
    // Released by its destructor at every exit below.
    QLockFile lockFile(config->getLockFilePath());
    g_appContext->m_lockFile = &lockFile;
    if (!lockFile.tryLock(kLockWaitMs)) {
        g_appContext->m_lockFile = nullptr;
        LOG_ERROR(LogModule::UI, QStringLiteral("[CUiStartManage] Failed to lock file, unable to start program."));
        log->stopLogThread();
        return kExitLockFailed;
    }

    // The session manager makes a chart server on every connect of the
    // back-end services; it lives in a library above the manager.
    TVCommunicate::registerMetaTypes();
    CSessionManagement::setChartBridgeFactory(
        [] { return new TVCommunicate(CSessionManagement::getInstance()); });

    LOG_INFO(LogModule::UI, QStringLiteral("[CUiStartManage] init values."));
    g_appContext->initValues();
    LOG_INFO(LogModule::UI, QStringLiteral("[CUiStartManage] current version:%1").arg(QCoreApplication::applicationVersion()));
    LOG_INFO(LogModule::UI, QStringLiteral("[CUiStartManage] systemAppDataDir by getting=%1").arg(dataDir));

    int code = 0;
    {
        QMainWindow window;
        window.setWindowTitle(suffix);
        g_appContext->m_mainWindow = &window;
        window.show();
        LOG_INFO(LogModule::UI, QStringLiteral("[CUiStartManage] start Trader terminal."));
        code = app.exec();
        g_appContext->m_mainWindow = nullptr;
    }

    lockFile.unlock();
    g_appContext->m_lockFile = nullptr;
    LOG_INFO(LogModule::UI, QStringLiteral("[CUiStartManage] exit, code %1").arg(code));
    log->stopLogThread();
    return code;
}
