// The sandbox gateway under the sandbox program's market rule, as the
// terminal reads it over the real link: a limit order fills when the market
// reaches its price, at the better of the two, and only then; the funds row
// follows each fill and the market in money (the contract multiplier
// applied); trades carry the clock's time.
#include <QDateTime>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>

#include "OrderFixture.h"

namespace {

using namespace ordertest;

constexpr char kSymbol[] = "HSIZ6";

struct SandboxMarketFill : OrderFixture
{
    std::atomic<double> market{20000};

    void useMarket() { fillAtMarket(gateway, kSymbol, market); }
    int trades() const { return got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).size(); }
    STTransItem lastTrade() const
    {
        return recordOf<STTransItem>(got->of(DuvMsgId::MSG_ID_PUSH_TRANS_INFO).last());
    }
    STPushAccountInfo lastFunds() const
    {
        STPushAccountInfo last;
        for (const auto& o : got->of(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO)) {
            const auto a = recordOf<STPushAccountInfo>(o);
            if (a.strAccount == kAccount)
                last = a;
        }
        return last;
    }
    // Sends the order and waits for its first push; its book number. (A
    // push of an earlier fill may still be on its way: the book tells.)
    std::string add(int side, double price, double qty = 1)
    {
        const int before = orderPushes().size();
        const size_t booked = gateway.bookOrders().size();
        sendOrder(&CDuvSendSession::inAddOrderSlot, order(kSymbol, side, qty, price));
        EXPECT_TRUE(waitUntil([&] { return gateway.bookOrders().size() > booked; }));
        EXPECT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ORDER, before + 1));
        return gateway.bookOrders().back().orderNo;
    }
    std::string statusOf(const std::string& no) const
    {
        for (const sandbox::SandboxOrder& o : gateway.bookOrders())
            if (o.orderNo == no)
                return o.status;
        return "?";
    }
};

// Marketable orders fill at once at the market (the better price for them);
// the others work until the market comes to them and then fill at their own
// price or better, one trade each.
TEST_F(SandboxMarketFill, LimitOrdersFillWhenTheMarketReachesThemAtTheBetterPrice)
{
    connectAndLogIn();
    useMarket();
    const struct
    {
        const char* label;
        int side;
        double limit;
        bool atOnce;
        double fillPrice;
    } now[] = {
        {"buy above the market", 0, 20010, true, 20000},
        {"buy at the market", 0, 20000, true, 20000},
        {"sell below the market", 1, 19990, true, 20000},
        {"sell at the market", 1, 20000, true, 20000},
        {"buy below the market", 0, 19990, false, 0},
        {"sell above the market", 1, 20010, false, 0},
    };
    std::string buyBelow;
    std::string sellAbove;
    for (const auto& c : now) {
        SCOPED_TRACE(c.label);
        const int before = trades();
        const std::string no = add(c.side, c.limit);
        if (c.atOnce) {
            ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_TRANS_INFO, before + 1));
            EXPECT_DOUBLE_EQ(lastTrade().price, c.fillPrice);
            EXPECT_EQ(statusOf(no), "4");
        } else {
            EXPECT_EQ(statusOf(no), "2");
            (c.side == 0 ? buyBelow : sellAbove) = no;
        }
    }
    const int before = trades();
    // The market moves without reaching either: both still work.
    market = 19995;
    gateway.matchWorkingOrders();
    market = 20005;
    gateway.matchWorkingOrders();
    EXPECT_EQ(statusOf(buyBelow), "2");
    EXPECT_EQ(statusOf(sellAbove), "2");
    // It falls through the buy: filled at the market, below its limit.
    market = 19985;
    gateway.matchWorkingOrders();
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_TRANS_INFO, before + 1));
    EXPECT_DOUBLE_EQ(lastTrade().price, 19985);
    EXPECT_EQ(statusOf(buyBelow), "4");
    EXPECT_EQ(statusOf(sellAbove), "2");
    // It reaches the sell exactly: filled at its price.
    market = 20010;
    gateway.matchWorkingOrders();
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_TRANS_INFO, before + 2));
    EXPECT_DOUBLE_EQ(lastTrade().price, 20010);
    EXPECT_EQ(statusOf(sellAbove), "4");
    gateway.matchWorkingOrders();
    EXPECT_EQ(trades(), before + 2) << "a filled order fills no more";

    // Auto fill off: the market passing leaves an order working; at once:
    // every order fills at its own price whatever the market.
    gateway.setAutoFill(false);
    const std::string held = add(0, 20010);
    gateway.matchWorkingOrders();
    EXPECT_EQ(statusOf(held), "2");
    gateway.setAutoFill(true);
    gateway.setAutoFillAtOnce(true);
    add(0, 19000);
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_TRANS_INFO, before + 3));
    EXPECT_DOUBLE_EQ(lastTrade().price, 19000);
}

// Cash moves by the fill's money, P/L and equity by what the position gains
// at the market, each in contract units times the multiplier; a sale
// realizes. Trades are stamped with the clock when no time is scripted.
TEST_F(SandboxMarketFill, FundsFollowFillsAndTheMarketWithTheMultiplier)
{
    connectAndLogIn();
    useMarket();
    gateway.setContractMultiplier(kSymbol, 50);
    gateway.setNow(std::string());

    const QDateTime sent = QDateTime::currentDateTime();
    add(0, 20000, 2);
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO));
    STPushAccountInfo funds = lastFunds();
    EXPECT_DOUBLE_EQ(funds.dCashBalance, 1000000 - 2 * 20000 * 50);
    EXPECT_DOUBLE_EQ(funds.dPNL, 0);
    EXPECT_DOUBLE_EQ(funds.dMarketValue, 2 * 20000 * 50);
    const double equity = funds.dEquity;
    const QDateTime stamped =
        QDateTime::fromString(lastTrade().datetimeCreated, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    ASSERT_TRUE(stamped.isValid()) << lastTrade().datetimeCreated.toStdString();
    EXPECT_LE(std::abs(stamped.secsTo(sent)), 60) << "the trade carries the time it was booked";

    // The market rises 100 points: 2 x 100 x 50 gained.
    market = 20100;
    const int pushes = got->of(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO).size();
    gateway.matchWorkingOrders();
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO, pushes + 1));
    funds = lastFunds();
    EXPECT_DOUBLE_EQ(funds.dPNL, 10000);
    EXPECT_DOUBLE_EQ(funds.dUnrealizedPNL, 10000);
    EXPECT_DOUBLE_EQ(funds.dEquity, equity + 10000);
    EXPECT_DOUBLE_EQ(funds.dMarketValue, 2 * 20100 * 50);
    // A still market pushes nothing.
    gateway.matchWorkingOrders();
    EXPECT_EQ(got->of(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO).size(), pushes + 1);

    // Half sold at the market: 5,000 realized, 5,000 still open.
    add(1, 20100);
    ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO, pushes + 2));
    funds = lastFunds();
    EXPECT_DOUBLE_EQ(funds.dCashBalance, 1000000 - 2 * 20000 * 50 + 20100 * 50);
    EXPECT_DOUBLE_EQ(funds.dPNL, 10000);
    EXPECT_DOUBLE_EQ(funds.dUnrealizedPNL, 5000);
    EXPECT_DOUBLE_EQ(funds.dEquity, equity + 10000);
}

// A future holds margin instead of its value: its fills leave cash alone
// until they realize P/L, the required and maintenance margins follow the
// net held (through flat and beyond), the trading limit gives up what the
// margin holds, and equity stays cash plus what the position has not yet
// realized.
TEST_F(SandboxMarketFill, FuturesHoldMarginAndMoveCashByWhatTheyRealize)
{
    connectAndLogIn();
    useMarket();
    constexpr double kMultiplier = 50;
    constexpr double kInitial = 134000;
    constexpr double kMaintenance = 107200;
    gateway.setContractMultiplier(kSymbol, kMultiplier);
    gateway.setContractMargin(kSymbol, kInitial, kMaintenance);
    const double cash0 = 1000000;
    const double limit0 = 2000000;
    const struct
    {
        const char* label;
        double market;  // where the market stands when the order goes in
        int side;
        double qty;
        double realized;  // by this fill
        double net;       // after it
        double unrealized;
    } steps[] = {
        {"buy 2 at 20000", 20000, 0, 2, 0, 2, 0},
        {"sell 1 at 20100", 20100, 1, 1, 1 * 100 * kMultiplier, 1, 1 * 100 * kMultiplier},
        {"sell 2 at 20050: through flat to short 1", 20050, 1, 2, 1 * 50 * kMultiplier, -1, 0},
        {"buy 1 at 19950: flat", 19950, 0, 1, 1 * 100 * kMultiplier, 0, 0},
    };
    double cash = cash0;
    double equityOverCash = -1e300;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        market = step.market;
        const int pushes = got->of(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO).size();
        add(step.side, step.market, step.qty);
        ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_ACCOUNT_INFO, pushes + 1));
        const STPushAccountInfo funds = lastFunds();
        cash += step.realized;
        EXPECT_DOUBLE_EQ(funds.dCashBalance, cash) << "cash moves by the realized P/L only";
        EXPECT_DOUBLE_EQ(funds.dRequiredMargin, std::abs(step.net) * kInitial);
        EXPECT_DOUBLE_EQ(funds.dMaintenanceMargin, std::abs(step.net) * kMaintenance);
        EXPECT_DOUBLE_EQ(funds.dTradeLimit, limit0 - std::abs(step.net) * kInitial);
        EXPECT_DOUBLE_EQ(funds.dUnrealizedPNL, step.unrealized);
        // Equity is cash plus the open P/L, whatever it started at.
        if (equityOverCash == -1e300)
            equityOverCash = funds.dEquity - funds.dCashBalance;
        EXPECT_DOUBLE_EQ(funds.dEquity - funds.dCashBalance - funds.dUnrealizedPNL, equityOverCash);
    }
    EXPECT_DOUBLE_EQ(cash, cash0 + 12500);
}

// Stops and one-cancels-other orders under the market rule: each works
// until the market's price fires it, then fills at the market (a stop
// limit becomes a limit at its price); a trailing stop waits for a test.
TEST_F(SandboxMarketFill, ConditionalOrdersFireWhenTheMarketReachesThem)
{
    connectAndLogIn();
    useMarket();
    const struct
    {
        const char* label;
        int side;
        double price;
        const char* command;
        std::vector<double> waits;  // markets that leave it working
        double fires;               // the market that fills it (0: none does)
        double fillPrice;
    } cases[] = {
        {"stop on a rise", 0, 0, R"({"Mode":0,"StopPrice":20050,"Toler":2,"Type":"SO"})", {20040}, 20060, 20060},
        {"stop on a fall", 1, 0, R"({"Mode":1,"StopPrice":19950,"Toler":2,"Type":"SO"})", {19960}, 19940, 19940},
        {"stop market of a buy", 0, 0, R"({"StopPrice":20050,"Type":"SMO"})", {20049}, 20055, 20055},
        {"stop limit of a sell: fired at 19945, a limit at 19948", 1, 19948, R"({"StopPrice":19950,"Type":"SLO"})",
         {19955, 19945, 19947}, 19949, 19949},
        {"OCO at its stop", 1, 20100, R"({"StopGain":20100,"StopLoss":19900,"Toler":2,"Type":"OCO"})", {20000, 19901},
         19890, 19890},
        {"OCO at its profit", 1, 20100, R"({"StopGain":20100,"StopLoss":19900,"Toler":2,"Type":"OCO"})", {20099},
         20120, 20120},
        {"trailing stop", 1, 0, R"({"PriceStep":5,"StopPrice":19950,"Toler":2,"Type":"TSO"})", {19900, 20100}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        market = 20000;
        STAddOrderRequest r = order(kSymbol, c.side, 1, c.price);
        r.instruction1 = 0x8000000;
        r.algocommand = QString::fromLatin1(c.command);
        const size_t booked = gateway.bookOrders().size();
        sendOrder(&CDuvSendSession::inAddOrderSlot, r);
        ASSERT_TRUE(waitUntil([&] { return gateway.bookOrders().size() > booked; }));
        const std::string no = gateway.bookOrders().back().orderNo;
        EXPECT_EQ(statusOf(no), "2");
        for (double m : c.waits) {
            market = m;
            gateway.matchWorkingOrders();
            EXPECT_EQ(statusOf(no), "2") << m;
        }
        if (c.fires == 0)
            continue;
        const int before = trades();
        market = c.fires;
        gateway.matchWorkingOrders();
        ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_PUSH_TRANS_INFO, before + 1));
        EXPECT_DOUBLE_EQ(lastTrade().price, c.fillPrice);
        EXPECT_EQ(statusOf(no), "4");
    }
}

} // namespace
