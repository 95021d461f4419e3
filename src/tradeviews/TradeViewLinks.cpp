#include "TradeViewLinks.h"

#include "LinkMsgs.h"
#include "MiniCustomView.h"
#include "SymbolMsg.h"
#include "TitleBars.h"

namespace tradeviews {

void notifyGroupSymbol(MiniCustomView* view, const QString& symbol)
{
    SymbolMsg msg;
    msg.symbol = symbol;
    msg.reserved = 0;
    emit view->notifySignal(view, QVariant::fromValue(msg));
}

void notifyGroupAccount(MiniCustomView* view, const QString& account)
{
    AccountMsg msg;
    msg.account = account;
    emit view->notifySignal(view, QVariant::fromValue(msg));
}

void applyGroupParam(MiniCustomView* view, ToolTittleView* title, const QJsonObject& json)
{
    const int group = json.value(QStringLiteral("groupId")).toInt(0);
    const uint32_t groupId = group > 0 ? uint32_t(group) : 1u;
    view->setGroupId(groupId);
    view->setBorderColor(groupId, 1);
    if (title)
        title->setGroupId(groupId);
}

} // namespace tradeviews
