// The log-upload worker: its task states with a scripted SFTP client, the
// zip of a day, and the libssh client against the sandbox SFTP service.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <mutex>

#include "CQuazip.h"
#include "FtpTools.h"
#include "SftpPeer.h"
#include "SftpUploader.h"
#include "TestSupport.h"

namespace {

// Answers uploads from a script (true: uploaded) and records the files.
class ScriptedUploader : public ISftpUploader
{
public:
    // Each upload() call takes one answer from the front of the list, so the answers must be in
    // the order in which the tasks are queued.
    explicit ScriptedUploader(QList<bool> results) : m_results(std::move(results)) {}
    // Nothing is sent: the call notes the local path and returns the next scripted answer. The
    // error text is filled in even when the answer is true, so a caller has to go by the return
    // value and not by the text.
    bool upload(const SftpParameters&, const QString& localFile, const QString&, QString* error) override
    {
        // The lock keeps the lists whole when a test reads files() while an upload runs on another
        // thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files << localFile;
        m_existed << QFile::exists(localFile);
        if (error)
            *error = QStringLiteral("scripted");
        // An upload beyond the end of the script counts as failed, so a call the test did not plan
        // for cannot pass as a success.
        return m_results.isEmpty() ? false : m_results.takeFirst();
    }
    // Both stay empty because upload() returns at once and there is never a transfer to break off.
    void interrupt() override {}
    void resume() override {}
    QStringList files() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_files;
    }

private:
    mutable std::mutex m_mutex;
    QList<bool> m_results;
    QStringList m_files;
    QList<bool> m_existed;
};

// A temporary log root with one subfolder per day. The tests declare it before the tools object,
// or reset that object first, so the folder still exists while tasks can use it.
struct LogFolder
{
    QTemporaryDir dir;
    void addDay(const QString& day)
    {
        // mkpath also creates the day folder above "ui". The file is closed when the function
        // returns, so its text is on disk before a task zips the day.
        QDir(dir.path()).mkpath(day + QStringLiteral("/ui"));
        QFile file(dir.filePath(day + QStringLiteral("/ui/ui.log")));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("log line of ") + day.toUtf8());
    }
    std::function<QString(const QString&)> zipper() const
    {
        // The path is copied into the lambda, so the returned function holds no pointer to this
        // object. The folder itself must still exist when the function is called.
        const QString root = dir.path();
        return [root](const QString& day) {
            return CQuazip::compressLogOfDay(root, QStringLiteral("C001"), QStringLiteral("Terminal"), day,
                                             QDateTime::currentDateTimeUtc());
        };
    }
    // The zips are written directly into the log root, beside the day folders, so a listing of the
    // top level finds them.
    QStringList zips() const { return QDir(dir.path()).entryList({QStringLiteral("*.zip")}, QDir::Files); }
};

// Collects the results the tools object signals: argument 0 is the code, argument 1 the day. In
// the cases below 2 stands for an uploaded day, 3 for a failed upload, 0 for a day without a
// folder and 4 for the end of the queue.
struct Results
{
    // Create this before the first addTask(): a signal sent before the spy is connected is not
    // recorded.
    explicit Results(PLAVFtpTools* tools) : spy(tools, &PLAVFtpTools::sigActionFinished) {}
    QList<int> codes() const
    {
        QList<int> list;
        for (const QList<QVariant>& r : spy)
            list << r.at(0).toInt();
        return list;
    }
    // Built from the same records in the same order as codes(), so an index found in one list is
    // valid in the other.
    QStringList days() const
    {
        QStringList list;
        for (const QList<QVariant>& r : spy)
            list << r.at(1).toString();
        return list;
    }
    QSignalSpy spy;
};

} // namespace

TEST(LogUpload, TasksGiveOneResultEachAndOneEndOfQueue)
{
    struct Case
    {
        const char* what;
        QStringList days;       // queued one after the other
        QStringList present;    // days that have a log folder
        // Serves twice: as the scripted answers, and by its size as the expected number of upload
        // calls. The empty list of "no folder" therefore also demands that no upload is tried.
        QList<bool> uploads;
        QList<int> codes;
    };
    // With two days the expected list is 2, 2, 4: one result for each day and a single 4 after the
    // last one, not a 4 after each task.
    const Case cases[] = {
        {"two days", {"20261201", "20261202"}, {"20261201", "20261202"}, {true, true}, {2, 2, 4}},
        {"no folder", {"20261203"}, {}, {}, {0, 4}},
        {"failed upload", {"20261204"}, {"20261204"}, {false}, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogFolder logs;
        for (const QString& day : c.present)
            logs.addDay(day);
        // The plain pointer is kept so that files() can be read at the end, while the tools object
        // is still alive. The test does not delete it.
        auto* uploader = new ScriptedUploader(c.uploads);
        PLAVFtpTools tools;
        // Uploader, zipper and spy are all in place before addTask(), because a task may start as
        // soon as it is queued.
        tools.uploader()->setUploader(uploader);
        tools.setZipper(logs.zipper());
        Results results(&tools);
        for (const QString& day : c.days) {
            ST_Task task;
            task.date = day;
            task.remoteDir = QStringLiteral("upload");
            tools.addTask(task);
        }
        // Code 4 comes last, so once it is there the list of codes can be compared as a whole.
        ASSERT_TRUE(testsupport::waitUntil([&] { return results.codes().contains(4); }, 10000));
        EXPECT_EQ(results.codes(), c.codes);
        // The zip has to be gone after a failed upload as well as after a good one.
        EXPECT_TRUE(logs.zips().isEmpty()) << logs.zips().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(uploader->files().size(), c.uploads.size());
        EXPECT_TRUE(tools.stopTasks());
    }
}

TEST(LogUpload, LateErrorOfAFinishedTaskIsDropped)
{
    LogFolder logs;
    logs.addDay(QStringLiteral("20261205"));
    PLAVFtpTools tools;
    tools.uploader()->setUploader(new ScriptedUploader({false}));
    tools.setZipper(logs.zipper());
    Results results(&tools);
    ST_Task task;
    task.date = QStringLiteral("20261205");
    tools.addTask(task);
    ASSERT_TRUE(testsupport::waitUntil([&] { return results.codes().contains(3); }, 10000));
    // The task has already reported its 3 at this point. If the late error were counted too, a
    // second 3 would join the list and the comparison with 3, 4 would fail.
    emit tools.uploader()->loadError();
    ASSERT_TRUE(testsupport::waitUntil([&] { return results.codes().contains(4); }, 10000));
    EXPECT_EQ(results.codes(), (QList<int>{3, 4}));
    EXPECT_EQ(results.days().first(), QStringLiteral("20261205"));
    tools.stopTasks();
}

TEST(LogUpload, ZipNameCarriesTheStampAtUtcPlus8WhateverTheZone)
{
    // 2026-12-01 16:30:05.007 UTC is already 2 December at UTC+8.
    const QDateTime utc(QDate(2026, 12, 1), QTime(16, 30, 5, 7), QTimeZone::utc());
    // The first date is the log day and stays as passed in; only the stamp is converted.
    // 16:30:05.007 plus eight hours is 00:30:05.007 on the next day, written as 20261202003005007
    // with three digits for the milliseconds.
    const QString expected = QStringLiteral("C001-20261201-Terminal-uploadtime20261202003005007.zip");
    EXPECT_EQ(CQuazip::logZipName(QStringLiteral("C001"), QStringLiteral("20261201"), QStringLiteral("Terminal"), utc),
              expected);
    for (const char* zone : {"America/New_York", "Asia/Hong_Kong"}) {
        // The same instant on other clocks: 11:30:05.007 on 1 December in New York, 00:30:05.007
        // on 2 December in Hong Kong. The name must follow the instant and not the local reading.
        const QDateTime local = utc.toTimeZone(QTimeZone(zone));
        EXPECT_EQ(CQuazip::logZipName(QStringLiteral("C001"), QStringLiteral("20261201"), QStringLiteral("Terminal"),
                                      local),
                  expected)
            << zone;
    }
    LogFolder logs;
    logs.addDay(QStringLiteral("20261201"));
    const QString zip = CQuazip::compressLogOfDay(logs.dir.path(), QStringLiteral("C001"), QStringLiteral("Terminal"),
                                                  QStringLiteral("20261201"), utc);
    EXPECT_EQ(zip, logs.dir.filePath(expected));
    EXPECT_TRUE(QFile::exists(zip));
    // Each of these days must give an empty path. An empty day or ".." joined to the root names a
    // folder that does exist, so looking for the folder alone would not be enough to refuse them.
    for (const char* day : {"", "20261230", "..", "../x"})
        EXPECT_TRUE(CQuazip::compressLogOfDay(logs.dir.path(), QStringLiteral("C001"), QStringLiteral("T"),
                                              QString::fromLatin1(day), utc)
                        .isEmpty())
            << day;
}

namespace {

// Two separate folders for a real transfer: root is what the server serves, with "upload" inside,
// and local holds the file to send.
struct SftpRig
{
    QTemporaryDir root;
    QTemporaryDir local;
    QString file;
    QByteArray bytes;

    SftpRig()
    {
        QDir(root.path()).mkpath(QStringLiteral("upload"));
        file = local.filePath(QStringLiteral("C001-20261201-Terminal-uploadtime1.zip"));
        // 300 KiB is more than the 100 KiB after which the stall and drop cases strike, so those
        // hit in the middle of the file.
        bytes.resize(300 * 1024);
        // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern, so byte 0 is 0 but byte
        // 256 is 1. A block that is lost or written at the wrong offset then shows in the
        // comparison.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 + i / 251);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    sandbox::SftpPeer::Options options() const
    {
        sandbox::SftpPeer::Options o;
        o.root = root.path();
        return o;
    }
    // The tests call this after peer.start(), so that port and host key are those of the running
    // server.
    SftpParameters params(const sandbox::SftpPeer& peer) const
    {
        SftpParameters p;
        p.host = QStringLiteral("127.0.0.1");
        p.port = peer.port();
        p.userName = QStringLiteral("upload");
        p.password = QStringLiteral("sandbox");
        p.timeoutSeconds = 2;
        p.hostKeySha256 = peer.hostKeySha256();
        return p;
    }
};

bool haveSftpServer()
{
    return QFile::exists(sandbox::SftpPeer::sftpServerPath());
}

} // namespace

TEST(LogUploadSftp, UploadsTheSameBytesAndNeverReplacesAFile)
{
    if (!haveSftpServer())
        GTEST_SKIP() << "openssh-sftp-server is not installed";
    SftpRig rig;
    sandbox::SftpPeer peer(rig.options());
    ASSERT_TRUE(peer.start());
    EXPECT_TRUE(peer.hostKeySha256().startsWith(QStringLiteral("SHA256:")));
    LibsshSftpUploader uploader;
    QString error;
    ASSERT_TRUE(uploader.upload(rig.params(peer), rig.file, QStringLiteral("upload"), &error)) << error.toStdString();
    QFile remote(rig.root.filePath(QStringLiteral("upload/C001-20261201-Terminal-uploadtime1.zip")));
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.readAll(), rig.bytes);
    // The same name again: the remote file stays as it was.
    EXPECT_FALSE(uploader.upload(rig.params(peer), rig.file, QStringLiteral("upload"), &error));
}

TEST(LogUploadSftp, EachFaultFailsInTime)
{
    if (!haveSftpServer())
        GTEST_SKIP() << "openssh-sftp-server is not installed";
    using Fault = sandbox::SftpPeer::Fault;
    // Each row spoils one thing and leaves the rest as in a good upload, so the failure can be put
    // down to that one thing.
    struct Case
    {
        const char* what;
        Fault fault;
        bool readOnly;
        QString password;
        bool wrongPin;
    };
    const Case cases[] = {
        {"refused", Fault::Refuse, false, QStringLiteral("sandbox"), false},
        {"silent", Fault::Silence, false, QStringLiteral("sandbox"), false},
        {"wrong password", Fault::None, false, QStringLiteral("guess"), false},
        {"wrong host key", Fault::None, false, QStringLiteral("sandbox"), true},
        {"stall", Fault::StallAfter, false, QStringLiteral("sandbox"), false},
        {"drop", Fault::DropAfter, false, QStringLiteral("sandbox"), false},
        {"read-only root", Fault::None, true, QStringLiteral("sandbox"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SftpRig rig;
        sandbox::SftpPeer::Options options = rig.options();
        options.fault = c.fault;
        options.faultBytes = 100 * 1024;
        options.readOnly = c.readOnly;
        sandbox::SftpPeer peer(options);
        ASSERT_TRUE(peer.start());
        SftpParameters params = rig.params(peer);
        params.password = c.password;
        // Host, port and password stay right, so only the comparison of the key can make this case
        // fail.
        if (c.wrongPin)
            params.hostKeySha256 = QStringLiteral("SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
        LibsshSftpUploader uploader;
        uploader.setDeadlineRate(1024 * 1024 * 1024, 1500);
        QElapsedTimer clock;
        clock.start();
        QString error;
        EXPECT_FALSE(uploader.upload(params, rig.file, QStringLiteral("upload"), &error));
        // Failing is not enough, it must also be quick: the limit is three times the 2 s timeout
        // in the parameters. The two rows without a fault but with the right pin, wrong password
        // and read-only root, must also get as far as the password.
        EXPECT_LT(clock.elapsed(), 6000);
        // The password goes only to the server whose key is pinned.
        if (c.wrongPin)
            EXPECT_EQ(peer.passwordAttempts(), 0);
        else if (c.fault == Fault::None)
            EXPECT_GE(peer.passwordAttempts(), 1);
    }
}

TEST(LogUploadSftp, StopTasksEndsAStalledUploadAndALaterTaskStillRuns)
{
    if (!haveSftpServer())
        GTEST_SKIP() << "openssh-sftp-server is not installed";
    SftpRig rig;
    LogFolder logs;
    logs.addDay(QStringLiteral("20261201"));
    {
        // The inner block closes the file before the task is queued, so the zip gets all of its
        // bytes.
        QFile big(logs.dir.filePath(QStringLiteral("20261201/ui/big.bin")));
        big.open(QIODevice::WriteOnly);
        // Random bytes: the zip must stay far above the stall's 64 KiB (a
        // counter-like pattern zipped to 8 KiB and went through whole).
        QList<quint32> noise(128 * 1024);
        // The fixed seed gives the same bytes on each run. 128 * 1024 numbers of 4 bytes make 512
        // KiB, eight times the amount at which the server stalls.
        QRandomGenerator(20261201).fillRange(noise.data(), noise.size());
        big.write(reinterpret_cast<const char*>(noise.constData()), noise.size() * qsizetype(sizeof(quint32)));
    }
    sandbox::SftpPeer::Options options = rig.options();
    options.fault = sandbox::SftpPeer::Fault::StallAfter;
    options.faultBytes = 64 * 1024;
    sandbox::SftpPeer peer(options);
    ASSERT_TRUE(peer.start());
    auto tools = std::make_unique<PLAVFtpTools>();
    // No scripted uploader is set here, so the task makes a real connection with these parameters.
    tools->setConnectionParameters(QStringLiteral("127.0.0.1"), QStringLiteral("upload"), QStringLiteral("sandbox"),
                                   peer.port(), 15, peer.hostKeySha256());
    tools->setZipper(logs.zipper());
    Results results(tools.get());
    ST_Task task;
    task.date = QStringLiteral("20261201");
    task.remoteDir = QStringLiteral("upload");
    tools->addTask(task);
    // The zip appears when the task starts; the stall holds the upload.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !logs.zips().isEmpty(); }, 10000));
    // The remote file shows that the transfer has begun. Without this wait stopTasks() might run
    // before the upload and the test would not cover a stalled one.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return QDir(rig.root.filePath(QStringLiteral("upload"))).entryList(QDir::Files).size() == 1; }, 10000));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(tools->stopTasks());
    EXPECT_LT(clock.elapsed(), 5000);
    // A stopped upload must not be reported as done. This also means that the first 2 seen further
    // down has to come from the second task.
    EXPECT_FALSE(results.codes().contains(2));

    // The stopped worker takes a new task to a working server and uploads it.
    SftpRig good;
    // This server has its own empty root and no fault, so the partial file of the first upload
    // cannot disturb the count at the end.
    sandbox::SftpPeer healthy(good.options());
    ASSERT_TRUE(healthy.start());
    // The new server has another port and host key, so the parameters must be replaced before the
    // next task is queued.
    tools->setConnectionParameters(QStringLiteral("127.0.0.1"), QStringLiteral("upload"), QStringLiteral("sandbox"),
                                   healthy.port(), 15, healthy.hostKeySha256());
    logs.addDay(QStringLiteral("20261202"));
    // Only the date changes; the task keeps "upload" as its remote folder.
    task.date = QStringLiteral("20261202");
    tools->addTask(task);
    ASSERT_TRUE(testsupport::waitUntil([&] { return results.codes().contains(2); }, 20000));
    // The position of code 2 picks the matching day, which proves that the result belongs to the
    // new task and not to the stopped one.
    EXPECT_EQ(results.days().at(results.codes().indexOf(2)), QStringLiteral("20261202"));
    EXPECT_EQ(QDir(good.root.filePath(QStringLiteral("upload"))).entryList(QDir::Files).size(), 1);
    // The servers and the second rig were declared after the tools object and would be destroyed
    // before it. The reset ends the tools first, while everything they use still exists.
    tools.reset();
}
