/*
 * Stores account positions, Bod positions and the stop prices of working orders, and builds
 * display rows for the accounts that views subscribed to. Its slots run on the centre's own
 * thread, which is why the tables have no locks. A subscription first shows the stored rows and
 * then queries the account if it has no answer yet; replies and pushes update the tables and go
 * out as signals. Failed queries are repeated after a growing wait, and a new session asks again
 * for the known accounts. setLinks has to come before startUp, because init reads the links as the
 * thread starts.
 */
#include "PositionDataCenter.h"
#include "CentreThread.h"

#include <QThread>
#include <QTimer>

#include "CrashHandler.h"
#include "DuvParseMsg.h"
#include "DuvSendSession.h"
#include "DuvSession.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderConversion.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SessionInfo.h"
#include "SessionManagement.h"
#include "ThreadStateRegistry.h"
#include "ValueFormat.h"

namespace {

constexpr uint kQueryPosition = 300201;
constexpr uint kQueryBodPosition = 300202;
constexpr uint kPushPosition = 490001;

using PositionTable = QMap<QString, QMap<QString, STPushAccountPosition>>;
using BodTable = QMap<QString, QMap<QString, STPositionItem>>;

// Demands the exact type. QVariant::value gives a default-constructed object on a mismatch, so
// without this test a wrong payload would look like an empty record.
template <class T>
bool holds(const QVariant& var)
{
    return var.metaType() == QMetaType::fromType<T>();
}

// Takes a reply of type T out of the variant; logs and refuses a payload of
// another type or a reply the gateway marked as failed.
template <class T>
bool takeReply(const QVariant& var, uint msgType, const char* typeName, T& out)
{
    if (!holds<T>(var)) {
        LOG_ERROR("center", QStringLiteral("[CPositionDataCenter] msgtype(%1) message error").arg(msgType));
        return false;
    }
    // The output is overwritten even when the reply turns out to be invalid, so callers must not
    // use it after false.
    out = var.value<T>();
    if (!out.bValid) {
        LOG_ERROR("center", QStringLiteral("[CPositionDataCenter] %1 message error").arg(QLatin1String(typeName)));
        return false;
    }
    return true;
}

QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

} // namespace

// Because the object moves to the new thread, the started signal runs init there, and the slots
// that init connects run there too.
CPositionDataCenter::CPositionDataCenter()
    : m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("Position Data Center Thread"));
    connect(m_thread, &QThread::started, this, &CPositionDataCenter::init);
    moveToThread(m_thread);
}

CPositionDataCenter::~CPositionDataCenter()
{
    // The thread has to stop first, while the members that its slots use still exist.
    shutDown();
    datacenter::deleteCentreThread(m_thread, QStringLiteral("CPositionDataCenter"));
}

void CPositionDataCenter::setLinks(const Links& links)
{
    m_links = links;
}

// Only launches the thread; the slots are connected later in init, and initFinishedSignal tells
// when that is done.
bool CPositionDataCenter::startUp()
{
    LOG_INFO("center", QStringLiteral("[CPositionDataCenter] Start CPositionDataCenter thread"));
    m_thread->start(QThread::InheritPriority);
    return true;
}

bool CPositionDataCenter::shutDown(int waitMs)
{
    LOG_INFO("center", QStringLiteral("[CPositionDataCenter] Stop CPositionDataCenter thread"));
    return datacenter::stopCentreThread(m_thread, QStringLiteral("CPositionDataCenter"), waitMs);
}

void CPositionDataCenter::init()
{
    setThreadCrashHandlers();
    LOG_INFO("center", QStringLiteral("[CPositionDataCenter] CPositionDataCenter thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::PositionDataCenter, CThreadStateRegistry::Started);
    // A session given in the links takes precedence over the shared one. With neither, the centre
    // still serves what it has stored but sends no queries.
    m_duv = m_links.duv ? m_links.duv : CSessionManagement::getInstance()->getDuvSession();
    if (m_duv) {
        CDuvParseMsg* parse = m_duv->getDuvParseMsg();
        connect(parse, &CDuvParseMsg::outQueryAccountPositionSignal, this, &CPositionDataCenter::outQueryPositionSlot);
        connect(parse, &CDuvParseMsg::outResendverifySessionSignal, this,
                &CPositionDataCenter::outResendverifySessionSlot);
        connect(parse, &CDuvParseMsg::outLoginProcessSignal, this, &CPositionDataCenter::outReQueryPositionSlot);
    }
    // The centre listens to its own signals so that other threads can emit them and have the work
    // queued to this thread. A request emitted before this point has no receiver and is lost.
    connect(this, &CPositionDataCenter::inQueryAccountPositionSignal, this,
            &CPositionDataCenter::outQueryAccountPositionSlot);
    connect(this, &CPositionDataCenter::inRefreshAccountPositionSignal, this,
            &CPositionDataCenter::outRefreshAccountPositionSlot);
    connect(this, &CPositionDataCenter::inPosCloseOrderSignal, this, &CPositionDataCenter::outPosCloseOrderSlot);
    emit initFinishedSignal();
}

// Routes by message type to the handler that knows the payload; other types are ignored.
void CPositionDataCenter::outQueryPositionSlot(uint msgType, QVariant varAccountPositionInfos)
{
    if (msgType == kQueryPosition)
        distributionAccountPosition(varAccountPositionInfos);
    else if (msgType == kQueryBodPosition)
        distributionBodPosition(varAccountPositionInfos);
    else if (msgType == kPushPosition)
        distributionPushAccountPosition(varAccountPositionInfos);
}

// Merges a position reply into positionTable, sends rows to the views of subscribed accounts and
// then publishes the whole table. The merge goes symbol by symbol, so that pushes newer than the
// reply survive it.
void CPositionDataCenter::distributionAccountPosition(const QVariant& var)
{
    if (!holds<STPushAccountPositions>(var)) {
        LOG_ERROR("center", QStringLiteral("[CPositionDataCenter] msgtype(%1) message error").arg(kQueryPosition));
        return;
    }
    // A failed reply is not relied on to name its account, so replies are matched to queries by
    // order: the oldest open question is the one answered. It is taken before the validity check
    // because a failed reply uses up its question too.
    const QString asked = m_asking.isEmpty() ? QString() : m_asking.takeFirst();
    STPushAccountPositions reply;
    if (!takeReply(var, kQueryPosition, "STPushAccountPositions", reply)) {
        // A failure, not an empty account: asked again.
        if (!asked.isEmpty())
            scheduleRetry(asked);
        return;
    }
    if (!asked.isEmpty()) {
        // From here on, new subscriptions are served from the table without another query, until a
        // new session clears the mark.
        m_answered.insert(asked);
        m_failures.remove(asked);
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (auto acc = reply.mapAccountPosition.cbegin(); acc != reply.mapAccountPosition.cend(); ++acc) {
        UIShowStruct::STAccountPositionInfo info;
        info.account = acc.key();
        QMap<QString, STPushAccountPosition>& stored = positionTable[acc.key()];
        const QSet<QString> pushed = pushedSinceQuery.value(acc.key());
        for (auto it = acc->cbegin(); it != acc->cend(); ++it) {
            // Skipped symbols are missing from the row list as well; a subscribed view has already
            // had them from the push or from the stored rows.
            if (pushed.contains(it.key()))
                continue; // pushed after the query went out: newer than this reply
            // Anything stored before the query (a push before it, a re-query
            // after a restored link) is older than the reply; it keeps its
            // first arrival time.
            auto old = stored.constFind(it.key());
            STPushAccountPosition copy = it.value();
            copy.nCreateTime = old != stored.cend() ? old->nCreateTime : now;
            stored.insert(it.key(), copy);
            info.positions.append(buildPositionInfo(it.value()));
        }
        // The table is updated for unsubscribed accounts too, so a later view finds current rows;
        // only the display signal is held back.
        if (subscribedAccounts.contains(acc.key()))
            emit outUpdatePositionAllDataSignal(QVariant::fromValue(info));
    }
    emit outUpdateAccountAllPositionDataSignal(QVariant::fromValue(positionTable));
}

void CPositionDataCenter::distributionBodPosition(const QVariant& var)
{
    STPositionItems items;
    if (!takeReply(var, kQueryBodPosition, "STPositionItems", items))
        return;
    // Entries are overwritten per account and symbol, and the signal then carries the whole table
    // rather than just this reply.
    for (const STPositionItem& item : items.listPositionItem)
        bodPositionTable[item.strAccount][item.strSymbol] = item;
    emit outUpdateBodPositionSignal(QVariant::fromValue(bodPositionTable));
}

// Stores one pushed position and passes it on: as a display row if the account is subscribed, and
// in raw form in any case.
void CPositionDataCenter::distributionPushAccountPosition(const QVariant& var)
{
    if (!holds<STPushAccountPosition>(var)) {
        LOG_ERROR("center", QStringLiteral("[CPositionDataCenter] msgtype(%1) message error").arg(kPushPosition));
        return;
    }
    STPushAccountPosition p = var.value<STPushAccountPosition>();
    // Marks the symbol as newer than any query still open, so that the reply on its way does not
    // overwrite it.
    pushedSinceQuery[p.strAccount].insert(p.strSymbol);
    QMap<QString, STPushAccountPosition>& stored = positionTable[p.strAccount];
    auto old = stored.constFind(p.strSymbol);
    // An update keeps the time at which the position was first stored; only a new symbol gets the
    // current time.
    p.nCreateTime = old != stored.cend() ? old->nCreateTime : QDateTime::currentMSecsSinceEpoch();
    stored.insert(p.strSymbol, p);
    if (subscribedAccounts.contains(p.strAccount))
        emit outUpdatePositionDataSignal(QVariant::fromValue(buildPositionInfo(p)));
    emit outUpdateAccountPositionDataSignal(QVariant::fromValue(p));
}

// Returns an empty string when there is no login or it has no client id; callers must then send no
// query.
QString CPositionDataCenter::loggedInClientId()
{
    STLoginInfo login;
    if (CSessionInfo::instance()->getLoginInfo(login) && !login.clientId.isEmpty())
        return login.clientId;
    LOG_ERROR("center", QStringLiteral("[CPositionDataCenter] Query Account Position error, strClientId is null"));
    return QString();
}

// Subscriptions are counted per account, because several views can show the same one. With two
// views the count is 2; the first to leave makes it 1, and the second removes the entry and ends
// the row signals.
void CPositionDataCenter::outQueryAccountPositionSlot(QStringList subAccount, QStringList unsubAccount)
{
    // Leaving views are handled first, so an account in both lists ends with its count unchanged
    // and is shown afresh. Unknown accounts are ignored, and stored positions stay for a later
    // subscriber.
    for (const QString& account : unsubAccount) {
        auto it = subscribedAccounts.find(account);
        if (it != subscribedAccounts.end() && --it.value() <= 0)
            subscribedAccounts.erase(it);
    }
    if (subAccount.isEmpty())
        return;
    for (const QString& account : subAccount)
        ++subscribedAccounts[account];
    outRefreshAccountPositionSlot(subAccount);
}

void CPositionDataCenter::outRefreshAccountPositionSlot(QStringList accounts)
{
    for (const QString& account : accounts) {
        if (!subscribedAccounts.contains(account))
            continue;
        // What is stored shows at once (pushes before the answer included);
        // the answer fills in the rest.
        distributionStoredAccountPosition(account);
        askIfNeeded(account);
    }
}

// Sends a query only if the account is neither answered, in flight nor waiting for a retry, so it
// has at most one open query per session.
void CPositionDataCenter::askIfNeeded(const QString& account)
{
    if (!m_duv || m_answered.contains(account) || m_asking.contains(account) || m_retrying.contains(account))
        return;
    const QString clientId = loggedInClientId();
    // Without a client id nothing is recorded, so a later call can still ask.
    if (!clientId.isEmpty())
        queryAccount(account, clientId);
}

// Callers must have checked m_duv and the client id.
void CPositionDataCenter::queryAccount(const QString& account, const QString& clientId)
{
    // The account joins the queue before the request goes out, which keeps the queue in sending
    // order for matching the replies.
    m_asking.append(account);
    // Pushes up to now are older than the coming answer, so it may replace them; only those
    // arriving from here on are protected.
    pushedSinceQuery.remove(account);
    emit m_duv->getDuvSendSession()->inQueryAccountPositionSignal(account, clientId);
}

void CPositionDataCenter::scheduleRetry(const QString& account)
{
    const int failures = ++m_failures[account];
    // The wait doubles with each failure in a row up to kRetryMaxMs: the first, second and third
    // failure wait 1, 2 and 4 times the first delay. The shift is limited to 16 and done in 64
    // bits, so a long run of failures cannot overflow.
    const int waitMs = int(qMin<qint64>(qint64(m_links.retryFirstMs) << qMin(failures - 1, 16), kRetryMaxMs));
    LOG_WARN("center", QStringLiteral("[CPositionDataCenter] position query of %1 failed (%2 in a row), asked again "
                                      "in %3 ms")
                           .arg(account)
                           .arg(failures)
                           .arg(waitMs));
    // While the account is in this set, refreshes do not query it, so the wait is not cut short.
    m_retrying.insert(account);
    // The timer cannot be withdrawn when the session changes, so it carries the session number and
    // does nothing if that has moved on.
    const int session = m_session;
    QTimer::singleShot(waitMs, this, [this, account, session] {
        if (session != m_session)
            return; // the restored link's re-query asked already
        m_retrying.remove(account);
        // Nobody shows it now: the next view to show it asks.
        if (subscribedAccounts.contains(account))
            askIfNeeded(account);
    });
}

void CPositionDataCenter::outResendverifySessionSlot()
{
    m_reQuery.arm();
}

void CPositionDataCenter::outReQueryPositionSlot(uint msgType, QVariant varLoginInfo)
{
    if (!m_reQuery.takeVerified(msgType, varLoginInfo) || !m_duv)
        return;
    const QString clientId = loggedInClientId();
    if (clientId.isEmpty())
        return;
    // A new session: what the old one answered, asked or was to ask again is
    // asked anew, with every account a view shows. Answers still out went
    // with the old link.
    QSet<QString> accounts = m_answered;
    for (const QString& account : std::as_const(m_asking))
        accounts.insert(account);
    accounts.unite(m_retrying);
    for (auto it = subscribedAccounts.cbegin(); it != subscribedAccounts.cend(); ++it)
        accounts.insert(it.key());
    // All bookkeeping of the old session goes before the new queries. An old entry left in
    // m_asking would be matched with the first new reply and shift every later one. Clearing the
    // failures starts the waits from the shortest again.
    m_answered.clear();
    m_asking.clear();
    m_retrying.clear();
    m_failures.clear();
    ++m_session;
    // A set has no fixed order; sorting makes the order of the queries repeatable.
    QStringList sorted(accounts.cbegin(), accounts.cend());
    sorted.sort();
    for (const QString& account : sorted)
        queryAccount(account, clientId);
}

void CPositionDataCenter::distributionStoredAccountPosition(const QString& account)
{
    auto acc = positionTable.constFind(account);
    // With nothing stored no signal is sent, so a view is not told that an account is empty before
    // the gateway has answered.
    if (acc == positionTable.cend() || !subscribedAccounts.contains(account))
        return;
    UIShowStruct::STAccountPositionInfo info;
    info.account = account;
    for (const STPushAccountPosition& p : *acc)
        info.positions.append(buildPositionInfo(p));
    emit outUpdatePositionAllDataSignal(QVariant::fromValue(info));
}

// Remembers, per account and symbol, the stop prices of the most recently created working order.
// It emits nothing; buildPositionInfo picks the prices up when a row is next built.
void CPositionDataCenter::outPosCloseOrderSlot(QVariant orderData)
{
    if (!holds<UIShowStruct::STOrderData>(orderData))
        return;
    const UIShowStruct::STOrderData o = orderData.value<UIShowStruct::STOrderData>();
    if (UIShowStruct::isWorking(o)) {
        PosCloseOrderInfo& e = closeOrderTable[o.account][o.symbol];
        // Updates of the remembered order are taken, and a later created order replaces it; an
        // update of an older order must not bring back its prices.
        if (e.orderNo == o.orderNo || e.orderTime < o.createdTime) {
            e.stopLossPrice = o.orderInstruction.stopLoss;
            e.stopProfitPrice = o.orderInstruction.stopGain;
            e.orderNo = o.orderNo;
            e.orderTime = o.createdTime;
        }
        return;
    }
    auto acc = closeOrderTable.find(o.account);
    if (acc == closeOrderTable.end())
        return;
    auto it = acc->find(o.symbol);
    // Only the end of the remembered order clears the entry; another order finishing on the same
    // symbol leaves it alone.
    if (it != acc->end() && it->orderNo == o.orderNo)
        acc->erase(it);
}

// Turns a stored position into display texts, adding security details and stop prices from other
// sources where they are available.
UIShowStruct::STPositionInfo CPositionDataCenter::buildPositionInfo(const STPushAccountPosition& p) const
{
    UIShowStruct::STPositionInfo r;
    r.account = p.strAccount;
    r.symbol = p.strSymbol;
    r.netPosition = fixed(p.dQuantity, 0);
    r.avgPrice = formatPriceBySymbol(p.strSymbol, p.dAvgPrice, 2);
    r.dayLong = fixed(p.dTodayBuyQty, 0);
    r.dayShort = fixed(p.dTodaySellQty, 0);
    r.dayNet = fixed(p.dTodayBuyQty - p.dTodaySellQty, 0);
    r.bodPosition = fixed((p.dQuantity - p.dShortQuantity) - (p.dTodayBuyQty - p.dTodaySellQty), 0);
    // Realized profit is the total less the unrealized part: 120.50 in total with 20.25 unrealized
    // shows 100.25.
    r.realizedPnl = fixed(p.dPNL - p.dUnrealizedPNL, 2);
    r.unrealizedPnl = fixed(p.dUnrealizedPNL, 2);
    r.pnl = fixed(p.dPNL, 2);
    r.marketValue = fixed(p.dMarketValue, 2);
    r.currency = p.strCurrency;
    r.exchangeRate = formatThousands(p.dExchangeRate, 2);
    r.time = p.nCreateTime;
    market_quote::SecurityInfo security;
    // For a symbol without security data the name, contract size, expiry date and exchange keep
    // their defaults, and the row is still returned.
    if (SecurityBaseInfoManage::instance()->getSecurityInfo(p.strSymbol, security)) {
        r.name = getSecurityName(security, userLanguage());
        r.contractSize = formatDouble(security.contract_size);
        r.expiryDate = formatDate(security.maturity_date);
        r.exchange = security.exchange;
    }
    // Lookups use constFind so that building a row does not add empty entries to the table.
    auto acc = closeOrderTable.constFind(p.strAccount);
    if (acc != closeOrderTable.cend()) {
        auto it = acc->constFind(p.strSymbol);
        if (it != acc->cend()) {
            r.stopProfit = formatPriceBySymbol(p.strSymbol, it->stopProfitPrice, 0);
            r.stopLoss = formatPriceBySymbol(p.strSymbol, it->stopLossPrice, 0);
            r.closeOrderNo = it->orderNo;
        }
    }
    return r;
}
