// The tick-chart view as the workspace shows it, in minute mode with the
// cross curve over the prices and in second mode with it over the volumes:
// texts whole and the back button drawn, in the three languages, dark and
// white, with a review grab of each (only with TERMINAL_SCREENSHOT_DIR set).
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "MiniTickChartView.h"
#include "TestUi.h"
#include "TickChartView.h"
#include "TickTestRows.h"

namespace {

using Row = Quotation::TradeTickerItem;

Row walkTick(qint64 seq, int secs, double price, int side)
{
    Row r;
    r.seq = seq;
    r.time = tickTimeOf(secs);
    r.price = QString::number(price, 'f', 2);
    r.volume = QString::number(100 + (seq * 37) % 900);
    r.tradeSide = side;
    r.upDown = side;
    return r;
}

// 240 history ticks and 60 live ones, a tick every 3 seconds from 09:50:00.
void feed(TickChartView* chart)
{
    QList<Row> his, rt;
    double price = 388.0;
    quint32 state = 12345;
    for (int i = 0; i < 300; ++i) {
        state = state * 1103515245u + 12345u;
        const int step = int((state >> 16) % 5) - 2;
        price += step * 0.2;
        const Row r = walkTick(1 + i, 35400 + 3 * i, price, step >= 0 ? 2 : 1);
        (i < 240 ? his : rt) << r;
    }
    std::reverse(rt.begin(), rt.end());
    chart->updateHisTickData(his);
    chart->updateRealTradeTick(rt);
}

TEST(TickChartGrabTest, MinuteAndSecondModesWithTheCrossCurve)
{
    TickChartView::setTickSource({[](const QString&, const QString&, int, UiQuotationDataCallBack*) {},
                                  [](const QString&) {}});
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix =
            language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        for (int mode : {1, 2}) {
            CMiniTickChartView view;
            view.resize(720, 420);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            TickChartView* chart = view.chart();
            chart->setViewMod(mode);
            chart->initTimer()->stop();
            chart->bottomAxis()->setRange(0, 122);
            feed(chart);
            chart->replot();
            chart->replot();
            const QRect area = mode == 1 ? chart->mainAxisRect()->rect() : chart->volumeRect()->rect();
            const QPoint at(area.left() + area.width() * 2 / 3, area.center().y());
            QTest::mouseMove(chart, at);
            QApplication::processEvents();
            chart->replot();
            EXPECT_FALSE(chart->plotTitle()->text().isEmpty());
            EXPECT_FALSE(chart->backButton()->pixmap().isNull());
            EXPECT_FALSE(chart->volumeBottomAxis()->tickVectorLabels().isEmpty());
            testui::grabForReview(&view, "tickchart", QStringLiteral("mode%1").arg(mode) + suffix, theme);
            testui::expectTextFits(&view, QStringLiteral("tickchart"));
        }
    });
    TickChartView::setTickSource({});
}

} // namespace
