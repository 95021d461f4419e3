/*
 * Draws up to three square buttons in an order row and turns mouse events on them into signals.
 * Painting and hit testing share one map keyed by order number: paint stores the rectangles of the
 * squares there, and editorEvent looks the pointer up in them and changes the pressed look that
 * the next paint shows. Both ask operationOf what a square means for the row, so a square with
 * nothing drawn also sends nothing. A model has to be set first: without one nothing is painted
 * and events are swallowed.
 */
#include "ControlDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

#include "OrderModel.h"

namespace {

QPushButton* referenceButton(const char* name)
{
    auto* button = new QPushButton;
    button->setObjectName(QLatin1String(name));
    // Never shown, so never polished by itself: without this a theme set
    // before the grid was built would not reach its cells.
    button->ensurePolished();
    return button;
}

} // namespace

ControlDelegate::ControlDelegate(QObject* parent)
    : QItemDelegate(parent),
      m_modifyButton(referenceButton("ControlCellModifyOrderButton")),
      m_cancelButton(referenceButton("ControlCellCancelOrderButton")),
      m_inValidButton(referenceButton("ControlCellInValidOrderButton")),
      m_validButton(referenceButton("ControlCellValidOrderButton"))
{
}

ControlDelegate::~ControlDelegate()
{
    // The reference buttons are created without a parent, so no Qt object tree frees them.
    delete m_modifyButton;
    delete m_cancelButton;
    delete m_inValidButton;
    delete m_validButton;
}

bool ControlDelegate::setModel(COrderModel* model)
{
    m_model = model;
    return true;
}

const ControlDelegate::ControlCellButtons* ControlDelegate::cellButtons(const QString& orderNo) const
{
    auto it = m_buttons.constFind(orderNo);
    return it == m_buttons.cend() ? nullptr : &it.value();
}

// The result is both the number OrderSignal carries and the index into the tips of editorEvent, so
// the numbering must stay the same in all three places. Square 2, for example, gives 3 when
// activation is allowed, 4 when only inactivation is, and 0 when neither is.
uint ControlDelegate::operationOf(int which, const UIShowStruct::STGridOrderData& row)
{
    switch (which) {
    case 0:
        // Only a drawn change button acts: an empty square offers nothing.
        return !row.modifyDisabled && row.priceStepAllowed ? 1 : 0;
    case 1: return row.cancelDisabled ? 0 : 2;
    case 2:
        if (!row.activeDisabled)
            return 3;
        return row.inactiveDisabled ? 0 : 4;
    default: return 0;
    }
}

QStyleOptionButton& ControlDelegate::square(ControlCellButtons& buttons, int which)
{
    // Any number but 0 and 1 lands on the activation square, so callers must rule out the -1 of
    // squareAt first.
    return which == 0 ? buttons.change : (which == 1 ? buttons.cancel : buttons.activation);
}

int ControlDelegate::squareAt(const ControlCellButtons& buttons, const QPoint& point)
{
    if (buttons.change.rect.contains(point))
        return 0;
    if (buttons.cancel.rect.contains(point))
        return 1;
    if (buttons.activation.rect.contains(point))
        return 2;
    return -1;
}

void ControlDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    UIShowStruct::STGridOrderData row;
    if (!m_model || !m_model->getRowData(index.row(), row))
        return;
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    auto it = m_buttons.find(row.orderNo);
    if (it == m_buttons.end()) {
        ControlCellButtons fresh;
        // The state is set only when the entry is created. Later paints replace just the
        // rectangles, so a pressed look set by editorEvent survives repainting.
        fresh.change.state = fresh.cancel.state = fresh.activation.state = QStyle::State_Enabled;
        it = m_buttons.insert(row.orderNo, fresh);
    }
    ControlCellButtons& cell = it.value();
    // The row height alone places the squares; a narrow column clips them.
    const QRect& r = option.rect;
    const int h = r.height();
    // In a row 28 pixels high the side is 20 and the squares start 4, 28 and 52 pixels from the
    // left edge, which leaves 4 pixels above, below and between them.
    const int s = h - 8;
    cell.change.rect = QRect(r.left() + 4, r.top() + 4, s, s);
    cell.cancel.rect = QRect(r.left() + h, r.top() + 4, s, s);
    cell.activation.rect = QRect(r.left() + 2 * h - 4, r.top() + 4, s, s);

    QStyle* style = QApplication::style();
    if (operationOf(0, row))
        style->drawControl(QStyle::CE_PushButton, &cell.change, painter, m_modifyButton);
    if (operationOf(1, row))
        style->drawControl(QStyle::CE_PushButton, &cell.cancel, painter, m_cancelButton);
    const uint third = operationOf(2, row);
    if (third)
        style->drawControl(QStyle::CE_PushButton, &cell.activation, painter,
                           third == 3 ? m_inValidButton : m_validButton);
}

bool ControlDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                                  const QModelIndex& index)
{
    // Every event is taken: rows are selected through selectRowSignal.
    UIShowStruct::STGridOrderData row;
    if (!m_model || !m_model->getRowData(index.row(), row))
        return true;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return true;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress)
        emit selectRowSignal(index.row());
    auto it = m_buttons.find(row.orderNo);
    if (it == m_buttons.end())
        return true; // never painted: no squares to hit
    const int which = squareAt(it.value(), mouse->position().toPoint());
    const uint operation = which < 0 ? 0 : operationOf(which, row);
    // A square with nothing drawn takes no pressed look either.
    if (type == QEvent::MouseButtonRelease) {
        if (which >= 0) {
            // The pressed look is cleared even when the square no longer offers an operation. It
            // goes before the signal, and the map entry is not used afterwards, so the receiver is
            // free to cause repaints.
            square(it.value(), which).state &= ~QStyle::State_Sunken;
            if (operation)
                emit OrderSignal(operation, index.row());
        }
        return true;
    }
    // A nonzero operation implies a hit, so the square number is 0 to 2 here.
    if (operation)
        square(it.value(), which).state |= QStyle::State_Sunken;
    if (type == QEvent::MouseMove) {
        QCursor cursor(Qt::ArrowCursor);
        if (operation) {
            // The texts are only marked for translation here; tr runs when a tip is shown, so tips
            // follow a language change.
            static const char* const tips[] = {"", QT_TR_NOOP("Change Order"), QT_TR_NOOP("Cancel Order"),
                                               QT_TR_NOOP("Active Order"), QT_TR_NOOP("Inactive Order")};
            QToolTip::showText(mouse->globalPosition().toPoint(), tr(tips[operation]));
            cursor = QCursor(Qt::PointingHandCursor);
        }
        emit changeCursorShape(cursor);
    }
    return true;
}
