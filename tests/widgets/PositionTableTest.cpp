// The position table: merging, order and removal of rows, the operate bars,
// double-click routes, Close/Reverse answered in question order through the
// position operations to the order centre, the context-menu cancel and the
// CSV export.
#include "CommonTableView.h"
#include "FakeDialogRunner.h"
#include "LoginDataManager.h"
#include "OrderDataCenter.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderPositionOperWidget.h"
#include "OrderRecords.h"
#include "PositionViewA.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UIOrderDataManage.h"
#include "UiMsgNotification.h"
#include "UiMsgNotifyManage.h"
#include "WidgetsTestSupport.h"
#include "ExchangeRules.h"

#include <QCheckBox>
#include <QTimeZone>
#include <QMenu>
#include <QContextMenuEvent>
#include "CheckBox.h"
#include "CommonMessageBox.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a position record for the tests. The default day long of "1" matters: a net of "0" alone
// then still leaves a day trade, so a record counts as all zero just when the caller passes "0"
// for net, day long and day short together.
UIShowStruct::STPositionInfo position(const QString& symbol, const QString& net, qint64 time,
                                      const QString& dayLong = "1", const QString& dayShort = "0",
                                      const QString& account = "C1001-A")
{
    UIShowStruct::STPositionInfo p;
    p.account = account;
    p.symbol = symbol;
    p.name = symbol + " name";
    p.netPosition = net;
    p.dayLong = dayLong;
    p.dayShort = dayShort;
    p.time = time;
    return p;
}

// Reads column 1 from the top row down, so one comparison checks both which rows exist and their
// order. The account is not part of it: the same symbol held in two accounts appears twice.
QStringList symbols(const PositionViewA& view)
{
    QStringList out;
    for (int r = 0; r < view.model()->rowCount(); ++r)
        out << view.model()->index(r, 1).data().toString();
    return out;
}

// Replaces the session of the whole process, which outlives a test, so each test logs in for
// itself. The premium part of the entitlement decides whether the operation column and its
// Close/Reverse bars exist and whether a bar's click does anything.
void login(bool premium)
{
    STLoginInfo info;
    info.result = true;
    info.clientId = "C1001";
    info.entitlement = premium ? "TRADE.HKFE,CORPRO.PREMIUM" : "TRADE.HKFE";
    CSessionInfo::instance()->setLoginInfo(info);
}

// Accepts whatever is asked by returning true, so no confirmation stops an order, and keeps each
// message as "type:text". A tip of type 14 is thus compared as "14:The working orders of ...".
struct Notifier : KyMsgNotification::IUiMsgNotification
{
    QStringList seen;
    bool notify(int type, const QString& text, const QVariant&) override
    {
        seen << QStringLiteral("%1:%2").arg(type).arg(text);
        return true;
    }
};

// An order manager over an order centre that is not started: requests are
// watched at the centre's entry; cache answers are played by the test.
struct OrderRoad
{
    // The centre comes first because members are destroyed in reverse order: the spy and the
    // manager, which both refer to it, are gone before it is.
    COrderDataCenter centre;
    CUIOrderDataManage manage;
    Notifier notifier;
    // Each add request that reaches the centre is one entry here, with the STAddOrderRequest as
    // argument 0. The count tells whether a press sent an order, and the entry tells what it sent.
    QSignalSpy adds{&centre, &COrderDataCenter::inAddOrderSignal};
    OrderRoad()
    {
        manage.init(&centre);
        COrderMsgAnalysisManage::instance()->setNotifier(&notifier);
        COrderMsgAnalysisManage::instance()->setOrderDataManage(&manage);
    }
    // The analysis manager is a singleton that was handed pointers to members of this object. This
    // body runs before the members are destroyed, so the pointers are cleared while they still
    // point to live objects. Tests declare the road before the view, so the view, which uses the
    // manager, goes first.
    ~OrderRoad()
    {
        COrderMsgAnalysisManage::instance()->setNotifier(nullptr);
        COrderMsgAnalysisManage::instance()->setOrderDataManage(nullptr);
    }
};

// Trade data a Close or Reverse can be sent from. The last price 20001 and the previous close
// 19950 differ from each other and from the bid 20000 and ask 20002, so a column filled from the
// wrong field shows in the merge test.
market_quote::TradeDataItem book(const QString& symbol)
{
    market_quote::TradeDataItem t;
    t.symbol = symbol;
    t.securityInfo.symbol = symbol;
    t.securityInfo.exchange = "HKFE";
    t.securityInfo.prod_type = 2;
    t.spreadTable.parse("100000,1", 1e-9, -1);
    t.levelQuot.bidLevels.append({20000, 5, 1});
    t.levelQuot.askLevels.append({20002, 3, 1});
    t.lastPrice = 20001;
    t.previousClose = 19950;
    return t;
}

// One view is carried through the whole test, and each block starts from the rows the block before
// it left. The expected lists therefore have to be changed together when a step is added or moved.
TEST(PositionTableTest, MergeOrdersAndRemovesRows)
{
    login(true);
    OrderRoad road;
    CLoginDataManager::instance()->setViewParam(6, 0);
    PositionViewA view(0);
    view.setOrderDataManage(&road.manage);

    // All three share time 100, so the symbol alone decides the order. "B1" and "b1" stay two
    // rows: symbols are matched with their case, and capitals sort before small letters.
    view.updatePosition(position("B1", "2", 100));
    view.updatePosition(position("b1", "2", 100));
    view.updatePosition(position("A1", "2", 100));
    EXPECT_EQ(symbols(view), QStringList({"A1", "B1", "b1"})) << "same time: by symbol";
    view.updatePosition(position("Z9", "1", 200));
    EXPECT_EQ(symbols(view), QStringList({"Z9", "A1", "B1", "b1"})) << "a newer record goes on top";

    // A replaced row keeps its place even when its time is newer.
    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    // Both spies start after the four rows are in, so they count the merge alone: one dataChanged
    // and no modelReset, which means the row was updated in place.
    QSignalSpy changes(view.model(), &QAbstractItemModel::dataChanged);
    view.updatePosition(position("b1", "5", 900));
    EXPECT_EQ(symbols(view), QStringList({"Z9", "A1", "B1", "b1"}));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 3);
    // Column 8 is the net position, here the "5" of the merged record replacing the "2" the row
    // was loaded with.
    EXPECT_EQ(view.model()->index(3, 8).data().toString(), "5");
    // The positions are polled: the same record again repaints nothing.
    changes.clear();
    view.updatePosition(position("b1", "5", 900));
    EXPECT_EQ(changes.count(), 0);

    // The cases build on one another. A1 goes in the first, B1 survives the third because of its
    // day trades and is removed in the fourth by the same record once closed positions are hidden.
    const struct
    {
        const char* name;
        int hideClosed;
        UIShowStruct::STPositionInfo record;
        // The symbols from the top after the step. In the last case the new row makes the table
        // sort again: b1 has carried time 900 since its merge and moves from the bottom to the
        // top, before Z9 with 200 and the second account's Z9 with 50.
        QStringList after;
    } cases[] = {
        {"all three zero: removed", 0, position("A1", "0", 300, "0", "0"), {"Z9", "B1", "b1"}},
        {"all three zero: never added", 0, position("N1", "0", 300, "0", "0"), {"Z9", "B1", "b1"}},
        {"net zero with day trades: kept", 0, position("B1", "0", 300, "1", "1"), {"Z9", "B1", "b1"}},
        {"net zero, closed hidden: removed", 1, position("B1", "0", 300, "1", "1"), {"Z9", "b1"}},
        {"net zero, closed hidden: not added", 1, position("N2", "0", 300, "1", "0"), {"Z9", "b1"}},
        {"another account is another row", 0, position("Z9", "3", 50, "1", "0", "C1001-B"), {"b1", "Z9", "Z9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the update because the choice takes effect when a record arrives, both for a
        // row already shown and for one not yet added. The last case sets it back to 0, so the
        // value left behind shows closed positions.
        CLoginDataManager::instance()->setViewParam(6, c.hideClosed);
        view.updatePosition(c.record);
        EXPECT_EQ(symbols(view), c.after);
    }

    // Trade data fills the last price and the previous close of the symbol's rows.
    view.updateTradeData(view.viewId(), book("b1"));
    // Looked up again because the cases above moved b1; it is now the top row, no longer row 3.
    const int row = symbols(view).indexOf("b1");
    EXPECT_EQ(view.model()->index(row, 9).data().toString(), "20001");
    EXPECT_EQ(view.model()->index(row, 14).data().toString(), "19950");
    // This record carries no last price of its own, so the price shown afterwards can come just
    // from the trade data the row already had.
    view.updatePosition(position("b1", "6", 901));
    EXPECT_EQ(view.model()->index(row, 9).data().toString(), "20001") << "kept through later merges";
    EXPECT_TRUE(view.clearPositions());
    EXPECT_EQ(view.model()->rowCount(), 0);
}

// Counts the widgets built with the table as their parent: every
// Close/Reverse bar is, before the table's view takes it.
struct ChildCounter : QObject
{
    int built = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // ChildAdded is sent from the child's base constructor, before the bar is a complete
        // object. At that moment one can ask whether it is a widget, but a cast to the bar's class
        // would fail, so widgets are counted whatever their class.
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType())
            ++built;
        // False passes the event on, so counting does not change how the view handles its
        // children.
        return false;
    }
};

// Rows come and go one at a time: loading N positions builds N bars; an
// insertion, a removal, a re-sort or a position filtered out keeps every
// other row's bar; and each row's bar closes its own row's position.
TEST(PositionTableTest, EveryRowKeepsItsOwnBarThroughInsertionsRemovalsAndSorting)
{
    login(true);
    OrderRoad road;
    CLoginDataManager::instance()->setViewParam(6, 0);
    CUIConnectServerManage* links = CUIDataManage::instance()->getUIConnectServerManage();
    const bool wasConnected = links->m_duvConnected;
    // A bar's click sends nothing while this flag is off. It belongs to the whole process, so the
    // value found is put back at the end.
    links->m_duvConnected = true;
    // Each bar is pressed once per step: a short double-click interval lets
    // the next step's press count.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(1);

    PositionViewA view(0);
    view.setOrderDataManage(&road.manage);
    view.resize(1200, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ChildCounter counter;
    // Installed after the view is built, so the table and other widgets its constructor creates
    // are not counted, and before the first row, so the first bar is.
    view.installEventFilter(&counter);

    constexpr int kLoaded = 40;
    // Adds or merges row i. The symbol has two digits, as in S03. The net is 1 + i % 9, so it lies
    // between 1 and 9 and is never a closed position: i = 8 gives 9 and i = 9 gives 1. The trade
    // data goes in as well because a Close without it ends in an error box.
    auto load = [&](int i, qint64 time, const QString& account = "C1001-A") {
        const QString symbol = QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
        view.updatePosition(position(symbol, QString::number(1 + i % 9), time, "1", "0", account));
        view.updateTradeData(view.viewId(), book(symbol));
    };
    // 17 and 40 share no factor, so the forty times are all different and cover 1000 to 1039 in
    // mixed order: rows 0 to 3 get 1000, 1017, 1034 and 1011. Most insertions therefore land
    // between existing rows.
    for (int i = 0; i < kLoaded; ++i)
        load(i, 1000 + (i * 17) % kLoaded);  // arrives out of order
    // Exactly one bar for each row: had an insertion rebuilt the bars of the rows around it, the
    // count would be higher.
    EXPECT_EQ(counter.built, kLoaded);
    ASSERT_EQ(view.model()->rowCount(), kLoaded);

    auto barAt = [&](int row) {
        return qobject_cast<COrderPositionOperWidget*>(
            view.tableView()->indexWidget(view.model()->index(row, CPositionViewModel::kOperationColumn)));
    };
    // Each position's bar as first built, by (account, symbol).
    QHash<QString, QPointer<COrderPositionOperWidget>> first;
    // The account is part of the key because a later step adds S03 under a second account, and the
    // two rows have bars of their own.
    auto keyOf = [&](int row) { return view.model()->row(row).account + "/" + view.model()->row(row).symbol; };
    // Checks that each row still has the bar it was first seen with, and that pressing this bar
    // closes the position in its row. A failed ASSERT in here leaves the lambda, not the test, so
    // the steps after it still run.
    auto checkEveryRow = [&](const char* step) {
        SCOPED_TRACE(step);
        // Runs the deletions that deleteLater has put off. A bar the table let go is then really
        // gone, and its QPointer null, before the rows are compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer since;
        since.start();
        ASSERT_TRUE(testsupport::waitUntil([&] { return since.hasExpired(hints->mouseDoubleClickInterval()); }));
        for (int r = 0; r < view.model()->rowCount(); ++r) {
            SCOPED_TRACE(r);
            COrderPositionOperWidget* bar = barAt(r);
            ASSERT_NE(bar, nullptr);
            // A copy taken before the press, so the order is compared with what the row held when
            // its button was clicked.
            const UIShowStruct::STPositionInfo held = view.model()->row(r);
            // The first visit to a key inserts a null pointer, which takes the row's current bar.
            // Later visits compare the row's bar with the one remembered.
            QPointer<COrderPositionOperWidget>& kept = first[keyOf(r)];
            if (kept.isNull())
                kept = bar;
            EXPECT_EQ(bar, kept.data()) << "the row's bar rebuilt";
            const qsizetype before = road.adds.count();
            // The click makes the view ask for the working orders, and the empty list played next
            // is the answer. With no working order to ask about, the order goes out inside that
            // call, so the count can be checked straight away.
            bar->closeButton()->click();
            view.onOrderListByCache(view.viewId(), 0, {});
            ASSERT_EQ(road.adds.count(), before + 1);
            const auto order = road.adds.last().at(0).value<STAddOrderRequest>();
            EXPECT_EQ(order.symbol, held.symbol);
            EXPECT_EQ(order.account, held.account);
            EXPECT_EQ(order.quantity, held.netPosition.toInt());
        }
    };
    checkEveryRow("loaded");

    const struct
    {
        const char* name;
        std::function<void()> change;
        // Bars the change may build: 1 when it brings a new row, 0 when it removes, merges or
        // filters one. Anything above that is a bar rebuilt for a row that was already there.
        int built;
    } steps[] = {
        {"inserted on top", [&] { load(50, 5000); }, 1},
        {"inserted in the middle", [&] { load(51, 1020); }, 1},
        {"inserted at the bottom", [&] { load(52, 10); }, 1},
        {"same symbol, another account", [&] { load(3, 1021, "C1001-B"); }, 1},
        {"removed", [&] { view.updatePosition(position("S07", "0", 1, "0", "0")); }, 0},
        {"merged in place", [&] { view.updatePosition(position("S08", "4", 1030)); }, 0},
        // Merged times moved these rows out of order: the next insertion
        // sorts the table again.
        {"sorted again", [&] {
             // S52 goes from time 10 to 9000 and S50 from 5000 to 1, yet both stay where they are,
             // as merges do not move rows. Adding S53 then sorts the table, bringing S52 to the
             // top and S50 to the bottom, and S53 needs the one new bar.
             view.updatePosition(position("S52", "2", 9000));
             view.updatePosition(position("S50", "5", 1));
             load(53, 1015);
         }, 1},
        {"closed positions filtered out", [&] {
             // The same record is sent twice. The first time it merges and stays as a closed row
             // with day trades; the second time, with closed positions hidden, it removes the row
             // although nothing in the record has changed.
             view.updatePosition(position("S11", "0", 1011, "1", "1"));
             CLoginDataManager::instance()->setViewParam(6, 1);
             view.updatePosition(position("S11", "0", 1011, "1", "1"));
             CLoginDataManager::instance()->setViewParam(6, 0);
         }, 0},
    };
    for (const auto& step : steps) {
        const int before = counter.built;
        step.change();
        EXPECT_EQ(counter.built - before, step.built) << step.name;
        checkEveryRow(step.name);
    }
    EXPECT_EQ(symbols(view).indexOf("S52"), 0) << "sorted by time";
    EXPECT_EQ(symbols(view).last(), "S50");
    EXPECT_FALSE(symbols(view).contains("S11"));
    EXPECT_FALSE(symbols(view).contains("S07"));

    view.removeEventFilter(&counter);
    // The style hint and the connection flag are shared by the whole process, so later tests would
    // otherwise run with a 1 ms double click and a connected server.
    hints->setMouseDoubleClickInterval(interval);
    links->m_duvConnected = wasConnected;
}

// Runs the same three positions with and without the premium right. The session is replaced before
// the view is built, and the table key, the operation column and the bars are then checked against
// it.
TEST(PositionTableTest, BarsAndRightsOfTheOperationColumn)
{
    for (bool premium : {true, false}) {
        SCOPED_TRACE(premium);
        CSessionInfo::instance()->reset();
        login(premium);
        OrderRoad road;
        CLoginDataManager::instance()->setViewParam(6, 0);  // closed positions shown
        PositionViewA view(0);
        view.setOrderDataManage(&road.manage);
        view.resize(1200, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The falling times 300, 200 and 100 fix the rows as 0, 1 and 2, so the closed position
        // HHIZ6 is the row that "r != 2" singles out.
        view.updatePosition(position("HSIZ6", "2", 300));
        view.updatePosition(position("MHIZ6", "-1", 200));
        view.updatePosition(position("HHIZ6", "0", 100, "1", "1"));
        EXPECT_EQ(view.tableView()->tableKey(), premium ? "Position" : "PositionA");
        EXPECT_EQ(view.tableView()->isColumnHidden(3), !premium);
        for (int r = 0; r < 3; ++r) {
            auto* bar = qobject_cast<COrderPositionOperWidget*>(
                view.tableView()->indexWidget(view.model()->index(r, 3)));
            // Without the right the column is not just hidden: no bar is built for its cells.
            if (!premium) {
                EXPECT_EQ(bar, nullptr);
                continue;
            }
            ASSERT_NE(bar, nullptr) << r;
            // The short position of -1 in row 1 keeps its buttons: zero is what disables them, not
            // the sign.
            EXPECT_EQ(bar->closeButton()->isEnabled(), r != 2) << "a zero position disables the bar";
            EXPECT_EQ(bar->reverseButton()->objectName(), "btnPush");
        }
        if (premium) {
            CLoginDataManager::instance()->setViewParam(5, 1);
            view.tableView()->setTableKey(view.tableView()->tableKey());
            for (int theme : testui::reviewThemes()) {
                widgetstest::ThemeScope scope(theme);
                testui::grabForReview(&view, "widgets", "position_table", theme);
                // The bars' "Close"/"Reverse" whole in the configured column width.
                view.show();
                testui::expectTextFits(&view, QStringLiteral("position_table"));
            }
        }
    }
}

// Follows a double click down its three routes, with a spy on each: the symbol followed, a closing
// trade view asked for, or an attached order looked up and offered for change.
TEST(PositionTableTest, DoubleClickRoutes)
{
    login(true);
    OrderRoad road;
    auto runner = std::make_shared<testui::FakeDialogRunner>();
    // Messages go to the fake runner, which records them, so refusals can be counted and read
    // without a box on screen. The manager is a singleton, so the runner is taken out again at the
    // end.
    UiMsgNotifyManage::instance()->setDialogRunner(runner);
    PositionViewA view(0);
    view.setOrderDataManage(&road.manage);
    view.updatePosition(position("HSIZ6", "3", 300));
    UIShowStruct::STPositionInfo attached = position("MHIZ6", "-2", 200);
    // The attached order number is what sends this row down the cache route instead of straight to
    // a trade view. Time 200 puts it below HSIZ6, in row 1.
    attached.closeOrderNo = "ORD-7";
    view.updatePosition(attached);
    QSignalSpy followed(&view, &PositionViewA::DoubleClickedSignal);
    QSignalSpy trade(&view, &PositionViewA::createTradeViewSignal);
    QSignalSpy modify(&view, &PositionViewA::createModifyOrderViewSignal);

    // The setting off: only the symbol is followed.
    CLoginDataManager::instance()->setViewParam(7, 0);
    view.tableViewDoubleClicked(view.model()->index(0, 0));
    EXPECT_EQ(followed.count(), 1);
    EXPECT_EQ(trade.count(), 0);

    CLoginDataManager::instance()->setViewParam(7, 1);
    view.tableViewDoubleClicked(view.model()->index(0, 2));
    ASSERT_EQ(trade.count(), 1);
    const QJsonObject request = trade.at(0).at(0).toJsonObject();
    EXPECT_EQ(request.value("quantity").toString(), "3");
    EXPECT_EQ(request.value("symbol").toString(), "HSIZ6");
    EXPECT_TRUE(request.value("isPosClose").toBool());
    EXPECT_EQ(request.value("tradeType").toString(), "OCO");
    // -1 means no question to the order cache is waiting: a row without an attached order asks
    // none. The double click on row 1 below turns it into 0, the request number its answers carry.
    EXPECT_EQ(view.pendingCacheRequest(), -1);

    // An attached order: asked for, then modifiable only at its stop-gain
    // price while working.
    view.tableViewDoubleClicked(view.model()->index(1, 0));
    EXPECT_EQ(view.pendingCacheRequest(), 0);
    UIShowStruct::STOrderData order;
    order.orderNo = "ORD-7";
    order.price = 21000;
    order.orderInstruction.stopGain = 21000;
    // Each refusal fails on one condition. Status 4 comes at the right price of 21000, and price
    // 21001 comes with the accepted status 2 but is off the stop-gain price by 1.
    const struct
    {
        int status;
        double price;
        bool modifiable;
    } cases[] = {{2, 21000, true}, {3, 21000, true}, {6, 21000, true}, {4, 21000, false}, {2, 21001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        modify.clear();
        const int before = runner->seen().size();
        order.status = c.status;
        order.price = c.price;
        view.onOrderDataByCache(view.viewId(), 0, order);
        // One of two things happens to an answer: the modify view is asked for, or a single
        // message refuses it. The spy is cleared and the messages counted from before, so each
        // case stands alone.
        EXPECT_EQ(modify.count(), c.modifiable ? 1 : 0);
        EXPECT_EQ(runner->seen().size() - before, c.modifiable ? 0 : 1);
        if (!c.modifiable)
            EXPECT_EQ(runner->seen().last().content, "The order cannot be modified!");
    }
    // An empty answer without a waiting double click does nothing.
    trade.clear();
    view.onOrderDataByCacheEmpty(view.viewId(), 0);
    EXPECT_EQ(trade.count(), 0);

    // Hot key 4 acts as a double click only while shown.
    view.tableView()->setCurrentIndex(view.model()->index(0, 0));
    view.onHotkeyTrigger(4);
    EXPECT_EQ(trade.count(), 0);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The current row is HSIZ6, which has no attached order, so the hot key asks for the trade
    // view at once, without a cache answer in between.
    view.onHotkeyTrigger(4);
    EXPECT_EQ(trade.count(), 1);

    // Without right 22 only the symbol is followed.
    CSessionInfo::instance()->reset();
    // The view is already open when the right goes away, so the right has to be looked up at the
    // double click, not remembered from when the view was built. The trade count stays at the 1
    // the hot key left.
    login(false);
    followed.clear();
    view.tableViewDoubleClicked(view.model()->index(0, 0));
    EXPECT_EQ(followed.count(), 1);
    EXPECT_EQ(trade.count(), 1);
    UiMsgNotifyManage::instance()->setDialogRunner(nullptr);
}

// Plays the table's slots directly, with 4 for Close and 3 for Reverse, and answers its questions
// by hand. This fixes the order of press, time-out and answer, which a real order centre would
// not.
TEST(PositionTableTest, APendingCloseOrReverseIgnoresPressesAndIsDroppedAtTheTimeOut)
{
    login(true);
    OrderRoad road;
    PositionViewA view(0);
    view.setOrderDataManage(&road.manage);
    view.updatePosition(position("HSIZ6", "2", 300));

    // No trade data yet: the error box.
    view.onOperateSlot(4, "C1001-A", "HSIZ6", 0);
    {
        // The driver has to exist before the answer is played: the answer opens a modal box and
        // does not return until its OK button has been pressed.
        testui::ModalDriver driver("OKBtn");
        view.onOrderListByCache(view.viewId(), 0, {});
        EXPECT_TRUE(driver.answered());
        EXPECT_EQ(driver.contentText(), "Failed to get this security's trade data.");
    }
    EXPECT_EQ(road.adds.count(), 0);
    EXPECT_EQ(view.pendingOperations(), 0);

    view.updateTradeData(view.viewId(), book("HSIZ6"));
    // Close, then a second press and a Reverse before the answer: only the
    // Close was asked about and runs.
    view.onOperateSlot(4, "C1001-A", "HSIZ6", 0);
    view.onOperateSlot(4, "C1001-A", "HSIZ6", 0);
    view.onOperateSlot(3, "C1001-A", "HSIZ6", 1);
    view.onOperateSlot(9, "C1001-A", "HSIZ6", 0);  // not an operation
    EXPECT_EQ(view.pendingOperations(), 1);
    view.onOrderListByCache(view.viewId(), 0, {});
    // The first answer ended the one pending Close, so this one finds nothing to run and the count
    // stays at 1.
    view.onOrderListByCache(view.viewId(), 0, {});
    ASSERT_EQ(road.adds.count(), 1);
    const auto close = road.adds.at(0).at(0).value<STAddOrderRequest>();
    EXPECT_EQ(close.quantity, 2) << "close";
    EXPECT_EQ(close.instruction2, 0u);
    EXPECT_EQ(close.orderType, 1);
    EXPECT_EQ(close.account, "C1001-A");
    EXPECT_EQ(view.pendingOperations(), 0);

    // A press whose answer does not come in time is dropped, and the trader
    // is told; its late answer runs neither it nor the press made after it.
    view.setOperationAnswerTimeout(50);
    // Cleared so that the comparison below sees the time-out's tip and nothing from the Close sent
    // before.
    road.notifier.seen.clear();
    view.onOperateSlot(4, "C1001-A", "HSIZ6", 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.pendingOperations() == 0; }));
    EXPECT_EQ(road.notifier.seen,
              QStringList("14:The working orders of HSIZ6 could not be read in time. Nothing was sent."));
    // An answer does not say which press it belongs to, so answers are matched in the order the
    // questions were asked. Two are now out: the dropped Close and this Reverse. The first answer
    // is used up by the Close and sends nothing; the second runs the Reverse.
    view.onOperateSlot(3, "C1001-A", "HSIZ6", 1);
    view.setOperationAnswerTimeout(PositionViewA::kOperationAnswerTimeoutMs);
    view.onOrderListByCache(view.viewId(), 0, {});  // the dropped press's answer
    EXPECT_EQ(road.adds.count(), 1);
    EXPECT_EQ(view.pendingOperations(), 1);
    view.onOrderListByCache(view.viewId(), 0, {});
    ASSERT_EQ(road.adds.count(), 2);
    const auto reverse = road.adds.at(1).at(0).value<STAddOrderRequest>();
    // A Reverse sends twice the net: 2 to close the long position and 2 more to open the short
    // one.
    EXPECT_EQ(reverse.quantity, 4) << "reverse";
    // The Reverse was pressed with a last argument of 1, which appears here as 0x200; the Close
    // was pressed with 0, and its instruction2 was 0.
    EXPECT_EQ(reverse.instruction2, 0x200u);
    // An answer with no press waiting does nothing.
    view.onOrderListByCache(view.viewId(), 0, {});
    EXPECT_EQ(road.adds.count(), 2);
}

// One pending Close/Reverse per table: every bar is off until it ends, only
// an answer under the table's own id runs it, an account change drops it,
// and a fill while the open-orders question waits sends nothing.
TEST(PositionTableTest, APendingOperationBlocksEveryBarAndRunsOnlyOnItsOwnAnswerAndPosition)
{
    login(true);
    OrderRoad road;
    PositionViewA view(0);
    view.setOrderDataManage(&road.manage);
    view.setAccount("C1001-A");
    view.updatePosition(position("HSIZ6", "2", 300));
    view.updatePosition(position("MHIZ6", "1", 200));
    view.updateTradeData(view.viewId(), book("HSIZ6"));
    auto bar = [&](int row) {
        return qobject_cast<COrderPositionOperWidget*>(
            view.tableView()->indexWidget(view.model()->index(row, CPositionViewModel::kOperationColumn)));
    };
    ASSERT_NE(bar(0), nullptr);
    ASSERT_NE(bar(1), nullptr);

    view.onOperateSlot(4, "C1001-A", "HSIZ6", 0);
    EXPECT_FALSE(bar(0)->isEnabled());
    EXPECT_FALSE(bar(1)->isEnabled());
    view.onOperateSlot(4, "C1001-A", "MHIZ6", 0);  // another row while pending
    // The table's own id with one character added: the ids have to match as a whole, not just at
    // the start.
    view.onOrderListByCache(view.viewId() + "0", 0, {});
    EXPECT_EQ(road.adds.count(), 0) << "another view's answer";
    EXPECT_EQ(view.pendingOperations(), 1);
    view.onOrderListByCache(view.viewId(), 0, {});
    ASSERT_EQ(road.adds.count(), 1);
    EXPECT_EQ(road.adds.at(0).at(0).value<STAddOrderRequest>().symbol, "HSIZ6");
    EXPECT_TRUE(bar(0)->isEnabled());
    EXPECT_TRUE(bar(1)->closeButton()->isEnabled());

    // An account change drops the press; its answer then runs nothing.
    view.onOperateSlot(4, "C1001-A", "HSIZ6", 0);
    view.setAccount("C1001-B");
    EXPECT_EQ(view.pendingOperations(), 0);
    view.setAccount("C1001-A");
    // The row and its trade data are put back, so nothing but the dropped press can keep the late
    // answer from sending an order.
    view.updatePosition(position("HSIZ6", "2", 300));
    view.updateTradeData(view.viewId(), book("HSIZ6"));
    view.onOrderListByCache(view.viewId(), 0, {});
    EXPECT_EQ(road.adds.count(), 1);

    // A working order makes the table ask; a fill lands while it asks.
    UIShowStruct::STOrderData working;
    working.symbol = "HSIZ6";
    working.status = 2;
    working.direction = 0;
    working.quantity = 1;
    // The same question twice. In the first round the update during it repeats the net of 2, and
    // OK sends the Close. In the second the net falls from 2 to 1 while the box is open, and OK
    // sends nothing.
    for (const QString& net : {QStringLiteral("2"), QStringLiteral("1")}) {
        SCOPED_TRACE(net.toStdString());
        const qsizetype before = road.adds.count();
        view.onOperateSlot(4, "C1001-A", "HSIZ6", 0);
        testui::ModalDriver driver("OKBtn");
        // Runs while the box is open, which is inside the onOrderListByCache call below. When that
        // call returns, the change and the press of OK are both over, so the order count is final.
        driver.setOnOpen([&](QWidget*) { view.updatePosition(position("HSIZ6", net, 300)); });
        view.onOrderListByCache(view.viewId(), 0, {working});
        EXPECT_TRUE(driver.answered());
        EXPECT_EQ(road.adds.count(), before + (net == "2" ? 1 : 0));
        EXPECT_EQ(view.pendingOperations(), 0);
    }
}

// Tests a bar on its own, without a table: first the four combinations of right and connection,
// then double clicks, then the T+1 box against a fixed clock.
TEST(PositionTableTest, OperateBarSignalsOnlyWhenConnectedAndPermitted)
{
    CUIConnectServerManage* links = CUIDataManage::instance()->getUIConnectServerManage();
    const bool wasConnected = links->m_duvConnected;
    auto runner = std::make_shared<testui::FakeDialogRunner>();
    UiMsgNotifyManage::instance()->setDialogRunner(runner);
    for (bool premium : {false, true}) {
        for (bool connected : {false, true}) {
            SCOPED_TRACE(testing::Message() << premium << connected);
            CSessionInfo::instance()->reset();
            login(premium);
            links->m_duvConnected = connected;
            COrderPositionOperWidget bar("C1001-A", "HSIZ6");
            bar.setPositionQuantity(-3);
            EXPECT_TRUE(bar.closeButton()->isEnabled());
            QSignalSpy operate(&bar, &COrderPositionOperWidget::operateSignal);
            const int before = runner->seen().size();
            bar.closeButton()->click();
            // Ticked between the two clicks, so argument 3 of the second signal has to come from
            // the box as it stands when the button is pressed. The two clicks follow each other at
            // once and both count, as they are on different buttons.
            bar.afhtBox()->setChecked(true);
            bar.reverseButton()->click();
            if (premium && connected) {
                ASSERT_EQ(operate.count(), 2);
                EXPECT_EQ(operate.at(0).at(0).toInt(), 4);
                EXPECT_EQ(operate.at(1).at(0).toInt(), 3);
                EXPECT_TRUE(operate.at(1).at(3).toBool());
            } else {
                EXPECT_EQ(operate.count(), 0);
            }
            const int tips = runner->seen().size() - before;
            // Two clicks give two messages when the right is there but the connection is not.
            // Without the right the clicks stay silent, connected or not.
            EXPECT_EQ(tips, premium && !connected ? 2 : 0);
            if (tips > 0)
                EXPECT_EQ(runner->seen().last().content, "Trade server is not  connected");
            bar.setPositionQuantity(0);
            EXPECT_FALSE(bar.reverseButton()->isEnabled());
        }
    }

    // A double click on either button is one press; a click after the
    // double-click interval is another.
    CSessionInfo::instance()->reset();
    login(true);
    links->m_duvConnected = true;
    // A bar on its own presses a gate of its own, which times a double click
    // from the end of the first click's press: an interval of 2 s keeps a
    // loaded machine's pause between the test's own two clicks from
    // splitting them into two presses.
    struct IntervalScope
    {
        // Saved when the object is built and restored by its destructor, so the interval is put
        // back even when an ASSERT leaves the test early.
        int saved = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        ~IntervalScope() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(saved); }
    } restoreInterval;
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(2000);
    {
        COrderPositionOperWidget bar("C1001-A", "HSIZ6");
        bar.setPositionQuantity(2);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy operate(&bar, &COrderPositionOperWidget::operateSignal);
        widgetstest::doubleClick(bar.closeButton());
        widgetstest::doubleClick(bar.reverseButton());
        // Counted from after the presses: the gate times each button from the
        // end of its first click, which a loaded machine may make late.
        QElapsedTimer since;
        since.start();
        // Four clicks, two signals: the second click of each pair is dropped, while the change
        // from Close to Reverse is not taken for a double click.
        ASSERT_EQ(operate.count(), 2);
        EXPECT_EQ(operate.at(0).at(0).toInt(), 4);
        EXPECT_EQ(operate.at(1).at(0).toInt(), 3);
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        // The wait itself takes the full 2000 ms, so its limit is set to the interval plus 10
        // seconds.
        ASSERT_TRUE(testsupport::waitUntil([&] { return since.hasExpired(interval); }, interval + 10000));
        QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
        EXPECT_EQ(operate.count(), 3);
    }
    links->m_duvConnected = wasConnected;
    UiMsgNotifyManage::instance()->setDialogRunner(nullptr);

    // T+1 checked outside day trading (Hong Kong time), unchecked inside.
    for (const auto& [time, checked] : {std::pair{"16:31:00", true}, {"09:00:00", false}}) {
        SCOPED_TRACE(time);
        // A fixed offset of 8 hours, so the result does not depend on the time zone of the
        // machine. The day is a Monday, which leaves the time of day to decide.
        const QDateTime at(QDate(2026, 12, 14), QTime::fromString(time, "HH:mm:ss"), QTimeZone(8 * 3600));
        // Set before the bar is built, because the box is checked or left unchecked during
        // construction and read right after it.
        setRulesClock([at] { return at; });
        COrderPositionOperWidget bar("C1001-A", "HSIZ6");
        EXPECT_EQ(bar.afhtBox()->isChecked(), checked);
        setRulesClock({});
    }
}

TEST(PositionTableTest, ContextMenuCancelsAttachedOrders)
{
    login(true);
    OrderRoad road;
    QSignalSpy controls(&road.manage, &CUIOrderDataManage::destroyed);
    PositionViewA view(0);
    view.setOrderDataManage(&road.manage);
    UIShowStruct::STPositionInfo withOrder = position("HSIZ6", "2", 300);
    withOrder.closeOrderNo = "ORD-1";
    view.updatePosition(withOrder);
    view.updatePosition(position("MHIZ6", "1", 200));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The selection mixes a row with an attached order and one without: one attached order is
    // enough for the menu to be offered.
    view.tableView()->selectAll();

    QStringList offered;
    // Set up before the event that opens the menu. It notes the texts and closes the popup without
    // choosing anything, so nothing is cancelled.
    widgetstest::WhenShown menu([] { return QApplication::activePopupWidget(); },
                                [&](QWidget* w) {
                                    for (QAction* a : static_cast<QMenu*>(w)->actions())
                                        offered << a->text();
                                    w->close();
                                });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 30), view.mapToGlobal(QPoint(5, 30)));
    QApplication::sendEvent(view.tableView()->viewport(), &event);
    EXPECT_TRUE(menu.done());
    EXPECT_EQ(offered, QStringList{"Cancel selections"});

    // Nothing attached in the selection: no menu, the event still taken.
    view.tableView()->clearSelection();
    // Row 1 is MHIZ6, the older record, which has no attached order.
    view.tableView()->selectRow(1);
    QContextMenuEvent again(QContextMenuEvent::Mouse, QPoint(5, 55), view.mapToGlobal(QPoint(5, 55)));
    EXPECT_TRUE(QApplication::sendEvent(view.tableView()->viewport(), &again));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(PositionTableTest, ExportWritesTheRowsAsCsv)
{
    login(true);
    OrderRoad road;
    QTemporaryDir dir;
    PositionViewA view(0);
    view.setOrderDataManage(&road.manage);
    // The values are chosen to be awkward in a CSV: a comma inside the number, a name that starts
    // like a formula and a line break in the currency.
    UIShowStruct::STPositionInfo p = position("HSIZ6", "1,200", 300);
    p.name = "=cmd|' /C calc'!A0";
    p.currency = "HK\r\nD";
    view.updatePosition(p);
    QString askedTitle, askedName;
    const QString target = dir.filePath("positions.csv");
    // Stands in for the file dialog: it keeps the title and the suggested name, and returns a path
    // inside the temporary directory.
    view.setSaveFileNameFunction([&](QWidget*, const QString& title, const QString& suggested, const QString&) {
        askedTitle = title;
        askedName = suggested;
        return target;
    });
    view.onExportBtnClicked();
    EXPECT_EQ(askedTitle, "Save position");
    EXPECT_TRUE(askedName.endsWith("-PositionInfo"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    // The currency's line break stays inside its quoted field: two records.
    const int broken = all.indexOf("\"HK\r\nD\"");
    ASSERT_GT(broken, 0) << all.toStdString();
    QByteArray joined = all;
    // The quoted field is 7 bytes long: two quotes, H, K, D, CR and LF. With the break replaced by
    // two spaces, splitting at line feeds counts records and not the break inside the field.
    joined.replace(broken, 7, "HK  D");
    const QList<QByteArray> lines = joined.split('\n');
    // The header, the one position and the empty piece after the last line feed.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(0).startsWith("Account,Symbol,Name,Operation,BOD Position,"));
    // Each value of a record ends in a tab, unlike the header. The net "1,200" comes out as "1
    // 200" so that its comma does not start a new column, the name gets a leading apostrophe, and
    // the empty BOD position shows as "--".
    EXPECT_TRUE(lines.at(1).startsWith("C1001-A\t,HSIZ6\t,'=cmd|' /C calc'!A0\t,\t,--\t,1\t,0\t,\t,1 200\t,"))
        << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(1).contains("\t,HK  D\t,"));
    EXPECT_TRUE(lines.at(2).isEmpty());

    // A cell that starts like a formula gets an apostrophe, also behind a leading tab or CR. A
    // minus sign is left alone when a plain number follows: -0.50 stays as it is, while -1e5 and
    // -1+1 are guarded. Commas become spaces, and an equals or minus sign further in, as in 1=2,
    // changes nothing.
    const struct
    {
        const char* in;
        const char* out;
    } cells[] = {
        {"=1+2", "'=1+2"},
        {"+SUM(A1)", "'+SUM(A1)"},
        {"@x", "'@x"},
        {"-1+1", "'-1+1"},
        {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
        {"-A1", "'-A1"},
        {"-1e5", "'-1e5"},
        {"\t=1+1", "'\t=1+1"},
        // Breaks and quotes: a quoted field, the break kept, quotes doubled;
        // a cell of breaks alone is no formula.
        {"\r=1+1", "\"'\r=1+1\""},
        {"\r\n", "\"\r\n\""},
        {"=1\n2", "\"'=1\n2\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        // Numbers and the empty-field placeholder stay plain.
        {"-5", "-5"},
        {"-3", "-3"},
        {"-0.50", "-0.50"},
        {"-1,200.50", "-1 200.50"},
        {"--", "--"},
        {"a,b", "a b"},
        {"x\ny", "\"x\ny\""},
        {"1=2", "1=2"},
        {"1-2", "1-2"},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(PositionViewA::csvCell(c.in), c.out) << c.in;
        // Appended to a line, the cell is the same.
        QString line = QStringLiteral("x,");
        // The line already starts with "x,", so the guard has to look at the first character of
        // the cell and not of the line, and must leave what is already there unchanged.
        csvexport::appendGuardedCell(line, QString::fromUtf8(c.in));
        EXPECT_EQ(line, QStringLiteral("x,") + QString::fromUtf8(c.out)) << c.in;
    }

    // A full disk (a .csv name that leads to the full device): the failure
    // is reported, not "Success".
    QSignalSpy prompts(CPromptBox::instance(), &CPromptBox::ShowMsg_signal);
    const QString full = dir.filePath("full.csv");
    // On Linux /dev/full can be opened for writing, but each write to it fails for lack of space.
    // The export thus gets past opening the file and has to notice the failure of the write.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
    view.setSaveFileNameFunction([full](QWidget*, const QString&, const QString&, const QString&) { return full; });
    view.onExportBtnClicked();
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.at(0).at(0).toString(), "Export position");
    EXPECT_EQ(prompts.at(0).at(1).toString(), "Failed to write the file!");
    // The prompt in the three languages.
    for (const char* language : {"en", "zh_CN", "zh_TW"}) {
        SCOPED_TRACE(language);
        QTranslator translator;
        // English is the language of the source texts, so it needs no translator; the other two
        // must load theirs and give a text that differs from the English.
        if (QByteArray(language) != "en") {
            ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/terminal_%1.qm").arg(QLatin1String(language))));
            QCoreApplication::installTranslator(&translator);
            EXPECT_NE(PositionViewA::tr("Failed to write the file!"), "Failed to write the file!");
        }
        for (int theme : testui::reviewThemes()) {
            widgetstest::ThemeScope scope(theme);
            CommonMessageBox box(1, PositionViewA::tr("Export position"),
                                 PositionViewA::tr("Failed to write the file!"));
            testui::grabForReview(&box, "widgets", QStringLiteral("position_export_failed_%1").arg(language),
                                  theme);
        }
        // Taken out before the next round, so one language does not show through in the pictures
        // of another.
        QCoreApplication::removeTranslator(&translator);
    }
    // Delivers what is still queued for the prompt box, so a message box it opens for the failed
    // export exists before the loop below closes them and is not left for a later test.
    QCoreApplication::sendPostedEvents(CPromptBox::instance());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<CommonMessageBox*>(w))
            w->close();
    }

    // A cancelled dialog writes nothing.
    view.setSaveFileNameFunction([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
    // The first export left this file behind; without removing it the check below could not tell
    // whether the cancelled export had written anything.
    QFile::remove(target);
    view.onExportBtnClicked();
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
