#pragma once
// Process-wide list of the top-level windows that move along with the
// frameless main window while it is dragged. It lives here, below the main
// window's library, so dialogs can register before the main window exists;
// the main window forwards its own statics to it.
#include <QList>

class QWidget;

class CFollowWindows
{
public:
    // Appends the window (duplicates allowed); returns true.
    static bool addFollowWindow(QWidget* window);
    // Removes the first occurrence, if any; returns true in every case.
    static bool removeFollowWindow(QWidget* window);
    static QList<QWidget*> followWindows();
};
