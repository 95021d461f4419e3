/*
 * Shows a compact order book: the two best prices in large type, the ratio bar, and five rows of
 * volumes and counts. One call of updateLevelQuot feeds all three parts from the same record,
 * after refusing an empty book or one of another symbol. Both prices live in a small table widget
 * of their own, because the model in mode 1 has no price columns. clearData empties the model's
 * rows and its accepted symbol, so setSymbol has to follow a clear, not precede it, while the rows
 * are restored by the next accepted update.
 */
#include "LevelQuoteViewB.h"

#include "CommonTableView.h"
#include "LevelQuoteModel.h"
#include "LevelWidgets.h"
#include "ValueFormat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

LevelQuoteViewB::LevelQuoteViewB(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LevelQuoteViewB"));
    resize(192, 177);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    // One row of two cells: column 0 holds the best bid price, column 1 the best ask price.
    m_tableWidgetLevelPrice = new QTableWidget(1, 2, this);
    m_tableWidgetLevelPrice->setMaximumHeight(30);
    m_tableWidgetLevelPrice->setBaseSize(180, 30);
    QFont font = m_tableWidgetLevelPrice->font();
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    m_tableWidgetLevelPrice->setFont(font);
    m_tableWidgetLevelPrice->setFocusPolicy(Qt::NoFocus);
    m_tableWidgetLevelPrice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableWidgetLevelPrice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableWidgetLevelPrice->setTextElideMode(Qt::ElideRight);
    m_tableWidgetLevelPrice->horizontalHeader()->hide();
    m_tableWidgetLevelPrice->verticalHeader()->hide();
    m_tableWidgetLevelPrice->horizontalHeader()->setMinimumSectionSize(70);
    m_tableWidgetLevelPrice->horizontalHeader()->setDefaultSectionSize(96);
    m_tableWidgetLevelPrice->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tableWidgetLevelPrice->verticalHeader()->setMinimumSectionSize(30);
    // Both items must exist from the start, because clearData and updateLevelQuot use item(0, c)
    // without a null check. The table widget owns them once they are set. Without the selectable
    // and editable flags they behave as plain labels.
    for (int c = 0; c < 2; ++c) {
        auto* item = new QTableWidgetItem(QStringLiteral("0"));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEditable));
        m_tableWidgetLevelPrice->setItem(0, c, item);
    }
    layout->addWidget(m_tableWidgetLevelPrice);
    m_tableWidgetLevelPrice->setObjectName(QStringLiteral("tableWidgetLevelPrice"));

    m_orderRatio = new CCorvuProgressBar(this);
    m_orderRatio->setObjectName(QStringLiteral("m_orderRatio"));
    m_orderRatio->setFixedHeight(20);
    // Two equal volumes give a neutral bar until the first book arrives; clearData returns to the
    // same state.
    m_orderRatio->setBidAsk(1, 1);
    layout->addWidget(m_orderRatio);

    auto* tableLayout = new QHBoxLayout;
    tableLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    tableLayout->setSpacing(0);
    m_tableWidgetLevelQuot = new CCommonTableView(this);
    tableLayout->addWidget(m_tableWidgetLevelQuot);
    layout->addLayout(tableLayout);
    m_tableWidgetLevelQuot->setObjectName(QStringLiteral("tableWidgetLevelQuot"));

    // Mode 1 gives the model four columns: bid volume and count, then ask volume and count. Rows
    // and model are in place before the header calls below, which need existing sections.
    m_model = new CLevelQuoteViewAModel(m_tableWidgetLevelQuot, 1);
    m_model->setRowCount(5);
    m_tableWidgetLevelQuot->setModel(m_model);
    m_tableWidgetLevelQuot->horizontalHeader()->hide();
    m_tableWidgetLevelQuot->setHoverMode(0);
    m_tableWidgetLevelQuot->setSelectionMode(QAbstractItemView::NoSelection);
    const int w = m_tableWidgetLevelQuot->fontMetrics().horizontalAdvance(QStringLiteral("000.00K"));
    QHeaderView* header = m_tableWidgetLevelQuot->horizontalHeader();
    // Volumes keep a width measured on a sample text plus 4 pixels; the count columns share the
    // remaining width.
    for (int c : {0, 2}) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        m_tableWidgetLevelQuot->setColumnWidth(c, w + 4);
    }
    for (int c : {1, 3})
        header->setSectionResizeMode(c, QHeaderView::Stretch);
    m_tableWidgetLevelQuot->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableWidgetLevelQuot->setGridShown(false);
    connect(m_tableWidgetLevelQuot, &CCommonTableView::hoverRepaintColSignal, this,
            &LevelQuoteViewB::hoverRepaintColSlot);
}

LevelQuoteViewB::~LevelQuoteViewB() = default;

// The price cells become blank here, unlike the "-- " that an accepted book puts in for a missing
// side. The model drops to 0 rows, which updateLevelQuot later undoes.
bool LevelQuoteViewB::clearData()
{
    m_tableWidgetLevelPrice->item(0, 0)->setText(QString());
    m_tableWidgetLevelPrice->item(0, 1)->setText(QString());
    m_model->clearData();
    m_orderRatio->resetRatio();
    m_orderRatio->setBidAsk(1, 1);
    return true;
}

void LevelQuoteViewB::setSymbol(const QString& symbol)
{
    m_model->setSymbol(symbol);
}

void LevelQuoteViewB::setQuotationData(const QuotationDisplayData& record)
{
    m_record = record;
}

bool LevelQuoteViewB::updateLevelQuot(const QuotationDisplayData& record)
{
    const QuotationLevelData levels = QuotationLevelData::fromRecord(record);
    // Both refusals come before any widget is touched, so a rejected record leaves prices, bar and
    // table as they were. One filled side is enough to go on.
    if (levels.bidLevels.isEmpty() && levels.askLevels.isEmpty())
        return false;
    if (!m_model->acceptsSymbol(levels.symbol))
        return false;
    // These pointers reach into the local copy of the levels, which outlives their use in this
    // method.
    const LevelRow* bid = levels.bidLevels.isEmpty() ? nullptr : &levels.bidLevels.first();
    const LevelRow* ask = levels.askLevels.isEmpty() ? nullptr : &levels.askLevels.first();
    // First-level volumes only; a side without levels counts as 0, so the bar leans wholly on the
    // other side.
    m_orderRatio->setBidAsk(bid ? parseAbbreviatedNumber(bid->volume) : 0,
                            ask ? parseAbbreviatedNumber(ask->volume) : 0);
    // A side without a first level shows "-- " in its price cell.
    auto setPrice = [this](int column, const LevelRow* level) {
        QTableWidgetItem* item = m_tableWidgetLevelPrice->item(0, column);
        item->setText(level && !level->price.isEmpty() ? level->price : CLevelQuoteViewAModel::emptyText());
        if (level && level->priceColor.isValid())
            item->setForeground(level->priceColor);
    };
    setPrice(0, bid);
    setPrice(1, ask);
    QFont font = m_tableWidgetLevelPrice->item(0, 0)->font();
    // The length of the ask price sets the size for both cells, so they always match: "12345.67"
    // has 8 characters and stays at 16 pixels, "12345.678" has 9 and drops to 12. Without an ask
    // level the larger size is used.
    font.setPixelSize(ask && ask->price.size() > 8 ? 12 : 16);
    m_tableWidgetLevelPrice->item(0, 0)->setFont(font);
    m_tableWidgetLevelPrice->item(0, 1)->setFont(font);
    // After clearData the model has 0 rows, and setLevelData would then compare no rows and send
    // no notice. The count must be restored before the levels are stored, because setRowCount
    // empties the book.
    if (m_model->rowCount() != 5)
        m_model->setRowCount(5);
    return m_model->setLevelData(levels);
}

// Highlights volume and count of one side as a pair: column 1 gives 0 to 1, column 2 gives 2 to 3.
// For a negative column or one above 3 the caller's range is left unchanged.
void LevelQuoteViewB::hoverRepaintColSlot(int nowHoverCol, int& beginHoverCol, int& endHoverCol)
{
    if (nowHoverCol < 0)
        return;
    if (nowHoverCol <= 1) {
        beginHoverCol = 0;
        endHoverCol = 1;
    } else if (nowHoverCol <= 3) {
        beginHoverCol = 2;
        endHoverCol = 3;
    }
}
