#include "MiniViewGeometry.h"

#include <Qt>
#include <algorithm>
#include <cstdlib>

namespace miniview {

// Qt's largest widget extent; stored corners beyond it are hostile.
constexpr qint64 kMaxCoordinate = 16777215;

QRect usableArea(const QRect& c)
{
    return QRect(QPoint(c.left() + 5, c.top() + 1), QPoint(c.right() - 4, c.bottom() + 8));
}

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
    for (int i = 0; i < otherCount && !(hSnapped && vSnapped); ++i) {
        const int vL = others[i].left(), vT = others[i].top();
        const int vR = others[i].right(), vB = others[i].bottom();
        if (!hSnapped && T < vB && Bo > vT) {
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

// One dragged edge: `pos` is the pointer's coordinate on the axis, `edge`
// the current edge, `limit` the usable area's border on that side, `low`
// true for the top/left edge. `others` gives (near, far) sides of the
// overlapping views on this axis.
int dragEdge(int edge, int pos, bool atMin, bool atMax, bool low, int limit,
             const QVector<QPair<int, int>>& sides)
{
    const int S = kSnapDistance;
    if (atMin)  // can only grow
        return low ? std::min(edge, pos) : std::max(edge, pos);
    if (atMax)  // can only shrink
        return low ? std::max(edge, pos) : std::min(edge, pos);
    if ((low ? pos - limit : limit - pos) < S)
        return limit;
    for (const auto& s : sides) {
        if (std::abs(pos - s.first) < S)
            return s.first;
        if (std::abs(pos - s.second) < S)
            return s.second;
    }
    return pos;
}

} // namespace

QRect resizeFrame(const QRect& frame, int edges, const QPoint& p, const QRect& container, const QSize& minSize,
                  const QSize& maxSize, const QVector<QRect>& others)
{
    const QRect u = usableArea(container);
    int top = frame.top(), bottom = frame.bottom(), left = frame.left(), right = frame.right();
    QVector<QPair<int, int>> sides;
    sides.reserve(others.size());
    if (edges & (EdgeTop | EdgeBottom)) {
        for (const QRect& v : others)
            if (left <= v.right() && right >= v.left())
                sides.append({v.top(), v.bottom()});
        const bool atMin = minSize.height() == frame.height();
        const bool atMax = maxSize.height() == frame.height();
        if (edges & EdgeTop) {
            top = dragEdge(top, p.y(), atMin, atMax, true, u.top(), sides);
            // The bottom stays: the top stops where the height meets its bounds.
            top = std::clamp(top, bottom - maxSize.height() + 1, bottom - minSize.height() + 1);
        } else {
            bottom = dragEdge(bottom, p.y(), atMin, atMax, false, u.bottom(), sides);
            bottom = std::clamp(bottom, top + minSize.height() - 1, top + maxSize.height() - 1);
        }
    }
    if (edges & (EdgeLeft | EdgeRight)) {
        sides.clear();
        for (const QRect& v : others)
            if (top <= v.bottom() && bottom >= v.top())
                sides.append({v.left(), v.right()});
        const bool atMin = minSize.width() == frame.width();
        const bool atMax = maxSize.width() == frame.width();
        if (edges & EdgeLeft) {
            left = dragEdge(left, p.x(), atMin, atMax, true, u.left(), sides);
            left = std::clamp(left, right - maxSize.width() + 1, right - minSize.width() + 1);
        } else {
            right = dragEdge(right, p.x(), atMin, atMax, false, u.right(), sides);
            right = std::clamp(right, left + minSize.width() - 1, left + maxSize.width() - 1);
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect clampStoredGeometry(qint64 top, qint64 bottom, qint64 left, qint64 right, const QSize& minSize,
                          const QSize& maxSize, const QSize& container)
{
    auto clampExtent = [](qint64 extent, int lo, int hi, int room) {
        qint64 v = std::clamp<qint64>(extent, lo, std::max(lo, hi));
        if (room > 0)
            v = std::min<qint64>(v, std::max(lo, room));
        return int(v);
    };
    const int w = clampExtent(right - left + 1, minSize.width(), maxSize.width(), container.width());
    const int h = clampExtent(bottom - top + 1, minSize.height(), maxSize.height(), container.height());
    auto clampCorner = [](qint64 pos, int extent, int room) {
        qint64 hi = room > 0 ? std::max<qint64>(0, qint64(room) - extent) : kMaxCoordinate;
        return int(std::clamp<qint64>(pos, 0, hi));
    };
    return QRect(clampCorner(left, w, container.width()), clampCorner(top, h, container.height()), w, h);
}

} // namespace miniview
