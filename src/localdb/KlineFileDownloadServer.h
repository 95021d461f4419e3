#pragma once
// Keeps klineData.db filled for the symbols the user looks at. A worker on
// its own thread ("CKlineFileDownloadServer Thread"): for each symbol and
// seven resolutions it plans what the store lacks, fetches month archives
// from the k-line file service (unzipped in a work folder and imported) and
// short ranges from the history service, one task at a time; on the first
// allowed signal of a login it compares the patch version with the
// service's and fetches the months the refresh configuration marks dirty.
// A clean-up runs on the global pool a few minutes after downloading is
// allowed and then daily.
#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class QThread;
class QTimer;
class CQuazip;
class CKlineFileDownload;
class KlineQueryClient;
class CSqlite3Client;
class CSqlite3TmpDataClient;

namespace MarketPROTO {
class QueryKLineFileRequest;
class QueryKLineDataRequest;
} // namespace MarketPROTO

struct KlineDownloadTask
{
    int type = 0; // 0 month archive containing fromTime, 1 time range
    int resolution = 0;
    QString symbol;
    QString fromTime; // archive: "yyyy-MM-dd"; range: "yyyy-MM-dd hh:mm:ss"
    QString endTime;  // range: "yyyy-MM-dd hh:mm:ss"; archive: empty
};

// Months of bars a symbol should hold at a resolution.
int klineMonthWindow(int resolution);
int getMonthCount(const QDateTime& from, const QDateTime& to);
void addMonthFileTasks(const QString& symbol, int resolution, int count, const QDate& date,
                       QVector<KlineDownloadTask>& tasks);
void addTimeRangeTasks(const QString& symbol, int resolution, const QDateTime& from, const QDateTime& to,
                       QVector<KlineDownloadTask>& tasks);
// The tasks of one resolution for a stored range (0, 0 when nothing is
// stored) at `now`, before the dirty months are added.
QVector<KlineDownloadTask> planKlineTasks(const QString& symbol, int resolution, quint64 start, quint64 end,
                                          const QDateTime& now);
MarketPROTO::QueryKLineFileRequest makeKlineFileRequest(const KlineDownloadTask& task);
MarketPROTO::QueryKLineDataRequest makeKlineDataRequest(const KlineDownloadTask& task);

// Dirty months: symbol -> resolution -> "yyyyMM".
using KlineRefreshConfigMap = QMap<QString, QMap<int, QVector<QString>>>;

// Most patch groups one refresh configuration may ask to be read: its
// "lasterNumber" is outside input, and a number near 2^31 would keep the
// worker reading empty groups for hours.
constexpr qint64 kMaxKlinePatchSpan = 10000;

// Reads the patch groups (localVersion, latest] of a refresh configuration
// (INI text, outside bytes) into `map`, skipping keys that are not symbol
// and month and codes the server never fetches. The INI text goes through
// a file named after `iniPath` with a suffix of its own, removed again. False, with the map untouched,
// when the file cannot be written, when the span passes kMaxKlinePatchSpan
// (logged) or when `stopped` turns true between two groups.
bool decodeKlineRefreshConfig(const QByteArray& config, int localVersion, const QString& iniPath,
                              KlineRefreshConfigMap& map, const std::function<bool()>& stopped = {});

class CKlineFileDownloadServer : public QObject
{
    Q_OBJECT
public:
    enum State { Created = 0, DbFailed = 1, Connected = 2, Allowed = 3, ShutDown = 4 };

    // What the server uses besides its clients; empty parts fall back to the
    // process-wide clients and BaseConfig's directories. Tests pin them.
    struct Environment
    {
        CSqlite3Client* db = nullptr;
        CSqlite3TmpDataClient* tmpDb = nullptr;
        QString appDataDir; // "tmp.ini" goes here
        QString tempDir;    // archive work folders go here
        std::function<QDateTime()> clock;
        int cleanDelayMs = 5 * 60 * 1000;
        int cleanIntervalMs = 24 * 60 * 60 * 1000;
        int fileTimeoutMs = 0;  // 0: the client's own
        int queryTimeoutMs = 0; // 0: the client's own
        // A symbol whose download failed in part is tried again after
        // retryFirstMs, each further failure doubling the wait up to
        // retryMaxMs.
        int retryFirstMs = 30 * 1000;
        int retryMaxMs = 30 * 60 * 1000;
        int outageSummaryMs = 0; // 0: the clients' own (a minute)
    };

    CKlineFileDownloadServer();
    ~CKlineFileDownloadServer() override;

    // Before startUp.
    void setEnvironment(const Environment& env);

    void startUp();
    // Sets the state to shut down and waits at most waitMs for the worker to
    // end its running task. False when it is still running: the server must
    // then be left alone (never deleted).
    bool shutDown(int waitMs = 5000);

    // Puts a symbol at the front of the next pass (any thread).
    void updateSymbolList(const QString& symbol);
    // At application close (any thread): logs the dirty months left.
    void saveKlineData();

    int state() const { return m_state.loadAcquire(); }

signals:
    void inConnectServerSignal(QVariant varInfo);
    void inServerAllowedToDownload();
    void inUpdateSymbolListSignal(QString symbol);
    // After each task of a symbol's download: task number (from 1) of count.
    void outKlineDownloadProgress(QString symbol, int resolution, int task, int count, bool ok);
    // After each download pass.
    void outDownloadPassFinished();
    // After each clean-up on the pool, with the number of resolutions cleaned.
    void outCleanFinished(int cleaned);

public slots:
    void initSlot();
    void outConnectServerSlot(QVariant varInfo);
    void outServerAllowedToDownload();
    void outKlineDownloadSlot(QString symbol);
    void onCleanTimer();

private:
    bool initklineFileDownload(const QString& ip, int port);
    void downloadSymbolList(const QString& symbol);
    // False when a task failed (the symbol is then tried again later).
    bool downloadKlineData(const QString& symbol);
    // The symbol's wait before its next try grows; the timer is set for the
    // first symbol due.
    void scheduleRetry(const QString& symbol, int failed, int count);
    void armRetryTimer();
    // The client of a task found its service away.
    bool serviceUnreachable(const KlineDownloadTask& task) const;
    bool downloadData(const MarketPROTO::QueryKLineFileRequest& request);
    bool queryData(const MarketPROTO::QueryKLineDataRequest& request);
    void KlineDataRefresh();
    bool decodeRefreshConfig(const QByteArray& config);
    void addDirtyMonthTasks(const QString& symbol, int resolution, QVector<KlineDownloadTask>& tasks);
    void updateRefreshConfig(const MarketPROTO::QueryKLineFileRequest& request);
    void startCleanTimer();

    CSqlite3Client* db() const;
    QDateTime now() const;
    QString appDataDir() const;
    QString tempDir() const;

    QThread* m_thread = nullptr;
    QVector<int> m_resolutionList;
    QMap<QString, QMap<int, qint64>> m_downloadTimeMap;
    QMutex m_mutex; // m_symbolList
    int m_serverVersion = 0;
    int m_localVersion = 0;
    QStringList m_refreshSymbolList;
    QStringList m_symbolList;
    CQuazip* m_quazip = nullptr;
    CKlineFileDownload* m_klineFileDownload = nullptr;
    KlineQueryClient* m_KlineQueryClient = nullptr;
    QAtomicInt m_state{Created};
    // m_refreshConfigMap and m_serverVersion: the worker changes them while
    // saveKlineData reads them on the closing thread.
    mutable QMutex m_refreshMutex;
    KlineRefreshConfigMap m_refreshConfigMap;
    QMap<QString, QString> m_md5Map; // nothing fills it: the write stores nothing
    QString m_fileAddress;
    QString m_queryAddress;
    QTimer* m_cleanTimer = nullptr;
    // The worker's own: symbols waiting for their next try (ms of m_clock).
    struct Retry
    {
        qint64 dueMs = 0;
        int waitMs = 0;
    };
    QMap<QString, Retry> m_retries;
    QTimer* m_retryTimer = nullptr;
    QElapsedTimer m_clock;
    QAtomicInt m_cleanRunning{0};
    Environment m_env;
};
