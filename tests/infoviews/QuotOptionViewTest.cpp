// The option T-quote as its hosts drive it: the series, month and strike
// boxes and what they report, which chain answers are kept, the auto-centre,
// the mirrored sides, the selection label, the underlying and exposure panel,
// the watch-list menu and the creator hook.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "BaseConfig.h"
#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "FakeDialogRunner.h"
#include "LoginDataManager.h"
#include "OrderMenus.h"
#include "QuotOptionModel.h"
#include "QuotOptionView.h"
#include "SecurityBaseInfoManage.h"
#include "TableItemModels.h"
#include "TestSupport.h"
#include "UiData.h"
#include "UiMsgNotifyManage.h"
#include "WatchListTestSupport.h"
#include "testui/TestUi.h"

namespace {

// Every signal of the view in the order it came, as "name(args)".
struct Recorder
{
    // In order of arrival; where a test compares the whole list, an extra or a swapped signal
    // fails it.
    QStringList events;
    // The connections end with the view, but the lambdas keep a pointer to this recorder. It must
    // not be copied or moved, and has to live as long as the view emits.
    explicit Recorder(QuotOptionView& v)
    {
        QObject::connect(&v, &QuotOptionViewBase::optionDefaultSymbolSignal, &v,
                         [this](const QString& s) { events << "default(" + s + ")"; });
        QObject::connect(&v, &QuotOptionViewBase::optionSeriesChangeSignal, &v,
                         [this](const QString& s) { events << "series(" + s + ")"; });
        QObject::connect(&v, &QuotOptionViewBase::optionDataChangeSignal, &v, [this](const QString& s, int n) {
            events << QStringLiteral("data(%1,%2)").arg(s).arg(n);
        });
        QObject::connect(&v, &QuotOptionViewBase::optionSelectSymbolSignal, &v,
                         [this](const QString& s) { events << "trade(" + s + ")"; });
        QObject::connect(&v, &QuotOptionViewBase::quoteSelectSymbolSignal, &v,
                         [this](const QString& s) { events << "quote(" + s + ")"; });
    }
};

// The code has to equal the view's monthCode(), or the view drops the chain; HSIZ6 is the first
// month of ShownView. Row i has strike 20000 + i * 200, so row 2 is 20400.
QMap<int, OptionQuotRow> chain(int rows, int priceIndex, const QString& code = QStringLiteral("HSIZ6"))
{
    QMap<int, OptionQuotRow> map;
    for (int i = 0; i < rows; ++i) {
        OptionQuotRow row;
        row.gearIndex = priceIndex;
        row.underlying = code;
        const QString strike = QString::number(20000 + i * 200);
        row.callSymbol = "HSI" + strike + "L6";
        row.putSymbol = "HSI" + strike + "X6";
        row.strike.strikeText = strike;
        row.call.lastPrice = "120";
        row.put.lastPrice = "95";
        map.insert(i, row);
    }
    return map;
}

// A shown view with series HSI and months December 2026 and January 2027.
struct ShownView
{
    QuotOptionView view;
    ShownView()
    {
        view.resize(1100, 520);
        view.show();
        // A constructor can't hold ASSERT macros, since they return, so a view not exposed only
        // records a failure here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Series first: the month code is built from the chosen series and month, and a series
        // change empties the month list.
        view.setSeriesList({"HSI", "HHI"});
        view.setMonthList({"2026/12", "2027/01"});
    }
};

// In viewport coordinates, which is why the tests send their clicks and events to viewport(). Only
// a visible cell can be hit, so the row has to be scrolled into view.
QPoint centreOf(CCommonTableView* table, int row, int column)
{
    return table->visualRect(table->model()->index(row, column)).center();
}

} // namespace

TEST(QuotOptionView, SavedSeriesAndStrikesTakeEffectWhenTheListsArrive)
{
    struct Case
    {
        QJsonObject saved;
        QString series, strikesText;
        int strikeCount;
    };
    // Row by row: both values known; 15, a count that is not offered, so All, reported as 0; a
    // series that is not in the list; and no strike count, which gives All as well.
    const Case cases[] = {
        {{{"series", "HHI"}, {"strikes", 10}}, "HHI", "10", 10},
        {{{"series", "HHI"}, {"strikes", 15}}, "HHI", "All", 0},
        {{{"series", "XYZ"}, {"strikes", 20}}, "HSI", "20", 20}, // unknown: the first entry
        {{{"series", "HHI"}}, "HHI", "All", 0},
    };
    for (const Case& c : cases) {
        QuotOptionView view;
        // Comes before the lists: the values have to be kept until there are entries to match.
        view.setViewParam(c.saved);
        Recorder rec(view);
        view.setSeriesList({"HSI", "", "HHI"});
        EXPECT_EQ(view.seriesBox()->count(), 2); // empty entries skipped
        EXPECT_EQ(view.currentSeries(), c.series) << c.saved.value("series").toString().toStdString();
        EXPECT_EQ(view.strikesBox()->currentText(), c.strikesText);
        view.setMonthList({"2026/12"});
        EXPECT_EQ(view.strikeCount(), c.strikeCount);
        // Z is December and 6 the last digit of 2026.
        const QString code = c.series + "Z6";
        EXPECT_EQ(rec.events.mid(0, 1), QStringList{"series(" + c.series + ")"});
        // The event at index 1 is left unchecked; after it the month's code is reported as the
        // quote symbol, and then the chain's data is asked for.
        EXPECT_EQ(rec.events.mid(2), (QStringList{"quote(" + code + ")",
                                                  QStringLiteral("data(%1,%2)").arg(code).arg(c.strikeCount)}));
        QJsonObject out;
        view.getViewParam(out);
        EXPECT_EQ(out.value("series").toString(), c.series);
        // The default of -1 tells a missing key from 0, which means All.
        EXPECT_EQ(out.value("strikes").toInt(-1), c.strikeCount);
    }
    QuotOptionView view;
    view.setSeriesList({"HSI"});
    view.setSeriesList({"MHI"}); // taken once
    EXPECT_EQ(view.seriesBox()->count(), 1);
}

TEST(QuotOptionView, ChoicesClearTheTablesAndReportWhatToAskFor)
{
    ShownView s;
    QuotOptionView& view = s.view;
    view.updateOptionQuote(chain(6, 2));
    ASSERT_EQ(view.callModel()->rowCount(), 6);
    Recorder rec(view);

    view.strikesBox()->setCurrentIndex(1);
    EXPECT_EQ(rec.events, QStringList{"data(HSIZ6,10)"});
    EXPECT_EQ(view.strikeModel()->rowCount(), 0);

    rec.events.clear();
    // The tables were emptied by the strike choice, so they are filled again to see the month
    // choice empty them.
    view.updateOptionQuote(chain(6, 2));
    view.monthBox()->setCurrentIndex(1);
    EXPECT_EQ(rec.events, QStringList{"data(HSIF7,10)"});
    EXPECT_EQ(view.putModel()->rowCount(), 0);

    // A series change clears everything, the month list included.
    rec.events.clear();
    // The chain carries the new month; with HSIZ6 it would be dropped and the empty table below
    // would prove nothing.
    view.updateOptionQuote(chain(6, 2, "HSIF7"));
    view.seriesBox()->setCurrentIndex(1);
    EXPECT_EQ(view.monthBox()->count(), 0);
    EXPECT_EQ(view.callModel()->rowCount(), 0);
    EXPECT_EQ(rec.events.last(), QStringLiteral("series(HHI)"));
    // New months have to be set for the new series; G is February, so HHI and 2027/02 give HHIG7.
    view.setMonthList({"2027/02"});
    EXPECT_EQ(view.monthCode(), QStringLiteral("HHIG7"));

    // A month text that is no month gives no code.
    view.setMonthList({"soon"});
    EXPECT_TRUE(view.monthCode().isEmpty());
}

TEST(QuotOptionView, LateAnswersAreDropped)
{
    ShownView s;
    QuotOptionView& view = s.view;
    view.strikesBox()->setCurrentIndex(0); // 6 strikes
    struct Case
    {
        const char* what;
        QMap<int, OptionQuotRow> answer;
        int rowsAfter;
    };
    // The accepted answer comes last: the tables are still empty for the four before it, so 0 rows
    // means dropped. The wrong codes come with six rows, so that the size can't be the reason.
    const Case cases[] = {
        {"empty", {}, 0},
        {"larger window", chain(10, 4), 0},
        {"other series", chain(6, 2, "HHIZ6"), 0},
        {"other month", chain(6, 2, "HSIF7"), 0},
        {"current", chain(6, 2), 6},
    };
    for (const Case& c : cases) {
        view.updateOptionQuote(c.answer);
        EXPECT_EQ(view.strikeModel()->rowCount(), c.rowsAfter) << c.what;
    }
    view.strikesBox()->setCurrentIndex(3); // All: any size
    view.updateOptionQuote(chain(40, 20));
    EXPECT_EQ(view.callModel()->rowCount(), 40);
}

TEST(QuotOptionView, AutoCentreStopsWhenTheUserTakesOverAndResumesOnMonthChange)
{
    ShownView s;
    QuotOptionView& view = s.view;
    view.strikesBox()->setCurrentIndex(3);
    QScrollBar* bar = view.sharedScrollBar();
    // Takes the first and last visible rows and wants the row in the middle, give or take one:
    // with rows 20 to 40 visible the middle is 30. A top above 0 rules out a table that was not
    // scrolled at all.
    const auto centredOn = [&](int row) {
        const int top = view.strikeTable()->rowAt(0);
        const int bottom = view.strikeTable()->rowAt(view.strikeTable()->viewport()->height() - 1);
        return top > 0 && top < row && row < bottom && qAbs((top + bottom) / 2 - row) <= 1;
    };
    view.updateOptionQuote(chain(60, 30));
    EXPECT_TRUE(centredOn(30));
    // The calls and puts ride on the same bar.
    EXPECT_EQ(view.callTable()->verticalScrollBar()->value(), bar->value());
    EXPECT_EQ(view.putTable()->verticalScrollBar()->value(), bar->value());

    using TakeOver = std::function<void()>;
    // Three ways of taking over. The cells are worked out when the lambda runs, as the rows under
    // a point change with the scrolling.
    const std::pair<const char*, TakeOver> takeOvers[] = {
        {"wheel",
         [&] {
             const QPoint at = centreOf(view.putTable(), view.putTable()->rowAt(5), 0);
             QWheelEvent wheel(at, view.putTable()->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(view.putTable()->viewport(), &wheel);
         }},
        {"bar press", [&] { QTest::mousePress(bar, Qt::LeftButton, {}, {bar->width() / 2, 3}); QTest::mouseRelease(bar, Qt::LeftButton, {}, {bar->width() / 2, 3}); }},
        {"click", [&] { QTest::mouseClick(view.callTable()->viewport(), Qt::LeftButton, {}, centreOf(view.callTable(), view.callTable()->rowAt(3), 0)); }},
    };
    for (const auto& [what, takeOver] : takeOvers) {
        // Another month switches the auto-centre on again after the case before.
        view.monthBox()->setCurrentIndex(view.monthBox()->currentIndex() == 0 ? 1 : 0);
        const QString code = view.monthCode();
        view.updateOptionQuote(chain(60, 30, code));
        ASSERT_TRUE(view.autoCentre()) << what;
        // Moves away from the centre, so that a new centring would show in the bar's value.
        bar->setValue(0);
        takeOver();
        EXPECT_FALSE(view.autoCentre()) << what;
        // Read after the action, because the wheel itself moves the bar.
        const int kept = bar->value();
        // The price row goes from 30 to 45; a view still centring would follow it.
        view.updateOptionQuote(chain(60, 45, code));
        EXPECT_EQ(bar->value(), kept) << what;
    }
    view.monthBox()->setCurrentIndex(view.monthBox()->currentIndex() == 0 ? 1 : 0);
    EXPECT_TRUE(view.autoCentre());
    view.updateOptionQuote(chain(60, 45, view.monthCode()));
    EXPECT_TRUE(centredOn(45));
}

TEST(QuotOptionView, SidesMirrorColumnsAroundTheStrikes)
{
    ShownView s;
    QuotOptionView& view = s.view;
    CCommonTableView* call = view.callTable();
    CCommonTableView* put = view.putTable();
    // The same column number means the same field on both sides; the reversed layout puts it at
    // mirrored places.
    EXPECT_EQ(call->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(call->isColumnHidden(9) && put->isColumnHidden(9)); // Rho

    // The other side follows on columnVisibleChanged, which the test sends itself after setting
    // the column.
    put->setColumnHiddenChecked(1, true);
    emit put->columnVisibleChanged();
    EXPECT_TRUE(call->isColumnHidden(1));
    call->setColumnHiddenChecked(1, false);
    emit call->columnVisibleChanged();
    EXPECT_FALSE(put->isColumnHidden(1));

    call->setColumnWidth(3, 131);
    EXPECT_EQ(put->columnWidth(3), 131);
    // moveSection() takes visual places: field 2 goes from place 2 to 6, and the move back is made
    // on the puts to test the other direction.
    call->horizontalHeader()->moveSection(2, 6);
    EXPECT_EQ(put->horizontalHeader()->visualIndex(2), 6);
    put->horizontalHeader()->moveSection(6, 2);
    EXPECT_EQ(call->horizontalHeader()->visualIndex(2), 2);
}

TEST(QuotOptionView, SelectionLabelFollowsTheSideAndSurvivesRetranslate)
{
    ShownView s;
    QuotOptionView& view = s.view;
    view.strikesBox()->setCurrentIndex(3);
    view.updateOptionQuote(chain(8, 3));
    Recorder rec(view);

    QTest::mouseClick(view.putTable()->viewport(), Qt::LeftButton, {}, centreOf(view.putTable(), 2, 0));
    EXPECT_EQ(view.symbolLabel()->text(), QStringLiteral("HSI20400X6  2026/12  20400  put"));
    EXPECT_EQ(view.selectedSide(), 1);
    EXPECT_TRUE(view.strikeTable()->selectionModel()->isRowSelected(2, {}));
    // A single click only reports the option for quoting; trading takes the double click.
    EXPECT_EQ(rec.events, QStringList{"quote(HSI20400X6)"});

    // The strike keeps the put side.
    QTest::mouseClick(view.strikeTable()->viewport(), Qt::LeftButton, {}, centreOf(view.strikeTable(), 5, 0));
    EXPECT_EQ(view.selectedSide(), 1);
    EXPECT_TRUE(view.putTable()->selectionModel()->isRowSelected(5, {}));
    EXPECT_FALSE(view.callTable()->selectionModel()->hasSelection());

    // A double click: the first click reports the quote, the second trades.
    QTest::mouseClick(view.callTable()->viewport(), Qt::LeftButton, {}, centreOf(view.callTable(), 1, 0));
    QTest::mouseDClick(view.callTable()->viewport(), Qt::LeftButton, {}, centreOf(view.callTable(), 1, 0));
    EXPECT_EQ(rec.events.last(), QStringLiteral("trade(HSI20200L6)"));
    EXPECT_EQ(view.selectedSide(), 0);
    EXPECT_FALSE(view.putTable()->selectionModel()->hasSelection());

    view.retranslate();
    // The label is split at the spaces into symbol, month, strike and side, and the four are put
    // together again with single spaces, so the double spaces are gone.
    EXPECT_EQ(view.symbolLabel()->text(), QStringLiteral("HSI20200L6 2026/12 20200 call"));
    EXPECT_EQ(view.callModel()->headerData(14, Qt::Horizontal).toString(), QStringLiteral("Open Interest"));
    // Any other number of parts: left empty.
    view.symbolLabel()->setText("one two");
    view.retranslate();
    EXPECT_TRUE(view.symbolLabel()->text().isEmpty());
}

TEST(QuotOptionView, UnderlyingRowAndExposureSummary)
{
    const int before = UiData::instance()->getThemesType();
    ShownView s;
    QuotOptionView& view = s.view;
    // The i-th item is named HSI2iL6, so item 2 of a list is HSI22L6.
    const auto quote = [](const QString& summary, int items) {
        OptionBaseQuotItem q;
        q.symbol = "HSIZ6";
        q.lastPrice = "24150";
        q.lastColor = QColor(Qt::red);
        q.exposure = summary;
        for (int i = 0; i < items; ++i)
            q.exposureList << OptionExposureItem{"k", QStringLiteral("HSI2%1L6").arg(i), "2", "0.5", "50", "HSImain",
                                                 "50"};
        return q;
    };
    struct Case
    {
        int theme;
        QString summary;
        int items;
        QString label, on;
        bool shown;
    };
    // The first three words of the summary go in the first colour, the fourth in the second:
    // 12.345 in the first two cases, nothing when the text has three words or two. Markup in the
    // text is escaped. The summary -- gives no text and hides the second label.
    const Case cases[] = {
        {BaseConfig::Themes_Dark, "HSI/MHI portfolio delta: 12.345", 1,
         "<font color = #62699D>HSI/MHI portfolio delta: </font><font color = #FFFFFF>12.345</font>",
         "( exposure on HSImain )", true},
        {BaseConfig::Themes_White, "HSI/MHI portfolio delta: 12.345", 1,
         "<font color = #546484>HSI/MHI portfolio delta: </font><font color = #121C32>12.345</font>",
         "( exposure on HSImain )", true},
        {BaseConfig::Themes_Dark, "HSI/MHI delta: 1.5", 1,
         "<font color = #62699D>HSI/MHI delta: 1.5 </font><font color = #FFFFFF></font>", "( exposure on HSImain )",
         true},
        {BaseConfig::Themes_Dark, "<b>HSI</b> 7", 0, "<font color = #62699D>&lt;b&gt;HSI&lt;/b&gt; 7 </font><font color = #FFFFFF></font>", "", true},
        {BaseConfig::Themes_Dark, "--", 0, "", "", false},
    };
    for (const Case& c : cases) {
        UiData::instance()->setThemes(c.theme);
        // Cleared so that the texts of the case before can't pass for this one's.
        view.exposureLabel()->clear();
        view.exposureOnLabel()->clear();
        view.updateBaseQuote(quote(c.summary, c.items));
        EXPECT_EQ(view.exposureLabel()->text(), c.label) << c.summary.toStdString();
        EXPECT_EQ(view.exposureOnLabel()->text(), c.on);
        EXPECT_EQ(view.exposureOnLabel()->isVisible(), c.shown);
    }
    UiData::instance()->setThemes(before);
    EXPECT_EQ(view.underlyingModel()->item(0, 1)->text(), QStringLiteral("24150"));
    EXPECT_EQ(view.underlyingModel()->item(0, 1)->foreground().color(), QColor(Qt::red));

    // Three items into the empty table: three empty rows, filled next time.
    CCommonTableItemModel* exposure = view.exposureModel();
    // Starts from no rows, whatever the cases above left, to show that new rows are made empty by
    // one update and filled by the next.
    exposure->setRowCount(0);
    view.updateBaseQuote(quote("a b: 3", 3));
    ASSERT_EQ(exposure->rowCount(), 3);
    EXPECT_TRUE(exposure->item(2, 0)->text().isEmpty());
    view.updateBaseQuote(quote("a b: 3", 3));
    EXPECT_EQ(exposure->item(2, 0)->text(), QStringLiteral("HSI22L6"));
    view.updateBaseQuote(quote("a b: 3", 1));
    EXPECT_EQ(exposure->rowCount(), 1);

    // The underlying's month code goes to the quote page on a double click.
    Recorder rec(view);
    emit view.underlyingTable()->doubleClicked(view.underlyingModel()->index(0, 3));
    EXPECT_EQ(rec.events, QStringList{"trade(HSIZ6)"});

    // A series change empties the row and the exposure rows.
    view.seriesBox()->setCurrentIndex(1);
    EXPECT_EQ(exposure->rowCount(), 0);
    // The row itself stays, so its items can still be read; only the texts go.
    EXPECT_TRUE(view.underlyingModel()->item(0, 0)->text().isEmpty());
}

TEST(QuotOptionView, VisibleRowRangeFollowsTheStrikeTable)
{
    ShownView s;
    QuotOptionView& view = s.view;
    view.strikesBox()->setCurrentIndex(3);
    // Price row 0 keeps the centring at the top of the table.
    view.updateOptionQuote(chain(80, 0));
    // Start values no answer can have, so an output left unset is noticed.
    int first = -1, count = -1;
    view.getVisibleRowRange(first, count);
    const int rowHeight = view.strikeTable()->verticalHeader()->defaultSectionSize();
    EXPECT_EQ(first, 0);
    // The extra row covers the one cut off at the edge: a height of 400 with rows of 30 gives 13 +
    // 1.
    EXPECT_EQ(count, view.strikeTable()->height() / rowHeight + 1);
    view.sharedScrollBar()->setValue(view.sharedScrollBar()->maximum());
    view.getVisibleRowRange(first, count);
    EXPECT_GT(first, 0);
    EXPECT_EQ(first, view.strikeTable()->rowAt(0));
}

TEST(QuotOptionView, QuoteRequestWithoutASelectionIsAnError)
{
    ShownView s;
    // In place before the click, since the error box opens during it.
    testui::BoxAnswerer boxes;
    QTest::mouseClick(s.view.quoteButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{"Please select option symbol!"});
}

TEST(QuotOptionView, RegisteredCreatorServesTheHook)
{
    QuotOptionView::registerCreator();
    QWidget parent;
    // The widget passed in owns the view, so it is deleted with that parent and not by the test.
    QuotOptionViewBase* view = quotOptionViewCreator()(&parent);
    EXPECT_NE(qobject_cast<QuotOptionView*>(view), nullptr);
    EXPECT_EQ(view->parent(), &parent);
    view->hideRefreshButton();
    // isHidden() and not isVisible(): the view is never shown, so isVisible() would be false for a
    // button that was not hidden as well.
    EXPECT_TRUE(static_cast<QuotOptionView*>(view)->refreshButton()->isHidden());
    // The hook is shared by the process; left set, it would serve later tests too.
    setQuotOptionViewCreator({});
    EXPECT_FALSE(quotOptionViewCreator());
}

TEST(QuotOptionView, ShippedLayoutsLetTheColumnChoicesBeSavedAndRestored)
{
    // The shipped configuration, as the order grid tests of this program use it.
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
    // Widths are kept per font type: a valid one first, the old one after.
    const int font = CLoginDataManager::instance()->getViewParam(5);
    CLoginDataManager::instance()->setViewParam(5, 1);
    // Puts the font type back when the test ends, after the configuration version below is
    // cleared, since locals go in reverse order.
    struct FontBack
    {
        int font;
        ~FontBack() { CLoginDataManager::instance()->setViewParam(5, font); }
    } back{font};
    // Layouts of the current configuration version.
    struct VersionScope
    {
        VersionScope() { CLoginDataManager::instance()->initConfig({{"version", "1.2.3.01"}}); }
        ~VersionScope() { CLoginDataManager::instance()->initConfig({}); }
    } version;
    QJsonObject saved;
    {
        QuotOptionView view;
        view.getViewParam(saved);
        EXPECT_TRUE(saved.value("QuotOptionView").toObject().isEmpty()); // nothing changed yet
        view.putTable()->setColumnHiddenChecked(1, true);
        emit view.putTable()->columnVisibleChanged();
        // One change on each side: the hidden column on the puts, the width on the calls. Both
        // land in the one saved layout, as the sides mirror each other.
        view.callTable()->setColumnWidth(6, 150);
        view.getViewParam(saved);
    }
    const QJsonObject call = saved.value("QuotOptionView").toObject();
    EXPECT_TRUE(call.value("delta").toObject().value("isHide").toBool());
    EXPECT_FALSE(call.value("gamma").toObject().isEmpty());
    EXPECT_FALSE(saved.contains("UnderlyerView")); // unchanged: nothing saved

    QuotOptionView view;
    view.setViewParam(saved);
    // Column 1 is delta, and one saved layout has to set up both sides.
    for (CCommonTableView* t : {view.callTable(), view.putTable()}) {
        EXPECT_TRUE(t->isColumnHidden(1));
        EXPECT_TRUE(t->isColumnHidden(9)); // Rho, hidden by the shipped layout
        EXPECT_EQ(t->columnWidth(6), 150);
    }
}

TEST(QuotOptionView, WatchListMenuActsOnTheOptionUnderTheCursor)
{
    // The test keeps its pointer to queue answers and to read what was asked.
    auto runner = std::make_shared<testui::FakeDialogRunner>();
    UiMsgNotifyManage::instance()->setDialogRunner(runner);
    // The call of strike 20200 is watched (default group and "Options").
    watchtest::loadGroups(0, {});
    CLoginDataManager::instance()->loadWatchGroups(
        watchtest::groupsJson({"HSI20200L6"}, {{"Options", {"HSI20200L6"}}}));
    // Declared before the view, so the runner and the groups are put back only after the view is
    // gone.
    struct Restore
    {
        ~Restore()
        {
            UiMsgNotifyManage::instance()->setDialogRunner(nullptr);
            watchtest::loadGroups(0, {});
        }
    } restore;
    for (const char* symbol : {"HSI20200L6", "HSI20400X6"}) {
        market_quote::SecurityInfo known;
        known.symbol = QString::fromLatin1(symbol);
        known.exchange = "HKFE";
        known.eng_name = known.symbol;
        known.maturity_date = QDate(2026, 12, 30);
        SecurityBaseInfoManage::instance()->updateSecurityInfo(known);
    }

    ShownView shown;
    QuotOptionView& view = shown.view;
    QMap<int, OptionQuotRow> rows = chain(5, 2, view.monthCode());
    rows[3].callSymbol.clear(); // no call listed at that strike
    view.updateOptionQuote(rows);
    QApplication::processEvents();

    QList<QPair<QString, QList<int>>> added;
    QList<QPair<int, QString>> removed;
    // Declared after the two lists, so it is destroyed before them and ends the connections; no
    // late signal can write to a dead list.
    QObject guard;
    QObject::connect(CLoginDataManager::instance(), &CLoginDataManager::addCustomizeSymbolSignals, &guard,
                     [&](WatchSymbolInfo i, QList<int> g) { added.append({i.symbol, g}); });
    QObject::connect(CLoginDataManager::instance(),
                     qOverload<int, QString>(&CLoginDataManager::removeCustomizeSymbolSignals), &guard,
                     [&](int g, QString s) { removed.append({g, s}); });

    // A right click on a table's viewport at a row or below the rows: whether
    // the view took it, and the menu it opened.
    auto rightClick = [&](CCommonTableView* table, const QPoint& at) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
        // sendEvent() handles the event before it returns, so an opened menu can be looked for
        // right away.
        const bool taken = QApplication::sendEvent(table->viewport(), &e);
        QPointer<COptionalOperMenu> menu = view.findChild<COptionalOperMenu*>();
        return std::make_pair(taken, menu);
    };
    auto closeMenu = [](QPointer<COptionalOperMenu> menu) {
        if (menu)
            menu->close();
        // The closed menu has to be really gone, or findChild() in the next case would find it
        // instead of a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    struct Case
    {
        const char* what;
        CCommonTableView* table;
        int row;              // -1: below the last row
        const char* symbol;   // the option the menu is for; null: no menu
        bool watched;
    } cases[] = {
        {"put, row 2", view.putTable(), 2, "HSI20400X6", false},
        {"call, row 1", view.callTable(), 1, "HSI20200L6", true},
        {"call, empty row", view.callTable(), 3, nullptr, false},
        {"call, below the rows", view.callTable(), -1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Column 1 of the row, or a point 3 pixels above the lower edge, which five rows do not
        // reach.
        const QPoint at = c.row >= 0 ? centreOf(c.table, c.row, 1)
                                     : QPoint(5, c.table->viewport()->height() - 3);
        auto [taken, menu] = rightClick(c.table, at);
        // The call and put tables take the event even where no menu opens.
        EXPECT_TRUE(taken);
        if (!c.symbol) {
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        // A watched option lists its groups to delete from; others offer no deletion.
        EXPECT_EQ(menu->actions().contains(menu->deleteSubMenu()->menuAction()), c.watched);
        added.clear();
        emit menu->addOptionalSignal();
        emit menu->addOptionGroupSignal(1);
        // Without a group the list is empty; with one it holds that group.
        EXPECT_EQ(added, (QList<QPair<QString, QList<int>>>{{c.symbol, {}}, {c.symbol, {1}}}));
        closeMenu(menu);
    }

    // Deleting asks first, with the default group's warning; a refusal keeps it.
    QPointer<COptionalOperMenu> menu = rightClick(view.callTable(), centreOf(view.callTable(), 1, 1)).second;
    ASSERT_NE(menu, nullptr);
    // The answers are used in order: the first refuses the deletion from group 1, OKBtn confirms
    // the one from group 0.
    runner->queue({QString()});
    runner->queue({QStringLiteral("OKBtn")});
    emit menu->deleteOptionFGroupSignal(1);
    emit menu->deleteOptionFGroupSignal(0);
    ASSERT_EQ(runner->seen().size(), 2);
    EXPECT_TRUE(runner->seen().at(1).content.startsWith("The current group is the default group."));
    // Both deletions were asked about, but only the confirmed one was sent.
    EXPECT_EQ(removed, (QList<QPair<int, QString>>{{0, "HSI20200L6"}}));
    closeMenu(menu);

    // The strike column has no menu: the event goes on to the table.
    EXPECT_EQ(rightClick(view.strikeTable(), centreOf(view.strikeTable(), 1, 0)).second, nullptr);
}
