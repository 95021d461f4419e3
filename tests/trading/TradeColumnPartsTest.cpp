// The quote column's parts behind its creator hooks: the order-entry panel
// (symbol, account, locks, trading information, positions of its own account
// and symbol, hot keys only while shown and with their buttons, right 22),
// and the price-source pop-up (the symbol header has tests of its own).
#include <QApplication>
#include <algorithm>
#include <QFontMetrics>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "FollowPricePopWnd.h"
#include "LightOrderWidget.h"
#include "LogCapture.h"
#include "LoginRecords.h"
#include "PanelRig.h"
#include "ProcessStateReset.h"
#include "SessionInfo.h"
#include "SymbolMsg.h"
#include "StatisticsView.h"
#include "SubTradeWidget.h"
#include "TradeColumnHooks.h"

namespace {

// No creator outlives a test, even one that fails half-way.
const bool registered = resetProcessStateAroundEachTest([] {
    setStatisticsViewCreator({});
    setSubTradeWidgetCreator({});
});

} // namespace

using namespace paneltest;

TEST(TradeColumnParts, RegisteredCreatorsMakeThePanelAndTheHeader)
{
    CStatisticsView::registerCreator();
    CSubTradeWidget::registerCreator();
    QWidget parent;
    std::unique_ptr<CStatisticsViewBase> header(statisticsViewCreator()(&parent));
    std::unique_ptr<CSubTradeWidgetBase> orders(subTradeWidgetCreator()(nullptr));
    EXPECT_NE(qobject_cast<CStatisticsView*>(header.get()), nullptr);
    EXPECT_EQ(header->parentWidget(), &parent);
    EXPECT_NE(qobject_cast<CSubTradeWidget*>(orders.get()), nullptr);
    // Both pages are built; the Normal page is shown.
    auto* panel = qobject_cast<CSubTradeWidget*>(orders.get());
    ASSERT_NE(panel->lightPage(), nullptr);
    EXPECT_EQ(static_cast<QWidget*>(panel->normalPage()), panel->currentPage());
    header.reset();
    setStatisticsViewCreator({});
    setSubTradeWidgetCreator({});
    EXPECT_FALSE(statisticsViewCreator());
    EXPECT_FALSE(subTradeWidgetCreator());
}

TEST_F(PanelTest, PanelKeepsItsSymbolAccountLocksAndTradingInformation)
{
    panel = std::make_unique<CSubTradeWidget>();
    QSignalSpy symbols(panel.get(), &CSubTradeWidgetBase::symbolChangeSignal);
    QSignalSpy accountsSeen(panel.get(), &CSubTradeWidgetBase::accountChangeSignal);
    QSignalSpy links(panel.get(), &CSubTradeWidget::notifySignal);
    panel->onUpdateAccountList({kAccount, kOtherAccount});
    EXPECT_EQ(panel->getCurAccount(), kAccount);
    EXPECT_TRUE(panel->setAccount(kOtherAccount));
    EXPECT_FALSE(panel->setAccount(kOtherAccount));  // unchanged
    EXPECT_FALSE(panel->setAccount("C9999"));       // not in the list
    EXPECT_EQ(panel->getCurAccount(), kOtherAccount);
    EXPECT_EQ(accountsSeen.count(), 2);

    EXPECT_TRUE(panel->setSymbol("HSIZ6"));
    EXPECT_FALSE(panel->setSymbol("HSIZ6"));
    EXPECT_EQ(panel->getCurSymbol(), "HSIZ6");
    ASSERT_EQ(symbols.count(), 1);
    EXPECT_FALSE(panel->hasMarketInfo());
    // Trade data of another symbol is not taken.
    panel->updateTradeData(panel->viewId(), tradeData("HHIZ6", 1, 2));
    EXPECT_FALSE(panel->hasMarketInfo());
    panel->updateTradeData(panel->viewId(), tradeData("HSIZ6", 20000, 20002));
    EXPECT_TRUE(panel->hasMarketInfo());
    EXPECT_EQ(panel->marketSecurityType(), 2);
    EXPECT_EQ(panel->marketBoardLot(), 1);
    EXPECT_TRUE(panel->setSymbol("HHIZ6"));
    EXPECT_FALSE(panel->hasMarketInfo());
    ASSERT_GE(links.count(), 1);
    EXPECT_EQ(links.last().at(0).value<SymbolMsg>().symbol, "HHIZ6");

    // View parameters: an unlocked panel writes no lock; a lock of the
    // symbol is ignored once the symbol line is hidden.
    QJsonObject params;
    panel->getViewParam(params);
    EXPECT_FALSE(params.contains("AccountLock"));
    EXPECT_FALSE(params.contains("SymbolLock"));
    panel->setViewParam(QJsonObject{{"AccountLock", true}, {"SymbolLock", true}, {"account", kAccount}});
    panel->getViewParam(params);
    EXPECT_EQ(params.value("AccountLock"), true);
    EXPECT_EQ(params.value("SymbolLock"), true);
    EXPECT_EQ(panel->getCurAccount(), kAccount);
    EXPECT_FALSE(panel->setSymbol("HSIZ6"));  // locked
    panel->onNotify(QVariant::fromValue(SymbolMsg{"HSIZ6", 0}));
    EXPECT_EQ(panel->getCurSymbol(), "HHIZ6");
    panel->setSymbolLineShown(false);
    panel->setViewParam(QJsonObject{{"SymbolLock", true}});
    params = QJsonObject();
    panel->getViewParam(params);
    EXPECT_FALSE(params.contains("SymbolLock"));
    EXPECT_TRUE(panel->setSymbol("HSIZ6"));
}

// A window closed before the account list came (an early exit) saves the
// account its panel was given, not an empty one, and asks nobody for an
// account it cannot know yet; once the list came, the one shown is saved.
TEST_F(PanelTest, AnEarlyExitKeepsTheSavedAccount)
{
    LogCapture log;
    panel = std::make_unique<CSubTradeWidget>();
    QJsonObject params;
    panel->getViewParam(params);
    EXPECT_FALSE(params.contains("account"));  // none given, none shown

    panel->setViewParam(QJsonObject{{"account", kOtherAccount}});
    params = QJsonObject();
    panel->getViewParam(params);
    EXPECT_EQ(params.value("account").toString(), kOtherAccount);

    panel->onUpdateAccountList({kAccount, kOtherAccount});
    ASSERT_EQ(panel->getCurAccount(), kOtherAccount);
    EXPECT_TRUE(panel->setAccount(kAccount));
    params = QJsonObject();
    panel->getViewParam(params);
    EXPECT_EQ(params.value("account").toString(), kAccount);
    EXPECT_EQ(log.count("[CSubTradeWidget] account is empty", "ui"), 0);
}

TEST_F(PanelTest, PositionsOfTheCurrentAccountAndSymbolOnly)
{
    struct Case
    {
        const char* name;
        std::function<void(CSubTradeWidget*)> push;
        QString label;
        QString pnl;
        bool buttons;
    };
    const QList<Case> cases = {
        {"own long", [](CSubTradeWidget* p) { p->onUpdatePosition(position(kAccount, "HSIZ6", "3")); }, "3 PL 120.00",
         "150.00", true},
        {"own flat", [](CSubTradeWidget* p) { p->onUpdatePosition(position(kAccount, "HSIZ6", "0")); }, "0 PL 120.00",
         "150.00", false},
        {"another account", [](CSubTradeWidget* p) { p->onUpdatePosition(position(kOtherAccount, "HSIZ6", "4")); },
         "0 PL 0.00", "0.00", false},
        {"another symbol", [](CSubTradeWidget* p) { p->onUpdatePosition(position(kAccount, "HHIZ6", "4")); },
         "0 PL 0.00", "0.00", false},
        {"another account's list",
         [](CSubTradeWidget* p) {
             p->onUpdatePositionList({kOtherAccount, {position(kOtherAccount, "HSIZ6", "7")}});
         },
         "0 PL 0.00", "0.00", false},
        {"own list without the symbol",
         [](CSubTradeWidget* p) {
             p->onUpdatePosition(position(kAccount, "HSIZ6", "2"));
             p->onUpdatePositionList({kAccount, {position(kAccount, "HHIZ6", "7")}});
         },
         "0 PL 0.00", "0.00", false},
        {"own list", [](CSubTradeWidget* p) { p->onUpdatePositionList({kAccount, {position(kAccount, "HSIZ6", "-2")}}); },
         "-2 PL 120.00", "150.00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPanel();
        EXPECT_EQ(panel->positionLabel()->text(), "0 PL 0.00");
        c.push(panel.get());
        EXPECT_EQ(panel->positionLabel()->text(), c.label);
        EXPECT_EQ(panel->pnlLabel()->text(), c.pnl);
        EXPECT_EQ(panel->reverseButton()->isVisible(), c.buttons);
        EXPECT_EQ(panel->closeAllButton()->isVisible(), c.buttons);
        panel.reset();
    }
}

TEST_F(PanelTest, HotKeysOnlyWhileShownAndWithTheirButtons)
{
    openPanel();
    panel->hide();
    panel->onHotkeyTrigger(7);
    EXPECT_TRUE(sent.isEmpty());
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    for (uint id : {6u, 11u, 12u, 13u})
        panel->onHotkeyTrigger(id);  // no position: Reverse and Close All are hidden
    EXPECT_FALSE(panel->positionOperationPending());
    EXPECT_TRUE(sent.isEmpty());
    panel->onHotkeyTrigger(8);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].orderType, 1);
}

TEST_F(PanelTest, WithoutTheFullOrderRightNoPageOrPositionButtons)
{
    STLoginInfo login;
    login.result = true;
    login.clientId = kClient;
    login.entitlement = QStringLiteral("TRADE.HKFE");
    CSessionInfo::instance()->reset();
    CSessionInfo::instance()->setLoginInfo(login);
    openPanel();
    EXPECT_FALSE(panel->lightPageButton()->isVisible());
    EXPECT_FALSE(panel->normalPageButton()->isVisible());
    panel->onUpdatePosition(position(kAccount, "HSIZ6", "3"));
    EXPECT_EQ(panel->positionLabel()->text(), "3 PL 120.00");
    EXPECT_FALSE(panel->reverseButton()->isVisible());
    panel->onHotkeyTrigger(12);
    EXPECT_FALSE(panel->positionOperationPending());
}

TEST(TradeColumnParts, PricePopupButtonsAndWidth)
{
    CFollowPricePopWnd popup;
    const QList<QPushButton*> buttons = {popup.m_btnPrice, popup.m_btnMarketPrice, popup.m_btnBuy1Price,
                                         popup.m_btnSell1Price};
    QStringList texts;
    int widest = 0;
    for (QPushButton* b : buttons) {
        texts << b->text();
        EXPECT_EQ(b->objectName(), "btnPrice");
        EXPECT_EQ(b->property("Selected").toString(), "false");
        widest = std::max({widest, QFontMetrics(popup.font()).horizontalAdvance(b->text()) + 12, b->sizeHint().width()});
    }
    EXPECT_EQ(texts, QStringList({"Specified", "Follow market", "Follow buy 1", "Follow sell 1"}));
    // The widest text plus 12, or what a button needs under the theme.
    EXPECT_EQ(popup.width(), widest);
    EXPECT_TRUE(popup.windowFlags() & Qt::Popup);
    // Renamed by an owner, it keeps its width until a language change.
    popup.m_btnSell1Price->setText("Follow Ask 1 and a much longer text");
    EXPECT_EQ(popup.width(), widest);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&popup, &change);
    EXPECT_EQ(popup.width(), widest);
    EXPECT_EQ(popup.popupPosition(QPoint(500, 300)), QPoint(500 - popup.width() / 2, 316));
}
