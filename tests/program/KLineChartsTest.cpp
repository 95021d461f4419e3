// K-line charts of the running program against the sandbox's k-line
// services: every chart opened in one run draws the bars of its range, not
// only the first (the later ones were answered from the bar cache the first
// one filled, which may hold no more than the forming bar).
#include "ProgramRig.h"

#include "ChartPage.h"
#include "ChartsView.h"
#include "CommonComboBox.h"
#include "CandlestickChartWidget.h"
#include "InfoBridges.h"
#include "MiniChartTradeView.h"
#include "MiniTickChartView.h"
#include "MiniTradingView.h"
#include "MiniViewManage.h"
#include "PriceLines.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TickChartView.h"
#include "TradeInputView2.h"
#include "UpQuoteMainPage.h"
#include "UIOrderDataManage.h"
#include "UiData.h"
#include "ValueFormat.h"
#include "WexoClientMainWindow.h"
#include "XInput.h"

#include <QDirIterator>
#include <QApplication>
#include <QGuiApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

#include <unistd.h>

using namespace programtest;

namespace {

// A JSON text the page's script gives, read as an object (empty when none).
QJsonObject pageObject(ChartPage* page, const QString& script)
{
    auto object = std::make_shared<QJsonObject>();
    auto done = std::make_shared<bool>(false);
    page->page()->runJavaScript(script, [object, done](const QVariant& v) {
        *object = QJsonDocument::fromJson(v.toString().toUtf8()).object();
        *done = true;
    });
    testsupport::waitUntil([&] { return *done; }, 5000);
    return *object;
}

// What the chart's page shows, from its read-only TVC.state().
QJsonObject pageState(ChartPage* page)
{
    return pageObject(page, QStringLiteral("JSON.stringify(window.TVC && TVC.state ? TVC.state() : {})"));
}

QJsonObject pageState(ChartsView* chart)
{
    return pageState(chart->page());
}

// Four charts of the contract opened one after another, each waited for
// until it draws at least `wanted` bars; the bars each drew.
QList<int> openCharts(const QString& contract, int wanted, QList<QPointer<MiniCustomView>>& views)
{
    QList<int> bars;
    for (int i = 0; i < 4; ++i) {
        auto* chart = qobject_cast<ChartsView*>(openView(CMiniViewManage::kWebChartViewType));
        if (!chart)
            break;
        views << chart;
        chooseSymbol(contract);
        QJsonObject state;
        // The page draws what its first answers give, then keeps asking
        // further back while the left edge of its bars is in view.
        testsupport::waitUntil(
            [&] {
                state = pageState(chart);
                return state.value("drawn").toBool() && !chart->symbol().isEmpty()
                       && state.value("symbol").toString() == chart->symbol() && state.value("bars").toInt() >= wanted;
            },
            30000);
        bars << state.value("bars").toInt();
    }
    return bars;
}

// The Trading view in link group 1 on the contract, its trade data in
// (null when it never got there); the group's charts mark its orders.
QPointer<miniTradingView> linkedTradingView(const QString& contract)
{
    QPointer<miniTradingView> trading = qobject_cast<miniTradingView*>(openView(miniTradingView::kViewType));
    if (!trading)
        return nullptr;
    trading->setGroupId(1);
    chooseSymbol(contract);
    CTradeInputView2* input = trading->panel();
    if (!testsupport::waitUntil([&] { return input->getSymbol() == contract && input->isTradeDataReady(); })) {
        closeView(trading);
        return nullptr;
    }
    return trading;
}

// The book's working orders of the account in the contract: order number
// and price.
QMap<QString, double> workingInBook(const QString& account, const QString& contract)
{
    QMap<QString, double> out;
    for (const BookOrder& o : sandbox().book().orders)
        if (o.account == account && o.symbol == contract)
            out.insert(o.order, o.price);
    return out;
}

// The chart's working list: order number and the price its row reads.
QMap<QString, double> workingOnChart(ChartPage* page)
{
    QMap<QString, double> out;
    for (const QJsonValue& v : pageState(page).value("marks").toArray())
        if (v.toObject().value("corner").toBool())
            out.insert(v.toObject().value("orderNo").toString(), shownNumber(v.toObject().value("priceText").toString()));
    return out;
}

// CPU time of the main thread (the program's GUI thread), in milliseconds.
qint64 mainThreadCpuMs()
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(::getpid()));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13)
        return 0;
    return (f.at(11).toLongLong() + f.at(12).toLongLong()) * 1000 / ::sysconf(_SC_CLK_TCK);
}

// The share of a core the main thread used over a window of the untouched
// program (a measurement window, not a wait for anything).
double idleShare(int ms)
{
    const qint64 before = mainThreadCpuMs();
    QTest::qWait(ms);
    return double(mainThreadCpuMs() - before) / ms;
}

// What the program has logged so far: the bytes of every log file under
// the suite's home.
qint64 logBytes()
{
    qint64 total = 0;
    QDirIterator it(qEnvironmentVariable("HOME"), {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    return total;
}

} // namespace

TEST(KLineCharts, EveryChartOpenedInOneRunDrawsTheBarsOfItsRange)
{
    ASSERT_NE(mainWindow(), nullptr);
    const QString contract = futureContract(QStringLiteral("HSI"));
    ASSERT_FALSE(contract.isEmpty());
    QList<QPointer<MiniCustomView>> views;
    const QList<int> bars = openCharts(contract, 100, views);
    ASSERT_EQ(bars.size(), 4);
    for (int i = 0; i < bars.size(); ++i)
        EXPECT_GE(bars.at(i), 100) << "chart " << i;
    for (const QPointer<MiniCustomView>& view : views)
        closeView(view);
}

namespace {

// A chart's crosshair while the pointer is over it; moved off the chart,
// the crosshair and the header's hovered bar go (the web engine did not
// tell the page, so they stayed on a bar long past). `moveTo` moves the
// pointer to a global point.
void crosshairGoesWithThePointer(const std::function<void(QPoint)>& moveTo)
{
    ASSERT_NE(mainWindow(), nullptr);
    const QString contract = futureContract(QStringLiteral("HSI"));
    ASSERT_FALSE(contract.isEmpty());
    QPointer<ChartsView> chart = qobject_cast<ChartsView*>(openView(CMiniViewManage::kWebChartViewType));
    ASSERT_NE(chart, nullptr);
    chooseSymbol(contract);
    QJsonObject state;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        state = pageState(chart);
        return state.value("drawn").toBool() && state.value("symbol").toString() == contract;
    }, 30000)) << QJsonDocument(state).toJson().toStdString() << " chart symbol " << chart->symbol().toStdString();
    QWidget* page = chart->page();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Into the plot (left of the price axis), a few steps as a hand moves.
        const QPoint inside = page->mapToGlobal(QPoint(page->width() / 3, page->height() / 2));
        for (int step = 0; step < 4; ++step)
            moveTo(inside + QPoint(10 * step, 5 * step));
        ASSERT_TRUE(testsupport::waitUntil([&] { return pageState(chart).value("hover").isObject(); }))
            << "the pointer over the chart draws no crosshair";
        // Off the chart: onto the main window's top left, outside the view.
        moveTo(mainWindow()->mapToGlobal(QPoint(4, 4)));
        EXPECT_TRUE(testsupport::waitUntil([&] { return pageState(chart).value("hover").isNull(); }))
            << "the crosshair stays after the pointer left the chart";
    }
    // Review grabs, each after a change of theme: the web view shows the
    // page's frames a while after the page drew them, so a grab is taken
    // once the page's bottom corner shows the theme's background.
    const int before = UiData::instance()->getThemesType();
    const QPoint corner = page->mapTo(chart, QPoint(2, page->height() - 2));
    QList<int> themes = testui::reviewThemes();
    if (themes.first() == before)
        std::reverse(themes.begin(), themes.end());
    for (int theme : themes) {
        UiData::instance()->setThemes(theme);
        QImage now;
        testsupport::waitUntil([&] {
            now = chart->grab().toImage();
            return pageState(chart).value("theme").toString() == ChartPage::themeName()
                   && (qGray(now.pixel(corner)) > 128) == (theme == 3);
        });
        testui::saveReviewImage(now, "program", QStringLiteral("kline_chart_pointer_left"), theme);
    }
    UiData::instance()->setThemes(before);
    closeView(chart);
}

} // namespace

// The pointer moved as Qt's test moves it, in the offscreen run.
TEST(KLineCharts, ThePointerLeavingAChartTakesItsCrosshair)
{
    crosshairGoesWithThePointer([](QPoint global) {
        QWidget* under = QApplication::widgetAt(global);
        QWidget* target = under ? under : mainWindow();
        QTest::mouseMove(target, target->mapFromGlobal(global));
    });
}

// The X server's own pointer (XTest under Xvfb).
TEST(KLineChartsX11, ThePointerLeavingAChartTakesItsCrosshair)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (platform xcb)";
    xinput::Device mouse;
    if (!mouse.ok())
        GTEST_SKIP() << "no XTEST extension";
    crosshairGoesWithThePointer([&](QPoint global) {
        mouse.moveTo(global);
        mouse.flush(50);
    });
}

// The tick chart's history part (the tick service's trades) and its live
// part (the quote feed's) draw their volumes on one scale: the history's
// bars stand as high as the live ones, not a pixel high under the feed's
// larger sizes. Grabbed for review in both themes.
TEST(KLineCharts, TheTickChartsHistoryVolumeStandsBesideTheLiveOne)
{
    ASSERT_NE(mainWindow(), nullptr);
    const QString contract = futureContract(QStringLiteral("HSI"));
    ASSERT_FALSE(contract.isEmpty());
    QPointer<CMiniTickChartView> view = qobject_cast<CMiniTickChartView*>(openView(CMiniTickChartView::kViewType));
    ASSERT_NE(view, nullptr);
    chooseSymbol(contract);
    TickChartView* chart = view->chart();
    const auto largest = [](const ST_Tick_Info& ticks) {
        qint64 m = 0;
        for (const Quotation::TradeTickerItem& row : ticks.seqMap)
            m = qMax(m, parseAbbreviatedNumber(row.volume));
        return m;
    };
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return chart->historyTicks().seqMap.size() > 100 && chart->realTimeTicks().seqMap.size() >= 5;
    }, 30000)) << chart->historyTicks().seqMap.size() << " history ticks, " << chart->realTimeTicks().seqMap.size()
               << " live ones";
    // Both parts in view, as the chart shows them after the first live ticks.
    chart->onBackToLastestSlot(QString());
    const qint64 history = largest(chart->historyTicks());
    const qint64 live = largest(chart->realTimeTicks());
    const double axis = chart->volumeLeftAxis()->range().upper;
    EXPECT_GT(history, 0);
    EXPECT_GE(history * 4, live) << "history trades of " << history << " at most beside live ones of " << live;
    EXPECT_GE(history * 4, axis) << "the volume axis reaches " << axis << ": the history's bars are flat";
    const int before = UiData::instance()->getThemesType();
    for (int theme : testui::reviewThemes()) {
        UiData::instance()->setThemes(theme);
        testui::saveReviewImage(view->grab().toImage(), "program", QStringLiteral("tick_chart"), theme);
    }
    UiData::instance()->setThemes(before);
    closeView(view);
}

// A day's trades with four charts of the traded contract: each order logs
// about as much as the first ones did, and the untouched program costs
// about what it cost before them. KLINE_IDLE_SECONDS=<n> keeps the program
// untouched that long afterwards, for a profiler.
TEST(KLineCharts, ADaysTradesLeaveTheLogPerOrderAndTheIdleCostFlat)
{
    ASSERT_NE(mainWindow(), nullptr);
    const QString contract = futureContract(QStringLiteral("HSI"));
    ASSERT_FALSE(contract.isEmpty());
    // The price as the Quote page's column has it; the Trade page shows
    // again with the first view opened.
    const double base = lastPrice(contract);
    ASSERT_GT(base, 0);
    setConfirmations(false);
    sandbox().ask("autofill at-once", "sandbox: autofill at-once");
    // The Trading view and the charts in one link group, as a user links
    // them: the charts take the group's account and mark its orders.
    QPointer<miniTradingView> trading = linkedTradingView(contract);
    ASSERT_NE(trading, nullptr);
    CTradeInputView2* input = trading->panel();
    QList<QPointer<MiniCustomView>> views;
    ASSERT_EQ(openCharts(contract, 30, views).size(), 4);
    for (const QPointer<MiniCustomView>& view : views) {
        view->setGroupId(1);
        auto* chart = qobject_cast<ChartsView*>(view.data());
        ASSERT_TRUE(testsupport::waitUntil([&] { return chart->currentAccount() == input->getAccount(); }))
            << chart->currentAccount().toStdString() << " / " << input->getAccount().toStdString();
    }
    chooseSymbol(contract);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (const QPointer<MiniCustomView>& view : views)
            if (qobject_cast<ChartsView*>(view.data())->symbol() != contract)
                return false;
        return input->getSymbol() == contract;
    }));
    input->styleCombo()->setCurrentIndex(input->styleCombo()->findData(CTradeInputView2::LO));
    input->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
    // A hidden chart takes no orders: all four are on screen.
    for (const QPointer<MiniCustomView>& view : views)
        ASSERT_TRUE(view->isVisible());
    QTest::qWait(3000);  // the charts' first rounds end
    const double fresh = idleShare(10000);

    constexpr int kOrders = 200;
    QList<qint64> logged;  // log bytes after each order
    for (int i = 0; i < kOrders; ++i) {
        const int from = sandbox().requests().size();
        input->priceLine()->getLineEdit()->setText(QString::number(base));
        (i % 2 == 0 ? input->buyButton() : input->sellButton())->click();
        ASSERT_TRUE(testsupport::waitUntil([&] { return sandbox().requests().size() > from; })) << i;
        // The fill's pushes reach the views and their sends go out.
        QTest::qWait(400);
        logged << logBytes();
    }
    // Every chart marks every fill.
    for (const QPointer<MiniCustomView>& view : views) {
        auto* chart = qobject_cast<ChartsView*>(view.data());
        int marks = 0;
        EXPECT_TRUE(testsupport::waitUntil([&] {
            marks = pageState(chart).value("marks").toArray().size();
            return marks >= kOrders;
        }, 10000)) << marks << " marks";
    }
    const double early = double(logged.at(20) - logged.at(0)) / 20;
    const double late = double(logged.at(kOrders - 1) - logged.at(kOrders - 21)) / 20;
    const double traded = idleShare(10000);
    std::cout << "[ measure ] log bytes per order, orders 1-20: " << early << ", orders 181-200: " << late
              << "; main thread idle share fresh: " << fresh * 100 << " %, after " << kOrders
              << " orders: " << traded * 100 << " %" << std::endl;
    EXPECT_LT(late, early * 1.5 + 2000);
    EXPECT_LT(traded, fresh + 0.10);
    if (const int hold = qEnvironmentVariableIntValue("KLINE_IDLE_SECONDS"); hold > 0) {
        std::cout << "[ measure ] pid " << ::getpid() << " untouched for " << hold << " s" << std::endl;
        QTest::qWait(hold * 1000);
    }
    closeView(trading);
    for (const QPointer<MiniCustomView>& view : views)
        closeView(view);
    setConfirmations(true);
}

// The chart's working list against the broker's book (autofill off): the
// Trading view in the charts' link group places limit orders off the
// market, so only the sandbox's commands fill them; what is left working
// is filled at the end.
class ChartWorkingList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(mainWindow(), nullptr);
        contract = futureContract(QStringLiteral("HSI"));
        ASSERT_FALSE(contract.isEmpty());
        base = lastPrice(contract);
        ASSERT_GT(base, 0);
        setConfirmations(false);
        answers().reset();
        sandbox().ask("autofill off", "sandbox: autofill off");
        trading = linkedTradingView(contract);
        ASSERT_NE(trading, nullptr);
        input = trading->panel();
        account = input->getAccount();
        input->styleCombo()->setCurrentIndex(input->styleCombo()->findData(CTradeInputView2::LO));
    }
    void TearDown() override
    {
        for (const QString& no : workingInBook(account, contract).keys())
            sandbox().ask(QByteArray("fill ") + no.toUtf8(), "sandbox: filled");
        sandbox().command("autofill at-once");  // as the suite runs
        closeView(chart);
        closeView(trading);
        setConfirmations(true);
        answers().reset();
    }
    // A view of the kind opened in the link group on the contract, its page
    // drawn; the page (null when it never drew).
    ChartPage* openChart(int viewType, const std::function<ChartPage*(MiniCustomView*)>& pageOf)
    {
        chart = openView(viewType);
        if (!chart)
            return nullptr;
        chart->setGroupId(1);
        chooseSymbol(contract);
        ChartPage* page = pageOf(chart);
        const bool drawn = testsupport::waitUntil([&] {
            const QJsonObject st = pageState(page);
            return st.value("symbol").toString() == contract && st.value("drawn").toBool();
        }, 30000);
        return drawn ? page : nullptr;
    }
    // The order number the sandbox booked for a limit order of `quantity`
    // at `price` (empty when none came).
    QString place(bool buy, double price, int quantity)
    {
        const int from = sandbox().requests().size();
        input->quantityLine()->getLineEdit()->setText(QString::number(quantity));
        input->priceLine()->getLineEdit()->setText(QString::number(price));
        (buy ? input->buyButton() : input->sellButton())->click();
        const QList<GatewayRequest> got = requestsAfter(from, 1);
        return got.size() == 1 && got[0].order != QLatin1String("-") ? got[0].order : QString();
    }
    // The chart's list equals the book's working orders, within a while.
    ::testing::AssertionResult listMatchesBook(ChartPage* page)
    {
        QMap<QString, double> shown, booked;
        if (testsupport::waitUntil(
                [&] { return (shown = workingOnChart(page)) == (booked = workingInBook(account, contract)); }, 10000))
            return ::testing::AssertionSuccess();
        QStringList text;
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            text << it.key() + QLatin1Char('@') + QString::number(it.value(), 'g', 12);
        text << QStringLiteral("| book:");
        for (auto it = booked.cbegin(); it != booked.cend(); ++it)
            text << it.key() + QLatin1Char('@') + QString::number(it.value(), 'g', 12);
        return ::testing::AssertionFailure() << "chart: " << text.join(QLatin1Char(' ')).toStdString();
    }

    QString contract;
    QString account;
    double base = 0;
    QPointer<miniTradingView> trading;
    CTradeInputView2* input = nullptr;
    QPointer<MiniCustomView> chart;
};

// Orders placed, refused, part filled, filled, changed and cancelled
// through the program's order road: the list holds exactly the orders the
// book has working in the contract, each at its booked price (a cancelled
// order stayed listed as working, and a part-filled one was missing).
TEST_F(ChartWorkingList, HoldsWhatTheBookHasWorking)
{
    ChartPage* page = openChart(CMiniViewManage::kWebChartViewType,
                                [](MiniCustomView* v) { return qobject_cast<ChartsView*>(v)->page(); });
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return qobject_cast<ChartsView*>(chart.data())->currentAccount() == account; }));
    const QString changed = place(false, base + 300, 2);
    const QString cancelled = place(false, base + 310, 2);
    const QString partFilled = place(true, base - 300, 2);
    const QString filled = place(true, base - 310, 2);
    const QString kept = place(true, base - 320, 2);
    sandbox().ask("refuse-add 1001 refused by the test", "is refused");
    EXPECT_TRUE(place(false, base + 320, 2).isEmpty()) << "the refused add";
    for (const QString& no : {changed, cancelled, partFilled, filled, kept})
        ASSERT_FALSE(no.isEmpty());
    sandbox().ask(QByteArray("fill ") + partFilled.toUtf8() + " 1", "sandbox: filled");
    sandbox().ask(QByteArray("fill ") + filled.toUtf8(), "sandbox: filled");
    // A change and a cancel through the order road the Day Orders rows use.
    auto booked = [&](const QString& no) {
        UIShowStruct::STOrderData o;
        const Book b = sandbox().book();
        if (const BookOrder* e = b.order(no)) {
            o.orderNo = no;
            o.account = e->account;
            o.symbol = e->symbol;
            o.price = e->price;
            o.quantity = e->quantity;
            o.side = e->side;
            o.status = 2;
        }
        return QList<UIShowStruct::STOrderData>{o};
    };
    infoviews::orderBridge()->UiGridOrderControlSlot(6, QVariant::fromValue(booked(changed)), false);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const Book b = sandbox().book();
        return b.order(changed) && b.order(changed)->price > base + 300;
    })) << "the change is booked";
    infoviews::orderBridge()->UiGridOrderControlSlot(2, QVariant::fromValue(booked(cancelled)), false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !sandbox().book().order(cancelled); })) << "the cancel is booked";

    const QMap<QString, double> wanted = workingInBook(account, contract);
    EXPECT_TRUE(wanted.contains(changed) && wanted.contains(partFilled) && wanted.contains(kept)
                && !wanted.contains(cancelled) && !wanted.contains(filled))
        << QStringList(wanted.keys()).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(listMatchesBook(page));
}

// Through the X server, on the Chart Trade view: a row of the working list
// is an order the broker has working; pressed, it opens the order's menu,
// whose Cancel cancels it at the broker once, and the row goes with it (a
// cancelled order stayed listed, and its row opened a menu for an order
// the broker no longer had).
TEST_F(ChartWorkingList, ARowsCancelThroughTheXServerTakesItOffX11)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (platform xcb)";
    xinput::Device mouse;
    if (!mouse.ok())
        GTEST_SKIP() << "no XTEST extension";
    ChartPage* page = openChart(CMiniChartTradeView::kViewType, [](MiniCustomView* v) {
        return qobject_cast<CMiniChartTradeView*>(v)->page()->chart()->page();
    });
    ASSERT_NE(page, nullptr);
    const QString no = place(false, base + 300, 1);
    ASSERT_FALSE(no.isEmpty());
    ASSERT_TRUE(testsupport::waitUntil([&] { return workingOnChart(page).contains(no); }, 10000));

    // A point of the page (CSS pixels of the document) on the screen.
    auto onScreen = [&](const QJsonObject& at) {
        return page->mapToGlobal(QPoint(qRound(at.value("x").toDouble()), qRound(at.value("y").toDouble())));
    };
    const QJsonObject row = pageObject(
        page, QStringLiteral("JSON.stringify((function () { TVC.render.draw(); var c = document.getElementById('chart')"
                             ".getBoundingClientRect(); var h = TVC.render.hits().filter(function (x) {"
                             " return x.corner && x.orderNo === '%1'; })[0];"
                             "return h ? {x: c.left + (h.x0 + h.x1) / 2, y: c.top + (h.y0 + h.y1) / 2} : {}; })())")
                  .arg(no));
    ASSERT_TRUE(row.contains("x")) << "the order has no row in the working list";
    mouse.clickAt(onScreen(row));
    mouse.flush(50);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return pageState(page).value("menu").toObject().value("orderNo").toString() == no; }))
        << "the row opens no menu";
    const QJsonObject item = pageObject(
        page, QStringLiteral("JSON.stringify((function () { var b = document.querySelector('#menu button[data-fn=\"orderCancel\"]');"
                             "if (!b) return {}; var r = b.getBoundingClientRect();"
                             "return {x: r.left + r.width / 2, y: r.top + r.height / 2}; })())"));
    ASSERT_TRUE(item.contains("x")) << "the working order's menu has no Cancel";
    const int from = sandbox().requests().size();
    mouse.clickAt(onScreen(item));
    mouse.flush(50);
    const QList<GatewayRequest> got = requestsAfter(from, 1);
    ASSERT_EQ(got.size(), 1) << describe(got);
    EXPECT_EQ(got[0].type, "cancel");
    EXPECT_EQ(got[0].order, no);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !sandbox().book().order(no); })) << "the cancel is booked";
    EXPECT_TRUE(listMatchesBook(page));
    EXPECT_FALSE(workingOnChart(page).contains(no));
}
