#pragma once
// The web chart end to end: our page in a real web view, the real chart
// server made by the session manager's factory, the sandbox k-line
// services. What the page shows is read from TVC.state(); pointer events
// are dispatched inside the page, so its own handlers run. The chart view
// tests use it as it is; other widgets on the page name theirs in web().
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "BaseConfig.h"
#include "ChartPage.h"
#include "ChartsTestSupport.h"
#include "ChartsView.h"
#include "LoadBalanceInfo.h"
#include "SandboxKlineService.h"
#include "SessionInfo.h"
#include "SessionManagement.h"
#include "Sqlite3Client.h"
#include "Sqlite3TmpDataClient.h"
#include "TVCommunicate.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TradingViewInterface.h"

namespace chartstest {

using testsupport::waitUntil;

constexpr int kSlowMs = 30000;

class ChartsEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fast.start());
        ASSERT_TRUE(slow.start());
        // A weekday 11:00 in the sandbox's local time: bars since 09:00.
        QDate day = QDate::currentDate();
        while (day.dayOfWeek() > 5)
            day = day.addDays(-1);
        now = QDateTime(day, QTime(11, 0));
        fast.setNow(now);
        slow.setNow(now);
        LoadBalanceInfo info;
        info.klineFastIp = info.klineSlowIp = QStringLiteral("127.0.0.1");
        info.klineFastPort = fast.port();
        info.klineSlowPort = slow.port();
        CSessionInfo::instance()->setServerInfo(info);
        kline = std::make_unique<CSqlite3Client>(dir.path());
        scratch = std::make_unique<CSqlite3TmpDataClient>(dir.path());
        ASSERT_TRUE(kline->initDB());
        ASSERT_TRUE(scratch->initDB());
        ChartPage::setPageDirectory(QStringLiteral(TERMINAL_SOURCE_DIR "/resources/tradingView"));
        registerServers();
        CSessionManagement::Options options;
        options.useConfig = false;
        sessions = std::make_unique<CSessionManagement>(options);
        ASSERT_TRUE(serving());
    }

    void TearDown() override
    {
        view.reset();
        sessions.reset();
        CSessionManagement::setChartBridgeFactory(nullptr);
        ChartPage::setPageDirectory(QString());
        CSessionInfo::instance()->setServerInfo(LoadBalanceInfo());
    }

    // Chart servers as the program makes them, on the test's databases and clock.
    void registerServers()
    {
        const QDateTime pinned = now;
        CSessionManagement::setChartBridgeFactory([this, pinned] {
            auto* server = new TVCommunicate();
            server->provider()->setDatabases(kline.get(), scratch.get());
            server->provider()->setClock([pinned] { return pinned; });
            return server;
        });
    }

    // Replaces the chart server and waits until the new one serves.
    bool serving()
    {
        sessions->replaceChartBridge();
        auto* server = qobject_cast<TVCommunicate*>(sessions->getTVCommunicate());
        return server && waitUntil([&] {
                   access = BaseConfig::instance()->getChartServer();
                   return access.generation == server->generation() && access.webSocketPort != 0;
               });
    }

    // A shown view of HSIZ6 whose page has drawn its bars.
    bool openDrawn()
    {
        view = std::make_unique<ChartsView>(nullptr, sessions.get());
        view->resize(800, 500);
        view->show();
        view->setViewParam(QJsonObject{{QStringLiteral("symbol"), QStringLiteral("HSIZ6")}});
        view->updateTradeData(QString(), chartstest::item(QStringLiteral("HSIZ6")));
        return waitUntil([&] { return view->isChartReady(); }, kSlowMs) && waitState([](const QJsonObject& s) {
                   return s.value("drawn").toBool() && s.value("symbol").toString() == QLatin1String("HSIZ6");
               });
    }

    QJsonObject state()
    {
        auto result = std::make_shared<QJsonObject>();
        auto done = std::make_shared<bool>(false);
        web()->runJavaScript(QStringLiteral("JSON.stringify(window.TVC && TVC.state ? TVC.state() : {})"),
                             [result, done](const QVariant& v) {
                                 *result = QJsonDocument::fromJson(v.toString().toUtf8()).object();
                                 *done = true;
                             });
        waitUntil([done] { return *done; }, 5000);
        return *result;
    }

    // accepted: the state the condition held in. Read from it, not from a
    // later state(): the terminal redraws marks and line as a clear message
    // and then the new ones, and a later read can fall between the two.
    bool waitState(const std::function<bool(const QJsonObject&)>& pred, QJsonObject* accepted = nullptr)
    {
        QJsonObject last;
        const bool ok = waitUntil(
            [&] {
                last = state();
                return pred(last);
            },
            kSlowMs);
        if (!ok)
            ADD_FAILURE() << "page state: " << QJsonDocument(last).toJson(QJsonDocument::Compact).toStdString();
        if (accepted)
            *accepted = last;
        return ok;
    }

    // A value of the page's own.
    QVariant evaluate(const QString& script)
    {
        auto result = std::make_shared<QVariant>();
        auto done = std::make_shared<bool>(false);
        web()->runJavaScript(script, [result, done](const QVariant& v) {
            *result = v;
            *done = true;
        });
        waitUntil([done] { return *done; }, 5000);
        return *result;
    }

    // Waits until the page has painted its state: two animation frames, then
    // the compositor's frame reaching the widget (review grabs only).
    void waitPainted()
    {
        evaluate(QStringLiteral("window.painted = 0; requestAnimationFrame(function () {"
                                " requestAnimationFrame(function () { window.painted = 1; }); }); 0"));
        waitUntil([&] { return evaluate(QStringLiteral("window.painted")).toInt() == 1; }, 5000);
        QTest::qWait(300);  // the engine's frame is delivered asynchronously; review grabs only
    }

    void grab(const QString& name, int theme)
    {
        waitPainted();
        testui::grabForReview(view.get(), QStringLiteral("charts"), name, theme);
    }

    void run(const QString& script)
    {
        web()->runJavaScript(script);
    }

    // The page the helpers above talk to: the chart view's unless a test
    // drives another widget's page.
    virtual QWebEnginePage* web() { return view->page()->page(); }

    sandbox::SandboxKlineService fast;
    sandbox::SandboxKlineService slow;
    QDateTime now;
    QTemporaryDir dir;
    std::unique_ptr<CSqlite3Client> kline;
    std::unique_ptr<CSqlite3TmpDataClient> scratch;
    std::unique_ptr<CSessionManagement> sessions;
    BaseConfig::ChartServerAccess access;
    std::unique_ptr<ChartsView> view;
};

} // namespace chartstest
