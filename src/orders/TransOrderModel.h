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

protected:
    // No edit role: the fill grids have no editor.
    bool givesText(int role) const override { return role == Qt::DisplayRole; }
    QString cellText(const UIShowStruct::STGridTransData& row, int column) const override;
    // The full fill date and time behind "Completed Time".
    QVariant toolTip(const UIShowStruct::STGridTransData& row, int column) const override;
};
