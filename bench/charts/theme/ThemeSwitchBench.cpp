// A theme switch with the workspace full of views: 18 (each kind of the
// palette once) or 33 views over the six tabs, every tab shown once, the
// first one in front; dark -> white -> dark. The workspace lies in a main
// window as the program's does (its central widget named "centralwidget",
// the navigation column beside it). Each switch is timed from the call to
// the end of the work it queued and the repaint of the shown tab (median of
// the switches, and the first one apart).
//   ours    UiData::setThemes as the program calls it;
//   before  the same, with the central widget's rule in a sheet of its own
//           (as the main window set it): every widget below it then takes a
//           style sheet's style of its own, and each subtree is polished
//           again for every such ancestor;
//   older   the road before that too: the application's sheet replaced in
//           place (which re-polishes every widget, hidden or not, once per
//           ancestor), each view's border sheet on the frame that holds the
//           whole view, set again by every view on every switch, and every
//           table taking its style again on each style change it receives.
// A table of the three and the ratio of before to ours follows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMap>
#include <QProxyStyle>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BaseConfig.h"
#include "ChartViews.h"
#include "CommonTableView.h"
#include "CustomTabWidget.h"
#include "InfoMiniViews.h"
#include "MiniCustomView.h"
#include "MiniViewCreators.h"
#include "SessionInfo.h"
#include "TickChartView.h"
#include "TradeMiniViews.h"
#include "UiData.h"

namespace {

// The palette's kinds, in its order.
const int kKinds[] = {1, 6, 13, 21, 2, 16, 10, 27, 26, 22, 4, 5, 8, 9, 28, 23, 14, 24};

QMap<QString, double>& results()
{
    static QMap<QString, double> r;
    return r;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// The main window's central-widget rule, as the window once set it on the
// widget itself.
const char kCentralSheet[] = "QWidget#centralwidget { widget-animation-duration: 0; }";

struct Workspace
{
    std::unique_ptr<QMainWindow> window;
    CCustomTabWidget* tabs = nullptr;

    // sheetedCentral: the central widget carries kCentralSheet itself.
    Workspace(int views, bool sheetedCentral)
    {
        window = std::make_unique<QMainWindow>();
        window->setObjectName(QStringLiteral("WexoClientMainWindow"));
        auto* central = new QWidget(window.get());
        central->setObjectName(QStringLiteral("centralwidget"));
        if (sheetedCentral)
            central->setStyleSheet(QLatin1String(kCentralSheet));
        auto* row = new QHBoxLayout(central);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* navigation = new QWidget(central);
        navigation->setFixedWidth(52);
        row->addWidget(navigation);
        tabs = new CCustomTabWidget(central);
        row->addWidget(tabs);
        window->setCentralWidget(central);
        window->resize(1600, 1000);
        window->show();
        settle();
        const int perTab = (views + CCustomTabWidget::kMaxTabs - 1) / CCustomTabWidget::kMaxTabs;
        int made = 0;
        for (int tab = 0; tab < CCustomTabWidget::kMaxTabs && made < views; ++tab) {
            tabs->addTabButton()->click();
            settle();
            for (int i = 0; i < perTab && made < views; ++i, ++made) {
                MiniCustomView* view = tabs->createView(kKinds[made % std::size(kKinds)]);
                if (view)
                    tabs->placeView(view, false);
            }
            settle();
        }
        tabs->setCurrentIndex(0);
        settle();
    }
    ~Workspace()
    {
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QList<MiniCustomView*> views() const { return tabs->findChildren<MiniCustomView*>(); }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Times `apply(theme)` for dark -> white -> dark on each iteration.
void timeSwitches(benchmark::State& state, const char* road, Workspace& workspace,
                  const std::function<void(int)>& apply)
{
    apply(BaseConfig::Themes_Dark);
    settle();
    std::vector<double> ms;
    for (auto _ : state) {
        for (int theme : {BaseConfig::Themes_White, BaseConfig::Themes_Dark}) {
            QElapsedTimer t;
            t.start();
            apply(theme);
            settle();
            workspace.tabs->repaint();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    const int views = int(workspace.views().size());
    state.counters["views"] = views;
    state.counters["widgets"] = double(QApplication::allWidgets().size());
    state.counters["ms_per_switch"] = median(ms);
    // The first switch of the workspace: ours then takes every hidden widget
    // out of the style, once.
    state.counters["ms_first_switch"] = ms.empty() ? 0 : ms.front();
    results().insert(QStringLiteral("%1 %2").arg(views).arg(QLatin1String(road)), median(ms));
    results().insert(QStringLiteral("%1 %2 first").arg(views).arg(QLatin1String(road)),
                     ms.empty() ? 0 : ms.front());
}

void BM_ThemeSwitchOurs(benchmark::State& state)
{
    Workspace workspace(int(state.range(0)), false);
    timeSwitches(state, "ours", workspace, [](int theme) { UiData::instance()->setThemes(theme); });
}

void BM_ThemeSwitchBefore(benchmark::State& state)
{
    Workspace workspace(int(state.range(0)), true);
    timeSwitches(state, "before", workspace, [](int theme) { UiData::instance()->setThemes(theme); });
}

// The border sheet each view used to set on its frame (the widget that
// holds the whole view), for every theme change unselected.
QString oldBorderSheet(const MiniCustomView* view)
{
    const QString colour = UiData::instance()->getGroupColor(int(view->getGroupId()));
    const QString second = UiData::instance()->getThemesType() == 3 ? QStringLiteral("#C2C7D5")
                                                                   : QStringLiteral("#4E5164");
    return QStringLiteral("#m_subWindow{border-left:1px solid %1;border-right:1px solid %2;"
                          "border-top:1px solid %2;border-bottom:1px solid %2;}")
        .arg(colour, second);
}

// The tables' style taken again on every style change they received.
class RestyleOnStyleChange : public QObject
{
public:
    explicit RestyleOnStyleChange(CCommonTableView* table) : QObject(table), m_table(table)
    {
        m_style = table->findChild<QProxyStyle*>(QString(), Qt::FindDirectChildrenOnly);
        table->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange && m_style && !m_busy) {
            m_busy = true;
            m_table->setStyle(m_style);
            m_busy = false;
        }
        return false;
    }

private:
    CCommonTableView* m_table;
    QStyle* m_style = nullptr;
    bool m_busy = false;
};

void BM_ThemeSwitchOlder(benchmark::State& state)
{
    Workspace workspace(int(state.range(0)), true);
    for (CCommonTableView* table : workspace.tabs->findChildren<CCommonTableView*>())
        new RestyleOnStyleChange(table);
    const QList<MiniCustomView*> views = workspace.views();
    auto borders = [&] {
        for (MiniCustomView* view : views)
            view->widget()->setStyleSheet(oldBorderSheet(view));
    };
    borders();
    settle();
    timeSwitches(state, "older", workspace, [&](int theme) {
        // The sheet replaced in place first, as the road before did; the
        // theme road then finds it set and only announces the change.
        qApp->setStyleSheet(BaseConfig::instance()->getThemeStyleSheet(theme));
        UiData::instance()->setThemes(theme);
        borders();
    });
}

void printResults()
{
    const QMap<QString, double>& r = results();
    std::printf("\n%-14s %12s %12s %12s %14s\n", "views", "older ms", "before ms", "ours ms", "before/ours");
    for (int views : {18, 33}) {
        for (const char* which : {"", " first"}) {
            const auto ms = [&](const char* road) {
                return r.value(QStringLiteral("%1 %2%3").arg(views).arg(QLatin1String(road), QLatin1String(which)));
            };
            const double ours = ms("ours");
            if (ours > 0)
                std::printf("%-14s %12.1f %12.1f %12.1f %14.2f\n",
                            QStringLiteral("%1%2").arg(views).arg(QLatin1String(which)).toLatin1().constData(),
                            ms("older"), ms("before"), ours, ms("before") / ours);
        }
    }
}

} // namespace

BENCHMARK(BM_ThemeSwitchOlder)->Arg(18)->Arg(33)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThemeSwitchBefore)->Arg(18)->Arg(33)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThemeSwitchOurs)->Arg(18)->Arg(33)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    BaseConfig::instance()->setApplicationDir(QStringLiteral(TERMINAL_SOURCE_DIR "/resources"));
    STLoginInfo login;
    login.entitlement = QStringLiteral("TRADE.HKFE,CORPRO.PREMIUM"); // every kind offered
    CSessionInfo::instance()->setLoginInfo(login);
    TickChartView::setTickSource({[](const QString&, const QString&, int, UiQuotationDataCallBack*) {},
                                  [](const QString&) {}});
    infoviews::registerMiniViews();
    tradeviews::registerMiniViews();
    charts::registerMiniViews();
    benchmark::RunSpecifiedBenchmarks();
    printResults();
    CMiniViewCreators::clear();
    TickChartView::setTickSource({});
    benchmark::Shutdown();
    return 0;
}
