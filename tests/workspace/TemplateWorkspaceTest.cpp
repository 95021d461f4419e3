// The workspace's templates end to end over recording views: a save the
// store refuses after a failed configuration download (sandbox customer
// centre) changes nothing and keeps the dialog open, a hostile stored
// template is fitted and capped, a template reloaded while the old views
// close keeps its group accounts, the backup restores tabs and floating
// windows with the limit counted from zero, and the floating window takes
// each hot-key press once. Grabs of a floating window.
#include "BaseConfig.h"
#include "CustomTabPage.h"
#include "CustomTabPopup.h"
#include "CustomTabWidget.h"
#include "CustomerCenterSession.h"
#include "CustomerCenterThread.h"
#include "FakeDialogRunner.h"
#include "LogCapture.h"
#include "LoginDataManager.h"
#include "MiniCustomView.h"
#include "MiniViewGeometry.h"
#include "PaletteSupport.h"
#include "SandboxCustomerCenter.h"
#include "TabTestSupport.h"
#include "TemplateDialogs.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TestViews.h"
#include "UiData.h"
#include "UiMsgNotifyManage.h"
#include "WorkspaceTemplates.h"
#include "WorkspaceUsers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace wt = workspacetemplate;
using testui::FakeDialogRunner;

QJsonObject clock(int top, int left, int group, const QString& account = QString())
{
    QJsonObject view{{"ViewType", 14}, {"groupId", group}, {"geometry", QJsonArray{top, top + 99, left, left + 149}}};
    if (!account.isEmpty())
        view.insert("account", account);
    return view;
}

QJsonObject desk(const QString& name, const QJsonArray& views, const QJsonArray& geometry = QJsonArray())
{
    QJsonObject t{{"templateName", name}, {"templateView", views}};
    if (!geometry.isEmpty())
        t.insert("geometry", geometry);
    return t;
}

class TemplateWorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A template is written to the user's folder before it counts as
        // saved: the tests save into a folder of their own.
        ASSERT_TRUE(home.isValid());
        savedDataDir = BaseConfig::instance()->getSystemAppDataDir();
        savedUserId = BaseConfig::instance()->getUserId();
        BaseConfig::instance()->setSystemAppDataDir(home.filePath("data"));
        BaseConfig::instance()->setUserId("C4001");
        UiMsgNotifyManage::instance()->setDialogRunner(runner);
        store->setCcsRetCode(0);
        store->setCustomTemplate(QJsonObject());
        store->setCustomTradeConfig(QJsonObject());
        for (int kind : {14, 27})
            CMiniViewCreators::registerView(kind, [kind](QWidget* parent) {
                auto* view = new RecordingView(kind, parent);
                view->setMinimumSize(120, 60);
                view->resize(150, 100);
                return view;
            });
    }
    void TearDown() override
    {
        if (workspace)
            workspace->closeFloatingWindows();
        workspace.reset();
        tabtest::processPendingEvents();
        UiMsgNotifyManage::instance()->setDialogRunner(nullptr);
        store->setCcsRetCode(0);
        store->setCustomTemplate(QJsonObject());
        store->setCustomTradeConfig(QJsonObject());
        store->setCcsRetCode(-1);
        BaseConfig::instance()->setSystemAppDataDir(savedDataDir);
        BaseConfig::instance()->setCurrentUser(savedUserId);
    }

    QTemporaryDir home;
    QString savedDataDir;
    QString savedUserId;

    CCustomTabWidget* make(int tabs)
    {
        workspace = std::make_unique<CCustomTabWidget>(nullptr);
        workspace->setDialogRunner(runner);
        workspace->resize(760, 520);
        workspace->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
        for (int i = 0; i < tabs; ++i)
            workspace->addTabButton()->click();
        return workspace.get();
    }
    QList<MiniCustomView*> viewsOf(int templateId) const
    {
        return CMiniViewManage::instance()->getTemplateViews(uint(templateId));
    }
    QList<MiniCustomView*> currentViews() const { return viewsOf(workspace->currentTemplateId()); }
    QStringList tabNames() const
    {
        QStringList names;
        for (int i = 0; i < workspace->count(); ++i)
            names << workspace->customTabBar()->tabData(i).toString();
        return names;
    }
    QStringList contents() const
    {
        QStringList shown;
        for (const auto& seen : runner->seen())
            shown << seen.content;
        return shown;
    }

    CLoginDataManager* store = CLoginDataManager::instance();
    std::shared_ptr<FakeDialogRunner> runner = std::make_shared<FakeDialogRunner>();
    std::unique_ptr<CCustomTabWidget> workspace;
};

// The customer centre's configuration download fails at login: the store
// then refuses every write (its result code stays non-zero).
struct FailedDownload
{
    sandbox::SandboxCustomerCenter ccs;
    std::unique_ptr<CCustomerCenterThread> link = std::make_unique<CCustomerCenterThread>();

    explicit FailedDownload(CLoginDataManager* store)
    {
        ccs.start();
        sandbox::CcsAccount account;
        account.account = "C4001";
        account.password = "pw-4001";
        ccs.addAccount(account);
        ccs.addSession("C4001", "S-4001");
        ccs.setHttpFailure(sandbox::SandboxCustomerCenter::kOwnDataReq,
                           sandbox::SandboxCustomerCenter::HttpFailure::ErrorCode, 401, "expired");
        CCustomerCenterSession* session = link->getSession();
        CCustomerCenterSession::StoreHooks hooks;
        hooks.getCcsRetCode = [store] { return store->getCcsRetCode(); };
        hooks.setCcsRetCode = [store](int code) { store->setCcsRetCode(code); };
        session->setStoreHooks(hooks);
        link->startUp();
        emit session->inConnectCCSSignal(ccs.host(), ccs.port(), ccs.httpPort());
        STLoginInfo login;
        login.result = true;
        login.clientId = "C4001";
        login.sessionId = "S-4001";
        QMetaObject::invokeMethod(session, "outRequesCustomerConfSlot", Qt::QueuedConnection,
                                  Q_ARG(QVariant, QVariant::fromValue(login)));
    }
    ~FailedDownload()
    {
        link->shutDown();
        link.reset();
        ccs.stop();
    }
};

TEST_F(TemplateWorkspaceTest, SaveRefusedLeavesTheTabAndTheTemplatesAndKeepsTheDialogOpen)
{
    const QJsonObject before{{"A", desk("A", {clock(0, 0, 1)})}};
    store->setCustomTemplate(before);
    make(1);
    workspace->loadTemplateViews(desk("Desk", {clock(10, 10, 1), clock(200, 300, 2)}), false);
    const QList<MiniCustomView*> views = currentViews();
    ASSERT_EQ(views.size(), 2);

    FailedDownload login(store);
    ASSERT_TRUE(testsupport::waitUntil([&] { return store->getCcsRetCode() == 401; }));

    QPointer<TemplateSaveDialog> dialog;
    bool openAfterRefusal = false;
    runner->queue({"pushButtonSave", false, [&] {
                       dialog = workspace->findChild<TemplateSaveDialog*>();
                       ASSERT_TRUE(dialog);
                       dialog->form()->nameEdit()->setText("New");
                   }});
    runner->queue({"OKBtn", false, [&] { openAfterRefusal = dialog && dialog->isVisible(); }});
    workspace->cornerButtons()->saveTemplateButton()->click();

    ASSERT_EQ(contents(), QStringList({"", "Failed to save the template."}));
    EXPECT_EQ(runner->seen()[1].parent, dialog.data());
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(store->getCustomTemplate(), before);
    EXPECT_EQ(store->getClientConfig().value("CustomTemplate").toObject(), before);
    EXPECT_EQ(currentViews(), views);
    EXPECT_EQ(workspace->customTabBar()->tabData(0).toString(), "Desk");

    // Once the store may write again, the same dialog's retry saves and
    // closes, and the tab is rebuilt from the stored template.
    store->setCcsRetCode(0);
    ASSERT_TRUE(dialog);
    dialog->form()->nameEdit()->setText("New");
    dialog->form()->saveButton()->click();
    EXPECT_FALSE(dialog && dialog->isVisible());
    const QJsonObject saved = store->getCustomTemplate().value("New").toObject();
    EXPECT_EQ(saved.value("templateView").toArray().size(), 2);
    EXPECT_TRUE(store->getCustomTemplate().contains("A"));
    EXPECT_EQ(workspace->customTabBar()->tabData(0).toString(), "New");
    EXPECT_EQ(currentViews().size(), 2);
    EXPECT_NE(currentViews(), views);
}

TEST_F(TemplateWorkspaceTest, ARefusedDeleteKeepsTheTemplateAndTheManagerOpen)
{
    const QJsonObject before{{"A", desk("A", {clock(0, 0, 1)})}};
    store->setCustomTemplate(before);
    make(1);
    store->setCcsRetCode(-4);
    runner->queue({"pushButtonDelete", false, [&] {
                       auto* manager = workspace->findChild<TemplateControlDialog*>();
                       ASSERT_TRUE(manager);
                       manager->form()->table()->setCurrentCell(0, 1);
                   }});
    runner->queue({"OKBtn"});  // the question
    runner->queue({"OKBtn"});  // the error box
    workspace->cornerButtons()->manageTemplateButton()->click();
    EXPECT_EQ(contents(), QStringList({"", "Do you want to delete templates?", "Failed to save the template."}));
    EXPECT_EQ(store->getCustomTemplate(), before);
}

// The seeded hostile template applied from the manager: 64 views made (the
// rest skipped), each kept one with at least its minimum size and on the
// page, every title bar free (its link badge, lock and close button
// reachable); the views whose minimums the page has no room for are left
// out and named, as a built-in template's are (no view is squeezed under
// another, and the page does not scroll).
TEST_F(TemplateWorkspaceTest, HostileTemplateIsFittedIntoThePageAndCapped)
{
    store->setCustomTemplate(QJsonObject{{"Hostile", sandbox::hostileTemplate()}});
    LogCapture log;
    make(1);
    runner->queue({"pushButtonUse", false, [&] {
                       auto* manager = workspace->findChild<TemplateControlDialog*>();
                       ASSERT_TRUE(manager);
                       manager->form()->table()->setCurrentCell(0, 1);
                   }});
    runner->queue({"OKBtn"});  // the views left out
    workspace->cornerButtons()->manageTemplateButton()->click();
    tabtest::processPendingEvents();
    const QList<MiniCustomView*> views = currentViews();
    EXPECT_EQ(views.size() + log.count("[CCustomTabWidget] view 14 left out", "ui"), wt::kMaxViewsPerTab);
    ASSERT_GE(views.size(), 1);
    EXPECT_LT(views.size(), workspacetemplate::kMaxViewsPerTab);
    QMdiArea* mdi = workspace->currentPage()->mdiArea();
    const QSize area = mdi->viewport()->size();
    QList<QRect> frames;
    for (MiniCustomView* v : views) {
        const QString at = QStringLiteral("%1,%2 %3x%4").arg(v->x()).arg(v->y()).arg(v->width()).arg(v->height());
        frames << v->geometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(v->geometry())) << at.toStdString();
        EXPECT_GE(v->width(), v->minimumWidth());
        EXPECT_GE(v->height(), v->minimumHeight());
    }
    EXPECT_TRUE(wt::titlesFree(frames, MiniCustomView::kTitleBarHeight));
    EXPECT_FALSE(mdi->verticalScrollBar()->isVisible());
    ASSERT_FALSE(runner->seen().isEmpty());
    EXPECT_EQ(runner->seen().last().objectName, "leftOutViewsBox");
    EXPECT_TRUE(runner->seen().last().content.contains("Clock")) << runner->seen().last().content.toStdString();
    EXPECT_EQ(workspace->customTabBar()->tabData(0).toString(), "Hostile");
}

// At the program's start the backup is restored before the workspace is
// shown: the page has no size yet, so the views keep their stored places
// and are fitted once the page is shown with its real size.
TEST_F(TemplateWorkspaceTest, ARestoreBeforeTheWorkspaceShowsFitsTheViewsOnceShown)
{
    store->setCustomTradeConfig(QJsonObject{
        {"0", desk("Desk", {clock(300, 500, 1), clock(100000, -70, 2)})}});
    workspace = std::make_unique<CCustomTabWidget>(nullptr);
    workspace->setDialogRunner(runner);
    workspace->resize(760, 520);
    workspace->restoreTabsLayout();
    ASSERT_EQ(currentViews().size(), 2);
    EXPECT_EQ(currentViews()[0]->pos(), QPoint(500, 300));  // not squeezed into an unsized page
    workspace->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
    const QRect area(QPoint(0, 0), workspace->currentPage()->mdiArea()->viewport()->size());
    ASSERT_TRUE(testsupport::waitUntil([&] { return area.contains(currentViews()[1]->geometry()); }))
        << currentViews()[1]->y();
    EXPECT_TRUE(area.contains(currentViews()[0]->geometry()));
    // Laid out together: the far one below the first, and left of it.
    EXPECT_GT(currentViews()[1]->y(), currentViews()[0]->geometry().bottom());
    EXPECT_EQ(currentViews()[1]->x(), 0);
    EXPECT_FALSE(currentViews()[0]->geometry().intersects(currentViews()[1]->geometry()));
}

// A tab saved on the workspace of a 1600 x 1000 window opened on that of a
// 1024 x 700 one, and the reverse: the views are laid out together (no view
// over another, each on the page), left of and above the same neighbours,
// each taking about the same share of the page. Fitted one by one, the
// large layout overlapped on the small page and the small one stayed in
// the large page's top-left corner.
TEST_F(TemplateWorkspaceTest, ATabSavedAtOneWindowSizeOpensAtTheOtherInProportion)
{
    const QSize large(1544, 930), small(968, 630);  // the workspace at 1600 x 1000 and 1024 x 700
    const QSize largePage(1540, 890), smallPage(965, 600);  // their pages, as a save stores them
    const auto view = [](const QRect& r) {
        return QJsonObject{{"ViewType", 14}, {"groupId", 1}, {"geometry", wt::edgesOf(r)}};
    };
    // A 2 x 2 desk on each page as it was saved there (the small one leaves
    // a margin at its right and bottom, as the reported one did).
    const QList<QRect> onLarge{QRect(0, 0, 900, 500), QRect(900, 0, 640, 500), QRect(0, 500, 500, 390),
                               QRect(500, 500, 1040, 390)};
    const QList<QRect> onSmall{QRect(0, 0, 550, 330), QRect(550, 0, 395, 330), QRect(0, 330, 300, 245),
                               QRect(300, 330, 645, 245)};
    const struct
    {
        const char* name;
        QSize savedOn;
        QList<QRect> saved;
        QSize openedOn;
    } cases[] = {
        {"saved large, opened small", largePage, onLarge, small},
        {"saved small, opened large", smallPage, onSmall, large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray views;
        for (const QRect& r : c.saved)
            views.append(view(r));
        QJsonObject saved = desk("Desk", views);
        saved.insert("pageSize", QJsonArray{c.savedOn.width(), c.savedOn.height()});
        store->setCustomTradeConfig(QJsonObject{{"0", saved}});
        workspace = std::make_unique<CCustomTabWidget>(nullptr);
        workspace->setDialogRunner(runner);
        workspace->resize(c.openedOn);
        workspace->restoreTabsLayout();
        workspace->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
        const QSize page = workspace->currentPage()->mdiArea()->viewport()->size();
        const QRect area(QPoint(0, 0), page);
        QList<MiniCustomView*> restored = currentViews();
        ASSERT_EQ(restored.size(), 4);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            QRect extent;
            for (MiniCustomView* v : restored)
                extent |= v->geometry();
            return extent.right() + 1 >= page.width() * 9 / 10 && area.contains(extent);
        })) << "laid out on the page";
        QList<QRect> frames;
        for (MiniCustomView* v : restored)
            frames << v->geometry();
        for (int i = 0; i < frames.size(); ++i) {
            EXPECT_TRUE(area.contains(frames[i])) << i;
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(frames[i].intersects(frames[j])) << i << " over " << j;
        }
        // Order: the same neighbours left and above.
        EXPECT_LE(frames[0].right(), frames[1].left());
        EXPECT_LE(frames[2].right(), frames[3].left());
        EXPECT_LE(frames[0].bottom(), frames[2].top());
        EXPECT_LE(frames[1].bottom(), frames[3].top());
        // Proportions: each view's share of the saved page's width and
        // height within a few hundredths.
        for (int i = 0; i < frames.size(); ++i) {
            EXPECT_NEAR(double(frames[i].width()) / page.width(), double(c.saved[i].width()) / c.savedOn.width(), 0.03)
                << i;
            EXPECT_NEAR(double(frames[i].height()) / page.height(), double(c.saved[i].height()) / c.savedOn.height(),
                        0.03)
                << i;
        }
        workspace.reset();
        tabtest::processPendingEvents();
    }
}

// A five-view tab saved on the workspace of a 1600 x 1000 window, opened on
// that of a 1024 x 700 one, saved there untouched and opened at 1600 again.
// The views' minimums do not all fit the small page: it keeps the views
// that fit beside those before them, names the rest and shows no scroll
// bar, every close button on the page. The save at the small size writes
// the tab as it was stored (the views left out included), so back at 1600
// the first layout comes back frame for frame. (The small page used to
// scroll by 195 px with two close buttons off it; saved there, the tab
// lost its large layout.)
TEST_F(TemplateWorkspaceTest, ATabOpenedOnASmallerPageFitsItAndComesBackWholeOnTheLargerOne)
{
    const QSize large(1544, 930), small(968, 630);
    // A quote column, a chart and a clock above, an order list and a
    // position below: kinds the palette names.
    const struct
    {
        int kind;
        QSize minimum;
        QRect frame;  // on the large page
    } views[] = {
        {1, QSize(360, 560), QRect(0, 0, 400, 890)},     {6, QSize(500, 300), QRect(400, 0, 700, 500)},
        {4, QSize(400, 200), QRect(400, 500, 570, 390)}, {9, QSize(300, 200), QRect(970, 500, 570, 390)},
        {14, QSize(300, 200), QRect(1100, 0, 440, 500)},
    };
    for (const auto& v : views) {
        const QSize minimum = v.minimum;
        CMiniViewCreators::registerView(v.kind, [kind = v.kind, minimum](QWidget* parent) {
            auto* view = new RecordingView(kind, parent);
            view->setMinimumSize(minimum);
            return view;
        });
    }
    QJsonArray stored;
    for (const auto& v : views)
        stored.append(QJsonObject{{"ViewType", v.kind}, {"groupId", 1}, {"geometry", wt::edgesOf(v.frame)}});
    QJsonObject tab = desk("Desk", stored);
    tab.insert("pageSize", QJsonArray{1540, 890});
    store->setCustomTradeConfig(QJsonObject{{"0", tab}});

    // Opens the backup on a workspace of the size; the views' frames once
    // laid out.
    const auto open = [&](const QSize& size, int expectedViews) {
        EXPECT_TRUE(palettetest::restoreInto(workspace, size, runner));
        const QSize page = workspace->currentPage()->mdiArea()->viewport()->size();
        EXPECT_TRUE(testsupport::waitUntil([&] {
            QRect extent;
            for (MiniCustomView* v : currentViews())
                extent |= v->geometry();
            return currentViews().size() == expectedViews && extent.right() + 1 >= page.width() * 9 / 10;
        })) << "laid out";
        tabtest::processPendingEvents();
        QList<QRect> frames;
        for (MiniCustomView* v : currentViews())
            frames << v->geometry();
        return frames;
    };
    const auto savedBackup = [&] {
        workspace->saveTabsLayout(false);
        return store->getCustomTradeConfig().value("0").toObject();
    };

    const QList<QRect> first = open(large, 5);
    const QJsonObject savedLarge = savedBackup();
    workspace.reset();
    tabtest::processPendingEvents();

    runner->queue({"OKBtn"});  // the views left out
    const QList<QRect> onSmall = open(small, 3);
    QMdiArea* mdi = workspace->currentPage()->mdiArea();
    EXPECT_FALSE(mdi->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(mdi->verticalScrollBar()->isVisible());
    const QRect page = mdi->viewport()->rect();
    for (MiniCustomView* v : currentViews()) {
        auto* close = v->findChild<QPushButton*>("pushButtonClose");
        ASSERT_TRUE(close);
        const QRect button(close->mapTo(mdi->viewport(), QPoint(0, 0)), close->size());
        EXPECT_TRUE(page.contains(button)) << v->getViewType();
        EXPECT_GE(v->width(), v->minimumWidth());
        EXPECT_GE(v->height(), v->minimumHeight());
    }
    EXPECT_TRUE(wt::titlesReachable(onSmall, page.size(), MiniCustomView::kTitleBarHeight));
    ASSERT_FALSE(runner->seen().isEmpty());
    EXPECT_EQ(runner->seen().last().objectName, "leftOutViewsBox");
    EXPECT_TRUE(runner->seen().last().content.contains("Position")) << runner->seen().last().content.toStdString();

    const QJsonObject savedSmall = savedBackup();
    EXPECT_EQ(savedSmall.value("templateView"), savedLarge.value("templateView"));
    EXPECT_EQ(savedSmall.value("pageSize"), savedLarge.value("pageSize"));
    workspace.reset();
    tabtest::processPendingEvents();

    EXPECT_EQ(open(large, 5), first);
}

// Saved while the page is scrolled, the views are written where they lie on
// the page, not where the scroll moved them (x = -70 before): a view the
// user moved on the small page is saved at the small page's size, and
// opened there again lies where it was.
TEST_F(TemplateWorkspaceTest, AScrolledPageSavesItsViewsInPageCoordinates)
{
    make(1);
    workspace->resize(968, 630);
    tabtest::processPendingEvents();
    workspace->loadTemplateViews(desk("Desk", {clock(0, 0, 1), clock(0, 200, 2), clock(150, 0, 1)}), false);
    tabtest::processPendingEvents();
    QList<MiniCustomView*> views = currentViews();
    ASSERT_EQ(views.size(), 3);
    QMdiArea* mdi = workspace->currentPage()->mdiArea();
    // Dragged past the right edge: the page scrolls to it.
    const int farLeft = mdi->viewport()->width() - 60;
    views[1]->move(farLeft, 40);
    ASSERT_TRUE(testsupport::waitUntil([&] { return mdi->horizontalScrollBar()->maximum() > 0; }));
    const QList<QRect> before = [&] {
        QList<QRect> frames;
        for (MiniCustomView* v : views)
            frames << v->geometry();
        return frames;
    }();
    mdi->horizontalScrollBar()->setValue(mdi->horizontalScrollBar()->maximum());
    tabtest::processPendingEvents();
    ASSERT_LT(views[0]->x(), 0) << "scrolled";

    workspace->saveTabsLayout(false);
    const QJsonObject saved = store->getCustomTradeConfig().value("0").toObject();
    const QJsonArray stored = saved.value("templateView").toArray();
    ASSERT_EQ(stored.size(), 3);
    for (int i = 0; i < stored.size(); ++i) {
        wt::Edges e;
        ASSERT_TRUE(wt::readEdges(stored[i].toObject().value("geometry"), e));
        EXPECT_EQ(QRect(QPoint(int(e.left), int(e.top)), QPoint(int(e.right), int(e.bottom))), before[i]) << i;
    }
    const QSize page = mdi->viewport()->size();
    EXPECT_EQ(saved.value("pageSize"), QJsonArray({page.width(), page.height()}));
}

// Reloading the tab's template while its old views are still closing: their
// late deletes must not take the new layout's group accounts or views.
TEST_F(TemplateWorkspaceTest, CloseAndReloadKeepsTheNewLayoutsGroupAccounts)
{
    store->setCustomTemplate(
        QJsonObject{{"Desk", desk("Desk", {clock(0, 0, 1, "ACC-A"), clock(0, 200, 2, "ACC-C"), clock(150, 0, 1, "ACC-B")})}});
    make(1);
    workspace->onUseTemplate("Desk");
    const QList<QPointer<MiniCustomView>> old = [&] {
        QList<QPointer<MiniCustomView>> list;
        for (MiniCustomView* v : currentViews())
            list << v;
        return list;
    }();
    workspace->onUseTemplate("Desk");  // the old views' deletes are still queued
    tabtest::processPendingEvents();
    for (const auto& v : old)
        ASSERT_TRUE(v.isNull());
    const uint id = uint(workspace->currentTemplateId());
    EXPECT_EQ(currentViews().size(), 3);
    const QMap<uint, QString> expected{{1, "ACC-A"}, {2, "ACC-C"}};
    EXPECT_EQ(CMiniViewManage::instance()->getGroupAccounts(id), expected);
}

// With two floating windows open, a backup of six tabs restores exactly six
// workspaces: the windows are closed first, nothing is refused, no
// template id is shared.
TEST_F(TemplateWorkspaceTest, RestoreClosesTheFloatingWindowsFirstAndCountsFromZero)
{
    make(3);
    for (int i = 0; i < 2; ++i)
        workspace->popOutTab(workspace->widget(0), QRect(50 + 20 * i, 50, 300, 200));
    ASSERT_EQ(workspace->floatingWindows().size(), 2);
    QList<QPointer<CCustomTabPopup>> popups;
    for (CCustomTabPopup* p : workspace->floatingWindows())
        popups << p;
    QJsonObject backup;
    for (int i = 0; i < 6; ++i)
        backup.insert(QString::number(i), desk(QStringLiteral("Desk %1").arg(i), {clock(10 * i, 10 * i, 1)}));
    store->setCustomTradeConfig(backup);

    workspace->restoreTabsLayout();
    EXPECT_TRUE(contents().isEmpty()) << contents().join('|').toStdString();
    EXPECT_EQ(tabNames(), QStringList({"Desk 0", "Desk 1", "Desk 2", "Desk 3", "Desk 4", "Desk 5"}));
    EXPECT_EQ(workspace->tabCount(), 6);
    EXPECT_TRUE(workspace->floatingWindows().isEmpty());
    QSet<int> ids;
    for (int i = 0; i < workspace->count(); ++i) {
        const int id = qobject_cast<CCustomTabPage*>(workspace->widget(i))->getTemplateId();
        ids.insert(id);
        EXPECT_EQ(viewsOf(id).size(), 1) << i;
    }
    EXPECT_EQ(ids.size(), 6);
    tabtest::processPendingEvents();
    for (const auto& p : popups)
        EXPECT_TRUE(p.isNull());
}

// Entries beyond the limit are skipped with the tip; none renames a tab or
// adds its views to another. Keys restore in numeric order.
TEST_F(TemplateWorkspaceTest, RefusedEntriesAreSkippedWithTheirTip)
{
    QJsonObject backup;
    for (int i = 0; i < 8; ++i)
        backup.insert(QString::number(i), desk(QStringLiteral("Desk %1").arg(i), {clock(0, 0, 1), clock(120, 0, 2)}));
    backup.insert("10", desk("Late", {clock(0, 0, 1)}));
    store->setCustomTradeConfig(backup);
    make(0);
    workspace->restoreTabsLayout();
    EXPECT_EQ(tabNames(), QStringList({"Desk 0", "Desk 1", "Desk 2", "Desk 3", "Desk 4", "Desk 5"}));
    const QString tip = "A maximum of 6 custom templates can be created!";
    EXPECT_EQ(contents(), QStringList({tip, tip, tip}));
    for (int i = 0; i < workspace->count(); ++i)
        EXPECT_EQ(viewsOf(qobject_cast<CCustomTabPage*>(workspace->widget(i))->getTemplateId()).size(), 2) << i;
}

TEST_F(TemplateWorkspaceTest, TheBackupHoldsTabsThenFloatingWindowsAndRestoresBoth)
{
    make(3);
    workspace->loadTemplateViews(desk("Float A", {clock(0, 0, 1)}), false);
    workspace->popOutTab(workspace->currentPage(), QRect(QPoint(100, 50), QPoint(500, 350)));
    workspace->setCurrentIndex(0);
    workspace->loadTemplateViews(desk("Tab A", {clock(5, 5, 2), clock(130, 5, 3)}), false);
    ASSERT_EQ(workspace->floatingWindows().size(), 1);
    workspace->saveTabsLayout(false);
    const QJsonObject backup = store->getCustomTradeConfig();
    ASSERT_EQ(backup.keys(), QStringList({"0", "1", "2"}));
    const QJsonObject window = backup.value("2").toObject();
    EXPECT_EQ(window.value("templateName").toString(), "Float A");
    EXPECT_FALSE(window.contains("templateRemark"));
    EXPECT_EQ(window.value("geometry").toArray(), (QJsonArray{50, 350, 100, 500}));
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}$)")
                    .match(window.value("datetime").toString())
                    .hasMatch());
    EXPECT_EQ(backup.value("0").toObject().value("templateRemark").toString(), "customView_backup");

    QPointer<CCustomTabPopup> first = workspace->floatingWindows().first();
    workspace.reset();
    tabtest::processPendingEvents();
    EXPECT_TRUE(first.isNull());
    make(0);
    workspace->restoreTabsLayout();
    EXPECT_EQ(tabNames(), QStringList({"Tab A", "Module 1"}));
    ASSERT_EQ(workspace->floatingWindows().size(), 1);
    CCustomTabPopup* popup = workspace->floatingWindows().first();
    EXPECT_EQ(popup->geometry(), QRect(QPoint(100, 50), QPoint(500, 350)));
    EXPECT_EQ(viewsOf(popup->templateId()).size(), 1);
    EXPECT_EQ(workspace->tabCount(), 3);
}

// A press in the active floating window reaches its one view once; a held
// key's repeats and the main window's signal for a window that is not
// active reach nothing.
TEST_F(TemplateWorkspaceTest, TheFloatingWindowTakesEachHotKeyPressOnce)
{
    const HotkeyCodeMap keys = store->getShotcutKey();
    const int shortCut = store->getViewParam(4);
    store->setShotcutKey({{int(Qt::Key_F7), 7}});
    store->setViewParam(4, 1);
    tabtest::loginWithTradeRight(true);  // the flash-order kind needs it
    make(2);
    workspace->loadTemplateViews(desk("Flash", {QJsonObject{{"ViewType", 27}}}), false);
    auto* view = static_cast<RecordingView*>(currentViews().first());
    workspace->popOutTab(workspace->currentPage(), QRect(80, 80, 400, 300));
    CCustomTabPopup* popup = workspace->floatingWindows().first();
    popup->activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return popup->isActiveWindow(); }));
    popup->setFocus();

    QKeyEvent press(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &press);
    EXPECT_EQ(view->hotkeys, QList<uint>({7}));
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(popup, &repeat);
    EXPECT_EQ(view->hotkeys, QList<uint>({7}));

    workspace->activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return workspace->isActiveWindow(); }));
    emit UiData::instance()->hotkeyTriggerSignal(BaseConfig::HotKeyFunType(7));
    EXPECT_EQ(view->hotkeys, QList<uint>({7}));

    store->setShotcutKey(keys);
    store->setViewParam(4, shortCut);
}

TEST(CustomTabPopupTest, EdgeResizeRules)
{
    const QRect frame(QPoint(100, 100), QPoint(499, 399));  // 400 x 300
    const QSize minSize(200, 150);
    const QSize maxSize(600, 450);
    using miniview::EdgeBottom;
    using miniview::EdgeLeft;
    using miniview::EdgeRight;
    using miniview::EdgeTop;
    struct Case
    {
        const char* name;
        QRect frame;
        int edges;
        QPoint cursor;
        QRect expected;
    } cases[] = {
        {"top follows", frame, EdgeTop, {0, 80}, QRect(QPoint(100, 80), QPoint(499, 399))},
        {"bottom-right corner", frame, EdgeBottom | EdgeRight, {520, 420}, QRect(QPoint(100, 100), QPoint(520, 420))},
        {"left follows", frame, EdgeLeft, {150, 0}, QRect(QPoint(150, 100), QPoint(499, 399))},
        {"at the minimum width the left edge only grows",
         QRect(100, 100, 200, 300), EdgeLeft, {150, 0}, QRect(QPoint(100, 100), QPoint(299, 399))},
        {"at the minimum width it may grow", QRect(100, 100, 200, 300), EdgeLeft, {60, 0},
         QRect(QPoint(60, 100), QPoint(299, 399))},
        {"at the maximum height the bottom only shrinks", QRect(100, 100, 400, 450), EdgeBottom, {0, 700},
         QRect(QPoint(100, 100), QPoint(499, 549))},
        {"at the maximum height it may shrink", QRect(100, 100, 400, 450), EdgeBottom, {0, 500},
         QRect(QPoint(100, 100), QPoint(499, 500))},
        {"top wins over bottom", frame, EdgeTop | EdgeBottom, {0, 90}, QRect(QPoint(100, 90), QPoint(499, 399))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CCustomTabPopup::resizedFrame(c.frame, c.edges, c.cursor, minSize, maxSize), c.expected);
    }
}

TEST_F(TemplateWorkspaceTest, TitleDragEdgePressAndTheMaximiseButton)
{
    make(2);
    workspace->popOutTab(workspace->currentPage(), QRect(100, 100, 400, 300));
    CCustomTabPopup* popup = workspace->floatingWindows().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    QWidget* title = popup->findChild<QWidget*>("commonWidgetTittle");
    ASSERT_TRUE(title);
    int released = 0;
    QObject::connect(popup, &CCustomTabPopup::dragRelease, popup, [&] { ++released; });

    // The right button neither drags nor resizes.
    const QPoint inTitle = title->mapTo(popup, QPoint(60, 10));
    QTest::mousePress(popup, Qt::RightButton, {}, inTitle);
    QTest::mouseRelease(popup, Qt::RightButton, {}, inTitle);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(popup->property("SelectedWidget").toString(), "false");
    // A left press in the title drags; the release reports the corner.
    QTest::mousePress(popup, Qt::LeftButton, {}, inTitle);
    EXPECT_EQ(popup->property("SelectedWidget").toString(), "true");
    QTest::mouseRelease(popup, Qt::LeftButton, {}, inTitle);
    EXPECT_EQ(released, 1);
    // Within three pixels of the edge it resizes, even over the title.
    QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(1, 10));
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(1, 10));
    EXPECT_EQ(released, 1);

    auto* maximise = popup->findChild<QPushButton*>("pushButtonMaximized");
    maximise->click();
    EXPECT_TRUE(popup->isMaximizedByButton());
    EXPECT_EQ(maximise->property("SelectedWidget").toString(), "true");
    maximise->click();
    EXPECT_FALSE(popup->isMaximizedByButton());
    EXPECT_EQ(maximise->property("SelectedWidget").toString(), "false");
}

// The tab's template menu lists the user's own templates after the built-in
// ones, and ends with the template manager, where they are deleted. A
// user's template chosen there asks before replacing the tab's views, like
// a built-in one.
TEST_F(TemplateWorkspaceTest, TheTabsTemplateMenuOffersTheUsersTemplatesAndTheManager)
{
    tabtest::loginWithTradeRight(false);
    store->setCustomTemplate(QJsonObject{{"Desk & Co", desk("Desk & Co", {clock(0, 0, 1), clock(0, 200, 2)})},
                                         {"Night", desk("Night", {clock(0, 0, 3)})}});
    make(1);
    workspace->buttonClickCreatMiniClockView();
    auto* button = qobject_cast<QPushButton*>(workspace->customTabBar()->tabButton(0, QTabBar::RightSide));
    ASSERT_TRUE(button);
    // Opens the menu, reads its entries and triggers the one named.
    const auto choose = [&](const QString& entry) {
        QStringList texts;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !texts.isEmpty())
                return;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                texts << a->text();
                if (a->text() == entry)
                    chosen = a;
            }
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        poll.start(10);
        button->click();
        poll.stop();
        return texts;
    };

    runner->queue({"CancelBtn"});  // the override question
    const QStringList texts = choose("Desk && Co");
    EXPECT_EQ(texts.mid(texts.size() - 3), QStringList({"Desk && Co", "Night", "Template Manage"}));
    EXPECT_EQ(contents(), QStringList({"Do you want to override the current template layout?"}));
    EXPECT_EQ(currentViews().size(), 1);
    runner->queue({"OKBtn"});
    choose("Desk && Co");
    tabtest::processPendingEvents();
    EXPECT_EQ(currentViews().size(), 2);
    EXPECT_EQ(workspace->customTabBar()->tabData(0).toString(), "Desk & Co");

    // The manager, from the menu, deletes one.
    runner->queue({"pushButtonDelete", false, [&] {
                       auto* manager = workspace->findChild<TemplateControlDialog*>();
                       ASSERT_TRUE(manager);
                       manager->form()->table()->setCurrentCell(0, 1);
                   }});
    runner->queue({"OKBtn"});  // the question
    choose("Template Manage");
    EXPECT_EQ(store->getCustomTemplate().size(), 1);
}

// A floating window lies whole on the screen however it was asked to
// float, and docks where the cursor is released over the tab bar, not
// where its corner lies.
TEST_F(TemplateWorkspaceTest, AFloatingWindowLiesOnTheScreenAndDocksUnderTheCursor)
{
    make(3);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Dragged out near the bottom right corner, nearly as large as the screen.
    const QSize size(screen.width() - 56, screen.height() - 108);
    workspace->popOutTab(workspace->widget(0), QRect(screen.center(), size));
    ASSERT_EQ(workspace->floatingWindows().size(), 1);
    CCustomTabPopup* popup = workspace->floatingWindows().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_TRUE(screen.contains(popup->geometry())) << popup->x() << "," << popup->y();
    EXPECT_EQ(popup->size(), size);
    // Larger than the screen: the screen's size.
    workspace->popOutTab(workspace->widget(0), QRect(-300, -200, screen.width() + 400, screen.height() + 300));
    ASSERT_EQ(workspace->floatingWindows().size(), 2);
    EXPECT_EQ(workspace->floatingWindows().last()->geometry(), screen);
    workspace->floatingWindows().last()->close();
    tabtest::processPendingEvents();

    popup->setGeometry(300, 300, 400, 300);
    QWidget* title = popup->findChild<QWidget*>("commonWidgetTittle");
    ASSERT_TRUE(title);
    // Pressed far right in the title: the window's corner stays left of the
    // bar while the cursor is over it.
    const QPoint press = title->mapTo(popup, QPoint(350, 10));
    QTest::mousePress(popup, Qt::LeftButton, {}, press);
    CCustomTradeTabBar* bar = workspace->customTabBar();
    const QPoint target = bar->mapToGlobal(QPoint(60, bar->height() / 2));
    QMouseEvent move(QEvent::MouseMove, popup->mapFromGlobal(target), target, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(popup, &move);
    EXPECT_FALSE(bar->rect().contains(bar->mapFromGlobal(popup->frameGeometry().topLeft())));
    EXPECT_EQ(bar->property("SelectedWidget").toString(), "true");
    QMouseEvent release(QEvent::MouseButtonRelease, popup->mapFromGlobal(target), target, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(popup, &release);
    tabtest::processPendingEvents();
    EXPECT_TRUE(workspace->floatingWindows().isEmpty());
    EXPECT_EQ(workspace->count(), 2);  // one tab left beside the window, then the window docked
}

// A floating window dropped on the tab strip docks wherever the strip is
// drawn: on a tab, and on the empty part right of the tabs, which used to
// leave the window floating where it was dropped. Below the strip (on the
// page) it stays a window.
TEST_F(TemplateWorkspaceTest, AWindowDroppedAnywhereOnTheTabStripDocks)
{
    make(2);
    workspace->resize(1200, 520);
    tabtest::processPendingEvents();
    CCustomTradeTabBar* bar = workspace->customTabBar();
    const int stripMiddle = bar->y() + bar->height() / 2;
    const struct
    {
        const char* name;
        QPoint at;  // in the workspace
        bool docks;
    } drops[] = {
        {"on the first tab", QPoint(bar->x() + 30, stripMiddle), true},
        {"on the strip's empty middle", QPoint(workspace->width() / 2 + 100, stripMiddle), true},
        {"near the strip's right end", QPoint(workspace->width() - 200, stripMiddle), true},
        {"on the page below the strip", QPoint(workspace->width() / 2, bar->height() + 80), false},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.name);
        ASSERT_GT(workspace->count(), 1);
        workspace->popOutTab(workspace->widget(0), QRect(300, 300, 400, 300));
        ASSERT_EQ(workspace->floatingWindows().size(), 1);
        CCustomTabPopup* popup = workspace->floatingWindows().first();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        ASSERT_FALSE(bar->geometry().contains(d.at) && !d.docks);
        const int tabsBefore = workspace->count();
        QWidget* title = popup->findChild<QWidget*>("commonWidgetTittle");
        ASSERT_TRUE(title);
        QTest::mousePress(popup, Qt::LeftButton, {}, title->mapTo(popup, QPoint(100, 10)));
        const QPoint target = workspace->mapToGlobal(d.at);
        QMouseEvent move(QEvent::MouseMove, popup->mapFromGlobal(target), target, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(popup, &move);
        EXPECT_EQ(bar->property("SelectedWidget").toString(), d.docks ? "true" : "false");
        QMouseEvent release(QEvent::MouseButtonRelease, popup->mapFromGlobal(target), target, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(popup, &release);
        tabtest::processPendingEvents();
        EXPECT_EQ(workspace->floatingWindows().isEmpty(), d.docks);
        EXPECT_EQ(workspace->count(), tabsBefore + (d.docks ? 1 : 0));
        workspace->closeFloatingWindows();
        tabtest::processPendingEvents();
        if (workspace->count() < 2)
            workspace->addTabButton()->click();
    }
}

TEST_F(TemplateWorkspaceTest, AFloatingWindowsTitleFollowsTheLanguage)
{
    make(4);
    const struct
    {
        QString name;
        QString chinese;
    } cases[] = {{"Module 3", "模块 3"}, {"Futures", "期货"}, {"Multi-Quote", "多行情"}, {"My desk", "My desk"}};
    QList<CCustomTabPopup*> popups;
    for (const auto& c : cases) {
        workspace->setCurrentIndex(0);
        workspace->customTabBar()->setCurrentTabName(c.name);
        workspace->popOutTab(workspace->currentPage(), QRect(40, 40, 300, 200));
        popups << workspace->floatingWindows().last();
    }
    {
        testui::LanguageScope chinese(0);
        // The language change reaches the windows as posted events.
        for (int i = 0; i < popups.size(); ++i) {
            auto* title = popups[i]->findChild<QLabel*>("labelTittle");
            EXPECT_TRUE(testsupport::waitUntil([&] { return title->text() == cases[i].chinese; }))
                << i << " " << title->text().toStdString();
        }
    }
    // Back in English the stored name shows again (the page keeps it).
    for (int i = 0; i < popups.size(); ++i)
        EXPECT_TRUE(testsupport::waitUntil([&] { return popups[i]->windowTitle() == cases[i].name; })) << i;
}

TEST_F(TemplateWorkspaceTest, GrabsOfAFloatingWindow)
{
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix =
            language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        make(2);
        workspace->loadTemplateViews(
            desk("Futures", {clock(5, 5, 1), clock(5, 170, 2), clock(120, 5, 1)}), false);
        workspace->popOutTab(workspace->currentPage(), QRect(60, 60, 360, 260));
        CCustomTabPopup* popup = workspace->floatingWindows().first();
        testui::grabForReview(popup, "workspace", "floating_window" + suffix, theme);
        testui::expectTextFits(popup, QStringLiteral("floating_window"));
        workspace->closeFloatingWindows();
        workspace.reset();
        tabtest::processPendingEvents();
    });
}

} // namespace
