/*
 * Builds the sandbox's special users and carries out the typed commands that disturb sessions.
 * Gateway and customer centre are separate objects with their own account records, so whatever
 * concerns a user is done at both: linkPeers shares the session table and forwards password
 * changes, addScriptedUsers adds matching records, and password-reply scripts the same answer on
 * each. Sessions are found through the gateway's table, which the customer centre shares once
 * linkPeers has run.
 */
#include "ScriptedUsers.h"

#include <QDateTime>

#include "SandboxCustomerCenter.h"
#include "SandboxGateway.h"

namespace sandbox {

namespace {

// How one scripted user differs from an ordinary client. The table in addScriptedUsers fills the
// fields by position, so moving or inserting one here shifts the meaning of its rows; values left
// off the end of a row keep these defaults.
struct Script
{
    const char* suffix;
    int need2FA = 0;
    int status = 0;
    int expiryDays = 0;  // non-zero: the password expires this many days after the start
    int loginErrorCode = 0;
    const char* loginErrorText = "";
    const char* expireTime = "1800";
    const char* entitlement = kClientEntitlement;
};

} // namespace

// Each handler writes the new password into the other peer and holds it by reference, so neither
// peer may be destroyed while the other can still report a change.
void linkPeers(SandboxGateway& gateway, SandboxCustomerCenter& customerCenter)
{
    customerCenter.setSessionTable(gateway.sessionTable());
    gateway.setPasswordChangedHandler([&customerCenter](const std::string& account, const std::string& password) {
        customerCenter.setPassword(account, password);
    });
    customerCenter.setPasswordChangedHandler([&gateway](const std::string& account, const std::string& password) {
        gateway.setPassword(account, password);
    });
}

void addScriptedUsers(SandboxGateway& gateway, SandboxCustomerCenter& customerCenter, const std::string& account,
                      const std::string& password)
{
    // Read by position: {"-expiring", 0, 0, 2} means no second factor, status 0 and two days to
    // expiry. The last two rows spell out kClientEntitlement less the rights they lack, so a right
    // added to that constant has to be added to them as well.
    const Script scripts[] = {
        {"-2fa", 1},
        {"-expiring", 0, 0, 2},
        {"-change", 0, 2},
        {"-expired", 0, 0, 0, 200020, "The password has expired"},
        {"-unpaid", 0, 0, 0, 600001, "The service has not been purchased"},
        {"-short", 0, 0, 0, 0, "", "3"},
        {"-noahft", 0, 0, 0, 0, "", "1800", "ORDER.ACTIVEALL,ORDER.CANCELALL,ORDER.INACTIVEALL,TRADE.HKFE,TRADE.SEHK"},
        {"-nobulk", 0, 0, 0, 0, "", "1800", "OE.AHFT,TRADE.HKFE,TRADE.SEHK"},
    };
    for (const Script& s : scripts) {
        const std::string id = account + s.suffix;
        // Without expiryDays, the gateway record's default expiry goes into the customer centre's
        // record too, so both hold the same date.
        std::string expiry = GatewayAccount().pwdExpiry;
        // Counted in local time from the moment the users are added, and not moved afterwards: a
        // start on 1 March at 10:00 gives 3 March at 10:00.
        if (s.expiryDays != 0)
            expiry = QDateTime::currentDateTime()
                         .addDays(s.expiryDays)
                         .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                         .toStdString();
        GatewayAccount g;
        g.account = id;
        g.password = password;
        g.need2FA = s.need2FA;
        g.status = s.status;
        g.pwdExpiry = expiry;
        g.loginErrorCode = s.loginErrorCode;
        g.loginErrorText = s.loginErrorText;
        g.expireTime = s.expireTime;
        g.entitlement = s.entitlement;
        g.token = "123456";
        g.checkMsg = id + "@example.com";
        gateway.addAccount(g);
        CcsAccount c;
        c.account = id;
        c.password = password;
        c.need2FA = s.need2FA;
        c.status = s.status;
        c.pwdExpiry = expiry;
        c.loginErrorCode = s.loginErrorCode;
        c.loginErrorText = s.loginErrorText;
        c.expireTime = s.expireTime;
        c.entitlement = s.entitlement;
        c.token = "123456";
        c.checkMsg = id + "@example.com";
        customerCenter.addAccount(c);
    }
}

// True means the line was answered, even if only with a complaint about its argument. False leaves
// it to the caller, which is also what happens to a known verb with the wrong number of words:
// main then tries runBookCommand and at last prints "unknown command".
bool runSessionCommand(const QList<QByteArray>& words, SandboxGateway& gateway,
                       SandboxCustomerCenter& customerCenter, QTextStream& out)
{
    if (words.isEmpty())
        return false;
    const QByteArray& verb = words.at(0);
    if (verb == "push-session-invalid" && words.size() <= 2) {
        int status = 0;
        if (words.size() == 2) {
            bool ok = false;
            status = words.at(1).toInt(&ok);
            if (!ok) {
                out << "sandbox: bad session status\n";
                return true;
            }
        }
        // An empty id stands for no live session. The push needs the owner as well as the id,
        // since it carries both.
        const auto [sessionId, owner] = gateway.sessionTable()->newest();
        if (sessionId.empty()) {
            out << "sandbox: no live session\n";
            return true;
        }
        LoginSessionPush push;
        push.sessionId = sessionId;
        push.loginId = owner;
        push.status = status;
        const bool pushed = gateway.pushLoginSession(push);
        out << "sandbox: session push " << status << (pushed ? " sent" : " not sent (no connection)") << "\n";
        return true;
    }
    if (verb == "fail-heartbeat" && words.size() == 1) {
        gateway.failNextVerify();
        out << "sandbox: the next session verification fails\n";
        return true;
    }
    if (verb == "password-reply" && words.size() == 2) {
        constexpr uint32_t kChangePassword = 200009;
        if (words.at(1) == "normal") {
            gateway.setReply(kChangePassword, SandboxGateway::Reply::Normal);
            customerCenter.setReply(kChangePassword, SandboxCustomerCenter::Reply::Normal);
            out << "sandbox: password changes answered normally\n";
            return true;
        }
        bool ok = false;
        const int code = words.at(1).toInt(&ok);
        // Zero is refused like a word that is no number, so the way back to ordinary answers is
        // "normal", not 0.
        if (!ok || code == 0) {
            out << "sandbox: bad password reply code\n";
            return true;
        }
        gateway.setReply(kChangePassword, SandboxGateway::Reply::ErrorWithBody, code, "Password change refused");
        customerCenter.setReply(kChangePassword, SandboxCustomerCenter::Reply::ErrorWithBody, code,
                                "Password change refused");
        out << "sandbox: password changes answered with " << code << "\n";
        return true;
    }
    if (verb == "drop" && words.size() == 2 && (words.at(1) == "ccs" || words.at(1) == "gateway")) {
        // The client counts itself connected before this side has accepted:
        // give the accept a moment, and say so when there was nothing to drop.
        FramedPeer& peer = words.at(1) == "ccs" ? customerCenter.peer() : gateway.peer();
        // The wait holds up the calling thread. Under main that is the event loop, so further
        // commands and the market timer pause for up to five seconds when nothing is connected.
        if (!peer.waitForAnOpenConnection(std::chrono::seconds(5))) {
            out << "sandbox: no " << words.at(1) << " connection to drop\n";
            return true;
        }
        peer.closeConnection(-1);
        out << "sandbox: " << words.at(1) << " connection dropped\n";
        return true;
    }
    return false;
}

} // namespace sandbox
