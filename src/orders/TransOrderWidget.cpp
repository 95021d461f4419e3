/*
 * Shows the fills of one account in a table whose sorting and filtering are asked of the order
 * data manager under this widget's view id. setAccount() and a header click only send requests;
 * rows and the row count come back through the callback methods and go straight into the model.
 * The callback is registered on show and removed on hide and in the destructor.
 */
#include "TransOrderWidget.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "CommonTableView.h"
#include "Gridorderview.h"
#include "OrderDialogSupport.h"
#include "TransOrderModel.h"
#include "WindowId.h"

namespace {

constexpr Qt::Alignment kRightAligned = Qt::AlignRight | Qt::AlignVCenter;
// Columns whose header click sends no sort request.
const QList<int> kUnsortedColumns = {3, 2, 6};

CUIOrderDataManage* manager()
{
    return orderdialogs::orders();
}

} // namespace

TransOrderWidget::TransOrderWidget(QWidget* parent) : QWidget(parent)
{
    m_model = new CTransOrderModel(titles(), this);
    for (int column : {4, 5})
        m_model->setColumnAlignment(column, kRightAligned);
    m_table = new CCommonTableView(this);
    m_table->setObjectName(QStringLiteral("transOrderTable"));
    // Agrees with the sort request at the end of this constructor, so the arrow in the header
    // tells the truth from the first page on.
    m_table->horizontalHeader()->setSortIndicator(7, Qt::DescendingOrder);
    m_table->setSortingEnabled(true);
    m_table->setModel(m_model);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setActivateMode(CCommonTableView::ClickOnMove);
    m_table->setSortIndicatorColumns(kUnsortedColumns, false);
    m_table->setTableKey(QStringLiteral("Trans"));
    connect(m_table, &QAbstractItemView::clicked, this, &TransOrderWidget::onTableClicked);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TransOrderWidget::onHeaderClickedSlot);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);

    // The sort, filter and callback calls all pass this id, so it has to be set before the first
    // of them and stay the same until the destructor.
    m_viewId = QStringLiteral("Trans%1").arg(nextWindowId());
    // Newest first: "Completed Time" descending.
    manager()->updateTransSort(m_viewId, 7, 1);
}

TransOrderWidget::~TransOrderWidget()
{
    CUIOrderDataManage* m = manager();
    // The callback goes before the data, so that deleting the view's list cannot reach a widget
    // that is being destroyed.
    m->removeGridTransCallback(m_viewId);
    m->deleteTransData(m_viewId);
}

QStringList TransOrderWidget::titles()
{
    return {tr("TransactionNo"), tr("Symbol"), tr("SymbolName"),     tr("Direction"), tr("Filled Qty"),
            tr("Filled Price"),  tr("Status"), tr("Completed Time"), tr("OrderNo")};
}

void TransOrderWidget::setAccount(const QString& account)
{
    // Clearing comes before the request: the other way round it could wipe rows of the new account
    // if the answer came at once.
    m_model->clear();
    OrderFiltering condition;
    condition.type = 3;
    condition.text2 = account;
    manager()->updateOrderFiltering(m_viewId, QVariant::fromValue(QList<OrderFiltering>{condition}));
}

void TransOrderWidget::retranslate()
{
    m_model->setHeaders(titles());
}

void TransOrderWidget::getViewParam(QJsonObject& json) const
{
    m_table->saveHeaderState(json, QStringLiteral("OrderMatch"));
}

void TransOrderWidget::setViewParam(const QJsonObject& json)
{
    m_table->restoreHeaderState(json, QStringLiteral("OrderMatch"));
}

void TransOrderWidget::updateOrderData(const QMap<int, UIShowStruct::STGridOrderData>&) {}
void TransOrderWidget::updateOrderTotalRow(int) {}
void TransOrderWidget::getOrderQueryRange(int&, int&) {}

void TransOrderWidget::updateTransData(const QMap<int, UIShowStruct::STGridTransData>& rows)
{
    m_model->updateRows(rows);
}

void TransOrderWidget::updateTransTotalRow(int totalRow)
{
    m_model->setRowCount(totalRow);
}

void TransOrderWidget::getTransQueryRange(int& firstRow, int& lastRow)
{
    // The range is worked out from the first visible row, the table height and the default row
    // height, so rows of another height would make it wrong.
    CGridorderview::queryRange(m_table->firstVisibleRow(), m_table->height(),
                               m_table->verticalHeader()->defaultSectionSize(), firstRow, lastRow);
}

void TransOrderWidget::onTableClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Column 1 holds the symbol, so a click on any cell of the row reports the same text.
    emit clickedSignal(index.siblingAtColumn(1).data().toString());
}

void TransOrderWidget::onHeaderClickedSlot(int column)
{
    if (kUnsortedColumns.contains(column))
        return;
    // Qt turns the indicator before it emits sectionClicked, so this reads the new direction: 1
    // for descending, 0 for ascending, as in the constructor's request.
    const int order = m_table->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder ? 1 : 0;
    manager()->updateTransSort(m_viewId, column, order);
}

void TransOrderWidget::showEvent(QShowEvent* event)
{
    manager()->addGridTransCallback(m_viewId, this);
    QWidget::showEvent(event);
}

void TransOrderWidget::hideEvent(QHideEvent* event)
{
    manager()->removeGridTransCallback(m_viewId);
    QWidget::hideEvent(event);
}
