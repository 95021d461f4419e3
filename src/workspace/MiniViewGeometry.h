#pragma once
// The geometry rules of a mini view's own drag and edge resize, kept free of
// widgets so the view, its tests and the benchmark run the same code. All
// rectangles are QRect frames (right = left + width - 1) in the coordinates
// of the view's parent; the container is the tab page that bounds the view.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

namespace miniview {

// Container snapping is strict (< 12), snapping to other views is not (<= 12).
constexpr int kSnapDistance = 12;
// Width of the edge zone that starts a resize.
constexpr int kEdgeMargin = 3;

// Edge flags of a resize.
enum Edge : int { EdgeTop = 1, EdgeBottom = 2, EdgeLeft = 4, EdgeRight = 8 };

// The usable area of a container frame: left 5 px in, top 1 px in, right
// 4 px in and the bottom 8 px out (the page's bottom margin is usable).
QRect usableArea(const QRect& containerFrame);

// The edges within kEdgeMargin of p, only along the enabled directions;
// top wins over bottom and left over right.
int edgesAt(const QRect& frame, const QPoint& p, bool hEnabled, bool vEnabled);

// The cursor shape for a set of edge flags (Qt::CursorShape as int).
int cursorForEdges(int edges);

// The offset a title-bar drag applies: `delta` is the cursor's travel since
// the press, `pressFrame` the frame at the press. First the container's
// usable edges pull the frame in when it comes closer than kSnapDistance
// (or goes past the top or left), then the first other views (in order)
// whose sides come within kSnapDistance snap each axis not yet snapped, so
// the two frames share the edge pixel line. A null container skips the
// container rules. Stops visiting views once both axes are snapped.
QPoint snapDragDelta(const QPoint& delta, const QRect& pressFrame, const QRect& containerFrame,
                     const QRect* others, int otherCount);
inline QPoint snapDragDelta(const QPoint& delta, const QRect& pressFrame, const QRect& containerFrame,
                            const QVector<QRect>& others)
{
    return snapDragDelta(delta, pressFrame, containerFrame, others.constData(), int(others.size()));
}

// The frame of an edge resize with pointer p (parent coordinates): a view
// at its minimum (maximum) extent can only grow (shrink) along that axis,
// an edge near the usable area's border takes it, otherwise it snaps to
// the first overlapping view's near side. The edge opposite the dragged
// one stays put; the result keeps minSize and maxSize.
QRect resizeFrame(const QRect& frame, int edges, const QPoint& p, const QRect& containerFrame,
                  const QSize& minSize, const QSize& maxSize, const QVector<QRect>& others);

// A stored view geometry [top, bottom, left, right] made safe to apply: the
// corner is kept at or beyond (0, 0), the size within [minSize, maxSize]
// (and within the container's size when one is given), all in 64-bit
// arithmetic so hostile numbers cannot overflow.
QRect clampStoredGeometry(qint64 top, qint64 bottom, qint64 left, qint64 right, const QSize& minSize,
                          const QSize& maxSize, const QSize& container = QSize());

} // namespace miniview
