// Every built-in template, made of the program's real views, lies on the
// workspace at the sizes a user has (the Trade page of a 1600 x 1000 and a
// 1024 x 700 window) in every font size: no view over another, each view on
// the page (or, where the views' minimum sizes need more than a small page
// has, within reach of the page's scroll bars; at the default font size
// always on the page, the views that do not fit left out and named), and a
// wide page used, not a fixed 1,120 px corner of it. The Chart Trade view
// opened from the palette lies within the page and its quick window over
// its own chart, and shows its texts whole at the template's size and the
// palette's, each field name of its order column clear of its value. Review grabs of each template (dark, white; three languages;
// both sizes) with TERMINAL_SCREENSHOT_DIR set.
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "BaseConfig.h"
#include "BuySellWidget.h"
#include "CandlestickChartWidget.h"
#include "CustomTool.h"
#include "ChartViews.h"
#include "CustomTabPage.h"
#include "CustomTabWidget.h"
#include "DrawTradingTradeWidget.h"
#include "FakeDialogRunner.h"
#include "InfoMiniViews.h"
#include "LoginDataManager.h"
#include "MiniChartTradeView.h"
#include "MiniCustomView.h"
#include "MiniViewCreators.h"
#include "MiniViewManage.h"
#include "PaletteSupport.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TickChartView.h"
#include "TradeMiniViews.h"
#include "UpQuoteMainPage.h"
#include "WorkspaceTemplates.h"

namespace {

namespace wt = workspacetemplate;

// The workspace (tab widget) inside the main window of each size: the
// window less its navigation bar, title bar, status bar and margins.
struct WindowSize
{
    const char* name;
    QSize workspace;
    int fitsFont;  // up to this font size every template's views fit on the page
};
const WindowSize kSizes[] = {{"1600x1000", QSize(1544, 930), 1}, {"1024x700", QSize(968, 630), 1}};

class BuiltInTemplatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shipped program folder: the built-in layouts and the view sizes.
        BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
        STLoginInfo login;
        login.entitlement = QStringLiteral("TRADE.HKFE,CORPRO.PREMIUM");
        CSessionInfo::instance()->setLoginInfo(login);
        TickChartView::setTickSource({[](const QString&, const QString&, int, UiQuotationDataCallBack*) {},
                                      [](const QString&) {}});
        infoviews::registerMiniViews();
        tradeviews::registerMiniViews();
        charts::registerMiniViews();
        // As at the program's start: the configuration reads the user's
        // font size from the store (the quote view's width follows it).
        CLoginDataManager::instance()->registerSeams(nullptr);
        savedFont = CLoginDataManager::instance()->getViewParam(5);
    }
    void TearDown() override
    {
        workspace.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CLoginDataManager::instance()->setViewParam(5, savedFont);
        CMiniViewCreators::clear();
        TickChartView::setTickSource({});
        CSessionInfo::instance()->setLoginInfo(STLoginInfo());
        BaseConfig::instance()->setApplicationDir(QString());
    }

    void make(const QSize& size)
    {
        workspace.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        workspace = std::make_unique<CCustomTabWidget>(nullptr);
        workspace->setDialogRunner(runner);
        workspace->resize(size);
        workspace->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
        workspace->addTabButton()->click();
    }

    QSize pageArea() const { return workspace->currentPage()->mdiArea()->viewport()->size(); }

    // A new workspace of the size, given the stored tab backup and shown.
    void restoreInto(const QSize& size) { EXPECT_TRUE(palettetest::restoreInto(workspace, size, runner)); }

    // The current tab's views from the bottom of the stack to its top.
    QList<QMdiSubWindow*> stacked() const
    {
        return workspace->currentPage()->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    }

    void clearTab()
    {
        CMiniViewManage::instance()->deleteTemplateViews(uint(workspace->currentTemplateId()));
        CMiniViewManage::instance()->addTemplate(workspace->currentTemplateId());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::shared_ptr<testui::FakeDialogRunner> runner = std::make_shared<testui::FakeDialogRunner>();
    std::unique_ptr<CCustomTabWidget> workspace;
    int savedFont = 1;
};

TEST_F(BuiltInTemplatesTest, EveryViewLiesOnTheWorkspaceWithNoViewOverAnother)
{
    const QJsonObject builtIn = BaseConfig::instance()->readCommonCustomView();
    ASSERT_EQ(builtIn.size(), 6);
    for (const WindowSize& size : kSizes) {
        make(size.workspace);
        const QSize area = pageArea();
        for (int font = 0; font <= 3; ++font) {
            CLoginDataManager::instance()->setViewParam(5, font);
            for (const QString& key : builtIn.keys()) {
                const QString name = builtIn.value(key).toObject().value("templateName").toString();
                SCOPED_TRACE(QStringLiteral("%1, font %2, %3").arg(size.name).arg(font).arg(name).toStdString());
                const int seenBefore = int(runner->seen().size());
                workspace->onUseCommonTemplateSlot(key);
                runner->queue({"OKBtn"});  // the next template replaces this one
                QApplication::processEvents();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                // Views left out (the page too small for their minimums)
                // are named in a box.
                const int offered = builtIn.value(key).toObject().value("templateView").toArray().size();
                QString leftOutBox;
                for (int i = seenBefore; i < runner->seen().size(); ++i)
                    if (runner->seen()[i].objectName == QLatin1String("leftOutViewsBox"))
                        leftOutBox = runner->seen()[i].content;
                QList<QRect> frames;
                QMdiSubWindow* rightmost = nullptr;
                for (QMdiSubWindow* view : stacked()) {
                    frames << view->geometry();
                    if (!rightmost || view->geometry().right() > rightmost->geometry().right())
                        rightmost = view;
                }
                ASSERT_GE(frames.size(), 1);
                if (size.fitsFont >= font && font == 1)
                    EXPECT_EQ(frames.size() < offered, !leftOutBox.isEmpty()) << leftOutBox.toStdString();
                const auto shown = [&] {
                    QStringList list;
                    for (const QRect& f : frames)
                        list << QStringLiteral("(%1,%2 %3x%4)").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
                    return list.join(' ').toStdString();
                };
                // No view over another (a cascade hid the views below it).
                for (int j = 0; j < frames.size(); ++j)
                    for (int i = 0; i < j; ++i)
                        EXPECT_FALSE(frames[j].intersects(frames[i])) << i << " and " << j << ": " << shown();
                // On the page, or where the views' minimums need more than
                // the page has (a small window, the larger font sizes),
                // reached by the page's scroll bars. At the sizes a new user
                // has, all on the page.
                if (size.fitsFont >= font)
                    EXPECT_TRUE(wt::titlesReachable(frames, area, MiniCustomView::kTitleBarHeight)) << shown();
                QMdiArea* mdi = workspace->currentPage()->mdiArea();
                for (const QRect& f : frames) {
                    if (f.right() >= area.width())
                        EXPECT_GE(mdi->horizontalScrollBar()->maximum(), f.right() + 1 - mdi->viewport()->width())
                            << shown();
                    if (f.bottom() >= area.height())
                        EXPECT_GE(mdi->verticalScrollBar()->maximum(), f.bottom() + 1 - mdi->viewport()->height())
                            << shown();
                }
                // The page's width is used: the rightmost view reaches the
                // page's last tenth, or is as wide as it may be (a quote
                // view's fixed width leaves its column's rest).
                ASSERT_TRUE(rightmost);
                if (rightmost->width() < rightmost->maximumWidth())
                    EXPECT_GT(rightmost->geometry().right() + 1, area.width() * 9 / 10)
                        << "right edge " << rightmost->geometry().right() << " of " << area.width();
            }
        }
        clearTab();
    }
}

// A tab saved on the workspace of a 1600 x 1000 window, opened on that of a
// 1024 x 700 one, saved there untouched and opened at 1600 again: the
// default Futures tab and a tab of five views. At 1024 the tab lies on the
// page (no scroll bar, every close button on it; the views that do not fit
// left out and named), nothing is saved left of or above the page, and at
// 1600 the first layout comes back frame for frame. (The Futures tab used
// to scroll 70 px sideways with the K-line's and Position's close buttons
// off the page; saved there at x = -70, it came back at 1600 with a hole.)
TEST_F(BuiltInTemplatesTest, ASavedTabOpensOnASmallerPageAndComesBackWholeOnTheLarger)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    const int ccsCode = store->getCcsRetCode();
    store->setCcsRetCode(0);  // the store writes
    CLoginDataManager::instance()->setViewParam(5, 1);
    const auto view = [](int kind, const QRect& r) {
        return QJsonObject{{"ViewType", kind}, {"groupId", 1}, {"geometry", wt::edgesOf(r)}};
    };
    QJsonObject fiveViews{{"templateName", "Five"},
                          {"templateView", QJsonArray{view(1, QRect(0, 0, 620, 445)), view(6, QRect(620, 0, 920, 445)),
                                                      view(4, QRect(0, 445, 620, 445)), view(9, QRect(620, 445, 460, 445)),
                                                      view(8, QRect(1080, 445, 460, 445))}},
                          {"pageSize", QJsonArray{1540, 890}}};
    const struct
    {
        const char* name;
        QJsonObject backup;  // none: the built-in layout
    } cases[] = {{"the default Futures tab", {}}, {"five views", QJsonObject{{"0", fiveViews}}}};
    // The backup opened on a workspace of the size; the views' frames.
    const auto open = [&](const QSize& size) {
        restoreInto(size);
        const QSize area = pageArea();
        EXPECT_TRUE(testsupport::waitUntil([&] {
            QRect extent;
            for (QMdiSubWindow* v : stacked())
                extent |= v->geometry();
            return !stacked().isEmpty() && extent.right() + 1 >= area.width() * 3 / 4;
        }));
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QRect> frames;
        for (auto* v : CMiniViewManage::instance()->getTemplateViews(uint(workspace->currentTemplateId())))
            frames << v->geometry();
        return frames;
    };
    const auto describe = [](const QList<QRect>& frames) {
        QStringList list;
        for (const QRect& f : frames)
            list << QStringLiteral("(%1,%2 %3x%4)").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
        return list.join(' ').toStdString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->setCustomTradeConfig(c.backup);
        const QList<QRect> first = open(kSizes[0].workspace);
        ASSERT_GE(first.size(), 4) << describe(first);
        workspace->saveTabsLayout(false);
        const QJsonObject savedLarge = store->getCustomTradeConfig();

        runner->queue({"OKBtn"});  // views left out, if any
        const QList<QRect> small = open(kSizes[1].workspace);
        QMdiArea* mdi = workspace->currentPage()->mdiArea();
        EXPECT_FALSE(mdi->horizontalScrollBar()->isVisible()) << describe(small);
        EXPECT_FALSE(mdi->verticalScrollBar()->isVisible()) << describe(small);
        const QRect page = mdi->viewport()->rect();
        for (auto* v : CMiniViewManage::instance()->getTemplateViews(uint(workspace->currentTemplateId()))) {
            auto* close = v->findChild<QPushButton*>("pushButtonClose");
            ASSERT_TRUE(close);
            EXPECT_TRUE(page.contains(QRect(close->mapTo(mdi->viewport(), QPoint(0, 0)), close->size())))
                << v->getViewType() << ": " << describe(small);
        }
        EXPECT_TRUE(wt::titlesReachable(small, page.size(), MiniCustomView::kTitleBarHeight)) << describe(small);
        workspace->saveTabsLayout(false);
        const QJsonObject savedSmall = store->getCustomTradeConfig();
        for (const QJsonValue& v : savedSmall.value("0").toObject().value("templateView").toArray()) {
            wt::Edges e;
            ASSERT_TRUE(wt::readEdges(v.toObject().value("geometry"), e));
            EXPECT_GE(e.left, 0);
            EXPECT_GE(e.top, 0);
        }

        const QList<QRect> again = open(kSizes[0].workspace);
        EXPECT_EQ(again, first) << describe(again) << " against " << describe(first);
        clearTab();
    }
    store->setCustomTradeConfig(QJsonObject());
    store->setCcsRetCode(ccsCode);
}

// A tab built as a user builds it: sixteen views opened from the palette,
// each at the page's centre over the ones before it, at 1600 x 1000. Saved
// and opened on the same size it comes back frame for frame, every view
// kept, no box; opened at 1024 x 700 it lies on the page (the views that do
// not fit named) and, saved there untouched, comes back at 1600 as first
// saved. (The same-size restart moved each view below the title bars it
// covered, ran off the page and left out Chart Trade and Combo Trade.)
TEST_F(BuiltInTemplatesTest, AStackOfPaletteViewsComesBackAsSavedOnTheSameSizeAndAfterASmallerOne)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    const int ccsCode = store->getCcsRetCode();
    store->setCcsRetCode(0);  // the store writes
    CLoginDataManager::instance()->setViewParam(5, 1);
    // The views at their styled sizes (and the review grabs in the theme).
    testui::UiThemeScope theme(BaseConfig::Themes_Dark);
    const int kinds[] = {1, 6, 13, 21, 2, 16, 10, 27, 26, 22, 4, 5, 8, 9, 23, 14};
    make(kSizes[0].workspace);
    workspace->refreshToolBoxKinds();
    CustomTool* tool = workspace->toolBox();
    ASSERT_TRUE(tool);
    for (int kind : kinds) {
        QToolButton* button = tool->buttonForViewType(kind);
        ASSERT_TRUE(button && button->isEnabled()) << kind;
        button->click();
    }
    QApplication::processEvents();
    const auto frames = [&] {
        QList<QRect> list;
        for (auto* v : CMiniViewManage::instance()->getTemplateViews(uint(workspace->currentTemplateId())))
            list << v->geometry();
        return list;
    };
    const QList<QRect> built = frames();
    ASSERT_EQ(built.size(), int(std::size(kinds)));
    testui::grabForReview(workspace.get(), "templates", "palette_stack_built_1600x1000", BaseConfig::Themes_Dark);
    ASSERT_FALSE(wt::titlesFree(built, MiniCustomView::kTitleBarHeight)) << "the views lie over one another";
    // The kind and frame of each view of the stored tab (a view's own
    // settings, a watch list's column widths, follow its size).
    const auto storedFrames = [&] {
        QStringList list;
        for (const QJsonValue& v : store->getCustomTradeConfig().value("0").toObject().value("templateView").toArray()) {
            wt::Edges e;
            EXPECT_TRUE(wt::readEdges(v.toObject().value("geometry"), e));
            list << QStringLiteral("%1 (%2,%3)-(%4,%5)")
                        .arg(v.toObject().value("ViewType").toInt())
                        .arg(e.left)
                        .arg(e.top)
                        .arg(e.right)
                        .arg(e.bottom);
        }
        return list;
    };
    workspace->saveTabsLayout(false);
    const QStringList stored = storedFrames();
    ASSERT_EQ(stored.size(), built.size());

    int mark = 0;  // the boxes shown before the last opening
    const auto open = [&](const QSize& size) {
        mark = int(runner->seen().size());
        restoreInto(size);
        // The deferred layout of a page restored before it was shown.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return frames();
    };
    // The boxes the last opening showed.
    const auto boxes = [&] {
        QStringList shown;
        for (int i = mark; i < runner->seen().size(); ++i)
            shown << runner->seen()[i].objectName + ": " + runner->seen()[i].content;
        return shown;
    };
    EXPECT_EQ(open(kSizes[0].workspace), built);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(" | ").toStdString();
    testui::grabForReview(workspace.get(), "templates", "palette_stack_restored_1600x1000", BaseConfig::Themes_Dark);
    workspace->saveTabsLayout(false);
    EXPECT_EQ(storedFrames(), stored);

    runner->queue({"OKBtn"});  // the views left out
    const QList<QRect> small = open(kSizes[1].workspace);
    ASSERT_GE(small.size(), 1);
    EXPECT_EQ(small.size() < built.size(), !boxes().isEmpty()) << boxes().join(" | ").toStdString();
    EXPECT_TRUE(wt::titlesReachable(small, pageArea(), MiniCustomView::kTitleBarHeight));
    testui::grabForReview(workspace.get(), "templates", "palette_stack_restored_1024x700", BaseConfig::Themes_Dark);
    workspace->saveTabsLayout(false);
    EXPECT_EQ(storedFrames(), stored);

    EXPECT_EQ(open(kSizes[0].workspace), built);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(" | ").toStdString();
    testui::grabForReview(workspace.get(), "templates", "palette_stack_back_1600x1000", BaseConfig::Themes_Dark);
    clearTab();
    store->setCustomTradeConfig(QJsonObject());
    store->setCcsRetCode(ccsCode);
}

// The Futures template at 1024 x 700 and the default font size: the quote
// view's fixed width leaves no room beside it for the K-line, and the order
// list's minimum none for the position beside it. It keeps each view that
// fits beside the ones before it (the quote view and the order list below
// it) and names the two others; leaving out its last views until the rest
// fitted kept the quote view alone, 270 px of the page empty beside it.
TEST_F(BuiltInTemplatesTest, TheFuturesTemplateOnASmallPageKeepsEveryViewThatFits)
{
    CLoginDataManager::instance()->setViewParam(5, 1);
    make(kSizes[1].workspace);
    runner->queue({"OKBtn"});
    workspace->onUseCommonTemplateSlot(QStringLiteral("1"));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<int> kinds;
    QList<QRect> frames;
    for (auto* v : CMiniViewManage::instance()->getTemplateViews(uint(workspace->currentTemplateId()))) {
        kinds << v->getViewType();
        frames << v->geometry();
    }
    EXPECT_EQ(kinds, QList<int>({1, 4}));
    EXPECT_TRUE(wt::titlesReachable(frames, pageArea(), MiniCustomView::kTitleBarHeight));
    ASSERT_FALSE(runner->seen().isEmpty());
    EXPECT_EQ(runner->seen().last().objectName, "leftOutViewsBox");
    // As read: the names' word joiners draw nothing, their no-break spaces
    // show as spaces.
    QString note = runner->seen().last().content;
    note.remove(QChar(0x2060)).replace(QChar(0x00A0), QLatin1Char(' '));
    EXPECT_EQ(note, "The window is too small for the whole layout. Left out: K-line, Position.");
    clearTab();
}

TEST_F(BuiltInTemplatesTest, TheChartTradeViewOpensWithinThePageAndItsQuickWindowOverItsChart)
{
    for (const WindowSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        make(size.workspace);
        // A quote view at the page's corner, where the quick window used to
        // go home.
        workspace->buttonClickCreatMiniQuotView();
        workspace->buttonChartTradeView();
        QApplication::processEvents();
        const QList<QMdiSubWindow*> views = stacked();
        ASSERT_EQ(views.size(), 2);
        auto* chartTrade = qobject_cast<CMiniChartTradeView*>(views.last());
        ASSERT_TRUE(chartTrade);
        const QRect area(QPoint(0, 0), pageArea());
        EXPECT_TRUE(area.contains(chartTrade->geometry()))
            << chartTrade->geometry().x() << "," << chartTrade->geometry().y() << " " << chartTrade->width() << "x"
            << chartTrade->height();
        CBuySellWidget* quick = chartTrade->page()->buySellWidget();
        CandlestickChartWidget* chart = chartTrade->page()->chart();
        const auto onScreen = [](QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        // Inside its chart, and part of its own view: another view over
        // the chart lies over the quick window too, never under it.
        const auto overChart = [&] {
            return onScreen(chart).contains(onScreen(quick)) && chartTrade->isAncestorOf(quick) && !quick->isWindow();
        };
        ASSERT_TRUE(quick->isVisible());
        EXPECT_TRUE(overChart());
        // Moved by the user's drag of its title bar: the window goes along.
        chartTrade->move(chartTrade->pos() + QPoint(-40, 30));
        QApplication::processEvents();
        EXPECT_TRUE(overChart());
        // Hidden and shown again after a stray move: home over the chart.
        chartTrade->hide();
        quick->move(chart->mapFromGlobal(workspace->mapToGlobal(QPoint(100, 160))));
        chartTrade->show();
        QApplication::processEvents();
        EXPECT_TRUE(overChart());
        clearTab();
    }
}

// The Chart Trade view at the size the "Chart Trade" template gives it on
// the workspace of a 1600 x 1000 window, and as the palette opens it there:
// its texts and its quick window's whole in the three languages, both themes.
TEST_F(BuiltInTemplatesTest, TheChartTradeViewShowsItsTextsWholeAtTheWorkspacesSize)
{
    const WindowSize& size = kSizes[0];
    CLoginDataManager::instance()->setViewParam(5, 1);  // the default font size
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        make(size.workspace);
        for (const bool fromTemplate : {true, false}) {
            SCOPED_TRACE(fromTemplate ? "template" : "palette");
            if (fromTemplate)
                workspace->onUseCommonTemplateSlot(QStringLiteral("5"));
            else
                workspace->buttonChartTradeView();
            QApplication::processEvents();
            CMiniChartTradeView* chartTrade = nullptr;
            for (QMdiSubWindow* view : stacked())
                if (auto* c = qobject_cast<CMiniChartTradeView*>(view))
                    chartTrade = c;
            ASSERT_TRUE(chartTrade);
            CBuySellWidget* quick = chartTrade->page()->buySellWidget();
            const QString name = QStringLiteral("chart_trade_%1_%2%3")
                                     .arg(fromTemplate ? QStringLiteral("template") : QStringLiteral("palette"),
                                          QLatin1String(size.name), suffix);
            testui::saveReviewImage(testui::grabWithFloating(workspace.get(), {quick}), "templates", name, theme);
            testui::expectTextFits(chartTrade, name);
            testui::expectTextFits(quick, name + QStringLiteral(" quick window"));
            // Each field name of the order column keeps clear of what
            // follows it on its row, as the price names do (2 px; "Symbol"
            // and "Position:" touched theirs).
            auto* column = chartTrade->page()->findChild<CDrawTradingTradeWdgt*>();
            ASSERT_TRUE(column);
            for (QLabel* label : column->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty() || !(label->alignment() & Qt::AlignLeft))
                    continue;
                const QRect at(label->mapTo(column, QPoint(0, 0)), label->size());
                const int textEnd = at.left() + label->contentsRect().left() +
                                    label->fontMetrics().horizontalAdvance(label->text());
                for (QWidget* next : column->findChildren<QWidget*>()) {
                    const QRect other(next->mapTo(column, QPoint(0, 0)), next->size());
                    if (next == label || !next->isVisible() || other.left() <= at.left() ||
                        other.top() > at.center().y() || other.bottom() < at.center().y())
                        continue;
                    EXPECT_GE(other.left() - textEnd, 2)
                        << name.toStdString() << ": \"" << label->text().toStdString() << "\" before "
                        << next->metaObject()->className() << " " << next->objectName().toStdString();
                }
            }
            clearTab();
        }
    });
}

TEST_F(BuiltInTemplatesTest, ReviewGrabs)
{
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "review grabs only";
    const QJsonObject builtIn = BaseConfig::instance()->readCommonCustomView();
    CLoginDataManager::instance()->setViewParam(5, 1);
    for (const WindowSize& size : kSizes) {
        testui::forEachThemeAndLanguage([&](int theme, int language) {
            make(size.workspace);
            const QString suffix = language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
            for (const QString& key : builtIn.keys()) {
                workspace->onUseCommonTemplateSlot(key);
                runner->queue({"OKBtn"});
                QTest::qWait(300);
                QList<QWidget*> floating;
                for (QMdiSubWindow* view : stacked())
                    if (auto* chartTrade = qobject_cast<CMiniChartTradeView*>(view))
                        floating << chartTrade->page()->buySellWidget();
                const QString name = QStringLiteral("template%1_%2%3").arg(key, size.name, suffix);
                testui::saveReviewImage(testui::grabWithFloating(workspace.get(), floating), "templates", name, theme);
            }
            clearTab();
        });
    }
}

// Review grabs of the saved tabs of the round trip (the default Futures tab
// and the five views) saved at 1600 x 1000 and opened at both sizes.
TEST_F(BuiltInTemplatesTest, ReviewGrabsOfSavedTabs)
{
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "review grabs only";
    CLoginDataManager* store = CLoginDataManager::instance();
    const int ccsCode = store->getCcsRetCode();
    store->setCcsRetCode(0);
    CLoginDataManager::instance()->setViewParam(5, 1);
    // The default tab as the program saves it at 1600 x 1000.
    store->setCustomTradeConfig(QJsonObject());
    workspace = std::make_unique<CCustomTabWidget>(nullptr);
    workspace->setDialogRunner(runner);
    workspace->resize(kSizes[0].workspace);
    workspace->restoreTabsLayout();
    workspace->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
    QTest::qWait(300);
    workspace->saveTabsLayout(false);
    const QJsonObject futures = store->getCustomTradeConfig();
    for (const WindowSize& size : kSizes) {
        testui::forEachThemeAndLanguage([&](int theme, int language) {
            const QString suffix = language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
            store->setCustomTradeConfig(futures);
            workspace.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            workspace = std::make_unique<CCustomTabWidget>(nullptr);
            workspace->setDialogRunner(runner);
            runner->queue({"OKBtn"});
            workspace->resize(size.workspace);
            workspace->restoreTabsLayout();
            workspace->show();
            QTest::qWait(300);
            testui::grabForReview(workspace.get(), "templates", QStringLiteral("saved_futures_%1%2").arg(size.name, suffix),
                                  theme);
            clearTab();
        });
    }
    store->setCustomTradeConfig(QJsonObject());
    store->setCcsRetCode(ccsCode);
}

} // namespace
