/*
 * Keeps the local K-line database filled, working on a thread of its own. Signals from outside
 * become slots on that thread: the addresses create the two service clients, and the permission
 * that follows starts the clean-up timer, reads the list of dirty months and runs the first
 * download pass. A pass collects symbols, plans month archives and range queries for each, stores
 * the results and schedules another try for what got no answer. The atomic state tells a running
 * pass to stop, while two mutexes guard the symbol queue and the refresh data.
 */
#include "KlineFileDownloadServer.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryFile>
#include <QThread>
#include <QThreadPool>
#include <QSet>
#include <QTimer>

#include "BaseConfig.h"
#include "CQuazip.h"
#include "CrashHandler.h"
#include "KlineFileDownload.h"
#include "KlineQueryClient.h"
#include "LoadBalanceInfo.h"
#include "LogModule.h"
#include "LogThread.h"
#include "Sqlite3Client.h"
#include "Sqlite3TmpDataClient.h"
#include "ThreadStateRegistry.h"
#include "ValueFormat.h"
#include "market.pb.h"

#include <algorithm>
#include <limits>

namespace {

const char kTag[] = "[CKlineFileDownloadServer] ";

QString tagged(const QString& text)
{
    return QLatin1String(kTag) + text;
}

// For these codes planKlineTasks asks for a single archive, dated at the first stored bar, when
// the stored range begins inside the window.
bool isWholePeriodCode(int resolution)
{
    return resolution == 2 || resolution == 3 || resolution == 4 || resolution == 11;
}

// The codes the server fetches: anything else in a refresh configuration
// would stay dirty for ever.
bool isFetchedCode(int resolution)
{
    switch (resolution) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: return true;
    default: return false;
    }
}

QString monthKey(const QDate& date)
{
    // Zero padding gives March 2024 as "202403", the same form as the months in the refresh
    // configuration, so the two can be compared as text.
    return QString::asprintf("%04d%02d", date.year(), date.month());
}

bool isMonthText(const QString& month)
{
    if (month.size() != 6)
        return false;
    for (QChar c : month)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // Adding a day lets QDate refuse a month that does not exist, such as "202413".
    return QDate::fromString(month + QStringLiteral("01"), QStringLiteral("yyyyMMdd")).isValid();
}

} // namespace

// --- planning ---------------------------------------------------------------

int klineMonthWindow(int resolution)
{
    // The number of calendar months to hold, the current one included: 2 means this month and the
    // last. Codes not listed get the current month alone.
    switch (resolution) {
    case 1: case 5: return 2;
    case 6: case 7: return 3;
    case 2: case 3: case 4: case 8: case 11: return 12;
    default: return 1;
    }
}

// Counts calendar month steps, not elapsed days: 31 January to 1 March gives 2. The day may shrink
// on the way (31 January becomes 29 February in a leap year), which does no harm because just year
// and month are compared. The result stops at 12, which is also what a "to" in an earlier month
// than "from" gives.
int getMonthCount(const QDateTime& from, const QDateTime& to)
{
    QDate a = from.date();
    const QDate b = to.date();
    for (int i = 0; i < 12; ++i) {
        if (a.year() == b.year() && a.month() == b.month())
            return i;
        a = a.addMonths(1);
    }
    return 12;
}

void addMonthFileTasks(const QString& symbol, int resolution, int count, const QDate& date,
                       QVector<KlineDownloadTask>& tasks)
{
    // Walks backwards from the given date: a count of 2 from 2024-03-31 plans March and then
    // 2024-02-29. Plans are compared by the first seven characters, year and month, since the day
    // can differ. Range queries (type 1) are passed over because they need not cover a whole
    // month.
    for (int i = 0; i < count; ++i) {
        const QString from = formatDate(date.addMonths(-i));
        // A month already planned for this resolution is not fetched twice.
        bool planned = false;
        for (const KlineDownloadTask& t : tasks)
            planned = planned || (t.type != 1 && t.resolution == resolution && t.fromTime.left(7) == from.left(7));
        if (!planned)
            tasks.append({0, resolution, symbol, from, QString()});
    }
}

// A tail of more than 3 days is fetched as archives of every month from the
// last stored bar's month to now (at most the window), so a tail crossing a
// month boundary leaves no hole under a range that claims it.
void addTimeRangeTasks(const QString& symbol, int resolution, const QDateTime& from, const QDateTime& to,
                       QVector<KlineDownloadTask>& tasks)
{
    // From 28 February to 5 March is 6 days in 2024, so getMonthCount gives 1 and the plan has 1 +
    // 1 = 2 archives, March and February. A tail of up to 3 days becomes one range query instead.
    if (from.date().daysTo(to.date()) > 3) {
        const int count = std::min(getMonthCount(from, to) + 1, klineMonthWindow(resolution));
        addMonthFileTasks(symbol, resolution, count, to.date(), tasks);
        return;
    }
    tasks.append({1, resolution, symbol, formatDateTime(from), formatDateTime(to)});
}

// Decides what to fetch from the stored range, whose ends are epoch seconds with 0 for nothing
// stored. The window is counted back from now, and the plan may need months before the range, the
// tail after it, or both.
QVector<KlineDownloadTask> planKlineTasks(const QString& symbol, int resolution, quint64 start, quint64 end,
                                          const QDateTime& now)
{
    QVector<KlineDownloadTask> tasks;
    const int window = klineMonthWindow(resolution);
    if (start != 0 && end != 0) {
        const QDateTime s = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(static_cast<quint32>(start)));
        const QDateTime e = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(static_cast<quint32>(end)));
        const int m = getMonthCount(s, now);
        // The stored bars begin before the window's first month, so just the tail is open. With a
        // window of 2 and now in March, the window is February and March, and a start in January
        // gives m = 2.
        if (m >= window) {
            addTimeRangeTasks(symbol, resolution, e, now, tasks);
        } else if (isWholePeriodCode(resolution)) {
            addMonthFileTasks(symbol, resolution, 1, s.date(), tasks);
        } else {
            // Fills the months before the range, counting back from its first month, which may be
            // stored in part. With a window of 3, a start in February and now in March, m is 1 and
            // the 3 - 1 = 2 archives are February and January. The tail is planned second and
            // leaves out months already listed here.
            addMonthFileTasks(symbol, resolution, window - m, s.date(), tasks);
            addTimeRangeTasks(symbol, resolution, e, now, tasks);
        }
    } else {
        // Nothing is stored, so the whole window is fetched: a window of 3 in March gives March,
        // February and January.
        addMonthFileTasks(symbol, resolution, window, now.date(), tasks);
    }
    return tasks;
}

MarketPROTO::QueryKLineFileRequest makeKlineFileRequest(const KlineDownloadTask& task)
{
    MarketPROTO::QueryKLineFileRequest request;
    request.set_symbol(task.symbol.toStdString());
    request.set_resolution(task.resolution);
    // This text is used again after the download: downloadData puts it into a folder name and
    // updateRefreshConfig parses it as "yyyy-MM-dd", so its format has to stay that way.
    request.set_datetime(task.fromTime.toStdString());
    request.set_instruction("downData");
    return request;
}

MarketPROTO::QueryKLineDataRequest makeKlineDataRequest(const KlineDownloadTask& task)
{
    MarketPROTO::QueryKLineDataRequest request;
    request.set_instruction("QryData");
    request.set_symbol(task.symbol.toStdString());
    request.set_resolution(task.resolution);
    request.set_datasize(-1);
    request.set_begintime(task.fromTime.toStdString());
    request.set_endtime(task.endTime.toStdString());
    return request;
}

// Adds the patch groups after localVersion to the map of dirty months. With localVersion 4 and
// lasterNumber 6 it reads Number_5 and Number_6; an entry XYZ_202403=1_5 there marks March 2024 of
// XYZ as dirty for resolutions 1 and 5. Returns false when the text cannot be written, the span is
// too large or the caller asks to stop, and the map is then unchanged.
bool decodeKlineRefreshConfig(const QByteArray& config, int localVersion, const QString& iniPath,
                              KlineRefreshConfigMap& map, const std::function<bool()>& stopped)
{
    // A name of its own for each reading: QSettings caches a file by its
    // path and trusts size and time stamp, so two configurations of one
    // length written within one tick would read back as the first.
    QTemporaryFile file(iniPath + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(config) != config.size() || !file.flush()) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Failed to write %1").arg(iniPath)));
        return false;
    }
    // Closing keeps the file on disk for QSettings to read; QTemporaryFile deletes it by remove()
    // or at its own end, which covers an early exit too.
    file.close();
    const QString readPath = file.fileName();
    // Works on a copy so that a reading broken off halfway leaves no partial set of patches in the
    // caller's map. Months already in the map are kept and added to.
    KlineRefreshConfigMap result = map;
    bool complete = true;
    {
        QSettings settings(readPath, QSettings::IniFormat);
        const int latest = settings.value(QStringLiteral("SerialNumber/lasterNumber"), 0).toInt();
        LOG_DEBUG(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("SerialNumber")));
        LOG_DEBUG(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("LasterNumber=%1").arg(latest)));
        // The number comes from outside and sets the length of the loop below, so it is limited
        // first. The subtraction is done in 64 bits because two int values far apart could
        // overflow. A latest number at or below the local one passes, and the loop then does not
        // run.
        if (qint64(latest) - localVersion > kMaxKlinePatchSpan) {
            LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                      tagged(QStringLiteral("Refused refresh configuration: patch groups %1 to %2 are more than %3")
                                 .arg(QString::number(qint64(localVersion) + 1), QString::number(latest),
                                      QString::number(kMaxKlinePatchSpan))));
            complete = false;
        }
        // A 64-bit counter can step past the largest int, so the loop ends even if latest is that
        // value.
        for (qint64 n = qint64(localVersion) + 1; complete && n <= latest; ++n) {
            if (stopped && stopped()) {
                LOG_INFO(LogModule::KLINE_DOWNLOAD,
                         tagged(QStringLiteral("Refresh configuration left at patch group %1: shutting down").arg(n)));
                complete = false;
                break;
            }
            const QString group = QStringLiteral("Number_%1").arg(n);
            LOG_DEBUG(LogModule::KLINE_DOWNLOAD, tagged(group));
            settings.beginGroup(group);
            const QStringList keys = settings.childKeys();
            for (const QString& key : keys) {
                const QVariant raw = settings.value(key);
                // "a,b" reads back as a list in INI files.
                const QString value = raw.userType() == QMetaType::QStringList ? raw.toStringList().join(QLatin1Char(','))
                                                                               : raw.toString();
                const QStringList parts = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
                // The key must be exactly symbol and month, so a key with a further "_" between
                // other characters is logged and skipped. One bad entry does not spoil the rest of
                // the configuration.
                if (parts.size() != 2 || !isMonthText(parts.at(1))) {
                    LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Failed to parse configuration: %1").arg(key)));
                    continue;
                }
                LOG_DEBUG(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("%1=%2").arg(key, value)));
                const QString& symbol = parts.at(0);
                const QString& month = parts.at(1);
                // Codes are separated by "_". A value such as "1,5" stays one piece, fails the
                // number conversion and is skipped with its full text in the log.
                for (const QString& piece : value.split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
                    bool ok = false;
                    const uint code = piece.toUInt(&ok);
                    if (!ok || !isFetchedCode(int(code))) {
                        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                                  tagged(QStringLiteral("Resolution(%1) of %2 is never downloaded, skipped").arg(piece, key)));
                        continue;
                    }
                    QVector<QString>& months = result[symbol][int(code)];
                    // Several patch groups may name the same month. It is listed once, because
                    // updateRefreshConfig removes one entry after a download and a second would
                    // keep the month dirty.
                    if (!months.contains(month))
                        months.append(month);
                }
            }
            settings.endGroup();
        }
    }
    file.remove();
    if (complete)
        map.swap(result);
    return complete;
}

// --- the server ---------------------------------------------------------------

CKlineFileDownloadServer::CKlineFileDownloadServer()
{
    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("CKlineFileDownloadServer Thread"));
    // The object moves to its own thread below, so these signals can be emitted from other threads
    // and their slots still run on the worker, one after another.
    connect(this, &CKlineFileDownloadServer::inConnectServerSignal, this, &CKlineFileDownloadServer::outConnectServerSlot);
    connect(this, &CKlineFileDownloadServer::inServerAllowedToDownload, this,
            &CKlineFileDownloadServer::outServerAllowedToDownload);
    connect(this, &CKlineFileDownloadServer::inUpdateSymbolListSignal, this, &CKlineFileDownloadServer::outKlineDownloadSlot);
    connect(m_thread, &QThread::started, this, &CKlineFileDownloadServer::initSlot);
    // The clean-up timer belongs to the worker thread: it goes with it.
    connect(
        m_thread, &QThread::finished, this,
        [this] {
            // QThread emits finished on the ending thread, and the direct connection runs this
            // body there, as timers require. A queued call would wait for an event loop that is
            // already over.
            delete m_cleanTimer;
            m_cleanTimer = nullptr;
            delete m_retryTimer;
            m_retryTimer = nullptr;
        },
        Qt::DirectConnection);
    // moveToThread has to be called from the thread the object lives in, and it refuses an object
    // with a parent, so the server must stay without one.
    moveToThread(m_thread);
}

CKlineFileDownloadServer::~CKlineFileDownloadServer()
{
    if (m_thread && m_thread->isRunning()) {
        // shutDown gave up on a busy worker: it keeps what it uses.
        return;
    }
    // A clean-up on the pool still reports to this object.
    for (int i = 0; i < 6000 && m_cleanRunning.loadAcquire() > 0; ++i)
        QThread::msleep(10);
    // The loop above waits at most 6000 times 10 ms, one minute. The worker that used both clients
    // has ended by now; m_quazip is a child of this object and goes with it.
    delete m_klineFileDownload;
    delete m_KlineQueryClient;
    delete m_thread;
}

void CKlineFileDownloadServer::setEnvironment(const Environment& env)
{
    // The worker reads these values without a lock, so they have to be set before startUp.
    m_env = env;
}

CSqlite3Client* CKlineFileDownloadServer::db() const
{
    return m_env.db ? m_env.db : CSqlite3Client::instance();
}

QDateTime CKlineFileDownloadServer::now() const
{
    // This clock decides which months are planned. Waiting times between tries are measured with
    // m_clock instead.
    return m_env.clock ? m_env.clock() : QDateTime::currentDateTime();
}

QString CKlineFileDownloadServer::appDataDir() const
{
    return m_env.appDataDir.isEmpty() ? BaseConfig::instance()->getSystemAppDataDir() : m_env.appDataDir;
}

QString CKlineFileDownloadServer::tempDir() const
{
    return m_env.tempDir.isEmpty() ? BaseConfig::instance()->getTempPath() : m_env.tempDir;
}

void CKlineFileDownloadServer::startUp()
{
    // The started signal runs initSlot on the worker before its event loop begins. Requests
    // emitted earlier stay queued until then, so their slots find the databases opened or the
    // state at DbFailed.
    m_thread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Start CKlineFileDownloadServer thread")));
}

bool CKlineFileDownloadServer::shutDown(int waitMs)
{
    // The state is set first because quit() merely ends the event loop after the current slot
    // returns. A download pass reads the state after each task and so returns early instead of
    // finishing its list.
    m_state.storeRelease(ShutDown);
    if (!m_thread || !m_thread->isRunning())
        return true;
    bool ended = false;
    {
        RUNTIME_LOGGER(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("shutDown thread")));
        m_thread->quit();
        // A negative wait is raised to 0, since QDeadlineTimer takes -1 as waiting for ever.
        ended = m_thread->wait(QDeadlineTimer(std::max(0, waitMs)));
    }
    if (!ended)
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  tagged(QStringLiteral("The worker is still running after %1 ms, it is left running").arg(waitMs)));
    return ended;
}

void CKlineFileDownloadServer::updateSymbolList(const QString& symbol)
{
    // Puts the symbol ahead of those already queued and starts nothing: the next pass picks it up.
    // The mutex is needed because callers may be on another thread than the worker.
    QMutexLocker lock(&m_mutex);
    m_symbolList.prepend(symbol);
}

void CKlineFileDownloadServer::initSlot()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Kline file download thread run.")));
    CThreadStateRegistry::instance()->setState(ThreadSlot::KlineDownload, CThreadStateRegistry::Started);
    m_clock.start();
    m_resolutionList.reserve(7);
    // These must remain the codes that isFetchedCode accepts. A dirty month of a code missing here
    // would not be downloaded and would hold back the local patch version.
    m_resolutionList << 1 << 2 << 3 << 5 << 6 << 7 << 8;
    m_quazip = new CQuazip(this);
    if (!db()->initDB()) {
        // The change applies only while the state is still Created, so a shutDown that came first
        // is not overwritten. DbFailed is not left for Connected or Allowed, which keeps the
        // worker from downloading into a database that did not open.
        m_state.testAndSetOrdered(Created, DbFailed);
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Failed to init Sqlite3Client")));
    }
    CSqlite3TmpDataClient* tmp = m_env.tmpDb ? m_env.tmpDb : CSqlite3TmpDataClient::instance();
    if (!tmp->initDB()) {
        m_state.testAndSetOrdered(Created, DbFailed);
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Failed to init Sqlite3TmpDataClient")));
    }
}

bool CKlineFileDownloadServer::initklineFileDownload(const QString& ip, int port)
{
    // The client is made once and kept; later calls point it at another address.
    if (!m_klineFileDownload) {
        m_klineFileDownload = new CKlineFileDownload();
        m_klineFileDownload->setClientId(QStringLiteral("InfcQA_ObghwUklk"));
        // A shut-down server sends no failed request again.
        m_klineFileDownload->setStopped([this] { return state() == ShutDown; });
        if (m_env.fileTimeoutMs > 0)
            m_klineFileDownload->setTimeoutMs(m_env.fileTimeoutMs);
        if (m_env.outageSummaryMs > 0)
            m_klineFileDownload->setOutageSummaryMs(m_env.outageSummaryMs);
    }
    // One init and up to three reconnects, four attempts in all. After the last failure the client
    // still exists, so downloads go on to ask it and their failures lead to the timed retries.
    bool ok = m_klineFileDownload->init(ip, port);
    for (int i = 0; i < 3 && !ok; ++i)
        ok = m_klineFileDownload->reconnect();
    if (!ok)
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Failed to connect to the %1:%2 service").arg(ip, QString::number(port))));
    return ok;
}

void CKlineFileDownloadServer::outConnectServerSlot(QVariant varInfo)
{
    if (!varInfo.canConvert<LoadBalanceInfo>()) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Kline File Download Server param fail")));
        return;
    }
    if (state() == DbFailed) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("DB init fail, Unable to connect to service")));
        return;
    }
    const LoadBalanceInfo info = varInfo.value<LoadBalanceInfo>();
    // Only addresses that changed are connected again.
    const QString fileAddress = QStringLiteral("%1:%2").arg(info.klineFileIp).arg(info.klineFilePort);
    // The address is remembered whatever the outcome, so the same one arriving again does not
    // start another round of connecting.
    if (!m_klineFileDownload || fileAddress != m_fileAddress) {
        m_fileAddress = fileAddress;
        initklineFileDownload(info.klineFileIp, info.klineFilePort);
    }
    if (!m_KlineQueryClient) {
        m_KlineQueryClient = new KlineQueryClient();
        m_KlineQueryClient->setClientId(QStringLiteral("XivzQA_QhpptGnubwqv"));
        if (m_env.queryTimeoutMs > 0)
            m_KlineQueryClient->setReceiveTimeoutMs(m_env.queryTimeoutMs);
        if (m_env.outageSummaryMs > 0)
            m_KlineQueryClient->setOutageSummaryMs(m_env.outageSummaryMs);
    }
    const QString queryAddress = QStringLiteral("%1:%2").arg(info.klineSlowIp).arg(info.klineSlowPort);
    if (queryAddress != m_queryAddress) {
        m_queryAddress = queryAddress;
        m_KlineQueryClient->init(info.klineSlowIp, info.klineSlowPort);
    }
    // New addresses within a login keep downloading allowed: the allowed
    // signal comes only once per login.
    m_state.testAndSetOrdered(Created, Connected);
}

void CKlineFileDownloadServer::outServerAllowedToDownload()
{
    const int current = state();
    // A broken database stays broken; a shut-down server does nothing more.
    if (current == Allowed || current == DbFailed || current == ShutDown)
        return;
    // Fails if another thread, for instance one in shutDown, changed the state since it was read
    // above; the server then starts nothing.
    if (!m_state.testAndSetOrdered(current, Allowed))
        return;
    LOG_INFO(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("server allowed to download.")));
    startCleanTimer();
    // Has to come before the pass: it fills m_refreshSymbolList and the dirty months, from which
    // the pass takes symbols and tasks. The empty symbol then asks for a pass over what is queued,
    // without a symbol of its own.
    KlineDataRefresh();
    downloadSymbolList(QString());
}

void CKlineFileDownloadServer::outKlineDownloadSlot(QString symbol)
{
    const int current = state();
    if (current == DbFailed)
        return;
    if (current == Allowed) {
        downloadSymbolList(symbol);
        return;
    }
    // Without the permission the symbol waits in the queue, which the first pass after the
    // permission empties.
    QMutexLocker lock(&m_mutex);
    m_symbolList.append(symbol);
}

void CKlineFileDownloadServer::downloadSymbolList(const QString& symbol)
{
    // One pass, each symbol once: the refreshed ones, those queued, the one
    // asked for and those whose next try is due. A symbol comes here both
    // queued and asked for, and a second pass of it would fetch again what
    // the first just failed to get.
    QStringList symbols = m_refreshSymbolList;
    m_refreshSymbolList.clear();
    {
        // The lock covers just the taking over of the queue. Held during the downloads, it would
        // block updateSymbolList on its caller's thread for as long as they last.
        QMutexLocker lock(&m_mutex);
        symbols += m_symbolList;
        m_symbolList.clear();
    }
    symbols.append(symbol);
    // Read once, so the test that adds symbols that are due and the later one that holds back
    // waiting symbols agree on the same moment.
    const qint64 at = m_clock.elapsed();
    for (auto it = m_retries.cbegin(); it != m_retries.cend(); ++it)
        if (it->dueMs <= at)
            symbols.append(it.key());
    symbols.removeDuplicates();
    for (const QString& s : qAsConst(symbols)) {
        if (s.isEmpty() || s == QLatin1String("--"))
            continue;
        // A symbol waiting for its next try waits: asking again does not
        // bring a service back.
        auto retry = m_retries.constFind(s);
        if (retry != m_retries.constEnd() && retry->dueMs > at) {
            LOG_DEBUG(LogModule::KLINE_DOWNLOAD,
                      tagged(QStringLiteral("symbol(%1) waits %2 ms for its next try").arg(s).arg(retry->dueMs - at)));
            continue;
        }
        const bool ok = downloadKlineData(s);
        if (state() == ShutDown)
            break;
        // Dropping the entry also resets its doubled wait: a later failure starts again at the
        // first interval.
        if (ok && m_retries.remove(s) > 0)
            LOG_INFO(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("symbol(%1) downloaded after earlier failures").arg(s)));
    }
    // Runs after each pass, because entries were added, removed or given a later time and the
    // timer must follow the earliest one left.
    armRetryTimer();
    emit outDownloadPassFinished();
}

bool CKlineFileDownloadServer::serviceUnreachable(const KlineDownloadTask& task) const
{
    // Archives (type 0) and range queries depend on different services. A client that was not
    // created counts as not unreachable, so its task is logged as an ordinary error.
    if (task.type == 0)
        return m_klineFileDownload && m_klineFileDownload->unreachable();
    return m_KlineQueryClient && m_KlineQueryClient->unreachable();
}

void CKlineFileDownloadServer::scheduleRetry(const QString& symbol, int failed, int count)
{
    // Doubles the symbol's wait with each failed pass up to a limit. With retryFirstMs 1000 and
    // retryMaxMs 5000 the waits are 1000, 2000, 4000, 5000 and then 5000 again. A limit below the
    // first wait is raised to it, and the doubling is done in 64 bits so that it cannot overflow.
    // The log rounds up to whole seconds, so 1500 ms shows as 2 s.
    Retry& retry = m_retries[symbol];
    const int first = std::max(1, m_env.retryFirstMs);
    const int most = std::max(first, m_env.retryMaxMs);
    retry.waitMs = retry.waitMs <= 0 ? first : static_cast<int>(std::min<qint64>(qint64(retry.waitMs) * 2, most));
    retry.dueMs = m_clock.elapsed() + retry.waitMs;
    LOG_INFO(LogModule::KLINE_DOWNLOAD,
             tagged(QStringLiteral("symbol(%1): %2 of %3 tasks not done, tried again in %4 s")
                        .arg(symbol, QString::number(failed), QString::number(count),
                             QString::number((retry.waitMs + 999) / 1000))));
}

void CKlineFileDownloadServer::armRetryTimer()
{
    if (m_retries.isEmpty() || state() == ShutDown) {
        if (m_retryTimer)
            m_retryTimer->stop();
        return;
    }
    if (!m_retryTimer) {
        // Created here on the worker, so that it fires there and can be deleted there when the
        // thread finishes.
        m_retryTimer = new QTimer();
        m_retryTimer->setSingleShot(true);
        connect(m_retryTimer, &QTimer::timeout, this, [this] {
            if (state() == Allowed)
                downloadSymbolList(QString());
        });
    }
    // One single-shot timer serves all symbols and is set to the earliest due time. A time already
    // past, say due at 4000 with 4300 elapsed, gives -300 and is raised to 0, which fires as soon
    // as the event loop runs. The pass started then arms the timer again at its end.
    qint64 due = std::numeric_limits<qint64>::max();
    for (const Retry& r : qAsConst(m_retries))
        due = std::min(due, r.dueMs);
    m_retryTimer->start(static_cast<int>(std::clamp<qint64>(due - m_clock.elapsed(), 0, std::numeric_limits<int>::max())));
}

// Plans and runs the tasks of one symbol. Returns false when something waits for another try or
// the server shuts down; having nothing to do counts as success.
bool CKlineFileDownloadServer::downloadKlineData(const QString& symbol)
{
    if (symbol.isEmpty() || symbol == QLatin1String("--"))
        return true;
    // Every resolution is planned first, so progress can tell the count.
    QVector<KlineDownloadTask> tasks;
    const QDateTime at = now();
    for (int r : qAsConst(m_resolutionList)) {
        // The presence of the entry is what counts, not the time stored in it: a resolution
        // completed once is not planned again by this object.
        if (m_downloadTimeMap.value(symbol).contains(r))
            continue;
        quint64 start = 0;
        quint64 end = 0;
        // A resolution whose stored range cannot be read gets no tasks and does not count as
        // failed.
        if (!db()->readKlineDataTime(r, symbol, start, end))
            continue;
        QVector<KlineDownloadTask> own = planKlineTasks(symbol, r, start, end, at);
        // Must follow the planning, since it leaves out dirty months that already have an archive
        // planned and adds nothing to an empty plan.
        addDirtyMonthTasks(symbol, r, own);
        tasks += own;
    }
    // A resolution counts as downloaded when a task of it went well and
    // none is waiting for its service.
    QSet<int> doneResolutions;
    QSet<int> waitingResolutions;
    int failed = 0;
    // The services found away in this pass: their further tasks would fail
    // at once, each with its lines; they wait for the next try.
    QSet<int> awayTypes;
    for (int i = 0; i < tasks.size(); ++i) {
        const KlineDownloadTask& task = tasks.at(i);
        // Once a service was found unreachable, its remaining tasks are counted as failed without
        // being sent and without a progress signal. Tasks of the other service still run.
        if (awayTypes.contains(task.type)) {
            waitingResolutions.insert(task.resolution);
            ++failed;
            continue;
        }
        bool ok = false;
        const QString values = QStringLiteral("symbol(%1) resolution(%2) fromTime(%3) endTime(%4)")
                                   .arg(task.symbol, QString::number(task.resolution), task.fromTime, task.endTime);
        const QString kind = task.type == 0 ? QStringLiteral("filedown") : QStringLiteral("klineQuery");
        if (task.type == 0)
            ok = downloadData(makeKlineFileRequest(task));
        else if (task.type == 1)
            ok = queryData(makeKlineDataRequest(task));
        // Asked right after the request, while the client's answer still refers to this task and
        // not to a later one.
        const bool away = !ok && serviceUnreachable(task);
        if (ok)
            LOG_INFO(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("download(%1) finished:").arg(kind) + values));
        else if (state() == ShutDown)
            LOG_INFO(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("download(%1) stopped:").arg(kind) + values));
        else if (away)
            LOG_DEBUG(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("download(%1) failed:").arg(kind) + values));
        else
            LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("download(%1) failed:").arg(kind) + values));
        // A month the service answered with an error or a refused archive
        // gets the same answer again: only one without an answer waits for
        // another try.
        const bool unanswered =
            !ok && (task.type != 0 || !m_klineFileDownload || !m_klineFileDownload->lastAnswered());
        // A resolution whose tasks were all answered but failed enters neither set. It causes no
        // timed retry, yet it is not marked as downloaded either, so the symbol's next pass plans
        // it again.
        if (ok)
            doneResolutions.insert(task.resolution);
        if (unanswered)
            waitingResolutions.insert(task.resolution);
        failed += unanswered ? 1 : 0;
        emit outKlineDownloadProgress(symbol, task.resolution, i + 1, int(tasks.size()), ok);
        // Leaves before anything is marked as downloaded and without scheduling a retry.
        if (state() == ShutDown)
            return false;
        if (away)
            awayTypes.insert(task.type);
    }
    // If March was stored but February got no answer, the resolution is in both sets and stays
    // unmarked, so the retry plans it afresh from what is stored by then.
    for (int r : qAsConst(doneResolutions))
        if (!waitingResolutions.contains(r))
            m_downloadTimeMap[symbol][r] = QDateTime::currentMSecsSinceEpoch();
    if (failed == 0)
        return true;
    scheduleRetry(symbol, failed, int(tasks.size()));
    return false;
}

// Fetches one month archive, unpacks it into a folder of its own and writes the bars to the
// database. Each failure returns before updateRefreshConfig, so a dirty month stays listed until
// its replacement is stored.
bool CKlineFileDownloadServer::downloadData(const MarketPROTO::QueryKLineFileRequest& request)
{
    if (!m_klineFileDownload) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("m_klineFileDownload is null")));
        return false;
    }
    QString fileName;
    QByteArray data;
    if (!m_klineFileDownload->QryKLineDataFile(request, fileName, data))
        return false;
    const QString symbol = QString::fromStdString(request.symbol());
    const int res = request.resolution();
    // The archive is outside input: its name must be a plain file name of
    // the requested symbol (the symbol, or it and an extension after a "."),
    // or nothing is written at all. The symbol itself may hold a "."
    // ("BRK.B"), so the entry is named after the symbol, not cut from the
    // archive's name.
    if (!CQuazip::isPlainFileName(fileName) || symbol.isEmpty()
        || (fileName != symbol && !fileName.startsWith(symbol + QLatin1Char('.')))) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  tagged(QStringLiteral("Refused archive name(%1) for symbol(%2) resolution(%3)").arg(fileName, symbol, QString::number(res))));
        return false;
    }
    // Date, resolution and symbol together, as in 2024-03-01_1_XYZ, keep different requests apart.
    // The folder is removed before use as well, because an earlier run that was cut short may have
    // left files in it.
    const QString folder = tempDir() + QLatin1Char('/') + QString::fromStdString(request.datetime()) + QLatin1Char('_')
                           + QString::number(res) + QLatin1Char('_') + symbol;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QString reason;
    const QString text = m_quazip->saveAndExtractEntry(fileName, data, symbol + QStringLiteral(".txt"), folder, &reason);
    if (text.isEmpty()) {
        QDir(folder).removeRecursively();
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Failed to unzip the file:%1, path:%2").arg(fileName, folder)));
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Refused archive %1: %2").arg(fileName, reason)));
        return false;
    }
    // The database reads the unpacked file, so the folder can be removed only after this call; it
    // goes whether or not the write succeeded.
    const bool ok = db()->writeKlineData(res, text, symbol);
    QDir(folder).removeRecursively();
    if (!ok) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  tagged(QStringLiteral("Kline data write db fail resolution(%1) name(%2)").arg(res).arg(symbol)));
        return false;
    }
    updateRefreshConfig(request);
    return true;
}

bool CKlineFileDownloadServer::queryData(const MarketPROTO::QueryKLineDataRequest& request)
{
    if (!m_KlineQueryClient) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("m_KlineQueryClient is null")));
        return false;
    }
    QVector<Bar> bars;
    const QString symbol = QString::fromStdString(request.symbol());
    // Just -1 is treated as a failure. Any other result goes on to the database with whatever bars
    // were filled in.
    if (m_KlineQueryClient->QrySymbolKlineData(request, bars) == -1) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  tagged(QStringLiteral("Failed to query slow service: symbol(%1) resolution(%2) fromTime(%3) endTime(%4)")
                             .arg(symbol, QString::number(request.resolution()), QString::fromStdString(request.begintime()),
                                  QString::fromStdString(request.endtime()))));
        return false;
    }
    if (!db()->wirteKlineData(request.resolution(), symbol, bars)) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  tagged(QStringLiteral("Kline data write db fail resolution(%1) symbol(%2)").arg(request.resolution()).arg(symbol)));
        return false;
    }
    return true;
}

// --- version patches ----------------------------------------------------------

void CKlineFileDownloadServer::KlineDataRefresh()
{
    // Compares patch versions and loads the dirty months when they differ. The local version is
    // not raised here but in updateRefreshConfig, after the last dirty month is replaced, so a
    // refresh that was interrupted starts from the same version next time.
    m_localVersion = db()->getKlineVesion();
    int version = 0;
    // No file client (no addresses yet) is a failed version query.
    if (!m_klineFileDownload || !m_klineFileDownload->QryKlineVesion(version)) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Query kline server version fali")));
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("No dirty data updates are made")));
        return;
    }
    {
        // The version is guarded together with the map because saveKlineData and
        // updateRefreshConfig read the two under this mutex.
        QMutexLocker lock(&m_refreshMutex);
        m_serverVersion = version;
    }
    LOG_DEBUG(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Remote service data version:%1").arg(version)));
    LOG_DEBUG(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Local service data version:%1").arg(m_localVersion)));
    if (version == m_localVersion) {
        LOG_INFO(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("The same version does not need to be patched")));
        return;
    }
    if (!db()->isDataExists()) {
        LOG_DEBUG(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("The database is empty, no need to update dirty data")));
        return;
    }
    QByteArray config;
    if (!m_klineFileDownload->QryRefreshConfig(0, config) || !decodeRefreshConfig(config))
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("Query Future version Patch fail")));
}

bool CKlineFileDownloadServer::decodeRefreshConfig(const QByteArray& config)
{
    // Decoding reads and writes files, so it works on a copy without holding the lock. The copy
    // then replaces the whole map, which is correct only while all changes to the map are made on
    // the worker.
    KlineRefreshConfigMap map;
    {
        QMutexLocker lock(&m_refreshMutex);
        map = m_refreshConfigMap;
    }
    if (!decodeKlineRefreshConfig(config, m_localVersion, appDataDir() + QStringLiteral("/tmp.ini"), map,
                                  [this] { return state() == ShutDown; }))
        return false;
    {
        QMutexLocker lock(&m_refreshMutex);
        m_refreshConfigMap = map;
    }
    // Takes the symbols of the whole map, including those left from an earlier reading, so the
    // next pass visits each one with a dirty month.
    m_refreshSymbolList = map.keys();
    return true;
}

void CKlineFileDownloadServer::addDirtyMonthTasks(const QString& symbol, int resolution, QVector<KlineDownloadTask>& tasks)
{
    QVector<QString> months;
    {
        QMutexLocker lock(&m_refreshMutex);
        // An empty plan means there is nothing to fetch for this resolution, so dirty months do
        // not add to it.
        if (tasks.isEmpty() || !m_refreshConfigMap.contains(symbol) || !m_refreshConfigMap.value(symbol).contains(resolution))
            return;
        // Copied so that the database calls below run without the lock.
        months = m_refreshConfigMap.value(symbol).value(resolution);
    }
    for (const QString& month : qAsConst(months)) {
        const QDate date = QDate::fromString(month + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
        // The old bars of the month are cleared before its archive is fetched. If clearing fails,
        // no task is added here and the month stays dirty.
        if (!db()->clearKlineDirtyData(symbol, resolution, date))
            continue;
        bool planned = false;
        // The list holds tasks of one resolution, so comparing months is enough: a planned
        // 2024-03-15 gives "202403" and already covers that dirty month. Range queries do not
        // count, as they may cover just part of it.
        for (const KlineDownloadTask& t : qAsConst(tasks)) {
            const QDate from = QDate::fromString(t.fromTime, QStringLiteral("yyyy-MM-dd"));
            planned = planned || (t.type != 1 && from.isValid() && monthKey(from) == month);
        }
        if (!planned)
            tasks.append({0, resolution, symbol, formatDate(date), QString()});
    }
}

// Takes a freshly stored month off the dirty list and, when the list runs empty, raises the local
// patch version. For XYZ with 202402 and 202403 dirty, the first archive leaves 202403 and
// returns; the second empties the map and the version is written.
void CKlineFileDownloadServer::updateRefreshConfig(const MarketPROTO::QueryKLineFileRequest& request)
{
    const QString symbol = QString::fromStdString(request.symbol());
    const int r = request.resolution();
    const QDate date = QDate::fromString(QString::fromStdString(request.datetime()), QStringLiteral("yyyy-MM-dd"));
    const QString month = date.isValid() ? monthKey(date) : QString();
    int version = 0;
    {
        QMutexLocker lock(&m_refreshMutex);
        auto symbolIt = m_refreshConfigMap.find(symbol);
        if (symbolIt == m_refreshConfigMap.end() || !symbolIt->contains(r))
            return;
        QVector<QString>& months = (*symbolIt)[r];
        // Most callers may bring a month that was not dirty; the version must not be touched for
        // those.
        if (!months.contains(month))
            return;
        LOG_DEBUG(LogModule::KLINE_DOWNLOAD,
                  tagged(QStringLiteral("Update K-line dirty data successfully: symbol(%1) resolution(%2) month(%3)")
                             .arg(symbol, QString::number(r), month)));
        months.removeOne(month);
        // Empty levels are removed so that an empty map means no dirty month is left for any
        // symbol. The reference months points into the entry removed here and must not be used
        // afterwards.
        if (months.isEmpty())
            symbolIt->remove(r);
        if (symbolIt->isEmpty())
            m_refreshConfigMap.erase(symbolIt);
        if (!m_refreshConfigMap.isEmpty())
            return;
        // Copied under the lock, so the database write below can run after the lock is released.
        version = m_serverVersion;
    }
    db()->updateKlinePatchVer(version);
    LOG_DEBUG(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("K-line dirty data update completed")));
}

void CKlineFileDownloadServer::saveKlineData()
{
    QMutexLocker lock(&m_refreshMutex);
    db()->writeKlineConfData(m_md5Map);
    // Entries still in the map mean that the local patch version was not raised for them; they are
    // logged one by one below.
    if (m_refreshConfigMap.isEmpty())
        return;
    LOG_ERROR(LogModule::KLINE_DOWNLOAD, tagged(QStringLiteral("No updated version number lastestVes(%1) currVes(%2)")
                                                    .arg(m_serverVersion)
                                                    .arg(db()->getKlineVesion())));
    for (auto s = m_refreshConfigMap.cbegin(); s != m_refreshConfigMap.cend(); ++s)
        for (auto r = s->cbegin(); r != s->cend(); ++r)
            for (const QString& month : r.value())
                LOG_INFO(LogModule::KLINE_DOWNLOAD,
                         tagged(QStringLiteral("Unfinished patch data:symbol(%1) resolution(%2) time(%3)")
                                    .arg(s.key(), QString::number(r.key()), month)));
}

// --- clean-up -----------------------------------------------------------------

void CKlineFileDownloadServer::startCleanTimer()
{
    // One timer is enough for the life of the worker. It is created on the worker's thread and
    // deleted there when that thread finishes.
    if (m_cleanTimer)
        return;
    m_cleanTimer = new QTimer();
    // The first wait may be 0, which means as soon as the event loop is free. The first timeout
    // then switches to the regular interval, which is at least 1 ms so that the timer cannot fire
    // without a pause.
    m_cleanTimer->setInterval(std::max(0, m_env.cleanDelayMs));
    connect(m_cleanTimer, &QTimer::timeout, this, [this] {
        m_cleanTimer->setInterval(std::max(1, m_env.cleanIntervalMs));
        onCleanTimer();
    });
    m_cleanTimer->start();
}

void CKlineFileDownloadServer::onCleanTimer()
{
    CSqlite3Client* client = db();
    // Counted before the job is handed over, so the destructor also waits for a clean-up that is
    // still queued in the pool and has not begun.
    m_cleanRunning.ref();
    QThreadPool::globalInstance()->start([this, client] {
        int cleaned = 0;
        // Tries the codes 1 to 8 and counts those for which the database reports a clean-up, so
        // the signal carries a number from 0 to 8.
        for (int r = 1; r <= 8; ++r)
            cleaned += client->cleanKlineData(r) ? 1 : 0;
        emit outCleanFinished(cleaned);
        // Has to be the last use of this object: once the count is back at 0 the destructor may go
        // on and delete it. For that reason the signal is emitted first.
        m_cleanRunning.deref();
    });
}
