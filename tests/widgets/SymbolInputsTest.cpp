// The symbol line, its search pop-up and the history query bar against the
// real security store and symbol search module.
#include "CommonDateEdit.h"
#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "FakeDialogRunner.h"
#include "HistoryQueryCondit.h"
#include "SymbolInputs.h"
#include "SymbolStoreFixture.h"
#include "TestSupport.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

using ordertest::SymbolStoreFixture;

// Reads the first column of each row in model order, so a comparison with a list checks the order
// of the results as well as their content.
QStringList rowSymbols(SymbolSearchView* view)
{
    QStringList list;
    QAbstractItemModel* model = view->tableView()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        list << model->index(r, 0).data().toString();
    return list;
}

class SymbolLineTest : public SymbolStoreFixture
{
protected:
    // The base goes first so that the store and the search module are there before a line exists.
    // Both lines are children of the window, which deletes them, and they are made before it is
    // shown because a child added to a visible parent stays hidden. The second line sits at y 100
    // so that the two do not share a place.
    void SetUp() override
    {
        SymbolStoreFixture::SetUp();
        window.resize(400, 200);
        line = new SymbolLineView(&window);
        other = new SymbolLineView(&window);
        other->move(0, 100);
        showActive(window);
    }
    // Gives the line's edit the focus; where the window system does not move
    // it (a window left over by an earlier test), the focus events are sent.
    static void focus(SymbolLineView* l, SymbolLineView* from = nullptr)
    {
        l->lineEdit()->setFocus();
        // When the real focus has arrived, its own events have already run, and a sent FocusIn
        // would reach the edit a second time.
        if (l->lineEdit()->hasFocus())
            return;
        // The old line is told first, in the order of a real focus change; without its FocusOut it
        // would go on acting as the focused line.
        if (from) {
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QApplication::sendEvent(from->lineEdit(), &out);
        }
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(l->lineEdit(), &in);
    }
    // Focus comes before the keys because a line answers search results only while it has the
    // focus. The keys go to the combo box, which hands them to its edit, so they take the same
    // path as a user's typing.
    void type(SymbolLineView* l, const QString& text)
    {
        focus(l);
        QTest::keyClicks(l->comboBox(), text);
    }

    QWidget window;
    SymbolLineView* line = nullptr;
    SymbolLineView* other = nullptr;
};

TEST_F(SymbolLineTest, TypingSearchesAndKeysChooseFromThePopup)
{
    QSignalSpy chosen(line, &SymbolLineView::symbolChangeSignal);
    type(line, QStringLiteral("hs"));
    SymbolSearchView* popup = line->searchView();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(line->isSearchViewVisible());
    // The fixture stores seven HSI contracts. The rows come in ascending order and stop at six, so
    // HSIZ5, which would be the seventh, is missing. The typed text is in lower case, so the match
    // ignores case.
    EXPECT_EQ(rowSymbols(popup), (QStringList{"HSIF5", "HSIG5", "HSIH5", "HSIM5", "HSIU5", "HSIZ4"}));
    // A row is 25 pixels high and the frame adds 5: six rows give 155, and the three rows further
    // down give 80.
    EXPECT_EQ(popup->height(), 6 * 25 + 5);
    EXPECT_EQ(popup->tableView()->model()->index(0, 1).data().toString(), QStringLiteral("HSIF5 Ltd"));
    EXPECT_EQ(popup->tableView()->model()->index(0, 2).data().toString(), QStringLiteral("HKFE"));
    EXPECT_EQ(popup->pos(), line->mapToGlobal(QPoint(30, 30)));
    // Only the line with the focus answers.
    EXPECT_EQ(other->searchView(), nullptr);

    // Up from no selection goes to the last row; Down wraps to the first.
    QTest::keyClick(line->comboBox(), Qt::Key_Up);
    // Six rows are numbered 0 to 5, so Up without a selection lands on 5, and Down from 5 wraps to
    // 0.
    EXPECT_EQ(popup->getSelectedRow(), 5);
    QTest::keyClick(line->comboBox(), Qt::Key_Down);
    EXPECT_EQ(popup->getSelectedRow(), 0);
    QTest::keyClick(line->comboBox(), Qt::Key_Down);
    EXPECT_EQ(popup->getSelectedRow(), 1);
    // Hover makes the row current too, so Enter sends the hovered row.
    emit popup->tableView()->entered(popup->tableView()->model()->index(4, 1));
    // The hover was sent for column 1, yet the whole row 4 becomes the selection; it holds HSIU5,
    // which Enter then sends.
    EXPECT_EQ(popup->getSelectedRow(), 4);
    QTest::keyClick(line->comboBox(), Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("HSIU5"));
    EXPECT_EQ(line->getSymbol(), QStringLiteral("HSIU5"));
    EXPECT_FALSE(line->isSearchViewVisible());

    // A click on a row chooses it.
    line->comboBox()->setEditText(QString());
    type(line, QStringLiteral("0"));
    ASSERT_TRUE(line->isSearchViewVisible());
    // The pointer taken after the first search is still used here: the line keeps one pop-up and
    // refills it, so a new object for each search would break these checks.
    EXPECT_EQ(rowSymbols(popup), (QStringList{"00001", "00005", "00700"}));
    EXPECT_EQ(popup->height(), 3 * 25 + 5);
    // visualRect answers in the coordinates of the viewport, which is why the click goes to the
    // viewport and not to the table itself.
    const QRect cell = popup->tableView()->visualRect(popup->tableView()->model()->index(2, 0));
    QTest::mouseClick(popup->tableView()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toString(), QStringLiteral("00700"));
    EXPECT_FALSE(line->isSearchViewVisible());

    // Deleting the last character hides the pop-up and searches nothing.
    line->comboBox()->setEditText(QString());
    type(line, QStringLiteral("m"));
    ASSERT_TRUE(line->isSearchViewVisible());
    QTest::keyClick(line->comboBox(), Qt::Key_Backspace);
    EXPECT_FALSE(line->isSearchViewVisible());

    // Focus elsewhere: the line no longer answers.
    focus(other, line);
    // The result is sent by hand, with a symbol that is not in the store and no text typed in the
    // second line. What decides who shows it is the focus alone, and the second line makes its
    // pop-up at this moment.
    emit CUIDataManage::instance()->getUiMarketDataManage()->fuzzySearchResultSignal({{"X", "HKFE", "x"}});
    EXPECT_FALSE(line->isSearchViewVisible());
    ASSERT_NE(other->searchView(), nullptr);
    EXPECT_TRUE(other->isSearchViewVisible());
}

TEST_F(SymbolLineTest, PatternCharactersAreLiteral)
{
    // "|" and "." pass the box's validator; as patterns they matched everything.
    for (const char* text : {"a|", ".", "h.i"}) {
        // The box is emptied for each text, as typing adds to what is there. Read as a pattern,
        // "h.i" would find the HSI and HHI contracts, and the empty branch after "|" would fit any
        // symbol.
        line->comboBox()->setEditText(QString());
        type(line, QLatin1String(text));
        // This shows that the characters did reach the box. Without it, a validator that swallowed
        // them could make the hidden pop-up below pass for the wrong reason.
        EXPECT_EQ(line->comboBox()->currentText(), QLatin1String(text));
        EXPECT_FALSE(line->isSearchViewVisible()) << text;
    }
    line->comboBox()->setEditText(QString());
    type(line, QStringLiteral("A."));
    ASSERT_TRUE(line->isSearchViewVisible());
    EXPECT_EQ(rowSymbols(line->searchView()), QStringList{QStringLiteral("A.B")});
    // The validator: no blanks, no punctuation outside the pattern, 14 at most.
    line->comboBox()->setEditText(QString());
    // The blank and "#" are refused one key at a time while the keys after them still go in. That
    // leaves "AB" and fifteen digits, 17 characters, of which the first 14 fit: "AB" and twelve
    // digits.
    type(line, QStringLiteral("A B#123456789012345"));
    EXPECT_EQ(line->comboBox()->currentText(), QStringLiteral("AB123456789012"));
}

TEST_F(SymbolLineTest, EnterAcceptsNormalisedSymbolsAndAliases)
{
    QSignalSpy chosen(line, &SymbolLineView::symbolChangeSignal);
    // "700" is filled up to "00700" on the first Enter. The second Enter then finds the symbol
    // that is already set, so only one signal is expected.
    line->comboBox()->setEditText(QStringLiteral("700"));
    focus(line);
    QTest::keyClick(line->comboBox(), Qt::Key_Return);
    QTest::keyClick(line->comboBox(), Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("00700"));
    EXPECT_EQ(line->comboBox()->currentText(), QStringLiteral("00700"));

    // An alias has two faces: the box shows the contract it stands for, HSIZ4, while getSymbol and
    // the signal keep the alias HSImain. Code that compares the box text with getSymbol must allow
    // for this.
    EXPECT_TRUE(line->setSymbol(QStringLiteral("HSImain")));
    EXPECT_EQ(line->comboBox()->currentText(), QStringLiteral("HSIZ4"));
    EXPECT_EQ(line->getSymbol(), QStringLiteral("HSImain"));
    EXPECT_EQ(chosen.last().at(0).toString(), QStringLiteral("HSImain"));

    // A visible pop-up, no selected row, an empty box: nothing set, pop-up hidden.
    line->comboBox()->setEditText(QString());
    type(line, QStringLiteral("h"));
    ASSERT_TRUE(line->isSearchViewVisible());
    // The text is taken away while the pop-up stays open, which leaves Enter with neither a row
    // nor a symbol to use.
    line->comboBox()->setEditText(QString());
    const int before = chosen.count();
    QTest::keyClick(line->comboBox(), Qt::Key_Return);
    EXPECT_EQ(chosen.count(), before);
    EXPECT_FALSE(line->isSearchViewVisible());

    // The wheel never changes the box.
    line->comboBox()->addItems({"A", "B"});
    // The index is read after the items are added, so that only the wheel can change it. The items
    // are needed too: with nothing to move to, the check would pass without proving a thing.
    const int index = line->comboBox()->currentIndex();
    // A delta of -120 is one notch down, which moves an ordinary combo box to its next item.
    QWheelEvent wheel(QPointF(5, 5), line->comboBox()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(line->comboBox(), &wheel);
    EXPECT_EQ(line->comboBox()->currentIndex(), index);
}

TEST_F(SymbolLineTest, RecentSymbolsLockAndNames)
{
    // Only view parameter 3 changes here, from the fixture's 2 to 1; the market data provider is
    // left at 2. The names below still turn from eng_name to chi_name.
    CLoginDataManager::instance()->setViewParam(3, 1);
    CLoginDataManager::instance()->addSymbolHistory(QStringLiteral("00700,HSIZ4,NOSUCH,,00005"), true);
    line->onComboBoxClicked();
    ASSERT_TRUE(line->isSearchViewVisible());
    // Recent symbols keep the order of the history instead of being sorted. NOSUCH is not in the
    // store and the entry between the two commas is empty, so both are left out.
    EXPECT_EQ(rowSymbols(line->searchView()), (QStringList{"00700", "HSIZ4", "00005"}));
    EXPECT_EQ(line->searchView()->tableView()->model()->index(0, 1).data().toString(), QStringLiteral("00700 繁"));
    line->onComboBoxClicked(); // a second click only hides
    EXPECT_FALSE(line->isSearchViewVisible());

    QSignalSpy lock(line, &SymbolLineView::lockStatusChangedSignal);
    QPushButton* button = line->findChild<QPushButton*>(QStringLiteral("btnSymbolLock"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(button->property("SelectedWidget").toString(), QStringLiteral("true"));
    // While locked, setSymbol answers false and changes nothing. No symbol was set before, so
    // getSymbol is still empty.
    EXPECT_FALSE(line->setSymbol(QStringLiteral("00005")));
    EXPECT_TRUE(line->getSymbol().isEmpty());
    button->click();
    EXPECT_EQ(button->property("SelectedWidget").toString(), QStringLiteral("false"));
    ASSERT_EQ(lock.count(), 2);
    EXPECT_TRUE(lock.at(0).at(0).toBool());
    EXPECT_FALSE(lock.at(1).at(0).toBool());

    // The same symbol that was refused above is taken once the lock is off. The language event
    // then has to leave the name of this symbol in the label and its tool tip, not a blank.
    ASSERT_TRUE(line->setSymbol(QStringLiteral("00005")));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(line, &change);
    QLabel* name = line->findChild<QLabel*>(QStringLiteral("labelSymbolName"));
    EXPECT_EQ(name->text(), QStringLiteral("00005 繁"));
    EXPECT_EQ(name->toolTip(), QStringLiteral("00005 繁"));
}

TEST_F(SymbolLineTest, PopupStaysInsideTheScreen)
{
    const QRect area = window.screen()->availableGeometry();
    // The window is 400 wide and starts 200 pixels before the right edge, so it hangs over the
    // screen and a pop-up placed as usual may do so too.
    window.move(area.right() - 200, area.top() + 50);
    // The window system may carry out a move later. Typing before it has happened would place the
    // pop-up by the old position.
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.pos().x() == area.right() - 200; }));
    type(line, QStringLiteral("hh"));
    ASSERT_TRUE(line->isSearchViewVisible());
    const QPoint p = line->mapToGlobal(QPoint(0, 0));
    // Only the x position gives way, until the right edges meet; the pop-up still opens 30 pixels
    // below the top of the line.
    EXPECT_EQ(line->searchView()->geometry().right(), area.right());
    EXPECT_EQ(line->searchView()->y(), p.y() + 30);
}

// ------------------------------------------------------------ history bar

class HistoryBarTest : public SymbolStoreFixture
{
protected:
    // Messages of the bar go through the process-wide notifier. With the fake runner there they
    // are recorded in seen() for the test to read, and no real dialog waits for an answer.
    void SetUp() override
    {
        SymbolStoreFixture::SetUp();
        runner = std::make_shared<testui::FakeDialogRunner>();
        UiMsgNotifyManage::instance()->setDialogRunner(runner);
    }
    void TearDown() override
    {
        // The fake is taken out of the shared notifier before the base puts back the stores, so
        // that later tests do not report to this runner.
        UiMsgNotifyManage::instance()->setDialogRunner(nullptr);
        SymbolStoreFixture::TearDown();
    }
    std::shared_ptr<testui::FakeDialogRunner> runner;
};

TEST_F(HistoryBarTest, QueriesCheckTheRangeAndBuildTheFilters)
{
    // The date is passed in, so the default range does not depend on the clock: seven days back is
    // 8 April and one day back is 14 April.
    const QDate today(2026, 4, 15);
    CHistoryQueryCondit bar(nullptr, today);
    QSignalSpy queried(&bar, &CHistoryQueryCondit::orderFilteringSignal);
    EXPECT_EQ(bar.beginDateEdit()->getDate(), today.addDays(-7));
    EXPECT_EQ(bar.endDateEdit()->getDate(), today.addDays(-1));
    bar.queryButton()->click();
    ASSERT_EQ(queried.count(), 1);
    auto filters = queried.at(0).at(0).value<QList<OrderFiltering>>();
    // With no direction, symbol or order number chosen, the date range is the only filter, and it
    // has type 7.
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters.at(0).type, 7);
    EXPECT_EQ(filters.at(0).beginTime, QDateTime(today.addDays(-7), QTime(0, 0)));
    EXPECT_EQ(filters.at(0).endTime, QDateTime(today.addDays(-1), QTime(0, 0)));

    // The limit counts the days between the two dates: 1 to 31 March is 30 and passes, 1 April
    // makes 31 and is refused. In the last case the dates are far apart and also reversed, and the
    // message about the order wins.
    struct Case
    {
        QDate begin, end;
        const char* tip; // empty: accepted
    } cases[] = {
        {{2026, 3, 1}, {2026, 3, 31}, ""},
        {{2026, 3, 1}, {2026, 3, 1}, ""},
        {{2026, 3, 1}, {2026, 4, 1}, "You can only query data for 30 days at most"},
        {{2026, 3, 2}, {2026, 3, 1}, "Begin date cannot be later than end date"},
        {{2026, 3, 1}, {2025, 1, 1}, "Begin date cannot be later than end date"},
    };
    for (const Case& c : cases) {
        queried.clear();
        // The runner keeps its messages from case to case, so each case counts from the number
        // seen so far.
        const int seen = runner->seen().size();
        bar.beginDateEdit()->setDate(c.begin);
        bar.endDateEdit()->setDate(c.end);
        bar.onQueryBtnClicked();
        const bool accepted = !*c.tip;
        EXPECT_EQ(queried.count(), accepted ? 1 : 0) << c.begin.toString().toStdString();
        ASSERT_EQ(runner->seen().size(), seen + (accepted ? 0 : 1));
        if (!accepted)
            EXPECT_EQ(runner->seen().last().content, QLatin1String(c.tip));
    }

    bar.beginDateEdit()->setDate({2026, 3, 1});
    bar.endDateEdit()->setDate({2026, 3, 1});
    QString begin, end;
    // The text form moves the end to the next midnight, so a range of one day, 1 March to 1 March,
    // covers that whole day. The filters above keep the midnight of the end date itself.
    bar.getDateRangeText(begin, end);
    EXPECT_EQ(begin, QStringLiteral("2026-03-01 00:00:00"));
    EXPECT_EQ(end, QStringLiteral("2026-03-02 00:00:00"));

    // Short with a symbol: direction 1, symbol, range.
    bar.directionCombo()->setCurrentIndex(2);
    bar.symbolEdit()->setText(QStringLiteral("00700"));
    filters = bar.getFilterConditions();
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(filters.at(0).type, 1);
    EXPECT_EQ(filters.at(0).choice, 1);
    EXPECT_EQ(filters.at(1).type, 2);
    EXPECT_EQ(filters.at(1).text1, QStringLiteral("00700"));
    EXPECT_EQ(filters.at(2).type, 7);

    // Long with an order number, saved and put back on a new bar.
    bar.directionCombo()->setCurrentIndex(1);
    bar.symbolEdit()->clear();
    bar.orderNoEdit()->setText(QStringLiteral("A-17"));
    const QList<OrderFiltering> saved = bar.getFilterConditions();
    // The new bar starts with 8 to 14 April, so finding 1 March in it proves that the saved range
    // was applied. The symbol was cleared before saving and must stay empty.
    CHistoryQueryCondit restored(nullptr, today);
    restored.setFilterConditions(saved);
    EXPECT_EQ(restored.directionCombo()->currentIndex(), 1);
    EXPECT_EQ(restored.orderNoEdit()->text(), QStringLiteral("A-17"));
    EXPECT_EQ(restored.beginDateEdit()->getDate(), QDate(2026, 3, 1));
    EXPECT_TRUE(restored.symbolEdit()->text().isEmpty());
}

TEST_F(HistoryBarTest, SymbolSearchAndAccounts)
{
    CHistoryQueryCondit bar;
    bar.setAccountList({"ACC1", "ACC2"});
    EXPECT_EQ(bar.getAccount(), QStringLiteral("ACC1"));
    EXPECT_TRUE(bar.setAccount(QStringLiteral("ACC2")));
    // A locked bar refuses an account even though it is in the list, and keeps ACC2.
    bar.setAccountLockStatus(true);
    EXPECT_TRUE(bar.isAccountLocked());
    EXPECT_FALSE(bar.setAccount(QStringLiteral("ACC1")));
    EXPECT_EQ(bar.getAccount(), QStringLiteral("ACC2"));

    // The bar has to be shown and active before its edit can take the focus.
    showActive(bar);
    bar.symbolEdit()->setFocus();
    QTest::keyClicks(bar.symbolEdit(), QStringLiteral("hs"));
    SymbolSearchView* popup = bar.searchView();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->y(), bar.symbolEdit()->mapToGlobal(QPoint(0, 0)).y() + 30);
    QTest::keyClick(bar.symbolEdit(), Qt::Key_Up);
    EXPECT_EQ(popup->getSelectedRow(), 5);
    QTest::keyClick(bar.symbolEdit(), Qt::Key_Down);
    EXPECT_EQ(popup->getSelectedRow(), 0);
    // Down wrapped to row 0, so Enter puts the first result, HSIF5, in the edit and closes the
    // pop-up.
    QTest::keyClick(bar.symbolEdit(), Qt::Key_Return);
    EXPECT_EQ(bar.symbolEdit()->text(), QStringLiteral("HSIF5"));
    EXPECT_FALSE(popup->isVisible());

    // Deleting the last character hides a visible pop-up; an empty edit
    // never searches.
    bar.symbolEdit()->clear();
    QTest::keyClicks(bar.symbolEdit(), QStringLiteral("0"));
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(bar.symbolEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(popup->isVisible());

    // Pattern characters are literal here too (the edit has no validator).
    QTest::keyClicks(bar.symbolEdit(), QStringLiteral("a|"));
    // Checked after the second key, so a pop-up that "a" alone may have opened must be gone as
    // well.
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(HistoryBarTest, LabelsFitTheirTextsAfterARetranslation)
{
    CHistoryQueryCondit bar;
    showActive(bar);
    QLabel* begin = bar.findChild<QLabel*>(QStringLiteral("beginDateLabel"));
    ASSERT_NE(begin, nullptr);
    const QFontMetrics metrics(bar.font());
    EXPECT_EQ(begin->width(), metrics.horizontalAdvance(QStringLiteral("Begin Date")) + 2);
    // The short text is put in so that retranslate has something to mend: the text must come back
    // and the width must be measured again, the text's advance in the bar's font plus 2.
    begin->setText(QStringLiteral("B"));
    bar.retranslate();
    EXPECT_EQ(begin->text(), QStringLiteral("Begin Date"));
    EXPECT_EQ(begin->width(), metrics.horizontalAdvance(QStringLiteral("Begin Date")) + 2);
    // isVisible is false for a child of a hidden parent, so this check says something only because
    // the bar is shown.
    EXPECT_FALSE(bar.findChild<QPushButton*>(QStringLiteral("btnsave"))->isVisible());
}

} // namespace
