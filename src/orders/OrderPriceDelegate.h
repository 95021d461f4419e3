#pragma once
// The Price column of today's order grid: a "-" zone at the left and a "+"
// zone at the right of a steppable order's price; a press in a zone asks
// for the price one tick down or up. Sends nothing itself.
#include <QItemDelegate>
#include <QMap>
#include <QStyleOptionButton>

class COrderModel;

class OrderPriceDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    // Only the rectangles of the three options are used.
    struct PriceCellButtons
    {
        QStyleOptionButton minus;
        QStyleOptionButton text;
        QStyleOptionButton plus;
    };

    OrderPriceDelegate(COrderModel* model, QObject* parent = nullptr);

    // The zones of an order as its last paint laid them out; null before
    // the order's first paint.
    const PriceCellButtons* cellButtons(const QString& orderNo) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    // 7 one tick down ("-"), 6 one tick up ("+").
    void changeOrderSignal(uint type, const int& row);
    void selectRowSignal(int row);

private:
    COrderModel* m_model;
    // Zones per order number, laid out by the last paint of its cell.
    mutable QMap<QString, PriceCellButtons> m_buttons;
};
