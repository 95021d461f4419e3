// The chart pages' web view over a local page: Tab and hot keys from the
// engine's child widgets, and the page still receiving every key.
#include "LoginDataManager.h"
#include "TestSupport.h"
#include "UiData.h"
#include "WebEngineView.h"
#include "WidgetsTestSupport.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <gtest/gtest.h>

namespace {

const char* const kPage =
    "<html><body style='background:#23263E;color:#fff'>chart page"
    "<script>window.keys = 0; document.addEventListener('keydown', function () { window.keys++; });</script>"
    "</body></html>";

int pageKeys(CWebEngineView& view)
{
    int keys = -1;
    bool done = false;
    view.page()->runJavaScript(QStringLiteral("window.keys"), [&](const QVariant& v) {
        keys = v.toInt();
        done = true;
    });
    testsupport::waitUntil([&] { return done; }, 5000);
    return keys;
}

TEST(WebEngineViewTest, TabAndHotKeysFromTheEngineWidgets)
{
    CWebEngineView view;
    view.resize(400, 300);
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.setHtml(QString::fromLatin1(kPage));
    view.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !loaded.isEmpty(); }, 20000));
    ASSERT_TRUE(loaded.at(0).at(0).toBool());
    QWidget* child = view.focusProxy();
    ASSERT_NE(child, nullptr) << "the engine's input widget";
    child->setFocus();

    QSignalSpy tabs(&view, &CWebEngineView::tabPressSignal);
    QSignalSpy hotkeys(UiData::instance(), &UiData::hotkeyTriggerSignal);
    CLoginDataManager* store = CLoginDataManager::instance();
    store->setShotcutKey({{Qt::Key_F5, 3}, {Qt::Key_F6, 4}, {Qt::Key_Backtab, 5}});

    const struct
    {
        int hotkeysOn;
        int key;
        int tabs;
        int hotkey;  // -1 none
    } cases[] = {
        {0, Qt::Key_Tab, 1, -1},
        {0, Qt::Key_F5, 0, -1},
        {1, Qt::Key_F5, 0, 3},
        {1, Qt::Key_F6, 0, -1},      // forbidden without right 22
        {1, Qt::Key_Backtab, 0, 5},  // Shift+Tab is no Tab
        {1, Qt::Key_A, 0, -1},
    };
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        store->setViewParam(4, c.hotkeysOn);
        tabs.clear();
        hotkeys.clear();
        QTest::keyClick(child, Qt::Key(c.key));
        ++sent;
        EXPECT_EQ(tabs.count(), c.tabs);
        EXPECT_EQ(hotkeys.count(), c.hotkey < 0 ? 0 : 1);
        if (c.hotkey >= 0 && !hotkeys.isEmpty())
            EXPECT_EQ(hotkeys.at(0).at(0).toInt(), c.hotkey);
    }
    // The page had every one of them.
    EXPECT_TRUE(testsupport::waitUntil([&] { return pageKeys(view) == sent; }, 5000)) << pageKeys(view);

    // A held key: its press is a hot key once, the keyboard's repeats are
    // not; a held Tab still moves on.
    hotkeys.clear();
    tabs.clear();
    store->setViewParam(4, 1);
    for (int key : {Qt::Key_F5, Qt::Key_Tab}) {
        for (bool repeat : {false, true, true}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
            QApplication::sendEvent(child, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
            QApplication::sendEvent(child, &release);
        }
    }
    ASSERT_EQ(hotkeys.count(), 1);
    EXPECT_EQ(hotkeys.at(0).at(0).toInt(), 3);
    EXPECT_EQ(tabs.count(), 3);

    // Hidden: nothing is reported.
    view.hide();
    tabs.clear();
    hotkeys.clear();
    store->setViewParam(4, 1);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(child, &tab);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(child, &f5);
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(hotkeys.count(), 0);
}

TEST(WebEngineViewGrabTest, LocalPage)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    for (int theme : testui::reviewThemes()) {
        widgetstest::ThemeScope scope(theme);
        CWebEngineView view;
        view.resize(400, 200);
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.setHtml(QString::fromLatin1(kPage));
        view.show();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !loaded.isEmpty(); }, 20000));
        // The engine's first frame follows the load.
        testsupport::waitUntil([&] { return view.grab().toImage().pixelColor(300, 150) == QColor("#23263E"); },
                               5000);
        testui::grabForReview(&view, "widgets", "web_view", theme);
    }
}

} // namespace
