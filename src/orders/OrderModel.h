#pragma once
// The model of today's order grid: the pages of ready-made order rows the
// order centre sends, by absolute row number. Sorting and filtering happen
// in the centre, so sort() is Qt's no-op.
#include "GridOrderRecords.h"
#include "PagedRowsModel.h"

class COrderModel : public PagedRowsModel<UIShowStruct::STGridOrderData, &UIShowStruct::STGridOrderData::orderNo>
{
    Q_OBJECT
public:
    explicit COrderModel(const QStringList& headers, QObject* parent = nullptr);

    // The order number of a loaded row, empty for a row not loaded.
    QString orderNoAt(int row) const { return numberAt(row); }
    // The loaded rows of these order numbers (re-selection by number).
    QList<int> rowsOfOrders(const QSet<QString>& orderNos) const { return rowsOfNumbers(orderNos); }

protected:
    bool controlsChanged(const UIShowStruct::STGridOrderData& before,
                         const UIShowStruct::STGridOrderData& after) const override
    {
        return !UIShowStruct::sameControls(before, after);
    }
    bool givesText(int role) const override { return role == Qt::DisplayRole || role == Qt::EditRole; }
    QString cellText(const UIShowStruct::STGridOrderData& row, int column) const override;
    // The full date and time behind the two time-of-day columns.
    QVariant toolTip(const UIShowStruct::STGridOrderData& row, int column) const override;
};
