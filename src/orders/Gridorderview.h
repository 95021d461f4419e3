#pragma once
// Today's order grid: the order table above the fill table in a splitter.
// The order data centre keeps, filters and sorts all rows; every 300 ms the
// order manager asks this grid which rows it shows and feeds it that page.
// The grid also turns the cell buttons, price steps, double clicks, the
// context menu, cancel-all and hot keys 13/14 into order operations.
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "GridOrderRecords.h"
#include "OrderMenus.h"
#include "UIOrderDataManage.h"

class CCommonTableView;
class COrderModel;
class CTransOrderModel;
class ControlDelegate;
class OrderPriceDelegate;
class Currentorderviewb;
class QAbstractItemModel;
class QCursor;
class QSplitter;

namespace KyMsgNotification {
class IUiMsgNotification;
}

namespace orderviews {

// Keeps a table's selection on its rows' keys (the text of one column):
// each page rewrites rows by index and a count change resets the model, so
// after either the rows whose key was selected are selected again.
class SelectionByKey : public QObject
{
    Q_OBJECT
public:
    // The model's loaded rows that carry one of the keys.
    using RowsOfKeys = std::function<QList<int>(const QSet<QString>&)>;
    SelectionByKey(CCommonTableView* table, int keyColumn, RowsOfKeys rowsOfKeys);
    // The model changed under the table: select the rows of the kept keys.
    void reselect();
    QStringList keys() const { return m_keys; }

private:
    void record();

    CCommonTableView* m_table;
    int m_keyColumn;
    RowsOfKeys m_rowsOfKeys;
    QStringList m_keys;
    bool m_restoring = false;
};

} // namespace orderviews

class CGridorderview : public QWidget, public UiGridOrderDataCallback
{
    Q_OBJECT
public:
    // The operation numbers the grid sends.
    enum GridOrderControlType : int {
        Change = 1,
        Cancel = 2,
        Active = 3,
        Inactive = 4,
        CancelNewest = 5,
        PriceUp = 6,
        PriceDown = 7,
    };

    explicit CGridorderview(Currentorderviewb* parent = nullptr);
    ~CGridorderview() override;

    void setMsgNotification(KyMsgNotification::IUiMsgNotification* notifier);
    QString getViewId() const { return m_viewId; }
    void setAccount(const QString& account);
    void retranslate();
    void getViewParam(QJsonObject& json) const;
    bool setViewParam(const QJsonObject& json);
    void exportOrder(const QString& path);

    CCommonTableView* orderTable() const { return m_orderTable; }
    CCommonTableView* transTable() const { return m_transTable; }
    COrderModel* orderModel() const { return m_orderModel; }
    CTransOrderModel* transModel() const { return m_transModel; }
    ControlDelegate* controlDelegate() const { return m_controlDelegate; }
    OrderPriceDelegate* priceDelegate() const { return m_priceDelegate; }
    QSplitter* splitter() const { return m_splitter; }

    // UiGridOrderDataCallback
    void updateOrderData(const QMap<int, UIShowStruct::STGridOrderData>& rows) override;
    void updateOrderTotalRow(int totalRow) override;
    void updateTransData(const QMap<int, UIShowStruct::STGridTransData>& rows) override;
    void updateTransTotalRow(int totalRow) override;
    void getOrderQueryRange(int& firstRow, int& lastRow) override;
    void getTransQueryRange(int& firstRow, int& lastRow) override;

    // The rows [first, end) a table of this height, row height and first
    // visible row asks for.
    static void queryRange(int firstVisible, int height, int rowHeight, int& first, int& end);

signals:
    void clickedSignal(QString symbol);

public slots:
    void onHotkeyTrigger(int hotkey);
    void onSetAllCancelOrder();
    void onOrderFilter(QList<OrderFilterType> filterList);
    void onOrderFiltering(QList<OrderFiltering> filteringList);
    void OmsClickedProcess(const QModelIndex& index);
    void omsDoubleClickedProcess(const QModelIndex& index);
    void onOrderHeaderClickedSlot(int column);
    void TranClickedProcess(const QModelIndex& index);
    void onTransHeaderClickedSlot(int column);
    void onOrderProcess(uint type, const int& row);
    void onChangeCursorShape(const QCursor& cursor);
    void onchangeOrderSlot(uint type, const int& row);
    void onOrderOperMenuTriggered(OrderOperMenu::OperType type);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<OrderOperMenu::OperType> getSelectedOperTypes() const;
    // The selected order rows (column-0 indexes, selection order) that are
    // loaded: order number and row record.
    QList<UIShowStruct::STGridOrderData> selectedLoadedRows() const;
    bool tradeConnectedOrTip() const;
    QString orderNoAt(int row) const;
    void cancelAllWithQuestion();
    void buildOrderTable();
    void buildTransTable();
    static QStringList orderTitles();
    static QStringList transTitles();

    int m_windowId = 0;
    CCommonTableView* m_orderTable = nullptr;
    COrderModel* m_orderModel = nullptr;
    ControlDelegate* m_controlDelegate = nullptr;
    CTransOrderModel* m_transModel = nullptr;
    CCommonTableView* m_transTable = nullptr;
    OrderPriceDelegate* m_priceDelegate = nullptr;
    KyMsgNotification::IUiMsgNotification* m_notifier = nullptr;
    QString m_viewId;
    QSplitter* m_splitter = nullptr;
    orderviews::SelectionByKey* m_orderSelection = nullptr;
    orderviews::SelectionByKey* m_transSelection = nullptr;
};
