// Pushes and replies of the order road decoded into their records and passed
// on by the parse worker: order and trade pushes with their instruction JSON,
// account and position replies and pushes, today's and history order and
// trade replies, with the edge values that decide what reaches the data
// centres.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "DuvMsgId.h"
#include "DuvParseMsg.h"
#include "DuvPkg.h"
#include "FramedPeer.h"
#include "GatewayTestSupport.h"
#include "DuvBodies.h"
#include "duv_msg.pb.h"

namespace {

// The parse worker driven on the test's thread: its signals arrive directly.
struct ParseFixture : ::testing::Test
{
    // Order matters: got takes the address of parse, so parse must be declared before it, and log
    // comes first so that it outlives both.
    LogCapture log;
    CDuvParseMsg parse;
    OutcomeCollector got{&parse};

    void deliver(uint32_t cmd, uint32_t requestId, char result, const std::string& body)
    {
        deliverFrame(parse, cmd, requestId, result, body);
    }
    // Delivers one frame and returns what it produced.
    QList<Outcome> produce(uint32_t cmd, uint32_t requestId, char result, const std::string& body)
    {
        // Clearing first makes the returned list hold this frame's outcomes alone. No wait is
        // needed, because the signals are direct calls that have finished when deliver returns.
        // Log lines are not cleared, so the counts in the tests cover all frames delivered so far.
        got.outcomes.clear();
        deliver(cmd, requestId, result, body);
        return got.outcomes;
    }
};

// A sound order that the tests copy and change in a few fields. Its runner and client id are equal
// and no error code is set, so as it stands it is neither rejected nor another runner's order.
corvu::duv::OrderResponse orderPush()
{
    corvu::duv::OrderResponse m;
    m.set_account("ACC-01");
    m.set_orderno("ORD-1");
    m.set_symbol("HSIH6");
    m.set_ordertype(corvu::duv::ORDER_TYPE_SELL);
    m.set_openclose(corvu::duv::OPENCLOSE_OPEN);
    m.set_quantity(3);
    m.set_price(20150.5);
    m.set_avgprice(20150);
    m.set_filled(1);
    m.set_status("3");
    m.set_datetimecreated("2026-03-20 09:30:01");
    m.set_datetimemodified("2026-03-20 09:30:02");
    m.set_shortsell(1);
    m.set_instruction(0x100000);
    // 0x88000000 has the top bit set and does not fit a positive int32: as a signed field it
    // travels as -2013265920. OrderPushFillsEveryField casts it back to unsigned to compare the
    // bits.
    m.set_instruction1(static_cast<int32_t>(0x88000000u));
    m.set_instruction2(0x200);
    m.set_exchange("HKFE");
    m.set_clientref("57_SLO");
    m.set_clientid("C1001");
    m.set_runner("C1001");
    m.set_operatorflag("I");
    m.set_freetext("queued");
    m.set_algocommand(R"({"Type":"SLO","StopPrice":20100.5})");
    m.set_commission(12);
    m.set_expirydate("2026-06-30");
    return m;
}

// The rule skips leading white space, takes one optional sign and reads decimal digits up to the
// first other character. Without a digit the value is 0: "- 5" stops at the blank after the sign.
// "0x10" stops at the x and gives 0, "5.9" gives 5, and values too large for int32 are held at its
// ends instead of wrapping.
TEST(OrderStatusText, LeadingDigitsRule)
{
    struct Case
    {
        const char* text;
        int32_t value;
    } cases[] = {
        {"2", 2},       {"", 0},         {"abc", 0},     {"12abc", 12}, {"  7", 7},
        {"\t\n-1", -1}, {"+5", 5},       {"- 5", 0},     {"5.9", 5},    {"0x10", 0},
        {"007", 7},     {"99999999999", INT_MAX},        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDuvPkg::statusFromText(c.text), c.value) << '"' << c.text << '"';
    // The explicit length 3 keeps the NUL and the 9 in the string; built from the bare literal it
    // would end at the NUL and not test anything. The NUL ends the number like any other
    // non-digit, so the result is 4, not 49.
    EXPECT_EQ(CDuvPkg::statusFromText(std::string("4\0" "9", 3)), 4);
}

TEST(OrderInstructionJson, TypesKeysAndFailures)
{
    LogCapture log;
    // Each type reads its own keys and ignores the rest: SO takes Mode, StopPrice and Toler, so
    // its PriceStep of 9 leaves 0. A value of the wrong kind also gives 0 or an empty text: Mode
    // 1.5, StopPrice "7" and Group 12. Text without a usable Type returns true with type -1, while
    // an unknown Type or broken JSON returns false, also with -1.
    struct Case
    {
        const char* name;
        const char* json;
        bool ok;
        int type;
        int mode;
        // The six numbers in each row follow this order, so in the BBO row 2 is toler, 110 is
        // stopGain and 90 is stopLoss.
        double stopPrice, toler, priceStep, stopGain, stopLoss, trailAmount;
        int trigger;
        const char* group;
    } cases[] = {
        {"empty", "", true, -1, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {"no Type", R"({"StopPrice":5})", true, -1, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {"empty Type", R"({"Type":"","StopPrice":5})", true, -1, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {"not an object", "[1,2]", true, -1, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {"MO ignores other keys", R"({"Level":3,"Type":"MO","StopPrice":9})", true, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {"SO", R"({"Type":"SO","Mode":1,"StopPrice":100.5,"Toler":0.5,"PriceStep":9})", true, 1, 1, 100.5, 0.5, 0, 0,
         0, 0, 0, ""},
        {"SO with a fractional mode", R"({"Type":"SO","Mode":1.5,"StopPrice":"7"})", true, 1, 0, 0, 0, 0, 0, 0, 0, 0,
         ""},
        {"TSO", R"({"Type":"TSO","StopPrice":10,"PriceStep":0.25,"Toler":1})", true, 2, 0, 10, 1, 0.25, 0, 0, 0, 0, ""},
        {"BBO", R"({"Type":"BBO","Group":"G-9","Trigger":1,"StopGain":110,"StopLoss":90,"Toler":2})", true, 3, 0, 0, 2,
         0, 110, 90, 0, 1, "G-9"},
        {"BBO with a numeric group", R"({"Type":"BBO","Group":12})", true, 3, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {"SLO", R"({"Type":"SLO","StopPrice":20100.5})", true, 4, 0, 20100.5, 0, 0, 0, 0, 0, 0, ""},
        {"SMO", R"({"Type":"SMO","StopPrice":3})", true, 5, 0, 3, 0, 0, 0, 0, 0, 0, ""},
        {"OCO ignores a group", R"({"Type":"OCO","StopGain":105.5,"StopLoss":98,"Toler":0.5,"Group":"X"})", true, 6, 0,
         0, 0.5, 0, 105.5, 98, 0, 0, ""},
        {"MIT", R"({"Type":"MIT","StopPrice":4})", true, 7, 0, 4, 0, 0, 0, 0, 0, 0, ""},
        {"LIT", R"({"Type":"LIT","StopPrice":6})", true, 8, 0, 6, 0, 0, 0, 0, 0, 0, ""},
        {"TSTP", R"({"Type":"TSTP","StopPrice":8,"TrailAmount":1.5})", true, 9, 0, 8, 0, 0, 0, 0, 1.5, 0, ""},
        {"TSTL", R"({"Type":"TSTL","TrailAmount":2})", true, 10, 0, 0, 0, 0, 0, 0, 2, 0, ""},
        {"unknown type", R"({"Type":"XYZ","StopPrice":8})", false, -1, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {"type compared with case", R"({"Type":"mo"})", false, -1, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {"not JSON", "{Type:SO", false, -1, 0, 0, 0, 0, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        // A new record for each case: the decoder leaves fields it does not read as they were, so
        // a shared one would carry the 100.5 of one row into the next.
        STOrderInstruction out;
        EXPECT_EQ(CDuvPkg::String2AlgoCmd(c.json, out), c.ok) << c.name;
        EXPECT_EQ(out.type, c.type) << c.name;
        EXPECT_EQ(out.mode, c.mode) << c.name;
        EXPECT_EQ(out.stopPrice, c.stopPrice) << c.name;
        EXPECT_EQ(out.toler, c.toler) << c.name;
        EXPECT_EQ(out.priceStep, c.priceStep) << c.name;
        EXPECT_EQ(out.stopGain, c.stopGain) << c.name;
        EXPECT_EQ(out.stopLoss, c.stopLoss) << c.name;
        EXPECT_EQ(out.trailAmount, c.trailAmount) << c.name;
        EXPECT_EQ(out.trigger, c.trigger) << c.name;
        EXPECT_EQ(out.group, c.group) << c.name;
    }
    // Keys the type does not read keep what the record held.
    STOrderInstruction kept;
    kept.stopLoss = 7;
    ASSERT_TRUE(CDuvPkg::String2AlgoCmd(R"({"Type":"SLO","StopPrice":1,"StopLoss":2})", kept));
    EXPECT_EQ(kept.stopLoss, 7);
    // The line names the rejected type and then the whole text, so the lower-case "mo" row makes a
    // different line and is not counted here.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] AlgoCmdType Error:XYZ:{\"Type\":\"XYZ\",\"StopPrice\":8}")), 1);
    // One line for the text that is not JSON, and it shows the text.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] String2AlgoCmd error:")), 1);
    // The line break pins the end of the line: the text is logged as it came, with nothing after
    // it.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] String2AlgoCmd error:{Type:SO\n")), 1);
}

TEST_F(ParseFixture, OrderPushFillsEveryField)
{
    // Pushes answer no request, so the request id is 0 here and in the other push tests.
    const auto out = produce(DuvMsgId::MSG_ID_PUSH_ORDER, 0, 'Y', orderPush().SerializeAsString());
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].signal, "AddOrder");
    EXPECT_EQ(out[0].msgType, 400000u);
    ASSERT_EQ(out[0].value.metaType(), QMetaType::fromType<STOrderInfo>());
    const auto r = recordOf<STOrderInfo>(out[0]);
    EXPECT_EQ(r.account, "ACC-01");
    EXPECT_EQ(r.orderNo, "ORD-1");
    EXPECT_EQ(r.symbol, "HSIH6");
    EXPECT_EQ(r.orderType, 1);
    EXPECT_EQ(r.openClose, 1);
    EXPECT_EQ(r.quantity, 3);
    EXPECT_EQ(r.price, 20150.5);
    EXPECT_EQ(r.avgPrice, 20150);
    EXPECT_EQ(r.filled, 1);
    // The status travels as text and is turned into a number by the leading-digits rule.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.datetimeCreated, "2026-03-20 09:30:01");
    EXPECT_EQ(r.datetimeModified, "2026-03-20 09:30:02");
    EXPECT_EQ(r.shortSell, 1);
    EXPECT_EQ(r.instruction, 0x100000);
    EXPECT_EQ(uint32_t(r.instruction1), 0x88000000u);
    EXPECT_EQ(r.instruction2, 0x200);
    EXPECT_EQ(r.exchange, "HKFE");
    // "57_SLO" is split at the underscore: the part before it becomes clientref, and the suffix
    // SLO sets orderflag to 3.
    EXPECT_EQ(r.clientref, "57");
    EXPECT_EQ(r.orderflag, 3);
    EXPECT_EQ(r.clientId, "C1001");
    EXPECT_EQ(r.runner, "C1001");
    EXPECT_EQ(r.operatorflag, "I");
    EXPECT_EQ(r.errcode, 0);
    EXPECT_EQ(r.freetext, "queued");
    EXPECT_EQ(r.expiryDate, "2026-06-30");
    // The instruction is kept twice, as the raw text and decoded into orderInstruction, where type
    // 4 stands for SLO.
    EXPECT_EQ(r.algocommand, R"({"Type":"SLO","StopPrice":20100.5})");
    EXPECT_EQ(r.orderInstruction.type, 4);
    EXPECT_EQ(r.orderInstruction.stopPrice, 20100.5);
    // Filled from the Group of a bracket instruction, which an SLO does not have.
    EXPECT_TRUE(r.algoParam.isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] UnpkgOrderRsp:account: \"ACC-01\" orderNo: \"ORD-1\"")), 1);
}

TEST_F(ParseFixture, OrderPushEdgeValues)
{
    // The reference is cut at the first underscore, and the flag is 3 only when everything after
    // it is exactly SLO. "a_b_SLO" leaves "b_SLO" and "57_SLOW" leaves "SLOW", so both get -1,
    // while "_SLO" gives an empty reference with flag 3.
    struct Case
    {
        const char* name;
        std::string clientref;
        std::string status;
        std::string algocommand;
        const char* wantRef;
        int wantFlag;
        int wantStatus;
        int wantType;
        // The kept text ends at the first NUL and loses trailing blanks, but not leading ones. The
        // length 18 in the NUL row is 13 characters of JSON, the NUL and the 4 of "junk". Text
        // made of blanks alone is the exception: it stays as it is and counts as unreadable,
        // unlike an empty text, which is no instruction and no error.
        QString wantAlgo;
        QString wantParam;
    } cases[] = {
        {"57_ABC", "57_ABC", "2", "", "57", -1, 2, -1, "", ""},
        {"bare id", "57", "", "", "57", -1, 0, -1, "", ""},
        {"cut at the first underscore", "a_b_SLO", "abc", "", "a", -1, 0, -1, "", ""},
        {"suffix alone", "_SLO", "12abc", "", "", 3, 12, -1, "", ""},
        {"more after SLO", "57_SLOW", "-1", "", "57", -1, -1, -1, "", ""},
        {"trailing blanks dropped", "1", "4", "{\"Type\":\"MO\"}   ", "1", -1, 4, 0, "{\"Type\":\"MO\"}", ""},
        {"leading blanks kept", "1", "4", "  {\"Type\":\"MO\"}", "1", -1, 4, 0, "  {\"Type\":\"MO\"}", ""},
        {"ends at a NUL", "1", "4", std::string("{\"Type\":\"MO\"}\0junk", 18), "1", -1, 4, 0, "{\"Type\":\"MO\"}", ""},
        {"bracket group", "1", "2", R"({"Type":"BBO","Group":"G-9","Trigger":1})", "1", -1, 2, 3,
         R"({"Type":"BBO","Group":"G-9","Trigger":1})", "G-9"},
        // Unreadable instructions: the order's state is still delivered, without an instruction.
        {"not JSON", "1", "2", "{Type:SO", "1", -1, 2, -1, "{Type:SO", ""},
        {"unknown type", "1", "2", R"({"Type":"XYZ"})", "1", -1, 2, -1, R"({"Type":"XYZ"})", ""},
        {"blanks only", "1", "2", "   ", "1", -1, 2, -1, "   ", ""},
    };
    for (const auto& c : cases) {
        // Starting from the sound order, only the three fields under test change, so a difference
        // in the result comes from one of them.
        corvu::duv::OrderResponse m = orderPush();
        m.set_clientref(c.clientref);
        m.set_status(c.status);
        m.set_algocommand(c.algocommand);
        const auto out = produce(DuvMsgId::MSG_ID_PUSH_ORDER, 0, 'Y', m.SerializeAsString());
        ASSERT_EQ(out.size(), 1) << c.name;
        const auto r = recordOf<STOrderInfo>(out[0]);
        EXPECT_EQ(r.clientref, QLatin1String(c.wantRef)) << c.name;
        EXPECT_EQ(r.orderflag, c.wantFlag) << c.name;
        EXPECT_EQ(r.status, c.wantStatus) << c.name;
        EXPECT_EQ(r.orderInstruction.type, c.wantType) << c.name;
        EXPECT_EQ(r.algocommand, c.wantAlgo) << c.name;
        EXPECT_EQ(r.algoParam, c.wantParam) << c.name;
    }
    // Each unreadable text is in one error line; the push itself is no error.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] String2AlgoCmd error:{Type:SO\n")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] AlgoCmdType Error:XYZ:{\"Type\":\"XYZ\"}\n")), 1);
    // The bare JSON is searched without a prefix, so a second line that repeated it in this form
    // would be found too.
    EXPECT_EQ(log.count(QStringLiteral("{\"Type\":\"XYZ\"}")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] String2AlgoCmd error:   \n")), 1);
    // Two lines with this prefix: the text that is not JSON and the one of blanks. The unknown
    // type has its own line above.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] String2AlgoCmd error:")), 2);  // nothing else about them
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] UnpkgOrderRsp err")), 0);
}

TEST_F(ParseFixture, OrderPushesReachTheCentreByTheirRules)
{
    // An error code is set on purpose: the exchange MANU drops the order before its error is
    // looked at, so not even the error message goes out.
    corvu::duv::OrderResponse manual = orderPush();
    manual.set_exchange("MANU");
    manual.set_errcode(5);
    corvu::duv::OrderResponse own = orderPush();
    own.set_errcode(5);
    own.set_freetext("Insufficient margin");
    // Differs from own in the runner alone, so the missing DUVErrMsg in its row can come from
    // nothing else.
    corvu::duv::OrderResponse others = own;
    others.set_runner("DEALER-7");
    corvu::duv::OrderResponse lower = orderPush();
    lower.set_exchange("manu");

    // Command 400000 delivers the order and, for an own rejected one, the error message before it.
    // Command 400004 delivers the error message alone and never an AddOrder, so without an error
    // code, or for another runner, nothing comes out. A frame marked 'N' carries an error body,
    // not an order, and yields DUVErrMsg only when that body gives a reason.
    struct Case
    {
        const char* name;
        uint32_t cmd;
        char result;
        std::string body;
        QStringList emitted;  // in order
    } cases[] = {
        {"MANU with an error", 400000, 'Y', manual.SerializeAsString(), {}},
        {"own rejected order", 400000, 'Y', own.SerializeAsString(), {"DUVErrMsg", "AddOrder"}},
        {"another runner's rejected order", 400000, 'Y', others.SerializeAsString(), {"AddOrder"}},
        {"manu in lower case is an exchange like any", 400000, 'Y', lower.SerializeAsString(), {"AddOrder"}},
        {"empty push", 400000, 'Y', "", {"AddOrder"}},
        {"undecodable push", 400000, 'Y', sandbox::kUndecodableBody, {}},
        {"failed push with a reason", 400000, 'N', sandbox::errResponseBody(7, "bad"), {"DUVErrMsg"}},
        {"failed push without a reason", 400000, 'N', "", {}},
        {"error push without an error", 400004, 'Y', orderPush().SerializeAsString(), {}},
        {"error push, own order", 400004, 'Y', own.SerializeAsString(), {"DUVErrMsg"}},
        {"error push, another runner", 400004, 'Y', others.SerializeAsString(), {}},
        {"error push on MANU", 400004, 'Y', manual.SerializeAsString(), {}},
    };
    for (const auto& c : cases) {
        const auto out = produce(c.cmd, 0, c.result, c.body);
        QStringList names;
        for (const auto& o : out) {
            names << o.signal;
            EXPECT_EQ(o.msgType, c.cmd) << c.name;
        }
        EXPECT_EQ(names, c.emitted) << c.name;
        // Index 0 is the error message for both commands: it comes before AddOrder on 400000 and
        // is the sole outcome on 400004.
        if (c.body == own.SerializeAsString() && !out.isEmpty()) {
            const auto err = recordOf<STOrderInfo>(out[0]);
            EXPECT_EQ(err.errcode, 5) << c.name;
            EXPECT_EQ(err.freetext, "Insufficient margin") << c.name;
        }
        if (c.body == "" && !out.isEmpty())  // an empty body is an empty order
            EXPECT_TRUE(recordOf<STOrderInfo>(out[0]).orderNo.isEmpty());
    }
    // The own rejected order is logged once for each of its two commands. The other runner's and
    // the MANU order, though they have an error code too, add no line.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] Order err:ORD-1, 5, Insufficient margin")), 2);
    // From the undecodable push. The empty push is not counted, since empty bytes are a valid
    // message with default fields.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] UnpkgOrderRsp err")), 1);
}

TEST_F(ParseFixture, TradePush)
{
    corvu::duv::TradeInfoResponse m;
    m.set_exchno("EX-1");
    m.set_tradeno("T-1");
    m.set_symbol("HSIH6");
    m.set_account("ACC-01");
    // Set to show that it is not taken over: userNo below is the client id.
    m.set_user("ignored");
    m.set_clientid("C1001");
    m.set_ordertype(corvu::duv::ORDER_TYPE_SELL);
    m.set_tradetype(3);
    m.set_openclose(corvu::duv::OPENCLOSE_OPEN);
    m.set_status(4);
    m.set_price(20150.5);
    m.set_quantity(2);
    m.set_exchange("HKFE");
    m.set_hedgetype(1);
    m.set_shortsell(3);
    m.set_brokerid("B-1");
    m.set_time("2026-03-20 09:30:05");
    m.set_orderno("ORD-1");
    m.set_fee(1.5);
    auto out = produce(DuvMsgId::MSG_ID_PUSH_TRANS_INFO, 0, 'Y', m.SerializeAsString());
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].signal, "AddOrder");
    EXPECT_EQ(out[0].msgType, 500002u);
    ASSERT_EQ(out[0].value.metaType(), QMetaType::fromType<STTransItem>());
    const auto t = recordOf<STTransItem>(out[0]);
    EXPECT_EQ(t.orderNo, "ORD-1");
    // The push has no sequence number and no separate trade time, so these two stay at their
    // defaults; its single time goes to datetimeCreated.
    EXPECT_EQ(t.transeq, 0);
    EXPECT_EQ(t.exchno, "EX-1");
    EXPECT_EQ(t.tradeNo, "T-1");
    EXPECT_EQ(t.account, "ACC-01");
    EXPECT_EQ(t.symbol, "HSIH6");
    EXPECT_EQ(t.orderType, 1);
    EXPECT_EQ(t.quantity, 2);
    EXPECT_EQ(t.price, 20150.5);
    EXPECT_EQ(t.status, 4);
    EXPECT_EQ(t.datetimeCreated, "2026-03-20 09:30:05");
    EXPECT_TRUE(t.datetimeTran.isEmpty());
    EXPECT_EQ(t.userNo, "C1001");
    EXPECT_EQ(t.hedge, 1);
    EXPECT_EQ(t.tradeType, 3);
    EXPECT_EQ(t.shortSell, 3);
    EXPECT_EQ(t.brokerId, "B-1");
    EXPECT_EQ(t.exchange, "HKFE");

    // The same trade, now on MANU, is dropped without a log line. The count of 1 below belongs to
    // the undecodable body alone.
    m.set_exchange("MANU");
    EXPECT_TRUE(produce(DuvMsgId::MSG_ID_PUSH_TRANS_INFO, 0, 'Y', m.SerializeAsString()).isEmpty());
    EXPECT_TRUE(produce(DuvMsgId::MSG_ID_PUSH_TRANS_INFO, 0, 'Y', sandbox::kUndecodableBody).isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] UnpkgPushTransInfo err")), 1);
    out = produce(DuvMsgId::MSG_ID_PUSH_TRANS_INFO, 0, 'N', sandbox::errResponseBody(9, "no"));
    ASSERT_EQ(out.size(), 1);  // the common failure handling, no trade
    EXPECT_EQ(out[0].signal, "DUVErrMsg");
}

// Sets the two map keys and one amount. The cash figure serves as a mark that tells which of
// several elements ended up in a map.
corvu::duv::AcctInfoResponse account(const std::string& acc, const std::string& ccy, double cash)
{
    corvu::duv::AcctInfoResponse m;
    m.set_clientid("C1001");
    m.set_account(acc);
    m.set_currency(ccy);
    m.set_cashbalance(cash);
    return m;
}

TEST_F(ParseFixture, AccountRepliesAndPushes)
{
    corvu::duv::AcctInfoResponse full;
    // The values all differ, so two swapped fields would show. The array read back below lists the
    // record's fields in the order of the setters, so index i must match on both sides.
    const double v[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    full.set_clientid("C1001");
    full.set_account("ACC-01");
    full.set_bodtradelimit(v[0]);
    full.set_bodcashbalance(v[1]);
    full.set_tradelimit(v[2]);
    full.set_cashbalance(v[3]);
    full.set_withdrawbalance(v[4]);
    full.set_requiredmargin(v[5]);
    full.set_maintenancemagrin(v[6]);
    full.set_pnl(v[7]);
    full.set_unrealizedpnl(v[8]);
    full.set_margincall(v[9]);
    full.set_marginablevalue(v[10]);
    full.set_marketvalue(v[11]);
    full.set_charges(v[12]);
    full.set_equity(v[13]);
    full.set_creditlimit(v[14]);
    full.set_exchangerate(v[15]);
    full.set_currency("USD");
    full.set_depositcashamt(v[16]);
    full.set_withdrawcashamt(v[17]);
    full.set_holdfundamt(v[18]);
    full.set_releasefundamt(v[19]);
    auto out = produce(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO, 0, 'Y', full.SerializeAsString());
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].signal, "QueryAccountInfo");
    const auto a = recordOf<STPushAccountInfo>(out[0]);
    EXPECT_TRUE(a.bValid);
    // The nested error record stays at its default on success, with result false. Whether the push
    // is usable is told by bValid, not by this field.
    EXPECT_FALSE(a.stErrInfo.result);
    EXPECT_EQ(a.strClientId, "C1001");
    EXPECT_EQ(a.strAccount, "ACC-01");
    // This local array hides the fixture's collector of the same name for the rest of the test;
    // produce still works with the member.
    const double got[] = {a.dBodTradeLimit, a.dBodCashBalance, a.dTradeLimit, a.dCashBalance, a.dWithdrawBalance,
                          a.dRequiredMargin, a.dMaintenanceMargin, a.dPNL, a.dUnrealizedPNL, a.dMarginCall,
                          a.dMarginableValue, a.dMarketValue, a.dCharges, a.dEquity, a.dCreditLimit,
                          a.dExchangeRate, a.dDepositCashAmt, a.dWithdrawCashAmt, a.dHoldFundAmt};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(got[i], v[i]) << i;
    EXPECT_EQ(a.strCurrency, "USD");

    // 300200: one entry per account, the later element wins; 300211: by account, then currency.
    corvu::duv::queryCacheAccountInfoResponse reply;
    *reply.add_accounts() = account("A", "HKD", 1);
    *reply.add_accounts() = account("A", "USD", 2);
    *reply.add_accounts() = account("B", "HKD", 3);
    *reply.add_accounts() = account("", "", 4);
    out = produce(DuvMsgId::MSG_ID_QUERY_ACCOUNT_INFO, 8, 'Y', reply.SerializeAsString());
    ASSERT_EQ(out.size(), 1);
    const auto infos = recordOf<STPushAccountInfos>(out[0]);
    EXPECT_TRUE(infos.bValid);
    // Keys come out sorted, so the empty account is first although it was added last. An element
    // without an account is kept under the empty key, not dropped.
    EXPECT_EQ(infos.mapAccountInfo.keys(), QStringList({"", "A", "B"}));
    // A came with 1 in HKD and then 2 in USD. This map has no room for the currency, so the later
    // element replaced the earlier one.
    EXPECT_EQ(infos.mapAccountInfo["A"].dCashBalance, 2);
    out = produce(DuvMsgId::MSG_ID_QUERY_CCY_ACCOUNT_INFO, 9, 'Y', reply.SerializeAsString());
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].msgType, 300211u);
    const auto ccy = recordOf<STPushCCYAccountInfos>(out[0]);
    EXPECT_TRUE(ccy.bValid);
    // The same four elements give three accounts, the empty one included, and A holds both of its
    // currencies side by side.
    EXPECT_EQ(ccy.mapCCYAccountInfo.size(), 3);
    EXPECT_EQ(ccy.mapCCYAccountInfo["A"].mapCCYInfo.keys(), QStringList({"HKD", "USD"}));
    EXPECT_EQ(ccy.mapCCYAccountInfo["A"].mapCCYInfo["USD"].dCashBalance, 2);
    EXPECT_EQ(ccy.mapCCYAccountInfo["B"].mapCCYInfo.size(), 1);

    // The sum alone: valid and empty.
    corvu::duv::queryCacheAccountInfoResponse sumOnly;
    *sumOnly.mutable_account_sum() = account("SUM", "HKD", 9);
    out = produce(DuvMsgId::MSG_ID_QUERY_ACCOUNT_INFO, 10, 'Y', sumOnly.SerializeAsString());
    EXPECT_TRUE(recordOf<STPushAccountInfos>(out[0]).bValid);
    EXPECT_TRUE(recordOf<STPushAccountInfos>(out[0]).mapAccountInfo.isEmpty());

    // Failures still answer, empty and not valid; the gateway's text is only logged.
    struct Failure
    {
        uint32_t cmd;
        char result;
        std::string body;
    } failures[] = {
        {300200, 'Y', sandbox::kUndecodableBody}, {300211, 'N', sandbox::errResponseBody(3001, "busy")}, {300211, 'N', ""},
        {490000, 'Y', sandbox::kUndecodableBody}, {490002, 'N', sandbox::errResponseBody(3002, "busy")},
    };
    for (const auto& f : failures) {
        out = produce(f.cmd, 11, f.result, f.body);
        ASSERT_EQ(out.size(), 1) << f.cmd;
        EXPECT_EQ(out[0].msgType, f.cmd);
        // The record type follows the command even on failure. Reading the outcome as another type
        // would give a default record and prove nothing.
        if (f.cmd == 300200)
            EXPECT_FALSE(recordOf<STPushAccountInfos>(out[0]).bValid);
        else if (f.cmd == 300211)
            EXPECT_FALSE(recordOf<STPushCCYAccountInfos>(out[0]).bValid);
        else
            EXPECT_FALSE(recordOf<STPushAccountInfo>(out[0]).bValid);
    }
    // One line from each undecodable body: 300200 for this one, 490000 for the next.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] UnpkgQueryAccountInfo err")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] UnpkgPushAccountInfo err")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] DUV deal requst:11 opt abnormal errcode:3001\uFF0Cerrmsg:busy")), 1);
    // One line per element: A appears twice in the currency reply, B and the empty account have
    // lines of their own.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] UnpkgQueryCCYAccountInfo:clientId: \"C1001\" account: \"A\"")), 2);
}

// The figures come in the order quantity, short quantity, today's buy and sell value, today's buy
// and sell quantity. These are what the filter of the query reply looks at.
corvu::duv::PositionInfoResponse position(const std::string& acc, const std::string& symbol, double qty,
                                          double shortQty, double buyValue, double sellValue, double buyQty,
                                          double sellQty)
{
    corvu::duv::PositionInfoResponse m;
    m.set_clientid("C1001");
    m.set_account(acc);
    m.set_symbol(symbol);
    m.set_quantity(qty);
    m.set_shortquantity(shortQty);
    m.set_todaybuyvalue(buyValue);
    m.set_todaysellvalue(sellValue);
    m.set_todaybuyqty(buyQty);
    m.set_todaysellqty(sellQty);
    m.set_currency("HKD");
    m.set_exchangerate(1);
    return m;
}

TEST_F(ParseFixture, PositionRepliesAndPushes)
{
    // An element is left out when it nets to nothing and nothing happened today: FLAT has 5 - 5 =
    // 0 and zeros elsewhere. TRADED nets to 0 as well, but the quantity of 1 bought today keeps
    // it, and VALUE stays because of 100 - 0.
    corvu::duv::queryCacheAccountPositionResponse reply;
    *reply.add_positions() = position("A", "FLAT", 5, 5, 0, 0, 0, 0);        // dropped
    *reply.add_positions() = position("A", "TRADED", 5, 5, 0, 0, 1, 0);      // kept: bought today
    *reply.add_positions() = position("A", "VALUE", 0, 0, 100, 0, 0, 0);     // kept: the value difference
    *reply.add_positions() = position("A", "LONG", 2, 0, 0, 0, 0, 0);        // kept
    *reply.add_positions() = position("A", "LONG", 7, 0, 0, 0, 0, 0);        // replaces the one before
    *reply.add_positions() = position("B", "", 1, 0, 0, 0, 0, 0);            // empty symbol key
    auto out = produce(DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION, 3, 'Y', reply.SerializeAsString());
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].signal, "QueryAccountPosition");
    const auto p = recordOf<STPushAccountPositions>(out[0]);
    EXPECT_TRUE(p.bValid);
    EXPECT_EQ(p.mapAccountPosition.keys(), QStringList({"A", "B"}));
    EXPECT_EQ(p.mapAccountPosition["A"].keys(), QStringList({"LONG", "TRADED", "VALUE"}));
    // LONG came with 2 and then with 7. Within one account the symbol is the key, so the later
    // element takes the place of the earlier one and the quantities are not added up.
    EXPECT_EQ(p.mapAccountPosition["A"]["LONG"].dQuantity, 7);
    EXPECT_EQ(p.mapAccountPosition["A"]["LONG"].nCreateTime, 0);
    EXPECT_TRUE(p.mapAccountPosition["B"].contains(""));
    // Six elements came in and five are logged: the dropped one has no line, while the replaced
    // LONG has one although it is no longer in the map.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] UnpkgQueryAccountPosition:")), 5);

    corvu::duv::queryCacheAccountPositionResponse allFlat;
    *allFlat.add_positions() = position("A", "FLAT", 0, 0, 0, 0, 0, 0);
    out = produce(DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION, 4, 'Y', allFlat.SerializeAsString());
    // When the filter removes everything the reply is still valid. Empty and valid means no
    // positions; a failed query would have bValid false.
    EXPECT_TRUE(recordOf<STPushAccountPositions>(out[0]).bValid);
    EXPECT_TRUE(recordOf<STPushAccountPositions>(out[0]).mapAccountPosition.isEmpty());

    // A push is never filtered.
    out = produce(DuvMsgId::MSG_ID_PUSH_POSITION_INFO, 0, 'Y', position("A", "FLAT", 0, 0, 0, 0, 0, 0).SerializeAsString());
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].msgType, 490001u);
    const auto pushed = recordOf<STPushAccountPosition>(out[0]);
    EXPECT_TRUE(pushed.bValid);
    EXPECT_EQ(pushed.strSymbol, "FLAT");
    EXPECT_EQ(pushed.strCurrency, "HKD");
    EXPECT_EQ(pushed.dExchangeRate, 1);

    // Beginning of day: every element, in order, duplicates kept, none marked valid.
    corvu::duv::queryBodAccountPositionResponse bod;
    // Two equal elements on purpose: this reply ends in a list, not in a map keyed by symbol, so
    // both must survive.
    for (int i = 0; i < 2; ++i) {
        auto* m = bod.add_positions();
        m->set_account("A");
        m->set_symbol("HSIH6");
        m->set_longquantity(3);
        m->set_shortquantity(1);
        m->set_avgprice(20000);
        m->set_lastprice(20100);
        m->set_amount(60300);
        m->set_cvalue(60000);
        m->set_shortamount(20100);
        m->set_exchange("HKFE");
    }
    out = produce(DuvMsgId::MSG_ID_QUERY_BOD_POSITION, 5, 'Y', bod.SerializeAsString());
    const auto items = recordOf<STPositionItems>(out[0]);
    EXPECT_TRUE(items.bValid);
    ASSERT_EQ(items.listPositionItem.size(), 2);
    for (const auto& it : items.listPositionItem) {
        // The flag of the single item is not set by this reply. Readers have to go by the flag of
        // the list, which is true above.
        EXPECT_FALSE(it.bValid);
        EXPECT_EQ(it.strSymbol, "HSIH6");
        EXPECT_EQ(it.dLongQuantity, 3);
        EXPECT_EQ(it.dShortQuantity, 1);
        EXPECT_EQ(it.dAvgPrice, 20000);
        EXPECT_EQ(it.dLastPrice, 20100);
        EXPECT_EQ(it.dAmount, 60300);
        EXPECT_EQ(it.dCValue, 60000);
        EXPECT_EQ(it.dShortAmount, 20100);
    }
    // On a decoding failure the list's own flag is false and the list is empty, but an outcome is
    // still sent.
    out = produce(DuvMsgId::MSG_ID_QUERY_BOD_POSITION, 6, 'Y', sandbox::kUndecodableBody);
    EXPECT_FALSE(recordOf<STPositionItems>(out[0]).bValid);
    EXPECT_TRUE(recordOf<STPositionItems>(out[0]).listPositionItem.isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] UnpkgQueryBodPosition err")), 1);
}

// A template because today's and the history reply have different item types with the same
// setters. The account is made from the order number, so a test can tell which item the reply's
// account came from. The error code, free text and runner are set for both types, which lets the
// test show that the history decoder leaves them out.
template <class Item>
void setOrder(Item* m, const std::string& orderNo, const std::string& exchange, const std::string& status,
              int instruction, const std::string& created)
{
    m->set_account("ACC-" + orderNo);
    m->set_orderno(orderNo);
    m->set_symbol("HSIH6");
    m->set_type(corvu::duv::ORDER_TYPE_SELL);
    m->set_quantity(2);
    m->set_price(20100);
    m->set_status(status);
    m->set_avgprice(20090);
    m->set_datetimecreated(created);
    m->set_datetimemodified(created);
    m->set_instruction(instruction);
    m->set_instruction1(1);
    m->set_instruction2(2);
    m->set_exchange(exchange);
    m->set_expirydate("2026-06-30");
    m->set_systemref("SYS");
    m->set_filled(1);
    m->set_errcode(77);
    m->set_freetext("text");
    m->set_runner("R1");
    m->set_clientref(orderNo + "_SLO");
}

TEST_F(ParseFixture, OrderRepliesTodayAndHistory)
{
    // In the history reply an order is left out when its status reads as 5 and this bit is set in
    // its instruction. Either one alone keeps it, and today's reply does not apply the rule.
    constexpr int kBit = 0x4000000;
    // The same rows in both replies; the rows straddle a month end.
    struct Row
    {
        // Expected today are CXB, CX, BIT, CXT, LOW and SPC, in the history CX, BIT, LOW and SPC.
        // MAN is dropped from both, while "manu" and "MANU " with a blank stay, because the
        // exchange is compared exactly.
        const char* orderNo;
        const char* exchange;
        const char* status;
        int instruction;
        const char* created;
        bool inToday;
        bool inHistory;
    } rows[] = {
        {"MAN", "MANU", "2", 0, "2026-02-28 10:00:00", false, false},
        {"CXB", "HKFE", "5", kBit, "2026-02-28 23:59:59", true, false},  // cancelled with the bit
        {"CX", "HKFE", "5", 0, "2026-03-01 00:00:00", true, true},       // cancelled without it
        {"BIT", "HKFE", "4", kBit, "2026-03-01 00:00:01", true, true},   // the bit alone
        {"CXT", "HKFE", " 5xyz", kBit, "2026-03-02 09:00:00", true, false},  // reads as 5
        {"LOW", "manu", "1", 0, "2026-03-02 09:00:01", true, true},
        {"SPC", "MANU ", "1", 0, "2026-03-02 09:00:02", true, true},
    };
    corvu::duv::queryOrderResponse today;
    corvu::duv::queryAccountOrderHisResponse his;
    for (const auto& r : rows) {
        setOrder(today.add_orders(), r.orderNo, r.exchange, r.status, r.instruction, r.created);
        // The history reply calls its repeated field positions, though its items are orders.
        setOrder(his.add_positions(), r.orderNo, r.exchange, r.status, r.instruction, r.created);
    }
    for (bool history : {false, true}) {
        const uint32_t cmd = history ? 300203u : 300206u;
        const auto out = produce(cmd, 4242, 'Y', history ? his.SerializeAsString() : today.SerializeAsString());
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out[0].signal, "QueryOrderOrItem");
        EXPECT_EQ(out[0].msgType, cmd);
        const auto items = recordOf<STOrderItems>(out[0]);
        EXPECT_TRUE(items.success);
        // The id of the request comes back in the record, so the receiver can match the reply to
        // its query.
        EXPECT_EQ(items.requestId, 4242);
        QStringList kept;
        for (const auto& it : items.orderItems)
            kept << it.orderNo;
        // The expected list is built in row order and compared as a whole, so a changed order, a
        // lost item and an extra one all fail.
        QStringList want;
        for (const auto& r : rows) {
            if (history ? r.inHistory : r.inToday)
                want << r.orderNo;
        }
        EXPECT_EQ(kept, want) << history;
        // The account is the first kept item's, not the first item's.
        EXPECT_EQ(items.account, "ACC-" + want.first());
        // The first kept item is CXB today and CX in the history. Both have status 5 and exchange
        // HKFE, so one set of checks fits both rounds.
        const STOrderItem& it = items.orderItems.first();
        EXPECT_EQ(it.symbol, "HSIH6");
        EXPECT_EQ(it.exchange, "HKFE");
        EXPECT_EQ(it.orderType, 1);
        EXPECT_EQ(it.quantity, 2);
        EXPECT_EQ(it.price, 20100);
        EXPECT_EQ(it.status, 5);
        EXPECT_EQ(it.filled, 1);
        EXPECT_EQ(it.avgPrice, 20090);
        EXPECT_EQ(it.instruction1, 1);
        EXPECT_EQ(it.instruction2, 2);
        EXPECT_EQ(it.expiryDate, "2026-06-30");
        // Taken from the "_SLO" that setOrder appends to the reference.
        EXPECT_EQ(it.orderFlag, 3);
        EXPECT_EQ(it.shortSell, 0);
        EXPECT_TRUE(it.reservedText.isEmpty());
        // The history reply's error code, free text and runner are not taken over.
        EXPECT_EQ(it.errCode, history ? 0 : 77);
        EXPECT_EQ(it.freetext, history ? "" : "text");
        EXPECT_EQ(it.runner, history ? "" : "R1");
    }
}

TEST_F(ParseFixture, OrderReplyFlagsInstructionsAndFailures)
{
    corvu::duv::queryOrderResponse reply;
    // Flags follow the rule of the pushes: "5_7_SLO" leaves "7_SLO" after the first underscore,
    // which is not SLO, so the flag is -1.
    struct Row
    {
        std::string clientref;
        std::string algocommand;
        int flag;
        int type;
    } rows[] = {
        {"57_SLO", "", 3, -1},
        {"57_SLOX", "{\"Type\":\"OCO\",\"StopGain\":1}  ", -1, 6},
        {"5_7_SLO", "", -1, -1},
        {"57", "{bad", -1, -1},  // kept, without an instruction
        {"", "{\"Type\":\"TSTP\",\"StopPrice\":3,\"TrailAmount\":1}", -1, 9},
    };
    for (const auto& r : rows) {
        auto* m = reply.add_orders();
        // All rows share one order number. The reply is kept as a list, so the five stay separate
        // and can be compared by index.
        setOrder(m, "O", "HKFE", "2", 0, "2026-03-20 09:30:00");
        m->set_clientref(r.clientref);
        m->set_algocommand(r.algocommand);
    }
    auto out = produce(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER, 1, 'Y', reply.SerializeAsString());
    auto items = recordOf<STOrderItems>(out[0]);
    ASSERT_EQ(items.orderItems.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items.orderItems[i].orderFlag, rows[i].flag) << i;
        EXPECT_EQ(items.orderItems[i].algoInstruction.type, rows[i].type) << i;
    }
    EXPECT_EQ(items.orderItems[1].algocommand, "{\"Type\":\"OCO\",\"StopGain\":1}");
    // Read before the second reply is decoded, which meets "{bad" again and logs it once more.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] String2AlgoCmd error:{bad")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] String2AlgoCmd error:")), 1);
    // Not the last kept item: the handler says nothing.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] UnpkgQueryOrderItem err")), 0);

    // The last kept order's instruction is unreadable: delivered, with the handler's line.
    reply.mutable_orders()->RemoveLast();
    // Without the last row "{bad" becomes the final order. The decoder's return value follows the
    // last kept item, so the handler now writes its line, whereas the same bad text in the middle
    // went without one.
    out = produce(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER, 2, 'Y', reply.SerializeAsString());
    items = recordOf<STOrderItems>(out[0]);
    // That line is no failure of the reply: success stays true and all four orders are delivered,
    // the last one without an instruction.
    EXPECT_TRUE(items.success);
    EXPECT_EQ(items.orderItems.size(), 4);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] UnpkgQueryOrderItem err")), 1);

    struct Failure
    {
        const char* name;
        char result;
        std::string body;
        // An empty body with a success header counts as an empty result and is true; the other
        // three rows are failures. All four end in an empty list, so this flag is the one thing
        // that tells "no orders" from "not answered".
        bool success;
    } failures[] = {
        {"empty success", 'Y', "", true},
        {"undecodable", 'Y', sandbox::kUndecodableBody, false},
        {"refused without body", 'N', "", false},
        {"refused", 'N', sandbox::errResponseBody(4001, "no history"), false},
    };
    for (uint32_t cmd : {300203u, 300204u, 300205u, 300206u}) {
        for (const auto& f : failures) {
            out = produce(cmd, 99, f.result, f.body);
            ASSERT_EQ(out.size(), 1) << f.name;
            EXPECT_EQ(out[0].signal, "QueryOrderOrItem");
            // 300203 and 300206 answer with orders, 300204 and 300205 with trades, and each keeps
            // its record type on failure too.
            const bool orders = cmd == 300203u || cmd == 300206u;
            if (orders) {
                const auto r = recordOf<STOrderItems>(out[0]);
                EXPECT_EQ(r.success, f.success) << cmd << f.name;
                EXPECT_EQ(r.requestId, 99);
                EXPECT_TRUE(r.orderItems.isEmpty());
                EXPECT_TRUE(r.account.isEmpty());
            } else {
                const auto r = recordOf<STTransItems>(out[0]);
                EXPECT_EQ(r.success, f.success) << cmd << f.name;
                EXPECT_EQ(r.requestId, 99);
                EXPECT_TRUE(r.transItems.isEmpty());
            }
        }
    }
    // No order-error signal for a refused query; the refusal is logged.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] DUV deal requst:99 opt abnormal errcode:4001\uFF0Cerrmsg:no history")), 4);
    // Four commands with one refusal without a body each. The empty successes are not counted, or
    // this would be 8.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] STMsgPkg msg_id:99 pkgbuf is empty")), 4);
    // One undecodable body per command. The decoder of today's orders is not in the list, because
    // its line was already written once by the unreadable last order above.
    for (const char* name : {"UnpkgQueryHisOrderItem", "UnpkgQueryHisTransItem", "UnpkgQueryTodayTransItem"})
        EXPECT_EQ(log.count(QStringLiteral("[CDuvParseMsg] %1 err").arg(QLatin1String(name))), 1) << name;
}

// Serves both trade reply types, like setOrder. The trade number goes into the account, the order
// number and the exchange number, so a value taken from the wrong item shows at once.
template <class Item>
void setTrade(Item* m, const std::string& tradeNo, const std::string& exchange, const std::string& status)
{
    m->set_transeq(7);
    m->set_exchno("EX-" + tradeNo);
    m->set_tranno(tradeNo);
    m->set_symbol("HSIH6");
    m->set_quantity(2);
    m->set_tranprice(20100);
    m->set_status(status);
    m->set_datetimetran("093005");
    m->set_datetimecreated("2026-03-20 09:30:05");
    m->set_ordertype(1);
    m->set_account("ACC-" + tradeNo);
    m->set_userno("C1001");
    m->set_amount(40200);
    m->set_origin(1);
    m->set_hedge(2);
    m->set_tradetype(3);
    m->set_shortsell(4);
    m->set_brokerid("B-1");
    m->set_accruedinterest(0.5);
    m->set_settlementdate("2026-03-22");
    m->set_executionid("E-1");
    m->set_systemref("S-1");
    m->set_orderno("ORD-" + tradeNo);
    m->set_exchange(exchange);
    m->set_fee(3);
}

TEST_F(ParseFixture, TradeRepliesTodayAndHistory)
{
    corvu::duv::queryTransResponse today;
    corvu::duv::queryAccountTransHisResponse his;
    // M is dropped from both replies for its exchange. C has status 5 and is missing from the
    // history alone; unlike for orders, no instruction bit is needed for that. The status "x" has
    // no digits and reads as 0.
    const struct
    {
        const char* tradeNo;
        const char* exchange;
        const char* status;
    } rows[] = {{"M", "MANU", "4"}, {"C", "HKFE", "5"}, {"F", "HKFE", "4"}, {"X", "HKFE", "x"}};
    for (const auto& r : rows) {
        setTrade(today.add_positions(), r.tradeNo, r.exchange, r.status);
        setTrade(his.add_positions(), r.tradeNo, r.exchange, r.status);
    }
    auto out = produce(DuvMsgId::MSG_ID_QUERY_TODAY_TRANS, 5, 'Y', today.SerializeAsString());
    const auto t = recordOf<STTransItems>(out[0]);
    EXPECT_TRUE(t.success);
    ASSERT_EQ(t.transItems.size(), 3);  // a cancelled trade is kept today
    // The account of the first kept trade: M came first but was dropped. In the history C is gone
    // too, so the account there is ACC-F.
    EXPECT_EQ(t.account, "ACC-C");
    EXPECT_EQ(t.transItems[0].status, 5);
    EXPECT_EQ(t.transItems[2].status, 0);
    // Index 1 is trade F, because the kept trades are C, F and X.
    const STTransItem& f = t.transItems[1];
    EXPECT_EQ(f.orderNo, "ORD-F");
    EXPECT_EQ(f.transeq, 7);
    EXPECT_EQ(f.exchno, "EX-F");
    EXPECT_EQ(f.tradeNo, "F");
    EXPECT_EQ(f.symbol, "HSIH6");
    EXPECT_EQ(f.orderType, 1);
    EXPECT_EQ(f.quantity, 2);
    EXPECT_EQ(f.price, 20100);
    EXPECT_EQ(f.datetimeCreated, "2026-03-20 09:30:05");
    EXPECT_EQ(f.datetimeTran, "093005");
    EXPECT_EQ(f.userNo, "C1001");
    EXPECT_EQ(f.amount, 40200);
    EXPECT_EQ(f.origin, 1);
    EXPECT_EQ(f.hedge, 2);
    EXPECT_EQ(f.tradeType, 3);
    EXPECT_EQ(f.shortSell, 4);
    EXPECT_EQ(f.brokerId, "B-1");
    EXPECT_EQ(f.accruedInterest, 0.5);
    EXPECT_EQ(f.settlementDate, "2026-03-22");
    EXPECT_EQ(f.executionId, "E-1");
    EXPECT_EQ(f.systemRef, "S-1");
    EXPECT_EQ(f.exchange, "HKFE");

    out = produce(DuvMsgId::MSG_ID_QUERY_HIS_TRANS, 6, 'Y', his.SerializeAsString());
    const auto h = recordOf<STTransItems>(out[0]);
    ASSERT_EQ(h.transItems.size(), 2);  // the cancelled trade is left out of the history
    EXPECT_EQ(h.account, "ACC-F");
    EXPECT_EQ(h.transItems[0].tradeNo, "F");
    EXPECT_EQ(h.transItems[0].orderNo, "ORD-F");
    EXPECT_TRUE(h.transItems[0].exchange.isEmpty());  // read only for the "MANU" test
    EXPECT_EQ(h.requestId, 6);
}

TEST(OrderDecodeLogLevel, LargeRepliesBuildItemTextsOnlyForDebug)
{
    corvu::duv::queryOrderResponse reply;
    for (int i = 0; i < 50; ++i)
        setOrder(reply.add_orders(), "O" + std::to_string(i), "HKFE", "2", 0, "2026-03-20 09:30:00");
    // The decoder is called directly, without a parse worker. The capture is made before that
    // call, and its level is what decides whether the decoder writes its line for each item.
    LogCapture log(3);  // Info
    STOrderItems items;
    ASSERT_TRUE(CDuvPkg::UnpkgQueryOrderItem(reply.SerializeAsString(), items));
    // All 50 orders are decoded at this level too, so the level changes the log and not the
    // result.
    EXPECT_EQ(items.orderItems.size(), 50);
    EXPECT_EQ(log.count(QStringLiteral("UnpkgQueryOrderItem")), 0);
}

TEST(OrderDecodeLogLevel, DebugWritesOneLinePerItem)
{
    corvu::duv::queryOrderResponse reply;
    for (int i = 0; i < 50; ++i)
        setOrder(reply.add_orders(), "O" + std::to_string(i), "HKFE", "2", 0, "2026-03-20 09:30:00");
    // One level above the Info of the test before. The same 50 orders now give 50 lines, and the
    // searched text stops at "ACC-O", which the accounts ACC-O0 to ACC-O49 share.
    LogCapture log(4);
    STOrderItems items;
    ASSERT_TRUE(CDuvPkg::UnpkgQueryOrderItem(reply.SerializeAsString(), items));
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] UnpkgQueryOrderItem:account: \"ACC-O")), 50);
}

} // namespace
