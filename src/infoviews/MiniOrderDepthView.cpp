/*
 * Shows queued bids and asks in one ten-column table and keeps the request behind it in step with
 * symbol, mode and visibility. The market bridge calls updateOrderDepthData, which hands the rows
 * through COrderDepthView to the table model. A mode can change from the title bar or from the
 * context menu, and both ways end in changeDisplayModeSlot. Each change of symbol or mode empties
 * the table before it subscribes again. The callback is registered while the view is shown and
 * removed when it is hidden or destroyed.
 */
#include "MiniOrderDepthView.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QJsonObject>
#include <QVBoxLayout>

#include "BaseConfig.h"
#include "CommonTableView.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "TitleBars.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"

namespace {

// Built afresh on each call, so that retranslateTexts gets the current language. The order and the
// count of ten are fixed by data() and kBandColumns, which address columns by number.
QStringList headerTitles()
{
    return {QStringLiteral(">50"),
            QStringLiteral("6-50"),
            QStringLiteral("1-5"),
            COrderDepthView::tr("Bid Vol"),
            COrderDepthView::tr("Bid Price"),
            COrderDepthView::tr("Ask Price"),
            COrderDepthView::tr("Ask Vol"),
            QStringLiteral("1-5"),
            QStringLiteral("6-50"),
            QStringLiteral(">50")};
}

// A row's field for a column: the bid row's fields in order on the left,
// the ask row's mirrored on the right.
QString field(const OrderDepthRow& row, int position)
{
    switch (position) {
    case 0:
        return row.largeOrders;
    case 1:
        return row.mediumOrders;
    case 2:
        return row.smallOrders;
    case 3:
        return row.volume;
    // data() passes positions 0 to 4 only, so this case is position 4, the column next to the
    // middle of the table.
    default:
        return row.price;
    }
}

// The columns titled with order sizes, three on each side. Without them columns 3 to 6 remain:
// volume and price of the bid, then price and volume of the ask.
constexpr int kBandColumns[] = {7, 8, 9, 2, 1, 0};

} // namespace

// ------------------------------------------------------------ the model

COrderDepthTableModel::COrderDepthTableModel(const QStringList& headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(headers)
{
}

int COrderDepthTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets 0, as Qt expects of a flat model.
    return parent.isValid() ? 0 : m_rows;
}

int COrderDepthTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant COrderDepthTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int column = index.column();
    // Columns 0 to 4 belong to the bid side, 5 to 9 to the ask side.
    const bool bid = column < 5;
    switch (role) {
    case Qt::DisplayRole: {
        // Each side is read only as far as it has rows.
        const QList<OrderDepthRow>& rows = bid ? m_bids : m_asks;
        // The row count is that of the longer side. With 3 bids and 5 asks the model has 5 rows,
        // and the bid cells of rows 3 and 4 stay blank.
        if (index.row() >= rows.size())
            return QString();
        // The ask side counts backwards: column 5 gives position 4 (price), column 6 gives 3
        // (volume) and column 9 gives 0 (largeOrders).
        return field(rows.at(index.row()), bid ? column : 9 - column);
    }
    case Qt::TextAlignmentRole:
        // A column without an entry in m_alignments is right-aligned and vertically centred;
        // headerData uses the same fallback, so title and cells line up.
        return m_alignments.value(column, int(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::ForegroundRole:
        return QColor(bid ? QStringLiteral("#0078FF") : QStringLiteral("#FFA800"));
    default:
        return QVariant();
    }
}

QVariant COrderDepthTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return QVariant();
    switch (role) {
    case Qt::TextAlignmentRole:
        return m_alignments.value(section, int(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::InitialSortOrderRole:
        return int(Qt::DescendingOrder);
    case Qt::DisplayRole:
        return m_headers.value(section);
    default:
        return QVariant();
    }
}

// The new list must be as long as the old one. columnCount() is taken from it, and only a header
// change is announced here, not added or removed columns.
void COrderDepthTableModel::setHeaderList(const QStringList& headers)
{
    m_headers = headers;
    emit headerDataChanged(Qt::Horizontal, 0, int(m_headers.size()) - 1);
}

void COrderDepthTableModel::clear()
{
    beginResetModel();
    // The count and both lists change inside one reset, so an attached view does not see a row
    // count that no longer fits the lists.
    m_rows = 0;
    m_bids.clear();
    m_asks.clear();
    endResetModel();
}

void COrderDepthTableModel::setDepthRows(const QList<OrderDepthRow>& bids, const QList<OrderDepthRow>& asks)
{
    const int rows = int(std::max(bids.size(), asks.size()));
    // The model is reset only when the number of rows changes, since a reset makes a view drop its
    // selection and current cell. Going from 5 bids and 3 asks to 5 and 4 keeps 5 rows, so only
    // dataChanged is sent.
    const bool reset = rows != m_rows;
    if (reset)
        beginResetModel();
    m_rows = rows;
    m_bids = bids;
    m_asks = asks;
    if (reset)
        endResetModel();
    for (int row = 0; row < m_rows; ++row)
        updateRow(row);
}

void COrderDepthTableModel::updateRow(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
}

// ------------------------------------------------------------- the menu

COrderDepthMenu::COrderDepthMenu(QWidget* parent) : QMenu(parent)
{
    // The index of each action equals the mode number its slot emits; retranslateActions relies on
    // the same order. The texts start empty and are filled in by that method.
    m_actions[0] = addAction(QString(), this, &COrderDepthMenu::onIndicatesModeTriggered);
    m_actions[1] = addAction(QString(), this, &COrderDepthMenu::onBasicModeTriggered);
    m_actions[2] = addAction(QString(), this, &COrderDepthMenu::onDistributedModeTriggered);
    retranslateActions();
}

void COrderDepthMenu::retranslateActions()
{
    m_actions[0]->setText(tr("Indicates the depth mode") + QStringLiteral("(0)"));
    m_actions[1]->setText(tr("Basic display mode") + QStringLiteral("(1)"));
    m_actions[2]->setText(tr("Distributed display mode") + QStringLiteral("(2)"));
}

void COrderDepthMenu::onIndicatesModeTriggered()
{
    emit orderDepthModeChanged(0);
}

void COrderDepthMenu::onBasicModeTriggered()
{
    emit orderDepthModeChanged(1);
}

void COrderDepthMenu::onDistributedModeTriggered()
{
    emit orderDepthModeChanged(2);
}

// ----------------------------------------------------------- the widget

COrderDepthView::COrderDepthView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("COrderDepthView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 0, 0, 0);
    m_table = new CCommonTableView(this);
    m_table->setObjectName(QStringLiteral("m_orderDepthTableView"));
    m_model = new COrderDepthTableModel(headerTitles(), this);
    m_table->setModel(m_model);
    m_table->setHeaderMenuEnabled(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setDefaultSectionSize(70);
    layout->addWidget(m_table);
    // The widget filters its own events, so the context menu is handled in eventFilter instead of
    // in an overridden handler.
    installEventFilter(this);
}

// Mode 2 shows all ten columns, modes 0 and 1 only four. The view starts in mode 2 with nothing
// hidden, which is why the constructor need not call this.
void COrderDepthView::applyColumnVisibility()
{
    const bool hide = m_mode != 2;
    for (int column : kBandColumns)
        m_table->setColumnHiddenChecked(column, hide);
}

// The caller has to do the follow-up work itself, as no signal goes out; modeChangeSlot does so.
bool COrderDepthView::setDisplayMode(int mode)
{
    if (mode == m_mode)
        return false;
    m_mode = mode;
    applyColumnVisibility();
    return true;
}

// The way in for the context menu. Unlike setDisplayMode it emits displayModeChangedSignal,
// through which the owning view updates its title, width and request.
void COrderDepthView::onOrderDepthModeChanged(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    applyColumnVisibility();
    emit displayModeChangedSignal(mode);
    LOG_INFO("ui", QStringLiteral("[COrderDepthView] display mode changed, mode: %1").arg(mode));
}

void COrderDepthView::clearData()
{
    m_model->clear();
}

void COrderDepthView::setOrderDepthData(const QList<OrderDepthRow>& bids, const QList<OrderDepthRow>& asks)
{
    m_model->setDepthRows(bids, asks);
}

void COrderDepthView::retranslateTexts()
{
    m_model->setHeaderList(headerTitles());
    // The menu does not exist until the first right click; it then takes its texts in the current
    // language by itself.
    if (m_menu)
        m_menu->retranslateActions();
}

bool COrderDepthView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::ContextMenu) {
        if (!m_menu) {
            m_menu = new COrderDepthMenu(this);
            connect(m_menu, &COrderDepthMenu::orderDepthModeChanged, this, &COrderDepthView::onOrderDepthModeChanged);
        }
        QPoint at = QCursor::pos();
        const QSize size = m_menu->sizeHint();
        const QPoint bottomRight = mapToGlobal(QPoint(width(), height()));
        // Moves the menu left or up so that it ends at the widget's bottom right corner. With that
        // corner at x 800, the cursor at 750 and a menu 120 wide, the menu opens at 680.
        if (at.x() + size.width() > bottomRight.x())
            at.setX(bottomRight.x() - size.width());
        if (at.y() + size.height() > bottomRight.y())
            at.setY(bottomRight.y() - size.height());
        m_menu->popup(at);
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------- the view

CMiniOrderDepthView::CMiniOrderDepthView(QWidget* parent, UiMarketDataManage* manager)
    : MiniCustomView(parent)
    , m_manager(manager ? manager : CUIDataManage::instance()->getUiMarketDataManage())
{
    setViewType(kViewType);
    m_depth = new COrderDepthView(this);
    setContentWidget(m_depth);
    connect(m_depth, &COrderDepthView::displayModeChangedSignal, this, &CMiniOrderDepthView::changeDisplayModeSlot);
    m_title = new OrderDepthTitleView(this);
    m_title->resize(0, 0);
    setTitleWidget(m_title);
    connect(m_title, &OrderDepthTitleView::modeChangedSignal, this, &CMiniOrderDepthView::modeChangeSlot);
    connect(m_title, &OrderDepthTitleView::updateSymbolSignal, this, &CMiniOrderDepthView::changeSymbolSlot);
    m_title->updateSymbolList();
    setHResizeEnabled(true);
    setVResizeEnabled(true);
    resize(730, 330);
}

CMiniOrderDepthView::~CMiniOrderDepthView()
{
    // The bridge was given this object as a callback and must not call it after it is gone.
    if (m_manager)
        m_manager->removeOrderDepthCallback(dataKey());
}

// The mode is read from m_depth at the time of the call, so callers set symbol and mode first.
void CMiniOrderDepthView::subscribe()
{
    if (m_manager)
        m_manager->subOrderDepth(dataKey(), m_symbol, m_depth->getDisplayMode());
}

void CMiniOrderDepthView::changeSymbolSlot(QString symbol)
{
    if (symbol == m_symbol)
        return;
    // Cleared so that the next data counts as the first for the new symbol and puts it in the
    // history.
    m_firstData = false;
    m_userChange = true;
    m_symbol = symbol;
    // Removes the old symbol's rows at once, so they do not stand under the new one until data
    // arrives.
    m_depth->clearData();
    subscribe();
}

void CMiniOrderDepthView::modeChangeSlot(int mode)
{
    // setDisplayMode emits nothing, so the follow-up is called directly, and only if the mode did
    // change.
    if (m_depth->setDisplayMode(mode))
        changeDisplayModeSlot(mode);
}

void CMiniOrderDepthView::changeDisplayModeSlot(int mode)
{
    m_title->setModeText(mode);
    // The columns are 70 wide by default: ten take 700 and four take 280, so both widths leave 30
    // over.
    resize(mode == 2 ? 730 : 310, height());
    // Without a symbol there is nothing to ask for; title and width have still been updated.
    if (m_symbol.isEmpty())
        return;
    m_depth->clearData();
    subscribe();
}

void CMiniOrderDepthView::updateOrderDepthData(const OrderDepthRows& rows)
{
    m_depth->setOrderDepthData(rows.bidRows, rows.askRows);
    // The history entry waits for the first data and is made once per symbol change, not on each
    // update.
    if (m_firstData)
        return;
    m_firstData = true;
    CLoginDataManager::instance()->addSymbolHistory(m_symbol, m_userChange);
}

QJsonObject CMiniOrderDepthView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    // Default symbol and mode 2 are left out of the JSON; setViewParam leaves a value alone when
    // its key is missing.
    if (m_symbol != BaseConfig::instance()->getDefaultSymbol())
        json.insert(QStringLiteral("symbol"), m_symbol);
    if (m_depth->getDisplayMode() != 2)
        json.insert(QStringLiteral("mode"), m_depth->getDisplayMode());
    return json;
}

bool CMiniOrderDepthView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    const bool hasSymbol = json.contains(QStringLiteral("symbol"));
    const bool hasMode = json.contains(QStringLiteral("mode"));
    if (!hasSymbol && !hasMode)
        return true;
    if (hasSymbol) {
        // Set before the title is told, so that a change signal for this same symbol would end at
        // the early return in changeSymbolSlot.
        m_symbol = json.value(QStringLiteral("symbol")).toString();
        m_firstData = false;
        m_title->setCurrentSymbol(m_symbol);
    }
    if (hasMode) {
        // A stored mode outside the three is not applied.
        const int mode = json.value(QStringLiteral("mode")).toInt(-1);
        if (mode >= 0 && mode <= 2) {
            m_title->setModeText(mode);
            m_depth->setDisplayMode(mode);
        }
    }
    m_depth->clearData();
    subscribe();
    return true;
}

// Deliberately empty: messages of other views change nothing here, and the base handler is not
// called.
void CMiniOrderDepthView::onNotify(const QVariant&) {}

void CMiniOrderDepthView::retranslate()
{
    m_depth->retranslateTexts();
    m_title->updateSymbolList();
}

void CMiniOrderDepthView::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    if (!m_manager)
        return;
    // Registered before the request goes out, so the answer finds its receiver.
    m_manager->addOrderDepthCallback(dataKey(), this);
    if (!m_symbol.isEmpty())
        subscribe();
}

void CMiniOrderDepthView::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    // Symbol and mode are kept, and showEvent asks for them again.
    if (m_manager)
        m_manager->removeOrderDepthCallback(dataKey());
}
