// Every information view kind keeps its link group through its stored
// parameters: the group is written once for every view, and each kind
// that shows a group (its border's colour, its title's group button)
// takes it back.
#include <QCoreApplication>
#include <QEvent>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <memory>

#include "DataCenterTestSupport.h"
#include "InfoMiniViews.h"
#include "MiniOrderDepthView.h"
#include "MiniViewCreators.h"
#include "UiData.h"

namespace {

using LinkGroupParamsTest = UserFolderTest;

TEST_F(LinkGroupParamsTest, EveryViewKindWritesItsGroupAndTakesItBack)
{
    CMiniViewCreators::clear();
    infoviews::registerMiniViews();
    const QList<int> kinds = CMiniViewCreators::registeredTypes();
    ASSERT_GE(kinds.size(), 10);
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        std::unique_ptr<MiniCustomView> saved(CMiniViewCreators::createView(kind, nullptr));
        ASSERT_TRUE(saved);
        saved->setGroupId(5);
        const QJsonObject params = saved->getViewParam();
        EXPECT_EQ(params.value("groupId").toInt(), 5);
        EXPECT_EQ(params.value("ViewType").toInt(), kind);
        // The order depth follows no group: it has none to take back.
        if (kind == CMiniOrderDepthView::kViewType)
            continue;
        std::unique_ptr<MiniCustomView> restored(CMiniViewCreators::createView(kind, nullptr));
        restored->setViewParam(params);
        EXPECT_EQ(restored->getGroupId(), 5u);
        EXPECT_TRUE(restored->borderStyleSheet().contains(UiData::instance()->getGroupColor(5)))
            << restored->borderStyleSheet().toStdString();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CMiniViewCreators::clear();
}

} // namespace
