// The interim main window ends the application loop it runs under: 0 when
// closed, 6 on a change of account, an invalid session or a failed heartbeat.
#include "InterimMainWindow.h"
#include "TestUi.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(CInterimMainWindowTest, EachEndLeavesTheLoopWithItsCode)
{
    enum class End { Close, Switch, QuitApp, Relogin };
    struct Case { const char* name; End end; int code; };
    const Case cases[] = {{"close", End::Close, 0},
                          {"switch", End::Switch, 6},
                          {"invalid session", End::QuitApp, 6},
                          {"failed heartbeat", End::Relogin, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUILoginManage login;
        CInterimMainWindow window(&login);
        EXPECT_TRUE(window.isVisible());
        QTimer::singleShot(0, &window, [&] {
            switch (c.end) {
            case End::Close: window.close(); break;
            case End::Switch: window.on_changeAccount(); break;
            case End::QuitApp: window.onQuitApp(); break;
            case End::Relogin: emit login.outReloginsignal(); break;
            }
        });
        // The application loop, as the start sequence runs it: a bare
        // QEventLoop would leave the thread marked as quitting.
        EXPECT_EQ(QApplication::exec(), c.code);
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(CInterimMainWindowTest, ReviewGrab)
{
    CUILoginManage login;
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        CInterimMainWindow window(&login);
        window.resize(640, 400);
        testui::grabForReview(&window, "shell", "interim_window", theme);
    }
}
