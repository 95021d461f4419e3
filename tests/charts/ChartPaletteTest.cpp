// The workspace's palette opens the Chart view through the view registry,
// as a user's press does: the creator the chart library registered builds
// the view on the process-wide session manager.
#include <QApplication>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ChartPage.h"
#include "ChartViews.h"
#include "ChartsView.h"
#include "CustomTabWidget.h"
#include "CustomTool.h"
#include "MiniViewCreators.h"
#include "MiniViewManage.h"
#include "PaletteSupport.h"
#include "SessionManagement.h"

TEST(ChartViewsPalette, TheKLineButtonOpensAChartViewOnItsPage)
{
    // The process-wide manager is made on first use and kept for the life of
    // the process by design; made here without a chart-bridge factory it
    // starts nothing and serves no bridge. Everything else is put back.
    ChartPage::setPageDirectory(QStringLiteral(TERMINAL_SOURCE_DIR "/resources/tradingView"));
    CMiniViewCreators::clear();
    charts::registerMiniViews();
    {
        CCustomTabWidget workspace(nullptr);
        CustomTool* tool = palettetest::openPalette(workspace);
        ASSERT_TRUE(tool);
        QToolButton* button = tool->buttonForViewType(ChartsView::kViewType);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled());
        const uint tab = uint(workspace.currentTemplateId());
        button->click();
        const QList<MiniCustomView*> views = CMiniViewManage::instance()->getTemplateViews(tab);
        ASSERT_EQ(1, views.size());
        auto* chart = qobject_cast<ChartsView*>(views.first());
        ASSERT_TRUE(chart);
        EXPECT_EQ(ChartsView::kViewType, chart->getViewType());
        EXPECT_GE(chart->chartViewId().toInt(), 101);
        ASSERT_TRUE(chart->page());
        EXPECT_EQ(QString::fromLatin1(ChartPage::kSimplePage), chart->page()->pageFile());
        EXPECT_TRUE(chart->page()->isLoaded());
        EXPECT_TRUE(chart->titleView());
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CMiniViewManage::instance()->reset();
    CMiniViewCreators::clear();
    ChartPage::setPageDirectory(QString());
}
