// The entry of the program's end-to-end suite: an isolated home, a
// sandbox_server process on an offset of its own, the program's own
// registrations and its real start sequence. A robot types the login as a
// user does; once the main window shows, the tests run inside the program's
// event loop, then the main window closes and the program shuts down as it
// always does.
#include "AppContext.h"
#include "CheckBox.h"
#include "CrashHandler.h"
#include "LogThread.h"
#include "LoginDialog.h"
#include "ProgramParts.h"
#include "ProgramRig.h"
#include "SandboxProgram.h"
#include "TestSupport.h"
#include "SingleApplication.h"
#include "UIDataManage.h"
#include "UILoginManage.h"
#include "UiStartManage.h"
#include "WexoClientMainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace programtest {

namespace {
Sandbox* g_sandbox = nullptr;
Answers* g_answers = nullptr;
} // namespace

Sandbox& sandbox()
{
    return *g_sandbox;
}

Answers& answers()
{
    return *g_answers;
}

WexoClientMainWindow* mainWindow()
{
    return g_appContext && g_appContext->m_mainWindow && g_appContext->m_mainWindow->isVisible()
               ? qobject_cast<WexoClientMainWindow*>(g_appContext->m_mainWindow)
               : nullptr;
}

QString programAccount()
{
    return QStringLiteral("demo");
}

} // namespace programtest

namespace {

void say(const QString& text)
{
    std::fprintf(stderr, "program suite: %s\n", qPrintable(text));
}

// Types demo/demo123 into the login dialog once a login would find a route
// (a login before that is refused, rightly, with a box no one here answers),
// ticks the agreement and logs in.
void typeLoginWhenReady(QTimer* robot)
{
    QObject::connect(robot, &QTimer::timeout, robot, [robot] {
        auto* dialog = g_appContext ? qobject_cast<CLoginDialog*>(g_appContext->m_loginDialog) : nullptr;
        if (!dialog || !dialog->isVisible() || dialog->currentPageIndex() != 0)
            return;
        if (!CUIDataManage::instance()->getUILoginManage()->canLogin())
            return;
        robot->stop();
        auto* user = dialog->findChild<QComboBox*>(QStringLiteral("cmbUserName"));
        user->lineEdit()->clear();
        QTest::keyClicks(user->lineEdit(), QStringLiteral("demo"));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edtPwd")), QStringLiteral("demo123"));
        for (CCheckBox* box : dialog->findChildren<CCheckBox*>(QStringLiteral("chkBox")))
            if (box->text().isEmpty())
                box->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnLogin")), Qt::LeftButton);
    });
    robot->start(50);
}

// The program's start sequence with the robot typing the login: `job` runs
// inside the program's loop once the main window shows (its result is the
// run's), then the main window closes and the program ends as it always
// does. `noLogin` says why when no login came.
int runProgram(const QString& programDir, const std::function<int()>& job, const std::function<QString()>& noLogin)
{
    programparts::registerProgramParts();
    CUiStartManage* start = CUiStartManage::instance();
    CUiStartManage::Seams seams;
    seams.programDir = programDir;
    // Another start must not follow an exit 6 here.
    seams.restartLauncher = [](const QString&) { return true; };
    start->setSeams(seams);

    QTimer robot;
    typeLoginWhenReady(&robot);
    if (start->init() != 0) {
        say(noLogin());
        return 1;
    }

    int result = 1;
    programtest::Answers answers;
    programtest::g_answers = &answers;
    QTimer::singleShot(0, [&] {
        if (!testsupport::waitUntil([] { return programtest::mainWindow() != nullptr; }, 30000))
            say(QStringLiteral("no main window"));
        else
            result = job();
        answers.reset();
        if (QWidget* window = programtest::mainWindow())
            window->close();
        else
            QCoreApplication::exit(0);
    });
    const int code = start->startUi();
    if (code != 0)
        say(QStringLiteral("the program ended with %1").arg(code));
    programtest::g_answers = nullptr;
    return result != 0 ? result : (code == 0 ? 0 : 1);
}

// A start of the program of its own, the child of a scenario that restarts
// the program (kChildEnv names its job): the home, the program directory and
// the sandbox are the parent's, given in the environment.
int runChild(int argc, char** argv)
{
    setProcessCrashHandlers();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CSingleApplication app(argc, argv);
    const int result = runProgram(
        qEnvironmentVariable(programtest::kChildAppDirEnv),
        [] { return programtest::runChildJob(qEnvironmentVariable(programtest::kChildEnv)); },
        [] { return QStringLiteral("child: no login"); });
    CLogThread::instance()->stopLogThread();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(programtest::kChildEnv))
        return runChild(argc, argv);
    // Test discovery runs the binary at build time: list without Qt. Read
    // before InitGoogleTest, which takes its flags out of argv.
    bool listOnly = false;
    for (int i = 1; i < argc; ++i)
        listOnly = listOnly || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    ::testing::InitGoogleTest(&argc, argv);
    if (listOnly)
        return RUN_ALL_TESTS();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The program's files go below a home of the suite's own.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString appDir = dir.filePath(QStringLiteral("program"));
    testsupport::makeIsolatedHome(home);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/run")).toUtf8());
    qputenv("TMPDIR", (home + QStringLiteral("/tmp")).toUtf8());
    qunsetenv("TERMINAL_SERVER_CONFIG_KEY");

    setProcessCrashHandlers();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CSingleApplication app(argc, argv);

    programtest::Sandbox sandbox;
    programtest::g_sandbox = &sandbox;
    QByteArray error;
    if (!sandbox.start(&error) || !testsupport::writeSandboxProgramDir(appDir, sandbox.offset(), &error)) {
        say(QStringLiteral("set-up failed: ") + QString::fromUtf8(error));
        sandbox.stop();
        return 1;
    }

    const int result = runProgram(
        appDir,
        [] {
            // The sandbox's user keeps an expired contract in a watch list:
            // the question to delete it comes about a second after the main
            // window shows. It is answered before the first test presses.
            testsupport::waitUntil([] { return !programtest::answers().seen.isEmpty(); }, 5000);
            programtest::answers().reset();
            return RUN_ALL_TESTS();
        },
        [&sandbox] { return QStringLiteral("no login; the sandbox said:\n") + QString::fromUtf8(sandbox.output()); });
    sandbox.stop();
    CLogThread::instance()->stopLogThread();
    return result;
}
