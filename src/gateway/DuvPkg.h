#pragma once
// Packet codec of the trade gateway and the customer centre: static packers
// that build a protobuf request body, draw a request id and fill the frame,
// and static decoders of the reply bodies. The generated protobuf headers stay
// in the .cpp: this header is included by every user of the link.
//
// Request ids come from one process-wide counter shared by every packer of
// both links (gateway send thread, customer-centre thread, the logout at exit
// on the main thread); drawing an id is one atomic fetch-and-add. The first
// id is 1; after 4294967295 it wraps to 0; nothing ever resets it.
//
// The log lines never show a password, a verification token or PIN, or a
// session id: those print as "******".

#include <QString>

#include <cstdint>
#include <string>

#include "LoginRecords.h"
#include "MsgPkg.h"

class CDuvPkg
{
public:
    // Device text sent with the login and the password and token requests.
    static constexpr const char* kDevice = "internet";
    // Appended to the entitlement of every decoded gateway login: a gateway
    // login always carries the premium edition right.
    static constexpr const char* kPremiumSuffix = ",CORPRO.PREMIUM";
    static constexpr const char* kPwdExpiryFormat = "yyyy-MM-dd hh:mm:ss";
    // What the logs show in place of a secret.
    static constexpr const char* kMask = "******";

    // Draws the next request id (atomic; first value 1).
    static uint32_t nextRequestId();

    // Login family. Each returns false (and draws no id) when pPkg is null;
    // otherwise fills *pPkg, stores the id in *pRequestId and returns true.
    static bool PkgLogin(const STLoginReq& req, STMsgPkg* pPkg, uint32_t* pRequestId);
    static bool PkgLogout(const QString& account, const QString& sessionId, STMsgPkg* pPkg, uint32_t* pRequestId);
    static bool CreateVerifySessionPkg(const QString& account, const QString& sessionId, const QString& instance,
                                       STMsgPkg* pPkg, uint32_t* pRequestId);
    static bool CreateCheckTokenPkg(const QString& account, const QString& token, const QString& pin,
                                    const QString& sessionId, STMsgPkg* pPkg, uint32_t* pRequestId);
    static bool PkgChangePwd(const QString& account, const QString& newPwd, const QString& oldPwd, STMsgPkg* pPkg,
                             uint32_t* pRequestId);
    static bool PkgRegeneratePwd(const STRegeneratePwdRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId);

    // Error body of a failed reply: fills returnCode and returnMsg, leaves
    // result as the caller set it. False (and result false) when the body
    // does not parse.
    static bool UnpkgErrResponse(const std::string& body, STErrResponse& out);
    // Gateway login reply (loginResponse).
    static bool UnpkgLogin(const std::string& body, STLoginInfo& out);
    // Login-session push (loginSession).
    static bool UnpkgPushLoginSession(const std::string& body, STPushLoginSession& out);

private:
    // Serializes the message into the packet under a fresh id.
    template <class Message>
    static bool fill(uint32_t cmd, const Message& msg, STMsgPkg* pPkg, uint32_t* pRequestId);
};
