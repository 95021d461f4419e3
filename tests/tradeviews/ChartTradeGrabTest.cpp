// The Chart Trade view shows its texts whole in the three languages, dark
// and white: title with the tip, the order column with a position and a
// filled bracket, and the quick buy/sell window over the chart, locked and
// unlocked, and the box that names a bracket's entry when its attached
// order could not follow; review grabs of each (only with
// TERMINAL_SCREENSHOT_DIR set).
// The chart is the tests' stand-in page: the tool, the marks and the
// position line are the page's own drawing.
#include <QTest>

#include <gtest/gtest.h>

#include "BuySellWidget.h"
#include "CandlestickChartWidget.h"
#include "ChartBridgeRig.h"
#include "CommonMessageBox.h"
#include "CheckBox.h"
#include "DrawTradingTradeWidget.h"
#include "EntryOrderWidget.h"
#include "MiniChartTradeView.h"
#include "OrderRecords.h"
#include "TestUi.h"
#include "TradeViewsTestSupport.h"
#include "UpQuoteMainPage.h"

using namespace tradeviewstest;

namespace {

QString suffixOf(int language)
{
    return language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
}

// The view with the quick window painted where it floats.
QImage composed(CMiniChartTradeView& view)
{
    return testui::grabWithFloating(&view, {view.page()->buySellWidget()});
}

class ChartTradeGrabTest : public chartstest::BridgeFixture
{
};

TEST_F(ChartTradeGrabTest, ViewWithColumnAndQuickWindow)
{
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        CMiniChartTradeView::Bridges bridges;
        bridges.sessions = sessions.get();
        QWidget workspace;
        workspace.resize(1500, 700);
        auto* view = new CMiniChartTradeView(&workspace, bridges);
        view->setDialogParent(&workspace);
        view->page()->panel()->onUpdateAccountList({kAccount, kOtherAccount});
        view->setViewParam({{"symbol", "HSIZ6"}, {"account", kAccount}});
        view->resize(1400, 560);
        workspace.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
        market_quote::TradeDataItem data = hkfeFuture();
        data.levelQuot.bidLevels.append({19999, 5, 1});
        data.levelQuot.askLevels.append({20001, 7, 1});
        view->updateTradeData(view->tradeDataKey(), data);
        UIShowStruct::STPositionInfo position;
        position.account = kAccount;
        position.symbol = QStringLiteral("HSIZ6");
        position.netPosition = QStringLiteral("2");
        position.unrealizedPnl = QStringLiteral("1,200.00");
        position.pnl = QStringLiteral("1,500.00");
        view->onUpdatePositionData(position);
        emit view->page()->chart()->updateLongShortDirect(0);
        view->page()->panel()->onUpdateStopLossProfitPrice(20001, 19901, 20101);
        view->page()->panel()->entryInputs()->setQuantity(2);
        CBuySellWidget* quick = view->page()->buySellWidget();
        for (bool locked : {true, false}) {
            if (quick->lockBox())
                quick->lockBox()->setChecked(locked);
            const QString name = QStringLiteral("chart_trade") + (locked ? "_locked" : "_unlocked") + suffix;
            testui::saveReviewImage(composed(*view), "tradeviews", name, theme);
            testui::expectTextFits(view, QStringLiteral("chart trade view"));
            testui::expectTextFits(quick, QStringLiteral("quick buy/sell window"));
        }
        // The entry went, the attached order was refused after it.
        STAddOrderRequest entry;
        entry.account = kAccount;
        entry.symbol = QStringLiteral("HSIZ6");
        entry.orderType = 0;
        entry.quantity = 2;
        entry.price = 20001;
        testui::BoxAnswerer boxes;
        boxes.during = [&](CommonMessageBox* box) {
            testui::grabOpenBoxes("tradeviews", "chart_trade_attached_refused" + suffix, theme);
            testui::expectTextFits(box, QStringLiteral("attached order refused box"));
        };
        view->page()->panel()->showPartialSendBox(entry, QStringLiteral("HSIZ6"));
        EXPECT_EQ(boxes.texts.size(), 1);
    });
}

} // namespace
