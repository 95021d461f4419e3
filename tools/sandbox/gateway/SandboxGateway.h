#pragma once
// A stand-in for the broker's trade gateway on 127.0.0.1, built on the
// framed-peer kit. It speaks the real wire format (21-byte header, corvu.duv
// protobuf bodies) and accepts any number of connections one after another.
//
// The login road is answered from a small account table:
//   200000 login            'Y' + loginResponse (session id, entitlement,
//                           expiry, status, 2FA) or 'N' + errResponse
//   200004 verify session   'Y' for a live session, else 'N' + errResponse
//   200001 logout, 200002 check token, 200009 change password,
//   200015 regenerate password: 'Y' with an empty body or 'N' + errResponse
// Every reply echoes the request's id. The login-session push (300103) is
// sent on demand. A test can override the answer to one command, drop or
// reset the link, refuse connections and send malformed frames. A request
// whose header has a byte set wrong is refused: the connection is closed.
//
// Commands are served by a per-command handler map; a test may replace any
// handler with setHandler.
//
// The order road (SandboxOrderRoad.cpp) keeps a small order book:
//   300001 add order        rejected: 'N' + errResponse (no push); an
//                           after-hours order (instruction2 0x200) of a user
//                           whose entitlement lacks "OE.AHFT" is rejected so;
//                           accepted:
//                           no reply, a 400000 OrderResponse whose clientref
//                           is the request's, then (auto fill) a 500002
//                           TradeInfoResponse, the filled 400000, a 490001
//                           position push and a 490000 account push. A symbol
//                           rejected "at the exchange" is accepted and then
//                           pushed as 400000 and 400004 with status -1. With
//                           auto fill off an order works (2) until fillOrder
//                           fills all or part of it.
//   300002 change, 300003 cancel, 300006 bulk cancel, 300007 activate,
//   300008 deactivate       an unknown or finished order: 'N' + errResponse;
//                           else a 400000 with the new state (no reply).
//                           Orders of the scripted lists are not in the
//                           book: their change or cancel is refused (20002).
//   300010 quote request    no answer (logged under the connection's login)
//   300200 / 300211         the client's account figures (per currency)
//   300201                  the live positions of an account
//   300202                  the scripted beginning-of-day positions
//   300205 / 300206         today's trades / orders: the scripted list, then
//                           the book's own
//   300203 / 300204         the scripted history, kept when its creation time
//                           lies in [beginTime, endTime); the reply carries
//                           the request's id
// The pushes a request causes go to its connection and to every other
// connection holding a session of the same client, whether it logged in
// here or verified (200004) a session the customer centre opened (another
// session of the client sees the order's news, with that session's own
// reference); replies go to the asker only. So do the fills the market
// makes later and the marks of positions and funds. A connection that
// logs out or closes is forgotten.
// Account (490000, 490002) and position (490001) pushes can also be sent on
// demand. Every add, change and cancel is kept in its user's request log as
// it arrived, refused ones included.
//
// Conditional and algorithmic adds (instruction1 0x8000000 with an
// algocommand) work (2) until the market rule fills them as the market
// reaches them (triggeredFillLocked: bracket entries, take-profits and
// stops, OCOs, stops and stop limits) or a test fills them with fillOrder;
// an "MO" command is a market order and fills at once. An order without a
// limit price (AO, MO, a triggered stop) fills at the sandbox's price of its
// symbol (setMarketPrice). A bracket's two requests are linked by the
// "Group" of their commands (groupOrders). refuseNextAdd turns down the next
// add only, where setReply refuses every later one until reset;
// refuseNextAttached turns down the next bracket's attached order once its
// entry is in the book.
//
// The book nets fills per account and symbol as a broker's does: the
// position row's quantity is the net (long positive, short negative), its
// average price that of the net's opening fills (0 when flat), today's
// bought and sold quantities and values grow with every fill. The short
// quantity and its price are left as set (a seeded row's): the terminal
// reads the start-of-day quantity as quantity - shortQuantity - today's net.
// P/L comes from the sandbox's market: unrealized = net x (market price -
// average) x contract multiplier, PNL = realized (of the closing fills) +
// unrealized; without a market price of the symbol the last fill's price
// marks it. The funds row follows: a stock's fill moves cash by its money,
// a future's (setContractMargin) holds margin and moves cash by what it
// realizes; equity moves by the book's P/L.

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FramedPeer.h"
#include "SandboxSessions.h"

namespace sandbox {

// The money figures of one trading account in one currency.
struct SandboxAccountFigures
{
    std::string clientId;
    std::string account;
    std::string currency = "HKD";
    double cashBalance = 0;
    double tradeLimit = 0;
    double bodCashBalance = 0;
    double bodTradeLimit = 0;
    double equity = 0;
    double requiredMargin = 0;
    double maintenanceMargin = 0;
    double exchangeRate = 1;
    // Of the account's book positions, in its first currency's figures
    // (which hold its cash): P/L, unrealized P/L and market value at the
    // market, in money (the contract multiplier applied).
    double pnl = 0;
    double unrealizedPnl = 0;
    double marketValue = 0;
    // The initial and maintenance margin the book's margined positions hold
    // (not on the wire): the required and maintenance margins and the
    // trading limit move by its changes.
    double heldMargin = 0;
    double heldMaintenance = 0;
};

// A live position of the order book.
struct SandboxPosition
{
    std::string clientId;
    std::string account;
    std::string symbol;
    std::string currency = "HKD";
    double quantity = 0;
    double avgPrice = 0;
    double shortQuantity = 0;
    double avgShortPrice = 0;
    double todayBuyQty = 0;
    double todaySellQty = 0;
    double todayBuyValue = 0;
    double todaySellValue = 0;
    // Profit and loss as the gateway reports them: fills derive them from the
    // market (the class comment); a row set by hand keeps its own.
    double pnl = 0;
    double unrealizedPnl = 0;
    // Realized by closing fills (not on the wire: PNL less unrealized).
    double realizedPnl = 0;
};

// A beginning-of-day position.
struct SandboxBodPosition
{
    std::string account;
    std::string symbol;
    double longQuantity = 0;
    double shortQuantity = 0;
    double avgPrice = 0;
    double lastPrice = 0;
};

// One order as the sandbox pushes it and lists it in order replies.
struct SandboxOrder
{
    std::string account;
    std::string clientId;
    std::string runner;
    std::string orderNo;
    std::string symbol;
    std::string exchange = "HKFE";
    int side = 0;                // ORDER_TYPE
    int openClose = 0;
    double quantity = 0;
    double price = 0;
    std::string status = "2";   // decimal text, as on the wire
    double filled = 0;
    double avgPrice = 0;
    std::string created;         // "yyyy-MM-dd hh:mm:ss"
    std::string modified;
    int instruction = 0;
    int instruction1 = 0;
    int instruction2 = 0;
    int shortSell = 0;
    std::string algocommand;
    std::string expiryDate;
    std::string clientref;
    std::string operatorflag = "I";
    int errCode = 0;
    std::string freetext;
};

// One trade as the sandbox pushes it and lists it in trade replies.
struct SandboxTrade
{
    std::string account;
    std::string clientId;
    std::string orderNo;
    std::string tradeNo;
    std::string exchno;
    std::string symbol;
    std::string exchange = "HKFE";
    int side = 0;
    double quantity = 0;
    double price = 0;
    // The order's status once the trade is booked: 4 when it completed the
    // order, 3 when some is left. Decimal text in replies; a number in the push.
    std::string status = "4";
    std::string created;
};

// One add (300001), change (300002) or cancel (300003) request as it reached
// the gateway; the fields a command does not carry stay empty or 0.
struct SandboxRequest
{
    uint32_t cmd = 0;
    std::string clientId;
    std::string account;
    std::string orderNo;
    std::string symbol;
    std::string exchange;
    int side = 0;  // ORDER_TYPE
    int openClose = 0;
    double quantity = 0;
    double price = 0;  // limitPrice
    uint32_t shortSell = 0;
    uint32_t instruction = 0;
    uint32_t instruction1 = 0;
    uint32_t instruction2 = 0;
    std::string clientref;
    std::string runner;
    std::string operatorflag;
    int principaltype = 0;
    std::string algocommand;
    std::string expiryDate;
    // History queries (300203, 300204): the range asked for.
    std::string beginTime;
    std::string endTime;
};

struct GatewayAccount
{
    std::string account;
    std::string password;
    std::string entitlement = "OE.AHFT,TRADE.HKFE";
    std::string expireTime = "1800";  // session lifetime, seconds
    int status = 0;                   // 2: the password must be changed
    int need2FA = 0;                  // non-zero: check token before verify
    int tokenType = 2;                // TOKEN_TYPE_NO
    int resendInterval = 60;
    std::string pwdExpiry = "2030-12-31 23:59:59";
    std::string token;                // expected by check token
    std::string pin;
    std::string checkMsg;             // e-mail or phone for regenerate password
    // Non-zero: a login with the right password is refused with this code.
    int loginErrorCode = 0;
    std::string loginErrorText;
};

// What a login-session push carries (the fields a client acts on; the
// others are filled with fixed texts).
struct LoginSessionPush
{
    std::string sessionId;
    std::string loginId;
    int status = 1;  // 1 valid, 2 logged in elsewhere, -2 forced off, 0/-1 timed out
    int userType = 0;
    int sessionDuration = 1800;
};

class SandboxGateway
{
public:
    // Error codes of the sandbox's errResponse bodies.
    enum ErrorCode : int {
        kBadCredentials = 101004,
        kBadSession = 10002,
        kBadToken = 10003,
        // A wrong old password in a change: one of the two codes the
        // terminal reads as such (the customer centre answers the other).
        kBadOldPassword = 200041,
        kBadCheckMessage = 10005,
        kUnknownAccount = 10006,
        kInvalidOrder = 20001,    // quantity or price not above 0
        kUnknownOrder = 20002,    // change/cancel/activate of an order not in the book
        kOrderFinished = 20003,   // the order is filled or cancelled
        kWrongStatus = 20004,     // activate of a non-inactive, deactivate of a non-working order
        kNotEntitled = 20005,     // an after-hours order from a user without "OE.AHFT"
    };

    // Where an order on a rejected symbol is turned down.
    enum class RejectAt {
        Gateway,   // 'N' reply with errResponse, nothing pushed
        Exchange,  // accepted, then pushed as rejected (400000 and 400004)
    };

    // How the next replies to a command are answered instead of normally.
    enum class Reply {
        Normal,
        ErrorWithBody,    // 'N' + errResponse{code, text}
        ErrorEmptyBody,   // 'N', no body
        ErrorUndecodable, // 'N', a body that is no protobuf message
        OkUndecodable,    // 'Y', a body that is no protobuf message
        Silent,           // no answer at all
    };

    // A bad header is followed by more bytes and then by the frames given to
    // sendMalformed, each in a write of its own (FramedPeer::sendBadHeader).
    enum class Malformed {
        TooLong,         // header announcing 4096001 bytes
        CacheSize,       // header announcing exactly 4096000 bytes
        Negative,        // header whose length has the top bit set
        ShortLength,     // header announcing 5 bytes
        StartByte,       // header starting with 0x00
        UnknownCommand,  // a well-formed frame of command 999999
    };

    // Called on the peer's thread for a received request.
    using Handler = std::function<void(SandboxGateway& gateway, const Frame& request)>;

    SandboxGateway();
    ~SandboxGateway();

    bool start(uint16_t port = 0);
    void stop();
    uint16_t port() const { return m_peer.port(); }
    QString host() const { return QString::fromLatin1(FramedPeer::kHost); }
    FramedPeer& peer() { return m_peer; }

    // Client ids match upper-cased.
    void addAccount(const GatewayAccount& account);
    // The session table, shared with a customer centre of the same sandbox.
    void setSessionTable(std::shared_ptr<SessionTable> table);
    std::shared_ptr<SessionTable> sessionTable() const;
    // The next session verification fails.
    void failNextVerify();
    // Told (outside the lock) of each password changed here: account, password.
    using PasswordChanged = std::function<void(const std::string& account, const std::string& password)>;
    void setPasswordChangedHandler(PasswordChanged handler);
    // Sets a password as a change does (no longer to be changed or expiring);
    // false for an unknown account. Tells no handler.
    bool setPassword(const std::string& account, const std::string& password);
    // Adds or replaces the handler of a command.
    void setHandler(uint32_t cmd, Handler handler);
    void setReply(uint32_t cmd, Reply reply, int code = 0, const std::string& text = std::string());

    // Answers a request (same command and request id).
    void replyOk(const Frame& request, const std::string& body = std::string());
    void replyError(const Frame& request, int code, const std::string& text);

    // Scripted traffic on the newest accepted connection. A client's connect
    // completes before the peer's thread has accepted it: wait with
    // peer().waitForAccepted / waitForOpenConnections before scripting.
    bool pushLoginSession(const LoginSessionPush& push);
    bool pushFrame(const Frame& frame);
    bool sendMalformed(Malformed kind, const std::vector<Frame>& after = {});
    void dropConnection() { m_peer.closeConnection(-1); }
    void resetConnection() { m_peer.resetConnection(-1); }
    void setRefusing(bool refusing) { m_peer.setRefusing(refusing); }

    // ---- Order road ----
    // The accounts of a client: one entry per account and currency.
    void addTradingAccount(const SandboxAccountFigures& figures);
    void setPosition(const SandboxPosition& position);
    void setBodPositions(const std::string& account, std::vector<SandboxBodPosition> positions);
    // Scripted lists, answered before the book's own orders and trades.
    void setTodayOrders(const std::string& account, std::vector<SandboxOrder> orders);
    void setTodayTrades(const std::string& account, std::vector<SandboxTrade> trades);
    void setHistoryOrders(const std::string& account, std::vector<SandboxOrder> orders);
    void setHistoryTrades(const std::string& account, std::vector<SandboxTrade> trades);
    // Orders on this symbol are rejected with the code and text.
    void rejectSymbol(const std::string& symbol, int code, const std::string& text, RejectAt at = RejectAt::Gateway);
    // Accepted orders fill at once at their price (default on); under the
    // market rule (setFillAtMarket) as the market reaches them.
    void setAutoFill(bool autoFill);
    // The market rule (off by default; the sandbox program's): with auto
    // fill on, an accepted limit order of a symbol the market prices fills
    // at once only when marketable (a buy at or above the market's price, a
    // sell at or below it), at the better of the two prices; otherwise it
    // works until matchWorkingOrders finds the market at its price.
    void setFillAtMarket(bool on);
    // Auto fill at once at the order's own price even under the market rule
    // (tests that want every order filled whatever the market does).
    void setAutoFillAtOnce(bool atOnce);
    // On (the default, for in-process tests whose link logs in nowhere):
    // while no connection holds a session, fillOrder pushes on the newest
    // connection. Off (the sandbox program): to the order's client's
    // sessions only, whoever else is connected.
    void setBareLinkPushes(bool on);
    // The time text of what the book creates ("yyyy-MM-dd hh:mm:ss"); empty:
    // the local clock at the moment (the sandbox program's).
    void setNow(const std::string& now);

    bool pushOrder(const SandboxOrder& order, uint32_t cmd = 400000);
    // Fills part of a live book order (all of what is left when quantity is
    // negative or larger): the trade, the order (3 or 4), position and
    // account pushes, to every session of the order's client and no other
    // connection (while no connection holds any session, to the newest one:
    // setBareLinkPushes). False when no live book order has the number, for
    // a quantity of 0 (no exchange reports an empty trade), or when no
    // connection took the pushes (the fill is booked all the same).
    bool fillOrder(const std::string& orderNo, double quantity);
    // Cancels every working order of the account, with the order pushes a
    // bulk cancel sends, to every session of its client; how many.
    int cancelWorking(const std::string& account);
    // A live (working) order: not filled, cancelled or rejected.
    static bool isLive(const SandboxOrder& order);
    // The positions of the book, ordered by account and symbol.
    std::vector<SandboxPosition> positions() const;
    // What "book" prints: a line per working book order (not filled,
    // cancelled or rejected), then per position, then "book end":
    //   book order <no> account=<a> symbol=<s> side=<0|1> price=<p> qty=<q> filled=<f> status=<st>
    //   book position account=<a> symbol=<s> net=<n> avg=<p> pnl=<x> unrealized=<u>
    // Numbers as requestLine writes them.
    std::string bookText() const;

    // ---- Request lines ----
    // One line per order request the gateway takes, after it has handled it:
    //   request <type> account=<a> symbol=<s> side=<n> price=<p> qty=<q> order=<no>
    // type: add, change, cancel, bulk-cancel, activate, deactivate, quote.
    // An accepted add names the order number the book gave it, a refused one
    // "-"; a change, cancel, activation or deactivation names the order it
    // asked for, with the account, symbol and side of the book's order ("-"
    // when the book has none) and the price and quantity the request carries
    // (0 when it carries none); a quote request names the user logged in
    // on its connection as the account. Empty texts are written "-";
    // numbers in the shortest form ("20000", "19.5").
    using RequestPrinter = std::function<void(const std::string& line)>;
    // Called on the peer's thread; none by default.
    void setRequestPrinter(RequestPrinter printer);
    // ---- Seeded book orders and test controls (SandboxSeeding.cpp) ----
    // Puts an order straight into the book as it stands (status, filled
    // quantity, instruction words and instruction text kept), as if added
    // earlier: unlike a scripted list its change, cancel and activation are
    // served. An empty number gets the book's next one. Pushes nothing;
    // returns the number.
    std::string seedBookOrder(SandboxOrder order);
    // One order of the account in each of the nine status groups an order
    // list filters by, in this order: rejected (-1), pending (1), queued (2),
    // partly filled (3), filled (4), cancelled (5), inactive (6), inactive
    // conditional (6, instruction1 0x8000000), pending submit (6, instruction1
    // 0x1000000). Numbers are left empty for seedBookOrder.
    static std::vector<SandboxOrder> statusOrders(const std::string& account, const std::string& symbol = "HSIH6",
                                                  double price = 20000);
    // Conditional orders of instruction types 1 to 6 in that order: SO, TSO,
    // BBO, SLO, SMO, OCO, each with its instruction text around the price.
    // SO, TSO, SLO and SMO wait inactive (6) for their trigger; BBO and OCO
    // work (2) at their profit price. The BBO's group is "BBO-<account>".
    static std::vector<SandboxOrder> conditionalOrders(const std::string& account, int side = 0,
                                                       const std::string& symbol = "HSIH6", double price = 20000);
    // The opening leg of a BBO's group: a BBO order with the same group text
    // at the open price; seed it before the BBO so a group look-up finds it.
    static SandboxOrder bboGroupPartner(const SandboxOrder& bbo, double openPrice, const std::string& status = "2");
    // Cancels a live book order as the exchange would, between two test
    // steps: pushes it with status 5. False when no live book order has the
    // number.
    bool cancelBookOrder(const std::string& orderNo);
    // n trades spread over the given orders (their account, number, symbol,
    // side, price and time), numbered "G0000000" on.
    static std::vector<SandboxTrade> makeTrades(const std::vector<SandboxOrder>& orders, int n);
    bool pushTrade(const SandboxTrade& trade);
    bool pushAccount(const SandboxAccountFigures& figures, bool perCurrency = false);
    bool pushPosition(const SandboxPosition& position);
    // The wire body of an order push, for scripted traffic.
    static std::string orderPushBody(const SandboxOrder& order);
    // The wire body of a today's-orders reply (300206) holding these orders.
    static std::string todayOrdersReply(const std::vector<SandboxOrder>& orders);

    // The connections that hold a session of the client (logged in or
    // verified here, not logged out, open), in the order opened.
    std::vector<int> sessionConnections(const std::string& clientId) const;
    std::vector<SandboxOrder> bookOrders() const;  // in order of arrival
    // The adds, changes and cancels a user (client id, matched upper-cased)
    // sent, in order of arrival, refused and malformed-free ones alike (a body
    // that does not decode names no user and is not kept).
    std::vector<SandboxRequest> requestLog(const std::string& clientId) const;
    void clearRequestLogs();
    // n orders of an account with varied fields, for long replies.
    static std::vector<SandboxOrder> makeOrders(const std::string& account, int n);
    // Past business of one account: `perDay` filled orders (with their
    // trades) on each of the `days` days up to and including `lastDay`
    // ("yyyy-MM-dd"), order numbers prefixed by `prefix`.
    static void makeHistory(const std::string& account, const std::string& prefix, const std::string& lastDay,
                            int days, int perDay, std::vector<SandboxOrder>& orders, std::vector<SandboxTrade>& trades);

    // ---- Conditional and algorithmic orders ----
    // The price at which orders without a limit price fill.
    void setMarketPrice(const std::string& symbol, double price);
    // Where the market's price of a symbol comes from before setMarketPrice's
    // (the sandbox program's market path); false: it has none. Called under
    // the book's lock, from any thread: it must not call the gateway.
    using PriceSource = std::function<bool(const std::string& symbol, double& price)>;
    void setPriceSource(PriceSource source);
    // As the market moves: fills the working orders it reached (market rule
    // and auto fill on) and marks positions and funds at it, pushing what
    // changed to the sessions of the client it concerns.
    void matchWorkingOrders();
    // The next add (one only) is answered 'N' + errResponse{code, text}.
    void refuseNextAdd(int code, const std::string& text);
    // The next attached order of a bracket (an add whose command's "Group"
    // names an order already in the book; one only) is answered 'N' +
    // errResponse{code, text}; its entry is booked as usual.
    void refuseNextAttached(int code, const std::string& text);
    // Units of price per contract in P/L (1 unless set).
    void setContractMultiplier(const std::string& symbol, double multiplier);
    // A margined contract (a future), with its initial and maintenance
    // margin per contract in money. Its fills move no cash by their value:
    // the account's required and maintenance margins follow the net held
    // (|net| x the margin), the trading limit falls by the margin held, and
    // cash moves by the P/L each closing fill realizes. Symbols without a
    // margin (stocks, options) move cash by each fill's money.
    void setContractMargin(const std::string& symbol, double initial, double maintenance);
    // The book orders whose command carries this "Group", in order of arrival.
    std::vector<SandboxOrder> groupOrders(const std::string& group) const;

    // State.
    std::string sessionOf(const std::string& account) const;  // empty when not logged in
    bool isLiveSession(const std::string& sessionId) const;
    std::string passwordOf(const std::string& account) const;
    int statusOf(const std::string& account) const;
    std::string entitlementOf(const std::string& account) const;  // empty for an unknown account

private:
    struct Override
    {
        Reply reply = Reply::Normal;
        int code = 0;
        std::string text;
    };

    void onFrame(const Frame& request);
    // Keeps an add, change or cancel in its user's request log.
    void logRequest(const Frame& request);
    // True when the user is known and its entitlement list lacks the right.
    bool lacksEntitlement(const std::string& clientId, const std::string& right) const;
    void doLogin(const Frame& request);
    void doLogout(const Frame& request);
    void doCheckToken(const Frame& request);
    void doVerifySession(const Frame& request);
    void doChangePwd(const Frame& request);
    void doRegeneratePwd(const Frame& request);

    // Order road.
    struct Reject
    {
        int code = 0;
        std::string text;
        RejectAt at = RejectAt::Gateway;
    };
    void installOrderRoad();
    void doAddOrder(const Frame& request);
    void doChangeOrder(const Frame& request);
    void doCancelOrder(const Frame& request);
    void doBulkCancel(const Frame& request);
    // Cancels the account's working orders that `matches` takes, their
    // pushes added to out; the client of the last one. Under the lock.
    std::string cancelWorkingLocked(const std::string& account, const std::function<bool(const SandboxOrder&)>& matches,
                                    std::vector<Frame>& out);
    void doActivation(const Frame& request, bool activate);
    void amendOrder(const Frame& request, const std::string& orderNo, const char* refusal,
                    const std::function<int(SandboxOrder&)>& change);
    void doQueryAccounts(const Frame& request, bool perCurrency);
    void doQueryPositions(const Frame& request);
    void doQueryBodPositions(const Frame& request);
    void doQueryTodayOrders(const Frame& request);
    void doQueryTodayTrades(const Frame& request);
    void doQueryHisOrders(const Frame& request);
    void doQueryHisTrades(const Frame& request);
    // Sends frames built under the lock once it is released; the pushes
    // among them (request id 0) also to the other connections logged in as
    // clientId.
    void sendAll(int connId, const std::vector<Frame>& frames, const std::string& clientId = std::string());
    // The connections on which a session of the client logged in or was
    // verified, and that are still open. Under the lock.
    std::vector<int> sessionsLocked(const std::string& clientId) const;
    // A fill of a book order: the trade, the filled order, the position and
    // the account pushes. Called under the lock.
    // `price` above 0: the fill's price (else fillPriceLocked's).
    void fillLocked(SandboxOrder& order, std::vector<Frame>& out, double quantity = -1, double price = 0);
    // The market's price of a symbol (price source, then setMarketPrice's).
    bool marketPriceLocked(const std::string& symbol, double& price) const;
    // Whether the market rule holds an accepted order back; `price` gets the
    // fill's price when it does not. Under the lock.
    bool holdsLocked(const SandboxOrder& order, double& price) const;
    // Whether a limit on that side is marketable at the market's price;
    // `price` gets the better of the two for the order when it is.
    static bool marketable(int side, double limit, double market, double& price);
    // Under the market rule (auto fill on, not at once): whether the market
    // fills a conditional order now, and at what price. A bracket's entry
    // is a limit; its attached order works once the entry filled, as a
    // take-profit limit (its StopGain) and a stop (StopLoss) the market's
    // price fires, filled at the market; an OCO is such a pair on its own.
    // A stop (SO by its Mode, SMO by its side) fills at the market once
    // fired, a stop limit (SLO) becomes a limit at its price. Trailing stops
    // and the algorithms wait for fillOrder. Under the lock.
    bool triggeredFillLocked(SandboxOrder& order, double& price);
    // Whether the entry of the bracket group has filled. Under the lock.
    bool entryFilledLocked(const QString& group) const;
    // P/L, market value and equity of the account's cash figures from its
    // positions. Under the lock.
    void fundsLocked(SandboxAccountFigures& figures) const;
    // The time text of now (setNow). Under the lock.
    std::string nowLocked() const;

    // Conditional and algorithmic orders.
    // True when the add is to be refused once; takes the refusal. Under the lock.
    bool takeOneShotRefusal(Reject& refusal);
    // Whether an accepted add waits for its trigger. Under the lock.
    static bool waitsForTrigger(const SandboxOrder& order);
    // The price a fill of the order takes. Under the lock.
    double fillPriceLocked(const SandboxOrder& order) const;
    // True when the add is the attached order of a bracket whose entry is in
    // the book and one such add is to be refused; takes the refusal. Under
    // the lock.
    bool takeAttachedRefusal(const std::string& algocommand, Reject& refusal);
    // Nets a fill into its position and prices it. Under the lock.
    void bookFillLocked(SandboxPosition& position, int side, double quantity, double price);
    // Unrealized and total P/L of a position at the market. Under the lock.
    void markLocked(SandboxPosition& position) const;
    double multiplierLocked(const std::string& symbol) const;
    struct Margin
    {
        double initial = 0;
        double maintenance = 0;
    };
    // The margin a contract holds per lot; null for a symbol without one.
    const Margin* marginLocked(const std::string& symbol) const;
    // What a fill of the symbol moves the account's cash by: its money for
    // a symbol without a margin, the P/L it realized for a margined one.
    double cashMoveLocked(const std::string& symbol, int side, double value, double realized) const;
    // The initial and maintenance margin the account's book positions hold.
    Margin heldMarginLocked(const std::string& account) const;
    // The request line of a request handled just now (requestLine's form);
    // empty for a command that prints none.
    std::string requestLine(const Frame& request);
    std::map<std::string, double> m_marketPrices;  // by symbol
    PriceSource m_priceSource;
    bool m_fillAtMarket = false;
    bool m_autoFillAtOnce = false;
    bool m_bareLinkPushes = true;
    std::map<std::string, double> m_multipliers;   // by symbol
    std::map<std::string, Margin> m_margins;       // by symbol
    std::set<std::string> m_triggered;             // fired stop limits, by order number
    // The price of the last fill of a symbol the market has no price of.
    std::map<std::string, double> m_lastFillPrices;
    bool m_refuseNextAdd = false;
    Reject m_nextAddRefusal;
    bool m_refuseNextAttached = false;
    Reject m_nextAttachedRefusal;
    RequestPrinter m_requestPrinter;
    // The number the last add was booked under; empty when it was refused.
    std::string m_lastAddNo;

    FramedPeer m_peer;
    mutable std::mutex m_mutex;
    std::map<uint32_t, Handler> m_handlers;
    std::map<uint32_t, Override> m_overrides;
    std::map<std::string, GatewayAccount> m_accounts;  // by upper-cased client id
    std::shared_ptr<SessionTable> m_table = std::make_shared<SessionTable>();
    bool m_failNextVerify = false;
    PasswordChanged m_passwordChanged;

    std::vector<SandboxAccountFigures> m_figures;
    std::map<std::pair<std::string, std::string>, SandboxPosition> m_positions;  // (account, symbol)
    std::map<std::string, std::vector<SandboxBodPosition>> m_bodPositions;
    std::map<std::string, std::vector<SandboxOrder>> m_todayOrders;
    std::map<std::string, std::vector<SandboxTrade>> m_todayTrades;
    std::map<std::string, std::vector<SandboxOrder>> m_hisOrders;
    std::map<std::string, std::vector<SandboxTrade>> m_hisTrades;
    std::map<std::string, Reject> m_rejects;  // by symbol
    std::map<std::string, std::vector<SandboxRequest>> m_requestLogs;  // by upper-cased client id
    // Whose session a connection holds (a login here, or a session of the
    // customer centre verified here), until it logs out or closes: the
    // client's pushes go to each; requests without a client id of their own
    // (the quote request) are logged under it.
    std::map<int, std::string> m_connClients;
    std::vector<SandboxOrder> m_book;
    std::vector<SandboxTrade> m_bookTrades;
    bool m_autoFill = true;
    std::string m_now = "2026-03-20 09:30:00";
    int m_nextOrder = 1;
    int m_nextTrade = 1;
};

} // namespace sandbox
