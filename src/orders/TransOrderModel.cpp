/*
 * Maps the columns of a fill grid to the ready-made texts of one fill row, so the numbers here
 * must keep the order of TransOrderWidget::titles(); a column outside 0 to 8 gives an empty text.
 */
#include "TransOrderModel.h"

CTransOrderModel::CTransOrderModel(const QStringList& headers, QObject* parent) : PagedRowsModel(headers, parent) {}

QString CTransOrderModel::cellText(const UIShowStruct::STGridTransData& r, int column) const
{
    switch (column) {
    case 0: return r.tradeNo;
    case 1: return r.symbol;
    case 2: return r.symbolName;
    case 3: return r.directionText;
    case 4: return r.quantityText;
    case 5: return r.priceText;
    case 6: return r.statusText;
    case 7: return r.timeText;
    case 8: return r.orderNo;
    default: return QString();
    }
}

QVariant CTransOrderModel::toolTip(const UIShowStruct::STGridTransData& row, int column) const
{
    return column == 7 ? QVariant(row.dateTimeText) : QVariant();
}
