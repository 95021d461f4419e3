/*
 * Wires a title bar to its view and applies a restored link group to the view and its border.
 */
#include "InfoViewSupport.h"
#include "ViewGroups.h"

#include "MiniCustomView.h"
#include "TitleBars.h"

namespace infoviews {

AccountTittleView* makeAccountTitle(MiniCustomView* view, const QString& title)
{
    auto* bar = new AccountTittleView(view);
    bar->setTitle(title);
    bar->resize(0, 0);
    bar->setModBtnHidden(true);
    view->setTitleWidget(bar);
    QObject::connect(bar, &AccountTittleView::groupIdChangeSignal, view, &MiniCustomView::setGroupId);
    return bar;
}

// Leaves the title bar alone: the caller passes the returned id on, as
// MiniAccountView::setViewParam does.
uint32_t restoreGroup(MiniCustomView* view, const QJsonObject& json)
{
    const uint32_t groupId = savedGroupId(json);
    view->setGroupId(groupId);
    view->setBorderColor(groupId, 1);
    return groupId;
}

} // namespace infoviews
