// Process entry: crash handlers, the single-instance application object,
// the program's parts (ProgramParts.h), then the start sequence: init
// (directories, log, lock, sessions, centres, login dialog) and startUi
// (main window, event loop, shut-down).

#include <QCoreApplication>

#include "CrashHandler.h"
#include "LogThread.h"
#include "ProgramParts.h"
#include "SingleApplication.h"
#include "UiStartManage.h"

int main(int argc, char** argv)
{
    setProcessCrashHandlers();
    // The embedded web pages share OpenGL contexts; must precede the
    // application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    CSingleApplication app(argc, argv);
    installQuitOnTerminationSignals();

    // Every creator, hook and factory the start sequence and the views need.
    programparts::registerProgramParts();

    CUiStartManage* start = CUiStartManage::instance();
    int code = 0;
    if (start->init() != 0) {
        if (app.isRunning()) {
            // Another copy runs: bring it to the front and end quietly.
            app.sendMessage(QString::fromLatin1(CSingleApplication::kRunningMessage));
            code = 0;
        } else {
            // A cancelled login ends with 0, a start that failed with 1.
            code = start->startFailed() ? 1 : 0;
        }
    } else {
        code = start->startUi();
    }
    CLogThread::instance()->stopLogThread();
    return code;
}
