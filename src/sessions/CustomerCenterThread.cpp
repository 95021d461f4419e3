#include "CustomerCenterThread.h"

#include "CustomerCenterSession.h"
#include "CustomerReceiveSession.h"
#include "LogThread.h"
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
    if (!shutDown()) {
        // A thread of the link still runs in these objects (the socket client,
        // its own session, and the other session through the link-up and the
        // generation it reads): freeing them would leave it on freed memory.
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterThread] A link thread did not end: the socket client "
                                                     "and both sessions are left allocated"));
        return;
    }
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

bool CCustomerCenterThread::shutDown(int waitMs)
{
    // Told first: the socket shut-down that wakes the request thread also
    // wakes the read, which must not be taken for a lost link.
    pReceiveSession->requestStop();
    // The request side first: stopped, it can no longer restart the receive
    // thread on a link-up.
    const bool requestEnded = pSession->stopThread(waitMs);
    const bool receiveEnded = pReceiveSession->stopThread(waitMs);
    if (!requestEnded || !receiveEnded)
        return false;  // nothing closed under a running thread
    pSocketClient->closeSocket();
    return true;
}
