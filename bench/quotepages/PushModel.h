/*
 * Keeps formatted rows in memory behind a Qt table model and signals each edit at once, without
 * batching. Values go in through replace or changeAll, which write the stored rows first and then
 * emit dataChanged; a view reads them back through data, which settles alignment itself and hands
 * the other roles to the callback given at construction. The free functions supply both ends: the
 * row builders turn a quote into ready text and colours, and futuresCell picks from such a row by
 * column and role. Formatting is therefore paid when a row is built, not when a cell is painted.
 */
#pragma once
// The pushing list of the benchmarks: a model that takes every update as it
// comes, its cells answered as the real list models answer them, and the
// rows formatted as the data side formats them.
#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <vector>

#include "MarketRecords.h"
#include "QuoteDisplayModle.h"
#include "QuoteDisplayRecords.h"

namespace qpbench {

// A list model that takes every update as it comes; the cells answer as
// the real models answer them.
template <class Row>
class PushModel : public QAbstractTableModel
{
public:
    using Cell = std::function<QVariant(const Row&, int column, int role)>;
    // Rows start default-constructed and their number stays fixed, so no insert or remove signals
    // are needed. The callback must hold a target, because data calls it without testing it.
    PushModel(int rows, int columns, Cell cell) : m_rows(rows), m_columns(columns), m_cell(std::move(cell)) {}

    // Whole model or the row's range; or, with `perCell`, one signal per
    // cell of the row.
    void replace(int r, const Row& row, bool wholeModel, bool perCell = false)
    {
        // The row is stored before any signal, as a directly connected slot may call data during
        // the emit and must find the new values. r must lie within the constructed rows; the
        // subscript is unchecked.
        m_rows[r] = row;
        // perCell wins over wholeModel: a 21-column model emits 21 signals here and returns.
        if (perCell) {
            for (int c = 0; c < m_columns; ++c)
                emit dataChanged(index(r, c), index(r, c));
            return;
        }
        if (wholeModel)
            emit dataChanged(index(0, 0), index(rowCount() - 1, m_columns - 1));
        else
            emit dataChanged(index(r, 0), index(r, m_columns - 1));
    }
    // Applies `change` to every row, then signals one range per row over
    // the given columns, or one range over the whole table; returns the
    // number of signals.
    int changeAll(const std::function<void(Row&)>& change, int firstColumn, int lastColumn, bool perRow,
                  const QList<int>& roles)
    {
        // Every row is changed before the first signal, so a listener woken for row 0 already sees
        // the later rows in their new state.
        for (Row& row : m_rows)
            change(row);
        if (!perRow) {
            emit dataChanged(index(0, firstColumn), index(rowCount() - 1, lastColumn), roles);
            return 1;
        }
        // 2,000 rows give 2,000 signals, and the same number is returned.
        for (int r = 0; r < rowCount(); ++r)
            emit dataChanged(index(r, firstColumn), index(r, lastColumn), roles);
        return rowCount();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The table is flat: a valid parent is a cell, and cells have no children.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        // Columns 1 and 2 align left, column 0 and those from 3 on align right. The callback is
        // never asked for this role.
        if (role == Qt::TextAlignmentRole)
            return int(index.column() <= 2 && index.column() > 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                 : Qt::AlignRight | Qt::AlignVCenter);
        return m_cell(m_rows[size_t(index.row())], index.column(), role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("Column %1").arg(section);
        return QVariant();
    }

private:
    std::vector<Row> m_rows;
    int m_columns;
    Cell m_cell;
};

inline QVariant futuresCell(const QuoteDisplayData& row, int column, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The number comes from the row itself, not from its position in the model.
        if (column == 0)
            return QString::number(row.seq);
        return column <= 20 ? QVariant(CQuoteDisplayModle::cellText(row, column)) : QVariant();
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        // The position in the coloured-column list doubles as the index into both arrays below, so
        // their order must match that list and they need an entry for each of its columns. A
        // column not in the list gives -1 and an empty answer, leaving the view its default
        // colours.
        const int slot = CQuoteDisplayModle::colouredColumns().indexOf(column);
        if (slot < 0)
            return QVariant();
        const QColor fore[] = {row.priceColor,    row.changeColor,   row.changeRateColor, row.bidPriceColor,
                               row.askPriceColor, row.openColor,     row.highColor,       row.lowColor};
        const QColor back[] = {row.priceBackground,    row.changeBackground, row.changeRateBackground,
                               row.bidPriceBackground, row.askPriceBackground, row.openBackground,
                               row.highBackground,     row.lowBackground};
        return role == Qt::ForegroundRole ? fore[slot] : back[slot];
    }
    default:
        return QVariant();
    }
}

// Differences within 1e-9 count as equal, so rounding noise does not colour a cell: 24151 against
// 24150 takes the first colour, 24150 against 24150 gives white. NaN fails both comparisons and is
// white too.
inline QColor riseFall(double value, double reference)
{
    if (value > reference + 1e-9)
        return QColor(0x18, 0xB8, 0x94);
    if (value < reference - 1e-9)
        return QColor(0xE2, 0x4C, 0x65);
    return QColor(0xFF, 0xFF, 0xFF);
}

// The row of an update, formatted on the worker as the data side would.
inline QuoteDisplayData futuresRowOf(int r, const market_quote::BaseQuotData& q)
{
    QuoteDisplayData d;
    // Numbering starts at 1 while r starts at 0.
    d.seq = r + 1;
    d.symbol = q.symbol;
    d.name = q.symbol + QStringLiteral(" future");
    d.price = QString::number(q.lastPrice, 'f', 0);
    d.change = QString::number(q.change, 'f', 0);
    // The ratio is a fraction: 0.0015 becomes "0.15%".
    d.changeRate = QString::number(q.changeRatio * 100, 'f', 2) + QLatin1Char('%');
    // Both level lists need at least one entry, since first() has no answer for an empty list.
    d.bidVol = QString::number(q.levelQuot.bidLevels.first().volume);
    d.bidPrice = QString::number(q.levelQuot.bidLevels.first().price, 'f', 0);
    d.askVol = QString::number(q.levelQuot.askLevels.first().volume);
    d.askPrice = QString::number(q.levelQuot.askLevels.first().price, 'f', 0);
    d.preClose = QString::number(q.previousClose, 'f', 0);
    d.open = QString::number(q.definitionPrice, 'f', 0);
    d.high = QString::number(q.highPrice, 'f', 0);
    d.low = QString::number(q.lowPrice, 'f', 0);
    d.volume = QString::number(q.volume);
    d.openInterest = QString::number(q.openInterest);
    d.priceColor = d.bidPriceColor = d.askPriceColor = riseFall(q.lastPrice, q.previousClose);
    d.changeColor = d.changeRateColor = riseFall(q.change, 0);
    d.openColor = d.highColor = d.lowColor = riseFall(q.highPrice, q.previousClose);
    d.priceBackground = d.changeBackground = d.changeRateBackground = d.bidPriceBackground = d.askPriceBackground =
        d.openBackground = d.highBackground = d.lowBackground = QColor(0x1A, 0x22, 0x35);
    return d;
}

// Works like futuresRowOf, with the same need for non-empty level lists, but prices keep two
// decimals: 24.5 becomes "24.50", where the futures row would show no decimals.
inline SecuritiesDisplayData stockRowOf(int r, const market_quote::BaseQuotData& q)
{
    SecuritiesDisplayData d;
    d.seq = r + 1;
    d.symbol = q.symbol;
    d.name = q.symbol + QStringLiteral(" Holdings");
    d.price = QString::number(q.lastPrice, 'f', 2);
    d.change = QString::number(q.change, 'f', 2);
    d.changeRate = QString::number(q.changeRatio * 100, 'f', 2) + QLatin1Char('%');
    d.bidVolume = QString::number(q.levelQuot.bidLevels.first().volume);
    d.bid = QString::number(q.levelQuot.bidLevels.first().price, 'f', 2);
    d.askVolume = QString::number(q.levelQuot.askLevels.first().volume);
    d.ask = QString::number(q.levelQuot.askLevels.first().price, 'f', 2);
    d.previousClose = QString::number(q.previousClose, 'f', 2);
    d.open = QString::number(q.definitionPrice, 'f', 2);
    d.high = QString::number(q.highPrice, 'f', 2);
    d.low = QString::number(q.lowPrice, 'f', 2);
    d.volume = QString::number(q.volume);
    // One comparison of the last price with the previous close colours last, bid and ask alike, so
    // the three cannot differ within a row.
    d.priceColor = d.bidColor = d.askColor = riseFall(q.lastPrice, q.previousClose);
    d.changeColor = d.changeRateColor = riseFall(q.change, 0);
    d.openColor = d.highColor = d.lowColor = riseFall(q.highPrice, q.previousClose);
    d.priceBackground = d.changeBackground = d.changeRateBackground = d.bidBackground = d.askBackground =
        d.openBackground = d.highBackground = d.lowBackground = QColor(0x1A, 0x22, 0x35);
    return d;
}

} // namespace qpbench
