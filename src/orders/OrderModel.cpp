#include "OrderModel.h"

COrderModel::COrderModel(const QStringList& headers, QObject* parent) : PagedRowsModel(headers, parent) {}

namespace {

QString cellText(const UIShowStruct::STGridOrderData& r, int column)
{
    switch (column) {
    case 0: return r.orderNo;
    case 1: return r.symbol;
    case 2: return r.symbolName;
    case 3: return r.directionText;
    case 4: return r.quantityText;
    case 5: return r.priceText;
    case 6: return r.statusText;
    case 8: return r.avgPriceText;
    case 9: return r.filledQtyText;
    case 10: return r.exchange;
    case 11: return r.createdTimeText;
    case 12: return r.updatedTimeText;
    case 13: return r.durationText;
    case 14: return r.expiryDate;
    case 15: return r.runner;
    case 16: return r.orderTypeText;
    case 17: return r.message;
    default: return QString(); // 7: the operation buttons are painted there
    }
}

} // namespace

QVariant COrderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return alignment(index.column());
    const UIShowStruct::STGridOrderData* r = rowAt(index.row());
    if (!r)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return cellText(*r, index.column());
    case Qt::ToolTipRole:
        if (index.column() == 11)
            return r->createdDateTimeText;
        if (index.column() == 12)
            return r->updatedDateTimeText;
        return QVariant();
    case Qt::ForegroundRole:
        if (index.column() == 3)
            return r->directionColor;
        if (index.column() == 6)
            return r->statusColor;
        return QVariant();
    default: return QVariant();
    }
}
