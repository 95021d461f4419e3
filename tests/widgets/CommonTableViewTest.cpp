// The common table view: layout versions, default, saved and legacy layouts,
// malformed saved layouts, column rules, keys, hover, tool tips, the header
// menu and the column chooser.
#include "CommonTableView.h"
#include "FakeDialogRunner.h"
#include "KeyboardWizardOpener.h"
#include "LoginDataManager.h"
#include "SessionInfo.h"
#include "TableClumnSelect.h"
#include "TestSupport.h"
#include "UiData.h"
#include "UiMsgNotifyManage.h"
#include "WidgetsTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using widgetstest::ProgramDirFixture;
using widgetstest::WhenShown;

namespace {

// The key of the table's entry in the default configuration. It is also the name a layout is saved
// under when saveHeaderState gets an empty name.
const char* const kKey = "testTable";

// Four columns in the default layout, a fifth outside it, and an entry
// naming a column the model does not have.
QJsonObject defaultConfig()
{
    auto entry = [](int column, bool hide, int width) {
        QJsonObject o{{"logicalIndex", column}, {"isHide", hide}};
        // Writes width0 to width3, one for each font setting and 10 apart: a base of 90 gives 90,
        // 100, 110 and 120.
        for (int f = 0; f < 4; ++f)
            o.insert(QStringLiteral("width%1").arg(f), width + 10 * f);
        return o;
    };
    // The entries cover different rules: "price" is hidden by default, and "qty" has a base width
    // of 1, which is below what its header text needs, so the minimum has to take over.
    QJsonObject table{{"sym", entry(0, false, 90)},
                      {"name", entry(1, false, 120)},
                      {"price", entry(2, true, 70)},
                      {"qty", entry(3, false, 1)},
                      {"ghost", entry(42, false, 50)}};
    return QJsonObject{{"TableView", QJsonObject{{kKey, table}}}};
}

// Leaves the version empty on exit and does not put back an earlier one, so two scopes must not be
// nested. The destructor also runs when an ASSERT leaves the test early, so the version does not
// leak into the next test.
struct VersionScope
{
    explicit VersionScope(const QString& v) { widgetstest::setConfigVersion(v); }
    ~VersionScope() { widgetstest::setConfigVersion(QString()); }
};

// Six rows and five columns whose cells name their place, such as "r2c1". The model is declared
// before the view, so the view is destroyed first. No table key is set here, because setTableKey
// applies the default layout and tests may want to disturb the header before that.
struct Table
{
    QStandardItemModel model{6, 5};
    CCommonTableView view;
    Table()
    {
        model.setHorizontalHeaderLabels({"Symbol", "Name", "Price", "Quantity", "Extra"});
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        view.setModel(&model);
        view.resize(600, 240);
    }
    // Lists the logical columns from left to right: {2, 0, 1, 3, 4} means that column 2 has been
    // moved to the front.
    QList<int> visualOrder() const
    {
        QList<int> order;
        for (int v = 0; v < view.horizontalHeader()->count(); ++v)
            order.append(view.horizontalHeader()->logicalIndex(v));
        return order;
    }
    QList<bool> hidden() const
    {
        QList<bool> h;
        for (int c = 0; c < model.columnCount(); ++c)
            h.append(view.isColumnHidden(c));
        return h;
    }
    // Indexed by logical column, as hidden() is. Qt reports a width of 0 for a hidden column, so
    // comparing two of these lists also notices a difference in visibility.
    QList<int> widths() const
    {
        QList<int> w;
        for (int c = 0; c < model.columnCount(); ++c)
            w.append(view.columnWidth(c));
        return w;
    }
};

TEST(CommonTableViewLayoutTest, VersionsCompareNumericallyFieldByField)
{
    const struct
    {
        const char* version;
        bool legacy;
    } cases[] = {
        {"", true},          {"   ", true},       {"1.2.10", false}, {"1.2.3.01", false},
        {"1.2.3.1", false},  {"1.3", false},      {"2", false},      {"1.2.3", true},
        {"1.2.2.99", true},  {"1.1.9", true},     {"abc", true},     {"1.x.5", true},
        {"1.2.3.02", false}, {"1.2.3.01.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCommonTableView::isLegacyLayoutVersion(c.version), c.legacy) << c.version;
}

TEST(CommonTableViewLayoutTest, DefaultLayoutAppliesWidthsHiddenAndPositions)
{
    ProgramDirFixture program(defaultConfig());
    for (int font : {0, 3}) {
        SCOPED_TRACE(font);
        // Parameter 5 picks which of width0 to width3 applies. It is set before setTableKey, which
        // reads the widths: with 3, "name" gets 120 + 30 = 150.
        CLoginDataManager::instance()->setViewParam(5, font);
        Table t;
        // The header is disturbed before the key is set, so the expected order proves that
        // positions are applied and not just left alone. Column 4 has no entry in the
        // configuration, so it keeps the hidden state given here.
        t.view.horizontalHeader()->moveSection(3, 0);
        t.view.setColumnHidden(4, true);
        t.view.setTableKey(kKey);
        EXPECT_EQ(t.visualOrder(), (QList<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(t.hidden(), (QList<bool>{false, false, true, false, true}));
        // Compared through minimumColumnWidth because the title may need more room than the
        // configured width, depending on the font.
        EXPECT_EQ(t.view.columnWidth(0), t.view.minimumColumnWidth(0, 90 + 10 * font));
        EXPECT_EQ(t.view.columnWidth(1), 120 + 10 * font);
        // Below the header text's room the minimum rules.
        EXPECT_EQ(t.view.columnWidth(3), t.view.minimumColumnWidth(3, 0));
        EXPECT_GT(t.view.columnWidth(3), 1);

        // The header menu's reset puts it back after changes.
        t.view.setColumnWidth(1, 300);
        t.view.horizontalHeader()->swapSections(0, 1);
        t.view.setColumnHiddenChecked(2, false);
        // The reset has to undo three kinds of change made above: a width, a swap of positions,
        // and the showing of a column that is hidden by default.
        t.view.onResetSettingSlot();
        EXPECT_EQ(t.visualOrder(), (QList<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(t.view.columnWidth(1), 120 + 10 * font);
        EXPECT_TRUE(t.view.isColumnHidden(2));
    }
    // A key without an entry applies nothing and saves nothing.
    Table t;
    t.view.setColumnWidth(0, 77);
    t.view.setTableKey("unknownKey");
    EXPECT_EQ(t.view.columnWidth(0), 77);
    QJsonObject params;
    t.view.saveHeaderState(params, QString());
    EXPECT_TRUE(params.isEmpty());
}

TEST(CommonTableViewLayoutTest, SaveWritesOnlyDifferencesFromTheDefault)
{
    ProgramDirFixture program(defaultConfig());
    // With font setting 1 the widths are compared with width1 and saved under that name. The
    // default for "qty" is then 1 + 10 = 11.
    CLoginDataManager::instance()->setViewParam(5, 1);
    Table t;
    t.view.setTableKey(kKey);

    // The unrelated entry shows that saving adds to the object it is given and leaves the rest of
    // it alone.
    QJsonObject params{{"other", 1}};
    t.view.saveHeaderState(params, QString());
    EXPECT_EQ(params, (QJsonObject{{"other", 1}})) << "equal to the default: nothing written";

    // A width equal to the default raised to the header minimum is no change.
    t.view.setColumnWidth(3, t.view.minimumColumnWidth(3, 11));
    // The default of 11 is raised to the header minimum before the comparison. Without that, an
    // untouched narrow column would be written out as if the user had resized it.
    t.view.saveHeaderState(params, QString());
    EXPECT_FALSE(params.contains(kKey));

    t.view.horizontalHeader()->swapSections(0, 1);
    t.view.saveHeaderState(params, QString());
    // The swap moves two columns, so both are written with their new positions. Columns 2 to 4
    // kept their places and do not appear.
    EXPECT_EQ(params.value(kKey).toObject(),
              (QJsonObject{{"sym", QJsonObject{{"visualIndex", 1}}}, {"name", QJsonObject{{"visualIndex", 0}}}}));

    // Swapping back removes the position differences, so the next save holds just a width and a
    // visibility change.
    t.view.horizontalHeader()->swapSections(0, 1);
    t.view.setColumnWidth(0, 200);
    t.view.setColumnWidth(2, 333);  // hidden: its width is not kept
    t.view.setColumnHiddenChecked(1, true);
    QJsonObject byKey;
    // A name that is not empty takes the place of the table key. The width of "name" is missing
    // from the result because just its visibility differs from the default.
    t.view.saveHeaderState(byKey, "savedUnder");
    EXPECT_EQ(byKey, (QJsonObject{{"savedUnder", QJsonObject{{"sym", QJsonObject{{"width1", 200}}},
                                                             {"name", QJsonObject{{"isHide", true}}}}}}));
}

TEST(CommonTableViewLayoutTest, SavedLayoutsRoundTripInBothForms)
{
    ProgramDirFixture program(defaultConfig());
    CLoginDataManager::instance()->setViewParam(5, 2);

    Table a;
    a.view.setTableKey(kKey);
    a.view.setColumnHiddenChecked(1, true);
    // "price" is hidden by default. Showing it makes its width count, so the 95 set below is saved
    // and can be checked after the restore.
    a.view.setColumnHiddenChecked(2, false);
    a.view.horizontalHeader()->swapSections(0, 3);
    a.view.setColumnWidth(0, 210);
    a.view.setColumnWidth(2, 95);
    QJsonObject params;
    a.view.saveHeaderState(params, "k");

    for (const char* version : {"1.2.3.01", "1.2.10", "1.3"}) {
        SCOPED_TRACE(version);
        VersionScope scope(version);
        Table b;
        // The default layout has to be in place first, because the saved object holds just the
        // differences from it.
        b.view.setTableKey(kKey);
        b.view.restoreHeaderState(params, "k");
        EXPECT_EQ(b.visualOrder(), a.visualOrder());
        EXPECT_EQ(b.hidden(), a.hidden());
        EXPECT_EQ(b.view.columnWidth(0), 210);
        EXPECT_EQ(b.view.columnWidth(2), 95);
    }

    // An empty saved object restores the default layout.
    {
        VersionScope scope("1.2.3.01");
        Table c;
        c.view.setTableKey(kKey);
        c.view.setColumnHiddenChecked(2, false);
        // Column 2 was shown by hand just before, so finding it hidden again proves that the
        // default was applied, and not that nothing happened.
        c.view.restoreHeaderState(QJsonObject(), QString());
        EXPECT_TRUE(c.view.isColumnHidden(2));
    }

    // The legacy form, read for an empty version and for one below the
    // current form's.
    const QJsonObject legacy{{"kcolumnWidth", QJsonObject{{"0", "150"}, {"2", "70"}}},
                             {"k3", "0"},
                             {"khideColumns", QJsonArray{1}}};
    // In the legacy object each key starts with the name given to restoreHeaderState, here "k".
    // "k3": "0" puts column 3 at visual position 0, kcolumnWidth maps column numbers to widths
    // written as text, and khideColumns lists the columns to hide.
    for (const char* version : {"", "1.2.3"}) {
        SCOPED_TRACE(version);
        VersionScope scope(version);
        Table d;
        d.view.setTableKey(kKey);
        d.view.restoreHeaderState(legacy, "k");
        EXPECT_EQ(d.view.horizontalHeader()->visualIndex(3), 0);
        EXPECT_EQ(d.view.columnWidth(0), 150);
        EXPECT_EQ(d.view.columnWidth(2), 70);
        EXPECT_FALSE(d.view.isColumnHidden(2)) << "a legacy width shows its column";
        EXPECT_TRUE(d.view.isColumnHidden(1));
        // The current form is not read under a legacy version.
        Table e;
        e.view.setTableKey(kKey);
        // The saved object swaps columns 0 and 3, so an untouched order shows that none of its
        // positions were used.
        e.view.restoreHeaderState(params, "k");
        EXPECT_EQ(e.visualOrder(), (QList<int>{0, 1, 2, 3, 4}));
    }
}

TEST(CommonTableViewLayoutTest, MalformedSavedLayoutsAreSkipped)
{
    ProgramDirFixture program(defaultConfig());
    CLoginDataManager::instance()->setViewParam(5, 0);
    // Holds the plain default layout. Each malformed case must end in the same order, visibility
    // and widths as this table.
    Table reference;
    reference.view.setTableKey(kKey);

    // Some numbers are chosen so that a careless conversion would give a plausible value:
    // 4294967396 is 2^32 + 100 and would wrap to a width of 100, and 4294967297 is 2^32 + 1 and
    // would wrap to column 1, which is visible by default. Others are just out of reach, such as
    // position 99 or column "9" in a table of five columns.
    const struct
    {
        const char* version;
        QJsonObject params;
    } cases[] = {
        {"1.2.3.01", {{"k", QJsonObject{{"sym", QJsonObject{{"visualIndex", 99}}}}}}},
        {"1.2.3.01", {{"k", QJsonObject{{"sym", QJsonObject{{"visualIndex", -1}}}}}}},
        {"1.2.3.01", {{"k", QJsonObject{{"sym", QJsonObject{{"visualIndex", "x"}}}}}}},
        {"1.2.3.01", {{"k", QJsonObject{{"sym", QJsonObject{{"visualIndex", 1.5}}}}}}},
        // Outside int's range: refused, not cast (a cast would be undefined).
        {"1.2.3.01", {{"k", QJsonObject{{"sym", QJsonObject{{"visualIndex", 1e300}}}}}}},
        {"1.2.3.01", {{"k", QJsonObject{{"sym", QJsonObject{{"width0", 4294967396.0}}}}}}},
        {"1.2.3.01", {{"k", QJsonObject{{"sym", QJsonObject{{"width0", 0}}}}}}},
        {"1.2.3.01", {{"k", QJsonObject{{"sym", QJsonObject{{"width0", -5}}}}}}},
        {"1.2.3.01", {{"k", QJsonObject{{"sym", QJsonObject{{"width0", "wide"}}}}}}},
        {"1.2.3.01", {{"k", QJsonObject{{"sym", QJsonObject{{"isHide", "yes"}}}}}}},
        {"1.2.3.01", {{"k", QJsonObject{{"sym", "notAnObject"}}}}},
        {"1.2.3.01", {{"k", QJsonObject{{"unknown", QJsonObject{{"isHide", true}}}}}}},
        {"1.2.3.01", {{"k", QJsonObject{{"ghost", QJsonObject{{"isHide", true}, {"visualIndex", 0}}}}}}},
        {"", {{"k1", "zz"}}},
        {"", {{"k1", "99"}}},
        {"", {{"k1", -3}}},
        {"", {{"kcolumnWidth", QJsonObject{{"0", "-3"}, {"1", "abc"}, {"9", "80"}}}}},
        {"", {{"khideColumns", QJsonArray{"x", 99, -1, 2.5, 4294967297.0, -1e300}}}},
        {"", {{"k1", 1e10}}},
    };
    int i = 0;
    for (const auto& c : cases) {
        // The trace shows the position of the case in the list, counted from 0.
        SCOPED_TRACE(i++);
        VersionScope scope(c.version);
        Table t;
        t.view.setTableKey(kKey);
        t.view.restoreHeaderState(c.params, "k");
        EXPECT_EQ(t.visualOrder(), reference.visualOrder());
        EXPECT_EQ(t.hidden(), reference.hidden());
        EXPECT_EQ(t.widths(), reference.widths());
    }
}

TEST(CommonTableViewTest, ColumnRulesAndSortIndicators)
{
    Table t;
    t.view.addAlwaysShownColumn(0);
    t.view.setColumnExcluded(4, true);
    // The two rules win over a direct request: column 0 is always shown and refuses to hide, and
    // column 4 is excluded and refuses to show.
    t.view.setColumnHiddenChecked(0, true);
    t.view.setColumnHiddenChecked(4, false);
    EXPECT_FALSE(t.view.isColumnHidden(0));
    EXPECT_TRUE(t.view.isColumnHidden(4));
    // Adding the same column a second time must not list it twice.
    t.view.addAlwaysShownColumn(0);
    EXPECT_EQ(t.view.alwaysShownColumns(), QList<int>{0});
    t.view.setColumnExcluded(4, false);
    EXPECT_FALSE(t.view.isColumnHidden(4));

    // The edge column is the first visible one in visual order.
    t.view.horizontalHeader()->moveSection(2, 0);
    // The move makes the visual order 2, 0, 1, 3, 4, so column 2 leads. Once it is hidden the edge
    // passes to column 0, and without a grid there is no edge column, which is reported as -1.
    EXPECT_EQ(t.view.tableDelegate()->edgeColumn(), 2);
    t.view.setColumnHiddenChecked(2, true);
    EXPECT_EQ(t.view.tableDelegate()->edgeColumn(), 0);
    t.view.setGridShown(false);
    EXPECT_EQ(t.view.tableDelegate()->edgeColumn(), -1);

    // Flag false: the listed columns hide the indicator, the others show it,
    // and the header room follows the same rule.
    t.view.setSortIndicatorColumns({1, 2}, false);
    QSignalSpy clicked(&t.view, &CCommonTableView::clickedHeaderSignal);
    const int textWidth1 = t.view.fontMetrics().horizontalAdvance("Name");
    const int textWidth3 = t.view.fontMetrics().horizontalAdvance("Quantity");
    // Column 1 is listed and has no indicator, so its title gets 14 pixels of room. Column 3 shows
    // one and gets 24. A requested width above this minimum is returned as it is, as with 500.
    EXPECT_EQ(t.view.minimumColumnWidth(1, 0), textWidth1 + 14);
    EXPECT_EQ(t.view.minimumColumnWidth(3, 0), textWidth3 + 24);
    EXPECT_EQ(t.view.minimumColumnWidth(3, 500), 500);
    // The slot is called directly with a column number. The signal is sent for both columns,
    // whether or not the indicator is shown.
    t.view.onHeaderClickedSlot(1);
    EXPECT_FALSE(t.view.horizontalHeader()->isSortIndicatorShown());
    t.view.onHeaderClickedSlot(3);
    EXPECT_TRUE(t.view.horizontalHeader()->isSortIndicatorShown());
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 3);

    // Visible rows and the total width.
    t.view.resize(400, 260);
    // With rows of 25 pixels a height of 260 holds 10 whole rows. One is added for a row that is
    // partly visible, giving 11, and an argument of 2 adds two more, giving 13, while -1 adds
    // nothing.
    EXPECT_EQ(t.view.visibleRowCount(-1), 260 / 25 + 1);
    EXPECT_EQ(t.view.visibleRowCount(2), 260 / 25 + 3);
    t.view.updateTotalColumnWidth();
    // Hidden columns must not count towards the total; column 2 is hidden at this point.
    int total = 0;
    for (int c = 0; c < 5; ++c)
        total += t.view.isColumnHidden(c) ? 0 : t.view.columnWidth(c);
    EXPECT_EQ(t.view.tableStyle()->totalWidth(), total);
    t.view.setHoverMode(-1);
    EXPECT_EQ(t.view.tableStyle()->textMargin(), 6);
    t.view.setHoverMode(0);
    EXPECT_EQ(t.view.tableStyle()->pixelMetric(QStyle::PM_FocusFrameHMargin), 0);
}

// Builds a press without the auto-repeat flag and with no release to follow it. The test of a held
// key makes its own events because it needs that flag.
QKeyEvent press(int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return QKeyEvent(QEvent::KeyPress, key, mods, text);
}

TEST(CommonTableViewTest, KeysGoToHotKeysOrTheWizard)
{
    Table t;
    t.view.show();
    // Row 2 has rows on both sides, so a key that moved the table up or down would be noticed.
    t.view.setCurrentIndex(t.model.index(2, 0));
    QStringList opened;
    // The hook is shared by the whole program and captures a local list by reference, so it has to
    // be unset before this test returns.
    CKeyboardWizardOpener::setOpener([&opened](QKeyEvent* e) { opened << e->text(); });
    QSignalSpy hotkeys(UiData::instance(), &UiData::hotkeyTriggerSignal);
    CLoginDataManager* store = CLoginDataManager::instance();
    // Maps a key to a hot-key type: F5 sends type 3 and F6 stands for type 4.
    store->setShotcutKey({{Qt::Key_F5, 3}, {Qt::Key_F6, 4}});

    const struct
    {
        // Goes into view parameter 4. While it is 0 even F5, which has a hot key, goes on to the
        // wizard.
        int hotkeysOn;
        int key;
        const char* text;
        int hotkey;        // expected hot-key type, -1 none
        bool wizard;       // the key reached the wizard hook
    } cases[] = {
        {0, Qt::Key_A, "A", -1, true},
        {0, Qt::Key_F5, "", -1, true},
        {1, Qt::Key_F5, "", 3, false},
        {1, Qt::Key_F6, "", -1, true},  // forbidden without right 22
        {1, Qt::Key_7, "7", -1, true},
        {1, Qt::Key_PageDown, "", -1, true},
        {1, Qt::Key_Home, "", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        store->setViewParam(4, c.hotkeysOn);
        opened.clear();
        hotkeys.clear();
        QKeyEvent e = press(c.key, c.text);
        // sendEvent delivers the key before it returns, so the spy and the list can be read
        // straight away.
        QApplication::sendEvent(&t.view, &e);
        EXPECT_EQ(hotkeys.count(), c.hotkey < 0 ? 0 : 1);
        if (c.hotkey >= 0 && !hotkeys.isEmpty())
            EXPECT_EQ(hotkeys.at(0).at(0).toInt(), c.hotkey);
        EXPECT_EQ(opened.size(), c.wizard ? 1 : 0);
        // PageDown and Home would move the current row in a plain Qt table view, so staying on row
        // 2 shows that they were taken before Qt's own handling.
        EXPECT_EQ(t.view.currentIndex().row(), 2) << "other keys do not move the table";
    }
    // Unset, the hook does nothing.
    CKeyboardWizardOpener::setOpener({});
    opened.clear();
    QKeyEvent e = press(Qt::Key_B, "B");
    QApplication::sendEvent(&t.view, &e);
    EXPECT_TRUE(opened.isEmpty());
}

TEST(CommonTableViewTest, KeyboardActivationAndPendingClick)
{
    Table t;
    // An empty text in column 0 marks row 3 as a row whose data has not arrived, which the pending
    // click further down relies on.
    t.model.item(3, 0)->setText(QString());
    t.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.view));
    QSignalSpy clicked(&t.view, &QAbstractItemView::clicked);
    QSignalSpy doubled(&t.view, &QAbstractItemView::doubleClicked);

    t.view.setCurrentIndex(t.model.index(1, 0));
    // Without mode bits the keys only move.
    QTest::keyClick(&t.view, Qt::Key_Down);
    // Down has moved from row 1 to row 2, and Return is pressed there. Neither signal may appear
    // while no mode is set.
    QTest::keyClick(&t.view, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(doubled.count(), 0);
    EXPECT_EQ(t.view.currentIndex().row(), 2);

    t.view.setActivateMode(CCommonTableView::ClickOnMove | CCommonTableView::DoubleClickOnEnter);
    QTest::keyClick(&t.view, Qt::Key_Up);
    ASSERT_EQ(clicked.count(), 1);
    // Up leads from row 2 back to row 1, and the click names the row that was reached, not the one
    // that was left.
    EXPECT_EQ(clicked.at(0).at(0).toModelIndex().row(), 1);
    QTest::keyClick(&t.view, Qt::Key_Enter);
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled.at(0).at(0).toModelIndex().row(), 1);
    // A mouse activation does not go through the keyboard path.
    emit t.view.activated(t.model.index(4, 0));
    // The signal is emitted by hand here. The count of 1 comes from the Enter key above and must
    // not grow.
    EXPECT_EQ(doubled.count(), 1);

    // Down onto a row whose data is not there yet: clicked once it shows.
    t.view.setCurrentIndex(t.model.index(2, 0));
    clicked.clear();
    QTest::keyClick(&t.view, Qt::Key_Down);
    EXPECT_EQ(clicked.count(), 0);
    // The move itself succeeds, but the click is held back and its index kept, because row 3 is
    // still empty.
    EXPECT_EQ(t.view.pendingClick().row(), 3);
    t.model.item(3, 0)->setText("filled");
    // The click follows once the filled row is painted, which needs the event loop, so the test
    // waits for it. The pending index is cleared afterwards so that the click cannot come twice.
    ASSERT_TRUE(testsupport::waitUntil([&] { return clicked.count() == 1; }));
    EXPECT_EQ(clicked.at(0).at(0).toModelIndex().row(), 3);
    EXPECT_FALSE(t.view.pendingClick().isValid());

    // A current change without keyboard navigation drops a pending click.
    t.model.item(5, 0)->setText(QString());
    QTest::keyClick(&t.view, Qt::Key_Down);
    // The first Down reaches row 4, which has data and is clicked. The second reaches the emptied
    // row 5 and leaves a click pending. That is why the spy is cleared before the last check.
    QTest::keyClick(&t.view, Qt::Key_Down);
    EXPECT_EQ(t.view.pendingClick().row(), 5);
    t.view.setCurrentIndex(t.model.index(0, 0));
    EXPECT_FALSE(t.view.pendingClick().isValid());
    clicked.clear();
    t.model.item(5, 0)->setText("late");
    QTest::qWait(0);
    // Filling the row and painting it would release a pending click, as it did for row 3. Nothing
    // may arrive now, because the change of the current index dropped it.
    t.view.repaint();
    EXPECT_EQ(clicked.count(), 0);
}

// Return opens a dialog, Down moves the focus: the key's release goes to
// another widget. Mouse clicks and double clicks after it count once, and a
// held Return opens once.
TEST(CommonTableViewTest, KeysWhoseReleaseGoesElsewhereLeaveMouseClicksSingle)
{
    for (int key : {Qt::Key_Return, Qt::Key_Down}) {
        SCOPED_TRACE(key);
        Table t;
        t.view.setActivateMode(CCommonTableView::ClickOnMove | CCommonTableView::DoubleClickOnEnter);
        t.view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.view));
        t.view.setCurrentIndex(t.model.index(1, 0));
        QSignalSpy clicked(&t.view, &QAbstractItemView::clicked);
        QSignalSpy doubled(&t.view, &QAbstractItemView::doubleClicked);

        QKeyEvent e = press(key);
        QApplication::sendEvent(&t.view, &e);
        // Return gives a double click and Down gives a click, so the sum covers both keys with a
        // single check.
        ASSERT_EQ(clicked.count() + doubled.count(), 1) << "the key itself acts once";
        clicked.clear();
        doubled.clear();

        // Looks up the middle of a cell in column 1 at the time of the call, so it follows the
        // view's current geometry.
        const auto centre = [&](int row) { return t.view.visualRect(t.model.index(row, 1)).center(); };
        QTest::mouseClick(t.view.viewport(), Qt::LeftButton, Qt::NoModifier, centre(4));
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_EQ(doubled.count(), 0);
        // The earlier press had no release. If the view still took that key as being held, the
        // mouse action would be counted a second time.
        widgetstest::doubleClick(t.view.viewport(), centre(3));
        EXPECT_EQ(doubled.count(), 1);
    }

    Table t;
    t.view.setActivateMode(CCommonTableView::DoubleClickOnEnter);
    t.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.view));
    t.view.setCurrentIndex(t.model.index(2, 0));
    QSignalSpy doubled(&t.view, &QAbstractItemView::doubleClicked);
    // The first event is the real press and the three after it are auto-repeats. No release comes
    // between them, so one double click is expected in all.
    for (bool repeated : {false, true, true, true}) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeated);
        QApplication::sendEvent(&t.view, &held);
    }
    EXPECT_EQ(doubled.count(), 1) << "a held Return";
}

// Reads one pixel, halfway across the cell and three below its top edge. Positions from the view
// are used on the grabbed image as they are, which needs a device pixel ratio of 1.
QColor cellColour(CCommonTableView& view, int row, int column)
{
    const QRect r = view.visualRect(view.model()->index(row, column));
    const QImage image = view.viewport()->grab().toImage();
    return image.pixelColor(r.center().x(), r.top() + 3);
}

// Sends the move straight to the viewport, so the real mouse pointer plays no part and the same
// cell can be hovered twice in a row.
void hoverAt(CCommonTableView& view, int row, int column)
{
    const QPoint p = view.visualRect(view.model()->index(row, column)).center();
    QMouseEvent move(QEvent::MouseMove, p, view.viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
}

TEST(CommonTableViewTest, HoverPaintsTheRowOrTheChosenRange)
{
    Table t;
    t.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.view));
    // The delegate asks for its repaint through the model's dataChanged signal, so this spy counts
    // the hover repaints.
    QSignalSpy repaints(&t.model, &QAbstractItemModel::dataChanged);
    // Taken from row 4, which is not hovered in this test, and used as the background that unlit
    // cells must match.
    const QColor plain = cellColour(t.view, 4, 1);

    hoverAt(t.view, 1, 1);
    EXPECT_EQ(t.view.tableDelegate()->hoverRow(), 1);
    ASSERT_EQ(repaints.count(), 1);
    // The role list names just the background, and the bottom-right index in column 4 shows that
    // the repaint covers the row to its end.
    EXPECT_EQ(repaints.at(0).at(2).value<QList<int>>(), QList<int>{Qt::BackgroundRole});
    EXPECT_EQ(repaints.at(0).at(1).toModelIndex().column(), 4);
    for (int c = 0; c < 5; ++c)
        EXPECT_NE(cellColour(t.view, 1, c), plain) << c;

    hoverAt(t.view, 2, 0);
    EXPECT_EQ(repaints.count(), 3) << "the new row and the old one";

    // A receiver may light a range, or nothing (-2).
    int begin = 2, end = 4;
    QObject guard;
    // The receiver answers through the two int references, so it has to run directly inside the
    // emit. It reads begin and end by reference, which lets the test change the answer without
    // connecting again.
    QObject::connect(&t.view, &CCommonTableView::hoverRepaintColSignal, &guard,
                     [&](int, int& b, int& e) {
                         b = begin;
                         e = end;
                     });
    hoverAt(t.view, 3, 3);
    EXPECT_EQ(cellColour(t.view, 3, 0), plain);
    EXPECT_EQ(cellColour(t.view, 3, 1), plain);
    for (int c : {2, 3, 4})
        EXPECT_NE(cellColour(t.view, 3, c), plain) << c;
    begin = -2;
    // The same cell is hovered again, and the receiver must be asked again. Its answer of -2 now
    // clears a row that was lit a moment ago, although end is still 4.
    hoverAt(t.view, 3, 3);
    EXPECT_EQ(t.view.tableDelegate()->hoverRow(), -1);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(cellColour(t.view, 3, c), plain) << c;

    // Leaving clears it too.
    begin = end = -1;
    hoverAt(t.view, 0, 0);
    QSignalSpy left(&t.view, &CCommonTableView::hoverLeaveSignal);
    QEvent leave(QEvent::Leave);
    // The leave event goes to the view itself, while the moves go to its viewport.
    QApplication::sendEvent(&t.view, &leave);
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(t.view.tableDelegate()->hoverRow(), -1);

    // Without a model the delegate ignores hover changes.
    CCommonTableItemDelegate bare;
    bare.onHoverIndexChanged(t.model.index(1, 1), -1, -1);
    EXPECT_EQ(bare.hoverRow(), -1);
}

// The region a viewport paints, added up.
struct PaintedRegion : QObject
{
    QRegion region;
    // Returns false so that the viewport still gets the event and really paints. The cast is valid
    // because the type has been checked first.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A change within one row repaints its changed cells and nothing of the rows
// beside it (Qt's own handling reached a pixel into the next row and so
// painted two rows), with or without the grid, sections moved or hidden; an
// open editor in the row gets the new data.
TEST(CommonTableViewTest, AChangeWithinARowRepaintsThatRowsCellsOnly)
{
    // Rows and columns are those passed to dataChanged, and the columns are logical ones. Each
    // case starts at row 1 or later and ends before the last row, so there is always a row above
    // and below to compare with.
    const struct
    {
        const char* name;
        bool grid;
        int row;
        int first;
        int last;
        int lastRow;
    } cases[] = {
        {"a whole row", true, 2, 0, 4, 2},
        {"part of a row", true, 3, 1, 2, 3},
        {"a column moved between", true, 1, 0, 1, 1},
        {"a hidden column inside", true, 4, 1, 3, 4},
        {"no grid", false, 2, 0, 4, 2},
        {"two rows", true, 1, 0, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.view.setGridShown(c.grid);
        // The set-up is chosen by the case's name, so a renamed case has to be renamed here too.
        // Moving column 4 to position 1 gives the order 0, 4, 1, 2, 3, and the changed columns 0
        // and 1 are then no longer neighbours.
        if (QLatin1String(c.name) == QLatin1String("a column moved between"))
            t.view.horizontalHeader()->moveSection(4, 1);
        if (QLatin1String(c.name) == QLatin1String("a hidden column inside"))
            t.view.setColumnHidden(2, true);
        PaintedRegion painted;
        t.view.viewport()->installEventFilter(&painted);
        t.view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.view));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !painted.region.isEmpty(); }));
        // Paints caused by the show are allowed to finish before the region is emptied. A late one
        // would otherwise count as part of the change.
        QCoreApplication::processEvents();
        painted.region = QRegion();

        // The data stays the same. The signal alone has to cause the repaint, and it names exactly
        // the cells to expect.
        emit t.model.dataChanged(t.model.index(c.row, c.first), t.model.index(c.lastRow, c.last), {Qt::DisplayRole});
        ASSERT_TRUE(testsupport::waitUntil([&] { return !painted.region.isEmpty(); }));
        QCoreApplication::processEvents();
        for (int r = c.row; r <= c.lastRow; ++r) {
            for (int column = c.first; column <= c.last; ++column) {
                const QRect cell = t.view.visualRect(t.model.index(r, column));
                // Taking the painted region away from the cell must leave nothing, so a cell
                // painted in part fails. A hidden column has no area to check.
                if (!t.view.isColumnHidden(column))
                    EXPECT_TRUE((QRegion(cell) - painted.region).isEmpty()) << r << "," << column;
            }
        }
        const int width = t.view.viewport()->width();
        // Spans the full width of the viewport, so a stray pixel in any column of the neighbouring
        // row counts.
        const QRect above(0, t.view.rowViewportPosition(c.row - 1), width, t.view.rowHeight(c.row - 1));
        EXPECT_FALSE(painted.region.intersects(above));
        if (c.row == c.lastRow) {
            const QRect below(0, t.view.rowViewportPosition(c.row + 1), width, t.view.rowHeight(c.row + 1));
            EXPECT_FALSE(painted.region.intersects(below)) << painted.region.boundingRect().bottom() << " "
                                                           << below.top();
        }
        // The recorder is declared after the table and is destroyed before it, so it is taken off
        // the viewport here, while both still exist.
        t.view.viewport()->removeEventFilter(&painted);
    }

    // An open editor is given the row's new data.
    Table t;
    t.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.view));
    const QModelIndex edited = t.model.index(2, 1);
    t.view.openPersistentEditor(edited);
    auto* editor = qobject_cast<QLineEdit*>(t.view.indexWidget(edited));
    ASSERT_NE(editor, nullptr);
    {
        // Blocks the model's own signal from setText. The editor then still has the old text, and
        // just the emit below, which spans the whole row, can update it.
        const QSignalBlocker quiet(&t.model);
        t.model.item(2, 1)->setText("changed");
    }
    emit t.model.dataChanged(t.model.index(2, 0), t.model.index(2, 4), {Qt::DisplayRole});
    EXPECT_EQ(editor->text(), "changed");
    t.view.closePersistentEditor(edited);
}

TEST(CommonTableViewTest, ToolTipsOnlyForTextsThatDoNotFit)
{
    Table t;
    t.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.view));
    // At 80 pixels "short" fits and the long text does not, which the cases below depend on.
    t.view.setColumnWidth(0, 80);
    // A tip set on the item is shown even when the text fits. A text with line breaks is judged
    // line by line: "ab" and "cd" both fit, while a long second line is enough to bring up the
    // whole text.
    const struct
    {
        QString text;
        QString tip;
        bool shown;
        QString expected;
    } cases[] = {
        {"short", "", false, ""},
        {"a text far too long for the column", "", true, "a text far too long for the column"},
        {"short", "with a tip", true, "with a tip"},
        {"ab\na long second line here", "", true, "ab\na long second line here"},
        {"ab\ncd", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QToolTip::hideText();
        // Qt may hide a tool tip with a short delay. Without this wait a tip from the previous
        // case could be taken for one of the current case.
        ASSERT_TRUE(testsupport::waitUntil([] { return !QToolTip::isVisible(); }));
        t.model.item(0, 0)->setText(c.text);
        t.model.item(0, 0)->setToolTip(c.tip);
        t.view.showToolTip(t.model.index(0, 0));
        EXPECT_EQ(QToolTip::isVisible(), c.shown);
        if (c.shown)
            EXPECT_EQ(QToolTip::text(), c.expected);
    }
    QToolTip::hideText();
}

// Gives null when no popup is open or when the popup is of another type, so the menu handler
// cannot be handed a foreign widget.
QMenu* activeMenu()
{
    return qobject_cast<CTableViewHeaderMenu*>(QApplication::activePopupWidget());
}

// Looks at the active modal window, because the chooser is a dialog and not a popup as the menu
// is.
CTableClumnSelect* activeChooser()
{
    return qobject_cast<CTableClumnSelect*>(QApplication::activeModalWidget());
}

TEST(CommonTableViewTest, HeaderMenuOpensTheChooser)
{
    for (bool premium : {false, true}) {
        SCOPED_TRACE(premium);
        CSessionInfo::instance()->reset();
        if (premium) {
            STLoginInfo login;
            // This entitlement is what makes the column titled "Operation" available once the
            // right check is on. The session is reset at the start of each pass, so the first one
            // runs without it.
            login.entitlement = "CORPRO.PREMIUM";
            CSessionInfo::instance()->setLoginInfo(login);
        }
        Table t;
        t.model.setHorizontalHeaderLabels({"Symbol", "Name", "Operation", "Quantity", "Extra"});
        t.view.setOperationRightCheck(true);
        t.view.addAlwaysShownColumn(0);
        t.view.setColumnExcluded(4, true);
        t.view.setColumnHiddenChecked(3, true);
        t.view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.view));
        QSignalSpy changed(&t.view, &CCommonTableView::columnVisibleChanged);

        // The flags start with the opposite of what is expected. A handler that never ran
        // therefore cannot pass the checks at the end.
        QStringList titles;
        bool zeroEnabled = true;
        bool threeChecked = true;
        // Both handlers are in place before the context menu event is sent, because the menu opens
        // from that event and the chooser opens from the menu's first action.
        WhenShown menu(activeMenu, [](QWidget* w) {
            auto* m = static_cast<QMenu*>(w);
            ASSERT_EQ(m->actions().size(), 2);
            EXPECT_EQ(m->actions().at(1)->text(), "Restore default setting");
            m->actions().at(0)->trigger();
            m->close();
        });
        WhenShown chooser(activeChooser, [&](QWidget* w) {
            for (QCheckBox* box : w->findChildren<QCheckBox*>()) {
                if (box->objectName().startsWith("columnBox"))
                    titles << box->text();
            }
            // Column 0 is always shown, so its box must be locked. Column 3 was hidden before the
            // menu opened, so its box must start unchecked.
            zeroEnabled = w->findChild<QCheckBox*>("columnBox0")->isEnabled();
            threeChecked = w->findChild<QCheckBox*>("columnBox3")->isChecked();
            w->findChild<QCheckBox*>("columnBox1")->setChecked(false);
            w->findChild<QCheckBox*>("columnBox3")->setChecked(true);
            w->findChild<QPushButton*>("OKButton")->click();
        });
        QWidget* header = t.view.horizontalHeader()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), header->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(header, &event);
        ASSERT_TRUE(testsupport::waitUntil([&] { return chooser.done(); }));
        EXPECT_TRUE(menu.done());
        titles.sort();
        // "Extra" is excluded and is not offered in either pass. The titles were sorted because
        // the order in which the boxes are found does not matter.
        EXPECT_EQ(titles, premium ? QStringList({"Name", "Operation", "Quantity", "Symbol"})
                                  : QStringList({"Name", "Quantity", "Symbol"}));
        EXPECT_FALSE(zeroEnabled);
        EXPECT_FALSE(threeChecked);
        // Two boxes were changed, but pressing OK reports them together in one signal.
        ASSERT_EQ(changed.count(), 1);
        // "Name" was unchecked and "Quantity" checked in the chooser. The operation column is
        // hidden without the entitlement, and the excluded column 4 stays hidden in both passes.
        EXPECT_EQ(t.hidden(), (QList<bool>{false, true, !premium, false, true}));
    }
    // Switched off, the header keeps its context menu to itself.
    Table t;
    t.view.setHeaderMenuEnabled(false);
    QWidget* header = t.view.horizontalHeader()->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(header, &event);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(TableClumnSelectTest, BoxesSelectAllAndOk)
{
    auto runner = std::make_shared<testui::FakeDialogRunner>();
    // The runner is shared by the whole program, so the last line of the test sets it back to
    // null. It answers the message box that would otherwise wait for a user.
    UiMsgNotifyManage::instance()->setDialogRunner(runner);
    runner->queue({});

    QMap<int, TableColumnInfo> columns;
    for (int c = 0; c < 9; ++c)
        columns.insert(c, TableColumnInfo{QStringLiteral("Column %1").arg(c), false});
    // The guarded pointer turns null when the dialog is deleted, which tells a dialog that stayed
    // open from one that closed itself.
    QPointer<CTableClumnSelect> dialog = new CTableClumnSelect;
    dialog->setColumns(columns, {});
    auto* all = dialog->findChild<QCheckBox*>("m_selectAllCheckBox");
    auto* main = dialog->findChild<QWidget*>("mainWidget");
    ASSERT_TRUE(all && main);
    // Three rows for nine columns means three boxes to a row and 135 / 3 = 45 pixels for each row.
    EXPECT_EQ(main->height(), 135) << "nine columns: three rows";
    EXPECT_TRUE(all->isChecked());
    auto* box8 = dialog->findChild<QCheckBox*>("columnBox8");
    // One unchecked box is enough to clear "Select All", and checking that box again restores it.
    // The link between them works in both directions.
    box8->setChecked(false);
    EXPECT_FALSE(all->isChecked());
    box8->setChecked(true);
    EXPECT_TRUE(all->isChecked());
    all->setChecked(true);
    EXPECT_EQ(dialog->checkedCount(), 9);

    all->setChecked(false);
    EXPECT_EQ(dialog->checkedCount(), 0);
    QSignalSpy chosen(dialog.data(), &CTableClumnSelect::selectColumn);
    // With nothing checked, OK sends no selection and shows the message. The dialog stays so that
    // the user can correct the choice.
    dialog->onOkButtonClicked();
    EXPECT_EQ(chosen.count(), 0);
    ASSERT_EQ(runner->seen().size(), 1);
    EXPECT_EQ(runner->seen().at(0).content, "Select one column at least!");
    EXPECT_FALSE(dialog.isNull());

    // Always-shown columns stay checked through "Select All".
    QPointer<CTableClumnSelect> second = new CTableClumnSelect;
    // One hidden column means that eight of nine boxes start checked, so "Select All" must start
    // unchecked.
    columns[4].hidden = true;
    second->setColumns(columns, {2, 6});
    EXPECT_FALSE(second->findChild<QCheckBox*>("m_selectAllCheckBox")->isChecked());
    second->findChild<QCheckBox*>("m_selectAllCheckBox")->setChecked(true);
    EXPECT_EQ(second->checkedCount(), 9);
    second->findChild<QCheckBox*>("m_selectAllCheckBox")->setChecked(false);
    EXPECT_EQ(second->checkedCount(), 2);
    QSignalSpy chosen2(second.data(), &CTableClumnSelect::selectColumn);
    second->show();
    second->onOkButtonClicked();
    ASSERT_EQ(chosen2.count(), 1);
    // Clearing "Select All" left just the two always-shown columns, and those are what the signal
    // carries. An empty selection cannot occur while such columns exist.
    EXPECT_EQ(chosen2.at(0).at(0).value<QList<int>>(), (QList<int>{2, 6}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return second.isNull(); })) << "deleted when closed";
    // The first dialog refused its OK and never closed, so the test has to delete it.
    delete dialog;
    UiMsgNotifyManage::instance()->setDialogRunner(nullptr);
}

TEST(CommonTableViewGrabTest, HoveredTableWithMenuAndChooser)
{
    for (int theme : testui::reviewThemes()) {
        widgetstest::ThemeScope scope(theme);
        Table t;
        t.view.setSortIndicatorColumns({0}, true);
        t.view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.view));
        // Column 0 is listed with the flag true, so the call makes the header show its sort
        // indicator in the image.
        t.view.onHeaderClickedSlot(0);
        hoverAt(t.view, 2, 1);
        CTableViewHeaderMenu menu(&t.view);
        // The menu lives on the stack. Deleting itself on close would free memory that was not
        // allocated with new.
        menu.setAttribute(Qt::WA_DeleteOnClose, false);
        menu.popup(t.view.mapToGlobal(QPoint(40, 10)));
        // The table and the menu are separate windows and are grabbed one by one, then drawn into
        // one image. It is at least 600 by 300 so that the menu, drawn at 40, 20, has room.
        QImage image(t.view.size().expandedTo(QSize(600, 300)), QImage::Format_ARGB32);
        image.fill(Qt::black);
        {
            // The inner scope ends the painter before the image is saved.
            QPainter p(&image);
            p.drawPixmap(0, 0, t.view.grab());
            p.drawPixmap(40, 20, menu.grab());
        }
        testui::saveReviewImage(image, "widgets", "table_hover_menu", theme);
        menu.close();

        QMap<int, TableColumnInfo> columns;
        // Column 5 starts unchecked and column 0 is always shown, so the picture contains an
        // unchecked box and a locked one.
        for (int c = 0; c < 9; ++c)
            columns.insert(c, TableColumnInfo{QStringLiteral("Column %1").arg(c), c == 5});
        auto* chooser = new CTableClumnSelect;
        chooser->setColumns(columns, {0});
        testui::grabForReview(chooser, "widgets", "column_chooser", theme);
        delete chooser;
    }
}

} // namespace

namespace {

TEST(CommonTableViewTest, ATableMadeBeforeAThemeSwitchTakesTheNewSheet)
{
    QStandardItemModel model(1, 2);
    CCommonTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const int before = UiData::instance()->getThemesType();
    // Picks a theme that differs from the current one, whichever that is, so a real switch takes
    // place.
    const int other = before == 3 ? 0 : 3;
    // Made after the view has been shown, because the test is about a table that already carries
    // the old sheet.
    widgetstest::ThemeScope scope(other);
    const QColor expected = other == 3 ? QColor("#FFFFFF") : QColor("#23263E");
    // The point 150, 150 lies below the single row, so it shows the table's own background and not
    // a cell. The new sheet may take effect later, so the colour is polled for up to two seconds.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return view.viewport()->grab().toImage().pixelColor(150, 150) == expected; }, 2000));
}

} // namespace

// Where a title may break: at a space or before an opening parenthesis,
// into the two lines whose longer one is the shortest.
TEST(CommonTableViewTitles, TitleLinesSplitWhereTheLongerLineIsShortest)
{
    const QFontMetrics fm(QApplication::font());
    // "A Long Title" could break in two places. "A" and "Long Title" would leave the longer line
    // wider than "A Long" and "Title" do, so the second break wins. "(x)" stays whole, since a
    // break before its parenthesis would give an empty first line, and " Padded " keeps its spaces
    // because there is no word on the outer side of them.
    const struct
    {
        QString title;
        QStringList lines;
    } cases[] = {
        {"Price", {"Price"}},
        {"Expiration Date", {"Expiration", "Date"}},
        {"Change(%)", {"Change", "(%)"}},
        {"A Long Title", {"A Long", "Title"}},
        {"Last (%)", {"Last", "(%)"}},
        {" Padded ", {" Padded "}},
        {"(x)", {"(x)"}},
        {"最新价", {"最新价"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCommonTableView::titleLines(c.title, fm), c.lines) << c.title.toStdString();
}

// A narrowing table whose columns do not fit even down to their one-line
// titles draws its two-word titles on two lines in a header a line taller,
// each column as wide as its title's longer line and its cells, all of them
// inside the viewport; with room again the titles go back to one line.
TEST(CommonTableViewTitles, TitlesWrapOnlyWhileTheOneLineTitlesDoNotFit)
{
    // Under each theme's sheet, which carries the table's style to its header.
    for (int theme : {0, 3}) {
        SCOPED_TRACE(theme);
        widgetstest::ThemeScope scope(theme);
        QStandardItemModel model(1, 4);
        model.setHorizontalHeaderLabels({"Underlyer", "Expiration Date", "Change(%)", "PreClose Price"});
        for (int c = 0; c < 4; ++c)
            model.setItem(0, c, new QStandardItem(QStringLiteral("%1").arg(c)));
        CCommonTableView view;
        view.setModel(&model);
        // Without a vertical scroll bar the viewport is exactly the view's width less the frame,
        // which the cases below rely on to the pixel.
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (int c = 0; c < 4; ++c)
            view.setColumnWidth(c, 160);
        view.setNarrowsToViewport(true);
        view.setTitlesWrapWhenNarrow(true);
        QHeaderView* header = view.horizontalHeader();
        const QFontMetrics fm = view.fontMetrics();
        // Two totals over the four columns: the room the full titles need, and the room needed
        // when each title counts with its longer line. Both add 14 pixels of margin for each
        // column.
        int oneLine = 0;
        int wrapped = 0;
        for (int c = 0; c < 4; ++c) {
            const QString title = model.headerData(c, Qt::Horizontal).toString();
            oneLine += fm.horizontalAdvance(title) + 14;
            int widest = 0;
            for (const QString& line : CCommonTableView::titleLines(title, fm))
                widest = qMax(widest, fm.horizontalAdvance(line));
            wrapped += widest + 14;
        }
        // The totals have to differ by more than 4 pixels. Otherwise the case one pixel below the
        // one-line total could also be too narrow for the wrapped titles.
        ASSERT_LT(wrapped + 4, oneLine);
        view.resize(4 * 160 + 2 * view.frameWidth(), 120);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QApplication::processEvents();
        ASSERT_FALSE(view.titlesWrapped());
        // The height of a one-line header under this theme, against which the taller one is
        // measured.
        const int oneLineHeight = header->height();
        QSignalSpy changed(&view, &CCommonTableView::titlesWrappedChanged);

        const int frame = 2 * view.frameWidth();
        // The order matters, because the same view is resized from case to case and a signal is
        // expected just when the state differs from the case before. The states no, no, yes, yes,
        // no give signal counts of 0, 0, 1, 1 and 2.
        const struct
        {
            const char* name;
            int viewport;
            bool wraps;
        } cases[] = {
            {"room for the set widths", 4 * 160, false},
            {"room for the one-line titles", oneLine, false},
            {"one pixel less", oneLine - 1, true},
            {"room for the wrapped titles only", wrapped, true},
            {"room again", oneLine + 20, false},
        };
        int expectedSignals = 0;
        bool was = false;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            view.resize(c.viewport + frame, 120);
            QApplication::processEvents();
            // Checks that the resize gave the intended viewport. A view held at a minimum size
            // would make the remaining checks meaningless.
            ASSERT_EQ(view.viewport()->width(), c.viewport);
            EXPECT_EQ(view.titlesWrapped(), c.wraps);
            expectedSignals += c.wraps != was ? 1 : 0;
            was = c.wraps;
            EXPECT_EQ(changed.count(), expectedSignals);
            EXPECT_EQ(header->height(), oneLineHeight + (c.wraps ? fm.lineSpacing() : 0));
            EXPECT_EQ(view.wrappedTitlesExtraHeight(), c.wraps ? header->fontMetrics().lineSpacing() : 0);
            // The columns together must not be wider than the viewport, while each still has to be
            // at least as wide as its title needs in the current state.
            EXPECT_LE(header->length(), view.viewport()->width());
            for (int col = 0; col < 4; ++col)
                EXPECT_GE(view.columnWidth(col), view.titleWidth(col)) << "column " << col;

            // The header draws the two-word title in two bands of ink, not one
            // cut line.
            const QImage image = header->grab().toImage();
            // Column 1 holds "Expiration Date". The scan starts 2 pixels inside the section and
            // stops 2 pixels before its end, which keeps the lines between sections from counting
            // as ink.
            const int left = header->sectionViewportPosition(1) + 2;
            const int right = left + header->sectionSize(1) - 4;
            int bands = 0;
            bool inInk = false;
            for (int y = 0; y < image.height(); ++y) {
                // The section's edge, left clear by the title's margin, is this
                // row's background (the style may shade it from top to bottom).
                const QRgb background = image.pixel(left, y);
                bool ink = false;
                for (int x = left; x < right && !ink; ++x)
                    ink = image.pixel(x, y) != background;
                // A band is counted where a row with ink follows one without. The two title lines
                // have a clear row between them and give 2, while a title on one line gives 1.
                bands += ink && !inInk ? 1 : 0;
                inInk = ink;
            }
            EXPECT_EQ(bands, c.wraps ? 2 : 1);
        }
    }
}
