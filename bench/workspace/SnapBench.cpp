// Snapping on a mouse move of a title-bar drag among 60 views of one tab:
// the view's way (the other frames taken once at the press, a flat walk
// that stops once both axes snapped) against the literal walk (each move
// maps the page's corners, copies the tab's view list and asks every view
// for its frame). Same run, same moves; prints both and the ratio.
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "MiniCustomView.h"
#include "MiniViewGeometry.h"
#include "MiniViewManage.h"
#include "RecordMetaTypes.h"

namespace {

constexpr int kTemplate = 1;
constexpr int kViews = 60;

class BenchView : public MiniCustomView
{
public:
    using MiniCustomView::MiniCustomView;
    void retranslate() override {}
};

struct Scene
{
    QWidget window;
    QWidget* page = new QWidget(&window);
    QMdiArea* area = new QMdiArea(page);
    BenchView* dragged = nullptr;
    std::vector<QPoint> moves;  // cursor travel since the press

    Scene()
    {
        window.setGeometry(0, 0, 2000, 1200);
        page->setGeometry(0, 0, 2000, 1200);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        area->setFrameShape(QFrame::NoFrame);
        l->addWidget(area);
        // A 10 x 6 grid of 180 x 180 views with 20 px gaps, the dragged one last.
        for (int i = 0; i < kViews; ++i) {
            auto* v = new BenchView();
            v->setViewType(4);
            v->setTemplateId(kTemplate);
            v->setTabPage(page);
            area->addSubWindow(v);
            v->setGeometry(QRect(10 + (i % 10) * 200, 10 + (i / 10) * 200, 180, 180));
            dragged = v;
        }
        window.show();
        QCoreApplication::processEvents();
        // A sweep over the page: some moves snap to a neighbour, most do not.
        for (int i = 0; i < 1000; ++i)
            moves.emplace_back(-1800 + (i * 37) % 1900, -1000 + (i * 53) % 1100);
    }
};

Scene* g_scene = nullptr;

// The Part's walk as written, run on every move.
QPoint literalSnap(const QPoint& d, const QRect& pressFrame, MiniCustomView* self, QWidget* container)
{
    const int S = 12;
    int dx = d.x(), dy = d.y();
    bool h = false, v = false;
    const QPoint a = container->mapToGlobal(pressFrame.topLeft() + d);
    const QPoint b = container->mapToGlobal(pressFrame.bottomRight() + d);
    const QPoint c1 = container->mapToGlobal(container->frameGeometry().topLeft());
    const QPoint c2 = container->mapToGlobal(container->frameGeometry().bottomRight());
    if (a.y() - (c1.y() + 1) < S) { dy += (c1.y() + 1) - a.y(); v = true; }
    if (std::abs(b.y() - (c2.y() + 8)) < S) { dy += (c2.y() + 8) - b.y(); v = true; }
    if (a.x() - (c1.x() + 5) < S) { dx += (c1.x() + 5) - a.x(); h = true; }
    if (std::abs(b.x() - (c2.x() - 4)) < S) { dx += (c2.x() - 4) - b.x(); h = true; }
    const int L = pressFrame.left() + dx, T = pressFrame.top() + dy;
    const int R = pressFrame.right() + dx, Bo = pressFrame.bottom() + dy;
    const QList<MiniCustomView*> views = CMiniViewManage::instance()->getTemplateViews(uint(self->getTemplateId()));
    for (MiniCustomView* view : views) {
        if (view == self)
            continue;
        const int vL = view->frameGeometry().left(), vT = view->frameGeometry().top();
        const int vR = view->frameGeometry().right(), vB = view->frameGeometry().bottom();
        if (!h && T < vB && Bo > vT) {
            if (std::abs(L - vR) <= S) { dx += vR - L; h = true; }
            else if (std::abs(R - vL) <= S) { dx += vL - R; h = true; }
        }
        if (!v && L < vR && R > vL) {
            if (std::abs(T - vB) <= S) { dy += vB - T; v = true; }
            else if (std::abs(Bo - vT) <= S) { dy += vT - Bo; v = true; }
        }
    }
    return QPoint(dx, dy);
}

// What the view takes at the press: the page's frame, its clip and the
// other views' frames.
struct Press
{
    QRect page;
    QRect clip;
    QVector<QRect> frames;
};

Press takePress(MiniCustomView* self, QWidget* container)
{
    Press p;
    p.page = container->frameGeometry();
    const QRect u = miniview::usableArea(p.page);
    p.clip = QRect(container->mapToGlobal(u.topLeft()), container->mapToGlobal(u.bottomRight()));
    for (MiniCustomView* v : CMiniViewManage::instance()->getTemplateViews(uint(self->getTemplateId())))
        if (v != self)
            p.frames.append(v->frameGeometry());
    return p;
}

// What the view does on each move.
QPoint oursSnap(const QPoint& d, const QRect& pressFrame, const Press& press)
{
    benchmark::DoNotOptimize(QPoint(qBound(press.clip.left(), d.x(), press.clip.right()),
                                    qBound(press.clip.top(), d.y(), press.clip.bottom())));
    return miniview::snapDragDelta(d, pressFrame, press.page, press.frames);
}

double g_oursNs = 0;
double g_literalNs = 0;

// Runs drags of 100 moves over the sweep; `drag` gives the snap of one move
// (after whatever it takes at the press); stores ns per move.
template <class Drag>
void timeDrags(benchmark::State& state, double& nsPerMove, Drag drag)
{
    Scene& s = *g_scene;
    const QRect press = s.dragged->frameGeometry();
    std::size_t i = 0;
    QElapsedTimer timer;
    qint64 moves = 0, ns = 0;
    for (auto _ : state) {
        timer.start();
        auto snap = drag(press);
        for (int m = 0; m < 100; ++m, ++i)
            benchmark::DoNotOptimize(snap(s.moves[i % s.moves.size()]));
        ns += timer.nsecsElapsed();
        moves += 100;
    }
    nsPerMove = double(ns) / double(moves);
    state.counters["ns_per_move"] = nsPerMove;
}

void BM_SnapMoveOurs(benchmark::State& state)
{
    timeDrags(state, g_oursNs, [](const QRect& press) {
        // The surroundings are taken at the press.
        Press taken = takePress(g_scene->dragged, g_scene->page);
        return [press, taken](const QPoint& d) { return oursSnap(d, press, taken); };
    });
}

void BM_SnapMoveLiteral(benchmark::State& state)
{
    timeDrags(state, g_literalNs, [](const QRect& press) {
        return [press](const QPoint& d) { return literalSnap(d, press, g_scene->dragged, g_scene->page); };
    });
}

} // namespace

BENCHMARK(BM_SnapMoveOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapMoveLiteral)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    registerRecordMetaTypes();
    {
        Scene scene;
        g_scene = &scene;
        // Both walks agree on every move before anything is timed.
        const QRect press = scene.dragged->frameGeometry();
        const Press taken = takePress(scene.dragged, scene.page);
        for (const QPoint& d : scene.moves) {
            if (oursSnap(d, press, taken) != literalSnap(d, press, scene.dragged, scene.page)) {
                std::fprintf(stderr, "the walks disagree at (%d, %d)\n", d.x(), d.y());
                return 1;
            }
        }
        benchmark::RunSpecifiedBenchmarks();
        if (g_oursNs > 0 && g_literalNs > 0)
            std::printf("snap on a mouse move among %d views: %.0f ns literal, %.0f ns ours, literal/ours %.2f\n",
                        kViews, g_literalNs, g_oursNs, g_literalNs / g_oursNs);
        g_scene = nullptr;
        CMiniViewManage::instance()->reset();
    }
    benchmark::Shutdown();
    return 0;
}
