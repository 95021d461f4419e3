/*
 * Takes the connection reports of the trade gateway, the customer centre and the quote server and
 * passes them to the registered observers on the GUI thread. init connects the signals of the two
 * centres; each slot stores the new state in a public field first and then calls the observers, so
 * one that reads the fields during its callback sees the current value. A customer-centre failure
 * also flips the route flag that later login-related requests follow.
 */
#include "UIConnectServerManage.h"

#include "DataCenterManage.h"
#include "DuvDataCenter.h"
#include "LogThread.h"
#include "MarketDataCenter.h"

CUIConnectServerManage::CUIConnectServerManage() = default;

CUIConnectServerManage::~CUIConnectServerManage() = default;

bool CUIConnectServerManage::init()
{
    return init(Sources());
}

bool CUIConnectServerManage::init(const Sources& sources)
{
    CDuvDataCenter* duv = sources.duv;
    MarketDataCenter* market = sources.market;
    // The process-wide centres step in only when both sources are null; with one given, the other
    // stays null and its signals are left unconnected.
    if (!duv && !market) {
        CDataCenterManage* centres = CDataCenterManage::instance();
        duv = centres->getDuvDataCenter();
        market = centres->getMarketDataCenter();
    }
    // The senders live on worker threads: automatic connections are queued.
    if (duv) {
        connect(duv, &CDuvDataCenter::outConnectStatusDuvSignal, this,
                &CUIConnectServerManage::outConnectStatusDuvSlot);
        connect(duv, &CDuvDataCenter::outConnectCustomerCenterSignal, this,
                &CUIConnectServerManage::outConnectCustomerCenterSlot);
    }
    if (market) {
        connect(market, &MarketDataCenter::outUpdateQuoteServerStatusSignal, this,
                &CUIConnectServerManage::outUpdateQuoteServerStatusSlot);
    }
    return true;
}

void CUIConnectServerManage::addObserver(IConnectStatusObserver* observer)
{
    if (!observer || m_observers.contains(observer))
        return;
    m_observers.append(observer);
    // Only the gateway state is replayed to a newcomer, and it is false until the first report
    // arrives.
    if (observer->m_immediateReport == 1)
        observer->onConnectStatusDuv(m_duvConnected);
}

void CUIConnectServerManage::removeObserver(IConnectStatusObserver* observer)
{
    m_observers.removeAll(observer);
}

namespace {

// An observer may unregister itself while being called: walk a copy and
// skip the ones that left.
template <class Call>
void callEach(const QList<IConnectStatusObserver*>& registered, Call call)
{
    const QList<IConnectStatusObserver*> observers = registered;
    // The membership test reads the live list, not the copy, so an observer removed by an earlier
    // callback is not called.
    for (IConnectStatusObserver* o : observers)
        if (registered.contains(o))
            call(o);
}

} // namespace

void CUIConnectServerManage::outConnectStatusDuvSlot(bool bOk)
{
    m_duvConnected = bOk;
    callEach(m_observers, [this](IConnectStatusObserver* o) { o->onConnectStatusDuv(m_duvConnected); });
}

void CUIConnectServerManage::outConnectCustomerCenterSlot(bool bOk)
{
    LOG_INFO("ui", QStringLiteral("[CUIConnectServerManage] CCS server status:%1")
                       .arg(bOk ? QStringLiteral("OK") : QStringLiteral("fail")));
    // One failure keeps login-related requests on the gateway for good.
    if (!bOk)
        m_gatewayRoute = 1;
    m_ccsConnected = bOk;
    callEach(m_observers, [this](IConnectStatusObserver* o) { o->onConnectCustomerCenter(m_ccsConnected); });
}

void CUIConnectServerManage::outUpdateQuoteServerStatusSlot(bool bOk)
{
    // Repeated reports are dropped; as the field starts false, a first report of false tells
    // nobody.
    if (bOk == m_quoteServerOk)
        return;
    m_quoteServerOk = bOk;
    callEach(m_observers, [this](IConnectStatusObserver* o) { o->onUpdateQuoteServerStatus(m_quoteServerOk); });
}
