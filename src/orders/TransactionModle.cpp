/*
 * Merges the fills of history answers into the entries inherited from HistoryListModel and decides
 * which trade numbers are listed. updateTrans() stores each fill, keeps m_shown and m_shownSet in
 * step and then sorts once; the overrides below supply the sort field, the cell text and the
 * filter rule for fills.
 */
#include "TransactionModle.h"

#include "OrderConversion.h"

CTransactionModle::CTransactionModle(const QStringList& headers, QObject* parent)
    : HistoryListModel(headers, 7, false, parent)
{
}

void CTransactionModle::updateTrans(const QList<UIShowStruct::STOrderData>& fills)
{
    // Rebuilding the whole shown list for each new fill (as a literal
    // reading would) is quadratic in the answer; the filter only depends
    // on the fill itself, so appending the new number is the same list.
    QSet<QString> dropped;
    for (const UIShowStruct::STOrderData& fill : fills) {
        const QString number = fill.tradeNo;
        // Read before store(), after which a new number could no longer be told from a repeated
        // one.
        const bool known = m_entries.contains(number);
        store(number, fill);
        const bool hidden = isFilteredOut(fill);
        if (!known) {
            if (!hidden) {
                m_shown.append(number);
                m_shownSet.insert(number);
            }
        } else if (hidden && m_shownSet.remove(number)) {
            // remove() is true only for a number that was listed. The set loses it at once, while
            // m_shown is cleaned in one pass after the loop.
            dropped.insert(number);
        }
    }
    if (!dropped.isEmpty())
        m_shown.removeIf([&dropped](const QString& n) { return dropped.contains(n); });
    resort();
}

void CTransactionModle::retranslateRows()
{
    const int language = userLanguage();
    // The cells read the name from the entry's display row, so the records need the new names
    // before the base class refreshes its rows.
    for (Entry& e : m_entries)
        e.record.symbolName = getSecurityNameBySymbol(e.record.symbol, language);
    HistoryListModel::retranslateRows();
}

orderlist::SortField CTransactionModle::sortField(int column) const
{
    using F = orderlist::SortField;
    switch (column) {
    case 0: return F::TradeNo;
    case 1: return F::Symbol;
    case 4: return F::FilledQty;
    case 5: return F::AvgPrice;
    case 7: return F::CreatedTime;
    case 8: return F::OrderNo;
    // Symbol name, direction and status (2, 3 and 6) end here and have no sort field.
    default: return F::None;
    }
}

QString CTransactionModle::cellText(const Entry& e, int column) const
{
    const STOrderDisplayRow& r = e.row;
    switch (column) {
    case 0: return e.record.tradeNo;
    case 1: return r.symbol;
    case 2: return r.symbolName;
    case 3: return r.directionText;
    case 4: return r.filledQtyText;
    case 5: return r.avgPriceText;
    case 6: return r.statusText;
    case 7: return r.createdTimeText;
    case 8: return e.record.orderNo;
    default: return QString();
    }
}

bool CTransactionModle::conditionFails(const UIShowStruct::STOrderData& r, const OrderFiltering& c) const
{
    switch (c.type) {
    case 1: return orderlist::historyConditionHides(c, r, false);
    case 4:
    case 5: return false; // fills carry no runner or remark to match
    default: return HistoryListModel::conditionFails(r, c);
    }
}
