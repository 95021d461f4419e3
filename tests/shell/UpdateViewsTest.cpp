// The update views over a real upgrade worker and the sandbox upgrade
// service; boxes answered by the fake runner of the notification manager.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>
#include <QTranslator>

#include <gtest/gtest.h>

#include "AppContext.h"
#include "ApplicationUpgrade.h"
#include "BaseConfig.h"
#include "CheckBox.h"
#include "DialogRunner.h"
#include "FakeDialogRunner.h"
#include "IconCheck.h"
#include "LoginDataManager.h"
#include "SoftwareUpdateView.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UiMsgNotifyManage.h"
#include "UpgradePeer.h"

namespace {

// Shows the view without a nested loop; the test clicks.
struct ShowRunner : CDialogRunner
{
    // Returns at once, so the code behind exec() in the view runs while the dialog is still open.
    // The 0 equals QDialog::Rejected.
    int exec(QDialog* dialog) override
    {
        dialog->show();
        return 0;
    }
};

// An upgrade reply in the form the views take it. In these tests 3 is the mandatory kind, while 1
// and 2 can be declined. The notes differ by language, so a test can tell which field was chosen.
QJsonObject offer(int upgrade, const QString& version = QStringLiteral("2.1.0"))
{
    QJsonObject o;
    o.insert(QStringLiteral("upgrade"), upgrade);
    o.insert(QStringLiteral("upgradeVersion"), version);
    o.insert(QStringLiteral("releaseNotes_cn"), QStringLiteral("简体说明"));
    o.insert(QStringLiteral("releaseNotes_tc"), QStringLiteral("繁體說明"));
    o.insert(QStringLiteral("releaseNotes_en"), QStringLiteral("English notes"));
    o.insert(QStringLiteral("updatePath"), QStringLiteral("http://127.0.0.1:1/packages/p.sh"));
    return o;
}

struct UpdateRig
{
    QTemporaryDir data;
    // This and previousContext are read in their member initialisers, before the constructor body
    // replaces the global values.
    QString previousDataDir = BaseConfig::instance()->getSystemAppDataDir();
    CAppContext* previousContext = g_appContext;
    CAppContext context;
    CLoginDataManager store;
    std::shared_ptr<testui::FakeDialogRunner> boxes = std::make_shared<testui::FakeDialogRunner>();
    std::unique_ptr<UiMsgNotifyManage> notify;
    // Declared before the peer, which is built from both halves; members are initialised in the
    // order of declaration.
    std::pair<QByteArray, QByteArray> keys = sandbox::UpgradePeer::generateKeyPair();
    sandbox::UpgradePeer peer{keys.first, keys.second};
    QString packageDir;
    bool afterLogin = true;
    std::unique_ptr<CApplicationUpgrade> worker;
    QStringList launched;
    // Looked up when the launcher is called, so a test may switch it on after the rig is built,
    // even after links() was taken.
    bool realLauncher = false;

    UpdateRig()
    {
        BaseConfig::instance()->setSystemAppDataDir(data.path());
        g_appContext = &context;
        UiMsgNotifyManage::Sources sources;
        sources.store = &store;
        notify = std::make_unique<UiMsgNotifyManage>(sources);
        notify->setDialogRunner(boxes);
        EXPECT_TRUE(peer.start());
        // A folder with spaces: the installer is started without a shell.
        packageDir = data.filePath(QStringLiteral("Upgrade Package"));
        QDir().mkpath(packageDir);
        UpgradeSettings s;
        s.upgradeUrl = peer.checkUrl();
        s.version = QStringLiteral("2.0.0");
        s.applicationSuffix = QStringLiteral("Terminal");
        s.packageDir = packageDir;
        s.publicKeyPath = data.filePath(QStringLiteral("upgrade_pub.pem"));
        QFile key(s.publicKeyPath);
        EXPECT_TRUE(key.open(QIODevice::WriteOnly));
        // The worker takes the key as a path, so the public half is written to disk. The file is
        // closed before the worker is built, which leaves no part of the key in a buffer.
        key.write(keys.second);
        key.close();
        // Passed as functions and not as values, so later changes are seen: a view may store a
        // skipped version, and OfferedView sets afterLogin when the worker already exists.
        s.uncheckVersion = [] { return BaseConfig::instance()->getUncheckVersion(); };
        s.afterLogin = [this] { return afterLogin; };
        worker = std::make_unique<CApplicationUpgrade>(s);
    }
    // The worker goes while the peer it talks to is still up. The global context pointer is put
    // back in the body, before the member it points to is destroyed.
    ~UpdateRig()
    {
        worker.reset();
        peer.stop();
        g_appContext = previousContext;
        BaseConfig::instance()->setSystemAppDataDir(previousDataDir);
    }
    SoftwareUpdateViewBase::Links links()
    {
        SoftwareUpdateViewBase::Links l;
        l.worker = worker.get();
        l.notify = notify.get();
        l.store = &store;
        l.runner = std::make_shared<ShowRunner>();
        const QString folder = packageDir;
        // Notes the path in both modes, but starts a process just when realLauncher is set;
        // otherwise it reports success, which lets a test use a path that does not exist. The
        // lambda captures the rig, so views made from these links must not outlive it.
        l.launcher = [this, folder](const QString& path) {
            launched << path;
            return realLauncher ? launchVerifiedInstaller(path, folder) : true;
        };
        return l;
    }
};

// Finds a child by object name and type, and gives null when no child matches both. The callers
// use the result directly, so the names must agree with the object names set in the views.
template <typename T>
T* part(QWidget* view, const char* name)
{
    return view->findChild<T*>(QString::fromLatin1(name));
}

QString statusOf(QWidget* view) { return part<QLabel>(view, "m_statuslabel")->text(); }
QString titleOf(QWidget* view) { return part<QLabel>(view, "m_titlelabel")->text(); }

// One of the two views holding a real offer of the worker, with the windows
// a declined mandatory package ends: the login dialog (start-up view) and
// the main window (menu view). The view no longer answers later offers.
struct OfferedView
{
    OfferedView(UpdateRig& rig, bool startUp, int kind, const QString& package)
    {
        // Both windows are shown first, so that a test can tell a window that was ended from one
        // that was not open at all.
        login.show();
        mainWindow.show();
        rig.context.m_loginDialog = &login;
        rig.context.m_mainWindow = &mainWindow;
        // Decides which signal carries the answer: before login it is applicationUpdateInfoSignal,
        // after login softwareUpdateInfoSignal. It has to be set before the check is started.
        rig.afterLogin = !startUp;
        rig.peer.setOffer(kind, QStringLiteral("2.1.0"), rig.peer.packageUrl(package));
        QMetaObject::Connection offered;
        if (startUp) {
            // The start-up view is owned here. The menu view deletes itself when closed, so it is
            // held by the QPointer alone, which turns null at that moment.
            startUpView = std::make_unique<CLoginSoftwareUpdateView>(nullptr, rig.links());
            view = startUpView.get();
            offered = QObject::connect(rig.worker.get(), &CApplicationUpgrade::applicationUpdateInfoSignal,
                                       startUpView.get(), &CLoginSoftwareUpdateView::initLoginUpdateInfo);
        } else {
            auto* menuView = new CSoftwareUpdateView(nullptr, rig.links());
            view = menuView;
            menuView->show();
            offered = QObject::connect(rig.worker.get(), &CApplicationUpgrade::softwareUpdateInfoSignal, menuView,
                                       &CSoftwareUpdateView::initUpdateInfo);
        }
        emit rig.worker->checkApplicationUpdateStatusSignal();
        // The answer comes from the peer over the network and so arrives later. State 1 means that
        // the offer is on display and waits for the user.
        EXPECT_TRUE(testsupport::waitUntil([&] { return view->state() == 1; }));
        // A test may start another check to see whether the worker answers; without the disconnect
        // that answer would open the offer in this view again.
        QObject::disconnect(offered);
    }
    // Hidden, or gone (the menu view deletes itself).
    bool closed() const { return view.isNull() || !view->isVisible(); }

    QDialog login;
    QWidget mainWindow;
    std::unique_ptr<CLoginSoftwareUpdateView> startUpView;
    QPointer<SoftwareUpdateViewBase> view;
};

} // namespace

TEST(UpdateViews, OffersShowVersionNotesAndTheSkipBox)
{
    struct Case
    {
        int upgrade;
        int language;
        QString status;
        QString notes;
        bool checkBox;
        bool mandatory;
    };
    // Language 0 picks the "_cn" notes, 1 the "_tc" notes and 2 the "_en" notes; 7 is outside that
    // range and falls back to English. Kind 3 adds a sentence to the status and hides the skip
    // box, while kind 1 looks the same as kind 2.
    const Case cases[] = {
        {2, 0, QStringLiteral("Version: 2.1.0"), QStringLiteral("简体说明"), true, false},
        {3, 1, QStringLiteral("Version: 2.1.0.Mandatory upgrade package"), QStringLiteral("繁體說明"), false, true},
        {2, 2, QStringLiteral("Version: 2.1.0"), QStringLiteral("English notes"), true, false},
        {1, 7, QStringLiteral("Version: 2.1.0"), QStringLiteral("English notes"), true, false},
    };
    for (const Case& c : cases) {
        // Gives the failing case as one number: kind 3 with language 1 reads 31.
        SCOPED_TRACE(c.upgrade * 10 + c.language);
        UpdateRig rig;
        // Stored before the offer is handed over, since the notes are picked when the view takes
        // the offer.
        rig.store.setViewParam(3, c.language);
        CLoginSoftwareUpdateView startUp(nullptr, rig.links());
        startUp.initLoginUpdateInfo(offer(c.upgrade));
        EXPECT_EQ(statusOf(&startUp), c.status);
        // The view ends the notes with a line break, which the plain text keeps.
        EXPECT_EQ(part<QTextEdit>(&startUp, "m_textEdit")->toPlainText(), c.notes + QStringLiteral("\n"));
        EXPECT_EQ(part<CCheckBox>(&startUp, "m_checkBox")->isVisible(), c.checkBox);
        EXPECT_TRUE(part<QPushButton>(&startUp, "upgradeContinueButton")->isVisible());
        EXPECT_EQ(startUp.state(), 1);
        EXPECT_EQ(startUp.isMandatory(), c.mandatory);
        EXPECT_EQ(startUp.offeredVersion(), QStringLiteral("2.1.0"));

        // On the heap because the menu view deletes itself once closed; the wait at the end of the
        // round sees that through before the rig goes.
        auto* menuView = new CSoftwareUpdateView(nullptr, rig.links());
        QPointer<CSoftwareUpdateView> guard(menuView);
        menuView->show();
        menuView->initUpdateInfo(true, offer(c.upgrade));
        EXPECT_EQ(statusOf(menuView), c.status);
        EXPECT_EQ(titleOf(menuView), QStringLiteral("Update Available"));
        menuView->close();
        ASSERT_TRUE(testsupport::waitUntil([&] { return guard.isNull(); }));
    }
}

TEST(UpdateViews, CancelAsksOverTheOverlayAndStoresTheSkippedVersion)
{
    UpdateRig rig;
    CLoginSoftwareUpdateView view(nullptr, rig.links());
    view.initLoginUpdateInfo(offer(2));
    part<CCheckBox>(&view, "m_checkBox")->setChecked(true);
    bool overlayShown = false;
    // The third entry runs while the question is open. The overlay has to be examined there,
    // because it is hidden again by the time click() returns.
    rig.boxes->queue({QStringLiteral("CancelBtn"), false, [&] {
                          overlayShown = view.findChild<QWidget*>(QStringLiteral("upgradeOverlay"))->isVisible();
                      }});
    part<QPushButton>(&view, "upgradeCancelButton")->click();
    EXPECT_TRUE(overlayShown);
    EXPECT_EQ(rig.boxes->seen().last().content, QStringLiteral("Update is not finished, exit?"));
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("upgradeOverlay"))->isVisible());
    EXPECT_EQ(view.state(), 1);
    EXPECT_TRUE(view.isVisible());
    // The skip box is ticked, yet no version is stored as long as the user stays. It is stored
    // with the second answer, when the offer is really declined.
    EXPECT_TRUE(BaseConfig::instance()->getUncheckVersion().isEmpty());

    // The same button is pressed once more, now answered with "OKBtn": the view goes to state 0
    // and hides.
    rig.boxes->queue({QStringLiteral("OKBtn"), false, {}});
    part<QPushButton>(&view, "upgradeCancelButton")->click();
    EXPECT_EQ(view.state(), 0);
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(BaseConfig::instance()->getUncheckVersion(), QStringLiteral("2.1.0"));
}

TEST(UpdateViews, DecliningAMandatoryOfferEndsTheProgramUnlessAnErrorCameFirst)
{
    UpdateRig rig;
    QDialog login;
    login.show();
    // The view reaches the login dialog through the application context, so this pointer has to be
    // set before the offer is declined.
    rig.context.m_loginDialog = &login;
    {
        CLoginSoftwareUpdateView view(nullptr, rig.links());
        view.initLoginUpdateInfo(offer(3));
        rig.boxes->queue({QStringLiteral("OKBtn"), false, {}});
        part<QPushButton>(&view, "upgradeCancelButton")->click();
        EXPECT_FALSE(login.isVisible());
        EXPECT_EQ(login.result(), QDialog::Rejected);
        // A mandatory version is not stored as skipped, so the next check is free to offer it
        // again.
        EXPECT_TRUE(BaseConfig::instance()->getUncheckVersion().isEmpty());
    }
    // The first part rejected the dialog, which hid it. It is shown again so that the second part
    // can prove it stays open.
    login.show();
    {
        // After an error the view closes at once and the program goes on.
        CLoginSoftwareUpdateView view(nullptr, rig.links());
        view.initLoginUpdateInfo(offer(3));
        view.OnErrorInfo(QStringLiteral("Failed to update data"));
        EXPECT_EQ(titleOf(&view), QStringLiteral("Failed"));
        EXPECT_EQ(statusOf(&view), QStringLiteral("Failed to update data"));
        // The error lifts the mandatory mark, and that is why Cancel below leaves the login dialog
        // alone.
        EXPECT_FALSE(view.isMandatory());
        // The question of the first part is still in the runner's list, so the number is compared
        // with this one and not with zero.
        const int boxesBefore = rig.boxes->seen().size();
        part<QPushButton>(&view, "upgradeCancelButton")->click();
        EXPECT_FALSE(view.isVisible());
        EXPECT_EQ(rig.boxes->seen().size(), boxesBefore);
        EXPECT_TRUE(login.isVisible());
    }
}

// Every way out of an open offer is one decline: the user is asked first,
// the worker is told (a later check is answered again, so the menu's view
// is never left at "Checking for updates..."), and a declined mandatory
// package ends the program, on both views.
TEST(UpdateViews, EveryWayOutAsksTellsTheWorkerAndEndsAMandatoryOffer)
{
    // Typed on QDialog so that one list serves both views. Five ways, two views and two kinds make
    // 20 rounds, with a new rig for every round.
    const std::pair<const char*, std::function<void(QDialog*)>> ways[] = {
        {"Cancel", [](QDialog* v) { part<QPushButton>(v, "upgradeCancelButton")->click(); }},
        {"close button", [](QDialog* v) { part<QPushButton>(v, "upgradeCloseButton")->click(); }},
        {"Escape", [](QDialog* v) { QTest::keyClick(v, Qt::Key_Escape); }},
        {"reject()", [](QDialog* v) { v->reject(); }},
        {"window system close", [](QDialog* v) {
             QCloseEvent request;
             // Goes to the native window, as a request of the platform does. This needs a view
             // that has been shown, which OfferedView ensures by waiting for state 1.
             QCoreApplication::sendEvent(v->windowHandle(), &request);
         }},
    };
    for (const bool startUp : {true, false}) {
        for (const int kind : {2, 3}) {
            for (const auto& way : ways) {
                SCOPED_TRACE(testing::Message() << (startUp ? "start-up" : "menu") << " upgrade " << kind << " "
                                                << way.first);
                UpdateRig rig;
                // Both signals are watched, because afterLogin decides which one the worker uses.
                // The spies exist before the offer is fetched.
                QSignalSpy answers(rig.worker.get(), &CApplicationUpgrade::applicationUpdateInfoSignal);
                QSignalSpy menuAnswers(rig.worker.get(), &CApplicationUpgrade::softwareUpdateInfoSignal);
                OfferedView offered(rig, startUp, kind, QStringLiteral("p.sh"));
                ASSERT_EQ(offered.view->state(), 1);
                // A reference to the QPointer and not a copied pointer, so the checks below see
                // null once the menu view has deleted itself.
                const QPointer<SoftwareUpdateViewBase>& view = offered.view;

                // The user stays; a second decline while the question is open
                // asks nothing more.
                rig.boxes->queue({QStringLiteral("CancelBtn"), false, [&] { view->reject(); }});
                way.second(view);
                ASSERT_FALSE(view.isNull());
                EXPECT_TRUE(view->isVisible());
                EXPECT_EQ(view->state(), 1);
                ASSERT_EQ(rig.boxes->seen().size(), 1);
                EXPECT_EQ(rig.boxes->seen().last().content, QStringLiteral("Update is not finished, exit?"));

                // The user leaves.
                rig.boxes->queue({QStringLiteral("OKBtn"), false, {}});
                // The same way out again, with the other answer; the second box in the list shows
                // that the user was asked anew.
                way.second(view);
                EXPECT_EQ(rig.boxes->seen().size(), 2);
                EXPECT_TRUE(offered.closed());
                const bool endsProgram = kind == 3;
                // Of the two windows just the one belonging to the view may go. Kind 3 at start-up
                // hides the login dialog and leaves the main window; kind 3 from the menu does the
                // reverse; kind 2 leaves both.
                EXPECT_EQ(offered.login.isVisible(), !(endsProgram && startUp));
                EXPECT_EQ(offered.mainWindow.isVisible(), !(endsProgram && !startUp));

                // The worker was told: the next check is answered.
                const int before = answers.size() + menuAnswers.size();
                emit rig.worker->checkApplicationUpdateStatusSignal();
                EXPECT_TRUE(
                    testsupport::waitUntil([&] { return answers.size() + menuAnswers.size() == before + 1; }));
                // Only the menu view deletes itself. The start-up view stays hidden until
                // OfferedView destroys it at the end of the round.
                if (!startUp)
                    EXPECT_TRUE(testsupport::waitUntil([&] { return view.isNull(); }));
            }
        }
    }
    // Lets jobs still in the global pool finish within this test, so that none of them runs on
    // into the next.
    QThreadPool::globalInstance()->waitForDone();
}

// A close by the program itself (the windows closed at exit) cannot ask:
// it declines at once and still tells the worker.
TEST(UpdateViews, TheProgramsOwnCloseDeclinesWithoutAsking)
{
    UpdateRig rig;
    QSignalSpy answers(rig.worker.get(), &CApplicationUpgrade::softwareUpdateInfoSignal);
    OfferedView offered(rig, false, 2, QStringLiteral("p.sh"));
    ASSERT_EQ(offered.view->state(), 1);
    // Returns true because the close is accepted, unlike a close request that comes through the
    // native window, which asks first.
    EXPECT_TRUE(offered.view->close());
    EXPECT_TRUE(rig.boxes->seen().isEmpty());
    ASSERT_TRUE(testsupport::waitUntil([&] { return offered.view.isNull(); }));
    emit rig.worker->checkApplicationUpdateStatusSignal();
    // Two answers in total: the first brought the offer to the view, the second belongs to the
    // check started after the close.
    EXPECT_TRUE(testsupport::waitUntil([&] { return answers.size() == 2; }));
}

// A download that fails leaves the user a way out: Cancel shows and closes
// the view at once; the program goes on even for a mandatory package.
TEST(UpdateViews, AFailedDownloadShowsCancelAsTheWayOut)
{
    for (const bool startUp : {true, false}) {
        SCOPED_TRACE(startUp ? "start-up" : "menu");
        UpdateRig rig;
        // Nothing is served at the package's address.
        OfferedView offered(rig, startUp, 3, QStringLiteral("missing.sh"));
        ASSERT_EQ(offered.view->state(), 1);
        const QPointer<SoftwareUpdateViewBase>& view = offered.view;
        auto* cancel = part<QPushButton>(view, "upgradeCancelButton");
        auto* next = part<QPushButton>(view, "upgradeContinueButton");
        // Starts the download. Cancel is hidden from here until the failure, so the waiting user
        // has no button that would break it off.
        next->click();
        EXPECT_FALSE(cancel->isVisible());
        ASSERT_TRUE(testsupport::waitUntil([&] { return titleOf(view) == QStringLiteral("Failed"); }));
        EXPECT_TRUE(cancel->isVisible());
        EXPECT_FALSE(next->isVisible());
        EXPECT_FALSE(part<QProgressBar>(view, "m_progressBar")->isVisible());
        cancel->click();
        // The package is mandatory, but after the error there is no question and neither window is
        // ended.
        EXPECT_TRUE(rig.boxes->seen().isEmpty());
        EXPECT_TRUE(offered.closed());
        EXPECT_TRUE(offered.login.isVisible());
        EXPECT_TRUE(offered.mainWindow.isVisible());
        if (!startUp)
            EXPECT_TRUE(testsupport::waitUntil([&] { return view.isNull(); }));
    }
    QThreadPool::globalInstance()->waitForDone();
}

TEST(UpdateViews, ProgressAndFinishedAndInstall)
{
    UpdateRig rig;
    QWidget mainWindow;
    mainWindow.show();
    // The view finds the main window through the context; starting the installer is expected to
    // close it.
    rig.context.m_mainWindow = &mainWindow;
    auto* view = new CSoftwareUpdateView(nullptr, rig.links());
    QPointer<CSoftwareUpdateView> guard(view);
    view->show();
    view->initUpdateInfo(true, offer(2));
    // 512 of 1024 bytes gives "50%". The slots are called directly, so no download is needed for
    // this test.
    view->OnApplicationUpdateProgress(512, 1024);
    auto* bar = part<QProgressBar>(view, "m_progressBar");
    EXPECT_EQ(bar->format(), QStringLiteral("50%"));
    // A total of -1 means an unknown size. The bar's maximum becomes 0, which QProgressBar draws
    // as a busy indicator as the minimum is 0 as well.
    view->OnApplicationUpdateProgress(100, -1);
    EXPECT_EQ(bar->maximum(), 0);  // busy
    // Install without a path: the notes say so and nothing starts.
    part<QPushButton>(view, "upgradeContinueButton")->click();  // state 1 -> 2
    EXPECT_EQ(view->state(), 2);
    EXPECT_TRUE(bar->isVisible());
    // An empty path still counts as finished, so the button now stands for installing; the click
    // then puts the message in the notes and calls no launcher.
    view->OnApplicationUpdateFinished(QString());
    part<QPushButton>(view, "upgradeContinueButton")->click();
    EXPECT_EQ(part<QTextEdit>(view, "m_textEdit")->toPlainText(), QStringLiteral("The upgrade package is abnormal"));
    EXPECT_TRUE(rig.launched.isEmpty());
    // A second finish replaces the empty path. The file does not exist, which does no harm here
    // because the rig's launcher just notes the path and reports success.
    view->OnApplicationUpdateFinished(QStringLiteral("/no/such/setup.sh"));
    EXPECT_EQ(part<QPushButton>(view, "upgradeContinueButton")->text(), QStringLiteral("Install"));
    EXPECT_EQ(titleOf(view), QStringLiteral("Finished"));
    EXPECT_EQ(statusOf(view), QStringLiteral("Download completed, please reinstall."));
    part<QPushButton>(view, "upgradeContinueButton")->click();
    EXPECT_EQ(rig.launched, QStringList{QStringLiteral("/no/such/setup.sh")});
    // Once the launcher reports success the main window is closed, and the view deletes itself
    // afterwards.
    EXPECT_FALSE(mainWindow.isVisible());
    ASSERT_TRUE(testsupport::waitUntil([&] { return guard.isNull(); }));
}

TEST(UpdateViews, LatestVersionAndCancelClosesAtOnce)
{
    UpdateRig rig;
    auto* view = new CSoftwareUpdateView(nullptr, rig.links());
    QPointer<CSoftwareUpdateView> guard(view);
    view->show();
    // The text shown until an answer comes. The view is connected after this check, so it cannot
    // have been replaced yet.
    EXPECT_EQ(statusOf(view), QStringLiteral("Checking for updates, please wait a moment..."));
    QObject::connect(rig.worker.get(), &CApplicationUpgrade::softwareUpdateInfoSignal, view,
                     &CSoftwareUpdateView::initUpdateInfo);
    // The peer was given no offer, so its answer leads to the view for an up-to-date program.
    emit rig.worker->checkApplicationUpdateStatusSignal();
    // In the installed language (the English catalogue spells it right).
    const QString latest = QCoreApplication::translate("CSoftwareUpdateView", "Lastest Version");
    ASSERT_TRUE(testsupport::waitUntil([&] { return titleOf(view) == latest; }));
    EXPECT_EQ(statusOf(view), QStringLiteral("Version: ") + QCoreApplication::applicationVersion());
    part<QPushButton>(view, "upgradeCancelButton")->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return guard.isNull(); }));
}

TEST(UpdateViews, SignedPackageDownloadedAndInstalledByARealScript)
{
    UpdateRig rig;
    rig.realLauncher = true;
    // The name contains a space, as the package folder's does, so paths that are split at spaces
    // on their way to the script would show up here.
    const QString marker = rig.data.filePath(QStringLiteral("installed marker"));
    // Signed by the peer with the key pair whose public half the worker was given, so the
    // downloaded file can pass verification.
    rig.peer.addPackage(QStringLiteral("setup-2.1.0.sh"), sandbox::UpgradePeer::markerScript(marker),
                        sandbox::UpgradePeer::Signing::Signed);
    rig.peer.setOffer(2, QStringLiteral("2.1.0"), rig.peer.packageUrl(QStringLiteral("setup-2.1.0.sh")));
    auto* view = new CSoftwareUpdateView(nullptr, rig.links());
    QPointer<CSoftwareUpdateView> guard(view);
    view->show();
    // Connected before the check is started, since the answer is what moves the view to state 1.
    QObject::connect(rig.worker.get(), &CApplicationUpgrade::softwareUpdateInfoSignal, view,
                     &CSoftwareUpdateView::initUpdateInfo);
    emit rig.worker->checkApplicationUpdateStatusSignal();
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->state() == 1; }));
    part<QPushButton>(view, "upgradeContinueButton")->click();
    // The title changes after the file has arrived, and the button then starts the installer and
    // no longer the download.
    ASSERT_TRUE(testsupport::waitUntil([&] { return titleOf(view) == QStringLiteral("Finished"); }));
    part<QPushButton>(view, "upgradeContinueButton")->click();
    ASSERT_EQ(rig.launched.size(), 1);
    // The launched path lies in the package folder, the same folder that launchVerifiedInstaller
    // is given.
    EXPECT_TRUE(rig.launched.first().startsWith(rig.packageDir));
    // The script runs as a process of its own, so the marker appears some time after the click.
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(marker); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return guard.isNull(); }));
    // A file this run did not verify is never started.
    QFile other(rig.packageDir + QStringLiteral("/other.sh"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(sandbox::UpgradePeer::markerScript(marker + QStringLiteral("2")));
    other.close();
    // The file is executable and lies in the package folder, so neither a missing permission nor a
    // wrong place accounts for the refusal.
    other.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(launchVerifiedInstaller(other.fileName(), rig.packageDir));
}

TEST(UpdateViews, ExpiredPackagesAreRemovedButLinksAndFoldersStay)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    // Taken once and used for the file times as well as the deletion, so the ages are exact
    // however long the test takes.
    const QDateTime now = QDateTime::currentDateTime();
    const auto make = [](const QString& path, const QDateTime& modified) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();  // a later flush would stamp the file anew
        EXPECT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    // Eight days is past the limit and six days is within it, so the test places the limit between
    // the two.
    make(dir.filePath(QStringLiteral("old.sh")), now.addDays(-8));
    make(dir.filePath(QStringLiteral("new.sh")), now.addDays(-6));
    // The target is 30 days old and lies outside the folder. Code that followed the link would see
    // an expired file, and might remove the link or even the target.
    make(outside.filePath(QStringLiteral("target.sh")), now.addDays(-30));
    QFile::link(outside.filePath(QStringLiteral("target.sh")), dir.filePath(QStringLiteral("link.sh")));
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // Returns the number of files removed: "old.sh" is the one that counts.
    EXPECT_EQ(CLoginSoftwareUpdateView::deleteExpiredUpdateFile(dir.path(), now), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("old.sh"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("new.sh"))));
    // Asks about the link itself; QFile::exists() would follow it and report on the target.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link.sh"))).isSymLink());
    EXPECT_TRUE(QFile::exists(outside.filePath(QStringLiteral("target.sh"))));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("folder"))).exists());
}

TEST(UpdateViews, CloseAndMinimiseShowTheirGlyphsInBothThemes)
{
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        // Comes before the view, so the icons are loaded with the theme already in force.
        testui::ThemeFixture fixture(theme);
        UpdateRig rig;
        CSoftwareUpdateView view(nullptr, rig.links());
        view.show();
        const testui::IconReport report = testui::checkButtonIcons(&view);
        EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
        // An empty list of problems would also result if no button had been examined, so the names
        // of the examined ones are compared too.
        EXPECT_EQ(report.checked, (QStringList{"upgradeMinisizeButton", "upgradeCloseButton"}));
    }
}

TEST(UpdateViews, ReviewGrabs)
{
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        UpdateRig rig;
        {
            // One view is led through its states in the order a user would meet them. It is not
            // closed on the way, so it does not delete itself and is deleted by hand at the end.
            auto* view = new CSoftwareUpdateView(nullptr, rig.links());
            testui::grabForReview(view, QStringLiteral("update"), QStringLiteral("menu_checking"), theme);
            // Without an offer the view shows the latest version; the empty object is then enough.
            view->initUpdateInfo(false, QJsonObject());
            testui::grabForReview(view, QStringLiteral("update"), QStringLiteral("menu_latest"), theme);
            rig.store.setViewParam(3, 0);
            view->initUpdateInfo(true, offer(2));
            testui::grabForReview(view, QStringLiteral("update"), QStringLiteral("menu_optional_zh_CN"), theme);
            // The language is looked up when an offer is taken, so the same offer has to be handed
            // over again for the notes to change.
            rig.store.setViewParam(3, 2);
            view->initUpdateInfo(true, offer(2));
            testui::grabForReview(view, QStringLiteral("update"), QStringLiteral("menu_optional_en"), theme);
            view->initUpdateInfo(true, offer(3));
            testui::grabForReview(view, QStringLiteral("update"), QStringLiteral("menu_mandatory"), theme);
            // Moves the view from the offer to the download, so that the progress picture shows
            // the bar.
            part<QPushButton>(view, "upgradeContinueButton")->click();
            view->OnApplicationUpdateProgress(512, 1024);
            testui::grabForReview(view, QStringLiteral("update"), QStringLiteral("menu_50"), theme);
            // A total of 0 is used for the picture of the busy bar.
            view->OnApplicationUpdateProgress(512, 0);
            testui::grabForReview(view, QStringLiteral("update"), QStringLiteral("menu_busy"), theme);
            view->OnApplicationUpdateFinished(QStringLiteral("/x/setup.sh"));
            testui::grabForReview(view, QStringLiteral("update"), QStringLiteral("menu_finished"), theme);
            view->OnErrorInfo(QStringLiteral("Failed to verify update file"));
            testui::grabForReview(view, QStringLiteral("update"), QStringLiteral("menu_failed"), theme);
            delete view;
        }
        // The failed download's way out in the three languages.
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh_CN"), QStringLiteral("zh_TW")}) {
            QTranslator translator;
            const bool translated = language != QStringLiteral("en");
            if (translated) {
                ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/terminal_%1.qm").arg(language)));
                // Installed before the view is built, so texts that are set during construction
                // are translated as well. English needs no translator here, as the source texts
                // are used.
                QCoreApplication::installTranslator(&translator);
            }
            CLoginSoftwareUpdateView view(nullptr, rig.links());
            view.initLoginUpdateInfo(offer(3));
            part<QPushButton>(&view, "upgradeContinueButton")->click();
            view.OnErrorInfo(QStringLiteral("Failed to update data"));
            testui::grabForReview(&view, QStringLiteral("update"), QStringLiteral("startup_failed_") + language, theme);
            // Removed at the end of the round, so the next language and the pictures after the
            // loop do not inherit it.
            if (translated)
                QCoreApplication::removeTranslator(&translator);
        }
        for (int kind : {2, 3}) {
            CLoginSoftwareUpdateView view(nullptr, rig.links());
            view.initLoginUpdateInfo(offer(kind));
            testui::grabForReview(&view, QStringLiteral("update"),
                                  kind == 3 ? QStringLiteral("startup_mandatory") : QStringLiteral("startup_optional"),
                                  theme);
            if (kind == 3) {
                // The picture is taken inside the callback, while the question lies over the
                // overlay. The answer "CancelBtn" keeps the view open, so nothing is ended.
                rig.boxes->queue({QStringLiteral("CancelBtn"), false, [&] {
                                      testui::grabForReview(&view, QStringLiteral("update"),
                                                            QStringLiteral("exit_question_overlay"), theme);
                                  }});
                part<QPushButton>(&view, "upgradeCancelButton")->click();
            }
        }
    }
    // The downloads asked for above may have left jobs in the global pool; they are waited for
    // before the test ends.
    QThreadPool::globalInstance()->waitForDone();
}
