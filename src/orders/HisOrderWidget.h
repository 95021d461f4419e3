#pragma once
// The two history tabs of the position panel: the orders, or the fills, of
// one account in a date range, fetched when the date bar's "Query" is
// pressed. Each tab holds at most one history registration with the order
// manager at a time, under a fresh window id per query, so an answer for a
// previous account or range finds no observer.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "HistoryListModel.h"
#include "UIOrderDataManage.h"

class CCommonTableView;
class CHisOrdersFilterWidget;
class QModelIndex;

// Orders of the history tab: 16 columns, sorted by "Created Time" (10).
class CHisOrderModel : public HistoryListModel, public IHisOrderDataObserver
{
    Q_OBJECT
public:
    explicit CHisOrderModel(const QStringList& headers, QObject* parent = nullptr);
    void onUpdateHisOrderData(const QList<UIShowStruct::STOrderData>& orders) override;
    void retranslateRows() override;

protected:
    orderlist::SortField sortField(int column) const override;
    QString cellText(const Entry& entry, int column) const override;
    bool givesText(int role) const override { return role == Qt::DisplayRole; }
    int colourColumn(int column) const override;
};

// Fills of the history tab: 9 columns, sorted by "Create Time" (6).
class CHisTransOrderModel : public HistoryListModel, public IHisOrderDataObserver
{
    Q_OBJECT
public:
    explicit CHisTransOrderModel(const QStringList& headers, QObject* parent = nullptr);
    void onUpdateHisTransData(const QList<UIShowStruct::STOrderData>& fills) override;
    void retranslateRows() override;

protected:
    orderlist::SortField sortField(int column) const override;
    QString cellText(const Entry& entry, int column) const override;
    bool givesText(int role) const override { return role == Qt::DisplayRole; }
    int colourColumn(int column) const override;
};

// What the two tabs share: the date bar above the table, the account, the
// one registration and its removal.
class CHisListWidgetBase : public QWidget
{
    Q_OBJECT
public:
    ~CHisListWidgetBase() override;

    // Stores the account, empties the list and drops the pending query.
    void setAccount(const QString& account);
    QString account() const { return m_account; }
    void getViewParam(QJsonObject& json) const;
    void setViewParam(const QJsonObject& json);
    virtual void retranslate();

    // The window id of the registration in force (0: none).
    int requestId() const { return m_request.reqId; }
    CHisOrdersFilterWidget* filterBar() const { return m_filter; }
    CCommonTableView* table() const { return m_table; }
    HistoryListModel* listModel() const { return m_model; }

signals:
    void clickedSignal(QString symbol);

public slots:
    void onQueryHisOrderSlot(QString beginTime, QString endTime);
    void clickedSlot(const QModelIndex& index);

protected:
    CHisListWidgetBase(const QString& tableKey, int symbolColumn, QWidget* parent, QDate today);
    void setUp(HistoryListModel* model, int sortColumn, const QList<int>& unsortedColumns);

    virtual void send(const STQueryHisOrderRequest& request) = 0;
    virtual void forget(int reqId) = 0;
    virtual QStringList titles() const = 0;
    // Removes the registration in force, if any.
    void dropRegistration();

    CHisOrdersFilterWidget* m_filter = nullptr;
    CCommonTableView* m_table = nullptr;
    HistoryListModel* m_model = nullptr;
    STQueryHisOrderRequest m_request;
    QString m_account;
    QString m_tableKey;
    int m_symbolColumn;
};

class CHisOrderWidget : public CHisListWidgetBase
{
    Q_OBJECT
public:
    explicit CHisOrderWidget(QWidget* parent = nullptr, QDate today = QDate());
    ~CHisOrderWidget() override;
    CHisOrderModel* model() const { return m_orders; }
    static QStringList headerTitles();

protected:
    void send(const STQueryHisOrderRequest& request) override;
    void forget(int reqId) override;
    QStringList titles() const override { return headerTitles(); }

private:
    CHisOrderModel* m_orders = nullptr;
};

class CHisTransWidget : public CHisListWidgetBase
{
    Q_OBJECT
public:
    explicit CHisTransWidget(QWidget* parent = nullptr, QDate today = QDate());
    ~CHisTransWidget() override;
    CHisTransOrderModel* model() const { return m_fills; }
    static QStringList headerTitles();

protected:
    void send(const STQueryHisOrderRequest& request) override;
    void forget(int reqId) override;
    QStringList titles() const override { return headerTitles(); }

private:
    CHisTransOrderModel* m_fills = nullptr;
};
