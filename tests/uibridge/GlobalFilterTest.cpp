// The idle screen-lock filter's states, driven by synthetic events.
#include "GlobalFilter.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(GlobalFilterTest, MinutesToIntervals)
{
    struct Case
    {
        int minute;
        bool enabled;
        int interval;  // only when enabled
    };
    const QList<Case> cases = {{1, true, 60000}, {30, true, 1800000}, {0, false, 0},
                               {31, false, 0},   {-5, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minute);
        GlobalFilter filter;
        EXPECT_TRUE(filter.setScreemLockMinute(c.minute));
        EXPECT_EQ(filter.isEnabled(), c.enabled);
        EXPECT_EQ(filter.idleTimer().isActive(), c.enabled);
        EXPECT_FALSE(filter.isLocked());
        if (c.enabled)
            EXPECT_EQ(filter.idleTimer().interval(), c.interval);
    }
}

// Sends one synthetic event through the filter; reports whether it restarted
// the countdown (the remaining time jumped back up).
bool restarts(GlobalFilter& filter, QEvent* event)
{
    QWidget target;
    QTest::qWait(200);  // of a 400 ms "minute"
    const int before = filter.idleTimer().remainingTime();
    EXPECT_FALSE(filter.eventFilter(&target, event));  // never consumed
    const int after = filter.idleTimer().remainingTime();
    return after > before + 100;
}

TEST(GlobalFilterTest, WhichEventsCountAsActivity)
{
    const QPointF p(5, 5);
    struct Case
    {
        const char* label;
        std::function<QEvent*()> make;
        bool counts;
    };
    const QList<Case> cases = {
        {"mouse press", [&] { return new QMouseEvent(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, {}); }, true},
        {"mouse move", [&] { return new QMouseEvent(QEvent::MouseMove, p, p, Qt::NoButton, Qt::NoButton, {}); }, true},
        {"key press", [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_A, {}); }, true},
        {"wheel", [&] { return new QWheelEvent(p, p, {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false); }, true},
        {"key release", [] { return new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, {}); }, false},
        {"mouse release", [&] { return new QMouseEvent(QEvent::MouseButtonRelease, p, p, Qt::LeftButton, Qt::NoButton, {}); }, false},
        {"double click", [&] { return new QMouseEvent(QEvent::MouseButtonDblClick, p, p, Qt::LeftButton, Qt::LeftButton, {}); }, false},
        {"focus in", [] { return new QFocusEvent(QEvent::FocusIn); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<QEvent> event(c.make());
        GlobalFilter armed;
        armed.setMinuteLength(400);
        armed.setScreemLockMinute(1);
        EXPECT_EQ(restarts(armed, event.get()), c.counts);
        // Off: nothing restarts (the timer is not even running).
        GlobalFilter off;
        off.setScreemLockMinute(0);
        EXPECT_FALSE(off.eventFilter(nullptr, event.get()));
        EXPECT_FALSE(off.idleTimer().isActive());
    }
}

TEST(GlobalFilterTest, ExpiryLockAndRelease)
{
    GlobalFilter filter;
    filter.setMinuteLength(40);  // a "minute" of 40 ms
    QSignalSpy locks(&filter, &GlobalFilter::screemLockSignal);
    filter.setScreemLockMinute(1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return locks.count() == 1; }, 3000));
    EXPECT_EQ(locks.first().first().toBool(), true);
    EXPECT_TRUE(filter.isLocked());
    EXPECT_FALSE(filter.idleTimer().isActive());

    // Locked: typing does not restart the timer, no second signal.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, {});
    filter.eventFilter(nullptr, &key);
    EXPECT_FALSE(filter.idleTimer().isActive());
    QTest::qWait(100);
    EXPECT_EQ(locks.count(), 1);

    // Unlock: armed again, expires again.
    filter.unlockScreem();
    EXPECT_FALSE(filter.isLocked());
    EXPECT_TRUE(filter.idleTimer().isActive());
    ASSERT_TRUE(testsupport::waitUntil([&] { return locks.count() == 2; }, 3000));

    // A new setting while locked clears the mark and counts again.
    filter.setScreemLockMinute(30);
    EXPECT_FALSE(filter.isLocked());
    EXPECT_TRUE(filter.idleTimer().isActive());

    // Locked, then switched off: unlock stops the timer and keeps the mark.
    filter.setMinuteLength(60000);
    GlobalFilter other;
    other.setMinuteLength(20);
    QSignalSpy otherLocks(&other, &GlobalFilter::screemLockSignal);
    other.setScreemLockMinute(1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return otherLocks.count() == 1; }, 3000));
    other.setScreemLockMinute(0);
    EXPECT_FALSE(other.isLocked());
    other.unlockScreem();
    EXPECT_FALSE(other.idleTimer().isActive());
}

// The lock is held by the window that shows it: when that window goes
// without a password (destroyed with the main window), the filter counts
// and locks again; a window replaced by a later one releases nothing.
TEST(GlobalFilterTest, TheLockFollowsItsWindow)
{
    GlobalFilter filter;
    filter.setMinuteLength(40);
    QSignalSpy locks(&filter, &GlobalFilter::screemLockSignal);
    filter.setScreemLockMinute(1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return locks.count() == 1; }, 3000));
    auto* first = new QObject;
    filter.setLockWindow(first);
    delete first;
    EXPECT_FALSE(filter.isLocked());
    EXPECT_TRUE(filter.idleTimer().isActive());
    ASSERT_TRUE(testsupport::waitUntil([&] { return locks.count() == 2; }, 3000));

    auto* stale = new QObject;
    filter.setLockWindow(stale);
    filter.unlockScreem();  // the right password
    ASSERT_TRUE(testsupport::waitUntil([&] { return locks.count() == 3; }, 3000));
    auto* current = new QObject;
    filter.setLockWindow(current);
    delete stale;  // the old window goes late: the new lock stays
    EXPECT_TRUE(filter.isLocked());
    delete current;
    EXPECT_FALSE(filter.isLocked());
    filter.setScreemLockMinute(0);
}

} // namespace
