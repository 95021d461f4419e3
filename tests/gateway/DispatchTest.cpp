// Reply dispatch by command id: the session family, the order replies,
// unknown ids, error bodies and the relay of requests that were never sent.
#include <gtest/gtest.h>

#include "DuvMsgId.h"
#include "DuvParseMsg.h"
#include "FramedPeer.h"
#include "GatewayTestSupport.h"
#include "Rights.h"
#include "SessionInfo.h"
#include "DuvBodies.h"
#include "duv_msg.pb.h"

namespace {

// The parse worker driven on the test's thread: its signals arrive directly.
struct DispatchFixture : ::testing::Test
{
    // Member order matters: the log is built before the parser and outlives it, and the collector
    // takes the parser's address, so it has to come after it.
    LogCapture log;
    CDuvParseMsg parse;
    OutcomeCollector got{&parse};

    // Delivers a frame the way the receive worker hands it on.
    void deliver(uint32_t cmd, uint32_t requestId, char result, const std::string& body)
    {
        deliverFrame(parse, cmd, requestId, result, body);
    }
    // Counts by the class tag alone, so a test can compare the number before and after a delivery
    // and show that the handler wrote nothing at all.
    int parseLines() const { return log.count(QStringLiteral("[CDuvParseMsg]")); }
};

// Dropped means no signal and no log line from the parse worker, whatever the result flag says.
TEST_F(DispatchFixture, UnknownIdsAndTheCustomerCentresOwnAreDroppedSilently)
{
    const int before = parseLines();
    // Five ids, each sent as a success and as a rejection with a readable error body: ten frames
    // that must leave no trace.
    for (uint32_t cmd : {300010u, 150001u, 150002u, 999999u, 0u}) {
        deliver(cmd, 4, 'Y', "x");
        deliver(cmd, 4, 'N', sandbox::errResponseBody(1, "no"));
    }
    EXPECT_TRUE(got.outcomes.isEmpty());
    EXPECT_EQ(parseLines(), before);
}

TEST_F(DispatchFixture, HeaderOfAnotherTypeIsRejected)
{
    // The header travels as a QVariant, so a wrong type compiles and has to be caught at run time.
    // A string here gives one error line and no signal.
    parse.inDuvMsgSlot(QVariant(QStringLiteral("not a header")), QByteArray("x"));
    EXPECT_TRUE(got.outcomes.isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] Message header error!")), 1);
}

// Six reply shapes against five commands make thirty deliveries, and each must give exactly one
// LoginProcess signal with an STErrResponse. The body matters only when the flag is not 'Y': then
// it supplies code and text, or the fallback text with code 0 if it is empty or does not decode.
TEST_F(DispatchFixture, ResultOnlyRepliesOfTheLoginRoad)
{
    const QString failed = QStringLiteral("Service response failed");
    struct Case
    {
        // 'Y' alone counts as success. The 'X' case shows that another flag is handled like 'N',
        // with its error body read in the same way.
        char result;
        std::string body;
        bool ok;
        int code;
        QString message;
        // Empty means that the case makes no claim about the log.
        QString logLine;
    } cases[] = {
        {'Y', "", true, 0, QString(), QString()},
        {'Y', sandbox::kUndecodableBody, true, 0, QString(), QString()},  // a success body is never read
        {'N', sandbox::errResponseBody(4321, "密码错误"), false, 4321, QStringLiteral("密码错误"),
         QStringLiteral("[CDuvParseMsg] DUV deal requst:77 opt abnormal errcode:4321\uFF0Cerrmsg:密码错误")},
        {'N', "", false, 0, failed, QStringLiteral("[CDuvParseMsg] STMsgPkg msg_id:77 pkgbuf is empty")},
        {'N', sandbox::kUndecodableBody, false, 0, failed, QStringLiteral("[CDuvParseMsg] UnpkgErrResonse err")},
        {'X', sandbox::errResponseBody(5, "other flag"), false, 5, QStringLiteral("other flag"), QString()},
    };
    for (uint32_t cmd : {DuvMsgId::MSG_ID_LOGOUT, DuvMsgId::MSG_ID_CHECK_TOKEN, DuvMsgId::MSG_ID_VERIFY_SESSION,
                         DuvMsgId::MSG_ID_CHANGE_PWD, DuvMsgId::MSG_ID_REGENERATE_PWD}) {
        for (const auto& c : cases) {
            got.outcomes.clear();
            // The log keeps growing over all five commands and the request id is 77 throughout, so
            // the same line comes back for each command. The check is therefore for one more line
            // than before, not for a fixed total.
            const int lineBefore = c.logLine.isEmpty() ? 0 : log.count(c.logLine);
            deliver(cmd, 77, c.result, c.body);
            ASSERT_EQ(got.outcomes.size(), 1) << cmd << " " << c.result;
            const Outcome& o = got.outcomes[0];
            EXPECT_EQ(o.signal, "LoginProcess");
            EXPECT_EQ(o.msgType, cmd);
            // Asserted ahead of the fields, so that a record of the wrong type stops the test here
            // instead of showing up as odd field values.
            ASSERT_EQ(o.value.metaType(), QMetaType::fromType<STErrResponse>());
            const auto rec = recordOf<STErrResponse>(o);
            EXPECT_EQ(rec.result, c.ok) << cmd;
            EXPECT_EQ(rec.returnCode, c.code) << cmd;
            EXPECT_EQ(rec.returnMsg, c.message) << cmd;
            if (!c.logLine.isEmpty())
                EXPECT_EQ(log.count(c.logLine), lineBefore + 1) << cmd << " " << c.logLine.toStdString();
        }
    }
    // Only the verify-session success says so in the log.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] VerifySession response")), 2);
}

// Covers three stages: an accepted order, rejections without a readable reason, and rejections
// with one. Rejections come out as DUVErrMsg carrying an STOrderInfo, not as the STErrResponse of
// the login replies.
TEST_F(DispatchFixture, OrderRepliesReportEveryRejection)
{
    // The success reply to a new order emits nothing, so the two outcomes counted below come from
    // the rejections alone.
    deliver(DuvMsgId::MSG_ID_ADD_ORDER, 31, 'Y', "");
    EXPECT_TRUE(got.outcomes.isEmpty());
    // A rejection whose reason cannot be read still reaches the order centre:
    // an order error with the request's id and a client-side code and text.
    deliver(DuvMsgId::MSG_ID_ADD_ORDER, 32, 'N', "");
    deliver(DuvMsgId::MSG_ID_CANCEL_ORDER, 33, 'N', sandbox::kUndecodableBody);
    ASSERT_EQ(got.outcomes.size(), 2);
    for (int i : {0, 1}) {
        const Outcome& o = got.outcomes[i];
        EXPECT_EQ(o.signal, "DUVErrMsg");
        // Written as numbers, which also pins the values behind MSG_ID_ADD_ORDER and
        // MSG_ID_CANCEL_ORDER.
        EXPECT_EQ(o.msgType, i == 0 ? 300001u : 300003u);
        ASSERT_EQ(o.value.metaType(), QMetaType::fromType<STOrderInfo>());
        const auto rec = recordOf<STOrderInfo>(o);
        // The request id becomes the order reference as decimal text: request 32 gives "32". That
        // is what ties the error to its order.
        EXPECT_EQ(rec.clientref, i == 0 ? "32" : "33");
        // Differs from the login replies, where an unreadable reason leaves the code at 0.
        EXPECT_EQ(rec.errcode, 600006);
        EXPECT_EQ(rec.freetext, "Service response failed");
    }
    // The two unreadable bodies log differently: the empty one names its request id, the
    // undecodable one reports the failed decode. One of each was sent.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] STMsgPkg msg_id:32 pkgbuf is empty")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] UnpkgErrResonse err")), 1);
    got.outcomes.clear();

    // With a reason: the same record type, carrying the gateway's code and text.
    for (uint32_t cmd : {300001u, 300002u, 300003u, 300006u, 300007u, 300008u})
        deliver(cmd, 40, 'N', sandbox::errResponseBody(2001, "Insufficient margin"));
    // One outcome for each of the six command ids, all under the same request id 40.
    ASSERT_EQ(got.outcomes.size(), 6);
    for (const auto& o : got.outcomes) {
        EXPECT_EQ(o.signal, "DUVErrMsg");
        ASSERT_EQ(o.value.metaType(), QMetaType::fromType<STOrderInfo>());
        const auto rec = recordOf<STOrderInfo>(o);
        EXPECT_EQ(rec.clientref, "40");
        EXPECT_EQ(rec.errcode, 2001);
        EXPECT_EQ(rec.freetext, "Insufficient margin");
    }
    // Signals arrive directly, so the outcomes keep the order of delivery and the first belongs to
    // the first id in the list.
    EXPECT_EQ(got.outcomes[0].msgType, 300001u);
    // The decoder's line and the handler's line, the handler's with a plain comma.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] UnpkgErrResponse: return_code:2001, return_msg:Insufficient margin")), 6);
    // The login replies write this line with the full-width comma U+FF0C, so a search of the log
    // for one form misses the other.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] DUV deal requst:40 opt abnormal errcode:2001, errmsg:Insufficient margin")), 6);
}

// A refused history page names its query (the request id) and carries the
// gateway's code and text; one that cannot be read, or whose body does not
// decode, the link's own.
TEST_F(DispatchFixture, RefusedHistoryQueriesCarryTheGatewaysCodeAndText)
{
    // 300203 answers with STOrderItems and 300204 with STTransItems. The last row is flagged 'Y'
    // but has a body that does not decode, and it must end up as a failure just like a refusal.
    const struct
    {
        uint32_t cmd;
        char result;
        std::string body;
        int code;
        const char* text;
    } cases[] = {
        {300203, 'N', sandbox::errResponseBody(30050, "History service busy"), 30050, "History service busy"},
        {300204, 'N', sandbox::errResponseBody(30051, "No history today"), 30051, "No history today"},
        {300203, 'N', "", 600006, "Service response failed"},
        {300204, 'Y', sandbox::kUndecodableBody, 600006, "Service response failed"},
    };
    // Incremented before each delivery, so the queries run as 71 to 74 and a request id left over
    // from an earlier case would not match.
    uint32_t id = 70;
    for (const auto& c : cases) {
        got.outcomes.clear();
        deliver(c.cmd, ++id, c.result, c.body);
        ASSERT_EQ(got.outcomes.size(), 1);
        const Outcome& o = got.outcomes[0];
        EXPECT_EQ(o.msgType, c.cmd);
        // The starting values are ones the checks below reject: true, 0, 0 and an empty text.
        bool success = true;
        int requestId = 0;
        int code = 0;
        QString text;
        // The two record types are unrelated but name these fields alike, so each is copied into
        // the same locals and checked once.
        if (c.cmd == 300203) {
            const auto rec = recordOf<STOrderItems>(o);
            success = rec.success;
            requestId = rec.requestId;
            code = rec.returnCode;
            text = rec.returnMsg;
        } else {
            const auto rec = recordOf<STTransItems>(o);
            success = rec.success;
            requestId = rec.requestId;
            code = rec.returnCode;
            text = rec.returnMsg;
        }
        EXPECT_FALSE(success);
        EXPECT_EQ(requestId, int(id));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(text, c.text);
    }
}

// Follows one successful login through its three results, the emitted record, the copy held by
// CSessionInfo and the masked log line, then sends a failed login to show that it overwrites the
// stored copy.
TEST_F(DispatchFixture, LoginReplyIsDecodedStoredAndPassedOn)
{
    corvu::duv::loginResponse rsp;
    rsp.set_account("C1001");
    rsp.set_sessionid("SESSION-XYZ-123");
    rsp.set_tokentype(corvu::duv::TOKEN_TYPE_SMS);
    rsp.set_resendinterval(60);
    rsp.set_entitlement("OE.AHFT");
    rsp.set_expiretime("1800");
    rsp.set_status(2);
    rsp.set_need2fa(1);
    rsp.set_pwdexirydatetime("2030-06-15 08:00:00");
    deliver(DuvMsgId::MSG_ID_LOGIN, 1, 'Y', rsp.SerializeAsString());

    ASSERT_EQ(got.outcomes.size(), 1);
    ASSERT_EQ(got.outcomes[0].value.metaType(), QMetaType::fromType<STLoginInfo>());
    const auto info = recordOf<STLoginInfo>(got.outcomes[0]);
    EXPECT_TRUE(info.result);
    EXPECT_EQ(info.clientId, "C1001");
    EXPECT_EQ(info.sessionId, "SESSION-XYZ-123");
    EXPECT_EQ(info.tokenType, 1);
    EXPECT_EQ(info.resendInterval, 60);
    // One right was sent and two come out: the handler appends CORPRO.PREMIUM after a comma to
    // what the gateway granted.
    EXPECT_EQ(info.entitlement, "OE.AHFT,CORPRO.PREMIUM");
    EXPECT_EQ(info.expireTime, "1800");
    EXPECT_EQ(info.status, 2);
    EXPECT_EQ(info.need2FA, 1);
    // The expiry arrives as text and is turned into a QDateTime, here 2030-06-15 08:00:00.
    EXPECT_EQ(info.pwdExpiryTime, QDateTime(QDate(2030, 6, 15), QTime(8, 0, 0)));

    // Read back from the shared CSessionInfo instance, which shows that the handler stored the
    // record itself, without help from a receiver of the signal.
    STLoginInfo stored;
    ASSERT_TRUE(CSessionInfo::instance()->getLoginInfo(stored));
    EXPECT_EQ(stored.sessionId, "SESSION-XYZ-123");
    // A gateway login always carries the premium edition right.
    EXPECT_TRUE(CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM));
    // The right that the gateway sent has to survive the appending of the premium one.
    EXPECT_TRUE(CSessionInfo::instance()->hasAuthority(Rights::OE_AHFT));

    // The Info line shows the entitlement as received and no session id.
    const QString text = log.text();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "[CDuvPkg] UnpkgLogin:clientid:C1001,sessionid:******,tokentype:1,resendinterval:60,entitlement:OE.AHFT,"
        "expiretime:1800,status:2,need2fa:1")));
    // Searches everything captured so far, not just the line above, so a session id printed by any
    // other log call would fail here too.
    EXPECT_FALSE(text.contains("SESSION-XYZ-123"));

    // A failed login replaces the stored record.
    deliver(DuvMsgId::MSG_ID_LOGIN, 2, 'N', sandbox::errResponseBody(10001, "Invalid account or password"));
    // The list was not cleared, so the failed login is the second outcome, at index 1.
    ASSERT_EQ(got.outcomes.size(), 2);
    const auto failed = recordOf<STLoginInfo>(got.outcomes[1]);
    EXPECT_FALSE(failed.result);
    EXPECT_EQ(failed.returnCode, 10001);
    EXPECT_EQ(failed.returnMsg, "Invalid account or password");
    // Still true after a failed login: the return value says that a record is there, not that the
    // login succeeded. Callers need to look at result for that.
    ASSERT_TRUE(CSessionInfo::instance()->getLoginInfo(stored));
    EXPECT_FALSE(stored.result);
    // The session id of the earlier login must be gone, otherwise a refused login would leave the
    // old session in place.
    EXPECT_TRUE(stored.sessionId.isEmpty());
}

// Checks which defects fail a login and which do not: an impossible expiry date leaves it
// successful, while a body that does not parse turns a 'Y' into a failure.
TEST_F(DispatchFixture, LoginReplyEdgeCases)
{
    struct Case
    {
        const char* name;
        char result;
        std::string body;
        bool ok;
        QString entitlement;
        bool expiryValid;
        QString message;
    };
    corvu::duv::loginResponse noEntitlement;
    noEntitlement.set_sessionid("S1");
    noEntitlement.set_pwdexirydatetime("2030-02-30 10:00:00");  // no such day
    // With an empty entitlement the separator is still added, so the result is ",CORPRO.PREMIUM"
    // with a leading comma.
    const Case cases[] = {
        {"empty entitlement, impossible expiry", 'Y', noEntitlement.SerializeAsString(), true,
         QStringLiteral(",CORPRO.PREMIUM"), false, QString()},
        {"success whose body does not parse", 'Y', sandbox::kUndecodableBody, false, QString(), false,
         QStringLiteral("Service response failed")},
        {"failure without body", 'N', "", false, QString(), false, QStringLiteral("Service response failed")},
    };
    for (const auto& c : cases) {
        got.outcomes.clear();
        deliver(DuvMsgId::MSG_ID_LOGIN, 3, c.result, c.body);
        ASSERT_EQ(got.outcomes.size(), 1) << c.name;
        const auto info = recordOf<STLoginInfo>(got.outcomes[0]);
        EXPECT_EQ(info.result, c.ok) << c.name;
        EXPECT_EQ(info.entitlement, c.entitlement) << c.name;
        EXPECT_EQ(info.pwdExpiryTime.isValid(), c.expiryValid) << c.name;
        EXPECT_EQ(info.returnMsg, c.message) << c.name;
        // Zero also for the two failures: without a readable error body a login has just the text,
        // unlike an order rejection with its 600006.
        EXPECT_EQ(info.returnCode, 0) << c.name;
    }
    // From the undecodable success alone; the failure without a body does not reach the login
    // decoder.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] UnpkgLogin err")), 1);
}

// Unlike a new order's reply, this push emits a signal for every delivery: a good one, a refused
// one and one that does not decode all reach the receiver.
TEST_F(DispatchFixture, LoginSessionPushIsPassedOnAlsoWhenItFailed)
{
    corvu::duv::loginSession push;
    push.set_sessionid("PUSHED-SESSION-9");
    push.set_loginid("C1001");
    push.set_status(2);
    push.set_usertype(1);
    push.set_sessionduration(1800);
    push.set_omsinstanceid("OMS7");
    deliver(DuvMsgId::MSG_ID_PUSH_LOGIN_SESSION, 0, 'Y', push.SerializeAsString());
    deliver(DuvMsgId::MSG_ID_PUSH_LOGIN_SESSION, 0, 'N', sandbox::errResponseBody(9, "push failed"));
    deliver(DuvMsgId::MSG_ID_PUSH_LOGIN_SESSION, 0, 'Y', sandbox::kUndecodableBody);

    ASSERT_EQ(got.outcomes.size(), 3);
    const auto ok = recordOf<STPushLoginSession>(got.outcomes[0]);
    EXPECT_TRUE(ok.result);
    EXPECT_EQ(ok.sessionID, "PUSHED-SESSION-9");
    EXPECT_EQ(ok.loginID, "C1001");
    EXPECT_EQ(ok.status, 2);
    EXPECT_EQ(ok.userType, 1);
    EXPECT_EQ(ok.sessionDuration, 1800);
    EXPECT_EQ(ok.omsInstanceID, "OMS7");
    // Both failures look the same to the receiver. The refusal's code 9 is not passed on:
    // returnCode stays 0 and status becomes 1.
    for (int i : {1, 2}) {
        const auto rec = recordOf<STPushLoginSession>(got.outcomes[i]);
        EXPECT_FALSE(rec.result);
        EXPECT_EQ(rec.status, 1);
        EXPECT_EQ(rec.returnCode, 0);
        EXPECT_TRUE(rec.sessionID.isEmpty());
    }
    // Counts the third push; the refused one is not put through the push decoder.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] UnpkgPushLoginSession err")), 1);
    // The text form of the push is in the log, its session id masked.
    const QString text = log.text();
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] UnpkgPushLoginSession:")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("sessionID: \"******\"")));
    EXPECT_FALSE(text.contains("PUSHED-SESSION-9"));
}

// Feeds the slot for requests that failed before sending, which takes a command id and a
// ready-made record in place of a frame. The id alone selects the signal, and the record goes
// through as it came.
TEST_F(DispatchFixture, RequestsNeverSentComeOutAsTheirFamilysResult)
{
    STLoginInfo unsent;
    unsent.returnMsg = QStringLiteral("Failed to send request");
    struct Case
    {
        uint32_t cmd;
        QVariant record;
        // 300010 is in the table although a reply with that id is dropped in the first test: an
        // order request that could not be sent still has to be reported.
        const char* signal;  // nullptr: only logged
    } cases[] = {
        {200000, QVariant::fromValue(unsent), "LoginProcess"},
        {200015, QVariant::fromValue(STErrResponse{}), "LoginProcess"},
        {300200, QVariant(QStringLiteral("empty accounts")), "QueryAccountInfo"},
        {300211, QVariant(QStringLiteral("empty accounts")), "QueryAccountInfo"},
        {300202, QVariant(QStringLiteral("empty positions")), "QueryAccountPosition"},
        {300205, QVariant(QStringLiteral("empty trades")), "QueryOrderOrItem"},
        {300001, QVariant::fromValue(STOrderInfo{}), "DUVErrMsg"},  // order requests: an order error
        {300010, QVariant::fromValue(STOrderInfo{}), "DUVErrMsg"},
        {300103, QVariant::fromValue(STErrResponse{}), nullptr},
    };
    for (const auto& c : cases) {
        got.outcomes.clear();
        parse.outSendRequestErrSlot(c.cmd, c.record);
        if (!c.signal) {
            // 300103 belongs to no family here, so the log line naming its id is the one sign of
            // it.
            EXPECT_TRUE(got.outcomes.isEmpty()) << c.cmd;
            EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] Wrong message type msgType(%1)").arg(c.cmd)), 1);
            continue;
        }
        ASSERT_EQ(got.outcomes.size(), 1) << c.cmd;
        EXPECT_EQ(got.outcomes[0].signal, c.signal) << c.cmd;
        EXPECT_EQ(got.outcomes[0].msgType, c.cmd);
        // Passed on untouched: same type, same content.
        EXPECT_EQ(got.outcomes[0].value.metaType(), c.record.metaType()) << c.cmd;
        // Content is compared for the text records; for the struct records the check stops at the
        // type.
        if (c.record.metaType() == QMetaType::fromType<QString>())
            EXPECT_EQ(got.outcomes[0].value.toString(), c.record.toString()) << c.cmd;
    }
    // The login's unsent record stays an STLoginInfo.
    parse.outSendRequestErrSlot(200000, QVariant::fromValue(unsent));
    // The loop's last case cleared the list and emitted nothing, so last() is the record sent just
    // above.
    EXPECT_EQ(got.outcomes.last().value.metaType(), QMetaType::fromType<STLoginInfo>());
}

} // namespace
