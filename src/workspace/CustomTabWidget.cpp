/*
 * Runs the tabbed workspace: it creates, selects and removes template tabs, puts views into them,
 * turns a dragged tab into a floating window and shows or hides the tool palette. A palette button
 * leads to createFromPalette, which gets a view from the creator registry, stamps it with the
 * current template id and page, then fits it into that page. The current template id ties this
 * together: on_selectView refreshes it whenever the current tab changes and passes it to the view
 * registry, so a tab must be current before views are added to it. The tab count covers floating
 * windows too, so it can exceed count().
 */
#include "CustomTabWidget.h"

#include "CustomTabPage.h"
#include "CustomTabPopup.h"
#include "DialogRunner.h"
#include "CustomTool.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "MiniCustomView.h"
#include "MiniViewCreators.h"
#include "MiniViewManage.h"
#include "Rights.h"
#include "SessionInfo.h"
#include "SymbolMsg.h"
#include "UIAccountDataManage.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "UiMsgNotifyManage.h"
#include "WorkspaceTemplates.h"

#include <algorithm>

#include <QCursor>
#include <QDrag>
#include <QMdiArea>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSet>

namespace {

// The kinds that need right 22, as bits over the ViewType (up to 27).
constexpr quint32 kTradeRightKinds = 0x0CC10400;

} // namespace

// The order matters here: the custom bar is installed and the signals are connected while there
// are no tabs, so the first addTab already reaches on_selectView. No tab is created here; until
// one is added, currentPage returns null.
CCustomTabWidget::CCustomTabWidget(QWidget* parent)
    : QTabWidget(parent), m_dialogParent(parent), m_runner(std::make_shared<CDialogRunner>())
{
    setObjectName(QStringLiteral("CCustomTabWidget"));
    qRegisterMetaType<SymbolMsg>("SymbolMsg");
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] Init CCustomTabWidget"));
    setAttribute(Qt::WA_StyledBackground);

    m_tabBar = new CCustomTradeTabBar(this);
    // Starts without the highlight that onPopupMoveSlot switches on while a floating window hovers
    // over the strip.
    setSelectedProperty(m_tabBar, false);
    m_tabBar->update();
    // Qt requires a replacement tab bar to be set before the first page is added.
    setTabBar(m_tabBar);
    connect(m_tabBar, &QTabBar::tabCloseRequested, this, &CCustomTabWidget::onTabCloseRequested);
    connect(m_tabBar, &CCustomTradeTabBar::beginDragOut, this, &CCustomTabWidget::on_dragOutView);
    connect(m_tabBar, &CCustomTradeTabBar::resizeSignal, this, &CCustomTabWidget::onTabBarResize);

    setDocumentMode(false);
    m_templateIdCounter = 0;
    connect(m_tabBar, &CCustomTradeTabBar::useCommonTemplateSignal, this,
            &CCustomTabWidget::onUseCommonTemplateSlot);
    connect(m_tabBar, &CCustomTradeTabBar::useUserTemplateSignal, this, &CCustomTabWidget::onUseTemplateFromMenu);
    connect(m_tabBar, &CCustomTradeTabBar::manageTemplatesSignal, this, &CCustomTabWidget::on_btnTemplateManage);
    connect(this, &QTabWidget::currentChanged, this, &CCustomTabWidget::on_selectView);

    // The button belongs to no layout, so it stays where moveAddButton and onTabBarResize put it
    // beside the last tab.
    m_addButton = new QPushButton(this);
    // Without focus, a click on the button does not take the keyboard away from the view in use.
    m_addButton->setFocusPolicy(Qt::NoFocus);
    m_addButton->setFixedSize(32, 32);
    m_addButton->setObjectName(QStringLiteral("addTabButton"));
    m_addButton->setText(QStringLiteral("+"));
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setToolTip(tr("Add Template"));
    connect(m_addButton, &QPushButton::clicked, this, &CCustomTabWidget::on_btnAddTemplate);

    m_buttons = new CCustomButtonsWidget(this);
    setCornerWidget(m_buttons, Qt::TopRightCorner);
    connect(m_buttons, &CCustomButtonsWidget::clickedCustomToolSignal, this, &CCustomTabWidget::on_btnCustomTool);
    connect(m_buttons, &CCustomButtonsWidget::clickedSaveTemplateSignal, this,
            &CCustomTabWidget::on_btnSaveTemplate);
    connect(m_buttons, &CCustomButtonsWidget::clickedManageTemplateSignal, this,
            &CCustomTabWidget::on_btnTemplateManage);

    m_tool = new CustomTool(this);
    m_tool->hide();
    // The palette's own close button runs the same toggle as the corner button, so the open flag
    // and the corner button's selected state change together with the palette.
    connect(m_tool, &CustomTool::buttonClickClose, this, &CCustomTabWidget::on_btnCustomTool);
    connect(m_tool, &CustomTool::buttonClickMiniQuotView, this, &CCustomTabWidget::buttonClickCreatMiniQuotView);
    connect(m_tool, &CustomTool::buttonClickTradingView, this, &CCustomTabWidget::buttonClickCreatTradingView);
    connect(m_tool, &CustomTool::buttonClickCurrOrderView, this,
            &CCustomTabWidget::buttonClickCreatCurrentOrderView);
    connect(m_tool, &CustomTool::buttonClickHisOrderView, this, &CCustomTabWidget::buttonClickCreatHisOrderView);
    connect(m_tool, &CustomTool::buttonClickQuotChartsView, this,
            &CCustomTabWidget::buttonClickCreatQuotChartsView);
    connect(m_tool, &CustomTool::buttonClickAccountView, this, &CCustomTabWidget::buttonClickCreatAccountView);
    connect(m_tool, &CustomTool::buttonClickPositionView, this, &CCustomTabWidget::buttonClickCreatPositionView);
    connect(m_tool, &CustomTool::buttonClickOneClickTradeView, this,
            &CCustomTabWidget::buttonClickCreatOneClickTradeView);
    connect(m_tool, &CustomTool::buttonClickMiniQuotOptionView, this,
            &CCustomTabWidget::buttonClickCreatMiniQuotOptionView);
    connect(m_tool, &CustomTool::buttonClickMiniClockView, this, &CCustomTabWidget::buttonClickCreatMiniClockView);
    connect(m_tool, &CustomTool::buttonClickAlgoTradeView, this, &CCustomTabWidget::buttonClickAlgoTradeView);
    connect(m_tool, &CustomTool::buttonClickOptionalView, this, &CCustomTabWidget::buttonClickOptionalView);
    connect(m_tool, &CustomTool::buttonClickComboTradeView, this,
            &CCustomTabWidget::buttonClickCreatComboTradeView);
    connect(m_tool, &CustomTool::buttonClickOrderDepthView, this,
            &CCustomTabWidget::buttonClickCreatOrderDepthView);
    connect(m_tool, &CustomTool::buttonClickTickChartView, this, &CCustomTabWidget::buttonClickCreatTickChartView);
    connect(m_tool, &CustomTool::buttonClosePositionViewtView, this,
            &CCustomTabWidget::buttonClosePositionViewtView);
    connect(m_tool, &CustomTool::buttonChartTradeView, this, &CCustomTabWidget::buttonChartTradeView);
    connect(m_tool, &CustomTool::buttonFlashOrderView, this, &CCustomTabWidget::buttonFlashOrderView);
    connect(m_tool, &CustomTool::buttonAccountTradeView, this, &CCustomTabWidget::buttonAccountTradeView);
    connect(m_tool, &CustomTool::signMouseEvent, this, &CCustomTabWidget::mousEventStateSlot);
    refreshToolBoxKinds();

    // With this as the context object, the connection ends when the workspace is destroyed, and
    // the lambda cannot run on a dead pointer.
    connect(CLoginDataManager::instance(), &CLoginDataManager::updataViewParamSignal, this,
            [this](int id) { updateViewParamSlot(id); });
    connect(UiData::instance(), &UiData::hotkeyTriggerSignal, this, &CCustomTabWidget::onHotkeyTrigger);
    // The account list reaches the groups through the view registry (the
    // account manager lies below the workspace and knows nothing of it).
    CMiniViewManage::instance()->followAccountList(CUIDataManage::instance()->getUIAccountDataManage());
}

CCustomTabWidget::~CCustomTabWidget()
{
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] Delete CCustomTabWidget"));
}

CustomTool* CCustomTabWidget::toolBox() const
{
    return m_tool;
}

CCustomTabPage* CCustomTabWidget::currentPage() const
{
    // Null when there is no tab or when the current widget is of another class, so callers have to
    // check the result.
    return qobject_cast<CCustomTabPage*>(currentWidget());
}

void CCustomTabWidget::setDialogRunner(std::shared_ptr<CDialogRunner> runner)
{
    // A null runner is replaced by a default one, so m_runner never becomes null through this
    // call.
    m_runner = runner ? std::move(runner) : std::make_shared<CDialogRunner>();
}

void CCustomTabWidget::refreshToolBoxKinds()
{
    // The predicate captures nothing, so it stays valid however long the palette keeps it.
    if (m_tool)
        m_tool->setViewTypeAvailable([](int viewType) { return CMiniViewCreators::isRegistered(viewType); });
}

// ---- tabs ----

CCustomTabPage* CCustomTabWidget::addTemplateTab(const QString& name)
{
    // The check uses m_tabCount rather than count(): four docked tabs and two floating windows
    // already reach the limit. The message spells out the 6, so it has to change together with
    // kMaxTabs.
    if (m_tabCount >= kMaxTabs) {
        UiMsgNotifyManage::instance()->notify(14, tr("A maximum of 6 custom templates can be created!"), QVariant());
        return nullptr;
    }
    // The first tab gets id 0, the next 1. Removing a tab does not give its id back, so a new tab
    // cannot pick up the id of a closed one.
    const int templateId = m_templateIdCounter++;
    m_currentTemplateId = templateId;
    const QString tabName = name.isEmpty() ? unusedModuleName(templateId) : name;
    auto* page = new CCustomTabPage(templateId, this);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setWindowTitle(tabName);
    // The registry learns the tab before the tab widget's currentChanged
    // makes it the current template.
    CMiniViewManage::instance()->addTemplate(templateId);
    // For the first tab, addTab itself makes the page current and emits currentChanged; for later
    // ones setCurrentIndex does. Either way on_selectView runs before the lines below, which rely
    // on the new tab being current.
    const int index = addTab(page, page->windowTitle());
    setCurrentIndex(index);
    m_tabBar->addTemplateButton(index);
    m_tabBar->setCurrentTabName(tabName);
    ++m_tabCount;
    // on_selectView has normally passed on this id already. Repeating it keeps the registry right
    // even if the widget's signals were blocked.
    CMiniViewManage::instance()->setCurrentTemplateId(templateId);
    return page;
}

// Gathers the names of docked tabs and of pages in floating windows, then counts up from the given
// number. With "Module 2" and "Module 3" taken, a start at 2 gives "Module 4".
QString CCustomTabWidget::unusedModuleName(int from) const
{
    // Restored and renamed tabs keep names of their own ("Module 5" from an
    // earlier run): the next free number, so no two tabs share a name.
    QSet<QString> taken;
    for (int i = 0; i < m_tabBar->count(); ++i)
        taken.insert(m_tabBar->tabData(i).toString());
    for (CCustomTabPopup* popup : floatingWindows())
        if (QWidget* page = popup->getContentWidget())
            taken.insert(page->windowTitle());
    // A negative start counts from 0. The loop has no upper bound but ends, because the set of
    // taken names is finite.
    for (int n = qMax(0, from);; ++n) {
        const QString name = QStringLiteral("Module %1").arg(n);
        if (!taken.contains(name))
            return name;
    }
}

void CCustomTabWidget::on_btnAddTemplate()
{
    addTemplateTab(QString());
}

void CCustomTabWidget::on_selectView(int index)
{
    // When the last tab goes, the index is -1 and widget() returns null; the previous id then
    // stays current and is passed to the registry again.
    if (auto* page = qobject_cast<CCustomTabPage*>(widget(index)))
        m_currentTemplateId = page->getTemplateId();
    CMiniViewManage::instance()->setCurrentTemplateId(m_currentTemplateId);
}

// The index must be valid, because the tab count is lowered in any case. The views go first, while
// the page that knows their template id still exists.
void CCustomTabWidget::removeTabAt(int index)
{
    QWidget* page = widget(index);
    if (auto* tabPage = qobject_cast<CCustomTabPage*>(page))
        CMiniViewManage::instance()->deleteTemplateViews(uint(tabPage->getTemplateId()));
    // removeTab only detaches the page and does not delete it, so the pointer fetched above can
    // still be used. If the current tab is removed, this call also selects a neighbour and so runs
    // on_selectView.
    removeTab(index);
    // The page has WA_DeleteOnClose set, so closing it is what frees it.
    if (page)
        page->close();
    --m_tabCount;
}

void CCustomTabWidget::onTabCloseRequested(int index)
{
    // The last docked tab cannot be closed. Floating windows do not help here, since count() sees
    // docked tabs only.
    if (index < 0 || index >= count() || count() < 2)
        return;
    removeTabAt(index);
    moveAddButton();
}

void CCustomTabWidget::moveAddButton()
{
    m_addButton->move(m_tabBar->width() + 10, m_tabBar->y());
}

void CCustomTabWidget::onTabBarResize(int width)
{
    // The argument only decides which case applies; the position comes from the bar itself. A
    // width of 124 puts the button at 125, while a bar 300 wide puts it at 310.
    const int x = width < 125 ? 125 : m_tabBar->width() + 10;
    m_addButton->move(x, m_tabBar->y());
}

// ---- views ----

bool CCustomTabWidget::needsTradeRight(int viewType)
{
    // The range test comes first because a shift by a negative number or by 32 and more is
    // undefined. For type 16 the shifted mask is 0x0CC1, whose lowest bit is set, so the right is
    // needed; for type 9 it is 0x66082, so it is not. Types above 27 answer false.
    return viewType >= 0 && viewType <= 27 && ((kTradeRightKinds >> viewType) & 1u);
}

MiniCustomView* CCustomTabWidget::createView(int viewType)
{
    if (needsTradeRight(viewType) && !CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM))
        return nullptr;
    return CMiniViewCreators::createView(viewType, currentPage(), m_dialogParent);
}

void CCustomTabWidget::adoptView(MiniCustomView* view)
{
    // The id and the page describe the same tab only because on_selectView updates the id with
    // each change of tab.
    view->setTemplateId(m_currentTemplateId);
    view->setTabPage(currentPage());
}

MiniCustomView* CCustomTabWidget::createFromPalette(int viewType)
{
    CCustomTabPage* page = currentPage();
    if (!page) {
        LOG_WARN("ui", QStringLiteral("[CCustomTabWidget] no tab for a view of ViewType %1").arg(viewType));
        return nullptr;
    }
    MiniCustomView* view = CMiniViewCreators::createView(viewType, page, m_dialogParent);
    if (!view)
        return nullptr;
    // The stamp comes before placement, so the view already knows its template and page when it is
    // shown and emits moveChangeSignal.
    adoptView(view);
    placeView(view, true);
    return view;
}

void CCustomTabWidget::placeView(MiniCustomView* view, bool activate)
{
    CCustomTabPage* page = currentPage();
    if (!view || !page)
        return;
    page->addSubWindow(view);
    // A new view opens within the page, not past its edges: no larger than
    // the page (its own minimum permitting), centred on it.
    QSize area = page->mdiArea() ? page->mdiArea()->viewport()->size() : QSize();
    // Covers a page without an MDI area, where the default QSize counts as empty, and a viewport
    // that has no size yet. The workspace's own size then stands in.
    if (area.isEmpty())
        area = size();
    // Only the resulting size is used, so the rectangle can start at the origin; the position is
    // worked out next.
    const QSize fitted = workspacetemplate::fitIntoContainer(QRect(QPoint(0, 0), view->size()), view->minimumSize(),
                                                             view->maximumSize(), area)
                             .size();
    // A 400 by 300 view on an 800 by 600 page lands at (200, 150). If its minimum width of 900
    // exceeds the page, (800 - 900) / 2 would be -50; the lower bound of 0 keeps the top left
    // corner visible and lets the view run over on the right.
    view->setGeometry(QRect(QPoint(std::max(0, (area.width() - fitted.width()) / 2),
                                   std::max(0, (area.height() - fitted.height()) / 2)),
                            fitted));
    view->show();
    if (activate) {
        view->raise();
        view->setFocus(Qt::PopupFocusReason);
        page->mdiArea()->setActiveSubWindow(view);
    }
    emit view->moveChangeSignal();
}

// The number in each of these slots is the ViewType key under which the creator was registered, so
// it must match the registration and not the order of the buttons.
void CCustomTabWidget::buttonClickCreatMiniQuotView() { createFromPalette(1); }
void CCustomTabWidget::buttonClickCreatTradingView() { createFromPalette(2); }
void CCustomTabWidget::buttonClickCreatCurrentOrderView() { createFromPalette(4); }
void CCustomTabWidget::buttonClickCreatHisOrderView() { createFromPalette(5); }
void CCustomTabWidget::buttonClickCreatQuotChartsView() { createFromPalette(6); }
void CCustomTabWidget::buttonClickCreatAccountView() { createFromPalette(8); }
void CCustomTabWidget::buttonClickCreatPositionView() { createFromPalette(9); }
void CCustomTabWidget::buttonClickCreatOneClickTradeView() { createFromPalette(10); }
void CCustomTabWidget::buttonClickCreatMiniQuotOptionView() { createFromPalette(13); }
void CCustomTabWidget::buttonClickCreatMiniClockView() { createFromPalette(14); }
void CCustomTabWidget::buttonClickAlgoTradeView() { createFromPalette(16); }
void CCustomTabWidget::buttonClickOptionalView() { createFromPalette(21); }
void CCustomTabWidget::buttonClickCreatComboTradeView() { createFromPalette(22); }
void CCustomTabWidget::buttonClickCreatOrderDepthView() { createFromPalette(23); }
void CCustomTabWidget::buttonClickCreatTickChartView() { createFromPalette(24); }
void CCustomTabWidget::buttonClosePositionViewtView() { createFromPalette(25); }
void CCustomTabWidget::buttonChartTradeView() { createFromPalette(26); }
void CCustomTabWidget::buttonFlashOrderView() { createFromPalette(27); }
void CCustomTabWidget::buttonAccountTradeView() { createFromPalette(28); }

void CCustomTabWidget::sendKeyboardSymbol(const QVariant& msg)
{
    // The symbol is extracted for the log line only; the variant itself is forwarded unchanged.
    const QString symbol = msg.canConvert<SymbolMsg>() ? msg.value<SymbolMsg>().symbol : QString();
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] sendKeyboardSymbol(%1)").arg(symbol));
    CMiniViewManage::instance()->sendToTemplate(msg, -1);
}

// ---- dragging a tab out ----

void CCustomTabWidget::on_dragOutView(int index)
{
    if (index < 0 || index >= count())
        return;
    QWidget* page = widget(index);
    // Makes room for a drawn window frame: one pixel at the left and right, a 30 pixel title strip
    // above and one pixel below. An 800 by 600 page gives an 802 by 631 picture.
    QPixmap picture(page->size() + QSize(2, 31));
    picture.fill(palette().color(QPalette::Window));
    {
        // The inner block destroys this painter before page->render paints on the same pixmap, as
        // a paint device takes one active painter at a time.
        QPainter painter(&picture);
        if (painter.isActive()) {
            painter.fillRect(QRect(0, 0, picture.width(), 30), m_tabBar->palette().window());
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(10, 0, picture.width() - 10, 30), Qt::AlignLeft | Qt::AlignVCenter,
                             m_tabBar->shownTabName(index));
            // An outline drawn with a one pixel pen reaches one pixel past the rectangle's width
            // and height, so the rectangle is shrunk to keep the right and bottom edges inside the
            // picture.
            painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
        }
    }
    page->render(&picture, QPoint(1, 30), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);

    auto* drag = new QDrag(m_tabBar);
    // QDrag does not start without mime data, so an empty object is set. The tab's destination is
    // decided by the cursor position, not by a drop target.
    drag->setMimeData(new QMimeData);
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(10, 0));
    // exec runs its own event loop, in which the page may be destroyed; the guarded pointer then
    // turns null and the end of the drag is ignored.
    QPointer<QWidget> dragged(page);
    // Qt deletes the drag object once the drag is over, and that moment serves as the end of the
    // drag. The return value of exec is not needed.
    connect(drag, &QObject::destroyed, this, [this, dragged] {
        if (dragged)
            onDragFinished(dragged);
    });
    drag->exec(Qt::MoveAction);
}

QRect CCustomTabWidget::tabStripRect() const
{
    // Leaves 8 pixels free on each side: a workspace 1000 wide gives a strip from x 8 with a width
    // of 984.
    return QRect(8, m_tabBar->y(), width() - 16, m_tabBar->height());
}

void CCustomTabWidget::onDragFinished(QWidget* page)
{
    const QPoint global = QCursor::pos();
    // A release over the strip leaves the tab where it is. With fewer than two tabs nothing pops
    // out, so at least one stays docked.
    if (tabStripRect().contains(mapFromGlobal(global)) || count() < 2)
        return;
    // Puts the frame's corner 10 pixels above and left of the cursor, so the pointer ends up
    // inside the new window.
    const QPoint topLeft = global - QPoint(10, 10);
    popOutTab(page, QRect(topLeft, topLeft + QPoint(page->width(), page->height())));
}

void CCustomTabWidget::onPopupMoveSlot(QPoint globalPos)
{
    const bool over = tabStripRect().contains(mapFromGlobal(globalPos)) && !isHidden();
    setSelectedProperty(m_tabBar, over);
    // repaint draws at once instead of waiting for the event loop, so the highlight keeps up with
    // the moving window.
    m_tabBar->repaint();
}

// ---- the palette ----

void CCustomTabWidget::placeToolBox()
{
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // Right-aligns the palette 70 pixels in from the workspace's right edge and 45 below its top,
    // in screen coordinates. With the origin at (100, 50), a width of 1200 and a palette 300 wide,
    // it goes to (930, 95).
    m_tool->move(origin.x() + width() - m_tool->width() - 70, origin.y() + 45);
}

void CCustomTabWidget::on_btnCustomTool()
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] CustomTool button clicked"));
    if (!m_tool)
        return;
    // The flag decides, not visibility, because hideToolBox hides the palette while leaving it
    // marked open.
    if (m_toolOpen) {
        m_tool->hide();
        m_toolOpen = false;
    } else {
        m_toolOpen = true;
        placeToolBox();
        m_tool->show();
        // Each opening starts unpressed, so the palette follows the workspace's resizes again
        // until the next mouse event in it.
        m_toolPressed = false;
    }
    m_buttons->setToolBoxSelected(m_toolOpen);
}

void CCustomTabWidget::mousEventStateSlot()
{
    // From here on resizeEvent leaves the palette where it is instead of moving it back to its
    // corner.
    m_toolPressed = true;
}

void CCustomTabWidget::hideToolBox()
{
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] hideToolBox"));
    if (m_tool)
        m_tool->hide();
}

void CCustomTabWidget::restoreToolBox()
{
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] restoreToolBox"));
    // The palette reappears at its last position, as placeToolBox is not called here.
    if (m_tool && m_toolOpen)
        m_tool->show();
}

void CCustomTabWidget::closeWorkspace()
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] closeWorkspace"));
    if (m_tool) {
        m_tool->hide();
        // m_tool is a QPointer and turns null with the delete, which is what makes the null checks
        // in resizeEvent, on_btnCustomTool and the other palette methods work afterwards.
        delete m_tool;
    }
    // Saving has to come before close(), while the tabs and their views can still be written to
    // the backup.
    saveTabsLayout(true);
    close();
}

// ---- geometry and painting ----

void CCustomTabWidget::resizeEvent(QResizeEvent* event)
{
    // The base class lays out the corner widget, so it must run first; otherwise it would undo the
    // move below.
    QTabWidget::resizeEvent(event);
    m_buttons->move(width() - 170, 0);
    if (!m_toolPressed && m_tool && m_tool->isVisible())
        placeToolBox();
}

void CCustomTabWidget::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        // The strip is filled before the base class paints, so the tab widget's own drawing lies
        // on top. The block ends this painter first, since two painters must not be active on one
        // widget.
        painter.fillRect(tabStripRect(), m_tabBar->palette().window());
    }
    QTabWidget::paintEvent(event);
}

void CCustomTabWidget::showEvent(QShowEvent* event)
{
    QTabWidget::showEvent(event);
    for (int i = 0; i < count(); ++i) {
        // Also covers pages that entered the tab widget by another way than addTemplateTab.
        // Without the attribute, the close() in removeTabAt would only hide the page and leave it
        // in memory.
        if (QWidget* page = widget(i))
            page->setAttribute(Qt::WA_DeleteOnClose);
    }
}
