/*
 * Keeps the newest money figures per account and per currency, and turns them into text records
 * when the UI asks. setLinks comes before startUp; the started thread runs init, which connects
 * the gateway session and routes this class's own request signals to its slots on that thread.
 * Replies and pushes pass takeReply and then replace entries in two maps, without a signal to the
 * UI, so new figures show at the next request. An account missing from its map gets a placeholder
 * there, and a gateway query if a login is held.
 */
#include "AccountDataCenter.h"
#include "CentreThread.h"

#include <QThread>
#include <QTime>

#include "CrashHandler.h"
#include "DataCenterManage.h"
#include "DuvParseMsg.h"
#include "DuvSendSession.h"
#include "DuvSession.h"
#include "LogThread.h"
#include "OrderDataCenter.h"
#include "SessionInfo.h"
#include "SessionManagement.h"
#include "ThreadStateRegistry.h"
#include "ValueFormat.h"

namespace {

constexpr uint kQueryAccountInfo = 300200;
constexpr uint kQueryCCYAccountInfo = 300211;
constexpr uint kPushAccountInfo = 490000;
constexpr uint kPushCCYAccountInfo = 490002;

template <class T>
bool holds(const QVariant& var)
{
    // Exact type only: value<T>() on a foreign type could quietly give a default T, which might
    // pass for a record without figures.
    return var.metaType() == QMetaType::fromType<T>();
}

void logWrongPayload(uint msgType)
{
    LOG_ERROR("center", QStringLiteral("[CAccountDataCenter] msgtype(%1) message error").arg(msgType));
}

bool loggedIn(STLoginInfo& login)
{
    return CSessionInfo::instance()->getLoginInfo(login);
}

// Takes a reply of type T out of the variant; logs and refuses a payload of
// another type or a reply the gateway marked as failed.
template <class T>
bool takeReply(const QVariant& var, uint msgType, const char* typeName, T& out)
{
    if (!holds<T>(var)) {
        logWrongPayload(msgType);
        return false;
    }
    // out is overwritten even for a reply refused below, so callers read it only after true.
    out = var.value<T>();
    if (!out.bValid) {
        LOG_ERROR("center", QStringLiteral("[CAccountDataCenter] %1 message error: errcode(%2) errmsg(%3)")
                                .arg(QLatin1String(typeName))
                                .arg(out.stErrInfo.returnCode)
                                .arg(out.stErrInfo.returnMsg));
        return false;
    }
    return true;
}

} // namespace

CAccountDataCenter::CAccountDataCenter()
    : m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("Duv Data Center Thread"));
    connect(m_thread, &QThread::started, this, &CAccountDataCenter::init);
    moveToThread(m_thread);
}

CAccountDataCenter::~CAccountDataCenter()
{
    shutDown();
    datacenter::deleteCentreThread(m_thread, QStringLiteral("CAccountDataCenter"));
}

// The worker thread reads m_links without a lock, in init and when it publishes the account list,
// so the links must be set before startUp.
void CAccountDataCenter::setLinks(const Links& links)
{
    m_links = links;
}

bool CAccountDataCenter::startUp()
{
    LOG_INFO("center", QStringLiteral("[CAccountDataCenter] Start CAccountDataCenter thread"));
    m_thread->start(QThread::InheritPriority);
    return true;
}

bool CAccountDataCenter::shutDown(int waitMs)
{
    LOG_INFO("center", QStringLiteral("[CAccountDataCenter] Stop CAccountDataCenter thread"));
    return datacenter::stopCentreThread(m_thread, QStringLiteral("CAccountDataCenter"), waitMs);
}

void CAccountDataCenter::init()
{
    setThreadCrashHandlers();
    LOG_INFO("center", QStringLiteral("[CAccountDataCenter] CAccountDataCenter thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::AccountDataCenter, CThreadStateRegistry::Started);

    m_duv = m_links.duv ? m_links.duv : CSessionManagement::getInstance()->getDuvSession();
    if (m_duv) {
        connect(m_duv->getDuvParseMsg(), &CDuvParseMsg::outQueryAccountInfoSignal, this,
                &CAccountDataCenter::outQueryAccountInfoSlot);
        connect(this, &CAccountDataCenter::inQueryAccountInfoSignal, m_duv->getDuvSendSession(),
                &CDuvSendSession::inQueryAccountInfoSlot);
        connect(this, &CAccountDataCenter::inQueryBodPositionSignal, m_duv->getDuvSendSession(),
                &CDuvSendSession::inQueryBodPositionSlot);
        connect(m_duv->getDuvParseMsg(), &CDuvParseMsg::outResendverifySessionSignal, this,
                &CAccountDataCenter::outResendverifySessionSlot);
        connect(m_duv->getDuvParseMsg(), &CDuvParseMsg::outLoginProcessSignal, this,
                &CAccountDataCenter::outReQueryAccountInfoSlot);
    }
    // Requests go through the class's own signals: emitted on another thread, they are queued to
    // this one, which lets the maps do without locks.
    connect(this, &CAccountDataCenter::inQueryAccountPositionSignal, this,
            &CAccountDataCenter::outQueryAccountPositionSlot);
    connect(this, &CAccountDataCenter::inUIUpdateAccountInfoSignal, this,
            &CAccountDataCenter::outUIUpdateAccountInfoSlot);
    connect(this, &CAccountDataCenter::inUIUpdateCCYAccountInfoSignal, this,
            &CAccountDataCenter::outUIUpdateCCYAccountInfoSlot);
    emit initFinishedSignal();
}

void CAccountDataCenter::outQueryAccountPositionSlot(QString strAccount, QString strClientId)
{
    if (m_duv)
        emit m_duv->getDuvSendSession()->inQueryAccountPositionSignal(strAccount, strClientId);
}

void CAccountDataCenter::outQueryAccountInfoSlot(uint msgType, QVariant varAccountInfos)
{
    switch (msgType) {
    case kQueryAccountInfo:
        decodingQueryAccountInfo(varAccountInfos);
        break;
    case kQueryCCYAccountInfo:
        decodingQueryCCYAccountInfo(varAccountInfos);
        break;
    case kPushAccountInfo:
        decodingPushAccountInfo(varAccountInfos);
        break;
    case kPushCCYAccountInfo:
        decodingPushCCYAccountInfo(varAccountInfos);
        break;
    default:
        break;
    }
}

void CAccountDataCenter::decodingQueryAccountInfo(const QVariant& var)
{
    STPushAccountInfos infos;
    if (!takeReply(var, kQueryAccountInfo, "STPushAccountInfos", infos))
        return;
    QStringList accounts;
    // Merged, not replaced: an account absent from this reply keeps its older entry in the map,
    // but is missing from the list published below.
    for (auto it = infos.mapAccountInfo.constBegin(); it != infos.mapAccountInfo.constEnd(); ++it) {
        AccountInfoMap.insert(it.key(), it.value());
        accounts.append(it.key());
    }
    // A re-query after a restored link brings the figures; the same accounts
    // are neither listed nor subscribed again.
    const bool figuresOnly = m_figuresOnly && accounts == m_listedAccounts;
    // Cleared before the return, so that the flag covers one accepted reply; a reply refused by
    // takeReply leaves it set.
    m_figuresOnly = false;
    if (figuresOnly)
        return;
    m_listedAccounts = accounts;
    emit outAccountListSignal(accounts);

    COrderDataCenter* orders = m_links.orders ? m_links.orders : CDataCenterManage::instance()->getOrderDataCenter();
    if (orders) {
        emit orders->inQueryOrderItemSignal(accounts, QStringList());
        emit orders->inQueryTodayTransItemSignal(accounts, QStringList());
    }
    STLoginInfo login;
    if (loggedIn(login)) {
        for (const QString& account : accounts)
            emit inQueryBodPositionSignal(account, login.clientId);
    }
}

void CAccountDataCenter::outResendverifySessionSlot()
{
    m_reQuery.arm();
}

void CAccountDataCenter::outReQueryAccountInfoSlot(uint msgType, QVariant varLoginInfo)
{
    if (!m_reQuery.takeVerified(msgType, varLoginInfo))
        return;
    STLoginInfo login;
    if (!loggedIn(login))
        return;
    // Only what was asked before: an account list not yet in has its own
    // first query coming.
    if (!m_listedAccounts.isEmpty()) {
        // Set before the query leaves, so that its reply already finds the flag.
        m_figuresOnly = true;
        emit inQueryAccountInfoSignal(login.clientId, false);
    }
    // A placeholder left by outUIUpdateCCYAccountInfoSlot makes this map non-empty too, so
    // currency figures the UI requested but never got are asked for here as well.
    if (!CCYAccountInfoMap.isEmpty())
        emit inQueryAccountInfoSignal(login.clientId, true);
}

void CAccountDataCenter::decodingQueryCCYAccountInfo(const QVariant& var)
{
    STPushCCYAccountInfos infos;
    if (!takeReply(var, kQueryCCYAccountInfo, "STPushCCYAccountInfos", infos))
        return;
    for (auto it = infos.mapCCYAccountInfo.constBegin(); it != infos.mapCCYAccountInfo.constEnd(); ++it) {
        // operator[] creates the inner map for a new account. Entries are merged by currency, so a
        // currency missing from the reply keeps its last figures.
        QMap<QString, STPushAccountInfo>& byCurrency = CCYAccountInfoMap[it.key()];
        for (auto c = it.value().mapCCYInfo.constBegin(); c != it.value().mapCCYInfo.constEnd(); ++c)
            byCurrency.insert(c.key(), c.value());
    }
}

void CAccountDataCenter::decodingPushAccountInfo(const QVariant& var)
{
    STPushAccountInfo info;
    if (!takeReply(var, kPushAccountInfo, "STPushAccountInfo", info))
        return;
    // The whole record is replaced, not patched field by field. A pushed account not seen before
    // enters the map but not m_listedAccounts.
    AccountInfoMap.insert(info.strAccount, info);
}

void CAccountDataCenter::decodingPushCCYAccountInfo(const QVariant& var)
{
    STPushAccountInfo info;
    if (!takeReply(var, kPushCCYAccountInfo, "STPushAccountInfo", info))
        return;
    // Replaces a single currency: a push for USD leaves the account's HKD entry as it was.
    CCYAccountInfoMap[info.strAccount].insert(info.strCurrency, info);
}

UIShowStruct::STPushAccountInfo CAccountDataCenter::toDisplay(const STPushAccountInfo& info)
{
    UIShowStruct::STPushAccountInfo out;
    if (!info.bValid)
        return out;
    // Position matters: figures[i] goes to field(2 + i), so dBodTradeLimit lands in field(2) and
    // dCreditLimit in field(16). A figure added or moved here must match the field order of the
    // display record and the loop bound of 15.
    const double figures[] = {info.dBodTradeLimit, info.dBodCashBalance, info.dTradeLimit, info.dCashBalance,
                              info.dWithdrawBalance, info.dRequiredMargin, info.dMaintenanceMargin, info.dPNL,
                              info.dUnrealizedPNL, info.dMarginCall, info.dMarginableValue, info.dMarketValue,
                              info.dCharges, info.dEquity, info.dCreditLimit};
    out.clientId = info.strClientId;
    out.account = info.strAccount;
    for (int i = 0; i < 15; ++i)
        *out.field(2 + i) = formatThousands(figures[i], 2);
    out.currency = info.strCurrency;
    out.exchangerate = formatThousands(info.dExchangeRate, 2);
    out.depositCashAmt = formatThousands(info.dDepositCashAmt, 2);
    out.withdrawCashAmt = formatThousands(info.dWithdrawCashAmt, 2);
    out.holdFundAmt = formatThousands(info.dHoldFundAmt, 2);
    // Equity plus credit as a share of the required margin: 50000 and 10000 against 40000 give
    // 150.00%. Without a positive margin the ratio is 0, which avoids a division by zero.
    const double ratio =
        info.dRequiredMargin > 0 ? (info.dEquity + info.dCreditLimit) / info.dRequiredMargin * 100.0 : 0.0;
    out.marginRatio = QString::number(ratio, 'f', 2) + QLatin1Char('%');
    // Local time of the formatting, not of the figures: asking again later for unchanged figures
    // gives a later time.
    const QTime now = QTime::currentTime();
    out.updateTime = QString::asprintf("%02d:%02d:%02d", now.hour(), now.minute(), now.second());
    return out;
}

void CAccountDataCenter::outUIUpdateAccountInfoSlot(QString ssAccount)
{
    // Sends one signal per account held. With an empty map "All" sends nothing and asks the
    // gateway for nothing.
    if (ssAccount == QLatin1String("All")) {
        const QStringList accounts = AccountInfoMap.keys();
        for (const QString& account : accounts)
            createUIDisplayData(account);
        return;
    }
    createUIDisplayData(ssAccount);
}

void CAccountDataCenter::createUIDisplayData(const QString& account)
{
    if (!AccountInfoMap.contains(account)) {
        LOG_ERROR("center", QStringLiteral("[CAccountDataCenter] No %1 account information").arg(account));
        // The placeholder marks the account as known: the next request finds it and is answered at
        // once instead of sending another query. The query below names the client, not this
        // account, so its reply may fill several entries.
        AccountInfoMap.insert(account, STPushAccountInfo());
        STLoginInfo login;
        if (loggedIn(login)) {
            emit inQueryAccountInfoSignal(login.clientId, false);
            return;
        }
    }
    emit outUIUpdateAccountInfoSignal(account, QVariant::fromValue(toDisplay(AccountInfoMap.value(account))));
}

void CAccountDataCenter::outUIUpdateCCYAccountInfoSlot(QString ssAccount)
{
    if (!CCYAccountInfoMap.contains(ssAccount)) {
        LOG_ERROR("center", QStringLiteral("[CAccountDataCenter] No %1 CCYAccount information").arg(ssAccount));
        // Same scheme as createUIDisplayData: the empty inner map stops repeated queries, and
        // until figures arrive later requests get an empty list.
        CCYAccountInfoMap.insert(ssAccount, QMap<QString, STPushAccountInfo>());
        STLoginInfo login;
        if (loggedIn(login)) {
            emit inQueryAccountInfoSignal(login.clientId, true);
            return;
        }
    }
    QList<UIShowStruct::STPushAccountInfo> list;
    const QMap<QString, STPushAccountInfo> byCurrency = CCYAccountInfoMap.value(ssAccount);
    for (auto it = byCurrency.constBegin(); it != byCurrency.constEnd(); ++it)
        list.append(toDisplay(it.value()));
    emit outUIUpdateCCYAccountInfoSignal(ssAccount, QVariant::fromValue(list));
}
