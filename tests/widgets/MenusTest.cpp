// The order, broker and watch-list menus and pop-ups, and the group-name
// editor, over watch groups loaded into the process-wide settings store.
#include "EditItem.h"
#include "LoginDataManager.h"
#include "OrderMenus.h"
#include "TestSupport.h"
#include "UiData.h"
#include "WidgetsTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The code and all the name fields hold the same text, so a test can look a symbol up without
// caring which field is used.
QJsonObject symbol(const QString& s)
{
    return QJsonObject{{"symbol", s}, {"market", "HKFE"}, {"chiName", s}, {"gbName", s},
                       {"engName", s}, {"shortName", s}};
}

// Type 1 is used for the ALL group, with id 0 and market "all"; the user groups have type 2 and
// ids from 11 up. The ids matter, because the menu signals report groups by id and not by name.
QJsonObject group(int type, int id, const QString& name, const QStringList& symbols)
{
    QJsonArray list;
    for (const QString& s : symbols)
        list.append(symbol(s));
    return QJsonObject{{"watchGroupType", type}, {"market", type == 1 ? "all" : "HKFE"}, {"groupName", name},
                       {"groupId", id}, {"watchList", list}};
}

// ALL holds A, B, C; Metals holds A, B, C; Energy holds A; Empty holds none.
struct Groups
{
    Groups()
    {
        CLoginDataManager::instance()->loadWatchGroups(QJsonArray{
            group(1, 0, "ALL", {"A", "B", "C"}), group(2, 11, "Metals", {"A", "B", "C"}),
            group(2, 12, "Energy", {"A"}), group(2, 13, "Empty", {})});
    }
    // The store outlives the test, so it is loaded with an empty array on the way out. This also
    // runs when an ASSERT leaves the test early, and keeps these groups from reaching the next
    // test.
    ~Groups() { CLoginDataManager::instance()->loadWatchGroups(QJsonArray()); }
};

// Separators are left out, so the expected lists in the tests name just the entries a user can
// read, in menu order.
QStringList texts(const QMenu& menu)
{
    QStringList list;
    for (QAction* a : menu.actions()) {
        if (!a->isSeparator())
            list << a->text();
    }
    return list;
}

// Returns the first entry with exactly this text, or null if there is none. Most callers use the
// result at once, so a renamed entry shows up there as a null pointer and not as a failed
// comparison.
QAction* action(const QMenu& menu, const QString& text)
{
    for (QAction* a : menu.actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

TEST(OrderMenusTest, OrderAndBrokerMenus)
{
    // The types are given as Active, Cancel, Cancel, while the menu must show Cancel before Active
    // and just once: the entries follow the menu's own order, and duplicates are dropped.
    auto* menu = new OrderOperMenu({OrderOperMenu::Active, OrderOperMenu::Cancel, OrderOperMenu::Cancel});
    EXPECT_EQ(texts(*menu), QStringList({"Cancel selections", "Active selections"}));
    QSignalSpy chosen(menu, &OrderOperMenu::OrderOperMenuSignal);
    action(*menu, "Active selections")->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<OrderOperMenu::OperType>(), OrderOperMenu::Active);
    delete menu;

    BrokerMenu broker;
    EXPECT_EQ(texts(broker), QStringList({"1", "5", "10"}));
    QSignalSpy one(&broker, &BrokerMenu::BrokerOneSignal);
    QSignalSpy five(&broker, &BrokerMenu::BrokerStandSignal);
    QSignalSpy ten(&broker, &BrokerMenu::BrokerTenSignal);
    // The weights tell the three signals apart in one number: "10" adds 100 and "5" adds 10, while
    // "1" is not triggered and adds 0, which makes 110. A swapped or doubled signal would change
    // the sum.
    action(broker, "10")->trigger();
    action(broker, "5")->trigger();
    EXPECT_EQ(one.count() + five.count() * 10 + ten.count() * 100, 110);
    EXPECT_LE(broker.maximumWidth(), 30);
}

TEST(OrderMenusTest, WatchListMenuEntriesAndSignals)
{
    // In every group: the add sub-menu is disabled.
    CLoginDataManager::instance()->loadWatchGroups(
        QJsonArray{group(1, 0, "ALL", {"A"}), group(2, 11, "Metals", {"A"}), group(2, 12, "Energy", {"A"})});
    {
        // The menu lives in its own block, so it is gone before the store is loaded with other
        // groups below.
        COptionalOperMenu menu;
        menu.buildMenu(false, true, "A");
        GroupsListMenu* add = menu.addSubMenu();
        EXPECT_FALSE(add->isEnabled());
        EXPECT_FALSE(add->menuAction()->isEnabled());
        EXPECT_EQ(texts(*menu.deleteSubMenu()), QStringList({"default groups", "Metals", "Energy"}));
    }
    Groups groups;
    // One user group lacks it: enabled, every other entry marked.
    {
        COptionalOperMenu menu;
        // "B" is in ALL and Metals but not in Energy or Empty. The icon is the mark of membership,
        // so the first two entries have one and the other two have none.
        menu.buildMenu(false, true, "B");
        GroupsListMenu* add = menu.addSubMenu();
        EXPECT_TRUE(add->isEnabled());
        for (const QString& name : {"default groups", "Metals"})
            EXPECT_FALSE(action(*add, name)->icon().isNull()) << name.toStdString();
        for (const QString& name : {"Energy", "Empty"})
            EXPECT_TRUE(action(*add, name)->icon().isNull()) << name.toStdString();

        QSignalSpy added(&menu, &COptionalOperMenu::addOptionGroupSignal);
        // Emits the sub-menu's own signal with the chosen entry, as a click would. Adding to a
        // user group announces two ids, first 0 for the default group and then 12 for Energy, even
        // though "B" is already in the default group. The order is part of the check.
        emit add->triggered(action(*add, "Energy"));
        ASSERT_EQ(added.count(), 2);
        EXPECT_EQ(added.at(0).at(0).toInt(), 0);
        EXPECT_EQ(added.at(1).at(0).toInt(), 12);
        // Empties the spy, so that the next choice is again found at index 0. The default group is
        // announced once, with no second id after it.
        added.clear();
        emit add->triggered(action(*add, "default groups"));
        ASSERT_EQ(added.count(), 1);
        EXPECT_EQ(added.at(0).at(0).toInt(), 0);

        QSignalSpy removed(&menu, &COptionalOperMenu::deleteOptionFGroupSignal);
        GroupsListDeleteMenu* del = menu.deleteSubMenu();
        // Removing differs from adding: Metals gives just its own id 11, with no 0 before it. The
        // default group is left alone unless it is chosen itself, as in the next step.
        emit del->triggered(action(*del, "Metals"));
        emit del->triggered(action(*del, "default groups"));
        ASSERT_EQ(removed.count(), 2);
        EXPECT_EQ(removed.at(0).at(0).toInt(), 11);
        EXPECT_EQ(removed.at(1).at(0).toInt(), 0);
    }
    // Not watched: the remove entry is there, disabled.
    {
        COptionalOperMenu menu;
        // "Z" is in none of the loaded groups, and the second argument says that it is not
        // watched. There is nothing to remove, but it can still be added, so the add sub-menu
        // stays enabled.
        menu.buildMenu(false, false, "Z");
        QAction* remove = action(menu, "Remove from WatchLists");
        ASSERT_NE(remove, nullptr);
        EXPECT_FALSE(remove->isEnabled());
        EXPECT_TRUE(menu.addSubMenu()->isEnabled());
    }
    // The watch-list page: one entry.
    {
        COptionalOperMenu menu;
        // With the first argument true the menu has no sub-menus to choose a group from, so the
        // entry sends the plain delete signal and not the one that carries a group id.
        menu.buildMenu(true, true, "A");
        EXPECT_EQ(texts(menu), QStringList({"Remove from WatchLists"}));
        QSignalSpy removed(&menu, &COptionalOperMenu::deleteOptionalSignal);
        menu.actions().at(0)->trigger();
        EXPECT_EQ(removed.count(), 1);
    }
}

TEST(OrderMenusTest, SubMenuPlacement)
{
    // The sub-menu q opens beside the menu s, whose corner is p. On the right its x is 500 + 120 =
    // 620 and it reaches to 720; on the left its x is 500 - 100 = 400. Downwards it reaches from
    // 300 to 500, so a bottom edge of 400 is too near and 900 is not.
    const QPoint p(500, 300);
    const QSize s(120, 60);
    const QSize q(100, 200);
    const struct
    {
        bool add;
        // The screen edges are passed in as numbers, so the cases do not depend on the screen the
        // test runs on. When the bottom is too near, the sub-menu's lower edge is set to 320 for
        // add and 360 for remove, which gives y = 120 and y = 160 when it opens on the right.
        int right, bottom;
        QPoint expected;
    } cases[] = {
        // Past the right and the bottom edge.
        {true, 700, 400, QPoint(400, 300 + 20 - 200)},
        {false, 700, 400, QPoint(400, 300 + 60 - 200)},
        // Past the right edge only: opens on the left.
        {true, 700, 900, QPoint(400, 300)},
        {false, 700, 900, QPoint(400, 300)},
        // Past the bottom only.
        {true, 1000, 400, QPoint(620, 120)},
        {false, 1000, 400, QPoint(620, 160)},
        // Room everywhere.
        {true, 1000, 900, QPoint(620, 300)},
        {false, 1000, 900, QPoint(620, 330)},
        // Exactly at the right edge and past the bottom: the last rule.
        {true, 720, 400, QPoint(620, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.add << " " << c.right << " " << c.bottom);
        EXPECT_EQ(COptionalOperMenu::subMenuPosition(c.add, p, s, q, 3, c.right, c.bottom), c.expected);
    }
}

TEST(OrderMenusTest, GroupsPopupEmitsTickedIdsOnClose)
{
    Groups groups;
    {
        auto* popup = new GroupsListMenuWidget;
        // With false the pop-up offers the groups that hold the symbol. "A" is in ALL, Metals and
        // Energy, so these get a box and Empty does not.
        popup->initView(false, "A");
        EXPECT_EQ(popup->findChild<QLabel*>("Tip")->text(), "Remove the selection from the following group");
        EXPECT_EQ(popup->findChild<QFrame*>("line")->height(), 1);
        QStringList boxes;
        for (QCheckBox* b : popup->findChildren<QCheckBox*>())
            boxes << b->text();
        EXPECT_EQ(boxes, QStringList({"Default groups", "Metals", "Energy"}));
        QSignalSpy ids(popup, qOverload<QList<int>>(&GroupsListMenuWidget::addGroupsName));
        // The boxes are ticked from the back, Energy before the default group, but the ids must
        // come out in box order, 0 and then 12.
        popup->findChildren<QCheckBox*>().at(2)->setChecked(true);
        popup->findChildren<QCheckBox*>().at(0)->setChecked(true);
        // Closing is what sends the ids. From here on the test reads just the spy and does not
        // touch the pop-up again.
        popup->close();
        ASSERT_EQ(ids.count(), 1);
        EXPECT_EQ(ids.at(0).at(0).value<QList<int>>(), (QList<int>{0, 12}));
    }
    {
        auto* popup = new GroupsListMenuWidget;
        popup->initView(true, "A");
        // In add mode "A" gives three boxes, although Empty is the one group that lacks it, so
        // groups that already hold the symbol are offered as well.
        EXPECT_EQ(popup->findChildren<QCheckBox*>().size(), 3);
        QSignalSpy ids(popup, qOverload<QList<int>>(&GroupsListMenuWidget::addGroupsName));
        // Nothing is ticked, yet the signal still comes once, with an empty list. A receiver must
        // be ready for that. It stays away just when there are no boxes at all, as the last part
        // of this test shows.
        popup->close();
        ASSERT_EQ(ids.count(), 1);
        EXPECT_TRUE(ids.at(0).at(0).value<QList<int>>().isEmpty());
    }
    CLoginDataManager::instance()->loadWatchGroups(QJsonArray{group(1, 0, "ALL", {"A"})});
    auto* popup = new GroupsListMenuWidget;
    popup->initView(true, "A");
    QSignalSpy ids(popup, qOverload<QList<int>>(&GroupsListMenuWidget::addGroupsName));
    popup->close();
    EXPECT_EQ(ids.count(), 0) << "no boxes, nothing to tell";
}

TEST(OrderMenusTest, OptionalGroupMenuEntries)
{
    // The two flags work independently: hasGroup brings the delete and rename entries, and noAdd
    // takes the add entry away. With no group and no adding the menu is empty.
    const struct
    {
        bool hasGroup, noAdd;
        QStringList entries;
    } cases[] = {
        {true, false, {"Add to Groups", "Delete from Groups", "Rename Groups"}},
        {true, true, {"Delete from Groups", "Rename Groups"}},
        {false, false, {"Add to Groups"}},
        {false, true, {}},
    };
    for (const auto& c : cases) {
        OptionalGroupMenu menu;
        menu.initMenu(c.hasGroup, c.noAdd);
        EXPECT_EQ(texts(menu), c.entries);
    }
    OptionalGroupMenu menu;
    menu.initMenu(true, false);
    QSignalSpy add(&menu, &OptionalGroupMenu::addGroupsSignal);
    QSignalSpy del(&menu, &OptionalGroupMenu::deleteGroupsSignal);
    QSignalSpy ren(&menu, &OptionalGroupMenu::ReNameSignal);
    for (QAction* a : menu.actions())
        a->trigger();
    // Three entries are triggered, one for each signal. The sum alone would also accept counts of
    // 2, 1 and 0; the product is 1 just when each signal came exactly once.
    EXPECT_EQ(add.count() + del.count() + ren.count(), 3);
    EXPECT_EQ(add.count() * del.count() * ren.count(), 1);
}

QStringList items(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

TEST(MoreGroupWidgetTest, ChooseDeleteAndRename)
{
    Groups groups;
    // One pop-up serves the whole test, and each step starts from the list the step before has
    // left. The guarded pointer turns null if the pop-up is deleted on the way.
    QPointer<MoreGroupWidget> more = new MoreGroupWidget;
    // Boxes take a pop-up down; this one stays for the next step.
    more->setAttribute(Qt::WA_DeleteOnClose, false);
    // The first argument is the id of the current group, here Energy, whose row must be selected.
    // The number after a name is its count of symbols, and the ALL group has no row of its own.
    more->updateList(12, 1);
    QListWidget* list = more->listWidget();
    EXPECT_EQ(items(list), QStringList({"Metals(3)", "Energy(1)", "Empty(0)"}));
    EXPECT_EQ(list->currentItem()->text(), "Energy(1)");
    more->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(more));

    QSignalSpy current(more.data(), &MoreGroupWidget::CuurentgroupIdSignalChanged);
    // Row 2 is Empty, so its id 13 is announced. This also makes it the current group, which the
    // next step needs.
    more->on_m_listwidget_itemClicked(list->item(2));
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.at(0).at(0).toInt(), 13);

    // An empty group goes without a question; being current, 0 takes over.
    list->setCurrentRow(2);
    more->onDeleteOptionalSlot();
    EXPECT_EQ(current.last().at(0).toInt(), 0);
    EXPECT_EQ(items(list), QStringList({"Metals(3)", "Energy(1)"}));

    // A group with symbols asks; Cancel keeps it, OK deletes it.
    for (const char* button : {"CancelBtn", "OKBtn"}) {
        // Row 0 is Metals with three symbols. Cancel has to come first, because the same row must
        // still be there for OK to delete.
        list->setCurrentRow(0);
        // The driver must exist before the slot is called, since the question is modal and has to
        // be answered while the slot is still running.
        testui::ModalDriver driver(button);
        more->onDeleteOptionalSlot();
        EXPECT_TRUE(driver.answered());
        EXPECT_TRUE(driver.contentText().startsWith("Do you want to delete Groups?"));
    }
    EXPECT_EQ(items(list), QStringList({"Energy(1)"}));

    // Renames: blanks and a duplicate are refused whichever way the tip
    // closes; a new name goes to the store as typed.
    CLoginDataManager::instance()->loadWatchGroups(QJsonArray{
        group(1, 0, "ALL", {"A"}), group(2, 11, "Metals", {"A"}), group(2, 12, "Energy", {"A"})});
    // The steps above have deleted Metals and Empty, so the renames start from freshly loaded
    // groups, and the list has to be filled again from the store.
    more->updateList(0, 0);
    // The three blanks count as empty, but the blanks around " Gold " are kept, so the list must
    // show " Gold (1)" with both of them. The refused names leave the list as it was.
    const struct
    {
        QString typed;
        const char* answer;
        QString tip;
        QStringList after;
    } cases[] = {
        {"   ", "OKBtn", "Group name is empty !", {"Metals(1)", "Energy(1)"}},
        {"Energy", "", "Duplicate group name !", {"Metals(1)", "Energy(1)"}},
        {" Gold ", "", "", {" Gold (1)", "Energy(1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A box takes the pop-up down, as a click elsewhere would.
        more->show();
        ASSERT_TRUE(testsupport::waitUntil([&] { return more->isVisible(); }));
        list->setCurrentRow(0);
        more->onReNameOptionSlot();
        // Editors from earlier rounds may still be children of the viewport while they wait for
        // deletion, so the visible one is taken and not just the first.
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>()) {
            if (e->isVisible())
                editor = e;
        }
        ASSERT_NE(editor, nullptr);
        // The editor must start with the bare name. The row reads "Metals(1)", and the count must
        // not become part of the name.
        EXPECT_EQ(editor->text(), "Metals");
        editor->setText(c.typed);
        // Set up before the commit, because the commit is what brings up the tip. The case that
        // expects no tip uses a shorter limit.
        testui::ModalDriver driver(c.answer, c.tip.isEmpty() ? 300 : 5000);
        // What Return in the editor does.
        emit list->itemDelegate()->commitData(editor);
        if (!c.tip.isEmpty()) {
            // The tip need not be up as soon as the commit returns, so the test waits for the
            // answer before it reads the text. The list below is polled for the same reason.
            ASSERT_TRUE(testsupport::waitUntil([&] { return driver.answered(); }));
            EXPECT_EQ(driver.contentText(), c.tip);
        }
        ASSERT_TRUE(testsupport::waitUntil([&] { return items(list) == c.after; }))
            << items(list).join("|").toStdString();
        if (c.tip.isEmpty())
            CLoginDataManager::instance()->loadWatchGroups(QJsonArray{group(1, 0, "ALL", {"A"}),
                                                                     group(2, 11, "Metals", {"A"}),
                                                                     group(2, 12, "Energy", {"A"})});
        // Runs after every case, refused or not, so each one finds Metals in row 0 again. After
        // the accepted rename the store is loaded anew first.
        more->updateList(0, 0);
    }
    // Deleting on close was switched off above, so the test has to delete the pop-up itself.
    delete more;
}

// Group names of the longest length, Latin and Chinese, with two-digit
// counts, are seen whole at the size the pop-up opens with.
TEST(MoreGroupWidgetTest, GroupNamesFitAtTheOpeningSize)
{
    // Twelve symbols make the count two digits wide, so a row reads "Metals(12)" and needs more
    // room than in the other tests.
    QStringList symbols;
    for (int i = 0; i < 12; ++i)
        symbols << QStringLiteral("S%1").arg(i);
    const QList<QStringList> nameSets{{"Metals", "Energy", "Empty"},
                                      {"Metals All", "Base metal", "Energy"},
                                      {QStringLiteral("贵金属和工业金属组"), QStringLiteral("能源期货"),
                                       QStringLiteral("恒生指數期貨組合")}};
    for (const QStringList& names : nameSets) {
        SCOPED_TRACE(names.join(',').toStdString());
        QJsonArray list{group(1, 0, "ALL", {"A"})};
        // The ids run on from 11 in the order of the names, so the first name has id 11, which is
        // the group made current below.
        for (int i = 0; i < names.size(); ++i)
            list.append(group(2, 11 + i, names.at(i), symbols));
        CLoginDataManager::instance()->loadWatchGroups(list);
        // A new pop-up is built for each theme and language, so its opening size is worked out
        // with the font and style in use. An ASSERT in here leaves just this function, so the
        // store is still emptied at the end of the test.
        testui::forEachThemeAndLanguage([](int, int) {
            MoreGroupWidget more;
            more.setAttribute(Qt::WA_DeleteOnClose, false);
            more.updateList(11, 0);
            more.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&more));
            EXPECT_LE(more.width(), 150);
            testui::expectTextFits(testui::itemTextFitFaults(more.listWidget()), QStringLiteral("more pop-up"));
        });
    }
    CLoginDataManager::instance()->loadWatchGroups(QJsonArray());
}

TEST(EditItemTest, EditorLimitsAnnouncesAndFollowsTheTheme)
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("Metals"));
    QTableView view;
    view.setModel(&model);
    auto* delegate = new CEditItem(&view);
    view.setItemDelegate(delegate);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The signal comes from the shared UiData object and not from the delegate. Its second
    // argument holds the committed text.
    QSignalSpy announced(UiData::instance(), &UiData::GroupItemTextChangeSignal);

    // The first round commits the text unchanged. The second types 22 characters, of which the
    // editor keeps ten, "A very lon".
    for (const QString& typed : {QString("Metals"), QString("A very long group name")}) {
        view.edit(model.index(0, 0));
        auto* editor = view.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->maxLength(), 10);
        if (typed != "Metals") {
            // The old name must go first, as its six letters would use up part of the ten
            // characters allowed.
            editor->clear();
            QTest::keyClicks(editor, typed);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // The commit is queued; the old editor is deleted later.
        QApplication::processEvents();
        // Processing events does not carry out deferred deletions, so they are sent explicitly.
        // Otherwise the next round could find the old editor in the viewport and type into it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_EQ(announced.count(), 2) << "an unchanged commit is announced too";
    EXPECT_EQ(announced.at(0).at(1).toString(), "Metals");
    EXPECT_EQ(announced.at(1).at(1).toString(), "A very lon");
    EXPECT_EQ(model.item(0, 0)->text(), "A very lon");

    // Escape announces nothing.
    view.edit(model.index(0, 0));
    // The row holds "A very lon" from the last commit. Leaving with Escape commits nothing, so the
    // count stays at 2.
    QTest::keyClick(view.viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
    EXPECT_EQ(announced.count(), 2);

    // The delegate was built before this theme was set, so the colours show that it takes up a
    // change and does not keep those it started with.
    widgetstest::ThemeScope white(3);
    EXPECT_EQ(delegate->highlightColor(), QColor(255, 255, 255));
    EXPECT_EQ(delegate->windowTextColor(), QColor(84, 100, 132));
}

} // namespace

namespace {

// Grabs all the widgets first, to learn the size of the picture, and then paints them from left to
// right. Each shot takes its width plus 8, so shots of 100 and 60 give 176 with a strip after the
// last one. The tallest sets the height, and dark grey fills the rest. Callers pass at least one
// widget.
QImage sideBySide(const QList<QWidget*>& widgets)
{
    int width = 0, height = 0;
    QList<QPixmap> shots;
    for (QWidget* w : widgets) {
        // The style has to be applied before the size is adjusted, since it can change the size
        // the widget asks for. The widgets need not be shown for this.
        w->ensurePolished();
        w->adjustSize();
        shots << w->grab();
        width += shots.last().width() + 8;
        height = qMax(height, shots.last().height());
    }
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::darkGray);
    QPainter p(&image);
    int x = 0;
    for (const QPixmap& shot : shots) {
        p.drawPixmap(x, 0, shot);
        x += shot.width() + 8;
    }
    return image;
}

TEST(MenusGrabTest, MenusAndPopups)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    // Declared outside the loop, so the same groups serve all themes and are cleared when the test
    // ends.
    Groups groups;
    for (int theme : testui::reviewThemes()) {
        widgetstest::ThemeScope scope(theme);
        OrderOperMenu order({OrderOperMenu::Cancel, OrderOperMenu::Inactive, OrderOperMenu::Active});
        // This menu is on the stack, so Qt must not delete it on close. The same holds for the
        // other menus and pop-ups below.
        order.setAttribute(Qt::WA_DeleteOnClose, false);
        testui::saveReviewImage(sideBySide({&order}), "widgets", "order_oper_menu", theme);

        BrokerMenu broker;
        broker.setAttribute(Qt::WA_DeleteOnClose, false);
        testui::saveReviewImage(sideBySide({&broker}), "widgets", "broker_menu", theme);

        COptionalOperMenu optional;
        optional.setAttribute(Qt::WA_DeleteOnClose, false);
        // "B" is in some groups and not in others, so the picture shows marked and unmarked
        // entries side by side.
        optional.buildMenu(false, true, "B");
        testui::saveReviewImage(sideBySide({&optional, optional.addSubMenu(), optional.deleteSubMenu()}),
                                "widgets", "optional_oper_menu", theme);

        OptionalGroupMenu groupMenu;
        groupMenu.setAttribute(Qt::WA_DeleteOnClose, false);
        groupMenu.initMenu(true, false);
        testui::saveReviewImage(sideBySide({&groupMenu}), "widgets", "optional_group_menu", theme);

        GroupsListMenuWidget add, remove;
        add.setAttribute(Qt::WA_DeleteOnClose, false);
        remove.setAttribute(Qt::WA_DeleteOnClose, false);
        add.initView(true, "B");
        remove.initView(false, "A");
        testui::saveReviewImage(sideBySide({&add, &remove}), "widgets", "groups_list_popup", theme);

        MoreGroupWidget more;
        more.setAttribute(Qt::WA_DeleteOnClose, false);
        more.updateList(12, 0);
        more.resize(150, 120);
        more.show();
        ASSERT_TRUE(testsupport::waitUntil([&] { return more.isVisible(); }));
        // Opens the name editor on the first row. The pop-up has to be visible by then, and the
        // short wait lets the editor be laid out and painted before the grab.
        more.listWidget()->setCurrentRow(0);
        more.onReNameOptionSlot();
        QTest::qWait(20);
        testui::saveReviewImage(more.grab().toImage(), "widgets", "more_group_editing", theme);
        more.hide();
    }
}

} // namespace
