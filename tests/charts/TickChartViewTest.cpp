// The tick chart fed through its callback: keys and series of the ticks,
// y ranges, the x-range limits, following the newest tick in both modes, the
// back-to-latest button, the cross curve over the volume area, the colours
// by setting and theme, and the mini view's saved parameters.
#include <QApplication>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

#include "TickTestRows.h"

#include "BaseConfig.h"
#include "MiniTickChartView.h"
#include "SymbolMsg.h"
#include "TestUi.h"
#include "TickChartView.h"
#include "UiData.h"

namespace {

using Row = Quotation::TradeTickerItem;


// Tick seq s traded at 10:00:00 + s seconds.
Row tick(qint64 seq, int side = 2, const QString& price = QStringLiteral("10.00"),
         const QString& volume = QStringLiteral("3"))
{
    Row r;
    r.seq = seq;
    r.symbol = QString();
    // 36000 is 10:00:00 in seconds of the day, so seq 35 reads 10:00:35. Negative seqs work too:
    // seq -2 reads 09:59:58.
    r.time = tickTimeOf(36000 + int(seq));
    r.price = price;
    r.volume = volume;
    r.tradeSide = side;
    r.upDown = 2;
    return r;
}

// History rows oldest first, seqs [from, to].
QList<Row> history(qint64 from, qint64 to)
{
    QList<Row> rows;
    for (qint64 s = from; s <= to; ++s)
        rows << tick(s);
    return rows;
}

// Real-time rows newest first, seqs [from, to].
QList<Row> live(qint64 from, qint64 to)
{
    // The order is the reverse of history(): live(6, 8) gives seqs 8, 7, 6, so index 0 is the
    // newest row.
    QList<Row> rows;
    for (qint64 s = to; s >= from; --s)
        rows << tick(s);
    return rows;
}

// Gives each test a shown chart whose tick source only counts the reads. Rows reach the chart only
// when a test passes them in, so keys and ranges depend on nothing but the test's own calls.
class TickChartViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda holds this fixture, so the source must not outlive the test; TearDown
        // replaces it.
        TickChartView::setTickSource({[this](const QString&, const QString&, int kind, UiQuotationDataCallBack*) {
                                          ++queries[kind];
                                      },
                                      [](const QString&) {}});
        chart = std::make_unique<TickChartView>();
        chart->resize(900, 420);
        chart->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        // With the timer stopped, the retry slot runs only when a test calls it or starts the
        // timer again through the chart.
        chart->initTimer()->stop();
    }
    void TearDown() override
    {
        // The chart goes first, while the source it may still call is in place.
        chart.reset();
        TickChartView::setTickSource({});
    }
    QCPRange xRange() const { return chart->bottomAxis()->range(); }
    QList<double> keys(QCPBars* bars) const
    {
        // Reads the keys in the container's order, which QCustomPlot keeps sorted by key, so the
        // expected lists are ascending.
        QList<double> out;
        for (auto it = bars->data()->constBegin(); it != bars->data()->constEnd(); ++it)
            out << it->key;
        return out;
    }
    // Item positions and the overlay's last drawn label are results of layout and painting, so
    // tests call this before they read them.
    void replotTwice()
    {
        chart->replot();
        chart->replot();
    }

    std::unique_ptr<TickChartView> chart;
    // Number of reads asked of the source, by the kind passed to it.
    QMap<int, int> queries;
};

TEST_F(TickChartViewTest, TicksGetKeysOnBothSidesAndSeriesByDirection)
{
    QList<Row> his = history(1, 5);
    // Side 1 is down and 2 is up; a history tick with side 0 takes the direction of the tick
    // before it. So 1, 0 give two down bars at -5 and -4, and 2, 0, 0 give three up bars at -3 to
    // -1.
    const int sides[] = {1, 0, 2, 0, 0};
    for (int i = 0; i < 5; ++i)
        his[i].tradeSide = sides[i];
    chart->updateHisTickData(his);
    QList<Row> rt = live(6, 8);
    for (Row& r : rt)
        r.tradeSide = 0; // no direction yet in this store: up
    chart->updateRealTradeTick(rt);
    // History keys count back from -1 and live keys count up from 0, so either side can grow
    // without moving the keys already given.
    EXPECT_EQ(chart->historyTicks().keyMap.keys(), (QList<qint64>{-5, -4, -3, -2, -1}));
    EXPECT_EQ(chart->realTimeTicks().keyMap.keys(), (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(keys(chart->downBars()), (QList<double>{-5, -4}));
    EXPECT_EQ(keys(chart->upBars()), (QList<double>{-3, -2, -1, 0, 1, 2}));

    // an older history batch: no second point at the old oldest key
    chart->updateHisTickData(history(-2, 1));
    // Seq 1 is already stored, so only seqs -2, -1 and 0 are new: 5 + 3 history ticks and 3 live
    // ones make 11, and the oldest key moves from -5 to -8.
    EXPECT_EQ(chart->priceGraph()->data()->size(), 11);
    EXPECT_EQ(chart->historyTicks().keyMap.firstKey(), -8);
    EXPECT_EQ(chart->upBars()->data()->size() + chart->downBars()->data()->size(), 11);
}

TEST_F(TickChartViewTest, YRangesFollowTheVisibleTicks)
{
    // flat price without a spread table: half of 8 price units each side
    chart->updateHisTickData(history(1, 20));
    // All prices are 10.00, so the range is four steps of 0.01 to each side: 9.96 to 10.04.
    QCPRange price = chart->leftAxis()->range();
    EXPECT_NEAR(price.lower, 9.96, 1e-9);
    EXPECT_NEAR(price.upper, 10.04, 1e-9);
    // small volumes: the volume axis still shows 4
    EXPECT_DOUBLE_EQ(chart->volumeLeftAxis()->range().upper, 4);

    // Index 0 is the newest row, seq 22; seq 21 keeps price 10.00 and volume 3.
    QList<Row> rt = live(21, 22);
    rt[0].price = QStringLiteral("11.00");
    rt[0].volume = QStringLiteral("1.5K");
    chart->updateRealTradeTick(rt);
    price = chart->leftAxis()->range();
    // Prices now span 10 to 11, and a margin of 0.05 is added at each end in place of the
    // flat-price margin.
    EXPECT_NEAR(price.lower, 10 - 0.05, 1e-9);
    EXPECT_NEAR(price.upper, 11 + 0.05, 1e-9);
    // The text 1.5K has to be read as 1500; the axis then ends at the largest volume, with no
    // margin.
    EXPECT_DOUBLE_EQ(chart->volumeLeftAxis()->range().upper, 1500);
}

TEST_F(TickChartViewTest, LiveTicksKeepArrivingAfterMidnight)
{
    // a futures night session: history up to 23:59:58, then live ticks
    // across 00:00 (time texts carry no date)
    QList<Row> his;
    // 86396 is 23:59:56, so the three rows end at 23:59:58.
    for (int i = 0; i < 3; ++i) {
        Row r = tick(1 + i);
        r.time = tickTimeOf(86396 + i);
        his << r;
    }
    chart->updateHisTickData(his);
    ASSERT_EQ(chart->realTimeStr(), QStringLiteral("23:59:58"));
    const char* times[] = {"23:59:59", "00:00:01", "00:00:05", "00:03:00"};
    for (int i = 0; i < 4; ++i) {
        QList<Row> batch;
        // The batches hold seqs 4, then 5 and 4, then 6 and 5, then 7 and 6. Each repeated seq
        // must be dropped, while a new seq must be taken even though 00:00:01 sorts before
        // 23:59:59 as text.
        for (int j = i; j >= qMax(0, i - 1); --j) { // overlapping answers, newest first
            Row r = tick(4 + j);
            r.time = QString::fromLatin1(times[j]);
            batch << r;
        }
        chart->updateRealTradeTick(batch);
    }
    EXPECT_EQ(chart->realTimeTicks().keyMap.keys(), (QList<qint64>{0, 1, 2, 3}));
    // Three history ticks and four live ones, with none doubled by the overlaps.
    EXPECT_EQ(chart->priceGraph()->data()->size(), 7);
    EXPECT_TRUE(chart->plotTitle()->text().contains(QStringLiteral("00:03:00")));
}

TEST_F(TickChartViewTest, UnknownSymbolRetriesFiveTimesAndOtherSymbolsAreIgnored)
{
    chart->setSymbol(QStringLiteral("NOSUCH"));
    EXPECT_TRUE(chart->initTimer()->isActive());
    // The slot is called directly, so the test does not wait for the timer's interval.
    for (int i = 0; i < 5; ++i) {
        chart->onInitTimerSlot();
        EXPECT_TRUE(chart->initTimer()->isActive()) << i;
    }
    chart->onInitTimerSlot(); // the sixth attempt gives up
    EXPECT_FALSE(chart->initTimer()->isActive());
    EXPECT_EQ(queries.value(0) + queries.value(1), 0) << "nothing asked without the security";

    QList<Row> rows = history(1, 3);
    for (Row& r : rows)
        r.symbol = QStringLiteral("OTHER"); // a late answer for an older symbol
    // Neither batch carries the chart's symbol: these rows say OTHER and the live rows below have
    // none set. The price graph is checked as well as the history because live ticks would be
    // drawn there too.
    chart->updateHisTickData(rows);
    chart->updateRealTradeTick(live(4, 5));
    EXPECT_TRUE(chart->historyTicks().isEmpty());
    EXPECT_TRUE(chart->priceGraph()->data()->isEmpty());

    chart->setSymbol(QStringLiteral("NOSUCH2")); // a new symbol starts the retries again
    EXPECT_TRUE(chart->initTimer()->isActive());
}

TEST_F(TickChartViewTest, XRangeStaysInsideTheData)
{
    // The width is kept whole, so a range moved by the limits can be compared exactly.
    const int w = int(xRange().size());
    // The largest lower bound is the number of live ticks less 2, which is -2 while there are
    // none. The whole range is shifted, so its width stays w.
    chart->bottomAxis()->setRange(5, 5 + w); // no ticks: max lower -2
    EXPECT_EQ(xRange().lower, -2);
    EXPECT_EQ(xRange().upper, w - 2);
    chart->bottomAxis()->setRange(-2.4, w - 2.4); // rounds to -2: at the limit
    // A start already at the limit is not held there as the request for 5 was; without ticks it
    // ends at 0.
    EXPECT_EQ(xRange().lower, 0);
    // The volume area's bottom axis must follow the price area's, or bars and prices would no
    // longer line up.
    EXPECT_EQ(chart->volumeBottomAxis()->range(), xRange());

    // These give keys -300 to -1 for the history and 0 to 49 for the live ticks.
    chart->updateHisTickData(history(1, 300));
    chart->updateRealTradeTick(live(301, 350));
    chart->bottomAxis()->setRange(-1000, -1000 + w);
    EXPECT_EQ(xRange().lower, -300) << "the oldest history tick at the left edge";
    chart->bottomAxis()->setRange(900, 900 + w);
    // With 50 live ticks the limit is 48, one key before the newest at 49.
    EXPECT_EQ(xRange().lower, 50 - 2) << "the newest tick second from the left edge";
}

TEST_F(TickChartViewTest, ModeOneScrollsOnceTheNewestReachesTheEdge)
{
    chart->updateHisTickData(history(1, 1)); // key -1; no live tick yet: [-2, 120]
    ASSERT_EQ(xRange().lower, -2);
    chart->updateRealTradeTick(live(2, 101)); // keys 0..99: inside
    EXPECT_EQ(xRange().lower, -2);
    EXPECT_EQ(xRange().upper, 120);
    // These 25 rows take keys 100 to 124. The newest passes the edge at 120, so the range moves to
    // 4 to 126: two keys of room on the right and the same width of 122.
    chart->updateRealTradeTick(live(102, 126)); // newest key 124 past the edge
    EXPECT_EQ(xRange().upper, 124 + 2);
    EXPECT_EQ(xRange().size(), 122);
}

TEST_F(TickChartViewTest, ModeTwoWidensUpTo360KeysThenScrolls)
{
    chart->setViewMod(2);
    // Stopped after the mode switch as well, so that the retry slot cannot run in the middle of
    // the test.
    chart->initTimer()->stop();
    chart->updateHisTickData(history(1, 1)); // key -1: the lowest lower bound
    chart->updateRealTradeTick(live(2, 101));   // keys 0..99
    chart->updateRealTradeTick(live(102, 359)); // keys ..357
    EXPECT_EQ(xRange().lower, -1);
    EXPECT_EQ(xRange().upper, 360);
    // Two more rows take keys 358 and 359. The lower bound stays at -1 and only the upper one
    // moves, to 359 + 2.
    chart->updateRealTradeTick(live(360, 361)); // key 359: 360 from the lower bound
    EXPECT_EQ(xRange().lower, -1);
    EXPECT_EQ(xRange().upper, 361);
    // Key 360 lies 361 keys from -1, one more than may be shown by widening, so the lower bound
    // moves to 0 and the width stays 362.
    chart->updateRealTradeTick(live(362, 362)); // key 360: 361, scrolls with a fixed width
    EXPECT_EQ(xRange().upper, 362);
    EXPECT_EQ(xRange().size(), 362);
}

TEST_F(TickChartViewTest, DraggingTheNewestAwayStopsFollowingAndBackRestoresIt)
{
    // Keys -200 to -1, enough history for the range -100 to 22 set below to lie inside the x
    // limits.
    chart->updateHisTickData(history(1, 200));
    chart->bottomAxis()->setRange(0, 122);
    chart->updateRealTradeTick(live(201, 400)); // keys 0..199
    ASSERT_TRUE(chart->followLatest());
    const QPoint inside = chart->mainAxisRect()->rect().center();
    // The range is changed between press and release because a real drag has that order. The
    // newest key, 199, is then outside the view, and following ends.
    QTest::mousePress(chart.get(), Qt::LeftButton, {}, inside);
    chart->bottomAxis()->setRange(-100, 22); // as a drag does
    QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, inside);
    EXPECT_FALSE(chart->followLatest());
    // These rows take keys 200 to 219; the range must not move for them.
    chart->updateRealTradeTick(live(401, 420));
    EXPECT_EQ(xRange().lower, -100) << "not following: the view stays";

    // The button's rectangle is known only after a layout pass, and the click below is aimed at
    // its centre.
    replotTwice();
    const QPoint back = chart->backButton()->outerRect().center();
    QTest::mousePress(chart.get(), Qt::LeftButton, {}, back);
    QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, back);
    EXPECT_TRUE(chart->followLatest());
    // One click both turns following on again and jumps to the newest key, 219, with the usual two
    // keys of room.
    EXPECT_EQ(xRange().upper, 219 + 2);
}

TEST_F(TickChartViewTest, CrossCurveOverTheVolumeAreaShowsTheTickTime)
{
    chart->updateHisTickData(history(1, 30));
    chart->updateRealTradeTick(live(31, 60));
    // Leaves empty keys 30 to 40 to the right of the newest tick, which the second half of the
    // test points at.
    chart->bottomAxis()->setRange(-30, 40);
    replotTwice();
    const QRect volume = chart->volumeRect()->rect();
    // 4.2 lies between two keys on purpose: the curve has to settle on the nearest tick, key 4.
    const QPoint at(int(chart->volumeBottomAxis()->coordToPixel(4.2)), volume.center().y());
    QTest::mouseMove(chart.get(), at);
    QApplication::processEvents();
    // Only the area under the mouse shows its curve, so the price overlay must stay hidden.
    EXPECT_TRUE(chart->volumeOverlay()->crossCurveVisible());
    EXPECT_FALSE(chart->priceOverlay()->crossCurveVisible());
    replotTwice();
    EXPECT_TRUE(chart->volumeOverlay()->lastDrewVerticalLine());
    EXPECT_EQ(chart->volumeOverlay()->lastTimeLabel(), tick(35).time); // key 4 is seq 35
    EXPECT_TRUE(chart->plotTitle()->text().contains(tick(35).time));

    // Key 35 is inside the visible range but past the newest key, 29, so there is no tick to take
    // a time from.
    const QPoint beyond(int(chart->volumeBottomAxis()->coordToPixel(35)), volume.center().y());
    QTest::mouseMove(chart.get(), beyond);
    QApplication::processEvents();
    replotTwice();
    EXPECT_TRUE(chart->volumeOverlay()->lastTimeLabel().isEmpty()) << "no tick beyond the newest";
}

TEST_F(TickChartViewTest, ColourSettingSwapsTheBarColoursNotTheSeries)
{
    QList<Row> his = history(1, 4);
    // One down tick gives both series a bar: key -4 is down, and -3 to -1 are up.
    his[0].tradeSide = 1;
    chart->updateHisTickData(his);
    const QList<double> up = keys(chart->upBars());
    const QColor upBefore = chart->upBars()->brush().color();
    const QColor downBefore = chart->downBars()->brush().color();
    const int setting = BaseConfig::instance()->getViewParam(11);
    // Gives the opposite of the present value for parameter 11 and 0 for any other. It has to be
    // in place before the signal below is sent, so that the chart sees the changed setting.
    BaseConfig::instance()->setViewParamProvider([setting](int id) { return id == 11 ? (setting ? 0 : 1) : 0; });
    emit UiData::instance()->quoteColorChangeSignal(BaseConfig::QuoteUpDownColor(0));
    // The provider is taken away before the checks, which read only brushes and keys the chart
    // already holds.
    BaseConfig::instance()->setViewParamProvider({});
    EXPECT_EQ(chart->upBars()->brush().color(), downBefore);
    EXPECT_EQ(chart->downBars()->brush().color(), upBefore);
    // A swap of colours must not move ticks between the series: up bars stay up bars in another
    // colour.
    EXPECT_EQ(keys(chart->upBars()), up);
}

TEST_F(TickChartViewTest, EveryThemeGivesValidColours)
{
    for (int theme : {0, 1, 2, 3}) {
        testui::UiThemeScope scope(theme);
        // Called directly, so the colours below are read after the chart has taken over the theme
        // just set.
        chart->onThemeChanged();
        // Theme 3 is the light one; 0, 1 and 2 all expect the same dark background and white
        // labels.
        const bool light = theme == 3;
        EXPECT_EQ(chart->backgroundColor(), QColor(light ? "#FFFFFF" : "#23263E")) << theme;
        EXPECT_EQ(chart->priceGraph()->maxMinValueColor(), QColor(light ? "#000000" : "#FFFFFF")) << theme;
        EXPECT_TRUE(chart->leftAxis()->grid()->pen().color().isValid()) << theme;
        EXPECT_FALSE(chart->backButton()->pixmap().isNull()) << theme;
    }
}

TEST(MiniTickChartViewTest, SavedParametersRestoreSymbolGroupAndMode)
{
    TickChartView::setTickSource({[](const QString&, const QString&, int, UiQuotationDataCallBack*) {},
                                  [](const QString&) {}});
    {
        CMiniTickChartView view;
        EXPECT_EQ(view.getViewType(), 24);
        EXPECT_EQ(view.chart()->getViewMod(), 1);
        QJsonObject saved = view.getViewParam();
        // Passes when the symbol is absent or empty: a fresh view must not save a symbol of its
        // own.
        EXPECT_FALSE(saved.contains(QStringLiteral("symbol")) && saved.value("symbol").toString().isEmpty() == false);
        EXPECT_EQ(saved.value(QStringLiteral("viewMod")).toInt(), 1);

        // A missing mode, 0 or 3 falls back to mode 2, although a new view starts in mode 1. A
        // missing group, or group 0, becomes group 1.
        const struct
        {
            QJsonObject json;
            int mode;
            uint32_t group;
        } cases[] = {
            {QJsonObject{}, 2, 1},
            {QJsonObject{{"viewMod", 1}, {"groupId", 3}}, 1, 3},
            {QJsonObject{{"viewMod", 3}, {"groupId", 0}}, 2, 1},
            {QJsonObject{{"viewMod", 0}}, 2, 1},
        };
        // The cases run on one view in turn, so they also show that old values do not linger:
        // group 3 from the second case is back to 1 in the third.
        for (const auto& c : cases) {
            EXPECT_TRUE(view.setViewParam(c.json));
            EXPECT_EQ(view.chart()->getViewMod(), c.mode);
            EXPECT_EQ(view.getGroupId(), c.group);
        }
        view.setViewParam(QJsonObject{{"symbol", "00700"}, {"viewMod", 2}});
        EXPECT_EQ(view.symbol(), QStringLiteral("00700"));
        EXPECT_EQ(view.chart()->symbol(), QStringLiteral("00700"));
        const QJsonObject again = view.getViewParam();
        // A symbol equal to the configured default is saved as empty, so the expected text depends
        // on the configuration in use.
        EXPECT_EQ(again.value(QStringLiteral("symbol")).toString(),
                  BaseConfig::instance()->getDefaultSymbol() == QStringLiteral("00700") ? QString() : QStringLiteral("00700"));
        EXPECT_EQ(again.value(QStringLiteral("viewMod")).toInt(), 2);

        // the mode button toggles; a group message with our own symbol does nothing
        view.onChangeMod(QString());
        // The last restore left mode 2, so one toggle gives 1.
        EXPECT_EQ(view.chart()->getViewMod(), 1);
        SymbolMsg same;
        same.symbol = QStringLiteral("00700");
        view.onNotify(QVariant::fromValue(same));
        EXPECT_EQ(view.chart()->getViewMod(), 1);
        SymbolMsg other;
        other.symbol = QStringLiteral("00005");
        view.onNotify(QVariant::fromValue(other));
        EXPECT_EQ(view.chart()->symbol(), QStringLiteral("00005"));
    }
    // The view lives in the inner block, so it is gone before its source is taken away.
    TickChartView::setTickSource({});
}

} // namespace
