/*
 * Routes order and trade data from the data centre to the views that registered for it, and passes
 * the views' commands and queries on as signals to the centre or to the grid model control.
 * Answers arrive in slots as QVariant, are checked for their exact type and go to the receiver
 * found by account, view id or request id. init makes the connections, so no answer comes in
 * before it has run. For an order sent as several requests, each request's outcome is tracked, so
 * that a refusal can be reported together with the part that stands. Grid rows are polled by a
 * timer while a grid is registered.
 */
#include "UIOrderDataManage.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

#include "BaseConfig.h"
#include "DataCenterManage.h"
#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "LogThread.h"
#include "LoginRecords.h"
#include "OrderDataCenter.h"
#include "OrderDataModelControl.h"
#include "OrderMsgAnalysisManage.h"
#include "SessionInfo.h"
#include "SpreadTable.h"
#include "SpreadTableManage.h"
#include "UiMsgNotification.h"

namespace {

// Kinds passed to the notifier. For the cancel, inactive and active kinds the return value is the
// answer to a question, and the code goes on only on true. For the tip and error kinds the result
// is ignored.
constexpr int kCancelNotice = 2;
constexpr int kInactiveNotice = 3;
constexpr int kActiveNotice = 4;
constexpr int kTipNotice = 14;
constexpr int kErrorNotice = 13;  // the order-error prompt

// A static inside the function is built on first use, so registration does not depend on the
// start-up order of other globals. It is one factory for the whole process, returned by reference
// so that the setter can replace it, and it is empty until then.
CUIOrderDataManage::AmendDialogFactory& amendDialogFactory()
{
    static CUIOrderDataManage::AmendDialogFactory factory;
    return factory;
}

// Exact type match without conversion; an invalid variant gives false. It has to precede
// value<T>(), which returns a default-built object on a mismatch instead of failing. A single
// STOrderData does not match QList<STOrderData>, which is how the cache slot tells one record from
// a list.
template <class T>
bool holds(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<T>();
}

// Calls f(observer) once per entry of an observer's list naming the account.
template <class F>
void forEachSubscriber(const QMap<IThatDayOrderDataObserver*, QStringList>& subs, const QString& account, F f)
{
    // An observer that lists the account twice is called twice. The map is walked by reference, so
    // a caller whose callback can change the subscriptions must pass a copy.
    for (auto it = subs.constBegin(); it != subs.constEnd(); ++it)
        for (const QString& a : it.value())
            if (a == account)
                f(it.key());
}

// Writes clientId only on success; on false the caller's string is left as it was.
bool loggedInClient(QString& clientId)
{
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login))
        return false;
    clientId = login.clientId;
    return true;
}

KyMsgNotification::IUiMsgNotification* notifier()
{
    return COrderMsgAnalysisManage::instance()->notifier();
}

} // namespace

// The timer is created without a parent, so the destructor has to delete it. It only gets its
// interval here and does not run yet.
CUIOrderDataManage::CUIOrderDataManage(QObject* parent)
    : QObject(parent)
    , m_gridControl(COrderDataModelControl::instance())
    , m_gridTimer(new QTimer())
{
    m_gridTimer->setInterval(kGridRefreshMs);
}

CUIOrderDataManage::~CUIOrderDataManage()
{
    delete m_gridTimer;
}

void CUIOrderDataManage::setAmendDialogFactory(AmendDialogFactory factory)
{
    amendDialogFactory() = std::move(factory);
}

// A null centre means the shared one of CDataCenterManage. The connections are not of Qt's unique
// kind, so call this once per object: a repeated call would connect the grid control and the timer
// again, and their slots would then run twice per signal.
bool CUIOrderDataManage::init(COrderDataCenter* centre)
{
    if (!centre)
        centre = CDataCenterManage::instance()->getOrderDataCenter();
    m_orderDataCenter = centre;
    COrderDataCenter* c = centre;
    connect(c, &COrderDataCenter::outUpdateThatDayOrderSignal, this, &CUIOrderDataManage::outDistributionOrderDataSlot);
    connect(c, &COrderDataCenter::outUpdateThatDayTransSignal, this, &CUIOrderDataManage::outDistributionTransDataSlot);
    connect(c, &COrderDataCenter::outUpdateHistoryOrderSignal, this,
            &CUIOrderDataManage::outDistributionHisOrderDataSlot);
    connect(c, &COrderDataCenter::outUpdateHistoryTransSignal, this,
            &CUIOrderDataManage::outDistributionHisTransDataSlot);
    connect(c, &COrderDataCenter::outHistoryQueryFailedSignal, this, &CUIOrderDataManage::outHistoryQueryFailedSlot);
    connect(c, &COrderDataCenter::outAddOrderSignal, this, &CUIOrderDataManage::outPushOrderDataSlot);
    connect(c, &COrderDataCenter::outAddTransSignal, this, &CUIOrderDataManage::outPushTransDataSlot);
    connect(c, &COrderDataCenter::outQueryOrderByCacheSignal, this,
            &CUIOrderDataManage::outDistributionOrderDataByCacheSlot);
    connect(c, &COrderDataCenter::UIGridOrderControlSignal, this, &CUIOrderDataManage::UiGridOrderControlSlot);
    connect(m_gridControl, &COrderDataModelControl::outQueryOrderDataSignal, this,
            &CUIOrderDataManage::outQueryOrderDataSlot);
    connect(m_gridControl, &COrderDataModelControl::updateOrderTotalRowSignal, this,
            &CUIOrderDataManage::updateOrderTotalRowSlot);
    connect(m_gridControl, &COrderDataModelControl::outQueryTransDataSignal, this,
            &CUIOrderDataManage::outQueryTransDataSlot);
    connect(m_gridControl, &COrderDataModelControl::updateTransTotalRowSignal, this,
            &CUIOrderDataManage::updateTransTotalRowSlot);
    // Connected but not started: registering the first grid starts the timer, and removing the
    // last one stops it.
    connect(m_gridTimer, &QTimer::timeout, this, &CUIOrderDataManage::queryOrderDataSlot);
    connect(c, &COrderDataCenter::updateClosePositionDataSignal, this,
            &CUIOrderDataManage::updateClosePositionDataSlot);
    return true;
}

// ------------------------------------------------------------ today's lists

bool CUIOrderDataManage::resubscribe(Subscriptions& subs, IThatDayOrderDataObserver* observer,
                                     const QStringList& accounts, QStringList& unsub)
{
    // Returns true when the centre has to be told, and then sets unsub to the observer's former
    // accounts. With A, B stored and B, C requested, it returns true with unsub A, B, so B stands
    // in both lists of the signal. Requesting B, C again returns false and nothing is sent.
    const auto it = subs.find(observer);
    if (it == subs.end()) {
        subs.insert(observer, accounts);
        unsub.clear();
        return true;
    }
    // Order matters: the same accounts in another order are a new list.
    if (it.value() == accounts)
        return false;
    unsub = it.value();
    it.value() = accounts;
    return true;
}

void CUIOrderDataManage::subscribeThatDayOrder(const QStringList& accounts, IThatDayOrderDataObserver* observer)
{
    // The new list is stored before the signal goes out, so data delivered during the emit already
    // finds the observer.
    QStringList unsub;
    if (resubscribe(m_orderSubscriptions, observer, accounts, unsub) && m_orderDataCenter)
        emit m_orderDataCenter->inQueryOrderItemSignal(accounts, unsub);
}

void CUIOrderDataManage::subscribeThatDayTrans(const QStringList& accounts, IThatDayOrderDataObserver* observer)
{
    QStringList unsub;
    if (resubscribe(m_transSubscriptions, observer, accounts, unsub) && m_orderDataCenter)
        emit m_orderDataCenter->inQueryTodayTransItemSignal(accounts, unsub);
}

void CUIOrderDataManage::unsubscribeThatDayOrder(IThatDayOrderDataObserver* observer)
{
    // An observer that never subscribed is ignored. Otherwise the signal carries an empty list of
    // new accounts, which makes it a pure unsubscription.
    const auto it = m_orderSubscriptions.find(observer);
    if (it == m_orderSubscriptions.end())
        return;
    // Copied before the erase, which invalidates the iterator and destroys the list it points to.
    const QStringList removed = it.value();
    m_orderSubscriptions.erase(it);
    if (m_orderDataCenter)
        emit m_orderDataCenter->inQueryOrderItemSignal(QStringList(), removed);
}

void CUIOrderDataManage::unsubscribeThatDayTrans(IThatDayOrderDataObserver* observer)
{
    const auto it = m_transSubscriptions.find(observer);
    if (it == m_transSubscriptions.end())
        return;
    const QStringList removed = it.value();
    m_transSubscriptions.erase(it);
    if (m_orderDataCenter)
        emit m_orderDataCenter->inQueryTodayTransItemSignal(QStringList(), removed);
}

// Serves both today's orders and today's trades: the flag picks the subscription map and the
// matching callback.
void CUIOrderDataManage::distribute(const QVariant& var, bool orders)
{
    if (!holds<QList<UIShowStruct::STOrderData>>(var)) {
        LOG_ERROR("ui", QStringLiteral("[CUIOrderDataManage] UIShowStruct::STOrderData error"));
        return;
    }
    // An empty list names no account and so has no addressee. It is logged and dropped, so
    // observers are never told of an empty result this way.
    const QList<UIShowStruct::STOrderData> list = var.value<QList<UIShowStruct::STOrderData>>();
    if (list.isEmpty()) {
        LOG_ERROR("ui", QStringLiteral("[CUIOrderDataManage] The order list is empty"));
        return;
    }
    // Copy: an observer may subscribe or unsubscribe while it is called.
    const Subscriptions subs = orders ? m_orderSubscriptions : m_transSubscriptions;
    // The first record's account stands for the whole list. A list must therefore hold one account
    // only, because the accounts of its other records are not looked at.
    forEachSubscriber(subs, list.first().account, [&](IThatDayOrderDataObserver* o) {
        if (orders)
            o->onDistributionOrderData(list);
        else
            o->onDistributionTransData(list);
    });
}

// The single-record counterpart of distribute, for changes that arrive after the first list. A
// record goes to the observers whose lists name its account.
void CUIOrderDataManage::push(const QVariant& var, bool orders)
{
    if (!holds<UIShowStruct::STOrderData>(var)) {
        LOG_ERROR("ui", QStringLiteral("[CUIOrderDataManage] UIShowStruct::STOrderData error"));
        return;
    }
    const UIShowStruct::STOrderData record = var.value<UIShowStruct::STOrderData>();
    // Copied for the same reason as in distribute. QMap shares its data between copies, so this
    // costs next to nothing unless the original is changed during the calls.
    const Subscriptions subs = orders ? m_orderSubscriptions : m_transSubscriptions;
    forEachSubscriber(subs, record.account, [&](IThatDayOrderDataObserver* o) {
        if (orders)
            o->onPushOrderData(record);
        else
            o->onPushTransData(record);
    });
}

void CUIOrderDataManage::outDistributionOrderDataSlot(const QVariant& varOrderList)
{
    distribute(varOrderList, true);
}

void CUIOrderDataManage::outDistributionTransDataSlot(const QVariant& varTransList)
{
    distribute(varTransList, false);
}

void CUIOrderDataManage::outPushOrderDataSlot(const QVariant& varOrder)
{
    // The lists first: a box this push settles runs an event loop of its own.
    push(varOrder, true);
    // The empty check comes first, so that the usual push, with nothing watched, skips the second
    // unpacking. The type is tested again because push does not report back that it rejected the
    // variant.
    if (!m_watchedRequests.isEmpty() && holds<UIShowStruct::STOrderData>(varOrder))
        noteBooked(varOrder.value<UIShowStruct::STOrderData>());
}

// ------------------------------------------------------------ orders of several requests

void CUIOrderDataManage::watchOrderRequests(QList<STAddOrderRequest>& requests, OrderPartRefusalHandler onRefusedPart)
{
    // Registers the requests of one order as a unit: one shared WatchedOrder is reachable under
    // each request id and also from m_watchedOrders. Its requests, states and orderNos run in
    // parallel by index. A state is 0 while unanswered, 1 once booked and 2 once refused. The ids
    // are written into the caller's list, so call this before sending, and send those same
    // objects.
    auto order = std::make_shared<WatchedOrder>();
    for (STAddOrderRequest& r : requests) {
        // The codec's own counter: no id the link draws for another request
        // can equal it.
        r.requestId = CDuvPkg::nextRequestId();
        m_watchedRequests.insert(r.requestId, order);
    }
    // Copied only after the loop, so that the stored requests carry the new ids, by which
    // findWatched and dropWatched look them up.
    order->requests = requests;
    order->states = QList<int>(requests.size(), 0);
    // Filled with empty strings; an empty number means that none is known yet.
    order->orderNos.resize(requests.size());
    order->onRefusedPart = std::move(onRefusedPart);
    m_watchedOrders.append(order);
    QList<Report> reports;
    // New orders join at the back and the excess leaves at the front, so the longest watched order
    // goes first. This bounds the memory held for requests that are never answered.
    while (m_watchedOrders.size() > kMaxWatchedOrders) {
        LOG_WARN("ui", QStringLiteral("[CUIOrderDataManage] order of request %1 no longer watched: too many unanswered")
                           .arg(m_watchedOrders.first()->requests.value(0).requestId));
        dropWatched(m_watchedOrders.first(), &reports);
    }
    runReports(reports);
}

void CUIOrderDataManage::forgetOrderRequests(const QList<STAddOrderRequest>& requests)
{
    QList<Report> reports;
    // The first id found drops its whole order, the sibling requests included. The ids of those
    // siblings later in the list then find nothing, so an order is dropped only once.
    for (const STAddOrderRequest& r : requests) {
        if (const WatchedPtr order = m_watchedRequests.value(r.requestId))
            dropWatched(order, &reports);
    }
    runReports(reports);
}

// Ends the watch on an order as a whole. Once its ids are out of the map, a further answer to any
// of them is handled like one for an order that was never watched.
void CUIOrderDataManage::dropWatched(const WatchedPtr& order, QList<Report>* reports)
{
    for (const STAddOrderRequest& r : order->requests)
        m_watchedRequests.remove(r.requestId);
    m_watchedOrders.removeOne(order);
    // Nothing left to wait for: a held refusal is an ordinary order error.
    for (const HeldRefusal& h : std::exchange(order->held, {})) {
        if (reports && h.showPlain)
            reports->append({{}, {}, h.showPlain});
    }
}

CUIOrderDataManage::WatchedPtr CUIOrderDataManage::findWatched(const QString& clientRef, const PushEcho* echo,
                                                               int& index) const
{
    // The request id is the part of the reference before the first underscore: 123_7 gives 123,
    // and a plain 123 works too. A reference that does not start with a number in that way belongs
    // to no watched request. index is meaningful only when an order is returned.
    bool numeric = false;
    const uint32_t id = clientRef.section(QLatin1Char('_'), 0, 0).toUInt(&numeric);
    const WatchedPtr order = numeric ? m_watchedRequests.value(id) : WatchedPtr();
    if (!order)
        return {};
    // Needs no bounds check: an id is in the map only while its order is watched, and the map and
    // the order's requests were filled with the same ids.
    index = 0;
    while (order->requests.at(index).requestId != id)
        ++index;
    // Without an echo the id alone decides. takeOrderRefusal relies on this for the direct reply
    // to an add request.
    if (!echo)
        return order;
    // A push: another session's order (or an earlier run's) may carry the
    // same reference; ours echoes what we sent, and once booked it is known
    // by its number.
    const STAddOrderRequest& r = order->requests.at(index);
    // Empty until a push has supplied the order number. From then on only the number is compared,
    // so a later push whose price or quantity has changed still matches.
    const QString& known = order->orderNos.at(index);
    // The gateway echoes the quantity and price as the request's doubles
    // (0 for an order without a price): equal but for rounding.
    const auto same = [](double a, double b) {
        // Relative tolerance with a floor: for prices of 1 or less it is 1e-9, for 25000 it is
        // 0.000025. The floor of 1.0 keeps the limit from shrinking to nothing near zero, and 0
        // against 0 counts as equal.
        return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
    };
    const bool ours = !known.isEmpty()
                          ? echo->orderNo == known
                          : r.account == echo->account && r.symbol == echo->symbol && r.orderType == echo->side
                                && r.runner == echo->runner && same(r.quantity, echo->quantity)
                                && same(r.price, echo->price);
    if (!ours) {
        LOG_INFO("ui", QStringLiteral("[CUIOrderDataManage] push of reference %1 (order %2, account %3, symbol %4, "
                                      "runner %5) is not this session's request")
                           .arg(clientRef, echo->orderNo, echo->account, echo->symbol, echo->runner));
        return {};
    }
    return order;
}

void CUIOrderDataManage::noteBooked(const UIShowStruct::STOrderData& booked)
{
    int index = 0;
    // The members are filled by position, so this order must follow the declaration of PushEcho.
    // The same holds for the echo built in takeOrderRefusal.
    const PushEcho echo{booked.orderNo, booked.account,  booked.symbol, booked.side,
                        booked.runner,  booked.quantity, booked.price};
    const WatchedPtr order = findWatched(booked.clientRef, &echo, index);
    // Only the first push of an unanswered request counts as its booking. Later pushes of the same
    // order change nothing here, and a request already refused does not turn back into a booked
    // one.
    if (!order || order->states.at(index) != 0)
        return;
    order->states[index] = 1;
    order->orderNos[index] = booked.orderNo;
    // The booking may be what a held refusal of another request was waiting for: settle then turns
    // that refusal into a report naming this order.
    QList<Report> reports;
    settle(order, reports);
    runReports(reports);
}

// Builds the message that one request stands while another was refused; both arguments are indexes
// into the same order. Everything is copied into the report, because the order may be dropped
// before the report is run. sentOrderNo stays empty when the standing request has not been
// answered yet. The log line is written here, even if no handler was given.
CUIOrderDataManage::Report CUIOrderDataManage::partReport(const WatchedOrder& order, int standing, int refused,
                                                          int code, const QString& message)
{
    Report report;
    report.handler = order.onRefusedPart;
    report.part.sent = order.requests.at(standing);
    report.part.sentOrderNo = order.orderNos.at(standing);
    report.part.refused = order.requests.at(refused);
    report.part.code = code;
    report.part.message = message;
    LOG_ERROR("ui", QStringLiteral("[CUIOrderDataManage] request %1 refused (%2) while request %3 (order %4) stands")
                        .arg(report.part.refused.requestId)
                        .arg(code)
                        .arg(report.part.sent.requestId)
                        .arg(report.part.sentOrderNo));
    return report;
}

// Decides each held refusal by the state of the other requests. Say 0 and 1 of three requests are
// refused and held. If 2 is then booked, both are reported against 2; if 2 is refused too, nothing
// stands and both show their plain prompts. While 2 is unanswered they stay held, unless the wait
// is over: then 2 is taken as standing.
void CUIOrderDataManage::settle(const WatchedPtr& order, QList<Report>& reports, bool timedOut)
{
    QList<HeldRefusal> still;
    for (const HeldRefusal& h : std::exchange(order->held, {})) {
        // First match in each case, so the lowest index is named. A booked request is preferred to
        // an unanswered one, since it is known to stand and has an order number.
        int booked = -1;
        int waiting = -1;
        for (int i = 0; i < order->states.size(); ++i) {
            if (i == h.index)
                continue;
            if (order->states.at(i) == 1 && booked < 0)
                booked = i;
            if (order->states.at(i) == 0 && waiting < 0)
                waiting = i;
        }
        if (booked >= 0)
            reports.append(partReport(*order, booked, h.index, h.code, h.message));
        else if (waiting >= 0 && timedOut)
            reports.append(partReport(*order, waiting, h.index, h.code, h.message));
        else if (waiting >= 0)
            still.append(h);
        else if (h.showPlain)
            reports.append({{}, {}, h.showPlain});  // the whole order refused
    }
    order->held = still;
    // The watch ends once each request is answered and no refusal is held, or at the timeout
    // regardless of what is still open. After a timeout, still is empty, because the unanswered
    // case was reported above.
    if (timedOut || (still.isEmpty() && !order->states.contains(0)))
        dropWatched(order, &reports);
}

void CUIOrderDataManage::runReports(const QList<Report>& reports)
{
    // After every change of state: a box runs an event loop of its own, in
    // which further answers arrive.
    for (const Report& r : reports) {
        // A report carries either a plain prompt or a part for the handler. If the order was
        // registered without a handler, a part report has neither, and its log line is all that
        // remains of it.
        if (r.showPlain)
            r.showPlain();
        else if (r.handler)
            r.handler(r.part);
    }
}

OrderRefusalTake CUIOrderDataManage::takeOrderRefusal(uint msgType, const STOrderInfo& error, const QString& message,
                                                      std::function<void()> showPlain)
{
    // Three message types can carry the refusal of a new order: the direct reply and two kinds of
    // push. The result tells the caller what became of it. Plain means it was not taken over here,
    // and showPlain has not been called. Repeat means this request's refusal was already handled,
    // Named that it was reported with the standing request, and Held that showPlain is kept for
    // later.
    const bool reply = msgType == DuvMsgId::MSG_ID_ADD_ORDER;
    if (!reply && msgType != DuvMsgId::MSG_ID_PUSH_ORDER && msgType != DuvMsgId::MSG_ID_PUSH_ERR_ORDER)
        return OrderRefusalTake::Plain;
    int refused = 0;
    const PushEcho echo{error.orderNo, error.account,  error.symbol, error.orderType,
                        error.runner,  error.quantity, error.price};
    // A reply is matched by id alone, while a push must also match by its contents or its order
    // number, as another session's order may carry the same reference.
    const WatchedPtr order = findWatched(error.clientref, reply ? nullptr : &echo, refused);
    if (!order)
        return OrderRefusalTake::Plain;
    // Stops a second refusal of the same request, by whichever message type it comes, from being
    // reported or held again.
    if (order->states.at(refused) == 2)
        return OrderRefusalTake::Repeat;
    // A request already booked can be refused afterwards as well: its state goes from 1 to 2, and
    // it no longer counts as standing for its siblings.
    order->states[refused] = 2;
    // Its number, when pushed: a later push of another number is not ours.
    if (!reply && order->orderNos.at(refused).isEmpty())
        order->orderNos[refused] = error.orderNo;
    // What stands: a request of the order the gateway booked, or an earlier
    // one still unanswered (the gateway answers a link's requests in order:
    // it went out).
    int booked = -1;
    int earlierWaiting = -1;
    bool laterWaiting = false;
    // Take requests 0, 1 and 2, none booked. If 1 is refused while 0 is unanswered, 0 is taken as
    // standing and the refusal is named at once. If 0 is refused while 1 is unanswered, nothing is
    // known to stand yet, and the refusal is held. If the others have been refused already, it
    // stays Plain.
    for (int i = 0; i < order->states.size(); ++i) {
        const int state = order->states.at(i);
        if (i == refused)
            continue;
        if (state == 1 && booked < 0)
            booked = i;
        else if (state == 0 && i < refused && earlierWaiting < 0)
            earlierWaiting = i;
        else if (state == 0 && i > refused)
            laterWaiting = true;
    }
    const int standing = booked >= 0 ? booked : earlierWaiting;
    QList<Report> reports;
    OrderRefusalTake take = OrderRefusalTake::Plain;
    if (standing >= 0) {
        reports.append(partReport(*order, standing, refused, error.errcode, message));
        take = OrderRefusalTake::Named;
    } else if (laterWaiting) {
        // Only this branch takes over showPlain, so a held refusal must later end either in a part
        // report or in the plain prompt.
        order->held.append({refused, error.errcode, message, std::move(showPlain)});
        // The timer holds the order weakly, so that waiting does not keep a finished order alive.
        // If the order was dropped meanwhile, lock gives null; if it is still watched but its
        // refusals have been reported, held is empty. In both cases nothing is left to do. Passing
        // this as context keeps the call from running after the manager is destroyed.
        std::weak_ptr<WatchedOrder> weak = order;
        QTimer::singleShot(m_heldRefusalWaitMs, this, [this, weak] {
            const WatchedPtr held = weak.lock();
            if (!held || held->held.isEmpty())
                return;
            QList<Report> late;
            // Settles the refusals held at this moment, including those added after this timer was
            // started, and ends the watch. The timers of those others then find nothing.
            settle(held, late, true);
            runReports(late);
        });
        LOG_ERROR("ui", QStringLiteral("[CUIOrderDataManage] request %1 refused (%2); held until the order's later "
                                       "requests are answered")
                            .arg(order->requests.at(refused).requestId)
                            .arg(error.errcode));
        take = OrderRefusalTake::Held;
    }
    // Needed after every outcome: if this was the last open request, the refusals held earlier are
    // released here and the order is dropped. A refusal held just above stays held, since a later
    // request is still unanswered.
    settle(order, reports);
    runReports(reports);
    return take;
}

void CUIOrderDataManage::outPushTransDataSlot(const QVariant& varTrans)
{
    // Trades go only to the subscribers. They do not mark a watched request as booked; that takes
    // an order push.
    push(varTrans, false);
}

// ------------------------------------------------------------ commands

void CUIOrderDataManage::addOrder(const QVariant& v)
{
    // Here and in the commands below, the variant is passed on without being unpacked, so this
    // class does not notice a wrong type. If there is no centre, the command is dropped and the
    // caller is not told.
    if (m_orderDataCenter)
        emit m_orderDataCenter->inAddOrderSignal(v);
}

void CUIOrderDataManage::changeOrder(const QVariant& v)
{
    if (m_orderDataCenter)
        emit m_orderDataCenter->inChangeOrderSignal(v);
}

void CUIOrderDataManage::cancelOrder(const QVariant& v)
{
    if (m_orderDataCenter)
        emit m_orderDataCenter->inCancelOrderSignal(v);
}

void CUIOrderDataManage::bulkCancelOrder(const QVariant& v)
{
    if (m_orderDataCenter)
        emit m_orderDataCenter->inBulkCancelOrderSignal(v);
}

void CUIOrderDataManage::activeOrder(const QVariant& v)
{
    if (m_orderDataCenter)
        emit m_orderDataCenter->inActiveOrderSignal(v);
}

void CUIOrderDataManage::inActiveOrder(const QVariant& v)
{
    if (m_orderDataCenter)
        emit m_orderDataCenter->inInActiveOrderSignal(v);
}

void CUIOrderDataManage::quoteRequest(const QVariant& v)
{
    if (m_orderDataCenter)
        emit m_orderDataCenter->inQuoteRequestSignal(v);
}

// ------------------------------------------------------------ cached look-ups

void CUIOrderDataManage::addOrderDataCallback(const QString& viewId, UiOrderDataCallback* callback)
{
    // The first callback under a view id stays until it is removed; a second one is ignored, not
    // swapped in. The pointer is not owned, so its owner must remove it before the callback goes
    // away.
    if (!m_cacheCallbacks.contains(viewId))
        m_cacheCallbacks.insert(viewId, callback);
}

void CUIOrderDataManage::removeOrderDataCallback(const QString& viewId)
{
    m_cacheCallbacks.remove(viewId);
}

void CUIOrderDataManage::queryOrderByCache(const QString& viewId, const QString& account, int type,
                                           const QVariant& condition)
{
    // The answer is matched by view id alone, so a callback has to be registered under viewId by
    // the time it arrives.
    if (m_orderDataCenter)
        emit m_orderDataCenter->inQueryOrderByCacheSignal(viewId, account, type, condition);
}

void CUIOrderDataManage::outDistributionOrderDataByCacheSlot(const QString& viewId, int type,
                                                             const QVariant& varOrderList)
{
    // value gives a null pointer for an unknown view id, so an answer for a view already removed
    // is dropped without a log line.
    UiOrderDataCallback* callback = m_cacheCallbacks.value(viewId);
    if (!callback)
        return;
    // The type inside the variant selects the callback. An empty list still counts as a list; only
    // a variant of neither type, such as an invalid one, is reported as empty.
    if (holds<QList<UIShowStruct::STOrderData>>(varOrderList))
        callback->onOrderListByCache(viewId, type, varOrderList.value<QList<UIShowStruct::STOrderData>>());
    else if (holds<UIShowStruct::STOrderData>(varOrderList))
        callback->onOrderDataByCache(viewId, type, varOrderList.value<UIShowStruct::STOrderData>());
    else
        callback->onOrderDataByCacheEmpty(viewId, type);
}

// ------------------------------------------------------------ history

void CUIOrderDataManage::queryHisOrder(const STQueryHisOrderRequest& request, IHisOrderDataObserver* observer)
{
    // Unlike the view callbacks, a second observer under the same request id replaces the first.
    // It is entered before the signal, so that an immediate answer finds it, and it stays after
    // the answer until it is removed. Orders and trades have separate maps, so one id can be used
    // in both.
    m_hisOrderObservers.insert(request.reqId, observer);
    if (m_orderDataCenter)
        emit m_orderDataCenter->inQueryHisOrderItemSignal(QVariant::fromValue(request));
}

void CUIOrderDataManage::queryHisTrans(const STQueryHisOrderRequest& request, IHisOrderDataObserver* observer)
{
    m_hisTransObservers.insert(request.reqId, observer);
    if (m_orderDataCenter)
        emit m_orderDataCenter->inQueryHisTransItemSignal(QVariant::fromValue(request));
}

void CUIOrderDataManage::removeHisDataObserver(int reqId)
{
    // Removes only the order entry; an observer waiting for trades under the same id stays
    // registered.
    m_hisOrderObservers.remove(reqId);
}

void CUIOrderDataManage::removeHisTransObserver(int reqId)
{
    m_hisTransObservers.remove(reqId);
}

QList<int> CUIOrderDataManage::hisObserverIds() const
{
    // The union of both maps: ids 1, 2 for orders and 2, 3 for trades give 1, 2, 3.
    QList<int> ids = m_hisOrderObservers.keys();
    for (int id : m_hisTransObservers.keys())
        if (!ids.contains(id))
            ids << id;
    return ids;
}

void CUIOrderDataManage::distributeHistory(int reqId, const QVariant& var, bool orders)
{
    IHisOrderDataObserver* observer = (orders ? m_hisOrderObservers : m_hisTransObservers).value(reqId);
    if (!observer) {
        LOG_ERROR("ui", QStringLiteral("[CUIOrderDataManage] No %1 subscribers").arg(reqId));
        return;
    }
    if (!holds<QList<UIShowStruct::STOrderData>>(var)) {
        LOG_ERROR("ui", QStringLiteral("[CUIOrderDataManage] UIShowStruct::STOrderData error"));
        return;
    }
    // An empty list is passed on, unlike in distribute, because the observer is found by request
    // id, not by a record's account. The view thus learns that its query found nothing.
    const QList<UIShowStruct::STOrderData> list = var.value<QList<UIShowStruct::STOrderData>>();
    if (orders)
        observer->onUpdateHisOrderData(list);
    else
        observer->onUpdateHisTransData(list);
}

void CUIOrderDataManage::outDistributionHisOrderDataSlot(int reqId, const QVariant& varOrder)
{
    distributeHistory(reqId, varOrder, true);
}

void CUIOrderDataManage::outDistributionHisTransDataSlot(int reqId, const QVariant& varOrder)
{
    distributeHistory(reqId, varOrder, false);
}

QString CUIOrderDataManage::hisQueryFailedText(int code, const QString& message)
{
    // Starts as the received message, which therefore stands unless the translation writes
    // something else into it.
    QString text = message;
    BaseConfig::instance()->getErrorCodeTranslate(code, text);
    // The text is inserted last, so a percent sign followed by a digit inside it is not taken for
    // a placeholder.
    return tr("History query failed. error code:%1, error message:%2").arg(code).arg(text);
}

void CUIOrderDataManage::outHistoryQueryFailedSlot(int reqId, bool orders, int code, const QString& message)
{
    const QString text = hisQueryFailedText(code, message);
    LOG_ERROR("ui", QStringLiteral("[CUIOrderDataManage] history query %1 failed: %2").arg(reqId).arg(text));
    IHisOrderDataObserver* observer = (orders ? m_hisOrderObservers : m_hisTransObservers).value(reqId);
    if (!observer)
        return;  // dropped by its view meanwhile: nobody waits for it
    // Shows one prompt per request id, also when its order and its trade query both fail. The
    // observer is still told each time.
    if (!m_failedHisIds.contains(reqId)) {
        m_failedHisIds.append(reqId);
        // Remembers the 16 latest failed ids. The seventeenth pushes out the oldest, and a further
        // failure of that one would prompt again.
        while (m_failedHisIds.size() > 16)
            m_failedHisIds.removeFirst();
        notifier()->notify(kErrorNotice, text, QVariant());
    }
    observer->onHisQueryFailed(text);
}

// ------------------------------------------------------------ grids

void CUIOrderDataManage::startGridTimer()
{
    // Starting a running QTimer begins its interval anew, so without this check each newly added
    // grid would put off the next poll of the others.
    if (!m_gridTimer->isActive())
        m_gridTimer->start();
}

void CUIOrderDataManage::stopGridTimerWhenIdle()
{
    // Order and trade grids share the one timer, so it may stop only when both maps are empty.
    if (m_orderGrids.isEmpty() && m_transGrids.isEmpty() && m_gridTimer->isActive())
        m_gridTimer->stop();
}

bool CUIOrderDataManage::isGridTimerActive() const
{
    return m_gridTimer->isActive();
}

void CUIOrderDataManage::addGridOrderCallback(const QString& viewId, UiGridOrderDataCallback* callback)
{
    // The first callback under a view id is kept until it is removed. Order and trade grids are
    // registered separately, so a view can have an entry in each map.
    if (!m_orderGrids.contains(viewId))
        m_orderGrids.insert(viewId, callback);
    startGridTimer();
}

void CUIOrderDataManage::addGridTransCallback(const QString& viewId, UiGridOrderDataCallback* callback)
{
    if (!m_transGrids.contains(viewId))
        m_transGrids.insert(viewId, callback);
    startGridTimer();
}

void CUIOrderDataManage::removeGridOrderCallback(const QString& viewId)
{
    m_orderGrids.remove(viewId);
    stopGridTimerWhenIdle();
}

void CUIOrderDataManage::removeGridTransCallback(const QString& viewId)
{
    m_transGrids.remove(viewId);
    stopGridTimerWhenIdle();
}

void CUIOrderDataManage::updateOmsOrderSort(const QString& viewId, int column, int sort)
{
    // Sorting, filtering, deleting and the grid actions below go to the grid model control, not to
    // the centre, so they do not depend on a centre being set.
    emit m_gridControl->updateOmsOrderSortSignal(viewId, column, sort);
}

void CUIOrderDataManage::updateTransSort(const QString& viewId, int column, int sort)
{
    emit m_gridControl->updateTransSortSignal(viewId, column, sort);
}

void CUIOrderDataManage::updateOrderFiltering(const QString& viewId, const QVariant& varfilteringList)
{
    emit m_gridControl->updateOrderFilteringSignal(viewId, varfilteringList);
}

void CUIOrderDataManage::deleteOrderData(const QString& viewId)
{
    emit m_gridControl->deleteOrderDataSignal(viewId);
}

void CUIOrderDataManage::deleteTransData(const QString& viewId)
{
    emit m_gridControl->deleteTransDataSignal(viewId);
}

void CUIOrderDataManage::allGridOrderControl(const QString& viewId, int orderControlType)
{
    emit m_gridControl->allGridOrderControlSignal(viewId, orderControlType);
}

void CUIOrderDataManage::gridOrderControl(int controlType, const QStringList& orderList, bool isShowMessage)
{
    emit m_gridControl->gridOrderControlSignal(controlType, orderList, isShowMessage);
}

void CUIOrderDataManage::queryOrderDataSlot()
{
    // Copies: a grid may remove itself while it reports its range.
    const auto orderGrids = m_orderGrids;
    // One poll: each grid names the rows it wants, and the request goes out under its view id. The
    // rows and the total count come back through separate slots, which look the grid up again, as
    // it may have been removed in between.
    for (auto it = orderGrids.constBegin(); it != orderGrids.constEnd(); ++it) {
        // A grid that leaves its range untouched asks for rows 0 to 0.
        int firstRow = 0;
        int lastRow = 0;
        it.value()->getOrderQueryRange(firstRow, lastRow);
        emit m_gridControl->queryOmsOrderDataSignal(it.key(), firstRow, lastRow);
    }
    const auto transGrids = m_transGrids;
    for (auto it = transGrids.constBegin(); it != transGrids.constEnd(); ++it) {
        int firstRow = 0;
        int lastRow = 0;
        it.value()->getTransQueryRange(firstRow, lastRow);
        emit m_gridControl->queryTransDataSignal(it.key(), firstRow, lastRow);
    }
}

namespace {

// Only grids that are there are asked (the grid timer), so an answer without
// its grid is one for a view closed after it asked: normal at exit.
void logNoGrid(const QString& viewId)
{
    LOG_DEBUG("ui", QStringLiteral("[CUIOrderDataManage] No %1 window found").arg(viewId));
}

} // namespace

void CUIOrderDataManage::updateOrderTotalRowSlot(const QString& viewId, int totalRow)
{
    if (UiGridOrderDataCallback* grid = m_orderGrids.value(viewId))
        grid->updateOrderTotalRow(totalRow);
    else
        logNoGrid(viewId);
}

void CUIOrderDataManage::updateTransTotalRowSlot(const QString& viewId, int totalRow)
{
    if (UiGridOrderDataCallback* grid = m_transGrids.value(viewId))
        grid->updateTransTotalRow(totalRow);
    else
        logNoGrid(viewId);
}

void CUIOrderDataManage::outQueryOrderDataSlot(const QString& viewId, const QVariant& varOrder)
{
    UiGridOrderDataCallback* grid = m_orderGrids.value(viewId);
    if (!grid)
        logNoGrid(viewId);
    else if (holds<QMap<int, UIShowStruct::STGridOrderData>>(varOrder))
        grid->updateOrderData(varOrder.value<QMap<int, UIShowStruct::STGridOrderData>>());
    else
        LOG_ERROR("ui", QStringLiteral("[CUIOrderDataManage] Parameter parsing failed"));
}

void CUIOrderDataManage::outQueryTransDataSlot(const QString& viewId, const QVariant& varOrder)
{
    UiGridOrderDataCallback* grid = m_transGrids.value(viewId);
    if (!grid)
        logNoGrid(viewId);
    else if (holds<QMap<int, UIShowStruct::STGridTransData>>(varOrder))
        grid->updateTransData(varOrder.value<QMap<int, UIShowStruct::STGridTransData>>());
    else
        LOG_ERROR("ui", QStringLiteral("[CUIOrderDataManage] Parameter parsing failed"));
}

// ------------------------------------------------------------ open/close

void CUIOrderDataManage::addOpenClosePositionCallback(const QString& viewId, const PositionFilter& filter,
                                                      UiOpenClosePositionDataCallback* callback)
{
    // A view id that is already registered is left alone, so a second model is not requested for
    // it. To change the filter of a registered view, use setClosePositionFilter.
    if (m_openCloseCallbacks.contains(viewId))
        return;
    // Stored before the signal, so that data sent back during the emit already finds its callback.
    m_openCloseCallbacks.insert(viewId, callback);
    if (m_orderDataCenter)
        emit m_orderDataCenter->createOpenClosePositionDataModelSignal(viewId, QVariant::fromValue(filter));
}

void CUIOrderDataManage::setClosePositionFilter(const QString& viewId, const PositionFilter& filter)
{
    // A view that is not registered has had no model requested for it, so there is nothing to
    // filter. The same check guards the query below.
    if (m_openCloseCallbacks.contains(viewId) && m_orderDataCenter)
        emit m_orderDataCenter->setClostPositionFillterSignal(viewId, QVariant::fromValue(filter));
}

void CUIOrderDataManage::queryClosePositionData(const QString& viewId, uint beginRow, uint count)
{
    if (m_openCloseCallbacks.contains(viewId) && m_orderDataCenter)
        emit m_orderDataCenter->queryOpenClosePositionDataSignal(viewId, beginRow, count);
}

void CUIOrderDataManage::removeOpenClosePositionCallback(const QString& viewId)
{
    // remove returns the number of entries taken out, so an unknown view id, or a second removal,
    // sends no delete signal.
    if (!m_openCloseCallbacks.remove(viewId))
        return;
    if (m_orderDataCenter)
        emit m_orderDataCenter->deleteOpenClosePositionModelSignal(viewId);
}

void CUIOrderDataManage::updateClosePositionDataSlot(const QString& viewId, const QVariant& data, uint rowCount)
{
    UiOpenClosePositionDataCallback* callback = m_openCloseCallbacks.value(viewId);
    if (!callback || !holds<QMap<int, ClosePositionInfo>>(data))
        return;
    // The row count goes first, so that the callback knows the new size before it is handed the
    // rows.
    callback->updateClosePositionRowCount(rowCount);
    callback->updateClosePositionData(data.value<QMap<int, ClosePositionInfo>>());
}

// ------------------------------------------------------------ grid actions

void CUIOrderDataManage::UiGridOrderControlSlot(int orderControlType, const QVariant& orderList, bool isShowMessage)
{
    if (!holds<QList<UIShowStruct::STOrderData>>(orderList))
        return;
    const QList<UIShowStruct::STOrderData> orders = orderList.value<QList<UIShowStruct::STOrderData>>();
    // The flag at the end is activate for switchOrders and up for stepOrders: 3 activates and 4
    // deactivates, 6 raises the price by one tick and 7 lowers it. Amending and stepping do not
    // receive isShowMessage, so they ask for no confirmation here.
    switch (orderControlType) {
    case 1:
        amendOrders(orders);
        break;
    case 2:
        cancelOrders(orders, isShowMessage);
        break;
    case 3:
        switchOrders(orders, isShowMessage, true);
        break;
    case 4:
        switchOrders(orders, isShowMessage, false);
        break;
    case 6:
        stepOrders(orders, true);
        break;
    case 7:
        stepOrders(orders, false);
        break;
    default:
        break;  // 5 is answered by the centre as 2; nothing else is an action
    }
}

void CUIOrderDataManage::amendOrders(const QList<UIShowStruct::STOrderData>& orders)
{
    const AmendDialogFactory& factory = amendDialogFactory();
    for (const UIShowStruct::STOrderData& order : orders) {
        if (!factory) {
            LOG_ERROR("ui", QStringLiteral("[CUIOrderDataManage] No amend-order dialog registered"));
            continue;
        }
        // The dialog deletes itself when closed; nothing is kept here.
        factory(1, order);
    }
}

void CUIOrderDataManage::cancelOrders(const QList<UIShowStruct::STOrderData>& orders, bool isShowMessage)
{
    // Each order is handled on its own: declining one, or a failed login look-up, skips that order
    // and the loop goes on with the next.
    for (const UIShowStruct::STOrderData& order : orders) {
        // Confirmation first: with the setting on, the cancel view sends.
        if (isShowMessage && !notifier()->notify(kCancelNotice, QString(), QVariant::fromValue(order)))
            continue;
        QString clientId;
        if (!loggedInClient(clientId)) {
            notifier()->notify(kTipNotice, tr("Failed to obtain user information"), QVariant());
            continue;
        }
        STCancelOrderRequest request;
        request.orderNo = order.orderNo;
        // The runner is the client logged in now, who gives the command, not the runner recorded
        // in the order. The other actions below do the same.
        request.runner = clientId;
        request.clientId = clientId;
        COrderMsgAnalysisManage::instance()->checkOrderRequest(QVariant::fromValue(request), false);
    }
}

void CUIOrderDataManage::switchOrders(const QList<UIShowStruct::STOrderData>& orders, bool isShowMessage,
                                      bool activate)
{
    for (const UIShowStruct::STOrderData& order : orders) {
        // Activation takes orders in status 6, deactivation those in status 2 or 3; the rest are
        // skipped without a message. For a selection with statuses 2, 6 and 3, activating acts on
        // the second order only and deactivating on the other two.
        const bool eligible = activate ? order.status == 6 : (order.status == 2 || order.status == 3);
        if (!eligible)
            continue;
        // Looked up before the question is asked, so that the user does not confirm something that
        // cannot be sent.
        QString clientId;
        if (!loggedInClient(clientId)) {
            notifier()->notify(kTipNotice, tr("Unable to get clientId!"), QVariant());
            continue;
        }
        if (isShowMessage) {
            const QString question = activate ? tr("Active account: %1 OrderNo:%2").arg(order.account, order.orderNo)
                                              : tr("Inactive account: %1 OrderNo:%2").arg(order.account, order.orderNo);
            if (!notifier()->notify(activate ? kActiveNotice : kInactiveNotice, question, QVariant()))
                continue;
        }
        // Both actions fill in the same three fields; what tells them apart for the receiver is
        // the struct type inside the variant.
        QVariant request;
        if (activate) {
            STActiveOrderRequest r;
            r.orderNo = order.orderNo;
            r.runner = clientId;
            r.clientId = clientId;
            request = QVariant::fromValue(r);
        } else {
            STInActiveOrderRequest r;
            r.orderNo = order.orderNo;
            r.runner = clientId;
            r.clientId = clientId;
            request = QVariant::fromValue(r);
        }
        COrderMsgAnalysisManage::instance()->checkOrderRequest(request, false);
    }
}

void CUIOrderDataManage::stepOrders(const QList<UIShowStruct::STOrderData>& orders, bool up)
{
    for (const UIShowStruct::STOrderData& order : orders) {
        CSpreadTable table;
        // Without the symbol's table the size of a price step is unknown, so the order is skipped
        // with a tip and the loop goes on.
        if (!CSpreadTableManage::instance()->getSpreadTable(order.symbol, table)) {
            notifier()->notify(kTipNotice, tr("Cannot modify the order without the SpreadTable parameter!"),
                               QVariant());
            continue;
        }
        QString clientId;
        if (!loggedInClient(clientId)) {
            notifier()->notify(kTipNotice, tr("Unable to get clientId!"), QVariant());
            continue;
        }
        // The step starts from the price in the record passed in, so stepping twice from the same
        // record gives the same new price both times.
        const double price = up ? table.priceUpTicks(order.price, 1) : table.priceDownTicks(order.price, 1);
        // At a ladder's foot or ends the step gives 0 or the same price; the
        // gateway would take either, so nothing is sent.
        if (price <= 1e-9 || price == order.price) {
            LOG_ERROR("ui", QStringLiteral("[CUIOrderDataManage] Price step of order %1 from %2 gives %3, not sent")
                                .arg(order.orderNo)
                                .arg(order.price, 0, 'g', 12)
                                .arg(price, 0, 'g', 12));
            continue;
        }
        // The request names the quantity, expiry and symbol along with the price. They are copied
        // unchanged from the order, so that only the price differs.
        STChangeOrderRequest request;
        request.runner = clientId;
        request.clientId = clientId;
        request.orderNo = order.orderNo;
        request.price = price;
        request.quantity = order.quantity;
        request.expirydate = order.expiryDate;
        request.symbol = order.symbol;
        COrderMsgAnalysisManage::instance()->checkOrderRequest(QVariant::fromValue(request), false);
    }
}
