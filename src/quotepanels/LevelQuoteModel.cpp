/*
 * Keeps one order book, bids and asks by level, and serves it to a table view as texts, colours
 * and alignments. A quotation record is cut down by fromRecord, then setLevelData checks its
 * symbol, stores it and reports the rows whose look changed, after which the view asks data()
 * again. A column is resolved first to a side and then to a kind of cell, so both layouts share
 * the same display rules. Changing the row or column count empties the book, so the sizes must be
 * set before the levels are handed over.
 */
#include "LevelQuoteModel.h"

#include "UiData.h"

namespace {

constexpr int kRightAligned = Qt::AlignRight | Qt::AlignVCenter;  // 130
constexpr int kLeftAligned = Qt::AlignLeft | Qt::AlignVCenter;    // 129

// What a cell shows: a level's text, or "-- " for an empty text (and for a
// volume of "0").
QString shown(const QString& text, bool volume)
{
    // The zero rule is for volumes alone: data() passes false for prices and counts, so a count of
    // "0" stays "0".
    if (text.isEmpty() || (volume && text == QLatin1String("0")))
        return CLevelQuoteViewAModel::emptyText();
    return text;
}

// Whether two levels show alike in every cell (a missing level shows "-- ").
bool sameLook(const LevelRow* a, const LevelRow* b)
{
    // Two missing levels are alike; one missing against one present counts as a change, even if
    // the present one has empty texts and would also show "-- ". That may report a row too many
    // but does not hide a change.
    if (!a || !b)
        return !a && !b;
    return a->price == b->price && a->volume == b->volume && a->orders == b->orders &&
           a->priceColor == b->priceColor && a->volumeColor == b->volumeColor && a->ordersColor == b->ordersColor;
}

} // namespace

QuotationLevelData QuotationLevelData::fromRecord(const QuotationDisplayData& record)
{
    QuotationLevelData levels;
    levels.font = record.levelFont;
    // The quote symbol wins when it is set. The result is what acceptsSymbol compares, so
    // setSymbol must be given the same form of the symbol.
    levels.symbol = record.quoteSymbol.isEmpty() ? record.symbol : record.quoteSymbol;
    levels.bidLevels = record.bidLevels;
    levels.askLevels = record.askLevels;
    return levels;
}

// The background is read once and kept, because data() hands it out cell by cell; the theme signal
// renews it through onThemeChanged.
CLevelQuoteViewAModel::CLevelQuoteViewAModel(QObject* parent, int mode)
    : QAbstractTableModel(parent)
    , m_columnCount(mode != 0 ? 4 : 8)
    , m_mode(mode)
    , m_defaultBackground(UiData::instance()->getThemeColor(0))
{
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CLevelQuoteViewAModel::onThemeChanged);
}

const QString& CLevelQuoteViewAModel::emptyText()
{
    static const QString text = QStringLiteral("-- ");
    return text;
}

int CLevelQuoteViewAModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int CLevelQuoteViewAModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

// Mode 0 has four columns a side, so column 5 is on the ask side; mode 1 has two a side, so column
// 2 already is.
bool CLevelQuoteViewAModel::isBidColumn(int column) const
{
    return m_mode == 0 ? column < 4 : column < 2;
}

// Null for a row past the end of that side, which is normal in a thin book: with 5 rows and 3
// asks, rows 3 and 4 have no ask level. The pointer reaches into m_levels and holds only until the
// book is next replaced or cleared.
const LevelRow* CLevelQuoteViewAModel::level(int row, bool bid) const
{
    const QVector<LevelRow>& side = bid ? m_levels.bidLevels : m_levels.askLevels;
    return row >= 0 && row < side.size() ? &side.at(row) : nullptr;
}

QVariant CLevelQuoteViewAModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount)
        return QVariant();
    const int column = index.column();
    const bool bid = isBidColumn(column);
    // Kind of cell: 0 level number, 1 price, 2 volume, 3 count.
    const int kind = m_mode == 0 ? column % 4 : 2 + column % 2;
    // In mode 0 column 6 gives 6 % 4 = 2, the ask volume; in mode 1 column 3 gives 2 + 1 = 3, the
    // ask count. Mode 1 yields no kind 0 or 1, so it has no number or price cells.
    const LevelRow* item = level(index.row(), bid);
    switch (role) {
    case Qt::DisplayRole:
        if (kind == 0)
            return QVariant();
        if (!item)
            return emptyText();
        if (kind == 1)
            return shown(item->price, false);
        return kind == 2 ? shown(item->volume, true) : shown(item->orders, false);
    case Qt::TextAlignmentRole:
        return kRightAligned;
    case Qt::ForegroundRole:
        if (kind == 0)
            return QVariant();
        // A level without a colour of its own takes the theme's text colour
        // like the other cells (an invalid colour paints black).
        if (kind == 1 && item && item->priceColor.isValid())
            return item->priceColor;
        return UiData::instance()->getUpDownColor2(0, 0);
    case Qt::BackgroundRole:
        if (item && kind == 2 && item->volumeColor.isValid())
            return item->volumeColor;
        if (item && kind == 3 && item->ordersColor.isValid())
            return item->ordersColor;
        return m_defaultBackground;
    default:
        return QVariant();
    }
}

QVariant CLevelQuoteViewAModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::TextAlignmentRole)
        return QVariant();
    if (m_mode == 0)
        return (section % 4 == 2 || section % 4 == 3) ? kRightAligned : kLeftAligned;
    return section < 2 ? kRightAligned : kLeftAligned;
}

// The accepted symbol is forgotten too, so a book of any symbol gets in until setSymbol is called
// again. The row count stays 0 until setRowCount; setLevelData does not raise it.
void CLevelQuoteViewAModel::clearData()
{
    beginResetModel();
    m_rowCount = 0;
    m_levels.bidLevels.clear();
    m_levels.askLevels.clear();
    m_symbol.clear();
    endResetModel();
}

void CLevelQuoteViewAModel::setColumnCount(int n)
{
    if (n < 0 || n == m_columnCount)
        return;
    beginResetModel();
    m_levels.bidLevels.clear();
    m_levels.askLevels.clear();
    m_columnCount = n;
    endResetModel();
}

// The reset drops the book but keeps the accepted symbol. An unchanged count returns early and so
// leaves the book, and the view's index widgets, in place.
void CLevelQuoteViewAModel::setRowCount(int n)
{
    if (n < 0 || n == m_rowCount)
        return;
    beginResetModel();
    m_levels.bidLevels.clear();
    m_levels.askLevels.clear();
    m_rowCount = n;
    endResetModel();
}

void CLevelQuoteViewAModel::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
}

bool CLevelQuoteViewAModel::acceptsSymbol(const QString& symbol) const
{
    return m_symbol.isEmpty() || symbol == m_symbol;
}

bool CLevelQuoteViewAModel::setLevelData(const QuotationLevelData& levels)
{
    if (!acceptsSymbol(levels.symbol))
        return false;
    // The views ask four times a second and the book mostly stands still:
    // one notice over the rows whose look changed, none when none did (a
    // notice repaints every cell and index widget it covers).
    int first = -1;
    int last = -1;
    // If rows 1 and 3 of five changed, first is 1 and last is 3, and the single notice covers row
    // 2 as well. The comparison needs the old book, so it runs before m_levels is overwritten.
    for (int row = 0; row < m_rowCount; ++row) {
        if (sameLook(level(row, true), row < levels.bidLevels.size() ? &levels.bidLevels.at(row) : nullptr) &&
            sameLook(level(row, false), row < levels.askLevels.size() ? &levels.askLevels.at(row) : nullptr))
            continue;
        if (first < 0)
            first = row;
        last = row;
    }
    // Stored even when no row looks different, since the font and the levels below the shown rows
    // are not compared. It must precede the notice, because views read data() in answer to it.
    m_levels = levels;
    if (first >= 0 && m_columnCount > 0)
        emit dataChanged(index(first, 0), index(last, m_columnCount - 1),
                         {Qt::DisplayRole, Qt::TextAlignmentRole, Qt::ForegroundRole, Qt::DecorationRole,
                          Qt::BackgroundRole});
    return true;
}

// Gives the level's own text without the "-- " that data() puts in for an empty one, so a caller
// can test for empty.
QString CLevelQuoteViewAModel::getPriceText(int row, int column) const
{
    const LevelRow* item = level(row, isBidColumn(column));
    return item ? item->price : QString();
}

QString CLevelQuoteViewAModel::getVolumeText(int row, int column) const
{
    const LevelRow* item = level(row, isBidColumn(column));
    return item ? item->volume : QString();
}

void CLevelQuoteViewAModel::onThemeChanged(BaseConfig::ThemesType)
{
    m_defaultBackground = UiData::instance()->getThemeColor(0);
}
