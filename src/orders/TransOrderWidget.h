#pragma once
// Today's fills of one account as one page of the position panel: a single
// table on the paged fill model, fed by the order data centre like the fill
// half of today's order grid. Rows are asked for only while it is shown.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "UIOrderDataManage.h"

class CCommonTableView;
class CTransOrderModel;
class QModelIndex;

class TransOrderWidget : public QWidget, public UiGridOrderDataCallback
{
    Q_OBJECT
public:
    explicit TransOrderWidget(QWidget* parent = nullptr);
    ~TransOrderWidget() override;

    // Empties the rows at once and filters the view's list to the account.
    void setAccount(const QString& account);
    void retranslate();
    void getViewParam(QJsonObject& json) const;
    void setViewParam(const QJsonObject& json);

    QString getViewId() const { return m_viewId; }
    CCommonTableView* table() const { return m_table; }
    CTransOrderModel* model() const { return m_model; }
    static QStringList titles();

    // UiGridOrderDataCallback: fill pages only.
    void updateOrderData(const QMap<int, UIShowStruct::STGridOrderData>& rows) override;
    void updateOrderTotalRow(int totalRow) override;
    void updateTransData(const QMap<int, UIShowStruct::STGridTransData>& rows) override;
    void updateTransTotalRow(int totalRow) override;
    void getOrderQueryRange(int& firstRow, int& lastRow) override;
    void getTransQueryRange(int& firstRow, int& lastRow) override;

signals:
    void clickedSignal(QString symbol);

public slots:
    void onTableClicked(const QModelIndex& index);
    void onHeaderClickedSlot(int column);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CTransOrderModel* m_model = nullptr;
    CCommonTableView* m_table = nullptr;
    QString m_viewId;
};
