// The sound player: its own thread, emits that never block, and no harm
// without an audio device (there is none here).

#include "LogThread.h"
#include "SoundPlayer.h"
#include "TestSupport.h"

#include <QDataStream>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// A short silent PCM wav file.
void writeWav(const QString& path)
{
    const quint32 samples = 800;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(0);
}

} // namespace

TEST(SoundPlayer, PlaysOnItsOwnThreadAndEmittingNeverBlocks)
{
    QTemporaryDir tmp;
    const QString wav = tmp.filePath("order.wav");
    writeWav(wav);

    auto* player = new SoundPlayer;
    ASSERT_NE(QThread::currentThread(), player->thread());
    EXPECT_EQ("CSoundPlayer Thread", player->thread()->objectName());
    ASSERT_TRUE(testsupport::waitUntil([&] { return player->thread()->isRunning(); }, 2000));

    // Keep the player's thread busy (8 s at most): the emits queue behind it
    // and return. Had emitting waited for the playback, the emits would end
    // only after the hold, far beyond the bound below.
    std::atomic<bool> release{false};
    QMetaObject::invokeMethod(player, [&] {
        QElapsedTimer held;
        held.start();
        while (!release.load() && held.elapsed() < 8000)
            QThread::msleep(1);
    });
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 50; ++i) {
        emit player->playSoundSignal(wav);
        emit player->playSoundSignal(QString("file://") + wav);
        emit player->playSoundSignal(tmp.filePath("missing.wav"));
        emit player->playSoundSignal(":/no/such/resource.wav");
        emit player->playSoundSignal(QString());
    }
    EXPECT_LT(timer.elapsed(), 5000);
    release = true;

    // Everything queued is played (or quietly not) on the player's thread.
    std::atomic<bool> drained{false};
    QMetaObject::invokeMethod(player, [&] { drained = true; });
    EXPECT_TRUE(testsupport::waitUntil([&] { return drained.load(); }, 10000));

    delete player;  // stops and joins the thread
}

TEST(SoundPlayer, DestroyedRightAfterAPlayRequest)
{
    auto* player = new SoundPlayer;
    emit player->playSoundSignal("/nonexistent/x.wav");
    delete player;
    SUCCEED();
}

// Qt's process-wide sample cache deadlocks at exit when a sample is still
// loading: a process that frees its player right after a play request must
// still end. Several children at once, as on a busy machine, where the hang
// was seen; each ends in well under a second.
TEST(SoundPlayer, AProcessThatFreesItsPlayerWhileASoundLoadsStillEnds)
{
    const char* childEnv = "TERMINAL_SOUND_PLAYER_CHILD";
    if (qEnvironmentVariableIsSet(childEnv)) {
        QTemporaryDir tmp;
        const QString wav = tmp.filePath("order.wav");
        writeWav(wav);
        auto* player = new SoundPlayer;
        emit player->playSoundSignal(wav);
        delete player;
        return;
    }
    constexpr int kChildren = 8;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QProcess>> children;
        for (int i = 0; i < kChildren; ++i) {
            auto child = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(childEnv, "1");
            child->setProcessEnvironment(env);
            child->setProcessChannelMode(QProcess::MergedChannels);
            child->start(testsupport::binaryPath("bin/test_foundation"),
                         {"--gtest_filter=SoundPlayer.AProcessThatFreesItsPlayerWhileASoundLoadsStillEnds"});
            ASSERT_TRUE(child->waitForStarted(10000));
            children.push_back(std::move(child));
        }
        for (auto& child : children) {
            const bool ended = child->waitForFinished(60000);
            EXPECT_TRUE(ended) << "round " << round << ": a child did not end";
            if (!ended) {
                child->kill();
                child->waitForFinished(5000);
                continue;
            }
            EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(child->exitCode(), 0) << child->readAll().constData();
        }
    }
}

namespace {

std::atomic<int> g_audioWarnings{0};
QtMessageHandler g_previousHandler = nullptr;

void countAudioWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("audio device"), Qt::CaseInsensitive))
        ++g_audioWarnings;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

// A machine without sound: each play used to make the effect write "No
// audio device detected" to stderr (twice per order). The device is looked
// for once, the log says so once, and nothing is played.
TEST(SoundPlayer, WithoutAnAudioDeviceSaysSoOnceAndPlaysNothing)
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio output";
    // The process-wide writer, unstarted before and after this case.
    QTemporaryDir logs;
    struct ResetLog
    {
        ResetLog() { CLogThread::instance()->reset(); }
        ~ResetLog() { CLogThread::instance()->reset(); }
    } resetLog;
    const QDateTime now(QDate(2026, 3, 20), QTime(9, 30));
    CLogThread::instance()->setClock([now] { return now; });
    CLogThread::instance()->startLogThread({{5, "ui"}}, logs.path());
    QTemporaryDir tmp;
    const QString wav = tmp.filePath("order.wav");
    writeWav(wav);
    g_audioWarnings = 0;
    g_previousHandler = qInstallMessageHandler(countAudioWarnings);
    auto* player = new SoundPlayer;
    for (int i = 0; i < 20; ++i)
        emit player->playSoundSignal(wav);
    std::atomic<bool> drained{false};
    QMetaObject::invokeMethod(player, [&] { drained = true; });
    EXPECT_TRUE(testsupport::waitUntil([&] { return drained.load(); }, 10000));
    delete player;
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
    EXPECT_EQ(g_audioWarnings.load(), 0);
    ASSERT_TRUE(CLogThread::instance()->flush());
    QFile file(CLogThread::logFilePath(logs.path(), now.date(), QStringLiteral("ui")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_EQ(written.count(QStringLiteral(" WARN ")), 1) << written.toStdString();
    EXPECT_EQ(written.count(QStringLiteral("[SoundPlayer] No audio output device")), 1) << written.toStdString();
}
