// One running copy, with the real program started as separate processes in an
// isolated home (data directory, temporary directory for the instance
// segment's key file and the local socket).

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

namespace {

// The first copy is up (instance held, login dialog shown).
const char kReady[] = "[CUiStartManage] init CLoginDialog.";
const char kRunningReceived[] = "[SingleApplication] Message from a later start: running";

struct Home : ::testing::Test
{
    QTemporaryDir tmp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString suffix;
    std::vector<std::unique_ptr<QProcess>> processes;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        for (const char* dir : {"home", "data", "config", "tmp", "run"})
            ASSERT_TRUE(QDir().mkpath(tmp.filePath(dir)));
        QFile::setPermissions(tmp.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("HOME", tmp.filePath("home"));
        env.insert("XDG_DATA_HOME", tmp.filePath("data"));
        env.insert("XDG_CONFIG_HOME", tmp.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", tmp.filePath("run"));
        env.insert("TMPDIR", tmp.filePath("tmp"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("TERMINAL_SERVER_CONFIG_KEY");
        suffix = QSettings(testsupport::binaryPath("bin/conf/version.cfg"), QSettings::IniFormat)
                     .value("Application_suffix/suffix")
                     .toString();
        ASSERT_FALSE(suffix.isEmpty());
    }

    void TearDown() override
    {
        for (auto& p : processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QProcess* start()
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(testsupport::binaryPath("bin/terminal"), {});
        EXPECT_TRUE(p->waitForStarted(10000));
        processes.push_back(std::move(p));
        return processes.back().get();
    }

    QString dataDir() const { return tmp.filePath("data/") + suffix; }

    QString uiLog() const
    {
        QString all;
        QDirIterator it(dataDir() + "/logs", {"ui.log"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(f.readAll());
        }
        return all;
    }

    bool waitForLog(const char* text, int count = 1, int timeoutMs = 20000) const
    {
        return testsupport::waitUntil([&] { return uiLog().count(text) >= count; }, timeoutMs);
    }

    static bool endsWith(QProcess* p, int code)
    {
        // waitForFinished is false for a process that has already ended.
        const bool ended = p->state() == QProcess::NotRunning || p->waitForFinished(20000);
        return ended && p->exitStatus() == QProcess::NormalExit && p->exitCode() == code;
    }
};

} // namespace

TEST_F(Home, SecondStartTellsTheFirstAndEndsWithZero)
{
    QProcess* first = start();
    ASSERT_TRUE(waitForLog(kReady)) << uiLog().toStdString();

    QProcess* second = start();
    EXPECT_TRUE(endsWith(second, 0)) << second->exitCode();
    EXPECT_TRUE(waitForLog(kRunningReceived)) << uiLog().toStdString();
    EXPECT_EQ(1, uiLog().count(kReady));
    EXPECT_EQ(QProcess::Running, first->state());

    // A termination request ends the first copy normally and frees its lock.
    EXPECT_TRUE(QFile::exists(dataDir() + "/application.lock"));
    first->terminate();
    EXPECT_TRUE(endsWith(first, 0));
    EXPECT_FALSE(QFile::exists(dataDir() + "/application.lock"));
}

// Two starts at the same moment: one runs, the other hands over and ends
// with 0, and the one that runs stays reachable for every later start.
TEST_F(Home, StartsLaunchedTogetherLeaveOneReachableCopy)
{
    constexpr int kRounds = 5;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        QProcess* a = start();
        QProcess* b = start();
        // The copy that lost ends first, with 0.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning; }, 20000));
        QProcess* loser = a->state() == QProcess::NotRunning ? a : b;
        QProcess* winner = loser == a ? b : a;
        EXPECT_TRUE(endsWith(loser, 0)) << loser->exitCode();
        ASSERT_TRUE(waitForLog(kReady, round)) << uiLog().toStdString();
        EXPECT_EQ(QProcess::Running, winner->state());
        ASSERT_TRUE(waitForLog(kRunningReceived, 2 * round - 1)) << uiLog().toStdString();

        // A third start hands over to it at once instead of waiting for the lock.
        QProcess* third = start();
        EXPECT_TRUE(endsWith(third, 0)) << third->exitCode();
        EXPECT_TRUE(waitForLog(kRunningReceived, 2 * round)) << uiLog().toStdString();
        EXPECT_EQ(round, uiLog().count(kReady));
        EXPECT_EQ(0, uiLog().count("[CUiStartManage] Failed to lock file"));

        winner->terminate();
        ASSERT_TRUE(endsWith(winner, 0));
    }
}

// The moment two starts race for: a copy holds the instance lock but does not
// listen yet (here the test plays it). A start then neither takes the name
// over nor runs: it waits until the holder answers and hands over to it.
TEST_F(Home, AStartWaitsForTheCopyHoldingTheLockAndLeavesItsName)
{
    const QString name = suffix + "_" + QString::number(::getuid());
    QLockFile lock(tmp.filePath("run/") + name + ".instance.lock");
    ASSERT_TRUE(lock.tryLock(0));

    QProcess* p = start();
    EXPECT_FALSE(p->waitForFinished(300));  // still waiting for an answer
    QLocalServer server;
    ASSERT_TRUE(server.listen(tmp.filePath("tmp/") + name));
    QByteArray message;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::readyRead, [&message, s] { message += s->readAll(); });
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return message == "running"; }, 10000)) << message.toStdString();
    EXPECT_TRUE(endsWith(p, 0)) << p->exitCode();
    EXPECT_EQ(0, uiLog().count(kReady));
    EXPECT_TRUE(QFile::exists(tmp.filePath("tmp/") + name));  // the holder's name stays
}

TEST_F(Home, KilledFirstCopyDoesNotBlockTheNextStart)
{
    QProcess* first = start();
    ASSERT_TRUE(waitForLog(kReady));
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    // What the killed copy left: its socket file (named after the edition
    // and the user) and its lock file.
    EXPECT_TRUE(QFile::exists(tmp.filePath("tmp/") + suffix + "_" + QString::number(::getuid())));
    EXPECT_TRUE(QFile::exists(dataDir() + "/application.lock"));

    QProcess* next = start();
    ASSERT_TRUE(waitForLog(kReady, 2)) << uiLog().toStdString();
    EXPECT_EQ(QProcess::Running, next->state());

    // And it is the copy that later starts hand over to.
    QProcess* third = start();
    EXPECT_TRUE(endsWith(third, 0));
    EXPECT_TRUE(waitForLog(kRunningReceived));
    EXPECT_EQ(2, uiLog().count(kReady));
    next->terminate();
    EXPECT_TRUE(endsWith(next, 0));
}

TEST_F(Home, LockHeldElsewhereEndsTheStartWithAnError)
{
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    QLockFile lock(dataDir() + "/application.lock");
    ASSERT_TRUE(lock.tryLock(0));

    QProcess* p = start();
    ASSERT_TRUE(p->waitForFinished(20000));
    EXPECT_EQ(QProcess::NormalExit, p->exitStatus());
    EXPECT_NE(0, p->exitCode());
    const QString log = uiLog();
    EXPECT_TRUE(log.contains("[CUiStartManage] Failed to lock file, unable to start program.")) << log.toStdString();
    EXPECT_FALSE(log.contains(kReady));
}
