#include "CustomerCenterThread.h"

#include "CustomerCenterSession.h"
#include "CustomerReceiveSession.h"
#include "SocketClient.h"

CCustomerCenterThread::CCustomerCenterThread(QObject* parent)
    : QObject(parent)
    , pSocketClient(new CSocketClient)
    , pSession(new CCustomerCenterSession(pSocketClient))
    , pReceiveSession(new CCustomerReceiveSession(pSocketClient))
{
    CCustomerCenterSession* session = pSession;
    CCustomerReceiveSession* receiver = pReceiveSession;
    receiver->setLinkGenerationSource([session] { return session->linkGeneration(); });

    connect(receiver, &CCustomerReceiveSession::outConnectCCSStatusChangedSignal, session,
            &CCustomerCenterSession::inConnectCCSStatusChangedSlot);
    connect(receiver, &CCustomerReceiveSession::outLoginProcessSignal, session,
            &CCustomerCenterSession::outLoginProcessSlot);
    connect(receiver, &CCustomerReceiveSession::outRequesCustomerConfSignal, session,
            &CCustomerCenterSession::inRequesCustomerConfSignal);
    connect(receiver, &CCustomerReceiveSession::outLoadBalanceInfoSignal, session,
            &CCustomerCenterSession::outLoadBalanceInfoSignal);
    connect(receiver, &CCustomerReceiveSession::outStartCCSHeartbeatSignal, session,
            &CCustomerCenterSession::inStartCCSHeartbeatSignal);
    connect(receiver, &CCustomerReceiveSession::outQuoteChangeSignal, session,
            &CCustomerCenterSession::outQuoteChangeSignal);
    // Every successful connect (the first, and any reconnect) makes sure the
    // receive thread runs; starting it is a no-op when it already does.
    connect(session, &CCustomerCenterSession::outLinkUpSignal, receiver,
            [receiver] { receiver->startUp(); }, Qt::DirectConnection);
}

CCustomerCenterThread::~CCustomerCenterThread()
{
    // Both threads end before either object goes: the receive loop reads the
    // request side's connect count.
    pSession->shutDown();
    pReceiveSession->shutDown();
    delete pSession;
    delete pReceiveSession;
    pSocketClient->cleanup();
    pSocketClient->closeSocket();
    delete pSocketClient;
}

void CCustomerCenterThread::startUp()
{
    pSession->startUp();
}

void CCustomerCenterThread::shutDown()
{
    pSession->shutDown();
    pReceiveSession->shutDown();
}
