// The order road of the sandbox gateway: order requests against a small
// order book, the pushes they cause, and the account, position, order and
// trade queries.
#include "SandboxGateway.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <QDateTime>

#include "DuvBodies.h"
#include "duv_msg.pb.h"

namespace sandbox {

namespace {

// The command codes on the wire. The 300xxx ones are requests: installOrderRoad keys the handler
// table with them and logRequest picks its parser by them. The 4xxxxx and 5xxxxx ones are pushes,
// sent with request id 0, which is how sendAll tells them from replies.
constexpr uint32_t kAddOrder = 300001;
constexpr uint32_t kChangeOrder = 300002;
constexpr uint32_t kCancelOrder = 300003;
constexpr uint32_t kQuoteRequest = 300010;
constexpr uint32_t kBulkCancel = 300006;
constexpr uint32_t kActiveOrder = 300007;
constexpr uint32_t kInactiveOrder = 300008;
constexpr uint32_t kQueryAccounts = 300200;
constexpr uint32_t kQueryPositions = 300201;
constexpr uint32_t kQueryBodPositions = 300202;
constexpr uint32_t kQueryHisOrders = 300203;
constexpr uint32_t kQueryHisTrades = 300204;
constexpr uint32_t kQueryTodayTrades = 300205;
constexpr uint32_t kQueryTodayOrders = 300206;
constexpr uint32_t kQueryCcyAccounts = 300211;
constexpr uint32_t kPushOrder = 400000;
constexpr uint32_t kPushErrOrder = 400004;
constexpr uint32_t kPushAccount = 490000;
constexpr uint32_t kPushPosition = 490001;
constexpr uint32_t kPushCcyAccount = 490002;
constexpr uint32_t kPushTrade = 500002;
constexpr uint32_t kAfterHoursBit = 0x200;  // instruction2: a T+1 order

// Gates every path that would alter a booked order: fillOrder, amendOrder and cancelWorkingLocked
// pass over or refuse an order once isLive no longer holds for it.
bool isFinished(const SandboxOrder& o)
{
    return !SandboxGateway::isLive(o);
}

// Carries the order's whole current state, not a difference, so each push can replace what the
// receiver had. orderPushBody serialises the result for every order push.
corvu::duv::OrderResponse toOrderResponse(const SandboxOrder& o)
{
    corvu::duv::OrderResponse m;
    m.set_account(o.account);
    m.set_orderno(o.orderNo);
    m.set_symbol(o.symbol);
    m.set_ordertype(static_cast<corvu::duv::ORDER_TYPE>(o.side));
    m.set_openclose(static_cast<corvu::duv::OPENCLOSE>(o.openClose));
    m.set_quantity(o.quantity);
    m.set_price(o.price);
    m.set_avgprice(o.avgPrice);
    m.set_filled(o.filled);
    m.set_status(o.status);
    m.set_datetimecreated(o.created);
    m.set_datetimemodified(o.modified);
    m.set_shortsell(o.shortSell);
    m.set_instruction(o.instruction);
    m.set_instruction1(o.instruction1);
    m.set_instruction2(o.instruction2);
    m.set_exchange(o.exchange);
    m.set_clientref(o.clientref);
    m.set_clientid(o.clientId);
    m.set_runner(o.runner);
    m.set_operatorflag(o.operatorflag);
    m.set_errcode(o.errCode);
    m.set_freetext(o.freetext);
    m.set_algocommand(o.algocommand);
    m.set_expirydate(o.expiryDate);
    return m;
}

// The fields today's and history order items share.
template <class Item>
void fillOrderItem(const SandboxOrder& o, Item& m)
{
    m.set_account(o.account);
    m.set_orderno(o.orderNo);
    m.set_symbol(o.symbol);
    m.set_type(static_cast<corvu::duv::ORDER_TYPE>(o.side));
    m.set_quantity(o.quantity);
    m.set_price(o.price);
    m.set_status(o.status);
    m.set_avgprice(o.avgPrice);
    m.set_datetimecreated(o.created);
    m.set_datetimemodified(o.modified);
    m.set_instruction(o.instruction);
    m.set_instruction1(o.instruction1);
    m.set_instruction2(o.instruction2);
    m.set_algocommand(o.algocommand);
    m.set_exchange(o.exchange);
    m.set_expirydate(o.expiryDate);
    // Derived from the order number, and fillTransItem builds the same text from the trade's order
    // number. Order SBX000012 and its trades all show SYS-SBX000012, so rows of both lists can be
    // joined on it.
    m.set_systemref("SYS-" + o.orderNo);
    m.set_filled(o.filled);
    m.set_errcode(o.errCode);
    m.set_freetext(o.freetext);
    m.set_runner(o.runner);
    m.set_clientref(o.clientref);
}

// Serves both today's and history trade items, whose types differ but whose setters have the same
// names. It leaves the currency unset; historyPage adds that itself.
template <class Item>
void fillTransItem(const SandboxTrade& t, Item& m)
{
    // Skips the one-letter prefix and reads the digits after it: T000012 gives 12, G0000003 gives
    // 3. An empty number must not be stepped past its terminator, hence the offset 0, and gives 0.
    // A number whose second character is another letter gives 0 too.
    m.set_transeq(std::atoi(t.tradeNo.c_str() + (t.tradeNo.empty() ? 0 : 1)));
    m.set_exchno(t.exchno);
    m.set_tranno(t.tradeNo);
    m.set_symbol(t.symbol);
    m.set_quantity(t.quantity);
    m.set_tranprice(t.price);
    m.set_status(t.status);
    m.set_datetimetran(t.created);
    m.set_datetimecreated(t.created);
    m.set_ordertype(t.side);
    m.set_account(t.account);
    m.set_userno(t.clientId);
    // Plain quantity times price. The contract multiplier that fillLocked applies to its cash
    // value plays no part in this figure.
    m.set_amount(t.quantity * t.price);
    m.set_brokerid("SBX");
    // Takes the date part of the time text: 2026-03-20 09:00:03 gives 2026-03-20. A shorter or
    // empty text is taken whole, since substr from position 0 cannot throw.
    m.set_settlementdate(t.created.substr(0, 10));
    m.set_executionid("EXE-" + t.tradeNo);
    m.set_systemref("SYS-" + t.orderNo);
    m.set_orderno(t.orderNo);
    m.set_exchange(t.exchange);
}

// The body of a trade push, as opposed to the list rows of fillTransItem. The order type goes
// through the enum here, and the status text becomes a number: "4" gives 4, an empty text gives 0.
corvu::duv::TradeInfoResponse toTradeInfo(const SandboxTrade& t)
{
    corvu::duv::TradeInfoResponse m;
    m.set_exchno(t.exchno);
    m.set_tradeno(t.tradeNo);
    m.set_symbol(t.symbol);
    m.set_account(t.account);
    m.set_user(t.clientId);
    m.set_clientid(t.clientId);
    m.set_ordertype(static_cast<corvu::duv::ORDER_TYPE>(t.side));
    m.set_status(std::atoi(t.status.c_str()));
    m.set_price(t.price);
    m.set_quantity(t.quantity);
    m.set_exchange(t.exchange);
    m.set_brokerid("SBX");
    m.set_time(t.created);
    m.set_orderno(t.orderNo);
    return m;
}

// Shared by the account query replies and by both account pushes, so a new figure added here
// reaches all of them at once.
void fillAccount(const SandboxAccountFigures& f, corvu::duv::AcctInfoResponse& m)
{
    m.set_clientid(f.clientId);
    m.set_account(f.account);
    m.set_bodtradelimit(f.bodTradeLimit);
    m.set_bodcashbalance(f.bodCashBalance);
    m.set_tradelimit(f.tradeLimit);
    m.set_cashbalance(f.cashBalance);
    m.set_requiredmargin(f.requiredMargin);
    // The setter's spelling follows the field name in the proto schema, so it cannot be changed
    // here alone.
    m.set_maintenancemagrin(f.maintenanceMargin);
    m.set_equity(f.equity);
    m.set_pnl(f.pnl);
    m.set_unrealizedpnl(f.unrealizedPnl);
    m.set_marketvalue(f.marketValue);
    m.set_exchangerate(f.exchangeRate);
    m.set_currency(f.currency);
}

// Shared by the position query and the position pushes. The tradable quantity is the long quantity
// itself; the exchange and the rate are constants, whatever the symbol or currency.
void fillPosition(const SandboxPosition& p, corvu::duv::PositionInfoResponse& m)
{
    m.set_clientid(p.clientId);
    m.set_account(p.account);
    m.set_symbol(p.symbol);
    m.set_quantity(p.quantity);
    m.set_avgprice(p.avgPrice);
    m.set_shortquantity(p.shortQuantity);
    m.set_avgshortprice(p.avgShortPrice);
    m.set_todaybuyvalue(p.todayBuyValue);
    m.set_todaysellvalue(p.todaySellValue);
    m.set_todaybuyqty(p.todayBuyQty);
    m.set_todaysellqty(p.todaySellQty);
    m.set_pnl(p.pnl);
    m.set_unrealizedpnl(p.unrealizedPnl);
    m.set_tradableqty(p.quantity);
    m.set_exchange("HKFE");
    m.set_currency(p.currency);
    m.set_exchangerate(1);
}

// The history window [beginTime, endTime): the texts compare as times.
bool inPeriod(const std::string& created, const std::string& begin, const std::string& end)
{
    // Text order equals time order because the texts run from year to second with zero padding. An
    // empty bound leaves that side open. A bound may be a bare date: 2026-03-20 09:00:00 sorts
    // after 2026-03-20, so it is inside a window that begins with that date and outside one that
    // ends with it.
    return (begin.empty() || created >= begin) && (end.empty() || created < end);
}

// A page of a history list: all of it when counts is 0.
template <class T>
std::vector<T> page(const std::vector<T>& all, int beginIndex, int counts)
{
    // Without a positive count the begin index is not looked at, and the whole list comes back.
    if (counts <= 0)
        return all;
    std::vector<T> out;
    // The end is bounded by the list as well as by the count: index 20 with count 10 on 25 rows
    // gives rows 20 to 24, and an index past the end gives an empty page.
    for (int i = beginIndex; i < static_cast<int>(all.size()) && i < beginIndex + counts; ++i)
        out.push_back(all[static_cast<size_t>(i)]);
    return out;
}

// The body of a history reply: the account's rows inside the request's
// period, paged, each filled into the reply and marked in HKD.
template <class Response, class Request, class Row, class Fill>
std::string historyPage(const Request& req, const std::vector<Row>& rows, Fill fill)
{
    // The period filter runs before paging, so the request's begin index counts rows inside the
    // period, not rows of the whole history.
    std::vector<Row> kept;
    for (const auto& r : rows) {
        if (inPeriod(r.created, req.begintime(), req.endtime()))
            kept.push_back(r);
    }
    Response rsp;
    for (const auto& r : page(kept, req.beginindex(), req.counts())) {
        // The reply owns the item and hands out a pointer to it, so filling it in place is enough;
        // nothing has to be added back or freed.
        auto* m = rsp.add_positions();
        fill(r, *m);
        m->set_currency("HKD");
    }
    return rsp.SerializeAsString();
}

} // namespace

// Binds each request command to its handler. The lambdas capture nothing and get the gateway as an
// argument, so the table holds no pointer back to it. Two pairs of commands share one handler and
// differ only in the flag passed: activate with deactivate, and accounts with accounts per
// currency.
void SandboxGateway::installOrderRoad()
{
    m_handlers[kAddOrder] = [](SandboxGateway& g, const Frame& f) { g.doAddOrder(f); };
    m_handlers[kChangeOrder] = [](SandboxGateway& g, const Frame& f) { g.doChangeOrder(f); };
    m_handlers[kCancelOrder] = [](SandboxGateway& g, const Frame& f) { g.doCancelOrder(f); };
    m_handlers[kBulkCancel] = [](SandboxGateway& g, const Frame& f) { g.doBulkCancel(f); };
    m_handlers[kActiveOrder] = [](SandboxGateway& g, const Frame& f) { g.doActivation(f, true); };
    m_handlers[kInactiveOrder] = [](SandboxGateway& g, const Frame& f) { g.doActivation(f, false); };
    m_handlers[kQueryAccounts] = [](SandboxGateway& g, const Frame& f) { g.doQueryAccounts(f, false); };
    m_handlers[kQueryCcyAccounts] = [](SandboxGateway& g, const Frame& f) { g.doQueryAccounts(f, true); };
    m_handlers[kQueryPositions] = [](SandboxGateway& g, const Frame& f) { g.doQueryPositions(f); };
    m_handlers[kQueryBodPositions] = [](SandboxGateway& g, const Frame& f) { g.doQueryBodPositions(f); };
    m_handlers[kQueryTodayOrders] = [](SandboxGateway& g, const Frame& f) { g.doQueryTodayOrders(f); };
    m_handlers[kQueryTodayTrades] = [](SandboxGateway& g, const Frame& f) { g.doQueryTodayTrades(f); };
    m_handlers[kQueryHisOrders] = [](SandboxGateway& g, const Frame& f) { g.doQueryHisOrders(f); };
    m_handlers[kQueryHisTrades] = [](SandboxGateway& g, const Frame& f) { g.doQueryHisTrades(f); };
    // 300010, the quote request, is never answered.
}

// Account and currency together are the key; figures for a known pair replace the old row in its
// place. The order of first insertion matters: fillLocked, matchWorkingOrders and the plain
// account query take an account's first row as the one that stands for it.
void SandboxGateway::addTradingAccount(const SandboxAccountFigures& figures)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& f : m_figures) {
        if (f.account == figures.account && f.currency == figures.currency) {
            f = figures;
            return;
        }
    }
    m_figures.push_back(figures);
}

// Replaces the entry for this account and symbol whole, including its realized and unrealized
// results. It is the same map that fills book into, so later fills build on what is set here. No
// push is sent.
void SandboxGateway::setPosition(const SandboxPosition& position)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_positions[{position.account, position.symbol}] = position;
}

// Kept apart from m_positions: fills do not change this list, and only the beginning-of-day query
// here reads it. Each call replaces the account's earlier list.
void SandboxGateway::setBodPositions(const std::string& account, std::vector<SandboxBodPosition> positions)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bodPositions[account] = std::move(positions);
}

// These orders appear in the today query ahead of the booked ones but are not in m_book, so
// change, cancel and fill requests do not find them.
void SandboxGateway::setTodayOrders(const std::string& account, std::vector<SandboxOrder> orders)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_todayOrders[account] = std::move(orders);
}

// Shown ahead of the trades from fills in the today query. Seeding them moves no position, cash or
// order.
void SandboxGateway::setTodayTrades(const std::string& account, std::vector<SandboxTrade> trades)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_todayTrades[account] = std::move(trades);
}

void SandboxGateway::setHistoryOrders(const std::string& account, std::vector<SandboxOrder> orders)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hisOrders[account] = std::move(orders);
}

void SandboxGateway::setHistoryTrades(const std::string& account, std::vector<SandboxTrade> trades)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hisTrades[account] = std::move(trades);
}

// One rule per symbol, a later call replacing the earlier. The rule stays in force for every
// following order, as doAddOrder reads it without removing it. Its place decides the outcome: at
// the gateway the request is answered 'N' and nothing is booked; elsewhere the order is booked as
// refused and pushed.
void SandboxGateway::rejectSymbol(const std::string& symbol, int code, const std::string& text, RejectAt at)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rejects[symbol] = Reject{code, text, at};
}

// Governs the immediate fill of a plain order in doAddOrder, and is one of the two switches
// matchWorkingOrders needs before it fills. On entry, an order that waits for a trigger goes to
// triggeredFillLocked without this test.
void SandboxGateway::setAutoFill(bool autoFill)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_autoFill = autoFill;
}

// With this off matchWorkingOrders fills nothing, but it still marks the positions and pushes
// those that moved.
void SandboxGateway::setFillAtMarket(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fillAtMarket = on;
}

// Turning it off means that fillOrder, on a link where no client holds a session, books the fill,
// sends nothing and returns false.
void SandboxGateway::setBareLinkPushes(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bareLinkPushes = on;
}

void SandboxGateway::setAutoFillAtOnce(bool atOnce)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_autoFillAtOnce = atOnce;
}

// The caller holds m_mutex. A time pinned by setNow wins over the system's local clock. The format
// is the one inPeriod compares as text and fillTransItem cuts the date from, so it has to stay
// year first and zero padded.
std::string SandboxGateway::nowLocked() const
{
    if (!m_now.empty())
        return m_now;
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
}

// The text is stored unchecked and stamped on orders and trades as it stands, so it should have
// the form yyyy-MM-dd hh:mm:ss. An empty text gives the clock back to the system.
void SandboxGateway::setNow(const std::string& now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now = now;
}

// Returns a copy taken under the lock; later fills and amendments do not show in it.
std::vector<SandboxOrder> SandboxGateway::bookOrders() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_book;
}

// Looks up under upperId, the same form logRequest files under. A client with no logged request
// gets an empty list, and no entry is created for it.
std::vector<SandboxRequest> SandboxGateway::requestLog(const std::string& clientId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_requestLogs.find(upperId(clientId));
    return it == m_requestLogs.end() ? std::vector<SandboxRequest>() : it->second;
}

void SandboxGateway::clearRequestLogs()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requestLogs.clear();
}

// Parses the body on its own, apart from the handler, and files the record under the client.
// Parsing needs no lock; only the append does. A body that does not parse, or a command without a
// branch here, leaves no record, and fields that a request type lacks keep their defaults.
void SandboxGateway::logRequest(const Frame& request)
{
    SandboxRequest r;
    r.cmd = request.cmd();
    if (r.cmd == kAddOrder) {
        corvu::duv::AddOrderRequest req;
        if (!req.ParseFromString(request.body))
            return;
        r.clientId = req.clientid();
        r.account = req.account();
        r.symbol = req.symbol();
        r.exchange = req.exchange();
        r.side = req.ordertype();
        r.openClose = req.openclose();
        r.quantity = req.quantity();
        r.price = req.limitprice();
        r.shortSell = req.shortsell();
        r.instruction = req.instruction();
        r.instruction1 = req.instruction1();
        r.instruction2 = req.instruction2();
        r.clientref = req.clientref();
        r.runner = req.runner();
        r.operatorflag = req.operatorflag();
        r.principaltype = req.principaltype();
        r.algocommand = req.algocommand();
        r.expiryDate = req.expirydate();
    } else if (r.cmd == kChangeOrder) {
        corvu::duv::ChangeOrderRequest req;
        if (!req.ParseFromString(request.body))
            return;
        r.clientId = req.clientid();
        r.orderNo = req.orderno();
        r.price = req.limitprice();
        r.quantity = req.quantity();
        r.clientref = req.clientref();
        r.runner = req.runner();
        r.operatorflag = req.operatorflag();
        r.algocommand = req.algocommand();
        r.expiryDate = req.expirydate();
    } else if (r.cmd == kCancelOrder) {
        corvu::duv::CancelOrderRequest req;
        if (!req.ParseFromString(request.body))
            return;
        r.clientId = req.clientid();
        r.orderNo = req.orderno();
        r.clientref = req.clientref();
        r.runner = req.runner();
        r.operatorflag = req.operatorflag();
    } else if (r.cmd == kQueryHisOrders || r.cmd == kQueryHisTrades) {
        // Both requests have the same fields.
        corvu::duv::queryAccountOrderHisRequest req;
        if (!req.ParseFromString(request.body))
            return;
        r.clientId = req.clientid();
        r.account = req.account();
        r.beginTime = req.begintime();
        r.endTime = req.endtime();
    } else if (r.cmd == kQuoteRequest) {
        corvu::duv::QuoteRequest req;
        if (!req.ParseFromString(request.body))
            return;
        r.symbol = req.symbol();
        r.exchange = req.exchange();
        r.side = int(req.ordertype());
        r.quantity = req.quantity();
        // This branch takes the client from the session on the connection, which has to be read
        // under the lock, so it appends here as well. The return that follows keeps the already
        // moved record from being filed a second time below.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto who = m_connClients.find(request.connId);
        if (who != m_connClients.end())
            r.clientId = who->second;
        m_requestLogs[upperId(r.clientId)].push_back(std::move(r));
        return;
    } else {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // The move is safe beside the key: std::move is only a cast, and the key is computed before
    // push_back takes the record over.
    m_requestLogs[upperId(r.clientId)].push_back(std::move(r));
}

// True when the client's list does not hold the right. A client with no entry in m_accounts counts
// as not lacking it. It takes m_mutex itself, so it must not be called with the lock held.
bool SandboxGateway::lacksEntitlement(const std::string& clientId, const std::string& right) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_accounts.find(upperId(clientId));
    if (it == m_accounts.end())
        return false;
    // A comma-separated list: the right must be one whole entry.
    const std::string& list = it->second.entitlement;
    size_t start = 0;
    // Walks the entries. In "A,OE.AHFT", nine characters long, the first pass compares "A" from 0
    // to 1, the next compares "OE.AHFT" from 2 to 9 and matches. Had it not matched, start would
    // be 10 and the loop would end. Taking the smaller of find and size turns "no more commas"
    // into the end of the text, and start equal to size is still a valid position for compare.
    while (start <= list.size()) {
        const size_t end = std::min(list.find(',', start), list.size());
        if (list.compare(start, end - start, right) == 0)
            return false;
        start = end + 1;
    }
    return true;
}

std::string SandboxGateway::orderPushBody(const SandboxOrder& order)
{
    return toOrderResponse(order).SerializeAsString();
}

std::string SandboxGateway::todayOrdersReply(const std::vector<SandboxOrder>& orders)
{
    corvu::duv::queryOrderResponse rsp;
    // Only saves regrowth for long lists; add_orders would work without it.
    rsp.mutable_orders()->Reserve(static_cast<int>(orders.size()));
    for (const auto& o : orders)
        fillOrderItem(o, *rsp.add_orders());
    return rsp.SerializeAsString();
}

// Fills a live booked order on demand. A negative quantity means all that remains, as does one
// above the remainder. The result says whether some connection took all the frames, not whether
// the fill was booked: false also comes back when the order filled but nobody was there to be
// told.
bool SandboxGateway::fillOrder(const std::string& orderNo, double quantity)
{
    if (quantity == 0)
        return false;
    std::vector<Frame> out;
    std::string clientId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& o : m_book) {
            if (o.orderNo == orderNo && !isFinished(o)) {
                fillLocked(o, out, quantity);
                clientId = o.clientId;
                break;
            }
        }
    }
    // Every session of the order's client, and no other: with none open the
    // fill is booked and the client's next query shows it. A link on which
    // nobody at all holds a session (an in-process test's bare link) gets
    // them on the newest connection, as scripted pushes do, unless bare
    // links are off.
    std::vector<int> to;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // For an unknown or finished order the client id is still empty here, but so is the frame
        // list, and the function ends below without sending.
        to = sessionsLocked(clientId);
        if (to.empty() && m_connClients.empty() && m_bareLinkPushes)
            to.push_back(-1);
    }
    if (out.empty())
        return false;
    bool reached = false;
    for (int connId : to) {
        // sendFrame stands first in the expression, so one failed frame does not stop the later
        // ones from being tried. One session that took every frame is enough for success.
        bool all = true;
        for (const Frame& f : out)
            all = m_peer.sendFrame(connId, f) && all;
        reached = reached || all;
    }
    return reached;
}

// Generates n trades by going round the given orders: with three orders, trade index 4 belongs to
// order index 1, gets the number G0000004 and quantity 5. The orders themselves are not changed,
// so the trade quantities need not add up to what they show as filled. Without orders the result
// is empty, which also keeps the modulo from dividing by zero.
std::vector<SandboxTrade> SandboxGateway::makeTrades(const std::vector<SandboxOrder>& orders, int n)
{
    std::vector<SandboxTrade> out;
    if (orders.empty())
        return out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const SandboxOrder& o = orders[size_t(i) % orders.size()];
        SandboxTrade t;
        t.account = o.account;
        t.clientId = o.clientId;
        t.orderNo = o.orderNo;
        char no[32];
        std::snprintf(no, sizeof no, "G%07d", i);
        t.tradeNo = no;
        std::snprintf(no, sizeof no, "GX%07d", i);
        t.exchno = no;
        t.symbol = o.symbol;
        t.exchange = o.exchange;
        t.side = o.side;
        t.quantity = 1 + i % 5;
        t.price = o.price;
        t.created = o.created;
        out.push_back(t);
    }
    return out;
}

// Sends the order as given, without booking it, on connection -1. The command is the caller's
// choice, so the same body can go out as an order push or as an error push.
bool SandboxGateway::pushOrder(const SandboxOrder& order, uint32_t cmd)
{
    return m_peer.sendFrame(-1, makeFrame(cmd, 0, 'Y', orderPushBody(order)));
}

bool SandboxGateway::pushTrade(const SandboxTrade& trade)
{
    return m_peer.sendFrame(-1, makeFrame(kPushTrade, 0, 'Y', toTradeInfo(trade).SerializeAsString()));
}

// Pushes the given figures without storing them, so a following query still answers from
// m_figures.
bool SandboxGateway::pushAccount(const SandboxAccountFigures& figures, bool perCurrency)
{
    corvu::duv::AcctInfoResponse m;
    fillAccount(figures, m);
    return m_peer.sendFrame(-1, makeFrame(perCurrency ? kPushCcyAccount : kPushAccount, 0, 'Y', m.SerializeAsString()));
}

bool SandboxGateway::pushPosition(const SandboxPosition& position)
{
    corvu::duv::PositionInfoResponse m;
    fillPosition(position, m);
    return m_peer.sendFrame(-1, makeFrame(kPushPosition, 0, 'Y', m.SerializeAsString()));
}

void SandboxGateway::sendAll(int connId, const std::vector<Frame>& frames, const std::string& clientId)
{
    // As the broker's gateway does, an order's pushes reach every session
    // of its client, not only the one whose request caused them; a reply
    // only the asker.
    std::vector<int> sessions;
    // An empty client id sends to the asker alone. The other connections are copied out under the
    // lock, which is released before anything is sent, and the asker is left out so that it does
    // not get each push twice.
    if (!clientId.empty()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int c : sessionsLocked(clientId)) {
            if (c != connId)
                sessions.push_back(c);
        }
    }
    for (const auto& f : frames) {
        m_peer.sendFrame(connId, f);
        // A nonzero request id marks an answer to one request, which the client's other sessions
        // did not make. Pushes carry 0 and go on to them.
        if (f.requestId() != 0)
            continue;
        for (int other : sessions)
            m_peer.sendFrame(other, f);
    }
}

std::vector<int> SandboxGateway::sessionConnections(const std::string& clientId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return sessionsLocked(clientId);
}

// The caller holds m_mutex; sessionConnections is the entry for callers that do not. A client may
// have several connections, and both ids go through upperId before they are compared.
std::vector<int> SandboxGateway::sessionsLocked(const std::string& clientId) const
{
    std::vector<int> out;
    for (const auto& c : m_connClients) {
        if (upperId(c.second) == upperId(clientId))
            out.push_back(c.first);
    }
    return out;
}

// Books one fill and appends its frames in the order trade, order, position, account. The caller
// holds m_mutex and sends the frames after releasing it. The order may be a book entry or, in
// doAddOrder, one not yet in the book, so nothing here looks it up by number.
void SandboxGateway::fillLocked(SandboxOrder& order, std::vector<Frame>& out, double quantity, double price)
{
    const double remaining = order.quantity - order.filled;
    // A negative or too large request is cut to the remainder. With 10 ordered and 4 filled, 6
    // remain: asking for 8 or for -1 fills 6, asking for 2 fills 2.
    const double fill = quantity < 0 || quantity > remaining ? remaining : quantity;
    // Besides skipping empty trades, this keeps the divisor of the average price below from being
    // zero.
    if (fill <= 0)
        return;  // nothing left to trade (a seeded order may say so)
    SandboxTrade trade;
    trade.account = order.account;
    trade.clientId = order.clientId;
    trade.orderNo = order.orderNo;
    char no[32];
    std::snprintf(no, sizeof no, "T%06d", m_nextTrade);
    trade.tradeNo = no;
    // Both numbers come from one counter, which moves on only here, so T000007 always pairs with
    // EX000007.
    std::snprintf(no, sizeof no, "EX%06d", m_nextTrade++);
    trade.exchno = no;
    trade.symbol = order.symbol;
    trade.exchange = order.exchange;
    trade.side = order.side;
    trade.quantity = fill;
    // A price of zero or less means the caller has none, and fillPriceLocked supplies it.
    trade.price = price > 0 ? price : fillPriceLocked(order);
    trade.created = nowLocked();
    // The trade says what it left of its order: filled (4) when it completed
    // it, partly filled (3) while some is still working.
    trade.status = order.filled + fill >= order.quantity ? "4" : "3";
    m_bookTrades.push_back(trade);
    out.push_back(makeFrame(kPushTrade, 0, 'Y', toTradeInfo(trade).SerializeAsString()));

    // The order's average over all its fills.
    order.avgPrice = (order.avgPrice * order.filled + trade.price * fill) / (order.filled + fill);
    order.filled += fill;
    order.status = trade.status;
    order.modified = nowLocked();
    out.push_back(makeFrame(kPushOrder, 0, 'Y', orderPushBody(order)));

    // The first fill of a symbol creates the position here, which is why its identity fields are
    // set every time.
    SandboxPosition& pos = m_positions[{order.account, order.symbol}];
    pos.clientId = order.clientId;
    pos.account = order.account;
    pos.symbol = order.symbol;
    // Money: the contract multiplier's worth of each price point.
    const double value = trade.quantity * trade.price * multiplierLocked(order.symbol);
    // Taken before the fill is booked, because realizedPnl is a running total. The difference
    // afterwards is what this one fill realized, and that is what cashMoveLocked needs.
    const double realizedBefore = pos.realizedPnl;
    bookFillLocked(pos, order.side, trade.quantity, trade.price);
    const double cash = cashMoveLocked(order.symbol, order.side, value, pos.realizedPnl - realizedBefore);
    corvu::duv::PositionInfoResponse position;
    fillPosition(pos, position);
    out.push_back(makeFrame(kPushPosition, 0, 'Y', position.SerializeAsString()));

    // The cash changes first and fundsLocked then works on the updated row, so the push shows
    // both. An account without a figures row gets no account push; its trade, order and position
    // frames still go out.
    for (auto& f : m_figures) {
        if (f.account != order.account)
            continue;
        f.cashBalance += cash;
        fundsLocked(f);
        corvu::duv::AcctInfoResponse account;
        fillAccount(f, account);
        out.push_back(makeFrame(kPushAccount, 0, 'Y', account.SerializeAsString()));
        break;  // the account's first currency holds its cash
    }
}

// Fills the working orders the market now reaches, then marks the positions and pushes what moved.
// State changes, frames and the list of connections are all made under one lock; sending starts
// after it is released.
void SandboxGateway::matchWorkingOrders()
{
    // What the market caused, by the client it concerns: each client's
    // sessions see their own orders and funds only.
    std::map<std::string, std::vector<Frame>> out;
    std::map<std::string, std::vector<int>> sessions;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_autoFill && m_fillAtMarket) {
            for (SandboxOrder& o : m_book) {
                // Working orders only: not inactive (6) or pending; limit
                // orders and the conditional ones the market fires.
                if (o.status != "2" && o.status != "3")
                    continue;
                // Stays 0 when neither call below sets it, and fillLocked then finds the price
                // itself.
                double price = 0;
                double market = 0;
                // A conditional order fills when triggeredFillLocked says so. A plain one needs a
                // limit price above zero, a market price for its symbol and no hold from
                // holdsLocked. The market value itself is not used further; the call serves to
                // learn whether there is one.
                if (waitsForTrigger(o) ? triggeredFillLocked(o, price)
                                       : o.price > 1e-9 && marketPriceLocked(o.symbol, market) && !holdsLocked(o, price))
                    fillLocked(o, out[upperId(o.clientId)], -1, price);
            }
        }
        // The rest marked at the market: pushed when it moved them.
        constexpr double kCent = 0.005;
        std::set<std::string> moved;
        for (auto& entry : m_positions) {
            SandboxPosition& p = entry.second;
            const double before = p.unrealizedPnl;
            markLocked(p);
            // Moves below 0.005 stay in the position but are not pushed: from 100.000 to 100.004
            // is silent, from 100.00 to 100.01 is sent.
            if (std::abs(p.unrealizedPnl - before) < kCent)
                continue;
            moved.insert(p.account);
            corvu::duv::PositionInfoResponse position;
            fillPosition(p, position);
            out[upperId(p.clientId)].push_back(makeFrame(kPushPosition, 0, 'Y', position.SerializeAsString()));
        }
        for (SandboxAccountFigures& f : m_figures) {
            if (!moved.count(f.account))
                continue;
            // Taking the account out of the set makes the first matching row the only one
            // recalculated and pushed; its rows in other currencies are passed over.
            moved.erase(f.account);  // the account's first currency holds its book
            fundsLocked(f);
            corvu::duv::AcctInfoResponse account;
            fillAccount(f, account);
            out[upperId(f.clientId)].push_back(makeFrame(kPushAccount, 0, 'Y', account.SerializeAsString()));
        }
        // The connections are read while the lock is still held, because m_connClients must not be
        // read without it.
        for (const auto& entry : out)
            sessions[entry.first] = sessionsLocked(entry.first);
    }
    for (const auto& [client, frames] : out) {
        const auto to = sessions.find(client);
        if (to == sessions.end())
            continue;  // nobody of that client connected: the query shows it later
        // Each client in out was given an entry in sessions above, so one with no connection has
        // an empty list and nothing is sent to it.
        for (int connId : to->second)
            for (const Frame& f : frames)
                m_peer.sendFrame(connId, f);
    }
}

// Checks run from general to particular: body, quantity, after-hours right, pending refusals, the
// symbol's rule, and only then is an order made. An accepted order gets no reply frame of its own;
// its order push is the answer.
void SandboxGateway::doAddOrder(const Frame& request)
{
    corvu::duv::AddOrderRequest req;
    if (!req.ParseFromString(request.body)) {
        replyError(request, kInvalidOrder, "Malformed order");
        return;
    }
    if (req.quantity() <= 0) {
        replyError(request, kInvalidOrder, "Invalid quantity");
        return;
    }
    // The server, not the client's own check, decides who may trade after
    // hours.
    if ((req.instruction2() & kAfterHoursBit) && lacksEntitlement(req.clientid(), "OE.AHFT")) {
        replyError(request, kNotEntitled, "No entitlement for after-hours trading");
        return;
    }
    std::vector<Frame> out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Reject once;
        const auto reject = m_rejects.find(req.symbol());
        // These refusals come ahead of the symbol's standing rule. If the first applies, the
        // attached one is not consulted at all. No order is made and no order number is used up.
        if (takeOneShotRefusal(once) || takeAttachedRefusal(req.algocommand(), once)) {
            out.push_back(makeFrame(request.cmd(), request.requestId(), 'N', errResponseBody(once.code, once.text)));
        } else if (reject != m_rejects.end() && reject->second.at == RejectAt::Gateway) {
            out.push_back(makeFrame(request.cmd(), request.requestId(), 'N', [&] {
                corvu::duv::errResponse err;
                err.set_returncode(reject->second.code);
                err.set_returnmsg(reject->second.text);
                return err.SerializeAsString();
            }()));
        } else {
            SandboxOrder o;
            o.account = req.account();
            o.clientId = req.clientid();
            o.runner = req.runner();
            char no[32];
            // The number is drawn only once the order is certain to be booked, including one
            // booked as refused.
            std::snprintf(no, sizeof no, "SBX%06d", m_nextOrder++);
            o.orderNo = no;
            o.symbol = req.symbol();
            o.exchange = req.exchange();
            o.side = req.ordertype();
            o.openClose = req.openclose();
            o.quantity = req.quantity();
            o.price = req.limitprice();
            o.created = o.modified = nowLocked();
            o.instruction = static_cast<int>(req.instruction());
            o.instruction1 = static_cast<int>(req.instruction1());
            o.instruction2 = static_cast<int>(req.instruction2());
            o.shortSell = static_cast<int>(req.shortsell());
            o.algocommand = req.algocommand();
            o.expiryDate = req.expirydate();
            o.clientref = req.clientref();  // the push carries the request's own reference
            o.operatorflag = req.operatorflag();
            // Only a rule set for a place other than the gateway gets this far. The order exists
            // but is refused: it goes out both as an order push and as an error push, and still
            // enters the book, so the today query shows it.
            if (reject != m_rejects.end()) {
                o.status = "-1";
                o.errCode = reject->second.code;
                o.freetext = reject->second.text;
                out.push_back(makeFrame(kPushOrder, 0, 'Y', orderPushBody(o)));
                out.push_back(makeFrame(kPushErrOrder, 0, 'Y', orderPushBody(o)));
            } else if (o.instruction & 0x20) {
                // A limit order entered inactive waits in the book until activated.
                o.status = "6";
                out.push_back(makeFrame(kPushOrder, 0, 'Y', orderPushBody(o)));
            } else {
                o.status = "2";
                out.push_back(makeFrame(kPushOrder, 0, 'Y', orderPushBody(o)));
                double price = 0;
                // The push with status 2 is already in the list, so clients see the order working
                // before they see its trade. The fill changes the local order, and the book then
                // receives it in its final state.
                if (waitsForTrigger(o) ? triggeredFillLocked(o, price) : m_autoFill && !holdsLocked(o, price))
                    fillLocked(o, out, -1, price);
            }
            m_lastAddNo = o.orderNo;
            m_book.push_back(o);
        }
    }
    sendAll(request.connId, out, req.clientid());
}

// Change, cancel, activate and deactivate: find the book order, refuse a
// finished one, apply the change (which may refuse with a code), push the
// order; otherwise answer 'N' with the code.
void SandboxGateway::amendOrder(const Frame& request, const std::string& orderNo, const char* refusal,
                                const std::function<int(SandboxOrder&)>& change)
{
    std::vector<Frame> out;
    // Stays at this value when no order has the number, which is how the answer below tells "not
    // found" from a refusal.
    int code = kUnknownOrder;
    std::string clientId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& o : m_book) {
            if (o.orderNo != orderNo)
                continue;
            // The change runs with m_mutex held, so it must not call anything that locks it. It
            // has to check before it writes: on a nonzero code nothing is undone, the modified
            // time stays and no push is sent.
            code = isFinished(o) ? kOrderFinished : change(o);
            if (code == 0) {
                o.modified = nowLocked();
                out.push_back(makeFrame(kPushOrder, 0, 'Y', orderPushBody(o)));
                clientId = o.clientId;
            }
            break;
        }
    }
    // Success is reported by the order push to all the client's sessions; a refusal goes to the
    // asker. Both happen after the lock is released.
    if (code == 0)
        sendAll(request.connId, out, clientId);
    else
        replyError(request, code, code == kUnknownOrder ? "Order not found" : refusal);
}

void SandboxGateway::doChangeOrder(const Frame& request)
{
    corvu::duv::ChangeOrderRequest req;
    req.ParseFromString(request.body);
    amendOrder(request, req.orderno(), "Order cannot be changed", [&req](SandboxOrder& o) {
        // The cast gives this return the same type as the plain 0 at the end, as the lambda's
        // deduced return type requires. The test stands before the assignments so that a refused
        // change leaves the order untouched.
        if (req.quantity() <= 0)
            return static_cast<int>(kInvalidOrder);
        o.price = req.limitprice();
        o.quantity = req.quantity();
        // An empty command keeps the one the order has, while price, quantity and expiry date are
        // always overwritten. Nothing is filled here; a new price is tried when matchWorkingOrders
        // next runs.
        if (!req.algocommand().empty())
            o.algocommand = req.algocommand();
        o.expiryDate = req.expirydate();
        return 0;
    });
}

void SandboxGateway::doCancelOrder(const Frame& request)
{
    corvu::duv::CancelOrderRequest req;
    req.ParseFromString(request.body);
    amendOrder(request, req.orderno(), "Order cannot be cancelled", [](SandboxOrder& o) {
        // Only the status changes. Quantity already filled and its average price stay on the
        // order, and amendOrder has turned finished orders away before this runs.
        o.status = "5";
        return 0;
    });
}

void SandboxGateway::doBulkCancel(const Frame& request)
{
    corvu::duv::BulkCancelRequest req;
    req.ParseFromString(request.body);
    std::vector<Frame> out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The account must match; side and symbol narrow the choice. BOTH matches either side and
        // an empty symbol matches all, so BOTH without a symbol cancels every live order of the
        // account. When nothing matches, no frame is sent.
        cancelWorkingLocked(req.account(), [&req](const SandboxOrder& o) {
            const bool sideMatches = req.ordertype() == corvu::duv::ORDER_TYPE_BOTH || o.side == req.ordertype();
            return sideMatches && (req.symbol().empty() || o.symbol == req.symbol());
        }, out);
    }
    sendAll(request.connId, out, req.clientid());
}

// The caller holds m_mutex. The filter is asked only about live orders of the account. The result
// is the client of the last order cancelled, or empty if there was none.
std::string SandboxGateway::cancelWorkingLocked(const std::string& account,
                                                const std::function<bool(const SandboxOrder&)>& matches,
                                                std::vector<Frame>& out)
{
    std::string clientId;
    for (auto& o : m_book) {
        if (o.account != account || isFinished(o) || !matches(o))
            continue;
        o.status = "5";
        o.modified = nowLocked();
        out.push_back(makeFrame(kPushOrder, 0, 'Y', orderPushBody(o)));
        clientId = o.clientId;
    }
    return clientId;
}

int SandboxGateway::cancelWorking(const std::string& account)
{
    std::vector<Frame> out;
    std::vector<int> to;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::string clientId = cancelWorkingLocked(account, [](const SandboxOrder&) { return true; }, out);
        // With nothing cancelled there are no frames either, so it does not matter whom an empty
        // client id would find.
        to = sessionsLocked(clientId);
    }
    for (int connId : to)
        for (const Frame& f : out)
            m_peer.sendFrame(connId, f);
    // Each cancelled order makes exactly one frame, so this is the number of orders cancelled,
    // whether or not anybody was connected to hear of it.
    return int(out.size());
}

void SandboxGateway::doActivation(const Frame& request, bool activate)
{
    corvu::duv::ActiveOrderRequest req;  // the deactivation body has the same fields
    req.ParseFromString(request.body);
    // Only an inactive order can be activated, only a working one (queued or
    // partly filled) deactivated.
    amendOrder(request, req.orderno(), "Order status does not allow it", [activate](SandboxOrder& o) {
        // Activation only puts the order back among the working ones. It is not filled here; that
        // is left to matchWorkingOrders or fillOrder.
        const bool allowed = activate ? o.status == "6" : (o.status == "2" || o.status == "3");
        if (!allowed)
            return static_cast<int>(kWrongStatus);
        o.status = activate ? "2" : "6";
        return 0;
    });
}

// For an account held in HKD and USD the plain query returns its first row and the per-currency
// query returns both. The cash sum covers exactly the rows returned. A client without figures gets
// an empty list and still a good reply.
void SandboxGateway::doQueryAccounts(const Frame& request, bool perCurrency)
{
    corvu::duv::queryAccountInfoRequest req;
    req.ParseFromString(request.body);
    corvu::duv::queryCacheAccountInfoResponse rsp;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> seen;
        double cash = 0;
        for (const auto& f : m_figures) {
            if (f.clientId != req.clientid())
                continue;
            // One element per account, or per account and currency.
            if (!perCurrency && std::find(seen.begin(), seen.end(), f.account) != seen.end())
                continue;
            seen.push_back(f.account);
            fillAccount(f, *rsp.add_accounts());
            cash += f.cashBalance;
        }
        rsp.mutable_account_sum()->set_cashbalance(cash);
    }
    replyOk(request, rsp.SerializeAsString());
}

void SandboxGateway::doQueryPositions(const Frame& request)
{
    corvu::duv::queryAccountPositionRequest req;
    req.ParseFromString(request.body);
    corvu::duv::queryCacheAccountPositionResponse rsp;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Reads the same map the fills update, so a position shows here as soon as its fill is
        // booked. An account without positions gets an empty list, not an error.
        for (const auto& p : m_positions) {
            if (p.second.account == req.account())
                fillPosition(p.second, *rsp.add_positions());
        }
    }
    replyOk(request, rsp.SerializeAsString());
}

void SandboxGateway::doQueryBodPositions(const Frame& request)
{
    corvu::duv::queryBodAccountPositionRequest req;
    req.ParseFromString(request.body);
    corvu::duv::queryBodAccountPositionResponse rsp;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Indexing creates an empty list for an unknown account, which makes the reply empty
        // rather than an error.
        for (const auto& p : m_bodPositions[req.account()]) {
            auto* m = rsp.add_positions();
            m->set_account(p.account);
            m->set_symbol(p.symbol);
            m->set_longquantity(p.longQuantity);
            m->set_shortquantity(p.shortQuantity);
            m->set_avgprice(p.avgPrice);
            m->set_lastprice(p.lastPrice);
            // Amounts are valued at the last price, cvalue at the average price: 2 long with last
            // 110 and average 100 give 220 and 200.
            m->set_amount(p.longQuantity * p.lastPrice);
            m->set_cvalue(p.longQuantity * p.avgPrice);
            m->set_shortamount(p.shortQuantity * p.lastPrice);
            m->set_exchange("HKFE");
            m->set_currency("HKD");
        }
    }
    replyOk(request, rsp.SerializeAsString());
}

void SandboxGateway::doQueryTodayOrders(const Frame& request)
{
    corvu::duv::queryOrderRequest req;
    req.ParseFromString(request.body);
    std::vector<SandboxOrder> orders;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A copy, so adding the book's orders leaves the seeded list as it was, and the reply can
        // be built after the lock is released. The booked orders follow in order of entry,
        // whatever their status, refused and cancelled ones included.
        orders = m_todayOrders[req.account()];
        for (const auto& o : m_book) {
            if (o.account == req.account())
                orders.push_back(o);
        }
    }
    replyOk(request, todayOrdersReply(orders));
}

void SandboxGateway::doQueryTodayTrades(const Frame& request)
{
    corvu::duv::queryTransRequest req;
    req.ParseFromString(request.body);
    std::string body;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        corvu::duv::queryTransResponse rsp;
        // Seeded trades first, then those fillLocked booked, in the order they were made.
        for (const auto& t : m_todayTrades[req.account()])
            fillTransItem(t, *rsp.add_positions());
        for (const auto& t : m_bookTrades) {
            if (t.account == req.account())
                fillTransItem(t, *rsp.add_positions());
        }
        body = rsp.SerializeAsString();
    }
    replyOk(request, body);
}

void SandboxGateway::doQueryHisOrders(const Frame& request)
{
    corvu::duv::queryAccountOrderHisRequest req;
    req.ParseFromString(request.body);
    std::string body;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the seeded history is searched; orders in the book are not part of it. The generic
        // lambda is needed because the item type is known only inside historyPage, and a function
        // template cannot be passed by name there.
        body = historyPage<corvu::duv::queryAccountOrderHisResponse>(req, m_hisOrders[req.account()],
                                                                      [](const SandboxOrder& o, auto& m) { fillOrderItem(o, m); });
    }
    replyOk(request, body);
}

void SandboxGateway::doQueryHisTrades(const Frame& request)
{
    corvu::duv::queryAccountTransHisRequest req;
    req.ParseFromString(request.body);
    std::string body;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        body = historyPage<corvu::duv::queryAccountTransHisResponse>(req, m_hisTrades[req.account()],
                                                                      [](const SandboxTrade& t, auto& m) { fillTransItem(t, m); });
    }
    replyOk(request, body);
}

// Everything follows from the index, so the same arguments always give the same list. Index 3, for
// example, is H0000004 in 00700 on SEHK, side 1, quantity 4, price 20001.5, status 4 and therefore
// filled 4, at 09:00:03.
std::vector<SandboxOrder> SandboxGateway::makeOrders(const std::string& account, int n)
{
    static const char* const kSymbols[] = {"HSIH6", "HHIH6", "MHIH6", "00700", "09988"};
    std::vector<SandboxOrder> out;
    out.reserve(static_cast<size_t>(n));
    char text[64];
    for (int i = 0; i < n; ++i) {
        SandboxOrder o;
        o.account = account;
        o.clientId = account;
        o.runner = account;
        std::snprintf(text, sizeof text, "H%07d", i + 1);
        o.orderNo = text;
        o.symbol = kSymbols[i % 5];
        o.exchange = i % 5 < 3 ? "HKFE" : "SEHK";
        o.side = i % 2;
        o.quantity = 1 + i % 10;
        o.price = 20000 + (i % 400) * 0.5;
        o.status = std::to_string(1 + i % 6);
        o.filled = o.status == "4" ? o.quantity : 0;
        o.avgPrice = o.filled > 0 ? o.price : 0;
        // One order per second from 09:00:00: index 3661 gives 10:01:01. The hour runs from 9 to
        // 16 and then starts again at 9, so beyond 28800 orders the times repeat.
        std::snprintf(text, sizeof text, "2026-03-20 %02d:%02d:%02d", 9 + (i / 3600) % 8, (i / 60) % 60, i % 60);
        o.created = o.modified = text;
        o.instruction = (i % 3 == 0) ? 0x100000 : 0;
        o.clientref = std::to_string(i + 1) + (i % 11 == 0 ? "_SLO" : "");
        if (i % 7 == 0) {
            o.instruction1 = 0x08000000;
            // The text is at most 52 characters here, which fits the buffer of 64. Prices move in
            // halves, so one decimal is exact: index 7 has price 20003.5 and stop price 19953.5.
            std::snprintf(text, sizeof text, "{\"Type\":\"SO\",\"Mode\":1,\"StopPrice\":%.1f,\"Toler\":2}", o.price - 50);
            o.algocommand = text;
        }
        out.push_back(std::move(o));
    }
    return out;
}

// Appends to both lists without clearing them, so several calls can build up one history. Each
// order is filled completely by one trade, added at the same step, which keeps the two lists in
// parallel when they start out the same length.
void SandboxGateway::makeHistory(const std::string& account, const std::string& prefix, const std::string& lastDay,
                                 int days, int perDay, std::vector<SandboxOrder>& orders,
                                 std::vector<SandboxTrade>& trades)
{
    static const char* const kSymbols[] = {"HSIH6", "HHIH6", "MHIH6"};
    int year = 0, month = 0, day = 0;
    std::sscanf(lastDay.c_str(), "%d-%d-%d", &year, &month, &day);
    std::tm last{};
    last.tm_year = year - 1900;
    last.tm_mon = month - 1;
    last.tm_mday = day;
    last.tm_hour = 12;
    // timegm here and gmtime_r below both work in UTC, where each day has 86400 seconds, so
    // stepping back by whole days cannot skip or repeat a date when clocks change.
    const std::time_t lastTime = timegm(&last);
    char text[64];
    int n = 0;
    // Goes from the oldest day to the last one, which is included: three days up to 2026-03-20
    // give the 18th, 19th and 20th.
    for (int d = days - 1; d >= 0; --d) {
        const std::time_t t = lastTime - std::time_t(d) * 86400;
        std::tm when{};
        gmtime_r(&t, &when);
        // n runs on across days and keeps the order numbers distinct, while i starts again each
        // day and sets the time. With prefix A and two orders a day, the second day begins with
        // A00003.
        for (int i = 0; i < perDay; ++i, ++n) {
            SandboxOrder o;
            o.account = account;
            o.clientId = account;
            o.runner = account;
            std::snprintf(text, sizeof text, "%s%05d", prefix.c_str(), n + 1);
            o.orderNo = text;
            o.symbol = kSymbols[n % 3];
            o.side = n % 2;
            o.quantity = 1 + n % 5;
            o.price = 20000 + n % 50;
            o.status = "4";
            o.filled = o.quantity;
            o.avgPrice = o.price;
            // The hour goes round every seven orders: index 6 is 15:42 and index 7 is 09:49, so
            // with more than seven a day the rows are not in time order within the day.
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:00", when.tm_year + 1900, when.tm_mon + 1,
                          when.tm_mday, 9 + i % 7, (i * 7) % 60);
            o.created = o.modified = text;
            SandboxTrade tr;
            tr.account = account;
            tr.clientId = account;
            tr.orderNo = o.orderNo;
            tr.tradeNo = "T" + o.orderNo;
            tr.symbol = o.symbol;
            tr.side = o.side;
            tr.quantity = o.quantity;
            tr.price = o.price;
            tr.created = o.created;
            // The order is moved only after the trade has copied its number, symbol and time;
            // moved earlier, those texts would be gone.
            orders.push_back(std::move(o));
            trades.push_back(std::move(tr));
        }
    }
}

} // namespace sandbox
