#pragma once
// The link group a saved view comes back in: its "groupId" when above 0,
// else the default group 1; the view's border and its title's group button
// follow.
#include <QJsonObject>

#include "MiniCustomView.h"

namespace infoviews {

inline uint32_t savedGroupId(const QJsonObject& json)
{
    const int group = json.value(QStringLiteral("groupId")).toInt();
    return group > 0 ? uint32_t(group) : 1;
}

// Title: any title bar with setGroupId(uint32_t).
template <class Title>
void restoreGroupId(MiniCustomView& view, Title& title, const QJsonObject& json)
{
    const uint32_t groupId = savedGroupId(json);
    view.setGroupId(groupId);
    view.setBorderColor(groupId, 1);
    title.setGroupId(groupId);
}

} // namespace infoviews
