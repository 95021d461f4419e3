// The workspace's template operations: loading a template into the current
// tab, the tab backup written at save and close and restored at start, and
// the built-in and user templates applied from the menu and the manager.
#include "CustomTabWidget.h"

#include "CommonMessageBox.h"
#include "CustomTabPage.h"
#include "DialogRunner.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "MiniCustomView.h"
#include "MiniViewManage.h"
#include "Rights.h"
#include "SessionInfo.h"
#include "ValueFormat.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

// The views of a built-in layout that has size variants: the array of the
// user's font size (0 to 3), none for any other value.
QJsonArray sizedViews(const QJsonObject& templateObject)
{
    static const char* const keys[] = {"templateViewMini", "templateView", "templateViewLarge", "templateViewMax"};
    const int font = CLoginDataManager::instance()->getViewParam(5);
    if (font < 0 || font > 3)
        return QJsonArray();
    return templateObject.value(QLatin1String(keys[font])).toArray();
}

bool hasSizeVariants(const QString& name)
{
    return name == QLatin1String("Options") || name == QLatin1String("Multi Quote") ||
           name == QLatin1String("Futures");
}

QJsonObject backupEntry(const QString& name, const QJsonArray& views)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("templateName"), name);
    entry.insert(QStringLiteral("templateRemark"), QStringLiteral("customView_backup"));
    entry.insert(QStringLiteral("templateView"), views);
    entry.insert(QStringLiteral("datetime"), formatDateTime(QDateTime::currentDateTime()));
    return entry;
}

} // namespace

void CCustomTabWidget::loadTemplateViews(const QJsonObject& templateObject, bool builtIn)
{
    if (!templateObject.contains(QStringLiteral("templateView")) || !currentPage())
        return;
    const QString name = templateObject.value(QStringLiteral("templateName")).toString();
    m_tabBar->setCurrentTabName(name);
    currentPage()->setWindowTitle(name);

    const bool sized = builtIn && hasSizeVariants(name);
    const QJsonArray views = sized ? sizedViews(templateObject)
                                   : templateObject.value(QStringLiteral("templateView")).toArray();
    const bool activate = !sized;
    QMap<uint, QString> accounts;
    int placed = 0;
    for (int i = 0; i < views.size(); ++i) {
        if (!views.at(i).isObject()) {
            LOG_WARN("ui", QStringLiteral("[CCustomTabWidget] template %1: entry %2 is no view, skipped").arg(name).arg(i));
            continue;
        }
        if (placed == kMaxTemplateViews) {
            LOG_WARN("ui", QStringLiteral("[CCustomTabWidget] template %1: more than %2 views, %3 skipped")
                               .arg(name)
                               .arg(kMaxTemplateViews)
                               .arg(views.size() - i));
            break;
        }
        const QJsonObject element = views.at(i).toObject();
        MiniCustomView* view = createView(element.value(QStringLiteral("ViewType")).toInt());
        if (!view)
            continue;
        ++placed;
        view->setTemplateId(m_currentTemplateId);
        view->setTabPage(currentPage());
        placeView(view, activate);
        view->setViewParam(element);
        const uint group = uint(element.value(QStringLiteral("groupId")).toInt());
        if (element.contains(QStringLiteral("account")) && !accounts.contains(group))
            accounts.insert(group, element.value(QStringLiteral("account")).toString());
    }
    CMiniViewManage::instance()->setGroupAccounts(uint(m_currentTemplateId), accounts);
}

void CCustomTabWidget::saveTabsLayout(bool closing)
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] saveTabsLayout(%1)").arg(closing ? 1 : 0));
    QJsonObject backup;
    for (int i = 0; i < count(); ++i) {
        auto* page = qobject_cast<CCustomTabPage*>(widget(i));
        if (!page)
            continue;
        const uint templateId = uint(page->getTemplateId());
        backup.insert(QString::number(i), backupEntry(m_tabBar->tabData(i).toString(),
                                                      CMiniViewManage::instance()->getTemplateViewParams(templateId)));
        if (closing)
            CMiniViewManage::instance()->deleteTemplateViews(templateId);
    }
    CLoginDataManager::instance()->setCustomTradeConfig(backup);
    emit closeSignal(closing);
}

void CCustomTabWidget::restoreTabsLayout()
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] restoreTabsLayout"));
    const QJsonObject backup = CLoginDataManager::instance()->getCustomTradeConfig();
    if (backup.isEmpty()) {
        const QJsonObject builtIn = BaseConfig::instance()->readCommonCustomView();
        if (builtIn.isEmpty())
            return;
        const bool tradeRight = CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM);
        const QJsonObject first = tradeRight ? builtIn.constBegin().value().toObject()
                                             : builtIn.value(QStringLiteral("3")).toObject();
        if (!first.contains(QStringLiteral("templateView")))
            return;
        if (addTemplateTab(tr("Trade")))
            loadTemplateViews(first, false);
        return;
    }

    while (count() > 0)
        removeTabAt(0);
    for (auto it = backup.constBegin(); it != backup.constEnd(); ++it) {
        if (!it.value().isObject()) {
            LOG_WARN("ui", QStringLiteral("[CCustomTabWidget] tab backup entry %1 is no template, skipped").arg(it.key()));
            continue;
        }
        const QJsonObject entry = it.value().toObject();
        if (!entry.contains(QStringLiteral("templateView")))
            continue;
        // A refused tab (the limit) skips its entry: its views never land in
        // the tab that happens to be current.
        CCustomTabPage* page = addTemplateTab(entry.value(QStringLiteral("templateName")).toString());
        if (!page)
            continue;
        loadTemplateViews(entry, false);
        const QJsonArray geometry = entry.value(QStringLiteral("geometry")).toArray();
        if (geometry.size() == 4) {
            const int top = geometry.at(0).toInt(), bottom = geometry.at(1).toInt();
            const int left = geometry.at(2).toInt(), right = geometry.at(3).toInt();
            popOutTab(page, QRect(QPoint(left, top), QPoint(right, bottom)));
        }
    }
}

void CCustomTabWidget::updateViewParamSlot(const int& id)
{
    if (id == 3)
        restoreTabsLayout();
}

void CCustomTabWidget::onUseCommonTemplateSlot(QString key)
{
    if (CMiniViewManage::instance()->getTemplateViewCount(uint(m_currentTemplateId)) > 0) {
        CommonMessageBox box(0, tr("Info"), tr("Do you want to override the current template layout?"), this);
        if (m_runner->exec(&box) != 1)
            return;
    }
    const QJsonObject builtIn = BaseConfig::instance()->readCommonCustomView();
    if (!builtIn.contains(key))
        return;
    CMiniViewManage::instance()->deleteTemplateViews(uint(m_currentTemplateId));
    CMiniViewManage::instance()->addTemplate(m_currentTemplateId);
    loadTemplateViews(builtIn.value(key).toObject(), true);
}

void CCustomTabWidget::onUseTemplate(QString name)
{
    const QJsonObject templates = CLoginDataManager::instance()->getCustomTemplate();
    const QJsonObject chosen = templates.value(name).toObject();
    if (!chosen.contains(QStringLiteral("templateView")))
        return;
    CMiniViewManage::instance()->deleteTemplateViews(uint(m_currentTemplateId));
    CMiniViewManage::instance()->addTemplate(m_currentTemplateId);
    loadTemplateViews(chosen, false);
}

void CCustomTabWidget::on_btnSaveTemplate()
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] Template button  clicked"));
}

void CCustomTabWidget::on_btnTemplateManage()
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] TemplateMange button clicked"));
}

void CCustomTabWidget::onSaveTemplate(QString name, QString remark)
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] save template %1 (%2): the save dialog is not in this build")
                       .arg(name, remark));
}

void CCustomTabWidget::onDeleteTemplate(QString name)
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] delete template %1: the template manager is not in this build")
                       .arg(name));
}
