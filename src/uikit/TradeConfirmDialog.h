#pragma once
// The order confirmations shown before an order leaves the terminal: one
// order as a label/value table, a two-leg order as two four-column tables.
// Both are frameless, delete themselves when closed and can be dragged.
#include <QDialog>
#include <QItemDelegate>
#include <QVariant>

#include "FramelessDrag.h"
#include "OrderNoticeRecords.h"

class CCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class CTradeConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CTradeConfirmDialog(QWidget* parent = nullptr);
    ~CTradeConfirmDialog() override;

    // text is not used.
    void setConfirmInfo(QVariant info, QString text);

public slots:
    void onOKbuttonClick();

signals:
    void confirmSettingChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fillConfirmTable(const OrderConfirmInfo& info);
    void addConfirmRow(const QString& label, const QString& value);

    QWidget* m_widgetTittle = nullptr;
    QLabel* m_labelTittle = nullptr;
    QPushButton* m_closeButton = nullptr;
    QWidget* m_contentWidget = nullptr;
    QTableWidget* m_tableWidget = nullptr;
    CCheckBox* m_checkBoxSetting = nullptr;
    QPushButton* m_OKButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    FramelessDrag m_drag;
    int m_rowCount = 0;
};

class CComboTradeConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CComboTradeConfirmDialog(QWidget* parent = nullptr);
    ~CComboTradeConfirmDialog() override;

    // A QList<ComboOrderConfirmInfo>, first leg first. One leg fills the left
    // table only; a longer list shows its first two. text is not used.
    void setConfirmInfo(QVariant info, QString text);

public slots:
    void onOKbuttonClick();

signals:
    void confirmSettingChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fillLegTable(QTableWidget* table, int* tableHeight, const ComboOrderConfirmInfo& info);
    void addConfirmItem(QTableWidget* table, int* tableHeight, const QString& label,
                        const QString& value);

    QLabel* m_labelTittle = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_accountLabel = nullptr;
    QLineEdit* m_accountLineEdit = nullptr;
    QTableWidget* m_tableWidgetLeft = nullptr;
    QTableWidget* m_tableWidgetright = nullptr;
    CCheckBox* m_checkBoxSetting = nullptr;
    QPushButton* m_OKButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    FramelessDrag m_drag;
    int m_itemCounter = 0;
    int m_rowIndex = 0;
    int m_leftHeight = 0;
    int m_rightHeight = 0;
};

class ComboTradeConfirmItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
