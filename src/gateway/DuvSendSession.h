#pragma once
// The sending worker of the trade-gateway link, on "Duv Send Session Thread":
// connects the shared socket on request and writes request frames. The
// request slots pack one message each with CDuvPkg and send it once; a
// request that cannot be packed or sent is reported on
// outSendRequestErrSignal with the record a failed reply would carry.
//
// Order requests (add, change, cancel, bulk cancel, activate, deactivate,
// quote request) that cannot be packed or sent are reported the same way,
// with an STOrderInfo: clientref the request id, errcode the client-side
// code, freetext its text, and what the request said about the order.
//
// The query entries below are signals of this object: requesters emit them
// from their own threads and init connects them to the private slots, so the
// queries are packed and sent on the send thread.
//
// Every write to the socket goes through SendMsg, which holds one lock for the
// whole frame: the logout at exit, called directly on the main thread, can
// never interleave its bytes with a frame the send thread is writing.

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>

#include "DuvLinkGuard.h"
#include "MsgPkg.h"

class CSocketClient;
class QThread;

class CDuvSendSession : public QObject
{
    Q_OBJECT
public:
    explicit CDuvSendSession(CSocketClient* pSocketClient, QObject* parent = nullptr);
    ~CDuvSendSession() override;

    bool startUp();
    // Quits the thread and waits at most waitMs for it; a thread held by a
    // connect or a write is freed by closing the link. False when the thread
    // still runs: the caller must then keep this object (and the socket
    // client) alive.
    bool shutDown(int waitMs = kDuvShutdownWaitMs);

    // Writes the frame (21 header bytes and the body) in one write: 0 when
    // the whole frame went out, 600005 ("DUV TCP send error") otherwise. No
    // retry; the link state is left alone.
    int SendMsg(STMsgPkg& pkg);

    // Closes the socket between two frames: shut down first, so a write
    // blocked on a dead link returns, then closed under the write lock, so no
    // frame is still being written to a handle the system may hand out again.
    // The close is marked in the link guard, so the receive worker does not
    // report it as a loss. Any thread.
    void closeLink();

    // Shared with the receive worker (CDuvRecvSession::setLinkGuard).
    std::shared_ptr<CDuvLinkGuard> linkGuard() const { return m_link; }

signals:
    void outConnectDuvStatusChangedSignal(bool bOk);
    void outSendRequestErrSignal(uint msgType, QVariant valErrMsg);
    void inQueryOrderItemSignal(QString strAccount, QString strClientId);
    void inQueryTodayTransItemSignal(QString strAccount, QString strClientId);
    void inQueryHisOrderItemSignal(QVariant varQueryHisOrderRequest);
    void inQueryHisTransItemSignal(QVariant varQueryHisOrderRequest);
    void inQueryAccountPositionSignal(QString strAccount, QString strClientId);

public slots:
    void init();
    void outConnectDuvSlot(QString strIp, int nPort);

    // Login road; the data centre's signals of the same names reach them queued.
    void inLoginSlot(QVariant varLoginReq);
    void inLogoutSlot(QString strAccount, QString strSessionId);
    void inVerifySessionSlot(QString strAccount, QString strSessionId, QString strInstance);
    void inCheckTokenSlot(QString strAccount, QString strToken, QString strPin, QString strSessionId);
    void inChangePwdSlot(QString strAccount, QString strNewPwd, QString strOldPwd);
    void inRegeneratePwdSlot(QVariant varRegenPwdReq);

    // Account road: bCCYAccount asks for the figures per currency.
    void inQueryAccountInfoSlot(QString strClientId, bool bCCYAccount);
    void inQueryBodPositionSlot(QString strAccount, QString strClientId);

    // Order road; the order data centre's signals of the same names reach them queued.
    void inAddOrderSlot(QVariant varAddOrderReq);
    void inChangeOrderSlot(QVariant varChangeOrderReq);
    void inCancelOrderSlot(QVariant varCancelOrderReq);
    void inBulkCancelOrderSlot(QVariant varBulkCancelOrderReq);
    void inActiveOrderSlot(QVariant varActiveOrderReq);
    void inInActiveOrderSlot(QVariant varInActiveOrderReq);
    void inQuoteRequestSlot(QVariant varQuoteRequestReq);

private slots:
    void outQueryOrderItemSlot(QString strAccount, QString strClientId);
    void outQueryHisOrderItemSlot(QVariant varQueryHisOrderRequest);
    void outQueryTodayTransItemSlot(QString strAccount, QString strClientId);
    void outQueryHisTransItemSlot(QVariant varQueryHisOrderRequest);
    void outQueryAccountPositionSlot(QString strAccount, QString strClientId);

private:
    CSocketClient* pSocketClient;
    QThread* pThread;
    std::mutex m_writeMutex;
    std::shared_ptr<CDuvLinkGuard> m_link;
};
