// Review grabs of the watch lists in the dark and the white theme, texts and
// group names in simplified Chinese (the pages', menus' and editor's checks
// run in every run, their grabs to a temporary folder unless
// TERMINAL_SCREENSHOT_DIR names one; the boxes only with it): nine groups, the
// common style at 300 px with its more pop-up, both tab menus, the rename
// editor, every box, both tips of the add dialog, the row menu and a sorted
// header.
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "AddGroupNameConfig.h"
#include "CommonTableView.h"
#include "CustomizeQuote.h"
#include "FakeDialogRunner.h"
#include "OrderMenus.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UiData.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"
#include "WatchListTestSupport.h"
#include "WatchListViews.h"

using namespace watchtest;
using testsupport::waitUntil;

namespace {

const QString kSuite = QStringLiteral("watchlists");

bool asked()
{
    return !qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR");
}

// Simplified Chinese for the grabs; English again afterwards.
struct ChineseScope
{
    ChineseScope() { UiData::instance()->setLanguage(0); }
    ~ChineseScope() { UiData::instance()->setLanguage(2); }
};

void loadChineseGroups(int users)
{
    const QStringList names{"能源", "金属", "指数期货", "外汇", "农产品", "美股", "港股", "债券"};
    QList<Group> groups;
    for (int i = 0; i < users; ++i)
        groups.append({names.value(i), i == 0 ? QStringList{"CLmain", "MHImain"} : QStringList{}});
    CLoginDataManager::instance()->loadWatchGroups(groupsJson({"HSImain", "MHImain", "CLmain"}, groups));
}

QMap<int, WatchListDisplayData> colouredRows()
{
    QMap<int, WatchListDisplayData> rows;
    const QStringList symbols{"HSImain", "MHImain", "CLmain", "ES"};
    for (int r = 0; r < symbols.size(); ++r) {
        WatchListDisplayData d = watchRow(r, symbols.at(r), symbols.at(r) == "ES");
        d.name = QStringList{"恒指主连", "小恒指主连", "原油主连", "标普500"}.at(r);
        const bool up = r % 2 == 0;
        const QColor c = UiData::instance()->getUpDownColor(up ? 2 : 1);
        d.priceColor = d.changeColor = d.changeRateColor = c;
        d.change = up ? "+35" : "-20";
        d.changeRate = up ? "0.15%" : "-0.08%";
        d.priceBackground = UiData::instance()->getThemeColor(r % 3);
        d.lowBackground = UiData::instance()->getThemeColor(0);
        rows.insert(r, d);
    }
    return rows;
}

struct GrabRig : WatchPageRig
{
    GrabRig(int style, int width, int height = 360)
        : WatchPageRig(style, style == CcustomizeQuote::QuoteStyle ? "Quote" : "Trade1")
    {
        page->resize(width, height);
        page->show();
        (void)QTest::qWaitForWindowExposed(page.get());
    }
    void fill()
    {
        bus.answerLater(page->viewId(), colouredRows());
        (void)waitUntil([&] { return table()->model()->heldRowCount() >= 3; });
    }
    // The page with a pop-up drawn over it where it shows.
    void grabWith(QWidget* popup, const QString& name, int theme)
    {
        QImage picture = page->grab().toImage();
        if (popup) {
            QPainter painter(&picture);
            painter.drawImage(page->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab().toImage());
        }
        testui::saveReviewImage(picture, kSuite, name, theme);
    }
    // Every box the runner opens is grabbed while it is open, then answered.
    void grabNextBox(const QString& name, int theme, const QString& button = QStringLiteral("OKBtn"))
    {
        runner->queue({button, false, [name, theme] { testui::grabOpenBoxes(kSuite, name, theme); }});
    }
};

} // namespace

TEST(WatchListReviewGrabs, PagesMenusAndEditor)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        testui::UiThemeScope scope(theme);
        ChineseScope chinese;
        loadChineseGroups(8);
        {
            GrabRig rig(CcustomizeQuote::QuoteStyle, 1100);
            rig.fill();
            testui::grabForReview(rig.page.get(), kSuite, "quote_nine_groups", theme);

            // A sorted header: Price, descending.
            CCommonTableView* t = rig.table()->table();
            QHeaderView* header = t->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
            testui::grabForReview(rig.page.get(), kSuite, "quote_sorted_price", theme);

            // The row menu.
            t->selectRow(1);
            const QPoint cell = t->visualRect(t->model()->index(1, 1)).center();
            QContextMenuEvent rowMenu(QContextMenuEvent::Mouse, cell, t->viewport()->mapToGlobal(cell));
            QApplication::sendEvent(t, &rowMenu);
            QPointer<COptionalOperMenu> menu = rig.table()->findChild<COptionalOperMenu*>();
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
            rig.grabWith(menu, "row_menu", theme);
            menu->close();

            // Both tab menus: on the default tab, then on a user tab.
            for (int tab : {0, 1}) {
                rig.page->tabBar()->clearSelection();
                rig.page->tabBar()->item(0, tab)->setSelected(true);
                QContextMenuEvent tabMenu(QContextMenuEvent::Mouse, QPoint(10, 10),
                                          rig.page->tabBar()->mapToGlobal(QPoint(10 + 80 * tab, 10)));
                QApplication::sendEvent(rig.page->tabBar(), &tabMenu);
                QPointer<OptionalGroupMenu> groupMenu = rig.page->findChild<OptionalGroupMenu*>();
                ASSERT_NE(groupMenu, nullptr);
                ASSERT_TRUE(waitUntil([&] { return groupMenu->isVisible(); }));
                rig.grabWith(groupMenu, tab == 0 ? "tab_menu_default" : "tab_menu_group", theme);
                groupMenu->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }

            // The rename editor on the selected user tab.
            rig.page->onReNameOptionSlot();
            QPointer<QLineEdit> editor = rig.page->tabBar()->findChild<QLineEdit*>();
            if (editor) {
                editor->selectAll();
                editor->insert("贵金属");
                // Grabbed as it is: showing the page again would take the
                // editor's focus, which commits the name.
                testui::saveReviewImage(rig.page->grab().toImage(), kSuite, "rename_editor", theme);
                if (editor)  // the grab may have taken its focus, which commits
                    QTest::keyClick(editor, Qt::Key_Escape);
            }
        }
        {
            loadChineseGroups(5);
            GrabRig rig(CcustomizeQuote::CommonStyle, 300, 420);
            rig.fill();
            rig.page->moreButton()->click();
            QPointer<MoreGroupWidget> more = rig.page->findChild<MoreGroupWidget*>();
            ASSERT_NE(more, nullptr);
            more->move(rig.page->mapToGlobal(rig.page->moreButton()->geometry().bottomLeft()));
            QTest::qWait(20);
            QImage picture = rig.page->grab().toImage();
            QPainter painter(&picture);
            painter.drawImage(rig.page->mapFromGlobal(more->pos()), more->grab().toImage());
            painter.end();
            testui::saveReviewImage(picture, kSuite, "common_300_more", theme);
            more->close();
        }
    }
}

TEST(WatchListReviewGrabs, BoxesAndAddDialogTips)
{
    if (!asked())
        GTEST_SKIP() << "TERMINAL_SCREENSHOT_DIR not set";
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        testui::UiThemeScope scope(theme);
        ChineseScope chinese;
        loadChineseGroups(8);
        GrabRig rig(CcustomizeQuote::QuoteStyle, 1000);
        rig.fill();

        rig.grabNextBox("box_only_eight", theme);
        rig.page->addGroupButton()->click();

        rig.page->tabBar()->clearSelection();
        rig.page->tabBar()->item(0, 1)->setSelected(true);
        rig.grabNextBox("box_delete_group", theme, "CancelBtn");
        rig.page->onDeleteOptionalSlot();

        const QModelIndex tab1 = rig.page->tabBar()->model()->index(0, 1);
        for (const auto& [typed, name] : {std::pair<QString, QString>{"  ", "box_name_empty"},
                                          std::pair<QString, QString>{"金属", "box_name_duplicate"}}) {
            // The bar is rebuilt after each outcome: select the tab again.
            rig.page->tabBar()->clearSelection();
            rig.page->tabBar()->item(0, 1)->setSelected(true);
            rig.page->onReNameOptionSlot();
            if (auto* editor = rig.page->tabBar()->findChild<QLineEdit*>())
                QTest::keyClick(editor, Qt::Key_Escape);  // no commit
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            rig.grabNextBox(name, theme);
            emit UiData::instance()->GroupItemTextChangeSignal(tab1, typed);
            (void)waitUntil([&] { return rig.runner->pendingAnswers() == 0; });
        }

        // The symbol-delete questions of a user group and of the default group.
        for (int group : {1, 0}) {
            rig.page->MenuGroupIdClick(group);
            rig.fill();
            rig.table()->table()->selectRow(0);
            rig.grabNextBox(group ? "box_delete_symbols_group" : "box_delete_symbols_default", theme, "CancelBtn");
            rig.page->onHotkeyTrigger(17);
        }

        // The add dialog's two tips: an empty name, a duplicate (below the
        // group limit, which is checked first).
        loadChineseGroups(2);
        emit CLoginDataManager::instance()->UpdateWatchGroupsTitleSignal();
        rig.page->onAddOptionalSlot();
        for (QWidget* w : rig.runner->shown())
            if (auto* d = qobject_cast<AddGroupNameConfigDialog*>(w)) {
                d->form()->saveButton()->click();
                testui::grabForReview(d, kSuite, "add_dialog_empty_tip", theme);
                d->form()->groupEdit()->setText("能源");
                d->form()->saveButton()->click();
            }
        AddGroupNameConfigDialog* duplicate = nullptr;
        for (QWidget* w : rig.runner->shown())
            if (auto* d = qobject_cast<AddGroupNameConfigDialog*>(w); d && d->isVisible())
                duplicate = d;
        if (duplicate) {
            testui::grabForReview(duplicate, kSuite, "add_dialog_duplicate_tip", theme);
            duplicate->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
