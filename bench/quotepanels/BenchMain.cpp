// The quote panel benches: bench_quotepanels [updates] [ladder|ticker|panels].
#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>

int runLadderBench(int updates);
int runTickerBench(int updates);
int runPanelBench(int records);

int main(int argc, char** argv)
{
    // This has to come before QApplication is constructed, since that is when the platform plugin
    // is loaded.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and becomes 50, so "ladder" given first means 50
    // updates of all three benches.
    const int updates = argc > 1 ? std::max(50, std::atoi(argv[1])) : 1000;
    const char* which = argc > 2 ? argv[2] : "";
    int rc = 0;
    if (!*which || std::strcmp(which, "ladder") == 0)
        rc |= runLadderBench(updates);
    if (!*which || std::strcmp(which, "ticker") == 0)
        rc |= runTickerBench(updates);
    if (!*which || std::strcmp(which, "panels") == 0)
        rc |= runPanelBench(updates);
    return rc;
}
