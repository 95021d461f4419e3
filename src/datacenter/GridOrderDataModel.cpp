/*
 * Keeps an order grid and a trade grid per view, both fed with the same record type, and answers
 * sort, filter and page requests. A pushed record or list goes through the update methods into the
 * grids, which convert, filter and place the rows. A page query builds the view from the cached
 * table if it has no rows yet, then sends the total and the rows out on COrderDataModelControl.
 * Both grids read one shared filter store, so a change of conditions rebuilds the view in both. No
 * lock is taken here, so calls must come on one thread.
 */
#include "GridOrderDataModel.h"

#include "LogThread.h"
#include "OrderDataModelControl.h"

// The lambdas read orderConversion and m_filters at the time of each call. A filter change
// therefore acts on the next record or build, while rows already placed stay until their view is
// built again.
GridOrderDataModel::GridOrderDataModel(TableAccess orders, TableAccess trades, QObject* parent)
    : QObject(parent)
    , m_orders(std::move(orders))
    , m_trades(std::move(trades))
    , m_orderGrid([this](const UIShowStruct::STOrderData& r) { return orderConversion.toGridOrderData(r); },
                  [this](const UIShowStruct::STOrderData& r, const QString& v) { return m_filters.orderHidden(r, v); },
                  &GridOrderDataModel::formatOrderRow)
    , m_transGrid([this](const UIShowStruct::STOrderData& r) { return orderConversion.toGridTransData(r); },
                  [this](const UIShowStruct::STOrderData& r, const QString& v) { return m_filters.transHidden(r, v); },
                  &GridOrderDataModel::formatTransRow)
{
}

// Called by the grid's page() for rows whose securityInfoReady is still false. The row is changed
// in place, and true tells page() to hand its rank to replaceAt, because priceText and
// avgPriceText are sort keys and the row may now belong elsewhere.
bool GridOrderDataModel::formatOrderRow(UIShowStruct::STGridOrderData& row)
{
    const auto before = std::make_tuple(row.symbolName, row.priceText, row.avgPriceText);
    row.symbolName = getSecurityNameBySymbol(row.symbol, userLanguage());
    row.priceText = orderPriceText(row.symbol, row.price, row.avgPrice);
    row.avgPriceText = formatPriceBySymbol(row.symbol, row.avgPrice, 2);
    // Not part of the comparison below. While it stays false, each page that shows the row formats
    // it again.
    row.securityInfoReady = COrderConversion::isSecurityInfoReady(row.symbol);
    return before != std::make_tuple(row.symbolName, row.priceText, row.avgPriceText);
}

// Same contract as formatOrderRow, without an average price: priceText is the sort key that can
// move a trade row.
bool GridOrderDataModel::formatTransRow(UIShowStruct::STGridTransData& row)
{
    const auto before = std::make_tuple(row.symbolName, row.priceText);
    row.symbolName = getSecurityNameBySymbol(row.symbol, userLanguage());
    // A fill's price in the symbol's format, as the row was first written.
    row.priceText = formatPriceBySymbol(row.symbol, row.price, 0);
    row.securityInfoReady = COrderConversion::isSecurityInfoReady(row.symbol);
    return before != std::make_tuple(row.symbolName, row.priceText);
}

// The variant's type picks the path: one record is inserted, replaced or removed by its id, while
// a list rebuilds the views, so a row missing from the list disappears. Both paths walk the views
// that have a stored sort setting. A variant of another type is ignored.
void GridOrderDataModel::updateGridOrderData(const QVariant& data)
{
    if (data.metaType() == QMetaType::fromType<UIShowStruct::STOrderData>())
        m_orderGrid.updateOne(data.value<UIShowStruct::STOrderData>());
    else if (data.metaType() == QMetaType::fromType<QList<UIShowStruct::STOrderData>>())
        m_orderGrid.rebuildAll(data.value<QList<UIShowStruct::STOrderData>>());
}

void GridOrderDataModel::updateGridTransData(const QVariant& data)
{
    if (data.metaType() == QMetaType::fromType<UIShowStruct::STOrderData>())
        m_transGrid.updateOne(data.value<UIShowStruct::STOrderData>());
    else if (data.metaType() == QMetaType::fromType<QList<UIShowStruct::STOrderData>>())
        m_transGrid.rebuildAll(data.value<QList<UIShowStruct::STOrderData>>());
}

// A copy in display order. A view with no rows built gives an empty list, and asking does not
// build it.
QList<UIShowStruct::STGridOrderData> GridOrderDataModel::getGridOrderList(QString viewId) const
{
    return m_orderGrid.rowsOf(viewId);
}

QList<UIShowStruct::STGridTransData> GridOrderDataModel::getGridTransList(QString viewId) const
{
    return m_transGrid.rowsOf(viewId);
}

// Scans the view's rows whatever their sort, so hidden orders are not considered. On false, row is
// left untouched.
bool GridOrderDataModel::getLatestGridOrder(QString viewId, UIShowStruct::STGridOrderData& row) const
{
    const QList<UIShowStruct::STGridOrderData> rows = m_orderGrid.rowsOf(viewId);
    if (rows.isEmpty())
        return false;
    int best = 0;
    // Compared as text, and strictly, so the first of equal rows in display order wins: with texts
    // 10:00, 10:05, 10:05 best goes from 0 to 1 and stays there.
    for (int i = 1; i < rows.size(); ++i)
        if (rows[i].createdDateTimeText > rows[best].createdDateTimeText)
            best = i;
    row = rows[best];
    return true;
}

void GridOrderDataModel::updateOmsOrderSortSlot(QString viewId, int column, int sort)
{
    // A view sends its sort as it is built, before its first page: the
    // setting is kept and applied when its rows are built.
    if (!m_orderGrid.setSort(viewId, column, sort))
        LOG_DEBUG("center", QStringLiteral("[GridOrderDataModel] %1 has no oms order data").arg(viewId));
}

void GridOrderDataModel::updateTransSortSlot(QString viewId, int column, int sort)
{
    // As for orders: kept until the view's first build.
    if (!m_transGrid.setSort(viewId, column, sort))
        LOG_DEBUG("center", QStringLiteral("[GridOrderDataModel] %1 has no oms order data").arg(viewId));
}

namespace {

// Serves one page of a grid to the view: the total row count always, the rows
// when the page starts inside the grid.
template <class Grid>
void servePage(Grid& grid, const GridOrderDataModel::TableAccess& table, const QString& viewId, int fristRow,
               int lastRow,
               void (COrderDataModelControl::*totalSignal)(QString, int),
               void (COrderDataModelControl::*dataSignal)(QString, QVariant))
{
    // Must come before page(), which indexes the view map and would itself create an empty view
    // that later passes for a built one. The cached table is fetched only for this first build.
    if (!grid.hasView(viewId))
        grid.createView(viewId, table());
    int n = 0;
    QMap<int, typename Grid::Row> rows;
    // lastRow is exclusive and cut to the total. With 25 rows, 20 to 40 gives ranks 20 to 24, a
    // start of 25 succeeds with an empty map, and 26 fails. A negative start counts as 0.
    const bool ok = grid.page(viewId, fristRow, lastRow, n, rows);
    COrderDataModelControl* hub = COrderDataModelControl::instance();
    // Sent before the rows and also on failure, so a view that asks past the end still learns the
    // current total.
    emit(hub->*totalSignal)(viewId, n);
    if (ok)
        emit(hub->*dataSignal)(viewId, QVariant::fromValue(rows));
    else
        LOG_ERROR("center", QStringLiteral("[GridOrderDataModel] The order quantity is less than the starting value, "
                                           "viewId(%1) fristRow(%2) orderDataList(%3)")
                                .arg(viewId)
                                .arg(fristRow)
                                .arg(n));
}

} // namespace

void GridOrderDataModel::queryOmsOrderDataSlot(QString viewId, int fristRow, int lastRow)
{
    servePage(m_orderGrid, m_orders, viewId, fristRow, lastRow, &COrderDataModelControl::updateOrderTotalRowSignal,
              &COrderDataModelControl::outQueryOrderDataSignal);
}

void GridOrderDataModel::queryTransDataSlot(QString viewId, int fristRow, int lastRow)
{
    servePage(m_transGrid, m_trades, viewId, fristRow, lastRow, &COrderDataModelControl::updateTransTotalRowSignal,
              &COrderDataModelControl::outQueryTransDataSignal);
}

// The list's element type decides what is replaced: the account conditions or the hidden status
// groups. The other kind stays as it was, and an empty list clears its own kind for the view.
void GridOrderDataModel::updateOrderFilteringSlot(QString viewId, QVariant varfilteringList)
{
    if (varfilteringList.metaType() == QMetaType::fromType<QList<OrderFiltering>>()) {
        QMap<int, OrderFiltering> byType;
        // One condition per type, the last one winning: types 1, 2, 1 leave two entries, with the
        // third condition in place of the first.
        for (const OrderFiltering& f : varfilteringList.value<QList<OrderFiltering>>())
            byType.insert(f.type, f);
        m_filters.filtering.insert(viewId, byType);
    } else if (varfilteringList.metaType() == QMetaType::fromType<QList<OrderFilterType>>()) {
        QSet<int> groups;
        for (const OrderFilterType& t : varfilteringList.value<QList<OrderFilterType>>())
            groups.insert(t.value);
        m_filters.hiddenGroups.insert(viewId, groups);
    } else {
        return;
    }
    // Both grids are rebuilt because the account conditions hide orders and trades alike; status
    // groups act on orders only. The stored sort setting is applied again during the build.
    m_orderGrid.createView(viewId, m_orders());
    m_transGrid.createView(viewId, m_trades());
}

// Rows and sort setting go together, so a later query under the same id builds the view afresh
// from the cache with no sort column.
void GridOrderDataModel::deleteOrderDataSlot(QString viewId)
{
    m_orderGrid.removeView(viewId);
    m_filters.filtering.remove(viewId);
}

void GridOrderDataModel::deleteTransDataSlot(QString viewId)
{
    m_transGrid.removeView(viewId);
    m_filters.filtering.remove(viewId);
}
