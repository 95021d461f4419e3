// Seeded book orders and test controls of the sandbox gateway: orders of a
// test user in every status and conditional type, placed straight into the
// book so the order views and dialogs can act on them, and a cancel control
// beside fillOrder.
#include "SandboxGateway.h"

#include <cstdio>

namespace sandbox {

namespace {

constexpr uint32_t kPushOrder = 400000;
constexpr int kConditionalBit = 0x8000000;    // instruction1: an algorithmic order
constexpr int kPendingSubmitBit = 0x1000000;  // instruction1: pending submit

// Ten significant digits without trailing zeros, so 150.5 stays "150.5" and 150.0 becomes "150".
// The text goes unquoted into the JSON of algocommand.
std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

} // namespace

// Takes the order by value so the blanks can be filled in before it is stored. The returned number
// is the one cancelBookOrder looks for.
std::string SandboxGateway::seedBookOrder(SandboxOrder order)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (order.orderNo.empty()) {
        char no[32];
        // The counter moves only for orders that arrive without a number: a counter of 7 gives
        // "SBX000007". The lock held here keeps two seedings from drawing the same one.
        std::snprintf(no, sizeof no, "SBX%06d", m_nextOrder++);
        order.orderNo = no;
    }
    // Must come before the modified check, which copies this value.
    if (order.created.empty())
        order.created = nowLocked();
    if (order.modified.empty())
        order.modified = order.created;
    m_book.push_back(order);
    return order.orderNo;
}

// Only builds the orders, one per row of kKinds; none enters the book until it is passed to
// seedBookOrder, which also numbers it.
std::vector<SandboxOrder> SandboxGateway::statusOrders(const std::string& account, const std::string& symbol,
                                                       double price)
{
    struct Kind
    {
        const char* status;
        int instruction1;
        // 0.5 gives the order in status "3" a fill of 2 out of 4.
        double filledShare;  // of a quantity of 4
    };
    static const Kind kKinds[] = {
        {"-1", 0, 0}, {"1", 0, 0}, {"2", 0, 0}, {"3", 0, 0.5}, {"4", 0, 1},
        {"5", 0, 0}, {"6", 0, 0}, {"6", kConditionalBit, 0}, {"6", kPendingSubmitBit, 0},
    };
    std::vector<SandboxOrder> out;
    int i = 0;
    for (const Kind& k : kKinds) {
        SandboxOrder o;
        o.account = account;
        o.clientId = account;
        o.runner = account;
        o.symbol = symbol;
        o.side = i % 2;
        o.quantity = 4;
        o.price = price + i;
        o.status = k.status;
        o.filled = o.quantity * k.filledShare;
        // Only orders with a fill carry an average price. With a base price of 100, the fourth row
        // is priced 103, has 2 filled and averages 103.
        o.avgPrice = o.filled > 0 ? o.price : 0;
        o.instruction1 = k.instruction1;
        // Three rows share status "6"; instruction1 tells them apart, and only the plain one gets
        // this value.
        if (o.status == "6" && k.instruction1 == 0)
            o.instruction = 0x20;  // an inactive limit order
        // The stop is measured from the base price, not from the row's own: at a base of 100 this
        // order is priced 107 and its stop is 150.
        if (k.instruction1 == kConditionalBit)
            o.algocommand = "{\"Mode\":0,\"StopPrice\":" + number(price + 50) + ",\"Toler\":0,\"Type\":\"SO\"}";
        if (o.status == "-1") {
            o.errCode = 20001;
            o.freetext = "Rejected by the sandbox";
        }
        char text[32];
        std::snprintf(text, sizeof text, "2026-03-20 09:%02d:00", 30 + i);
        o.created = o.modified = text;
        out.push_back(std::move(o));
        ++i;
    }
    return out;
}

// Buy and sell mirror each other. At a price of 100 a buy gets its stops at 150 and its gain at
// 50, a sell its stops at 50 and its gain at 150.
std::vector<SandboxOrder> SandboxGateway::conditionalOrders(const std::string& account, int side,
                                                            const std::string& symbol, double price)
{
    // Prices on the side of the price each type's checks ask for, with the
    // current price taken to be the order's price.
    const bool buy = side == 0;
    const double above = price + 50;
    const double below = price - 50;
    const std::string group = "BBO-" + account;
    // The order of these texts matters: the loop below recognises the brackets by their positions,
    // 2 and 5.
    const std::string texts[] = {
        "{\"Mode\":" + std::string(buy ? "0" : "1") + ",\"StopPrice\":" + number(buy ? above : below)
            + ",\"Toler\":2,\"Type\":\"SO\"}",
        "{\"PriceStep\":5,\"StopPrice\":" + number(buy ? above : below) + ",\"Toler\":2,\"Type\":\"TSO\"}",
        "{\"Group\":\"" + group + "\",\"StopGain\":" + number(buy ? below : above) + ",\"StopLoss\":"
            + number(buy ? above : below) + ",\"Toler\":2,\"Trigger\":0,\"Type\":\"BBO\"}",
        "{\"StopPrice\":" + number(buy ? above : below) + ",\"Type\":\"SLO\"}",
        "{\"StopPrice\":" + number(buy ? above : below) + ",\"Type\":\"SMO\"}",
        "{\"StopGain\":" + number(buy ? below : above) + ",\"StopLoss\":" + number(buy ? above : below)
            + ",\"Toler\":2,\"Type\":\"OCO\"}",
    };
    std::vector<SandboxOrder> out;
    int i = 0;
    for (const std::string& text : texts) {
        SandboxOrder o;
        o.account = account;
        o.clientId = account;
        o.runner = account;
        o.symbol = symbol;
        o.side = side;
        o.quantity = 2;
        // A bracket's legs (BBO, OCO) work at their profit price; the others
        // wait inactive for their trigger.
        const bool bracket = i == 2 || i == 5;
        o.price = bracket ? (buy ? below : above) : price;
        o.status = bracket ? "2" : "6";
        o.instruction1 = kConditionalBit;
        o.algocommand = text;
        char created[32];
        std::snprintf(created, sizeof created, "2026-03-20 10:%02d:00", i);
        ++i;
        o.created = o.modified = created;
        out.push_back(std::move(o));
    }
    return out;
}

// The copy keeps algocommand, and with it the group name that ties the two orders together. The
// number is cleared so that seedBookOrder gives the partner its own. Status "4" fills the whole
// quantity, any other status none of it.
SandboxOrder SandboxGateway::bboGroupPartner(const SandboxOrder& bbo, double openPrice, const std::string& status)
{
    SandboxOrder o = bbo;
    o.orderNo.clear();
    o.price = openPrice;
    o.status = status;
    o.filled = status == "4" ? o.quantity : 0;
    o.avgPrice = o.filled > 0 ? openPrice : 0;
    return o;
}

// Returns true only if an order was changed and its push was sent. The book keeps the new status
// even when sending fails.
bool SandboxGateway::cancelBookOrder(const std::string& orderNo)
{
    std::string body;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& o : m_book) {
            // Orders already filled, cancelled or rejected are passed over, so a second cancel of
            // the same order finds nothing and pushes nothing.
            if (o.orderNo != orderNo || o.status == "4" || o.status == "5" || o.status == "-1")
                continue;
            o.status = "5";
            o.modified = nowLocked();
            // Built after status and modified are set, and still under the lock, so the push shows
            // the order as cancelled. The frame is sent once the lock is released.
            body = orderPushBody(o);
            break;
        }
    }
    return !body.empty() && m_peer.sendFrame(-1, makeFrame(kPushOrder, 0, 'Y', body));
}

} // namespace sandbox
