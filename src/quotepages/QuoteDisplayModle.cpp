/*
 * Holds formatted quote rows by row number and answers a table view from them. setRowCount fixes
 * how many rows there are, and updateRows fills or replaces some of them and signals the cells
 * whose look changed. The column number itself picks the record member, so titles and alignments
 * have to follow the order in cellText. The eight coloured columns share a slot number that links
 * colouredColumns(), foreColor() and backColor().
 */
#include "QuoteDisplayModle.h"

#include "ListTableRules.h"
#include "UiData.h"

namespace {

constexpr int kDefaultAlignment = Qt::AlignRight | Qt::AlignVCenter;

// slot is a position in colouredColumns(), 0 to 7, and callers have to rule out -1 first.
QColor foreColor(const QuoteDisplayData& r, int slot)
{
    const QColor* colours[] = {&r.priceColor, &r.changeColor, &r.changeRateColor, &r.bidPriceColor,
                               &r.askPriceColor, &r.openColor, &r.highColor, &r.lowColor};
    return *colours[slot];
}

// Const for the painting side, mutable for the theme reset.
template <typename Row>
auto* backColor(Row& r, int slot)
{
    // decltype follows the constness of Row: data() gets pointers to const colours, onThemeChanged
    // gets ones it can write through. The order has to be the same as in foreColor.
    decltype(&r.priceBackground) colours[] = {&r.priceBackground,    &r.changeBackground, &r.changeRateBackground,
                                              &r.bidPriceBackground, &r.askPriceBackground, &r.openBackground,
                                              &r.highBackground,     &r.lowBackground};
    return colours[slot];
}

} // namespace

CQuoteDisplayModle::CQuoteDisplayModle(QObject* parent) : QAbstractTableModel(parent)
{
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CQuoteDisplayModle::onThemeChanged);
}

// A column's place in this list is its slot: column 7 is at place 3, the bid price in both colour
// tables, and column 13 at place 7, the low. Adding a column means adding an entry to both tables
// at the same place and raising the 8 in onThemeChanged.
const QList<int>& CQuoteDisplayModle::colouredColumns()
{
    static const QList<int> columns{3, 4, 5, 7, 9, 11, 12, 13};
    return columns;
}

QString CQuoteDisplayModle::cellText(const QuoteDisplayData& r, int column)
{
    switch (column) {
    case 1: return r.symbol;
    case 2: return r.name;
    case 3: return r.price;
    case 4: return r.change;
    case 5: return r.changeRate;
    case 6: return r.bidVol;
    case 7: return r.bidPrice;
    case 8: return r.askVol;
    case 9: return r.askPrice;
    case 10: return r.preClose;
    case 11: return r.open;
    case 12: return r.high;
    case 13: return r.low;
    case 14: return r.volume;
    case 15: return r.openInterest;
    case 16: return r.increase;
    case 17: return r.prevSettle;
    case 18: return r.expirationDate;
    case 19: return r.firstNoticeDate;
    case 20: return r.liquidDate;
    default: return QString();
    }
}

// The number of titles is also the column count.
void CQuoteDisplayModle::setHeaderList(const QStringList& titles)
{
    m_titles = titles;
}

void CQuoteDisplayModle::setColumnAlignment(int column, int alignment)
{
    m_alignments.insert(column, alignment);
}

// Cached rows survive this, unlike in clearData, so those within the new count show again after
// the reset.
void CQuoteDisplayModle::setRowCount(int count)
{
    if (count == m_rowCount)
        return;
    beginResetModel();
    m_rowCount = count;
    endResetModel();
}

void CQuoteDisplayModle::updateRows(const QMap<int, QuoteDisplayData>& rows)
{
    const QList<int> roles{Qt::DisplayRole, Qt::EditRole};
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // Per cell, and only the cells whose look changed: the view repaints
        // what changed, never the whole table, however fast quotes come.
        const RowLook before = m_rows.contains(it.key()) ? rowLook(*this, it.key()) : RowLook();
        // Has to stand between the two looks, since rowLook reads through this model and would
        // otherwise see the same row twice.
        m_rows.insert(it.key(), it.value());
        for (int column : changedColumns(before, rowLook(*this, it.key()))) {
            const QModelIndex cell = index(it.key(), column);
            emit dataChanged(cell, cell, roles);
        }
    }
}

void CQuoteDisplayModle::clearData()
{
    beginResetModel();
    m_rowCount = 0;
    m_rows.clear();
    endResetModel();
}

int CQuoteDisplayModle::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int CQuoteDisplayModle::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_titles.size();
}

QVariant CQuoteDisplayModle::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return m_alignments.value(column, kDefaultAlignment);
    const auto it = m_rows.constFind(index.row());
    // A row without content yet returns nothing, which leaves its colours to the view.
    if (it == m_rows.cend())
        return QVariant();
    const QuoteDisplayData& row = it.value();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column == 0)
            return QString::number(row.seq);
        // Columns past 20 give an empty QVariant rather than an empty string.
        if (column >= 1 && column <= 20)
            return cellText(row, column);
        return QVariant();
    case Qt::ForegroundRole: {
        // A colour the data side left unset paints with the view's default.
        const int slot = colouredColumns().indexOf(column);
        const QColor colour = slot < 0 ? QColor() : foreColor(row, slot);
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::BackgroundRole: {
        const int slot = colouredColumns().indexOf(column);
        const QColor colour = slot < 0 ? QColor() : *backColor(row, slot);
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant CQuoteDisplayModle::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return m_alignments.value(section, kDefaultAlignment);
    if (role == Qt::InitialSortOrderRole)
        return Qt::DescendingOrder;
    if (role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles.at(section);
    return QVariant();
}

// The backgrounds are stored with the rows, so a theme change doesn't reach them by itself: they
// are overwritten with the new base colour until fresh rows replace them. Text colours stay as
// sent.
void CQuoteDisplayModle::onThemeChanged(BaseConfig::ThemesType)
{
    if (m_rows.isEmpty())
        return;
    const QList<int> roles{Qt::BackgroundRole};
    const QColor base = UiData::instance()->getThemeColor(0);
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        for (int slot = 0; slot < 8; ++slot)
            *backColor(it.value(), slot) = base;
        // The other columns return no background from data(), so there is nothing of theirs to
        // announce.
        for (int column : colouredColumns()) {
            const QModelIndex cell = index(it.key(), column);
            emit dataChanged(cell, cell, roles);
        }
    }
}
