// The interim main window ends the event loop it runs under: 0 when closed,
// 6 on a change of account.
#include "InterimMainWindow.h"
#include "TestUi.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

TEST(CInterimMainWindowTest, CloseAndSwitchEndTheLoopWithTheirCodes)
{
    struct Case { const char* name; bool switchAccount; int code; };
    const Case cases[] = {{"close", false, 0}, {"switch", true, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInterimMainWindow window;
        EXPECT_TRUE(window.isVisible());
        QEventLoop loop;
        QTimer::singleShot(0, &window, [&] {
            if (c.switchAccount)
                window.on_changeAccount();
            else
                window.close();
        });
        EXPECT_EQ(loop.exec(), c.code);
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(CInterimMainWindowTest, ReviewGrab)
{
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        CInterimMainWindow window;
        window.resize(640, 400);
        testui::grabForReview(&window, "shell", "interim_window", theme);
    }
}
