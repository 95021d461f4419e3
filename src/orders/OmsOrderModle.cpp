/*
 * Stores every order record it is given and lists the numbers that pass the filter. updateOrders
 * takes an answer, changes the list and sorts it once at the end, while the overrides supply cell
 * text, sort fields and two extra filter conditions. m_shownSet and m_shown must name the same
 * orders whenever it returns.
 */
#include "OmsOrderModle.h"

COmsOrderModle::COmsOrderModle(const QStringList& headers, QObject* parent)
    : HistoryListModel(headers, 11, true, parent)
{
}

void COmsOrderModle::updateOrders(const QList<UIShowStruct::STOrderData>& orders)
{
    // Hidden numbers are collected and dropped in one pass: the answer
    // ends in a reset, so no per-row notice is needed on the way.
    QSet<QString> dropped;
    for (const UIShowStruct::STOrderData& order : orders) {
        const QString number = order.orderNo;
        store(number, order);
        const bool shown = m_shownSet.contains(number);
        if (isFilteredOut(order)) {
            if (shown) {
                m_shownSet.remove(number);
                dropped.insert(number);
            }
        } else if (!shown) {
            m_shownSet.insert(number);
            // One answer may hide a number with one record and show it again with a later one. It
            // is then still in m_shown, so taking it out of dropped is enough; appending would
            // list it twice.
            if (!dropped.remove(number))
                m_shown.append(number);
        }
    }
    if (!dropped.isEmpty())
        m_shown.removeIf([&dropped](const QString& n) { return dropped.contains(n); });
    resort();
}

UIShowStruct::STOrderData COmsOrderModle::getOrder(const QString& orderNo) const
{
    const Entry* e = entry(orderNo);
    return e ? e->record : UIShowStruct::STOrderData();
}

// Columns without a case, such as 2 or 13, give None.
orderlist::SortField COmsOrderModle::sortField(int column) const
{
    using F = orderlist::SortField;
    switch (column) {
    case 0: return F::OrderNo;
    case 1: return F::Symbol;
    case 4: return F::Quantity;
    case 5: return F::Price;
    case 8: return F::AvgPrice;
    case 9: return F::FilledQty;
    case 10: return F::Exchange;
    case 11: return F::CreatedTime;
    case 12: return F::UpdatedTime;
    case 14: return F::ExpiryDate;
    case 15: return F::Runner;
    default: return F::None;
    }
}

QString COmsOrderModle::cellText(const Entry& e, int column) const
{
    return orderColumnText(e.row, column);
}

bool COmsOrderModle::conditionFails(const UIShowStruct::STOrderData& r, const OrderFiltering& c) const
{
    switch (c.type) {
    case 4: return r.runner != c.text4;
    case 5: return r.spare1 != c.text5;
    default: return HistoryListModel::conditionFails(r, c);
    }
}
