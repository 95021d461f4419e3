#pragma once
// The parse worker of the trade-gateway link: rebuilds every received frame
// into a packet in host byte order and hands it by command id to its reply
// handler (called by the receive worker on its thread, frame after frame),
// and on "Duv Parse Msg Thread" turns a request that could not be sent into
// the same result signal a failed reply gives. The handlers keep no state,
// so the two threads may run them at once. The results go to the data
// centres (a higher library) through the out-signals below.
//
// outDUVErrMsgSignal carries an order's error, always as an STOrderInfo: an
// order push with an error as decoded; a rejected order request, one that
// was not sent and one whose rejection could not be read with clientref the
// request id and errcode/freetext the gateway's code and text (or the
// client-side ones). Failed replies to other requests with a reason carry an
// STErrResponse.

#include <QByteArray>
#include <QObject>
#include <QVariant>

#include "DuvLinkGuard.h"
#include "GatewayRecords.h"
#include "LoginRecords.h"
#include "OrderNoticeRecords.h"
#include "MsgPkg.h"

class QThread;

class CDuvParseMsg : public QObject
{
    Q_OBJECT
public:
    explicit CDuvParseMsg(QObject* parent = nullptr);
    ~CDuvParseMsg() override;

    bool startUp();
    // Quits the thread and waits at most waitMs for it. False when the thread
    // still runs: the caller must then keep this object alive.
    bool shutDown(int waitMs = kDuvShutdownWaitMs);

signals:
    void outLoginProcessSignal(uint msgType, QVariant varLoginInfo);
    void outConnectStatusDuvSignal(bool bOk);      // emitted by CDuvSession
    void outResendverifySessionSignal();           // emitted by CDuvSession
    void outQueryAccountInfoSignal(uint msgType, QVariant varAccountInfos);
    void outQueryAccountPositionSignal(uint msgType, QVariant varAccountPositionInfos);
    void outQueryOrderOrItemSignal(uint msgType, QVariant varAccountInfos);
    void outAddOrderSignal(uint msgType, QVariant varAddOrderRsp);
    void outDUVErrMsgSignal(uint msgType, QVariant errInfo);

public slots:
    void init();
    // One frame as the receive worker cut it: head holds its STCommHead
    // (numbers in host order).
    void inDuvMsgSlot(QVariant head, QByteArray msg);
    void outSendRequestErrSlot(uint msgType, QVariant valErrMsg);

private:
    void dispatchMsg(const STMsgPkgPtr& pkg);

    // Decodes the error body of a failed reply into rec and logs it; false
    // when there was none or it did not decode (the log says which).
    // fullWidthComma selects the login road's form of the log line.
    bool decodeFailure(const STMsgPkg& pkg, STErrResponse& rec, bool fullWidthComma);
    // The result-only replies of the login road: 200001/2/4/9/15.
    void doResultOnlyRsp(const STMsgPkgPtr& pkg);

    void DefaultDoErrRsp(const STMsgPkgPtr& pkg);
    void DoLoginRsp(const STMsgPkgPtr& pkg);
    void DoLogOutRsp(const STMsgPkgPtr& pkg);
    void DoCheckToken(const STMsgPkgPtr& pkg);
    void DoVerifySessionRsp(const STMsgPkgPtr& pkg);
    void DoChangePwd(const STMsgPkgPtr& pkg);
    void DoRegeneratePwd(const STMsgPkgPtr& pkg);
    void DoLoginSessionRsp(const STMsgPkgPtr& pkg);

    // Order road.
    void DoOrderRsp(const STMsgPkgPtr& pkg);
    void DoErrOrderRsp(const STMsgPkgPtr& pkg);
    void DoPushTransInfo(const STMsgPkgPtr& pkg);
    void DoQueryAccountRsp(const STMsgPkgPtr& pkg, bool bCCYAccount);
    void DoPushAccountInfo(const STMsgPkgPtr& pkg, bool bCCYAccount);
    void DoQueryAccountPositionRsp(const STMsgPkgPtr& pkg);
    void DoQueryBodPositionRsp(const STMsgPkgPtr& pkg);
    void DoPushPositionInfo(const STMsgPkgPtr& pkg);
    void DoQueryHisOrderRsp(const STMsgPkgPtr& pkg);
    void DoQueryHisTransRsp(const STMsgPkgPtr& pkg);
    void DoQueryTodayTransRsp(const STMsgPkgPtr& pkg);
    void DoQueryOrderRsp(const STMsgPkgPtr& pkg);
    // The common course of the query replies and pushes: decode a success,
    // log a failure (the gateway's code and text only reach the log); the
    // caller emits the record in every case.
    template <class Record, class Decoder>
    Record decodeReply(const STMsgPkg& pkg, Decoder decode, const char* decodeFailed);
    // The same for an order or trade query, with the reply's request id set.
    template <class Record, class Decoder>
    QVariant itemsReply(const STMsgPkg& pkg, Decoder decode, const char* decodeFailed);
    // Decodes an order push; false when it is not passed on (failed,
    // undecodable or on the "MANU" exchange). Reports its error when the
    // order is the user's own.
    bool decodeOrderPush(const STMsgPkgPtr& pkg, STOrderInfo& rec);

    QThread* pThread;
};
