/*
 * Turns the gateway's reply and push frames into records and emits them as signals. inDuvMsgSlot()
 * rebuilds a packet, dispatchMsg() picks a handler by command id, and the handler checks the
 * result byte, has CDuvPkg decode the body and emits the record in a QVariant whose type depends
 * on the message id. Failed replies go through decodeFailure(), which reads the gateway's code and
 * text. Requests that could not be sent enter at outSendRequestErrSlot() and leave by the same
 * signals. The object lives on a thread of its own, which startUp() starts and shutDown() ends.
 */
#include "DuvParseMsg.h"

#include <QDeadlineTimer>
#include <QThread>

#include "CrashHandler.h"
#include "DuvErrorCode.h"
#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "LogThread.h"
#include "SessionInfo.h"
#include "ThreadStateRegistry.h"

namespace {

// Only the byte 'Y' means success; any other value, a zero byte included, sends the packet down
// the failure path.
bool succeeded(const STMsgPkg& pkg)
{
    return pkg.head.result == 'Y';
}

// The six order actions whose reply is only a rejection.
bool isOrderRequest(uint32_t cmd)
{
    switch (cmd) {
    case DuvMsgId::MSG_ID_ADD_ORDER:
    case DuvMsgId::MSG_ID_CHANGE_ORDER:
    case DuvMsgId::MSG_ID_CANCEL_ORDER:
    case DuvMsgId::MSG_ID_BULK_CANCEL_ORDER:
    case DuvMsgId::MSG_ID_ACTIVE_ORDER:
    case DuvMsgId::MSG_ID_INACTIVE_ORDER:
        return true;
    default:
        return false;
    }
}

} // namespace

// The object moves itself to the thread it owns, so its queued slots run there. Qt refuses to move
// an object that has a parent, so parent has to be null for this to work. The QThread has no
// parent either, which is why the destructor deletes it.
CDuvParseMsg::CDuvParseMsg(QObject* parent)
    : QObject(parent)
    , pThread(new QThread)
{
    pThread->setObjectName(QStringLiteral("Duv Parse Msg Thread"));
    connect(pThread, &QThread::started, this, &CDuvParseMsg::init);
    moveToThread(pThread);
}

CDuvParseMsg::~CDuvParseMsg()
{
    // A thread that is still running is left, not destroyed: destroying a
    // running QThread ends the process.
    if (shutDown())
        delete pThread;
}

bool CDuvParseMsg::startUp()
{
    pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] Start DuvParseMsg thread"));
    return true;
}

// A slot that is running finishes before the event loop ends, and that can use up the wait. A
// thread that was never started or has already ended counts as stopped, so the destructor's call
// after an explicit one returns true at once.
bool CDuvParseMsg::shutDown(int waitMs)
{
    if (pThread->isRunning()) {
        pThread->quit();
        if (!pThread->wait(QDeadlineTimer(waitMs))) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CDuvParseMsg] DuvParseMsg thread did not end within %1 ms").arg(waitMs));
            return false;
        }
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] Stop DuvParseMsg thread"));
    return true;
}

// Called by the thread's started signal after the object has moved, so the crash handlers and the
// Started state are set from the parse thread itself.
void CDuvParseMsg::init()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] DuvParseMsg thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::GatewayParse, CThreadStateRegistry::Started);
}

void CDuvParseMsg::inDuvMsgSlot(QVariant head, QByteArray msg)
{
    // A head of another type is logged and dropped: no signal goes out, so whoever waits for this
    // reply hears nothing from here.
    if (!head.canConvert<STCommHead>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] Message header error!"));
        return;
    }
    // When the variant holds exactly an STCommHead it is read in place; other convertible types go
    // through value(). The pointer stays valid because head is this call's own parameter.
    const STCommHead* held = head.metaType() == QMetaType::fromType<STCommHead>()
                                 ? static_cast<const STCommHead*>(head.constData())
                                 : nullptr;
    auto pkg = std::make_shared<STMsgPkg>();
    pkg->head = held ? *held : head.value<STCommHead>();
    // The length is passed explicitly because the body is binary: a zero byte inside it must not
    // end the copy.
    pkg->pkgbuf.assign(msg.constData(), static_cast<size_t>(msg.size()));
    dispatchMsg(pkg);
}

// Handlers run directly in the caller's thread and have emitted before this returns. A new request
// id needs a case here for its reply and one in outSendRequestErrSlot() for a failed send; a push
// needs only the first.
void CDuvParseMsg::dispatchMsg(const STMsgPkgPtr& pkg)
{
    switch (pkg->head.cmd) {
    case DuvMsgId::MSG_ID_LOGIN:
        DoLoginRsp(pkg);
        break;
    case DuvMsgId::MSG_ID_LOGOUT:
        DoLogOutRsp(pkg);
        break;
    case DuvMsgId::MSG_ID_CHECK_TOKEN:
        DoCheckToken(pkg);
        break;
    case DuvMsgId::MSG_ID_VERIFY_SESSION:
        DoVerifySessionRsp(pkg);
        break;
    case DuvMsgId::MSG_ID_CHANGE_PWD:
        DoChangePwd(pkg);
        break;
    case DuvMsgId::MSG_ID_REGENERATE_PWD:
        DoRegeneratePwd(pkg);
        break;
    case DuvMsgId::MSG_ID_PUSH_LOGIN_SESSION:
        DoLoginSessionRsp(pkg);
        break;
    case DuvMsgId::MSG_ID_ADD_ORDER:
    case DuvMsgId::MSG_ID_CHANGE_ORDER:
    case DuvMsgId::MSG_ID_CANCEL_ORDER:
    case DuvMsgId::MSG_ID_BULK_CANCEL_ORDER:
    case DuvMsgId::MSG_ID_ACTIVE_ORDER:
    case DuvMsgId::MSG_ID_INACTIVE_ORDER:
        // A success is followed by order pushes; only a rejection is reported here.
        DefaultDoErrRsp(pkg);
        break;
    case DuvMsgId::MSG_ID_PUSH_ORDER:
        DoOrderRsp(pkg);
        break;
    case DuvMsgId::MSG_ID_PUSH_ERR_ORDER:
        DoErrOrderRsp(pkg);
        break;
    case DuvMsgId::MSG_ID_PUSH_TRANS_INFO:
        DoPushTransInfo(pkg);
        break;
    case DuvMsgId::MSG_ID_QUERY_ACCOUNT_INFO:
        DoQueryAccountRsp(pkg, false);
        break;
    case DuvMsgId::MSG_ID_QUERY_CCY_ACCOUNT_INFO:
        DoQueryAccountRsp(pkg, true);
        break;
    case DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO:
        DoPushAccountInfo(pkg, false);
        break;
    case DuvMsgId::MSG_ID_PUSH_CCY_ACCOUNT_INFO:
        DoPushAccountInfo(pkg, true);
        break;
    case DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION:
        DoQueryAccountPositionRsp(pkg);
        break;
    case DuvMsgId::MSG_ID_QUERY_BOD_POSITION:
        DoQueryBodPositionRsp(pkg);
        break;
    case DuvMsgId::MSG_ID_PUSH_POSITION_INFO:
        DoPushPositionInfo(pkg);
        break;
    case DuvMsgId::MSG_ID_QUERY_HIS_ORDER:
        DoQueryHisOrderRsp(pkg);
        break;
    case DuvMsgId::MSG_ID_QUERY_HIS_TRANS:
        DoQueryHisTransRsp(pkg);
        break;
    case DuvMsgId::MSG_ID_QUERY_TODAY_TRANS:
        DoQueryTodayTransRsp(pkg);
        break;
    case DuvMsgId::MSG_ID_QUERY_TODAY_ORDER:
        DoQueryOrderRsp(pkg);
        break;
    default:
        // Unknown ids, the quote request and the customer centre's own ids.
        break;
    }
}

bool CDuvParseMsg::decodeFailure(const STMsgPkg& pkg, STErrResponse& rec, bool fullWidthComma)
{
    // Tested before decoding because protobuf can accept an empty string as a message of default
    // values, which would pass for a real reason with code 0 and no text.
    if (pkg.pkgbuf.empty()) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CDuvParseMsg] STMsgPkg msg_id:%1 pkgbuf is empty").arg(pkg.head.requestId));
        return false;
    }
    if (!CDuvPkg::UnpkgErrResponse(pkg.pkgbuf, rec)) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] UnpkgErrResonse err"));
        return false;
    }
    LOG_ERROR(LogModule::SESSION,
              (fullWidthComma ? QStringLiteral("[CDuvParseMsg] DUV deal requst:%1 opt abnormal errcode:%2\uFF0Cerrmsg:%3")
                              : QStringLiteral("[CDuvParseMsg] DUV deal requst:%1 opt abnormal errcode:%2, errmsg:%3"))
                  .arg(QString::number(pkg.head.requestId), QString::number(rec.returnCode), rec.returnMsg));
    return true;
}

// Success is silent here. A failure of one of the six order requests goes out as an STOrderInfo in
// every case; for other ids it goes out as an STErrResponse, and only when the reason could be
// read.
void CDuvParseMsg::DefaultDoErrRsp(const STMsgPkgPtr& pkg)
{
    if (succeeded(*pkg))
        return;
    STErrResponse rec;
    const bool decoded = decodeFailure(*pkg, rec, false);
    if (isOrderRequest(pkg->head.cmd)) {
        // Every failure of an order request is one record type, the one the
        // send worker reports a request that could not go out with: the
        // request id, and the gateway's code and text, or a client-side code
        // and text when its reason cannot be read (still a rejection the
        // user must see).
        STOrderInfo failed;
        failed.clientref = QString::number(pkg->head.requestId);
        failed.errcode = decoded ? rec.returnCode : DuvErrorCode::TcpRecvError;
        failed.freetext = decoded ? rec.returnMsg : tr("Service response failed");
        emit outDUVErrMsgSignal(pkg->head.cmd, QVariant::fromValue(failed));
        return;
    }
    // A failed push without a reason stays a log line.
    if (decoded)
        emit outDUVErrMsgSignal(pkg->head.cmd, QVariant::fromValue(rec));
}

// One record covers three outcomes: success sets result, a readable failure carries the gateway's
// code and text, an unreadable one gets code 0 and a client-side text. A returnCode of 0 therefore
// does not mean success.
void CDuvParseMsg::doResultOnlyRsp(const STMsgPkgPtr& pkg)
{
    STErrResponse rec;
    if (succeeded(*pkg)) {
        rec.result = true;  // the body of a success is not read
    } else if (!decodeFailure(*pkg, rec, true)) {
        rec.returnCode = 0;
        rec.returnMsg = tr("Service response failed");
    }
    emit outLoginProcessSignal(pkg->head.cmd, QVariant::fromValue(rec));
}

void CDuvParseMsg::DoLogOutRsp(const STMsgPkgPtr& pkg)
{
    doResultOnlyRsp(pkg);
}

void CDuvParseMsg::DoCheckToken(const STMsgPkgPtr& pkg)
{
    doResultOnlyRsp(pkg);
}

void CDuvParseMsg::DoVerifySessionRsp(const STMsgPkgPtr& pkg)
{
    if (succeeded(*pkg))
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] VerifySession response"));
    doResultOnlyRsp(pkg);
}

void CDuvParseMsg::DoChangePwd(const STMsgPkgPtr& pkg)
{
    doResultOnlyRsp(pkg);
}

void CDuvParseMsg::DoRegeneratePwd(const STMsgPkgPtr& pkg)
{
    doResultOnlyRsp(pkg);
}

// Folds every login outcome into a single STLoginInfo: a success is decoded in full, a refusal
// only supplies result, code and text. An unreadable body turns a reply marked 'Y' into a failed
// login.
void CDuvParseMsg::DoLoginRsp(const STMsgPkgPtr& pkg)
{
    STLoginInfo rec;
    if (succeeded(*pkg)) {
        if (!CDuvPkg::UnpkgLogin(pkg->pkgbuf, rec)) {
            rec.result = false;
            rec.returnCode = 0;
            rec.returnMsg = tr("Service response failed");
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] UnpkgLogin err"));
        }
    } else {
        STErrResponse err;
        if (!decodeFailure(*pkg, err, true)) {
            err.returnCode = 0;
            err.returnMsg = tr("Service response failed");
        }
        rec.result = err.result;
        rec.returnCode = err.returnCode;
        rec.returnMsg = err.returnMsg;
    }
    // Every outcome replaces the stored login, a failed one too: the logout at
    // exit is then not sent.
    CSessionInfo::instance()->setLoginInfo(rec);
    // Emitted after the login is stored, so a receiver that asks CSessionInfo on this signal finds
    // the new login and not the previous one.
    emit outLoginProcessSignal(pkg->head.cmd, QVariant::fromValue(rec));
}

// The record is emitted whether the push succeeded, failed or did not decode. An undecodable body
// sets result to false, so a receiver has to look at it before using the other fields.
void CDuvParseMsg::DoLoginSessionRsp(const STMsgPkgPtr& pkg)
{
    STPushLoginSession rec;
    if (succeeded(*pkg)) {
        if (!CDuvPkg::UnpkgPushLoginSession(pkg->pkgbuf, rec))
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] UnpkgPushLoginSession err"));
    } else {
        // Logged only: a failed push is passed on with its defaults.
        STErrResponse err;
        decodeFailure(*pkg, err, true);
    }
    emit outLoginProcessSignal(pkg->head.cmd, QVariant::fromValue(rec));
}

// Passes valErrMsg on unchanged, so the sender must already have packed the record type the chosen
// signal's receivers expect. The grouping mirrors the reply handlers: 300203, for example, leaves
// by outQueryOrderOrItemSignal here and in DoQueryHisOrderRsp().
void CDuvParseMsg::outSendRequestErrSlot(uint msgType, QVariant valErrMsg)
{
    switch (msgType) {
    case DuvMsgId::MSG_ID_LOGIN:
    case DuvMsgId::MSG_ID_LOGOUT:
    case DuvMsgId::MSG_ID_CHECK_TOKEN:
    case DuvMsgId::MSG_ID_VERIFY_SESSION:
    case DuvMsgId::MSG_ID_CHANGE_PWD:
    case DuvMsgId::MSG_ID_REGENERATE_PWD:
        emit outLoginProcessSignal(msgType, valErrMsg);
        break;
    case DuvMsgId::MSG_ID_QUERY_ACCOUNT_INFO:
    case DuvMsgId::MSG_ID_QUERY_CCY_ACCOUNT_INFO:
        emit outQueryAccountInfoSignal(msgType, valErrMsg);
        break;
    case DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION:
    case DuvMsgId::MSG_ID_QUERY_BOD_POSITION:
        emit outQueryAccountPositionSignal(msgType, valErrMsg);
        break;
    case DuvMsgId::MSG_ID_QUERY_HIS_ORDER:
    case DuvMsgId::MSG_ID_QUERY_HIS_TRANS:
    case DuvMsgId::MSG_ID_QUERY_TODAY_TRANS:
    case DuvMsgId::MSG_ID_QUERY_TODAY_ORDER:
        emit outQueryOrderOrItemSignal(msgType, valErrMsg);
        break;
    case DuvMsgId::MSG_ID_ADD_ORDER:
    case DuvMsgId::MSG_ID_CHANGE_ORDER:
    case DuvMsgId::MSG_ID_CANCEL_ORDER:
    case DuvMsgId::MSG_ID_BULK_CANCEL_ORDER:
    case DuvMsgId::MSG_ID_ACTIVE_ORDER:
    case DuvMsgId::MSG_ID_INACTIVE_ORDER:
    // dispatchMsg() ignores replies to this id, yet a quote request that could not be sent is
    // still reported.
    case DuvMsgId::MSG_ID_QUOTE_REQUEST:
        // An order request that never went out reaches the order data centre
        // as an order error, not only as a log line.
        emit outDUVErrMsgSignal(msgType, valErrMsg);
        break;
    default:
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] Wrong message type msgType(%1)").arg(msgType));
        break;
    }
}

// ---- Order road ----

bool CDuvParseMsg::decodeOrderPush(const STMsgPkgPtr& pkg, STOrderInfo& rec)
{
    if (!succeeded(*pkg)) {
        // The command here is a push id such as 400000, not an order request, so an unreadable
        // reason produces no signal.
        DefaultDoErrRsp(pkg);
        return false;
    }
    if (!CDuvPkg::UnpkgOrderRsp(pkg->pkgbuf, rec)) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] UnpkgOrderRsp err"));
        return false;
    }
    // This comes before the error check, so an order on the manual exchange gives neither an order
    // signal nor an error notice.
    if (rec.exchange == QLatin1String(CDuvPkg::kManualExchange))
        return false;
    // Orders placed for the client by someone else pass without an error notice.
    if (rec.errcode != 0 && rec.runner == rec.clientId) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] Order err:%1, %2, %3")
                                          .arg(rec.orderNo, QString::number(rec.errcode), rec.freetext));
        emit outDUVErrMsgSignal(pkg->head.cmd, QVariant::fromValue(rec));
    }
    // An order with an error is still passed on: a 400000 push with errcode 5 and runner equal to
    // clientId first emits the error notice, then DoOrderRsp() emits the order itself. The same
    // content under 400004 gives the notice alone.
    return true;
}

void CDuvParseMsg::DoOrderRsp(const STMsgPkgPtr& pkg)
{
    STOrderInfo rec;
    if (decodeOrderPush(pkg, rec))
        emit outAddOrderSignal(pkg->head.cmd, QVariant::fromValue(rec));
}

void CDuvParseMsg::DoErrOrderRsp(const STMsgPkgPtr& pkg)
{
    // An error-order push only ever becomes an error notice.
    STOrderInfo rec;
    decodeOrderPush(pkg, rec);
}

void CDuvParseMsg::DoPushTransInfo(const STMsgPkgPtr& pkg)
{
    if (!succeeded(*pkg)) {
        DefaultDoErrRsp(pkg);
        return;
    }
    STTransItem item;
    if (!CDuvPkg::UnpkgPushTransInfo(pkg->pkgbuf, item)) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] UnpkgPushTransInfo err"));
        return;
    }
    if (item.exchange == QLatin1String(CDuvPkg::kManualExchange))
        return;
    // Trades share this signal with orders, and the id tells them apart: 500002 brings an
    // STTransItem, 400000 an STOrderInfo.
    emit outAddOrderSignal(pkg->head.cmd, QVariant::fromValue(item));
}

// decode takes the body and the record and returns false on failure. The caller gets default
// values after a refused reply and whatever the decoder left after a bad body. The template is
// defined in this .cpp, so only code here can instantiate it.
template <class Record, class Decoder>
Record CDuvParseMsg::decodeReply(const STMsgPkg& pkg, Decoder decode, const char* decodeFailed)
{
    Record rec;
    if (succeeded(pkg)) {
        if (!decode(pkg.pkgbuf, rec))
            LOG_ERROR(LogModule::SESSION, QString::fromUtf8(decodeFailed));
    } else {
        STErrResponse err;
        decodeFailure(pkg, err, true);
    }
    return rec;
}

// Unlike decodeReply(), this puts the outcome into the record, so Record must have success,
// returnCode, returnMsg and requestId. The asker can then tell an empty list from a failed query.
template <class Record, class Decoder>
QVariant CDuvParseMsg::itemsReply(const STMsgPkg& pkg, Decoder decode, const char* decodeFailed)
{
    Record rec;
    if (succeeded(pkg)) {
        if (!decode(pkg.pkgbuf, rec))
            LOG_ERROR(LogModule::SESSION, QString::fromUtf8(decodeFailed));
        // The record's success flag decides, not the decoder's return value, so a body that parsed
        // but left success false also gets the client-side code and text.
        if (!rec.success) {
            rec.returnCode = DuvErrorCode::TcpRecvError;
            rec.returnMsg = tr("Service response failed");
        }
    } else {
        // A refused query: its asker is told why (success stays false).
        STErrResponse err;
        if (decodeFailure(pkg, err, true)) {
            rec.returnCode = err.returnCode;
            rec.returnMsg = err.returnMsg;
        } else {
            rec.returnCode = DuvErrorCode::TcpRecvError;
            rec.returnMsg = tr("Service response failed");
        }
    }
    rec.requestId = static_cast<int>(pkg.head.requestId);  // history pages are matched by it
    return QVariant::fromValue(rec);
}

// The two queries decode into different record types, so each branch emits for itself. The id
// tells the receiver which type to unpack: 300200 brings STPushAccountInfos, 300211
// STPushCCYAccountInfos.
void CDuvParseMsg::DoQueryAccountRsp(const STMsgPkgPtr& pkg, bool bCCYAccount)
{
    if (bCCYAccount) {
        const auto rec = decodeReply<STPushCCYAccountInfos>(*pkg, &CDuvPkg::UnpkgQueryCCYAccountInfo,
                                                            "[CDuvParseMsg] UnpkgQueryCCYAccountInfo err");
        emit outQueryAccountInfoSignal(DuvMsgId::MSG_ID_QUERY_CCY_ACCOUNT_INFO, QVariant::fromValue(rec));
    } else {
        const auto rec = decodeReply<STPushAccountInfos>(*pkg, &CDuvPkg::UnpkgQueryAccountInfo,
                                                         "[CDuvParseMsg] UnpkgQueryAccountInfo err");
        emit outQueryAccountInfoSignal(DuvMsgId::MSG_ID_QUERY_ACCOUNT_INFO, QVariant::fromValue(rec));
    }
}

// Both pushes share one body and one record type; only the id in the signal says whether the
// figures are per currency.
void CDuvParseMsg::DoPushAccountInfo(const STMsgPkgPtr& pkg, bool bCCYAccount)
{
    const auto rec = decodeReply<STPushAccountInfo>(*pkg, &CDuvPkg::UnpkgPushAccountInfo,
                                                    "[CDuvParseMsg] UnpkgPushAccountInfo err");
    emit outQueryAccountInfoSignal(bCCYAccount ? DuvMsgId::MSG_ID_PUSH_CCY_ACCOUNT_INFO
                                               : DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO,
                                   QVariant::fromValue(rec));
}

// The position handlers share one signal but not one record type: STPushAccountPositions for
// 300201, STPositionItems for 300202, STPushAccountPosition for 490001. A QVariant asked for the
// wrong one yields a default value without an error, so the receiver must go by the id.
void CDuvParseMsg::DoQueryAccountPositionRsp(const STMsgPkgPtr& pkg)
{
    const auto rec = decodeReply<STPushAccountPositions>(*pkg, &CDuvPkg::UnpkgQueryAccountPosition,
                                                         "[CDuvParseMsg] UnpkgQueryAccountPosition err");
    emit outQueryAccountPositionSignal(DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION, QVariant::fromValue(rec));
}

void CDuvParseMsg::DoQueryBodPositionRsp(const STMsgPkgPtr& pkg)
{
    const auto rec = decodeReply<STPositionItems>(*pkg, &CDuvPkg::UnpkgQueryBodPosition,
                                                  "[CDuvParseMsg] UnpkgQueryBodPosition err");
    emit outQueryAccountPositionSignal(DuvMsgId::MSG_ID_QUERY_BOD_POSITION, QVariant::fromValue(rec));
}

// A failed push is emitted too, with default values, since decodeReply() returns a record either
// way.
void CDuvParseMsg::DoPushPositionInfo(const STMsgPkgPtr& pkg)
{
    const auto rec = decodeReply<STPushAccountPosition>(*pkg, &CDuvPkg::UnpkgPushAccountPosition,
                                                        "[CDuvParseMsg] UnpkgPushAccountPosition err");
    emit outQueryAccountPositionSignal(DuvMsgId::MSG_ID_PUSH_POSITION_INFO, QVariant::fromValue(rec));
}

void CDuvParseMsg::DoQueryHisOrderRsp(const STMsgPkgPtr& pkg)
{
    emit outQueryOrderOrItemSignal(DuvMsgId::MSG_ID_QUERY_HIS_ORDER,
                                   itemsReply<STOrderItems>(*pkg, &CDuvPkg::UnpkgQueryHisOrderItem,
                                                            "[CDuvParseMsg] UnpkgQueryHisOrderItem err"));
}

void CDuvParseMsg::DoQueryHisTransRsp(const STMsgPkgPtr& pkg)
{
    emit outQueryOrderOrItemSignal(DuvMsgId::MSG_ID_QUERY_HIS_TRANS,
                                   itemsReply<STTransItems>(*pkg, &CDuvPkg::UnpkgQueryHisTransItem,
                                                            "[CDuvParseMsg] UnpkgQueryHisTransItem err"));
}

// Today's and historic trades both travel as STTransItems; the receiver tells them apart by the
// id, 300205 against 300204.
void CDuvParseMsg::DoQueryTodayTransRsp(const STMsgPkgPtr& pkg)
{
    emit outQueryOrderOrItemSignal(DuvMsgId::MSG_ID_QUERY_TODAY_TRANS,
                                   itemsReply<STTransItems>(*pkg, &CDuvPkg::UnpkgQueryTodayTransItem,
                                                            "[CDuvParseMsg] UnpkgQueryTodayTransItem err"));
}

// The same holds for orders: STOrderItems under 300206 here, under 300203 for the history.
void CDuvParseMsg::DoQueryOrderRsp(const STMsgPkgPtr& pkg)
{
    emit outQueryOrderOrItemSignal(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER,
                                   itemsReply<STOrderItems>(*pkg, &CDuvPkg::UnpkgQueryOrderItem,
                                                            "[CDuvParseMsg] UnpkgQueryOrderItem err"));
}
