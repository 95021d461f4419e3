// The workspace's watch-list view: a key per view, a picked symbol to the
// link group and to the front of the recent symbols, the hot keys reaching
// the page, and the link group kept with the view's parameters.
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "CustomizeQuote.h"
#include "DataCenterTestSupport.h"
#include "LoginDataManager.h"
#include "MiniOptionalView.h"
#include "SymbolMsg.h"
#include "UiMarketDataManage.h"
#include "WatchListTestSupport.h"

namespace {

using MiniOptionalViewTest = UserFolderTest;

// Picks are made by emitting the page's own symbol signal, so the test covers what the view does
// with a pick and not how the page comes to make one.
TEST_F(MiniOptionalViewTest, EachViewHasItsOwnKeyAndAPickGoesToGroupAndRecentList)
{
    UiMarketDataManage manager;
    CMiniOptionalView first(nullptr, &manager);
    CMiniOptionalView second(nullptr, &manager);
    EXPECT_EQ(first.getViewType(), 21);
    // Both views share one manager, so the view id in the key is what keeps their pages apart.
    EXPECT_EQ(first.page()->viewId(), QStringLiteral("Trade%1").arg(first.getViewId()));
    EXPECT_NE(first.page()->viewId(), second.page()->viewId());
    EXPECT_EQ(first.page()->tableStyle(), int(CcustomizeQuote::CommonStyle));

    QSignalSpy linked(&first, &MiniCustomView::notifySignal);
    // The first symbol comes again at the end: three picks give three link messages but two
    // entries in the recent list.
    for (const char* symbol : {"HSI24000L6", "HHI8400X7", "HSI24000L6"})
        emit first.page()->symbolChangedSignal(QString::fromLatin1(symbol));
    // Asserted, because last() on an empty spy is undefined.
    ASSERT_EQ(linked.count(), 3);
    EXPECT_EQ(linked.last().at(1).value<SymbolMsg>().symbol, QStringLiteral("HSI24000L6"));
    // Picked again: back at the front, once.
    const QStringList recent = CLoginDataManager::instance()->getSymbolHistory();
    // The recent list belongs to the whole process and may hold older symbols, so just its first
    // two entries are compared.
    ASSERT_GE(recent.size(), 2);
    EXPECT_EQ(recent.mid(0, 2), (QStringList{"HSI24000L6", "HHI8400X7"}));
    EXPECT_EQ(recent.count("HSI24000L6"), 1);
}

TEST_F(MiniOptionalViewTest, GroupIdIsSavedAndRestored)
{
    struct Case
    {
        QJsonObject saved;
        uint32_t group;
    };
    // Group 3 is kept, while a saved 0 and a missing groupId both end as group 1.
    const Case cases[] = {{{{"groupId", 3}}, 3}, {{{"groupId", 0}}, 1}, {QJsonObject{{"ViewType", 21}}, 1}};
    for (const Case& c : cases) {
        UiMarketDataManage manager;
        CMiniOptionalView view(nullptr, &manager);
        EXPECT_TRUE(view.setViewParam(c.saved));
        EXPECT_EQ(view.getGroupId(), c.group);
        CMiniOptionalView restored(nullptr, &manager);
        // The second view is filled from what the first one wrote, which checks saving as well as
        // reading.
        restored.setViewParam(view.getViewParam());
        EXPECT_EQ(restored.getGroupId(), c.group);
    }
}

TEST_F(MiniOptionalViewTest, HotKeysReachThePageOnlyWhileShown)
{
    watchtest::loadGroups(2); // the default group, G1 and G2
    UiMarketDataManage manager;
    CMiniOptionalView view(nullptr, &manager);
    view.resize(370, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CcustomizeQuote* page = view.page();
    // With a single tab there would be no other group for the key to move to.
    ASSERT_GE(page->tabs().size(), 2);
    const int before = page->currentGroupId();
    // This call proves that key 18 changes the group while the view is shown. Without it the check
    // after hide() would also pass for a key that does nothing.
    view.onHotkeyTrigger(18);
    EXPECT_NE(page->currentGroupId(), before);
    const int shown = page->currentGroupId();
    view.hide();
    view.onHotkeyTrigger(18);
    EXPECT_EQ(page->currentGroupId(), shown);
    watchtest::loadGroups(0, {});
}

} // namespace
