// The workspace tab widget over recording views registered as the view
// libraries register theirs: the limit of six tabs and its tip, tab names
// and ids, views from the palette (an unregistered kind gives no view, an
// ERROR line and a grey button), the right-22 gate of the factory, where a
// new view lands, the keyboard symbol reaching the shown tab's views, the
// account list reaching the groups, the palette's placement, the tab
// backup written and restored, and the note of the views left out.
#include "CustomTabPage.h"
#include "CustomTabPopup.h"
#include "CustomTabWidget.h"
#include "CustomTool.h"
#include "FakeDialogRunner.h"
#include "LogCapture.h"
#include "LoginDataManager.h"
#include "SessionInfo.h"
#include "TabTestSupport.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TestViews.h"
#include "UIAccountDataManage.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "MiniViewHotkeys.h"
#include "UiMsgNotifyManage.h"

#include <QJsonArray>
#include <QTextBoundaryFinder>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The tests share process-wide managers, so the fixture sets them up and cleans them around each
// test. Kinds 14, 1, 4 and 26 are registered with views that record what they receive, and tests
// use the kinds left out as the unregistered ones. The dialog runner answers and records message
// boxes, so none waits for a user.
class TabWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiMsgNotifyManage::instance()->setDialogRunner(runner);
        // An empty configuration means no tab backup; tests that need one store it themselves
        // before restoring.
        CLoginDataManager::instance()->setCustomTradeConfig(QJsonObject());
        registerKind(14);
        registerKind(1);
        registerKind(4);
        registerKind(26);
    }
    void TearDown() override
    {
        // The workspace goes first and its deferred deletes run next, so that the views are gone
        // before the runner and the configuration are taken away.
        workspace.reset();
        tabtest::processPendingEvents();
        UiMsgNotifyManage::instance()->setDialogRunner(nullptr);
        CLoginDataManager::instance()->setCustomTradeConfig(QJsonObject());
    }

    static void registerKind(int viewType)
    {
        // The kind is captured by value because the registered function is called long after
        // registerKind has returned.
        CMiniViewCreators::registerView(viewType, [viewType](QWidget* parent) {
            auto* view = new RecordingView(viewType, parent);
            view->resize(300, 200);
            return view;
        });
    }

    // Opens the given number of tabs through the add button, as a user does. With 0 the workspace
    // stays without tabs, which the restore tests need. A second call builds the new workspace
    // before the assignment destroys the old one, so tests that call it again reset the old one
    // first.
    CCustomTabWidget* make(int tabs = 1)
    {
        workspace = std::make_unique<CCustomTabWidget>(nullptr);
        // The template buttons open modal dialogs: answered, not run.
        workspace->setDialogRunner(runner);
        workspace->resize(1200, 800);
        workspace->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
        for (int i = 0; i < tabs; ++i)
            workspace->addTabButton()->click();
        return workspace.get();
    }

    // Reads the stored names from the tab data rather than the tab texts, which are translated and
    // have "&" doubled.
    QStringList tabNames() const
    {
        QStringList names;
        for (int i = 0; i < workspace->count(); ++i)
            names << workspace->customTabBar()->tabData(i).toString();
        return names;
    }

    // Looks the views up by template id, not by tab index; the two differ as soon as a tab has
    // been closed.
    QList<MiniCustomView*> viewsOf(int templateId) const
    {
        return CMiniViewManage::instance()->getTemplateViews(uint(templateId));
    }

    QStringList tips() const
    {
        QStringList shown;
        for (const auto& seen : runner->seen())
            shown << seen.content;
        return shown;
    }

    // Shared with the workspace and the message manager, so boxes from either one end up in the
    // same list.
    std::shared_ptr<testui::FakeDialogRunner> runner = std::make_shared<testui::FakeDialogRunner>();
    std::unique_ptr<CCustomTabWidget> workspace;
};

const QString kLimitTip = QStringLiteral("A maximum of 6 custom templates can be created!");

TEST_F(TabWidgetTest, TheSeventhTabIsRefusedWithTheTipAndUsesNoId)
{
    make(6);
    EXPECT_EQ(tabNames(), QStringList({"Module 0", "Module 1", "Module 2", "Module 3", "Module 4", "Module 5"}));
    EXPECT_TRUE(tips().isEmpty());

    // The add button stays usable at the limit: the press shows the tip and changes neither the
    // count nor the current tab.
    workspace->addTabButton()->click();
    EXPECT_EQ(workspace->count(), 6);
    EXPECT_EQ(workspace->tabCount(), 6);
    EXPECT_EQ(tips(), QStringList({kLimitTip}));
    EXPECT_EQ(workspace->currentTemplateId(), 5);

    // Closing one frees a place; the refused press used no template id.
    workspace->customTabBar()->tabCloseRequested(1);
    EXPECT_EQ(workspace->tabCount(), 5);
    workspace->addTabButton()->click();
    // The closed "Module 1" is not used again. The new tab takes id 6, the one after 5, which also
    // shows that the refused press did not use it up.
    EXPECT_EQ(tabNames(), QStringList({"Module 0", "Module 2", "Module 3", "Module 4", "Module 5", "Module 6"}));
    EXPECT_EQ(workspace->currentTemplateId(), 6);
    EXPECT_EQ(tips().size(), 1);
}

TEST_F(TabWidgetTest, ClosingATabClosesItsViewsAndTheLastTabCannotBeClosed)
{
    make(3);
    workspace->setCurrentIndex(1);
    workspace->buttonClickCreatMiniClockView();
    // value(0) gives null for an empty list, so a view that was not made fails the check below
    // instead of reading past the end. The QPointer later tells whether the view was destroyed.
    QPointer<MiniCustomView> view = viewsOf(1).value(0);
    ASSERT_TRUE(view);

    struct Case
    {
        int index;
        QStringList after;
    };
    // The cases build on each other. Indexes -1 and 3 lie outside the three tabs and change
    // nothing; then 1 and 0 close tabs until one is left, which refuses to close.
    const Case cases[] = {
        {-1, {"Module 0", "Module 1", "Module 2"}},
        {3, {"Module 0", "Module 1", "Module 2"}},
        {1, {"Module 0", "Module 2"}},
        {0, {"Module 2"}},
        {0, {"Module 2"}},  // the only tab stays
    };
    for (const Case& c : cases) {
        workspace->onTabCloseRequested(c.index);
        EXPECT_EQ(tabNames(), c.after) << c.index;
        EXPECT_EQ(workspace->tabCount(), c.after.size());
    }
    tabtest::processPendingEvents();
    EXPECT_FALSE(view) << "the closed tab's view lives on";
    EXPECT_FALSE(CMiniViewManage::instance()->hasTemplate(1));
    // The remaining tab now has index 0 but keeps template id 2.
    EXPECT_EQ(workspace->currentTemplateId(), 2);
}

TEST_F(TabWidgetTest, ThePaletteCreatesRegisteredKindsInTheCurrentTabAndGreysTheOthers)
{
    // With the right granted, a grey button can only mean that the kind is not registered.
    tabtest::loginWithTradeRight(true);
    LogCapture log;
    make(2);
    workspace->setCurrentIndex(0);
    CustomTool* tool = workspace->toolBox();
    ASSERT_TRUE(tool);
    struct Case
    {
        int viewType;
        bool registered;
    };
    const Case cases[] = {{14, true}, {1, true}, {26, true}, {2, false}, {27, false}, {28, false}};
    for (const Case& c : cases)
        EXPECT_EQ(tool->buttonForViewType(c.viewType)->isEnabled(), c.registered) << c.viewType;

    workspace->on_btnCustomTool();
    tool->buttonForViewType(14)->click();
    tool->buttonForViewType(2)->click();  // grey: nothing
    // Calling the slot directly goes past the disabled button and on to the factory, which has
    // nothing registered for kind 2.
    workspace->buttonClickCreatTradingView();  // reached anyway: no view
    ASSERT_EQ(viewsOf(0).size(), 1);
    EXPECT_TRUE(viewsOf(1).isEmpty());
    MiniCustomView* clock = viewsOf(0).at(0);
    EXPECT_EQ(clock->getViewType(), 14);
    EXPECT_EQ(clock->getTemplateId(), 0);
    // The view belongs to the page of the current tab, index 0, although tab 1 was added later.
    EXPECT_EQ(clock->tabPage(), workspace->widget(0));
    EXPECT_EQ(workspace->currentPage()->mdiArea()->activeSubWindow(), clock);
    const QSize area = workspace->currentPage()->mdiArea()->viewport()->size();
    EXPECT_EQ(clock->pos(), QPoint((area.width() - clock->width()) / 2, (area.height() - clock->height()) / 2));
    // Exactly one line: the slot call reached the factory, and the click on the grey button did
    // not.
    EXPECT_EQ(log.count("[CMiniViewCreators] no view registered for ViewType 2", "ui"), 1);
    EXPECT_TRUE(tool->isVisible()) << "the palette stays open";

    // A kind registered later turns its button on.
    registerKind(2);
    workspace->refreshToolBoxKinds();
    EXPECT_TRUE(tool->buttonForViewType(2)->isEnabled());
}

// A view made larger than the workspace (the Chart Trade view asks for
// 1856 px) opens within the page, centred, its title bar whole; one whose
// minimum is larger than the page keeps its minimum from the page's corner.
TEST_F(TabWidgetTest, AViewLargerThanTheWorkspaceOpensWithinIt)
{
    struct Case
    {
        const char* name;
        QSize asked;
        QSize minimum;
    } cases[] = {
        {"wider and taller than the page", QSize(1856, 1000), QSize(100, 100)},
        {"only wider", QSize(1601, 300), QSize(100, 100)},
        {"a minimum wider than the page", QSize(1856, 300), QSize(1700, 100)},
    };
    // The function registered below holds a reference to this pointer, so moving the pointer
    // changes the size and minimum of the next view without registering the kind again. It must
    // not be called after this test has returned.
    const Case* current = &cases[0];
    CMiniViewCreators::registerView(9, [&current](QWidget* parent) {
        auto* view = new RecordingView(9, parent);
        view->setMinimumSize(current->minimum);
        view->resize(current->asked);
        return view;
    });
    make(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        current = &c;
        workspace->buttonClickCreatPositionView();
        MiniCustomView* view = viewsOf(0).value(viewsOf(0).size() - 1);
        ASSERT_TRUE(view);
        const QSize area = workspace->currentPage()->mdiArea()->viewport()->size();
        // An empty area would bound every expected size to nothing and make the comparison
        // meaningless.
        ASSERT_FALSE(area.isEmpty());
        // The page's size limits the view first and the minimum is applied afterwards, so the
        // minimum wins. The workspace is 1200 wide: a view asking for 1856 is cut to the page and
        // then widened again to its minimum of 1700. Centring would give a negative x, which
        // becomes 0.
        const QSize expected = c.asked.boundedTo(area).expandedTo(c.minimum);
        EXPECT_EQ(view->size(), expected);
        EXPECT_EQ(view->pos(), QPoint(std::max(0, (area.width() - expected.width()) / 2),
                                      std::max(0, (area.height() - expected.height()) / 2)));
        // Removed so that the next case again starts on a page without views.
        delete view;
        tabtest::processPendingEvents();
    }
}

TEST_F(TabWidgetTest, TheFactoryDropsTradeKindsSilentlyWithoutRight22)
{
    struct Case
    {
        int viewType;
        bool right;
        bool made;
        int errorLines;
    };
    // The right is checked before the registration. Kind 27 without the right is dropped with no
    // log line; with the right it gets as far as the registry and logs one, as nothing is
    // registered for it. Kind 14 needs no right.
    const Case cases[] = {
        {26, false, false, 0}, {26, true, true, 0}, {14, false, true, 0},
        {27, false, false, 0}, {27, true, false, 1}, {3, true, false, 1},
    };
    make(1);
    for (const Case& c : cases) {
        CSessionInfo::instance()->reset();
        tabtest::loginWithTradeRight(c.right);
        // A new capture for each case, so the expected counts start from zero.
        LogCapture log;
        // The test owns the view and deletes it at the end of the case, before its parent page
        // could.
        std::unique_ptr<MiniCustomView> view(workspace->createView(c.viewType));
        EXPECT_EQ(bool(view), c.made) << c.viewType << " right " << c.right;
        EXPECT_EQ(log.count("no view registered", "ui"), c.errorLines) << c.viewType;
        if (view)
            EXPECT_EQ(view->parentWidget(), workspace->currentPage());
    }
}

TEST_F(TabWidgetTest, AKeyboardSymbolReachesEveryViewOfTheShownTabOnly)
{
    make(2);
    // Makes a clock in the given tab and puts it in the given group. The cast holds because kind
    // 14 is registered as a RecordingView. The record is cleared last, so that anything received
    // while the view was set up does not count.
    auto makeView = [&](int tab, uint32_t group) {
        workspace->setCurrentIndex(tab);
        workspace->buttonClickCreatMiniClockView();
        auto* view = static_cast<RecordingView*>(viewsOf(tab).last());
        view->setGroupId(group);
        view->received.clear();
        return view;
    };
    RecordingView* a = makeView(0, 1);
    RecordingView* b = makeView(0, 10);
    // In the same group as the first view but in the other tab: the typed symbol must follow the
    // shown tab, not the group.
    RecordingView* other = makeView(1, 1);
    workspace->setCurrentIndex(0);
    workspace->sendKeyboardSymbol(QVariant::fromValue(SymbolMsg{QStringLiteral("HSIZ6"), 0}));
    EXPECT_EQ(a->received, QStringList({"symbol:HSIZ6"}));
    EXPECT_EQ(b->received, QStringList({"symbol:HSIZ6"})) << "the unlinked group gets the typed symbol too";
    EXPECT_TRUE(other->received.isEmpty());

    workspace->setCurrentIndex(1);
    workspace->sendKeyboardSymbol(QVariant::fromValue(SymbolMsg{QStringLiteral("6EZ6"), 0}));
    EXPECT_EQ(other->received, QStringList({"symbol:6EZ6"}));
    // Still one entry: the second symbol did not reach the tab that is now hidden.
    EXPECT_EQ(a->received.size(), 1);
}

TEST_F(TabWidgetTest, AHotKeyReachesTheOneViewOfItsKindInTheShownTabOnly)
{
    // The hot keys have a runner of their own, apart from the workspace's. TearDown does not clear
    // it, so the end of the test does.
    CMiniViewHotkeys::setDialogRunner(runner);
    make(2);
    workspace->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(workspace.get()));
    // Switches to the tab before making the view, so the tab of the last call is the one shown
    // when the key is sent.
    auto ordersIn = [&](int tab) {
        workspace->setCurrentIndex(tab);
        workspace->buttonClickCreatCurrentOrderView();
        return static_cast<RecordingView*>(viewsOf(tab).last());
    };
    RecordingView* hidden = ordersIn(0);
    RecordingView* shown = ordersIn(1);
    emit UiData::instance()->hotkeyTriggerSignal(BaseConfig::HotKeyFunType(15));
    EXPECT_EQ(shown->hotkeys, QList<uint>({15}));
    EXPECT_TRUE(hidden->hotkeys.isEmpty());
    EXPECT_TRUE(runner->seen().isEmpty());

    // A second candidate in the shown tab: nobody gets the key, the box says why.
    RecordingView* second = ordersIn(1);
    // The answer is queued before the key is sent, because the box opens while the signal is being
    // handled.
    runner->queue({QStringLiteral("OKBtn")});
    emit UiData::instance()->hotkeyTriggerSignal(BaseConfig::HotKeyFunType(15));
    // Still the one key from before: with two candidates, not even the view that had it earlier
    // receives the new one.
    EXPECT_EQ(shown->hotkeys.size(), 1);
    EXPECT_TRUE(second->hotkeys.isEmpty());
    EXPECT_EQ(runner->seen().size(), 1);
    CMiniViewHotkeys::setDialogRunner(nullptr);
}

TEST_F(TabWidgetTest, TheTemplateCornerButtonsLogTheirExactLines)
{
    LogCapture log;
    make(1);
    workspace->cornerButtons()->saveTemplateButton()->click();
    workspace->cornerButtons()->manageTemplateButton()->click();
    workspace->cornerButtons()->toolBoxButton()->click();
    const QString ui = log.text("ui");
    // The texts are matched exactly as logged, with the two spaces here and the spelling
    // "TemplateMange" in the next line.
    EXPECT_EQ(ui.count("[CCustomTabWidget] Template button  clicked"), 1);
    EXPECT_EQ(ui.count("[CCustomTabWidget] TemplateMange button clicked"), 1);
    EXPECT_EQ(ui.count("[CCustomTabWidget] CustomTool button clicked"), 1);
}

TEST_F(TabWidgetTest, ABuiltInLayoutAsksBeforeReplacingViewsAndCancelKeepsThem)
{
    struct Case
    {
        int viewsBefore;
        const char* answer;  // empty: no question expected
        QString nameAfter;
        int clocksAfter;     // the layout "1" (Futures) holds no clock
    };
    // An empty tab is replaced without a question. With two clocks the box asks: Cancel keeps the
    // name and both views, while OK renames the tab and removes the clocks.
    const Case cases[] = {
        {0, "", "Futures", 0},
        {2, "CancelBtn", "Module 0", 2},
        {2, "OKBtn", "Futures", 0},
    };
    for (const Case& c : cases) {
        make(1);
        for (int i = 0; i < c.viewsBefore; ++i)
            workspace->buttonClickCreatMiniClockView();
        // A new runner for each case, so the number of boxes seen covers the layout question
        // alone.
        auto boxes = std::make_shared<testui::FakeDialogRunner>();
        workspace->setDialogRunner(boxes);
        if (*c.answer)
            boxes->queue({QLatin1String(c.answer)});
        // Sends the stored key, as the template menu does when an entry is chosen.
        emit workspace->customTabBar()->useCommonTemplateSignal("1");
        tabtest::processPendingEvents();
        EXPECT_EQ(boxes->seen().size(), *c.answer ? 1 : 0) << c.answer;
        if (!boxes->seen().isEmpty())
            EXPECT_EQ(boxes->seen().at(0).content, "Do you want to override the current template layout?");
        EXPECT_EQ(tabNames(), QStringList({c.nameAfter})) << c.answer;
        int clocks = 0;
        for (MiniCustomView* v : viewsOf(0))
            clocks += v->getViewType() == 14;
        EXPECT_EQ(clocks, c.clocksAfter) << c.answer;
        workspace.reset();
        tabtest::processPendingEvents();
        // Clears the known templates after the workspace and its views are gone. The next case
        // then gets template id 0 again, which viewsOf(0) relies on.
        CMiniViewManage::instance()->reset();
    }
}

TEST_F(TabWidgetTest, TheAccountListReachesTheGroupsOfTheWorkspace)
{
    make(1);
    workspace->buttonClickCreatCurrentOrderView();  // an account kind
    workspace->buttonClickCreatMiniClockView();
    auto* orders = static_cast<RecordingView*>(viewsOf(0).at(0));
    auto* clock = static_cast<RecordingView*>(viewsOf(0).at(1));
    orders->received.clear();
    clock->received.clear();
    // Two accounts are announced and each view records only the first, "A1".
    emit CUIDataManage::instance()->getUIAccountDataManage()->accountListChangedSignal({"A1", "A2"});
    EXPECT_EQ(orders->received, QStringList({"account:A1"}));
    EXPECT_EQ(clock->received, QStringList({"account:A1"})) << "the clock shares group 1 with the orders view";
}

TEST_F(TabWidgetTest, ThePaletteOpensBesideTheCornerFollowsResizesUntilPressedAndSurvivesPageSwitches)
{
    make(1);
    CustomTool* tool = workspace->toolBox();
    // The palette's right side lies 70 px inside the workspace's right side, and its top lies 45
    // px below the workspace's. The place is worked out anew at each call because the workspace is
    // resized between the checks.
    auto expected = [&] {
        const QPoint origin = workspace->mapToGlobal(QPoint(0, 0));
        return QPoint(origin.x() + workspace->width() - tool->width() - 70, origin.y() + 45);
    };
    workspace->cornerButtons()->toolBoxButton()->click();
    ASSERT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->pos(), expected());
    EXPECT_EQ(workspace->cornerButtons()->toolBoxButton()->property("SelectedWidget").toString(), "true");

    workspace->resize(1000, 700);
    EXPECT_EQ(tool->pos(), expected());
    // Stands for the user's press on the palette, after which it no longer follows the workspace's
    // corner.
    emit tool->signMouseEvent();
    const QPoint kept = tool->pos();
    workspace->resize(1300, 700);
    EXPECT_EQ(tool->pos(), kept) << "a pressed palette stays where the user put it";

    // Hiding is not closing: the palette still counts as open, so restoreToolBox brings it back.
    // After its close button was used, the same call leaves it hidden.
    workspace->hideToolBox();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_TRUE(workspace->isToolBoxOpen());
    workspace->restoreToolBox();
    EXPECT_TRUE(tool->isVisible());

    tool->closeButton()->click();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(workspace->cornerButtons()->toolBoxButton()->property("SelectedWidget").toString(), "false");
    workspace->restoreToolBox();
    EXPECT_FALSE(tool->isVisible()) << "a closed palette stays closed";
    workspace->cornerButtons()->toolBoxButton()->click();
    // Opening it again puts it back beside the corner, so the press from before no longer holds it
    // in place.
    EXPECT_EQ(tool->pos(), expected());
}

// The stored geometry is top, bottom, left, right with inclusive ends: adding 199 and 299 gives a
// view 200 high and 300 wide, the size registerKind gives its views.
QJsonObject clockView(int top, int left, int group)
{
    return QJsonObject{{"ViewType", 14},
                       {"groupId", group},
                       {"geometry", QJsonArray{top, top + 199, left, left + 299}}};
}

QJsonObject templateOf(const QString& name, const QJsonArray& views)
{
    return QJsonObject{{"templateName", name}, {"templateView", views}};
}

TEST_F(TabWidgetTest, TheBackupOfTheTabsRestoresTheSameTabsAndViews)
{
    make(1);
    // Fills the current tab and renames it, so each further template needs a new tab before it is
    // loaded.
    workspace->loadTemplateViews(templateOf("Desk A", {clockView(10, 20, 1), clockView(250, 400, 3)}), false);
    workspace->addTabButton()->click();
    workspace->loadTemplateViews(templateOf("Futures", {clockView(30, 40, 2)}), false);
    workspace->saveTabsLayout(false);
    const QJsonObject backup = CLoginDataManager::instance()->getCustomTradeConfig();
    // One entry per tab, keyed by the tab's position and not by its name.
    ASSERT_EQ(backup.keys(), QStringList({"0", "1"}));
    EXPECT_EQ(backup["0"]["templateRemark"].toString(), "customView_backup");

    workspace.reset();
    tabtest::processPendingEvents();
    // Without this the manager would still know the old templates, and the views counted below
    // might not come from the backup alone.
    CMiniViewManage::instance()->reset();
    make(0);
    workspace->restoreTabsLayout();
    EXPECT_EQ(tabNames(), QStringList({"Desk A", "Futures"}));
    EXPECT_EQ(workspace->customTabBar()->tabText(1), "Futures");
    // The id is read from the page, since a restored tab need not have an id equal to its index.
    const int first = qobject_cast<CCustomTabPage*>(workspace->widget(0))->getTemplateId();
    QStringList placed;
    for (MiniCustomView* v : viewsOf(first))
        placed << QStringLiteral("%1@%2,%3").arg(v->getViewType()).arg(v->x()).arg(v->y());
    // The text is kind@x,y while clockView takes the top first, so clockView(10, 20, 1) shows as
    // "14@20,10".
    EXPECT_EQ(placed, QStringList({"14@20,10", "14@400,250"}));
}

// Tabs restored or popped out keep names from an earlier run: a new tab's
// default name is one no tab (docked or floating) has.
TEST_F(TabWidgetTest, ANewTabIsNamedWithAModuleNumberNoTabHas)
{
    make(1);
    workspace->loadTemplateViews(templateOf("Module 2", {clockView(10, 20, 1)}), false);
    workspace->addTabButton()->click();
    workspace->loadTemplateViews(templateOf("Module 3", {clockView(10, 20, 1)}), false);
    // Moves "Module 3" into a floating window. It is no longer in the tab bar, but its name is
    // still taken.
    workspace->popOutTab(workspace->currentPage(), QRect(80, 80, 400, 300));
    for (int i = 0; i < 3; ++i)
        workspace->addTabButton()->click();
    QStringList names = tabNames();
    for (CCustomTabPopup* popup : workspace->floatingWindows())
        names << popup->getContentWidget()->windowTitle();
    names.sort();
    // The new tabs are 4, 5 and 6: number 2 is docked and 3 is floating. 0 and 1 have been free
    // since the renaming and are still not used again.
    EXPECT_EQ(names, QStringList({"Module 2", "Module 3", "Module 4", "Module 5", "Module 6"}));
}

TEST_F(TabWidgetTest, ABackupOfMoreThanSixTabsKeepsSixAndNeverMergesARefusedEntry)
{
    QJsonObject backup;
    for (int i = 0; i < 8; ++i)
        backup.insert(QString::number(i), templateOf(QStringLiteral("Desk %1").arg(i), {clockView(10 * i, 10 * i, 1)}));
    CLoginDataManager::instance()->setCustomTradeConfig(backup);
    make(0);
    workspace->restoreTabsLayout();
    EXPECT_EQ(tabNames(), QStringList({"Desk 0", "Desk 1", "Desk 2", "Desk 3", "Desk 4", "Desk 5"}));
    // Entries 6 and 7 are each refused with a tip of their own.
    EXPECT_EQ(tips(), QStringList({kLimitTip, kLimitTip}));
    for (int i = 0; i < 6; ++i) {
        const int id = qobject_cast<CCustomTabPage*>(workspace->widget(i))->getTemplateId();
        // A refused entry must not put its view into the tab that is current at that moment; the
        // last tab would then hold two.
        EXPECT_EQ(viewsOf(id).size(), 1) << "tab " << i;
    }
}

TEST_F(TabWidgetTest, AStoredTemplateKeepsAtMost64ViewsAndSkipsKindsNoLibraryOffers)
{
    LogCapture log;
    make(1);
    QJsonArray views;
    // Two bad entries come first, an unknown kind and a bare number. They are skipped one by one,
    // so the entries after them must still load.
    views.append(QJsonObject{{"ViewType", 99}});
    views.append(QJsonValue(7));
    // One hundred valid clocks, many placed far outside the page. Tops run from -5000 to 4603,
    // lefts lie near 100000, and the groups go round from 1 to 9.
    for (int i = 0; i < 100; ++i)
        views.append(clockView(-5000 + 97 * i, 100000 - i, 1 + i % 9));
    workspace->loadTemplateViews(templateOf("Hostile", views), false);
    // Made, then those the page has no room for left out.
    EXPECT_EQ(viewsOf(0).size() + log.count("[CCustomTabWidget] view 14 left out", "ui"),
              CCustomTabWidget::kMaxTemplateViews);
    // Skipped before the factory, which logs only what it is asked for.
    EXPECT_EQ(log.count("[CCustomTabWidget] template(Hostile) view 0 has unknown ViewType 99, skipped", "ui"), 1);
    EXPECT_EQ(log.count("[CCustomTabWidget] template(Hostile) view 1 is malformed, skipped", "ui"), 1);
    // 100 clocks less the 64 allowed leaves 36; the two bad entries do not count towards the
    // limit.
    EXPECT_EQ(log.count("more than 64 views, 36 skipped", "ui"), 1);
    EXPECT_EQ(workspace->customTabBar()->tabText(0), "Hostile");
}

TEST_F(TabWidgetTest, WithoutABackupTheDefaultTabComesFromTheBuiltInLayouts)
{
    struct Case
    {
        bool right;
        QString name;
        QList<int> kinds;  // of the registered test kinds 1, 4, 14, 26
        QJsonObject backup;
    };
    // A backup of which nothing can be read is no backup: the page would
    // otherwise have no tab and refuse every view of the palette.
    const QJsonObject unreadable{{"0", "text"},
                                {"1", QJsonObject{{"templateName", 5}, {"templateView", QJsonArray()}}},
                                {"2", QJsonObject{{"templateName", "No views"}}},
                                {"3", QJsonObject{{"templateName", "Shapeless"}, {"templateView", 7}}}};
    // Only the registered kinds of a layout appear: of 13, 1, 4 and 9 just 1 and 4 remain. An
    // unreadable backup must give the same tab as having none.
    const Case cases[] = {
        {false, "Options", {1, 4}, {}},  // entry "3": 13, 1, 4, 9
        {true, "Futures", {1, 4}, {}},   // the first key: 1, 6, 4, 9
        {false, "Options", {1, 4}, unreadable},
        {true, "Futures", {1, 4}, unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "right " << c.right << ", backup entries " << c.backup.size());
        // The default layout depends on right 22, so each case starts from a fresh session before
        // logging in.
        CSessionInfo::instance()->reset();
        tabtest::loginWithTradeRight(c.right);
        CLoginDataManager::instance()->setCustomTradeConfig(c.backup);
        make(0);
        workspace->restoreTabsLayout();
        EXPECT_EQ(tabNames(), QStringList({c.name}));
        QList<int> kinds;
        for (MiniCustomView* v : viewsOf(workspace->currentTemplateId()))
            kinds << v->getViewType();
        EXPECT_EQ(kinds, c.kinds);
        // The palette has a tab to put its views in.
        workspace->buttonClickCreatMiniClockView();
        // One more than the layout's own views, so the clock went into the default tab.
        EXPECT_EQ(viewsOf(workspace->currentTemplateId()).size(), c.kinds.size() + 1);
        workspace.reset();
        tabtest::processPendingEvents();
        CMiniViewManage::instance()->reset();
    }
}

// What can be read of an entry comes back: a nameless entry as a named
// tab, one with an unreadable window place as a tab with its views, a name
// with "&" shown and stored as typed.
TEST_F(TabWidgetTest, EveryReadableBackupEntryComesBackAsANamedTab)
{
    QJsonObject badPlace = templateOf("Float", {clockView(10, 10, 1), clockView(150, 10, 2)});
    // Three numbers where four are needed: the place cannot be used, so the entry must come back
    // docked and keep both of its views.
    badPlace.insert("geometry", QJsonArray{1, 2, 3});
    const QJsonObject backup{{"0", templateOf("", {clockView(10, 10, 1)})},
                             {"1", badPlace},
                             {"2", templateOf("My Tab & 1", {clockView(10, 10, 1)})}};
    CLoginDataManager::instance()->setCustomTradeConfig(backup);
    make(0);
    workspace->restoreTabsLayout();
    EXPECT_TRUE(workspace->floatingWindows().isEmpty());
    ASSERT_EQ(workspace->count(), 3);
    CCustomTradeTabBar* bar = workspace->customTabBar();
    // The nameless entry gets a default name, so it can be seen and renamed.
    EXPECT_EQ(tabNames(), QStringList({"Module 0", "Float", "My Tab & 1"}));
    const int viewCounts[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        auto* page = qobject_cast<CCustomTabPage*>(workspace->widget(i));
        // The page's title carries the stored name, with a single "&"; only the tab's text doubles
        // it.
        EXPECT_EQ(page->windowTitle(), tabNames().at(i));
        EXPECT_EQ(viewsOf(page->getTemplateId()).size(), viewCounts[i]) << i;
    }
    // The tab bar draws "&&" as one "&"; a single one would underline the
    // next character and hide itself.
    EXPECT_EQ(bar->tabText(2), "My Tab && 1");
    EXPECT_EQ(bar->shownTabName(2), "My Tab & 1");

    // Renamed with "&": the editor offers the name as typed, and the backup
    // stores it so.
    workspace->setCurrentIndex(1);
    bar->onTabBarDoubleClicked(1);
    EXPECT_EQ(bar->nameEdit()->text(), "Float");
    bar->nameEdit()->setText("A & B");
    // Ends the edit and takes over the editor's text, as finishing it by keyboard would.
    bar->getTabName();
    EXPECT_EQ(bar->tabText(1), "A && B");
    bar->onTabBarDoubleClicked(2);
    EXPECT_EQ(bar->nameEdit()->text(), "My Tab & 1");
    // Finishes without a change. If the editor had been filled from the tab's text, the doubled
    // "&" would now be stored, which the check of entry "2" below would show.
    bar->getTabName();
    workspace->saveTabsLayout(false);
    const QJsonObject saved = CLoginDataManager::instance()->getCustomTradeConfig();
    EXPECT_EQ(saved["0"]["templateName"].toString(), "Module 0");
    EXPECT_EQ(saved["1"]["templateName"].toString(), "A & B");
    EXPECT_EQ(saved["2"]["templateName"].toString(), "My Tab & 1");
}

// The note naming the views a template leaves out: the palette's two-line
// names on one line (no space inside a Chinese name) and never split over
// two lines of the wrapped note, in each language.
TEST_F(TabWidgetTest, TheLeftOutNoteNamesEachViewWholeInEveryLanguage)
{
    make();
    const int kinds[] = {1, 9, 23, 6};
    const struct
    {
        int language;
        QStringList names;
    } cases[] = {
        {2, {"Mini Quote", "Position", "Order Depth", "K-line"}},
        {0, {"迷你行情", "持仓", "委托深度", "K线"}},
        {1, {"迷你行情", "持倉", "委託深度", "K線"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        testui::LanguageScope language(c.language);
        QStringList names;
        for (int kind : kinds)
            names << CustomTool::kindName(kind);
        EXPECT_EQ(names, c.names);

        // The runner keeps the boxes of the earlier languages too, so the new one is counted from
        // here.
        const int before = int(runner->seen().size());
        // The function runs while the box is open and takes a picture of it in each theme; it
        // checks nothing itself. It may refer to the loop's variables because the box is closed
        // before this round ends.
        runner->queue({"OKBtn", false, [&] {
                           for (int theme : testui::reviewThemes()) {
                               testui::UiThemeScope look(theme);
                               testui::grabOpenBoxes("workspace",
                                                     "left_out_note_" + testui::LanguageScope::languageName(c.language),
                                                     theme);
                           }
                       }});
        workspace->tellLeftOutViews(names);
        ASSERT_EQ(int(runner->seen().size()), before + 1);
        const QString note = runner->seen().last().content;
        // What a reader sees: the joiners draw nothing, a no-break space
        // shows as a space.
        QString shown = note;
        shown.remove(QChar(0x2060)).replace(QChar(0x00A0), QLatin1Char(' '));
        for (const QString& name : c.names) {
            EXPECT_TRUE(shown.contains(name)) << shown.toStdString();
            // No line may break inside a name, however narrow the box.
            const QString whole = CustomTool::keptWhole(name);
            const int at = int(note.indexOf(whole));
            ASSERT_GE(at, 0) << note.toStdString();
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, note);
            // Walks through every place where a line may break until -1 marks the end. Breaks at
            // the name's start or just after its end are fine: for a name at 10 with 6 characters,
            // 10 and 16 pass while 11 to 15 fail.
            for (int pos = breaks.toNextBoundary(); pos >= 0; pos = breaks.toNextBoundary())
                EXPECT_FALSE(pos > at && pos < at + whole.size())
                    << name.toStdString() << " may break at " << pos - at;
        }
    }
}

} // namespace
