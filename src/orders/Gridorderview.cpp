/*
 * Shows the orders and fills of one view in two tables and sends the user's order operations to
 * the order data manager. Requests for sorting, filtering and bulk operations carry the view id,
 * under which the view is also registered as a callback while it is shown. Arriving rows and
 * totals go into the two models, after which the selection is put back by key, because the same
 * order may now stand in another row. Clicks, the cell delegates, the context menu and hotkeys end
 * in gridOrderControl or allGridOrderControl. Column numbers are the positions in the title lists
 * and are used throughout.
 */
#include "Gridorderview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include "CommonTableView.h"
#include "CurrentOrderViewB.h"
#include "LogThread.h"
#include "OrderDialogSupport.h"
#include "ControlDelegate.h"
#include "OrderModel.h"
#include "OrderPriceDelegate.h"
#include "TransOrderModel.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UiMsgNotification.h"
#include "UiMsgNotifyManage.h"
#include "WindowId.h"

namespace {

// Numbers of the notices passed to notify. They are a separate series from the hotkey numbers: 14
// here is the tip, while hotkey 14 cancels the newest order.
constexpr int kCancelNotice = 2;
constexpr int kInactiveNotice = 3;
constexpr int kActiveNotice = 4;
constexpr int kCancelAllNotice = 6;
constexpr int kTipNotice = 14;
constexpr Qt::Alignment kRightAligned = Qt::AlignRight | Qt::AlignVCenter;

// Columns whose header click sends no sort request (their text is not a
// sort key of the order data centre).
const QList<int> kUnsortedOrderColumns = {3, 6, 7, 16, 17, 2, 13};
// Positions in transTitles: Direction, SymbolName and Status.
const QList<int> kUnsortedTransColumns = {3, 2, 6};

CUIOrderDataManage* manager()
{
    return orderdialogs::orders();
}

bool isTradeConnected()
{
    const CUIConnectServerManage* links = CUIDataManage::instance()->getUIConnectServerManage();
    // A missing connection manager counts as not connected.
    return links && links->m_duvConnected;
}

} // namespace

// ------------------------------------------------------------ SelectionByKey

namespace orderviews {

SelectionByKey::SelectionByKey(CCommonTableView* table, int keyColumn, RowsOfKeys rowsOfKeys)
    : QObject(table)
    , m_table(table)
    , m_keyColumn(keyColumn)
    , m_rowsOfKeys(std::move(rowsOfKeys))
{
    // The table must already have its model, because setModel is what creates the selection model
    // connected here. Giving the table another model later would leave this connection on the old
    // selection model.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SelectionByKey::record);
}

void SelectionByKey::record()
{
    // Changes made by reselect are not recorded. Otherwise a selected key whose row is not loaded
    // at the moment would be dropped from the list, and its row could not be selected again when
    // it comes back.
    if (m_restoring)
        return;
    QStringList keys;
    // selectedRows reports only rows that are selected across all columns, one index for each,
    // taken in the key column.
    const QModelIndexList rows = m_table->selectionModel()->selectedRows(m_keyColumn);
    for (const QModelIndex& index : rows) {
        const QString key = index.data().toString();
        // A blank row has no key: nothing to follow.
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    }
    m_keys = keys;
}

// Call this after the model has changed. If the orders A and B were selected in rows 0 and 1 and a
// new order arrives on top, the lookup now gives rows 1 and 2, and the selection moves there with
// them.
void SelectionByKey::reselect()
{
    QAbstractItemModel* model = m_table->model();
    QItemSelectionModel* selection = m_table->selectionModel();
    if (!model || !selection)
        return;
    QItemSelection wanted;
    const int last = model->columnCount() - 1;
    for (int row : m_rowsOfKeys(QSet<QString>(m_keys.cbegin(), m_keys.cend())))
        wanted.select(model->index(row, 0), model->index(row, last));
    // With the selection already right, nothing is touched, which spares the table needless
    // selection signals on each page that arrives.
    if (wanted == selection->selection())
        return;
    m_restoring = true;
    // ClearAndSelect also drops rows that now hold other orders. When none of the keys is found,
    // the wanted selection is empty and the table ends up with nothing selected.
    selection->select(wanted, QItemSelectionModel::ClearAndSelect);
    m_restoring = false;
}

} // namespace orderviews

// ------------------------------------------------------------ CGridorderview

CGridorderview::CGridorderview(Currentorderviewb* parent)
    : QWidget(parent)
    , m_windowId(nextWindowId())
{
    LOG_INFO("ui", QStringLiteral("[CGridorderview] Init CGridorderview"));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CGridorderview"));
    resize(795, 300);
    setWindowTitle(tr("Form"));
    // The window number makes the id differ from view to view, so that several grids can keep
    // their own sort, filter and callbacks in the one manager.
    m_viewId = QStringLiteral("gridOrder%1").arg(m_windowId);

    buildOrderTable();
    buildTransTable();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 5);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setHandleWidth(1);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_orderTable);
    m_splitter->addWidget(m_transTable);
    m_splitter->setStretchFactor(0, -1);
    m_transTable->setMinimumHeight(10);
    layout->addWidget(m_splitter);

    // Newest first: "Created Time" and "Completed Time" descending.
    manager()->updateOmsOrderSort(m_viewId, 11, 1);
    // The 1 is the value of Qt::DescendingOrder, in the same form the header click slots send.
    // Column and order match the sort indicators set while building the tables; change both
    // together, or the arrow will not fit the data.
    manager()->updateTransSort(m_viewId, 7, 1);
}

CGridorderview::~CGridorderview()
{
    LOG_INFO("ui", QStringLiteral("[CGridorderview] delete CGridorderview"));
    CUIOrderDataManage* m = manager();
    // hideEvent removes the callbacks too, but a view destroyed while visible no longer reaches
    // its own hideEvent once this destructor has finished. They go before the data, so the manager
    // holds no pointer to a view that is being taken down.
    m->removeGridOrderCallback(m_viewId);
    m->removeGridTransCallback(m_viewId);
    m->deleteOrderData(m_viewId);
    m->deleteTransData(m_viewId);
    // The delegates have no parent.
    delete m_controlDelegate;
    delete m_priceDelegate;
}

QStringList CGridorderview::orderTitles()
{
    // The position of a title is its column number everywhere: 0 is the selection key, 1 the
    // symbol sent on a click, 4 and 5 open a change on double click, 7 holds the buttons and 11 is
    // the first sort key. Inserting a title in the middle means adjusting alignments, delegates,
    // unsorted columns and event handling.
    return {tr("OrderNo"),      tr("Symbol"),       tr("SymbolName"),       tr("Direction"), tr("Qty"),
            tr("Price"),        tr("Status"),       tr("Operation"),        tr("Filled Avg.Price"),
            tr("Filled Qty"),   tr("Exchange"),     tr("Created Time"),     tr("Updated Time"),
            tr("Duration"),     tr("ExpiryDate"),   tr("Runner"),           tr("Order Type"),
            tr("Message")};
}

QStringList CGridorderview::transTitles()
{
    // Column 8, the order number, links a fill to its order when either table is clicked; column 0
    // is the selection key and 7 the first sort key.
    return {tr("TransactionNo"), tr("Symbol"), tr("SymbolName"),     tr("Direction"), tr("Filled Qty"),
            tr("Filled Avg.Price"), tr("Status"), tr("Completed Time"), tr("OrderNo")};
}

void CGridorderview::buildOrderTable()
{
    m_orderModel = new COrderModel(orderTitles(), this);
    // The numeric columns: price, quantity, filled quantity and average filled price.
    for (int column : {5, 4, 9, 8})
        m_orderModel->setColumnAlignment(column, kRightAligned);
    m_orderTable = new CCommonTableView(this);
    m_orderTable->setObjectName(QStringLiteral("gridOrderTable"));
    m_orderTable->setEditTriggers(QAbstractItemView::DoubleClicked);
    m_orderTable->installEventFilter(this);
    // Mouse events arrive at the viewport, while a context menu asked for by keyboard goes to the
    // table that has the focus, so both are watched.
    m_orderTable->viewport()->installEventFilter(this);
    // The indicator is set before sorting is enabled because enabling it sorts at once by the
    // section the indicator names.
    m_orderTable->horizontalHeader()->setSortIndicator(11, Qt::DescendingOrder);
    m_orderTable->setSortingEnabled(true);
    m_orderTable->setModel(m_orderModel);
    m_orderTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_orderTable->setActivateMode(CCommonTableView::ClickOnMove);
    m_orderTable->setSortIndicatorColumns(kUnsortedOrderColumns, false);
    m_orderTable->setTableKey(QStringLiteral("GridOrder"));
    connect(m_orderTable, &QAbstractItemView::clicked, this, &CGridorderview::OmsClickedProcess);
    connect(m_orderTable, &QAbstractItemView::doubleClicked, this, &CGridorderview::omsDoubleClickedProcess);
    connect(m_orderTable->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CGridorderview::onOrderHeaderClickedSlot);

    m_controlDelegate = new ControlDelegate();
    // The delegate reads its rows from this model by row number, so it must be the same model the
    // table shows.
    m_controlDelegate->setModel(m_orderModel);
    m_orderTable->setItemDelegateForColumn(7, m_controlDelegate);
    connect(m_controlDelegate, &ControlDelegate::OrderSignal, this, &CGridorderview::onOrderProcess);
    connect(m_controlDelegate, &ControlDelegate::changeCursorShape, this, &CGridorderview::onChangeCursorShape);
    connect(m_controlDelegate, &ControlDelegate::selectRowSignal, m_orderTable, &QTableView::selectRow);

    m_priceDelegate = new OrderPriceDelegate(m_orderModel, nullptr);
    m_orderTable->setItemDelegateForColumn(5, m_priceDelegate);
    connect(m_priceDelegate, &OrderPriceDelegate::changeOrderSignal, this, &CGridorderview::onchangeOrderSlot);
    connect(m_priceDelegate, &OrderPriceDelegate::selectRowSignal, m_orderTable, &QTableView::selectRow);

    // Order numbers in column 0 are the keys. This has to come after setModel above.
    m_orderSelection = new orderviews::SelectionByKey(
        m_orderTable, 0, [this](const QSet<QString>& keys) { return m_orderModel->rowsOfOrders(keys); });
}

void CGridorderview::buildTransTable()
{
    m_transModel = new CTransOrderModel(transTitles(), this);
    for (int column : {4, 5})
        m_transModel->setColumnAlignment(column, kRightAligned);
    m_transTable = new CCommonTableView(this);
    m_transTable->setObjectName(QStringLiteral("gridTransTable"));
    m_transTable->horizontalHeader()->setSortIndicator(7, Qt::DescendingOrder);
    m_transTable->setSortingEnabled(true);
    m_transTable->setModel(m_transModel);
    m_transTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_transTable->setActivateMode(CCommonTableView::ClickOnMove);
    m_transTable->setSortIndicatorColumns(kUnsortedTransColumns, false);
    m_transTable->setTableKey(QStringLiteral("GridTrans"));
    connect(m_transTable, &QAbstractItemView::clicked, this, &CGridorderview::TranClickedProcess);
    connect(m_transTable->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CGridorderview::onTransHeaderClickedSlot);
    m_transSelection = new orderviews::SelectionByKey(
        m_transTable, 0, [this](const QSet<QString>& keys) { return m_transModel->rowsOfNumbers(keys); });
}

// ------------------------------------------------------------ host operations

void CGridorderview::setMsgNotification(KyMsgNotification::IUiMsgNotification* notifier)
{
    // Null is ignored, so a notifier once set stays in use. The view does not delete it.
    if (notifier)
        m_notifier = notifier;
}

void CGridorderview::onOrderFilter(QList<OrderFilterType> filterList)
{
    // The rows are emptied before the new filter is sent, so orders that no longer match are not
    // left on show until the answer comes.
    m_orderModel->clear();
    manager()->updateOrderFiltering(m_viewId, QVariant::fromValue(filterList));
}

void CGridorderview::onOrderFiltering(QList<OrderFiltering> filteringList)
{
    m_orderModel->clear();
    manager()->updateOrderFiltering(m_viewId, QVariant::fromValue(filteringList));
}

void CGridorderview::setAccount(const QString& account)
{
    // Both tables are emptied first, so nothing of the former account can be seen or acted on
    // while the new rows are on their way.
    m_orderModel->clear();
    m_transModel->clear();
    OrderFiltering condition;
    // The account travels as a single condition: type 3 with the account in text2.
    condition.type = 3;
    condition.text2 = account;
    manager()->updateOrderFiltering(m_viewId, QVariant::fromValue(QList<OrderFiltering>{condition}));
}

void CGridorderview::retranslate()
{
    setWindowTitle(tr("Form"));
    // The new titles must keep the order of the old ones, since only the texts are meant to change
    // with the language.
    m_orderModel->setHeaders(orderTitles());
    m_transModel->setHeaders(transTitles());
}

void CGridorderview::getViewParam(QJsonObject& json) const
{
    // The two names are the keys setViewParam reads back. Changing one here alone would lose the
    // saved column layout of that table.
    m_orderTable->saveHeaderState(json, QStringLiteral("OmsOrder"));
    m_transTable->saveHeaderState(json, QStringLiteral("TransactionOrder"));
}

bool CGridorderview::setViewParam(const QJsonObject& json)
{
    m_orderTable->restoreHeaderState(json, QStringLiteral("OmsOrder"));
    m_transTable->restoreHeaderState(json, QStringLiteral("TransactionOrder"));
    return true;
}

void CGridorderview::exportOrder(const QString& /*path*/)
{
    // Today's orders are not exported; the host's command has no effect.
}

// ------------------------------------------------------------ paging

void CGridorderview::updateOrderData(const QMap<int, UIShowStruct::STGridOrderData>& rows)
{
    m_orderModel->updateRows(rows);
    // The rows have to be in the model before this call, because the new positions are looked up
    // there.
    m_orderSelection->reselect();
}

void CGridorderview::updateOrderTotalRow(int totalRow)
{
    // The total may count rows whose data has not arrived yet. Such rows have no order number, and
    // the operations skip them.
    m_orderModel->setRowCount(totalRow);
    m_orderSelection->reselect();
}

void CGridorderview::updateTransData(const QMap<int, UIShowStruct::STGridTransData>& rows)
{
    m_transModel->updateRows(rows);
    m_transSelection->reselect();
}

void CGridorderview::updateTransTotalRow(int totalRow)
{
    m_transModel->setRowCount(totalRow);
    m_transSelection->reselect();
}

// Works out which rows to ask for. A height of 300 with rows of 24 gives 300 / 24 + 1 = 13 rows,
// the extra one covering a row cut off at the bottom; starting at row 5, end becomes 18. A
// negative first row is passed on as it is, and end is then counted from zero. A row height of
// zero gives end 0 instead of a division by zero.
void CGridorderview::queryRange(int firstVisible, int height, int rowHeight, int& first, int& end)
{
    first = firstVisible;
    if (rowHeight == 0) {
        end = 0;
        return;
    }
    const int fitting = height / rowHeight + 1;
    end = first < 0 ? fitting : first + fitting;
}

void CGridorderview::getOrderQueryRange(int& firstRow, int& lastRow)
{
    // The height is that of the whole table with its header, so the range can reach a little past
    // the rows really visible.
    queryRange(m_orderTable->firstVisibleRow(), m_orderTable->height(),
               m_orderTable->verticalHeader()->defaultSectionSize(), firstRow, lastRow);
}

void CGridorderview::getTransQueryRange(int& firstRow, int& lastRow)
{
    queryRange(m_transTable->firstVisibleRow(), m_transTable->height(),
               m_transTable->verticalHeader()->defaultSectionSize(), firstRow, lastRow);
}

void CGridorderview::showEvent(QShowEvent* event)
{
    // The view is registered only between showing and hiding, so a hidden grid gets no updates
    // through these callbacks.
    manager()->addGridOrderCallback(m_viewId, this);
    manager()->addGridTransCallback(m_viewId, this);
    QWidget::showEvent(event);
}

void CGridorderview::hideEvent(QHideEvent* event)
{
    manager()->removeGridOrderCallback(m_viewId);
    manager()->removeGridTransCallback(m_viewId);
    QWidget::hideEvent(event);
}

// ------------------------------------------------------------ sorting and clicks

void CGridorderview::onOrderHeaderClickedSlot(int column)
{
    if (kUnsortedOrderColumns.contains(column))
        return;
    // The header flips its indicator before it emits sectionClicked, so the order read here is
    // already the new one: 0 ascending, 1 descending.
    manager()->updateOmsOrderSort(m_viewId, column, int(m_orderTable->horizontalHeader()->sortIndicatorOrder()));
}

void CGridorderview::onTransHeaderClickedSlot(int column)
{
    if (kUnsortedTransColumns.contains(column))
        return;
    manager()->updateTransSort(m_viewId, column, int(m_transTable->horizontalHeader()->sortIndicatorOrder()));
}

void CGridorderview::OmsClickedProcess(const QModelIndex& index)
{
    emit clickedSignal(m_orderModel->index(index.row(), 1).data().toString());
    // The old fill selection is cleared first, so that fills of a previously clicked order do not
    // stay marked. Selecting rows by program emits no clicked signal, so this slot and
    // TranClickedProcess do not set each other off.
    m_transTable->clearSelection();
    const QString orderNo = orderNoAt(index.row());
    for (int row = 0; row < m_transModel->rowCount(); ++row)
        if (m_transModel->index(row, 8).data().toString() == orderNo)
            m_transTable->selectRow(row);
}

void CGridorderview::TranClickedProcess(const QModelIndex& index)
{
    emit clickedSignal(m_transModel->index(index.row(), 1).data().toString());
    m_orderTable->clearSelection();
    // The link back runs through the order number in column 8 of the fill; only orders present in
    // the model can be found.
    const QString orderNo = m_transModel->index(index.row(), 8).data().toString();
    for (int row = 0; row < m_orderModel->rowCount(); ++row)
        if (orderNoAt(row) == orderNo)
            m_orderTable->selectRow(row);
}

QString CGridorderview::orderNoAt(int row) const
{
    return m_orderModel->orderNoAt(row);
}

void CGridorderview::omsDoubleClickedProcess(const QModelIndex& index)
{
    // Only the quantity and price cells start a change.
    if (index.column() != 4 && index.column() != 5)
        return;
    UIShowStruct::STGridOrderData record;
    if (!m_orderModel->getRowData(index.row(), record))
        return;
    // The same two conditions decide whether the delegate draws the change button, so a double
    // click offers a change just where the button does. Keep both places in step.
    if (record.modifyDisabled || !record.priceStepAllowed || record.orderNo.isEmpty())
        return;
    manager()->gridOrderControl(Change, {record.orderNo}, true);
}

// ------------------------------------------------------------ operations

bool CGridorderview::tradeConnectedOrTip() const
{
    if (isTradeConnected())
        return true;
    // Callers return on false without a message of their own, because the tip is given here.
    UiMsgNotifyManage::instance()->notify(kTipNotice, tr("Trade server is not  connected"), QVariant());
    return false;
}

void CGridorderview::onOrderProcess(uint type, const int& row)
{
    if (!tradeConnectedOrTip())
        return;
    const QString orderNo = orderNoAt(row);
    // A row the grid has not received yet has no order to act on.
    if (orderNo.isEmpty())
        return;
    // The type is the number the delegate emitted, passed on unconverted, so the delegate's codes
    // and the operation codes of this class must agree.
    manager()->gridOrderControl(int(type), {orderNo}, true);
}

void CGridorderview::onchangeOrderSlot(uint type, const int& row)
{
    if (!tradeConnectedOrTip())
        return;
    const QString orderNo = orderNoAt(row);
    if (orderNo.isEmpty())
        return;
    // Differs from onOrderProcess only in the last argument, which is false here as it is for the
    // context menu.
    manager()->gridOrderControl(int(type), {orderNo}, false);
}

void CGridorderview::onChangeCursorShape(const QCursor& cursor)
{
    setCursor(cursor);
}

QList<UIShowStruct::STGridOrderData> CGridorderview::selectedLoadedRows() const
{
    QList<UIShowStruct::STGridOrderData> rows;
    const QModelIndexList selected = m_orderTable->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected) {
        // The selection lists every selected cell. Keeping column 0 alone gives one record for
        // each row: three full rows of 18 columns are 54 indexes but three orders.
        if (index.column() != 0)
            continue;
        UIShowStruct::STGridOrderData record;
        // Rows without data or order number are left out, so callers can use the order number of
        // each record unchecked.
        if (m_orderModel->getRowData(index.row(), record) && !record.orderNo.isEmpty())
            rows << record;
    }
    return rows;
}

QList<OrderOperMenu::OperType> CGridorderview::getSelectedOperTypes() const
{
    QList<OrderOperMenu::OperType> types;
    auto add = [&types](OrderOperMenu::OperType t) {
        if (!types.contains(t))
            types << t;
    };
    // An operation is offered as soon as one selected order allows it. With one order that can be
    // cancelled and another that can only be inactivated, the menu shows both entries, and
    // onOrderOperMenuTriggered later picks the orders that fit the choice.
    for (const UIShowStruct::STGridOrderData& r : selectedLoadedRows()) {
        if (!r.cancelDisabled)
            add(OrderOperMenu::Cancel);
        if (!r.activeDisabled)
            add(OrderOperMenu::Active);
        if (!r.inactiveDisabled)
            add(OrderOperMenu::Inactive);
    }
    return types;
}

bool CGridorderview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_orderTable->viewport()) {
        // The Operation cell's delegate sets the cursor only while the
        // pointer moves over a loaded Operation cell: anywhere else, and when
        // the pointer leaves the table, the arrow comes back.
        if (event->type() == QEvent::Leave) {
            setCursor(Qt::ArrowCursor);
        } else if (event->type() == QEvent::MouseMove) {
            const QModelIndex index = m_orderTable->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // Outside the rows the index is invalid and its column is -1, so the first test
            // already decides and no row -1 is looked up.
            if (index.column() != 7 || orderNoAt(index.row()).isEmpty())
                setCursor(Qt::ArrowCursor);
        }
    }
    // Leave and mouse move events go on from here to the normal handling; the cursor code above
    // only listens.
    if (event->type() != QEvent::ContextMenu || (watched != m_orderTable && watched != m_orderTable->viewport()))
        return QWidget::eventFilter(watched, event);
    const QList<OrderOperMenu::OperType> types = getSelectedOperTypes();
    if (!types.isEmpty()) {
        auto* menu = new OrderOperMenu(types, this);
        connect(menu, &OrderOperMenu::OrderOperMenuSignal, this, &CGridorderview::onOrderOperMenuTriggered);
        menu->exec(QCursor::pos());
    }
    // The context menu event is consumed even when no menu was shown, so nothing else reacts to
    // it.
    return true;
}

void CGridorderview::onOrderOperMenuTriggered(OrderOperMenu::OperType type)
{
    if (!tradeConnectedOrTip())
        return;
    int operation = 0;
    int notice = 0;
    QString question;
    switch (type) {
    case OrderOperMenu::Cancel:
        operation = Cancel;
        notice = kCancelNotice;
        question = tr("Cancel selected orders?");
        break;
    case OrderOperMenu::Active:
        operation = Active;
        notice = kActiveNotice;
        question = tr("Active selected orders?");
        break;
    case OrderOperMenu::Inactive:
        operation = Inactive;
        notice = kInactiveNotice;
        question = tr("Inactive selected orders?");
        break;
    default:
        return;
    }
    // The rows asked about are taken now: the pages that arrive while the
    // question is open rewrite rows and may re-sort them.
    QStringList numbers;
    for (const UIShowStruct::STGridOrderData& r : selectedLoadedRows()) {
        // The menu offers what at least one order allows, so each order is tested again for the
        // chosen operation and the others are left out.
        const bool allowed = (type == OrderOperMenu::Cancel && !r.cancelDisabled)
                             || (type == OrderOperMenu::Active && !r.activeDisabled)
                             || (type == OrderOperMenu::Inactive && !r.inactiveDisabled);
        if (allowed && !numbers.contains(r.orderNo))
            numbers << r.orderNo;
    }
    if (numbers.isEmpty()) {
        LOG_INFO("ui", QStringLiteral("[CGridorderview] no selected order allows operation %1").arg(operation));
        return;
    }
    // Without a notifier, or when the user declines, nothing is sent. The question comes last, so
    // it is asked only when there is an order to act on.
    if (!m_notifier || !m_notifier->notify(notice, question, QVariant()))
        return;
    manager()->gridOrderControl(operation, numbers, false);
}

void CGridorderview::cancelAllWithQuestion()
{
    if (!tradeConnectedOrTip())
        return;
    if (!m_notifier || !m_notifier->notify(kCancelAllNotice, tr("Cancel all order?"), QVariant()))
        return;
    // No order numbers are passed, only the view id, so the selection in the table plays no part.
    manager()->allGridOrderControl(m_viewId, Cancel);
}

void CGridorderview::onSetAllCancelOrder()
{
    cancelAllWithQuestion();
}

void CGridorderview::onHotkeyTrigger(int hotkey)
{
    if (!isVisible())
        return;
    if (hotkey == 13) {
        cancelAllWithQuestion();
    } else if (hotkey == 14) {
        // An empty grid returns before the connection is checked, so no tip appears when there is
        // nothing to cancel. Unlike 13, this command is sent without a question from this view.
        if (m_orderModel->rowCount() <= 0 || !tradeConnectedOrTip())
            return;
        manager()->allGridOrderControl(m_viewId, CancelNewest);
    }
}
