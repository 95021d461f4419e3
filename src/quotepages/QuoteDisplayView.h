#pragma once
// One futures quote list (main contracts or related contracts). The data
// side owns the list's symbols; the view polls the rows of its visible
// window every 250 ms, repeats its sort choice every 2 s and shows what the
// answers bring through its model.
#include <QJsonObject>
#include <QModelIndex>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "ListTableRules.h"
#include "UiMarketCallbacks.h"

class CCommonTableView;
class CQuoteDisplayModle;
class UiMarketDataManage;

class CQuoteDisplayView : public QWidget, public UiQuotDataCallBack
{
    Q_OBJECT
public:
    // manager: the market bridge to use; the process-wide one when null.
    explicit CQuoteDisplayView(int listNumber, QWidget* parent = nullptr, UiMarketDataManage* manager = nullptr);
    ~CQuoteDisplayView() override;

    void updateQuotListData(const QMap<int, QuoteDisplayData>& rows) override;
    void updateQuotListRowCount(int count) override;

    void clearData();
    void stopRefresh();
    QString getCellText(int row, int column) const;
    void saveHeaderState(QJsonObject& json, const QString& key) const;
    void restoreHeaderState(const QJsonObject& json, const QString& key);
    void retranslateHeaders();

    int listNumber() const { return m_listNumber; }
    CCommonTableView* table() const { return m_table; }
    CQuoteDisplayModle* model() const { return m_model; }
    const QTimer& refreshTimer() const { return m_refreshTimer; }
    const QTimer& sortTimer() const { return m_sortTimer; }
    int sortOrder() const { return m_sortOrder; }
    int sortColumn() const { return m_sortColumn; }
    // The request a refresh tick sends now: (begin, end).
    QPair<int, int> visibleWindow() const;

signals:
    void clickedSignals(QString symbol);
    void clickedSymbolSignal(QString symbol);
    void displayTradeLaoutSignal(QString symbol);

public slots:
    void onUpdataQuote();
    void onUpdataQuoteSort();
    void clickedProcess(const QModelIndex& index);
    void doubleClickedProcess(const QModelIndex& index);
    void onHeaderClickedSlot(int column);
    void onAddOptionalSlot();
    void onAddOptionalSlotGroups(int group);
    void onDeleteOptionalSlot(int groupid);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startTimers();
    QString selectedSymbol() const;
    void addToWatchList(const QList<int>& groups);
    static QStringList headerTitles();

    QTimer m_refreshTimer;
    QTimer m_sortTimer;
    int m_listNumber;
    CQuoteDisplayModle* m_model = nullptr;
    CCommonTableView* m_table = nullptr;
    int m_sortOrder = 0;
    // One count for the whole header: the third click of any column
    // returns the list to the order it is built in.
    HeaderSortCycle m_sortCycle{HeaderSortCycle::Counting::WholeHeader};
    int m_sortColumn = 18;
    UiMarketDataManage* m_manager = nullptr;
};
