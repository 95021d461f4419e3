/*
 * Carries login traffic between callers and the two sessions, almost wholly by connections that
 * run makes on the worker thread. setLinks comes before startUp, and run fills in links that were
 * not given. Gateway login results pass through a slot, which relays them and, after a success,
 * requests the user's configuration; that reply and the hot symbols are handed to the store.
 * Uploads take the opposite path, from the store's signal through this centre to the
 * customer-centre session.
 */
#include "DuvDataCenter.h"
#include "CentreThread.h"

#include <QThread>

#include "CrashHandler.h"
#include "CustomerCenterSession.h"
#include "CustomerCenterThread.h"
#include "DuvParseMsg.h"
#include "DuvSendSession.h"
#include "DuvSession.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "SessionManagement.h"
#include "ThreadStateRegistry.h"

CDuvDataCenter::CDuvDataCenter()
    : m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("Duv Data Center Thread"));
    connect(m_thread, &QThread::started, this, &CDuvDataCenter::run);
    moveToThread(m_thread);
}

CDuvDataCenter::~CDuvDataCenter()
{
    shutDown();
    datacenter::deleteCentreThread(m_thread, QStringLiteral("CDuvDataCenter"));
}

void CDuvDataCenter::setLinks(const Links& links)
{
    m_links = links;
}

bool CDuvDataCenter::startUp()
{
    LOG_INFO("center", QStringLiteral("[CDuvDataCenter] Start CDuvDataCenter thread"));
    m_thread->start(QThread::InheritPriority);
    return true;
}

bool CDuvDataCenter::shutDown(int waitMs)
{
    LOG_INFO("center", QStringLiteral("[CDuvDataCenter] Stop CDuvDataCenter thread"));
    return datacenter::stopCentreThread(m_thread, QStringLiteral("CDuvDataCenter"), waitMs);
}

void CDuvDataCenter::run()
{
    setThreadCrashHandlers();
    LOG_INFO("center", QStringLiteral("[CDuvDataCenter] Duv Data Center Thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::GatewayDataCenter, CThreadStateRegistry::Started);

    Links links = m_links;
    // Both sessions are looked up only when neither was given. With just duv set, ccs stays null
    // and its block below is skipped, without a fallback.
    if (!links.duv && !links.ccs) {
        CSessionManagement* sessions = CSessionManagement::getInstance();
        links.duv = sessions->getDuvSession();
        if (CCustomerCenterThread* holder = sessions->getCustomerCenterThread())
            links.ccs = holder->getSession();
    }
    if (!links.store)
        links.store = CLoginDataManager::instance();
    // Held as a QPointer, which turns null when the store is destroyed; the two reply slots test
    // it.
    m_store = links.store;

    if (links.duv) {
        CDuvParseMsg* parse = links.duv->getDuvParseMsg();
        CDuvSendSession* send = links.duv->getDuvSendSession();
        // A slot rather than a direct relay, since a successful login has a follow-up step; the
        // connection state on the next line needs none.
        connect(parse, &CDuvParseMsg::outLoginProcessSignal, this, &CDuvDataCenter::outLoginLoginProcessSlot);
        connect(parse, &CDuvParseMsg::outConnectStatusDuvSignal, this, &CDuvDataCenter::outConnectStatusDuvSignal);
        connect(parse, &CDuvParseMsg::outResendverifySessionSignal, this,
                &CDuvDataCenter::outResendverifySessionSlot);
        connect(this, &CDuvDataCenter::inLoginSignal, send, &CDuvSendSession::inLoginSlot);
        connect(this, &CDuvDataCenter::inLogoutSignal, send, &CDuvSendSession::inLogoutSlot);
        connect(this, &CDuvDataCenter::inVerifySessionSignal, send, &CDuvSendSession::inVerifySessionSlot);
        connect(this, &CDuvDataCenter::inCheckTokenSignal, send, &CDuvSendSession::inCheckTokenSlot);
        connect(this, &CDuvDataCenter::inChangePwdSignal, send, &CDuvSendSession::inChangePwdSlot);
        connect(this, &CDuvDataCenter::inRegeneratePwdSignal, send, &CDuvSendSession::inRegeneratePwdSlot);
    }
    if (CCustomerCenterSession* ccs = links.ccs) {
        connect(ccs, &CCustomerCenterSession::outConnectStatusSignal, this,
                &CDuvDataCenter::outConnectCustomerCenterSignal);
        // Shares the out-signal with the gateway's results but bypasses outLoginLoginProcessSlot,
        // so a customer-centre login does not trigger the configuration request.
        connect(ccs, &CCustomerCenterSession::outLoginProcessSignal, this,
                &CDuvDataCenter::outLoginLoginProcessSignal);
        connect(ccs, &CCustomerCenterSession::outCustomerConfRsqSignal, this, &CDuvDataCenter::outCustomerConfRsqSlot);
        connect(ccs, &CCustomerCenterSession::outHotSymbolRsqSignal, this, &CDuvDataCenter::outHotSymbolRsqSlot);
        connect(ccs, &CCustomerCenterSession::outUpdateCustomerConfRsqSignal, links.store,
                &CLoginDataManager::outUpdateCustomerConfRsqSignal);
        connect(this, &CDuvDataCenter::inCCSLoginSignal, ccs, &CCustomerCenterSession::inLoginSlot);
        connect(this, &CDuvDataCenter::inCCSLogoutSignal, ccs, &CCustomerCenterSession::inLogoutSlot);
        connect(this, &CDuvDataCenter::inCCSCheckTokenSignal, ccs, &CCustomerCenterSession::inCheckTokenSlot);
        connect(this, &CDuvDataCenter::inCCSChangePwdSignal, ccs, &CCustomerCenterSession::inChangePwdSlot);
        connect(this, &CDuvDataCenter::inCCSRegeneratePwdSignal, ccs, &CCustomerCenterSession::inRegeneratePwdSlot);
        connect(this, &CDuvDataCenter::inUpdateCustomerConfSignal, ccs,
                &CCustomerCenterSession::inUpdateCustomerConfSlot);
    }
    // The store knows no centre: its uploads leave through its own signal.
    connect(links.store, &CLoginDataManager::updateCustomerConfSignal, this,
            &CDuvDataCenter::inUpdateCustomerConfSignal);
    // Written back so that outLoginLoginProcessSlot finds the resolved ccs; until now m_links held
    // only what setLinks was given.
    m_links = links;
    emit runFinishedSignal();
}

void CDuvDataCenter::outResendverifySessionSlot()
{
    // The payload is an STErrResponse, not the STLoginInfo that a successful gateway login
    // carries, so receivers must tell the two apart before unpacking.
    STErrResponse ok;
    ok.result = true;
    ok.returnCode = 0;
    emit outLoginLoginProcessSignal(MSG_ID_RESEND_VERIFY_SESSION, QVariant::fromValue(ok));
}

void CDuvDataCenter::outCustomerConfRsqSlot(bool ret, QJsonObject confObject)
{
    // A direct call, so the store's code runs on this centre's thread; with the store gone the
    // reply is dropped.
    if (m_store)
        m_store->onCustomerConfRsq(ret, confObject);
}

void CDuvDataCenter::outHotSymbolRsqSlot(bool ret, QStringList symbolList)
{
    if (m_store)
        m_store->onHotSymbolRsq(ret, symbolList);
}

void CDuvDataCenter::outLoginLoginProcessSlot(uint msgType, QVariant varLoginInfo)
{
    // Every result is relayed before the filter, failures and other message types included.
    emit outLoginLoginProcessSignal(msgType, varLoginInfo);
    if (msgType != 200000 || varLoginInfo.metaType() != QMetaType::fromType<STLoginInfo>())
        return;
    const STLoginInfo info = varLoginInfo.value<STLoginInfo>();
    // A result of true with status 2 is relayed but asks for nothing; true with status 0 sends the
    // request, provided a customer-centre session is linked.
    if (info.result && info.status != 2 && m_links.ccs)
        emit m_links.ccs->inRequesCustomerConfSignal(varLoginInfo);
}
