// The stand-ins of the quote column's symbol header and order panel behind
// the column's creator hooks: what the column reads of them and the rules
// they keep (refused symbols, the trading information cleared by a symbol
// change, locks, hot keys only while shown and only with their buttons).
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ProcessStateReset.h"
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

TEST(TradeColumnStandIns, RegisteredCreatorsMakeTheStandIns)
{
    CStatisticsView::registerCreator();
    CSubTradeWidget::registerCreator();
    QWidget parent;
    // The parent lives on the stack and is declared first, so the smart pointer deletes the header
    // before the parent goes. In the reverse order the parent would delete its child and the
    // pointer would delete it a second time.
    std::unique_ptr<CStatisticsViewBase> header(statisticsViewCreator()(&parent));
    std::unique_ptr<CSubTradeWidgetBase> orders(subTradeWidgetCreator()(nullptr));
    EXPECT_NE(qobject_cast<CStatisticsView*>(header.get()), nullptr);
    EXPECT_EQ(header->parentWidget(), &parent);
    EXPECT_NE(qobject_cast<CSubTradeWidget*>(orders.get()), nullptr);
    header.reset();
    setStatisticsViewCreator({});
    setSubTradeWidgetCreator({});
    // An emptied hook converts to false, which is how a caller can tell that no creator is
    // registered.
    EXPECT_FALSE(statisticsViewCreator());
    EXPECT_FALSE(subTradeWidgetCreator());
}

TEST(TradeColumnStandIns, OrderPanelKeepsItsSymbolAccountAndTradingInformation)
{
    CSubTradeWidget panel;
    QSignalSpy symbols(&panel, &CSubTradeWidgetBase::symbolChangeSignal);
    QSignalSpy accounts(&panel, &CSubTradeWidgetBase::accountChangeSignal);
    QSignalSpy wheel(&panel, &CSubTradeWidgetBase::signWheelChangePrice);

    EXPECT_TRUE(panel.setSymbol(QStringLiteral("HSIZ6")));
    // Gives the panel trading information first, so that the next steps can tell a refused symbol,
    // which leaves it alone, from an accepted one, which clears it.
    panel.setMarketInfo(2, 1);
    EXPECT_TRUE(panel.hasMarketInfo());
    panel.setRefusedSymbols({QStringLiteral("BAD")});
    // A refusal returns false and changes nothing: HSIZ6 stays current and its trading information
    // stays valid.
    EXPECT_FALSE(panel.setSymbol(QStringLiteral("BAD")));
    EXPECT_EQ(panel.getCurSymbol(), "HSIZ6");
    EXPECT_TRUE(panel.hasMarketInfo());
    EXPECT_TRUE(panel.setSymbol(QStringLiteral("00700")));
    EXPECT_FALSE(panel.hasMarketInfo());
    // Two accepted symbols and one refused have gone through setSymbol by now, and none of them
    // raised the change signal.
    EXPECT_EQ(symbols.count(), 0);
    // Makes the next setSymbol call raise the signal itself. The signal carries the text given
    // here, MHIZ6, and not the HSIZ6 passed to that call, so the two sources can be told apart.
    panel.setAnnounceInsideSetSymbol(QStringLiteral("MHIZ6"));
    panel.setSymbol(QStringLiteral("HSIZ6"));
    ASSERT_EQ(symbols.count(), 1);
    EXPECT_EQ(symbols.at(0).at(0).toString(), "MHIZ6");

    panel.chooseAccount(QStringLiteral("A1"));
    EXPECT_EQ(panel.getCurAccount(), "A1");
    ASSERT_EQ(accounts.count(), 1);
    panel.stepPriceWithWheel();
    EXPECT_EQ(wheel.count(), 1);

    // Locks: with the symbol input hidden the symbol lock is not restored.
    panel.setViewParam(QJsonObject{{"AccountLock", true}, {"SymbolLock", true}, {"account", "B2"}});
    QJsonObject params;
    panel.getViewParam(params);
    EXPECT_TRUE(params.value("AccountLock").toBool());
    EXPECT_TRUE(params.value("SymbolLock").toBool());
    EXPECT_EQ(panel.getCurAccount(), "B2");
    panel.setSymbolLineShown(false);
    panel.setViewParam(QJsonObject{{"SymbolLock", true}});
    // Starts from an empty object, since the earlier one still holds a SymbolLock of true. The
    // check below passes both when the key is missing and when it is false.
    params = QJsonObject();
    panel.getViewParam(params);
    EXPECT_FALSE(params.value("SymbolLock").toBool());
    EXPECT_FALSE(panel.symbolLineShown());
}

TEST(TradeColumnStandIns, OrderPanelHotKeysOnlyWhileShownAndWithTheirButtons)
{
    CSubTradeWidget panel;
    // The panel has not been shown yet, so a key that is accepted further down leaves no trace
    // here.
    panel.onHotkeyTrigger(7);
    EXPECT_TRUE(panel.hotkeys().isEmpty());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Of the five ids, 6 and 13 are dropped and 7, 11 and 12 are kept in the order they came.
    for (uint id : {6u, 7u, 11u, 12u, 13u})
        panel.onHotkeyTrigger(id);
    EXPECT_EQ(panel.hotkeys(), QList<uint>({7, 11, 12}));
    panel.reverseButton()->hide();
    panel.closeAllButton()->hide();
    // With both buttons hidden, 11 and 12 are refused although the panel is still shown, so the
    // list keeps its three earlier entries.
    panel.onHotkeyTrigger(11);
    panel.onHotkeyTrigger(12);
    EXPECT_EQ(panel.hotkeys().size(), 3);
}

TEST(TradeColumnStandIns, HeaderShowsServerTextsAsTypedAndTheTypesDailyTable)
{
    CStatisticsView header;
    QuotationDisplayData r;
    r.symbol = QStringLiteral("00700");
    // The name carries markup on purpose: plain text format must show the tags as characters
    // instead of rendering bold text.
    r.name = QStringLiteral("<b>Tencent</b>");
    r.securityType = 1;
    r.lastPrice = QStringLiteral("320.2");
    r.lastTrend = QStringLiteral("up");
    r.lastColor = QColor(QStringLiteral("#18B894"));
    header.updateQuotation(r);
    EXPECT_EQ(header.nameLabel()->text(), "<b>Tencent</b>");
    EXPECT_EQ(header.nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(header.height(), 180);
    EXPECT_EQ(header.arrowLabel()->property("price").toString(), "up");
    header.clearData();
    EXPECT_TRUE(header.nameLabel()->text().isEmpty());
    EXPECT_EQ(header.height(), 170);
    r.securityType = 10;
    header.updateQuotation(r);
    // The height follows the security type: 180 for type 1, 170 once cleared, 120 for type 10.
    EXPECT_EQ(header.height(), 120);
    EXPECT_EQ(header.calls(), QStringList({"updateQuotation 00700", "clearData", "updateQuotation 00700"}));
}
