/*
 * Wraps items into rows within a given width. One routine, arrange, both measures and places, so
 * the height from heightForWidth and the positions set by setGeometry follow the same row breaks.
 * The layout owns its items until takeAt hands one out, and items that report themselves empty
 * take no space.
 */
#include "FlowLayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing, int rowHeight)
    : QLayout(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing), m_rowHeight(rowHeight)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt(0) returns null once the list is empty, which ends the loop; QLayout leaves deleting
    // the items to its subclass.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // Height 0 will do: the row breaks depend on the width alone.
    return arrange(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item: everything else wraps.
    QSize size(0, m_rowHeight);
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Everything on one row.
    int width = 0;
    int height = m_rowHeight;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_hSpacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, false);
}

int FlowLayout::arrange(const QRect& rect, bool testOnly) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Rows first (which items, how high), then the places.
    struct Row
    {
        QList<QLayoutItem*> items;
        int height = 0;
    };
    QList<Row> rows;
    int x = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // The x > 0 test keeps an item wider than the area from being wrapped again and again: it
        // stands alone at its row's start. With width 100 and spacing 10, items of 60 and 30 just
        // fit (60 + 10 + 30); 60 and 31 wrap.
        if (rows.isEmpty() || (x > 0 && x + m_hSpacing + hint.width() > area.width())) {
            rows.append(Row{{}, m_rowHeight});
            x = 0;
        }
        x += (x > 0 ? m_hSpacing : 0) + hint.width();
        rows.last().items.append(item);
        rows.last().height = std::max(rows.last().height, hint.height());
    }
    int y = area.y();
    for (const Row& row : rows) {
        int left = area.x();
        for (QLayoutItem* item : row.items) {
            const QSize hint = item->sizeHint();
            // A 20 high item in a 30 high row starts 5 lower.
            if (!testOnly)
                item->setGeometry(QRect(QPoint(left, y + (row.height - hint.height()) / 2), hint));
            left += hint.width() + m_hSpacing;
        }
        y += row.height + m_vSpacing;
    }
    // The loop adds spacing below the last row too; without this, two rows of 20 with spacing 5
    // would measure 50, not 45.
    if (!rows.isEmpty())
        y -= m_vSpacing;
    const QMargins m = contentsMargins();
    return y - area.y() + m.top() + m.bottom();
}
