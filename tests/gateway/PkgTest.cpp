// The packet codec: request ids, the login family's bodies and headers, and
// what its log lines show.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "GatewayTestSupport.h"
#include "NetworkHelper.h"
#include "duv_msg.pb.h"

namespace {

// Packs the login family's requests and decodes gateway replies through CDuvPkg, checking header,
// body and log text, with secrets masked. The packers share one counter of request ids, and the
// tests that expect exact ids, this one and the threaded one, need it to start at 1. Here a logout
// without a packet is refused and leaves the id at 0, so the next logout takes 1, the session
// check 2 and the direct draw 3. The decoder tests serialize a reply themselves and feed it back,
// so no connection is needed.
TEST(DuvPkgRequestIds, StartAtOneAndAreNeverDrawnWithoutAPacket)
{
    STMsgPkg pkg;
    uint32_t id = 0;
    EXPECT_FALSE(CDuvPkg::PkgLogout("C1", "S1", nullptr, &id));
    EXPECT_EQ(id, 0u);
    ASSERT_TRUE(CDuvPkg::PkgLogout("C1", "S1", &pkg, &id));
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(hostHead(pkg).requestId, 1u);
    ASSERT_TRUE(CDuvPkg::CreateVerifySessionPkg("C1", "S1", "DUV1", &pkg, &id));
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(CDuvPkg::nextRequestId(), 3u);
}

// A process starts its ids at a random point well inside 32 bits (the
// tests start from 1 after a reset): an add's reference, its request id,
// then seldom equals one of another run's or another session's orders.
TEST(DuvPkgRequestIds, AProcessStartsAtARandomPointBelowTwoToTheThirty)
{
    const uint32_t first = CDuvPkg::firstRequestIdOfProcess();
    EXPECT_GE(first, CDuvPkg::kFirstIdMin);
    EXPECT_LE(first, CDuvPkg::kFirstIdMax);
    EXPECT_EQ(CDuvPkg::firstRequestIdOfProcess(), first);  // one start per process
    // Even from the highest start, 2^30 further ids stay below 2^31, so they would also fit a
    // signed 32-bit integer. The sum is made in 64 bits so that it cannot wrap and pass by
    // mistake.
    EXPECT_LT(uint64_t(CDuvPkg::kFirstIdMax) + (1u << 30), uint64_t(1u) << 31);
}

TEST(DuvPkgRequestIds, DrawnFromManyThreadsWithoutRepeats)
{
    constexpr int kThreads = 6;
    constexpr int kEach = 5000;
    // Sized before the threads start and not resized after, so each thread can append to its own
    // inner vector without a lock.
    std::vector<std::vector<uint32_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([t, &drawn] {
            STMsgPkg pkg;
            uint32_t id = 0;
            for (int i = 0; i < kEach; ++i) {
                CDuvPkg::PkgLogout("C", "S", &pkg, &id);
                drawn[t].push_back(id);
            }
        });
    }
    // All threads must have ended before their vectors are read.
    for (auto& th : threads)
        th.join();
    // A set drops repeats. 6 threads with 5000 draws each must leave 30000 different ids, and with
    // 1 as the lowest and 30000 as the highest there is no gap either.
    std::set<uint32_t> all;
    for (const auto& d : drawn)
        all.insert(d.begin(), d.end());
    EXPECT_EQ(all.size(), size_t(kThreads * kEach));
    EXPECT_EQ(*all.begin(), 1u);
    EXPECT_EQ(*all.rbegin(), uint32_t(kThreads * kEach));
}

TEST(DuvPkgLogin, BodyHeaderAndMaskedLogLine)
{
    LogCapture log;
    STLoginReq req;
    req.account = QStringLiteral("C1001");
    // Letters outside ASCII show that the password travels as UTF-8; the check below decodes it
    // with fromStdString before comparing.
    req.password = QStringLiteral("pässwörd-42");
    req.clientIP = QStringLiteral("10.1.2.3");
    req.appVersion = QStringLiteral("2.5.0");
    STMsgPkg pkg;
    uint32_t id = 0;
    ASSERT_TRUE(CDuvPkg::PkgLogin(req, &pkg, &id));

    const HeadFields h = hostHead(pkg);
    EXPECT_EQ(h.startFlag, 0xA8);
    EXPECT_EQ(h.cmd, uint32_t(DuvMsgId::MSG_ID_LOGIN));
    // The length in the header counts the header itself as well as the body.
    EXPECT_EQ(h.msgLen, uint32_t(kCommHeadSize + pkg.pkgbuf.size()));
    EXPECT_EQ(h.requestId, id);
    EXPECT_EQ(h.result, 'N');
    EXPECT_EQ(h.fixedByte, 2);

    corvu::duv::loginRequest msg;
    ASSERT_TRUE(msg.ParseFromString(pkg.pkgbuf));
    EXPECT_EQ(msg.account(), "C1001");
    EXPECT_EQ(QString::fromStdString(msg.passwd()), req.password);
    // The id depends on the machine running the test, so the expected value is asked from the same
    // helper and not written down.
    EXPECT_EQ(QString::fromStdString(msg.machineid()), getMacAddress());
    EXPECT_EQ(msg.appversion(), "2.5.0");
    EXPECT_EQ(msg.devicename(), "internet");
    EXPECT_EQ(msg.clientip(), "10.1.2.3");
    // The getters return empty, 0 or false for a field that is absent, so these checks show that
    // the packer gave it no other value.
    EXPECT_TRUE(msg.appid().empty());
    EXPECT_EQ(msg.timeoutduration(), 0);
    EXPECT_FALSE(msg.changepwd());
    EXPECT_TRUE(msg.newpwd().empty());

    const QString text = log.text();
    EXPECT_TRUE(text.contains(QStringLiteral("[CDuvPkg] ### LoginMsg: user:C1001 pwd:****** device:internet time:3600, machineid:")));
    EXPECT_TRUE(text.contains(QStringLiteral(", cmd:200000,appversion:2.5.0")));
    // Searches the whole captured log, so the password may not appear in another line either.
    EXPECT_FALSE(text.contains(req.password));
}

// Each row packs one request and compares its bytes with a message built by hand, so a field too
// many fails just like a missing one. The log is searched once after the loop, when it holds the
// lines of all the requests.
TEST(DuvPkgLoginFamily, BodiesCarryExactlyTheirFields)
{
    LogCapture log;
    STMsgPkg pkg;
    uint32_t id = 0;
    struct Case
    {
        const char* name;
        uint32_t cmd;
        std::function<bool()> pack;
        std::string expected;  // the body a message with just these fields serializes to
    };
    corvu::duv::logoutRequest logout;
    logout.set_account("C1001");
    logout.set_sessionid("SID-1");
    // The session id is left unset on purpose: an empty one in the call must be left out of the
    // body.
    corvu::duv::logoutRequest logoutNoSession;
    logoutNoSession.set_account("C1001");
    corvu::duv::verifySession verify;
    verify.set_sessionid("SID-1");
    verify.set_instance("DUV1");
    verify.set_clientid("C1001");
    corvu::duv::checkTokenRequest token;
    token.set_account("C1001");
    token.set_token("TOKEN-778899");
    token.set_pin("PIN-4455");
    token.set_sessionid("SID-1");
    token.set_device("internet");
    corvu::duv::changePassword change;
    change.set_account("C1001");
    change.set_device("internet");
    change.set_newpasswd("new-Pw-1");
    change.set_oldpasswd("old-Pw-0");
    corvu::duv::requestRegeneratePasswd regen;
    regen.set_account("C1001");
    regen.set_device("internet");
    regen.set_checktype(2);
    regen.set_checkmsg("+85212345678");
    STRegeneratePwdRequest regenReq;
    regenReq.account = "C1001";
    // The body must say "internet" whatever the record holds; the expected message above is built
    // that way.
    regenReq.device = "ignored-device";
    regenReq.checkType = 2;
    regenReq.checkMsg = "+85212345678";

    // The lambdas write to the shared pkg and id when the loop calls them, so each row is checked
    // before the next is packed.
    const Case cases[] = {
        {"logout", 200001, [&] { return CDuvPkg::PkgLogout("C1001", "SID-1", &pkg, &id); }, logout.SerializeAsString()},
        {"logout without session", 200001, [&] { return CDuvPkg::PkgLogout("C1001", "", &pkg, &id); },
         logoutNoSession.SerializeAsString()},
        {"verify", 200004, [&] { return CDuvPkg::CreateVerifySessionPkg("C1001", "SID-1", "DUV1", &pkg, &id); },
         verify.SerializeAsString()},
        {"check token", 200002,
         [&] { return CDuvPkg::CreateCheckTokenPkg("C1001", "TOKEN-778899", "PIN-4455", "SID-1", &pkg, &id); },
         token.SerializeAsString()},
        {"change password", 200009, [&] { return CDuvPkg::PkgChangePwd("C1001", "new-Pw-1", "old-Pw-0", &pkg, &id); },
         change.SerializeAsString()},
        {"regenerate password", 200015, [&] { return CDuvPkg::PkgRegeneratePwd(regenReq, &pkg, &id); },
         regen.SerializeAsString()},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.pack()) << c.name;
        EXPECT_EQ(hostHead(pkg).cmd, c.cmd) << c.name;
        EXPECT_EQ(hostHead(pkg).requestId, id) << c.name;
        // Same bytes as a message holding only the listed fields: nothing else
        // (no type, no extendOldPwd, no empty session id) is on the wire.
        EXPECT_EQ(pkg.pkgbuf, c.expected) << c.name;
    }

    // No password, token, PIN or session id in any packer line.
    const QString text = log.text();
    // These are the same texts that went into the requests above; a new secret argument in the
    // table belongs in this list too.
    for (const char* secret : {"SID-1", "TOKEN-778899", "PIN-4455", "new-Pw-1", "old-Pw-0", "+85212345678"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret;
    EXPECT_TRUE(text.contains(QStringLiteral("[CDuvPkg] LogoutMsg:cmd:200001, account:C1001, sessionid:******")));
    EXPECT_TRUE(text.contains(QStringLiteral("[CDuvPkg] VerifySessionMsg: session:****** instance:DUV1 accout:C1001")));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "[CDuvPkg] ### CheckTockenMsg: account:C1001 token:****** pin:****** session:****** device:internet")));
    EXPECT_TRUE(text.contains(QStringLiteral("[CDuvPkg] PkgChangePwd: cmd:200009, account:C1001, device:internet")));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "[CDuvPkg] PkgRegeneratePwd: cmd:200015, account:C1001, device :internet checktype:2, checkmsg:******")));
}

// Texts from the gateway may hold "%1"-like markers: a log line shows them as
// they came, never filled with the line's later values.
TEST(DuvPkgDecoders, ServerTextsAreLoggedAsTheyCame)
{
    LogCapture log;
    corvu::duv::loginResponse login;
    // Read as markers, %3 and %2 would be replaced by later values of the same log line, such as
    // the token type; the check expects them unchanged.
    login.set_account("C%3%2");
    login.set_sessionid("S-1");
    login.set_tokentype(corvu::duv::TOKEN_TYPE_NO);
    login.set_resendinterval(60);
    login.set_entitlement("OE%1");
    login.set_expiretime("%8");
    login.set_status(4);
    login.set_need2fa(1);
    STLoginInfo info;
    ASSERT_TRUE(CDuvPkg::UnpkgLogin(login.SerializeAsString(), info));

    corvu::duv::errResponse e;
    e.set_returncode(17);
    // The text names the markers in reverse order, so filling it a second time would visibly
    // change the line.
    e.set_returnmsg("%2 over %1");
    STErrResponse rec;
    ASSERT_TRUE(CDuvPkg::UnpkgErrResponse(e.SerializeAsString(), rec));

    const QString text = log.text();
    EXPECT_TRUE(text.contains(QStringLiteral("[CDuvPkg] UnpkgLogin:clientid:C%3%2,sessionid:******,tokentype:")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("entitlement:OE%1,expiretime:%8,status:4,need2fa:1")));
    EXPECT_TRUE(text.contains(QStringLiteral("[CDuvPkg] UnpkgErrResponse: return_code:17, return_msg:%2 over %1")));
}

// On success the decoder fills code and text and leaves result alone; on a body that cannot be
// parsed it returns false and sets result to false. The negative code and the Chinese text check
// sign and UTF-8.
TEST(DuvPkgDecoders, ErrorBodyFillsCodeAndTextOrFails)
{
    corvu::duv::errResponse e;
    e.set_returncode(-7);
    e.set_returnmsg("帳戶已凍結");
    STErrResponse rec;
    rec.result = true;  // left as the caller set it
    ASSERT_TRUE(CDuvPkg::UnpkgErrResponse(e.SerializeAsString(), rec));
    EXPECT_TRUE(rec.result);
    EXPECT_EQ(rec.returnCode, -7);
    EXPECT_EQ(rec.returnMsg, QStringLiteral("帳戶已凍結"));

    STErrResponse bad;
    bad.result = true;
    // The length is given explicitly, so the string holds exactly these three bytes, which do not
    // form a valid message.
    EXPECT_FALSE(CDuvPkg::UnpkgErrResponse(std::string("\x0f\xff\xff", 3), bad));
    EXPECT_FALSE(bad.result);
}

// Protobuf strings are counted and may hold NUL bytes: a session text is
// kept whole (it goes back to the gateway as it came), an order's texts end
// at their first NUL.
TEST(DuvPkgDecoders, SessionTextsKeepNulBytesOrderTextsEndAtThem)
{
    // Seven bytes: S, a NUL, one character of three bytes, a hyphen and a 9, so five characters
    // after decoding. Without the length, the string would end at the NUL.
    const std::string session("S\0\xE5\xB8\xB3-9", 7);
    corvu::duv::loginResponse login;
    login.set_account("C1001");
    login.set_sessionid(session);
    STLoginInfo info;
    ASSERT_TRUE(CDuvPkg::UnpkgLogin(login.SerializeAsString(), info));
    EXPECT_EQ(info.sessionId, QString::fromUtf8(session.data(), 7));
    EXPECT_EQ(info.sessionId.size(), 5);

    corvu::duv::OrderResponse order;
    order.set_orderno(std::string("ORD-1\0\0\0", 8));
    // Two characters of three bytes each, the NUL and HSI make ten bytes; the symbol must keep
    // just the two characters before the NUL.
    order.set_symbol(std::string("\xE6\x81\x92\xE6\x8C\x87\0HSI", 10));
    // With the NUL in first place nothing comes before it, so the account must be empty.
    order.set_account(std::string("\0ACC", 4));
    STOrderInfo rec;
    ASSERT_TRUE(CDuvPkg::UnpkgOrderRsp(order.SerializeAsString(), rec));
    EXPECT_EQ(rec.orderNo, QStringLiteral("ORD-1"));
    EXPECT_EQ(rec.symbol, QStringLiteral("恒指"));
    EXPECT_TRUE(rec.account.isEmpty());
}

} // namespace
