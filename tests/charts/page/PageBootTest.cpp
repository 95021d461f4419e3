// The two pages as the terminal loads them: the file's text with the
// placeholders replaced, shown with setHtml under a file URL carrying the
// token, talking to a WebSocket server and an HTTP peer on 127.0.0.1. This
// checks what the harness cannot: the pages' own <head> (their content
// policy, the script list) lets them boot, connect and fetch.
#include "HttpPeer.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr qint64 kNow = 1709600400; // 2024-03-05 09:00 in UTC+8
constexpr int kBars = 120;
const QString kToken = QStringLiteral("0a1b2c3d4e5f");

sandbox::HttpAnswer json(const QJsonObject& o)
{
    sandbox::HttpAnswer a;
    a.body = QJsonDocument(o).toJson(QJsonDocument::Compact);
    a.headers.append(qMakePair(QByteArray("Access-Control-Allow-Origin"), QByteArray("*")));
    return a;
}

class PageBoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_peer.start());
        m_peer.setHandler(QStringLiteral("/api/101/time"), [](const sandbox::HttpRequest&) {
            sandbox::HttpAnswer a;
            a.body = QByteArray::number(kNow);
            a.contentType = "text/plain";
            a.headers.append(qMakePair(QByteArray("Access-Control-Allow-Origin"), QByteArray("*")));
            return a;
        });
        m_peer.setHandler(QStringLiteral("/api/101/symbols"), [](const sandbox::HttpRequest&) {
            return json({{"name", "00700.HK"}, {"pricescale", 100}});
        });
        m_peer.setHandler(QStringLiteral("/api/101/history"), [](const sandbox::HttpRequest&) {
            QJsonArray t, o, h, l, c, v;
            for (int i = 0; i < kBars; ++i) {
                const double base = 300 + 5 * std::sin(i / 9.0);
                const double close = base + 2 * std::sin(i / 3.0);
                t.append(kNow - (kBars - 1 - i) * 60);
                o.append(base);
                h.append(std::max(base, close) + 1);
                l.append(std::min(base, close) - 1);
                c.append(close);
                v.append(100 + i);
            }
            return json({{"s", "ok"}, {"t", t}, {"o", o}, {"h", h}, {"l", l}, {"c", c}, {"v", v}});
        });
        m_clock.start();
        m_server = std::make_unique<QWebSocketServer>(QStringLiteral("page"), QWebSocketServer::NonSecureMode);
        ASSERT_TRUE(m_server->listen(QHostAddress::LocalHost, 0));
        QObject::connect(m_server.get(), &QWebSocketServer::newConnection, [this] {
            QWebSocket* s = m_server->nextPendingConnection();
            m_connectedAt.append(m_clock.elapsed());
            if (m_refusals > 0) {
                --m_refusals;
                s->close(QWebSocketProtocol::CloseCodePolicyViolated);
                return;
            }
            m_socket = s;
            m_requestQuery = s->requestUrl().query();
            QObject::connect(s, &QWebSocket::textMessageReceived, [this](const QString& text) {
                m_received.append(QJsonDocument::fromJson(text.toUtf8()).object());
            });
        });
        m_view = std::make_unique<QWebEngineView>();
        // As the chart pages' profile: a file page may fetch from 127.0.0.1.
        m_view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        m_view->resize(1100, 620);
        m_view->show();
    }

    void TearDown() override
    {
        m_view.reset();
        m_server.reset();
        m_peer.stop();
    }

    // The page text with the terminal's values, under the page file's URL
    // plus the token, as the loader shows it.
    void load(const QString& file, const QString& lang = QStringLiteral("en"))
    {
        const QString dir = QStringLiteral(TERMINAL_SOURCE_DIR "/resources/tradingView");
        QFile f(dir + QLatin1Char('/') + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        text.replace(QStringLiteral("WINDOW_VIEW_ID"), QStringLiteral("101"));
        text.replace(QStringLiteral("WINDOW_VIEW_LANGUAGE"), lang);
        text.replace(QStringLiteral("HTTP_PORT"), QString::number(m_peer.port()));
        text.replace(QStringLiteral("WEBSOCKET_PORT"), QString::number(m_server->serverPort()));
        text.replace(QStringLiteral("SHOW_BULLBEAR"), QStringLiteral("1"));
        QUrl base = QUrl::fromLocalFile(dir + QLatin1Char('/') + file);
        base.setFragment(QStringLiteral("token=") + kToken);
        m_view->setHtml(text, base);
        ASSERT_TRUE(testsupport::waitUntil([this] { return messages("onChartReady") > 0; }, 30000))
            << "no onChartReady from " << file.toStdString();
    }

    int messages(const char* fn) const
    {
        int n = 0;
        for (const QJsonObject& o : m_received)
            n += o.value(QStringLiteral("function")).toString() == QLatin1String(fn);
        return n;
    }

    QVariant eval(const QString& script)
    {
        struct Answer {
            QVariant value;
            bool done = false;
        };
        auto answer = std::make_shared<Answer>();  // outlives a late callback
        m_view->page()->runJavaScript(script, [answer](const QVariant& v) {
            answer->value = v;
            answer->done = true;
        });
        testsupport::waitUntil([&] { return answer->done; }, 10000);
        return answer->value;
    }

    void push(const QJsonObject& o)
    {
        m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }

    bool showSymbol()
    {
        push({{"function", "setSymbol"}, {"symbol", "00700.HK"}, {"symbolFlag", 1},
              {"timezone", "Asia/Shanghai"}, {"premium", true}});
        return testsupport::waitUntil([this] {
            return messages("onSymbolReady") > 0 && eval(QStringLiteral("TVC.state().drawn")).toBool();
        }, 30000);
    }

    // The compositor hands out a new frame a little later: the theme is set
    // once the page is in the wanted state, and the grab waits for the
    // corner to show that theme's background, so the frame holds the state.
    void grabThemed(const QString& dir, const QString& name, const char* theme, QRgb background)
    {
        QDir().mkpath(dir + QStringLiteral("/chartpage"));
        eval(QStringLiteral("onThemesChanged('%1', '', 'REDUP_GREENDOWN')").arg(QLatin1String(theme)));
        QImage shot;
        EXPECT_TRUE(testsupport::waitUntil([&] {
            shot = m_view->grab().toImage();
            return !shot.isNull() && shot.pixel(shot.width() - 4, shot.height() - 4) == background;
        })) << name.toStdString();
        EXPECT_TRUE(shot.save(dir + QStringLiteral("/chartpage/%1.png").arg(name)));
    }

    sandbox::HttpPeer m_peer;
    std::unique_ptr<QWebSocketServer> m_server;
    QWebSocket* m_socket = nullptr;
    // Connections closed by the server right after their handshake.
    int m_refusals = 0;
    QElapsedTimer m_clock;
    QList<qint64> m_connectedAt;
    QString m_requestQuery;
    QList<QJsonObject> m_received;
    std::unique_ptr<QWebEngineView> m_view;
};

} // namespace

// Both pages boot under their own content policy, announce the view with
// the token, and carry what belongs to them: the trading page its tool
// buttons and menu, the chart page neither.
TEST_F(PageBoot, EachPageBootsAndAnnouncesItsView)
{
    struct Case {
        const char* file;
        int toolButtons;
        bool menu;
    };
    for (const Case& c : {Case{"simpleCharts.html", 0, false}, Case{"index.html", 3, true}}) {
        SCOPED_TRACE(c.file);
        m_received.clear();
        load(QString::fromLatin1(c.file));
        EXPECT_EQ(m_requestQuery, QStringLiteral("token=") + kToken);
        EXPECT_EQ(m_received.value(0).value(QStringLiteral("viewId")).toString(), QStringLiteral("101"));
        EXPECT_TRUE(eval(QStringLiteral("TVC.state().connected")).toBool());
        EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('#toolbar button').length")).toInt(), c.toolButtons);
        EXPECT_EQ(eval(QStringLiteral("!!document.getElementById('menu')")).toBool(), c.menu);
        EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('#resbar button').length")).toInt(), 7);
    }
}

// setSymbol → the three routes over HTTP from the file page → bars drawn →
// onSymbolReady; every request carries the token.
TEST_F(PageBoot, SymbolLoadsBarsFromTheRoutes)
{
    load(QStringLiteral("simpleCharts.html"));
    ASSERT_TRUE(showSymbol());
    EXPECT_EQ(eval(QStringLiteral("TVC.state().bars")).toInt(), kBars);
    EXPECT_GE(m_peer.requestCount(QStringLiteral("/api/101/history")), 1u);
    EXPECT_EQ(m_peer.requestCount(QStringLiteral("/api/101/symbols")), 1u);
    for (const sandbox::HttpRequest& r : m_peer.requests())
        EXPECT_EQ(r.header("Origin"), QByteArray("file://")) << r.path.toStdString();
}

// Review images of the trading page drawn: marks, the position line,
// max/min marks, the tool and an open mark menu, dark and white, in the
// three languages (to a temporary folder unless TERMINAL_SCREENSHOT_DIR
// names one).
TEST_F(PageBoot, GrabTradingPageDrawn)
{
    testsupport::ReviewGrabFolder grabs;
    const QString dir = grabs.path();
    load(QStringLiteral("index.html"));
    ASSERT_TRUE(showSymbol());
    const qint64 t = kNow - 40 * 60;
    push({{"function", "addExchTrade"}, {"orderNo", "1001"}, {"dir", 0}, {"price", 301.5}, {"quantity", 200},
          {"time", t}, {"text", "orderNo:1001, buy, quantity:200, filled:200, price:301.50"}, {"operType", 3},
          {"premium", true}});
    push({{"function", "addExchTrade"}, {"orderNo", "1002"}, {"dir", 1}, {"price", 0}, {"working", true}, {"quantity", 100},
          {"time", kNow}, {"text", "orderNo:1002, sell, quantity:100, filled:0, price:--"}, {"operType", 3},
          {"premium", true}});
    push({{"function", "position"}, {"positionText", "299.80 long 200 hand"}, {"PNL", 340.0}, {"price", "299.80"},
          {"position", 200}, {"scale", 2}});
    push({{"function", "getPriceRance"}, {"maxPriceStr", "306.00"}, {"maxPrice", 306.0}, {"maxPriceTime", kNow - 60 * 60},
          {"minPriceStr", "294.00"}, {"minPrice", 294.0}, {"minPriceTime", kNow - 100 * 60}});
    eval(QStringLiteral("document.querySelector('#toolbar button[data-side=\"long\"]').click()"));
    push({{"function", "setPotionInfo"}, {"time", kNow - 30 * 60}, {"price", 300.0}, {"name", "long_position"}});
    ASSERT_TRUE(testsupport::waitUntil([this] { return !eval(QStringLiteral("TVC.state().tool")).isNull(); }));
    eval(QStringLiteral("TVC.render.draw();"
                        "var h = TVC.render.hits().filter(function (x) { return x.orderNo === '1001'; })[0];"
                        "var r = document.getElementById('chart').getBoundingClientRect();"
                        "document.getElementById('chart').dispatchEvent(new PointerEvent('pointerdown', {"
                        "  clientX: r.left + (h.x0 + h.x1) / 2, clientY: r.top + (h.y0 + h.y1) / 2, button: 0,"
                        "  bubbles: true}));"));
    ASSERT_TRUE(testsupport::waitUntil([this] { return !eval(QStringLiteral("TVC.state().menu")).isNull(); }));
    struct Look {
        const char* theme;
        const char* look;
        const char* language;
        const char* code;
        QRgb background;
    };
    // Each look differs from the one before (the page starts dark blue).
    for (const Look& l : {Look{"THEME_WHITE", "white", "CHINESE_SIMPLE", "zh_CN", qRgb(0xFF, 0xFF, 0xFF)},
                          Look{"THEME_GRAY", "gray", "CHINESE_TRADITIONAL", "zh_TW", qRgb(0x1E, 0x1F, 0x24)},
                          Look{"THEME_DARK_BLUE", "dark", "ENGLISH", "en", qRgb(0x0F, 0x1A, 0x2E)}}) {
        eval(QStringLiteral("onLanguageChanged('%1', '')").arg(QLatin1String(l.language)));
        grabThemed(dir, QStringLiteral("index_tool_menu_%1__%2").arg(QLatin1String(l.code), QLatin1String(l.look)),
                   l.theme, l.background);
    }
}

// Review images of the chart page's two notices: a symbol without the quote
// right, then the socket gone. To a temporary folder unless
// TERMINAL_SCREENSHOT_DIR names one.
TEST_F(PageBoot, GrabChartPageNotices)
{
    testsupport::ReviewGrabFolder grabs;
    const QString dir = grabs.path();
    load(QStringLiteral("simpleCharts.html"), QStringLiteral("zh"));
    push({{"function", "setSymbol"}, {"symbol", "ICE.B"}, {"symbolFlag", 0}, {"timezone", "Asia/Shanghai"},
          {"premium", false}});
    ASSERT_TRUE(testsupport::waitUntil([this] {
        return eval(QStringLiteral("TVC.state().notice === 'noQuoteRight' && TVC.state().drawn")).toBool();
    }));
    EXPECT_EQ(m_peer.requestCount(), 0u);
    grabThemed(dir, QStringLiteral("simple_no_quote_right_zh_CN__gray"), "THEME_GRAY", qRgb(0x1E, 0x1F, 0x24));
    // Not listening any more: the page's attempts to connect again fail.
    m_server->close();
    m_socket->close();
    ASSERT_TRUE(testsupport::waitUntil([this] {
        return eval(QStringLiteral("TVC.state().notice === 'disconnected' && TVC.state().drawn")).toBool();
    }));
    grabThemed(dir, QStringLiteral("simple_disconnected_zh_CN__white"), "THEME_WHITE", qRgb(0xFF, 0xFF, 0xFF));
}

// A chart saved zoomed in, reopened in a view of the sizes a chart takes on
// a 1600x1000 and a 1024x700 screen: the newest bars fill it up to the
// right edge (about six candles and the right 45 % empty before, one candle
// in the small view). Review images of both, dark and white.
TEST_F(PageBoot, GrabAChartSavedZoomedIn)
{
    testsupport::ReviewGrabFolder grabs;
    const QString dir = grabs.path();
    load(QStringLiteral("simpleCharts.html"));
    ASSERT_TRUE(showSymbol());
    const struct
    {
        QSize size;
        const char* name;
    } views[] = {{QSize(760, 560), "1600x1000"}, {QSize(470, 330), "1024x700"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        m_view->resize(v.size);
        eval(QStringLiteral("TVC.page.view.scroll = 0; loadUserCfg(JSON.stringify({v: 1, barSpacing: 60, rightOffset: 5}));"
                            "TVC.render.draw();"));
        const QJsonObject g = QJsonDocument::fromJson(
            eval(QStringLiteral("(function () { var g = TVC.render.geometry(), n = TVC.page.bars.length;"
                                "return JSON.stringify({plotW: g.plotW, right: g.xOf(n - 1) + 30,"
                                "candles: g.last - g.first + 1, last: g.last, n: n}); })()"))
                .toString()
                .toUtf8())
            .object();
        const double plotW = g.value("plotW").toDouble();
        EXPECT_EQ(g.value("last").toInt(), g.value("n").toInt() - 1);
        EXPECT_LE(plotW - g.value("right").toDouble(), 40.5) << QJsonDocument(g).toJson().toStdString();
        EXPECT_GE(g.value("candles").toInt(), int((plotW - 40) / 60)) << QJsonDocument(g).toJson().toStdString();
        grabThemed(dir, QStringLiteral("simple_saved_zoomed_in_%1__gray").arg(QLatin1String(v.name)), "THEME_GRAY",
                   qRgb(0x1E, 0x1F, 0x24));
        grabThemed(dir, QStringLiteral("simple_saved_zoomed_in_%1__white").arg(QLatin1String(v.name)), "THEME_WHITE",
                   qRgb(0xFF, 0xFF, 0xFF));
    }
}

// The socket closed by the terminal (or refused when all places are taken):
// the page opens it again by itself, waiting longer after each refusal, and
// is the terminal's again once one is kept. It used to stay "Disconnected"
// until reloaded.
TEST_F(PageBoot, AClosedSocketIsOpenedAgainWithGrowingWaits)
{
    load(QStringLiteral("simpleCharts.html"));
    const int first = m_connectedAt.size();
    m_refusals = 2;
    m_socket->close();
    ASSERT_TRUE(testsupport::waitUntil([this] { return messages("onChartReady") == 2; }, 30000))
        << m_connectedAt.size() - first << " attempts";
    EXPECT_TRUE(testsupport::waitUntil([this] { return eval(QStringLiteral("TVC.state().connected")).toBool(); }));
    ASSERT_EQ(m_connectedAt.size(), first + 3);
    // Half a second, then twice as long after each refusal.
    const qint64 afterFirst = m_connectedAt[first + 1] - m_connectedAt[first];
    const qint64 afterSecond = m_connectedAt[first + 2] - m_connectedAt[first + 1];
    EXPECT_GE(afterFirst, 900);
    EXPECT_GE(afterSecond, 1800);
    EXPECT_GT(afterSecond, afterFirst);
    EXPECT_EQ(m_requestQuery, QStringLiteral("token=") + kToken);
}
