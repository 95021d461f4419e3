// Title bars of the mini views and the link-group selector, over the real
// security and settings stores.
#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "FakeDialogRunner.h"
#include "GroupSetView.h"
#include "LoadBalanceInfo.h"
#include "OrderMenus.h"
#include "SessionInfo.h"
#include "SessionManagement.h"
#include "SymbolInputs.h"
#include "SymbolStoreFixture.h"
#include "TestSupport.h"
#include "TitleBars.h"
#include "UiData.h"
#include "WidgetsTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

namespace {

using ordertest::SymbolStoreFixture;

class TitleBarTest : public SymbolStoreFixture
{
protected:
    // The sessions object is made after the stores are filled. Tests pass it to their bars as a
    // plain pointer, and those bars are locals of the test body, so they are gone before TearDown
    // deletes it.
    void SetUp() override
    {
        SymbolStoreFixture::SetUp();
        CSessionManagement::Options options;
        options.useConfig = false;
        sessions = std::make_unique<CSessionManagement>(options);
    }
    void TearDown() override
    {
        sessions.reset();
        // Watch groups and session info are changed by tests of this class and are not saved by
        // the base, so they are emptied here.
        CLoginDataManager::instance()->loadWatchGroups(QJsonArray());
        CSessionInfo::instance()->reset();
        SymbolStoreFixture::TearDown();
    }
    std::unique_ptr<CSessionManagement> sessions;
};

TEST_F(TitleBarTest, EnterEmitsOneNormalisedSymbol)
{
    SymbolTittleView bar(nullptr, sessions.get());
    showActive(bar);
    QSignalSpy changed(&bar, &SymbolTittleView::updateSymbolSignal);
    // Sets the whole text at once instead of typing it, so that a case decides by itself whether
    // results are on show when Enter comes.
    auto enter = [&](const QString& text) {
        bar.lineEdit()->setFocus();
        bar.symbolComboBox()->setEditText(text);
        QTest::keyClick(bar.symbolComboBox(), Qt::Key_Return);
    };
    // The cases share one bar and run in order, each starting from the symbol the one before left.
    // "00700" emits nothing only because "700" has just set it, and an empty text brings back that
    // same symbol.
    struct Case
    {
        bool popup;  // results shown first
        const char* typed;
        QStringList emitted;
        const char* shown;
    } cases[] = {
        {false, "700", {"00700"}, "00700"},
        {false, "00700", {}, "00700"},    // the same symbol again
        {false, "", {}, "00700"},         // empty: the current symbol comes back
        {true, "5", {"00005"}, "00005"},  // a pop-up without a selected row
        {true, "", {}, "00005"},
        {false, "HSIZ4", {"HSIZ4"}, "HSIZ4"},
    };
    for (const Case& c : cases) {
        changed.clear();
        if (c.popup) {
            // The one result offered is 00001, with no row selected. Enter must then use the typed
            // text, so "5" gives 00005 and not the row on show.
            bar.fuzzySearchResultSlot({{"00001", "SEHK", "one"}});
            ASSERT_TRUE(bar.searchView()->isVisible());
        }
        enter(QLatin1String(c.typed));
        // Collects every signal of the case, so an extra one fails the comparison as much as a
        // wrong one.
        QStringList got;
        for (const auto& args : changed)
            got << args.at(0).toString();
        EXPECT_EQ(got, c.emitted) << c.typed;
        EXPECT_EQ(bar.symbolComboBox()->currentText(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(bar.currentSymbol(), QLatin1String(c.shown)) << c.typed;
        // The pop-up is made with the first results, so it may not exist in the early cases.
        EXPECT_TRUE(!bar.searchView() || !bar.searchView()->isVisible());
    }
    // setSymbol normalises; the current symbol emits nothing but is shown.
    changed.clear();
    // The bar holds HSIZ4 here, so "5" is a change and emits once. The second call names the same
    // symbol in its full form: no signal, but the stray "x" in the box is replaced.
    bar.setSymbol(QStringLiteral("5"));
    bar.symbolComboBox()->setEditText(QStringLiteral("x"));
    bar.setSymbol(QStringLiteral("00005"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(bar.symbolComboBox()->currentText(), QStringLiteral("00005"));
    // setSymbolText shows without a signal.
    bar.setSymbolText(QStringLiteral("HSIF5"));
    // The count has not moved, although currentSymbol has: setSymbolText changes the symbol
    // without telling listeners.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(bar.currentSymbol(), QStringLiteral("HSIF5"));
}

TEST_F(TitleBarTest, SearchPopupRecentSymbolsAndLock)
{
    SymbolTittleView bar(nullptr, sessions.get());
    showActive(bar);
    QSignalSpy changed(&bar, &SymbolTittleView::updateSymbolSignal);
    bar.lineEdit()->setFocus();
    QTest::keyClicks(bar.symbolComboBox(), QStringLiteral("mh"));
    ASSERT_NE(bar.searchView(), nullptr);
    ASSERT_TRUE(bar.searchView()->isVisible());
    // The pop-up hangs below the combo box with their left edges in line.
    EXPECT_EQ(bar.searchView()->pos(), bar.symbolComboBox()->mapToGlobal(QPoint(0, 30)));
    // Up without a selection takes the last row, MHIZ4, which comes after MHIF5.
    QTest::keyClick(bar.symbolComboBox(), Qt::Key_Up);
    QTest::keyClick(bar.symbolComboBox(), Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("MHIZ4"));

    CLoginDataManager::instance()->addSymbolHistory(QStringLiteral("HSIZ4,UNKNOWN,00700"), true);
    bar.onComboBoxClicked();
    ASSERT_TRUE(bar.searchView()->isVisible());
    const QAbstractItemModel* rows = bar.searchView()->tableView()->model();
    // UNKNOWN is not in the store and gives no row, so two of the three recent symbols remain, in
    // the order of the history.
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->index(1, 1).data().toString(), QStringLiteral("00700 Ltd"));
    bar.onComboBoxClicked();
    EXPECT_FALSE(bar.searchView()->isVisible());

    QSignalSpy lock(&bar, &SymbolTittleView::lockStatusChangedSignal);
    bar.lockButton()->click();
    EXPECT_TRUE(bar.isLocked());
    EXPECT_EQ(bar.lockButton()->property("SelectedWidget").toString(), QStringLiteral("true"));
    bar.setLockStatus(false);
    EXPECT_FALSE(bar.isLocked());
    EXPECT_EQ(bar.lockButton()->property("SelectedWidget").toString(), QStringLiteral("false"));
    // Only the click was signalled. setLockStatus changed the state and the look of the button
    // without a signal, so code that sets the lock gets no echo.
    ASSERT_EQ(lock.count(), 1);
    EXPECT_TRUE(lock.at(0).at(0).toBool());
}

TEST_F(TitleBarTest, DelayTagFollowsTheQuoteSource)
{
    SymbolTittleView bar(nullptr, sessions.get());
    bar.setSymbol(QStringLiteral("00700"));
    // The bar is never shown in this test, so isVisible would be false throughout; isHidden tells
    // whether the button itself was hidden.
    EXPECT_TRUE(bar.delayButton()->isHidden());
    LoadBalanceInfo info;
    info.mode = 1; // delayed quotes
    // The mode is stored before the signal goes out, so the bar finds the new value when it looks
    // at the tag again.
    CSessionInfo::instance()->setServerInfo(info);
    emit sessions->quoteChangeFinishedSignal(1);
    EXPECT_FALSE(bar.delayButton()->isHidden());
    EXPECT_EQ(bar.delayButton()->toolTip(), QStringLiteral("Delayed at least 15 minutes"));
    bar.setSymbol(QStringLiteral("HSIZ4")); // HKFE futures are never delayed
    // The mode is still 1, so it is the symbol's exchange that hides the tag this time.
    emit sessions->quoteChangeFinishedSignal(1);
    EXPECT_TRUE(bar.delayButton()->isHidden());
    info.mode = 0;
    CSessionInfo::instance()->setServerInfo(info);
    bar.setSymbol(QStringLiteral("00700"));
    emit sessions->quoteChangeFinishedSignal(0);
    EXPECT_TRUE(bar.delayButton()->isHidden());
    // Shows the tag by direct order, though the mode is now 0 and the bar has just hidden it.
    bar.setDelayTagVisible(true);
    EXPECT_FALSE(bar.delayButton()->isHidden());
}

QJsonObject watched(const QString& s)
{
    return QJsonObject{{"symbol", s}, {"market", "SEHK"}, {"chiName", s}, {"gbName", s}, {"engName", s}, {"shortName", s}};
}

// Builds one group in the form loadWatchGroups reads. Type 1 gets the market "all" and other types
// get SEHK; each symbol goes in through watched, which uses it for all the names as well.
QJsonObject watchGroup(int type, int id, const QString& name, const QStringList& symbols)
{
    QJsonArray list;
    for (const QString& s : symbols)
        list.append(watched(s));
    return QJsonObject{{"watchGroupType", type}, {"market", type == 1 ? "all" : "SEHK"}, {"groupName", name},
                       {"groupId", id}, {"watchList", list}};
}

TEST_F(TitleBarTest, WatchListButton)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    // Puts the store back to a known state: the default group 0 holds 00700, and group 11 holds
    // 00700 and 00005. So 00005 is in a group, but not in the default one, which is what the
    // adding branch needs.
    auto load = [&] {
        store->loadWatchGroups(
            QJsonArray{watchGroup(1, 0, "ALL", {"00700"}), watchGroup(2, 11, "Banks", {"00700", "00005"})});
    };
    load();
    ASSERT_TRUE(store->isCustomizeSymbol(QStringLiteral("00700")));
    SymbolTittleView bar(nullptr, sessions.get());
    auto runner = std::make_shared<testui::FakeDialogRunner>();
    bar.setDialogRunner(runner);
    // The signal has two forms that must be told apart: one carries only the symbol, for removal
    // everywhere, the other a group id and the symbol, for removal from one group.
    QSignalSpy removedAll(store, qOverload<QString>(&CLoginDataManager::removeCustomizeSymbolSignals));
    QSignalSpy removedFrom(store, qOverload<int, QString>(&CLoginDataManager::removeCustomizeSymbolSignals));
    QSignalSpy added(store, &CLoginDataManager::addCustomizeSymbolSignals);

    // Empty symbol: the "Error" box, nothing added.
    bar.customizeButton()->click();
    ASSERT_EQ(runner->seen().size(), 1);
    EXPECT_EQ(runner->seen().at(0).content, QStringLiteral("Symbol is empty cannot be add Customize Symbol!"));
    EXPECT_EQ(added.count(), 0);
    // "--" in the name label: nothing at all.
    bar.setSymbol(QStringLiteral("00005"));
    bar.setSymbolName(QStringLiteral("--"));
    bar.customizeButton()->click();
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(bar.groupsPicker(), nullptr);

    // Not in the default group: added there, then the group picker opens.
    bar.setSymbolName(QStringLiteral("HSBC"));
    bar.customizeButton()->click();
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).value<WatchSymbolData::WatchSymbolInfo>().symbol, QStringLiteral("00005"));
    // The first signal has no group ids and stands for the default group; the one that follows the
    // picker names its group.
    EXPECT_TRUE(added.at(0).at(1).value<QList<int>>().isEmpty());
    ASSERT_NE(bar.groupsPicker(), nullptr);
    // The picker's answer is sent by hand, so the test does not depend on how its rows are laid
    // out.
    emit bar.groupsPicker()->addGroupsName(QList<int>{11});
    ASSERT_EQ(added.count(), 2);
    EXPECT_EQ(added.at(1).at(1).value<QList<int>>(), QList<int>{11});
    bar.groupsPicker()->close();

    // In the default group: the removal picker; the question decides.
    bar.setSymbol(QStringLiteral("00700"));
    // Group 0 among the ids means one removal from everywhere, whatever else is chosen. Without it
    // there is one signal for each id, so {11, 12} gives two, even though group 12 is not loaded.
    // With no ids there is nothing to ask and nothing to remove.
    struct Case
    {
        QList<int> ids;
        const char* answer; // "" cancels
        int all;
        int perGroup;
    } cases[] = {
        {{0, 11}, "OKBtn", 1, 0},
        {{11, 12}, "OKBtn", 0, 2},
        {{11}, "", 0, 0},
        {{}, "OKBtn", 0, 0},
    };
    for (const Case& c : cases) {
        load(); // a removal before changed the store
        removedAll.clear();
        removedFrom.clear();
        const int seen = runner->seen().size();
        // The answer has to wait in the runner before the picker's signal, because the question is
        // asked and answered inside that call.
        runner->queue({QLatin1String(c.answer)});
        bar.customizeButton()->click();
        ASSERT_NE(bar.groupsPicker(), nullptr);
        emit bar.groupsPicker()->addGroupsName(c.ids);
        EXPECT_EQ(removedAll.count(), c.all);
        EXPECT_EQ(removedFrom.count(), c.perGroup);
        if (c.ids.isEmpty()) {
            EXPECT_EQ(runner->seen().size(), seen);
            runner->queue({}); // not used
            continue;
        }
        ASSERT_EQ(runner->seen().size(), seen + 1);
        // Only the start of the text is compared. The wording changes as soon as group 0 is among
        // the ids.
        EXPECT_EQ(runner->seen().last().content.startsWith(c.ids.contains(0) ? "The selected group contains the default group"
                                                                              : "The selected content will be deleted"),
                  true);
        if (c.perGroup == 2) {
            EXPECT_EQ(removedFrom.at(0).at(0).toInt(), 11);
            EXPECT_EQ(removedFrom.at(1).at(0).toInt(), 12);
        }
    }

    // The store's answer marks the button for the current symbol only.
    bar.updateCustomizeBtn(QStringLiteral("00001")); // in no group
    // Turns the mark off first, so that the true further down can only come from the store's
    // signal.
    EXPECT_EQ(bar.customizeButton()->property("SelectedWidget").toString(), QStringLiteral("false"));
    WatchSymbolData::WatchSymbolInfo info;
    info.symbol = QStringLiteral("00005");
    // The bar shows 00700, so an answer about 00005 must leave its button alone.
    emit store->updateWatchSymbolSignal(info, true);
    EXPECT_EQ(bar.customizeButton()->property("SelectedWidget").toString(), QStringLiteral("false"));
    info.symbol = QStringLiteral("00700");
    emit store->updateWatchSymbolSignal(info, true);
    EXPECT_EQ(bar.customizeButton()->property("SelectedWidget").toString(), QStringLiteral("true"));
    emit store->updateWatchSymbolSignal(info, false);
    EXPECT_EQ(bar.customizeButton()->property("SelectedWidget").toString(), QStringLiteral("false"));
}

TEST_F(TitleBarTest, GroupButtonAndSelector)
{
    ToolTittleView bar;
    showActive(bar);
    QSignalSpy changed(&bar, &ToolTittleView::groupIdChangeSignal);
    QPushButton* button = bar.groupButton();
    EXPECT_EQ(button->text(), QStringLiteral("1"));
    EXPECT_EQ(button->property("groupStaus").toString(), QStringLiteral("true"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Group settings"));

    button->click();
    // The selector is first fetched after the click that opens it. The button's SelectedWidget
    // property follows it, true while it is open.
    GroupSetView* selector = bar.groupControl()->selector();
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isVisible());
    EXPECT_TRUE(button->property("SelectedWidget").toBool());
    EXPECT_EQ(selector->buttonOf(8)->objectName(), QStringLiteral("IdBtnEight"));
    EXPECT_EQ(selector->buttonOf(9)->objectName(), QStringLiteral("m_groupNight"));
    EXPECT_EQ(selector->buttonOf(3)->styleSheet(), QStringLiteral("background-color:#FFD2E4;border:0;"));

    // The group it already has: closes, no signal.
    selector->buttonOf(1)->click();
    EXPECT_FALSE(selector->isVisible());
    EXPECT_FALSE(button->property("SelectedWidget").toBool());
    EXPECT_EQ(changed.count(), 0);

    // "/" sets group 10, shown without a number; the same selector opens again.
    button->click();
    // The same object is opened again, so the pointer taken above stays good for the rest of the
    // test.
    EXPECT_EQ(bar.groupControl()->selector(), selector);
    selector->buttonOf(10)->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toUInt(), 10u);
    EXPECT_TRUE(button->text().isEmpty());
    // Group 10 is the one without a number, so the button loses its text and the property turns
    // false.
    EXPECT_EQ(button->property("groupStaus").toString(), QStringLiteral("false"));

    // The base colour of the theme paints group 10.
    for (int theme : {0, 3}) {
        widgetstest::ThemeScope scope(theme);
        // The group is 10 already; the call is repeated under each theme so that the colour is
        // worked out with that theme.
        bar.setGroupId(10);
        EXPECT_EQ(button->styleSheet(), QStringLiteral("background-color:%1;border:0;")
                                            .arg(theme == 0 ? QStringLiteral("#23263E") : QStringLiteral("#FFFFFF")));
    }
    bar.setGroupId(3);
    EXPECT_EQ(button->text(), QStringLiteral("3"));
    // Still the one signal from the selector: setGroupId changes the group without emitting, while
    // a choice in the selector emits.
    EXPECT_EQ(changed.count(), 1);

    // At the screen's right edge the selector is shifted left.
    const QRect area = bar.screen()->availableGeometry();
    // right() is the last column inside the area, hence the + 1. With a right edge of 1919 and a
    // bar 400 wide, x is 1520 and the bar covers 1520 to 1919.
    const int x = area.right() - bar.width() + 1;
    bar.move(x, area.top() + 100);
    // The move may be carried out later; the selector is placed by the button's position on the
    // screen, so the test waits for it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar.pos().x() == x; }));
    button->click();
    EXPECT_EQ(selector->geometry().right(), area.right());
    EXPECT_EQ(selector->y(), button->mapToGlobal(QPoint(0, 0)).y() + 30);
    selector->close();
    // Closing the selector directly must clear the button as well, not only a choice in it.
    EXPECT_FALSE(button->property("SelectedWidget").toBool());
}

TEST_F(TitleBarTest, AccountTitleBar)
{
    AccountTittleView bar;
    QSignalSpy changed(&bar, &AccountTittleView::accountChangeSignal);
    bar.setAccountList({"ACC1", "ACC2", "ACC3"}, true);
    EXPECT_EQ(bar.accountComboBox()->itemText(0), QStringLiteral("All"));
    // "All" takes row 0, yet the first real account is the one selected, and filling the list
    // emits nothing.
    EXPECT_EQ(bar.getSelectedAccounts(), QStringList{QStringLiteral("ACC1")});
    EXPECT_EQ(changed.count(), 0);
    bar.accountComboBox()->setCurrentIndex(0);
    ASSERT_EQ(changed.count(), 1);
    // "All" is answered as the list of accounts, not as a word, so callers need no special case
    // for it.
    EXPECT_EQ(bar.getSelectedAccounts(), (QStringList{"ACC1", "ACC2", "ACC3"}));

    // A language change retranslates a current "All" without an account change.
    QEvent change(QEvent::LanguageChange);
    // The text of row 0 is replaced while it is the current one, which must not pass for a new
    // choice.
    QApplication::sendEvent(&bar, &change);
    EXPECT_EQ(changed.count(), 1);

    EXPECT_TRUE(bar.setAccount(QStringLiteral("ACC2")));
    // False means that nothing changed: the account is already set, here, or the name is not in
    // the list, as "acc3" in the wrong case.
    EXPECT_FALSE(bar.setAccount(QStringLiteral("ACC2")));
    EXPECT_FALSE(bar.setAccount(QStringLiteral("acc3")));
    bar.setLockStatus(true);
    EXPECT_TRUE(bar.isLocked());
    EXPECT_FALSE(bar.setAccount(QStringLiteral("ACC3")));
    // Still the one change made through the combo box; setAccount returns its result and emits no
    // signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(bar.getSelectedAccounts(), QStringList{QStringLiteral("ACC2")});
    QSignalSpy lock(&bar, &AccountTittleView::lockStatusChangedSignal);
    // The bar was locked above, so the click unlocks it and the signal carries false.
    bar.lockButton()->click();
    ASSERT_EQ(lock.count(), 1);
    EXPECT_FALSE(lock.at(0).at(0).toBool());
}

// The last two characters are a futures month letter and one digit of the year. X (November) goes
// to Z (December); Z goes to F (January) of the next year, and 9 wraps to 0. A is not a month
// letter, and the A in "HSIZA" is not a year digit.
TEST(OrderDepthContracts, NextMonth)
{
    struct Case
    {
        const char* contract;
        const char* next;
    } cases[] = {{"HSIF5", "HSIG5"}, {"HSIX4", "HSIZ4"}, {"HSIZ4", "HSIF5"}, {"HSIZ9", "HSIF0"},
                 {"HSI", ""},        {"HSIA4", ""},      {"HSIZA", ""},      {"MCHV5", "MCHX5"}};
    for (const Case& c : cases)
        EXPECT_EQ(OrderDepthTitleView::nextMonthContract(QLatin1String(c.contract)), QLatin1String(c.next))
            << c.contract;
}

TEST_F(TitleBarTest, OrderDepthListRefreshesOnANewDay)
{
    QDate today(2026, 12, 14);
    // The bar asks this function for the date and the lambda holds the variable by reference, so
    // the test starts a new day by changing it.
    OrderDepthTitleView bar(nullptr, [&] { return today; });
    QSignalSpy symbols(&bar, &OrderDepthTitleView::updateSymbolSignal);
    bar.updateSymbolList();
    // MCHF5 is not in the store: the list is incomplete.
    EXPECT_EQ(bar.contractList(), (QStringList{"HSIZ4", "HSIF5", "HHIZ4", "HHIF5", "MHIZ4", "MHIF5", "MCHZ4", "MCHF5"}));
    EXPECT_EQ(bar.nameLabel()->text(), QStringLiteral("HSIZ4 Ltd"));
    // Filling the list selects row 0 and reports its symbol once.
    ASSERT_EQ(symbols.count(), 1);
    EXPECT_EQ(symbols.at(0).at(0).toString(), QStringLiteral("HSIZ4"));

    bar.symbolComboBox()->setCurrentIndex(7);
    EXPECT_EQ(symbols.last().at(0).toString(), QStringLiteral("MCHF5"));
    // The contract is offered and reported although the store does not know it; only its name
    // stays empty.
    EXPECT_TRUE(bar.nameLabel()->text().isEmpty());

    // An unresolved alias gives no rows; the remembered row past the shorter list goes to row 0.
    SecurityBaseInfoManage::instance()->setSeriesBaseInfo(QStringLiteral("MCHmain"), nullptr);
    // With MCHF5 known, the list can be complete once the alias is back. For now three aliases
    // with two contracts each give six rows, and the remembered row 7 no longer exists.
    SecurityBaseInfoManage::instance()->updateSecurityInfo(ordertest::security("MCHF5", "HKFE", 2));
    symbols.clear();
    QEvent show(QEvent::Show);
    // The show event of the list stands for opening the drop-down, which is when the bar checks
    // whether to build its contracts anew.
    QApplication::sendEvent(bar.listView(), &show);
    EXPECT_EQ(bar.contractList().size(), 6);
    EXPECT_EQ(bar.symbolComboBox()->currentIndex(), 0);
    // Rebuilding the list empties the combo box for a moment, and that must not reach listeners as
    // an empty symbol.
    for (const auto& args : symbols)
        EXPECT_FALSE(args.at(0).toString().isEmpty());

    // Complete but fewer than eight: every opening refreshes; eight complete ones only on a new day.
    alias(QStringLiteral("MCHmain"), QStringLiteral("MCHZ4"));
    QApplication::sendEvent(bar.listView(), &show);
    ASSERT_EQ(bar.contractList().size(), 8);
    SecurityBaseInfoManage::instance()->updateSecurityInfo(ordertest::security("HSIZ4", "HKFE", 2));
    alias(QStringLiteral("HSImain"), QStringLiteral("HSIF5"));
    QApplication::sendEvent(bar.listView(), &show);
    // The alias already points to HSIF5, but eight complete rows were built today, so the old list
    // stays. Only the date change below makes the next opening read the alias again.
    EXPECT_EQ(bar.contractList().first(), QStringLiteral("HSIZ4"));
    today = today.addDays(1);
    QApplication::sendEvent(bar.listView(), &show);
    EXPECT_EQ(bar.contractList().first(), QStringLiteral("HSIF5"));
    EXPECT_EQ(bar.contractList().at(1), QStringLiteral("HSIG5"));
}

TEST_F(TitleBarTest, OrderDepthModeMenu)
{
    OrderDepthTitleView bar;
    showActive(bar);
    QSignalSpy modes(&bar, &OrderDepthTitleView::modeChangedSignal);
    EXPECT_EQ(bar.modeButton()->text(), QStringLiteral("2"));
    // Set up before the click because the click returns only after the menu has closed. The menu
    // runs an event loop of its own, and the timer fires inside it; without the close() at its end
    // the test would hang there.
    QTimer::singleShot(0, &bar, [&] {
        QMenu* menu = bar.modeMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 3);
        menu->actions().at(1)->trigger();
        menu->close();
    });
    bar.modeButton()->click();
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0).at(0).toInt(), 1);
    // Choosing a mode only reports it. The button keeps its text until the owner confirms the mode
    // through setModeText.
    EXPECT_EQ(bar.modeButton()->text(), QStringLiteral("2"));
    bar.setModeText(1);
    EXPECT_EQ(bar.modeButton()->text(), QStringLiteral("1"));
}

TEST(ToolTitleBarTest, KeysAndElidedTitle)
{
    QWidget parent;
    // Sits on the parent and collects the keys that the bar leaves unhandled, since Qt passes an
    // ignored key event on to the parent widget. It returns false so that the parent still gets
    // them.
    struct KeySink : QObject
    {
        QList<int> keys;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                keys << static_cast<QKeyEvent*>(e)->key();
            return false;
        }
    } sink;
    parent.installEventFilter(&sink);
    auto* bar = new ToolTittleView(&parent);
    parent.resize(500, 40);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::keyClick(bar, Qt::Key_Return);
    QTest::keyClick(bar, Qt::Key_Enter);
    QTest::keyClick(bar, Qt::Key_A);
    // Return and Enter stop at the bar, and A goes through, so the bar does not swallow keys in
    // general.
    EXPECT_EQ(sink.keys, QList<int>{Qt::Key_A});

    const QString title = QStringLiteral("A very long title of a tool window that cannot fit in its label");
    bar->setTitle(title);
    // U+2026 is the ellipsis that marks a shortened title; the full text moves to the tool tip.
    EXPECT_TRUE(bar->titleLabel()->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(bar->titleLabel()->toolTip(), title);
    bar->setTitle(QStringLiteral("Clock"));
    // A title that fits is shown whole again, with nothing left of the shortened one.
    EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("Clock"));
}

} // namespace
