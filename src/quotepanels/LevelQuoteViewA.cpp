/*
 * Builds the order-book table with its ratio bar and turns a click on a level into a price and
 * quantity message. Two inputs feed it: setQuotationData keeps the record that supplies the lot
 * size and price format for clicks, while updateLevelQuot passes the levels to the model and the
 * first-level volumes to the bar. The click slot reads its texts back from the model and its
 * number format from the kept record, so both inputs must belong to the same symbol. Whether a
 * single or a double click fills is switched at run time by defaultFillChangeSlot.
 */
#include "LevelQuoteViewA.h"

#include "CommonTableView.h"
#include "LevelQuoteModel.h"
#include "LevelWidgets.h"
#include "LogModule.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "SymbolPriceMsg.h"
#include "UiData.h"
#include "ValueFormat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonObject>
#include <QLocale>
#include <QScrollBar>
#include <QVBoxLayout>

LevelQuoteViewA::LevelQuoteViewA(QWidget* parent, int levelCount)
    : QWidget(parent)
    , m_levelCount(levelCount)
{
    setObjectName(QStringLiteral("LevelQuoteViewA"));
    resize(494, 294);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    layout->setContentsMargins(0, 0, 0, 0);
    m_orderRatio = new CCorvuProgressBar(this);
    m_orderRatio->setObjectName(QStringLiteral("m_orderRatio"));
    m_orderRatio->setFixedHeight(20);
    m_orderRatio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_orderRatio);
    auto* tableLayout = new QHBoxLayout;
    m_tableViewLevelQuot = new CCommonTableView(this);
    tableLayout->addWidget(m_tableViewLevelQuot);
    layout->addLayout(tableLayout);
    m_tableViewLevelQuot->setObjectName(QStringLiteral("tableWidgetLevelQuot"));

    m_model = new CLevelQuoteViewAModel(m_tableViewLevelQuot, 0);
    m_model->setColumnCount(8);
    m_model->setRowCount(levelCount);
    // The model goes in before the columns are sized, because the header has no sections to set a
    // mode or width on until then.
    m_tableViewLevelQuot->setModel(m_model);
    m_tableViewLevelQuot->horizontalHeader()->hide();
    m_tableViewLevelQuot->setHoverMode(0);
    m_tableViewLevelQuot->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableViewLevelQuot->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableViewLevelQuot->setGridShown(false);
    // The volume columns get a fixed width measured on a sample text, so they do not jump as
    // volumes change. The count columns stretch over what is left.
    const int w = m_tableViewLevelQuot->fontMetrics().horizontalAdvance(QStringLiteral("000.00K"));
    QHeaderView* header = m_tableViewLevelQuot->horizontalHeader();
    for (int c : {0, 4}) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        m_tableViewLevelQuot->setColumnWidth(c, 25);
    }
    for (int c : {2, 6}) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        m_tableViewLevelQuot->setColumnWidth(c, w + 4);
    }
    // Price columns fit their contents only until the first record of a new symbol arrives;
    // setQuotationData then gives them a measured width.
    for (int c : {1, 5})
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    for (int c : {3, 7})
        header->setSectionResizeMode(c, QHeaderView::Stretch);
    refreshLevelNumbers();
    m_orderRatio->setBidAsk(1, 1);

    connect(m_tableViewLevelQuot, &CCommonTableView::hoverRepaintColSignal, this,
            &LevelQuoteViewA::hoverRepaintColSlot);
    connect(m_tableViewLevelQuot, &CCommonTableView::hoverLeaveSignal, this, &LevelQuoteViewA::hoverLeaveSlot);
    connect(UiData::instance(), &UiData::defaultFillChangeSignal, this, &LevelQuoteViewA::defaultFillChangeSlot);
    // Called once by hand, because the signal tells only of later changes and the table's clicks
    // are connected nowhere else.
    defaultFillChangeSlot(static_cast<BaseConfig::DefaultFill>(CLoginDataManager::instance()->getViewParam(25)));
}

LevelQuoteViewA::~LevelQuoteViewA() = default;

// The model must be resized first: refreshLevelNumbers loops over the model's rows, and a model
// reset makes the view drop its index widgets, so they have to be put back afterwards.
void LevelQuoteViewA::setLevelCount(int n)
{
    m_levelCount = n;
    m_model->setRowCount(n);
    refreshLevelNumbers();
}

// Lays a number widget over columns 0 and 4, for which the model returns no text. Row 0 shows
// level 1. The view takes ownership of a widget passed to setIndexWidget and disposes of the one
// it replaces.
void LevelQuoteViewA::refreshLevelNumbers()
{
    for (int r = 0; r < m_model->rowCount(); ++r) {
        auto* bid = qobject_cast<LevelNumber*>(m_tableViewLevelQuot->indexWidget(m_model->index(r, 0)));
        if (!bid) {
            bid = new LevelNumber;
            bid->setMouseTracking(true);
            m_tableViewLevelQuot->setIndexWidget(m_model->index(r, 0), bid);
        }
        bid->setNumber(r + 1);
        bid->setSide(false);
        auto* ask = new LevelNumber;
        ask->setMouseTracking(true);
        ask->setNumber(r + 1);
        ask->setSide(true);
        m_tableViewLevelQuot->setIndexWidget(m_model->index(r, 4), ask);
    }
}

// m_levelCount is left alone, so getViewParam still reports the chosen depth after a clear.
bool LevelQuoteViewA::clearData()
{
    m_model->clearData();
    m_orderRatio->resetRatio();
    m_orderRatio->setBidAsk(1, 1);
    return true;
}

void LevelQuoteViewA::setSymbol(const QString& symbol)
{
    m_model->setSymbol(symbol);
}

bool LevelQuoteViewA::setQuotationData(const QuotationDisplayData& record, const QString& samplePrice)
{
    // The width is measured once per symbol, not per quote, so the price columns stay still while
    // prices move. The extra "0" and 4 pixels leave room for a price one digit longer than the
    // sample. The test must come before m_record is overwritten below.
    if (record.symbol != m_record.symbol) {
        const int width =
            m_tableViewLevelQuot->fontMetrics().horizontalAdvance(samplePrice + QLatin1Char('0')) + 4;
        for (int c : {1, 5}) {
            // In ResizeToContents mode the header would override the width set on the next line.
            m_tableViewLevelQuot->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Interactive);
            m_tableViewLevelQuot->setColumnWidth(c, width);
        }
    }
    m_record = record;
    return true;
}

bool LevelQuoteViewA::updateLevelQuot(const QuotationDisplayData& record)
{
    const QuotationLevelData levels = QuotationLevelData::fromRecord(record);
    // A thin or one-sided book still shows; only a book without any level
    // is refused.
    if (levels.bidLevels.isEmpty() && levels.askLevels.isEmpty())
        return false;
    // Another symbol's book must not move the ratio bar either.
    if (!m_model->acceptsSymbol(levels.symbol))
        return false;
    // The bar compares the first levels only. A missing side counts as 0: a bid volume of 300 with
    // no ask gives 300 against 0.
    const qint64 bid = levels.bidLevels.isEmpty() ? 0 : parseAbbreviatedNumber(levels.bidLevels.first().volume);
    const qint64 ask = levels.askLevels.isEmpty() ? 0 : parseAbbreviatedNumber(levels.askLevels.first().volume);
    m_orderRatio->setBidAsk(bid, ask);
    return m_model->setLevelData(levels);
}

void LevelQuoteViewA::getViewParam(QJsonObject& params) const
{
    params.insert(QStringLiteral("quoteLevel"), m_levelCount);
}

void LevelQuoteViewA::showScrollBar()
{
    m_tableViewLevelQuot->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// The other signal is disconnected first, because a double click also emits clicked and both
// connections together would fill more than once. UniqueConnection keeps a repeated call with the
// same setting from adding a second connection. A value other than 0 or 1 leaves the present
// connection as it is.
void LevelQuoteViewA::defaultFillChangeSlot(BaseConfig::DefaultFill fillType)
{
    if (fillType == 0) {
        disconnect(m_tableViewLevelQuot, &QAbstractItemView::clicked, this,
                   &LevelQuoteViewA::tableWidgetLevelQuot_cellClicked);
        connect(m_tableViewLevelQuot, &QAbstractItemView::doubleClicked, this,
                &LevelQuoteViewA::tableWidgetLevelQuot_cellClicked, Qt::UniqueConnection);
    } else if (fillType == 1) {
        disconnect(m_tableViewLevelQuot, &QAbstractItemView::doubleClicked, this,
                   &LevelQuoteViewA::tableWidgetLevelQuot_cellClicked);
        connect(m_tableViewLevelQuot, &QAbstractItemView::clicked, this,
                &LevelQuoteViewA::tableWidgetLevelQuot_cellClicked, Qt::UniqueConnection);
    }
}

// A converted price is shown as a fraction and needs the record's multipliers to be read back.
// Other prices are read in the C locale, so the user's regional decimal sign plays no part;
// unreadable text gives 0, which the click slot ignores.
double LevelQuoteViewA::readPrice(const QString& text) const
{
    if (m_record.isConvertedScore)
        return parseFractionPrice(text, m_record.priceMultiplier, m_record.priceMultiplier2, m_record.priceDecimal);
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0;
}

void LevelQuoteViewA::tableWidgetLevelQuot_cellClicked(const QModelIndex& index)
{
    const int row = index.row();
    int column = index.column();
    LOG_INFO(LogModule::UI, QStringLiteral("[LevelQuoteViewA] Bid Cell (double) clicked,row=%1,column=%2")
                                .arg(row)
                                .arg(column));
    // A count cell acts as the volume cell beside it, so column 7 becomes 6 and stays on the ask
    // side. The number columns 0 and 4 fall out at the next test.
    if (column == 3)
        column = 2;
    else if (column == 7)
        column = 6;
    if (column != 1 && column != 2 && column != 5 && column != 6)
        return;
    // A side without that level, or a price that is no positive number
    // ("AO", "-- "), fills nothing.
    const QString priceText = m_model->getPriceText(row, column);
    const double price = priceText.isEmpty() ? 0 : readPrice(priceText);
    // Written as a negated comparison so that a NaN is refused together with zero and negative
    // prices.
    if (!(price > 0))
        return;
    SymbolPriceMsg msg;
    msg.bidSide = column < 4 ? 1 : 0;
    msg.price = price;
    // A price cell asks for one lot from the kept record, or 0 if the lot size cannot be read; a
    // volume or count cell asks for the whole volume of that level. A click in row 1, column 7
    // thus sends the second ask price with its volume, bidSide 0 and clickKind 1.
    if (column == 1 || column == 5) {
        bool ok = false;
        const double lot = QLocale::c().toDouble(m_record.lotSize.trimmed(), &ok);
        msg.quantity = ok ? lot : 0;
        msg.clickKind = 0;
    } else {
        msg.quantity = double(parseAbbreviatedNumber(m_model->getVolumeText(row, column)));
        msg.clickKind = 1;
    }
    emit PriceClickedSignal(QVariant::fromValue(msg));
}

// The two references carry the column range to highlight back to the table. The ranges mirror the
// click slot: a price cell stands alone, while volume and count cells light up together with the
// price they would send, so column 3 gives 1 to 3 and column 7 gives 5 to 7. For -1 the range is
// left as it came.
void LevelQuoteViewA::hoverRepaintColSlot(int nowHoverCol, int& beginHoverCol, int& endHoverCol)
{
    switch (nowHoverCol) {
    case -1:
        m_tableViewLevelQuot->setCursor(Qt::ArrowCursor);
        return;
    case 0:
    case 4:
        beginHoverCol = endHoverCol = -2;
        m_tableViewLevelQuot->setCursor(Qt::ArrowCursor);
        return;
    case 1:
        beginHoverCol = endHoverCol = 1;
        break;
    case 2:
    case 3:
        beginHoverCol = 1;
        endHoverCol = 3;
        break;
    case 5:
        beginHoverCol = endHoverCol = 5;
        break;
    default:
        beginHoverCol = 5;
        endHoverCol = 7;
        break;
    }
    m_tableViewLevelQuot->setCursor(Qt::PointingHandCursor);
}

void LevelQuoteViewA::hoverLeaveSlot()
{
    m_tableViewLevelQuot->setCursor(Qt::ArrowCursor);
}
