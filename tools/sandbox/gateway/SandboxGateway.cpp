/*
 * Plays the server side of a trade login over framed connections, with the accounts held in
 * memory. FramedPeer hands each received frame to onFrame, which logs it, then either sends a
 * scripted answer or runs the handler registered for the command. The login handlers decode the
 * body, decide under m_mutex and reply once the lock is released. Sessions live in a SessionTable
 * that another server may share, while m_connClients records which client each connection speaks
 * for. Pushes and malformed frames are sent on request rather than in answer to a frame.
 */
#include "SandboxGateway.h"

#include "DuvBodies.h"
#include "duv_msg.pb.h"

namespace sandbox {

namespace {

// These numbers are the keys of m_handlers and m_overrides. The first six are requests served
// here; kPushLoginSession and kUnknownCommand are only ever sent by this code.
constexpr uint32_t kLogin = 200000;
constexpr uint32_t kLogout = 200001;
constexpr uint32_t kCheckToken = 200002;
constexpr uint32_t kVerifySession = 200004;
constexpr uint32_t kChangePwd = 200009;
constexpr uint32_t kRegeneratePwd = 200015;
constexpr uint32_t kPushLoginSession = 300103;
constexpr uint32_t kUnknownCommand = 999999;

} // namespace

// The handlers capture nothing and receive the gateway as an argument. The tables and peer
// callbacks are set up here, so they are in place before start() can bring in a frame.
SandboxGateway::SandboxGateway()
{
    m_handlers[kLogin] = [](SandboxGateway& g, const Frame& f) { g.doLogin(f); };
    m_handlers[kLogout] = [](SandboxGateway& g, const Frame& f) { g.doLogout(f); };
    m_handlers[kCheckToken] = [](SandboxGateway& g, const Frame& f) { g.doCheckToken(f); };
    m_handlers[kVerifySession] = [](SandboxGateway& g, const Frame& f) { g.doVerifySession(f); };
    m_handlers[kChangePwd] = [](SandboxGateway& g, const Frame& f) { g.doChangePwd(f); };
    m_handlers[kRegeneratePwd] = [](SandboxGateway& g, const Frame& f) { g.doRegeneratePwd(f); };
    installOrderRoad();
    m_peer.setFrameHandler([this](FramedPeer&, const Frame& f) { onFrame(f); });
    // A closed connection's session gets no more pushes, and its entry goes.
    m_peer.setCloseHandler([this](FramedPeer&, int connId) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connClients.erase(connId);
    });
}

SandboxGateway::~SandboxGateway()
{
    // m_peer is declared before m_mutex and the handler maps, so C++ would destroy it after them.
    // The explicit stop comes while everything the peer's callbacks use still exists.
    stop();
}

bool SandboxGateway::start(uint16_t port)
{
    return m_peer.start(port);
}

void SandboxGateway::stop()
{
    m_peer.stop();
}

void SandboxGateway::addAccount(const GatewayAccount& account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Adding "abc" after "ABC" replaces the whole entry, password and status included. The record
    // keeps the spelling given, which is what a login response returns.
    m_accounts[upperId(account.account)] = account;
}

// The table must not be null, because the handlers use it unchecked. Sessions opened in the
// previous table are no longer found after a swap, but m_connClients is left as it was.
void SandboxGateway::setSessionTable(std::shared_ptr<SessionTable> table)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_table = std::move(table);
}

std::shared_ptr<SessionTable> SandboxGateway::sessionTable() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The caller gets shared ownership, so the table outlives a concurrent setSessionTable while
    // it is in use.
    return m_table;
}

void SandboxGateway::setPasswordChangedHandler(PasswordChanged handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_passwordChanged = std::move(handler);
}

bool SandboxGateway::setPassword(const std::string& account, const std::string& password)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto acc = m_accounts.find(upperId(account));
    if (acc == m_accounts.end())
        return false;
    acc->second.password = password;
    acc->second.status = 0;
    // A default-constructed account supplies the far-off expiry, so the default in the header
    // stays the one place that defines it.
    acc->second.pwdExpiry = GatewayAccount().pwdExpiry;
    return true;
}

void SandboxGateway::failNextVerify()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNextVerify = true;
}

// Takes effect from the next frame, since onFrame runs a copy. An empty handler makes the command
// go unanswered.
void SandboxGateway::setHandler(uint32_t cmd, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[cmd] = std::move(handler);
}

// The override stays for every later request of the command until it is set again; Reply::Normal
// gives the command back to its handler. Code and text matter only for ErrorWithBody.
void SandboxGateway::setReply(uint32_t cmd, Reply reply, int code, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_overrides[cmd] = Override{reply, code, text};
}

void SandboxGateway::replyOk(const Frame& request, const std::string& body)
{
    m_peer.sendFrame(request.connId, makeFrame(request.cmd(), request.requestId(), 'Y', body));
}

void SandboxGateway::replyError(const Frame& request, int code, const std::string& text)
{
    m_peer.sendFrame(request.connId, makeFrame(request.cmd(), request.requestId(), 'N', errResponseBody(code, text)));
}

// An override wins over a handler, including one installed with setHandler, and the handler is
// then not run at all.
void SandboxGateway::onFrame(const Frame& request)
{
    // Logged before any scripted answer or handler: the log shows what the
    // client sent, whatever the gateway made of it.
    logRequest(request);
    // Both are copied out so that nothing runs under m_mutex. The handlers lock it themselves and
    // std::mutex is not recursive, so calling one with the lock held would deadlock. With no
    // override found, `over` keeps its default, Reply::Normal.
    Handler handler;
    Override over;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto o = m_overrides.find(request.cmd());
        if (o != m_overrides.end())
            over = o->second;
        auto h = m_handlers.find(request.cmd());
        if (h != m_handlers.end())
            handler = h->second;
    }
    const auto reply = [&](char result, const std::string& body) {
        m_peer.sendFrame(request.connId, makeFrame(request.cmd(), request.requestId(), result, body));
    };
    RequestPrinter printer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        printer = m_requestPrinter;
        // Without this reset, an add answered by an override or refused by its handler would be
        // printed with the number of the previous add.
        m_lastAddNo.clear();
    }
    // After the handler: an add's line names the number it was booked under.
    struct PrintAfter
    {
        SandboxGateway& gateway;
        const Frame& request;
        const RequestPrinter& printer;
        // A destructor covers every return of the switch below, so scripted and silent answers are
        // printed too. The printer it refers to is declared earlier and therefore still alive
        // here.
        ~PrintAfter()
        {
            if (!printer)
                return;
            const std::string line = gateway.requestLine(request);
            if (!line.empty())
                printer(line);
        }
    } printAfter{*this, request, printer};
    switch (over.reply) {
    case Reply::Normal:
        if (handler)
            handler(*this, request);
        return;  // a command nobody serves gets no answer, like a gateway that ignores it
    case Reply::ErrorWithBody:
        reply('N', errResponseBody(over.code, over.text));
        return;
    case Reply::ErrorEmptyBody:
        reply('N', std::string());
        return;
    case Reply::ErrorUndecodable:
        reply('N', kUndecodableBody);
        return;
    case Reply::OkUndecodable:
        reply('Y', kUndecodableBody);
        return;
    case Reply::Silent:
        return;
    }
}

// The outcome is carried out of the lock in two values: a non-zero scriptedCode is a scripted
// refusal, and an empty session id in rsp means bad credentials. An unknown account and a wrong
// password thus get the same answer.
void SandboxGateway::doLogin(const Frame& request)
{
    corvu::duv::loginRequest req;
    if (!req.ParseFromString(request.body)) {
        replyError(request, kBadCredentials, "Malformed login request");
        return;
    }
    corvu::duv::loginResponse rsp;
    int scriptedCode = 0;
    std::string scriptedText;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_accounts.find(upperId(req.account()));
        if (it == m_accounts.end() || it->second.password != req.passwd()) {
            rsp.Clear();
        } else if (it->second.loginErrorCode != 0) {
            scriptedCode = it->second.loginErrorCode;
            scriptedText = it->second.loginErrorText;
        } else {
            const GatewayAccount& acc = it->second;
            const std::string sessionId = m_table->open("SBX-SESSION-", acc.account);
            // Keeps the id as the client typed it, so whoever compares it must upper-case both
            // sides, as doLogout does.
            m_connClients[request.connId] = req.account();
            rsp.set_account(acc.account);
            rsp.set_sessionid(sessionId);
            rsp.set_tokentype(static_cast<corvu::duv::TokenType>(acc.tokenType));
            rsp.set_resendinterval(acc.resendInterval);
            rsp.set_entitlement(acc.entitlement);
            rsp.set_expiretime(acc.expireTime);
            rsp.set_status(acc.status);
            rsp.set_need2fa(acc.need2FA);
            rsp.set_pwdexirydatetime(acc.pwdExpiry);
        }
    }
    if (scriptedCode != 0)
        replyError(request, scriptedCode, scriptedText);
    else if (rsp.sessionid().empty())
        replyError(request, kBadCredentials, "Invalid account or password");
    else
        replyOk(request, rsp.SerializeAsString());
}

void SandboxGateway::doLogout(const Frame& request)
{
    corvu::duv::logoutRequest req;
    bool ok = false;
    // sessionTable() locks m_mutex itself, so it has to be called before the lock below is taken.
    // A body that does not decode leaves ok false and is answered as an unknown session.
    if (req.ParseFromString(request.body))
        ok = sessionTable()->close(req.sessionid(), req.account());
    if (ok) {
        // The session ended: its connection hears no more of the client.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto who = m_connClients.find(request.connId);
        // A connection may close a session of a client other than its own. If it holds "abc", a
        // logout of "ABC" removes the entry, while a logout of "XYZ" leaves it and its pushes in
        // place.
        if (who != m_connClients.end() && upperId(who->second) == upperId(req.account()))
            m_connClients.erase(who);
    }
    if (ok)
        replyOk(request);
    else
        replyError(request, kBadSession, "Session not found");
}

// The session, token and pin must all match, and one error covers every failure. Nothing is
// recorded: passing leaves the account and the session unchanged.
void SandboxGateway::doCheckToken(const Frame& request)
{
    corvu::duv::checkTokenRequest req;
    bool ok = false;
    if (req.ParseFromString(request.body)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto acc = m_accounts.find(upperId(req.account()));
        ok = acc != m_accounts.end() && m_table->matches(req.sessionid(), req.account())
             && acc->second.token == req.token() && acc->second.pin == req.pin();
    }
    if (ok)
        replyOk(request);
    else
        replyError(request, kBadToken, "Invalid verification code");
}

void SandboxGateway::doVerifySession(const Frame& request)
{
    corvu::duv::verifySession req;
    bool ok = false;
    if (req.ParseFromString(request.body)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // "fail-heartbeat": the next verification fails as an expired one would.
        ok = !m_failNextVerify && m_table->matches(req.sessionid(), req.clientid());
        // Cleared by any verification that decodes, even one that would have failed anyway. A
        // malformed body leaves the flag set for the next request.
        m_failNextVerify = false;
        // A session opened at the customer centre is taken up on this
        // connection by its verification: the client's pushes reach it from
        // now on, as they reach a connection that logged in here.
        if (ok)
            m_connClients[request.connId] = req.clientid();
    }
    if (ok)
        replyOk(request);
    else
        replyError(request, kBadSession, "Session expired");
}

void SandboxGateway::doChangePwd(const Frame& request)
{
    corvu::duv::changePassword req;
    // This starting value also answers a body that does not decode and an empty new password; only
    // an unknown account gets a different code.
    int code = kBadOldPassword;
    PasswordChanged changed;
    std::string account;
    if (req.ParseFromString(request.body)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto acc = m_accounts.find(upperId(req.account()));
        if (acc == m_accounts.end()) {
            code = kUnknownAccount;
        } else if (acc->second.password == req.oldpasswd() && !req.newpasswd().empty()) {
            // A new password is neither to be changed nor about to expire.
            acc->second.password = req.newpasswd();
            acc->second.status = 0;
            acc->second.pwdExpiry = GatewayAccount().pwdExpiry;
            // The handler is told the stored spelling of the account, not the one in the request.
            account = acc->second.account;
            changed = m_passwordChanged;
            code = 0;
        }
    }
    // Called with the lock released, so the handler may call back into the gateway. It runs before
    // the reply, so by the time the client reads 'Y' the handler has returned.
    if (code == 0 && changed)
        changed(account, req.newpasswd());
    if (code == 0)
        replyOk(request);
    else
        replyError(request, code, code == kUnknownAccount ? "Unknown account" : "Old password is wrong");
}

void SandboxGateway::doRegeneratePwd(const Frame& request)
{
    corvu::duv::requestRegeneratePasswd req;
    bool ok = false;
    if (req.ParseFromString(request.body)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto acc = m_accounts.find(upperId(req.account()));
        // An account without a contact text is refused even when the request's text is empty too.
        // The stored password is not touched on success.
        ok = acc != m_accounts.end() && !acc->second.checkMsg.empty() && acc->second.checkMsg == req.checkmsg();
    }
    if (ok)
        replyOk(request);
    else
        replyError(request, kBadCheckMessage, "Account and contact do not match");
}

bool SandboxGateway::pushLoginSession(const LoginSessionPush& push)
{
    corvu::duv::loginSession msg;
    msg.set_sessionid(push.sessionId);
    msg.set_loginid(push.loginId);
    msg.set_usertype(push.userType);
    msg.set_index(1);
    msg.set_status(push.status);
    msg.set_logintime("2026-03-20 09:30:00");
    msg.set_tokentime("2026-03-20 09:30:05");
    msg.set_accountexpiredate("2030-12-31");
    msg.set_clientip("127.0.0.1");
    msg.set_appid("sandbox");
    msg.set_appversion("1.0.0");
    msg.set_devicename("internet");
    msg.set_entitlementlist("OE.AHFT");
    msg.set_sessionduration(push.sessionDuration);
    msg.set_brokerid("SBX");
    msg.set_omsinstanceid("OMS1");
    // Connection -1 stands for the newest accepted one, and request id 0 marks a frame that
    // answers no request.
    return m_peer.sendFrame(-1, makeFrame(kPushLoginSession, 0, 'Y', msg.SerializeAsString()));
}

bool SandboxGateway::pushFrame(const Frame& frame)
{
    return m_peer.sendFrame(-1, frame);
}

// Maps the public kind to the peer's own BadHeader, which keeps that type out of the callers' way.
bool SandboxGateway::sendMalformed(Malformed kind, const std::vector<Frame>& after)
{
    BadHeader bad = BadHeader::TooLong;
    switch (kind) {
    case Malformed::TooLong:
        bad = BadHeader::TooLong;
        break;
    case Malformed::CacheSize:
        bad = BadHeader::CacheSize;
        break;
    case Malformed::Negative:
        bad = BadHeader::Negative;
        break;
    case Malformed::ShortLength:
        bad = BadHeader::ShortLength;
        break;
    case Malformed::StartByte:
        bad = BadHeader::StartByte;
        break;
    case Malformed::UnknownCommand:
        // This frame is well formed, so it takes the normal send path and returns at once; the
        // frames in `after` are not sent for this kind.
        return m_peer.sendFrame(-1, makeFrame(kUnknownCommand, 0, 'Y', "unknown"));
    }
    return m_peer.sendBadHeader(-1, bad, kPushLoginSession, after);
}

std::string SandboxGateway::sessionOf(const std::string& account) const
{
    // Asks the shared table, so a session opened by another holder of the table is found as well.
    return sessionTable()->sessionOf(account);
}

bool SandboxGateway::isLiveSession(const std::string& sessionId) const
{
    return sessionTable()->isLive(sessionId);
}

std::string SandboxGateway::passwordOf(const std::string& account) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_accounts.find(upperId(account));
    // An unknown account and an empty password both give an empty string.
    return it == m_accounts.end() ? std::string() : it->second.password;
}

int SandboxGateway::statusOf(const std::string& account) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_accounts.find(upperId(account));
    // Returns -1 for an unknown account, as 0 is the status of an account whose password needs no
    // change.
    return it == m_accounts.end() ? -1 : it->second.status;
}

std::string SandboxGateway::entitlementOf(const std::string& account) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_accounts.find(upperId(account));
    return it == m_accounts.end() ? std::string() : it->second.entitlement;
}

} // namespace sandbox
