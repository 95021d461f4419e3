/*
 * Shows a symbol's trades in columns that run on to the right. A 250 ms timer in the view asks the
 * market bridge for the ticks around the visible columns; the answer comes in through
 * updateTradeTicker, goes to the model as a map, and the delegate paints each cell from the tick
 * it reads under Qt::UserRole. The horizontal scroll bar's value is the shared position: it picks
 * the range to query and pauses live updates once the view leaves the first column. initSymbol
 * starts the timer, so nothing is queried before it.
 */
#include "TickDetailsTable.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QWheelEvent>

#include "ArrowCellDelegate.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "TickerDataModel.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "UiMarketDataManage.h"
#include "WidgetHelpers.h"
#include "WindowId.h"

namespace {

bool g_styleSheetArrows = false;

} // namespace

// ------------------------------------------------------------- the model

CTickDetailsModel::CTickDetailsModel(QObject* parent) : QAbstractTableModel(parent) {}

int CTickDetailsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CTickDetailsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant CTickDetailsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int key = keyOf(index.row(), index.column(), m_rows);
    if (role == Qt::UserRole) {
        auto it = m_ticks.constFind(key);
        return it == m_ticks.constEnd() ? QVariant() : QVariant::fromValue(*it);
    }
    // A row standing for several trades: its time carries the mark, and the
    // tip says how many, as on the ticker.
    if (role == Qt::ToolTipRole) {
        auto it = m_ticks.constFind(key);
        const QString tip = it == m_ticks.constEnd() ? QString() : CTickerDataModel::mergedRowTip(*it);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role == Qt::BackgroundRole && key == 0) {
        auto it = m_ticks.constFind(0);
        return it == m_ticks.constEnd() ? QVariant() : QVariant(it->background4);
    }
    return QVariant();
}

QVariant CTickDetailsModel::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

bool CTickDetailsModel::insertColumns(int column, int count, const QModelIndex& parent)
{
    beginInsertColumns(parent, column, column + count - 1);
    m_columns += count;
    endInsertColumns();
    return true;
}

void CTickDetailsModel::setRowCount(int rows)
{
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void CTickDetailsModel::setColumnCount(int columns)
{
    if (columns == m_columns)
        return;
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void CTickDetailsModel::setTickData(int lastKey, const QMap<int, Quotation::TradeTickerItem>& ticks, int firstColumn,
                                    int span)
{
    const QModelIndex topLeft = index(0, firstColumn);
    // Once the ticks fill the grid, three columns are added to leave room to scroll. With 22 rows
    // and 3 columns, lastKey 65 gives 66 >= 66 and the grid grows to 6 columns; lastKey 64 does
    // not. One call adds three at most, so a long history grows the grid over several updates.
    if (lastKey + 1 >= m_rows * m_columns)
        insertColumns(m_columns, 3);
    if (m_ticks.isEmpty()) {
        beginResetModel();
        m_ticks = ticks;
        endResetModel();
        return;
    }
    // The map is replaced, not merged: a key missing from the new one leaves its cell without a
    // tick. Only the band around the visible columns is signalled, cut at the last column when it
    // would run past the grid.
    m_ticks = ticks;
    QModelIndex bottomRight = index(m_rows - 1, firstColumn + span + 1);
    if (!bottomRight.isValid())
        bottomRight = index(m_rows - 1, m_columns - 1);
    if (topLeft.isValid() && bottomRight.isValid())
        emit dataChanged(topLeft, bottomRight, {Qt::UserRole});
}

void CTickDetailsModel::clearData()
{
    setColumnCount(1);
    // Needed even after setColumnCount, which returns without a reset when there is one column
    // already.
    beginResetModel();
    m_ticks.clear();
    endResetModel();
}

// ---------------------------------------------------------- the delegate

CTickDetailsDelegate::CTickDetailsDelegate(QObject* parent) : QItemDelegate(parent)
{
    m_arrowButton = new QPushButton;
    m_arrowButton->setFixedWidth(10);
    m_hoverColor = UiData::instance()->getThemeColor(6);
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CTickDetailsDelegate::onThemeChanged);
}

CTickDetailsDelegate::~CTickDetailsDelegate()
{
    delete m_arrowButton;
}

void CTickDetailsDelegate::setStyleSheetArrows(bool on)
{
    g_styleSheetArrows = on;
}

void CTickDetailsDelegate::onThemeChanged(BaseConfig::ThemesType)
{
    m_hoverColor = UiData::instance()->getThemeColor(6);
}

bool CTickDetailsDelegate::setHoverIndex(const QModelIndex& index)
{
    m_hoverIndex = index;
    return true;
}

QString CTickDetailsDelegate::arrowImage(int direction, int upDownSetting)
{
    return CArrowCellDelegate::iconPath(direction, upDownSetting);
}

bool CTickDetailsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    return QItemDelegate::editorEvent(event, model, option, index);
}

const QPixmap& CTickDetailsDelegate::arrowPixmap(const QString& image) const
{
    auto it = m_pixmaps.find(image);
    if (it != m_pixmaps.end())
        return *it;
    // Rendered once per image at its own size, as the background image of
    // a button would be.
    QSvgRenderer renderer(image);
    QPixmap pixmap;
    if (renderer.isValid()) {
        pixmap = QPixmap(renderer.defaultSize());
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
    } else {
        pixmap.load(image);
    }
    // An image that fails to load is stored as a null pixmap, so it is not tried again and draws
    // nothing.
    return *m_pixmaps.insert(image, pixmap);
}

void CTickDetailsDelegate::drawArrow(QPainter* painter, const QRect& cell, const QString& image) const
{
    const int w = cell.width();
    const int h = cell.height();
    // The last 15 pixels of the cell, from 3 above its top to h / 2 - 8 past its bottom. A
    // 25-pixel cell gives 12 - 8 = 4 below and a height of 32, so a pixmap 10 high starts at -3 +
    // 11 = 8 from the cell's top.
    const QRect area = cell.adjusted(w - 15, -3, 0, h / 2 - 8);
    if (g_styleSheetArrows) {
        m_arrowButton->setStyleSheet(
            QStringLiteral("background-image:url(%1);border:0;background-position:left;background-repeat:no-repeat;")
                .arg(image));
        repolishWidget(m_arrowButton);
        QStyleOptionButton button;
        button.rect = area;
        m_arrowButton->style()->drawControl(QStyle::CE_PushButton, &button, painter, m_arrowButton);
        return;
    }
    // Left in the area, centred vertically: where the sheet's background
    // image lands.
    const QPixmap& pixmap = arrowPixmap(image);
    painter->drawPixmap(area.left(), area.top() + (area.height() - pixmap.height()) / 2, pixmap);
}

void CTickDetailsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    QStyleOptionViewItem opt = option;
    // The view allows no selection, so the selected state stands for hover here, and the fill
    // below paints it.
    if (!(opt.state & QStyle::State_Selected) && m_hoverIndex.row() == index.row() &&
        m_hoverIndex.column() == index.column() && m_hoverIndex.isValid()) {
        opt.state |= QStyle::State_Selected;
        opt.palette.setBrush(QPalette::All, QPalette::Highlight, m_hoverColor);
    }
    const QColor background = index.data(Qt::BackgroundRole).value<QColor>();
    if (background.isValid()) {
        // Replaces the hover colour too, so a cell with its own background keeps it under the
        // pointer.
        opt.palette.setBrush(QPalette::All, QPalette::Highlight, background);
        QItemDelegate::paint(painter, opt, index);
    }
    const Quotation::TradeTickerItem tick = index.data(Qt::UserRole).value<Quotation::TradeTickerItem>();
    if (opt.state & QStyle::State_Selected) {
        painter->save();
        painter->fillRect(opt.rect, opt.palette.brush(QPalette::Highlight));
        painter->restore();
    }
    const QRect& r = opt.rect;
    const int w = r.width();
    const int h = r.height();
    const QFontMetrics metrics(opt.font);
    // A fixed sample sets the width, so prices start at the same place in every cell, whatever the
    // time reads.
    const int timeWidth = metrics.horizontalAdvance(QStringLiteral("00:00:00 U"));
    const int priceWidth = metrics.horizontalAdvance(tick.price);
    UiData* ui = UiData::instance();
    // What the style's item text does for enabled text, without its lookup
    // per call: a cell draws three or four texts, a page hundreds of cells.
    painter->save();
    painter->setFont(opt.font);
    const auto text = [&](const QRect& rect, int alignment, const QColor& colour, const QString& s) {
        if (s.isEmpty())
            return;
        painter->setPen(colour);
        painter->drawText(rect, alignment, s);
    };
    const QColor neutral = ui->getUpDownColor(0);
    // The three texts sit side by side. In a 180-pixel cell with a time width of 60 and a price
    // width of 40, the time takes 2 to 64, the price 64 to 108 and the volume 113 to 160, clear of
    // the arrow, which starts at 165.
    text(r.adjusted(2, 5, timeWidth + 4 - w, h - 1), Qt::AlignLeft, neutral, tick.time);
    text(r.adjusted(timeWidth + 4, 5, timeWidth + priceWidth + 8 - w, h - 1), Qt::AlignLeft,
         ui->getUpDownColor(tick.upDown), tick.price);
    text(r.adjusted(timeWidth + priceWidth + 13, 5, -20, h - 1), Qt::AlignRight, ui->getUpDownColor(tick.tradeSide),
         tick.volume);
    // With no image for the side, a dash is drawn instead; the symbol test keeps it out of cells
    // that have no tick.
    const QString image = arrowImage(tick.tradeSide, CLoginDataManager::instance()->getViewParam(11));
    if (!image.isEmpty())
        drawArrow(painter, r, image);
    else if (!tick.symbol.isEmpty())
        text(r.adjusted(w - 10, 1, 0, h / 2 - 8), Qt::AlignLeft, neutral, QStringLiteral("-"));
    painter->restore();
}

// -------------------------------------------------------------- the view

CTickDetailsTableView::CTickDetailsTableView(QWidget* parent, UiMarketDataManage* manager)
    : QTableView(parent)
    , m_manager(manager ? manager : CUIDataManage::instance()->getUiMarketDataManage())
    , m_viewId(nextViewId())
{
    setObjectName(QStringLiteral("tableView"));
    m_model = new CTickDetailsModel;
    setModel(m_model);
    m_delegate = new CTickDetailsDelegate;
    setItemDelegate(m_delegate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is hidden but still receives the viewport's wheel events; the filter turns
    // them into horizontal steps.
    verticalScrollBar()->installEventFilter(this);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(25);
    verticalHeader()->setDefaultSectionSize(25);
    verticalHeader()->setMaximumSectionSize(25);
    horizontalHeader()->setDefaultSectionSize(180);
    // Makes the bar's value a column number and its page step a count of columns, which
    // visibleSpan and pageScroll rely on.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without focus the grid takes no key presses, which leaves them to the dialog and its hot
    // keys.
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &CTickDetailsTableView::onUpdataTickSlot);
    QFont f(QStringLiteral("Microsoft YaHei"));
    f.setPointSize(9);
    setFont(f);
    setMouseTracking(true);
    if (m_manager)
        m_manager->createTradeTickerModel(m_viewId, this, 1);
}

CTickDetailsTableView::~CTickDetailsTableView()
{
    // Timer and callback stop first, so that no tick reaches the model while it is being taken
    // down. Model and delegate have no parent and are deleted here, after the view has let go of
    // them.
    m_timer.stop();
    if (m_manager)
        m_manager->removeTradeTickerCallback(m_viewId);
    setModel(nullptr);
    setItemDelegate(nullptr);
    delete m_model;
    delete m_delegate;
}

void CTickDetailsTableView::initSymbol(const QString& symbol)
{
    m_symbol = symbol;
    // Set to true so that the first pass with the bar at 0 sees a change and tells the bridge to
    // resume updates. Clearing m_queried drops answers until a query for this symbol has gone out.
    m_stopUpdate = true;
    m_queried = false;
    LOG_INFO("ui", QStringLiteral("[CTickDetailsTableView] init, symbol(%1)").arg(symbol));
    m_model->clearData();
    viewport()->update();
    if (m_gridRows > 0 && m_gridColumns > 0) {
        m_model->setRowCount(m_gridRows);
        m_model->setColumnCount(m_gridColumns);
    }
    if (m_manager)
        m_manager->setQuotationSymbol(m_viewId, symbol);
    onUpdataTickSlot();
    m_timer.start();
}

void CTickDetailsTableView::setGridSize(int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return;
    m_gridRows = rows;
    m_gridColumns = columns;
    m_model->setRowCount(rows);
    // Columns that setTickData added are cut off again; they come back three per update while the
    // ticks still fill the grid.
    m_model->setColumnCount(columns);
}

void CTickDetailsTableView::setCellSize(int rowHeight, int columnWidth)
{
    for (int row = 0; row < m_gridRows; ++row)
        setRowHeight(row, rowHeight);
    horizontalHeader()->setDefaultSectionSize(columnWidth);
}

void CTickDetailsTableView::pageScroll(int pages)
{
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(std::max(0, bar->value() + pages * bar->pageStep()));
}

void CTickDetailsTableView::visibleSpan(int extra, int& first, int& span) const
{
    const int v = horizontalScrollBar()->value();
    const int p = horizontalScrollBar()->pageStep();
    // Takes in one column left of the view and `extra` to the right of it. Value 5, page 3 and
    // extra 1 give first 4 and span 5, columns 4 to 8; in a grid of 8 columns the span is cut to
    // 4. At value 0 there is nothing to the left, and first stays 0.
    first = v > 0 ? v - 1 : v;
    span = v > 0 ? p + extra + 1 : p + extra;
    if (m_model->columnCount() < first + span)
        span = m_model->columnCount() - first;
}

void CTickDetailsTableView::onUpdataTickSlot()
{
    if (!m_manager)
        return;
    if (m_model->columnCount() == 0) {
        if (isVisible()) {
            m_queried = true;
            m_manager->queryTradeTicker(m_viewId, m_symbol, 0, 50);
        }
        return;
    }
    int first = 0;
    int span = 0;
    visibleSpan(1, first, span);
    if (isVisible()) {
        m_queried = true;
        const int rows = m_model->rowCount();
        // Columns become ticks: 22 rows with first 4 and span 5 pass 88 and 110. A hidden view
        // sends no query but still runs the pause check below.
        m_manager->queryTradeTicker(m_viewId, m_symbol, rows * first, rows * span);
    }
    const int v = horizontalScrollBar()->value();
    // Live updates pause off the first column and resume on return to it. m_stopUpdate keeps the
    // bridge from being called again on every pass while nothing has changed.
    if (v >= 1 && !m_stopUpdate) {
        m_stopUpdate = true;
        m_manager->setTradeTickerStopUpdate(m_viewId, 1);
        LOG_INFO("ui", QStringLiteral("[CTickDetailsTableView] horizontalScrollbarAction set trade ticker stop update"));
    } else if (v < 1 && m_stopUpdate) {
        m_stopUpdate = false;
        m_manager->setTradeTickerStopUpdate(m_viewId, 0);
        LOG_INFO("ui", QStringLiteral("[CTickDetailsTableView] horizontalScrollbarAction set trade ticker start update"));
    }
}

void CTickDetailsTableView::updateTradeTicker(int, int lastKey, const QMap<int, Quotation::TradeTickerItem>& ticks)
{
    // Drops late answers for the symbol shown before; the first tick speaks for the whole map.
    if (ticks.isEmpty() || ticks.first().symbol != m_symbol || !m_queried)
        return;
    int first = 0;
    int span = 0;
    visibleSpan(2, first, span);
    m_model->setTickData(lastKey, ticks, first, span);
}

bool CTickDetailsTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && event->type() == QEvent::Wheel) {
        const int y = static_cast<QWheelEvent*>(event)->angleDelta().y();
        QScrollBar* bar = horizontalScrollBar();
        if (y < 0)
            bar->setSliderPosition(bar->value() + bar->singleStep());
        else if (y > 0)
            bar->setSliderPosition(bar->value() - bar->singleStep());
        // Consumed even when nothing moved, so the hidden vertical bar stays still.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void CTickDetailsTableView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The delegate gets the new cell before the repaints are asked for. The signals change no
    // data: they make the view redraw the cell left and the cell entered. Off the grid the index
    // is invalid and the hover goes out.
    m_delegate->setHoverIndex(index);
    if (m_hoverIndex.isValid())
        emit m_model->dataChanged(m_hoverIndex, m_hoverIndex, {Qt::BackgroundRole});
    m_hoverIndex = index;
    if (index.isValid())
        emit m_model->dataChanged(index, index, {Qt::BackgroundRole});
    QWidget::mouseMoveEvent(event);
}

void CTickDetailsTableView::leaveEvent(QEvent* event)
{
    m_delegate->setHoverIndex(QModelIndex());
    if (m_hoverIndex.isValid()) {
        const QModelIndex old = m_hoverIndex;
        m_hoverIndex = QPersistentModelIndex();
        emit m_model->dataChanged(old, old, {Qt::BackgroundRole});
    }
    QWidget::leaveEvent(event);
}
