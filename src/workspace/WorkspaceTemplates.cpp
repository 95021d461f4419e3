/*
 * Reads saved template objects into Layout values, computes frames for their views and windows,
 * and builds new template objects. restoreOrder gives the order of a backup's entries and
 * readTemplate filters one entry; the views it keeps still carry their raw JSON, so their geometry
 * has to be read again with readEdges. arrange places a whole set of views by solving the
 * horizontal and the vertical axis separately in solveAxis, while fitIntoContainer and
 * fitToScreens place a single frame through miniview::clampStoredGeometry. No function keeps state
 * between calls.
 */
#include "WorkspaceTemplates.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "LogThread.h"
#include "MiniViewGeometry.h"

namespace workspacetemplate {

namespace {

// Small enough that sums and differences of two bounded edges stay far inside qint64.
constexpr double kEdgeBound = 1e12;
// Qt's largest widget extent, the farthest corner a view is given.
constexpr qint64 kMaxCorner = 16777215;

// These texts are the stored format: after a change here, templates already saved under the old
// key are no longer read.
const QLatin1String kName("templateName");
const QLatin1String kRemark("templateRemark");
const QLatin1String kViews("templateView");
const QLatin1String kDateTime("datetime");
const QLatin1String kGeometry("geometry");
const QLatin1String kPageSize("pageSize");
const QLatin1String kViewType("ViewType");
const QLatin1String kGroupId("groupId");
const QLatin1String kAccount("account");

void logLine(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[CCustomTabWidget] ") + text);
}

qint64 bounded(double v)
{
    // The clamp has to come before the cast, since converting a double outside qint64's range is
    // undefined.
    return qint64(std::clamp(v, -kEdgeBound, kEdgeBound));
}

// The area two rectangles given by 64-bit edges share (0 when none).
qint64 overlap(const Edges& e, const QRect& s)
{
    // Both edges are inclusive, hence the + 1: columns 0 to 99 against a screen's 50 to 149 share
    // 99 - 50 + 1 = 50. A positive w or h is at most the screen's own size, so the product below
    // cannot overflow.
    const qint64 w = std::min<qint64>(e.right, s.right()) - std::max<qint64>(e.left, s.left()) + 1;
    const qint64 h = std::min<qint64>(e.bottom, s.bottom()) - std::max<qint64>(e.top, s.top()) + 1;
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

bool readEdges(const QJsonValue& value, Edges& edges)
{
    if (!value.isArray())
        return false;
    const QJsonArray a = value.toArray();
    if (a.size() != 4)
        return false;
    for (const QJsonValue& v : a)
        if (!v.isDouble())
            return false;
    // Written only after all four values passed, so a false return leaves the caller's edges
    // untouched.
    edges = Edges{bounded(a.at(0).toDouble()), bounded(a.at(1).toDouble()), bounded(a.at(2).toDouble()),
                  bounded(a.at(3).toDouble())};
    return true;
}

QJsonArray edgesOf(const QRect& frame)
{
    // The order must match the indices readEdges uses. A frame at x 10, y 20 of size 100 x 50
    // gives [20, 69, 10, 109].
    return QJsonArray{frame.top(), frame.bottom(), frame.left(), frame.right()};
}

Layout readTemplate(const QJsonValue& entry, const KnownType& knownType, const QString& where,
                    const QString& viewsKey)
{
    Layout layout;
    const auto malformed = [&](const QString& why) {
        logLine(QStringLiteral("template(%1) is malformed (%2), skipped").arg(where, why));
        // Drops whatever was read so far; a default Layout already has the status Malformed.
        layout = Layout{};
        return layout;
    };
    if (!entry.isObject())
        return malformed(QStringLiteral("not an object"));
    const QJsonObject object = entry.toObject();
    const QJsonValue name = object.value(kName);
    // A missing name is accepted and reads as empty, but a null or a number makes the whole
    // template malformed.
    if (!name.isUndefined() && !name.isString())
        return malformed(QStringLiteral("name"));
    layout.name = name.toString();
    if (object.contains(kGeometry)) {
        // A window whose place cannot be read comes back as a tab, its
        // views kept.
        layout.hasGeometry = readEdges(object.value(kGeometry), layout.geometry);
        if (!layout.hasGeometry)
            logLine(QStringLiteral("template(%1) window geometry is malformed, restored as a tab").arg(where));
    }
    // The page the views were saved on: two whole numbers within Qt's
    // widget extent, or nothing (the views are then taken as drawn on the
    // page they open on).
    const QJsonArray page = object.value(kPageSize).toArray();
    if (page.size() == 2 && page.at(0).isDouble() && page.at(1).isDouble()) {
        const double w = page.at(0).toDouble(), h = page.at(1).toDouble();
        // Checked as doubles before the casts, so neither int can overflow or become 0. A missing
        // pageSize reads as an empty array and leaves layout.pageSize invalid.
        if (w >= 1 && h >= 1 && w <= kMaxCorner && h <= kMaxCorner)
            layout.pageSize = QSize(int(w), int(h));
    }
    if (!object.contains(viewsKey)) {
        // The name, window geometry and page size read above are still returned with this status.
        layout.status = Status::NoViews;
        return layout;
    }
    if (!object.value(viewsKey).isArray())
        return malformed(QStringLiteral("view list"));
    const QJsonArray views = object.value(viewsKey).toArray();
    for (int i = 0; i < views.size(); ++i) {
        const QJsonObject view = views.at(i).toObject();
        // The geometry is only checked here and the edges thrown away. A view without any geometry
        // passes.
        Edges ignored;
        if (!views.at(i).isObject() || (view.contains(kGeometry) && !readEdges(view.value(kGeometry), ignored))) {
            ++layout.malformedSkipped;
            logLine(QStringLiteral("template(%1) view %2 is malformed, skipped").arg(where).arg(i));
            continue;
        }
        // A missing or non-integer ViewType becomes 0 and is looked up like any other. An empty
        // knownType is tested first because calling it would throw; every view then counts as
        // unknown.
        const int type = view.value(kViewType).toInt(0);
        if (!knownType || !knownType(type)) {
            ++layout.unknownSkipped;
            logLine(QStringLiteral("template(%1) view %2 has unknown ViewType %3, skipped").arg(where).arg(i).arg(type));
            continue;
        }
        // Tested last, so that skipped views use up no place: of 70 loadable views 64 are kept and
        // 6 counted, reported in one line after the loop.
        if (layout.views.size() >= kMaxViewsPerTab) {
            ++layout.overLimitSkipped;
            continue;
        }
        layout.views.append(view);
    }
    if (layout.overLimitSkipped > 0)
        logLine(QStringLiteral("template(%1) holds more than %2 views, %3 skipped")
                    .arg(where)
                    .arg(kMaxViewsPerTab)
                    .arg(layout.overLimitSkipped));
    // Ok says the template had the right shape; views may still be empty when each one was
    // skipped.
    layout.status = Status::Ok;
    return layout;
}

QMap<uint, QString> groupAccounts(const QList<QJsonObject>& views)
{
    QMap<uint, QString> accounts;
    for (const QJsonObject& view : views) {
        if (!view.contains(kAccount))
            continue;
        // Views without a groupId share group 0.
        const uint group = uint(view.value(kGroupId).toInt(0));
        // The first view that has the key decides, even when its account is empty or not a string.
        if (!accounts.contains(group))
            accounts.insert(group, view.value(kAccount).toString());
    }
    return accounts;
}

QRect fitIntoContainer(const QRect& frame, const QSize& minSize, const QSize& maxSize, const QSize& container)
{
    // A container with either side at 0 or less is passed on as an invalid size, so only one form
    // of "no container" reaches the clamp.
    return miniview::clampStoredGeometry(frame.top(), frame.bottom(), frame.left(), frame.right(), minSize, maxSize,
                                         container.isEmpty() ? QSize() : container);
}

namespace {

// One view along one axis: its slot [lo, hi) in template coordinates and
// its extent bounds.
struct Span
{
    qint64 lo;
    qint64 hi;
    qint64 minExtent;
    qint64 maxExtent;
};

// The new start and extent of every span on an axis of the given length
// (none when length <= 0): the template's grid lines scaled, then moved as
// the extent bounds need (see arrange). asDrawn: the lines scaled from the
// origin by length / drawnLength alone, none moved back onto the page.
QVector<QPair<int, int>> solveAxis(const QVector<Span>& spans, int length, bool fromOrigin, int drawnLength,
                                   bool asDrawn)
{
    // Edges with the same coordinate become one line, so views that touched in the template move
    // together and still touch afterwards.
    QVector<qint64> lines;
    for (const Span& s : spans)
        lines << s.lo << s.hi;
    // A saved tab was drawn on a page from the origin to the length it was
    // saved at (this page's when it was not stored): the room before its
    // first view and after its last scale with the rest.
    if (fromOrigin)
        lines << 0 << (drawnLength > 0 ? drawnLength : std::max(length, 1));
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    const qint64 origin = asDrawn ? 0 : lines.first();
    const qint64 extent = asDrawn ? drawnLength : lines.last() - origin;
    // Slots [0, 100) and [100, 300) on a length of 600 have the extent 300 and the scale 2, which
    // puts the lines at 0, 200 and 600. Without a page length or an extent the distances stay as
    // stored.
    const double scale = length > 0 && extent > 0 ? double(length) / double(extent) : 1.0;
    QVector<qint64> pos;
    for (qint64 line : lines)
        pos << qint64(std::llround(double(line - origin) * scale));
    // The lookup is exact, because the lo and hi of every span were put into lines.
    const auto index = [&](qint64 line) { return int(std::lower_bound(lines.begin(), lines.end(), line) - lines.begin()); };
    // Right (down) as far as the views ending at a line need.
    for (int k = 0; k < pos.size(); ++k) {
        // Keeps the lines in order after an earlier one was pushed. Going from left to right, the
        // line a view starts at is settled before the one it ends at; with a minimum of 250 for
        // the first view above, the lines become 0, 250 and 600.
        if (k > 0)
            pos[k] = std::max(pos[k], pos[k - 1]);
        for (const Span& s : spans)
            if (index(s.hi) == k)
                pos[k] = std::max(pos[k], pos[index(s.lo)] + s.minExtent);
    }
    // Back left (up) so the last view ends on the page.
    if (!asDrawn && length > 0 && pos.last() > length) {
        // Works on a copy, since the attempt can fail. With length 300, slots [0, 100) and [100,
        // 300) and minimums 50 and 250, the first pass gives 0, 100, 350; going back, the end
        // drops to 300 and the middle line to 300 - 250 = 50, so the result is 0, 50, 300.
        QVector<qint64> back = pos;
        for (int k = int(back.size()) - 1; k >= 0; --k) {
            back[k] = std::min<qint64>(back[k], k + 1 < back.size() ? back[k + 1] : length);
            for (const Span& s : spans)
                if (index(s.lo) == k)
                    back[k] = std::min(back[k], back[index(s.hi)] - s.minExtent);
        }
        // A first line below 0 means the minimums add up to more than the page. With minimums 100
        // and 250 on 300 it would land at -50, so the lines are packed from 0 instead: 0, 100,
        // 350.
        if (back.first() >= 0) {
            pos = back;
        } else {
            // The minimums do not fit: every line as near the start as the
            // views ending at it allow, the rest past the page's end (the
            // page scrolls to it), no view over another.
            for (int k = 0; k < pos.size(); ++k) {
                pos[k] = k > 0 ? pos[k - 1] : 0;
                for (const Span& s : spans)
                    if (index(s.hi) == k)
                        pos[k] = std::max(pos[k], pos[index(s.lo)] + s.minExtent);
            }
        }
    }
    QVector<QPair<int, int>> out;
    for (const Span& s : spans) {
        const qint64 start = pos[index(s.lo)];
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow; the minimum wins over a smaller maximum.
        const qint64 size = std::clamp(pos[index(s.hi)] - start, s.minExtent, std::max(s.minExtent, s.maxExtent));
        // Limited while still 64 bits wide, since a scaled position can exceed int.
        out.append({int(std::min<qint64>(start, kMaxCorner)), int(std::min<qint64>(size, QWIDGETSIZE_MAX))});
    }
    return out;
}

} // namespace

QList<QRect> arrange(const QList<Slot>& views, const QSize& page, int titleHeight, Drawn drawn, const QSize& drawnOn)
{
    // solveAxis takes the first and last grid line, so it needs at least one view.
    if (views.isEmpty())
        return {};
    QVector<Span> across, down;
    for (const Slot& s : views) {
        across.append({s.frame.left(), qint64(s.frame.right()) + 1, s.minSize.width(), s.maxSize.width()});
        down.append({s.frame.top(), qint64(s.frame.bottom()) + 1, s.minSize.height(), s.maxSize.height()});
    }
    const bool fromOrigin = drawn == Drawn::FromOrigin;
    // Decided once from both sides of the page, so the two axes are always laid out by the same
    // rule.
    const bool asDrawn = opensAsSaved(drawn, page, drawnOn);
    const QVector<QPair<int, int>> x = solveAxis(across, page.width(), fromOrigin, drawnOn.width(), asDrawn);
    const QVector<QPair<int, int>> y = solveAxis(down, page.height(), fromOrigin, drawnOn.height(), asDrawn);
    QList<QRect> grid;
    for (int i = 0; i < views.size(); ++i)
        grid.append(QRect(x[i].first, y[i].first, x[i].second, y[i].second));
    // The user laid those overlaps out on a page no larger than this one.
    if (asDrawn || titlesFree(grid, titleHeight))
        return grid;

    // Slots that overlap in the template itself: each view moved down under
    // the title bars of the views below it.
    QList<QRect> moved = grid;
    // Views before j are final by now. Each hit moves view j strictly down, so the repetition
    // ends; it is needed because leaving one bar can put the view on another. With 20-pixel bars
    // and three views of one column at tops 0, 5 and 10, the second goes to 20 and the third first
    // to 20, then to 40.
    for (int j = 0; j < moved.size(); ++j) {
        for (bool again = true; again;) {
            again = false;
            for (int i = 0; i < j; ++i) {
                const QRect bar(moved[i].topLeft(), QSize(moved[i].width(), titleHeight));
                if (moved[j].intersects(bar)) {
                    moved[j].moveTop(bar.bottom() + 1);
                    again = true;
                }
            }
        }
        // A view reaching past the page's end gives up height but keeps its minimum: at top 40 on
        // a page 600 high it is cut to 560, or stays longer when its minimum is larger.
        if (page.height() > 0 && moved[j].bottom() >= page.height())
            moved[j].setHeight(std::max(views[j].minSize.height(), page.height() - moved[j].top()));
    }
    return moved;
}

bool opensAsSaved(Drawn drawn, const QSize& page, const QSize& drawnOn)
{
    // Both sides must be large enough: a tab saved on 1200 x 700 opens as drawn on 1600 x 700, but
    // on 1600 x 600 it is refitted on both axes. An empty drawnOn, meaning no stored size, gives
    // false.
    return drawn == Drawn::FromOrigin && drawnOn.isValid() && !drawnOn.isEmpty() &&
           page.width() >= drawnOn.width() && page.height() >= drawnOn.height();
}

bool titlesFree(const QList<QRect>& frames, int titleHeight)
{
    // Only a later frame over an earlier one's bar counts, so the result depends on the order of
    // the list.
    for (int j = 0; j < frames.size(); ++j)
        for (int i = 0; i < j; ++i)
            if (frames[j].intersects(QRect(frames[i].topLeft(), QSize(frames[i].width(), titleHeight))))
                return false;
    return true;
}

bool titlesReachable(const QList<QRect>& frames, const QSize& page, int titleHeight)
{
    // The whole frame must lie inside, not just its title bar. An empty page skips this test and
    // leaves the bars to decide.
    const QRect area(QPoint(0, 0), page);
    for (const QRect& f : frames)
        if (!page.isEmpty() && !area.contains(f))
            return false;
    return titlesFree(frames, titleHeight);
}

QRect fitToScreens(const Edges& edges, const QSize& minSize, const QList<QRect>& availableScreens)
{
    if (availableScreens.isEmpty())
        return miniview::clampStoredGeometry(edges.top, edges.bottom, edges.left, edges.right, minSize,
                                             QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QRect screen = availableScreens.first();
    qint64 best = 0;
    for (const QRect& s : availableScreens) {
        // Only a strictly larger area replaces the choice, so the earlier screen wins a tie and
        // the first one stays when nothing overlaps.
        const qint64 shared = overlap(edges, s);
        if (shared > best) {
            best = shared;
            screen = s;
        }
    }
    // The clamp works from a corner at (0, 0), so the edges are shifted into the screen's
    // coordinates and the result back. On a screen at (1920, -200) a window at (2000, -100) is
    // clamped as (80, 100).
    const QRect local = miniview::clampStoredGeometry(edges.top - screen.top(), edges.bottom - screen.top(),
                                                      edges.left - screen.left(), edges.right - screen.left(),
                                                      minSize, screen.size(), screen.size());
    return local.translated(screen.topLeft());
}

QStringList restoreOrder(const QJsonObject& backup)
{
    QList<QPair<qint64, QString>> numbered;
    QStringList others;
    for (const QString& key : backup.keys()) {
        bool isNumber = false;
        const qint64 n = key.toLongLong(&isNumber);
        // Comparing with the number written back admits only the plain decimal form, so no two
        // keys share a value. Keys "10", "2", "007" and "a" come out as 2, 10, 007, a.
        if (isNumber && n >= 0 && key == QString::number(n))
            numbered.append({n, key});
        else
            others.append(key);
    }
    std::sort(numbered.begin(), numbered.end());
    QStringList order;
    for (const auto& entry : numbered)
        order.append(entry.second);
    return order + others;
}

QString stamp(const QDateTime& at, bool withMilliseconds)
{
    // Zero-padded fields from year to second let stamps of the same form sort by text in time
    // order. 45 milliseconds are appended as ":045".
    const QDate d = at.date();
    const QTime t = at.time();
    QString text = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                                     t.minute(), t.second());
    if (withMilliseconds)
        text += QString::asprintf(":%03d", t.msec());
    return text;
}

QJsonObject makeTemplate(const QString& name, const QString& remark, const QJsonArray& views, const QString& datetime,
                         bool withRemark, const QJsonArray& geometry)
{
    // Uses the same keys readTemplate looks up. No pageSize is written, so an object read back as
    // it stands has an invalid one.
    QJsonObject object{{kName, name}, {kViews, views}, {kDateTime, datetime}};
    if (withRemark)
        object.insert(kRemark, remark);
    if (!geometry.isEmpty())
        object.insert(kGeometry, geometry);
    return object;
}

int fuzzTemplateBytes(const uint8_t* data, size_t size)
{
    QJsonParseError error;
    // Input that does not parse yields a null document, which isObject turns away.
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    if (!doc.isObject())
        return 0;
    const QJsonObject backup = doc.object();
    // The second screen starts off the origin with a negative top, so the shift in fitToScreens
    // runs in both directions.
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, -200, 1280, 1024)};
    for (const QString& key : restoreOrder(backup)) {
        const Layout layout = readTemplate(backup.value(key), [](int type) { return type == 14 || type == 4; }, key);
        groupAccounts(layout.views);
        for (const QJsonObject& view : layout.views) {
            Edges e;
            // Edges may reach 1e12, so they are cut to a range that fits int before the cast. The
            // results are dropped; only running the code matters here.
            if (readEdges(view.value(kGeometry), e))
                fitIntoContainer(QRect(QPoint(int(std::clamp<qint64>(e.left, -1000000, 1000000)),
                                              int(std::clamp<qint64>(e.top, -1000000, 1000000))),
                                       QSize(100, 80)),
                                 QSize(50, 40), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), QSize(1200, 700));
        }
        if (layout.hasGeometry)
            fitToScreens(layout.geometry, QSize(400, 300), screens);
    }
    return 0;
}

} // namespace workspacetemplate
