#pragma once
// The customer centre's own frames, beside the login-family packers it shares
// with the trade gateway (CDuvPkg): the heartbeat (150001), the reconnect
// announcement (150003) and the decoder of its login reply (CCS.LoginRsp),
// which also carries the addresses of every other service.
//
// Request ids come from the one counter of CDuvPkg. The log lines keep the
// codec's name "[CDuvPkg]": they are the codec's lines wherever it lives.
// Generated protobuf headers stay in the .cpp.

#include <cstdint>
#include <string>

#include <QString>

#include "LoadBalanceInfo.h"
#include "LoginRecords.h"
#include "MsgPkg.h"

class CCcsPkg
{
public:
    // Command 150001 with an empty body. False when pPkg is null.
    static bool PkgCCSHeartbeat(STMsgPkg* pPkg, uint32_t& requestId);
    // Command 150003 with CCS.ReconnectionReq: id = the login's client id,
    // type 1, its session id, the application version, the machine id and
    // delay = mode (1 delayed quotes, 0 real-time). False when pPkg is null.
    static bool PkgCCSReconnect(const STLoginInfo& login, int mode, STMsgPkg* pPkg, uint32_t& requestId);

    // Customer-centre login reply. Fills the login record (result true, the
    // session data, the edition key appended to the entitlement) and the
    // address record (the eight ipInfo addresses; mode 1 for the "lite"
    // edition). False (login.result false) only when the body is no
    // CCS.LoginRsp. The address record's valid flag tells whether the last
    // address (history ticks) split into host and port.
    static bool UnpkgLogin(const std::string& body, STLoginInfo& login, LoadBalanceInfo& addresses);

    // Command 150002 with CCS.QuoteChange: id = user, mode = the mode asked
    // for; nothing else set. False when pPkg is null.
    static bool PkgCCSQuoteChange(const QString& user, int mode, STMsgPkg* pPkg, uint32_t* requestId);
    // Overlays a 150002 answer or push on record: the quote, k-line query,
    // real-time subscription and history-tick addresses ("host:port", exactly
    // one colon; an empty or unreadable port, or one outside 1-65535, reads
    // as 0), then mode, deviceId, platform and version. False when the body
    // is no CCS.QuoteChange or an address has not exactly two parts; the
    // addresses before the failing one stay written. valid is not touched.
    static bool UnpkgCCSQuoteChange(const std::string& body, LoadBalanceInfo& record);
};
