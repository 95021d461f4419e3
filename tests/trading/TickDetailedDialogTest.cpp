// The history ticker: the tick grid (cell keys, query windows, growth, live
// updates stopped away from the first column, wheel, late answers, arrows)
// and the dialog around it (grid fitted to its size, hot keys, title, close).
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTableView>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "BusRequests.h"
#include "LoginDataManager.h"
#include "ProcessStateReset.h"
#include "RequestRecorder.h"
#include "SecurityBaseInfoManage.h"
#include "TestSupport.h"
#include "TickDetailedDialog.h"
#include "TickDetailsTable.h"
#include "TickerDataModel.h"
#include "TickerWidget.h"
#include "UiData.h"
#include "UiMarketDataManage.h"

using testsupport::waitUntil;

namespace {

// Tests the history ticker from the inside out: the model that places ticks in grid cells, the
// table that turns its scroll position into tick queries, and the dialog that sizes the grid and
// pages it by hot key. Ticks are generated from their keys, so the expected content of a cell
// follows from its position. A recorder catches the requests a table sends, and the tests play the
// answering side by calling updateTradeTicker. The table takes an answer only after it has asked
// for its current symbol, so it must be shown and have queried before it is fed. The arrow switch
// and the colour setting are process-wide and are reset around each test.
const bool registered = resetProcessStateAroundEachTest([] {
    SecurityBaseInfoManage::instance()->clear();
    // View parameter 11 is the colour setting the arrow test loops over; here it goes back to 1.
    CLoginDataManager::instance()->setViewParam(11, 1);
    CTickDetailsDelegate::setStyleSheetArrows(false);
});

// Ticks for the keys from and to, both included, where key 0 is the newest. Price is 100 + key,
// volume key + 1, and the side cycles through 1, 2, 3: key 4 has price 104, volume 5 and side 2.
QMap<int, Quotation::TradeTickerItem> ticks(const QString& symbol, int from, int to)
{
    QMap<int, Quotation::TradeTickerItem> map;
    for (int key = from; key <= to; ++key) {
        Quotation::TradeTickerItem t;
        t.symbol = symbol;
        t.time = QStringLiteral("10:00:%1").arg(key % 60, 2, 10, QLatin1Char('0'));
        t.price = QString::number(100 + key);
        t.volume = QString::number(key + 1);
        t.tradeSide = 1 + key % 3;
        // Set on each tick, so when only the newest cell shows a background, that is the model's
        // choice and not missing data.
        t.background4 = QColor(Qt::red);
        map.insert(key, t);
    }
    return map;
}

// The first key and the number of keys of one request, comparable so a test can check the whole
// window at once.
struct Query
{
    int start;
    int count;
    bool operator==(const Query& o) const { return start == o.start && count == o.count; }
};

// A grid over its own bridge whose requests are recorded.
struct GridRig
{
    // Declared first, so it is already recording while the manager and the view are built. The
    // view comes last because it uses the manager, which therefore outlives it.
    pagestest::RequestRecorder recorder;
    UiMarketDataManage manager;
    CTickDetailsTableView view{nullptr, &manager};

    // Lists the requests since the rig was built; nothing is cleared in between, so tests look at
    // the last entry or compare sizes.
    QList<Query> queries() const
    {
        QList<Query> out;
        for (const auto& q : recorder.of<ST_IMsg_Quotetion_QueryTradeTickerData_In>(
                 IMsg_Quotetion_QueryTradeTickerData))
            out.append({q->tickOffset, q->tickCount});
        return out;
    }
    // The stop flags in the order sent: 0 lets live updates run, 1 stops them.
    QList<int> stops() const
    {
        QList<int> out;
        for (const auto& s : recorder.of<ST_IMsg_Quotetion_SetTradeTickerStopUpdate_In>(
                 IMsg_Quotetion_SetTradeTickerStopUpdate))
            out.append(s->stopUpdate);
        return out;
    }
    // Shown with `columns` whole columns of 100 pixels in sight.
    void showColumns(int rows, int columns, int visible)
    {
        view.setGridSize(rows, columns);
        view.setCellSize(25, 100);
        view.show();
        const int frame = 2 * view.frameWidth();
        // The 10 extra pixels show a sliver of one more column without making it whole: four
        // columns need 410 plus the frame. The scroll bar's height is added so it doesn't cover a
        // row.
        view.resize(visible * 100 + frame + 10, rows * 25 + frame + view.horizontalScrollBar()->sizeHint().height());
        // Resizing reaches the scroll bar through events; its page step and maximum are read right
        // after this.
        QApplication::processEvents();
    }
};

} // namespace

TEST(TickDetailsModel, CellsCountBackFromTheNewestTickAndGrowWhenFull)
{
    CTickDetailsModel model;
    // Keys run up each column from the bottom, then go on in the next. With 20 rows the key is
    // column × 20 + 19 − row, so row 0 of column 2 is 40 + 19 = 59.
    struct Cell
    {
        int row;
        int column;
        int key;
    } cells[] = {{19, 0, 0}, {0, 0, 19}, {19, 1, 20}, {0, 2, 59}};
    model.setColumnCount(3);
    model.setTickData(59, ticks("HSIZ6", 0, 59), 0, 3);
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.key);
        const auto tick = model.index(c.row, c.column).data(Qt::UserRole).value<Quotation::TradeTickerItem>();
        EXPECT_EQ(tick.price, QString::number(100 + c.key));
        // Only the newest tick's cell takes a background.
        EXPECT_EQ(model.index(c.row, c.column).data(Qt::BackgroundRole).isValid(), c.key == 0);
    }
    // The cell offers no display text; the whole tick is handed over under the user role instead.
    EXPECT_FALSE(model.index(0, 0).data(Qt::DisplayRole).isValid());

    // 24 × 4 holds keys 0 to 95: an answer reaching key 95 adds three columns.
    struct Growth
    {
        int lastKey;
        int columns;
    } growth[] = {{94, 4}, {95, 7}};
    for (const Growth& g : growth) {
        SCOPED_TRACE(g.lastKey);
        // Clearing goes back to one column, so rows and columns are set again for each case. Key
        // 94 leaves one of the 96 cells free and the grid stays at 4 columns.
        model.clearData();
        EXPECT_EQ(model.columnCount(), 1);
        model.setRowCount(24);
        model.setColumnCount(4);
        model.setTickData(g.lastKey, ticks("HSIZ6", 0, g.lastKey), 0, 4);
        EXPECT_EQ(model.columnCount(), g.columns);
    }
}

TEST(TickDetailsTable, QueriesTheColumnsInSightAndStopsLiveUpdatesAwayFromTheFirst)
{
    GridRig rig;
    rig.view.setGridSize(0, 5);  // ignored
    rig.view.setGridSize(4, -1); // ignored
    EXPECT_EQ(rig.view.gridRows(), 0);
    rig.showColumns(10, 10, 4);
    QScrollBar* bar = rig.view.horizontalScrollBar();
    // The bar counts in columns and not in pixels, which the scroll values below rely on.
    ASSERT_EQ(bar->pageStep(), 4);
    rig.view.initSymbol(QStringLiteral("HSIZ6"));
    const int rows = rig.view.tickModel()->rowCount();
    ASSERT_EQ(rows, 10);
    // At the first column: the visible four and one more; the initial start.
    ASSERT_FALSE(rig.queries().isEmpty());
    // Five columns of 10 rows: keys 0 to 49.
    EXPECT_EQ(rig.queries().last(), (Query{0, rows * 5}));
    EXPECT_EQ(rig.stops(), QList<int>{0});
    rig.view.updateTradeTicker(0, 40, ticks("HSIZ6", 0, 40));
    // 41 ticks don't fill the 100 cells, so no columns are added and the scroll range stays as it
    // was.
    EXPECT_EQ(rig.view.tickModel()->columnCount(), 10);

    // Away from the first column the window also takes one column before the visible ones. At 3 it
    // starts at column 2, key 20, and spans 1 + 4 + 1 columns, 60 keys. The stop goes out once on
    // leaving column 0, is not repeated between 1 and 3, and is lifted on the return.
    struct Step
    {
        int value;
        Query query;
        QList<int> stops; // sent since the start
    } steps[] = {
        {1, {0, rows * 6}, {0, 1}},
        {3, {rows * 2, rows * 6}, {0, 1}},
        {0, {0, rows * 5}, {0, 1, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        bar->setValue(s.value);
        // Calls the timer's slot directly, so the test doesn't depend on when the timer fires.
        rig.view.onUpdataTickSlot();
        EXPECT_EQ(rig.queries().last(), s.query);
        EXPECT_EQ(rig.stops(), s.stops);
    }
    // Hidden: no query, the timer keeps running.
    rig.view.hide();
    const int asked = rig.queries().size();
    rig.view.onUpdataTickSlot();
    EXPECT_EQ(rig.queries().size(), asked);
}

TEST(TickDetailsTable, WheelAndPagesMoveOneColumnOrOnePage)
{
    GridRig rig;
    rig.showColumns(10, 12, 4);
    QScrollBar* bar = rig.view.horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 4);
    // Each turn starts where the one before ended. A notch down moves one column toward older
    // ticks, a delta of 0 moves nothing, and a notch up at column 0 stays there.
    struct Turn
    {
        int delta;
        int value;
    } turns[] = {{-120, 1}, {-120, 2}, {0, 2}, {120, 1}, {120, 0}, {120, 0}};
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.delta);
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, t.delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Goes to the vertical bar, which has to pass the turn on to the horizontal one.
        QApplication::sendEvent(rig.view.verticalScrollBar(), &wheel);
        // Accepted even when the bar can't move, so the turn doesn't travel on to a parent widget.
        EXPECT_TRUE(wheel.isAccepted());
        EXPECT_EQ(bar->value(), t.value);
    }
    rig.view.pageScroll(-1);
    EXPECT_EQ(bar->value(), 0);
    rig.view.pageScroll(1);
    EXPECT_EQ(bar->value(), bar->pageStep());
}

TEST(TickDetailsTable, LateAnswersAreDropped)
{
    GridRig rig;
    rig.view.setGridSize(10, 3);
    rig.view.initSymbol(QStringLiteral("HSIZ6"));  // hidden: nothing asked yet
    // The symbol is right, but the hidden table has asked for nothing, so this can't be an answer
    // to it.
    rig.view.updateTradeTicker(0, 5, ticks("HSIZ6", 0, 5));
    EXPECT_TRUE(rig.view.tickModel()->ticks().isEmpty());
    rig.showColumns(10, 3, 3);
    rig.view.onUpdataTickSlot();
    // The other symbol comes first, while the grid is still empty; in the reverse order its
    // rejection would not show.
    struct Answer
    {
        const char* symbol;
        bool taken;
    } answers[] = {{"HHIZ6", false}, {"HSIZ6", true}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.symbol);
        rig.view.updateTradeTicker(0, 5, ticks(QLatin1String(a.symbol), 0, 5));
        EXPECT_EQ(!rig.view.tickModel()->ticks().isEmpty(), a.taken);
    }
    // A new symbol: the old symbol's answers no longer count, nor its own
    // before the first query (hidden, nothing is asked).
    rig.view.hide();
    // Both answers below are refused, the first for its old symbol, the second because the new one
    // has not been asked for yet.
    rig.view.initSymbol(QStringLiteral("HHIZ6"));
    rig.view.updateTradeTicker(0, 5, ticks("HSIZ6", 0, 5));
    rig.view.updateTradeTicker(0, 5, ticks("HHIZ6", 0, 5));
    EXPECT_TRUE(rig.view.tickModel()->ticks().isEmpty());
}

// A row standing for several trades (the feed outran the terminal and the
// hand-over merged them) shows as on the ticker: its time with the mark,
// drawn whole in its cell, and the ticker's tool tip counting its trades;
// a plain row has no tip.
TEST(TickDetailsTable, AMergedRowCarriesTheTickersMarkAndToolTip)
{
    GridRig rig;
    rig.showColumns(10, 3, 3);
    rig.view.initSymbol(QStringLiteral("HSIZ6"));
    rig.view.onUpdataTickSlot();
    QMap<int, Quotation::TradeTickerItem> rows = ticks("HSIZ6", 0, 29);
    const QString plainTime = rows[0].time;
    rows[0].time += QStringLiteral(" *");
    // Counts the trades merged into the row besides its own, so 57 stands for 58 trades.
    rows[0].merged = 57;
    // Feeds the rows, lets the table settle and grabs only the newest tick's cell, row 9 of column
    // 0, so a difference can't come from another cell.
    const auto cellImage = [&](const QMap<int, Quotation::TradeTickerItem>& shown) {
        rig.view.updateTradeTicker(0, 29, shown);
        QApplication::processEvents();
        return rig.view.viewport()->grab(rig.view.visualRect(rig.view.model()->index(9, 0))).toImage();
    };
    const QImage marked = cellImage(rows);
    CTickDetailsModel* model = rig.view.tickModel();
    // The newest row (key 0, the first column's last cell), on the
    // highlight its text shows on.
    const QModelIndex mergedCell = model->index(9, 0);
    ASSERT_EQ(mergedCell.data(Qt::UserRole).value<Quotation::TradeTickerItem>().merged, 57);

    // The expected tip is taken from the ticker's own model for the same row, so the two views
    // can't drift apart unnoticed.
    CTickerDataModel ticker;
    ticker.setRowCount(1);
    ticker.setLeftRows({{0, rows[0]}});
    const QString tip = ticker.data(ticker.index(0, 0), Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("58 trades"))) << tip.toStdString();
    EXPECT_EQ(mergedCell.data(Qt::ToolTipRole).toString(), tip);
    // Keys 1, 9 and 10: the neighbour above, the top of the first column and the bottom of the
    // second.
    for (const QModelIndex& plain : {model->index(8, 0), model->index(0, 0), model->index(9, 1)})
        EXPECT_FALSE(plain.data(Qt::ToolTipRole).isValid()) << plain.row() << "," << plain.column();

    // The mark is drawn, not cut off: the cell differs from the same row
    // shown without it.
    rows[0].time = plainTime;
    rows[0].merged = 0;
    EXPECT_NE(cellImage(rows), marked);
    EXPECT_FALSE(mergedCell.data(Qt::ToolTipRole).isValid());
}

TEST(TickDetailsDelegate, ArrowImageByColourSetting)
{
    // setting is the colour setting and direction the way the arrow points: 1 down, 2 up. Setting
    // 0 swaps the colours, and an unknown setting or direction gives an empty path.
    struct Case
    {
        int setting;
        int direction;
        const char* image;
    } cases[] = {
        {1, 1, ":/Resources/Dark_icons/icon_module/arrowred_trick_down.svg"},
        {1, 2, ":/Resources/Dark_icons/icon_module/arrowgreen_trick_up.svg"},
        {0, 1, "://Resources/Dark_icons/icon_module/arrowgreen_trick.svg"},
        {0, 2, "://Resources/Dark_icons/icon_module/arrowred_trick.svg"},
        {1, 0, ""},
        {2, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTickDetailsDelegate::arrowImage(c.direction, c.setting), QLatin1String(c.image))
            << c.setting << "/" << c.direction;

    // The cached pixmap lands where the literal button sheet paints it.
    GridRig rig;
    rig.showColumns(10, 3, 3);
    rig.view.initSymbol(QStringLiteral("HSIZ6"));
    // The table is shown, so initSymbol has already sent the first query and the answer is taken.
    rig.view.updateTradeTicker(0, 29, ticks("HSIZ6", 0, 29));
    for (int setting : {0, 1}) {
        SCOPED_TRACE(setting);
        CLoginDataManager::instance()->setViewParam(11, setting);
        const QImage ours = rig.view.viewport()->grab().toImage();
        CTickDetailsDelegate::setStyleSheetArrows(true);
        const QImage literal = rig.view.viewport()->grab().toImage();
        // Switched back so the next setting again starts with the cached pixmap.
        CTickDetailsDelegate::setStyleSheetArrows(false);
        EXPECT_EQ(ours, literal);
    }
}

TEST(TickDetailedDialog, GridFitsTheSizeAndHotKeysPageOnlyWhileShown)
{
    UiMarketDataManage manager;
    // Columns are 200 wide and rows 25 high. 600 gives 3 columns and 800 gives 4; 22 rows take 550
    // of 600 and 38 take 950 of 1000, so 50 pixels of the height stay outside the rows.
    struct Size
    {
        QSize size;
        int rows;
        int columns;
    } sizes[] = {{{600, 600}, 22, 3}, {{800, 1000}, 38, 4}};
    for (const Size& s : sizes) {
        CTickDetailedDialog dialog(0, nullptr, &manager);
        dialog.resize(s.size);
        dialog.show();
        ASSERT_TRUE(waitUntil([&] { return dialog.table()->gridRows() == s.rows; }));
        EXPECT_EQ(dialog.table()->gridColumns(), s.columns);
        EXPECT_EQ(dialog.table()->horizontalHeader()->defaultSectionSize(), 200);
        EXPECT_EQ(dialog.table()->rowHeight(0), 25);
    }

    // Only mode 0 pages on the application-wide hot key signal. A direct call of onHotkeyTrigger
    // works in both modes.
    struct Mode
    {
        int mode;
        bool followsSignal;
    } modes[] = {{0, true}, {1, false}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.mode);
        CTickDetailedDialog dialog(m.mode, nullptr, &manager);
        dialog.setSymbol(QStringLiteral("HSIZ6"));
        QScrollBar* bar = dialog.table()->horizontalScrollBar();
        dialog.onHotkeyTrigger(19); // hidden: nothing
        EXPECT_EQ(bar->value(), 0);
        dialog.resize(600, 600);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.table()->onUpdataTickSlot();  // the first query of the shown grid
        // Each full answer adds three columns to the grid.
        for (int i = 0; i < 3; ++i)
            dialog.table()->updateTradeTicker(0, 400, ticks("HSIZ6", 0, 400));
        // More than two pages of range, or the second step below would stop at the end of the bar
        // and miss its expected value.
        ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 2 * bar->pageStep(); }));
        emit UiData::instance()->hotkeyTriggerSignal(BaseConfig::HotKeyFunType(19));
        EXPECT_EQ(bar->value(), m.followsSignal ? bar->pageStep() : 0);
        // The signal has moved the bar in mode 0 but not in mode 1; both go on from the same
        // place.
        bar->setValue(0);
        // 19 toward older trades, 20 toward newer ones; others nothing.
        const std::pair<uint, int> steps[] = {{19, 1}, {19, 2}, {7, 2}, {21, 2}, {20, 1}, {20, 0}, {20, 0}};
        for (const auto& [hotkey, pages] : steps) {
            dialog.onHotkeyTrigger(hotkey);
            EXPECT_EQ(bar->value(), pages * bar->pageStep()) << hotkey;
        }
        dialog.hide();
        dialog.onHotkeyTrigger(19);
        // The bar was at 0 before hiding, and 19 would have moved it one page if the hidden dialog
        // had listened.
        EXPECT_EQ(bar->value(), 0);
    }
}

TEST(TickDetailedDialog, TypedHotKeysPageOnlyWhenSwitchedOnAndEscCloses)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    // The hot-key switch and table go back as they were, also on a failure.
    struct Restore
    {
        // View parameter 4 switches typed hot keys on and off. Switch and table are saved as the
        // object is built and put back by its destructor, which also runs when an ASSERT leaves
        // the test early.
        int switched = CLoginDataManager::instance()->getViewParam(4);
        HotkeyCodeMap table = CLoginDataManager::instance()->getShotcutKey();
        ~Restore()
        {
            CLoginDataManager::instance()->setViewParam(4, switched);
            CLoginDataManager::instance()->setShotcutKey(table);
        }
    } restore;
    store->setShotcutKey({{int(Qt::Key_F7), 19}, {int(Qt::Key_F8), 20}});
    UiMarketDataManage manager;
    // On the heap because closing deletes the dialog; the QPointer tells when that has happened.
    // Mode 1 ignores the application-wide signal, so only the typed keys can move the bar.
    QPointer<CTickDetailedDialog> dialog = new CTickDetailedDialog(1, nullptr, &manager);
    dialog->setSymbol(QStringLiteral("HSIZ6"));
    dialog->resize(600, 600);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    dialog->table()->onUpdataTickSlot();
    for (int i = 0; i < 3; ++i)
        dialog->table()->updateTradeTicker(0, 400, ticks("HSIZ6", 0, 400));
    QScrollBar* bar = dialog->table()->horizontalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 2 * bar->pageStep(); }));
    // pages is the position after the key, so the cases build on each other. F7 does nothing while
    // switched off, and F9 is not in the table and leaves the bar at one page.
    struct Case
    {
        int switchedOn;
        Qt::Key key;
        int pages;
    } cases[] = {{0, Qt::Key_F7, 0}, {1, Qt::Key_F7, 1}, {1, Qt::Key_F7, 2}, {1, Qt::Key_F8, 1}, {1, Qt::Key_F9, 1}};
    for (const Case& c : cases) {
        store->setViewParam(4, c.switchedOn);
        QTest::keyClick(dialog.data(), c.key);
        EXPECT_EQ(bar->value(), c.pages * bar->pageStep()) << c.switchedOn << " " << c.key;
    }
    // Esc has to close the dialog with the hot keys switched off too.
    store->setViewParam(4, 0);
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    // Cleans up if the wait above failed; otherwise the pointer is null and nothing happens.
    delete dialog.data();
}

TEST(TickDetailedDialog, TitleAndOneCloseSignal)
{
    UiMarketDataManage manager;
    QPointer<CTickDetailedDialog> dialog = new CTickDetailedDialog(0, nullptr, &manager);
    auto* title = dialog->findChild<QLabel*>(QStringLiteral("labelTittle"));
    dialog->setSymbol(QStringLiteral("HSIZ6"));
    // Without a known security the title is the bare symbol.
    EXPECT_EQ(title->text(), "HSIZ6");
    market_quote::SecurityInfo info;
    info.symbol = QStringLiteral("HSIZ6");
    info.exchange = QStringLiteral("HKFE");
    info.eng_name = QStringLiteral("Hang Seng Index Dec");
    // The same text in each language, so the expected title doesn't depend on the one in use.
    info.chi_name = info.gb_name = info.eng_name;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    // The same symbol set again, now that the store knows its name, rebuilds the title.
    dialog->setSymbol(QStringLiteral("HSIZ6"));
    EXPECT_EQ(title->text(), "History Ticker    HSIZ6    Hang Seng Index Dec");

    QSignalSpy closed(dialog.data(), &CTickDetailedDialogBase::dialogCloseSignal);
    dialog->show();
    dialog->close();
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    // Counted after the dialog has been deleted, so a second signal sent on its destruction would
    // show as well.
    EXPECT_EQ(closed.count(), 1);
}

TEST(TickDetailedDialog, RegisteredCreatorServesTheTickerFrame)
{
    // From here on the ticker frame builds its history dialog through this creator.
    CTickDetailedDialog::registerCreator();
    {
        CTickerWidget frame;
        frame.setSymbol(QStringLiteral("HSIZ6"));
        frame.onHistoryButtonClicked();
        QPointer<CTickDetailedDialog> dialog = qobject_cast<CTickDetailedDialog*>(frame.historyDialog());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->mode(), 1);
        EXPECT_EQ(dialog->symbol(), QStringLiteral("HSIZ6"));
        EXPECT_NE(dialog->findChild<QTableView*>(QStringLiteral("tickerTableView")), nullptr);
        EXPECT_GE(dialog->minimumWidth(), 600);
        EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
        dialog->close();
        ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
        // The frame must not keep a pointer to the dialog that deleted itself on close.
        EXPECT_EQ(frame.historyDialog(), nullptr);
    }
    // The creator belongs to the process and not to the frame, so it is emptied for the tests that
    // follow.
    setTickDetailedDialogCreator({});
}
