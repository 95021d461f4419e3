// The workspace as the Trade page shows it, with the program's own clock
// views: two tabs (a built-in name and a new "Module"), three clocks in two
// link-group colours, the template button and the corner buttons; texts
// whole and glyphs present in the three languages, dark and white, and a
// review grab of each (only with TERMINAL_SCREENSHOT_DIR set).
#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "CustomTabPage.h"
#include "CustomTabWidget.h"
#include "IconCheck.h"
#include "InfoMiniViews.h"
#include "MiniClockView.h"
#include "MiniViewManage.h"
#include "TestUi.h"

namespace {

TEST(WorkspaceClocksGrabTest, ThreeClocksInTwoGroupsOnTheWorkspace)
{
    infoviews::registerMiniViews();
    MiniClockView::setTimeSource([] { return QTime(9, 30, 15); });
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix =
            language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        {
            CCustomTabWidget workspace(nullptr);
            workspace.resize(1100, 520);
            workspace.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
            workspace.addTemplateTab(QStringLiteral("Futures"));
            workspace.addTabButton()->click();
            const QList<QPoint> places = {{20, 20}, {250, 20}, {20, 170}};
            const QList<uint32_t> groups = {1, 1, 7};
            for (int i = 0; i < 3; ++i) {
                workspace.buttonClickCreatMiniClockView();
                MiniCustomView* clock =
                    CMiniViewManage::instance()->getTemplateViews(uint(workspace.currentTemplateId())).last();
                clock->move(places[i]);
                clock->setGroupId(groups[i]);
            }
            ASSERT_EQ(CMiniViewManage::instance()->getTemplateViewCount(uint(workspace.currentTemplateId())), 3);
            QApplication::processEvents();
            testui::grabForReview(&workspace, "workspace", "clocks" + suffix, theme);
            testui::expectTextFits(&workspace, QStringLiteral("workspace"));
            const testui::IconReport icons = testui::checkButtonIcons(&workspace);
            EXPECT_TRUE(icons.checked.contains(QStringLiteral("templateButton")));
            EXPECT_TRUE(icons.checked.contains(QStringLiteral("pushButtonTool")));
            EXPECT_TRUE(icons.problems.isEmpty()) << icons.problems.join('\n').toStdString();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CMiniViewManage::instance()->reset();
    });
    MiniClockView::setTimeSource({});
}

} // namespace
