/*
 * Answers the header and column questions of a flat table from a title list and a per-column
 * alignment map, leaving row count and cell data to the subclass.
 */
#include "OrderListModelBase.h"

OrderListModelBase::OrderListModelBase(const QStringList& headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(headers)
{
}

int OrderListModelBase::columnCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant OrderListModelBase::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return alignment(section);
    if (role == Qt::InitialSortOrderRole)
        return QVariant::fromValue(Qt::DescendingOrder); // first click sorts newest/largest first
    if (role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QVariant();
}

void OrderListModelBase::setColumnAlignment(int column, Qt::Alignment flags)
{
    m_alignments.insert(column, flags);
}

QVariant OrderListModelBase::alignment(int column) const
{
    // Qt expects the flags as an int; a column never set falls back to left, vertically centred.
    return int(m_alignments.value(column, Qt::AlignLeft | Qt::AlignVCenter));
}

QVariant OrderListModelBase::columnColour(int column, const QVariant& direction, const QVariant& status)
{
    if (column == 3)
        return direction;
    if (column == 6)
        return status;
    return QVariant();
}
