// The navigation bar's hints, the title bar, the status bar's lights and the
// notice strip with its scrolling label.
#include "CheckBox.h"
#include "ClockTimer.h"
#include "CommonToolTip.h"
#include "IconCheck.h"
#include "LogCapture.h"
#include "LoginDataManager.h"
#include "NavigateBar.h"
#include "Rights.h"
#include "ScrollLabel.h"
#include "SessionInfo.h"
#include "StatusBar.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TitleBar.h"
#include "QuoteStatusView.h"
#include "UIConnectServerManage.h"
#include "UiMarketDataManage.h"
#include "UiData.h"

#include <QApplication>
#include <QDateTime>
#include <QHoverEvent>
#include <QMenu>
#include <QPointer>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Builds one notice for the strip. The same text fills the content in all three languages, so
// tests tell languages apart by title alone, and the English title doubles as planCode, so notices
// with equal English titles also share a code.
HttpClient::STTodoNotice notice(const QString& cn, const QString& tc, const QString& en,
                                const QString& text = QStringLiteral("text"))
{
    HttpClient::STTodoNotice n;
    n.planCode = en;
    n.cnTitle = cn;
    n.tcTitle = tc;
    n.enTitle = en;
    n.cnContent = n.tcContent = n.enContent = text;
    return n;
}

// Titles wide enough to scroll in the 380-pixel label whatever the font.
HttpClient::TodoNoticeList wideNotices()
{
    // The long English text sits in the cnTitle position because a status bar without a linked
    // store shows that title; the dashes only fill the two languages these tests never show.
    return {notice("System maintenance on Saturday morning", "-", "-"),
            notice("New products online next week", "-", "-"),
            notice("Holiday trading arrangements for the coming week", "-", "-")};
}

HttpClient::TodoNoticeList threeNotices()
{
    // The titles differ by language so that a test can see which one was rendered. The third has
    // the same characters in cnTitle and tcTitle, so only the first two can tell those languages
    // apart.
    return {notice(QStringLiteral("系统维护通知"), QStringLiteral("系統維護通知"), QStringLiteral("System maintenance")),
            notice(QStringLiteral("新产品上线"), QStringLiteral("新產品上線"), QStringLiteral("New products online")),
            notice(QStringLiteral("假期交易安排"), QStringLiteral("假期交易安排"),
                   QStringLiteral("Holiday trading arrangements for the coming week"))};
}

// Sends the hover event straight to the widget at mid-height, so the result does not depend on
// where the real mouse pointer is. A leave carries (-1, -1) as its old position; the other types
// repeat the current point.
void hover(QWidget* w, QEvent::Type type, int x)
{
    const QPointF at(x, w->height() / 2);
    QHoverEvent event(type, at, w->mapToGlobal(at), type == QEvent::HoverLeave ? QPointF(-1, -1) : at);
    QApplication::sendEvent(w, &event);
}

// Clicks at mid-height with x in the widget's own coordinates, the same scale titleAt() takes, so
// a position checked there can be reused here unchanged.
void click(QWidget* w, int x)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, w->height() / 2));
}

// The hint must belong to the window and not to the bar: the bar is 52 pixels wide and the hints
// are 84 or 100, and a child widget is clipped to its parent.
TEST(NavigateBarTest, HintsFollowTheButtons)
{
    QWidget window;
    window.resize(400, 600);
    // The central widget and the bar both lie at the origin of their parents, so bar coordinates
    // equal window coordinates. The geometry check below relies on this when it compares a
    // button's place with the hint's.
    QWidget central(&window);
    CNavigateBar bar(&central);
    bar.setGeometry(0, 0, 52, 553);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(bar.toolTip()->parentWidget(), &window);
    EXPECT_EQ(bar.m_btnQuot->objectName(), "btnQuot");
    EXPECT_EQ(bar.m_btnTrade->objectName(), "pushButtonCustomTrade");
    // An invalid QVariant means the property was never set: the main menu button has no selected
    // state, while the quote button starts with the string "false".
    EXPECT_EQ(bar.m_btnMainMenu->property("SelectedWidget"), QVariant());
    EXPECT_EQ(bar.m_btnQuot->property("SelectedWidget").toString(), "false");

    struct Case
    {
        QToolButton* button;
        const char* text;
        int width;
        // True where a press alone takes the hint away; for the other buttons it stays until the
        // mouse leaves.
        bool pressHides;
    };
    const QList<Case> cases = {{bar.m_btnQuot, "Quote", 84, false},
                               {bar.m_btnTrade, "Trade", 84, false},
                               {bar.m_btnMainMenu, "Setting", 84, true},
                               {bar.m_btnChartTrade, "Chart", 100, true},
                               {bar.m_btnLightTrade, "Flash", 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QApplication::sendEvent(c.button, &enter);
        const QRect g = c.button->geometry();
        EXPECT_TRUE(bar.toolTip()->isVisible());
        EXPECT_EQ(bar.toolTip()->text(), c.text);
        // The hint starts at the button's last column and 20 pixels above its last row. For a
        // button with right() 51 and bottom() 99 it stands at (51, 79), 48 pixels high.
        EXPECT_EQ(bar.toolTip()->geometry(), QRect(g.right(), g.bottom() - 20, c.width, 48));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(c.button, &press);
        EXPECT_EQ(bar.toolTip()->isVisible(), !c.pressHides);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c.button, &leave);
        // Whatever the press did, leaving hides the hint, so the next button starts with none
        // showing.
        EXPECT_FALSE(bar.toolTip()->isVisible());
    }
}

TEST(TitleBarTest, ClientIdLogoAndClock)
{
    LogCapture log;
    struct Case
    {
        const char* label;
        QString clientId;
        QString entitlement;
        QString shownName;
        QString logo;
    };
    const QList<Case> cases = {
        {"not logged in", QString(), QString(), "Not Login", "logoPushButton_lite"},
        // As the user's folder is named, not in the server's letter case.
        {"id answered in lower case", "demo", QString(), "DEMO", "logoPushButton_lite"},
        {"premium user", "C123", "CORPRO.PREMIUM", "C123", "logoPushButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        STLoginInfo info;
        info.clientId = c.clientId;
        info.entitlement = c.entitlement;
        // Both singletons get the login before the title bar is constructed, because name and logo
        // are checked right after construction, with no later signal to bring them in.
        CLoginDataManager::instance()->setLoginInfo(info);
        CSessionInfo::instance()->setLoginInfo(info);
        CTitleBar bar;
        EXPECT_EQ(bar.m_wdgtUserInfo->name(), c.shownName);
        EXPECT_EQ(bar.m_wdgtUserInfo->findChild<QLabel*>("labelName")->toolTip(), c.shownName);
        EXPECT_NE(bar.findChild<QPushButton*>(c.logo), nullptr);
        EXPECT_EQ(bar.m_btnMax->objectName(), "pushButtonMaximized");
        EXPECT_EQ(bar.m_btnMax->property("SelectedWidget").toString(), "false");
        // The bar has not been shown yet, so isVisible() would be false for every child.
        // isVisibleTo() asks whether the button would appear once the bar does, which is what must
        // be false here.
        EXPECT_FALSE(bar.findChild<QPushButton*>("m_layoutButton")->isVisibleTo(&bar));
        EXPECT_FALSE(bar.findChild<QPushButton*>("m_quoteChangeButton")->isVisibleTo(&bar));
        // Each edition's logo is a picture of its own in both themes.
        for (int theme : testui::reviewThemes()) {
            testui::ThemeFixture fixture(theme);
            bar.show();
            const testui::IconReport report = testui::checkButtonIcons(&bar);
            EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
            // An empty problem list proves nothing if the logo was passed over, so the report must
            // also name it among the icons it checked.
            EXPECT_TRUE(report.checked.contains(c.logo));
        }
    }
    // Both singletons outlive this test, so the last case's login is taken out again before the
    // clock part and later tests.
    CLoginDataManager::instance()->setLoginInfo(STLoginInfo());
    CSessionInfo::instance()->reset();

    // One-digit months, days and hours are padded to two places: 7 March, 9:05:03 becomes
    // "2024/03/07 09:05:03". The second date has two digits everywhere and needs no padding.
    EXPECT_EQ(CTitleBar::formatClock(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3))), "2024/03/07 09:05:03");
    EXPECT_EQ(CTitleBar::formatClock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))), "2026/12/31 23:59:59");

    // The clock follows the one-second timer.
    CTitleBar bar;
    const QRegularExpression shape(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    EXPECT_TRUE(shape.match(bar.clockText()).hasMatch()) << qPrintable(bar.clockText());
    QTimer* clock = CClockTimer::instance();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->interval(), 1000);
    // The text is read before the timer starts, so a change can be put down to a tick. Three
    // seconds leave room for more than one tick of the 1000 ms timer.
    const QString first = bar.clockText();
    CClockTimer::start();
    EXPECT_TRUE(testsupport::waitUntil([&] { return bar.clockText() != first; }, 3000));
    // The timer is a shared instance and would otherwise go on ticking through the tests that
    // follow.
    clock->stop();
}

TEST(TitleBarTest, LayoutMenuEmitsTheChosenActionOnce)
{
    CTitleBar bar;
    QSignalSpy save(&bar, &CTitleBar::saveDefaultLayoutSignal);
    QSignalSpy load(&bar, &CTitleBar::loadDefaultLayoutSignal);
    for (const bool choose : {true, false}) {
        QPointer<QMenu> seen;
        // Queued before the handler is called, so that it can run from inside an event loop the
        // open menu may be holding. It waits for the popup, triggers the first action in the first
        // round only, and closes the menu in both.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(testsupport::waitUntil([&] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
            seen = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (choose)
                seen->actions().at(0)->trigger();
            seen->close();
        });
        bar.onLayoutButtonClicked();
        ASSERT_TRUE(testsupport::waitUntil([&] { return seen.isNull(); }));  // deleted on close
    }
    // The counts cover both rounds: the first adds one save, the second closes the menu without a
    // choice and adds nothing. The load signal must not come along with either.
    EXPECT_EQ(save.count(), 1);
    EXPECT_EQ(load.count(), 0);
}

TEST(StatusBarTest, LightsFollowTheConnectionManager)
{
    CUIConnectServerManage manage;
    // Set before the bar exists, so the trade light can learn it only from the report made when
    // the bar registers, not from a later change.
    manage.m_duvConnected = true;
    CStatusBar::Links links;
    links.connect = &manage;
    CStatusBar bar(nullptr, links);
    EXPECT_EQ(bar.height(), 24);
    EXPECT_TRUE(bar.tradeLight()->isChecked());  // reported at registration
    EXPECT_FALSE(bar.quoteLight()->isChecked());
    EXPECT_EQ(bar.tradeLight()->text(), "Trade Server");
    EXPECT_EQ(bar.quoteLight()->text(), "Quote Server");
    EXPECT_EQ(bar.tradeLight()->objectName(), "chkBoxServer");
    // The search is limited to direct children, so the light has to sit on the bar itself and not
    // inside a nested container.
    EXPECT_FALSE(bar.findChild<CCheckBox*>("chkBoxServer", Qt::FindDirectChildrenOnly) == nullptr);

    // The slots are invoked by name through the meta-object. Caller and manager share a thread, so
    // the call is direct and the light can be checked on the next line without running an event
    // loop.
    QMetaObject::invokeMethod(&manage, "outUpdateQuoteServerStatusSlot", Q_ARG(bool, true));
    EXPECT_TRUE(bar.quoteLight()->isChecked());
    QMetaObject::invokeMethod(&manage, "outConnectStatusDuvSlot", Q_ARG(bool, false));
    EXPECT_FALSE(bar.tradeLight()->isChecked());

    // Clicks change nothing.
    bar.show();
    QTest::mouseClick(bar.tradeLight(), Qt::LeftButton);
    EXPECT_FALSE(bar.tradeLight()->isChecked());
    // The lights are disabled as well as unchanged: their state comes from the connection manager,
    // and a user's click must not make them disagree with it.
    EXPECT_FALSE(bar.tradeLight()->isEnabled());
}

TEST(StatusBarTest, HostsThePremiumLineWhenLinkedToTheMarket)
{
    {
        CStatusBar bar;
        // Without a market link there is no quote view, but a widget with the same object name
        // still holds its place, so a lookup by that name works in both setups.
        EXPECT_EQ(bar.quoteStatusView(), nullptr);
        EXPECT_EQ(bar.quoteWidget()->objectName(), "m_quoteWidget");
    }
    // Declared outside the inner scope so that it outlives the bar, which is given a pointer to it
    // through the links.
    UiMarketDataManage market;
    CStatusBar::Links links;
    links.market = &market;
    {
        CStatusBar bar(nullptr, links);
        ASSERT_NE(bar.quoteStatusView(), nullptr);
        EXPECT_EQ(bar.quoteWidget(), bar.quoteStatusView());
        EXPECT_EQ(bar.quoteWidget()->objectName(), "m_quoteWidget");
        EXPECT_EQ(bar.quoteWidget()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        // The refresh timer already runs after construction; the bar has not been shown at this
        // point.
        EXPECT_TRUE(bar.quoteStatusView()->refreshTimer().isActive());
    }
}

TEST(StatusBarTest, StripShowsHidesAndStaysClosed)
{
    CStatusBar bar;
    bar.resize(1200, 24);
    bar.show();
    EXPECT_FALSE(bar.todoWidget()->isVisible());
    bar.onTodoListSlot(threeNotices());
    EXPECT_TRUE(bar.todoWidget()->isVisible());
    const QString sep = CScrollLabel::kSeparator;
    // Each title is followed by a separator, the last one included: three titles give three
    // separators. The label can then run from the end of the text back into its beginning without
    // a gap missing.
    EXPECT_EQ(bar.todoLabel()->text(), QStringLiteral("系统维护通知") + sep + QStringLiteral("新产品上线") + sep
                                           + QStringLiteral("假期交易安排") + sep);
    // An empty list hides the strip but does not count as closing it; only the close button sets
    // the closed state, which later lists cannot undo on this bar.
    bar.onTodoListSlot({});
    EXPECT_FALSE(bar.todoWidget()->isVisible());
    bar.onTodoListSlot(threeNotices());

    QSignalSpy closed(&bar, &CStatusBar::todoClosedSignal);
    bar.todoCloseButton()->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(bar.isTodoClosed());
    EXPECT_FALSE(bar.todoWidget()->isVisible());
    bar.onTodoListSlot(threeNotices());
    EXPECT_FALSE(bar.todoWidget()->isVisible());
    EXPECT_FALSE(bar.todoLabel()->text().isEmpty());  // the text still follows
}

TEST(StatusBarTest, LanguageChangeRendersTheTitlesAgain)
{
    CLoginDataManager store;
    // View parameter 3 selects the title: 0 shows cnTitle, 1 tcTitle and 2 enTitle. The store is
    // local to the test, so the shared one keeps its language.
    store.setViewParam(3, 0);
    CStatusBar::Links links;
    links.store = &store;
    CStatusBar bar(nullptr, links);
    bar.onTodoListSlot(threeNotices());
    EXPECT_TRUE(bar.todoLabel()->text().startsWith(QStringLiteral("系统维护通知")));
    // The store changes first and the event follows, because the titles are chosen again when the
    // event arrives. No new list is sent, so the bar must have kept the notices.
    store.setViewParam(3, 2);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&bar, &change);
    EXPECT_TRUE(bar.todoLabel()->text().startsWith("System maintenance"));
    store.setViewParam(3, 1);
    // sendEvent() does not take ownership, so the same event on the stack can be sent a second
    // time.
    QApplication::sendEvent(&bar, &change);
    EXPECT_TRUE(bar.todoLabel()->text().startsWith(QStringLiteral("系統維護通知")));
}

TEST(ScrollLabelTest, ScrollsOnlyWhenWiderAndWraps)
{
    CScrollLabel label;
    label.setFixedWidth(380);
    label.show();
    label.setScrollText(QStringLiteral("Short") + CScrollLabel::kSeparator);
    EXPECT_FALSE(label.scrollTimer()->isActive());
    EXPECT_EQ(label.scrollOffset(), 0);

    const QString wide = QStringLiteral("Holiday trading arrangements for the coming week") + CScrollLabel::kSeparator
                         + QStringLiteral("System maintenance this weekend") + CScrollLabel::kSeparator;
    label.setScrollText(wide);
    EXPECT_TRUE(label.scrollTimer()->isActive());
    EXPECT_EQ(label.scrollTimer()->interval(), 300);
    // Calling the slot directly moves the text by one pixel without waiting 300 ms. No event loop
    // runs meanwhile, so the timer adds no steps of its own and the offsets below are exact.
    label.TimerOutSlot();
    const int textWidth = label.fontMetrics().horizontalAdvance(wide);
    EXPECT_EQ(label.textWidth(), textWidth);
    EXPECT_EQ(label.scrollOffset(), 1);
    // The drawn text must reach one label width beyond a single run, or the right side would go
    // blank near the end. With a text of 600 pixels in the 380-pixel label, offset 599 shows
    // columns 599 to 978, so 980 are enough.
    EXPECT_GE(label.fontMetrics().horizontalAdvance(label.displayText()), textWidth + label.width());
    // Starts at 1 because one step is already made. For a text width of 600 the loop makes 598
    // more, which brings the offset to 599, its highest value; the step after it wraps to 0.
    for (int i = 1; i < textWidth - 1; ++i)
        label.TimerOutSlot();
    EXPECT_EQ(label.scrollOffset(), textWidth - 1);
    label.TimerOutSlot();
    EXPECT_EQ(label.scrollOffset(), 0);  // wrapped after one text width
}

TEST(ScrollLabelTest, HoverHitTestAndClick)
{
    // Set before the bar is built, so that the label starts with the dark theme's highlight
    // colour; the later changes go through onThemesChanged().
    UiData::instance()->setThemes(BaseConfig::Themes_Dark);
    CStatusBar bar;
    bar.resize(1200, 24);
    bar.show();
    HttpClient::TodoNoticeList list = wideNotices();
    // This list is only prepared here and reaches the bar near the end of the test. Its untitled
    // notice takes index 1 and moves "New products online next week" to index 2.
    list.insert(1, notice(QString(), QString(), QString()));  // a notice without a title
    bar.onTodoListSlot(wideNotices());
    CScrollLabel* label = bar.todoLabel();
    EXPECT_EQ(label->highlightColor(), "#FFA800");
    bar.onThemesChanged(BaseConfig::Themes_White);
    EXPECT_EQ(label->highlightColor(), "#0078FF");
    bar.onThemesChanged(BaseConfig::Themes_Dark);
    label->repaint();  // stores the drawing rectangle

    const QFontMetrics fm = label->fontMetrics();
    const int sep = fm.horizontalAdvance(CScrollLabel::kSeparator);
    // The first title's zone spans the title plus one separator width. With a title of 260 pixels
    // and a separator of 20, firstEnd is 280: x 279 still gives the first title, 280 gives none
    // and 281 gives the second.
    const int firstEnd = sep + fm.horizontalAdvance(QStringLiteral("System maintenance on Saturday morning"));
    struct Case
    {
        int x;
        QString title;
    };
    const QList<Case> cases = {{1, QStringLiteral("System maintenance on Saturday morning")},
                               {firstEnd - 1, QStringLiteral("System maintenance on Saturday morning")},
                               {firstEnd, QString()},  // the boundary
                               {firstEnd + 1, QStringLiteral("New products online next week")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(label->titleAt(c.x), c.title);
    }

    // Hovering stops the scroll and marks the title; leaving restarts it.
    EXPECT_TRUE(label->scrollTimer()->isActive());
    hover(label, QEvent::HoverEnter, firstEnd + 1);
    EXPECT_FALSE(label->scrollTimer()->isActive());
    EXPECT_EQ(label->hoveredTitle(), QStringLiteral("New products online next week"));
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    // A move without a new enter must be enough to change the marked title, here from the second
    // back to the first.
    hover(label, QEvent::HoverMove, 1);
    EXPECT_EQ(label->hoveredTitle(), QStringLiteral("System maintenance on Saturday morning"));
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        bar.onThemesChanged(BaseConfig::ThemesType(theme));
        testui::grabForReview(&bar, "shell", "status_strip_hovered", theme);
    }
    // The leave comes after the pictures: the scroll stays stopped while they are taken, so the
    // text has not moved and the click positions below still match firstEnd.
    hover(label, QEvent::HoverLeave, -1);
    EXPECT_TRUE(label->hoveredTitle().isEmpty());
    EXPECT_TRUE(label->scrollTimer()->isActive());

    // A click opens the dialog at the first notice with that title; a click
    // on a boundary opens it only when a notice has an empty title.
    QList<int> opened;
    // Replaces the dialog by a recorder, so a click leaves only the notice index behind and
    // nothing waits for a user.
    bar.setDialogOpener([&](const HttpClient::TodoNoticeList&, int index, int, const QString&, const QString&) {
        opened << index;
    });
    click(label, firstEnd + 1);
    click(label, firstEnd);
    // Two clicks but one entry: the first lands on the second title, index 1, and the boundary
    // click matches no notice in this list.
    EXPECT_EQ(opened, QList<int>({1}));
    bar.onTodoListSlot(list);
    // The new list changes the text, so the label is painted again before the click to bring its
    // stored rectangle up to date.
    label->repaint();
    click(label, firstEnd);
    // The second 1 is the untitled notice, which now holds that index; the titled one that gave
    // the first 1 has moved on to 2.
    EXPECT_EQ(opened, QList<int>({1, 1}));
}

TEST(StatusBarTest, ReviewGrabsLightsOff)
{
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        // Manager and bar are made anew inside each theme, so the picture shows a bar constructed
        // under that theme and not one switched over to it.
        CUIConnectServerManage manage;
        CStatusBar::Links links;
        links.connect = &manage;
        CStatusBar bar(nullptr, links);
        bar.resize(1200, 24);
        testui::grabForReview(&bar, "shell", "status_bar_lights_off", theme);
    }
}

} // namespace
