/*
 * Runs the main window: builds the bars and pages, turns mouse and key input into moves, resizes,
 * hot keys or a symbol search, and saves the user's state at the end. The window has no system
 * frame, so the mouse handlers move and resize it from positions kept at the press. One of two
 * pages sits in the layout at a time, and switchPage exchanges them. Leaving goes through
 * closeEvent, which saves once under m_closing and then ends the event loop with m_exitCode;
 * CUiStartManage::startUi starts a new copy when that is the code for a change of account.
 */
#include "WexoClientMainWindow.h"

#include "BaseConfig.h"
#include "CHttpClient.h"
#include "ChartConfigDataManage.h"
#include "ClockTimer.h"
#include "CustomTabWidget.h"
#include "CustomerCenterSession.h"
#include "CustomerCenterThread.h"
#include "FollowWindows.h"
#include "GlobalFilter.h"
#include "KeyboardWizardOpener.h"
#include "KYKeyboadWizard.h"
#include "KeyPresses.h"
#include "KlineFileDownloadServer.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "MainWidget.h"
#include "NavigateBar.h"
#include "QuoteService.h"
#include "ScreemLockWidget.h"
#include "SessionInfo.h"
#include "SessionManagement.h"
#include "StatusBar.h"
#include "SymbolMsg.h"
#include "TitleBar.h"
#include "UIDataManage.h"
#include "MainMenu.h"
#include "UiData.h"
#include "UiMsgNotifyManage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One flag for the whole process, not for each window: the first Show event sets it and schedules
// the expired watch list question, so a later show or a second window does not ask again until
// resetExpiredPromptFlag clears it.
bool g_expiredPromptOffered = false;

void repolish(QWidget* widget)
{
    // Style sheet rules that select on a property are not applied again when the property changes;
    // taking the style off and putting it back makes them match the new value.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

void setSelected(QWidget* widget, bool selected)
{
    widget->setProperty("SelectedWidget", selected ? QStringLiteral("true") : QStringLiteral("false"));
    repolish(widget);
}

} // namespace

WexoClientMainWindow::Links WexoClientMainWindow::Links::processWide(GlobalFilter* filter)
{
    // startUi calls this after init has started the sessions and the UI data, so the managers are
    // there to be read. The store and the notifier are not filled in here: the constructor takes
    // the process-wide ones when it finds them null.
    Links links;
    CUIDataManage* ui = CUIDataManage::instance();
    links.login = ui->getUILoginManage();
    links.connect = ui->getUIConnectServerManage();
    links.market = ui->getUiMarketDataManage();
    CSessionManagement* sessions = CSessionManagement::getInstance();
    links.notices = sessions->getHttpClient();
    links.kline = sessions->getKlineFileDownloadServer();
    if (CCustomerCenterThread* ccs = sessions->getCustomerCenterThread())
        links.customerCenter = ccs->getSession();
    links.filter = filter;
    return links;
}

WexoClientMainWindow::WexoClientMainWindow(const Links& links, QWidget* parent)
    : QMainWindow(parent), m_links(links)
{
    LOG_INFO("ui", QStringLiteral("[WexoClientMainWindow] Init WexoClientMainWindow"));
    // These two are settled before anything else: the theme is read from the store on the next
    // lines, setupForm hands the store to the status bar, and the menus receive both. A store or
    // notifier passed in the links wins over the process-wide one.
    m_store = links.store ? links.store : CLoginDataManager::instance();
    m_notify = links.notify ? links.notify : UiMsgNotifyManage::instance();
    UiData::instance()->setThemes(m_store->getViewParam(10));

    setupForm();
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    // The window filters its own events. This has to come before show() below, because the first
    // Show event is what schedules the expired watch list question.
    installEventFilter(this);
    setWindowTitle(BaseConfig::instance()->getApplicationSuffix());

    connect(m_titleBar->m_btnClose, &QPushButton::clicked, this, &WexoClientMainWindow::ButtonCloseClick);
    connect(m_titleBar->m_btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_titleBar->m_btnMax, &QPushButton::clicked, this, &WexoClientMainWindow::buttonMaximized_clicked);
    connect(m_titleBar->m_btnThemes, &QPushButton::clicked, this, &WexoClientMainWindow::buttonThemes_clicked);
    connect(m_titleBar, &CTitleBar::saveDefaultLayoutSignal, this, &WexoClientMainWindow::onSaveDefaultLayout);
    connect(m_titleBar, &CTitleBar::loadDefaultLayoutSignal, this, &WexoClientMainWindow::onLoadDefaultLayout);

    connect(m_navigateBar->m_btnMainMenu, &QToolButton::clicked, this, &WexoClientMainWindow::buttonMenu_clicked);
    m_navigateBar->m_btnCommonTrade->hide();
    connect(m_navigateBar, &CNavigateBar::enterSignal, this, &WexoClientMainWindow::resetCursor);
    connect(m_statusBar, &CStatusBar::enterSignal, this, &WexoClientMainWindow::resetCursor);
    connect(m_titleBar, &CTitleBar::enterSignal, this, &WexoClientMainWindow::resetCursor);
    connect(m_widgetWindow, &CMainWidget::enterSignal, this, &WexoClientMainWindow::resetCursor);
    // The main and themes menus, opened by their buttons.
    MainMenu::Links menuLinks;
    menuLinks.notify = m_notify;
    menuLinks.store = m_store;
    menuLinks.login = m_links.login;
    // No member keeps the two menus. They are direct children of the window, and the button slots
    // look them up by type with findChild, so their parent must stay this window.
    auto* mainMenu = new MainMenu(this, menuLinks);
    mainMenu->initMenu();
    connect(mainMenu, &MainMenu::quit, this, &QWidget::close);
    connect(mainMenu, &MainMenu::changeAccount, this, &WexoClientMainWindow::on_changeAccount);
    auto* themesMenu = new ThemesMenu(this, m_store);
    themesMenu->initMenu();

    if (m_links.login) {
        connect(m_links.login, &CUILoginManage::outReloginsignal, this, &WexoClientMainWindow::on_changeAccount);
        // The login manager now holds a pointer to this window; the destructor takes it back.
        m_links.login->setQuitAppObserver(this);
    }
    connect(this, &WexoClientMainWindow::loginAgainSignal, this, &WexoClientMainWindow::on_changeAccount);
    // Despite its name this signal switches between maximised and normal size: a double click on
    // the title bar emits it, and the slot ignores the argument.
    connect(this, &WexoClientMainWindow::showMinimizedSignal, this, &WexoClientMainWindow::buttonMaximized_clicked);
    connect(this, &WexoClientMainWindow::saveConfigSignal, this, &WexoClientMainWindow::onSaveConfig);

    m_widgetWindow->setFocusPolicy(Qt::NoFocus);
    // Needed before createPages, which puts the first page into this layout.
    m_pageLayout = new QVBoxLayout(m_widgetWindow);
    m_pageLayout->setContentsMargins(0, 8, 0, 0);
    m_pageLayout->setSpacing(0);

    createPages();

    CClockTimer::start();
    // Gives a drag or a restore a size to go back to even before maximizeToScreen has recorded
    // one.
    m_normalGeometry = geometry();
    show();

    // The keyboard wizard for keys the views leave alone.
    CKeyboardWizardOpener::setOpener([this](QKeyEvent* event) { showKeyboardWizard(event); });

    // After show(), so the notice appears over a visible window. The one-second timer of the watch
    // list question is already running by now, and may fire while the notice is open.
    tellDormantAccount();

    connect(m_store, &CLoginDataManager::screemLockMinuteSetChangeSignal, this,
            &WexoClientMainWindow::onScreemLockMinuteChange);
    if (m_links.filter)
        m_links.filter->setScreemLockMinute(m_store->getViewParam(9));

    // The customer centre's regular save comes from its own thread.
    if (m_links.customerCenter)
        m_customerSaveConnection =
            connect(m_links.customerCenter, &CCustomerCenterSession::outSaveConfigSignal, this,
                    &WexoClientMainWindow::saveConfigSignal, Qt::QueuedConnection);
}

WexoClientMainWindow::~WexoClientMainWindow()
{
    LOG_INFO("ui", QStringLiteral("[WexoClientMainWindow] Delete WexoClientMainWindow"));
    // The login manager's observer pointer and the wizard opener's lambda both refer to this
    // window; left in place, either could call into a deleted object.
    if (m_links.login)
        m_links.login->clearQuitAppObserver();
    CKeyboardWizardOpener::setOpener({});
}

void WexoClientMainWindow::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WexoClientMainWindow"));
    resize(1550, 842);
    setWindowTitle(QStringLiteral("MainWindow"));
    m_centralWidget = new QWidget(this);
    m_centralWidget->setObjectName(QStringLiteral("centralwidget"));
    // The theme sheets give this widget (by its name) no animation duration:
    // the window's layout then sets its geometry at once instead of making an
    // animation on every pass (each woke the animation timer at idle). A
    // sheet of its own here would put a style sheet's style on every widget
    // below it, and a theme switch polished each of them again for every
    // such ancestor.
    auto* horizontal = new QHBoxLayout(m_centralWidget);
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));
    horizontal->setSpacing(0);
    horizontal->setContentsMargins(0, 0, 0, 0);
    m_navigateBar = new CNavigateBar(m_centralWidget);
    m_navigateBar->setObjectName(QStringLiteral("m_navigateBar"));
    // Equal minimum and maximum widths fix the bar at 52 pixels, while the height is free. The
    // title bar (42) and the status bar (24) are fixed the same way in height, so the page area
    // takes all the remaining space.
    m_navigateBar->setMinimumSize(52, 0);
    m_navigateBar->setMaximumSize(52, 16777215);
    m_navigateBar->setBaseSize(52, 0);
    horizontal->addWidget(m_navigateBar);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(0);
    m_titleBar = new CTitleBar(m_centralWidget);
    m_titleBar->setObjectName(QStringLiteral("m_titleBar"));
    m_titleBar->setMinimumSize(0, 42);
    m_titleBar->setMaximumSize(16777215, 42);
    m_titleBar->setBaseSize(0, 36);
    column->addWidget(m_titleBar);
    auto* body = new QVBoxLayout;
    body->setObjectName(QStringLiteral("verticalLayout"));
    body->setSpacing(0);
    body->setContentsMargins(body->contentsMargins().left(), 0, 4, 4);
    m_widgetWindow = new CMainWidget(m_centralWidget);
    m_widgetWindow->setObjectName(QStringLiteral("m_widgetWindow"));
    m_widgetWindow->setFocusPolicy(Qt::NoFocus);
    body->addWidget(m_widgetWindow);
    CStatusBar::Links bar;
    bar.connect = m_links.connect;
    bar.notices = m_links.notices;
    bar.store = m_store;
    bar.market = m_links.market;
    m_statusBar = new CStatusBar(m_centralWidget, bar);
    m_statusBar->setObjectName(QStringLiteral("m_statusBar"));
    m_statusBar->setEnabled(true);
    m_statusBar->setMinimumSize(0, 24);
    m_statusBar->setMaximumSize(16777215, 24);
    m_statusBar->setBaseSize(0, 24);
    body->addWidget(m_statusBar);
    column->addLayout(body);
    horizontal->addLayout(column);
    setCentralWidget(m_centralWidget);
}

void WexoClientMainWindow::createPages()
{
    // Made hidden and outside the layout. The first switch to it adds it to m_pageLayout, which
    // also moves it from this window to m_widgetWindow as its parent.
    m_quoteService = new CQuoteService(this);
    m_quoteService->setFocusPolicy(Qt::NoFocus);
    m_quoteService->hide();
    connect(m_navigateBar->m_btnQuot, &QToolButton::clicked, this, &WexoClientMainWindow::buttonQuot_clicked);
    m_customTabWidget = new CCustomTabWidget(this);
    m_customTabWidget->setFocusPolicy(Qt::NoFocus);
    connect(m_navigateBar->m_btnTrade, &QToolButton::clicked, this,
            &WexoClientMainWindow::buttonCustomTrade_clicked);
    m_navigateBar->m_btnLightTrade->hide();
    m_navigateBar->m_btnChartTrade->hide();
    // The trade page is the starting page. It is entered by hand rather than through switchPage,
    // which needs a current page to hide.
    m_currentPage = m_customTabWidget;
    m_selectedButton = m_navigateBar->m_btnTrade;
    setSelected(m_selectedButton, true);
    m_pageLayout->addWidget(m_customTabWidget);
    m_customTabWidget->restoreTabsLayout();
}

bool WexoClientMainWindow::addFollowWindow(QWidget* window)
{
    // Windows in this list keep their distance to the main window: mousePressEvent notes their
    // positions and mouseMoveEvent shifts them by the same offset as the window.
    return CFollowWindows::addFollowWindow(window);
}

bool WexoClientMainWindow::removeFollowWindow(QWidget* window)
{
    return CFollowWindows::removeFollowWindow(window);
}

void WexoClientMainWindow::resetExpiredPromptFlag()
{
    g_expiredPromptOffered = false;
}

void WexoClientMainWindow::maximizeToScreen()
{
    // startUi calls this method by its name as a string, so a rename would compile and fail only
    // at run time. The geometry is recorded before it changes, as the one to restore later.
    m_normalGeometry = geometry();
    // The window's own screen counts first, then the primary one; with neither, the size stays as
    // it is.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    setGeometry(area.x(), area.y(), area.width() + 1, area.height() + 1);
}

// ---- pages ----

void WexoClientMainWindow::switchPage(QWidget* page, QWidget* button)
{
    // The callers have checked that m_currentPage is set and differs from the new page. Hiding is
    // needed because removeWidget below only takes the page out of the layout: it stays alive and
    // would remain visible.
    m_currentPage->hide();
    // The tool box goes away with the trade page; buttonCustomTrade_clicked brings it back after
    // the switch.
    if (m_currentPage == m_customTabWidget && m_customTabWidget)
        m_customTabWidget->hideToolBox();
    if (m_selectedButton)
        setSelected(m_selectedButton, false);
    m_selectedButton = button;
    setSelected(button, true);
    repolish(m_navigateBar);
    m_pageLayout->removeWidget(m_currentPage);
    m_currentPage = page;
    m_pageLayout->addWidget(page);
    page->show();
}

void WexoClientMainWindow::buttonQuot_clicked(bool checked)
{
    Q_UNUSED(checked);
    // A click on the button of the page already shown does nothing. The page pointers are null
    // once saftClose has closed the pages, so a late click ends here too.
    if (!m_currentPage || !m_quoteService || m_currentPage == m_quoteService)
        return;
    switchPage(m_quoteService, m_navigateBar->m_btnQuot);
}

void WexoClientMainWindow::buttonCustomTrade_clicked(bool checked)
{
    Q_UNUSED(checked);
    if (!m_currentPage || !m_customTabWidget || m_currentPage == m_customTabWidget)
        return;
    switchPage(m_customTabWidget, m_navigateBar->m_btnTrade);
    m_customTabWidget->restoreToolBox();
}

void WexoClientMainWindow::buttonLightTrade_clicked(bool checked)
{
    Q_UNUSED(checked);
}

void WexoClientMainWindow::buttonChartTrade_clicked(bool checked)
{
    Q_UNUSED(checked);
}

void WexoClientMainWindow::buttonMenu_clicked(bool checked)
{
    Q_UNUSED(checked);
    QWidget* button = m_navigateBar->m_btnMainMenu;
    // Opens at the button's top right corner, beside the navigation bar; the themes menu opens
    // below its button instead.
    if (auto* menu = findChild<MainMenu*>(QString(), Qt::FindDirectChildrenOnly))
        menu->popup(button->mapToGlobal(QPoint(button->width(), 0)));
}

void WexoClientMainWindow::buttonThemes_clicked(bool checked)
{
    Q_UNUSED(checked);
    LOG_INFO("ui", QStringLiteral("[WexoClientMainWindow] Thems button clicked"));
    QWidget* button = m_titleBar->m_btnThemes;
    if (auto* menu = findChild<ThemesMenu*>(QString(), Qt::FindDirectChildrenOnly))
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// ---- keys and the keyboard wizard ----

bool WexoClientMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Runs before the window's own handlers. The event is not consumed here in any branch: it goes
    // on to keyPressEvent after a hot key or the wizard has been served.
    if (watched == this) {
        if (event->type() == QEvent::Show && !g_expiredPromptOffered) {
            g_expiredPromptOffered = true;
            QTimer::singleShot(1000, this, &WexoClientMainWindow::askExpiredWatchLists);
        } else if (event->type() == QEvent::KeyPress && isVisible()) {
            auto* key = static_cast<QKeyEvent*>(event);
            // With view parameter 4 at 0 no hot key is looked up, and each press goes to the
            // wizard.
            if (m_store->getViewParam(4) == 0) {
                showKeyboardWizard(key);
            } else if (!KeyPresses::instance().isNewPress(key)) {
                // A held key repeats its press, flagged or not: a hot key acts
                // once per physical press, or a held order key sends order
                // after order.
            } else {
                // The table is keyed by key plus modifiers in one number: Ctrl+B is 0x42 +
                // 0x04000000 = 0x04000042, while B alone is 0x42. A key that is not in the table,
                // or whose function is forbidden, falls through to the wizard.
                const int code = key->key() + int(QGuiApplication::keyboardModifiers());
                // Held in a local for as long as the iterator taken from it is in use.
                const HotkeyCodeMap table = m_store->getShotcutKey();
                const auto hit = table.constFind(code);
                if (hit == table.constEnd() || BaseConfig::isHotkeyForbidden(uint(hit.value()))) {
                    showKeyboardWizard(key);
                } else if (!isActiveWindow()) {
                    // A floating workspace window delivers its own presses;
                    // emitting here too would give its view the key twice.
                } else {
                    LOG_INFO("ui", QStringLiteral("[WexoClientMainWindow] press hotkey(%1) type(%2)")
                                       .arg(code)
                                       .arg(hit.value()));
                    emit UiData::instance()->hotkeyTriggerSignal(BaseConfig::HotKeyFunType(hit.value()));
                }
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void WexoClientMainWindow::showKeyboardWizard(QKeyEvent* event)
{
    const QString text = KYKeyboadWizard::keyText(event->key());
    // Keys for which the wizard has no text open nothing.
    if (text.isEmpty())
        return;
    if (!m_keyboardWizard) {
        // Made once and reused: closing only hides it.
        m_keyboardWizard = new KYKeyboadWizard(this);
        if (m_links.market)
            m_keyboardWizard->setMarketDataManage(m_links.market);
        connect(m_keyboardWizard, &KYKeyboadWizard::symbolChangeSignal, this,
                &WexoClientMainWindow::onKYKeyboardSymbolChange);
    }
    m_keyboardWizard->setSearchText(text);
    // Shown before it is placed, because a widget that was never given a size gets it from its
    // layout on the first show, and placement works from that size.
    m_keyboardWizard->show();
    m_keyboardWizard->move(KYKeyboadWizard::placement(this, m_keyboardWizard->size()));
}

void WexoClientMainWindow::onKYKeyboardSymbolChange(const QString& symbol)
{
    if (symbol.isEmpty())
        return;
    // The symbol is for the trade page, so a search made on the quote page switches over first.
    // m_currentPage then is the trade page, and the test below lets the symbol through.
    if (m_currentPage && m_currentPage == m_quoteService)
        buttonCustomTrade_clicked();
    if (m_customTabWidget && m_currentPage == m_customTabWidget) {
        SymbolMsg msg;
        msg.symbol = symbol;
        msg.reserved = 0;
        m_customTabWidget->sendKeyboardSymbol(QVariant::fromValue(msg));
    }
}

void WexoClientMainWindow::keyPressEvent(QKeyEvent* event)
{
    // The filter has already dealt with this press. Accepting marks it as used, where QWidget's
    // own handler would ignore it.
    event->accept();
}

// ---- frame ----

int WexoClientMainWindow::edgesAt(const QPoint& pos, const QRect& frame, int border)
{
    // Top and bottom exclude each other, as do left and right, but one of each may combine into a
    // corner. With the frame's top at 100 and a border of 5, y from 95 to 105 counts as the top
    // edge, so points just outside the frame match as well.
    int edges = 0;
    if (qAbs(pos.y() - frame.top()) <= border)
        edges |= EdgeTop;
    else if (qAbs(pos.y() - frame.bottom()) <= border)
        edges |= EdgeBottom;
    if (qAbs(pos.x() - frame.left()) <= border)
        edges |= EdgeLeft;
    else if (qAbs(pos.x() - frame.right()) <= border)
        edges |= EdgeRight;
    return edges;
}

Qt::CursorShape WexoClientMainWindow::cursorFor(int edges)
{
    if (edges == (EdgeTop | EdgeLeft) || edges == (EdgeBottom | EdgeRight))
        return Qt::SizeFDiagCursor;
    if (edges == (EdgeBottom | EdgeLeft) || edges == (EdgeTop | EdgeRight))
        return Qt::SizeBDiagCursor;
    if (edges == EdgeTop || edges == EdgeBottom)
        return Qt::SizeVerCursor;
    if (edges == EdgeLeft || edges == EdgeRight)
        return Qt::SizeHorCursor;
    return Qt::ArrowCursor;
}

QRect WexoClientMainWindow::resizedRect(int edges, const QPoint& pos, const QRect& start, const QSize& minimum,
                                        const QSize& maximum)
{
    int top = start.top();
    int bottom = start.bottom();
    int left = start.left();
    int right = start.right();
    // One moved edge placed between the limits measured from the fixed one.
    auto place = [](int at, int fixed, int sign, int minimumExtent, int maximumExtent) {
        // The sign makes the extent positive on either side of the fixed edge. Dragging the top to
        // 450 with the bottom at 499 gives 1 * (499 - 450) = 49; with a minimum of 100 the top is
        // put at 399. Dragging the bottom to 600 with the top at 100 gives -1 * (100 - 600) = 500;
        // with a maximum of 400 it stops at 500.
        const int extent = sign * (fixed - at);
        if (extent >= maximumExtent)
            return fixed - sign * maximumExtent;
        if (extent <= minimumExtent)
            return fixed - sign * minimumExtent;
        return at;
    };
    // The two axes are worked out independently, so a corner drag moves one edge of each while the
    // opposite edges stay where they were.
    if (edges & EdgeTop)
        top = place(pos.y(), bottom, 1, minimum.height(), maximum.height());
    else if (edges & EdgeBottom)
        bottom = place(pos.y(), top, -1, minimum.height(), maximum.height());
    if (edges & EdgeLeft)
        left = place(pos.x(), right, 1, minimum.width(), maximum.width());
    else if (edges & EdgeRight)
        right = place(pos.x(), left, -1, minimum.width(), maximum.width());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool WexoClientMainWindow::insideTitleBar(const QPoint& global) const
{
    // Compared in global coordinates, like the mouse positions passed in. The comparisons are
    // strict, so the bar's outermost pixels do not count: for a bar from x 0 to 799, only 1 to 798
    // is inside.
    const QRect bar(m_titleBar->mapToGlobal(QPoint(0, 0)), m_titleBar->frameGeometry().size());
    return bar.left() < global.x() && global.x() < bar.right() && bar.top() < global.y()
           && global.y() < bar.bottom();
}

void WexoClientMainWindow::setMaximizeButtonSelected(bool selected)
{
    setSelected(m_titleBar->m_btnMax, selected);
}

void WexoClientMainWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint global = event->globalPosition().toPoint();
        // Edges are tested before the title bar, because the window's upper border lies over the
        // bar: a press there resizes, and one further in moves.
        m_edges = edgesAt(global, frameGeometry(), m_border);
        setCursor(cursorFor(m_edges));
        if (m_edges != 0) {
            m_resizing = true;
            const QRect frame = frameGeometry();
            // The frame as it was at the press. Each move computes the new size from these values
            // and not from the last result, so an edge held at a limit comes back to the pointer
            // when the pointer returns.
            m_frameTop = frame.top();
            m_frameBottom = frame.bottom();
            m_frameLeft = frame.left();
            m_frameRight = frame.right();
        } else if (insideTitleBar(global)) {
            m_moving = true;
            m_pressGlobal = global;
            m_pressTopLeft = frameGeometry().topLeft();
            // Positions from the previous drag are dropped; windows may have joined or left the
            // list since.
            m_followStarts.clear();
            for (QWidget* window : CFollowWindows::followWindows())
                m_followStarts.insert(window, window->frameGeometry().topLeft());
        }
    }
    QMainWindow::mousePressEvent(event);
}

void WexoClientMainWindow::mouseMoveEvent(QMouseEvent* event)
{
    ++m_moveCount;
    const QPoint global = event->globalPosition().toPoint();
    if ((event->buttons() & Qt::LeftButton) && m_moving) {
        // Only every third move event shifts the windows, which keeps the number of moves down
        // when others follow. The counter starts again when the pointer enters the window.
        if (m_moveCount % 3 == 0) {
            // Dragging a maximised window first gives it back its normal size. The button's "true"
            // marks the normal state and "false" the maximised one, as in buttonMaximized_clicked.
            if (m_maximized) {
                setGeometry(m_normalGeometry);
                m_maximized = false;
                setMaximizeButtonSelected(true);
            }
            // Measured from the press, not from the last move, so skipped events lose nothing. A
            // press at (500, 10) and a pointer now at (530, 40) give (30, 30), which is added to
            // each window's own starting corner.
            const QPoint offset = global - m_pressGlobal;
            move(m_pressTopLeft + offset);
            for (auto it = m_followStarts.cbegin(); it != m_followStarts.cend(); ++it) {
                // A window may have left the list since the press and may even be gone. The
                // pointer is looked up before it is used.
                if (CFollowWindows::followWindows().contains(it.key()))
                    it.key()->move(it.value() + offset);
            }
        }
    } else if ((event->buttons() & Qt::LeftButton) && m_resizing) {
        const QRect start(QPoint(m_frameLeft, m_frameTop), QPoint(m_frameRight, m_frameBottom));
        // Frame coordinates can go straight to setGeometry because a frameless window's frame and
        // geometry are the same.
        setGeometry(resizedRect(m_edges, global, start, minimumSize(), maximumSize()));
    } else if (m_edges == 0) {
        // Plain hovering: the cursor shows what a press at this point would do.
        setCursor(cursorFor(edgesAt(global, frameGeometry(), m_border)));
    }
    QMainWindow::mouseMoveEvent(event);
}

void WexoClientMainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_moving) {
            m_moving = false;
        } else if (m_resizing) {
            m_resizing = false;
            // Back to no edge, so mouseMoveEvent shows the hover cursor again.
            m_edges = 0;
            setCursor(Qt::ArrowCursor);
        }
    }
    QMainWindow::mouseReleaseEvent(event);
}

void WexoClientMainWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && insideTitleBar(event->globalPosition().toPoint()))
        emit showMinimizedSignal(true);
    // QWidget's handler passes a double click on to mousePressEvent. The signal above has switched
    // the size by then, so a drag begun with this click starts from the new position.
    QMainWindow::mouseDoubleClickEvent(event);
}

void WexoClientMainWindow::enterEvent(QEnterEvent* event)
{
    m_moveCount = 0;
    QMainWindow::enterEvent(event);
}

void WexoClientMainWindow::resetCursor()
{
    // The bars and the page area emit their enter signal to get here. Without it, a resize cursor
    // set at the border would stay on over child widgets that have no cursor of their own.
    setCursor(Qt::ArrowCursor);
}

void WexoClientMainWindow::buttonMaximized_clicked(bool checked)
{
    Q_UNUSED(checked);
    LOG_INFO("ui", QStringLiteral("[WexoClientMainWindow] Maximized button clicked"));
    if (m_maximized) {
        setGeometry(m_normalGeometry);
        m_maximized = false;
        m_titleBar->m_btnMax->setProperty("SelectedWidget", QStringLiteral("true"));
    } else {
        maximizeToScreen();
        m_maximized = true;
        m_titleBar->m_btnMax->setProperty("SelectedWidget", QStringLiteral("false"));
    }
    repolish(m_titleBar->m_btnMax);
}

// ---- saving and leaving ----

void WexoClientMainWindow::saveLayoutSteps()
{
    // Both callers run these steps before the store's own save, so charts, tabs and the quote page
    // are dealt with first. Unlike saftClose, this leaves the pages open.
    CChartConfigDataManage::instance()->saveAllChartConfig();
    if (m_customTabWidget)
        m_customTabWidget->saveTabsLayout(false);
    if (m_quoteService)
        m_quoteService->saveViewParam();
}

void WexoClientMainWindow::onSaveConfig()
{
    if (m_closing)
        return;
    LOG_INFO("ui", QStringLiteral("[WexoClientMainWindow] save config"));
    saveLayoutSteps();
    m_store->saveClientConfig(false);
}

void WexoClientMainWindow::onSaveDefaultLayout()
{
    if (m_closing)
        return;
    LOG_INFO("ui", QStringLiteral("[WexoClientMainWindow] save default layout"));
    saveLayoutSteps();
    m_store->saveDefaultLayout();
}

void WexoClientMainWindow::onLoadDefaultLayout()
{
    if (m_closing)
        return;
    m_store->loadDefaultLayout();
}

void WexoClientMainWindow::ButtonCloseClick()
{
    LOG_INFO("ui", QStringLiteral("[WexoClientMainWindow] Close button clicked"));
    // A refusal leaves the window open. Only this button asks here; a change of account closes
    // without the question.
    if (m_notify->notify(0, QString(), QVariant()))
        close();
}

void WexoClientMainWindow::saftClose()
{
    if (m_closing)
        return;
    // Set before any work is done, because the saves below may run nested event loops in which
    // another close, a regular save or the screen lock can arrive; they all test this flag.
    m_closing = true;
    // A regular save arriving while the pages are torn down would save
    // half-closed pages.
    if (m_customerSaveConnection)
        disconnect(m_customerSaveConnection);
    // A save already queued from the customer centre's thread is still delivered after the
    // disconnect above and emits saveConfigSignal; with this link cut as well, it reaches no slot.
    disconnect(this, &WexoClientMainWindow::saveConfigSignal, this, &WexoClientMainWindow::onSaveConfig);
    LOG_DEBUG("ui", QStringLiteral("[WexoClientMainWindow] Close application"));
    CChartConfigDataManage::instance()->saveAllChartConfig();
    if (m_customTabWidget) {
        m_customTabWidget->closeWorkspace();
        // Cleared right after closing, so slots that run later and test the pointer leave the page
        // alone. The quote page is treated the same way.
        m_customTabWidget = nullptr;
    }
    if (m_quoteService) {
        m_quoteService->saveViewParamAndClose();
        m_quoteService = nullptr;
    }
    if (m_links.kline)
        m_links.kline->saveKlineData();
    // Last, after the charts, both pages and the K-line data have done their saving.
    m_store->saveClientConfig(true);
}

void WexoClientMainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        // The first close is still saving (its waits run nested loops).
        event->ignore();
        return;
    }
    saftClose();
    QMainWindow::closeEvent(event);
    event->accept();
    // The application does not quit on its last window: this ends the loop.
    // A change of account asked for 6 before closing, and exits with 6 after.
    QCoreApplication::exit(m_exitCode);
}

void WexoClientMainWindow::leaveWithRestart()
{
    // Set before close(), because closeEvent exits the loop with this value. If an earlier close
    // is still saving, close() is ignored, but that earlier close reads the same member when it
    // finishes and so also ends with the restart code.
    m_exitCode = UiData::kRestartExitCode;
    close();
    QCoreApplication::exit(UiData::kRestartExitCode);
}

void WexoClientMainWindow::on_changeAccount()
{
    leaveWithRestart();
}

void WexoClientMainWindow::onQuitApp()
{
    leaveWithRestart();
}

void WexoClientMainWindow::onSessionEnded()
{
    // Only noted here; askExpiredWatchLists reads it and then asks nothing more.
    m_sessionEnded = true;
}

// ---- screen lock, dormant account, expired watch lists ----

void WexoClientMainWindow::screemLockSlot(bool locked)
{
    Q_UNUSED(locked);
    // One lock window at a time: a setting change while locked re-arms the
    // idle timer, which may fire again.
    if (m_closing || m_lockWidget)
        return;
    LOG_INFO("ui", QStringLiteral("[WexoClientMainWindow] screem Lock Slot"));
    m_lockWidget = new ScreemLockWidget(this, m_links.filter);
    // Shown first so that its size is settled before it is centred: with the window's centre at
    // (800, 450) and a lock of 300 by 200, its corner goes to (650, 350).
    m_lockWidget->show();
    const QPoint centre = frameGeometry().center();
    m_lockWidget->move(centre - QPoint(m_lockWidget->width() / 2, m_lockWidget->height() / 2));
}

ScreemLockWidget* WexoClientMainWindow::screenLock() const
{
    return m_lockWidget;
}

void WexoClientMainWindow::onScreemLockMinuteChange(int minute)
{
    if (m_links.filter)
        m_links.filter->setScreemLockMinute(minute);
}

QString WexoClientMainWindow::inactiveText(const QString& accountList)
{
    // Only the first account is named: " A1 ,A2" gives "A1". Empty parts are kept, so ",A2" gives
    // an empty name and not "A2", and value(0) also copes with a list that has no entries.
    const QString first = accountList.split(QLatin1Char(','), Qt::KeepEmptyParts).value(0).trimmed();
    return tr("Your trading account(%1) is currently in a inactive status, the functions for fund withdrawal "
              "will be restricted. You can reactivate your account by using the mobile application. For "
              "help, please contact our customer service by telephone or e-mail.")
        .arg(first);
}

void WexoClientMainWindow::tellDormantAccount()
{
    STLoginInfo info;
    if (!CSessionInfo::instance()->getLoginInfo(info) || info.isDormancy != QLatin1String("Y"))
        return;
    // The flag covers the call that shows the notice. If the watch list timer fires during it,
    // askExpiredWatchLists only marks itself as deferred, and the question is asked below once the
    // notice has returned.
    m_dormantOpen = true;
    m_notify->showInactiveNotice(inactiveText(info.accountList));
    m_dormantOpen = false;
    if (m_expiredDeferred) {
        m_expiredDeferred = false;
        askExpiredWatchLists();
    }
}

void WexoClientMainWindow::askExpiredWatchLists()
{
    // The dormant notice is read first; the question follows when it closes.
    if (m_dormantOpen) {
        m_expiredDeferred = true;
        return;
    }
    // Not over or after a session-ended box: its answer is waiting to quit
    // (a timer due with the answer's click would stack the question on it),
    // and nothing the user changes now is saved.
    if (m_closing || m_sessionEnded || !m_store->hasExpiredWatchSymbols())
        return;
    // Nothing is removed unless the answer is true; the expired symbols then stay, and the
    // question can come up again in a later run.
    if (m_notify->notify(12, tr("Do you want to delete expired WatchLists?"), QVariant()))
        m_store->removeExpiredWatchSymbols();
}
