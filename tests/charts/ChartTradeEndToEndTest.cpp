// The Chart Trade view end to end: its chart is our trading page in a real
// web view served by the real chart server and the sandbox k-line
// services; its order column sends through the real order road to the
// sandbox trade gateway. The page is driven through its own handlers
// (toolbar buttons, pointer events on the canvas, the mark menu's buttons)
// and read back from TVC.state().
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "BuySellWidget.h"
#include "CandlestickChartWidget.h"
#include "ChartsEndToEnd.h"
#include "CheckBox.h"
#include "DrawTradingTradeWidget.h"
#include "EntryOrderWidget.h"
#include "MiniChartTradeView.h"
#include "OrderMsgAnalysisManage.h"
#include "PanelRig.h"
#include "PriceLines.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "UIPositionDataManage.h"
#include "UpQuoteMainPage.h"

using chartstest::kSlowMs;
using testsupport::waitUntil;

namespace {

// The order panel's rig (gateway, centres, managers, order gate), run
// inside the chart fixture.
struct OrderRoad : paneltest::PanelTest
{
    void TestBody() override {}
};

// Presses a pointer on the canvas at page coordinates and moves it by dy
// before letting go (the page's own pointer handlers run).
QString dragScript(const QString& x, const QString& y, int dy)
{
    return QStringLiteral(
               "(function () { var c = document.getElementById('chart'); var r = c.getBoundingClientRect();"
               " var x = %1, y = %2;"
               " function ev(t, py) { c.dispatchEvent(new PointerEvent(t, {bubbles: true, pointerId: 1, button: 0,"
               " buttons: 1, clientX: r.left + x, clientY: r.top + py, isPrimary: true})); }"
               " ev('pointerdown', y); for (var k = 1; k <= 4; ++k) ev('pointermove', y + k * %3 / 4);"
               " ev('pointerup', y + %3); return 1; })()")
        .arg(x, y)
        .arg(dy);
}

class ChartTradeEndToEndTest : public chartstest::ChartsEndToEndTest
{
protected:
    void SetUp() override
    {
        dataDir = BaseConfig::instance()->getSystemAppDataDir();
        userId = BaseConfig::instance()->getUserId();
        road.SetUp();
        if (HasFatalFailure())
            return;
        fromProductMaster(QStringLiteral("HSIZ6"));
        ChartsEndToEndTest::SetUp();
        if (HasFatalFailure())
            return;
        // The gateway's orders and fills fall among the page's bars.
        road.rig->gateway.setNow(now.addSecs(-1200).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString());
        positions = std::make_unique<CUIPositionDataManage>();
        positions->init(road.positionCentre.get());
        // The permission rule the program hands the chart server.
        TVCommunicate::setOrderOperability(&COrderMsgAnalysisManage::withOperabilityFlags);
    }

    void TearDown() override
    {
        workspace.reset();  // the view unsubscribes from the managers first
        positions.reset();
        TVCommunicate::setOrderOperability(nullptr);
        ChartsEndToEndTest::TearDown();
        road.TearDown();
        // The rig reads the program's configuration (its default symbol
        // among it) into the process-wide settings; the other chart tests
        // run without it, as this executable starts.
        BaseConfig::instance()->setApplicationDir(QString());
        BaseConfig::instance()->setSystemAppDataDir(dataDir);
        BaseConfig::instance()->setUserId(userId);
    }

    QWebEnginePage* web() override { return trade->page()->chart()->page()->page(); }

    // The product master's record of the contract: its spread table is what
    // the position centre formats the average price by and what trade data
    // carries (the road's security has none).
    static void fromProductMaster(const QString& symbol, const QString& table = QStringLiteral("100000,1"))
    {
        market_quote::SecurityInfo info;
        ASSERT_TRUE(SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, info));
        info.spread_code = QStringLiteral("FUT1");
        CSpreadTableManage::instance()->setSpreadTableMap({{info.spread_code, table}});
        CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
        SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    }

    // Trade data as the market centre hands it to the view: the store's
    // security and spread table, and a quote one tick either side of the
    // price on the contract's grid (bars may close off it).
    static market_quote::TradeDataItem quoteAbout(const QString& symbol, double price)
    {
        market_quote::TradeDataItem t;
        t.symbol = symbol;
        SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, t.securityInfo);
        CSpreadTableManage::instance()->getSpreadTable(symbol, t.spreadTable);
        const double mid = t.spreadTable.adjustToValidPrice(price, 1);
        t.levelQuot.bidLevels.append({t.spreadTable.priceDownTicks(mid, 1), 5, 1});
        t.levelQuot.askLevels.append({t.spreadTable.priceUpTicks(mid, 1), 7, 1});
        t.lastPrice = mid;
        return t;
    }

    // A shown Chart Trade view of HSIZ6 on the account whose page drew its
    // bars; its trade data quotes one tick about the last close.
    bool openDrawn()
    {
        CMiniChartTradeView::Bridges bridges;
        bridges.market = road.market.get();
        bridges.accounts = road.accounts.get();
        bridges.orders = road.orders.get();
        bridges.positions = positions.get();
        bridges.sessions = sessions.get();
        workspace = std::make_unique<QWidget>();
        workspace->resize(1500, 700);
        trade = new CMiniChartTradeView(workspace.get(), bridges);
        trade->setDialogParent(workspace.get());
        page()->panel()->onUpdateAccountList({paneltest::kAccount, paneltest::kOtherAccount});
        trade->setViewParam({{"symbol", "HSIZ6"}, {"account", paneltest::kAccount}});
        trade->resize(1400, 600);
        workspace->show();
        if (!QTest::qWaitForWindowExposed(workspace.get()))
            return false;
        trade->updateTradeData(trade->tradeDataKey(), quoteAbout(QStringLiteral("HSIZ6"), 20000));
        if (!waitUntil([&] { return page()->chart()->isChartReady(); }, kSlowMs) || !waitState([](const QJsonObject& s) {
                return s.value("drawn").toBool() && s.value("symbol").toString() == QLatin1String("HSIZ6");
            }))
            return false;
        close = evaluate(QStringLiteral("TVC.page.bars[TVC.page.bars.length - 1].close")).toDouble();
        const market_quote::TradeDataItem quoted = quoteAbout(QStringLiteral("HSIZ6"), close);
        trade->updateTradeData(trade->tradeDataKey(), quoted);
        // The quick window and the column show the quote on the contract's grid.
        const QString bid = QString::number(quoted.levelQuot.bidLevels[0].price);
        const QString ask = QString::number(quoted.levelQuot.askLevels[0].price);
        EXPECT_EQ(page()->buySellWidget()->buyButton()->priceText(), ask);
        EXPECT_EQ(page()->buySellWidget()->sellButton()->priceText(), bid);
        EXPECT_TRUE(page()->panel()->quoteLabel()->text().contains(QStringLiteral(">%1<").arg(bid)))
            << page()->panel()->quoteLabel()->text().toStdString();
        return close > 0;
    }

    // The page's Long button, and the tool it places reported to the column.
    QJsonObject placeLong() { return placeTool(QStringLiteral("long")); }

    // A toolbar button ("long", "short"), and the tool it places reported
    // to the column.
    QJsonObject placeTool(const QString& side)
    {
        run(QStringLiteral("document.querySelector('#toolbar button[data-side=\"%1\"]').click()").arg(side));
        QJsonObject tool;
        waitState([&](const QJsonObject& s) {
            tool = s.value("tool").toObject();
            return !tool.isEmpty() && entry()->getOrderPriceText() == QString::number(tool.value("entry").toDouble());
        });
        return tool;
    }

    // The long bracket of the tool booked through the column: the entry's
    // and the target's rows in the gateway's log.
    void pressLong()
    {
        entry()->setQuantity(2);
        QTest::mouseClick(page()->panel()->longButton(), Qt::LeftButton);
        ASSERT_TRUE(road.gatewayGot(2));
    }

    // A press on an order's mark, through the page's pointer handler: its
    // menu opens.
    bool openMarkMenu(const QString& orderNo)
    {
        const QString centre = QStringLiteral(
            "(function () { TVC.render.draw(); var h = TVC.render.hits().filter(function (h) { return h.orderNo === '%1'; })[0];"
            " return h ? [(h.x0 + h.x1) / 2, (h.y0 + h.y1) / 2] : []; })()")
                                   .arg(orderNo);
        if (!dragAt(centre, 0))
            return false;
        return waitState([&](const QJsonObject& s) { return s.value("menu").toObject().value("orderNo").toString() == orderNo; });
    }

    // Finds a point with a page expression giving [x, y] (or []) and drags
    // there by dy in the same script: a redraw in between (a new bar, a
    // rescale) would otherwise move what lies under the point. Until the
    // point is there it asks again: the terminal re-sends a view's marks
    // (a clear, then each order apart) in its refresh rounds and on every
    // order change, and on a loaded machine the script can run between the
    // clear and the adds. If the point never comes, the failure tells what
    // the page had drawn.
    bool dragAt(const QString& where, int dy)
    {
        const QString script =
            QStringLiteral("(function () { var at = %1; if (at.length === 2) return %2;"
                           " var c = document.getElementById('chart'), p = TVC.page;"
                           " return JSON.stringify({canvas: c ? [c.clientWidth, c.clientHeight] : null,"
                           " bars: p ? p.bars.length : -1, marks: p ? p.marks.size : -1, hits: TVC.render.hits()}); })()")
                .arg(where, dragScript(QStringLiteral("at[0]"), QStringLiteral("at[1]"), dy));
        QVariant last;
        const bool dragged = waitUntil(
            [&] {
                last = evaluate(script);
                return last.toInt() == 1;
            },
            kSlowMs);
        if (!dragged)
            ADD_FAILURE() << "nothing to press at: "
                          << (last.isValid() ? last.toString().toStdString()
                                             : std::string("(the page's script failed or did not answer)"));
        return dragged;
    }

    // The tool's entry, stop and target as the page draws them.
    QVector<double> drawnPrices()
    {
        const QVariantList v = evaluate(QStringLiteral(
            "(function () { var p = TVC.page, t = p.tool; if (!t) return [];"
            " var lv = TVC.model.levelPrices(t.name, t.entry, t.stopLevel, t.profitLevel, p.info.pricescale);"
            " return [t.entry, lv.stop, lv.profit]; })()")).toList();
        QVector<double> out;
        for (const QVariant& x : v)
            out << x.toDouble();
        return out;
    }

    // A handle of the tool ("entry", "stop", "profit") dragged by dy pixels
    // through the page's pointer handlers.
    bool dragHandle(const QString& part, int dy)
    {
        waitPainted();
        return dragAt(QStringLiteral(
            "(function () { var p = TVC.page, t = p.tool, g = TVC.render.geometry(), M = TVC.model;"
            " var lv = M.levelPrices(t.name, t.entry, t.stopLevel, t.profitLevel, p.info.pricescale);"
            " var i = M.barIndexAt(p.bars, t.time); var x0 = i >= 0 ? g.xOf(i) : g.xOf(0);"
            " var x1 = x0 + Math.max(80, 20 * g.spacing); var part = '%1';"
            " return part === 'entry' ? [x0, g.yOf(t.entry)] : [x1, g.yOf(part === 'stop' ? lv.stop : lv.profit)]; })()")
                          .arg(part),
                      dy);
    }

    // Whether the column's three lines read the prices given.
    bool columnReads(const QVector<double>& prices) const
    {
        return prices.size() == 3 && entry()->getOrderPriceText() == QString::number(prices[0]) &&
               entry()->getLossPriceText() == QString::number(prices[1]) &&
               entry()->getProfitPriceText() == QString::number(prices[2]);
    }

    CUpQuoteMainPage* page() const { return trade->page(); }
    CEntryOrderWdgt* entry() const { return page()->panel()->entryInputs(); }

    QString dataDir;
    QString userId;
    OrderRoad road;
    std::unique_ptr<CUIPositionDataManage> positions;
    std::unique_ptr<QWidget> workspace;
    CMiniChartTradeView* trade = nullptr;
    double close = 0;
};

TEST_F(ChartTradeEndToEndTest, ADraggedLongToolFillsTheColumnAndLongBooksTheBracket)
{
    ASSERT_TRUE(openDrawn());
    const QJsonObject placed = placeLong();
    ASSERT_FALSE(placed.isEmpty());
    EXPECT_EQ(100, placed.value("profitLevel").toInt());

    // The target handle dragged 60 px up: more ticks of profit, reported to
    // the column once the pointer lets go.
    waitPainted();
    const QString handle = QStringLiteral(
        "(function () { var p = TVC.page, t = p.tool, g = TVC.render.geometry(), M = TVC.model;"
        " var lv = M.levelPrices(t.name, t.entry, t.stopLevel, t.profitLevel, p.info.pricescale);"
        " var i = M.barIndexAt(p.bars, t.time); var x0 = i >= 0 ? g.xOf(i) : g.xOf(0);"
        " return [x0 + Math.max(80, 20 * g.spacing), g.yOf(lv.profit)]; })()");
    ASSERT_TRUE(dragAt(handle, -60));
    QJsonObject tool;
    ASSERT_TRUE(waitState([&](const QJsonObject& s) {
        tool = s.value("tool").toObject();
        const double level = tool.value("profitLevel").toDouble();
        return level > 100 && entry()->getProfitPriceText() == QString::number(tool.value("entry").toDouble() + level);
    }));
    const double entryPrice = tool.value("entry").toDouble();
    EXPECT_EQ(entry()->getOrderPriceText(), QString::number(entryPrice));
    EXPECT_EQ(entry()->getLossPriceText(), QString::number(entryPrice - tool.value("stopLevel").toDouble()));

    pressLong();
    const auto log = road.gatewayLog();
    ASSERT_EQ(log.size(), 2u);
    const QString group = QString::fromStdString(log[0].algocommand).mid(10, 34);
    EXPECT_FALSE(group.trimmed().isEmpty());
    EXPECT_EQ(QString::fromStdString(log[1].algocommand).mid(10, 34), group);
    EXPECT_EQ(log[0].side, 0);
    EXPECT_EQ(log[1].side, 1);
    EXPECT_DOUBLE_EQ(log[0].price, entryPrice);
    EXPECT_DOUBLE_EQ(log[1].price, entryPrice + tool.value("profitLevel").toDouble());
}

// Ticks of 5 and 2 take turns every 50 points where the bars are, so the
// tool's 100 ticks, every drag and the booking cross step bounds. Long and
// short, the page draws the prices the column holds and the gateway books,
// all on the contract's grid: a stop drawn is the stop booked.
TEST_F(ChartTradeEndToEndTest, OnASteppedTableTheToolTheColumnAndTheGatewayAgreeOnEveryPrice)
{
    QStringList steps{QStringLiteral("19000"), QStringLiteral("5")};
    for (int upper = 19050; upper <= 21500; upper += 50)
        steps << QString::number(upper) << QString::number(upper / 50 % 2 ? 2 : 5);
    steps << QStringLiteral("100000") << QStringLiteral("5");
    fromProductMaster(QStringLiteral("HSIZ6"), steps.join(QLatin1Char(',')));
    ASSERT_TRUE(openDrawn());
    CSpreadTable grid;
    ASSERT_TRUE(CSpreadTableManage::instance()->getSpreadTable(QStringLiteral("HSIZ6"), grid));

    struct Side
    {
        const char* button;
        int sign;  // +1 long: stop below, target above
        QPushButton* press;
    };
    const Side sides[] = {{"long", 1, page()->panel()->longButton()}, {"short", -1, page()->panel()->shortButton()}};
    for (const Side& side : sides) {
        SCOPED_TRACE(side.button);
        const QJsonObject placed = placeTool(QString::fromLatin1(side.button));
        ASSERT_FALSE(placed.isEmpty());
        // Placed 100 of the table's ticks either way, as the column counts.
        const double at = placed.value("entry").toDouble();
        ASSERT_TRUE(grid.isValidPrice(at)) << at;
        const QVector<double> start = drawnPrices();
        const QVector<double> hundred = {at, side.sign > 0 ? grid.priceDownTicks(at, 100) : grid.priceUpTicks(at, 100),
                                         side.sign > 0 ? grid.priceUpTicks(at, 100) : grid.priceDownTicks(at, 100)};
        EXPECT_EQ(start, hundred);

        // Stop and target dragged toward the entry, then the entry itself.
        ASSERT_TRUE(dragHandle(QStringLiteral("stop"), -side.sign * 37));
        ASSERT_TRUE(dragHandle(QStringLiteral("profit"), side.sign * 53));
        ASSERT_TRUE(dragHandle(QStringLiteral("entry"), 11));
        QVector<double> drawn;
        ASSERT_TRUE(waitUntil([&] {
            drawn = drawnPrices();
            return drawn.size() == 3 && drawn != start && columnReads(drawn);
        }, kSlowMs)) << drawn.size() << " " << entry()->getOrderPriceText().toStdString() << " "
                     << entry()->getLossPriceText().toStdString() << " " << entry()->getProfitPriceText().toStdString();
        for (double price : drawn)
            EXPECT_TRUE(grid.isValidPrice(price)) << price;
        EXPECT_GT((drawn[0] - drawn[1]) * side.sign, 0);
        EXPECT_GT((drawn[2] - drawn[0]) * side.sign, 0);

        const size_t logged = road.gatewayLog().size();
        entry()->setQuantity(2);
        QTest::mouseClick(side.press, Qt::LeftButton);
        ASSERT_TRUE(road.gatewayGot(logged + 2));
        const auto log = road.gatewayLog();
        const QJsonObject attached =
            QJsonDocument::fromJson(QByteArray::fromStdString(log[logged + 1].algocommand)).object();
        EXPECT_DOUBLE_EQ(log[logged].price, drawn[0]);
        EXPECT_DOUBLE_EQ(attached.value("StopLoss").toDouble(), drawn[1]);
        EXPECT_DOUBLE_EQ(attached.value("StopGain").toDouble(), drawn[2]);
        EXPECT_DOUBLE_EQ(log[logged + 1].price, drawn[2]);
        run(QStringLiteral("TVC.tool.remove()"));
    }
}

TEST_F(ChartTradeEndToEndTest, APriceTypedInTheColumnMovesThePagesToolWithNoEcho)
{
    ASSERT_TRUE(openDrawn());
    const QJsonObject placed = placeLong();
    ASSERT_FALSE(placed.isEmpty());
    const double entryPrice = placed.value("entry").toDouble();

    // Every message the page sends from here on, in its order.
    auto* server = qobject_cast<TVCommunicate*>(sessions->getTVCommunicate());
    ASSERT_TRUE(server);
    QStringList fromPage;
    QObject receiver;
    const QString viewId = page()->chart()->viewId();
    QObject::connect(server, &TVCommunicate::viewMessageSignal, &receiver, [&](const QJsonObject& m) {
        if (m.value("viewId").toString() == viewId)
            fromPage << m.value("function").toString();
    });
    QSignalSpy toColumn(page()->chart(), &CandlestickChartWidget::UpdateStopLossProfitPriceSignal);

    QLineEdit* loss = entry()->lossLine()->getLineEdit();
    loss->setFocus();
    loss->setText(QString::number(entryPrice - 37));
    QTest::keyClick(loss, Qt::Key_Return);
    ASSERT_TRUE(waitState([&](const QJsonObject& s) {
        const QJsonObject tool = s.value("tool").toObject();
        return tool.value("stopLevel").toInt() == 37 && tool.value("entry").toDouble() == entryPrice
            && tool.value("profitLevel").toInt() == placed.value("profitLevel").toInt();
    }));
    // The page's messages come in order: once its range report is here, an
    // echo of the moved tool would have come before it.
    run(QStringLiteral("TVC.interact.sendRange()"));
    ASSERT_TRUE(waitUntil([&] { return fromPage.contains(QStringLiteral("onVisibleRangeChanged")); }, kSlowMs));
    EXPECT_FALSE(fromPage.contains(QStringLiteral("onPositionChange"))) << fromPage.join(',').toStdString();
    EXPECT_EQ(0, toColumn.count());
    EXPECT_EQ(entry()->getLossPriceText(), QString::number(entryPrice - 37));
    EXPECT_EQ(entry()->getOrderPriceText(), QString::number(entryPrice));
}

TEST_F(ChartTradeEndToEndTest, CancelInAWorkingOrdersMarkMenuCancelsItAtTheGateway)
{
    ASSERT_TRUE(openDrawn());
    const QJsonObject placed = placeLong();
    ASSERT_FALSE(placed.isEmpty());
    pressLong();
    // The booked entry (the buy; the target waits for it) reaches the view
    // as today's order and is marked.
    QString marked;
    ASSERT_TRUE(waitState([&](const QJsonObject& s) {
        for (const QJsonValue& m : s.value("marks").toArray())
            for (const sandbox::SandboxOrder& o : road.rig->gateway.bookOrders())
                if (o.orderNo == m.toObject().value("orderNo").toString().toStdString() && o.side == 0)
                    marked = m.toObject().value("orderNo").toString();
        return !marked.isEmpty();
    }));

    // A press on the mark opens its menu; its Cancel button sends the cancel.
    ASSERT_TRUE(openMarkMenu(marked));
    EXPECT_TRUE(state().value("menu").toObject().value("items").toArray().contains(QStringLiteral("orderCancel")));
    const size_t logged = road.gatewayLog().size();
    run(QStringLiteral("document.querySelector('#menu button[data-fn=\"orderCancel\"]').click()"));
    ASSERT_TRUE(road.gatewayGot(logged + 1));
    const auto log = road.gatewayLog();
    EXPECT_EQ(log.back().cmd, 300003u);
    EXPECT_EQ(QString::fromStdString(log.back().orderNo), marked);
    EXPECT_TRUE(waitUntil([&] {
        for (const sandbox::SandboxOrder& o : road.rig->gateway.bookOrders())
            if (QString::fromStdString(o.orderNo) == marked)
                return o.status == "5";
        return false;
    }));
    EXPECT_TRUE(state().value("menu").isNull());
}

// Review grabs of the view on the page, dark and white, in the three
// languages: the long tool, a filled entry (arrow) and its working target
// (corner list), the position line, the quick window locked and unlocked,
// and a mark's menu open.
TEST_F(ChartTradeEndToEndTest, ReviewGrabs)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    bool booked = false;
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        ASSERT_TRUE(openDrawn());
        page()->onThemesChanged();
        // The page takes its language from the user's setting, which the
        // language scope leaves alone: it is told the scope's.
        const char* const names[][2] = {{"CHINESE_SIMPLE", "zh"}, {"CHINESE_TRADITIONAL", "zh_TW"}, {"ENGLISH", "en"}};
        page()->chart()->page()->call(QStringLiteral("onLanguageChanged"),
                                      {QString::fromLatin1(names[language][0]), ChartPage::pageDirectory()});
        ASSERT_TRUE(waitState([&](const QJsonObject& s) { return s.value("lang").toString() == QLatin1String(names[language][1]); }));
        ASSERT_FALSE(placeLong().isEmpty());
        if (!booked) {
            pressLong();
            std::string entryNo;
            for (const sandbox::SandboxOrder& o : road.rig->gateway.bookOrders())
                if (o.side == 0)
                    entryNo = o.orderNo;
            ASSERT_TRUE(road.rig->gateway.fillOrder(entryNo, -1));
            booked = true;
        }
        QString working;
        QJsonObject shown;
        ASSERT_TRUE(waitState([&](const QJsonObject& s) {
            int arrows = 0;
            for (const QJsonValue& m : s.value("marks").toArray()) {
                if (m.toObject().value("corner").toBool())
                    working = m.toObject().value("orderNo").toString();
                else
                    ++arrows;
            }
            return arrows == 1 && !working.isEmpty() && !s.value("positionLine").isNull() && s.value("drawn").toBool();
        }, &shown));
        // The position's average price by the contract's spread table, two
        // decimals more than its whole-point grid.
        const QString line = shown.value("positionLine").toObject().value("text").toString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d\\D")).match(line).hasMatch()) << line.toStdString();
        entry()->setQuantity(2);
        CBuySellWidget* quick = page()->buySellWidget();
        for (bool locked : {true, false}) {
            if (quick->lockBox())
                quick->lockBox()->setChecked(locked);
            waitPainted();
            testui::saveReviewImage(testui::grabWithFloating(trade, {quick}), "charts",
                                    QStringLiteral("chart_trade_page") + (locked ? "_locked" : "_unlocked") + suffix, theme);
            testui::expectTextFits(trade, QStringLiteral("chart trade view"));
        }
        ASSERT_TRUE(openMarkMenu(working));
        waitPainted();
        testui::saveReviewImage(testui::grabWithFloating(trade, {quick}), "charts", "chart_trade_mark_menu" + suffix, theme);
        workspace.reset();
    });
}

} // namespace
