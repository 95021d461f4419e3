#include "LogThread.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

struct LogFixture : ::testing::Test
{
    QTemporaryDir dir;
    QDateTime now{QDate(2026, 3, 20), QTime(9, 30, 5)};
    CLogThread log;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        log.setClock([this] { return now; });
    }
    QString file(const QString& module, QDate day = QDate(2026, 3, 20))
    {
        return readAll(CLogThread::logFilePath(dir.path(), day, module));
    }
};

TEST_F(LogFixture, LevelsArePerModuleAndUnconfiguredModulesAreDropped)
{
    log.startLogThread({{3, "ui"}, {5, "session"}, {0, "center"}}, dir.path());
    struct Case
    {
        const char* module;
        int level;
        bool written;
    } cases[] = {
        {"ui", 1, true},      {"ui", 3, true},       {"ui", 4, false},     {"session", 5, true},
        {"session", 4, true}, {"center", 1, false},  {"kline", 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(log.isEnabled(c.module, c.level), c.written) << c.module << " " << c.level;
        log.writeLog(c.module, c.level, "f.cpp fn 1 ", QStringLiteral("%1-%2").arg(c.module).arg(c.level));
    }
    ASSERT_TRUE(log.flush());
    for (const auto& c : cases) {
        const QString text = QStringLiteral("%1-%2\n").arg(c.module).arg(c.level);
        EXPECT_EQ(file(c.module).contains(text), c.written) << c.module << " " << c.level;
    }
    EXPECT_FALSE(QFile::exists(CLogThread::logFilePath(dir.path(), now.date(), "kline")));
}

TEST_F(LogFixture, LineCarriesStampThreadIdLocationAndText)
{
    log.startLogThread({{4, "session"}}, dir.path());
    // The text keeps full-width punctuation as it is.
    log.writeLog("session", 3,
                 logLocation("/a/b\\c/DuvSendSession.cpp",
                             "bool CDuvSendSession::SendMsg(std::shared_ptr<STMsgPkg>, const QString&) const", 42),
                 QStringLiteral("[CDuvSendSession] send request_id\uFF1A7\uFF0Ccmd=300001"));
    ASSERT_TRUE(log.flush());
    const QString text = file("session");
    static const QRegularExpression line(
        QStringLiteral("^20260320 09:30:05 \\d+ DuvSendSession.cpp CDuvSendSession::SendMsg 42 "
                       "\\[CDuvSendSession\\] send request_id\uFF1A7\uFF0Ccmd=300001\n$"));
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
}

TEST(LogMacro, SkipsTheTextOfDisabledLevelsAndWritesTheLocation)
{
    // ctest runs every case in its own process, so starting the process-wide
    // writer here touches no other case.
    QTemporaryDir dir;
    CLogThread::instance()->startLogThread({{2, "ui"}}, dir.path());
    int built = 0;
    auto text = [&] {
        ++built;
        return QStringLiteral("costly %1").arg(built);
    };
    LOG_DEBUG(LogModule::UI, text());
    LOG_WARN(LogModule::UI, text());
    LOG_ERROR(LogModule::SESSION, text());
    EXPECT_EQ(built, 1);
    ASSERT_TRUE(CLogThread::instance()->flush());
    const QString written =
        readAll(CLogThread::logFilePath(dir.path(), QDate::currentDate(), "ui"));
    EXPECT_TRUE(written.contains(QStringLiteral("LogThreadTest.cpp {anonymous}::LogMacro_SkipsTheTextOfDisabledLevelsAndWritesTheLocation_Test::TestBody ")));
    EXPECT_TRUE(written.endsWith(QStringLiteral(" costly 1\n")));
}

TEST_F(LogFixture, LinesGoToTheDirectoryOfTheirDayAndANewDayOpensANewFile)
{
    log.startLogThread({{3, "ui"}}, dir.path());
    log.writeLog("ui", 3, "", "before midnight");
    now = QDateTime(QDate(2026, 3, 21), QTime(0, 0, 1));
    log.writeLog("ui", 3, "", "after midnight");
    ASSERT_TRUE(log.flush());
    EXPECT_TRUE(file("ui", QDate(2026, 3, 20)).contains("before midnight"));
    EXPECT_FALSE(file("ui", QDate(2026, 3, 20)).contains("after midnight"));
    EXPECT_TRUE(file("ui", QDate(2026, 3, 21)).contains("after midnight"));
}

TEST_F(LogFixture, StartRemovesDatedDirectoriesOlderThanThirteenDays)
{
    QDir d(dir.path());
    const QStringList names{"20260306", "20260307", "20260319", "notadate", "2026030"};
    for (const QString& n : names)
        ASSERT_TRUE(d.mkpath(n));
    log.startLogThread({{3, "ui"}}, dir.path());
    EXPECT_FALSE(d.exists("20260306")); // 14 days before 2026-03-20
    EXPECT_TRUE(d.exists("20260307"));  // exactly 13 days: kept
    EXPECT_TRUE(d.exists("20260319"));
    EXPECT_TRUE(d.exists("notadate"));
    EXPECT_TRUE(d.exists("2026030"));
}

TEST_F(LogFixture, LinesWrittenBeforeStartAreDeliveredByLevel)
{
    log.writeLog("ui", 3, "", "early info");
    log.writeLog("ui", 5, "", "early trace");
    log.startLogThread({{3, "ui"}}, dir.path());
    ASSERT_TRUE(log.flush());
    EXPECT_TRUE(file("ui").contains("early info"));
    EXPECT_FALSE(file("ui").contains("early trace"));
}

TEST_F(LogFixture, ManyThreadsLoseNoLine)
{
    log.startLogThread({{3, "ui"}}, dir.path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 500; ++i)
                log.writeLog("ui", 3, "", QStringLiteral("t%1 i%2").arg(t).arg(i));
        });
    }
    for (auto& t : threads)
        t.join();
    ASSERT_TRUE(log.flush());
    EXPECT_EQ(file("ui").count('\n'), 2000);
}

} // namespace

namespace {

TEST_F(LogFixture, LinesAfterStopAreDroppedNotQueued)
{
    log.startLogThread({{3, "ui"}}, dir.path());
    log.writeLog("ui", 3, "", "before stop");
    log.stopLogThread();
    for (int i = 0; i < 100; ++i)
        log.writeLog("ui", 3, "", "after stop");
    EXPECT_TRUE(log.flush(100)); // nothing is left waiting for a writer
    EXPECT_TRUE(file("ui").contains("before stop"));
    EXPECT_FALSE(file("ui").contains("after stop"));
}

} // namespace
