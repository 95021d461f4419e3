// Restoring a tab backup of 6 tabs x 10 views against building the same
// views one at a time as a user would: each view created, registered,
// placed and given its stored geometry, then the event loop run so the
// workspace lays out and paints before the next one. Reported: the time of
// each path and, on the second, their ratio ("one_at_a_time/restore").
// Runs in the workspace benchmark program (its main makes the application).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>


#include "CustomTabPage.h"
#include "CustomTabWidget.h"
#include "LoginDataManager.h"
#include "MiniCustomView.h"
#include "MiniViewCreators.h"
#include "MiniViewManage.h"

namespace {

constexpr int kTabs = 6;
constexpr int kViewsPerTab = 10;
constexpr int kViewType = 14;

// A view with a title and a few labels, about what a small mini view holds.
class BenchView : public MiniCustomView
{
public:
    explicit BenchView(QWidget* parent) : MiniCustomView(parent)
    {
        setViewType(kViewType);
        auto* title = new QLabel(QStringLiteral("Clock"));
        setTitleWidget(title);
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        for (int i = 0; i < 4; ++i)
            layout->addWidget(new QLabel(QStringLiteral("12:34:5%1 HKT").arg(i)));
        setContentWidget(content);
        resize(260, 180);
    }
    void retranslate() override {}
};

QJsonObject backup()
{
    QJsonObject tabs;
    for (int t = 0; t < kTabs; ++t) {
        QJsonArray views;
        for (int v = 0; v < kViewsPerTab; ++v) {
            const int top = 10 + (v / 5) * 200, left = 10 + (v % 5) * 270;
            views.append(QJsonObject{{"ViewType", kViewType},
                                     {"groupId", 1 + v % 3},
                                     {"geometry", QJsonArray{top, top + 179, left, left + 259}}});
        }
        tabs.insert(QString::number(t), QJsonObject{{"templateName", QStringLiteral("Desk %1").arg(t)},
                                                    {"templateRemark", "customView_backup"},
                                                    {"templateView", views}});
    }
    return tabs;
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A shown, settled workspace without tabs.
struct ShownWorkspace : CCustomTabWidget
{
    ShownWorkspace() : CCustomTabWidget(nullptr)
    {
        resize(1400, 900);
        show();
        settle();
    }
};

double restorePath(const QJsonObject& stored)
{
    CLoginDataManager::instance()->setCustomTradeConfig(stored);
    ShownWorkspace workspace;
    QElapsedTimer timer;
    timer.start();
    workspace.restoreTabsLayout();
    settle();
    const double ms = timer.nsecsElapsed() / 1e6;
    CMiniViewManage::instance()->reset();
    return ms;
}

double oneAtATimePath(const QJsonObject& stored)
{
    ShownWorkspace workspace;
    QElapsedTimer timer;
    timer.start();
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        const QJsonObject entry = it.value().toObject();
        workspace.addTemplateTab(entry.value("templateName").toString());
        settle();
        for (const QJsonValue& element : entry.value("templateView").toArray()) {
            MiniCustomView* view = workspace.createView(element["ViewType"].toInt());
            view->setTemplateId(workspace.currentTemplateId());
            view->setTabPage(workspace.currentPage());
            workspace.placeView(view, true);
            view->setViewParam(element.toObject());
            settle();  // the relayout and repaint a user's click is followed by
        }
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    CMiniViewManage::instance()->reset();
    return ms;
}

void registerBenchView()
{
    CMiniViewCreators::registerView(kViewType, [](QWidget* parent) { return new BenchView(parent); });
}

double g_restoreMs = 0;

// Times one path per iteration; the mean in milliseconds.
double timePath(benchmark::State& state, double (*path)(const QJsonObject&))
{
    registerBenchView();
    const QJsonObject stored = backup();
    double total = 0;
    for (auto _ : state) {
        const double ms = path(stored);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        settle();
    }
    return total / double(state.iterations());
}

void BM_WorkspaceRestore6x10(benchmark::State& state)
{
    g_restoreMs = timePath(state, restorePath);
    CLoginDataManager::instance()->setCustomTradeConfig(QJsonObject());
}

void BM_WorkspaceOneAtATime6x10(benchmark::State& state)
{
    const double ms = timePath(state, oneAtATimePath);
    if (g_restoreMs > 0)
        state.counters["one_at_a_time/restore"] = ms / g_restoreMs;
}

} // namespace

BENCHMARK(BM_WorkspaceRestore6x10)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkspaceOneAtATime6x10)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
