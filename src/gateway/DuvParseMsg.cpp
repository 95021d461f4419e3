#include "DuvParseMsg.h"

#include <QThread>

#include "CrashHandler.h"
#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "LogThread.h"
#include "SessionInfo.h"
#include "ThreadStateRegistry.h"

namespace {

bool succeeded(const STMsgPkg& pkg)
{
    return pkg.head.result == 'Y';
}

} // namespace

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
    shutDown();
    delete pThread;
}

bool CDuvParseMsg::startUp()
{
    pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] Start DuvParseMsg thread"));
    return true;
}

void CDuvParseMsg::shutDown()
{
    if (pThread->isRunning()) {
        pThread->quit();
        pThread->wait();
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] Stop DuvParseMsg thread"));
}

void CDuvParseMsg::init()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] DuvParseMsg thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::GatewayParse, CThreadStateRegistry::Started);
}

void CDuvParseMsg::inDuvMsgSlot(QVariant head, QByteArray msg)
{
    if (!head.canConvert<STCommHead>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] Message header error!"));
        return;
    }
    const STCommHead* held = head.metaType() == QMetaType::fromType<STCommHead>()
                                 ? static_cast<const STCommHead*>(head.constData())
                                 : nullptr;
    const STCommHead wire = held ? *held : head.value<STCommHead>();
    auto pkg = std::make_shared<STMsgPkg>();
    pkg->head = readCommHead(reinterpret_cast<const char*>(&wire));
    pkg->pkgbuf.assign(msg.constData(), static_cast<size_t>(msg.size()));
    dispatchMsg(pkg);
}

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
    // The account, position, order and trade replies and pushes get their
    // handlers with the order road.
    default:
        // Unknown ids, the quote request and the customer centre's own ids.
        break;
    }
}

bool CDuvParseMsg::decodeFailure(const STMsgPkg& pkg, STErrResponse& rec, bool fullWidthComma)
{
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
                  .arg(pkg.head.requestId)
                  .arg(rec.returnCode)
                  .arg(rec.returnMsg));
    return true;
}

void CDuvParseMsg::DefaultDoErrRsp(const STMsgPkgPtr& pkg)
{
    if (succeeded(*pkg))
        return;
    STErrResponse rec;
    if (decodeFailure(*pkg, rec, false))
        emit outDUVErrMsgSignal(pkg->head.cmd, QVariant::fromValue(rec));
}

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
    emit outLoginProcessSignal(pkg->head.cmd, QVariant::fromValue(rec));
}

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
    default:
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvParseMsg] Wrong message type msgType(%1)").arg(msgType));
        break;
    }
}
