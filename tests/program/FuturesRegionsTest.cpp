// The futures page's regions through the program against the sandbox: a
// region picked puts the quote column on the first symbol its list shows,
// a future with a future's layout, quoted at its month's price (a main
// symbol is its month contract), and the order panel's trigger box keeps no
// price of the symbol shown before.
#include "ProgramRig.h"

#include "Ccustomtradelist.h"
#include "FuturQuote.h"
#include "NavigateBar.h"
#include "NormalOrderWidget.h"
#include "PriceLines.h"
#include "QuoteDisplayView.h"
#include "QuoteService.h"
#include "ScriptedMarket.h"
#include "SecurityBaseInfoManage.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"
#include "WexoClientMainWindow.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace programtest;

TEST(FuturesRegions, EachRegionOpensTheColumnOnItsListWithItsOwnPrices)
{
    sandbox::ScriptedMarket market;
    ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile()));
    ASSERT_TRUE(showColumn(QStringLiteral("HSImain")));
    CQuoteService* quotes = mainWindow()->quotePage();
    quotes->pageButton(1)->click();  // Futures
    CFuturQuote* futures = quotes->futuresPage();
    Ccustomtradelist* column = quotes->rightPanel();
    SymbolPriceLineView* trigger = columnPanel()->normalPage()->triggerLine();
    const struct
    {
        int region;
        const char* exchanges;  // of the region's main symbols
    } regions[] = {{1, "CBOT CME COMEX NYMEX"}, {2, "SGX"}, {4, "ICE"}, {0, "HKFE"}};
    for (const auto& r : regions) {
        SCOPED_TRACE(r.exchanges);
        const QString before = column->symbol();
        const double beforePrice = columnPanel()->m_tradeData.lastPrice;
        // An HSI price typed into the trigger box.
        trigger->getLineEdit()->setText(QString::number(beforePrice, 'f', 0));
        futures->regionButton(r.region)->click();
        QString listed;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            listed = futures->mainList()->getCellText(0, 1);
            return !listed.isEmpty() && column->symbol() == listed && columnPanel()->getCurSymbol() == listed
                   && columnPanel()->hasMarketInfo();
        })) << "column on " << column->symbol().toStdString() << ", list shows " << listed.toStdString();
        if (r.region == 0)
            EXPECT_EQ(listed, QStringLiteral("HSImain"));
        else
            EXPECT_NE(listed, before);
        const sandbox::QuoteFeedSymbol* main = market.find(listed.toStdString());
        ASSERT_NE(main, nullptr) << "a symbol the sandbox quotes";
        EXPECT_NE(QString::fromLatin1(r.exchanges).split(QLatin1Char(' ')).indexOf(QString::fromStdString(main->exchange)),
                  -1);
        const sandbox::QuoteFeedSymbol* month = market.find(main->contract);
        ASSERT_NE(month, nullptr) << listed.toStdString() << " stands for a month";
        // A future: no stock's broker queues; quoted at its month's level.
        market_quote::SecurityInfo info;
        ASSERT_TRUE(SecurityBaseInfoManage::instance()->getSecurityInfo(listed, info));
        EXPECT_EQ(info.prod_type, 2);
        EXPECT_FALSE(column->brokerWidget()->isVisible());
        ASSERT_TRUE(testsupport::waitUntil([&] { return columnPanel()->m_tradeData.lastPrice > 0; }));
        EXPECT_NEAR(columnPanel()->m_tradeData.lastPrice, month->basePrice, month->basePrice * 0.03);
        if (r.region != 0)
            EXPECT_NE(trigger->getLineEdit()->text(), QString::number(beforePrice, 'f', 0))
                << "the trigger box keeps the last symbol's price";
        const QString grabs = qEnvironmentVariable("TERMINAL_SCREENSHOT_DIR");
        if (!grabs.isEmpty()) {
            QDir().mkpath(grabs + QStringLiteral("/program"));
            mainWindow()->grab().save(grabs + QStringLiteral("/program/futures_region_%1.png").arg(r.region));
        }
    }
}
