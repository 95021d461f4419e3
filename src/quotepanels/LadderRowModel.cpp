#include "LadderRowModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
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

const QString& LadderRowModel::cellText(const LadderRow& row, int column)
{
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
}

QColor LadderRowModel::cellColour(const LadderRow& row, int column) const
{
    // The order cells keep the table's own text colour.
    return column >= Bid && column <= Ask ? row.colour : QColor();
}

QColor LadderRowModel::cellBackground(int column) const
{
    if (column == Bid)
        return m_bidBackground;
    if (column == Ask)
        return m_askBackground;
    return QColor();
}

QVariant LadderRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= ColumnCount)
        return QVariant();
    const LadderRow& row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, column);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ForegroundRole: {
        const QColor colour = cellColour(row, column);
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor background = cellBackground(column);
        return background.isValid() ? QVariant(background) : QVariant();
    }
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
//
// A book that moves by a tick both gains and loses prices: every row between
// an insertion and a removal moves one place and shows other texts anyway.
// Such rows are rewritten where they stand instead, and only the difference
// in count is inserted or removed at the end: the view then repaints just
// the cells whose content differs, not all of itself after a new layout.
void LadderRowModel::setRows(const QVector<LadderRow>& wanted)
{
    // The changed cells: rows before the merge point never move, so each
    // noted row keeps its index to the end.
    QVarLengthArray<std::pair<int, unsigned>, 32> changed;
    const auto note = [&](int row, const LadderRow& to) {
        if (const unsigned mask = changedColumns(m_rows.at(row), to)) {
            m_rows[row] = to;
            changed.append({row, mask});
        }
    };
    int kept = 0;
    for (int a = 0, b = 0; a < m_rows.size() && b < wanted.size();) {
        const double p = m_rows.at(a).price;
        const double v = wanted.at(b).price;
        if (std::fabs(v - p) < kEps) {
            ++kept;
            ++a;
            ++b;
        } else if (v > p) {
            ++b;
        } else {
            ++a;
        }
    }
    const bool gainsAndLoses = kept < wanted.size() && kept < m_rows.size();
    int i = 0;
    int j = 0;
    if (gainsAndLoses) {
        // The rest is appended or removed below.
        for (const int both = int(std::min(wanted.size(), m_rows.size())); j < both; ++j)
            note(j, wanted.at(j));
        i = j;
    }
    while (j < wanted.size()) {
        if (i >= m_rows.size()) {
            insertRun(i, wanted.mid(j));
            i += wanted.size() - j;
            break;
        }
        const double p = m_rows.at(i).price;
        const double v = wanted.at(j).price;
        if (std::fabs(v - p) < kEps) {
            note(i, wanted.at(j));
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

LadderCellDelegate::LadderCellDelegate(const LadderRowModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

int LadderCellDelegate::textMargin() const
{
    if (m_margin < 0) {
        const QWidget* widget = qobject_cast<const QWidget*>(parent());
        const QStyle* style = widget ? widget->style() : QApplication::style();
        m_margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    }
    return m_margin;
}

void LadderCellDelegate::forgetMeasures()
{
    m_texts.clear();
    m_margin = -1;
}

const LadderCellDelegate::Measured& LadderCellDelegate::measured(const QFont& font, const QString& text) const
{
    if (font != m_font) {
        m_font = font;
        m_texts.clear();
        m_margin = -1;
    }
    auto it = m_texts.constFind(text);
    if (it != m_texts.constEnd())
        return *it;
    if (m_texts.size() >= 4096)
        m_texts.clear();
    Measured m;
    m.width = QFontMetrics(font).horizontalAdvance(text) + 2 * textMargin();
    m.text.setText(text);
    m.text.setTextFormat(Qt::PlainText);
    m.text.setPerformanceHint(QStaticText::AggressiveCaching);
    m.text.prepare(QTransform(), font);
    return *m_texts.insert(text, m);
}

int LadderCellDelegate::cellWidth(const QFont& font, const QString& text) const
{
    return text.isEmpty() ? 0 : measured(font, text).width;
}

void LadderCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStyle::State special = QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus;
    if ((option.state & special) || !(option.state & QStyle::State_Enabled) || index.model() != m_model
        || index.row() >= m_model->rows().size()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const LadderRow& row = m_model->rows().at(index.row());
    const int column = index.column();
    const QColor background = m_model->cellBackground(column);
    if (background.isValid())
        painter->fillRect(option.rect, background);
    const QString& text = LadderRowModel::cellText(row, column);
    if (text.isEmpty())
        return;
    const Measured& m = measured(option.font, text);
    const QColor colour = m_model->cellColour(row, column);
    const QPen pen = painter->pen();
    painter->setPen(colour.isValid() ? colour : option.palette.color(QPalette::Normal, QPalette::Text));
    if (m.width <= option.rect.width()) {
        // Centred as the style centres an item's text, in the font it was
        // laid out in (another font would lay it out again).
        const bool otherFont = painter->font() != option.font;
        const QFont font = otherFont ? painter->font() : QFont();
        if (otherFont)
            painter->setFont(option.font);
        const QSizeF size = m.text.size();
        const QPointF topLeft(option.rect.x() + (option.rect.width() - size.width()) / 2,
                              option.rect.y() + (option.rect.height() - size.height()) / 2);
        painter->drawStaticText(topLeft, m.text);
        if (otherFont)
            painter->setFont(font);
    } else {
        // A text that does not fit is elided as the style would.
        const QFont font = painter->font();
        painter->setFont(option.font);
        const QRect textRect = option.rect.adjusted(textMargin(), 0, -textMargin(), 0);
        painter->drawText(textRect, int(Qt::AlignCenter | Qt::TextSingleLine),
                          QFontMetrics(option.font).elidedText(text, option.textElideMode, textRect.width()));
        painter->setFont(font);
    }
    painter->setPen(pen);
}
