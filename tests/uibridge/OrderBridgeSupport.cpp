/*
 * Points the singleton gate at a recording notifier and a given order manager for as long as a
 * scope object lives, and builds sample orders whose symbol, quantity and price are fixed.
 */
#include "OrderBridgeSupport.h"

#include "OrderMsgAnalysisManage.h"

GateScope::GateScope(CUIOrderDataManage* manage)
{
    COrderMsgAnalysisManage::instance()->setNotifier(&notifier);
    COrderMsgAnalysisManage::instance()->setOrderDataManage(manage);
}

GateScope::~GateScope()
{
    COrderMsgAnalysisManage::instance()->setNotifier(nullptr);
    COrderMsgAnalysisManage::instance()->setOrderDataManage(nullptr);
}

UIShowStruct::STOrderData makeOrder(const QString& account, const QString& orderNo, int status, int kind)
{
    UIShowStruct::STOrderData o;
    o.kind = kind;
    o.account = account;
    o.orderNo = orderNo;
    o.symbol = QStringLiteral("HSIZ6");
    o.status = status;
    o.quantity = 2;
    o.price = 20000;
    return o;
}
