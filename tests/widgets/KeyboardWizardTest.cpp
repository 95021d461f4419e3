// The keyboard wizard: opening keys, results, key and mouse choices, and the
// close steps, over the process-wide market-side manager and its answer
// signal.
#include "CommonTableView.h"
#include "KYKeyboadWizard.h"
#include "TableItemModels.h"
#include "TestSupport.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"
#include "WidgetsTestSupport.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds one answer entry per symbol, in the given order, with a name derived from the symbol. An
// empty string still gives an entry, which the click test relies on for its row without a symbol.
QList<market_quote::FuzzySearchResults> results(const QStringList& symbols)
{
    QList<market_quote::FuzzySearchResults> list;
    for (const QString& s : symbols)
        list.append({s, QStringLiteral("HKFE"), s + QStringLiteral(" name")});
    return list;
}

UiMarketDataManage* market()
{
    return CUIDataManage::instance()->getUiMarketDataManage();
}

// Members initialise in declaration order: the wizard needs the owner and the spy needs the
// wizard, so this order must stay. The spy collects choices over the whole life of the fixture, so
// the counts in a test add up across several openings.
struct Wizard
{
    QWidget owner;
    KYKeyboadWizard* wizard = new KYKeyboadWizard(&owner);
    QSignalSpy chosen{wizard, &KYKeyboadWizard::symbolChangeSignal};
    Wizard()
    {
        owner.resize(800, 600);
        owner.show();
    }
    void open(const QString& text)
    {
        wizard->setSearchText(text);
        wizard->show();
        QTest::qWaitForWindowExposed(wizard);
    }
    // Plays the manager's part by emitting its answer signal directly, so no real search has to
    // answer. The rows change just while the wizard is listening, which the tests use to check
    // what closing does.
    void answer(const QStringList& symbols) { emit market()->fuzzySearchResultSignal(results(symbols)); }
    int rows() const { return wizard->resultModel()->rowCount(); }
    // Keys go to the line edit, not to the table, so the arrow keys move the selection while the
    // focus stays on the typed text.
    void key(int k) { QTest::keyClick(wizard->symbolEdit(), Qt::Key(k)); }
};

TEST(KeyboardWizardTest, OpeningKeysAndPlacement)
{
    const struct
    {
        int key;
        const char* text;
    } cases[] = {{Qt::Key_6, "6"}, {Qt::Key_0, "0"}, {Qt::Key_A, "A"}, {'h', "H"}, {'z', "Z"},
                 {Qt::Key_F5, ""}, {Qt::Key_PageDown, ""}, {Qt::Key_Space, ""}, {'[', ""}};
    for (const auto& c : cases)
        EXPECT_EQ(KYKeyboadWizard::keyText(c.key), c.text) << c.key;
    Wizard w;
    // The owner is 800 by 600, so its bottom right corner maps from (800, 600). The wizard's own
    // bottom right corner must end 50 pixels left of it and 50 above it.
    const QPoint at = KYKeyboadWizard::placement(&w.owner, w.wizard->size());
    const QPoint ownerCorner = w.owner.mapToGlobal(QPoint(800, 600));
    EXPECT_EQ(at + QPoint(w.wizard->width(), w.wizard->height()), ownerCorner - QPoint(50, 50));
}

TEST(KeyboardWizardTest, KeysChooseFromTheResults)
{
    Wizard w;
    w.open("6");
    EXPECT_EQ(w.wizard->symbolEdit()->text(), "6");
    w.answer({"600", "601", "602"});
    ASSERT_EQ(w.rows(), 3);
    EXPECT_EQ(w.wizard->resultModel()->index(1, 1).data().toString(), "601 name");
    EXPECT_EQ(w.wizard->selectedRow(), -1);

    // With three rows the selection wraps at both ends: from -1 Up goes to 2, then to 1; Down
    // gives 2 and wraps to 0; Up wraps back to 2. Each move starts from the one before, so their
    // order matters.
    const struct
    {
        int key;
        int selected;
    } moves[] = {{Qt::Key_Up, 2}, {Qt::Key_Up, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 0}, {Qt::Key_Up, 2}};
    for (const auto& m : moves) {
        w.key(m.key);
        EXPECT_EQ(w.wizard->selectedRow(), m.selected);
    }
    // New results drop the selection.
    w.answer({"600", "601"});
    EXPECT_EQ(w.wizard->selectedRow(), -1);
    w.key(Qt::Key_Down);
    EXPECT_EQ(w.wizard->selectedRow(), 0);
    // The selection is on row 0 here, so this step moves it to row 1 and Return chooses "601".
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Return);
    ASSERT_EQ(w.chosen.count(), 1);
    EXPECT_EQ(w.chosen.at(0).at(0).toString(), "601");
    EXPECT_FALSE(w.wizard->isVisible());

    // Closed: answers no longer reach it.
    w.answer({"700"});
    EXPECT_EQ(w.rows(), 2);

    // Enter without a selection takes the typed text; an empty line nothing.
    w.open("HSI");
    w.key(Qt::Key_Enter);
    ASSERT_EQ(w.chosen.count(), 2);
    EXPECT_EQ(w.chosen.at(1).at(0).toString(), "HSI");
    w.open("X");
    w.wizard->symbolEdit()->clear();
    w.key(Qt::Key_Return);
    EXPECT_EQ(w.chosen.count(), 2);
    EXPECT_FALSE(w.wizard->isVisible());

    // Down in an empty table selects nothing valid.
    w.open("Q");
    w.answer({});
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Return);
    EXPECT_EQ(w.chosen.count(), 2);
    EXPECT_FALSE(w.wizard->isVisible());

    // Deleting the last character closes it.
    w.open("7");
    w.key(Qt::Key_Backspace);
    EXPECT_FALSE(w.wizard->isVisible());
    EXPECT_EQ(w.chosen.count(), 2);
}

TEST(KeyboardWizardTest, ClickChoosesAndEndsTheSearch)
{
    Wizard w;
    w.open("H");
    w.wizard->show();  // shown again before closing: one connection still
    QSignalSpy inserted(w.wizard->resultModel(), &QAbstractItemModel::rowsInserted);
    w.answer({"HSIZ6", "", "HHIZ6"});
    EXPECT_EQ(w.rows(), 3) << "a result without a symbol leaves its row empty";
    EXPECT_EQ(w.wizard->resultModel()->index(1, 0).data().toString(), "");
    const int once = inserted.count();
    EXPECT_GT(once, 0);

    // The slot is called directly, without moving a mouse. The hovered cell is in column 1, yet
    // the whole of row 2 must become selected, both in the wizard's own row number and in the
    // table's selection model.
    w.wizard->onMouseEnter(w.wizard->resultModel()->index(2, 1));
    EXPECT_EQ(w.wizard->selectedRow(), 2);
    EXPECT_TRUE(w.wizard->tableView()->selectionModel()->isRowSelected(2, QModelIndex()));

    w.wizard->onTableClicked(w.wizard->resultModel()->index(1, 0));
    EXPECT_EQ(w.chosen.count(), 0) << "an empty symbol is never emitted";
    EXPECT_FALSE(w.wizard->isVisible());
    w.open("H");
    w.answer({"HSIZ6", "MHIZ6"});
    // The click lands in column 2, but the signal must still carry the symbol of row 1, not the
    // text of the clicked cell.
    w.wizard->onTableClicked(w.wizard->resultModel()->index(1, 2));
    ASSERT_EQ(w.chosen.count(), 1);
    EXPECT_EQ(w.chosen.at(0).at(0).toString(), "MHIZ6");
    // The click ran the close steps: later answers are not applied.
    w.answer({"A1", "A2", "A3"});
    EXPECT_EQ(w.rows(), 2);
}

TEST(KeyboardWizardGrabTest, WizardWithRows)
{
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "review grabs only";
    for (int theme : testui::reviewThemes()) {
        widgetstest::ThemeScope scope(theme);
        // Built after the theme is set and anew for each theme, so no styling is carried over from
        // the previous picture.
        Wizard w;
        w.open("6");
        w.answer({"600", "601", "602", "603", "604", "605"});
        w.key(Qt::Key_Down);
        testui::grabForReview(w.wizard, "widgets", "keyboard_wizard", theme);
        w.wizard->close();
    }
}

} // namespace
