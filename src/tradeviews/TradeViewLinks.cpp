/*
 * Links a view to its colour group: the user's symbol and account choices go out through the
 * view's notifySignal, and the group number comes in from the title bar or a template's JSON.
 */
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
    // Symbol and account share this signal; the type held in the QVariant tells them apart.
    emit view->notifySignal(view, QVariant::fromValue(msg));
}

void notifyGroupAccount(MiniCustomView* view, const QString& account)
{
    AccountMsg msg;
    msg.account = account;
    emit view->notifySignal(view, QVariant::fromValue(msg));
}

ToolTittleView* addLinkedTitleBar(MiniCustomView* view, const QString& title)
{
    auto* bar = new ToolTittleView();
    bar->resize(0, 0);
    bar->setModBtnHidden(true);
    view->setTitleWidget(bar);
    QObject::connect(bar, &ToolTittleView::groupIdChangeSignal, view, &MiniCustomView::setGroupId);
    bar->setTitle(title);
    return bar;
}

uint32_t applyViewGroup(MiniCustomView* view, const QJsonObject& json)
{
    const int group = json.value(QStringLiteral("groupId")).toInt(0);
    // A missing or non-numeric groupId reads as 0, so 0 and -2 both become group 1, while 3 stays
    // 3.
    const uint32_t groupId = group > 0 ? uint32_t(group) : 1u;
    view->setGroupId(groupId);
    view->setBorderColor(groupId, 1);
    return groupId;
}

void applyGroupParam(MiniCustomView* view, ToolTittleView* title, const QJsonObject& json)
{
    const uint32_t groupId = applyViewGroup(view, json);
    if (title)
        title->setGroupId(groupId);
}

} // namespace tradeviews
