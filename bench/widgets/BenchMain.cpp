// The widget benchmarks in one program: "paint", "merge" or both (no
// argument).
#include <QApplication>
#include <QStandardPaths>

#include <cstring>

int runTablePaintBench();
int runPositionMergeBench();

int main(int argc, char** argv)
{
    // QApplication picks its platform plugin when constructed, so this default must come first; a
    // value already set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const char* which = argc > 1 ? argv[1] : "";
    int rc = 0;
    // An empty argument also selects both; any other name runs neither and leaves rc at 0.
    if (!*which || std::strcmp(which, "paint") == 0)
        rc |= runTablePaintBench();
    if (!*which || std::strcmp(which, "merge") == 0)
        rc |= runPositionMergeBench();
    return rc;
}
