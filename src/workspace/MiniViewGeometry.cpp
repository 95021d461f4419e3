/*
 * Works out where a view's frame lands during a title drag, during an edge resize and when a
 * stored geometry is applied. The functions are pure: they share no state and take each rectangle
 * and size limit as an argument. A resize takes its edge flags as edgesAt() builds them, and
 * cursorForEdges() turns the same flags into a cursor shape. Drag and resize both measure the
 * container through usableArea(), so they stop at the same borders, while stored geometry is held
 * to the container's plain size.
 */
#include "MiniViewGeometry.h"

#include <Qt>
#include <algorithm>
#include <cstdlib>

namespace miniview {

// Qt's largest widget extent; stored corners beyond it are hostile.
constexpr qint64 kMaxCoordinate = 16777215;

// A container at (0, 0) of 1000 x 800 has right 999 and bottom 799, so the result runs from x 5 to
// 995 and from y 1 to 807. The bottom lies below the container's own.
QRect usableArea(const QRect& c)
{
    return QRect(QPoint(c.left() + 5, c.top() + 1), QPoint(c.right() - 4, c.bottom() + 8));
}

// Only the distance to each edge line counts, on either side of it. A point level with the top
// edge but far to the right of the frame still gives EdgeTop, so the caller must know that the
// pointer is at the frame. At most one flag per axis is set, which gives a side or a corner.
int edgesAt(const QRect& f, const QPoint& p, bool hEnabled, bool vEnabled)
{
    int edges = 0;
    if (vEnabled) {
        if (std::abs(p.y() - f.top()) <= kEdgeMargin)
            edges |= EdgeTop;
        else if (std::abs(p.y() - f.bottom()) <= kEdgeMargin)
            edges |= EdgeBottom;
    }
    if (hEnabled) {
        if (std::abs(p.x() - f.left()) <= kEdgeMargin)
            edges |= EdgeLeft;
        else if (std::abs(p.x() - f.right()) <= kEdgeMargin)
            edges |= EdgeRight;
    }
    return edges;
}

int cursorForEdges(int edges)
{
    const bool top = edges & EdgeTop, bottom = edges & EdgeBottom;
    const bool left = edges & EdgeLeft, right = edges & EdgeRight;
    // Corners come first because a corner also carries the flag of a single side and would
    // otherwise get a straight cursor.
    if ((top && left) || (bottom && right))
        return Qt::SizeFDiagCursor;
    if ((top && right) || (bottom && left))
        return Qt::SizeBDiagCursor;
    if (top || bottom)
        return Qt::SizeVerCursor;
    if (left || right)
        return Qt::SizeHorCursor;
    return Qt::ArrowCursor;
}

QPoint snapDragDelta(const QPoint& delta, const QRect& press, const QRect& container, const QRect* others,
                     int otherCount)
{
    const int S = kSnapDistance;
    int dx = delta.x(), dy = delta.y();
    bool hSnapped = false, vSnapped = false;
    if (!container.isNull()) {
        // Both rules of an axis look at the unadjusted frame, so both may apply.
        const QRect u = usableArea(container);
        const QPoint a = press.topLeft() + delta;
        const QPoint b = press.bottomRight() + delta;
        // The distance is signed, so a frame past the top is pulled back from however far: with
        // the usable top at 1 and a.y() at -40, -41 is below 12 and dy grows by 41. The bottom and
        // right tests take the absolute value, so a frame 12 px or more beyond those borders is
        // left there.
        if (a.y() - u.top() < S) {
            dy += u.top() - a.y();
            vSnapped = true;
        }
        if (std::abs(b.y() - u.bottom()) < S) {
            dy += u.bottom() - b.y();
            vSnapped = true;
        }
        if (a.x() - u.left() < S) {
            dx += u.left() - a.x();
            hSnapped = true;
        }
        if (std::abs(b.x() - u.right()) < S) {
            dx += u.right() - b.x();
            hSnapped = true;
        }
    }
    // The candidate frame after the container rules, not updated by the
    // view snaps below.
    const int L = press.left() + dx, T = press.top() + dy;
    const int R = press.right() + dx, Bo = press.bottom() + dy;
    // An axis already snapped to the container is not moved again by a view. L, T, R and Bo stay
    // fixed through the loop, so a snap on one axis cannot change the overlap test of the other.
    for (int i = 0; i < otherCount && !(hSnapped && vSnapped); ++i) {
        const int vL = others[i].left(), vT = others[i].top();
        const int vR = others[i].right(), vB = others[i].bottom();
        if (!hSnapped && T < vB && Bo > vT) {
            // With L at 310 and the other view's right edge at 299 the gap is 11, so dx drops by
            // 11 and both frames share column 299. The left side is tried first, and the right
            // side only if that fails.
            if (std::abs(L - vR) <= S) {
                dx += vR - L;
                hSnapped = true;
            } else if (std::abs(R - vL) <= S) {
                dx += vL - R;
                hSnapped = true;
            }
        }
        if (!vSnapped && L < vR && R > vL) {
            if (std::abs(T - vB) <= S) {
                dy += vB - T;
                vSnapped = true;
            } else if (std::abs(Bo - vT) <= S) {
                dy += vT - Bo;
                vSnapped = true;
            }
        }
    }
    return QPoint(dx, dy);
}

namespace {

// One axis of an edge resize. lo/hi are the frame's edges on it, crossLo/
// crossHi on the other axis (already resized), pos the pointer on it,
// limitLo/limitHi the usable area's borders. Only the dragged edge moves:
// a frame at its minimum (maximum) extent can only grow (shrink), an edge
// near the border takes it, otherwise it snaps to the near side of the
// first view that overlaps on the other axis; then the extent bounds hold
// with the opposite edge in place.
void resizeAxis(int& lo, int& hi, bool dragLow, int pos, int crossLo, int crossHi, int limitLo, int limitHi,
                int minExtent, int maxExtent, bool vertical, const QVector<QRect>& others)
{
    const int S = kSnapDistance;
    const int extent = hi - lo + 1;
    int edge = dragLow ? lo : hi;
    // At a size limit the edge follows the pointer in one direction only, with no snapping. For a
    // frame from 100 to 299 with a minimum of 200, dragging the low edge to 120 leaves it at 100,
    // and dragging it to 95 gives 95.
    if (extent == minExtent) {
        edge = dragLow ? std::min(edge, pos) : std::max(edge, pos);
    } else if (extent == maxExtent) {
        edge = dragLow ? std::max(edge, pos) : std::min(edge, pos);
    } else if ((dragLow ? pos - limitLo : limitHi - pos) < S) {
        // The tested distance is signed, so a pointer beyond the border also puts the edge on it.
        edge = dragLow ? limitLo : limitHi;
    } else {
        edge = pos;
        for (const QRect& v : others) {
            const int vCrossLo = vertical ? v.left() : v.top(), vCrossHi = vertical ? v.right() : v.bottom();
            // Frames that share just one pixel line on the other axis count as overlapping here,
            // while the drag's test leaves them out.
            if (crossLo > vCrossHi || crossHi < vCrossLo)
                continue;
            const int vLo = vertical ? v.top() : v.left(), vHi = vertical ? v.bottom() : v.right();
            if (std::abs(pos - vLo) < S) {
                edge = vLo;
                break;
            }
            if (std::abs(pos - vHi) < S) {
                edge = vHi;
                break;
            }
        }
    }
    // Runs last, so a snap can never break the size limits: with lo at 100 and a minimum of 50, hi
    // stays at 149 or more. std::clamp needs minExtent to be no larger than maxExtent.
    if (dragLow)
        lo = std::clamp(edge, hi - maxExtent + 1, hi - minExtent + 1);
    else
        hi = std::clamp(edge, lo + minExtent - 1, lo + maxExtent - 1);
}

} // namespace

QRect resizeFrame(const QRect& frame, int edges, const QPoint& p, const QRect& container, const QSize& minSize,
                  const QSize& maxSize, const QVector<QRect>& others)
{
    const QRect u = usableArea(container);
    int top = frame.top(), bottom = frame.bottom(), left = frame.left(), right = frame.right();
    // The vertical axis goes first, and the horizontal pass then tests overlap against the new top
    // and bottom. In a corner drag the side edge can therefore snap to a view that the frame has
    // only just reached.
    if (edges & (EdgeTop | EdgeBottom))
        resizeAxis(top, bottom, edges & EdgeTop, p.y(), left, right, u.top(), u.bottom(), minSize.height(),
                   maxSize.height(), true, others);
    if (edges & (EdgeLeft | EdgeRight))
        resizeAxis(left, right, edges & EdgeLeft, p.x(), top, bottom, u.left(), u.right(), minSize.width(),
                   maxSize.width(), false, others);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect clampStoredGeometry(qint64 top, qint64 bottom, qint64 left, qint64 right, const QSize& minSize,
                          const QSize& maxSize, const QSize& container)
{
    auto clampExtent = [](qint64 extent, int lo, int hi, int room) {
        // The minimum wins over both the maximum and the room. With limits 200 to 1000 and a room
        // of 800, a stored 5000 becomes 1000 and then 800; with a room of 150 it would stay at
        // 200. A default QSize has extents of -1, which skips the room limit.
        qint64 v = std::clamp<qint64>(extent, lo, std::max(lo, hi));
        if (room > 0)
            v = std::min<qint64>(v, std::max(lo, room));
        return int(v);
    };
    const int w = clampExtent(right - left + 1, minSize.width(), maxSize.width(), container.width());
    const int h = clampExtent(bottom - top + 1, minSize.height(), maxSize.height(), container.height());
    auto clampCorner = [](qint64 pos, int extent, int room) {
        // Needs the extent already clamped: an 800 wide view in a room of 1000 may start at 200 at
        // most, and a view as large as the room or larger starts at 0.
        qint64 hi = room > 0 ? std::max<qint64>(0, qint64(room) - extent) : kMaxCoordinate;
        return int(std::clamp<qint64>(pos, 0, hi));
    };
    return QRect(clampCorner(left, w, container.width()), clampCorner(top, h, container.height()), w, h);
}

} // namespace miniview
