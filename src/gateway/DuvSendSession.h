#pragma once
// The sending worker of the trade-gateway link, on "Duv Send Session Thread":
// connects the shared socket on request and writes request frames. The
// request slots pack one message each with CDuvPkg and send it once; a
// request that cannot be packed or sent is reported on
// outSendRequestErrSignal with the record a failed reply would carry.
//
// Every write to the socket goes through SendMsg, which holds one lock for the
// whole frame: the logout at exit, called directly on the main thread, can
// never interleave its bytes with a frame the send thread is writing.

#include <QObject>
#include <QString>
#include <QVariant>

#include <mutex>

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
    void shutDown();

    // Writes the 21 header bytes, then the body: 0 when the whole frame went
    // out, 600005 ("DUV TCP send error") otherwise. No retry; the link state
    // is left alone.
    int SendMsg(STMsgPkg& pkg);

    // Closes the socket between two frames: shut down first, so a write
    // blocked on a dead link returns, then closed under the write lock, so no
    // frame is still being written to a handle the system may hand out again.
    // Any thread.
    void closeLink();

signals:
    void outConnectDuvStatusChangedSignal(bool bOk);
    void outSendRequestErrSignal(uint msgType, QVariant valErrMsg);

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

private:
    CSocketClient* pSocketClient;
    QThread* pThread;
    std::mutex m_writeMutex;
};
