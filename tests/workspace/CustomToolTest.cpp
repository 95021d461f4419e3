// The ToolBox palette: which buttons a user sees and where, grey buttons for
// kinds no library registered, each click's signal and log line, the drag by
// the title bar only, and texts that keep their line breaks in a new
// language.
#include "CustomTool.h"
#include "LogCapture.h"
#include "TabTestSupport.h"
#include "TestUi.h"
#include "TitleBars.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// "name@row,column" of every shown view button, in grid order.
QStringList gridPlaces(CustomTool& tool)
{
    // Keyed by cell rather than by creation order, because QMap hands its values back in ascending
    // key order. Two buttons in one cell would overwrite each other and shorten the list, so an
    // overlap also fails the comparison.
    QMap<int, QString> byCell;
    for (QToolButton* b : tool.viewButtons()) {
        // isHidden() rather than !isVisible(): callers pass a palette that was never shown, where
        // no child is visible yet, but only explicitly hidden ones count as hidden.
        if (b->isHidden())
            continue;
        auto* grid = qobject_cast<QGridLayout*>(b->parentWidget()->layout());
        // getItemPosition() leaves these untouched for an index the grid doesn't know, so a shown
        // button outside the grid would be listed as "@-1,-1".
        int row = -1, column = -1, rs = 0, cs = 0;
        grid->getItemPosition(grid->indexOf(b), &row, &column, &rs, &cs);
        // Row 1, column 3 becomes 13, after 12 and before 20. This reads row by row as long as the
        // grid has fewer than ten columns.
        byCell.insert(row * 10 + column, QStringLiteral("%1@%2,%3").arg(b->objectName()).arg(row).arg(column));
    }
    return byCell.values();
}

TEST(CustomToolTest, TheSixTradeKindsAreOfferedOnlyWithRight22AndLeaveNoGaps)
{
    struct Case
    {
        bool right;
        QStringList places;
    };
    // Four columns filled row by row: 13 buttons without the right, 19 with it. buttonCurrentOrder
    // is number 5 counting from 0 (1,1) in the short list; five trade buttons come in before it,
    // so it becomes number 10 (2,2).
    const Case cases[] = {
        {false,
         {"buttonMiniQuot@0,0", "buttonQuotCharts@0,1", "buttonMiniQuotOption@0,2", "buttonOptional@0,3",
          "buttonTrading@1,0", "buttonCurrentOrder@1,1", "buttonHisOrder@1,2", "buttonAccount@1,3",
          "buttonPosition@2,0", "buttonAccountTrade@2,1", "buttonClock@2,2", "buttonMiniTickChart@2,3",
          "buttonClosePosition@3,0"}},
        {true,
         {"buttonMiniQuot@0,0", "buttonQuotCharts@0,1", "buttonMiniQuotOption@0,2", "buttonOptional@0,3",
          "buttonTrading@1,0", "buttonAlgoTrade@1,1", "buttonOneClickTrade@1,2", "buttonFlashOrder@1,3",
          "buttonChartTrade@2,0", "buttonComboTrading@2,1", "buttonCurrentOrder@2,2", "buttonHisOrder@2,3",
          "buttonAccount@3,0", "buttonPosition@3,1", "buttonAccountTrade@3,2", "m_buttonOrderDepth@3,3",
          "buttonClock@4,0", "buttonMiniTickChart@4,1", "buttonClosePosition@4,2"}},
    };
    for (const Case& c : cases) {
        // The right is set before the palette is built, and each case builds its own, so this
        // covers the layout at construction and not a change of right on a living palette.
        tabtest::loginWithTradeRight(c.right);
        CustomTool tool(nullptr);
        EXPECT_EQ(gridPlaces(tool), c.places) << c.right;
    }
}

TEST(CustomToolTest, KindsThatNoLibraryRegisteredAreGrey)
{
    // With the right granted the trade buttons are offered too, so what is missing from the
    // enabled list is missing because of availability alone.
    tabtest::loginWithTradeRight(true);
    CustomTool tool(nullptr);
    tool.setViewTypeAvailable([](int type) { return type == 14 || type == 1; });
    QStringList enabled;
    for (QToolButton* b : tool.viewButtons()) {
        if (b->isEnabled())
            enabled << b->objectName();
    }
    // The order is that of viewButtons(), not of the types named in the predicate. The close
    // button belongs to no view type and must stay usable whatever the predicate says.
    EXPECT_EQ(enabled, QStringList({"buttonMiniQuot", "buttonClock"}));
    EXPECT_TRUE(tool.closeButton()->isEnabled());
    // A grey button sends nothing.
    QSignalSpy spy(&tool, &CustomTool::buttonClickMiniClockView);
    QSignalSpy trade(&tool, &CustomTool::buttonClickTradingView);
    tool.show();
    QTest::mouseClick(tool.buttonForViewType(2), Qt::LeftButton);
    // The counterpart to the click on the grey button: one signal here shows that simulated clicks
    // do arrive, so the zero for type 2 means something.
    QTest::mouseClick(tool.buttonForViewType(14), Qt::LeftButton);
    EXPECT_EQ(trade.count(), 0);
    EXPECT_EQ(spy.count(), 1);
    // Registering later turns a button on again.
    tool.setViewTypeAvailable([](int) { return true; });
    EXPECT_TRUE(tool.buttonForViewType(2)->isEnabled());
}

TEST(CustomToolTest, EachButtonLogsItsLineAndEmitsItsOwnSignal)
{
    tabtest::loginWithTradeRight(true);
    LogCapture log;
    CustomTool tool(nullptr);
    tool.setViewTypeAvailable([](int) { return true; });
    tool.show();
    struct Case
    {
        const char* button;
        // A signature string from SIGNAL(), so that one table can feed the string-based QSignalSpy
        // constructor.
        const char* signal;
        const char* line;
    };
    const Case cases[] = {
        {"buttonMiniQuot", SIGNAL(buttonClickMiniQuotView()), "[CustomTool] MiniQuotView button clicked"},
        {"buttonQuotCharts", SIGNAL(buttonClickQuotChartsView()), "[CustomTool] QuoChartsView button clicked"},
        {"buttonOptional", SIGNAL(buttonClickOptionalView()), "[CustomTool] OptionalView button clicked"},
        {"buttonTrading", SIGNAL(buttonClickTradingView()), "[CustomTool] TradingView button clicked"},
        {"buttonAlgoTrade", SIGNAL(buttonClickAlgoTradeView()), "[CustomTool] AlgoTradeView button clicked"},
        {"buttonOneClickTrade", SIGNAL(buttonClickOneClickTradeView()),
         "[CustomTool] OneClickTradView button clicked"},
        {"buttonFlashOrder", SIGNAL(buttonFlashOrderView()), "[CustomTool]  Flash Order button clicked"},
        {"buttonChartTrade", SIGNAL(buttonChartTradeView()), "[CustomTool]  Chart trade button clicked"},
        {"buttonComboTrading", SIGNAL(buttonClickComboTradeView()), "[CustomTool] ComboTradeView button clicked"},
        {"buttonCurrentOrder", SIGNAL(buttonClickCurrOrderView()), "[CustomTool] CurrentOrderView button clicked"},
        {"buttonHisOrder", SIGNAL(buttonClickHisOrderView()), "[CustomTool] HistoryOrderView button clicked"},
        {"buttonAccount", SIGNAL(buttonClickAccountView()), "[CustomTool] AccountView button clicked"},
        {"buttonPosition", SIGNAL(buttonClickPositionView()), "[CustomTool] PositionView button clicked"},
        {"buttonAccountTrade", SIGNAL(buttonAccountTradeView()), "[CustomTool]  Account Trade button clicked"},
        {"m_buttonOrderDepth", SIGNAL(buttonClickOrderDepthView()), "[CustomTool] Order depth button clicked"},
        {"buttonClock", SIGNAL(buttonClickMiniClockView()), "[CustomTool] MiniClockView button clicked"},
        {"buttonMiniTickChart", SIGNAL(buttonClickTickChartView()), "[CustomTool] Tick chart button clicked"},
        {"buttonClosePosition", SIGNAL(buttonClosePositionViewtView()),
         "[CustomTool]  Close Position button clicked"},
        {"pushButtonClose", SIGNAL(buttonClickClose()), "[CustomTool] close button clicked"},
    };
    // Every spy listens before the first click, and all[j] belongs to cases[j]; keep both in the
    // same order.
    QList<QSignalSpy*> all;
    for (const Case& c : cases)
        all << new QSignalSpy(&tool, c.signal);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // Looked up as QAbstractButton so that the close button fits the same table whatever its
        // concrete button class.
        auto* button = tool.findChild<QAbstractButton*>(QLatin1String(cases[i].button));
        ASSERT_TRUE(button) << cases[i].button;
        QTest::mouseClick(button, Qt::LeftButton);
        // Counts add up over the loop: after the click for i = 2, spies 0 to 2 must hold 1 and the
        // rest 0. A button that fires a neighbour's signal, or its own twice, is caught at once.
        for (int j = 0; j < all.size(); ++j)
            EXPECT_EQ(all[j]->count(), j <= i ? 1 : 0) << cases[i].button << " -> " << cases[j].signal;
        EXPECT_EQ(log.count(QLatin1String(cases[i].line), "ui"), 1) << cases[i].line;
    }
    qDeleteAll(all);
    EXPECT_TRUE(tool.isVisible()) << "the close button leaves hiding to the owner";
}

TEST(CustomToolTest, OnlyALeftPressStrictlyInsideTheTitleDragsButEveryLeftPressIsReported)
{
    tabtest::loginWithTradeRight(false);
    CustomTool tool(nullptr);
    tool.move(300, 200);
    tool.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tool));
    QSignalSpy pressed(&tool, &CustomTool::signMouseEvent);
    // This rectangle is in the coordinates of the title area's parent; the cases use it as palette
    // coordinates.
    const QRect title = tool.titleArea()->geometry();

    struct Case
    {
        const char* what;
        QPoint at;  // in the palette
        Qt::MouseButton button;
        bool drags;
        int reports;
    };
    // The top line still belongs to the rectangle, so it tells a strict inside test from a plain
    // contains().
    const Case cases[] = {
        {"inside the title", title.center(), Qt::LeftButton, true, 1},
        {"on the title's top line", QPoint(title.center().x(), title.top()), Qt::LeftButton, false, 1},
        {"grid background", QPoint(4, tool.height() - 4), Qt::LeftButton, false, 1},
        {"right button in the title", title.center(), Qt::RightButton, false, 0},
    };
    for (const Case& c : cases) {
        pressed.clear();
        const QPoint start = tool.pos();

        {
            // Sent straight to the palette, not to the child under the point, so its own handlers
            // decide from the position whether a drag starts.
            QMouseEvent press(QEvent::MouseButtonPress, c.at, tool.mapToGlobal(c.at), c.button, c.button,
                              Qt::NoModifier);
            QApplication::sendEvent(&tool, &press);
            const QPoint to = c.at + QPoint(40, 30);
            // A move has no triggering button; the held one appears only in the buttons state.
            QMouseEvent move(QEvent::MouseMove, to, tool.mapToGlobal(c.at) + QPoint(40, 30), Qt::NoButton,
                             c.button, Qt::NoModifier);
            QApplication::sendEvent(&tool, &move);
            // In the dragging case the palette has already moved, so the mapped global point lies
            // another (40, 30) further on. The position expected below is still start + (40, 30),
            // so the release itself must not move the window.
            QMouseEvent release(QEvent::MouseButtonRelease, to, tool.mapToGlobal(c.at) + QPoint(40, 30), c.button,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&tool, &release);
        }
        EXPECT_EQ(pressed.count(), c.reports) << c.what;
        if (c.drags)
            EXPECT_EQ(tool.pos(), start + QPoint(40, 30)) << c.what;
        else
            EXPECT_EQ(tool.pos(), start) << c.what;
        EXPECT_FALSE(tool.isDragging()) << c.what;
        // Undoes the drag, so that each case starts from the same place.
        tool.move(300, 200);
    }
}

TEST(CustomToolTest, ANewLanguageKeepsTheLineBreaksAndTranslatesTheTitle)
{
    tabtest::loginWithTradeRight(true);
    CustomTool tool(nullptr);
    auto* title = tool.findChild<ToolTittleView*>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->titleLabel()->toolTip(), "ToolBox");
    {
        testui::LanguageScope chinese(0);
        // Qt posts LanguageChange to the top-level widgets, so the texts change only once the
        // event loop has run. The same holds after the scope ends.
        QCoreApplication::processEvents();
        EXPECT_EQ(tool.buttonForViewType(1)->text(), QString::fromUtf8("迷你\n行情"));
        EXPECT_EQ(tool.buttonForViewType(27)->text(), QString::fromUtf8("闪电\n下单"));
        EXPECT_EQ(title->titleLabel()->toolTip(), QString::fromUtf8("工具箱"));
    }
    QCoreApplication::processEvents();
    // The space before the line break is part of the English text.
    EXPECT_EQ(tool.buttonForViewType(1)->text(), "Mini \nQuote");
    EXPECT_EQ(title->titleLabel()->toolTip(), "ToolBox");
}

} // namespace
