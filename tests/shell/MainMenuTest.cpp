// The main and themes menus: entries, the log upload against the sandbox
// SFTP service with its tips, the account switch and the policy addresses.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidgetAction>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "AppContext.h"
#include "BaseConfig.h"
#include "CQuazip.h"
#include "FakeDialogRunner.h"
#include "FtpTools.h"
#include "LoginDataManager.h"
#include "MainMenu.h"
#include "MainWindowRig.h"
#include "SettingWidget.h"
#include "SftpPeer.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UiData.h"
#include "UiMsgNotifyManage.h"

namespace {

// Drives the main and themes menus by calling their slots directly and checking what comes back:
// stored view params, signals, opened pages and box texts. MenuRig supplies a temporary data
// directory, a store and a fake dialog runner. A test queues the answer to a box before the call
// that opens it and reads the shown texts afterwards. The menus get pointers into the rig through
// links(), so a rig is declared before its menus and outlives them. The last two tests use a whole
// main window instead. BaseConfig, UiData and the application's style sheet are shared by the
// whole process, so the data directory and the sheet are saved before a change and put back at the
// end.
struct MenuRig
{
    QTemporaryDir data;
    // Default member initializers run before the constructor body, so this reads the old directory
    // before the body replaces it.
    QString previousDataDir = BaseConfig::instance()->getSystemAppDataDir();
    CLoginDataManager store;
    std::shared_ptr<testui::FakeDialogRunner> boxes = std::make_shared<testui::FakeDialogRunner>();
    // Holds a raw pointer to the store above. Members are destroyed in reverse order, so the
    // manager goes before the store it points to.
    std::unique_ptr<UiMsgNotifyManage> notify;
    QWidget window;
    // One "title|url" entry per page opened, in call order.
    QStringList pages;

    MenuRig()
    {
        BaseConfig::instance()->setSystemAppDataDir(data.path());
        UiMsgNotifyManage::Sources sources;
        sources.store = &store;
        notify = std::make_unique<UiMsgNotifyManage>(sources);
        notify->setDialogRunner(boxes);
    }
    ~MenuRig() { BaseConfig::instance()->setSystemAppDataDir(previousDataDir); }
    MainMenu::Links links()
    {
        MainMenu::Links l;
        l.notify = notify.get();
        l.store = &store;
        l.runner = boxes;
        // Records the request instead of opening a page. The lambda captures the rig itself, so it
        // must not be called after the rig is gone.
        l.openPage = [this](const QString& url, const QString& title) { pages << title + QLatin1Char('|') + url; };
        // Only the path is set here. The folder does not exist until a test creates it.
        l.logPath = data.filePath(QStringLiteral("logs"));
        return l;
    }
    // Collects the content of the boxes seen so far, oldest first. The list grows over the whole
    // test and is not cleared between steps, so later checks compare the full history or just the
    // last entry.
    QStringList tips() const
    {
        QStringList texts;
        for (const auto& seen : boxes->seen())
            texts << seen.content;
        return texts;
    }
};

} // namespace

TEST(MainMenu, EntriesInOrderWithTheFoot)
{
    MenuRig rig;
    MainMenu menu(&rig.window, rig.links());
    menu.initMenu();
    QStringList texts;
    // The foot is a widget action rather than a text entry. A placeholder stands for it so that
    // its position is compared along with the others.
    for (QAction* action : menu.actions())
        texts << (qobject_cast<QWidgetAction*>(action) ? QStringLiteral("<foot>") : action->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("System Settings"), QStringLiteral("Software Update"),
                                  QStringLiteral("Log Upload"), QStringLiteral("About"),
                                  QStringLiteral("Privacy Policy"), QStringLiteral("Server Agreement"),
                                  QStringLiteral("<foot>")}));
    // The two buttons sit inside the foot's widget, not among the actions, so they are looked up
    // by object name.
    EXPECT_EQ(menu.findChild<QPushButton*>(QStringLiteral("clientIdSwitchButton"))->text(),
              QStringLiteral("ClientID Switch"));
    EXPECT_EQ(menu.findChild<QPushButton*>(QStringLiteral("logOutButton"))->text(), QStringLiteral("Log Out"));

    ThemesMenu themes(&rig.window, &rig.store);
    themes.initMenu();
    ASSERT_EQ(themes.actions().size(), 2);
    EXPECT_EQ(themes.actions().at(0)->text(), QStringLiteral("Dark"));
    EXPECT_EQ(themes.actions().at(1)->text(), QStringLiteral("White"));
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        testui::grabForReview(&menu, QStringLiteral("menus"), QStringLiteral("main_menu"), theme);
        testui::grabForReview(&themes, QStringLiteral("menus"), QStringLiteral("themes_menu"), theme);
    }
}

TEST(MainMenu, LogDaysNewestFirst)
{
    QTemporaryDir logs;
    // Created in neither ascending nor descending order, so a list that merely kept the creation
    // order would fail: 30 November, 2 December, 1 December must come back as 2, 1, 30.
    for (const char* day : {"20261130", "20261202", "20261201"})
        QDir(logs.path()).mkdir(QString::fromLatin1(day));
    QFile file(logs.filePath(QStringLiteral("20261203")));
    file.open(QIODevice::WriteOnly);  // a file, not a day
    EXPECT_EQ(MainMenu::logDays(logs.path()),
              (QStringList{QStringLiteral("20261202"), QStringLiteral("20261201"), QStringLiteral("20261130")}));
    // A log folder that does not exist gives an empty list.
    EXPECT_TRUE(MainMenu::logDays(logs.filePath(QStringLiteral("none"))).isEmpty());
}

TEST(MainMenu, UploadsTwoDaysWithOneWorkerAndTipsEachResult)
{
    // The peer needs the installed SFTP server program. Without it the test is skipped rather than
    // failed.
    if (!QFile::exists(sandbox::SftpPeer::sftpServerPath()))
        GTEST_SKIP() << "openssh-sftp-server is not installed";
    MenuRig rig;
    QTemporaryDir remote;
    QDir(remote.path()).mkdir(QStringLiteral("upload"));
    sandbox::SftpPeer::Options options;
    options.root = remote.path();
    sandbox::SftpPeer peer(options);
    ASSERT_TRUE(peer.start());
    // The same folder that links() hands to the menu as logPath, so the days written here are the
    // ones the slots refer to.
    const QString logPath = rig.data.filePath(QStringLiteral("logs"));
    for (const char* day : {"20261201", "20261202"}) {
        QDir(logPath).mkpath(QString::fromLatin1(day));
        QFile f(logPath + QLatin1Char('/') + QString::fromLatin1(day) + QStringLiteral("/ui.log"));
        f.open(QIODevice::WriteOnly);
        f.write("line");
    }
    MainMenu::Links links = rig.links();
    links.uploadPath = QStringLiteral("upload");
    int workers = 0;
    // The menu calls this hook with the worker it creates, which lets the test count workers and
    // point them at the local peer. It captures by reference, so the counter, the options and the
    // peer must outlive the uploads.
    links.workerCreated = [&](PLAVFtpTools* tools) {
        ++workers;
        tools->setConnectionParameters(QStringLiteral("127.0.0.1"), options.user, options.password, peer.port(), 15,
                                       peer.hostKeySha256());
        tools->setZipper([logPath](const QString& day) {
            return CQuazip::compressLogOfDay(logPath, QStringLiteral("C001"), QStringLiteral("Terminal"), day,
                                             QDateTime::currentDateTimeUtc());
        });
    };
    MainMenu menu(&rig.window, links);
    menu.initMenu();
    // An empty date is answered within the call: the tip is there at once, before any waiting.
    menu.onUploadLogSlot(QString());
    EXPECT_EQ(rig.tips(), QStringList{QStringLiteral("Please select date!")});
    // Three requests follow each other without waiting, so the later ones arrive while the first
    // worker is still there. They must share it, which is why the count below stays at 1, and
    // their tips must come in request order.
    menu.onUploadLogSlot(QStringLiteral("20261201"));
    menu.onUploadLogSlot(QStringLiteral("20261202"));
    menu.onUploadLogSlot(QStringLiteral("20261231"));  // no such folder
    // The worker pointer going back to null marks the end of all queued days, the failed one
    // included.
    ASSERT_TRUE(testsupport::waitUntil([&] { return menu.uploadWorker() == nullptr; }, 20000));
    EXPECT_EQ(workers, 1);
    EXPECT_EQ(rig.tips(), (QStringList{QStringLiteral("Please select date!"),
                                       QStringLiteral("Upload logs Finished! Logs date:20261201"),
                                       QStringLiteral("Upload logs Finished! Logs date:20261202"),
                                       QStringLiteral("Failed to compress logs! Logs date:20261231")}));
    // Three days were requested but only two had a folder to compress, so two files arrive. The
    // zips made locally must be removed after the upload.
    EXPECT_EQ(QDir(remote.filePath(QStringLiteral("upload"))).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(QDir(logPath).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
    // A wrong password: the tip says so and the zip is gone too.
    links.workerCreated = [&](PLAVFtpTools* tools) {
        tools->setConnectionParameters(QStringLiteral("127.0.0.1"), options.user, QStringLiteral("guess"), peer.port(),
                                       15, peer.hostKeySha256());
        tools->setZipper([logPath](const QString& day) {
            return CQuazip::compressLogOfDay(logPath, QStringLiteral("C001"), QStringLiteral("Terminal"), day,
                                             QDateTime::currentDateTimeUtc());
        });
    };
    // A second menu takes the changed hook. initMenu() is not called, since the slot works without
    // the entries being built.
    MainMenu second(&rig.window, links);
    second.onUploadLogSlot(QStringLiteral("20261201"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return second.uploadWorker() == nullptr; }, 20000));
    // Only the last tip is compared, because the four from the first menu are still in the list.
    EXPECT_EQ(rig.tips().last(), QStringLiteral("Failed to Upload logs! Logs date:20261201"));
    EXPECT_TRUE(QDir(logPath).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
    if (testui::reviewThemes().size() > 0) {
        for (int theme : testui::reviewThemes()) {
            testui::ThemeFixture fixture(theme);
            // Queued before notify() opens the box, so that the grab runs while the box is the
            // active modal widget.
            rig.boxes->queue({QString(), false, [&] {
                                  testui::grabForReview(QApplication::activeModalWidget(), QStringLiteral("menus"),
                                                        QStringLiteral("upload_tip"), theme);
                              }});
            rig.notify->notify(14, QStringLiteral("Upload logs Finished! Logs date:20261201"), QVariant());
        }
    }
}

TEST(MainMenu, SwitchAccountAndQuitFollowTheAnswers)
{
    MenuRig rig;
    MainMenu menu(&rig.window, rig.links());
    menu.initMenu();
    int switches = 0;
    int quits = 0;
    QObject::connect(&menu, &MainMenu::changeAccount, [&] { ++switches; });
    QObject::connect(&menu, &MainMenu::quit, [&] { ++quits; });
    // The question is asked and answered inside the slot call, so the counters can be checked
    // right after it. An unanswered queue would leave the slot without its scripted reply.
    rig.boxes->queue({QStringLiteral("CancelBtn"), false, {}});
    menu.onChangeAccount();
    EXPECT_EQ(switches, 0);
    // The flag belongs to the process-wide BaseConfig, so this also relies on nothing having set
    // it earlier in the process. Cancel must leave it untouched, and OK sets it to 1 below.
    EXPECT_EQ(BaseConfig::instance()->getSwitchAccountFlag(), 0);
    rig.boxes->queue({QStringLiteral("OKBtn"), false, {}});
    menu.onChangeAccount();
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(BaseConfig::instance()->getSwitchAccountFlag(), 1);
    EXPECT_EQ(rig.boxes->seen().at(0).content, QStringLiteral("Do you want to switch clientID?"));
    rig.boxes->queue({QStringLiteral("CancelBtn"), false, {}});
    menu.onActionQuit();
    EXPECT_EQ(quits, 0);
    rig.boxes->queue({QStringLiteral("OKBtn"), false, {}});
    menu.onActionQuit();
    EXPECT_EQ(quits, 1);
}

TEST(MainMenu, PolicyPagesByLanguage)
{
    MenuRig rig;
    MainMenu menu(&rig.window, rig.links());
    for (int language : {0, 1, 2}) {
        // View param 3 selects the language for the policy addresses. It is read again at each
        // call, so one menu can serve all three values.
        rig.store.setViewParam(3, language);
        menu.onPrivacyPolicyInfo();
        menu.onServerAgreementInfo();
        // Each pass adds two entries, privacy first. After language 1 the list holds four, so size
        // - 2 is index 2, that pass's privacy page, and last() is its agreement.
        EXPECT_EQ(rig.pages.at(rig.pages.size() - 2),
                  QStringLiteral("Privacy Policy|") + MainMenu::pageAddress(true, language));
        EXPECT_EQ(rig.pages.last(), QStringLiteral("Server Agreement|") + MainMenu::pageAddress(false, language));
    }
    BaseConfig* config = BaseConfig::instance();
    // The loop above only shows that the slots agree with pageAddress(). These lines tie
    // pageAddress() itself to the configured addresses.
    EXPECT_EQ(MainMenu::pageAddress(true, 0), config->getPrivacyPolicyUrl());
    EXPECT_EQ(MainMenu::pageAddress(true, 2), config->getPrivacyPolicyUrlTc());
    EXPECT_EQ(MainMenu::pageAddress(false, 1), config->getServiceAgreementUrlTc());
}

TEST(MainMenu, ThemeSlotsStoreAndApplyEveryTheme)
{
    MenuRig rig;
    ThemesMenu themes(&rig.window, &rig.store);
    themes.initMenu();
    // Both the stored theme and the application's style sheet are kept, since the slots below
    // change state that outlives this test.
    const int before = rig.store.getViewParam(10);
    const QString sheet = qApp->styleSheet();
    // Neighbouring rows expect different values (1, 2, 3, 0), so from the second row on a slot
    // that stored nothing would leave the previous value and fail.
    const std::pair<void (ThemesMenu::*)(), int> themeSlots[] = {
        {&ThemesMenu::onActionDarkBlue, 1}, {&ThemesMenu::onActionLightBlue, 2},
        {&ThemesMenu::onChangeWhite, 3},    {&ThemesMenu::onActionGray, 0}};
    for (const auto& slot : themeSlots) {
        (themes.*slot.first)();
        EXPECT_EQ(rig.store.getViewParam(10), slot.second);
    }
    // The last row left 0 in the store, so a 3 here can only come from the "White" entry being
    // wired to its slot.
    themes.actions().at(1)->trigger();
    EXPECT_EQ(rig.store.getViewParam(10), 3);
    rig.store.setViewParam(10, before);
    UiData::instance()->setThemes(before);
    // Put back last, because setThemes() can itself restyle the application.
    qApp->setStyleSheet(sheet);
}

// A new font (the user's font size, a theme's style sheet) reaches the
// menus' items: each item grows to its text, as QMenu lays them out again
// on a font or style change.
TEST(MainMenu, TheMenusItemsFollowAFontChange)
{
    MenuRig rig;
    ThemesMenu themes(&rig.window, &rig.store);
    themes.initMenu();
    MainMenu menu(&rig.window);
    menu.initMenu();
    // The casts give both menus the one type that the braced list needs.
    for (QMenu* m : {static_cast<QMenu*>(&themes), static_cast<QMenu*>(&menu)}) {
        SCOPED_TRACE(m->metaObject()->className());
        // popup() returns at once, unlike exec(), so the test can change the font while the menu
        // is open.
        m->popup(QPoint(20, 20));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
        QFont large = m->font();
        large.setPixelSize(40);
        m->setFont(large);
        // Lets the menu handle the pending layout work before its items are measured.
        QApplication::processEvents();
        for (QAction* action : m->actions()) {
            // Entries without text, such as separators, and the foot's widget do not take their
            // height from the menu's font.
            if (action->text().isEmpty() || qobject_cast<QWidgetAction*>(action))
                continue;
            EXPECT_GE(m->actionGeometry(action).height(), QFontMetrics(large).height())
                << action->text().toStdString();
        }
        // Two rows is the most that can be asked of both menus, as the themes menu has only two
        // entries.
        EXPECT_GE(m->height(), QFontMetrics(large).height() * 2);
        m->hide();
    }
}

TEST(MainMenu, TheMainWindowOwnsBothMenus)
{
    MainWindowRig rig;
    WexoClientMainWindow* window = rig.make();
    auto* menu = window->findChild<MainMenu*>();
    auto* themes = window->findChild<ThemesMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(themes, nullptr);
    // Six text entries and the foot.
    EXPECT_EQ(menu->actions().size(), 7);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Called by name, as a click would reach it, with the unchecked state as its argument. A name
    // that no longer matched would show up as a menu that stays hidden.
    QMetaObject::invokeMethod(window, "buttonMenu_clicked", Q_ARG(bool, false));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    QMetaObject::invokeMethod(window, "buttonThemes_clicked", Q_ARG(bool, false));
    EXPECT_TRUE(themes->isVisible());
    themes->hide();
    // "Log Out" answered OK closes the window.
    rig.runner->queue({QStringLiteral("OKBtn"), false, {}});
    menu->onActionQuit();
    EXPECT_FALSE(window->isVisible());
}

TEST(MainMenu, SystemSettingsOpensTheSettingsWindowCentredOnAndTiedToTheMainWindow)
{
    QTemporaryDir data;
    const QString previousDataDir = BaseConfig::instance()->getSystemAppDataDir();
    BaseConfig::instance()->setSystemAppDataDir(data.path());
    {
        // The inner scope destroys the rig and its window before the data directory is put back
        // and the temporary one is removed.
        MainWindowRig rig;
        WexoClientMainWindow* window = rig.make();
        // Away from the screen's corner, where a window without a parent opens.
        window->setGeometry(QRect(260, 140, 1000, 700));
        auto* menu = window->findChild<MainMenu*>();
        ASSERT_NE(menu, nullptr);
        menu->onSystemSteting();
        // A guarded pointer: it turns null when the window is deleted, which the end of the test
        // depends on.
        QPointer<SettingWidget> settings = menu->settingWidget();
        ASSERT_FALSE(settings.isNull());
        EXPECT_TRUE(settings->isVisible());
        // The tolerance of 2 covers the rounding of the two centres when a width or height is even
        // in one window and odd in the other.
        const QPoint offCentre = settings->frameGeometry().center() - window->frameGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2) << "settings at " << settings->x() << "," << settings->y();
        // Without a parent Qt neither centres the window nor blocks the main one for it, so the
        // position and the application-wide modality are checked separately.
        EXPECT_EQ(settings->parentWidget(), nullptr);
        EXPECT_EQ(settings->windowModality(), Qt::ApplicationModal);
        // A successful password change restarts through the main window.
        QSignalSpy again(window, &WexoClientMainWindow::loginAgainSignal);
        // Posted rather than emitted directly, because an exit requested before exec() starts
        // would have no effect on that loop.
        QTimer::singleShot(0, settings.data(), [settings] { emit settings->loginAgainSignal(); });
        QObject watchdog;  // ends the loop should the restart never come
        // The watchdog object is the timer's context. It dies with this scope, so a late timeout
        // cannot end another test's loop, and its -1 differs from the expected restart code.
        QTimer::singleShot(10000, &watchdog, [] { QCoreApplication::exit(-1); });
        EXPECT_EQ(QApplication::exec(), UiData::kRestartExitCode);
        EXPECT_EQ(again.size(), 1);
        // The restart may already have deleted the window, so it is closed only if it still
        // exists.
        if (settings)
            settings->close();
        // Deferred deletes normally wait for an event loop, and exec() has returned, so they are
        // delivered explicitly before the pointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(settings.isNull());
        EXPECT_EQ(menu->settingWidget(), nullptr);
    }
    BaseConfig::instance()->setSystemAppDataDir(previousDataDir);
}
