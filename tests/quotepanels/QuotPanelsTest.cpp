// The quote panels' ticker rows: how they stack from the bottom line and how
// many fit the ticker's height. (The panels through the quote view that
// hosts them are the quote view's tests.)
#include "ArrowCellDelegate.h"
#include "CommonTableView.h"
#include "LevelQuoteViewA.h"
#include "LevelQuoteViewB.h"
#include "LevelQuoteViewD.h"
#include "PanelSamples.h"
#include "PanelsTestSupport.h"
#include "QuotFutureView.h"
#include "QuotView.h"
#include "QuotViewB.h"
#include "QuotViewC.h"
#include "QuotViewL.h"
#include "TestSupport.h"
#include "TickDetailedDialogHook.h"
#include "TickerDataModel.h"
#include "TickerWidget.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace panelstest;

TEST(QuotPanels, TickerRowsStackUpwardFromTheBottomLine)
{
    RealSizeConfigScope sizes;
    struct Case
    {
        const char* name;
        QList<int> keys;
        QStringList prices; // rows 0..7, top to bottom
    };
    // Key k trades at 352.40 - 0.20 k; key 0 is the newest and goes on the
    // bottom line.
    const QList<Case> cases{
        {"three trades", {0, 1, 2}, {"", "", "", "", "", "352.00", "352.20", "352.40"}},
        {"key 2 missing", {0, 1, 3}, {"", "", "", "", "351.80", "", "352.20", "352.40"}},
        {"more than fit", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {"351.00", "351.20", "351.40", "351.60", "351.80", "352.00", "352.20", "352.40"}},
    };
    QuotView panel;
    panel.tickerWidget()->setFixedHeight(30 + 8 * 25 + 10);
    panel.resize(575, 500);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_EQ(panel.visibleRows(), 8);
    panel.setQuotationData(hkStock());
    for (const Case& c : cases) {
        panel.setTradeTickerData(0, 0, ticks(QStringLiteral("00700"), c.keys));
        QStringList prices;
        for (int r = 0; r < 8; ++r)
            prices.append(panel.tickerModel()->data(panel.tickerModel()->index(r, 1)).toString());
        EXPECT_EQ(prices, c.prices) << c.name;
        EXPECT_EQ(panel.arrowDelegate()->tickerRows().size(), panel.tickerRows().size()) << c.name;
    }
    // An empty answer empties the panel's rows; the table keeps its page.
    panel.setTradeTickerData(0, 0, {});
    EXPECT_TRUE(panel.tickerRows().isEmpty());
    EXPECT_EQ(panel.tickerModel()->leftPage().size(), 8);
    // One more row fitting empties the pages until the next answer.
    panel.tickerWidget()->setFixedHeight(30 + 9 * 25 + 10);
    panel.resize(575, 520);
    EXPECT_TRUE(testsupport::waitUntil([&] { return panel.visibleRows() == 9; }));
    EXPECT_TRUE(panel.tickerModel()->leftPage().isEmpty());
    EXPECT_EQ(panel.arrowDelegate()->visibleRows(), 9);
}

TEST(QuotPanels, RowsThatFitFollowTheTickerHeightAndATinyPanelDoesNotBreak)
{
    RealSizeConfigScope sizes;
    QuotViewC c;
    c.tickerTable()->setFixedHeight(124);
    c.resize(400, 395);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    EXPECT_EQ(c.visibleRows(), 4);
    c.setQuotationData(hkStock());
    c.setTradeTickerData(0, 0, ticks(QStringLiteral("00700"), {0, 1, 2, 3, 4}));
    EXPECT_EQ(c.tickerRows().size(), 4);
    EXPECT_EQ(c.tickerModel()->rowCount(), 4);

    // A's row count before layout would be (0 - 30) / 25: no rows, not -1.
    QuotView a;
    a.tickerWidget()->setFixedHeight(12);
    a.resize(575, 60);
    a.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    EXPECT_EQ(a.visibleRows(), 0);
    EXPECT_EQ(a.tickerModel()->rowCount(), 0);
    a.setQuotationData(hkStock());
    a.setTradeTickerData(0, 0, ticks(QStringLiteral("00700"), {0, 1}));
    EXPECT_TRUE(a.tickerRows().isEmpty());
    EXPECT_TRUE(a.clearData());
}


// A ticker line that stands for trades merged while the feed outran the
// terminal shows its mark where the type letter goes: every time cell fits
// its column in each theme and language, at the panel's width and a narrow
// one (review grabs with TERMINAL_SCREENSHOT_DIR).
TEST(QuotPanels, AMergedTickerLineFitsTheTimeColumn)
{
    RealSizeConfigScope sizes;
    testui::forEachThemeAndLanguage([](int theme, int language) {
        for (int width : {575, 360}) {
            QuotView panel;
            panel.tickerWidget()->setFixedHeight(30 + 8 * 25 + 10);
            panel.resize(width, 500);
            panel.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
            panel.setQuotationData(hkStock());
            QMap<int, Quotation::TradeTickerItem> rows = ticks(QStringLiteral("00700"), {0, 1, 2, 3, 4, 5, 6, 7});
            rows[0].time = QStringLiteral("10:15:59 *");
            rows[0].merged = 57;
            rows[0].volume = QStringLiteral("12800");
            rows[2].time = QStringLiteral("10:15:57 U");
            panel.setTradeTickerData(0, 0, rows);
            const QString where = QStringLiteral("ticker %1 px, theme %2, %3")
                                      .arg(width)
                                      .arg(theme)
                                      .arg(testui::LanguageScope::languageName(language));
            testui::expectTextFits(testui::itemTextFitFaults(panel.tickerTable(), 0), where);
            // The newest line is the bottom one.
            EXPECT_TRUE(panel.tickerModel()->data(panel.tickerModel()->index(7, 0), Qt::ToolTipRole).isValid());
            grab(&panel,
                 QStringLiteral("ticker_merged_line_%1px_%2").arg(width).arg(testui::LanguageScope::languageName(language)),
                 theme);
        }
    });
}
