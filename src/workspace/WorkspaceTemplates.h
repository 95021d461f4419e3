#pragma once
// Reading and writing the workspace's template objects (user templates, the
// tab backup, the built-in templates), kept free of widgets. Every stored
// template is untrusted: it comes from the server, the user's files or the
// installation. A tab whose JSON is malformed is skipped, a view of a kind
// nobody registered is skipped, a tab keeps at most kMaxViewsPerTab views,
// and geometry is fitted into the page or onto a screen; each skip is
// logged. Edge arrays are [top, bottom, left, right] with right = left +
// width - 1.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace workspacetemplate {

constexpr int kMaxViewsPerTab = 64;
// Tabs and floating windows together.
constexpr int kMaxWorkspaces = 6;
// The remark of the tab entries of the backup.
inline constexpr const char* kBackupRemark = "customView_backup";

enum class Status {
    Ok,
    NoViews,    // no "templateView": nothing to load (not an error)
    Malformed,  // not the template shape: the tab is skipped
};

// Four stored edges, each a number bounded to +-1e12 (hostile values may not
// overflow later arithmetic).
struct Edges
{
    qint64 top = 0;
    qint64 bottom = 0;
    qint64 left = 0;
    qint64 right = 0;
};

struct Layout
{
    Status status = Status::Malformed;
    QString name;               // "templateName"
    QList<QJsonObject> views;   // the views to create, in order
    int unknownSkipped = 0;     // views of an unregistered kind
    int malformedSkipped = 0;   // views that are no object or whose geometry is not four numbers
    int overLimitSkipped = 0;   // views beyond kMaxViewsPerTab
    bool hasGeometry = false;   // a floating-window entry
    Edges geometry;
    QSize pageSize;             // "pageSize": the page the views were saved on (invalid: not stored)
};

// True for a ViewType some view library registered.
using KnownType = std::function<bool(int viewType)>;

// Reads one template object. viewsKey picks the view array ("templateView",
// or a size variant of a built-in template). A malformed template (skipped
// whole): not an object, a view array or a name of the wrong shape. A
// window "geometry" of the wrong shape is dropped (the entry is a tab). A
// malformed view (skipped alone): not an object, or a "geometry" that is not
// an array of four numbers. `where` names the template in the log lines.
Layout readTemplate(const QJsonValue& entry, const KnownType& knownType, const QString& where,
                    const QString& viewsKey = QStringLiteral("templateView"));

// Four numbers, or false.
bool readEdges(const QJsonValue& value, Edges& edges);
QJsonArray edgesOf(const QRect& frame);

// Group id -> the first "account" the views of that group carry, in order.
QMap<uint, QString> groupAccounts(const QList<QJsonObject>& views);

// A view's frame moved and sized into the container (the page): corner at
// or beyond (0, 0), size within [minSize, maxSize] and the container. An
// empty container only keeps the corner and the size bounds.
QRect fitIntoContainer(const QRect& frame, const QSize& minSize, const QSize& maxSize, const QSize& container);

// One view of a template being laid out: its stored frame (its slot) and
// the size bounds of the view made for it.
struct Slot
{
    QRect frame;
    QSize minSize;
    QSize maxSize;
};

// What a template's grid was drawn on: a built-in template for no
// particular screen (its views' bounding box is the page), a saved tab on a
// page from the origin to the page size it was saved with (drawnOn; this
// page's when it was not stored, so an old save is only scaled down, where
// its views run past the page).
enum class Drawn { BoundingBox, FromOrigin };

// The frames of a template's views on a page of the given size. The
// template's edges are scaled as one grid whose drawn area (see Drawn)
// takes the whole page: a tab saved on a large page and opened on a small
// one, or the reverse, keeps its views' order and proportions.
// A saved tab opened on a page at least as large as the one it was saved on
// (opensAsSaved) is only scaled up from the origin by the ratio of the two
// pages, its overlaps and any view the user left running past the page's
// end kept as they were; on the same size it comes back frame for frame.
// Every view keeps its size bounds: a grid line moves right (down) as far
// as the views ending at it need and, but for such a tab, back left (up)
// so the last one ends on the page; a view narrower than its slot (a fixed
// width) leaves a gap. Where the views' minimum sizes do not fit on the
// page along an axis, each view takes its minimum there, the grid starts at
// the page's corner and runs past the page's end (the page scrolls to it):
// no view is laid over another. Only slots that overlap in the template
// itself can meet; then, but for such a tab, a view that would lie over the
// title bar of one before it (in the given order) is moved down under that
// bar, so every link badge, lock and close button stays reachable.
QList<QRect> arrange(const QList<Slot>& views, const QSize& page, int titleHeight,
                     Drawn drawn = Drawn::BoundingBox, const QSize& drawnOn = QSize());

// True for a saved tab (drawnOn stored) opened on a page no smaller than the
// one it was saved on along either axis: it is laid out as drawn, with no
// view moved under a title bar or left out.
bool opensAsSaved(Drawn drawn, const QSize& page, const QSize& drawnOn);

// True when no frame lies over the title bar (the top titleHeight rows) of
// a frame before it.
bool titlesFree(const QList<QRect>& frames, int titleHeight);

// titlesFree, and every frame within the page.
bool titlesReachable(const QList<QRect>& frames, const QSize& page, int titleHeight);

// A floating window's stored edges placed on the available screen area it
// overlaps most (the first one when it overlaps none), sized within
// [minSize, that area]. No screens: the edges as they are, size bounded.
QRect fitToScreens(const Edges& edges, const QSize& minSize, const QList<QRect>& availableScreens);

// The backup's keys in restore order: decimal keys by value, then any other
// key by text.
QStringList restoreOrder(const QJsonObject& backup);

// "%04d-%02d-%02d %02d:%02d:%02d", with ":%03d" milliseconds when asked.
QString stamp(const QDateTime& at, bool withMilliseconds = false);

// A template object; an empty remark is left out when `withRemark` is false
// (floating-window entries), `geometry` only when given.
QJsonObject makeTemplate(const QString& name, const QString& remark, const QJsonArray& views, const QString& datetime,
                         bool withRemark = true, const QJsonArray& geometry = QJsonArray());

// The byte entry point of the fuzz target and its seed replay: a JSON
// document read as a backup (or user-template) object, every entry through
// readTemplate and its geometry through fitToScreens. Returns 0.
int fuzzTemplateBytes(const uint8_t* data, size_t size);

} // namespace workspacetemplate
