#include "TransOrderModel.h"

CTransOrderModel::CTransOrderModel(const QStringList& headers, QObject* parent) : PagedRowsModel(headers, parent) {}

namespace {

QString cellText(const UIShowStruct::STGridTransData& r, int column)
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

} // namespace

QVariant CTransOrderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return alignment(index.column());
    const UIShowStruct::STGridTransData* r = rowAt(index.row());
    if (!r)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return cellText(*r, index.column());
    case Qt::ToolTipRole: return index.column() == 7 ? QVariant(r->dateTimeText) : QVariant();
    case Qt::ForegroundRole:
        if (index.column() == 3)
            return r->directionColor;
        if (index.column() == 6)
            return r->statusColor;
        return QVariant();
    default: return QVariant(); // no edit role: the fill grid has no editor
    }
}
