// The order gate (every step of every request type, exact types), the
// order display rows and the one permission rule, the order records'
// defaults, and the two order-entry alerts.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>

#include <cmath>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "LoginDataManager.h"
#include "OrderBridgeSupport.h"
#include "OrderConversion.h"
#include "OrderDataCenter.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderRecords.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityInfo.h"
#include "SessionInfo.h"
#include "UiData.h"

namespace {

// Passes the gate as it stands, which the "add plain" case checks, so a case that spoils one field
// gets the tip for that field alone. operFlag and principaltype are not set here; they keep the
// record's defaults "I" and 11, and changing those defaults would break the passing cases.
STAddOrderRequest validAdd()
{
    STAddOrderRequest r;
    r.account = "C1001-A";
    r.clientId = "C1001";
    r.runner = "C1001";
    r.symbol = "HSIZ6";
    r.exchange = "HKFE";
    r.quantity = 1;
    r.price = 20000;
    return r;
}

// Hands the edit a fresh valid request and returns the result, so no case sees another's changes.
// An edit may also replace the whole record, as the "add account" case does.
STAddOrderRequest add(const std::function<void(STAddOrderRequest&)>& edit)
{
    STAddOrderRequest r = validAdd();
    edit(r);
    return r;
}

// Puts the JSON text on a valid add request together with bit 0x8000000 of instruction1. The gate
// wants both: with bit = false the same JSON is refused with "instruction1 error!". The text is
// read as UTF-8 so that a non-Latin group name arrives intact.
STAddOrderRequest algo(const char* json, bool bit = true)
{
    return add([&](STAddOrderRequest& r) {
        r.algocommand = QString::fromUtf8(json);
        if (bit)
            r.instruction1 = 0x8000000;
    });
}

// The change counterpart of add(): it starts from a request that passes and applies the edit.
// symbol and price are left at their defaults, so a case about a negative price must set both
// itself if it is meant to find a contract.
STChangeOrderRequest change(const std::function<void(STChangeOrderRequest&)>& edit)
{
    STChangeOrderRequest r;
    r.orderNo = "O1";
    r.runner = "C1001";
    r.clientId = "C1001";
    r.quantity = 3;
    edit(r);
    return r;
}

// Serves the cancel, activate and deactivate requests, which share these field names. T appears in
// no parameter, so the caller must name it; that choice is what later decides the in-signal,
// because the texts can be identical.
template <class T>
T threeTexts(const QString& orderNo, const QString& runner, const QString& flag)
{
    T r;
    r.orderNo = orderNo;
    r.runner = runner;
    r.clientId = "C1001";
    r.operFlag = flag;
    return r;
}

// Leaves account and symbol unset on purpose: the "bulk without account and symbol" case expects
// such a request to pass.
STBulkCancelRequest bulk(const QString& runner, const QString& flag)
{
    STBulkCancelRequest r;
    r.runner = runner;
    r.operFlag = flag;
    return r;
}

// Fills the three fields the gate checks for a quote request; the cases spoil one of them at a
// time.
STQuoteRequest quote(const QString& symbol, const QString& exchange, int quantity)
{
    STQuoteRequest r;
    r.symbol = symbol;
    r.exchange = exchange;
    r.quantity = quantity;
    return r;
}

// One row of a gate table. Either tip is filled and signal is empty, or tip is empty and signal is
// a key of GateFixture::spies. A misspelt key would make the comparison with emitted() fail.
struct GateCase
{
    const char* name;
    // Keeps the concrete request type inside the variant. The gate tells requests apart by that
    // type, so wrapping a different record here changes which checks run.
    QVariant request;
    const char* tip;     // empty: passes
    const char* signal;  // the in-signal of a passing request
};

// Wires the gate to a real order manager and data centre, then listens at both ends: the notifier
// in GateScope collects the tips and the spies collect the centre's in-signals. A request
// therefore shows up as a tip, as a signal, or as neither when its type is unknown. Members are
// destroyed in reverse order, so the spies go before the centre they watch.
struct GateFixture : ::testing::Test
{
    COrderDataCenter centre;  // not started: the in-signals reach only the spies
    CUIOrderDataManage manage;
    // Held by pointer so that it can be built after manage.init() and dropped in TearDown while
    // manage still exists.
    std::unique_ptr<GateScope> gate;
    // Keyed by the short names used in the case tables. QSignalSpy cannot be copied, and QMap
    // copies its values, hence the shared pointers.
    QMap<QString, std::shared_ptr<QSignalSpy>> spies;

    void SetUp() override
    {
        // The manager is tied to the centre before the gate gets to know it, so a request that
        // passes has somewhere to go.
        manage.init(&centre);
        gate = std::make_unique<GateScope>(&manage);
        // One spy for each kind of request, so a request sent on the wrong signal is caught as
        // well as one not sent at all.
        spies["add"] = std::make_shared<QSignalSpy>(&centre, &COrderDataCenter::inAddOrderSignal);
        spies["change"] = std::make_shared<QSignalSpy>(&centre, &COrderDataCenter::inChangeOrderSignal);
        spies["cancel"] = std::make_shared<QSignalSpy>(&centre, &COrderDataCenter::inCancelOrderSignal);
        spies["bulk"] = std::make_shared<QSignalSpy>(&centre, &COrderDataCenter::inBulkCancelOrderSignal);
        spies["active"] = std::make_shared<QSignalSpy>(&centre, &COrderDataCenter::inActiveOrderSignal);
        spies["inactive"] = std::make_shared<QSignalSpy>(&centre, &COrderDataCenter::inInActiveOrderSignal);
        spies["quote"] = std::make_shared<QSignalSpy>(&centre, &COrderDataCenter::inQuoteRequestSignal);
    }
    // Ends the gate's link to manage before the fixture's members are destroyed; the gate is a
    // process-wide instance and outlives this test.
    void TearDown() override { gate.reset(); }
    // The names of the in-signals emitted so far.
    QStringList emitted() const
    {
        // Lists a name once per emission, so a request sent twice gives {"add", "add"} and fails
        // against {"add"}. The order is that of the map's keys, not the order in which the signals
        // came.
        QStringList out;
        for (auto it = spies.constBegin(); it != spies.constEnd(); ++it)
            for (int i = 0; i < it.value()->size(); ++i)
                out << it.key();
        return out;
    }
    // Empties both the spies and the notices. Cases share one fixture, so without this a tip or
    // signal from an earlier case would count for the next one.
    void clear()
    {
        for (auto& spy : spies)
            spy->clear();
        gate->notifier.notices.clear();
    }
    // Each request alone: one exact tip and nothing sent, or no tip and the
    // same QVariant on the matching in-signal.
    void runCases(const QList<GateCase>& cases)
    {
        for (const GateCase& c : cases) {
            SCOPED_TRACE(c.name);
            clear();
            // The gate runs its checks and, when they pass, sends the request within this call, so
            // the spies and notices can be read straight after it.
            const bool passed = COrderMsgAnalysisManage::instance()->checkOrderRequest(c.request, false);
            const QString tip = QString::fromUtf8(c.tip);
            // An empty tip means the request must pass, so the return value and the expected tip
            // must always agree.
            EXPECT_EQ(passed, tip.isEmpty());
            if (tip.isEmpty()) {
                EXPECT_TRUE(gate->notifier.notices.isEmpty());
                // Must stop here on failure, since the next line reads the first emission. An
                // ASSERT leaves runCases at once, so the cases after a failed one are not run.
                ASSERT_EQ(emitted(), QStringList{QString::fromUtf8(c.signal)});
                // First emission, first argument: the signal carries the request as a QVariant.
                // Its type is compared next, not its field values.
                const QVariant sent = spies[c.signal]->at(0).at(0).value<QVariant>();
                EXPECT_EQ(sent.metaType(), c.request.metaType());
            } else {
                // Exactly one notice: a request with several faults must not raise several tips.
                // It is an ASSERT because element 0 is read below.
                ASSERT_EQ(gate->notifier.notices.size(), 1);
                EXPECT_EQ(gate->notifier.notices[0].type, 14);
                EXPECT_EQ(gate->notifier.notices[0].text, tip);
                // A refusal carries just its type and text; the notice's data stays an invalid
                // QVariant.
                EXPECT_FALSE(gate->notifier.notices[0].data.isValid());
                EXPECT_TRUE(emitted().isEmpty());
            }
        }
    }
};

} // namespace

TEST(OrderRecords, DefaultsAndMetaTypeNames)
{
    // The gate cases lean on these defaults: validAdd() sets neither operFlag nor principaltype,
    // and bulk() sets no exchange.
    const STAddOrderRequest add;
    EXPECT_EQ(add.operFlag, "I");
    EXPECT_EQ(add.principaltype, 11);
    EXPECT_EQ(add.orderflag, -1);
    EXPECT_EQ(add.orderInstruction.type, -1);
    const STBulkCancelRequest bulk;
    EXPECT_EQ(bulk.exchange, "HKFE");
    EXPECT_EQ(bulk.principaltype, 11);
    // A default record has kind 0, for which the operability test expects every action to be
    // forbidden. The colours start invalid, so an uncoloured record can be told from a coloured
    // one.
    const UIShowStruct::STOrderData order;
    EXPECT_EQ(order.orderflag, -1);
    EXPECT_EQ(order.kind, 0);
    EXPECT_FALSE(order.directionColor.isValid());
    EXPECT_FALSE(order.statusColor.isValid());

    // The activate and deactivate requests can hold the same texts, so their meta types are what
    // keeps them apart. If one became an alias of the other, the gate could no longer choose the
    // right signal.
    const QVariant active = QVariant::fromValue(STActiveOrderRequest{"O1", "C", "R", "I", ""});
    EXPECT_NE(active.metaType(), QMetaType::fromType<STInActiveOrderRequest>());
    const std::pair<QMetaType, const char*> names[] = {
        {QMetaType::fromType<STAddOrderRequest>(), "STAddOrderRequest"},
        {QMetaType::fromType<STChangeOrderRequest>(), "STChangeOrderRequest"},
        {QMetaType::fromType<STCancelOrderRequest>(), "STCancelOrderRequest"},
        {QMetaType::fromType<STActiveOrderRequest>(), "STActiveOrderRequest"},
        {QMetaType::fromType<STInActiveOrderRequest>(), "STInActiveOrderRequest"},
        {QMetaType::fromType<STBulkCancelRequest>(), "STBulkCancelRequest"},
        {QMetaType::fromType<STQuoteRequest>(), "STQuoteRequest"},
        {QMetaType::fromType<UIShowStruct::STOrderData>(), "UIShowStruct::STOrderData"},
    };
    // STREQ compares the characters; a plain EQ on two char pointers would compare addresses.
    for (const auto& [type, name] : names)
        EXPECT_STREQ(type.name(), name);

    // Copies carry the instruction record's texts; self-assignment keeps them.
    UIShowStruct::STOrderData a;
    a.orderInstruction.group = "G";
    a.orderInstruction.text2 = "T2";
    a.orderInstruction.text3 = "T3";
    UIShowStruct::STOrderData b = a;
    EXPECT_EQ(b.orderInstruction.group, "G");
    EXPECT_EQ(b.orderInstruction.text3, "T3");
    // The reference makes the next line assign b to itself. An assignment that released its own
    // texts before copying them would lose "T2" here.
    UIShowStruct::STOrderData& self = b;
    b = self;
    EXPECT_EQ(b.orderInstruction.text2, "T2");
    // Covers the move constructor, and the lines after it cover move assignment. For many types a
    // moved-from object is merely valid with unknown content; here the group text is held to the
    // stricter rule of being empty.
    STOrderInstruction moved = std::move(a.orderInstruction);
    EXPECT_EQ(moved.group, "G");
    STOrderInstruction target;
    target = std::move(moved);
    EXPECT_TRUE(moved.group.empty());  // NOLINT: the moved-from texts are empty
}

// The rows follow each request type from its first check to its passing form. A few show limits: a
// Toler of 1e-10 counts as not greater than 0, a change with price 0 passes, and a flag such as
// "II" or "i" gets the same "Operatorflag is empty!" tip as an empty one.
TEST_F(GateFixture, EveryStepShowsOneExactTipOrSendsTheMatchingSignal)
{
    const QList<GateCase> cases = {
        {"add account", QVariant::fromValue(add([](auto& r) {
             // Drops everything validAdd() filled in and still expects the account tip alone: the
             // account is checked early, and the gate stops at its first refusal.
             r = STAddOrderRequest();
         })),
         "Account is empty!", ""},
        {"add locked S", QVariant::fromValue(add([](auto& r) {
             // 0x202000 is 0x200000 and 0x2000 together. With both bits set and flag "S" the
             // request passes although symbol, quantity and runner are missing, so those checks
             // are skipped for it. With the default flag "I", as in the next row, it is refused.
             r.instruction = 0x202000;
             r.operFlag = "S";
             r.symbol.clear();
             r.quantity = 0;
             r.runner.clear();
         })),
         "", "add"},
        {"add locked I", QVariant::fromValue(add([](auto& r) { r.instruction = 0x202000; })),
         "Operatorflag is empty!", ""},
        {"add one locked bit", QVariant::fromValue(add([](auto& r) {
             // Just one of the two bits is set, so the request is treated as an ordinary add,
             // where the flag "S" is not accepted. This guards against testing the mask with "any
             // bit" instead of "both bits".
             r.instruction = 0x2000;
             r.operFlag = "S";
         })),
         "Operatorflag is empty!", ""},
        {"add symbol", QVariant::fromValue(add([](auto& r) { r.symbol.clear(); })), "Symbol is empty!", ""},
        {"add quantity", QVariant::fromValue(add([](auto& r) { r.quantity = 0; })), "Quantity is empty!", ""},
        {"add flag II", QVariant::fromValue(add([](auto& r) { r.operFlag = "II"; })), "Operatorflag is empty!", ""},
        {"add flag i", QVariant::fromValue(add([](auto& r) { r.operFlag = "i"; })), "Operatorflag is empty!", ""},
        {"add flag empty", QVariant::fromValue(add([](auto& r) { r.operFlag.clear(); })), "Operatorflag is empty!",
         ""},
        {"add runner", QVariant::fromValue(add([](auto& r) { r.runner.clear(); })), "Runner is empty!", ""},
        {"add exchange", QVariant::fromValue(add([](auto& r) { r.exchange.clear(); })), "Exchange is empty!", ""},
        {"add principal", QVariant::fromValue(add([](auto& r) { r.principaltype = 12; })),
         "Principaltype is empty!", ""},
        {"add plain", QVariant::fromValue(validAdd()), "", "add"},
        {"algo without bit", QVariant::fromValue(algo(R"({"Type":"MO"})", false)), "instruction1 error!", ""},
        {"algo not json", QVariant::fromValue(algo("Type=SO")), "AlgoCmd error!", ""},
        {"algo array", QVariant::fromValue(algo("[1,2]")), "AlgoCmd error!", ""},
        {"SO without toler", QVariant::fromValue(algo(R"({"Type":"SO","StopPrice":10})")),
         "TolerPrice must be greater than 0!", ""},
        {"TSO toler 1e-10", QVariant::fromValue(algo(R"({"Type":"TSO","Toler":1e-10})")),
         "TolerPrice must be greater than 0!", ""},
        {"SO toler", QVariant::fromValue(algo(R"({"Type":"SO","Toler":0.5})")), "", "add"},
        {"MO", QVariant::fromValue(algo(R"({"Type":"MO"})")), "", "add"},
        // A Chinese group name is valid JSON in UTF-8.
        {"BBO chinese group", QVariant::fromValue(algo("{\"Type\":\"BBO\",\"Group\":\"\xE7\xBB\x84\"}")), "", "add"},
        {"change orderNo", QVariant::fromValue(change([](auto& r) { r.orderNo.clear(); })), "OrderNo is empty!", ""},
        {"change runner", QVariant::fromValue(change([](auto& r) { r.runner.clear(); })), "Runner is empty!", ""},
        {"change flag", QVariant::fromValue(change([](auto& r) { r.operFlag = "II"; })), "Operatorflag is empty!",
         ""},
        {"change quantity", QVariant::fromValue(change([](auto& r) { r.quantity = 0; })), "Quantity invalid!", ""},
        {"change no limit", QVariant::fromValue(change([](auto& r) { r.price = 0; })), "", "change"},
        {"cancel orderNo", QVariant::fromValue(threeTexts<STCancelOrderRequest>("", "R", "I")), "OrderNo is empty!",
         ""},
        {"cancel runner", QVariant::fromValue(threeTexts<STCancelOrderRequest>("O1", "", "I")), "Runner is empty!",
         ""},
        {"cancel flag", QVariant::fromValue(threeTexts<STCancelOrderRequest>("O1", "R", "")),
         "Operatorflag is empty!", ""},
        {"cancel", QVariant::fromValue(threeTexts<STCancelOrderRequest>("O1", "R", "I")), "", "cancel"},
        {"active runner", QVariant::fromValue(threeTexts<STActiveOrderRequest>("O1", "", "I")), "Runner is empty!",
         ""},
        {"active", QVariant::fromValue(threeTexts<STActiveOrderRequest>("O1", "R", "I")), "", "active"},
        {"inactive orderNo", QVariant::fromValue(threeTexts<STInActiveOrderRequest>("", "R", "I")),
         "OrderNo is empty!", ""},
        {"inactive", QVariant::fromValue(threeTexts<STInActiveOrderRequest>("O1", "R", "I")), "", "inactive"},
        {"bulk runner", QVariant::fromValue(bulk("", "I")), "Runner is empty!", ""},
        {"bulk flag", QVariant::fromValue(bulk("R", "S")), "Operatorflag is empty!", ""},
        {"bulk without account and symbol", QVariant::fromValue(bulk("R", "I")), "", "bulk"},
        {"quote symbol", QVariant::fromValue(quote("", "HKFE", 1)), "Symbol is empty", ""},
        {"quote exchange", QVariant::fromValue(quote("HSIZ6", "", 1)), "Exchange is empty", ""},
        {"quote quantity", QVariant::fromValue(quote("HSIZ6", "HKFE", 0)), "Quantity is empty", ""},
        {"quote", QVariant::fromValue(quote("HSIZ6", "HKFE", 2)), "", "quote"},
    };
    runCases(cases);
}

// No order goes out with a price or quantity that is NaN or infinite, nor
// at a negative price unless its contract has two or more legs.
TEST_F(GateFixture, NumbersTheGatewayCannotTakeAreRefused)
{
    // Every ordered comparison with NaN is false, so a check such as "price < 0" lets it through.
    // That is why NaN needs rows of its own beside infinity and the negative numbers.
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // The gate finds the leg count through the security store by the request's symbol. Storing
    // "HSIZ6-H7" with two legs is what lets -35 pass below, while -1 on HSIZ6, which this test
    // does not store, is refused.
    market_quote::SecurityInfo spread;
    spread.symbol = "HSIZ6-H7";
    spread.leg_count = 2;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(spread);
    // Its destructor empties the store however the test ends, so the spread does not leak into
    // later tests. It clears the whole store, not just this one contract.
    struct Clear
    {
        ~Clear() { SecurityBaseInfoManage::instance()->clear(); }
    } clearStore;
    // Builds a valid add on the two-leg contract, so that its price is the one thing that varies.
    auto onSpread = [](double price) {
        return add([price](auto& r) {
            r.symbol = "HSIZ6-H7";
            r.price = price;
        });
    };
    const QList<GateCase> cases = {
        {"add NaN price", QVariant::fromValue(add([&](auto& r) { r.price = nan; })), "Price invalid!", ""},
        {"add infinite price", QVariant::fromValue(add([&](auto& r) { r.price = inf; })), "Price invalid!", ""},
        {"add negative price", QVariant::fromValue(add([](auto& r) { r.price = -1; })), "Price invalid!", ""},
        {"add infinite quantity", QVariant::fromValue(add([&](auto& r) { r.quantity = inf; })),
         "Quantity invalid!", ""},
        {"add NaN quantity", QVariant::fromValue(add([&](auto& r) { r.quantity = nan; })), "Quantity invalid!", ""},
        {"add locked NaN price", QVariant::fromValue(add([&](auto& r) {
             // This form skips the symbol, quantity and runner checks, as the step test shows, but
             // not the number checks: a NaN price still stops it.
             r.instruction = 0x202000;
             r.operFlag = "S";
             r.price = nan;
         })),
         "Price invalid!", ""},
        {"add without limit", QVariant::fromValue(add([](auto& r) { r.price = 0; })), "", "add"},
        {"add spread negative", QVariant::fromValue(onSpread(-35)), "", "add"},
        {"add spread NaN", QVariant::fromValue(onSpread(nan)), "Price invalid!", ""},
        {"change NaN price", QVariant::fromValue(change([&](auto& r) { r.price = nan; })), "Price invalid!", ""},
        {"change negative price", QVariant::fromValue(change([](auto& r) { r.price = -5; })), "Price invalid!", ""},
        {"change infinite quantity", QVariant::fromValue(change([&](auto& r) { r.quantity = inf; })),
         "Quantity invalid!", ""},
        {"change spread negative", QVariant::fromValue(change([](auto& r) {
             // A change needs no symbol to pass, yet the symbol decides whether a negative price
             // is allowed. The same price of -5 without it is refused two rows above.
             r.symbol = "HSIZ6-H7";
             r.price = -5;
         })),
         "", "change"},
    };
    runCases(cases);
}

// Inputs of several requests check them all before sending the first: the
// check-only call refuses with the gate's own tip and never hands a request
// on; the gate then gives the same answer and sends only what passed.
TEST_F(GateFixture, VerifyGivesTheGatesAnswerAndTipWithoutSending)
{
    // Holds add requests rather than variants: each passing row must come out on the "add" signal,
    // which the loop below names directly. Several rows repeat faults from the other tables, so
    // that both calls are compared over the whole chain of checks.
    const struct
    {
        const char* name;
        STAddOrderRequest request;
        const char* tip;  // empty: passes
    } cases[] = {
        {"account", add([](auto& r) { r.account.clear(); }), "Account is empty!"},
        {"NaN quantity", add([](auto& r) { r.quantity = std::nan(""); }), "Quantity invalid!"},
        {"NaN price", add([](auto& r) { r.price = std::nan(""); }), "Price invalid!"},
        {"locked I", add([](auto& r) { r.instruction = 0x202000; }), "Operatorflag is empty!"},
        {"symbol", add([](auto& r) { r.symbol.clear(); }), "Symbol is empty!"},
        {"quantity", add([](auto& r) { r.quantity = 0; }), "Quantity is empty!"},
        {"negative price", add([](auto& r) { r.price = -1; }), "Price invalid!"},
        {"flag", add([](auto& r) { r.operFlag = "II"; }), "Operatorflag is empty!"},
        {"runner", add([](auto& r) { r.runner.clear(); }), "Runner is empty!"},
        {"exchange", add([](auto& r) { r.exchange.clear(); }), "Exchange is empty!"},
        {"principal", add([](auto& r) { r.principaltype = 12; }), "Principaltype is empty!"},
        {"algo without bit", algo(R"({"Type":"MO"})", false), "instruction1 error!"},
        {"algo not json", algo("Type=SO"), "AlgoCmd error!"},
        {"TSO toler 0", algo(R"({"Type":"TSO","Toler":0})"), "TolerPrice must be greater than 0!"},
        {"SO", algo(R"({"Type":"SO","Toler":0.5})"), ""},
    };
    auto* gateway = COrderMsgAnalysisManage::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One constant variant goes to both calls, so any difference between their answers comes
        // from the calls and not from the input.
        const QVariant request = QVariant::fromValue(c.request);
        const bool passes = QString::fromUtf8(c.tip).isEmpty();
        clear();
        // Runs before the real check, so a verify call that sent something would be seen while the
        // spies are still otherwise empty.
        EXPECT_EQ(gateway->verifyOrderRequest(request), passes);
        // Taken by value, because the next clear() empties the notifier's list and the tips are
        // compared after the second call.
        const auto verifyNotices = gate->notifier.notices;
        EXPECT_TRUE(emitted().isEmpty());

        clear();
        EXPECT_EQ(gateway->checkOrderRequest(request), passes);
        const auto checkNotices = gate->notifier.notices;
        // The gate must send exactly once after a verify that passed, and nothing after one that
        // refused. A verify that left something behind would show here as a missing or doubled
        // signal.
        EXPECT_EQ(emitted(), passes ? QStringList{"add"} : QStringList{});

        // The sizes are asserted first because the refused branch below reads element 0 of both
        // lists.
        ASSERT_EQ(verifyNotices.size(), passes ? 0 : 1);
        ASSERT_EQ(checkNotices.size(), verifyNotices.size());
        if (!passes) {
            EXPECT_EQ(verifyNotices[0].type, 14);
            EXPECT_EQ(verifyNotices[0].text, QString::fromUtf8(c.tip));
            EXPECT_EQ(checkNotices[0].type, verifyNotices[0].type);
            EXPECT_EQ(checkNotices[0].text, verifyNotices[0].text);
        }
    }
}

// Unlike a faulty request, a value of an unknown type is refused silently. The text row holds the
// name of a request type, which shows that the name alone does not make a request.
TEST_F(GateFixture, OnlyExactRequestTypesPass)
{
    // A plain text, a number and an order record are no requests: false,
    // no tip, nothing sent.
    for (const QVariant& v : {QVariant(QStringLiteral("STAddOrderRequest")), QVariant(7),
                              QVariant::fromValue(UIShowStruct::STOrderData()), QVariant()}) {
        clear();
        EXPECT_FALSE(COrderMsgAnalysisManage::instance()->checkOrderRequest(v));
        EXPECT_TRUE(gate->notifier.notices.isEmpty());
        EXPECT_TRUE(emitted().isEmpty());
    }
    // Activation and deactivation never cross.
    clear();
    // The sent variant must also still hold the deactivate type: the signal name and the type
    // inside are checked separately, since either could be mixed up on its own.
    ASSERT_TRUE(COrderMsgAnalysisManage::instance()->checkOrderRequest(
        QVariant::fromValue(threeTexts<STInActiveOrderRequest>("O1", "R", "I"))));
    EXPECT_EQ(emitted(), QStringList{"inactive"});
    const QVariant sent = spies["inactive"]->at(0).at(0).value<QVariant>();
    EXPECT_EQ(sent.metaType(), QMetaType::fromType<STInActiveOrderRequest>());
}

// Uses a request that passes every check, so the refusal can come from the missing manager alone.
// The user gets no tip for it; the log line, written exactly once, is the one trace.
TEST(OrderGate, WithoutAnOrderManagerNothingIsSentAndTheFailureIsLogged)
{
    // Created before the request is checked, so that the log line falls within the capture.
    LogCapture log;
    GateScope scope(nullptr);
    EXPECT_FALSE(COrderMsgAnalysisManage::instance()->checkOrderRequest(QVariant::fromValue(validAdd())));
    EXPECT_TRUE(scope.notifier.notices.isEmpty());
    EXPECT_EQ(log.count("[COrderMsgAnalysisManage] No order data manager registered", "ui"), 1);
}

// ---------------------------------------------------------------- rows

TEST(OrderDisplayRows, DirectionStatusColoursAndTimeTexts)
{
    COrderMsgAnalysisManage* m = COrderMsgAnalysisManage::instance();
    // Expected texts and colours for one combination of kind, status, direction and instruction
    // bits. QColor is compared directly for the status, while the direction colour is compared by
    // its "#rrggbb" name.
    struct Case
    {
        int kind, status, direction;
        uint32_t instruction1, instruction2;
        const char* direction_text;
        const char* colour;
        const char* status_text;
        QColor status_colour;
    };
    // The direction colour follows direction alone, while instruction2 changes the text: direction
    // 0 reads "Long" with 0, "Withdraw" with 1 and "Hold" with 5. Status 6 reads "Inactive" unless
    // instruction1 carries 0x8000000 or 0x1000000. A status not in the map, such as 9, gives an
    // empty text but still a colour, and so does kind 0.
    const Case cases[] = {
        {1, 2, 0, 0, 0, "Long", "#e24c65", "Queue", QColor(0, 120, 255)},
        {1, 3, 1, 0, 0, "Short", "#18b894", "Part Fill", QColor(255, 154, 38)},
        {1, 4, 0, 0, 1, "Withdraw", "#e24c65", "Filled", QColor(8, 197, 155)},
        {1, 5, 1, 0, 1, "Deposit", "#18b894", "Canceled", QColor(245, 66, 96)},
        {1, 6, 0, 0, 5, "Hold", "#e24c65", "Inactive", QColor(87, 107, 255)},
        {1, 6, 1, 0x8000000, 5, "Release", "#18b894", "Inative-algo", QColor(87, 107, 255)},
        {1, 6, 0, 0x1000000, 0, "Long", "#e24c65", "Pending Submit", QColor(87, 107, 255)},
        {1, -1, 0, 0, 0, "Long", "#e24c65", "Reject", QColor(245, 66, 96)},
        {1, 7, 0, 0, 0, "Long", "#e24c65", "Approval", QColor(9, 176, 101)},
        {1, 9, 0, 0, 0, "Long", "#e24c65", "", QColor(255, 191, 26)},
        // A trade takes the map's text even with the special bits.
        {2, 6, 0, 0x8000000, 0, "Long", "#e24c65", "Inactive", QColor(87, 107, 255)},
        {0, 2, 0, 0, 0, "Long", "#e24c65", "", QColor(0, 120, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << "/" << c.status << "/" << c.instruction2);
        UIShowStruct::STOrderData o = makeOrder("A", "O1", c.status, c.kind);
        o.direction = c.direction;
        o.instruction1 = c.instruction1;
        o.instruction2 = c.instruction2;
        // A new row for each case, so that a text the conversion fails to write stays empty
        // instead of keeping the previous case's value.
        STOrderDisplayRow row;
        m->orderDataToGridRow(o, row, QString());
        EXPECT_EQ(row.directionText, QString::fromUtf8(c.direction_text));
        EXPECT_EQ(row.directionColor.name(), QString::fromUtf8(c.colour));
        EXPECT_EQ(row.statusText, QString::fromUtf8(c.status_text));
        EXPECT_EQ(row.statusColor, c.status_colour);
        // QColor::name() leaves out the alpha part, so full opacity is checked on its own.
        EXPECT_EQ(row.statusColor.alpha(), 255);
    }

    // The second half looks at the plain fields. updatedTime is left unset, and an invalid time
    // must become an empty text.
    UIShowStruct::STOrderData o = makeOrder("A", "O1");
    o.createdTime = QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7));
    o.runner = "R";
    o.spare1 = "S1";
    o.spare3 = "S3";
    STOrderDisplayRow row;
    // The conversion must leave these two texts to the caller; filling them beforehand shows that
    // it neither overwrites nor clears them.
    row.text19 = "keep19";
    row.text20 = "keep20";
    m->orderDataToGridRow(o, row, QString());
    EXPECT_EQ(row.createdTimeText, "09:05:07");
    EXPECT_EQ(row.updatedTimeText, "");  // invalid time
    EXPECT_EQ(row.quantityText, "2");
    EXPECT_EQ(row.text19, "keep19");
    EXPECT_EQ(row.text20, "keep20");
    EXPECT_EQ(row.spare1, "S1");
    EXPECT_EQ(row.spare3, "S3");
    // Writes into the same row again: with "date" the creation time gains its date, and the
    // earlier "09:05:07" must be fully replaced.
    m->orderDataToGridRow(o, row, QStringLiteral("date"));
    EXPECT_EQ(row.createdTimeText, "2026-03-04 09:05:07");

    // A trade row keeps the price and quantity texts the caller passed.
    STOrderDisplayRow tradeRow;
    tradeRow.priceText = "caller price";
    tradeRow.quantityText = "caller qty";
    // Kind 2 is a trade. For the order above, the quantity text came from the record ("2"); here
    // the caller's texts must survive.
    m->orderDataToGridRow(makeOrder("A", "O1", 4, 2), tradeRow, QString());
    EXPECT_EQ(tradeRow.priceText, "caller price");
    EXPECT_EQ(tradeRow.quantityText, "caller qty");
}

// Three places show what may be done with an order, and all must agree. The rule's own answer is
// checked against the table, then the grid row and the chart record are checked against that
// answer, so a copy of the rule that drifts away in one place fails here.
TEST(OrderOperability, OneRuleForRowsGridRowsAndTheChart)
{
    struct Case
    {
        const char* name;
        int kind, status;
        uint32_t instruction, instruction1;
        int insType, trigger;
        double price, stopGain;
        // modify, cancel, activate, deactivate allowed
        bool m, c, a, d;
    };
    // Read the rows in pairs that differ in one input. "Inactive" may be activated, but the same
    // order with 0x1000000 may not. The OCO order (type 6) may be modified when its price equals
    // stopGain, 2 and 2, but not at 1 and 2. The BBO order (type 3) at the same prices loses
    // modify once trigger is 1. The locked value 0x202000 forbids all four actions, for trades
    // too.
    const Case cases[] = {
        {"filled", 1, 4, 0, 0, -1, 0, 1, 0, false, false, false, false},
        {"pending", 1, 1, 0, 0, -1, 0, 1, 0, false, true, false, false},
        {"rejected", 1, -1, 0, 0, -1, 0, 1, 0, false, false, false, false},
        {"inactive", 1, 6, 0, 0, -1, 0, 1, 0, true, true, true, false},
        {"queued", 1, 2, 0, 0, -1, 0, 1, 0, true, true, false, true},
        {"part filled", 1, 3, 0, 0, -1, 0, 1, 0, true, true, false, true},
        {"inactive pending submit", 1, 6, 0, 0x1000000, -1, 0, 1, 0, true, true, false, false},
        {"queued odd lot", 1, 2, 0x2, 0, -1, 0, 1, 0, true, true, false, false},
        {"inactive AO", 1, 6, 0x200, 0, -1, 0, 1, 0, true, true, false, false},
        {"locked", 1, 2, 0x202000, 0, -1, 0, 1, 0, false, false, false, false},
        {"OCO queued price off", 1, 2, 0, 0x8000000, 6, 0, 1, 2, false, true, false, false},
        {"OCO queued at gain", 1, 2, 0, 0x8000000, 6, 0, 2, 2, true, true, false, false},
        {"BBO attached at gain", 1, 6, 0, 0x8000000, 3, 0, 2, 2, true, true, false, false},
        {"BBO trigger", 1, 2, 0, 0x8000000, 3, 1, 2, 2, false, true, false, false},
        {"MO", 1, 6, 0, 0x8000000, 0, 0, 1, 0, false, true, false, false},
        {"SO inactive", 1, 6, 0, 0x8000000, 1, 0, 1, 0, true, true, false, false},
        {"SO queued", 1, 2, 0, 0x8000000, 1, 0, 1, 0, false, true, false, false},
        // Trades skip the status step.
        {"trade filled", 2, 4, 0, 0, -1, 0, 1, 0, true, true, false, true},
        {"trade locked", 2, 4, 0x202000, 0, -1, 0, 1, 0, false, false, false, false},
        // Any other kind allows nothing (a failed cache look-up).
        {"empty record", 0, 0, 0, 0, -1, 0, 0, 0, false, false, false, false},
        {"kind 3", 3, 2, 0, 0, -1, 0, 1, 0, false, false, false, false},
    };
    // Created once for all cases, as the conversion to a grid row takes its input from the order
    // passed in.
    COrderConversion conversion;
    // A known security: grid rows then ask no process-wide centre.
    market_quote::SecurityInfo known;
    known.symbol = "HSIZ6";
    known.is_product_master_init = known.is_quote_init = true;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(known);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIShowStruct::STOrderData o = makeOrder("A", "O1", c.status, c.kind);
        o.instruction = c.instruction;
        o.instruction1 = c.instruction1;
        o.orderInstruction.type = c.insType;
        o.orderInstruction.trigger = c.trigger;
        o.orderInstruction.stopGain = c.stopGain;
        o.price = c.price;
        const STOrderOperability op = COrderMsgAnalysisManage::instance()->getOrderOperability(o);
        EXPECT_EQ(op.order.orderNo, "O1");
        // The table says what is allowed and the record says what is disabled, hence the negation
        // on this and the next three lines.
        EXPECT_EQ(!op.modifyDisabled, c.m);
        EXPECT_EQ(!op.cancelDisabled, c.c);
        EXPECT_EQ(!op.activeDisabled, c.a);
        EXPECT_EQ(!op.inactiveDisabled, c.d);
        // The grid row carries the same four flags.
        const UIShowStruct::STGridOrderData grid = conversion.toGridOrderData(o);
        EXPECT_EQ(grid.modifyDisabled, op.modifyDisabled);
        EXPECT_EQ(grid.cancelDisabled, op.cancelDisabled);
        EXPECT_EQ(grid.activeDisabled, op.activeDisabled);
        EXPECT_EQ(grid.inactiveDisabled, op.inactiveDisabled);
        // And the chart page's flags (1 forbids).
        const UIShowStruct::STOrderData chart = COrderMsgAnalysisManage::withOperabilityFlags(o);
        EXPECT_EQ(chart.modifyFlag, op.modifyDisabled ? 1 : 0);
        EXPECT_EQ(chart.cancelFlag, op.cancelDisabled ? 1 : 0);
        EXPECT_EQ(chart.activeFlag, op.activeDisabled ? 1 : 0);
        EXPECT_EQ(chart.inactiveFlag, op.inactiveDisabled ? 1 : 0);
    }
    // Texts stay per place: the display row says "Part Fill", the grid row
    // "Partial Filled".
    STOrderDisplayRow row;
    // Status 3 goes through both paths to show that sharing the permission rule does not mean
    // sharing the wording.
    COrderMsgAnalysisManage::instance()->orderDataToGridRow(makeOrder("A", "O1", 3), row, QString());
    EXPECT_EQ(row.statusText, "Part Fill");
    EXPECT_EQ(conversion.toGridOrderData(makeOrder("A", "O1", 3)).statusText, "Partial Filled");
    // The store is process-wide. The loop above uses EXPECT checks only, so a failed case does not
    // keep the test from getting here.
    SecurityBaseInfoManage::instance()->clear();
}

// ---------------------------------------------------------------- alerts

namespace {

// The process-wide store's trade limits for one test, restored after.
struct TradeLimitScope
{
    // Member initialisers run before the constructor's body, so the old limits are copied before
    // the new ones are set. Moving the copy into the body after the call would save the test's own
    // limits.
    STTradeLimit saved = CLoginDataManager::instance()->getTradeLimit();
    explicit TradeLimitScope(const STTradeLimit& limit) { CLoginDataManager::instance()->setTradeLimit(limit); }
    ~TradeLimitScope() { CLoginDataManager::instance()->setTradeLimit(saved); }
};

// Sets just the exchange and the product type, which together pick the rule: in the tables below 2
// stands for a future and 3 for an option.
market_quote::SecurityInfo security(const char* exchange, int prodType)
{
    market_quote::SecurityInfo s;
    s.exchange = QString::fromUtf8(exchange);
    s.prod_type = prodType;
    return s;
}

} // namespace

TEST(OrderAlerts, PriceDeviationByKindOfSecurity)
{
    // The question must match word for word. These are the untranslated English texts, so the test
    // relies on no translator being installed at this point.
    const QString futureText =
        "The price deviates from the set warning value. Are you sure you want to continue placing the order?";
    // The text names the multiple actually used, so an unusable setting that falls back to 3 must
    // also show 3 in the question.
    const auto optionText = [](int n) {
        return QStringLiteral("Order price deviates from the market price by more than %1 times, do you want to "
                              "confirm that it still needs to be sent?")
            .arg(n);
    };
    // warnPrice and optionWarn are texts because the trade limits hold them as texts; that makes
    // it possible to test an unreadable number such as "x".
    struct Case
    {
        const char* name;
        const char* warnPrice;
        const char* optionWarn;
        bool futureCheck, optionCheck;
        QByteArray symbol;
        market_quote::SecurityInfo security;
        double order, market;
        bool iceSkipRight;
        QString expected;  // empty: no question
    };
    // For futures the limit is a percentage: 1% of 20000 is 200, so 20199 is quiet while 20201 and
    // 19799 ask. For HKFE options it is a multiple both ways: with 3 and a market of 100, 301 asks
    // and 299 does not; with 4 the lower bound is 100 / 4 = 25, so 24 asks. A market price of 0
    // gives no basis for comparison and never asks here.
    const QList<Case> cases = {
        {"future within 1%", "1", "3", true, false, "HSIZ6", security("HKFE", 2), 20199, 20000, false, ""},
        {"future beyond 1%", "1", "3", true, false, "HSIZ6", security("HKFE", 2), 20201, 20000, false, futureText},
        {"future below", "1", "3", true, false, "HSIZ6", security("HKFE", 2), 19799, 20000, false, futureText},
        {"future check off", "1", "3", false, true, "HSIZ6", security("HKFE", 2), 30000, 20000, false, ""},
        {"market 0", "1", "3", true, true, "HSIZ6", security("HKFE", 2), 30000, 0, false, ""},
        {"slash symbol", "1", "3", true, false, "HSIZ6/HSIH7", security("HKFE", 2), 30000, 20000, false, ""},
        {"ICE without right", "1", "3", true, false, "B", security("ICE", 2), 30000, 20000, false, futureText},
        {"ICE with right 16", "1", "3", true, false, "B", security("ICE", 2), 30000, 20000, true, ""},
        {"negative warn", "-1", "3", true, false, "HSIZ6", security("HKFE", 2), 20201, 20000, false, futureText},
        {"option 3x above", "1", "3", false, true, "HSI20000C6", security("HKFE", 3), 301, 100, false, optionText(3)},
        {"option 3x inside", "1", "3", false, true, "HSI20000C6", security("HKFE", 3), 299, 100, false, ""},
        {"option below", "1", "4", false, true, "HSI20000C6", security("HKFE", 3), 24, 100, false, optionText(4)},
        {"option N 0 gives 3", "1", "0", false, true, "HSI20000C6", security("HKFE", 3), 301, 100, false,
         optionText(3)},
        {"option N x gives 3", "1", "x", false, true, "HSI20000C6", security("HKFE", 3), 301, 100, false,
         optionText(3)},
        // An HKFE option gets the option rule only.
        {"option future rule off", "1", "3", true, false, "HSI20000C6", security("HKFE", 3), 200, 100, false, ""},
        {"option market 0", "1", "3", false, true, "HSI20000C6", security("HKFE", 3), 5, 0, false, ""},
        {"SEHK option uses futures rule", "1", "3", true, false, "700C", security("SEHK", 3), 200, 100, false,
         futureText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STTradeLimit limit;
        limit.WarnPrice = c.warnPrice;
        limit.OptionWarnPrice = c.optionWarn;
        limit.FutureNeedCheck = c.futureCheck;
        limit.OptionNeedCheck = c.optionCheck;
        // Lives for one pass of the loop, so the stored limits are put back before the next case
        // sets its own.
        TradeLimitScope scope(limit);
        STLoginInfo login;
        login.clientId = "C1001";
        login.result = true;
        // The right to skip the check comes from the session's entitlements, not from the trade
        // limits. Of the two ICE rows, the one with this text is quiet and the other asks, at the
        // same prices.
        login.entitlement = c.iceSkipRight ? "OE.SKIPCHECK.ICE" : "";
        CSessionInfo::instance()->setLoginInfo(login);
        // Starts non-empty so that the check must also clear the text when there is no question; a
        // caller that shows the text would otherwise repeat an old one.
        QString text = "stale";
        EXPECT_EQ(checkPriceDeviation(c.symbol, c.order, c.market, c.security, text), !c.expected.isEmpty());
        EXPECT_EQ(text, c.expected);
        CSessionInfo::instance()->reset();  // rights accumulate: leave none behind
    }
}

// Compares with a small tolerance so that rounding noise in a quantity does not raise a question,
// while a real excess does.
TEST(OrderAlerts, QuantityWarningAboveTheLimitByMoreThanAHair)
{
    const QString question = "The order quantity deviates from the set warning value. Are you sure you want to "
                             "continue placing the order?";
    struct Case
    {
        bool on;
        const char* warnCount;
        double quantity;
        bool asks;
    };
    // With a limit of 100, an excess of 1e-10 is ignored and 1e-8 asks, so the tolerance lies
    // between the two. A double near 100 can hold both differences, so neither row collapses to
    // exactly 100. The limit may have decimals, and an unreadable one counts as 0, so a quantity
    // of 1 already asks.
    const Case cases[] = {
        {true, "100", 100, false},        {true, "100", 100 + 1e-10, false}, {true, "100", 100 + 1e-8, true},
        {true, "100", 101, true},         {false, "100", 101, false},        {true, "100.5", 100.5, false},
        {true, "x", 1, true},  // an unreadable limit is 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.warnCount << " " << c.quantity);
        STTradeLimit limit;
        limit.CountNeedCheck = c.on;
        limit.WarnCount = c.warnCount;
        TradeLimitScope scope(limit);
        // As in the price test, old text must be cleared when nothing is asked.
        QString text = "stale";
        EXPECT_EQ(checkQuantityWarning("HSIZ6", c.quantity, text), c.asks);
        EXPECT_EQ(text, c.asks ? question : QString());
    }
}

TEST(OrderDisplayRows, StatusTextsFollowTheLanguageSwitch)
{
    COrderMsgAnalysisManage* m = COrderMsgAnalysisManage::instance();
    QTranslator chinese;
    // Asserted before anything process-wide is touched: if the translation does not load, the test
    // stops without leaving a half-switched language behind.
    ASSERT_TRUE(chinese.load(QStringLiteral(":/i18n/terminal_zh_CN.qm")));
    QCoreApplication::installTranslator(&chinese);
    // Installing a translator does not change strings that were already built, so the status texts
    // are read after this signal. The translator goes in first so that a lookup made in response
    // to the signal finds the Chinese texts.
    emit UiData::instance()->languageChangedSignal(0);
    EXPECT_EQ(m->statusTexts().value(3), QString::fromUtf8("部分成交"));
    // Status 0 has no text in any language, and the switch must not give it one.
    EXPECT_EQ(m->statusTexts().value(0), "");
    // The tips follow at once (they are translated when shown).
    RecordingNotifier notifier;
    // Set directly instead of through GateScope: the default request already fails at the account,
    // so no order manager is needed for this check.
    m->setNotifier(&notifier);
    EXPECT_FALSE(m->checkOrderRequest(QVariant::fromValue(STAddOrderRequest())));
    EXPECT_EQ(notifier.tips(), QStringList{QString::fromUtf8("账户为空！")});
    // The notifier is a local object and the gate outlives the test, so it must be detached before
    // the end of this scope.
    m->setNotifier(nullptr);
    QCoreApplication::removeTranslator(&chinese);
    // Brings the English status texts back. The instance is shared by the whole test program, and
    // without this signal after the removal, other tests that compare status texts could meet
    // Chinese ones.
    emit UiData::instance()->languageChangedSignal(2);
    EXPECT_EQ(m->statusTexts().value(3), "Part Fill");
}
