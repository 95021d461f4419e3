#pragma once
// The process-wide one-second clock: the main window starts it, the title
// bar's clock and the clock views follow its timeout.
class QTimer;

class CClockTimer
{
public:
    static constexpr int kIntervalMs = 1000;

    // Created on first use on the GUI thread as a child of the application,
    // so it goes with the application instead of outliving it as a static
    // QTimer would. Null without an application object.
    static QTimer* instance();
    // Starts it with kIntervalMs; a running clock keeps its phase.
    static void start();
};
