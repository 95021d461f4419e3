#include "TradeViewLinks.h"

#include "MiniCustomView.h"
#include "TitleBars.h"

namespace tradeviews {

uint32_t applyViewGroup(MiniCustomView* view, const QJsonObject& json)
{
    const int group = json.value(QStringLiteral("groupId")).toInt(0);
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
