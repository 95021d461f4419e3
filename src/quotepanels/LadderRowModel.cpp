#include "LadderRowModel.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

// Two prices of one row: rows are compared by their recorded price, never
// by the text shown (a fraction does not read back).
constexpr double kEps = 1e-9;

// The columns whose cells differ between two rows of one price, a bit a
// column.
unsigned changedColumns(const LadderRow& a, const LadderRow& b)
{
    const bool colour = a.colour != b.colour;
    unsigned mask = 0;
    if (a.buy != b.buy)
        mask |= 1u << LadderRowModel::BuyOrders;
    if (colour || a.bid != b.bid)
        mask |= 1u << LadderRowModel::Bid;
    if (colour || a.text != b.text || a.key != b.key || a.price != b.price)
        mask |= 1u << LadderRowModel::Price;
    if (colour || a.ask != b.ask)
        mask |= 1u << LadderRowModel::Ask;
    if (a.sell != b.sell)
        mask |= 1u << LadderRowModel::SellOrders;
    return mask;
}

} // namespace

bool LadderRow::operator==(const LadderRow& other) const
{
    return price == other.price && key == other.key && text == other.text && buy == other.buy
        && bid == other.bid && ask == other.ask && sell == other.sell && colour == other.colour;
}

LadderRowModel::LadderRowModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    for (int c = 0; c < ColumnCount; ++c)
        m_headers.append(QString());
}

int LadderRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int LadderRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant LadderRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= ColumnCount)
        return QVariant();
    const LadderRow& row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case BuyOrders:
            return row.buy;
        case Bid:
            return row.bid;
        case Price:
            return row.text;
        case Ask:
            return row.ask;
        default:
            return row.sell;
        }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ForegroundRole:
        // The order cells keep the table's own text colour.
        if (column >= Bid && column <= Ask && row.colour.isValid())
            return row.colour;
        return QVariant();
    case Qt::BackgroundRole:
        if (column == Bid)
            return m_bidBackground;
        if (column == Ask)
            return m_askBackground;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant LadderRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void LadderRowModel::setHeaderText(int column, const QString& text)
{
    if (column < 0 || column >= m_headers.size() || m_headers.at(column) == text)
        return;
    m_headers[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void LadderRowModel::setHeaderTexts(const QStringList& texts)
{
    for (int c = 0; c < texts.size() && c < ColumnCount; ++c)
        setHeaderText(c, texts.at(c));
}

void LadderRowModel::insertRun(int row, const QVector<LadderRow>& rows)
{
    if (rows.isEmpty())
        return;
    // One insertion for the run: the view lays out once, not once a row.
    beginInsertRows(QModelIndex(), row, row + rows.size() - 1);
    m_rows.insert(row, rows.size(), LadderRow());
    std::copy(rows.cbegin(), rows.cend(), m_rows.begin() + row);
    endInsertRows();
}

void LadderRowModel::removeRun(int row, int count)
{
    if (count <= 0)
        return;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
}

// A two-pointer merge over the recorded prices. Rows before the merge point
// never move, so the changed rows noted on the way stay where they were.
void LadderRowModel::setRows(const QVector<LadderRow>& wanted)
{
    // The changed cells: rows before the merge point never move, so each
    // noted row keeps its index to the end.
    QVarLengthArray<std::pair<int, unsigned>, 32> changed;
    int i = 0;
    int j = 0;
    while (j < wanted.size()) {
        if (i >= m_rows.size()) {
            insertRun(i, wanted.mid(j));
            i += wanted.size() - j;
            break;
        }
        const double p = m_rows.at(i).price;
        const double v = wanted.at(j).price;
        if (std::fabs(v - p) < kEps) {
            if (const unsigned mask = changedColumns(m_rows.at(i), wanted.at(j))) {
                m_rows[i] = wanted.at(j);
                changed.append({i, mask});
            }
            ++i;
            ++j;
        } else if (v > p) {
            int k = 1;
            while (j + k < wanted.size() && wanted.at(j + k).price > p + kEps)
                ++k;
            insertRun(i, wanted.mid(j, k));
            i += k;
            j += k;
        } else {
            int k = 1;
            while (i + k < m_rows.size() && m_rows.at(i + k).price > v + kEps)
                ++k;
            removeRun(i, k);
        }
    }
    removeRun(i, m_rows.size() - i);
    // One notice per run of adjacent rows with the same changed columns,
    // spanning only those columns: a view repaints what changed, not every
    // cell between the first and the last changed row.
    for (int k = 0; k < changed.size();) {
        const unsigned mask = changed.at(k).second;
        int end = k + 1;
        while (end < changed.size() && changed.at(end).second == mask
               && changed.at(end).first == changed.at(end - 1).first + 1)
            ++end;
        int firstColumn = 0;
        while (!(mask & (1u << firstColumn)))
            ++firstColumn;
        int lastColumn = ColumnCount - 1;
        while (!(mask & (1u << lastColumn)))
            --lastColumn;
        emit dataChanged(index(changed.at(k).first, firstColumn), index(changed.at(end - 1).first, lastColumn));
        k = end;
    }
}

void LadderRowModel::clear()
{
    removeRun(0, m_rows.size());
}

int LadderRowModel::rowOfPrice(double price) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (std::fabs(m_rows.at(row).price - price) < kEps)
            return row;
    }
    return -1;
}
