// Hot keys in the workspace: the walk that hands a key to exactly one view
// (or one quote view's ticker dialog), the refusal when two could take it,
// and nothing while another window is active.
#include <QDialog>
#include <QStackedWidget>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

#include "FakeDialogRunner.h"
#include "LogCapture.h"
#include "MiniViewHotkeys.h"
#include "TestSupport.h"
#include "TestViews.h"
#include "TickDetailedDialogHook.h"

// The workspace reaches the ticker dialog through quotepanels' base only:
// linking the trading library would put its headers on the include path.
#if __has_include("TickDetailedDialog.h")
#error "the workspace must not see the trading library"
#endif

namespace {

class FakeTickDialog : public CTickDetailedDialogBase
{
public:
    QList<uint> hotkeys;
    void setSymbol(const QString&) override {}
    void onHotkeyTrigger(uint hotkey) override { hotkeys << hotkey; }
};

// A quote view whose ticker detail dialog may be open.
class TestQuoteView : public RecordingView, public CHotkeyTargetProvider
{
public:
    TestQuoteView() : RecordingView(1) {}
    FakeTickDialog* dialog = nullptr;
    CTickDetailedDialogBase* getHotkeyTarget() override { return dialog; }
};

const QString kRefusal = QStringLiteral(
    "The shortcut key does not take effect, because there are multiple controls that the shortcut key can take "
    "effect, which may cause misoperation");

// The workspace stand-in: template 5 on the current page of an active
// stacked window, as the main window holds the workspace beside its quote
// page; its views shown on it.
struct Workspace
{
    static constexpr int kTemplate = 5;
    QStackedWidget window;
    QWidget* owner = new QWidget;
    QWidget* otherPage = new QWidget;
    std::shared_ptr<testui::FakeDialogRunner> runner = std::make_shared<testui::FakeDialogRunner>();
    std::vector<std::unique_ptr<RecordingView>> views;

    Workspace()
    {
        CMiniViewHotkeys::setDialogRunner(runner);
        window.addWidget(owner);
        window.addWidget(otherPage);
        window.setGeometry(100, 100, 400, 300);
        window.show();
        window.activateWindow();
    }
    ~Workspace()
    {
        views.clear();
        CMiniViewHotkeys::setDialogRunner(nullptr);
    }
    bool active() { return testsupport::waitUntil([&] { return window.isActiveWindow(); }); }
    template <class V = RecordingView, class... Args>
    V* add(Args... args)
    {
        auto* v = new V(args...);
        views.emplace_back(v);
        v->setParent(owner);
        v->show();
        v->setTemplateId(kTemplate);
        return v;
    }
};

} // namespace

TEST(HotkeyRouting, OneViewTakesTheKeyOrItIsRefused)
{
    struct Case
    {
        const char* name;
        QList<int> viewTypes;  // the tab's views in order
        uint hotkey;
        int receiver;          // index of the receiving view, -1 none
        const char* refusalLog;  // the viewlist part of the log line, empty none
    };
    const Case cases[] = {
        {"chart and chart trade share 23", {6, 26}, 23, -1, "viewlist(6,26)"},
        {"orders and account trade share 15", {4, 28}, 15, -1, "viewlist(28,4)"},
        {"account trade alone takes 3", {4, 28}, 3, 1, ""},
        {"flash order takes 7", {1, 27, 26}, 7, 1, ""},
        {"flash order and chart trade share 11", {27, 26}, 11, -1, "viewlist(27,26)"},
        {"one watch list takes 17", {21, 1}, 17, 0, ""},
        {"no view of its kind", {1, 14}, 13, -1, ""},
        {"30 does nothing", {28, 27, 6}, 30, -1, ""},
        {"orders alone takes 16", {14, 4}, 16, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Workspace ws;
        ASSERT_TRUE(ws.active());
        for (int type : c.viewTypes)
            ws.add(type);
        const auto route = CMiniViewHotkeys::trigger(c.hotkey, Workspace::kTemplate, ws.owner);
        for (int i = 0; i < int(ws.views.size()); ++i)
            EXPECT_EQ(ws.views[i]->hotkeys, i == c.receiver ? QList<uint>{c.hotkey} : QList<uint>{}) << i;
        const bool refused = *c.refusalLog != '\0';
        EXPECT_EQ(route.kind == CMiniViewHotkeys::Route::Refused, refused);
        ASSERT_EQ(ws.runner->seen().size(), refused ? 1 : 0);
        if (refused) {
            EXPECT_EQ(ws.runner->seen().at(0).content, kRefusal);
            EXPECT_EQ(ws.runner->seen().at(0).parent, ws.owner);
            EXPECT_EQ(log.count(QStringLiteral("[CCustomTabWidget] press hotkey(type:%1, templateid:5) but not "
                                               "effective. because %2's instance count is more than 1!")
                                    .arg(c.hotkey)
                                    .arg(QLatin1String(c.refusalLog)),
                                "ui"),
                      1);
        }
        CMiniViewManage::instance()->reset();
    }
}

TEST(HotkeyRouting, TickerKeysReachTheOneOpenTickerDialog)
{
    LogCapture log;
    Workspace ws;
    ASSERT_TRUE(ws.active());
    FakeTickDialog first, second;
    auto* closed = ws.add<TestQuoteView>();
    auto* open = ws.add<TestQuoteView>();
    auto* clock = ws.add(14);
    open->dialog = &first;

    // Only one quote view has its dialog: 19 and 20 go there, not to a view.
    CMiniViewHotkeys::trigger(19, Workspace::kTemplate, ws.owner);
    CMiniViewHotkeys::trigger(20, Workspace::kTemplate, ws.owner);
    EXPECT_EQ(first.hotkeys, (QList<uint>{19, 20}));
    for (RecordingView* v : {static_cast<RecordingView*>(closed), static_cast<RecordingView*>(open), clock})
        EXPECT_TRUE(v->hotkeys.isEmpty());

    // Two open dialogs: refused with the ticker text; neither pages.
    closed->dialog = &second;
    first.hotkeys.clear();
    const auto route = CMiniViewHotkeys::trigger(19, Workspace::kTemplate, ws.owner);
    EXPECT_EQ(route.kind, CMiniViewHotkeys::Route::Refused);
    EXPECT_TRUE(first.hotkeys.isEmpty());
    EXPECT_TRUE(second.hotkeys.isEmpty());
    EXPECT_EQ(log.count("[CCustomTabWidget] press hotkey(type:19, templateid:5) but not effective. because ticker "
                        "detail dialog's instance count is more than 1!",
                        "ui"),
              1);
    EXPECT_EQ(ws.runner->seen().size(), 1);
}

TEST(HotkeyRouting, NothingReachesTheViewsWhileAnotherWindowIsActive)
{
    Workspace ws;
    ASSERT_TRUE(ws.active());
    RecordingView* orders = ws.add(4);

    QWidget other;
    other.setGeometry(600, 100, 200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return other.isActiveWindow(); }));
    CMiniViewHotkeys::trigger(15, Workspace::kTemplate, ws.owner);
    EXPECT_TRUE(orders->hotkeys.isEmpty());

    // A modal dialog over the workspace.
    QDialog box(ws.owner);
    box.setModal(true);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return box.isActiveWindow(); }));
    CMiniViewHotkeys::trigger(15, Workspace::kTemplate, ws.owner);
    EXPECT_TRUE(orders->hotkeys.isEmpty());
    box.hide();

    ws.window.activateWindow();
    ASSERT_TRUE(ws.active());
    CMiniViewHotkeys::trigger(15, Workspace::kTemplate, ws.owner);
    EXPECT_EQ(orders->hotkeys, QList<uint>{15});
    EXPECT_TRUE(ws.runner->seen().isEmpty());
}

// What a trader cannot see neither takes a key nor makes it ambiguous: the
// workspace behind another page of its window (where that page's own order
// panel takes the key), and a hidden view beside a shown one.
TEST(HotkeyRouting, OnlyWhatIsShownTakesTheKeyOrMakesItAmbiguous)
{
    LogCapture log;
    Workspace ws;
    ASSERT_TRUE(ws.active());
    RecordingView* flash = ws.add(27);
    RecordingView* chartTrade = ws.add(26);

    // The quote page shown: the workspace neither pages a view nor refuses.
    ws.window.setCurrentWidget(ws.otherPage);
    ASSERT_TRUE(ws.window.isActiveWindow());
    for (uint hotkey : {7u, 11u, 12u}) {
        const auto route = CMiniViewHotkeys::trigger(hotkey, Workspace::kTemplate, ws.owner);
        EXPECT_EQ(route.kind, CMiniViewHotkeys::Route::Nothing) << hotkey;
    }
    EXPECT_TRUE(flash->hotkeys.isEmpty());
    EXPECT_TRUE(chartTrade->hotkeys.isEmpty());
    EXPECT_TRUE(ws.runner->seen().isEmpty());

    // The workspace shown again: both views could take 12, so it is refused.
    ws.window.setCurrentWidget(ws.owner);
    EXPECT_EQ(CMiniViewHotkeys::trigger(12, Workspace::kTemplate, ws.owner).kind, CMiniViewHotkeys::Route::Refused);
    EXPECT_EQ(ws.runner->seen().size(), 1);

    // One of the two hidden: the shown one takes it, no box.
    chartTrade->hide();
    EXPECT_EQ(CMiniViewHotkeys::trigger(12, Workspace::kTemplate, ws.owner).kind, CMiniViewHotkeys::Route::View);
    EXPECT_EQ(flash->hotkeys, QList<uint>{12});
    EXPECT_TRUE(chartTrade->hotkeys.isEmpty());
    EXPECT_EQ(ws.runner->seen().size(), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CCustomTabWidget] press hotkey(type:12, templateid:5) but not effective. "
                                       "because viewlist(27,26)'s instance count is more than 1!"),
                        "ui"),
              1);
    CMiniViewManage::instance()->reset();
}
