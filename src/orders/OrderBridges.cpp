/*
 * Hands out the order and account managers, choosing between a wired one and the process-wide one
 * anew on each call.
 */
#include "OrderBridges.h"

#include "UIConnectServerManage.h"
#include "UIDataManage.h"

namespace orderviews {

namespace {
Bridges g_bridges;
}

void setBridges(const Bridges& bridges)
{
    g_bridges = bridges;
}

CUIOrderDataManage* orderManager()
{
    return g_bridges.orders ? g_bridges.orders : CUIDataManage::instance()->getUIOrderDataManage();
}

CUIAccountDataManage* accountManager()
{
    return g_bridges.accounts ? g_bridges.accounts : CUIDataManage::instance()->getUIAccountDataManage();
}

bool isTradeConnected()
{
    // The connection state ignores the wired bridges; without a connection manager it counts as
    // disconnected.
    const CUIConnectServerManage* links = CUIDataManage::instance()->getUIConnectServerManage();
    return links && links->m_duvConnected;
}

} // namespace orderviews
