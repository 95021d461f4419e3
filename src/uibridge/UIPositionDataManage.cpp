/*
 * Keeps one account list per observer, asks the position centre for those accounts, and hands each
 * answer to the observers whose list holds its account. The observer map drives everything: a
 * changed list is announced to the centre together with the one it replaces, and a timer that runs
 * while observers are registered asks for a refresh of all their accounts. init has to come before
 * the first subscription, because without a centre a subscription is stored but not announced.
 */
#include "UIPositionDataManage.h"

#include <QTimer>

#include "DataCenterManage.h"
#include "LogThread.h"
#include "PositionDataCenter.h"

CUIPositionDataManage::CUIPositionDataManage(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(kRefreshMs);
}

CUIPositionDataManage::~CUIPositionDataManage() = default;

bool CUIPositionDataManage::init(CPositionDataCenter* centre)
{
    if (!centre)
        centre = CDataCenterManage::instance()->getPositionDataCenter();
    m_positionDataCenter = centre;
    // These connections are not unique, so init is to run once: after a second call with the same
    // centre each answer would reach the observers twice.
    connect(centre, &CPositionDataCenter::outUpdatePositionAllDataSignal, this,
            &CUIPositionDataManage::outUpdatePositionAllDataSlot);
    connect(centre, &CPositionDataCenter::outUpdatePositionDataSignal, this,
            &CUIPositionDataManage::outUpdatePositionDataSlot);
    connect(m_timer, &QTimer::timeout, this, &CUIPositionDataManage::outRegularUpdatePositionInfoSlot);
    return true;
}

bool CUIPositionDataManage::isRefreshing() const
{
    return m_timer->isActive();
}

void CUIPositionDataManage::subscribePosition(const QStringList& accounts, IPositionDataObserver* observer)
{
    // An empty list is ignored and leaves an earlier subscription as it was; leaving goes through
    // unsubscribePosition.
    if (accounts.isEmpty())
        return;
    const auto it = m_observers.find(observer);
    if (it == m_observers.end()) {
        m_observers.insert(observer, accounts);
        if (m_positionDataCenter)
            emit m_positionDataCenter->inQueryAccountPositionSignal(accounts, QStringList());
    } else if (it.value() != accounts) {
        // Copied before the assignment, because it.value() refers into the map. Going from
        // accounts A, B to B, C sends B, C as the new list and A, B as the old one.
        const QStringList old = it.value();
        it.value() = accounts;
        if (m_positionDataCenter)
            emit m_positionDataCenter->inQueryAccountPositionSignal(accounts, old);
    }
    if (!m_timer->isActive())
        m_timer->start();
}

void CUIPositionDataManage::unsubscribePosition(IPositionDataObserver* observer)
{
    const auto it = m_observers.find(observer);
    if (it != m_observers.end()) {
        const QStringList old = it.value();
        m_observers.erase(it);
        if (m_positionDataCenter)
            emit m_positionDataCenter->inQueryAccountPositionSignal(QStringList(), old);
    }
    if (m_observers.isEmpty())
        m_timer->stop();
}

void CUIPositionDataManage::outRegularUpdatePositionInfoSlot()
{
    // Each account is asked for once however many observers share it: lists A, B and B, C give A,
    // B, C.
    QStringList all;
    for (const QStringList& accounts : std::as_const(m_observers))
        for (const QString& account : accounts)
            if (!all.contains(account))
                all << account;
    // A refresh, not a subscription: the centre counts views.
    if (m_positionDataCenter)
        emit m_positionDataCenter->inRefreshAccountPositionSignal(all);
}

void CUIPositionDataManage::outUpdatePositionAllDataSlot(const QVariant& var)
{
    // The stored type must match exactly; value() on a type it cannot convert would give a
    // default-constructed record.
    if (var.metaType() != QMetaType::fromType<UIShowStruct::STAccountPositionInfo>()) {
        LOG_ERROR("ui", QStringLiteral("[CUIPositionDataManage] UIShowStruct::STAccountPositionInfo error"));
        return;
    }
    const auto info = var.value<UIShowStruct::STAccountPositionInfo>();
    const auto observers = m_observers;  // a view may unsubscribe while called
    for (auto it = observers.constBegin(); it != observers.constEnd(); ++it)
        for (const QString& account : it.value())
            if (account == info.account)
                it.key()->onUpdatePositionAllData(info);
}

void CUIPositionDataManage::outUpdatePositionDataSlot(const QVariant& var)
{
    if (var.metaType() != QMetaType::fromType<UIShowStruct::STPositionInfo>()) {
        LOG_ERROR("ui", QStringLiteral("[CUIPositionDataManage] UIShowStruct::STPositionInfo error"));
        return;
    }
    const auto position = var.value<UIShowStruct::STPositionInfo>();
    const auto observers = m_observers;
    for (auto it = observers.constBegin(); it != observers.constEnd(); ++it)
        for (const QString& account : it.value())
            if (account == position.account)
                it.key()->onUpdatePositionData(position);
}
