/*
 * Runs a history-tick session and a real-time session behind one object. Requests to the history
 * side are sent as signals, those to the real-time side as direct calls, and results from both
 * come back through signals chained to this object's own.
 */
#include "TickDataSession.h"

#include "QueryTickSession.h"
#include "SubTickSession.h"

CTickDataSession::CTickDataSession()
    : m_pSubTickSession(new CSubTickSession)
    , m_pQueryTickSession(new CQueryTickSession)
{
    connect(m_pQueryTickSession, &CQueryTickSession::updateTradeTickerSignal, this,
            &CTickDataSession::updateTradeTickerSignal);
    connect(m_pSubTickSession, &CSubTickSession::updateRealTickerSignal, this,
            &CTickDataSession::updateRealTickerSignal);
}

CTickDataSession::~CTickDataSession()
{
    shutDown();
    // Each destructor waits for a thread that did not end in time.
    delete m_pSubTickSession;
    delete m_pQueryTickSession;
}

bool CTickDataSession::startUp()
{
    m_pSubTickSession->startUp();
    m_pQueryTickSession->startUp();
    return true;
}

bool CTickDataSession::shutDown(int waitMs)
{
    // Both results are taken before they are combined, so a first session that times out does not
    // keep the second from being stopped.
    const bool sub = m_pSubTickSession->shutDown(waitMs);
    const bool query = m_pQueryTickSession->shutDown(waitMs);
    return sub && query;
}

bool CTickDataSession::connectQueryServer(const QString& ip, int port)
{
    // True means only that the request was emitted; the outcome of the connection is not known
    // here.
    emit m_pQueryTickSession->inConnectSignal(ip, port);
    return true;
}

bool CTickDataSession::connectSubServer(const QString& ip, int port)
{
    m_pSubTickSession->connectSubServer(ip, port);
    return true;
}

void CTickDataSession::queryHisTick(const QString& viewId, const queryHisTickRequest& request)
{
    emit m_pQueryTickSession->inQueryHisTickSignal(viewId, QVariant::fromValue(request));
}

void CTickDataSession::subRealTicker(const QString& symbol)
{
    m_pSubTickSession->queueSubscription(symbol);
}

void CTickDataSession::unsubRealTicker(const QString& symbol)
{
    m_pSubTickSession->queueUnsubscription(symbol);
}
