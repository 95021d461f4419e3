/*
 * Hands the views their data managers. A member set through setInfoBridges wins; an unset one
 * falls back to the process-wide manager, chosen anew on each call.
 */
#include "InfoBridges.h"

#include "UIDataManage.h"

namespace infoviews {

namespace {
InfoBridges& current()
{
    static InfoBridges bridges;
    return bridges;
}
} // namespace

// Replaces the whole set: members left null return to the process-wide managers.
void setInfoBridges(const InfoBridges& bridges)
{
    current() = bridges;
}

CUIAccountDataManage* accountBridge()
{
    return current().accounts ? current().accounts : CUIDataManage::instance()->getUIAccountDataManage();
}

CUIPositionDataManage* positionBridge()
{
    return current().positions ? current().positions : CUIDataManage::instance()->getUIPositionDataManage();
}

CUIOrderDataManage* orderBridge()
{
    return current().orders ? current().orders : CUIDataManage::instance()->getUIOrderDataManage();
}

} // namespace infoviews
