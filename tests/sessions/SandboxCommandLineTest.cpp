// The sandbox program's command line, run as a process: --help prints the
// usage (its options and standard-input commands) and exits 0; an option it
// does not know, or one without its value, prints the usage and exits
// non-zero; neither starts a service. The README names every option and
// command the usage lists.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include "TestSupport.h"

namespace {

// Launches the built sandbox_server as a child process and judges it purely by exit code, standard
// output and standard error. Each test gets a SandboxRun from runSandbox. The first two look at
// its ended flag before the rest, since a run that had to be killed has no meaningful exit code.
// usageNames reduces the help text to bare option and command names, which one test compares with
// a fixed list and another with the README.
struct SandboxRun
{
    // Stays -1 when the process could not be launched, so a check for 0 fails.
    int exitCode = -1;
    // True only when the process exited by itself within the wait; a killed one keeps false.
    bool ended = false;
    QByteArray out;
    QByteArray err;
};

SandboxRun runSandbox(const QStringList& arguments)
{
    QProcess process;
    process.start(testsupport::binaryPath(QStringLiteral("bin/sandbox_server")), arguments);
    SandboxRun run;
    if (!process.waitForStarted(5000))
        return run;
    run.ended = process.waitForFinished(10000);
    if (!run.ended) {
        // It went on to start the services.
        process.kill();
        // Lets the killed child be reaped before its exit code and output are read.
        process.waitForFinished(5000);
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A service's start shows as a line "sandbox: <what> 127.0.0.1:<port>".
bool startedSomething(const QByteArray& out)
{
    // MultilineOption lets ^ match at the start of every line, so a service line is found after
    // other output too.
    static const QRegularExpression line(QStringLiteral("^sandbox: .*127\\.0\\.0\\.1"),
                                         QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(out)).hasMatch();
}

// The names the usage lists: its options ("--port-offset") and its
// commands ("autofill", "drop gateway"), each up to its first argument.
QStringList usageNames(const QString& usage)
{
    QStringList names;
    // Needs two dashes, so "-h, --help" yields only "--help".
    static const QRegularExpression option(QStringLiteral("--[a-z-]+"));
    bool commands = false;
    for (const QString& line : usage.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Commands")))
            commands = true;
        // Entries are indented by exactly two spaces; headings, blank lines and deeper-indented
        // continuation lines are skipped.
        if (!line.startsWith(QLatin1String("  ")) || line.startsWith(QLatin1String("   ")))
            continue;
        // A run of two spaces ends the syntax, so options mentioned in the description are not
        // collected.
        const QString syntax = line.trimmed().section(QStringLiteral("  "), 0, 0);
        if (!commands) {
            for (auto m = option.globalMatch(syntax); m.hasNext();)
                names << m.next().captured();
            continue;
        }
        QStringList words;
        for (const QString& word : syntax.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The first placeholder or choice ends the name: "fill <id> [qty]" gives "fill".
            if (word.startsWith(QLatin1Char('<')) || word.startsWith(QLatin1Char('[')) || word.contains(QLatin1Char('|')))
                break;
            words << word;
        }
        names << words.join(QLatin1Char(' '));
    }
    return names;
}

TEST(SandboxCommandLine, HelpPrintsTheUsageAndStartsNothing)
{
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        const SandboxRun run = runSandbox({QString::fromLatin1(flag)});
        ASSERT_TRUE(run.ended) << "it started the services: " << run.out.constData();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.startsWith("Usage: sandbox_server")) << run.out.constData();
        EXPECT_FALSE(startedSomething(run.out)) << run.out.constData();
        const QStringList names = usageNames(QString::fromUtf8(run.out));
        for (const char* expected : {"--port-offset", "--print-requests", "--help", "autofill", "fill", "book",
                                     "drop gateway", "drop feed", "push-session-invalid", "watch-lists"})
            EXPECT_TRUE(names.contains(QString::fromLatin1(expected))) << expected << " not in the usage";
    }
}

TEST(SandboxCommandLine, AWrongOptionPrintsTheUsageAndFails)
{
    // 50000 is itself a possible port number, so that case needs a limit tighter than 65535.
    const struct
    {
        const char* name;
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {"unknown option", {QStringLiteral("--verbose")}, "unknown option --verbose"},
        {"unknown after a good one", {QStringLiteral("--print-requests"), QStringLiteral("start")},
         "unknown option start"},
        {"offset without its number", {QStringLiteral("--port-offset")}, "--port-offset needs a number"},
        {"offset not a number", {QStringLiteral("--port-offset"), QStringLiteral("ten")}, "bad port offset ten"},
        {"offset beyond the ports", {QStringLiteral("--port-offset"), QStringLiteral("50000")},
         "bad port offset 50000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SandboxRun run = runSandbox(c.arguments);
        ASSERT_TRUE(run.ended) << "it started the services: " << run.out.constData();
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.constData();
        EXPECT_TRUE(run.err.contains("Usage: sandbox_server")) << run.err.constData();
        EXPECT_FALSE(startedSomething(run.out)) << run.out.constData();
        // On an error the usage goes to standard error alone, whereas --help writes it to standard
        // output.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    }
}

TEST(SandboxCommandLine, TheReadmeNamesEveryOptionAndCommandOfTheUsage)
{
    const SandboxRun run = runSandbox({QStringLiteral("--help")});
    ASSERT_EQ(run.exitCode, 0);
    QFile readme(testsupport::sourcePath(QStringLiteral("README.md")));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const QStringList names = usageNames(QString::fromUtf8(run.out));
    // Without this floor, a usage layout the parser cannot read would give an empty list and the
    // loop below would pass unchecked.
    ASSERT_GE(names.size(), 20) << names.join(QLatin1Char(',')).toStdString();
    // Only the opening backtick is required, so a name followed by its arguments inside the same
    // code span still matches.
    for (const QString& name : names)
        EXPECT_TRUE(text.contains(QLatin1Char('`') + name)) << name.toStdString() << " is not in the README";
}

} // namespace
