/*
 * Translates between the customer centre's protobuf messages and the program's own login and
 * address records. The Pkg methods build outgoing messages: they serialize a body where there is
 * one, draw a request id from CDuvPkg and let fillMsgPkg complete the caller's package. The Unpkg
 * methods parse a received body and write into records the caller owns. A login reply fills the
 * whole address set, and a later quote change replaces only the quote, kline and tick addresses
 * that depend on the quote source.
 */
#include "CcsPkg.h"

#include <QDateTime>
#include <QStringList>

#include "AddressSplit.h"
#include "BaseConfig.h"
#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "DuvText.h"
#include "LogThread.h"
#include "NetworkHelper.h"
#include "ccs.pb.h"

// The heartbeat has no body; message id and request id are all it carries. The request id is drawn
// before the package is filled, so it is set even when filling fails, but stays untouched for a
// null package.
bool CCcsPkg::PkgCCSHeartbeat(STMsgPkg* pPkg, uint32_t& requestId)
{
    if (!pPkg)
        return false;
    requestId = CDuvPkg::nextRequestId();
    return fillMsgPkg(DuvMsgId::MSG_ID_CCS_HEARTBEAT, std::string(), requestId, *pPkg);
}

// Identifies the earlier session by the client id and session id that UnpkgLogin stored, so it
// needs a login record that was filled before. The mode argument travels in the message's delay
// field.
bool CCcsPkg::PkgCCSReconnect(const STLoginInfo& login, int mode, STMsgPkg* pPkg, uint32_t& requestId)
{
    if (!pPkg)
        return false;
    CCS::ReconnectionReq msg;
    msg.set_id(DuvText::toUtf8(login.clientId));
    msg.set_type(1);
    msg.set_sessionid(DuvText::toUtf8(login.sessionId));
    msg.set_appversion(DuvText::toUtf8(BaseConfig::instance()->getVersion()));
    msg.set_machineid(DuvText::toUtf8(getMacAddress()));
    msg.set_delay(mode);
    std::string body;
    msg.SerializeToString(&body);
    requestId = CDuvPkg::nextRequestId();
    const bool ok = fillMsgPkg(DuvMsgId::MSG_ID_CCS_RECONNECT, body, requestId, *pPkg);
    if (ok) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvPkg] ### CCSReconnectMsg: user:%1, cmd:%2, reqid:%3")
                                         .arg(login.clientId, QString::number(uint(DuvMsgId::MSG_ID_CCS_RECONNECT)),
                                              QString::number(requestId)));
    }
    return ok;
}

// True means only that the body could be parsed. Callers must still look at addresses.valid before
// connecting, and at status and need2FA, which are passed on without being judged here. After a
// parse failure nothing but login.result has changed.
bool CCcsPkg::UnpkgLogin(const std::string& body, STLoginInfo& login, LoadBalanceInfo& addresses)
{
    CCS::LoginRsp msg;
    if (!msg.ParseFromString(body)) {
        login.result = false;
        return false;
    }
    login.result = true;
    const CCS::loginResponse& s = msg.sessioninfo();
    login.clientId = DuvText::fromUtf8(s.account());
    login.sessionId = DuvText::fromUtf8(s.sessionid());
    login.tokenType = static_cast<int32_t>(s.tokentype());
    login.resendInterval = s.resendinterval();
    // Assigned afresh before the edition suffix is appended below, so unpacking into the same
    // record twice does not pile up suffixes.
    login.entitlement = DuvText::fromUtf8(s.entitlement());
    login.expireTime = DuvText::fromUtf8(s.expiretime());
    login.status = s.status();
    login.need2FA = s.need2fa();
    // An empty text or a day that does not exist gives an invalid value.
    login.pwdExpiryTime = QDateTime::fromString(DuvText::fromUtf8(s.pwdexirydatetime()), QLatin1String(CDuvPkg::kPwdExpiryFormat));
    login.accountList = DuvText::fromUtf8(s.accountlist());
    login.isDormancy = DuvText::fromUtf8(s.isdormancy());

    // The edition decides the quote mode; compared byte for byte.
    if (msg.corprolevel() == "lite") {
        // The suffix joins a comma-separated list: "A" becomes "A,CORPRO.LITE", and an empty
        // entitlement becomes ",CORPRO.LITE". Any other level adds nothing and leaves
        // addresses.mode as the caller passed it.
        login.entitlement += QStringLiteral(",CORPRO.LITE");
        addresses.mode = 1;
    } else if (msg.corprolevel() == "premium") {
        login.entitlement += QStringLiteral(",CORPRO.PREMIUM");
        addresses.mode = 0;
    }

    // The session id is a credential: masked like the password.
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CDuvPkg] UnpkgLogin:clientid:%1,sessionid:%2,tokentype:%3,resendinterval:%4,"
                            "entitlement:%5,expiretime:%6,status:%7,need2fa:%8,pwdexirydatetime %9")
                 .arg(login.clientId, QString::fromLatin1(CDuvPkg::kMask), QString::number(login.tokenType),
                      QString::number(login.resendInterval), login.entitlement, login.expireTime,
                      QString::number(login.status), QString::number(login.need2FA),
                      DuvText::fromUtf8(s.pwdexirydatetime())));

    // A reply without ipinfo yields protobuf's default message, so all eight texts are empty, no
    // split succeeds and valid ends up false. A failed split leaves its address and port at their
    // previous values.
    const CCS::ipGroup& ip = msg.ipinfo();
    const QString duv = DuvText::fromUtf8(ip.duv());
    const QString quote = DuvText::fromUtf8(ip.quote());
    const QString klineFast = DuvText::fromUtf8(ip.klinefast());
    const QString klineSlow = DuvText::fromUtf8(ip.klineslow());
    const QString klineRealTime = DuvText::fromUtf8(ip.klinerealtime());
    const QString productMaster = DuvText::fromUtf8(ip.productmaster());
    const QString klineFile = DuvText::fromUtf8(ip.klinefile());
    const QString hisTicker = DuvText::fromUtf8(ip.histicker());
    // Each split sets the flag anew: afterwards it tells whether the last
    // address split, and a reply without it is not used for connecting.
    splitIpPort(duv, addresses.duvIp, addresses.duvPort, addresses.valid);
    splitIpPort(quote, addresses.quoteIp, addresses.quotePort, addresses.valid);
    splitIpPort(klineFast, addresses.klineFastIp, addresses.klineFastPort, addresses.valid);
    splitIpPort(klineSlow, addresses.klineSlowIp, addresses.klineSlowPort, addresses.valid);
    splitIpPort(klineRealTime, addresses.klineRealtimeIp, addresses.klineRealtimePort, addresses.valid);
    splitIpPort(productMaster, addresses.productMasterIp, addresses.productMasterPort, addresses.valid);
    splitIpPort(klineFile, addresses.klineFileIp, addresses.klineFilePort, addresses.valid);
    splitIpPort(hisTicker, addresses.hisTickerIp, addresses.hisTickerPort, addresses.valid);

    if (addresses.valid) {
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[CDuvPkg] BalanceInfo:ssDuv(%1) ssQuote(%2) ssklineFast(%3) ssklineSlow(%4) "
                                "ssklineRealTime(%5) ssproductMaster(%6) ssklineFile(%7) sshisTick(%8)")
                     .arg(duv, quote, klineFast, klineSlow, klineRealTime, productMaster, klineFile, hisTicker));
    } else {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvPkg] LoadBalanceInfo is empty"));
    }
    return true;
}

// The request fills only id and mode; the answer comes back as the same message type with the
// addresses added, see UnpkgCCSQuoteChange. Here requestId is optional and may be null.
bool CCcsPkg::PkgCCSQuoteChange(const QString& user, int mode, STMsgPkg* pPkg, uint32_t* requestId)
{
    if (!pPkg)
        return false;
    CCS::QuoteChange msg;
    msg.set_id(DuvText::toUtf8(user));
    msg.set_mode(mode);
    std::string body;
    msg.SerializeToString(&body);
    const uint32_t id = CDuvPkg::nextRequestId();
    if (requestId)
        *requestId = id;
    if (!fillMsgPkg(DuvMsgId::MSG_ID_CCS_QUOTE_CHANGE, body, id, *pPkg))
        return false;
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvPkg] CCSQuoteChangeMsg: user:%1, mode:%2, cmd:%3, reqid:%4")
                                     .arg(user, QString::number(mode),
                                          QString::number(uint(DuvMsgId::MSG_ID_CCS_QUOTE_CHANGE)), QString::number(id)));
    return true;
}

namespace {

// "host:port" with exactly one colon; either part may be empty. The port is
// read without the locale; anything that is not a port (1-65535) reads as 0,
// so a test of that address fails instead of reaching a wrapped port.
bool splitQuoteAddress(const QString& text, QString& ip, int& port)
{
    // Stricter than splitIpPort: "host:9000:1" has three parts and is refused, while splitIpPort
    // would take 9000 from it. An empty text gives one part and is refused too.
    const QStringList parts = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return false;
    ip = parts.at(0);
    bool ok = false;
    // The whole text must be a number: "9000" gives 9000, while "90x" and "70000" both give 0. The
    // call still returns true then, because only the colon count decides about failure.
    const qlonglong value = parts.at(1).toLongLong(&ok, 10);
    port = (ok && value >= 1 && value <= 65535) ? int(value) : 0;
    return true;
}

} // namespace

// On success the record holds four new addresses plus mode and device data; valid and the
// remaining addresses are not touched. On false it may be partly updated, so a caller that needs
// the old values must keep a copy.
bool CCcsPkg::UnpkgCCSQuoteChange(const std::string& body, LoadBalanceInfo& record)
{
    CCS::QuoteChange msg;
    if (!msg.ParseFromString(body))
        return false;
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CDuvPkg] recevie ccs quote change{%1}").arg(DuvText::fromUtf8(msg.ShortDebugString())));

    // Ties each message text to the two record members it fills. All are references, so the
    // message and the record must outlive the table.
    struct Field
    {
        const std::string& text;
        QString& ip;
        int& port;
        const char* errorLine;
    };
    // Order matters on failure, since the entries are worked through from the top. The klinesub
    // text goes into the klineRealtime pair, the same one the login reply fills from
    // klinerealtime.
    const Field fields[] = {
        {msg.quote(), record.quoteIp, record.quotePort, "[CDuvPkg] parse quote(%1) error!"},
        {msg.klinefast(), record.klineFastIp, record.klineFastPort, "[CDuvPkg] parse klinefast(%1) error!"},
        {msg.klinesub(), record.klineRealtimeIp, record.klineRealtimePort, "[CDuvPkg] parse klinesub(%1) error!"},
        {msg.histicker(), record.hisTickerIp, record.hisTickerPort, "[CDuvPkg] parse histicker(%1) error!"},
    };
    // The first text without exactly one colon ends the unpacking: if histicker is empty, the
    // three addresses before it are already replaced, but mode is not. All four must therefore be
    // present in the message.
    for (const Field& f : fields) {
        const QString text = DuvText::fromUtf8(f.text);
        if (!splitQuoteAddress(text, f.ip, f.port)) {
            LOG_ERROR(LogModule::SESSION, QString::fromLatin1(f.errorLine).arg(text));
            return false;
        }
    }
    // Taken over only after every address was split, so a new mode never appears in the record
    // after a failed unpacking.
    record.mode = msg.mode();
    record.deviceId = DuvText::fromUtf8(msg.deviceid());
    record.platform = DuvText::fromUtf8(msg.platform());
    record.version = DuvText::fromUtf8(msg.version());
    return true;
}
