// The sandbox book as a broker keeps it: fills netted per account and symbol
// and priced at the sandbox's market, and the text forms of the book and of
// the requests the gateway takes.
#include "SandboxGateway.h"

#include <cmath>
#include <cstdio>

#include "duv_msg.pb.h"

namespace sandbox {

namespace {

// The command ids requestLine turns into text; a request with another id gives an empty line.
constexpr uint32_t kAddOrder = 300001;
constexpr uint32_t kChangeOrder = 300002;
constexpr uint32_t kCancelOrder = 300003;
constexpr uint32_t kBulkCancel = 300006;
constexpr uint32_t kActiveOrder = 300007;
constexpr uint32_t kInactiveOrder = 300008;
constexpr uint32_t kQuoteRequest = 300010;
// Quantities and prices are doubles, so anything closer to zero than this counts as zero; a
// position that small is flat.
constexpr double kEps = 1e-9;

// Ten significant digits hide binary rounding, so 0.1 + 0.2 prints as 0.3, and a leftover such as
// -3e-17 prints as 0 and not in exponent form.
std::string number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", std::abs(v) < kEps ? 0.0 : v);
    return text;
}

// One word of a line: no blanks inside, "-" for nothing.
std::string word(const std::string& text)
{
    if (text.empty())
        return "-";
    std::string out = text;
    for (char& c : out) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            c = '_';
    }
    return out;
}

} // namespace

// Works by exclusion: a status other than these three, an empty one included, counts as live. "4"
// is the status entryFilledLocked takes for a filled order.
bool SandboxGateway::isLive(const SandboxOrder& order)
{
    return order.status != "4" && order.status != "5" && order.status != "-1";
}

// Only stores the value: open positions take it in when they are next marked, and P/L already
// realized keeps the multiplier it was booked with.
void SandboxGateway::setContractMultiplier(const std::string& symbol, double multiplier)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_multipliers[symbol] = multiplier;
}

// Falls back to 1 for a symbol without an entry or with a zero or negative one, so its P/L is
// plainly quantity times price difference.
double SandboxGateway::multiplierLocked(const std::string& symbol) const
{
    const auto it = m_multipliers.find(symbol);
    return it == m_multipliers.end() || it->second <= 0 ? 1.0 : it->second;
}

void SandboxGateway::setContractMargin(const std::string& symbol, double initial, double maintenance)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_margins[symbol] = Margin{initial, maintenance};
}

// Null means the symbol is not margined, which includes an initial margin of zero or less. The
// pointer leads into m_margins, so use it only while the mutex is held.
const SandboxGateway::Margin* SandboxGateway::marginLocked(const std::string& symbol) const
{
    const auto it = m_margins.find(symbol);
    return it == m_margins.end() || it->second.initial <= 0 ? nullptr : &it->second;
}

// Without margin the full value changes hands: a buy worth 500 gives -500, a sell +500. The
// realized part is ignored there because the sale's proceeds already contain it.
double SandboxGateway::cashMoveLocked(const std::string& symbol, int side, double value, double realized) const
{
    if (marginLocked(symbol))
        return realized;  // a future's value stays at the exchange: margin holds it
    return side == 0 ? -value : value;
}

// Long and short lots hold margin alike: a net of -3 at 1000 initial per lot adds 3000. Account
// names must match exactly, case included.
SandboxGateway::Margin SandboxGateway::heldMarginLocked(const std::string& account) const
{
    Margin held;
    for (const auto& entry : m_positions) {
        const SandboxPosition& p = entry.second;
        const Margin* perLot = p.account == account ? marginLocked(p.symbol) : nullptr;
        if (!perLot)
            continue;
        held.initial += std::abs(p.quantity) * perLot->initial;
        held.maintenance += std::abs(p.quantity) * perLot->maintenance;
    }
    return held;
}

// Nets one fill into the position. Long 10 at 50, then a sell of 15 at 52 with multiplier 1: 10
// lots close and realize 20, the average becomes 52 and the net -5. The quantity must be above
// zero, as side alone gives the direction and a flat position divides by it.
void SandboxGateway::bookFillLocked(SandboxPosition& pos, int side, double quantity, double price)
{
    const double signedQty = side == 0 ? quantity : -quantity;
    const double net = pos.quantity;
    // The flat test comes first because a net of 0 is not above zero, so a buy from flat would
    // otherwise count as closing. Adding 10 at 60 to 10 at 50 averages 55.
    if (std::abs(net) < kEps || (net > 0) == (signedQty > 0)) {
        // Opening (or adding to) the net: its average takes the fill in.
        pos.avgPrice = (std::abs(net) * pos.avgPrice + quantity * price) / (std::abs(net) + quantity);
    } else {
        // Closing: the closed part realizes against the average; what goes
        // past flat opens the other way at this fill's price.
        const double closed = std::min(std::abs(net), quantity);
        // Must run before the average is replaced below. The sign turns the difference round for a
        // short, which gains when the price falls.
        pos.realizedPnl += closed * (price - pos.avgPrice) * (net > 0 ? 1 : -1) * multiplierLocked(pos.symbol);
        // A fill that closes only part of the net matches neither branch, so the rest keeps its
        // average.
        if (quantity > std::abs(net) + kEps)
            pos.avgPrice = price;
        else if (std::abs(net + signedQty) < kEps)
            pos.avgPrice = 0;
    }
    pos.quantity = net + signedQty;
    // Fractional fills can leave a residue: 0.3 less 0.1 less 0.2 is about -3e-17. Snapping it
    // stores a true zero.
    if (std::abs(pos.quantity) < kEps)
        pos.quantity = 0;
    // The day's totals are gross: closing fills count in full, and the values leave the multiplier
    // out.
    if (side == 0) {
        pos.todayBuyQty += quantity;
        pos.todayBuyValue += quantity * price;
    } else {
        pos.todaySellQty += quantity;
        pos.todaySellValue += quantity * price;
    }
    // Until the market has a price of the symbol, the fill marks it.
    double market = 0;
    // Only whether a price exists matters here. The stored fill price is a fallback that
    // markLocked passes over once the market has one.
    if (!marketPriceLocked(pos.symbol, market))
        m_lastFillPrices[pos.symbol] = price;
    // Comes last, since marking reads the quantity, average and realized P/L set above.
    markLocked(pos);
}

void SandboxGateway::markLocked(SandboxPosition& pos) const
{
    double mark = 0;
    if (!marketPriceLocked(pos.symbol, mark)) {
        const auto last = m_lastFillPrices.find(pos.symbol);
        if (last == m_lastFillPrices.end())
            return;  // nothing prices it: the row keeps what it was given
        mark = last->second;
    }
    // The signed quantity covers shorts: -5 with average 52 and mark 50 gives +10.
    pos.unrealizedPnl = std::abs(pos.quantity) < kEps
                            ? 0
                            : pos.quantity * (mark - pos.avgPrice) * multiplierLocked(pos.symbol);
    pos.pnl = pos.realizedPnl + pos.unrealizedPnl;
}

// Applies only the change since the previous call: f.pnl, f.heldMargin and f.heldMaintenance
// remember what the figures already include. With f.pnl at 100 and the book now at 130, equity
// rises by 30, and a repeat call adds nothing. The same figures must therefore be passed each
// time, and each remembered value is overwritten only after its difference is used.
void SandboxGateway::fundsLocked(SandboxAccountFigures& f) const
{
    double pnl = 0;
    double unrealized = 0;
    double value = 0;
    for (const auto& entry : m_positions) {
        const SandboxPosition& p = entry.second;
        if (p.account != f.account)
            continue;
        pnl += p.pnl;
        unrealized += p.unrealizedPnl;
        // Worth at the mark the P/L took: average plus unrealized per unit.
        const double multiplier = multiplierLocked(p.symbol);
        // Equals quantity times mark times multiplier without asking for a price again: 10 at 50
        // marked at 52 gives 500 + 20 = 520. A short counts negative.
        value += p.quantity * p.avgPrice * multiplier + p.unrealizedPnl;
    }
    // Equity moves by what the book gains or loses; the margins by what its
    // futures hold, which the trading limit no longer offers.
    f.equity += pnl - f.pnl;
    f.pnl = pnl;
    const Margin held = heldMarginLocked(f.account);
    f.requiredMargin += held.initial - f.heldMargin;
    f.maintenanceMargin += held.maintenance - f.heldMaintenance;
    // Moves opposite to the required margin: held margin falling from 3000 to 2000 gives 1000 back
    // to the limit.
    f.tradeLimit -= held.initial - f.heldMargin;
    f.heldMargin = held.initial;
    f.heldMaintenance = held.maintenance;
    f.unrealizedPnl = unrealized;
    f.marketValue = value;
}

std::vector<SandboxPosition> SandboxGateway::positions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SandboxPosition> out;
    for (const auto& p : m_positions)
        out.push_back(p.second);
    return out;
}

std::string SandboxGateway::bookText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string out;
    for (const SandboxOrder& o : m_book) {
        if (!isLive(o))
            continue;
        out += "book order " + word(o.orderNo) + " account=" + word(o.account) + " symbol=" + word(o.symbol)
               + " side=" + std::to_string(o.side) + " price=" + number(o.price) + " qty=" + number(o.quantity)
               + " filled=" + number(o.filled) + " status=" + word(o.status) + "\n";
    }
    // Flat positions are listed too, with net=0, so their realized P/L stays visible.
    for (const auto& entry : m_positions) {
        const SandboxPosition& p = entry.second;
        out += "book position account=" + word(p.account) + " symbol=" + word(p.symbol) + " net="
               + number(p.quantity) + " avg=" + number(p.avgPrice) + " pnl=" + number(p.pnl)
               + " unrealized=" + number(p.unrealizedPnl) + "\n";
    }
    // Written even for an empty book, so a reader can tell where the text is complete.
    out += "book end\n";
    return out;
}

void SandboxGateway::setRequestPrinter(RequestPrinter printer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requestPrinter = std::move(printer);
}

// Takes m_mutex itself, more than once on some paths, so the caller must not hold it.
std::string SandboxGateway::requestLine(const Frame& request)
{
    std::string type;
    std::string account;
    std::string symbol;
    std::string orderNo;
    int side = 0;
    double price = 0;
    double quantity = 0;
    bool namesOrder = false;
    switch (request.cmd()) {
    case kAddOrder: {
        corvu::duv::AddOrderRequest req;
        req.ParseFromString(request.body);
        type = "add";
        account = req.account();
        symbol = req.symbol();
        side = req.ordertype();
        price = req.limitprice();
        quantity = req.quantity();
        // The request carries no order number, so it comes from m_lastAddNo and the line must be
        // built before another add changes that. The lock ends with this case's braces.
        std::lock_guard<std::mutex> lock(m_mutex);
        orderNo = m_lastAddNo;
        break;
    }
    case kChangeOrder: {
        corvu::duv::ChangeOrderRequest req;
        req.ParseFromString(request.body);
        type = "change";
        orderNo = req.orderno();
        price = req.limitprice();
        quantity = req.quantity();
        // Such a request carries just the order number; account, symbol and side are looked up in
        // the book below, while price and quantity stay as requested.
        namesOrder = true;
        break;
    }
    case kCancelOrder: {
        corvu::duv::CancelOrderRequest req;
        req.ParseFromString(request.body);
        type = "cancel";
        orderNo = req.orderno();
        namesOrder = true;
        break;
    }
    case kActiveOrder:
    case kInactiveOrder: {
        corvu::duv::ActiveOrderRequest req;  // the deactivation body has the same fields
        req.ParseFromString(request.body);
        type = request.cmd() == kActiveOrder ? "activate" : "deactivate";
        orderNo = req.orderno();
        namesOrder = true;
        break;
    }
    case kBulkCancel: {
        corvu::duv::BulkCancelRequest req;
        req.ParseFromString(request.body);
        type = "bulk-cancel";
        account = req.account();
        symbol = req.symbol();
        side = req.ordertype();
        break;
    }
    case kQuoteRequest: {
        corvu::duv::QuoteRequest req;
        req.ParseFromString(request.body);
        type = "quote";
        symbol = req.symbol();
        side = int(req.ordertype());
        quantity = req.quantity();
        std::lock_guard<std::mutex> lock(m_mutex);
        // A quote request's account is taken from the connection it arrived on; an unknown
        // connection prints as "-".
        const auto who = m_connClients.find(request.connId);
        if (who != m_connClients.end())
            account = who->second;
        break;
    }
    default:
        return std::string();
    }
    // A number not in the book leaves account and symbol as "-" and side at 0, which is also the
    // value for a buy.
    if (namesOrder) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const SandboxOrder& o : m_book) {
            if (o.orderNo == orderNo) {
                account = o.account;
                symbol = o.symbol;
                side = o.side;
                break;
            }
        }
    }
    // Every kind of request prints the same fields in the same order, with "-" or 0 where it has
    // none. Unlike bookText, no line break is added.
    return "request " + type + " account=" + word(account) + " symbol=" + word(symbol) + " side="
           + std::to_string(side) + " price=" + number(price) + " qty=" + number(quantity) + " order="
           + word(orderNo);
}

} // namespace sandbox
