#pragma once
// The paged order and trade grids of the order views: each view's rows kept
// filtered and sorted in an order-statistic structure, so a push costs
// logarithmic time per view and a page is a copy of its rows. Lives on the
// order data centre's thread as its child; answers on the grid hub.
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

#include "GridOrderCore.h"
#include "OrderConversion.h"
#include "OrderStatRows.h"

class GridOrderDataModel : public QObject
{
    Q_OBJECT
public:
    using TableAccess = std::function<const ThatDayTable&()>;
    GridOrderDataModel(TableAccess orders, TableAccess trades, QObject* parent = nullptr);

    void updateGridOrderData(const QVariant& data);
    void updateGridTransData(const QVariant& data);
    QList<UIShowStruct::STGridOrderData> getGridOrderList(QString viewId) const;
    bool getLatestGridOrder(QString viewId, UIShowStruct::STGridOrderData& row) const;
    QList<UIShowStruct::STGridTransData> getGridTransList(QString viewId) const;

    // Late formatting of a row whose security was unknown when it was built;
    // shared with the reference model of the tests.
    static bool formatOrderRow(UIShowStruct::STGridOrderData& row);
    static bool formatTransRow(UIShowStruct::STGridTransData& row);

public slots:
    void updateOmsOrderSortSlot(QString viewId, int column, int sort);
    void queryOmsOrderDataSlot(QString viewId, int fristRow, int lastRow);
    void updateOrderFilteringSlot(QString viewId, QVariant varfilteringList);
    void deleteOrderDataSlot(QString viewId);
    void updateTransSortSlot(QString viewId, int column, int sort);
    void queryTransDataSlot(QString viewId, int fristRow, int lastRow);
    void deleteTransDataSlot(QString viewId);

private:
    COrderConversion orderConversion;
    TableAccess m_orders;
    TableAccess m_trades;
    gridorder::ViewFilters m_filters;
    gridorder::GridCore<gridorder::OrderRowTraits, gridorder::OrderStatRows> m_orderGrid;
    gridorder::GridCore<gridorder::TransRowTraits, gridorder::OrderStatRows> m_transGrid;
};
