/*
 * Supplies the cell texts and tooltips that the paged base model asks for once it has found a
 * loaded row.
 */
#include "OrderModel.h"

COrderModel::COrderModel(const QStringList& headers, QObject* parent) : PagedRowsModel(headers, parent) {}

QString COrderModel::cellText(const UIShowStruct::STGridOrderData& row, int column) const
{
    return orderColumnText(row, column);
}

QVariant COrderModel::toolTip(const UIShowStruct::STGridOrderData& row, int column) const
{
    if (column == 11)
        return row.createdDateTimeText;
    if (column == 12)
        return row.updatedDateTimeText;
    // An invalid variant means no tooltip.
    return QVariant();
}
