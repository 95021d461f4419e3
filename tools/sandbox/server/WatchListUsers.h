#pragma once
// Stored configurations with watch lists for the quote pages:
//   <account>            ALL (HSImain, MHImain, HSIH4, the HK stock 00700 and
//                        a US contract, delayed in quote mode 1), "Energy"
//                        (2 symbols) and "Metals" (empty); "Quot" holds the
//                        option page's strike count.
//   <account>-groups9    ALL and eight user groups, the most a user may have.
//   <account>-noquot     the same watch lists as <account>, no "Quot" object.
// Every stored configuration, uploaded or set, stays readable per account
// (SandboxCustomerCenter::storedConfig and the HTTP download).
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <string>

namespace sandbox {
class SandboxCustomerCenter;
class SandboxGateway;
struct GatewayAccount;
struct CcsAccount;

// The watch groups of <account>; usSymbol is the US contract of ALL.
QJsonArray watchListGroups(const QString& usSymbol);
// Nine groups: ALL holding HSImain, and "Group1" ... "Group8".
QJsonArray nineWatchGroups();

// One line for tests: "ALL[HSImain,MHImain] Energy[] ..." from a stored
// configuration's "WatchLis" (the standard-input command "watch-lists <id>").
QString watchListSummary(const QJsonObject& config);

// Adds a user with the plain user's records (login, password) under its own
// id and stores its configuration.
void addUserWithConfig(SandboxGateway& gateway, SandboxCustomerCenter& customerCenter,
                       const GatewayAccount& plainGateway, const CcsAccount& plainCcs, const std::string& id,
                       const QJsonObject& config);

// Stores <account>'s configuration and adds the two other users with the
// plain user's records (login, password) under their own ids.
void addWatchListUsers(SandboxGateway& gateway, SandboxCustomerCenter& customerCenter, const GatewayAccount& plainGateway,
                       const CcsAccount& plainCcs, const QString& usSymbol);

} // namespace sandbox
