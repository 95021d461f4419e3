// The workspace's floating windows: a tab dragged out of the bar becomes a
// window of its own and docks back when its title is released over the bar.
#include "CustomTabWidget.h"

#include "LogThread.h"

void CCustomTabWidget::popOutTab(QWidget* page, const QRect& geometry)
{
    if (!page)
        return;
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] popOutTab(%1,%2 %3x%4): the tab stays, no floating window in this build")
                       .arg(geometry.x())
                       .arg(geometry.y())
                       .arg(geometry.width())
                       .arg(geometry.height()));
}

void CCustomTabWidget::dockPopup(QPoint globalPos)
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] dockPopup(%1,%2)").arg(globalPos.x()).arg(globalPos.y()));
}

void CCustomTabWidget::onPopupClosed()
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] onPopupClosed"));
}
