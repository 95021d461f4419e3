// The workspace's clock view: the time from an injected clock at once and on
// every tick of the program's one-second clock, its fixed size kept on
// restore, its bare title bar, its translated title, and its registration.
#include <QApplication>
#include <QJsonArray>
#include <QLCDNumber>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "ClockTimer.h"
#include "InfoMiniViews.h"
#include "MiniClockView.h"
#include "MiniViewCreators.h"
#include "MiniViewManage.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TitleBars.h"
#include "UiData.h"

namespace {

// A clock the test sets; the real one again at the end.
struct PinnedClock
{
    QTime now{9, 5, 7};
    PinnedClock() { MiniClockView::setTimeSource([this] { return now; }); }
    ~PinnedClock() { MiniClockView::setTimeSource({}); }
};

// The program's clock ticking fast for a scope; as found afterwards.
struct FastProgramClock
{
    QTimer* timer = CClockTimer::instance();
    bool wasActive = timer->isActive();
    int interval = timer->interval();
    FastProgramClock() { timer->start(5); }
    ~FastProgramClock()
    {
        timer->setInterval(interval);
        if (!wasActive)
            timer->stop();
    }
};

} // namespace

TEST(MiniClockView, ShowsTheTimeAtOnceAndOnEveryTickOfTheProgramClock)
{
    PinnedClock clock;
    MiniClockView view;
    EXPECT_EQ(view.getViewType(), 14);
    EXPECT_EQ(view.clockView()->lcd()->digitCount(), 8);
    // Before any tick: the time of creation.
    EXPECT_EQ(view.clockView()->text(), QStringLiteral("09:05:07"));

    clock.now = QTime(23, 59, 58);
    {
        FastProgramClock ticking;
        EXPECT_TRUE(testsupport::waitUntil([&] { return view.clockView()->text() == "23:59:58"; }));
        clock.now = QTime(0, 0, 1);
        EXPECT_TRUE(testsupport::waitUntil([&] { return view.clockView()->text() == "00:00:01"; }));
    }
}

TEST(MiniClockView, FixedSizeKeptOnRestoreAndABareTitleBar)
{
    MiniClockView view;
    EXPECT_EQ(view.size(), QSize(210, 130));
    view.setViewParam(QJsonObject{{"geometry", QJsonArray{40, 600, 30, 900}}});
    EXPECT_EQ(view.geometry(), QRect(30, 40, 210, 130));
    // Geometry, ViewType and the link group are stored.
    EXPECT_EQ(view.getViewParam().keys(), (QStringList{"ViewType", "geometry", "groupId"}));

    view.show();
    ToolTittleView* title = view.titleView();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_FALSE(title->groupButton()->isVisible());
    auto* mode = title->findChild<QPushButton*>(QStringLiteral("pushButtonMod"));
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(mode->isVisible());
    EXPECT_EQ(title->titleLabel()->toolTip(), QStringLiteral("Clock"));
}

TEST(MiniClockView, TitleFollowsTheLanguage)
{
    MiniClockView view;
    {
        testui::LanguageScope chinese(0);
        // The language change reaches the widgets as an event.
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return view.titleView()->titleLabel()->toolTip() == QString::fromUtf8("时钟"); }));
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return view.titleView()->titleLabel()->toolTip() == "Clock"; }));
}

TEST(MiniClockView, RegisteredOnceForTheWorkspace)
{
    CMiniViewCreators::clear();
    infoviews::registerMiniViews();
    infoviews::registerMiniViews();
    // The quote view, the current-orders and history views, the account,
    // position and close-position views, the option chain, the clock, the
    // watch list and the order depth.
    EXPECT_EQ(CMiniViewCreators::registeredTypes(), (QList<int>{1, 4, 5, 8, 9, 13, 14, 21, 23, 25}));
    QWidget page;
    MiniCustomView* view = CMiniViewCreators::createView(14, &page);
    ASSERT_NE(qobject_cast<MiniClockView*>(view), nullptr);
    EXPECT_EQ(view->parentWidget(), &page);
    CMiniViewCreators::clear();
}

TEST(MiniClockView, ReviewGrab)
{
    PinnedClock clock;
    testui::forEachThemeAndLanguage([](int theme, int language) {
        MiniClockView view;
        view.show();
        testui::expectTextFits(&view, QStringLiteral("clock"));
        testui::grabForReview(&view, QStringLiteral("infoviews"),
                              QStringLiteral("miniClockView_") + testui::LanguageScope::languageName(language),
                              theme);
    });
}

TEST(MiniClockView, ReviewGrabThreeClocksInTwoGroups)
{
    PinnedClock clock;
    for (int theme : testui::reviewThemes()) {
        testui::UiThemeScope scope(theme);
        QMdiArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.resize(700, 320);
        const QList<QPair<QPoint, uint32_t>> placed = {{{10, 10}, 1}, {{240, 10}, 1}, {{10, 160}, 3}};
        QList<MiniClockView*> views;
        for (const auto& [at, group] : placed) {
            auto* v = new MiniClockView();
            v->setTemplateId(9);
            v->setTabPage(&area);
            area.addSubWindow(v);
            v->move(at);
            v->setGroupId(group);
            v->show();
            views << v;
        }
        area.show();
        CMiniViewManage::instance()->setSelectedView(views.at(1));
        // The selected view shows its group colour all round, the others on
        // their left edge only.
        EXPECT_TRUE(views.at(1)->borderStyleSheet().startsWith("#viewBorder{border:1px solid"));
        EXPECT_TRUE(views.at(2)->borderStyleSheet().contains(UiData::instance()->getGroupColor(3)));
        testui::grabForReview(&area, QStringLiteral("infoviews"), QStringLiteral("miniClockViews_twoGroups"), theme);
        CMiniViewManage::instance()->reset();
    }
}
