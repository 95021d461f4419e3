/*
 * Declares two table models and the two widgets that each pair a bid and an ask instance of one of
 * them. Data enters through a view's setBrokerQueues, which sizes both models and then fills them;
 * clearData takes the rows away again. The accessors hand out the tables and models without
 * passing on ownership: they are Qt children of the view and are destroyed with it.
 */
#pragma once
// The broker queues of a Hong Kong security, bid queue left and ask queue
// right: BrokerViewA as grids of four numbers a row, BrokerViewB as lists
// of number and short name. The full name is the number's tool tip.
#include <QAbstractTableModel>
#include <QVector>
#include <QWidget>

#include "QuoteDisplayRecords.h"

class CCommonTableView;

// Grid model over a flat list. Rows and columns are set from outside rather than derived from the
// list.
class CBrokerViewAModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A changed row or column count empties the held items, so set the counts first and the items
    // last.
    void setRowCount(int n);
    void setColumnCount(int n);
    void setBrokerItems(const QVector<BrokerRow>& items);
    void clearData();

protected:
    int m_rows = 0;
    int m_columns = 0;
    // In row-major order; may be shorter than rows times columns, in which case the remaining
    // cells are blank.
    QVector<BrokerRow> m_items;
};

// Takes the counts, the reset logic and the item list from the base, but reads one item per row,
// with the column choosing the field.
class CBrokerViewBModel : public CBrokerViewAModel
{
    Q_OBJECT
public:
    using CBrokerViewAModel::CBrokerViewAModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Announces nothing: the view repaints after an update.
    void setBrokerItems(const QVector<BrokerRow>& items);
};

class BrokerViewA : public QWidget
{
    Q_OBJECT
public:
    explicit BrokerViewA(QWidget* parent = nullptr);
    ~BrokerViewA() override;

    // The result is true for any input, including empty queues, which leave both tables without
    // rows.
    bool setBrokerQueues(const QuotationDisplayData& queues);
    bool clearData();

    CCommonTableView* bidTable() const { return m_bidTable; }
    CCommonTableView* askTable() const { return m_askTable; }
    CBrokerViewAModel* bidModel() const { return m_bidModel; }
    CBrokerViewAModel* askModel() const { return m_askModel; }

private:
    CCommonTableView* m_bidTable = nullptr;
    CCommonTableView* m_askTable = nullptr;
    CBrokerViewAModel* m_bidModel = nullptr;
    CBrokerViewAModel* m_askModel = nullptr;
};

class BrokerViewB : public QWidget
{
    Q_OBJECT
public:
    explicit BrokerViewB(QWidget* parent = nullptr);
    ~BrokerViewB() override;

    // Repaints through the event loop, so the new queues are not yet on screen when this returns.
    bool setBrokerQueues(const QuotationDisplayData& queues);
    bool clearData();

    CCommonTableView* bidTable() const { return m_bidTable; }
    CCommonTableView* askTable() const { return m_askTable; }
    CBrokerViewBModel* bidModel() const { return m_bidModel; }
    CBrokerViewBModel* askModel() const { return m_askModel; }

private:
    CCommonTableView* m_bidTable = nullptr;
    CCommonTableView* m_askTable = nullptr;
    CBrokerViewBModel* m_bidModel = nullptr;
    CBrokerViewBModel* m_askModel = nullptr;
};
