#include "DuvSession.h"

#include <QDeadlineTimer>

#include "DuvParseMsg.h"
#include "DuvRecvSession.h"
#include "DuvSendSession.h"
#include "LogThread.h"
#include "ReconnectTimer.h"
#include "SocketClient.h"

CDuvSession::CDuvSession(QObject* parent, std::unique_ptr<CReconnectTimer> timer)
    : QObject(parent)
    , reconnectTimer(timer ? std::move(timer) : std::make_unique<CQtReconnectTimer>())
{
    connect(reconnectTimer.get(), &CReconnectTimer::timeout, this, &CDuvSession::onReconnectTimeout,
            Qt::DirectConnection);

    pSocketClient = new CSocketClient;
    pDuvSendSession = new CDuvSendSession(pSocketClient);
    pDuvRecvSession = new CDuvRecvSession(pSocketClient);
    pDuvParseMsg = new CDuvParseMsg;
    // The receive worker tells the send worker's closes from the gateway's.
    pDuvRecvSession->setLinkGuard(pDuvSendSession->linkGuard());

    // Each pair lives on different threads: every delivery is queued.
    connect(this, &CDuvSession::inConnectDuvSignal, pDuvSendSession, &CDuvSendSession::outConnectDuvSlot);
    connect(pDuvSendSession, &CDuvSendSession::outConnectDuvStatusChangedSignal, this,
            &CDuvSession::inConnectStatusDuvSlot);
    connect(pDuvSendSession, &CDuvSendSession::outSendRequestErrSignal, pDuvParseMsg,
            &CDuvParseMsg::outSendRequestErrSlot);
    // Except the frames: the receive worker decodes each one itself, in the
    // order they came, and emits the results from its thread. A queued hop
    // to the parse thread only added a wake-up per frame; the results still
    // reach the centres queued on their own threads. The parse thread keeps
    // the send worker's failure records.
    connect(pDuvRecvSession, &CDuvRecvSession::outDuvMsgSignal, pDuvParseMsg, &CDuvParseMsg::inDuvMsgSlot,
            Qt::DirectConnection);
    connect(pDuvRecvSession, &CDuvRecvSession::outConnectDuvStatusChangedSignal, this,
            &CDuvSession::inConnectStatusDuvSlot);
}

CDuvSession::~CDuvSession()
{
    // Each worker's thread gets a bounded wait (the main thread must not
    // hang at exit). A worker whose thread still runs is left in memory with
    // what that thread uses: deleting a running QThread ends the process, and
    // deleting the worker or the socket client under it is a use after free.
    // The receive worker ends before the parser goes: it calls into it.
    const bool sendEnded = pDuvSendSession->shutDown();
    if (sendEnded)
        delete pDuvSendSession;
    const bool recvEnded = pDuvRecvSession->shutDown();
    if (recvEnded)
        delete pDuvRecvSession;
    if (pDuvParseMsg->shutDown() && recvEnded)
        delete pDuvParseMsg;
    if (sendEnded && recvEnded) {
        pSocketClient->cleanup();
        pSocketClient->closeSocket();
        delete pSocketClient;
    } else {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CDuvSession] Gateway link workers still running: left in memory"));
    }
}

void CDuvSession::connectDuv(const QString& ip, int port)
{
    if (m_shutDown)
        return;
    if (reconnectTimer->isActive()) {
        reconnectTimer->stop();
        nReconnectCount = 0;
    }
    strDuvIp = ip;
    nDuvPort = port;
    emit inConnectDuvSignal(strDuvIp, nDuvPort);
}

bool CDuvSession::startUp()
{
    pDuvParseMsg->startUp();
    return pDuvSendSession->startUp();
}

bool CDuvSession::shutDown(int waitMs)
{
    m_shutDown = true;
    reconnectTimer->stop();
    QDeadlineTimer deadline(waitMs > 0 ? waitMs : 0);
    const auto left = [&deadline] { return int(qMax<qint64>(0, deadline.remainingTime())); };
    // No frame is decoded after the receive worker has ended.
    const bool sendEnded = pDuvSendSession->shutDown(left());
    const bool recvEnded = pDuvRecvSession->shutDown(left());
    const bool parseEnded = pDuvParseMsg->shutDown(left());
    return sendEnded && parseEnded && recvEnded;
}

void CDuvSession::inConnectStatusDuvSlot(bool bOk)
{
    // A worker's last report after the shut-down starts nothing again.
    if (m_shutDown)
        return;
    if (bOk) {
        if (pDuvRecvSession->isStopped())
            pDuvRecvSession->startUp();
        if (nReconnectCount > 0) {
            nReconnectCount = 0;
            emit pDuvParseMsg->outResendverifySessionSignal();
        }
    } else {
        pDuvSendSession->closeLink();
        const bool first = nReconnectCount == 0;
        ++nReconnectCount;
        // Restarting a running timer: of two losses in a row the later counts.
        reconnectTimer->start(first ? kFirstReconnectDelayMs : kNextReconnectDelayMs);
    }
    emit pDuvParseMsg->outConnectStatusDuvSignal(bOk);
}

void CDuvSession::onReconnectTimeout()
{
    if (m_shutDown)
        return;
    // A planned step after a lost link (the loss itself is reported where
    // it is seen): not an error.
    LOG_WARN(LogModule::SESSION, QStringLiteral("[CDuvSession] Reconnect to DUV for the %1th time. DuvIp(%2) DuvPort(%3)")
                                     .arg(QString::number(nReconnectCount), strDuvIp, QString::number(nDuvPort)));
    emit inConnectDuvSignal(strDuvIp, nDuvPort);
}
