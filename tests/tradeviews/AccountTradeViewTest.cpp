// The Account Trade view's account switches by each road (the title bar,
// the link group, a new account list, a restored template), shown and
// hidden: the funds row empties at once and shows only the new account's
// record; the view holds one subscription, of its own account, and none
// while hidden.
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "AccountDataView.h"
#include "CommonComboBox.h"
#include "LinkMsgs.h"
#include "MiniAccountTrade.h"
#include "MiniViewCreators.h"
#include "PositionWidget.h"
#include "TitleBars.h"
#include "TradeMiniViews.h"
#include "UIAccountDataManage.h"
#include "UIPositionDataManage.h"

namespace {

// The tests list kA before kB, so a new view starts on kA and kB sits at index 1 of the title
// bar's combo box.
const QString kA = QStringLiteral("C1001-A");
const QString kB = QStringLiteral("C1001-B");

// Builds a record in which only the account and the equity vary, so a figure read back from the
// table tells which push it came from.
UIShowStruct::STPushAccountInfo funds(const QString& account, const QString& equity)
{
    UIShowStruct::STPushAccountInfo r;
    r.account = account;
    r.currency = "HKD";
    r.equity = equity;
    return r;
}

// Managers not wired to a centre: the test plays what a centre delivers
// through their own delivery slots.
struct Bridge
{
    // The view under test takes raw pointers to both managers, so the tests declare the Bridge
    // before the view and it is destroyed after it.
    CUIAccountDataManage accounts;
    CUIPositionDataManage positions;

    void list(const QStringList& names)
    {
        // The slot is found by name at run time and the result is not checked: a renamed slot or a
        // changed argument type still compiles, and shows only as a failed expectation later.
        // Sender and manager share a thread, so the slot has run by the time this returns.
        QMetaObject::invokeMethod(&accounts, "outAccountListSlot", Q_ARG(QStringList, names));
    }
    void push(const UIShowStruct::STPushAccountInfo& r)
    {
        // The account travels beside the record as well as inside it; both come from r, so they
        // can't disagree.
        QMetaObject::invokeMethod(&accounts, "outUIUpdateAccountInfoSlot", Q_ARG(QString, r.account),
                                  Q_ARG(QVariant, QVariant::fromValue(r)));
    }
};

QString equityShown(CMiniAccountTrade& view)
{
    // Column 1 of the first row holds the equity. With no row the index is invalid and its data
    // converts to an empty string, so "" covers both a missing row and a blank cell.
    return view.accountTable()->model()->index(0, 1).data().toString();
}

TEST(AccountTradeView, EachAccountRoadEmptiesTheFundsAndMovesTheOneSubscription)
{
    // Each road ends on kB, so the loop below can check all four with the same expectations; 4
    // roads, shown and hidden, make 8 passes.
    const struct
    {
        const char* road;
        std::function<void(CMiniAccountTrade&, Bridge&)> switchToB;
    } roads[] = {
        {"title bar", [](CMiniAccountTrade& v, Bridge&) { v.titleView()->accountComboBox()->setCurrentIndex(1); }},
        {"group",
         [](CMiniAccountTrade& v, Bridge&) {
             AccountMsg msg;
             msg.account = kB;
             v.onNotify(QVariant::fromValue(msg));
         }},
        {"account list", [](CMiniAccountTrade&, Bridge& b) { b.list({kB, "C1001-C"}); }},
        {"restore", [](CMiniAccountTrade& v, Bridge&) { v.setViewParam({{"account", kB}}); }},
    };
    for (const auto& road : roads) {
        for (bool shown : {true, false}) {
            SCOPED_TRACE(testing::Message() << road.road << (shown ? " shown" : " hidden"));
            // A fresh bridge for each pass, because the account list road replaces the list and
            // would leave the next pass without kA.
            Bridge bridge;
            bridge.list({kA, kB});
            CMiniAccountTrade view(nullptr, &bridge.accounts, &bridge.positions);
            ASSERT_EQ(view.getCurAccount(), kA);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            EXPECT_EQ(bridge.positions.subscribedAccounts(&view), QStringList{kA});
            bridge.push(funds(kA, "100.00"));
            EXPECT_EQ(equityShown(view), "100.00");
            if (!shown) {
                view.hide();
                EXPECT_TRUE(bridge.positions.subscribedAccounts(&view).isEmpty());
            }

            // The switch happens after kA's 100.00 is in the table, so an empty cell afterwards
            // proves that it was cleared and not merely never filled.
            road.switchToB(view, bridge);
            EXPECT_EQ(view.getCurAccount(), kB);
            EXPECT_EQ(view.accountWidget()->account(), kB);
            EXPECT_EQ(equityShown(view), "") << "no old figure under the new name";
            EXPECT_EQ(bridge.positions.subscribedAccounts(&view), shown ? QStringList{kB} : QStringList{});
            // Two ways for kA's figures to arrive late: 101.00 goes through the manager and tests
            // the subscription, while 102.00 is handed straight to the view and tests its own
            // check of the account.
            bridge.push(funds(kA, "101.00"));
            view.onUpdateAccountInfo(funds(kA, "102.00"));  // one queued before the switch
            EXPECT_EQ(equityShown(view), "");
            bridge.push(funds(kB, "200.00"));
            // A hidden view has no subscription, so kB's 200.00 passes it by and the cell stays
            // empty until a push after the next show.
            EXPECT_EQ(equityShown(view), shown ? "200.00" : "");

            if (!shown) {
                view.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
                EXPECT_EQ(bridge.positions.subscribedAccounts(&view), QStringList{kB});
                bridge.push(funds(kB, "201.00"));
                EXPECT_EQ(equityShown(view), "201.00");
            }
            view.hide();
            EXPECT_TRUE(bridge.positions.subscribedAccounts(&view).isEmpty());
            bridge.push(funds(kB, "202.00"));
            bridge.push(funds(kA, "103.00"));
            // Only the late figures are ruled out; whether the table keeps its last figure or
            // empties on hide is left open.
            EXPECT_NE(equityShown(view), "202.00") << "a hidden view hears nothing";
            EXPECT_NE(equityShown(view), "103.00");
        }
    }
}

TEST(AccountTradeView, PositionRecordsOfOtherAccountsNeverReachTheTabs)
{
    Bridge bridge;
    bridge.list({kA, kB});
    CMiniAccountTrade view(nullptr, &bridge.accounts, &bridge.positions);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.accountWidget()->ShowPosition();
    UIShowStruct::STPositionInfo p;
    p.account = kB;
    p.symbol = "HSIZ6";
    p.netPosition = "4";
    p.dayLong = "4";
    p.dayShort = "0";
    UIShowStruct::STAccountPositionInfo list;
    list.account = kB;
    list.positions = {p};
    // Called directly on the view, past the manager's subscription, so that only the view's own
    // account check can stop kB's records.
    view.onUpdatePositionAllData(list);
    view.onUpdatePositionData(p);
    EXPECT_FALSE(view.accountWidget()->positionsCurrent());
    list.account = kA;
    p.account = kA;
    // The list holds a copy of p, so p has to be put in again after its account changes; otherwise
    // the list would name kA while its row still named kB.
    list.positions = {p};
    view.onUpdatePositionAllData(list);
    EXPECT_TRUE(view.accountWidget()->positionsCurrent());
}

// An account change that the account widget reports reaches the group
// twice (the view's own message and the forwarded one); one naming the
// current account is only forwarded. A locked title bar ignores the group.
TEST(AccountTradeView, WidgetMessagesAreForwardedAndALockedTitleIgnoresTheGroup)
{
    Bridge bridge;
    bridge.list({kA, kB});
    CMiniAccountTrade view(nullptr, &bridge.accounts, &bridge.positions);
    QList<QVariant> sent;
    // Collects what the view sends to its group, in order; the counts below rest on this list
    // being cleared between the two emits.
    QObject::connect(&view, &MiniCustomView::notifySignal, [&](MiniCustomView*, QVariant v) { sent << v; });
    AccountMsg toB;
    toB.account = kB;
    emit view.accountWidget()->notifySignal(QVariant::fromValue(toB));
    EXPECT_EQ(view.getCurAccount(), kB);
    EXPECT_EQ(sent.size(), 2);
    sent.clear();
    emit view.accountWidget()->notifySignal(QVariant::fromValue(toB));
    EXPECT_EQ(sent.size(), 1);

    AccountLockMsg lock;
    lock.locked = true;
    emit view.accountWidget()->notifySignal(QVariant::fromValue(lock));
    EXPECT_TRUE(view.titleView()->isLocked());
    AccountMsg toA;
    toA.account = kA;
    // kA is in the list and differs from the current kB, so only the lock can keep the view from
    // switching.
    view.onNotify(QVariant::fromValue(toA));
    EXPECT_EQ(view.getCurAccount(), kB);

    // The lock and account survive a template; the next list still selects
    // the saved account under the lock.
    const QJsonObject saved = view.getViewParam();
    EXPECT_TRUE(saved.value("accountisLock").toBool());
    // The bridge's list still starts with kA, so kB can come only from the saved parameters.
    CMiniAccountTrade restored(nullptr, &bridge.accounts, &bridge.positions);
    restored.setViewParam(saved);
    EXPECT_EQ(restored.getCurAccount(), kB);
    EXPECT_TRUE(restored.titleView()->isLocked());
    // kB is now second behind a new first account, so a view that fell back to the first entry
    // would show C1001-C and fail here.
    bridge.list({"C1001-C", kB});
    EXPECT_EQ(restored.getCurAccount(), kB);
    EXPECT_TRUE(restored.titleView()->isLocked());
}

TEST(AccountTradeView, TheRegistryBuildsTheView)
{
    tradeviews::registerMiniViews();
    // The creator returns a raw pointer with no parent, so the unique_ptr owns the view.
    std::unique_ptr<MiniCustomView> view(CMiniViewCreators::createView(CMiniAccountTrade::kViewType, nullptr));
    ASSERT_NE(dynamic_cast<CMiniAccountTrade*>(view.get()), nullptr);
    // Written as a number and not as kViewType, so that renumbering the type fails here.
    EXPECT_EQ(view->getViewType(), 28);
    // The view goes before the creators are cleared, and the clearing keeps this registration from
    // reaching later tests in the same process.
    view.reset();
    CMiniViewCreators::clear();
}

} // namespace
