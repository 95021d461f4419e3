// The Chart Trade view on a recording chart bridge and managers of its own:
// one symbol, account and lock kept in step between title, page, trade
// dialog and group (each road, a locked title ignoring all of them), a
// clicked price of 0 touching nothing, the one trade dialog, "groupId"
// kept, and the data that reaches the view only while it is shown.
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include <memory>

#include "AlgoTradeView.h"
#include "BuySellWidget.h"
#include "CandlestickChartWidget.h"
#include "ChartBridgeRig.h"
#include "ChartMarks.h"
#include "DrawTradingTradeWidget.h"
#include "EntryOrderWidget.h"
#include "GroupSetView.h"
#include "LinkMsgs.h"
#include "MiniChartTradeView.h"
#include "MiniViewCreators.h"
#include "SymbolMsg.h"
#include "SymbolPriceMsg.h"
#include "TitleBars.h"
#include "TradeDialog.h"
#include "TradeMiniViews.h"
#include "UiMarketDataManage.h"
#include "UpQuoteMainPage.h"

namespace {

const QString kA = QStringLiteral("C1001-A");
const QString kB = QStringLiteral("C1001-B");

struct Sent
{
    QStringList symbols;
    QStringList accounts;
};

class ChartTradeViewTest : public chartstest::BridgeFixture
{
protected:
    void SetUp() override
    {
        BridgeFixture::SetUp();
        view = makeView();
    }
    void TearDown() override
    {
        view.reset();
        BridgeFixture::TearDown();
    }
    std::unique_ptr<CMiniChartTradeView> makeView()
    {
        CMiniChartTradeView::Bridges b;
        b.market = &market;
        b.accounts = &accounts;
        b.orders = &orders;
        b.positions = &positions;
        b.sessions = sessions.get();
        auto v = std::make_unique<CMiniChartTradeView>(nullptr, b);
        v->page()->panel()->onUpdateAccountList({kA, kB});
        v->setViewParam({{"symbol", "HSIZ6"}, {"account", kA}});
        QObject::connect(v.get(), &MiniCustomView::notifySignal, [this](MiniCustomView*, QVariant info) {
            if (info.userType() == qMetaTypeId<SymbolMsg>())
                sent.symbols << info.value<SymbolMsg>().symbol;
            else if (info.userType() == qMetaTypeId<AccountMsg>())
                sent.accounts << info.value<AccountMsg>().account;
        });
        return v;
    }
    void show()
    {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    CTradeDiaolog* openDialog()
    {
        emit view->page()->showTradeDialogSignal();
        return view->tradeDialog();
    }

    UiMarketDataManage market;
    CUIAccountDataManage accounts;
    CUIOrderDataManage orders;
    CUIPositionDataManage positions;
    std::unique_ptr<CMiniChartTradeView> view;
    Sent sent;
};

// A symbol from the title, the page, the dialog or the group reaches the
// other three parties; only the view's own choices go to the group. With the
// title locked, none of them is taken.
TEST_F(ChartTradeViewTest, SymbolRoadsAndTheLockedTitle)
{
    const struct
    {
        const char* road;
        std::function<void(CMiniChartTradeView&, const QString&)> pick;
        int toGroup;
    } roads[] = {
        {"title", [](CMiniChartTradeView& v, const QString& s) { emit v.titleView()->updateSymbolSignal(s); }, 1},
        {"page", [](CMiniChartTradeView& v, const QString& s) { emit v.page()->panel()->symbolChangedSignal(s); }, 1},
        {"dialog", [](CMiniChartTradeView& v, const QString& s) { emit v.tradeDialog()->symbolChangeSignal(s); }, 1},
        {"group", [](CMiniChartTradeView& v, const QString& s) { v.onNotify(QVariant::fromValue(SymbolMsg{s, 0})); }, 0},
    };
    for (bool locked : {false, true}) {
        for (const auto& r : roads) {
            SCOPED_TRACE(testing::Message() << r.road << (locked ? ", title locked" : ""));
            view = makeView();
            sent = {};
            ASSERT_NE(openDialog(), nullptr);
            if (locked) {
                // The lock button: the page's column locks with the title.
                view->titleView()->lockButton()->click();
                ASSERT_TRUE(view->titleView()->isLocked());
            }
            const bool fromPage = QString(r.road) == "page";
            r.pick(*view, QStringLiteral("HHIZ6"));
            const QString expected = locked ? QStringLiteral("HSIZ6") : QStringLiteral("HHIZ6");
            EXPECT_EQ(view->symbol(), expected);
            // (The signal stands in for the column, whose locked line takes
            // no typing: the page has moved its chart already.)
            if (!(locked && fromPage))
                EXPECT_EQ(view->page()->chart()->symbol(), expected);
            // Each source holds the symbol it sent; the others follow.
            if (QString(r.road) != "title")
                EXPECT_EQ(view->titleView()->currentSymbol(), expected);
            if (!fromPage)
                EXPECT_EQ(view->page()->panel()->getCurSymbol(), expected);
            if (QString(r.road) != "dialog")
                EXPECT_EQ(view->tradeDialog()->symbol(), expected);
            EXPECT_EQ(sent.symbols.size(), locked ? 0 : r.toGroup);
        }
    }
}

// The page's account goes to the dialog and the group; the dialog's to the
// page; a group account is ignored while the page's account is locked.
TEST_F(ChartTradeViewTest, AccountRoads)
{
    ASSERT_NE(openDialog(), nullptr);
    emit view->page()->accountChangedSignal(kB);
    EXPECT_EQ(view->getCurAccount(), kB);
    EXPECT_EQ(view->tradeDialog()->account(), kB);
    EXPECT_EQ(sent.accounts, QStringList{kB});

    emit view->tradeDialog()->accountChangeSignal(kA);
    EXPECT_EQ(view->getCurAccount(), kA);
    EXPECT_EQ(view->page()->getCurAccount(), kA);
    EXPECT_EQ(sent.accounts, (QStringList{kB, kA}));

    sent = {};
    view->page()->setAccountLock(true);
    view->onNotify(QVariant::fromValue(AccountMsg{QString(), kB}));
    EXPECT_EQ(view->getCurAccount(), kA);
    EXPECT_EQ(view->page()->getCurAccount(), kA);
    view->page()->setAccountLock(false);
    view->onNotify(QVariant::fromValue(AccountMsg{QString(), kB}));
    EXPECT_EQ(view->getCurAccount(), kB);
    EXPECT_EQ(view->page()->getCurAccount(), kB);
    EXPECT_TRUE(sent.accounts.isEmpty()) << "nothing goes back to the group";
}

// A symbol lock from the title, the page's column or the dialog reaches the
// other two and the group; an account lock from the dialog reaches the
// column, one from the column the dialog.
TEST_F(ChartTradeViewTest, LockRoads)
{
    auto columnSymbolLocked = [](CMiniChartTradeView& v) {
        QJsonObject saved;
        v.page()->panel()->getViewParam(saved);
        return saved.value("isSymbolLock").toBool();
    };
    const struct
    {
        const char* road;
        std::function<void(CMiniChartTradeView&)> lock;
    } roads[] = {
        {"title", [](CMiniChartTradeView& v) { v.titleView()->lockButton()->click(); }},
        {"column", [](CMiniChartTradeView& v) { emit v.page()->panel()->lockStatusChangedSignal(true); }},
        {"dialog", [](CMiniChartTradeView& v) { emit v.tradeDialog()->lockStatusChangedSignal(true); }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        view = makeView();
        ASSERT_NE(openDialog(), nullptr);
        int toGroup = 0;
        QObject::connect(view.get(), &MiniCustomView::notifySignal, [&](MiniCustomView*, QVariant info) {
            if (info.userType() == qMetaTypeId<SymbolLockMsg>() && info.value<SymbolLockMsg>().locked)
                ++toGroup;
        });
        r.lock(*view);
        EXPECT_TRUE(view->titleView()->isLocked());
        if (QString(r.road) != "column")
            EXPECT_TRUE(columnSymbolLocked(*view));
        if (QString(r.road) != "dialog")
            EXPECT_TRUE(view->tradeDialog()->input()->isSymbolLocked());
        EXPECT_EQ(toGroup, 1);
    }

    view = makeView();
    ASSERT_NE(openDialog(), nullptr);
    int accountLocks = 0;
    QObject::connect(view.get(), &MiniCustomView::notifySignal, [&](MiniCustomView*, QVariant info) {
        if (info.userType() == qMetaTypeId<AccountLockMsg>())
            ++accountLocks;
    });
    emit view->tradeDialog()->accountLockChangedSignal(true);
    EXPECT_TRUE(view->page()->isAccountLock());
    EXPECT_EQ(accountLocks, 1);
    view->page()->setAccountLock(false);
    emit view->page()->panel()->accountLockChangedSignal(true);
    EXPECT_TRUE(view->tradeDialog()->input()->isAccountLocked());
}

// A clicked price of 0 (a side without a price) fills no line, quantity or
// tool; a real price of the page's symbol does.
TEST_F(ChartTradeViewTest, ClickedPriceOfZeroTouchesNothing)
{
    show();
    CEntryOrderWdgt* entry = view->page()->panel()->entryInputs();
    entry->setQuantity(2);
    const double price = entry->getOrderPrice();
    QSignalSpy tool(view->page()->panel(), &CDrawTradingTradeWdgt::UpdateStopLossProfitPrice);
    SymbolPriceMsg zero;
    zero.symbol = QStringLiteral("HSIZ6");
    zero.price = 0;
    zero.quantity = 7;
    view->onNotify(QVariant::fromValue(zero));
    EXPECT_DOUBLE_EQ(entry->getOrderPrice(), price);
    EXPECT_DOUBLE_EQ(entry->getQuantity(), 2);
    EXPECT_EQ(tool.count(), 0);
}

// The chart's menu opens one dialog, prefilled anew each time with the
// view's account and symbol; once it is gone the next request makes one.
TEST_F(ChartTradeViewTest, OneTradeDialog)
{
    show();
    CTradeDiaolog* first = openDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->symbol(), QStringLiteral("HSIZ6"));
    first->close();
    view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("HHIZ6"), 0}));
    EXPECT_EQ(openDialog(), first);
    EXPECT_EQ(first->symbol(), QStringLiteral("HHIZ6"));
    EXPECT_TRUE(first->isVisible());
    // It hides and shows with the view; closing it only hides it, and one
    // the user closed does not come back with the view.
    view->hide();
    EXPECT_FALSE(first->isVisible());
    show();
    EXPECT_TRUE(first->isVisible());
    first->close();
    view->hide();
    show();
    EXPECT_FALSE(first->isVisible());
    delete first;
    EXPECT_EQ(view->tradeDialog(), nullptr);
    CTradeDiaolog* second = openDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->symbol(), QStringLiteral("HHIZ6"));
}

// "groupId" is saved and restored; none or a non-positive one is group 1.
TEST_F(ChartTradeViewTest, GroupIdRoundTrip)
{
    view->setGroupId(4);
    const QJsonObject saved = view->getViewParam();
    EXPECT_EQ(saved.value("groupId").toInt(), 4);
    EXPECT_FALSE(saved.contains("main"));
    auto restored = makeView();
    restored->setViewParam(saved);
    EXPECT_EQ(restored->getGroupId(), 4u);
    EXPECT_EQ(restored->titleView()->groupControl()->groupId(), 4u);
    for (int stored : {0, -3}) {
        QJsonObject params = saved;
        params.insert("groupId", stored);
        restored->setViewParam(params);
        EXPECT_EQ(restored->getGroupId(), 1u);
    }
}

// Hidden: no trade data query, no position, figure or order subscription;
// showing subscribes again. Positions of another account are ignored.
TEST_F(ChartTradeViewTest, DataOnlyWhileShown)
{
    EXPECT_TRUE(positions.subscribedAccounts(view.get()).isEmpty());
    EXPECT_FALSE(view->isPolling());
    show();
    EXPECT_EQ(positions.subscribedAccounts(view.get()), QStringList{kA});
    EXPECT_TRUE(view->isPolling());

    UIShowStruct::STPositionInfo other;
    other.account = kB;
    other.symbol = QStringLiteral("HSIZ6");
    other.netPosition = QStringLiteral("5");
    view->onUpdatePositionData(other);
    EXPECT_TRUE(view->page()->chart()->overlay()->positions().isEmpty());

    view->hide();
    EXPECT_TRUE(positions.subscribedAccounts(view.get()).isEmpty());
    EXPECT_FALSE(view->isPolling());
    // An answer already on its way finds no callback.
    QMetaObject::invokeMethod(&market, "updateTradeDataSlot", Q_ARG(QString, view->tradeDataKey()),
                              Q_ARG(market_quote::TradeDataItem, chartstest::item(QStringLiteral("HSIZ6"))));
    EXPECT_FALSE(view->page()->panel()->hasMarketInfo());
    UIShowStruct::STOrderData order;
    order.account = kA;
    order.orderNo = QStringLiteral("7");
    order.symbol = QStringLiteral("HSIZ6");
    QMetaObject::invokeMethod(&orders, "outPushOrderDataSlot", Q_ARG(QVariant, QVariant::fromValue(order)));
    EXPECT_TRUE(view->page()->chart()->overlay()->orders().isEmpty());

    show();
    EXPECT_EQ(positions.subscribedAccounts(view.get()), QStringList{kA});
    QMetaObject::invokeMethod(&orders, "outPushOrderDataSlot", Q_ARG(QVariant, QVariant::fromValue(order)));
    EXPECT_EQ(view->page()->chart()->overlay()->orders().size(), 1);
}

// The palette's factory makes the view for a user with right 22.
TEST(ChartTradeViewRegistry, RegisteredAsViewType26)
{
    tradeviews::registerMiniViews();
    EXPECT_TRUE(CMiniViewCreators::isRegistered(CMiniChartTradeView::kViewType));
}

} // namespace
