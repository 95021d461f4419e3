/*
 * Shows trade ticks in one eight-column table split into two halves of four columns, each ending
 * in an arrow column with its own delegate. A ticker update replaces the whole content: the
 * incoming map is split into left and right rows, and each half goes to both the model and its
 * delegate, so values and arrows share row numbers. The rows per half follow the table height: a
 * resize records the number, and the next ticker update applies it to the model.
 */
#include "LevelQuoteViewD.h"

#include "ArrowCellDelegate.h"
#include "CommonTableView.h"
#include "TickerDataModel.h"
#include "UiData.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QResizeEvent>

LevelQuoteViewD::LevelQuoteViewD(QWidget* parent, int rowCount)
    : QWidget(parent)
    , m_rowCount(rowCount)
{
    setObjectName(QStringLiteral("LevelQuoteViewD"));
    resize(364, 256);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableWidgetTradeQuot = new CCommonTableView(this);
    m_tableWidgetTradeQuot->setMinimumHeight(50);
    layout->addWidget(m_tableWidgetTradeQuot);
    m_tableWidgetTradeQuot->setObjectName(QStringLiteral("tableWidgetTradeQuot"));

    // Owned by this widget (Qt parent), so they go with the table.
    m_model = new CTickerDataModel(this);
    m_model->setColumnCount(8);
    m_model->setRowCount(m_rowCount);
    m_tableWidgetTradeQuot->setModel(m_model);
    m_tableWidgetTradeQuot->horizontalHeader()->hide();
    // Lowered because a section cannot be narrower than the header's minimum, and the arrow
    // columns are only 15 pixels wide.
    m_tableWidgetTradeQuot->horizontalHeader()->setMinimumSectionSize(5);
    m_tableWidgetTradeQuot->setHoverMode(0);
    m_tableWidgetTradeQuot->setSelectionMode(QAbstractItemView::NoSelection);
    const int w = m_tableWidgetTradeQuot->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 U"));
    QHeaderView* header = m_tableWidgetTradeQuot->horizontalHeader();
    // Columns 2 and 6 (remainder 2 when divided by 4) take the spare width; the others keep the
    // widths set below.
    for (int c = 0; c < 8; ++c)
        header->setSectionResizeMode(c, (c % 4 == 2) ? QHeaderView::Stretch : QHeaderView::Fixed);
    for (int c : {0, 4})
        m_tableWidgetTradeQuot->setColumnWidth(c, w + 4);
    for (int c : {1, 5})
        m_tableWidgetTradeQuot->setColumnWidth(c, 65);
    for (int c : {3, 7})
        m_tableWidgetTradeQuot->setColumnWidth(c, 15);
    m_tableWidgetTradeQuot->setIconSize(QSize(10, 25));
    m_tableWidgetTradeQuot->verticalHeader()->setDefaultSectionSize(25);
    m_tableWidgetTradeQuot->setGridShown(false);
    m_tableWidgetTradeQuot->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_leftArrows = new CArrowCellDelegate(this, 1);
    m_rightArrows = new CArrowCellDelegate(this, 0);
    m_leftArrows->setVisibleRows(m_rowCount);
    m_rightArrows->setVisibleRows(m_rowCount);
    m_tableWidgetTradeQuot->setItemDelegateForColumn(3, m_leftArrows);
    m_tableWidgetTradeQuot->setItemDelegateForColumn(7, m_rightArrows);

    connect(UiData::instance(), &UiData::themeChangedSignal, this, &LevelQuoteViewD::on_themeChanged);
    // The slot answers through reference arguments, so it has to run directly inside the emit; a
    // queued call could not hand the range back.
    connect(m_tableWidgetTradeQuot, &CCommonTableView::hoverRepaintColSignal, this,
            &LevelQuoteViewD::hoverRepaintColSlot);
}

LevelQuoteViewD::~LevelQuoteViewD() = default;

// Leaves m_symbol as it is, so the same symbol arriving afterwards keeps its column widths.
bool LevelQuoteViewD::clearData()
{
    m_model->clearRows();
    m_tableWidgetTradeQuot->viewport()->update();
    m_leftRows.clear();
    m_rightRows.clear();
    m_leftArrows->clearData();
    m_rightArrows->clearData();
    return true;
}

void LevelQuoteViewD::setSymbol(const QString& symbol)
{
    m_model->setSymbol(symbol);
    m_leftArrows->setSymbol(symbol);
    m_rightArrows->setSymbol(symbol);
}

void LevelQuoteViewD::setQuotationData(const QuotationDisplayData& record, int, const QString& samplePrice)
{
    if (record.symbol == m_symbol)
        return;
    m_symbol = record.symbol;
    // One extra digit and 4 pixels of room: "12.34" is measured as "12.340". The result is never
    // below 65.
    const int width = qMax(65, fontMetrics().horizontalAdvance(samplePrice + QLatin1Char('0')) + 4);
    m_tableWidgetTradeQuot->setColumnWidth(1, width);
    m_tableWidgetTradeQuot->setColumnWidth(5, width);
}

void LevelQuoteViewD::updateTradeTicker(const QString&, int, const QMap<int, Quotation::TradeTickerItem>& rows)
{
    m_leftRows.clear();
    m_rightRows.clear();
    const int n = m_rowCount;
    int i = 0;
    // The map runs in ascending key order and fills each half from the bottom up. With n = 10,
    // entry 0 goes to left row 9, entry 9 to left row 0, entry 10 to right row 9 and entry 19 to
    // right row 0; later entries are dropped. Fewer entries leave the upper rows without data.
    for (auto it = rows.cbegin(); it != rows.cend() && i < 2 * n; ++it, ++i) {
        if (i < n) {
            m_leftRows.insert(n - 1 - i, it.value());
            m_rightArrows->clearData();
        } else {
            m_rightRows.insert(2 * n - 1 - i, it.value());
        }
    }
    // Compared with the model's own count, since a resize changes m_rowCount without touching the
    // model.
    if (n != m_model->rowCount()) {
        m_model->setRowCount(n);
        m_leftArrows->setVisibleRows(n);
        m_rightArrows->setVisibleRows(n);
    }
    m_model->setLeftRows(m_leftRows);
    m_leftArrows->setTickerRows(m_leftRows);
    m_model->setRightRows(m_rightRows);
    m_rightArrows->setTickerRows(m_rightRows);
}

void LevelQuoteViewD::on_themeChanged(BaseConfig::ThemesType)
{
    m_leftArrows->updateThemeColor();
    m_rightArrows->updateThemeColor();
}

void LevelQuoteViewD::hoverRepaintColSlot(int nowHoverCol, int& beginHoverCol, int& endHoverCol)
{
    // No column under the cursor: the caller's range stays unchanged. Otherwise column 2 gives 0
    // to 3, and column 5 gives 4 to 7.
    if (nowHoverCol < 0)
        return;
    beginHoverCol = nowHoverCol <= 3 ? 0 : 4;
    endHoverCol = nowHoverCol <= 3 ? 3 : 7;
}

void LevelQuoteViewD::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int rowHeight = m_tableWidgetTradeQuot->verticalHeader()->defaultSectionSize();
    if (rowHeight <= 0)
        return;
    // Whole rows only: a height of 256 with 25 pixel rows gives 10.
    const int n = m_tableWidgetTradeQuot->height() / rowHeight;
    if (n != m_rowCount) {
        m_rowCount = n;
        m_leftArrows->setVisibleRows(n);
    }
}
