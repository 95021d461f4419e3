#include "DuvSendSession.h"

#include <QThread>

#include <functional>
#include <memory>

#include "CrashHandler.h"
#include "DuvErrorCode.h"
#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "LogThread.h"
#include "SessionInfo.h"
#include "SocketClient.h"
#include "ThreadStateRegistry.h"

namespace {

// The texts one request slot writes around its packet.
struct RequestTexts
{
    const char* packFailed;  // ERROR, the packer returned false
    const char* sent;        // at sentLevel, %1 request id, %2 command
    int sentLevel;
    QString sendFailed;      // ERROR, %1 request id, %2 error text
};

template <class Record>
QVariant failureRecord()
{
    Record record;  // result false, code 0
    record.returnMsg = CDuvSendSession::tr("Failed to send request");
    return QVariant::fromValue(record);
}

// The common course of the login-road slots: pack, send once, log; on failure
// report the record a failed reply would carry.
void runRequest(CDuvSendSession* session, uint cmd, const QVariant& failure,
                const std::function<bool(STMsgPkg*, uint32_t*)>& pack, const RequestTexts& texts)
{
    auto pkg = std::make_shared<STMsgPkg>();
    uint32_t requestId = 0;
    if (!pack(pkg.get(), &requestId)) {
        LOG_ERROR(LogModule::SESSION, QString::fromUtf8(texts.packFailed));
    } else {
        const int rc = session->SendMsg(*pkg);
        if (rc == DuvErrorCode::Success) {
            TERMINAL_LOG(LogModule::SESSION, texts.sentLevel,
                         QString::fromUtf8(texts.sent).arg(requestId).arg(cmd));
            return;
        }
        LOG_ERROR(LogModule::SESSION,
                  texts.sendFailed.arg(requestId).arg(QString::fromUtf8(getDuvErrorText(rc))));
    }
    emit session->outSendRequestErrSignal(cmd, failure);
}

constexpr char kSentLine[] = "[CDuvSendSession] send request_id:%1, cmd=%2";

} // namespace

CDuvSendSession::CDuvSendSession(CSocketClient* pSocketClient, QObject* parent)
    : QObject(parent)
    , pSocketClient(pSocketClient)
    , pThread(new QThread)
{
    pThread->setObjectName(QStringLiteral("Duv Send Session Thread"));
    connect(pThread, &QThread::started, this, &CDuvSendSession::init);
    moveToThread(pThread);
}

CDuvSendSession::~CDuvSendSession()
{
    shutDown();
    delete pThread;
}

bool CDuvSendSession::startUp()
{
    pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvSendSession] Start DuvSendSession thread"));
    return true;
}

void CDuvSendSession::shutDown()
{
    if (pThread->isRunning()) {
        pThread->quit();
        pThread->wait();
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvSendSession] Stop DuvSendSession thread"));
}

void CDuvSendSession::init()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvSendSession] DuvSendSession thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::GatewaySend, CThreadStateRegistry::Started);
}

void CDuvSendSession::outConnectDuvSlot(QString strIp, int nPort)
{
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CDuvSendSession] begin to connect Duv server(ip:%1,port:%2)").arg(strIp).arg(nPort));
    if (pSocketClient->isSameServer(strIp, nPort) && pSocketClient->isConnected()) {
        LOG_DEBUG(LogModule::SESSION,
                  QStringLiteral("[CDuvSendSession] Client has connected Duv server(ip:%1,port:%2)")
                      .arg(strIp)
                      .arg(nPort));
        emit outConnectDuvStatusChangedSignal(true);
        return;
    }
    closeLink();
    const bool ok = pSocketClient->connectServer(strIp, static_cast<uint16_t>(nPort));
    if (ok) {
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[CDuvSendSession] Connect Duv server(ip:%1,port:%2) success").arg(strIp).arg(nPort));
    } else {
        const int err = pSocketClient->lastError();
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvSendSession] Connect Duv server(ip:%1,port:%2) errorNo:%3")
                                          .arg(strIp)
                                          .arg(nPort)
                                          .arg(err));
    }
    emit outConnectDuvStatusChangedSignal(ok);
}

void CDuvSendSession::closeLink()
{
    pSocketClient->shutdownSocket();
    std::lock_guard<std::mutex> lock(m_writeMutex);
    pSocketClient->closeSocket();
}

int CDuvSendSession::SendMsg(STMsgPkg& pkg)
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    const int sent = pSocketClient->sendData(reinterpret_cast<const char*>(&pkg.head), kCommHeadSize);
    if (sent != kCommHeadSize) {
        const int err = pSocketClient->lastError();
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CDuvSendSession] Send request data head error,sendLen:%1, sendedLen:%2, errno:%3")
                      .arg(kCommHeadSize)
                      .arg(sent)
                      .arg(err));
        return DuvErrorCode::TcpSendError;
    }
    const int bodyLen = static_cast<int>(pkg.pkgbuf.size());
    const int bodySent = pSocketClient->sendData(pkg.pkgbuf.data(), bodyLen);
    if (bodySent == bodyLen)
        return DuvErrorCode::Success;
    const int err = pSocketClient->lastError();
    LOG_ERROR(LogModule::SESSION,
              QStringLiteral("[CDuvSendSession] Send request data body error,sendLen:%1, sendedLen:%2, errno:%3")
                  .arg(bodyLen)
                  .arg(bodySent)
                  .arg(err));
    return DuvErrorCode::TcpSendError;
}

void CDuvSendSession::inLoginSlot(QVariant varLoginReq)
{
    if (!varLoginReq.canConvert<STLoginReq>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvSendSession] Failed to convert LoginReq parameters"));
        return;
    }
    STLoginReq req = varLoginReq.value<STLoginReq>();
    // The caller's client address is never sent: the load balancer's view of
    // our public address when addresses are stored, else the socket's own.
    const LoadBalanceInfo servers = CSessionInfo::instance()->getServerInfo();
    req.clientIP = servers.valid ? servers.wanIp : pSocketClient->getLocalAddress();
    runRequest(this, DuvMsgId::MSG_ID_LOGIN, failureRecord<STLoginInfo>(),
               [&req](STMsgPkg* pkg, uint32_t* id) { return CDuvPkg::PkgLogin(req, pkg, id); },
               {"[CDuvSendSession] PkgLogin error", kSentLine, LogLevel::Debug,
                QStringLiteral("[CDuvSendSession] send Duv login request %1 fail\uFF1A%2")});
}

void CDuvSendSession::inLogoutSlot(QString strAccount, QString strSessionId)
{
    runRequest(this, DuvMsgId::MSG_ID_LOGOUT, failureRecord<STErrResponse>(),
               [&](STMsgPkg* pkg, uint32_t* id) { return CDuvPkg::PkgLogout(strAccount, strSessionId, pkg, id); },
               {"[CDuvSendSession] PkgLogout error", kSentLine, LogLevel::Debug,
                QStringLiteral("[CDuvSendSession] Send Duv Logout request %1 fail\uFF1A%2")});
}

void CDuvSendSession::inVerifySessionSlot(QString strAccount, QString strSessionId, QString strInstance)
{
    runRequest(this, DuvMsgId::MSG_ID_VERIFY_SESSION, failureRecord<STErrResponse>(),
               [&](STMsgPkg* pkg, uint32_t* id) {
                   return CDuvPkg::CreateVerifySessionPkg(strAccount, strSessionId, strInstance, pkg, id);
               },
               {"[CDuvSendSession] CreateVerifySessionPkg error", kSentLine, LogLevel::Info,
                QStringLiteral("[CDuvSendSession] Send Duv Verify Session request %1 fail:%2")});
}

void CDuvSendSession::inCheckTokenSlot(QString strAccount, QString strToken, QString strPin, QString strSessionId)
{
    runRequest(this, DuvMsgId::MSG_ID_CHECK_TOKEN, failureRecord<STErrResponse>(),
               [&](STMsgPkg* pkg, uint32_t* id) {
                   return CDuvPkg::CreateCheckTokenPkg(strAccount, strToken, strPin, strSessionId, pkg, id);
               },
               {"[CDuvSendSession] CreateCheckTokenPkg error", kSentLine, LogLevel::Debug,
                QStringLiteral("[CDuvSendSession] send Duv Check Token request %1 fail\uFF1A%2")});
}

void CDuvSendSession::inChangePwdSlot(QString strAccount, QString strNewPwd, QString strOldPwd)
{
    runRequest(this, DuvMsgId::MSG_ID_CHANGE_PWD, failureRecord<STErrResponse>(),
               [&](STMsgPkg* pkg, uint32_t* id) {
                   return CDuvPkg::PkgChangePwd(strAccount, strNewPwd, strOldPwd, pkg, id);
               },
               {"[CDuvSendSession] PkgChangePwd error", kSentLine, LogLevel::Debug,
                QStringLiteral("[CDuvSendSession] Send DuvChangePwd request<%1> error\uFF1A%2")});
}

void CDuvSendSession::inRegeneratePwdSlot(QVariant varRegenPwdReq)
{
    if (!varRegenPwdReq.canConvert<STRegeneratePwdRequest>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvSendSession] Convery STRegeneratePwdRequest fail"));
        return;
    }
    const STRegeneratePwdRequest req = varRegenPwdReq.value<STRegeneratePwdRequest>();
    runRequest(this, DuvMsgId::MSG_ID_REGENERATE_PWD, failureRecord<STErrResponse>(),
               [&req](STMsgPkg* pkg, uint32_t* id) { return CDuvPkg::PkgRegeneratePwd(req, pkg, id); },
               {"[CDuvSendSession] PkgRegeneratePwd error", "[CDuvSendSession] Send request_id:%1, cmd=%2",
                LogLevel::Debug, QStringLiteral("[CDuvSendSession] Send RegeneratePwd request %1 fail\uFF1A%2")});
}
