/*
 * Runs the two history tabs, orders and fills, of one account. Pressing the date bar's button
 * sends a request to the order manager with the tab's model as observer; the answer replaces the
 * model's records, which are then filtered and sorted for the table. The base widget holds the
 * date bar, the table and the current request, while the derived widgets create the model and
 * supply send, forget and titles. A derived constructor has to call setUp, because account
 * changes, queries and retranslation all work through m_model.
 */
#include "HisOrderWidget.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "CommonTableView.h"
#include "HisOrdersFilterWidget.h"
#include "OrderConversion.h"
#include "OrderDialogSupport.h"
#include "SessionInfo.h"
#include "WindowId.h"

namespace {

constexpr Qt::Alignment kRightAligned = Qt::AlignRight | Qt::AlignVCenter;

// The shared colour rule paints columns 3 (direction) and 6 (status); these
// models keep those texts elsewhere.
int mapColour(int column, int directionColumn, int statusColumn)
{
    if (column == directionColumn)
        return 3;
    if (column == statusColumn)
        return 6;
    // Neither 3 nor 6, so a column that merely has one of those numbers here, such as Filled Qty
    // (6 for orders, 3 for fills), is not coloured as status or direction.
    return -1;
}

} // namespace

// ------------------------------------------------------------ CHisOrderModel

CHisOrderModel::CHisOrderModel(const QStringList& headers, QObject* parent) : HistoryListModel(headers, 10, false, parent)
{
    // The base is told not to sort stably, and std::sort may leave equal rows in any order; the
    // order number settles ties such as two orders created in the same second.
    setTieBreakByKey(true);
}

// Takes an answer as the whole new content, not as an addition. An order number that occurs twice
// in it keeps its last record, and an empty answer leaves an empty list.
void CHisOrderModel::onUpdateHisOrderData(const QList<UIShowStruct::STOrderData>& orders)
{
    m_entries.clear();
    for (const UIShowStruct::STOrderData& order : orders)
        store(order.orderNo, order);
    // store only fills the map, so the shown list is rebuilt from it before sorting; the reset
    // inside resort makes the views read again.
    refilter();
    resort();
}

// The name and the order type are texts held in the record itself. They are renewed first, because
// the base then builds the display rows from the records.
void CHisOrderModel::retranslateRows()
{
    const int language = userLanguage();
    for (Entry& e : m_entries) {
        e.record.symbolName = getSecurityNameBySymbol(e.record.symbol, language);
        COrderConversion::setOrderTypeText(e.record, e.record);
    }
    HistoryListModel::retranslateRows();
}

// The columns that give None (2, 3, 9, 12, 14, 15) are the ones CHisOrderWidget passes to setUp as
// unsorted; change both together.
orderlist::SortField CHisOrderModel::sortField(int column) const
{
    using F = orderlist::SortField;
    switch (column) {
    case 0: return F::OrderNo;
    case 1: return F::Symbol;
    case 4: return F::Quantity;
    case 5: return F::Price;
    case 6: return F::FilledQty;
    case 7: return F::AvgPrice;
    case 8: return F::Exchange;
    case 10: return F::CreatedTime;
    case 11: return F::UpdatedTime;
    case 13: return F::ExpiryDate;
    default: return F::None;
    }
}

QString CHisOrderModel::cellText(const Entry& e, int column) const
{
    // Maps this list's columns to the numbers orderColumnText takes: Filled Qty is 6 here and 9
    // there, Status is 9 here and 6 there. A new title needs an entry here, or its cells stay
    // empty.
    static const int kGridColumn[] = {0, 1, 2, 3, 4, 5, 9, 8, 10, 6, 11, 12, 13, 14, 16, 17};
    if (column < 0 || column >= int(std::size(kGridColumn)))
        return QString();
    return orderColumnText(e.row, kGridColumn[column]);
}

int CHisOrderModel::colourColumn(int column) const
{
    return mapColour(column, 3, 9);
}

// ------------------------------------------------------------ CHisTransOrderModel

CHisTransOrderModel::CHisTransOrderModel(const QStringList& headers, QObject* parent)
    : HistoryListModel(headers, 6, false, parent)
{
    setTieBreakByKey(true);
}

void CHisTransOrderModel::onUpdateHisTransData(const QList<UIShowStruct::STOrderData>& fills)
{
    m_entries.clear();
    // Keyed by trade number, so several fills of one order stay separate rows instead of
    // overwriting each other.
    for (const UIShowStruct::STOrderData& fill : fills)
        store(fill.tradeNo, fill);
    refilter();
    resort();
}

void CHisTransOrderModel::retranslateRows()
{
    const int language = userLanguage();
    for (Entry& e : m_entries)
        e.record.symbolName = getSecurityNameBySymbol(e.record.symbol, language);
    HistoryListModel::retranslateRows();
}

orderlist::SortField CHisTransOrderModel::sortField(int column) const
{
    using F = orderlist::SortField;
    switch (column) {
    case 0: return F::Symbol;
    case 3: return F::FilledQty;
    case 4: return F::AvgPrice;
    case 6: return F::CreatedTime;
    case 7: return F::TradeNo;
    case 8: return F::OrderNo;
    default: return F::None;
    }
}

QString CHisTransOrderModel::cellText(const Entry& e, int column) const
{
    const STOrderDisplayRow& r = e.row;
    switch (column) {
    case 0: return r.symbol;
    case 1: return r.symbolName;
    case 2: return r.directionText;
    case 3: return r.filledQtyText;
    case 4: return r.avgPriceText;
    case 5: return r.statusText;
    case 6: return r.createdTimeText;
    case 7: return e.record.tradeNo;
    case 8: return e.record.orderNo;
    default: return QString();
    }
}

int CHisTransOrderModel::colourColumn(int column) const
{
    return mapColour(column, 2, 5);
}

// ------------------------------------------------------------ CHisListWidgetBase

CHisListWidgetBase::CHisListWidgetBase(const QString& tableKey, int symbolColumn, QWidget* parent, QDate today)
    : QWidget(parent), m_tableKey(tableKey), m_symbolColumn(symbolColumn)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 9, 0, 9);
    m_filter = new CHisOrdersFilterWidget(this, today);
    layout->addWidget(m_filter);
    m_table = new CCommonTableView(this);
    layout->addWidget(m_table);
    connect(m_filter, &CHisOrdersFilterWidget::queryButtonClickedSignal, this,
            &CHisListWidgetBase::onQueryHisOrderSlot);
    connect(m_table, &QAbstractItemView::clicked, this, &CHisListWidgetBase::clickedSlot);
}

CHisListWidgetBase::~CHisListWidgetBase() = default;

// Binds the model to the table. sortColumn has to be the one given to the model's constructor (10
// for orders, 6 for fills), and descending is the model's initial order; otherwise the header's
// arrow would disagree with the rows.
void CHisListWidgetBase::setUp(HistoryListModel* model, int sortColumn, const QList<int>& unsortedColumns)
{
    m_model = model;
    m_table->horizontalHeader()->setSortIndicator(sortColumn, Qt::DescendingOrder);
    m_table->setSortingEnabled(true);
    m_table->setSortIndicatorColumns(unsortedColumns, false);
    m_table->setModel(model);
    m_table->setTableKey(m_tableKey);
    m_table->setActivateMode(CCommonTableView::ClickOnMove);
}

void CHisListWidgetBase::setAccount(const QString& account)
{
    m_account = account;
    // A query still out for the previous account must not fill the list.
    dropRegistration();
    m_model->clear();
}

void CHisListWidgetBase::dropRegistration()
{
    if (m_request.reqId != 0)
        forget(m_request.reqId);
    // Zero means nothing is registered, so a later call, such as the destructor's after
    // setAccount, does not remove the same id twice.
    m_request.reqId = 0;
}

void CHisListWidgetBase::onQueryHisOrderSlot(QString beginTime, QString endTime)
{
    if (m_account.isEmpty())
        return;
    m_model->clear();
    // One registration at a time, each under its own id: the answer to a
    // previous query (another range or account) reaches no one.
    dropRegistration();
    // Taken after dropRegistration, which still needs the old id. The new one stays in m_request
    // for its own removal later.
    m_request.reqId = nextWindowId();
    STLoginInfo login;
    if (CSessionInfo::instance()->getLoginInfo(login))
        m_request.clientId = login.clientId;
    m_request.account = m_account;
    m_request.beginTime = beginTime;
    m_request.endTime = endTime;
    send(m_request);
}

void CHisListWidgetBase::clickedSlot(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Whichever cell was clicked, the signal carries the text of that row's symbol column: 1 for
    // orders, 0 for fills.
    emit clickedSignal(index.siblingAtColumn(m_symbolColumn).data().toString());
}

void CHisListWidgetBase::getViewParam(QJsonObject& json) const
{
    m_table->saveHeaderState(json, m_tableKey);
}

void CHisListWidgetBase::setViewParam(const QJsonObject& json)
{
    m_table->restoreHeaderState(json, m_tableKey);
}

void CHisListWidgetBase::retranslate()
{
    m_model->setHeaders(titles());
    m_model->retranslateRows();
    m_filter->retranslate();
}

// ------------------------------------------------------------ CHisOrderWidget

CHisOrderWidget::CHisOrderWidget(QWidget* parent, QDate today)
    : CHisListWidgetBase(QStringLiteral("HisOrder"), 1, parent, today)
{
    m_orders = new CHisOrderModel(headerTitles(), this);
    for (int column : {4, 5, 6, 7})
        m_orders->setColumnAlignment(column, kRightAligned);
    setUp(m_orders, 10, {3, 14, 15, 9, 2, 12});
}

CHisOrderWidget::~CHisOrderWidget()
{
    // Cannot wait for the base destructor, where forget is pure virtual and this override is out
    // of reach. The model is a child of this widget and is deleted after this body, so its
    // registration ends while it still exists.
    dropRegistration();
}

QStringList CHisOrderWidget::headerTitles()
{
    // Positions matter: sortField, cellText, colourColumn, the right-aligned columns and the
    // unsorted list all go by the index of these titles.
    return {tr("OrderNo"),      tr("Symbol"),      tr("Symbol Name"), tr("Direction"),   tr("Qty"),
            tr("Price"),        tr("Filled Qty"),  tr("Filled Price"), tr("Exchange"),   tr("Status"),
            tr("Created Time"), tr("Update Time"), tr("Duration"),    tr("Expiry Date"), tr("OrderType"),
            tr("Message")};
}

void CHisOrderWidget::send(const STQueryHisOrderRequest& request)
{
    orderdialogs::orders()->queryHisOrder(request, m_orders);
}

void CHisOrderWidget::forget(int reqId)
{
    orderdialogs::orders()->removeHisDataObserver(reqId);
}

// ------------------------------------------------------------ CHisTransWidget

CHisTransWidget::CHisTransWidget(QWidget* parent, QDate today)
    : CHisListWidgetBase(QStringLiteral("HisTrans"), 0, parent, today)
{
    m_fills = new CHisTransOrderModel(headerTitles(), this);
    for (int column : {3, 4})
        m_fills->setColumnAlignment(column, kRightAligned);
    setUp(m_fills, 6, {2, 1, 5});
}

CHisTransWidget::~CHisTransWidget()
{
    dropRegistration();
}

QStringList CHisTransWidget::headerTitles()
{
    return {tr("Symbol"), tr("Symbol Name"), tr("Direction"), tr("Filled Qty"), tr("Filled Price"),
            tr("Status"), tr("Create Time"), tr("TransNo"),   tr("OrderNo")};
}

void CHisTransWidget::send(const STQueryHisOrderRequest& request)
{
    orderdialogs::orders()->queryHisTrans(request, m_fills);
}

void CHisTransWidget::forget(int reqId)
{
    // Fills are registered through queryHisTrans, so they need this removal and not the one the
    // order tab uses.
    orderdialogs::orders()->removeHisTransObserver(reqId);
}
