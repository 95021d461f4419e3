/*
 * Holds the option chain as rows keyed by row number and serves one part of it, chosen by m_kind,
 * to a table view. updateData() takes a chain and merge() writes it in, either in place with
 * dataChanged or inside a reset; data() then looks the row up with rowAt() and picks text, symbol
 * or colour. An update adds or replaces rows and clear() alone removes them, so a caller that
 * expects fewer rows clears first. The titles set the column count and belong in place before a
 * view is attached.
 */
#include "QuotOptionModel.h"

#include <algorithm>

#include "BaseConfig.h"
#include "UiData.h"

namespace {

// Tints with alpha 0x28: they shade whatever the theme's background is.
const QColor kCallUpToPrice(QStringLiteral("#28FF8F8F"));
const QColor kCallBeyondPrice(QStringLiteral("#289BD3FF"));
const QColor kPutUpToPrice(QStringLiteral("#289BD3FF"));
const QColor kPutBeyondPrice(QStringLiteral("#2845FFC5"));
const QColor kStrikeTint(QStringLiteral("#28FFE9BD"));

constexpr int kRightAligned = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentred = Qt::AlignCenter;

// The text a call or put column shows. Both sides read outward from the
// strike column, so the bid/ask columns are mirrored: the call side's
// column 2 is the ask size, the put side's the bid size.
QVariant columnText(const OptionQuotItem& item, int column, bool call)
{
    // Column 3, for example, is the ask price on the call side and the bid price on the put side;
    // column 4 is the reverse. The case numbers must stay in step with the titles handed to
    // setHeaderList().
    switch (column) {
    case 0: return item.impliedVolatility;
    case 1: return item.delta;
    case 2: return call ? item.askSize : item.bidSize;
    case 3: return call ? item.askPrice : item.bidPrice;
    case 4: return call ? item.bidPrice : item.askPrice;
    case 5: return call ? item.bidSize : item.askSize;
    case 6: return item.gamma;
    case 7: return item.theta;
    case 8: return item.vega;
    case 9: return item.rho;
    case 10: return item.lastPrice;
    case 11: return item.lowPrice;
    case 12: return item.highPrice;
    case 13: return item.previousClose;
    case 14: return item.openInterest;
    case 15: return item.volume;
    default: return {};
    }
}

} // namespace

QuotOptionModel::QuotOptionModel(QObject* parent, int kind)
    : QAbstractTableModel(parent)
    , m_kind(kind)
{
    m_background = UiData::instance()->getThemeColor(0);
    m_textColor = unchangedTextColor(UiData::instance()->getThemesType());
}

QColor QuotOptionModel::unchangedTextColor(int theme)
{
    return theme == BaseConfig::Themes_White ? QColor(QStringLiteral("#121C32")) : QColor(QStringLiteral("#FFFFFF"));
}

void QuotOptionModel::setHeaderList(const QList<QString>& titles)
{
    // The number of titles is the column count. Since no notice goes out, a later call must bring
    // as many titles as before, or an attached view keeps the old count.
    m_titles = titles;
}

int QuotOptionModel::rowCount(const QModelIndex& parent) const
{
    // The count is the size of the map, while cells are found by key, so the keys have to run from
    // 0 without gaps for all rows to show: keys 0, 1 and 3 give three rows, of which row 2 is
    // blank.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QuotOptionModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

const OptionQuotRow* QuotOptionModel::rowAt(int row) const
{
    // The pointer goes into the map and holds only until the next change of m_rows.
    const auto it = m_rows.constFind(row);
    return it == m_rows.constEnd() ? nullptr : &it.value();
}

QVariant QuotOptionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return role == Qt::BackgroundRole ? QVariant(m_background) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return m_kind == Strike ? kCentred : kRightAligned;
    const OptionQuotRow* row = index.row() < 0 ? nullptr : rowAt(index.row());
    if (!row)
        return role == Qt::BackgroundRole ? QVariant(m_background) : QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (m_kind == Strike)
            return row->strike.strikeText;
        if (m_kind == Call || m_kind == Put)
            return columnText(m_kind == Call ? row->call : row->put, column, m_kind == Call);
        return {};
    // The tooltip doubles as the way to a cell's contract: the view reads the symbol from this
    // role on clicks, whatever the column.
    case Qt::ToolTipRole:
        if (m_kind == Call)
            return row->callSymbol;
        if (m_kind == Put)
            return row->putSymbol;
        return {};
    case Qt::ForegroundRole: {
        if (m_kind != Call && m_kind != Put)
            return m_textColor;
        const OptionQuotItem& item = m_kind == Call ? row->call : row->put;
        const QColor colour = column == 10 ? item.lastColor
                              : column == 11 ? item.lowColor
                              : column == 12 ? item.highColor
                                             : QColor();
        // No rise/fall colour yet (no quote): the unchanged colour.
        return colour.isValid() ? colour : m_textColor;
    }
    case Qt::BackgroundRole: {
        // gearIndex is read from the row itself. With gearIndex 4, rows 0 to 4 take the first tint
        // and rows from 5 on the second; the strike side has one tint throughout.
        const bool upToPrice = index.row() <= row->gearIndex;
        if (m_kind == Call)
            return upToPrice ? kCallUpToPrice : kCallBeyondPrice;
        if (m_kind == Put)
            return upToPrice ? kPutUpToPrice : kPutBeyondPrice;
        return kStrikeTint;
    }
    default:
        return {};
    }
}

QVariant QuotOptionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return m_kind == Strike ? kCentred : kRightAligned;
    if (role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles.at(section);
    return {};
}

Qt::ItemFlags QuotOptionModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) & ~Qt::ItemIsEditable;
}

void QuotOptionModel::updateData(const QMap<int, OptionQuotRow>& chain)
{
    // The same row numbers, not only as many: a new number in place would
    // grow the table behind the views' back.
    if (chain.size() == m_rows.size() && std::equal(chain.keyBegin(), chain.keyEnd(), m_rows.keyBegin())) {
        merge(chain, true);
        return;
    }
    beginResetModel();
    merge(chain, false);
    endResetModel();
}

void QuotOptionModel::merge(const QMap<int, OptionQuotRow>& chain, bool announce)
{
    // insert() replaces a row that has the same number. Held rows 0 to 9 and a chain of 0 to 5
    // leave ten rows, the last four unchanged.
    for (auto it = chain.cbegin(); it != chain.cend(); ++it)
        m_rows.insert(it.key(), it.value());
    const int columns = columnCount();
    if (!announce || columns == 0)
        return;
    const QList<int> roles{Qt::DisplayRole, Qt::EditRole};
    if (m_notices == Notices::PerCell) {
        for (auto it = chain.cbegin(); it != chain.cend(); ++it)
            for (int c = 0; c < columns; ++c)
                emit dataChanged(index(it.key(), c), index(it.key(), c), roles);
        return;
    }
    // One notice per run of consecutive row numbers: a view repaints the
    // same cells as for one notice per cell, at a fraction of the calls.
    auto it = chain.cbegin();
    while (it != chain.cend()) {
        const int first = it.key();
        int last = first;
        for (++it; it != chain.cend() && it.key() == last + 1; ++it)
            last = it.key();
        // With four rows held under the keys 0, 1, 2 and 5, the runs are 0-2 and 5-5; the first is
        // announced, the second starts beyond the last row and is left out. qMin() trims a run
        // that crosses the end.
        if (first >= 0 && first < rowCount())
            emit dataChanged(index(first, 0), index(qMin(last, rowCount() - 1), columns - 1), roles);
    }
}

void QuotOptionModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

OptionQuotItem QuotOptionModel::getOptionItem(int row, int kind) const
{
    // The item is returned by value, so it stays as it was when later quotes arrive.
    if (row < 0 || row >= rowCount())
        return {};
    const OptionQuotRow* found = rowAt(row);
    if (!found)
        return {};
    if (kind == Call)
        return found->call;
    if (kind == Put)
        return found->put;
    return {};
}

QString QuotOptionModel::getStrikeText(int row) const
{
    const OptionQuotRow* found = row < 0 || row >= rowCount() ? nullptr : rowAt(row);
    return found ? found->strike.strikeText : QString();
}

QString QuotOptionModel::getOptionSymbol(int row, int kind) const
{
    const OptionQuotRow* found = row < 0 || row >= rowCount() ? nullptr : rowAt(row);
    if (!found)
        return {};
    if (kind == Call)
        return found->callSymbol;
    if (kind == Put)
        return found->putSymbol;
    return {};
}

void QuotOptionModel::refreshThemeColors()
{
    m_background = UiData::instance()->getThemeColor(0);
    m_textColor = unchangedTextColor(UiData::instance()->getThemesType());
    // Without rows or titles there is no last cell, and index() would give an invalid one for the
    // notice.
    if (m_rows.isEmpty() || m_titles.isEmpty())
        return;
    // The whole table in one notice: the same repaint as one per cell.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}
