// The local chart server against real clients: who gets in, the routes of a
// view, the page channel, and the publication of its ports and token.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrl>

#include "ChartTestSupport.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "TradingViewInterface.h"

namespace {

QJsonObject json(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

class ChartServerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(rig.start()); }
    LogCapture log;
    ChartServerRig rig;
};

TEST_F(ChartServerTest, HttpRequestsNeedTokenLoopbackHostAndFileOrigin)
{
    auto page = rig.page(QStringLiteral("v1"));
    emit rig.server->initRouteSignal(QStringLiteral("v1"));
    emit rig.server->setSymbolSignal(QStringLiteral("v1"), QVariant::fromValue(makeItem(QStringLiteral("HSIZ6"))));
    ASSERT_FALSE(page->waitFor(QStringLiteral("setSymbol")).isEmpty());

    const QByteArray port = QByteArray::number(rig.access.httpPort);
    const QString good = rig.tokenQuery();
    QString wrong = good;
    wrong[wrong.size() - 1] = wrong.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    struct Case
    {
        const char* name;
        QString query;
        QByteArray host;
        QByteArray origin;
        int status;
    };
    const Case cases[] = {
        {"right token", good, "127.0.0.1:" + port, {}, 200},
        {"localhost host", good, "localhost:" + port, {}, 200},
        {"file origin", good, "127.0.0.1:" + port, "file://", 200},
        {"wrong token", wrong, "127.0.0.1:" + port, {}, 403},
        {"no token", QString(), "127.0.0.1:" + port, {}, 403},
        {"right then wrong token", good + "&" + wrong, "127.0.0.1:" + port, {}, 403},
        {"token of another length", good + "00", "127.0.0.1:" + port, {}, 403},
        {"rebinding host", good, "evil.example:" + port, {}, 403},
        {"host without port", good, "127.0.0.1", {}, 403},
        {"host with another port", good, "127.0.0.1:1", {}, 403},
        {"web origin", good, "127.0.0.1:" + port, "http://evil.example", 403},
        // The page socket's origin: the same rule on both servers.
        {"null origin over http", good, "127.0.0.1:" + port, "null", 200},
    };
    const char* paths[] = {"/api/v1/config?", "/api/v1/time?", "/api/v1/symbols?symbol=HSIZ6&",
                           "/api/v1/history?symbol=HSIZ6&resolution=1d&from=100&to=200&"};
    for (const Case& c : cases) {
        for (const char* path : paths) {
            SCOPED_TRACE(std::string(c.name) + " " + path);
            const HttpAnswer a = rig.get(QString::fromLatin1(path) + c.query, c.host, c.origin);
            ASSERT_TRUE(a.finished);
            EXPECT_EQ(a.status, c.status);
            if (c.status == 403) {
                EXPECT_TRUE(a.body.isEmpty());
                EXPECT_TRUE(a.header("Access-Control-Allow-Origin").isEmpty());
                EXPECT_TRUE(a.header("Server").isEmpty());
            } else {
                EXPECT_EQ(a.header("Server"), "Super server!");
                EXPECT_EQ(a.header("Access-Control-Allow-Origin"), "*");
                EXPECT_EQ(a.header("Access-Control-Allow-Headers"), "x-requested-with");
                EXPECT_EQ(a.header("Access-Control-Allow-Methods"), "POST, GET, OPTIONS");
            }
        }
    }
    // A path no route serves: refused without the token, not found with it.
    EXPECT_EQ(rig.get(QStringLiteral("/nothing?") + wrong).status, 403);
    EXPECT_EQ(rig.get(QStringLiteral("/nothing?") + good).status, 404);
    // Refused requests never reached the symbol check of a route.
    EXPECT_EQ(log.count(QStringLiteral("symbol not equal")), 0);
    // The token is in no log line.
    EXPECT_FALSE(log.allText().contains(rig.access.token));
}

TEST_F(ChartServerTest, WebSocketRefusesOtherOriginsAndClosesBadTokensWith1008)
{
    struct Case
    {
        const char* name;
        QString origin;
        bool goodToken;
        bool connects;
        int closeCode; // when connected but refused
    };
    const Case cases[] = {
        {"null origin, token", QStringLiteral("null"), true, true, 0},
        {"file origin, token", QStringLiteral("file://"), true, true, 0},
        {"no origin, token", QString(), true, true, 0},
        {"web origin, token", QStringLiteral("http://evil.example"), true, false, 0},
        {"null origin, wrong token", QStringLiteral("null"), false, true, 1008},
        {"no origin, no token", QString(), false, true, 1008},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int messagesBefore = rig.viewMessages.size();
        TestPage page(c.origin);
        const QString query = c.goodToken ? rig.tokenQuery() : QStringLiteral("token=00");
        const bool connected = page.open(rig.access.webSocketPort, query);
        EXPECT_EQ(connected, c.connects);
        if (!connected)
            continue;
        page.send({{"function", "onInitViewId"}, {"viewId", "intruder"}});
        if (c.closeCode != 0) {
            ASSERT_TRUE(testsupport::waitUntil([&] { return page.wasDisconnected; }));
            EXPECT_EQ(page.socket.closeCode(), c.closeCode);
        } else {
            ASSERT_TRUE(testsupport::waitUntil([&] { return rig.viewMessages.size() > messagesBefore; }));
        }
        if (c.closeCode != 0) {
            // Give a wrongly accepted message time to arrive.
            TestPage probe(QStringLiteral("null"));
            ASSERT_TRUE(probe.open(rig.access.webSocketPort, rig.tokenQuery()));
            probe.send({{"function", "onInitViewId"}, {"viewId", "probe"}});
            ASSERT_TRUE(testsupport::waitUntil([&] { return rig.viewMessages.size() > messagesBefore; }));
            EXPECT_EQ(rig.viewMessages.last().value("viewId").toString(), QStringLiteral("probe"));
            EXPECT_EQ(rig.viewMessages.size(), messagesBefore + 1);
        }
    }
    EXPECT_FALSE(log.allText().contains(rig.access.token));
}

TEST_F(ChartServerTest, RoutesOfAViewCheckItsSymbolAndParseTheRawQuery)
{
    auto pageA = rig.page(QStringLiteral("a.b"));
    auto pageB = rig.page(QStringLiteral("B"));
    emit rig.server->initRouteSignal(QStringLiteral("a.b"));
    emit rig.server->initRouteSignal(QStringLiteral("B"));
    emit rig.server->setSymbolSignal(QStringLiteral("a.b"), QVariant::fromValue(makeItem(QStringLiteral("X&Y"))));
    emit rig.server->setSymbolSignal(QStringLiteral("B"), QVariant::fromValue(makeItem(QStringLiteral("HSIZ6"))));
    ASSERT_FALSE(pageA->waitFor(QStringLiteral("setSymbol")).isEmpty());
    ASSERT_FALSE(pageB->waitFor(QStringLiteral("setSymbol")).isEmpty());
    const QString t = QStringLiteral("&") + rig.tokenQuery();
    struct Case
    {
        const char* name;
        QString path;
        int status;
        QString expectName; // "name" of a symbol answer; "{}" for an empty object
    };
    const Case cases[] = {
        {"encoded & kept in the symbol", "/api/a.b/symbols?symbol=X%26Y" + t, 200, "X&Y"},
        {"other view's symbol", "/api/B/symbols?symbol=X%26Y" + t, 200, "{}"},
        {"own symbol of B", "/api/B/symbols?symbol=HSIZ6" + t, 200, "HSIZ6"},
        {"second symbol counts", "/api/B/symbols?symbol=X&symbol=HSIZ6" + t, 200, "HSIZ6"},
        {"escaped id: dot is no wildcard", "/api/aXb/symbols?symbol=X%26Y" + t, 404, ""},
        {"last letter optional", "/api/B/symbol?symbol=HSIZ6" + t, 200, "HSIZ6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpAnswer a = rig.get(c.path);
        EXPECT_EQ(a.status, c.status);
        if (c.expectName == QLatin1String("{}"))
            EXPECT_TRUE(json(a.body).isEmpty());
        else if (!c.expectName.isEmpty())
            EXPECT_EQ(json(a.body).value("name").toString(), c.expectName);
    }
    // Config without its last letter; time as seconds to the millisecond,
    // the clock's now.
    const HttpAnswer config = rig.get("/api/B/confi?" + rig.tokenQuery());
    EXPECT_EQ(json(config.body).value("supported_resolutions").toArray().size(), 7);
    const qint64 asked = QDateTime::currentMSecsSinceEpoch();
    const HttpAnswer time = rig.get("/api/B/time?" + rig.tokenQuery());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]{3}$")).match(QString::fromLatin1(time.body)).hasMatch())
        << time.body.constData();
    bool ok = false;
    const double seconds = time.body.toDouble(&ok);
    EXPECT_TRUE(ok) << time.body.constData();
    EXPECT_GE(seconds * 1000, asked - 1);
    EXPECT_LE(seconds * 1000, QDateTime::currentMSecsSinceEpoch() + 1);
    // History: a resolution outside the seven gives no data; letters in a
    // time give 0, which the provider refuses with no data as well.
    for (const QString& q : {QStringLiteral("symbol=HSIZ6&resolution=1d&from=100&to=200"),
                             QStringLiteral("symbol=HSIZ6&resolution=1D&from=1x&to=200")}) {
        const QJsonObject o = json(rig.get("/api/B/history?" + q + t).body);
        EXPECT_EQ(o.value("s").toString(), QStringLiteral("no_data"));
        EXPECT_EQ(o.value("nextTime").toInt(), 0);
    }
}

TEST_F(ChartServerTest, PageChannelNamesConnectionsAndCarriesMessages)
{
    auto first = rig.page(QStringLiteral("V1"));
    ASSERT_TRUE(first->wasConnected);
    ASSERT_EQ(rig.viewMessages.last().value("function").toString(), QStringLiteral("onInitViewId"));
    auto second = rig.page(QStringLiteral("V1"));
    const int before = rig.viewMessages.size();

    // Console lines are logged, not handed on.
    first->send({{"function", "writeJSConsole"}, {"type", "warn"}, {"log", "hello page"}});
    first->send({{"function", "saveChartConfigure"}, {"chartConfigure", "{}"}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.viewMessages.size() == before + 1; }));
    EXPECT_EQ(rig.viewMessages.last().value("function").toString(), QStringLiteral("saveChartConfigure"));
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return log.count(QStringLiteral("[TVCommunicateClient] writeJSConsole type:warn, log:hello page")) == 1; }));
    // Text that is no object is dropped.
    first->socket.sendTextMessage(QStringLiteral("[1,2]"));

    // Messages for V1 go to the connection opened first.
    emit rig.server->inSetResolution(QStringLiteral("5"), QStringLiteral("V1"));
    EXPECT_EQ(first->waitFor("setResolution").value("resolution").toString(), QStringLiteral("5"));
    emit rig.server->setPositionSignal(QStringLiteral("V1"), "long", "1.5", 3, -2.5, 7);
    const QJsonObject pos = first->waitFor("position");
    EXPECT_EQ(pos.value("scale").toInt(), 2);
    EXPECT_EQ(pos.value("PNL").toDouble(), -2.5);
    emit rig.server->inUpdateStopLossProfitPrice(QStringLiteral("V1"), "n", 1, 2, 3, 7);
    EXPECT_EQ(first->waitFor("UpdateStopLossProfitPrice").value("scale").toInt(), 7);
    EXPECT_TRUE(second->received.isEmpty() || second->received.last().value("function") != "position");

    // Orders: cancelled without fills marks bit 16 and the created time; a
    // filled order that allows nothing uses the update time.
    UIShowStruct::STOrderData cancelled;
    cancelled.orderNo = "O1";
    cancelled.status = 5;
    cancelled.createTime = QDateTime::fromSecsSinceEpoch(1000);
    cancelled.updateTime = QDateTime::fromSecsSinceEpoch(2000);
    UIShowStruct::STOrderData filled = cancelled;
    filled.orderNo = "O2";
    filled.status = 4;
    filled.filledQuantity = 1;
    emit rig.server->addExchTradeSignal(QStringLiteral("V1"), "9.5", cancelled);
    emit rig.server->addExchTradeSignal(QStringLiteral("V1"), "9.5", filled);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        int n = 0;
        for (const auto& o : first->received)
            n += o.value("function") == "addExchTrade";
        return n == 2;
    }));
    QList<QJsonObject> trades;
    for (const auto& o : first->received)
        if (o.value("function") == "addExchTrade")
            trades.append(o);
    EXPECT_EQ(trades[0].value("operType").toInt(), 16);
    EXPECT_EQ(trades[0].value("time").toInt(), 1000);
    EXPECT_EQ(trades[1].value("operType").toInt(), 0);
    EXPECT_EQ(trades[1].value("time").toInt(), 2000);

    // A security the user may not see: flag 0, yet the view's symbol counts.
    emit rig.server->initRouteSignal(QStringLiteral("V1"));
    emit rig.server->setSymbolSignal(QStringLiteral("V1"),
                                     QVariant::fromValue(makeItem(QStringLiteral("BRN"), QStringLiteral("ICE"), 2)));
    const QJsonObject sym = first->waitFor("setSymbol");
    EXPECT_EQ(sym.value("symbolFlag").toInt(), 0);
    EXPECT_EQ(sym.value("timezone").toString(), QStringLiteral("Asia/Shanghai"));
    const QJsonObject answer = json(rig.get("/api/V1/symbols?symbol=BRN&" + rig.tokenQuery()).body);
    EXPECT_EQ(answer.value("errmsg").toString(), QStringLiteral("unknown_symbol BRN"));

    // Disconnects: the first page goes, the second now gets V1's messages;
    // after both went, a message for V1 finds no client.
    first.reset();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return log.count(QStringLiteral("[TVCommunicate] Client disconnected, viewid:V1")) == 1; }));
    emit rig.server->clearExchTradeSignal(QStringLiteral("V1"));
    EXPECT_FALSE(second->waitFor("clearExchTrade").isEmpty());
    second.reset();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return log.count(QStringLiteral("[TVCommunicate] Client disconnected, viewid:V1")) == 2; }));
    emit rig.server->clearExchTradeSignal(QStringLiteral("V1"));
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return log.count(QStringLiteral("[TVCommunicate] Not found tvclient, viewid:V1")) >= 1; }));
}

TEST(ChartServerLifecycle, NewestServerPublishesAndAStoppedNewestWithdraws)
{
    LogCapture log;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto* first = new TVCommunicate();
        auto* second = new TVCommunicate();
        second->startUp();
        first->startUp();
        // Whatever order they come up in, the newer one's values stand.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return BaseConfig::instance()->getChartServer().generation == second->generation()
                   && BaseConfig::instance()->getChartServer().webSocketPort != 0;
        }));
        QSignalSpy firstServing(first, &TVCommunicate::serving);
        firstServing.wait(2000);
        const auto a = BaseConfig::instance()->getChartServer();
        EXPECT_EQ(a.generation, second->generation());
        EXPECT_EQ(BaseConfig::instance()->getHttpPort(), a.httpPort);
        ASSERT_TRUE(first->shutDown(5000));
        delete first;
        EXPECT_EQ(BaseConfig::instance()->getChartServer().httpPort, a.httpPort);
        ASSERT_TRUE(second->shutDown(5000));
        delete second;
        const auto gone = BaseConfig::instance()->getChartServer();
        EXPECT_EQ(gone.httpPort, 0);
        EXPECT_EQ(gone.webSocketPort, 0);
        EXPECT_TRUE(gone.token.isEmpty());
        EXPECT_EQ(BaseConfig::instance()->getWebSocketPort(), 0);
    }
    // A server that never started stops at once and can be deleted.
    auto* idle = new TVCommunicate();
    EXPECT_TRUE(idle->shutDown(5000));
    delete idle;
}

} // namespace

#include <QElapsedTimer>
#include <QNetworkReply>

#include "SandboxKlineService.h"
#include "SessionInfo.h"

#include <algorithm>

namespace {

// The k-line query services at these ports for as long as it lives.
class KlineServicesAt
{
public:
    KlineServicesAt(quint16 fastPort, quint16 slowPort)
    {
        LoadBalanceInfo info;
        info.klineSlowIp = info.klineFastIp = QStringLiteral("127.0.0.1");
        info.klineFastPort = fastPort;
        info.klineSlowPort = slowPort;
        CSessionInfo::instance()->setServerInfo(info);
    }
    ~KlineServicesAt() { CSessionInfo::instance()->reset(); }
    KlineServicesAt(const KlineServicesAt&) = delete;
    KlineServicesAt& operator=(const KlineServicesAt&) = delete;
};

// A page of the view, routed and shown HSIZ6 (null when it never got it).
std::unique_ptr<TestPage> pageShowingHsi(ChartServerRig& rig, const QString& viewId)
{
    auto page = rig.page(viewId);
    emit rig.server->initRouteSignal(viewId);
    emit rig.server->setSymbolSignal(viewId, QVariant::fromValue(makeItem(QStringLiteral("HSIZ6"))));
    if (page->waitFor(QStringLiteral("setSymbol")).isEmpty())
        return nullptr;
    return page;
}

TEST(ChartServerLifecycle, ShutDownEndsAHistoryQueryWaitingOnASilentService)
{
    LogCapture log;
    sandbox::SandboxKlineService silent;
    ASSERT_TRUE(silent.start());
    for (int i = 0; i < 10; ++i)
        silent.pushScript({sandbox::SandboxKlineService::Script::Silence});
    KlineServicesAt services(silent.port(), silent.port());
    {
        ChartServerRig rig;
        ASSERT_TRUE(rig.start());
        auto page = pageShowingHsi(rig, QStringLiteral("V"));
        ASSERT_TRUE(page);
        // A history range before today: the slow service is asked and stays silent.
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/api/V/history?symbol=HSIZ6&resolution=60"
                                                    "&from=1614560400&to=1614578400&%2")
                                         .arg(rig.access.httpPort)
                                         .arg(rig.tokenQuery())));
        QNetworkReply* reply = rig.nam.get(request);
        ASSERT_TRUE(testsupport::waitUntil([&] { return silent.requestCount() >= 1; }));
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(rig.server->shutDown(3000));
        EXPECT_LT(timer.elapsed(), 3000);
        delete rig.server;
        rig.server = nullptr;
        EXPECT_EQ(BaseConfig::instance()->getChartServer().httpPort, 0);
        reply->abort();
        reply->deleteLater();
    }
}

// The k-line query services refuse their ports: several history requests
// in a row are answered (with nothing) at once, and a ping on the page
// socket meanwhile is answered within a bound, not after every query's
// waits and tries.
TEST(ChartServerLifecycle, ThePageSocketAnswersWhileTheKlineServicesRefuse)
{
    LogCapture log;
    testsupport::DeadPort fast, slow;
    KlineServicesAt services(fast.port, slow.port);
    {
        ChartServerRig rig;
        ASSERT_TRUE(rig.start());
        auto page = pageShowingHsi(rig, QStringLiteral("V"));
        ASSERT_TRUE(page);
        // Ranges before today (the slow service) and up to now (the fast one).
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QList<QPair<qint64, qint64>> ranges{
            {1614560400, 1614578400}, {now - 3600, now}, {1614474000, 1614492000}, {now - 7200, now - 3600}};
        QList<QNetworkReply*> replies;
        for (const auto& range : ranges)
            replies << rig.nam.get(QNetworkRequest(
                QUrl(QStringLiteral("http://127.0.0.1:%1/api/V/history?symbol=HSIZ6&resolution=1&from=%2&to=%3&%4")
                         .arg(rig.access.httpPort)
                         .arg(range.first)
                         .arg(range.second)
                         .arg(rig.tokenQuery()))));
        const auto answered = [&] {
            return std::all_of(replies.begin(), replies.end(), [](QNetworkReply* r) { return r->isFinished(); });
        };
        // The page pings on while the requests are served: the longest wait
        // for a pong.
        QElapsedTimer timer;
        timer.start();
        int pongs = 0;
        QObject::connect(&page->socket, &QWebSocket::pong, &rig.context, [&] { ++pongs; });
        qint64 longest = 0;
        do {
            QElapsedTimer ping;
            ping.start();
            const int before = pongs;
            page->socket.ping();
            const bool ponged = testsupport::waitUntil([&] { return pongs > before; }, 10000);
            longest = std::max(longest, ping.elapsed());
            if (!ponged)
                break;
        } while (!answered() && timer.elapsed() < 60000);
        // At most the wait for a connection after the connect (a second),
        // once; each query waited out three receive time-outs before.
        EXPECT_LT(longest, 2500);
        ASSERT_TRUE(testsupport::waitUntil(answered, 60000));
        EXPECT_LT(timer.elapsed(), 4000);
        for (QNetworkReply* r : replies) {
            EXPECT_EQ(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            r->deleteLater();
        }
        // The services' absence is told once each, and nothing claims a
        // connection.
        for (const testsupport::DeadPort* dead : {&fast, &slow})
            EXPECT_EQ(log.count(QStringLiteral("[KlineQueryClient] ip(127.0.0.1) port(%1) not reachable: no connection")
                                    .arg(dead->port)),
                      1);
        EXPECT_EQ(log.count(QStringLiteral("connect success")), 0);
    }
}

// The k-line service takes a request and stays silent for two receive
// times before it answers again. The queries wait on the provider's
// thread: meanwhile the page socket answers pings, the clock route answers,
// another chart gets its symbol, and once the service answers the waiting
// history request and position line reach the page.
TEST(ChartServerLifecycle, NothingButTheQueriesWaitOnASilentKlineService)
{
    LogCapture log;
    sandbox::SandboxKlineService service;
    ASSERT_TRUE(service.start());
    // Two tries of a query go unanswered: 6 s.
    for (int i = 0; i < 2; ++i)
        service.pushScript({sandbox::SandboxKlineService::Script::Silence});
    KlineServicesAt services(service.port(), service.port());
    {
        ChartServerRig rig;
        ASSERT_TRUE(rig.start());
        auto page = pageShowingHsi(rig, QStringLiteral("V"));
        ASSERT_TRUE(page);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QNetworkReply* history = rig.nam.get(QNetworkRequest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/api/V/history?symbol=HSIZ6&resolution=60&from=%2&to=%3&%4")
                     .arg(rig.access.httpPort)
                     .arg(now - 10 * 86400)
                     .arg(now - 8 * 86400)
                     .arg(rig.tokenQuery()))));
        ASSERT_TRUE(testsupport::waitUntil([&] { return service.requestCount() >= 1; }));
        QElapsedTimer silent;
        silent.start();
        emit rig.server->setPositionInfoSignal(QStringLiteral("V"), QStringLiteral("HSIZ6"), 1000.0, 50.0);

        int pongs = 0;
        QObject::connect(&page->socket, &QWebSocket::pong, &rig.context, [&] { ++pongs; });
        qint64 longest = 0;
        const auto timed = [&](const std::function<bool()>& step) {
            QElapsedTimer t;
            t.start();
            EXPECT_TRUE(step());
            longest = std::max(longest, t.elapsed());
        };
        timed([&] {
            const int before = pongs;
            page->socket.ping();
            return testsupport::waitUntil([&] { return pongs > before; });
        });
        timed([&] { return rig.get(QStringLiteral("/api/V/time?") + rig.tokenQuery()).status == 200; });
        timed([&] { return pageShowingHsi(rig, QStringLiteral("W")) != nullptr; });
        timed([&] {
            const int before = pongs;
            page->socket.ping();
            return testsupport::waitUntil([&] { return pongs > before; });
        });
        // All of it inside the service's silence (two receive times of 3 s),
        // which held every one of them before.
        EXPECT_LT(silent.elapsed(), 6000);
        EXPECT_LT(longest, 1500);
        EXPECT_FALSE(history->isFinished());

        ASSERT_TRUE(testsupport::waitUntil([&] { return history->isFinished(); }, 20000));
        EXPECT_EQ(history->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        const QJsonObject bars = QJsonDocument::fromJson(history->readAll()).object();
        EXPECT_EQ(bars.value("s").toString(), QStringLiteral("ok"));
        EXPECT_FALSE(bars.value("t").toArray().isEmpty());
        EXPECT_FALSE(page->waitFor(QStringLiteral("setPotionInfo"), 20000).isEmpty());
        history->deleteLater();
    }
}

} // namespace

#include <QCoreApplication>
#include <QPointer>

namespace {

TEST(ChartServerLifecycle, AServerStoppedWithoutWaitingFreesItselfOnceTornDown)
{
    LogCapture log;
    for (int round = 0; round < 3; ++round) {
        auto* server = new TVCommunicate();
        server->startUp();
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return BaseConfig::instance()->getChartServer().generation == server->generation(); }));
        QPointer<TVCommunicate> watch(server);
        // Replacement: no wait. The caller must not delete it.
        if (!server->shutDown(0))
            EXPECT_TRUE(testsupport::waitUntil(
                [&] {
                    // Outside an event loop deferred deletions wait for one.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    return watch.isNull();
                },
                10000));
        else
            delete server;
        EXPECT_EQ(BaseConfig::instance()->getChartServer().httpPort, 0);
    }
}

} // namespace

namespace {

TEST(ChartServerLifecycle, ShutDownTwiceAndDeleteWhileRunningLeaveOneOwner)
{
    LogCapture log;
    auto serving = [](TVCommunicate* server) {
        return testsupport::waitUntil(
            [&] { return BaseConfig::instance()->getChartServer().generation == server->generation(); });
    };
    // Waited for: the second call answers the same, and the caller deletes.
    {
        auto* server = new TVCommunicate();
        server->startUp();
        ASSERT_TRUE(serving(server));
        ASSERT_TRUE(server->shutDown(10000));
        EXPECT_TRUE(server->shutDown(10000));
        server->startUp(); // no new life after a stop
        EXPECT_TRUE(server->shutDown(0));
        delete server;
        EXPECT_EQ(BaseConfig::instance()->getChartServer().httpPort, 0);
    }
    // Not waited for, then asked again at once: the second call must not
    // take the object back while its teardown frees it.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        auto* server = new TVCommunicate();
        server->startUp();
        ASSERT_TRUE(serving(server));
        QPointer<TVCommunicate> watch(server);
        const bool first = server->shutDown(0);
        const bool second = server->shutDown(10000);
        EXPECT_EQ(second, first);
        if (first) {
            delete server;
        } else {
            EXPECT_TRUE(testsupport::waitUntil([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return watch.isNull();
            }));
        }
        EXPECT_EQ(BaseConfig::instance()->getChartServer().httpPort, 0);
    }
    // Deleted while running, with a page connected: stopped first.
    {
        ChartServerRig rig;
        ASSERT_TRUE(rig.start());
        auto page = rig.page(QStringLiteral("v"));
        delete rig.server;
        rig.server = nullptr;
        EXPECT_EQ(BaseConfig::instance()->getChartServer().httpPort, 0);
        EXPECT_TRUE(testsupport::waitUntil([&] { return page->wasDisconnected; }));
    }
}

} // namespace
