/*
 * Builds the request packets for the gateway's login road and reads its error, login and session
 * messages. Each packer copies its arguments into a protobuf message as UTF-8 and hands it to
 * fill(), which serialises it, draws a request id and frames the packet. The readers go the other
 * way, from a packet body to a record, and return false when the body does not parse. The packers
 * share one process-wide id counter that starts at a random value. Credentials go into the message
 * as given, but the log lines show a mask or leave them out.
 */
#include "DuvPkg.h"

#include <QDateTime>

#include <atomic>
#include <random>

#include "DuvMsgId.h"
#include "DuvText.h"
#include "LogThread.h"
#include "NetworkHelper.h"
#include "ProtoText.h"
#include "duv_msg.pb.h"

namespace {

// The value before the first id of the process (see the header).
uint32_t processStart()
{
    // The start is one below the picked id because nextRequestId() adds 1 before it hands an id
    // out: a pick of 5000 gives start 4999 and a first id of 5000. The static is set once, even
    // when threads race for the first call, so every reader sees the same start.
    static const uint32_t start = [] {
        std::random_device device;
        std::uniform_int_distribution<uint32_t> pick(CDuvPkg::kFirstIdMin, CDuvPkg::kFirstIdMax);
        return pick(device) - 1;
    }();
    return start;
}

// Function-local: set up on first use, whatever the order of static
// initialisation.
std::atomic<uint32_t>& requestCounter()
{
    static std::atomic<uint32_t> counter{processStart()};
    return counter;
}

// Shown in the log in place of a password, token, PIN or session id.
QString masked()
{
    return QString::fromLatin1(CDuvPkg::kMask);
}

// Only the packer's own log text differs from one request to the next.
constexpr int kLoginLogTime = 3600;

} // namespace

// fetch_add returns the old value, hence the + 1: with the counter at 4999 the caller gets 5000
// and the counter holds 5000. Concurrent callers get different ids; relaxed order is enough
// because no other data is published through the counter.
uint32_t CDuvPkg::nextRequestId()
{
    return requestCounter().fetch_add(1, std::memory_order_relaxed) + 1;
}

// Reads the fixed start, not the counter, so the answer stays the same after requests were packed
// or resetRequestIds() ran.
uint32_t CDuvPkg::firstRequestIdOfProcess()
{
    return processStart() + 1;
}

// The next id is then 1, not a new random start.
void CDuvPkg::resetRequestIds()
{
    requestCounter().store(0, std::memory_order_relaxed);
}

// Every call uses up one id. pPkg must not be null, which the packers check before they call;
// pRequestId may be null when the caller does not need the id. The id is written out before the
// packet is filled, and the same value goes into the packet, so the caller can match the reply to
// it.
template <class Message>
bool CDuvPkg::fill(uint32_t cmd, const Message& msg, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    std::string body;
    msg.SerializeToString(&body);
    const uint32_t id = nextRequestId();
    if (pRequestId)
        *pRequestId = id;
    return fillMsgPkg(cmd, body, id, *pPkg);
}

bool CDuvPkg::PkgLogin(const STLoginReq& req, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    // Read once into a local so that the body and the log line carry the same value.
    const QString machineId = getMacAddress();
    corvu::duv::loginRequest msg;
    msg.set_account(DuvText::toUtf8(req.account));
    // The gateway takes the password in clear inside the body; the link is
    // plain TCP. This is the gateway's protocol (see the README).
    msg.set_passwd(DuvText::toUtf8(req.password));
    msg.set_machineid(DuvText::toUtf8(machineId));
    msg.set_appversion(DuvText::toUtf8(req.appVersion));
    msg.set_devicename(kDevice);
    msg.set_clientip(DuvText::toUtf8(req.clientIP));
    fill(DuvMsgId::MSG_ID_LOGIN, msg, pPkg, pRequestId);
    // All values go into one arg() call. Chained calls would also replace markers inside earlier
    // values: an account typed as "%2" would swallow the next argument. The time shown is a
    // constant and is not set in the message.
    LOG_DEBUG(LogModule::SESSION,
              QStringLiteral("[CDuvPkg] ### LoginMsg: user:%1 pwd:%2 device:%3 time:%4, machineid:%5, cmd:%6,appversion:%7")
                  .arg(req.account, masked(), QString::fromLatin1(kDevice), QString::number(kLoginLogTime), machineId,
                       QString::number(uint(DuvMsgId::MSG_ID_LOGIN)), req.appVersion));
    return true;
}

bool CDuvPkg::PkgLogout(const QString& account, const QString& sessionId, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    corvu::duv::logoutRequest msg;
    msg.set_account(DuvText::toUtf8(account));
    msg.set_sessionid(DuvText::toUtf8(sessionId));
    fill(DuvMsgId::MSG_ID_LOGOUT, msg, pPkg, pRequestId);
    LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CDuvPkg] LogoutMsg:cmd:%1, account:%2, sessionid:%3")
                                      .arg(QString::number(uint(DuvMsgId::MSG_ID_LOGOUT)), account, masked()));
    return true;
}

bool CDuvPkg::CreateVerifySessionPkg(const QString& account, const QString& sessionId, const QString& instance,
                                     STMsgPkg* pPkg, uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    corvu::duv::verifySession msg;
    msg.set_sessionid(DuvText::toUtf8(sessionId));
    msg.set_instance(DuvText::toUtf8(instance));
    // The account goes into the field clientid; the other packers here use the field account.
    msg.set_clientid(DuvText::toUtf8(account));
    fill(DuvMsgId::MSG_ID_VERIFY_SESSION, msg, pPkg, pRequestId);
    LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CDuvPkg] VerifySessionMsg: session:%1 instance:%2 accout:%3")
                                      .arg(masked(), instance, account));
    return true;
}

bool CDuvPkg::CreateCheckTokenPkg(const QString& account, const QString& token, const QString& pin,
                                  const QString& sessionId, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    corvu::duv::checkTokenRequest msg;
    msg.set_account(DuvText::toUtf8(account));
    msg.set_token(DuvText::toUtf8(token));
    msg.set_pin(DuvText::toUtf8(pin));
    msg.set_sessionid(DuvText::toUtf8(sessionId));
    msg.set_device(kDevice);
    fill(DuvMsgId::MSG_ID_CHECK_TOKEN, msg, pPkg, pRequestId);
    // The verification token and PIN are credentials: masked like the password.
    LOG_DEBUG(LogModule::SESSION,
              QStringLiteral("[CDuvPkg] ### CheckTockenMsg: account:%1 token:%2 pin:%3 session:%4 device:%5")
                  .arg(account, masked(), masked(), masked(), QString::fromLatin1(kDevice)));
    return true;
}

// The new password comes before the old one. Both are plain strings, so swapped arguments still
// compile. The log line leaves both out altogether.
bool CDuvPkg::PkgChangePwd(const QString& account, const QString& newPwd, const QString& oldPwd, STMsgPkg* pPkg,
                           uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    corvu::duv::changePassword msg;
    msg.set_account(DuvText::toUtf8(account));
    msg.set_device(kDevice);
    msg.set_newpasswd(DuvText::toUtf8(newPwd));
    msg.set_oldpasswd(DuvText::toUtf8(oldPwd));
    fill(DuvMsgId::MSG_ID_CHANGE_PWD, msg, pPkg, pRequestId);
    LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CDuvPkg] PkgChangePwd: cmd:%1, account:%2, device:%3")
                                      .arg(QString::number(uint(DuvMsgId::MSG_ID_CHANGE_PWD)), account,
                                           QString::fromLatin1(kDevice)));
    return true;
}

bool CDuvPkg::PkgRegeneratePwd(const STRegeneratePwdRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    corvu::duv::requestRegeneratePasswd msg;
    msg.set_account(DuvText::toUtf8(req.account));
    msg.set_device(kDevice);  // the record's own device text is not sent
    msg.set_checktype(req.checkType);
    msg.set_checkmsg(DuvText::toUtf8(req.checkMsg));
    fill(DuvMsgId::MSG_ID_REGENERATE_PWD, msg, pPkg, pRequestId);
    // The e-mail address or phone number that proves the user is personal
    // data used as a credential: masked like the password.
    LOG_DEBUG(LogModule::SESSION,
              QStringLiteral("[CDuvPkg] PkgRegeneratePwd: cmd:%1, account:%2, device :%3 checktype:%4, checkmsg:%5")
                  .arg(QString::number(uint(DuvMsgId::MSG_ID_REGENERATE_PWD)), req.account,
                       QString::fromLatin1(kDevice), QString::number(req.checkType), masked()));
    return true;
}

// True means that the error body was read, not that the request succeeded. out.result is only
// touched when parsing fails; code and text then stay as they were, so callers fill in their own.
bool CDuvPkg::UnpkgErrResponse(const std::string& body, STErrResponse& out)
{
    corvu::duv::errResponse msg;
    if (!msg.ParseFromString(body)) {
        out.result = false;
        return false;
    }
    out.returnCode = msg.returncode();
    out.returnMsg = DuvText::fromUtf8(msg.returnmsg());
    LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvPkg] UnpkgErrResponse: return_code:%1, return_msg:%2")
                                      .arg(QString::number(out.returnCode), out.returnMsg));
    return true;
}

bool CDuvPkg::UnpkgLogin(const std::string& body, STLoginInfo& out)
{
    corvu::duv::loginResponse msg;
    if (!msg.ParseFromString(body)) {
        // Code and text are not set here; DoLoginRsp() supplies them.
        out.result = false;
        return false;
    }
    // result says only that the body was decoded; need2FA and status travel beside it and have to
    // be looked at separately.
    out.result = true;
    out.clientId = DuvText::fromUtf8(msg.account());
    out.sessionId = DuvText::fromUtf8(msg.sessionid());
    out.tokenType = static_cast<int32_t>(msg.tokentype());
    out.resendInterval = msg.resendinterval();
    const QString entitlement = DuvText::fromUtf8(msg.entitlement());
    // The suffix is added to whatever the gateway sent, an empty text included. The log line below
    // prints the text without it.
    out.entitlement = entitlement + QLatin1String(kPremiumSuffix);
    out.expireTime = DuvText::fromUtf8(msg.expiretime());
    out.status = msg.status();
    out.need2FA = msg.need2fa();
    // Local time; an empty or impossible date gives an invalid value.
    out.pwdExpiryTime = QDateTime::fromString(DuvText::fromUtf8(msg.pwdexirydatetime()), QLatin1String(kPwdExpiryFormat));
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CDuvPkg] UnpkgLogin:clientid:%1,sessionid:%2,tokentype:%3,resendinterval:%4,"
                            "entitlement:%5,expiretime:%6,status:%7,need2fa:%8")
                 .arg(out.clientId, masked(), QString::number(out.tokenType), QString::number(out.resendInterval),
                      entitlement, out.expireTime, QString::number(out.status), QString::number(out.need2FA)));
    return true;
}

// A body that does not parse changes nothing in out but result, and DoLoginSessionRsp() passes the
// record on all the same.
bool CDuvPkg::UnpkgPushLoginSession(const std::string& body, STPushLoginSession& out)
{
    corvu::duv::loginSession msg;
    if (!msg.ParseFromString(body)) {
        out.result = false;
        return false;
    }
    out.result = true;
    out.sessionID = DuvText::fromUtf8(msg.sessionid());
    out.loginID = DuvText::fromUtf8(msg.loginid());
    out.userType = msg.usertype();
    out.index = msg.index();
    out.status = msg.status();
    out.loginTime = DuvText::fromUtf8(msg.logintime());
    out.tokenTime = DuvText::fromUtf8(msg.tokentime());
    out.accountExpireDate = DuvText::fromUtf8(msg.accountexpiredate());
    out.clientIP = DuvText::fromUtf8(msg.clientip());
    out.appID = DuvText::fromUtf8(msg.appid());
    out.appVersion = DuvText::fromUtf8(msg.appversion());
    out.deviceName = DuvText::fromUtf8(msg.devicename());
    out.entitlementList = DuvText::fromUtf8(msg.entitlementlist());
    out.sessionDuration = msg.sessionduration();
    out.brokerID = DuvText::fromUtf8(msg.brokerid());
    out.omsInstanceID = DuvText::fromUtf8(msg.omsinstanceid());
    // The text form is built only when the line is written; the session id is masked in it.
    LOG_DEBUG(LogModule::SESSION,
              QStringLiteral("[CDuvPkg] UnpkgPushLoginSession:%1").arg(ProtoText::toLogQString(msg)));
    return true;
}
