/*
 * Asks a server for an upgrade offer, downloads the offered package, verifies its signature and
 * keeps a record that lets the installer be launched. The upgrade object lives on its own worker
 * thread: callers emit its signals, the slots run there in turn, and results go back as signals. A
 * run goes from check reply to stored offer, package download, signature download, commit under
 * the final name and entry in the set of verified paths. That set and the main-window flag are
 * shared between threads, by mutex and atomic.
 */
#include "ApplicationUpgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QThread>

#include <atomic>

#include "BaseConfig.h"
#include "CrashHandler.h"
#include "LogThread.h"
#include "SessionInfo.h"
#include "UpgradeRules.h"

namespace {

// Atomic because afterLogin reads it on the worker thread while it is set from outside.
std::atomic<bool> g_mainWindowExists{false};
CApplicationUpgrade* g_instance = nullptr;

QMutex& verifiedMutex()
{
    static QMutex mutex;
    return mutex;
}

// Canonical paths of the packages whose signature passed in this process. The set lives in memory,
// so a file left by an earlier run has to be downloaded and checked again before it can be
// launched. Access it under verifiedMutex.
QSet<QString>& verifiedPaths()
{
    static QSet<QString> paths;
    return paths;
}

// A signature is 64 bytes; anything longer is not one.
constexpr qint64 kSignatureBytes = 64;

} // namespace

// Copies the plain values once, but leaves the skipped version and the login state as functions.
// Those two can change after the object is built, so they are read anew when a check reply is
// handled, on the worker thread.
UpgradeSettings UpgradeSettings::fromConfig()
{
    BaseConfig* config = BaseConfig::instance();
    UpgradeSettings s;
    s.upgradeUrl = config->getUpgradeUrl();
    s.version = config->getVersion();
    s.applicationSuffix = config->getApplicationSuffix();
    s.packageDir = config->getUpgradePackagePath();
    s.publicKeyPath = config->getUpgradePublicKeyPath();
    s.appDataDir = config->getSystemAppDataDir();
    s.uncheckVersion = [] { return BaseConfig::instance()->getUncheckVersion(); };
    s.afterLogin = [] {
        STLoginInfo info;
        return CSessionInfo::instance()->getLoginInfo(info) && info.result && CApplicationUpgrade::mainWindowExists();
    };
    return s;
}

// The first call also starts the worker thread, through the constructor.
CApplicationUpgrade* CApplicationUpgrade::instance()
{
    if (!g_instance)
        g_instance = new CApplicationUpgrade(UpgradeSettings::fromConfig());
    return g_instance;
}

// Stops the thread but keeps the object, so a pointer obtained earlier stays valid.
void CApplicationUpgrade::shutdownInstance()
{
    if (g_instance)
        g_instance->shutdown();
}

void CApplicationUpgrade::setMainWindowExists(bool exists) { g_mainWindowExists = exists; }
bool CApplicationUpgrade::mainWindowExists() { return g_mainWindowExists; }

// The canonical path is empty for a file that does not exist, so a package deleted since its check
// counts as not verified.
bool CApplicationUpgrade::isVerifiedPackage(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    QMutexLocker lock(&verifiedMutex());
    return !canonical.isEmpty() && verifiedPaths().contains(canonical);
}

CApplicationUpgrade::CApplicationUpgrade(UpgradeSettings settings) : m_settings(std::move(settings))
{
    qRegisterMetaType<QJsonObject>("QJsonObject");
    m_workerThread = new QThread;
    m_workerThread->setObjectName(QStringLiteral("CApplicationUpgrade"));
    // The object belongs to the worker by the time this fires, so ApplicationUpgradeRun runs
    // there, before the event loop delivers any queued request. The slots therefore find the
    // network manager already made.
    connect(m_workerThread, &QThread::started, this, &CApplicationUpgrade::ApplicationUpgradeRun);
    // Connected here rather than on the thread: a request sent before the
    // thread runs then waits in its queue instead of being lost.
    connect(this, &CApplicationUpgrade::checkApplicationUpdateStatusSignal, this,
            &CApplicationUpgrade::checkApplicationUpdateStatusSlot);
    connect(this, &CApplicationUpgrade::applicationUpdateSignal, this, &CApplicationUpgrade::applicationUpdateSlot);
    connect(this, &CApplicationUpgrade::cancelUpdateSignal, this, &CApplicationUpgrade::cancelUpdateSlot);
    // From here on a signal emitted on another thread is queued to the worker. This is why the
    // slots use m_status, the replies and the package without a lock.
    moveToThread(m_workerThread);
    m_workerThread->start(QThread::InheritPriority);
}

CApplicationUpgrade::~CApplicationUpgrade()
{
    shutdown();
    delete m_workerThread;
    if (g_instance == this)
        g_instance = nullptr;
}

// Call it from a thread other than the worker, which cannot wait for itself. The stop is queued
// behind requests already sent, and the wait is bounded at 5000 ms. A second call returns at once.
void CApplicationUpgrade::shutdown()
{
    if (m_stopped)
        return;
    m_stopped = true;
    if (!m_workerThread->isRunning())
        return;
    QMetaObject::invokeMethod(this, &CApplicationUpgrade::stopOnThread, Qt::QueuedConnection);
    if (!m_workerThread->wait(5000))
        LOG_ERROR(LogModule::UI, QStringLiteral("[CApplicationUpgrade] worker thread did not end in time"));
}

// The order matters: replies are aborted while their manager still exists, the manager is deleted
// on the thread that made it, and the loop is told to quit last.
void CApplicationUpgrade::stopOnThread()
{
    cancelUpdateSlot();
    delete m_networkManager;
    m_networkManager = nullptr;
    QThread::currentThread()->quit();
}

void CApplicationUpgrade::ApplicationUpgradeRun()
{
    setThreadCrashHandlers();
    m_networkManager = new QNetworkAccessManager(this);
    m_version = m_settings.version;
    m_upgradeUrl = m_settings.upgradeUrl;
}

QNetworkRequest CApplicationUpgrade::makeRequest(const QString& url) const
{
    // Braces are needed: with parentheses this line would declare a function.
    QNetworkRequest request{QUrl(url)};
    // Never from https down to http, and not to another scheme.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    return request;
}

// m_status is 0 when idle, 1 when an offer waits for applicationUpdateSlot and 2 while a package
// is downloaded and verified. In states 1 and 2 a check request is ignored; cancelUpdateSlot leads
// back to 0. The manager is null after stopOnThread.
void CApplicationUpgrade::checkApplicationUpdateStatusSlot()
{
    // One check at a time: a second request joins the pending reply.
    if (m_status != 0 || m_checkReply || !m_networkManager)
        return;
    sendHttpRequest(m_upgradeUrl, upgrade::checkRequestBody(m_settings.applicationSuffix, m_version));
}

void CApplicationUpgrade::sendHttpRequest(const QString& url, const QByteArray& body)
{
    LOG_DEBUG(LogModule::UI,
              QStringLiteral("[CApplicationUpgrade] update url=%1,requestdata=%2,appRealPath=%3,appRealName=%4,"
                             "baseConfigAppDataDir=%5,baseConfigAppName=%6")
                  .arg(url, QString::fromUtf8(body), QCoreApplication::applicationFilePath(),
                       QCoreApplication::applicationName(), m_settings.appDataDir, m_settings.applicationSuffix));
    if (!upgrade::isWebUrl(url)) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[CApplicationUpgrade] Failed to update data"));
        emit errorSingal(tr("Failed to update data"));
        return;
    }
    QNetworkRequest request = makeRequest(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    m_checkReply = m_networkManager->post(request, body);
    connect(m_checkReply, &QNetworkReply::finished, this, &CApplicationUpgrade::downloadUpdateCongFinishedSlot,
            Qt::UniqueConnection);
    connect(m_checkReply, &QNetworkReply::errorOccurred, this, &CApplicationUpgrade::errorSlot, Qt::UniqueConnection);
}

// Serves the check and the package download. It reports an empty text; the finished handler, which
// normally follows, reports the worded error and cleans up.
void CApplicationUpgrade::errorSlot(QNetworkReply::NetworkError code)
{
    LOG_ERROR(LogModule::UI, QStringLiteral("[CApplicationUpgrade] update errcode=%1").arg(int(code)));
    m_status = 0;
    emit errorSingal(QString());
}

void CApplicationUpgrade::downloadUpdateCongFinishedSlot()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply != m_checkReply) {
        if (reply)
            reply->deleteLater();
        LOG_ERROR(LogModule::UI, QStringLiteral("[CApplicationUpgrade] Failed to update data"));
        emit errorSingal(tr("Failed to update data"));
        return;
    }
    // Cleared before any of the exits below, so that a new check can be sent whatever the outcome.
    // The reply is deleted later because this slot runs inside its own signal.
    m_checkReply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        const int code = int(reply->error());
        LOG_ERROR(LogModule::UI, QStringLiteral("[CApplicationUpgrade] Failed to update data, errcode:%1").arg(code));
        emit errorSingal(tr("Failed to update data, errcode:%1").arg(code));
        return;
    }
    if (m_version.isEmpty()) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[CApplicationUpgrade] Failed to obtain the current version"));
        emit errorSingal(tr("Failed to obtain the current version"));
        return;
    }
    const QByteArray body = reply->readAll();
    LOG_DEBUG(LogModule::UI, QStringLiteral("[CApplicationUpgrade] reply=%1").arg(QString::fromUtf8(body)));
    const upgrade::CheckReply decoded = upgrade::decodeCheckReply(body);
    if (!decoded.valid) {
        // Silence would leave the views waiting for ever.
        LOG_ERROR(LogModule::UI, QStringLiteral("[CApplicationUpgrade] Failed to update data"));
        emit errorSingal(tr("Failed to update data"));
        return;
    }
    if (!decoded.hasOffer) {
        emit softwareUpdateInfoSignal(false, decoded.root);
        return;
    }
    m_updateInfo = decoded.offer;
    const int upgradeKind = m_updateInfo.value(QStringLiteral("upgrade")).toInt(0);
    const QString remoteVersion = m_updateInfo.value(QStringLiteral("upgradeVersion")).toString();
    // After login the result is reported either way, and any kind other than 0 keeps the offer.
    // Before login the stricter rule below applies, which is also the case when afterLogin is
    // unset.
    if (m_settings.afterLogin && m_settings.afterLogin()) {
        LOG_INFO(LogModule::UI, QStringLiteral("[CApplicationUpgrade] needUpgrade=%1").arg(upgradeKind));
        m_status = upgradeKind != 0 ? 1 : 0;
        emit softwareUpdateInfoSignal(upgradeKind != 0, m_updateInfo);
        return;
    }
    const QString skipped = m_settings.uncheckVersion ? m_settings.uncheckVersion() : QString();
    LOG_INFO(LogModule::UI, QStringLiteral("[CApplicationUpgrade] needUpgrade=%1,uncheckVer=%2,remoteVer=%3")
                                .arg(upgradeKind)
                                .arg(skipped, remoteVersion));
    // Kind 2 respects the skipped version and kind 3 overrides it. With 1.2.0 both skipped and
    // offered, kind 2 fails the comparison and the offer is not announced, while kind 3 is. Kind 1
    // is not announced here at all, though it is after login.
    if ((upgradeKind == 2 && skipped != remoteVersion) || upgradeKind == 3) {
        m_status = 1;
        emit applicationUpdateInfoSignal(m_updateInfo);
    } else {
        m_status = 0;
    }
}

// Needs the offer stored by a check. Any failure to prepare the file sets the state back to 0, so
// another attempt starts with a new check.
void CApplicationUpgrade::applicationUpdateSlot()
{
    if (m_status != 1 || !m_networkManager) {
        emit errorSingal(tr("No update guide"));
        return;
    }
    const QString updatePath = m_updateInfo.value(QStringLiteral("updatePath")).toString();
    const QString name = upgrade::packageFileName(updatePath);
    if (!name.isEmpty() && QDir().mkpath(m_settings.packageDir)) {
        m_packagePath = QDir(m_settings.packageDir).absoluteFilePath(name);
        // QSaveFile writes to a temporary file and renames it on commit. The final name thus
        // appears after the signature has passed, and an older package of that name stays
        // untouched until then.
        m_package = std::make_unique<QSaveFile>(m_packagePath);
        if (!m_package->open(QIODevice::WriteOnly))
            m_package.reset();
    }
    // Null here covers three cases: no usable file name, a folder that could not be made, and a
    // file that could not be opened.
    if (!m_package) {
        m_status = 0;
        LOG_ERROR(LogModule::UI, QStringLiteral("[CApplicationUpgrade] Failed to save update file"));
        emit errorSingal(tr("Failed to save update file"));
        return;
    }
    m_status = 2;
    // An earlier attempt may have left data in the hash, which would spoil the digest of this one.
    m_hash.reset();
    m_downloadReply = m_networkManager->get(makeRequest(updatePath));
    connect(m_downloadReply, &QNetworkReply::readyRead, this, &CApplicationUpgrade::onPackageData);
    connect(m_downloadReply, &QNetworkReply::finished, this, &CApplicationUpgrade::downloadApplicationFinishedSlot);
    connect(m_downloadReply, &QNetworkReply::downloadProgress, this,
            &CApplicationUpgrade::applicationUpdateProgressSignal);
    connect(m_downloadReply, &QNetworkReply::errorOccurred, this, &CApplicationUpgrade::errorSlot);
}

// Runs for each readyRead and once more from the finished handler for the rest. A chunk is hashed
// after it was written in full, so the digest covers the same bytes as the file. The limit is
// tested before writing: 10 bytes below it, a chunk of 10 is accepted and one of 11 fails the
// download.
void CApplicationUpgrade::onPackageData()
{
    if (!m_downloadReply || !m_package)
        return;
    const QByteArray chunk = m_downloadReply->readAll();
    if (m_package->size() + chunk.size() > kMaxPackageBytes) {
        failDownload(tr("Failed to update data"));
        return;
    }
    if (m_package->write(chunk) != chunk.size()) {
        failDownload(tr("Failed to save update file"));
        return;
    }
    m_hash.addData(chunk);
}

void CApplicationUpgrade::downloadApplicationFinishedSlot()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply != m_downloadReply)
        return;
    onPackageData();
    if (!m_downloadReply)
        return;  // the data handler already failed the download
    // Cleared first, so that failDownload below leaves this finished reply alone and discards just
    // the file.
    m_downloadReply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        failDownload(tr("Failed to update data"));
        return;
    }
    // For a path ending in setup.exe this asks for setup.exe.sig. Meanwhile the package stays
    // uncommitted and m_status stays 2.
    const QString signatureUrl = m_updateInfo.value(QStringLiteral("updatePath")).toString() + QStringLiteral(".sig");
    m_signatureReply = m_networkManager->get(makeRequest(signatureUrl));
    // A signature is 64 bytes: a longer answer is refused as soon as it says
    // or shows so, instead of being buffered whole first.
    connect(m_signatureReply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // The total is -1 when the server states no length; the received count then decides. 64
        // passes and 65 is refused.
        if (m_signatureReply && (received > kSignatureBytes || total > kSignatureBytes)) {
            LOG_ERROR(LogModule::UI, QStringLiteral("[CApplicationUpgrade] signature answer too long"));
            // Aborting finishes the reply with an error, so onSignatureFinished takes over with an
            // empty signature. Do not use m_signatureReply after this call, as that slot clears
            // it.
            m_signatureReply->abort();
        }
    });
    connect(m_signatureReply, &QNetworkReply::finished, this, &CApplicationUpgrade::onSignatureFinished);
}

void CApplicationUpgrade::onSignatureFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply != m_signatureReply)
        return;
    m_signatureReply = nullptr;
    reply->deleteLater();
    // Reads one byte more than a signature has, so an answer of 65 bytes or more reaches the check
    // with a wrong length instead of being cut to a fitting 64.
    const QByteArray signature =
        reply->error() == QNetworkReply::NoError ? reply->read(kSignatureBytes + 1) : QByteArray();
    // The digest was built while the data arrived, so the file need not be read again.
    if (!upgrade::verifyPackageDigest(m_hash.result(), signature, m_settings.publicKeyPath)) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[CApplicationUpgrade] Failed to verify update file"));
        dropDownload();
        m_status = 0;
        emit errorSingal(tr("Failed to verify update file"));
        return;
    }
    const bool saved = m_package->commit();
    m_package.reset();
    m_status = 0;
    if (!saved) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[CApplicationUpgrade] Failed to save update file"));
        emit errorSingal(tr("Failed to save update file"));
        return;
    }
    QFile::setPermissions(m_packagePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        QMutexLocker lock(&verifiedMutex());
        // Must follow the commit, since a canonical path exists only for an existing file, and
        // must precede the signal, since a receiver may launch the installer at once.
        verifiedPaths().insert(QFileInfo(m_packagePath).canonicalFilePath());
    }
    emit applicationUpdateFinishedSignal(m_packagePath);
}

void CApplicationUpgrade::failDownload(const QString& text)
{
    LOG_ERROR(LogModule::UI, QStringLiteral("[CApplicationUpgrade] Failed to update data"));
    dropDownload();
    m_status = 0;
    emit errorSingal(text);
}

// Also called when nothing is running; null replies and a null package are skipped.
void CApplicationUpgrade::dropDownload()
{
    for (QPointer<QNetworkReply>* slot : {&m_downloadReply, &m_signatureReply}) {
        if (QNetworkReply* reply = *slot) {
            // Disconnected before the abort, which emits finished at once and would otherwise
            // re-enter the handlers of this class.
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
        *slot = nullptr;
    }
    // An uncommitted save file leaves nothing behind.
    if (m_package)
        m_package->cancelWriting();
    m_package.reset();
}

// Forgets the offer as well, so an update needs a new check afterwards. Nothing is signalled.
void CApplicationUpgrade::cancelUpdateSlot()
{
    m_status = 0;
    m_updateInfo = QJsonObject();
    dropDownload();
    if (QNetworkReply* reply = m_checkReply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_checkReply = nullptr;
}

// Starts a package that lies directly in the package folder and was verified in this run. With the
// folder /data/pkg, /data/pkg/a.exe fits, while /data/pkg/sub/a.exe is refused because its
// canonical folder differs. Links are refused even when they point to a verified file.
bool launchVerifiedInstaller(const QString& path, const QString& packageDir)
{
    const QFileInfo file(path);
    // Empty when the folder does not exist; tested first, so that two empty paths cannot count as
    // a match.
    const QString folder = QFileInfo(packageDir).canonicalFilePath();
    if (folder.isEmpty() || file.isSymLink() || !file.isFile() || file.canonicalPath() != folder ||
        !CApplicationUpgrade::isVerifiedPackage(path))
        return false;
    const QFile::Permissions wanted = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // A file whose permissions cannot be set is not started.
    if (!QFile::setPermissions(file.canonicalFilePath(), wanted))
        return false;
    // The path is passed as the program with no arguments, so spaces in it need no quoting. The
    // installer outlives this process, and true means that it started, not that it succeeded.
    return QProcess::startDetached(file.canonicalFilePath(), {});
}
