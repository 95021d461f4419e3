// The plotting pieces: the sequence time axis and its zoom cap, the value
// tickers' steps, the capped wheel, the max/min marks, the title's buttons.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "TickTestRows.h"

#include "TickPlot.h"
#include "TickStore.h"

namespace {

using Row = Quotation::TradeTickerItem;


// A plot with the two stores on its bottom axis: `history` ticks one a
// second before 10:00:00 (keys -n..-1) and `realTime` from 10:00:00 (0..m-1).
struct AxisRig
{
    // Seqs run on from one store into the other while keys change sign at the boundary. With 150
    // ticks on both sides, key -150 has seq 1 at 09:57:30, key -1 has seq 150 at 09:59:59, and key
    // 0 has seq 151 at 10:00:00.
    explicit AxisRig(int history, int realTime, int type = CCPAxis::tstTimeMinute, int width = 800)
    {
        plot.resize(width, 300);
        axis = plot.bottomAxis();
        axis->setTickStepType(type);
        // The axis gets the addresses of the stores while they are still empty; the rows added
        // below are there by the time show() replots.
        axis->setTickInfos(&rt, &his);
        for (int i = 0; i < history; ++i)
            add(his, -history + i, 1 + i, 36000 - history + i);
        for (int i = 0; i < realTime; ++i)
            add(rt, i, 1 + history + i, 36000 + i);
    }
    // Both maps need their entry: a position on the axis leads through keyMap to a seq, and the
    // seq through seqMap to the row.
    static void add(ST_Tick_Info& store, qint64 key, qint64 seq, int secs)
    {
        Row r;
        r.seq = seq;
        r.time = tickTimeOf(secs);
        store.seqMap.insert(seq, r);
        store.keyMap.insert(key, seq);
    }
    // Two replots: the axis places its labels with the rect of the last one.
    void show(double lower, double upper)
    {
        axis->setRange(lower, upper);
        plot.replot();
        plot.replot();
    }
    CCustomPlot plot;
    CCPAxis* axis = nullptr;
    ST_Tick_Info rt{0}, his{1};
};

TEST(SequenceAxisTest, NoTicksBeyondTheWidestRange)
{
    // 3000 ticks cover both ranges below, so the missing ticks of the second one come from its
    // width and not from a lack of data. A width of exactly 2522 still gets ticks.
    AxisRig rig(0, 3000);
    rig.show(0, 2522);
    EXPECT_FALSE(rig.axis->tickVector().isEmpty());
    rig.show(0, 2522.5);
    EXPECT_TRUE(rig.axis->tickVector().isEmpty());
}

TEST(SequenceAxisTest, MinuteLabelsOncePerMinuteAndApartAcrossTheBoundary)
{
    // 150 ticks each side of key 0, one a second: 09:57:30 .. 10:02:29.
    AxisRig rig(150, 150);
    // 300 keys on a plot 800 px wide give a minute of 60 keys a little under 160 px, room enough
    // for a label per minute.
    rig.show(-150, 150);
    const auto ticks = rig.axis->tickVector();
    const auto labels = rig.axis->tickVectorLabels();
    ASSERT_FALSE(labels.isEmpty());
    // The set drops repeated texts, so equal sizes mean that no minute appears twice.
    EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size()) << "a minute labelled twice";
    // Neighbouring ticks must be at least one label width plus 20 px apart. This also covers the
    // pair on either side of key 0, where the labels come from different stores.
    const int width = QFontMetrics(chartTextFont()).horizontalAdvance(QStringLiteral("13:14"));
    for (int i = 1; i < ticks.size(); ++i)
        EXPECT_GT(int(rig.axis->coordToPixel(ticks[i])) - int(rig.axis->coordToPixel(ticks[i - 1])) - width, 19);
    // Each label is its tick's own minute; 09:58 and 10:00 start on their
    // first tick (room enough at this width).
    for (int i = 0; i < ticks.size(); ++i) {
        // The sign of the key picks the store, and key 0 already belongs to real time.
        const qint64 key = qint64(ticks[i]);
        const ST_Tick_Info& store = key < 0 ? rig.his : rig.rt;
        EXPECT_EQ(store.seqMap.value(store.keyMap.value(key)).time.left(5), labels[i]);
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("10:00")));
    EXPECT_TRUE(labels.contains(QStringLiteral("09:58")));
}

TEST(SequenceAxisTest, SecondModeShowsFirstAndLastOrOnlyFirstWhenClose)
{
    AxisRig wide(0, 100, CCPAxis::tstTimeSecond, 800);
    // The newest of the 100 ticks has key 99, which is 36099 seconds or 10:01:39. The range runs
    // on to 200, so the second label belongs to that tick and not to the end of the axis.
    wide.show(0, 200); // upper beyond the newest: the newest labels the end
    EXPECT_EQ(wide.axis->tickVectorLabels(), (QVector<QString>{QStringLiteral("10:00:00"), QStringLiteral("10:01:39")}));
    AxisRig narrow(0, 3, CCPAxis::tstTimeSecond, 120);
    // Keys 0 to 2 in a range of 200 on a plot 120 px wide lie within about 1 px, so a second label
    // would cover the first.
    narrow.show(0, 200);
    EXPECT_EQ(narrow.axis->tickVectorLabels(), QVector<QString>{QStringLiteral("10:00:00")});
    AxisRig onlyRealTime(0, 50, CCPAxis::tstTimeSecond, 800);
    onlyRealTime.show(-20, 60); // empty history, range across 0
    // value(0) gives an empty text when there are no labels, so a missing label fails the check
    // instead of reading past the end.
    EXPECT_EQ(onlyRealTime.axis->tickVectorLabels().value(0), QStringLiteral("10:00:00"));
}

TEST(SequenceAxisTest, PainterKeepsRoomForALabelWithoutTicks)
{
    AxisRig empty(0, 0);
    empty.show(0, 100);
    EXPECT_TRUE(empty.axis->tickVectorLabels().isEmpty());
    // Without ticks there is no label to measure, yet the bottom margin must still hold a line of
    // text, give or take 2 px.
    EXPECT_GE(empty.plot.mainAxisRect()->margins().bottom(), QFontMetrics(chartTextFont()).height() - 2);
}

TEST(SequenceAxisTest, ItemUnderAPixelIsTheNearestKeyInRange)
{
    AxisRig rig(10, 10);
    rig.show(-10, 9);
    Row item;
    // -3.3 is nearest to key -3, the tick at 09:59:57. A key is some 40 px wide here, so cutting
    // the pixel to an int cannot move the result to a neighbour.
    const int x = int(rig.axis->coordToPixel(-3.3));
    ASSERT_TRUE(rig.axis->getVItemAtPos(QPoint(x, 0), item));
    EXPECT_EQ(item.time, tickTimeOf(36000 - 3));
    // 9.7 would round to key 10, past the upper end 9, so the answer is an empty text and not the
    // last tick.
    EXPECT_TRUE(rig.axis->getVItemTimeAtPos(QPoint(int(rig.axis->coordToPixel(9.7)), 0)).isEmpty()) << "beyond the range";
}

// Ranges wider than 2522 are cut to that width. 100..2630 is 8 too wide and loses 4 at both ends,
// while the two cases that start at 0 or 0.5 come out as 0..2522. The return value tells whether
// the range was altered.
TEST(ScaleRangeTest, ZoomIsCappedAndSmallRangesWiden)
{
    const struct
    {
        QCPRange newRange, oldRange;
        double factor;
        QCPRange expected;
        bool changed;
    } cases[] = {
        {{100, 2630}, {200, 2500}, 1.1, {104, 2626}, true},
        {{0.5, 2600.5}, {0, 2400}, 1.1, {0, 2522}, true},
        {{0, 3000}, {20, 2400}, 1.1, {0, 2522}, true},
        {{10, 2532}, {20, 2400}, 1.1, {10, 2532}, false}, // exactly 2522 stays
        {{8, 13}, {9, 12}, 1.2, {8, 13}, false},          // grew by 2: enough
        {{10, 20}, {12, 18}, 0.9, {10, 20}, false},
    };
    for (const auto& c : cases) {
        // adjustScaleRange writes its result into the range it is given, so it works on a copy.
        QCPRange r = c.newRange;
        EXPECT_EQ(CCPAxis::adjustScaleRange(c.factor, r, c.oldRange), c.changed) << c.newRange.lower;
        EXPECT_DOUBLE_EQ(r.lower, c.expected.lower);
        EXPECT_DOUBLE_EQ(r.upper, c.expected.upper);
    }
    CCustomPlot plot;
    plot.bottomAxis()->setRange(10, 13);
    plot.bottomAxis()->scaleRange(1 / 0.85, 11.5);
    // Zooming out takes the size from 3 to about 3.53, a growth of less than 2, so another 2 is
    // added and the size becomes about 5.53. Without that, small ranges would hardly grow per
    // step.
    EXPECT_NEAR(plot.bottomAxis()->range().size(), 3 / 0.85 + 2, 1e-9);
}

TEST(ValueTickerTest, StepsSuitTheData)
{
    // The bond's price moves in 1/32, that is 0.03125. The first case therefore expects 3 x
    // 0.03125 = 0.09375 where a decimal axis would take a step near 0.1.
    market_quote::SecurityInfo bond;
    bond.is_converted_score = true;
    bond.price_multiplier = 3.125;
    bond.price_decimal = 2;
    const struct
    {
        int type;
        bool withSecurity;
        QCPRange range;
        double step;
    } cases[] = {
        {CCPAxis::tstFraction, true, {100, 100.6}, 0.09375}, // 0.1 -> three 1/32
        {CCPAxis::tstNormal, false, {100, 100.6}, 0.08},     // 1.3.2's rule: 0.0999.. -> 0.08
        {CCPAxis::tstNormal, false, {100, 100.66}, 0.1},
        {CCPAxis::tstInteger, false, {0, 0.5}, 1},            // rounds to 0: smallest whole step
        {CCPAxis::tstInteger, false, {0, 66}, 10},
    };
    for (const auto& c : cases) {
        // A new plot per case keeps the step type and the security of one case out of the next.
        // The bond is declared outside the loop and so outlives the axis that holds its address.
        CCustomPlot plot;
        plot.resize(400, 300);
        CCPAxis* axis = plot.leftAxis();
        axis->setNumberFormat(QStringLiteral("f2"));
        axis->setTickStepType(c.type);
        axis->setSecurityInfo(c.withSecurity ? &bond : nullptr);
        axis->setRange(c.range);
        // The tick vector is filled during a replot; before it, the settings above have no effect
        // on what tickVector() returns.
        plot.replot();
        const auto ticks = axis->tickVector();
        ASSERT_GE(ticks.size(), 1) << c.type;
        // With a step of 1 the range 0..0.5 contains just the tick 0, so one tick has to be
        // enough. The step is compared when there are two to subtract.
        if (ticks.size() >= 2)
            EXPECT_NEAR(ticks[1] - ticks[0], c.step, 1e-9) << c.type;
    }
}

// The digits after the letter go to the precision and the letter alone stays as the format: "f12"
// gives "f" and 12, so more than one digit is read.
TEST(NumberFormatTest, FixedWithDigitsSetsThePrecision)
{
    CCustomPlot plot;
    plot.leftAxis()->setNumberFormat(QStringLiteral("f2"));
    EXPECT_EQ(plot.leftAxis()->numberPrecision(), 2);
    EXPECT_EQ(plot.leftAxis()->numberFormat(), QStringLiteral("f"));
    plot.leftAxis()->setNumberFormat(QStringLiteral("f12"));
    EXPECT_EQ(plot.leftAxis()->numberPrecision(), 12);
    plot.leftAxis()->setNumberFormat(QStringLiteral("fx")); // refused, the format stays
    EXPECT_EQ(plot.leftAxis()->numberFormat(), QStringLiteral("f"));
}

// A wheel plot: keys 0..n-1 plotted, bottom axis zoomable.
struct WheelRig
{
    WheelRig()
    {
        plot.resize(600, 300);
        // QCustomPlot zooms with the wheel when the interaction is on and the axis rect has a zoom
        // direction. Horizontal leaves the value axis as it is.
        plot.setInteractions(QCP::iRangeZoom);
        plot.mainAxisRect()->setRangeZoom(Qt::Horizontal);
        graph = new CCPGraph(plot.bottomAxis(), plot.leftAxis());
        for (int i = 0; i < 3000; ++i)
            graph->addData(i, 10 + i % 7);
        plot.show();
        plot.replot();
    }
    // Sends one wheel step, with 120 zooming in and -120 zooming out, and returns the number of
    // replots it caused. Events are processed before the spy exists, so replots still queued from
    // earlier steps are not counted, and again afterwards, so queued ones from this step are.
    int wheel(QPoint pos, int delta)
    {
        QApplication::processEvents();
        QSignalSpy replots(&plot, &QCustomPlot::afterReplot);
        QWheelEvent e(pos, plot.mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&plot, &e);
        QApplication::processEvents();
        return int(replots.size());
    }
    QPoint inside() const { return plot.mainAxisRect()->rect().center(); }
    CCustomPlot plot;
    CCPGraph* graph = nullptr;
};

TEST(WheelZoomTest, ZoomOutStopsAtTheWidestRange)
{
    WheelRig rig;
    rig.plot.bottomAxis()->setRange(100, 2622);
    // 100..2622 is exactly 2522 wide, so there is nothing left to zoom out to.
    EXPECT_EQ(rig.wheel(rig.inside(), -120), 0) << "refused without replot";
    EXPECT_DOUBLE_EQ(rig.plot.bottomAxis()->range().size(), 2522);

    // One key below the cap: a full step would go far beyond 2522, so the range must stop at the
    // cap instead of being refused.
    rig.plot.bottomAxis()->setRange(100, 2621);
    rig.wheel(rig.inside(), -120);
    EXPECT_DOUBLE_EQ(rig.plot.bottomAxis()->range().size(), 2522);

    // Over the axis itself the library would zoom without the cap.
    rig.plot.bottomAxis()->setRange(100, 2622);
    // 8 px below the axis rect lies on the axis labels, where the wheel takes another path than
    // inside the rect.
    const QPoint overAxis(rig.inside().x(), rig.plot.mainAxisRect()->rect().bottom() + 8);
    rig.wheel(overAxis, -120);
    EXPECT_DOUBLE_EQ(rig.plot.bottomAxis()->range().size(), 2522);
}

// The wheel turns at key 100, right of the last point 49. Zooming about that key by QCustomPlot's
// default factor 0.85 would move the lower end to 100 - 90 x 0.85 = 23.5 and push visible points
// out on the left. The lower end has to stay at 10 while the upper end comes in.
TEST(WheelZoomTest, ZoomInBesideTheDataKeepsTheFirstVisiblePoint)
{
    WheelRig rig;
    rig.graph->data()->removeAfter(49.5); // keys 0..49
    rig.plot.bottomAxis()->setRange(10, 110);
    // Stands in for the chart, which answers the request with the span of plotted keys in view: 10
    // to 49 of the range 10..110.
    QObject::connect(rig.plot.mainAxisRect(), &CCPAxisRect::dataRangeRequest, [&] {
        rig.plot.mainAxisRect()->setDataRange(10, 49);
    });
    const QPoint right(int(rig.plot.bottomAxis()->coordToPixel(100)), rig.inside().y());
    rig.wheel(right, 120);
    EXPECT_DOUBLE_EQ(rig.plot.bottomAxis()->range().lower, 10);
    EXPECT_LT(rig.plot.bottomAxis()->range().upper, 110);
}

TEST(MaxMinMarksTest, LeadersAtTheEdgesAndTheLeftmostOfEqualMaxima)
{
    CCustomPlot plot;
    plot.resize(500, 300);
    plot.rightAxis()->setVisible(true);
    auto* graph = new CCPGraph(plot.bottomAxis(), plot.leftAxis());
    graph->setShowMaxMinValue(true);
    // maximum 15 at keys 3 and 7 (leftmost wins), minimum at the right edge
    const QVector<double> values = {10, 11, 12, 15, 12, 11, 13, 15, 12, 9};
    for (int i = 0; i < values.size(); ++i)
        graph->addData(i, values[i]);
    plot.bottomAxis()->setRange(0, 9);
    plot.leftAxis()->setRange(5, 20);
    plot.replot();
    plot.replot();
    const QRect r = plot.mainAxisRect()->rect();
    const double maxX = plot.bottomAxis()->coordToPixel(3);
    // A mark that fits centred over its point needs no leader, so the leader is null and the box
    // is centred on key 3.
    EXPECT_TRUE(graph->lastMaxLeader().isNull()) << "room enough at key 3";
    EXPECT_NEAR(graph->lastMaxBox().center().x(), maxX, 2);
    // Pixel y grows downwards, so a smaller value means higher up.
    EXPECT_LE(graph->lastMaxBox().bottom(), int(plot.leftAxis()->coordToPixel(15))) << "max box above its point";
    // the minimum at the right edge: a 25 px leader to the left
    EXPECT_GT(graph->lastMinBox().top(), 0);
    // The minimum 9 is at key 9, the end of the range, where a centred box would not fit. It moves
    // left by the leader's 25 px; the 1 allows for pixel rounding.
    EXPECT_LE(graph->lastMinBox().right(), r.right() - 25 + 1);

    plot.bottomAxis()->setRange(3, 12); // maximum on the left edge
    plot.replot();
    // Key 3 is now the left end of the range, so the leader points right, with a positive dx, and
    // the box starts where it ends.
    EXPECT_NEAR(graph->lastMaxLeader().dx(), 25, 1e-9);
    EXPECT_EQ(graph->lastMaxBox().left(), int(r.left() + 25));

    plot.bottomAxis()->setRange(20, 30); // wholly after the data: no marks
    plot.replot();
    // A replot without visible data must clear the boxes, or the marks of the previous range would
    // remain.
    EXPECT_TRUE(graph->lastMaxBox().isNull());
}

TEST(PlotTitleTest, PlainTitleIsHitOnlyOverItsAlignedText)
{
    CCustomPlot plot;
    plot.resize(400, 300);
    auto* title = new CCPPlotTitle(&plot, QStringLiteral("Ticks"));
    title->setAlignmentFlag(Qt::AlignLeft | Qt::AlignVCenter);
    // Makes room above the axis rect; the title then takes the new row 0.
    plot.plotLayout()->insertRow(0);
    plot.plotLayout()->addElement(0, 0, title);
    plot.replot();
    const QRect r = title->rect();
    // selectTest gives a negative value for a miss. The short text fills the left part of the row,
    // so 3 px from the left edge hits and 3 px from the right edge misses.
    EXPECT_GT(title->selectTest(QPointF(r.left() + 3, r.center().y()), false), 0) << "text drawn at the left";
    EXPECT_LT(title->selectTest(QPointF(r.right() - 3, r.center().y()), false), 0);
    EXPECT_LT(title->selectTest(QPointF(r.left() + 3, r.center().y()), true), 0) << "type 0 is not selectable";
    title->setTitleType(1);
    // Setting type 1 also replaces the alignment: the AlignVCenter given above is gone.
    EXPECT_EQ(title->alignmentFlag(), int(Qt::AlignLeft));
    EXPECT_GT(title->selectTest(QPointF(r.right() - 3, r.center().y()), false), 0) << "type 1: the whole row";
}

TEST(PlotTitleTest, ButtonsAtTheRightEndAndOneClickPerPress)
{
    CCustomPlot plot;
    plot.resize(400, 300);
    auto* title = new CCPPlotTitle(&plot, QStringLiteral("Time= Price= Volume="));
    title->setTitleType(1);
    EXPECT_EQ(title->alignmentFlag(), int(Qt::AlignLeft));
    plot.plotLayout()->insertRow(0);
    plot.plotLayout()->addElement(0, 0, title);
    QList<CCPButton*> buttons;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    for (int i = 0; i < 3; ++i) {
        auto* b = new CCPButton(&plot);
        b->setKey(QString::number(i));
        b->setStatusPixmaps({{0, pixmap}, {2, pixmap}});
        b->setPixmap(pixmap);
        title->addButton(b);
        buttons << b;
    }
    // Fixes the geometry by hand so that the positions can be computed. The rect ends at x = 399,
    // which puts the buttons at 377, 352 and 327: 25 px apart, with the last one added at the far
    // right.
    title->setOuterRect(QRect(0, 0, 400, 20));
    title->setMargins(QMargins(0, 0, 0, 0));
    title->placeButtons();
    const int right = title->rect().right();
    EXPECT_EQ(buttons[2]->outerRect().left(), right - 22);
    EXPECT_EQ(buttons[1]->outerRect().left(), right - 47);
    EXPECT_EQ(buttons[0]->outerRect().left(), right - 72);

    plot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    plot.replot();
    QSignalSpy clicks(buttons[2], &CCPButton::buttonClicked);
    // Read after the replot, which lays the title out anew and can move the buttons away from the
    // places checked above.
    const QPoint at = buttons[2]->outerRect().center();
    QTest::mousePress(&plot, Qt::LeftButton, {}, at);
    EXPECT_EQ(buttons[2]->status(), 2);
    // The release lands far from the button, yet the press must count as one click and the status
    // must return from 2 to 0; otherwise the button would stay drawn as pressed.
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, QPoint(5, 200)); // released elsewhere
    ASSERT_EQ(clicks.size(), 1);
    // The signal's first argument is the key given with setKey, here "2" for the third button.
    EXPECT_EQ(clicks.first().first().toString(), QStringLiteral("2"));
    EXPECT_EQ(buttons[2]->status(), 0);
}

} // namespace
