/*
 * Keeps a shared list of window pointers it does not own; followWindows returns a copy, so later
 * changes leave a caller's loop undisturbed.
 */
#include "FollowWindows.h"

namespace {
// GUI thread only, hence no lock.
QList<QWidget*>& followList()
{
    static QList<QWidget*> list;
    return list;
}
} // namespace

bool CFollowWindows::addFollowWindow(QWidget* window)
{
    followList().append(window);
    return true;
}

bool CFollowWindows::removeFollowWindow(QWidget* window)
{
    followList().removeOne(window);
    return true;
}

QList<QWidget*> CFollowWindows::followWindows()
{
    return followList();
}
