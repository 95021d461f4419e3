#pragma once
// A list model of ready-made rows that the order centre hands over one
// page at a time: rows are stored by absolute row number and the total
// count decides the row count, loaded or not.
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

#include "ListTableRules.h"
#include "OrderListModelBase.h"

// Id is the row's own number field (order number or trade number). A row
// without one counts as not loaded: it shows nothing and offers no
// operation, so nothing is ever sent for an empty number.
template <class Row, QString Row::*Id>
class PagedRowsModel : public OrderListModelBase
{
public:
    using OrderListModelBase::OrderListModelBase;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_count; }

    // A row not loaded gives nothing but its column's alignment.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid())
            return QVariant();
        if (role == Qt::TextAlignmentRole)
            return alignment(index.column());
        const Row* r = rowAt(index.row());
        if (!r)
            return QVariant();
        if (givesText(role))
            return cellText(*r, index.column());
        if (role == Qt::ToolTipRole)
            return toolTip(*r, index.column());
        if (role == Qt::ForegroundRole)
            return columnColour(index.column(), r->directionColor, r->statusColor);
        return QVariant();
    }

    // One page: each row replaces the stored row of its number; the count
    // stays. The centre sends the rows in view again every few hundred
    // milliseconds, mostly as they were: a row is announced only when its
    // record changed, over the columns whose look changed, or whole when
    // what the cell delegates draw from did (buttons, price steps), with or
    // without its texts: a fill changes the status and takes the stepper off
    // the price cell.
    //
    // Rows are kept by position, so when the rows moved (the count changed,
    // or the page finds another number where a row was loaded: a row came,
    // went or was re-sorted) the loaded rows outside the page no longer hold
    // what their position shows: they are dropped, blank until their page,
    // never a row shown twice or in place of a new one.
    void updateRows(const QMap<int, Row>& rows)
    {
        const int last = columnCount() - 1;
        const bool reset = m_moved;  // the view has read every row again already
        m_moved = false;
        bool moved = reset;
        for (auto it = rows.cbegin(); it != rows.cend() && !moved; ++it) {
            const auto stored = m_rows.constFind(it.key());
            moved = stored != m_rows.cend() && stored.value().*Id != it.value().*Id;
        }
        if (moved)
            dropRowsOutside(rows, !reset);
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            const int row = it.key();
            if (row < 0)
                continue;
            const auto stored = m_rows.constFind(row);
            const bool known = stored != m_rows.cend();
            if (known && stored.value() == it.value())
                continue;
            const bool shown = row < m_count && last >= 0;
            const bool controls = known && controlsChanged(stored.value(), it.value());
            const RowLook before = shown && known ? rowLook(*this, row) : RowLook();
            m_rows.insert(row, it.value());
            if (!shown)
                continue;
            const QVector<int> changed = changedColumns(before, rowLook(*this, row));
            const bool whole = changed.isEmpty() || controls;
            const int first = whole ? 0 : changed.first();
            const int end = whole ? last : changed.last();
            emit dataChanged(index(row, first), index(row, end), {Qt::DisplayRole, Qt::EditRole});
        }
    }

    // Resets only when the count changes, so an equal count keeps the
    // view's selection.
    void setRowCount(int count)
    {
        count = qMax(0, count);
        if (count == m_count)
            return;
        beginResetModel();
        m_count = count;
        m_moved = true;
        endResetModel();
    }

    void clear()
    {
        beginResetModel();
        m_rows.clear();
        m_count = 0;
        m_moved = false;
        endResetModel();
    }

    // False, record untouched, for a row that is not loaded.
    bool getRowData(int row, Row& record) const
    {
        const Row* r = rowAt(row);
        if (!r)
            return false;
        record = *r;
        return true;
    }

    // The number of a loaded row within the count; empty otherwise.
    QString numberAt(int row) const
    {
        const Row* r = rowAt(row);
        return r ? r->*Id : QString();
    }

    // The loaded rows within the count that carry one of the numbers,
    // ascending. A count change resets the model and every page rewrites
    // rows by position, so a view keeps its selection as numbers and asks
    // for their rows again after each count change and page.
    QList<int> rowsOfNumbers(const QSet<QString>& numbers) const
    {
        QList<int> out;
        if (numbers.isEmpty())
            return out;
        for (auto it = m_rows.cbegin(); it != m_rows.cend() && it.key() < m_count; ++it)
            if (!(it.value().*Id).isEmpty() && numbers.contains(it.value().*Id))
                out.append(it.key());
        return out;
    }

protected:
    // What a cell delegate draws from besides the texts changed.
    virtual bool controlsChanged(const Row&, const Row&) const { return false; }
    virtual bool givesText(int role) const = 0;
    virtual QString cellText(const Row& row, int column) const = 0;
    virtual QVariant toolTip(const Row& row, int column) const = 0;

    const Row* rowAt(int row) const
    {
        if (row < 0 || row >= m_count)
            return nullptr;
        auto it = m_rows.constFind(row);
        if (it == m_rows.cend() || (it.value().*Id).isEmpty())
            return nullptr;
        return &it.value();
    }

private:
    void dropRowsOutside(const QMap<int, Row>& page, bool announce)
    {
        const int last = columnCount() - 1;
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            if (page.contains(it.key())) {
                ++it;
                continue;
            }
            const int row = it.key();
            it = m_rows.erase(it);
            if (announce && row < m_count && last >= 0)
                emit dataChanged(index(row, 0), index(row, last), {Qt::DisplayRole, Qt::EditRole});
        }
    }

    QMap<int, Row> m_rows;
    int m_count = 0;
    bool m_moved = false;  // the count changed since the last page
};
