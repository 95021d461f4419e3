// Shared entry of every test executable. It sets the headless defaults itself
// so a test binary runs the same from ctest, a shell, or a machine without a
// display.
#include <QApplication>
#include <QCoreApplication>
#include <QStandardPaths>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs the binary at build time: list without Qt. Read
    // before InitGoogleTest, which takes its flags out of argv.
    bool listOnly = false;
    for (int i = 1; i < argc; ++i)
        listOnly = listOnly || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    ::testing::InitGoogleTest(&argc, argv);
    if (listOnly)
        return RUN_ALL_TESTS();
    // Widgets are driven off screen unless the caller chose a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Keep tests away from the developer's real per-user data.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Presses a test makes one after another are separate presses, however
    // fast the machine: no double-click time, so no order input takes one
    // for the second press of a double click. Tests of double clicks set
    // the time for their scope (testui::DoubleClickIntervalScope).
    QApplication::setDoubleClickInterval(0);
    return RUN_ALL_TESTS();
}
