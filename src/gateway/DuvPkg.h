#pragma once
// Packet codec of the trade gateway and the customer centre: static packers
// that build a protobuf request body, draw a request id and fill the frame,
// and static decoders of the reply bodies. The generated protobuf headers stay
// in the .cpp: this header is included by every user of the link.
//
// Request ids come from one process-wide counter shared by every packer of
// both links (gateway send thread, customer-centre thread, the logout at exit
// on the main thread); drawing an id is one atomic fetch-and-add, so ids rise
// by one within a run and nothing resets them. The counter starts at a
// random point (kFirstIdMin..kFirstIdMax) of each process: an add order's
// client reference is its request id, and the gateway pushes the orders of
// every session of a client (and of the client's earlier runs) with their
// own references, which then rarely equal this run's. The range keeps ids
// below 2^31 (some records hold them as int) with room for 2^30 requests
// before a wrap.
//
// The log lines never show a password, a verification token or PIN, or a
// session id: those print as "******".
//
// The order road (order requests, order and trade pushes, account, position,
// order and trade queries) is implemented in DuvPkgTrade.cpp.

#include <QString>

#include <cstdint>
#include <string>

#include "GatewayRecords.h"
#include "LoginRecords.h"
#include "MsgPkg.h"
#include "OrderNoticeRecords.h"
#include "OrderRecords.h"

class QDate;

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

    static constexpr uint32_t kFirstIdMin = 1u << 24;
    static constexpr uint32_t kFirstIdMax = (1u << 30) - 1;

    // Draws the next request id (atomic).
    static uint32_t nextRequestId();
    // The id this process drew first, or would draw first (tests).
    static uint32_t firstRequestIdOfProcess();
    // The next id drawn is 1 (tests: a known start).
    static void resetRequestIds();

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

    // ---- Order road ----

    // Bit of instruction1 that marks an algorithmic order: its algocommand is sent.
    static constexpr uint32_t kAlgoOrderBit = 0x08000000;
    // Suffix of the client reference of an algorithmic order with order flag 3.
    static constexpr const char* kSloSuffix = "_SLO";
    // Order-history bit: a cancelled order with it set is left out of a history reply.
    static constexpr int32_t kHisSkipInstructionBit = 0x4000000;
    static constexpr int32_t kStatusCancelled = 5;
    // Exchange text that takes an order or trade out of the terminal's view.
    static constexpr const char* kManualExchange = "MANU";

    // Order requests. Each returns false (and draws no id) when pPkg is null;
    // otherwise fills *pPkg under a fresh request id, stores the id in
    // *pRequestId and returns true. The add order draws its id before the body
    // is built: the id is also its client reference.
    static bool PkgAddOrder(const STAddOrderRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId);
    static bool PkgChangeOrder(const STChangeOrderRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId);
    static bool PkgCancelOrder(const STCancelOrderRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId);
    static bool PkgBulkCancelOrder(const STBulkCancelRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId);
    static bool PkgActiveOrder(const STActiveOrderRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId);
    static bool PkgInActiveOrder(const STInActiveOrderRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId);
    static bool PkgQuoteRequest(const STQuoteRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId);
    // The client reference an add order goes out with: the request id in
    // decimal, with "_SLO" for an algorithmic order whose orderflag is 3.
    static QString clientRefOf(const STAddOrderRequest& req, uint32_t requestId);

    // Account and position queries (fresh request id, as above).
    static bool PkgQueryAccountInfo(const QString& clientId, STMsgPkg* pPkg, uint32_t* pRequestId, bool bCCYAccount);
    static bool PkgQueryAccountPosition(const QString& account, const QString& clientId, STMsgPkg* pPkg,
                                        uint32_t* pRequestId);
    static bool CreateQueryBodPositionPkg(const QString& account, const QString& clientId, STMsgPkg* pPkg,
                                          uint32_t* pRequestId);
    // Today's order and trade queries (fresh request id, as above).
    static bool PkgQueryOrderItem(const QString& account, const QString& clientId, STMsgPkg* pPkg,
                                  uint32_t* pRequestId);
    static bool PkgQueryTodayTransItem(const QString& account, const QString& clientId, STMsgPkg* pPkg,
                                       uint32_t* pRequestId);
    // History pages go out under the caller's request id; the counter is not drawn.
    static bool PkgQueryHisOrderItem(const QString& account, const QString& clientId, const QString& beginTime,
                                     const QString& endTime, int beginIndex, int counts, STMsgPkg* pPkg,
                                     uint32_t requestId);
    static bool PkgQueryHisTransItem(const QString& account, const QString& clientId, const QString& beginTime,
                                     const QString& endTime, int beginIndex, int counts, STMsgPkg* pPkg,
                                     uint32_t requestId);
    // The period of a history query over whole days, as the gateway reads it:
    // from 00:00:00 of the first day to 00:00:00 of the day after the last
    // ("yyyy-MM-dd hh:mm:ss").
    static QString hisBeginTime(const QDate& firstDay);
    static QString hisEndTime(const QDate& lastDay);

    // A status text as a number, the way every decoder reads it: leading
    // white space skipped, an optional sign, then the digits up to the first
    // other character ("12abc" gives 12); 0 without digits. Out-of-range
    // values are clamped to the int32 range.
    static int32_t statusFromText(const std::string& text);

    // Order push (400000, 400004). False only when the body does not parse.
    // An algocommand that is not JSON, names an unknown "Type" or is made of
    // blanks is logged and leaves orderInstruction empty (type -1): the order's
    // new state is still delivered.
    static bool UnpkgOrderRsp(const std::string& body, STOrderInfo& out);
    // Reads an instruction JSON text into out. True for an empty text, a text
    // without "Type" and a known "Type"; false (out untouched) for a text that
    // is not JSON or names an unknown "Type".
    static bool String2AlgoCmd(const std::string& text, STOrderInstruction& out);

    // Account and position replies and pushes. False when the body does not
    // parse (bValid false).
    static bool UnpkgQueryAccountInfo(const std::string& body, STPushAccountInfos& out);
    static bool UnpkgQueryCCYAccountInfo(const std::string& body, STPushCCYAccountInfos& out);
    static bool UnpkgPushAccountInfo(const std::string& body, STPushAccountInfo& out);
    static bool UnpkgQueryAccountPosition(const std::string& body, STPushAccountPositions& out);
    static bool UnpkgQueryBodPosition(const std::string& body, STPositionItems& out);
    static bool UnpkgPushAccountPosition(const std::string& body, STPushAccountPosition& out);

    // Order and trade replies: success false and false when the body does not
    // parse. The order decoders also return false when the last kept order's
    // algocommand could not be read (the order is kept all the same).
    static bool UnpkgQueryOrderItem(const std::string& body, STOrderItems& out);
    static bool UnpkgQueryHisOrderItem(const std::string& body, STOrderItems& out);
    static bool UnpkgQueryTodayTransItem(const std::string& body, STTransItems& out);
    static bool UnpkgQueryHisTransItem(const std::string& body, STTransItems& out);
    // Trade push (500002).
    static bool UnpkgPushTransInfo(const std::string& body, STTransItem& out);

private:
    // Serializes the message into the packet under a fresh id.
    template <class Message>
    static bool fill(uint32_t cmd, const Message& msg, STMsgPkg* pPkg, uint32_t* pRequestId);
};
