// The sandbox gateway's book as the terminal reads it over the real link:
// fills netted per account and symbol, P/L from the sandbox's market, orders
// held working and filled in parts, a bracket whose attached order alone is
// refused, the request lines and the standard-input commands that drive it.
#include <QString>
#include <QTextStream>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "BookCommands.h"
#include "OrderFixture.h"

namespace {

using namespace ordertest;

constexpr char kOtherAccount[] = "ACC-02";

struct SandboxBook : OrderFixture
{
    // Sends an order of the account and waits for the position push its
    // fill brings (the sandbox fills at once).
    void fillAt(const char* account, const char* symbol, int side, double qty, double price)
    {
        const int before = got->of(DuvMsgId::MSG_ID_PUSH_POSITION_INFO).size();
        STAddOrderRequest r = order(symbol, side, qty, price);
        r.account = account;
        sendOrder(&CDuvSendSession::inAddOrderSlot, r);
        ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_POSITION_INFO, before + 1));
    }
    // The last position push of an account and symbol, as the terminal decoded it.
    STPushAccountPosition lastPush(const QString& account, const QString& symbol) const
    {
        STPushAccountPosition last;
        for (const auto& o : got->of(DuvMsgId::MSG_ID_PUSH_POSITION_INFO)) {
            const auto p = recordOf<STPushAccountPosition>(o);
            if (p.strAccount == account && p.strSymbol == symbol)
                last = p;
        }
        return last;
    }
    // The live positions of an account as the query reply brings them.
    STPushAccountPositions queried(const char* account)
    {
        const int before = got->of(DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION).size();
        emit send->inQueryAccountPositionSignal(account, kClient);
        EXPECT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION, before + 1));
        return recordOf<STPushAccountPositions>(got->of(DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION).last());
    }
    // The terminal's start-of-day quantity of a row (the position table's reading).
    static double startOfDay(const STPushAccountPosition& p)
    {
        return (p.dQuantity - p.dShortQuantity) - (p.dTodayBuyQty - p.dTodaySellQty);
    }
};

// Each case trades its own symbol from flat; without a market price the last
// fill marks the position.
TEST_F(SandboxBook, FillsNetPerAccountAndSymbolIntoTheRowTheTerminalReads)
{
    struct Fill
    {
        int side;
        double qty;
        double price;
    };
    const struct
    {
        const char* symbol;
        std::vector<Fill> fills;
        double net, avg, bought, sold, pnl, unrealized;
    } cases[] = {
        {"LONGSOLD", {{0, 5, 100}, {1, 2, 110}}, 3, 100, 5, 2, 50, 30},
        {"REVERSED", {{0, 5, 100}, {1, 6, 90}}, -1, 90, 5, 6, -50, 0},
        {"COVERED", {{1, 4, 200}, {0, 1, 190}}, -3, 200, 1, 4, 40, 30},
        {"ADDED", {{0, 2, 100}, {0, 2, 110}}, 4, 105, 4, 0, 20, 20},
        {"CLOSED", {{0, 3, 100}, {1, 3, 104}}, 0, 0, 3, 3, 12, 0},
        {"REOPENED", {{1, 2, 50}, {0, 2, 40}, {0, 1, 45}}, 1, 45, 3, 2, 20, 0},
    };
    connectAndLogIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        for (const Fill& f : c.fills)
            fillAt(kAccount, c.symbol, f.side, f.qty, f.price);
        const STPushAccountPosition p = lastPush(kAccount, c.symbol);
        EXPECT_DOUBLE_EQ(p.dQuantity, c.net);
        EXPECT_DOUBLE_EQ(p.dAvgPrice, c.avg);
        EXPECT_DOUBLE_EQ(p.dTodayBuyQty, c.bought);
        EXPECT_DOUBLE_EQ(p.dTodaySellQty, c.sold);
        EXPECT_DOUBLE_EQ(p.dPNL, c.pnl);
        EXPECT_DOUBLE_EQ(p.dUnrealizedPNL, c.unrealized);
        EXPECT_DOUBLE_EQ(startOfDay(p), 0) << "nothing was held at the start of the day";
    }

    // The same symbol in another account is a row of its own; the query
    // reply carries what the pushes did.
    fillAt(kOtherAccount, "LONGSOLD", 1, 1, 120);
    EXPECT_DOUBLE_EQ(lastPush(kOtherAccount, "LONGSOLD").dQuantity, -1);
    EXPECT_DOUBLE_EQ(lastPush(kAccount, "LONGSOLD").dQuantity, 3);
    const STPushAccountPositions mine = queried(kAccount);
    EXPECT_DOUBLE_EQ(mine.mapAccountPosition[kAccount]["REVERSED"].dQuantity, -1);
    EXPECT_DOUBLE_EQ(mine.mapAccountPosition[kAccount]["LONGSOLD"].dQuantity, 3);
    EXPECT_FALSE(mine.mapAccountPosition.contains(kOtherAccount));

    // A position held from the start of the day keeps it apart from today's net.
    gateway.setPosition({kClient, kAccount, "HELD", "HKD", 4, 300, 0, 0, 0, 0, 0, 0});
    fillAt(kAccount, "HELD", 1, 6, 310);
    const STPushAccountPosition held = lastPush(kAccount, "HELD");
    EXPECT_DOUBLE_EQ(held.dQuantity, -2);
    EXPECT_DOUBLE_EQ(held.dAvgPrice, 310);
    EXPECT_DOUBLE_EQ(startOfDay(held), 4);
    EXPECT_DOUBLE_EQ(held.dPNL, 4 * 10);
}

// P/L is the market's: a long gains and a short loses as the price rises, in
// contract units; a closing fill realizes against the average.
TEST_F(SandboxBook, ProfitAndLossComeFromTheMarket)
{
    connectAndLogIn();
    gateway.setContractMultiplier("HSIZ6", 50);
    gateway.setContractMultiplier("MHIZ6", 10);
    gateway.setMarketPrice("HSIZ6", 20100);
    gateway.setMarketPrice("MHIZ6", 20100);

    fillAt(kAccount, "HSIZ6", 0, 2, 20000);
    STPushAccountPosition longRow = lastPush(kAccount, "HSIZ6");
    EXPECT_DOUBLE_EQ(longRow.dUnrealizedPNL, 2 * 100 * 50);
    EXPECT_DOUBLE_EQ(longRow.dPNL, 2 * 100 * 50);

    fillAt(kAccount, "MHIZ6", 1, 1, 20000);
    const STPushAccountPosition shortRow = lastPush(kAccount, "MHIZ6");
    EXPECT_DOUBLE_EQ(shortRow.dUnrealizedPNL, -1 * 100 * 10);
    EXPECT_DOUBLE_EQ(shortRow.dPNL, -1000);

    // The market falls; half is sold above it: realized at the sale,
    // unrealized at the market.
    gateway.setMarketPrice("HSIZ6", 19900);
    fillAt(kAccount, "HSIZ6", 1, 1, 19950);
    longRow = lastPush(kAccount, "HSIZ6");
    const double realized = 1 * (19950 - 20000) * 50;
    const double unrealized = 1 * (19900 - 20000) * 50;
    EXPECT_DOUBLE_EQ(longRow.dUnrealizedPNL, unrealized);
    EXPECT_DOUBLE_EQ(longRow.dPNL, realized + unrealized);
    // The query reply is priced at the market of now as well.
    gateway.setMarketPrice("HSIZ6", 20000);
    const STPushAccountPosition now = queried(kAccount).mapAccountPosition[kAccount]["HSIZ6"];
    EXPECT_DOUBLE_EQ(now.dUnrealizedPNL, 0);
    EXPECT_DOUBLE_EQ(now.dPNL, realized);
}

// With auto fill off an order works until filled; each part brings the trade,
// the order (partly, then fully filled), the position and the account. Each
// trade, pushed and queried, says whether it completed its order.
TEST_F(SandboxBook, OrdersWorkUntilFilledInParts)
{
    connectAndLogIn();
    gateway.setAutoFill(false);
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 0, 5, 20000));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER));
    const std::string no = gateway.bookOrders().at(0).orderNo;
    EXPECT_EQ(gateway.bookText(), "book order " + no +
                                      " account=ACC-01 symbol=HSIH6 side=0 price=20000 qty=5 filled=0 status=2\n"
                                      "book end\n");

    const int before = got->outcomes.size();
    ASSERT_TRUE(gateway.fillOrder(no, 2));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO));
    QStringList sequence;
    for (int i = before; i < got->outcomes.size(); ++i)
        sequence << QString::number(got->outcomes[i].msgType);
    EXPECT_EQ(sequence, QStringList({"500002", "400000", "490001", "490000"}));
    EXPECT_EQ(recordOf<STTransItem>(got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).last()).quantity, 2);
    EXPECT_EQ(recordOf<STTransItem>(got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).last()).status, 3);
    EXPECT_EQ(orderPushes().last().status, 3);
    EXPECT_EQ(orderPushes().last().filled, 2);
    EXPECT_DOUBLE_EQ(lastPush(kAccount, "HSIH6").dQuantity, 2);

    ASSERT_TRUE(gateway.fillOrder(no, -1));  // the rest
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO, 2));
    EXPECT_EQ(recordOf<STTransItem>(got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).last()).quantity, 3);
    EXPECT_EQ(recordOf<STTransItem>(got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).last()).status, 4);
    EXPECT_EQ(orderPushes().last().status, 4);
    EXPECT_EQ(orderPushes().last().filled, 5);
    EXPECT_DOUBLE_EQ(lastPush(kAccount, "HSIH6").dQuantity, 5);
    EXPECT_EQ(gateway.bookText(),
              "book position account=ACC-01 symbol=HSIH6 net=5 avg=20000 pnl=0 unrealized=0\nbook end\n");
    emit send->inQueryTodayTransItemSignal(kAccount, kClient);
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_QUERY_TODAY_TRANS));
    const auto trades = recordOf<STTransItems>(got->of(DuvMsgId::MSG_ID_QUERY_TODAY_TRANS).first()).transItems;
    ASSERT_EQ(trades.size(), 2);
    EXPECT_EQ(trades[0].status, 3);
    EXPECT_EQ(trades[1].status, 4);

    // A filled order fills no more; no exchange reports an empty trade.
    EXPECT_FALSE(gateway.fillOrder(no, 1));
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 1, 1, 20010));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 4));
    EXPECT_FALSE(gateway.fillOrder(gateway.bookOrders().back().orderNo, 0));
    EXPECT_EQ(got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).size(), 2);
}

// The attached order of the next bracket is refused once its entry is
// booked; an order outside a bracket and the bracket after pass.
TEST_F(SandboxBook, OnlyTheNextBracketsAttachedOrderIsRefused)
{
    connectAndLogIn();
    const auto bracket = [this](const std::string& group) {
        STAddOrderRequest entry = order("HSIH6", 0, 1, 20000);
        entry.instruction1 = 0x8000000;
        entry.algocommand = QString::fromStdString(R"({"Group":")" + group + R"(","Trigger":1,"Type":"BBO"})");
        STAddOrderRequest attached = order("HSIH6", 1, 1, 20100);
        attached.instruction1 = 0x8000000;
        attached.algocommand = QString::fromStdString(
            R"({"Group":")" + group + R"(","StopGain":20100,"StopLoss":19900,"Toler":0,"Trigger":0,"Type":"BBO"})");
        sendOrder(&CDuvSendSession::inAddOrderSlot, entry);
        sendOrder(&CDuvSendSession::inAddOrderSlot, attached);
    };
    gateway.setAutoFill(false);
    gateway.refuseNextAttached(30020, "Attached order refused");
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 0, 1, 19990));
    bracket("{00000000000000000000000000000001}");
    ASSERT_TRUE(waitForCount("DUVErrMsg", 1));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 2));
    const Outcome refused = named("DUVErrMsg").first();
    EXPECT_EQ(refused.msgType, 300001u);
    EXPECT_EQ(recordOf<STOrderInfo>(refused).errcode, 30020);
    EXPECT_EQ(recordOf<STOrderInfo>(refused).freetext, "Attached order refused");
    const auto first = gateway.groupOrders("{00000000000000000000000000000001}");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].side, 0);  // the entry
    EXPECT_EQ(first[0].status, "2");

    bracket("{00000000000000000000000000000002}");
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, 4));
    EXPECT_EQ(gateway.groupOrders("{00000000000000000000000000000002}").size(), 2u);
    EXPECT_EQ(named("DUVErrMsg").size(), 1);
}

// One line per order request the gateway takes, naming the order the book
// gave it or the one it asked for; the login prints none.
TEST_F(SandboxBook, EachRequestTakenPrintsOneLine)
{
    std::mutex mutex;
    std::vector<std::string> lines;
    gateway.setRequestPrinter([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    });
    const auto printed = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    };
    connectAndLogIn();
    gateway.setAutoFill(false);
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 1, 2, 20000.5));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER));
    const std::string no = gateway.bookOrders().at(0).orderNo;
    STChangeOrderRequest change;
    change.runner = change.clientId = kClient;
    change.orderNo = QString::fromStdString(no);
    change.price = 19990;
    change.quantity = 3;
    sendOrder(&CDuvSendSession::inChangeOrderSlot, change);
    sendOrder(&CDuvSendSession::inCancelOrderSlot,
              STCancelOrderRequest{kClient, kClient, QString::fromStdString(no), "I", ""});
    sendOrder(&CDuvSendSession::inCancelOrderSlot, STCancelOrderRequest{kClient, kClient, "NONE", "I", ""});
    gateway.refuseNextAdd(30010, "Insufficient margin");
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HHIH6", 0, 1, 7000));
    ASSERT_TRUE(waitForCount("DUVErrMsg", 2));
    ASSERT_TRUE(waitUntil([&] { return printed().size() >= 5; }));
    EXPECT_EQ(printed(), std::vector<std::string>({
                             "request add account=ACC-01 symbol=HSIH6 side=1 price=20000.5 qty=2 order=" + no,
                             "request change account=ACC-01 symbol=HSIH6 side=1 price=19990 qty=3 order=" + no,
                             "request cancel account=ACC-01 symbol=HSIH6 side=1 price=0 qty=0 order=" + no,
                             "request cancel account=- symbol=- side=0 price=0 qty=0 order=NONE",
                             "request add account=ACC-01 symbol=HHIH6 side=0 price=7000 qty=1 order=-",
                         }));
}

// The standard-input commands of the sandbox program drive the same book.
TEST_F(SandboxBook, StandardInputCommandsDriveTheBook)
{
    QString text;
    QTextStream out(&text);
    const auto run = [&](const char* line) {
        text.clear();
        const bool known = sandbox::runBookCommand(QByteArray(line).split(' '), gateway, out);
        out.flush();
        return known ? text : QStringLiteral("(unknown)");
    };
    connectAndLogIn();
    EXPECT_EQ(run("autofill off"), "sandbox: autofill off\n");
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 0, 4, 20000));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER));
    const std::string no = gateway.bookOrders().at(0).orderNo;
    EXPECT_EQ(run(("fill " + no + " 1").c_str()), QString::fromStdString("sandbox: filled " + no + "\n"));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_POSITION_INFO));
    EXPECT_EQ(run("book"), QString::fromStdString(
                               "book order " + no +
                               " account=ACC-01 symbol=HSIH6 side=0 price=20000 qty=4 filled=1 status=3\n"
                               "book position account=ACC-01 symbol=HSIH6 net=1 avg=20000 pnl=0 unrealized=0\n"
                               "book end\n"));
    EXPECT_EQ(run(("fill " + no).c_str()), QString::fromStdString("sandbox: filled " + no + "\n"));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_POSITION_INFO, 2));
    EXPECT_DOUBLE_EQ(lastPush(kAccount, "HSIH6").dQuantity, 4);
    EXPECT_TRUE(run(("fill " + no).c_str()).startsWith("sandbox: no working order"));

    EXPECT_EQ(run("autofill on"), "sandbox: autofill on\n");
    sendOrder(&CDuvSendSession::inAddOrderSlot, order("HSIH6", 1, 4, 20000));
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_POSITION_INFO, 3));
    EXPECT_DOUBLE_EQ(lastPush(kAccount, "HSIH6").dQuantity, 0);

    EXPECT_EQ(run("refuse-attached 30020 No attached order today"),
              "sandbox: the next attached order is refused with 30020\n");
    // Wrong forms answer their usage and change nothing.
    for (const char* bad : {"autofill maybe", "fill", "fill X 0", "fill X -2", "fill X two", "refuse-attached x y",
                            "refuse-attached 1", "day-orders ACC-01 HHIH6", "day-orders ACC-01 HHIH6 0"})
        EXPECT_TRUE(run(bad).startsWith("sandbox: usage:")) << bad;
    EXPECT_EQ(run("books"), "(unknown)");

    // A day's orders of another session: filled at the market, two buys to
    // a sell, every eighth a buy limit working 5 % below it.
    gateway.setMarketPrice("HHIH6", 7000);
    EXPECT_EQ(run("day-orders ACC-01 HHIH6 16"), "sandbox: 16 orders of ACC-01 on HHIH6, 2 working\n");
    double net = 0;
    for (const sandbox::SandboxPosition& p : gateway.positions())
        if (p.account == kAccount && p.symbol == "HHIH6")
            net = p.quantity;
    EXPECT_DOUBLE_EQ(net, 9 - 5);
    const QString book = run("book");
    EXPECT_EQ(book.count("book order"), 2) << book.toStdString();
    EXPECT_EQ(book.count("symbol=HHIH6 side=0 price=6650 qty=1 filled=0 status=2"), 2) << book.toStdString();
}

} // namespace
