#pragma once
// The Operation column of today's order grid: up to three square buttons
// per row (change, cancel, activate or inactivate), drawn by the style
// with the theme's rules for four hidden reference buttons. Mouse events
// become operation signals; sends nothing itself.
#include <QCursor>
#include <QItemDelegate>
#include <QMap>
#include <QStyleOptionButton>

#include <memory>

class COrderModel;
class QPushButton;
namespace UIShowStruct {
struct STGridOrderData;
}

class ControlDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    struct ControlCellButtons
    {
        QStyleOptionButton change;
        QStyleOptionButton cancel;
        QStyleOptionButton activation; // activate or inactivate
    };

    explicit ControlDelegate(QObject* parent = nullptr);
    ~ControlDelegate() override;

    bool setModel(COrderModel* model);
    // The squares of an order as its last paint laid them out, with their
    // pressed state; null before the order's first paint.
    const ControlCellButtons* cellButtons(const QString& orderNo) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    // 1 change, 2 cancel, 3 active, 4 inactive.
    void OrderSignal(uint signalType, const int& row);
    void selectRowSignal(int row);
    void changeCursorShape(QCursor cursor);

private:
    // The operation a square stands for on this row, 0 when it stands for
    // none (nothing drawn there, nothing sent, no tip).
    static uint operationOf(int square, const UIShowStruct::STGridOrderData& row);
    static int squareAt(const ControlCellButtons& buttons, const QPoint& point);
    static QStyleOptionButton& square(ControlCellButtons& buttons, int which);

    COrderModel* m_model = nullptr;
    QPushButton* m_modifyButton;
    QPushButton* m_cancelButton;
    QPushButton* m_inValidButton;
    QPushButton* m_validButton;
    mutable QMap<QString, ControlCellButtons> m_buttons;
};
