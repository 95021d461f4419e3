// The chart server as the terminal runs it, against the sandbox program:
// sandbox_server runs as a child with a port offset, and a second child (this
// executable again, one test) starts a session manager with the chart server
// factory registered as the process entry does, logs in through the customer
// centre, and asks the published server for history with the published
// token. A record with a moved k-line service then replaces the server: the
// old one frees itself, the new one's values are published and serve bars.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

#include "BaseConfig.h"
#include "ChartTestSupport.h"
#include "CustomerCenterSession.h"
#include "CustomerCenterThread.h"
#include "CustomerReceiveSession.h"
#include "KlineFileDownloadServer.h"
#include "LoginRecords.h"
#include "SessionManagement.h"
#include "Sqlite3Client.h"
#include "Sqlite3TmpDataClient.h"
#include "TVCommunicate.h"
#include "TestSupport.h"
#include "TradingViewInterface.h"

namespace {

using testsupport::waitUntil;

constexpr const char* kChildEnv = "TERMINAL_CHART_E2E_DIR";
// The sandbox's second market-data set sits this far above the first.
constexpr int kDelayedSetShift = 40;

struct Get
{
    int status = 0;
    QByteArray body;
};

Get httpGet(QNetworkAccessManager& nam, int port, const QString& pathAndQuery)
{
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(pathAndQuery))));
    waitUntil([&] { return reply->isFinished(); }, 15000);
    Get g;
    g.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    g.body = reply->readAll();
    reply->deleteLater();
    return g;
}

// The current chart server once it serves under its published values.
TVCommunicate* servingServer(CSessionManagement& m, BaseConfig::ChartServerAccess& access, quint64 newerThan)
{
    TVCommunicate* server = nullptr;
    waitUntil(
        [&] {
            server = qobject_cast<TVCommunicate*>(m.getTVCommunicate());
            access = BaseConfig::instance()->getChartServer();
            return server && access.generation == server->generation() && access.generation > newerThan
                && access.httpPort != 0 && access.webSocketPort != 0;
        },
        15000);
    return server && access.generation == server->generation() && access.generation > newerThan ? server : nullptr;
}

// A page of view "E2E" showing HSIZ6, then a daily history of the last four
// weeks with the token: the bars' times, empty on failure.
QJsonArray historyThroughThePage(TVCommunicate* server, const BaseConfig::ChartServerAccess& access,
                                 QNetworkAccessManager& nam)
{
    TestPage page(QStringLiteral("null"));
    const bool opened = page.open(static_cast<quint16>(access.webSocketPort), QStringLiteral("token=") + access.token);
    EXPECT_TRUE(opened);
    if (!opened)
        return {};
    // The view's messages go out once the page has named its view.
    QObject context;
    bool named = false;
    QObject::connect(server, &TVCommunicate::viewMessageSignal, &context, [&](const QJsonObject& o) {
        named = named || o.value("function").toString() == QLatin1String("onInitViewId");
    });
    page.send({{"function", "onInitViewId"}, {"viewId", "E2E"}});
    EXPECT_TRUE(waitUntil([&] { return named; }));
    emit server->initRouteSignal(QStringLiteral("E2E"));
    emit server->setSymbolSignal(QStringLiteral("E2E"), QVariant::fromValue(makeItem(QStringLiteral("HSIZ6"))));
    const QJsonObject symbol = page.waitFor(QStringLiteral("setSymbol"), 10000);
    EXPECT_EQ(symbol.value("symbolFlag").toInt(), 1) << page.received.size() << page.wasDisconnected;
    if (symbol.isEmpty())
        return {};
    const qint64 to = QDateTime::currentSecsSinceEpoch();
    const qint64 from = to - 28 * 86400;
    const QString route = QStringLiteral("/api/E2E/history?symbol=HSIZ6&resolution=1D&from=%1&to=%2").arg(from).arg(to);
    // Without the token: refused, nothing asked.
    EXPECT_EQ(httpGet(nam, access.httpPort, route).status, 403);
    const Get g = httpGet(nam, access.httpPort, route + QStringLiteral("&token=") + access.token);
    EXPECT_EQ(g.status, 200);
    const QJsonObject bars = QJsonDocument::fromJson(g.body).object();
    EXPECT_EQ(bars.value("s").toString(), QStringLiteral("ok")) << g.body.constData();
    return bars.value("t").toArray();
}

// The child: a session manager with the chart server, as the terminal runs.
TEST(ChartServerEndToEnd, Child)
{
    const QString dirPath = qEnvironmentVariable(kChildEnv);
    if (dirPath.isEmpty())
        GTEST_SKIP() << "run by HistoryWithThePublishedTokenFromTheSandboxProgram";
    const int offset = qEnvironmentVariableIntValue("TERMINAL_CHART_E2E_OFFSET");
    BaseConfig::instance()->setApplicationDir(dirPath);

    CSqlite3Client kline(dirPath);
    CSqlite3TmpDataClient scratch(dirPath);
    ASSERT_TRUE(kline.initDB());
    ASSERT_TRUE(scratch.initDB());

    CSessionManagement::Options options;
    options.useConfig = false;
    options.loadBalanceIp = options.customerCenterIp = QStringLiteral("127.0.0.1");
    options.loadBalancePort = 17001 + offset;
    options.customerCenterPort = 17002 + offset;
    options.customerCenterHttpPort = 17080 + offset;
    options.noticeUrl = QStringLiteral("http://127.0.0.1:%1/api/todo/list").arg(17081 + offset);
    options.noticeVersion = QStringLiteral("1");
    auto m = std::make_unique<CSessionManagement>(options);
    CKlineFileDownloadServer::Environment env;
    env.db = &kline;
    env.tmpDb = &scratch;
    env.appDataDir = dirPath;
    env.tempDir = dirPath;
    m->getKlineFileDownloadServer()->setEnvironment(env);

    // As the process entry registers it; the provider keeps its bars in
    // this run's files.
    TVCommunicate::registerMetaTypes();
    CSessionManagement* manager = m.get();
    CSessionManagement::setChartBridgeFactory([manager, &kline, &scratch] {
        auto* server = new TVCommunicate(manager);
        server->provider()->setDatabases(&kline, &scratch);
        return server;
    });

    m->startUp();
    m->connectCustomerCenter();
    ASSERT_TRUE(waitUntil([&] { return m->getCustomerCenterThread()->getReceiveSession()->isRunning(); }, 8000));
    STLoginReq req;
    req.account = QStringLiteral("demo");
    req.password = QStringLiteral("demo123");
    req.appVersion = QStringLiteral("1.0.0");
    QMetaObject::invokeMethod(m->getCustomerCenterThread()->getSession(), "inLoginSlot", Qt::QueuedConnection,
                              Q_ARG(QVariant, QVariant::fromValue(req)));
    ASSERT_TRUE(waitUntil([&] { return m->connectServiceCount() == 1; }, 8000));

    QNetworkAccessManager nam;
    BaseConfig::ChartServerAccess access;
    TVCommunicate* first = servingServer(*m, access, 0);
    ASSERT_NE(first, nullptr);
    const QJsonArray times = historyThroughThePage(first, access, nam);
    EXPECT_GE(times.size(), 15);

    // The k-line query service moves: the server is replaced without
    // waiting and the old one frees itself once its thread let go.
    QPointer<TVCommunicate> old(first);
    const quint64 firstGeneration = access.generation;
    LoadBalanceInfo moved = m->currentRecord();
    moved.klineFastPort = 17007 + kDelayedSetShift + offset;
    m->inRecvLoadBalanceInfoSlot(QVariant::fromValue(moved));
    TVCommunicate* second = servingServer(*m, access, firstGeneration);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return old.isNull();
        },
        10000));
    EXPECT_GE(historyThroughThePage(second, access, nam).size(), 15);

    EXPECT_TRUE(m->shutDown());
    EXPECT_EQ(BaseConfig::instance()->getChartServer().httpPort, 0);
    m.reset();
    CSessionManagement::setChartBridgeFactory(nullptr);
}

// The parent: the sandbox program, then the child.
TEST(ChartServerEndToEnd, HistoryWithThePublishedTokenFromTheSandboxProgram)
{
    if (!qEnvironmentVariable(kChildEnv).isEmpty())
        GTEST_SKIP() << "in the child";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both sides read bar times in the same zone.
    env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Shanghai"));

    QProcess sandbox;
    sandbox.setProcessEnvironment(env);
    sandbox.setProcessChannelMode(QProcess::MergedChannels);
    int offset = 0;
    QByteArray sandboxOutput;
    ASSERT_TRUE(testsupport::startSandboxServer(sandbox, offset, &sandboxOutput)) << sandboxOutput.constData();

    QProcess child;
    env.insert(QString::fromLatin1(kChildEnv), dir.path());
    env.insert(QStringLiteral("TERMINAL_CHART_E2E_OFFSET"), QString::number(offset));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ChartServerEndToEnd.Child")});
    ASSERT_TRUE(child.waitForStarted(5000));
    QByteArray childOutput;
    const bool ended = waitUntil(
        [&] {
            childOutput += child.readAll();
            return child.state() == QProcess::NotRunning;
        },
        90000);
    childOutput += child.readAll();
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    sandbox.terminate();
    EXPECT_TRUE(sandbox.waitForFinished(5000));
    ASSERT_TRUE(ended) << childOutput.constData();
    EXPECT_EQ(QProcess::NormalExit, child.exitStatus()) << childOutput.constData();
    EXPECT_EQ(0, child.exitCode()) << childOutput.constData();
    EXPECT_TRUE(childOutput.contains("[  PASSED  ] 1 test")) << childOutput.constData();
}

// A sandbox 100 ports above another starts beside it: the delayed
// market-data set of the lower one lies inside its own plan's span, not on
// the upper one's ports.
TEST(SandboxPlan, SandboxesOneHundredPortsApartBothStart)
{
    if (!qEnvironmentVariable(kChildEnv).isEmpty())
        GTEST_SKIP() << "in the child";
    QProcess lower;
    lower.setProcessChannelMode(QProcess::MergedChannels);
    int offset = 0;
    QByteArray output;
    ASSERT_TRUE(testsupport::startSandboxServer(lower, offset, &output)) << output.constData();
    QProcess upper;
    upper.setProcessChannelMode(QProcess::MergedChannels);
    upper.start(testsupport::binaryPath(QStringLiteral("bin/sandbox_server")),
                {QStringLiteral("--port-offset"), QString::number(offset + 100)});
    ASSERT_TRUE(upper.waitForStarted(5000));
    QByteArray printed;
    waitUntil(
        [&] {
            printed += upper.readAll();
            return printed.contains("sandbox: ready") || upper.state() == QProcess::NotRunning;
        },
        20000);
    printed += upper.readAll();
    // Only a port of the lower sandbox's span counts: another test's sandbox
    // may hold one further up.
    const QRegularExpression taken(QStringLiteral("port (\\d+) is taken"));
    const QRegularExpressionMatch m = taken.match(QString::fromUtf8(printed));
    if (m.hasMatch()) {
        const int port = m.captured(1).toInt();
        EXPECT_FALSE(port >= 17001 + offset && port <= 17081 + offset) << printed.constData();
    } else {
        EXPECT_TRUE(printed.contains("sandbox: ready")) << printed.constData();
    }
    upper.terminate();
    lower.terminate();
    upper.waitForFinished(10000);
    lower.waitForFinished(10000);
}

} // namespace
