/*
 * Joins a query bar and a grid of past orders and trades into one view. A filter change narrows
 * the grid at once, but goes on to the order manager only when m_request does not already cover
 * the account and range. Answers come back through the observer methods under the id in m_request,
 * and dropping that id cuts off those still on their way. m_request thus doubles as the record of
 * what was fetched: clearing its texts makes the next query go out.
 */
#include "HistoryOrderView.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "HisGridorderview.h"
#include "HistoryQueryCondit.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "OmsOrderModle.h"
#include "OrderDialogSupport.h"
#include "SessionInfo.h"
#include "SymbolMsg.h"
#include "TitleBars.h"
#include "TransactionModle.h"
#include "UiMsgNotifyManage.h"
#include "WindowId.h"

namespace {

CUIOrderDataManage* orders()
{
    return orderdialogs::orders();
}

// Drops the time of day; setViewParam puts midnight in its place. An invalid date gives an empty
// text.
QString dayText(const QDateTime& time)
{
    return time.date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

HistoryOrderView::HistoryOrderView(QWidget* parent, QDate today) : MiniCustomView(parent)
{
    setViewType(kViewType);
    setObjectName(QStringLiteral("HistoryOrderView"));
    m_query = new CHistoryQueryCondit(this, today);
    m_query->show();
    // This view exports what it shows: the bar keeps its button hidden.
    m_query->exportButton()->show();
    connect(m_query, &CHistoryQueryCondit::orderFilteringSignal, this, &HistoryOrderView::onOrderFiltering);
    connect(m_query, &CHistoryQueryCondit::saveOrderSignal, this, &HistoryOrderView::exportOrder);
    connect(m_query, &CHistoryQueryCondit::accountChangedSignal, this, &HistoryOrderView::onAccountChanged);

    m_grid = new CHisGridorderview(this);
    // "Operation" has no use on past orders; "Runner" is not shown here.
    m_grid->setOrderColumnForceHidden(7, true);
    m_grid->setOrderColumnForceHidden(15, true);
    m_grid->setMsgNotification(UiMsgNotifyManage::instance());
    connect(m_grid, &CHisGridorderview::clickedSignal, this, &HistoryOrderView::onDoubleClicked);

    auto* layout = new QVBoxLayout();
    layout->addWidget(m_query);
    layout->addWidget(m_grid);
    layout->setContentsMargins(9, 5, 9, 5);

    m_title = new ToolTittleView();
    m_title->resize(0, 0);
    m_title->setModBtnHidden(true);
    setTitleWidget(m_title);
    connect(m_title, &ToolTittleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    m_title->setTitle(tr("History"));

    setContentLayout(layout);
    setHResizeEnabled(true);
    setVResizeEnabled(true);
    resize(1250, 400);
    setMinimumSize(900, 200);

    // Gives the grid the bar's starting conditions without sending a query.
    m_grid->onOrderFiltering(m_query->getFilterConditions());
    // Registered last, because onUpdateAccountList uses the bar and the grid built above.
    orderdialogs::accounts()->addAccountListObserver(this);
}

// The order manager and the account manager both know this view as an observer, so both
// registrations must end before it is gone.
HistoryOrderView::~HistoryOrderView()
{
    dropRegistration();
    orderdialogs::accounts()->removeAccountListObserver(this);
}

// Id 0 means no registration, so a second call does nothing. Only the id is reset: the account and
// range stay, because sendQueries drops the old registration and then sends those same texts.
void HistoryOrderView::dropRegistration()
{
    if (m_request.reqId != 0) {
        orders()->removeHisDataObserver(m_request.reqId);
        orders()->removeHisTransObserver(m_request.reqId);
    }
    m_request.reqId = 0;
}

// Expects the account and range already in m_request. Orders and trades are asked for under one
// shared id, so a single dropRegistration ends both.
void HistoryOrderView::sendQueries()
{
    // A fresh id per query, the previous one's observers gone first.
    dropRegistration();
    m_request.reqId = nextWindowId();
    STLoginInfo login;
    // Without a login the client id keeps the value it had before.
    if (CSessionInfo::instance()->getLoginInfo(login))
        m_request.clientId = login.clientId;
    orders()->queryHisOrder(m_request, this);
    orders()->queryHisTrans(m_request, this);
}

void HistoryOrderView::onOrderFiltering(QList<OrderFiltering> filteringList)
{
    // Comes before the account check and the range check, so the rows on show are filtered even
    // when no query follows.
    m_grid->onOrderFiltering(filteringList);
    QString begin;
    QString end;
    m_query->getDateRangeText(begin, end);
    const QString account = m_query->getAccount();
    if (account.isEmpty())
        return;
    // Plain text comparison: the texts are fixed-width date-times.
    const bool needed = begin < m_request.beginTime || m_request.endTime < end || m_request.account != account;
    // With 1 to 31 January fetched, a query for 10 to 20 January ends here and the grid's filter
    // serves it; one up to 5 February goes on. After a cleared range the empty end text sorts
    // before any date, so the query goes on as well.
    if (!needed)
        return;
    // The new range replaces the old one and is fetched whole, so the rows go first; otherwise
    // m_request would no longer describe what the grid holds.
    m_grid->clearModels();
    m_request.beginTime = begin;
    m_request.endTime = end;
    m_request.account = account;
    sendQueries();
}

void HistoryOrderView::onAccountChanged(const QString& account)
{
    // Choosing the same account again keeps its rows and the fetched range.
    if (account == m_request.account)
        return;
    // The rows and any answer still out belong to the previous account:
    // neither may show under the new one, and the next query fetches anew.
    dropRegistration();
    m_request.account.clear();
    m_request.beginTime.clear();
    m_request.endTime.clear();
    m_grid->clearModels();
}

void HistoryOrderView::onUpdateAccountList(const QStringList& accounts)
{
    // The list goes in before the saved account is selected. That account may have been restored
    // by setViewParam before any list was there, so it is selected again here.
    m_query->setAccountList(accounts);
    if (accounts.contains(m_savedAccount))
        m_query->setAccount(m_savedAccount);
    // The list may have dropped the account of the rows on show.
    onAccountChanged(m_query->getAccount());
    // Calls the grid's filter directly, not the view's own onOrderFiltering, so a new account list
    // never sends a query from here.
    m_grid->onOrderFiltering(m_query->getFilterConditions());
    STLoginInfo login;
    if (CSessionInfo::instance()->getLoginInfo(login))
        LOG_INFO("ui", QStringLiteral("[HistoryOrderView] update account list"));
}

void HistoryOrderView::onUpdateHisOrderData(const QList<UIShowStruct::STOrderData>& orders)
{
    m_grid->orderModel()->updateOrders(orders);
}

// Trades use the same record type as orders but fill a model of their own.
void HistoryOrderView::onUpdateHisTransData(const QList<UIShowStruct::STOrderData>& trades)
{
    m_grid->transModel()->updateTrans(trades);
}

void HistoryOrderView::onHisQueryFailed(const QString&)
{
    // The bridge told the user; the range was not fetched, so the next
    // query of it (even the same one) goes out.
    m_request.beginTime.clear();
    // The id stays, so a later dropRegistration still removes both observers.
    m_request.endTime.clear();
}

void HistoryOrderView::onDoubleClicked(QString symbol)
{
    emit notifySignal(this, QVariant::fromValue(SymbolMsg{symbol, 0}));
}

void HistoryOrderView::exportOrder(QString path)
{
    m_grid->exportOrder(path);
}

void HistoryOrderView::onNotify(const QVariant& info)
{
    // The view keeps its own account: the group's account is not followed.
    if (info.userType() == qMetaTypeId<AccountMsg>())
        return;
    MiniCustomView::onNotify(info);
}

QString HistoryOrderView::getCurAccount()
{
    return m_query->getAccount();
}

// An account change and a failed query both clear the range, so a language change after either
// sends nothing.
void HistoryOrderView::retranslate()
{
    m_title->setTitle(tr("History"));
    m_query->retranslate();
    m_grid->retranslate();
    // The rows' texts come from the gateway in the old language: ask again,
    // but only for a query already sent, with its own account and range.
    if (!m_request.account.isEmpty() && !m_request.beginTime.isEmpty() && !m_request.endTime.isEmpty())
        sendQueries();
}

QJsonObject HistoryOrderView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    if (m_query->isAccountLocked())
        json.insert(QStringLiteral("AcountLock"), true);
    const QString account = m_query->getAccount();
    if (!account.isEmpty())
        json.insert(QStringLiteral("account"), account);
    // Type 7 carries the date range, 1 the "dir" choice and 2 the symbol; this loop writes no
    // other type. setViewParam must use the same numbers and keys.
    for (const OrderFiltering& c : m_query->getFilterConditions()) {
        if (c.type == 7) {
            json.insert(QStringLiteral("BeginDate"), dayText(c.beginTime));
            json.insert(QStringLiteral("EndDate"), dayText(c.endTime));
        } else if (c.type == 1) {
            json.insert(QStringLiteral("dir"), c.choice);
        } else if (c.type == 2) {
            json.insert(QStringLiteral("symbol"), c.text1);
        }
    }
    m_grid->getViewParam(json);
    return json;
}

bool HistoryOrderView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    if (json.contains(QStringLiteral("AcountLock")))
        m_query->setAccountLockStatus(json.value(QStringLiteral("AcountLock")).toBool());
    QList<OrderFiltering> conditions;
    // Both ends are needed: with only one of the two keys no range is restored. "2024-03-05"
    // becomes 5 March at 00:00, for the end of the range as for its beginning.
    if (json.contains(QStringLiteral("BeginDate")) && json.contains(QStringLiteral("EndDate"))) {
        OrderFiltering range;
        range.type = 7;
        range.beginTime = QDateTime(
            QDate::fromString(json.value(QStringLiteral("BeginDate")).toString(), QStringLiteral("yyyy-MM-dd")),
            QTime(0, 0));
        range.endTime = QDateTime(
            QDate::fromString(json.value(QStringLiteral("EndDate")).toString(), QStringLiteral("yyyy-MM-dd")),
            QTime(0, 0));
        conditions << range;
    }
    if (json.contains(QStringLiteral("dir"))) {
        OrderFiltering c;
        c.type = 1;
        c.choice = json.value(QStringLiteral("dir")).toInt();
        conditions << c;
    }
    if (json.contains(QStringLiteral("symbol"))) {
        OrderFiltering c;
        c.type = 2;
        c.text1 = json.value(QStringLiteral("symbol")).toString();
        conditions << c;
    }
    if (json.contains(QStringLiteral("orderNo"))) {
        OrderFiltering c;
        c.type = 6;
        c.text6 = json.value(QStringLiteral("orderNo")).toString();
        conditions << c;
    }
    // Replaces the bar's conditions with those found in the parameters, an empty list included. No
    // query is sent from here.
    m_query->setFilterConditions(conditions);
    m_grid->setViewParam(json);
    // Kept beyond this call, because the account may not be in the bar's list yet;
    // onUpdateAccountList selects it when a list contains it.
    m_savedAccount = json.value(QStringLiteral("account")).toString();
    m_query->setAccount(m_savedAccount);
    const int group = json.value(QStringLiteral("groupId")).toInt();
    // A missing key reads as 0, so it ends up in group 1, as a negative number does; 3 stays 3.
    const uint32_t groupId = group > 0 ? uint32_t(group) : 1;
    setGroupId(groupId);
    setBorderColor(groupId, 1);
    m_title->setGroupId(groupId);
    return true;
}
