// The theme menu of the running program driven with the X server's own
// mouse (XTest under Xvfb): one click on the title bar's theme button opens
// it and one click on "Dark" or "White" applies that theme, every time, as
// the main menu takes one click per choice.
#include "ProgramRig.h"

#include "MainMenu.h"
#include "NavigateBar.h"
#include "TestSupport.h"
#include "TitleBar.h"
#include "UiData.h"
#include "WexoClientMainWindow.h"
#include "XInput.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace programtest;

namespace {

QAction* actionNamed(QMenu* menu, const char* name)
{
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

} // namespace

TEST(ThemeMenuX11, OneRealClickOpensTheMenuAndOneChoosesATheme)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (platform xcb)";
    xinput::Device mouse;
    if (!mouse.ok())
        GTEST_SKIP() << "no XTEST extension";
    WexoClientMainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->isVisible(); }));
    QPushButton* button = window->titleBar()->m_btnThemes;
    auto* menu = window->findChild<ThemesMenu*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(menu, nullptr);
    QAction* dark = actionNamed(menu, "darkThemeAction");
    QAction* white = actionNamed(menu, "whiteThemeAction");
    ASSERT_TRUE(dark && white);
    const int before = UiData::instance()->getThemesType();

    // Six tries, each theme in turn, as the report counted them.
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE(attempt);
        QAction* choice = attempt % 2 == 0 ? white : dark;
        const int expected = choice == white ? 3 : 0;
        mouse.click(button);
        ASSERT_TRUE(testsupport::waitUntil([&] { return menu->isVisible(); })) << "the button's click opened nothing";
        const QPoint item = menu->mapToGlobal(menu->actionGeometry(choice).center());
        mouse.clickAt(item);
        EXPECT_TRUE(testsupport::waitUntil([&] { return UiData::instance()->getThemesType() == expected; }))
            << "one click on \"" << choice->text().toStdString() << "\" applied nothing";
        EXPECT_TRUE(testsupport::waitUntil([&] { return !menu->isVisible(); }));
        if (menu->isVisible())
            menu->hide();
    }

    // The main menu, for comparison: one click opens it.
    auto* mainMenu = window->findChild<MainMenu*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(mainMenu, nullptr);
    mouse.click(window->navigateBar()->m_btnMainMenu);
    EXPECT_TRUE(testsupport::waitUntil([&] { return mainMenu->isVisible(); }));
    mainMenu->hide();

    UiData::instance()->setThemes(before);
}
