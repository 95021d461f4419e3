// Stored templates are untrusted: the reader skips malformed tabs, unknown
// kinds and views beyond the per-tab limit (each logged), geometry is fitted
// into the page or onto a screen, the group accounts come from the first
// view of each group, the backup is restored in numeric key order; the fuzz
// corpus replays through the byte entry point.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QWidget>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "MiniViewGeometry.h"
#include "WorkspaceTemplates.h"
#include "WorkspaceUsers.h"

namespace wt = workspacetemplate;

namespace {

QJsonValue json(const char* text)
{
    const QByteArray wrapped = QByteArray("[") + text + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

bool known(int type)
{
    return type == 1 || type == 4 || type == 14;
}

QString views(int count, int type = 14)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral(R"({"ViewType":%1,"geometry":[0,99,0,199]})").arg(type);
    return list.join(',');
}

TEST(WorkspaceTemplatesTest, ReadingUntrustedTemplates)
{
    struct Case
    {
        const char* name;
        QString text;
        wt::Status status;
        int kept;
        int unknown;
        int overLimit;
        int badViews = 0;
        bool floating = false;
    };
    const QList<Case> cases = {
        {"two views", R"({"templateName":"T","templateView":[{"ViewType":14},{"ViewType":4,"groupId":2}]})",
         wt::Status::Ok, 2, 0, 0},
        {"no view list", R"({"templateName":"T"})", wt::Status::NoViews, 0, 0, 0},
        {"empty view list", R"({"templateView":[]})", wt::Status::Ok, 0, 0, 0},
        {"not an object", R"("templateView")", wt::Status::Malformed, 0, 0, 0},
        {"an array", R"([{"ViewType":14}])", wt::Status::Malformed, 0, 0, 0},
        {"view list an object", R"({"templateView":{"0":{"ViewType":14}}})", wt::Status::Malformed, 0, 0, 0},
        {"a view that is a number", R"({"templateView":[{"ViewType":14},7]})", wt::Status::Ok, 1, 0, 0, 1},
        {"geometry of three", R"({"templateView":[{"ViewType":14,"geometry":[1,2,3]},{"ViewType":4}]})",
         wt::Status::Ok, 1, 0, 0, 1},
        {"geometry of text", R"({"templateView":[{"ViewType":14,"geometry":["1",2,3,4]}]})", wt::Status::Ok, 0, 0,
         0, 1},
        // A window geometry that cannot be read leaves a tab with its views.
        {"window geometry of three", R"({"templateView":[{"ViewType":14}],"geometry":[1,2,3]})", wt::Status::Ok, 1,
         0, 0},
        {"window geometry", R"({"templateView":[{"ViewType":14}],"geometry":[1,200,3,400]})", wt::Status::Ok, 1, 0,
         0, 0, true},
        {"name a number", R"({"templateName":5,"templateView":[]})", wt::Status::Malformed, 0, 0, 0},
        {"window geometry null", R"({"templateView":[],"geometry":null})", wt::Status::Ok, 0, 0, 0},
        {"unknown, missing and text kinds",
         R"({"templateView":[{"ViewType":99},{"geometry":[0,1,0,1]},{"ViewType":"14"},{"ViewType":1}]})",
         wt::Status::Ok, 1, 3, 0},
        {"64 views", "{\"templateView\":[" + views(64) + "]}", wt::Status::Ok, 64, 0, 0},
        {"65 views", "{\"templateView\":[" + views(65) + "]}", wt::Status::Ok, 64, 0, 1},
        {"unknown kinds do not use the limit",
         "{\"templateView\":[" + views(10, 99) + "," + views(64) + "," + views(3, 4) + "]}", wt::Status::Ok, 64, 10,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wt::Layout layout = wt::readTemplate(json(c.text.toUtf8().constData()), known, "t");
        EXPECT_EQ(layout.status, c.status);
        EXPECT_EQ(layout.views.size(), c.kept);
        EXPECT_EQ(layout.unknownSkipped, c.unknown);
        EXPECT_EQ(layout.overLimitSkipped, c.overLimit);
        EXPECT_EQ(layout.malformedSkipped, c.badViews);
        EXPECT_EQ(layout.hasGeometry, c.floating);
    }
}

TEST(WorkspaceTemplatesTest, EverySkipIsLogged)
{
    LogCapture log;
    wt::readTemplate(json(R"({"templateView":[{"ViewType":99}]})"), known, "Mine");
    wt::readTemplate(json(R"({"templateView":[7]})"), known, "Broken");
    wt::readTemplate(json(R"({"templateView":{}})"), known, "Shapeless");
    wt::readTemplate(json(("{\"templateView\":[" + views(70) + "]}").toUtf8().constData()), known, "Big");
    EXPECT_EQ(log.count("[CCustomTabWidget] template(Mine) view 0 has unknown ViewType 99, skipped", "ui"), 1);
    EXPECT_EQ(log.count("[CCustomTabWidget] template(Broken) view 0 is malformed, skipped", "ui"), 1);
    EXPECT_EQ(log.count("[CCustomTabWidget] template(Shapeless) is malformed (view list), skipped", "ui"), 1);
    EXPECT_EQ(log.count("[CCustomTabWidget] template(Big) holds more than 64 views, 6 skipped", "ui"), 1);
}

TEST(WorkspaceTemplatesTest, TheSizeVariantOfABuiltInTemplateIsReadByItsKey)
{
    const QJsonValue builtIn = json(R"({"templateName":"Futures","templateView":[{"ViewType":14}],
        "templateViewLarge":[{"ViewType":4},{"ViewType":1}]})");
    EXPECT_EQ(wt::readTemplate(builtIn, known, "b", "templateViewLarge").views.size(), 2);
    EXPECT_EQ(wt::readTemplate(builtIn, known, "b", "templateViewMax").status, wt::Status::NoViews);
}

// The seeded hostile template: 100 clock views with negative, huge,
// inverted and non-integer edges. 64 are kept and every one lands inside
// the page with at least its minimum size.
TEST(WorkspaceTemplatesTest, HostileGeometryIsFittedIntoThePage)
{
    const wt::Layout layout = wt::readTemplate(sandbox::hostileTemplate(), known, "Hostile");
    ASSERT_EQ(layout.status, wt::Status::Ok);
    ASSERT_EQ(layout.views.size(), wt::kMaxViewsPerTab);
    EXPECT_EQ(layout.overLimitSkipped, sandbox::kHostileViewCount - wt::kMaxViewsPerTab);
    const QSize page(1000, 600);
    const QSize minSize(150, 60);
    const QSize maxSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    for (const QJsonObject& view : layout.views) {
        wt::Edges e;
        ASSERT_TRUE(wt::readEdges(view.value("geometry"), e));
        // What the view applies itself (no page yet), then the page's fit.
        const QRect applied = miniview::clampStoredGeometry(e.top, e.bottom, e.left, e.right, minSize, maxSize);
        const QRect fitted = wt::fitIntoContainer(applied, minSize, maxSize, page);
        EXPECT_TRUE(QRect(QPoint(0, 0), page).contains(fitted)) << fitted.x() << "," << fitted.y() << " "
                                                                << fitted.width() << "x" << fitted.height();
        EXPECT_GE(fitted.width(), minSize.width());
        EXPECT_GE(fitted.height(), minSize.height());
    }
}

TEST(WorkspaceTemplatesTest, FittingIntoThePage)
{
    const QSize minSize(100, 50);
    const QSize maxSize(400, 300);
    struct Case
    {
        const char* name;
        QRect frame;
        QSize page;
        QRect expected;
    } cases[] = {
        {"inside stays", QRect(10, 20, 200, 100), QSize(800, 600), QRect(10, 20, 200, 100)},
        {"off the top left", QRect(-50, -70, 200, 100), QSize(800, 600), QRect(0, 0, 200, 100)},
        {"past the bottom right", QRect(700, 580, 200, 100), QSize(800, 600), QRect(600, 500, 200, 100)},
        {"too small", QRect(10, 10, 5, 5), QSize(800, 600), QRect(10, 10, 100, 50)},
        {"too big", QRect(0, 0, 5000, 5000), QSize(800, 600), QRect(0, 0, 400, 300)},
        {"bigger than a small page", QRect(0, 0, 400, 300), QSize(250, 120), QRect(0, 0, 250, 120)},
        {"page smaller than the minimum", QRect(30, 30, 200, 100), QSize(60, 40), QRect(0, 0, 100, 50)},
        {"no page yet", QRect(3000, -5, 200, 100), QSize(), QRect(3000, 0, 200, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wt::fitIntoContainer(c.frame, minSize, maxSize, c.page), c.expected);
    }
}

// Built-in templates laid out on the page: the grid fills the page whatever
// its size, a view wider than its slot (the quote view's fixed width) pushes
// its neighbour's column instead of lying under it. Views whose minimums do
// not fit take their minimums from the page's corner on and run past its
// end (the page scrolls), as a single view bigger than the page does; no
// view lies over another. Slots that overlap in the template itself keep
// every title bar free.
TEST(WorkspaceTemplatesTest, TemplatesAreLaidOutOnThePageWithEveryTitleBarFree)
{
    constexpr int kTitle = 28;
    const QSize any(100, 100), big(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize quoteMin(695, 350), quoteMax(695, 800);  // a fixed-width quote view
    const QSize ordersMin(750, 200);
    // A 2 x 2 grid of 620 x 360 slots, as the built-in file draws it.
    const auto grid = [](const QList<QPair<QSize, QSize>>& bounds) {
        QList<wt::Slot> made;
        for (int i = 0; i < bounds.size(); ++i)
            made.append({QRect((i % 2) * 620, (i / 2) * 360, 620, 360), bounds[i].first, bounds[i].second});
        return made;
    };
    const QList<wt::Slot> plain = grid({{any, big}, {any, big}, {any, big}, {any, big}});
    const QList<wt::Slot> futures = grid({{quoteMin, quoteMax}, {QSize(200, 150), big}, {ordersMin, big}, {QSize(200, 150), big}});
    const QList<wt::Slot> quotes = grid({{quoteMin, quoteMax}, {quoteMin, quoteMax}, {quoteMin, quoteMax}, {quoteMin, quoteMax}});
    const QList<wt::Slot> offset{{QRect(40, 30, 300, 200), any, big}, {QRect(340, 30, 300, 200), any, big}};
    const QList<wt::Slot> overlapping{{QRect(0, 0, 400, 300), any, big}, {QRect(100, 10, 400, 300), any, big}};
    const QSize large(1544, 892), small(968, 630);  // the workspace at 1600 x 1000 and 1024 x 700
    struct Case
    {
        const char* name;
        const QList<wt::Slot>* layout;
        QSize page;
        QList<QRect> expected;  // empty: only the rules below
    } cases[] = {
        {"a built-in grid fills a wide page", &plain, large,
         {QRect(0, 0, 772, 446), QRect(772, 0, 772, 446), QRect(0, 446, 772, 446), QRect(772, 446, 772, 446)}},
        {"a fixed-width quote leaves a gap, not an overlap", &futures, large,
         {QRect(0, 0, 695, 446), QRect(772, 0, 772, 446), QRect(0, 446, 772, 446), QRect(772, 446, 772, 446)}},
        {"on a small page the columns follow the minimum widths", &futures, small,
         {QRect(0, 0, 695, 350), QRect(750, 0, 218, 350), QRect(0, 350, 750, 280), QRect(750, 350, 218, 280)}},
        {"quotes too wide and tall for the page keep their minimums and run past it", &quotes, small,
         {QRect(0, 0, 695, 350), QRect(695, 0, 695, 350), QRect(0, 350, 695, 350), QRect(695, 350, 695, 350)}},
        {"quotes side by side on a large page", &quotes, large, {}},
        {"a layout away from the corner takes the whole page", &offset, QSize(1000, 600),
         {QRect(0, 0, 500, 600), QRect(500, 0, 500, 600)}},
        {"overlapping slots", &overlapping, QSize(1000, 600), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QRect> frames = wt::arrange(*c.layout, c.page, kTitle);
        ASSERT_EQ(frames.size(), c.layout->size());
        if (!c.expected.isEmpty())
            EXPECT_EQ(frames, c.expected);
        EXPECT_TRUE(wt::titlesFree(frames, kTitle));
        // On the page where the minimums fit it.
        if (c.layout != &quotes || c.page == large)
            EXPECT_TRUE(wt::titlesReachable(frames, c.page, kTitle));
        for (int i = 0; i < frames.size(); ++i) {
            EXPECT_GE(frames[i].left(), 0) << i;
            EXPECT_GE(frames[i].top(), 0) << i;
            EXPECT_GE(frames[i].width(), c.layout->at(i).minSize.width()) << i;
            EXPECT_LE(frames[i].width(), c.layout->at(i).maxSize.width()) << i;
            EXPECT_GE(frames[i].height(), c.layout->at(i).minSize.height()) << i;
            if (c.layout != &overlapping)
                for (int j = 0; j < i; ++j)
                    EXPECT_FALSE(frames[i].intersects(frames[j])) << i << " over " << j;
        }
    }

    // Each view fitted into the page on its own, as before: the quote view
    // wider than its slot lies under the chart beside it, whose frame
    // covers the quote's lock and close buttons.
    QList<QRect> oneByOne;
    for (const wt::Slot& s : futures)
        oneByOne.append(wt::fitIntoContainer(QRect(s.frame.topLeft(), s.frame.size().expandedTo(s.minSize).boundedTo(s.maxSize)),
                                             s.minSize, s.maxSize, small));
    EXPECT_FALSE(wt::titlesReachable(oneByOne, small, kTitle));
}

// A saved tab (drawn from the page's origin on a page of a stored size):
// three views stacked at the page's centre as the palette opens them, and
// one the user dragged half past the page's right edge. On a page at least
// as large as the one it was saved on it is only scaled, overlaps and all
// (the same-size restart used to move each view under the title bars it
// covered, 2 x 28 px down for the third); on a page smaller along either
// axis every title bar is freed and the views lie on it.
TEST(WorkspaceTemplatesTest, ASavedTabComesBackAsDrawnUnlessThePageIsSmaller)
{
    constexpr int kTitle = 28;
    const QSize any(100, 100), big(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize saved(1543, 891);
    const QList<wt::Slot> stacked{{QRect(471, 295, 600, 300), any, big},
                                  {QRect(521, 320, 500, 250), any, big},
                                  {QRect(471, 295, 600, 300), any, big}};
    const QList<wt::Slot> pastTheEdge{{QRect(0, 0, 700, 891), any, big}, {QRect(1200, 100, 500, 400), any, big}};
    const auto framesOf = [](const QList<wt::Slot>& layout) {
        QList<QRect> frames;
        for (const wt::Slot& s : layout)
            frames << s.frame;
        return frames;
    };
    const struct
    {
        const char* name;
        const QList<wt::Slot>* layout;
        QSize page;
        QList<QRect> expected;  // empty: fitted (title bars free, on the page)
    } cases[] = {
        {"stacked, the same page", &stacked, saved, framesOf(stacked)},
        {"stacked, a page twice as large", &stacked, saved * 2,
         {QRect(942, 590, 1200, 600), QRect(1042, 640, 1000, 500), QRect(942, 590, 1200, 600)}},
        {"past the edge, the same page", &pastTheEdge, saved, framesOf(pastTheEdge)},
        {"stacked, a smaller page", &stacked, QSize(968, 630), {}},
        {"stacked, wider but less tall", &stacked, QSize(1800, 700), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QRect> frames = wt::arrange(*c.layout, c.page, kTitle, wt::Drawn::FromOrigin, saved);
        EXPECT_EQ(wt::opensAsSaved(wt::Drawn::FromOrigin, c.page, saved), !c.expected.isEmpty());
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(frames, c.expected);
            continue;
        }
        EXPECT_TRUE(wt::titlesReachable(frames, c.page, kTitle));
    }
    // A built-in layout, or a save that stored no page size, is fitted.
    EXPECT_FALSE(wt::opensAsSaved(wt::Drawn::BoundingBox, saved, saved));
    EXPECT_FALSE(wt::opensAsSaved(wt::Drawn::FromOrigin, saved, QSize()));
    EXPECT_TRUE(wt::titlesFree(wt::arrange(stacked, saved, kTitle, wt::Drawn::FromOrigin), kTitle));
}

TEST(WorkspaceTemplatesTest, FloatingWindowsLandOnAnAvailableScreen)
{
    const QList<QRect> screens{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 984)};
    const QSize minSize(400, 300);
    struct Case
    {
        const char* name;
        wt::Edges edges;  // top, bottom, left, right
        QList<QRect> screens;
        QRect expected;
    } cases[] = {
        {"as stored", {100, 500, 200, 800}, screens, QRect(QPoint(200, 100), QPoint(800, 500))},
        {"mostly on the second screen", {100, 500, 1800, 2400}, screens, QRect(1920, 100, 601, 401)},
        {"far off every screen", {-100000, 99999999, -100000, 99999999}, screens, QRect(0, 0, 1920, 1040)},
        {"off to the left", {10, 410, -5000, -4000}, screens, QRect(0, 10, 1001, 401)},
        {"inverted", {500, 100, 800, 200}, screens, QRect(800, 500, 400, 300)},
        {"below the minimum", {0, 10, 0, 10}, screens, QRect(0, 0, 400, 300)},
        {"a screen with an offset", {0, 100, 0, 100}, {QRect(-1280, 200, 1280, 1024)}, QRect(-400, 200, 400, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wt::fitToScreens(c.edges, minSize, c.screens), c.expected);
    }
}

TEST(WorkspaceTemplatesTest, GroupAccountsComeFromTheFirstViewOfEachGroup)
{
    const QList<QJsonObject> list = {
        QJsonObject{{"ViewType", 4}, {"groupId", 1}, {"account", "A"}},
        QJsonObject{{"ViewType", 14}, {"groupId", 2}},
        QJsonObject{{"ViewType", 4}, {"groupId", 1}, {"account", "B"}},
        QJsonObject{{"ViewType", 4}, {"groupId", 2}, {"account", "C"}},
        QJsonObject{{"ViewType", 4}, {"account", "D"}},
    };
    const QMap<uint, QString> expected{{0, "D"}, {1, "A"}, {2, "C"}};
    EXPECT_EQ(wt::groupAccounts(list), expected);
}

TEST(WorkspaceTemplatesTest, BackupKeysRestoreInNumericOrder)
{
    const QJsonObject backup{{"10", 1}, {"2", 1}, {"0", 1}, {"x", 1}, {"1", 1}, {"01", 1}, {"-1", 1}};
    EXPECT_EQ(wt::restoreOrder(backup), QStringList({"0", "1", "2", "10", "-1", "01", "x"}));
}

TEST(WorkspaceTemplatesTest, StampsAndTemplateObjects)
{
    const QDateTime at(QDate(2024, 2, 3), QTime(4, 5, 6, 7));
    EXPECT_EQ(wt::stamp(at), "2024-02-03 04:05:06");
    EXPECT_EQ(wt::stamp(at, true), "2024-02-03 04:05:06:007");
    const QJsonArray v{QJsonObject{{"ViewType", 14}}};
    EXPECT_EQ(wt::makeTemplate("N", "R", v, "d"),
              (QJsonObject{{"templateName", "N"}, {"templateRemark", "R"}, {"templateView", v}, {"datetime", "d"}}));
    EXPECT_EQ(wt::makeTemplate("N", QString(), v, "d", false, wt::edgesOf(QRect(QPoint(200, 100), QPoint(800, 500)))),
              (QJsonObject{{"templateName", "N"},
                           {"templateView", v},
                           {"datetime", "d"},
                           {"geometry", QJsonArray{100, 500, 200, 800}}}));
}

TEST(WorkspaceTemplatesTest, FuzzSeedsReplay)
{
    const QDir dir(QStringLiteral(TERMINAL_SOURCE_DIR "/tests/fuzz/corpus/workspace_templates"));
    const QStringList seeds = dir.entryList(QDir::Files);
    ASSERT_GE(seeds.size(), 4);
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile file(dir.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(0, wt::fuzzTemplateBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    }
}

} // namespace
