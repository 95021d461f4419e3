/*
 * Shares account data from the account data centre among the views that show it. Observers
 * register per account in two maps, one for the account record and one for the per-currency
 * records, and a single timer asks the centre again for every account in either map. Answers come
 * back through slots that check the type and pass the record to the observers of that account. The
 * timer runs only while some account is followed: subscribing starts it, and the last unsubscribe
 * stops it. The account list travels separately and is kept, so that a late observer gets it at
 * once.
 */
#include "UIAccountDataManage.h"

#include <QTimer>

#include "AccountDataCenter.h"
#include "DataCenterManage.h"
#include "LogThread.h"

CUIAccountDataManage::CUIAccountDataManage()
    : m_timer(new QTimer(this))
{
    // Only the interval is set here; the first subscription starts the timer.
    m_timer->setInterval(kRefreshMs);
}

CUIAccountDataManage::~CUIAccountDataManage()
{
    m_timer->stop();
}

// Subscriptions made before this call are kept, but their requests go out only from the first
// timer tick after it. Unique connections keep a second call with the same centre from delivering
// each answer twice.
bool CUIAccountDataManage::init(CAccountDataCenter* centre)
{
    m_accountDataCenter = centre ? centre : CDataCenterManage::instance()->getAccountDataCenter();
    // The centre lives on its own thread: automatic connections are queued.
    connect(m_accountDataCenter, &CAccountDataCenter::outUIUpdateAccountInfoSignal, this,
            &CUIAccountDataManage::outUIUpdateAccountInfoSlot, Qt::UniqueConnection);
    connect(m_accountDataCenter, &CAccountDataCenter::outUIUpdateCCYAccountInfoSignal, this,
            &CUIAccountDataManage::outUIUpdateCCYAccountInfoSlot, Qt::UniqueConnection);
    connect(m_accountDataCenter, &CAccountDataCenter::outAccountListSignal, this,
            &CUIAccountDataManage::outAccountListSlot, Qt::UniqueConnection);
    connect(m_timer, &QTimer::timeout, this, &CUIAccountDataManage::outRegularUpdateAccountInfoSlot,
            Qt::UniqueConnection);
    return true;
}

void CUIAccountDataManage::queryAccountInfo(const QString& clientId, bool ccy)
{
    // Requests are made by emitting the centre's own signal, which lets its thread do the work.
    // Before init there is no centre and the request is dropped.
    if (m_accountDataCenter)
        emit m_accountDataCenter->inQueryAccountInfoSignal(clientId, ccy);
}

void CUIAccountDataManage::addAccountListObserver(IAccountListObserver* observer)
{
    if (!observer)
        return;
    // Adding an observer twice keeps one entry, so it is told once per change. The second call
    // still hands it the current list again.
    if (!m_accountListObservers.contains(observer))
        m_accountListObservers.append(observer);
    if (!m_accountList.isEmpty())
        observer->onUpdateAccountList(m_accountList);
}

void CUIAccountDataManage::removeAccountListObserver(IAccountListObserver* observer)
{
    m_accountListObservers.removeAll(observer);
}

void CUIAccountDataManage::subscribeAccountInfo(const QString& account, IAccountDataObserver* observer)
{
    if (account.isEmpty() || !observer)
        return;
    // An observer follows one account at a time.
    QString current;
    // The map is keyed by account, so finding what an observer follows now means searching every
    // list.
    for (auto it = m_accountObservers.cbegin(); it != m_accountObservers.cend(); ++it) {
        if (it.value().contains(observer)) {
            current = it.key();
            break;
        }
    }
    // Subscribing again to the same account changes nothing and sends no extra request.
    if (current == account)
        return;
    if (!current.isEmpty()) {
        QList<IAccountDataObserver*>& list = m_accountObservers[current];
        list.removeOne(observer);
        // An emptied entry must go here, as this path does not run stopWhenIdle and the timer
        // would keep asking for the old account.
        if (list.isEmpty())
            m_accountObservers.remove(current);
    }
    QList<IAccountDataObserver*>& list = m_accountObservers[account];
    list.append(observer);
    // Asks at once, so a new observer need not wait for the next timer tick.
    if (m_accountDataCenter)
        emit m_accountDataCenter->inUIUpdateAccountInfoSignal(account);
    if (!m_timer->isActive())
        m_timer->start();
}

// Removes the observer from every account, from the named one, or, when nobody follows the named
// one, from the first account where it is found. Per-currency subscriptions are left alone in all
// three cases.
void CUIAccountDataManage::unsubscribeAccountInfo(const QString& account, IAccountDataObserver* observer,
                                                  bool fromAll)
{
    if (fromAll) {
        for (auto it = m_accountObservers.begin(); it != m_accountObservers.end(); ++it)
            it.value().removeAll(observer);
    } else if (m_accountObservers.contains(account)) {
        m_accountObservers[account].removeOne(observer);
    } else {
        for (auto it = m_accountObservers.begin(); it != m_accountObservers.end(); ++it) {
            if (it.value().removeOne(observer))
                break;
        }
    }
    stopWhenIdle();
}

// Unlike subscribeAccountInfo, this lets one observer follow several accounts at the same time.
// Subscribing twice to one account has no effect.
void CUIAccountDataManage::subscribeCCYAccountInfo(const QString& account, IAccountDataObserver* observer)
{
    if (!observer)
        return;
    QList<IAccountDataObserver*>& list = m_ccyObservers[account];
    if (list.contains(observer))
        return;
    list.append(observer);
    if (m_accountDataCenter)
        emit m_accountDataCenter->inUIUpdateCCYAccountInfoSignal(account);
    if (!m_timer->isActive())
        m_timer->start();
}

void CUIAccountDataManage::unsubscribeCCYAccountInfo(const QString& account, IAccountDataObserver* observer)
{
    if (m_ccyObservers.contains(account))
        m_ccyObservers[account].removeOne(observer);
    stopWhenIdle();
}

bool CUIAccountDataManage::isRefreshing() const
{
    return m_timer->isActive();
}

// Can run inside an observer's callback, when that observer unsubscribes. The update slots
// therefore loop over copies and look the account up again by key, and hold no reference into the
// maps.
void CUIAccountDataManage::stopWhenIdle()
{
    // An account nobody follows is no longer asked for: drop emptied entries,
    // and stop asking once none is left.
    for (auto* map : {&m_accountObservers, &m_ccyObservers}) {
        // erase already returns the next entry, so the iterator is advanced only when nothing was
        // erased.
        for (auto it = map->begin(); it != map->end();) {
            if (it.value().isEmpty())
                it = map->erase(it);
            else
                ++it;
        }
    }
    if (m_accountObservers.isEmpty() && m_ccyObservers.isEmpty())
        m_timer->stop();
}

void CUIAccountDataManage::outRegularUpdateAccountInfoSlot()
{
    if (!m_accountDataCenter)
        return;
    // One request goes out per account, however many observers it has. keys() returns a copy, so a
    // change to the map during the loop does no harm.
    for (const QString& account : m_accountObservers.keys())
        emit m_accountDataCenter->inUIUpdateAccountInfoSignal(account);
    for (const QString& account : m_ccyObservers.keys())
        emit m_accountDataCenter->inUIUpdateCCYAccountInfoSignal(account);
}

void CUIAccountDataManage::outUIUpdateAccountInfoSlot(QString account, QVariant info)
{
    // The type must match exactly. Without this test, value() would yield a default record for a
    // wrong type and the views would show it as real data.
    if (info.metaType() != QMetaType::fromType<UIShowStruct::STPushAccountInfo>()) {
        LOG_ERROR("ui", QStringLiteral("[CUIAccountDataManage] STPushAccountInfo Data parsing error"));
        return;
    }
    // An answer can still arrive after the last observer has left, because requests and answers
    // are queued between threads.
    if (!m_accountObservers.contains(account))
        return;
    const UIShowStruct::STPushAccountInfo record = info.value<UIShowStruct::STPushAccountInfo>();
    // An observer may unsubscribe while being called.
    const QList<IAccountDataObserver*> observers = m_accountObservers.value(account);
    // Membership is tested again before each call, so an observer that an earlier one removed, and
    // that may be gone by now, is not called. If the whole account was dropped, value() gives an
    // empty list and the rest are skipped.
    for (IAccountDataObserver* o : observers)
        if (m_accountObservers.value(account).contains(o))
            o->onUpdateAccountInfo(record);
}

void CUIAccountDataManage::outUIUpdateCCYAccountInfoSlot(QString account, QVariant infos)
{
    if (infos.metaType() != QMetaType::fromType<QList<UIShowStruct::STPushAccountInfo>>()) {
        LOG_ERROR("ui", QStringLiteral("[CUIAccountDataManage] STPushCCYAccountInfo Data parsing error"));
        return;
    }
    if (!m_ccyObservers.contains(account))
        return;
    const QList<UIShowStruct::STPushAccountInfo> records = infos.value<QList<UIShowStruct::STPushAccountInfo>>();
    const QList<IAccountDataObserver*> observers = m_ccyObservers.value(account);
    // The same fresh membership test as for the single record. An empty list of records is passed
    // on too.
    for (IAccountDataObserver* o : observers)
        if (m_ccyObservers.value(account).contains(o))
            o->onUpdateCCYAccountInfo(records);
}

void CUIAccountDataManage::outAccountListSlot(QStringList accounts)
{
    // The order counts: the same accounts in another sequence are a change and are announced.
    if (accounts == m_accountList)
        return;
    // Stored before anyone is told, so an observer added during the loop gets the new list from
    // addAccountListObserver. It is not in the copy below and so is not told twice.
    m_accountList = accounts;
    const QList<IAccountListObserver*> observers = m_accountListObservers;
    for (IAccountListObserver* o : observers)
        if (m_accountListObservers.contains(o))
            o->onUpdateAccountList(m_accountList);
    // Emitted after the direct observers have been called, and also when the list has become
    // empty.
    emit accountListChangedSignal(m_accountList);
}
