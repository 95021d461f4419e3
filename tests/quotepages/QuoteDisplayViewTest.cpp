// The futures quote list against a scripted quote-list model on channel 1:
// the windows it asks for, the header's sort sequences, clicks, the watch
// menu and its timers.
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "CommonTableView.h"
#include "FakeDialogRunner.h"
#include "LoginDataManager.h"
#include "OrderMenus.h"
#include "QuoteDisplayModle.h"
#include "QuoteDisplayView.h"
#include "QuotePagesTestSupport.h"
#include "SecurityBaseInfoManage.h"
#include "TestSupport.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"

using namespace pagestest;
using testsupport::waitUntil;

namespace {

// Members are built top down and destroyed bottom up: the recorder is in place before the view can
// send its first request, and the view goes before the manager whose address it holds.
struct ListRig
{
    ScriptedModel model;
    UiMarketDataManage manager;
    CQuoteDisplayView view{0, nullptr, &manager};

    // Rows 0..count-1 delivered through the bridge; waits for them.
    void fill(int count, int delivered = -1)
    {
        // A negative `delivered` means all rows. fill(100, 30) announces 100 rows but carries data
        // for rows 0 to 29 only, so the rest exist without content.
        model.answerRows(0, count, futuresRows(0, delivered < 0 ? count : delivered));
        waitUntil([&] { return view.model()->rowCount() == count; });
        // The count and the rows travel as two messages, so the row count can be right while no
        // row is cached yet. With nothing delivered this wait would never be met, hence the
        // exception for 0.
        waitUntil([&] { return view.model()->cachedRowCount() > 0 || delivered == 0; });
    }
    QList<std::shared_ptr<const ST_IMsg_QuotList_Update>> ranges() const
    {
        // Window and sort requests share one struct and are told apart by message type. Here
        // intValue1 and intValue2 hold the begin and end row.
        return model.of<ST_IMsg_QuotList_Update>(IMsg_QuotList_DisplayRange);
    }
    QList<std::shared_ptr<const ST_IMsg_QuotList_Update>> sorts() const
    {
        // In a sort request intValue2 is the column and intValue3 the order, unlike the window
        // requests above.
        return model.of<ST_IMsg_QuotList_Update>(IMsg_QuotList_Sort);
    }
    void clickHeader(int column)
    {
        QHeaderView* header = view.table()->horizontalHeader();
        // Five pixels inside the section's left edge, because a press right on the border can grab
        // the resize handle instead. The position already allows for horizontal scrolling.
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    void select(int row)
    {
        view.table()->selectRow(row);
    }
    void rightClickOn(int row)
    {
        // The event goes to the table itself, with the cell's centre in viewport coordinates and
        // the same point mapped to the screen. sendEvent is synchronous, so a menu opened by it
        // can be looked up as soon as this returns.
        CCommonTableView* t = view.table();
        const QRect cell = t->visualRect(t->model()->index(row, 1));
        const QPoint inView = t->viewport()->mapTo(&view, cell.center());
        QContextMenuEvent e(QContextMenuEvent::Mouse, cell.center(), view.mapToGlobal(inView));
        QApplication::sendEvent(t, &e);
    }
};

} // namespace

TEST(QuoteDisplayView, FormAndRegistration)
{
    ListRig rig;
    EXPECT_EQ(rig.view.model()->columnCount(), 21);
    EXPECT_EQ(rig.view.model()->headerData(18, Qt::Horizontal, Qt::DisplayRole).toString(), "Expiration Date");
    EXPECT_EQ(rig.view.table()->tableKey(), "FutureQuot");
    EXPECT_EQ(rig.view.table()->verticalHeader()->defaultSectionSize(), 27);
    EXPECT_EQ(rig.view.table()->horizontalHeader()->defaultSectionSize(), 94);
    EXPECT_EQ(rig.view.sortColumn(), 18);
    EXPECT_EQ(rig.view.refreshTimer().interval(), 250);
    EXPECT_EQ(rig.view.sortTimer().interval(), 2000);
    EXPECT_FALSE(rig.view.refreshTimer().isActive());

    // Rows for list 0 reach this view; a second view of the same number that
    // goes first leaves this one registered.
    {
        CQuoteDisplayView older(1, nullptr, &rig.manager);
    }
    rig.fill(3);
    EXPECT_EQ(rig.view.getCellText(2, 1), "HSI2");
    {
        // The view registered last for a number receives its rows: the count of 4 arrives at the
        // newer one while the rig's view keeps its 3.
        CQuoteDisplayView newer(0, nullptr, &rig.manager);
        rig.model.answerRows(0, 4, futuresRows(3, 4));
        EXPECT_TRUE(waitUntil([&] { return newer.model()->rowCount() == 4; }));
        EXPECT_EQ(rig.view.model()->rowCount(), 3);
    }
    // After the newer one is gone nothing reaches either: no crash, no rows.
    rig.model.answerRows(0, 5, futuresRows(4, 5));
    // The answer waits on a zero timer, so the event loop has to turn before the check. Without
    // that the count would still be 3 simply because nothing had been sent.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.view.model()->rowCount(), 3);
}

TEST(QuoteDisplayView, AsksForTheVisibleWindowAndTheWheelWindow)
{
    ListRig rig;
    rig.view.resize(900, 400);
    rig.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.view));
    rig.fill(100, 30);
    QScrollBar* bar = rig.view.table()->verticalScrollBar();
    // The window runs from one row above the scroll value, but not below 0, to value + page + 1.
    // Value 10 with page 20 gives 9 to 31; value 1 with page 5 gives 0 to 7.
    const struct
    {
        int value;
        int page;
        int begin;
        int end;
    } cases[] = {{0, 20, 0, 21}, {10, 20, 9, 31}, {1, 5, 0, 7}};
    // The row after the page is the partly visible last one: asked for
    // also once scrolled, beside the row above.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Range and page step are set by hand so the expected window does not depend on row
        // heights or the window size. The range comes first, since setValue clamps to it.
        bar->setRange(0, 100);
        bar->setPageStep(c.page);
        bar->setValue(c.value);
        // Cleared after the scroll bar moved, so requests caused by the scrolling do not count. No
        // event loop runs before the check, so the refresh timer cannot add a second one.
        rig.model.requests.clear();
        rig.view.onUpdataQuote();
        ASSERT_EQ(rig.ranges().size(), 1);
        EXPECT_EQ(rig.ranges().at(0)->intValue1, c.begin);
        EXPECT_EQ(rig.ranges().at(0)->intValue2, c.end);
        EXPECT_EQ(rig.ranges().at(0)->intValue3, 0);

        // A wheel turn the table did not use asks the same window at once.
        rig.model.requests.clear();
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Called through QObject, where eventFilter is public. The table never sees this wheel
        // event, so the scroll bar stays at the case's value and the same window is expected; true
        // means the event was consumed.
        EXPECT_TRUE(static_cast<QObject*>(&rig.view)->eventFilter(rig.view.table(), &wheel));
        ASSERT_EQ(rig.ranges().size(), 1);
        EXPECT_EQ(rig.ranges().at(0)->intValue1, c.begin);
        EXPECT_EQ(rig.ranges().at(0)->intValue2, c.end);
    }
}

TEST(QuoteDisplayView, HeaderClickSequences)
{
    // Order 2 is sent on the first click, 1 (ascending) on a second click on the same column, and
    // 0 on the third counted click, whichever column it hits. So 3, 14, 11 sends 2 for price, 2
    // again for volume as a new column, then 0 for open. Columns 0 and 2 send nothing and do not
    // advance the count.
    const struct
    {
        const char* name;
        QList<int> clicks;
        QList<QList<int>> sent; // column, order
        bool indicatorShown;
    } cases[] = {
        {"price three times", {3, 3, 3}, {{3, 2}, {3, 1}, {3, 0}}, false},
        {"price, volume, open", {3, 14, 11}, {{3, 2}, {14, 2}, {11, 0}}, false},
        {"seq and name do not count", {0, 2, 3, 3, 0, 2, 12}, {{3, 2}, {3, 1}, {12, 0}}, false},
        {"a fourth click starts over", {3, 3, 3, 12}, {{3, 2}, {3, 1}, {3, 0}, {12, 2}}, true},
        // The header moves its indicator to Seq; the price's second click
        // still sorts ascending.
        {"seq between two price clicks", {3, 0, 3}, {{3, 2}, {3, 1}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, because the click count lives on in the view and would carry
        // over into the next sequence.
        ListRig rig;
        rig.view.resize(1200, 300);
        rig.view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.view));
        rig.view.stopRefresh();
        rig.model.requests.clear();
        for (int column : c.clicks)
            rig.clickHeader(column);
        QList<QList<int>> sent;
        for (const auto& s : rig.sorts())
            sent.append({s->intValue2, s->intValue3});
        EXPECT_EQ(sent, c.sent);
        QHeaderView* header = rig.view.table()->horizontalHeader();
        // A sequence that ended with order 0 leaves no sort section (-1). One still under way
        // shows the indicator on the column clicked last.
        if (c.indicatorShown) {
            EXPECT_TRUE(header->isSortIndicatorShown());
            EXPECT_EQ(header->sortIndicatorSection(), c.clicks.last());
        } else {
            EXPECT_EQ(header->sortIndicatorSection(), -1);
        }
    }
}

TEST(QuoteDisplayView, SortChoiceRepeatsEveryTwoSeconds)
{
    ListRig rig;
    rig.view.resize(1200, 300);
    rig.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.view));
    rig.clickHeader(3);
    // The click's own request is dropped here, so the next sort can only come from the timer. The
    // 3500 ms limit leaves room for one full 2000 ms interval.
    rig.model.requests.clear();
    ASSERT_TRUE(waitUntil([&] { return !rig.sorts().isEmpty(); }, 3500));
    EXPECT_EQ(rig.sorts().at(0)->intValue1, 0);
    EXPECT_EQ(rig.sorts().at(0)->intValue2, 3);
    EXPECT_EQ(rig.sorts().at(0)->intValue3, 2);
}

TEST(QuoteDisplayView, ClicksAndDoubleClicks)
{
    ListRig rig;
    QMap<int, QuoteDisplayData> rows;
    rows.insert(0, futuresRow(0, "ABCmain"));
    rows.insert(1, futuresRow(1, "ABCZ6"));
    rows.insert(2, futuresRow(2, "mainXYZ"));
    rig.model.answerRows(0, 4, rows); // row 3 not delivered
    ASSERT_TRUE(waitUntil([&] { return rig.view.model()->cachedRowCount() == 3; }));
    QSignalSpy series(&rig.view, &CQuoteDisplayView::clickedSignals);
    QSignalSpy symbols(&rig.view, &CQuoteDisplayView::clickedSymbolSignal);
    QSignalSpy layouts(&rig.view, &CQuoteDisplayView::displayTradeLaoutSignal);
    // A trailing "main" is cut, so "ABCmain" gives the series "ABC", while "ABCZ6" stays whole.
    // nullptr marks rows that must signal nothing: "mainXYZ", with no text before "main", and row
    // 3, which has no data.
    const struct
    {
        int row;
        const char* series;
    } clicks[] = {{0, "ABC"}, {1, "ABCZ6"}, {2, nullptr}, {3, nullptr}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.row);
        series.clear();
        symbols.clear();
        emit rig.view.table()->clicked(rig.view.model()->index(c.row, 4));
        if (c.series) {
            ASSERT_EQ(series.count(), 1);
            EXPECT_EQ(series.at(0).at(0).toString(), QLatin1String(c.series));
            // The second signal carries the full text of column 1, so row 0 reports "ABCmain" here
            // although its series is "ABC".
            EXPECT_EQ(symbols.at(0).at(0).toString(), rig.view.getCellText(c.row, 1));
        } else {
            EXPECT_EQ(series.count(), 0);
            EXPECT_EQ(symbols.count(), 0);
        }
    }
    emit rig.view.table()->doubleClicked(rig.view.model()->index(1, 5));
    ASSERT_EQ(layouts.count(), 1);
    EXPECT_EQ(layouts.at(0).at(0).toString(), "ABCZ6");
    // The symbol also lands at the front of the shared symbol history, which the tests start
    // empty.
    EXPECT_EQ(CLoginDataManager::instance()->getSymbolHistory().value(0), "ABCZ6");
    // A row not delivered yet: no layout request, no history entry "".
    emit rig.view.table()->doubleClicked(rig.view.model()->index(3, 5));
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_FALSE(CLoginDataManager::instance()->getSymbolHistory().contains(QString()));
}

TEST(QuoteDisplayView, WatchMenuAddsAndRemoves)
{
    auto runner = std::make_shared<testui::FakeDialogRunner>();
    UiMsgNotifyManage::instance()->setDialogRunner(runner);
    // A guard object, because a failed ASSERT leaves the test early and the fake runner would
    // otherwise stay set in the singleton for later tests.
    struct Restore
    {
        ~Restore() { UiMsgNotifyManage::instance()->setDialogRunner(nullptr); }
    } restore;

    market_quote::SecurityInfo known;
    // Only HSI1 gets a security record. The market, Chinese name and expiry date checked below
    // come from this record; the table row supplies just the symbol.
    known.symbol = "HSI1";
    known.exchange = "HKFE";
    known.eng_name = "Hang Seng";
    known.chi_name = "恒指";
    known.maturity_date = QDate(2026, 12, 30);
    SecurityBaseInfoManage::instance()->updateSecurityInfo(known);

    ListRig rig;
    rig.view.resize(900, 400);
    rig.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.view));
    rig.fill(5);
    QList<QPair<WatchSymbolInfo, QList<int>>> added;
    QList<QPair<int, QString>> removed;
    // Declared after both lists, so it is destroyed first and cuts the connections before the
    // lists they write to are gone. The sender is a singleton that outlives the test.
    QObject guard;
    QObject::connect(CLoginDataManager::instance(), &CLoginDataManager::addCustomizeSymbolSignals, &guard,
                     [&](WatchSymbolInfo i, QList<int> g) { added.append({i, g}); });
    QObject::connect(CLoginDataManager::instance(),
                     qOverload<int, QString>(&CLoginDataManager::removeCustomizeSymbolSignals), &guard,
                     [&](int g, QString s) { removed.append({g, s}); });

    // Right click on a delivered, selected row: the menu, consumed.
    rig.select(1);
    rig.rightClickOn(1);
    QPointer<COptionalOperMenu> menu = rig.view.findChild<COptionalOperMenu*>();
    ASSERT_NE(menu, nullptr);
    // Emitting the menu's signals stands for choosing its entries. Adding without a group sends an
    // empty group list; group 7 sends a list holding just 7.
    emit menu->addOptionalSignal();
    emit menu->addOptionGroupSignal(7);
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added.at(0).first.symbol, "HSI1");
    EXPECT_EQ(added.at(0).first.market, "HKFE");
    EXPECT_EQ(added.at(0).first.chiName, "恒指");
    EXPECT_EQ(added.at(0).first.expiryDate, "2026-12-30");
    EXPECT_TRUE(added.at(0).second.isEmpty());
    EXPECT_EQ(added.at(1).second, QList<int>{7});

    // Removal asks first, with the text of the group.
    runner->queue({QStringLiteral("OKBtn")});
    runner->queue({QString()});
    emit menu->deleteOptionFGroupSignal(0);
    emit menu->deleteOptionFGroupSignal(3);
    ASSERT_EQ(runner->seen().size(), 2);
    EXPECT_TRUE(runner->seen().at(0).content.startsWith("The current group is the default group."));
    EXPECT_TRUE(runner->seen().at(1).content.startsWith("The selected content will be deleted from this group."));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0), qMakePair(0, QStringLiteral("HSI1")));
    menu->close();
    // Pending deletions run now, so the lookup further down finds the newly opened menu and not
    // this closed one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An unknown security adds nothing.
    rig.select(2);
    rig.view.onAddOptionalSlot();
    EXPECT_EQ(added.size(), 2);

    // The count changes under an open menu: the selection is gone, so a
    // removal does nothing and asks nothing.
    rig.select(1);
    rig.rightClickOn(1);
    menu = rig.view.findChild<COptionalOperMenu*>();
    ASSERT_NE(menu, nullptr);
    rig.model.answerRows(0, 6, {});
    ASSERT_TRUE(waitUntil([&] { return rig.view.model()->rowCount() == 6; }));
    // (The open menu's entry calls this slot.)
    rig.view.onDeleteOptionalSlot(3);
    EXPECT_EQ(runner->seen().size(), 2);
    EXPECT_EQ(removed.size(), 1);
    // The guarded pointer turns null if the menu has already been deleted.
    if (menu)
        menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Below the last row: no menu, not consumed.
    rig.fill(1);
    // With a single row left, a point 5 pixels above the viewport's bottom lies in the empty area
    // below it.
    const QRect below(0, rig.view.table()->viewport()->height() - 5, 1, 1);
    QContextMenuEvent e(QContextMenuEvent::Mouse, below.center(),
                        rig.view.table()->viewport()->mapToGlobal(below.center()));
    EXPECT_FALSE(static_cast<QObject*>(&rig.view)->eventFilter(rig.view.table(), &e));
}

TEST(QuoteDisplayView, TimersFollowShowHideAndData)
{
    ListRig rig;
    // A hidden view starts nothing, rows or not.
    rig.fill(3);
    EXPECT_FALSE(rig.view.refreshTimer().isActive());
    EXPECT_FALSE(rig.view.sortTimer().isActive());
    rig.view.show();
    EXPECT_TRUE(rig.view.refreshTimer().isActive());
    EXPECT_TRUE(rig.view.sortTimer().isActive());
    rig.view.hide();
    EXPECT_FALSE(rig.view.refreshTimer().isActive());
    EXPECT_FALSE(rig.view.sortTimer().isActive());
    rig.view.show();
    rig.view.stopRefresh();
    EXPECT_FALSE(rig.view.refreshTimer().isActive());
    // The next rows restart them while shown.
    rig.model.answerRows(0, 3, futuresRows(0, 1));
    EXPECT_TRUE(waitUntil([&] { return rig.view.refreshTimer().isActive() && rig.view.sortTimer().isActive(); }));
    // While running, the list asks four times a second.
    rig.model.requests.clear();
    // At one request every 250 ms, 2000 ms is ample time for two.
    EXPECT_TRUE(waitUntil([&] { return rig.ranges().size() >= 2; }, 2000));
}
