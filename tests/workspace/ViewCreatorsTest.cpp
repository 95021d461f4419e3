// The view-creator registry: a registered ViewType builds its view and runs
// its step after construction; an unregistered one gives null and an ERROR.
#include <QPointer>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "LogModule.h"
#include "TestViews.h"

TEST(ViewCreators, RegisteredTypesBuildAndInitTheirViews)
{
    QWidget parent, dialogParent;
    QList<QWidget*> initParents;
    const auto creator = [](QWidget* p) -> MiniCustomView* { return new RecordingView(26, p); };
    EXPECT_TRUE(CMiniViewCreators::registerView(
        26, creator, [&](MiniCustomView* v, QWidget* dp) { initParents << dp << v->parentWidget(); }));
    EXPECT_TRUE(CMiniViewCreators::registerView(14, [](QWidget* p) -> MiniCustomView* { return new RecordingView(14, p); }));
    // A second registration of a type is refused and the first one stays.
    EXPECT_FALSE(CMiniViewCreators::registerView(26, [](QWidget*) -> MiniCustomView* { return nullptr; }));
    EXPECT_FALSE(CMiniViewCreators::registerView(15, {}));
    EXPECT_EQ(CMiniViewCreators::registeredTypes(), (QList<int>{14, 26}));

    QPointer<MiniCustomView> chartTrade = CMiniViewCreators::createView(26, &parent, &dialogParent);
    ASSERT_FALSE(chartTrade.isNull());
    EXPECT_EQ(chartTrade->getViewType(), 26);
    EXPECT_EQ(initParents, (QList<QWidget*>{&dialogParent, &parent}));
    QPointer<MiniCustomView> clock = CMiniViewCreators::createView(14, &parent);
    ASSERT_FALSE(clock.isNull());
    EXPECT_EQ(clock->parentWidget(), &parent);
    EXPECT_EQ(initParents.size(), 2);  // no init registered for 14
}

TEST(ViewCreators, UnregisteredTypeGivesNullAndAnErrorLine)
{
    LogCapture log(LogLevel::Error);  // only error lines are written
    EXPECT_FALSE(CMiniViewCreators::isRegistered(9));
    QWidget parent;
    EXPECT_EQ(CMiniViewCreators::createView(9, &parent), nullptr);
    EXPECT_TRUE(parent.children().isEmpty());
    EXPECT_EQ(log.count("[CMiniViewCreators] no view registered for ViewType 9", "ui"), 1);

    // A creator that gives no view is an error of its own.
    CMiniViewCreators::registerView(8, [](QWidget*) -> MiniCustomView* { return nullptr; });
    EXPECT_EQ(CMiniViewCreators::createView(8, &parent), nullptr);
    EXPECT_EQ(log.count("[CMiniViewCreators] the creator of ViewType 8 gave no view", "ui"), 1);
}
