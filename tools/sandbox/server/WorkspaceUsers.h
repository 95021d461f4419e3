#pragma once
// A stored configuration whose workspace templates a careless or hostile
// server could send: user <account>-hostile holds the user template
// "Hostile" (100 clock views whose geometry is negative, huge or
// inverted) and the same layout as its tab backup, with a floating window
// far off every screen. Tests and the sandbox program seed the same data.
#include <QJsonArray>
#include <QJsonObject>

#include <string>

namespace sandbox {
class SandboxCustomerCenter;
class SandboxGateway;
struct GatewayAccount;
struct CcsAccount;

// Number of views of the hostile template.
constexpr int kHostileViewCount = 100;

// The "Hostile" template object (name, remark, date, 100 clock views).
QJsonObject hostileTemplate();
// The whole stored configuration of <account>-hostile.
QJsonObject hostileWorkspaceConfig();

// Adds <account>-hostile with the plain user's records under its own id and
// stores hostileWorkspaceConfig for it.
void addWorkspaceUsers(SandboxGateway& gateway, SandboxCustomerCenter& customerCenter,
                       const GatewayAccount& plainGateway, const CcsAccount& plainCcs);

} // namespace sandbox
