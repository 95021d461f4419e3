// The notice poller against the sandbox notice service on 127.0.0.1.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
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

// The service starts first because the client takes its URL, and the client is destroyed before
// the service stops. With receiver as the connection's context the lambda runs in the test's
// thread whichever thread emits, so lists needs no lock.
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
    // Copied from a notice that parses, so its titles and texts cannot be why it is missing from
    // the list of one below.
    sandbox::NoticeItem other = notice;
    other.kind = "SURVEY";
    other.planCode = "PLAN-2";
    service.setNotices({notice, other});

    client->startUp();
    ASSERT_TRUE(waitUntil([&] { return !lists.isEmpty(); }));
    ASSERT_EQ(lists.first().size(), 1);
    const HttpClient::STTodoNotice& n = lists.first().first();
    EXPECT_EQ(n.planCode, "PLAN-1");
    // Titles are trimmed and inner runs of white space, line breaks included, become one space;
    // contents keep their line breaks.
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

// One HTTP/1.1 exchange written by hand (no header added by a library):
// the status code of the answer, 0 without one.
int rawStatus(quint16 port, const QByteArray& method, const QList<QPair<QByteArray, QByteArray>>& headers,
              const QByteArray& body)
{
    // The waits below block for at most 3 s each and need no event loop. The write is buffered,
    // and waitForReadyRead sends it.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return 0;
    QByteArray request = method + " " + sandbox::SandboxNotice::kPath + " HTTP/1.1\r\nHost: 127.0.0.1:"
                         + QByteArray::number(port) + "\r\nConnection: close\r\n";
    for (const auto& h : headers)
        request += h.first + ": " + h.second + "\r\n";
    if (!body.isEmpty())
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    request += "\r\n" + body;
    socket.write(request);
    QByteArray answer;
    // Stops at the first line end, since the status line is all that is read. A time-out or a
    // closed connection ends the loop too.
    while (!answer.contains("\r\n") && socket.waitForReadyRead(3000))
        answer += socket.readAll();
    // "HTTP/1.1 200 OK"
    const QList<QByteArray> words = answer.left(answer.indexOf("\r\n")).split(' ');
    // A line starting "HTTP/1.1 405" splits at the spaces and its second word gives 405. An empty
    // answer has too few words and gives 0, a status none of the cases expects.
    return words.size() >= 2 ? words.at(1).toInt() : 0;
}

// The service answers only the request the terminal sends (the poller's
// request itself is accepted by every other test here): each fault a client
// could make in it is refused.
TEST_F(NoticeFixture, TheServiceRefusesRequestsTheTerminalDoesNotSend)
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    // Must equal the version SetUp gives the client, or the poller's own request at the end would
    // be refused.
    service.setExpectedVersion("2.3.4");
    const Headers good = {{"Content-Type", "application/json"}, {"Request-Origion", "SwaggerBootstrapUi"},
                          {"accept", "*/*"},                    {"Authorization", ""},
                          {"Accept-Language", "en-US"},         {"appVersion", "2.3.4"}};
    // Names are compared byte for byte, letter case included; a name that is not in the list gives
    // a full copy.
    const auto without = [&good](const QByteArray& name) {
        Headers h;
        for (const auto& p : good) {
            if (p.first != name)
                h.append(p);
        }
        return h;
    };
    const auto with = [&without](const QByteArray& name, const QByteArray& value) {
        Headers h = without(name);
        h.append({name, value});
        return h;
    };
    // A wrong method is answered 405, a missing or wrong header or a body 400, credentials 401.
    // The POST row also carries a body, which alone would earn 400: its 405 shows that the method
    // decides first.
    const struct
    {
        const char* name;
        QByteArray method;
        Headers headers;
        QByteArray body;
        int status;
    } cases[] = {
        {"the terminal's request", "GET", good, {}, 200},
        {"header names in another case", "GET", with("request-origion", "SwaggerBootstrapUi"), {}, 200},
        {"POST", "POST", good, "{}", 405},
        {"DELETE", "DELETE", good, {}, 405},
        {"a body", "GET", good, "{}", 400},
        {"no Request-Origion", "GET", without("Request-Origion"), {}, 400},
        {"another Request-Origion", "GET", with("Request-Origion", "Swagger"), {}, 400},
        {"no Content-Type", "GET", without("Content-Type"), {}, 400},
        {"another Content-Type", "GET", with("Content-Type", "text/plain"), {}, 400},
        {"no accept", "GET", without("accept"), {}, 400},
        {"no Accept-Language", "GET", without("Accept-Language"), {}, 400},
        {"no appVersion", "GET", without("appVersion"), {}, 400},
        {"another appVersion", "GET", with("appVersion", "9.9.9"), {}, 400},
        {"credentials", "GET", with("Authorization", "Bearer abc"), {}, 401},
    };
    // Counts the rows with a status other than 200, 12 of the 14, for comparison with the
    // service's own record: one refusal per refused request and none for the accepted ones.
    int refused = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(rawStatus(service.port(), c.method, c.headers, c.body), c.status) << c.name;
        refused += c.status == 200 ? 0 : 1;
    }
    EXPECT_EQ(service.refusals().size(), size_t(refused));
    // The poller's own request goes through.
    client->startUp();
    ASSERT_TRUE(waitUntil([&] { return !lists.isEmpty(); }));
    // The client starts after the hand-written requests, so an unchanged count means its request
    // added no refusal.
    EXPECT_EQ(service.refusals().size(), size_t(refused));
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
        // The text awaited for "no code" also begins the "code 500" line, so lines from that case
        // would match. Taking the count first makes the wait need a new one.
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
    // A reply that is given up is logged as a ParseError, the same line the "not JSON" case waits
    // for.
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

    // The call is queued and returns at once, so the end of the thread has to be polled for.
    QMetaObject::invokeMethod(client.get(), "onTodoClosed", Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return !client->isRunning(); }));
    // Read after the thread has ended, so a last request cannot raise it during the wait. The 700
    // ms are more than twice the 300 given to setIntervals, time for a running poller to ask
    // again.
    const size_t requests = service.requestCount();
    QTest::qWait(700);
    EXPECT_EQ(service.requestCount(), requests);

    client->startUp();
    // One request beyond the count at the stop proves that the same client object can be started
    // again.
    ASSERT_TRUE(service.waitForRequests(requests + 1));
}

} // namespace
