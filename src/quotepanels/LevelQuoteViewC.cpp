#include "LevelQuoteViewC.h"

#include "CommonToolTip.h"
#include "LogModule.h"
#include "LogThread.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "UiData.h"
#include "ValueFormat.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kEps = 1e-9;
// How long the tip of a press that sent nothing stays.
constexpr int kMovedTipMs = 4000;

} // namespace

LevelQuoteViewC::LevelQuoteViewC(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LevelQuoteViewC"));
    resize(413, 250);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableView(this);
    layout->addWidget(m_table);
    m_table->setObjectName(QStringLiteral("tableWidgetLevelQuot"));

    m_model = new LadderRowModel(this);
    m_table->setModel(m_model);
    m_delegate = new LadderCellDelegate(m_model, m_table);
    m_table->setItemDelegate(m_delegate);
    retranslateHeaders();
    m_table->horizontalHeader()->setMinimumSectionSize(40);
    m_table->verticalHeader()->setMinimumSectionSize(14);
    m_table->verticalHeader()->setDefaultSectionSize(25);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->show();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    // Columns 1 to 3 fit their contents, sized by fitColumns: the view's own
    // sizing to contents measures every visible cell through the style again
    // after each change of rows, which cost more than the rest of an update.
    for (int c = 1; c <= 3; ++c)
        m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    fitColumns();
    m_table->setCursor(Qt::PointingHandCursor);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->verticalScrollBar()->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    m_table->installEventFilter(this);
    m_doubleClickTrade = false;
    setDoubleClickTrade(true);
    m_rowsHold = new QTimer(this);
    m_rowsHold->setSingleShot(true);
    connect(m_rowsHold, &QTimer::timeout, this, &LevelQuoteViewC::releaseRows);
    connect(UiData::instance(), &UiData::quoteColorChangeSignal, this, &LevelQuoteViewC::onQuoteColorChange);
}

LevelQuoteViewC::~LevelQuoteViewC() = default;

void LevelQuoteViewC::retranslateHeaders()
{
    m_model->setHeaderTexts({tr("buy(0)"), tr("XB"), tr("Price"), tr("XS"), tr("sell(0)")});
    fitColumns();
}

// What sizing to contents gives: the widest cell text with the item's text
// margins and the grid line, at least the header title's own size and the
// header's minimum; a section is resized only when its width changes.
void LevelQuoteViewC::fitColumns()
{
    QHeaderView* header = m_table->horizontalHeader();
    if (header->font() != m_titleFont) {
        m_titleFont = header->font();
        for (QString& title : m_measuredTitles)
            title.clear();
    }
    const QFont font = m_table->font();
    const int grid = m_table->showGrid() ? 1 : 0;
    auto cell = [&](const QString& text) { return text.isEmpty() ? 0 : m_delegate->cellWidth(font, text) + grid; };
    int widths[3];
    for (int i = 0; i < 3; ++i) {
        const int column = LadderRowModel::Bid + i;
        const QString title = m_model->headerData(column, Qt::Horizontal).toString();
        if (title != m_measuredTitles[i] || title.isEmpty()) {
            m_measuredTitles[i] = title;
            m_titleWidths[i] = header->sectionSizeHint(column);
        }
        widths[i] = qMax(header->minimumSectionSize(), m_titleWidths[i]);
    }
    for (const LadderRow& row : m_model->rows()) {
        widths[0] = qMax(widths[0], cell(row.bid));
        widths[1] = qMax(widths[1], cell(row.text));
        widths[2] = qMax(widths[2], cell(row.ask));
    }
    for (int i = 0; i < 3; ++i) {
        const int column = LadderRowModel::Bid + i;
        if (header->sectionSize(column) != widths[i])
            header->resizeSection(column, widths[i]);
    }
}

void LevelQuoteViewC::setHeaderTexts(int buy, int sell)
{
    m_model->setHeaderText(LadderRowModel::BuyOrders, tr("buy(%1)").arg(buy));
    m_model->setHeaderText(LadderRowModel::SellOrders, tr("sell(%1)").arg(sell));
}

void LevelQuoteViewC::setDoubleClickTrade(bool on)
{
    m_doubleClickTrade = on;
    QHeaderView* header = m_table->horizontalHeader();
    if (on) {
        disconnect(m_table, &QTableView::clicked, this, &LevelQuoteViewC::on_tableWidgetLevelQuot_doubleClicked);
        disconnect(header, &QHeaderView::sectionClicked, this, &LevelQuoteViewC::onCancellAllOrder);
        connect(m_table, &QTableView::doubleClicked, this, &LevelQuoteViewC::on_tableWidgetLevelQuot_doubleClicked,
                Qt::UniqueConnection);
        connect(header, &QHeaderView::sectionDoubleClicked, this, &LevelQuoteViewC::onCancellAllOrder,
                Qt::UniqueConnection);
    } else {
        disconnect(m_table, &QTableView::doubleClicked, this, &LevelQuoteViewC::on_tableWidgetLevelQuot_doubleClicked);
        disconnect(header, &QHeaderView::sectionDoubleClicked, this, &LevelQuoteViewC::onCancellAllOrder);
        connect(m_table, &QTableView::clicked, this, &LevelQuoteViewC::on_tableWidgetLevelQuot_doubleClicked,
                Qt::UniqueConnection);
        connect(header, &QHeaderView::sectionClicked, this, &LevelQuoteViewC::onCancellAllOrder,
                Qt::UniqueConnection);
    }
}

void LevelQuoteViewC::setKeepCenter(bool on)
{
    m_keepCenter = on;
    if (!on)
        return;
    scrollToBestAsk();
    if (m_tip && m_tip->isVisible())
        m_tip->hide();
}

void LevelQuoteViewC::setSpreadTable(const CSpreadTable& table)
{
    m_spreadTable = table;
}

bool LevelQuoteViewC::setSecurityInfo(const market_quote::SecurityInfo& info)
{
    if (!m_hasSecurityInfo)
        m_securityInfo = info;
    m_hasSecurityInfo = true;
    return true;
}

QString LevelQuoteViewC::priceKey(double price) const
{
    // Without a ladder the table would write every price with 3 decimals:
    // 1.0851 and 1.0852 would share one row. Such prices keep their own
    // decimals.
    if (m_spreadTable.steps().isEmpty())
        return formatDouble(price);
    return m_spreadTable.formatPrice(price, 0);
}

QString LevelQuoteViewC::displayText(double price) const
{
    if (m_securityInfo.is_converted_score)
        return formatFractionPrice(price, m_securityInfo.price_multiplier, m_securityInfo.price_decimal);
    return priceKey(price);
}

QString LevelQuoteViewC::tipText(double lastPrice) const
{
    if (!hasQuoteDisplayRight(m_securityInfo))
        return tr("Price\n%1").arg(QString());
    return tr("Price\n%1").arg(displayText(lastPrice));
}

bool LevelQuoteViewC::updateLevelQuot(const market_quote::LevelQuot& levelQuot)
{
    if (!m_hasSecurityInfo || levelQuot.symbol != m_securityInfo.symbol)
        return false;
    if (!m_tip && !m_keepCenter) {
        m_tip = new CCommonToolTip(this);
        m_tip->setArrowDirection(2);
        m_tipSide = 2;
        m_tip->setGeometry(95, 15, 100, 60);
        m_tip->setArrowOffset(m_tip->width() / 2 - 5);
        m_tip->setText(tr("Price\n%1").arg(0));
        connect(m_tip, &CCommonToolTip::clickSignal, this, &LevelQuoteViewC::onClickLatestPriceTipSlot);
        m_tip->show();
    }
    if (m_tip) {
        const QString text = tipText(levelQuot.lastPrice);
        if (m_tip->text() != text)
            m_tip->setText(text);
    }
    m_previousClose = levelQuot.previousClose;
    computeDepth(levelQuot);
    refreshRows();
    if (m_bestAskSeen)
        updatePriceTip();
    return true;
}

bool LevelQuoteViewC::computeDepth(const market_quote::LevelQuot& levelQuot)
{
    if (!hasQuoteDisplayRight(m_securityInfo)
        || (levelQuot.bidLevels.isEmpty() && levelQuot.askLevels.isEmpty()))
        return false;
    // A usable level's row key; empty for a level without volume, off the
    // table's steps or without a text.
    auto keyOf = [this](const market_quote::LevelItem& level) {
        return level.volume > 0 && m_spreadTable.isValidPrice(level.price) ? priceKey(level.price) : QString();
    };
    // A book without an ask side keeps the reference row where it was.
    if (!levelQuot.askLevels.isEmpty() && !keyOf(levelQuot.askLevels.first()).isEmpty()) {
        const double ask = levelQuot.askLevels.first().price;
        if (std::fabs(ask - m_bestAsk) > kEps) {
            m_bestAsk = ask;
            m_bestAskSeen = true;
        }
    }
    m_levels.clear();
    for (const market_quote::LevelItem& level : levelQuot.askLevels) {
        const QString key = keyOf(level);
        if (!key.isEmpty())
            m_levels.insert(key, LadderLevel{level.price, level.volume, level.orderCount, 2});
    }
    for (const market_quote::LevelItem& level : levelQuot.bidLevels) {
        const QString key = keyOf(level);
        if (!key.isEmpty())
            m_levels.insert(key, LadderLevel{level.price, level.volume, level.orderCount, 1});
    }
    return true;
}

// The rows are the level map's prices in descending order, each filled
// with its level and the user's orders at that price; the model keeps the
// rows whose price stays.
void LevelQuoteViewC::refreshRows()
{
    // A row relabelled between the two clicks of a double click would send
    // nothing (its price is not the one pressed): the change waits.
    if (rowsHeld()) {
        m_rowsPending = true;
        return;
    }
    QVector<LadderRow> rows;
    rows.reserve(m_levels.size());
    for (auto level = m_levels.cbegin(); level != m_levels.cend(); ++level) {
        LadderRow row;
        row.price = level->price;
        row.key = level.key();
        // The key is the price's own text unless it shows as a fraction.
        row.text = m_securityInfo.is_converted_score ? displayText(level->price) : level.key();
        const QString volume = formatIntKM(level->volume, 2);
        if (level->side == 1)
            row.bid = volume;
        else
            row.ask = volume;
        row.colour = UiData::instance()->getUpDownColor2(level->price, m_previousClose);
        auto order = m_orders.constFind(level.key());
        if (order != m_orders.constEnd()) {
            const int net = order->netQuantity;
            if (net > 0)
                row.buy = QString::number(net);
            else if (net < 0)
                row.sell = QString::number(-net);
        }
        rows.append(row);
    }
    // Text order is not price order ("99.5" sorts after "100").
    std::sort(rows.begin(), rows.end(), [](const LadderRow& a, const LadderRow& b) { return a.price > b.price; });
    m_model->setRows(rows);
    fitColumns();
    if (m_keepCenter)
        scrollToBestAsk();
    setHeaderTexts(m_buyQuantity, m_sellQuantity);
}

bool LevelQuoteViewC::rowsHeld() const
{
    return m_rowsHold->isActive();
}

void LevelQuoteViewC::holdRows()
{
    ++m_holdNumber;
    m_rowsHold->start(qMax(0, QApplication::doubleClickInterval()));
}

void LevelQuoteViewC::releaseRows()
{
    m_rowsHold->stop();
    if (!m_rowsPending)
        return;
    m_rowsPending = false;
    refreshRows();
    if (m_bestAskSeen)
        updatePriceTip();
}

// Pointing at the pressed cell, above it when there is room, and inside the
// ladder whatever its size.
void LevelQuoteViewC::tellPriceMoved(const QModelIndex& index)
{
    if (!m_movedTip) {
        m_movedTip = new CCommonToolTip(this);
        m_movedTip->setObjectName(QStringLiteral("priceMovedTip"));
        m_movedTipTimer = new QTimer(this);
        m_movedTipTimer->setSingleShot(true);
        connect(m_movedTipTimer, &QTimer::timeout, m_movedTip, &QWidget::hide);
        connect(m_movedTip, &CCommonToolTip::clickSignal, m_movedTip, &QWidget::hide);
    }
    m_movedTip->setText(tr("The price moved,\nnothing was sent"));
    // Both arrow sides take the same height; the box it paints is its
    // label's area, so the text gets room of its own around it.
    m_movedTip->setArrowDirection(3);
    m_movedTip->ensurePolished();
    const QSize size = (m_movedTip->sizeHint() + QSize(16, 10)).boundedTo(this->size());
    QRect cell = m_table->visualRect(index);
    cell.moveTopLeft(m_table->viewport()->mapTo(this, cell.topLeft()));
    const bool above = cell.top() - size.height() >= 0;
    const int x = qBound(0, cell.center().x() - size.width() / 2, qMax(0, width() - size.width()));
    const int y = qBound(0, above ? cell.top() - size.height() : cell.bottom(), qMax(0, height() - size.height()));
    m_movedTip->setArrowDirection(above ? 3 : 2);
    m_movedTip->setArrowOffset(qBound(4, cell.center().x() - x - 4, qMax(4, size.width() - 12)));
    m_movedTip->setGeometry(QRect(QPoint(x, y), size));
    m_movedTip->show();
    m_movedTip->raise();
    m_movedTipTimer->start(kMovedTipMs);
}

bool LevelQuoteViewC::updateOrders(const QList<UIShowStruct::STOrderData>& orders)
{
    clearOrders();
    if (!hasQuoteDisplayRight(m_securityInfo))
        return false;
    const QString symbol = SecurityBaseInfoManage::instance()->getMainContract(m_securityInfo.symbol);
    for (const UIShowStruct::STOrderData& order : orders) {
        if (order.symbol != symbol || (order.status != 2 && order.status != 3))
            continue;
        if (order.direction != 0 && order.direction != 1)
            continue;
        const double remaining = order.quantity - order.filledQty;
        // Nothing left to fill: nothing to show or cancel at that price.
        if (!(remaining > 0))
            continue;
        const QString key = priceKey(order.price);
        auto entry = m_orders.find(key);
        if (entry == m_orders.end())
            entry = m_orders.insert(key, LadderOrderEntry{order.price, 0, {}});
        entry->orderNumbers.append(order.orderNo);
        if (order.direction == 0) {
            entry->netQuantity = int(entry->netQuantity + remaining);
            m_buyOrderNumbers.append(order.orderNo);
            m_buyQuantity = int(m_buyQuantity + remaining);
        } else {
            entry->netQuantity = int(entry->netQuantity - remaining);
            m_sellOrderNumbers.append(order.orderNo);
            m_sellQuantity = int(m_sellQuantity + remaining);
        }
    }
    refreshRows();
    return true;
}

bool LevelQuoteViewC::clearData()
{
    m_model->clear();
    m_hasSecurityInfo = false;
    m_levels.clear();
    m_orders.clear();
    if (m_tip) {
        m_tip->setText(tr("Price\n%1").arg(0));
        m_tip->hide();
    }
    m_buyQuantity = 0;
    m_sellQuantity = 0;
    m_buyOrderNumbers.clear();
    m_sellOrderNumbers.clear();
    m_press = Press();
    m_firstPress = Press();
    m_rowsHold->stop();
    m_rowsPending = false;
    return true;
}

void LevelQuoteViewC::clearOrders()
{
    m_orders.clear();
    m_buyQuantity = 0;
    m_sellQuantity = 0;
    m_buyOrderNumbers.clear();
    m_sellOrderNumbers.clear();
}

QMap<int, double> LevelQuoteViewC::rowPrices() const
{
    QMap<int, double> prices;
    const QVector<LadderRow>& rows = m_model->rows();
    for (int row = 0; row < rows.size(); ++row)
        prices.insert(row, rows.at(row).price);
    return prices;
}

int LevelQuoteViewC::rowOfPrice(double price) const
{
    return m_model->rowOfPrice(price);
}

void LevelQuoteViewC::on_tableWidgetLevelQuot_doubleClicked(const QModelIndex& index)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[LevelQuoteViewC] LevelQuot double clicked"));
    if (m_model->rowCount() == 0) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[LevelQuoteViewC] double click, but has not level data."));
        return;
    }
    const int row = index.row();
    if (row < 0 || row >= m_model->rowCount())
        return;
    const double price = m_model->rows().at(row).price;
    // The user clicked the price that was under the cursor at the press; in
    // double-click mode under both presses, on the same row.
    auto matches = [&](const Press& press) {
        return press.valid && press.row == row && std::fabs(price - press.price) < kEps;
    };
    const bool samePrice = matches(m_press) && (!m_doubleClickTrade || matches(m_firstPress));
    // No press of its own: the second click of a double click in click
    // mode, whose first click acted.
    const bool pressed = m_press.valid;
    m_press = Press();
    m_firstPress = Press();
    if (!samePrice) {
        LOG_INFO(LogModule::UI, QStringLiteral("[LevelQuoteViewC] rows moved under the cursor, nothing sent"));
        if (pressed)
            tellPriceMoved(index);
        releaseRows();
        return;
    }
    const QString key = m_model->rows().at(row).key;
    // What the signals run (a question's own loop) may close the ladder.
    const QPointer<LevelQuoteViewC> self(this);
    switch (index.column()) {
    case 1:
        emit PriceClickedSignal(0, price, 0);
        break;
    case 3:
        emit PriceClickedSignal(1, price, 0);
        break;
    case 0:
    case 4: {
        auto entry = m_orders.constFind(key);
        if (entry == m_orders.constEnd())
            break;
        const QStringList& side = index.column() == 0 ? m_buyOrderNumbers : m_sellOrderNumbers;
        QStringList list;
        for (const QString& number : entry->orderNumbers) {
            if (side.contains(number))
                list.append(number);
        }
        if (!list.isEmpty())
            emit cancellOrderSingal(index.column() == 0 ? 0 : 1, list, 1);
        break;
    }
    default:
        break;
    }
    // The press has acted: what came meanwhile shows now.
    if (self)
        releaseRows();
}

void LevelQuoteViewC::onCancellAllOrder(int column)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[LevelQuoteViewC] LevelQuot cancel double clicked"));
    if (column == 0 && !m_buyOrderNumbers.isEmpty())
        emit cancellOrderSingal(0, m_buyOrderNumbers, 0);
    else if (column == 4 && !m_sellOrderNumbers.isEmpty())
        emit cancellOrderSingal(1, m_sellOrderNumbers, 0);
}

void LevelQuoteViewC::onQuoteColorChange()
{
    refreshRows();
}

void LevelQuoteViewC::scrollToBestAsk()
{
    const int row = rowOfPrice(m_bestAsk);
    if (row >= 0)
        m_table->scrollTo(m_model->index(qMax(0, row - 1), 2), QAbstractItemView::PositionAtCenter);
}

void LevelQuoteViewC::onClickLatestPriceTipSlot()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[LevelQuoteViewC] price tip Clicked"));
    if (m_tip)
        m_tip->hide();
    scrollToBestAsk();
}

void LevelQuoteViewC::updatePriceTip()
{
    if (!m_tip || m_keepCenter)
        return;
    const QVector<LadderRow>& rows = m_model->rows();
    const int first = m_table->verticalScrollBar()->value();
    const int page = m_table->verticalScrollBar()->pageStep();
    const double a = first >= 0 && first < rows.size() ? rows.at(first).price : 0;
    const int after = first + page;
    const double b = after >= 0 && after < rows.size() ? rows.at(after).price : 0;
    if (m_bestAsk - a > kEps && page > 3)
        placeTip(15, 2);
    else if (b - m_bestAsk > kEps && page > 3)
        placeTip(height() - 55, 3);
    else
        m_tip->hide();
}

void LevelQuoteViewC::placeTip(int y, int side)
{
    // Only a real move repaints the tip (its shadow is costly to draw).
    const QRect geometry(95, y, 100, 60);
    if (m_tip->geometry() != geometry)
        m_tip->setGeometry(geometry);
    if (m_tipSide != side) {
        m_tip->setArrowDirection(side);
        m_tipSide = side;
        m_tip->update();
    }
    if (!m_tip->isVisible())
        m_tip->show();
}

void LevelQuoteViewC::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(QCoreApplication::translate("LevelQuoteViewC", "Form"));
        retranslateHeaders();
    }
    QWidget::changeEvent(event);
}

bool LevelQuoteViewC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport()) {
        const QEvent::Type type = event->type();
        // The second press of a double click comes as a double-click event
        // after a release, or (on some platforms) as a press followed by a
        // double-click event while the button is still down: one press each.
        // In click mode it is no press: a double click there is one click.
        const bool isMouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                             || type == QEvent::MouseButtonRelease;
        const auto* mouse = isMouse ? static_cast<QMouseEvent*>(event) : nullptr;
        const bool newPress = type == QEvent::MouseButtonPress
                              || (type == QEvent::MouseButtonDblClick && m_doubleClickTrade && !m_buttonDown);
        if (newPress) {
            const int row = m_table->indexAt(mouse->position().toPoint()).row();
            m_firstPress = m_press;
            m_press.valid = row >= 0 && row < m_model->rowCount();
            m_press.row = m_press.valid ? row : -1;
            m_press.price = m_press.valid ? m_model->rows().at(row).price : 0;
            if (m_movedTip)
                m_movedTip->hide();
            holdRows();
        }
        // The row pressed holds another price when the click or the double
        // click ends (the hold ran out): the table may not act on it at all
        // (rows came or went), so the trader is told here. A release or a
        // second press on another row is no click of that row.
        const auto changedUnder = [&](const Press& press, int row) {
            return press.valid && row == press.row && row < m_model->rowCount()
                   && std::fabs(m_model->rows().at(row).price - press.price) > kEps;
        };
        const bool clickEnds = !m_doubleClickTrade && type == QEvent::MouseButtonRelease;
        const bool doubleClickEnds = m_doubleClickTrade && type == QEvent::MouseButtonDblClick;
        if ((clickEnds || doubleClickEnds) && m_press.valid) {
            const QModelIndex at = m_table->indexAt(mouse->position().toPoint());
            const bool moved = clickEnds ? changedUnder(m_press, at.row())
                                         : at.row() == m_press.row && changedUnder(m_firstPress, m_press.row);
            if (moved) {
                LOG_INFO(LogModule::UI, QStringLiteral("[LevelQuoteViewC] rows moved under the cursor, nothing sent"));
                tellPriceMoved(at);
                m_press = Press();
                m_firstPress = Press();
            }
        }
        // A press begins a click: the release of an earlier double click
        // may never have come (a box it opened blocked the window).
        if (type == QEvent::MouseButtonPress)
            m_secondPressDown = false;
        else if (type == QEvent::MouseButtonDblClick)
            m_secondPressDown = true;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            m_buttonDown = true;
        } else if (type == QEvent::MouseButtonRelease) {
            m_buttonDown = false;
            // The click (in double-click mode, the double click) ends with
            // this release, once the table has acted on it.
            if (!m_doubleClickTrade || m_secondPressDown) {
                const int hold = m_holdNumber;
                QMetaObject::invokeMethod(
                    this,
                    [this, hold] {
                        if (hold == m_holdNumber)
                            releaseRows();
                    },
                    Qt::QueuedConnection);
            }
            m_secondPressDown = false;
        }
        return false;
    }
    if (watched == m_table) {
        const QEvent::Type type = event->type();
        // A theme or font the table takes (also when first polished): the
        // columns are measured again once the table and its header have it.
        if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::Polish)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_delegate->forgetMeasures();
                    for (QString& title : m_measuredTitles)
                        title.clear();
                    fitColumns();
                },
                Qt::QueuedConnection);
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_table->verticalScrollBar()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease || type == QEvent::Wheel || type == QEvent::Resize)
            updatePriceTip();
    }
    return QWidget::eventFilter(watched, event);
}
