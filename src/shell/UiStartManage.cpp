#include "UiStartManage.h"

#include "AppContext.h"
#include "ApplicationUpgrade.h"
#include "BaseConfig.h"
#include "CrashHandler.h"
#include "DataCenterManage.h"
#include "AccountDataCenter.h"
#include "DuvDataCenter.h"
#include "OrderDataCenter.h"
#include "PositionDataCenter.h"
#include "MarketDataCenter.h"
#include "DuvSendSession.h"
#include "DuvSession.h"
#include "KlineFileDownloadServer.h"
#include "LocalDataManage.h"
#include "SoftwareUpdateView.h"
#include "LogModule.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "LoginDialog.h"
#include "LoginPages.h"
#include "ProducMasterSession.h"
#include "SessionInfo.h"
#include "SessionManagement.h"
#include "SingleApplication.h"
#include "ThreadStateRegistry.h"
#include "UIAccountDataManage.h"
#include "UIDataManage.h"
#include "UserLoginInfo.h"
#include "WexoClientMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QLockFile>
#include <QLoggingCategory>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTextCodec>
#include <QThread>

#include <memory>

namespace {
constexpr int kLockWaitMs = 2000;
constexpr int kThreadPollMs = 5;
constexpr int kThreadLogEveryMs = 1000;

void logInfo(const QString& text)
{
    LOG_INFO(LogModule::UI, text);
}
} // namespace

CUiStartManage* CUiStartManage::instance()
{
    static CUiStartManage* manager = new CUiStartManage;
    return manager;
}

CUiStartManage::CUiStartManage()
{
    connect(&m_filter, &GlobalFilter::screemLockSignal, this, &CUiStartManage::screemLockSignal);
}

bool CUiStartManage::waitForWorkers()
{
    CThreadStateRegistry* registry = CThreadStateRegistry::instance();
    QElapsedTimer waited;
    waited.start();
    qint64 nextLog = 0;
    // Blocks the GUI thread on purpose: nothing may run before the workers.
    while (!registry->isAllStarted()) {
        if (waited.elapsed() >= m_seams.threadWaitMs) {
            QStringList missing;
            for (int slot = 0; slot <= CThreadStateRegistry::LastAwaitedSlot; ++slot) {
                if (registry->getState(slot) != CThreadStateRegistry::Started)
                    missing << QString::number(slot);
            }
            LOG_ERROR(LogModule::UI, QStringLiteral("[CUiStartManage] Threads not started after %1 ms, slots: %2")
                                         .arg(m_seams.threadWaitMs)
                                         .arg(missing.join(QLatin1Char(','))));
            return false;
        }
        if (waited.elapsed() >= nextLog) {
            logInfo(QStringLiteral("[CUiStartManage] Some necessary threads have not started yet, temporarily "
                                   "sleeping for five millisecond."));
            nextLog += kThreadLogEveryMs;
        }
        QThread::msleep(kThreadPollMs);
    }
    return true;
}

int CUiStartManage::init()
{
    m_startFailed = false;
    BaseConfig* config = BaseConfig::instance();
    logInfo(QStringLiteral("[CUiStartManage] init App Dir."));
    config->setApplicationDir(m_seams.programDir.isEmpty() ? QCoreApplication::applicationDirPath()
                                                           : m_seams.programDir);

    logInfo(QStringLiteral("[CUiStartManage] init App Data Dir."));
    const QString suffix = config->getApplicationSuffix();
    if (!suffix.isEmpty())
        QCoreApplication::setApplicationName(suffix);
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation);
    const QString dataDir = locations.isEmpty() ? QString() : locations.first();
    QDir().mkpath(dataDir);
    config->setSystemAppDataDir(dataDir);
    setCrashReportDirectory(dataDir + QStringLiteral("/crash"));

    if (auto* app = qobject_cast<SingleApplication*>(QCoreApplication::instance())) {
        if (!app->startInstance()) {
            // A running copy is raised by the entry; this one ends quietly.
            return -1;
        }
    }
    // Only the main window's close (or exit 6) ends the loop.
    if (auto* gui = qobject_cast<QApplication*>(QCoreApplication::instance()))
        gui->setQuitOnLastWindowClosed(false);

    QNetworkProxyFactory::setUseSystemConfiguration(false);
    CThreadStateRegistry::instance();
    CLogThread::instance()->startLogThread(config->getLogModules());
    logInfo(QStringLiteral("[CUiStartManage] init log thread."));
    QLoggingCategory::setFilterRules(QStringLiteral("qt.network.ssl.warning=false"));

    if (!g_appContext)
        g_appContext = new CAppContext;
    g_appContext->setAttributes();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("GBK"));

    logInfo(QStringLiteral("[CUiStartManage] init Lock File."));
    m_lockFile = new QLockFile(config->getLockFilePath());
    g_appContext->m_lockFile = m_lockFile;
    if (!m_lockFile->tryLock(kLockWaitMs)) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[CUiStartManage] Failed to lock file, unable to start program."));
        g_appContext->m_lockFile = nullptr;
        delete m_lockFile;
        m_lockFile = nullptr;
        m_startFailed = true;
        return -1;
    }

    logInfo(QStringLiteral("[CUiStartManage] init values."));
    g_appContext->initValues();
    QFont font;
    // The second family stands in where the first is not installed.
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(12);
    QApplication::setFont(font);
    logInfo(QStringLiteral("[CUiStartManage] current version:%1").arg(QCoreApplication::applicationVersion()));
    logInfo(QStringLiteral("[CUiStartManage] systemAppDataDir by getting=%1").arg(dataDir));

    LocalDataManage* localData = LocalDataManage::instance();
    localData->load();

    // An upgrade offered before login opens this view by itself.
    CApplicationUpgrade* upgrade = CApplicationUpgrade::instance();
    auto* loginUpdateView = new CLoginSoftwareUpdateView;
    connect(upgrade, &CApplicationUpgrade::applicationUpdateInfoSignal, loginUpdateView,
            &CLoginSoftwareUpdateView::initLoginUpdateInfo, Qt::QueuedConnection);
    // The view goes once the login is decided; an offer arriving later must
    // not leave the worker holding it (state 1), or later checks stay silent.
    const auto dropLoginUpdateView = [upgrade, loginUpdateView] {
        emit upgrade->cancelUpdateSignal();
        delete loginUpdateView;
    };

    // The centres' manager registers the store's seams with the sessions:
    // it must exist before they start.
    CSessionManagement* sessions = CSessionManagement::getInstance();
    CDataCenterManage* centres = CDataCenterManage::instance();
    CUIDataManage* uiData = CUIDataManage::instance();

    logInfo(QStringLiteral("[CUiStartManage] start Session."));
    sessions->startUp();
    logInfo(QStringLiteral("[CUiStartManage] start Data Center."));
    centres->startUp();
    logInfo(QStringLiteral("[CUiStartManage] start UI Data."));
    uiData->start(centres);
    localData->loadFutureListAndOptionInfo();

    if (m_seams.beforeThreadWait)
        m_seams.beforeThreadWait();
    if (!waitForWorkers()) {
        dropLoginUpdateView();
        shutDownAll();
        m_startFailed = true;
        return -1;
    }
    sessions->connectCustomerCenter();
    emit upgrade->checkApplicationUpdateStatusSignal();

    logInfo(QStringLiteral("[CUiStartManage] init CLoginDialog."));
    QDialog* dialog = nullptr;
    if (m_seams.loginDialogCreator) {
        dialog = m_seams.loginDialogCreator();
    } else {
        CLoginDialog::Links links;
        links.verifyTimeoutMs = m_seams.verifyTimeoutMs;
        dialog = new CLoginDialog(links);
    }
    g_appContext->m_loginDialog = dialog;
    const int result = dialog->exec();
    if (result == QDialog::Accepted) {
        STLoginInfo info;
        CSessionInfo::instance()->getLoginInfo(info);
        dialog->close();
        delete dialog;
        g_appContext->m_loginDialog = nullptr;
        dropLoginUpdateView();
        if (CProducMasterSession* pms = sessions->getProducMasterSession())
            emit pms->inConnectnnsSignal();
        if (CKlineFileDownloadServer* kline = sessions->getKlineFileDownloadServer())
            emit kline->inServerAllowedToDownload();
        uiData->getUIAccountDataManage()->queryAccountInfo(info.clientId, false);
        logInfo(QStringLiteral("[CUiStartManage] init BaseConfig."));
        // The server may answer the id in its own letter case: the user's
        // directory is named as the dialog saved it.
        const QString userId = userIdOf(info.clientId);
        if (CUserLoginInfo::isValidClientId(userId)) {
            config->setUserId(userId);
        } else {
            // Logged in, but the id may not name a directory: no user folder.
            LOG_ERROR(LogModule::UI, QStringLiteral("[CUiStartManage] Client id names no user directory: %1")
                                         .arg(info.clientId));
        }
        CLoginDataManager* store = CLoginDataManager::instance();
        store->setLoginInfo(info);
        emit store->updataViewParamSignal(0);
        return 0;
    }
    logInfo(QStringLiteral("[CUiStartManage] Close the login window."));
    dialog->close();
    delete dialog;
    g_appContext->m_loginDialog = nullptr;
    dropLoginUpdateView();
    shutDownAll();
    return -1;
}

int CUiStartManage::startUi()
{
    logInfo(QStringLiteral("[CUiStartManage] start Trader terminal."));
    QWidget* window = m_seams.mainWindowCreator
                          ? m_seams.mainWindowCreator()
                          : new WexoClientMainWindow(WexoClientMainWindow::Links::processWide(&m_filter));
    if (auto* mainWindow = qobject_cast<WexoClientMainWindow*>(window))
        connect(this, &CUiStartManage::screemLockSignal, mainWindow, &WexoClientMainWindow::screemLockSlot);
    g_appContext->m_mainWindow = window;
    CApplicationUpgrade::setMainWindowExists(true);
    QMetaObject::invokeMethod(window, "maximizeToScreen");
    qApp->installEventFilter(&m_filter);

    const int code = QApplication::exec();

    qApp->removeEventFilter(&m_filter);
    CApplicationUpgrade::setMainWindowExists(false);
    delete g_appContext->m_mainWindow;
    g_appContext->m_mainWindow = nullptr;
    // Windows the main window did not own end with it.
    QApplication::closeAllWindows();
    shutDownAll();
    if (code == kExitSwitchAccount) {
        logInfo(QStringLiteral("[CUiStartManage] Switch account. Restart program right now."));
        const QString program = QCoreApplication::applicationFilePath();
        if (m_seams.restartLauncher)
            m_seams.restartLauncher(program);
        else
            QProcess::startDetached(program, {});
    }
    logInfo(QStringLiteral("[CUiStartManage] Application exit close: result(%1)").arg(code));
    return code;
}

void CUiStartManage::shutDownAll()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // The logout first: the sessions' shut-down stops the gateway link.
    loginOut();
    safeClose();
    // The upgrade worker's thread ends within 5 s.
    CApplicationUpgrade::shutdownInstance();
    releaseLock();
}

void CUiStartManage::safeClose()
{
    logInfo(QStringLiteral("[CUiStartManage] shut Down Session."));
    CDataCenterManage* centres = CDataCenterManage::instance();
    // The market centre's thread calls into the quote feed directly (its
    // subscriptions), and the feed is deleted on its own thread as the
    // sessions shut down: that thread ends first, or a late call writes into
    // freed memory (the premium line polls until the window goes).
    if (MarketDataCenter* c = centres->getMarketDataCenter())
        c->shutDown();
    CSessionManagement::getInstance()->shutDown();
    logInfo(QStringLiteral("[CUiStartManage] shut Down Data Center."));
    if (CDuvDataCenter* c = centres->getDuvDataCenter())
        c->shutDown();
    if (CAccountDataCenter* c = centres->getAccountDataCenter())
        c->shutDown();
    if (COrderDataCenter* c = centres->getOrderDataCenter())
        c->shutDown();
    if (CPositionDataCenter* c = centres->getPositionDataCenter())
        c->shutDown();
    logInfo(QStringLiteral("[CUiStartManage] shut Down UI Data."));
}

void CUiStartManage::loginOut()
{
    STLoginInfo info;
    CDuvSession* duv = CSessionManagement::getInstance()->getDuvSession();
    CDuvSendSession* send = duv ? duv->getDuvSendSession() : nullptr;
    if (!CSessionInfo::instance()->getLoginInfo(info) || !info.result) {
        // An exit from the dialog, or after the server ended the session:
        // nothing to log out.
        logInfo(QStringLiteral("[CUiStartManage] No session to log out"));
        return;
    }
    if (!send) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[CUiStartManage] No logout signal sent"));
        return;
    }
    const QString clientId = info.clientId;
    const QString sessionId = info.sessionId;
    if (send->thread() == QThread::currentThread()) {
        send->inLogoutSlot(clientId, sessionId);
        return;
    }
    // Packed and written on the send thread, like every other frame; the
    // semaphore outlives a call that comes too late.
    auto done = std::make_shared<QSemaphore>();
    QPointer<CDuvSendSession> target(send);
    QMetaObject::invokeMethod(
        send,
        [target, clientId, sessionId, done] {
            if (target)
                target->inLogoutSlot(clientId, sessionId);
            done->release();
        },
        Qt::QueuedConnection);
    if (!done->tryAcquire(1, kLogoutWaitMs))
        LOG_ERROR(LogModule::UI, QStringLiteral("[CUiStartManage] Logout not sent within %1 ms").arg(kLogoutWaitMs));
}

void CUiStartManage::releaseLock()
{
    if (m_lockFile) {
        if (m_lockFile->isLocked())
            m_lockFile->unlock();
        if (g_appContext)
            g_appContext->m_lockFile = nullptr;
        delete m_lockFile;
        m_lockFile = nullptr;
    }
    // A new copy started from here must not find this one on the key.
    if (auto* app = qobject_cast<SingleApplication*>(QCoreApplication::instance()))
        app->releaseInstance();
}
