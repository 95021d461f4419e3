#pragma once
// The table of an account's positions: one row per (account, symbol), the
// last price and previous close from the symbol's trade data, a Close /
// Reverse bar per row, the orders attached to positions cancelled from the
// context menu, and an export to CSV.
#include <QAbstractTableModel>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "CsvCell.h"
#include "MarketRecords.h"
#include "OrderMenus.h"
#include "OrderPressGate.h"
#include "PositionDisplayRecords.h"
#include "STOrderData.h"
#include "UIOrderDataManage.h"
#include "UiMarketCallbacks.h"

class CCommonTableView;
class QPushButton;
class QTimer;
class UiMarketDataManage;

class CPositionViewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kColumnCount = 22;
    static constexpr int kOperationColumn = 3;
    static constexpr int kNetColumn = 8;
    static constexpr int kOrderNoColumn = 21;

    CPositionViewModel(const QStringList& headers, QObject* parent = nullptr);

    void setColumnAlignment(int column, int alignment);
    void setHeaderList(const QStringList& headers);
    void refreshRow(int row);
    void updatePosition(const UIShowStruct::STPositionInfo& record);
    void clear();

    // The row of (account, symbol); -1 when none.
    int findRow(const QString& account, const QString& symbol) const;
    // The first row of the symbol; -1 when none.
    int findSymbolRow(const QString& symbol) const;
    const UIShowStruct::STPositionInfo& row(int i) const { return m_rows.at(i); }
    int rowsHeld() const { return int(m_rows.size()); }
    static QString cellText(const UIShowStruct::STPositionInfo& record, int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void updateOperateWidget(QModelIndex index, UIShowStruct::STPositionInfo record);

private:
    static bool isShown(const UIShowStruct::STPositionInfo& record);
    void rebuildIndex();
    // Puts the rows in order (newest first) if merges changed their times.
    void sortRows();

    QStringList m_headers;
    QList<UIShowStruct::STPositionInfo> m_rows;
    QMap<int, int> m_alignments;
    // (account, symbol) -> row, rebuilt after every insertion, removal or sort.
    QHash<QPair<QString, QString>, int> m_index;
};

class PositionViewA : public QWidget, public UiTradeDataCallback, public UiOrderDataCallback
{
    Q_OBJECT
public:
    using SaveFileNameFunction = csvexport::SaveFileNameFunction;

    explicit PositionViewA(int mode, QWidget* parent = nullptr);
    ~PositionViewA() override;

    // The managers the table asks; the process-wide ones when unset.
    void setMarketDataManage(UiMarketDataManage* manager);
    void setOrderDataManage(CUIOrderDataManage* manager);
    // How the export asks for a file name; a save dialog when unset.
    void setSaveFileNameFunction(SaveFileNameFunction function);

    void updatePositionList(const UIShowStruct::STAccountPositionInfo& list);
    void updatePosition(const UIShowStruct::STPositionInfo& record);
    bool clearPositions();
    bool setAccount(const QString& account);
    void getViewParam(QJsonObject& params) const;
    void setViewParam(const QJsonObject& params);
    void refreshTranslation();
    void setDetailColumnsShown(bool shown);
    void excludeAccountColumn();
    void onHotkeyTrigger(int type);

    void updateTradeData(QString viewId, const market_quote::TradeDataItem& item) override;
    void onOrderDataByCache(const QString& viewId, int type, const UIShowStruct::STOrderData& order) override;
    void onOrderListByCache(const QString& viewId, int type, const QList<UIShowStruct::STOrderData>& orders) override;
    void onOrderDataByCacheEmpty(const QString& viewId, int type) override;

    QString viewId() const { return m_viewId; }
    CCommonTableView* tableView() const { return m_table; }
    CPositionViewModel* model() const { return m_model; }
    QPushButton* exportButton() const { return m_exportBtn; }
    // 1 while a Close/Reverse press waits for its order-list answer or runs.
    int pendingOperations() const { return m_operation.isEmpty() ? 0 : 1; }
    // How long a press waits for its answer before it is dropped (the
    // business time-out); shorter in tests.
    void setOperationAnswerTimeout(int ms);
    static constexpr int kOperationAnswerTimeoutMs = 10000;
    int pendingCacheRequest() const { return m_pendingCacheRequest; }
    // CSV text of one cell as the export writes it.
    static QString csvCell(QString text);
    static QStringList headerTexts();

signals:
    void DoubleClickedSignal(QString symbol, QString account);
    void addOrderSignal(QVariant order);
    void createTradeViewSignal(QJsonObject obj);
    void createModifyOrderViewSignal(UIShowStruct::STOrderData order);

public slots:
    void onUpdataSecurityInfo();
    void tableViewSingleClicked(const QModelIndex& index);
    void tableViewDoubleClicked(const QModelIndex& index);
    void onExportBtnClicked();
    void createOperateWidget(const QModelIndex& index, const UIShowStruct::STPositionInfo& record);
    void onOperateSlot(int type, QString account, QString symbol, int afht);
    void onOperateSlot(int type, QString account, QString symbol);
    void onOrderOperMenuTriggered(OrderOperMenu::OperType type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    UiMarketDataManage* marketManager() const;
    CUIOrderDataManage* orderManager() const;
    UIShowStruct::STPositionInfo withTradeData(const UIShowStruct::STPositionInfo& record) const;
    void runPositionOperation(const QJsonObject& request, const QList<UIShowStruct::STOrderData>& orders);
    // True when a waiting operation was dropped.
    bool dropPendingOperation(const char* why);
    // Every row's Close/Reverse bar: off while a press is pending.
    void setOperationBarsEnabled(bool enabled);
    // Widens the Close/Reverse column to what its bars need in this font.
    void fitOperationColumn(int column);
    void unregister();
    QStringList selectedOrderNumbers() const;

    QWidget* m_bar = nullptr;
    QPushButton* m_exportBtn = nullptr;
    CCommonTableView* m_table = nullptr;
    CPositionViewModel* m_model = nullptr;
    QString m_account;
    QMap<QString, market_quote::TradeDataItem> m_tradeData;
    QTimer* m_refreshTimer = nullptr;
    QString m_viewId;
    QJsonObject m_tradeViewRequest;
    // The one Close/Reverse press waiting for its order-list answer or
    // running (empty when none): other presses are ignored meanwhile, so a
    // double click sends one order.
    QJsonObject m_operation;
    // Every bar's presses and the answer's questions: one order at a time,
    // and a second click on the same button within the double-click time
    // is no other order. Busy while an answer's questions are open.
    OrderPressGate m_press{"PositionViewA"};
    QTimer* m_operationTimer = nullptr;
    // Questions of dropped presses not answered yet. Answers come in
    // question order, so the next answers are theirs: a dropped press never
    // runs later, and its answer never runs a newer press.
    int m_droppedAnswers = 0;
    int m_pendingCacheRequest = -1;
    int m_mode = 0;
    bool m_registered = false;
    UiMarketDataManage* m_marketManager = nullptr;
    CUIOrderDataManage* m_orderManager = nullptr;
    SaveFileNameFunction m_saveFileName;
};
