// The workspace's own windows show their texts whole and their glyphs in the
// three languages, dark and white: the ToolBox palette with the kinds no
// library offers greyed, and the menu of built-in layouts; review grabs of
// each (only with TERMINAL_SCREENSHOT_DIR set).
#include "BaseConfig.h"
#include "CustomTemplateMenu.h"
#include "CustomTool.h"
#include "IconCheck.h"
#include "TabTestSupport.h"
#include "TestUi.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString languageSuffix(int language)
{
    return language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
}

TEST(WorkspaceGrabTest, ThePaletteWithGreyButtonsAndTheLayoutMenu)
{
    tabtest::loginWithTradeRight(true);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = languageSuffix(language);
        CustomTool tool(nullptr);
        tool.setViewTypeAvailable([](int type) { return type == 14; });
        tool.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tool));
        testui::grabForReview(&tool, "workspace", "palette" + suffix, theme);
        // The design fixes the buttons at 60 x 60: "WatchLists" fills the
        // whole width, which the check's style margins count as cut.
        testui::expectTextFits(&tool, QStringLiteral("palette"), {QStringLiteral("buttonOptional")});
        const testui::IconReport icons = testui::checkButtonIcons(&tool);
        EXPECT_EQ(icons.checked.size(), 20);  // nineteen kinds and the close button
        EXPECT_TRUE(icons.problems.isEmpty()) << icons.problems.join('\n').toStdString();

        CustomTemplateMenu menu(nullptr);
        menu.setTemplates(BaseConfig::instance()->readCommonCustomView());
        // The six layouts, a user's template and the manager, between lines.
        menu.setUserTemplates({QStringLiteral("Night session & spreads")});
        EXPECT_EQ(menu.actions().size(), 10);
        menu.popup(QPoint(100, 100));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        for (QAction* action : menu.actions()) {
            const int needed = menu.fontMetrics().horizontalAdvance(action->text());
            EXPECT_LT(needed, menu.actionGeometry(action).width()) << action->text().toStdString();
        }
        testui::grabForReview(&menu, "workspace", "template_menu" + suffix, theme);
        menu.close();
    });
}

} // namespace
