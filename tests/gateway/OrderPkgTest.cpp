// The order road's request bodies built from their records: every field that
// goes out, the instruction words, the client reference, what stays off the
// wire, the request ids and the packers' log lines.
#include <QDate>
#include <gtest/gtest.h>

#include <functional>

#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "GatewayTestSupport.h"
#include "duv_msg.pb.h"

namespace {

// Packs order, query and history records with CDuvPkg and checks three results of each call: the
// header as hostHead reads it, the protobuf body and the log text caught by LogCapture. Bodies are
// either parsed back field by field or compared byte for byte with a message built by hand.
// Request ids come from one counter shared by all packers, so a test first draws an id with
// nextRequestId() and expects the later ones relative to it. The last test looks at the records
// alone: their defaults, their types in a QVariant, and moving.
constexpr uint32_t kAlgoBit = 0x08000000;
// The expected log texts below repeat this JSON by hand in escaped form, so a change here has to
// be made there as well.
const char kAlgoJson[] = R"({"Type":"SLO","StopPrice":20100.5})";

// A filled add record for the field-by-field test. It leaves instruction1 and orderflag to the
// caller, since those two select the cases, and operFlag and principaltype at the record's
// defaults, which the body must then carry.
STAddOrderRequest addOrder()
{
    STAddOrderRequest r;
    r.account = QStringLiteral("ACC-01");
    r.clientId = QStringLiteral("C1001");
    r.symbol = QStringLiteral("HSIH6");
    r.orderType = 1;
    r.quantity = 3;
    r.openClose = 4;
    r.price = 20150.5;
    r.shortSell = 3;
    // 0x100000 | 0x80 is 0x100080, or 1048704 in decimal: the body check uses the first form and
    // the log line the second.
    r.instruction = 0x100000 | 0x80;
    r.instruction2 = 0x200;
    r.exchange = QStringLiteral("HKFE");
    // Set so that a leak would show: the body's reference must come from the request id instead.
    r.clientRef = QStringLiteral("never-sent");
    r.runner = QStringLiteral("C1001");
    r.expirydate = QStringLiteral("2026-06-30");
    r.algocommand = QString::fromLatin1(kAlgoJson);
    r.groupid = QStringLiteral("G-7");
    return r;
}

TEST(OrderPkgAddOrder, FieldsInstructionWordsAndClientReference)
{
    LogCapture log;
    struct Case
    {
        const char* name;
        // The bit kAlgoBit in this word decides whether the algo text is sent, and orderflag 3
        // together with that bit adds the suffix. Flag 3 without the bit (first row) adds nothing;
        // the bit with flag -1 (third row) sends the text but no suffix. The last row gives
        // 0x88000000, which is beyond a signed 32-bit integer, so a narrowing on the way would be
        // noticed.
        uint32_t instruction1;
        int orderflag;
        bool algoSent;
        // Follows the decimal request id in the client reference: with id 12 and "_SLO" the order
        // goes out as "12_SLO".
        const char* suffix;
    } cases[] = {
        {"plain order with an instruction text and flag 3", 0x1000000, 3, false, ""},
        {"algorithmic order, flag 3", kAlgoBit | 0x1000000, 3, true, "_SLO"},
        {"algorithmic order, default flag", kAlgoBit, -1, true, ""},
        {"bit 31 set travels whole", 0x80000000u | kAlgoBit, 3, true, "_SLO"},
    };
    for (const auto& c : cases) {
        // A fresh record and packet for each row, so nothing set by one case can reach the next.
        STAddOrderRequest req = addOrder();
        req.instruction1 = c.instruction1;
        req.orderflag = c.orderflag;
        STMsgPkg pkg;
        uint32_t id = 0;
        // A failed assert ends the whole test, rows still to come included, because the checks
        // below need a packed body.
        ASSERT_TRUE(CDuvPkg::PkgAddOrder(req, &pkg, &id)) << c.name;
        ASSERT_NE(id, 0u);
        EXPECT_EQ(hostHead(pkg).cmd, 300001u) << c.name;
        EXPECT_EQ(hostHead(pkg).requestId, id) << c.name;

        corvu::duv::AddOrderRequest m;
        ASSERT_TRUE(m.ParseFromString(pkg.pkgbuf)) << c.name;
        EXPECT_EQ(m.account(), "ACC-01");
        EXPECT_EQ(m.clientid(), "C1001");
        EXPECT_EQ(m.symbol(), "HSIH6");
        // The record holds plain numbers and the message holds enums: 1 must arrive as a sell and,
        // below, openClose 4 as a close of today's position.
        EXPECT_EQ(m.ordertype(), corvu::duv::ORDER_TYPE_SELL);
        EXPECT_EQ(m.quantity(), 3.0);
        EXPECT_EQ(m.openclose(), corvu::duv::OPENCLOSE_CLOSE_TODAY);
        EXPECT_EQ(m.limitprice(), 20150.5);
        EXPECT_EQ(m.shortsell(), 3u);
        EXPECT_EQ(m.instruction(), 0x100080u);
        EXPECT_EQ(m.instruction1(), c.instruction1) << c.name;
        EXPECT_EQ(m.instruction2(), 0x200u);
        EXPECT_EQ(m.exchange(), "HKFE");
        // The request id in decimal is the order's reference; the record's own is never sent.
        EXPECT_EQ(m.clientref(), std::to_string(id) + c.suffix) << c.name;
        EXPECT_EQ(m.runner(), "C1001");
        // addOrder() sets neither this nor the principal type; "I" and 11 are the defaults of
        // STAddOrderRequest.
        EXPECT_EQ(m.operatorflag(), "I");
        EXPECT_EQ(m.principaltype(), 11);
        // The record carries the text in all four rows, so an empty field here means the packer
        // held it back. An absent protobuf string reads as empty.
        EXPECT_EQ(m.algocommand(), c.algoSent ? kAlgoJson : "") << c.name;
        EXPECT_EQ(m.expirydate(), "2026-06-30");
        // clientRefOf must build the same text from the record and the id as the packer sends,
        // suffix included, so that a caller can work out an order's reference after packing.
        EXPECT_EQ(CDuvPkg::clientRefOf(req, id).toStdString(), m.clientref());
    }
    // The Info line shows every field, the reference as sent and the record's
    // instruction text also when it was not sent.
    EXPECT_EQ(log.count(QStringLiteral(
                  "algocommand:{\"Type\":\"SLO\",\"StopPrice\":20100.5},cmd:300001,groupid:G-7 orderflag=3")),
              3);
    // Matches the first row alone: its instruction1 0x1000000 is 16777216, while the second row
    // adds kAlgoBit to it and logs another number.
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] AddOrderMsg: account:ACC-01 clientId:C1001 symbol:HSIH6 orderType:1 "
                                       "quantity:3 openClose:4 price:20150.5 shortSell:3 instruction:1048704 "
                                       "instruction1:16777216 instruction2:512 exchange:HKFE clientRef:")),
              1);
}

TEST(OrderPkgAddOrder, ValuesHoldingPlaceholdersAreLoggedAsTheyAre)
{
    LogCapture log;
    STAddOrderRequest req;
    req.account = QStringLiteral("A%2B");  // a value is never substituted again
    // QString::arg would read this as marker 13, and "%2B" above as marker 2 followed by a B, if
    // the line were filled one value after another.
    req.symbol = QStringLiteral("%13");
    STMsgPkg pkg;
    uint32_t id = 0;
    ASSERT_TRUE(CDuvPkg::PkgAddOrder(req, &pkg, &id));
    EXPECT_EQ(log.count(QStringLiteral("AddOrderMsg: account:A%2B clientId: symbol:%13 orderType:0 quantity:0")), 1);
    // Defaults stay off the wire: only the reference, the operator flag and the principal type are set.
    corvu::duv::AddOrderRequest expected;
    expected.set_account("A%2B");
    expected.set_symbol("%13");
    expected.set_clientref(std::to_string(id));
    expected.set_operatorflag("I");
    expected.set_principaltype(11);
    // Comparing bytes also catches a field sent without need, which reading the known fields one
    // by one could miss.
    EXPECT_EQ(pkg.pkgbuf, expected.SerializeAsString());
}

// Pairs each request record with a message holding the fields it should send, then runs all pairs
// through one loop. Records with a clientRef of "never" prove that it stays off the wire, since
// one extra field would change the bytes.
TEST(OrderPkgOtherActions, BodiesCarryExactlyTheirFields)
{
    LogCapture log;
    // Both are captured by reference in the table's lambdas and overwritten by each call, so a row
    // has to be checked before the next one is packed.
    STMsgPkg pkg;
    uint32_t id = 0;

    STChangeOrderRequest change;
    change.runner = "R1";
    change.clientId = "C1001";
    change.orderNo = "ORD-9";
    change.price = 101.25;
    change.quantity = 5;
    change.clientRef = "never";
    // Held by both change records, but sent and logged only for the one whose orderKind is "Algo";
    // the plain change logs an empty algocmd.
    change.algocommand = kAlgoJson;
    change.expirydate = "2026-07-01";
    // Copied once the other fields are set, so the two changes differ in orderKind alone.
    STChangeOrderRequest changeAlgo = change;
    changeAlgo.orderKind = "Algo";
    corvu::duv::ChangeOrderRequest changeMsg;
    changeMsg.set_clientid("C1001");
    changeMsg.set_orderno("ORD-9");
    changeMsg.set_limitprice(101.25);
    changeMsg.set_quantity(5);
    changeMsg.set_runner("R1");
    changeMsg.set_operatorflag("I");
    changeMsg.set_expirydate("2026-07-01");
    corvu::duv::ChangeOrderRequest changeAlgoMsg = changeMsg;
    changeAlgoMsg.set_algocommand(kAlgoJson);

    // Filled by position: runner, client, order number, flag, reference. The activation records
    // below start with the order number and have the runner third; as all are texts, the compiler
    // would not notice a swap.
    STCancelOrderRequest cancel{"R1", "C1001", "ORD-9", "I", "never"};
    corvu::duv::CancelOrderRequest cancelMsg;
    cancelMsg.set_clientid("C1001");
    cancelMsg.set_orderno("ORD-9");
    cancelMsg.set_runner("R1");
    cancelMsg.set_operatorflag("I");

    STBulkCancelRequest bulk;
    bulk.account = "ACC-01";
    bulk.clientId = "C1001";
    bulk.symbol = "HSIH6";
    bulk.runner = "R1";
    bulk.orderType = 2;
    corvu::duv::BulkCancelRequest bulkMsg;
    bulkMsg.set_symbol("HSIH6");
    bulkMsg.set_account("ACC-01");
    bulkMsg.set_clientid("C1001");
    bulkMsg.set_ordertype(corvu::duv::ORDER_TYPE_BOTH);
    // The exchange and the principal type are not set on the record above; they are the defaults
    // of STBulkCancelRequest and still have to be sent.
    bulkMsg.set_exchange("HKFE");
    bulkMsg.set_principaltype(11);
    bulkMsg.set_runner("R1");
    bulkMsg.set_operatorflag("I");

    STActiveOrderRequest active{"ORD-9", "C1001", "R1", "I", "never"};
    corvu::duv::ActiveOrderRequest activeMsg;
    activeMsg.set_orderno("ORD-9");
    activeMsg.set_clientid("C1001");
    activeMsg.set_runner("R1");
    activeMsg.set_operatorflag("I");
    STInActiveOrderRequest inactive{"ORD-9", "C1001", "R1", "I", "never"};
    corvu::duv::InactiveOrderRequest inactiveMsg;
    inactiveMsg.set_orderno("ORD-9");
    inactiveMsg.set_clientid("C1001");
    inactiveMsg.set_runner("R1");
    inactiveMsg.set_operatorflag("I");

    STQuoteRequest quote{"HSIH6", "HKFE", 2, 5};
    corvu::duv::QuoteRequest quoteMsg;
    quoteMsg.set_symbol("HSIH6");
    quoteMsg.set_ordertype(2);
    quoteMsg.set_quantity(5.0);
    quoteMsg.set_exchange("HKFE");

    struct Case
    {
        const char* name;
        uint32_t cmd;
        // Wrapping the call lets packers with different record types share one loop. It runs in
        // the loop, not when the table is built, so ids are drawn in row order.
        std::function<bool()> pack;
        std::string expected;  // the body of a message holding just these fields
        QString logLine;       // %1: the request id
    } cases[] = {
        {"change", 300002, [&] { return CDuvPkg::PkgChangeOrder(change, &pkg, &id); }, changeMsg.SerializeAsString(),
         QStringLiteral("[CDuvPkg] ChangeOrderMsg: runner:R1 clientId:C1001 orderNo:ORD-9 operFlag:I price:101.25 "
                        "quantity:5 clientRef:%1,cmd:300002,algocmd:\n")},
        {"change of an algorithmic order", 300002, [&] { return CDuvPkg::PkgChangeOrder(changeAlgo, &pkg, &id); },
         changeAlgoMsg.SerializeAsString(),
         QStringLiteral("clientRef:%1,cmd:300002,algocmd:{\"Type\":\"SLO\",\"StopPrice\":20100.5}")},
        {"cancel", 300003, [&] { return CDuvPkg::PkgCancelOrder(cancel, &pkg, &id); }, cancelMsg.SerializeAsString(),
         QStringLiteral("[CDuvPkg] CancelOrderMsg: runner:R1 clientId:C1001 orderNo:ORD-9 operFlag:I clientRef:%1,cmd:300003")},
        {"bulk cancel", 300006, [&] { return CDuvPkg::PkgBulkCancelOrder(bulk, &pkg, &id); }, bulkMsg.SerializeAsString(),
         QStringLiteral("[CDuvPkg] BulkCancelOrderMsg: account:ACC-01 runner:R1 clientId:C1001 symbol:HSIH6 operFlag:I "
                        "orderType:2 exchange:HKFE clientRef:%1 principaltype:11,cmd:300006")},
        {"activate", 300007, [&] { return CDuvPkg::PkgActiveOrder(active, &pkg, &id); }, activeMsg.SerializeAsString(),
         QStringLiteral("[CDuvPkg] ActiveOrderMsg: runner:R1 clientId:C1001 orderNo:ORD-9 operFlag:I clientRef:%1, cmd:300007")},
        {"deactivate", 300008, [&] { return CDuvPkg::PkgInActiveOrder(inactive, &pkg, &id); },
         inactiveMsg.SerializeAsString(),
         QStringLiteral("[CDuvPkg] InActiveOrderMsg: runner:R1 clientId:C1001 orderNo:ORD-9 operFlag:I clientRef:%1,cmd:300008")},
        {"quote request", 300010, [&] { return CDuvPkg::PkgQuoteRequest(quote, &pkg, &id); }, quoteMsg.SerializeAsString(),
         QStringLiteral("[CDuvPkg] QuoteRequest: symbol:HSIH6 quantity:5 ordertype:2 cmdId:%1")},
    };
    // Draws an id as the starting point: if it is 10, the seven rows take 11 to 17.
    uint32_t previous = CDuvPkg::nextRequestId();
    for (const auto& c : cases) {
        ASSERT_TRUE(c.pack()) << c.name;
        // Consecutive requests take consecutive ids; no client reference goes out.
        EXPECT_EQ(id, previous + 1) << c.name;
        // Taken from the id just seen, so one wrong step fails its own row and not all that
        // follow.
        previous = id;
        EXPECT_EQ(hostHead(pkg).cmd, c.cmd) << c.name;
        EXPECT_EQ(hostHead(pkg).requestId, id) << c.name;
        EXPECT_EQ(pkg.pkgbuf, c.expected) << c.name;
        // The marker %1 becomes the id of this row, which no other row shares, so exactly one
        // match is expected. The plain change's pattern ends in a line break right after
        // "algocmd:", which proves that nothing was logged there.
        EXPECT_EQ(log.count(c.logLine.arg(id)), 1) << c.name << " " << c.logLine.arg(id).toStdString();
    }
}

TEST(OrderPkgQueries, BodiesAndRequestIds)
{
    LogCapture log;
    STMsgPkg pkg;
    uint32_t id = 0;
    // The six queries that follow must take before + 1 to before + 6, one id each and in this
    // order.
    const uint32_t before = CDuvPkg::nextRequestId();

    ASSERT_TRUE(CDuvPkg::PkgQueryAccountInfo("C1001", &pkg, &id, false));
    EXPECT_EQ(hostHead(pkg).cmd, 300200u);
    EXPECT_EQ(id, before + 1);
    // The last argument picks the command, 300200 for false and 300211 for true.
    ASSERT_TRUE(CDuvPkg::PkgQueryAccountInfo("C1001", &pkg, &id, true));
    EXPECT_EQ(hostHead(pkg).cmd, 300211u);
    corvu::duv::queryAccountInfoRequest accounts;
    accounts.set_clientid("C1001");
    EXPECT_EQ(pkg.pkgbuf, accounts.SerializeAsString());  // the same body for both

    corvu::duv::queryAccountPositionRequest positions;
    positions.set_account("ACC-01");
    positions.set_clientid("C1001");
    ASSERT_TRUE(CDuvPkg::PkgQueryAccountPosition("ACC-01", "C1001", &pkg, &id));
    EXPECT_EQ(hostHead(pkg).cmd, 300201u);
    EXPECT_EQ(pkg.pkgbuf, positions.SerializeAsString());
    ASSERT_TRUE(CDuvPkg::CreateQueryBodPositionPkg("ACC-01", "C1001", &pkg, &id));
    EXPECT_EQ(hostHead(pkg).cmd, 300202u);
    EXPECT_EQ(pkg.pkgbuf, positions.SerializeAsString());  // same fields, numbers and types

    corvu::duv::queryOrderRequest orders;
    orders.set_account("ACC-01");
    orders.set_clientid("C1001");
    ASSERT_TRUE(CDuvPkg::PkgQueryOrderItem("ACC-01", "C1001", &pkg, &id));
    EXPECT_EQ(hostHead(pkg).cmd, 300206u);
    EXPECT_EQ(pkg.pkgbuf, orders.SerializeAsString());
    ASSERT_TRUE(CDuvPkg::PkgQueryTodayTransItem("ACC-01", "C1001", &pkg, &id));
    EXPECT_EQ(hostHead(pkg).cmd, 300205u);
    EXPECT_EQ(pkg.pkgbuf, orders.SerializeAsString());  // no session id on the wire
    EXPECT_EQ(id, before + 6);

    // A history page goes out under the caller's id and draws none.
    const QString begin = CDuvPkg::hisBeginTime(QDate(2024, 2, 26));
    const QString end = CDuvPkg::hisEndTime(QDate(2024, 2, 29));
    // The id is passed by value here, unlike the pointer of the other queries, so several pages
    // can share one id chosen by the caller.
    ASSERT_TRUE(CDuvPkg::PkgQueryHisOrderItem("ACC-01", "C1001", begin, end, 0, 0, &pkg, 777));
    EXPECT_EQ(hostHead(pkg).cmd, 300203u);
    EXPECT_EQ(hostHead(pkg).requestId, 777u);
    corvu::duv::queryAccountOrderHisRequest his;
    ASSERT_TRUE(his.ParseFromString(pkg.pkgbuf));
    EXPECT_EQ(his.begintime(), "2024-02-26 00:00:00");
    // The end is exclusive: 29 February 2024 as the last day gives midnight of 1 March.
    EXPECT_EQ(his.endtime(), "2024-03-01 00:00:00");
    // A protobuf tag is the field number times 8 plus the wire type, so field 5 as a varint starts
    // with 0x28. That byte is the character '(', which occurs in none of the texts sent here.
    EXPECT_EQ(pkg.pkgbuf.find('\x28'), std::string::npos);  // beginIndex and counts 0: fields 5 and 6 absent
    ASSERT_TRUE(CDuvPkg::PkgQueryHisTransItem("ACC-01", "C1001", begin, end, 40, 20, &pkg, 778));
    EXPECT_EQ(hostHead(pkg).cmd, 300204u);
    corvu::duv::queryAccountTransHisRequest hisTrans;
    ASSERT_TRUE(hisTrans.ParseFromString(pkg.pkgbuf));
    EXPECT_EQ(hisTrans.beginindex(), 40);
    EXPECT_EQ(hisTrans.counts(), 20);
    // Directly after before + 6, so the two history pages left the counter alone.
    EXPECT_EQ(CDuvPkg::nextRequestId(), before + 7);

    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] QueryAccountInfo:cmd,300211, clientId:C1001")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] QueryAccountPositionMsg:cmd:300201, account:ACC-01,  clientId:C1001")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] QueryBodPositionMsg: account:ACC-01  clientId:C1001, cmd:300202")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] QueryOrderMsg: account:ACC-01 clientId:C1001, cmd:300206")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] QueryTodayTransMsg: account:ACC-01 clientId:C1001, cmd:300205")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg] QueryHisOrderMsg: account:ACC-01 clientId:C1001 beginTime:2024-02-26 "
                                       "00:00:00 endTime:2024-03-01 00:00:00 beginIndex:0 count:0,cmd:300203")),
              1);
    EXPECT_EQ(log.count(QStringLiteral("beginIndex:40 count:20, cmd:300204")), 1);
}

TEST(OrderPkgQueries, HistoryPeriodEndsAtMidnightAfterTheLastDay)
{
    struct Case
    {
        // The first day feeds hisBeginTime and the last day hisEndTime. The rows cross the end of
        // a month, of a year and of February with and without a leap day; a null date must give an
        // empty text, not a made-up day.
        QDate first, last;
        const char* begin;
        const char* end;
    } cases[] = {
        {QDate(2020, 3, 1), QDate(2020, 3, 3), "2020-03-01 00:00:00", "2020-03-04 00:00:00"},
        {QDate(2026, 1, 31), QDate(2026, 1, 31), "2026-01-31 00:00:00", "2026-02-01 00:00:00"},
        {QDate(2023, 2, 1), QDate(2023, 2, 28), "2023-02-01 00:00:00", "2023-03-01 00:00:00"},
        {QDate(2024, 2, 1), QDate(2024, 2, 28), "2024-02-01 00:00:00", "2024-02-29 00:00:00"},  // leap year
        {QDate(2025, 12, 1), QDate(2025, 12, 31), "2025-12-01 00:00:00", "2026-01-01 00:00:00"},
        {QDate(), QDate(), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDuvPkg::hisBeginTime(c.first), QLatin1String(c.begin));
        EXPECT_EQ(CDuvPkg::hisEndTime(c.last), QLatin1String(c.end));
    }
}

TEST(OrderPkgRequests, NoPacketNoIdAndNothingLogged)
{
    LogCapture log;
    uint32_t id = 0;
    const uint32_t before = CDuvPkg::nextRequestId();
    // Without a packet to fill, a packer must return false before it draws an id or logs. An add,
    // a cancel, a query and a history page stand for the different kinds of call.
    EXPECT_FALSE(CDuvPkg::PkgAddOrder(STAddOrderRequest{}, nullptr, &id));
    EXPECT_FALSE(CDuvPkg::PkgCancelOrder(STCancelOrderRequest{}, nullptr, &id));
    EXPECT_FALSE(CDuvPkg::PkgQueryAccountInfo("C", nullptr, &id, true));
    EXPECT_FALSE(CDuvPkg::PkgQueryHisOrderItem("A", "C", "", "", 0, 0, nullptr, 5));
    EXPECT_EQ(id, 0u);
    // The next draw follows the first directly, so the four refused calls used up no id.
    EXPECT_EQ(CDuvPkg::nextRequestId(), before + 1);
    EXPECT_EQ(log.count(QStringLiteral("[CDuvPkg]")), 0);
}

TEST(OrderRecords, DefaultsAndDistinctTypes)
{
    // A const object without an initialiser compiles only if the type initialises all its members
    // or has its own constructor, so a new plain member without a default would be stopped here.
    const STAddOrderRequest add;
    EXPECT_EQ(add.operFlag, "I");
    EXPECT_EQ(add.principaltype, 11);
    EXPECT_EQ(add.orderflag, -1);
    EXPECT_EQ(add.orderInstruction.type, -1);
    EXPECT_EQ(add.instruction1, 0u);
    const STBulkCancelRequest bulk;
    EXPECT_EQ(bulk.exchange, "HKFE");
    EXPECT_EQ(bulk.principaltype, 11);
    const STOrderInfo info;
    EXPECT_EQ(info.orderflag, -1);
    EXPECT_EQ(info.orderInstruction.type, -1);
    EXPECT_EQ(info.status, 0);
    const STOrderItem item;
    EXPECT_EQ(item.orderFlag, -1);
    EXPECT_EQ(item.algoInstruction.type, -1);
    const OrderConfirmInfo confirm;
    EXPECT_EQ(confirm.kindCode, -1);
    EXPECT_EQ(confirm.priceMode, -1);

    // Activation and deactivation with the same texts are different requests.
    const QVariant v = QVariant::fromValue(STActiveOrderRequest{"O1", "C", "R", "I", ""});
    EXPECT_TRUE(v.canConvert<STActiveOrderRequest>());
    // Both records hold the same five texts, so only their types tell the requests apart once they
    // travel in a QVariant.
    EXPECT_FALSE(v.canConvert<STInActiveOrderRequest>());

    // A moved instruction leaves its texts empty.
    STOrderInstruction a;
    a.group = "G1";
    STOrderInstruction b;
    // The target already exists, so this exercises move assignment and not move construction.
    b = std::move(a);
    EXPECT_EQ(b.group, "G1");
    EXPECT_TRUE(a.group.empty());  // NOLINT(bugprone-use-after-move)

    // A list of combination legs walks as a sequence of two.
    QList<ComboOrderConfirmInfo> legs(2);
    // Naming the second leg alone lets the check below prove that the order of the legs is kept.
    legs[1].symbol = "HHIH6";
    const QVariant combo = QVariant::fromValue(legs);
    // Asserted first because value() would otherwise return an empty list, and the index below
    // needs two entries.
    ASSERT_TRUE(combo.canConvert<QVariantList>());
    const QVariantList walked = combo.value<QVariantList>();
    ASSERT_EQ(walked.size(), 2);
    EXPECT_EQ(walked[1].value<ComboOrderConfirmInfo>().symbol, "HHIH6");
}

} // namespace
