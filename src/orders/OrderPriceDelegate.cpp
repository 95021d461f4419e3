/*
 * Draws the price cell and turns presses in it into signals. Painting stores the cell's rectangles
 * under the order number, and a later press is tested against them, so painting and hit testing
 * share one layout. Both paths read the row from the model and apply the same steppable test, so a
 * row that is not loaded is neither drawn nor answered.
 */
#include "OrderPriceDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "OrderModel.h"

namespace {

// The price may be stepped from the cell: amendable and a plain limit
// order (the row's price-step flag).
bool steppable(const UIShowStruct::STGridOrderData& row)
{
    return !row.modifyDisabled && row.simpleOrder;
}

} // namespace

OrderPriceDelegate::OrderPriceDelegate(COrderModel* model, QObject* parent) : QItemDelegate(parent), m_model(model) {}

const OrderPriceDelegate::PriceCellButtons* OrderPriceDelegate::cellButtons(const QString& orderNo) const
{
    auto it = m_buttons.constFind(orderNo);
    return it == m_buttons.cend() ? nullptr : &it.value();
}

void OrderPriceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    UIShowStruct::STGridOrderData row;
    if (!index.isValid() || !m_model || !m_model->getRowData(index.row(), row))
        return;
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    const QString text = index.data(Qt::DisplayRole).toString();
    const QPalette palette = option.palette;
    QStyle* style = QApplication::style();
    const int m = style->pixelMetric(QStyle::PM_FocusFrameHMargin);
    const QRect& r = option.rect;
    // The reference points into the map, creating the entry on first paint, so the rectangles set
    // below stay there for editorEvent.
    PriceCellButtons& cell = m_buttons[row.orderNo];
    if (!steppable(row)) {
        // No stepper: no zones either.
        cell = PriceCellButtons();
        // The reset leaves minus and plus with null rectangles, which contain no point.
        cell.text.rect = r.adjusted(m, 0, -m, 0);
        style->drawItemText(painter, cell.text.rect, Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter, palette,
                            true, text, QPalette::Text);
        return;
    }
    cell.minus.rect = QRect(r.left() + m, r.top(), 10, r.height());
    // With a margin of 3 and a cell 100 wide starting at 0, minus covers 3 to 12, the text 13 to
    // 86 and plus 87 to 96.
    cell.text.rect = QRect(r.left() + m + 10, r.top(), r.width() - 2 * (m + 10), r.height());
    cell.plus.rect = QRect(r.left() + r.width() - m - 10, r.top(), 10, r.height());
    // The glyphs follow the change button: where no change is offered the
    // zones still answer but show nothing.
    if (row.priceStepAllowed) {
        style->drawItemText(painter, cell.minus.rect, Qt::AlignLeft, palette, true, QStringLiteral("-"),
                            QPalette::Text);
        style->drawItemText(painter, cell.plus.rect, Qt::AlignLeft, palette, true, QStringLiteral("+"),
                            QPalette::Text);
    }
    style->drawItemText(painter, cell.text.rect, Qt::AlignHCenter, palette, true, text, QPalette::Text);
}

bool OrderPriceDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                                     const QModelIndex& index)
{
    // Every event is taken, so the view neither edits nor selects here.
    UIShowStruct::STGridOrderData row;
    if (!index.isValid() || !m_model || !m_model->getRowData(index.row(), row))
        return true;
    if (event->type() != QEvent::MouseButtonPress)
        return true;
    if (!steppable(row)) {
        // The view does not get this press, so the row number goes out for a listener to select.
        emit selectRowSignal(index.row());
        return true;
    }
    auto it = m_buttons.constFind(row.orderNo);
    if (it == m_buttons.cend())
        return true; // never painted: no zones yet
    // The press position and the painted rectangles are both in viewport coordinates, so they
    // compare directly. A press on the price text between the zones emits nothing.
    const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (it->minus.rect.contains(point))
        emit changeOrderSignal(7, index.row());
    else if (it->plus.rect.contains(point))
        emit changeOrderSignal(6, index.row());
    return true;
}
