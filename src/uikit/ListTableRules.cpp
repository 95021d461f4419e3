/*
 * Decides what a header click sorts by, which rows are in view and which cells of a row changed.
 * HeaderSortCycle keeps the clicks and order between calls, and showOn paints the result on a
 * header. The free functions keep no state: a caller takes a row's look twice and has the two
 * compared.
 */
#include "ListTableRules.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

HeaderSortCycle::HeaderSortCycle(Counting counting)
    : m_counting(counting)
{
}

HeaderSortCycle::Order HeaderSortCycle::click(int column)
{
    const bool sameColumn = column == m_column;
    // Clicks on one column give descending, ascending, none. Counted over the whole header, clicks
    // on A, A, B end unsorted at B, the third click; otherwise B starts again at 1 and sorts
    // descending.
    if (m_counting == Counting::WholeHeader || m_column < 0 || sameColumn)
        ++m_clicks;
    else
        m_clicks = 1;
    const Order before = sameColumn ? m_order : Order::None;
    m_column = column;
    if (m_clicks >= 3) {
        m_clicks = 0;
        m_order = Order::None;
    } else if (before == Order::Descending) {
        m_order = Order::Ascending;
    } else {
        // A column's first sort, also the first after an ascending one that
        // another column's click did not end (counting over the header).
        m_order = Order::Descending;
    }
    return m_order;
}

void HeaderSortCycle::reset()
{
    m_clicks = 0;
    m_order = Order::None;
}

void HeaderSortCycle::showOn(QHeaderView* header) const
{
    if (!header)
        return;
    if (m_order == Order::None) {
        header->setSortIndicator(-1, Qt::DescendingOrder);
        return;
    }
    header->setSortIndicatorShown(true);
    header->setSortIndicator(m_column, m_order == Order::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

RowSpan rowsInView(int first, int wholeRows)
{
    first = std::max(first, 0);
    return {first, first + std::max(wholeRows, 0)};
}

RowSpan listWindow(int first, int wholeRows)
{
    RowSpan rows = rowsInView(first, wholeRows);
    // Only the start moves: first 5 with 10 whole rows gives 4 and 15.
    if (rows.first > 0)
        --rows.first;
    return rows;
}

RowSpan listWindow(const QScrollBar& bar)
{
    // Value and page step are taken as rows, so the bar must scroll by item, not by pixel.
    return listWindow(bar.value(), bar.pageStep());
}

RowLook rowLook(const QAbstractItemModel& model, int row)
{
    RowLook look;
    const int columns = model.columnCount();
    look.reserve(columns);
    for (int column = 0; column < columns; ++column) {
        const QModelIndex cell = model.index(row, column);
        look.append({model.data(cell, Qt::DisplayRole), model.data(cell, Qt::ForegroundRole),
                     model.data(cell, Qt::BackgroundRole)});
    }
    return look;
}

QVector<int> changedColumns(const RowLook& before, const RowLook& after)
{
    QVector<int> columns;
    for (int column = 0; column < after.size(); ++column) {
        // An empty earlier look reports every column; columns only the earlier look had are not
        // reported.
        if (before.isEmpty() || column >= before.size() || before.at(column) != after.at(column))
            columns.append(column);
    }
    return columns;
}
