// The watch-list page against the real store loaded from JSON and a
// recorder of the watch-list requests on the bus: tabs and their widths,
// the request table, adding, renaming and deleting groups (including the
// cases where a box is closed, a rename is announced twice or the tab is
// gone), hot keys, the first symbol, menus and the saved column layouts.
#include <QAbstractItemModelTester>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

#include "AddGroupNameConfig.h"
#include "BaseConfig.h"
#include "CommonTableView.h"
#include "CustomizeQuote.h"
#include "FakeDialogRunner.h"
#include "LoginDataManager.h"
#include "OrderMenus.h"
#include "QuoteDisplayView.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "UiData.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"
#include "WatchListTestSupport.h"
#include "WatchListViews.h"

using namespace watchtest;
using testsupport::waitUntil;

namespace {

// Adds to the shared page rig what these tests repeat: reading the tab bar, driving events and
// collecting the dialogs and boxes that went through the runner. The store it points to is a
// singleton that outlives the rig, so each test loads its own groups before it builds one.
struct PageRig : WatchPageRig
{
    CLoginDataManager* store = CLoginDataManager::instance();

    explicit PageRig(int style = CcustomizeQuote::QuoteStyle, const QString& viewId = QStringLiteral("Quote"))
        : WatchPageRig(style, viewId)
    {
    }
    QTableWidget* bar() const { return page->tabBar(); }
    // The tab captions from left to right. A column without an item gives "-", so a missing tab
    // shows up as a difference in the comparison and not as a null access.
    QStringList tabTexts() const
    {
        QStringList texts;
        for (int c = 0; c < bar()->columnCount(); ++c)
            texts << (bar()->item(0, c) ? bar()->item(0, c)->text() : QStringLiteral("-"));
        return texts;
    }
    // The assertion returns from this helper alone. A test that calls it goes on even when the
    // window was not exposed.
    void show(int width = 900)
    {
        page->resize(width, 400);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    // The page's own layout keeps it wider than its tabs: the width rule is
    // driven by the event itself.
    void resizeEventOf(int width)
    {
        // The page keeps its real size; the handler sees the wanted width only in the event. Being
        // sent and not posted, the event has been handled when this returns.
        QResizeEvent e(QSize(width, 300), page->size());
        QApplication::sendEvent(page.get(), &e);
    }
    // Ends the open name editor without a commit (Escape).
    void dropEditor()
    {
        // Escape closes the editor, but the object goes with a deferred delete. Flushing those
        // deletes here keeps a later findChild from returning the old editor.
        if (auto* editor = bar()->findChild<QLineEdit*>())
            QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Clears first, so that exactly this tab is selected for the group actions that follow. The
    // column must hold an item, as it is used unchecked.
    void selectTab(int column)
    {
        bar()->clearSelection();
        bar()->item(0, column)->setSelected(true);
    }
    // The add dialogs among the widgets the runner was asked to show, in that order. One that was
    // just closed can still be in the list, so tests index it by the order of opening.
    QList<AddGroupNameConfigDialog*> addDialogs() const
    {
        QList<AddGroupNameConfigDialog*> out;
        for (QWidget* w : runner->shown())
            if (auto* d = qobject_cast<AddGroupNameConfigDialog*>(w))
                out << d;
        return out;
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const auto& s : runner->seen())
            texts << s.content;
        return texts;
    }
    // Delivers a context menu event directly to the target, with the same point in local and in
    // global coordinates, so no real mouse is needed.
    void contextMenuOn(QWidget* target, const QPoint& at)
    {
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &e);
    }
};

// Flattens a request to one line: view id, group name and the three numbers. For a row request
// these are the first row, the end of the window and the group id: "Quote NULL 0 2 1" asks for the
// two rows of group 1. For a sort they are group id, column and direction, and the group name is
// empty, hence the two spaces in "Quote  1 3 1".
QString rowReq(const WatchReq& r)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(r->viewId, r->groupName)
        .arg(r->intValue1)
        .arg(r->intValue2)
        .arg(r->intValue3);
}

} // namespace

// The quote style gives every group a tab, whatever the number, and keeps the more button hidden.
// Each caption carries the symbol count of its group.
TEST(WatchListPage, TabsOfTheQuoteStyle)
{
    loadDemoGroups();
    PageRig rig;
    EXPECT_EQ(rig.tabTexts(), QStringList({"All(3)", "Energy(2)", "Metals(0)"}));
    EXPECT_EQ(rig.page->moreButton()->objectName(), "more");
    EXPECT_EQ(rig.page->moreButton()->property("SelectedWidget").toString(), "false");
    EXPECT_EQ(rig.page->addGroupButton()->objectName(), "addgroup");
    EXPECT_TRUE(rig.page->moreButton()->isHidden());
    EXPECT_NE(rig.page->quoteView(), nullptr);
    EXPECT_EQ(rig.page->commonView(), nullptr);
    // The default tab is selected and the table holds its count.
    EXPECT_TRUE(rig.bar()->item(0, 0)->isSelected());
    // Three rows before any answer has been delivered: the row count follows the group's symbol
    // count and not the rows received.
    EXPECT_EQ(rig.table()->model()->rowCount(), 3);

    // Eight user groups and the default one make nine tabs, and nine times 80 px is the 720 px
    // limit below.
    loadGroups(8);
    emit rig.store->UpdateWatchGroupsTitleSignal();
    EXPECT_EQ(rig.bar()->columnCount(), 9);
    EXPECT_EQ(rig.bar()->maximumWidth(), 720);
    EXPECT_EQ(rig.tabTexts().first(), "All(1)");
    EXPECT_EQ(rig.tabTexts().last(), "G8(0)");
    EXPECT_TRUE(rig.page->moreButton()->isHidden());

    // Fewer groups: the bar follows.
    loadDemoGroups();
    // Tells the page that the titles changed, so that it rebuilds its bar from the groups just
    // loaded.
    emit rig.store->UpdateWatchGroupsTitleSignal();
    EXPECT_EQ(rig.bar()->columnCount(), 3);
}

// The common style shows as many 80 px tabs as the width allows and leaves the rest to the more
// button. The test drives the width through resizeEventOf, then checks that the marked tab and the
// cap at the number of groups hold over rebuilds.
TEST(WatchListPage, CommonStyleTabsFollowTheWidth)
{
    loadGroups(8);
    PageRig rig(CcustomizeQuote::CommonStyle, QStringLiteral("Trade1"));
    EXPECT_NE(rig.page->commonView(), nullptr);
    rig.show(400);
    // Widths on both sides of each step, with nine groups. All nine fit from 763 px on; one pixel
    // less leaves eight and brings the more button. At 210 px there is room for two tabs, at 209
    // for one. Below 160 px the count is two again, so it does not simply fall with the width.
    const struct
    {
        int width;
        int visible;
        bool more;
    } cases[] = {{159, 2, true}, {160, 1, true}, {209, 1, true}, {210, 2, true}, {762, 8, true}, {763, 9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        rig.resizeEventOf(c.width);
        EXPECT_EQ(rig.page->visibleTabCount(), c.visible);
        EXPECT_EQ(rig.bar()->columnCount(), c.visible);
        // The bar is limited to its tabs at 80 px each, for example 640 px for eight.
        EXPECT_EQ(rig.bar()->maximumWidth(), c.visible * 80);
        EXPECT_EQ(!rig.page->moreButton()->isHidden(), c.more);
    }
    // The shown group's tab stays marked over a rebuild.
    rig.page->on_m_OptionalSelectWidget_cellClicked(0, 1);
    // A rebuild at a width that still holds tab 1. The mark must come from the shown group and not
    // fall back to the first tab.
    rig.resizeEventOf(500);
    ASSERT_NE(rig.bar()->item(0, 1), nullptr);
    EXPECT_TRUE(rig.bar()->item(0, 1)->isSelected());
    EXPECT_FALSE(rig.bar()->item(0, 0)->isSelected());

    // Capped at the number of groups; the more button goes when all fit.
    loadDemoGroups();
    emit rig.store->UpdateWatchGroupsTitleSignal();
    rig.resizeEventOf(400);
    // The count says how many tabs there is room for, not how many exist: four would fit in 400
    // px, while the bar has three columns for three groups.
    EXPECT_EQ(rig.page->visibleTabCount(), 4);
    EXPECT_EQ(rig.bar()->columnCount(), 3);
    EXPECT_TRUE(rig.page->moreButton()->isHidden());
}

// A group that has no tab can still be shown through the pop-up. Its row count and requests must
// use the group's id, since there is no column to take it from.
TEST(WatchListPage, MorePopUpChoosesAGroupWithoutATab)
{
    // G3 holds one symbol.
    QJsonArray groups = groupsJson({"A", "B"}, {{"G1", {}}, {"G2", {}}, {"G3", {"B"}}, {"G4", {}}});
    CLoginDataManager::instance()->loadWatchGroups(groups);
    PageRig rig(CcustomizeQuote::CommonStyle, QStringLiteral("Trade1"));
    rig.show(300);
    // The tabs are the default group, G1 and G2. G3 and G4 are left for the pop-up.
    ASSERT_EQ(rig.page->visibleTabCount(), 3);
    ASSERT_FALSE(rig.page->moreButton()->isHidden());
    rig.page->moreButton()->click();
    auto* more = rig.page->findChild<MoreGroupWidget*>();
    ASSERT_NE(more, nullptr);
    // From the fourth group on: G3 and G4.
    ASSERT_EQ(more->listWidget()->count(), 2);
    rig.bus.clear();
    // Row 0 of the pop-up is G3, because the list starts after the three groups that have tabs. It
    // must become group 3, not group 0.
    more->on_m_listwidget_itemClicked(more->listWidget()->item(0));
    EXPECT_EQ(rig.page->currentGroupId(), 3);
    EXPECT_EQ(rig.table()->model()->rowCount(), 1);
    ASSERT_FALSE(rig.bus.rows.isEmpty());
    // Rows 0 to 1 of group 3, which is the one symbol it holds.
    EXPECT_EQ(rowReq(rig.bus.rows.last()), "Trade1 NULL 0 1 3");
    // A later refresh keeps the count of the group without a tab.
    emit rig.store->updateWatchSymbolSignal(WatchSymbolInfo(), true);
    EXPECT_EQ(rig.table()->model()->rowCount(), 1);
    more->close();
}

// Follows the requests of one page through its life: built, shown, switched to another group,
// sorted and hidden. It checks both what is asked and when the polling timer runs.
TEST(WatchListPage, RequestsToTheDataSide)
{
    loadDemoGroups();
    PageRig rig;
    // The view id given: one window request for the default group.
    ASSERT_EQ(rig.bus.rows.size(), 1);
    // The end of the window is left open here, as the page has not been shown yet and just the
    // start and the group are fixed.
    EXPECT_TRUE(rowReq(rig.bus.rows.at(0)).startsWith("Quote NULL 0 "));
    EXPECT_EQ(rig.bus.rows.at(0)->intValue3, 0);
    EXPECT_FALSE(rig.page->refreshTimer().isActive());
    EXPECT_EQ(rig.page->refreshTimer().interval(), 250);

    rig.show();
    // Polling is tied to visibility: the timer starts with the page shown and stops again below
    // when it is hidden.
    EXPECT_TRUE(rig.page->refreshTimer().isActive());
    // Rows reach the table while shown.
    rig.bus.answerLater("Quote", watchRows({"HSImain", "MHImain", "CLmain"}));
    EXPECT_TRUE(waitUntil([&] { return rig.table()->model()->symbolAt(2) == "CLmain"; }));
    // Polling asks again for the same window.
    EXPECT_TRUE(waitUntil([&] { return rig.bus.rows.size() >= 3; }));
    EXPECT_EQ(rig.bus.rows.last()->intValue3, 0);

    // A tab click: the whole group.
    rig.bus.clear();
    rig.page->on_m_OptionalSelectWidget_cellClicked(0, 1);
    EXPECT_EQ(rig.page->currentGroupId(), 1);
    EXPECT_EQ(rig.table()->model()->rowCount(), 2);
    // The switch empties the held rows while the row count already is that of the new group, so
    // rows of the old group are not shown under the new one.
    EXPECT_EQ(rig.table()->model()->heldRowCount(), 0);
    ASSERT_GE(rig.bus.rows.size(), 2);
    // The last request covers the whole of Energy, rows 0 to 2 of group 1.
    EXPECT_EQ(rowReq(rig.bus.rows.last()), "Quote NULL 0 2 1");

    // A header click: a sort of the current group.
    rig.page->onHeaderClicked(3, 1);
    ASSERT_EQ(rig.bus.sorts.size(), 1);
    EXPECT_EQ(rowReq(rig.bus.sorts.at(0)), "Quote  1 3 1");

    // Hidden: no timer, answers dropped.
    rig.page->hide();
    EXPECT_FALSE(rig.page->refreshTimer().isActive());
    rig.bus.answerLater("Quote", watchRows({"X"}));
    // The answer comes on a later turn of the event loop. Without this wait the check would pass
    // before the answer had a chance to arrive.
    QTest::qWait(20);
    EXPECT_EQ(rig.table()->model()->heldRowCount(), 0);

    // A symbol added anywhere, or the groups replaced (9): the count again.
    rig.bus.clear();
    emit rig.store->updateWatchSymbolSignal(WatchSymbolInfo(), true);
    emit rig.store->updataViewParamSignal(9);
    emit rig.store->updataViewParamSignal(3);
    // Three signals, two requests: the added symbol and parameter 9 each cause one, parameter 3
    // none. The page is hidden, so the timer adds nothing to the count.
    EXPECT_EQ(rig.bus.rows.size(), 2);
}

// Builds the page directly, without the rig, which would give it a view id. Neither a refresh nor
// a tab click may then put a request on the bus, as an answer could not be matched to a page.
TEST(WatchListPage, NoRequestsWithoutAViewId)
{
    loadDemoGroups();
    WatchBus bus;
    UiMarketDataManage manager;
    CcustomizeQuote page(nullptr, CcustomizeQuote::QuoteStyle, &manager);
    page.onUpdataQuote();
    page.on_m_OptionalSelectWidget_cellClicked(0, 1);
    EXPECT_TRUE(bus.rows.isEmpty());
}

// Goes through the limit, the duplicate check and a successful add. A refused name brings up a new
// dialog with the tip, while reaching the limit brings up a message box and no dialog.
TEST(WatchListPage, AddingGroups)
{
    // The limit counts user groups without the default one: with seven an eighth may be added,
    // with eight the box appears.
    const struct
    {
        int users;
        bool dialog;
    } limits[] = {{7, true}, {8, false}};
    for (const auto& c : limits) {
        SCOPED_TRACE(c.users);
        loadGroups(c.users);
        PageRig rig;
        rig.page->addGroupButton()->click();
        EXPECT_EQ(rig.addDialogs().size(), c.dialog ? 1 : 0);
        EXPECT_EQ(rig.boxTexts(), c.dialog ? QStringList() : QStringList{"Only eight groups can be added !"});
        for (auto* d : rig.addDialogs())
            d->close();
    }

    loadDemoGroups();
    PageRig rig;
    // Counts the adds that reach the store, so a refused name must leave it at zero.
    QSignalSpy adds(rig.store, &CLoginDataManager::AddWatchGroupsListsignal);
    // Exact, case-sensitive duplicate: a fresh dialog with the tip.
    rig.page->AddGroupName("Metals");
    ASSERT_EQ(rig.addDialogs().size(), 1);
    EXPECT_EQ(rig.addDialogs().at(0)->form()->tipLabel()->text(), "Duplicate naming, Please enter a group name ");
    EXPECT_EQ(adds.count(), 0);
    rig.addDialogs().at(0)->close();
    // Through the dialog, as the user does it.
    rig.page->onAddOptionalSlot();
    // The first dialog was closed just above but is still listed, so the new one is at index 1.
    ASSERT_EQ(rig.addDialogs().size(), 2);
    QPointer<AddGroupNameConfigDialog> dialog = rig.addDialogs().at(1);
    // Differs from "Metals" in case alone. The duplicate check compares case, so the name is
    // accepted and both groups exist afterwards.
    QTest::keyClicks(dialog->form()->groupEdit(), "metals");
    dialog->form()->saveButton()->click();
    EXPECT_EQ(adds.count(), 1);
    EXPECT_EQ(groupNames(), QStringList({"ALL", "Energy", "Metals", "metals"}));
    EXPECT_EQ(rig.tabTexts().last(), "metals(0)");
}

// The limit is checked again on Save and not just on opening the dialog. Seven user groups let the
// dialog open, "Other" makes eight, and "Late" is then refused with the box.
TEST(WatchListPage, NinthGroupAddedElsewhereWhileTheDialogIsOpen)
{
    loadGroups(7);
    PageRig rig;
    rig.page->addGroupButton()->click();
    ASSERT_EQ(rig.addDialogs().size(), 1);
    QPointer<AddGroupNameConfigDialog> dialog = rig.addDialogs().at(0);
    emit rig.store->AddWatchGroupsListsignal("Other");  // another page
    // Created after the other page's add, so that "Other" is not counted and zero means that
    // "Late" was not sent.
    QSignalSpy adds(rig.store, &CLoginDataManager::AddWatchGroupsListsignal);
    QTest::keyClicks(dialog->form()->groupEdit(), "Late");
    dialog->form()->saveButton()->click();
    EXPECT_EQ(adds.count(), 0);
    EXPECT_EQ(rig.boxTexts(), QStringList{"Only eight groups can be added !"});
    // The default group and eight user groups: "Other" is in, "Late" is not.
    EXPECT_EQ(groupNames().size(), 9);
}

// Runs a rename through the real editor: open it on the Energy tab, type, press Return, then wait
// for the page to check the name. Each case lists the boxes expected and the name stored in the
// end. An empty or duplicate name leaves the old one in place, whichever way the box is closed.
TEST(WatchListPage, RenameOutcomes)
{
    // The name is stored as typed, with both inner spaces in "Oil  Gas", but it is compared in
    // simplified form: "Metals " with a trailing space counts as a duplicate of "Metals".
    const struct
    {
        const char* what;
        QString typed;
        QString answer;  // how the box is closed
        QStringList boxes;
        QString stored;  // the group's name afterwards
    } cases[] = {
        {"renamed as typed", "Oil  Gas", "", {}, "Oil  Gas"},
        {"empty, OK", "   ", "OKBtn", {"Group name is empty !"}, "Energy"},
        {"empty, Escape", "   ", "", {"Group name is empty !"}, "Energy"},
        {"duplicate, Escape", "Metals", "", {"Duplicate group name !"}, "Energy"},
        {"duplicate after simplifying", "Metals ", "OKBtn", {"Duplicate group name !"}, "Energy"},
        {"its own name", "Energy", "", {}, "Energy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loadDemoGroups();
        PageRig rig;
        rig.show();
        QSignalSpy renames(rig.store, &CLoginDataManager::ReNameSignal);
        rig.selectTab(1);
        rig.page->onReNameOptionSlot();
        // The page notes its view id as the owner of the rename while the editor is open. This is
        // how it later knows that an announced text is its own.
        EXPECT_EQ(rig.page->renameOwner(), "Quote");
        QPointer<QLineEdit> editor = rig.bar()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), "Energy");
        EXPECT_EQ(editor->maxLength(), 10);
        // The editor opens with the old name; selecting it makes the first typed key replace it,
        // spaces included.
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        // Queued in every case, but used just where a box opens. An empty answer closes the box
        // without a button. The callback runs while the box is open and checks that the editor is
        // out of the way by then.
        rig.runner->queue({c.answer, false, [&] {
                               // The box opens after the editor has closed.
                               EXPECT_TRUE(editor.isNull() || !editor->isVisible());
                           }});
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits on a later turn.
        EXPECT_TRUE(waitUntil([&] { return rig.page->renameOwner().isEmpty(); }));
        // What to wait for depends on the case. With boxes expected, their number is enough. "Oil
        // Gas" brings no box, so the rename signal must have come. For the group's own name
        // neither is required and the condition can hold at once.
        EXPECT_TRUE(waitUntil([&] { return rig.runner->seen().size() == c.boxes.size() && (c.boxes.size() > 0 || renames.count() > 0 || c.stored == "Energy"); }));
        // Gives a surplus box or signal time to appear before the exact counts are checked.
        QTest::qWait(10);
        EXPECT_EQ(rig.boxTexts(), c.boxes);
        EXPECT_EQ(groupNames().value(1), c.stored);
        // A refused name sends nothing. A new name sends one signal, and so does the group's own
        // name typed again: it is no duplicate of itself and is passed on unchanged.
        EXPECT_EQ(renames.count(), c.stored == "Energy" && c.typed != "Energy" ? 0 : 1);
        EXPECT_EQ(rig.tabTexts().value(1), c.stored + "(2)");
        EXPECT_TRUE(rig.page->renameOwner().isEmpty());
    }
}

// The page acts on an announced text once, and only for a tab it has. It gives up the ownership
// with the first announcement, so the second finds no owner and is ignored. The signals are
// emitted by hand here to control the order and the indexes.
TEST(WatchListPage, SecondAnnouncementAndStaleIndexesDoNothing)
{
    loadDemoGroups();
    PageRig rig;
    rig.show();
    QSignalSpy renames(rig.store, &CLoginDataManager::ReNameSignal);
    const QModelIndex tab1 = rig.bar()->model()->index(0, 1);

    // Two announcements of one rename (the commit, then focus leaving the
    // editor): one check, one box.
    rig.selectTab(1);
    rig.page->onReNameOptionSlot();
    // Ends the editor without a commit but leaves the page as owner. Otherwise the editor's own
    // announcement would mix with the ones emitted below.
    rig.dropEditor();
    // One answer for the one box that is expected.
    rig.runner->queue({"OKBtn"});
    emit UiData::instance()->GroupItemTextChangeSignal(tab1, "  ");
    emit UiData::instance()->GroupItemTextChangeSignal(tab1, "  ");
    EXPECT_TRUE(waitUntil([&] { return rig.runner->seen().size() == 1; }));
    QTest::qWait(10);
    EXPECT_EQ(rig.runner->seen().size(), 1);

    // No tab at the index any more, or an index of another list: the owner
    // goes, nothing else.
    QListWidget other;
    other.addItem("Energy(2)");
    // Each round opens the editor again to make the page the owner, then announces an index that
    // it must not use.
    for (bool otherList : {false, true}) {
        SCOPED_TRACE(otherList ? "another list" : "beyond the tabs");
        rig.page->onReNameOptionSlot();
        rig.dropEditor();
        // A valid index at row 0, column 0, but of a foreign model. Checking the row and column
        // would not be enough to reject it.
        QModelIndex index = other.model()->index(0, 0);
        if (!otherList) {
            // A column the page has no tab for.
            rig.bar()->setColumnCount(8);
            index = rig.bar()->model()->index(0, 7);
        }
        emit UiData::instance()->GroupItemTextChangeSignal(index, "Renamed");
        EXPECT_TRUE(rig.page->renameOwner().isEmpty());
        QTest::qWait(10);
    }
    EXPECT_EQ(renames.count(), 0);
    // Still the one box of the first part: neither stale index opened another.
    EXPECT_EQ(rig.runner->seen().size(), 1);
    EXPECT_EQ(groupNames(), QStringList({"ALL", "Energy", "Metals"}));
}

// Two pages share the store and the text signal of one UiData object, so both hear the
// announcement. The ownership keeps the second page from sending the same rename again, while both
// bars follow the store.
TEST(WatchListPage, OnlyThePageThatOpenedTheEditorRenames)
{
    loadDemoGroups();
    PageRig a(CcustomizeQuote::QuoteStyle, QStringLiteral("Quote"));
    PageRig b(CcustomizeQuote::CommonStyle, QStringLiteral("Trade1"));
    a.show();
    b.show(800);
    QSignalSpy renames(a.store, &CLoginDataManager::ReNameSignal);
    a.selectTab(2);
    a.page->onReNameOptionSlot();
    auto* editor = a.bar()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Gold");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return renames.count() == 1; }));
    // A rename by the second page might come a little later; the wait gives it time to be counted.
    QTest::qWait(10);
    EXPECT_EQ(renames.count(), 1);
    // The signal's first argument is the group id, 2 for the third tab.
    EXPECT_EQ(renames.at(0).at(0).toInt(), 2);
    // Both bars show the new name.
    EXPECT_EQ(a.tabTexts().value(2), "Gold(0)");
    EXPECT_EQ(b.tabTexts().value(2), "Gold(0)");
    EXPECT_TRUE(b.runner->seen().isEmpty());
}

// Deletes in order of consequence: nothing selected, the default group, an empty group, then a
// group with symbols that is also the one shown. Deletes are counted in the first part; after that
// the store's group names tell the result.
TEST(WatchListPage, DeletingGroups)
{
    loadDemoGroups();
    PageRig rig;
    rig.show();
    QSignalSpy deletes(rig.store, &CLoginDataManager::DeleteWatchGroupListSiganl);
    // Nothing selected: the log line only.
    rig.bar()->clearSelection();
    rig.page->onDeleteOptionalSlot();
    // The default group never, whatever is selected.
    rig.selectTab(0);
    rig.page->onDeleteOptionalSlot();
    rig.page->onReNameOptionSlot();
    // An announcement for the default tab, in case a rename were tried past the menu. The name
    // must stay "ALL".
    emit UiData::instance()->GroupItemTextChangeSignal(rig.bar()->model()->index(0, 0), "Mine");
    QTest::qWait(10);
    EXPECT_EQ(deletes.count(), 0);
    EXPECT_EQ(groupNames().value(0), "ALL");

    // An empty group goes without a question.
    rig.selectTab(2);
    // Metals holds no symbols, so nothing is lost and no question is asked.
    rig.page->onDeleteOptionalSlot();
    EXPECT_TRUE(rig.runner->seen().isEmpty());
    EXPECT_EQ(groupNames(), QStringList({"ALL", "Energy"}));

    // A group with symbols: asked; Cancel keeps it.
    rig.page->on_m_OptionalSelectWidget_cellClicked(0, 1);
    ASSERT_EQ(rig.page->currentGroupId(), 1);
    rig.selectTab(1);
    rig.runner->queue({"CancelBtn"});
    rig.page->onDeleteOptionalSlot();
    ASSERT_EQ(rig.runner->seen().size(), 1);
    EXPECT_EQ(rig.runner->seen().at(0).content,
              "Do you want to delete Groups?After the group is deleted, the self selection in the group will "
              "only exist in the default group");
    EXPECT_EQ(groupNames().size(), 2);
    // OK on the shown group: the default group is shown first.
    rig.selectTab(1);
    rig.runner->queue({"OKBtn"});
    rig.page->onDeleteOptionalSlot();
    EXPECT_EQ(groupNames(), QStringList({"ALL"}));
    // The shown id must not keep pointing at a group that is gone. The page is back at group 0
    // with its three symbols, and the single remaining tab is marked.
    EXPECT_EQ(rig.page->currentGroupId(), 0);
    EXPECT_EQ(rig.table()->model()->rowCount(), 3);
    EXPECT_EQ(rig.tabTexts(), QStringList({"All(3)"}));
    EXPECT_TRUE(rig.bar()->item(0, 0)->isSelected());
}

// On a visible page key 18 moves to the next group and key 17 removes the selected symbols from
// the shown one. Other keys, a hidden page and a single tab leave the shown group as it is.
TEST(WatchListPage, HotKeys)
{
    loadDemoGroups();
    PageRig rig;
    // Hidden: nothing.
    rig.page->onHotkeyTrigger(18);
    EXPECT_EQ(rig.page->currentGroupId(), 0);
    rig.show();
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
        rig.page->onHotkeyTrigger(18);
        seen << rig.page->currentGroupId();
    }
    // With three groups the id goes from 0 to 1 and 2, wraps to 0 and starts again at 1.
    EXPECT_EQ(seen, QList<int>({1, 2, 0, 1}));
    rig.page->onHotkeyTrigger(5);
    EXPECT_EQ(rig.page->currentGroupId(), 1);

    // Hot key 17: every selected symbol goes, although each removal resets
    // the table.
    rig.bus.answerLater("Quote", watchRows({"CLmain", "MHImain"}));
    ASSERT_TRUE(waitUntil([&] { return rig.table()->model()->heldRowCount() == 2; }));
    // In this mode the second selectRow adds to the selection; in a single-row mode it would
    // replace the first row.
    rig.table()->table()->setSelectionMode(QAbstractItemView::MultiSelection);
    rig.table()->table()->selectRow(0);
    rig.table()->table()->selectRow(1);
    rig.runner->queue({"OKBtn"});
    rig.page->onHotkeyTrigger(17);
    const QList<WatchGroupInfo> groups = rig.store->getWatchGroupList();
    EXPECT_TRUE(groups.value(1).watchList.isEmpty());
    // The removal is limited to the shown group: Energy is empty, and the default group keeps all
    // three symbols.
    EXPECT_EQ(groups.value(0).watchList.size(), 3);

    // One tab: nothing.
    loadGroups(0);
    emit rig.store->UpdateWatchGroupsTitleSignal();
    // The page was on group 1, which no longer exists after the reload, so it is put on the
    // default group before the key is tried.
    rig.page->MenuGroupIdClick(0);
    rig.page->onHotkeyTrigger(18);
    EXPECT_EQ(rig.page->currentGroupId(), 0);
}

// Each show sends one signal, but just the first can carry a symbol. Later shows send an empty
// one, so returning to the page does not replace the symbol the user is looking at.
TEST(WatchListPage, FirstShowReportsTheFirstSymbolLaterShowsAnEmptyOne)
{
    const struct
    {
        bool filled;
        QStringList symbols;
    } cases[] = {{true, {"HSImain", "", ""}}, {false, {"", "", ""}}};
    for (const auto& c : cases) {
        if (c.filled)
            loadDemoGroups();
        else
            loadGroups(1, {});
        PageRig rig;
        QSignalSpy shown(rig.page.get(), &CcustomizeQuote::displayQuoteSignal);
        QStringList symbols;
        // Three rounds of show and hide on one page. Comparing whole lists also checks that each
        // round sent exactly one signal.
        for (int i = 0; i < 3; ++i) {
            rig.show();
            rig.page->hide();
        }
        for (const auto& args : shown) {
            symbols << args.at(0).value<SymbolMsg>().symbol;
            EXPECT_EQ(args.at(1).value<ky_quote::QuoteViewId>(), ky_quote::WatchListView);
        }
        EXPECT_EQ(symbols, c.symbols);
    }
}

// A click in the quote style asks for the quote view and a double click for the trade layout, and
// the page passes both on to its owner. The common style reports the symbol text through a signal
// of its own.
TEST(WatchListPage, SymbolPicksReachTheOwner)
{
    loadDemoGroups();
    PageRig rig;
    rig.show();
    rig.bus.answerLater("Quote", watchRows({"HSImain"}));
    ASSERT_TRUE(waitUntil([&] { return rig.table()->model()->heldRowCount() == 1; }));
    QSignalSpy quote(rig.page.get(), &CcustomizeQuote::displayQuoteSignal);
    QSignalSpy trade(rig.page.get(), &CcustomizeQuote::displayTradeLaoutSignal);
    auto* view = rig.page->quoteView();
    // The view's handlers are called directly, so column and row are certain and no real double
    // click with its preceding click is involved.
    view->slotClickedProcess(view->model()->index(0, 3));
    view->doubleClickedProcess(view->model()->index(0, 3));
    ASSERT_EQ(quote.count(), 1);
    EXPECT_EQ(quote.at(0).at(0).value<SymbolMsg>().symbol, "HSImain");
    ASSERT_EQ(trade.count(), 1);
    EXPECT_EQ(trade.at(0).at(0).value<SymbolMsg>().symbol, "HSImain");

    PageRig common(CcustomizeQuote::CommonStyle, "Trade2");
    QSignalSpy picked(common.page.get(), &CcustomizeQuote::symbolChangedSignal);
    // The row count comes first, so that row 0 exists when the data for it arrives.
    common.page->commonView()->setRowCount(1);
    common.page->commonView()->updateRows(watchRows({"MHImain"}), 0);
    common.page->commonView()->clickedProcess(common.page->commonView()->model()->index(0, 1));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toString(), "MHImain");
}

// The tab menu offers what the selection and the limit allow, and the row menu removes the
// selected symbol after a question.
TEST(WatchListPage, TabMenuAndRowMenu)
{
    // Adding is offered below eight user groups; deleting and renaming need a selected user tab.
    // With eight groups and the default tab selected neither applies, so the menu is empty but
    // still created.
    const struct
    {
        int users;
        int selected;  // -1 none
        QStringList actions;
    } cases[] = {
        {2, -1, {"Add to Groups"}},
        {2, 0, {"Add to Groups"}},
        {2, 1, {"Add to Groups", "Delete from Groups", "Rename Groups"}},
        {8, 1, {"Delete from Groups", "Rename Groups"}},
        {8, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.users).arg(c.selected).toStdString());
        loadGroups(c.users);
        PageRig rig;
        rig.show();
        rig.bar()->clearSelection();
        if (c.selected >= 0)
            rig.selectTab(c.selected);
        rig.contextMenuOn(rig.bar(), QPoint(10, 10));
        QPointer<OptionalGroupMenu> menu = rig.page->findChild<OptionalGroupMenu*>();
        ASSERT_NE(menu, nullptr);
        QStringList actions;
        for (QAction* a : menu->actions())
            actions << a->text();
        EXPECT_EQ(actions, c.actions);
        menu->close();
        // The menu deletes itself after closing. Waiting for that ends its life while the page is
        // still there.
        ASSERT_TRUE(waitUntil([&] { return menu.isNull(); }));
    }

    loadDemoGroups();
    PageRig rig;
    rig.show();
    rig.bus.answerLater("Quote", watchRows({"HSImain", "MHImain"}));
    ASSERT_TRUE(waitUntil([&] { return rig.table()->model()->heldRowCount() == 2; }));
    CCommonTableView* t = rig.table()->table();
    // The row must be selected before the menu is used, as the removal works on the selection.
    t->selectRow(1);
    const QPoint cell = t->visualRect(t->model()->index(1, 1)).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, cell, t->viewport()->mapToGlobal(cell));
    EXPECT_TRUE(QApplication::sendEvent(t, &e));
    QPointer<COptionalOperMenu> menu = rig.table()->findChild<COptionalOperMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().at(0)->text(), "Remove from WatchLists");
    rig.runner->queue({"OKBtn"});
    menu->actions().at(0)->trigger();
    // The default group goes from three symbols to two once the question is answered with OK.
    EXPECT_EQ(rig.store->getWatchGroupList().value(0).watchList.size(), 2);
    // The menu may have gone after its action was triggered, which the guarded pointer shows as
    // null.
    if (menu)
        menu->close();
}

namespace {

// Default column layouts of the two table keys, as the program folder's
// default client configuration gives them; the folder goes back after.
class LayoutDirScope
{
public:
    // The order counts: the file is written and closed first, so its content is on disk, then the
    // folder is set, and the configuration is loaded last.
    LayoutDirScope()
    {
        // Describes a table of the given number of columns under the keys "c0", "c1" and so on.
        // Each is visible, in its natural place and 90 wide in all four width entries.
        auto table = [](int columns) {
            QJsonObject t;
            for (int c = 0; c < columns; ++c) {
                QJsonObject e{{"logicalIndex", c}, {"isHide", false}};
                for (int f = 0; f < 4; ++f)
                    e.insert(QStringLiteral("width%1").arg(f), 90);
                t.insert(QStringLiteral("c%1").arg(c), e);
            }
            return t;
        };
        QDir(m_dir.path()).mkpath("conf");
        // Two tables: 21 columns under "FutureQuot" and 19 under "WathList". The keys must be
        // spelled as they stand here for the views to find them.
        QFile file(m_dir.filePath("conf/defaultClientConfig.data"));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonObject{{"TableView", QJsonObject{{"FutureQuot", table(21)},
                                                                              {"WathList", table(19)}}}})
                           .toJson());
        file.close();
        BaseConfig::instance()->setApplicationDir(m_dir.path());
        // A configuration of the current layout version (the older one keeps
        // layouts in another form).
        CLoginDataManager::instance()->initConfig(QJsonObject{{"version", "1.2.3.01"}});
    }
    // Runs before m_dir is destroyed, so the configuration has left the temporary folder by the
    // time it is removed.
    ~LayoutDirScope()
    {
        CLoginDataManager::instance()->initConfig(QJsonObject());
        BaseConfig::instance()->setApplicationDir(QCoreApplication::applicationDirPath());
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

// A layout is moved as JSON from the futures list to the watch list and read back. The scope is
// created before the pages, so they find the default layouts when they are built, and it is
// destroyed after them.
TEST(WatchListPage, ColumnLayoutsSavedAndSharedWithTheFuturesList)
{
    LayoutDirScope layouts;
    loadDemoGroups();
    PageRig rig;
    // An empty object changes nothing; an untouched layout saves nothing.
    rig.page->setViewParam(QJsonObject());
    QJsonObject empty;
    rig.page->getViewParam(empty);
    EXPECT_TRUE(empty.isEmpty());

    // The futures list and the watch list share the "FutureQuot" layout:
    // what one saves the other restores (the futures' last column is
    // skipped by the narrower watch list).
    CQuoteDisplayView futures(0, nullptr, &rig.manager);
    CCommonTableView* ft = futures.findChild<CCommonTableView*>();
    ASSERT_NE(ft, nullptr);
    ft->setColumnHiddenChecked(5, true);
    // Column 20 is the last of the 21 futures columns. The watch list has none with that number
    // and must skip it.
    ft->setColumnHiddenChecked(20, true);
    ft->setColumnWidth(3, 141);
    QJsonObject saved;
    ft->saveHeaderState(saved, QStringLiteral("FutureQuot"));
    ASSERT_FALSE(saved.isEmpty());
    // The saved object changes its key on the way: written as "FutureQuot" by the table, given to
    // the page as "watchListQuot".
    rig.page->setViewParam(QJsonObject{{"watchListQuot", saved.value("FutureQuot")}});
    CCommonTableView* wt = rig.table()->table();
    EXPECT_TRUE(wt->isColumnHidden(5));
    EXPECT_FALSE(wt->isColumnHidden(4));
    EXPECT_EQ(wt->columnWidth(3), 141);
    QJsonObject again;
    rig.page->getViewParam(again);
    ASSERT_TRUE(again.contains("watchListQuot"));
    // What comes back must equal what was saved apart from "c20", so nothing else is lost or
    // altered by the restore.
    QJsonObject expected = saved.value("FutureQuot").toObject();
    expected.remove("c20");
    EXPECT_EQ(again.value("watchListQuot").toObject(), expected);

    // The common style shows Symbol, Price and Change whatever "WathList"
    // says, and saves under its own key.
    PageRig common(CcustomizeQuote::CommonStyle, "Trade1");
    CCommonTableView* ct = common.table()->table();
    // Collects the visible ones among the 19 columns. All 19 are visible in the default layout
    // above, so the three that remain are the style's own choice.
    QList<int> shown;
    for (int c = 0; c < 19; ++c)
        if (!ct->isColumnHidden(c))
            shown << c;
    EXPECT_EQ(shown, QList<int>({1, 2, 3}));
    QJsonObject commonParam;
    common.page->getViewParam(commonParam);
    EXPECT_TRUE(commonParam.contains("watchListCommon"));
    EXPECT_FALSE(commonParam.contains("watchListQuot"));
}

// The tester watches each change of the model and aborts on the first inconsistent one. The hard
// case is an answer with three rows that arrives after the switch to a group with none.
TEST(WatchListPage, ModelsPassTheTesterThroughGroupSwitches)
{
    loadDemoGroups();
    PageRig rig;
    QAbstractItemModelTester tester(rig.table()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    rig.show();
    rig.bus.answerLater("Quote", watchRows({"HSImain", "MHImain", "CLmain"}));
    ASSERT_TRUE(waitUntil([&] { return rig.table()->model()->heldRowCount() == 3; }));
    // A late answer of the old group after a switch to a smaller one.
    rig.page->on_m_OptionalSelectWidget_cellClicked(0, 2);
    rig.bus.answerLater("Quote", watchRows({"HSImain", "MHImain", "CLmain"}));
    // The switch had emptied the held rows, so three means that the late answer was taken in. It
    // still must not make rows appear: Metals has no symbols and the row count stays 0.
    ASSERT_TRUE(waitUntil([&] { return rig.table()->model()->heldRowCount() == 3; }));
    EXPECT_EQ(rig.table()->model()->rowCount(), 0);
    rig.page->on_m_OptionalSelectWidget_cellClicked(0, 0);
    EXPECT_EQ(rig.table()->model()->rowCount(), 3);
}

// The header keeps its sort direction over a group switch. The second click therefore reverses the
// first; had the state been reset, both requests would end in 1.
TEST(WatchListPage, SortStateStaysOverAGroupSwitch)
{
    loadDemoGroups();
    PageRig rig;
    rig.show(1400);
    QHeaderView* header = rig.table()->table()->horizontalHeader();
    // Clicks 5 px inside the left edge of column 3, found from the section's current position, so
    // it holds for any column widths.
    auto clickPrice = [&] {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
    };
    clickPrice();
    rig.page->on_m_OptionalSelectWidget_cellClicked(0, 1);
    clickPrice();
    ASSERT_EQ(rig.bus.sorts.size(), 2);
    // Descending in the default group, then ascending in Energy.
    EXPECT_EQ(rowReq(rig.bus.sorts.at(0)), "Quote  0 3 1");
    EXPECT_EQ(rowReq(rig.bus.sorts.at(1)), "Quote  1 3 0");
}

// A group name is free text and may look like markup. The tab shows it unchanged, while the tip,
// which Qt would otherwise render as rich text, gets it escaped.
TEST(WatchListPage, TabTipsShowNamesAsPlainText)
{
    CLoginDataManager::instance()->loadWatchGroups(groupsJson({"HSImain"}, {{"<i>LongNameX</i>", {}}, {"Oil", {}}}));
    PageRig rig;
    rig.show();
    rig.page->on_m_OptionalSelectWidget_cellEntered(0, 1);
    EXPECT_EQ(rig.bar()->item(0, 1)->text(), "<i>LongNameX</i>(0)");
    const QString tip = QToolTip::text();
    EXPECT_TRUE(tip.contains("&lt;i&gt;LongNameX&lt;/i&gt;(0)")) << tip.toStdString();
    // A name that fits shows no tip.
    rig.page->on_m_OptionalSelectWidget_cellEntered(0, 2);
    // A tip that is showing disappears with a short delay, so its text is awaited and not checked
    // at once.
    EXPECT_TRUE(waitUntil([] { return QToolTip::text().isEmpty(); }));
}

// Language 0 is simplified Chinese and 2 is English. The default tab, the column titles and the
// delay mark inside a cell must follow the change, while the symbol and its name stay as they are.
TEST(WatchListPage, LanguageChangeRetranslatesTitlesAndTheDefaultTab)
{
    loadDemoGroups();
    PageRig rig;
    PageRig common(CcustomizeQuote::CommonStyle, "Trade1");
    common.page->commonView()->setRowCount(1);
    WatchListDisplayData es = watchRow(0, "ES", true);
    common.page->commonView()->updateRows({{0, es}}, 0);
    // Restores English when the test ends, by whatever way, since the language belongs to a shared
    // object and the other tests compare English texts.
    struct EnglishAfter
    {
        ~EnglishAfter() { UiData::instance()->setLanguage(2); }
    } english;
    UiData::instance()->setLanguage(0);
    // The language change reaches the windows as a posted event.
    EXPECT_TRUE(waitUntil([&] { return rig.tabTexts().value(0) == QStringLiteral("全部(3)"); }));
    EXPECT_EQ(rig.table()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("最新价"));
    EXPECT_EQ(common.table()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("代码"));
    // No new row is sent after the change, so the mark must be translated when the cell is read.
    // The cell holds two lines: the symbol with the mark, then the name.
    EXPECT_EQ(common.table()->model()->data(common.table()->model()->index(0, 1)).toString(),
              QStringLiteral("ES [延时]\r\nES name"));
    UiData::instance()->setLanguage(2);
    EXPECT_TRUE(waitUntil([&] { return rig.tabTexts().value(0) == "All(3)"; }));
    EXPECT_EQ(rig.table()->model()->headerData(3, Qt::Horizontal).toString(), "Price");
}
