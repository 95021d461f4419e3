#pragma once
// A stand-in for the broker's customer centre on 127.0.0.1: its framed TCP
// link (21-byte header, corvu.duv requests, CCS replies) and its HTTP
// service, each on a port chosen by the system.
//
// TCP, answered from a small account table (every reply echoes the request id):
//   200000 login            'Y' + CCS.LoginRsp (session data, account list,
//                           dormancy, the eight service addresses in ipInfo,
//                           corproLevel) or 'N' + errResponse
//   200001 logout, 200002 check token, 200009 change password,
//   200015 regenerate password: 'Y' with an empty body or 'N' + errResponse
//   150001 heartbeat, 150003 reconnect: recorded, never answered
//   150002 quote change: answered with 'Y' + CCS.QuoteChange (the addresses
//                        set by setQuoteChange, the mode asked for); can be
//                        pushed unasked with pushQuoteChange
// A test can override the answer to a command (error, empty error, body that
// does not decode, silence), drop or reset the link, refuse connections, send
// a bad header followed by frames (sendMalformed) and write raw bytes through
// peer(). A request whose header has a byte set wrong is refused: the
// connection is closed.
//
// HTTP (POST, JSON bodies; "code" 0 is success):
//   /api/owndata/req     {"appName","appVersion","id","sessionId","type"} ->
//                        {"code":0,"message":..,"data":"{\"data\":\"<payload>\"}"}
//   /api/hotsymbol/req   {"id","sessionId","type"} ->
//                        {"code":0,"message":..,"data":"{\"hotSymbol\":\"A,B\"}"}
//   /api/owndata/update  {"appName","appVersion","data":"<payload>","id","sessionId","type"} ->
//                        {"code":0,"message":..}; the payload is stored per id
// <payload> is base64 of Qt's compressed form of the compact JSON text. A
// request whose id and session id do not name a live session gets code
// 10002. Scripted failures per path: another "code", a body that is not
// JSON, a body without "code", an answer delayed past the client's time-out,
// an HTTP error status.

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FramedPeer.h"
#include "HttpPeer.h"
#include "SandboxSessions.h"

namespace sandbox {

struct CcsAccount
{
    std::string account;
    std::string password;
    std::string entitlement = "OE.AHFT,TRADE.HKFE";
    std::string expireTime = "1800";  // session lifetime, seconds
    int status = 0;                   // 2: the password must be changed
    int need2FA = 0;
    int tokenType = 2;                // TOKEN_TYPE_NO
    int resendInterval = 60;
    std::string pwdExpiry = "2030-12-31 23:59:59";
    std::string accountList;          // defaults to the account itself
    std::string isDormancy = "N";
    std::string corproLevel = "premium";  // "lite": delayed quotes
    std::string token;                // expected by check token
    std::string pin;
    std::string checkMsg;             // e-mail or phone for regenerate password
    // Non-zero: a login with the right password is refused with this code.
    int loginErrorCode = 0;
    std::string loginErrorText;
};

// The ipInfo of a login reply: "host:port" texts.
struct CcsAddresses
{
    std::string duv = "127.0.0.1:9001";
    std::string quote = "127.0.0.1:9002";
    std::string klineFast = "127.0.0.1:9003";
    std::string klineSlow = "127.0.0.1:9004";
    std::string klineRealTime = "127.0.0.1:9005";
    std::string productMaster = "127.0.0.1:9006";
    std::string klineFile = "127.0.0.1:9007";
    std::string hisTicker = "127.0.0.1:9008";
    std::string wanIp = "203.0.113.9";
};

// The body of a quote change (answer or push).
struct CcsQuoteChange
{
    int mode = 0;
    std::string id;
    std::string deviceId = "sandbox-device";
    std::string platform = "pc";
    std::string version = "1.0.0";
    std::string quote = "127.0.0.1:9012";
    std::string klineFast = "127.0.0.1:9013";
    std::string klineSub = "127.0.0.1:9015";
    std::string hisTicker = "127.0.0.1:9018";
};

// What a login request carried (password not kept).
struct CcsLoginSeen
{
    std::string account;
    bool passwordMatched = false;
    std::string machineId;
    std::string appVersion;
    std::string clientIP;
    std::string deviceName;
};

// What a reconnect announcement (150003) carried.
struct CcsReconnectSeen
{
    std::string id;
    int type = 0;
    std::string sessionId;
    std::string appVersion;
    std::string machineId;
    int delay = 0;
};

class SandboxCustomerCenter
{
public:
    enum ErrorCode : int {
        kBadCredentials = 101004,
        kBadSession = 10002,
        // The gateway's code for a wrong verification code: one broker, one
        // table of codes (20003 is the gateway's refusal of a finished order).
        kBadToken = 10003,
        // A wrong old password in a change (the gateway answers 200041).
        kBadOldPassword = 200008,
        kBadCheckMessage = 20005,
        kBadData = 20007,
    };

    enum class Reply {
        Normal,
        ErrorWithBody,   // 'N' + errResponse{code, text}
        ErrorEmptyBody,  // 'N', no body
        OkUndecodable,   // 'Y', a body that is no protobuf message
        Silent,          // no answer
    };

    enum class HttpFailure {
        None,
        ErrorCode,    // {"code":<code>,"message":<text>}
        InvalidJson,  // a body that is not JSON
        NoCode,       // the normal answer without "code"
        Slow,         // the normal answer after delayMs
        HttpError,    // HTTP status 500
    };

    static constexpr const char* kOwnDataReq = "/api/owndata/req";
    static constexpr const char* kHotSymbolReq = "/api/hotsymbol/req";
    static constexpr const char* kOwnDataUpdate = "/api/owndata/update";

    SandboxCustomerCenter();
    ~SandboxCustomerCenter();

    bool start(uint16_t port = 0, quint16 httpPort = 0);
    void stop();
    uint16_t port() const { return m_peer.port(); }
    quint16 httpPort() const { return m_http.port(); }
    QString host() const { return QString::fromLatin1(FramedPeer::kHost); }
    FramedPeer& peer() { return m_peer; }
    // The HTTP port also serves the web pages the shipped server
    // configuration names there (privacy policy, service agreement, program
    // guides, purchase page): each a short page in its address's language
    // saying it is the sandbox's, to any method and session, as text/html.
    HttpPeer& http() { return m_http; }

    // ---- TCP ----
    // Client ids match upper-cased.
    void addAccount(const CcsAccount& account);
    // The session table, shared with the gateway of the same sandbox.
    void setSessionTable(std::shared_ptr<SessionTable> table);
    std::shared_ptr<SessionTable> sessionTable() const;
    // Told (outside the lock) of each password changed here: account, password.
    using PasswordChanged = std::function<void(const std::string& account, const std::string& password)>;
    void setPasswordChangedHandler(PasswordChanged handler);
    // Sets a password as a change does (no longer to be changed or expiring);
    // false for an unknown account. Tells no handler.
    bool setPassword(const std::string& account, const std::string& password);
    void setAddresses(const CcsAddresses& addresses);
    void setReply(uint32_t cmd, Reply reply, int code = 0, const std::string& text = std::string());
    void setQuoteChange(const CcsQuoteChange& change);
    // The set answered to a request for that mode (0 real-time, 1 delayed);
    // a mode without one gets the setQuoteChange set.
    void setQuoteChangeFor(int mode, const CcsQuoteChange& change);
    CcsQuoteChange quoteChangeFor(int mode) const;
    // Pushes a quote change (request id 0) on the newest connection.
    bool pushQuoteChange(const CcsQuoteChange& change);
    // A stream that lost its frame boundaries on the newest connection: a
    // bad header, more bytes, then the given frames, each in a write of its
    // own (FramedPeer::sendBadHeader).
    bool sendMalformed(BadHeader kind, const std::vector<Frame>& after = {})
    {
        return m_peer.sendBadHeader(-1, kind, 200001, after);
    }
    void dropConnection() { m_peer.closeConnection(-1); }
    void resetConnection() { m_peer.resetConnection(-1); }
    void setRefusing(bool refusing) { m_peer.setRefusing(refusing); }

    // Session of a logged-in account (empty when none); addSession makes one
    // live without a TCP login (for HTTP-only tests).
    std::string sessionOf(const std::string& account) const;
    void addSession(const std::string& account, const std::string& sessionId);
    std::string passwordOf(const std::string& account) const;
    std::vector<CcsLoginSeen> logins() const;
    std::vector<CcsReconnectSeen> reconnects() const;
    size_t heartbeatCount() const;

    // ---- HTTP ----
    void setStoredConfig(const std::string& account, const QJsonObject& config);
    // The configuration stored for an account (uploaded or set); empty when none.
    QJsonObject storedConfig(const std::string& account) const;
    void setHotSymbols(const std::string& commaSeparated);
    void setHttpFailure(const QString& path, HttpFailure failure, int code = 0, const QString& text = QString(),
                        int delayMs = 0);

    // The payload form of the stored configuration.
    static QString encodeConfig(const QJsonObject& config);
    static QJsonObject decodeConfig(const QString& payload, bool* ok = nullptr);

private:
    struct Override
    {
        Reply reply = Reply::Normal;
        int code = 0;
        std::string text;
    };
    struct HttpScript
    {
        HttpFailure failure = HttpFailure::None;
        int code = 0;
        QString text;
        int delayMs = 0;
    };

    void onFrame(const Frame& request);
    void replyOk(const Frame& request, const std::string& body = std::string());
    void replyError(const Frame& request, int code, const std::string& text);
    void doLogin(const Frame& request);
    void doLogout(const Frame& request);
    void doCheckToken(const Frame& request);
    void doChangePwd(const Frame& request);
    void doRegeneratePwd(const Frame& request);
    void doQuoteChange(const Frame& request);
    void doReconnect(const Frame& request);

    HttpAnswer onHttp(const QString& path, const HttpRequest& request);
    QJsonObject httpOwnDataReq(const std::string& id);
    QJsonObject httpHotSymbols();
    QJsonObject httpUpdate(const std::string& id, const QString& payload);
    bool liveSession(const std::string& id, const std::string& sessionId) const;

    FramedPeer m_peer;
    HttpPeer m_http;
    mutable std::mutex m_mutex;
    std::map<uint32_t, Override> m_overrides;
    std::map<std::string, CcsAccount> m_accounts;  // by upper-cased client id
    std::shared_ptr<SessionTable> m_table = std::make_shared<SessionTable>();
    PasswordChanged m_passwordChanged;
    std::map<std::string, QJsonObject> m_configs;   // account -> stored configuration
    std::map<QString, HttpScript> m_httpScripts;
    std::vector<CcsLoginSeen> m_logins;
    std::vector<CcsReconnectSeen> m_reconnects;
    CcsAddresses m_addresses;
    CcsQuoteChange m_quoteChange;
    std::map<int, CcsQuoteChange> m_quoteChangeByMode;
    std::string m_hotSymbols = "HSI2412,MHI2412,HHI2412";
};

} // namespace sandbox
