#pragma once
// The UI data managers the order views talk to: the process-wide ones, or
// the ones a test rig wires to its own centres.
class CUIAccountDataManage;
class CUIOrderDataManage;

namespace orderviews {

struct Bridges
{
    CUIOrderDataManage* orders = nullptr;
    CUIAccountDataManage* accounts = nullptr;
};

// Null members fall back to the process-wide managers.
void setBridges(const Bridges& bridges);
CUIOrderDataManage* orderManager();
CUIAccountDataManage* accountManager();
// Whether the trade gateway is connected (the connection-state manager's
// record).
bool isTradeConnected();

} // namespace orderviews
