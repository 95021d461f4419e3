#pragma once
// The sandbox's scripted users beside the plain one, and the standard-input
// commands that end or break a session.
#include <QByteArray>
#include <QList>
#include <QTextStream>

#include <string>

namespace sandbox {
class SandboxCustomerCenter;
class SandboxGateway;

// The rights of the sandbox's account, a broker's ordinary client's:
// after-hours trading, the order lists' activate-all, deactivate-all and
// cancel-all, HKFE futures and SEHK stocks. The scripted users have them
// unless their line below takes one away.
inline constexpr char kClientEntitlement[] =
    "OE.AHFT,ORDER.ACTIVEALL,ORDER.CANCELALL,ORDER.INACTIVEALL,TRADE.HKFE,TRADE.SEHK";

// One broker: the customer centre shares the gateway's sessions, and a
// password changed at either is changed at both.
void linkPeers(SandboxGateway& gateway, SandboxCustomerCenter& customerCenter);

// Client ids (all with the plain user's password):
//   <account>-2fa       asks for a verification code ("123456", no PIN)
//   <account>-expiring  password expires in two days (from the start)
//   <account>-change    status 2: the password must be changed now
//   <account>-expired   refused with 200020 (password expired)
//   <account>-unpaid    refused with 600001 (service not purchased)
//   <account>-short     session time-out "3" seconds
//   <account>-noahft    without "OE.AHFT": after-hours orders
//                       (instruction2 0x200) are refused by the gateway
//   <account>-nobulk    without "ORDER.ACTIVEALL", "ORDER.CANCELALL" and
//                       "ORDER.INACTIVEALL": the order lists refuse their
//                       activate-all, deactivate-all and cancel-all
// Each can reset its password with "<id>@example.com".
void addScriptedUsers(SandboxGateway& gateway, SandboxCustomerCenter& customerCenter, const std::string& account,
                      const std::string& password);

// "push-session-invalid [status]" (a 300103 push for the newest live
// session, status 0 unless given), "fail-heartbeat" (the next session
// verification fails), "drop ccs", "drop gateway" (the newest connection,
// waiting up to 5 s for one), "password-reply <code>"
// (both peers answer every later password change with that error code;
// "password-reply normal" goes back to checking the old password). False
// for any other line.
bool runSessionCommand(const QList<QByteArray>& words, SandboxGateway& gateway,
                       SandboxCustomerCenter& customerCenter, QTextStream& out);

} // namespace sandbox
