// The hot-key page over a store of the test's own: the capture grammar, the
// conflict question, clearing, restoring, saving (table, key map, switch,
// modified flag), the probe's "occupied" status (a combination held by
// another program, on an X server or through the in-process backend), the rows a user without the premium right does not see, the
// "None" mark across a language switch and the capture field's menu.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QTranslator>

#include <gtest/gtest.h>

#include "BaseConfig.h"
#include "CheckBox.h"
#include "DataCenterTestSupport.h"
#include "FakeDialogRunner.h"
#include "HeldKeys.h"
#include "HotKeysSetView.h"
#include "LoginRecords.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "WidgetHelpers.h"

namespace {

// Hot-key ids of the shipped default table (the line of each function).
constexpr int kShowPositions = 0;  // Alt+1
constexpr int kShowOrders = 1;     // Alt+2
constexpr int kShowFills = 2;      // Alt+3
constexpr int kActOnPosition = 4;  // Alt+5, premium only
constexpr int kHitBuy = 7;         // F1, premium only

struct HotKeysPageTest : UserFolderTest
{
    HotkeyTable defaults;
    std::shared_ptr<testui::FakeDialogRunner> runner = std::make_shared<testui::FakeDialogRunner>();
    std::unique_ptr<HotKeysSetView> page;
    std::unique_ptr<HeldByAnotherProgram> held;

    void SetUp() override
    {
        UserFolderTest::SetUp();
        BaseConfig::instance()->getDefaultHotkeyMsgConf(defaults);
        ASSERT_GT(defaults.size(), 20);
        store->setShotcutKeyList(defaults);
        store->setViewParam(3, 2);  // English names
        grantPremium(true);
    }
    void TearDown() override
    {
        page.reset();
        held.reset();
        CSessionInfo::instance()->reset();
        UserFolderTest::TearDown();
    }
    static void grantPremium(bool premium)
    {
        STLoginInfo login;
        login.result = true;
        login.clientId = "C1001";
        login.entitlement = premium ? "CORPRO.PREMIUM" : "";
        CSessionInfo::instance()->reset();
        CSessionInfo::instance()->setLoginInfo(login);
    }
    // Another program holds Alt+1.
    void holdAltOne()
    {
        held = std::make_unique<HeldByAnotherProgram>(Qt::Key_1, Qt::AltModifier);
        ASSERT_TRUE(held->ok());
    }
    void open()
    {
        page = std::make_unique<HotKeysSetView>(nullptr, store.get());
        page->setDialogRunner(runner);
    }
    QTableWidget* table() const { return page->table(); }
    int rowOfType(int type) const
    {
        for (int r = 0; r < table()->rowCount(); ++r)
            if (field(r)->property("hotkeyType").toInt() == type)
                return r;
        return -1;
    }
    CShortCutsLineEdit* field(int row) const
    {
        return qobject_cast<CShortCutsLineEdit*>(table()->cellWidget(row, 1));
    }
    CShortCutsLineEdit* fieldOfType(int type) const { return field(rowOfType(type)); }
    int statusOfType(int type) const { return table()->item(rowOfType(type), 2)->data(Qt::UserRole).toInt(); }
    QString statusTextOfType(int type) const { return table()->item(rowOfType(type), 2)->text(); }
    QString storedKey(int type) const
    {
        for (const HotkeyEntry& e : store->getShotcutKeyList())
            if (e.hotkeyType == type)
                return e.key;
        return QStringLiteral("<missing>");
    }
};

QString pressed(CShortCutsLineEdit& edit, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&edit, Qt::Key(key), modifiers);
    return edit.text();
}

} // namespace

TEST(HotKeyCapture, GrammarOfTheCaptureField)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;  // nullptr: ignored, the text stays
        int code;          // keyTextToKeyCode of the text, read as portable text
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    const QList<Case> cases = {
        {Qt::Key_5, none, nullptr, 0},
        {Qt::Key_5, ctrl, "Ctrl+5", int(ctrl) | Qt::Key_5},
        {Qt::Key_A, shift, "Shift+A", int(shift) | Qt::Key_A},
        {Qt::Key_A, shift | alt, "Shift+Alt+A", int(shift | alt) | Qt::Key_A},
        {Qt::Key_Z, ctrl | shift, "Ctrl+Shift+Z", int(ctrl | shift) | Qt::Key_Z},
        {Qt::Key_9, ctrl | alt, "Ctrl+Alt+9", int(ctrl | alt) | Qt::Key_9},
        {Qt::Key_A, ctrl | shift | alt, "A", Qt::Key_A},
        {Qt::Key_5, ctrl | shift | alt, nullptr, 0},
        {Qt::Key_Q, none, "Q", Qt::Key_Q},
        {Qt::Key_F7, none, "F7", Qt::Key_F7},
        {Qt::Key_F12, none, "F12", Qt::Key_F12},
        {Qt::Key_PageUp, none, "PgUp", Qt::Key_PageUp},
        {Qt::Key_PageDown, none, "PgDn", Qt::Key_PageDown},
        {Qt::Key_F5, ctrl, "Ctrl+F5", int(ctrl) | Qt::Key_F5},
        {Qt::Key_PageDown, ctrl, "Ctrl+PgDown", int(ctrl) | Qt::Key_PageDown},
        {Qt::Key_PageUp, shift | alt, "Alt+Shift+PgUp", int(shift | alt) | Qt::Key_PageUp},
        {Qt::Key_F13, none, nullptr, 0},
        {Qt::Key_Tab, ctrl, nullptr, 0},
        {Qt::Key_Space, none, nullptr, 0},
        {Qt::Key_Minus, ctrl, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, Qt::Key(c.key))).toString().toStdString());
        CShortCutsLineEdit edit;
        edit.setText(QStringLiteral("F10"));
        const QString text = pressed(edit, c.key, c.modifiers);
        if (!c.text) {
            EXPECT_EQ(QStringLiteral("F10"), text);
            continue;
        }
        EXPECT_EQ(QString::fromLatin1(c.text), text);
        // The key map reads the text back as the very combination pressed.
        EXPECT_EQ(c.code, keyTextToKeyCode(text, 1));
    }
    // Backspace empties the field whatever it held.
    CShortCutsLineEdit edit;
    edit.setText(QStringLiteral("Ctrl+5"));
    EXPECT_EQ(QString(), pressed(edit, Qt::Key_Backspace, Qt::NoModifier));
}

TEST(HotKeyCapture, ReportsEachChangeOnceAndTheFieldsMenuOffersNoPaste)
{
    CShortCutsLineEdit edit;
    QStringList reports;
    QObject::connect(&edit, &CShortCutsLineEdit::textChangeSignal, &edit,
                     [&](QString pre, QString text) { reports << pre + QLatin1String(">") + text; });
    edit.setText(QStringLiteral("F1"));
    edit.setText(QStringLiteral("F1"));
    edit.setText(QString());
    edit.setText(QStringLiteral("F1"));
    // A refused change goes back to the previous text without a report.
    edit.setRejectChange(true);
    edit.setText(QStringLiteral("F2"));
    EXPECT_EQ(QStringLiteral("F1"), edit.text());
    // A Chinese character empties the field.
    edit.setText(QStringLiteral("F1") + QChar(0x4E2D));
    EXPECT_EQ(QString(), edit.text());
    EXPECT_EQ(QStringList({">F1", "F1>", ">F1", "F1>F2", "F1>"}), reports);

    const auto* validator = qobject_cast<const QRegularExpressionValidator*>(edit.validator());
    ASSERT_NE(validator, nullptr);
    EXPECT_TRUE(validator->regularExpression().isValid()) << validator->regularExpression().errorString().toStdString();
    QString typed = QStringLiteral("Ctrl+-/");
    int pos = 0;
    EXPECT_EQ(QValidator::Acceptable, validator->validate(typed, pos));

    QGuiApplication::clipboard()->setText(QStringLiteral("clipboard text"));
    edit.show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&edit, &event);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    ASSERT_NE(menu, nullptr);
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    bool sawPaste = false;
    for (QAction* action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == paste) {
            sawPaste = true;
            EXPECT_FALSE(action->isEnabled());
        }
    EXPECT_TRUE(sawPaste);
    QPointer<QMenu> guard(menu);
    menu->close();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }, 3000));
    EXPECT_EQ(QStringLiteral("clipboard text"), QGuiApplication::clipboard()->text());
}

TEST_F(HotKeysPageTest, ShowsTheStoredTableWithItsStatuses)
{
    HotkeyTable stored = defaults;
    stored[kShowFills].key = "None";
    stored[kShowOrders].key = "";
    store->setShotcutKeyList(stored);
    ASSERT_NO_FATAL_FAILURE(holdAltOne());
    store->setViewParam(4, 1);
    open();
    EXPECT_EQ(defaults.size(), table()->rowCount());
    EXPECT_TRUE(page->enableBox()->isChecked());
    EXPECT_EQ(QStringLiteral("Show Positions"), table()->item(rowOfType(kShowPositions), 0)->text());
    EXPECT_EQ(QStringLiteral("Key settings"), table()->horizontalHeaderItem(1)->text());
    struct Row
    {
        int type;
        const char* text;
        int status;
        const char* statusText;
    };
    for (const Row& r : {Row{kShowPositions, "Alt+1", 2, "Already occupied by other software"},
                         Row{kShowOrders, "", 0, "Not set"}, Row{kShowFills, "None", 0, "Not set"},
                         Row{kHitBuy, "F1", 1, "Normal"}}) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(QString::fromLatin1(r.text), fieldOfType(r.type)->text());
        EXPECT_EQ(r.status, statusOfType(r.type));
        EXPECT_EQ(QString::fromLatin1(r.statusText), statusTextOfType(r.type));
    }
    // "PgDn" is Page Down to the probe as to the key map.
    for (int row = 0; row < table()->rowCount(); ++row)
        if (field(row)->text() == "PgDn")
            EXPECT_EQ(1, table()->item(row, 2)->data(Qt::UserRole).toInt());

    // Saving keeps the occupied key in the table but out of the map.
    EXPECT_EQ(0, page->saveHotkeySettings());
    const HotkeyCodeMap map = store->getShotcutKey();
    EXPECT_FALSE(map.contains(int(Qt::AltModifier) | Qt::Key_1));
    EXPECT_EQ("Alt+1", storedKey(kShowPositions));
    EXPECT_EQ("None", storedKey(kShowFills));
}

TEST_F(HotKeysPageTest, AConflictAnsweredCancelLeavesBothRowsAndOkMovesTheCombination)
{
    open();
    CShortCutsLineEdit* orders = fieldOfType(kShowOrders);
    runner->queue({"CancelBtn"});
    QTest::keyClick(orders, Qt::Key_1, Qt::AltModifier);
    ASSERT_EQ(1, runner->seen().size());
    EXPECT_EQ(QStringLiteral("The hotkey you set have already been occupied by \"Show Positions\". Are you sure to "
                             "replace it?"),
              runner->seen().at(0).content);
    EXPECT_EQ(QStringLiteral("Alt+2"), orders->text());
    EXPECT_EQ(QStringLiteral("Alt+1"), fieldOfType(kShowPositions)->text());
    EXPECT_EQ(1, statusOfType(kShowOrders));
    EXPECT_EQ(1, statusOfType(kShowPositions));
    EXPECT_EQ(0, page->saveHotkeySettings());  // a refused replacement is no edit

    runner->queue({"OKBtn"});
    QTest::keyClick(orders, Qt::Key_1, Qt::AltModifier);
    ASSERT_EQ(2, runner->seen().size());
    EXPECT_EQ(QStringLiteral("Alt+1"), orders->text());
    EXPECT_EQ(QStringLiteral("None"), fieldOfType(kShowPositions)->text());
    EXPECT_EQ(0, statusOfType(kShowPositions));
    EXPECT_EQ(1, statusOfType(kShowOrders));
    // Alt+2 is free now: another row takes it without a question.
    QTest::keyClick(fieldOfType(kShowFills), Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(2, runner->seen().size());
    // The freed Alt+3 goes to the "None" row without a question.
    QTest::keyClick(fieldOfType(kShowPositions), Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(2, runner->seen().size());

    page->enableBox()->setChecked(true);
    EXPECT_EQ(1, page->saveHotkeySettings());
    EXPECT_EQ(0, page->saveHotkeySettings());  // the flag goes with a save
    EXPECT_EQ("Alt+3", storedKey(kShowPositions));
    EXPECT_EQ("Alt+1", storedKey(kShowOrders));
    EXPECT_EQ("Alt+2", storedKey(kShowFills));
    EXPECT_EQ(1, store->getViewParam(4));
    // Every normal row is in the map under the code its text reads back as.
    const HotkeyCodeMap map = store->getShotcutKey();
    int normal = 0;
    for (int row = 0; row < table()->rowCount(); ++row) {
        if (table()->item(row, 2)->data(Qt::UserRole).toInt() != 1)
            continue;
        ++normal;
        const int code = keyTextToKeyCode(field(row)->text(), 1);
        ASSERT_NE(0, code) << field(row)->text().toStdString();
        EXPECT_EQ(field(row)->property("hotkeyType").toInt(), map.value(code, -1)) << field(row)->text().toStdString();
    }
    EXPECT_EQ(normal, map.size());
    EXPECT_EQ(kShowOrders, map.value(int(Qt::AltModifier) | Qt::Key_1));
    EXPECT_EQ(kShowPositions, map.value(int(Qt::AltModifier) | Qt::Key_3));
    page->enableBox()->setChecked(false);
    EXPECT_EQ(0, page->saveHotkeySettings());  // the switch alone is no edit, but it is stored
    EXPECT_EQ(0, store->getViewParam(4));
}

TEST_F(HotKeysPageTest, BackspaceClearsAndTheSameCombinationIsReportedAnew)
{
    open();
    CShortCutsLineEdit* orders = fieldOfType(kShowOrders);
    QTest::keyClick(orders, Qt::Key_Backspace);
    EXPECT_EQ(QString(), orders->text());
    EXPECT_EQ(0, statusOfType(kShowOrders));
    EXPECT_EQ(1, page->saveHotkeySettings());
    EXPECT_EQ("", storedKey(kShowOrders));
    EXPECT_FALSE(store->getShotcutKey().contains(int(Qt::AltModifier) | Qt::Key_2));
    // Alt+2 was given up: pressing it again is a fresh combination.
    QTest::keyClick(orders, Qt::Key_2, Qt::AltModifier);
    EXPECT_TRUE(runner->seen().isEmpty());
    EXPECT_EQ(1, statusOfType(kShowOrders));
    EXPECT_EQ(1, page->saveHotkeySettings());
    EXPECT_EQ(kShowOrders, store->getShotcutKey().value(int(Qt::AltModifier) | Qt::Key_2));
}

TEST_F(HotKeysPageTest, RestoreBringsBackTheDefaultsAndCountsAsAnEdit)
{
    HotkeyTable stored = defaults;
    stored[kShowPositions].key = "Ctrl+Q";
    stored[kShowOrders].key = "None";
    store->setShotcutKeyList(stored);
    open();
    EXPECT_EQ(QStringLiteral("Ctrl+Q"), fieldOfType(kShowPositions)->text());
    QTest::mouseClick(page->restoreButton(), Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("Alt+1"), fieldOfType(kShowPositions)->text());
    EXPECT_EQ(QStringLiteral("Alt+2"), fieldOfType(kShowOrders)->text());
    EXPECT_EQ(1, statusOfType(kShowOrders));
    EXPECT_EQ(1, page->saveHotkeySettings());
    EXPECT_EQ(defaults, store->getShotcutKeyList());
    EXPECT_EQ(0, page->saveHotkeySettings());
}

TEST_F(HotKeysPageTest, WithoutThePremiumRightTheReservedRowsAreHiddenAndKeptOutOfTheMap)
{
    grantPremium(false);
    open();
    QList<int> shown;
    for (int row = 0; row < table()->rowCount(); ++row)
        shown << field(row)->property("hotkeyType").toInt();
    for (int type : {4, 7, 8, 9, 10, 11, 12})
        EXPECT_FALSE(shown.contains(type)) << type;
    EXPECT_EQ(defaults.size() - 7, shown.size());
    page->saveHotkeySettings();
    const HotkeyCodeMap map = store->getShotcutKey();
    EXPECT_FALSE(map.contains(Qt::Key_F1));
    EXPECT_FALSE(map.contains(int(Qt::AltModifier) | Qt::Key_5));
    EXPECT_EQ(kShowPositions, map.value(int(Qt::AltModifier) | Qt::Key_1));
    // Their keys stay in the stored table.
    EXPECT_EQ("F1", storedKey(kHitBuy));
    EXPECT_EQ("Alt+5", storedKey(kActOnPosition));
}

TEST_F(HotKeysPageTest, NoneIsShownTranslatedAndStoredPlainAcrossALanguageSwitch)
{
    const QString chineseNone = QString::fromUtf8("\xE6\x97\xA0");
    HotkeyTable stored = defaults;
    stored[kShowPositions].key = "None";
    stored[kShowOrders].key = chineseNone;  // a translated mark stored by an older copy
    store->setShotcutKeyList(stored);
    store->setViewParam(3, 0);
    {
        TableTranslator chinese({{{"HotKeysSetView", "None"}, chineseNone},
                                 {{"HotKeysSetView", "Key settings"}, QString::fromUtf8("\xE6\x8C\x89\xE9\x94\xAE")}});
        open();
        EXPECT_EQ(chineseNone, fieldOfType(kShowPositions)->text());
        EXPECT_EQ(chineseNone, fieldOfType(kShowOrders)->text());
        EXPECT_EQ(0, statusOfType(kShowPositions));
        EXPECT_EQ(0, statusOfType(kShowOrders));
        // A combination taken from a "None" row asks nothing.
        QTest::keyClick(fieldOfType(kShowFills), Qt::Key_2, Qt::AltModifier);
        EXPECT_TRUE(runner->seen().isEmpty());
    }
    // The translator went: the page refilled itself in English.
    store->setViewParam(3, 2);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(page.get(), &change);
    EXPECT_EQ(QStringLiteral("None"), fieldOfType(kShowPositions)->text());
    EXPECT_EQ(QStringLiteral("Key setting"), table()->horizontalHeaderItem(1)->text());
    page->saveHotkeySettings();
    EXPECT_EQ("None", storedKey(kShowPositions));
    EXPECT_EQ("None", storedKey(kShowOrders));
    EXPECT_EQ(QStringLiteral("Show Positions"), table()->item(rowOfType(kShowPositions), 0)->text());
}

// The longest status is read whole in every theme and language: its column
// grows past its usual width (the table scrolls sideways).
TEST_F(HotKeysPageTest, TheOccupiedNoteIsReadWhole)
{
    ASSERT_NO_FATAL_FAILURE(holdAltOne());
    for (int theme : testui::reviewThemes()) {
        testui::UiThemeScope scope(theme);
        for (int language : testui::fitLanguages()) {
            testui::LanguageScope words(language);
            store->setViewParam(3, language);
            open();
            page->resize(420, 320);
            page->show();
            QTableWidgetItem* note = table()->item(rowOfType(kShowPositions), 2);
            ASSERT_TRUE(note);
            ASSERT_EQ(note->data(Qt::UserRole).toInt(), int(HotKeysSetView::Occupied)) << "Alt+1 is held by another program";
            // What the item delegate needs: the text and its margin on each side.
            const int margin = table()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table()) + 1;
            EXPECT_GE(table()->columnWidth(2), table()->fontMetrics().horizontalAdvance(note->text()) + 2 * margin)
                << note->text().toStdString();
            EXPECT_GE(table()->columnWidth(2), 90);
            page.reset();
        }
    }
}

TEST_F(HotKeysPageTest, ReviewGrabs)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    HotkeyTable stored = defaults;
    stored[kShowOrders].key = "None";
    store->setShotcutKeyList(stored);
    ASSERT_NO_FATAL_FAILURE(holdAltOne());
    for (int theme : testui::reviewThemes()) {
        testui::UiThemeScope scope(theme);
        store->setViewParam(3, 2);
        open();
        // Occupied, not set and normal in the first rows.
        testui::grabForReview(page.get(), "settings", "hotkeys_statuses", theme);
        runner->queue({"CancelBtn", false,
                       [&] { testui::grabOpenBoxes("settings", "hotkeys_conflict_question", theme); }});
        QTest::keyClick(fieldOfType(kShowFills), Qt::Key_4, Qt::AltModifier);
        page.reset();

        QTranslator chinese;
        ASSERT_TRUE(chinese.load(QStringLiteral(":/i18n/terminal_zh_CN.qm")));
        QCoreApplication::installTranslator(&chinese);
        store->setViewParam(3, 0);
        open();
        testui::grabForReview(page.get(), "settings", "hotkeys_zh_CN", theme);
        page.reset();
        QCoreApplication::removeTranslator(&chinese);
    }
}

TEST_F(HotKeysPageTest, ATooltipShowsOnlyTextsThatDoNotFitTheirColumn)
{
    HotkeyTable stored = defaults;
    stored[kShowPositions].names[2] = QStringLiteral("Show the positions of every account and every exchange at once");
    store->setShotcutKeyList(stored);
    open();
    page->show();
    QTableWidgetItem* longName = table()->item(rowOfType(kShowPositions), 0);
    QTableWidgetItem* shortName = table()->item(rowOfType(kShowOrders), 0);
    ASSERT_FALSE(QToolTip::isVisible());
    page->onItemEnter(shortName);
    EXPECT_FALSE(QToolTip::isVisible());
    page->onItemEnter(longName);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(longName->text(), QToolTip::text());
    // Gone before the next test.
    QToolTip::hideText();
    EXPECT_TRUE(testsupport::waitUntil([] { return !QToolTip::isVisible(); }, 3000));
}
