// The chart configuration collection: who is asked, when the wait ends, and
// what a late, double, foreign or nested answer does.
#include "ChartConfigDataManage.h"
#include "LogCapture.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A chart view whose page answers after a delay (or never, delay < 0).
class TestChartView : public CChartConfigDataCallback
{
public:
    TestChartView(CChartConfigDataManage& manage, int answerMs, int answers = 1)
        : m_manage(manage), m_answerMs(answerMs), m_answers(answers) {}
    void saveChartConfig() override
    {
        ++asked;
        if (onAsked)
            onAsked();
        if (m_answerMs < 0)
            return;
        for (int i = 0; i < m_answers; ++i)
            QTimer::singleShot(m_answerMs, [this] { m_manage.recvChartConfigData(this); });
    }
    int asked = 0;
    std::function<void()> onAsked;

private:
    CChartConfigDataManage& m_manage;
    int m_answerMs;
    int m_answers;
};

const QString kAllAnswered = QStringLiteral("[CChartConfigDataManage]  recv all chart config");

TEST(ChartConfigCollectionTest, RegistrationKeepsOrderAndOneEntryPerView)
{
    CChartConfigDataManage manage;
    TestChartView a(manage, -1), b(manage, -1);
    manage.addCallback(&a);
    manage.addCallback(&b);
    manage.addCallback(&a);  // a page reporting "symbol ready" again
    EXPECT_EQ(manage.callbacks(), (QList<CChartConfigDataCallback*>{&a, &b}));
    manage.removeCallback(&a);
    EXPECT_EQ(manage.callbacks(), (QList<CChartConfigDataCallback*>{&b}));
}

TEST(ChartConfigCollectionTest, WhenTheWaitEnds)
{
    struct Case
    {
        const char* label;
        QList<int> answerMs;   // one view each; -1 never answers
        int answersEach;
        bool listGiven;        // pass the views instead of an empty list
        bool removeFirst;      // unregister the first view once asked
        bool timesOut;
        bool logged;
    };
    const QList<Case> cases = {
        {"no views", {}, 1, false, false, false, false},
        {"all answer", {20, 40}, 1, false, false, false, true},
        {"one silent", {20, -1}, 1, false, false, true, false},
        {"a double answer counts twice", {20, -1}, 2, false, false, false, true},
        {"a removed view's answer is ignored", {20}, 1, false, true, true, false},
        {"only the given views are asked", {20}, 1, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        CChartConfigDataManage manage;
        std::vector<std::unique_ptr<TestChartView>> views;
        QList<CChartConfigDataCallback*> given;
        for (int ms : c.answerMs) {
            views.push_back(std::make_unique<TestChartView>(manage, ms, c.answersEach));
            manage.addCallback(views.back().get());
            given.append(views.back().get());
        }
        TestChartView bystander(manage, 10);
        if (c.listGiven)
            manage.addCallback(&bystander);
        if (c.removeFirst)
            views.front()->onAsked = [&] { manage.removeCallback(views.front().get()); };

        QElapsedTimer clock;
        clock.start();
        manage.saveAllChartConfig(c.listGiven ? given : QList<CChartConfigDataCallback*>{});
        const qint64 took = clock.elapsed();

        for (const auto& v : views)
            EXPECT_EQ(v->asked, 1);
        EXPECT_EQ(bystander.asked, 0);
        if (c.timesOut) {
            EXPECT_GE(took, CChartConfigDataManage::kWaitMs - 50);
        } else {
            EXPECT_LT(took, 1500);
        }
        EXPECT_FALSE(manage.isCollecting());
        EXPECT_EQ(log.count(kAllAnswered, "ui"), c.logged ? 1 : 0);
    }
}

TEST(ChartConfigCollectionTest, ACollectionDuringAnotherJoinsTheOuterWait)
{
    LogCapture log;
    CChartConfigDataManage manage;
    TestChartView outer(manage, 30), inner(manage, 200);
    manage.addCallback(&outer);
    manage.addCallback(&inner);
    int innerCalls = 0;
    bool innerReturnedAtOnce = false;
    // While the outer collection waits, a template save collects one view.
    QTimer::singleShot(10, [&] {
        QElapsedTimer t;
        t.start();
        manage.saveAllChartConfig({&inner});
        innerReturnedAtOnce = t.elapsed() < 100;
        ++innerCalls;
    });
    QElapsedTimer clock;
    clock.start();
    manage.saveAllChartConfig();
    const qint64 took = clock.elapsed();

    EXPECT_EQ(innerCalls, 1);
    EXPECT_TRUE(innerReturnedAtOnce);
    EXPECT_EQ(inner.asked, 2);  // once by each collection
    // The outer wait ended with the last awaited answer, not at the first.
    EXPECT_GE(took, 190);
    EXPECT_LT(took, CChartConfigDataManage::kWaitMs - 200);
    EXPECT_EQ(manage.pending(), 0);
    EXPECT_EQ(log.count(kAllAnswered, "ui"), 1);
}

} // namespace
