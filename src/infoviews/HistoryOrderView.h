#pragma once
// The history view of the workspace (ViewType 5, "History"): the query bar
// above the history grid. It asks the trade gateway only on "Query" (and
// again on a language change, for a query already sent); a narrower range
// for the same account is served by the grid's own filter. It holds at most
// one history registration at a time: every query and every account change
// removes the previous one first, so a late answer for another account or
// range reaches nothing.
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "GridOrderRecords.h"
#include "MiniCustomView.h"
#include "UIAccountDataManage.h"
#include "UIOrderDataManage.h"

class CHisGridorderview;
class CHistoryQueryCondit;
class ToolTittleView;

class HistoryOrderView : public MiniCustomView, public IAccountListObserver, public IHisOrderDataObserver
{
    Q_OBJECT
public:
    static constexpr int kViewType = 5;

    // today: the day the query bar's dates count from (now when invalid).
    explicit HistoryOrderView(QWidget* parent = nullptr, QDate today = QDate());
    ~HistoryOrderView() override;

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    QString getCurAccount() override;

    void onUpdateAccountList(const QStringList& accounts) override;
    void onUpdateHisOrderData(const QList<UIShowStruct::STOrderData>& orders) override;
    void onUpdateHisTransData(const QList<UIShowStruct::STOrderData>& trades) override;
    void onHisQueryFailed(const QString& message) override;

    CHistoryQueryCondit* queryBar() const { return m_query; }
    CHisGridorderview* grid() const { return m_grid; }
    ToolTittleView* titleView() const { return m_title; }
    // The registration in force (0: none) and the fetched range.
    int requestId() const { return m_request.reqId; }
    const STQueryHisOrderRequest& request() const { return m_request; }

public slots:
    void onDoubleClicked(QString symbol);
    void onOrderFiltering(QList<OrderFiltering> filteringList);
    void exportOrder(QString path);

private:
    void onAccountChanged(const QString& account);
    // Removes the registration in force and forgets the fetched range.
    void dropRegistration();
    void sendQueries();

    CHistoryQueryCondit* m_query = nullptr;
    CHisGridorderview* m_grid = nullptr;
    ToolTittleView* m_title = nullptr;
    QString m_savedAccount;
    STQueryHisOrderRequest m_request;
};
