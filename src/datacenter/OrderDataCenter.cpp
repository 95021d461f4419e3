/*
 * Keeps today's orders and trades per account on a thread of its own and feeds them to the grid
 * model, to subscribed views and to the open/close models. The object moves itself to that thread,
 * and init, run when the thread starts, makes the connections through which requests, replies and
 * pushes arrive. A reply or push is converted, merged into its account's list and passed on;
 * history replies are matched to their request id and sent on without being stored. Each list has
 * an index from record key to list position, and both must change together. The open/close models
 * read the centre's tables directly, so they are created and called on this thread.
 */
#include "OrderDataCenter.h"
#include "CentreThread.h"

#include <QThread>

#include "CrashHandler.h"
#include "DataCenterManage.h"
#include "DuvParseMsg.h"
#include "DuvSendSession.h"
#include "DuvSession.h"
#include "GridOrderDataModel.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OpenAndColsePosition.h"
#include "OrderDataModelControl.h"
#include "OrderRecords.h"
#include "PositionDataCenter.h"
#include "SessionInfo.h"
#include "SessionManagement.h"
#include "ThreadStateRegistry.h"

namespace {

// The first four are the reply types routed by outQueryOrderOrItemSlot, the rest the pushes taken
// by outAddOrderSlot. Either slot ignores a type it does not list, without logging it.
constexpr uint kTodayOrders = 300206;
constexpr uint kTodayTrades = 300205;
constexpr uint kHistoryOrders = 300203;
constexpr uint kHistoryTrades = 300204;
constexpr uint kPushOrder = 400000;
constexpr uint kPushErrorOrder = 400004;
constexpr uint kPushTrade = 500002;
// Tested in two different words: in instruction it makes mergeOrderData drop a cancelled order, in
// instruction1 it sends an order on to the position centre.
constexpr uint32_t kBit26 = 0x4000000;

// Demands the exact type. canConvert, used for pushes and history requests, would also accept a
// type that merely has a conversion.
template <class T>
bool holds(const QVariant& var)
{
    return var.metaType() == QMetaType::fromType<T>();
}

void logError(const QString& text)
{
    LOG_ERROR("center", text);
}

// Takes today's orders or trades of one account out of the variant; logs and
// refuses a payload of another type, a failed reply or one without items.
template <class T>
bool takeTodayItems(const QVariant& var, uint msgType, const char* typeName, T& out)
{
    if (!holds<T>(var)) {
        logError(QStringLiteral("[COrderDataCenter] msgtype(%1) message error").arg(msgType));
        return false;
    }
    // From here on out is filled even when the reply is then refused, so a caller must not read it
    // after a false result.
    out = var.value<T>();
    if (!out.success) {
        logError(QStringLiteral("[COrderDataCenter] %1 error").arg(QLatin1String(typeName)));
        return false;
    }
    if (out.account.isEmpty()) {
        // An account without orders (trades) today is answered with no
        // items, and a reply names its account only through them: normal.
        LOG_INFO("center", QStringLiteral("[COrderDataCenter] account is empty"));
        return false;
    }
    return true;
}

} // namespace

COrderDataCenter::COrderDataCenter()
    : m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("Order Data Center Thread"));
    orderConversion = new COrderConversion;
    // The thread for an automatic connection is chosen when the signal is emitted, so init runs on
    // m_thread although it is connected here, before the move.
    connect(m_thread, &QThread::started, this, &COrderDataCenter::init);
    moveToThread(m_thread);
}

COrderDataCenter::~COrderDataCenter()
{
    // The thread stops first: its slots use the conversion and the models.
    shutDown();
    // The open/close models are created without a parent, so this map owns them. They also hold
    // lambdas that capture the centre and must not outlive it.
    qDeleteAll(openClosePositionModels);
    openClosePositionModels.clear();
    delete orderConversion;
    orderConversion = nullptr;
    datacenter::deleteCentreThread(m_thread, QStringLiteral("COrderDataCenter"));
}

// Call before startUp: init reads the session link once, and a later change of it has no effect.
// The position link is read at each use.
void COrderDataCenter::setLinks(const Links& links)
{
    m_links = links;
}

// Returns true as soon as the start is requested, not when init is done; initFinishedSignal tells
// that the connections exist.
bool COrderDataCenter::startUp()
{
    LOG_INFO("center", QStringLiteral("[COrderDataCenter] Start COrderDataCenter thread"));
    m_thread->start(QThread::InheritPriority);
    return true;
}

bool COrderDataCenter::shutDown(int waitMs)
{
    LOG_INFO("center", QStringLiteral("[COrderDataCenter] Stop COrderDataCenter thread"));
    return datacenter::stopCentreThread(m_thread, QStringLiteral("COrderDataCenter"), waitMs);
}

void COrderDataCenter::init()
{
    setThreadCrashHandlers();
    LOG_INFO("center", QStringLiteral("[COrderDataCenter] COrderDataCenter thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::OrderDataCenter, CThreadStateRegistry::Started);

    // The model gets access to the live tables, not copies, so it sees each merge. The trailing
    // reference types keep the lambdas from returning a copy.
    if (!gridOrderDataModel)
        gridOrderDataModel = new GridOrderDataModel([this]() -> const ThatDayTable& { return thatDayOrderTable; },
                                                    [this]() -> const ThatDayTable& { return thatDayTransTable; },
                                                    this);
    // Queries, sorting, filtering and deletion go from the hub straight to the grid model. The two
    // control signals come to the centre, because they need the full orders from its cache.
    COrderDataModelControl* hub = COrderDataModelControl::instance();
    GridOrderDataModel* grid = gridOrderDataModel;
    connect(hub, &COrderDataModelControl::queryOmsOrderDataSignal, grid, &GridOrderDataModel::queryOmsOrderDataSlot);
    connect(hub, &COrderDataModelControl::updateOmsOrderSortSignal, grid, &GridOrderDataModel::updateOmsOrderSortSlot);
    connect(hub, &COrderDataModelControl::queryTransDataSignal, grid, &GridOrderDataModel::queryTransDataSlot);
    connect(hub, &COrderDataModelControl::updateTransSortSignal, grid, &GridOrderDataModel::updateTransSortSlot);
    connect(hub, &COrderDataModelControl::updateOrderFilteringSignal, grid,
            &GridOrderDataModel::updateOrderFilteringSlot);
    connect(hub, &COrderDataModelControl::gridOrderControlSignal, this, &COrderDataCenter::gridOrderControlSlot);
    connect(hub, &COrderDataModelControl::allGridOrderControlSignal, this,
            &COrderDataCenter::allGridOrderControlSlot);
    connect(hub, &COrderDataModelControl::deleteOrderDataSignal, grid, &GridOrderDataModel::deleteOrderDataSlot);
    connect(hub, &COrderDataModelControl::deleteTransDataSignal, grid, &GridOrderDataModel::deleteTransDataSlot);

    // A session handed in through setLinks takes precedence over the session manager's. With
    // neither, the centre still answers from its tables but sends no queries.
    m_duv = m_links.duv ? m_links.duv : CSessionManagement::getInstance()->getDuvSession();
    if (m_duv) {
        CDuvParseMsg* parse = m_duv->getDuvParseMsg();
        connect(parse, &CDuvParseMsg::outQueryOrderOrItemSignal, this, &COrderDataCenter::outQueryOrderOrItemSlot);
        connect(parse, &CDuvParseMsg::outAddOrderSignal, this, &COrderDataCenter::outAddOrderSlot);
        connect(parse, &CDuvParseMsg::outDUVErrMsgSignal, this, &COrderDataCenter::outOrderErrMsgSlot);
        connect(parse, &CDuvParseMsg::outResendverifySessionSignal, this,
                &COrderDataCenter::outResendverifySessionSlot);
        connect(parse, &CDuvParseMsg::outLoginProcessSignal, this, &COrderDataCenter::outReQueryOrderItemSlot);
        duvSendSession = m_duv->getDuvSendSession();
    }
    // The centre's own signals are tied to its own slots: emitted from another thread, the call is
    // queued and the slot runs on this one, where the tables are changed.
    connect(this, &COrderDataCenter::inQueryOrderItemSignal, this, &COrderDataCenter::inQueryOrderItemSlot);
    connect(this, &COrderDataCenter::inQueryHisOrderItemSignal, this, &COrderDataCenter::inQueryHisOrderItemSlot);
    connect(this, &COrderDataCenter::inQueryTodayTransItemSignal, this,
            &COrderDataCenter::inQueryTodayTransItemSlot);
    connect(this, &COrderDataCenter::inQueryHisTransItemSignal, this, &COrderDataCenter::inQueryHisTransItemSlot);
    // Order commands pass straight to the send session and leave the cache alone. A new or changed
    // order appears in it only when the gateway pushes the order back.
    if (duvSendSession) {
        CDuvSendSession* send = duvSendSession;
        connect(this, &COrderDataCenter::inAddOrderSignal, send, &CDuvSendSession::inAddOrderSlot);
        connect(this, &COrderDataCenter::inChangeOrderSignal, send, &CDuvSendSession::inChangeOrderSlot);
        connect(this, &COrderDataCenter::inCancelOrderSignal, send, &CDuvSendSession::inCancelOrderSlot);
        connect(this, &COrderDataCenter::inBulkCancelOrderSignal, send, &CDuvSendSession::inBulkCancelOrderSlot);
        connect(this, &COrderDataCenter::inActiveOrderSignal, send, &CDuvSendSession::inActiveOrderSlot);
        connect(this, &COrderDataCenter::inInActiveOrderSignal, send, &CDuvSendSession::inInActiveOrderSlot);
        connect(this, &COrderDataCenter::inQuoteRequestSignal, send, &CDuvSendSession::inQuoteRequestSlot);
    }
    connect(CLoginDataManager::instance(), &CLoginDataManager::updateLanguageSignal, this,
            &COrderDataCenter::onLanguageChangedSlot);
    connect(this, &COrderDataCenter::inQueryOrderByCacheSignal, this, &COrderDataCenter::onQueryOrderByCacheSlot);
    connect(this, &COrderDataCenter::createOpenClosePositionDataModelSignal, this,
            &COrderDataCenter::createOpenClosePositionDataModelSlot);
    connect(this, &COrderDataCenter::deleteOpenClosePositionModelSignal, this,
            &COrderDataCenter::deleteOpenClosePositionModelSlot);
    connect(this, &COrderDataCenter::setClostPositionFillterSignal, this,
            &COrderDataCenter::setClostPositionFillterSlot);
    connect(this, &COrderDataCenter::queryOpenClosePositionDataSignal, this,
            &COrderDataCenter::queryOpenClosePositionDataSlot);
    // Emitted last, so a listener can start sending requests at once: all connections above are in
    // place.
    emit initFinishedSignal();
}

// The pointer leads into bodPositionTable and goes stale when outUpdateBodPositionSlot replaces
// the table, so use it at once and do not keep it. An unknown account or symbol gives nullptr.
const STPositionItem* COrderDataCenter::getBodPositionItem(const QString& account, const QString& symbol) const
{
    auto acc = bodPositionTable.constFind(account);
    if (acc == bodPositionTable.cend())
        return nullptr;
    auto item = acc->constFind(symbol);
    return item == acc->cend() ? nullptr : &item.value();
}

// ---- subscriptions and distribution ----

void COrderDataCenter::subscribe(bool orders, const QStringList& sub, const QStringList& unsub)
{
    // Two separate records per kind: queried holds the accounts already asked of the gateway and
    // is not reduced on unsubscribing, while subscribed counts the subscriptions of each account.
    QMap<QString, bool>& queried = orders ? orderQueriedAccounts : transQueriedAccounts;
    QMap<QString, int>& subscribed = orders ? orderSubscribedAccounts : transSubscribedAccounts;
    const ThatDayTable& table = orders ? thatDayOrderTable : thatDayTransTable;
    STLoginInfo login;
    // Without a login nothing is asked or sent, yet the counts below still change, so these
    // accounts are included in later distributions.
    if (!CSessionInfo::instance()->getLoginInfo(login)) {
        logError(orders ? QStringLiteral("[COrderDataCenter] strClientId is null, query Order error")
                        : QStringLiteral("[COrderDataCenter] strClientId is null, query Trans error"));
    } else {
        for (const QString& account : sub) {
            if (account.isEmpty())
                continue;
            if (!queried.contains(account)) {
                // The entry prevents a second query for the account, and the same map tells
                // outReQueryOrderItemSlot what to ask again after a new login.
                queried.insert(account, true);
                if (duvSendSession) {
                    if (orders)
                        emit duvSendSession->inQueryOrderItemSignal(account, login.clientId);
                    else
                        emit duvSendSession->inQueryTodayTransItemSignal(account, login.clientId);
                }
            }
            // A later subscriber gets the cached list at once, as no new query would bring it. The
            // signal names no receiver, so other listeners get the list too. For a first
            // subscription there is usually no list yet, and distribute sends it when the reply
            // arrives.
            auto list = table.constFind(account);
            if (list != table.cend()) {
                if (orders)
                    emit outUpdateThatDayOrderSignal(QVariant::fromValue(list.value()));
                else
                    emit outUpdateThatDayTransSignal(QVariant::fromValue(list.value()));
            }
        }
    }
    // Unsubscribing comes first. An account in both lists that had no count is skipped here and
    // ends at 1 below; the other way round it would be counted up and then erased. Skipping
    // unknown accounts also keeps counts from going negative.
    for (const QString& account : unsub) {
        auto it = subscribed.find(account);
        if (it == subscribed.end())
            continue;
        if (--it.value() <= 0)
            subscribed.erase(it);
    }
    // An account listed twice counts twice and needs two unsubscriptions. Empty names are counted
    // as well, although they are not queried above.
    for (const QString& account : sub)
        ++subscribed[account];
}

void COrderDataCenter::inQueryOrderItemSlot(QStringList subAccountList, QStringList unsubAccountList)
{
    subscribe(true, subAccountList, unsubAccountList);
}

void COrderDataCenter::inQueryTodayTransItemSlot(QStringList subAccountList, QStringList unsubAccountList)
{
    subscribe(false, subAccountList, unsubAccountList);
}

void COrderDataCenter::distribute(bool orders, const QStringList& accounts)
{
    const ThatDayTable& table = orders ? thatDayOrderTable : thatDayTransTable;
    for (const QString& account : accounts) {
        auto list = table.constFind(account);
        if (list == table.cend()) {
            // Logged and skipped: an account without a list (the empty text
            // sorts first) would otherwise starve every account after it.
            // Normal for an account without orders (trades) today, whose
            // reply carried no items to file it under.
            LOG_INFO("center", (orders ? QStringLiteral("[COrderDataCenter] No order information for %1 account")
                                       : QStringLiteral("[COrderDataCenter] No trans information for %1 account"))
                                   .arg(account));
            continue;
        }
        if (orders)
            emit outUpdateThatDayOrderSignal(QVariant::fromValue(list.value()));
        else
            emit outUpdateThatDayTransSignal(QVariant::fromValue(list.value()));
    }
}

// ---- merging ----

void COrderDataCenter::mergeOrderData(const UIShowStruct::STOrderData& record, Cache cache)
{
    // The lookups create the list and the index of a new account together. The index maps a
    // record's key to its position in the list.
    QList<UIShowStruct::STOrderData>& list = cache.table[record.account];
    QHash<QString, int>& index = cache.index[record.account];
    const QString& key = keyOf(record);
    auto at = index.constFind(key);
    int pos;
    if (at != index.cend()) {
        pos = at.value();
        // The whole record is replaced in place, so it keeps its position. No time is compared:
        // the last to arrive wins.
        list[pos] = record;
    } else {
        pos = int(list.size());
        list.append(record);
        index.insert(key, pos);
    }
    // Cancelled trades, and cancelled orders with this bit in instruction, do not stay in the
    // cache. The record is stored first and removed after, so one path serves new and known keys
    // alike.
    const bool drop = (record.kind == 1 && (record.instruction & kBit26) && record.status == 5)
                      || (record.kind == 2 && record.status == 5);
    if (drop) {
        // Rare: the positions after it move down by one.
        list.removeAt(pos);
        index.remove(key);
        // Without this shift, later look-ups would return a neighbouring record. With positions 0
        // to 3 and position 1 removed, 2 becomes 1 and 3 becomes 2, while 0 stays.
        for (auto it = index.begin(); it != index.end(); ++it)
            if (it.value() > pos)
                --it.value();
    }
}

void COrderDataCenter::forwardPosCloseOrder(const UIShowStruct::STOrderData& record)
{
    if (!(record.instruction1 & kBit26))
        return;
    // A linked position centre takes precedence over the manager's. If there is neither, the order
    // is not forwarded; the cache already holds its change.
    CPositionDataCenter* position = m_links.position;
    if (!position && CDataCenterManage::instance())
        position = CDataCenterManage::instance()->getPositionDataCenter();
    if (position)
        emit position->inPosCloseOrderSignal(QVariant::fromValue(record));
}

// ---- replies and pushes ----

void COrderDataCenter::outQueryOrderOrItemSlot(uint msgType, QVariant varOrderInfos)
{
    switch (msgType) {
    case kTodayOrders:
        decodingThatDayOrder(varOrderInfos);
        break;
    case kTodayTrades:
        decodingThatDayTrans(varOrderInfos);
        break;
    case kHistoryOrders:
        decodingHistory(true, varOrderInfos);
        break;
    case kHistoryTrades:
        decodingHistory(false, varOrderInfos);
        break;
    default:
        break;
    }
}

// Copies the lists of all accounts into one, each account's records in their stored order. It
// serves full rebuilds of the grid; a push hands over its single record instead.
QList<UIShowStruct::STOrderData> COrderDataCenter::allOf(const ThatDayTable& table) const
{
    QList<UIShowStruct::STOrderData> all;
    for (const auto& list : table)
        all += list;
    return all;
}

void COrderDataCenter::decodingThatDayOrder(const QVariant& var)
{
    STOrderItems items;
    if (!takeTodayItems(var, kTodayOrders, "STOrderItems", items))
        return;
    for (const STOrderItem& item : items.orderItems) {
        // The reply is merged, not swapped in: a cached order that the reply does not mention
        // stays. Each record is also offered to the position centre, just as a pushed one is.
        const UIShowStruct::STOrderData record = orderConversion->decodingOrder(item);
        mergeOrderData(record, {thatDayOrderTable, m_orderIndex});
        forwardPosCloseOrder(record);
    }
    // Every view rebuilt from the whole cache: the reply's records alone
    // would wipe the other accounts' rows.
    gridOrderDataModel->updateGridOrderData(QVariant::fromValue(allOf(thatDayOrderTable)));
    // Goes to all subscribed accounts, not only the one that replied. keys() is a copy, so a slot
    // that changes the subscriptions during the loop does not disturb it.
    distribute(true, orderSubscribedAccounts.keys());
}

void COrderDataCenter::decodingThatDayTrans(const QVariant& var)
{
    STTransItems items;
    if (!takeTodayItems(var, kTodayTrades, "STTransItems", items))
        return;
    // The whole reply is merged before anything is told of it, as the grid list and the replay
    // below both work from the complete table.
    for (const STTransItem& item : items.transItems)
        mergeOrderData(orderConversion->decodingTrans(item), {thatDayTransTable, m_transIndex});
    gridOrderDataModel->updateGridTransData(QVariant::fromValue(allOf(thatDayTransTable)));
    distribute(false, transSubscribedAccounts.keys());
    // A reply can bring many trades at once, in any order, so the models replay everything. A
    // single pushed trade goes through updateTranOrder instead.
    for (OpenAndColsePosition* model : openClosePositionModels)
        model->rebuildPositionInfo();
}

void COrderDataCenter::outAddOrderSlot(uint msgType, QVariant varOrderInfos)
{
    if (msgType == kPushOrder || msgType == kPushErrorOrder) {
        if (!varOrderInfos.canConvert<STOrderInfo>()) {
            logError(QStringLiteral("[COrderDataCenter] invalid order structure"));
            return;
        }
        const UIShowStruct::STOrderData record = orderConversion->decodingOrderInfo(varOrderInfos.value<STOrderInfo>());
        const QVariant one = QVariant::fromValue(record);
        // The grid and the listeners receive the record before it is merged, so a slot called
        // directly by the signal still finds the previous state in the cache. The reply path works
        // the other way round and merges first.
        gridOrderDataModel->updateGridOrderData(one);
        emit outAddOrderSignal(one);
        mergeOrderData(record, {thatDayOrderTable, m_orderIndex});
        forwardPosCloseOrder(record);
    } else if (msgType == kPushTrade) {
        if (!varOrderInfos.canConvert<STTransItem>()) {
            logError(QStringLiteral("[COrderDataCenter] invalid trans structure"));
            return;
        }
        const UIShowStruct::STOrderData record = orderConversion->decodingTrans(varOrderInfos.value<STTransItem>());
        const QVariant one = QVariant::fromValue(record);
        gridOrderDataModel->updateGridTransData(one);
        emit outAddTransSignal(one);
        // Merged before the models are told, since they can read the trades table through their
        // sources and should find this trade in it.
        mergeOrderData(record, {thatDayTransTable, m_transIndex});
        for (OpenAndColsePosition* model : openClosePositionModels)
            model->updateTranOrder(record);
    }
}

// ---- history ----

void COrderDataCenter::queryHistory(bool orders, const QVariant& var)
{
    if (!var.canConvert<STQueryHisOrderRequest>()) {
        logError(orders ? QStringLiteral("[COrderDataCenter] Query historical order errors")
                        : QStringLiteral("[COrderDataCenter] Query historical trans errors"));
        return;
    }
    // The id is noted before the request is sent, because decodingHistory hands on only a reply
    // whose id is waiting.
    const int reqId = var.value<STQueryHisOrderRequest>().reqId;
    (orders ? pendingHisOrderReqIds : pendingHisTransReqIds).insert(reqId);
    if (!duvSendSession)
        return;
    if (orders)
        emit duvSendSession->inQueryHisOrderItemSignal(var);
    else
        emit duvSendSession->inQueryHisTransItemSignal(var);
}

void COrderDataCenter::inQueryHisOrderItemSlot(QVariant varQueryHisOrderRequest)
{
    queryHistory(true, varQueryHisOrderRequest);
}

void COrderDataCenter::inQueryHisTransItemSlot(QVariant varQueryHisOrderRequest)
{
    queryHistory(false, varQueryHisOrderRequest);
}

void COrderDataCenter::decodingHistory(bool orders, const QVariant& var)
{
    // Orders and trades wait in separate sets, so the same id can be in use for one query of each
    // kind.
    QSet<int>& pending = orders ? pendingHisOrderReqIds : pendingHisTransReqIds;
    // A payload of the wrong type has no readable request id, so it is only logged and no waiting
    // id is touched.
    const bool typeOk = orders ? holds<STOrderItems>(var) : holds<STTransItems>(var);
    if (!typeOk) {
        logError(QStringLiteral("[COrderDataCenter] msgtype(%1) message error")
                     .arg(orders ? kHistoryOrders : kHistoryTrades));
        return;
    }
    bool valid;
    int reqId;
    int code;
    QString message;
    QList<UIShowStruct::STOrderData> list;
    if (orders) {
        const STOrderItems items = var.value<STOrderItems>();
        valid = items.success;
        reqId = items.requestId;
        code = items.returnCode;
        message = items.returnMsg;
        // Records are decoded only for an awaited id. Decoding also requests unknown symbols,
        // which a reply nobody waits for should not cause.
        if (valid && pending.contains(reqId))
            for (const STOrderItem& item : items.orderItems)
                list.append(orderConversion->decodingOrder(item));
    } else {
        const STTransItems items = var.value<STTransItems>();
        valid = items.success;
        reqId = items.requestId;
        code = items.returnCode;
        message = items.returnMsg;
        if (valid && pending.contains(reqId))
            for (const STTransItem& item : items.transItems)
                list.append(orderConversion->decodingTrans(item));
    }
    // Failure is checked before the id, so a refusal reaches its asker as a failure. One for an id
    // that does not wait is logged and goes no further.
    if (!valid) {
        logError(orders ? QStringLiteral("[COrderDataCenter] STOrderItems error")
                        : QStringLiteral("[COrderDataCenter] STTransItems error"));
        // A refused query is not an empty history: its asker is told, and
        // its id no longer waits.
        if (pending.remove(reqId))
            emit outHistoryQueryFailedSignal(reqId, orders, code, message);
        return;
    }
    // Catches a reply to an id that was not asked for here or has already been answered.
    if (!pending.contains(reqId)) {
        logError((orders ? QStringLiteral("[COrderDataCenter] No %1 historical order page found")
                         : QStringLiteral("[COrderDataCenter] No %1 historical trans page found"))
                     .arg(reqId));
        return;
    }
    // Historical records go only to the asker, by request id, and stay out of today's tables. A
    // successful reply without items is sent too, as an empty list.
    if (orders)
        emit outUpdateHistoryOrderSignal(reqId, QVariant::fromValue(list));
    else
        emit outUpdateHistoryTransSignal(reqId, QVariant::fromValue(list));
    pending.remove(reqId);
}

// ---- errors, re-query, language ----

void COrderDataCenter::outOrderErrMsgSlot(uint msgType, QVariant errInfo)
{
    emit outOrderErrMsgSignal(msgType, errInfo);
}

void COrderDataCenter::outResendverifySessionSlot()
{
    // Arming only prepares the re-query; it is sent by outReQueryOrderItemSlot once takeVerified
    // accepts a login message.
    m_reQuery.arm();
}

void COrderDataCenter::outReQueryOrderItemSlot(uint msgType, QVariant varLoginInfo)
{
    if (!m_reQuery.takeVerified(msgType, varLoginInfo))
        return;
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login)) {
        logError(QStringLiteral("[COrderDataCenter] strClientId is null, query Order error"));
        return;
    }
    if (!duvSendSession)
        return;
    // Asks again for each account queried so far, including those since unsubscribed, as they stay
    // in the map. The replies merge into the existing lists, so the cached records remain visible
    // meanwhile.
    for (auto it = orderQueriedAccounts.begin(); it != orderQueriedAccounts.end(); ++it) {
        it.value() = true;
        emit duvSendSession->inQueryOrderItemSignal(it.key(), login.clientId);
    }
    for (auto it = transQueriedAccounts.begin(); it != transQueriedAccounts.end(); ++it) {
        it.value() = true;
        emit duvSendSession->inQueryTodayTransItemSignal(it.key(), login.clientId);
    }
}

// Grid rows hold finished texts, so they are rebuilt from the cache in the new language. Nothing
// is asked of the gateway.
void COrderDataCenter::onLanguageChangedSlot(int)
{
    gridOrderDataModel->updateGridOrderData(QVariant::fromValue(allOf(thatDayOrderTable)));
    gridOrderDataModel->updateGridTransData(QVariant::fromValue(allOf(thatDayTransTable)));
}

// ---- look-ups and grid commands ----

bool COrderDataCenter::findThatDayOrder(const QString& orderNo, UIShowStruct::STOrderData& out) const
{
    // For callers that know only the order number: each account's index is tried and the first
    // match wins. Where the account is known, findAccountOrder looks in that account alone.
    for (auto acc = m_orderIndex.cbegin(); acc != m_orderIndex.cend(); ++acc) {
        auto at = acc->constFind(orderNo);
        if (at != acc->cend()) {
            out = thatDayOrderTable[acc.key()][at.value()];
            return true;
        }
    }
    return false;
}

// Type 0 looks up by order number, type 1 by group; another type gets no answer. The view id is
// returned unchanged so that the asker can recognise its reply.
void COrderDataCenter::onQueryOrderByCacheSlot(QString viewId, QString account, int type, QVariant condition)
{
    if (type == 0) {
        const QString orderNo = condition.toString();
        if (!orderNo.isEmpty()) {
            // If the account or number is unknown this default record is sent, so an empty order
            // number in the answer means not found.
            UIShowStruct::STOrderData found;
            auto index = m_orderIndex.constFind(account);
            if (index != m_orderIndex.cend()) {
                auto at = index->constFind(orderNo);
                if (at != index->cend())
                    found = thatDayOrderTable[account][at.value()];
            }
            emit outQueryOrderByCacheSignal(viewId, 0, QVariant::fromValue(found));
        } else {
            // Without an order number the answer holds the account's whole list, not one record,
            // so the receiver must check the type of the variant.
            emit outQueryOrderByCacheSignal(viewId, 0, QVariant::fromValue(thatDayOrderTable.value(account)));
        }
    } else if (type == 1) {
        // Compared as UTF-8 bytes, because the group is a std::string and decodingOrderInfo fills
        // it from algoParam in UTF-8.
        const QByteArray group = condition.toString().toUtf8();
        if (!group.isEmpty()) {
            const QList<UIShowStruct::STOrderData>& list = thatDayOrderTable[account];
            // The line above adds an empty list for an unknown account; this adds the matching
            // index entry, so table and index keep the same accounts.
            m_orderIndex[account];
            for (const UIShowStruct::STOrderData& o : list) {
                if (QByteArray::fromStdString(o.orderInstruction.group) == group) {
                    emit outQueryOrderByCacheSignal(viewId, 1, QVariant::fromValue(o));
                    return;
                }
            }
        }
        // Reached for an empty group as well as for one without a match. The asker gets a default
        // record, not silence.
        logError(QStringLiteral("[COrderDataCenter] Can not find %1 relate order").arg(condition.toString()));
        emit outQueryOrderByCacheSignal(viewId, 1, QVariant::fromValue(UIShowStruct::STOrderData()));
    }
}

// Numbers not in today's cache are left out, but the signal is sent even if none remains, unlike
// in allGridOrderControlSlot.
void COrderDataCenter::gridOrderControlSlot(int controlType, QStringList orderList, bool isShowMessage)
{
    QList<UIShowStruct::STOrderData> found;
    for (const QString& orderNo : orderList) {
        UIShowStruct::STOrderData o;
        if (findThatDayOrder(orderNo, o))
            found.append(o);
    }
    emit UIGridOrderControlSignal(controlType, QVariant::fromValue(found), isShowMessage);
}

// Types 2, 3 and 4 cancel, activate or deactivate each permitted order of a view. Type 5 takes
// only the latest order and is sent on as type 2, a cancel, with the message switched on.
void COrderDataCenter::allGridOrderControlSlot(QString viewId, int orderControlType)
{
    QList<UIShowStruct::STOrderData> found;
    bool isShowMessage = false;
    int type = orderControlType;
    if (orderControlType >= 2 && orderControlType <= 4) {
        // The rows decide which orders belong to the view and what is permitted, as of when each
        // row was built. The orders sent on come from the cache.
        for (const UIShowStruct::STGridOrderData& row : gridOrderDataModel->getGridOrderList(viewId)) {
            const bool disabled = orderControlType == 2   ? row.cancelDisabled
                                  : orderControlType == 3 ? row.activeDisabled
                                                          : row.inactiveDisabled;
            UIShowStruct::STOrderData o;
            if (!disabled && findThatDayOrder(row.orderNo, o))
                found.append(o);
        }
    } else if (orderControlType == 5) {
        UIShowStruct::STGridOrderData row;
        UIShowStruct::STOrderData o;
        // The order of the tests matters: row is meaningful only once getLatestGridOrder has
        // returned true.
        if (gridOrderDataModel->getLatestGridOrder(viewId, row) && !row.cancelDisabled
            && findThatDayOrder(row.orderNo, o)) {
            found.append(o);
            type = 2;
            isShowMessage = true;
        }
    }
    // Nothing is sent when no order qualifies, which also covers control types outside 2 to 5.
    if (!found.isEmpty())
        emit UIGridOrderControlSignal(type, QVariant::fromValue(found), isShowMessage);
}

// ---- position tables ----

void COrderDataCenter::outUpdateAccountPositionDataSlot(QVariant varAccountPosition)
{
    // Counted before the type check, so a result of the wrong type counts too. All three position
    // slots share this counter.
    ++m_positionResults;
    if (!holds<STPushAccountPosition>(varAccountPosition))
        return;
    const STPushAccountPosition p = varAccountPosition.value<STPushAccountPosition>();
    // Adds or replaces a single symbol and leaves the account's other positions alone.
    accountPositionTable[p.strAccount].insert(p.strSymbol, p);
}

void COrderDataCenter::outUpdateAccountAllPositionDataSlot(QVariant varAccountPositionList)
{
    ++m_positionResults;
    using All = QMap<QString, QMap<QString, STPushAccountPosition>>;
    // Replaces the table as a whole, so a position missing from the new result disappears. A
    // result of the wrong type leaves the old table in place.
    if (holds<All>(varAccountPositionList))
        accountPositionTable = varAccountPositionList.value<All>();
}

void COrderDataCenter::outUpdateBodPositionSlot(QVariant val)
{
    ++m_positionResults;
    using Bod = QMap<QString, QMap<QString, STPositionItem>>;
    if (holds<Bod>(val)) {
        bodPositionTable = val.value<Bod>();
        // Raised only when the table was really replaced, so a model that compares versions sees
        // no change after a rejected result.
        ++m_bodVersion;
    }
}

// ---- open/close models ----

bool COrderDataCenter::findAccountOrder(const QString& account, const QString& orderNo, UIShowStruct::STOrderData& out,
                                        bool& accountKnown) const
{
    // accountKnown is set before either early return, so a false result can still tell an account
    // without orders from a missing number. On failure out is left as it was.
    auto index = m_orderIndex.constFind(account);
    accountKnown = index != m_orderIndex.cend();
    if (!accountKnown)
        return false;
    auto at = index->constFind(orderNo);
    if (at == index->cend())
        return false;
    out = thatDayOrderTable[account][at.value()];
    return true;
}

void COrderDataCenter::createOpenClosePositionDataModelSlot(QString viewId, QVariant filterData)
{
    // An existing model keeps its filter and records when its view asks again; a new filter goes
    // through setClostPositionFillterSlot.
    if (openClosePositionModels.contains(viewId) || !filterData.canConvert<PositionFilter>())
        return;
    OpenAndColsePosition::Sources sources;
    // The written reference return types are needed: without them the lambdas would return copies,
    // and the reference handed to the model would point at a destroyed temporary.
    sources.trades = [this]() -> const ThatDayTable& { return thatDayTransTable; };
    sources.positions = [this]() -> const OpenAndColsePosition::PositionTable& { return accountPositionTable; };
    sources.bod = [this](const QString& account, const QString& symbol) { return getBodPositionItem(account, symbol); };
    sources.order = [this](const QString& account, const QString& orderNo, UIShowStruct::STOrderData& out,
                           bool& known) { return findAccountOrder(account, orderNo, out, known); };
    sources.bodVersion = [this]() { return m_bodVersion; };
    openClosePositionModels.insert(viewId, new OpenAndColsePosition(filterData.value<PositionFilter>(), sources));
}

void COrderDataCenter::deleteOpenClosePositionModelSlot(QString viewId)
{
    // take removes the entry before the model is destroyed and gives nullptr for an unknown view,
    // which delete accepts.
    delete openClosePositionModels.take(viewId);
}

void COrderDataCenter::setClostPositionFillterSlot(QString viewId, QVariant filterData)
{
    OpenAndColsePosition* model = openClosePositionModels.value(viewId);
    // Value gives nullptr for an unknown view, so a filter that arrives after the model was
    // deleted is ignored, as is one of another type.
    if (model && holds<PositionFilter>(filterData))
        model->setFilter(filterData.value<PositionFilter>());
}

void COrderDataCenter::queryOpenClosePositionDataSlot(QString viewId, uint beginRow, uint count)
{
    OpenAndColsePosition* model = openClosePositionModels.value(viewId);
    // An unknown view gets no reply, while a known one is answered even if rows stays empty.
    if (!model)
        return;
    QMap<int, ClosePositionInfo> rows;
    uint rowCount = 0;
    model->getPosition(beginRow, count, rows, rowCount);
    emit updateClosePositionDataSignal(viewId, QVariant::fromValue(rows), rowCount);
}
