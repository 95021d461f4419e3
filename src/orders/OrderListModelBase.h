#pragma once
// What every order and fill list model shares: the header titles the
// owning view passes, per-column alignment, and the first-click-descending
// header rule.
#include <QAbstractTableModel>
#include <QMap>
#include <QStringList>

// The text of an order column (the 18 columns of both order grids) from a
// row of either kind: the grid row the centre sends or the display row
// built from a history record. Column 7 holds the operation buttons.
template <class Row>
QString orderColumnText(const Row& r, int column)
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
    default: return QString();
    }
}

class OrderListModelBase : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit OrderListModelBase(const QStringList& headers, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The grids align the number columns right (0x82); others are 0x81.
    void setColumnAlignment(int column, Qt::Alignment flags);
    // A plain replacement on a language change: the view repaints the
    // header itself, so no header-change notice is sent.
    void setHeaders(const QStringList& headers) { m_headers = headers; }
    const QStringList& headers() const { return m_headers; }

protected:
    QVariant alignment(int column) const;
    // Only the direction (3) and status (6) columns are coloured.
    static QVariant columnColour(int column, const QVariant& direction, const QVariant& status);

private:
    QStringList m_headers;
    QMap<int, Qt::Alignment> m_alignments;
};
