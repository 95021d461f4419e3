// A centre's worker thread ends within the bound its shut-down is given, and a
// thread that does not is left alone rather than deleted while it runs.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include "CentreThread.h"
#include "LogCapture.h"
#include "TestSupport.h"

TEST(CentreThread, BusySlotBoundsTheShutDownAndKeepsTheThreadAlive)
{
    LogCapture log;
    // A centre stuck in one long slot: the thread's work does not return
    // until released.
    QSemaphore entered;
    QSemaphore release;
    QThread* thread = QThread::create([&] {
        entered.release();
        release.acquire();
    });
    thread->start();
    ASSERT_TRUE(entered.tryAcquire(1, 5000));

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(datacenter::stopCentreThread(thread, QStringLiteral("CTestCentre"), 150));
    EXPECT_LT(clock.elapsed(), 2000);
    QPointer<QThread> guard(thread);
    datacenter::deleteCentreThread(thread, QStringLiteral("CTestCentre"));
    EXPECT_FALSE(guard.isNull());  // still running: not deleted
    EXPECT_EQ(1, log.count(QStringLiteral("[CTestCentre] thread did not end within 150 ms"), "center"));
    EXPECT_EQ(1, log.count(QStringLiteral("[CTestCentre] thread still running, left in memory"), "center"));

    // Once the slot returns the thread ends and can go.
    release.release();
    EXPECT_TRUE(datacenter::stopCentreThread(thread, QStringLiteral("CTestCentre"), 5000));
    datacenter::deleteCentreThread(thread, QStringLiteral("CTestCentre"));
    EXPECT_TRUE(guard.isNull());
}

TEST(CentreThread, ThreadThatNeverRanStopsAtOnce)
{
    QThread* thread = new QThread;
    EXPECT_TRUE(datacenter::stopCentreThread(thread, QStringLiteral("CTestCentre"), 0));
    QPointer<QThread> guard(thread);
    datacenter::deleteCentreThread(thread, QStringLiteral("CTestCentre"));
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(datacenter::stopCentreThread(nullptr, QStringLiteral("CTestCentre"), 0));
}
