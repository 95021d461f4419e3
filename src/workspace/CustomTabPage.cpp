/*
 * Builds the pieces of a tabbed workspace: a page that holds views in an MDI area and can write
 * them out again, a tab bar that adds renaming, template menus and drag-out to Qt's own, and a row
 * of corner buttons. Template choices, drags and corner clicks are passed on as signals for the
 * owner to act on. In the tab bar a tab's data holds the stored name and its text only the display
 * form, so names are read from the data and written through setTabName(). A rename spans two
 * calls, the double click that opens the editor and getTabName() that closes it, joined by
 * m_editIndex.
 */
#include "CustomTabPage.h"

#include "BaseConfig.h"
#include "CustomTemplateMenu.h"
#include "LoginDataManager.h"
#include "MiniCustomView.h"
#include "MiniViewManage.h"
#include "WidgetHelpers.h"
#include "WorkspaceTemplates.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

void setSelectedProperty(QWidget* widget, bool selected)
{
    widget->setProperty("SelectedWidget", selected ? QStringLiteral("true") : QStringLiteral("false"));
    repolishWidget(widget);
}

// ---- CCustomTabPage ----

CCustomTabPage::CCustomTabPage(int templateId, QWidget* parent) : QWidget(parent), m_templateId(templateId)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CCustomTabPage"));
    resize(400, 300);
    setStyleSheet(QString());
    setWindowTitle(tr("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("m_mdiArea"));
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Transparent, so the page's styled background shows through.
    m_mdiArea->setBackground(QBrush(QColor(35, 35, 35, 0), Qt::SolidPattern));
    m_mdiArea->setDocumentMode(false);
    layout->addWidget(m_mdiArea);

    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    m_mdiArea->verticalScrollBar()->installEventFilter(this);
}

QMdiSubWindow* CCustomTabPage::addSubWindow(QWidget* view)
{
    // Unless view is itself a QMdiSubWindow, the area wraps it in a new one and owns that; the
    // empty flags leave the frame at Qt's default.
    return m_mdiArea->addSubWindow(view, Qt::WindowFlags());
}

QSize CCustomTabPage::viewArea() const
{
    if (m_mdiArea && m_mdiArea->viewport() && !m_mdiArea->viewport()->size().isEmpty())
        return m_mdiArea->viewport()->size();
    return size();
}

// First decides whether the opened layout is untouched, then writes either the stored layout or
// the live one. The lists in m_opened run in parallel, so index i means the same element in
// elements, kept, views and frames, and they must have equal length.
QJsonArray CCustomTabPage::savedViews(QSize* pageSize) const
{
    const QList<MiniCustomView*> views = CMiniViewManage::instance()->getTemplateViews(uint(m_templateId));
    bool untouched = m_opened.pageSize.isValid() && !m_opened.elements.isEmpty();
    int kept = 0;
    for (int i = 0; untouched && i < m_opened.elements.size(); ++i) {
        if (!m_opened.kept[i])
            continue;
        ++kept;
        MiniCustomView* view = m_opened.views[i];
        // A closed view shows up as a null QPointer or as one missing from the manager's list, a
        // moved or resized one as a different frame.
        untouched = view && views.contains(view) && view->pageGeometry() == m_opened.frames[i];
    }
    QJsonArray saved;
    // The loop above cannot see an added view, but the count can: 5 stored, 4 kept and 5 live
    // views mean that one was added, so the live layout is written.
    if (untouched && kept == views.size()) {
        for (int i = 0; i < m_opened.elements.size(); ++i) {
            const QJsonObject& element = m_opened.elements[i];
            if (!m_opened.kept[i]) {
                saved.append(element);
                continue;
            }
            // Only the geometry comes from the stored element; the rest is read from the live
            // view, so a setting changed in an otherwise untouched layout is still saved.
            QJsonObject params = m_opened.views[i]->getViewParam();
            if (element.contains(QStringLiteral("geometry")))
                params.insert(QStringLiteral("geometry"), element.value(QStringLiteral("geometry")));
            saved.append(params);
        }
        if (pageSize)
            *pageSize = m_opened.pageSize;
        return saved;
    }
    for (MiniCustomView* view : views)
        saved.append(view->getViewParam());
    if (pageSize)
        *pageSize = viewArea();
    return saved;
}

bool CCustomTabPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mdiArea->verticalScrollBar() && event->type() == QEvent::Wheel)
        return true;
    return QWidget::eventFilter(watched, event);
}

// ---- CCustomTradeTabBar ----

CCustomTradeTabBar::CCustomTradeTabBar(QWidget* parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("CCustomTradeTabBar"));
    setAttribute(Qt::WA_StyledBackground);
    setMovable(false);
    setTabsClosable(true);
    setUsesScrollButtons(false);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("tabNameEdit"));
    m_nameEdit->hide();
    connect(this, &QTabBar::tabBarDoubleClicked, this, &CCustomTradeTabBar::onTabBarDoubleClicked);
    connect(m_nameEdit, &QLineEdit::editingFinished, this, &CCustomTradeTabBar::getTabName);
    // Enter emits both returnPressed and editingFinished, leaving the editor only the latter. The
    // second call finds m_editIndex at -1 and stores nothing.
    connect(m_nameEdit, &QLineEdit::returnPressed, this, &CCustomTradeTabBar::getTabName);
}

QString CCustomTradeTabBar::translateTabName(const QString& name)
{
    static const char* const builtIn[] = {
        QT_TRANSLATE_NOOP("CCustomTradeTabBar", "Futures"),
        QT_TRANSLATE_NOOP("CCustomTradeTabBar", "Multi Charts"),
        QT_TRANSLATE_NOOP("CCustomTradeTabBar", "Options"),
        QT_TRANSLATE_NOOP("CCustomTradeTabBar", "Multi Quote"),
        QT_TRANSLATE_NOOP("CCustomTradeTabBar", "Chart Trade"),
        QT_TRANSLATE_NOOP("CCustomTradeTabBar", "Flash Trade"),
    };
    for (const char* text : builtIn) {
        if (name == QLatin1String(text))
            return tr(text);
    }
    // Reached only when the whole name matched no built-in one. "Module 2" gets its word
    // translated and keeps the 2.
    if (name.contains(QLatin1String("Module"))) {
        QString shown = name;
        return shown.replace(QLatin1String("Module"), tr("Module"));
    }
    return name;
}

void CCustomTradeTabBar::setCurrentTabName(const QString& name)
{
    const int index = currentIndex();
    if (index < 0)
        return;
    setTabName(index, name);
}

void CCustomTradeTabBar::setTabName(int index, const QString& name)
{
    setTabData(index, name);
    // A tab text takes a single & as a shortcut mark, so "R&D" is set as "R&&D" and drawn as
    // typed. The data keeps the plain name for the next translation.
    setTabText(index, translateTabName(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

QString CCustomTradeTabBar::shownTabName(int index) const
{
    return translateTabName(tabData(index).toString());
}

void CCustomTradeTabBar::addTemplateButton(int index)
{
    auto* button = new QPushButton(this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(20, 20);
    button->setObjectName(QStringLiteral("templateButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tr("Template"));
    if (QWidget* close = tabButton(index, QTabBar::LeftSide)) {
        close->setToolTip(tr("Close"));
        close->setCursor(Qt::PointingHandCursor);
    }
    setTabButton(index, QTabBar::RightSide, button);
    connect(button, &QPushButton::clicked, this, &CCustomTradeTabBar::onTemplateButtonClicked);
}

void CCustomTradeTabBar::onTemplateButtonClicked()
{
    const QPoint pos = QCursor::pos();
    const QPoint local = mapFromGlobal(pos);
    const int index = tabAt(local);
    // The menu's signals carry no tab index, so the clicked tab becomes the current one before the
    // menu opens.
    if (index != currentIndex())
        setCurrentIndex(index);
    // Puts the menu at the bar's bottom edge: a click at global y 110, 10 below the top of a bar
    // 32 high, gives 110 + 32 - 10 = 132.
    const QPoint at(pos.x(), pos.y() + height() - local.y());

    m_commonTemplates = BaseConfig::instance()->readCommonCustomView();
    // A child of the bar, released once it closed: a menu per click.
    QPointer<CustomTemplateMenu> menu = new CustomTemplateMenu(this);
    menu->setTemplates(m_commonTemplates);
    menu->setUserTemplates(CLoginDataManager::instance()->getCustomTemplate().keys());
    connect(menu, &CustomTemplateMenu::useCommonTemplateSignal, this,
            &CCustomTradeTabBar::useCommonTemplateSignal);
    connect(menu, &CustomTemplateMenu::useUserTemplateSignal, this, &CCustomTradeTabBar::useUserTemplateSignal);
    connect(menu, &CustomTemplateMenu::manageTemplatesSignal, this, &CCustomTradeTabBar::manageTemplatesSignal);
    menu->exec(at);
    // exec() runs its own event loop, in which the bar can be destroyed and its child menu with
    // it; the QPointer is then null.
    if (menu)
        menu->deleteLater();
}

void CCustomTradeTabBar::onTabBarDoubleClicked(int index)
{
    const QRect r = tabRect(index);
    // Leaves 20 pixels free at each end of the tab for its buttons: a tab at x 100, 140 wide, gets
    // an editor at 120, 100 wide.
    m_nameEdit->resize(r.width() - 40, r.height());
    m_nameEdit->move(r.x() + 20, r.y());
    m_nameEdit->setText(shownTabName(index));
    m_nameEdit->setFocus();
    m_nameEdit->show();
    m_editIndex = index;
}

void CCustomTradeTabBar::getTabName()
{
    const QString text = m_nameEdit->text();
    if (m_editIndex != -1) {
        setTabName(m_editIndex, text);
        // Cleared before hide(), since hiding the focused editor can emit editingFinished and
        // enter here again.
        m_editIndex = -1;
    }
    m_nameEdit->hide();
}

void CCustomTradeTabBar::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first, as it makes the pressed tab current, which the drag in
    // mouseMoveEvent() relies on.
    QTabBar::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && currentIndex() >= 0)
        m_isPressed = true;
}

void CCustomTradeTabBar::mouseMoveEvent(QMouseEvent* event)
{
    QTabBar::mouseMoveEvent(event);
    if (!m_isPressed || event->buttons() == Qt::NoButton || m_isDraggingOut)
        return;
    // A drag-out starts once the pointer has left the bar, and not with a single tab, so a drag
    // leaves at least one behind.
    if (contentsRect().contains(event->position().toPoint()) || count() < 2)
        return;
    // Set before the signal, so further moves handled while a receiver runs the drag do not start
    // a second one.
    m_isDraggingOut = true;
    emit beginDragOut(currentIndex());
    // Ends the bar's own press handling, which would otherwise keep the tab
    // grabbed while the drag runs.
    const QPoint global = QCursor::pos();
    // Posted, so it arrives after this handler has returned; mouseReleaseEvent() then clears both
    // flags. Qt owns and deletes the event.
    QCoreApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonRelease, mapFromGlobal(global), global,
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

void CCustomTradeTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    QTabBar::mouseReleaseEvent(event);
    m_isPressed = false;
    m_isDraggingOut = false;
}

void CCustomTradeTabBar::resizeEvent(QResizeEvent* event)
{
    emit resizeSignal(event->size().width());
    QTabBar::resizeEvent(event);
}

void CCustomTradeTabBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        for (int i = 0; i < count(); ++i)
            setTabName(i, tabData(i).toString());
    }
    // The bar's own handler, not the plain widget's: it drops the cached
    // tab widths on a font or style change, which would otherwise cut names.
    QTabBar::changeEvent(event);
}

// ---- CCustomButtonsWidget ----

namespace {

QPushButton* cornerButton(QWidget* parent, const char* formName)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(formName));
    button->setFixedSize(22, 22);
    button->setFocusPolicy(Qt::NoFocus);
    button->setText(QString());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

CCustomButtonsWidget::CCustomButtonsWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CCustomButtonsWidget"));
    resize(136, 32);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumSize(0, 32);
    setMaximumSize(16777215, 32);
    setWindowTitle(tr("Form"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    const QMargins m = layout->contentsMargins();
    // With a style margin of, say, 9 pixels above and below, only 14 of the 32 would be left for
    // buttons 22 high.
    layout->setContentsMargins(m.left(), 0, m.right(), 0);
    layout->addItem(new QSpacerItem(40, 32, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnMinBondView = cornerButton(this, "m_btnMinBondView");
    m_btnMinBondView->setIconSize(QSize(16, 16));
    m_btnMinBondView->setFlat(false);
    m_pushButtonTool = cornerButton(this, "m_pushButtonTool");
    m_btnSaveTemplate = cornerButton(this, "m_btnSaveTemplate");
    m_btnTemplateManage = cornerButton(this, "m_btnTemplateManage");
    for (QPushButton* b : {m_btnMinBondView, m_pushButtonTool, m_btnSaveTemplate, m_btnTemplateManage})
        layout->addWidget(b);

    // From here on the names given by cornerButton() are replaced; style sheets and findChild()
    // see these. For the two buttons with a SelectedWidget property the name is set first, as the
    // re-polish picks rules by object name.
    m_btnSaveTemplate->setObjectName(QStringLiteral("btnSaveTemplate"));
    m_btnTemplateManage->setObjectName(QStringLiteral("btnTemplateManage"));
    m_pushButtonTool->setObjectName(QStringLiteral("pushButtonTool"));
    setSelectedProperty(m_pushButtonTool, false);
    m_btnMinBondView->setObjectName(QStringLiteral("pushButtonMonitorView"));
    setSelectedProperty(m_btnMinBondView, false);
    setToolTips();

    connect(m_btnMinBondView, &QPushButton::clicked, this, &CCustomButtonsWidget::clickedMinMonitorSignal);
    connect(m_pushButtonTool, &QPushButton::clicked, this, &CCustomButtonsWidget::clickedCustomToolSignal);
    connect(m_btnSaveTemplate, &QPushButton::clicked, this, &CCustomButtonsWidget::clickedSaveTemplateSignal);
    connect(m_btnTemplateManage, &QPushButton::clicked, this, &CCustomButtonsWidget::clickedManageTemplateSignal);
}

void CCustomButtonsWidget::setToolTips()
{
    m_btnSaveTemplate->setToolTip(tr("Save Template"));
    m_btnTemplateManage->setToolTip(tr("Template Manage"));
    m_pushButtonTool->setToolTip(tr("ToolBox"));
    m_btnMinBondView->setToolTip(tr("Monitor Window"));
}

void CCustomButtonsWidget::setToolBoxSelected(bool selected)
{
    setSelectedProperty(m_pushButtonTool, selected);
}

void CCustomButtonsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setToolTips();
    QWidget::changeEvent(event);
}
