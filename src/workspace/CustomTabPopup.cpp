/*
 * Runs a frameless top-level window that shows one page under its own title bar. A left press is
 * sorted first into an edge resize, else a title drag; moves then act on that choice and the
 * release ends it, emitting the drop point of a drag. Key presses enter through an event filter
 * the window installs on itself and end either in the keyboard wizard or, with the page's template
 * id, in CMiniViewHotkeys. For the tab backup the window adds one entry to the stored object. The
 * page's own window title stays the untranslated name from which the shown title is rebuilt when
 * the language changes.
 */
#include "CustomTabPopup.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "CustomTabPage.h"
#include "KeyPresses.h"
#include "KeyboardWizardOpener.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "MiniViewGeometry.h"
#include "MiniCustomView.h"
#include "MiniViewHotkeys.h"
#include "MiniViewManage.h"
#include "UiData.h"
#include "WidgetHelpers.h"
#include "WorkspaceTemplates.h"

namespace {

// The state is stored as the text "true" or "false" for style sheet selectors to match. Qt does
// not re-evaluate such selectors when a property changes, so without the repolish the widget would
// keep its old look.
void setSelected(QWidget* widget, bool selected)
{
    widget->setProperty("SelectedWidget", selected ? QStringLiteral("true") : QStringLiteral("false"));
    repolishWidget(widget);
}

// Digits and letters open the keyboard wizard; other keys do nothing.
bool opensWizard(int key)
{
    // Qt reports a letter key by its upper-case code with or without Shift; the last range also
    // admits events that carry a lower-case character code.
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z) ||
           (key >= 'a' && key <= 'z');
}

void openWizard(QKeyEvent* event)
{
    if (opensWizard(event->key()))
        CKeyboardWizardOpener::open(event);
}

// An edge follows the cursor, except that at the minimum extent it may only
// move outwards and at the maximum only inwards. `outward` is the sign of a
// growing move of this edge (-1 for top and left, +1 for bottom and right).
int followEdge(int edge, int cursor, int extent, int minExtent, int maxExtent, int outward)
{
    // With a minimum height of 120 and a frame from 100 to 219, a bottom edge dragged to 200 stays
    // at 219, since max(200, 219) is 219, while a drag to 240 is followed.
    if (extent <= minExtent)
        return outward < 0 ? std::min(cursor, edge) : std::max(cursor, edge);
    if (extent >= maxExtent)
        return outward < 0 ? std::max(cursor, edge) : std::min(cursor, edge);
    return cursor;
}

} // namespace

CCustomTabPopup::CCustomTabPopup(QWidget* parent)
    : QWidget(parent)
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabPopup] Init CCustomTabPopup."));
    // This must come first: the connections and object names below use the widgets it creates.
    setupForm();
    // Closing destroys the window, so a plain pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setMouseTracking(true);
    // Qt::Window keeps this a separate window even when it has a parent, which still owns it.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The window filters its own events, so a key press is examined before the normal key
    // handling.
    installEventFilter(this);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_minimizeButton, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_maximizeButton, &QPushButton::clicked, this, &CCustomTabPopup::on_buttonMaximized_clicked);
    connect(UiData::instance(), &UiData::hotkeyTriggerSignal, this, &CCustomTabPopup::onHotkeyTrigger);
    setProperty("SelectedWidget", QStringLiteral("false"));
    setSelected(m_maximizeButton, false);
    m_titleWidget->setObjectName(QStringLiteral("commonWidgetTittle"));
    m_titleLabel->setObjectName(QStringLiteral("labelTittle"));
    m_minimizeButton->setObjectName(QStringLiteral("pushButtonMinimized"));
    m_maximizeButton->setObjectName(QStringLiteral("pushButtonMaximized"));
    m_closeButton->setObjectName(QStringLiteral("commonPushButtonClose"));
    m_mainWidget->setObjectName(QStringLiteral("widgetMain"));
    for (QPushButton* button : {m_minimizeButton, m_maximizeButton, m_closeButton})
        button->setCursor(Qt::PointingHandCursor);
}

CCustomTabPopup::~CCustomTabPopup()
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabPopup] delete CCustomTabPopup."));
}

void CCustomTabPopup::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CCustomTabPopup"));
    resize(400, 300);
    setWindowTitle(tr("Form"));
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(1);
    // The 3-pixel margin leaves a strip of the window itself, as wide as kEdgeMargin, uncovered by
    // the title bar and the page, so presses there reach this widget's mouse handlers.
    outer->setContentsMargins(3, 3, 3, 3);

    m_titleWidget = new QWidget(this);
    m_titleWidget->setFixedHeight(26);
    m_titleWidget->setMaximumWidth(9999);
    // Tracking is set per widget, not inherited, so the title bar and the main widget need it too
    // for moves without a button to arrive and update the cursor.
    m_titleWidget->setMouseTracking(true);
    auto* titleLayout = new QHBoxLayout(m_titleWidget);
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(5, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    titleLayout->addLayout(row);
    m_pictureLabel = new QLabel(m_titleWidget);
    m_pictureLabel->setObjectName(QStringLiteral("m_labelPicture"));
    m_pictureLabel->setMinimumSize(0, 20);
    m_pictureLabel->setMaximumSize(0, 20);
    row->addWidget(m_pictureLabel);
    m_titleLabel = new QLabel(m_titleWidget);
    m_titleLabel->setFixedHeight(25);
    // Titles can come from stored template names; plain text keeps any markup in them from being
    // interpreted.
    m_titleLabel->setTextFormat(Qt::PlainText);
    row->addWidget(m_titleLabel);
    // Looping over the addresses of the members lets each new button be assigned to its field; the
    // list order is the left-to-right order. Without focus, a clicked button leaves the keyboard
    // focus where it was.
    for (QPushButton** button : {&m_minimizeButton, &m_maximizeButton, &m_closeButton}) {
        *button = new QPushButton(m_titleWidget);
        (*button)->setFixedSize(20, 20);
        (*button)->setFocusPolicy(Qt::NoFocus);
        row->addWidget(*button);
    }
    outer->addWidget(m_titleWidget);

    m_mainWidget = new QWidget(this);
    m_mainWidget->setMouseTracking(true);
    auto* body = new QVBoxLayout(m_mainWidget);
    body->setSpacing(0);
    body->setContentsMargins(0, 0, 0, 0);
    m_contentLayout = new QVBoxLayout();
    m_contentLayout->setSpacing(0);
    body->addLayout(m_contentLayout);
    outer->addWidget(m_mainWidget);
}

// Adding the page to the layout makes it a child of the main widget, so it is destroyed with this
// window unless it is given another parent first.
void CCustomTabPopup::setContentWidget(QWidget* page)
{
    if (!page)
        return;
    m_page = page;
    m_contentLayout->addWidget(page);
}

// Gives -1 when there is no page or the content is not a CCustomTabPage; onClose relies on this to
// skip deleting views.
int CCustomTabPopup::templateId() const
{
    auto* page = qobject_cast<CCustomTabPage*>(m_page);
    return page ? page->getTemplateId() : -1;
}

void CCustomTabPopup::setTitle(const QString& title)
{
    setWindowTitle(title);
    m_titleLabel->setText(title);
}

// ---- hot keys ----

bool CCustomTabPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        CLoginDataManager* store = CLoginDataManager::instance();
        // With this parameter at 0 hot keys are not looked up, and each press, repeats included,
        // goes straight to the wizard check.
        if (store->getViewParam(4) == 0) {
            openWizard(key);
        } else if (!KeyPresses::instance().isNewPress(key)) {
            // A held key repeats its press, flagged or not; a hot key acts
            // once per physical press.
        } else {
            // Key and modifiers are added into one number, the form the table is keyed by: Ctrl+A
            // is 0x41 + 0x04000000 = 0x04000041.
            const int code = key->key() + int(QGuiApplication::keyboardModifiers());
            const HotkeyCodeMap table = store->getShotcutKey();
            const auto hit = table.constFind(code);
            // A combination that is unassigned, or assigned to a forbidden function, counts as
            // ordinary typing and may still open the wizard.
            if (hit == table.constEnd() || BaseConfig::isHotkeyForbidden(uint(hit.value()))) {
                openWizard(key);
            } else {
                LOG_INFO("ui", QStringLiteral("[CCustomTabPopup] press hotkey(%1) type(%2) templateid(%3)")
                                   .arg(code)
                                   .arg(hit.value())
                                   .arg(templateId()));
                deliver(BaseConfig::HotKeyFunType(hit.value()));
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CCustomTabPopup::onHotkeyTrigger(BaseConfig::HotKeyFunType hotkey)
{
    if (m_delivering || !isActiveWindow())
        return;
    deliver(hotkey);
}

void CCustomTabPopup::deliver(BaseConfig::HotKeyFunType hotkey)
{
    if (m_delivering)
        return;
    // The flag is raised before the trigger so that a hot key signal arriving during it is dropped
    // by onHotkeyTrigger. The triggered action may destroy this window, so the flag is cleared
    // only if the guarded pointer is still set.
    m_delivering = true;
    QPointer<CCustomTabPopup> self(this);
    CMiniViewHotkeys::trigger(uint(hotkey), templateId(), this, QStringLiteral("CCustomTabPopup"));
    if (self)
        m_delivering = false;
}

// ---- moving and resizing ----

int CCustomTabPopup::edgesAt(const QPoint& global) const
{
    return miniview::edgesAt(frameGeometry(), global, true, true);
}

// Works on inclusive corners: a frame from top 100 with height 300 has its bottom at 399, and
// dragging that edge to 450 gives a height of 351. The limits are compared with the extent before
// the move. Top and bottom exclude each other, as do left and right, but one of each pair combines
// into a corner drag.
QRect CCustomTabPopup::resizedFrame(const QRect& frame, int edges, const QPoint& cursor, const QSize& minSize,
                                    const QSize& maxSize)
{
    int top = frame.top(), bottom = frame.bottom(), left = frame.left(), right = frame.right();
    const int h = frame.height(), w = frame.width();
    if (edges & miniview::EdgeTop)
        top = followEdge(top, cursor.y(), h, minSize.height(), maxSize.height(), -1);
    else if (edges & miniview::EdgeBottom)
        bottom = followEdge(bottom, cursor.y(), h, minSize.height(), maxSize.height(), +1);
    if (edges & miniview::EdgeLeft)
        left = followEdge(left, cursor.x(), w, minSize.width(), maxSize.width(), -1);
    else if (edges & miniview::EdgeRight)
        right = followEdge(right, cursor.x(), w, minSize.width(), maxSize.width(), +1);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void CCustomTabPopup::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint global = event->globalPosition().toPoint();
    m_edges = edgesAt(global);
    setCursor(Qt::CursorShape(miniview::cursorForEdges(m_edges)));
    // Edges are tested before the title bar, so a press in the edge zone resizes and never starts
    // a drag.
    if (m_edges != 0) {
        m_resizing = true;
        return;
    }
    const QRect title(m_titleWidget->mapToGlobal(QPoint(0, 0)), m_titleWidget->size());
    // The strict test leaves out the outermost pixels of the title bar.
    if (title.contains(global, true)) {
        m_dragging = true;
        setSelected(this, true);
        m_pressGlobal = global;
        m_frameTopLeft = frameGeometry().topLeft();
        m_frameBottomRight = frameGeometry().bottomRight();
    }
}

void CCustomTabPopup::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (!(event->buttons() & Qt::LeftButton) || (!m_dragging && !m_resizing)) {
        // With no button action under way, the move only previews the resize cursor for the edge
        // under the pointer.
        if (!m_dragging && !m_resizing)
            setCursor(Qt::CursorShape(miniview::cursorForEdges(edgesAt(global))));
        return;
    }
    if (m_dragging) {
        // The grab offset stays constant: pressed at (500, 310) on a window at (400, 300), the
        // offset is (-100, -10), so a cursor at (620, 350) puts the window at (520, 340).
        move(global + (m_frameTopLeft - m_pressGlobal));
        // The cursor, not the window's corner, is what the user aims at the
        // tab bar.
        emit popupMoveSignal(global);
    } else {
        // Each move starts from the current geometry, not the one at the press, so the limits are
        // checked against the size reached so far.
        setGeometry(resizedFrame(geometry(), m_edges, global, minimumSize(), maximumSize()));
    }
}

void CCustomTabPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_dragging) {
        setSelected(this, false);
        // The drag state is cleared before the signal, so a receiver finds the window no longer
        // dragging.
        m_dragging = false;
        emit dragRelease(event->globalPosition().toPoint());
    } else if (m_resizing) {
        m_resizing = false;
        m_edges = 0;
        setCursor(Qt::ArrowCursor);
    }
}

// The flag follows this button alone, not the window's actual state, so a change made by the
// window manager does not alter it.
void CCustomTabPopup::on_buttonMaximized_clicked()
{
    if (m_maximized) {
        showNormal();
        m_maximized = false;
    } else {
        showMaximized();
        m_maximized = true;
    }
    setSelected(m_maximizeButton, m_maximized);
}

// ---- backup and close ----

void CCustomTabPopup::onClose(bool isClose)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    QJsonObject backup = store->getCustomTradeConfig();
    const int id = templateId();
    const QString name = m_page ? m_page->windowTitle() : QString();
    // The views' parameters are taken before anything closes.
    const QJsonObject entry = workspacetemplate::makeTemplate(
        name, QString(), CMiniViewManage::instance()->getTemplateViewParams(uint(id)),
        workspacetemplate::stamp(QDateTime::currentDateTime(), true), false, workspacetemplate::edgesOf(geometry()));
    // The count of entries serves as the next key: with "0", "1" and "2" present the new one is
    // "3". This needs keys that run from 0 without gaps, or an existing entry could be replaced.
    // The geometry in the entry is what makes restoreTabsLayout pop the tab out again.
    backup.insert(QString::number(backup.size()), entry);
    if (isClose && id >= 0)
        CMiniViewManage::instance()->deleteTemplateViews(uint(id));
    store->setCustomTradeConfig(backup);
    if (isClose)
        close();
}

void CCustomTabPopup::closeEvent(QCloseEvent* event)
{
    // Receivers run while the window and its page still exist; deletion follows only after the
    // close is accepted.
    emit closeSignal();
    QWidget::closeEvent(event);
}

void CCustomTabPopup::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The lookup starts from the page's title, and setTitle changes only this window's, so the
        // untranslated name survives repeated language changes.
        const QString name = m_page ? m_page->windowTitle() : QString();
        QString title = name;
        static const char* const builtIn[] = {"Futures",        "Multi-Quote", "Options",    "Risk Template",
                                              "Stock Template", "Chart Trade", "Flash Trade"};
        bool translated = false;
        for (const char* text : builtIn) {
            if (name == QLatin1String(text)) {
                title = tr(text);
                translated = true;
                break;
            }
        }
        // Names that merely contain the word keep the rest: "Module 2" becomes the translated word
        // followed by " 2".
        if (!translated && name.contains(QLatin1String("Module")))
            title.replace(QLatin1String("Module"), tr("Module"));
        setTitle(title);
        return;
    }
    QWidget::changeEvent(event);
}
