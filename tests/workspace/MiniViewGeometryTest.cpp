// The drag and resize rules of a mini view as plain geometry: the page's
// usable area, strict container snapping, inclusive view snapping, and the
// clamp of stored geometry.
#include <gtest/gtest.h>

#include "MiniViewGeometry.h"

using namespace miniview;

namespace {

// A page of 1000 x 600 at the origin: usable x 5..995, y 1..607.
const QRect kPage(0, 0, 1000, 600);

// The arguments are left, top, width and height, and QRect's sides are inclusive: frame(300, 200,
// 200, 100) has right 499 and bottom 299. The distances in the cases below count from those last
// pixels.
QRect frame(int left, int top, int w, int h) { return QRect(left, top, w, h); }

} // namespace

TEST(MiniViewGeometry, UsableAreaInsetsAndTheBottomGoesOutwards)
{
    const QRect u = usableArea(kPage);
    EXPECT_EQ(u.left(), 5);
    EXPECT_EQ(u.top(), 1);
    EXPECT_EQ(u.right(), 999 - 4);  // QRect right = left + width - 1
    EXPECT_EQ(u.bottom(), 599 + 8);
}

TEST(MiniViewGeometry, DragSnapsToThePageAndToOtherViews)
{
    // The dragged view is 200 x 100 at (300, 200) when pressed.
    const QRect press = frame(300, 200, 200, 100);
    const QVector<QRect> none;
    // Spans y 150..349, so it faces the dragged view's y 200..299. A travel of 250 down moves that
    // view to y 450..549, past this one, and its side no longer snaps.
    const QVector<QRect> right = {frame(600, 150, 100, 200)};  // left side at 600
    const QVector<QRect> below = {frame(250, 400, 300, 100)};  // top at 400
    struct Case
    {
        const char* name;
        // The mouse's whole way since the press, not a step since the last move.
        QPoint travel;
        QVector<QRect> others;
        QPoint expectedTopLeft;
    };
    // Page snapping reaches 11 px and view snapping 12. A travel of 485 puts the right side at
    // 984, 11 short of 995, so the left becomes 796. A travel of 89 puts it at 588, 12 short of
    // the view at 600, so the left becomes 401. In the last case the left side lands at 10, nearer
    // to the view's right side at 14 than to the page's 5, and still goes to 5.
    const Case cases[] = {
        {"free move", {10, 10}, none, {310, 210}},
        {"past the left edge", {-400, 0}, none, {5, 200}},
        {"left edge at 11 px snaps", {-300 + 5 + 11, 0}, none, {5, 200}},
        {"left edge at 12 px stays", {-300 + 5 + 12, 0}, none, {17, 200}},
        {"past the top edge", {0, -300}, none, {300, 1}},
        {"right edge within 11 px", {1000 - 4 - 499 - 11 - 1 + 1, 0}, none, {796, 200}},
        {"bottom goes 8 px below the page", {0, 607 - 299 - 5}, none, {300, 508}},
        {"side 12 px from a view snaps", {89, 0}, right, {401, 200}},
        {"side 13 px from a view stays", {88, 0}, right, {388, 200}},
        {"no vertical overlap no side snap", {89, 250}, right, {389, 450}},
        {"bottom 12 px above a view's top", {0, 89}, below, {300, 301}},
        {"bottom 13 px above a view's top", {0, 88}, below, {300, 288}},
        {"page snap wins over a view on that axis", {-290, 0}, QVector<QRect>{frame(0, 150, 15, 300)}, {5, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint d = snapDragDelta(c.travel, press, kPage, c.others);
        EXPECT_EQ(press.topLeft() + d, c.expectedTopLeft);
    }
}

TEST(MiniViewGeometry, SnappedSidesShareThePixelLine)
{
    const QRect press = frame(300, 200, 200, 100);
    const QRect other = frame(600, 150, 100, 200);
    // The right side arrives at 594 and is pulled to 600, the other view's first column, so the
    // two frames overlap by one pixel instead of lying side by side.
    const QPoint d = snapDragDelta({95, 0}, press, kPage, QVector<QRect>{other});
    EXPECT_EQ(press.translated(d).right(), other.left());
    const QRect above = frame(250, 50, 300, 100);  // bottom 149
    // The top arrives at 155, 6 px under the upper view's last row, and is pulled up onto that
    // row.
    const QPoint up = snapDragDelta({0, -45}, press, kPage, QVector<QRect>{above});
    EXPECT_EQ(press.translated(up).top(), above.bottom());
}

TEST(MiniViewGeometry, EdgeResizeFollowsBoundsPageAndViews)
{
    // The minimum of 130 is the only size limit these cases meet; the maximum lies far beyond the
    // page.
    const QSize minSize(130, 130), maxSize(16777215, 16777215);
    const QRect f = frame(300, 200, 200, 200);  // right 499, bottom 399
    const QVector<QRect> others = {frame(600, 100, 100, 400)};
    struct Case
    {
        const char* name;
        QRect frame;
        int edges;
        // The mouse position itself, not a travel: a dragged edge goes to this coordinate before
        // snapping and limits apply.
        QPoint p;
        QRect expected;
    };
    // Its bottom is 200 + 130 - 1 = 329, which must stay put while the top edge is dragged.
    const QRect atMinHeight = frame(300, 200, 200, 130);
    // At the minimum, the dragged edge gives way and the opposite one holds: with the bottom at
    // 399 and a height of 130, the top stops at 270 although the mouse is at 390.
    const Case cases[] = {
        {"right edge free", f, EdgeRight, {550, 300}, QRect(QPoint(300, 200), QPoint(550, 399))},
        {"right edge snaps to a view's left", f, EdgeRight, {590, 300}, QRect(QPoint(300, 200), QPoint(600, 399))},
        {"right edge near the page's border", f, EdgeRight, {990, 300}, QRect(QPoint(300, 200), QPoint(995, 399))},
        {"top edge near the page's top", f, EdgeTop, {400, 8}, QRect(QPoint(300, 1), QPoint(499, 399))},
        {"bottom edge into the bottom margin", f, EdgeBottom, {400, 600}, QRect(QPoint(300, 200), QPoint(499, 607))},
        {"top at minimum height dragged down stays", atMinHeight, EdgeTop, {400, 250}, atMinHeight},
        {"top at minimum height dragged up grows", atMinHeight, EdgeTop, {400, 150},
         QRect(QPoint(300, 150), QPoint(499, 329))},
        {"top dragged past the minimum keeps the bottom", f, EdgeTop, {400, 390},
         QRect(QPoint(300, 270), QPoint(499, 399))},
        {"corner moves both edges", f, EdgeLeft | EdgeTop, {250, 150}, QRect(QPoint(250, 150), QPoint(499, 399))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resizeFrame(c.frame, c.edges, c.p, kPage, minSize, maxSize, others), c.expected);
    }
}

TEST(MiniViewGeometry, EdgesAndCursorsFollowTheEnabledDirections)
{
    const QRect f = frame(100, 100, 200, 200);  // right 299, bottom 299
    EXPECT_EQ(edgesAt(f, {101, 298}, false, false), 0);
    EXPECT_EQ(edgesAt(f, {101, 298}, true, true), EdgeLeft | EdgeBottom);
    EXPECT_EQ(cursorForEdges(EdgeLeft | EdgeBottom), int(Qt::SizeBDiagCursor));
    EXPECT_EQ(cursorForEdges(EdgeTop | EdgeLeft), int(Qt::SizeFDiagCursor));
    // The grip is four pixels deep: x 296 is 3 px inside the right side at 299 and still grips,
    // while 295 in the next line does not.
    EXPECT_EQ(edgesAt(f, {296, 200}, true, false), EdgeRight);
    EXPECT_EQ(edgesAt(f, {295, 200}, true, false), 0);
    EXPECT_EQ(cursorForEdges(EdgeBottom), int(Qt::SizeVerCursor));
    EXPECT_EQ(cursorForEdges(0), int(Qt::ArrowCursor));
}

TEST(MiniViewGeometry, StoredGeometryIsClamped)
{
    const QSize minSize(130, 130), maxSize(16777215, 16777215);
    struct Case
    {
        const char* name;
        // The order is top, bottom, left, right, unlike QRect's. The values are 64 bits wide
        // because stored numbers such as 9000000000 do not fit an int.
        qint64 top, bottom, left, right;
        QSize container;
        QRect expected;
    };
    // A negative corner moves to 0 and keeps the size: -4000..100 is 4101 wide. An inverted pair
    // gets the minimum size. In the container, a width of 501 and a height of 401 push the corner
    // back to 1000 - 501 = 499 and 600 - 401 = 199.
    const Case cases[] = {
        {"plain", 10, 300, 20, 400, {}, QRect(QPoint(20, 10), QPoint(400, 300))},
        {"negative corner", -50, 100, -4000, 100, {}, QRect(0, 0, 4101, 151)},
        {"inverted and tiny", 300, 10, 400, 20, {}, QRect(400, 300, 130, 130)},
        {"huge", 0, 9000000000LL, 0, -9000000000LL, {}, QRect(0, 0, 130, 16777215)},
        {"kept inside a container", 500, 900, 900, 1400, QSize(1000, 600), QRect(499, 199, 501, 401)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clampStoredGeometry(c.top, c.bottom, c.left, c.right, minSize, maxSize, c.container), c.expected);
    }
}
