// The log's text form of messages: ShortDebugString's form, secrets masked.
#include "ProtoText.h"
#include "ProtoTestUtil.h"

#include "ccs.pb.h"
#include "duv_msg.pb.h"
#include "market.pb.h"
#include "pms_quotelist.pb.h"
#include "tick.pb.h"

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Every text field whose name holds a credential word in any case.
TEST(ProtoText, MasksExactlyTheCredentialFields)
{
    // One message or reply type leads to its file descriptor, and from there the loops reach every
    // top-level message of that file.
    const google::protobuf::FileDescriptor* files[] = {
        corvu::duv::errResponse::descriptor()->file(), CCS::LoginRsp::descriptor()->file(),
        PMS::errorResponse::descriptor()->file(), MarketPROTO::BarData::descriptor()->file(),
        Tick::TickData::descriptor()->file()};
    std::vector<std::string> masked;
    for (const auto* file : files)
        for (int m = 0; m < file->message_type_count(); ++m)
            for (int f = 0; f < file->message_type(m)->field_count(); ++f)
                if (ProtoText::isSecretField(file->message_type(m)->field(f)))
                    masked.push_back(file->message_type(m)->field(f)->full_name());
    // Both lists are sorted and compared whole, so a missing field fails the test just as an extra
    // one does, whatever the declaration order.
    std::sort(masked.begin(), masked.end());
    std::vector<std::string> expected;
    // These 18 fields exist in both packages and give 36 names; the six below occur in one package
    // each, which makes 42. The choice goes by the name, not the meaning: tokenRecvAddr and
    // pwdExiryDateTime are masked along with the real passwords.
    for (const char* package : {"corvu.duv.", "CCS."}) {
        for (const char* field :
             {"loginRequest.passwd", "loginRequest.newpwd", "checkTokenRequest.token",
              "checkTokenRequest.PIN", "checkTokenRequest.sessionId", "checkTokenResponse.sessionId",
              "logoutRequest.sessionId", "heartBeatRequest.sessionId", "changePassword.newPasswd",
              "changePassword.oldPasswd", "changeTokenType.sessionId", "resendToken.sessionId",
              "checkPassword.passwd", "respnseGoogleAuthenKey.key", "loginResponse.sessionId",
              "loginResponse.tokenRecvAddr", "loginResponse.pwdExiryDateTime", "changeTokenType.tokenType"})
            expected.push_back(std::string(package) + field);
    }
    for (const char* field : {"corvu.duv.loginSession.sessionID", "corvu.duv.verifySession.sessionId",
                              "corvu.duv.queryTransRequest.sessionid", "CCS.AccountInfo.tradingPassword",
                              "CCS.ReconnectionReq.sessionId", "corvu.duv.loginSession.tokenTime"})
        expected.push_back(field);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(masked, expected);
}

TEST(ProtoText, OneLineWithSecretsMaskedAtAnyDepth)
{
    corvu::duv::loginRequest login;
    login.set_account("C001");
    login.set_passwd("pa55word");
    login.set_devicename("internet");
    // The mask is six asterisks whatever the value: the password here has eight characters and the
    // session id below has five, so the log does not give away a length either.
    EXPECT_EQ(ProtoText::toLogText(login),
              "account: \"C001\" passwd: \"******\" deviceName: \"internet\"");

    CCS::LoginRsp reply;
    reply.mutable_sessioninfo()->set_account("C001");
    reply.mutable_sessioninfo()->set_sessionid("s-123");
    reply.mutable_ipinfo()->set_duv("10.0.0.1:9000");
    reply.set_corprolevel("lite");
    // The session id sits one level down and is still masked, while the fields beside it stay
    // readable.
    EXPECT_EQ(ProtoText::toLogQString(reply),
              QString("sessionInfo { account: \"C001\" sessionId: \"******\" } "
                      "ipInfo { duv: \"10.0.0.1:9000\" } corproLevel: \"lite\""));

    // An empty secret is not written at all, as any default.
    corvu::duv::verifySession verify;
    // The sessionId of this message is left unset. A proto3 string has no presence, so empty and
    // unset are the same and no mask appears.
    verify.set_instance("DUV1");
    EXPECT_EQ(ProtoText::toLogText(verify), "instance: \"DUV1\"");
}

TEST(ProtoText, WithoutSecretsItIsShortDebugString)
{
    corvu::duv::OrderResponse push;
    push.set_orderno("A1");
    push.set_freetext("\xe5\x85\xa8\xe9\x83\xa8\xe6\x88\x90\xe4\xba\xa4"); // 全部成交
    push.set_instruction(-1);
    push.set_price(101.25);
    // A declared enum value, which the text form writes by name and not as a number.
    push.set_ordertype(static_cast<corvu::duv::ORDER_TYPE>(1));
    // An unknown field from a newer gateway, and one from a bytes field that is not text.
    ASSERT_TRUE(push.MergeFromString(prototest::bytes({0xf0, 0x01, 5})));
    MarketPROTO::Response response;
    // The length is given because the literal holds a zero byte: without it the string would end
    // after 0xff.
    response.set_errormsg(std::string("\xff\x00x", 3));

    for (const google::protobuf::Message* m :
         std::initializer_list<const google::protobuf::Message*>{&push, &response}) {
        EXPECT_EQ(ProtoText::toLogText(*m), m->ShortDebugString());
        EXPECT_EQ(ProtoText::toLogText(*m).find('\n'), std::string::npos);
    }
    // A message with only default values has an empty text.
    EXPECT_EQ(ProtoText::toLogText(PMS::QuerySpreadTableRequest()), "");
}

TEST(ProtoText, SafeFromManyThreads)
{
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value, since the loop changes it while the thread runs. The counter is
        // shared by reference, which holds because the threads are joined before it goes out of
        // scope.
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 200; ++i) {
                corvu::duv::logoutRequest logout;
                logout.set_account("C" + std::to_string(t));
                logout.set_sessionid("secret");
                CCS::QuoteChange change;
                // Zero is the default and is not written, so the expected text alternates between
                // one and two fields.
                change.set_mode(i % 2);
                change.set_quote("h:" + std::to_string(i));
                const std::string a = ProtoText::toLogText(logout);
                const std::string b = ProtoText::toLogText(change);
                // Each thread has its own account, so text leaking from one call into another
                // shows up as a mismatch. The threads only count; the single check follows the
                // join, after 8 * 200 rounds.
                if (a != "account: \"C" + std::to_string(t) + "\" sessionId: \"******\""
                    || b != change.ShortDebugString())
                    ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
