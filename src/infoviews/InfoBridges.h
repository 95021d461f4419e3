#pragma once
// The UI data managers the account, position and close-position views ask.
// Unset members take the process-wide ones; tests put managers wired to
// centres of their own behind them before they create a view.
class CUIAccountDataManage;
class CUIOrderDataManage;
class CUIPositionDataManage;

namespace infoviews {

struct InfoBridges
{
    CUIAccountDataManage* accounts = nullptr;
    CUIPositionDataManage* positions = nullptr;
    CUIOrderDataManage* orders = nullptr;
};
void setInfoBridges(const InfoBridges& bridges);
CUIAccountDataManage* accountBridge();
CUIPositionDataManage* positionBridge();
CUIOrderDataManage* orderBridge();

} // namespace infoviews
