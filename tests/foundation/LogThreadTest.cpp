#include "LogPeerText.h"
#include "LogThread.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iterator>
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
        QStringLiteral("^20260320 09:30:05 \\d+ INFO DuvSendSession.cpp CDuvSendSession::SendMsg 42 "
                       "\\[CDuvSendSession\\] send request_id\uFF1A7\uFF0Ccmd=300001\n$"));
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
}

TEST_F(LogFixture, EveryLineCarriesItsLevelWord)
{
    log.startLogThread({{5, "ui"}}, dir.path());
    const struct
    {
        int level;
        const char* word;
    } levels[] = {{1, "ERROR"}, {2, "WARN"}, {3, "INFO"}, {4, "DEBUG"}, {5, "TRACE"}};
    for (const auto& l : levels)
        log.writeLog("ui", l.level, QStringLiteral("F.cpp f 1 "), QStringLiteral("level %1").arg(l.level));
    ASSERT_TRUE(log.flush());
    const QStringList lines = file("ui").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    for (int i = 0; i < 5; ++i) {
        static const QRegularExpression shape(QStringLiteral("^20260320 09:30:05 \\d+ (\\w+) F.cpp f 1 level (\\d)$"));
        const auto m = shape.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(m.captured(1), QLatin1String(levels[i].word));
        EXPECT_EQ(m.captured(2).toInt(), levels[i].level);
    }
}

// A message that ends with a line break, or holds one, still makes exactly
// one line with a stamp and a level: no blank or level-less lines between.
TEST_F(LogFixture, EveryMessageStaysOnItsOwnLine)
{
    log.startLogThread({{5, "session"}}, dir.path());
    const struct
    {
        const char* message;
        const char* written;
    } cases[] = {
        {"start ConnectServer\n", "start ConnectServer"},
        {"ends in CRLF\r\n", "ends in CRLF"},
        {"two\nparts\rin one", "two parts in one"},
        {"\n", ""},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        log.writeLog("session", 3, QStringLiteral("F.cpp f 1 "), QString::fromLatin1(c.message));
    ASSERT_TRUE(log.flush());
    const QString text = file("session");
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), int(std::size(cases)) + 1) << text.toStdString();
    EXPECT_TRUE(lines.last().isEmpty());
    for (size_t i = 0; i < std::size(cases); ++i) {
        static const QRegularExpression shape(QStringLiteral("^20260320 09:30:05 \\d+ INFO F.cpp f 1 (.*)$"));
        const auto m = shape.match(lines[int(i)]);
        ASSERT_TRUE(m.hasMatch()) << lines[int(i)].toStdString();
        EXPECT_EQ(m.captured(1), QLatin1String(cases[i].written));
    }
}

TEST(LogPeerText, OutsideTextStaysOneBoundedLine)
{
    const struct
    {
        const char* name;
        QString text;
        int max;
        QString logged;
    } cases[] = {
        {"plain", QStringLiteral("v1"), 64, QStringLiteral("v1")},
        {"wide characters kept", QStringLiteral("\u6052\u751f\u6307\u6570"), 64, QStringLiteral("\u6052\u751f\u6307\u6570")},
        {"forged second line", QStringLiteral("v1\n20260320 09:30:05 1 ERROR x"), 64,
         QStringLiteral("v1\\n20260320 09:30:05 1 ERROR x")},
        {"controls and backslash", QStringLiteral("a\r\t\x01\x7f\\n"), 64, QStringLiteral("a\\r\\t\\x01\\x7f\\\\n")},
        {"line separator", QStringLiteral("a\u2028b"), 64, QStringLiteral("a\\u2028b")},
        {"cut with the count left out", QString(10000, QLatin1Char('x')), 8, QStringLiteral("xxxxxxxx...(+9992)")},
        {"empty", QString(), 8, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logPeerText(c.text, c.max), c.logged) << c.name;
}

TEST(LogMacro, SkipsTheTextOfDisabledLevelsAndWritesTheLocation)
{
    // The process-wide writer, unstarted before and after this case.
    QTemporaryDir dir;
    struct ResetLog
    {
        ResetLog() { CLogThread::instance()->reset(); }
        ~ResetLog() { CLogThread::instance()->reset(); }
    } resetLog;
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

// What a test's log capture relies on: after a reset the writer starts again
// into another directory, and nothing of before (written, queued or the
// pinned clock) is carried into it.
TEST_F(LogFixture, AResetWriterStartsAfreshElsewhere)
{
    QTemporaryDir second;
    log.startLogThread({{3, "ui"}}, dir.path());
    log.writeLog("ui", 3, "", "first run");
    log.reset();
    EXPECT_FALSE(log.isStarted());
    log.writeLog("ui", 3, "", "between runs");  // kept only until the next reset
    log.reset();
    log.startLogThread({{3, "ui"}}, second.path());
    log.writeLog("ui", 3, "", "second run");
    ASSERT_TRUE(log.flush());
    const QString first = file("ui");  // the pinned day
    // Today's file: the pinned clock went with the reset.
    const QString again = readAll(CLogThread::logFilePath(second.path(), QDate::currentDate(), "ui"));
    EXPECT_TRUE(first.contains("first run"));
    EXPECT_TRUE(again.endsWith(" second run\n")) << again.toStdString();
    EXPECT_FALSE(again.contains("first run") || again.contains("between runs") || first.contains("second run"));
}

// Both lines of the scope timer name the code that made it, not the timer's own.
TEST_F(LogFixture, RuntimeLoggerLinesCarryTheCallersLocation)
{
    struct ResetLog
    {
        ~ResetLog() { CLogThread::instance()->reset(); }
    } resetLog;
    CLogThread::instance()->reset();
    CLogThread::instance()->startLogThread({{4, "session"}, {3, "ui"}}, dir.path());
    int macroLine = 0;
    int plainLine = 0;
    {
        macroLine = __LINE__ + 1;
        RUNTIME_LOGGER(LogModule::SESSION, QStringLiteral("[Caller] timed %1"));
        plainLine = __LINE__ + 1;
        RuntimeLogger plain(LogModule::SESSION, QStringLiteral("[Caller] plain"));
        RuntimeLogger quiet(LogModule::UI, QStringLiteral("[Caller] below the ui level"));
    }
    ASSERT_TRUE(CLogThread::instance()->flush());
    const QString text = readAll(CLogThread::logFilePath(dir.path(), QDate::currentDate(), "session"));
    const QString macroAt =
        QStringLiteral("LogThreadTest.cpp {anonymous}::LogFixture_RuntimeLoggerLinesCarryTheCallersLocation_Test::TestBody %1 ")
            .arg(macroLine);
    const QString plainAt = QStringLiteral("LogThreadTest.cpp TestBody %1 ").arg(plainLine);
    struct Case
    {
        QString needle;
        int count;
    } cases[] = {
        {macroAt + "[RuntimeLogger] [Caller] timed %1 begin, time:", 1},
        {macroAt + "[RuntimeLogger] [Caller] timed %1 end, time:", 1},
        {plainAt + "[RuntimeLogger] [Caller] plain begin, time:", 1},
        {plainAt + "[RuntimeLogger] [Caller] plain end, time:", 1},
        {"LogThread.cpp", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text.count(c.needle), c.count) << c.needle.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(readAll(CLogThread::logFilePath(dir.path(), QDate::currentDate(), "ui")).isEmpty());
}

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
