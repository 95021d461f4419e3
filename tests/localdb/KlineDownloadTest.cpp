// The k-line download server against the sandbox k-line services on
// 127.0.0.1: task plans, a first download with its progress, hostile
// archives, the state table, version patches, clean-up and shut-down.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QThreadPool>

#include <atomic>
#include <initializer_list>
#include <utility>

#include "KlineFileDownloadServer.h"
#include "KlineTestSupport.h"
#include "LoadBalanceInfo.h"
#include "LogCapture.h"
#include "SandboxKline.h"
#include "SandboxKlineService.h"
#include "Sqlite3Client.h"
#include "Sqlite3TmpDataClient.h"
#include "TestSupport.h"
#include "market.pb.h"

using namespace klinetest;
using localdbtest::LogMark;
using localdbtest::RawDb;
using testsupport::waitUntil;

namespace {

// The log module whose lines the tests count.
const char kModule[] = "klinedownload";

// Turns a plan into short texts that compare as a list: "A date" for a month's archive (type 0),
// "R from - to" for a query over a range.
QStringList fromTimes(const QVector<KlineDownloadTask>& tasks)
{
    QStringList out;
    for (const KlineDownloadTask& t : tasks)
        out << (t.type == 0 ? QStringLiteral("A ") + t.fromTime : QStringLiteral("R %1 - %2").arg(t.fromTime, t.endTime));
    return out;
}

// The members stand in the order of the progress signal's arguments, because the receiver fills
// them by position.
struct Progress
{
    QString symbol;
    int resolution, task, count;
    bool ok;
};

// 1 2 2 ... : the resolutions of a first download, in task order.
QVector<int> firstDownloadResolutions()
{
    QVector<int> out;
    // Code 4 is left out, as it has no table. A resolution appears once for each month of its
    // window, for example twice for 1 and twelve times for 2; together they make the 46 tasks the
    // tests count.
    for (int r : {1, 2, 3, 5, 6, 7, 8})
        for (int i = 0; i < klineMonthWindow(r); ++i)
            out << r;
    return out;
}

// Runs the real server between two sandbox services: m_file answers the version and archive
// requests, m_slow the range queries. A test calls makeServer(), then startAndLogin(), then
// download() for a symbol. The server's signals come back through m_receiver into m_progress,
// m_passes and m_cleaned.
class KlineDownload : public PinnedZone
{
protected:
    void SetUp() override
    {
        PinnedZone::SetUp();
        // A Wednesday morning. The services, the store and the server share this time, so the
        // plans and the bars served do not depend on the day of the run.
        m_now = local(2024, 3, 20, 10, 0);
        m_app = dir() + QStringLiteral("/app");
        // Both folders are made up front; the hostile-archive test later expects exactly these two
        // under the application folder.
        QDir().mkpath(sqliteDir());
        QDir().mkpath(tempDir());
        for (sandbox::SandboxKlineService* s : {&m_file, &m_slow}) {
            s->setNow(m_now);
            ASSERT_TRUE(s->start());
        }
    }
    void TearDown() override
    {
        // The server holds plain pointers to both databases, so it has to be stopped and deleted
        // before they are reset. A test that deletes it earlier has to set the pointer to null.
        if (m_server) {
            EXPECT_TRUE(m_server->shutDown(20000));
            delete m_server;
        }
        QThreadPool::globalInstance()->waitForDone();
        m_db.reset();
        m_tmp.reset();
        m_file.stop();
        m_slow.stop();
        PinnedZone::TearDown();
    }

    QString sqliteDir() const { return m_app + QStringLiteral("/sqlite_v6"); }
    QString tempDir() const { return m_app + QStringLiteral("/temp"); }

    // Replaces both databases, so an earlier server must be deleted before a second call. The path
    // argument moves just the k-line database. The clean-up times default to an hour, which keeps
    // clean-ups out of tests that do not ask for them.
    void makeServer(const QString& sqlite = QString(), int cleanDelayMs = 3600 * 1000, int cleanIntervalMs = 3600 * 1000)
    {
        m_db = std::make_unique<CSqlite3Client>(sqlite.isEmpty() ? sqliteDir() : sqlite);
        // Reads m_now at each call, so a test that moves the time is followed without setting the
        // clock again.
        m_db->setClock([this] { return m_now; });
        m_tmp = std::make_unique<CSqlite3TmpDataClient>(sqliteDir());
        m_server = new CKlineFileDownloadServer();
        CKlineFileDownloadServer::Environment env;
        env.db = m_db.get();
        env.tmpDb = m_tmp.get();
        env.appDataDir = m_app;
        env.tempDir = tempDir();
        env.clock = [this] { return m_now; };
        env.cleanDelayMs = cleanDelayMs;
        env.cleanIntervalMs = cleanIntervalMs;
        // Two seconds, so that a request without an answer costs a test little.
        env.fileTimeoutMs = 2000;
        env.queryTimeoutMs = 2000;
        // Runs after the defaults are filled in, so a test's own timings win.
        if (m_tune)
            m_tune(env);
        m_server->setEnvironment(env);
        // m_receiver belongs to the test's thread. Signals emitted on another thread are therefore
        // queued and arrive while the test runs its event loop, as waitUntil() and processEvents()
        // let it.
        QObject::connect(m_server, &CKlineFileDownloadServer::outKlineDownloadProgress, &m_receiver,
                         [this](QString symbol, int resolution, int task, int count, bool ok) {
                             QMutexLocker lock(&m_lock);
                             m_progress.push_back({symbol, resolution, task, count, ok});
                         });
        QObject::connect(m_server, &CKlineFileDownloadServer::outDownloadPassFinished, &m_receiver, [this] { ++m_passes; });
        QObject::connect(m_server, &CKlineFileDownloadServer::outCleanFinished, &m_receiver, [this](int n) {
            m_cleaned.push_back(n);
        });
    }
    QVariant addresses(const sandbox::SandboxKlineService& file) const { return addresses(file.port(), m_slow.port()); }
    // Takes bare port numbers, so a test can also name ports where nothing listens.
    static QVariant addresses(int filePort, int slowPort)
    {
        LoadBalanceInfo info;
        info.valid = true;
        info.klineFileIp = QStringLiteral("127.0.0.1");
        info.klineFilePort = filePort;
        info.klineSlowIp = QStringLiteral("127.0.0.1");
        info.klineSlowPort = slowPort;
        // The connect signal carries a QVariant; one that holds some other type is refused as a
        // bad parameter.
        return QVariant::fromValue(info);
    }
    // Addresses first, then the permission to download. It waits for the pass that follows the
    // login, so m_passes has to be 0 on entry; a test that starts a second server resets it.
    void startAndLogin()
    {
        m_server->startUp();
        emit m_server->inConnectServerSignal(addresses(m_file));
        emit m_server->inServerAllowedToDownload();
        ASSERT_TRUE(waitUntil([this] { return m_passes >= 1; }, 30000));
    }
    // Returns a copy taken under the lock, so the caller can walk it while more results come in.
    std::vector<Progress> progress()
    {
        QMutexLocker lock(&m_lock);
        return m_progress;
    }
    // Without a symbol it counts the requests of a command. With one it reads the body as an
    // archive request, so the symbol filter is meant for command 50014.
    int requestsFor(const sandbox::SandboxKlineService& s, int cmdId, const std::string& symbol = std::string())
    {
        int n = 0;
        for (const sandbox::KlineRequest& r : s.requests()) {
            if (r.cmdId != cmdId)
                continue;
            if (symbol.empty()) {
                ++n;
                continue;
            }
            MarketPROTO::QueryKLineFileRequest q;
            q.ParseFromString(r.business);
            n += q.symbol() == symbol ? 1 : 0;
        }
        return n;
    }
    // Runs one symbol's download and waits for its pass.
    void download(const QString& symbol)
    {
        // Taken before the signal goes out; a pass that ended quickly could otherwise be counted
        // as an old one and the wait would not end.
        const int passes = m_passes;
        emit m_server->inUpdateSymbolListSignal(symbol);
        ASSERT_TRUE(waitUntil([&] { return m_passes > passes; }, 120000));
    }
    // The store as an earlier run left it: its patch version and bars of
    // HSImain (resolution, time).
    void seedStore(int version, std::initializer_list<std::pair<int, quint32>> bars)
    {
        // A client of its own, closed on return. A failed ASSERT in here leaves just this helper,
        // so the callers test HasFatalFailure() afterwards.
        CSqlite3Client seed(sqliteDir());
        ASSERT_TRUE(seed.initDB());
        ASSERT_TRUE(seed.updateKlinePatchVer(version));
        for (const auto& [resolution, time] : bars) {
            Bar bar;
            bar.symbol = QStringLiteral("HSImain");
            bar.time = time;
            ASSERT_TRUE(seed.wirteKlineData(resolution, QStringLiteral("HSImain"), {bar}));
        }
    }
    QStringList entries(const QString& path) const
    {
        // Hidden and system entries are listed as well, so a left-over dot file or a broken link
        // also shows.
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QDateTime m_now;
    QString m_app;
    sandbox::SandboxKlineService m_file;
    sandbox::SandboxKlineService m_slow;
    std::unique_ptr<CSqlite3Client> m_db;
    std::unique_ptr<CSqlite3TmpDataClient> m_tmp;
    // Owned by the test. TearDown() shuts down and deletes what is still set here.
    CKlineFileDownloadServer* m_server = nullptr;
    QObject m_receiver;
    // Guards m_progress; the pass counter is atomic instead.
    QMutex m_lock;
    std::vector<Progress> m_progress;
    std::atomic<int> m_passes{0};
    std::vector<int> m_cleaned;
    // Changes the server's environment before it is set (timings).
    std::function<void(CKlineFileDownloadServer::Environment&)> m_tune;
};

} // namespace

TEST_F(KlineDownload, PlansOnFixedDates)
{
    const quint64 none = 0;
    struct Plan
    {
        const char* what;
        int resolution;
        quint64 start, end;
        QDateTime now;
        QStringList tasks;
    };
    QStringList twelve;
    // Steps back from the 31st each time, not from the month before. Qt cuts the day to the
    // month's end, so i = 1 gives 2024-02-29 while i = 2 is 2024-01-31 again and not the 29th.
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("A ") + QDate(2024, 3, 31).addMonths(-i).toString(QStringLiteral("yyyy-MM-dd"));
    // The stored range and the time now decide between archives and a query. With a year stored, a
    // tail from 2 March 15:00 to 5 March 10:00 is queried, while one from 1 March 15:00 takes the
    // month's archive. A tail that crosses a month takes archives, no more than the resolution's
    // window: two months for resolution 1, although the tail from December touches four. If the
    // start lies inside the window, the window's months are fetched as well.
    const Plan plans[] = {
        {"nothing stored, 1 minute", 1, none, none, local(2024, 3, 31, 12), {"A 2024-03-31", "A 2024-02-29"}},
        {"nothing stored, day", 2, none, none, local(2024, 3, 31, 12), twelve},
        {"history inside the window, one day of tail", 1, secs(2024, 3, 5, 9), secs(2024, 3, 19, 15, 59),
         local(2024, 3, 20, 10),
         {"A 2024-03-05", "A 2024-02-05", "R 2024-03-19 15:59:00 - 2024-03-20 10:00:00"}},
        {"day bars from this month", 2, secs(2024, 3, 4, 8), secs(2024, 3, 19, 8), local(2024, 3, 20, 10), {"A 2024-03-04"}},
        {"a year stored, tail across a month", 1, secs(2023, 3, 1, 9), secs(2024, 2, 24, 15), local(2024, 3, 5, 10),
         {"A 2024-03-05", "A 2024-02-05"}},
        {"a year stored, tail of three days", 8, secs(2023, 3, 1, 9), secs(2024, 3, 2, 15), local(2024, 3, 5, 10),
         {"R 2024-03-02 15:00:00 - 2024-03-05 10:00:00"}},
        {"a year stored, tail of four days", 8, secs(2023, 3, 1, 9), secs(2024, 3, 1, 15), local(2024, 3, 5, 10),
         {"A 2024-03-05"}},
        {"tail across three months, capped at the window", 1, secs(2023, 3, 1, 9), secs(2023, 12, 20, 15),
         local(2024, 3, 5, 10), {"A 2024-03-05", "A 2024-02-05"}},
        {"window months and a tail in the same older month are planned once", 5, secs(2024, 2, 5, 9),
         secs(2024, 2, 20, 15), local(2024, 3, 20, 10), {"A 2024-02-05", "A 2024-03-20"}},
    };
    for (const Plan& p : plans)
        EXPECT_EQ(fromTimes(planKlineTasks(QStringLiteral("HSImain"), p.resolution, p.start, p.end, p.now)), p.tasks) << p.what;

    struct Months
    {
        QDate from, to;
        int count;
    } const months[] = {{QDate(2024, 3, 1), QDate(2024, 3, 31), 0},
                        {QDate(2024, 1, 31), QDate(2024, 2, 1), 1},
                        {QDate(2023, 3, 31), QDate(2024, 3, 1), 12},
                        {QDate(2020, 1, 1), QDate(2024, 3, 1), 12}};
    // Calendar months are counted whatever the day: 31 January to 1 February is 1, 1 to 31 March
    // is 0. The result stops at 12, which January 2020 to March 2024, 50 months apart, shows.
    for (const Months& m : months)
        EXPECT_EQ(getMonthCount(QDateTime(m.from, QTime()), QDateTime(m.to, QTime())), m.count);

    // The braces fill type, resolution, symbol, start and end in that order; an archive request
    // needs no end.
    const MarketPROTO::QueryKLineFileRequest file = makeKlineFileRequest({0, 5, "HSImain", "2024-03-05", QString()});
    EXPECT_EQ(file.instruction(), "downData");
    EXPECT_EQ(file.datetime(), "2024-03-05");
    const MarketPROTO::QueryKLineDataRequest range =
        makeKlineDataRequest({1, 1, "HSImain", "2024-03-19 15:59:00", "2024-03-20 10:00:00"});
    EXPECT_EQ(range.instruction(), "QryData");
    EXPECT_EQ(range.datasize(), -1);
    EXPECT_EQ(range.endtime(), "2024-03-20 10:00:00");
}

TEST_F(KlineDownload, FirstDownloadImportsFortySixArchivesWithProgressAndLeavesNoFiles)
{
    makeServer();
    startAndLogin();
    download(QStringLiteral("HSImain"));
    const std::vector<Progress> got = progress();
    // A hard stop, because the loop below indexes 46 entries.
    ASSERT_EQ(got.size(), 46u);
    const QVector<int> order = firstDownloadResolutions();
    for (int i = 0; i < 46; ++i) {
        EXPECT_EQ(got[i].symbol, QStringLiteral("HSImain"));
        EXPECT_EQ(got[i].resolution, order.at(i)) << i;
        // Task numbers start at 1 and run through the whole symbol; they do not start again for
        // each resolution.
        EXPECT_EQ(got[i].task, i + 1);
        EXPECT_EQ(got[i].count, 46);
        EXPECT_TRUE(got[i].ok) << i;
    }
    EXPECT_EQ(requestsFor(m_file, 50014), 46);
    // The downloaded archives and what was unpacked from them are gone once the pass ends.
    EXPECT_TRUE(entries(tempDir()).isEmpty());

    // Ranges as written: from the first weekday bar of the window to now.
    struct Range
    {
        int resolution;
        quint32 start, end;
    } const ranges[] = {
        {1, secs(2024, 2, 1, 9), secs(2024, 3, 20, 10)},
        {6, secs(2024, 1, 1, 9), secs(2024, 3, 20, 10)},
        {2, secs(2023, 4, 3, 8), secs(2024, 3, 20, 8)},
        {3, secs(2023, 4, 3, 8), secs(2024, 3, 18, 8)},
    };
    // The start is the first weekday bar of the window's oldest month. Resolution 1 reaches back
    // two months to Thursday 1 February 2024. Resolution 2 reaches back twelve to April 2023,
    // where the 1st is a Saturday and the first bar is on Monday the 3rd. The end of resolution 3
    // is Monday 18 March, the start of the current week.
    for (const Range& r : ranges) {
        quint64 s = 0, e = 0;
        ASSERT_TRUE(m_db->readKlineDataTime(r.resolution, QStringLiteral("HSImain"), s, e));
        EXPECT_EQ(s, r.start) << r.resolution;
        EXPECT_EQ(e, r.end) << r.resolution;
    }
    QVector<Bar> day;
    ASSERT_TRUE(m_db->readkLineData(1, QStringLiteral("HSImain"), secs(2024, 3, 19), secs(2024, 3, 19, 23, 59), day));
    // 420 one-minute bars make seven hours.
    EXPECT_EQ(day.size(), 420);

    // Done for this run: the symbol again asks nothing.
    download(QStringLiteral("HSImain"));
    // The second pass ends without a request, as the resolutions done are remembered for the run.
    EXPECT_EQ(requestsFor(m_file, 50014), 46);
    EXPECT_EQ(progress().size(), 46u);
}

TEST_F(KlineDownload, MonthsBeforeAListingFailAndTheRestIsStored)
{
    // 10 March 2024 is a Sunday, so the first bar expected below is that of Monday the 11th at
    // 09:00.
    m_file.setListingDate("NEWmain", QDate(2024, 3, 10));
    m_slow.setListingDate("NEWmain", QDate(2024, 3, 10));
    makeServer();
    startAndLogin();
    // Marks the log at this point; the counts below take in what is written after it.
    LogMark log;
    download(QStringLiteral("NEWmain"));
    const std::vector<Progress> got = progress();
    ASSERT_EQ(got.size(), 46u);
    int ok = 0;
    for (const Progress& p : got)
        ok += p.ok ? 1 : 0;
    EXPECT_EQ(ok, 7); // the March archive of each resolution
    quint64 s = 0, e = 0;
    ASSERT_TRUE(m_db->readKlineDataTime(1, QStringLiteral("NEWmain"), s, e));
    EXPECT_EQ(s, secs(2024, 3, 11, 9));
    // Resolution 1 has two months in its window. March succeeds, so the one failure is the month
    // before, asked for with the day of now: 2024-02-20.
    EXPECT_EQ(log.count(QStringLiteral("[CKlineFileDownloadServer] download(filedown) failed:symbol(NEWmain) resolution(1) fromTime(2024-02-20)"), kModule), 1);
}

TEST_F(KlineDownload, HostileArchivesAreRefusedWithNothingWrittenOutsideAndNoWorkFolderLeft)
{
    makeServer();
    startAndLogin();
    const std::string symbol = "HOSTILE";
    // A file left by an earlier run would look like an escape from the archive, so the test does
    // not start with one there.
    ASSERT_FALSE(QFile::exists(QStringLiteral("/tmp/HOSTILE.zip")));
    for (const sandbox::HostileArchive& h : sandbox::hostileArchives(symbol)) {
        SCOPED_TRACE(h.label);
        // The override answers for the symbol whatever month is asked, which is why the 46 tasks
        // meet the same archive.
        m_file.setArchiveOverride(symbol, h.fileName, h.bytes);
        // Results pile up over the rounds, so each round looks at what came after this mark. The
        // symbol can be asked for again because a failed resolution is not remembered as done.
        const std::size_t before = progress().size();
        LogMark log;
        download(QStringLiteral("HOSTILE"));
        const std::vector<Progress> got = progress();
        ASSERT_EQ(got.size(), before + 46);
        for (std::size_t i = before; i < got.size(); ++i)
            EXPECT_FALSE(got[i].ok);
        EXPECT_EQ(log.count(QStringLiteral("[CKlineFileDownloadServer] Refused archive"), kModule), 46);
        EXPECT_EQ(log.count(QStringLiteral("[CKlineFileDownloadServer] download(filedown) failed:symbol(HOSTILE)"), kModule), 46);
        EXPECT_TRUE(entries(tempDir()).isEmpty()) << entries(tempDir()).join(QLatin1Char(' ')).toStdString();
        // The two listings cover the folders one and two levels above the work folder, where an
        // entry name with "../" would land.
        EXPECT_EQ(entries(m_app), QStringList({QStringLiteral("sqlite_v6"), QStringLiteral("temp")}));
        EXPECT_EQ(entries(dir()), QStringList({QStringLiteral("app")}));
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/HOSTILE.zip")));
        RawDb raw(sqliteDir() + QStringLiteral("/klineData.db"));
        // Minute bars, day bars and ranges added up: a sum of 0 shows that no row was stored and
        // no range claimed.
        EXPECT_EQ(raw.scalar(QStringLiteral("SELECT (SELECT count(*) FROM kLine_Min1_data) + (SELECT count(*) FROM "
                                            "kLine_1Day_data) + (SELECT count(*) FROM kLine_Time1_data)")),
                  QStringLiteral("0"));
    }
    // A good archive for the same symbol still goes in afterwards.
    m_file.clearArchiveOverrides();
    // The refusals before do not shut the symbol out; with the override gone it is fetched and
    // stored.
    download(QStringLiteral("HOSTILE"));
    EXPECT_TRUE(progress().back().ok);
}

TEST_F(KlineDownload, StatesQueueDownloadOrDropSymbolsAndNewAddressesKeepDownloadingAllowed)
{
    // Broken database: connecting refused, symbols dropped, login ignored.
    {
        // The folder does not exist, so the k-line database cannot be opened.
        makeServer(dir() + QStringLiteral("/missing/dir"));
        LogMark log;
        m_server->startUp();
        emit m_server->inConnectServerSignal(addresses(m_file));
        emit m_server->inUpdateSymbolListSignal(QStringLiteral("HSImain"));
        emit m_server->inServerAllowedToDownload();
        ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("DB init fail, Unable to connect to service"), kModule) == 1; }));
        EXPECT_EQ(log.count(QStringLiteral("[CKlineFileDownloadServer] Failed to init Sqlite3Client"), kModule), 1);
        EXPECT_EQ(m_server->state(), CKlineFileDownloadServer::DbFailed);
        ASSERT_TRUE(m_server->shutDown());
        // Neither the symbol nor the login got as far as the service.
        EXPECT_EQ(m_file.requestCount(), 0);
        // Deleted and set to null at once, because makeServer() below replaces the databases this
        // server points to.
        delete m_server;
        m_server = nullptr;
    }

    // A server never started only takes the shut-down state.
    {
        CKlineFileDownloadServer idle;
        EXPECT_TRUE(idle.shutDown(0));
        EXPECT_EQ(idle.state(), CKlineFileDownloadServer::ShutDown);
    }

    makeServer();
    LogMark log;
    m_server->startUp();
    emit m_server->inUpdateSymbolListSignal(QStringLiteral("HSImain")); // before login: queued
    // Holds a number instead of the addresses: one log line, and the good addresses after it are
    // still taken.
    emit m_server->inConnectServerSignal(QVariant(42));
    emit m_server->inConnectServerSignal(addresses(m_file));
    ASSERT_TRUE(waitUntil([&] { return m_server->state() == CKlineFileDownloadServer::Connected; }));
    EXPECT_EQ(log.count(QStringLiteral("Kline File Download Server param fail"), kModule), 1);
    // Connected alone starts nothing; the queued symbol waits for the permission to download.
    EXPECT_EQ(m_file.requestCount(), 0);
    // Given twice (the history code calls it and then signals): the second
    // time every resolution done is skipped.
    m_server->updateSymbolList(QStringLiteral("HHImain"));
    emit m_server->inUpdateSymbolListSignal(QStringLiteral("HHImain"));
    emit m_server->inServerAllowedToDownload();
    // One pass serves both symbols: the one queued before the addresses came and the one given
    // after.
    ASSERT_TRUE(waitUntil([this] { return m_passes >= 1; }, 120000));
    EXPECT_EQ(m_server->state(), CKlineFileDownloadServer::Allowed);
    EXPECT_EQ(requestsFor(m_file, 50014, "HSImain"), 46);
    EXPECT_EQ(requestsFor(m_file, 50014, "HHImain"), 46);
    // Command 50016 is the version query. It is sent once for the login, and the second permission
    // further down does not repeat it.
    EXPECT_EQ(requestsFor(m_file, 50016), 1);
    EXPECT_EQ(log.count(QStringLiteral("The database is empty, no need to update dirty data"), kModule), 1);

    // A second allowed signal does nothing; "" and "--" give no task.
    emit m_server->inServerAllowedToDownload();
    download(QStringLiteral("--"));
    download(QString());
    EXPECT_EQ(requestsFor(m_file, 50016), 1);
    // 46 archives for each of two symbols and one version query make 93, so the empty names sent
    // nothing.
    EXPECT_EQ(m_file.requestCount(), 93);

    // New addresses within the login: still allowed, symbols go to the new
    // service at once.
    sandbox::SandboxKlineService other;
    other.setNow(m_now);
    ASSERT_TRUE(other.start());
    emit m_server->inConnectServerSignal(addresses(other));
    download(QStringLiteral("HKEXmain"));
    EXPECT_EQ(m_server->state(), CKlineFileDownloadServer::Allowed);
    EXPECT_EQ(requestsFor(other, 50014, "HKEXmain"), 46);
    EXPECT_EQ(requestsFor(m_file, 50014, "HKEXmain"), 0);
    // The server is stopped here and not left to TearDown(), since the service it talks to is a
    // local of this test.
    ASSERT_TRUE(m_server->shutDown(20000));
    other.stop();
}

TEST_F(KlineDownload, RefreshConfigurationReadsOnlyNewPatchGroupsAndSkipsWhatIsNeverFetched)
{
    const QString ini = dir() + QStringLiteral("/tmp.ini");
    // With local version 5, groups 6 and 7 are read: 5 is not newer and 8 lies beyond
    // lasterNumber. In group 6 three keys do not have the form symbol_yyyyMM and fail to parse:
    // HSI_X_202403, HSImain and HSImain_2024031. In group 7 the codes abc, 4 and 11 are skipped
    // and 2 is kept. Resolution 5 of HSImain stands in both groups and comes out once.
    const QByteArray text = "[SerialNumber]\nlasterNumber=7\n"
                            "[Number_5]\nOLD_202401=1\n"
                            "[Number_6]\nHSImain_202403=1_5\nHSI_X_202403=1\nHSImain=1\nHSImain_2024031=1\n"
                            "[Number_7]\nHSImain_202403=5_6\nHHImain_202402=abc_4_11_2\n"
                            "[Number_8]\nLATE_202403=1\n";
    struct Case
    {
        int local;
        QStringList expected; // symbol resolution months
    } const cases[] = {
        {5, {"HHImain 2 202402", "HSImain 1 202403", "HSImain 5 202403", "HSImain 6 202403"}},
        {7, {}},
        {6, {"HHImain 2 202402", "HSImain 5 202403", "HSImain 6 202403"}},
    };
    for (const Case& c : cases) {
        LogMark log;
        KlineRefreshConfigMap map;
        ASSERT_TRUE(decodeKlineRefreshConfig(text, c.local, ini, map));
        QStringList flat;
        // Flattened to "symbol resolution months" so that a case can be written as a plain list.
        for (auto s = map.cbegin(); s != map.cend(); ++s)
            for (auto r = s->cbegin(); r != s->cend(); ++r)
                flat << QStringLiteral("%1 %2 %3").arg(s.key()).arg(r.key()).arg(QStringList(r->toList()).join(QLatin1Char(',')));
        EXPECT_EQ(flat, c.expected) << c.local;
        // The text passes through a file on its way to the map, and that file must not stay
        // behind.
        EXPECT_FALSE(QFile::exists(ini));
        if (c.local == 5) {
            EXPECT_EQ(log.count(QStringLiteral("[CKlineFileDownloadServer] Failed to parse configuration: "), kModule), 3);
            EXPECT_EQ(log.count(QStringLiteral("is never downloaded, skipped"), kModule), 3);
            EXPECT_EQ(log.count(QStringLiteral("[CKlineFileDownloadServer] LasterNumber=7"), kModule), 1);
        }
    }
    // A configuration that cannot be written is a failed one.
    KlineRefreshConfigMap kept;
    // Filled beforehand to show that a failed call leaves the caller's map as it was.
    kept[QStringLiteral("K")][1] = {QStringLiteral("202401")};
    EXPECT_FALSE(decodeKlineRefreshConfig(text, 5, dir() + QStringLiteral("/missing/tmp.ini"), kept));
    EXPECT_EQ(kept.size(), 1);
}

TEST_F(KlineDownload, DirtyMonthsAreFetchedAgainAndTheVersionMovesAfterTheLast)
{
    struct Case
    {
        const char* what;
        QDate listing; // months before it answer "no data"
        int version;
        // How many months stay dirty. In the second case the service has nothing before March, so
        // the February archive fails and the stored version stays at 5 instead of moving to 7.
        int unfinished;
    } const cases[] = {{"all months fetched", QDate(), 7, 0}, {"February stays dirty", QDate(2024, 3, 1), 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sandbox::SandboxKlineService file;
        file.setNow(m_now);
        file.setVersion(7);
        file.setRefreshConfig("[SerialNumber]\nlasterNumber=7\n[Number_6]\nHSImain_202402=1\n[Number_7]\nHSImain_202403=1_2\n");
        if (c.listing.isValid())
            file.setListingDate("HSImain", c.listing);
        ASSERT_TRUE(file.start());
        // Each case starts from an empty store; the first case would otherwise leave version 7
        // behind and nothing would be dirty.
        QDir(sqliteDir()).removeRecursively();
        QDir().mkpath(sqliteDir());
        makeServer();
        // Saturday bars no archive holds: gone once their month is fetched again.
        seedStore(5, {{1, secs(2024, 2, 3, 10)}, {2, secs(2024, 3, 16, 8)}});
        // The ASSERTs in seedStore() end that helper and not this test.
        ASSERT_FALSE(HasFatalFailure());
        LogMark log;
        m_server->startUp();
        emit m_server->inConnectServerSignal(addresses(file));
        emit m_server->inServerAllowedToDownload();
        // The closing thread asks for what is left while the pass runs.
        while (m_passes < 1) {
            m_server->saveKlineData();
            // The end of the pass is reported through this thread's event loop, so without this
            // call m_passes would not move and the loop would not end.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        EXPECT_EQ(m_db->getKlineVesion(), c.version);
        RawDb raw(sqliteDir() + QStringLiteral("/klineData.db"));
        // Expected in both cases. The bar of 3 February is gone even where the February archive
        // failed, so the old bars do not wait for their replacement.
        EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_Min1_data WHERE trade_datetime=%1").arg(secs(2024, 2, 3, 10))),
                  QStringLiteral("0"));
        EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_1Day_data WHERE trade_datetime=%1").arg(secs(2024, 3, 16, 8))),
                  QStringLiteral("0"));
        EXPECT_EQ(log.count(QStringLiteral("K-line dirty data update completed"), kModule), c.unfinished ? 0 : 1);
        // A new mark, because the calls made during the pass may have written the same lines.
        LogMark closing;
        m_server->saveKlineData();
        EXPECT_EQ(closing.count(QStringLiteral("Unfinished patch data:symbol(HSImain) resolution(1) time(202402)"), kModule),
                  c.unfinished);
        EXPECT_EQ(closing.count(QStringLiteral("No updated version number lastestVes(7) currVes(5)"), kModule), c.unfinished);
        ASSERT_TRUE(m_server->shutDown(20000));
        delete m_server;
        m_server = nullptr;
        // The next case starts a new server and waits for its first pass, so the old count and
        // results must go.
        m_passes = 0;
        m_progress.clear();
        file.stop();
    }
}

TEST_F(KlineDownload, VersionCheckStopsOnEqualVersionsOrWithoutAFileService)
{
    makeServer();
    {
        CSqlite3Client seed(sqliteDir());
        ASSERT_TRUE(seed.initDB());
        // The second half relies on this being the version the sandbox service reports when a test
        // sets none.
        ASSERT_TRUE(seed.updateKlinePatchVer(12));
    }
    LogMark log;
    m_server->startUp();
    emit m_server->inServerAllowedToDownload(); // no addresses yet
    ASSERT_TRUE(waitUntil([this] { return m_passes >= 1; }));
    // Without addresses the version query fails and no dirty data is looked for, yet the pass
    // still ends and m_passes counts it.
    EXPECT_EQ(log.count(QStringLiteral("Query kline server version fali"), kModule), 1);
    EXPECT_EQ(log.count(QStringLiteral("No dirty data updates are made"), kModule), 1);
    ASSERT_TRUE(m_server->shutDown());
    delete m_server;
    m_server = nullptr;

    m_passes = 0;
    makeServer();
    startAndLogin();
    EXPECT_EQ(log.count(QStringLiteral("The same version does not need to be patched"), kModule), 1);
    // Command 50017 fetches the refresh configuration; with equal versions it is not asked for.
    EXPECT_EQ(requestsFor(m_file, 50017), 0);
}

TEST_F(KlineDownload, ShutDownMidPassEndsAfterTheRunningTaskWithinTheBound)
{
    makeServer();
    startAndLogin();
    emit m_server->inUpdateSymbolListSignal(QStringLiteral("HSImain"));
    // Waits for the first result, so the shut-down comes in the middle of the 46 tasks.
    ASSERT_TRUE(waitUntil([this] { return !progress().empty(); }, 60000));
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(m_server->shutDown(5000));
    EXPECT_LT(timer.elapsed(), 5000);
    const std::size_t done = progress().size();
    EXPECT_LT(done, 46u);
    QCoreApplication::processEvents();
    // A result that was already queued is delivered by processEvents(), so one more than counted
    // is allowed.
    EXPECT_LE(progress().size(), done + 1);
    EXPECT_LE(requestsFor(m_file, 50014), int(done) + 1);
    EXPECT_EQ(m_server->state(), CKlineFileDownloadServer::ShutDown);
}

TEST_F(KlineDownload, CleanUpRunsSomeTimeAfterLoginAndThenAtItsInterval)
{
    // The first clean-up is due after 100 ms and the next ones 150 ms apart, so two fit into the
    // wait.
    makeServer(QString(), 100, 150);
    {
        CSqlite3Client seed(sqliteDir());
        ASSERT_TRUE(seed.initDB());
        Bar old;
        old.symbol = QStringLiteral("CL2506");
        // A minute bar 20 days old, which the clean-up is expected to remove.
        old.time = static_cast<quint32>(m_now.addDays(-20).toSecsSinceEpoch());
        ASSERT_TRUE(seed.wirteKlineData(1, QStringLiteral("CL2506"), {old}));
        // The same version as the service's, so the pass does no patching and the bar can be gone
        // through the clean-up alone.
        ASSERT_TRUE(seed.updateKlinePatchVer(12));
    }
    startAndLogin();
    ASSERT_TRUE(waitUntil([this] { return m_cleaned.size() >= 2; }, 20000));
    EXPECT_EQ(m_cleaned.front(), 7); // code 4 has no table
    RawDb raw(sqliteDir() + QStringLiteral("/klineData.db"));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_Min1_data")), QStringLiteral("0"));
    // The range goes with its last bar; one left behind would claim data that is no longer stored.
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM kLine_Time1_data")), QStringLiteral("0"));
}

TEST_F(KlineDownload, ShutDownGivesUpOnATaskLongerThanItsBoundAndEndsLater)
{
    makeServer();
    startAndLogin();
    // The login has already sent requests, so the counts below start from here.
    const int before = m_file.requestCount();
    // Three unanswered requests are prepared, enough to cover further tries; the last check shows
    // that just one was sent.
    for (int i = 0; i < 3; ++i)
        m_file.pushScript({sandbox::SandboxKlineService::Script::Silence, 0, 0});
    emit m_server->inUpdateSymbolListSignal(QStringLiteral("HSImain"));
    // The shut-down must meet a worker that is waiting for an answer, so the request has to be out
    // first.
    ASSERT_TRUE(waitUntil([&] { return m_file.requestCount() > before; }));
    QElapsedTimer timer;
    timer.start();
    LogMark log;
    // 200 ms is shorter than the 2000 ms file timeout, so the first call gives up while the worker
    // still waits. The server stays whole and shutDown() can be called again.
    EXPECT_FALSE(m_server->shutDown(200));
    EXPECT_LT(timer.elapsed(), 1500);
    EXPECT_EQ(log.count(QStringLiteral("The worker is still running after 200 ms"), kModule), 1);
    // The silent request times out; the pass ends at its next test.
    EXPECT_TRUE(m_server->shutDown(10000));
    // After the timeout the pass stopped instead of going on to the next month.
    EXPECT_EQ(m_file.requestCount(), before + 1);
}

TEST_F(KlineDownload, ANextRunFetchesAShortTailFromTheHistoryService)
{
    makeServer();
    startAndLogin();
    download(QStringLiteral("HSImain"));
    ASSERT_TRUE(m_server->shutDown(20000));
    delete m_server;
    m_server = nullptr;

    // 25 hours after the first run. The stored bars end at 20 March 10:00, so the tail is short
    // enough to be queried and not fetched as an archive.
    m_now = local(2024, 3, 21, 11, 0);
    m_file.setNow(m_now);
    m_slow.setNow(m_now);
    // Back to 0 for startAndLogin(), which waits for the first pass of the new server.
    m_passes = 0;
    makeServer();
    startAndLogin();
    // The results of the first run are still in the list; the checks look at what follows them.
    const std::size_t before = progress().size();
    download(QStringLiteral("HSImain"));
    const std::vector<Progress> got = progress();
    ASSERT_GT(got.size(), before);
    for (std::size_t i = before; i < got.size(); ++i)
        EXPECT_TRUE(got[i].ok) << got[i].resolution;

    // 1-minute bars: the tail from the last stored bar to now by query.
    std::vector<std::string> ranges;
    for (const sandbox::KlineRequest& r : m_slow.requests()) {
        MarketPROTO::QueryKLineDataRequest q;
        ASSERT_TRUE(q.ParseFromString(r.business));
        ranges.push_back(std::to_string(q.resolution()) + " " + q.begintime() + " " + q.endtime());
    }
    EXPECT_NE(std::find(ranges.begin(), ranges.end(), "1 2024-03-20 10:00:00 2024-03-21 11:00:00"), ranges.end());
    quint64 s = 0, e = 0;
    ASSERT_TRUE(m_db->readKlineDataTime(1, QStringLiteral("HSImain"), s, e));
    // The start is that of the first run: the tail extends the range and does not replace it.
    EXPECT_EQ(s, secs(2024, 2, 1, 9));
    EXPECT_EQ(e, secs(2024, 3, 21, 11));
    QVector<Bar> day;
    ASSERT_TRUE(m_db->readkLineData(1, QStringLiteral("HSImain"), secs(2024, 3, 21), secs(2024, 3, 21, 11), day));
    // Both ends count: 120 minutes and one bar more.
    EXPECT_EQ(day.size(), 121); // 09:00 to 11:00
}

TEST_F(KlineDownload, ASymbolWithADotAndAnArchiveNamedLikeItsEntryAreImported)
{
    makeServer();
    startAndLogin();
    const std::string line = "2024-03-05 09:31:00,3.1,3.2,3.3,3.0,1200,0,0\n";
    struct Case
    {
        const char* symbol;
        // Two names end in ".txt" like the entry inside. Put into one folder, the archive and its
        // unpacked entry would then be the same file.
        std::string fileName; // empty: the service's own "<symbol>.zip"
    } const cases[] = {{"BRK.B", std::string()}, {"ABCmain", "ABCmain.txt"}, {"BRK.A", "BRK.A.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        if (!c.fileName.empty())
            m_file.setArchiveOverride(c.symbol, c.fileName, sandbox::zipOneEntry(std::string(c.symbol) + ".txt", line));
        const std::size_t before = progress().size();
        LogMark log;
        download(QString::fromLatin1(c.symbol));
        const std::vector<Progress> got = progress();
        ASSERT_EQ(got.size(), before + 46);
        for (std::size_t i = before; i < got.size(); ++i)
            EXPECT_TRUE(got[i].ok) << got[i].resolution;
        EXPECT_EQ(log.count(QStringLiteral("Refused archive"), kModule), 0);
        quint64 s = 0, e = 0;
        ASSERT_TRUE(m_db->readKlineDataTime(1, QString::fromLatin1(c.symbol), s, e));
        // The service's own archives begin on 1 February at 09:00; an override holds the single
        // bar of 5 March 09:31.
        EXPECT_EQ(s, c.fileName.empty() ? secs(2024, 2, 1, 9) : secs(2024, 3, 5, 9, 31));
        EXPECT_TRUE(entries(tempDir()).isEmpty());
    }
}

TEST_F(KlineDownload, AnAbsurdSpanOfPatchGroupsIsRefusedAndAStopEndsTheReading)
{
    const QString ini = dir() + QStringLiteral("/tmp.ini");
    const QByteArray groups = "[Number_6]\nHSImain_202403=1\n[Number_7]\nHHImain_202402=2\n";
    struct Case
    {
        const char* what;
        int local;
        qint64 latest;
        bool read;
    } const cases[] = {
        {"the fuzzed number", 0, 2147483647, false},
        {"from the lowest version", -2147483647 - 1, 7, false},
        {"one past the bound", 6, 6 + kMaxKlinePatchSpan + 1, false},
        {"the bound itself", 6, 6 + kMaxKlinePatchSpan, true},
        {"at the top of the range", 2147483640, 2147483647, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogMark log;
        KlineRefreshConfigMap map;
        map[QStringLiteral("KEPT")][1] = {QStringLiteral("202401")};
        const QByteArray text = "[SerialNumber]\nlasterNumber=" + QByteArray::number(c.latest) + "\n" + groups;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(decodeKlineRefreshConfig(text, c.local, ini, map), c.read);
        // A generous bound: stepping through two billion groups would take far longer.
        EXPECT_LT(timer.elapsed(), 30000);
        EXPECT_FALSE(QFile::exists(ini));
        EXPECT_EQ(log.count(QStringLiteral("[CKlineFileDownloadServer] Refused refresh configuration: patch groups"), kModule),
                  c.read ? 0 : 1);
        // Refused: the map as it was. Read: the groups inside the span.
        EXPECT_EQ(map.keys(), c.read && c.local < 7 ? QStringList({"HHImain", "KEPT"}) : QStringList({"KEPT"}));
    }

    // The stop test runs between two groups: a stop leaves the map alone.
    const QByteArray text = "[SerialNumber]\nlasterNumber=7\n" + groups;
    int asked = 0;
    KlineRefreshConfigMap map;
    // Seven groups are due. The test function says stop at its third call, so it is not asked a
    // fourth time and what was read until then is not handed over.
    EXPECT_FALSE(decodeKlineRefreshConfig(text, 0, ini, map, [&] { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(map.isEmpty());
    EXPECT_FALSE(QFile::exists(ini));

    // The server: a version and configuration near 2^31 are refused and the
    // pass goes on with the symbols.
    m_file.setVersion(2147483647);
    m_file.setRefreshConfig("[SerialNumber]\nlasterNumber=2147483647\n");
    makeServer();
    seedStore(5, {{1, secs(2024, 3, 19, 10)}});
    ASSERT_FALSE(HasFatalFailure());
    LogMark log;
    startAndLogin();
    EXPECT_EQ(requestsFor(m_file, 50017), 1);
    // The first group is one above the stored version 5.
    EXPECT_EQ(log.count(QStringLiteral("Refused refresh configuration: patch groups 6 to 2147483647"), kModule), 1);
    EXPECT_EQ(log.count(QStringLiteral("Query Future version Patch fail"), kModule), 1);
    // The refused patch leaves the stored version alone, while the login pass still came to its
    // end.
    EXPECT_EQ(m_db->getKlineVesion(), 5);
}

TEST_F(KlineDownload, ConfigurationsOfOneLengthWrittenBackToBackReadAsWritten)
{
    // Same length, same moment: a reader that trusts size and time stamp of
    // one path would hand back the first configuration again.
    const QString ini = dir() + QStringLiteral("/tmp.ini");
    // The months alternate, 202403 in even rounds and 202402 in odd ones, so a result left from
    // the round before is the wrong one.
    for (int round = 0; round < 20; ++round) {
        const QString month = round % 2 ? QStringLiteral("202402") : QStringLiteral("202403");
        const QByteArray text = "[SerialNumber]\nlasterNumber=1\n[Number_1]\nHSImain_" + month.toLatin1() + "=1\n";
        KlineRefreshConfigMap map;
        ASSERT_TRUE(decodeKlineRefreshConfig(text, 0, ini, map));
        EXPECT_EQ(map.value(QStringLiteral("HSImain")).value(1), QVector<QString>({month})) << "round " << round;
    }
    // The pattern also finds files that carry the name with something added to it.
    EXPECT_TRUE(QDir(dir()).entryList({QStringLiteral("tmp.ini*")}, QDir::Files).isEmpty());
}

namespace {

// The k-line file and history services refuse their ports for "five
// minutes" while a symbol is typed and then another, then come back. The
// retry waits and the outage's summary run 60 times faster than in the
// program (a minute is a second here). The outage is told in a few lines:
// one when the file service is found away, a summary at most each minute,
// one when it is back, no "connect success" while nothing is connected, and
// each symbol's months are fetched once it is back.
TEST_F(KlineDownload, AnOutageOfTheServicesWritesAFewLinesAndTheMonthsComeOnceItIsBack)
{
    constexpr int kMinute = 1000;
    constexpr int kOutage = 5 * kMinute;
    LogCapture log(3); // the level the program ships with: INFO
    // Both ports refuse connections for now; the real services are started on the same numbers
    // later, so the server's addresses stay valid.
    testsupport::DeadPort filePort(true), slowPort(true);
    // Has to be set before makeServer(), which applies it. The waits between tries go from 500 ms
    // up to 2000 ms, and a summary comes at most once in 1000 ms.
    m_tune = [](CKlineFileDownloadServer::Environment& env) {
        env.retryFirstMs = kMinute / 2;
        env.retryMaxMs = 2 * kMinute;
        env.outageSummaryMs = kMinute;
        env.fileTimeoutMs = 300;
        env.queryTimeoutMs = 300;
    };
    makeServer();
    QElapsedTimer outage;
    outage.start();
    m_server->startUp();
    emit m_server->inConnectServerSignal(addresses(filePort.port, slowPort.port));
    emit m_server->inServerAllowedToDownload();
    // The login pass ends although no service answers, so the symbols below meet a server that is
    // idle and allowed to download.
    ASSERT_TRUE(waitUntil([this] { return m_passes >= 1; }, 30000));
    // A symbol typed in a chart: queued and asked for, as the user
    // configuration store does.
    const auto type = [this](const QString& symbol) {
        m_server->updateSymbolList(symbol);
        emit m_server->inUpdateSymbolListSignal(symbol);
    };
    // The outage's own time passes (the waits are of time itself).
    const auto until = [&](qint64 ms) { waitUntil([&] { return outage.elapsed() >= ms; }, 2 * kOutage); };
    type(QStringLiteral("HSImain"));
    // The second symbol comes halfway through the outage, at 2.5 seconds, when the service is
    // already known to be away.
    until(kOutage / 2);
    type(QStringLiteral("HHImain"));
    until(kOutage);
    // The time that really passed. A slow machine can overrun the five seconds, and the number of
    // summaries is measured against this.
    const qint64 outageMs = outage.elapsed();

    const QString during = log.allText();
    const int lines = int(during.count(QLatin1Char('\n')));
    EXPECT_LT(lines, 100) << qPrintable(during);
    EXPECT_EQ(during.count(QStringLiteral("not reachable: no connection")), 1) << qPrintable(during);
    // One summary per started minute: an outage of 5000 ms allows 5000 / 1000 + 1 = 6.
    EXPECT_LE(during.count(QStringLiteral("still not reachable")), outageMs / kMinute + 1);
    EXPECT_EQ(during.count(QStringLiteral("connect success")), 0) << qPrintable(during);
    // Each try of a symbol asked the file service once: no further task of
    // a pass is asked while it is away (one try may be under way as the
    // log is read).
    EXPECT_LE(int(progress().size()), int(during.count(QStringLiteral("tasks not done, tried again"))) + 1);
    for (const Progress& p : progress())
        EXPECT_FALSE(p.ok);

    sandbox::SandboxKlineService file, slow;
    for (sandbox::SandboxKlineService* s : {&file, &slow})
        s->setNow(m_now);
    ASSERT_TRUE(file.start(filePort.port));
    ASSERT_TRUE(slow.start(slowPort.port));
    // Counts a symbol's successes and leaves out its failed tries, which stand in the same list.
    const auto done = [this](const QString& symbol) {
        int ok = 0;
        for (const Progress& p : progress())
            ok += p.symbol == symbol && p.ok ? 1 : 0;
        return ok;
    };
    const int months = int(firstDownloadResolutions().size());
    ASSERT_TRUE(waitUntil([&] { return done(QStringLiteral("HSImain")) == months && done(QStringLiteral("HHImain")) == months; },
                          60000));
    // Equal to the number of months, not just at least: the tries during the outage do not lead to
    // an archive being fetched twice.
    EXPECT_EQ(requestsFor(file, 50014, "HSImain"), months);
    EXPECT_EQ(requestsFor(file, 50014, "HHImain"), months);
    quint64 start = 0, end = 0;
    ASSERT_TRUE(m_db->readKlineDataTime(1, QStringLiteral("HHImain"), start, end));
    EXPECT_EQ(start, secs(2024, 2, 1, 9));
    const QString all = log.allText();
    // Counted over the whole log now; the return of the service must not be followed by a second
    // report of its loss.
    EXPECT_EQ(all.count(QStringLiteral("not reachable: no connection")), 1);
    EXPECT_EQ(all.count(QStringLiteral("[CKlineFileDownload] connect success ip(127.0.0.1) port(%1): back after")
                            .arg(filePort.port)),
              1)
        << qPrintable(all);
    // The line for the file service is the one match in the log, so nothing else reports a
    // connection.
    EXPECT_EQ(all.count(QStringLiteral("connect success")), 1);
    EXPECT_EQ(log.count(QStringLiteral("symbol(HSImain) downloaded after earlier failures"), kModule), 1);
    // Done: nothing is asked again.
    const int asked = file.requestCount();
    download(QStringLiteral("HSImain"));
    // The retries end with the success; the symbol counts as done just as after a first download
    // without failures.
    EXPECT_EQ(file.requestCount(), asked);
    // Stopped before the two services, which are locals of this test and go away before TearDown()
    // runs.
    ASSERT_TRUE(m_server->shutDown(20000));
    delete m_server;
    m_server = nullptr;
    file.stop();
    slow.stop();
}

} // namespace
