// The quote-source change on the customer-centre link: the 150002 request
// and its body, the decoder of an answer or push, and the request slot with
// the receive row against the sandbox customer centre.
#include <gtest/gtest.h>

#include <QList>
#include <QTest>

#include "CcsPkg.h"
#include "CustomerCenterSession.h"
#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "SessionInfo.h"
#include "SessionsTestSupport.h"
#include "TestSupport.h"
#include "ccs.pb.h"

namespace {

using testsupport::waitUntil;
using namespace std::chrono_literals;

// Serializes a change message with a fixed device id, platform and version; the id field stays
// unset. The default mode is 1 because 0 is what an untouched record holds, so a decoded mode can
// be told apart.
std::string body(const char* quote, const char* fast, const char* sub, const char* his, int mode = 1)
{
    CCS::QuoteChange m;
    m.set_mode(mode);
    m.set_deviceid("dev-7");
    m.set_platform("pc");
    m.set_version("2.0");
    m.set_quote(quote);
    m.set_klinefast(fast);
    m.set_klinesub(sub);
    m.set_histicker(his);
    return m.SerializeAsString();
}

TEST(QuoteChangeCodec, AnswerOverlaysTheFourAddressesAndTheMode)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool ok;
        QString quote;
        int quotePort, fastPort, subPort, hisPort;  // -1: left as it was (9)
        const char* errorLine;
    };
    const Case cases[] = {
        {"all four", body("10.0.0.1:7001", "10.0.0.2:7002", "10.0.0.3:7003", "10.0.0.4:7004"), true,
         QStringLiteral("10.0.0.1"), 7001, 7002, 7003, 7004, nullptr},
        {"empty port text reads 0", body("10.0.0.9:", "10.0.0.2:7002", "10.0.0.3:7003", "10.0.0.4:7004"), true,
         QStringLiteral("10.0.0.9"), 0, 7002, 7003, 7004, nullptr},
        {"port out of range reads 0", body("10.0.0.1:70000", "10.0.0.2:-5", "10.0.0.3:x1", "10.0.0.4:0"), true,
         QStringLiteral("10.0.0.1"), 0, 0, 0, 0, nullptr},
        {"three parts fail, nothing written", body("10.0.0.9:7001:1", "10.0.0.2:7002", "10.0.0.3:7003", "10.0.0.4:7004"),
         false, QStringLiteral("old"), 9, 9, 9, 9, "[CDuvPkg] parse quote(10.0.0.9:7001:1) error!"},
        {"no colon in the last: earlier ones stay written",
         body("10.0.0.1:7001", "10.0.0.2:7002", "10.0.0.3:7003", "10.0.0.4"), false, QStringLiteral("10.0.0.1"), 7001,
         7002, 7003, 9, "[CDuvPkg] parse histicker(10.0.0.4) error!"},
        {"empty sub address", body("10.0.0.1:7001", "10.0.0.2:7002", "", "10.0.0.4:7004"), false,
         QStringLiteral("10.0.0.1"), 7001, 7002, 9, 9, "[CDuvPkg] parse klinesub() error!"},
        {"not a message", std::string("\x0a\xff", 2), false, QStringLiteral("old"), 9, 9, 9, 9, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        LoadBalanceInfo r;
        r.valid = true;
        r.quoteIp = QStringLiteral("old");
        // No row decodes to 9 or "old", so a field still holding them was not written. duvPort has
        // no counterpart in the message and must keep its 5.
        r.quotePort = r.klineFastPort = r.klineRealtimePort = r.hisTickerPort = 9;
        r.duvPort = 5;
        EXPECT_EQ(c.ok, CCcsPkg::UnpkgCCSQuoteChange(c.bytes, r));
        EXPECT_EQ(c.quote, r.quoteIp);
        EXPECT_EQ(c.quotePort, r.quotePort);
        EXPECT_EQ(c.fastPort, r.klineFastPort);
        EXPECT_EQ(c.subPort, r.klineRealtimePort);
        EXPECT_EQ(c.hisPort, r.hisTickerPort);
        EXPECT_TRUE(r.valid);
        EXPECT_EQ(5, r.duvPort);
        // Mode and device id are taken over after the four addresses have been read: a failed
        // decode leaves them at 0 and empty even if it has already replaced some addresses.
        EXPECT_EQ(c.ok ? 1 : 0, r.mode);
        EXPECT_EQ(c.ok ? QStringLiteral("dev-7") : QString(), r.deviceId);
        if (c.errorLine)
            EXPECT_EQ(1, log.count(QString::fromLatin1(c.errorLine)));
        // The receive line appears once the bytes parse as a message, whether or not the addresses
        // are good. The row "not a message" has neither ok nor an error line and so is left out.
        if (c.ok || c.errorLine)
            EXPECT_EQ(1, log.count(QStringLiteral("[CDuvPkg] recevie ccs quote change{")));
    }
}

TEST(QuoteChangeCodec, RequestFrameCarriesUserModeAndTheSharedCounter)
{
    LogCapture log;
    // Request ids come from one counter shared across the process, which earlier tests may have
    // moved.
    CDuvPkg::resetRequestIds();
    uint32_t id = 0;
    EXPECT_FALSE(CCcsPkg::PkgCCSQuoteChange(QStringLiteral("C1001"), 1, nullptr, &id));
    STMsgPkg pkg;
    ASSERT_TRUE(CCcsPkg::PkgCCSQuoteChange(QStringLiteral("C1001"), 1, &pkg, &id));
    // nextRequestId takes an id itself and returns the one after the request's: if the request got
    // 5, it returns 6.
    EXPECT_EQ(CDuvPkg::nextRequestId() - 1, id);
    // The header is packed: its fields are compared by value.
    EXPECT_EQ(uint32_t(DuvMsgId::MSG_ID_CCS_QUOTE_CHANGE), uint32_t{pkg.head.cmd});
    EXPECT_EQ(id, uint32_t{pkg.head.requestId});
    // msgLen counts 21 bytes on top of the serialized body, so a body of 10 gives 31.
    EXPECT_EQ(21 + pkg.pkgbuf.size(), size_t(pkg.head.msgLen));
    CCS::QuoteChange m;
    ASSERT_TRUE(m.ParseFromString(pkg.pkgbuf));
    EXPECT_EQ("C1001", m.id());
    EXPECT_EQ(1, m.mode());
    EXPECT_TRUE(m.quote().empty());
    EXPECT_TRUE(m.deviceid().empty());
    EXPECT_EQ(1, log.count(QStringLiteral("[CDuvPkg] CCSQuoteChangeMsg: user:C1001, mode:1, cmd:150002, reqid:%1").arg(id)));
}

// context is declared last and so destroyed first, which disconnects the lambda before the changes
// list it writes to goes away. log is declared first and outlasts the link.
struct QuoteChangeLink : ::testing::Test
{
    LogCapture log;
    CcsLink link;
    QList<LoadBalanceInfo> changes;
    QObject context;

    void SetUp() override
    {
        QObject::connect(link.session(), &CCustomerCenterSession::outQuoteChangeSignal, &context,
                         [this](QVariant v) { changes.append(v.value<LoadBalanceInfo>()); });
        link.start();
        ASSERT_TRUE(link.connect());
    }
    // Emits the session's own signal and gives no result; tests wait for a frame, a log line or
    // outQuoteChangeSignal to see the effect.
    void ask() { emit link.session()->inSendQuoteChangeReqSignal(); }
    // StartHeartbeat is awaited as the sign that the login went through. A failed ASSERT ends this
    // helper, not the test that called it.
    void login()
    {
        STLoginReq req;
        req.account = QStringLiteral("C1001");
        req.password = QStringLiteral("pw-1001");
        QMetaObject::invokeMethod(link.session(), "inLoginSlot", Qt::QueuedConnection,
                                  Q_ARG(QVariant, QVariant::fromValue(req)));
        ASSERT_TRUE(link.got->waitFor(QStringLiteral("StartHeartbeat")));
    }
};

TEST_F(QuoteChangeLink, WithoutACentreLoginNothingIsSent)
{
    ask();
    ASSERT_TRUE(waitUntil([&] {
        return log.count(QStringLiteral("[CCustomerCenterSession] Do nothing because user doesn't login from CCS.")) == 1;
    }));
    // The log line shows that the request was handled; the extra 100 ms give a frame sent in spite
    // of it time to arrive.
    QTest::qWait(100);
    EXPECT_TRUE(link.ccs.peer().framesOf(DuvMsgId::MSG_ID_CCS_QUOTE_CHANGE).empty());
}

TEST_F(QuoteChangeLink, RequestAsksTheOtherModeAndTheAnswerIsOverlaidOnTheStoredRecord)
{
    login();
    LoadBalanceInfo stored;
    stored.valid = true;
    stored.duvIp = QStringLiteral("127.0.0.1");
    stored.duvPort = 4321;
    struct Case
    {
        int storedMode;
        int asked;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE(c.storedMode);
        stored.mode = c.storedMode;
        // The record is process-wide, and the session uses it twice: its mode is inverted for the
        // request, 0 asking for 1 and 1 for 0, and the answer is laid over the rest.
        CSessionInfo::instance()->setServerInfo(stored);
        // Both are emptied before asking, so that the size of 1 and the front frame below belong
        // to this round.
        changes.clear();
        link.ccs.peer().clearFrames();
        sandbox::CcsQuoteChange answer;
        answer.quote = "127.0.0.1:9102";
        answer.klineFast = "127.0.0.1:9103";
        answer.klineSub = "127.0.0.1:9105";
        answer.hisTicker = "127.0.0.1:9108";
        link.ccs.setQuoteChange(answer);
        ask();
        ASSERT_TRUE(link.ccs.peer().waitForFramesOf(DuvMsgId::MSG_ID_CCS_QUOTE_CHANGE, 1));
        const auto frames = link.ccs.peer().framesOf(DuvMsgId::MSG_ID_CCS_QUOTE_CHANGE);
        CCS::QuoteChange req;
        ASSERT_TRUE(req.ParseFromString(frames.front().body));
        EXPECT_EQ(c.asked, req.mode());
        EXPECT_EQ("C1001", req.id());
        ASSERT_TRUE(waitUntil([&] { return changes.size() == 1; }));
        const LoadBalanceInfo got = changes.front();
        EXPECT_EQ(c.asked, got.mode);  // the sandbox answers the mode asked for
        EXPECT_EQ(9102, got.quotePort);
        EXPECT_EQ(9105, got.klineRealtimePort);
        EXPECT_EQ(4321, got.duvPort);  // not in the message: the stored one
        EXPECT_TRUE(got.valid);
    }
    EXPECT_EQ(2, log.count(QStringLiteral("[CCustomerCenterSession] Send CCS QuoteChange request success")));
    EXPECT_EQ(2, log.count(QStringLiteral("[CCustomerReceiveSession] Recv CCS QuoteChange response success")));
}

TEST_F(QuoteChangeLink, RefusedAndUndecodableAnswersEmitNothing)
{
    login();
    struct Case
    {
        sandbox::SandboxCustomerCenter::Reply reply;
        const char* line;
    };
    const Case cases[] = {
        {sandbox::SandboxCustomerCenter::Reply::ErrorWithBody, "opt abnormal:errcode:20007"},
        {sandbox::SandboxCustomerCenter::Reply::OkUndecodable, "[CCustomerReceiveSession] UnpkgCCSQuoteChange err"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        link.ccs.setReply(DuvMsgId::MSG_ID_CCS_QUOTE_CHANGE, c.reply, sandbox::SandboxCustomerCenter::kBadData, "no");
        ask();
        // Waiting for the line before the next setReply keeps one case's reply from answering the
        // other's request.
        ASSERT_TRUE(waitUntil([&] { return log.count(QString::fromLatin1(c.line)) == 1; }));
    }
    // A push with a bad address is dropped too; a good one goes through.
    sandbox::CcsQuoteChange bad;
    bad.quote = "10.0.0.9:7001:1";
    ASSERT_TRUE(link.ccs.pushQuoteChange(bad));
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("[CDuvPkg] parse quote(10.0.0.9:7001:1) error!")) == 1; }));
    ASSERT_TRUE(link.ccs.pushQuoteChange(sandbox::CcsQuoteChange()));
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 1; }));
    // The two answers and the bad push came before this one, so a change emitted by one of them
    // would be at the front. 9012 is the quote port a default CcsQuoteChange carries.
    EXPECT_EQ(9012, changes.front().quotePort);
}

} // namespace
