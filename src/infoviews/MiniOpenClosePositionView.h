#pragma once
// The close-position view of the workspace (ViewType 25, "Close Position"):
// the closed-position rows of one account, matched by the order data centre
// into a model of the view's own, paged in every 200 ms for the rows the
// table shows. It follows the link group's account and sends the symbol of
// a clicked row to the group.
#include <QAbstractTableModel>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "GridOrderRecords.h"
#include "MiniCustomView.h"
#include "UIAccountDataManage.h"
#include "UIOrderDataManage.h"

class AccountTittleView;
class CCommonTableView;

class OpenClosePositionModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit OpenClosePositionModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setHeaderList(const QStringList& headers);
    void setFieldAlignment(int field, int alignment);
    void setRowCount(int count);
    // Takes the rows of a page answer; rows at or past the row count (an
    // answer for a longer list than the one shown now) are dropped.
    void setRows(const QMap<int, ClosePositionInfo>& rows);
    void clear();
    void updateRow(int row);

    // The record text a column shows (column → field of the record).
    static QString fieldText(const ClosePositionInfo& record, int field);
    static int fieldOfColumn(int column);

private:
    int m_rowCount = 0;
    QStringList m_headers;
    QMap<int, ClosePositionInfo> m_rows;
    QMap<int, int> m_fieldAlignments;
};

class OpenClosePositionView : public QWidget
{
    Q_OBJECT
public:
    explicit OpenClosePositionView(QWidget* parent = nullptr);

    void clearData();
    void getVisibleRows(int& firstRow, int& count) const;
    void saveHeaderState(QJsonObject& params) const;
    void restoreHeaderState(const QJsonObject& params);
    void retranslate();

    OpenClosePositionModel* model() const { return m_model; }
    CCommonTableView* tableView() const { return m_table; }

signals:
    void clickedSignal(QString symbol);

public slots:
    void clickedSlot(const QModelIndex& index);

private:
    QStringList headerTexts() const;

    CCommonTableView* m_table = nullptr;
    OpenClosePositionModel* m_model = nullptr;
};

class MiniOpenClosePositionView : public MiniCustomView,
                                  public UiOpenClosePositionDataCallback,
                                  public IAccountListObserver
{
    Q_OBJECT
public:
    static constexpr int kViewType = 25;
    static constexpr int kRefreshMs = 200;

    explicit MiniOpenClosePositionView(QWidget* parent = nullptr);
    ~MiniOpenClosePositionView() override;

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    QString getCurAccount() override;

    void updateClosePositionRowCount(uint rowCount) override;
    void updateClosePositionData(const QMap<int, ClosePositionInfo>& rows) override;
    void onUpdateAccountList(const QStringList& accounts) override;

    // The view's key with the order data manager: its id in digits.
    QString dataKey() const { return QString::number(getViewId()); }
    PositionFilter filter() const { return m_filter; }
    OpenClosePositionView* table() const { return m_table; }
    AccountTittleView* titleView() const { return m_title; }
    QTimer* refreshTimer() { return &m_timer; }

public slots:
    void onUpdatePositionSlot();
    void onAccountChanged(const QString& account);
    void onClicked(const QString& symbol);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString titleAccount() const;
    void applyFilter();

    QTimer m_timer;
    PositionFilter m_filter;
    AccountTittleView* m_title = nullptr;
    OpenClosePositionView* m_table = nullptr;
    QString m_wantedAccount;
};
