// The notice poller against the sandbox notice service on 127.0.0.1.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <memory>

#include "CHttpClient.h"
#include "SandboxNotice.h"
#include "SessionsTestSupport.h"
#include "TestSupport.h"
#include "ThreadStateRegistry.h"

namespace {

using testsupport::waitUntil;
using Mode = sandbox::SandboxNotice::Mode;

struct NoticeFixture : ::testing::Test
{
    LogCapture log;
    sandbox::SandboxNotice service;
    std::unique_ptr<CHttpClient> client;
    QObject receiver;
    QList<HttpClient::TodoNoticeList> lists;

    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        client = std::make_unique<CHttpClient>(service.url(), QStringLiteral("2.3.4"));
        client->setIntervals(300, 200);
        QObject::connect(client.get(), &CHttpClient::outTodoListSignal, &receiver,
                         [this](HttpClient::TodoNoticeList l) { lists.append(l); });
    }
    void TearDown() override
    {
        client.reset();
        service.stop();
    }
};

TEST_F(NoticeFixture, NoticesAreParsedAndOtherKindsSkipped)
{
    sandbox::NoticeItem notice;
    notice.planCode = "PLAN-1";
    notice.cnTitle = "  系统\n  维护  ";
    notice.tcTitle = "系統維護";
    notice.enTitle = "\tSystem   maintenance ";
    notice.cnContent = "第一行\n第二行";
    notice.enContent = "line one\nline two";
    sandbox::NoticeItem other = notice;
    other.kind = "SURVEY";
    other.planCode = "PLAN-2";
    service.setNotices({notice, other});

    client->startUp();
    ASSERT_TRUE(waitUntil([&] { return !lists.isEmpty(); }));
    ASSERT_EQ(lists.first().size(), 1);
    const HttpClient::STTodoNotice& n = lists.first().first();
    EXPECT_EQ(n.planCode, "PLAN-1");
    EXPECT_EQ(n.cnTitle, QStringLiteral("系统 维护"));
    EXPECT_EQ(n.tcTitle, QStringLiteral("系統維護"));
    EXPECT_EQ(n.enTitle, "System maintenance");
    EXPECT_EQ(n.cnContent, QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(n.enContent, "line one\nline two");
    EXPECT_TRUE(n.tcContent.isEmpty());

    const auto request = service.peer().requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("Request-Origion"), "SwaggerBootstrapUi");
    EXPECT_EQ(request.header("Accept-Language"), "en-US");
    EXPECT_EQ(request.header("appVersion"), "2.3.4");
    EXPECT_EQ(request.header("accept"), "*/*");

    // Polled again at each interval; an empty list is still handed on.
    service.setNotices({});
    ASSERT_TRUE(waitUntil([&] { return lists.size() >= 2; }, 2000));
    EXPECT_TRUE(lists.last().isEmpty());
    EXPECT_EQ(CThreadStateRegistry::instance()->getState(ThreadSlot::NoticePoller), 0);
}

TEST_F(NoticeFixture, RepliesThatCarryNoListEmitNothing)
{
    const struct
    {
        const char* name;
        Mode mode;
        const char* line;
    } cases[] = {
        {"not JSON", Mode::BadJson, "[CHttpClient] Request todolist ParseError error:"},
        {"code 500", Mode::ErrorCode, "[CHttpClient] Request todolist Return error:{\"code\":500"},
        {"no code", Mode::NoCode, "[CHttpClient] Request todolist Return error:"},
    };
    client->startUp();
    for (const auto& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        service.setMode(c.mode);
        const int before = log.count(line);
        ASSERT_TRUE(waitUntil([&] { return log.count(line) > before; }, 2000)) << c.name;
    }
    EXPECT_TRUE(lists.isEmpty());
}

TEST_F(NoticeFixture, ASlowServiceIsGivenUpAfterTheTimeout)
{
    // Far slower than the 200 ms reply time-out: a bound well below it still
    // shows the reply was given up, with room for a loaded machine.
    service.setMode(Mode::Slow, 10000);
    QElapsedTimer clock;
    clock.start();
    client->startUp();
    ASSERT_TRUE(waitUntil([&] { return log.count("[CHttpClient] Request todolist ParseError error:") >= 1; }, 6000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(lists.isEmpty());
}

TEST_F(NoticeFixture, ClosingTheNoticesStopsPollingUntilTheNextStart)
{
    client->startUp();
    client->startUp();  // a second start does nothing
    ASSERT_TRUE(waitUntil([&] { return !lists.isEmpty(); }));
    EXPECT_EQ(log.count("[CHttpClient] Start HttpClientThread"), 1);

    QMetaObject::invokeMethod(client.get(), "onTodoClosed", Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return !client->isRunning(); }));
    const size_t requests = service.requestCount();
    QTest::qWait(700);
    EXPECT_EQ(service.requestCount(), requests);

    client->startUp();
    ASSERT_TRUE(service.waitForRequests(requests + 1));
}

} // namespace
