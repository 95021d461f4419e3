#pragma once
// The fill list of the history view: every fill the history answers
// brought since the last clear, by trade number, filtered like the order
// list and sorted here (unstably: equal fills may come in any order).
#include "HistoryListModel.h"

class CTransactionModle : public HistoryListModel
{
    Q_OBJECT
public:
    // Starts sorted by "Completed Time" (7), newest first.
    explicit CTransactionModle(const QStringList& headers, QObject* parent = nullptr);

    // One answer. A new trade number is shown unless hidden; a repeated
    // one replaces the stored fill and may leave the list, but a fill that
    // was hidden stays hidden until the filter is applied again.
    void updateTrans(const QList<UIShowStruct::STOrderData>& fills);
    // The symbol names follow the language (with the status texts).
    void retranslateRows() override;

protected:
    orderlist::SortField sortField(int column) const override;
    QString cellText(const Entry& entry, int column) const override;
    bool givesText(int role) const override { return role == Qt::DisplayRole; }
    bool conditionFails(const UIShowStruct::STOrderData& record, const OrderFiltering& condition) const override;
};
