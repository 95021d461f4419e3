// The pieces the workspace tabs are made of: tab names in three languages,
// rename by double click, drag-out once per press, the wheel that never
// scrolls a page, the template button's menu (placed under the bar, freed
// after use) and the menu of built-in layouts.
#include "CustomTabPage.h"
#include "CustomTemplateMenu.h"
#include "TabTestSupport.h"
#include "TestSupport.h"
#include "TestUi.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Delivers the event straight to the widget and returns after it is handled, so a position outside
// the widget still reaches it, as it does for a widget holding the mouse during a drag. The global
// position is derived from the local one to keep the two consistent.
void sendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A shown tab bar with one tab per name, the first current.
std::unique_ptr<CCustomTradeTabBar> tabBar(const QStringList& names)
{
    auto bar = std::make_unique<CCustomTradeTabBar>(nullptr);
    for (const QString& name : names) {
        const int index = bar->addTab(QString());
        // setCurrentTabName names the current tab, so the new tab must be made current before it
        // gets its name.
        bar->setCurrentIndex(index);
        bar->setCurrentTabName(name);
        bar->addTemplateButton(index);
    }
    bar->setCurrentIndex(0);
    bar->resize(600, 32);
    bar->show();
    // A fatal ASSERT cannot be used here because the function returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    return bar;
}

TEST(TabNamesTest, BuiltInNamesAndModuleFollowTheLanguageAndTypedNamesStay)
{
    struct Case
    {
        int language;
        QStringList shown;  // for "Multi Charts", "Module 12", "Desk A"
    };
    const Case cases[] = {
        {2, {"Multi Charts", "Module 12", "Desk A"}},
        {0, {QString::fromUtf8("多图表"), QString::fromUtf8("模块 12"), "Desk A"}},
        {1, {QString::fromUtf8("多圖表"), QString::fromUtf8("模塊 12"), "Desk A"}},
    };
    // Built once, before the language changes, so the loop checks that tabs already shown get new
    // texts.
    auto bar = tabBar({"Multi Charts", "Module 12", "Desk A"});
    for (const Case& c : cases) {
        testui::LanguageScope language(c.language);
        QCoreApplication::processEvents();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bar->tabText(i), c.shown[i]) << c.language << " tab " << i;
            // The tab's data holds the stored name, and translating that must give the very text
            // the tab shows.
            EXPECT_EQ(CCustomTradeTabBar::translateTabName(bar->tabData(i).toString()), c.shown[i]);
        }
        // The stored name stays untranslated: it is the template's name.
        EXPECT_EQ(bar->tabData(1).toString(), "Module 12");
    }
}

TEST(TabNamesTest, ALargerFontWidensTheTabsSoNamesStayWhole)
{
    auto bar = tabBar({"Multi Charts", "Desk A"});
    bar->setExpanding(false);  // as in the workspace: each tab as wide as its name
    QCoreApplication::processEvents();
    const int before = bar->tabRect(0).width();
    QFont font = bar->font();
    // pixelSize() is -1 for a font set in points; doubling that would give no valid size, so 24 is
    // used instead.
    font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() * 2 : 24);
    bar->setFont(font);
    QCoreApplication::processEvents();
    EXPECT_GT(bar->tabRect(0).width(), before);
    EXPECT_GE(bar->tabRect(0).width(), QFontMetrics(font).horizontalAdvance("Multi Charts"));
}

TEST(TabRenameTest, EditorSitsInsideTheTabAndBothEndingsNameIt)
{
    // An edit ends by the Return key or by editingFinished alone, which is what a loss of focus
    // emits.
    for (const bool byReturn : {true, false}) {
        auto bar = tabBar({"Module 0", "Futures"});
        // Taken before the editor opens, as the editor's place is derived from the tab: 20 px free
        // on each side, hence the width less 40.
        const QRect r = bar->tabRect(1);
        emit bar->tabBarDoubleClicked(1);
        QLineEdit* edit = bar->nameEdit();
        ASSERT_TRUE(edit->isVisible());
        EXPECT_EQ(edit->geometry(), QRect(r.x() + 20, r.y(), r.width() - 40, r.height()));
        EXPECT_EQ(edit->text(), "Futures");
        edit->setText("Desk A");
        if (byReturn)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            emit edit->editingFinished();
        EXPECT_EQ(bar->tabText(1), "Desk A") << byReturn;
        EXPECT_EQ(bar->tabData(1).toString(), "Desk A");
        EXPECT_FALSE(edit->isVisible());
        EXPECT_EQ(bar->editIndex(), -1);
        // A later finish of the same edit renames nothing else.
        emit edit->editingFinished();
        // The late signal finds no tab under edit, since the index is already -1, so neither tab
        // may take the editor's leftover text.
        EXPECT_EQ(bar->tabText(0), "Module 0");
    }
}

TEST(TabDragOutTest, LeavingTheBarWithTheButtonHeldSignalsOncePerPressAndNeverForTheOnlyTab)
{
    struct Case
    {
        QStringList tabs;
        int presses;
        int expected;
    };
    // Two presses on a bar of two tabs give two signals. A lone tab gives none, however far the
    // mouse goes.
    for (const Case& c : {Case{{"Module 0", "Module 1"}, 2, 2}, Case{{"Module 0"}, 1, 0}}) {
        auto bar = tabBar(c.tabs);
        QSignalSpy spy(bar.get(), &CCustomTradeTabBar::beginDragOut);
        for (int press = 0; press < c.presses; ++press) {
            const QPoint onTab = bar->tabRect(0).center();
            sendMouse(bar.get(), QEvent::MouseButtonPress, onTab, Qt::LeftButton, Qt::LeftButton);
            sendMouse(bar.get(), QEvent::MouseMove, onTab + QPoint(5, 0), Qt::NoButton, Qt::LeftButton);
            // Three moves above the bar, at y -20, -40 and -60, belong to one press and may signal
            // only once.
            for (int step = 1; step <= 3; ++step)
                sendMouse(bar.get(), QEvent::MouseMove, QPoint(onTab.x(), -20 * step), Qt::NoButton, Qt::LeftButton);
            // The release ends the press, which lets the next round signal again.
            sendMouse(bar.get(), QEvent::MouseButtonRelease, QPoint(onTab.x(), -60), Qt::LeftButton, Qt::NoButton);
            tabtest::processPendingEvents();
        }
        ASSERT_EQ(spy.count(), c.expected) << c.tabs.size();
        // The first argument is the index of the pressed tab, which is tab 0 in each round.
        for (const QList<QVariant>& args : spy)
            EXPECT_EQ(args.at(0).toInt(), 0);
    }
}

TEST(TabPageTest, TheWheelNeverScrollsThePageVertically)
{
    CCustomTabPage page(0, nullptr);
    page.resize(400, 300);
    auto* filler = new QWidget;
    filler->resize(200, 200);
    QMdiSubWindow* sub = page.addSubWindow(filler);
    // At y 500 the sub window lies wholly below a page 300 high, which gives the vertical scroll
    // bar a range. Without a range the wheel could not scroll and the test would prove nothing.
    sub->setGeometry(10, 500, 200, 200);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QScrollBar* bar = page.mdiArea()->verticalScrollBar();
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->maximum() > 0; }));
    // The wheel is sent to the viewport and to the scroll bar itself, because a QScrollBar also
    // handles wheel events on its own.
    for (QWidget* target : {static_cast<QWidget*>(page.mdiArea()->viewport()), static_cast<QWidget*>(bar)}) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        // An angle delta of -120 is one notch downwards, the direction in which a bar standing at
        // 0 could move.
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        EXPECT_EQ(bar->value(), 0) << target->metaObject()->className();
    }
    // Dragging the bar still scrolls.
    bar->setValue(bar->maximum());
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(TemplateButtonTest, ANonCurrentTabsButtonSelectsItOpensTheMenuUnderTheBarAndFreesIt)
{
    tabtest::loginWithTradeRight(false);
    auto bar = tabBar({"Module 0", "Module 1", "Module 2"});
    QSignalSpy chosen(bar.get(), &CCustomTradeTabBar::useCommonTemplateSignal);
    auto* button = qobject_cast<QPushButton*>(bar->tabButton(2, QTabBar::RightSide));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->objectName(), "templateButton");
    // The menu takes its x from the mouse cursor, so the cursor must really be on the button
    // before the click; moving it may take effect late.
    const QPoint cursor = button->mapToGlobal(button->rect().center());
    QCursor::setPos(cursor);
    ASSERT_TRUE(testsupport::waitUntil([&] { return QCursor::pos() == cursor; }));

    QPointer<CustomTemplateMenu> seen;
    QPoint menuAt;
    QStringList entries;
    QTimer poll;
    // The click does not return until the menu closes. The timer fires inside that wait, and so it
    // is the place where the open menu can be read, used and closed.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<CustomTemplateMenu*>(QApplication::activePopupWidget());
        // Later ticks do nothing once a menu was seen, so the entries are gathered and the choice
        // is made only once.
        if (!menu || seen)
            return;
        seen = menu;
        menuAt = menu->pos();
        for (QAction* a : menu->actions())
            entries << a->text();
        for (QAction* a : menu->actions()) {
            if (a->text() == "Options")
                a->trigger();
        }
        menu->close();
    });
    poll.start(10);
    button->click();
    poll.stop();

    EXPECT_EQ(bar->currentIndex(), 2);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->parent(), bar.get());
    // The x is the cursor's and the y is the bar's lower edge, both in global coordinates.
    EXPECT_EQ(menuAt, QPoint(cursor.x(), bar->mapToGlobal(QPoint(0, bar->height())).y()));
    // The empty text is the separator before the last entry. Both trade layouts are absent, as the
    // user has no right 22.
    EXPECT_EQ(entries, QStringList({"Futures", "Multi Charts", "Options", "Multi Quote", "", "Template Manage"}));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "3");
    tabtest::processPendingEvents();
    // The QPointer turns null when the menu is destroyed, which the deferred deletes run just
    // above must have done.
    EXPECT_FALSE(seen) << "the menu of one click outlives it";
}

// Separators are left out, but an ordinary entry with an empty text is kept, as a stored name that
// is no built-in layout appears in just that way.
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (QAction* a : menu.actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

// Keys "1" to "6" in the order of the names. QJsonObject sorts its keys as text, which for single
// digits is also the numeric order.
QJsonObject builtInLayouts()
{
    QJsonObject all;
    const QStringList names = {"Futures", "Multi Charts", "Options", "Multi Quote", "Chart Trade", "Flash Trade"};
    for (int i = 0; i < names.size(); ++i)
        all.insert(QString::number(i + 1), QJsonObject{{"templateName", names[i]}});
    return all;
}

TEST(TemplateMenuTest, TheTwoTradeLayoutsNeedRight22)
{
    struct Case
    {
        bool right;
        QStringList texts;
    };
    const Case cases[] = {
        {false, {"Futures", "Multi Charts", "Options", "Multi Quote", "Template Manage"}},
        {true, {"Futures", "Multi Charts", "Options", "Multi Quote", "Chart Trade", "Flash Trade", "Template Manage"}},
    };
    for (const Case& c : cases) {
        tabtest::loginWithTradeRight(c.right);
        CustomTemplateMenu menu(nullptr);
        EXPECT_TRUE(menu.setTemplates(builtInLayouts()));
        EXPECT_EQ(menuTexts(menu), c.texts) << c.right;
        EXPECT_EQ(menu.minimumWidth(), 120);
    }
    // A user's long template name widens the menu rather than being cut.
    CustomTemplateMenu menu(nullptr);
    menu.setTemplates(builtInLayouts());
    const QString longName = QStringLiteral("Night session, HSI and HHI spreads");
    menu.setUserTemplates({longName});
    // User templates stand after the built-in layouts and directly before the manage entry, so the
    // last two texts are enough to check.
    EXPECT_EQ(menuTexts(menu).mid(menuTexts(menu).size() - 2), QStringList({longName, "Template Manage"}));
    EXPECT_GT(menu.sizeHint().width(), menu.fontMetrics().horizontalAdvance(longName));
}

TEST(TemplateMenuTest, AChoiceGivesTheStoredKeyAndALanguageChangeRebuildsTheEntriesOnce)
{
    tabtest::loginWithTradeRight(true);
    // These keys differ from the numbered ones, so a signal carrying "k7" proves that the key
    // comes from the stored object and not from the entry's position.
    QJsonObject layouts;
    layouts.insert("k7", QJsonObject{{"templateName", "Options"}});
    layouts.insert("k9", QJsonObject{{"templateName", "Futures"}});
    layouts.insert("mine", QJsonObject{{"templateName", "Desk A"}});
    CustomTemplateMenu menu(nullptr);
    menu.setTemplates(layouts);
    QSignalSpy chosen(&menu, &CustomTemplateMenu::useCommonTemplateSignal);
    // Key order, and a name that is not a built-in layout shows no text.
    EXPECT_EQ(menuTexts(menu), QStringList({"Options", "Futures", "", "Template Manage"}));
    menu.actions().at(0)->trigger();
    // A name with no stored layout is passed on unchanged instead of being dropped.
    menu.onUseCommonTemplate("Not stored");
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "k7");
    EXPECT_EQ(chosen.at(1).at(0).toString(), "Not stored");

    {
        // The entries are rebuilt on entering this scope and again on leaving it. The menu lives
        // through both, so a connection left over from an old entry would show as an extra signal
        // below.
        testui::LanguageScope chinese(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(menuTexts(menu), QStringList({QString::fromUtf8("期权"), QString::fromUtf8("期货"), "",
                                                QString::fromUtf8("模板管理")}));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(menuTexts(menu), QStringList({"Options", "Futures", "", "Template Manage"}));
    menu.actions().at(1)->trigger();
    ASSERT_EQ(chosen.count(), 3) << "a rebuilt entry must not fire twice";
    EXPECT_EQ(chosen.at(2).at(0).toString(), "k9");
}

} // namespace
