/*
 * Implements the common frame of a workspace view: a frameless MDI sub-window with a title row, a
 * content area and a border in the colour of its link group. setTemplateId enters the view in the
 * CMiniViewManage registry; closing or destroying the view takes it out again. getViewParam writes
 * the view's state for a stored template, and setViewParam applies the geometry and symbol from
 * one. Dragging and resizing are done by hand and need setTabPage first: the press records the
 * surroundings, moves are clamped and snapped against that record, and the release emits
 * moveChangeSignal.
 */
#include "MiniCustomView.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "MiniViewGeometry.h"
#include "MiniViewManage.h"
#include "UiData.h"

// Announces the cursor's arrival to the view, which then goes back to the arrow. Otherwise the
// content would inherit a resize shape that was set at the view's edge.
void MiniCustomWidget::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit enterSignal();
}

void MiniCustomButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    emit enterSignal();
}

namespace {
// The workspace's own sequence: the first view gets 1, ids are never reused
// while the process runs. GUI thread only, like the views.
int s_viewCounter = 0;

// The view's border: a widget of its own under the view's content, with no
// children. Set on the view's frame, the border's sheet covered every
// widget of the view, and each theme switch re-polished all of them once
// per level of their depth.
class ViewBorder : public QWidget
{
public:
    // Without Q_OBJECT the style sheet engine takes this for a plain QWidget and draws the border
    // by itself; a class with its own meta-object would need Qt::WA_StyledBackground for that.
    explicit ViewBorder(QWidget* frame) : QWidget(frame)
    {
        setObjectName(QStringLiteral("viewBorder"));
        // Mouse events go past the border to the widgets under the cursor, so it does not get in
        // the way of a resize.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(frame->rect());
        lower();
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // No layout manages the border, so it follows the frame's size here. Returning false lets
        // the frame handle its own resize as well.
        if (event->type() == QEvent::Resize && watched == parentWidget())
            setGeometry(parentWidget()->rect());
        return false;
    }
};

} // namespace

MiniCustomView::MiniCustomView(QWidget* parent) : QMdiSubWindow(parent), m_viewId(++s_viewCounter)
{
    setObjectName(QStringLiteral("MiniCustomView"));
    resize(790, 617);
    setMinimumSize(130, 130);
    setLayoutDirection(Qt::LeftToRight);
    setStyleSheet(QString());
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    m_subWindow = new QWidget(this);
    m_subWindow->setObjectName(QStringLiteral("m_subWindow"));
    setWidget(m_subWindow);
    m_border = new ViewBorder(m_subWindow);
    if (layout())
        layout()->setContentsMargins(2, 2, 2, 2);

    m_verticalLayout = new QVBoxLayout(m_subWindow);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    // Leaves the outermost pixel of m_subWindow uncovered, where the 1 pixel line of m_border
    // shows; with margins of 0 the title and content would hide it.
    m_verticalLayout->setContentsMargins(1, 1, 1, 1);

    m_titleLayout = new QHBoxLayout();
    m_titleLayout->setObjectName(QStringLiteral("m_horizontalLayoutTittle"));
    m_titleLayout->setContentsMargins(0, 0, 0, 0);
    m_titleLayout->setSpacing(0);

    m_widgetTittle = new MiniCustomWidget(m_subWindow);
    m_widgetTittle->setObjectName(QStringLiteral("m_widgetTittle"));
    m_widgetTittle->setAttribute(Qt::WA_StyledBackground);
    m_widgetTittle->setMinimumSize(0, 25);
    m_widgetTittle->setMaximumSize(16777215, 25);
    m_widgetTittle->setBaseSize(0, 25);

    m_pushButtonClose = new MiniCustomButton(m_subWindow);
    m_pushButtonClose->setObjectName(QStringLiteral("m_pushButtonClose"));
    m_pushButtonClose->setFixedSize(25, 25);
    m_pushButtonClose->setFocusPolicy(Qt::NoFocus);
    m_pushButtonClose->setCursor(Qt::PointingHandCursor);

    m_titleLayout->addWidget(m_widgetTittle);
    m_titleLayout->addWidget(m_pushButtonClose);

    m_widgetWindow = new MiniCustomWidget(m_subWindow);
    m_widgetWindow->setObjectName(QStringLiteral("m_widgetWindow"));
    m_widgetWindow->setAttribute(Qt::WA_StyledBackground);

    m_verticalLayout->addLayout(m_titleLayout);
    m_verticalLayout->addWidget(m_widgetWindow);

    // The style sheets address the final names.
    m_widgetTittle->setObjectName(QStringLiteral("widgetTittle"));
    m_pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_widgetWindow->setObjectName(QStringLiteral("widgetWindow"));

    connect(m_pushButtonClose, &QPushButton::clicked, this, &QWidget::close);
    connect(m_widgetWindow, &MiniCustomWidget::enterSignal, this, &MiniCustomView::resetCursor);
    connect(m_widgetTittle, &MiniCustomWidget::enterSignal, this, &MiniCustomView::resetCursor);
    connect(m_pushButtonClose, &MiniCustomButton::enterSignal, this, &MiniCustomView::resetCursor);
    connect(this, &QMdiSubWindow::aboutToActivate, this, &MiniCustomView::aboutToActivateSlot);
    // Qt drops this connection when the view is destroyed, so a later theme change does not reach
    // a deleted view.
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &MiniCustomView::onThemesChanged);
    setBorderColor(1, 1);
}

MiniCustomView::~MiniCustomView()
{
    unregister();
}

void MiniCustomView::unregister()
{
    // Once only: a close unregisters at once, and the deferred delete that
    // follows must not touch a tab that a template reload filled again.
    if (!m_registered)
        return;
    // Cleared before the registry is called, so a nested call to unregister() from there would do
    // nothing.
    m_registered = false;
    CMiniViewManage::instance()->deleteView(uint(m_templateId), this);
}

QRect MiniCustomView::pageGeometry() const
{
    // A scrolled MDI area moves its views by the scroll bars' values.
    QMdiArea* area = mdiArea();
    if (!area)
        return geometry();
    // A view shown at x = -50 while the horizontal bar stands at 200 lies at x = 150 on the page.
    // Storing that value makes the saved position independent of the scrolling.
    return geometry().translated(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
}

QJsonObject MiniCustomView::getViewParam()
{
    const QRect g = pageGeometry();
    QJsonObject json;
    // The order is top, bottom, left, right, with QRect's inclusive bottom and right: a 300 x 200
    // view at x = 10, y = 20 is stored as [20, 219, 10, 309]. setViewParam reads the same order.
    json.insert(QStringLiteral("geometry"), QJsonArray{g.top(), g.bottom(), g.left(), g.right()});
    json.insert(QStringLiteral("ViewType"), getViewType());
    // Every view's link group, written here once: each kind reads it back
    // with its own title bar.
    json.insert(QStringLiteral("groupId"), qint64(m_groupId));
    return json;
}

bool MiniCustomView::setViewParam(const QJsonObject& json)
{
    const QJsonValue geometryValue = json.value(QStringLiteral("geometry"));
    // An absent array, or one of another length, leaves the view where it is.
    if (geometryValue.isArray() && geometryValue.toArray().size() == 4) {
        const QJsonArray a = geometryValue.toArray();
        // Stored templates come from the server and the user's files: clamp
        // the numbers instead of trusting them (toDouble keeps huge values).
        auto number = [&](int i) {
            const double v = a.at(i).toDouble();
            // Bounded before the cast, because converting a double that does not fit into qint64
            // is undefined behaviour in C++. An element that is not a number counts as 0.
            return qint64(qBound(-1e12, v, 1e12));
        };
        // The page may not be laid out yet, so only the corner and the size
        // bounds are enforced here; the template loader fits the page.
        const QRect r = miniview::clampStoredGeometry(number(0), number(1), number(2), number(3), minimumSize(),
                                                      maximumSize());
        const int type = getViewType();
        if (type == 2 || type == 14)  // order entry and clock keep their size
            move(r.topLeft());
        else
            setGeometry(r);
        emit moveChangeSignal();
    }
    if (json.contains(QStringLiteral("symbol"))) {
        // A stored group wins over the current one. It only addresses the symbol here; this method
        // does not assign m_groupId itself.
        const uint group = json.contains(QStringLiteral("groupId")) ? uint(json.value(QStringLiteral("groupId")).toInt())
                                                                   : m_groupId;
        CMiniViewManage::instance()->setGroupSymbol(uint(m_templateId), group,
                                                    json.value(QStringLiteral("symbol")).toString());
    }
    return true;
}

void MiniCustomView::onNotify(const QVariant& info)
{
    Q_UNUSED(info);
}

void MiniCustomView::onHotkeyTrigger(uint hotkey)
{
    Q_UNUSED(hotkey);
}

void MiniCustomView::setDialogParent(QWidget* parent)
{
    Q_UNUSED(parent);
}

QString MiniCustomView::getCurAccount()
{
    return QString();
}

void MiniCustomView::onResizeFinished() {}

void MiniCustomView::setTemplateId(int templateId)
{
    // Must come before the new id is stored, since unregister() removes the entry under
    // m_templateId. Calling this again therefore moves the view from one template to another.
    if (m_registered)
        unregister();
    m_templateId = templateId;
    m_registered = true;
    CMiniViewManage::instance()->addView(uint(templateId), this);
}

bool MiniCustomView::setTabPage(QWidget* page)
{
    m_tabPage = page;
    return true;
}

bool MiniCustomView::setTitleWidget(QWidget* widget)
{
    // A widget takes only one layout, so this is for a single call per view.
    auto* l = new QVBoxLayout(m_widgetTittle);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(widget);
    return true;
}

bool MiniCustomView::setContentWidget(QWidget* widget)
{
    // The layout is shared with setContentLayout: whichever of the two runs first creates it and
    // so fixes its margins, 1 pixel at the top here and none there.
    if (!m_contentLayout) {
        m_contentLayout = new QVBoxLayout(m_widgetWindow);
        m_contentLayout->setContentsMargins(0, 1, 0, 0);
        m_contentLayout->setSpacing(0);
    }
    if (m_contentWidget) {
        // This only takes the old widget out of the layout. It is neither hidden nor deleted here,
        // so that stays with the caller.
        m_contentLayout->removeWidget(m_contentWidget);
        m_contentLayout->addWidget(widget);
        m_contentLayout->update();
        if (layout())
            layout()->update();
    } else {
        m_contentLayout->addWidget(widget);
    }
    m_contentWidget = widget;
    return true;
}

bool MiniCustomView::setContentLayout(QLayout* contentLayout)
{
    if (!m_contentLayout) {
        m_contentLayout = new QVBoxLayout(m_widgetWindow);
        m_contentLayout->setContentsMargins(0, 0, 0, 0);
        m_contentLayout->setSpacing(0);
    }
    while (m_contentLayout->count() > 0)
        m_contentLayout->takeAt(0);  // the items stay with their owners
    m_contentLayout->addLayout(contentLayout);
    m_contentLayout->update();
    if (layout())
        layout()->update();
    return true;
}

void MiniCustomView::setContentFixedWidth(int width)
{
    setFixedWidth(width + 5);
}

bool MiniCustomView::setHResizeEnabled(bool enabled)
{
    m_hResizeEnabled = enabled;
    // Tracking is on if either direction can be resized. It makes Qt report moves with no button
    // held, which mouseMoveEvent needs to show the resize cursor at the edges.
    m_subWindow->setMouseTracking(m_hResizeEnabled || m_vResizeEnabled);
    return true;
}

bool MiniCustomView::setVResizeEnabled(bool enabled)
{
    m_vResizeEnabled = enabled;
    m_subWindow->setMouseTracking(m_hResizeEnabled || m_vResizeEnabled);
    return true;
}

QString MiniCustomView::borderStyleSheet() const
{
    return m_border->styleSheet();
}

void MiniCustomView::setGroupId(uint32_t groupId)
{
    const uint32_t old = m_groupId;
    m_groupId = groupId;
    CMiniViewManage* registry = CMiniViewManage::instance();
    setBorderColor(groupId, registry->getSelectedView() == this ? 0 : 1);
    // Called last, so that the registry finds the new group already in place and gets the old one
    // as an argument.
    registry->onViewGroupChanged(this, int(old));
}

void MiniCustomView::setBorderColor(uint32_t type, int style)
{
    const QString colour = UiData::instance()->getGroupColor(int(type));
    // Style 0 draws all four sides in the group's colour. Any other value colours only the left
    // side and gives the rest a neutral tone that depends on the theme.
    if (style == 0) {
        m_border->setStyleSheet(QStringLiteral("#viewBorder{border:1px solid %1;}").arg(colour));
        return;
    }
    const QString second = UiData::instance()->getThemesType() == 3 ? QStringLiteral("#C2C7D5")
                                                                   : QStringLiteral("#4E5164");
    m_border->setStyleSheet(QStringLiteral("#viewBorder{border-left:1px solid %1;border-right:1px solid %2;"
                                           "border-top:1px solid %2;border-bottom:1px solid %2;}")
                                   .arg(colour, second));
}

void MiniCustomView::resetCursor()
{
    QCursor c = cursor();
    c.setShape(Qt::ArrowCursor);
    setCursor(c);
}

void MiniCustomView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        return;
    }
    QWidget::changeEvent(event);
}

void MiniCustomView::setSelectedProperty(bool selected)
{
    setProperty("SelectedWidget", selected ? QStringLiteral("true") : QStringLiteral("false"));
    // Style sheet rules that test a property are not evaluated again when it changes; unpolishing
    // and polishing the view forces that.
    style()->unpolish(this);
    style()->polish(this);
}

void MiniCustomView::aboutToActivateSlot()
{
    setSelectedProperty(true);
    CMiniViewManage::instance()->setSelectedView(this);
}

void MiniCustomView::onThemesChanged()
{
    setBorderColor(m_groupId, 1);
}

void MiniCustomView::focusInEvent(QFocusEvent* event)
{
    setSelectedProperty(true);
    QMdiSubWindow::focusInEvent(event);
    CMiniViewManage::instance()->setSelectedView(this);
}

void MiniCustomView::focusOutEvent(QFocusEvent* event)
{
    // Only the look is reset: the registry is not told, so losing the focus does not by itself
    // change the selected view.
    setSelectedProperty(false);
    QMdiSubWindow::focusOutEvent(event);
}

void MiniCustomView::paintEvent(QPaintEvent* event)
{
    // The sub-window's own frame and title are never drawn.
    Q_UNUSED(event);
}

void MiniCustomView::closeEvent(QCloseEvent* event)
{
    // The base class runs first because the close may be refused; a view that stays open must stay
    // registered.
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        unregister();
}

// frameGeometry() is in the parent's coordinates, so cursor positions are converted to them before
// the two are compared.
QPoint MiniCustomView::toParent(const QPoint& global) const
{
    return mapToParent(mapFromGlobal(global));
}

QRect MiniCustomView::confinementRect() const
{
    const QRect u = miniview::usableArea(m_tabPage->frameGeometry());
    return QRect(m_tabPage->mapToGlobal(u.topLeft()), m_tabPage->mapToGlobal(u.bottomRight()));
}

// Clamps the cursor to the area recorded at the press: with a clip from 0 to 800, a cursor at x =
// 950 counts as 800 and the drag stops there. Meaningful only after a press has set m_pressClip.
QPoint MiniCustomView::confined(const QPoint& global) const
{
    const QRect& clip = m_pressClip;
    return QPoint(qBound(clip.left(), global.x(), clip.right()), qBound(clip.top(), global.y(), clip.bottom()));
}

QVector<QRect> MiniCustomView::otherViewFrames() const
{
    QVector<QRect> frames;
    const QList<MiniCustomView*> views = CMiniViewManage::instance()->getTemplateViews(uint(m_templateId));
    frames.reserve(views.size());
    // The view itself is left out, or it would snap to its own old position.
    for (MiniCustomView* v : views)
        if (v != this)
            frames.append(v->frameGeometry());
    return frames;
}

void MiniCustomView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A view without its page is neither dragged nor resized.
    if (!m_tabPage)
        return;
    const QPoint global = event->globalPosition().toPoint();
    // Edges are tested before the title, so a press that hits both starts a resize, not a move.
    m_resizeEdges = miniview::edgesAt(frameGeometry(), toParent(global), m_hResizeEnabled, m_vResizeEnabled);
    QCursor c = cursor();
    c.setShape(Qt::CursorShape(miniview::cursorForEdges(m_resizeEdges)));
    setCursor(c);
    // Taken once at the press and used for the whole gesture, so the limits stay fixed and a mouse
    // move need not collect the other views again.
    const auto takeSurroundings = [this] {
        m_pressPageFrame = m_tabPage->frameGeometry();
        m_pressClip = confinementRect();
        m_dragSnapFrames = otherViewFrames();
    };
    if (m_resizeEdges != 0) {
        m_isResizing = true;
        takeSurroundings();
        return;
    }
    const QPoint t1 = mapToGlobal(m_widgetTittle->frameGeometry().topLeft());
    const QPoint t2 = mapToGlobal(m_widgetTittle->frameGeometry().bottomRight());
    // Shifts the accepted area 3 pixels right and down: with t1.x() at 100, a press at 103 gives
    // 100 and fails, and 104 is the first to pass.
    const QPoint q = global - QPoint(3, 3);
    if (t1.x() < q.x() && q.x() < t2.x() && t1.y() < q.y() && q.y() < t2.y()) {
        m_isMoving = true;
        setSelectedProperty(true);
        m_pressGlobalPos = global;
        m_pressFrame = frameGeometry();
        takeSurroundings();
    }
}

void MiniCustomView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    if ((event->buttons() & Qt::LeftButton) && m_isMoving && m_tabPage) {
        // Measured from the press, not from the last move, so that snapping does not add up. A
        // press at x = 500 and a cursor at 530 give a delta of 30, and a frame that started at 100
        // goes to 130 if nothing snaps.
        const QPoint d = confined(global) - m_pressGlobalPos;
        const QPoint snapped = miniview::snapDragDelta(d, m_pressFrame, m_pressPageFrame, m_dragSnapFrames);
        move(m_pressFrame.topLeft() + snapped);
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && m_isResizing && m_tabPage) {
        // Works from the current frame, unlike a drag, while the edges chosen at the press stay in
        // force even when the cursor is no longer over them.
        const QRect r = miniview::resizeFrame(frameGeometry(), m_resizeEdges, toParent(confined(global)),
                                              m_pressPageFrame, minimumSize(), maximumSize(), m_dragSnapFrames);
        setGeometry(r);
        return;
    }
    if (!m_isMoving && !m_isResizing) {
        const int edges = miniview::edgesAt(frameGeometry(), toParent(global), m_hResizeEnabled, m_vResizeEnabled);
        QCursor c = cursor();
        c.setShape(Qt::CursorShape(miniview::cursorForEdges(edges)));
        setCursor(c);
    }
}

void MiniCustomView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_isMoving) {
        setSelectedProperty(false);
        m_isMoving = false;
        m_dragSnapFrames.clear();
        // Also sent after a click on the title that moved nothing.
        emit moveChangeSignal();
    } else if (m_isResizing) {
        // The state and the cursor are reset before onResizeFinished() and the signal, so both run
        // with the gesture already over.
        m_isResizing = false;
        m_dragSnapFrames.clear();
        m_resizeEdges = 0;
        resetCursor();
        onResizeFinished();
        emit moveChangeSignal();
    }
}

// The metatypes declared in the headers (registration code compiled here once,
// not in every file that includes them).
QT_IMPL_METATYPE_EXTERN_TAGGED(MiniCustomView*, MiniCustomView_ptr)
