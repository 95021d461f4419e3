/*
 * Answers a framed TCP protocol (login, logout, token and password commands) and, on a second
 * port, HTTP requests for a stored configuration, hot symbols and fixed pages. Frames enter at
 * onFrame, data requests at onHttp; each first looks for a scripted outcome and otherwise does the
 * real work. The two sides meet in the session table: a login opens a session there, and the data
 * requests are checked against it. Settings, accounts and recorded requests are shared under
 * m_mutex, a plain std::mutex, so code that runs with it held must not call a method that locks it
 * again.
 */
#include "SandboxCustomerCenter.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include "ccs.pb.h"
#include "DuvBodies.h"
#include "duv_msg.pb.h"

namespace sandbox {

namespace {

constexpr uint32_t kHeartbeat = 150001;
// Travels both ways: doQuoteChange answers it as a request, and pushQuoteChange sends it unasked.
constexpr uint32_t kQuoteChange = 150002;
constexpr uint32_t kReconnect = 150003;
constexpr uint32_t kLogin = 200000;
constexpr uint32_t kLogout = 200001;
constexpr uint32_t kCheckToken = 200002;
constexpr uint32_t kChangePwd = 200009;
constexpr uint32_t kRegeneratePwd = 200015;

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The base of the JSON answers: the success paths call it with code 0 and then insert "data" where
// there is some, while the failure paths send it as it is.
QJsonObject codeOnly(int code, const QString& message)
{
    return QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
}

// A page of the broker's web site as the sandbox stands in for it: the
// title and one line in the address's language (simplified or traditional
// Chinese), then the same in English.
struct WebPage
{
    // The constructor registers one HTTP handler for each entry under this path.
    const char* path;
    const char* title;    // UTF-8
    const char* line;     // UTF-8
    const char* english;  // title
    const char* lang;     // the html lang attribute
};

constexpr WebPage kWebPages[] = {
    {"/privacy_sc.html", "隐私政策", "这是本地沙盒的隐私政策页面：沙盒不收集、不上传任何个人数据。",
     "Privacy Policy", "zh-Hans"},
    {"/privacy_tc.html", "私隱政策", "這是本地沙盒的私隱政策頁面：沙盒不收集、不上傳任何個人數據。",
     "Privacy Policy", "zh-Hant"},
    {"/agreement_sc.html", "服务协议", "这是本地沙盒的服务协议页面：沙盒的行情与成交均为模拟，不构成任何交易。",
     "Service Agreement", "zh-Hans"},
    {"/agreement_tc.html", "服務協議", "這是本地沙盒的服務協議頁面：沙盒的行情與成交均為模擬，不構成任何交易。",
     "Service Agreement", "zh-Hant"},
    {"/guide_pro_sc.html", "使用指南（专业版）", "这是本地沙盒的使用指南页面：用户 demo / demo123 登录沙盒。",
     "Program Guide (premium)", "zh-Hans"},
    {"/guide_pro_tc.html", "使用指南（專業版）", "這是本地沙盒的使用指南頁面：用戶 demo / demo123 登錄沙盒。",
     "Program Guide (premium)", "zh-Hant"},
    {"/guide_lite_sc.html", "使用指南（简易版）", "这是本地沙盒的使用指南页面：用户 demo / demo123 登录沙盒。",
     "Program Guide (lite)", "zh-Hans"},
    {"/guide_lite_tc.html", "使用指南（簡易版）", "這是本地沙盒的使用指南頁面：用戶 demo / demo123 登錄沙盒。",
     "Program Guide (lite)", "zh-Hant"},
    {"/buy", "购买服务", "这是本地沙盒的购买页面：沙盒的服务无需购买。", "Purchase", "zh-Hans"},
};

// The four-argument arg() fills all places in one pass, so a "%1" inside a title or line would
// stay as text; chained arg() calls would substitute into it. The table's texts go in unescaped,
// so a "<" or "&" in them would be read as markup.
HttpAnswer webPageAnswer(const WebPage& page)
{
    const QString title = QString::fromUtf8(page.title);
    const QString english = QString::fromLatin1(page.english);
    HttpAnswer answer;
    answer.contentType = "text/html; charset=utf-8";
    answer.body = QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">"
                                 "<title>%2 · %3 (sandbox)</title></head>\n<body><h1>%2</h1><p>%4</p>"
                                 "<h2>%3</h2><p>This is the local sandbox's page, standing in for the broker's: "
                                 "nothing here is a real policy, agreement or offer.</p></body></html>\n")
                      .arg(QString::fromLatin1(page.lang), title, english, QString::fromUtf8(page.line))
                      .toUtf8();
    return answer;
}

} // namespace

SandboxCustomerCenter::SandboxCustomerCenter()
{
    // The handlers capture this, so the object has to stay at its address for as long as the two
    // servers run.
    m_peer.setFrameHandler([this](FramedPeer&, const Frame& f) { onFrame(f); });
    // These three paths share onHttp, which tells them apart by the captured path; p is a copy for
    // each handler because the loop variable is gone when a request comes.
    for (const char* path : {kOwnDataReq, kHotSymbolReq, kOwnDataUpdate}) {
        const QString p = QString::fromLatin1(path);
        m_http.setHandler(p, [this, p](const HttpRequest& r) { return onHttp(p, r); });
    }
    // The page answers are built once here and held by value in the handlers. They don't go
    // through onHttp, so they need no session and setHttpFailure has no effect on them.
    for (const WebPage& page : kWebPages) {
        const HttpAnswer answer = webPageAnswer(page);
        m_http.setHandler(QString::fromLatin1(page.path), [answer](const HttpRequest&) { return answer; });
    }
}

SandboxCustomerCenter::~SandboxCustomerCenter()
{
    stop();
}

// HTTP is started only after TCP has come up. False can therefore mean that the TCP side is
// already running; stop() ends both.
bool SandboxCustomerCenter::start(uint16_t port, quint16 httpPort)
{
    return m_peer.start(port) && m_http.start(httpPort);
}

// The destructor calls this too, so it also runs when start() never did or after an earlier
// stop().
void SandboxCustomerCenter::stop()
{
    m_http.stop();
    m_peer.stop();
}

// ---------------------------------------------------------------- TCP

void SandboxCustomerCenter::addAccount(const CcsAccount& account)
{
    // The key goes through upperId, as it does in each lookup in m_accounts, while the account
    // keeps its own spelling for the replies. Adding an account with the same key replaces the
    // whole record, password included.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accounts[upperId(account.account)] = account;
}

void SandboxCustomerCenter::setSessionTable(std::shared_ptr<SessionTable> table)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_table = std::move(table);
}

void SandboxCustomerCenter::setPasswordChangedHandler(PasswordChanged handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_passwordChanged = std::move(handler);
}

// Does to the record what a successful doChangePwd does, resetting status and expiry along with
// the password, but doesn't call the password-changed handler. Returns false and changes nothing
// for an unknown account.
bool SandboxCustomerCenter::setPassword(const std::string& account, const std::string& password)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_accounts.find(upperId(account));
    if (it == m_accounts.end())
        return false;
    it->second.password = password;
    it->second.status = 0;
    it->second.pwdExpiry = CcsAccount().pwdExpiry;
    return true;
}

// Returns a shared pointer, so the caller can go on using the table without the lock, even if
// setSessionTable installs another one meanwhile. It locks m_mutex, so code that already holds the
// lock uses m_table directly.
std::shared_ptr<SessionTable> SandboxCustomerCenter::sessionTable() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_table;
}

void SandboxCustomerCenter::setAddresses(const CcsAddresses& addresses)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_addresses = addresses;
}

// The scripted reply stays in force until it is set again; Reply::Normal brings back the real
// handling. It doesn't touch heartbeats and reconnect announcements, because onFrame deals with
// those before it looks here.
void SandboxCustomerCenter::setReply(uint32_t cmd, Reply reply, int code, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_overrides[cmd] = Override{reply, code, text};
}

void SandboxCustomerCenter::setQuoteChange(const CcsQuoteChange& change)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quoteChange = change;
}

void SandboxCustomerCenter::setQuoteChangeFor(int mode, const CcsQuoteChange& change)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quoteChangeByMode[mode] = change;
}

// A change set for the mode wins over the general one, and the mode asked for is written over the
// stored one. With a change set only for mode 2, asking for mode 3 gives the general change with
// its mode set to 3.
CcsQuoteChange SandboxCustomerCenter::quoteChangeFor(int mode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_quoteChangeByMode.find(mode);
    CcsQuoteChange change = it != m_quoteChangeByMode.end() ? it->second : m_quoteChange;
    change.mode = mode;
    return change;
}

namespace {
std::string quoteChangeBody(const CcsQuoteChange& c)
{
    CCS::QuoteChange msg;
    msg.set_mode(c.mode);
    msg.set_id(c.id);
    msg.set_deviceid(c.deviceId);
    msg.set_platform(c.platform);
    msg.set_version(c.version);
    msg.set_quote(c.quote);
    msg.set_klinefast(c.klineFast);
    msg.set_klinesub(c.klineSub);
    msg.set_histicker(c.hisTicker);
    return msg.SerializeAsString();
}
} // namespace

// No request is being answered here, so the request id is 0 instead of one echoed from a frame.
bool SandboxCustomerCenter::pushQuoteChange(const CcsQuoteChange& change)
{
    return m_peer.sendFrame(-1, makeFrame(kQuoteChange, 0, 'Y', quoteChangeBody(change)));
}

std::string SandboxCustomerCenter::sessionOf(const std::string& account) const
{
    return sessionTable()->sessionOf(account);
}

// The table takes the session id first, the reverse of this method's order; both are strings, so
// the compiler would not notice a swap.
void SandboxCustomerCenter::addSession(const std::string& account, const std::string& sessionId)
{
    sessionTable()->add(sessionId, account);
}

// An empty result means either an unknown account or one whose password is empty.
std::string SandboxCustomerCenter::passwordOf(const std::string& account) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_accounts.find(upperId(account));
    return it == m_accounts.end() ? std::string() : it->second.password;
}

std::vector<CcsLoginSeen> SandboxCustomerCenter::logins() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logins;
}

std::vector<CcsReconnectSeen> SandboxCustomerCenter::reconnects() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reconnects;
}

// Counts the frames kept by m_peer; onFrame can drop heartbeats without counting them itself.
size_t SandboxCustomerCenter::heartbeatCount() const
{
    return m_peer.framesOf(kHeartbeat).size();
}

// Echoes the command and request id on the connection the request came from, which ties the answer
// to its request. Success is marked 'Y', failure in replyError 'N'.
void SandboxCustomerCenter::replyOk(const Frame& request, const std::string& body)
{
    m_peer.sendFrame(request.connId, makeFrame(request.cmd(), request.requestId(), 'Y', body));
}

void SandboxCustomerCenter::replyError(const Frame& request, int code, const std::string& text)
{
    m_peer.sendFrame(request.connId, makeFrame(request.cmd(), request.requestId(), 'N', errResponseBody(code, text)));
}

void SandboxCustomerCenter::onFrame(const Frame& request)
{
    // Heartbeats and reconnect announcements are one-way.
    if (request.cmd() == kHeartbeat)
        return;
    if (request.cmd() == kReconnect) {
        doReconnect(request);
        return;
    }
    // Without an entry this stays a default Override, which has to mean Reply::Normal for the
    // command to reach its handler. It is copied out so that the lock is released before the
    // switch: the handlers below take m_mutex themselves.
    Override over;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto o = m_overrides.find(request.cmd());
        if (o != m_overrides.end())
            over = o->second;
    }
    const auto reply = [&](char result, const std::string& body) {
        m_peer.sendFrame(request.connId, makeFrame(request.cmd(), request.requestId(), result, body));
    };
    switch (over.reply) {
    case Reply::Normal:
        break;
    case Reply::ErrorWithBody:
        reply('N', errResponseBody(over.code, over.text));
        return;
    case Reply::ErrorEmptyBody:
        reply('N', std::string());
        return;
    case Reply::OkUndecodable:
        reply('Y', kUndecodableBody);
        return;
    case Reply::Silent:
        return;
    }
    switch (request.cmd()) {
    case kLogin: doLogin(request); break;
    case kLogout: doLogout(request); break;
    case kCheckToken: doCheckToken(request); break;
    case kChangePwd: doChangePwd(request); break;
    case kRegeneratePwd: doRegeneratePwd(request); break;
    case kQuoteChange: doQuoteChange(request); break;
    default: break;  // a command nobody serves gets no answer
    }
}

// Decides everything under the lock and sends the answer after releasing it. The outcomes are a
// malformed request, bad credentials, an error scripted for the account, or a full login response.
void SandboxCustomerCenter::doLogin(const Frame& request)
{
    CCS::loginRequest req;
    if (!req.ParseFromString(request.body)) {
        replyError(request, kBadCredentials, "Malformed login request");
        return;
    }
    CCS::LoginRsp rsp;
    bool ok = false;
    int scriptedCode = 0;
    std::string scriptedText;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_accounts.find(upperId(req.account()));
        ok = it != m_accounts.end() && it->second.password == req.passwd();
        // Recorded before the outcome is settled, so failed attempts are listed too; a request
        // that doesn't parse is not. The flag tells whether the credentials matched: a right
        // password on an account with a scripted error is recorded as true although the client
        // gets an error.
        m_logins.push_back(CcsLoginSeen{req.account(), ok, req.machineid(), req.appversion(), req.clientip(),
                                        req.devicename()});
        // Checked before a session is opened, so a scripted login error leaves no session behind.
        // It also needs the right password; a wrong one gets the ordinary credentials error.
        if (ok && it->second.loginErrorCode != 0) {
            scriptedCode = it->second.loginErrorCode;
            scriptedText = it->second.loginErrorText;
        } else if (ok) {
            const CcsAccount& acc = it->second;
            // The session is opened under the stored spelling of the account, not the one typed by
            // the client, and the response carries that spelling as well.
            const std::string sessionId = m_table->open("CCS-SESSION-", acc.account);
            CCS::loginResponse* s = rsp.mutable_sessioninfo();
            s->set_account(acc.account);
            s->set_sessionid(sessionId);
            s->set_tokentype(static_cast<CCS::TokenType>(acc.tokenType));
            s->set_resendinterval(acc.resendInterval);
            s->set_entitlement(acc.entitlement);
            s->set_expiretime(acc.expireTime);
            s->set_status(acc.status);
            s->set_need2fa(acc.need2FA);
            s->set_pwdexirydatetime(acc.pwdExpiry);
            // An account without a list of its own is reported as a list holding just itself.
            s->set_accountlist(acc.accountList.empty() ? acc.account : acc.accountList);
            s->set_isdormancy(acc.isDormancy);
            CCS::ipGroup* ip = rsp.mutable_ipinfo();
            ip->set_duv(m_addresses.duv);
            ip->set_quote(m_addresses.quote);
            ip->set_klinefast(m_addresses.klineFast);
            ip->set_klineslow(m_addresses.klineSlow);
            ip->set_klinerealtime(m_addresses.klineRealTime);
            ip->set_productmaster(m_addresses.productMaster);
            ip->set_klinefile(m_addresses.klineFile);
            ip->set_histicker(m_addresses.hisTicker);
            ip->set_wanip(m_addresses.wanIp);
            rsp.set_corprolevel(acc.corproLevel);
        }
    }
    if (!ok) {
        replyError(request, kBadCredentials, "Invalid client ID or password");
        return;
    }
    if (scriptedCode != 0) {
        replyError(request, scriptedCode, scriptedText);
        return;
    }
    replyOk(request, rsp.SerializeAsString());
}

// A body that doesn't parse and a session the table won't close for this account end in the same
// error.
void SandboxCustomerCenter::doLogout(const Frame& request)
{
    CCS::logoutRequest req;
    bool ok = false;
    if (req.ParseFromString(request.body))
        ok = sessionTable()->close(req.sessionid(), req.account());
    if (ok)
        replyOk(request);
    else
        replyError(request, kBadSession, "Invalid session");
}

// Needs a session that matches the account as well as the right token and pin; one error covers
// all the mismatches, so the client can't tell which part failed. m_table is used directly because
// sessionTable() would lock m_mutex a second time.
void SandboxCustomerCenter::doCheckToken(const Frame& request)
{
    CCS::checkTokenRequest req;
    bool ok = false;
    if (req.ParseFromString(request.body)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_accounts.find(upperId(req.account()));
        ok = it != m_accounts.end() && m_table->matches(req.sessionid(), req.account()) &&
             it->second.token == req.token() && it->second.pin == req.pin();
    }
    if (ok)
        replyOk(request);
    else
        replyError(request, kBadToken, "Invalid verification code");
}

// The old password is checked and the new one stored under one lock, so no other change can slip
// in between.
void SandboxCustomerCenter::doChangePwd(const Frame& request)
{
    CCS::changePassword req;
    bool ok = false;
    PasswordChanged changed;
    std::string account;
    if (req.ParseFromString(request.body)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_accounts.find(upperId(req.account()));
        ok = it != m_accounts.end() && it->second.password == req.oldpasswd();
        if (ok) {
            // A new password is neither to be changed nor about to expire.
            it->second.password = req.newpasswd();
            it->second.status = 0;
            it->second.pwdExpiry = CcsAccount().pwdExpiry;
            account = it->second.account;
            changed = m_passwordChanged;
        }
    }
    // Called after the lock is released, so the handler may call back into this object, for
    // example passwordOf(). It runs before the reply, so by the time the client sees success the
    // handler has returned.
    if (ok && changed)
        changed(account, req.newpasswd());
    if (ok)
        replyOk(request);
    else
        replyError(request, kBadOldPassword, "Old password is incorrect");
}

void SandboxCustomerCenter::doRegeneratePwd(const Frame& request)
{
    CCS::requestRegeneratePasswd req;
    bool ok = false;
    if (req.ParseFromString(request.body)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_accounts.find(upperId(req.account()));
        // An account with no checkMsg is refused outright; without that test a request that leaves
        // the field empty would match it. The password itself is not changed here.
        ok = it != m_accounts.end() && !it->second.checkMsg.empty() && it->second.checkMsg == req.checkmsg();
    }
    if (ok)
        replyOk(request);
    else
        replyError(request, kBadCheckMessage, "E-mail address or phone number does not match");
}

void SandboxCustomerCenter::doQuoteChange(const Frame& request)
{
    CCS::QuoteChange req;
    req.ParseFromString(request.body);
    // quoteChangeFor takes the lock itself, so none is held here. The id comes from the request
    // and replaces the stored one.
    CcsQuoteChange change = quoteChangeFor(req.mode());
    change.id = req.id();
    replyOk(request, quoteChangeBody(change));
}

// Only recorded for reconnects(); nothing is sent back.
void SandboxCustomerCenter::doReconnect(const Frame& request)
{
    CCS::ReconnectionReq req;
    req.ParseFromString(request.body);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reconnects.push_back(CcsReconnectSeen{req.id(), req.type(), req.sessionid(), req.appversion(), req.machineid(),
                                            req.delay()});
}

// ---------------------------------------------------------------- HTTP

QString SandboxCustomerCenter::encodeConfig(const QJsonObject& config)
{
    return QString::fromLatin1(qCompress(compact(config)).toBase64());
}

// Bytes that can't be uncompressed give an empty text, which then fails as JSON, so one test
// covers damage at each stage. An array at the top level is refused too. An empty object is valid
// and looks just like the failure result, so a caller that must tell them apart has to pass ok.
QJsonObject SandboxCustomerCenter::decodeConfig(const QString& payload, bool* ok)
{
    const QByteArray text = qUncompress(QByteArray::fromBase64(payload.toLatin1()));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    const bool good = error.error == QJsonParseError::NoError && doc.isObject();
    if (ok)
        *ok = good;
    return good ? doc.object() : QJsonObject();
}

// The account is the key as given, without upperId, and the HTTP side looks up the request's "id"
// in the same way, so the two must be spelled alike.
void SandboxCustomerCenter::setStoredConfig(const std::string& account, const QJsonObject& config)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_configs[account] = config;
}

QJsonObject SandboxCustomerCenter::storedConfig(const std::string& account) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_configs.find(account);
    return it == m_configs.end() ? QJsonObject() : it->second;
}

void SandboxCustomerCenter::setHotSymbols(const std::string& commaSeparated)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hotSymbols = commaSeparated;
}

// Holds for the path until set again; HttpFailure::None ends it. The code and text are used by
// ErrorCode alone and delayMs by Slow alone.
void SandboxCustomerCenter::setHttpFailure(const QString& path, HttpFailure failure, int code, const QString& text,
                                           int delayMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_httpScripts[path] = HttpScript{failure, code, text, delayMs};
}

// Takes no lock: onHttp calls it with m_mutex held, as it does the three http methods below.
bool SandboxCustomerCenter::liveSession(const std::string& id, const std::string& sessionId) const
{
    return m_table->matches(sessionId, id);
}

// "data" is a string that itself contains JSON, whose own "data" holds the encodeConfig text, so a
// client parses twice before decoding. An update is flatter: its "data" is the encoded text
// directly.
QJsonObject SandboxCustomerCenter::httpOwnDataReq(const std::string& id)
{
    QJsonObject out = codeOnly(0, QStringLiteral("success"));
    auto it = m_configs.find(id);
    // No stored configuration yet: an empty "data" text.
    QString data;
    if (it != m_configs.end())
        data = QString::fromUtf8(compact(QJsonObject{{QStringLiteral("data"), encodeConfig(it->second)}}));
    out.insert(QStringLiteral("data"), data);
    return out;
}

QJsonObject SandboxCustomerCenter::httpHotSymbols()
{
    QJsonObject out = codeOnly(0, QStringLiteral("success"));
    const QJsonObject inner{{QStringLiteral("hotSymbol"), QString::fromStdString(m_hotSymbols)}};
    out.insert(QStringLiteral("data"), QString::fromUtf8(compact(inner)));
    return out;
}

// The payload is decoded before anything is stored, so bad data leaves the earlier configuration
// in place.
QJsonObject SandboxCustomerCenter::httpUpdate(const std::string& id, const QString& payload)
{
    bool ok = false;
    const QJsonObject config = decodeConfig(payload, &ok);
    if (!ok)
        return codeOnly(kBadData, QStringLiteral("Invalid data"));
    m_configs[id] = config;
    return codeOnly(0, QStringLiteral("success"));
}

HttpAnswer SandboxCustomerCenter::onHttp(const QString& path, const HttpRequest& request)
{
    HttpAnswer answer;
    // Held to the end, so a request sees one consistent state and an update can't interleave with
    // a read.
    std::lock_guard<std::mutex> lock(m_mutex);
    HttpScript script;
    auto s = m_httpScripts.find(path);
    if (s != m_httpScripts.end())
        script = s->second;
    // The first three failures return at once: the session isn't checked and an update isn't
    // stored. Slow and NoCode go on, so an update sent under them does take effect.
    switch (script.failure) {
    case HttpFailure::ErrorCode:
        answer.body = compact(codeOnly(script.code, script.text));
        return answer;
    case HttpFailure::InvalidJson:
        // The object is cut off after "data": so that parsing it fails.
        answer.body = "{\"code\":0,\"data\":";
        return answer;
    case HttpFailure::HttpError:
        answer.status = 500;
        answer.body = "Internal Server Error";
        answer.contentType = "text/plain";
        return answer;
    case HttpFailure::Slow:
        // The delay is handed over in the answer and not waited for here, where it would keep
        // m_mutex locked.
        answer.delayMs = script.delayMs;
        break;
    case HttpFailure::None:
    case HttpFailure::NoCode:
        break;
    }

    // A body that isn't a JSON object becomes an empty one, and the id and session id then come
    // out as empty strings for the session check.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const std::string id = body.value(QStringLiteral("id")).toString().toStdString();
    const std::string sessionId = body.value(QStringLiteral("sessionId")).toString().toStdString();
    QJsonObject out;
    if (!liveSession(id, sessionId)) {
        out = codeOnly(kBadSession, QStringLiteral("Invalid session"));
    } else if (path == QLatin1String(kOwnDataReq)) {
        out = httpOwnDataReq(id);
    } else if (path == QLatin1String(kHotSymbolReq)) {
        out = httpHotSymbols();
    } else {
        // The remaining path is kOwnDataUpdate; a further path registered for onHttp in the
        // constructor would land here unless it gets its own branch.
        out = httpUpdate(id, body.value(QStringLiteral("data")).toString());
    }
    // Removed last, so the answer is otherwise the real one, including an "Invalid session" one,
    // which then keeps only its message.
    if (script.failure == HttpFailure::NoCode)
        out.remove(QStringLiteral("code"));
    answer.body = compact(out);
    return answer;
}

} // namespace sandbox
