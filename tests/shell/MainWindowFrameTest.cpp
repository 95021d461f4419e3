// The main window's frame: border rules, dragging with the follow windows,
// maximise and restore, keys and the keyboard wizard, page switching, the
// save and close sequences, the dormant notice and the expired question.
#include "MainWindowRig.h"

#include "ChartConfigDataManage.h"
#include "DuvDataCenter.h"
#include "KYKeyboadWizard.h"
#include "KeyboardWizardOpener.h"
#include "ScreemLockWidget.h"
#include "StatusBar.h"
#include "CustomTabWidget.h"
#include "IconCheck.h"
#include "NavigateBar.h"
#include "QuoteService.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TitleBar.h"
#include "UiData.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHash>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <thread>

namespace {

using W = WexoClientMainWindow;

void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    const QPointF local = w->mapFromGlobal(QPointF(global));
    QMouseEvent event(type, local, QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void resetMoveCounter(QWidget* w)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &enter);
}

QPoint titleBarPoint(W* w, int dx, int dy)
{
    return w->titleBar()->mapToGlobal(QPoint(dx, dy));
}

TEST(MainWindowFrameTest, BorderEdgesCursorsAndResizeLimits)
{
    const QRect frame(100, 100, 400, 300);  // right 499, bottom 399
    struct EdgeCase
    {
        QPoint pos;
        int edges;
        Qt::CursorShape cursor;
    };
    const QList<EdgeCase> edgeCases = {
        {{300, 98}, W::EdgeTop, Qt::SizeVerCursor},
        {{300, 401}, W::EdgeBottom, Qt::SizeVerCursor},
        {{97, 250}, 0, Qt::ArrowCursor},
        {{102, 250}, W::EdgeLeft, Qt::SizeHorCursor},
        {{501, 250}, W::EdgeRight, Qt::SizeHorCursor},
        {{100, 100}, W::EdgeTop | W::EdgeLeft, Qt::SizeFDiagCursor},
        {{499, 399}, W::EdgeBottom | W::EdgeRight, Qt::SizeFDiagCursor},
        {{100, 399}, W::EdgeBottom | W::EdgeLeft, Qt::SizeBDiagCursor},
        {{499, 100}, W::EdgeTop | W::EdgeRight, Qt::SizeBDiagCursor},
        {{300, 250}, 0, Qt::ArrowCursor},
    };
    for (const EdgeCase& c : edgeCases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.pos.x()).arg(c.pos.y()).toStdString());
        EXPECT_EQ(W::edgesAt(c.pos, frame), c.edges);
        EXPECT_EQ(W::cursorFor(c.edges), c.cursor);
    }
    // Four pixels high and wide: top and left win.
    EXPECT_EQ(W::edgesAt({11, 11}, QRect(10, 10, 4, 4)), W::EdgeTop | W::EdgeLeft);

    const QSize minimum(200, 150), maximum(1000, 800);
    struct ResizeCase
    {
        const char* label;
        int edges;
        QPoint pos;
        QRect expected;
    };
    const QList<ResizeCase> resizeCases = {
        {"top free", W::EdgeTop, {0, 150}, QRect(QPoint(100, 150), QPoint(499, 399))},
        {"top past the bottom stops at the minimum", W::EdgeTop, {0, 390},
         QRect(QPoint(100, 399 - 150), QPoint(499, 399))},
        {"top beyond the maximum", W::EdgeTop, {0, -900}, QRect(QPoint(100, 399 - 800), QPoint(499, 399))},
        {"bottom free", W::EdgeBottom, {0, 500}, QRect(QPoint(100, 100), QPoint(499, 500))},
        {"bottom at the minimum", W::EdgeBottom, {0, 120}, QRect(QPoint(100, 100), QPoint(499, 250))},
        {"left at the minimum", W::EdgeLeft, {450, 0}, QRect(QPoint(299, 100), QPoint(499, 399))},
        {"right at the maximum", W::EdgeRight, {1500, 0}, QRect(QPoint(100, 100), QPoint(1100, 399))},
        {"corner", W::EdgeBottom | W::EdgeRight, {600, 450}, QRect(QPoint(100, 100), QPoint(600, 450))},
    };
    for (const ResizeCase& c : resizeCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(W::resizedRect(c.edges, c.pos, frame, minimum, maximum), c.expected);
    }
}

TEST(MainWindowFrameTest, DragMaximiseAndResizeWithRealMouseEvents)
{
    MainWindowRig rig;
    W* w = rig.make();
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isMaximizedFlag());
    EXPECT_EQ(w->normalGeometryStored().size(), QSize(1550, 842));
    EXPECT_EQ(w->titleBar()->m_btnMax->property("SelectedWidget").toString(), "false");

    // The window's layout wins over the bars' own fixed sizes.
    EXPECT_EQ(w->navigateBar()->width(), 52);
    EXPECT_EQ(w->titleBar()->height(), 42);
    EXPECT_EQ(w->statusBar()->height(), 24);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(w->isMaximized());  // maximised by geometry, not by the window system

    // Maximised to the work area one pixel wider and taller.
    w->maximizeToScreen();
    const QRect area = w->screen()->availableGeometry();
    EXPECT_EQ(w->geometry(), QRect(area.x(), area.y(), area.width() + 1, area.height() + 1));
    const QRect normal = w->normalGeometryStored();

    // A press exactly on the title bar's edge starts no drag; a double click
    // there toggles nothing.
    const QRect maximised = w->geometry();
    QSignalSpy toggles(w, &W::showMinimizedSignal);
    const QPoint edge = titleBarPoint(w, 0, 10);
    resetMoveCounter(w);
    sendMouse(w, QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        sendMouse(w, QEvent::MouseMove, edge + QPoint(40, 40), Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, edge + QPoint(40, 40), Qt::LeftButton, Qt::NoButton);
    sendMouse(w, QEvent::MouseButtonDblClick, edge, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(w->geometry(), maximised);
    EXPECT_EQ(toggles.count(), 0);

    // A drag inside the title bar moves on every third move only, restores
    // the normal size first and takes the follow windows along.
    QWidget follower(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    follower.setGeometry(40, 50, 100, 80);
    follower.show();
    W::addFollowWindow(&follower);
    const QPoint press = titleBarPoint(w, 200, 20);
    resetMoveCounter(w);
    sendMouse(w, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, press + QPoint(10, 5), Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, press + QPoint(20, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(w->geometry(), maximised);
    sendMouse(w, QEvent::MouseMove, press + QPoint(30, 15), Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, press + QPoint(30, 15), Qt::LeftButton, Qt::NoButton);
    W::removeFollowWindow(&follower);
    EXPECT_FALSE(w->isMaximizedFlag());
    EXPECT_EQ(w->size(), normal.size());
    EXPECT_EQ(w->pos(), maximised.topLeft() + QPoint(30, 15));
    EXPECT_EQ(follower.pos(), QPoint(70, 65));
    EXPECT_EQ(w->titleBar()->m_btnMax->property("SelectedWidget").toString(), "true");

    // The button maximises, then restores the geometry stored at maximise.
    const QRect restored = w->geometry();
    w->titleBar()->m_btnMax->click();
    EXPECT_TRUE(w->isMaximizedFlag());
    EXPECT_EQ(w->geometry().size(), QSize(area.width() + 1, area.height() + 1));
    EXPECT_EQ(w->titleBar()->m_btnMax->property("SelectedWidget").toString(), "false");

    // A border resize of the maximised window keeps the flag: the button
    // then returns to the stored normal geometry.
    const QRect before = w->frameGeometry();
    const QPoint corner = before.bottomRight();
    sendMouse(w, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(w->cursor().shape(), Qt::SizeFDiagCursor);
    sendMouse(w, QEvent::MouseMove, corner - QPoint(100, 50), Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, corner - QPoint(100, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(w->frameGeometry().bottomRight(), corner - QPoint(100, 50));
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(w->isMaximizedFlag());
    w->titleBar()->m_btnMax->click();
    EXPECT_EQ(w->geometry(), restored);

    // A double click inside the title bar toggles.
    sendMouse(w, QEvent::MouseButtonDblClick, titleBarPoint(w, 200, 20), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(toggles.count(), 1);
    EXPECT_TRUE(w->isMaximizedFlag());
}

TEST(MainWindowFrameTest, KeysReachHotKeysOrTheWizard)
{
    MainWindowRig rig;
    // Ctrl+1 → 5 (allowed), F6 → 8 (a premium hot key), F5 → 2.
    rig.store.setShotcutKey({{int(Qt::Key_1) + int(Qt::ControlModifier), 5}, {int(Qt::Key_F6), 8},
                             {int(Qt::Key_F5), 2}});
    W* w = rig.make();
    // Hot keys count only while the main window is the active window.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->isActiveWindow(); }));
    QSignalSpy hotkeys(UiData::instance(), &UiData::hotkeyTriggerSignal);

    struct Case
    {
        const char* label;
        int shortCut;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QList<int> hotkeys;   // emitted ids
        QString wizardText;   // empty: no wizard shown
    };
    const QList<Case> cases = {
        {"hot keys off: a letter opens the wizard", 0, Qt::Key_A, Qt::NoModifier, {}, "A"},
        {"hot keys off: F5 does nothing", 0, Qt::Key_F5, Qt::NoModifier, {}, ""},
        {"a hit", 1, Qt::Key_1, Qt::ControlModifier, {5}, ""},
        {"F5 with hot keys on", 1, Qt::Key_F5, Qt::NoModifier, {2}, ""},
        {"a premium hot key without right 22", 1, Qt::Key_F6, Qt::NoModifier, {}, ""},
        {"not in the table: a digit", 1, Qt::Key_7, Qt::NoModifier, {}, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        rig.store.setViewParam(4, c.shortCut);
        if (KYKeyboadWizard* wizard = w->keyboardWizard())
            wizard->hide();
        hotkeys.clear();
        QTest::keyClick(w, c.key, c.modifiers);
        QList<int> seen;
        for (const QList<QVariant>& args : std::as_const(hotkeys))
            seen << args.at(0).toInt();
        EXPECT_EQ(seen, c.hotkeys);
        KYKeyboadWizard* wizard = w->keyboardWizard();
        const bool shown = wizard && wizard->isVisible();
        EXPECT_EQ(shown, !c.wizardText.isEmpty());
        if (shown)
            EXPECT_EQ(wizard->symbolEdit()->text(), c.wizardText);
    }
    EXPECT_EQ(rig.log.count("[WexoClientMainWindow] press hotkey(", "ui"), 2);

    // A held key: its press acts once, the keyboard's repeats not at all.
    rig.store.setViewParam(4, 1);
    hotkeys.clear();
    for (bool repeat : {false, true, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(w, &release);
    }
    ASSERT_EQ(hotkeys.count(), 1);
    EXPECT_EQ(hotkeys.at(0).at(0).toInt(), 2);
}

TEST(MainWindowFrameTest, HotKeysAreEmittedOnlyWhileTheMainWindowIsActive)
{
    MainWindowRig rig;
    rig.store.setShotcutKey({{int(Qt::Key_F5), 2}});
    rig.store.setViewParam(4, 1);
    W* w = rig.make();
    w->show();
    QSignalSpy hotkeys(UiData::instance(), &UiData::hotkeyTriggerSignal);

    // Another top-level window (a floating workspace window, a box) is
    // active: it delivers its own presses, the main window emits nothing.
    QWidget other;
    other.setGeometry(50, 50, 200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return other.isActiveWindow() && !w->isActiveWindow(); }));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    EXPECT_EQ(hotkeys.count(), 0);
    EXPECT_EQ(rig.log.count("[WexoClientMainWindow] press hotkey(", "ui"), 0);

    w->activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->isActiveWindow(); }));
    QKeyEvent again(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(w, &again);
    ASSERT_EQ(hotkeys.count(), 1);
    EXPECT_EQ(hotkeys.at(0).at(0).toInt(), 2);
}

TEST(MainWindowFrameTest, WizardPlacementAndSymbolToTheWorkspace)
{
    MainWindowRig rig;
    rig.store.setViewParam(4, 0);
    W* w = rig.make();
    w->setGeometry(100, 100, 1550, 842);
    QTest::keyClick(w, Qt::Key_A);
    KYKeyboadWizard* wizard = w->keyboardWizard();
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->frameGeometry().topLeft() + QPoint(wizard->width(), wizard->height()), QPoint(1600, 892));

    // The keys the views leave alone come through the uikit hook.
    EXPECT_TRUE(CKeyboardWizardOpener::isSet());

    // Page switching by the navigation buttons.
    EXPECT_EQ(w->currentPage(), w->workspace());
    EXPECT_EQ(w->navigateBar()->m_btnTrade->property("SelectedWidget").toString(), "true");
    w->navigateBar()->m_btnQuot->click();
    EXPECT_EQ(w->currentPage(), w->quotePage());
    EXPECT_TRUE(w->quotePage()->isVisible());
    EXPECT_FALSE(w->workspace()->isVisible());
    EXPECT_EQ(w->navigateBar()->m_btnTrade->property("SelectedWidget").toString(), "false");
    EXPECT_EQ(w->navigateBar()->m_btnQuot->property("SelectedWidget").toString(), "true");
    EXPECT_EQ(rig.log.count("[CCustomTabWidget] hideToolBox", "ui"), 1);
    w->navigateBar()->m_btnQuot->click();  // already current: nothing
    EXPECT_EQ(rig.log.count("[CCustomTabWidget] hideToolBox", "ui"), 1);

    // A symbol chosen while the quote page shows switches to the workspace
    // and reaches its views once; an empty one is ignored.
    emit wizard->symbolChangeSignal(QString());
    EXPECT_EQ(w->currentPage(), w->quotePage());
    emit wizard->symbolChangeSignal(QStringLiteral("HSIZ6"));
    EXPECT_EQ(w->currentPage(), w->workspace());
    EXPECT_TRUE(w->workspace()->isVisible());
    EXPECT_EQ(rig.log.count("[CCustomTabWidget] restoreToolBox", "ui"), 1);
    EXPECT_EQ(rig.log.count("[CCustomTabWidget] sendKeyboardSymbol(HSIZ6)", "ui"), 1);

    rig.window.reset();
    EXPECT_FALSE(CKeyboardWizardOpener::isSet());
}

// A chart view that answers at once and notes when it was asked.
class RecordingChart : public CChartConfigDataCallback
{
public:
    explicit RecordingChart(std::function<void()> onAsk) : m_onAsk(std::move(onAsk))
    {
        CChartConfigDataManage::instance()->addCallback(this);
    }
    ~RecordingChart() override { CChartConfigDataManage::instance()->removeCallback(this); }
    void saveChartConfig() override
    {
        ++asked;
        m_onAsk();
        QTimer::singleShot(0, [this] { CChartConfigDataManage::instance()->recvChartConfigData(this); });
    }
    int asked = 0;

private:
    std::function<void()> m_onAsk;
};

// Runs f under the application's event loop, as the start sequence does (the
// window's close ends it), and returns the loop's code. The application's
// own loop also clears the quit mark an exit leaves behind, which would
// otherwise end every later nested loop of this process at once.
int runLoop(const std::function<void()>& f)
{
    QObject context;
    QTimer::singleShot(0, &context, f);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-99); });
    guard.start(20000);
    return QCoreApplication::exec();
}

TEST(MainWindowFrameTest, CloseAsksSavesInOrderAndEndsTheLoop)
{
    MainWindowRig rig;
    W* w = rig.make();
    int chartAsks = 0;
    RecordingChart chart([&] {
        ++chartAsks;
        // A second close and a save while the sequence runs do nothing.
        w->close();
        emit w->saveConfigSignal();
        w->screemLockSlot(true);
    });

    // No: the window stays and nothing is saved.
    rig.runner->queue({"CancelBtn", false, {}});
    w->titleBar()->m_btnClose->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(chartAsks, 0);
    ASSERT_EQ(rig.runner->seen().size(), 1);
    EXPECT_EQ(rig.runner->seen().at(0).content, "Exit the program?");

    rig.runner->queue({"OKBtn", false, {}});
    EXPECT_EQ(runLoop([&] { w->titleBar()->m_btnClose->click(); }), 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isClosing());
    EXPECT_EQ(chartAsks, 1);
    EXPECT_EQ(w->screenLock(), nullptr);
    const QString ui = rig.log.text("ui");
    const QStringList order = {"[WexoClientMainWindow] Close application", "[CCustomTabWidget] closeWorkspace",
                               "[CCustomTabWidget] saveTabsLayout(1)", "[CQuoteService] saveViewParamAndClose"};
    int at = -1;
    for (const QString& step : order) {
        const int next = ui.indexOf(step);
        EXPECT_GT(next, at) << qPrintable(step);
        at = next;
        EXPECT_EQ(ui.count(step), 1) << qPrintable(step);
    }
    EXPECT_EQ(ui.count("[WexoClientMainWindow] save config"), 0);
}

TEST(MainWindowFrameTest, ChangeOfAccountAndLostSessionEndWithSix)
{
    const QList<std::pair<const char*, std::function<void(W*, MainWindowRig&)>>> cases = {
        {"account switch", [](W* w, MainWindowRig&) { w->on_changeAccount(); }},
        {"settings window login again", [](W* w, MainWindowRig&) { emit w->loginAgainSignal(); }},
        {"heartbeat failed", [](W*, MainWindowRig& rig) { emit rig.login.outReloginsignal(); }},
        {"session invalid", [](W* w, MainWindowRig&) { w->onQuitApp(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        MainWindowRig rig;
        W* w = rig.make();
        EXPECT_EQ(runLoop([&] { c.second(w, rig); }), 6);
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(rig.runner->seen().isEmpty());  // no exit question
        EXPECT_EQ(rig.log.count("[CCustomTabWidget] closeWorkspace", "ui"), 1);
    }
}

TEST(MainWindowFrameTest, ASaveFromAnotherThreadRunsOnTheGuiThread)
{
    MainWindowRig rig;
    W* w = rig.make();
    std::thread worker([w] { emit w->saveConfigSignal(); });
    worker.join();
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.log.count("[CQuoteService] saveViewParam", "ui") == 1; }));
    const QString ui = rig.log.text("ui");
    EXPECT_LT(ui.indexOf("[WexoClientMainWindow] save config"), ui.indexOf("[CCustomTabWidget] saveTabsLayout(0)"));
    EXPECT_LT(ui.indexOf("[CCustomTabWidget] saveTabsLayout(0)"), ui.indexOf("[CQuoteService] saveViewParam"));
}

TEST(MainWindowFrameTest, OneScreenLockAtATimeCentredOnTheWindow)
{
    MainWindowRig rig;
    W* w = rig.make();
    w->setGeometry(100, 100, 1200, 700);
    EXPECT_TRUE(QMetaObject::invokeMethod(w, "maximizeToScreen"));  // as the start sequence calls it
    w->setGeometry(100, 100, 1200, 700);
    w->screemLockSlot(true);
    QPointer<ScreemLockWidget> lock = w->screenLock();
    ASSERT_FALSE(lock.isNull());
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(lock->windowModality(), Qt::ApplicationModal);
    EXPECT_LE((lock->frameGeometry().center() - w->frameGeometry().center()).manhattanLength(), 2);
    // The idle timer re-armed by a setting change fires again: still one.
    w->screemLockSlot(true);
    EXPECT_EQ(w->screenLock(), lock.data());
    EXPECT_EQ(rig.log.count("[WexoClientMainWindow] screem Lock Slot", "ui"), 1);
    // Gone (as with the main window at an exit): the next lock opens anew.
    delete lock.data();
    w->screemLockSlot(true);
    EXPECT_NE(w->screenLock(), nullptr);
}

// The idle filter opens the lock; a close request (the window manager's
// close, Alt+F4) leaves it up and locked; once the window goes, however it
// goes, the filter counts again and locks again.
TEST(MainWindowFrameTest, TheLockOutlivesACloseRequestAndLocksAgainAfterItGoes)
{
    MainWindowRig rig;
    W* w = rig.make();
    QObject::connect(&rig.filter, &GlobalFilter::screemLockSignal, w, &W::screemLockSlot);
    rig.filter.setMinuteLength(50);
    rig.filter.setScreemLockMinute(1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->screenLock() != nullptr; }));
    QPointer<ScreemLockWidget> lock = w->screenLock();
    EXPECT_TRUE(rig.filter.isLocked());
    QCloseEvent request;  // as the window system sends it
    QCoreApplication::sendEvent(lock->windowHandle(), &request);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(lock.isNull());
    EXPECT_TRUE(lock->isVisible());
    EXPECT_TRUE(rig.filter.isLocked());
    EXPECT_FALSE(rig.filter.idleTimer().isActive());

    delete lock.data();
    EXPECT_FALSE(rig.filter.isLocked());
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->screenLock() != nullptr; }));
    EXPECT_EQ(rig.log.count("[WexoClientMainWindow] screem Lock Slot", "ui"), 2);
    rig.filter.setScreemLockMinute(0);
}

QString watchGroupsWithExpired()
{
    return QStringLiteral(R"([{"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,"watchList":[
        {"symbol":"OLD1","market":"HKFE","chiName":"c","gbName":"g","engName":"e","shortName":"s","expiryDate":"2001-02-03"},
        {"symbol":"LIVE","market":"HKFE","chiName":"c","gbName":"g","engName":"e","shortName":"s","expiryDate":"2999-01-01"}]}])");
}

TEST(MainWindowFrameTest, DormantNoticeFirstThenTheExpiredQuestionOnce)
{
    MainWindowRig rig;
    STLoginInfo info;
    info.clientId = QStringLiteral("C1");
    info.isDormancy = QStringLiteral("Y");
    info.accountList = QStringLiteral("ACC9,ACC1");
    CSessionInfo::instance()->setLoginInfo(info);
    rig.store.loadWatchGroups(QJsonDocument::fromJson(watchGroupsWithExpired().toUtf8()).array());
    ASSERT_TRUE(rig.store.hasExpiredWatchSymbols());

    // The user reads the dormant notice for longer than the question's delay.
    bool questionWhileOpen = false;
    rig.runner->queue({"OKBtn", false, [&] {
                           QTest::qWait(1300);
                           questionWhileOpen = rig.runner->seen().size() > 1;
                       }});
    rig.runner->queue({"OKBtn", false, {}});
    W* w = rig.make();  // construction waits for the dormant notice
    ASSERT_GE(rig.runner->seen().size(), 1);
    EXPECT_TRUE(rig.runner->seen().at(0).content.startsWith(
        "Your trading account(ACC9) is currently in a inactive status, the functions for fund withdrawal will be "
        "restricted."));
    EXPECT_FALSE(questionWhileOpen);
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.runner->seen().size() == 2; }));
    EXPECT_EQ(rig.runner->seen().at(1).content, "Do you want to delete expired WatchLists?");
    EXPECT_FALSE(rig.store.hasExpiredWatchSymbols());
    EXPECT_TRUE(w->isVisible());

    // Asked once per process: a second window does not ask again.
    rig.store.loadWatchGroups(QJsonDocument::fromJson(watchGroupsWithExpired().toUtf8()).array());
    rig.window.reset();
    CSessionInfo::instance()->reset();
    rig.make();
    QTest::qWait(1300);  // past the question's delay
    EXPECT_EQ(rig.runner->seen().size(), 2);
    EXPECT_TRUE(rig.store.hasExpiredWatchSymbols());
}

// A session that ends shows its box and quits: the expired question, due
// while the box is read (or with the click that answers it), is not asked
// over it, or its box would hold the quit until someone answers it too.
TEST(MainWindowFrameTest, ASessionEndedBoxIsFollowedByTheQuitAndNoQuestion)
{
    const QList<std::pair<const char*, std::function<void(CDuvDataCenter&)>>> cases = {
        {"session invalid push",
         [](CDuvDataCenter& duv) {
             STPushLoginSession push;
             push.sessionID = QStringLiteral("S1");
             push.status = 0;
             emit duv.outLoginLoginProcessSignal(CUILoginManage::MsgLoginSession, QVariant::fromValue(push));
         }},
        {"heartbeat refused",
         [](CDuvDataCenter& duv) {
             STErrResponse outcome;
             outcome.result = true;  // the session verified: the heartbeat runs
             emit duv.outLoginLoginProcessSignal(CUILoginManage::MsgVerifySession, QVariant::fromValue(outcome));
             outcome.result = false;
             emit duv.outLoginLoginProcessSignal(CUILoginManage::MsgVerifySession, QVariant::fromValue(outcome));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        MainWindowRig rig;
        CDuvDataCenter duv;
        CUILoginManage::Links links;
        links.duv = &duv;
        links.store = &rig.store;
        links.notify = rig.notify.get();
        ASSERT_TRUE(rig.login.init(links));
        rig.store.loadWatchGroups(QJsonDocument::fromJson(watchGroupsWithExpired().toUtf8()).array());
        // The user reads the box for longer than the question's delay.
        rig.runner->queue({"OKBtn", false, [] { QTest::qWait(1300); }});
        W* w = rig.make();
        EXPECT_EQ(runLoop([&] { c.second(duv); }), 6);
        EXPECT_FALSE(w->isVisible());
        ASSERT_EQ(rig.runner->seen().size(), 1);
        EXPECT_EQ(rig.runner->seen().at(0).content, QStringLiteral("Session timed out, please log in again!"));
        EXPECT_TRUE(rig.store.hasExpiredWatchSymbols());
    }
}

// The title bar's and the navigation bar's buttons and the logo, with the
// maximise button in both states and a page button selected and not.
TEST(MainWindowFrameTest, EveryFrameButtonShowsItsGlyphInBothThemes)
{
    // The trade button's own icon, under the name the bar loads.
    EXPECT_FALSE(QIcon(QStringLiteral(":/Resources/VEVodozuza/buttonCustomTrade.png")).pixmap(28, 28).isNull());
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        testui::ThemeFixture fixture(theme);
        MainWindowRig rig;
        W* w = rig.make();
        for (const char* round : {"maximised", "restored, quote page selected"}) {
            SCOPED_TRACE(round);
            const testui::IconReport report = testui::checkButtonIcons(w);
            EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
            for (const char* name : {"logoPushButton_lite", "iconBtn", "btnThemes", "pushButtonMinimized",
                                     "pushButtonMaximized", "pushButtonClose", "pushButtonPicture", "btnQuot",
                                     "pushButtonCustomTrade", "pushButtonMenu"})
                EXPECT_TRUE(report.checked.contains(QLatin1String(name))) << name;
            w->titleBar()->m_btnMax->click();
            w->navigateBar()->m_btnQuot->click();
        }
        EXPECT_EQ(w->titleBar()->m_btnMax->property("SelectedWidget").toString(), "false");
        EXPECT_EQ(w->navigateBar()->m_btnQuot->property("SelectedWidget").toString(), "true");
    }
}

// Counts the objects other than widgets given to a widget as children: the
// window layout's geometry animations are the only ones its central widget
// gets.
class NonWidgetChildCounter : public QObject
{
public:
    int added = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && !static_cast<QChildEvent*>(event)->child()->isWidgetType())
            ++added;
        return false;
    }
};

// A text that changes somewhere in the window lays the window out again, as
// prices and the clock do several times a second at idle. The central widget
// takes its place at once, with no animation made for it (each one woke the
// animation timer), also when the window's size changes.
TEST(MainWindowFrameTest, ALayoutPassMakesNoAnimation)
{
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        testui::ThemeFixture fixture(theme);
        MainWindowRig rig;
        W* w = rig.make();
        w->setGeometry(0, 0, 1280, 760);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        NonWidgetChildCounter counter;
        w->centralWidget()->installEventFilter(&counter);
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("a much longer user name"),
                                    QStringLiteral("b"), QStringLiteral("another rather long name")}) {
            w->titleBar()->m_wdgtUserInfo->setName(name);
            QApplication::processEvents();
            QApplication::processEvents();
        }
        EXPECT_EQ(counter.added, 0);
        w->setGeometry(0, 0, 1100, 700);
        QApplication::processEvents();
        EXPECT_EQ(w->centralWidget()->geometry(), w->rect());
        EXPECT_EQ(counter.added, 0);
        w->centralWidget()->removeEventFilter(&counter);
    }
}

// Counts the style changes each shown widget receives.
class StyleChangeCounter : public QObject
{
public:
    QHash<QObject*, int> changes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isVisible())
            ++changes[watched];
        return false;
    }
};

// A theme switch restyles each shown widget of the main window as often as
// the window itself. No
// ancestor of the pages carries a style sheet of its own: under one (the
// central widget had its own), every widget below took a style sheet's
// style of its own and was polished again for each such ancestor, and a
// switch froze the program for seconds with a full workspace.
TEST(MainWindowFrameTest, AThemeSwitchRestylesEachWidgetOnce)
{
    // The theme's sheets as the program reads them, beside it.
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
    {
        testui::UiThemeScope theme(BaseConfig::Themes_Dark);
        MainWindowRig rig;
        W* w = rig.make();
        w->setGeometry(0, 0, 1280, 760);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        for (QWidget* widget = w->workspace(); widget; widget = widget->parentWidget())
            EXPECT_TRUE(widget->styleSheet().isEmpty()) << widget->objectName().toStdString();
        StyleChangeCounter counter;
        qApp->installEventFilter(&counter);
        UiData::instance()->setThemes(BaseConfig::Themes_White);
        QApplication::processEvents();
        qApp->removeEventFilter(&counter);
        // Each as often as the window itself (the sheet's removal and the
        // new one).
        const int once = counter.changes.value(w);
        EXPECT_GE(once, 1);
        EXPECT_GT(counter.changes.size(), 30);
        QStringList often;
        for (auto it = counter.changes.cbegin(); it != counter.changes.cend(); ++it)
            if (it.value() > once)
                often << QStringLiteral("%1 %2: %3")
                             .arg(QLatin1String(it.key()->metaObject()->className()), it.key()->objectName())
                             .arg(it.value());
        EXPECT_TRUE(often.isEmpty()) << often.size() << " of " << counter.changes.size() << ": "
                                     << often.mid(0, 12).join(", ").toStdString();
    }
    BaseConfig::instance()->setApplicationDir(QString());
}

TEST(MainWindowFrameTest, ReviewGrabs)
{
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        MainWindowRig rig;
        W* w = rig.make();
        w->setGeometry(0, 0, 1280, 760);
        testui::grabForReview(w, "shell", "main_window_restored", theme);
        w->maximizeToScreen();
        testui::grabForReview(w, "shell", "main_window_maximised", theme);
        w->navigateBar()->m_btnQuot->click();
        testui::grabForReview(w, "shell", "main_window_quote_page", theme);
    }
}

// The main window and its quote page show their texts whole at the
// restored size, in the three languages and both themes.
TEST(MainWindowFrameTest, TextFitsOnTheMainPages)
{
    testui::forEachThemeAndLanguage([](int, int) {
        MainWindowRig rig;
        W* w = rig.make();
        w->setGeometry(0, 0, 1280, 760);
        testui::expectTextFits(w, QStringLiteral("main window"));
        w->navigateBar()->m_btnQuot->click();
        testui::expectTextFits(w, QStringLiteral("quote page"));
    });
}

// The open box of the notification manager, grabbed while it is shown.
std::function<void()> grabOpenBox(const char* name, int theme)
{
    return [name, theme] { testui::grabOpenBoxes("shell", QString::fromLatin1(name), theme); };
}

TEST(MainWindowFrameTest, ReviewGrabsOfTheBoxes)
{
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        MainWindowRig rig;
        STLoginInfo info;
        info.isDormancy = QStringLiteral("Y");
        info.accountList = QStringLiteral("ACC9,ACC1");
        CSessionInfo::instance()->setLoginInfo(info);
        rig.store.loadWatchGroups(QJsonDocument::fromJson(watchGroupsWithExpired().toUtf8()).array());
        rig.runner->queue({"OKBtn", false, grabOpenBox("dormant_box", theme)});
        rig.runner->queue({"CancelBtn", false, grabOpenBox("expired_question", theme)});
        rig.runner->queue({"CancelBtn", false, grabOpenBox("exit_question", theme)});
        W* w = rig.make();
        ASSERT_TRUE(testsupport::waitUntil([&] { return rig.runner->seen().size() == 2; }));
        w->titleBar()->m_btnClose->click();
        EXPECT_EQ(rig.runner->seen().size(), 3);
        // The navigation hint over the page area.
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QApplication::sendEvent(w->navigateBar()->m_btnQuot, &enter);
        testui::grabForReview(w, "shell", "navigation_hint", theme);
    }
}

} // namespace
