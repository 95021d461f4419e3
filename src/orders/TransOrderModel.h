#pragma once
// The model of today's fill grids: pages of ready-made fill rows by
// absolute row number, as the order centre sends them.
#include "GridOrderRecords.h"
#include "PagedRowsModel.h"

class CTransOrderModel
    : public PagedRowsModel<UIShowStruct::STGridTransData, &UIShowStruct::STGridTransData::tradeNo>
{
    Q_OBJECT
public:
    explicit CTransOrderModel(const QStringList& headers, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
