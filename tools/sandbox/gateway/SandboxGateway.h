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
// reset the link, refuse connections and send malformed frames.
//
// Commands are served by a per-command handler map: later roads (orders,
// queries) are added with setHandler without touching this class.

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "FramedPeer.h"

namespace sandbox {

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
        kBadCredentials = 10001,
        kBadSession = 10002,
        kBadToken = 10003,
        kBadOldPassword = 10004,
        kBadCheckMessage = 10005,
        kUnknownAccount = 10006,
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

    enum class Malformed {
        TooLong,         // header announcing 4096001 bytes
        CacheSize,       // header announcing exactly 4096000 bytes
        Negative,        // header whose length has the top bit set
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

    void addAccount(const GatewayAccount& account);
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
    bool sendMalformed(Malformed kind);
    void dropConnection() { m_peer.closeConnection(-1); }
    void resetConnection() { m_peer.resetConnection(-1); }
    void setRefusing(bool refusing) { m_peer.setRefusing(refusing); }

    // State.
    std::string sessionOf(const std::string& account) const;  // empty when not logged in
    bool isLiveSession(const std::string& sessionId) const;
    std::string passwordOf(const std::string& account) const;
    int statusOf(const std::string& account) const;

private:
    struct Override
    {
        Reply reply = Reply::Normal;
        int code = 0;
        std::string text;
    };

    void onFrame(const Frame& request);
    void doLogin(const Frame& request);
    void doLogout(const Frame& request);
    void doCheckToken(const Frame& request);
    void doVerifySession(const Frame& request);
    void doChangePwd(const Frame& request);
    void doRegeneratePwd(const Frame& request);

    FramedPeer m_peer;
    mutable std::mutex m_mutex;
    std::map<uint32_t, Handler> m_handlers;
    std::map<uint32_t, Override> m_overrides;
    std::map<std::string, GatewayAccount> m_accounts;
    std::map<std::string, std::string> m_sessions;  // session id -> account
    int m_nextSession = 1;
};

} // namespace sandbox
