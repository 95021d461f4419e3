#pragma once
// The history counterpart of today's order grid: orders above fills in a
// splitter. Its models hold the whole answer of a history query and filter
// and sort it themselves; the host feeds the answers in. No order
// operations; it exports the orders on show to a CSV file.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "GridOrderRecords.h"

class CCommonTableView;
class COmsOrderModle;
class CTransactionModle;
class QModelIndex;
class QSplitter;

namespace KyMsgNotification {
class IUiMsgNotification;
}

class CHisGridorderview : public QWidget
{
    Q_OBJECT
public:
    explicit CHisGridorderview(QWidget* parent = nullptr);
    ~CHisGridorderview() override;

    COmsOrderModle* orderModel() const { return m_orderModel; }
    CTransactionModle* transModel() const { return m_transModel; }
    CCommonTableView* orderTable() const { return m_orderTable; }
    CCommonTableView* transTable() const { return m_transTable; }
    QSplitter* splitter() const { return m_splitter; }

    void clearModels();
    // Writes the orders on show (filtered and sorted) to path. False, with
    // the "file is open" prompt, when the file could not be written; an
    // existing file is then left as it was.
    bool exportOrder(const QString& path);
    void retranslate();
    void getViewParam(QJsonObject& json) const;
    bool setViewParam(const QJsonObject& json);
    void setOrderColumnForceHidden(int column, bool hidden);
    void setMsgNotification(KyMsgNotification::IUiMsgNotification* notifier);

    static QStringList orderTitles();
    static QStringList transTitles();
    // The export's header cells, in the order of each line's data cells.
    QStringList exportHeader() const;

signals:
    void clickedSignal(QString symbol);

public slots:
    void onOrderFilter(QList<OrderFilterType> filterList);
    void onOrderFiltering(QList<OrderFiltering> filteringList);
    void OmsClickedProcess(const QModelIndex& index);
    void TranClickedProcess(const QModelIndex& index);

private:
    void buildOrderTable();
    void buildTransTable();

    CCommonTableView* m_orderTable = nullptr;
    COmsOrderModle* m_orderModel = nullptr;
    CTransactionModle* m_transModel = nullptr;
    CCommonTableView* m_transTable = nullptr;
    KyMsgNotification::IUiMsgNotification* m_notifier = nullptr;
    QSplitter* m_splitter = nullptr;
};
