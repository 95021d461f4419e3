// The workspace's floating windows: a tab dragged out of the bar (or restored
// with a window geometry) becomes a window of its own and docks back when
// its title is released over the bar. Each window counts among the six
// workspaces until it closes or docks.
#include "CustomTabWidget.h"

#include "CustomTabPage.h"
#include "CustomTabPopup.h"
#include "LogThread.h"
#include "MiniCustomView.h"
#include "MiniViewManage.h"
#include "WorkspaceTemplates.h"

#include <QGuiApplication>
#include <QScreen>

QRect CCustomTabWidget::floatingPlace(const workspacetemplate::Edges& edges)
{
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    return workspacetemplate::fitToScreens(edges, CCustomTabPopup::minimumFloatingSize(), screens);
}

void CCustomTabWidget::popOutTab(QWidget* page, const QRect& geometry)
{
    auto* tabPage = qobject_cast<CCustomTabPage*>(page);
    const int index = indexOf(page);
    if (!tabPage || index < 0)
        return;
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] popOutTab(template %1)").arg(tabPage->getTemplateId()));
    const QString shown = m_tabBar->shownTabName(index);
    const QString name = m_tabBar->tabData(index).toString();
    removeTab(index);

    auto* popup = new CCustomTabPopup(nullptr);
    connect(this, &CCustomTabWidget::closeSignal, popup, &CCustomTabPopup::onClose);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setTitle(shown);
    page->setWindowTitle(name);
    page->setParent(popup);
    popup->setContentWidget(page);
    // Every floating window, dragged out or restored, whole on a screen.
    popup->setGeometry(floatingPlace({geometry.top(), geometry.bottom(), geometry.left(), geometry.right()}));
    connect(popup, &CCustomTabPopup::dragRelease, this, &CCustomTabWidget::dockPopup);
    connect(popup, &CCustomTabPopup::closeSignal, this, &CCustomTabWidget::onPopupClosed);
    connect(popup, &CCustomTabPopup::popupMoveSignal, this, &CCustomTabWidget::onPopupMoveSlot);
    CMiniViewManage::instance()->setTemplateDialogParent(uint(tabPage->getTemplateId()), popup);
    // The window has no parent: a workspace going away without its close
    // sequence takes its windows and their views along.
    QObject* owner = this;
    connect(this, &QObject::destroyed, popup, [popup, owner] {
        // Nothing may reach the half-destroyed workspace any more.
        QObject::disconnect(popup, nullptr, owner, nullptr);
        if (popup->templateId() >= 0)
            CMiniViewManage::instance()->deleteTemplateViews(uint(popup->templateId()));
        popup->close();
    });
    m_popups.append(popup);
    popup->show();
    page->show();
    popup->activateWindow();
    popup->setFocus();
}

void CCustomTabWidget::dockPopup(QPoint globalPos)
{
    auto* popup = qobject_cast<CCustomTabPopup*>(sender());
    if (!popup)
        return;
    setSelectedProperty(m_tabBar, false);
    const QPoint local = m_tabBar->mapFromGlobal(globalPos);
    auto* page = qobject_cast<CCustomTabPage*>(popup->getContentWidget());
    // Anywhere on the strip, not only on the tabs: the strip is drawn
    // across the whole width.
    if (!page || isHidden() || !tabStripRect().contains(mapFromGlobal(globalPos)))
        return;
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] dockPopup(template %1)").arg(page->getTemplateId()));
    const int at = m_tabBar->tabAt(local);
    const int index = insertTab(at < 0 ? count() : at, page, QString());
    setCurrentIndex(index);
    m_tabBar->addTemplateButton(index);
    m_tabBar->setCurrentTabName(page->windowTitle());
    CMiniViewManage::instance()->setTemplateDialogParent(uint(page->getTemplateId()), m_dialogParent);
    // The workspace stays counted: it is a tab again.
    disconnect(popup, &CCustomTabPopup::closeSignal, this, &CCustomTabWidget::onPopupClosed);
    disconnect(this, &CCustomTabWidget::closeSignal, popup, &CCustomTabPopup::onClose);
    m_popups.removeAll(popup);
    popup->close();
}

void CCustomTabWidget::onPopupClosed()
{
    --m_tabCount;
    m_popups.removeAll(qobject_cast<CCustomTabPopup*>(sender()));
}

void CCustomTabWidget::closeFloatingWindows()
{
    const QList<QPointer<CCustomTabPopup>> popups = m_popups;
    for (const QPointer<CCustomTabPopup>& popup : popups) {
        if (!popup)
            continue;
        // Forgotten at once: a late delete of the old views must not touch
        // a tab that gets the same views again.
        if (popup->templateId() >= 0)
            CMiniViewManage::instance()->deleteTemplateViews(uint(popup->templateId()));
        popup->close();
    }
    m_popups.clear();
}

QList<CCustomTabPopup*> CCustomTabWidget::floatingWindows() const
{
    QList<CCustomTabPopup*> open;
    for (const QPointer<CCustomTabPopup>& popup : m_popups)
        if (popup)
            open << popup.data();
    return open;
}
