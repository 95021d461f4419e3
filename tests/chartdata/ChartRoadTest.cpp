// The whole road of a chart history request: page and view on the chart
// server, bars from the sandbox k-line services, the served bars in the
// scratch database under the page's resolution text, read back for the
// price range of the shown part and the position tool.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>

#include "ChartTestSupport.h"
#include "LogCapture.h"
#include "SandboxKlineService.h"
#include "SessionInfo.h"
#include "Sqlite3Client.h"
#include "Sqlite3TmpDataClient.h"
#include "TestSupport.h"
#include "TradingViewInterface.h"
#include "market.pb.h"

namespace {

TEST(ChartRoad, HistoryWithTheTokenThenPriceRangeAndPositionInfoOfThatResolution)
{
    LogCapture log;
    QTemporaryDir dir;
    sandbox::SandboxKlineService fast;
    sandbox::SandboxKlineService slow;
    ASSERT_TRUE(fast.start());
    ASSERT_TRUE(slow.start());
    // Today 11:00 local, on a weekday, so the generator has bars since 09:00.
    QDate day = QDate::currentDate();
    while (day.dayOfWeek() > 5)
        day = day.addDays(-1);
    const QDateTime now(day, QTime(11, 0));
    fast.setNow(now);
    slow.setNow(now);
    LoadBalanceInfo info;
    info.klineFastIp = info.klineSlowIp = QStringLiteral("127.0.0.1");
    info.klineFastPort = fast.port();
    info.klineSlowPort = slow.port();
    CSessionInfo::instance()->setServerInfo(info);
    CSqlite3Client kline(dir.path());
    CSqlite3TmpDataClient scratch(dir.path());
    ASSERT_TRUE(kline.initDB());
    ASSERT_TRUE(scratch.initDB());
    {
        ChartServerRig rig;
        ASSERT_TRUE(rig.start([&](TVCommunicate* server) {
            server->provider()->setDatabases(&kline, &scratch);
            server->provider()->setClock([now] { return now; });
        }));
        auto page = rig.page(QStringLiteral("W1"));
        const QVariant item = QVariant::fromValue(makeItem(QStringLiteral("HSIZ6")));
        emit rig.server->initRouteSignal(QStringLiteral("W1"));
        emit rig.server->setSymbolSignal(QStringLiteral("W1"), item);
        ASSERT_EQ(page->waitFor(QStringLiteral("setSymbol")).value("symbolFlag").toInt(), 1);

        const quint32 from = static_cast<quint32>(QDateTime(day, QTime(9, 0)).toSecsSinceEpoch());
        const quint32 to = static_cast<quint32>(QDateTime(day, QTime(10, 55)).toSecsSinceEpoch());
        const HttpAnswer a = rig.get(QStringLiteral("/api/W1/history?symbol=HSIZ6&resolution=5&from=%1&to=%2&%3")
                                         .arg(from)
                                         .arg(to)
                                         .arg(rig.tokenQuery()));
        ASSERT_EQ(a.status, 200);
        const QJsonObject bars = QJsonDocument::fromJson(a.body).object();
        ASSERT_EQ(bars.value("s").toString(), QStringLiteral("ok"));
        const QJsonArray highs = bars.value("h").toArray();
        const QJsonArray times = bars.value("t").toArray();
        ASSERT_GT(highs.size(), 10);
        // The shown range ends inside the answer, so the bar that closes it
        // is one the answer served, whatever else the scratch file holds
        // for the current bar.
        const quint32 shownTo = static_cast<quint32>(QDateTime(day, QTime(10, 30)).toSecsSinceEpoch());
        double maxHigh = 0;
        qint64 maxTime = 0;
        for (int i = 0; i < highs.size(); ++i)
            if (times[i].toInteger() <= shownTo && highs[i].toDouble() > maxHigh) {
                maxHigh = highs[i].toDouble();
                maxTime = times[i].toInteger();
            }

        // The page reports its visible range; the view asks for the range's
        // extremes with the page's resolution text.
        emit rig.server->visibleRangeChangedSignal(QStringLiteral("W1"), from, shownTo, QStringLiteral("5"), item);
        const QJsonObject range = page->waitFor(QStringLiteral("getPriceRance"));
        ASSERT_FALSE(range.isEmpty());
        EXPECT_EQ(range.value("maxPrice").toDouble(), maxHigh);
        EXPECT_EQ(range.value("maxPriceTime").toInteger(), maxTime);
        // Another resolution text finds nothing stored: no answer.
        emit rig.server->visibleRangeChangedSignal(QStringLiteral("W1"), from, shownTo, QStringLiteral("1"), item);

        // The position tool asks the slow service with the last history
        // request's resolution (5).
        emit rig.server->setPositionInfoSignal(QStringLiteral("W1"), QStringLiteral("HSIZ6"), 1234.9, 50);
        const QJsonObject pos = page->waitFor(QStringLiteral("setPotionInfo"));
        ASSERT_FALSE(pos.isEmpty());
        EXPECT_EQ(pos.value("accountSize").toInt(), 1234);
        MarketPROTO::QueryKLineDataRequest q;
        ASSERT_TRUE(q.ParseFromString(slow.requests().back().business));
        EXPECT_EQ(q.resolution(), 5);
        EXPECT_EQ(q.datasize(), 53);
        int ranges = 0;
        for (const QJsonObject& o : page->received)
            ranges += o.value("function") == "getPriceRance";
        EXPECT_EQ(ranges, 1);
        EXPECT_FALSE(log.allText().contains(rig.access.token));
    }
    CSessionInfo::instance()->reset();
}

} // namespace
