/*
 * Builds and fills tables for the quote panels. The free functions work on tables handed in by the
 * caller and keep no state; a mini table must go through setupDailyMiniTable first, since the
 * later setters write into cells made there. Two classes hold state: OnePageTicker gives its model
 * and arrow delegate the same rows and row count, and SingleColumnDailyTable swaps its table when
 * the security type changes. They need their setup or attach call before any data.
 */
#include "QuotPanelParts.h"

#include "ArrowCellDelegate.h"
#include "CommonTableView.h"
#include "DailyTables.h"
#include "QuotViewBase.h"
#include "TickerDataModel.h"
#include "UiData.h"
#include "ValueFormat.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quotpanel {

namespace {
// Row and column of each label by its position: label 4, counted from 0, goes to (1, 2). The
// columns between are the value cells.
const int kLabelCells[6][2] = {{0, 0}, {0, 2}, {0, 4}, {1, 0}, {1, 2}, {1, 4}};

QColor valueColor(int theme)
{
    return theme == 3 ? QColor(QStringLiteral("#484646")) : QColor(QStringLiteral("#FFFFFF"));
}
} // namespace

QLabel* plainLabel(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setupDailyMiniTable(QTableWidget* table, const QStringList& labels)
{
    table->setColumnCount(6);
    table->setRowCount(2);
    QTableWidgetItem templ;
    templ.setTextAlignment(Qt::AlignCenter);
    templ.setFlags(templ.flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    QFont bold = table->font();
    bold.setWeight(QFont::Bold);
    const QColor value = valueColor(UiData::instance()->getThemesType());
    const QColor label = UiData::instance()->getThemeColor(4);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 6; ++c) {
            auto* item = templ.clone();
            if (c % 2) {
                item->setFont(bold);
                item->setForeground(value);
            } else {
                item->setForeground(label);
            }
            table->setItem(r, c, item);
        }
    }
    setDailyMiniLabels(table, labels);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void setDailyMiniLabels(QTableWidget* table, const QStringList& labels)
{
    // A shorter list leaves the remaining labels as they were, and a longer one is cut at six.
    for (int i = 0; i < 6 && i < labels.size(); ++i)
        table->item(kLabelCells[i][0], kLabelCells[i][1])->setText(labels.at(i));
}

void recolorDailyMiniTable(QTableWidget* table, int theme)
{
    const QColor value = valueColor(theme);
    const QColor label = UiData::instance()->getThemeColor(4);
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            if (QTableWidgetItem* item = table->item(r, c))
                item->setForeground(c % 2 ? value : label);
        }
    }
}

void setDailyCell(QTableWidget* table, int row, int column, const QString& text, const QColor& color)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item)
        return;
    // Each set re-measures the size-to-contents columns: skip unchanged ones.
    if (item->text() != text)
        item->setText(text);
    if (color.isValid() && item->foreground().color() != color)
        item->setForeground(color);
}

void clearDailyValues(QTableWidget* table)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 1; c < table->columnCount(); c += 2) {
            if (QTableWidgetItem* item = table->item(r, c))
                item->setText(QString());
        }
    }
}

void setDailyMiniValues(QTableWidget* table, const QuotationDisplayData& record, const QString& amountLabel)
{
    setDailyCell(table, 0, 1, record.high, record.highColor);
    setDailyCell(table, 1, 1, record.low, record.lowColor);
    setDailyCell(table, 0, 3, record.open, record.openColor);
    setDailyCell(table, 1, 3, record.preClose);
    setDailyCell(table, 0, 5, volumeText(record.volume));
    // The null test tells the default QString() from a label that is merely empty. With no label
    // given, the turnover is written for every security type.
    if (amountLabel.isNull()) {
        setDailyCell(table, 1, 5, record.turnover);
        return;
    }
    // The label is written on each call, not just at setup, so it comes back when a futures record
    // is followed by one of another type.
    const bool futures = record.securityType == 2;
    setDailyCell(table, 1, 4, futures ? QString() : amountLabel);
    setDailyCell(table, 1, 5, futures ? QString() : record.turnover);
}

QString volumeText(const QString& volume)
{
    // The whole text must parse as an integer: "1200" is reformatted, while "--" and "1.5" fail
    // and come back unchanged.
    bool ok = false;
    const qint64 v = QLocale::c().toLongLong(volume, &ok);
    return ok ? formatLongKMB(v, 2) : volume;
}

void setupTickerTable(const QWidget* panel, CCommonTableView* table, CTickerDataModel* model, CArrowCellDelegate* arrows,
                      int visibleRows, const TickerTableSpec& spec)
{
    model->setRowCount(visibleRows);
    model->setColumnCount(4);
    // The model has its four columns before the header is set up, because setSectionResizeMode
    // with a column number needs that section to exist.
    table->setModel(model);
    table->horizontalHeader()->hide();
    table->setHoverMode(0);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    QHeaderView* header = table->horizontalHeader();
    header->setMinimumSectionSize(10);
    for (int c : {0, 1, 3})
        header->setSectionResizeMode(c, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    table->setColumnWidth(0, tickerTimeWidth(panel));
    table->setColumnWidth(1, spec.priceColumnWidth);
    table->setColumnWidth(3, 15);
    table->setIconSize(QSize(10, spec.iconHeight));
    table->verticalHeader()->setDefaultSectionSize(25);
    table->verticalHeader()->setMaximumSectionSize(25);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (spec.hideHorizontalScrollBar)
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setGridShown(false);
    arrows->setVisibleRows(visibleRows);
    // The view does not take ownership of a delegate, so the caller must keep arrows alive or take
    // it off the column first.
    table->setItemDelegateForColumn(3, arrows);
}

int singleColumnDailyHeight(int securityType)
{
    switch (securityType) {
    case 2:
    case 3:
        return 280;
    case 4:
    case 8:
    case 9:
        return 290;
    case 10:
        return 150;
    default:
        return 250;
    }
}

// Must run while the host is alive: the host is the table's parent and would otherwise have
// deleted it already, making this a second delete.
SingleColumnDailyTable::~SingleColumnDailyTable()
{
    delete m_table;
}

// Comes before setData and clearData, as both rely on the table made here. m_type starts at 0 too,
// so a first record of type 0 keeps this table.
void SingleColumnDailyTable::attach(QWidget* host)
{
    m_host = host;
    auto* layout = new QVBoxLayout(host);
    layout->setAlignment(Qt::AlignTop);
    layout->setContentsMargins(0, 0, 0, 0);
    create(0);
}

void SingleColumnDailyTable::create(int securityType)
{
    // Deleting the old widget also takes it out of the host's layout. The new one is made without
    // a parent and gets the host as parent from addWidget.
    delete m_table;
    m_table = createDailyTableForType(securityType, nullptr, 1);
    m_table->setFixedHeight(singleColumnDailyHeight(securityType));
    m_host->layout()->addWidget(m_table);
}

void SingleColumnDailyTable::setData(const QuotationDisplayData& record)
{
    if (record.securityType != m_type) {
        m_type = record.securityType;
        create(m_type);
    }
    m_table->setData(record.fieldMap);
}

void SingleColumnDailyTable::clearData()
{
    m_table->clearData();
}

OnePageTicker::OnePageTicker() = default;

OnePageTicker::~OnePageTicker()
{
    // The QPointer is null when the table has gone first. Otherwise the delegate is unhooked here,
    // before the member that owns it is destroyed.
    if (m_table)
        m_table->setItemDelegateForColumn(3, nullptr);
}

// The table starts with no rows, since m_visibleRows is 0 until setVisibleRows changes it; that
// call in turn needs the model and arrows made here.
void OnePageTicker::setup(QWidget* panel, CCommonTableView* table, const TickerTableSpec& spec)
{
    m_table = table;
    m_model = new CTickerDataModel(panel);
    m_arrows = std::make_unique<CArrowCellDelegate>(nullptr, 1);
    setupTickerTable(panel, table, m_model, m_arrows.get(), m_visibleRows, spec);
}

void OnePageTicker::setRows(const QMap<int, Quotation::TradeTickerItem>& rows, const QString& shownSymbol)
{
    m_rows = tickerRowsBottomUp(rows, m_visibleRows, m_model->rowCount());
    if (shownSymbol.isEmpty() || shownSymbol == QLatin1String("--"))
        return;
    m_model->setLeftRows(m_rows);
    m_arrows->setTickerRows(m_rows);
}

void OnePageTicker::setVisibleRows(int n)
{
    if (n == m_visibleRows)
        return;
    m_visibleRows = n;
    m_model->setRowCount(n);
    m_arrows->setVisibleRows(n);
}

// The row counts are set again after the clears, so the model and the arrows both end at
// m_visibleRows.
void OnePageTicker::clear()
{
    m_model->clearRows();
    m_model->setRowCount(m_visibleRows);
    m_arrows->clearData();
    m_arrows->setVisibleRows(m_visibleRows);
}

void OnePageTicker::setSymbol(const QString& symbol)
{
    m_model->setSymbol(symbol);
    m_arrows->setSymbol(symbol);
}

int tickerTimeWidth(const QWidget* panel)
{
    return panel->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 U")) + 4;
}

// Measures "101.25" as "101.250" in the panel's present font and adds 4 pixels.
int tickerPriceWidth(const QWidget* panel, const QString& samplePrice)
{
    return panel->fontMetrics().horizontalAdvance(samplePrice + QLatin1Char('0')) + 4;
}

} // namespace quotpanel
