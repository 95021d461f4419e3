// The Flash Order view around the order-entry panel, trading at the sandbox
// gateway: the view works on the account its panel shows (a locked panel
// keeps its own), a late quote of the previous symbol sets no flash price,
// and the flash hot keys send one order per press, nothing while hidden, and
// no second Close All while one waits.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <functional>

#include "AccountLineView.h"
#include "LightOrderWidget.h"
#include "LinkMsgs.h"
#include "MiniFlashOrderView.h"
#include "MiniViewCreators.h"
#include "OrderRoadFixture.h"
#include "PositionDisplayRecords.h"
#include "PriceLines.h"
#include "QuoteDisplayRecords.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "SubTradeWidget.h"
#include "SymbolMsg.h"
#include "TradeMiniViews.h"
#include "UIDataManage.h"
#include "UIPositionDataManage.h"

namespace {

const QString kAccountA = QStringLiteral("C1001-A");
const QString kAccountB = QStringLiteral("C1001-B");
const QString kFuture = QStringLiteral("HSIZ6");
const QString kSecond = QStringLiteral("HHIZ6");

market_quote::TradeDataItem future(const QString& symbol)
{
    market_quote::TradeDataItem d;
    d.symbol = symbol;
    d.securityInfo = orderinputtest::hkfeFuture(symbol, symbol.left(3));
    d.spreadTable = orderinputtest::tickOfOne();
    d.lastPrice = 20001;
    d.levelQuot.bidLevels.append({20000, 5, 1});
    d.levelQuot.askLevels.append({20002, 7, 1});
    return d;
}

QuotationDisplayData quote(const QString& symbol, double bid, double ask)
{
    QuotationDisplayData r;
    r.symbol = r.quoteSymbol = symbol;
    r.exchange = QStringLiteral("HKFE");
    r.securityType = 2;
    r.bidLevels.append({QString::number(bid), QStringLiteral("5"), QStringLiteral("(1)")});
    r.askLevels.append({QString::number(ask), QStringLiteral("7"), QStringLiteral("(1)")});
    return r;
}

UIShowStruct::STPositionInfo position(const QString& account, const QString& net)
{
    UIShowStruct::STPositionInfo p;
    p.account = account;
    p.symbol = kFuture;
    p.netPosition = net;
    p.unrealizedPnl = QStringLiteral("120.00");
    p.pnl = QStringLiteral("150.00");
    return p;
}

// Confirms every order and runs `during` while the confirmation is open.
struct Confirmations : KyMsgNotification::IUiMsgNotification
{
    int asked = 0;
    std::function<void()> during;
    bool notify(int type, const QString&, const QVariant&) override
    {
        if (type == 1) {
            ++asked;
            if (during)
                during();
        }
        return true;
    }
};

struct FlashViewTest : OrderRoadFixture
{
    FlashViewTest() { entitlement = QStringLiteral("TRADE.HKFE,CORPRO.PREMIUM"); }

    std::unique_ptr<MiniCustomView> holder;
    miniFlashOrderView* view = nullptr;
    Confirmations confirmations;

    void SetUp() override
    {
        OrderRoadFixture::SetUp();
        orderinputtest::storeSecurity(future(kFuture).securityInfo);
        orderinputtest::storeSecurity(future(kSecond).securityInfo);
        tradeviews::registerMiniViews();
        CSubTradeWidget::setBridges({nullptr, manage.get(), nullptr});
        COrderMsgAnalysisManage::instance()->setNotifier(&confirmations);
    }
    void TearDown() override
    {
        holder.reset();
        CSubTradeWidget::setBridges({});
        CMiniViewCreators::clear();
        CSessionInfo::instance()->reset();
        SecurityBaseInfoManage::instance()->clear();
        CSpreadTableManage::instance()->clear();
        setRulesClock({});
        OrderRoadFixture::TearDown();
    }

    CSubTradeWidget* panel() const { return view->panel(); }
    CLightOrderWidget* page() const { return panel()->lightPage(); }

    // A shown view on the account and HSIZ6 (Flash page), its trade data and
    // a quote in, quantity 1.
    void open(const QJsonObject& extra = {})
    {
        holder.reset(CMiniViewCreators::createView(miniFlashOrderView::kViewType, nullptr));
        view = static_cast<miniFlashOrderView*>(holder.get());
        panel()->onUpdateAccountList({kAccountA, kAccountB});
        QJsonObject params{{"symbol", kFuture}, {"account", kAccountA}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            params.insert(it.key(), it.value());
        view->setViewParam(params);
        panel()->onBtnLightClickedSlot();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        panel()->updateTradeData(panel()->viewId(), future(kFuture));
        view->updateQuotationData(quote(kFuture, 20000, 20002));
        page()->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
    }
};

} // namespace

// A locked panel refuses a group account: the view keeps the panel's
// account for its positions and its answer; an unlocked one follows.
TEST_F(FlashViewTest, TheViewWorksOnTheAccountItsPanelShows)
{
    CUIPositionDataManage* positions = CUIDataManage::instance()->getUIPositionDataManage();
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked panel" : "unlocked panel");
        open(locked ? QJsonObject{{"AccountLock", true}} : QJsonObject{});
        ASSERT_EQ(panel()->accountLine()->isLocked(), locked);
        view->onNotify(QVariant::fromValue(AccountMsg{QString(), kAccountB}));
        const QString expected = locked ? kAccountA : kAccountB;
        EXPECT_EQ(view->getCurAccount(), expected);
        EXPECT_EQ(view->account(), expected);
        EXPECT_EQ(positions->subscribedAccounts(view), QStringList{expected});
        EXPECT_EQ(view->getViewParam().value("account").toString(), expected);
        // A position of the other account changes nothing shown.
        const QString shown = panel()->positionLabel()->text();
        view->onUpdatePositionData(position(locked ? kAccountB : kAccountA, QStringLiteral("3")));
        EXPECT_EQ(panel()->positionLabel()->text(), shown);
        view->onUpdatePositionData(position(expected, QStringLiteral("2")));
        EXPECT_TRUE(panel()->positionLabel()->text().startsWith(QStringLiteral("2 PL")));
    }
}

// After a group symbol change, a late quote of the previous symbol sets no
// flash price; the new symbol's quote does.
TEST_F(FlashViewTest, ALateQuoteOfThePreviousSymbolSetsNoFlashPrice)
{
    open();
    ASSERT_EQ(page()->sell1Label()->text(), QStringLiteral("Sell 1 20002"));
    view->onNotify(QVariant::fromValue(SymbolMsg{kSecond, 0}));
    ASSERT_EQ(view->symbol(), kSecond);
    const QString before = page()->sell1Label()->text();
    ASSERT_NE(before, QStringLiteral("Sell 1 20002"));
    view->updateQuotationData(quote(kFuture, 20000, 20002));
    EXPECT_EQ(page()->sell1Label()->text(), before);
    view->updateQuotationData(quote(kSecond, 8000, 8003));
    EXPECT_EQ(page()->sell1Label()->text(), QStringLiteral("Sell 1 8003"));
}

// Hot keys 7 to 10 press the flash buttons once per press: what a held key
// repeats while the confirmation is open (the hot key again, auto-repeated
// Enter) sends nothing more. A hidden view takes no hot key.
TEST_F(FlashViewTest, FlashHotKeysSendOneOrderPerPress)
{
    open();
    struct Case
    {
        uint key;
        int side;
        double price;
    };
    const Case cases[] = {{7, 0, 20002}, {8, 1, 20000}, {9, 0, 20000}, {10, 1, 20002}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const size_t before = adds().size();
        confirmations.during = [&] {
            for (int i = 0; i < 3; ++i) {
                view->onHotkeyTrigger(c.key);
                QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(page(), &repeat);
            }
        };
        view->onHotkeyTrigger(c.key);
        const auto got = addsAfter(before, 1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].side, c.side);
        EXPECT_DOUBLE_EQ(got[0].price, c.price);
    }
    confirmations.during = nullptr;
    const size_t before = adds().size();
    view->hide();
    for (uint key : {7u, 8u, 9u, 10u, 11u, 12u})
        view->onHotkeyTrigger(key);
    EXPECT_EQ(addsAfter(before, 0).size(), 0u);
}

// Close All by hot key waits for the order cache; 11 and 12 meanwhile do
// nothing, so one closing order goes out.
TEST_F(FlashViewTest, CloseAllAndReverseKeysWaitForThePendingOne)
{
    open();
    view->onUpdatePositionData(position(kAccountA, QStringLiteral("2")));
    ASSERT_TRUE(panel()->closeAllButton()->isVisible());
    orderinputtest::BoxAnswerer boxes;
    view->onHotkeyTrigger(12);
    ASSERT_TRUE(panel()->positionOperationPending());
    view->onHotkeyTrigger(12);
    view->onHotkeyTrigger(11);
    const auto got = addsAfter(0, 1);
    ASSERT_EQ(got.size(), 1u) << boxes.texts.join('|').toStdString() << " pending "
                              << panel()->positionOperationPending();
    EXPECT_EQ(got[0].side, 1);
    EXPECT_EQ(got[0].quantity, 2);
    EXPECT_EQ(confirmations.asked, 1) << boxes.texts.join('|').toStdString();
}
