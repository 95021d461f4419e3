/*
 * Feeds a table view with one or two pages of trade rows, turning each record into text,
 * alignment, colours and a tool tip by role. A new page is refused if it holds another symbol;
 * otherwise it is copied, its raw prices are formatted, and it is stored only if it differs from
 * the current one. Changing the row or column count empties both pages, so sizes have to be set
 * before rows. The view then reads cells through data, where the left page decides whether a row
 * shows at all.
 */
#include "TickerDataModel.h"

#include "OrderConversion.h"
#include "UiData.h"

#include <QLocale>

namespace {

const QColor kWhite(QStringLiteral("#FFFFFF"));
const QColor kNavy(QStringLiteral("#121C32"));

// Themes_White alone counts as light; every other theme is handled as dark.
bool isLightTheme()
{
    return UiData::instance()->getThemesType() == BaseConfig::Themes_White;
}

QColor neutralText()
{
    return isLightTheme() ? kNavy : kWhite;
}

} // namespace

CTickerDataModel::CTickerDataModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_baseColor(UiData::instance()->getThemeColor(0))
{
    // The signal reports later changes only, which is why the initial colour is read in the
    // initialiser list.
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CTickerDataModel::onThemeChanged);
}

int CTickerDataModel::rowCount(const QModelIndex&) const
{
    return m_rowCount;
}

int CTickerDataModel::columnCount(const QModelIndex&) const
{
    return m_columnCount;
}

QColor CTickerDataModel::textColorRule(const QColor& stored, int code)
{
    // White on the light theme and navy on any dark theme would vanish into
    // the background: such stored colours take the theme's neutral text.
    if (isLightTheme()) {
        // rgb() leaves alpha out, so a translucent white is caught as well.
        if (stored.isValid() && stored.rgb() == kWhite.rgb())
            return kNavy;
    } else if (stored.isValid() && stored.rgb() == kNavy.rgb()) {
        return kWhite;
    }
    return UiData::instance()->getUpDownColor(code);
}

QString CTickerDataModel::mergedRowTip(const Quotation::TradeTickerItem& row)
{
    // merged counts the additional trades behind the line: 0 gives no tip, while 2 gives a tip for
    // 3 trades.
    if (row.merged <= 0)
        return QString();
    return tr("%1 trades in this line: they came faster than the terminal could show them one by one")
        .arg(row.merged + 1);
}

QVariant CTickerDataModel::cellData(const Quotation::TradeTickerItem& row, int column, bool leftPage, int role) const
{
    // Folds both pages onto the same four fields: column 6 becomes 2, the volume, just as column 2
    // does.
    const int c = column % 4;
    switch (role) {
    case Qt::DisplayRole:
        if (c == 0)
            return row.time;
        if (c == 1)
            return row.price;
        if (c == 2)
            return row.volume;
        return QVariant();
    case Qt::ToolTipRole: {
        const QString tip = c == 0 ? mergedRowTip(row) : QString();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::TextAlignmentRole:
        if (c == 3)
            return int(Qt::AlignCenter);
        return int((c == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (c == 0)
            return neutralText();
        if (c == 1)
            return textColorRule(row.priceColor, row.upDown);
        if (c == 2)
            return textColorRule(row.sideColor, row.tradeSide);
        return QColor(Qt::gray);
    case Qt::BackgroundRole:
        // Only the left page uses the backgrounds stored in its rows; the right page takes the
        // table's colour throughout.
        if (!leftPage)
            return m_baseColor;
        if (c == 0)
            return row.background1;
        if (c == 1)
            return row.background2;
        if (c == 2)
            return row.background3;
        return row.background4;
    default:
        return QVariant();
    }
}

QVariant CTickerDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int r = index.row();
    const int column = index.column();
    // A cell of a row its page does not hold: grey on the table's colour,
    // aligned as a filled one.
    const auto emptyCell = [&]() -> QVariant {
        // Alignment goes through cellData with a blank record, because it depends on the column
        // alone and so stays equal to that of filled cells.
        switch (role) {
        case Qt::ForegroundRole:
            return QColor(Qt::gray);
        case Qt::BackgroundRole:
            return m_baseColor;
        case Qt::TextAlignmentRole:
            return cellData(Quotation::TradeTickerItem(), column, false, role);
        default:
            return QVariant();
        }
    };
    auto left = m_leftPage.constFind(r);
    // A row shows only when the left page holds it.
    if (left == m_leftPage.constEnd())
        return emptyCell();
    if (column < 4)
        return cellData(*left, column, true, role);
    auto right = m_rightPage.constFind(r);
    if (right == m_rightPage.constEnd())
        return emptyCell();
    return cellData(*right, column, false, role);
}

QVariant CTickerDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int((section == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::DescendingOrder);
    // The display role ends here too, so the model supplies alignment and sort order but no header
    // text.
    return QVariant();
}

void CTickerDataModel::setRowCount(int n)
{
    // An unchanged count returns early, so repeating the call does not wipe the pages.
    if (n < 0 || n == m_rowCount)
        return;
    // The pages are emptied inside the reset because the view may ask for cells again as soon as
    // it ends. Rows must be set anew afterwards.
    beginResetModel();
    m_leftPage.clear();
    m_rightPage.clear();
    m_rowCount = n;
    endResetModel();
}

void CTickerDataModel::setColumnCount(int n)
{
    if (n < 0 || n == m_columnCount)
        return;
    beginResetModel();
    m_leftPage.clear();
    m_rightPage.clear();
    m_columnCount = n;
    endResetModel();
}

void CTickerDataModel::clearRows()
{
    beginResetModel();
    // Stored rows stay out of sight until setRowCount gives the table a size again. The column
    // count and the symbol filter are kept.
    m_rowCount = 0;
    m_leftPage.clear();
    m_rightPage.clear();
    endResetModel();
}

void CTickerDataModel::setSymbol(const QString& symbol)
{
    // Only changes the filter for pages still to come; rows already stored stay until they are
    // replaced or cleared.
    m_symbol = symbol;
}

bool CTickerDataModel::rowsMatchSymbol(const QMap<int, Quotation::TradeTickerItem>& rows, const QString& symbol)
{
    if (symbol.isEmpty())
        return true;
    // One foreign row rejects the whole page, so a page is never shown in part.
    for (const Quotation::TradeTickerItem& row : rows) {
        if (!row.symbol.isEmpty() && row.symbol != symbol)
            return false;
    }
    return true;
}

void CTickerDataModel::displayPrice(Quotation::TradeTickerItem& row)
{
    // flag marks a price that is already written in display form, so it is not parsed and
    // formatted a second time.
    if (row.flag)
        return;
    bool ok = false;
    // The C locale reads "12.50" with a dot as the decimal point whatever the user's own locale
    // is.
    const double value = QLocale::c().toDouble(row.price.trimmed(), &ok);
    if (!ok)
        return;
    const QString text = formatPriceBySymbol(row.symbol, value, 0);
    // Without a usable format the incoming text stays as it is and the row remains unflagged.
    if (text == QLatin1String("--"))
        return;
    row.price = text;
    row.flag = true;
}

void CTickerDataModel::formatRows(QMap<int, Quotation::TradeTickerItem>& rows)
{
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (!it->flag)
            displayPrice(*it);
    }
}

void CTickerDataModel::reportRows(const QMap<int, Quotation::TradeTickerItem>& rows, int firstColumn)
{
    if (rows.isEmpty() || m_columnCount <= firstColumn || m_rowCount <= 0)
        return;
    // One ranged notice per page: the ticker shifts every row on each trade.
    const int top = qMax(0, rows.firstKey());
    // QMap keeps its keys sorted, so first and last key bound the page. With 10 table rows and
    // keys 0 to 19 the notice covers rows 0 to 9; keys starting at 10 leave top above bottom and
    // nothing is sent.
    const int bottom = qMin(m_rowCount - 1, rows.lastKey());
    if (top > bottom)
        return;
    // A page spans four columns: firstColumn 4 ends at 7 in an 8-column table.
    const int lastColumn = qMin(m_columnCount - 1, firstColumn + 3);
    emit dataChanged(index(top, firstColumn), index(bottom, lastColumn),
                     {Qt::DisplayRole, Qt::TextAlignmentRole, Qt::ForegroundRole, Qt::BackgroundRole});
}

bool CTickerDataModel::samePage(const QMap<int, Quotation::TradeTickerItem>& a,
                                const QMap<int, Quotation::TradeTickerItem>& b)
{
    // Equal sizes let the loop below walk both maps while testing only one end iterator.
    if (a.size() != b.size())
        return false;
    for (auto i = a.cbegin(), j = b.cbegin(); i != a.cend(); ++i, ++j) {
        const Quotation::TradeTickerItem& x = i.value();
        const Quotation::TradeTickerItem& y = j.value();
        // flag is not compared, as it does not show in any cell.
        if (i.key() != j.key() || x.seq != y.seq || x.symbol != y.symbol || x.time != y.time || x.price != y.price ||
            x.volume != y.volume || x.tradeSide != y.tradeSide || x.upDown != y.upDown || x.merged != y.merged ||
            x.priceColor != y.priceColor || x.sideColor != y.sideColor || x.background1 != y.background1 ||
            x.background2 != y.background2 || x.background3 != y.background3 || x.background4 != y.background4)
            return false;
    }
    return true;
}

void CTickerDataModel::setLeftRows(const QMap<int, Quotation::TradeTickerItem>& rows)
{
    // An empty page is ignored here and the old rows stay; clearRows is the way to empty the left
    // page.
    if (rows.isEmpty() || !rowsMatchSymbol(rows, m_symbol))
        return;
    // The views poll the page four times a second: the same trades in the
    // same lines repaint nothing.
    QMap<int, Quotation::TradeTickerItem> page = rows;
    // Has to run before the comparison: the stored page holds formatted prices, so raw ones would
    // look changed on every poll. It works on the copy and leaves the caller's rows alone.
    formatRows(page);
    if (samePage(page, m_leftPage))
        return;
    m_leftPage = page;
    // The right page shows only beside left rows: its columns follow too.
    reportRows(m_leftPage, 0);
    if (m_columnCount > 4)
        reportRows(m_leftPage, 4);
}

void CTickerDataModel::setRightRows(const QMap<int, Quotation::TradeTickerItem>& rows)
{
    // Another symbol's rows never reach the page; an empty page clears it.
    if (!rowsMatchSymbol(rows, m_symbol))
        return;
    QMap<int, Quotation::TradeTickerItem> page = rows;
    formatRows(page);
    // Rows stored here show only where the left page holds the same row key.
    if (samePage(page, m_rightPage))
        return;
    m_rightPage = page;
    if (rows.isEmpty())
        return;
    reportRows(m_rightPage, 4);
}

void CTickerDataModel::onThemeChanged(BaseConfig::ThemesType)
{
    m_baseColor = UiData::instance()->getThemeColor(0);
}
