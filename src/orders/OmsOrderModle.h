#pragma once
// The order list of the history view: every order the history answers
// brought since the last clear, filtered and sorted here (stably).
#include "HistoryListModel.h"

class COmsOrderModle : public HistoryListModel
{
    Q_OBJECT
public:
    // Starts sorted by "Created Time" (11), newest first.
    explicit COmsOrderModle(const QStringList& headers, QObject* parent = nullptr);

    // One answer: each order stored under its number (a later record of a
    // number wins), shown or hidden by the filter, then the list sorted.
    void updateOrders(const QList<UIShowStruct::STOrderData>& orders);
    // The stored order, or an empty record.
    UIShowStruct::STOrderData getOrder(const QString& orderNo) const;
    // The shown order numbers in display order (the export walks it).
    QStringList getOrderList() const { return m_shown; }

protected:
    orderlist::SortField sortField(int column) const override;
    QString cellText(const Entry& entry, int column) const override;
    bool givesText(int role) const override { return role == Qt::DisplayRole || role == Qt::EditRole; }
    bool conditionFails(const UIShowStruct::STOrderData& record, const OrderFiltering& condition) const override;
};
