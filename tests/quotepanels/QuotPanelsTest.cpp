// The quote panels' ticker rows: how they stack from the bottom line and how
// many fit the ticker's height. (The panels through the quote view that
// hosts them are the quote view's tests.)
#include "ArrowCellDelegate.h"
#include "CommonTableView.h"
#include "LevelQuoteViewA.h"
#include "LevelQuoteViewB.h"
#include "LevelQuoteViewD.h"
#include "PanelSamples.h"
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

