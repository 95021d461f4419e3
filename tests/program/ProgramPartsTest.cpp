// The program the suite runs is the one the entry registers: the quote
// column has its symbol header and order panel, the ticker its history
// dialog, the option page its table, the session manager a serving chart
// server, and every kind of the Trade page's palette a view.
#include "ProgramRig.h"

#include "BaseConfig.h"
#include "Ccustomtradelist.h"
#include "CustomTabWidget.h"
#include "CustomTool.h"
#include "MiniViewCreators.h"
#include "NavigateBar.h"
#include "OptionQuote.h"
#include "QuoteService.h"
#include "QuotOptionViewHook.h"
#include "SessionManagement.h"
#include "StatisticsView.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"
#include "TickDetailedDialogHook.h"
#include "MiniCustomView.h"
#include "MiniViewManage.h"
#include "WebRendering.h"
#include "WexoClientMainWindow.h"

#include <QSurface>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

using namespace programtest;

TEST(ProgramParts, TheQuoteColumnHasItsHeaderAndOrderPanel)
{
    WexoClientMainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    window->navigateBar()->m_btnQuot->click();
    Ccustomtradelist* column = window->quotePage()->rightPanel();
    EXPECT_NE(dynamic_cast<CStatisticsView*>(column->statisticsView()), nullptr);
    auto* panel = dynamic_cast<CSubTradeWidget*>(column->subTradeWidget());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisibleTo(column));
    EXPECT_TRUE(tickDetailedDialogCreator() != nullptr);
    EXPECT_TRUE(quotOptionViewCreator() != nullptr);
    EXPECT_NE(window->quotePage()->optionPage()->optionView(), nullptr);
}

TEST(ProgramParts, TheChartServerServes)
{
    EXPECT_NE(CSessionManagement::getInstance()->getTVCommunicate(), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([] { return BaseConfig::instance()->getChartServer().webSocketPort != 0; }));
}

TEST(ProgramParts, EveryKindOfThePaletteMakesAView)
{
    WexoClientMainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    window->navigateBar()->m_btnTrade->click();
    CCustomTabWidget* workspace = window->workspace();
    if (!workspace->toolBox() || !workspace->toolBox()->isVisible())
        workspace->on_btnCustomTool();
    ASSERT_NE(workspace->toolBox(), nullptr);
    const QList<QToolButton*> buttons = workspace->toolBox()->viewButtons();
    EXPECT_GE(buttons.size(), 19);
    for (QToolButton* button : buttons)
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " " << button->text().toStdString();
}

// A web view drawn with OpenGL turns the whole window it sits in to OpenGL
// composition, so every small repaint of the main window is composed again
// for all of it. On a software rasteriser (or none, as headless here) the
// chart pages draw in software: a k-line view shown, and then hidden behind
// the Quote page, leaves the main window's raster surface as it was.
TEST(ProgramParts, AChartPageLeavesTheMainWindowRasterOnASoftwareRasteriser)
{
    if (!webrendering::isSoftwareRasteriser(webrendering::probeRenderer()))
        GTEST_SKIP() << "a graphics card draws here";
    WexoClientMainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    MiniCustomView* chart = openView(CMiniViewManage::kWebChartViewType);
    ASSERT_NE(chart, nullptr);
    // The page's own widget comes with its first load.
    const auto pageWidget = [&] {
        for (QWidget* w : chart->findChildren<QWidget*>())
            if (w->inherits("QQuickWidget"))
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return pageWidget() != nullptr && pageWidget()->isVisible(); }, 30000));
    EXPECT_EQ(window->windowHandle()->surfaceType(), QSurface::RasterSurface);
    window->navigateBar()->m_btnQuot->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !chart->isVisible(); }));
    EXPECT_EQ(window->windowHandle()->surfaceType(), QSurface::RasterSurface);
    closeView(chart);
}
