// The chart view end to end (the fixture is in ChartsEndToEnd.h): our page
// in a real web view, the real chart server, the sandbox k-line services.
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <memory>

#include "BaseConfig.h"
#include "CentreRig.h"
#include "ChartsEndToEnd.h"
#include "ChartPage.h"
#include "ChartsTestSupport.h"
#include "ChartsView.h"
#include "LinkMsgs.h"
#include "LoadBalanceInfo.h"
#include "OrderCentres.h"
#include "SandboxKlineService.h"
#include "SessionInfo.h"
#include "SessionManagement.h"
#include "Sqlite3Client.h"
#include "Sqlite3TmpDataClient.h"
#include "TVCommunicate.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TradingViewInterface.h"
#include "UIOrderDataManage.h"
#include "UIPositionDataManage.h"

using chartstest::ChartsEndToEndTest;
using chartstest::kSlowMs;
using testsupport::waitUntil;

namespace {

UIShowStruct::STOrderData order(const QString& no, int status, double filled, double price, const QDateTime& when)
{
    UIShowStruct::STOrderData o;
    o.orderNo = no;
    o.symbol = QStringLiteral("HSIZ6");
    o.status = status;
    o.quantity = 2;
    o.filledQty = o.filledQuantity = filled;
    o.filledPrice = o.avgPrice = price;
    o.createTime = o.updateTime = when;
    return o;
}

// The view on the trade road: the sandbox trade gateway, the real order and
// position centres on their threads and the UI managers over them; the view
// subscribes through the managers as in the program.
class ChartsTradeRoadTest : public ChartsEndToEndTest
{
protected:
    void SetUp() override
    {
        ChartsEndToEndTest::SetUp();
        if (HasFatalFailure())
            return;
        rig = std::make_unique<CentreRig>();
        rig->start();
        OrderCentres started;
        ASSERT_TRUE(started.start(*rig));
        centres = std::move(started);
        CentreRig::markLoggedIn();
        orders = std::make_unique<CUIOrderDataManage>();
        orders->init(centres.orders.get());
        positions = std::make_unique<CUIPositionDataManage>();
        positions->init(centres.positions.get());
        ChartsView::setTradeBridges(orders.get(), positions.get());
    }

    void TearDown() override
    {
        view.reset();  // unsubscribes from the managers first
        ChartsView::setTradeBridges(nullptr, nullptr);
        orders.reset();
        positions.reset();
        centres.orders.reset();
        centres.positions.reset();
        rig.reset();
        CSessionInfo::instance()->reset();
        ChartsEndToEndTest::TearDown();
    }

    sandbox::SandboxOrder bookOrder(const char* account, const char* status, double filled, double avg)
    {
        sandbox::SandboxOrder o;
        o.account = account;
        o.clientId = o.runner = kClient;
        o.symbol = "HSIZ6";
        o.quantity = 2;
        o.price = 20000;
        o.status = status;
        o.filled = filled;
        o.avgPrice = avg;
        o.created = o.modified = now.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 10:00:00";
        return o;
    }

    std::unique_ptr<CentreRig> rig;
    OrderCentres centres;
    std::unique_ptr<CUIOrderDataManage> orders;
    std::unique_ptr<CUIPositionDataManage> positions;
};

} // namespace

TEST_F(ChartsTradeRoadTest, TheLinkedAccountsMarksAndLineThenTheFlatAccount)
{
    constexpr const char* kLong = "C1001-A";
    constexpr const char* kFlat = "C1001-B";
    // Today's orders of the first account: which of them the chart marks.
    QMap<QString, QString> names;
    names[QString::fromStdString(rig->gateway.seedBookOrder(bookOrder(kLong, "4", 2, 20000)))] = "filled";
    names[QString::fromStdString(rig->gateway.seedBookOrder(bookOrder(kLong, "5", 0, 0)))] = "cancelled";
    names[QString::fromStdString(rig->gateway.seedBookOrder(bookOrder(kLong, "-1", 0, 0)))] = "rejected";
    names[QString::fromStdString(rig->gateway.seedBookOrder(bookOrder(kLong, "2", 0, 0)))] = "working";
    // Long 2 on the first account; the second closed its lots today with a profit.
    sandbox::SandboxPosition held{kClient, kLong, "HSIZ6", "HKD", 2, 20000, 0, 0, 2, 0, 40000, 0};
    held.pnl = held.unrealizedPnl = 150;
    rig->gateway.setPosition(held);
    sandbox::SandboxPosition flat{kClient, kFlat, "HSIZ6", "HKD", 0, 0, 0, 0, 2, 2, 40000, 40060};
    flat.pnl = 60;
    rig->gateway.setPosition(flat);

    ASSERT_TRUE(openDrawn());
    view->onNotify(QVariant::fromValue(AccountMsg{QString(), QString::fromLatin1(kLong)}));
    auto marksOf = [&](const QJsonObject& st) {
        QStringList out;
        for (const QJsonValue& m : st.value("marks").toArray())
            out << names.value(m.toObject().value("orderNo").toString(), QStringLiteral("?"))
                       + (m.toObject().value("corner").toBool()           ? "/corner"
                          : m.toObject().value("price").toDouble() > 0 ? "/arrow"
                                                                        : "/none");
        out.sort();
        return out;
    };
    // A cancel without a fill is neither working nor a fill.
    const QStringList shown{"cancelled/none", "filled/arrow", "working/corner"};
    QJsonObject longShown;
    ASSERT_TRUE(waitState([&](const QJsonObject& st) {
        return marksOf(st) == shown && !st.value("positionLine").isNull();
    }, &longShown));
    const QJsonObject line = longShown.value("positionLine").toObject();
    EXPECT_EQ(20000.0, line.value("price").toDouble());
    const QString heldText = line.value("text").toString();
    EXPECT_TRUE(heldText.contains(QLatin1String(" long 2"))) << heldText.toStdString();

    // The flat account: its marks (none) replace the old ones, the old line is
    // withdrawn and no later round draws it again.
    auto* server = qobject_cast<TVCommunicate*>(sessions->getTVCommunicate());
    ASSERT_TRUE(server);
    QSignalSpy lines(server, &TVCommunicate::setPositionSignal);
    view->onNotify(QVariant::fromValue(AccountMsg{QString(), QString::fromLatin1(kFlat)}));
    // Flat with a profit: the short form with 0 lots at the flat average of
    // 0, which lies off the plot, so no line or tag is drawn for it.
    // (The refresh rounds write "hand" without the blank.)
    auto flatShown = [&] {
        return waitState([&](const QJsonObject& st) {
            const QString text = st.value("positionLine").toObject().value("text").toString();
            return st.value("marks").toArray().isEmpty() && st.value("drawn").toBool()
                && (text == QLatin1String("0 short 0 hand") || text == QLatin1String("0 short 0hand"))
                && st.value("positionLine").toObject().value("price").toDouble() == 0.0;
        });
    };
    ASSERT_TRUE(flatShown());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().at(1).toString().isEmpty()) << "the first line after the switch is the clear line";
    // A later refresh round sends the flat account's line again, never the old one.
    view->on_updateTradeToChartTimeout();
    ASSERT_TRUE(flatShown());
    for (const QList<QVariant>& sent : lines)
        EXPECT_NE(heldText, sent.at(1).toString());
    EXPECT_EQ(0, evaluate(QStringLiteral("TVC.render.texts().filter(function (t) { return t.kind === 'position'; }).length"))
                     .toInt());
}

TEST_F(ChartsEndToEndTest, HandshakeBarsHotKeyMarksLineAndThePanRange)
{
    ASSERT_TRUE(openDrawn());
    QJsonObject s = state();
    EXPECT_TRUE(s.value("connected").toBool());
    EXPECT_GT(s.value("bars").toInt(), 10);

    view->onHotkeyTrigger(26);
    EXPECT_TRUE(waitState([](const QJsonObject& st) {
        return st.value("resolution").toString() == QLatin1String("1D") && st.value("drawn").toBool();
    }));
    // The resolution bar highlights the day bars the hot key brought.
    EXPECT_EQ(QStringLiteral("1D"),
              evaluate(QStringLiteral("document.querySelector('#resbar button[data-active=\"1\"]').dataset.res")).toString());
    view->onHotkeyTrigger(21);
    ASSERT_TRUE(waitState([](const QJsonObject& st) {
        return st.value("resolution").toString() == QLatin1String("1") && st.value("drawn").toBool();
    }));

    // The linked account's fill becomes an arrow, its working order a
    // corner entry, its position a line.
    view->onNotify(QVariant::fromValue(AccountMsg{QString(), QStringLiteral("C1001-A")}));
    const QDateTime at(now.date(), QTime(10, 0));
    view->onDistributionOrderData({order(QStringLiteral("F1"), 4, 2, 20000, at), order(QStringLiteral("W1"), 2, 0, 0, at),
                                   order(QStringLiteral("R1"), -1, 0, 0, at)});
    UIShowStruct::STPositionInfo p;
    p.symbol = QStringLiteral("HSIZ6");
    p.netPosition = QStringLiteral("2");
    p.avgPrice = QStringLiteral("20,000");
    p.pnl = p.unrealizedPnl = QStringLiteral("150.00");
    view->onUpdatePositionAllData({QStringLiteral("C1001-A"), {p}});
    ASSERT_TRUE(waitState([](const QJsonObject& st) {
        return st.value("marks").toArray().size() == 2 && !st.value("positionLine").isNull();
    }, &s));
    QStringList marks;
    for (const QJsonValue& m : s.value("marks").toArray())
        marks << m.toObject().value("orderNo").toString() + (m.toObject().value("corner").toBool() ? "/corner" : "/arrow");
    marks.sort();
    EXPECT_EQ(QStringList({"F1/arrow", "W1/corner"}), marks);
    EXPECT_EQ(20000.0, s.value("positionLine").toObject().value("price").toDouble());

    // A drag across the canvas pans; once it settles the page reports the
    // range and draws the range's extremes.
    const QJsonObject before = s.value("range").toObject();
    run(QStringLiteral(
        "(function () { var c = document.getElementById('chart'); var r = c.getBoundingClientRect();"
        " var y = r.top + r.height / 2; var x = r.left + r.width / 2;"
        " function ev(t, dx) { c.dispatchEvent(new PointerEvent(t, {bubbles: true, pointerId: 1, button: 0, buttons: 1,"
        " clientX: x + dx, clientY: y, isPrimary: true})); }"
        " ev('pointerdown', 0); ev('pointermove', 60); ev('pointermove', 160); ev('pointerup', 160); })();"));
    EXPECT_TRUE(waitState([&](const QJsonObject& st) {
        return !st.value("maxMin").isNull() && st.value("range").toObject() != before;
    }));
}

TEST_F(ChartsEndToEndTest, ALayoutThroughATemplateComesBackWithNothingRun)
{
    // The template text carries a quote, a backslash, a line break and a
    // closing script tag; the page takes its known fields only.
    const QString text = QStringLiteral(
        "{\"symbol\":\"HSIZ6\",\n\"v\":1,\"resolution\":\"5\",\"barSpacing\":7,\"rightOffset\":3,"
        "\"note\":\"it's \\\\ </script><script>window.hit=1</script>');window.hit=2;('\"}");
    ASSERT_TRUE(QJsonDocument::fromJson(text.toUtf8()).isObject());
    ASSERT_TRUE(openDrawn());
    view->setViewParam(QJsonObject{{QStringLiteral("symbol"), QStringLiteral("HSIZ6")}, {QStringLiteral("chartConf"), text}});
    EXPECT_EQ(text, view->getViewParam().value(QStringLiteral("chartConf")).toString());
    // Applied at once (the symbol is confirmed) or at the next confirmation.
    ASSERT_TRUE(waitState([](const QJsonObject& st) {
        return st.value("resolution").toString() == QLatin1String("5")
            && st.value("view").toObject().value("barSpacing").toDouble() == 7;
    }));
    EXPECT_TRUE(view->isConfigApplied());
    auto hit = std::make_shared<QString>(QStringLiteral("pending"));
    view->page()->page()->runJavaScript(QStringLiteral("String(window.hit)"), [hit](const QVariant& v) { *hit = v.toString(); });
    ASSERT_TRUE(waitUntil([hit] { return *hit != QLatin1String("pending"); }));
    EXPECT_EQ(QStringLiteral("undefined"), *hit);

    // The page's answer replaces the held text with its own fields.
    view->saveChartConfig();
    ASSERT_TRUE(waitUntil([&] { return view->chartConf() != text; }, kSlowMs));
    const QJsonObject saved = QJsonDocument::fromJson(view->chartConf().toUtf8()).object();
    EXPECT_EQ(QStringLiteral("HSIZ6"), saved.value("symbol").toString());
    EXPECT_EQ(1, saved.value("v").toInt());
    EXPECT_EQ(QStringLiteral("5"), saved.value("resolution").toString());
    EXPECT_EQ(7, saved.value("barSpacing").toInt());
    EXPECT_EQ(3, saved.value("rightOffset").toInt());
    EXPECT_FALSE(saved.contains("note"));
}

TEST_F(ChartsEndToEndTest, AReplacedServerGetsTheReloadedPageWithItsPortsAndToken)
{
    ASSERT_TRUE(openDrawn());
    const BaseConfig::ChartServerAccess first = access;
    const int leftCount = view->leftCount();
    QSignalSpy html(view->page(), &ChartPage::htmlSet);
    ASSERT_TRUE(serving());
    ASSERT_NE(first.generation, access.generation);
    // The page is loaded again with the new server's values, says ready to
    // the new server and draws the symbol again.
    ASSERT_TRUE(waitUntil([&] { return html.count() >= 1; }, kSlowMs));
    EXPECT_EQ(QStringLiteral("token=") + access.token, html.last().at(1).toUrl().fragment());
    EXPECT_TRUE(waitState([](const QJsonObject& st) {
        return st.value("connected").toBool() && st.value("drawn").toBool()
            && st.value("symbol").toString() == QLatin1String("HSIZ6");
    }));
    // The page's own report of the symbol reaches the view through the
    // chart server, after the page has drawn.
    EXPECT_TRUE(waitUntil([&] { return view->isSymbolReady(); }, kSlowMs));
    EXPECT_EQ(leftCount, view->leftCount());
}

// Review grabs of the chart view, dark and white, each taken once the page
// has drawn: marks, position line and the range's extremes (and the other
// colour convention once), a symbol without the quote right, and the page
// after its server went away.
TEST_F(ChartsEndToEndTest, ReviewGrabs)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    const char* const languages[][2] = {{"ENGLISH", ""}, {"CHINESE_SIMPLE", "_zh_CN"}, {"CHINESE_TRADITIONAL", "_zh_TW"}};
    for (int theme : testui::reviewThemes()) {
        testui::UiThemeScope look(theme);
        ASSERT_TRUE(openDrawn());
        view->onThemesChanged();
        // Marks and a line where the bars are.
        const double close = evaluate(QStringLiteral("TVC.page.bars[TVC.page.bars.length - 1].close")).toDouble();
        ASSERT_GT(close, 0);
        const QDateTime at(now.date(), QTime(10, 40));
        view->onNotify(QVariant::fromValue(AccountMsg{QString(), QStringLiteral("C1001-A")}));
        UIShowStruct::STOrderData sold = order(QStringLiteral("F2"), 4, 1, close + 20, at.addSecs(600));
        sold.side = 1;
        view->onDistributionOrderData({order(QStringLiteral("F1"), 4, 2, close - 30, at), sold,
                                       order(QStringLiteral("W1"), 2, 0, 0, at)});
        UIShowStruct::STPositionInfo p;
        p.symbol = QStringLiteral("HSIZ6");
        p.netPosition = QStringLiteral("3");
        p.avgPrice = QString::number(close - 10, 'f', 0);
        p.pnl = p.unrealizedPnl = QStringLiteral("-450.00");
        view->onUpdatePositionAllData({QStringLiteral("C1001-A"), {p}});
        ASSERT_TRUE(waitState([](const QJsonObject& st) {
            return st.value("marks").toArray().size() == 3 && !st.value("positionLine").isNull()
                && !st.value("maxMin").isNull() && st.value("drawn").toBool();
        }));
        for (const auto& language : languages) {
            view->page()->call(QStringLiteral("onLanguageChanged"),
                               {QString::fromLatin1(language[0]), ChartPage::pageDirectory()});
            grab(QStringLiteral("chart_view") + QLatin1String(language[1]), theme);
        }
        if (theme == 0) {
            view->page()->call(QStringLiteral("onThemesChanged"),
                               {QStringLiteral("THEME_GRAY"), ChartPage::pageDirectory(), QStringLiteral("GREENUP_REDDOWN")});
            ASSERT_TRUE(waitState([](const QJsonObject& st) {
                return st.value("colour").toString() == QLatin1String("GREENUP_REDDOWN") && st.value("drawn").toBool();
            }));
            grab(QStringLiteral("chart_view_greenup"), theme);
            view->onThemesChanged();
        }

        // No quote right: an exchange whose display right the user lacks.
        view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("BRNF7"), 0}));
        market_quote::TradeDataItem ice = chartstest::item(QStringLiteral("BRNF7"));
        ice.securityInfo.exchange = QStringLiteral("ICE");
        view->updateTradeData(QString(), ice);
        ASSERT_TRUE(waitState([](const QJsonObject& st) {
            return st.value("symbol").toString() == QLatin1String("BRNF7") && !st.value("notice").toString().isEmpty()
                && st.value("notice").toString() != QLatin1String("loading");
        }));
        grab(QStringLiteral("no_quote_right"), theme);

        // The server goes and none replaces it.
        CSessionManagement::setChartBridgeFactory(nullptr);
        sessions->replaceChartBridge();
        ASSERT_TRUE(waitState([](const QJsonObject& st) {
            return !st.value("connected").toBool() && st.value("notice").toString() == QLatin1String("disconnected");
        }));
        grab(QStringLiteral("disconnected"), theme);
        view.reset();
        // A new server for the next theme.
        registerServers();
        ASSERT_TRUE(serving());
    }
}

TEST_F(ChartsEndToEndTest, ABarePageFollowsTheTerminalThemeThroughItsServer)
{
    // No view calls the page here: the theme can come only from the server.
    auto page = std::make_unique<ChartPage>(QString::fromLatin1(ChartPage::kSimplePage), QStringLiteral("9001"), nullptr,
                                            sessions.get());
    ASSERT_TRUE(page->load());
    auto themeOfPage = [&] {
        auto result = std::make_shared<QString>();
        page->page()->runJavaScript(QStringLiteral("window.TVC && TVC.state ? TVC.state().theme + '/' + TVC.state().connected : ''"),
                                    [result](const QVariant& v) { *result = v.toString(); });
        waitUntil([result] { return !result->isEmpty(); }, 5000);
        return *result;
    };
    ASSERT_TRUE(waitUntil([&] { return themeOfPage().endsWith(QLatin1String("/true")); }, kSlowMs));
    const QString before = themeOfPage();
    testui::UiThemeScope look(before.startsWith(QLatin1String("THEME_WHITE")) ? 0 : 3);
    EXPECT_TRUE(waitUntil([&] { return themeOfPage() != before; }, kSlowMs)) << before.toStdString();
}
