// The web chart view against a recording chart bridge and its script
// recorder (ChartPage::scriptRun): the page handshakes, the view-id filter,
// the hot keys, the order marks and the position line with their texts, the
// view parameters with an injected date, and the choices that go beyond the
// handshakes: the account switch, the bounded refresh, a missing page file
// and a replaced bridge.
#include <QEnterEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <functional>

#include "BaseConfig.h"
#include "ChartPage.h"
#include "ChartViews.h"
#include "ChartsTestSupport.h"
#include "ChartsView.h"
#include "LinkMsgs.h"
#include "LogCapture.h"
#include "LogModule.h"
#include "MiniViewCreators.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TitleBars.h"
#include "UiData.h"

using namespace chartstest;
using testsupport::waitUntil;

namespace {

// Writes the fill to both quantity fields, so the record agrees with itself whichever one is read.
// The order's own price and its updateTime stay at their defaults; tests that depend on them set
// them afterwards.
UIShowStruct::STOrderData order(const QString& no, const QString& symbol, int status, double filled, double avg = 0)
{
    UIShowStruct::STOrderData o;
    o.orderNo = no;
    o.symbol = symbol;
    o.status = status;
    o.filledQty = o.filledQuantity = filled;
    o.avgPrice = avg;
    return o;
}

// Quantity, profit and average price are texts here, which lets a test pass "3.0" or "x1" as a
// quantity. One profit text fills both pnl and unrealizedPnl.
UIShowStruct::STPositionInfo position(const QString& symbol, const QString& quantity, const QString& pnl,
                                      const QString& avg = QStringLiteral("20,100"))
{
    UIShowStruct::STPositionInfo p;
    p.symbol = symbol;
    p.netPosition = quantity;
    p.pnl = pnl;
    p.unrealizedPnl = pnl;
    p.avgPrice = avg;
    return p;
}

// Reads the order record from the third argument of each recorded addExchTradeSignal and keeps the
// order of sending, so a comparison with a list also checks the sequence. Works for this signal
// only.
QStringList sentOrderNumbers(const QSignalSpy& spy)
{
    QStringList numbers;
    for (const QList<QVariant>& call : spy)
        numbers << call.at(2).value<UIShowStruct::STOrderData>().orderNo;
    return numbers;
}

// Finds the first name=" by plain search, without parsing the HTML. For data-ws-port="41002" the
// value begins at the match plus the length of the name plus 2, past the equals sign and the
// quote, and ends before the next quote. A missing attribute gives a null string.
QString bodyAttribute(const QString& html, const QString& name)
{
    const int at = html.indexOf(name + QStringLiteral("=\""));
    if (at < 0)
        return QString();
    const int from = at + name.size() + 2;
    return html.mid(from, html.indexOf(QLatin1Char('"'), from) - from);
}

class ChartsViewTest : public ChartsFixture
{
};

} // namespace

TEST_F(ChartsViewTest, EachViewHasItsOwnIdOnThePageAndOnTheBridge)
{
    // The spy must stand before the views are made: each asks the bridge for its route while it is
    // constructed, and two recorded routes are expected without any further call.
    QSignalSpy routes(bridge, &TVCommunicate::initRouteSignal);
    auto first = makeView();
    auto second = makeView();
    EXPECT_EQ(first->chartViewId().toInt() + 1, second->chartViewId().toInt());
    EXPECT_GT(first->chartViewId().toInt(), 100);
    ASSERT_EQ(2, routes.count());
    EXPECT_EQ(first->chartViewId(), routes.at(0).at(0).toString());
    EXPECT_EQ(second->chartViewId(), routes.at(1).at(0).toString());
    EXPECT_EQ(6, first->getViewType());

    // Each view takes only its own page's messages off the shared bridge.
    QSignalSpy themes(first->page(), &ChartPage::scriptRun);
    send(*second, QStringLiteral("onChartReady"));
    EXPECT_FALSE(first->isChartReady());
    EXPECT_TRUE(second->isChartReady());
    // An id that neither view has and a function name the view does not know are both dropped
    // without effect.
    bridge->fromPage(message(QStringLiteral("999"), QStringLiteral("onChartReady")));
    bridge->fromPage(message(first->chartViewId(), QStringLiteral("noSuchFunction")));
    EXPECT_FALSE(first->isChartReady());
    // A number id is the same id.
    QJsonObject numeric = message(QString(), QStringLiteral("onChartReady"));
    numeric.insert(QStringLiteral("viewId"), first->chartViewId().toInt());
    bridge->fromPage(numeric);
    EXPECT_TRUE(first->isChartReady());
    // Exactly one script shows that neither the second view's message nor the two dropped ones
    // reached this page; only its own ready message made the view send the theme.
    ASSERT_EQ(1, themes.count());
    EXPECT_TRUE(themes.at(0).at(0).toString().startsWith(QStringLiteral("onThemesChanged(\"")));
}

TEST_F(ChartsViewTest, ThePageTextCarriesIdPortsAndTheTokenOnlyInItsUrl)
{
    auto view = makeView();
    ASSERT_TRUE(view->page()->isLoaded());
    // The page has already loaded during construction, before a spy could be attached to it. The
    // second load() is there to record the text and the URL.
    QSignalSpy html(view->page(), &ChartPage::htmlSet);
    ASSERT_TRUE(view->page()->load());
    ASSERT_EQ(1, html.count());
    const QString text = html.at(0).at(0).toString();
    const QUrl url = html.at(0).at(1).toUrl();
    EXPECT_EQ(view->chartViewId(), bodyAttribute(text, QStringLiteral("data-view-id")));
    EXPECT_EQ(QStringLiteral("41001"), bodyAttribute(text, QStringLiteral("data-http-port")));
    EXPECT_EQ(QStringLiteral("41002"), bodyAttribute(text, QStringLiteral("data-ws-port")));
    // Read as UTF-8, not as Latin-1.
    EXPECT_TRUE(text.contains(QString::fromUtf8("\xe5\x9c\x96")));
    // The token must not appear in the page text. It travels in the URL's fragment, which a
    // browser keeps to itself and does not send along with a request.
    EXPECT_FALSE(text.contains(QStringLiteral("00aa11bb")));
    EXPECT_EQ(QStringLiteral("token=00aa11bb"), url.fragment());
    // Only the paths are compared, because the recorded URL also carries the fragment.
    EXPECT_EQ(QUrl::fromLocalFile(pages.filePath(QStringLiteral("simpleCharts.html"))).path(), url.path());
}

TEST_F(ChartsViewTest, ReloadsAPageThatIsNotReadyAtMostTwiceAcrossHideAndShow)
{
    LogCapture log;
    auto view = makeView();
    view->show();
    EXPECT_TRUE(view->chartReadyTimer()->isActive());
    // The slot is called directly in place of waiting for the timer. The first two ticks leave the
    // timer running, the third stops it.
    for (int tick = 0; tick < 2; ++tick)
        view->onChartReadySlot();
    EXPECT_TRUE(view->chartReadyTimer()->isActive());
    view->onChartReadySlot();
    EXPECT_FALSE(view->chartReadyTimer()->isActive());
    view->hide();
    view->show();
    EXPECT_TRUE(view->chartReadyTimer()->isActive());
    // The allowance belongs to the view, not to one showing of it. Hide and show start the timer
    // again, but its first tick stops it, so four ticks in all have written the reload line twice.
    view->onChartReadySlot();
    EXPECT_FALSE(view->chartReadyTimer()->isActive());
    EXPECT_EQ(2, log.count(QStringLiteral("reload chart because chart not ready yet"), "ui"));

    // Ready: the timer stops and no later start reloads.
    send(*view, QStringLiteral("onChartReady"));
    // The same hide and show started the timer again above; with a ready page it must stay off.
    view->hide();
    view->show();
    EXPECT_FALSE(view->chartReadyTimer()->isActive());
}

TEST_F(ChartsViewTest, TheSymbolGoesOnceItsDataIsKnownAndAgainUntilThePageConfirmsIt)
{
    const market_quote::TradeDataItem hsi = item(QStringLiteral("HSIZ6"));
    QSignalSpy symbols(bridge, &TVCommunicate::setSymbolSignal);
    {
        // Data before the page is ready: sent with "onChartReady".
        auto view = makeView();
        view->setViewParam(QJsonObject{{QStringLiteral("symbol"), hsi.symbol}});
        view->updateTradeData(QString(), hsi);
        EXPECT_EQ(0, symbols.count());
        send(*view, QStringLiteral("onChartReady"));
        ASSERT_EQ(1, symbols.count());
        EXPECT_EQ(hsi.symbol, symbols.at(0).at(1).value<market_quote::TradeDataItem>().symbol);
    }
    // The first view is gone by now. The second goes through the other order: the page is ready
    // first, and the trade data is the piece still missing.
    symbols.clear();
    auto view = makeView();
    send(*view, QStringLiteral("onChartReady"));
    view->setViewParam(QJsonObject{{QStringLiteral("symbol"), hsi.symbol}});
    EXPECT_EQ(0, symbols.count());
    // Data of another symbol counts for nothing.
    view->updateTradeData(QString(), item(QStringLiteral("MHIZ6")));
    EXPECT_EQ(0, symbols.count());
    view->updateTradeData(QString(), hsi);
    EXPECT_EQ(1, symbols.count());
    // The timer runs from the first send until the page confirms the symbol. Calling its slot
    // below stands for one expiry, and each expiry without the right confirmation sends the symbol
    // once more: 1 becomes 2, then 3.
    EXPECT_TRUE(view->symbolReadyTimer()->isActive());
    view->onSymbolReadySlot();
    EXPECT_EQ(2, symbols.count());
    // Another symbol confirmed leaves it unconfirmed.
    send(*view, QStringLiteral("onSymbolReady"), {{QStringLiteral("symbol"), QStringLiteral("MHIZ6")}});
    EXPECT_FALSE(view->isSymbolReady());
    view->onSymbolReadySlot();
    EXPECT_EQ(3, symbols.count());
    send(*view, QStringLiteral("onSymbolReady"), {{QStringLiteral("symbol"), hsi.symbol}});
    // After the right confirmation an expiry that still arrives sends nothing, and the timer is
    // off.
    view->onSymbolReadySlot();
    EXPECT_EQ(3, symbols.count());
    EXPECT_FALSE(view->symbolReadyTimer()->isActive());

    // A change clears the page first; the new symbol waits for its data.
    view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("MHIZ6"), 0}));
    ASSERT_EQ(4, symbols.count());
    // The clearing message is the same signal with an invalid QVariant where the trade data would
    // be.
    EXPECT_FALSE(symbols.at(3).at(1).isValid());
    EXPECT_EQ(QStringLiteral("MHIZ6"), view->symbol());
    // A locked title ignores the group.
    view->titleView()->setLockStatus(true);
    view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("HHIZ6"), 0}));
    EXPECT_EQ(QStringLiteral("MHIZ6"), view->symbol());
}

// A page that cannot load its symbol (the k-line services away) never
// confirms it: the symbol goes again after 2 s, then after twice the wait
// each time up to about a minute, so five minutes without a confirmation
// send it about ten times, not 150. A new symbol starts at 2 s again.
TEST_F(ChartsViewTest, AnUnconfirmedSymbolGoesAgainAfterGrowingWaits)
{
    const market_quote::TradeDataItem hsi = item(QStringLiteral("HSIZ6"));
    QSignalSpy symbols(bridge, &TVCommunicate::setSymbolSignal);
    auto view = makeView();
    send(*view, QStringLiteral("onChartReady"));
    view->setViewParam(QJsonObject{{QStringLiteral("symbol"), hsi.symbol}});
    view->updateTradeData(QString(), hsi);
    ASSERT_EQ(1, symbols.count());
    QTimer* timer = view->symbolReadyTimer();
    ASSERT_TRUE(timer->isActive());
    QList<int> waits;
    // Time is summed up, not waited for. 2 + 4 + 8 + 16 + 32 + 64 + 64 + 64 s make 254 s; one more
    // wait of 64 s would reach 318 s and pass the 300 s limit, so the loop ends after eight
    // expiries.
    qint64 elapsed = 0;
    // Five minutes of the timer's own waits, each ending in its slot.
    while (timer->isActive() && elapsed + timer->interval() <= 5 * 60 * 1000) {
        // The interval must be read before the slot runs, because the slot sets the next, longer
        // one.
        waits << timer->interval();
        elapsed += timer->interval();
        view->onSymbolReadySlot();
    }
    EXPECT_EQ(waits, (QList<int>{2000, 4000, 8000, 16000, 32000, 64000, 64000, 64000}));
    // One send came with the trade data and one with each of the eight expiries, nine in all.
    EXPECT_EQ(symbols.count(), 1 + waits.size());

    // A new symbol's first wait is 2 s again.
    view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("MHIZ6"), 0}));
    // The change of symbol alone only clears the page. The new symbol goes out with its own trade
    // data, so the data has to be given before the first wait can be checked.
    view->updateTradeData(QString(), item(QStringLiteral("MHIZ6")));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), ChartsView::kSymbolReadyMs);
}

TEST_F(ChartsViewTest, HotKeysSwitchTheResolutionOnlyOnceThePageIsReady)
{
    QSignalSpy resolutions(bridge, &TVCommunicate::inSetResolution);
    auto view = makeView();
    // A key pressed before the page is ready is dropped, not kept for later: the count after the
    // loop below leaves no room for an eighth resolution.
    view->onHotkeyTrigger(26);
    EXPECT_EQ(0, resolutions.count());
    send(*view, QStringLiteral("onChartReady"));
    // The ids 20 to 28 are nine keys for seven resolutions. An id without a resolution must send
    // nothing, or the count would not match.
    const QStringList expected{"1", "5", "15", "30", "60", "1D", "1W"};
    for (uint key = 20; key <= 28; ++key)
        view->onHotkeyTrigger(key);
    ASSERT_EQ(expected.size(), resolutions.count());
    for (int i = 0; i < expected.size(); ++i) {
        // This signal carries the resolution first and the view id second, unlike the route
        // signal, whose first argument is the id.
        EXPECT_EQ(expected.at(i), resolutions.at(i).at(0).toString()) << i;
        EXPECT_EQ(view->chartViewId(), resolutions.at(i).at(1).toString());
    }
}

TEST_F(ChartsViewTest, MarksTheOrdersThatShowAFillOrAStateWithTheirPriceTexts)
{
    auto view = readyView(item(QStringLiteral("HSIZ6")));
    QSignalSpy marks(bridge, &TVCommunicate::addExchTradeSignal);
    QSignalSpy clears(bridge, &TVCommunicate::clearExchTradeSignal);
    // Status without a fill: -1, 0, 4, 7 stay off; a fill always shows;
    // another contract never does.
    QList<UIShowStruct::STOrderData> orders;
    const int statuses[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7};
    // The number is the status plus one: status -1 gives A0, 0 gives A1, 4 gives A5 and 7 gives
    // A8. Those are the four that get no mark by status alone.
    for (int status : statuses)
        orders << order(QStringLiteral("A%1").arg(status + 1), QStringLiteral("HSIZ6"), status, 0);
    orders << order(QStringLiteral("B1"), QStringLiteral("HSIZ6"), -1, 2, 20100.5)
           << order(QStringLiteral("B2"), QStringLiteral("HSIZ6"), 7, 1, 20100)
           << order(QStringLiteral("C1"), QStringLiteral("MHIZ6"), 4, 1, 20100);
    view->onDistributionOrderData(orders);
    // A later record of the same number replaces the earlier.
    UIShowStruct::STOrderData again = orders.at(1);
    // Entry 1 is A1 with status 0, which has no mark of its own. Status 2 gives it one, so A1 is
    // in the list expected below while A0, A5 and A8 are not.
    again.status = 2;
    view->onPushOrderData(again);
    // Whatever the two calls above may have sent is dropped. The refresh round called next clears
    // the page once and sends the complete set, so the spies hold that round alone.
    marks.clear();
    clears.clear();
    view->on_updateTradeToChartTimeout();
    EXPECT_EQ(1, clears.count());
    EXPECT_EQ(QStringList({"A1", "A2", "A3", "A4", "A6", "A7", "B1", "B2"}), sentOrderNumbers(marks));
    // Entry 6 is B1, the seventh mark. Its average price 20100.5 is written with a thousands
    // separator and two decimals.
    EXPECT_EQ(QStringLiteral("20,100.50"), marks.at(6).at(1).toString());
    // A working order's text reads its own price: "0.00", the average of no
    // fills, is no price of it; a market order without fills has none.
    UIShowStruct::STOrderData working = order(QStringLiteral("W1"), QStringLiteral("HSIZ6"), 2, 0);
    working.price = 24100;
    UIShowStruct::STOrderData market = order(QStringLiteral("W2"), QStringLiteral("HSIZ6"), 1, 0);
    view->onPushOrderData(working);
    view->onPushOrderData(market);
    marks.clear();
    view->on_updateTradeToChartTimeout();
    // The texts are looked up by order number, so these checks do not depend on where W1 and W2
    // come in the sequence.
    QMap<QString, QString> texts;
    for (const QList<QVariant>& call : marks)
        texts.insert(call.at(2).value<UIShowStruct::STOrderData>().orderNo, call.at(1).toString());
    EXPECT_EQ(QStringLiteral("24,100.00"), texts.value(QStringLiteral("W1")));
    EXPECT_EQ(QStringLiteral("--"), texts.value(QStringLiteral("W2")));
    EXPECT_EQ(QStringLiteral("20,100.50"), texts.value(QStringLiteral("B1")));

    // Price texts: none before the trade data, a fraction, at most 8 decimals.
    struct Case
    {
        market_quote::TradeDataItem data;
        bool known;
        double price;
        QString text;
    };
    // 1.23456 is rounded to four decimals under its trade data and 0.123456789 to eight, the upper
    // bound. The first row never hands its data to the view, so no text can be made.
    const Case cases[] = {
        {item(QStringLiteral("X")), false, 20100.5, QString()},
        {item(QStringLiteral("X"), QStringLiteral("0.25,0.001,100000,0.01")), true, 1.23456, QStringLiteral("1.2346")},
        {item(QStringLiteral("X"), QStringLiteral("100000,0.0000001")), true, 0.123456789, QStringLiteral("0.12345679")},
        {fractionItem(QStringLiteral("X")), true, 120.5, QStringLiteral("120'160")},
    };
    for (const Case& c : cases) {
        // A new view for each row, because trade data once given stays with a view and the unknown
        // row needs one that has none.
        auto v = makeView();
        v->setViewParam(QJsonObject{{QStringLiteral("symbol"), QStringLiteral("X")}});
        if (c.known)
            v->updateTradeData(QString(), c.data);
        const QString text = v->orderPriceText(c.price);
        EXPECT_EQ(c.text, text) << c.text.toStdString();
        // Checked separately, because QString compares a null and an empty string as equal: the
        // line above would also accept "" where "no trade data yet" has to be null.
        EXPECT_EQ(!c.known, text.isNull());
    }
}

TEST_F(ChartsViewTest, PositionLineTextsAndWhenALineIsDrawn)
{
    auto view = readyView(item(QStringLiteral("HSIZ6"), QStringLiteral("100000,0.1")));
    QSignalSpy lines(bridge, &TVCommunicate::setPositionSignal);
    struct Case
    {
        QString quantity;
        QString pnl;
        bool drawn;
        int number;
        QString change;   // sent on a change
        QString refresh;  // sent by a refresh round
    };
    // A line is drawn when the quantity or the profit is not zero: "0" with "150.00" still gets
    // one, "0" with "0.00" does not. A quantity that is no number counts as 0. For "-2" the text
    // says short 2, while the number sent keeps its sign.
    const Case cases[] = {
        {"3", "120.00", true, 3, "20,100 long 3 hand", "20,100 long 3hand"},
        {"3.0", "0.00", true, 3, "20,100 long 3 hand", "20,100 long 3hand"},
        {"-2", "-5.00", true, -2, "20,100 short 2 hand", "20,100 short 2hand"},
        {"0", "150.00", true, 0, "20,100 short 0 hand", "20,100 short 0hand"},
        {"0", "0.00", false, 0, "", ""},
        {"x1", "0.00", false, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity.toStdString() + " " + c.pnl.toStdString());
        const UIShowStruct::STPositionInfo p = position(QStringLiteral("HSIZ6"), c.quantity, c.pnl);
        // The two texts differ in the space before "hand"; the second argument of positionText
        // chooses between them. Rows without a line do not ask for a text at all.
        EXPECT_EQ(c.change, c.drawn ? view->positionText(p, false) : QString());
        EXPECT_EQ(c.refresh, c.drawn ? view->positionText(p, true) : QString());
        lines.clear();
        // The position of another contract travels in the same list, and nothing of it may show up
        // among the lines.
        view->onUpdatePositionAllData({QStringLiteral("C1001-A"), {p, position(QStringLiteral("MHIZ6"), "5", "1")}});
        // No event loop runs between the clear() above and the count below, so a gathered change
        // cannot add its own sends and the signals counted belong to this round.
        view->on_updateTradeToChartTimeout();
        // A clear line first, then the line when one is drawn.
        ASSERT_EQ(c.drawn ? 2 : 1, lines.count());
        // Argument 1 is the text of the line, and an empty text is what takes a line away.
        EXPECT_TRUE(lines.at(0).at(1).toString().isEmpty());
        if (c.drawn) {
            EXPECT_EQ(c.refresh, lines.at(1).at(1).toString());
            EXPECT_EQ(c.number, lines.at(1).at(3).toInt());
            EXPECT_EQ(10, lines.at(1).at(5).toInt());
        }
    }
}

TEST_F(ChartsViewTest, AnAccountSwitchWithdrawsTheOldLineAndNeverDrawsItAgain)
{
    auto view = readyView(item(QStringLiteral("HSIZ6")));
    view->onNotify(QVariant::fromValue(AccountMsg{QString(), QStringLiteral("C1001-A")}));
    view->onUpdatePositionAllData({QStringLiteral("C1001-A"), {position(QStringLiteral("HSIZ6"), "2", "10")}});
    // Status 4 alone would give no mark; the fill of 2 does. The round below therefore has both a
    // line and a mark of the first account to show before the switch.
    view->onDistributionOrderData({order(QStringLiteral("1"), QStringLiteral("HSIZ6"), 4, 2, 20000)});
    QSignalSpy lines(bridge, &TVCommunicate::setPositionSignal);
    QSignalSpy marks(bridge, &TVCommunicate::addExchTradeSignal);
    QSignalSpy clears(bridge, &TVCommunicate::clearExchTradeSignal);
    view->on_updateTradeToChartTimeout();
    // One clear and one line, the pair each round sends while there is a position to draw.
    ASSERT_EQ(2, lines.count());
    EXPECT_EQ(1, marks.count());

    lines.clear();
    marks.clear();
    clears.clear();
    // To a flat account, then to none: at once one clear each, then nothing
    // of the old account in any later round or change.
    view->onNotify(QVariant::fromValue(AccountMsg{QString(), QStringLiteral("C1001-B")}));
    // Counted straight after the notification, with no round and no waiting in between, so the
    // clear has to come from the switch itself.
    ASSERT_EQ(1, lines.count());
    EXPECT_TRUE(lines.at(0).at(1).toString().isEmpty());
    EXPECT_EQ(1, clears.count());
    // Six rounds are one more than a refresh runs for, so the old account has every round in which
    // it could come back.
    for (int round = 0; round < 6; ++round)
        view->on_updateTradeToChartTimeout();
    // A change in another contract sets off the gathered sending without giving this chart a
    // position, so an old line that was still held would show up here.
    view->onUpdatePositionData(position(QStringLiteral("MHIZ6"), "1", "1"));
    // There is no event to wait for when nothing should happen. Twice the gather time lets a
    // pending change go out before the checks.
    QTest::qWait(ChartsView::kChangeGatherMs * 2);
    view->onNotify(QVariant::fromValue(AccountMsg{QString(), QString()}));
    EXPECT_EQ(QString(), view->currentAccount());
    // The number of clears is left open; what counts is that no line with a text is among them.
    for (const QList<QVariant>& line : lines)
        EXPECT_TRUE(line.at(1).toString().isEmpty());
    EXPECT_EQ(0, marks.count());
    // The same account again changes nothing.
    const int before = lines.count();
    view->onNotify(QVariant::fromValue(AccountMsg{QString(), QString()}));
    EXPECT_EQ(before, lines.count());
}

TEST_F(ChartsViewTest, TheRefreshStopsAfterFiveRoundsAndAChangeAfterwardsSendsOnce)
{
    // No layout applied: the rounds stop all the same.
    auto view = readyView(item(QStringLiteral("HSIZ6")));
    EXPECT_FALSE(view->isConfigApplied());
    // Statuses 2 and 5 get marks without a fill, so the rounds have something to send.
    view->onDistributionOrderData({order(QStringLiteral("1"), QStringLiteral("HSIZ6"), 2, 0),
                                   order(QStringLiteral("2"), QStringLiteral("HSIZ6"), 5, 0)});
    QSignalSpy clears(bridge, &TVCommunicate::clearExchTradeSignal);
    QSignalSpy lines(bridge, &TVCommunicate::setPositionSignal);
    ASSERT_TRUE(view->tradeRefreshTimer()->isActive());
    for (int round = 0; round < ChartsView::kTradeRefreshRounds; ++round)
        view->on_updateTradeToChartTimeout();
    EXPECT_FALSE(view->tradeRefreshTimer()->isActive());
    // Each round clears the marks once. Without a position its line signal is the clear alone, so
    // both counts equal the five rounds.
    EXPECT_EQ(5, clears.count());
    EXPECT_EQ(5, lines.count());

    clears.clear();
    lines.clear();
    QSignalSpy marks(bridge, &TVCommunicate::addExchTradeSignal);
    // Three pushes at once: one send of the mark that changed, no clear, no
    // line.
    for (int i = 0; i < 3; ++i)
        view->onPushOrderData(order(QStringLiteral("3"), QStringLiteral("HSIZ6"), 2, i));
    // Order 3 was pushed with fills of 0, 1 and 2 within one gather time, so a single mark has to
    // cover all three pushes.
    EXPECT_TRUE(waitUntil([&] { return marks.count() >= 1; }));
    // The wait above ends with the first mark. Waiting on gives a second mark or a clear, if there
    // were one, time to arrive and fail the checks.
    QTest::qWait(ChartsView::kChangeGatherMs * 2);
    EXPECT_EQ(0, clears.count());
    EXPECT_EQ(QStringList{"3"}, sentOrderNumbers(marks));
    EXPECT_EQ(0, lines.count());
    // A position of the chart's contract sends its line once.
    view->onUpdatePositionData(position(QStringLiteral("HSIZ6"), "1", "0"));
    // Two signals make one sending of the line: the clear with an empty text, then the line
    // itself.
    EXPECT_TRUE(waitUntil([&] { return lines.count() >= 2; }));
    QTest::qWait(ChartsView::kChangeGatherMs * 2);
    EXPECT_EQ(2, lines.count());
    EXPECT_EQ(0, clears.count());

    // The positions come back three times a second, mostly as they were:
    // a reply that changes nothing of the line sends nothing, a changed
    // profit sends the line.
    lines.clear();
    // Plays one reply with the positions and waits until the gathered change has been dealt with.
    // It waits for the pending flag, not for a signal, because most replies are expected to send
    // nothing.
    const auto reply = [&](const QString& pnl) {
        view->onUpdatePositionAllData({QStringLiteral("C1001-A"),
                                       {position(QStringLiteral("HSIZ6"), "1", pnl),
                                        position(QStringLiteral("MHIZ6"), "2", pnl)}});
        return waitUntil([&] { return !view->tradeChangePending(); });
    };
    // Profit 0 is what the push above left behind, so these replies change nothing of the line.
    // The MHIZ6 position that comes along is not this chart's and does not count as a change
    // either.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(reply("0"));
    EXPECT_EQ(0, lines.count());
    ASSERT_TRUE(reply("25"));
    ASSERT_EQ(2, lines.count());
    // Argument 4 is the profit as a number. It changed from 0 to 25 while quantity and average
    // price stayed the same, and that alone was enough to send the line.
    EXPECT_EQ(25.0, lines.at(1).at(4).toDouble());
}

// After a day of trades a push costs what it changed: the 201st fill sends
// its own mark and one Debug line, however many fills came before; a
// changed mark goes alone, and a mark that must go sends the set after a
// clear (the page removes no single mark).
TEST_F(ChartsViewTest, APushSendsTheMarksItChangedNotTheDaysTrades)
{
    auto view = readyView(item(QStringLiteral("HSIZ6")));
    // Uses up the refresh rounds first, since each of them clears and sends the whole set and
    // would hide what a single push costs.
    for (int round = 0; round < ChartsView::kTradeRefreshRounds; ++round)
        view->on_updateTradeToChartTimeout();
    QSignalSpy marks(bridge, &TVCommunicate::addExchTradeSignal);
    QSignalSpy clears(bridge, &TVCommunicate::clearExchTradeSignal);
    // Everything in the record follows from n: fill 7 is F007 at 20007, seven seconds after the
    // fixed start. Calling fill(n) twice therefore gives equal records, which the row with the
    // repeated push relies on.
    const auto fill = [](int n) {
        UIShowStruct::STOrderData o = order(QStringLiteral("F%1").arg(n, 3, 10, QLatin1Char('0')),
                                            QStringLiteral("HSIZ6"), 4, 1, 20000 + n);
        o.updateTime = QDateTime::fromSecsSinceEpoch(1700000000 + n);
        return o;
    };
    // Returns some time after the wanted number is reached, so that marks sent beyond it also show
    // in the count.
    const auto settle = [&](int marksWanted) {
        EXPECT_TRUE(waitUntil([&] { return marks.count() >= marksWanted; }));
        QTest::qWait(ChartsView::kChangeGatherMs * 2);
    };
    QList<UIShowStruct::STOrderData> day;
    for (int n = 1; n <= 199; ++n)
        day << fill(n);
    // The first 199 fills come as one list. The set only grows, so the page needs no clear before
    // them.
    view->onDistributionOrderData(day);
    settle(199);
    view->onPushOrderData(fill(200));
    settle(200);
    // 199 marks from the list and one from the push. Had the push sent the whole set again, the
    // count would be 399.
    ASSERT_EQ(200, marks.count());
    EXPECT_EQ(0, clears.count());

    struct Case
    {
        const char* name;
        std::function<void()> push;
        QStringList marks;
        int clears;
    };
    // The same fill five seconds later: a different time alone makes it a changed mark.
    UIShowStruct::STOrderData changed = fill(7);
    changed.updateTime = changed.updateTime.addSecs(5);
    // Without its fill, status 7 gives no mark, so F009 has to disappear from the page.
    UIShowStruct::STOrderData gone = fill(9);
    gone.filledQty = gone.filledQuantity = 0;
    gone.status = 7;
    // The rows run in this order on one view and build on each other: the second repeats the
    // record that the first has just added.
    const Case cases[] = {
        {"the 201st fill", [&] { view->onPushOrderData(fill(201)); }, {"F201"}, 0},
        {"the same record again", [&] { view->onPushOrderData(fill(201)); }, {}, 0},
        {"another contract's fill", [&] { view->onPushOrderData(order(QStringLiteral("X1"), QStringLiteral("MHIZ6"), 4, 1, 1)); }, {}, 0},
        {"a changed mark", [&] { view->onPushOrderData(changed); }, {"F007"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, at Debug level, counts only the lines this row writes.
        LogCapture log(LogLevel::Debug);
        marks.clear();
        clears.clear();
        c.push();
        // A fixed wait, because two of the rows expect no signal that could be waited for.
        QTest::qWait(ChartsView::kChangeGatherMs * 3);
        EXPECT_EQ(c.marks, sentOrderNumbers(marks));
        EXPECT_EQ(c.clears, clears.count());
        // One line sums up a sending, and a push that sends nothing writes none. The check below
        // keeps the single signals out of the log even at Debug level.
        EXPECT_EQ(log.count(QStringLiteral("marks sent"), "ui"), c.marks.isEmpty() ? 0 : 1);
        EXPECT_EQ(log.count(QStringLiteral("ExchTradeSignal"), "ui"), 0);
    }
    {
        // At Info level the summary line must not appear, not even when the whole set is sent
        // again.
        LogCapture info(LogLevel::Info);
        marks.clear();
        clears.clear();
        view->onPushOrderData(gone);
        // F001 to F201 are 201 marks, and without F009 there are 200. The other contract's X1
        // never became one.
        EXPECT_TRUE(waitUntil([&] { return clears.count() >= 1 && marks.count() >= 200; }));
        EXPECT_EQ(1, clears.count());
        EXPECT_EQ(200, marks.count());
        EXPECT_FALSE(sentOrderNumbers(marks).contains(QStringLiteral("F009")));
        EXPECT_EQ(info.count(QStringLiteral("marks sent"), "ui"), 0);
    }
}

// The position changes with every quote while a position is open: its line
// is sent again each time, and none of that reaches the log at the
// default level.
TEST_F(ChartsViewTest, ARepeatedPositionLineStaysOutOfTheDefaultLog)
{
    // The capture starts before the view is made, so the handshake and the refresh rounds are
    // covered as well.
    LogCapture log(LogLevel::Info);
    auto view = readyView(item(QStringLiteral("HSIZ6")));
    for (int round = 0; round < ChartsView::kTradeRefreshRounds; ++round)
        view->on_updateTradeToChartTimeout();
    QSignalSpy lines(bridge, &TVCommunicate::setPositionSignal);
    // The profit goes from 1 to 4, so each push changes the line. Waiting inside the loop keeps
    // the pushes apart; together they would be gathered into fewer sends. After push i there are 2
    // * i signals, a clear and a line for each.
    for (int i = 1; i <= 4; ++i) {
        view->onUpdatePositionData(position(QStringLiteral("HSIZ6"), "1", QString::number(i)));
        ASSERT_TRUE(waitUntil([&] { return lines.count() >= 2 * i; })) << i;
    }
    EXPECT_EQ(log.count(QStringLiteral("setPositionSignal"), "ui"), 0);
}

TEST_F(ChartsViewTest, AMissingPageFileLeavesAnEmptyViewThatStillWorksAndCloses)
{
    // Set before the view is made, because the page is loaded during construction.
    ChartPage::setPageDirectory(pages.filePath(QStringLiteral("none")));
    LogCapture log;
    QSignalSpy symbols(bridge, &TVCommunicate::setSymbolSignal);
    QSignalSpy resolutions(bridge, &TVCommunicate::inSetResolution);
    {
        auto view = makeView();
        EXPECT_FALSE(view->page()->isLoaded());
        ASSERT_NE(nullptr, view->titleView());
        view->show();
        view->setViewParam(QJsonObject{{QStringLiteral("symbol"), QStringLiteral("HSIZ6")}, {QStringLiteral("groupId"), 3}});
        view->updateTradeData(QString(), item(QStringLiteral("HSIZ6")));
        // Messages come over the bridge and not from the page file, so the handshake works without
        // a page: the symbol goes out once, and key 21 still switches the resolution.
        send(*view, QStringLiteral("onChartReady"));
        view->onHotkeyTrigger(21);
        view->retranslate();
        view->saveChartConfig();
        view->onChartReadySlot();
        EXPECT_EQ(1, symbols.count());
        EXPECT_EQ(1, resolutions.count());
        EXPECT_EQ(3u, view->getGroupId());
        view->close();
    }
    // One line for the whole life of the view: showing it, the language change, the timer's slot
    // and closing it add no second one.
    EXPECT_EQ(1, log.count(QStringLiteral("[ChartPage] page file missing"), "ui"));
}

TEST_F(ChartsViewTest, AReplacedBridgeGetsTheRoutesAndThePageWithItsPortsAndToken)
{
    LogCapture log;
    auto view = readyView(item(QStringLiteral("HSIZ6")));
    // Page and symbol are already confirmed by readyView, so the layout is applied as soon as it
    // is set.
    view->setViewParam(QJsonObject{{QStringLiteral("symbol"), QStringLiteral("HSIZ6")},
                                   {QStringLiteral("chartConf"), QStringLiteral("{\"symbol\":\"HSIZ6\",\"v\":1}")}});
    EXPECT_TRUE(view->isConfigApplied());
    // Kept for later: the old bridge has to send one more message after the swap.
    RecordingBridge* old = bridge;
    QSignalSpy html(view->page(), &ChartPage::htmlSet);
    QSignalSpy scripts(view->page(), &ChartPage::scriptRun);

    // Withdrawn, then a new bridge that does not serve yet: nothing reloads.
    BaseConfig::instance()->withdrawChartServer(old->generation());
    // Ports of 0 and an empty token are a bridge that is there but not serving.
    RecordingBridge* next = swapBridge(0, 0, QString());
    QSignalSpy symbols(next, &TVCommunicate::setSymbolSignal);
    EXPECT_EQ(0, html.count());
    // The page takes up the new bridge at once, while its text has to wait for the ports and the
    // token it will carry.
    EXPECT_EQ(next, view->page()->bridge());

    next->serve(42001, 42002, QStringLiteral("ffee0011"));
    ASSERT_EQ(1, html.count());
    EXPECT_EQ(QStringLiteral("token=ffee0011"), html.at(0).at(1).toUrl().fragment());
    EXPECT_EQ(QStringLiteral("42002"), bodyAttribute(html.at(0).at(0).toString(), QStringLiteral("data-ws-port")));
    // The ready flag stays set over this reload. What is reset is the symbol's confirmation and
    // the layout, since the new page has neither of them yet.
    EXPECT_TRUE(view->isChartReady());
    EXPECT_FALSE(view->isSymbolReady());
    EXPECT_FALSE(view->isConfigApplied());
    EXPECT_EQ(3, view->leftCount());

    // The old bridge's pages are no longer heard; the new page goes through
    // the handshake and gets symbol and layout again.
    old->fromPage(message(view->chartViewId(), QStringLiteral("onSymbolReady"), {{QStringLiteral("symbol"), QStringLiteral("HSIZ6")}}));
    EXPECT_FALSE(view->isSymbolReady());
    // The message is acted on although the view already counts as ready; this is how the new page
    // gets its symbol.
    next->fromPage(message(view->chartViewId(), QStringLiteral("onChartReady")));
    EXPECT_EQ(1, symbols.count());
    next->fromPage(message(view->chartViewId(), QStringLiteral("onSymbolReady"), {{QStringLiteral("symbol"), QStringLiteral("HSIZ6")}}));
    EXPECT_TRUE(view->isConfigApplied());
    // The layout waits for the symbol's confirmation, so it is the last script after the
    // handshake.
    EXPECT_TRUE(scripts.last().at(0).toString().startsWith(QStringLiteral("loadUserCfg(")));
    // The reload for a new bridge is not one of the limited reloads for a page that is not ready,
    // and does not write their line.
    EXPECT_EQ(0, log.count(QStringLiteral("reload chart because"), "ui"));

    // Serving again under the same generation reloads nothing more.
    next->serve(42001, 42002, QStringLiteral("ffee0011"));
    EXPECT_EQ(1, html.count());
}

TEST_F(ChartsViewTest, EveryNewBridgeIsAskedForTheRoutesOfEveryView)
{
    QStringList routed;  // "<bridge>:<view id>"
    // Hooks itself onto one bridge and writes down every route that is asked of it. The position
    // in the fixture's list tells the bridges apart: 0 is the first one, 1 the one swapped in.
    auto record = [&routed, this](IChartBridge* b) {
        auto* r = static_cast<RecordingBridge*>(b);
        const int index = made.indexOf(r);
        QObject::connect(r, &TVCommunicate::initRouteSignal,
                         [&routed, index](const QString& id) { routed << QStringLiteral("%1:%2").arg(index).arg(id); });
    };
    // Ends the connection to the session with this test. Declared after record and routed, it is
    // destroyed before them, so the session cannot call into locals that are gone.
    QObject context;
    // Connected before the views: heard ahead of their pages.
    QObject::connect(sessions.get(), &CSessionManagement::chartBridgeReplaced, &context, record);
    // The first bridge was there before the connection was made and is not announced by the
    // signal, so it is hooked by hand.
    record(bridge);
    auto first = makeView();
    auto second = makeView();
    const QString a = first->chartViewId();
    const QString b = second->chartViewId();
    EXPECT_EQ(QStringList({"0:" + a, "0:" + b}), routed);
    routed.clear();
    // Slots run in the order in which they were connected. The recorder is therefore on the new
    // bridge before the views ask it for their routes; connected after them, it would miss these
    // requests.
    RecordingBridge* next = swapBridge(0, 0, QString());
    EXPECT_EQ(QStringList({"1:" + a, "1:" + b}), routed);
    // A starting server takes routes only once it serves: asked again then.
    routed.clear();
    next->serve(44001, 44002, QStringLiteral("bb"));
    EXPECT_EQ(QStringList({"1:" + a, "1:" + b}), routed);
}

TEST_F(ChartsViewTest, AnExpiredSymbolIsReplacedByItsMainContractAndTheLayoutFollows)
{
    // Fixes today for the whole table, which has expiry dates on this day, on the day before it
    // and after it.
    ChartsView::setDateSource([] { return QDate(2026, 12, 14); });
    const QString layout = QStringLiteral("{\"symbol\":\"%1\",\"v\":1,\"barSpacing\":6}");
    struct Case
    {
        QString symbol;
        QString expiry;
        QString conf;
        QString shown;
        QString confSymbol;  // empty: the layout was dropped
    };
    // A contract is still valid on its expiry day, the 14th, and is replaced from the day after.
    // An empty expiry replaces nothing. The month goes from the name: HSIZ6 becomes HSImain,
    // ES/DEC26 becomes ES/main. The last layout is not JSON, so no symbol can be exchanged in it
    // and it is dropped.
    const Case cases[] = {
        {"HSIZ6", "", layout.arg("HSIZ6"), "HSIZ6", "HSIZ6"},
        {"HSIZ6", "2026-12-14", layout.arg("HSIZ6"), "HSIZ6", "HSIZ6"},
        {"HSIZ6", "2027-01-29", layout.arg("HSIZ6"), "HSIZ6", "HSIZ6"},
        {"HSIZ6", "2026-12-13", layout.arg("HSIZ6"), "HSImain", "HSImain"},
        {"ES/DEC26", "2026-12-13", layout.arg("ES/DEC26"), "ES/main", "ES/main"},
        {"HSIZ6", "2026-11-27", "HSIZ6 was here", "HSImain", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.symbol + " " + c.expiry).toStdString());
        auto view = makeView();
        // Connected before the parameters are set, because the notification is sent while they are
        // being read.
        QSignalSpy notes(view.get(), &MiniCustomView::notifySignal);
        view->setViewParam(QJsonObject{{QStringLiteral("symbol"), c.symbol},
                                       {QStringLiteral("expiryDate"), c.expiry},
                                       {QStringLiteral("chartConf"), c.conf}});
        EXPECT_EQ(c.shown, view->symbol());
        const bool replaced = c.shown != c.symbol;
        // The group hears of a symbol only when it was replaced; a valid one is taken over without
        // a notification.
        ASSERT_EQ(replaced ? 1 : 0, notes.count());
        if (replaced)
            EXPECT_EQ(c.shown, notes.at(0).at(1).value<SymbolMsg>().symbol);
        if (c.confSymbol.isEmpty()) {
            EXPECT_TRUE(view->chartConf().isEmpty());
            continue;
        }
        const QJsonObject conf = QJsonDocument::fromJson(view->chartConf().toUtf8()).object();
        EXPECT_EQ(c.confSymbol, conf.value(QStringLiteral("symbol")).toString());
        // Only the symbol is exchanged; the rest of the layout has to come through unchanged.
        EXPECT_EQ(6, conf.value(QStringLiteral("barSpacing")).toInt());
        const QJsonObject saved = view->getViewParam();
        EXPECT_EQ(c.shown, saved.value(QStringLiteral("symbol")).toString());
        // The expiry handed in does not come back in the saved parameters, not even in the rows
        // where the contract is still valid.
        EXPECT_EQ(QString(), saved.value(QStringLiteral("expiryDate")).toString());
    }
}

TEST_F(ChartsViewTest, GroupLockAndDefaultSymbolInTheViewParameters)
{
    struct Case
    {
        QJsonValue group;
        uint expected;
    };
    // Only a positive number is taken as the group. A missing key, 0, a negative number and the
    // text "7" all fall back to group 1.
    const Case cases[] = {{QJsonValue(), 1}, {0, 1}, {-3, 1}, {4, 4}, {QStringLiteral("7"), 1}};
    for (const Case& c : cases) {
        auto view = makeView();
        QJsonObject params{{QStringLiteral("symbol"), QStringLiteral("HSIZ6")}};
        // The null value in the table stands for a missing key, so it is left out here and not
        // inserted as a JSON null.
        if (!c.group.isUndefined() && !c.group.isNull())
            params.insert(QStringLiteral("groupId"), c.group);
        view->setViewParam(params);
        EXPECT_EQ(c.expected, view->getGroupId());
        EXPECT_EQ(int(c.expected), view->getViewParam().value(QStringLiteral("groupId")).toInt());
    }
    auto view = makeView();
    view->setViewParam(QJsonObject());
    EXPECT_EQ(BaseConfig::instance()->getDefaultSymbol(), view->symbol());
    // The default symbol is shown but not saved as a choice, so a view restored from these
    // parameters asks for the default again. The lock and the layout are likewise left out while
    // there is nothing to save.
    QJsonObject saved = view->getViewParam();
    EXPECT_FALSE(saved.contains(QStringLiteral("symbol")));
    EXPECT_FALSE(saved.contains(QStringLiteral("expiryDate")));
    EXPECT_FALSE(saved.contains(QStringLiteral("SymbolisLock")));
    EXPECT_FALSE(saved.contains(QStringLiteral("chartConf")));
    view->titleView()->setLockStatus(true);
    EXPECT_TRUE(view->getViewParam().value(QStringLiteral("SymbolisLock")).toBool());
    // Restored without the key, the lock stays as it is.
    view->setViewParam(QJsonObject{{QStringLiteral("symbol"), QStringLiteral("HSIZ6")}});
    EXPECT_TRUE(view->titleView()->isLocked());
}

TEST_F(ChartsViewTest, ALayoutWithQuotesBackslashesAndScriptTagsStaysOneLiteral)
{
    const QString hostile = QStringLiteral("{\"symbol\":\"HSIZ6\",\n\"v\":1,\"note\":\"it's \\\\ a\\n</script><script>x()</script>');x('\"}");
    // Makes sure the sample itself is a valid object despite its line break, quotes and tags. It
    // names the symbol already shown, so saving it does not switch the view.
    ASSERT_TRUE(QJsonDocument::fromJson(hostile.toUtf8()).isObject());
    auto view = readyView(item(QStringLiteral("HSIZ6")));
    QSignalSpy scripts(view->page(), &ChartPage::scriptRun);
    // Page -> view -> template -> view -> page, the text never altered.
    send(*view, QStringLiteral("saveUserChartConfigure"), {{QStringLiteral("chartConfigData"), hostile}});
    EXPECT_EQ(hostile, view->chartConf());
    // Turned into JSON text and parsed again below, so the layout is escaped a second time, as a
    // string inside the saved object, and has to survive that too.
    const QByteArray stored = QJsonDocument(view->getViewParam()).toJson();
    // The second view is ready before it gets the parameters, so the layout goes to its page at
    // once, as the only script recorded.
    auto restored = readyView(item(QStringLiteral("HSIZ6")));
    QSignalSpy restoredScripts(restored->page(), &ChartPage::scriptRun);
    restored->setViewParam(QJsonDocument::fromJson(stored).object());
    EXPECT_EQ(hostile, restored->chartConf());
    EXPECT_EQ(hostile, restored->getViewParam().value(QStringLiteral("chartConf")).toString());
    ASSERT_EQ(1, restoredScripts.count());
    const QString script = restoredScripts.at(0).at(0).toString();
    // loadUserCfg(<one JSON string literal>); nothing outside it.
    ASSERT_TRUE(script.startsWith(QStringLiteral("loadUserCfg(\"")));
    ASSERT_TRUE(script.endsWith(QStringLiteral("\");")));
    // loadUserCfg( is 12 characters long and the closing bracket with its semicolon 2, so taking
    // away 14 leaves the literal together with its quotes.
    const QString literal = script.mid(12, script.size() - 14);
    // The brackets turn the literal into an array that QJsonDocument can read. Exactly one
    // element, equal to the sample, proves that no quote inside the text ended the literal early.
    const QJsonArray parsed = QJsonDocument::fromJson(("[" + literal + "]").toUtf8()).array();
    ASSERT_EQ(1, parsed.size());
    EXPECT_EQ(hostile, parsed.at(0).toString());
    // A raw line break would end a quoted JavaScript string with a syntax error, so the one in the
    // sample has to arrive escaped.
    EXPECT_FALSE(literal.contains(QLatin1Char('\n')));
}

TEST_F(ChartsViewTest, ASavedLayoutNamingAnotherSymbolSwitchesTheViewAndItsGroup)
{
    auto view = readyView(item(QStringLiteral("HSIZ6")));
    QSignalSpy notes(view.get(), &MiniCustomView::notifySignal);
    // The layout comes from the page and names another symbol than the view's own. The view
    // follows it and passes the symbol on through notifySignal.
    send(*view, QStringLiteral("saveUserChartConfigure"),
         {{QStringLiteral("chartConfigData"), QStringLiteral("{\"symbol\":\"MHIZ6\",\"v\":1}")}});
    EXPECT_EQ(QStringLiteral("MHIZ6"), view->symbol());
    ASSERT_EQ(1, notes.count());
    EXPECT_EQ(QStringLiteral("MHIZ6"), notes.at(0).at(1).value<SymbolMsg>().symbol);
    // Text that is no object is held, without a switch.
    send(*view, QStringLiteral("saveUserChartConfigure"), {{QStringLiteral("chartConfigData"), QStringLiteral("[1]")}});
    EXPECT_EQ(QStringLiteral("[1]"), view->chartConf());
    EXPECT_EQ(1, notes.count());
}

TEST(ChartViewsRegistry, TheWorkspaceMakesChartViewsOfType6)
{
    // The registry is static and shared by the whole test program, so it has to be empty of this
    // type at the start, and clear() at the end leaves nothing to the tests that follow.
    ASSERT_FALSE(CMiniViewCreators::isRegistered(ChartsView::kViewType));
    charts::registerMiniViews();
    EXPECT_TRUE(CMiniViewCreators::isRegistered(ChartsView::kViewType));
    CMiniViewCreators::clear();
}

TEST_F(ChartsViewTest, LooksAndLanguageReachThePageOnlyOnceItIsReady)
{
    auto view = makeView();
    QSignalSpy scripts(view->page(), &ChartPage::scriptRun);
    {
        // Sets the theme for this block only; leaving the block puts the earlier one back, which
        // is itself a change the page must hear of.
        testui::UiThemeScope white(3);
        view->retranslate();
        EXPECT_EQ(0, scripts.count());
        // The background follows all the same.
        EXPECT_EQ(UiData::instance()->getThemeColor(0), view->page()->page()->backgroundColor());
        send(*view, QStringLiteral("onChartReady"));
        // The theme change made before the page was ready comes as one script with the ready
        // message.
        ASSERT_EQ(1, scripts.count());
        // Writes the directory the way JSON quotes it: a compact array with one string, whose
        // first and last characters, the brackets, are cut off below. ["/a"] becomes "/a" with its
        // quotes.
        const QString dir = QString::fromUtf8(QJsonDocument(QJsonArray{ChartPage::pageDirectory()}).toJson(QJsonDocument::Compact));
        EXPECT_EQ(QStringLiteral("onThemesChanged(\"THEME_WHITE\",%1,\"REDUP_GREENDOWN\");").arg(dir.mid(1, dir.size() - 2)),
                  scripts.at(0).at(0).toString());
        view->retranslate();
        ASSERT_EQ(2, scripts.count());
        EXPECT_TRUE(scripts.at(1).at(0).toString().startsWith(QStringLiteral("onLanguageChanged(\"")));
    }
    // Back to the theme found: the page is told.
    ASSERT_EQ(3, scripts.count());
    EXPECT_FALSE(scripts.at(2).at(0).toString().contains(QStringLiteral("THEME_WHITE")));
}

// The web engine does not always tell the page that the pointer left it:
// the view does, or the crosshair and the header's hovered bar stay.
TEST_F(ChartsViewTest, ThePointerLeavingTheViewTakesThePagesCrosshair)
{
    auto view = readyView(item(QStringLiteral("HSIZ6")));
    QSignalSpy scripts(view->page(), &ChartPage::scriptRun);
    // The events are made by hand and sent straight to the page, so the test needs no real
    // pointer. The enter event has to come first, because a leave is reported only once per visit.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), view->page()->mapToGlobal(QPointF(5, 5)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->page(), &enter);
    QCoreApplication::sendEvent(view->page(), &leave);
    ASSERT_EQ(1, scripts.count());
    EXPECT_EQ(QStringLiteral("pointerLeft();"), scripts.at(0).at(0).toString());
    // Once per visit: another leave tells the page nothing new.
    QCoreApplication::sendEvent(view->page(), &leave);
    EXPECT_EQ(1, scripts.count());
}
