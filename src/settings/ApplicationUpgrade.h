#pragma once
// The upgrade worker: asks the upgrade service for a newer package and
// downloads it, on a thread of its own. Views talk to it by signals only.
// A package is saved only when its detached Ed25519 signature (over the
// SHA-256 of the file, taken while it streams in) checks out against the
// deployment's key; only such a package may be started.
#include <QCryptographicHash>
#include <QJsonObject>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QSaveFile;
class QThread;

struct UpgradeSettings
{
    QString upgradeUrl;
    QString version;
    QString applicationSuffix;
    QString packageDir;
    QString publicKeyPath;
    QString appDataDir;
    // The version the user chose not to be offered again.
    std::function<QString()> uncheckVersion;
    // True once the user is logged in and the main window exists.
    std::function<bool()> afterLogin;

    // Everything from BaseConfig and the session record.
    static UpgradeSettings fromConfig();
};

class CApplicationUpgrade : public QObject
{
    Q_OBJECT
public:
    // Larger packages are refused; it also keeps the counts inside the
    // progress bar's int.
    static constexpr qint64 kMaxPackageBytes = 1LL << 30;

    // The process-wide worker, created on first use.
    static CApplicationUpgrade* instance();
    // Ends the process-wide worker's thread (within 5 s) at shut-down.
    static void shutdownInstance();

    // The start sequence keeps this flag: true while the main window exists.
    static void setMainWindowExists(bool exists);
    static bool mainWindowExists();

    // True when the path is a package this process downloaded and verified.
    static bool isVerifiedPackage(const QString& path);

    explicit CApplicationUpgrade(UpgradeSettings settings);
    ~CApplicationUpgrade() override;

    // Ends the thread, waiting at most 5 s.
    void shutdown();

signals:
    void checkApplicationUpdateStatusSignal();
    void applicationUpdateInfoSignal(const QJsonObject& buf);
    void softwareUpdateInfoSignal(bool isUpdate, const QJsonObject& buf);
    void applicationUpdateSignal();
    void applicationUpdateFinishedSignal(const QString& applicationPath);
    void applicationUpdateProgressSignal(qint64 bytesReceived, qint64 bytesTotal);
    void errorSingal(const QString& errMsg);
    void cancelUpdateSignal();

private slots:
    void checkApplicationUpdateStatusSlot();
    void applicationUpdateSlot();
    void errorSlot(QNetworkReply::NetworkError code);
    void downloadUpdateCongFinishedSlot();
    void downloadApplicationFinishedSlot();
    void ApplicationUpgradeRun();
    void cancelUpdateSlot();

private:
    void sendHttpRequest(const QString& url, const QByteArray& body);
    QNetworkRequest makeRequest(const QString& url) const;
    void onPackageData();
    void onSignatureFinished();
    void failDownload(const QString& text);
    void dropDownload();
    void stopOnThread();

    UpgradeSettings m_settings;
    QNetworkAccessManager* m_networkManager = nullptr;
    QThread* m_workerThread = nullptr;
    int m_status = 0;
    QString m_version;
    QString m_upgradeUrl;
    QJsonObject m_updateInfo;
    QPointer<QNetworkReply> m_checkReply;
    QPointer<QNetworkReply> m_downloadReply;
    QPointer<QNetworkReply> m_signatureReply;
    std::unique_ptr<QSaveFile> m_package;
    QString m_packagePath;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    bool m_stopped = false;
};

// Starts a downloaded installer: only a package this process verified,
// canonically inside the package folder, owner-only and executable, started
// directly (no shell) and detached. False when refused or not started.
bool launchVerifiedInstaller(const QString& path, const QString& packageDir);
