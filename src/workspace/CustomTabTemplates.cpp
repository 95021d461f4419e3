// The workspace's template operations: loading a template into the current
// tab, the tab backup written at save and close and restored at start, and
// the built-in and user templates applied from the menu, saved from the save
// dialog and applied or deleted from the template manager. Every stored
// template is read through WorkspaceTemplates (untrusted input).
#include "CustomTabWidget.h"

#include "ChartConfigDataManage.h"
#include "CommonMessageBox.h"
#include "CustomTabPopup.h"
#include "CustomTool.h"
#include "CustomTabPage.h"
#include "DialogRunner.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "MiniCustomView.h"
#include "MiniViewCreators.h"
#include "MiniViewManage.h"
#include "Rights.h"
#include "SessionInfo.h"
#include "TemplateDialogs.h"
#include "WorkspaceTemplates.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMdiArea>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <functional>

namespace wt = workspacetemplate;

namespace {

const QString kViews = QStringLiteral("templateView");

// The view array of a built-in layout with size variants: the one of the
// user's font size (0 to 3); none for any other value.
QString sizedViewsKey()
{
    static const char* const keys[] = {"templateViewMini", "templateView", "templateViewLarge", "templateViewMax"};
    const int font = CLoginDataManager::instance()->getViewParam(5);
    return font < 0 || font > 3 ? QString() : QLatin1String(keys[font]);
}

bool hasSizeVariants(const QString& name)
{
    return name == QLatin1String("Options") || name == QLatin1String("Multi Quote") ||
           name == QLatin1String("Futures");
}

bool registered(int viewType)
{
    return CMiniViewCreators::isRegistered(viewType);
}

// A view of a template and the frame its template gave it.
struct PlacedView
{
    QPointer<MiniCustomView> view;
    QRect slot;
};

// The smallest size a view is usable at: its own minimum, or what its
// content's layout needs when that is more.
QSize usableMinimum(const MiniCustomView* view)
{
    return view->minimumSize().expandedTo(view->minimumSizeHint()).boundedTo(view->maximumSize());
}

// Told the palette names of the views a template left out.
using LeftOutTip = std::function<void(const QStringList& kinds)>;

// Lays the template's views out on the page as one grid (WorkspaceTemplates'
// arrange): a built-in template's grid fills the page, a saved one (a user
// template, the tab backup) is scaled from the page it was saved on, so a
// tab saved on a large screen and opened on a small one, or the reverse,
// keeps its views' order and proportions with none over another. Where the
// views' minimums do not all fit the page, each view that does not fit
// beside the ones before it (in the template's order) is left out, closed
// and named (leftOut): the rest lie on the page, no scroll bar. A saved
// layout opened on a page no smaller than the one it was saved on keeps
// every view where the user put it (wt::opensAsSaved). A saved
// layout's record on the page (CCustomTabPage::OpenedLayout) learns which
// views it kept and the frames they were given.
void arrangeViews(CCustomTabPage* page, const QList<PlacedView>& placed, bool fill, const QSize& savedOn,
                  const LeftOutTip& leftOut)
{
    QList<wt::Slot> offered;
    QList<MiniCustomView*> candidates;
    for (const PlacedView& p : placed) {
        if (!p.view)
            continue;
        candidates.append(p.view);
        offered.append({p.slot, usableMinimum(p.view), p.view->maximumSize()});
    }
    const wt::Drawn drawn = fill ? wt::Drawn::BoundingBox : wt::Drawn::FromOrigin;
    // The whole inside of the area, as if it showed no scroll bar (the
    // views being replaced may still hold one open).
    QMdiArea* mdi = page->mdiArea();
    const QSize whole = mdi ? mdi->contentsRect().size() : page->viewArea();
    const auto extentOf = [](const QList<QRect>& frames) {
        QRect extent;
        for (const QRect& f : frames)
            extent |= f;
        return extent;
    };
    const auto layOut = [&](const QList<wt::Slot>& bounds) {
        QSize room = whole;
        QList<QRect> frames = wt::arrange(bounds, room, MiniCustomView::kTitleBarHeight, drawn, savedOn);
        // A single view larger than the page runs past it and the page
        // scrolls: its scroll bar takes its breadth from the other
        // direction, so the view is laid out again in what is left.
        for (int round = 0; mdi && round < 2; ++round) {
            const QRect extent = extentOf(frames);
            QSize next = whole;
            if (extent.bottom() >= whole.height())
                next.rwidth() -= mdi->verticalScrollBar()->sizeHint().width();
            if (extent.right() >= whole.width())
                next.rheight() -= mdi->horizontalScrollBar()->sizeHint().height();
            if (next == room)
                break;
            room = next;
            frames = wt::arrange(bounds, room, MiniCustomView::kTitleBarHeight, drawn, savedOn);
        }
        return frames;
    };
    const QRect onPage(QPoint(0, 0), whole);
    const bool asSaved = wt::opensAsSaved(drawn, whole, savedOn);
    QList<MiniCustomView*> views;
    QList<wt::Slot> bounds;
    QList<QRect> frames;
    QList<MiniCustomView*> dropped;
    if (asSaved) {
        views = candidates;
        frames = layOut(offered);
    }
    for (int i = 0; !asSaved && i < candidates.size(); ++i) {
        QList<wt::Slot> tried = bounds;
        tried.append(offered[i]);
        QList<QRect> triedFrames = layOut(tried);
        // The first view stays whatever its size.
        if (!views.isEmpty() && !onPage.contains(extentOf(triedFrames))) {
            dropped.append(candidates[i]);
            continue;
        }
        views.append(candidates[i]);
        bounds = tried;
        frames = triedFrames;
    }
    for (int i = 0; i < views.size(); ++i) {
        if (frames[i] == views[i]->geometry())
            continue;
        views[i]->setGeometry(frames[i]);
        emit views[i]->moveChangeSignal();
    }
    CCustomTabPage::OpenedLayout record = page->openedLayout();
    for (int i = 0; i < record.views.size(); ++i) {
        MiniCustomView* view = record.views[i];
        if (!view)
            continue;
        record.kept[i] = !dropped.contains(view);
        record.frames[i] = view->pageGeometry();
    }
    page->setOpenedLayout(record);
    if (dropped.isEmpty())
        return;
    QStringList kinds;
    for (MiniCustomView* view : dropped) {
        const QString kind = CustomTool::kindName(view->getViewType());
        if (!kind.isEmpty() && !kinds.contains(kind))
            kinds << kind;
        LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] view %1 left out: the page (%2 x %3) is too small")
                           .arg(view->getViewType())
                           .arg(whole.width())
                           .arg(whole.height()));
        view->close();
    }
    if (leftOut)
        leftOut(kinds);
}

// A page restored before it is shown (the program's start) has no size of
// its own yet: its views are laid out once it is shown and laid out, not
// into the size of a widget never laid out.
class ArrangeWhenShown : public QObject
{
public:
    ArrangeWhenShown(CCustomTabPage* page, const QList<PlacedView>& placed, bool fill, const QSize& savedOn,
                     LeftOutTip leftOut)
        : QObject(page), m_page(page), m_placed(placed), m_fill(fill), m_savedOn(savedOn), m_leftOut(std::move(leftOut))
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_page && (event->type() == QEvent::Show || event->type() == QEvent::Resize) &&
            m_page->isVisible()) {
            // After the layout has given the MDI area its size.
            QTimer::singleShot(0, this, [this] {
                if (!m_page->isVisible() || m_page->viewArea().isEmpty() || m_done)
                    return;
                m_done = true;
                arrangeViews(m_page, m_placed, m_fill, m_savedOn, m_leftOut);
                m_page->removeEventFilter(this);
                deleteLater();
            });
        }
        return false;
    }

private:
    CCustomTabPage* m_page;
    QList<PlacedView> m_placed;
    bool m_fill;
    QSize m_savedOn;
    LeftOutTip m_leftOut;
    bool m_done = false;
};

// Qt's largest widget extent: stored edges beyond it are hostile.
constexpr qint64 kFarthest = 16777215;

// The frame a template element gives its view: its stored edges, or the
// view's own frame when it has none.
QRect storedSlot(const QJsonObject& element, const MiniCustomView* view)
{
    wt::Edges e;
    if (!wt::readEdges(element.value(QStringLiteral("geometry")), e))
        return view->geometry();
    const auto bound = [](qint64 v) { return int(std::clamp<qint64>(v, -kFarthest, kFarthest)); };
    return QRect(QPoint(bound(e.left), bound(e.top)), QPoint(bound(e.right), bound(e.bottom))).normalized();
}

// Creates the layout's views in the current tab, each placed and given its
// stored parameters, then lays them out on the page; the first account of
// each group becomes the group's account.
void placeLayout(CCustomTabWidget& workspace, const wt::Layout& layout, bool activate, bool fill)
{
    CCustomTabPage* page = workspace.currentPage();
    const uint templateId = uint(workspace.currentTemplateId());
    QList<PlacedView> placed;
    // A saved layout (drawn on a page of a stored size) is remembered as
    // stored, so that a save before any change writes it back as it was.
    const bool saved = !fill && layout.pageSize.isValid();
    CCustomTabPage::OpenedLayout record;
    record.pageSize = layout.pageSize;
    for (const QJsonObject& element : layout.views) {
        MiniCustomView* view = workspace.createView(element.value(QStringLiteral("ViewType")).toInt());
        if (!view)
            continue;
        view->setTemplateId(int(templateId));
        view->setTabPage(page);
        workspace.placeView(view, activate);
        view->setViewParam(element);
        placed.append({view, storedSlot(element, view)});
        record.elements.append(element);
        record.kept.append(true);
        record.views.append(view);
        record.frames.append(view->pageGeometry());
    }
    if (saved)
        page->setOpenedLayout(record);
    else
        page->forgetOpenedLayout();
    // The workspace outlives its pages' deferred layouts only as a pointer.
    QPointer<CCustomTabWidget> owner(&workspace);
    const LeftOutTip leftOut = [owner](const QStringList& kinds) {
        if (owner)
            owner->tellLeftOutViews(kinds);
    };
    if (page->isVisible() && !page->viewArea().isEmpty())
        arrangeViews(page, placed, fill, layout.pageSize, leftOut);
    else
        new ArrangeWhenShown(page, placed, fill, layout.pageSize, leftOut);
    CMiniViewManage::instance()->setGroupAccounts(templateId, wt::groupAccounts(layout.views));
}

// The page's views as a template entry, with the size of the page they are
// drawn on, so that opening it on a page of another size scales them from
// that size.
QJsonObject pageEntry(const QString& name, const QString& remark, CCustomTabPage* page, uint templateId)
{
    const QString now = wt::stamp(QDateTime::currentDateTime());
    if (!page)
        return wt::makeTemplate(name, remark, CMiniViewManage::instance()->getTemplateViewParams(templateId), now);
    QSize drawnOn;
    QJsonObject entry = wt::makeTemplate(name, remark, page->savedViews(&drawnOn), now);
    if (!drawnOn.isEmpty())
        entry.insert(QStringLiteral("pageSize"), QJsonArray{drawnOn.width(), drawnOn.height()});
    return entry;
}

} // namespace

void CCustomTabWidget::loadTemplateViews(const QJsonObject& templateObject, bool builtIn, bool fillPage)
{
    if (!templateObject.contains(kViews) || !currentPage())
        return;
    const QString name = templateObject.value(QStringLiteral("templateName")).toString();
    const bool sized = builtIn && hasSizeVariants(name);
    const QString key = sized ? sizedViewsKey() : kViews;
    // A size the layouts do not offer: the tab is named, no view placed.
    wt::Layout layout = key.isEmpty() ? wt::Layout{wt::Status::Ok, name, {}, 0, 0, 0, false, {}, {}}
                                      : wt::readTemplate(templateObject, registered, name, key);
    if (layout.status == wt::Status::Malformed)
        return;
    // A nameless template leaves the tab its name.
    if (!name.isEmpty()) {
        m_tabBar->setCurrentTabName(name);
        currentPage()->setWindowTitle(name);
    }
    placeLayout(*this, layout, !sized, fillPage);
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
        backup.insert(QString::number(i),
                      pageEntry(m_tabBar->tabData(i).toString(), QLatin1String(wt::kBackupRemark), page, templateId));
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
        restoreBuiltInLayout();
        return;
    }

    // The floating windows go first, closed and forgotten: the backup holds
    // them too, and the limit of six then counts from zero.
    closeFloatingWindows();
    while (count() > 0)
        removeTabAt(0);
    for (const QString& key : wt::restoreOrder(backup)) {
        const wt::Layout layout =
            wt::readTemplate(backup.value(key), registered, QStringLiteral("backup %1").arg(key));
        if (layout.status != wt::Status::Ok)
            continue;
        // A refused tab (the limit, with its tip) skips its entry: its views
        // never land in the tab that happens to be current, nor its name.
        // A nameless entry keeps the name its new tab was given.
        CCustomTabPage* page = addTemplateTab(layout.name);
        if (!page)
            continue;
        placeLayout(*this, layout, true, false);
        if (layout.hasGeometry)
            popOutTab(page, floatingPlace(layout.geometry));
    }
    // Nothing readable came back: the built-in layout, not a page without
    // a tab (whose palette would refuse every view).
    if (count() == 0 && m_popups.isEmpty())
        restoreBuiltInLayout();
}

void CCustomTabWidget::restoreBuiltInLayout()
{
    const QJsonObject builtIn = BaseConfig::instance()->readCommonCustomView();
    if (builtIn.isEmpty())
        return;
    const bool tradeRight = CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM);
    const QJsonObject first = tradeRight ? builtIn.constBegin().value().toObject()
                                         : builtIn.value(QStringLiteral("3")).toObject();
    if (!first.contains(kViews))
        return;
    if (addTemplateTab(tr("Trade")))
        loadTemplateViews(first, false, true);
}

void CCustomTabWidget::tellLeftOutViews(const QStringList& kinds)
{
    if (kinds.isEmpty())
        return;
    // The note wraps: each name stays whole on its line.
    QStringList names;
    for (const QString& kind : kinds)
        names << CustomTool::keptWhole(kind);
    //: Between the names of the views left out
    const QString separator = tr(", ");
    CommonMessageBox box(1, tr("Info"),
                         tr("The window is too small for the whole layout. Left out: %1.").arg(names.join(separator)),
                         this);
    box.setObjectName(QStringLiteral("leftOutViewsBox"));
    m_runner->exec(&box);
}

void CCustomTabWidget::updateViewParamSlot(const int& id)
{
    if (id == 3)
        restoreTabsLayout();
}

bool CCustomTabWidget::overrideConfirmed()
{
    if (CMiniViewManage::instance()->getTemplateViewCount(uint(m_currentTemplateId)) == 0)
        return true;
    CommonMessageBox box(0, tr("Info"), tr("Do you want to override the current template layout?"), this);
    return m_runner->exec(&box) == 1;
}

void CCustomTabWidget::onUseCommonTemplateSlot(QString key)
{
    if (!overrideConfirmed())
        return;
    const QJsonObject builtIn = BaseConfig::instance()->readCommonCustomView();
    if (!builtIn.contains(key))
        return;
    CMiniViewManage::instance()->deleteTemplateViews(uint(m_currentTemplateId));
    CMiniViewManage::instance()->addTemplate(m_currentTemplateId);
    loadTemplateViews(builtIn.value(key).toObject(), true, true);
}

void CCustomTabWidget::onUseTemplate(QString name)
{
    const QJsonObject templates = CLoginDataManager::instance()->getCustomTemplate();
    const QJsonObject chosen = templates.value(name).toObject();
    if (!chosen.contains(kViews))
        return;
    CMiniViewManage::instance()->deleteTemplateViews(uint(m_currentTemplateId));
    CMiniViewManage::instance()->addTemplate(m_currentTemplateId);
    loadTemplateViews(chosen, false);
}

void CCustomTabWidget::onUseTemplateFromMenu(QString name)
{
    if (overrideConfirmed())
        onUseTemplate(name);
}

void CCustomTabWidget::on_btnSaveTemplate()
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] Template button  clicked"));
    auto* dialog = new TemplateSaveDialog(this);
    dialog->setDialogRunner(m_runner);
    connect(dialog, &TemplateSaveDialog::saveTemplateSignal, this, &CCustomTabWidget::onSaveTemplate);
    dialog->setTemplateData(CLoginDataManager::instance()->getCustomTemplate());
    const std::shared_ptr<CDialogRunner> runner = m_runner;
    QPointer<TemplateSaveDialog> guard(dialog);
    runner->exec(dialog);
    if (guard && !guard->testAttribute(Qt::WA_DeleteOnClose))
        delete guard.data();
}

void CCustomTabWidget::on_btnTemplateManage()
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] TemplateMange button clicked"));
    auto* dialog = new TemplateControlDialog(this);
    dialog->setDialogRunner(m_runner);
    connect(dialog, &TemplateControlDialog::useTemplateSignal, this, &CCustomTabWidget::onUseTemplate);
    connect(dialog, &TemplateControlDialog::deleteTemplateSignal, this, &CCustomTabWidget::onDeleteTemplate);
    dialog->setTemplateData(CLoginDataManager::instance()->getCustomTemplate());
    const std::shared_ptr<CDialogRunner> runner = m_runner;
    runner->exec(dialog);
}

void CCustomTabWidget::onSaveTemplate(QString name, QString remark)
{
    const uint templateId = uint(m_currentTemplateId);
    CMiniViewManage* views = CMiniViewManage::instance();
    // Charts write their current settings into their parameters first.
    const QList<CChartConfigDataCallback*> charts = views->getTemplateChartCallbacks(templateId);
    if (!charts.isEmpty())
        CChartConfigDataManage::instance()->saveAllChartConfig(charts);
    QJsonObject templates = CLoginDataManager::instance()->getCustomTemplate();
    templates.insert(name, pageEntry(name, remark, currentPage(), templateId));
    if (!CLoginDataManager::instance()->setCustomTemplate(templates)) {
        // Nothing was stored: the tab stays as it is and the dialog open.
        LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] save template %1 refused").arg(name));
        if (auto* dialog = qobject_cast<TemplateSaveDialog*>(sender()))
            dialog->saveRefused();
        else
            showTemplateWriteRefused(*m_runner, this);
        return;
    }
    // The tab is rebuilt from what was stored, and takes its name.
    const QJsonObject saved = CLoginDataManager::instance()->getCustomTemplate().value(name).toObject();
    if (!saved.contains(kViews))
        return;
    views->deleteTemplateViews(templateId);
    views->addTemplate(int(templateId));
    loadTemplateViews(saved, false);
}

void CCustomTabWidget::onDeleteTemplate(QString name)
{
    QJsonObject templates = CLoginDataManager::instance()->getCustomTemplate();
    templates.remove(name);
    if (CLoginDataManager::instance()->setCustomTemplate(templates))
        return;
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] delete template %1 refused").arg(name));
    if (auto* dialog = qobject_cast<TemplateControlDialog*>(sender()))
        dialog->deleteRefused();
    else
        showTemplateWriteRefused(*m_runner, this);
}
